/*
 * Keeps a stream's bytes in one block shared by the put and get areas, so written bytes can be
 * read back in place. Writing past the end enters overflow, which enlarges the block if the mode
 * allows; reading past the known end enters underflow, which picks up bytes written since. Both
 * rely on the high-water mark, the furthest point written, which also bounds size and seeking and
 * must be saved before the put pointer moves back.
 */
#include "chanpack/binary_stream.h"

#include <algorithm>
#include <cstdlib>
#include <cstring>
#include <limits>
#include <new>

aBinaryStreamBuffer::aBinaryStreamBuffer(std::size_t initialSize)
    : growthStepField(initialSize >= 32 ? initialSize : defaultGrowthStep) {}

aBinaryStreamBuffer::~aBinaryStreamBuffer() {
  // A frozen buffer does not free its storage; unless it is unfrozen first, the block outlives it
  // and belongs to whoever holds the pointer.
  if ((modeField & ownsStorageMode) && !(modeField & frozenMode)) std::free(pbase());
}

void aBinaryStreamBuffer::placePut(char* begin, char* end, std::size_t offset) {
  setp(begin, end);
  // pbump takes an int; step in safe slices for very large offsets.
  while (offset > 0) {
    const std::size_t step = std::min<std::size_t>(offset, 0x40000000);
    pbump(static_cast<int>(step));
    offset -= step;
  }
}

char* aBinaryStreamBuffer::highWater() const { return std::max(highWaterField, pptr()); }

std::size_t aBinaryStreamBuffer::size() const {
  return pbase() == nullptr ? 0 : static_cast<std::size_t>(highWater() - pbase());
}

void aBinaryStreamBuffer::freeze(bool frozen) {
  if (frozen == isFrozen()) return;
  if (frozen) {
    // Writing now meets the end of the put area and is refused by overflow.
    savedEndField = epptr();
    placePut(pbase(), pptr(), static_cast<std::size_t>(pptr() - pbase()));
    modeField |= frozenMode;
  } else {
    placePut(pbase(), savedEndField, static_cast<std::size_t>(pptr() - pbase()));
    modeField &= ~frozenMode;
  }
}

aBinaryStreamBuffer::int_type aBinaryStreamBuffer::overflow(int_type character) {
  // An end-of-file argument carries no character, so it succeeds without storing or growing.
  if (traits_type::eq_int_type(character, traits_type::eof())) return traits_type::not_eof(character);
  if (pptr() == epptr()) {
    if (!(modeField & dynamicMode) || (modeField & (constantMode | frozenMode))) return traits_type::eof();
    // At least the growth step, and at least half again what is held, so
    // that writing n bytes copies O(n) bytes in all.
    const std::size_t step = std::max(growthStepField, capacityField / 2);
    // With a growth step of 1024 and 4096 bytes held, the step is 2048 and the new capacity 6144;
    // a sum that would wrap around is refused.
    if (step > std::numeric_limits<std::size_t>::max() - capacityField) return traits_type::eof();
    const std::size_t newCapacity = capacityField + step;
    char* old = pbase();
    // Positions are kept as offsets because realloc may move the block, leaving every pointer into
    // the old one invalid.
    const std::size_t getOffset = old == nullptr ? 0 : static_cast<std::size_t>(gptr() - eback());
    const std::size_t putOffset = old == nullptr ? 0 : static_cast<std::size_t>(pptr() - old);
    const std::size_t written = size();
    // Storage of its own grows in place where it can: the C library moves
    // large blocks by remapping their pages, not by copying them into fresh
    // ones (a whole utterance's samples grow here).
    const bool owned = old != nullptr && (modeField & ownsStorageMode) != 0;
    char* fresh = static_cast<char*>(owned ? std::realloc(old, newCapacity) : std::malloc(newCapacity));
    // No field has changed yet, and a failed realloc leaves the old block intact, so the contents
    // survive.
    if (fresh == nullptr) return traits_type::eof();
    if (old == nullptr)
      growthStepField = std::min(growthStepField, defaultGrowthStep);
    else if (!owned)
      std::memcpy(fresh, old, capacityField);
    modeField |= ownsStorageMode;
    capacityField = newCapacity;
    highWaterField = fresh + written;
    placePut(fresh, fresh + newCapacity, putOffset);
    setg(fresh, fresh + getOffset, highWaterField);
  }
  *pptr() = traits_type::to_char_type(character);
  pbump(1);
  return character;
}

aBinaryStreamBuffer::int_type aBinaryStreamBuffer::underflow() {
  if (gptr() != nullptr && gptr() < egptr()) return traits_type::to_int_type(*gptr());
  if (pbase() == nullptr) return traits_type::eof();
  // The get area's end lags behind writes: after 10 bytes written and read, 5 more become visible
  // only here, when the end moves from 10 to 15.
  highWaterField = highWater();
  if (highWaterField > gptr()) {
    setg(eback(), gptr(), highWaterField);
    return traits_type::to_int_type(*gptr());
  }
  return traits_type::eof();
}

aBinaryStreamBuffer::int_type aBinaryStreamBuffer::pbackfail(int_type character) {
  if (gptr() == nullptr || gptr() == eback()) return traits_type::eof();
  if (traits_type::eq_int_type(character, traits_type::eof())) {
    gbump(-1);
    return traits_type::not_eof(character);
  }
  const char wanted = traits_type::to_char_type(character);
  // Putting back a different character overwrites the stored byte itself, so constant storage
  // refuses it.
  if (gptr()[-1] != wanted) {
    if (modeField & constantMode) return traits_type::eof();
    gptr()[-1] = wanted;
  }
  gbump(-1);
  return character;
}

aBinaryStreamBuffer::pos_type aBinaryStreamBuffer::seekoff(off_type offset, std::ios_base::seekdir direction,
                                                           std::ios_base::openmode which) {
  const pos_type refused = pos_type(off_type(-1));
  const bool in = (which & std::ios_base::in) != 0;
  const bool out = (which & std::ios_base::out) != 0;
  if (!in && !out) return refused;
  // The two positions may differ, so a joint move has no single starting point.
  if (direction == std::ios_base::cur && in && out) return refused;
  const off_type written = static_cast<off_type>(size());
  off_type base = 0;
  if (direction == std::ios_base::end) {
    base = written;
  } else if (direction == std::ios_base::cur) {
    if (pbase() != nullptr) base = in ? gptr() - eback() : pptr() - pbase();
  } else if (direction != std::ios_base::beg) {
    return refused;
  }
  const off_type target = base + offset;
  if (target < 0 || target > written) return refused;
  // Without storage the size is 0, so only target 0 gets this far and nothing needs moving.
  if (pbase() == nullptr) return pos_type(target);
  // A frozen buffer's put area ends where it was frozen.
  if (out && isFrozen() && target > epptr() - pbase()) return refused;
  // Saved before the put pointer moves: after 10 bytes and a seek to 4, size must still be 10.
  highWaterField = highWater();
  if (in) setg(eback(), eback() + target, highWaterField);
  if (out) placePut(pbase(), epptr(), static_cast<std::size_t>(target));
  return pos_type(target);
}

aBinaryStreamBuffer::pos_type aBinaryStreamBuffer::seekpos(pos_type position, std::ios_base::openmode which) {
  return seekoff(off_type(position), std::ios_base::beg, which);
}

// The buffer sits in a base class because a member would be constructed only after std::iostream
// had taken its address.
aBinaryStream::aBinaryStream(std::size_t initialSize)
    : aBinaryStreamBufferHolder(initialSize), std::iostream(&bufferField) {}

anOutputBinaryStream::anOutputBinaryStream(std::size_t initialSize)
    : aBinaryStreamBufferHolder(initialSize), std::ostream(&bufferField) {}
