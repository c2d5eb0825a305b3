/*
 * Pairs each diagnostic of the synthesis module with a fixed number and its text, as compile-time
 * constants that reporting code picks by name. Numbers 32001 and 32002 belong to the tree walk,
 * 32102 to 32118 to setup, packet processing and control. Markers such as %(1) are places for
 * values supplied when a message is issued, so a text and the code that reports it must agree on
 * their count and order. Namespace-scope constexpr variables have internal linkage, so several
 * source files can include the definitions.
 */
#pragma once
// The module's numbered messages.

#include "chanpack/tree_module.h"

namespace catsynthMessages {

constexpr const char* programName = "TTS Engine's catsynth module";
constexpr aTreeModuleMessage syllableException = {
    32001, "aCatSynthDataBlock :: processSyllable caught an unexpected exception."};
constexpr aTreeModuleMessage phonemeException = {
    32002, "aCatSynthDataBlock :: processPhoneme caught an unexpected exception."};
constexpr aTreeModuleMessage bothEndians = {32102, "*** Command Line Error:  both endians specified"};
constexpr aTreeModuleMessage inputFileNotFound = {32103,
                                                  "*** Command Line Error:  specified input file not found"};
constexpr aTreeModuleMessage noInventory = {32104, "*** Command Line Error:  No inventory file specified"};
// Takes two values: the file name first, then the detail shown in parentheses.
constexpr aTreeModuleMessage outputFileNotWritten = {32105,
                                                     "catsynth: The output file %(1) could not be written (%(2))."};
constexpr aTreeModuleMessage invalidSetupAudioFormat = {
    32106, "*** Command Line Error:  invalid audio format specified - %(1)"};
// The compiler joins the adjacent literals with nothing between them, so the space at the end of a
// piece is what separates two options. -i stands outside the brackets because an inventory is
// required, in line with noInventory.
constexpr aTreeModuleMessage usage = {
    32107,
    "Usage: catsynth [-aspirampl <float>] [-audioformat <mask>>] [-bmace] [-bmacs] [-bmine] [-bmins] [-bmmae] "
    "[-bmmas] [-bmmie] [-bmmis] [-bmpae] [-bmpas] [-bmphe] [-bmphs] [-bmsse] [-bmsss] [-bmusn] [-bmusp] [-bmust] "
    "[-bmwwe] [-bmwws] [-code <codebook file>] [-debug Flags] [-dtree] [-endianbig] [-endianlittle] [-file "
    "<ttstree input file>] [-fffreq0 <frequency in Hz>] [-fffreq1 <frequency in Hz>] [-fffreq2 <frequency in "
    "Hz>] [-fffreq3 <frequency in Hz>] [-fffreq4 <frequency in Hz>] [-fffreq5 <frequency in Hz>] [-fffreq6 "
    "<frequency in Hz>] [-fffreq7 <frequency in Hz>] [-fffreq8 <frequency in Hz>] [-fffreq9 <frequency in Hz>] "
    "[-ffinbw0 <frequency in Hz>] [-ffinbw1 <frequency in Hz>] [-ffinbw2 <frequency in Hz>] [-ffinbw3 <frequency "
    "in Hz>] [-ffinbw4 <frequency in Hz>] [-ffinbw5 <frequency in Hz>] [-ffinbw6 <frequency in Hz>] [-ffinbw7 "
    "<frequency in Hz>] [-ffinbw8 <frequency in Hz>] [-ffinbw9 <frequency in Hz>] [-fftimes <number of "
    "filters>] [-gain <float>] [-gdamping <float>] [-help] [-hfff] -i <inventory file> [-interval <int>] "
    "[-nobmusn] [-nowsfrm] [-o <output file>] [-openquot <float>] [-residampl <float>] [-spectilt <float>] "
    "[-voiceampl <float>] "};
constexpr aTreeModuleMessage noTree = {32108, "cataie: There is no TTSTree to process."};
constexpr aTreeModuleMessage unexpectedException = {
    32109, "cataie: The CatAIEModule program caught an unexpected exception."};
constexpr aTreeModuleMessage invalidDataBlock = {32110, "CatSynthControl: invalid data block"};
constexpr aTreeModuleMessage unknownCommand = {32111, "CatSynthControl: command %(1) is unknown"};
// Takes four values in order: the mask received, the two ends of the range, and the mask after
// truncation. The data block's largest mask, 0x1FFFFF, has 21 bits, one for each member from 1 to
// 21.
constexpr aTreeModuleMessage maskOutOfRange = {
    32112,
    "CatSynthControl: bookmark mask %(1) is out of range. Should be in a range of [%(2)..%(3)]. Truncating to "
    "%(4)"};
constexpr aTreeModuleMessage invalidControlAudioFormat = {32113, "CatSyntControl: invalid audio format - %(1)"};
constexpr aTreeModuleMessage notImplemented = {32114, "CatSynthControl: command %(1) is not implemented yet"};
constexpr aTreeModuleMessage notForThisModule = {
    32115, "CatSynthControl: The command ID %(1) is not to be processed by this function."};
// Differs from noInventory: here a name was given, but loading it failed.
constexpr aTreeModuleMessage inventoryNotLoaded = {
    32116, "*** Command Line Error:  the inventory %(1) could not be loaded"};
// Setup, module and control each have their own number for an unexpected exception, 32117, 32109
// and 32118, so the number alone tells which entry point caught it.
constexpr aTreeModuleMessage setupException = {32117,
                                               "catsynth: CatSynthSetup caught an unexpected exception."};
constexpr aTreeModuleMessage controlException = {32118,
                                                 "catsynth: CatSynthControl caught an unexpected exception."};

}  // namespace catsynthMessages
