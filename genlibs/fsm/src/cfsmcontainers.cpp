// Containers of row-indexed machine files.
#include <cstdlib>
#include <cstring>
#include <string>

#include "cppbase/exception.h"
#include "cppbase/images.h"
#include "fsm/cfsmcontainers.h"
#include "fsmfileio.h"

namespace {

// Loads and edits the packed tables behind a row-indexed machine: vectors of fixed-size entries,
// vectors of 1- to 4-byte integers laid over them, bit vectors, and a matrix whose row starts
// index parallel columns. The readers nest, RiMATRead calling DSPtVecRead and that calling
// DSVecRead, and each checks its counts against the data it received before it returns the object.
// The packed and matrix getters depend on those checks, because they index without testing bounds.
// Failures are raised as exceptions through fail, so a reader first releases what it has built so
// far.
[[noreturn]] void fail(anExceptionKind kind, uint16_t number, const char* text, const std::string& a = {},
                       const std::string& b = {}, const std::string& c = {}) {
  anException(kind, aMessage(number, fatalErrorSeverity, text, TTS_HERE, a, b, c)).raise();
}

std::string image(int64_t value) { return std::to_string(value); }

// Once a read has failed, ok stays false and later calls return 0 without touching the file, so a
// caller can read several counts in a row and test ok once.
int32_t readCount(std::FILE* file, bool& ok) {
  int32_t value = 0;
  ok = ok && fsmfile::readInt(file, value);
  return value;
}

}  // namespace

// ---- DSVec ----
DSVec* DSVecCreate(int32_t count, int32_t entrySize) {
  // The zeroed block gives a null data pointer and a count of 0, which DSVecExpand needs: realloc
  // then acts as malloc, and the old size works out as 0.
  auto* vector = static_cast<DSVec*>(std::calloc(1, sizeof(DSVec)));
  if (vector == nullptr)
    fail(storageError, 22905, "[cfsmvec.DSVecRead]  An attempt to obtain %(1) bytes of storage failed.",
         image(sizeof(DSVec)));
  vector->entrySize = entrySize;
  if (count > 0) DSVecExpand(vector, count);
  return vector;
}

DSVec* DSVecRead(std::FILE* file) {
  bool ok = true;
  const int32_t count = readCount(file, ok);
  const int32_t entrySize = readCount(file, ok);
  // The product is taken in 64 bits so that it cannot wrap before the range test: 65536 entries of
  // 65536 bytes give 4294967296 here, but 0 in 32 bits.
  const int64_t bytes = static_cast<int64_t>(count) * entrySize;
  const int64_t left = fsmfile::bytesLeft(file);
  // Testing the size before allocating keeps a damaged count from requesting a huge block. A
  // negative left skips the comparison with the rest of the file, and the length check after the
  // read then has to catch a short file.
  if (!ok || count < 0 || entrySize <= 0 || bytes > INT32_MAX || (left >= 0 && bytes > left))
    fail(dataError, 22904,
         "[cfsmvec.DSVecRead]  The vector in the file is damaged: its count is %(1) and its entry size %(2), "
         "or the file ends before its data.",
         image(count), image(entrySize));
  auto* vector = static_cast<DSVec*>(std::calloc(1, sizeof(DSVec)));
  if (vector == nullptr)
    fail(storageError, 22905, "[cfsmvec.DSVecRead]  An attempt to obtain %(1) bytes of storage failed.",
         image(sizeof(DSVec)));
  vector->entrySize = entrySize;
  // An empty vector keeps a null data pointer, which DSVecFree and DSVecExpand both accept.
  if (count > 0) {
    vector->data = static_cast<unsigned char*>(std::calloc(static_cast<size_t>(bytes), 1));
    if (vector->data == nullptr) {
      std::free(vector);
      fail(storageError, 22906, "[cfsmvec.DSVecRead]  An attempt to obtain %(1) bytes of storage failed.", image(bytes));
    }
    vector->count = count;
    // The unlocked read takes no stream lock, so no other thread may use the file during the load.
    if (fread_unlocked(vector->data, 1, static_cast<size_t>(bytes), file) != static_cast<size_t>(bytes)) {
      DSVecFree(vector);
      fail(dataError, 22904,
           "[cfsmvec.DSVecRead]  The vector in the file is damaged: its count is %(1) and its entry size %(2), "
           "or the file ends before its data.",
           image(count), image(entrySize));
    }
  }
  return vector;
}

// Sets the count to exactly the given number, so a smaller one shortens the vector. The block may
// move, which makes pointers obtained earlier from DSVecGet stale.
void DSVecExpand(DSVec* vector, int32_t count) {
  const int64_t bytes = static_cast<int64_t>(count) * vector->entrySize;
  const int64_t old = static_cast<int64_t>(vector->count) * vector->entrySize;
  // A size of 0 is raised to 1 because realloc with 0 may return null, which would look like a
  // failure. An impossible count takes the same error path as a refused allocation, and the vector
  // keeps its old block.
  void* data = (count < 0 || bytes > INT32_MAX) ? nullptr : std::realloc(vector->data, static_cast<size_t>(bytes ? bytes : 1));
  if (data == nullptr)
    fail(storageError, 22903, "[cfsmvec.DSVecExpand]  An attempt to obtain %(1) bytes of storage failed.", image(bytes));
  vector->data = static_cast<unsigned char*>(data);
  // realloc leaves the added tail undefined. Growing from 2 to 5 entries of 4 bytes clears bytes 8
  // to 19.
  if (bytes > old) std::memset(vector->data + old, 0, static_cast<size_t>(bytes - old));
  vector->count = count;
}

// Writing past the end grows the vector: index 5 in a vector of 2 makes it 6 long, with entries 2
// to 4 zero. The index must not be negative, and entry must not point into this vector, since
// growing can move the data.
void DSVecSet(DSVec* vector, int32_t index, const void* entry) {
  if (index >= vector->count) DSVecExpand(vector, index + 1);
  std::memcpy(vector->data + static_cast<size_t>(index) * static_cast<size_t>(vector->entrySize), entry,
              static_cast<size_t>(vector->entrySize));
}

// Null marks an index outside the vector, so callers can use the call as a range test.
void* DSVecGet(DSVec* vector, int32_t index) {
  if (index < 0 || index >= vector->count) return nullptr;
  return vector->data + static_cast<size_t>(index) * static_cast<size_t>(vector->entrySize);
}

void DSVecFree(DSVec* vector) {
  if (vector == nullptr) return;
  std::free(vector->data);
  std::free(vector);
}

// ---- DSData ----
void DSDataSet(DSData& data, int32_t width, uint32_t number) {
  data.width = width;
  // A shift by 32 is undefined, so widths of 4 and up skip the mask. Width 2 turns 0x12345 into
  // 0x2345.
  data.value = width >= 4 ? number : number & ((1u << (8 * width)) - 1);
}

void DSDataFill(DSData& data, int32_t width, const unsigned char* bytes) {
  data.width = width;
  data.value = 0;
  // The lowest byte comes first: bytes 0x34, 0x12 with width 2 give 0x1234. The width may not
  // exceed 4, the size of value.
  for (int32_t i = 0; i < width; ++i) data.value |= static_cast<uint32_t>(bytes[i]) << (8 * i);
}

// ---- DSPtVec ----
DSPtVec* DSPtVecCreate(int32_t width) {
  auto* vector = static_cast<DSPtVec*>(std::calloc(1, sizeof(DSPtVec)));
  if (vector == nullptr)
    fail(storageError, 22503, "[cfsmptvc.DSPtVecRead]  An attempt to obtain %(1) bytes of storage failed.",
         image(sizeof(DSPtVec)));
  vector->width = width;
  // With an entry size of 1, the inner count is a length in bytes, and index scaling by width is
  // done by the packed functions.
  vector->bytes = DSVecCreate(0, 1);
  return vector;
}

DSPtVec* DSPtVecRead(std::FILE* file) {
  bool ok = true;
  const int32_t width = readCount(file, ok);
  const int32_t count = readCount(file, ok);
  // A width above 4 would not fit the 32-bit value that DSDataFill assembles.
  if (!ok || width < 1 || width > 4 || count < 0)
    fail(dataError, 22504,
         "[cfsmptvc.DSPtVecRead]  The packed vector in the file is damaged: its width is %(1) and its count %(2).",
         image(width), image(count));
  auto* vector = static_cast<DSPtVec*>(std::calloc(1, sizeof(DSPtVec)));
  if (vector == nullptr)
    fail(storageError, 22503, "[cfsmptvc.DSPtVecRead]  An attempt to obtain %(1) bytes of storage failed.",
         image(sizeof(DSPtVec)));
  vector->width = width;
  vector->count = count;
  try {
    vector->bytes = DSVecRead(file);
  } catch (...) {
    // bytes is not set yet when DSVecRead throws, so only the outer block needs freeing.
    std::free(vector);
    throw;
  }
  // Spare bytes at the end are accepted, but too few are not: 5 entries of width 3 need at least
  // 15 bytes. This is what keeps DSPtVecGet inside the data for indexes below count.
  if (vector->bytes->entrySize != 1 || static_cast<int64_t>(vector->bytes->count) < static_cast<int64_t>(count) * width) {
    DSPtVecFree(vector);
    fail(dataError, 22504,
         "[cfsmptvc.DSPtVecRead]  The packed vector in the file is damaged: its width is %(1) and its count %(2).",
         image(width), image(count));
  }
  return vector;
}

// The index must lie in 0 to count - 1; nothing here tests it.
void DSPtVecGet(const DSPtVec* vector, int32_t index, DSData& out) {
  DSDataFill(out, vector->width, vector->bytes->data + static_cast<size_t>(index) * static_cast<size_t>(vector->width));
}

uint32_t DSPtVecValue(const DSPtVec* vector, int32_t index) {
  DSData data;
  DSPtVecGet(vector, index, data);
  return data.value;
}

// Overwrites the entry at index and shifts nothing, despite the name. The width of data must equal
// that of the vector, or the call raises an error before changing anything.
int32_t DSPtVecInsert(DSPtVec* vector, int32_t index, const DSData& data) {
  if (data.width != vector->width)
    fail(operationError, 22502,
         "[cfsmptvc.DSPtVecInsert]  The data types do not match:  data -> type is %(1), while ptvec -> type is %(2).",
         image(data.width), image(vector->width));
  // The end is a byte position: index 4 with width 3 needs 15 bytes.
  const int64_t end = (static_cast<int64_t>(index) + 1) * vector->width;
  if (end > vector->bytes->count) DSVecExpand(vector->bytes, static_cast<int32_t>(end));
  for (int32_t i = 0; i < vector->width; ++i)
    vector->bytes->data[static_cast<size_t>(index) * static_cast<size_t>(vector->width) + static_cast<size_t>(i)] =
        static_cast<unsigned char>(data.value >> (8 * i));
  // Rewriting an existing entry leaves the count alone; only an index at or past the end raises
  // it.
  if (index >= vector->count) vector->count = index + 1;
  return vector->width;
}

// Cutting the number to the vector's own width first means the width test in DSPtVecInsert passes.
// High bits are lost: 300 in a vector of width 1 is stored as 44.
void DSPtVecSet(DSPtVec* vector, int32_t index, uint32_t number) {
  DSData data;
  DSDataSet(data, vector->width, number);
  DSPtVecInsert(vector, index, data);
}

void DSPtVecFree(DSPtVec* vector) {
  if (vector == nullptr) return;
  DSVecFree(vector->bytes);
  std::free(vector);
}

// ---- DSBitVec ----
DSBitVec* DSBitVecRead(std::FILE* file) {
  bool ok = true;
  const int32_t bits = readCount(file, ok);
  if (!ok || bits < 0)
    fail(dataError, 22003, "[cfsmbvec.DSBitVecRead]  The bit vector in the file is damaged: it has %(1) bits.",
         image(bits));
  auto* vector = static_cast<DSBitVec*>(std::calloc(1, sizeof(DSBitVec)));
  if (vector == nullptr)
    fail(storageError, 22002, "[cfsmbvec.DSBitVecRead]  An attempt to obtain %(1) bytes of storage failed.",
         image(sizeof(DSBitVec)));
  vector->bits = bits;
  try {
    vector->bytes = DSVecRead(file);
  } catch (...) {
    std::free(vector);
    throw;
  }
  // 17 bits need 3 bytes, since 2 bytes cover only 16. DSBitVecSet and DSBitVecTest compare a bit
  // number with bits alone and rely on this.
  if (vector->bytes->entrySize != 1 || static_cast<int64_t>(vector->bytes->count) * 8 < bits) {
    DSBitVecFree(vector);
    fail(dataError, 22003, "[cfsmbvec.DSBitVecRead]  The bit vector in the file is damaged: it has %(1) bits.",
         image(bits));
  }
  return vector;
}

// Bits outside the vector are ignored. Bit 10 is mask 4 in byte 1.
void DSBitVecSet(DSBitVec* vector, int32_t bit) {
  if (bit >= 0 && bit < vector->bits) vector->bytes->data[bit / 8] |= static_cast<unsigned char>(1u << (bit % 8));
}

// A bit outside the vector reads as false.
bool DSBitVecTest(const DSBitVec* vector, int32_t bit) {
  return bit >= 0 && bit < vector->bits && (vector->bytes->data[bit / 8] & (1u << (bit % 8))) != 0;
}

void DSBitVecFree(DSBitVec* vector) {
  if (vector == nullptr) return;
  DSVecFree(vector->bytes);
  std::free(vector);
}

// ---- RiMAT ----
RiMAT* RiMATRead(std::FILE* file) {
  bool ok = true;
  const int32_t kind = readCount(file, ok);
  const int32_t count = readCount(file, ok);
  const auto damaged = [](const char* why) {
    fail(dataError, 22704, "[cfsmrimx.RiMATRead]  The matrix in the file is damaged: %(1).", why);
  };
  if (!ok || count < 0) damaged("its count is negative or missing");
  auto* matrix = static_cast<RiMAT*>(std::calloc(1, sizeof(RiMAT)));
  if (matrix == nullptr)
    fail(storageError, 22703, "[cfsmrimx.RiMATRead]  An attempt to obtain %(1) bytes of storage failed.",
         image(sizeof(RiMAT)));
  matrix->kind = kind;
  matrix->count = count;
  try {
    // The columns must be read in this order, which is their order in the file. The matrix began
    // zeroed, so a throw at any of them leaves the rest null and RiMATFree can release the part
    // that exists.
    matrix->encoded = DSPtVecRead(file);
    matrix->rowStarts = DSPtVecRead(file);
    matrix->firstLabels = DSPtVecRead(file);
    if (kind == 1) matrix->secondLabels = DSPtVecRead(file);
    // There is one row start more than there are rows, the last one marking the end of the last
    // row.
    const int32_t rows = matrix->rowStarts->count - 1;
    if (rows < 0) damaged("it has no row starts");
    if (matrix->encoded->count < count || matrix->firstLabels->count < count ||
        (kind == 1 && matrix->secondLabels->count < count))
      damaged("a column holds fewer entries than the count");
    uint32_t previous = 0;
    // Starts 0, 2, 2, 5 with a count of 5 describe rows of 2, 0 and 3 entries. Because the starts
    // never descend or pass the count, row lengths cannot be negative and entries stay inside the
    // columns.
    for (int32_t r = 0; r <= rows; ++r) {
      const uint32_t start = DSPtVecValue(matrix->rowStarts, r);
      if (start < previous || start > static_cast<uint32_t>(count)) damaged("its row starts do not ascend to the count");
      previous = start;
    }
    if (previous != static_cast<uint32_t>(count)) damaged("its last row does not end at the count");
  } catch (...) {
    RiMATFree(matrix);
    throw;
  }
  return matrix;
}

int32_t RiMATRowEntries(const RiMAT* matrix, int32_t row) {
  return static_cast<int32_t>(DSPtVecValue(matrix->rowStarts, row + 1) - DSPtVecValue(matrix->rowStarts, row));
}

// Here i counts within the row and must be below RiMATRowEntries. A matrix whose kind is not 1 has
// no second column, so second comes back as 0.
void RiMATGetEntry(const RiMAT* matrix, int32_t row, int32_t i, uint32_t& first, uint32_t& second, uint32_t& encoded) {
  const int32_t index = static_cast<int32_t>(DSPtVecValue(matrix->rowStarts, row)) + i;
  encoded = DSPtVecValue(matrix->encoded, index);
  first = DSPtVecValue(matrix->firstLabels, index);
  second = matrix->kind == 1 ? DSPtVecValue(matrix->secondLabels, index) : 0;
}

void RiMATAddEntry(RiMAT* matrix, int32_t row, const DSData& first, const DSData& second, const DSData& encoded) {
  // Entries are appended at the end of the columns, so rows must arrive in ascending order; one
  // for an earlier row is dropped without a message.
  if (row < matrix->lastRow) return;
  if (matrix->count >= matrix->encoded->count) {
    std::fputs("Warning: Matrix is full in RiMATAddEntry().\n", stderr);
    return;
  }
  if (row >= RiMATRows(matrix)) {
    std::fprintf(stderr, "Warning: Row %ld is out of scope in RiMATAddEntry()\n", static_cast<long>(row));
    return;
  }
  DSPtVecInsert(matrix->encoded, matrix->count, encoded);
  DSPtVecInsert(matrix->firstLabels, matrix->count, first);
  if (matrix->kind == 1) DSPtVecInsert(matrix->secondLabels, matrix->count, second);
  // The start is written before count moves on, so it points at the row's first entry. Further
  // entries of the same row leave it unchanged.
  if (row > matrix->lastRow) DSPtVecSet(matrix->rowStarts, row, static_cast<uint32_t>(matrix->count));
  matrix->lastRow = row;
  ++matrix->count;
}

// The start of the next row doubles as the end of this one, which RiMATRowEntries needs for its
// subtraction.
void RiMATCloseRow(RiMAT* matrix, int32_t row) {
  DSPtVecSet(matrix->rowStarts, row + 1, static_cast<uint32_t>(matrix->count));
}

void RiMATFree(RiMAT* matrix) {
  if (matrix == nullptr) return;
  DSPtVecFree(matrix->encoded);
  DSPtVecFree(matrix->rowStarts);
  DSPtVecFree(matrix->firstLabels);
  DSPtVecFree(matrix->secondLabels);
  std::free(matrix);
}

// ---- widths and signatures ----
int32_t DataTypeByBits(int32_t bits) {
  if (bits < 0 || bits > 32)
    fail(assertionError, 24001, "[cfsmdata.DataTypeByBits]  The value of bits is %(1), but must be in the range 0 .. 32.",
         UnsignedImage(static_cast<uint32_t>(bits)));
  // The result is a width in bytes: 9 bits take 2 bytes, and 0 bits still take 1.
  return bits <= 8 ? 1 : bits <= 16 ? 2 : bits <= 24 ? 3 : 4;
}

// Gives the bits needed to tell n values apart, counting from 0: 4 values need 2 bits, 5 need 3,
// and 0 or 1 need none.
int32_t BitsToNumber(uint32_t n) {
  if (n < 2) return 0;
  int32_t bits = 0;
  while (bits < 32 && (uint64_t{1} << bits) < n) ++bits;
  return bits;
}

bool IOReadHeader(const char* signature, std::FILE* file) {
  unsigned char word[4];
  char field[10];
  // Consumes 14 bytes even when the signature does not match, so a caller that wants another
  // reader to try must go back to the start.
  if (std::fread(word, 1, 4, file) != 4 || std::fread(field, 1, 10, file) != 10) return false;
  // The first field byte is skipped and the last replaced by the terminator, leaving 8 characters.
  // A shorter name has to be padded with blanks on the left, such as three before "RiFsm".
  field[9] = '\0';
  const char* text = field + 1;
  while (*text == ' ') ++text;
  return std::strcmp(text, signature) == 0;
}

void IOReadHeader(const char* signature, const char* typeName, std::FILE* file) {
  if (!IOReadHeader(signature, file))
    fail(dataError, 22301,
         "[cfsmiout.IOReadHeader]  The signature \"%(1)\" was not found where expected; the file is therefore not one "
         "of type \"%(2)\", as the IOReadHeader operation requires.",
         signature, typeName);
}
