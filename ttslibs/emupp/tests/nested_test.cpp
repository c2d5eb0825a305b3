// Forwarded and quoted messages, non-text announcements and audio attachments.

#include <gtest/gtest.h>
#include <unistd.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>

#include "emupp/attachment.h"
#include "emupp/nested_parts.h"
#include "emupp_fixture.h"
#include "render_kit.h"

namespace {

// Mails and hand-built element trees go through a render kit, and the rendered text, the numbered
// messages and the files left on disk are compared with what is expected. The first tests cover
// quotations and forwards, which switch to another voice and back, and then the announcements of
// non-text parts. The fixture tests after them unpack audio attachments: a mail is loaded,
// rendering it writes the sound and a command file into the attachment folder, and both are read
// back. They share the process's working directory and attachment folder, so the set-up and
// tear-down order matters.
size_t Count(const std::string& text, const std::string& part) {
  size_t n = 0;
  // Stepping on by one character, not by the length of part, counts overlapping hits as well.
  for (size_t at = text.find(part); at != std::string::npos; at = text.find(part, at + 1)) ++n;
  return n;
}

TEST(EmuppQuoted, RunsBecomeQuotedMessages) {
  aRenderKit kit;
  anEMAILMessage top(kit.context(), kit.resources());
  auto element = std::make_unique<aQuotedElement>(4, 0, kit.context(), kit.resources());
  for (const char* text : {"> a\n", "> b\n", "ok\n", "two words\n"})
    element->addChild(std::make_unique<aMessageLine>(kit.context(), text, 1, &top));
  aQuotedElement& quoted = *element;
  quoted.splitQuotes();
  ASSERT_EQ(quoted.childList().size(), 2u);
  // 'ok' has fewer than two words: it stays in the run.
  const auto* message = dynamic_cast<const aQuotedMessage*>(quoted.childList()[0].get());
  // A null message would be dereferenced below, so the test has to stop here.
  ASSERT_NE(message, nullptr);
  EXPECT_EQ(message->depth, 1);
  // Slot 7 of the attribute table gives the same number as depth, but as text.
  EXPECT_STREQ(message->attributeTable().get(7), "1");
  std::vector<std::string> cooked;
  for (const auto& line : message->childList()) cooked.push_back(line->cookedForm());
  // The cooked form has lost the quote mark and its blank: "> a\n" has become "a\n". The unmarked
  // "ok\n" is unchanged.
  EXPECT_EQ(cooked, (std::vector<std::string>{"a\n", "b\n", "ok\n"}));
  // An unmarked line of two words ends the run and stays beside the message as a plain line, which
  // makes the second child.
  EXPECT_STREQ(quoted.childList()[1]->cookedForm(), "two words\n");
}

TEST(EmuppQuoted, PrefixesAndInitials) {
  aRenderKit kit;
  aQuotedElement quoted(1, 0, kit.context(), kit.resources());
  EXPECT_EQ(quoted.quotePrefixLength("> a"), 2);
  // Blanks before the mark count too: two blanks and the bar make 3. Below, two letters, the mark
  // and one blank make 4.
  EXPECT_EQ(quoted.quotePrefixLength("  |a"), 3);
  EXPECT_EQ(quoted.quotePrefixLength("JS> hi"), 4);
  // The initials are left behind by the prefix call before, so this has to follow the call for the
  // "JS> hi" line.
  EXPECT_EQ(quoted.quoterInitials(), "JS");
  EXPECT_EQ(quoted.quotePrefixLength("plain"), 0);
  const std::string longInitials = std::string(300, 'x') + "> a";
  EXPECT_EQ(quoted.quotePrefixLength(longInitials.c_str()), 0);  // cut at 127 letters
  EXPECT_EQ(quoted.quoterInitials().size(), 127u);

  anEMAILMessage top(kit.context(), kit.resources());
  aQuotedElement initials(2, 0, kit.context(), kit.resources());
  for (const char* text : {"JS> first\n", "JS> second\n"})
    initials.addChild(std::make_unique<aMessageLine>(kit.context(), text, 1, &top));
  initials.advance();
  // After advance() the quoter's initials stand in slot 1 of the quoted message. The cast to a
  // reference throws if the child is of another type, which fails the test.
  EXPECT_STREQ(dynamic_cast<aTextElement&>(*initials.childList()[0]).attributeTable().get(1), "JS");
}

TEST(EmuppQuoted, MessageReadsQuotationInTheNextVoice) {
  aRenderKit kit;
  auto message = kit.load("> a\n> b\nok\n");
  const std::string text = kit.renderAll(*message);
  // The letter of the gender escape tells the voices apart: f is the outer message's voice, m the
  // one that reads the quotation.
  const std::string g0 = "\\!br \\!uSf", g1 = "\\!br \\!uSm";
  const size_t open = text.find("{short_silence} {quotedopen} 1 {quotedclose} {break}\n");
  ASSERT_NE(open, std::string::npos) << text;
  // The voice changes before the quotation is announced. If the switch were missing, find would
  // give npos, which is not below open, so this fails too.
  EXPECT_LT(text.find(g1), open);
  EXPECT_NE(text.find("a \nb \n"), std::string::npos) << text;
  // Back to the first voice before 'ok'.
  const size_t back = text.rfind(g0);
  EXPECT_GT(back, open);
  // This check also catches a missing switch back, because npos passes the comparison above but
  // cannot be below a position.
  EXPECT_LT(back, text.find("ok \n"));
  EXPECT_NE(text.find("{short_silence}\n{returntext}\n"), std::string::npos);
  EXPECT_EQ(NumbersOf(kit.messages), std::vector<uint16_t>{});
}

TEST(EmuppForwarded, NestingDeeperThanTheVoices) {
  aRenderKit kit;
  // Three forwards open inside one another and three end lines close them, so "end" belongs to the
  // outermost message again.
  auto message = kit.load(
      "top\n\n----- Forwarded message -----\none\n\n----- Forwarded message -----\ntwo\n\n"
      "----- Forwarded message -----\nthree\n----- End of forwarded message -----\n"
      "----- End of forwarded message -----\n----- End of forwarded message -----\nend\n");
  const std::string text = kit.renderAll(*message);
  for (const char* depth : {" 1 ", " 2 ", " 3 "})
    EXPECT_NE(text.find(std::string("{forwardedopen}") + depth + "{forwardedclose}"), std::string::npos)
        << depth << text;
  // Two speakers: the second and third push keep the second voice.
  std::vector<uint16_t> pushes;
  for (uint16_t n : NumbersOf(kit.messages))
    if (n == 35202) pushes.push_back(n);
  // The first push moves from the first voice to the second without a warning. Only the two deeper
  // ones find no further speaker, so three levels give two warnings.
  EXPECT_EQ(pushes.size(), 2u);
  const size_t three = text.find("three");
  EXPECT_GT(three, text.rfind("\\!uSm", three));
  // Each of the three levels announces its return, also those whose push did not change the voice.
  EXPECT_EQ(Count(text, "{returntext}"), 3u);
  EXPECT_LT(text.find("three"), text.find("end \n"));
}

TEST(EmuppForwarded, EmptyForwardStillGivesTheVoiceBack) {
  aRenderKit kit;
  aMessageResources resources = kit.resources();
  aForwardedEMAILMessage forwarded(1, kit.context(), resources);
  forwarded.advance();  // nothing in it: done at once
  EXPECT_TRUE(forwarded.isDone());
  forwarded.setStream(&kit.out);
  forwarded.render();
  const std::string text = kit.take();
  // Even without content the switch to the second voice and the way back are both written. Leaving
  // out either one would shift the voice of what follows.
  EXPECT_NE(text.find("\\!uSm"), std::string::npos);
  EXPECT_NE(text.find("\\!uSf"), std::string::npos);
  EXPECT_NE(text.find("{returntext}"), std::string::npos);
}

TEST(EmuppNonText, AnnouncementsCountOverTheModule) {
  aRenderKit kit;
  // A new region is made for each call, so the running number cannot live in the region. take()
  // hands over the text since the last call, which lets the results be compared whole.
  const auto announce = [&](const char* kind) {
    aNonTextRegion region(kind, kit.context());
    region.setStream(&kit.out);
    region.render();
    return kit.take();
  };
  // The first two announcements have opening texts of their own, and from the third on the "rest"
  // text is used. A kind without a word, such as image/gif, leaves just the two blanks.
  EXPECT_EQ(announce("image/gif"), "{nontextopen0}  {nontextclose} {break} ");
  EXPECT_EQ(announce("audio/x-wav"), "{nontextopen1} {xwav}  {nontextclose} {break} ");
  EXPECT_EQ(announce("uuencoded"), "{nontextopenrest} {uuencoded}  {nontextclose} {break} ");
  EXPECT_EQ(announce("image/gif"), "{nontextopenrest}  {nontextclose} {break} ");
  // Text graphics draw on the same count as regions, so this is the fifth announcement.
  aGraphicElement graphic(2, kit.context());
  graphic.setStream(&kit.out);
  graphic.render();
  EXPECT_EQ(kit.take(), "{nontextopenrest} {asciigraphic}  {nontextclose} {break} ");
  EXPECT_EQ(kit.speakers.nonTextCount, 5);
}

// Runs each test of the suite in a work folder of its own, with the
// process's attachment folder emptied before and after.
class EmuppAudioAttachment : public ::testing::Test {
 protected:
  void SetUp() override {
    previous = std::filesystem::current_path();
    // Process id and test name keep parallel runs and the tests of this suite apart.
    folder = std::filesystem::temp_directory_path() /
             ("emupp_audio_" + std::to_string(getpid()) + "_" +
              ::testing::UnitTest::GetInstance()->current_test_info()->name());
    std::filesystem::remove_all(folder);
    std::filesystem::create_directories(folder / "work");
    std::filesystem::current_path(folder / "work");
    attachments = AttachmentFolder();
    // An empty path would make the directory iterator in Empty throw, so set-up stops here.
    ASSERT_FALSE(attachments.empty());
    Empty(attachments);
  }
  void TearDown() override {
    // The working directory lies inside folder, so the process leaves it before the tree is
    // deleted.
    std::filesystem::current_path(previous);
    std::filesystem::remove_all(folder);
    std::filesystem::remove_all(attachments);
  }
  static void Empty(const std::filesystem::path& path) {
    // The entries go but the folder itself stays, so the path in attachments remains valid.
    for (const auto& entry : std::filesystem::directory_iterator(path)) std::filesystem::remove_all(entry);
  }
  static std::string Read(const std::filesystem::path& path) {
    std::ifstream in(path, std::ios::binary);
    // A missing file reads as an empty string, so a comparison with expected content fails instead
    // of throwing.
    return std::string(std::istreambuf_iterator<char>(in), {});
  }
  static std::string Mail(const std::string& name, const std::string& data) {
    return "Content-Type: multipart/mixed; boundary=\"B\"\n\n--B\nContent-Type: text/plain\n\nhi\n"
           "--B\nContent-Type: audio/x-aiff; name=\"" + name +
           "\"\nContent-Transfer-Encoding: base64\n\n" + data + "\n--B--\n";
  }
  // Regular files below a folder.
  static size_t Files(const std::filesystem::path& path) {
    size_t n = 0;
    // Directories add nothing, so the work folder alone counts as 0.
    for (const auto& entry : std::filesystem::recursive_directory_iterator(path))
      n += entry.is_regular_file();
    return n;
  }
  std::filesystem::path previous, folder, attachments;
};

TEST_F(EmuppAudioAttachment, PlainNameIsUnpackedIntoTheAttachmentFolder) {
  aRenderKit kit;
  auto message = kit.load(Mail("s.aiff", "AAECAwQ="));
  const std::string text = kit.renderAll(*message);
  EXPECT_NE(text.find("{xaiff}"), std::string::npos);
  // The length is given because the data begins with a zero byte, at which a plain literal would
  // end.
  EXPECT_EQ(Read(attachments / "s.aiff"), std::string("\0\1\2\3\4", 5));
  EXPECT_EQ(Read(attachments / "audioCommandFile"), "playaiff s.aiff\n");
  EXPECT_EQ(Files(attachments), 2u);  // no temporary left
  EXPECT_EQ(Files(folder), 0u);       // nothing in the folder the engine runs in
  EXPECT_EQ(NumbersOf(kit.messages), std::vector<uint16_t>{});
  // Only the user may look into it.
  EXPECT_EQ(std::filesystem::status(attachments).permissions() & std::filesystem::perms::all,
            std::filesystem::perms::owner_all);
}

TEST_F(EmuppAudioAttachment, NoFileIsEverReplaced) {
  // An attachment named like the engine, beside the engine.
  WriteFile("tts", "engine");
  aRenderKit kit;
  auto first = kit.load(Mail("tts", "AAECAwQ="));
  kit.renderAll(*first);
  EXPECT_EQ(Read("tts"), "engine");
  EXPECT_EQ(Read(attachments / "tts"), std::string("\0\1\2\3\4", 5));
  // The same names again: the files there stay, the new one is numbered.
  auto second = kit.load(Mail("tts", "BQY="));
  kit.renderAll(*second);
  EXPECT_EQ(Read(attachments / "tts"), std::string("\0\1\2\3\4", 5));
  EXPECT_EQ(Read(attachments / "tts-1"), std::string("\5\6", 2));
  // The command file is the exception to the numbering: it is written afresh and names just the
  // latest sound.
  EXPECT_EQ(Read(attachments / "audioCommandFile"), "playaiff tts-1\n");
  WriteFile(attachments / "s.x.aiff", "kept");
  auto third = kit.load(Mail("s.x.aiff", "Bw=="));
  kit.renderAll(*third);
  EXPECT_EQ(Read(attachments / "s.x.aiff"), "kept");
  // The number goes before the first dot, not the last: s.x.aiff becomes s-1.x.aiff.
  EXPECT_EQ(Read(attachments / "s-1.x.aiff"), "\7");
  EXPECT_EQ(Read("tts"), "engine");
  EXPECT_EQ(Files(folder), 1u);
  EXPECT_EQ(NumbersOf(kit.messages), std::vector<uint16_t>{});
}

// Names a mail may give that the command file must not take as anything but
// a file of the folder: an option, or the command file itself.
TEST_F(EmuppAudioAttachment, NamesThatCouldMisleadTheCommandFile) {
  struct aCase {
    const char* name;
    const char* stored;
    const char* command;
  };
  // A name with a leading hyphen is stored unchanged, but the command gets "./" before it so that
  // the player reads a file and not an option. The command file's own name is numbered like any
  // name already taken.
  const aCase cases[] = {
      {"-rf.aiff", "-rf.aiff", "playaiff ./-rf.aiff\n"},
      {"--help", "--help", "playaiff ./--help\n"},
      {"audioCommandFile", "audioCommandFile-1", "playaiff audioCommandFile-1\n"},
  };
  for (const aCase& c : cases) {
    SCOPED_TRACE(c.name);
    // The cases share one fixture, and files left from the case before would spoil the names and
    // the count of 2.
    Empty(attachments);
    aRenderKit kit;
    auto message = kit.load(Mail(c.name, "AAECAwQ="));
    kit.renderAll(*message);
    EXPECT_EQ(Read(attachments / c.stored), std::string("\0\1\2\3\4", 5));
    EXPECT_EQ(Read(attachments / "audioCommandFile"), c.command);
    EXPECT_EQ(Files(attachments), 2u);
    EXPECT_EQ(NumbersOf(kit.messages), std::vector<uint16_t>{});
  }
}

// A sound part that the message's length limit cuts is announced but not
// written; one that ends before the cut is written whole.
TEST_F(EmuppAudioAttachment, ASoundPartCutWithTheMessageIsNotWritten) {
  std::string lines;
  // This many data lines, with the headers before them, take the mail past its length limit.
  for (int i = 0; i < anEMAILMessage::longestMessage; ++i) lines += "AAAA\n";
  aRenderKit kit;
  auto cut = kit.load(Mail("cut.aiff", lines));
  const std::string text = kit.renderAll(*cut);
  EXPECT_NE(text.find("{xaiff}"), std::string::npos);
  EXPECT_TRUE(Has(kit.messages, 35710));
  // 35710 comes whenever the message is cut, 35720 only when the cut falls into a sound part. The
  // second mail shows the difference, since there the cut falls into the text after the sound.
  EXPECT_TRUE(Has(kit.messages, 35720));
  EXPECT_EQ(Files(attachments), 0u);

  aRenderKit whole;
  auto message = whole.load(
      "Content-Type: multipart/mixed; boundary=\"B\"\n\n--B\nContent-Type: audio/x-aiff; name=\"whole.aiff\"\n"
      "Content-Transfer-Encoding: base64\n\nAAECAwQ=\n--B\nContent-Type: text/plain\n\n" + lines + "--B--\n");
  whole.renderAll(*message, 20000);
  EXPECT_TRUE(Has(whole.messages, 35710));
  EXPECT_FALSE(Has(whole.messages, 35720));
  EXPECT_EQ(Read(attachments / "whole.aiff"), std::string("\0\1\2\3\4", 5));
}

TEST_F(EmuppAudioAttachment, AGoneFolderIsMadeAnew) {
  std::filesystem::remove_all(attachments);
  const std::filesystem::path made = AttachmentFolder();
  EXPECT_TRUE(std::filesystem::is_directory(made));
  EXPECT_NE(made, attachments);
  std::filesystem::remove_all(made);
  // The folder made above is gone again, so the member gets a live one for TearDown to remove.
  attachments = AttachmentFolder();
}

TEST_F(EmuppAudioAttachment, OtherNamesWriteNothing) {
  for (const char* name : {"../s.aiff", "..", "$(x)", "a|b", ""}) {
    SCOPED_TRACE(name);
    aRenderKit kit;
    auto message = kit.load(Mail(name, "AAECAwQ="));
    kit.renderAll(*message);
    // The empty name is only required to write nothing, and no message is demanded for it.
    if (*name != '\0') {
      EXPECT_TRUE(Has(kit.messages, 35721));
    }
    EXPECT_EQ(Files(attachments), 0u);
    EXPECT_EQ(Files(folder), 0u);
  }
  EXPECT_TRUE(IsPlainFileName("a-b_c.1.aiff"));
  EXPECT_FALSE(IsPlainFileName("a/b"));
}

TEST_F(EmuppAudioAttachment, FailureLeavesNothingBehind) {
  // A folder stands where the command file would go: 35712 with the file
  // and the system's reason, and rendering goes on.
  std::filesystem::create_directory(attachments / "audioCommandFile");
  aRenderKit kit;
  auto message = kit.load(Mail("s.aiff", "AAECAwQ=") + "after\n");
  const std::string text = kit.renderAll(*message);
  EXPECT_TRUE(Has(kit.messages, 35712));
  EXPECT_NE(TextOf(kit.messages, 35712).find("audioCommandFile: Is a directory"), std::string::npos)
      << TextOf(kit.messages, 35712);
  // The sound had no command file to go with it, so it is not kept either. The directory in the
  // way is not a regular file and does not count.
  EXPECT_EQ(Files(attachments), 0u);
  EXPECT_NE(text.find("after"), std::string::npos);
}

TEST_F(EmuppAudioAttachment, AnUnusableTemporaryFolderIsNamedWithItsReason) {
  // No folder can be made under /proc/self, even by root.
  std::filesystem::remove_all(attachments);
  const char* before = std::getenv("TMPDIR");
  // The text is copied because setenv may invalidate the pointer from getenv. The null check on
  // before keeps an unset variable apart from an empty one when it is restored.
  const std::string kept = before != nullptr ? before : "";
  ::setenv("TMPDIR", "/proc/self", 1);
  aRenderKit kit;
  auto message = kit.load(Mail("s.aiff", "AAECAwQ=") + "after\n");
  const std::string text = kit.renderAll(*message);
  if (before != nullptr) ::setenv("TMPDIR", kept.c_str(), 1);
  else ::unsetenv("TMPDIR");
  EXPECT_NE(TextOf(kit.messages, 35712).find("s.aiff (cannot make a folder in /proc/self: No such file or directory)"),
            std::string::npos)
      << TextOf(kit.messages, 35712);
  EXPECT_NE(text.find("after"), std::string::npos);
  // This works only with TMPDIR restored, and gives TearDown a folder to remove.
  attachments = AttachmentFolder();
}

}  // namespace
