// The serialized containers of row-indexed machine files: a growable vector
// of fixed-size entries, a vector of packed unsigned values of one width
// (1 to 4 bytes), a bit vector and a row-indexed matrix; the typed value
// packed entries go through; the signature check at the head of a file.
#pragma once
#include <cstdint>
#include <cstdio>

struct DSVec {
  int32_t count;
  int32_t entrySize;
  unsigned char* data;
};

struct DSData {
  int32_t width;  // 1 to 4 bytes
  uint32_t value;
};

struct DSPtVec {
  int32_t width;
  int32_t count;
  DSVec* bytes;
};

struct DSBitVec {
  int32_t bits;
  DSVec* bytes;
};

struct RiMAT {
  int32_t kind;  // 1: a second label column
  int32_t count;
  DSPtVec* encoded;
  DSPtVec* rowStarts;
  DSPtVec* firstLabels;
  DSPtVec* secondLabels;  // kind 1 only
  int32_t lastRow;
};

// Readers throw anException: 22003, 22504, 22704, 22904 when a container
// is impossible or not wholly in the file (counts are checked first).
DSVec* DSVecCreate(int32_t count, int32_t entrySize);
DSVec* DSVecRead(std::FILE* file);
void DSVecExpand(DSVec* vector, int32_t count);
void DSVecSet(DSVec* vector, int32_t index, const void* entry);
void* DSVecGet(DSVec* vector, int32_t index);
void DSVecFree(DSVec* vector);

void DSDataSet(DSData& data, int32_t width, uint32_t number);
void DSDataFill(DSData& data, int32_t width, const unsigned char* bytes);
inline uint32_t DSDataValue(const DSData& data) { return data.value; }

DSPtVec* DSPtVecCreate(int32_t width);
DSPtVec* DSPtVecRead(std::FILE* file);
inline int32_t DSPtVecWidth(const DSPtVec* vector) { return vector->width; }
inline int32_t DSPtVecCount(const DSPtVec* vector) { return vector->count; }
void DSPtVecGet(const DSPtVec* vector, int32_t index, DSData& out);
uint32_t DSPtVecValue(const DSPtVec* vector, int32_t index);
int32_t DSPtVecInsert(DSPtVec* vector, int32_t index, const DSData& data);
void DSPtVecSet(DSPtVec* vector, int32_t index, uint32_t number);
void DSPtVecFree(DSPtVec* vector);

DSBitVec* DSBitVecRead(std::FILE* file);
void DSBitVecSet(DSBitVec* vector, int32_t bit);
bool DSBitVecTest(const DSBitVec* vector, int32_t bit);
void DSBitVecFree(DSBitVec* vector);

RiMAT* RiMATRead(std::FILE* file);
inline int32_t RiMATRows(const RiMAT* matrix) { return matrix->rowStarts->count - 1; }
int32_t RiMATRowEntries(const RiMAT* matrix, int32_t row);
void RiMATGetEntry(const RiMAT* matrix, int32_t row, int32_t i, uint32_t& first, uint32_t& second, uint32_t& encoded);
void RiMATAddEntry(RiMAT* matrix, int32_t row, const DSData& first, const DSData& second, const DSData& encoded);
void RiMATCloseRow(RiMAT* matrix, int32_t row);
void RiMATFree(RiMAT* matrix);

int32_t DataTypeByBits(int32_t bits);
int32_t BitsToNumber(uint32_t n);

// Throws 22301 when the signature field does not hold the signature.
void IOReadHeader(const char* signature, const char* typeName, std::FILE* file);
bool IOReadHeader(const char* signature, std::FILE* file);
