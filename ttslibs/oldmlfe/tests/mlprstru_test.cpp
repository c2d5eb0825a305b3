// The structure dump of the sentence stores.

#include <gtest/gtest.h>

#include <memory>
#include <sstream>
#include <string>

#include "cppbase/message_list.h"
#include "mlfe_test_support.h"
#include "oldmlfe/mlfe_flag_tables.h"
#include "oldmlfe/mlfecds.h"

namespace {

// Prints hand-built records into a string, so layout and order can be tested without running an
// analysis.
class StructurePrintTest : public ::testing::Test {
 protected:
  std::string dump() {
    std::ostringstream out;
    stores->printStructures(out, messages);
    return out.str();
  }
  std::unique_ptr<mlfecds> stores = std::make_unique<mlfecds>(nullptr);
  aMessageList messages{true};
};

TEST_F(StructurePrintTest, NoWordsPrintNothing) {
  // The dump is driven by the words: an accent that no word leads to prints nothing, and there is
  // not even an "endsentence" line.
  stores->newAccent();
  EXPECT_EQ(dump(), "");
}

TEST_F(StructurePrintTest, PhonemeBlockLayout) {
  aMLCDSPhoneme* p = stores->newPhoneme();
  p->name = 'a';
  p->stress = 1;
  p->dur = 250;
  // Any value but 0 or 1 would do here; 7 comes out as 1 in the dump.
  p->isSyllableEnd = 7;
  std::ostringstream out;
  // The indent of 2 applies to the field lines, while the begin and end lines are left to the
  // caller. Null pointers print as NULL.
  mlfecds::printPhoneme(out, *p, 2);
  EXPECT_EQ(out.str(),
            "begin: phoneme\n  ident\t0\n  name\ta\n  stress\t1\n  start\t0\n  end\t0\n  dur\t250\n  *syl\tNULL\n"
            "  *accent\tNULL\n  *next\tNULL\n  *last\tNULL\n  isSyllableEnd\t1\n  phnum\t0\n  strength\t0\n"
            "end: phoneme\n");
}

TEST_F(StructurePrintTest, RecordsInSentenceOrderWithTheirAccents) {
  aMLCDSMajorPhrase* major = stores->newMajor();
  aMLCDSMinorPhrase* minor = stores->newMinor();
  minor->major = major;
  minor->type = 0x2;
  minor->u_gender = 'f';
  aMLCDSAccent* tone = stores->newAccent();
  tone->lex = stores->newString("H", 0u);
  minor->f_bt = tone;
  // This word gets ident 0 but stands second in the sentence, so the dump has to find the head
  // through the links and not by taking the first record.
  aMLCDSWord* second = stores->newWord();  // the first record is not the head
  aMLCDSWord* first = stores->newLinkedWord(nullptr, second);
  // The word leads to its minor and that to its major; this is how the phrase records get into the
  // dump.
  first->minor = minor;
  first->orthography = stores->newString("Tag", 0u);
  first->type = mlPunctuationWord | mlBoundaryWord;
  first->fate = mlAccentedFate;
  first->fpart = 1;
  // Accent idents follow allocation: the tone has 0, this one 1 and the syllable's accent 2. The
  // order checks below rely on these numbers.
  aMLCDSAccent* wordAccent = stores->newAccent();  // no syllable: after the word
  first->accent = wordAccent;
  aMLCDSSyllable* syllable = stores->newSyllable();
  aMLCDSAccent* sylAccent = stores->newAccent();
  sylAccent->syl = syllable;
  syllable->accent = sylAccent;
  first->first_syl = first->last_syl = syllable;
  aMLCDSPhoneme* t = stores->newPhoneme();
  // Linked after t, but outside the word because last_phon stays at t.
  aMLCDSPhoneme* a = stores->newLinkedPhoneme(t, nullptr);
  t->name = 't';
  a->name = 'a';
  first->first_phon = t;
  first->last_phon = t;  // the dump stops at the word's last phoneme

  const std::string text = dump();
  EXPECT_TRUE(messages.firstMessage() == nullptr);
  // Gives the position of a piece in the dump, so comparing two positions compares the order of
  // printing.
  auto at = [&](const std::string& piece) { return text.find(piece); };
  ASSERT_NE(at("begin: major\n  ident\t0\n"), std::string::npos);
  EXPECT_LT(at("begin: major"), at("begin: minor\n    ident\t0\n"));
  EXPECT_NE(at("    type\tTERMINAL\n"), std::string::npos);
  EXPECT_NE(at("    u_gender\tf\n"), std::string::npos);
  // A pointer to another record is printed as that record's ident, here accent 0.
  EXPECT_NE(at("    *f_bt\t0\n"), std::string::npos);
  EXPECT_NE(at("begin: accent\n                 ident\t0\n                 lex\tH\n"), std::string::npos);
  EXPECT_NE(at("          ident\t1\n          orthography\tTag\n          position\t0\n"
               "          type\tPUNCTUATION|BOUNDARY\n          fate\tACCENTED\n          syntax\t0\n"),
            std::string::npos);
  // The part of speech is printed by name: 1 becomes NN.
  EXPECT_NE(at("          fpart\tNN\n          tokflags\t0\n"), std::string::npos);
  EXPECT_NE(at("          *next\t0\n          *last\tNULL\n"), std::string::npos);
  // word 1, its accent, its syllable with that syllable's accent, its phoneme t, then word 0
  const std::size_t word1 = at("begin: word\n          ident\t1\n");
  const std::size_t accent1 = at("begin: accent\n                 ident\t1\n");
  const std::size_t syllable0 = at("begin: syllable\n              ident\t0\n");
  const std::size_t accent2 = at("begin: accent\n                 ident\t2\n");
  const std::size_t phonemeT = at("begin: phoneme\n                ident\t0\n");
  const std::size_t word0 = at("begin: word\n          ident\t0\n");
  EXPECT_LT(word1, accent1);
  EXPECT_LT(accent1, syllable0);
  EXPECT_LT(syllable0, accent2);
  EXPECT_LT(accent2, phonemeT);
  EXPECT_LT(phonemeT, word0);
  // Phoneme a has ident 1 and is reachable through t's next link, yet it must not appear.
  EXPECT_EQ(at("                ident\t1\n                name\ta"), std::string::npos);
  // "endsentence" and its line end are 12 characters, so this checks that nothing follows them.
  EXPECT_EQ(text.substr(text.size() - 12), "endsentence\n");
}

TEST_F(StructurePrintTest, OptionalLinesAreLeftOut) {
  aMLCDSWord* word = stores->newWord();
  aMLCDSAccent* accent = stores->newAccent();
  word->accent = accent;
  const std::string text = dump();
  // A null string drops its whole line instead of printing NULL as pointers do.
  EXPECT_EQ(text.find("orthography"), std::string::npos);
  EXPECT_EQ(text.find("lex\t"), std::string::npos);
  // With the orthography line gone, position follows ident directly.
  EXPECT_NE(text.find("          ident\t0\n          position\t0\n"), std::string::npos);
}

TEST_F(StructurePrintTest, BadPartOfSpeechStopsTheDump) {
  // Tests both edges of the valid range 0 to 84: the last valid value, the one above it, and -1
  // below zero.
  const struct {
    int32_t fpart;
    bool fails;
  } cases[] = {{0, false}, {84, false}, {85, true}, {-1, true}};
  for (const auto& c : cases) {
    // Each case has its own list and stores, so an earlier failure cannot be mistaken for a later
    // one.
    aMessageList list(true);
    auto fresh = std::make_unique<mlfecds>(nullptr);
    aMLCDSWord* word = fresh->newWord();
    word->fpart = c.fpart;
    std::ostringstream out;
    fresh->printStructures(out, list);
    // A bad value ends the dump before its closing line, so a missing "endsentence" marks an
    // incomplete dump.
    EXPECT_EQ(out.str().find("endsentence") == std::string::npos, c.fails) << c.fpart;
    EXPECT_EQ(HasMessage(list, 16361), c.fails) << c.fpart;
    if (c.fpart == 85) {
      EXPECT_EQ(MessageText(list, 16361),
                "[mlprstru.printWord]  The fpart field is 85, but must be in the range 0 .. 84.");
    }
  }
}

}  // namespace
