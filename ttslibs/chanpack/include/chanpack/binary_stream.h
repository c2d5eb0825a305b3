#ifndef CHANPACK_BINARY_STREAM_H
#define CHANPACK_BINARY_STREAM_H

// Growing byte streams in memory: the samples of wave packets and the
// synthesis frames of frame packets live in them.

#include <cstddef>
#include <cstdint>
#include <istream>
#include <ostream>
#include <streambuf>

// A byte-array stream buffer that grows while it is written.
class aBinaryStreamBuffer : public std::streambuf {
 public:
  // Mode flags.
  static constexpr uint32_t ownsStorageMode = 1;
  static constexpr uint32_t constantMode = 2;
  static constexpr uint32_t dynamicMode = 4;
  static constexpr uint32_t frozenMode = 8;
  // Growth step of small initial sizes, and the cap once storage exists.
  // Storage grows by the step or by half of what it holds, whichever is more.
  static constexpr std::size_t defaultGrowthStep = 4096;

  // Dynamic mode; growth step initialSize when at least 32, else 4096. No
  // storage is allocated before the first byte is written.
  explicit aBinaryStreamBuffer(std::size_t initialSize = 0);
  ~aBinaryStreamBuffer() override;
  aBinaryStreamBuffer(const aBinaryStreamBuffer&) = delete;
  aBinaryStreamBuffer& operator=(const aBinaryStreamBuffer&) = delete;

  // Frozen storage outlives the buffer (its holder frees it with std::free);
  // unfreezing gives it back. A frozen buffer does not grow.
  void freeze(bool frozen = true);
  bool isFrozen() const { return (modeField & frozenMode) != 0; }

  // The bytes written so far (the high-water mark) and the first of them.
  std::size_t size() const;
  const uint8_t* data() const { return reinterpret_cast<const uint8_t*>(pbase()); }
  std::size_t capacity() const { return capacityField; }
  std::size_t growthStep() const { return growthStepField; }

 protected:
  int_type overflow(int_type character) override;
  int_type underflow() override;
  int_type pbackfail(int_type character) override;
  pos_type seekoff(off_type offset, std::ios_base::seekdir direction, std::ios_base::openmode which) override;
  pos_type seekpos(pos_type position, std::ios_base::openmode which) override;

 private:
  char* highWater() const;
  void placePut(char* begin, char* end, std::size_t offset);


  uint32_t modeField = dynamicMode;
  std::size_t growthStepField;
  std::size_t capacityField = 0;
  char* highWaterField = nullptr;
  char* savedEndField = nullptr;  // end of the put area while frozen
};

// Makes the buffer before the stream base that uses it.
class aBinaryStreamBufferHolder {
 protected:
  explicit aBinaryStreamBufferHolder(std::size_t initialSize) : bufferField(initialSize) {}
  aBinaryStreamBuffer bufferField;
};

// An input and output stream over its own buffer.
class aBinaryStream : private aBinaryStreamBufferHolder, public std::iostream {
 public:
  explicit aBinaryStream(std::size_t initialSize = 0);
  ~aBinaryStream() override = default;
  aBinaryStreamBuffer& buffer() { return bufferField; }
  const aBinaryStreamBuffer& buffer() const { return bufferField; }
};

// An output-only stream over its own buffer.
class anOutputBinaryStream : private aBinaryStreamBufferHolder, public std::ostream {
 public:
  explicit anOutputBinaryStream(std::size_t initialSize = 0);
  ~anOutputBinaryStream() override = default;
  aBinaryStreamBuffer& buffer() { return bufferField; }
  const aBinaryStreamBuffer& buffer() const { return bufferField; }
};

#endif
