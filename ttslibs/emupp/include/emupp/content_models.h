#pragma once
// The character-class models block analysis scores every line with: one
// per kind of content, each a table of states over eight character classes.

#include <cstddef>
#include <cstdint>

constexpr size_t contentModelCount = 9;  // GRAPHIC to ITEMSTART, in label order
constexpr size_t characterClassCount = 8;

struct aModelMove {
  int32_t next;  // -1: no move
  float cost;
};

struct aModelRow {
  aModelMove moves[characterClassCount];
  float final;  // -1.0: not final
};

struct aContentModel {
  const aModelRow* rows;
  int32_t stateCount;
};

// The class of a character code: 0 white space, 1 letter, 2 symbol or
// 8-bit, 3 digit, 4 punctuation, 5 ':' and '>', 6 '-', 7 ')'.
uint8_t CharacterClass(unsigned char c);
// Model m, 0 to 8.
const aContentModel& ContentModel(size_t m);
