/*
 * Builds the arcs by which a finite-state machine reads a number in digits and writes the labels
 * of its Italian words. The cardinal arcs grow a digit tree for each scale from the caller's
 * entries and link it to the states where the next group of three digits starts, until the target
 * is reached. A tree cannot know how many groups will follow, so the trees run side by side and
 * the later digits decide which path survives. The helpers at the top turn text into silent arcs,
 * words and labels.
 */
#include "itadata/italian_number_arcs.h"

#include <algorithm>
#include <string>

#include "itadata/italian_labels.h"
#include "itadata/italian_numbers.h"

// Returns the state after the last byte, or From itself for an empty Text, so that the caller can
// go on from there.
std::uint32_t AddItalianSilentText(aMachineDraft &Machine, std::uint32_t From, const std::string &Text) {
  std::uint32_t s = From;
  for (const char c : Text) {
    const std::uint32_t next = Machine.addState();
    // Without the cast a Latin-1 letter above 0x7F would be negative where char is signed.
    Machine.addArc(s, static_cast<unsigned char>(c), 0, next);
    s = next;
  }
  return s;
}

std::vector<std::string> SplitItalianWords(const std::string &Text) {
  std::vector<std::string> words;
  std::size_t start = 0;
  while (start <= Text.size()) {
    // With no space left, find gives npos and min cuts it to the size; start then passes the size
    // and the loop ends. Two spaces in a row give end == start, so no empty word is kept.
    const std::size_t end = std::min(Text.find(' ', start), Text.size());
    if (end > start) words.push_back(Text.substr(start, end - start));
    start = end + 1;
  }
  return words;
}

std::vector<std::uint16_t> ItalianWordLabels(const std::vector<std::string> &Words) {
  std::vector<std::uint16_t> labels;
  for (std::size_t i = 0; i < Words.size(); ++i) {
    // The label stands only between words; a caller that goes on after an earlier word adds one in
    // front with Opened.
    if (i > 0) labels.push_back(italian_labels::word);
    for (const std::uint16_t l : CharacterLabels(Words[i])) labels.push_back(l);
  }
  return labels;
}

namespace {

using aValueAction = std::function<void(std::uint32_t, std::uint32_t)>;

// A tree of up to three digits from the entries. A leading group has no
// leading zero and may end after any digit; a later group has all three.
void AddDigitGroup(aMachineDraft &m, const std::vector<std::uint32_t> &Entries, bool Leading, float Cost,
                   const aValueAction &AtValue) {
  std::vector<std::pair<std::uint32_t, std::uint32_t>> frontier;
  // A leading group has no path for 0 here: the cardinal arcs read a lone zero separately.
  for (unsigned d = Leading ? 1 : 0; d < 10; ++d) {
    const std::uint32_t node = m.addState();
    // Cost sits on the first digit alone, so a number pays it once, however long it is.
    for (const std::uint32_t e : Entries) m.addArc(e, static_cast<std::uint16_t>('0' + d), 0, node, Cost);
    frontier.emplace_back(node, d);
  }
  for (int depth = 1;; ++depth) {
    if (Leading || depth == 3)
      for (const auto &[node, value] : frontier) AtValue(node, value);
    if (depth == 3) break;
    std::vector<std::pair<std::uint32_t, std::uint32_t>> next;
    for (const auto &[node, value] : frontier)
      for (unsigned d = 0; d < 10; ++d) {
        const std::uint32_t child = m.addState();
        m.addArc(node, static_cast<std::uint16_t>('0' + d), 0, child);
        // The digits 4, 0, 7 carry the values 4, 40 and 407.
        next.emplace_back(child, value * 10 + d);
      }
    frontier = std::move(next);
  }
}

// A state where a later group of three digits starts, the thousands dot
// before it or not.
struct aGroupStart {
  // First the state before the dot, then the one after it: a digit tree grown from both reads
  // "1000" and "1.000" alike.
  std::vector<std::uint32_t> states;
};

aGroupStart NewGroupStart(aMachineDraft &m) {
  const std::uint32_t plain = m.addState(), dot = m.addState();
  m.addArc(plain, '.', 0, dot);
  return {{plain, dot}};
}

std::vector<std::uint16_t> Opened(std::vector<std::uint16_t> Labels) {
  Labels.insert(Labels.begin(), italian_labels::word);
  return Labels;
}

}  // namespace

void AddItalianCardinalArcs(aMachineDraft &m, const anItalianCardinalArcs &r) {
  // After a thousands word the last group joins it ("duemilaquindici"); after a thousands group of
  // zeros it opens a word of its own. A state cannot know what was written before it, so the two
  // cases need separate ones.
  const aGroupStart millions = NewGroupStart(m), thousands = NewGroupStart(m), unitsInWord = NewGroupStart(m),
                    units = NewGroupStart(m);
  const std::uint32_t milliardsDot = m.addState();
  m.addArc(milliardsDot, '.', 0, millions.states[1]);
  auto chain = [&m](std::uint32_t From, const std::vector<std::uint16_t> &Labels, std::uint32_t To) {
    m.addChain(From, 0, Labels, To);
  };
  // The leading group at each scale.
  AddDigitGroup(m, r.entries, true, r.entryCost, [&](std::uint32_t node, std::uint32_t g) {
    chain(node, ItalianWordLabels({g == 1 && r.oneAsUn ? std::string("un") : ItalianBelowThousand(g)}), r.target);
    // Called for 1 to 999 on the state after the digits, before their words, so that the caller
    // can add arcs there.
    if (r.atSmallNumber) r.atSmallNumber(node, g);
  });
  for (const std::uint32_t e : r.entries)
    m.addChain(e, '0', ItalianWordLabels({"zero"}), r.target, r.entryCost);
  AddDigitGroup(m, r.entries, true, r.entryCost, [&](std::uint32_t node, std::uint32_t g) {
    chain(node, CharacterLabels(ItalianThousands(g)), unitsInWord.states[0]);
  });
  AddDigitGroup(m, r.entries, true, r.entryCost, [&](std::uint32_t node, std::uint32_t g) {
    chain(node, ItalianWordLabels(ItalianScaleWords(g, 2)), thousands.states[0]);
  });
  AddDigitGroup(m, r.entries, true, r.entryCost, [&](std::uint32_t node, std::uint32_t g) {
    chain(node, ItalianWordLabels(ItalianScaleWords(g, 3)), milliardsDot);
  });
  // The later groups: a group of zeros says nothing. Milliards want the
  // dot: ten digits or more in a row are a code or a telephone number.
  AddDigitGroup(m, millions.states, false, 0.0F, [&](std::uint32_t node, std::uint32_t g) {
    chain(node, g == 0 ? std::vector<std::uint16_t>{} : Opened(ItalianWordLabels(ItalianScaleWords(g, 2))),
          thousands.states[0]);
  });
  AddDigitGroup(m, thousands.states, false, 0.0F, [&](std::uint32_t node, std::uint32_t g) {
    // 1.000.005 takes this branch and gives "un milione cinque"; 1.002.005 takes the other and
    // gives "un milione duemilacinque".
    if (g == 0) chain(node, {}, units.states[0]);
    else chain(node, Opened(CharacterLabels(ItalianThousands(g))), unitsInWord.states[0]);
  });
  AddDigitGroup(m, unitsInWord.states, false, 0.0F, [&](std::uint32_t node, std::uint32_t g) {
    // No word label in front: 2.015 goes on from "duemila" with "quindici". Zero gives no letters,
    // so 2.000 stays "duemila".
    chain(node, CharacterLabels(ItalianBelowThousand(g, true)), r.target);
  });
  AddDigitGroup(m, units.states, false, 0.0F, [&](std::uint32_t node, std::uint32_t g) {
    chain(node, g == 0 ? std::vector<std::uint16_t>{} : Opened(CharacterLabels(ItalianBelowThousand(g))), r.target);
  });
}
