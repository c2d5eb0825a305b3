#include <map>
#include <string>

#include "itadata/italian_labels.h"
#include "itadata/italian_text_machines.h"

namespace {

using namespace italian_labels;

// The words before a range and the words that join its ends.
const std::map<std::string, std::string> &RangeOpeners() {
  static const std::map<std::string, std::string> theWords = {
      {"da", "a"}, {"dal", "al"}, {"dalle", "alle"}, {"dai", "ai"}, {"dagli", "agli"}};
  return theWords;
}

constexpr std::uint16_t dash = '-';

class aRangeBuilder {
 public:
  aMachineDraft build() {
    inWord = m.addState();
    between = m.addState();
    pendingDash = m.addState();
    m.setStart(inWord);
    for (const std::uint16_t l : AllItalianLabels()) m.addArc(inWord, l, l, l == word ? between : inWord);
    m.addArc(pendingDash, word, 0, between);  // a dash of its own: dropped
    dashInWord(pendingDash);
    afterBoundary(between, pendingDash);
    for (std::uint32_t s = 0; s < m.stateCount(); ++s) m.makeFinal(s);
    return std::move(m);
  }

 private:
  // After a word boundary: a dash of its own waits to be seen whole, the
  // words that open a range are followed.
  void afterBoundary(std::uint32_t From, std::uint32_t DashTo) {
    m.addArc(From, word, word, between);
    m.addArc(From, dash, 0, DashTo);
    for (const std::uint16_t l : AllItalianLabels())
      if (l != word && l != dash && l != 'd') m.addArc(From, l, l, inWord);
    m.addArc(From, 'd', 'd', opener("d"));
  }

  // A dash that turns out to begin a word is written after all.
  void dashInWord(std::uint32_t From) {
    for (const std::uint16_t l : AllItalianLabels()) {
      if (l == word) continue;
      const std::uint32_t next = m.addState();
      m.addArc(From, l, dash, next);
      m.addArc(next, 0, l, inWord);
    }
  }

  std::uint32_t opener(const std::string &Text) {
    const auto found = openers.find(Text);
    if (found != openers.end()) return found->second;
    const std::uint32_t s = m.addState();
    openers.emplace(Text, s);
    const auto complete = RangeOpeners().find(Text);
    m.addArc(s, word, word, complete == RangeOpeners().end() ? between : firstEnd(complete->second));
    for (const std::uint16_t l : AllItalianLabels()) {
      if (l == word) continue;
      const std::string next = Text + static_cast<char>(l);
      bool prefix = false;
      for (const auto &[w, joiner] : RangeOpeners()) prefix = prefix || w.compare(0, next.size(), next) == 0;
      m.addArc(s, l, l, prefix && l < 256 ? opener(next) : inWord);
    }
    return s;
  }

  // The range's first end, one word; after it a dash of its own says
  // Joiner.
  std::uint32_t firstEnd(const std::string &Joiner) {
    const auto found = firstEnds.find(Joiner);
    if (found != firstEnds.end()) return found->second;
    const std::uint32_t in = m.addState(), after = m.addState(), joined = m.addState();
    firstEnds.emplace(Joiner, in);
    for (const std::uint16_t l : AllItalianLabels()) m.addArc(in, l, l, l == word ? after : in);
    afterBoundary(after, joined);
    std::vector<std::uint16_t> said = CharacterLabels(Joiner);
    said.push_back(word);
    m.addChain(joined, word, said, between);
    dashInWord(joined);
    return in;
  }

  aMachineDraft m;
  std::uint32_t inWord = 0, between = 0, pendingDash = 0;
  std::map<std::string, std::uint32_t> openers, firstEnds;
};

}  // namespace

aMachineDraft ItalianRangeJoiner() { return aRangeBuilder().build(); }
