// Decoding and converting inventory frames, plain and code-book.
#include <benchmark/benchmark.h>

#include <sstream>
#include <string>
#include <vector>

#include "cataie/frame_reader.h"
#include "cataie/voice_source.h"

namespace {

// Times the path from inventory bytes to converted coefficients, once for plain and once for
// code-book frames. The input is built in memory and opened before timing starts. Each iteration
// then reads the whole unit into the pool and interpolates and converts its frames one by one.
constexpr int frames = 10000;

void put16(std::string& b, uint16_t v) { b.append(reinterpret_cast<const char*>(&v), 2); }
void put32(std::string& b, uint32_t v) { b.append(reinterpret_cast<const char*>(&v), 4); }

// One unit of `frames` voiced records, host order.
std::string Image(bool codeBook) {
  std::string b;
  put32(b, 11025);
  put32(b, 0);
  // The explicit length keeps the zero bytes of the plain string. With the byte after it the
  // header fills 16 bytes, which is the unit offset given to locateUnit.
  b.append(codeBook ? "04.94CS" : "01.00\0\0", 7);
  b.push_back('\0');
  put16(b, frames);
  for (int f = 0; f < frames; ++f) {
    put16(b, 80);
    put16(b, 0x0103);
    // With 4 or 16 words here a record takes 14 or 38 bytes. Plain values wrap past 65535 from
    // frame 9362 on.
    for (int i = 0; i < (codeBook ? 4 : 16); ++i) put16(b, static_cast<uint16_t>(codeBook ? (f + i) & 0x0F0F : f * 7 + i));
    put16(b, 4000);
  }
  return b;
}

std::string CodeBook() {
  std::string b;
  put32(b, 16);
  put32(b, 16);
  put32(b, 8);
  for (int i = 0; i < 16 * 16 * 8; ++i) put16(b, static_cast<uint16_t>(i * 3));
  return b;
}

void DecodeAndConvert(benchmark::State& state, bool codeBook) {
  const std::string image = Image(codeBook);
  const std::string codes = CodeBook();
  std::istringstream stream(codes);
  auto inventory = aCatAIEInventory::createFromImage(reinterpret_cast<const uint8_t*>(image.data()),
                                                     uint32_t(image.size()), codeBook ? &stream : nullptr, codes.size());
  // The pool gets a raw pointer, so the inventory is declared first and destroyed after it.
  aFramePool pool(inventory.get());
  anInventoryFrameReader reader(pool);
  anLPCInterpolator lpc;
  lpc.setWarping(0xF000, 0x11000);
  for (auto _ : state) {
    // Empties the used list, so the walk below meets only this iteration's frames.
    pool.releaseAllUsed();
    anAIEUnitCursor cursor;
    reader.locateUnit(*inventory, anAIEDatum(0, 0, 16), 0, cursor);
    reader.readFrames(cursor.frameCount, cursor, 0, 0);
    for (aFramePool::aNode* n = pool.usedBegin(); n != pool.usedEnd(); n = n->next) {
      lpc.interpolate(n->frame, n->frame.position());
      lpc.convert();
      benchmark::DoNotOptimize(lpc.output()[3]);
    }
  }
  state.SetItemsProcessed(state.iterations() * frames);
}

void BM_PlainFrames(benchmark::State& state) { DecodeAndConvert(state, false); }
void BM_CodeBookFrames(benchmark::State& state) { DecodeAndConvert(state, true); }
BENCHMARK(BM_PlainFrames);
BENCHMARK(BM_CodeBookFrames);

}  // namespace
