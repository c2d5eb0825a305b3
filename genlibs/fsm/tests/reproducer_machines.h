// Machines that once made composition and best path slow, shared by the
// tests (small sizes, results pinned) and the benchmarks (large sizes).
#pragma once
#include <cstdint>
#include <cstdio>
#include <vector>

#include "fsm/fsm.h"
#include "fsm/fsmbasic.h"

// A chain of n states: arc i reads letter i mod 26 + 1 and writes it, or
// nothing every fifth arc; costs on a 1/1024 grid. The last state is final.
inline FSM* MakeChain(int32_t n, FSMStatus* status) {
  FSM* fsm = FSMNew(FSMTrans, &FSMBasicClass, status);
  fsm->cls->addstates(fsm, n, status);
  for (int32_t i = 0; i + 1 < n; ++i) {
    const int32_t letter = i % 26 + 1;
    const FSMArc arc{letter, i % 5 == 0 ? 0 : letter, static_cast<float>(i % 7) / 1024.0f, i + 1};
    fsm->cls->addarcs(fsm, i, &arc, 1, status);
  }
  fsm->cls->setfinal(fsm, n - 1, 0.5f, status);
  fsm->cls->setstart(fsm, 0, status);
  return fsm;
}

// One final state with a loop x:x for each label from first to last, each
// costing its label's number / 1024.
inline FSM* MakeIdentity(int32_t first, int32_t last, FSMStatus* status) {
  FSM* fsm = FSMNew(FSMTrans, &FSMBasicClass, status);
  fsm->cls->addstates(fsm, 1, status);
  for (int32_t label = first; label <= last; ++label) {
    const FSMArc arc{label, label, static_cast<float>(label) / 1024.0f, 0};
    fsm->cls->addarcs(fsm, 0, &arc, 1, status);
  }
  fsm->cls->setfinal(fsm, 0, 0.0f, status);
  fsm->cls->setstart(fsm, 0, status);
  return fsm;
}

// A dictionary entry: letters 1 to 27, phones from phoneBase up.
struct aLexiconWord {
  std::vector<int32_t> letters;
  std::vector<int32_t> phones;
};
constexpr int32_t phoneBase = 101;
constexpr int32_t phoneCount = 50;

// Count made-up words of 2 to 10 letters with about one phone a letter.
inline std::vector<aLexiconWord> SyntheticWords(int32_t count) {
  std::vector<aLexiconWord> words(static_cast<size_t>(count));
  uint32_t seed = 2463534242u;
  auto next = [&seed] {
    seed ^= seed << 13;
    seed ^= seed >> 17;
    seed ^= seed << 5;
    return seed;
  };
  for (aLexiconWord& word : words) {
    const uint32_t length = 2 + next() % 9;
    for (uint32_t i = 0; i < length; ++i) {
      word.letters.push_back(static_cast<int32_t>(1 + next() % 26));
      if (next() % 4 != 0) word.phones.push_back(phoneBase + static_cast<int32_t>(next() % phoneCount));
    }
    if (word.phones.empty()) word.phones.push_back(phoneBase);
  }
  return words;
}

// A lexicon transducer: a letter tree (letter:epsilon arcs) whose word ends
// lead over an epsilon:phone chain to a final state of their own. The first
// phone arc carries the word's cost, (word number mod 61) / 64.
inline FSM* MakeLexicon(const std::vector<aLexiconWord>& words, FSMStatus* status) {
  FSM* fsm = FSMNew(FSMTrans, &FSMBasicClass, status);
  fsm->cls->addstates(fsm, 1, status);
  std::vector<std::vector<std::pair<int32_t, int32_t>>> children(1);  // (letter, state)
  for (size_t w = 0; w < words.size(); ++w) {
    int32_t state = 0;
    for (int32_t letter : words[w].letters) {
      int32_t child = -1;
      for (const auto& [l, s] : children[static_cast<size_t>(state)])
        if (l == letter) child = s;
      if (child < 0) {
        child = fsm->cls->addstates(fsm, 1, status);
        children[static_cast<size_t>(state)].emplace_back(letter, child);
        children.emplace_back();
        const FSMArc arc{letter, 0, 0.0f, child};
        fsm->cls->addarcs(fsm, state, &arc, 1, status);
      }
      state = child;
    }
    float cost = static_cast<float>(w % 61) / 64.0f;
    for (int32_t phone : words[w].phones) {
      const int32_t next = fsm->cls->addstates(fsm, 1, status);
      children.emplace_back();
      const FSMArc arc{0, phone, cost, next};
      fsm->cls->addarcs(fsm, state, &arc, 1, status);
      cost = 0.0f;
      state = next;
    }
    fsm->cls->setfinal(fsm, state, 0.0f, status);
  }
  fsm->cls->setstart(fsm, 0, status);
  return fsm;
}

// Number of arcs of a machine that can tell its number of states.
inline int64_t ArcCount(FSM* fsm, FSMStatus* status) {
  int64_t arcs = 0;
  for (int32_t s = 0; s < fsm->cls->numstates(fsm, status); ++s) arcs += fsm->cls->numarcs(fsm, s, status);
  return arcs;
}

// Writes a machine file of the "basic" form (the loader's header, then the
// class's own write); false when the file cannot be made.
inline bool WriteMachine(const char* path, FSM* fsm, FSMStatus* status) {
  std::FILE* file = std::fopen(path, "wb");
  if (file == nullptr) return false;
  std::fwrite("FSM\n", 1, 4, file);
  FSMWriteInt(file, 2);
  fsm->cls->write(file, fsm, status);
  return std::fclose(file) == 0;
}
