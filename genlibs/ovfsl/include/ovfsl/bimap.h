// Numbers pairs of 32-bit values in the order they are first met and finds a
// pair's number again in constant time. Composition keeps its operand state
// pairs here: a pair's number is its result state, and walking the numbers
// in order is composition's work queue. Entries never move once made.
#pragma once

#include <cstdint>

class anFSMBiMap {
public:
  static constexpr std::uint32_t NoMapping = 16777215;

  // Ordered so that the entry takes 24 bytes, not 32.
  struct anEntry {
    std::uint32_t first;
    std::uint32_t second;
    std::uint32_t number;
    std::uint8_t flag1; // free for the user
    std::uint8_t flag2; // free for the user
    anEntry *next;      // same hash bucket
  };

  anFSMBiMap(std::uint32_t EstimatedFinalSize, std::uint32_t InitialSize, bool Debug = false);
  anFSMBiMap(const anFSMBiMap &) = delete;
  anFSMBiMap &operator=(const anFSMBiMap &) = delete;
  ~anFSMBiMap() { destroy(); }

  void create(std::uint32_t EstimatedFinalSize, std::uint32_t InitialSize);
  // The new pair's number; a pair already present fails with 13902.
  std::uint32_t addMapping(std::uint32_t First, std::uint32_t Second);
  std::uint32_t findOrAddMapping(std::uint32_t First, std::uint32_t Second);
  // The pair's number, or NoMapping.
  std::uint32_t findMapping(std::uint32_t First, std::uint32_t Second) const;
  // Takes the next number, opening a block when the last one is full.
  std::uint32_t newMapping();
  anEntry &operator[](std::uint32_t Number);
  const anEntry &operator[](std::uint32_t Number) const;
  std::uint32_t numberOfEntries() const { return entryCount; }
  // Set from the size estimate, then grown as entries are added.
  std::uint32_t bucketCount() const { return bucketCountField; }
  std::uint32_t numberOfBlocks() const { return blockCount; }
  // Whether the block list has outgrown the spare words of the bucket array.
  bool hasOwnBlockList() const { return blockList != nullptr && blockList != spareBlockList(); }
  bool debugEnabled() const { return debug; }
  void destroy();

private:
  // Both whole values take part (a pair of 24-bit state numbers is common).
  std::uint32_t bucketOf(std::uint32_t First, std::uint32_t Second) const {
    const std::uint64_t key = (std::uint64_t(First) << 32 | Second) * 0x9E3779B97F4A7C15ull;
    return static_cast<std::uint32_t>((key >> 32) % bucketCountField);
  }
  // More buckets once the chains grow long; entries keep their numbers.
  void growBuckets();
  anEntry *findEntry(std::uint32_t First, std::uint32_t Second, std::uint32_t Bucket) const;
  anEntry *makeEntry(std::uint32_t First, std::uint32_t Second, std::uint32_t Bucket);
  const anEntry &entryAt(std::uint32_t Number) const;
  anEntry **spareBlockList() const { return buckets == nullptr ? nullptr : buckets + bucketCountField; }

  bool debug;
  std::uint32_t blockSize = 0;
  std::uint32_t bucketCountField = 0;
  // Bucket heads followed by 8 spare words that hold the first block list.
  anEntry **buckets = nullptr;
  std::uint32_t entryCount = 0;
  std::uint32_t blockCount = 0;
  anEntry **blockList = nullptr;
};
