// Sentences of any shape in the stores through phrasal phonology, the
// rewrite step and the transfer into the tree: the bytes choose the words,
// their syllables (pseudo phonemes among them), accents, phrases and phrase
// types. Every failure must be a reported exception.

#include <cstddef>
#include <cstdint>
#include <filesystem>
#include <fstream>
#include <memory>
#include <string>
#include <vector>

#include "../../tests/tagging/stored_sentence_builder.h"
#include "../fuzz_kit.h"
#include "common/phonemes/phoneme_inventory.h"
#include "common/tree/tts_tree.h"
#include "cppbase/exception.h"
#include "cppbase/message_list.h"
#include "engfe/module/english_front_end.h"
#include "engfe/phrasing/tree_transfer.h"

namespace {

// The static list is finished before the front end that points to it, so it is also destroyed
// after it.
aMessageList &Messages() {
  static aMessageList messages(true);
  return messages;
}

// A British front end whose inventory has the pseudo phoneme R (r before a
// vowel); never set up, as the steps need no loaded data.
anEnglishFrontEnd &FrontEnd() {
  // Runs the lambda on the first call and hands every later input the same front end, so whatever
  // one input leaves in it must be cleared before the next.
  static std::unique_ptr<anEnglishFrontEnd> frontEnd = [] {
    // The stream is a temporary that closes at the end of this statement. The phoneme file is
    // therefore complete on disk before the inventory below reads it.
    const std::string path = FuzzKit() + "/rewrite.phondef";
    std::ofstream(path) << "LANG \"BritishEnglish\"\nNONPHON # BOUNDARY\nNONPHON ' PRIMSTRESS\n"
                           "NONPHON \" SECSTRESS\nNONPHON . SYLLEND\nPHON * SILENCE, \"\", 3.0, 0.0\n"
                           "PHON a VOWEL|LOW, \"\", 1.0, 0.0\nPHON e VOWEL|FRONT, \"\", 1.0, 0.0\n"
                           "PHON i VOWEL|HIGH, \"\", 1.0, 0.0\nPHON f CONSONANT|FRICATIVE, \"\", 1.0, 0.0\n"
                           "PHON r CONSONANT|RETROFLEX, \"\", 1.0, 0.0\nPHON t CONSONANT|STOP, \"\", 1.0, 0.0\n"
                           "PHON R CONSONANT|PSEUDO, \"r\", 1.0, 0.0\n";
    anEnglishFrontEndFiles files;
    for (aString *name : {&files.DataDirectory, &files.ComNGramFile, &files.DisambComFile, &files.DisambUncFile,
                          &files.EndingsFile, &files.FtspecBFile, &files.SpeakMFile,
                          &files.SupplementalSystemDictionaryFile, &files.TrieFile})
      *name = "unused";
    anEnglishFrontEndSettings settings;
    settings.EnglishVariant = BritishEnglish;
    settings.messageHandler = &Messages();
    auto *tree = new aTTSTree(100, new aPhonemeInventory(aString(path), Messages(), false, false), maleVoice);
    tree->setMessageHandler(&Messages());
    return std::make_unique<anEnglishFrontEnd>(files, settings, tree);
  }();
  return *frontEnd;
}

// Turns the input into a stream of choices. Past the end it keeps returning 0, so input of any
// length decodes: an empty one gives a single word without syllables or accent.
class aByteReader {
public:
  aByteReader(const uint8_t *Data, size_t Size) : data(Data), size(Size) {}
  uint8_t next() { return position < size ? data[position++] : 0; }

private:
  const uint8_t *data;
  size_t size;
  size_t position = 0;
};

// Eight symbols, matching the % 8 that picks one, so the terminating zero is never chosen.
constexpr char Symbols[] = "aeifrtR*";
// Also eight entries for a % 8 pick. The null entry stands for an accent without text, which is a
// different case from the empty string.
const char *const AccentTexts[] = {"H*", "L*", "L+H*", nullptr, "HH", "", "7", "-"};
constexpr uint32_t PhraseTypes[] = {0, TERMINAL, QUESTION, CONTINUATION, INTONATIONAL_TAG, PHR_DOWNSTEP,
                                    TERMINAL | QUESTION, INTONATIONAL_TAG | QUESTION};

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size) {
  anEnglishFrontEnd &frontEnd = FrontEnd();
  aByteReader bytes(data, size);
  aStoredSentenceBuilder builder(frontEnd.stores);
  // The stores and the tree still hold the preceding input's sentence, so both are emptied before
  // anything new is built.
  frontEnd.stores.reset();
  frontEnd.tree()->clear(true, false);
  frontEnd.rewriteRules.runFlag = 1;

  std::vector<aStoredWordSpec> specs;
  std::vector<uint8_t> wordFlags;
  std::vector<int> counts, majors;
  // Gives 1 to 12 words and never none; a byte of 25, for example, gives 2.
  const int wordCount = bytes.next() % 12 + 1;
  for (int w = 0; w < wordCount; ++w) {
    // Bits 0 and 1 give the syllable count, 2 and 3 the word type, 4 PMARKED, 5 an accent, 6 a new
    // minor phrase and 7 a new major one. For a word after the first, 0xA6 means two syllables,
    // PUNCTUATION, an accent and a major phrase start.
    const uint8_t flags = bytes.next();
    aStoredWordSpec spec{w % 2 == 0 ? "word" : "other", {}};
    static const uint32_t types[] = {0, PUNCTUATION, PUNCTUATION | END_OF_SENTENCE, 0};
    spec.type = types[(flags >> 2) & 3];
    // Choice 3 has the same type as choice 0 and differs by marking the word DELETED.
    if (((flags >> 2) & 3) == 3) spec.fate = DELETED;
    for (int s = flags & 3; s > 0; --s) {
      // Bit 7 puts the primary stress mark first and the low two bits give 1 to 4 symbols: 0x82
      // makes a stressed syllable of three.
      const uint8_t shape = bytes.next();
      std::string text = (shape & 0x80) != 0 ? "'" : "";
      for (int n = shape % 4 + 1; n > 0; --n) text += Symbols[bytes.next() % 8];
      spec.syllables.push_back(text);
    }
    specs.push_back(spec);
    wordFlags.push_back(flags);
    // The first word opens a phrase whatever its flags, so counts.back() below is valid.
    if (w == 0 || (flags & 0xC0) != 0) {
      // Stored before the push, the size of counts is the index of the minor phrase about to open.
      // Flags 0, 0x40 and 0x80 for three words give counts {1, 1, 1} and majors {2}.
      if (w > 0 && (flags & 0x80) != 0) majors.push_back(static_cast<int>(counts.size()));
      counts.push_back(0);
    }
    ++counts.back();
  }
  builder.sentence(specs);
  // wordFlags is indexed in step with builder.words, so the builder must keep one word per spec,
  // in the same order.
  for (size_t w = 0; w < builder.words.size(); ++w) {
    // A skipped word takes no bytes, so the accent bytes belong to the flagged words alone.
    if ((wordFlags[w] & 0x20) == 0) continue;
    aCDSWord &word = *builder.words[w];
    aCDSAccent *accent = frontEnd.stores.newAccent();
    const char *text = AccentTexts[bytes.next() % 8];
    // A null text stays null and does not go through newString.
    accent->lex = text == nullptr ? nullptr : engctree::newString(frontEnd.stores, text, 0);
    // An odd byte gives -99000; an even one takes a further byte, for a value from 0 to 2040 in
    // steps of 8.
    accent->prom = (bytes.next() & 1) != 0 ? -99000 : static_cast<int32_t>(bytes.next()) * 8;
    word.accent = accent;
    // Or-ing keeps DELETED, so a deleted word can carry an accent too.
    word.fate |= ACCENTED;
    if ((wordFlags[w] & 0x10) != 0) word.fate |= PMARKED;
  }
  aCDSMajorPhrase *major = builder.phrases(counts, majors);
  for (aCDSMinorPhrase *minor = major->initial; minor != nullptr; minor = minor->next)
    minor->type |= PhraseTypes[bytes.next() % 8];

  try {
    // Each step works on what the one before left in the stores. An exception skips the remaining
    // steps, and the next input's reset drops the half-processed sentence.
    frontEnd.phrasing.doPhrasalPhonology(major);
    frontEnd.rewriteRules.execute(frontEnd.stores.firstWord);
    engfiltr::transmute(frontEnd);
  } catch (const anException &) {
  }
  // The list lives as long as the process and would otherwise grow with every input.
  Messages().clear();
  return 0;
}
