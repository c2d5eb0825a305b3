// The state-pair map.
#include "ovfsl/bimap.h"

#include <cstring>
#include <new>

#include "cppbase/exception.h"
#include "cppbase/images.h"
#include "cppbase/utilities.h"

namespace {

// Numbers distinct pairs of 32-bit values 0, 1, 2 and so on in order of insertion, and finds them
// by pair or by number. Entries sit in equal-sized blocks that are never moved, so a number
// converts directly to a block and a slot, while hash chains link the same entries for look-up by
// pair. The bucket array carries eight extra slots that hold the first block pointers, and a
// separate list is allocated only when these run out. Growing the buckets relinks entries but
// leaves their numbers and addresses unchanged.
const char unit[] = "fslbimap";

[[noreturn]] void Raise(anExceptionKind Kind, std::uint16_t Number, const char *Text,
                        std::string Insert1 = std::string(), std::string Insert2 = std::string()) {
  anException(Kind, aMessage(Number, fatalErrorSeverity, Text, unit, 0, std::move(Insert1), std::move(Insert2)))
      .raise();
}

// Bytes of a block of Entries entries, rounded up to a multiple of 8.
std::size_t BlockBytes(std::uint32_t Entries) {
  const std::uint64_t bytes = std::uint64_t(Entries) * sizeof(anFSMBiMap::anEntry);
  return RoundUpToMultiple(bytes > 0xFFFFFFFFu ? 0xFFFFFFFFu : static_cast<std::uint32_t>(bytes), 8);
}

// The storage is raw; makeEntry assigns a whole entry before linking it into a chain.
anFSMBiMap::anEntry *NewBlock(std::uint32_t Entries) {
  const std::size_t bytes = BlockBytes(Entries);
  return static_cast<anFSMBiMap::anEntry *>(::operator new(bytes));
}

void FreeBlock(anFSMBiMap::anEntry *Block) { ::operator delete(Block); }

constexpr std::uint32_t bucketDivisorBounds[] = {500,   1000,   2000,   3000,   4000,   5000,
                                                 10000, 20000,  30000,  40000,  50000,  100000,
                                                 200000, 300000, 400000, 500000, 1000000};

} // namespace

anFSMBiMap::anFSMBiMap(std::uint32_t EstimatedFinalSize, std::uint32_t InitialSize, bool Debug) : debug(Debug) {
  create(EstimatedFinalSize, InitialSize);
}

void anFSMBiMap::create(std::uint32_t EstimatedFinalSize, std::uint32_t InitialSize) {
  if (EstimatedFinalSize == 0) Raise(zeroError, 13904, "[create] EstimatedFinalSize must be positive.");
  if (InitialSize == 0) Raise(zeroError, 13905, "[create] InitialSize must be positive.");
  if (InitialSize > EstimatedFinalSize)
    Raise(valueError, 13906,
          "[create] InitialSize is %(1), but must be less than %(2), the value specified for EstimatedFinalSize.",
          UnsignedImage(InitialSize), UnsignedImage(EstimatedFinalSize));
  if (EstimatedFinalSize >= NoMapping)
    Raise(rangeError, 13907, "[create] EstimatedFinalSize is %(1), but must be less than NoMapping (%(2)).",
          UnsignedImage(EstimatedFinalSize), UnsignedImage(NoMapping));
  // The arguments are checked first, so a rejected call leaves the existing mappings alone; from
  // here on they are gone, even if an allocation fails.
  destroy();
  // Larger estimates get fewer buckets per expected entry. An estimate of 2500 reaches three
  // bounds, so the divisor is 5 and the requested size is 2500 / 5 + 1 = 501.
  std::uint32_t divisor = 2;
  for (std::uint32_t bound : bucketDivisorBounds)
    if (EstimatedFinalSize >= bound) ++divisor;
  std::uint32_t argument = EstimatedFinalSize / divisor + 1;
  if (argument > 45490272u) argument = 45490272u;
  const std::uint32_t count = NextPrimeSize(argument);
  anEntry *first = NewBlock(InitialSize);
  try {
    // The parentheses zero the array, so each chain starts empty.
    buckets = new anEntry *[std::size_t(count) + 8]();
  } catch (...) {
    FreeBlock(first);
    blockSize = bucketCountField = entryCount = blockCount = 0;
    buckets = blockList = nullptr;
    throw;
  }
  blockSize = InitialSize;
  bucketCountField = count;
  blockList = spareBlockList();
  blockList[0] = first;
  blockCount = 1;
  entryCount = 0;
}

void anFSMBiMap::destroy() {
  // The blocks are freed before the list that names them, which may itself lie inside the bucket
  // array.
  for (std::uint32_t i = 0; i < blockCount; ++i) FreeBlock(blockList[i]);
  if (hasOwnBlockList()) delete[] blockList;
  delete[] buckets;
  buckets = blockList = nullptr;
  blockSize = bucketCountField = entryCount = blockCount = 0;
}

// Reserves the next number and makes sure its slot exists, but leaves the entry unwritten. The
// limit keeps NoMapping from ever being issued as a number.
std::uint32_t anFSMBiMap::newMapping() {
  if (entryCount >= NoMapping)
    Raise(rangeError, 13901, "[newMapping] The generation number for the new mapping would be equal to NoMapping (%(1)).",
          UnsignedImage(NoMapping));
  // The first block comes from create, hence the test for zero. With blocks of 100 entries, number
  // 100 opens the second block.
  if (entryCount != 0 && entryCount % blockSize == 0) {
    anEntry *block = NewBlock(blockSize);
    // The list has room for a multiple of eight pointers, so it is full at 8, 16 and so on. The
    // new block is not yet in the list, so it must be freed here if the larger list cannot be
    // allocated.
    if (blockCount % 8 == 0) {
      anEntry **list;
      try {
        list = new anEntry *[std::size_t(blockCount) + 8]();
      } catch (...) {
        FreeBlock(block);
        throw;
      }
      std::memcpy(list, blockList, sizeof(anEntry *) * blockCount);
      if (hasOwnBlockList()) delete[] blockList;
      blockList = list;
    }
    blockList[blockCount++] = block;
  }
  return entryCount++;
}

anFSMBiMap::anEntry *anFSMBiMap::findEntry(std::uint32_t First, std::uint32_t Second, std::uint32_t Bucket) const {
  for (anEntry *e = buckets[Bucket]; e; e = e->next)
    if (e->first == First && e->second == Second) return e;
  return nullptr;
}

// The estimate of a composition's size can be far off; past two entries a
// bucket the array is rebuilt about four times as large, so a look-up stays
// a walk of a short chain whatever the estimate was.
void anFSMBiMap::growBuckets() {
  std::uint64_t wanted = std::uint64_t(bucketCountField) * 4;
  if (wanted > 45490272u) wanted = 45490272u;
  const std::uint32_t count = NextPrimeSize(static_cast<std::uint32_t>(wanted));
  // At the upper limit no larger size may be available, and the chains then simply get longer.
  if (count <= bucketCountField) return;
  anEntry **grown = new anEntry *[std::size_t(count) + 8]();
  // A block list kept in the spare slots must move along, since the old array is deleted below.
  if (!hasOwnBlockList()) {
    std::memcpy(grown + count, blockList, sizeof(anEntry *) * 8);
    blockList = grown + count;
  }
  const std::uint32_t old = bucketCountField;
  // The new count must be set before rehashing, because bucketOf has to choose positions in the
  // new array.
  bucketCountField = count;
  for (std::uint32_t b = 0; b < old; ++b)
    for (anEntry *e = buckets[b]; e != nullptr;) {
      // The link is saved first because the entry itself is rethreaded onto its new chain.
      anEntry *next = e->next;
      const std::uint32_t to = bucketOf(e->first, e->second);
      e->next = grown[to];
      grown[to] = e;
      e = next;
    }
  delete[] buckets;
  buckets = grown;
}

// The caller must already know that the pair is absent; no duplicate check is made here.
anFSMBiMap::anEntry *anFSMBiMap::makeEntry(std::uint32_t First, std::uint32_t Second, std::uint32_t Bucket) {
  // With 101 buckets, growth is tried once 202 entries exist. The caller's Bucket was computed for
  // the old array and has to be recomputed after a change.
  if (entryCount >= 2 * std::uint64_t(bucketCountField) && bucketCountField < 45490272u) {
    const std::uint32_t before = bucketCountField;
    growBuckets();
    if (bucketCountField != before) Bucket = bucketOf(First, Second);
  }
  const std::uint32_t number = newMapping();
  // With blocks of 100 entries, number 250 is slot 50 of block 2.
  anEntry *e = &blockList[number / blockSize][number % blockSize];
  *e = anEntry{First, Second, number, 0, 0, buckets[Bucket]};
  buckets[Bucket] = e;
  return e;
}

std::uint32_t anFSMBiMap::addMapping(std::uint32_t First, std::uint32_t Second) {
  const std::uint32_t bucket = bucketOf(First, Second);
  if (const anEntry *e = findEntry(First, Second, bucket))
    Raise(duplicateEntryError, 13902, "[addMapping] A mapping for Value already exists with the number %(1).",
          UnsignedImage(e->number));
  return makeEntry(First, Second, bucket)->number;
}

// Returns the existing number for a known pair, where addMapping raises an error. Both need the
// buckets made by create.
std::uint32_t anFSMBiMap::findOrAddMapping(std::uint32_t First, std::uint32_t Second) {
  const std::uint32_t bucket = bucketOf(First, Second);
  if (const anEntry *e = findEntry(First, Second, bucket)) return e->number;
  return makeEntry(First, Second, bucket)->number;
}

std::uint32_t anFSMBiMap::findMapping(std::uint32_t First, std::uint32_t Second) const {
  // A destroyed map has no buckets, and a look-up in it reports NoMapping.
  if (buckets == nullptr) return NoMapping;
  const anEntry *e = findEntry(First, Second, bucketOf(First, Second));
  return e ? e->number : NoMapping;
}

const anFSMBiMap::anEntry &anFSMBiMap::entryAt(std::uint32_t Number) const {
  // Emptiness is tested separately because entryCount - 1 in the range message would wrap around
  // at zero.
  if (entryCount == 0) Raise(indexError, 13908, "[fslbimap.operator []] This mapping object is empty.");
  if (Number >= entryCount)
    Raise(indexError, 13909, "[fslbimap.operator []] Index is %(1), but must be in the range 0 .. %(2)..",
          UnsignedImage(Number), UnsignedImage(entryCount - 1));
  return blockList[Number / blockSize][Number % blockSize];
}

const anFSMBiMap::anEntry &anFSMBiMap::operator[](std::uint32_t Number) const { return entryAt(Number); }
// Writers must leave first, second and next unchanged, since the hash chains depend on them. The
// reference survives later additions but not destroy or create.
anFSMBiMap::anEntry &anFSMBiMap::operator[](std::uint32_t Number) { return const_cast<anEntry &>(entryAt(Number)); }
