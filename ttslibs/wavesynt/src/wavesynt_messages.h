/*
 * Holds the program name and the numbered message texts that the module, control and setup entries
 * post. Numbers run without a gap from 48001 to 48013, and a text's %(1), %(2) and %(3) mark where
 * the poster's inserts go, in that order. Being constexpr at namespace scope, the constants have
 * internal linkage, so several source files can include them without clashing.
 */
#pragma once
// The module's numbered messages.

#include "chanpack/tree_module.h"

namespace wavesyntMessages {

constexpr const char* programName = "TTS Engine's wavesynt module";
// Posted at two moments: by setup when the named file cannot be opened, and again by the module
// entry if it cannot be opened when a packet arrives.
constexpr aTreeModuleMessage inputFileNotFound = {48001,
                                                  "*** Command Line Error:  specified input file not found"};
constexpr aTreeModuleMessage noFixedFormantsWithTimes = {
    48002, "*** Command Line Error:  \"-noff\" may not be specified aling with \"-fftimes\""};
// The insert is the rejected format word, printed in decimal.
constexpr aTreeModuleMessage invalidSetupAudioFormat = {
    48003, "*** Command Line Error:  invalid audio format specified - %(1)"};
constexpr aTreeModuleMessage usage = {
    48004,
    "Usage: wavesynt [-aspirampl <float>] [-audioformat <mask>>] [-damping <float>] [-file <ttstree input "
    "file>] [-fffreq0 <frequency in Hz>] [-fffreq1 <frequency in Hz>] [-fffreq2 <frequency in Hz>] [-fffreq3 "
    "<frequency in Hz>] [-fffreq4 <frequency in Hz>] [-fffreq5 <frequency in Hz>] [-fffreq6 <frequency in "
    "Hz>] "
    "[-fffreq7 <frequency in Hz>] [-fffreq8 <frequency in Hz>] [-fffreq9 <frequency in Hz>] [-ffinbw0 "
    "<frequency in Hz>] [-ffinbw1 <frequency in Hz>] [-ffinbw2 <frequency in Hz>] [-ffinbw3 <frequency in "
    "Hz>] "
    "[-ffinbw4 <frequency in Hz>] [-ffinbw5 <frequency in Hz>] [-ffinbw6 <frequency in Hz>] [-ffinbw7 "
    "<frequency in Hz>] [-ffinbw8 <frequency in Hz>] [-ffinbw9 <frequency in Hz>] [-fftimes <number of "
    "filters>] [-gain <float>] [-help] [-interval <int>] [-openquot <float>] [-output <output file>] "
    "[-residampl <float>] [-reverse] [-spectilt <float>] [-voiceampl <float>] [-volumescale <float>] "};
// Reports an exception from the module entry; setup and control have their own messages further
// down, so the number tells which entry failed.
constexpr aTreeModuleMessage unexpectedException = {
    48005, "wavesynt:  The main program caught an unexpected exception."};
constexpr aTreeModuleMessage invalidDataBlock = {48006, "WaveSyntControl: invalid data block"};
constexpr aTreeModuleMessage invalidControlAudioFormat = {48007,
                                                          "WaveSyntControl: invalid audio format - %(1)"};
// The first insert is the file name and the second the system's error text. It is posted as a
// warning, and the wave packet is still returned.
constexpr aTreeModuleMessage outputFileNotWritten = {48008,
                                                     "wavesynt: The output file %(1) could not be written (%(2))."};
constexpr aTreeModuleMessage invalidSamplingRate = {48009, "WaveSyntControl: invalid sampling rate"};
constexpr aTreeModuleMessage invalidVolume = {48010, "WaveSyntControl: invalid volume scaling"};
// The first insert is the command received, the other two are the lowest and highest command names
// of the range.
constexpr aTreeModuleMessage invalidCommand = {48011,
                                               "WaveSyntControl: The command specified in the TTS engine "
                                               "control packet is %(1), but must be in the range "
                                               "%(2) .. %(3)."};
constexpr aTreeModuleMessage setupException = {48012,
                                               "wavesynt: WaveSyntSetup caught an unexpected exception."};
constexpr aTreeModuleMessage controlException = {48013,
                                                 "wavesynt: WaveSyntControl caught an unexpected exception."};

}  // namespace wavesyntMessages
