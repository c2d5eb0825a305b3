#pragma once
// The constant data of the duration model: phone classes, consonant list,
// default durations, and the factor tables of its 57 cases.

#include <cstdint>

#include "edur/duration_model.h"

// One level of a factor table; per-phone tables end with {"", -1, value}.
struct aDurationLevel {
  const char* name;
  int32_t number;
  double value;
};

struct aDurationTable {
  const aDurationLevel* levels;
  uint32_t count;
};

// A factor picks the index of one level of its table.
using aDurationFactor = uint32_t (*)(const aDurationContext& context, const aDurationTable& table);

struct aDurationFactorEntry {
  aDurationFactor factor;
  aDurationTable table;
};

constexpr unsigned aDurationCaseFactorLimit = 6;
constexpr unsigned aDurationCaseCount = 57;

// A case without a name has no factors and uses the default durations.
struct aDurationCase {
  const char* name;
  aDurationFactorEntry factors[aDurationCaseFactorLimit];
};

extern const aDurationCase theDurationCases[aDurationCaseCount];

// The phone classes.
enum aDurationPhoneClass : int32_t {
  voicedAffricateClass = 0,
  unvoicedAffricateClass = 1,
  fricativeClass = 2,
  aspirateClass = 3,
  liquidGlideClass = 4,
  nasalClass = 5,
  voicedStopClass = 6,
  unvoicedStopClass = 7,
  voicedContinuantClass = 8,
  vowelClass = 9,
  silenceClass = 10,
  unclassifiedClass = 11
};

struct aPhoneClassEntry {
  const char* name;
  int32_t phoneClass;
};
constexpr unsigned aPhoneClassCount = 73;
extern const aPhoneClassEntry thePhoneClassTable[aPhoneClassCount];

// The 32 consonant names and the list's empty end entry.
constexpr unsigned aConsonantCount = 32;
extern const char* const theConsonantNames[aConsonantCount + 1];
extern const double theDefaultDurations[aConsonantCount];

extern const double theBoundaryWeights[5];
extern const double theRateBases[13];

// The factors, each named as its tables are.
uint32_t ACC_STRESS_vwl_f(const aDurationContext& context, const aDurationTable& table);
uint32_t ID_vwl_f(const aDurationContext& context, const aDurationTable& table);
uint32_t CONST_schwa_f(const aDurationContext& context, const aDurationTable& table);
uint32_t NXT_CSTS_vwl_f(const aDurationContext& context, const aDurationTable& table);
uint32_t PRV_CSTS_vwl_f(const aDurationContext& context, const aDurationTable& table);
uint32_t VWL_BEFORE_vwl_f(const aDurationContext& context, const aDurationTable& table);
uint32_t VWL_AFTER_vwl_f(const aDurationContext& context, const aDurationTable& table);
uint32_t ACC_ivc_f(const aDurationContext& context, const aDurationTable& table);
uint32_t ID_CSTS_POS_ivc_f(const aDurationContext& context, const aDurationTable& table);
uint32_t FINAL_ivc_f(const aDurationContext& context, const aDurationTable& table);
uint32_t ID_ccl_f(const aDurationContext& context, const aDurationTable& table);
uint32_t NXT_ccl_f(const aDurationContext& context, const aDurationTable& table);
uint32_t NXT_POS_ccl(const aDurationContext& context, const aDurationTable& table);
uint32_t PRV_ccl_f(const aDurationContext& context, const aDurationTable& table);
uint32_t PRV_POS_ccl(const aDurationContext& context, const aDurationTable& table);
uint32_t PRV_STRESS_POS_ccl(const aDurationContext& context, const aDurationTable& table);
uint32_t NXT_STRESS_ccl(const aDurationContext& context, const aDurationTable& table);
uint32_t PRV_STRESS_ccl(const aDurationContext& context, const aDurationTable& table);
uint32_t NXT_STRESS_POS_ccl(const aDurationContext& context, const aDurationTable& table);

// Throws anException 34001 with the two inserts.
[[noreturn]] void RaiseDurationFailure(const char* insert1, const char* insert2, uint32_t line);
