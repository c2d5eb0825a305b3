// Line processing and line rendering.

#include <gtest/gtest.h>

#include "emupp/elements.h"
#include "emupp_fixture.h"
#include "render_kit.h"

namespace {

// One input line with its flags and the exact text expected, blanks included. In the cases, 1
// marks a table row, 2 an item line, and 4 leaves out the line-feed at the end.
struct aLineCase {
  const char* name;
  const char* text;
  int32_t flags;
  const char* processed;
};

TEST(EmuppProcessLine, WordsAndTags) {
  // Several cases come in pairs around a limit. Four blanks start a new cell and three do not;
  // NASA stays in capitals while HELLO is lowered behind a cap tag; BTW is spelled out but btw is
  // kept, although fyi is spelled out in small letters too.
  const aLineCase cases[] = {
      {"spacing kept", "Hello   world\n", 0, "Hello   world\n"},
      {"table row", "a    b\n", 1, " <tr>  <td> a <td>     b </tr> \n"},
      {"few blanks are no cell", "a   b\n", 1, " <tr>  <td> a   b </tr> \n"},
      {"item number", "1. First item\n", 2, " <itemnum> 1. </itemnum>  First item\n"},
      {"bracketed item number", "(2) next\n", 2, " <itemnum> 2 </itemnum>  next\n"},
      {"double bullet", "-- x\n", 2, " <itemnum> 0 </itemnum>  x\n"},
      {"only the first word numbered", "a 1.\n", 2, "a 1.\n"},
      {"emoticon described", "See you :-)\n", 0, "See you  <emoticon> Basic  </emoticon> \n"},
      {"table of capitals", "NASA HELLO GOVERNMENT\n", 0,
       "NASA  <cap> hello  <cap> government\n"},
      {"capitals per fragment", "MR-NASA\n", 0, " <cap> Mr-NASA\n"},
      {"emphasis", "*really*\n", 0, " <emph> really\n"},
      {"lone asterisk suffix is no emphasis", "really*\n", 0, "really*\n"},
      {"ellipsis after a word", "Wait...\n", 0, "Wait <ellipsis> \n"},
      {"ellipsis before a word", "...and\n", 0, " <ellipsis> and\n"},
      {"abbreviations", "btw BTW fyi\n", 0, "btw by the way for your information\n"},
      {"symbols", "x - ## y\n", 0, "x -  y\n"},
      {"no line-feed", "a b", 4, "a b"},
      {"suffix split", "(ASAP),\n", 0, "(as soon as possible),\n"},
      {"address left alone without a reader", "<me@here.com>\n", 0, "<me@here.com>\n"},
  };
  for (const aLineCase& c : cases) {
    SCOPED_TRACE(c.name);
    // A new kit and message for each case, so nothing carries over from the line before.
    aRenderKit kit;
    anEMAILMessage message(kit.context(), kit.resources());
    EXPECT_EQ(message.processLine(c.text, c.flags), c.processed);
  }
}

TEST(EmuppProcessLine, EmoticonDescriptionOnlyInAmericanEnglish) {
  aRenderKit kit;
  kit.language = BritishEnglish;
  anEMAILMessage message(kit.context(), kit.resources());
  // The tags stay in British English; only the description between them is empty.
  EXPECT_EQ(message.processLine(":-P\n", 0), " <emoticon>  </emoticon> \n");
  // The same message follows the change, so the language is looked up at each call and not fixed
  // when the message is built.
  kit.language = AmericanEnglish;
  EXPECT_EQ(message.processLine(":-P\n", 0), " <emoticon> \\( ny\"a[40] \\)  </emoticon> \n");
  EXPECT_EQ(message.processLine(":-I X-( :)\n", 0),
            " <emoticon> Indifferent  </emoticon>   <emoticon> Dead  </emoticon>   <emoticon> Happy  "
            "</emoticon> \n");
}

TEST(EmuppProcessLine, LongLineIsTruncatedWithWarning) {
  aRenderKit kit;
  anEMAILMessage message(kit.context(), kit.resources());
  std::string line;
  // A thousand words of five characters make 5000, well past the limit of 4096 checked below.
  for (int i = 0; i < 1000; ++i) line += "word ";
  const std::string out = message.processLine(line.c_str(), 0);
  // The cut falls at the end of a word just beyond the limit. For instance, 819 words with their
  // blanks take 4095 characters, and one more word ends at 4099.
  EXPECT_GT(out.size(), 4096u);
  EXPECT_LT(out.size(), 4096u + 10);
  EXPECT_EQ(out.back(), 'd');  // no line-feed: the rest is dropped
  EXPECT_TRUE(Has(kit.messages, 35711));
  // A word longer than the core's room is cut, not overrun.
  const std::string longWord(1000, 'x');
  // Flag 4 keeps the line-feed off, so the result is exactly the 255 characters that remain of the
  // word.
  EXPECT_EQ(message.processLine(longWord.c_str(), 4), std::string(255, 'x'));
}

TEST(EmuppRenderLine, TagsBecomeParameterTexts) {
  struct aCase {
    const char* name;
    const char* text;
    int32_t flags;
    const char* rendered;
  };
  // Names in braces are the kit's texts for the parameters. Runs of blanks between words shrink to
  // one, and a blank follows each word, even the last one before the line-feed.
  const aCase cases[] = {
      {"table row", "a    b\n", 1, "{break} a  {tblcolumn} b  {break} \n"},
      {"plain words", "Hello   world\n", 0, "Hello world \n"},
      {"item number read", "1. First\n", 2, "{break} {itemtext}  1.  {break} First \n"},
      {"item zero not read", "-- x\n", 2, "{break}  {break} x \n"},
      {"emphasis and ellipsis", "*so* Wait...\n", 0, "{emphasis} so Wait  {ellipsis} \n"},
      {"emoticon", "ok :-)\n", 0, "ok  {emoticonopen} Basic  {emoticonclose} \n"},
  };
  for (const aCase& c : cases) {
    SCOPED_TRACE(c.name);
    aRenderKit kit;
    anEMAILMessage message(kit.context(), kit.resources());
    aMessageLine line(kit.context(), c.text, 1, &message);
    // Must run before render: it writes the tags that render then replaces by parameter texts.
    line.process(c.flags);
    line.render();
    EXPECT_EQ(kit.take(), c.rendered);
  }
}

TEST(EmuppMessageLine, SoftBreaksAndSeparators) {
  aRenderKit kit;
  anEMAILMessage message(kit.context(), kit.resources());
  // In quoted-printable text =20 is a blank, and an equals sign at the end of a line joins it to
  // the next.
  aMessageLine soft(kit.context(), "a=20b=\n", 1, &message);
  soft.process(0);
  EXPECT_EQ(soft.cooked(), "a   b\n");  // unfolded, then rewritten word by word
  aMessageLine dashes(kit.context(), "-------\n", 2, &message);
  // The line starts out untyped by the test; process itself recognises the dashes and sets the
  // type.
  dashes.process(0);
  EXPECT_EQ(dashes.type(), separatorRegion);
  EXPECT_STREQ(dashes.label(), "SEPARATOR");
  dashes.render();
  EXPECT_EQ(kit.take(), "{medium_silence}\n");
  aMessageLine gone(kit.context(), "text\n", 3, &message);
  // Set before process, so both steps pass the line by: its text stays as read and nothing is
  // written.
  gone.setType(deletedRegion);
  gone.process(0);
  gone.render();
  EXPECT_EQ(gone.cooked(), "text\n");
  EXPECT_EQ(kit.take(), "");
}

TEST(EmuppBodyElements, FlagsAndBreaks) {
  aRenderKit kit;
  anEMAILMessage message(kit.context(), kit.resources());
  const auto fill = [&](aTextElement& element, int lines, const char* text) {
    // Each line is owned by the element it is added to and is numbered from 1.
    for (int i = 0; i < lines; ++i)
      element.addChild(std::make_unique<aMessageLine>(kit.context(), text, i + 1, &message));
  };
  aTableElement table(3, kit.context());
  fill(table, 3, "a    b\n");
  EXPECT_STREQ(table.attributeTable().get(10), "3");
  // The flags passed are 0, yet the rows come out as in the table row case above, so the element
  // itself marks its lines as table rows.
  table.process(0);
  table.render();
  std::string row = "{break} a  {tblcolumn} b  {break} \n";
  // Three equal rows, one for each line. Taking the text also empties the kit's output, so the
  // next check sees the headline alone.
  EXPECT_EQ(kit.take(), row + row + row);
  aHeadlElement headline(2, kit.context());
  fill(headline, 2, "Title\n");
  headline.process(0);
  headline.render();
  // A break follows each of the two headline lines, after its line-feed.
  EXPECT_EQ(kit.take(), "Title \n{break} Title \n{break} ");
  // No line is added, so the 7 checked below can come only from the count given to the
  // constructor.
  aPtextElement seven(7, kit.context());
  EXPECT_STREQ(seven.attributeTable().get(10), "7");
  EXPECT_STREQ(seven.name().c_str(), "plain");
}

}  // namespace
