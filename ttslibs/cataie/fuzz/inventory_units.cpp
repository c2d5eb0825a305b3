// Reads whatever an inventory image (and code book) holds: units may be
// refused with 31104, and nothing may be read outside the image.
#include <cstddef>
#include <cstdint>
#include <sstream>
#include <string>

#include "cataie/frame_reader.h"
#include "cppbase/exception.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  // Bytes 0-1: code-book length L; 2-7: unit offset, levels, state levels,
  // read actions; then L code-book bytes; the rest is the inventory.
  if (size < 8) return 0;
  const size_t codeBookSize = std::min<size_t>(size - 8, data[0] | (data[1] << 8));
  const uint8_t* image = data + 8 + codeBookSize;
  const auto imageSize = static_cast<uint32_t>(size - 8 - codeBookSize);
  std::istringstream codeBook(std::string(reinterpret_cast<const char*>(data + 8), codeBookSize));
  auto inventory = aCatAIEInventory::createFromImage(image, imageSize, codeBookSize > 0 ? &codeBook : nullptr,
                                                     codeBookSize);
  if (inventory == nullptr) return 0;
  aFramePool pool(inventory.get());
  anInventoryFrameReader reader(pool);
  const anAIEDatum datum(data[4] % 8, 0, static_cast<uint32_t>(data[2] | (data[3] << 8)));
  try {
    anAIEUnitCursor cursor;
    reader.locateUnit(*inventory, datum, data[5] % 8, cursor);
    if (data[6] & 1) reader.skipToLevel(cursor);
    reader.readFrames(cursor.frameCount, cursor, data[7] & 3, data[6] & 0x7E);
    reader.readFrames(cursor.frameCount, cursor, 0, data[7] & 0x7E);
  } catch (const anException&) {
  }
  int sum = 0;
  for (aFramePool::aNode* n = pool.usedBegin(); n != pool.usedEnd(); n = n->next)
    for (unsigned i = 0; i < 20; ++i) sum += n->frame.lpcCoef(i % 16) + n->frame.residual(i);
  return sum == 0x7FFFFFFF ? 0 : 0;
}
