/*
 * Holds the tagger's fixed English word lists and tag texts and turns them into hash tables. Three
 * makers build fresh tables on each call and keep nothing themselves, so what they return belongs
 * to the caller. Tag texts go in as keys with a tag number as the value, in two passes whose order
 * decides which value stays. The word lists carry no values: four lists of pieces of hyphenated
 * words are passed without a length, and one list of whole words is passed with its count.
 */
#include <memory>

#include "engfe/tagging/part_of_speech_tag.h"
#include "engfe/tagging/tagger_data.h"

namespace {

// Words that can open a hyphenated noun, as "dog" does in "dog-house". The call to list_to_hash
// passes no length, so the closing nullptr marks the end and must stay last when words are added.
constexpr const char *FirstPieceOfHyphenatedNouns[] = {
    "water", "horse", "fire", "ground", "dog", "by", "night", "head", "cross", "jack", "fore", "land", "tea",
    "counter", "back", "ice", "side", "rose", "hand", "hay", "eye", "under", "fly", "man", "corn", "king",
    "sub", "rock", "goose", "draw", "spring", "day", "death", "gold", "house", "coal", "post", "hog", "hair",
    "gun", "field", nullptr};

// Pieces stand without their hyphen, "non" and not "non-". "two" is listed twice, so the strings
// are not all distinct and whatever reads the list must cope with a repeat.
constexpr const char *FirstPieceOfHyphenatedAdjectives[] = {
    "less", "life", "non", "anti", "broken", "close", "cold", "deep", "double", "eight", "fair", "far",
    "five", "four", "free", "full", "good", "hard", "heart", "heaven", "heavy", "high", "home", "ill", "iron",
    "light", "long", "low", "new", "nine", "old", "one", "open", "over", "pre", "round", "semi", "seven",
    "short", "simple", "single", "six", "ten", "thick", "three", "trans", "true", "two", "two", "well",
    "white", "wide", "million", nullptr};

// Shares words with the first-piece list, among them "horse", "head", "water" and "fly", yet goes
// into a table of its own: a word added here does not become a first piece as well.
constexpr const char *LastPieceOfHyphenatedNouns[] = {
    "fish", "tree", "bird", "house", "work", "stone", "head", "grass", "man", "book", "wood", "hole", "board",
    "boat", "box", "glass", "room", "pot", "in", "flower", "worm", "piece", "bone", "line", "ball", "horn",
    "wheel", "day", "maker", "horse", "tail", "fly", "eye", "hook", "money", "nut", "water", "post", "shot",
    "shell", "light", "cloth", "foot", "boy", "bed", "net", "bill", "hen", "rope", "bearer", nullptr};

// Holds repeats such as "born", "backed", "deep" and "made". To take such a word out of the table,
// each of its copies has to go.
constexpr const char *LastPieceOfHyphenatedAdjectives[] = {
    "hearted", "headed", "style", "type", "point", "contaminated", "related", "infected", "stricken",
    "handed", "born", "like", "minded", "eyed", "bound", "mouthed", "faced", "sighted", "short", "once",
    "century", "dollar", "filled", "deep", "backed", "oriented", "count", "sized", "born", "run",
    "controlled", "footed", "backed", "wise", "bred", "tailed", "legged", "worn", "sided", "struck", "sick",
    "witted", "bitten", "tongued", "spirited", "spoken", "fallen", "full", "going", "paced", "lived", "baked",
    "tempered", "of", "electric", "blind", "browed", "toed", "proof", "made", "brained", "pitched", "necked",
    "winded", "deep", "out", "sown", "livered", "way", "rate", "ton", "pound", "hour", "second", "mile",
    "high", "acre", "long", "day", "month", "year", "years", "old", "wide", "foot", "minute", "inch", "hard",
    "top", "made", "based", "hour", "week", "low", "like", "free", "seat", "story", "owned", "full", nullptr};

// Lower-case words, weekday names among them. Abbreviations keep their points ("a.m.") and
// contractions are whole entries ("he'll"). This list is passed on together with a count, so
// adding or removing a word means changing UnlikelyProperNounsCount too.
constexpr const char *UnlikelyProperNouns[] = {
    "a", "a.d.", "a.m.", "about", "accordingly", "actually", "additionally", "affect", "affirmatively",
    "after", "afterward", "afterwards", "again", "against", "all", "along", "already", "also", "although",
    "always", "am", "amen", "among", "an", "and", "another", "any", "anyway", "apparently", "approved",
    "approximately", "are", "around", "as", "ask", "asked", "at", "back", "be", "because", "been", "before",
    "beginning", "behold", "being", "besides", "best", "between", "blend", "both", "bravo", "burning",
    "burst", "bursting", "but", "by", "called", "calling", "came", "can", "certainly", "cf.",
    "characteristically", "come", "comes", "commanding", "commend", "completing", "comprised", "consequently",
    "contrarily", "corroborating", "could", "cried", "d.o.a.", "despite", "did", "divide", "do", "down",
    "during", "each", "earlier", "early", "economically", "eight", "eighteen", "eleven", "elsewhere", "end",
    "enthusiastically", "even", "eventually", "every", "everywhere", "exactly", "exclaimed", "explains",
    "extend", "feed", "few", "fifteen", "finally", "first", "five", "follow", "following", "for", "founded",
    "four", "fourteen", "friday", "from", "furthermore", "gee", "get", "give", "given", "glue", "go",
    "goodbye", "gradually", "great", "had", "has", "have", "he", "he'd", "he'll", "he's", "hence", "her",
    "here", "here's", "him", "himself", "his", "hitting", "hooked", "how", "how's", "however", "i", "i'd",
    "i'll", "i'm", "i've", "ideally", "if", "improve", "in", "incidentally", "indeed", "inevitably",
    "initially", "instead", "into", "is", "it", "it'll", "it's", "its", "join", "just", "know", "last",
    "late", "later", "leading", "leaving", "let", "like", "likewise", "made", "make", "makes", "man", "many",
    "maybe", "me", "meanwhile", "meet", "men", "might", "momentarily", "monday", "more", "moreover", "most",
    "mostly", "much", "multiply", "must", "my", "naturally", "near", "nearly", "neither", "never",
    "nevertheless", "next", "nine", "nineteen", "no", "nobody's", "non", "nonetheless", "nor", "not", "note",
    "notice", "now", "nowhere", "o.k.", "obviously", "occasionally", "of", "off", "oh", "ok", "on", "once",
    "one", "only", "or", "other", "otherwise", "ought", "our", "out", "outside", "outwardly", "over", "own",
    "p.m.", "paddle", "people", "performed", "perhaps", "permit", "personally", "precisely", "presently",
    "presupposed", "previously", "provided", "published", "put", "quoting", "rarely", "ratified", "reading",
    "reared", "receive", "recently", "regarding", "registered", "remember", "replied", "reports",
    "representing", "reproach", "reviewing", "roughly", "said", "same", "saturday", "save", "saw", "say",
    "says", "scribe", "secondly", "see", "serves", "seven", "seventeen", "shake", "shaking", "shall", "she",
    "she'll", "she's", "she's", "should", "similarly", "simmer", "simultaneously", "since", "six", "sixteen",
    "snapped", "so", "some", "somehow", "sometimes", "somewhere", "soon", "specifically", "still", "studying",
    "subtitled", "such", "suddenly", "sunday", "suppose", "take", "tardily", "ten", "than", "thank", "that",
    "that's", "the", "their", "them", "then", "there", "there'll", "there's", "therefore", "thereupon",
    "these", "they", "they'll", "they've", "third", "thirdly", "thirteen", "this", "those", "three",
    "through", "throughout", "thursday", "thus", "time", "titled", "to", "too", "totaling", "touring",
    "tuesday", "tv", "twelve", "twenty", "two", "typically", "ultimately", "under", "unfortunately",
    "unhappily", "unlike", "unquestionably", "until", "up", "us", "used", "using", "usually", "very",
    "viewing", "vive", "was", "way", "we", "we'd", "we'll", "we've", "weaken", "wednesday", "well", "were",
    "what", "what's", "whatever", "when", "whenever", "where", "where's", "wherefore", "which", "while",
    "who", "who'll", "who's", "whoa", "why", "widen", "will", "wisely", "with", "within", "without", "would",
    "yea", "year", "years", "yes", "yet", "you", "you'd", "you'll", "you're", "you've", "your", nullptr};

// Other texts of tags in the data, and of tags the tagger takes for
// another: put after the tag texts, so that these values win.
struct anExtraTag {
  const char *text;
  // Value stored under the text. Several texts may share one: "JJR" and "JJT" both give K_JJ.
  aPartOfSpeechTag tag;
};
constexpr anExtraTag ExtraTags[] = {{"JJR", K_JJ}, {"JJT", K_JJ}, {"RBR", K_RB}, {"RP", K_IN},
                                    {"OD", K_CD},  {"PP$$", K_PP_PS}, {"NPS", K_NP}, {"NRS", K_NR}};

constexpr uint32_t HashedTagsRequest = 172;
// The strings before the closing nullptr, with the repeated "she's" counted twice.
constexpr uint32_t UnlikelyProperNounsCount = 406;

} // namespace

// Builds the map from tag text to tag number. The result is a plain pointer, which the caller must
// release with free_Hashtable_with_values.
Hashtable_with_values *MakeHashedTagsTable() {
  Hashtable_with_values *table = make_Hashtable_with_values(HashedTagsRequest);
  // No destructor stands behind the plain pointer, so without this handler a throw from a put
  // would leak the table. The exception then goes on to the caller unchanged.
  try {
    // Casting each number from 0 up needs the tag values to run without gaps from 0 to
    // PartOfSpeechTagCount - 1.
    for (int tag = 0; tag < PartOfSpeechTagCount; ++tag)
      puthash_with_value(tag, PartOfSpeechTagImage(static_cast<aPartOfSpeechTag>(tag)), table);
    // If the first pass has stored "RP" under its own tag, this pass replaces the value with K_IN.
    // With the passes swapped, the tag's own number would win instead.
    for (const anExtraTag &extra : ExtraTags) puthash_with_value(extra.tag, extra.text, table);
  } catch (...) {
    free_Hashtable_with_values(table);
    throw;
  }
  return table;
}

// Also runs on a partly filled object when MakeHyphenatedWordsTables throws, so each member must
// start out with a value that free_Hashtable accepts. The words come from string literals, which
// must never be freed.
aHyphenatedWordsTables::~aHyphenatedWordsTables() {
  free_Hashtable(firstPieceOfHyphenatedNouns, false);
  free_Hashtable(firstPieceOfHyphenatedAdjectives, false);
  free_Hashtable(lastPieceOfHyphenatedNouns, false);
  free_Hashtable(lastPieceOfHyphenatedAdjectives, false);
}

std::unique_ptr<aHyphenatedWordsTables> MakeHyphenatedWordsTables() {
  // The owner exists before the first table is built, so when a later list_to_hash throws, the
  // tables already stored are released through the destructor.
  auto tables = std::make_unique<aHyphenatedWordsTables>();
  tables->firstPieceOfHyphenatedNouns = list_to_hash(FirstPieceOfHyphenatedNouns);
  tables->firstPieceOfHyphenatedAdjectives = list_to_hash(FirstPieceOfHyphenatedAdjectives);
  tables->lastPieceOfHyphenatedNouns = list_to_hash(LastPieceOfHyphenatedNouns);
  tables->lastPieceOfHyphenatedAdjectives = list_to_hash(LastPieceOfHyphenatedAdjectives);
  return tables;
}

// Unlike the hyphenated set, this table comes back with no owning object around it; the caller has
// to free it.
Hashtable *MakeUnlikelyProperNounsTable() { return array_to_hash(UnlikelyProperNouns, UnlikelyProperNounsCount); }
