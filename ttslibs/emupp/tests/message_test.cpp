// Loading a message into lines and labelling its lines.

#include <gtest/gtest.h>

#include <sstream>

#include "cppbase/message_list.h"
#include "emupp/email_message.h"
#include "emupp_fixture.h"

namespace {

// The arguments of one analyzeBlock call. The lines run from first up to but not including end,
// counted from 0 in the message's list of lines.
struct aBlockCall {
  size_t first, end;
  bool headerSeen;
  int32_t lines, headers;
  // Lets a whole vector of recorded calls be compared with the expected one.
  bool operator==(const aBlockCall&) const = default;
};

// Records the blocks handed to analysis; fails the one numbered failAt.
class aRecordingMessage : public anEMAILMessage {
 public:
  using anEMAILMessage::anEMAILMessage;
  std::vector<aBlockCall> blocks;
  // No block number reaches the default, so analysis succeeds unless a test sets this.
  size_t failAt = SIZE_MAX;

 protected:
  // The base class's analysis is not called, so the tests see just how the scan cuts the lines
  // into blocks and need no rules.
  bool analyzeBlock(size_t first, size_t end, bool headerSeen, int32_t lines,
                    int32_t headers) override {
    blocks.push_back({first, end, headerSeen, lines, headers});
    // The call was recorded first, so size() - 1 is its own number; false reports the failure to
    // the scan.
    return blocks.size() - 1 != failAt;
  }
};

// The list of messages is declared before the message that is given a pointer to it, and so is
// destroyed after it. The constructor only loads the text; scanning waits for labels() or a direct
// initialScan().
struct aLoaded {
  aMessageList messages;
  std::unique_ptr<aRecordingMessage> message;
  int result = 0;

  explicit aLoaded(const std::string& text) {
    aRegionContext context;
    context.messages = &messages;
    message = std::make_unique<aRecordingMessage>(context, aMessageResources{});
    std::istringstream input(text);
    result = message->initialParse(input, false);
  }
  std::vector<std::string> cooked() const {
    std::vector<std::string> lines;
    for (const auto& line : message->childList()) lines.push_back(line->cookedForm());
    return lines;
  }
  std::vector<std::string> raw() const {
    std::vector<std::string> lines;
    for (const auto& line : message->childList()) lines.push_back(line->rawForm());
    return lines;
  }
  // Scans and gives each line's label ("" when none).
  std::vector<std::string> labels() {
    EXPECT_TRUE(message->initialScan());
    std::vector<std::string> result;
    for (const auto& line : message->childList())
      result.push_back(line->label() != nullptr ? line->label() : "");
    return result;
  }
};

using Lines = std::vector<std::string>;

TEST(EmuppMessageLoading, LinesQuotationsAndBullets) {
  struct aCase {
    const char* name;
    std::string text;
    Lines cooked;
  };
  // A quoted run gets an empty line on both sides, a list only before it. The first item of a list
  // gains a blank if it has no indent, so "* one" becomes " - one" but "* two" becomes "- two"; "
  // + three" keeps its two blanks.
  const aCase cases[] = {
      {"CR LF and no final line end", "a\r\nb", {"a\n", "b\n"}},
      {">From is no quotation", ">From me\nx\n", {"From me\n", "x\n"}},
      {"quoted run set apart", "a\n> q1\n > q2\nb\n", {"a\n", "\n", "> q1\n", " > q2\n", "\n", "b\n"}},
      {"list of asterisks", "* one\n* two\n", {"\n", " - one\n", "- two\n"}},
      {"indented plus", "  + three\n", {"\n", "  - three\n"}},
      {"list ends without insertion", "- a\nplain\n", {"\n", " - a\n", "plain\n"}},
      {"four hyphens are no bullet", "-----\n", {"-----\n"}},
      {"MIME boundary is no bullet", "--XYZ\n--XYZ--\n", {"--XYZ\n", "--XYZ--\n"}},
      {"empty input", "", {}},
  };
  for (const aCase& c : cases) {
    SCOPED_TRACE(c.name);
    aLoaded loaded(c.text);
    EXPECT_EQ(loaded.result, 1);
    EXPECT_EQ(loaded.cooked(), c.cooked);
    EXPECT_EQ(NumbersOf(loaded.messages), std::vector<uint16_t>{});
  }
  // Bullets change the cooked text only.
  aLoaded bullets("* one\n* two\n");
  // The inserted empty line shows in the raw text too, but the asterisks stay.
  EXPECT_EQ(bullets.raw(), (Lines{"\n", "* one\n", "* two\n"}));
  // Inserted empty lines carry the number of the line after them.
  aLoaded numbered("a\n> q\nb\n");
  std::vector<int32_t> numbers;
  for (const auto& line : numbered.message->childList()) numbers.push_back(line->firstLine());
  EXPECT_EQ(numbers, (std::vector<int32_t>{1, 2, 2, 3, 3}));
  // Counts lines of the input, so the two inserted ones don't add to it.
  EXPECT_EQ(numbered.message->lastLine(), 3);
}

TEST(EmuppMessageLoading, SeparatorAndLength) {
  std::istringstream input("lost\n-~-~ cut\nkept\n");
  aRegionContext context;
  anEMAILMessage first(context, aMessageResources{});
  // Returns 0 when a separator ends the text being loaded. The stream then stands after the
  // separator line, so a fresh message must be loaded from the same stream to get what follows.
  EXPECT_EQ(first.initialParse(input, false), 0);
  anEMAILMessage second(context, aMessageResources{});
  EXPECT_EQ(second.initialParse(input, false), 1);
  ASSERT_EQ(second.childList().size(), 1u);
  EXPECT_STREQ(second.childList()[0]->cookedForm(), "kept\n");

  // Exactly at the limit nothing is reported; one line more is cut off with a warning, and the
  // load still returns 1.
  for (int count : {10000, 10001}) {
    std::string text;
    for (int i = 0; i < count; ++i) text += "l\n";
    aLoaded loaded(text);
    EXPECT_EQ(loaded.result, 1);
    EXPECT_EQ(loaded.message->childList().size(), 10000u);
    EXPECT_EQ(loaded.message->lastLine(), 10000);
    if (count == 10000) {
      EXPECT_EQ(NumbersOf(loaded.messages), std::vector<uint16_t>{});
    } else {
      EXPECT_EQ(NumbersOf(loaded.messages), std::vector<uint16_t>{35710});
      EXPECT_NE(TextOf(loaded.messages, 35710).find("longer than 10000 lines"), std::string::npos);
    }
  }
}

TEST(EmuppMessageScanning, Labels) {
  struct aCase {
    const char* name;
    std::string text;
    Lines labels;
  };
  // The empty line after an image header is DATA, not BLANK, because data runs from the end of
  // that header to the next boundary. Without a name the label ends in a blank. A second
  // Content-Type counts as a header only after a boundary line; within the message's own headers
  // it gets no label.
  const aCase cases[] = {
      {"headers",
       "From: a\nTo: b\nDate: c\nSubject: d\nCc: e\nX-Mailer: f\nx@y z@w\n\nbody\n",
       {"HDR_FROM", "HDR_TO", "HDR_DATE", "HDR_SUBJECT", "HDR_CC", "HDR_MISC", "HDR_MISC", "BLANK",
        ""}},
      {"quoted boundary",
       "Content-Type: multipart/mixed; boundary=\"XYZ\"\n\n--XYZ\nContent-Type: text/plain\n\nhi\n"
       "--XYZ\nContent-Type: image/gif; name=\"a.gif\"\n\nR0lG\n--XYZ--\nafter\n",
       {"HDR_CONTENTT", "BLANK", "MIME", "HDR_CONTENTT text", "BLANK", "", "MIME",
        "HDR_CONTENTT image/gif a.gif", "DATA", "DATA", "MIME", ""}},
      {"bare boundary ends at the line end",
       "Content-Type: multipart/mixed; boundary=XYZ\n--XYZ\ntext\n--XYZ--\n",
       {"HDR_CONTENTT", "MIME", "", "MIME"}},
      {"content type outside a part header",
       "Content-Type: multipart/mixed; boundary=XYZ\nContent-Type: text/plain\n",
       {"HDR_CONTENTT", ""}},
      {"media without name",
       "Content-Type: x; boundary=B\n--B\nContent-type: application/pdf\nJVBE\n",
       {"HDR_CONTENTT", "MIME", "HDR_CONTENTT application/pdf ", "DATA"}},
      {"uuencode",
       "text\nbegin 644 f.bin\nM86)C\nend\nafter\n",
       {"", "UU_START", "DATA", "UU_END", ""}},
      {"forwarded",
       "----- Forwarded message -----\nbody\n----- End of forwarded message -----\n",
       {"FORWARDS", "", "FORWARDE"}},
  };
  for (const aCase& c : cases) {
    SCOPED_TRACE(c.name);
    aLoaded loaded(c.text);
    EXPECT_EQ(loaded.labels(), c.labels);
  }
  aLoaded plain("From: a\nnone\n");
  // Called for its scan alone; the types are read from the lines afterwards.
  plain.labels();
  EXPECT_EQ(plain.message->childList()[0]->type(), fromHeaderRegion);
  EXPECT_EQ(plain.message->childList()[1]->type(), plainLineRegion);
}

TEST(EmuppMessageScanning, LongValuesAreCut) {
  const std::string longName(400, 'n');
  const std::string longBoundary(2000, 'b');
  // The stored boundary is cut to 1021 characters, so a line with that many still matches. Type
  // and name are cut to 255 each: "image/" plus 400 letters leaves 249 of the letters.
  aLoaded loaded("Content-Type: m; boundary=\"" + longBoundary + "\"\n--" + longBoundary.substr(0, 1021) +
                 "\nContent-Type: image/" + longName + "; name=" + longName + "\n");
  const Lines labels = loaded.labels();
  ASSERT_EQ(labels.size(), 3u);
  EXPECT_EQ(labels[1], "MIME");
  EXPECT_EQ(labels[2], "HDR_CONTENTT " + ("image/" + longName).substr(0, 255) + " " +
                           longName.substr(0, 255));
}

TEST(EmuppMessageScanning, Blocks) {
  aLoaded loaded("From: a\nDate: b\nother\n\nCc: c\nx\ny\n");
  loaded.labels();
  // The empty line at index 3 closes the first block and belongs to neither. The last two numbers
  // count lines and header lines: From and Date make 2 of 3, then Cc makes 1 of 3.
  EXPECT_EQ(loaded.message->blocks,
            (std::vector<aBlockCall>{{0, 3, true, 3, 2}, {4, 7, true, 3, 1}}));

  aLoaded misc("X-A: 1\nplain\nbegin 644 f\nend\n");
  misc.labels();
  EXPECT_EQ(misc.message->blocks, std::vector<aBlockCall>{});  // given up at the uuencode start

  // A failed analysis stops the scan with the warning of the place it closed at.
  struct aCase {
    std::string text;
    uint16_t warning;
  };
  // Each text closes its first block in another way: at an empty line, a boundary, the end or the
  // start of a forwarded message, and the end of the text.
  const aCase failures[] = {{"a\n\n", 35703},
                            {"Content-Type: x; boundary=B\na\n--B\n", 35702},
                            {"a\n-- End of forwarded\n", 35704},
                            {"a\n-- Forwarded message\n", 35705},
                            {"a\n", 35706}};
  for (const aCase& c : failures) {
    SCOPED_TRACE(c.warning);
    aLoaded failing(c.text);
    failing.message->failAt = 0;
    // Calls initialScan() directly, since labels() expects the scan to succeed.
    EXPECT_FALSE(failing.message->initialScan());
    EXPECT_EQ(NumbersOf(failing.messages), std::vector<uint16_t>{c.warning});
  }
}

}  // namespace
