// Label sets: names for the integer labels of machines, loaded from label
// files ("text number" per line); the acceptor of every label; the dump of
// a machine record.
#pragma once
#include <cstdint>

#include "cppbase/astring.h"
#include "cppbase/message_list.h"
#include "fsm/fsm.h"

struct FSMLabelToString;  // {label, text}
struct FSMStringToLabel;  // {text, count, capacity, labels}
struct FSMLabelSetDictionaries;

struct FSMLabelSet {
  char* name;
  FSMLabelSetDictionaries* dictionaries;
  int32_t* labels;  // every label but 0, ascending after loading
  int32_t count;
  int32_t capacity;
  uint32_t largest;
  FSM* acceptor;  // made on first request
};

struct FSMLabelToString {
  void* link[2];  // the dictionary's
  int32_t label;
  char* text;
};

struct FSMStringToLabel {
  void* link[2];  // the dictionary's
  char* text;
  int32_t count;
  int32_t capacity;
  int32_t* labels;
};

enum : uint32_t { FSMLabelProgress = 0x1, FSMLabelProgressToo = 0x100, FSMLabelEach = 0x80 };

void LoadLabelFiles(const aString& path, FSMLabelSet** set, const char* setName, FSMStatus* status, uint32_t flags,
                    uint32_t* lineCounter, aMessageList& messages);
void BuildLabelSet(FSMLabelSet** set, const char* name, FSMStatus* status);
void StoreStringToLabel(const char* text, int32_t label, FSMLabelSet* set, uint32_t flags, uint32_t* lineCounter,
                        aMessageList& messages);
void StoreLabelToString(int32_t label, const char* text, FSMLabelSet* set, aMessageList& messages);
FSMStringToLabel* LookUpStringLabel(const char* text, const FSMLabelSet* set);
FSMLabelToString* LookUpLabelString(int32_t label, const FSMLabelSet* set);
FSM* LabelSetAcceptor(FSMLabelSet* set, FSMStatus* status);
void FreeLabelSet(FSMLabelSet** set, FSMStatus* status);
void FSMDumpObject(const char* where, const char* name, FSM* fsm, bool withAddresses, FSMStatus* status);
