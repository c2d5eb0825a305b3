/*
 * Adds the paths that say "un", "una", "mezzo" or "mezza" to suit the word that follows, and those
 * that read fractions before a word in "d" or after a plural article. For each form of the article
 * or the half, an aNounReader builds a graph that copies the next word letter by letter. A form
 * that does not fit the word's start finds no arc, and one that does not fit its gender finds no
 * word end. The readers serve for building alone; their states stay in the machine.
 */
#include "itadata/italian_noun_arcs.h"

#include <map>
#include <set>
#include <string>
#include <string_view>

#include "itadata/italian_labels.h"
#include "itadata/italian_number_arcs.h"
#include "itadata/italian_numbers.h"
#include "itadata/italian_text_machines.h"

namespace {

using namespace italian_labels;

// Words after which "1" stays a number: "1 di 3", "1 su 10", "1 a 0",
// "1 circa", "1 \xE8".
const std::set<std::string> &NumberFollowers() {
  // A word is refused just when it ends as one of these: "con" is blocked, but "conto" goes on and
  // can end as a noun.
  static const std::set<std::string> theWords = {
      "a",    "ad",   "agli", "ai",   "al",    "alla", "alle", "allo",  "che",  "circa", "col", "come", "con", "da",
      "dagli", "dai", "dal",  "dalla", "dalle", "dallo", "dei", "degli", "del",  "della", "delle", "dello", "di",
      "e",    "ed",   "fra",  "in",   "ma",    "meno", "negli", "nei",  "nel",  "nella", "nelle", "nello", "o",
      "od",   "ogni", "per",  "pi\xF9", "se",  "su",   "sugli", "sui",  "sul",  "sulla", "sulle", "sullo", "tra",
      "volte", "x", "\xE8"};
  return theWords;
}

// One way of saying "1" before the next word: the word the article form
// fits, by its first letters and its gender.
struct aNounKind {
  const char *say;
  int vowelFirst;   // 1: a vowel first, 0: a consonant first, -1: either
  int feminine;     // 1: feminine, 0: masculine, -1: either
  bool plainStart;  // not "s" + consonant, "z", "x", "gn", "ps" ("uno studente")
};

// Reads the word after "1": first within the function words and the
// starts the kind refuses, then by the last letters that tell the gender
// (the longest suffix of the text that begins an entry of the table).
class aNounReader {
 public:
  aNounReader(aMachineDraft &Machine, const anItalianNounArcs &States, const aNounKind &Kind,
              const anItalianGenderTable &Genders)
      : m(Machine), states(States), kind(Kind), genders(Genders) {
    // Each beginning of these words gets its own node, so that the whole word is still known where
    // it ends.
    for (const std::string &w : NumberFollowers())
      for (std::size_t n = 1; n <= w.size(); ++n) prefixes.insert(w.substr(0, n));
    // Keeps the first letter known for one more step, so allowed() can judge pairs such as "st",
    // "gn" and "ps".
    for (const char *p : {"s", "g", "p"}) prefixes.insert(p);
    contexts.insert("");
    // When either gender fits, the ending does not matter, and the empty context alone serves for
    // the rest of the word.
    if (kind.feminine < 0) return;
    // An ending is met one letter at a time, so its beginnings are needed too: "ione" adds "i",
    // "io", "ion" and "ione". The single letters added below keep the last letter known for the
    // rule that applies when no key matches.
    for (const auto &[key, feminine] : genders)
      for (std::size_t n = 1; n <= key.size(); ++n) contexts.insert(key.substr(0, n));
    for (unsigned c = 0; c < 256; ++c) {
      const char letter = ItalianLetter(static_cast<unsigned char>(c));
      if (letter != '\0') contexts.insert(std::string(1, letter));
    }
  }

  // The first call builds the whole graph by recursion; another call returns the same state.
  std::uint32_t entry() { return node(""); }

 private:
  bool endsWell(const std::string &Context) const {
    return kind.feminine < 0 || (kind.feminine == 1) == ItalianNounIsFeminine(genders, Context);
  }

  // Tests the first and second letters and lets longer texts through. With a plain start, "gatto"
  // passes at "g" and "ga", while "studente" passes at "s" and stops at "st".
  bool allowed(const std::string &Text) const {
    if (Text.size() == 1)
      return (kind.vowelFirst < 0 || IsItalianArticleVowel(Text[0]) == (kind.vowelFirst == 1)) &&
             (!kind.plainStart || (Text != "z" && Text != "x"));
    if (Text.size() == 2 && kind.plainStart)
      return !(Text[0] == 's' && !IsItalianArticleVowel(Text[1])) && Text != "gn" && Text != "ps";
    return true;
  }

  // The longest suffix that begins a key is enough to keep: a key that ends the text is itself
  // such a suffix, so it lies within this context. The gender found from the context is thus the
  // one the whole text would give.
  std::string contextOf(const std::string &Text) const {
    for (std::size_t k = Text.size(); k > 0; --k)
      if (contexts.count(Text.substr(Text.size() - k)) != 0) return Text.substr(Text.size() - k);
    return "";
  }

  // Within the prefixes the key is the word so far, past them its context.
  std::uint32_t node(const std::string &Text) {
    // The "^" marks the start of the word, so the table's whole-word keys can match here as well.
    return stateOf(nodes, Text, true, !Text.empty() && NumberFollowers().count(Text) == 0 && endsWell("^" + Text));
  }

  std::uint32_t contextNode(const std::string &Context) {
    return stateOf(contextNodes, Context, false, endsWell(Context));
  }

  std::uint32_t stateOf(std::map<std::string, std::uint32_t> &Nodes, const std::string &Key, bool InPrefixes,
                        bool Ends) {
    const auto found = Nodes.find(Key);
    if (found != Nodes.end()) return found->second;
    const std::uint32_t s = m.addState();
    // Entered before its arcs are made, because those may lead back to the same key, as a repeated
    // letter does. Without this the recursion would not end.
    Nodes.emplace(Key, s);
    letterArcs(s, Key, InPrefixes);
    if (Ends) states.addWordEnd(s);
    return s;
  }

  void letterArcs(std::uint32_t From, const std::string &Text, bool InPrefixes) {
    for (unsigned c = 0; c < 256; ++c) {
      const char letter = ItalianLetter(static_cast<unsigned char>(c));
      // The text comes lower-cased.
      if (letter == '\0' || (c >= 'A' && c <= 'Z') || (c >= 0xC0 && c <= 0xDE)) continue;
      const std::string next = Text + letter;
      // A refused letter gets no arc, which ends this form's path.
      if (InPrefixes && !allowed(next)) continue;
      // Leaving the prefixes, the word takes "^" in front so that whole-word keys can still match:
      // "gat" is looked up as "^gat", then as ever shorter suffixes.
      const std::uint32_t to = InPrefixes && prefixes.count(next) != 0 ? node(next)
                                                                     : contextNode(contextOf(InPrefixes ? "^" + next : next));
      // Reads the character as it stands in the text but writes the letter ItalianLetter gives for
      // it.
      m.addArc(From, CharacterLabel(static_cast<unsigned char>(c)), CharacterLabel(static_cast<unsigned char>(letter)),
               to);
    }
  }

  aMachineDraft &m;
  const anItalianNounArcs &states;
  aNounKind kind;
  const anItalianGenderTable &genders;
  std::set<std::string> prefixes, contexts;
  std::map<std::string, std::uint32_t> nodes, contextNodes;
};

}  // namespace

// The three kinds do not overlap, so a word gets at most one form: "ora" fits the first by its
// vowel, "gatto" the second, "casa" the third. "studente" fits none and gets no path here.
void AddItalianOneBeforeNounArcs(aMachineDraft &Machine, const anItalianNounArcs &States, std::uint32_t After,
                                 float Cost, const anItalianGenderTable &Genders) {
  // "un anno", "un'ora" (said alike), "un gatto", "una casa", "una notte".
  for (const aNounKind &kind : {aNounKind{"un", 1, -1, false}, aNounKind{"un", 0, 0, true},
                                aNounKind{"una", 0, 1, false}}) {
    aNounReader reader(Machine, States, kind, Genders);
    Machine.addChain(After, word, ItalianWordLabels({kind.say, ""}), reader.entry(), Cost);
  }
}

void AddItalianHalfBeforeNounArcs(aMachineDraft &Machine, const anItalianNounArcs &States, std::uint32_t After,
                                  float Cost, const anItalianGenderTable &Genders) {
  // The first letter plays no part, so the gender alone chooses between the two.
  for (const aNounKind &kind : {aNounKind{"mezzo", -1, 0, false}, aNounKind{"mezza", -1, 1, false}}) {
    aNounReader reader(Machine, States, kind, Genders);
    Machine.addChain(After, word, ItalianWordLabels({kind.say, ""}), reader.entry(), Cost);
  }
}

namespace {

// "N/D" read from From and said as a fraction; returns the state after.
std::uint32_t SayFraction(aMachineDraft &Machine, std::uint32_t From, std::uint32_t N, std::uint32_t D) {
  // The digits and the slash are read up to s; the words are then written on a chain that reads
  // nothing.
  const std::uint32_t s = AddItalianSilentText(Machine, From, std::to_string(N) + "/" + std::to_string(D));
  const std::uint32_t said = Machine.addState();
  Machine.addChain(s, 0, ItalianWordLabels(ItalianFraction(N, D)), said);
  return said;
}

}  // namespace

void AddItalianFractionBeforeOfArcs(aMachineDraft &Machine, const anItalianNounArcs &States) {
  // Shared by all the fractions: the next word must begin with "d", as in "3/4 di", and is then
  // read on from inWord.
  const std::uint32_t gap = Machine.addState();
  Machine.addArc(gap, 'd', 'd', States.inWord);
  // Proper fractions from 1/2 to 9/10, 45 in all.
  for (std::uint32_t d = 2; d <= 10; ++d)
    for (std::uint32_t n = 1; n < d; ++n) Machine.addArc(SayFraction(Machine, States.between, n, d), word, word, gap);
}

void AddItalianFractionAfterArticleArcs(aMachineDraft &Machine, const anItalianNounArcs &States) {
  for (const std::string article : {"i", "gli", "le"}) {
    std::uint32_t s = States.between;
    for (const char c : article) {
      const std::uint32_t next = Machine.addState();
      // Each article gets new states, so the fractions hang on these paths and not on other words
      // that begin alike.
      Machine.addArc(s, static_cast<unsigned char>(c), static_cast<unsigned char>(c), next);
      s = next;
    }
    const std::uint32_t after = Machine.addState();
    Machine.addArc(s, word, word, after);
    // Starts at 2/3, since a plural article needs a numerator above 1: "i 2/3".
    for (std::uint32_t d = 3; d <= 10; ++d)
      for (std::uint32_t n = 2; n < d; ++n) States.addWordEnd(SayFraction(Machine, after, n, d));
  }
}
