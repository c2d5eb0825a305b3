#pragma once
// Whether the module lines of a set-up file make a chain that turns a text
// into speech, judged on the plan.
//
// A chain speaks when it is, in this order: the e-mail preprocessor
// (optional), one front end, durations, intonation (optional), unit
// selection, and one synthesis (the residual-LPC or the concatenative
// synthesizer, or concatenation followed by the wave synthesizer). A chain
// that stops before its unit selection (the front end alone, say) answers
// values and transcriptions, and each text ends with no samples. Any other
// chain whose modules are set up opens too, and is told of.

#include <optional>
#include <string>

#include "cppbase/message.h"
#include "server/module_sequence.h"

// The internal module name of a module line's rest ("INTERNAL x ..." and
// "LOCAL x ..." give x; a REMOTE line the name after its transport); empty
// when the line names none. Arguments, when given, gets what follows the name.
std::string PlannedModuleName(const std::string &rest, std::string *arguments = nullptr);

// The refusal of a file that makes no chain (no module line: 46521); none
// for every other, whose lines are set up as they say.
std::optional<aMessage> ModuleChainRefusal(const aModulePlan &plan, const std::string &fileName);

// What keeps a chain of modules that were set up from speaking, a warning
// (46541 a stage twice, out of order or in another module's role, 46551 a
// stage missing before the one that needs it, 46561 another language, 46571
// another voice) starting with prefix and naming the chain as where; none
// for a chain that speaks, or stops before its unit selection. The tree
// modules beside the stages may stand anywhere; a chain with a module set up
// outside the engine's table (a test's own) is not judged.
std::optional<aMessage> ModuleChainFault(const aModulePlan &plan, const std::string &prefix,
                                         const std::string &where);

// A channel's modules as the plan of a set-up file would give them, one line
// each (module 0 on line 1).
aModulePlan ModuleSequencePlan(const aModuleSequence &sequence);
