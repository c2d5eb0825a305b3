// Phone durations from the decision tree of the duration information.

#include "mldur/duration_calculation.h"

#include <cmath>
#include <string>

#include "common/phonemes/phoneme_inventory.h"
#include "common/tree/phoneme.h"
#include "common/tree/word.h"
#include "cppbase/exception.h"
#include "mldurcom/universal_factors.h"

namespace {

[[noreturn]] void Raise(uint16_t Number, const char *Text, std::string Insert1, std::string Insert2 = std::string()) {
  anException(fatalError, aMessage(Number, fatalErrorSeverity, Text, TTS_HERE, std::move(Insert1), std::move(Insert2)))
      .raise();
}

// The value of leaf factor I: its best matching parameter's, else 0.0.
double MLDurationParameterValue(const anMLDurationLeafFactor &Factor, const anMLDurationLevel &Values) {
  // -1 stands for no match yet, so real priorities must differ from it. The smallest priority wins
  // and the first of equals stays: matches with priorities 2, 0 and 0 and values 0.08, 0.05 and
  // 0.07 give 0.05.
  int32_t best = -1;
  double value = 0.0;
  for (const anMLDurationParameter &parameter : Factor.parameters)
    if ((best == -1 || parameter.level.priority < best) && MLDurationLevelsMatch(Values, parameter.level)) {
      value = parameter.value;
      best = parameter.level.priority;
    }
  return value;
}

// Factor i is paired with value i by position; universalFactor is not consulted, so a leaf may not
// have more factors than the factor map.
double SumMLDurationParameters(const std::vector<anMLDurationLeafFactor> &Factors,
                               const std::vector<anMLDurationLevel> &Values) {
  double total = 0.0;
  // The flag makes the zero check skip the factor after a checked one. If all factors have
  // parameters, the total is checked after factors 0, 2, 4 and so on. A first factor that gives
  // 0.0 therefore ends the sum at once, whatever the later ones hold.
  bool flag = false;
  for (std::size_t i = 0; i < Factors.size(); ++i) {
    total = MLDurationParameterValue(Factors[i], Values[i]) + total;
    if (flag) flag = false;
    else if (!Factors[i].parameters.empty()) {
      flag = true;
      if (total == 0.0) break;
    }
  }
  return total;
}

double MultiplyMLDurationParameters(const std::vector<anMLDurationLeafFactor> &Factors,
                                    const std::vector<anMLDurationLevel> &Values) {
  // A leaf without factors gives 0.0, which sends MLPhoneDuration to the default duration, while
  // one whose factors all fail to match gives 1.0.
  double product = Factors.empty() ? 0.0 : 1.0;
  bool flag = false;
  for (std::size_t i = 0; i < Factors.size(); ++i) {
    const double value = MLDurationParameterValue(Factors[i], Values[i]);
    bool end = false;
    if (flag) flag = false;
    else if (!Factors[i].parameters.empty()) {
      flag = true;
      end = product == 0.0;
    }
    // 0.0 means no match and is left out, as it would wipe out the product: 0.1, 0.0 and 2.0 give
    // 0.2.
    if (value != 0.0) product = value * product;
    if (end) break;
  }
  return product;
}

uint32_t Milliseconds(double Seconds) {
  // Fractions are cut off, not rounded: 0.0857 s becomes 85 ms.
  const double ms = std::trunc(Seconds * 1000.0);
  if (!(ms > 0.0)) return 0; // negative or NaN
  // The cap keeps the conversion within range, since converting a larger double to uint32_t is
  // undefined, and keeps the largest uint32_t from being returned.
  return ms >= 4294967294.0 ? 4294967294u : static_cast<uint32_t>(ms);
}

} // namespace

// FactorValues needs an entry for each entry of FactorMap, as the constructor of
// anMLDurationContext provides. The entries are overwritten for every phone, so the results hold
// only until the next call.
void GetUniversalFactorValues(const aPhoneCursor &Phone, const std::vector<int32_t> &FactorMap,
                              std::vector<anMLDurationLevel> &FactorValues) {
  for (std::size_t i = 0; i < FactorMap.size(); ++i) {
    const int32_t row = FactorMap[i];
    if (row < 0 || static_cast<uint32_t>(row) >= UniversalFactorCount())
      Raise(42502, "INTERNAL Error: unknown numItemsType '%(1)' for ufactor '%(2)'.",
            std::to_string(static_cast<uint32_t>(row)), std::to_string(UniversalFactorCount()));
    anMLDurationLevel &values = FactorValues[i];
    // Items of the previous phone are cleared while itemCount still tells how many there are.
    for (int32_t k = 0; k < values.itemCount; ++k) values.items[k].clear();
    aFactorAccessFunction access = UniversalFactorAccessFunction(static_cast<uint32_t>(row));
    if (access == nullptr)
      Raise(42503, "INTERNAL Error: no access function defined for universal factor '%(1)'.",
            UniversalFactorName(static_cast<uint32_t>(row)));
    // A count of 0 is allowed and means that the factor has no value for this phone.
    values.itemCount = access(Phone, values.items);
  }
}

bool MLDurationLevelsMatch(const anMLDurationLevel &Values, const anMLDurationLevel &Pattern) {
  // This comes before the comparison of the counts, so a factor without a value simply fails to
  // match and does not raise 42501.
  if (Values.itemCount == 0) return false;
  if (Values.itemCount != Pattern.itemCount)
    Raise(42501, "Error:  Number of items for levels do not match ('%(1)' != '%(2)').",
          std::to_string(static_cast<uint32_t>(Values.itemCount)), std::to_string(static_cast<uint32_t>(Pattern.itemCount)));
  for (int32_t k = 0; k < Values.itemCount; ++k)
    if (!OperandEqual(Values.items[k], Pattern.items[k])) return false;
  return true;
}

// Returns the priority of the best match, not its index, and -1 when nothing matches.
int32_t BestMLDurationLevel(const anMLDurationLevel &Values, const std::vector<anMLDurationLevel> &Levels) {
  int32_t best = -1;
  for (const anMLDurationLevel &level : Levels)
    if ((best == -1 || level.priority < best) && MLDurationLevelsMatch(Values, level)) best = level.priority;
  return best;
}

bool MatchMLDurationTest(const anMLDurationTest &Test, const std::vector<anMLDurationLevel> &FactorValues,
                         int32_t &Priority) {
  // The reader keeps positions inside the factor map.
  Priority = BestMLDurationLevel(FactorValues.at(Test.factorPosition), Test.levels);
  if (Test.includeExclude == 1) return Priority != -1;
  // An exclude test succeeds just when nothing matched, so the caller then receives -1 as
  // Priority.
  if (Test.includeExclude == 2) return Priority == -1;
  return false;
}

bool MatchMLDurationBranch(const anMLDurationBranch &Branch, const std::vector<anMLDurationLevel> &FactorValues,
                           double &Score) {
  uint32_t sum = 0;
  for (const anMLDurationTest &test : Branch.tests) {
    int32_t priority = -1;
    if (!MatchMLDurationTest(test, FactorValues, priority)) return false;
    // The sum is unsigned and wraps. An exclude test adds 4294967295, which amounts to subtracting
    // one: with an include test of priority 3 the sum is 2 and the score 1. An exclude test alone
    // scores 4294967295 and loses to any lower score. The division drops fractions, so priorities
    // 1 and 2 also give 1.
    sum += static_cast<uint32_t>(priority);
  }
  // A branch without tests matches with the best score there is.
  Score = Branch.tests.empty() ? 0.0 : static_cast<double>(sum / static_cast<uint32_t>(Branch.tests.size()));
  return true;
}

const anMLDurationNode *ChooseMLDurationBranch(const anMLDurationNode &Node,
                                               const std::vector<anMLDurationLevel> &FactorValues) {
  // Scores are never negative, so -1.0 can mark that no branch has matched yet. The lowest score
  // wins, and of equal scores the earlier branch, which makes the order of branches significant.
  double best = -1.0;
  const anMLDurationNode *child = nullptr;
  for (const anMLDurationBranch &branch : Node.branches) {
    double score = 0.0;
    if (MatchMLDurationBranch(branch, FactorValues, score) && (best == -1.0 || score < best)) {
      best = score;
      child = branch.child.get();
    }
  }
  return child;
}

const std::vector<anMLDurationLeafFactor> *FindMLDurationLeaf(const anMLDurationNode *Node,
                                                             const std::vector<anMLDurationLevel> &FactorValues) {
  while (Node != nullptr && Node->type == innerDurationNode) Node = ChooseMLDurationBranch(*Node, FactorValues);
  // Null means that some inner node had no matching branch. Otherwise the result points into the
  // decision tree and lives as long as the information does.
  return Node != nullptr ? &Node->leafFactors : nullptr;
}

double CalculateMLDuration(const std::vector<anMLDurationLeafFactor> &LeafFactors,
                           const std::vector<anMLDurationLevel> &FactorValues, int32_t Method) {
  switch (Method) {
  case 1: {
    const double sum = SumMLDurationParameters(LeafFactors, FactorValues);
    // exp(0) would be 1, a whole second, so an empty sum stays 0.0 and leads to the default
    // duration. A sum of -2.5 gives about 0.082 s.
    return sum == 0.0 ? 0.0 : std::exp(sum);
  }
  case 2: return SumMLDurationParameters(LeafFactors, FactorValues);
  case 3: return MultiplyMLDurationParameters(LeafFactors, FactorValues);
  default:
    Raise(42504, "INTERNAL Error: invalid calcuation type '%(1)'.", std::to_string(static_cast<uint32_t>(Method)));
  }
}

double MLPhoneDuration(const aPhoneCursor &Phone, anMLDurationContext &Context) {
  const anMLDurationInformation &information = *Context.information;
  // The values must be filled first, since both the branch tests and the leaf parameters read
  // them.
  GetUniversalFactorValues(Phone, information.factorMap, Context.factorValues);
  if (const auto *leaf = FindMLDurationLeaf(information.root.get(), Context.factorValues)) {
    const double d = CalculateMLDuration(*leaf, Context.factorValues, information.calculationMethod);
    // 0.0 counts as no result and falls through to the default, as a missing leaf does. Negative
    // results are returned as they are and become 0 in Milliseconds.
    if (d != 0.0) return d;
  }
  const aPhonemeDefinition *definition = Phone.phoneme->definition();
  // The inventory's default is in milliseconds, this function's result in seconds.
  return definition != nullptr ? definition->defaultDuration() * 0.001 : 0.0;
}

void RaiseUntimableTree(const std::string &Fault) {
  anException(dataError, aMessage(42809, errorSeverity, "multilingual duration: The tree cannot be timed: %(1).",
                                  TTS_HERE, Fault))
      .raise();
}

// Walks the word with a cursor and gives each phoneme its start, duration and end. A stop without
// a duration takes two rounds, closure and then burst, and t moves on only after the second.
uint32_t MLWordDurations(aWord &Word, uint32_t StartTime, double Scale, anMLDurationContext &Context) {
  aPhoneCursor cursor = aPhoneCursor::At(Word.firstPhoneme());
  const aPhoneme *last = Word.lastPhoneme();
  uint32_t t = StartTime;
  // Handed to advance at the end of a round: true after a computed phoneme, false after a preset
  // one, which is done in a single round and has to be left as a whole.
  bool split = false;
  double closure = 0.0;
  for (;;) {
    // The cursor may leave a word whose phonemes are linked amiss for a
    // silence or the end of the tree.
    auto *node = dynamic_cast<aPhoneme *>(cursor.phoneme);
    if (node == nullptr)
      RaiseUntimableTree("the phonemes of the word \"" + std::string(Word.orthography().text()) +
                         "\" do not run from its first to its last");
    aPhoneme &phoneme = *node;
    phoneme.startTimeField = t;
    if (phoneme.durationField == UndefinedTiming) {
      split = true;
      const double d = MLPhoneDuration(cursor, Context) * Scale;
      if (cursor.part == closurePart) {
        // The closure is only remembered here. durationField must still be undefined when the
        // burst comes round, or that round would take the branch for preset durations.
        closure = d;
        aPhoneCursor::advance(1, cursor, cursor, true);
        continue;
      }
      if (cursor.part == burstPart) {
        // Each part is cut to whole milliseconds by itself: 0.0405 s and 0.0208 s give 40 and 20.
        phoneme.assignClosureDuration(Milliseconds(closure));
        phoneme.assignBurstDuration(Milliseconds(d));
      } else {
        phoneme.assignDuration(Milliseconds(d));
      }
      closure = 0.0;
    } else {
      // Tree durations are plain milliseconds: a stop keeps its parts, or
      // gets the whole duration as its burst.
      if (IsStopPhoneme(phoneme) && phoneme.closureDurationField == UndefinedTiming &&
          phoneme.burstDurationField == UndefinedTiming) {
        // The duration is saved first, because assigning the parts may change durationField.
        const uint32_t m = phoneme.durationField;
        phoneme.assignClosureDuration(0);
        phoneme.assignBurstDuration(m);
      }
      split = false;
    }
    phoneme.endTimeField = t + phoneme.durationField;
    t = phoneme.endTimeField;
    // The walk ends by identity with the last phoneme. If the links never lead there, the check at
    // the top of the loop raises 42809 once the cursor is no longer on a phoneme.
    if (&phoneme == last) return t - StartTime;
    aPhoneCursor::advance(1, cursor, cursor, split);
  }
}
