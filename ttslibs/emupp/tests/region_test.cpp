// Regions: lines, elements, attributes, labels and images.

#include <gtest/gtest.h>

#include <sstream>

#include "cppbase/message_list.h"
#include "emupp/text_region.h"
#include "emupp_fixture.h"

namespace {

TEST(EmuppRegions, TypeNames) {
  const std::pair<int32_t, const char*> cases[] = {
      {-2, "DELETED"},   {-1, nullptr},      {0, nullptr},          {256, "MIME"},
      {261, "BLANK"},    {267, "HDR_CONTENTT"}, {269, "DATA"},      {277, "QUOTED"},
      {279, "TAG_FNSTRT"}, {282, "TAG_FAEND"}, {283, "SEPARATOR"}, {284, nullptr}};
  for (const auto& [type, name] : cases) {
    // The trace adds the type number to a failure, since the values compared below don't show
    // which row they came from.
    SCOPED_TRACE(type);
    // A null entry means the function must return a null pointer. Thus -1, 0 and 284 have no name,
    // while -2 has one although it is negative.
    if (name == nullptr) EXPECT_EQ(RegionTypeName(type), nullptr);
    else EXPECT_STREQ(RegionTypeName(type), name);
  }
}

TEST(EmuppRegions, FreshElementAndAttributes) {
  aMessageList messages;
  aRegionContext context;
  context.messages = &messages;
  const aLanguage language = AmericanEnglish;
  aTextElement element("plain", context, &language);
  EXPECT_EQ(element.type(), -1);
  EXPECT_EQ(element.firstLine(), -1);
  EXPECT_EQ(element.lastLine(), -1);
  EXPECT_FALSE(element.isDone());
  EXPECT_EQ(element.fresh(), 1);
  EXPECT_STREQ(element.label(), "plain");
  // The table has twelve slots, 0 to 11. A slot that was never set reads as null rather than as an
  // empty string.
  for (int32_t i = 0; i < 12; ++i) EXPECT_EQ(element.attributeTable().get(i), nullptr);

  element.setAttribute(3, "first");
  element.setAttribute(3, "second");
  EXPECT_STREQ(element.attributeTable().get(3), "second");
  ::testing::internal::CaptureStderr();
  // Slot 12 is one past the end, so the write is dropped, and reading slot -1 gives null. Both
  // complaints go to stderr and not to the message list, which is why stderr is captured around
  // the two calls.
  element.setAttribute(12, "lost");
  EXPECT_EQ(element.attributeTable().get(-1), nullptr);
  EXPECT_EQ(::testing::internal::GetCapturedStderr(),
            "VAV ERROR: attribute value 12 out of range.\nVAV ERROR: attribute value -1 out of range.\n");

  // An element has no text of its own: one warning per request.
  EXPECT_EQ(element.cookedForm(), nullptr);
  EXPECT_EQ(element.rawForm(), nullptr);
  EXPECT_EQ(element.rawLength(), 0);
  EXPECT_EQ(element.cookedLength(), 0);
  element.setCookedFrom("x");
  // The numbers stand in call order: 36503 for the cooked form, 36501 for the raw form, 36502 and
  // 36504 for the two lengths, 36505 for the setter. Reordering the calls above changes this list.
  EXPECT_EQ(NumbersOf(messages), (std::vector<uint16_t>{36503, 36501, 36502, 36504, 36505}));
}

TEST(EmuppRegions, LineTexts) {
  aMessageList messages;
  aRegionContext context;
  context.messages = &messages;
  aPCDataRegion line(context, "text\n", 7);
  EXPECT_EQ(line.firstLine(), 7);
  EXPECT_STREQ(line.rawForm(), "text\n");
  // The raw length stays 0 although there is a raw form; the cooked length counts the line break,
  // so "text\n" gives 4 + 1 = 5.
  EXPECT_EQ(line.rawLength(), 0);
  EXPECT_EQ(line.cookedLength(), 5);
  // The argument is the region's own cooked text, so the setter must not destroy the old text
  // before it has taken over the new one.
  line.setCookedFrom(line.cookedForm());
  EXPECT_STREQ(line.cookedForm(), "text\n");
  line.setCookedFrom("new\n");
  EXPECT_STREQ(line.cookedForm(), "new\n");
  EXPECT_EQ(line.cookedLength(), 4);
  EXPECT_STREQ(line.rawForm(), "text\n");
  // Null is a valid argument: it removes the cooked text and brings its length back to 0, without
  // a message.
  line.setCookedFrom(nullptr);
  EXPECT_EQ(line.cookedForm(), nullptr);
  EXPECT_EQ(line.cookedLength(), 0);
  EXPECT_EQ(NumbersOf(messages), std::vector<uint16_t>{});
}

TEST(EmuppRegions, Images) {
  struct aCase {
    uint8_t labels, deleted;
    const char* expected;
  };
  // The deleted flag has no effect on its own: the second region appears when both flags are set.
  // It is given a type but no label, and its image is still tagged <DELETED>.
  const aCase cases[] = {
      {0, 0, "one\n"},
      {0, 1, "one\n"},
      {1, 0, "<BLANK>\tone\n"},
      {1, 1, "<BLANK>\tone\n<DELETED>\ttwo\n"},
  };
  for (const aCase& c : cases) {
    aRegionContext context;
    context.showLabelsFlag = c.labels;
    context.showDeletedFlag = c.deleted;
    aPCDataRegion kept(context, "one\n", 1), gone(context, "two\n", 2);
    kept.setType(blankRegion);
    kept.setLabel("BLANK");
    gone.setType(deletedRegion);
    std::ostringstream stream;
    kept.print(stream);
    gone.dump(stream);
    EXPECT_EQ(stream.str(), c.expected);
  }
  aRegionContext context;
  aTextElement outer("table", context, nullptr);
  auto inner = std::make_unique<aTextElement>("plain", context, nullptr);
  inner->addChild(std::make_unique<aPCDataRegion>(context, "cell\n", 1));
  outer.addChild(std::move(inner));
  std::ostringstream stream;
  outer.print(stream);
  const std::string image = stream.str();
  // Searching backwards from position 0 can match only at the very start. The checks leave out the
  // rest of each opening tag, so what follows the element name may change freely.
  EXPECT_EQ(image.rfind("<table", 0), 0u);
  EXPECT_NE(image.find(">\n<plain"), std::string::npos);
  EXPECT_NE(image.find(">\ncell\n</plain>\n</table>\n"), std::string::npos);
}

TEST(EmuppRegions, AdoptChildrenMovesARange) {
  aRegionContext context;
  std::vector<std::unique_ptr<anVAVTextRegion>> lines;
  for (int i = 0; i < 4; ++i)
    lines.push_back(std::make_unique<aPCDataRegion>(context, std::to_string(i).c_str(), i));
  aTextElement element("plain", context, nullptr);
  element.adoptChildren(lines, 1, 2);
  ASSERT_EQ(element.childList().size(), 2u);
  EXPECT_EQ(element.childList()[0]->firstLine(), 1);
  EXPECT_EQ(element.childList()[1]->firstLine(), 2);
  ASSERT_EQ(lines.size(), 2u);
  EXPECT_EQ(lines[1]->firstLine(), 3);
  const int32_t types[] = {deletedRegion, plainLineRegion};
  EXPECT_FALSE(element.hasTypeIn(types, 2, *lines[0]));
  lines[0]->setType(plainLineRegion);
  // The matching type is second in the list, so the search must go past the first entry.
  EXPECT_TRUE(element.hasTypeIn(types, 2, *lines[0]));
}

}  // namespace
