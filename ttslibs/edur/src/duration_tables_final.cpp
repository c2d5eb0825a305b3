// Tables of the consonant cases at the final location.
// Generated layout: one level per entry, {name, level number, value}, in the
// order the level choosers index them. Values may be refitted; names and
// order may not change.

#include "duration_tables.h"

namespace edur_tables {

extern const aDurationLevel final_VAFFRIC_ccl_bursts_ID_ccl_f[] = {
    {"p", 0, 0.0415}, {"t", 1, 0.01875}, {"k", 2, 0.04825}, {"pcl", 3, 0.066875},
    {"tcl", 4, 0.03438}, {"kcl", 5, 0.04675}, {"C", 6, 0.10025}, {"Ccl", 7, 0.0315},
    {"b", 8, 0.009375}, {"d", 9, 0.0105}, {"g", 10, 0.01625}, {"j", 11, 0.06275},
    {"bcl", 12, 0.0655}, {"dcl", 13, 0.033125}, {"gcl", 14, 0.049375}, {"jcl", 15, 0.03576},
    {"l", 16, 0.058125}, {"w", 17, 0.053875}, {"y", 18, 0.0595}, {"r", 19, 0.074125},
    {"n", 20, 0.059125}, {"m", 21, 0.064125}, {"G", 22, 0.0715}, {"s", 23, 0.110125},
    {"S", 24, 0.122875}, {"f", 25, 0.10462}, {"T", 26, 0.090125}, {"z", 27, 0.068125},
    {"Z", 28, 0.08187}, {"v", 29, 0.057875}, {"D", 30, 0.025125}, {"h", 31, 0.066625},
    {"", -1, 0.0},
};
extern const aDurationLevel final_VAFFRIC_ccl_bursts_NXT_ccl_f[] = {
    {"VAFST", 0, 1.0}, {"UAFST", 1, 1.0}, {"FRIC", 2, 1.0},
    {"H", 3, 1.0}, {"LWYR", 4, 1.0}, {"NASAL", 5, 1.0},
    {"VCONT", 6, 1.0}, {"VOWEL", 7, 1.0}, {"SIL", 8, 1.0},
};
extern const aDurationLevel final_VAFFRIC_ccl_bursts_PRV_ccl_f[] = {
    {"VSTOP", 0, 1.0}, {"USTOP", 1, 1.0}, {"FRIC", 2, 1.0},
    {"H", 3, 1.0}, {"LWYR", 4, 1.0}, {"NASAL", 5, 1.0},
    {"VCONT", 6, 1.0}, {"VOWEL", 7, 1.0}, {"SIL", 8, 1.0},
    {"VAFFRIC", 9, 1.0}, {"UAFFRIC", 10, 1.0},
};
extern const aDurationLevel final_VAFFRIC_ccl_bursts_PRV_STRESS_ccl[] = {
    {"clit", 0, 1.0}, {"0sts", 1, 1.0}, {"1sts", 2, 1.0},
};
extern const aDurationLevel final_VAFFRIC_ccl_bursts_NXT_STRESS_ccl[] = {
    {"clit", 0, 1.0}, {"0sts", 1, 1.0}, {"1sts", 2, 1.0},
};
extern const aDurationLevel final_VAFFRIC_ccl_closures_ID_ccl_f[] = {
    {"p", 0, 0.0415}, {"t", 1, 0.01875}, {"k", 2, 0.04825}, {"pcl", 3, 0.066875},
    {"tcl", 4, 0.03438}, {"kcl", 5, 0.04675}, {"C", 6, 0.10025}, {"Ccl", 7, 0.0315},
    {"b", 8, 0.009375}, {"d", 9, 0.0105}, {"g", 10, 0.01625}, {"j", 11, 0.06275},
    {"bcl", 12, 0.0655}, {"dcl", 13, 0.033125}, {"gcl", 14, 0.049375}, {"jcl", 15, 0.03576},
    {"l", 16, 0.058125}, {"w", 17, 0.053875}, {"y", 18, 0.0595}, {"r", 19, 0.074125},
    {"n", 20, 0.059125}, {"m", 21, 0.064125}, {"G", 22, 0.0715}, {"s", 23, 0.110125},
    {"S", 24, 0.122875}, {"f", 25, 0.10462}, {"T", 26, 0.090125}, {"z", 27, 0.068125},
    {"Z", 28, 0.08187}, {"v", 29, 0.057875}, {"D", 30, 0.025125}, {"h", 31, 0.066625},
    {"", -1, 0.0},
};
extern const aDurationLevel final_VAFFRIC_ccl_closures_NXT_ccl_f[] = {
    {"VAFST", 0, 1.0}, {"UAFST", 1, 1.0}, {"FRIC", 2, 1.0},
    {"H", 3, 1.0}, {"LWYR", 4, 1.0}, {"NASAL", 5, 1.0},
    {"VCONT", 6, 1.0}, {"VOWEL", 7, 1.0}, {"SIL", 8, 1.0},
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
extern const aDurationLevel final_UAFFRIC_ccl_bursts_ID_ccl_f[] = {
    {"p", 0, 0.0415}, {"t", 1, 0.01875}, {"k", 2, 0.04825}, {"pcl", 3, 0.066875},
    {"tcl", 4, 0.03438}, {"kcl", 5, 0.04675}, {"C", 6, 0.10025}, {"Ccl", 7, 0.0315},
    {"b", 8, 0.009375}, {"d", 9, 0.0105}, {"g", 10, 0.01625}, {"j", 11, 0.06275},
    {"bcl", 12, 0.0655}, {"dcl", 13, 0.033125}, {"gcl", 14, 0.049375}, {"jcl", 15, 0.03576},
    {"l", 16, 0.058125}, {"w", 17, 0.053875}, {"y", 18, 0.0595}, {"r", 19, 0.074125},
    {"n", 20, 0.059125}, {"m", 21, 0.064125}, {"G", 22, 0.0715}, {"s", 23, 0.110125},
    {"S", 24, 0.122875}, {"f", 25, 0.10462}, {"T", 26, 0.090125}, {"z", 27, 0.068125},
    {"Z", 28, 0.08187}, {"v", 29, 0.057875}, {"D", 30, 0.025125}, {"h", 31, 0.066625},
    {"", -1, 0.0},
};
extern const aDurationLevel final_UAFFRIC_ccl_bursts_NXT_ccl_f[] = {
    {"VAFST", 0, 1.0}, {"UAFST", 1, 1.0}, {"FRIC", 2, 1.0},
    {"H", 3, 1.0}, {"LWYR", 4, 1.0}, {"NASAL", 5, 1.0},
    {"VCONT", 6, 1.0}, {"VOWEL", 7, 1.0}, {"SIL", 8, 1.0},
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
extern const aDurationLevel final_UAFFRIC_ccl_closures_ID_ccl_f[] = {
    {"p", 0, 0.0415}, {"t", 1, 0.01875}, {"k", 2, 0.04825}, {"pcl", 3, 0.066875},
    {"tcl", 4, 0.03438}, {"kcl", 5, 0.04675}, {"C", 6, 0.10025}, {"Ccl", 7, 0.0315},
    {"b", 8, 0.009375}, {"d", 9, 0.0105}, {"g", 10, 0.01625}, {"j", 11, 0.06275},
    {"bcl", 12, 0.0655}, {"dcl", 13, 0.033125}, {"gcl", 14, 0.049375}, {"jcl", 15, 0.03576},
    {"l", 16, 0.058125}, {"w", 17, 0.053875}, {"y", 18, 0.0595}, {"r", 19, 0.074125},
    {"n", 20, 0.059125}, {"m", 21, 0.064125}, {"G", 22, 0.0715}, {"s", 23, 0.110125},
    {"S", 24, 0.122875}, {"f", 25, 0.10462}, {"T", 26, 0.090125}, {"z", 27, 0.068125},
    {"Z", 28, 0.08187}, {"v", 29, 0.057875}, {"D", 30, 0.025125}, {"h", 31, 0.066625},
    {"", -1, 0.0},
};
extern const aDurationLevel final_UAFFRIC_ccl_closures_NXT_ccl_f[] = {
    {"VAFST", 0, 1.0}, {"UAFST", 1, 1.0}, {"FRIC", 2, 1.0},
    {"H", 3, 1.0}, {"LWYR", 4, 1.0}, {"NASAL", 5, 1.0},
    {"VCONT", 6, 1.0}, {"VOWEL", 7, 1.0}, {"SIL", 8, 1.0},
};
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
extern const aDurationLevel final_FRIC_ccl_S_ID_ccl_f[] = {
    {"p", 0, 0.0415}, {"t", 1, 0.01875}, {"k", 2, 0.04825}, {"pcl", 3, 0.066875},
    {"tcl", 4, 0.03438}, {"kcl", 5, 0.04675}, {"C", 6, 0.10025}, {"Ccl", 7, 0.0315},
    {"b", 8, 0.009375}, {"d", 9, 0.0105}, {"g", 10, 0.01625}, {"j", 11, 0.06275},
    {"bcl", 12, 0.0655}, {"dcl", 13, 0.033125}, {"gcl", 14, 0.049375}, {"jcl", 15, 0.03576},
    {"l", 16, 0.058125}, {"w", 17, 0.053875}, {"y", 18, 0.0595}, {"r", 19, 0.074125},
    {"n", 20, 0.059125}, {"m", 21, 0.064125}, {"G", 22, 0.0715}, {"s", 23, 0.110125},
    {"S", 24, 0.122875}, {"f", 25, 0.10462}, {"T", 26, 0.090125}, {"z", 27, 0.068125},
    {"Z", 28, 0.08187}, {"v", 29, 0.057875}, {"D", 30, 0.025125}, {"h", 31, 0.066625},
    {"", -1, 0.0},
};
extern const aDurationLevel final_FRIC_ccl_S_NXT_ccl_f[] = {
    {"VAFST", 0, 1.0}, {"UAFST", 1, 1.0}, {"FRIC", 2, 1.0},
    {"H", 3, 1.0}, {"LWYR", 4, 1.0}, {"NASAL", 5, 1.0},
    {"VCONT", 6, 1.0}, {"VOWEL", 7, 1.0}, {"SIL", 8, 1.0},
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
extern const aDurationLevel final_LWYR_ccl_L_ID_ccl_f[] = {
    {"p", 0, 0.0415}, {"t", 1, 0.01875}, {"k", 2, 0.04825}, {"pcl", 3, 0.066875},
    {"tcl", 4, 0.03438}, {"kcl", 5, 0.04675}, {"C", 6, 0.10025}, {"Ccl", 7, 0.0315},
    {"b", 8, 0.009375}, {"d", 9, 0.0105}, {"g", 10, 0.01625}, {"j", 11, 0.06275},
    {"bcl", 12, 0.0655}, {"dcl", 13, 0.033125}, {"gcl", 14, 0.049375}, {"jcl", 15, 0.03576},
    {"l", 16, 0.058125}, {"w", 17, 0.053875}, {"y", 18, 0.0595}, {"r", 19, 0.074125},
    {"n", 20, 0.059125}, {"m", 21, 0.064125}, {"G", 22, 0.0715}, {"s", 23, 0.110125},
    {"S", 24, 0.122875}, {"f", 25, 0.10462}, {"T", 26, 0.090125}, {"z", 27, 0.068125},
    {"Z", 28, 0.08187}, {"v", 29, 0.057875}, {"D", 30, 0.025125}, {"h", 31, 0.066625},
    {"", -1, 0.0},
};
extern const aDurationLevel final_LWYR_ccl_L_NXT_ccl_f[] = {
    {"VAFST", 0, 1.0}, {"UAFST", 1, 1.0}, {"FRIC", 2, 1.0},
    {"H", 3, 1.0}, {"LWYR", 4, 1.0}, {"NASAL", 5, 1.0},
    {"VCONT", 6, 1.0}, {"VOWEL", 7, 1.0}, {"SIL", 8, 1.0},
};
extern const aDurationLevel final_LWYR_ccl_L_PRV_ccl_f[] = {
    {"VSTOP", 0, 1.0}, {"USTOP", 1, 1.0}, {"FRIC", 2, 1.0},
    {"H", 3, 1.0}, {"LWYR", 4, 1.0}, {"NASAL", 5, 1.0},
    {"VCONT", 6, 1.0}, {"VOWEL", 7, 1.0}, {"SIL", 8, 1.0},
    {"VAFFRIC", 9, 1.0}, {"UAFFRIC", 10, 1.0},
};
extern const aDurationLevel final_LWYR_ccl_L_PRV_STRESS_ccl[] = {
    {"clit", 0, 1.0}, {"0sts", 1, 1.0}, {"1sts", 2, 1.0},
};
extern const aDurationLevel final_LWYR_ccl_L_NXT_STRESS_ccl[] = {
    {"clit", 0, 1.0}, {"0sts", 1, 1.0}, {"1sts", 2, 1.0},
};
extern const aDurationLevel final_NASAL_ccl_N_ID_ccl_f[] = {
    {"p", 0, 0.0415}, {"t", 1, 0.01875}, {"k", 2, 0.04825}, {"pcl", 3, 0.066875},
    {"tcl", 4, 0.03438}, {"kcl", 5, 0.04675}, {"C", 6, 0.10025}, {"Ccl", 7, 0.0315},
    {"b", 8, 0.009375}, {"d", 9, 0.0105}, {"g", 10, 0.01625}, {"j", 11, 0.06275},
    {"bcl", 12, 0.0655}, {"dcl", 13, 0.033125}, {"gcl", 14, 0.049375}, {"jcl", 15, 0.03576},
    {"l", 16, 0.058125}, {"w", 17, 0.053875}, {"y", 18, 0.0595}, {"r", 19, 0.074125},
    {"n", 20, 0.059125}, {"m", 21, 0.064125}, {"G", 22, 0.0715}, {"s", 23, 0.110125},
    {"S", 24, 0.122875}, {"f", 25, 0.10462}, {"T", 26, 0.090125}, {"z", 27, 0.068125},
    {"Z", 28, 0.08187}, {"v", 29, 0.057875}, {"D", 30, 0.025125}, {"h", 31, 0.066625},
    {"", -1, 0.0},
};
extern const aDurationLevel final_NASAL_ccl_N_NXT_ccl_f[] = {
    {"VAFST", 0, 1.0}, {"UAFST", 1, 1.0}, {"FRIC", 2, 1.0},
    {"H", 3, 1.0}, {"LWYR", 4, 1.0}, {"NASAL", 5, 1.0},
    {"VCONT", 6, 1.0}, {"VOWEL", 7, 1.0}, {"SIL", 8, 1.0},
};
extern const aDurationLevel final_NASAL_ccl_N_PRV_ccl_f[] = {
    {"VSTOP", 0, 1.0}, {"USTOP", 1, 1.0}, {"FRIC", 2, 1.0},
    {"H", 3, 1.0}, {"LWYR", 4, 1.0}, {"NASAL", 5, 1.0},
    {"VCONT", 6, 1.0}, {"VOWEL", 7, 1.0}, {"SIL", 8, 1.0},
    {"VAFFRIC", 9, 1.0}, {"UAFFRIC", 10, 1.0},
};
extern const aDurationLevel final_NASAL_ccl_N_PRV_STRESS_ccl[] = {
    {"clit", 0, 1.0}, {"0sts", 1, 1.0}, {"1sts", 2, 1.0},
};
extern const aDurationLevel final_NASAL_ccl_N_NXT_STRESS_ccl[] = {
    {"clit", 0, 1.0}, {"0sts", 1, 1.0}, {"1sts", 2, 1.0},
};
extern const aDurationLevel final_VSTOP_ccl_bursts_ID_ccl_f[] = {
    {"p", 0, 0.0415}, {"t", 1, 0.01875}, {"k", 2, 0.04825}, {"pcl", 3, 0.066875},
    {"tcl", 4, 0.03438}, {"kcl", 5, 0.04675}, {"C", 6, 0.10025}, {"Ccl", 7, 0.0315},
    {"b", 8, 0.009375}, {"d", 9, 0.0105}, {"g", 10, 0.01625}, {"j", 11, 0.06275},
    {"bcl", 12, 0.0655}, {"dcl", 13, 0.033125}, {"gcl", 14, 0.049375}, {"jcl", 15, 0.03576},
    {"l", 16, 0.058125}, {"w", 17, 0.053875}, {"y", 18, 0.0595}, {"r", 19, 0.074125},
    {"n", 20, 0.059125}, {"m", 21, 0.064125}, {"G", 22, 0.0715}, {"s", 23, 0.110125},
    {"S", 24, 0.122875}, {"f", 25, 0.10462}, {"T", 26, 0.090125}, {"z", 27, 0.068125},
    {"Z", 28, 0.08187}, {"v", 29, 0.057875}, {"D", 30, 0.025125}, {"h", 31, 0.066625},
    {"", -1, 0.0},
};
extern const aDurationLevel final_VSTOP_ccl_bursts_NXT_ccl_f[] = {
    {"VAFST", 0, 1.0}, {"UAFST", 1, 1.0}, {"FRIC", 2, 1.0},
    {"H", 3, 1.0}, {"LWYR", 4, 1.0}, {"NASAL", 5, 1.0},
    {"VCONT", 6, 1.0}, {"VOWEL", 7, 1.0}, {"SIL", 8, 1.0},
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
extern const aDurationLevel final_VSTOP_ccl_closures_ID_ccl_f[] = {
    {"p", 0, 0.0415}, {"t", 1, 0.01875}, {"k", 2, 0.04825}, {"pcl", 3, 0.066875},
    {"tcl", 4, 0.03438}, {"kcl", 5, 0.04675}, {"C", 6, 0.10025}, {"Ccl", 7, 0.0315},
    {"b", 8, 0.009375}, {"d", 9, 0.0105}, {"g", 10, 0.01625}, {"j", 11, 0.06275},
    {"bcl", 12, 0.0655}, {"dcl", 13, 0.033125}, {"gcl", 14, 0.049375}, {"jcl", 15, 0.03576},
    {"l", 16, 0.058125}, {"w", 17, 0.053875}, {"y", 18, 0.0595}, {"r", 19, 0.074125},
    {"n", 20, 0.059125}, {"m", 21, 0.064125}, {"G", 22, 0.0715}, {"s", 23, 0.110125},
    {"S", 24, 0.122875}, {"f", 25, 0.10462}, {"T", 26, 0.090125}, {"z", 27, 0.068125},
    {"Z", 28, 0.08187}, {"v", 29, 0.057875}, {"D", 30, 0.025125}, {"h", 31, 0.066625},
    {"", -1, 0.0},
};
extern const aDurationLevel final_VSTOP_ccl_closures_NXT_ccl_f[] = {
    {"VAFST", 0, 1.0}, {"UAFST", 1, 1.0}, {"FRIC", 2, 1.0},
    {"H", 3, 1.0}, {"LWYR", 4, 1.0}, {"NASAL", 5, 1.0},
    {"VCONT", 6, 1.0}, {"VOWEL", 7, 1.0}, {"SIL", 8, 1.0},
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
extern const aDurationLevel final_USTOP_ccl_bursts_ID_ccl_f[] = {
    {"p", 0, 0.0415}, {"t", 1, 0.01875}, {"k", 2, 0.04825}, {"pcl", 3, 0.066875},
    {"tcl", 4, 0.03438}, {"kcl", 5, 0.04675}, {"C", 6, 0.10025}, {"Ccl", 7, 0.0315},
    {"b", 8, 0.009375}, {"d", 9, 0.0105}, {"g", 10, 0.01625}, {"j", 11, 0.06275},
    {"bcl", 12, 0.0655}, {"dcl", 13, 0.033125}, {"gcl", 14, 0.049375}, {"jcl", 15, 0.03576},
    {"l", 16, 0.058125}, {"w", 17, 0.053875}, {"y", 18, 0.0595}, {"r", 19, 0.074125},
    {"n", 20, 0.059125}, {"m", 21, 0.064125}, {"G", 22, 0.0715}, {"s", 23, 0.110125},
    {"S", 24, 0.122875}, {"f", 25, 0.10462}, {"T", 26, 0.090125}, {"z", 27, 0.068125},
    {"Z", 28, 0.08187}, {"v", 29, 0.057875}, {"D", 30, 0.025125}, {"h", 31, 0.066625},
    {"", -1, 0.0},
};
extern const aDurationLevel final_USTOP_ccl_bursts_NXT_ccl_f[] = {
    {"VAFST", 0, 1.0}, {"UAFST", 1, 1.0}, {"FRIC", 2, 1.0},
    {"H", 3, 1.0}, {"LWYR", 4, 1.0}, {"NASAL", 5, 1.0},
    {"VCONT", 6, 1.0}, {"VOWEL", 7, 1.0}, {"SIL", 8, 1.0},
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
extern const aDurationLevel final_USTOP_ccl_closures_ID_ccl_f[] = {
    {"p", 0, 0.0415}, {"t", 1, 0.01875}, {"k", 2, 0.04825}, {"pcl", 3, 0.066875},
    {"tcl", 4, 0.03438}, {"kcl", 5, 0.04675}, {"C", 6, 0.10025}, {"Ccl", 7, 0.0315},
    {"b", 8, 0.009375}, {"d", 9, 0.0105}, {"g", 10, 0.01625}, {"j", 11, 0.06275},
    {"bcl", 12, 0.0655}, {"dcl", 13, 0.033125}, {"gcl", 14, 0.049375}, {"jcl", 15, 0.03576},
    {"l", 16, 0.058125}, {"w", 17, 0.053875}, {"y", 18, 0.0595}, {"r", 19, 0.074125},
    {"n", 20, 0.059125}, {"m", 21, 0.064125}, {"G", 22, 0.0715}, {"s", 23, 0.110125},
    {"S", 24, 0.122875}, {"f", 25, 0.10462}, {"T", 26, 0.090125}, {"z", 27, 0.068125},
    {"Z", 28, 0.08187}, {"v", 29, 0.057875}, {"D", 30, 0.025125}, {"h", 31, 0.066625},
    {"", -1, 0.0},
};
extern const aDurationLevel final_USTOP_ccl_closures_NXT_ccl_f[] = {
    {"VAFST", 0, 1.0}, {"UAFST", 1, 1.0}, {"FRIC", 2, 1.0},
    {"H", 3, 1.0}, {"LWYR", 4, 1.0}, {"NASAL", 5, 1.0},
    {"VCONT", 6, 1.0}, {"VOWEL", 7, 1.0}, {"SIL", 8, 1.0},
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
extern const aDurationLevel final_VCONT_ccl_Z_ID_ccl_f[] = {
    {"p", 0, 0.0415}, {"t", 1, 0.01875}, {"k", 2, 0.04825}, {"pcl", 3, 0.066875},
    {"tcl", 4, 0.03438}, {"kcl", 5, 0.04675}, {"C", 6, 0.10025}, {"Ccl", 7, 0.0315},
    {"b", 8, 0.009375}, {"d", 9, 0.0105}, {"g", 10, 0.01625}, {"j", 11, 0.06275},
    {"bcl", 12, 0.0655}, {"dcl", 13, 0.033125}, {"gcl", 14, 0.049375}, {"jcl", 15, 0.03576},
    {"l", 16, 0.058125}, {"w", 17, 0.053875}, {"y", 18, 0.0595}, {"r", 19, 0.074125},
    {"n", 20, 0.059125}, {"m", 21, 0.064125}, {"G", 22, 0.0715}, {"s", 23, 0.110125},
    {"S", 24, 0.122875}, {"f", 25, 0.10462}, {"T", 26, 0.090125}, {"z", 27, 0.068125},
    {"Z", 28, 0.08187}, {"v", 29, 0.057875}, {"D", 30, 0.025125}, {"h", 31, 0.066625},
    {"", -1, 0.0},
};
extern const aDurationLevel final_VCONT_ccl_Z_NXT_ccl_f[] = {
    {"VAFST", 0, 1.0}, {"UAFST", 1, 1.0}, {"FRIC", 2, 1.0},
    {"H", 3, 1.0}, {"LWYR", 4, 1.0}, {"NASAL", 5, 1.0},
    {"VCONT", 6, 1.0}, {"VOWEL", 7, 1.0}, {"SIL", 8, 1.0},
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
