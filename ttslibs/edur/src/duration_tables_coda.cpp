// Tables of the consonant cases at the coda location.
// Sources. Tables with measured rows keep them. In the other identity
// tables (ID_ccl_f, those alike at every location in
// duration_tables_identity.cpp) the phones of the case's class keep their default
// durations (the model's default table) and every other name takes the
// mean of those, as the measured tables' common value does. In each case
// the first multiplier table without measured rows holds 1.15 at every
// level, the consonant lengthening fitted on the listening benchmark
// (bench/listening, recogniser errors in 757 words: 81 at 1.0, 62 at 1.15,
// 66 at 1.3), and 1.4 at the word-final levels (_WF), where endings were
// lost ("helped" heard as "help"; unpredictable sentences, errors in 1750
// words, with the longer onsets and clitic vowels: 534 at 1.15, 511 at
// 1.4); the other multipliers without measured rows stay 1.0.
// Generated layout: one level per entry, {name, level number, value}, in the
// order the level choosers index them. Values may be refitted; names and
// order may not change.

#include "duration_tables.h"

namespace edur_tables {

// The 27 levels run group by group for the next phone, three word positions each, matching the 3 *
// group + position that NXT_POS_ccl returns: a vowel next (group 7) at the end of a word gives 21,
// hence 1.4. EvaluateCase uses that index without comparing names or numbers, so a moved row
// changes durations with no failure raised. The extern is needed too: a const at namespace scope
// would otherwise have internal linkage and could not be referred to from another source file.
extern const aDurationLevel coda_VAFFRIC_ccl_bursts_NXT_POS_ccl[] = {
    {"VAFST_WF", 0, 1.4}, {"VAFST_SF", 1, 1.15}, {"VAFST_SM", 2, 1.15},
    {"UAFST_WF", 3, 1.4}, {"UAFST_SF", 4, 1.15}, {"UAFST_SM", 5, 1.15},
    {"FRIC_WF", 6, 1.4}, {"FRIC_SF", 7, 1.15}, {"FRIC_SM", 8, 1.15},
    {"H_WF", 9, 1.4}, {"H_SF", 10, 1.15}, {"H_SM", 11, 1.15},
    {"LWYR_WF", 12, 1.4}, {"LWYR_SF", 13, 1.15}, {"LWYR_SM", 14, 1.15},
    {"NASAL_WF", 15, 1.4}, {"NASAL_SF", 16, 1.15}, {"NASAL_SM", 17, 1.15},
    {"VCONT_WF", 18, 1.4}, {"VCONT_SF", 19, 1.15}, {"VCONT_SM", 20, 1.15},
    {"VOWEL_WF", 21, 1.4}, {"VOWEL_SF", 22, 1.15}, {"VOWEL_SM", 23, 1.15},
    {"SIL_WF", 24, 1.4}, {"SIL_SF", 25, 1.15}, {"SIL_SM", 26, 1.15},
};
// PreviousGroup leaves stops at 0 and 1 and puts affricates at 9 and 10, so "j" after its closure
// "jcl" lands on VAFFRIC at 9. A level of 1.0 leaves the product as it is.
extern const aDurationLevel coda_VAFFRIC_ccl_bursts_PRV_ccl_f[] = {
    {"VSTOP", 0, 1.0}, {"USTOP", 1, 1.0}, {"FRIC", 2, 1.0},
    {"H", 3, 1.0}, {"LWYR", 4, 1.0}, {"NASAL", 5, 1.0},
    {"VCONT", 6, 1.0}, {"VOWEL", 7, 1.0}, {"SIL", 8, 1.0},
    {"VAFFRIC", 9, 1.0}, {"UAFFRIC", 10, 1.0},
};
// The index is StressGroup of the word's accent and the stress before: accent 1 with stress 1
// gives 2, accent 0 with stress 1 gives 1. The 0sts row therefore also serves a primary stress in
// a word of accent 0.
extern const aDurationLevel coda_VAFFRIC_ccl_bursts_PRV_STRESS_ccl[] = {
    {"clit", 0, 1.0}, {"0sts", 1, 1.0}, {"1sts", 2, 1.0},
};
// Three stress groups of three positions, indexed by 3 * group + position: an accented primary
// stress next, with the phone at position 2, gives 3 * 2 + 2 = 8.
extern const aDurationLevel coda_VAFFRIC_ccl_bursts_NXT_STRESS_POS_ccl[] = {
    {"clit_WF", 0, 1.0}, {"clit_SF", 1, 1.0}, {"clit_SM", 2, 1.0},
    {"0sts_WF", 3, 1.0}, {"0sts_SF", 4, 1.0}, {"0sts_SM", 5, 1.0},
    {"1sts_WF", 6, 1.0}, {"1sts_SF", 7, 1.0}, {"1sts_SM", 8, 1.0},
};
// closureFlag adds 1 to the case number, so in a coda "j" is case 5 and "jcl" case 6. A "jcl"
// before "j", with one consonant and no vowel after it in the word, has position 2 and takes level
// 2, 1.15, not the word-final 1.4.
extern const aDurationLevel coda_VAFFRIC_ccl_closures_NXT_POS_ccl[] = {
    {"VAFST_WF", 0, 1.4}, {"VAFST_SF", 1, 1.15}, {"VAFST_SM", 2, 1.15},
    {"UAFST_WF", 3, 1.4}, {"UAFST_SF", 4, 1.15}, {"UAFST_SM", 5, 1.15},
    {"FRIC_WF", 6, 1.4}, {"FRIC_SF", 7, 1.15}, {"FRIC_SM", 8, 1.15},
    {"H_WF", 9, 1.4}, {"H_SF", 10, 1.15}, {"H_SM", 11, 1.15},
    {"LWYR_WF", 12, 1.4}, {"LWYR_SF", 13, 1.15}, {"LWYR_SM", 14, 1.15},
    {"NASAL_WF", 15, 1.4}, {"NASAL_SF", 16, 1.15}, {"NASAL_SM", 17, 1.15},
    {"VCONT_WF", 18, 1.4}, {"VCONT_SF", 19, 1.15}, {"VCONT_SM", 20, 1.15},
    {"VOWEL_WF", 21, 1.4}, {"VOWEL_SF", 22, 1.15}, {"VOWEL_SM", 23, 1.15},
    {"SIL_WF", 24, 1.4}, {"SIL_SF", 25, 1.15}, {"SIL_SM", 26, 1.15},
};
// A closure straight after a vowel takes level 7 and one after "n" level 5.
extern const aDurationLevel coda_VAFFRIC_ccl_closures_PRV_ccl_f[] = {
    {"VSTOP", 0, 1.0}, {"USTOP", 1, 1.0}, {"FRIC", 2, 1.0},
    {"H", 3, 1.0}, {"LWYR", 4, 1.0}, {"NASAL", 5, 1.0},
    {"VCONT", 6, 1.0}, {"VOWEL", 7, 1.0}, {"SIL", 8, 1.0},
    {"VAFFRIC", 9, 1.0}, {"UAFFRIC", 10, 1.0},
};
// The stress before is read with the accent of the phone's own word. That fits a coda, because
// SelectCase gives that location only when a vowel precedes in the same syllable.
extern const aDurationLevel coda_VAFFRIC_ccl_closures_PRV_STRESS_ccl[] = {
    {"clit", 0, 1.0}, {"0sts", 1, 1.0}, {"1sts", 2, 1.0},
};
// With no vowel left in the word, the next word's accent counts, so a following word of accent 2
// selects rows 0 to 2 even if its stress is 1.
extern const aDurationLevel coda_VAFFRIC_ccl_closures_NXT_STRESS_POS_ccl[] = {
    {"clit_WF", 0, 1.0}, {"clit_SF", 1, 1.0}, {"clit_SM", 2, 1.0},
    {"0sts_WF", 3, 1.0}, {"0sts_SF", 4, 1.0}, {"0sts_SM", 5, 1.0},
    {"1sts_WF", 6, 1.0}, {"1sts_SF", 7, 1.0}, {"1sts_SM", 8, 1.0},
};
// An unvoiced affricate burst in a coda is case 6 * 1 + 2 * 1 + 0 + 3 = 11. When "C" ends its word
// and the next word begins with "s", the group is 2 and the position 0, so level 6 multiplies by
// 1.4.
extern const aDurationLevel coda_UAFFRIC_ccl_bursts_NXT_POS_ccl[] = {
    {"VAFST_WF", 0, 1.4}, {"VAFST_SF", 1, 1.15}, {"VAFST_SM", 2, 1.15},
    {"UAFST_WF", 3, 1.4}, {"UAFST_SF", 4, 1.15}, {"UAFST_SM", 5, 1.15},
    {"FRIC_WF", 6, 1.4}, {"FRIC_SF", 7, 1.15}, {"FRIC_SM", 8, 1.15},
    {"H_WF", 9, 1.4}, {"H_SF", 10, 1.15}, {"H_SM", 11, 1.15},
    {"LWYR_WF", 12, 1.4}, {"LWYR_SF", 13, 1.15}, {"LWYR_SM", 14, 1.15},
    {"NASAL_WF", 15, 1.4}, {"NASAL_SF", 16, 1.15}, {"NASAL_SM", 17, 1.15},
    {"VCONT_WF", 18, 1.4}, {"VCONT_SF", 19, 1.15}, {"VCONT_SM", 20, 1.15},
    {"VOWEL_WF", 21, 1.4}, {"VOWEL_SF", 22, 1.15}, {"VOWEL_SM", 23, 1.15},
    {"SIL_WF", 24, 1.4}, {"SIL_SF", 25, 1.15}, {"SIL_SM", 26, 1.15},
};
// "C" after "Ccl" reaches level 10, because class 1 has a group of its own here; USTOP at 1 is
// left to class 7.
extern const aDurationLevel coda_UAFFRIC_ccl_bursts_PRV_ccl_f[] = {
    {"VSTOP", 0, 1.0}, {"USTOP", 1, 1.0}, {"FRIC", 2, 1.0},
    {"H", 3, 1.0}, {"LWYR", 4, 1.0}, {"NASAL", 5, 1.0},
    {"VCONT", 6, 1.0}, {"VOWEL", 7, 1.0}, {"SIL", 8, 1.0},
    {"VAFFRIC", 9, 1.0}, {"UAFFRIC", 10, 1.0},
};
// Equal rows mean the stress before has no effect here. A refit of the values would bring it in
// without a change to the chooser.
extern const aDurationLevel coda_UAFFRIC_ccl_bursts_PRV_STRESS_ccl[] = {
    {"clit", 0, 1.0}, {"0sts", 1, 1.0}, {"1sts", 2, 1.0},
};
// Rows 1, 4 and 7 need a vowel later in the word and no further consonant in the syllable; a phone
// that ends its word uses rows 0, 3 and 6.
extern const aDurationLevel coda_UAFFRIC_ccl_bursts_NXT_STRESS_POS_ccl[] = {
    {"clit_WF", 0, 1.0}, {"clit_SF", 1, 1.0}, {"clit_SM", 2, 1.0},
    {"0sts_WF", 3, 1.0}, {"0sts_SF", 4, 1.0}, {"0sts_SM", 5, 1.0},
    {"1sts_WF", 6, 1.0}, {"1sts_SF", 7, 1.0}, {"1sts_SM", 8, 1.0},
};
// "Ccl" before "C", with one consonant and no vowel after it in the word, gives 3 * 1 + 2 = 5,
// UAFST_SM, so the closure is lengthened by 1.15 only.
extern const aDurationLevel coda_UAFFRIC_ccl_closures_NXT_POS_ccl[] = {
    {"VAFST_WF", 0, 1.4}, {"VAFST_SF", 1, 1.15}, {"VAFST_SM", 2, 1.15},
    {"UAFST_WF", 3, 1.4}, {"UAFST_SF", 4, 1.15}, {"UAFST_SM", 5, 1.15},
    {"FRIC_WF", 6, 1.4}, {"FRIC_SF", 7, 1.15}, {"FRIC_SM", 8, 1.15},
    {"H_WF", 9, 1.4}, {"H_SF", 10, 1.15}, {"H_SM", 11, 1.15},
    {"LWYR_WF", 12, 1.4}, {"LWYR_SF", 13, 1.15}, {"LWYR_SM", 14, 1.15},
    {"NASAL_WF", 15, 1.4}, {"NASAL_SF", 16, 1.15}, {"NASAL_SM", 17, 1.15},
    {"VCONT_WF", 18, 1.4}, {"VCONT_SF", 19, 1.15}, {"VCONT_SM", 20, 1.15},
    {"VOWEL_WF", 21, 1.4}, {"VOWEL_SF", 22, 1.15}, {"VOWEL_SM", 23, 1.15},
    {"SIL_WF", 24, 1.4}, {"SIL_SF", 25, 1.15}, {"SIL_SM", 26, 1.15},
};
// Rows 9 and 10 have no counterpart in the tables for the next phone, where NextGroup folds
// affricates into VAFST and UAFST.
extern const aDurationLevel coda_UAFFRIC_ccl_closures_PRV_ccl_f[] = {
    {"VSTOP", 0, 1.0}, {"USTOP", 1, 1.0}, {"FRIC", 2, 1.0},
    {"H", 3, 1.0}, {"LWYR", 4, 1.0}, {"NASAL", 5, 1.0},
    {"VCONT", 6, 1.0}, {"VOWEL", 7, 1.0}, {"SIL", 8, 1.0},
    {"VAFFRIC", 9, 1.0}, {"UAFFRIC", 10, 1.0},
};
// Row 0 covers two situations that StressGroup merges, accent 2 and stress 0, so a value fitted
// here applies to both.
extern const aDurationLevel coda_UAFFRIC_ccl_closures_PRV_STRESS_ccl[] = {
    {"clit", 0, 1.0}, {"0sts", 1, 1.0}, {"1sts", 2, 1.0},
};
// Neither the group nor the position exceeds 2, so nine rows cover the whole range of the index.
extern const aDurationLevel coda_UAFFRIC_ccl_closures_NXT_STRESS_POS_ccl[] = {
    {"clit_WF", 0, 1.0}, {"clit_SF", 1, 1.0}, {"clit_SM", 2, 1.0},
    {"0sts_WF", 3, 1.0}, {"0sts_SF", 4, 1.0}, {"0sts_SM", 5, 1.0},
    {"1sts_WF", 6, 1.0}, {"1sts_SF", 7, 1.0}, {"1sts_SM", 8, 1.0},
};
// No name of class 2 is a closure, so fricatives use a single coda case, 6 * 2 + 2 * 1 + 0 + 3 =
// 17. A phrase-final fricative is evaluated again under that number with a next "*" replaced by
// "s", which selects the FRIC rows 6 to 8 instead of the SIL rows 24 to 26.
extern const aDurationLevel coda_FRIC_ccl_S_NXT_POS_ccl[] = {
    {"VAFST_WF", 0, 1.4}, {"VAFST_SF", 1, 1.15}, {"VAFST_SM", 2, 1.15},
    {"UAFST_WF", 3, 1.4}, {"UAFST_SF", 4, 1.15}, {"UAFST_SM", 5, 1.15},
    {"FRIC_WF", 6, 1.4}, {"FRIC_SF", 7, 1.15}, {"FRIC_SM", 8, 1.15},
    {"H_WF", 9, 1.4}, {"H_SF", 10, 1.15}, {"H_SM", 11, 1.15},
    {"LWYR_WF", 12, 1.4}, {"LWYR_SF", 13, 1.15}, {"LWYR_SM", 14, 1.15},
    {"NASAL_WF", 15, 1.4}, {"NASAL_SF", 16, 1.15}, {"NASAL_SM", 17, 1.15},
    {"VCONT_WF", 18, 1.4}, {"VCONT_SF", 19, 1.15}, {"VCONT_SM", 20, 1.15},
    {"VOWEL_WF", 21, 1.4}, {"VOWEL_SF", 22, 1.15}, {"VOWEL_SM", 23, 1.15},
    {"SIL_WF", 24, 1.4}, {"SIL_SF", 25, 1.15}, {"SIL_SM", 26, 1.15},
};
// In a cluster such as "s" after "t" the previous class 7 gives group 1, the USTOP row.
extern const aDurationLevel coda_FRIC_ccl_S_PRV_ccl_f[] = {
    {"VSTOP", 0, 1.0}, {"USTOP", 1, 1.0}, {"FRIC", 2, 1.0},
    {"H", 3, 1.0}, {"LWYR", 4, 1.0}, {"NASAL", 5, 1.0},
    {"VCONT", 6, 1.0}, {"VOWEL", 7, 1.0}, {"SIL", 8, 1.0},
    {"VAFFRIC", 9, 1.0}, {"UAFFRIC", 10, 1.0},
};
// The rows follow StressGroup's results 0, 1 and 2. Sorting them by label would put clit last and
// shift all three.
extern const aDurationLevel coda_FRIC_ccl_S_PRV_STRESS_ccl[] = {
    {"clit", 0, 1.0}, {"0sts", 1, 1.0}, {"1sts", 2, 1.0},
};
// The _SM rows take a phone with another consonant after it in its syllable, and also one with
// consonants but no vowel left in its word; NextPosition returns 2 for both.
extern const aDurationLevel coda_FRIC_ccl_S_NXT_STRESS_POS_ccl[] = {
    {"clit_WF", 0, 1.0}, {"clit_SF", 1, 1.0}, {"clit_SM", 2, 1.0},
    {"0sts_WF", 3, 1.0}, {"0sts_SF", 4, 1.0}, {"0sts_SM", 5, 1.0},
    {"1sts_WF", 6, 1.0}, {"1sts_SF", 7, 1.0}, {"1sts_SM", 8, 1.0},
};
// Liquids and glides in a coda are case 6 * 4 + 2 * 1 + 0 + 3 = 29. "l" before "d" inside the last
// syllable of a word takes level 2, 1.15; "l" ending its word before a word that begins with "d"
// takes level 0, 1.4.
extern const aDurationLevel coda_LWYR_ccl_L_NXT_POS_ccl[] = {
    {"VAFST_WF", 0, 1.4}, {"VAFST_SF", 1, 1.15}, {"VAFST_SM", 2, 1.15},
    {"UAFST_WF", 3, 1.4}, {"UAFST_SF", 4, 1.15}, {"UAFST_SM", 5, 1.15},
    {"FRIC_WF", 6, 1.4}, {"FRIC_SF", 7, 1.15}, {"FRIC_SM", 8, 1.15},
    {"H_WF", 9, 1.4}, {"H_SF", 10, 1.15}, {"H_SM", 11, 1.15},
    {"LWYR_WF", 12, 1.4}, {"LWYR_SF", 13, 1.15}, {"LWYR_SM", 14, 1.15},
    {"NASAL_WF", 15, 1.4}, {"NASAL_SF", 16, 1.15}, {"NASAL_SM", 17, 1.15},
    {"VCONT_WF", 18, 1.4}, {"VCONT_SF", 19, 1.15}, {"VCONT_SM", 20, 1.15},
    {"VOWEL_WF", 21, 1.4}, {"VOWEL_SF", 22, 1.15}, {"VOWEL_SM", 23, 1.15},
    {"SIL_WF", 24, 1.4}, {"SIL_SF", 25, 1.15}, {"SIL_SM", 26, 1.15},
};
// Equal values do not make the lookup idle: PRV_ccl_f still raises when the previous phone is of
// class 11, such as "?".
extern const aDurationLevel coda_LWYR_ccl_L_PRV_ccl_f[] = {
    {"VSTOP", 0, 1.0}, {"USTOP", 1, 1.0}, {"FRIC", 2, 1.0},
    {"H", 3, 1.0}, {"LWYR", 4, 1.0}, {"NASAL", 5, 1.0},
    {"VCONT", 6, 1.0}, {"VOWEL", 7, 1.0}, {"SIL", 8, 1.0},
    {"VAFFRIC", 9, 1.0}, {"UAFFRIC", 10, 1.0},
};
// Position plays no part in this index, so three rows do; PRV_STRESS_POS_ccl would need nine.
extern const aDurationLevel coda_LWYR_ccl_L_PRV_STRESS_ccl[] = {
    {"clit", 0, 1.0}, {"0sts", 1, 1.0}, {"1sts", 2, 1.0},
};
// Stress 2 on the next vowel gives group 1 under accent 0 or 1, so it shares rows 3 to 5 with
// stress 1 under accent 0.
extern const aDurationLevel coda_LWYR_ccl_L_NXT_STRESS_POS_ccl[] = {
    {"clit_WF", 0, 1.0}, {"clit_SF", 1, 1.0}, {"clit_SM", 2, 1.0},
    {"0sts_WF", 3, 1.0}, {"0sts_SF", 4, 1.0}, {"0sts_SM", 5, 1.0},
    {"1sts_WF", 6, 1.0}, {"1sts_SF", 7, 1.0}, {"1sts_SM", 8, 1.0},
};
// Nasals in a coda are case 6 * 5 + 2 * 1 + 0 + 3 = 35. "n" that ends a syllable before "t", with
// a vowel still to come in the word, has group 1 and position 1: level 4, 1.15.
extern const aDurationLevel coda_NASAL_ccl_N_NXT_POS_ccl[] = {
    {"VAFST_WF", 0, 1.4}, {"VAFST_SF", 1, 1.15}, {"VAFST_SM", 2, 1.15},
    {"UAFST_WF", 3, 1.4}, {"UAFST_SF", 4, 1.15}, {"UAFST_SM", 5, 1.15},
    {"FRIC_WF", 6, 1.4}, {"FRIC_SF", 7, 1.15}, {"FRIC_SM", 8, 1.15},
    {"H_WF", 9, 1.4}, {"H_SF", 10, 1.15}, {"H_SM", 11, 1.15},
    {"LWYR_WF", 12, 1.4}, {"LWYR_SF", 13, 1.15}, {"LWYR_SM", 14, 1.15},
    {"NASAL_WF", 15, 1.4}, {"NASAL_SF", 16, 1.15}, {"NASAL_SM", 17, 1.15},
    {"VCONT_WF", 18, 1.4}, {"VCONT_SF", 19, 1.15}, {"VCONT_SM", 20, 1.15},
    {"VOWEL_WF", 21, 1.4}, {"VOWEL_SF", 22, 1.15}, {"VOWEL_SM", 23, 1.15},
    {"SIL_WF", 24, 1.4}, {"SIL_SF", 25, 1.15}, {"SIL_SM", 26, 1.15},
};
// MakeMedial rewrites only the names that follow, so a phrase-final phone has the same previous
// group in both of its evaluations.
extern const aDurationLevel coda_NASAL_ccl_N_PRV_ccl_f[] = {
    {"VSTOP", 0, 1.0}, {"USTOP", 1, 1.0}, {"FRIC", 2, 1.0},
    {"H", 3, 1.0}, {"LWYR", 4, 1.0}, {"NASAL", 5, 1.0},
    {"VCONT", 6, 1.0}, {"VOWEL", 7, 1.0}, {"SIL", 8, 1.0},
    {"VAFFRIC", 9, 1.0}, {"UAFFRIC", 10, 1.0},
};
// The accent and the stress before also survive MakeMedial, so the row does not change between
// those evaluations.
extern const aDurationLevel coda_NASAL_ccl_N_PRV_STRESS_ccl[] = {
    {"clit", 0, 1.0}, {"0sts", 1, 1.0}, {"1sts", 2, 1.0},
};
// The index rests on stresses, accents and counts, not on the next name, so replacing "*" with "s"
// does not move it.
extern const aDurationLevel coda_NASAL_ccl_N_NXT_STRESS_POS_ccl[] = {
    {"clit_WF", 0, 1.0}, {"clit_SF", 1, 1.0}, {"clit_SM", 2, 1.0},
    {"0sts_WF", 3, 1.0}, {"0sts_SF", 4, 1.0}, {"0sts_SM", 5, 1.0},
    {"1sts_WF", 6, 1.0}, {"1sts_SF", 7, 1.0}, {"1sts_SM", 8, 1.0},
};
// Voiced stop bursts in a coda are case 6 * 6 + 2 * 1 + 0 + 3 = 41. The VOWEL rows 21 to 23 are
// reached only when the phone before is not a vowel, because a consonant between two vowels has
// already become case 2.
extern const aDurationLevel coda_VSTOP_ccl_bursts_NXT_POS_ccl[] = {
    {"VAFST_WF", 0, 1.4}, {"VAFST_SF", 1, 1.15}, {"VAFST_SM", 2, 1.15},
    {"UAFST_WF", 3, 1.4}, {"UAFST_SF", 4, 1.15}, {"UAFST_SM", 5, 1.15},
    {"FRIC_WF", 6, 1.4}, {"FRIC_SF", 7, 1.15}, {"FRIC_SM", 8, 1.15},
    {"H_WF", 9, 1.4}, {"H_SF", 10, 1.15}, {"H_SM", 11, 1.15},
    {"LWYR_WF", 12, 1.4}, {"LWYR_SF", 13, 1.15}, {"LWYR_SM", 14, 1.15},
    {"NASAL_WF", 15, 1.4}, {"NASAL_SF", 16, 1.15}, {"NASAL_SM", 17, 1.15},
    {"VCONT_WF", 18, 1.4}, {"VCONT_SF", 19, 1.15}, {"VCONT_SM", 20, 1.15},
    {"VOWEL_WF", 21, 1.4}, {"VOWEL_SF", 22, 1.15}, {"VOWEL_SM", 23, 1.15},
    {"SIL_WF", 24, 1.4}, {"SIL_SF", 25, 1.15}, {"SIL_SM", 26, 1.15},
};
// "d" after "dcl" takes row 0, since the class table gives that closure the class of its stop.
extern const aDurationLevel coda_VSTOP_ccl_bursts_PRV_ccl_f[] = {
    {"VSTOP", 0, 1.0}, {"USTOP", 1, 1.0}, {"FRIC", 2, 1.0},
    {"H", 3, 1.0}, {"LWYR", 4, 1.0}, {"NASAL", 5, 1.0},
    {"VCONT", 6, 1.0}, {"VOWEL", 7, 1.0}, {"SIL", 8, 1.0},
    {"VAFFRIC", 9, 1.0}, {"UAFFRIC", 10, 1.0},
};
// Accent 1 with stress 2 gives row 1; only accent 1 with stress 1 reaches row 2.
extern const aDurationLevel coda_VSTOP_ccl_bursts_PRV_STRESS_ccl[] = {
    {"clit", 0, 1.0}, {"0sts", 1, 1.0}, {"1sts", 2, 1.0},
};
// The stress comes from the vowel after the phone, which may lie in the next word, while the
// position suffix describes the phone's place in its own word.
extern const aDurationLevel coda_VSTOP_ccl_bursts_NXT_STRESS_POS_ccl[] = {
    {"clit_WF", 0, 1.0}, {"clit_SF", 1, 1.0}, {"clit_SM", 2, 1.0},
    {"0sts_WF", 3, 1.0}, {"0sts_SF", 4, 1.0}, {"0sts_SM", 5, 1.0},
    {"1sts_WF", 6, 1.0}, {"1sts_SF", 7, 1.0}, {"1sts_SM", 8, 1.0},
};
// The closure flag makes this case 42. "dcl" before "d" selects the VAFST group, which NextGroup
// uses for voiced stops as well as voiced affricates; with one consonant and no vowel left in the
// word the level is 2.
extern const aDurationLevel coda_VSTOP_ccl_closures_NXT_POS_ccl[] = {
    {"VAFST_WF", 0, 1.4}, {"VAFST_SF", 1, 1.15}, {"VAFST_SM", 2, 1.15},
    {"UAFST_WF", 3, 1.4}, {"UAFST_SF", 4, 1.15}, {"UAFST_SM", 5, 1.15},
    {"FRIC_WF", 6, 1.4}, {"FRIC_SF", 7, 1.15}, {"FRIC_SM", 8, 1.15},
    {"H_WF", 9, 1.4}, {"H_SF", 10, 1.15}, {"H_SM", 11, 1.15},
    {"LWYR_WF", 12, 1.4}, {"LWYR_SF", 13, 1.15}, {"LWYR_SM", 14, 1.15},
    {"NASAL_WF", 15, 1.4}, {"NASAL_SF", 16, 1.15}, {"NASAL_SM", 17, 1.15},
    {"VCONT_WF", 18, 1.4}, {"VCONT_SF", 19, 1.15}, {"VCONT_SM", 20, 1.15},
    {"VOWEL_WF", 21, 1.4}, {"VOWEL_SF", 22, 1.15}, {"VOWEL_SM", 23, 1.15},
    {"SIL_WF", 24, 1.4}, {"SIL_SF", 25, 1.15}, {"SIL_SM", 26, 1.15},
};
// Row 8 serves both "*" and "si", as the two names have class 10.
extern const aDurationLevel coda_VSTOP_ccl_closures_PRV_ccl_f[] = {
    {"VSTOP", 0, 1.0}, {"USTOP", 1, 1.0}, {"FRIC", 2, 1.0},
    {"H", 3, 1.0}, {"LWYR", 4, 1.0}, {"NASAL", 5, 1.0},
    {"VCONT", 6, 1.0}, {"VOWEL", 7, 1.0}, {"SIL", 8, 1.0},
    {"VAFFRIC", 9, 1.0}, {"UAFFRIC", 10, 1.0},
};
// A single row set away from 1.0 would scale just the closures whose preceding vowel falls in that
// stress group.
extern const aDurationLevel coda_VSTOP_ccl_closures_PRV_STRESS_ccl[] = {
    {"clit", 0, 1.0}, {"0sts", 1, 1.0}, {"1sts", 2, 1.0},
};
// The clit rows also take a next vowel of stress 0 in a word of any accent, as StressGroup returns
// 0 for it.
extern const aDurationLevel coda_VSTOP_ccl_closures_NXT_STRESS_POS_ccl[] = {
    {"clit_WF", 0, 1.0}, {"clit_SF", 1, 1.0}, {"clit_SM", 2, 1.0},
    {"0sts_WF", 3, 1.0}, {"0sts_SF", 4, 1.0}, {"0sts_SM", 5, 1.0},
    {"1sts_WF", 6, 1.0}, {"1sts_SF", 7, 1.0}, {"1sts_SM", 8, 1.0},
};
// This table supplies the base duration that the multipliers scale. ID_ccl_f finds the row by
// name, so "k" gives index 2 and 0.024688. Only "p", "t" and "k" have values of their own; the
// names from "pcl" to "h" share 0.018114. The end entry is matched by an empty name alone, and its
// -1 then raises instead of supplying a duration.
extern const aDurationLevel coda_USTOP_ccl_bursts_ID_ccl_f[] = {
    {"p", 0, 0.020286}, {"t", 1, 0.011868}, {"k", 2, 0.024688}, {"pcl", 3, 0.018114},
    {"tcl", 4, 0.018114}, {"kcl", 5, 0.018114}, {"C", 6, 0.018114}, {"Ccl", 7, 0.018114},
    {"b", 8, 0.018114}, {"d", 9, 0.018114}, {"g", 10, 0.018114}, {"j", 11, 0.018114},
    {"bcl", 12, 0.018114}, {"dcl", 13, 0.018114}, {"gcl", 14, 0.018114}, {"jcl", 15, 0.018114},
    {"l", 16, 0.018114}, {"w", 17, 0.018114}, {"y", 18, 0.018114}, {"r", 19, 0.018114},
    {"n", 20, 0.018114}, {"m", 21, 0.018114}, {"G", 22, 0.018114}, {"s", 23, 0.018114},
    {"S", 24, 0.018114}, {"f", 25, 0.018114}, {"T", 26, 0.018114}, {"z", 27, 0.018114},
    {"Z", 28, 0.018114}, {"v", 29, 0.018114}, {"D", 30, 0.018114}, {"h", 31, 0.018114},
    {"", -1, 0.018114},
};
// The three positions of each group are equal, so only the next phone's class matters. Before a
// stop or affricate the burst is about halved: "p" goes from 0.020286 to about 0.0103. Before a
// liquid or glide it grows, "k" from 0.024688 to about 0.0462. Silence leaves it unchanged, but a
// phrase-final burst evaluated again as medial sees "s" instead of "*" and takes 1.05316.
extern const aDurationLevel coda_USTOP_ccl_bursts_NXT_POS_ccl[] = {
    {"VAFST_WF", 0, 0.507346}, {"VAFST_SF", 1, 0.507346}, {"VAFST_SM", 2, 0.507346},
    {"UAFST_WF", 3, 0.507346}, {"UAFST_SF", 4, 0.507346}, {"UAFST_SM", 5, 0.507346},
    {"FRIC_WF", 6, 1.05316}, {"FRIC_SF", 7, 1.05316}, {"FRIC_SM", 8, 1.05316},
    {"H_WF", 9, 1.05316}, {"H_SF", 10, 1.05316}, {"H_SM", 11, 1.05316},
    {"LWYR_WF", 12, 1.87155}, {"LWYR_SF", 13, 1.87155}, {"LWYR_SM", 14, 1.87155},
    {"NASAL_WF", 15, 1.05316}, {"NASAL_SF", 16, 1.05316}, {"NASAL_SM", 17, 1.05316},
    {"VCONT_WF", 18, 1.05316}, {"VCONT_SF", 19, 1.05316}, {"VCONT_SM", 20, 1.05316},
    {"VOWEL_WF", 21, 1.05316}, {"VOWEL_SF", 22, 1.05316}, {"VOWEL_SM", 23, 1.05316},
    {"SIL_WF", 24, 1.0}, {"SIL_SF", 25, 1.0}, {"SIL_SM", 26, 1.0},
};
// The general lengthening sits here because the next-phone table of these bursts has measured
// rows. The index carries no word position, so there is no word-final 1.4, and each previous group
// scales by the same 1.15.
extern const aDurationLevel coda_USTOP_ccl_bursts_PRV_ccl_f[] = {
    {"VSTOP", 0, 1.15}, {"USTOP", 1, 1.15}, {"FRIC", 2, 1.15},
    {"H", 3, 1.15}, {"LWYR", 4, 1.15}, {"NASAL", 5, 1.15},
    {"VCONT", 6, 1.15}, {"VOWEL", 7, 1.15}, {"SIL", 8, 1.15},
    {"VAFFRIC", 9, 1.15}, {"UAFFRIC", 10, 1.15},
};
// An accented primary stress before the burst lengthens it by about 11 percent, and group 1
// shortens it by about 10. For "k" that is about 0.0274 against 0.0222, before the other
// multipliers.
extern const aDurationLevel coda_USTOP_ccl_bursts_PRV_STRESS_ccl[] = {
    {"clit", 0, 1.00074}, {"0sts", 1, 0.900716}, {"1sts", 2, 1.1094},
};
// At 1.0 throughout, the stress after the burst has no influence; the stress before it acts
// through the previous table.
extern const aDurationLevel coda_USTOP_ccl_bursts_NXT_STRESS_POS_ccl[] = {
    {"clit_WF", 0, 1.0}, {"clit_SF", 1, 1.0}, {"clit_SM", 2, 1.0},
    {"0sts_WF", 3, 1.0}, {"0sts_SF", 4, 1.0}, {"0sts_SM", 5, 1.0},
    {"1sts_WF", 6, 1.0}, {"1sts_SF", 7, 1.0}, {"1sts_SM", 8, 1.0},
};
// Unvoiced stop closures in a coda are case 6 * 7 + 2 * 1 + 1 + 3 = 48. "tcl" before "t", with one
// consonant and no vowel left in the word, takes 3 * 1 + 2 = 5, so 1.15; a closure that itself
// ends the word takes 1.4.
extern const aDurationLevel coda_USTOP_ccl_closures_NXT_POS_ccl[] = {
    {"VAFST_WF", 0, 1.4}, {"VAFST_SF", 1, 1.15}, {"VAFST_SM", 2, 1.15},
    {"UAFST_WF", 3, 1.4}, {"UAFST_SF", 4, 1.15}, {"UAFST_SM", 5, 1.15},
    {"FRIC_WF", 6, 1.4}, {"FRIC_SF", 7, 1.15}, {"FRIC_SM", 8, 1.15},
    {"H_WF", 9, 1.4}, {"H_SF", 10, 1.15}, {"H_SM", 11, 1.15},
    {"LWYR_WF", 12, 1.4}, {"LWYR_SF", 13, 1.15}, {"LWYR_SM", 14, 1.15},
    {"NASAL_WF", 15, 1.4}, {"NASAL_SF", 16, 1.15}, {"NASAL_SM", 17, 1.15},
    {"VCONT_WF", 18, 1.4}, {"VCONT_SF", 19, 1.15}, {"VCONT_SM", 20, 1.15},
    {"VOWEL_WF", 21, 1.4}, {"VOWEL_SF", 22, 1.15}, {"VOWEL_SM", 23, 1.15},
    {"SIL_WF", 24, 1.4}, {"SIL_SF", 25, 1.15}, {"SIL_SM", 26, 1.15},
};
// "tcl" after "s" takes row 2 and after "n" row 5.
extern const aDurationLevel coda_USTOP_ccl_closures_PRV_ccl_f[] = {
    {"VSTOP", 0, 1.0}, {"USTOP", 1, 1.0}, {"FRIC", 2, 1.0},
    {"H", 3, 1.0}, {"LWYR", 4, 1.0}, {"NASAL", 5, 1.0},
    {"VCONT", 6, 1.0}, {"VOWEL", 7, 1.0}, {"SIL", 8, 1.0},
    {"VAFFRIC", 9, 1.0}, {"UAFFRIC", 10, 1.0},
};
// The closures keep 1.0 where the bursts of the same stops have measured values, so the stress
// before changes the burst and not the closure.
extern const aDurationLevel coda_USTOP_ccl_closures_PRV_STRESS_ccl[] = {
    {"clit", 0, 1.0}, {"0sts", 1, 1.0}, {"1sts", 2, 1.0},
};
// Row 6 needs a phone that ends its word and a next word of accent 1 whose vowel has stress 1.
extern const aDurationLevel coda_USTOP_ccl_closures_NXT_STRESS_POS_ccl[] = {
    {"clit_WF", 0, 1.0}, {"clit_SF", 1, 1.0}, {"clit_SM", 2, 1.0},
    {"0sts_WF", 3, 1.0}, {"0sts_SF", 4, 1.0}, {"0sts_SM", 5, 1.0},
    {"1sts_WF", 6, 1.0}, {"1sts_SF", 7, 1.0}, {"1sts_SM", 8, 1.0},
};
// Voiced continuants in a coda are case 6 * 8 + 2 * 1 + 0 + 3 = 53. "z" ending a word before
// silence takes level 24, 1.4. In the medial evaluation of a phrase-final "z" the next "*" becomes
// "s" and the level is 6, again 1.4.
extern const aDurationLevel coda_VCONT_ccl_Z_NXT_POS_ccl[] = {
    {"VAFST_WF", 0, 1.4}, {"VAFST_SF", 1, 1.15}, {"VAFST_SM", 2, 1.15},
    {"UAFST_WF", 3, 1.4}, {"UAFST_SF", 4, 1.15}, {"UAFST_SM", 5, 1.15},
    {"FRIC_WF", 6, 1.4}, {"FRIC_SF", 7, 1.15}, {"FRIC_SM", 8, 1.15},
    {"H_WF", 9, 1.4}, {"H_SF", 10, 1.15}, {"H_SM", 11, 1.15},
    {"LWYR_WF", 12, 1.4}, {"LWYR_SF", 13, 1.15}, {"LWYR_SM", 14, 1.15},
    {"NASAL_WF", 15, 1.4}, {"NASAL_SF", 16, 1.15}, {"NASAL_SM", 17, 1.15},
    {"VCONT_WF", 18, 1.4}, {"VCONT_SF", 19, 1.15}, {"VCONT_SM", 20, 1.15},
    {"VOWEL_WF", 21, 1.4}, {"VOWEL_SF", 22, 1.15}, {"VOWEL_SM", 23, 1.15},
    {"SIL_WF", 24, 1.4}, {"SIL_SF", 25, 1.15}, {"SIL_SM", 26, 1.15},
};
// "z" after "d" takes row 0 and after "n" row 5. All eleven rows must stay, as the chooser can
// return any of the indices 0 to 10.
extern const aDurationLevel coda_VCONT_ccl_Z_PRV_ccl_f[] = {
    {"VSTOP", 0, 1.0}, {"USTOP", 1, 1.0}, {"FRIC", 2, 1.0},
    {"H", 3, 1.0}, {"LWYR", 4, 1.0}, {"NASAL", 5, 1.0},
    {"VCONT", 6, 1.0}, {"VOWEL", 7, 1.0}, {"SIL", 8, 1.0},
    {"VAFFRIC", 9, 1.0}, {"UAFFRIC", 10, 1.0},
};
// A word of accent 2 takes row 0 whatever the stress of its vowel.
extern const aDurationLevel coda_VCONT_ccl_Z_PRV_STRESS_ccl[] = {
    {"clit", 0, 1.0}, {"0sts", 1, 1.0}, {"1sts", 2, 1.0},
};
// Rows 0, 3 and 6 depend on the next word's accent, because a phone that ends its word has no
// later vowel there.
extern const aDurationLevel coda_VCONT_ccl_Z_NXT_STRESS_POS_ccl[] = {
    {"clit_WF", 0, 1.0}, {"clit_SF", 1, 1.0}, {"clit_SM", 2, 1.0},
    {"0sts_WF", 3, 1.0}, {"0sts_SF", 4, 1.0}, {"0sts_SM", 5, 1.0},
    {"1sts_WF", 6, 1.0}, {"1sts_SF", 7, 1.0}, {"1sts_SM", 8, 1.0},
};

}  // namespace edur_tables
