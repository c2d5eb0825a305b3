// Word-list repairs: capitals, periods and ellipses, line-end hyphens,
// quotes, parentheses, mixed letters and digits, symbols and acronyms.

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "text/initialisms.h"
#include "text/word_list_fixture.h"

namespace {

using aWords = std::vector<std::string>;

// One input text and the words expected along the full chain, in order, with white words left out
// as words() does.
struct aListCase {
  const char* text;
  aWords words;
};

// Runs single passes on lists made by list(), which reads to the end of the text and not of a
// sentence, so one list may hold several periods. The passes change the list in place and the
// tests read it back through words() and find().
class WordRepairsTest : public aWordListFixture {
 protected:
  // Each text's words after the passes.
  template <typename aPasses> void expectWords(std::initializer_list<aListCase> cases, aPasses passes) {
    for (const aListCase& c : cases) {
      SCOPED_TRACE(c.text);
      // White words are kept here, because passes such as the hyphen repair tell "exam-\nple" from
      // "exam- ple" by them. The list is made anew for each case, so no case sees the words of
      // another.
      list(c.text);
      passes();
      EXPECT_EQ(words(), c.words);
    }
  }

  // The splitting pass as the sentence assembly runs it.
  void splitAndJoin() {
    // The loop goes along the reading chain while the passes insert and remove words. It therefore
    // steps on from the word that joinThousandsGroups returns, which may not be the one it was
    // given.
    for (aCDSWord* w = lex().firstRWord; w != nullptr && w != &lex().sentinel; w = w->rnext) {
      // Tokens with none of these flags have nothing to split or join.
      if ((w->tokflags & (PUNCT | ALPHANUM | PNUM | SNUM)) == 0) continue;
      lex().splitAlphanumericSequences(w);
      w = lex().joinThousandsGroups(w);
    }
  }
};

// The comparison is exact and case counts, so "NAS" and "nasa" are unknown to it.
bool KnowsNasa(anEnglishFrontEnd&, const aCDSWord& word) { return std::string(word.orthography) == "NASA"; }

TEST_F(WordRepairsTest, CapitalsMarkNamesAndLowerTheFirstWord) {
  list("The dog saw McDonald and Smith");
  lex().markCapitalLetters();
  // A capital inside a word gets "$C" added and the proper noun mark, as in "McDonald$C". A
  // capital only at the front, as in "Smith", leaves the text alone, and the first word is lowered
  // and flagged COMMON.
  EXPECT_EQ(words(), (aWords{"the", "dog", "saw", "McDonald$C", "and", "Smith"}));
  EXPECT_EQ(find("the")->tokflags & (PROPER | COMMON), uint32_t{COMMON});
  EXPECT_TRUE(find("McDonald$C")->type & LEX_MARKED_AS_PROPER_NOUN);
  EXPECT_FALSE(find("Smith")->type & LEX_MARKED_AS_PROPER_NOUN);
  // An Irish "O'" is joined to the name, as the lexicon writes it.
  list("ask O'Brien or O'Neill and O'clock");
  lex().markCapitalLetters();
  // Only a capital after the quote joins the name: "O'Clock" would look like "O'Brien", but
  // "O'clock" keeps its three tokens.
  EXPECT_EQ(words(), (aWords{"ask", "Obrien", "or", "Oneill", "and", "O", "'", "clock"}));
}

TEST_F(WordRepairsTest, ACapitalOnEachSideOfALowerCaseLetterIsInitials) {
  list("IoT and QoS but MoM and PhDs");
  lex().markCapitalLetters();
  // The same capital on both sides, as in "MoM", makes no initials, nor does a longer word such as
  // "PhDs"; both are marked as names instead.
  EXPECT_EQ(words(), (aWords{"IoT", "and", "QoS", "but", "MoM$C", "and", "PhDs$C"}));
  EXPECT_EQ(find("IoT")->toktype, S_ACRONYM);
  // The mask shows that PROPER is gone once the word counts as an acronym, so the two readings
  // exclude each other.
  EXPECT_EQ(find("QoS")->tokflags & (PROPER | ACRONYM), uint32_t{ACRONYM});
  for (const char* word : {"IoT", "PoE", "DoS"}) EXPECT_TRUE(CapitalsAroundLowerCase(word)) << word;
  for (const char* word : {"MoM", "YoY", "Iot", "IOT", "IoTs", "oT"}) EXPECT_FALSE(CapitalsAroundLowerCase(word)) << word;
}

TEST_F(WordRepairsTest, CapitalisedWordsRunTogetherAreSaidAsTheirWords) {
  // A small lexicon for the parts. It compares with the capital in place, so a part has to be
  // looked up as "Import", not "import".
  lex().services.dictionaryHasSpelling = [](anEnglishFrontEnd&, const char* spelling) {
    for (const char* known : {"Import", "Error", "Value", "Mc", "Donald", "Server", "You", "Tube"})
      if (std::string(spelling) == known) return true;
    return false;
  };
  // "ImportError" and "ValueError" split because both parts are known. "HTTPServer" and
  // "ImportErrorX" hold a part that is not. "McDonald" and "YouTube" stay whole although both of
  // their parts are in the lexicon, so known parts alone are not enough.
  list("raise ImportError or ValueError to McDonald or HTTPServer or ImportErrorX on YouTube");
  lex().markCapitalLetters();
  lex().firstRepairPass();
  // The list is checked after both passes. The parts come out in lower case and flagged COMMON,
  // while the words that stay whole carry "$C" from the capitals pass.
  EXPECT_EQ(words(), (aWords{"raise", "import", "error", "or", "value", "error", "to", "McDonald$C", "or",
                             "HTTPServer$C", "or", "ImportErrorX$C", "on", "YouTube$C"}));
  EXPECT_EQ(find("error")->tokflags & (PROPER | COMMON), uint32_t{COMMON});
}

TEST_F(WordRepairsTest, PeriodsInsideASentence) {
  const struct {
    const char* text;
    aWords words;
    // Words that must carry END_DOT. Where a period is taken out of the list, this flag on the
    // word before it keeps the knowledge that one stood there.
    std::vector<const char*> endDot;
  } cases[] = {
      {"Wait... then go.", {"Wait", ";", "then", "go", "."}, {"Wait"}},
      {"see e.g. this.", {"see", "e", "g", "this", "."}, {"e", "g"}},
      {"costs 3.5 now.", {"costs", "3", ".", "5", "now", "."}, {}},
      {"ask Dr. Who.", {"ask", "Dr", "Who", "."}, {"Dr"}},
      // After a number, a stop and a blank before a lower-case word end an
      // uncapitalised sentence; before a capital or written close it stays.
      {"down since 52. looks bad.", {"down", "since", "52", "looks", "bad", "."}, {"52"}},
      {"at 30. example.com now.", {"at", "30", "example", ".", "com", "now", "."}, {"30"}},
      {"take 5. Then go.", {"take", "5", ".", "Then", "go", "."}, {}},
      {"v 4.x now.", {"v", "4", ".", "x", "now", "."}, {}},
      // A host label of lower-case letters and digits keeps its dots.
      {"see www.money4me.com now.", {"see", "www", ".", "money4me", ".", "com", "now", "."}, {}},
      // Periods that reach the end are not an ellipsis.
      {"and so...", {"and", "so", "."}, {"so"}},
  };
  // Three outcomes are told apart: the period goes and leaves END_DOT ("Dr. Who"), it stays as a
  // token ("3.5", "take 5. Then"), or several become one mark ("Wait..."). The last period of the
  // text stays in each case that ends with one.
  for (const auto& c : cases) {
    SCOPED_TRACE(c.text);
    list(c.text);
    lex().firstRepairPass();
    EXPECT_EQ(words(), c.words);
    for (const char* text : c.endDot) EXPECT_TRUE(find(text)->tokflags & END_DOT) << text;
  }
  list("Wait... then.");
  lex().firstRepairPass();
  // The ellipsis has the text ";" but the token type and flags of a comma, so code that looks at
  // the type treats it as a comma.
  EXPECT_EQ(find(";")->toktype, S_COMMA);
  EXPECT_EQ(find(";")->tokflags, uint32_t{PUNCT | COMMA});
}

TEST_F(WordRepairsTest, SeveralWordAndSpelledWordsAreSplit) {
  list("ab");
  // find() goes by the text, so the word must be fetched before its text is replaced.
  aCDSWord* word = find("ab");
  word->orthography = const_cast<char*>("New_York city");
  // The flag tells the pass that this one token holds several words. An underscore and a blank
  // both separate them: "New_York city" gives three.
  word->inmode |= severalWordsInputFlag;
  lex().firstRepairPass();
  EXPECT_EQ(words(), (aWords{"New", "York", "city"}));
  // Each part gets flags of its own by its first letter, PROPER for "New" and COMMON for "city",
  // next to the F_SPLIT they share.
  EXPECT_EQ(find("New")->tokflags, uint32_t{F_SPLIT | PROPER});
  EXPECT_EQ(find("city")->tokflags, uint32_t{F_SPLIT | COMMON});

  list("go x now");
  word = find("x");
  word->orthography = const_cast<char*>("A's.b c");
  word->inmode |= spellInputMode;
  // Spelling is called directly here, without the repair pass around it.
  lex().spellWord(word);
  // The period and the blank separate, the quote does not: "A's.b c" becomes "A's", "b" and "c".
  // The period is not lost, as END_DOT on "A's" shows below.
  EXPECT_EQ(words(), (aWords{"go", "A's", "b", "c", "now"}));
  EXPECT_EQ(find("A's")->tokflags, uint32_t{F_SPELLED | CAPLET | END_DOT});
  EXPECT_EQ(find("b")->tokflags, uint32_t{F_SPELLED | COMMON});
  EXPECT_EQ(find("b")->fpart, K_NN);
}

// A hyphen at a line end disappears in each of these cases, but what it leaves differs:
// "exam-\nple" becomes one word, while "re-\nenter" and "co-\noperate" stay two.
TEST_F(WordRepairsTest, HyphensAtLineEnds) {
  expectWords({
      {"an exam-\nple here", {"an", "example", "here"}},
      {"to re-\nenter now", {"to", "re", "enter", "now"}},
      {"co-\noperate now", {"co", "operate", "now"}},
      // Not at a line end: the hyphen stays.
      {"an exam- ple here", {"an", "exam", "-", "ple", "here"}},
      },
      [&] { lex().repairPunctuation(); });
}

TEST_F(WordRepairsTest, HyphenFlagsForNumbersAndSpacing) {
  const struct {
    const char* text;
    // The cases give the bits: 0x4000 for a hyphen between numbers, 0x8000 for one with blanks
    // around it. "3 - 5" is both, so 0xC000, and "well-known" is neither, so 0.
    uint32_t numflags;
  } cases[] = {
      {"pages 3-5 here", 0x4000},
      {"pages 3 - 5 here", 0xC000},
      {"well-known here", 0},
      {"well - known here", 0x8000},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.text);
    list(c.text);
    lex().repairPunctuation();
    EXPECT_EQ(find("-")->numflags, c.numflags);
  }
}

// At the start of a text a short parenthesis numbers a list item; later on it is an alternative
// ending, a clause number or an aside. An ending is added to the word ("child", "children"), takes
// the place of its last letter ("city", "cities"; "leaf", "leaves"), or is a whole word itself
// ("his", "her"). The comma closes the alternative.
TEST_F(WordRepairsTest, ParenthesesAroundOneWord) {
  expectWords({
      {"(a) Apples", {"item", "a", ":", "Apples"}},
      {"a) Apples", {"item", "a", ":", "Apples"}},
      // A Roman numeral is read as its number alone.
      {"(iv) Pears", {"4", ":", "Pears"}},
      {"(ii) Pears", {"2", ":", "Pears"}},
      {"(12) Pears", {"item", "12", ":", "Pears"}},
      {"(412) 5 Pears", {"item", "412", ":", "5", "Pears"}},
      // An area code opening a telephone number is no list item.
      {"(412) 555-0199 rang", {"(", "412", ")", "555", "-", "0199", "rang"}},
      // So is a trunk code with its zero before three digits or more; "(01) First" stays an item.
      {"(02) 9876 5432 rang", {"(", "02", ")", "9876", "5432", "rang"}},
      {"(01) First step", {"item", "01", ":", "First", "step"}},
      {"one book(s) here", {"one", "book", "or", "books", ",", "here"}},
      {"a child(ren) here", {"a", "child", "or", "children", ",", "here"}},
      {"a city(ies) here", {"a", "city", "or", "cities", ",", "here"}},
      {"a leaf(ves) here", {"a", "leaf", "or", "leaves", ",", "here"}},
      {"his(her) dog", {"his", "or", "her", ",", "dog"}},
      {"ask (s)he now", {"ask", "he", "or", "she", "now"}},
      {"see (a) now", {"see", "a", "now"}},
      // A lower-case Roman numeral numbers a clause anywhere; the parentheses stay marked.
      {"see (ii) now", {"see", "(", "2", ")", "now"}},
      {"see (i) now", {"see", "(", "1", ")", "now"}},
      {"see (iiii) now", {"see", "(", "iiii", ")", "now"}},
      {"see (x) now", {"see", "(", "x", ")", "now"}},
      // More than one word inside: marked and left for phrasing.
      {"see (the big) dog", {"see", "(", "the", "big", ")", "dog"}},
      // A face between blanks is not read; a colon or a bracket of a sentence stays.
      {"it broke :( sorry", {"it", "broke", "sorry"}},
      {"ok :-) bye", {"ok", "bye"}},
      {"hmm ;) maybe", {"hmm", "maybe"}},
      {"meh :/ ok", {"meh", "ok"}},
      {"great :D wow", {"great", "wow"}},
      {"the end :)", {"the", "end"}},
      {"so great :D.", {"so", "great", "."}},
      {"note: (see) it", {"note", ":", "(", "see", ")", "it"}},
      {"at 5:30 (local) time", {"at", "5", ":", "30", "(", "local", ")", "time"}},
      },
      [&] { lex().repairPunctuation(); });
  // The words alone do not show how the numeral was changed, so the flags of the "4" and the new
  // colon are checked on a fresh list.
  list("(iv) Pears");
  lex().repairPunctuation();
  EXPECT_EQ(find("4")->numflags & 0x1, 0x1u);
  // The colon after a list item counts as end punctuation, not as a plain mark inside the
  // sentence.
  EXPECT_EQ(find(":")->toktype, S_ENDPUNCT);
  EXPECT_TRUE(find("4")->inmode & caseNotSignificantInputMode);
}

TEST_F(WordRepairsTest, NestedAndUnclosedParenthesesAreMarked) {
  list("see (the (big) dog) now");
  lex().repairPunctuation();
  // Reached from "big" because find("(") would return the outer parenthesis, the first in the
  // chain.
  const aCDSWord* inner = find("big")->rlast;
  // The inner pair gets the numbers 44 for the opening and 45 for the closing side; the outer
  // opening one is checked for its mark only.
  EXPECT_EQ(inner->punctword, 44);
  EXPECT_TRUE(inner->type & INTERNAL_PARENTHESIS);
  EXPECT_EQ(find("big")->rnext->punctword, 45);
  EXPECT_TRUE(find("the")->rlast->type & MARKED_PARENTHESIS);

  // A subsection written close inside parentheses is read as one, not named.
  list("see (42 USC 1395x(aa)(2)) now");
  lex().repairPunctuation();
  // A number in punctword would have the parenthesis named aloud, so it must be 0 on the words
  // inside. The word that directly follows "see" is passed over, as are words with nothing but the
  // sentinel before them.
  for (const aCDSWord* w = lex().firstWord; w != nullptr && w != &lex().sentinel; w = w->next) {
    if (w->rlast != nullptr && w->rlast != &lex().sentinel && std::string(w->rlast->orthography) != "see") {
      EXPECT_EQ(w->punctword, 0) << w->orthography;
    }
  }

  // An opening parenthesis that is never closed depends on the blank before it. Close to a word,
  // as here, it gets 44, and SymbolsAreSpoken reads the same text as "open paren". After a blank,
  // as in "see (y z", it is only marked.
  list("x(y z");
  lex().repairPunctuation();
  EXPECT_EQ(find("(")->punctword, 44);
  list("see (y z");
  lex().repairPunctuation();
  EXPECT_EQ(find("(")->punctword, 0);
  EXPECT_TRUE(find("(")->type & MARKED_PARENTHESIS);
}

// Thousands groups join only when three digits follow the comma directly: "1,250,000" becomes
// "1250000", but "1, 000" has a blank and "12,34" too few digits. The group in front may be longer
// than three, as "1234,567" shows.
TEST_F(WordRepairsTest, MixedLettersAndDigitsAreSplit) {
  expectWords({
      {"the B52 flew", {"the", "B", "52", "flew"}},
      {"the 1960s were", {"the", "1960", "'", "s", "were"}},
      {"in the 60s here", {"in", "the", "60", "'", "s", "here"}},
      // Not a decade: "s" is read as an abbreviation.
      {"the 3600s here", {"the", "3600", "seconds", "here"}},
      {"under 50s rule", {"under", "50", "seconds", "rule"}},
      {"it is 1,250,000 here", {"it", "is", "1250000", "here"}},
      {"it is 1, 000 here", {"it", "is", "1", ",", "000", "here"}},
      {"it is 12,34 here", {"it", "is", "12", ",", "34", "here"}},
      {"it is 1234,567 here", {"it", "is", "1234567", "here"}},
      // A code of capitals and digits in four runs or more is spelled whole.
      {"code 7GX42KQ9 now", {"code", "7GX42KQ9", "now"}},
      {"an MP3 here", {"an", "MP", "3", "here"}},
      // Letters after a name's digits are no unit ("ps" picoseconds).
      {"thanks DeV0ps Mike", {"thanks", "DeV", "0", "ps", "Mike"}},
      {"wait 20s here", {"wait", "20", "seconds", "here"}},
      },
      [&] { splitAndJoin(); });
  list("code 1Z999AA10123 now");
  splitAndJoin();
  // The code stays one token, and the spell mode on it is what makes it be read character by
  // character. It has five runs: 1, Z, 999, AA, 10123.
  EXPECT_TRUE(find("1Z999AA10123")->inmode & spellInputMode);
  list("the B52 flew 1,250");
  splitAndJoin();
  // After a split each part must stand on its own: "B" keeps the mixed token type and is to be
  // spelled, while "52" becomes a plain number with the tag of a cardinal.
  EXPECT_EQ(find("B")->toktype, S_ALPHANUM);
  EXPECT_EQ(find("B")->tokflags, uint32_t{ALPHANUM | PROPER | CAPLET});
  EXPECT_TRUE(find("B")->inmode & spellInputMode);
  EXPECT_EQ(find("52")->toktype, S_NUMBER);
  EXPECT_EQ(find("52")->tokflags, uint32_t{NUMERIC | PNUM});
  EXPECT_EQ(find("52")->fpart, K_CD);
  // A joined number carries exactly this flag, so later code can still tell it from a "1250"
  // written without a comma.
  EXPECT_EQ(find("1250")->numflags, 0x4u);
}

TEST_F(WordRepairsTest, AQuoteBeforeADecadeBecomesWhite) {
  list("in '60s music");
  splitAndJoin();
  // find() returns the first quote, the one before "60". It keeps its text but turns white, so
  // nothing is read for it and words() leaves it out.
  EXPECT_EQ(find("'")->toktype, S_WHITE);
  // The second quote is a new one that the split puts between "60" and "s", as in "the 60s".
  EXPECT_EQ(find("60")->rnext->toktype, S_SQUOTE);
}

// The two passes run in this order, repairs first and then the turning of marks into words. Each
// text ends with a period set off by a blank, a token of its own that must come through unchanged.
// A slash between words just disappears, a colon gets a comma on each side, and doubled commas
// become one.
TEST_F(WordRepairsTest, SymbolsAreSpoken) {
  expectWords({
      {"you & me .", {"you", "and", "me", "."}},
      {"see #5 now .", {"see", "number", "5", "now", "."}},
      {"and/or .", {"and", "or", "."}},
      {"a * b .", {"a", "asterisk", "b", "."}},
      {"x(y z .", {"x", "open", "paren", "y", "z", "."}},
      {"Note: this is .", {"Note", ",", ":", ",", "this", "is", "."}},
      {"one ,, two .", {"one", ",", "two", "."}},
      },
      [&] { lex().repairPunctuation(); lex().actualizePunctuation(); });
}

// The choice is made for the text as a whole, not quote by quote. "'a 'b c" has two quotes that
// open and none that closes, so both are named; "'a' and 'b'" is balanced, so all four become
// commas.
TEST_F(WordRepairsTest, QuotesByCountAndBalance) {
  expectWords({
      // One counted quote: an apostrophe; unbalanced: a single quote; else a comma.
      {"rock ' n .", {"rock", "apostrophe", "n", "."}},
      {"'a 'b c .", {"single", "quote", "a", "single", "quote", "b", "c", "."}},
      {"say 'a' and 'b' now .", {"say", ",", "a", ",", "and", ",", "b", ",", "now", "."}},
      },
      [&] { lex().repairPunctuation(); lex().actualizePunctuation(); });
}

TEST_F(WordRepairsTest, DoubleQuotesAreCountedAsSingleQuotesAre) {
  list("say \"a\" and \"b now .");
  lex().repairPunctuation();
  // Two quotes open and one closes: the count is 3 and the balance 2 - 1 = 1. Single quotes are
  // counted apart and stay at 0.
  EXPECT_EQ(lex().doubleQuoteCount, 3u);
  EXPECT_EQ(lex().doubleQuoteBalance, 1);
  EXPECT_EQ(lex().singleQuoteCount, 0u);
  // A quote between a number and a word is no quotation mark.
  list("a 12\"b \"c .");
  lex().repairPunctuation();
  // The quote in 12"b is left out, so only the one before "c" counts. The result is 1 and not 4,
  // so the counts of the list before are not carried on.
  EXPECT_EQ(lex().doubleQuoteCount, 1u);
  EXPECT_EQ(lex().doubleQuoteBalance, 1);
}

TEST_F(WordRepairsTest, HyphensBecomeDashesOrCommas) {
  list("pages 3-5 .");
  lex().repairPunctuation();
  lex().actualizePunctuation();
  // Between numbers the hyphen is read as "dash", and the number before it is retagged from a
  // cardinal to a noun, as checked next.
  EXPECT_EQ(words(), (aWords{"pages", "3", "dash", "5", "."}));
  EXPECT_EQ(find("3")->fpart, K_NN);

  list("well - known .");
  // Cleared on the hyphen itself after the list is made and before the passes run. Without this
  // mode a hyphen between words with blanks around it becomes a comma and not a word.
  find("-")->inmode &= ~verboseAlphabeticHyphenInputMode;
  lex().repairPunctuation();
  lex().actualizePunctuation();
  EXPECT_EQ(words(), (aWords{"well", ",", "known", "."}));
}

TEST_F(WordRepairsTest, AcronymsAreSpelledUnlessADictionaryKnowsThem) {
  // Unknown capitals not shaped as a word are spelled; "FIFA" is said.
  list("IBM and NAACP and BBC and FIFA .");
  lex().spellAcronyms();
  EXPECT_EQ(words(), (aWords{"I", "B", "M", "and", "N", "A", "A", "C", "P", "and", "B", "B", "C", "and", "FIFA", "."}));
  // find() returns the first "M", the last letter of "IBM". Each letter becomes a word of its own
  // that is flagged as spelled.
  EXPECT_TRUE(find("M")->tokflags & F_SPELLED);

  // Set only now, so that the list above ran without this dictionary. "IBM" is still unknown to it
  // and is spelled; "NASA" is known, stays whole and is tagged as a noun.
  lex().services.dictionaryKnows = KnowsNasa;
  list("IBM and NASA .");
  lex().spellAcronyms();
  EXPECT_EQ(words(), (aWords{"I", "B", "M", "and", "NASA", "."}));
  EXPECT_EQ(find("NASA")->fpart, K_NN);

  list("NASA .");
  // This mode on the word outweighs the dictionary: KnowsNasa is still in place, yet the word is
  // spelled.
  find("NASA")->inmode |= acronymSpellInputMode;
  lex().spellAcronyms();
  EXPECT_EQ(words(), (aWords{"N", "A", "S", "A", "."}));
}

// The tagger's lexicon of the cases below: these it knows only as names.
bool KnowsCommonWords(anEnglishFrontEnd&, const char* lower) {
  // The comparison is in lower case, the form in which the word is handed over.
  for (const char* word : {"cia", "un", "mr", "tr", "smith", "dax"})
    if (std::string(lower) == word) return false;
  // Everything not listed counts as a common word, so "us", "it", "so" and "not" are known here
  // and it takes other grounds to spell them.
  return true;
}

TEST_F(WordRepairsTest, KnownCapitalsAreInitialsUnlessACommonWordOrSetInCapitals) {
  lex().services.knownAsCommonWord = KnowsCommonWords;
  // The second question, asked of the words that are common: is it mostly a function word?
  // Together the two fakes decide cases such as "US" without a real lexicon.
  lex().services.mostlyFunctionWord = [](anEnglishFrontEnd&, const char* lower) {
    for (const char* word : {"it", "as", "so", "not", "us"})
      if (std::string(lower) == word) return true;
    return false;
  };
  // "CIA" and "DAX" are both no common words, yet only "CIA" is spelled, so a word can still be
  // said when it is known as a name. "US" is spelled after "the" but said in "LET US KNOW", where
  // the whole sentence is in capitals; "SO" and "NOT" follow no article and are said.
  const aListCase cases[] = {
      {"the CIA said .", {"the", "C", "I", "A", "said", "."}},
      {"the DAX fell .", {"the", "DAX", "fell", "."}},
      {"ask the UN now .", {"ask", "the", "U", "N", "now", "."}},
      {"mild MR and TR .", {"mild", "M", "R", "and", "T", "R", "."}},
      {"the US economy .", {"the", "U", "S", "economy", "."}},
      {"it is SO good .", {"it", "is", "SO", "good", "."}},
      {"do NOT go .", {"do", "NOT", "go", "."}},
      // A function word after an article or a grade names something.
      {"the IT team and mild AS .", {"the", "I", "T", "team", "and", "mild", "A", "S", "."}},
      {"LET US KNOW .", {"LET", "US", "KNOW", "."}},
      {"DEAR MR SMITH .", {"DEAR", "MR", "SMITH", "."}},
      // Roman numerals are read as numbers elsewhere.
      {"class II .", {"class", "II", "."}},
  };
  for (const aListCase& c : cases) {
    SCOPED_TRACE(c.text);
    list(c.text);
    // The dictionary knows every one of them ("cia" as a name).
    for (aCDSWord* w = lex().firstWord; w != nullptr && w != &lex().sentinel; w = w->next)
      if (w->toktype == S_ACRONYM) w->tokflags |= CACHE_HIT;
    lex().spellAcronyms();
    EXPECT_EQ(words(), c.words);
  }
}

// Calls the two shape tests directly, with no front end. Both go by the letters alone, so they can
// be tried without a dictionary.
TEST(SayableCapitalsTest, WordShapedCapitalsAreSaidAndInitialsSpelled) {
  for (const char* word : {"WHEREOF", "HEREOF", "FIFA", "GOPRO", "NASCAR", "UNICEF", "SCOTUS"})
    EXPECT_TRUE(SayableCapitals(word)) << word;
  // All refused, so unknown words like these are left to be spelled. "AB12" shows that digits are
  // refused as well.
  for (const char* word : {"CIA", "ASAP", "AMEX", "HTTPS", "NAACP", "NOAA", "JPEG", "USDA", "ACLU", "MSFT", "NYSE",
                           "CAPTCHA", "LGBTQ",
                           "NSFW", "AB12"})
    EXPECT_FALSE(SayableCapitals(word)) << word;
  // Made for lower-case words: the accepted ones have three letters each. "ab" is too short,
  // "apis" too long and "Api" has a capital, while words such as "end" and "url" have the length
  // but not the shape.
  for (const char* word : {"api", "afk", "fyi", "sdk", "cli"}) EXPECT_TRUE(InitialsShapedShortWord(word)) << word;
  for (const char* word : {"meh", "lol", "yay", "end", "and", "url", "hmm", "aww", "oof", "ab", "apis", "Api"})
    EXPECT_FALSE(InitialsShapedShortWord(word)) << word;
}

TEST_F(WordRepairsTest, UnknownWordsGetSpellMode) {
  lex().services.dictionaryKnows = KnowsNasa;
  const struct {
    const char* text;
    bool spelled;
  } cases[] = {{"x", true}, {"ab", true}, {"Ab", true}, {"a1", true}, {"NASA", false}, {"NAS", true}};
  for (const auto& c : cases) {
    SCOPED_TRACE(c.text);
    // One plain word is scanned only to get a token; each case then puts its own text into it.
    list("w");
    aCDSWord* word = find("w");
    word->orthography = const_cast<char*>(c.text);
    // Cleared first, so that the mode found afterwards can only come from spellIfUnknown.
    word->inmode &= ~spellInputMode;
    lex().spellIfUnknown(word);
    // The call sets the mode and leaves the word whole. "NAS" is spelled although "NASA" is known,
    // so the whole word has to match.
    EXPECT_EQ((word->inmode & spellInputMode) != 0, c.spelled);
  }
}

TEST_F(WordRepairsTest, CommaSeparatorsNeverDouble) {
  list("a , ' b .");
  // The quote becomes the separator, but a comma already stands before it, so only one of the two
  // is left. The word returned is a comma that can be used further.
  aCDSWord* comma = lex().makeCommaWord(find("'"));
  EXPECT_EQ(words(), (aWords{"a", ",", "b", "."}));
  EXPECT_EQ(comma->toktype, S_COMMA);
  EXPECT_EQ(comma->type, uint32_t{PUNCTUATION});
  // Before the sentence's last word the separator goes instead.
  list("a ' .");
  // The returned word is not used here, as no comma is left in the list: a separator just before
  // the closing period would divide nothing.
  lex().makeCommaWord(find("'"));
  EXPECT_EQ(words(), (aWords{"a", "."}));
}

TEST_F(WordRepairsTest, SplittingTracesUnderItsDebugFlag) {
  list("the B52 (a) b");
  // Set after the list is made, so the scanning of the text is not part of the trace.
  frontEnd->debugFlags = 0x800;
  // The capture must be open before the traced calls and is ended by GetCapturedStderr, which also
  // hands over the text.
  testing::internal::CaptureStderr();
  lex().splitAlphanumericSequences(find("B52"));
  lex().repairPunctuation();
  const std::string trace = testing::internal::GetCapturedStderr();
  EXPECT_NE(trace.find("[englex.splitAlphanumericSequences] Entered for \"B52\";\n   toktype is S_ALPHANUM; "
                       "type is (0); tokflags is ("),
            std::string::npos)
      << trace;
  // By the end of the split the word has been cut down to its first part, so the closing line
  // names "B" where the opening one named "B52".
  EXPECT_NE(trace.find("[englex.splitAlphanumericSequences] Ended [3] for \"B\";"), std::string::npos) << trace;
  EXPECT_NE(trace.find("[englex.handleParenthesis] Entered for \"(\";"), std::string::npos) << trace;
  EXPECT_NE(trace.find("[englex.markParentheses] Entered for \"(\";"), std::string::npos) << trace;
  // "(a)" stands inside no other parenthesis, hence false.
  EXPECT_NE(trace.find("; IsInternal is false}.\n"), std::string::npos) << trace;

  // The counterpart: with the flags at zero the same split must write nothing at all, so the
  // comparison is with the empty string and not a search.
  frontEnd->debugFlags = 0;
  testing::internal::CaptureStderr();
  list("the B52");
  lex().splitAlphanumericSequences(find("B52"));
  EXPECT_EQ(testing::internal::GetCapturedStderr(), "");
}

// The same repairs as above, now run by getSentence in its own order. The words come from Texts,
// which filters nothing, so the white words must really be gone from the chain.
TEST_F(WordRepairsTest, WholeSentences) {
  const struct {
    const char* text;
    aWords words;
  } cases[] = {
      {"One book(s) here.", {"one", "book", "or", "books", ",", "here", "."}},
      {"Wait... then go.", {"wait", ";", "then", "go", "."}},
      {"An exam-\nple here.", {"an", "example", "here", "."}},
      {"The B52 flew.", {"the", "B", "52", "flew", "."}},
      {"See #5 now.", {"see", "number", "5", "now", "."}},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.text);
    const auto result = sentences(c.text);
    // One sentence each: the ellipsis in "Wait... then go." and the line end in "exam-\nple" must
    // not end it.
    ASSERT_EQ(result.size(), 1u);
    EXPECT_EQ(result[0], c.words);
  }
}

}  // namespace
