// The eleven model files from one input: its NUL-separated parts are the
// files in build order; a model either builds or fails with its message.
#include <cstddef>
#include <cstdint>
#include <fstream>
#include <iostream>
#include <sstream>
#include <string>

#include "../tests/model_fixture.h"
#include "cppbase/exception.h"
#include "qinton/intonation_model.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size) {
  static aModelFolder folder;
  static const char *const names[] = {"nnparams",      "ECH.N_V1.S0",      "ECH.MIDMID.N_V1.S0",    "genQ",
                                      "gen1.dep",      "genQ.pars",        "gen1.dep.pars",         "medgen1.dep.pars",
                                      "Scalefile",     "medgen1.dep.pars.orig"};
  std::string input(reinterpret_cast<const char *>(data), size);
  std::size_t start = 0;
  for (const char *name : names) {
    std::size_t end = input.find('\0', start);
    std::size_t stop = end == std::string::npos ? input.size() : end;
    std::string text = start <= input.size() ? input.substr(start, stop - start) : std::string();
    start = stop + 1;
    // Only what changed is written again: most inputs differ in one file.
    if (text == folder.files[name]) continue;
    folder.files[name] = text;
    std::ofstream(folder.path(name), std::ios::binary) << text;
  }
  // The per-line notes of the parameter file are not the point here.
  std::ostringstream quiet;
  std::streambuf *saved = std::cerr.rdbuf(quiet.rdbuf());
  try {
    anIntonationModel model({aString(folder.folder().c_str()), aString(folder.path("nnparams").c_str())});
  } catch (const anException &) {
  }
  std::cerr.rdbuf(saved);
  return 0;
}
