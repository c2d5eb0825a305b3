// emupp_rules LANGUAGE OUTDIR SOURCE...: compiles the rule sources and
// writes every machine as OUTDIR/l<LANGUAGE>.<name>.rfs.
#include <filesystem>
#include <fstream>
#include <iostream>
#include <sstream>
#include <string>
#include <utility>
#include <vector>

#include "emuppdata/rule_compiler.h"

int main(int argc, char** argv) {
  // Exit status 2 means wrong usage; 1 means that a source could not be read or compiled, or a
  // machine not written.
  if (argc < 4) {
    std::cerr << "usage: emupp_rules LANGUAGE OUTDIR SOURCE...\n";
    return 2;
  }
  const std::string language = argv[1];
  const std::filesystem::path out = argv[2];
  std::vector<std::pair<std::string, std::string>> sources;
  for (int i = 3; i < argc; ++i) {
    // Binary mode hands the bytes over unchanged.
    std::ifstream in(argv[i], std::ios::binary);
    if (!in) {
      std::cerr << "emupp_rules: cannot read " << argv[i] << "\n";
      return 1;
    }
    std::ostringstream text;
    text << in.rdbuf();
    // Only the file name is kept, without its directory, for use in error messages.
    sources.emplace_back(std::filesystem::path(argv[i]).filename().string(), text.str());
  }
  try {
    // All sources are compiled before the first file is written, so an error in a rule leaves
    // OUTDIR untouched. A failed write, however, leaves the machines written before it in place.
    const std::vector<aRuleNet> nets = CompileRuleSources(sources);
    std::filesystem::create_directories(out);
    for (const aRuleNet& net : nets) {
      const std::filesystem::path path = out / ("l" + language + "." + net.name + ".rfs");
      if (!WriteRuleMachine(net, path.string())) {
        std::cerr << "emupp_rules: cannot write " << path.string() << "\n";
        return 1;
      }
    }
  } catch (const aRuleSourceError& error) {
    std::cerr << "emupp_rules: " << error.what() << "\n";
    return 1;
  }
  return 0;
}
