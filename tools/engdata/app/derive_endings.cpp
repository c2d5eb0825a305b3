// derive_endings LEXICON CHOICES OUTPUT
// Writes the endings-table rows that the lexicon's word pairs give, for the
// spellings the engine's table has no hand-made row for, as C++
// initialisers; CHOICES (tools/engdata/data/endings_chosen.tsv) says which
// measured rows to take or leave. Run by the build when the lexicon is
// installed.
#include <fstream>
#include <iostream>
#include <set>
#include <sstream>

#include "engdata/ending_rows.h"

namespace {

constexpr std::string_view spellings[] = {
#include "endings/endings_table_spellings.inc"
};

struct aKnownRow {
  uint16_t number;
  std::string_view tags, pronunciation, derivedTags;
  uint32_t flags;
};
constexpr aKnownRow knownRows[] = {
#include "endings/endings_table_rows.inc"
};

} // namespace

int main(int argc, char **argv) {
  if (argc != 4) {
    std::cerr << "usage: derive_endings LEXICON CHOICES OUTPUT\n";
    return 2;
  }
  std::string text, choices;
  for (const auto &[path, bytes] : {std::pair{argv[1], &text}, std::pair{argv[2], &choices}}) {
    std::ifstream in(path, std::ios::binary);
    std::ostringstream read;
    read << in.rdbuf();
    if (!in) {
      std::cerr << "derive_endings: cannot read " << path << '\n';
      return 1;
    }
    *bytes = read.str();
  }
  aLineProblems problems;
  const std::vector<aCmuEntry> lexicon = ParseCmuLexicon(text, argv[1], problems);
  std::set<uint16_t> known;
  for (const aKnownRow &row : knownRows) known.insert(row.number);
  const auto rows = DeriveEndingRows(lexicon, {std::begin(spellings), std::end(spellings)}, known,
                                     ParseEndingChoices(choices));
  std::ofstream out(argv[3], std::ios::binary);
  out << "// Rows derived from " << argv[1] << " by derive_endings.\n" << EndingRowsInclude(rows);
  if (!out) {
    std::cerr << "derive_endings: cannot write " << argv[3] << '\n';
    return 1;
  }
  std::cout << "endings table: " << rows.size() << " rows derived from the lexicon's word pairs\n";
  return 0;
}
