// The phrase tree and the break predictor.

#include "oldmlfe/mlphrase.h"

#include <iostream>
#include <string_view>

#include "oldmlfe/mlfe_flag_tables.h"

namespace {

// The predictor's decision tree over its one feature, the punctuation class.
struct aBreakNode {
  bool leaf;
  float value;        // leaf
  uint8_t categories; // split: bit c for category c
  // Both are indexes into BreakTree, so moving an entry of that table means renumbering its
  // parents. Leaves hold 0 here, and the walk in predictBreak stops before reading it.
  uint8_t yes, no;
};

// Bit c of a split stands for the feature value c + 1. A word of class 3.0 is category 2: node 0
// has bit 2 set and leads to 1, nodes 1 and 3 lack it and lead to 3 and then 5, and leaf 5 gives
// 3.0, which predictBreak turns into IB.
constexpr aBreakNode BreakTree[] = {
    {false, 0, 0b0111, 1, 6}, {false, 0, 0b0001, 2, 3}, {true, 1.0f, 0, 0, 0},
    {false, 0, 0b0010, 4, 5}, {true, 2.0f, 0, 0, 0},    {true, 3.0f, 0, 0, 0},
    {false, 0, 0b1000, 7, 8}, {true, 4.0f, 0, 0, 0},    {true, 5.0f, 0, 0, 0},
};

// The class comes from the word after this one, and just when this word carries mlPrepunctWord.
// The tests run from the weakest break to the strongest, so a following word with both the
// accentual and the major flag yields 2.0.
float PunctuationClass(const aMLCDSWord* word) {
  if ((word->type & mlPrepunctWord) == 0 || word->next == nullptr) return 1.0f;
  const int32_t next = word->next->type;
  if ((next & mlAccentualWord) != 0) return 2.0f;
  if ((next & mlIntermediateWord) != 0) return 3.0f;
  if ((next & mlMinorWord) != 0) return 4.0f;
  if ((next & mlMajorWord) != 0) return 5.0f;
  return 1.0f;
}

// Words that fail this test still join the open phrases, but no break is predicted after them.
bool IsRealForPhrasing(const aMLCDSWord* word) {
  return (word->type & (mlPunctuationWord | mlEscapeWord | mlBoundaryWord | mlToneWord)) == 0 &&
         (static_cast<uint32_t>(word->tokflags) & mlMuchWhiteToken) == 0;
}

// The open phrases, one per level, and what closes and opens them.
class aPhraseBuilder {
 public:
  aPhraseBuilder(mlfecds& stores, bool trace) : stores(stores), trace(trace) {}

  aMLCDSMajorPhrase* build(aMLCDSWord* first);

 private:
  void openMajor(aMLCDSWord* start);
  void openMinor(aMLCDSWord* start, int32_t type);
  void openIphrase(aMLCDSWord* start, int32_t type);
  void openAphrase(aMLCDSWord* start, int32_t type);
  void take(aMLCDSWord* word);
  void examine(const aMLCDSWord* word) const;
  void ending(const char* level, const aMLCDSWord* word) const;

  mlfecds& stores;
  bool trace;
  aMLCDSMajorPhrase* major = nullptr;
  aMLCDSMinorPhrase* minor = nullptr;
  aMLCDSIntermediatePhrase* iphrase = nullptr;
  aMLCDSAccentualPhrase* aphrase = nullptr;
  // Set by take at a word without rnext and not cleared again. From then on build opens no further
  // phrase, so trailing punctuation stays in the last phrases instead of starting empty ones.
  bool lastRealReached = false;
};

// Opening a level opens those below it at the same word, and the type is handed down, so the first
// phrase on each level under a major carries mlInitialPhrase. The lower members are not reset
// here: a new minor is linked to the last minor of the preceding major, which is why walks within
// one major must stop at its final.
void aPhraseBuilder::openMajor(aMLCDSWord* start) {
  major = stores.newLinkedMajor(major, nullptr);
  major->type = mlInitialPhrase;
  major->start = start;
  openMinor(start, mlInitialPhrase);
}

void aPhraseBuilder::openMinor(aMLCDSWord* start, int32_t type) {
  minor = stores.newLinkedMinor(minor, nullptr);
  minor->type = type;
  minor->start = start;
  minor->major = major;
  if (major->initial == nullptr) major->initial = minor;
  major->final = minor;
  openIphrase(start, type);
}

void aPhraseBuilder::openIphrase(aMLCDSWord* start, int32_t type) {
  iphrase = stores.newLinkedIphrase(iphrase, nullptr);
  iphrase->type = type;
  iphrase->start = start;
  iphrase->minor = minor;
  if (minor->first_iphrase == nullptr) minor->first_iphrase = iphrase;
  minor->last_iphrase = iphrase;
  openAphrase(start, type);
}

void aPhraseBuilder::openAphrase(aMLCDSWord* start, int32_t type) {
  aphrase = stores.newLinkedAphrase(aphrase, nullptr);
  aphrase->type = type;
  aphrase->start = start;
  aphrase->iphrase = iphrase;
  aphrase->minor = minor;
  if (iphrase->first_aphrase == nullptr) iphrase->first_aphrase = aphrase;
  iphrase->last_aphrase = aphrase;
}

// The ends advance with each word taken, so the open phrases are closed correctly whenever build
// opens new ones. A word must therefore be taken before its successor's phrase is opened.
void aPhraseBuilder::take(aMLCDSWord* word) {
  word->minor = minor;
  word->iphrase = iphrase;
  word->aphrase = aphrase;
  aphrase->end = iphrase->end = minor->end = major->end = word;
  if (word->rnext == nullptr) lastRealReached = true;
}

void aPhraseBuilder::examine(const aMLCDSWord* word) const {
  if (!trace) return;
  std::cerr << "[mlvtrphr.vtreePhrases] Examining word " << word->ident << " \""
            << (word->orthography != nullptr ? word->orthography : "") << "\" nphon " << word->nphon << " nsyl "
            << word->nsyl << " type ";
  printFlagNames(std::cerr, static_cast<uint32_t>(word->type), mlWordTypeNames);
  std::cerr << (IsRealForPhrasing(word) ? " real" : " not real") << '\n';
}

void aPhraseBuilder::ending(const char* level, const aMLCDSWord* word) const {
  if (trace)
    std::cerr << "[mlvtrphr.vtreePhrases]  Ending " << level << " phrase with word " << word->ident
              << " with orthography \"" << (word->orthography != nullptr ? word->orthography : "") << "\".\n";
}

// Needs a non-null first word, since take dereferences it at once. One pass assigns words to
// phrases, and a second pass at the end ties syllables to accentual phrases.
aMLCDSMajorPhrase* aPhraseBuilder::build(aMLCDSWord* first) {
  openMajor(first);
  aMLCDSMajorPhrase* firstMajor = major;
  aMLCDSWord* x = first;
  while (true) {
    examine(x);
    take(x);
    if (!IsRealForPhrasing(x)) {
      if (x->next == nullptr) break;
      x = x->next;
      continue;
    }
    // Predicted while x is still the real word, because the loop below moves x on to the boundary
    // word.
    const aBreakKind kind = predictBreak(x);
    if (trace)
      std::cerr << "[mlvtrphr.vtreePhrases] Boundary after \"" << (x->orthography != nullptr ? x->orthography : "")
                << "\" is " << BreakKindName(kind) << ".\n";
    if (kind != NOTB) {
      // The words up to and including the boundary word go into the phrases being closed, so the
      // next phrase begins after the punctuation. Without a boundary word the run stops at the end
      // of the chain.
      while ((x->type & mlBoundaryWord) == 0 && x->next != nullptr) {
        x = x->next;
        examine(x);
        take(x);
      }
      if ((x->type & (mlPunctuationWord | mlBoundaryWord | mlMajorWord)) != 0 && x->orthography != nullptr &&
          std::string_view(x->orthography) == "??") {
        // The escape word goes in just before x, where the walk has already passed, so take will
        // not see it and its phrase pointers are set by hand. The phrase ends stay right because x
        // still follows it.
        aMLCDSWord* question = stores.newLinkedWord(x->last, x);
        question->orthography = stores.newString("\\!?", 0u);
        question->type = mlEscapeWord;
        question->position = x->position;
        question->minor = minor;
        question->iphrase = iphrase;
        question->aphrase = aphrase;
      }
    }
    if (x->next == nullptr) break;
    aMLCDSWord* n = x->next;
    if (kind != NOTB && !lastRealReached) {
      // A major flag on the word reached outranks the predicted kind: even after AB it closes the
      // whole major.
      if ((x->type & mlMajorWord) != 0) {
        ending("major", x);
        minor->type |= mlTerminalPhrase;
        openMajor(n);
      } else if (kind == AB) {
        ending("accentual", x);
        openAphrase(n, 0);
      } else if (kind == IB) {
        ending("intermediate", x);
        openIphrase(n, 0);
      } else if (kind == MB) {
        ending("minor", x);
        openMinor(n, 0);
      }
    }
    x = n;
  }
  aphrase->end = iphrase->end = minor->end = major->end = x;
  // The last minor has no openMajor after it to mark it terminal, so it is marked here.
  minor->type |= mlTerminalPhrase;
  major->final = minor;
  for (aMLCDSWord* w = first; w != nullptr; w = w->next)
    for (aMLCDSSyllable* s = w->first_syl; s != nullptr; s = s == w->last_syl ? nullptr : s->next) {
      s->aphrase = w->aphrase;
      if (w->aphrase == nullptr) continue;
      // Overwritten for each syllable, so the last one stays, while first_syl is set once. An
      // accentual phrase of two words with two syllables each ends up spanning the first and the
      // fourth.
      w->aphrase->last_syl = s;
      if (w->aphrase->first_syl == nullptr) w->aphrase->first_syl = s;
    }
  return firstMajor;
}

}  // namespace

const char* BreakKindName(aBreakKind kind) {
  // The order must follow the enumerators of aBreakKind, which index it by their distance from
  // NOTB.
  static const char* const names[] = {"NOTB", "AB", "IB", "MB", "UB"};
  return kind >= NOTB && kind <= UB ? names[kind - NOTB] : "?";
}

aBreakKind predictBreak(const aMLCDSWord* word) {
  // The last real word gets UB whatever punctuation follows it, so the tree is not consulted.
  if (word->rnext == nullptr) return UB;
  const float feature = PunctuationClass(word);
  const aBreakNode* node = &BreakTree[0];
  while (!node->leaf) {
    const int category = static_cast<int>(feature - 1.0f);
    // The range test comes first so that the shift stays within the eight bits of the mask.
    const bool in = category >= 0 && category < 8 && ((node->categories >> category) & 1) != 0;
    node = &BreakTree[in ? node->yes : node->no];
  }
  // Exact comparison works because the leaves hold small whole numbers, which a float represents
  // exactly.
  if (node->value == 1.0f) return NOTB;
  if (node->value == 2.0f) return AB;
  if (node->value == 3.0f) return IB;
  if (node->value == 4.0f) return MB;
  return UB;
}

aMLCDSMajorPhrase* vtreePhrases(mlfecds& stores, aMLCDSWord* first, bool trace) {
  return aPhraseBuilder(stores, trace).build(first);
}
