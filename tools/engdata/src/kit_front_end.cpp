/*
 * Sets up an English front end on a data folder as if from a command line, and pronounces words by
 * letter rules and by the morphological pronouncer. SetUp hands back an object that owns the front
 * end with its message list and packet, or null with Failure filled in. PronounceUnlisted works on
 * the engartic its caller passes.
 */
#include "engdata/kit_front_end.h"

#include <algorithm>

#include "chanpack/information_packet.h"
#include "cppbase/message_list.h"
#include "engdata/letter_rules.h"
#include "engfe/module/engfe_module.h"
#include "engfe/module/english_front_end.h"
#include "engfe/pronounce/engartic.h"

// The front end reports to the message list through the packet for as long
// as it lives: the three stay together.
struct aKitFrontEnd::aParts {
  // Members are destroyed from the last up, so the block goes while the packet and the list are
  // still there.
  aMessageList messages{true};
  anInformationPacket information{0, 0, 0, &messages};
  std::unique_ptr<aModuleParameterBlock> block;
  anEnglishFrontEnd *english = nullptr;
};

aKitFrontEnd::aKitFrontEnd(std::unique_ptr<aParts> Parts) : parts(std::move(Parts)) {}
aKitFrontEnd::~aKitFrontEnd() = default;
anEnglishFrontEnd &aKitFrontEnd::english() { return *parts->english; }
aMessageList &aKitFrontEnd::messages() { return parts->messages; }

std::unique_ptr<aKitFrontEnd> aKitFrontEnd::SetUp(const std::string &Folder, std::string &Failure,
                                                  const std::vector<std::string> &Options) {
  auto parts = std::make_unique<aParts>();
  anInformationPacket *packet = &parts->information;
  std::vector<std::string> words{"engdata", "-dd", Folder};
  words.insert(words.end(), Options.begin(), Options.end());
  std::vector<char *> arguments;
  // Pointers are taken only once words is complete, as a later insertion could move the strings.
  for (std::string &word : words) arguments.push_back(word.data());
  arguments.insert(arguments.end(), 2, nullptr);
  parts->block.reset(EnglishFrontEndSetup(static_cast<int32_t>(words.size()), arguments.data(), &packet));
  // Messages are searched before the block is looked at, so a failed set-up gives its first error
  // rather than the general text below.
  for (const aMessage *m = parts->messages.firstMessage(); m != nullptr; m = m->next())
    if (m->severity() >= errorSeverity) {
      Failure = "the front end's set-up on the kit said: " + parts->messages.formatMessage(*m, false);
      return nullptr;
    }
  // Null both for a missing block and for one of another type.
  parts->english = dynamic_cast<anEnglishFrontEnd *>(parts->block.get());
  if (parts->english == nullptr) {
    Failure = "the front end did not set up on the kit";
    return nullptr;
  }
  // Only the pointer moves; the list keeps the address the packet holds.
  return std::unique_ptr<aKitFrontEnd>(new aKitFrontEnd(std::move(parts)));
}

anUnlistedWord PronounceUnlisted(engartic &Pronunciation, const std::string &Word, bool AsName) {
  anUnlistedWord result;
  // Both fixed up, as the engine does with either.
  if (!Pronunciation.applyLetterToSoundRules(Word, result.rules, false)) result.rules.clear();
  if (!result.rules.empty()) Pronunciation.fixUp(result.rules);
  char text[pronouncer::candidateTextSize + 2];
  int length = 0;
  aMorphologicalPronouncer &pronouncer = Pronunciation.morphologicalPronouncer();
  std::string key = Word;
  if (AsName && !key.empty()) {
    // As a name, "smith" is looked up as "Smith$C"; Word stays unchanged for the cutting below.
    key[0] = static_cast<char>(key[0] >= 'a' && key[0] <= 'z' ? key[0] - 'a' + 'A' : key[0]);
    key += "$C";
  }
  pronouncer.nounce(key.c_str(), text, length);
  if (length == 0) return result;
  if (pronouncer.compoundSplit > 0) result.compoundFirst = Word.substr(0, static_cast<size_t>(pronouncer.compoundSplit));
  result.built.assign(text, static_cast<size_t>(length));
  Pronunciation.fixUp(result.built);
  const aPronunciationCandidate &chosen = *pronouncer.pronunciationPointer;
  result.score = chosen.scor;
  for (int p = 1; p <= chosen.parts && p + 1 < static_cast<int>(chosen.part.size()); ++p) {
    const aCandidatePart &part = chosen.part[p];
    if (part.e > 0) result.endings.push_back(static_cast<uint16_t>(part.e));
    // Part starts count from 1 and a part ends where the next starts: starts 1 and 5 in "walked"
    // give "walk". The limit keeps the added "$C" out.
    const int from = part.w - 1, to = std::min<int>(chosen.part[p + 1].w - 1, static_cast<int>(Word.size()));
    if (!result.parts.empty()) result.parts += '+';
    if (from >= 0 && from < to) result.parts += Word.substr(static_cast<size_t>(from), static_cast<size_t>(to - from));
    result.parts += ':' + std::to_string(part.t) + ':' + (part.c == 0 ? '0' : part.c);
  }
  return result;
}
