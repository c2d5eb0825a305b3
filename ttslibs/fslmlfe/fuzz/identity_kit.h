#pragma once
// A German data kit in a temporary folder for the fuzz targets and the
// benchmarks: a label for every printable ASCII character, and one machine
// file that either maps every label to itself or accepts only the empty
// string.

#include <unistd.h>

#include <cstdint>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

#include "ovfsl/arcs.h"
#include "ovfsl/standard_fsm.h"

inline std::string MakeGermanKit(bool Identity) {
  std::string pattern = (std::filesystem::temp_directory_path() / "fslmlfe-kit-XXXXXX").string();
  std::vector<char> name(pattern.begin(), pattern.end());
  name.push_back('\0');
  const std::string dir = ::mkdtemp(name.data());
  auto write = [&](const std::string& file, const std::string& bytes) {
    std::ofstream(dir + "/" + file, std::ios::binary) << bytes;
  };
  std::string labels = "<eps> 0\n++ 1\n## 2\naa 3\nii 4\n,, 5\n.. 6\n!! 7\n?? 8\nNN 9\n";
  uint32_t value = 10;
  for (int c = 0x21; c < 0x7F; ++c)
    if (c != '#') labels += std::string(1, static_cast<char>(c)) + " " + std::to_string(value++) + "\n";
  write("xdeudes.v001.lab", labels);
  write("xdeudes.v001.parts", "NN\n");
  write("xdeudes.v001.abbrev", "z.B.\n");
  write("xdeudes.v001.phondef",
        "LANG \"German\"\nNONPHON # BOUNDARY\nNONPHON ' PRIMSTRESS|STRESS\nNONPHON \" SECSTRESS\n"
        "NONPHON . SYLLEND\nPHON * SILENCE, \"\", 3.00, 0.0\nPHON a VOWEL|LOW|BACK, \"\", 1.0, 0.0\n");
  aStandardFSM machine(inputLabelFSMArcOrder, DefaultFSMArcView());
  machine.addEmptyStates(1);
  if (Identity) {
    anArcsWorkSpace arcs(DefaultFSMArcView(), value);
    for (uint32_t label = 1; label < value; ++label)
      arcs.setArc(arcs.newArc(), FSMNoAnnotation, 0, static_cast<anFSMLabel>(label));
    machine.addArcs(0, arcs);
  }
  machine.assignStartState(0);
  machine.assignFinalState(0, 0.0F);
  std::ostringstream out(std::ios::binary);
  machine.write(out);
  write("ldeudes.lexicon.fsm", out.str());
  return dir;
}

// The set-up words that give every machine list the one machine file.
inline std::vector<std::string> GermanKitArguments(const std::string& Dir) {
  const std::string machine = Dir + "/ldeudes.lexicon.fsm";
  return {"argv0", "-german", "-dd", Dir, "-n", machine, "-lex", machine, "-lang", machine, "-phonmods", machine};
}
