// The homograph data: the two pronunciations of every homograph in each
// variant, the rule tables that choose between them, and the word lists of
// the name and capitalization tests. Data only: a rule is added by writing
// it into its table before the DEFAULT rule, in the form
//   {where, which, word, how}
// where: -2 to 2 around the homograph, `anywhere` for any other word of the
// sentence; which: W orthography, L lemma, P tag text, Q marking, D default;
// how: the pronunciation (0 or 1) the rule picks.

#include "engfe/pronounce/homographs.h"

namespace {

// Stands in the where column for a word at any distance in the sentence. Such a rule fits far more
// often than one at -1 or 1, so in a table with mixed results its place among the neighbour rules
// can change the choice.
constexpr int16_t anywhere = anywhereInSentence;

// The tables are written to be tried from the top, the first rule that fits deciding, so DEFAULT,
// which asks for nothing, has to stay last. Here all the other rules pick 1, so their order among
// themselves does not matter. "Grade a" fits by the lemma before the word and "a minor" by the
// word after it, both giving 1. In "eat a pear" no listed word is next to it, and unless a tag or
// marking fits, the result is 0.
constexpr aHomographRule theARules[] = {
    {0, 'Q', "MARKED_AS_SPELLED", 1},
    {0, 'P', "NP", 1},
    {-1, 'W', "-", 1},
    {-1, 'P', "AT", 1},
    {-1, 'P', "JJ", 1},
    {-1, 'P', "PP$", 1},
    {-1, 'P', "CD", 1},
    {-1, 'P', "DT", 1},
    {-1, 'P', "DTI", 1},
    {-1, 'L', "grade", 1},
    {-1, 'L', "item", 1},
    {-1, 'L', "letter", 1},
    {-1, 'L', "vitamin", 1},
    {-1, 'L', "section", 1},
    {-1, 'L', "exhibit", 1},
    {-1, 'L', "article", 1},
    {-1, 'L', "part", 1},
    {-1, 'L', "table", 1},
    {-1, 'L', "appendix", 1},
    {-1, 'L', "annex", 1},
    {-1, 'L', "annexe", 1},
    {-1, 'L', "volume", 1},
    {1, 'W', "-", 1},
    {1, 'P', "IN", 1},
    {1, 'P', "ONIN", 1},
    {1, 'P', "BEZ", 1},
    {1, 'P', "BEDZ", 1},
    {1, 'P', "VBZ", 1},
    {1, 'P', "VBN", 1},
    {1, 'P', "HVZ", 1},
    {1, 'P', "HVD", 1},
    {1, 'W', "flat", 1},
    {1, 'W', "major", 1},
    {1, 'W', "minor", 1},
    {1, 'W', "sharp", 1},
    {0, 'D', "DEFAULT", 0},
};

// Only "much" directly before the word picks 0, so "much ado" takes the first string of the entry,
// &"dU in the American table. With another word between them, or with nothing before it, DEFAULT
// gives 1.
constexpr aHomographRule theAdoRules[] = {
    {-1, 'L', "much", 0},
    {0, 'D', "DEFAULT", 1},
};

// The test for "to" stands above the markings, so "akin to" gives 0 even when the word is also
// marked as a name. The two name rules agree with DEFAULT: without a following "to" the result is
// 1, whatever the marking.
constexpr aHomographRule theAkinRules[] = {
    {1, 'W', "to", 0},
    {0, 'Q', "VERY_PROBABLE_NAME", 1},
    {0, 'Q', "PROBABLE_NAME", 1},
    {0, 'D', "DEFAULT", 1},
};

// The tags stand above the name markings. A word tagged VBD and marked PROBABLE_NAME meets its tag
// first and gives 1, "bAd in the American table; with the two groups swapped it would give 0. The
// name rules pick the same 0 as DEFAULT, so they matter only through their place.
constexpr aHomographRule theBadeRules[] = {
    {0, 'P', "VB", 1},
    {0, 'P', "VBD", 1},
    {0, 'Q', "VERY_PROBABLE_NAME", 0},
    {0, 'Q', "PROBABLE_NAME", 0},
    {0, 'D', "DEFAULT", 0},
};

// Only the first four rules pick 1, each for a lemma directly before the word: "molecular bases"
// gives 1, "bA-sEz in the American table. All later rules pick 0, as DEFAULT does, so their order
// among themselves is free. Many of them fit very common words and tags, such as the lemma "be"
// anywhere in the sentence. A new rule that picks 1 therefore has to go above them, or it would
// rarely be reached.
constexpr aHomographRule theBasesRules[] = {
    {-1, 'L', "theoretical", 1},
    {-1, 'L', "molecular", 1},
    {-1, 'L', "biological", 1},
    {-1, 'L', "physiological", 1},
    {-1, 'P', "AT", 0},
    {1, 'L', "in", 0},
    {-1, 'L', "military", 0},
    {anywhere, 'L', "be", 0},
    {-1, 'L', "data", 0},
    {1, 'P', "CC", 0},
    {anywhere, 'L', "in", 0},
    {-1, 'P', "IN", 0},
    {anywhere, 'P', "TOIN", 0},
    {-1, 'P', "CD", 0},
    {anywhere, 'P', "FORIN", 0},
    {1, 'P', "VBN", 0},
    {anywhere, 'L', "at", 0},
    {1, 'P', "MD", 0},
    {-1, 'P', "NP.", 0},
    {1, 'P', "RB", 0},
    {1, 'P', "PP$", 0},
    {anywhere, 'L', "that", 0},
    {anywhere, 'P', "MD", 0},
    {1, 'P', "ONIN", 0},
    {-1, 'P', "VBG", 0},
    {anywhere, 'P', "NP.", 0},
    {anywhere, 'L', "its", 0},
    {-1, 'L', "power", 0},
    {anywhere, 'P', "WDT", 0},
    {anywhere, 'L', "other", 0},
    {anywhere, 'P', "(", 0},
    {-1, 'L', "do", 0},
    {1, 'P', "VB", 0},
    {-1, 'P', "CC", 0},
    {anywhere, 'L', "by", 0},
    {1, 'L', "have", 0},
    {anywhere, 'P', "VBN", 0},
    {anywhere, 'P', "PPSS", 0},
    {anywhere, 'P', "$", 0},
    {1, 'P', ".SB", 0},
    {1, 'P', "NP", 0},
    {0, 'D', "DEFAULT", 0},
};

// The three markings come first and pick 1, "baz-&l in the American table. The BEZ rule is reached
// only by a word without any of them and gives the same 0 as DEFAULT, so a marked word followed by
// "is" still gives 1.
constexpr aHomographRule theBasilRules[] = {
    {0, 'Q', "VERY_PROBABLE_NAME", 1},
    {0, 'Q', "PROBABLE_NAME", 1},
    {0, 'Q', "NORMALLY_UNCAPITALIZED_CONTEXT", 1},
    {1, 'P', "BEZ", 0},
    {0, 'D', "DEFAULT", 0},
};

// The order carries the choice. A request word before it decides at once: "please begin" gives 1
// whatever follows. Next comes the tag of the following word, where VBG picks 1 and the others 0,
// so a following MD or VBZ gives 0. Only then are the words and tags before it tried, with CD as
// the one that picks 1. TOIN is listed but TO is not, so "to begin" with "to" tagged TO passes
// those tag rules and, if nothing else fits, ends at DEFAULT with 1.
constexpr aHomographRule theBeginRules[] = {
    {-1, 'W', "please", 1},
    {-1, 'W', "kindly", 1},
    {-1, 'W', "do", 1},
    {1, 'P', "MD", 0},
    {1, 'P', "VBG", 1},
    {1, 'P', "VB", 0},
    {1, 'P', "VBZ", 0},
    {1, 'P', "VBD", 0},
    {1, 'P', "VBN", 0},
    {1, 'P', "BE", 0},
    {1, 'P', "BEZ", 0},
    {1, 'P', "BEDZ", 0},
    {1, 'P', "HVZ", 0},
    {1, 'P', "HVD", 0},
    {1, 'P', "DOZ", 0},
    {1, 'P', "DOD", 0},
    {1, 'P', "SAIDVBD", 0},
    {-1, 'P', "VB", 0},
    {-1, 'P', "VBZ", 0},
    {-1, 'P', "VBD", 0},
    {-1, 'P', "VBG", 0},
    {-1, 'L', "be", 0},
    {-1, 'L', "have", 0},
    {-1, 'P', "CD", 1},
    {-1, 'P', "JJ", 0},
    {-1, 'P', "JJR", 0},
    {-1, 'P', "IN", 0},
    {-1, 'P', "TOIN", 0},
    {-1, 'P', "FORIN", 0},
    {-1, 'P', "ONIN", 0},
    {-1, 'P', "ININ", 0},
    {-1, 'L', "when", 0},
    {-1, 'L', "as", 0},
    {-1, 'L', "in", 0},
    {-1, 'W', "of", 0},
    {-1, 'L', "with", 0},
    {-1, 'L', "by", 0},
    {-1, 'L', "after", 0},
    {-1, 'P', "CS", 0},
    {-1, 'P', "AT", 0},
    {-1, 'P', "JJ", 0},
    {-1, 'P', "JJR", 0},
    {0, 'Q', "PROBABLE_NAME", 0},
    {0, 'Q', "GENITIVE", 0},
    {-1, 'P', "NP", 0},
    {0, 'D', "DEFAULT", 1},
};

// The numbers are the other way round from theBeginRules. There DEFAULT is 1, the American b&"gin;
// here DEFAULT is 0, b&"g^n. What 0 and 1 stand for is settled entry by entry, so look at the two
// strings of the entry before writing a rule or copying one from another table.
constexpr aHomographRule theBegunRules[] = {
    {0, 'Q', "VERY_PROBABLE_NAME", 1},
    {0, 'Q', "PROBABLE_NAME", 1},
    {0, 'Q', "NORMALLY_UNCAPITALIZED_CONTEXT", 1},
    {0, 'Q', "ALL_CAPITALIZED_CONTEXT", 0},
    {0, 'D', "DEFAULT", 0},
};

// A name marking picks 1 and all else 0, "brEd against "bred in the American table. No rule looks
// at a neighbour. One added for marked words too would have to stand above the two Q rules, since
// a marked word gets no further than those.
constexpr aHomographRule theBreadRules[] = {
    {0, 'Q', "VERY_PROBABLE_NAME", 1},
    {0, 'Q', "PROBABLE_NAME", 1},
    {0, 'D', "DEFAULT", 0},
};

// The same rules as theBreadRules, kept as a table of its own so that a neighbour rule added for
// one word leaves the other alone. A marked word takes "bUg in the American table and b"UK in the
// British one; an unmarked word takes the first string.
constexpr aHomographRule theBugRules[] = {
    {0, 'Q', "VERY_PROBABLE_NAME", 1},
    {0, 'Q', "PROBABLE_NAME", 1},
    {0, 'D', "DEFAULT", 0},
};

// W compares the spelling as written, so just the word "aux" directly after it picks 1, as in
// "cage aux folles". With another word next, or at the end of the sentence, the result is 0, "kAJ
// in the American table.
constexpr aHomographRule theCageRules[] = {
    {1, 'W', "aux", 1},
    {0, 'D', "DEFAULT", 0},
};

// "Chevy chase" gives 1, "Cev-E in the American table, and everything else 0, "Sev-E. The rule
// asks for the lemma and not for a marking, so neither capitals nor a name test play a part; the
// two words just have to stand side by side.
constexpr aHomographRule theChevyRules[] = {
    {1, 'L', "chase", 1},
    {0, 'D', "DEFAULT", 0},
};

// "close" the verb rhymes with "rose", the adjective and adverb with "dose".
constexpr aHomographRule theCloseRules[] = {
    {1, 'W', "to", 0},
    {1, 'W', "by", 0},
    {1, 'W', "call", 0},
    {1, 'W', "friend", 0},
    {-1, 'W', "to", 1},
    {-1, 'P', "MD", 1},
    {-1, 'L', "do", 1},
    {-1, 'W', "not", 1},
    {-1, 'W', "please", 1},
    {-1, 'P', "PPSS", 1},
    {-1, 'P', "AT", 0},
    {-1, 'P', "QL", 0},
    {-1, 'P', "RB", 0},
    {-1, 'P', "BEZ", 0},
    {-1, 'P', "BER", 0},
    {-1, 'P', "BEM", 0},
    {-1, 'P', "BE", 0},
    {-1, 'P', "BEDZ", 0},
    {-1, 'P', "BED", 0},
    {1, 'P', "AT", 1},
    {1, 'P', "PP$", 1},
    {1, 'P', "PPO", 1},
    {1, 'P', "PPS", 1},
    {1, 'P', "DT", 1},
    {1, 'P', "DTS", 1},
    {1, 'W', "down", 1},
    {1, 'W', "up", 1},
    {0, 'P', "VB", 1},
    {0, 'D', "DEFAULT", 0},
};

// The name markings are tried before the tag. A word that is both marked PROBABLE_NAME and tagged
// JJ therefore gives 1, "klE-vR in the American table. The JJ rule catches only unmarked words and
// gives them the same 0 as DEFAULT.
constexpr aHomographRule theCleverRules[] = {
    {0, 'Q', "VERY_PROBABLE_NAME", 1},
    {0, 'Q', "PROBABLE_NAME", 1},
    {0, 'P', "JJ", 0},
    {0, 'D', "DEFAULT", 0},
};

// Shared by "read" and its seven compounds, from "copyread" to "unread", so all those entries must
// keep the rEd form at 0 and the red form at 1. Nearer words are tried before farther ones: in "he
// will read" the tag MD at -1 gives 0 before "he" at -2 could give 1, and in "have to read" the
// word "to" gives 0 before "have" does. In "has not read" nothing fits at -1, so the lemma "have"
// at -2 gives 1.
constexpr aHomographRule theReadRules[] = {
    {-1, 'W', "to", 0},
    {-1, 'P', "MD", 0},
    {-1, 'L', "do", 0},
    {-1, 'P', "JJ", 0},
    {0, 'Q', "HYPHEN_BEFORE", 1},
    {0, 'Q', "BREAK_BEFORE", 0},
    {-1, 'L', "have", 1},
    {-1, 'L', "be", 1},
    {-1, 'W', "he", 1},
    {-1, 'W', "she", 1},
    {-1, 'W', "it", 1},
    {-1, 'P', "NP", 1},
    {-1, 'P', "NN", 1},
    {-2, 'L', "have", 1},
    {-2, 'L', "be", 1},
    {-2, 'W', "he", 1},
    {-2, 'W', "she", 1},
    {-2, 'W', "it", 1},
    {-2, 'P', "NP", 1},
    {-2, 'P', "NN", 1},
    {0, 'W', "unread", 1},
    // Then the tagger's past, a request, and a past told elsewhere in the
    // sentence ("I read it yesterday", "we read it when we were young").
    {0, 'P', "VBD", 1},
    {0, 'P', "VBN", 1},
    {-1, 'W', "please", 0},
    {0, 'Q', "SENTENCE_INITIAL_CONTEXT", 0},
    {anywhere, 'L', "yesterday", 1},
    {anywhere, 'L', "ago", 1},
    {anywhere, 'L', "last", 1},
    {anywhere, 'L', "earlier", 1},
    {anywhere, 'L', "once", 1},
    {anywhere, 'P', "VBD", 1},
    {anywhere, 'P', "BEDZ", 1},
    {anywhere, 'P', "BED", 1},
    {anywhere, 'P', "HVD", 1},
    {anywhere, 'P', "DOD", 1},
    {0, 'D', "DEFAULT", 0},
};

// The one exception is a single lemma directly before the word, which picks 0, ,k>r"dO-b& in the
// American table. The same lemma elsewhere in the sentence does not count, and every other case
// gives 1, "k>r-d&-b&.
constexpr aHomographRule theCordobaRules[] = {
    {-1, 'L', "chrysler", 0},
    {0, 'D', "DEFAULT", 1},
};

// The name rules stand above ALL_CAPITALIZED_CONTEXT, so a word that carries both kinds of marking
// gives 1, "dE-tR in the American table. The capitals rule has the same result as DEFAULT; it
// would make a difference only if it were moved above the name rules, as in theParcelRules, or if
// DEFAULT changed.
constexpr aHomographRule theDeterRules[] = {
    {0, 'Q', "VERY_PROBABLE_NAME", 1},
    {0, 'Q', "PROBABLE_NAME", 1},
    {0, 'Q', "ALL_CAPITALIZED_CONTEXT", 0},
    {0, 'D', "DEFAULT", 0},
};

// In "nobody dies" the word has no name marking and gives 0, "dIz in the American table; marked as
// a name it gives 1, "dEs. Neighbours are not asked, so the result rests wholly on the marking the
// word has when the table is tried.
constexpr aHomographRule theDiesRules[] = {
    {0, 'Q', "VERY_PROBABLE_NAME", 1},
    {0, 'Q', "PROBABLE_NAME", 1},
    {0, 'Q', "ALL_CAPITALIZED_CONTEXT", 0},
    {0, 'D', "DEFAULT", 0},
};

// Only "the" directly before the word picks 1: "the does" gives "dOz in the American table and "he
// does" gives "d^z. In "the young does" the word at -1 is "young", so the rule does not fit and
// DEFAULT gives 0.
constexpr aHomographRule theDoesRules[] = {
    {-1, 'W', "the", 1},
    {0, 'D', "DEFAULT", 0},
};

// Rules for 0 and 1 are mixed here, so moving one can change results. "Chicken" after the word
// stands above the name markings, and "fried chicken" gives 1 even when marked as a name. Further
// down, "restaurant" stands above "court" and "from" below it. If nothing earlier fits, a sentence
// with "restaurant" and "court" gives 1, while one with "court" and "from" gives 0. DEFAULT is 1,
// so a word that no rule fits takes "frId in the American table.
constexpr aHomographRule theFriedRules[] = {
    {1, 'L', "chicken", 1},
    {-1, 'L', "kentucky", 1},
    {0, 'Q', "VERY_PROBABLE_NAME", 0},
    {0, 'Q', "PROBABLE_NAME", 0},
    {-1, 'L', "charles", 0},
    {1, 'L', "say", 0},
    {-1, 'P', "IN", 0},
    {anywhere, 'L', "solicitor", 0},
    {anywhere, 'L', "general", 0},
    {1, 'P', "VBD", 0},
    {-1, 'P', "``", 1},
    {-1, 'P', "NP.", 0},
    {anywhere, 'L', "frank", 0},
    {anywhere, 'L', "restaurant", 1},
    {1, 'P', ".SB", 0},
    {1, 'L', "frank", 0},
    {anywhere, 'L', "law", 0},
    {1, 'P', ",", 0},
    {-1, 'P', "CC", 0},
    {1, 'P', ":", 0},
    {1, 'L', "have", 0},
    {1, 'P', "CC", 0},
    {1, 'P', "VBZ", 0},
    {1, 'P', "RB", 0},
    {anywhere, 'L', "attorney", 0},
    {1, 'P', "TO", 0},
    {anywhere, 'L', "meese", 0},
    {-1, 'P', "VBD", 0},
    {anywhere, 'L', "justice", 0},
    {1, 'P', "IN", 0},
    {1, 'P', "BEDZ", 0},
    {anywhere, 'L', "office", 0},
    {anywhere, 'L', "court", 0},
    {1, 'P', "MD", 0},
    {anywhere, 'L', "from", 1},
    {-1, 'P', "VBZ", 0},
    {-1, 'P', "FORIN", 0},
    {-1, 'L', "call", 0},
    {-1, 'L', "albert", 0},
    {1, 'P', "ININ", 0},
    {1, 'L', "kemper", 0},
    {1, 'L', "eggs", 1},
    {anywhere, 'L', "he", 0},
    {1, 'L', "be", 0},
    {1, 'P', "$", 0},
    {0, 'D', "DEFAULT", 1},
};

// Used by the American entry alone, as the British table has no such word. After the name
// markings, capitals and the three lemmas "magical", "medicinal" and "magic" pick 0, so an
// unmarked "medicinal herb" gives "Rb. The rest gives 1, "hRb; the last marking rule agrees with
// DEFAULT.
constexpr aHomographRule theHerbRules[] = {
    {0, 'Q', "VERY_PROBABLE_NAME", 1},
    {0, 'Q', "PROBABLE_NAME", 1},
    {0, 'Q', "ALL_CAPITALIZED_CONTEXT", 0},
    {-1, 'L', "magical", 0},
    {-1, 'L', "medicinal", 0},
    {-1, 'L', "magic", 0},
    {0, 'Q', "NORMALLY_UNCAPITALIZED_CONTEXT", 1},
    {0, 'D', "DEFAULT", 1},
};

// "Gentler" stands first so that it wins over the sentence-wide tags: "a kinder, gentler nation"
// gives 1, "kIn-dR in the American table, although the sentence may also hold an NN. The CC rule
// stands below NN, so a following CC picks 1 only when no other word of the sentence is tagged NN.
// The rules after it pick 0, like DEFAULT.
constexpr aHomographRule theKinderRules[] = {
    {anywhere, 'L', "gentler", 1},
    {anywhere, 'P', "NN", 0},
    {1, 'P', "CC", 1},
    {anywhere, 'P', "AT", 0},
    {1, 'L', "say", 0},
    {anywhere, 'P', "JJ", 0},
    {1, 'P', "NP", 0},
    {anywhere, 'P', "CD", 0},
    {0, 'D', "DEFAULT", 0},
};

// Only the first rule picks 0. L compares the lemma, so "lima beans" fits as well as "lima bean"
// and gives "lI-m& in the American table. It has to stay on top: in "with lima beans" the IN rule
// would otherwise fit and give 1. The remaining rules all pick 1, the same as DEFAULT, and may
// stand in whatever order.
constexpr aHomographRule theLimaRules[] = {
    {1, 'L', "bean", 0},
    {-1, 'P', "IN", 1},
    {1, 'P', ",", 1},
    {-1, 'L', "in", 1},
    {anywhere, 'P', "RB", 1},
    {anywhere, 'L', "mile", 1},
    {1, 'P', ".SB", 1},
    {1, 'P', "$", 1},
    {anywhere, 'P', "ININ", 1},
    {-1, 'P', "AT", 1},
    {anywhere, 'L', "a", 1},
    {anywhere, 'P', "VBG", 1},
    {1, 'P', "CC", 1},
    {anywhere, 'L', "say", 1},
    {anywhere, 'L', "peru", 1},
    {anywhere, 'L', "to", 1},
    {anywhere, 'P', "AT", 1},
    {0, 'D', "DEFAULT", 1},
};

// The three lemmas are looked for in the whole sentence, because words about the moon need not
// stand next to "mare". "The basalt of the mare" gives 1, "m@-,rA in the American table; "the mare
// and her foal" fits none of them and gives 0, "mer.
constexpr aHomographRule theMareRules[] = {
    {anywhere, 'L', "basalt", 1},
    {anywhere, 'L', "lunar", 1},
    {anywhere, 'L', "moon", 1},
    {0, 'D', "DEFAULT", 0},
};

// The fixed phrase "noblesse oblige" gives 1, "ob-lig in both variants. The first word is compared
// as spelled and must stand directly before it. In all other places the result is 0, the string
// that differs between the two entry tables.
constexpr aHomographRule theObligeRules[] = {
    {-1, 'W', "noblesse", 1},
    {0, 'D', "DEFAULT", 0},
};

// The name markings come first and settle marked words with 0. For the others, the lemma "say"
// directly after the word gives 1 at once, while another following word tagged VBD gives 1 only if
// it gets past the rules between: an IN or NNS anywhere in the sentence picks 0 before it. The CD
// and "a" rules stand lower still and are reached in even fewer sentences.
constexpr aHomographRule theOverlandRules[] = {
    {0, 'Q', "VERY_PROBABLE_NAME", 0},
    {0, 'Q', "PROBABLE_NAME", 0},
    {1, 'L', "say", 1},
    {-1, 'L', "mark", 1},
    {1, 'P', "NP", 0},
    {anywhere, 'L', "kan", 0},
    {anywhere, 'P', "NP.", 0},
    {anywhere, 'P', "IN", 0},
    {anywhere, 'P', "NNS", 0},
    {1, 'P', "VBD", 1},
    {-1, 'P', "NP", 1},
    {anywhere, 'P', "BEDZ", 0},
    {-1, 'P', "CD", 1},
    {-1, 'P', "IN", 0},
    {anywhere, 'L', "a", 1},
    {0, 'D', "DEFAULT", 0},
};

// Capitals are tested before the name markings here, the reverse of theDeterRules, so a word with
// both gives 0, "p@r-s&l in the American table. "Parcel post" and "parcel service" are settled
// above them all. SENTENCE_INITIAL_CONTEXT comes after the names: a word at the start of a
// sentence gives 0 only if it has no name marking.
constexpr aHomographRule theParcelRules[] = {
    {1, 'L', "service", 0},
    {1, 'L', "post", 0},
    {-1, 'L', "united", 0},
    {0, 'Q', "ALL_CAPITALIZED_CONTEXT", 0},
    {0, 'Q', "VERY_PROBABLE_NAME", 1},
    {0, 'Q', "PROBABLE_NAME", 1},
    {0, 'Q', "SENTENCE_INITIAL_CONTEXT", 0},
    {0, 'D', "DEFAULT", 1},
};

// "Polka dot" gives 1, "pO-k& in the American table, and through the lemma "polka dots" does too.
// When the word stands alone or before another word, the result is 0, "pOl-k&.
constexpr aHomographRule thePolkaRules[] = {
    {1, 'L', "dot", 1},
    {0, 'D', "DEFAULT", 0},
};

// "Green" and "surface" count only directly after the word, the golf terms anywhere in the
// sentence. In "putting it on the green" the next word is "it", so without a golf term the result
// is 0, "put-iN in the American table. "Golf" and "golfer" are different lemmas and need a rule
// each, whereas a plural such as "golfers" is covered by its lemma.
constexpr aHomographRule thePuttingRules[] = {
    {1, 'L', "green", 1},
    {1, 'L', "surface", 1},
    {anywhere, 'L', "wedge", 1},
    {anywhere, 'L', "golfer", 1},
    {anywhere, 'L', "golf", 1},
    {anywhere, 'L', "stroke", 1},
    {-1, 'L', "good", 1},
    {0, 'D', "DEFAULT", 0},
};

// A name marking gives 1, rE"in in the American table; the plain word, or one marked only for
// capitals, gives 0, "rAn. Any neighbour rule meant to overrule a name marking has to be written
// above the first two rules.
constexpr aHomographRule theReinRules[] = {
    {0, 'Q', "VERY_PROBABLE_NAME", 1},
    {0, 'Q', "PROBABLE_NAME", 1},
    {0, 'Q', "ALL_CAPITALIZED_CONTEXT", 0},
    {0, 'D', "DEFAULT", 0},
};

// PROBABLE_NAME stands above the capitals rule, so a word with both markings gives 1, "rik-R in
// the American table. An unmarked "richer" goes through to DEFAULT and gives 0, "riC-R.
constexpr aHomographRule theRicherRules[] = {
    {0, 'Q', "PROBABLE_NAME", 1},
    {0, 'Q', "ALL_CAPITALIZED_CONTEXT", 0},
    {0, 'D', "DEFAULT", 0},
};

// The neighbours are tried before the markings, so "bin Said" gives 1, "s@-,Ed in the American
// table, even if the name tests left the word unmarked. They are compared as spelled, not by
// lemma. In "he said" nothing fits, and DEFAULT gives 0, "sed.
constexpr aHomographRule theSaidRules[] = {
    {-1, 'W', "to", 1},
    {-1, 'W', "bin", 1},
    {1, 'W', "ben", 1},
    {-1, 'W', "said", 1},
    {-1, 'W', "of", 1},
    {-1, 'W', "must", 1},
    {-1, 'W', "can", 1},
    {-1, 'W', "sheik", 1},
    {-1, 'W', "sultan", 1},
    {0, 'Q', "VERY_PROBABLE_NAME", 1},
    {0, 'Q', "PROBABLE_NAME", 1},
    {0, 'Q', "ALL_CAPITALIZED_CONTEXT", 0},
    {0, 'D', "DEFAULT", 0},
};

// Neighbours come first, then words anywhere, in blocks that alternate between 0 and 1. "Drink
// sake" gives 0, "s@-kA in the American table, even if "for" is elsewhere in the sentence. In "for
// the sake of peace" the "of" after the word gives 1. "For goodness sake" fits no neighbour word;
// if no tag rule fits either, "for" in the sentence gives 1. The last block, with "to" and a
// distant "of", picks 0 and is reached only when the sentence has no "for".
constexpr aHomographRule theSakeRules[] = {
    {-1, 'P', "IN", 0},
    {-1, 'L', "a", 0},
    {-1, 'L', "drink", 0},
    {1, 'P', "NNS", 0},
    {1, 'L', "of", 1},
    {-1, 'P', "VB", 0},
    {-1, 'L', "japanese", 0},
    {1, 'P', "BEZ", 0},
    {anywhere, 'L', "god", 1},
    {-1, 'L', "own", 1},
    {anywhere, 'L', "its", 1},
    {anywhere, 'L', "my", 1},
    {anywhere, 'L', "christ", 1},
    {anywhere, 'L', "name", 1},
    {anywhere, 'L', "heaven", 1},
    {-1, 'L', "my", 1},
    {anywhere, 'L', "just", 1},
    {1, 'P', "VB", 1},
    {anywhere, 'L', "it", 1},
    {anywhere, 'P', "``", 1},
    {anywhere, 'P', ".", 1},
    {anywhere, 'L', "for", 1},
    {-1, 'P', "$", 1},
    {1, 'L', "be", 0},
    {anywhere, 'P', "CD", 0},
    {anywhere, 'L', "of", 0},
    {anywhere, 'P', "TO", 0},
    {anywhere, 'L', "to", 0},
    {0, 'D', "DEFAULT", 1},
};

// Without a name marking the word gives 0, "spIz in the American table, whether or not its
// surroundings are capitalized. With one it gives 1, "spEz, and since the name rules stand first
// that also holds inside a passage in capitals.
constexpr aHomographRule theSpiesRules[] = {
    {0, 'Q', "VERY_PROBABLE_NAME", 1},
    {0, 'Q', "PROBABLE_NAME", 1},
    {0, 'Q', "ALL_CAPITALIZED_CONTEXT", 0},
    {0, 'D', "DEFAULT", 0},
};

// Both rules look only at the word directly before: a given lemma, or "de" as spelled. "De villa"
// gives 1, "vE-& in the American table, while "the villa" fits neither and gives 0, "vil-&.
constexpr aHomographRule theVillaRules[] = {
    {-1, 'L', "panco", 1},
    {-1, 'W', "de", 1},
    {0, 'D', "DEFAULT", 0},
};

// The two American strings differ only in their last part, "weD-R.man for 0 and "weD-R-m&n for 1,
// so a wrong choice is easy to miss by ear. A name marking picks 1, also when the capitals marking
// is present; all other words get 0.
constexpr aHomographRule theWeathermanRules[] = {
    {0, 'Q', "VERY_PROBABLE_NAME", 1},
    {0, 'Q', "PROBABLE_NAME", 1},
    {0, 'Q', "ALL_CAPITALIZED_CONTEXT", 0},
    {0, 'D', "DEFAULT", 0},
};

// The marked name gives 1, "wid-&n in the American table, and the ordinary word 0, "wI-d&n. As in
// theDeterRules, the capitals rule repeats the result of DEFAULT and has no effect on a word
// already taken by a name rule.
constexpr aHomographRule theWidenRules[] = {
    {0, 'Q', "VERY_PROBABLE_NAME", 1},
    {0, 'Q', "PROBABLE_NAME", 1},
    {0, 'Q', "ALL_CAPITALIZED_CONTEXT", 0},
    {0, 'D', "DEFAULT", 0},
};

// The three lemmas are looked for in the whole sentence, since an amount and its currency may be
// named far apart. "The currency fell to 900 won" gives 1, "won in the American table. "They won
// the match", with none of the three present, gives 0, "w^n.
constexpr aHomographRule theWonRules[] = {
    {anywhere, 'L', "korean", 1},
    {anywhere, 'L', "korea", 1},
    {anywhere, 'L', "currency", 1},
    {0, 'D', "DEFAULT", 0},
};

// 1201 rules in all; the rest of them are data still to come.
constexpr aHomographRule theAxesRules[] = {
    {anywhere, 'L', "knife", 0},
    {anywhere, 'L', "spear", 0},
    {anywhere, 'L', "kill", 0},
    {anywhere, 'L', "attack", 0},
    {anywhere, 'L', "ap", 0},
    {anywhere, 'L', "police", 0},
    {0, 'D', "DEFAULT", 1},
};

// The first six of the 1453 rules, then common neighbours.
constexpr aHomographRule theBassRules[] = {
    {-1, 'L', "striped", 1},
    {-1, 'L', "largemouth", 1},
    {anywhere, 'L', "guitar", 0},
    {anywhere, 'L', "water", 1},
    {anywhere, 'L', "population", 1},
    {anywhere, 'L', "coast", 1},
    // Words that go with the fish, then with the music.
    {anywhere, 'L', "fish", 1},
    {anywhere, 'L', "fishing", 1},
    {anywhere, 'L', "catch", 1},
    {anywhere, 'L', "caught", 1},
    {anywhere, 'L', "lake", 1},
    {anywhere, 'L', "river", 1},
    {anywhere, 'L', "pond", 1},
    {anywhere, 'L', "lure", 1},
    {anywhere, 'L', "bait", 1},
    {anywhere, 'L', "angler", 1},
    {anywhere, 'L', "trout", 1},
    {-1, 'L', "smallmouth", 1},
    {-1, 'L', "sea", 1},
    {anywhere, 'L', "play", 0},
    {anywhere, 'L', "band", 0},
    {anywhere, 'L', "music", 0},
    {anywhere, 'L', "drum", 0},
    {anywhere, 'L', "sing", 0},
    {1, 'L', "clef", 0},
    {1, 'L', "line", 0},
    {1, 'L', "player", 0},
    {0, 'D', "DEFAULT", 0},
};

// 943 rules in all; the rest of them are data still to come.
constexpr aHomographRule theChiRules[] = {
    {1, 'L', "square", 1},
    {-1, 'L', "ho", 0},
    {1, 'L', "minh", 0},
    {anywhere, 'L', "vietnam", 0},
    {anywhere, 'L', "analyze", 1},
    {anywhere, 'L', "saigon", 0},
    {0, 'D', "DEFAULT", 0},
};

// 1424 rules in all; the rest of them are data still to come.
constexpr aHomographRule theColonRules[] = {
    {-1, 'L', "hernandez", 1},
    {anywhere, 'L', "cancer", 0},
    {anywhere, 'L', "puerto", 1},
    {1, 'L', "cancer", 0},
    {anywhere, 'L', "rafael", 1},
    {anywhere, 'L', "rico", 1},
    {0, 'D', "DEFAULT", 0},
};

// 90 rules in all; the rest of them are data still to come.
constexpr aHomographRule theHelenaRules[] = {
    {0, 'Q', "VERY_PROBABLE_NAME", 0},
    {0, 'Q', "PROBABLE_NAME", 0},
    {-1, 'L', "st", 1},
    {-1, 'L', "in", 1},
    {anywhere, 'L', "mont", 1},
    {anywhere, 'L', "wife", 0},
    {0, 'D', "DEFAULT", 1},
};

// 243 rules in all; the rest of them are data still to come.
constexpr aHomographRule theJanRules[] = {
    {-1, 'L', "archbishop", 0},
    {-1, 'L', "bishop", 0},
    {-1, 'L', "brother", 0},
    {-1, 'L', "daughter", 1},
    {-1, 'L', "dutchman", 0},
    {-1, 'L', "brother", 0},
    {0, 'D', "DEFAULT", 1},
};

// 106 rules in all; the rest of them are data still to come.
constexpr aHomographRule theJobsRules[] = {
    {0, 'Q', "VERY_PROBABLE_NAME", 0},
    {0, 'Q', "PROBABLE_NAME", 0},
    {-1, 'L', "mr", 0},
    {-1, 'L', "steve", 0},
    {1, 'L', "say", 0},
    {1, 'L', "strategy", 1},
    {0, 'D', "DEFAULT", 1},
};

// The first six of the 5148 rules, then common neighbours and the tag.
constexpr aHomographRule theLeadRules[] = {
    {-1, 'L', "to", 1},
    {-1, 'L', "several", 1},
    {1, 'L', "level", 0},
    {1, 'L', "over", 1},
    {-1, 'L', "blood", 0},
    {1, 'L', "exposure", 0},
    // Words that go with the metal, then with the verb or the first place.
    {1, 'L', "pipe", 0},
    {1, 'L', "paint", 0},
    {1, 'L', "poisoning", 0},
    {1, 'L', "pencil", 0},
    {1, 'L', "shot", 0},
    {1, 'L', "weight", 0},
    {1, 'L', "content", 0},
    {anywhere, 'L', "metal", 0},
    {anywhere, 'L', "poison", 0},
    {anywhere, 'L', "zinc", 0},
    // What the metal is: "the lead is soft".
    {2, 'L', "soft", 0},
    {2, 'L', "toxic", 0},
    {2, 'L', "poisonous", 0},
    {2, 'L', "heavy", 0},
    {2, 'L', "dense", 0},
    {2, 'L', "molten", 0},
    {1, 'L', "singer", 1},
    {1, 'L', "role", 1},
    {1, 'L', "story", 1},
    {1, 'L', "guitarist", 1},
    {1, 'L', "investigator", 1},
    {-2, 'L', "take", 1},
    {-2, 'L', "in", 1},
    {-1, 'L', "a", 1},
    // A noun after an article or a possessive, next to it or past one word,
    // is the first place or the guide ("took the lead", "a world lead", "the
    // lead author", "their lead"); the metal's words above come first.
    {-1, 'P', "AT", 1},
    {-1, 'P', "PP$", 1},
    {-2, 'P', "AT", 1},
    {-2, 'P', "PP$", 1},
    // Otherwise the tagger's choice: a noun is the metal.
    {0, 'P', "NN", 0},
    {0, 'D', "DEFAULT", 1},
};

// 2546 rules in all; the rest of them are data still to come.
constexpr aHomographRule theLivesRules[] = {
    {-1, 'P', "WPS", 1},
    {-1, 'L', "who", 1},
    {-1, 'P', "PP$", 0},
    {-1, 'P', "PPS", 1},
    {-1, 'L', "their", 0},
    {-1, 'L', "he", 1},
    // A name before it is its subject ("Doctor Patel lives"); then the tag.
    {-1, 'P', "NP", 1},
    {0, 'P', "VBZ", 1},
    {0, 'D', "DEFAULT", 0},
};

// 416 rules in all; the rest of them are data still to come.
constexpr aHomographRule theNiceRules[] = {
    {-1, 'P', "ININ", 1},
    {-1, 'L', "in", 1},
    {-1, 'P', "IN", 1},
    {anywhere, 'L', "france", 1},
    {-1, 'P', "``", 0},
    {-1, 'L', "``", 0},
    {0, 'D', "DEFAULT", 0},
};

// 147 rules in all; the rest of them are data still to come.
constexpr aHomographRule theReadingRules[] = {
    {anywhere, 'L', "pa", 0},
    {anywhere, 'L', "bates", 0},
    {anywhere, 'L', "mass", 0},
    {-1, 'L', "north", 0},
    {anywhere, 'L', "england", 0},
    {1, 'L', "prong", 0},
    {0, 'D', "DEFAULT", 1},
};

// 527 rules in all; the rest of them are data still to come.
constexpr aHomographRule theRoutedRules[] = {
    {1, 'L', "through", 1},
    {1, 'L', "to", 1},
    {1, 'P', "TOIN", 1},
    {1, 'L', "by", 0},
    {anywhere, 'L', "troop", 0},
    {anywhere, 'L', "service", 1},
    {0, 'D', "DEFAULT", 0},
};

// 71 rules in all; the rest of them are data still to come.
constexpr aHomographRule theRowRules[] = {
    {1, 'L', "over", 0},
    {-1, 'L', "diplomatic", 0},
    {-1, 'L', "public", 0},
    {-1, 'L', "death", 1},
    {1, 'L', "of", 1},
    {1, 'P', "NN", 1},
    {0, 'D', "DEFAULT", 1},
};

// The first six of the 1192 rules, then common neighbours and the tag.
constexpr aHomographRule theTearRules[] = {
    {1, 'L', "gas", 0},
    {1, 'L', "energy", 1},
    {1, 'L', "down", 1},
    {1, 'L', "strength", 1},
    {anywhere, 'L', "fault", 1},
    {anywhere, 'L', "energy", 1},
    // Words that go with ripping, with crying, then the tagger's choice.
    {1, 'L', "up", 1},
    {1, 'L', "apart", 1},
    {1, 'L', "off", 1},
    {1, 'L', "open", 1},
    {1, 'L', "away", 1},
    {1, 'L', "through", 1},
    {1, 'L', "into", 1},
    {-2, 'L', "wear", 1},
    {1, 'L', "duct", 0},
    {1, 'L', "drop", 0},
    {anywhere, 'L', "cry", 0},
    {anywhere, 'L', "eye", 0},
    {anywhere, 'L', "cheek", 0},
    {anywhere, 'L', "weep", 0},
    {-1, 'L', "a", 0},
    {-1, 'L', "to", 1},
    {-1, 'P', "MD", 1},
    {-1, 'L', "not", 1},
    {-1, 'L', "do", 1},
    {-1, 'P', "PPSS", 1},
    {0, 'P', "VB", 1},
    {0, 'D', "DEFAULT", 0},
};

// 112 rules in all; the rest of them are data still to come.
constexpr aHomographRule theWindsRules[] = {
    {-1, 'L', "stream", 1},
    {-1, 'L', "river", 1},
    {-1, 'L', "brook", 1},
    {-1, 'L', "creek", 1},
    {-1, 'L', "ivy", 1},
    {-1, 'L', "vine", 1},
    {0, 'D', "DEFAULT", 0},
};

// Each entry holds the word, its two pronunciations and the table whose how column picks between
// them. For "to read" theReadRules gives 0 and so "rEd; for "he read" it gives 1 and so "red.
// Swapping the two strings of an entry turns round the meaning of each rule in its table, and for
// theReadRules that would break the seven compounds that share it. The entries stand in
// alphabetical order without regard to capitals.
constexpr aHomographEntry theAmericanEntries[] = {
    {"a", {"&", "\"A"}, theARules},
    {"ado", {"&\"dU", "A\"do"}, theAdoRules},
    {"akin", {"&\"kin", "\"A-kin"}, theAkinRules},
    {"axes", {"\"ak-siz", "\"ak-sEz"}, theAxesRules},
    {"Bade", {"\"bad", "\"bAd"}, theBadeRules},
    {"bases", {"\"bA-siz", "\"bA-sEz"}, theBasesRules},
    {"Basil", {"\"bA-z&l", "\"baz-&l"}, theBasilRules},
    {"bass", {"\"bAs", "\"bas"}, theBassRules},
    {"Begin", {"\"bA-gin", "b&\"gin"}, theBeginRules},
    {"Begun", {"b&\"g^n", "\"bA-g&n"}, theBegunRules},
    {"Bread", {"\"bred", "\"brEd"}, theBreadRules},
    {"Bug", {"\"b^g", "\"bUg"}, theBugRules},
    {"cage", {"\"kAJ", "\"k@J"}, theCageRules},
    {"chevy", {"\"Sev-E", "\"Cev-E"}, theChevyRules},
    {"Chi", {"\"CE", "\"kI"}, theChiRules},
    {"Clever", {"\"klev-R", "\"klE-vR"}, theCleverRules},
    {"close", {"\"klOs", "\"klOz"}, theCloseRules},
    {"Colon", {"\"kO-l&n", ",kO\"lOn"}, theColonRules},
    {"copyread", {"\"kop,E-.rEd", "\"kop,E-.red"}, theReadRules},
    {"cordoba", {",k>r\"dO-b&", "\"k>r-d&-b&"}, theCordobaRules},
    {"Deter", {"di\"ter", "\"dE-tR"}, theDeterRules},
    {"Dies", {"\"dIz", "\"dEs"}, theDiesRules},
    {"does", {"\"d^z", "\"dOz"}, theDoesRules},
    {"Fried", {"\"frEd", "\"frId"}, theFriedRules},
    {"Helena", {"\"hel-&-n&", ",hel\"E-n&"}, theHelenaRules},
    {"Herb", {"\"Rb", "\"hRb"}, theHerbRules},
    {"Jan", {"\"y@n", "\"Jan"}, theJanRules},
    {"Jobs", {"\"JObz", "\"Jobz"}, theJobsRules},
    {"Kinder", {"\"kin-dR", "\"kIn-dR"}, theKinderRules},
    {"lead", {"\"led", "\"lEd"}, theLeadRules},
    {"lima", {"\"lI-m&", "\"lE-m&"}, theLimaRules},
    {"lives", {"\"lIvz", "\"livz"}, theLivesRules},
    {"mare", {"\"mer", "\"m@-,rA"}, theMareRules},
    {"misread", {"mis-\"rEd", "mis-\"red"}, theReadRules},
    {"Nice", {"\"nIs", "\"nEs"}, theNiceRules},
    {"oblige", {"&\"blIJ", "\"ob-lig"}, theObligeRules},
    {"outread", {"\"Wt-.rEd", "\"Wt-.red"}, theReadRules},
    {"Overland", {"\"O-vR.land", "\"O-vR-l&nd"}, theOverlandRules},
    {"overread", {"\"O-vR-.rEd", "\"O-vR-.red"}, theReadRules},
    {"Parcel", {"\"p@r-s&l", ",p@r\"sel"}, theParcelRules},
    {"polka", {"\"pOl-k&", "\"pO-k&"}, thePolkaRules},
    {"proofread", {"\"prUf-.rEd", "\"prUf-.red"}, theReadRules},
    {"putting", {"\"put-iN", "\"p^t-iN"}, thePuttingRules},
    {"read", {"\"rEd", "\"red"}, theReadRules},
    {"Reading", {"\"red-iN", "\"rE-diN"}, theReadingRules},
    {"Rein", {"\"rAn", "rE\"in"}, theReinRules},
    {"reread", {",rE-\"rEd", ",rE-\"red"}, theReadRules},
    {"Richer", {"\"riC-R", "\"rik-R"}, theRicherRules},
    {"routed", {"\"rW-tid", "\"rU-tid"}, theRoutedRules},
    {"row", {"\"rW", "\"rO"}, theRowRules},
    {"Said", {"\"sed", "\"s@-,Ed"}, theSaidRules},
    {"sake", {"\"s@-kA", "\"sAk"}, theSakeRules},
    {"Spies", {"\"spIz", "\"spEz"}, theSpiesRules},
    {"tear", {"\"tir", "\"ter"}, theTearRules},
    {"unread", {".^n-\"rEd", ".^n-\"red"}, theReadRules},
    {"villa", {"\"vil-&", "\"vE-&"}, theVillaRules},
    {"Weatherman", {"\"weD-R.man", "\"weD-R-m&n"}, theWeathermanRules},
    {"Widen", {"\"wI-d&n", "\"wid-&n"}, theWidenRules},
    {"winds", {"\"windz", "\"wIndz"}, theWindsRules},
    {"won", {"\"w^n", "\"won"}, theWonRules},
};

// The same rule tables serve both variants, so 0 and 1 must mean the same reading here as in the
// American entry: 0 of "lead" is l"ed here and "led there. A change to a rule acts on both
// variants at once; a difference between them needs a table of its own. The strings are written
// differently in the two tables, as these examples show, so one should not be copied into the
// other unchanged.
constexpr aHomographEntry theBritishEntries[] = {
    {"a", {"&", "\"A"}, theARules},
    {"ado", {"&-d\"U", "A-d\"o"}, theAdoRules},
    {"akin", {"&-k\"in", "\"A-kin"}, theAkinRules},
    {"axes", {"\"ak-siz", "\"ak-sEz"}, theAxesRules},
    {"Bade", {"b\"ad", "b\"Ad"}, theBadeRules},
    {"bases", {"b\"A-siz", "b\"A-sEz"}, theBasesRules},
    {"Basil", {"b\"A-zR", "b\"a-zR"}, theBasilRules},
    {"bass", {"b\"As", "b\"as"}, theBassRules},
    {"Begin", {"b\"A-g&n", "bi-g\"in"}, theBeginRules},
    {"Begun", {"bi-g\"^n", "b\"A-g&n"}, theBegunRules},
    {"Bread", {"br\"ed", "br\"Ed"}, theBreadRules},
    {"Bug", {"b\"^g", "b\"UK"}, theBugRules},
    {"cage", {"k\"AdZ", "k\"@dZ"}, theCageRules},
    {"chevy", {"S\"e-vE", "+S\"e-vE"}, theChevyRules},
    {"Chi", {"+S\"E", "k\"I"}, theChiRules},
    {"Clever", {"kl\"e-v6X", "kl\"E-v6X"}, theCleverRules},
    {"close", {"kl\"Os", "kl\"Oz"}, theCloseRules},
    {"Colon", {"k\"O-l&n", "K,O-l\"On"}, theColonRules},
    {"copyread", {"k\"o-Pi-rEd", "k\"o-Pi-red"}, theReadRules},
    {"cordoba", {"k,>-\"dO-b&", "k\">-d&-b&"}, theCordobaRules},
    {"Deter", {"di-t\"2X", "d\"E-t2X"}, theDeterRules},
    {"Dies", {"d\"Iz", "d\"Es"}, theDiesRules},
    {"does", {"d\"^z", "d\"Oz"}, theDoesRules},
    {"Fried", {"fr\"Ed", "fr\"Id"}, theFriedRules},
    {"Helena", {"h\"e-l&-n&", ",he-l\"E-n&"}, theHelenaRules},
    {"Jan", {"y\"@n", "dZ\"an"}, theJanRules},
    {"Jobs", {"dZ\"Obz", "dZ\"obz"}, theJobsRules},
    {"Kinder", {"k\"in-d6X", "k\"In-d6X"}, theKinderRules},
    {"lead", {"l\"ed", "l\"Ed"}, theLeadRules},
    {"lima", {"l\"I-m&", "l\"E-m&"}, theLimaRules},
    {"lives", {"l\"Ivz", "l\"ivz"}, theLivesRules},
    {"mare", {"m\"e-6X", "m\"5-r,A"}, theMareRules},
    {"misread", {"m'is-r\"Ed", "m'is-r\"ed"}, theReadRules},
    {"Nice", {"n\"Is", "n\"Es"}, theNiceRules},
    {"oblige", {"&-bl\"IdZ", "\"ob-lig"}, theObligeRules},
    {"outread", {"'W+-r\"Ed", "'W+-r\"ed"}, theReadRules},
    {"Overland", {"\"O-v&-'l@nd", "\"O-v&-l&nd"}, theOverlandRules},
    {"overread", {"'O-v&-r\"Ed", "'O-v&-r\"ed"}, theReadRules},
    {"Parcel", {"p\"@r-sR", "p,@-s\"el"}, theParcelRules},
    {"polka", {"p\"OL-k&", "p\"o-k&"}, thePolkaRules},
    {"proofread", {"Pr\"Uf-rEd", "Pr\"Uf-red"}, theReadRules},
    {"putting", {"p\"ut-iG", "p\"^t-iG"}, thePuttingRules},
    {"read", {"r\"Ed", "r\"ed"}, theReadRules},
    {"Reading", {"r\"ed-iG", "r\"E-diG"}, theReadingRules},
    {"Rein", {"r\"An", "rE-\"in"}, theReinRules},
    {"reread", {"rE-r\"Ed", "rE-r\"ed"}, theReadRules},
    {"Richer", {"r\"i+S-6X", "r\"ik-6X"}, theRicherRules},
    {"routed", {"r\"W-+id", "r\"U-+id"}, theRoutedRules},
    {"row", {"r\"W", "r\"O"}, theRowRules},
    {"Said", {"s\"ed", "s\"@-,Ed"}, theSaidRules},
    {"sake", {"s\"@-ke", "s\"Ak"}, theSakeRules},
    {"Spies", {"sp\"Iz", "sp\"Ez"}, theSpiesRules},
    {"tear", {"t\"E-6X", "t\"e-6X"}, theTearRules},
    {"unread", {"'^n-r\"Ed", "'^n-r\"ed"}, theReadRules},
    {"villa", {"v\"i-l&", "v\"E-&"}, theVillaRules},
    {"Weatherman", {"w\"e-D6-'man", "w\"eD-6-m&n"}, theWeathermanRules},
    {"Widen", {"w\"I-d&n", "w\"id-&n"}, theWidenRules},
    {"winds", {"w\"indz", "w\"Indz"}, theWindsRules},
    {"won", {"w\"^n", "w\"on"}, theWonRules},
};

// All in lower case and in alphabetical order. This is a chosen set and not a full list of short
// words: "a", "and" and "is" are missing, for example, so absence from it does not show that a
// word is a long or important one.
constexpr const char* theSmallWordListWords[] = {
    "after", "all", "any", "as", "at", "be", "but", "by", "can", "do", "for", "from", "he", "her",
    "him", "in", "into", "its", "may", "me", "no", "not", "of", "on", "or", "she", "so", "that",
    "the", "they", "this", "to", "up", "us", "who", "you",
};

// Written with a capital, unlike the other three word lists, so a comparison has to take the case
// into account. Most titles are spelled out, such as "Mister" and "Doctor"; the few short forms,
// such as "Adm", have no full stop. Plurals like "Senators" are entries of their own.
constexpr const char* theTitleListWords[] = {
    "Adm", "Atty", "Captain", "Colonel", "Commander", "Doctor", "Doctors", "General", "Governor",
    "Honorable", "Lieutenant", "Miss", "Missus", "Mister", "Miz", "President", "Professor",
    "Representative", "Representatives", "Reverend", "Sargeant", "Sec", "Senator", "Senators",
};

// In lower case, with a compound such as "co-chairman" or "bass-baritone" held as one entry
// including its hyphen. Some plurals are listed beside their singular, as "professor" and
// "professors" are, but most are not, so a plural is covered by its own entry or not at all.
// "Bass" is also a homograph, so this list and the entry tables have that word in common.
constexpr const char* theRoleNounListWords[] = {
    ".investigator", "activist", "actor", "actor-comedian", "administrator", "admiral", "advocate",
    "agent", "agronomist", "aide", "ambassador", "analyst", "appointee", "architect",
    "assemblywoman", "assessor", "astronaut", "attendant", "attorney", "auctioneer", "aunt",
    "author", "bandleader", "banker", "bass", "bass-baritone", "bishop", "broadcaster", "brother",
    "businessman", "cameraman", "candidate", "captain", "captive", "cardinal", "cartoonist",
    "chairman", "chairwoman", "chef", "chief", "clerk", "client", "co-chairman", "co-chairwoman",
    "co-pilot", "co-worker", "columnist", "comedian", "commissioner", "composer", "congressman",
    "consultant", "correspondent", "counsel", "cousin", "critic", "dancer", "daughter", "defendant",
    "deputy", "detective", "dictator", "diplomat", "director", "economist", "educator", "emperor",
    "envoy", "epidemiologist", "excellency", "farmer", "father", "foreman", "general", "geologist",
    "guitarist", "heir", "historian", "hostage", "husband", "industrialist", "inspector",
    "investigator", "jockey", "journalist", "judge", "lawyer", "lawyer-writer", "leader", "leftist",
    "legislator", "manager", "mathematician", "mayor", "member", "microbiologist", "minister",
    "miss", "moviegoer", "murderer", "musician", "offender", "officer", "ornithologist", "owner",
    "owner-director", "partner", "passenger", "patrolman", "photographer", "physician", "pitcher",
    "player", "playwright", "policeman", "premier", "president", "presidents", "principal",
    "professor", "professors", "prosecutor", "psychologist", "publicist", "publisher",
    "quarterback", "representative", "researcher", "saint", "scholar", "scientist", "sen.-elect",
    "shareholder", "sheriff", "singer", "sir", "sister", "skipper", "sociolinguist", "son",
    "songwriter", "soundman", "spokesman", "spokeswoman", "storyteller", "strongman", "student",
    "superintendent", "supervisor", "teacher", "technician", "technicians", "trooper", "uncle",
    "waitress", "witness", "workers", "writer", "zookeeper",
};

// In lower case and one name to an entry. Many are ordinary words as well, such as "bill",
// "grant", "hope" and "mark", so finding a word here does not by itself prove that it is a name.
// "Chi", "helena" and "jan" are homographs too, with entries in both variant tables. Spellings are
// separate entries, as with "ann" and "anne"; a new variant needs its own.
constexpr const char* theFirstNameListWords[] = {
    "aaron", "abigail", "ada", "adam", "adele", "adrian", "adrienne", "agnes", "al", "alan",
    "albert", "alberta", "alberto", "alex", "alexander", "alexis", "alfonso", "alfred", "alfredo",
    "ali", "alice", "alicia", "alison", "allan", "allen", "allison", "alma", "althea", "alton",
    "alvin", "alyce", "amanda", "amelia", "amy", "ana", "andre", "andrea", "andrew", "andy",
    "angel", "angela", "angelina", "angelo", "anil", "anita", "ann", "anna", "anne", "annette",
    "annie", "anthony", "antoinette", "anton", "antonia", "antonio", "arleen", "arlene", "armand",
    "armando", "arnold", "arthur", "arturo", "aubrey", "audrey", "ava", "barbara", "barry",
    "beatrice", "becky", "belinda", "ben", "benjamin", "bennie", "benny", "bernadette", "bernard",
    "bernice", "bertha", "bessie", "beth", "betsy", "bette", "bettie", "betty", "bettye", "beverly",
    "bill", "billie", "billy", "blanche", "bob", "bobbie", "bobby", "bonita", "bonnie", "boyd",
    "brad", "bradford", "bradley", "brenda", "brent", "brett", "brian", "bridget", "bruce", "bruno",
    "bryan", "byron", "calvin", "camille", "candace", "candice", "carl", "carla", "carlos",
    "carlton", "carmela", "carmen", "carmine", "carol", "carole", "caroline", "carolyn", "carrie",
    "carroll", "cary", "cassandra", "catherine", "cathleen", "cathy", "cecelia", "celeste", "celia",
    "charlene", "charles", "charlie", "charlotte", "charmaine", "cheri", "cherie", "cheryl",
    "chester", "chi", "chris", "christian", "christina", "christine", "christoph", "christophe",
    "christopher", "christy", "chuck", "cindy", "claire", "clara", "clare", "clarence", "clark",
    "claude", "claudette", "claudia", "clayton", "clifford", "clifton", "clinton", "clyde", "colin",
    "colleen", "connie", "conrad", "constance", "cora", "corinne", "cornelia", "cornelius",
    "courtney", "craig", "crystal", "curtis", "cynthia", "daisy", "dale", "dan", "dana", "daniel",
    "danielle", "danny", "daphne", "darla", "darlene", "darrel", "darrell", "darren", "darryl",
    "daryl", "dave", "david", "dawn", "dean", "deanna", "debbie", "debora", "deborah", "debra",
    "dee", "deirdre", "delbert", "delia", "della", "delores", "deloris", "dena", "denis", "denise",
    "dennis", "derek", "derrick", "dewey", "diana", "diane", "diann", "dianna", "dianne", "dixie",
    "dolores", "dominic", "dominick", "don", "dona", "donald", "donna", "donnie", "dora", "doreen",
    "doris", "dorothea", "dorothy", "doyle", "duane", "dwayne", "dwight", "earl", "earlene", "ed",
    "eddie", "edgar", "edith", "edmond", "edmund", "edna", "eduardo", "edward", "edwin", "edwina",
    "eileen", "elaine", "eleanor", "elena", "elisa", "elise", "elizabeth", "ella", "ellen",
    "elliott", "elmer", "eloise", "elsa", "elsie", "elvira", "emanuel", "emil", "emily", "emma",
    "emmett", "eric", "erik", "erin", "erma", "ernest", "ernestine", "erwin", "essie", "estelle",
    "esther", "ethel", "etta", "eugene", "eugenia", "eunice", "eva", "evelyn", "everett", "faith",
    "fannie", "fay", "faye", "felicia", "felix", "fernando", "flora", "florence", "floyd",
    "forrest", "fran", "frances", "francine", "francis", "francisco", "frank", "frankie",
    "franklin", "fred", "freda", "freddie", "frederic", "frederick", "fredrick", "gabriel", "gail",
    "gale", "garry", "gary", "gavin", "gayle", "gene", "genevieve", "geoffrey", "george", "georgia",
    "gerald", "geraldine", "gerard", "gerardo", "gerry", "gertrude", "gilbert", "gina", "ginger",
    "gladys", "glen", "glenda", "glenn", "glenna", "gloria", "gordon", "grace", "grant", "greg",
    "gregg", "gregory", "greta", "gretchen", "guadalupe", "guy", "gwen", "gwendolyn", "hans",
    "harlan", "harold", "harriet", "harry", "harvey", "hattie", "hazel", "heather", "hector",
    "heidi", "helen", "helena", "helene", "henrietta", "henry", "herbert", "herman", "hilda",
    "holly", "homer", "hope", "horace", "howard", "hubert", "hugh", "hung", "ian", "ida", "inez",
    "ingrid", "ira", "irene", "iris", "irma", "irving", "irwin", "isaac", "isabel", "ivan", "jack",
    "jackie", "jacob", "jacquelin", "jacqueline", "jacquelyn", "jaime", "james", "jamie", "jan",
    "jana", "jane", "janet", "janette", "janice", "janie", "janine", "janis", "jason", "jay",
    "jayne", "jean", "jeanette", "jeanine", "jeanne", "jeannette", "jeannie", "jeannine", "jeff",
    "jeffery", "jeffrey", "jennie", "jennifer", "jenny", "jerald", "jeri", "jerome", "jerry",
    "jesse", "jessica", "jessie", "jesus", "jewel", "jewell", "jill", "jim", "jimmie", "jimmy",
    "jo", "joan", "joann", "joanna", "joanne", "jocelyn", "jodi", "jody", "joe", "joel", "johanna",
    "john", "johnnie", "johnny", "jon", "jonathan", "jorge", "jose", "joseph", "josephine", "joy",
    "joyce", "juan", "juanita", "judith", "judy", "julia", "julian", "julie", "julio", "julius",
    "karen", "karin", "karl", "karla", "katherine", "kathleen", "kathryn", "kathy", "katie",
    "katrina", "kay", "keith", "kelli", "kellie", "kelly", "kelvin", "ken", "kenneth", "kent",
    "kerri", "kerry", "kevin", "kim", "kimberley", "kimberly", "kirk", "kris", "kristen", "kristin",
    "kristina", "kristine", "kurt", "kyle", "lana", "lance", "larry", "laura", "laureen", "laurel",
    "lauren", "laurence", "laurie", "laverne", "lawrence", "leah", "lee", "leigh", "lela", "leland",
    "lena", "lenora", "leo", "leon", "leona", "leonard", "leroy", "lesley", "leslie", "lester",
    "leticia", "lewis", "lillian", "lillie", "lily", "linda", "lisa", "lloyd", "lois", "lola",
    "lonnie", "lora", "loren", "lorene", "loretta", "lori", "lorna", "lorraine", "lou", "louis",
    "louise", "lourdes", "lowell", "luann", "lucia", "lucille", "lucy", "luis", "lula", "luther",
    "luz", "lydia", "lyle", "lynda", "lynette", "lynn", "lynne", "mable", "madeline", "mae",
    "maggie", "malcolm", "mamie", "manuel", "marc", "marcella", "marcia", "marcus", "margaret",
    "margarita", "margie", "margo", "marguerite", "maria", "marian", "marianne", "marie",
    "marietta", "marilyn", "mario", "marion", "marjorie", "mark", "marla", "marlene", "marsha",
    "marshall", "marta", "martha", "martin", "marty", "marva", "marvin", "mary", "maryann",
    "maryanne", "marybeth", "maryellen", "marylou", "matthew", "mattie", "maureen", "maurice",
    "max", "maxine", "megan", "melanie", "melba", "melinda", "melissa", "melody", "melvin", "merle",
    "michael", "micheal", "michele", "michelle", "mickey", "miguel", "mike", "mildred", "milton",
    "minh", "minnie", "miriam", "mitchell", "molly", "mona", "monica", "monique", "monte", "morris",
    "muriel", "myra", "myrna", "myron", "myrtle", "nadine", "nancy", "naomi", "natalie", "nathan",
    "nathaniel", "neal", "neil", "nellie", "nelson", "nicholas", "nick", "nicole", "nina", "noel",
    "nora", "norbert", "noreen", "norma", "norman", "olga", "oliver", "olivia", "ollie", "opal",
    "oscar", "otis", "otto", "owen", "pam", "pamela", "pat", "patrice", "patricia", "patrick",
    "patsy", "patti", "patty", "paul", "paula", "paulette", "pauline", "pearl", "pedro", "peggy",
    "penelope", "penny", "perry", "pete", "peter", "phil", "philip", "phillip", "phyllis",
    "preston", "priscilla", "rachel", "rachelle", "rae", "rafael", "ralph", "ramon", "ramona",
    "randal", "randall", "randolph", "randy", "raul", "ray", "raymond", "reba", "rebecca", "regina",
    "reginald", "rena", "rene", "renee", "rex", "rhoda", "rhonda", "ricardo", "richard", "rick",
    "rickey", "ricky", "rita", "robbie", "robert", "roberta", "roberto", "robin", "robyn", "rocco",
    "rochelle", "roderick", "rodger", "rodney", "roger", "roland", "roman", "ron", "ronald",
    "ronda", "ronnie", "roosevelt", "rosa", "rosalie", "rosalind", "rosalyn", "rosanne", "rosario",
    "rose", "roseann", "rosemarie", "rosemary", "rosetta", "rosie", "ross", "roxanne", "roy",
    "ruben", "ruby", "rudolph", "rudy", "rufus", "russell", "ruth", "ruthie", "ryan", "sabrina",
    "sadie", "sallie", "sally", "salvador", "salvatore", "sam", "sammy", "samuel", "sandra",
    "sandy", "sanjay", "sara", "sarah", "saundra", "scott", "sean", "sergio", "shannon", "shari",
    "sharon", "sharron", "shawn", "sheila", "shelby", "sheldon", "shelia", "shelley", "shelly",
    "sheri", "sherman", "sherri", "sherrie", "sherrill", "sherry", "sheryl", "shirley", "sidney",
    "simon", "sondra", "sonia", "sonja", "sonya", "sophia", "spencer", "stacey", "stacy", "stan",
    "stanley", "stella", "stephan", "stephanie", "stephen", "steve", "steven", "stewart", "stuart",
    "sue", "susan", "susanne", "susie", "suzan", "suzanne", "suzette", "sybil", "sylvester",
    "sylvia", "tamara", "tami", "tammie", "tammy", "tanya", "tara", "ted", "teddy", "terence",
    "teresa", "teri", "terrance", "terrence", "terri", "terrie", "terry", "thaddeus", "thelma",
    "theodore", "theresa", "therese", "thomas", "tim", "timothy", "tina", "todd", "tom", "tommie",
    "tommy", "toni", "tony", "tonya", "tracey", "traci", "tracy", "travis", "trevor", "troy",
    "trudy", "tyrone", "ursula", "valerie", "van", "vanessa", "velma", "vera", "verna", "vernon",
    "veronica", "vicki", "vickie", "vicky", "victor", "victoria", "vincent", "viola", "violet",
    "virgil", "virginia", "vito", "vivian", "wade", "wallace", "walter", "wanda", "warren", "wayne",
    "wendell", "wendy", "wesley", "wilbert", "wilbur", "wilfred", "willa", "willard", "william",
    "willie", "willis", "wilma", "winifred", "winnie", "winston", "yolanda", "yvette", "yvonne",
    "zachary",
};

}  // namespace

// The arrays above are visible only inside this source, and these spans give access to them. A
// span takes its length from its array, so adding an entry needs no count to be updated. The
// arrays live as long as the program, and so the views stay valid too.
const std::span<const aHomographEntry> theAmericanHomographTable(theAmericanEntries);
// One entry shorter than the American span, because "Herb" is missing, so the same index does not
// lead to the same word in both from that point on.
const std::span<const aHomographEntry> theBritishHomographTable(theBritishEntries);
// The elements are pointers to zero-terminated strings; comparing two of them with == would
// compare addresses and not the words.
const std::span<const char* const> theSmallWordList(theSmallWordListWords);
// Holds the capitalized spellings, so a word in lower case has to be matched without regard to
// case to be found.
const std::span<const char* const> theTitleList(theTitleListWords);
// Compounds are whole entries, so "co-pilot" is found only if the hyphenated word arrives in one
// piece.
const std::span<const char* const> theRoleNounList(theRoleNounListWords);
// By far the longest of the four word lists, so a plain search from front to back costs the most
// here.
const std::span<const char* const> theFirstNameList(theFirstNameListWords);
