// Messages of today's mail programs made readable before loading: transfer
// encodings, charsets, alternatives, HTML, encoded and folded headers,
// unreadable parts; plain messages left exactly as they are.

#include <gtest/gtest.h>

#include <cctype>
#include <cstdint>
#include <sstream>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "emupp/emupp_module.h"
#include "emupp/html_text.h"
#include "emupp/latin1_text.h"
#include "emupp/mail_reading.h"
#include "emupp_fixture.h"
#include "escaped_mails.h"

namespace {

// The boundary of a flattened body.
const std::string boundary = "--=_emupp_part_0";
// The header's value lacks the two hyphens that boundary starts with, because MIME puts "--"
// before the value on each delimiter line. The string ends in an empty line, so an expected body
// can go on directly with boundary.
const std::string mixed = "Content-Type: multipart/mixed; boundary=\"=_emupp_part_0\"\n\n";

// The two counts default to 0, so a case written with three values also asserts that no part was
// unreadable and no character was dropped.
struct aCase {
  const char* name;
  std::string mail;
  std::string read;
  size_t unreadable = 0;
  // Counts characters left out, not bytes: the four-byte emoji below counts 1, while two stray
  // invalid bytes count 2.
  size_t dropped = 0;
};

void Check(const aCase& c) {
  SCOPED_TRACE(c.name);
  const aMailReading reading = ReadMail(c.mail);
  EXPECT_EQ(reading.text, c.read);
  EXPECT_EQ(reading.unreadable.size(), c.unreadable);
  EXPECT_EQ(reading.dropped, c.dropped);
}

// Each mail serves as its own expected result, so a single changed byte fails, line ends included.
// A Latin-1 or us-ascii body without a decoding step even keeps its Content-Type header, unlike
// the decoded bodies of the next test.
TEST(EmuppMailReading, PlainMessagesStayAsTheyAre) {
  // Has CR LF line ends, a preamble and a base64 audio part. Its own boundary "B" must survive; a
  // mail that is flattened gets the boundary above instead.
  const std::string audio =
      "From: a@b.c\r\nContent-Type: multipart/mixed; boundary=\"B\"\r\n\r\nintro\r\n--B\r\n"
      "Content-Type: text/plain\r\n\r\nhi\r\n--B\r\nContent-Type: audio/x-aiff; name=\"s.aiff\"\r\n"
      "Content-Transfer-Encoding: base64\r\n\r\nAAECAwQ=\r\n--B--\r\n";
  const std::string cases[] = {
      "From: a@b.c\nSubject: hello\n\nHello there.\n> quoted\n",
      "no headers at all\nSubject: late\n",
      "Note: a line that looks like a header\n  and goes on\n",
      "From: a\nSubject: caf\xE9 \xE0 la carte\nContent-Type: text/plain; charset=ISO-8859-1\n\n"
      "caf\xE9\n",
      "Subject: s\nContent-Type: text/plain; charset=us-ascii\nContent-Transfer-Encoding: 7bit\n\nx",
      audio,
      "",
  };
  for (const std::string& mail : cases) Check({"plain", mail, mail});
}

TEST(EmuppMailReading, TransferEncodingsAndCharsets) {
  // A decoded single body loses both content headers, since they no longer describe it. The euro
  // sign is spelled " EUR " with its own blanks, so "\xE2\x82\xAC5" after a blank gives two blanks
  // before EUR. In "ok\xC3 \xFFyes" the lead byte has no continuation byte, so it goes alone and
  // the blank after it stays. An unreadable body is replaced by an empty application/x-unreadable
  // part, so its place in the message is still marked.
  const aCase cases[] = {
      {"quoted-printable",
       "From: a\nContent-Type: text/plain; charset=iso-8859-1\n"
       "Content-Transfer-Encoding: quoted-printable\n\nCaf=E9 au lait, soft=\nbreak =3D ok\n",
       "From: a\n\nCaf\xE9 au lait, softbreak = ok\n"},
      {"base64 UTF-8, typography spelled in Latin-1",
       "Subject: s\nContent-Type: text/plain; charset=\"UTF-8\"\nContent-Transfer-Encoding: base64\n\n"
       "SGVsbG8g4oCcd29ybGTigJ0g4oCTIGZpbmXigKYK\n",
       "Subject: s\n\nHello \"world\" - fine...\n"},
      {"8-bit UTF-8, an emoji left out",
       "Subject: s\nContent-Type: text/plain; charset=utf-8\nContent-Transfer-Encoding: 8bit\n\n"
       "na\xC3\xAFve \xE2\x82\xAC" "5 \xF0\x9F\x98\x80!\n",
       "Subject: s\n\nna\xEFve  EUR 5 !\n", 0, 1},
      {"windows-1252",
       "Subject: s\nContent-Type: text/plain; charset=windows-1252\n\n\x93quoted\x94 \x85 \x80\n",
       "Subject: s\n\n\"quoted\" ...  EUR \n"},
      {"invalid UTF-8 bytes left out",
       "Subject: s\nContent-Type: text/plain; charset=utf-8\n\nok\xC3 \xFFyes\n",
       "Subject: s\n\nok yes\n", 0, 2},
      {"an unknown charset is unreadable",
       "Subject: s\nContent-Type: text/plain; charset=x-no-such-set\n\nabc\n",
       "Subject: s\n" + mixed + boundary + "\nContent-Type: application/x-unreadable\n\n" + boundary + "--\n", 1},
      {"an unknown transfer encoding is unreadable",
       "Subject: s\nContent-Type: text/plain\nContent-Transfer-Encoding: x-gzip64\n\nH4sI\n",
       "Subject: s\n" + mixed + boundary + "\nContent-Type: application/x-unreadable\n\n" + boundary + "--\n", 1},
  };
  for (const aCase& c : cases) Check(c);
}

TEST(EmuppMailReading, AlternativesHtmlAndNestedParts) {
  // Begins with its own Content-Type header and ends with a line end, so it can follow either a
  // Subject line as a whole message or a "--M" line as a nested part. The word "html" stands only
  // in the HTML version and would show a wrong choice.
  const std::string alternative =
      "Content-Type: multipart/alternative; boundary=\"A\"\n\n--A\n"
      "Content-Type: text/plain; charset=utf-8\nContent-Transfer-Encoding: quoted-printable\n\n"
      "Gr=C3=BC=C3=9Fe\n--A\nContent-Type: text/html\n\n<p>Gr&uuml;&szlig;e <b>html</b></p>\n--A--\n";
  // The plain version wins in either order. In the HTML case an unknown entity stays as written,
  // while "a<b</body>" gives just "a", because "<b" is read as the start of a tag. Nested parts
  // are flattened under one boundary: the preamble goes, the folded image header is joined and its
  // base64 data passes undecoded. A lone image is also wrapped as a one-part mixed message. Of an
  // attached message's headers, From and Subject are kept here and X-Other is not.
  const aCase cases[] = {
      {"the plain alternative only", "Subject: s\n" + alternative, "Subject: s\n\nGr\xFC\xDF" "e\n"},
      {"plain text after the HTML alternative",
       "Subject: s\nContent-Type: multipart/alternative;\n boundary=A\n\n--A\nContent-Type: text/html\n\n"
       "<i>no</i>\n--A\nContent-Type: text/plain\n\nyes\n--A--\n",
       "Subject: s\n\nyes\n"},
      {"HTML only",
       "Subject: s\nContent-Type: text/html; charset=utf-8\n\n<html><head><title>T</title>"
       "<style>p {color: red}</style></head><body><p>Hello&nbsp;&amp;   welcome</p><script>"
       "alert('x')</script><!-- note --><ul><li>one</li><li>two</li></ul>caf&eacute; "
       "&#8220;q&#x201D;<br>end &unknown; a<b</body></html>\n",
       "Subject: s\n\nHello & welcome\n- one\n- two\ncaf\xE9 \"q\"\nend &unknown; a\n"},
      {"an alternative inside mixed, with an image",
       "Subject: s\nContent-Type: multipart/mixed; boundary=\"M\"\n\npreamble\n--M\n" + alternative +
           "--M\nContent-Type: image/gif;\n name=\"a.gif\"\nContent-Transfer-Encoding: base64\n\n"
           "R0lGOD==\n--M--\n",
       "Subject: s\n" + mixed + boundary + "\nContent-Type: text/plain\n\nGr\xFC\xDF" "e\n" + boundary +
           "\nContent-Type: image/gif; name=\"a.gif\"\nContent-Transfer-Encoding: base64\n\nR0lGOD==\n" +
           boundary + "--\n"},
      {"a whole message that is an image",
       "Subject: s\nContent-Type: image/png\nContent-Transfer-Encoding: base64\n\niVBORw==\n",
       "Subject: s\n" + mixed + boundary + "\nContent-Type: image/png\nContent-Transfer-Encoding: base64\n\n"
           "iVBORw==\n" + boundary + "--\n"},
      {"an attached message reads as a forwarded one",
       "Subject: s\nContent-Type: multipart/mixed; boundary=M\n\n--M\nContent-Type: text/plain\n\nsee below\n"
       "--M\nContent-Type: message/rfc822\n\nFrom: =?utf-8?q?Jos=C3=A9?= <j@x.y>\nSubject: inner\n"
       "X-Other: not read\n\ninner text\n--M--\n",
       "Subject: s\n" + mixed + boundary + "\nContent-Type: text/plain\n\nsee below\n" + boundary +
           "\nContent-Type: text/plain\n\n---------- Forwarded message ----------\nFrom: Jos\xE9 <j@x.y>\n"
           "Subject: inner\n\ninner text\n---------- End of forwarded message ----------\n" + boundary + "--\n"},
  };
  for (const aCase& c : cases) Check(c);
}

TEST(EmuppMailReading, EncodedAndFoldedHeaders) {
  // A fold becomes one blank, whether the next line began with a tab or two blanks. Between two
  // encoded words the fold vanishes altogether: the blank before "second" comes from the
  // underscore in "_second". CR LF after a header is kept, and a header that ends the text gains
  // no line end.
  const aCase cases[] = {
      {"encoded words",
       "Subject: =?UTF-8?B?Q2Fmw6k=?= au lait\nFrom: =?iso-8859-1?q?Fran=E7ois?= <f@x.y>\n\nbody\n",
       "Subject: Caf\xE9 au lait\nFrom: Fran\xE7ois <f@x.y>\n\nbody\n"},
      {"folded lines joined",
       "Subject: a long\n\tsubject line\nFrom: a@b.c\n  (the sender)\n\nbody\n",
       "Subject: a long subject line\nFrom: a@b.c (the sender)\n\nbody\n"},
      {"a folded encoded subject",
       "Subject: =?utf-8?q?first_part_=E2=80=93?=\r\n =?utf-8?q?_second?=\r\n\r\nbody\r\n",
       "Subject: first part - second\r\n\r\nbody\r\n"},
      {"UTF-8 written raw", "Subject: Gr\xC3\xBC\xC3\x9F" "e\n\nx\n", "Subject: Gr\xFC\xDF" "e\n\nx\n"},
      // The line end of the last folded line is the header's; a blank
      // folded line adds nothing.
      {"folds of every kind",
       "Subject: a\r\n \r\n\t \tb\n c\r\nTo: d\n\nbody\n",
       "Subject: a b c\r\nTo: d\n\nbody\n"},
      {"a header folded at the end of the text", "From: a@b.c\nSubject: x\n y", "From: a@b.c\nSubject: x y"},
  };
  for (const aCase& c : cases) Check(c);
}

// A header folded a great many times is read in one pass, and a stop
// request ends the reading early with nothing read.
TEST(EmuppMailReading, ManyFoldsAndAStopRequest) {
  std::string mail = "From: a@b.c\nSubject: s";
  for (int i = 0; i < 100000; ++i) mail += "\n x";
  mail += "\n\nbody\n";
  const aMailReading whole = ReadMail(mail);
  EXPECT_FALSE(whole.stopped);
  const size_t subject = whole.text.find("Subject: s x x");
  // Fatal on purpose: once these 14 characters are found, the text is long enough for the substr
  // below, whose start would otherwise wrap around and throw.
  ASSERT_NE(subject, std::string::npos);
  EXPECT_EQ(whole.text.substr(whole.text.size() - 7), "\n\nbody\n");
  // Each fold's line end is gone, its blank kept.
  EXPECT_EQ(whole.text.size(), mail.size() - 100000);

  int asked = 0;
  // Answers true to the third question only. A reader that went on asking after being told to stop
  // would get false again and push asked to 4, which the check below catches.
  const aMailReading stopped = ReadMail(mail, [&] { return ++asked == 3; });
  EXPECT_TRUE(stopped.stopped);
  EXPECT_EQ(asked, 3);
  // No partly read text may come back, so a caller can't mistake it for the message.
  EXPECT_TRUE(stopped.text.empty());
}

TEST(EmuppMailReading, OnlyTheMessageAfterASeparatorIsRead) {
  // The text up to and including the separator line passes through unread; only the header after
  // it is decoded. Dropping the earlier text is left to the loading of the message.
  const std::string before = "dropped\n-~-~ cut\n";
  Check({"separator", before + "Subject: =?utf-8?q?x=C3=A9?=\n\nb\n", before + "Subject: x\xE9\n\nb\n"});
}

// Every escape and control tag form the front ends read, in every place a
// message carries text: none reaches the front end but a bookmark that is a
// word of its own, however the place encodes it.
// The backslashes of the text that begin no bookmark word.
std::vector<size_t> StrayBackslashes(const std::string& text) {
  std::vector<size_t> stray;
  // The search resumes one character further on, not after the word, so a second backslash inside
  // a bookmark word is judged by itself and found stray.
  for (size_t at = text.find('\\'); at != std::string::npos; at = text.find('\\', at + 1)) {
    size_t end = at;
    while (end < text.size() && !std::isspace(static_cast<unsigned char>(text[end]))) ++end;
    // Both sides count: in "a \!Mw5 b" the backslash at 2 follows a blank and the word runs to 7,
    // so it is a bookmark, while in "x\!Mw5" it follows a letter and is stray. The cast is needed
    // because isspace is undefined for negative values, which Latin-1 bytes give where char is
    // signed.
    const bool own = (at == 0 || std::isspace(static_cast<unsigned char>(text[at - 1]))) &&
                     IsBookMarkEscape(std::string_view(text).substr(at, end - at));
    if (!own) stray.push_back(at);
  }
  return stray;
}

TEST(EmuppMailReading, NoEscapeOfAMessageReachesTheFrontEnd) {
  for (const char* form : escapeForms)
    for (const auto& [place, mail] : MailsAround(form)) {
      SCOPED_TRACE(std::string(form) + " in " + place);
      const aMailReading reading = ReadMail(mail);
      EXPECT_TRUE(StrayBackslashes(reading.text).empty()) << reading.text;
      // What the form said is still there, as words.
      const std::string said = std::string(form).substr(1, 3);
      // A form with fewer than two characters after its first, or with '!' there, has no word to
      // look for.
      if (said.size() > 1 && said[0] != '!' && place != std::string("an attachment's name")) {
        EXPECT_NE(reading.text.find(said), std::string::npos) << reading.text;
      }
      // The client's bookmark stays as written.
      if (mail.find(QuotedPrintable(" \\!Mw5 ")) != std::string::npos || mail.find(" \\!Mw5 ") != std::string::npos ||
          place == std::string("a base64 body")) {
        // In a base64 body the bookmark can't be found by searching the mail, so that place is
        // named in the condition; a quoted-printable one is searched for in its encoded form.
        EXPECT_NE(reading.text.find(" \\!Mw5 "), std::string::npos) << reading.text;
      }
    }
}

TEST(EmuppLatin1Text, Conversions) {
  size_t dropped = 0;
  std::string utf8;
  EXPECT_TRUE(ToUtf8("\xA4", "ISO-8859-15", utf8, dropped));
  // Byte A4 is the euro sign in ISO-8859-15. Latin-1 has no such character, so it is spelled out.
  EXPECT_EQ(Utf8ToLatin1(utf8, dropped), " EUR ");
  EXPECT_FALSE(ToUtf8("x", "no-such-charset", utf8, dropped));
  // Blocks are set apart by an empty line, cells of a row by one blank.
  EXPECT_EQ(HtmlToText("<div>a</div><div>b</div><table><tr><td>1</td><td>2</td></tr></table>"),
            "a\n\nb\n\n1 2\n");
}

// Through the module: what is rendered, and the numbered warnings.
using EmuppMailModule = anEmuppFolder;

// The first call hands over the text; further calls with an empty text step through what is still
// pending. The limit of 1000 calls lets a block that never finishes fail the test instead of
// hanging it.
std::string RenderAll(anVAVPreProcessorDataBlock& block, const std::string& text) {
  std::string all, output;
  uint16_t reference = 1;
  bool done = false;
  block.vavParse(text, output, reference, done);
  all += output;
  for (int call = 0; call < 1000 && block.pendingMessages() > 0; ++call) {
    block.vavParse("", output, reference, done);
    all += output;
  }
  return all;
}

TEST_F(EmuppMailModule, DecodedTextIsReadAndUnreadablePartsAnnounced) {
  // The words in braces appear in the rendered text as they are, which lets the checks below find
  // the announcement of the unreadable part.
  WriteFile(folder / "params.txt",
            "nontextopen0 {open}\nnontextclose {close}\nunreadable {unreadable}\nspeaker one\n"
            "gender f\n");
  auto block = Block();
  ASSERT_NE(block, nullptr);
  const std::string text = RenderAll(
      *block,
      "Subject: =?utf-8?q?Caf=C3=A9?=\nContent-Type: multipart/mixed; boundary=M\n\n--M\n"
      "Content-Type: text/plain; charset=utf-8\nContent-Transfer-Encoding: base64\n\nUsOpc3Vtw6kK\n"
      "--M\nContent-Type: text/plain; charset=x-klingon\n\nqapla\n--M--\n");
  EXPECT_NE(text.find("R\xE9sum\xE9"), std::string::npos) << text;
  EXPECT_EQ(text.find("UsOpc3Vtw6kK"), std::string::npos) << text;
  // The raw text of a part in an unknown charset must not be read out; the announcement takes its
  // place.
  EXPECT_EQ(text.find("qapla"), std::string::npos) << text;
  EXPECT_NE(text.find("{open} {unreadable}  {close}"), std::string::npos) << text;
  // (The stand-in rules add messages of their own.)
  EXPECT_TRUE(Has(messages, 35713));
  EXPECT_FALSE(Has(messages, 35714));
  EXPECT_NE(TextOf(messages, 35713).find("character set \"x-klingon\""), std::string::npos);

  // Cleared so that the second mail's warnings are judged alone. It loses a character but no part,
  // so the two warning numbers swap roles.
  messages.clear();
  RenderAll(*block, "Subject: s\nContent-Type: text/plain; charset=utf-8\n\nsmile \xF0\x9F\x98\x80\n");
  EXPECT_TRUE(Has(messages, 35714));
  EXPECT_FALSE(Has(messages, 35713));
  EXPECT_NE(TextOf(messages, 35714).find("1 characters"), std::string::npos);
}

}  // namespace
