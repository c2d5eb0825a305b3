// Character classes and content models of block analysis. The item-start
// model is exact; the eight weighted models here are small stand-ins of the
// right shape (state 0 not final, every other state final, no missing
// moves) until trained tables are available.

#include "emupp/content_models.h"

#include <array>
#include <string_view>

namespace {

using aClassCosts = std::array<float, characterClassCount>;

// A two-state model: the first character's costs, then a loop.
struct aTwoStateModel {
  aModelRow rows[2];

  explicit aTwoStateModel(const aClassCosts& costs) : aTwoStateModel(costs, costs) {}
  aTwoStateModel(const aClassCosts& first, const aClassCosts& loop) {
    for (size_t c = 0; c < characterClassCount; ++c) {
      rows[0].moves[c] = {1, first[c]};
      rows[1].moves[c] = {1, loop[c]};
    }
    rows[0].final = -1.0f;
    rows[1].final = 0.0f;
  }
};

//                                white letter symbol digit punct  :>     -      )
const aTwoStateModel graphicModel({1.0f, 2.0f, 0.3f, 1.5f, 0.8f, 0.5f, 0.3f, 0.5f},
                                  {0.3f, 2.0f, 0.2f, 1.5f, 0.6f, 0.4f, 0.2f, 0.4f});
const aTwoStateModel headlineModel({0.5f, 0.6f, 1.5f, 0.8f, 0.9f, 0.9f, 0.9f, 0.9f});
const aTwoStateModel itemModel({0.5f, 0.55f, 1.5f, 0.7f, 0.6f, 1.0f, 0.8f, 0.8f});
const aTwoStateModel ptextModel({0.3f, 0.4f, 1.2f, 0.8f, 0.5f, 0.9f, 0.7f, 0.7f});
const aTwoStateModel sigModel({0.5f, 0.6f, 1.0f, 0.6f, 0.8f, 0.8f, 0.6f, 0.8f});
const aTwoStateModel tableModel({0.25f, 0.6f, 1.2f, 0.4f, 0.7f, 1.0f, 0.6f, 0.8f});
const aTwoStateModel addressModel({0.5f, 0.6f, 1.0f, 0.7f, 0.8f, 0.8f, 0.8f, 0.8f});
const aTwoStateModel quotedModel({3.0f, 3.0f, 3.0f, 3.0f, 3.0f, 0.1f, 3.0f, 3.0f},
                                 {0.35f, 0.45f, 1.2f, 0.85f, 0.55f, 0.5f, 0.75f, 0.75f});

constexpr aModelMove no{-1, 0.0f};
constexpr aModelMove to5{5, 0.0f};
// Item start: one or two blanks and a hyphen; digits and a punctuation mark
// or ')'; a punctuation mark, digits and ')'.
constexpr aModelRow itemStartRows[] = {
    {{{1, 0.0f}, no, no, {2, 0.0f}, {3, 0.0f}, no, no, no}, -1.0f},
    {{{4, 0.0f}, no, no, no, no, no, to5, no}, -1.0f},
    {{no, no, no, {2, 0.0f}, to5, no, no, to5}, -1.0f},
    {{no, no, no, {6, 0.0f}, no, no, no, no}, -1.0f},
    {{no, no, no, no, no, no, to5, no}, -1.0f},
    {{to5, to5, to5, to5, to5, to5, to5, to5}, 0.0f},
    {{no, no, no, {6, 0.0f}, no, no, no, to5}, -1.0f},
};

const aContentModel models[contentModelCount] = {
    {graphicModel.rows, 2}, {headlineModel.rows, 2}, {itemModel.rows, 2},
    {ptextModel.rows, 2},   {sigModel.rows, 2},      {tableModel.rows, 2},
    {addressModel.rows, 2}, {quotedModel.rows, 2},   {itemStartRows, 7}};

std::array<uint8_t, 256> MakeClasses() {
  std::array<uint8_t, 256> classes{};
  classes.fill(2);
  for (unsigned char c : {'\0', '\t', '\n', '\v', '\f', '\r', ' '}) classes[c] = 0;
  for (int c = 'A'; c <= 'Z'; ++c) classes[c] = classes[c + 'a' - 'A'] = 1;
  for (int c = '0'; c <= '9'; ++c) classes[c] = 3;
  for (unsigned char c : std::string_view("!\"'(,.;?`")) classes[c] = 4;
  classes[':'] = classes['>'] = 5;
  classes['-'] = 6;
  classes[')'] = 7;
  return classes;
}

const std::array<uint8_t, 256> characterClasses = MakeClasses();

}  // namespace

uint8_t CharacterClass(unsigned char c) { return characterClasses[c]; }

const aContentModel& ContentModel(size_t m) { return models[m]; }
