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

// Words after which "1" stays a number: "1 di 3", "1 su 10", "1 a 0".
const std::set<std::string> &NumberFollowers() {
  static const std::set<std::string> theWords = {
      "a",    "ad",   "agli", "ai",   "al",    "alla", "alle", "allo",  "che",  "col",  "come", "con",  "da",
      "dagli", "dai", "dal",  "dalla", "dalle", "dallo", "dei", "degli", "del",  "della", "delle", "dello", "di",
      "e",    "ed",   "fra",  "in",   "ma",    "meno", "negli", "nei",  "nel",  "nella", "nelle", "nello", "o",
      "od",   "ogni", "per",  "pi\xF9", "se",  "su",   "sugli", "sui",  "sul",  "sulla", "sulle", "sullo", "tra",
      "volte", "x"};
  return theWords;
}

bool IsVowel(char c) { return std::string_view("aeiou\xE0\xE8\xE9\xEC\xF2\xF3\xF9").find(c) != std::string_view::npos; }

// One way of saying "1" before the next word: the word the article form
// fits, by its first letters and its last one.
struct aNounKind {
  const char *say;
  bool vowelFirst;  // else a consonant first
  int lastA;        // 1: ends in "a", 0: does not, -1: either
  bool plainStart;  // not "s" + consonant, "z", "x", "gn", "ps" ("uno studente")
};

class aNounReader {
 public:
  aNounReader(aMachineDraft &Machine, const anItalianNounArcs &States, const aNounKind &Kind)
      : m(Machine), states(States), kind(Kind) {
    for (const std::string &w : NumberFollowers())
      for (std::size_t n = 1; n <= w.size(); ++n) prefixes.insert(w.substr(0, n));
    for (const char *p : {"s", "g", "p"}) prefixes.insert(p);
    endA = m.addState();
    endOther = m.addState();
    letterArcs(endA, "a");
    letterArcs(endOther, "b");
    for (const std::uint32_t s : {endA, endOther})
      if (endsWell(s == endA ? 'a' : 'b')) states.addWordEnd(s);
  }

  std::uint32_t entry() { return node(""); }

 private:
  bool endsWell(char Last) const { return kind.lastA < 0 || (kind.lastA == 1) == (Last == 'a'); }

  bool allowed(const std::string &Text) const {
    if (Text.size() == 1) return IsVowel(Text[0]) == kind.vowelFirst && (!kind.plainStart || (Text != "z" && Text != "x"));
    if (Text.size() == 2 && kind.plainStart)
      return !(Text[0] == 's' && !IsVowel(Text[1])) && Text != "gn" && Text != "ps";
    return true;
  }

  std::uint32_t node(const std::string &Text) {
    const auto found = nodes.find(Text);
    if (found != nodes.end()) return found->second;
    const std::uint32_t s = m.addState();
    nodes.emplace(Text, s);
    letterArcs(s, Text);
    if (!Text.empty() && NumberFollowers().count(Text) == 0 && endsWell(Text.back())) states.addWordEnd(s);
    return s;
  }

  // The letters after Text: within the prefixes of the words after which
  // "1" stays a number, else to the state of the last letter.
  void letterArcs(std::uint32_t From, const std::string &Text) {
    const bool inPrefixes = From != endA && From != endOther;
    for (unsigned c = 0; c < 256; ++c) {
      const char letter = ItalianLetter(static_cast<unsigned char>(c));
      // The text comes lower-cased.
      if (letter == '\0' || (c >= 'A' && c <= 'Z') || (c >= 0xC0 && c <= 0xDE)) continue;
      const std::string next = Text + letter;
      if (inPrefixes && !allowed(next)) continue;
      const std::uint32_t to = inPrefixes && prefixes.count(next) != 0 ? node(next) : letter == 'a' ? endA : endOther;
      m.addArc(From, CharacterLabel(static_cast<unsigned char>(c)), CharacterLabel(static_cast<unsigned char>(letter)),
               to);
    }
  }

  aMachineDraft &m;
  const anItalianNounArcs &states;
  aNounKind kind;
  std::set<std::string> prefixes;
  std::map<std::string, std::uint32_t> nodes;
  std::uint32_t endA = 0, endOther = 0;
};

}  // namespace

void AddItalianOneBeforeNounArcs(aMachineDraft &Machine, const anItalianNounArcs &States, std::uint32_t After,
                                 float Cost) {
  // "un anno", "un'ora" (said alike), "un gatto", "una casa".
  for (const aNounKind &kind : {aNounKind{"un", true, -1, false}, aNounKind{"un", false, 0, true},
                                aNounKind{"una", false, 1, false}}) {
    aNounReader reader(Machine, States, kind);
    Machine.addChain(After, word, ItalianWordLabels({kind.say, ""}), reader.entry(), Cost);
  }
}

void AddItalianFractionBeforeOfArcs(aMachineDraft &Machine, const anItalianNounArcs &States) {
  const std::uint32_t gap = Machine.addState();
  Machine.addArc(gap, 'd', 'd', States.inWord);
  for (std::uint32_t d = 2; d <= 10; ++d)
    for (std::uint32_t n = 1; n < d; ++n) {
      std::string part = d == 2 ? "mezzo" : ItalianOrdinal(d, false);
      if (n > 1) part.back() = 'i';
      std::uint32_t s = States.between;
      for (const char c : std::to_string(n) + "/" + std::to_string(d)) {
        const std::uint32_t next = Machine.addState();
        Machine.addArc(s, static_cast<unsigned char>(c), 0, next);
        s = next;
      }
      const std::uint32_t said = Machine.addState();
      Machine.addChain(s, 0, ItalianWordLabels({n == 1 ? std::string("un") : ItalianCardinal(n).front(), part}), said);
      Machine.addArc(said, word, word, gap);
    }
}
