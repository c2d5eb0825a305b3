/*
 * Pairs of a fixed number and its text, from which the module builds the entries of a message
 * list. Severity is not part of a pair: the code that posts a message chooses it and supplies the
 * inserts for the %(n) places.
 */
#pragma once
// The module's numbered messages.

#include "chanpack/tree_module.h"

namespace cataieMessages {

constexpr const char* programName = "TTS Engine's cataie module";
constexpr aTreeModuleMessage inputFileNotFound = {31002, "*** Command Line Error:  specified input file not found"};
constexpr aTreeModuleMessage noInventory = {31003, "*** Command Line Error:  No inventory file specified"};
// Posted when the file does not open or its final flush fails; the frames packet is still
// returned.
constexpr aTreeModuleMessage outputNotWritten = {31004, "cataie: The output file %(1) could not be written."};
constexpr aTreeModuleMessage usage = {
    31005,
    "Usage: cataie [-c \"CodeBookFile\"] [-dc] [-dsc] [-dtc] -file \"TreeFile\" [-help] -i \"InventoryFile\" "
    "[-o \".r file\"] [-r][-v1]"};
// Fatal, unlike the output file errors: CatAIEModule returns null before any frames packet is
// made.
constexpr aTreeModuleMessage noTree = {31006, "cataie: There is no TTSTree to process."};
constexpr aTreeModuleMessage unexpectedException = {
    31007, "cataie: The CatAIEModule program caught an unexpected exception."};
constexpr aTreeModuleMessage invalidDataBlock = {31008, "CatAIEControl: invalid data block"};
constexpr aTreeModuleMessage unknownCommand = {31009, "CatAIEControl: command %(1) is unknown"};
// Needs four inserts, while the Post helper in cataie_module.cpp passes just one.
constexpr aTreeModuleMessage maskOutOfRange = {
    31010,
    "CatAIEControl: bookmark mask %(1) is out of range. Should be in a range of [%(2)..%(3)]. Truncating to %(4)"};
constexpr aTreeModuleMessage notImplemented = {31011, "CatAIEControl: command %(1) is not implemented yet"};
constexpr aTreeModuleMessage notForThisModule = {
    31012, "CatAIEControl: The command IS %(1) is not to be processed by this function."};
constexpr aTreeModuleMessage xmlOutputNotWritten = {31013, "cataie: The XML output file %(1) could not be written."};
constexpr aTreeModuleMessage setupException = {31014, "cataie: The CatAIESetup program caught an unexpected exception."};

}  // namespace cataieMessages
