/*
 * Exercises the fixed-size stores that hold one sentence, and the text dump made from them.
 * Records and strings are handed out from stores of set capacity, and reset makes the same slots
 * available again. The tests cover what a new record contains, what happens one step past
 * capacity, and how strings are copied, lower-cased or given spare room. The rest checks how flags
 * and actualizations are named and how linked records are printed.
 */
#include "engfe/tagging/sentence_store.h"

#include <gtest/gtest.h>

#include <functional>
#include <memory>
#include <sstream>
#include <string>

#include "cppbase/exception.h"
#include "cppbase/message_list.h"
#include "engfe/tagging/sentence_store_dump.h"

namespace {

// The stores are large: one on the heap per test.
class SentenceStoreTest : public ::testing::Test {
protected:
  std::unique_ptr<engfecds> owned = std::make_unique<engfecds>();
  // Bound to the object that owned holds, so owned has to be declared first: members are
  // initialized in the order of declaration.
  engfecds &stores = *owned;
};

// Runs Action, which is expected to throw, and returns the formatted message with its number and
// kind in the output parameters. If nothing is thrown, the test is marked as failed, the text is
// empty and both outputs keep the caller's values. Exceptions of other types pass through.
std::string FailureText(const std::function<void()> &Action, uint16_t &Number, anExceptionKind &Kind) {
  try {
    Action();
  } catch (const anException &e) {
    Number = e.message().messageNumber();
    Kind = e.kind();
    aMessageList list;
    return list.formatMessage(e.message(), false);
  }
  ADD_FAILURE() << "no exception";
  return {};
}

} // namespace

TEST_F(SentenceStoreTest, EveryStoreFailsOnePastItsCapacityWithItsMessage) {
  // newVedorWord and newWord draw on the same wordStore but report its exhaustion under different
  // numbers, 37302 and 37310.
  const struct {
    std::function<void(engfecds &)> allocate;
    uint32_t capacity;
    uint16_t number;
    const char *text;
  } cases[] = {
      {[](engfecds &s) { s.newAccent(); }, 600, 37301,
       "[engfecds.newAccent]  The English front end has already allocated all of the 600 elements in accentStore."},
      {[](engfecds &s) { s.newMajor(); }, 24, 37304,
       "[engfecds.newMajor]  The English front end has already allocated all of the 24 elements in majorStore."},
      {[](engfecds &s) { s.newMinor(); }, 48, 37305,
       "[engfecds.newMinor]  The English front end has already allocated all of the 48 elements in minorStore."},
      {[](engfecds &s) { s.newPhoneme(); }, 2400, 37306,
       "[engfecds.newPhoneme]  The English front end has already allocated all of the 2400 elements in phonemeStore."},
      {[](engfecds &s) { s.newSyllable(); }, 1200, 37309,
       "[engfecds.newSyllable]  The English front end has already allocated all of the 1200 elements in syllableStore."},
      {[](engfecds &s) { s.newVedorWord(); }, 600, 37302,
       "[engfecds.newVedorWord]  The English front end has already allocated all of the 600 elements in wordStore."},
      {[](engfecds &s) { s.newWord(); }, 600, 37310,
       "[engfecds.newWord]  The English front end has already allocated all of the 600 elements in wordStore."},
  };
  for (const auto &c : cases) {
    // Without this the newWord case would start with the word store already filled by the
    // newVedorWord case.
    stores.reset();
    for (uint32_t i = 0; i < c.capacity; ++i) c.allocate(stores);
    uint16_t number = 0;
    // Starts at a value the check below does not accept, so a kind that was never set cannot pass.
    anExceptionKind kind = noException;
    EXPECT_EQ(FailureText([&] { c.allocate(stores); }, number, kind), c.text);
    EXPECT_EQ(number, c.number);
    EXPECT_EQ(kind, capacityError);
  }
  // The last case filled the word store with 600 words and then failed once, without moving the
  // count.
  EXPECT_EQ(stores.wordStore.count, 600u);  // unchanged by the failure
}

TEST_F(SentenceStoreTest, RecordsStartZeroedWithTheirSlotAndExtraPresets) {
  aCDSWord *first = stores.newVedorWord();
  first->fpart = K_NN;
  first->orthography = engctree::newString(stores, "x", 0);
  // The tag and text set above are left behind in the slot on purpose; the next allocation has to
  // clear them.
  stores.reset();
  aCDSWord *word = stores.newVedorWord();
  // The same slot is handed out again, so old pointers into the store refer to the new record
  // after a reset.
  EXPECT_EQ(word, first);
  EXPECT_EQ(word->ident, 0);
  // A new word reads as K_PERIOD, not as K_UNSET; code that needs the unset tag has to assign it.
  EXPECT_EQ(word->fpart, K_PERIOD);
  EXPECT_EQ(word->orthography, nullptr);
  // -1 is preset after the zeroing, which keeps "not given" distinct from a real 0.
  EXPECT_EQ(word->emphasis, -1);
  EXPECT_EQ(word->pscale, -1);
  EXPECT_EQ(stores.firstWord, nullptr);  // the scanner's words do not set it
  EXPECT_EQ(stores.newVedorWord()->ident, 1);
  EXPECT_EQ(stores.newPhoneme()->dur, -1);
  EXPECT_EQ(stores.newAccent()->prom, 0);
}

TEST_F(SentenceStoreTest, NewWordBecomesFirstWordOnlyInAnEmptyStore) {
  aCDSWord *boundary = stores.newWord();
  EXPECT_EQ(stores.firstWord, boundary);
  stores.reset();
  aCDSWord *scanned = stores.newVedorWord();
  // Set by hand, as newVedorWord leaves it null. The newWord that follows must then not replace
  // it.
  stores.firstWord = scanned;
  stores.newWord();
  EXPECT_EQ(stores.firstWord, scanned);
}

TEST_F(SentenceStoreTest, LowerCasingCopyTellsAllUpper) {
  // allUpper asks that each character be an upper-case letter, so a digit spoils it and the empty
  // text does not qualify. Letters are taken as Latin-1: 0xC9 becomes 0xE9, but 0xD7 is the
  // multiplication sign and stays.
  const struct {
    const char *text;
    const char *copy;
    bool allUpper;
  } cases[] = {{"", "", false}, {"ABC", "abc", true}, {"AB1", "ab1", false}, {"\xC9T\xC9", "\xE9t\xE9", true},
               {"\xD7", "\xD7", false}, {"Ab", "ab", false}};
  for (const auto &c : cases) {
    // Starts as the opposite of the expected answer, so the check passes only if newString writes
    // it.
    bool allUpper = !c.allUpper;
    // A bool variable as the third argument selects the lower-casing copy; a number there selects
    // the plain copy with that much spare room.
    EXPECT_STREQ(engctree::newString(stores, c.text, allUpper), c.copy) << c.text;
    EXPECT_EQ(allUpper, c.allUpper) << c.text;
  }
}

TEST_F(SentenceStoreTest, CharacterStoreHoldsExactlyItsCapacity) {
  // 9999 characters and their terminator fill the 10000 places exactly.
  const std::string fits(9999, 'a');
  EXPECT_STREQ(engctree::newString(stores, fits.c_str(), 0), fits.c_str());
  EXPECT_EQ(stores.characterCount, 10000u);
  // The first three ask for 10001 places: 10000 + 1, 3 + 9997 + 1 and 10000 + 1. A negative length
  // is refused with the same message, and each form of newString has its own number.
  const struct {
    std::function<void(engfecds &)> copy;
    uint16_t number;
  } cases[] = {
      {[](engfecds &s) { bool upper; engctree::newString(s, std::string(10000, 'a').c_str(), upper); }, 37303},
      {[](engfecds &s) { engctree::newString(s, "abc", 9997); }, 37307},
      {[](engfecds &s) { engctree::newString(s, 10000); }, 37308},
      {[](engfecds &s) { engctree::newString(s, -5); }, 37308},
  };
  for (const auto &c : cases) {
    stores.reset();
    uint16_t number = 0;
    anExceptionKind kind = noException;
    const std::string text = FailureText([&] { c.copy(stores); }, number, kind);
    EXPECT_EQ(number, c.number);
    EXPECT_EQ(text, "[engctree.newString]  The English front end has already allocated all of the 10000 elements in characterStore.");
    // A refused request takes nothing from the store.
    EXPECT_EQ(stores.characterCount, 0u);
  }
  // Takes 2 characters, 3 spare places and the terminator, 6 in all. The caller may lengthen the
  // text up to 5 characters but must write the new terminator itself.
  char *reserved = engctree::newString(stores, "ab", 3);
  EXPECT_EQ(stores.characterCount, 6u);
  reserved[2] = 'c';
  reserved[3] = '\0';
  EXPECT_STREQ(reserved, "abc");
  // 6 + 9993 + 1 = 10000, so this request uses up the store to its last place.
  char *room = engctree::newString(stores, 9993);
  EXPECT_EQ(room[9993], '\0');
  EXPECT_EQ(stores.characterCount, 10000u);
}

TEST(SentenceStoreFlags, FlagNamesFollowTableOrderWithBarsWhileBitsRemain) {
  EXPECT_EQ(engctree::printType(0), "0");
  EXPECT_EQ(engctree::printType(PUNCTUATION | BOUNDARY | MAJOR), "PUNCTUATION|BOUNDARY|MAJOR");
  // Some unused bits have an entry of their own in the name table and print as such.
  EXPECT_EQ(engctree::printType(0x80000), "unused80000");
  // The bar is written after a name as long as bits remain, so a bit without a name leaves a bar
  // at the end.
  EXPECT_EQ(engctree::printType(PUNCTUATION | 0x10000), "PUNCTUATION|");
  // The output follows the table, not the order of the expression: MARKED comes before DOWNSTEP.
  EXPECT_EQ(engctree::printFate(DELETED | DOWNSTEP | MARKED), "DELETED|MARKED|DOWNSTEP");
  EXPECT_EQ(engctree::printTokflags(PHONETIC | 0x800000), "PHONETIC|unused");
  EXPECT_EQ(engctree::printPhonemeType(VSTOP | 0x20000), "VSTOP|");
  EXPECT_EQ(engctree::printAccentInfo({GIVEN | NP, FOCUS}), "{ GIVEN|NP, FOCUS }");
  EXPECT_EQ(engctree::printAccentInfo({0, NO_REASON}), "{ 0, NO_REASON }");
}

TEST(SentenceStoreActualization, TextsAndCharacters) {
  EXPECT_STREQ(ActualizationImage(0), "exclamation");
  EXPECT_STREQ(ActualizationImage(39), "pound sign");
  // Codes 39 and 59 share one text, so a text does not identify its code; '#' maps to 39.
  EXPECT_STREQ(ActualizationImage(59), "pound sign");
  EXPECT_STREQ(ActualizationImage(71), "superscript one");
  // 71 is the last code with a text, and the next one gets a placeholder.
  EXPECT_STREQ(ActualizationImage(72), "??? Actualization ???");
  EXPECT_EQ(CharacterActualization('#'), 39);
  EXPECT_EQ(CharacterActualization('\xD7'), 11);
  // 255 stands for no actualization. '!' gets it even though code 0 has the text "exclamation".
  EXPECT_EQ(CharacterActualization('!'), 255);
  EXPECT_EQ(CharacterActualization('-'), 255);
}

TEST_F(SentenceStoreTest, DumpOfAnEmptySentenceWritesNothing) {
  std::ostringstream out;
  // With no records at all, even the closing "endsentence" line is left out.
  engctree::printStructures(out, stores);
  EXPECT_EQ(out.str(), "");
}

TEST_F(SentenceStoreTest, DumpPrintsPhrasesWordsSyllablesPhonemesAndAccents) {
  aCDSMajorPhrase *major = stores.newMajor();
  aCDSMinorPhrase *minor = stores.newMinor();
  aCDSWord *word = stores.newWord();
  aCDSSyllable *syllable = stores.newSyllable();
  aCDSPhoneme *phoneme = stores.newPhoneme();
  aCDSAccent *accent = stores.newAccent();
  // Allocating records does not connect them, so the links the dump follows are set by hand.
  // major->start is left null on purpose and is expected as NULL in the output.
  minor->major = major;
  major->initial = major->final = minor;
  major->type = TERMINAL;
  minor->start = minor->end = word;
  minor->u_gender = 'f';
  word->minor = minor;
  word->orthography = engctree::newString(stores, "Hi", 0);
  word->fpart = K_UNSET;
  word->toktype = 2;
  word->tokflags = PROPER;
  word->first_syl = word->last_syl = syllable;
  word->first_phon = word->last_phon = phoneme;
  // The same accent hangs on the word and on its syllable, to show that it is printed once.
  word->accent = accent;
  syllable->accent = accent;
  accent->syl = syllable;
  accent->lex = engctree::newString(stores, "H*", 0);
  phoneme->name = 'h';
  phoneme->type = CONS | FRIC;
  std::ostringstream out;
  engctree::printStructures(out, stores);
  const std::string dump = out.str();
  // rfind with position 0 matches only at the very beginning, which makes this a prefix check.
  EXPECT_EQ(dump.rfind("begin: major\n  ident\t0\n  *start\tNULL\n", 0), 0u) << dump;
  const char *expected[] = {"  type\tTERMINAL\n", "begin: minor\n    ident\t0\n", "    u_gender\tf\n",
                            "    *major\t0\n", "begin: word\n          ident\t0\n          ident2\t0\n          orthography\tHi\n",
                            "          fpart\tUNSET\n", "          toktype\tS_WORD (2)\n", "          tokflags\tPROPER\n",
                            "          emphasis\t-1\n", "begin: syllable\n", "              *accent\t0\n",
                            "begin: accent\n                 ident\t0\n                 lex\tH*\n",
                            "begin: phoneme\n                ident\t0\n                name\th\n",
                            "                dur\t-1\n", "                type\tCONS|FRIC\n", "end: phoneme\n"};
  // Each piece may stand anywhere; the order of the pieces is not checked here.
  for (const char *part : expected) EXPECT_NE(dump.find(part), std::string::npos) << part;
  // These four fields were never set, and the dump leaves them out instead of printing them as
  // empty.
  EXPECT_EQ(dump.find("lemma"), std::string::npos);
  EXPECT_EQ(dump.find("word_id"), std::string::npos);
  EXPECT_EQ(dump.find("tree_node"), std::string::npos);
  EXPECT_EQ(dump.find("vowel"), std::string::npos);
  // The accent is on a syllable: printed after it only, not after the word.
  EXPECT_EQ(dump.find("begin: accent"), dump.rfind("begin: accent"));
  EXPECT_GT(dump.find("begin: accent"), dump.find("begin: syllable"));
  // "endsentence" and its newline are 12 characters.
  EXPECT_EQ(dump.substr(dump.size() - 12), "endsentence\n");
}

TEST_F(SentenceStoreTest, DumpRefusesAWordWithABadTag) {
  aCDSWord *word = stores.newWord();
  // The first value above the range; K_UNSET, though negative, is accepted.
  word->fpart = 85;
  std::ostringstream out;
  uint16_t number = 0;
  anExceptionKind kind = noException;
  EXPECT_EQ(FailureText([&] { engctree::printWord(out, *word, 10); }, number, kind),
            "[engctree.printWord]  The fpart field is 85, but must be in the range 0 .. 84 or else must be K_UNSET (-1).");
  EXPECT_EQ(number, 16361);
  EXPECT_EQ(kind, valueError);
  // The tag is checked before anything is written, so a refused word leaves no half-printed
  // record.
  EXPECT_EQ(out.str(), "");
}
