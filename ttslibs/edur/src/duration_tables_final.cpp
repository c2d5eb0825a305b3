// Tables of the consonant cases at the final location.
// Sources. Tables with measured rows keep them. In the other identity
// tables (ID_ccl_f, those alike at every location in
// duration_tables_identity.cpp) the phones of the case's class keep their default
// durations (the model's default table) and every other name takes the
// mean of those, as the measured tables' common value does. In each case
// the first multiplier table without measured rows holds 1.15 at every
// level, the consonant lengthening fitted on the listening benchmark
// (bench/listening, recogniser errors in 757 words: 81 at 1.0, 62 at 1.15,
// 66 at 1.3); the other multipliers without measured rows stay 1.0.
// Generated layout: one level per entry, {name, level number, value}, in the
// order the level choosers index them. Values may be refitted; names and
// order may not change.

#include "duration_tables.h"

namespace edur_tables {

// The tables of a case share a name prefix and hold one factor for each kind of context, to be
// multiplied onto the phone's identity duration. No multiplier table of this location has measured
// rows, so the first of each case carries the lengthening and the other three stay neutral: a case
// comes to 1.15 * 1.0 * 1.0 * 1.0 = 1.15 whatever levels are chosen. The extern is needed because
// a const array at namespace scope otherwise has internal linkage, and other translation units
// could not link to it.
extern const aDurationLevel final_VAFFRIC_ccl_bursts_NXT_ccl_f[] = {
    {"VAFST", 0, 1.15}, {"UAFST", 1, 1.15}, {"FRIC", 2, 1.15},
    {"H", 3, 1.15}, {"LWYR", 4, 1.15}, {"NASAL", 5, 1.15},
    {"VCONT", 6, 1.15}, {"VOWEL", 7, 1.15}, {"SIL", 8, 1.15},
};
// The PRV list is not the NXT list with two rows added. Positions 2 to 8 name the same classes in
// both, but 0 and 1 are VSTOP and USTOP here against VAFST and UAFST there, and positions 9 and 10
// exist here alone. A level chosen for a PRV table must not index an NXT table, whose last
// position is 8.
extern const aDurationLevel final_VAFFRIC_ccl_bursts_PRV_ccl_f[] = {
    {"VSTOP", 0, 1.0}, {"USTOP", 1, 1.0}, {"FRIC", 2, 1.0},
    {"H", 3, 1.0}, {"LWYR", 4, 1.0}, {"NASAL", 5, 1.0},
    {"VCONT", 6, 1.0}, {"VOWEL", 7, 1.0}, {"SIL", 8, 1.0},
    {"VAFFRIC", 9, 1.0}, {"UAFFRIC", 10, 1.0},
};
// Position and level number are the same in each row, so swapping two rows would still compile
// and, once their values differ, give each level the other's factor.
extern const aDurationLevel final_VAFFRIC_ccl_bursts_PRV_STRESS_ccl[] = {
    {"clit", 0, 1.0}, {"0sts", 1, 1.0}, {"1sts", 2, 1.0},
};
extern const aDurationLevel final_VAFFRIC_ccl_bursts_NXT_STRESS_ccl[] = {
    {"clit", 0, 1.0}, {"0sts", 1, 1.0}, {"1sts", 2, 1.0},
};
// Closures have their own tables beside the bursts, so the two parts can be refitted apart. With
// 1.15 in both they lengthen in the same proportion, and the ratio between them stays as the
// identity durations set it.
extern const aDurationLevel final_VAFFRIC_ccl_closures_NXT_ccl_f[] = {
    {"VAFST", 0, 1.15}, {"UAFST", 1, 1.15}, {"FRIC", 2, 1.15},
    {"H", 3, 1.15}, {"LWYR", 4, 1.15}, {"NASAL", 5, 1.15},
    {"VCONT", 6, 1.15}, {"VOWEL", 7, 1.15}, {"SIL", 8, 1.15},
};
extern const aDurationLevel final_VAFFRIC_ccl_closures_PRV_ccl_f[] = {
    {"VSTOP", 0, 1.0}, {"USTOP", 1, 1.0}, {"FRIC", 2, 1.0},
    {"H", 3, 1.0}, {"LWYR", 4, 1.0}, {"NASAL", 5, 1.0},
    {"VCONT", 6, 1.0}, {"VOWEL", 7, 1.0}, {"SIL", 8, 1.0},
    {"VAFFRIC", 9, 1.0}, {"UAFFRIC", 10, 1.0},
};
extern const aDurationLevel final_VAFFRIC_ccl_closures_PRV_STRESS_ccl[] = {
    {"clit", 0, 1.0}, {"0sts", 1, 1.0}, {"1sts", 2, 1.0},
};
extern const aDurationLevel final_VAFFRIC_ccl_closures_NXT_STRESS_ccl[] = {
    {"clit", 0, 1.0}, {"0sts", 1, 1.0}, {"1sts", 2, 1.0},
};
// The 1.15 stands at all nine levels, SIL included, because the fitted lengthening belongs to the
// consonant and not to a context. Changing a single row would make the following class matter in a
// case that has no measurement of it.
extern const aDurationLevel final_UAFFRIC_ccl_bursts_NXT_ccl_f[] = {
    {"VAFST", 0, 1.15}, {"UAFST", 1, 1.15}, {"FRIC", 2, 1.15},
    {"H", 3, 1.15}, {"LWYR", 4, 1.15}, {"NASAL", 5, 1.15},
    {"VCONT", 6, 1.15}, {"VOWEL", 7, 1.15}, {"SIL", 8, 1.15},
};
extern const aDurationLevel final_UAFFRIC_ccl_bursts_PRV_ccl_f[] = {
    {"VSTOP", 0, 1.0}, {"USTOP", 1, 1.0}, {"FRIC", 2, 1.0},
    {"H", 3, 1.0}, {"LWYR", 4, 1.0}, {"NASAL", 5, 1.0},
    {"VCONT", 6, 1.0}, {"VOWEL", 7, 1.0}, {"SIL", 8, 1.0},
    {"VAFFRIC", 9, 1.0}, {"UAFFRIC", 10, 1.0},
};
extern const aDurationLevel final_UAFFRIC_ccl_bursts_PRV_STRESS_ccl[] = {
    {"clit", 0, 1.0}, {"0sts", 1, 1.0}, {"1sts", 2, 1.0},
};
extern const aDurationLevel final_UAFFRIC_ccl_bursts_NXT_STRESS_ccl[] = {
    {"clit", 0, 1.0}, {"0sts", 1, 1.0}, {"1sts", 2, 1.0},
};
extern const aDurationLevel final_UAFFRIC_ccl_closures_NXT_ccl_f[] = {
    {"VAFST", 0, 1.15}, {"UAFST", 1, 1.15}, {"FRIC", 2, 1.15},
    {"H", 3, 1.15}, {"LWYR", 4, 1.15}, {"NASAL", 5, 1.15},
    {"VCONT", 6, 1.15}, {"VOWEL", 7, 1.15}, {"SIL", 8, 1.15},
};
// A factor of 1.0 leaves the product unchanged, so the preceding class has no effect on this case
// until the rows are refitted.
extern const aDurationLevel final_UAFFRIC_ccl_closures_PRV_ccl_f[] = {
    {"VSTOP", 0, 1.0}, {"USTOP", 1, 1.0}, {"FRIC", 2, 1.0},
    {"H", 3, 1.0}, {"LWYR", 4, 1.0}, {"NASAL", 5, 1.0},
    {"VCONT", 6, 1.0}, {"VOWEL", 7, 1.0}, {"SIL", 8, 1.0},
    {"VAFFRIC", 9, 1.0}, {"UAFFRIC", 10, 1.0},
};
extern const aDurationLevel final_UAFFRIC_ccl_closures_PRV_STRESS_ccl[] = {
    {"clit", 0, 1.0}, {"0sts", 1, 1.0}, {"1sts", 2, 1.0},
};
extern const aDurationLevel final_UAFFRIC_ccl_closures_NXT_STRESS_ccl[] = {
    {"clit", 0, 1.0}, {"0sts", 1, 1.0}, {"1sts", 2, 1.0},
};
// This class has no split into bursts and closures, so one set of four tables serves it and the
// 1.15 is the whole lengthening of the case.
extern const aDurationLevel final_FRIC_ccl_S_NXT_ccl_f[] = {
    {"VAFST", 0, 1.15}, {"UAFST", 1, 1.15}, {"FRIC", 2, 1.15},
    {"H", 3, 1.15}, {"LWYR", 4, 1.15}, {"NASAL", 5, 1.15},
    {"VCONT", 6, 1.15}, {"VOWEL", 7, 1.15}, {"SIL", 8, 1.15},
};
extern const aDurationLevel final_FRIC_ccl_S_PRV_ccl_f[] = {
    {"VSTOP", 0, 1.0}, {"USTOP", 1, 1.0}, {"FRIC", 2, 1.0},
    {"H", 3, 1.0}, {"LWYR", 4, 1.0}, {"NASAL", 5, 1.0},
    {"VCONT", 6, 1.0}, {"VOWEL", 7, 1.0}, {"SIL", 8, 1.0},
    {"VAFFRIC", 9, 1.0}, {"UAFFRIC", 10, 1.0},
};
extern const aDurationLevel final_FRIC_ccl_S_PRV_STRESS_ccl[] = {
    {"clit", 0, 1.0}, {"0sts", 1, 1.0}, {"1sts", 2, 1.0},
};
extern const aDurationLevel final_FRIC_ccl_S_NXT_STRESS_ccl[] = {
    {"clit", 0, 1.0}, {"0sts", 1, 1.0}, {"1sts", 2, 1.0},
};
extern const aDurationLevel final_LWYR_ccl_L_NXT_ccl_f[] = {
    {"VAFST", 0, 1.15}, {"UAFST", 1, 1.15}, {"FRIC", 2, 1.15},
    {"H", 3, 1.15}, {"LWYR", 4, 1.15}, {"NASAL", 5, 1.15},
    {"VCONT", 6, 1.15}, {"VOWEL", 7, 1.15}, {"SIL", 8, 1.15},
};
extern const aDurationLevel final_LWYR_ccl_L_PRV_ccl_f[] = {
    {"VSTOP", 0, 1.0}, {"USTOP", 1, 1.0}, {"FRIC", 2, 1.0},
    {"H", 3, 1.0}, {"LWYR", 4, 1.0}, {"NASAL", 5, 1.0},
    {"VCONT", 6, 1.0}, {"VOWEL", 7, 1.0}, {"SIL", 8, 1.0},
    {"VAFFRIC", 9, 1.0}, {"UAFFRIC", 10, 1.0},
};
// The final location divides the preceding context by stress alone, where the onset location
// crosses stress with a position. A level number from one layout picks a wrong row in the other: 2
// is 1sts here and clit_SM there.
extern const aDurationLevel final_LWYR_ccl_L_PRV_STRESS_ccl[] = {
    {"clit", 0, 1.0}, {"0sts", 1, 1.0}, {"1sts", 2, 1.0},
};
extern const aDurationLevel final_LWYR_ccl_L_NXT_STRESS_ccl[] = {
    {"clit", 0, 1.0}, {"0sts", 1, 1.0}, {"1sts", 2, 1.0},
};
extern const aDurationLevel final_NASAL_ccl_N_NXT_ccl_f[] = {
    {"VAFST", 0, 1.15}, {"UAFST", 1, 1.15}, {"FRIC", 2, 1.15},
    {"H", 3, 1.15}, {"LWYR", 4, 1.15}, {"NASAL", 5, 1.15},
    {"VCONT", 6, 1.15}, {"VOWEL", 7, 1.15}, {"SIL", 8, 1.15},
};
extern const aDurationLevel final_NASAL_ccl_N_PRV_ccl_f[] = {
    {"VSTOP", 0, 1.0}, {"USTOP", 1, 1.0}, {"FRIC", 2, 1.0},
    {"H", 3, 1.0}, {"LWYR", 4, 1.0}, {"NASAL", 5, 1.0},
    {"VCONT", 6, 1.0}, {"VOWEL", 7, 1.0}, {"SIL", 8, 1.0},
    {"VAFFRIC", 9, 1.0}, {"UAFFRIC", 10, 1.0},
};
// This class has measured stress factors at the onset location but none here, so stress on either
// side does not change its final duration.
extern const aDurationLevel final_NASAL_ccl_N_PRV_STRESS_ccl[] = {
    {"clit", 0, 1.0}, {"0sts", 1, 1.0}, {"1sts", 2, 1.0},
};
extern const aDurationLevel final_NASAL_ccl_N_NXT_STRESS_ccl[] = {
    {"clit", 0, 1.0}, {"0sts", 1, 1.0}, {"1sts", 2, 1.0},
};
// At the onset location the burst table of this name has measured rows and the lengthening sits
// one table further on. Here it sits in this table, so a refit of the lengthening must first find
// which table of the case carries it.
extern const aDurationLevel final_VSTOP_ccl_bursts_NXT_ccl_f[] = {
    {"VAFST", 0, 1.15}, {"UAFST", 1, 1.15}, {"FRIC", 2, 1.15},
    {"H", 3, 1.15}, {"LWYR", 4, 1.15}, {"NASAL", 5, 1.15},
    {"VCONT", 6, 1.15}, {"VOWEL", 7, 1.15}, {"SIL", 8, 1.15},
};
extern const aDurationLevel final_VSTOP_ccl_bursts_PRV_ccl_f[] = {
    {"VSTOP", 0, 1.0}, {"USTOP", 1, 1.0}, {"FRIC", 2, 1.0},
    {"H", 3, 1.0}, {"LWYR", 4, 1.0}, {"NASAL", 5, 1.0},
    {"VCONT", 6, 1.0}, {"VOWEL", 7, 1.0}, {"SIL", 8, 1.0},
    {"VAFFRIC", 9, 1.0}, {"UAFFRIC", 10, 1.0},
};
extern const aDurationLevel final_VSTOP_ccl_bursts_PRV_STRESS_ccl[] = {
    {"clit", 0, 1.0}, {"0sts", 1, 1.0}, {"1sts", 2, 1.0},
};
extern const aDurationLevel final_VSTOP_ccl_bursts_NXT_STRESS_ccl[] = {
    {"clit", 0, 1.0}, {"0sts", 1, 1.0}, {"1sts", 2, 1.0},
};
extern const aDurationLevel final_VSTOP_ccl_closures_NXT_ccl_f[] = {
    {"VAFST", 0, 1.15}, {"UAFST", 1, 1.15}, {"FRIC", 2, 1.15},
    {"H", 3, 1.15}, {"LWYR", 4, 1.15}, {"NASAL", 5, 1.15},
    {"VCONT", 6, 1.15}, {"VOWEL", 7, 1.15}, {"SIL", 8, 1.15},
};
extern const aDurationLevel final_VSTOP_ccl_closures_PRV_ccl_f[] = {
    {"VSTOP", 0, 1.0}, {"USTOP", 1, 1.0}, {"FRIC", 2, 1.0},
    {"H", 3, 1.0}, {"LWYR", 4, 1.0}, {"NASAL", 5, 1.0},
    {"VCONT", 6, 1.0}, {"VOWEL", 7, 1.0}, {"SIL", 8, 1.0},
    {"VAFFRIC", 9, 1.0}, {"UAFFRIC", 10, 1.0},
};
extern const aDurationLevel final_VSTOP_ccl_closures_PRV_STRESS_ccl[] = {
    {"clit", 0, 1.0}, {"0sts", 1, 1.0}, {"1sts", 2, 1.0},
};
extern const aDurationLevel final_VSTOP_ccl_closures_NXT_STRESS_ccl[] = {
    {"clit", 0, 1.0}, {"0sts", 1, 1.0}, {"1sts", 2, 1.0},
};
// The phones p, t and k have their own durations and the other 29 names take the arithmetic mean,
// (0.0415 + 0.01875 + 0.04825) / 3 = 0.036167, which must be recomputed if one of the three is
// refitted. The closing row with the empty name stands at position 32 but has level number -1, so
// position and level number agree from 0 to 31 and not beyond.
extern const aDurationLevel final_USTOP_ccl_bursts_ID_ccl_f[] = {
    {"p", 0, 0.0415}, {"t", 1, 0.01875}, {"k", 2, 0.04825}, {"pcl", 3, 0.036167},
    {"tcl", 4, 0.036167}, {"kcl", 5, 0.036167}, {"C", 6, 0.036167}, {"Ccl", 7, 0.036167},
    {"b", 8, 0.036167}, {"d", 9, 0.036167}, {"g", 10, 0.036167}, {"j", 11, 0.036167},
    {"bcl", 12, 0.036167}, {"dcl", 13, 0.036167}, {"gcl", 14, 0.036167}, {"jcl", 15, 0.036167},
    {"l", 16, 0.036167}, {"w", 17, 0.036167}, {"y", 18, 0.036167}, {"r", 19, 0.036167},
    {"n", 20, 0.036167}, {"m", 21, 0.036167}, {"G", 22, 0.036167}, {"s", 23, 0.036167},
    {"S", 24, 0.036167}, {"f", 25, 0.036167}, {"T", 26, 0.036167}, {"z", 27, 0.036167},
    {"Z", 28, 0.036167}, {"v", 29, 0.036167}, {"D", 30, 0.036167}, {"h", 31, 0.036167},
    {"", -1, 0.0},
};
// Traced through the case, p comes to 0.0415 * 1.15 = 0.047725 and t to 0.01875 * 1.15 =
// 0.0215625, in any context, since the three tables that follow are 1.0 throughout.
extern const aDurationLevel final_USTOP_ccl_bursts_NXT_ccl_f[] = {
    {"VAFST", 0, 1.15}, {"UAFST", 1, 1.15}, {"FRIC", 2, 1.15},
    {"H", 3, 1.15}, {"LWYR", 4, 1.15}, {"NASAL", 5, 1.15},
    {"VCONT", 6, 1.15}, {"VOWEL", 7, 1.15}, {"SIL", 8, 1.15},
};
extern const aDurationLevel final_USTOP_ccl_bursts_PRV_ccl_f[] = {
    {"VSTOP", 0, 1.0}, {"USTOP", 1, 1.0}, {"FRIC", 2, 1.0},
    {"H", 3, 1.0}, {"LWYR", 4, 1.0}, {"NASAL", 5, 1.0},
    {"VCONT", 6, 1.0}, {"VOWEL", 7, 1.0}, {"SIL", 8, 1.0},
    {"VAFFRIC", 9, 1.0}, {"UAFFRIC", 10, 1.0},
};
extern const aDurationLevel final_USTOP_ccl_bursts_PRV_STRESS_ccl[] = {
    {"clit", 0, 1.0}, {"0sts", 1, 1.0}, {"1sts", 2, 1.0},
};
extern const aDurationLevel final_USTOP_ccl_bursts_NXT_STRESS_ccl[] = {
    {"clit", 0, 1.0}, {"0sts", 1, 1.0}, {"1sts", 2, 1.0},
};
// The closures start directly with a multiplier table because their identity durations are alike
// at every location and are kept with the shared ones; the bursts above have an identity table of
// their own.
extern const aDurationLevel final_USTOP_ccl_closures_NXT_ccl_f[] = {
    {"VAFST", 0, 1.15}, {"UAFST", 1, 1.15}, {"FRIC", 2, 1.15},
    {"H", 3, 1.15}, {"LWYR", 4, 1.15}, {"NASAL", 5, 1.15},
    {"VCONT", 6, 1.15}, {"VOWEL", 7, 1.15}, {"SIL", 8, 1.15},
};
extern const aDurationLevel final_USTOP_ccl_closures_PRV_ccl_f[] = {
    {"VSTOP", 0, 1.0}, {"USTOP", 1, 1.0}, {"FRIC", 2, 1.0},
    {"H", 3, 1.0}, {"LWYR", 4, 1.0}, {"NASAL", 5, 1.0},
    {"VCONT", 6, 1.0}, {"VOWEL", 7, 1.0}, {"SIL", 8, 1.0},
    {"VAFFRIC", 9, 1.0}, {"UAFFRIC", 10, 1.0},
};
extern const aDurationLevel final_USTOP_ccl_closures_PRV_STRESS_ccl[] = {
    {"clit", 0, 1.0}, {"0sts", 1, 1.0}, {"1sts", 2, 1.0},
};
extern const aDurationLevel final_USTOP_ccl_closures_NXT_STRESS_ccl[] = {
    {"clit", 0, 1.0}, {"0sts", 1, 1.0}, {"1sts", 2, 1.0},
};
// This case follows the USTOP one directly and ends the location. The final location has no H
// case, while the onset location has one between FRIC and LWYR, so the two sets of cases cannot be
// walked in step.
extern const aDurationLevel final_VCONT_ccl_Z_NXT_ccl_f[] = {
    {"VAFST", 0, 1.15}, {"UAFST", 1, 1.15}, {"FRIC", 2, 1.15},
    {"H", 3, 1.15}, {"LWYR", 4, 1.15}, {"NASAL", 5, 1.15},
    {"VCONT", 6, 1.15}, {"VOWEL", 7, 1.15}, {"SIL", 8, 1.15},
};
extern const aDurationLevel final_VCONT_ccl_Z_PRV_ccl_f[] = {
    {"VSTOP", 0, 1.0}, {"USTOP", 1, 1.0}, {"FRIC", 2, 1.0},
    {"H", 3, 1.0}, {"LWYR", 4, 1.0}, {"NASAL", 5, 1.0},
    {"VCONT", 6, 1.0}, {"VOWEL", 7, 1.0}, {"SIL", 8, 1.0},
    {"VAFFRIC", 9, 1.0}, {"UAFFRIC", 10, 1.0},
};
extern const aDurationLevel final_VCONT_ccl_Z_PRV_STRESS_ccl[] = {
    {"clit", 0, 1.0}, {"0sts", 1, 1.0}, {"1sts", 2, 1.0},
};
extern const aDurationLevel final_VCONT_ccl_Z_NXT_STRESS_ccl[] = {
    {"clit", 0, 1.0}, {"0sts", 1, 1.0}, {"1sts", 2, 1.0},
};

}  // namespace edur_tables
