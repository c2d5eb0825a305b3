// The e-mail reader's rule machines from text rule sources. A source holds
// statements ending in ';':
//   define NAME = EXPRESSION ;   a named pattern for later statements
//   machine NAME = EXPRESSION ;  a machine to write, named NAME
// Expressions are regular expressions over byte labels with weights and
// output: "text" (i"text" ignores letter case), [a-z] and [^...] byte sets,
// '.' any byte, #N the label N, NAME a pattern defined before, ( ), |,
// juxtaposition, postfix * + ? <COST> and : "OUT" (reads the operand and
// writes OUT, or : #N the label N, instead), del( ) (writes nothing),
// lower( ) (writes A to Z as a to z). A '#' not followed by a digit starts a comment to the line end.
#pragma once

#include <cstdint>
#include <stdexcept>
#include <string>
#include <string_view>
#include <vector>

struct FSM;
struct FSMStatus;

// A source that cannot be read: the message names the source and its line.
class aRuleSourceError : public std::runtime_error {
 public:
  using std::runtime_error::runtime_error;
};

struct aRuleArc {
  int32_t from;
  int32_t to;
  int32_t in;   // 0: reads nothing
  int32_t out;  // 0: writes nothing
  float cost;
};

// One compiled machine with epsilon moves, start state 0 and one final state.
struct aRuleNet {
  std::string name;
  int32_t states = 0;
  int32_t final = 0;
  std::vector<aRuleArc> arcs;
};

// Every "machine" statement of the sources, read in order as one text (the
// names are only for messages). Throws aRuleSourceError.
std::vector<aRuleNet> CompileRuleSources(const std::vector<std::pair<std::string, std::string>>& sources);

// The net as a machine of the basic class, epsilon moves removed and
// trimmed; the caller frees it. Null when the library refuses it.
FSM* RuleNetMachine(const aRuleNet& net, FSMStatus* status);

// Writes the net as a machine file that FSMSuperLoad reads; false when the
// file cannot be written.
bool WriteRuleMachine(const aRuleNet& net, const std::string& path);
