/*
 * Holds the module's program name and messages as compile-time constants, each message pairing a
 * number with its text. The severity is not part of a message: the code that raises it chooses
 * one, as useUnit does with a warning. Placeholders such as %(1) stand for values passed along
 * with the message, so a changed text must still match the arguments its callers give. Being
 * constexpr, the constants are local to each source file that includes the header and do not clash
 * when linked.
 */
#pragma once
// The module's numbered messages.

#include "chanpack/tree_module.h"

namespace reslpccsMessages {

constexpr const char* programName = "TTS Engine's reslpccs module";
// This number is shared with the next message, so 10052 alone does not tell which of the two was
// raised.
constexpr aTreeModuleMessage bothEndians = {10052, "*** Command Line Error:  both endians specified"};
constexpr aTreeModuleMessage inputFileNotFound = {10052, "*** Command Line Error:  specified input file not found"};
constexpr aTreeModuleMessage noInventory = {10053, "*** Command Line Error:  No inventory file specified"};
// Needs two values, the file and the reason, in that order.
constexpr aTreeModuleMessage outputFileNotWritten = {10054, "reslpccs: The output file %(1) could not be written (%(2))."};
// The pieces are joined into one string without separators, so each piece must keep its trailing
// space or two options run together. The inventory option stands outside brackets because it is
// required; noInventory is the matching complaint.
constexpr aTreeModuleMessage usage = {
    10055,
    "Usage: reslpccs [-aspirampl <float>] [-audioformat <mask>>] [-bmace] [-bmacs] [-bmine] [-bmins] "
    "[-bmmae] [-bmmas] [-bmmie] [-bmmis] [-bmpae] [-bmpas] [-bmphe] [-bmphs] [-bmsse] [-bmsss] [-bmusn] "
    "[-bmusp] [-bmust] [-bmwwe] [-bmwws] [-code <codebook file>] [-debug Flags] [-dtree] [-deemph "
    "<factor>] [-endianbig] [-endianlittle] [-file <ttstree input file>] [-fffreq0 <frequency in Hz>] "
    "[-fffreq1 <frequency in Hz>] [-fffreq2 <frequency in Hz>] [-fffreq3 <frequency in Hz>] [-fffreq4 "
    "<frequency in Hz>] [-fffreq5 <frequency in Hz>] [-fffreq6 <frequency in Hz>] [-fffreq7 <frequency "
    "in Hz>] [-fffreq8 <frequency in Hz>] [-fffreq9 <frequency in Hz>] [-ffinbw0 <frequency in Hz>] "
    "[-ffinbw1 <frequency in Hz>] [-ffinbw2 <frequency in Hz>] [-ffinbw3 <frequency in Hz>] [-ffinbw4 "
    "<frequency in Hz>] [-ffinbw5 <frequency in Hz>] [-ffinbw6 <frequency in Hz>] [-ffinbw7 <frequency "
    "in Hz>] [-ffinbw8 <frequency in Hz>] [-ffinbw9 <frequency in Hz>] [-fftimes <number of filters>] "
    "[-gain <float>] [-help] [-hfff] -i <inventory file> [-modifybursts] [-nobmusn] [-nofrmreverse] "
    "[-nopowersmooth] [-nospectsmooth] [-nowsfrm] [-o <output file>] "};
constexpr aTreeModuleMessage noTree = {10056, "reslpccs: There is no TTSTree to process."};
constexpr aTreeModuleMessage unexpectedException = {
    10057, "reslpccs: The ResLPCCatSynthModule program caught an unexpected exception."};
constexpr aTreeModuleMessage invalidDataBlock = {10058, "ResLPCCSControl: invalid data block"};
constexpr aTreeModuleMessage unknownCommand = {10059, "ResLPCCSControl: command %(1) is unknown"};
// Takes four values: the mask given, the two ends of the range and the mask used instead.
constexpr aTreeModuleMessage maskOutOfRange = {
    10060,
    "ResLPCCSControl: bookmark mask %(1) is out of range. Should be in a range of [%(2)..%(3)]. Truncating to %(4)"};
constexpr aTreeModuleMessage notImplemented = {10061, "ResLPCCSControl: command %(1) is not implemented yet"};
constexpr aTreeModuleMessage notForThisFunction = {
    10062, "ResLPCCSControl: The command ID %(1) is not to be processed by this function."};
// Setup and control report an unexpected exception under separate numbers, so the number shows
// which entry point was running.
constexpr aTreeModuleMessage setupException = {10064, "reslpccs: ResLPCCSSetup caught an unexpected exception."};
constexpr aTreeModuleMessage controlException = {10065,
                                                 "reslpccs: ResLPCCSControl caught an unexpected exception."};
// Raised by useUnit with the unit's offset as its one value; the unit is left out and the phoneme
// goes on with its other units.
constexpr aTreeModuleMessage unitDoesNotFit = {
    10154, "aResLPCCatSynthDataBlock: unit at offset %(1) does not fit the inventory; skipped."};
// A bad audio format likewise has one number for the command line and another for a control call.
constexpr aTreeModuleMessage invalidSetupAudioFormat = {
    31053, "*** Command Line Error:  invalid audio format specified - %(1)"};
constexpr aTreeModuleMessage invalidControlAudioFormat = {31057, "ResLPCCSControl: invalid audio format - %(1)"};

}  // namespace reslpccsMessages
