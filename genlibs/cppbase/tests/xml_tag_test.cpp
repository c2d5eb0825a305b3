/*
 * Checks how text is escaped for XML and how a tag is laid out on a stream. A tag gets its prefix,
 * name, indent, closing text and stream first, then collects attributes as pairs of texts, and
 * puts them out when write is called. Two small classes help: one counts the calls of the virtual
 * text form, the other is a stream buffer that refuses its output.
 */
#include <gtest/gtest.h>

#include <sstream>

#include "cppbase/xml_tag.h"

namespace {

TEST(EscapeXMLText, EveryEntityOnceAmpersandsFirst) {
  // Were the ampersand replaced last, the ones brought in by the other entities would be escaped a
  // second time.
  EXPECT_EQ(EscapeXMLText("a&b<c>d'e\"f"), "a&amp;b&lt;c&gt;d&apos;e&quot;f");
  EXPECT_EQ(EscapeXMLText("&amp;"), "&amp;amp;");
  EXPECT_EQ(EscapeXMLText(nullptr), "");
  EXPECT_EQ(EscapeXMLText("plain"), "plain");
}

TEST(XMLTag, WithoutAttributesIsOneLine) {
  std::ostringstream out;
  anXMLTagBase tag("tts-tree:", "tree", 4, ">", out);
  EXPECT_TRUE(tag.write());
  EXPECT_EQ(out.str(), "    <tts-tree:tree>\n");
}

TEST(XMLTag, AttributesAlignUnderTheFirst) {
  std::ostringstream out;
  // Two blanks of indent and the eight characters of "<p:item " put the first attribute at column
  // 10, counted from 0; the later lines start with ten blanks to match.
  anXMLTagBase tag("p:", "item", 2, "/>", out);
  tag.addAttribute("a", std::uint32_t(1));
  tag.addAttribute("bb", "x&y");
  tag.addAttribute("c", true);
  EXPECT_TRUE(tag.write());
  EXPECT_EQ(out.str(),
            "  <p:item a = \"1\"\n"
            "          bb = \"x&amp;y\"\n"
            "          c = \"true\"/>\n");
}

TEST(XMLTag, ValueImages) {
  std::ostringstream out;
  anXMLTagBase tag("", "v", 0, "/>", out);
  tag.addAttribute("half", 0.5);
  tag.addAttribute("three", 3.0);
  tag.addAttribute("no", false);
  tag.addAttribute("minus", std::int32_t(-7));
  tag.addAttribute("s", std::string("<\">"));
  tag.addAttribute("a", aString("'"));
  const char *const expected[][2] = {{"half", "0.5"},  {"three", "3.0"},       {"no", "false"},
                                     {"minus", "-7"},  {"s", "&lt;&quot;&gt;"}, {"a", "&apos;"}};
  ASSERT_EQ(tag.attributes().size(), 6u);
  for (std::size_t i = 0; i < 6; ++i) {
    EXPECT_STREQ(tag.attributes()[i].name.text(), expected[i][0]);
    EXPECT_STREQ(tag.attributes()[i].value.text(), expected[i][1]);
  }
}

// Every attribute form reaches the C-string form, so a derived writer that
// overrides it sees them all.
class aCountingTag : public anXMLTagBase {
public:
  using anXMLTagBase::anXMLTagBase;
  using anXMLTagBase::addAttribute;
  // Declaring this name hides the base's other overloads, hence the using-declaration above. The
  // qualified call stores the attribute without coming back here.
  void addAttribute(const char *Name, const char *Value) override {
    ++seen;
    anXMLTagBase::addAttribute(Name, Value);
  }
  int seen = 0;
};

TEST(XMLTag, EveryFormGoesThroughTheTextForm) {
  std::ostringstream out;
  aCountingTag tag("", "t", 0, ">", out);
  tag.addAttribute("a", true);
  tag.addAttribute("b", 1.5);
  tag.addAttribute("c", std::uint32_t(2));
  tag.addAttribute("d", std::int32_t(-2));
  tag.addAttribute("e", aString("x"));
  tag.addAttribute("f", std::string("y"));
  tag.addAttribute("g", "z");
  EXPECT_EQ(tag.seen, 7);
}

// A device that takes nothing, like a full disk.
class aRefusingBuffer : public std::streambuf {
protected:
  // The buffer has no put area, so the first character comes straight here; the end-of-file answer
  // makes the stream go bad, which write reports as false.
  int_type overflow(int_type) override { return traits_type::eof(); }
};

TEST(XMLTag, AFailedWriteIsReported) {
  aRefusingBuffer device;
  std::ostream out(&device);
  anXMLTagBase tag("", "t", 0, ">", out);
  tag.addAttribute("a", "1");
  EXPECT_FALSE(tag.write());
}

} // namespace
