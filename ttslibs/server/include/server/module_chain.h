#pragma once
// Whether the module lines of a set-up file make a chain that turns a text
// into speech, judged on the plan before any module is set up: a chain the
// engine would open only to fail on every text (no front end, no synthesis
// after unit selection, a stage twice or out of order, two languages) is
// refused with one message naming the file and the line.
//
// A chain opens when it is, in this order: the e-mail preprocessor
// (optional), one front end, durations, intonation (optional), unit
// selection, and one synthesis (the residual-LPC or the concatenative
// synthesizer, or concatenation followed by the wave synthesizer). A chain
// that stops before its unit selection (the front end alone, say) opens
// too: it answers values and transcriptions, and each text ends with no
// samples.

#include <optional>
#include <string>

#include "cppbase/message.h"
#include "server/module_sequence.h"

// The internal module name of a module line's rest ("INTERNAL x ..." and
// "LOCAL x ..." give x; a REMOTE line the name after its transport); empty
// when the line names none. Keyword is the line's first word in upper case.
std::string PlannedModuleName(const std::string &rest, std::string *keyword = nullptr,
                              std::string *arguments = nullptr);

// The refusal of a chain that cannot speak; none for a chain that opens. A
// chain with a module the engine knows nothing of as a stage (a test's own
// module, the tree-file source module) is not judged.
std::optional<aMessage> ModuleChainFault(const aModulePlan &plan, const std::string &fileName);
