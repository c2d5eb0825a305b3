// Allocation from the sentence stores.

#include <gtest/gtest.h>

#include <functional>
#include <memory>
#include <string>

#include "cppbase/exception.h"
#include "oldmlfe/mlfecds.h"

namespace {

// Turns a store failure into a comparable pair of message number and first insert; {0, ""} means
// that nothing was thrown. Exceptions of other types pass through and fail the test.
template <typename Call> std::pair<uint16_t, std::string> Thrown(Call call) {
  try {
    call();
  } catch (const anException& failure) {
    return {failure.message().messageNumber(), failure.message().insertImage(1)};
  }
  return {0, ""};
}

TEST(SentenceStores, FullStoresThrowAndKeepTheirCount) {
  auto stores = std::make_unique<mlfecds>(nullptr);
  // Idents count from 0 in order of allocation, so the last word that fits has ident 599.
  for (int i = 0; i < 600; ++i) ASSERT_EQ(stores->newWord()->ident, i);
  // Request 601 is refused, and the insert names the capacity.
  EXPECT_EQ(Thrown([&] { stores->newWord(); }), (std::pair<uint16_t, std::string>{43106, "600"}));
  EXPECT_EQ(stores->wordStore.count, 600u);
  // Each loop uses <= to ask for one record more than its store holds, such as 49 minors for a
  // capacity of 48. The stores are separate, so the word store being full already does not disturb
  // the other cases.
  const struct {
    uint16_t number;
    std::function<void()> fill;
  } cases[] = {
      {43101, [&] { for (int i = 0; i <= 600; ++i) stores->newAccent(); }},
      {43102, [&] { for (int i = 0; i <= 24; ++i) stores->newMajor(); }},
      {43103, [&] { for (int i = 0; i <= 48; ++i) stores->newLinkedMinor(nullptr, nullptr); }},
      {43104, [&] { for (int i = 0; i <= 2400; ++i) stores->newPhoneme(); }},
      {43105, [&] { for (int i = 0; i <= 1200; ++i) stores->newSyllable(); }},
      {43107, [&] { for (int i = 0; i <= 128; ++i) stores->newIphrase(); }},
      {43108, [&] { for (int i = 0; i <= 256; ++i) stores->newAphrase(); }},
  };
  for (const auto& c : cases) EXPECT_EQ(Thrown(c.fill).first, c.number);
}

TEST(SentenceStores, NewRecordsAreZeroWithTheirDefaults) {
  auto stores = std::make_unique<mlfecds>(nullptr);
  aMLCDSAccent* used = stores->newAccent();
  // Dirties the first slot, so that after clear() the same slot shows whether a new record is
  // really reset.
  used->prom = 7;
  stores->clear();
  aMLCDSAccent* accent = stores->newAccent();
  EXPECT_EQ(accent->ident, 0);
  EXPECT_EQ(accent->prom, 0);
  aMLCDSWord* word = stores->newWord();
  // -1 is the default of these fields, unlike the zero that the other checked fields get.
  EXPECT_EQ(word->emphasis, -1);
  EXPECT_EQ(word->pscale, -1);
  EXPECT_EQ(word->fpart, 0);
  EXPECT_EQ(stores->newPhoneme()->dur, -1);
}

TEST(SentenceStores, LinkedRecordsGoBetweenTheirNeighbours) {
  auto stores = std::make_unique<mlfecds>(nullptr);
  aMLCDSWord* first = stores->newLinkedWord(nullptr, nullptr);
  // The arguments are predecessor and successor; a null successor appends at the end.
  aMLCDSWord* third = stores->newLinkedWord(first, nullptr);
  // Both neighbours are relinked, so the insertion needs no further step from the caller.
  aMLCDSWord* second = stores->newLinkedWord(first, third);
  EXPECT_EQ(first->next, second);
  EXPECT_EQ(second->last, first);
  EXPECT_EQ(second->next, third);
  EXPECT_EQ(third->last, second);
  EXPECT_EQ(first->last, nullptr);
}

TEST(SentenceStores, StringsFillTheCharacterStoreExactly) {
  auto stores = std::make_unique<mlfecds>(nullptr);
  EXPECT_STREQ(stores->newString("ab", "cd"), "abcd");
  // Four characters plus the terminator.
  EXPECT_EQ(stores->characterCount, 5u);
  // A number as second argument reserves extra room: 2 characters, 1 terminator and 3 spare make
  // 6, and 5 + 6 = 11.
  char* roomy = stores->newString("xy", 3);
  EXPECT_STREQ(roomy, "xy");
  EXPECT_EQ(stores->characterCount, 11u);
  // 9988 characters and a terminator take the remaining 9989 places, ending at exactly 10000
  // without an error.
  const std::string rest(10000 - 11 - 1, 'z');
  EXPECT_EQ(std::string(stores->newString(rest.c_str(), 0u)), rest);
  EXPECT_EQ(stores->characterCount, 10000u);
  stores->clear();
  stores->newString(rest.c_str(), 11);
  // The store is full again (9988 + 1 + 11), so even an empty string fails, as its terminator
  // needs a place. The two forms of newString report different numbers.
  EXPECT_EQ(Thrown([&] { stores->newString("", 0u); }), (std::pair<uint16_t, std::string>{43109, "10000"}));
  EXPECT_EQ(Thrown([&] { stores->newString("", ""); }).first, 43110);
}

}  // namespace
