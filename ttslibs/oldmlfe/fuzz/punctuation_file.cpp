// The punctuation reader over arbitrary bytes.

#include <cstddef>
#include <cstdint>
#include <string>

#include "cppbase/message_list.h"
#include "oldmlfe/mlpunct.h"

// Reads the input into fresh tables, then looks up every byte value in each table behind one fixed
// lead byte.
extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  mlpunct tables;
  aMessageList messages(true);
  tables.readText(std::string(reinterpret_cast<const char*>(data), size), aString("fuzz.punct"), messages);
  // Empty input gives lead 0, which stands for a one-byte character.
  const unsigned char lead = size > 0 ? data[0] : 0;
  for (int c = 0; c < 256; ++c)
    for (auto table : {mlpunct::whitespaceTable, mlpunct::endOfSentenceTable, mlpunct::punctuationTable})
      tables.isListed(static_cast<unsigned char>(c), lead, table);
  return 0;
}
