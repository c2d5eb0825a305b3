#pragma once
// The base of every binary table of unit selection and concatenation: where
// the table came from, whether loading worked, the voice gender it belongs
// to, and whether its file is in the host's byte order.

#include <cstdint>

#include "common/tree/tree_node.h"
#include "cppbase/astring.h"
#include "cppbase/flag_set.h"
#include "wavesynt/byte_ordered.h"

enum aTableStatusKind : uint32_t {
  loadedTableStatus = 0,
  emptyTableStatus = 1,
  allocationFailedTableStatus = 2,
  notLoadableTableStatus = 3,
  noRootTableStatus = 4
};
using aTableStatusSet = aFlagSet<aTableStatusKind, aTableStatusKind(31)>;

class aTableStatus {
 public:
  aTableStatus() = default;
  virtual ~aTableStatus() = default;
  aTableStatus(const aTableStatus&) = delete;
  aTableStatus& operator=(const aTableStatus&) = delete;

  // Status becomes {Member, emptyTableStatus}; gender unknown, native order;
  // the name is emptied unless KeepName.
  virtual void reset(aTableStatusKind Member, bool KeepName);
  // Decides the file's byte order from its first word; true when accepted.
  virtual bool checkHeader(uint32_t& FirstWord) = 0;
  virtual void setNativeByteOrder(bool Native) { nativeByteOrderField = Native; }

  // Exactly {Member}: a set holding another member as well does not count.
  bool hasStatus(aTableStatusKind Member) const { return statusField == aTableStatusSet(Member); }

  // A count that must fit in 16 bits: accepted as read, or reversed (the
  // word then holds the reversed value and the flag is inverted); else
  // nothing changes. ReadNative is the flag the word was read with.
  bool checkCountWord(uint32_t& Word, bool ReadNative);
  // A level count below 255: as read, or with the two low bytes exchanged
  // (the flag inverted, the word unchanged).
  bool checkLevelWord(uint32_t Word);

  aVoiceGender genderCode() const { return genderField; }
  void setGenderCode(aVoiceGender Gender) { genderField = Gender; }
  const aString& fileName() const { return fileNameField; }
  void setFileName(const aString& Name) { fileNameField = Name; }
  aTableStatusSet status() const { return statusField; }
  void setStatus(aTableStatusSet Status) { statusField = Status; }
  void addStatus(aTableStatusKind Member) { statusField.insert(Member); }
  bool nativeByteOrder() const { return nativeByteOrderField; }

 private:
  aVoiceGender genderField = neutralVoice;
  aString fileNameField;
  aTableStatusSet statusField{emptyTableStatus};
  bool nativeByteOrderField = true;
};
