#pragma once
// A client of the engine process that keeps what it heard (aSpeechRecord),
// and the channel kinds the request tests run on: English, English e-mail
// and Italian, each with a text of several sentences and a short text to
// transcribe.

#include <gtest/gtest.h>

#include <cctype>
#include <chrono>
#include <map>
#include <string>
#include <tuple>
#include <utility>
#include <vector>

#include "default_voice_client.h"
#include "speech_record.h"

struct aChannelKind {
  const char *name;
  uint16_t languageCode;
  uint8_t emailSupport; // 1: the e-mail preprocessor before the front end
  const char *text;          // several sentences
  const char *transcribed;   // the request's own text
};

inline const aChannelKind englishKind{"English", 4, 2,
                               "The committee met again on Tuesday. They talked about the new library. Then the "
                               "park came up, and the roads. Nobody agreed on anything. The next meeting is in May.",
                               "Hello world."};
inline const aChannelKind emailKind{"English e-mail", 4, 1,
                             "Hi Mary. The slides are ready. See you at noon, in the big room. Bring the report, "
                             "please. Thanks, John.",
                             "Hello world."};
inline const aChannelKind italianKind{"Italian", 9, 2,
                               "Il comitato si \xe8 riunito marted\xec. Hanno parlato della nuova biblioteca. Poi "
                               "del parco e delle strade. Nessuno era d'accordo. La prossima riunione \xe8 a maggio.",
                               "Buongiorno a tutti."};

inline aPackageBytes OpenKind(const aChannelKind &kind, uint16_t packetId, uint8_t model) {
  return OpenRequestPackage(aChannelOpenPacket(0, 0, packetId, kind.languageCode, defaultVoiceFormat, model,
                                               kind.emailSupport, 0, aSpeakerParameterBlock(), ""));
}

inline const char *ModelName(uint8_t model) { return model == ownThreadModel ? "threaded" : "in-line"; }

// A test parameter's name for a kind on a model ("Italian_male_threaded"):
// gtest takes letters, digits and '_' only.
inline std::string KindOnModelName(const char *kind, uint8_t model) {
  std::string name = std::string(kind) + "_" + (model == ownThreadModel ? "threaded" : "inline");
  for (char &character : name)
    if (!std::isalnum(static_cast<unsigned char>(character)))
      character = '_';
  return name;
}

// An engine and what it was heard to say.
class aListeningClient {
public:
  // The environment is the engine's on top of the test's own.
  explicit aListeningClient(const std::map<std::string, std::string> &environment = {})
      : engineField({"-dir", DefaultVoiceSetupFolder()}, environment) {}
  // An engine reading the set-up files of a folder of the test's own.
  explicit aListeningClient(const aSetupFolder &folder) : engineField({"-dir", folder.path()}) {}
  void send(const aPackageBytes &bytes) { engineField.send(bytes); }
  void listen(std::chrono::milliseconds time) {
    engineField.collectFor(time);
    record.heard(engineField.takeWholePackages());
  }
  template <class aTest> bool listenUntil(aTest done, std::chrono::seconds limit = std::chrono::seconds(120)) {
    for (const auto deadline = std::chrono::steady_clock::now() + limit; !done();)
      if (std::chrono::steady_clock::now() >= deadline)
        return false;
      else
        listen(std::chrono::milliseconds(2));
    return true;
  }
  // Opens channels, one per open package; their ids by request id.
  bool open(const std::vector<std::pair<uint16_t, aPackageBytes>> &opens) {
    for (const auto &[id, bytes] : opens)
      send(bytes);
    return listenUntil([&] { return record.opened.size() == opens.size(); });
  }
  // Sends the EXIT, in one write after what is given, and hears the rest.
  aTTSRunResult exit(aPackageBytes before = {}) {
    Append(before, CommandPackage(0, exitCommandId, 9));
    send(before);
    aTTSRunResult result = engineField.finish(false, std::chrono::seconds(60));
    record.heard(engineField.takeWholePackages());
    return result;
  }
  aTTSProcess &engine() { return engineField; }
  aSpeechRecord record;

private:
  aTTSProcess engineField;
};

inline bool HasKindData(const aChannelKind &kind) {
  return kind.languageCode == 9 ? HasItalianVoiceData() : HasDefaultVoiceData();
}


// A test over a channel kind on a model, its parameters; skipped when the
// build made no voice data for the kind.
class aKindOnModelTest : public ::testing::TestWithParam<std::tuple<uint8_t, const aChannelKind *>> {
protected:
  void SetUp() override {
    if (!HasKindData(kind()))
      GTEST_SKIP() << "the build generated no voice data for " << kind().name;
  }
  uint8_t model() const { return std::get<0>(GetParam()); }
  const aChannelKind &kind() const { return *std::get<1>(GetParam()); }
  std::string at() const { return std::string(kind().name) + ", " + ModelName(model()); }
};

// A test over the English voice on the model its parameter names; skipped
// when the build made no voice data.
class anEnglishVoiceTest : public ::testing::TestWithParam<uint8_t> {
protected:
  void SetUp() override {
    if (!HasDefaultVoiceData())
      GTEST_SKIP() << "the build generated no voice data";
  }
};
