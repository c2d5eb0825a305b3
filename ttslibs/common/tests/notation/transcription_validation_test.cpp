// ValidateTranscription: syllable breaks, deletions and the end of the
// component, each repair with its message.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "cppbase/exception.h"
#include "notation/transcription_fixture.h"

namespace {

// The tests run ValidateTranscription on component strings, which it edits in place, and compare
// the repaired string and the messages with tables. Ordinary syllable breaks are inserted
// silently, so a row with an empty number list can still change its text; deletions, and breaks
// that had to be added beside '*', come with a message. Failures of the inventory come out as
// exceptions instead.
struct aValidationCase {
  const char* component;
  const char* repaired;
  std::vector<uint16_t> numbers;
};

TEST(TranscriptionValidationTest, SyllablesAreBrokenAndRepaired) {
  const auto inventory = MakeMarkupInventory();
  // Consonants between two vowels go to the later syllable, "atta" to "a.tta". A mark such as ' or
  // H opens its syllable, so the break goes before it, "a'ta" to "a.'ta". A final syllable of t
  // alone is removed with its break, "at.t" to "at", but "nt" and "n.ta" stand.
  const aValidationCase cases[] = {
      {"tata", "ta.ta", {}},
      {"atta", "a.tta", {}},
      {"aa", "a.a", {}},
      {"a.ta", "a.ta", {}},
      {"nt", "nt", {}},
      {"'ta", "'ta", {}},
      {"Hta", "Hta", {}},
      {"a'ta", "a.'ta", {}},
      {"aHta", "a.Hta", {}},
      {"n'a", "n.'a", {}},
      {"n.ta", "n.ta", {}},
      {"ala", "a.la", {}},
      {"al", "al", {}},
      {"a[10]ta", "a[10].ta", {}},
      {"t[5,6]a", "t[5,6]a", {}},
      {"aP", "a", {29701}},
      {"HHa", "Ha", {29702}},
      {"n't'a", "n.'ta", {29703}},
      {"'t'a", "'ta", {29704}},
      {"t'a", "ta", {29704}},
      {".a", "a", {29705}},
      {"t.a", "ta", {29706}},
      {"t*a", "ta", {29707}},
      {"aH", "a", {29708}},
      {"a'", "a", {29709}},
      {"a*", "a.*", {29710}},
      {"*a", "*.a", {29711}},
      {"**", "*.*", {29712}},
      {"*.a", "*.a", {}},
      {"a.", "a", {29713}},
      {"t", "", {29714}},
      {"at.t", "at", {29715}},
      {"a.tt", "a", {29715}},
  };
  for (const aValidationCase& c : cases) {
    SCOPED_TRACE(c.component);
    aCollectingHandler handler;
    aString component(c.component);
    ValidateTranscription(component, *inventory, handler, 100, false);
    EXPECT_STREQ(component.text(), c.repaired);
    EXPECT_EQ(handler.numbers(), c.numbers);
    // 29714 names the symbol first and the buffer position second; the other numbers in the table
    // start with the position.
    for (const aMessage& message : handler.messages)
      EXPECT_EQ(message.insertImage(message.messageNumber() == 29714 ? 2 : 1), "100");
  }
}

TEST(TranscriptionValidationTest, MessagesNameThePlaceAndTheComponent) {
  const auto inventory = MakeMarkupInventory();
  const struct {
    const char* component;
    uint16_t number;
    // Places count from 1 within the component and are not added to the buffer position: the last
    // t of "at.t" gives 100 and 4.
    std::vector<std::string> inserts;
  } cases[] = {{"t'a", 29704, {"100", "2", "t'a"}},
               {"*a", 29711, {"100", "a", "2", "*a"}},
               {"a.", 29713, {"100", "2", "a."}},
               {"t", 29714, {"t", "100"}},
               {"at.t", 29715, {"100", "4", "at.t"}}};
  for (const auto& c : cases) {
    SCOPED_TRACE(c.component);
    aCollectingHandler handler;
    aString component(c.component);
    ValidateTranscription(component, *inventory, handler, 100, false);
    ASSERT_EQ(handler.messages.size(), 1u);
    for (std::size_t i = 0; i < c.inserts.size(); ++i)
      EXPECT_EQ(handler.messages[0].insertImage(static_cast<unsigned>(i + 1)), c.inserts[i]);
  }
}

TEST(TranscriptionValidationTest, InventoryFailuresPassThrough) {
  aCollectingHandler handler;
  aString component("ta");
  // With 0 in place of the mark even the plain component "ta" makes the call throw, so the
  // inventory's own exception must come through unchanged.
  const auto withoutMark = MakeMarkupInventory(0);
  try {
    ValidateTranscription(component, *withoutMark, handler, 0, false);
    ADD_FAILURE();
  } catch (const anException& failure) {
    EXPECT_EQ(failure.message().messageNumber(), 28406);
  }
  aString undefined("tza");
  try {
    ValidateTranscription(undefined, *MakeMarkupInventory(), handler, 0, false);
    ADD_FAILURE();
  } catch (const anException& failure) {
    EXPECT_EQ(failure.message().messageNumber(), 28401);
  }
}

}  // namespace
