// British trie images from arbitrary bytes: the loader's checks, then
// searches for every prefix of the image's last bytes and a few words,
// under each tag and variant choice. No search may read outside the image.

#include <cstddef>
#include <cstdint>
#include <cstring>
#include <memory>
#include <string>

#include "cppbase/exception.h"
#include "engfe/pronounce/british_trie.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  if (size > (1u << 20)) return 0;
  char* image = new char[size == 0 ? 1 : size];
  if (size != 0) std::memcpy(image, data, size);
  std::unique_ptr<aTrieFileInformation> trie;
  try {
    trie = CheckTrieImage(aString("fuzz.trie"), image, static_cast<int32_t>(size));
  } catch (const anException&) {
    return 0;
  }
  // A checked image has at least 20 bytes: the 8 before its trailer.
  const std::string tail(reinterpret_cast<const char*>(data) + size - 12, 8);
  std::string result;
  uint32_t longest = 0;
  for (const std::string& word : {tail, std::string("a"), std::string("the"), std::string()})
    for (std::size_t n = 0; n <= word.size(); ++n)
      for (int tag : {0, 1, 83}) {
        aTrieSearch search(*trie);
        const bool satisfied = search.search(std::string_view(word).substr(0, n), tag, static_cast<int>(n % 9), result,
                                             longest);
        if ((search.damaged() || search.failure() != 0) && (satisfied || !result.empty())) __builtin_trap();
        if (longest > n) __builtin_trap();
      }
  return 0;
}
