/*
 * Name tables that turn flag bits and part-of-speech numbers into text. The flag tables pair a
 * single-bit mask with its name and end in a row with mask 0, so a reader can walk them without a
 * count. The part-of-speech table has no end row: the number itself is the index, and
 * partOfSpeechName keeps that index in bounds.
 */
#include "oldmlfe/mlfe_flag_tables.h"

const aFlagMaskName mlWordTypeNames[] = {
    {0x1, "PUNCTUATION"}, {0x2, "APO_S"},          {0x4, "WHITESPACE"},  {0x8, "QUOTED"},
    {0x10, "TRANSCRIPTION"}, {0x20, "ESCAPE"},     {0x40, "BOUNDARY"},   {0x80, "IIPHRASE"},
    {0x100, "MAJOR"},     {0x200, "MINOR"},        {0x400, "TONE"},      {0x800, "PHRASE_ACCENT"},
    {0x1000, "I_B_TONE"}, {0x2000, "F_B_TONE"},    {0x4000, "FLOATING"}, {0x8000, "ABBREV"},
    {0x10000, "LEXICAL"}, {0x20000, "PREPUNCT"},   {0x40000, "PARAINITIAL"}, {0x80000, "INTERM"},
    {0x100000, "ACCENTUAL"}, {0, ""}};
// The rows are not in mask order, since 0x8 follows 0x20, so a search must not stop early at a
// larger mask.
const aFlagMaskName mlFateNames[] = {{0x1, "DELETED"}, {0x2, "DEACCENTED"}, {0x4, "ACCENTED"}, {0x10, "MARKED"},
                                     {0x20, "PMARKED"}, {0x8, "DOWNSTEP"}, {0x40, "CLITIC"},    {0x80, "EMPHATIC"},
                                     {0, ""}};
const aFlagMaskName mlSyntaxNames[] = {{0x1, "NPHRASE"}, {0x2, "NPHRASE_LEFT"}, {0x4, "NPHRASE_RIGHT"}, {0, ""}};
const aFlagMaskName mlTokenFlagNames[] = {{0x40, "PROPER"}, {0x80, "COMMON"}, {0x2000000, "MUCHOWHITE"}, {0, ""}};
const aFlagMaskName mlPhraseTypeNames[] = {
    {0x1, "INITIAL"},        {0x2, "TERMINAL"},          {0x4, "QUESTION"},          {0x8, "PARENTHETICAL"},
    {0x10, "CONTINUATION"},  {0x20, "PHR_DOWNSTEP"},     {0x40, "ALL_DOWNSTEP"},     {0x80, "FREE_PHR_ACCENTS"},
    {0x100, "NO_FREE_PHR_ACCENTS"}, {0x800, "PHR_A_DOWNSTEP"}, {0x1000, "INTONATIONAL_TAG"}, {0, ""}};

// Position is the tag number: 0 gives ".", 1 gives "NN". Inserting a name in the middle renumbers
// all later ones.
const char* const mlPartOfSpeechTagNames[partOfSpeechTagCount] = {
    ".",    "NN",   "IN",   "AT",  "NP",  "JJ",   ",",    "NNS",  "CC",      "RB",   "VB",     "VBN",  "VBD",
    "CS",   "PPS",  "VBG",  "PP$", "CD",  "PPSS", "TO",   "MD",   "PPO",     "BEZ",  "BEDZ",   "AP",   "DT",
    "''",   "``",   "QL",   "VBZ", "BE",  "RP",   "WDT",  "HVD",  "$",       "BER",  "*",      "WRB",  "HV",
    "WPS",  "--",   "BED",  "ABN", "DTI", "PN",   "HVZ",  "BEN",  "(",       "DTS",  ")",      "EX",   "NR",
    "DO",   ":",    "DOD",  "PPL", "DTX", "BEG",  "UH",   "DOZ",  "BEM",     "ABL",  "PPLS",   "WPO",  "HVG",
    "QLP",  "WP$",  "HVN",  "WQL", "ILLEGAL", "NONE", "SAIDVBD", "ININ", "OFIN", "TOIN", "FORIN", "ONIN", "RBR",
    "RBT",  "JJR",  "JJT",  "NN$", "NNS$", "NP$", "PART"};

// The index is unsigned, so one comparison is enough; -1 converted to uint32_t is 4294967295 and
// yields "".
const char* partOfSpeechName(uint32_t index) {
  return index < partOfSpeechTagCount ? mlPartOfSpeechTagNames[index] : "";
}
