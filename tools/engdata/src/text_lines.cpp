/*
 * Splits text into lines numbered from 1, with CR, LF or the pair as line end, and formats
 * problems as file, line and reason.
 */
#include "engdata/text_lines.h"

#include "engdata/line_problem.h"

void ForEachLine(std::string_view Text, const std::function<void(std::string_view, unsigned)> &Each) {
  unsigned number = 0;
  size_t start = 0;
  while (start < Text.size()) {
    size_t end = Text.find_first_of("\r\n", start);
    if (end == std::string_view::npos) end = Text.size();
    Each(Text.substr(start, end - start), ++number);
    // Without this step "a\r\nb" would give an empty second line and number b as 3.
    if (end < Text.size() && Text[end] == '\r' && end + 1 < Text.size() && Text[end + 1] == '\n') ++end;
    start = end + 1;
  }
}

std::string LineProblemImage(const aLineProblem &Problem) {
  return Problem.file + ":" + std::to_string(Problem.line) + ": " + Problem.reason;
}
