// A "-f0file" of any bytes over a tree of three major phrases.
#include <cstddef>
#include <cstdint>
#include <fstream>
#include <string>

#include "../tests/intonation_tree.h"
#include "../tests/model_fixture.h"
#include "qinton/intonation_module.h"

// Writes the input to a file and reads it back as targets for a fresh tree, so no targets carry
// over between inputs. The temporary stream closes at the end of its statement, before the reader
// opens the path.
extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size) {
  static aModelFolder folder;
  const std::string path = folder.path("f0");
  std::ofstream(path, std::ios::binary).write(reinterpret_cast<const char *>(data), static_cast<std::streamsize>(size));
  anIntonationTreeBuilder tree;
  tree.minorPhrase({Accented("ta")});
  tree.minorPhrase({Accented("na")}, true);
  tree.minorPhrase({Accented("da")}, true);
  ReadTargetsFile(aString(path.c_str()), *tree.tree);
  return 0;
}
