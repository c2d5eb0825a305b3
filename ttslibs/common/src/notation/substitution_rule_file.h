// The substitution rule file reader: runs the rule scanner over one file,
// adds every accepted rule to the set and hands back the five counters.
#pragma once

#include "cppbase/astring.h"

class aMessageList;
class aPhonemeInventory;
class aSubstitutionRuleSet;

void SRFLexer(const aString& pathName, const aPhonemeInventory& inventory, bool trace,
              bool scannerDebug, aSubstitutionRuleSet& ruleSet, unsigned& rules,
              unsigned& lexicalErrors, unsigned& repairedRules, unsigned& rejectedRules,
              unsigned& cleanRules, aMessageList& messages);

#include <cstdint>
#include <string>

#include "cppbase/exception.h"
#include "cppbase/message.h"

// The rule file reader's message `number` (26601 to 26645) with its text and
// severity, issued from the caller's source place.
aMessage SubstitutionRuleFileMessage(uint16_t number, std::string insert1 = std::string(),
                                     std::string insert2 = std::string(),
                                     std::string insert3 = std::string(),
                                     const char* sourceFile = __builtin_FILE(),
                                     uint32_t sourceLine = __builtin_LINE());

// Throws the Fatal Error `number` of the table as `kind`.
[[noreturn]] void RaiseSubstitutionRuleFileError(anExceptionKind kind, uint16_t number,
                                                 std::string insert1 = std::string(),
                                                 std::string insert2 = std::string(),
                                                 const char* sourceFile = __builtin_FILE(),
                                                 uint32_t sourceLine = __builtin_LINE());
