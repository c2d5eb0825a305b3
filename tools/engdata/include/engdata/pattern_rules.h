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

#include <string>

#include "engdata/line_problem.h"

// The binary rule file of the source, or empty with Problem set to the
// first malformed line ("NAME:LINE: reason").
std::string CompilePatternRules(const std::string &Source, const std::string &Name, aLineProblem &Problem);
