#pragma once
// The shipped pattern-rule source as the tests that hold an example of every
// alternative see it: a class's members and the alternatives of a node within
// one block of rules. A statement starts in the first column; a line opening
// with blanks continues it.

#include <fstream>
#include <sstream>
#include <string>
#include <vector>

class aRuleListing {
 public:
  explicit aRuleListing(const char *Path) {
    std::ifstream in(Path, std::ios::binary);
    for (std::string line; std::getline(in, line);) {
      if (!line.empty() && line.back() == '\r') line.pop_back();
      if (line.starts_with(" ") && !statements.empty()) {
        statements.back().text += line.substr(line.find_first_not_of(' ') - 1);
        ++statements.back().lines;
      } else {
        statements.push_back({line, block, lines.size(), 1});
      }
      if (line.starts_with("# ---")) block = line;
      lines.push_back(line);
    }
  }

  // The members of "class NAME:" or "caseclass NAME:", each without its
  // action, in source order.
  std::vector<std::string> members(const std::string &Name) const {
    std::vector<std::string> found;
    for (const aStatement &s : statements) {
      if (!s.text.starts_with("class " + Name + ":") && !s.text.starts_with("caseclass " + Name + ":")) continue;
      std::istringstream words(s.text.substr(s.text.find(':') + 1));
      for (std::string word; words >> word;) found.push_back(word.substr(0, word.find("->")));
    }
    return found;
  }

  // Every "NODE: BODY" of the node statements in the block whose heading
  // holds Block, in source order.
  std::vector<std::string> alternatives(const std::string &Block) const {
    std::vector<std::string> found;
    for (const aStatement &s : statements)
      if (s.block.find(Block) != std::string::npos && s.text.starts_with("node ")) found.push_back(s.text.substr(5));
    return found;
  }

  // The source with the node statement "NODE: BODY" made one that matches
  // nothing (the node stays, so the source still compiles); empty when the
  // source has no such statement.
  std::string without(const std::string &Alternative) const {
    for (const aStatement &s : statements) {
      if (s.text != "node " + Alternative) continue;
      std::string source;
      for (size_t i = 0; i < lines.size(); ++i) {
        if (i == s.first)
          source += "node " + Alternative.substr(0, Alternative.find(':')) + ": [\"never-matched-word\"]\n";
        else if (i < s.first || i >= s.first + s.lines)
          source += lines[i] + "\n";
      }
      return source;
    }
    return "";
  }

 private:
  struct aStatement {
    std::string text, block;
    size_t first, lines;
  };
  std::vector<aStatement> statements;
  std::vector<std::string> lines;
  std::string block;
};
