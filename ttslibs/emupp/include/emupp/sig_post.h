#pragma once
// Posting a numbered message of the signature code to a list that may be
// absent.

#include <cstdint>
#include <string>

#include "cppbase/message.h"

class aMessageList;

void PostSigMessage(aMessageList* messages, uint16_t number, aMessageSeverity severity,
                    const char* text, std::string insert1 = {}, std::string insert2 = {},
                    std::string insert3 = {}, std::string insert4 = {}, std::string insert5 = {});
