/*
 * Holds a table's load status and works out its byte order by testing whether a word is small
 * enough as read or after swapping.
 */
#include "cataie/table_status.h"

void aTableStatus::reset(aTableStatusKind Member, bool KeepName) {
  statusField = aTableStatusSet(aTableStatusSet(Member), emptyTableStatus);
  genderField = neutralVoice;
  nativeByteOrderField = true;
  if (!KeepName) fileNameField = aString();
}

bool aTableStatus::checkCountWord(uint32_t& Word, bool ReadNative) {
  if (Word < 0x10000) {
    setNativeByteOrder(ReadNative);
    return true;
  }
  // A count of 14 read in the wrong order is 0x0E000000; reversed it fits and replaces Word.
  uint32_t reversed = Word;
  swapBytes32(reversed);
  if (reversed >= 0x10000) return false;
  Word = reversed;
  setNativeByteOrder(!ReadNative);
  return true;
}

bool aTableStatus::checkLevelWord(uint32_t Word) {
  if (Word < 255) {
    setNativeByteOrder(nativeByteOrderField);
    return true;
  }
  if (SwapBytes16(static_cast<uint16_t>(Word)) < 255) {
    setNativeByteOrder(!nativeByteOrderField);
    return true;
  }
  return false;
}
