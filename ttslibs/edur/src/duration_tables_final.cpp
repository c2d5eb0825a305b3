// Tables of the consonant cases at the final location.
// Sources. Tables with measured rows keep them. In the other identity
// tables (ID_ccl_f) the phones of the case's class keep their default
// durations (the model's default table) and every other name takes the
// mean of those, as the measured tables' common value does; multipliers
// without measured rows stay 1.0 (no effect).
// Generated layout: one level per entry, {name, level number, value}, in the
// order the level choosers index them. Values may be refitted; names and
// order may not change.

#include "duration_tables.h"

namespace edur_tables {

extern const aDurationLevel final_VAFFRIC_ccl_bursts_ID_ccl_f[] = {
    {"p", 0, 0.06275}, {"t", 1, 0.06275}, {"k", 2, 0.06275}, {"pcl", 3, 0.06275},
    {"tcl", 4, 0.06275}, {"kcl", 5, 0.06275}, {"C", 6, 0.06275}, {"Ccl", 7, 0.06275},
    {"b", 8, 0.06275}, {"d", 9, 0.06275}, {"g", 10, 0.06275}, {"j", 11, 0.06275},
    {"bcl", 12, 0.06275}, {"dcl", 13, 0.06275}, {"gcl", 14, 0.06275}, {"jcl", 15, 0.06275},
    {"l", 16, 0.06275}, {"w", 17, 0.06275}, {"y", 18, 0.06275}, {"r", 19, 0.06275},
    {"n", 20, 0.06275}, {"m", 21, 0.06275}, {"G", 22, 0.06275}, {"s", 23, 0.06275},
    {"S", 24, 0.06275}, {"f", 25, 0.06275}, {"T", 26, 0.06275}, {"z", 27, 0.06275},
    {"Z", 28, 0.06275}, {"v", 29, 0.06275}, {"D", 30, 0.06275}, {"h", 31, 0.06275},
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
    {"p", 0, 0.03576}, {"t", 1, 0.03576}, {"k", 2, 0.03576}, {"pcl", 3, 0.03576},
    {"tcl", 4, 0.03576}, {"kcl", 5, 0.03576}, {"C", 6, 0.03576}, {"Ccl", 7, 0.03576},
    {"b", 8, 0.03576}, {"d", 9, 0.03576}, {"g", 10, 0.03576}, {"j", 11, 0.03576},
    {"bcl", 12, 0.03576}, {"dcl", 13, 0.03576}, {"gcl", 14, 0.03576}, {"jcl", 15, 0.03576},
    {"l", 16, 0.03576}, {"w", 17, 0.03576}, {"y", 18, 0.03576}, {"r", 19, 0.03576},
    {"n", 20, 0.03576}, {"m", 21, 0.03576}, {"G", 22, 0.03576}, {"s", 23, 0.03576},
    {"S", 24, 0.03576}, {"f", 25, 0.03576}, {"T", 26, 0.03576}, {"z", 27, 0.03576},
    {"Z", 28, 0.03576}, {"v", 29, 0.03576}, {"D", 30, 0.03576}, {"h", 31, 0.03576},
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
    {"p", 0, 0.10025}, {"t", 1, 0.10025}, {"k", 2, 0.10025}, {"pcl", 3, 0.10025},
    {"tcl", 4, 0.10025}, {"kcl", 5, 0.10025}, {"C", 6, 0.10025}, {"Ccl", 7, 0.10025},
    {"b", 8, 0.10025}, {"d", 9, 0.10025}, {"g", 10, 0.10025}, {"j", 11, 0.10025},
    {"bcl", 12, 0.10025}, {"dcl", 13, 0.10025}, {"gcl", 14, 0.10025}, {"jcl", 15, 0.10025},
    {"l", 16, 0.10025}, {"w", 17, 0.10025}, {"y", 18, 0.10025}, {"r", 19, 0.10025},
    {"n", 20, 0.10025}, {"m", 21, 0.10025}, {"G", 22, 0.10025}, {"s", 23, 0.10025},
    {"S", 24, 0.10025}, {"f", 25, 0.10025}, {"T", 26, 0.10025}, {"z", 27, 0.10025},
    {"Z", 28, 0.10025}, {"v", 29, 0.10025}, {"D", 30, 0.10025}, {"h", 31, 0.10025},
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
    {"p", 0, 0.0315}, {"t", 1, 0.0315}, {"k", 2, 0.0315}, {"pcl", 3, 0.0315},
    {"tcl", 4, 0.0315}, {"kcl", 5, 0.0315}, {"C", 6, 0.0315}, {"Ccl", 7, 0.0315},
    {"b", 8, 0.0315}, {"d", 9, 0.0315}, {"g", 10, 0.0315}, {"j", 11, 0.0315},
    {"bcl", 12, 0.0315}, {"dcl", 13, 0.0315}, {"gcl", 14, 0.0315}, {"jcl", 15, 0.0315},
    {"l", 16, 0.0315}, {"w", 17, 0.0315}, {"y", 18, 0.0315}, {"r", 19, 0.0315},
    {"n", 20, 0.0315}, {"m", 21, 0.0315}, {"G", 22, 0.0315}, {"s", 23, 0.0315},
    {"S", 24, 0.0315}, {"f", 25, 0.0315}, {"T", 26, 0.0315}, {"z", 27, 0.0315},
    {"Z", 28, 0.0315}, {"v", 29, 0.0315}, {"D", 30, 0.0315}, {"h", 31, 0.0315},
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
    {"p", 0, 0.106936}, {"t", 1, 0.106936}, {"k", 2, 0.106936}, {"pcl", 3, 0.106936},
    {"tcl", 4, 0.106936}, {"kcl", 5, 0.106936}, {"C", 6, 0.106936}, {"Ccl", 7, 0.106936},
    {"b", 8, 0.106936}, {"d", 9, 0.106936}, {"g", 10, 0.106936}, {"j", 11, 0.106936},
    {"bcl", 12, 0.106936}, {"dcl", 13, 0.106936}, {"gcl", 14, 0.106936}, {"jcl", 15, 0.106936},
    {"l", 16, 0.106936}, {"w", 17, 0.106936}, {"y", 18, 0.106936}, {"r", 19, 0.106936},
    {"n", 20, 0.106936}, {"m", 21, 0.106936}, {"G", 22, 0.106936}, {"s", 23, 0.110125},
    {"S", 24, 0.122875}, {"f", 25, 0.10462}, {"T", 26, 0.090125}, {"z", 27, 0.106936},
    {"Z", 28, 0.106936}, {"v", 29, 0.106936}, {"D", 30, 0.106936}, {"h", 31, 0.106936},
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
    {"p", 0, 0.061406}, {"t", 1, 0.061406}, {"k", 2, 0.061406}, {"pcl", 3, 0.061406},
    {"tcl", 4, 0.061406}, {"kcl", 5, 0.061406}, {"C", 6, 0.061406}, {"Ccl", 7, 0.061406},
    {"b", 8, 0.061406}, {"d", 9, 0.061406}, {"g", 10, 0.061406}, {"j", 11, 0.061406},
    {"bcl", 12, 0.061406}, {"dcl", 13, 0.061406}, {"gcl", 14, 0.061406}, {"jcl", 15, 0.061406},
    {"l", 16, 0.058125}, {"w", 17, 0.053875}, {"y", 18, 0.0595}, {"r", 19, 0.074125},
    {"n", 20, 0.061406}, {"m", 21, 0.061406}, {"G", 22, 0.061406}, {"s", 23, 0.061406},
    {"S", 24, 0.061406}, {"f", 25, 0.061406}, {"T", 26, 0.061406}, {"z", 27, 0.061406},
    {"Z", 28, 0.061406}, {"v", 29, 0.061406}, {"D", 30, 0.061406}, {"h", 31, 0.061406},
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
    {"p", 0, 0.064917}, {"t", 1, 0.064917}, {"k", 2, 0.064917}, {"pcl", 3, 0.064917},
    {"tcl", 4, 0.064917}, {"kcl", 5, 0.064917}, {"C", 6, 0.064917}, {"Ccl", 7, 0.064917},
    {"b", 8, 0.064917}, {"d", 9, 0.064917}, {"g", 10, 0.064917}, {"j", 11, 0.064917},
    {"bcl", 12, 0.064917}, {"dcl", 13, 0.064917}, {"gcl", 14, 0.064917}, {"jcl", 15, 0.064917},
    {"l", 16, 0.064917}, {"w", 17, 0.064917}, {"y", 18, 0.064917}, {"r", 19, 0.064917},
    {"n", 20, 0.059125}, {"m", 21, 0.064125}, {"G", 22, 0.0715}, {"s", 23, 0.064917},
    {"S", 24, 0.064917}, {"f", 25, 0.064917}, {"T", 26, 0.064917}, {"z", 27, 0.064917},
    {"Z", 28, 0.064917}, {"v", 29, 0.064917}, {"D", 30, 0.064917}, {"h", 31, 0.064917},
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
    {"p", 0, 0.012042}, {"t", 1, 0.012042}, {"k", 2, 0.012042}, {"pcl", 3, 0.012042},
    {"tcl", 4, 0.012042}, {"kcl", 5, 0.012042}, {"C", 6, 0.012042}, {"Ccl", 7, 0.012042},
    {"b", 8, 0.009375}, {"d", 9, 0.0105}, {"g", 10, 0.01625}, {"j", 11, 0.012042},
    {"bcl", 12, 0.012042}, {"dcl", 13, 0.012042}, {"gcl", 14, 0.012042}, {"jcl", 15, 0.012042},
    {"l", 16, 0.012042}, {"w", 17, 0.012042}, {"y", 18, 0.012042}, {"r", 19, 0.012042},
    {"n", 20, 0.012042}, {"m", 21, 0.012042}, {"G", 22, 0.012042}, {"s", 23, 0.012042},
    {"S", 24, 0.012042}, {"f", 25, 0.012042}, {"T", 26, 0.012042}, {"z", 27, 0.012042},
    {"Z", 28, 0.012042}, {"v", 29, 0.012042}, {"D", 30, 0.012042}, {"h", 31, 0.012042},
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
    {"p", 0, 0.049333}, {"t", 1, 0.049333}, {"k", 2, 0.049333}, {"pcl", 3, 0.049333},
    {"tcl", 4, 0.049333}, {"kcl", 5, 0.049333}, {"C", 6, 0.049333}, {"Ccl", 7, 0.049333},
    {"b", 8, 0.049333}, {"d", 9, 0.049333}, {"g", 10, 0.049333}, {"j", 11, 0.049333},
    {"bcl", 12, 0.0655}, {"dcl", 13, 0.033125}, {"gcl", 14, 0.049375}, {"jcl", 15, 0.049333},
    {"l", 16, 0.049333}, {"w", 17, 0.049333}, {"y", 18, 0.049333}, {"r", 19, 0.049333},
    {"n", 20, 0.049333}, {"m", 21, 0.049333}, {"G", 22, 0.049333}, {"s", 23, 0.049333},
    {"S", 24, 0.049333}, {"f", 25, 0.049333}, {"T", 26, 0.049333}, {"z", 27, 0.049333},
    {"Z", 28, 0.049333}, {"v", 29, 0.049333}, {"D", 30, 0.049333}, {"h", 31, 0.049333},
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
    {"p", 0, 0.049335}, {"t", 1, 0.049335}, {"k", 2, 0.049335}, {"pcl", 3, 0.066875},
    {"tcl", 4, 0.03438}, {"kcl", 5, 0.04675}, {"C", 6, 0.049335}, {"Ccl", 7, 0.049335},
    {"b", 8, 0.049335}, {"d", 9, 0.049335}, {"g", 10, 0.049335}, {"j", 11, 0.049335},
    {"bcl", 12, 0.049335}, {"dcl", 13, 0.049335}, {"gcl", 14, 0.049335}, {"jcl", 15, 0.049335},
    {"l", 16, 0.049335}, {"w", 17, 0.049335}, {"y", 18, 0.049335}, {"r", 19, 0.049335},
    {"n", 20, 0.049335}, {"m", 21, 0.049335}, {"G", 22, 0.049335}, {"s", 23, 0.049335},
    {"S", 24, 0.049335}, {"f", 25, 0.049335}, {"T", 26, 0.049335}, {"z", 27, 0.049335},
    {"Z", 28, 0.049335}, {"v", 29, 0.049335}, {"D", 30, 0.049335}, {"h", 31, 0.049335},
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
    {"p", 0, 0.058249}, {"t", 1, 0.058249}, {"k", 2, 0.058249}, {"pcl", 3, 0.058249},
    {"tcl", 4, 0.058249}, {"kcl", 5, 0.058249}, {"C", 6, 0.058249}, {"Ccl", 7, 0.058249},
    {"b", 8, 0.058249}, {"d", 9, 0.058249}, {"g", 10, 0.058249}, {"j", 11, 0.058249},
    {"bcl", 12, 0.058249}, {"dcl", 13, 0.058249}, {"gcl", 14, 0.058249}, {"jcl", 15, 0.058249},
    {"l", 16, 0.058249}, {"w", 17, 0.058249}, {"y", 18, 0.058249}, {"r", 19, 0.058249},
    {"n", 20, 0.058249}, {"m", 21, 0.058249}, {"G", 22, 0.058249}, {"s", 23, 0.058249},
    {"S", 24, 0.058249}, {"f", 25, 0.058249}, {"T", 26, 0.058249}, {"z", 27, 0.068125},
    {"Z", 28, 0.08187}, {"v", 29, 0.057875}, {"D", 30, 0.025125}, {"h", 31, 0.058249},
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
