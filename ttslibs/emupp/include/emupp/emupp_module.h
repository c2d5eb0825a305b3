#pragma once
// The e-mail preprocessor module "emupp": it stands first in an e-mail
// channel and hands each text packet on with its message rewritten for
// reading aloud.

#include <cstdint>
#include <string>
#include <string_view>

#include "chanpack/module_contract.h"

aModuleParameterBlock* EMUPPSetup(int32_t argumentCount, char** arguments,
                                  anInformationPacket** information);
aPacket* EMUPPModule(aModuleParameterBlock* block, aPacket* packet);
anEngineControlPacket* EMUPPControl(aModuleParameterBlock* block, anEngineControlPacket* packet);

// Counts the starts of words and the ends of runs of non-white text: blank,
// tab and line feed are white, carriage return is not.
uint32_t CountWords(const std::string& text);

// Takes off the end of a text the escapes that no word follows (a pause, an
// emphasis or a voice change with nothing left to apply to) and the white
// space among them, and gives them back: at the end of its input the
// English front end warns about each and drops it.
std::string TakeTrailingEscapes(std::string& text);

// A client's bookmark ("\!Mw" and its number, the whole word): the front
// end's, never words to read.
bool IsBookMarkEscape(std::string_view word);
