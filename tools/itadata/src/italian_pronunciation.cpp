#include "itadata/italian_pronunciation.h"

#include <algorithm>
#include <cstdint>
#include <functional>
#include <cmath>
#include <limits>
#include <map>
#include <tuple>
#include <string_view>
#include <unordered_map>

#include "itadata/italian_endings.h"
#include "itadata/italian_labels.h"
#include "itadata/italian_phones.h"

namespace {

using namespace italian_labels;

struct anOption {
  std::string_view phones;
  float cost;
};

// The phones a letter may stand for in the lexicon; every letter may also
// stand for nothing or, at a high cost, for any single phone.
std::vector<anOption> LetterOptions(unsigned char c) {
  switch (c) {
    case 'a': case 0xE0: return {{"a", 0}};
    case 'e': case 0xE8: case 0xE9: return {{"e", 0}, {"E", 0}};
    case 'i': case 0xEC: case 0xED: case 0xEE: return {{"i", 0}, {"j", 0.2F}, {"", 0.5F}};
    case 'o': case 0xF2: case 0xF3: return {{"o", 0}, {"O", 0}};
    case 'u': case 0xF9: case 0xFA: return {{"u", 0}, {"w", 0.2F}};
    case 'c': return {{"k", 0}, {"C", 0}, {"t", 0.5F}, {"S", 0.3F}, {"", 1.0F}};
    case 'g': return {{"g", 0}, {"G", 0}, {"d", 0.5F}, {"J", 0.5F}, {"L", 0.5F}};
    case 'h': case '\'': case '-': return {{"", 0}};
    case 'j': return {{"j", 0}, {"i", 0.2F}, {"G", 0.2F}};
    case 'l': return {{"l", 0}, {"L", 0.2F}};
    case 'n': return {{"n", 0}, {"N", 0.2F}, {"M", 0.2F}, {"J", 0.3F}};
    case 'q': return {{"k", 0}};
    case 's': return {{"s", 0}, {"z", 0}, {"S", 0.2F}};
    case 't': return {{"t", 0}, {"T", 0.5F}};
    case 'w': return {{"w", 0}, {"v", 0}, {"u", 0.2F}};
    case 'x': return {{"ks", 0}, {"s", 0.2F}};
    case 'y': return {{"i", 0}, {"j", 0}};
    // A single z between vowels is said long: the lexicon writes two.
    case 'z': return {{"T", 0}, {"D", 0}, {"TT", 0.2F}, {"DD", 0.2F}, {"t", 0.5F}, {"d", 0.5F}, {"tT", 0.5F}, {"dD", 0.5F}};
    default: break;
  }
  static const std::string same = "bdfkmprv";
  const std::size_t at = same.find(static_cast<char>(c));
  if (at != std::string::npos) return {{std::string_view(same).substr(at, 1), 0}};
  return {};
}

constexpr char innerOpening = '|';
// The stress votes: the word's last two and last three letters weigh
// twice, each letter's context 0.7 (tuned on a development part of the
// lexicon, not on the held-out words).
constexpr float theEndWeight = 2.0F;
constexpr float theCountWeight = 0.7F;
// How much a letter's phones, stressed or not, weigh by how often its
// context says them so: "i" as a glide inside a stressed syllable.
constexpr float thePhoneWeight = 4.0F;
// Endings: up to 6 letters that at least 3 words have and half of them
// say alike; a word taking one pays 4 times -log of that share (tuned on
// the development part).
constexpr std::size_t theEndingLetters = 6;
constexpr unsigned theEndingWords = 3;
constexpr float theEndingShare = 0.5F;
constexpr float theEndingWeight = 4.0F;
// A word whose letters the rules read with a vowel but can stress nowhere
// ("nj", its j said as a vowel only unstressed) is said unstressed at this
// cost rather than not at all: no other path outbids it.
constexpr float theUnstressedWordCost = 100.0F;
// Left contexts that stand for two letters: "gl" (L) and "sc" (S), after
// which an "i" before a vowel is silent.
constexpr const char *theLeftPairs = "LSZ";

bool IsVowelLetter(char c) {
  return std::string_view("aeiouy\xE0\xE8\xE9\xEC\xED\xEE\xF2\xF3\xF9\xFA").find(c) != std::string_view::npos;
}

bool IsAccentedVowel(unsigned char c) { return c >= 0xE0 && c != 0xE7; }

struct aPhone {
  char symbol;
  bool opensSyllable;  // first phone of a syllable other than the first
  bool opensStressed;
  bool stressed;  // in the stressed syllable
};

std::vector<aPhone> PhonesOf(const anItalianEntry &Entry) {
  std::vector<aPhone> phones;
  for (std::size_t s = 0; s < Entry.syllables.size(); ++s)
    for (std::size_t p = 0; p < Entry.syllables[s].phones.size(); ++p) {
      const char c = ItalianPhoneCharacter(Entry.syllables[s].phones[p]);
      if (c == '\0') return {};
      phones.push_back(aPhone{c, p == 0 && s > 0, p == 0 && Entry.syllables[s].stressed,
                              Entry.syllables[s].stressed});
    }
  return phones;
}

bool HasVowelPhone(const std::string &Phones) {
  return std::any_of(Phones.begin(), Phones.end(), IsItalianVowelCharacter);
}

// The mark goes where the chunk says its syllable opens ('|', inside a
// doubled consonant), else before it.
std::vector<std::uint16_t> ChunkLabels(const std::string &Phones, std::string_view Marks) {
  std::vector<std::uint16_t> labels;
  auto marks = [&] {
    for (const char m : Marks) labels.push_back(CharacterLabel(static_cast<unsigned char>(m)));
  };
  if (Phones.find(innerOpening) == std::string::npos) marks();
  for (const char p : Phones) {
    if (p != innerOpening) labels.push_back(CharacterLabel(static_cast<unsigned char>(p)));
    else marks();
  }
  return labels;
}

// The marks that open a syllable: '-' unless it is the word's first, '"'
// when it is stressed.
std::string_view OpeningMarks(bool First, bool Stressed) {
  if (First) return Stressed ? "\"" : "";
  return Stressed ? "-\"" : "-";
}

// Letter pairs whose first letter is said by the second, which sees the
// letter after them: doubled consonants ("gg" before "i"), "sc", "nc", "ng".
bool IsSaidWithNext(const std::string &Word, std::size_t i) {
  if (i + 1 >= Word.size()) return false;
  const char a = Word[i], b = Word[i + 1];
  if (a == b) return std::string_view("bcdfglmnpqrstvz").find(a) != std::string_view::npos;
  return (a == 's' && b == 'c') || (a == 'n' && (b == 'c' || b == 'g'));
}

// Builds the machine: state 0 is between words.
class aPronunciationBuilder {
 public:
  aPronunciationBuilder(const anItalianLetterModel &Model, std::vector<anItalianEnding> Endings)
      : model(Model), endings(std::move(Endings)) {
    between = m.addState();
    m.setStart(between);
    m.makeFinal(between);
    m.addArc(between, word, word, between);
    for (const std::uint16_t l : ItalianMarkLabels()) m.addArc(between, l, 0, between);
  }

  void addWord(const std::string &Word, const std::vector<anItalianLetterChunk> &Chunks) {
    std::uint32_t state = between;  // the lexicon's words start between words
    for (std::size_t i = 0; i < Word.size(); ++i) {
      const anItalianLetterChunk &chunk = Chunks[i];
      const bool opens = chunk.opensSyllable || chunk.opensStressed;
      const std::vector<std::uint16_t> out =
          ChunkLabels(chunk.phones, opens ? OpeningMarks(!chunk.opensSyllable, chunk.opensStressed) : "");
      const std::uint16_t input = CharacterLabel(static_cast<unsigned char>(Word[i]));
      for (std::size_t k = 0; k < std::max<std::size_t>(out.size(), 1); ++k)
        state = child(state, k == 0 ? input : 0, out.empty() ? 0 : out[k]);
    }
    wordEnds.push_back(state);
  }

  aMachineDraft finish() {
    for (const std::uint32_t end : wordEnds) m.addArc(end, word, word, between);
    m.mergeEquivalentFrom(1);
    children.clear();  // merging renumbered the states
    const std::uint32_t lexiconStates = m.stateCount();
    // Word ends take the phrase and accent marks that close the word.
    std::vector<std::uint32_t> ends;
    for (std::uint32_t s = 1; s < lexiconStates; ++s)
      for (const aDraftArc &arc : m.arcsOf(s))
        if (arc.input == word) ends.push_back(s);
    for (const std::uint32_t s : ends) addMarkLoops(s);
    addRules();
    return std::move(m);
  }

 private:
  std::uint32_t child(std::uint32_t State, std::uint16_t Input, std::uint16_t Output) {
    const std::uint64_t key = (std::uint64_t{State} << 32) | (std::uint32_t{Input} << 16) | Output;
    const auto found = children.find(key);
    if (found != children.end()) return found->second;
    const std::uint32_t next = m.addState();
    m.addArc(State, Input, Output, next);
    children.emplace(key, next);
    return next;
  }

  void addMarkLoops(std::uint32_t State) {
    for (const std::uint16_t l : ItalianMarkLabels()) m.addArc(State, l, 0, State);
  }

  // Letter rules: a state is the letter read last (or the pair that
  // matters, see LeftContext), the letter expected next and, for a vowel,
  // whether it is the word's last, whether a vowel letter was read (no
  // syllable but the first opens before one) and how many syllables have
  // opened since the stressed one (none placed yet: 3). Reading a letter
  // guesses the one after it, so the letter before a last vowel sees the
  // word's last three.
  void addRules() {
    const std::string letters = ItalianWordLetters();
    std::string lastLetters;
    for (const char c : letters)
      if (IsVowelLetter(c)) lastLetters += c;
    const std::string lefts = letters + theLeftPairs + "^";
    const std::size_t n = letters.size(), guesses = n + lastLetters.size(), expectations = guesses + 1;
    const std::size_t end = guesses;
    ruleStates.assign(lefts.size() * expectations * 8, 0);
    for (auto &s : ruleStates) s = m.addState();
    auto stateOf = [&](char Left, std::size_t Expected, bool Vowel, int Count) {
      return ruleStates[((lefts.find(Left) * expectations + Expected) * 2 + (Vowel ? 1 : 0)) * 4 +
                        static_cast<std::size_t>(Count)];
    };
    auto letterOf = [&](std::size_t Expected) { return Expected < n ? letters[Expected] : lastLetters[Expected - n]; };
    for (const char l : lefts)
      for (std::size_t e = 0; e < expectations; ++e)
        for (const bool vowel : {false, true})
          for (int count = 0; count < 4; ++count) {
            const std::uint32_t from = stateOf(l, e, vowel, count);
            if (e == end) {
              // Every word outside the lexicon gets one stress, but a word
              // without a vowel none; a stress needs a vowel.
              if (count != 3 && !vowel) continue;
              m.addArc(from, word, word, between, count == 3 && vowel ? theUnstressedWordCost : 0.0F);
              addMarkLoops(from);
              continue;
            }
            const char c = letterOf(e);
            const char nextLeft = LeftContext(l, c);
            auto to = [&](std::size_t R) {
              return [&, R](int Next, bool NextVowel) { return stateOf(nextLeft, R, NextVowel, Next); };
            };
            // A last vowel, or a last consonant from an inner state.
            if (e >= n || !IsVowelLetter(c)) addLetterArcs(from, l, c, '$', false, vowel, count, to(end));
            if (e >= n) continue;
            for (std::size_t r = 0; r < guesses; ++r) addLetterArcs(from, l, c, letterOf(r), r >= n, vowel, count, to(r));
          }
    // A word outside the lexicon starts as a rule state after '^'.
    for (std::size_t e = 0; e < guesses; ++e)
      for (const aDraftArc &arc : std::vector<aDraftArc>(m.arcsOf(stateOf('^', e, false, 3))))
        m.addArc(between, arc.input, arc.output, arc.target, arc.cost + 10.0F);
    addEndings(lefts, letters, stateOf);
  }

  // The endings form a tree from a root per left context, count and
  // whether they open a syllable before their first vowel; the rule states
  // that expect a first letter in that left context and count take the
  // root's arcs (an ending that opens a syllable so needs a vowel before it).
  // Each ending pays at its end, a cost rounded so that equal tails merge.
  template <typename StateOf>
  void addEndings(const std::string &Lefts, const std::string &Letters, StateOf stateOf) {
    const std::uint32_t first = m.stateCount();
    std::map<std::tuple<char, int, bool, bool>, std::uint32_t> roots;
    for (const anItalianEnding &ending : endings) {
      if (Lefts.find(ending.left) == std::string::npos || Letters.find(ending.letters[0]) == std::string::npos) continue;
      // Whether the ending opens a syllable before it says a vowel: the
      // syllable it closes must have one then.
      bool opensFirst = false;
      for (const anItalianLetterChunk &chunk : ending.chunks) {
        if (chunk.opensSyllable || chunk.opensStressed) opensFirst = true;
        if (opensFirst || HasVowelPhone(chunk.phones)) break;
      }
      const bool saysAVowel = std::any_of(ending.chunks.begin(), ending.chunks.end(),
                                          [](const anItalianLetterChunk &c) { return HasVowelPhone(c.phones); });
      auto [root, added] = roots.try_emplace({ending.left, ending.count, opensFirst, saysAVowel}, 0);
      if (added) root->second = m.addState();
      std::uint32_t state = root->second;
      for (std::size_t i = 0; i < ending.letters.size(); ++i) {
        const anItalianLetterChunk &chunk = ending.chunks[i];
        const bool opens = chunk.opensSyllable || chunk.opensStressed;
        const std::vector<std::uint16_t> labels =
            ChunkLabels(chunk.phones, opens ? OpeningMarks(!chunk.opensSyllable, chunk.opensStressed) : "");
        const std::uint16_t input = CharacterLabel(static_cast<unsigned char>(ending.letters[i]));
        for (std::size_t k = 0; k < std::max<std::size_t>(labels.size(), 1); ++k)
          state = child(state, k == 0 ? input : 0, labels.empty() ? 0 : labels[k]);
      }
      const float cost = std::round(theEndingWeight * -std::log(ending.share) * 4.0F) / 4.0F;
      m.addArc(state, word, word, between, cost);
    }
    for (const auto &[key, root] : roots) {
      const auto [left, count, opensFirst, saysAVowel] = key;
      for (const aDraftArc &arc : std::vector<aDraftArc>(m.arcsOf(root))) {
        const std::size_t e = Letters.find(static_cast<char>(arc.input));
        // An ending without a vowel does not close a stressed syllable that
        // has none ("kvrk" + "rtz"): the stress would fall on no vowel.
        for (const bool vowel : {false, true})
          if ((vowel || !opensFirst) && (vowel || saysAVowel || count != 0))
            m.addArc(stateOf(left, e, vowel, count), arc.input, arc.output, arc.target, arc.cost);
      }
      m.clearArcs(root);
    }
    m.mergeEquivalentFrom(first);
    for (std::uint32_t s = first; s < m.stateCount(); ++s)
      for (const aDraftArc &arc : m.arcsOf(s))
        if (arc.input == word) {
          addMarkLoops(s);
          break;
        }
  }

  // Vowel: the syllable read so far has a vowel phone. A syllable opens
  // only after one that has, and a second vowel opens one of its own, so
  // that every syllable the rules write has exactly one vowel.
  template <typename Target>
  void addLetterArcs(std::uint32_t From, char L, char C, char R, bool RLast, bool Vowel, int Count, Target TargetOf) {
    const bool opens = L == '^' || (Vowel && (model.opensSyllable(L, C, R) || HasVowelPhone(model.phones(L, C, R, RLast, false))));
    const auto uc = static_cast<unsigned char>(C);
    auto add = [&](std::string_view Marks, int Next) {
      std::string phones = model.phones(L, C, R, RLast, Next == 0);
      float cost = thePhoneWeight * model.phoneCost(L, C, R, Next == 0, phones);
      // Before the first vowel a doubled phone is said once ("sci-").
      if (!Vowel && phones.size() == 3 && phones[1] == innerOpening && phones[0] == phones[2]) phones.resize(1);
      const std::size_t inner = phones.find(innerOpening);
      const bool nextVowel = opens ? HasVowelPhone(inner == std::string::npos ? phones : phones.substr(inner))
                                   : Vowel || HasVowelPhone(phones);
      cost += IsAccentedVowel(uc) && Next != 0 ? 4.0F : 0.0F;
      if (R == '$') cost += theEndWeight * model.endCost(L, C, Next);
      if (RLast) cost += theEndWeight * model.endCost(L, C, R, Next);
      cost += theCountWeight * model.countCost(L, C, R, Next);
      std::vector<std::uint16_t> out = ChunkLabels(phones, Marks);
      sharedChain(From, CharacterLabel(uc), out, TargetOf(Next, nextVowel), cost);
    };
    if (!opens) add("", Count);
    else if (Count == 3) {
      add(OpeningMarks(L == '^', false), 3);
      add(OpeningMarks(L == '^', true), 0);
    } else add(OpeningMarks(false, false), std::min(Count + 1, 2));
  }

  // A chain whose tail (all but the first arc) is shared with equal ones.
  void sharedChain(std::uint32_t From, std::uint16_t Input, const std::vector<std::uint16_t> &Outputs,
                   std::uint32_t To, float Cost) {
    if (Outputs.size() <= 1) {
      m.addArc(From, Input, Outputs.empty() ? 0 : Outputs[0], To, Cost);
      return;
    }
    std::uint32_t next = To;
    for (std::size_t k = Outputs.size() - 1; k >= 1; --k) {
      const std::uint64_t key = (std::uint64_t{next} << 16) | Outputs[k];
      auto [at, added] = tails.try_emplace(key, 0);
      if (added) {
        at->second = m.addState();
        m.addArc(at->second, 0, Outputs[k], next);
      }
      next = at->second;
    }
    m.addArc(From, Input, Outputs[0], next, Cost);
  }

  const anItalianLetterModel &model;
  const std::vector<anItalianEnding> endings;
  aMachineDraft m;
  std::uint32_t between = 0;
  std::unordered_map<std::uint64_t, std::uint32_t> children, tails;
  std::vector<std::uint32_t> wordEnds, ruleStates;
};

}  // namespace

char LeftContext(char Left, char C) {
  if (Left == 'g' && C == 'l') return 'L';
  if (Left == 's' && C == 'c') return 'S';
  // "zz" after a, e, o, u is mostly voiceless, after i mostly voiced.
  if (C == 'z' && std::string_view("aeou\xE0\xE8\xE9\xF2\xF3\xF9").find(Left) != std::string_view::npos) return 'Z';
  return C;
}

const std::string &ItalianWordLetters() {
  static const std::string theLetters = "abcdefghijklmnopqrstuvwxyz\xE0\xE8\xE9\xEC\xED\xEE\xF2\xF3\xF9\xFA'-";
  return theLetters;
}

bool AlignItalianEntry(const anItalianEntry &Entry, std::vector<anItalianLetterChunk> &Chunks) {
  const std::vector<aPhone> phones = PhonesOf(Entry);
  const std::string &w = Entry.word;
  const std::size_t n = w.size(), m = phones.size();
  if (m == 0) return false;
  for (const char c : w)
    if (ItalianWordLetters().find(c) == std::string::npos) return false;
  constexpr float none = std::numeric_limits<float>::infinity();
  std::vector<float> cost((n + 1) * (m + 1), none);
  std::vector<std::uint8_t> taken((n + 1) * (m + 1), 0);
  auto at = [&](std::size_t i, std::size_t j) { return i * (m + 1) + j; };
  cost[at(0, 0)] = 0;
  for (std::size_t i = 0; i < n; ++i) {
    std::vector<anOption> options = LetterOptions(static_cast<unsigned char>(w[i]));
    for (std::size_t j = 0; j <= m; ++j) {
      const float here = cost[at(i, j)];
      if (here == none) continue;
      auto relax = [&](std::size_t length, float c) {
        if (j + length > m) return;
        const float total = here + c;
        if (total < cost[at(i + 1, j + length)]) {
          cost[at(i + 1, j + length)] = total;
          taken[at(i + 1, j + length)] = static_cast<std::uint8_t>(length);
        }
      };
      relax(0, 3.0F);
      relax(1, 4.0F);
      for (const anOption &o : options) {
        if (j + o.phones.size() > m) continue;
        bool same = true;
        for (std::size_t k = 0; k < o.phones.size(); ++k) same &= phones[j + k].symbol == o.phones[k];
        if (same) relax(o.phones.size(), o.cost);
      }
    }
  }
  if (cost[at(n, m)] == none || cost[at(n, m)] >= 8.0F) return false;
  Chunks.assign(n, anItalianLetterChunk());
  std::vector<std::size_t> firstPhone(n);
  std::size_t j = m;
  for (std::size_t i = n; i > 0; --i) {
    const std::size_t length = taken[at(i, j)];
    j -= length;
    firstPhone[i - 1] = j;
    anItalianLetterChunk &chunk = Chunks[i - 1];
    // A syllable may open inside the chunk ("z" as two phones).
    for (std::size_t k = j; k < j + length; ++k) {
      if (phones[k].opensSyllable || phones[k].opensStressed) {
        if (k > j) chunk.phones += innerOpening;
        chunk.opensSyllable = phones[k].opensSyllable;
        chunk.opensStressed = phones[k].opensStressed;
      }
      chunk.phones += phones[k].symbol;
    }
  }
  // Some pairs are said by their second letter, which sees what follows
  // (the first one cannot): "gg" before "i" is two affricates.
  for (std::size_t i = 0; i + 1 < n; ++i) {
    anItalianLetterChunk &first = Chunks[i], &second = Chunks[i + 1];
    if (!IsSaidWithNext(w, i) || first.phones.empty()) continue;
    const bool firstOpens = first.opensSyllable || first.opensStressed;
    const bool secondOpens = second.opensSyllable || second.opensStressed;
    if (firstOpens && secondOpens) continue;
    if (firstOpens) {
      second.opensSyllable = first.opensSyllable;
      second.opensStressed = first.opensStressed;
    }
    const bool opensAtStart = secondOpens && second.phones.find(innerOpening) == std::string::npos;
    const std::string inner = opensAtStart ? std::string(1, innerOpening) : std::string();
    second.phones = first.phones + inner + second.phones;
    first = anItalianLetterChunk();
  }
  // A letter belongs to the syllable of its first phone; a silent one to
  // the syllable of the phone before it, as the letter rules read it.
  for (std::size_t i = 0; i < n; ++i) {
    const std::size_t k = Chunks[i].phones.empty() && firstPhone[i] > 0 ? firstPhone[i] - 1 : firstPhone[i];
    Chunks[i].stressed = phones[std::min(k, m - 1)].stressed;
  }
  return true;
}

void anItalianLetterModel::learn(const std::string &Word, const std::vector<anItalianLetterChunk> &Chunks) {
  // Syllables opened after the stressed one, as the rules count them.
  int count = 3;
  for (const anItalianLetterChunk &chunk : Chunks) {
    if (chunk.opensStressed) count = 0;
    else if (chunk.opensSyllable && count < 3) count = std::min(count + 1, 2);
  }
  const char last = Word.back(), before = Word.size() > 1 ? Word[Word.size() - 2] : '^';
  for (const aKey k : {aKey{before, last, '$'}, aKey{'\0', last, '$'}, aKey{'\0', '\0', '$'}}) ++endings[k][count];
  count = 3;
  char left = '^';
  for (std::size_t i = 0; i < Word.size(); ++i) {
    const aKey key = {left, Word[i], i + 1 == Word.size() ? '$' : Word[i + 1]};
    left = LeftContext(left, Word[i]);
    if (Chunks[i].opensStressed) count = 0;
    else if (Chunks[i].opensSyllable && count < 3) count = std::min(count + 1, 2);
    ++counts[key][count];
    if (i + 2 == Word.size()) ++lastThree[key][count];
    for (const aKey k : {key, aKey{'\0', key[1], key[2]}, aKey{'\0', key[1], '\0'}}) {
      ++opens[k][Chunks[i].opensSyllable || Chunks[i].opensStressed];
      ++phoneTables[Chunks[i].stressed ? 1 : 0][k][Chunks[i].phones];
    }
    if (i + 2 == Word.size()) ++lastPhoneTables[Chunks[i].stressed ? 1 : 0][key][Chunks[i].phones];
  }
}

template <typename T>
const T *anItalianLetterModel::best(const std::map<aKey, std::map<T, unsigned>> &Table, char Left, char C,
                                    char Right, const std::function<bool(const T &)> &Allowed) {
  for (const aKey k : {aKey{Left, C, Right}, aKey{'\0', C, Right}, aKey{'\0', C, '\0'}}) {
    const auto found = Table.find(k);
    if (found == Table.end()) continue;
    const T *top = nullptr;
    unsigned most = 0;
    for (const auto &[value, n] : found->second)
      if (n > most && (!Allowed || Allowed(value))) {
        top = &value;
        most = n;
      }
    if (top != nullptr) return top;
  }
  return nullptr;
}

bool anItalianLetterModel::opensSyllable(char Left, char C, char Right) const {
  const bool *answer = best(opens, Left, C, Right);
  return answer != nullptr && *answer;
}

namespace {

// -log of Count's share of the counts, smoothed by Prior a value.
float CountShareCost(const std::map<int, unsigned> &Counts, int Count, double Prior) {
  unsigned total = 0;
  for (const auto &[count, n] : Counts) total += n;
  const auto here = Counts.find(Count);
  const double n = here == Counts.end() ? 0.0 : here->second;
  return static_cast<float>(-std::log((n + Prior) / (total + 4 * Prior)));
}

}  // namespace

float anItalianLetterModel::endCost(char Left, char C, int Count) const {
  for (const aKey k : {aKey{Left, C, '$'}, aKey{'\0', C, '$'}, aKey{'\0', '\0', '$'}}) {
    const auto found = endings.find(k);
    if (found != endings.end()) return CountShareCost(found->second, Count, 0.1);
  }
  return Count == 1 ? 0.0F : 3.0F;
}

float anItalianLetterModel::endCost(char Left, char C, char Last, int Count) const {
  const auto found = lastThree.find(aKey{Left, C, Last});
  return found == lastThree.end() ? 0.0F : CountShareCost(found->second, Count, 0.1);
}

float anItalianLetterModel::countCost(char Left, char C, char Right, int Count) const {
  const auto found = counts.find(aKey{Left, C, Right});
  return found == counts.end() ? 0.0F : CountShareCost(found->second, Count, 0.5);
}

float anItalianLetterModel::phoneCost(char Left, char C, char Right, bool Stressed, const std::string &Phones) const {
  const auto found = phoneTables[Stressed ? 1 : 0].find(aKey{Left, C, Right});
  if (found == phoneTables[Stressed ? 1 : 0].end()) return 0.0F;
  unsigned total = 0;
  for (const auto &[value, n] : found->second) total += n;
  const auto here = found->second.find(Phones);
  const double n = here == found->second.end() ? 0.0 : here->second;
  return static_cast<float>(-std::log((n + 0.5) / (total + 1.0)));
}

std::string anItalianLetterModel::phones(char Left, char C, char Right, bool RightLast, bool Stressed) const {
  // A word's last vowel letter in the stressed syllable says a vowel: the
  // few loans with a silent one ("cadre") must not leave "tre" without one.
  std::function<bool(const std::string &)> allowed;
  if (Stressed && IsVowelLetter(C) && Right == '$')
    allowed = [](const std::string &Phones) {
      return std::any_of(Phones.begin(), Phones.end(), IsItalianVowelCharacter);
    };
  const std::string *answer = nullptr;
  if (RightLast) {
    const auto found = lastPhoneTables[Stressed ? 1 : 0].find(aKey{Left, C, Right});
    unsigned most = 0;
    if (found != lastPhoneTables[Stressed ? 1 : 0].end())
      for (const auto &[value, n] : found->second)
        if (n > most && (!allowed || allowed(value))) {
          answer = &value;
          most = n;
        }
  }
  if (answer == nullptr) answer = best(phoneTables[Stressed ? 1 : 0], Left, C, Right, allowed);
  if (answer == nullptr && Stressed) answer = best(phoneTables[0], Left, C, Right);
  return answer == nullptr ? std::string() : *answer;
}

aMachineDraft ItalianPronunciationMachine(const std::vector<anItalianEntry> &Entries,
                                          anItalianPronunciationStatistics &Statistics) {
  anItalianLetterModel model;
  anItalianEndingTable endingTable;
  std::vector<std::pair<const anItalianEntry *, std::vector<anItalianLetterChunk>>> aligned;
  aligned.reserve(Entries.size());
  for (const anItalianEntry &entry : Entries) {
    std::vector<anItalianLetterChunk> chunks;
    if (!AlignItalianEntry(entry, chunks)) {
      ++Statistics.unaligned;
      continue;
    }
    model.learn(entry.word, chunks);
    endingTable.learn(entry.word, chunks);
    aligned.emplace_back(&entry, std::move(chunks));
  }
  aPronunciationBuilder builder(model, endingTable.chosen(theEndingLetters, theEndingWords, theEndingShare));
  for (const auto &[entry, chunks] : aligned) builder.addWord(entry->word, chunks);
  Statistics.words = aligned.size();
  return builder.finish();
}
