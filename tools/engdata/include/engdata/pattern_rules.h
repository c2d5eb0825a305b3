// The English front end's pattern rules: a commented, line-based source
// compiled into the binary rule file (lengusg.ftspec.b) the engine loads.
//
// The source language, one statement per line ("#" starts a comment outside
// quotes):
//   class NAME: member member ...       string class; "member->ACTION" gives
//                                       a member its own action list
//   action NAME: item; item; ...        an action list (items below)
//   layer NAME                          a new pass; its first node is the top
//   node NAME: element element ...      one alternative pattern of the node;
//                                       elements before "|" are left context
// An element is one test or "[test test ...]", optionally followed by
// "->ACTION". Tests: "text" (case folded; "*end" matches an ending), num
// (digits), len=N len<N len>N, val=N val<N val>N, class=NAME, type=KIND,
// flags=F+F, nflags=F+F, mode=F+F, upper, lower, cap, @NODE (a lower node),
// white (a white-space word, or the sentence's edge); "!" before a test
// reverses it; the markers "?" (optional), "stay", "case" (case
// significant) and "close" (the very next word, white space not stepped
// over) change the element.
// Action items: delete; text "T"; name "T" (capitalised rewrite with the
// period check); before "T"; after "T" (a blank in T makes several words;
// successive "after" items keep their order); flags=F+F, flags+=F,
// flags&=F; nflags=, nflags+=, nflags&=; mode=, mode+=, mode&=; type=KIND;
// punct=N; zerogroup.
#pragma once

#include <cstdint>
#include <map>
#include <string>
#include <vector>

#include "engdata/line_problem.h"

// The binary rule file of the source, or empty with Problem set to the
// first malformed line ("NAME:LINE: reason").
std::string CompilePatternRules(const std::string &Source, const std::string &Name, aLineProblem &Problem);

// Where the compiled file's patterns and classes come from, to name the
// rules a match trace shows: per layer, each pattern's first word in the
// layer's node section with its source line; the classes in the file's
// order (their index in a trace) with their lines and members.
struct aPatternRuleMap {
  struct aClass {
    std::string name;
    uint32_t line = 0;
    bool caseSignificant = false;
    std::vector<std::string> members;
  };
  std::vector<std::map<uint32_t, uint32_t>> patternLines;
  std::vector<aClass> classes;
};

// The map of the source as CompilePatternRules lays it out; false with
// Problem set when the source does not compile.
bool MapPatternRules(const std::string &Source, const std::string &Name, aPatternRuleMap &Map,
                     aLineProblem &Problem);
