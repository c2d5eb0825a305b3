// Fits and writes the frames of whatever an inventory image holds: frame
// lengths, types and residual counts come from the bytes, and nothing may
// be read or written outside the image, the frames or the residual buffer.
#include <cstddef>
#include <cstdint>
#include <ostream>
#include <stdexcept>
#include <streambuf>

#include "cataie/cataie_processor.h"
#include "cppbase/exception.h"
#include "cppbase/message_list.h"
#include "timed_tree.h"

namespace {

// Discards the frame stream.
class aNullBuffer : public std::streambuf {
 protected:
  std::streamsize xsputn(const char*, std::streamsize count) override { return count; }
  int_type overflow(int_type character) override { return traits_type::not_eof(character); }
};

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  // Bytes 0-1: unit offset; 2: read actions of the stop; 3, 4: durations
  // (ms) of the vowel and the stop; 5: stop closure (ms); then the image.
  if (size < 6) return 0;
  const uint8_t* image = data + 6;
  auto inventory = aCatAIEInventory::createFromImage(image, static_cast<uint32_t>(size - 6), nullptr, 0);
  if (inventory == nullptr) return 0;

  aTimedTreeBuilder builder;
  aMinorPhrase* minor =
      builder.minorPhrase(0, 1000, {aTimedWord{{{'n', 0, data[3]}, {'a', 100, data[3]}, {'t', 200, data[4]}}, 0, 1}});
  builder.major->f0BufferField.assign(40, 12000);
  builder.major->amplitudeBufferField.assign(40, 4096);
  aTTSTree& tree = *builder.tree;
  const anAIEDatum datum(0, 0, static_cast<uint32_t>(data[0] | (data[1] << 8)));
  aReadActionSet stopActions;
  stopActions.import(data[2]);
  for (aTreeNode* node = tree.phonemeLevel().first(); node != nullptr; node = node->nextNodeField) {
    auto* phoneme = static_cast<aPhoneme*>(node);
    const bool stop = phoneme->definition()->symbol() == 't';
    if (stop) {
      phoneme->closureDurationField = data[5];
      phoneme->burstDurationField = data[4];
    }
    tree.appendAIESelectionItem(phoneme, completedElement, 0, stop ? stopActions : aReadActionSet(), datum);
  }

  aCatAIEInventoryResource unbound;
  aCatAIEProcessor processor(unbound);
  processor.pool().setInventory(inventory.get());
  processor.reader().cursor().setByteOrder(*inventory);
  aNullBuffer sink;
  std::ostream out(&sink);
  processor.setOutput(&out, true);
  processor.bindContours(*builder.major);
  processor.bindSourceContours(*minor);
  for (aTreeNode* node = tree.phonemeLevel().first(); node != nullptr; node = node->nextNodeField) {
    try {
      processor.fitPhoneme(*static_cast<aPhoneme*>(node));
    } catch (const anException&) {
    } catch (const std::runtime_error&) {
    }
  }
  return 0;
}
