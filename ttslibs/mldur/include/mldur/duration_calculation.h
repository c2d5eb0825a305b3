#pragma once
// The duration of every phone of a word from the duration information's
// decision tree: factor values, branch choice, leaf parameters.

#include <cstdint>
#include <string>
#include <vector>

#include "mldur/duration_information.h"
#include "mldurcom/phone_cursor.h"

class aWord;

// The shared information and the channel's factor values (one list per
// factor-map entry, reused for every phone).
struct anMLDurationContext {
  explicit anMLDurationContext(const anMLDurationInformation &Information)
      : information(&Information), factorValues(Information.factorMap.size()) {}
  const anMLDurationInformation *information;
  std::vector<anMLDurationLevel> factorValues;
};

// Gives the word's phonemes their durations and times from StartTime on
// (milliseconds); returns the time the word takes. Scale multiplies the
// computed durations, not the preset ones.
uint32_t MLWordDurations(aWord &Word, uint32_t StartTime, double Scale, anMLDurationContext &Context);
// Error 42809 naming what in the tree cannot be timed, as anException.
[[noreturn]] void RaiseUntimableTree(const std::string &Fault);

// The phone's duration in seconds.
double MLPhoneDuration(const aPhoneCursor &Phone, anMLDurationContext &Context);

void GetUniversalFactorValues(const aPhoneCursor &Phone, const std::vector<int32_t> &FactorMap,
                              std::vector<anMLDurationLevel> &FactorValues);
const std::vector<anMLDurationLeafFactor> *FindMLDurationLeaf(const anMLDurationNode *Node,
                                                             const std::vector<anMLDurationLevel> &FactorValues);
const anMLDurationNode *ChooseMLDurationBranch(const anMLDurationNode &Node,
                                               const std::vector<anMLDurationLevel> &FactorValues);
bool MatchMLDurationBranch(const anMLDurationBranch &Branch, const std::vector<anMLDurationLevel> &FactorValues,
                           double &Score);
bool MatchMLDurationTest(const anMLDurationTest &Test, const std::vector<anMLDurationLevel> &FactorValues,
                         int32_t &Priority);
int32_t BestMLDurationLevel(const anMLDurationLevel &Values, const std::vector<anMLDurationLevel> &Levels);
bool MLDurationLevelsMatch(const anMLDurationLevel &Values, const anMLDurationLevel &Pattern);
double CalculateMLDuration(const std::vector<anMLDurationLeafFactor> &LeafFactors,
                           const std::vector<anMLDurationLevel> &FactorValues, int32_t Method);
