// Block analysis and message parsing.

#include <gtest/gtest.h>

#include "emupp/content_models.h"
#include "emupp/elements.h"
#include "emupp/nested_parts.h"
#include "emupp_fixture.h"
#include "render_kit.h"

namespace {

using Names = std::vector<std::string>;

// The labels of a message's children (type names for elements).
Names Labels(const aTextElement& element) {
  Names names;
  for (const auto& child : element.childList()) {
    // NameOf gives null for children that are not elements of a named type, such as plain lines;
    // their label is used instead.
    const char* name = aTextElement::NameOf(*child);
    if (name == nullptr) name = child->label();
    // A deleted child shows as DELETED whatever its name or label, and one with neither shows as
    // an empty string, which is how tests see a line the grammar left unlabelled.
    names.push_back(child->type() == deletedRegion ? "DELETED" : name != nullptr ? name : "");
  }
  return names;
}

// The last child of type T, or null.
template <class T>
const T* LastChildOf(const aTextElement& element) {
  // Each match overwrites the one before, so the last one wins. The pointer is borrowed from the
  // element, which must stay alive while it is used.
  const T* found = nullptr;
  for (const auto& child : element.childList())
    if (const auto* t = dynamic_cast<const T*>(child.get())) found = t;
  return found;
}

TEST(EmuppBlockAnalysis, TabsAndMeridiem) {
  aRenderKit kit;
  anEMAILMessage message(kit.context(), kit.resources());
  // Tabs fill up to the next multiple of eight columns: after three characters five blanks are
  // added, and after eight a full eight more.
  EXPECT_EQ(message.transTabs("abc\tx"), "abc     x");
  EXPECT_EQ(message.transTabs("abcdefgh\tx"), "abcdefgh        x");
  EXPECT_EQ(message.transTabs("\t"), "        ");
  struct aCase {
    const char* date;
    const char* spoken;
    const char* fixed;
  };
  // The hour in the date decides: 13 turns AM into PM, while 09, 9 and 11 turn PM into AM. Without
  // a time in the date, or without AM or PM in the spoken text, nothing changes.
  const aCase cases[] = {
      {"Mon, 1 Jan 2001 13:05:00", "one oh five AM", "one oh five PM"},
      {"Mon, 1 Jan 2001 09:05:00", "nine oh five PM", "nine oh five AM"},
      {"Mon, 1 Jan 2001 9:05:00", "nine PM", "nine AM"},
      {"Mon, 1 Jan 2001 11:05:00", "eleven PM", "eleven AM"},
      {"Mon, 1 Jan 2001", "PM", "PM"},
      {"12:00:00", "Monday", "Monday"},
      {"1:0", "AM", "AM"},  // too short to hold a time: nothing read beyond it
  };
  for (const aCase& c : cases) {
    SCOPED_TRACE(c.date);
    std::string spoken = c.spoken;
    // Corrects the spoken text in place, so each case works on its own copy.
    anEMAILMessage::fixMeridiem(c.date, spoken);
    EXPECT_EQ(spoken, c.fixed);
  }
}

TEST(EmuppBlockAnalysis, ModelsAndClasses) {
  EXPECT_EQ(CharacterClass(' '), 0);
  EXPECT_EQ(CharacterClass('q'), 1);
  EXPECT_EQ(CharacterClass(200), 2);
  EXPECT_EQ(CharacterClass('7'), 3);
  EXPECT_EQ(CharacterClass('`'), 4);
  EXPECT_EQ(CharacterClass('>'), 5);
  EXPECT_EQ(CharacterClass('-'), 6);
  EXPECT_EQ(CharacterClass(')'), 7);
  // The bound stops one short of contentModelCount, so the last model is not held to these two
  // rules. In the others row 0 has the final value -1 and no move leads to a negative state.
  for (size_t m = 0; m + 1 < contentModelCount; ++m) {
    const aContentModel& model = ContentModel(m);
    EXPECT_EQ(model.rows[0].final, -1.0f);
    for (int32_t s = 0; s < model.stateCount; ++s)
      for (const aModelMove& move : model.rows[s].moves) EXPECT_GE(move.next, 0);
  }
}

TEST(EmuppBlockAnalysis, LinesLabelledByTheGrammar) {
  aRenderKit kit;
  // Five lines go in but six labels are expected: a second BLANK stands between the graphic and
  // the item start.
  auto message = kit.load("plain words here\n\n#### $$$ ####\n\n  - item start\n");
  // Blank lines stay; every block line takes its best model's label.
  EXPECT_EQ(Labels(*message), (Names{"PTEXT", "BLANK", "GRAPHIC", "BLANK", "BLANK", "ITEMSTART"}));
  // An analysis that succeeds posts no message at all.
  EXPECT_EQ(NumbersOf(kit.messages), std::vector<uint16_t>{});
}

TEST(EmuppBlockAnalysis, HeaderBlocksAndFailures) {
  aRenderKit kit;
  // The indented fourth line continues the subject, yet it gets the label HDR_MISC and not
  // HDR_SUBJECT.
  auto header = kit.load("From: a\nDate: b\nSubject: c\n  folded\n");
  EXPECT_EQ(Labels(*header), (Names{"HDR_FROM", "HDR_DATE", "HDR_SUBJECT", "HDR_MISC"}));
  // One Cc line among three is no header block: the grammar labels all three.
  auto cc = kit.load("Cc: a\nsome text\nmore text\n");
  EXPECT_EQ(Labels(*cc), (Names{"PTEXT", "PTEXT", "PTEXT"}));

  // A grammar that keeps nothing: the labels stay, 35005.
  FSMFree(kit.rules, &kit.work.status);
  // A new machine without states accepts no label sequence. The old one is freed first because
  // this assignment overwrites the pointer to it.
  kit.rules = FSMNew(FSMTrans, &FSMBasicClass, &kit.work.status);
  auto none = kit.load("text\n");
  EXPECT_EQ(Labels(*none), (Names{""}));
  EXPECT_EQ(NumbersOf(kit.messages), std::vector<uint16_t>{35005});

  // A grammar that answers with another length (each label twice): 35006.
  FSMFree(kit.rules, &kit.work.status);
  kit.rules = FSMNew(FSMTrans, &FSMBasicClass, &kit.work.status);
  // State 0 is both start and final. Reading a line's label leads to state 1, and an arc without
  // input leads back, so a path can end only after both arcs of a line.
  kit.rules->cls->addstates(kit.rules, 2, &kit.work.status);
  kit.rules->cls->setstart(kit.rules, 0, &kit.work.status);
  kit.rules->cls->setfinal(kit.rules, 0, 0.0f, &kit.work.status);
  // One arc for each label from graphicRegion to itemStartRegion, both included, so that whatever
  // label a line's model proposes can be read.
  for (int32_t label = graphicRegion; label <= itemStartRegion; ++label) {
    const FSMArc in{label, label, 0.0f, 1};
    kit.rules->cls->addarcs(kit.rules, 0, &in, 1, &kit.work.status);
  }
  // Input label 0 consumes nothing, so PTEXT is written as an extra output after each line. Two
  // lines then take four arcs and pass five states, the 5 in the message below, against a block
  // length of 2.
  const FSMArc again{0, ptextRegion, 0.0f, 0};
  kit.rules->cls->addarcs(kit.rules, 1, &again, 1, &kit.work.status);
  auto twice = kit.load("text\nmore\n");
  // The mismatched answer is thrown away as a whole: neither line gets a label.
  EXPECT_EQ(Labels(*twice), (Names{"", ""}));
  EXPECT_EQ(TextOf(kit.messages, 35006),
            "emupp: Warning: inconsistent analysis at block starting:  text\n. Number of states: 5   "
            "block length: 2");

  // Missing grammar: 35004 and the scan fails (35706 at the end of input).
  aMessageList messages;
  aRegionContext context = kit.context();
  // A list of its own keeps the numbers checked at the end apart from those the loads above
  // posted.
  context.messages = &messages;
  anEMAILMessage missing(context, aMessageResources{});
  std::istringstream input("text\n");
  // The parse only collects lines and succeeds without a grammar; it is the scan that needs one.
  ASSERT_EQ(missing.initialParse(input, false), 1);
  EXPECT_FALSE(missing.initialScan());
  EXPECT_EQ(NumbersOf(messages), (std::vector<uint16_t>{35004, 35706}));
}

TEST(EmuppParse, HeaderAttributes) {
  aRenderKit kit;
  auto message = kit.load("From: Ann <a@b.c>\nDate: Mon, 1 Jan 2001 13:05:00\n"
                          "Subject: 100% off %s%n\nTo: x\n\nbody text\n");
  // The table is read after advance, which is also what turns the header lines into deleted
  // children.
  message->advance();
  const anVAVAttributes& a = message->attributeTable();
  // The date keeps the blank that follows the colon, while the subject below comes without it.
  EXPECT_STREQ(a.get(0), " Mon, 1 Jan 2001 13:05:00");
  // Percent signs must come through untouched; a subject used as a format string would have %s and
  // %n acted upon.
  EXPECT_STREQ(a.get(3), "100% off %s%n");
  EXPECT_EQ(a.get(1), nullptr);  // no sender rules
  const Names labels = Labels(*message);
  EXPECT_EQ(Names(labels.begin(), labels.begin() + 5),
            (Names{"DELETED", "DELETED", "DELETED", "DELETED", "BLANK"}));
}

TEST(EmuppParse, BlocksBecomeElements) {
  aRenderKit kit;
  // Five lines averaging 20 characters: a table; three lines: plain text.
  std::string five, three;
  // Nineteen characters and the line-feed make the 20 per line, so the two blocks differ in their
  // number of lines alone.
  for (int i = 0; i < 5; ++i) five += "aaaa bbbb cccc dddd\n";
  for (int i = 0; i < 3; ++i) three += "aaaa bbbb cccc dddd\n";
  auto message = kit.load(five + "\n" + three + "\n" + "#### $$$$ ####\n\nlast words\n");
  message->advance();
  const Names labels = Labels(*message);
  // Compares the first six children only; the closing words after the last blank are left out.
  EXPECT_EQ(Names(labels.begin(), labels.begin() + 6),
            (Names{"table", "BLANK", "plain", "BLANK", "signature", "BLANK"}));  // a graphic at the end
  // A cast to a reference throws std::bad_cast when the first child is no table, so the checks
  // below cannot run on a wrong type.
  const auto& table = dynamic_cast<const aTableElement&>(*message->childList()[0]);
  // Attribute 10 holds the number of lines as text, here equal to the number of children.
  EXPECT_STREQ(table.attributeTable().get(10), "5");
  EXPECT_EQ(table.childList().size(), 5u);
}

TEST(EmuppParse, SignatureByPositionOnlyAtTheTop) {
  // Five short plain lines make a table, unless they stand in the last fifth
  // of a top-level message, where they are tried as a signature.
  const std::string block = "intro words\n\nab cd\nab cd\nab cd\nab cd\nab cd\n\nend words\n";
  const std::string more = "\nmore\n\nmore\n\nmore\n";
  struct aCase {
    const char* name;
    std::string text;
    int32_t depth;
    bool table;
  };
  // The third case repeats the first text at depth 1, so the different outcome can come only from
  // the message being a forwarded one.
  const aCase cases[] = {{"near the end", block, 0, false},
                         {"far from the end", block + more, 0, true},
                         {"near the end of a forwarded message", block, 1, true}};
  for (const aCase& c : cases) {
    SCOPED_TRACE(c.name);
    aRenderKit kit;
    std::unique_ptr<anEMAILMessage> message =
        c.depth == 0 ? std::make_unique<anEMAILMessage>(kit.context(), kit.resources())
                     : std::make_unique<aForwardedEMAILMessage>(c.depth, kit.context(), kit.resources());
    std::istringstream input(c.text);
    ASSERT_EQ(message->initialParse(input, false), 1);
    ASSERT_TRUE(message->initialScan());
    message->advance();
    // Child 2 is the block under test: the intro line and the blank line are children 0 and 1.
    EXPECT_EQ(Labels(*message)[2] == "table", c.table);
  }
}

TEST(EmuppParse, MimePartsAndForwardedMessages) {
  aRenderKit kit;
  auto message = kit.load(
      "Content-Type: multipart/mixed; boundary=\"XYZ\"\n\n"
      "--XYZ\nContent-Type: text/plain\n\nhello there\n"
      "--XYZ\nContent-Type: image/gif; name=\"a.gif\"\n\nR0lGOD\nlhAQAB\n"
      "--XYZ--\n");
  message->advance();
  const aNonTextRegion* part = LastChildOf<aNonTextRegion>(*message);
  ASSERT_NE(part, nullptr);
  // Attributes 8 and 9 carry the part's content type and its file name, both taken from the one
  // Content-Type line.
  EXPECT_STREQ(part->attributeTable().get(8), "image/gif");
  EXPECT_STREQ(part->attributeTable().get(9), "a.gif");
  EXPECT_EQ(part->childList().size(), 4u);  // the part header, the blank and two data lines

  // A forwarded message inside a forwarded message stays inside it.
  auto nested = kit.load(
      "top text\n\n----- Forwarded message -----\nouter\n\n"
      "----- Forwarded message -----\ninner\n----- End of forwarded message -----\n"
      "after inner\n----- End of forwarded message -----\nafter all\n");
  nested->advance();
  // Searches the direct children only, so the inner message, which sits inside the outer one, is
  // not found here.
  const aForwardedEMAILMessage* outer = LastChildOf<aForwardedEMAILMessage>(*nested);
  ASSERT_NE(outer, nullptr);
  EXPECT_EQ(outer->depth, 1);
  EXPECT_STREQ(outer->attributeTable().get(6), "1");
  std::string inside;
  // If the first end line had closed the outer message, "after inner" would be missing here; if
  // the second had not, "after all" would show up.
  for (const auto& line : outer->childList()) inside += line->rawForm();
  EXPECT_NE(inside.find("after inner"), std::string::npos);
  EXPECT_EQ(inside.find("after all"), std::string::npos);
}

}  // namespace

namespace {

TEST(EmuppBlockAnalysis, LongBlockIsAnalysedInOnePass) {
  aRenderKit kit;
  std::string text;
  for (int i = 0; i < 10000; ++i) text += "some words on a line\n";
  auto message = kit.load(text);
  // advance has not run, so the lines still hang directly under the message and can be counted one
  // by one.
  ASSERT_EQ(message->childList().size(), 10000u);
  // The last line is checked because it would be the one without a label if the analysis gave up
  // part of the way.
  EXPECT_STREQ(message->childList()[9999]->label(), "PTEXT");
}

}  // namespace
