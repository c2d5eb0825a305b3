// The messages of in-text transcriptions and their validation.
#pragma once

#include <cstdint>
#include <string>

#include "cppbase/message.h"

// Message `number` of the transcription block, without an end-user place.
aMessage TranscriptionMessage(uint16_t number, std::string insert1 = {}, std::string insert2 = {},
                              std::string insert3 = {}, std::string insert4 = {},
                              uint32_t sourceLine = __builtin_LINE());
