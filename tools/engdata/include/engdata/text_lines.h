// Splits a text into lines at a line feed, a carriage return or both.
#pragma once

#include <functional>
#include <string_view>

// Calls Each with every line (without its line end) and its number from 1.
void ForEachLine(std::string_view Text, const std::function<void(std::string_view, unsigned)> &Each);

#include <string>
#include <vector>

#include "engdata/line_problem.h"

// The entries Parse finds on the text's lines, in order. Blank lines are
// skipped, and so is a first line without a parenthesis (a source's
// header); every other line Parse refuses is reported with Reason.
template <typename aParser>
auto ParseEntryLines(std::string_view Text, const std::string &FileName, aLineProblems &Problems, aParser Parse,
                     const char *Reason) {
  std::vector<typename decltype(Parse(std::string_view()))::value_type> entries;
  ForEachLine(Text, [&](std::string_view Line, unsigned Number) {
    if (Line.find_first_not_of(" \t") == std::string_view::npos) return;
    if (Number == 1 && Line.find('(') == std::string_view::npos) return;
    auto entry = Parse(Line);
    if (entry)
      entries.push_back(std::move(*entry));
    else
      Problems.push_back({FileName, Number, Reason});
  });
  return entries;
}
