// The generated machines, each run on small inputs the way the front end
// composes them: the cheapest path's output.

#include <gtest/gtest.h>

#include <fstream>
#include <memory>

#include "itadata/italian_labels.h"
#include "itadata/italian_lexicon.h"
#include "itadata/italian_pronounce.h"
#include "itadata/italian_pronunciation.h"
#include "itadata/italian_text_machines.h"
#include "ovfsl/standard_fsm.h"

namespace {

using namespace italian_labels;

// Text with ' ' for a word boundary, in and out; other labels by symbol
// on the way out, by a control character of their value on the way in.
std::vector<std::uint16_t> Labels(const std::string &Text) {
  std::vector<std::uint16_t> labels;
  // Bytes are read as unsigned char because a Latin-1 letter such as \xE8 would be negative in a
  // signed char and be taken for a control value.
  for (const unsigned char c : Text) labels.push_back(c == ' ' ? word : c < 0x20 ? c : CharacterLabel(c));
  return labels;
}

std::string Render(const std::vector<std::uint16_t> &Labels) {
  // Indexed by label value, so the order must follow the labels up to number. Boundary marks are
  // doubled to set them apart from plain characters: ".." is label 6, while "." is the character
  // itself. Label 0 prints as nothing.
  static const char *theSpecials[] = {"", "++", " ", "aa", "ii", ",,", "..", "!!", "??", "ACC:+", "ACC:c", "ACC:-",
                                      "POS:num"};
  std::string text;
  for (const std::uint16_t l : Labels) text += l <= number ? std::string(theSpecials[l]) : std::string(1, static_cast<char>(l));
  return text;
}

// Runs the text through the cheapest path. A machine that cannot read the text gives "[no path]",
// which a path with empty output does not.
std::string Through(aStandardFSM &Machine, const std::string &Text) {
  bool found = false;
  const std::string out = Render(CheapestOutput(Machine, Labels(Text), found));
  return found ? out : "[no path]";
}

// Fills a fresh machine from the draft on every call, which suits small drafts. Larger machines
// are built once and passed to the other overload.
std::string Through(const aMachineDraft &Draft, const std::string &Text) {
  aStandardFSM machine(inputLabelFSMArcOrder, DefaultFSMArcView());
  Draft.fill(machine);
  return Through(machine, Text);
}

// The surface machine, built once for the tests that read through it.
aStandardFSM &SurfaceMachine() {
  // The static pointer is set by the lambda on the first call and the machine is kept until the
  // process ends, so no test may change it or delete it.
  static aStandardFSM *theMachine = [] {
    auto *machine = new aStandardFSM(inputLabelFSMArcOrder, DefaultFSMArcView());
    ItalianSurfaceToLexical().fill(*machine);
    return machine;
  }();
  return *theMachine;
}

TEST(ItalianMachinesTest, InputNormalizerOpensTheTextAndLowersLetters) {
  // The input has no leading space but the output does: that is the opening word boundary. The
  // accented capital \xC8 is lowered to \xE8 like the plain letters.
  EXPECT_EQ(Through(ItalianInputNormalizer(), "Oggi \xC8 Bello?"), " oggi \xE8 bello?");
}

TEST(ItalianMachinesTest, SurfaceMachineSpellsNumbersAndMarksBoundaries) {
  aStandardFSM &s2l = SurfaceMachine();
  // Small differences in form choose the reading. "12.5" is a date, "12.500" has three digits
  // after the dot and is a whole number, and "1,5" is a decimal. Leading zeros make "007" come out
  // digit by digit. A lone 1 follows the next word: "un gatto", "uno studente", "primo maggio".
  // "2/5" alone is a date, but "2/5 del" and "i 3/5" are fractions.
  const struct {
    // Texts start and end with a space, the boundary the machine expects around words. A literal
    // is split after a hex escape when the next letter is also a hex digit, as in "\xE7" "a ",
    // since the escape would otherwise swallow that letter.
    const char *in, *out;
  } cases[] = {
      {" 14 ", " quattordici "},
      {" 2026. ", " duemilaventisei.. "},
      {" 10:30 ", " dieci e trenta "},
      {" 10:00 ", " dieci "},
      {" 3,50 euro ", " tre euro e cinquanta centesimi "},
      {" 3,5 metri ", " tre virgola cinque metri "},
      {" 2\xBA piano ", " secondo piano "},
      {" 1\xAA volta ", " prima volta "},
      {" 20% ", " venti per cento "},
      {" 007 ", " zero zero sette "},
      {" 0123456 ", " zero uno due tre quattro cinque sei "},
      {" 12.500 ", " dodicimilacinquecento "},
      {" 12500 ", " dodicimilacinquecento "},
      {" 1.000.000 ", " un milione "},
      {" 2.300.021 ", " due milioni trecentomilaventuno "},
      {" 2000500 ", " due milioni cinquecento "},
      {" 999.999.999.999 ", " novecentonovantanove miliardi novecentonovantanove milioni "
                            "novecentonovantanovemilanovecentonovantanove "},
      {" 1.234,56 ", " milleduecentotrentaquattro virgola cinquantasei "},
      {" -5 ", " meno cinque "},
      {" +39 ", " pi\xF9 trentanove "},
      {" 1990-1995 ", " millenovecentonovanta - millenovecentonovantacinque "},
      {" l'11 ", " l' undici "},
      {" dell'80% ", " dell' ottanta per cento "},
      {" 14/12/2026 ", " quattordici dicembre duemilaventisei "},
      {" 1.5.2026 ", " primo maggio duemilaventisei "},
      {" 1 maggio ", " primo maggio "},
      {" 3/4 ", " tre quarti "},
      {" eur 5,50 ", " cinque euro e cinquanta centesimi "},
      {" eur 1 ", " un euro "},
      {" 5,50 eur ", " cinque euro e cinquanta centesimi "},
      {" 5,01 euro ", " cinque euro e un centesimo "},
      {" xiv secolo ", " quattordicesimo secolo "},
      {" 12.5 ", " dodici maggio "},
      {" 12.5. ", " dodici maggio.. "},
      {" abc123 ", " abc centoventitr\xE9 "},
      {" 3a ", " tre a "},
      {" ' - ", " "},
      {" sig.ra rossi ", " signora rossi "},
      {" ecc. ", " eccetera "},
      {" come stai? ", " come stai?? "},
      {" (ciao), ", " ciao,, "},
      {" \xE7" "a ", " ca "},
      {" ! ", " !!"},
      {" ciao,come ", " ciao,, come "},
      {" a@b ", " ab "},
      // Read by the word after them.
      {" 1 gatto ", " un gatto "},
      {" 1 amica ", " un amica "},
      {" 1 casa. ", " una casa.. "},
      {" 1 studente ", " uno studente "},
      {" 1 di 3 ", " uno di tre "},
      {" 1 maggio ", " primo maggio "},
      {" 1,50 euro ", " un euro e cinquanta centesimi "},
      {" 2/5 del ", " due quinti del "},
      {" 2/5 ", " due maggio "},
      {" i 3/5 ", " i tre quinti "},
      {" il 3/5 ", " il tre maggio "},
      {" i 3/5/2020 ", " i tre maggio duemilaventi "},
      {" 9.30 ", " nove e trenta "},
      {" 9.300 ", " novemilatrecento "},
      {" 14.12.2026 ", " quattordici dicembre duemilaventisei "},
      {" 347 1234567 ", " tre quattro sette uno due tre quattro cinque sei sette "},
      {" 100\xBA ", " centesimo "},
      // Units after a number: the plural, the singular after a lone 1, a
      // half or another fraction of one; a word that only starts like a
      // unit stays a word.
      {" 320 g ", " trecentoventi grammi "},
      {" 500g, ", " cinquecento grammi,, "},
      {" 3-4 mm ", " tre - quattro millimetri "},
      {" 1,5 l ", " uno virgola cinque litri "},
      {" 50 km/h ", " cinquanta chilometri orari "},
      {" 180 \xB0 c ", " centottanta gradi "},
      {" 1 l ", " un litro "},
      {" 1 h ", " un'ora "},
      {" 1 kcal ", " una chilocaloria "},
      {" -1 \xB0" "c. ", " meno un grado.. "},
      {" 1/2 kg ", " mezzo chilogrammo "},
      {" 1/2 h ", " mezz'ora "},
      {" 3/4 h ", " tre quarti d'ora "},
      {" 1/4 l ", " un quarto di litro "},
      {" 2 gatti ", " due gatti "},
      {" 2 lire ", " due lire "},
      {" 1 mela ", " una mela "},
      {" 1/2 cipolla ", " mezza cipolla "},
      {" 1/2 limone ", " mezzo limone "},
      {" 1/2 circa ", " un mezzo circa "},
      {" 1 \xE8 ", " uno \xE8 "},
      {" 30 sec. ", " trenta secondi.. "},
      {" 1/2. ", " un mezzo.. "},
      {" sale q.b. ", " sale quanto basta "},
      {" h, ", " acca,, "},
      {" hm ", " hm "},
  };
  for (const auto &c : cases) EXPECT_EQ(Through(s2l, c.in), c.out) << c.in;
}

// Whatever the text, the surface machine reads it: random runs of the
// characters that trip rules up, and every Latin-1 graphic on its own.
TEST(ItalianMachinesTest, SurfaceMachineReadsEveryText) {
  aStandardFSM &s2l = SurfaceMachine();
  // Digits, separators, ordinal signs and pieces of units, which can meet in orders no rule was
  // written for. The space is listed twice, so it is drawn about twice as often as any other piece
  // and breaks the runs into words.
  const std::string pieces[] = {"1", "0", "9", ".", ",", ":", "/", "-", "+", "'", "%", "\xBA", "\xAA", "a", "E",
                                "\xE8", "x", "iv", "eur", " ", " ", "?", "\xA7", "$", "\xFF", "12", "000", "31",
                                "g", "h", "\xB0", "km/", "q.b."};
  // A fixed seed gives the same 300 texts on each run, so a failure can be repeated.
  std::uint32_t seed = 12345;
  // A linear congruential generator that relies on unsigned wraparound. The comma expression
  // updates the seed, then returns bits 16 to 30, because the low bits of such a generator repeat
  // after short periods.
  auto next = [&seed] { return seed = seed * 1103515245u + 12345u, (seed >> 16) & 0x7FFF; };
  std::vector<std::string> texts;
  for (int t = 0; t < 300; ++t) {
    std::string text = " ";
    // The initialiser draws once for a length of 1 to 12 pieces, then each pass draws one piece.
    for (std::uint32_t n = 1 + next() % 12; n > 0; --n) text += pieces[next() % std::size(pieces)];
    texts.push_back(text + " ");
  }
  // The counter is wider than a byte so that it can reach 0x100 and end the loop.
  for (unsigned c = 0x21; c < 0x100; ++c)
    if (IsLatin1Graphic(static_cast<unsigned char>(c))) texts.push_back(" " + std::string(1, static_cast<char>(c)) + " ");
  for (const std::string &text : texts) {
    bool found = false;
    // The output is dropped on purpose: this test asks only that a path exists, not that the
    // reading is right.
    CheapestOutput(s2l, Labels(text), found);
    EXPECT_TRUE(found) << "[" << text << "]";
  }
}

TEST(ItalianMachinesTest, RangeDashIsJoinedAfterDalElseDropped) {
  const aMachineDraft joiner = ItalianRangeJoiner();
  // The word put in place of the dash follows the opener, so "dal" gives "al" and "dalle" gives
  // "alle". The last case ends in a dash with no word after it: the dash still goes and the
  // closing boundary stays.
  const struct {
    const char *in, *out;
  } cases[] = {
      {" dal dieci - venti ", " dal dieci al venti "},
      {" dalle nove - diciotto ", " dalle nove alle diciotto "},
      {" dai cinque - sei anni ", " dai cinque ai sei anni "},
      {" da tre - quattro ", " da tre a quattro "},
      {" anni dieci - venti ", " anni dieci venti "},   // no opener: the dash goes
      {" dal primo due - tre ", " dal primo due tre "},  // the opener is two words back
      {" nord-est - -x dalla ", " nord-est -x dalla "},  // dashes in words stay
      {" dal dieci -", " dal dieci "},
  };
  for (const auto &c : cases) EXPECT_EQ(Through(joiner, c.in), c.out) << c.in;
}

TEST(ItalianMachinesTest, IdentityKeepsEveryLabel) {
  // The punctuation here is made of plain character labels, so it must come back single; a doubled
  // mark would mean a boundary label had been put in its place.
  std::string all = " a,.;?!\xE8 ";
  EXPECT_EQ(Through(ItalianIdentity(), all), all);
}

// The phonetic model of the small lexicon and a few "-ico" words, built
// once: its letter rules make it large.
class ItalianPronunciationTest : public ::testing::Test {
 protected:
  // Runs once before the first test of the suite. Entries of both files are gathered into one list
  // before the machine is built, so the letter rules are learned from all of them together.
  static void SetUpTestSuite() {
    std::vector<anItalianEntry> entries;
    for (const char *file : {"/mini_lex.out", "/endings_lex.out"}) {
      std::ifstream in(std::string(TTS_TEST_DATA_DIR) + file, std::ios::binary);
      std::size_t rejected = 0;
      for (anItalianEntry &entry : ReadItalianLexicon(in, rejected)) entries.push_back(std::move(entry));
    }
    statistics = anItalianPronunciationStatistics();
    l2p = std::make_unique<aStandardFSM>(inputLabelFSMArcOrder, DefaultFSMArcView());
    ItalianPronunciationMachine(entries, statistics).fill(*l2p);
  }
  static void TearDownTestSuite() { l2p.reset(); }
  static inline anItalianPronunciationStatistics statistics;
  static inline std::unique_ptr<aStandardFSM> l2p;
};

TEST_F(ItalianPronunciationTest, LexiconWordsKeepTheirStressAndSyllables) {
  EXPECT_EQ(statistics.unaligned, 1u);  // the entry with a phone outside the set
  // In the output a hyphen parts syllables and a double quote stands before the stressed one, so
  // the final accent of "citt\xE0" shows as Cit-"ta. In the last case label 5 between two
  // boundaries prints nothing, which leaves just the two spaces.
  const struct {
    const char *in, *out;
  } cases[] = {
      {" come ", " \"ko-me "},
      {" pesce ", " \"peS-Se "},
      {" figlio ", " \"fiL-Lo "},
      {" citt\xE0 ", " Cit-\"ta "},
      {" dicembre ", " di-\"CEm-bre "},
      {" oggi ", " \"OG-Gi "},
      {" come stai\x08 ", " \"ko-me \"sta-i "},  // the boundary closes the word unspoken
      {" \x05 ", "  "},
  };
  for (const auto &c : cases) EXPECT_EQ(Through(*l2p, c.in), c.out) << c.in;
}

TEST_F(ItalianPronunciationTest, OtherWordsGetOneStressFromTheLetterRules) {
  // The exact phones are left open here; only the shape of the result is checked.
  for (const char *text : {" gatte ", " pesci ", " cittadino ", " figli "}) {
    const std::string out = Through(*l2p, text);
    ASSERT_NE(out, "[no path]") << text;
    EXPECT_EQ(std::count(out.begin(), out.end(), '"'), 1) << text << " -> " << out;
    // Two boundaries and one stress mark already make three characters, so a longer output holds
    // at least one phone.
    EXPECT_GT(out.size(), 3u) << text;
  }
  const std::string vowelless = Through(*l2p, " grr ");
  EXPECT_EQ(std::count(vowelless.begin(), vowelless.end(), '"'), 0) << vowelless;  // no vowel, no stress
}

// Most "-ico" words stress the "i", but every "-atico" one the "a" before:
// the letter rules alone see only "-ico".
TEST_F(ItalianPronunciationTest, AWordsEndingOutweighsItsLastLetters) {
  // The longer ending "-atico" puts the stress on "na"; by "-ico" alone it would fall one syllable
  // later, on "ti", as it falls on "mi" in "pumico".
  EXPECT_EQ(Through(*l2p, " menatico "), " me-\"na-ti-ko ");
  EXPECT_EQ(Through(*l2p, " pumico "), " pu-\"mi-ko ");
}

TEST(ItalianAlignmentTest, LettersTakeTheirPhonesAndPairsTheSecondLetter) {
  // One string is expected for each letter, in order, with the stress digit removed. An empty
  // string is a silent letter and "|" marks a syllable break inside one letter's phones. In
  // "gatto" the first t is silent and the second takes "t|t"; in "ozio" the phone written ts
  // becomes the single symbol T.
  const struct {
    const char *line;
    std::vector<std::string> phones;
  } cases[] = {
      {"(\"come\" B (((k o1) 1) ((m e) 0)))", {"k", "o", "m", "e"}},
      {"(\"gatto\" S (((g a1 t) 1) ((t o) 0)))", {"g", "a", "", "t|t", "o"}},
      {"(\"pesce\" S (((p e1 S) 1) ((S e) 0)))", {"p", "e", "", "S|S", "e"}},
      {"(\"figlio\" S (((f i1 L) 1) ((L o) 0)))", {"f", "i", "L", "L", "", "o"}},
      {"(\"chi\" S (((k i1) 1)))", {"k", "", "i"}},
      {"(\"ozio\" S (((O1 ts) 1) ((ts j o) 0)))", {"O", "T|T", "j", "o"}},  // one letter, two syllables
  };
  for (const auto &c : cases) {
    anItalianEntry entry;
    ASSERT_TRUE(ParseItalianEntry(c.line, entry));
    std::vector<anItalianLetterChunk> chunks;
    ASSERT_TRUE(AlignItalianEntry(entry, chunks)) << c.line;
    std::vector<std::string> phones;
    for (const anItalianLetterChunk &chunk : chunks) phones.push_back(chunk.phones);
    EXPECT_EQ(phones, c.phones) << c.line;
  }
}

TEST(ItalianMachineDraftTest, EqualEndsOfWordsAreMerged) {
  aMachineDraft m;
  // The one state between words is both start and final, and each word's path leads back to it, so
  // a text may hold any number of words.
  const std::uint32_t between = m.addState();
  m.setStart(between);
  m.makeFinal(between);
  m.addArc(between, word, word, between);
  // "ab" and "cb": after the first letter both read "b" and return.
  for (const char first : {'a', 'c'}) {
    const std::uint32_t s1 = m.addState(), s2 = m.addState();
    // The first letter is read but writes label 0, so both words come out as "b" and their
    // remaining paths are equal.
    m.addArc(between, static_cast<std::uint16_t>(first), 0, s1);
    m.addArc(s1, 'b', 'b', s2);
    m.addArc(s2, word, word, between);
  }
  m.mergeEquivalentFrom(1);
  // Five states were added. The two s2 states merge because both read a boundary and return; then
  // the two s1 states merge because both read "b" into the same state. With the state between
  // words that leaves three.
  EXPECT_EQ(m.stateCount(), 3u);
  EXPECT_EQ(Through(m, " ab cb "), " b b ");
}

}  // namespace
