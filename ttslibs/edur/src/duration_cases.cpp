// The 57 cases of the duration model and the tables each case multiplies
// in, in order. A case without a name takes the default duration.

#include "duration_tables.h"

namespace edur_tables {

// Ties each of the 57 duration cases to the factor tables of its product, pairing every table with
// a selector such as ID_ccl_f and a level count. The declarations only name constant arrays;
// theDurationCases, at the end, holds pointers to them. A row's position there is its case number,
// so rows must keep their order, while the declarations may stand in any order. The arrays are
// declared without a size, so the counts in the rows are written by hand and must agree with the
// definitions. Tables whose names begin with all_ are used by more than one case.
extern const aDurationLevel all_VAFFRIC_ccl_bursts_ID_ccl_f[];
extern const aDurationLevel all_VAFFRIC_ccl_closures_ID_ccl_f[];
// Cases 9, 11 and 13 all point here, and cases 10, 12 and 14 point to the closures table below.
// Changing one level therefore moves the onset, coda and final durations together.
extern const aDurationLevel all_UAFFRIC_ccl_bursts_ID_ccl_f[];
extern const aDurationLevel all_UAFFRIC_ccl_closures_ID_ccl_f[];
// Shared by coda case 17 and final case 19 only. Onset case 15 uses onset_FRIC_ccl_S_ID_ccl_f
// instead, so a change here leaves onset durations as they are, despite the all_ in the name.
extern const aDurationLevel all_FRIC_ccl_S_ID_ccl_f[];
// Read by cases 29 and 31, with onset case 27 on its own table. The NASAL table below is split in
// the same way: cases 35 and 37 share it and case 33 does not.
extern const aDurationLevel all_LWYR_ccl_L_ID_ccl_f[];
extern const aDurationLevel all_NASAL_ccl_N_ID_ccl_f[];
// The two VSTOP tables are shared differently. This bursts table serves cases 41 and 43, because
// onset case 39 has its own, while the closures table below serves all three of cases 40, 42 and
// 44.
extern const aDurationLevel all_VSTOP_ccl_bursts_ID_ccl_f[];
extern const aDurationLevel all_VSTOP_ccl_closures_ID_ccl_f[];
// Serves closure cases 48 and 50; onset closure case 46 has a separate table. There is no all_
// table for USTOP bursts, since cases 45, 47 and 49 each name their own.
extern const aDurationLevel all_USTOP_ccl_closures_ID_ccl_f[];
// Used by all three VCONT cases, 51, 53 and 55, so no onset, coda or final variant of it is
// declared.
extern const aDurationLevel all_VCONT_ccl_Z_ID_ccl_f[];
// Tables of cases 0 to 2, which do not follow the onset, coda and final scheme of the rest. VOWEL
// and SCHWA use the same selectors with the same level counts, except that the 32 levels of
// VOWEL_ID_vwl_f give way to the single level of SCHWA_CONST_schwa_f: one factor for the whole
// case, whatever the phone. IVC has just three tables, and its 864-level one is by far the largest
// in the file.
extern const aDurationLevel VOWEL_ACC_STRESS_vwl_f[], VOWEL_ID_vwl_f[], VOWEL_NXT_CSTS_vwl_f[],
    VOWEL_PRV_CSTS_vwl_f[], VOWEL_VWL_BEFORE_vwl_f[], VOWEL_VWL_AFTER_vwl_f[],
    SCHWA_ACC_STRESS_vwl_f[], SCHWA_CONST_schwa_f[], SCHWA_NXT_CSTS_vwl_f[], SCHWA_PRV_CSTS_vwl_f[],
    SCHWA_VWL_BEFORE_vwl_f[], SCHWA_VWL_AFTER_vwl_f[], IVC_ACC_ivc_f[], IVC_ID_CSTS_POS_ivc_f[],
    IVC_FINAL_ivc_f[];
// Start of the onset tables. An onset case multiplies five factors, and its position-dependent
// selectors are the PRV ones: PRV_POS_ccl has 33 levels where the plain PRV_ccl_f of other cases
// has 11, and PRV_STRESS_POS_ccl has 9 where PRV_STRESS_ccl has 3. Both are three times the plain
// count. The NXT selectors stay plain here, with 9 and 3 levels.
extern const aDurationLevel onset_VAFFRIC_ccl_bursts_NXT_ccl_f[];
extern const aDurationLevel onset_VAFFRIC_ccl_bursts_PRV_POS_ccl[];
extern const aDurationLevel onset_VAFFRIC_ccl_bursts_PRV_STRESS_POS_ccl[];
extern const aDurationLevel onset_VAFFRIC_ccl_bursts_NXT_STRESS_ccl[];
// Closure counterpart of the four tables above, for case 4. Bursts and closures are separate cases
// with separate factors, so retuning a burst does not change the closure before it.
extern const aDurationLevel onset_VAFFRIC_ccl_closures_NXT_ccl_f[];
extern const aDurationLevel onset_VAFFRIC_ccl_closures_PRV_POS_ccl[];
extern const aDurationLevel onset_VAFFRIC_ccl_closures_PRV_STRESS_POS_ccl[];
extern const aDurationLevel onset_VAFFRIC_ccl_closures_NXT_STRESS_ccl[];
// Tables of case 9, with those of case 10 after them. Only four are declared for each because the
// fifth factor, ID_ccl_f, comes from the shared all_UAFFRIC tables.
extern const aDurationLevel onset_UAFFRIC_ccl_bursts_NXT_ccl_f[];
extern const aDurationLevel onset_UAFFRIC_ccl_bursts_PRV_POS_ccl[];
extern const aDurationLevel onset_UAFFRIC_ccl_bursts_PRV_STRESS_POS_ccl[];
extern const aDurationLevel onset_UAFFRIC_ccl_bursts_NXT_STRESS_ccl[];
extern const aDurationLevel onset_UAFFRIC_ccl_closures_NXT_ccl_f[];
extern const aDurationLevel onset_UAFFRIC_ccl_closures_PRV_POS_ccl[];
extern const aDurationLevel onset_UAFFRIC_ccl_closures_PRV_STRESS_POS_ccl[];
extern const aDurationLevel onset_UAFFRIC_ccl_closures_NXT_STRESS_ccl[];
// The onset's own ID_ccl_f table, used by case 15 in place of the all_ one. It has 33 levels like
// the shared table, so the same selector works with either.
extern const aDurationLevel onset_FRIC_ccl_S_ID_ccl_f[];
extern const aDurationLevel onset_FRIC_ccl_S_NXT_ccl_f[];
extern const aDurationLevel onset_FRIC_ccl_S_PRV_POS_ccl[];
extern const aDurationLevel onset_FRIC_ccl_S_PRV_STRESS_POS_ccl[];
extern const aDurationLevel onset_FRIC_ccl_S_NXT_STRESS_ccl[];
// The H tables exist for the onset only. Case 21 uses these five, and the other five slots of its
// block, 22 to 26, have no name and take the default duration.
extern const aDurationLevel onset_H_ccl_h_ID_ccl_f[];
extern const aDurationLevel onset_H_ccl_h_NXT_ccl_f[];
extern const aDurationLevel onset_H_ccl_h_PRV_POS_ccl[];
extern const aDurationLevel onset_H_ccl_h_PRV_STRESS_POS_ccl[];
extern const aDurationLevel onset_H_ccl_h_NXT_STRESS_ccl[];
// Five tables for case 27, including a separate ID_ccl_f table. LWYR has no split into bursts and
// closures, so slot 28, next to it, stays empty.
extern const aDurationLevel onset_LWYR_ccl_L_ID_ccl_f[];
extern const aDurationLevel onset_LWYR_ccl_L_NXT_ccl_f[];
extern const aDurationLevel onset_LWYR_ccl_L_PRV_POS_ccl[];
extern const aDurationLevel onset_LWYR_ccl_L_PRV_STRESS_POS_ccl[];
extern const aDurationLevel onset_LWYR_ccl_L_NXT_STRESS_ccl[];
// Case 33, again with its own ID_ccl_f table. A level changed here affects onsets alone; the coda
// and final cases 35 and 37 read all_NASAL_ccl_N_ID_ccl_f.
extern const aDurationLevel onset_NASAL_ccl_N_ID_ccl_f[];
extern const aDurationLevel onset_NASAL_ccl_N_NXT_ccl_f[];
extern const aDurationLevel onset_NASAL_ccl_N_PRV_POS_ccl[];
extern const aDurationLevel onset_NASAL_ccl_N_PRV_STRESS_POS_ccl[];
extern const aDurationLevel onset_NASAL_ccl_N_NXT_STRESS_ccl[];
// Case 39 has its own ID_ccl_f table for bursts, so five tables are declared here against four for
// the closures that follow.
extern const aDurationLevel onset_VSTOP_ccl_bursts_ID_ccl_f[];
extern const aDurationLevel onset_VSTOP_ccl_bursts_NXT_ccl_f[];
extern const aDurationLevel onset_VSTOP_ccl_bursts_PRV_POS_ccl[];
extern const aDurationLevel onset_VSTOP_ccl_bursts_PRV_STRESS_POS_ccl[];
extern const aDurationLevel onset_VSTOP_ccl_bursts_NXT_STRESS_ccl[];
// Case 40 needs no ID_ccl_f table of its own: its row points to all_VSTOP_ccl_closures_ID_ccl_f,
// shared with the coda and final closures.
extern const aDurationLevel onset_VSTOP_ccl_closures_NXT_ccl_f[];
extern const aDurationLevel onset_VSTOP_ccl_closures_PRV_POS_ccl[];
extern const aDurationLevel onset_VSTOP_ccl_closures_PRV_STRESS_POS_ccl[];
extern const aDurationLevel onset_VSTOP_ccl_closures_NXT_STRESS_ccl[];
// USTOP onsets take nothing from the all_ tables. Cases 45 and 46 each have a complete set of
// five, so they can be tuned without touching any coda or final case.
extern const aDurationLevel onset_USTOP_ccl_bursts_ID_ccl_f[];
extern const aDurationLevel onset_USTOP_ccl_bursts_NXT_ccl_f[];
extern const aDurationLevel onset_USTOP_ccl_bursts_PRV_POS_ccl[];
extern const aDurationLevel onset_USTOP_ccl_bursts_PRV_STRESS_POS_ccl[];
extern const aDurationLevel onset_USTOP_ccl_bursts_NXT_STRESS_ccl[];
// Separate from all_USTOP_ccl_closures_ID_ccl_f, which only the coda and final closures use. A
// change meant for every USTOP closure has to be made in both tables.
extern const aDurationLevel onset_USTOP_ccl_closures_ID_ccl_f[];
extern const aDurationLevel onset_USTOP_ccl_closures_NXT_ccl_f[];
extern const aDurationLevel onset_USTOP_ccl_closures_PRV_POS_ccl[];
extern const aDurationLevel onset_USTOP_ccl_closures_PRV_STRESS_POS_ccl[];
extern const aDurationLevel onset_USTOP_ccl_closures_NXT_STRESS_ccl[];
// Four tables for case 51, the last onset case; its ID_ccl_f factor is the shared VCONT one.
extern const aDurationLevel onset_VCONT_ccl_Z_NXT_ccl_f[];
extern const aDurationLevel onset_VCONT_ccl_Z_PRV_POS_ccl[];
extern const aDurationLevel onset_VCONT_ccl_Z_PRV_STRESS_POS_ccl[];
extern const aDurationLevel onset_VCONT_ccl_Z_NXT_STRESS_ccl[];
// Start of the coda tables, which mirror the onset ones: here the NXT side carries the position.
// NXT_POS_ccl has 27 levels, three times the 9 of NXT_ccl_f, and NXT_STRESS_POS_ccl has 9, three
// times the 3 of NXT_STRESS_ccl. PRV_ccl_f and PRV_STRESS_ccl are plain, with 11 and 3. An onset
// table therefore cannot replace a coda table, even where both have 9 levels, because the
// selectors differ.
extern const aDurationLevel coda_VAFFRIC_ccl_bursts_NXT_POS_ccl[];
extern const aDurationLevel coda_VAFFRIC_ccl_bursts_PRV_ccl_f[];
extern const aDurationLevel coda_VAFFRIC_ccl_bursts_PRV_STRESS_ccl[];
extern const aDurationLevel coda_VAFFRIC_ccl_bursts_NXT_STRESS_POS_ccl[];
extern const aDurationLevel coda_VAFFRIC_ccl_closures_NXT_POS_ccl[];
extern const aDurationLevel coda_VAFFRIC_ccl_closures_PRV_ccl_f[];
extern const aDurationLevel coda_VAFFRIC_ccl_closures_PRV_STRESS_ccl[];
extern const aDurationLevel coda_VAFFRIC_ccl_closures_NXT_STRESS_POS_ccl[];
// Coda sets for cases 11 and 12. As with VAFFRIC in cases 5 and 6, bursts and closures differ in
// these four factors and in the shared ID_ccl_f table each row names.
extern const aDurationLevel coda_UAFFRIC_ccl_bursts_NXT_POS_ccl[];
extern const aDurationLevel coda_UAFFRIC_ccl_bursts_PRV_ccl_f[];
extern const aDurationLevel coda_UAFFRIC_ccl_bursts_PRV_STRESS_ccl[];
extern const aDurationLevel coda_UAFFRIC_ccl_bursts_NXT_STRESS_POS_ccl[];
extern const aDurationLevel coda_UAFFRIC_ccl_closures_NXT_POS_ccl[];
extern const aDurationLevel coda_UAFFRIC_ccl_closures_PRV_ccl_f[];
extern const aDurationLevel coda_UAFFRIC_ccl_closures_PRV_STRESS_ccl[];
extern const aDurationLevel coda_UAFFRIC_ccl_closures_NXT_STRESS_POS_ccl[];
// Case 17. The ID_ccl_f factor that completes the row is all_FRIC_ccl_S_ID_ccl_f, shared with
// final case 19, so only these four can be changed for codas alone.
extern const aDurationLevel coda_FRIC_ccl_S_NXT_POS_ccl[];
extern const aDurationLevel coda_FRIC_ccl_S_PRV_ccl_f[];
extern const aDurationLevel coda_FRIC_ccl_S_PRV_STRESS_ccl[];
extern const aDurationLevel coda_FRIC_ccl_S_NXT_STRESS_POS_ccl[];
// Cases 29 and 35 use this set and the NASAL one after it. Both add their shared ID_ccl_f table as
// the first factor of the row.
extern const aDurationLevel coda_LWYR_ccl_L_NXT_POS_ccl[];
extern const aDurationLevel coda_LWYR_ccl_L_PRV_ccl_f[];
extern const aDurationLevel coda_LWYR_ccl_L_PRV_STRESS_ccl[];
extern const aDurationLevel coda_LWYR_ccl_L_NXT_STRESS_POS_ccl[];
extern const aDurationLevel coda_NASAL_ccl_N_NXT_POS_ccl[];
extern const aDurationLevel coda_NASAL_ccl_N_PRV_ccl_f[];
extern const aDurationLevel coda_NASAL_ccl_N_PRV_STRESS_ccl[];
extern const aDurationLevel coda_NASAL_ccl_N_NXT_STRESS_POS_ccl[];
// Cases 41 and 42. Unlike the onset pair, both take ID_ccl_f from shared tables, so bursts and
// closures have four tables each here.
extern const aDurationLevel coda_VSTOP_ccl_bursts_NXT_POS_ccl[];
extern const aDurationLevel coda_VSTOP_ccl_bursts_PRV_ccl_f[];
extern const aDurationLevel coda_VSTOP_ccl_bursts_PRV_STRESS_ccl[];
extern const aDurationLevel coda_VSTOP_ccl_bursts_NXT_STRESS_POS_ccl[];
extern const aDurationLevel coda_VSTOP_ccl_closures_NXT_POS_ccl[];
extern const aDurationLevel coda_VSTOP_ccl_closures_PRV_ccl_f[];
extern const aDurationLevel coda_VSTOP_ccl_closures_PRV_STRESS_ccl[];
extern const aDurationLevel coda_VSTOP_ccl_closures_NXT_STRESS_POS_ccl[];
// Case 47 has its own ID_ccl_f table, the only one among the coda declarations. Final case 49 has
// another, so a change to this one stays within coda bursts.
extern const aDurationLevel coda_USTOP_ccl_bursts_ID_ccl_f[];
extern const aDurationLevel coda_USTOP_ccl_bursts_NXT_POS_ccl[];
extern const aDurationLevel coda_USTOP_ccl_bursts_PRV_ccl_f[];
extern const aDurationLevel coda_USTOP_ccl_bursts_PRV_STRESS_ccl[];
extern const aDurationLevel coda_USTOP_ccl_bursts_NXT_STRESS_POS_ccl[];
// Case 48 goes back to the shared closures table for ID_ccl_f, which is why this set has four
// tables and the bursts set above has five.
extern const aDurationLevel coda_USTOP_ccl_closures_NXT_POS_ccl[];
extern const aDurationLevel coda_USTOP_ccl_closures_PRV_ccl_f[];
extern const aDurationLevel coda_USTOP_ccl_closures_PRV_STRESS_ccl[];
extern const aDurationLevel coda_USTOP_ccl_closures_NXT_STRESS_POS_ccl[];
// Case 53, the last coda case. Slot 54 after it is empty, as VCONT has one set for each position
// instead of a bursts and closures pair.
extern const aDurationLevel coda_VCONT_ccl_Z_NXT_POS_ccl[];
extern const aDurationLevel coda_VCONT_ccl_Z_PRV_ccl_f[];
extern const aDurationLevel coda_VCONT_ccl_Z_PRV_STRESS_ccl[];
extern const aDurationLevel coda_VCONT_ccl_Z_NXT_STRESS_POS_ccl[];
// Start of the final tables. Here neither side carries a position: the four selectors are the
// plain NXT_ccl_f, PRV_ccl_f, PRV_STRESS_ccl and NXT_STRESS_ccl, with 9, 11, 3 and 3 levels. With
// the 33 of ID_ccl_f a final case has 59 levels, against 87 for an onset and 83 for a coda.
extern const aDurationLevel final_VAFFRIC_ccl_bursts_NXT_ccl_f[];
extern const aDurationLevel final_VAFFRIC_ccl_bursts_PRV_ccl_f[];
extern const aDurationLevel final_VAFFRIC_ccl_bursts_PRV_STRESS_ccl[];
extern const aDurationLevel final_VAFFRIC_ccl_bursts_NXT_STRESS_ccl[];
extern const aDurationLevel final_VAFFRIC_ccl_closures_NXT_ccl_f[];
extern const aDurationLevel final_VAFFRIC_ccl_closures_PRV_ccl_f[];
extern const aDurationLevel final_VAFFRIC_ccl_closures_PRV_STRESS_ccl[];
extern const aDurationLevel final_VAFFRIC_ccl_closures_NXT_STRESS_ccl[];
// Cases 13 and 14, which close the UAFFRIC block. Their ID_ccl_f factors are the ones the onset
// and coda cases also read.
extern const aDurationLevel final_UAFFRIC_ccl_bursts_NXT_ccl_f[];
extern const aDurationLevel final_UAFFRIC_ccl_bursts_PRV_ccl_f[];
extern const aDurationLevel final_UAFFRIC_ccl_bursts_PRV_STRESS_ccl[];
extern const aDurationLevel final_UAFFRIC_ccl_bursts_NXT_STRESS_ccl[];
extern const aDurationLevel final_UAFFRIC_ccl_closures_NXT_ccl_f[];
extern const aDurationLevel final_UAFFRIC_ccl_closures_PRV_ccl_f[];
extern const aDurationLevel final_UAFFRIC_ccl_closures_PRV_STRESS_ccl[];
extern const aDurationLevel final_UAFFRIC_ccl_closures_NXT_STRESS_ccl[];
// Case 19. It shares ID_ccl_f with coda case 17, so these four tables hold everything that sets a
// final apart from a coda in the model's factors.
extern const aDurationLevel final_FRIC_ccl_S_NXT_ccl_f[];
extern const aDurationLevel final_FRIC_ccl_S_PRV_ccl_f[];
extern const aDurationLevel final_FRIC_ccl_S_PRV_STRESS_ccl[];
extern const aDurationLevel final_FRIC_ccl_S_NXT_STRESS_ccl[];
// Cases 31 and 37 use this set and the NASAL one below. The slots after them, 32 and 38, are empty
// and end their blocks.
extern const aDurationLevel final_LWYR_ccl_L_NXT_ccl_f[];
extern const aDurationLevel final_LWYR_ccl_L_PRV_ccl_f[];
extern const aDurationLevel final_LWYR_ccl_L_PRV_STRESS_ccl[];
extern const aDurationLevel final_LWYR_ccl_L_NXT_STRESS_ccl[];
extern const aDurationLevel final_NASAL_ccl_N_NXT_ccl_f[];
extern const aDurationLevel final_NASAL_ccl_N_PRV_ccl_f[];
extern const aDurationLevel final_NASAL_ccl_N_PRV_STRESS_ccl[];
extern const aDurationLevel final_NASAL_ccl_N_NXT_STRESS_ccl[];
// Cases 43 and 44. Their ID_ccl_f factors come from the two all_VSTOP tables, the first shared
// with the coda and the second with onset and coda.
extern const aDurationLevel final_VSTOP_ccl_bursts_NXT_ccl_f[];
extern const aDurationLevel final_VSTOP_ccl_bursts_PRV_ccl_f[];
extern const aDurationLevel final_VSTOP_ccl_bursts_PRV_STRESS_ccl[];
extern const aDurationLevel final_VSTOP_ccl_bursts_NXT_STRESS_ccl[];
extern const aDurationLevel final_VSTOP_ccl_closures_NXT_ccl_f[];
extern const aDurationLevel final_VSTOP_ccl_closures_PRV_ccl_f[];
extern const aDurationLevel final_VSTOP_ccl_closures_PRV_STRESS_ccl[];
extern const aDurationLevel final_VSTOP_ccl_closures_NXT_STRESS_ccl[];
// Case 49 completes the separate ID_ccl_f tables for USTOP bursts, one for each position. A change
// to one phone's burst factor in every position must be made in three tables.
extern const aDurationLevel final_USTOP_ccl_bursts_ID_ccl_f[];
extern const aDurationLevel final_USTOP_ccl_bursts_NXT_ccl_f[];
extern const aDurationLevel final_USTOP_ccl_bursts_PRV_ccl_f[];
extern const aDurationLevel final_USTOP_ccl_bursts_PRV_STRESS_ccl[];
extern const aDurationLevel final_USTOP_ccl_bursts_NXT_STRESS_ccl[];
// Case 50. Its ID_ccl_f factor is shared with coda case 48 but not with onset case 46.
extern const aDurationLevel final_USTOP_ccl_closures_NXT_ccl_f[];
extern const aDurationLevel final_USTOP_ccl_closures_PRV_ccl_f[];
extern const aDurationLevel final_USTOP_ccl_closures_PRV_STRESS_ccl[];
extern const aDurationLevel final_USTOP_ccl_closures_NXT_STRESS_ccl[];
// Case 55, the last row with a name; slot 56 after it only fills out the block.
extern const aDurationLevel final_VCONT_ccl_Z_NXT_ccl_f[];
extern const aDurationLevel final_VCONT_ccl_Z_PRV_ccl_f[];
extern const aDurationLevel final_VCONT_ccl_Z_PRV_STRESS_ccl[];
extern const aDurationLevel final_VCONT_ccl_Z_NXT_STRESS_ccl[];

}  // namespace edur_tables

namespace {

using namespace edur_tables;

}  // namespace

// Indexed by case number. After cases 0 to 2 come nine blocks of six, in the order onset, coda,
// final, each with a bursts slot and then a closures slot. Coda closures of USTOP, the block at
// index 7 counting from 0, are thus 3 + 6 * 7 + 3 = 48. Groups without that split fill only the
// first slot of each pair, and the empty rows keep later cases at their numbers: dropping row 16
// would shift everything after it. Each count must match its table's length and its selector's
// range.
const aDurationCase theDurationCases[aDurationCaseCount] = {
    {"VOWEL",
     {{ACC_STRESS_vwl_f, {VOWEL_ACC_STRESS_vwl_f, 9}}, {ID_vwl_f, {VOWEL_ID_vwl_f, 32}},
      {NXT_CSTS_vwl_f, {VOWEL_NXT_CSTS_vwl_f, 84}}, {PRV_CSTS_vwl_f, {VOWEL_PRV_CSTS_vwl_f, 8}},
      {VWL_BEFORE_vwl_f, {VOWEL_VWL_BEFORE_vwl_f, 4}}, {VWL_AFTER_vwl_f, {VOWEL_VWL_AFTER_vwl_f, 5}}}},
    {"SCHWA",
     {{ACC_STRESS_vwl_f, {SCHWA_ACC_STRESS_vwl_f, 9}}, {CONST_schwa_f, {SCHWA_CONST_schwa_f, 1}},
      {NXT_CSTS_vwl_f, {SCHWA_NXT_CSTS_vwl_f, 84}}, {PRV_CSTS_vwl_f, {SCHWA_PRV_CSTS_vwl_f, 8}},
      {VWL_BEFORE_vwl_f, {SCHWA_VWL_BEFORE_vwl_f, 4}}, {VWL_AFTER_vwl_f, {SCHWA_VWL_AFTER_vwl_f, 5}}}},
    {"IVC",
     {{ACC_ivc_f, {IVC_ACC_ivc_f, 3}}, {ID_CSTS_POS_ivc_f, {IVC_ID_CSTS_POS_ivc_f, 864}},
      {FINAL_ivc_f, {IVC_FINAL_ivc_f, 2}}}},
    {"onset_VAFFRIC_ccl_bursts",
     {{ID_ccl_f, {all_VAFFRIC_ccl_bursts_ID_ccl_f, 33}},
      {NXT_ccl_f, {onset_VAFFRIC_ccl_bursts_NXT_ccl_f, 9}},
      {PRV_POS_ccl, {onset_VAFFRIC_ccl_bursts_PRV_POS_ccl, 33}},
      {PRV_STRESS_POS_ccl, {onset_VAFFRIC_ccl_bursts_PRV_STRESS_POS_ccl, 9}},
      {NXT_STRESS_ccl, {onset_VAFFRIC_ccl_bursts_NXT_STRESS_ccl, 3}}}},
    {"onset_VAFFRIC_ccl_closures",
     {{ID_ccl_f, {all_VAFFRIC_ccl_closures_ID_ccl_f, 33}},
      {NXT_ccl_f, {onset_VAFFRIC_ccl_closures_NXT_ccl_f, 9}},
      {PRV_POS_ccl, {onset_VAFFRIC_ccl_closures_PRV_POS_ccl, 33}},
      {PRV_STRESS_POS_ccl, {onset_VAFFRIC_ccl_closures_PRV_STRESS_POS_ccl, 9}},
      {NXT_STRESS_ccl, {onset_VAFFRIC_ccl_closures_NXT_STRESS_ccl, 3}}}},
    {"coda_VAFFRIC_ccl_bursts",
     {{ID_ccl_f, {all_VAFFRIC_ccl_bursts_ID_ccl_f, 33}},
      {NXT_POS_ccl, {coda_VAFFRIC_ccl_bursts_NXT_POS_ccl, 27}},
      {PRV_ccl_f, {coda_VAFFRIC_ccl_bursts_PRV_ccl_f, 11}},
      {PRV_STRESS_ccl, {coda_VAFFRIC_ccl_bursts_PRV_STRESS_ccl, 3}},
      {NXT_STRESS_POS_ccl, {coda_VAFFRIC_ccl_bursts_NXT_STRESS_POS_ccl, 9}}}},
    {"coda_VAFFRIC_ccl_closures",
     {{ID_ccl_f, {all_VAFFRIC_ccl_closures_ID_ccl_f, 33}},
      {NXT_POS_ccl, {coda_VAFFRIC_ccl_closures_NXT_POS_ccl, 27}},
      {PRV_ccl_f, {coda_VAFFRIC_ccl_closures_PRV_ccl_f, 11}},
      {PRV_STRESS_ccl, {coda_VAFFRIC_ccl_closures_PRV_STRESS_ccl, 3}},
      {NXT_STRESS_POS_ccl, {coda_VAFFRIC_ccl_closures_NXT_STRESS_POS_ccl, 9}}}},
    {"final_VAFFRIC_ccl_bursts",
     {{ID_ccl_f, {all_VAFFRIC_ccl_bursts_ID_ccl_f, 33}},
      {NXT_ccl_f, {final_VAFFRIC_ccl_bursts_NXT_ccl_f, 9}},
      {PRV_ccl_f, {final_VAFFRIC_ccl_bursts_PRV_ccl_f, 11}},
      {PRV_STRESS_ccl, {final_VAFFRIC_ccl_bursts_PRV_STRESS_ccl, 3}},
      {NXT_STRESS_ccl, {final_VAFFRIC_ccl_bursts_NXT_STRESS_ccl, 3}}}},
    {"final_VAFFRIC_ccl_closures",
     {{ID_ccl_f, {all_VAFFRIC_ccl_closures_ID_ccl_f, 33}},
      {NXT_ccl_f, {final_VAFFRIC_ccl_closures_NXT_ccl_f, 9}},
      {PRV_ccl_f, {final_VAFFRIC_ccl_closures_PRV_ccl_f, 11}},
      {PRV_STRESS_ccl, {final_VAFFRIC_ccl_closures_PRV_STRESS_ccl, 3}},
      {NXT_STRESS_ccl, {final_VAFFRIC_ccl_closures_NXT_STRESS_ccl, 3}}}},
    {"onset_UAFFRIC_ccl_bursts",
     {{ID_ccl_f, {all_UAFFRIC_ccl_bursts_ID_ccl_f, 33}},
      {NXT_ccl_f, {onset_UAFFRIC_ccl_bursts_NXT_ccl_f, 9}},
      {PRV_POS_ccl, {onset_UAFFRIC_ccl_bursts_PRV_POS_ccl, 33}},
      {PRV_STRESS_POS_ccl, {onset_UAFFRIC_ccl_bursts_PRV_STRESS_POS_ccl, 9}},
      {NXT_STRESS_ccl, {onset_UAFFRIC_ccl_bursts_NXT_STRESS_ccl, 3}}}},
    {"onset_UAFFRIC_ccl_closures",
     {{ID_ccl_f, {all_UAFFRIC_ccl_closures_ID_ccl_f, 33}},
      {NXT_ccl_f, {onset_UAFFRIC_ccl_closures_NXT_ccl_f, 9}},
      {PRV_POS_ccl, {onset_UAFFRIC_ccl_closures_PRV_POS_ccl, 33}},
      {PRV_STRESS_POS_ccl, {onset_UAFFRIC_ccl_closures_PRV_STRESS_POS_ccl, 9}},
      {NXT_STRESS_ccl, {onset_UAFFRIC_ccl_closures_NXT_STRESS_ccl, 3}}}},
    {"coda_UAFFRIC_ccl_bursts",
     {{ID_ccl_f, {all_UAFFRIC_ccl_bursts_ID_ccl_f, 33}},
      {NXT_POS_ccl, {coda_UAFFRIC_ccl_bursts_NXT_POS_ccl, 27}},
      {PRV_ccl_f, {coda_UAFFRIC_ccl_bursts_PRV_ccl_f, 11}},
      {PRV_STRESS_ccl, {coda_UAFFRIC_ccl_bursts_PRV_STRESS_ccl, 3}},
      {NXT_STRESS_POS_ccl, {coda_UAFFRIC_ccl_bursts_NXT_STRESS_POS_ccl, 9}}}},
    {"coda_UAFFRIC_ccl_closures",
     {{ID_ccl_f, {all_UAFFRIC_ccl_closures_ID_ccl_f, 33}},
      {NXT_POS_ccl, {coda_UAFFRIC_ccl_closures_NXT_POS_ccl, 27}},
      {PRV_ccl_f, {coda_UAFFRIC_ccl_closures_PRV_ccl_f, 11}},
      {PRV_STRESS_ccl, {coda_UAFFRIC_ccl_closures_PRV_STRESS_ccl, 3}},
      {NXT_STRESS_POS_ccl, {coda_UAFFRIC_ccl_closures_NXT_STRESS_POS_ccl, 9}}}},
    {"final_UAFFRIC_ccl_bursts",
     {{ID_ccl_f, {all_UAFFRIC_ccl_bursts_ID_ccl_f, 33}},
      {NXT_ccl_f, {final_UAFFRIC_ccl_bursts_NXT_ccl_f, 9}},
      {PRV_ccl_f, {final_UAFFRIC_ccl_bursts_PRV_ccl_f, 11}},
      {PRV_STRESS_ccl, {final_UAFFRIC_ccl_bursts_PRV_STRESS_ccl, 3}},
      {NXT_STRESS_ccl, {final_UAFFRIC_ccl_bursts_NXT_STRESS_ccl, 3}}}},
    {"final_UAFFRIC_ccl_closures",
     {{ID_ccl_f, {all_UAFFRIC_ccl_closures_ID_ccl_f, 33}},
      {NXT_ccl_f, {final_UAFFRIC_ccl_closures_NXT_ccl_f, 9}},
      {PRV_ccl_f, {final_UAFFRIC_ccl_closures_PRV_ccl_f, 11}},
      {PRV_STRESS_ccl, {final_UAFFRIC_ccl_closures_PRV_STRESS_ccl, 3}},
      {NXT_STRESS_ccl, {final_UAFFRIC_ccl_closures_NXT_STRESS_ccl, 3}}}},
    {"onset_FRIC_ccl_S",
     {{ID_ccl_f, {onset_FRIC_ccl_S_ID_ccl_f, 33}},
      {NXT_ccl_f, {onset_FRIC_ccl_S_NXT_ccl_f, 9}},
      {PRV_POS_ccl, {onset_FRIC_ccl_S_PRV_POS_ccl, 33}},
      {PRV_STRESS_POS_ccl, {onset_FRIC_ccl_S_PRV_STRESS_POS_ccl, 9}},
      {NXT_STRESS_ccl, {onset_FRIC_ccl_S_NXT_STRESS_ccl, 3}}}},
    {nullptr, {}},  // 16
    {"coda_FRIC_ccl_S",
     {{ID_ccl_f, {all_FRIC_ccl_S_ID_ccl_f, 33}},
      {NXT_POS_ccl, {coda_FRIC_ccl_S_NXT_POS_ccl, 27}},
      {PRV_ccl_f, {coda_FRIC_ccl_S_PRV_ccl_f, 11}},
      {PRV_STRESS_ccl, {coda_FRIC_ccl_S_PRV_STRESS_ccl, 3}},
      {NXT_STRESS_POS_ccl, {coda_FRIC_ccl_S_NXT_STRESS_POS_ccl, 9}}}},
    {nullptr, {}},  // 18
    {"final_FRIC_ccl_S",
     {{ID_ccl_f, {all_FRIC_ccl_S_ID_ccl_f, 33}},
      {NXT_ccl_f, {final_FRIC_ccl_S_NXT_ccl_f, 9}},
      {PRV_ccl_f, {final_FRIC_ccl_S_PRV_ccl_f, 11}},
      {PRV_STRESS_ccl, {final_FRIC_ccl_S_PRV_STRESS_ccl, 3}},
      {NXT_STRESS_ccl, {final_FRIC_ccl_S_NXT_STRESS_ccl, 3}}}},
    {nullptr, {}},  // 20
    {"onset_H_ccl_h",
     {{ID_ccl_f, {onset_H_ccl_h_ID_ccl_f, 33}},
      {NXT_ccl_f, {onset_H_ccl_h_NXT_ccl_f, 9}},
      {PRV_POS_ccl, {onset_H_ccl_h_PRV_POS_ccl, 33}},
      {PRV_STRESS_POS_ccl, {onset_H_ccl_h_PRV_STRESS_POS_ccl, 9}},
      {NXT_STRESS_ccl, {onset_H_ccl_h_NXT_STRESS_ccl, 3}}}},
    {nullptr, {}},  // 22
    {nullptr, {}},  // 23
    {nullptr, {}},  // 24
    {nullptr, {}},  // 25
    {nullptr, {}},  // 26
    {"onset_LWYR_ccl_L",
     {{ID_ccl_f, {onset_LWYR_ccl_L_ID_ccl_f, 33}},
      {NXT_ccl_f, {onset_LWYR_ccl_L_NXT_ccl_f, 9}},
      {PRV_POS_ccl, {onset_LWYR_ccl_L_PRV_POS_ccl, 33}},
      {PRV_STRESS_POS_ccl, {onset_LWYR_ccl_L_PRV_STRESS_POS_ccl, 9}},
      {NXT_STRESS_ccl, {onset_LWYR_ccl_L_NXT_STRESS_ccl, 3}}}},
    {nullptr, {}},  // 28
    {"coda_LWYR_ccl_L",
     {{ID_ccl_f, {all_LWYR_ccl_L_ID_ccl_f, 33}},
      {NXT_POS_ccl, {coda_LWYR_ccl_L_NXT_POS_ccl, 27}},
      {PRV_ccl_f, {coda_LWYR_ccl_L_PRV_ccl_f, 11}},
      {PRV_STRESS_ccl, {coda_LWYR_ccl_L_PRV_STRESS_ccl, 3}},
      {NXT_STRESS_POS_ccl, {coda_LWYR_ccl_L_NXT_STRESS_POS_ccl, 9}}}},
    {nullptr, {}},  // 30
    {"final_LWYR_ccl_L",
     {{ID_ccl_f, {all_LWYR_ccl_L_ID_ccl_f, 33}},
      {NXT_ccl_f, {final_LWYR_ccl_L_NXT_ccl_f, 9}},
      {PRV_ccl_f, {final_LWYR_ccl_L_PRV_ccl_f, 11}},
      {PRV_STRESS_ccl, {final_LWYR_ccl_L_PRV_STRESS_ccl, 3}},
      {NXT_STRESS_ccl, {final_LWYR_ccl_L_NXT_STRESS_ccl, 3}}}},
    {nullptr, {}},  // 32
    {"onset_NASAL_ccl_N",
     {{ID_ccl_f, {onset_NASAL_ccl_N_ID_ccl_f, 33}},
      {NXT_ccl_f, {onset_NASAL_ccl_N_NXT_ccl_f, 9}},
      {PRV_POS_ccl, {onset_NASAL_ccl_N_PRV_POS_ccl, 33}},
      {PRV_STRESS_POS_ccl, {onset_NASAL_ccl_N_PRV_STRESS_POS_ccl, 9}},
      {NXT_STRESS_ccl, {onset_NASAL_ccl_N_NXT_STRESS_ccl, 3}}}},
    {nullptr, {}},  // 34
    {"coda_NASAL_ccl_N",
     {{ID_ccl_f, {all_NASAL_ccl_N_ID_ccl_f, 33}},
      {NXT_POS_ccl, {coda_NASAL_ccl_N_NXT_POS_ccl, 27}},
      {PRV_ccl_f, {coda_NASAL_ccl_N_PRV_ccl_f, 11}},
      {PRV_STRESS_ccl, {coda_NASAL_ccl_N_PRV_STRESS_ccl, 3}},
      {NXT_STRESS_POS_ccl, {coda_NASAL_ccl_N_NXT_STRESS_POS_ccl, 9}}}},
    {nullptr, {}},  // 36
    {"final_NASAL_ccl_N",
     {{ID_ccl_f, {all_NASAL_ccl_N_ID_ccl_f, 33}},
      {NXT_ccl_f, {final_NASAL_ccl_N_NXT_ccl_f, 9}},
      {PRV_ccl_f, {final_NASAL_ccl_N_PRV_ccl_f, 11}},
      {PRV_STRESS_ccl, {final_NASAL_ccl_N_PRV_STRESS_ccl, 3}},
      {NXT_STRESS_ccl, {final_NASAL_ccl_N_NXT_STRESS_ccl, 3}}}},
    {nullptr, {}},  // 38
    {"onset_VSTOP_ccl_bursts",
     {{ID_ccl_f, {onset_VSTOP_ccl_bursts_ID_ccl_f, 33}},
      {NXT_ccl_f, {onset_VSTOP_ccl_bursts_NXT_ccl_f, 9}},
      {PRV_POS_ccl, {onset_VSTOP_ccl_bursts_PRV_POS_ccl, 33}},
      {PRV_STRESS_POS_ccl, {onset_VSTOP_ccl_bursts_PRV_STRESS_POS_ccl, 9}},
      {NXT_STRESS_ccl, {onset_VSTOP_ccl_bursts_NXT_STRESS_ccl, 3}}}},
    {"onset_VSTOP_ccl_closures",
     {{ID_ccl_f, {all_VSTOP_ccl_closures_ID_ccl_f, 33}},
      {NXT_ccl_f, {onset_VSTOP_ccl_closures_NXT_ccl_f, 9}},
      {PRV_POS_ccl, {onset_VSTOP_ccl_closures_PRV_POS_ccl, 33}},
      {PRV_STRESS_POS_ccl, {onset_VSTOP_ccl_closures_PRV_STRESS_POS_ccl, 9}},
      {NXT_STRESS_ccl, {onset_VSTOP_ccl_closures_NXT_STRESS_ccl, 3}}}},
    {"coda_VSTOP_ccl_bursts",
     {{ID_ccl_f, {all_VSTOP_ccl_bursts_ID_ccl_f, 33}},
      {NXT_POS_ccl, {coda_VSTOP_ccl_bursts_NXT_POS_ccl, 27}},
      {PRV_ccl_f, {coda_VSTOP_ccl_bursts_PRV_ccl_f, 11}},
      {PRV_STRESS_ccl, {coda_VSTOP_ccl_bursts_PRV_STRESS_ccl, 3}},
      {NXT_STRESS_POS_ccl, {coda_VSTOP_ccl_bursts_NXT_STRESS_POS_ccl, 9}}}},
    {"coda_VSTOP_ccl_closures",
     {{ID_ccl_f, {all_VSTOP_ccl_closures_ID_ccl_f, 33}},
      {NXT_POS_ccl, {coda_VSTOP_ccl_closures_NXT_POS_ccl, 27}},
      {PRV_ccl_f, {coda_VSTOP_ccl_closures_PRV_ccl_f, 11}},
      {PRV_STRESS_ccl, {coda_VSTOP_ccl_closures_PRV_STRESS_ccl, 3}},
      {NXT_STRESS_POS_ccl, {coda_VSTOP_ccl_closures_NXT_STRESS_POS_ccl, 9}}}},
    {"final_VSTOP_ccl_bursts",
     {{ID_ccl_f, {all_VSTOP_ccl_bursts_ID_ccl_f, 33}},
      {NXT_ccl_f, {final_VSTOP_ccl_bursts_NXT_ccl_f, 9}},
      {PRV_ccl_f, {final_VSTOP_ccl_bursts_PRV_ccl_f, 11}},
      {PRV_STRESS_ccl, {final_VSTOP_ccl_bursts_PRV_STRESS_ccl, 3}},
      {NXT_STRESS_ccl, {final_VSTOP_ccl_bursts_NXT_STRESS_ccl, 3}}}},
    {"final_VSTOP_ccl_closures",
     {{ID_ccl_f, {all_VSTOP_ccl_closures_ID_ccl_f, 33}},
      {NXT_ccl_f, {final_VSTOP_ccl_closures_NXT_ccl_f, 9}},
      {PRV_ccl_f, {final_VSTOP_ccl_closures_PRV_ccl_f, 11}},
      {PRV_STRESS_ccl, {final_VSTOP_ccl_closures_PRV_STRESS_ccl, 3}},
      {NXT_STRESS_ccl, {final_VSTOP_ccl_closures_NXT_STRESS_ccl, 3}}}},
    {"onset_USTOP_ccl_bursts",
     {{ID_ccl_f, {onset_USTOP_ccl_bursts_ID_ccl_f, 33}},
      {NXT_ccl_f, {onset_USTOP_ccl_bursts_NXT_ccl_f, 9}},
      {PRV_POS_ccl, {onset_USTOP_ccl_bursts_PRV_POS_ccl, 33}},
      {PRV_STRESS_POS_ccl, {onset_USTOP_ccl_bursts_PRV_STRESS_POS_ccl, 9}},
      {NXT_STRESS_ccl, {onset_USTOP_ccl_bursts_NXT_STRESS_ccl, 3}}}},
    {"onset_USTOP_ccl_closures",
     {{ID_ccl_f, {onset_USTOP_ccl_closures_ID_ccl_f, 33}},
      {NXT_ccl_f, {onset_USTOP_ccl_closures_NXT_ccl_f, 9}},
      {PRV_POS_ccl, {onset_USTOP_ccl_closures_PRV_POS_ccl, 33}},
      {PRV_STRESS_POS_ccl, {onset_USTOP_ccl_closures_PRV_STRESS_POS_ccl, 9}},
      {NXT_STRESS_ccl, {onset_USTOP_ccl_closures_NXT_STRESS_ccl, 3}}}},
    {"coda_USTOP_ccl_bursts",
     {{ID_ccl_f, {coda_USTOP_ccl_bursts_ID_ccl_f, 33}},
      {NXT_POS_ccl, {coda_USTOP_ccl_bursts_NXT_POS_ccl, 27}},
      {PRV_ccl_f, {coda_USTOP_ccl_bursts_PRV_ccl_f, 11}},
      {PRV_STRESS_ccl, {coda_USTOP_ccl_bursts_PRV_STRESS_ccl, 3}},
      {NXT_STRESS_POS_ccl, {coda_USTOP_ccl_bursts_NXT_STRESS_POS_ccl, 9}}}},
    {"coda_USTOP_ccl_closures",
     {{ID_ccl_f, {all_USTOP_ccl_closures_ID_ccl_f, 33}},
      {NXT_POS_ccl, {coda_USTOP_ccl_closures_NXT_POS_ccl, 27}},
      {PRV_ccl_f, {coda_USTOP_ccl_closures_PRV_ccl_f, 11}},
      {PRV_STRESS_ccl, {coda_USTOP_ccl_closures_PRV_STRESS_ccl, 3}},
      {NXT_STRESS_POS_ccl, {coda_USTOP_ccl_closures_NXT_STRESS_POS_ccl, 9}}}},
    {"final_USTOP_ccl_bursts",
     {{ID_ccl_f, {final_USTOP_ccl_bursts_ID_ccl_f, 33}},
      {NXT_ccl_f, {final_USTOP_ccl_bursts_NXT_ccl_f, 9}},
      {PRV_ccl_f, {final_USTOP_ccl_bursts_PRV_ccl_f, 11}},
      {PRV_STRESS_ccl, {final_USTOP_ccl_bursts_PRV_STRESS_ccl, 3}},
      {NXT_STRESS_ccl, {final_USTOP_ccl_bursts_NXT_STRESS_ccl, 3}}}},
    {"final_USTOP_ccl_closures",
     {{ID_ccl_f, {all_USTOP_ccl_closures_ID_ccl_f, 33}},
      {NXT_ccl_f, {final_USTOP_ccl_closures_NXT_ccl_f, 9}},
      {PRV_ccl_f, {final_USTOP_ccl_closures_PRV_ccl_f, 11}},
      {PRV_STRESS_ccl, {final_USTOP_ccl_closures_PRV_STRESS_ccl, 3}},
      {NXT_STRESS_ccl, {final_USTOP_ccl_closures_NXT_STRESS_ccl, 3}}}},
    {"onset_VCONT_ccl_Z",
     {{ID_ccl_f, {all_VCONT_ccl_Z_ID_ccl_f, 33}},
      {NXT_ccl_f, {onset_VCONT_ccl_Z_NXT_ccl_f, 9}},
      {PRV_POS_ccl, {onset_VCONT_ccl_Z_PRV_POS_ccl, 33}},
      {PRV_STRESS_POS_ccl, {onset_VCONT_ccl_Z_PRV_STRESS_POS_ccl, 9}},
      {NXT_STRESS_ccl, {onset_VCONT_ccl_Z_NXT_STRESS_ccl, 3}}}},
    {nullptr, {}},  // 52
    {"coda_VCONT_ccl_Z",
     {{ID_ccl_f, {all_VCONT_ccl_Z_ID_ccl_f, 33}},
      {NXT_POS_ccl, {coda_VCONT_ccl_Z_NXT_POS_ccl, 27}},
      {PRV_ccl_f, {coda_VCONT_ccl_Z_PRV_ccl_f, 11}},
      {PRV_STRESS_ccl, {coda_VCONT_ccl_Z_PRV_STRESS_ccl, 3}},
      {NXT_STRESS_POS_ccl, {coda_VCONT_ccl_Z_NXT_STRESS_POS_ccl, 9}}}},
    {nullptr, {}},  // 54
    {"final_VCONT_ccl_Z",
     {{ID_ccl_f, {all_VCONT_ccl_Z_ID_ccl_f, 33}},
      {NXT_ccl_f, {final_VCONT_ccl_Z_NXT_ccl_f, 9}},
      {PRV_ccl_f, {final_VCONT_ccl_Z_PRV_ccl_f, 11}},
      {PRV_STRESS_ccl, {final_VCONT_ccl_Z_PRV_STRESS_ccl, 3}},
      {NXT_STRESS_ccl, {final_VCONT_ccl_Z_NXT_STRESS_ccl, 3}}}},
    {nullptr, {}},  // 56
};
