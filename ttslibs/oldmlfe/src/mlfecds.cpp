// Allocation from the fixed sentence stores.

#include "oldmlfe/mlfecds.h"

#include <cstring>
#include <string>

#include "cppbase/exception.h"
#include "cppbase/images.h"
#include "oldmlfe/mlfe_flag_tables.h"

namespace {

// Hands out sentence records and strings from fixed arrays inside mlfecds, so nothing is freed one
// by one. A new... method takes the next slot of its store through Allocate, and the newLinked...
// variants then pass that record to Link to join it between two neighbours. Strings are carved in
// the same way from one shared character array by reserveCharacters. A full store raises a fatal
// capacity error, and clear() makes the space of all the stores available again at once.
template <typename aRecord, uint32_t Capacity>
aRecord* Allocate(aMLCDSStore<aRecord, Capacity>& store, uint16_t number, const char* where, const char* name) {
  // A store with Capacity 100 gives out slots 0 to 99; the next request finds count at 100 and
  // raises before any slot is touched.
  if (store.count >= Capacity)
    anException(capacityError,
                aMessage(number, fatalErrorSeverity,
                         std::string("[mlfecds.") + where +
                             "]  The MultiLingual front end has already allocated all of the %(1) elements in " +
                             name + ".",
                         TTS_HERE, UnsignedImage(Capacity)))
        .raise();
  aRecord* record = &store.records[store.count];
  // The slot may still hold a record from before the last clear(), which resets only the counts.
  // Zeroing the raw bytes also nulls the links, so the record types must stay plain data.
  std::memset(static_cast<void*>(record), 0, sizeof(aRecord));
  // ident is the record's index in its store: the first record after a clear() gets 0.
  record->ident = static_cast<int32_t>(store.count++);
  return record;
}

// Here last means the previous record, not the end of the chain. Either neighbour may be null at
// an end of the chain. Both sides are updated, but the two neighbours are not checked for being
// adjacent, so a caller that passes others would cut off the records between them.
template <typename aRecord> aRecord* Link(aRecord* record, aRecord* previous, aRecord* next) {
  record->last = previous;
  record->next = next;
  if (previous != nullptr) previous->next = record;
  if (next != nullptr) next->last = record;
  return record;
}

}  // namespace

aMLCDSAccent* mlfecds::newAccent() { return Allocate(accentStore, 43101, "newAccent", "accentStore"); }
aMLCDSMajorPhrase* mlfecds::newMajor() { return Allocate(majorStore, 43102, "newMajor", "majorStore"); }
aMLCDSMinorPhrase* mlfecds::newMinor() { return Allocate(minorStore, 43103, "newMinor", "minorStore"); }
aMLCDSPhoneme* mlfecds::newPhoneme() {
  aMLCDSPhoneme* phoneme = Allocate(phonemeStore, 43104, "newPhoneme", "phonemeStore");
  // Must follow Allocate, whose zeroing would otherwise leave 0 here.
  phoneme->dur = -1;
  return phoneme;
}
aMLCDSSyllable* mlfecds::newSyllable() { return Allocate(syllableStore, 43105, "newSyllable", "syllableStore"); }
aMLCDSWord* mlfecds::newWord() {
  aMLCDSWord* word = Allocate(wordStore, 43106, "newWord", "wordStore");
  word->emphasis = -1;
  word->pscale = -1;
  return word;
}
aMLCDSIntermediatePhrase* mlfecds::newIphrase() { return Allocate(iphraseStore, 43107, "newIphrase", "iphraseStore"); }
aMLCDSAccentualPhrase* mlfecds::newAphrase() { return Allocate(aphraseStore, 43108, "newAphrase", "aphraseStore"); }

// The record is allocated before Link runs, so a full store raises while the neighbours are still
// unchanged. The other linked variants work in the same order.
aMLCDSSyllable* mlfecds::newLinkedSyllable(aMLCDSSyllable* p, aMLCDSSyllable* n) { return Link(newSyllable(), p, n); }
aMLCDSPhoneme* mlfecds::newLinkedPhoneme(aMLCDSPhoneme* p, aMLCDSPhoneme* n) { return Link(newPhoneme(), p, n); }
aMLCDSWord* mlfecds::newLinkedWord(aMLCDSWord* p, aMLCDSWord* n) { return Link(newWord(), p, n); }
aMLCDSAccentualPhrase* mlfecds::newLinkedAphrase(aMLCDSAccentualPhrase* p, aMLCDSAccentualPhrase* n) {
  return Link(newAphrase(), p, n);
}
aMLCDSIntermediatePhrase* mlfecds::newLinkedIphrase(aMLCDSIntermediatePhrase* p, aMLCDSIntermediatePhrase* n) {
  return Link(newIphrase(), p, n);
}
aMLCDSMinorPhrase* mlfecds::newLinkedMinor(aMLCDSMinorPhrase* p, aMLCDSMinorPhrase* n) { return Link(newMinor(), p, n); }
aMLCDSMajorPhrase* mlfecds::newLinkedMajor(aMLCDSMajorPhrase* p, aMLCDSMajorPhrase* n) { return Link(newMajor(), p, n); }

char* mlfecds::reserveCharacters(uint64_t need, uint16_t number) {
  // Comparing with the room left, instead of adding need to the count, cannot wrap around. With 10
  // bytes left, a need of 10 fits and 11 raises.
  if (need > sizeof characterStore - characterCount)
    anException(capacityError,
                aMessage(number, fatalErrorSeverity,
                         "[mlfecds.newString]  The multi-lingual front end has already allocated all of the %(1) "
                         "elements in characterStore.",
                         TTS_HERE, UnsignedImage(sizeof characterStore)))
        .raise();
  char* start = characterStore + characterCount;
  characterCount += static_cast<uint32_t>(need);
  return start;
}

// Leaves extra unset bytes behind the terminator for the caller to grow the string in place. For
// "ab" with extra 3, 6 bytes are reserved and 3 are copied.
char* mlfecds::newString(const char* text, uint32_t extra) {
  const std::size_t length = std::strlen(text);
  char* copy = reserveCharacters(uint64_t{length} + extra + 1, 43109);
  std::memcpy(copy, text, length + 1);
  return copy;
}

char* mlfecds::newString(const char* first, const char* second) {
  const std::size_t a = std::strlen(first), b = std::strlen(second);
  char* copy = reserveCharacters(uint64_t{a} + b + 1, 43110);
  std::memcpy(copy, first, a);
  // Copying b + 1 bytes brings the terminator of the second string along, which ends the joined
  // text.
  std::memcpy(copy + a, second, b + 1);
  return copy;
}

// Pointers handed out earlier still point into the arrays, but later allocations overwrite what
// they refer to, so none may be kept past this call.
void mlfecds::clear() {
  accentStore.count = majorStore.count = minorStore.count = phonemeStore.count = syllableStore.count =
      wordStore.count = iphraseStore.count = aphraseStore.count = characterCount = 0;
}

void mlfecds::printType(uint32_t flags) const { printFlagNames(flags, mlWordTypeNames); }
