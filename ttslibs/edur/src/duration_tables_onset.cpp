// Tables of the consonant cases at the onset location.
// Sources. Tables with measured rows keep them. In the other identity
// tables (ID_ccl_f, those alike at every location in
// duration_tables_identity.cpp) the phones of the case's class keep their default
// durations (the model's default table) and every other name takes the
// mean of those, as the measured tables' common value does. In each case
// the first multiplier table without measured rows holds 1.4 at every
// level: the consonant lengthening fitted on the listening benchmark
// (bench/listening, recogniser errors in 757 words: 81 at 1.0, 62 at 1.15,
// 66 at 1.3, all locations alike), then raised at the word's onset, where
// a consonant after a stop ("pushed the", "kept the") was lost (unpredictable
// sentences, errors in 1750 words: 550 at 1.15, 534 at 1.4); the other
// multipliers without measured rows stay 1.0.
// Generated layout: one level per entry, {name, level number, value}, in the
// order the level choosers index them. Values may be refitted; names and
// order may not change.

#include "duration_tables.h"

namespace edur_tables {

// At the onset the preceding context is crossed with a position, so a case has an NXT table of 9
// levels, a PRV_POS table of 33, a PRV_STRESS_POS table of 9 and an NXT_STRESS table of 3, and
// some cases put an identity table of their own in front. The factors multiply the identity
// duration. Which table carries the 1.4 depends on the case: measured rows in NXT push it to
// PRV_POS, and measured rows in both push it to PRV_STRESS_POS.
extern const aDurationLevel onset_VAFFRIC_ccl_bursts_NXT_ccl_f[] = {
    {"VAFST", 0, 1.4}, {"UAFST", 1, 1.4}, {"FRIC", 2, 1.4},
    {"H", 3, 1.4}, {"LWYR", 4, 1.4}, {"NASAL", 5, 1.4},
    {"VCONT", 6, 1.4}, {"VOWEL", 7, 1.4}, {"SIL", 8, 1.4},
};
// The 33 levels are 11 classes by 3 positions with the position running fastest: level = 3 * class
// + position, where the classes count from 0 in the order listed and WI, SI and SM count 0, 1 and
// 2. FRIC_SM is 3 * 2 + 2 = 8 and UAFFRIC_SM is 3 * 10 + 2 = 32. Moving one class would shift the
// levels of those it passes by three.
extern const aDurationLevel onset_VAFFRIC_ccl_bursts_PRV_POS_ccl[] = {
    {"VSTOP_WI", 0, 1.0}, {"VSTOP_SI", 1, 1.0}, {"VSTOP_SM", 2, 1.0},
    {"USTOP_WI", 3, 1.0}, {"USTOP_SI", 4, 1.0}, {"USTOP_SM", 5, 1.0},
    {"FRIC_WI", 6, 1.0}, {"FRIC_SI", 7, 1.0}, {"FRIC_SM", 8, 1.0},
    {"H_WI", 9, 1.0}, {"H_SI", 10, 1.0}, {"H_SM", 11, 1.0},
    {"LWYR_WI", 12, 1.0}, {"LWYR_SI", 13, 1.0}, {"LWYR_SM", 14, 1.0},
    {"NASAL_WI", 15, 1.0}, {"NASAL_SI", 16, 1.0}, {"NASAL_SM", 17, 1.0},
    {"VCONT_WI", 18, 1.0}, {"VCONT_SI", 19, 1.0}, {"VCONT_SM", 20, 1.0},
    {"VOWEL_WI", 21, 1.0}, {"VOWEL_SI", 22, 1.0}, {"VOWEL_SM", 23, 1.0},
    {"SIL_WI", 24, 1.0}, {"SIL_SI", 25, 1.0}, {"SIL_SM", 26, 1.0},
    {"VAFFRIC_WI", 27, 1.0}, {"VAFFRIC_SI", 28, 1.0}, {"VAFFRIC_SM", 29, 1.0},
    {"UAFFRIC_WI", 30, 1.0}, {"UAFFRIC_SI", 31, 1.0}, {"UAFFRIC_SM", 32, 1.0},
};
// Stress and position are crossed in the same way, level = 3 * stress + position, so 0sts_SM is 3
// * 1 + 2 = 5.
extern const aDurationLevel onset_VAFFRIC_ccl_bursts_PRV_STRESS_POS_ccl[] = {
    {"clit_WI", 0, 1.0}, {"clit_SI", 1, 1.0}, {"clit_SM", 2, 1.0},
    {"0sts_WI", 3, 1.0}, {"0sts_SI", 4, 1.0}, {"0sts_SM", 5, 1.0},
    {"1sts_WI", 6, 1.0}, {"1sts_SI", 7, 1.0}, {"1sts_SM", 8, 1.0},
};
// The following stress is not crossed with a position, so the two stress tables of a case need
// levels worked out separately: 1 means 0sts here but clit_SI in the PRV_STRESS_POS table.
extern const aDurationLevel onset_VAFFRIC_ccl_bursts_NXT_STRESS_ccl[] = {
    {"clit", 0, 1.0}, {"0sts", 1, 1.0}, {"1sts", 2, 1.0},
};
// The closures carry a 1.4 of their own, since the one in the burst tables does not reach them.
// Changing it in one part alone would shift the balance between closure and burst.
extern const aDurationLevel onset_VAFFRIC_ccl_closures_NXT_ccl_f[] = {
    {"VAFST", 0, 1.4}, {"UAFST", 1, 1.4}, {"FRIC", 2, 1.4},
    {"H", 3, 1.4}, {"LWYR", 4, 1.4}, {"NASAL", 5, 1.4},
    {"VCONT", 6, 1.4}, {"VOWEL", 7, 1.4}, {"SIL", 8, 1.4},
};
extern const aDurationLevel onset_VAFFRIC_ccl_closures_PRV_POS_ccl[] = {
    {"VSTOP_WI", 0, 1.0}, {"VSTOP_SI", 1, 1.0}, {"VSTOP_SM", 2, 1.0},
    {"USTOP_WI", 3, 1.0}, {"USTOP_SI", 4, 1.0}, {"USTOP_SM", 5, 1.0},
    {"FRIC_WI", 6, 1.0}, {"FRIC_SI", 7, 1.0}, {"FRIC_SM", 8, 1.0},
    {"H_WI", 9, 1.0}, {"H_SI", 10, 1.0}, {"H_SM", 11, 1.0},
    {"LWYR_WI", 12, 1.0}, {"LWYR_SI", 13, 1.0}, {"LWYR_SM", 14, 1.0},
    {"NASAL_WI", 15, 1.0}, {"NASAL_SI", 16, 1.0}, {"NASAL_SM", 17, 1.0},
    {"VCONT_WI", 18, 1.0}, {"VCONT_SI", 19, 1.0}, {"VCONT_SM", 20, 1.0},
    {"VOWEL_WI", 21, 1.0}, {"VOWEL_SI", 22, 1.0}, {"VOWEL_SM", 23, 1.0},
    {"SIL_WI", 24, 1.0}, {"SIL_SI", 25, 1.0}, {"SIL_SM", 26, 1.0},
    {"VAFFRIC_WI", 27, 1.0}, {"VAFFRIC_SI", 28, 1.0}, {"VAFFRIC_SM", 29, 1.0},
    {"UAFFRIC_WI", 30, 1.0}, {"UAFFRIC_SI", 31, 1.0}, {"UAFFRIC_SM", 32, 1.0},
};
extern const aDurationLevel onset_VAFFRIC_ccl_closures_PRV_STRESS_POS_ccl[] = {
    {"clit_WI", 0, 1.0}, {"clit_SI", 1, 1.0}, {"clit_SM", 2, 1.0},
    {"0sts_WI", 3, 1.0}, {"0sts_SI", 4, 1.0}, {"0sts_SM", 5, 1.0},
    {"1sts_WI", 6, 1.0}, {"1sts_SI", 7, 1.0}, {"1sts_SM", 8, 1.0},
};
extern const aDurationLevel onset_VAFFRIC_ccl_closures_NXT_STRESS_ccl[] = {
    {"clit", 0, 1.0}, {"0sts", 1, 1.0}, {"1sts", 2, 1.0},
};
// No multiplier of this case has measured rows, so the product is 1.4 in any context and the
// identity duration alone tells one phone from another.
extern const aDurationLevel onset_UAFFRIC_ccl_bursts_NXT_ccl_f[] = {
    {"VAFST", 0, 1.4}, {"UAFST", 1, 1.4}, {"FRIC", 2, 1.4},
    {"H", 3, 1.4}, {"LWYR", 4, 1.4}, {"NASAL", 5, 1.4},
    {"VCONT", 6, 1.4}, {"VOWEL", 7, 1.4}, {"SIL", 8, 1.4},
};
// This table is neutral because the NXT table before it took the 1.4. Should that one be given
// measured rows, the 1.4 has to move here, as in the FRIC case, or the case loses its lengthening.
extern const aDurationLevel onset_UAFFRIC_ccl_bursts_PRV_POS_ccl[] = {
    {"VSTOP_WI", 0, 1.0}, {"VSTOP_SI", 1, 1.0}, {"VSTOP_SM", 2, 1.0},
    {"USTOP_WI", 3, 1.0}, {"USTOP_SI", 4, 1.0}, {"USTOP_SM", 5, 1.0},
    {"FRIC_WI", 6, 1.0}, {"FRIC_SI", 7, 1.0}, {"FRIC_SM", 8, 1.0},
    {"H_WI", 9, 1.0}, {"H_SI", 10, 1.0}, {"H_SM", 11, 1.0},
    {"LWYR_WI", 12, 1.0}, {"LWYR_SI", 13, 1.0}, {"LWYR_SM", 14, 1.0},
    {"NASAL_WI", 15, 1.0}, {"NASAL_SI", 16, 1.0}, {"NASAL_SM", 17, 1.0},
    {"VCONT_WI", 18, 1.0}, {"VCONT_SI", 19, 1.0}, {"VCONT_SM", 20, 1.0},
    {"VOWEL_WI", 21, 1.0}, {"VOWEL_SI", 22, 1.0}, {"VOWEL_SM", 23, 1.0},
    {"SIL_WI", 24, 1.0}, {"SIL_SI", 25, 1.0}, {"SIL_SM", 26, 1.0},
    {"VAFFRIC_WI", 27, 1.0}, {"VAFFRIC_SI", 28, 1.0}, {"VAFFRIC_SM", 29, 1.0},
    {"UAFFRIC_WI", 30, 1.0}, {"UAFFRIC_SI", 31, 1.0}, {"UAFFRIC_SM", 32, 1.0},
};
extern const aDurationLevel onset_UAFFRIC_ccl_bursts_PRV_STRESS_POS_ccl[] = {
    {"clit_WI", 0, 1.0}, {"clit_SI", 1, 1.0}, {"clit_SM", 2, 1.0},
    {"0sts_WI", 3, 1.0}, {"0sts_SI", 4, 1.0}, {"0sts_SM", 5, 1.0},
    {"1sts_WI", 6, 1.0}, {"1sts_SI", 7, 1.0}, {"1sts_SM", 8, 1.0},
};
extern const aDurationLevel onset_UAFFRIC_ccl_bursts_NXT_STRESS_ccl[] = {
    {"clit", 0, 1.0}, {"0sts", 1, 1.0}, {"1sts", 2, 1.0},
};
extern const aDurationLevel onset_UAFFRIC_ccl_closures_NXT_ccl_f[] = {
    {"VAFST", 0, 1.4}, {"UAFST", 1, 1.4}, {"FRIC", 2, 1.4},
    {"H", 3, 1.4}, {"LWYR", 4, 1.4}, {"NASAL", 5, 1.4},
    {"VCONT", 6, 1.4}, {"VOWEL", 7, 1.4}, {"SIL", 8, 1.4},
};
// SIL has three position rows like the other classes, and within each table of this location the
// three hold the same value. Keeping them lets the formula 3 * class + position work without an
// exception.
extern const aDurationLevel onset_UAFFRIC_ccl_closures_PRV_POS_ccl[] = {
    {"VSTOP_WI", 0, 1.0}, {"VSTOP_SI", 1, 1.0}, {"VSTOP_SM", 2, 1.0},
    {"USTOP_WI", 3, 1.0}, {"USTOP_SI", 4, 1.0}, {"USTOP_SM", 5, 1.0},
    {"FRIC_WI", 6, 1.0}, {"FRIC_SI", 7, 1.0}, {"FRIC_SM", 8, 1.0},
    {"H_WI", 9, 1.0}, {"H_SI", 10, 1.0}, {"H_SM", 11, 1.0},
    {"LWYR_WI", 12, 1.0}, {"LWYR_SI", 13, 1.0}, {"LWYR_SM", 14, 1.0},
    {"NASAL_WI", 15, 1.0}, {"NASAL_SI", 16, 1.0}, {"NASAL_SM", 17, 1.0},
    {"VCONT_WI", 18, 1.0}, {"VCONT_SI", 19, 1.0}, {"VCONT_SM", 20, 1.0},
    {"VOWEL_WI", 21, 1.0}, {"VOWEL_SI", 22, 1.0}, {"VOWEL_SM", 23, 1.0},
    {"SIL_WI", 24, 1.0}, {"SIL_SI", 25, 1.0}, {"SIL_SM", 26, 1.0},
    {"VAFFRIC_WI", 27, 1.0}, {"VAFFRIC_SI", 28, 1.0}, {"VAFFRIC_SM", 29, 1.0},
    {"UAFFRIC_WI", 30, 1.0}, {"UAFFRIC_SI", 31, 1.0}, {"UAFFRIC_SM", 32, 1.0},
};
extern const aDurationLevel onset_UAFFRIC_ccl_closures_PRV_STRESS_POS_ccl[] = {
    {"clit_WI", 0, 1.0}, {"clit_SI", 1, 1.0}, {"clit_SM", 2, 1.0},
    {"0sts_WI", 3, 1.0}, {"0sts_SI", 4, 1.0}, {"0sts_SM", 5, 1.0},
    {"1sts_WI", 6, 1.0}, {"1sts_SI", 7, 1.0}, {"1sts_SM", 8, 1.0},
};
extern const aDurationLevel onset_UAFFRIC_ccl_closures_NXT_STRESS_ccl[] = {
    {"clit", 0, 1.0}, {"0sts", 1, 1.0}, {"1sts", 2, 1.0},
};
// Here s, S, f and T have their own durations, and the other 28 names and the closing row hold the
// common value. It is the geometric mean of the four, the fourth root of 0.110179 * 0.124621 *
// 0.092024 * 0.092171 = 0.103883, where the arithmetic mean would be 0.104749. A geometric mean
// suits factors that are multiplied together. Refitting one of the four means recomputing the
// common value in all the rows that hold it.
extern const aDurationLevel onset_FRIC_ccl_S_ID_ccl_f[] = {
    {"p", 0, 0.103883}, {"t", 1, 0.103883}, {"k", 2, 0.103883}, {"pcl", 3, 0.103883},
    {"tcl", 4, 0.103883}, {"kcl", 5, 0.103883}, {"C", 6, 0.103883}, {"Ccl", 7, 0.103883},
    {"b", 8, 0.103883}, {"d", 9, 0.103883}, {"g", 10, 0.103883}, {"j", 11, 0.103883},
    {"bcl", 12, 0.103883}, {"dcl", 13, 0.103883}, {"gcl", 14, 0.103883}, {"jcl", 15, 0.103883},
    {"l", 16, 0.103883}, {"w", 17, 0.103883}, {"y", 18, 0.103883}, {"r", 19, 0.103883},
    {"n", 20, 0.103883}, {"m", 21, 0.103883}, {"G", 22, 0.103883}, {"s", 23, 0.110179},
    {"S", 24, 0.124621}, {"f", 25, 0.092024}, {"T", 26, 0.092171}, {"z", 27, 0.103883},
    {"Z", 28, 0.103883}, {"v", 29, 0.103883}, {"D", 30, 0.103883}, {"h", 31, 0.103883},
    {"", -1, 0.103883},
};
extern const aDurationLevel onset_FRIC_ccl_S_NXT_ccl_f[] = {
    {"VAFST", 0, 0.825395}, {"UAFST", 1, 0.825395}, {"FRIC", 2, 1.0},
    {"H", 3, 1.0}, {"LWYR", 4, 1.17161}, {"NASAL", 5, 0.953354},
    {"VCONT", 6, 1.0}, {"VOWEL", 7, 1.08468}, {"SIL", 8, 1.0},
};
// The NXT table is measured, so the lengthening sits here, at all 33 levels to keep it free of
// context. For s before VOWEL the case gives 0.110179 * 1.08468 * 1.4 = 0.1673, and before UAFST
// 0.110179 * 0.825395 * 1.4 = 0.1273.
extern const aDurationLevel onset_FRIC_ccl_S_PRV_POS_ccl[] = {
    {"VSTOP_WI", 0, 1.4}, {"VSTOP_SI", 1, 1.4}, {"VSTOP_SM", 2, 1.4},
    {"USTOP_WI", 3, 1.4}, {"USTOP_SI", 4, 1.4}, {"USTOP_SM", 5, 1.4},
    {"FRIC_WI", 6, 1.4}, {"FRIC_SI", 7, 1.4}, {"FRIC_SM", 8, 1.4},
    {"H_WI", 9, 1.4}, {"H_SI", 10, 1.4}, {"H_SM", 11, 1.4},
    {"LWYR_WI", 12, 1.4}, {"LWYR_SI", 13, 1.4}, {"LWYR_SM", 14, 1.4},
    {"NASAL_WI", 15, 1.4}, {"NASAL_SI", 16, 1.4}, {"NASAL_SM", 17, 1.4},
    {"VCONT_WI", 18, 1.4}, {"VCONT_SI", 19, 1.4}, {"VCONT_SM", 20, 1.4},
    {"VOWEL_WI", 21, 1.4}, {"VOWEL_SI", 22, 1.4}, {"VOWEL_SM", 23, 1.4},
    {"SIL_WI", 24, 1.4}, {"SIL_SI", 25, 1.4}, {"SIL_SM", 26, 1.4},
    {"VAFFRIC_WI", 27, 1.4}, {"VAFFRIC_SI", 28, 1.4}, {"VAFFRIC_SM", 29, 1.4},
    {"UAFFRIC_WI", 30, 1.4}, {"UAFFRIC_SI", 31, 1.4}, {"UAFFRIC_SM", 32, 1.4},
};
// Stress before the consonant stays neutral here, since the 1.4 has already been placed in
// PRV_POS; putting it in both would give 1.4 * 1.4 = 1.96.
extern const aDurationLevel onset_FRIC_ccl_S_PRV_STRESS_POS_ccl[] = {
    {"clit_WI", 0, 1.0}, {"clit_SI", 1, 1.0}, {"clit_SM", 2, 1.0},
    {"0sts_WI", 3, 1.0}, {"0sts_SI", 4, 1.0}, {"0sts_SM", 5, 1.0},
    {"1sts_WI", 6, 1.0}, {"1sts_SI", 7, 1.0}, {"1sts_SM", 8, 1.0},
};
extern const aDurationLevel onset_FRIC_ccl_S_NXT_STRESS_ccl[] = {
    {"clit", 0, 1.0}, {"0sts", 1, 1.0}, {"1sts", 2, 1.0},
};
// With h as the one phone of the class, the mean is its own duration and all 32 names come out
// alike. The closing row holds 0.0, whereas the other identity tables of this location repeat
// their common value there, so the last row cannot be read as the common value in every table.
extern const aDurationLevel onset_H_ccl_h_ID_ccl_f[] = {
    {"p", 0, 0.066625}, {"t", 1, 0.066625}, {"k", 2, 0.066625}, {"pcl", 3, 0.066625},
    {"tcl", 4, 0.066625}, {"kcl", 5, 0.066625}, {"C", 6, 0.066625}, {"Ccl", 7, 0.066625},
    {"b", 8, 0.066625}, {"d", 9, 0.066625}, {"g", 10, 0.066625}, {"j", 11, 0.066625},
    {"bcl", 12, 0.066625}, {"dcl", 13, 0.066625}, {"gcl", 14, 0.066625}, {"jcl", 15, 0.066625},
    {"l", 16, 0.066625}, {"w", 17, 0.066625}, {"y", 18, 0.066625}, {"r", 19, 0.066625},
    {"n", 20, 0.066625}, {"m", 21, 0.066625}, {"G", 22, 0.066625}, {"s", 23, 0.066625},
    {"S", 24, 0.066625}, {"f", 25, 0.066625}, {"T", 26, 0.066625}, {"z", 27, 0.066625},
    {"Z", 28, 0.066625}, {"v", 29, 0.066625}, {"D", 30, 0.066625}, {"h", 31, 0.066625},
    {"", -1, 0.0},
};
// Since the three tables after this one are neutral, h comes to 0.066625 * 1.4 = 0.093275 whatever
// stands around it.
extern const aDurationLevel onset_H_ccl_h_NXT_ccl_f[] = {
    {"VAFST", 0, 1.4}, {"UAFST", 1, 1.4}, {"FRIC", 2, 1.4},
    {"H", 3, 1.4}, {"LWYR", 4, 1.4}, {"NASAL", 5, 1.4},
    {"VCONT", 6, 1.4}, {"VOWEL", 7, 1.4}, {"SIL", 8, 1.4},
};
extern const aDurationLevel onset_H_ccl_h_PRV_POS_ccl[] = {
    {"VSTOP_WI", 0, 1.0}, {"VSTOP_SI", 1, 1.0}, {"VSTOP_SM", 2, 1.0},
    {"USTOP_WI", 3, 1.0}, {"USTOP_SI", 4, 1.0}, {"USTOP_SM", 5, 1.0},
    {"FRIC_WI", 6, 1.0}, {"FRIC_SI", 7, 1.0}, {"FRIC_SM", 8, 1.0},
    {"H_WI", 9, 1.0}, {"H_SI", 10, 1.0}, {"H_SM", 11, 1.0},
    {"LWYR_WI", 12, 1.0}, {"LWYR_SI", 13, 1.0}, {"LWYR_SM", 14, 1.0},
    {"NASAL_WI", 15, 1.0}, {"NASAL_SI", 16, 1.0}, {"NASAL_SM", 17, 1.0},
    {"VCONT_WI", 18, 1.0}, {"VCONT_SI", 19, 1.0}, {"VCONT_SM", 20, 1.0},
    {"VOWEL_WI", 21, 1.0}, {"VOWEL_SI", 22, 1.0}, {"VOWEL_SM", 23, 1.0},
    {"SIL_WI", 24, 1.0}, {"SIL_SI", 25, 1.0}, {"SIL_SM", 26, 1.0},
    {"VAFFRIC_WI", 27, 1.0}, {"VAFFRIC_SI", 28, 1.0}, {"VAFFRIC_SM", 29, 1.0},
    {"UAFFRIC_WI", 30, 1.0}, {"UAFFRIC_SI", 31, 1.0}, {"UAFFRIC_SM", 32, 1.0},
};
extern const aDurationLevel onset_H_ccl_h_PRV_STRESS_POS_ccl[] = {
    {"clit_WI", 0, 1.0}, {"clit_SI", 1, 1.0}, {"clit_SM", 2, 1.0},
    {"0sts_WI", 3, 1.0}, {"0sts_SI", 4, 1.0}, {"0sts_SM", 5, 1.0},
    {"1sts_WI", 6, 1.0}, {"1sts_SI", 7, 1.0}, {"1sts_SM", 8, 1.0},
};
extern const aDurationLevel onset_H_ccl_h_NXT_STRESS_ccl[] = {
    {"clit", 0, 1.0}, {"0sts", 1, 1.0}, {"1sts", 2, 1.0},
};
// The own values of l, w, y and r stand at 16 to 19. The common value is again their geometric
// mean, the fourth root of 0.052661 * 0.050529 * 0.060875 * 0.061236 = 0.05612, against an
// arithmetic mean of 0.056325.
extern const aDurationLevel onset_LWYR_ccl_L_ID_ccl_f[] = {
    {"p", 0, 0.05612}, {"t", 1, 0.05612}, {"k", 2, 0.05612}, {"pcl", 3, 0.05612},
    {"tcl", 4, 0.05612}, {"kcl", 5, 0.05612}, {"C", 6, 0.05612}, {"Ccl", 7, 0.05612},
    {"b", 8, 0.05612}, {"d", 9, 0.05612}, {"g", 10, 0.05612}, {"j", 11, 0.05612},
    {"bcl", 12, 0.05612}, {"dcl", 13, 0.05612}, {"gcl", 14, 0.05612}, {"jcl", 15, 0.05612},
    {"l", 16, 0.052661}, {"w", 17, 0.050529}, {"y", 18, 0.060875}, {"r", 19, 0.061236},
    {"n", 20, 0.05612}, {"m", 21, 0.05612}, {"G", 22, 0.05612}, {"s", 23, 0.05612},
    {"S", 24, 0.05612}, {"f", 25, 0.05612}, {"T", 26, 0.05612}, {"z", 27, 0.05612},
    {"Z", 28, 0.05612}, {"v", 29, 0.05612}, {"D", 30, 0.05612}, {"h", 31, 0.05612},
    {"", -1, 0.05612},
};
// The case does have measured rows, but in PRV_STRESS_POS. This table comes earlier and has none,
// so the lengthening stays here and both factors apply together.
extern const aDurationLevel onset_LWYR_ccl_L_NXT_ccl_f[] = {
    {"VAFST", 0, 1.4}, {"UAFST", 1, 1.4}, {"FRIC", 2, 1.4},
    {"H", 3, 1.4}, {"LWYR", 4, 1.4}, {"NASAL", 5, 1.4},
    {"VCONT", 6, 1.4}, {"VOWEL", 7, 1.4}, {"SIL", 8, 1.4},
};
extern const aDurationLevel onset_LWYR_ccl_L_PRV_POS_ccl[] = {
    {"VSTOP_WI", 0, 1.0}, {"VSTOP_SI", 1, 1.0}, {"VSTOP_SM", 2, 1.0},
    {"USTOP_WI", 3, 1.0}, {"USTOP_SI", 4, 1.0}, {"USTOP_SM", 5, 1.0},
    {"FRIC_WI", 6, 1.0}, {"FRIC_SI", 7, 1.0}, {"FRIC_SM", 8, 1.0},
    {"H_WI", 9, 1.0}, {"H_SI", 10, 1.0}, {"H_SM", 11, 1.0},
    {"LWYR_WI", 12, 1.0}, {"LWYR_SI", 13, 1.0}, {"LWYR_SM", 14, 1.0},
    {"NASAL_WI", 15, 1.0}, {"NASAL_SI", 16, 1.0}, {"NASAL_SM", 17, 1.0},
    {"VCONT_WI", 18, 1.0}, {"VCONT_SI", 19, 1.0}, {"VCONT_SM", 20, 1.0},
    {"VOWEL_WI", 21, 1.0}, {"VOWEL_SI", 22, 1.0}, {"VOWEL_SM", 23, 1.0},
    {"SIL_WI", 24, 1.0}, {"SIL_SI", 25, 1.0}, {"SIL_SM", 26, 1.0},
    {"VAFFRIC_WI", 27, 1.0}, {"VAFFRIC_SI", 28, 1.0}, {"VAFFRIC_SM", 29, 1.0},
    {"UAFFRIC_WI", 30, 1.0}, {"UAFFRIC_SI", 31, 1.0}, {"UAFFRIC_SM", 32, 1.0},
};
// The measured effect depends on the position alone: each stress repeats the same three values,
// whose product 1.12931 * 1.0886 * 0.813422 is about 1. For r the case gives 0.061236 * 1.4 *
// 1.12931 = 0.0968 at a WI level and 0.061236 * 1.4 * 0.813422 = 0.0697 at an SM level. A refit
// that keeps stress out must change a position's value in three rows at once.
extern const aDurationLevel onset_LWYR_ccl_L_PRV_STRESS_POS_ccl[] = {
    {"clit_WI", 0, 1.12931}, {"clit_SI", 1, 1.0886}, {"clit_SM", 2, 0.813422},
    {"0sts_WI", 3, 1.12931}, {"0sts_SI", 4, 1.0886}, {"0sts_SM", 5, 0.813422},
    {"1sts_WI", 6, 1.12931}, {"1sts_SI", 7, 1.0886}, {"1sts_SM", 8, 0.813422},
};
extern const aDurationLevel onset_LWYR_ccl_L_NXT_STRESS_ccl[] = {
    {"clit", 0, 1.0}, {"0sts", 1, 1.0}, {"1sts", 2, 1.0},
};
// The common value is the geometric mean of n and m, the square root of 0.057298 * 0.059593 =
// 0.058434. G at 22 has no value of its own and takes the common one, as the names outside the
// class do.
extern const aDurationLevel onset_NASAL_ccl_N_ID_ccl_f[] = {
    {"p", 0, 0.058434}, {"t", 1, 0.058434}, {"k", 2, 0.058434}, {"pcl", 3, 0.058434},
    {"tcl", 4, 0.058434}, {"kcl", 5, 0.058434}, {"C", 6, 0.058434}, {"Ccl", 7, 0.058434},
    {"b", 8, 0.058434}, {"d", 9, 0.058434}, {"g", 10, 0.058434}, {"j", 11, 0.058434},
    {"bcl", 12, 0.058434}, {"dcl", 13, 0.058434}, {"gcl", 14, 0.058434}, {"jcl", 15, 0.058434},
    {"l", 16, 0.058434}, {"w", 17, 0.058434}, {"y", 18, 0.058434}, {"r", 19, 0.058434},
    {"n", 20, 0.057298}, {"m", 21, 0.059593}, {"G", 22, 0.058434}, {"s", 23, 0.058434},
    {"S", 24, 0.058434}, {"f", 25, 0.058434}, {"T", 26, 0.058434}, {"z", 27, 0.058434},
    {"Z", 28, 0.058434}, {"v", 29, 0.058434}, {"D", 30, 0.058434}, {"h", 31, 0.058434},
    {"", -1, 0.058434},
};
extern const aDurationLevel onset_NASAL_ccl_N_NXT_ccl_f[] = {
    {"VAFST", 0, 1.4}, {"UAFST", 1, 1.4}, {"FRIC", 2, 1.4},
    {"H", 3, 1.4}, {"LWYR", 4, 1.4}, {"NASAL", 5, 1.4},
    {"VCONT", 6, 1.4}, {"VOWEL", 7, 1.4}, {"SIL", 8, 1.4},
};
extern const aDurationLevel onset_NASAL_ccl_N_PRV_POS_ccl[] = {
    {"VSTOP_WI", 0, 1.0}, {"VSTOP_SI", 1, 1.0}, {"VSTOP_SM", 2, 1.0},
    {"USTOP_WI", 3, 1.0}, {"USTOP_SI", 4, 1.0}, {"USTOP_SM", 5, 1.0},
    {"FRIC_WI", 6, 1.0}, {"FRIC_SI", 7, 1.0}, {"FRIC_SM", 8, 1.0},
    {"H_WI", 9, 1.0}, {"H_SI", 10, 1.0}, {"H_SM", 11, 1.0},
    {"LWYR_WI", 12, 1.0}, {"LWYR_SI", 13, 1.0}, {"LWYR_SM", 14, 1.0},
    {"NASAL_WI", 15, 1.0}, {"NASAL_SI", 16, 1.0}, {"NASAL_SM", 17, 1.0},
    {"VCONT_WI", 18, 1.0}, {"VCONT_SI", 19, 1.0}, {"VCONT_SM", 20, 1.0},
    {"VOWEL_WI", 21, 1.0}, {"VOWEL_SI", 22, 1.0}, {"VOWEL_SM", 23, 1.0},
    {"SIL_WI", 24, 1.0}, {"SIL_SI", 25, 1.0}, {"SIL_SM", 26, 1.0},
    {"VAFFRIC_WI", 27, 1.0}, {"VAFFRIC_SI", 28, 1.0}, {"VAFFRIC_SM", 29, 1.0},
    {"UAFFRIC_WI", 30, 1.0}, {"UAFFRIC_SI", 31, 1.0}, {"UAFFRIC_SM", 32, 1.0},
};
// Here the measured effect depends on the stress alone, the reverse of the LWYR case: the three
// positions of one stress share a value, and 1.02416 * 1.02025 * 0.957037 is about 1.
extern const aDurationLevel onset_NASAL_ccl_N_PRV_STRESS_POS_ccl[] = {
    {"clit_WI", 0, 1.02416}, {"clit_SI", 1, 1.02416}, {"clit_SM", 2, 1.02416},
    {"0sts_WI", 3, 1.02025}, {"0sts_SI", 4, 1.02025}, {"0sts_SM", 5, 1.02025},
    {"1sts_WI", 6, 0.957037}, {"1sts_SI", 7, 0.957037}, {"1sts_SM", 8, 0.957037},
};
extern const aDurationLevel onset_NASAL_ccl_N_NXT_STRESS_ccl[] = {
    {"clit", 0, 0.884721}, {"0sts", 1, 0.884721}, {"1sts", 2, 1.1303},
};
// The own values are those of b, d and g at 8 to 10, and the common value is the cube root of
// their product, 0.014015; their arithmetic mean would be 0.014561. The matching closure case has
// no identity table here, so these values serve the bursts alone.
extern const aDurationLevel onset_VSTOP_ccl_bursts_ID_ccl_f[] = {
    {"p", 0, 0.014015}, {"t", 1, 0.014015}, {"k", 2, 0.014015}, {"pcl", 3, 0.014015},
    {"tcl", 4, 0.014015}, {"kcl", 5, 0.014015}, {"C", 6, 0.014015}, {"Ccl", 7, 0.014015},
    {"b", 8, 0.009364}, {"d", 9, 0.016498}, {"g", 10, 0.01782}, {"j", 11, 0.014015},
    {"bcl", 12, 0.014015}, {"dcl", 13, 0.014015}, {"gcl", 14, 0.014015}, {"jcl", 15, 0.014015},
    {"l", 16, 0.014015}, {"w", 17, 0.014015}, {"y", 18, 0.014015}, {"r", 19, 0.014015},
    {"n", 20, 0.014015}, {"m", 21, 0.014015}, {"G", 22, 0.014015}, {"s", 23, 0.014015},
    {"S", 24, 0.014015}, {"f", 25, 0.014015}, {"T", 26, 0.014015}, {"z", 27, 0.014015},
    {"Z", 28, 0.014015}, {"v", 29, 0.014015}, {"D", 30, 0.014015}, {"h", 31, 0.014015},
    {"", -1, 0.014015},
};
// One contrast was measured: a following LWYR lengthens the burst, and the other classes except
// SIL shorten it by the reciprocal, 1.14286 * 0.874999 = 1.000. SIL stays at 1.0, outside the
// contrast, as it does in the other measured tables of this location that list it.
extern const aDurationLevel onset_VSTOP_ccl_bursts_NXT_ccl_f[] = {
    {"VAFST", 0, 0.874999}, {"UAFST", 1, 0.874999}, {"FRIC", 2, 0.874999},
    {"H", 3, 0.874999}, {"LWYR", 4, 1.14286}, {"NASAL", 5, 0.874999},
    {"VCONT", 6, 0.874999}, {"VOWEL", 7, 0.874999}, {"SIL", 8, 1.0},
};
extern const aDurationLevel onset_VSTOP_ccl_bursts_PRV_POS_ccl[] = {
    {"VSTOP_WI", 0, 1.4}, {"VSTOP_SI", 1, 1.4}, {"VSTOP_SM", 2, 1.4},
    {"USTOP_WI", 3, 1.4}, {"USTOP_SI", 4, 1.4}, {"USTOP_SM", 5, 1.4},
    {"FRIC_WI", 6, 1.4}, {"FRIC_SI", 7, 1.4}, {"FRIC_SM", 8, 1.4},
    {"H_WI", 9, 1.4}, {"H_SI", 10, 1.4}, {"H_SM", 11, 1.4},
    {"LWYR_WI", 12, 1.4}, {"LWYR_SI", 13, 1.4}, {"LWYR_SM", 14, 1.4},
    {"NASAL_WI", 15, 1.4}, {"NASAL_SI", 16, 1.4}, {"NASAL_SM", 17, 1.4},
    {"VCONT_WI", 18, 1.4}, {"VCONT_SI", 19, 1.4}, {"VCONT_SM", 20, 1.4},
    {"VOWEL_WI", 21, 1.4}, {"VOWEL_SI", 22, 1.4}, {"VOWEL_SM", 23, 1.4},
    {"SIL_WI", 24, 1.4}, {"SIL_SI", 25, 1.4}, {"SIL_SM", 26, 1.4},
    {"VAFFRIC_WI", 27, 1.4}, {"VAFFRIC_SI", 28, 1.4}, {"VAFFRIC_SM", 29, 1.4},
    {"UAFFRIC_WI", 30, 1.4}, {"UAFFRIC_SI", 31, 1.4}, {"UAFFRIC_SM", 32, 1.4},
};
extern const aDurationLevel onset_VSTOP_ccl_bursts_PRV_STRESS_POS_ccl[] = {
    {"clit_WI", 0, 1.0}, {"clit_SI", 1, 1.0}, {"clit_SM", 2, 1.0},
    {"0sts_WI", 3, 1.0}, {"0sts_SI", 4, 1.0}, {"0sts_SM", 5, 1.0},
    {"1sts_WI", 6, 1.0}, {"1sts_SI", 7, 1.0}, {"1sts_SM", 8, 1.0},
};
extern const aDurationLevel onset_VSTOP_ccl_bursts_NXT_STRESS_ccl[] = {
    {"clit", 0, 1.0}, {"0sts", 1, 1.0}, {"1sts", 2, 1.0},
};
// Unlike the bursts of this class, the closures have no measured rows, so the 1.4 is back in the
// NXT table. As it is the same at each level, a following LWYR changes the burst and leaves the
// closure as it is.
extern const aDurationLevel onset_VSTOP_ccl_closures_NXT_ccl_f[] = {
    {"VAFST", 0, 1.4}, {"UAFST", 1, 1.4}, {"FRIC", 2, 1.4},
    {"H", 3, 1.4}, {"LWYR", 4, 1.4}, {"NASAL", 5, 1.4},
    {"VCONT", 6, 1.4}, {"VOWEL", 7, 1.4}, {"SIL", 8, 1.4},
};
extern const aDurationLevel onset_VSTOP_ccl_closures_PRV_POS_ccl[] = {
    {"VSTOP_WI", 0, 1.0}, {"VSTOP_SI", 1, 1.0}, {"VSTOP_SM", 2, 1.0},
    {"USTOP_WI", 3, 1.0}, {"USTOP_SI", 4, 1.0}, {"USTOP_SM", 5, 1.0},
    {"FRIC_WI", 6, 1.0}, {"FRIC_SI", 7, 1.0}, {"FRIC_SM", 8, 1.0},
    {"H_WI", 9, 1.0}, {"H_SI", 10, 1.0}, {"H_SM", 11, 1.0},
    {"LWYR_WI", 12, 1.0}, {"LWYR_SI", 13, 1.0}, {"LWYR_SM", 14, 1.0},
    {"NASAL_WI", 15, 1.0}, {"NASAL_SI", 16, 1.0}, {"NASAL_SM", 17, 1.0},
    {"VCONT_WI", 18, 1.0}, {"VCONT_SI", 19, 1.0}, {"VCONT_SM", 20, 1.0},
    {"VOWEL_WI", 21, 1.0}, {"VOWEL_SI", 22, 1.0}, {"VOWEL_SM", 23, 1.0},
    {"SIL_WI", 24, 1.0}, {"SIL_SI", 25, 1.0}, {"SIL_SM", 26, 1.0},
    {"VAFFRIC_WI", 27, 1.0}, {"VAFFRIC_SI", 28, 1.0}, {"VAFFRIC_SM", 29, 1.0},
    {"UAFFRIC_WI", 30, 1.0}, {"UAFFRIC_SI", 31, 1.0}, {"UAFFRIC_SM", 32, 1.0},
};
extern const aDurationLevel onset_VSTOP_ccl_closures_PRV_STRESS_POS_ccl[] = {
    {"clit_WI", 0, 1.0}, {"clit_SI", 1, 1.0}, {"clit_SM", 2, 1.0},
    {"0sts_WI", 3, 1.0}, {"0sts_SI", 4, 1.0}, {"0sts_SM", 5, 1.0},
    {"1sts_WI", 6, 1.0}, {"1sts_SI", 7, 1.0}, {"1sts_SM", 8, 1.0},
};
extern const aDurationLevel onset_VSTOP_ccl_closures_NXT_STRESS_ccl[] = {
    {"clit", 0, 1.0}, {"0sts", 1, 1.0}, {"1sts", 2, 1.0},
};
// The phones p, t and k have their own values, shorter for p than for the other two, and the
// common value is their geometric mean, the cube root of 0.032635 * 0.040758 * 0.043258 =
// 0.038606. The final location's table for this case uses an arithmetic mean instead, so a refit
// must not carry one rule over to the other.
extern const aDurationLevel onset_USTOP_ccl_bursts_ID_ccl_f[] = {
    {"p", 0, 0.032635}, {"t", 1, 0.040758}, {"k", 2, 0.043258}, {"pcl", 3, 0.038606},
    {"tcl", 4, 0.038606}, {"kcl", 5, 0.038606}, {"C", 6, 0.038606}, {"Ccl", 7, 0.038606},
    {"b", 8, 0.038606}, {"d", 9, 0.038606}, {"g", 10, 0.038606}, {"j", 11, 0.038606},
    {"bcl", 12, 0.038606}, {"dcl", 13, 0.038606}, {"gcl", 14, 0.038606}, {"jcl", 15, 0.038606},
    {"l", 16, 0.038606}, {"w", 17, 0.038606}, {"y", 18, 0.038606}, {"r", 19, 0.038606},
    {"n", 20, 0.038606}, {"m", 21, 0.038606}, {"G", 22, 0.038606}, {"s", 23, 0.038606},
    {"S", 24, 0.038606}, {"f", 25, 0.038606}, {"T", 26, 0.038606}, {"z", 27, 0.038606},
    {"Z", 28, 0.038606}, {"v", 29, 0.038606}, {"D", 30, 0.038606}, {"h", 31, 0.038606},
    {"", -1, 0.038606},
};
// The contrast is the one of the VSTOP bursts, LWYR against the rest with SIL left at 1.0, and
// again the two values are reciprocal: 1.19562 * 0.836385 = 1.000.
extern const aDurationLevel onset_USTOP_ccl_bursts_NXT_ccl_f[] = {
    {"VAFST", 0, 0.836385}, {"UAFST", 1, 0.836385}, {"FRIC", 2, 0.836385},
    {"H", 3, 0.836385}, {"LWYR", 4, 1.19562}, {"NASAL", 5, 0.836385},
    {"VCONT", 6, 0.836385}, {"VOWEL", 7, 0.836385}, {"SIL", 8, 1.0},
};
// FRIC_SM at level 8 is the one context that shortens the burst. It holds 0.641465, the reciprocal
// of the 1.55893 found in the other rows except SIL, so the burst is about 2.43 times as long
// after FRIC_WI as after FRIC_SM. FRIC is also the one class whose position matters here, which
// makes a correct position in 3 * class + position essential.
extern const aDurationLevel onset_USTOP_ccl_bursts_PRV_POS_ccl[] = {
    {"VSTOP_WI", 0, 1.55893}, {"VSTOP_SI", 1, 1.55893}, {"VSTOP_SM", 2, 1.55893},
    {"USTOP_WI", 3, 1.55893}, {"USTOP_SI", 4, 1.55893}, {"USTOP_SM", 5, 1.55893},
    {"FRIC_WI", 6, 1.55893}, {"FRIC_SI", 7, 1.55893}, {"FRIC_SM", 8, 0.641465},
    {"H_WI", 9, 1.55893}, {"H_SI", 10, 1.55893}, {"H_SM", 11, 1.55893},
    {"LWYR_WI", 12, 1.55893}, {"LWYR_SI", 13, 1.55893}, {"LWYR_SM", 14, 1.55893},
    {"NASAL_WI", 15, 1.55893}, {"NASAL_SI", 16, 1.55893}, {"NASAL_SM", 17, 1.55893},
    {"VCONT_WI", 18, 1.55893}, {"VCONT_SI", 19, 1.55893}, {"VCONT_SM", 20, 1.55893},
    {"VOWEL_WI", 21, 1.55893}, {"VOWEL_SI", 22, 1.55893}, {"VOWEL_SM", 23, 1.55893},
    {"SIL_WI", 24, 1.0}, {"SIL_SI", 25, 1.0}, {"SIL_SM", 26, 1.0},
    {"VAFFRIC_WI", 27, 1.55893}, {"VAFFRIC_SI", 28, 1.55893}, {"VAFFRIC_SM", 29, 1.55893},
    {"UAFFRIC_WI", 30, 1.55893}, {"UAFFRIC_SI", 31, 1.55893}, {"UAFFRIC_SM", 32, 1.55893},
};
extern const aDurationLevel onset_USTOP_ccl_bursts_PRV_STRESS_POS_ccl[] = {
    {"clit_WI", 0, 1.4}, {"clit_SI", 1, 1.4}, {"clit_SM", 2, 1.4},
    {"0sts_WI", 3, 1.4}, {"0sts_SI", 4, 1.4}, {"0sts_SM", 5, 1.4},
    {"1sts_WI", 6, 1.4}, {"1sts_SI", 7, 1.4}, {"1sts_SM", 8, 1.4},
};
// All three stresses have a value of their own, rising from clit to 1sts, and their product
// 0.724958 * 1.13397 * 1.21642 is about 1. A burst before 1sts is thus about 1.68 times as long as
// one before clit.
extern const aDurationLevel onset_USTOP_ccl_bursts_NXT_STRESS_ccl[] = {
    {"clit", 0, 0.724958}, {"0sts", 1, 1.13397}, {"1sts", 2, 1.21642},
};
// In this table the own values belong to pcl, tcl and kcl at 3 to 5, while p, t and k take the
// common value. The level must therefore come from the closure's name: pcl gives 0.057012, but p
// would give 0.04152, the geometric mean of the three closures.
extern const aDurationLevel onset_USTOP_ccl_closures_ID_ccl_f[] = {
    {"p", 0, 0.04152}, {"t", 1, 0.04152}, {"k", 2, 0.04152}, {"pcl", 3, 0.057012},
    {"tcl", 4, 0.033612}, {"kcl", 5, 0.037352}, {"C", 6, 0.04152}, {"Ccl", 7, 0.04152},
    {"b", 8, 0.04152}, {"d", 9, 0.04152}, {"g", 10, 0.04152}, {"j", 11, 0.04152},
    {"bcl", 12, 0.04152}, {"dcl", 13, 0.04152}, {"gcl", 14, 0.04152}, {"jcl", 15, 0.04152},
    {"l", 16, 0.04152}, {"w", 17, 0.04152}, {"y", 18, 0.04152}, {"r", 19, 0.04152},
    {"n", 20, 0.04152}, {"m", 21, 0.04152}, {"G", 22, 0.04152}, {"s", 23, 0.04152},
    {"S", 24, 0.04152}, {"f", 25, 0.04152}, {"T", 26, 0.04152}, {"z", 27, 0.04152},
    {"Z", 28, 0.04152}, {"v", 29, 0.04152}, {"D", 30, 0.04152}, {"h", 31, 0.04152},
    {"", -1, 0.04152},
};
// The measured rows of this case are in PRV_POS, after this table, so the lengthening stays here.
extern const aDurationLevel onset_USTOP_ccl_closures_NXT_ccl_f[] = {
    {"VAFST", 0, 1.4}, {"UAFST", 1, 1.4}, {"FRIC", 2, 1.4},
    {"H", 3, 1.4}, {"LWYR", 4, 1.4}, {"NASAL", 5, 1.4},
    {"VCONT", 6, 1.4}, {"VOWEL", 7, 1.4}, {"SIL", 8, 1.4},
};
// The effect follows the preceding class and not the position, so each class repeats one value
// three times. VSTOP and USTOP share 0.734735, NASAL has 0.832433, VOWEL 1.32458, SIL 1.0 and the
// rest 1.23436, and the four values other than 1.0 multiply to about 1. For pcl the case gives
// 0.057012 * 1.4 * 1.32458 = 0.1057 after VOWEL and 0.057012 * 1.4 * 0.734735 = 0.0586 after
// USTOP.
extern const aDurationLevel onset_USTOP_ccl_closures_PRV_POS_ccl[] = {
    {"VSTOP_WI", 0, 0.734735}, {"VSTOP_SI", 1, 0.734735}, {"VSTOP_SM", 2, 0.734735},
    {"USTOP_WI", 3, 0.734735}, {"USTOP_SI", 4, 0.734735}, {"USTOP_SM", 5, 0.734735},
    {"FRIC_WI", 6, 1.23436}, {"FRIC_SI", 7, 1.23436}, {"FRIC_SM", 8, 1.23436},
    {"H_WI", 9, 1.23436}, {"H_SI", 10, 1.23436}, {"H_SM", 11, 1.23436},
    {"LWYR_WI", 12, 1.23436}, {"LWYR_SI", 13, 1.23436}, {"LWYR_SM", 14, 1.23436},
    {"NASAL_WI", 15, 0.832433}, {"NASAL_SI", 16, 0.832433}, {"NASAL_SM", 17, 0.832433},
    {"VCONT_WI", 18, 1.23436}, {"VCONT_SI", 19, 1.23436}, {"VCONT_SM", 20, 1.23436},
    {"VOWEL_WI", 21, 1.32458}, {"VOWEL_SI", 22, 1.32458}, {"VOWEL_SM", 23, 1.32458},
    {"SIL_WI", 24, 1.0}, {"SIL_SI", 25, 1.0}, {"SIL_SM", 26, 1.0},
    {"VAFFRIC_WI", 27, 1.23436}, {"VAFFRIC_SI", 28, 1.23436}, {"VAFFRIC_SM", 29, 1.23436},
    {"UAFFRIC_WI", 30, 1.23436}, {"UAFFRIC_SI", 31, 1.23436}, {"UAFFRIC_SM", 32, 1.23436},
};
extern const aDurationLevel onset_USTOP_ccl_closures_PRV_STRESS_POS_ccl[] = {
    {"clit_WI", 0, 1.0}, {"clit_SI", 1, 1.0}, {"clit_SM", 2, 1.0},
    {"0sts_WI", 3, 1.0}, {"0sts_SI", 4, 1.0}, {"0sts_SM", 5, 1.0},
    {"1sts_WI", 6, 1.0}, {"1sts_SI", 7, 1.0}, {"1sts_SM", 8, 1.0},
};
// The bursts of this class react to the following stress and the closures do not, so a change from
// clit to 1sts lengthens the burst and leaves the closure alone.
extern const aDurationLevel onset_USTOP_ccl_closures_NXT_STRESS_ccl[] = {
    {"clit", 0, 1.0}, {"0sts", 1, 1.0}, {"1sts", 2, 1.0},
};
// With no measured rows in this case at either location, the same phone in the same case differs
// by the lengthening alone: 1.4 here against 1.15 at the final location, about 1.22 times as long.
extern const aDurationLevel onset_VCONT_ccl_Z_NXT_ccl_f[] = {
    {"VAFST", 0, 1.4}, {"UAFST", 1, 1.4}, {"FRIC", 2, 1.4},
    {"H", 3, 1.4}, {"LWYR", 4, 1.4}, {"NASAL", 5, 1.4},
    {"VCONT", 6, 1.4}, {"VOWEL", 7, 1.4}, {"SIL", 8, 1.4},
};
extern const aDurationLevel onset_VCONT_ccl_Z_PRV_POS_ccl[] = {
    {"VSTOP_WI", 0, 1.0}, {"VSTOP_SI", 1, 1.0}, {"VSTOP_SM", 2, 1.0},
    {"USTOP_WI", 3, 1.0}, {"USTOP_SI", 4, 1.0}, {"USTOP_SM", 5, 1.0},
    {"FRIC_WI", 6, 1.0}, {"FRIC_SI", 7, 1.0}, {"FRIC_SM", 8, 1.0},
    {"H_WI", 9, 1.0}, {"H_SI", 10, 1.0}, {"H_SM", 11, 1.0},
    {"LWYR_WI", 12, 1.0}, {"LWYR_SI", 13, 1.0}, {"LWYR_SM", 14, 1.0},
    {"NASAL_WI", 15, 1.0}, {"NASAL_SI", 16, 1.0}, {"NASAL_SM", 17, 1.0},
    {"VCONT_WI", 18, 1.0}, {"VCONT_SI", 19, 1.0}, {"VCONT_SM", 20, 1.0},
    {"VOWEL_WI", 21, 1.0}, {"VOWEL_SI", 22, 1.0}, {"VOWEL_SM", 23, 1.0},
    {"SIL_WI", 24, 1.0}, {"SIL_SI", 25, 1.0}, {"SIL_SM", 26, 1.0},
    {"VAFFRIC_WI", 27, 1.0}, {"VAFFRIC_SI", 28, 1.0}, {"VAFFRIC_SM", 29, 1.0},
    {"UAFFRIC_WI", 30, 1.0}, {"UAFFRIC_SI", 31, 1.0}, {"UAFFRIC_SM", 32, 1.0},
};
// The nine rows stay in place although they are all neutral, since a level up to 8 may be used as
// an index and a shorter array would be read past its end.
extern const aDurationLevel onset_VCONT_ccl_Z_PRV_STRESS_POS_ccl[] = {
    {"clit_WI", 0, 1.0}, {"clit_SI", 1, 1.0}, {"clit_SM", 2, 1.0},
    {"0sts_WI", 3, 1.0}, {"0sts_SI", 4, 1.0}, {"0sts_SM", 5, 1.0},
    {"1sts_WI", 6, 1.0}, {"1sts_SI", 7, 1.0}, {"1sts_SM", 8, 1.0},
};
extern const aDurationLevel onset_VCONT_ccl_Z_NXT_STRESS_ccl[] = {
    {"clit", 0, 1.0}, {"0sts", 1, 1.0}, {"1sts", 2, 1.0},
};

}  // namespace edur_tables
