#pragma once
// What the front end's tests share: a scratch folder, a complete data kit
// for one language written into it, a set-up run over the words of a
// channel set-up line, and the numbers and texts of the messages posted.

#include <unistd.h>

#include <cstdint>
#include <filesystem>
#include <fstream>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "chanpack/information_packet.h"
#include "cppbase/exception.h"
#include "cppbase/message_list.h"
#include "fslmlfe/fsl_front_end.h"
#include "fslmlfe/fslml_module.h"
#include "ovfsl/standard_fsm.h"

inline std::vector<uint16_t> MessageNumbers(const aMessageList& messages) {
  std::vector<uint16_t> numbers;
  for (const aMessage* m = messages.firstMessage(); m != nullptr; m = m->next())
    numbers.push_back(m->messageNumber());
  return numbers;
}

inline bool HasMessage(const aMessageList& messages, uint16_t number) {
  for (const aMessage* m = messages.firstMessage(); m != nullptr; m = m->next())
    if (m->messageNumber() == number) return true;
  return false;
}

inline size_t CountMessages(const aMessageList& messages, uint16_t number) {
  size_t count = 0;
  for (const aMessage* m = messages.firstMessage(); m != nullptr; m = m->next())
    count += m->messageNumber() == number ? 1 : 0;
  return count;
}

// The formatted text of the first message with that number; empty when none.
inline std::string MessageText(aMessageList& messages, uint16_t number) {
  for (const aMessage* m = messages.firstMessage(); m != nullptr; m = m->next())
    if (m->messageNumber() == number) {
      std::string text = messages.formatMessage(*m, false);
      std::erase(text, '\x1F');
      return text;
    }
  return std::string();
}

// The number of the anException that Action throws, 0 when none.
inline unsigned ThrownNumber(const std::function<void()>& Action) {
  try {
    Action();
  } catch (const anException& e) {
    return e.message().messageNumber();
  }
  return 0;
}

// A folder of its own under the temporary folder, removed with its files;
// every test gets fresh paths, so shared resources never leak between them.
class aScratchFolder {
 public:
  aScratchFolder() {
    std::string pattern = (std::filesystem::temp_directory_path() / "fslmlfe-XXXXXX").string();
    std::vector<char> name(pattern.begin(), pattern.end());
    name.push_back('\0');
    pathField = ::mkdtemp(name.data());
  }
  ~aScratchFolder() {
    std::error_code error;
    std::filesystem::remove_all(pathField, error);
  }
  aScratchFolder(const aScratchFolder&) = delete;
  aScratchFolder& operator=(const aScratchFolder&) = delete;

  std::string write(const std::string& name, const std::string& bytes) const {
    const std::string file = pathField + "/" + name;
    std::ofstream(file, std::ios::binary) << bytes;
    return file;
  }
  const std::string& path() const { return pathField; }

 private:
  std::string pathField;
};

// Every symbol the front end looks for, and a few ordinary ones.
inline const std::string theFullLabelFile =
    "<eps> 0\n++ 1\n## 2\naa 3\nii 4\n,, 5\n.. 6\n!! 7\n?? 8\nACC:+ 9\nACC:c 10\nACC:- 11\n"
    "NN 12\nVV 13\na 14\nb 15\n";

// The label file without the lines of the given symbols.
inline std::string LabelFileWithout(const std::vector<std::string>& symbols) {
  std::string text;
  size_t start = 0;
  while (start < theFullLabelFile.size()) {
    const size_t end = theFullLabelFile.find('\n', start);
    const std::string line = theFullLabelFile.substr(start, end - start);
    bool dropped = false;
    for (const std::string& symbol : symbols) dropped |= line.rfind(symbol + " ", 0) == 0;
    if (!dropped) text += line + "\n";
    start = end + 1;
  }
  return text;
}

// A one-state transducer that accepts the empty string.
inline std::string EmptyStringMachine() {
  aStandardFSM machine(inputLabelFSMArcOrder, DefaultFSMArcView());
  machine.addEmptyStates(1);
  machine.assignStartState(0);
  machine.assignFinalState(0, 0.0F);
  std::ostringstream out(std::ios::binary);
  machine.write(out);
  return out.str();
}

// A one-state transducer mapping every label 1 .. Largest to itself.
inline std::string IdentityMachine(uint16_t Largest) {
  aStandardFSM machine(inputLabelFSMArcOrder, DefaultFSMArcView());
  machine.addEmptyStates(1);
  anArcsWorkSpace arcs(DefaultFSMArcView(), Largest);
  for (uint16_t label = 1; label <= Largest; ++label) arcs.setArc(arcs.newArc(), FSMNoAnnotation, 0, label);
  machine.addArcs(0, arcs);
  machine.assignStartState(0);
  machine.assignFinalState(0, 0.0F);
  std::ostringstream out(std::ios::binary);
  machine.write(out);
  return out.str();
}

// The German default machine names, without the "ldeudes." prefix.
inline std::vector<std::string> GermanMachineNames() {
  std::vector<std::string> names = {"normalize.fsm", "i2m.fsm", "langmodfilt.fsm", "whrule.fsm"};
  for (int i = 1; i <= 5; ++i) names.push_back("agreement" + std::to_string(i) + ".fsm");
  for (const char* name :
       {"accent.fsm",    "syllstress.fsm", "caps2low.fsm",  "pron_archi.fsm", "pron_engl.fsm",  "pron_fren.fsm",
        "pron_names.fsm", "glotstop.fsm",  "lex2pron.fsm",  "pron_pref.fsm",  "pron_sub.fsm",   "pron_diph.fsm",
        "pron_a.fsm",    "pron_ae.fsm",    "pron_o.fsm",    "pron_oe.fsm",    "pron_u.fsm",     "pron_ue.fsm",
        "pron_e.fsm",    "pron_i.fsm",     "pron_y.fsm",    "pron_cons.fsm",  "pron_ptk.fsm",   "pron_bdg.fsm",
        "pron_fric.fsm", "pron_s.fsm",     "pron_c.fsm",    "delstress.fsm",  "pron_remap.fsm", "delgeminates.fsm",
        "pron2surf.fsm", "syllabify.fsm"})
    names.push_back(name);
  return names;
}

inline std::string ReadFile(const std::string& path) {
  std::ifstream in(path, std::ios::binary);
  return std::string(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
}

// Every German default file in a scratch folder.
class aGermanKit {
 public:
  explicit aGermanKit(const std::string& labels = theFullLabelFile,
                      const std::string& machine = EmptyStringMachine()) {
    folder.write("xdeudes.v001.lab", labels);
    folder.write("xdeudes.v001.parts", "NN VV\n");
    folder.write("xdeudes.v001.abbrev", "etc.\nDr.\n");
    folder.write("xdeudes.v001.phondef", ReadFile(TTS_TEST_DATA_DIR "/xdeudes.phondef"));
    for (const std::string& name : GermanMachineNames()) folder.write("ldeudes." + name, machine);
  }
  const std::string& path() const { return folder.path(); }
  std::string file(const std::string& name) const { return folder.path() + "/" + name; }

  aScratchFolder folder;
};

class aSetupRun {
 public:
  explicit aSetupRun(std::vector<std::string> words) : wordsField(std::move(words)) {
    wordsField.insert(wordsField.begin(), "argv0");
    for (std::string& word : wordsField) pointersField.push_back(word.data());
    pointersField.push_back(nullptr);
    anInformationPacket* information = &informationField;
    blockField.reset(FSLMLFrontEndSetup(static_cast<int32_t>(wordsField.size()), pointersField.data(), &information));
  }

  anFSLBasedMLFrontEnd* frontEnd() const { return dynamic_cast<anFSLBasedMLFrontEnd*>(blockField.get()); }
  aModuleParameterBlock* block() const { return blockField.get(); }
  bool failed() const { return blockField == nullptr; }
  std::vector<uint16_t> numbers() const { return MessageNumbers(messages); }
  std::string text(uint16_t number) { return MessageText(messages, number); }

  aMessageList messages{true};

 private:
  std::vector<std::string> wordsField;
  std::vector<char*> pointersField;
  anInformationPacket informationField{0, 0, 0, &messages};
  std::unique_ptr<aModuleParameterBlock> blockField;
};
