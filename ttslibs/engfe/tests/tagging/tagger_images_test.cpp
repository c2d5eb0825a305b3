/*
 * Tests the binary images that stand beside the endings file and the uncompacted disambiguation
 * file and are loaded in place of the text. Each test writes a text, makes its image, may then
 * alter either one, and loads. A good image must answer exactly as the text does; a damaged one
 * must be named in one warning and the text read instead; one made from another text is passed
 * over silently. Since the answers are meant to be equal, the tests also look at whether image
 * data is held.
 */
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <functional>
#include <iterator>
#include <string>
#include <vector>

#include "cppbase/message_list.h"
#include "engfe/tagging/tagger_images.h"
#include "engfe/tagging/tagger_data.h"
#include "tagging/tagger_fixture.h"

namespace {

// A duplicate ending (the later line wins), a CRLF line and a last line
// without a line end.
const std::string Endings = "ing\tVBG/9\tNN/2\nly\tRB/5\nly\tJJ/1\tRB/2\r\nous\tJJ/7";

std::string ReadBytes(const std::string &Path) {
  std::ifstream in(Path, std::ios::binary);
  return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

// The endings file and its image written in a new folder; Change, when
// given, edits the image's bytes or the text after the image is made.
aTaggerFilePaths FilesWithImage(const std::string &Label, const std::function<void(aTaggerFilePaths &)> &Change = {}) {
  aTaggerFilePaths paths = WriteMinimalTaggerFiles(NewTestFolder(Label));
  WriteTestFile(paths.endings, Endings);
  std::string problem;
  EXPECT_TRUE(WriteEndingsImage(paths.endings, problem)) << problem;
  if (Change) Change(paths);
  return paths;
}

// Asks for three endings the text has and two it lacks, the empty one among them. The order must
// stay that of TextAnswers, which is compared place by place.
std::vector<std::string> Answers(const engparts &Tagger) {
  std::vector<std::string> answers;
  for (const char *ending : {"ing", "ly", "ous", "ed", ""}) {
    const char *values = Tagger.endingsTable->find(ending);
    answers.push_back(values == nullptr ? "(none)" : values);
  }
  return answers;
}

// For ly this is the later line, without the carriage return that ended it in the file.
const std::vector<std::string> TextAnswers = {"VBG/9\tNN/2", "JJ/1\tRB/2", "JJ/7", "(none)", "(none)"};

// The image's data is null when the table was read from the text, which is the only sign of the
// source once the answers agree.
bool UsesImage(const engparts &Tagger) { return Tagger.endingsTable->image.data() != nullptr; }

void EditImage(aTaggerFilePaths &Paths, const std::function<void(std::string &)> &Edit) {
  const std::string name = TextImageName(Paths.endings);
  std::string bytes = ReadBytes(name);
  Edit(bytes);
  WriteTestFile(name, bytes);
}

} // namespace

TEST(EndingsImage, AnswersAsTheTextDoesWithoutMessages) {
  aTestTagger t(FilesWithImage("endingsimage"));
  t.loadAll();
  EXPECT_TRUE(UsesImage(*t.tagger));
  EXPECT_EQ(t.messageNumbers(), std::vector<uint16_t>{});
  EXPECT_EQ(Answers(*t.tagger), TextAnswers);
}

TEST(EndingsImage, DamagedImageIsNamedAndTheTextRead) {
  // The edits go from coarse to fine. The first six break something that can be seen from the
  // layout: the total size, the start of the header, the final NUL, or slot 0, whose eight bytes
  // follow the 48 of the header. The last two keep the layout intact, so only comparing the hash
  // finds them: one changes a letter of ly's value, the other flips a bit of the stored hash
  // itself. All eight must end in the same single warning and the text's answers.
  const struct {
    const char *label;
    std::function<void(std::string &)> edit;
    const char *problem;
  } cases[] = {
      {"truncated", [](std::string &b) { b.resize(b.size() - 1); }, "its sizes do not add up"},
      {"header", [](std::string &b) { b.resize(20); }, "not an image of this kind and version"},
      {"magic", [](std::string &b) { b[0] = 'X'; }, "not an image of this kind and version"},
      {"older", [](std::string &b) { b[7] = 1; }, "not an image of this kind and version"},
      {"nul", [](std::string &b) { b.back() = 'x'; }, "its text does not end in a NUL"},
      {"slot", [](std::string &b) { std::fill(b.begin() + 48, b.begin() + 56, '\x7F'); }, "slot 0 points outside its text"},
      // Sound in structure, other answers: a letter of a value, a word of the header's hash.
      {"letter", [](std::string &b) { b[b.find("RB/2")] = 'X'; }, "its words or text are not those written"},
      {"hash", [](std::string &b) { b[40] = static_cast<char>(b[40] ^ 1); }, "its words or text are not those written"},
  };
  for (const auto &c : cases) {
    aTestTagger t(FilesWithImage(std::string("endingsdamaged") + c.label,
                                 [&](aTaggerFilePaths &p) { EditImage(p, c.edit); }));
    t.loadAll();
    EXPECT_FALSE(UsesImage(*t.tagger)) << c.label;
    ASSERT_EQ(t.messageNumbers(), std::vector<uint16_t>{37232}) << c.label;
    EXPECT_NE(t.messageText(0).find(std::string("is damaged (") + c.problem + "); the file itself is read."),
              std::string::npos)
        << t.messageText(0);
    EXPECT_EQ(Answers(*t.tagger), TextAnswers) << c.label;
  }
}

// The second text puts est in place of ing, so its size equals that of the text the image was made
// from and a comparison of sizes alone would accept the image. Finding no ing then proves that the
// new text was read. No message is expected, as a text edited after its image was made is not
// damage.
TEST(EndingsImage, ImageOfAnotherTextIsPassedOver) {
  // A longer text, and one of the same size whose bytes differ.
  for (const std::string &text : {Endings + "\ned\tVBD/3", std::string(Endings).replace(0, 3, "est")}) {
    aTestTagger t(FilesWithImage("endingsstale", [&](aTaggerFilePaths &p) { WriteTestFile(p.endings, text); }));
    t.loadAll();
    EXPECT_FALSE(UsesImage(*t.tagger));
    EXPECT_EQ(t.messageNumbers(), std::vector<uint16_t>{});
    EXPECT_EQ(t.tagger->endingsTable->find("ing") == nullptr, text.starts_with("est")) << text;
  }
}

// The kit builds an image from the bytes it stamped: the readers of bytes
// never open the file they name.
TEST(TaggerImages, TablesAreBuiltFromTheBytesGiven) {
  const aString missing("/nonexistent/xengusg.endings");
  aMessageList messages(true);
  const auto endings = ReadEndingsText(Endings, missing, messages);
  std::vector<std::string> answers;
  for (const char *ending : {"ing", "ly", "ous"}) answers.emplace_back(endings->find(ending));
  EXPECT_EQ(answers, (std::vector<std::string>{"VBG/9\tNN/2", "JJ/1\tRB/2", "JJ/7"}));
  // The dog line has a tag but no count, so it is dropped with a warning and one line remains. The
  // message list is shared with the endings read above, so a count of 1 also shows that the
  // repeated ly raised no warning.
  const auto lines = ReadUncompactedDisambiguationText("cat\tNN/3\ndog\tNN\n", missing, messages);
  ASSERT_EQ(lines->count, 1u);
  EXPECT_STREQ(lines->entry(0), "cat\tNN/3");
  // The warning about the bad line names the file it was said to come from.
  ASSERT_EQ(messages.messageCount(), 1u);
  EXPECT_NE(messages.formatMessage(*messages.firstMessage(), false).find(missing.text()), std::string::npos);
}

TEST(EndingsImage, NoImageOfATextWithWarnings) {
  aTaggerFilePaths paths = WriteMinimalTaggerFiles(NewTestFolder("endingsbad"));
  WriteTestFile(paths.endings, "ing\nly\tRB/5\n");
  std::string problem;
  EXPECT_FALSE(WriteEndingsImage(paths.endings, problem));
  EXPECT_NE(problem.find("does not load without messages"), std::string::npos) << problem;
  // ReadBytes gives an empty string for a file it cannot open, so this holds when no image was
  // left behind.
  EXPECT_TRUE(ReadBytes(TextImageName(paths.endings)).empty());
}

namespace {

std::vector<std::string> Lines(const anUncompactedDisambiguation &Table) {
  std::vector<std::string> lines;
  for (uint32_t i = 0; i < Table.count; ++i) lines.emplace_back(Table.entry(i));
  return lines;
}

std::vector<uint16_t> Numbers(const aMessageList &Messages) {
  std::vector<uint16_t> numbers;
  for (const aMessage *m = Messages.firstMessage(); m != nullptr; m = m->next()) numbers.push_back(m->messageNumber());
  return numbers;
}

} // namespace

TEST(UncompactedImage, MappedLinesAreTheTextsAndADamagedImageIsNamed) {
  const std::string path = NewTestFolder("uncompactedimage") + "/xengusg.disamb.unc";
  // One line ends in CRLF and the last has no line end; neither may show in the lines the image
  // gives back.
  WriteTestFile(path, "cat\tNN/3\r\ndog\tNN/5\tVB/1\nis\tBEZ/30");
  const std::vector<std::string> lines = {"cat\tNN/3", "dog\tNN/5\tVB/1", "is\tBEZ/30"};
  std::string problem;
  ASSERT_TRUE(WriteUncompactedImage(path, problem)) << problem;
  aMessageList messages(true);
  const auto mapped = LoadUncompactedDisambiguation(aString(path.c_str()), messages);
  EXPECT_NE(mapped->image.data(), nullptr);
  EXPECT_EQ(Lines(*mapped), lines);
  EXPECT_EQ(Numbers(messages), std::vector<uint16_t>{});

  const std::string image = ReadBytes(TextImageName(path));
  const struct {
    std::string bytes;
    const char *problem;
  } cases[] = {{image.substr(0, 48) + image.substr(52), "its sizes do not add up"},
               {std::string(image).replace(48, 4, "\xFF\xFF\xFF\x0F"), "line 0 points outside its text"},
               {std::string(image).replace(12, 4, std::string(4, '\0')).substr(0, 48) + image.substr(60), "it has no lines"},
               {std::string(image).replace(image.find("dog"), 3, "dig"), "its words or text are not those written"}};
  for (const auto &c : cases) {
    WriteTestFile(TextImageName(path), c.bytes);
    aMessageList warned(true);
    const auto read = LoadUncompactedDisambiguation(aString(path.c_str()), warned);
    EXPECT_EQ(read->image.data(), nullptr) << c.problem;
    EXPECT_EQ(Lines(*read), lines) << c.problem;
    ASSERT_EQ(Numbers(warned), std::vector<uint16_t>{37234}) << c.problem;
    EXPECT_NE(warned.formatMessage(*warned.firstMessage(), false).find(c.problem), std::string::npos)
        << warned.formatMessage(*warned.firstMessage(), false);
  }
}

// An image as the kit wrote it (its last change as the kit marked it) is
// not hashed; its lines are still checked, and any image written since is
// hashed.
TEST(UncompactedImage, OnlyTheImageAsWrittenSkipsTheHash) {
  const std::string path = NewTestFolder("uncompactedmark") + "/xengusg.disamb.unc";
  WriteTestFile(path, "cat\tNN/3\ndog\tNN/5\tVB/1\n");
  const std::vector<std::string> lines = {"cat\tNN/3", "dog\tNN/5\tVB/1"};
  const std::vector<std::string> changed = {"cat\tNN/3", "dog\tNN/5\tVB/7"};
  std::string problem;
  ASSERT_TRUE(WriteUncompactedImage(path, problem)) << problem;
  const std::string image = ReadBytes(TextImageName(path));
  // Must be read before the cases rewrite the image, since this is the time that the kit's mark
  // agrees with.
  const auto written = std::filesystem::last_write_time(TextImageName(path));
  // Past the bytes the mark is taken from.
  const std::string letterChanged = std::string(image).replace(image.find("VB/1"), 4, "VB/7");
  // The first two cases hold the same altered bytes and differ only in the file time. With the old
  // time restored the hash is skipped and the altered line VB/7 is served; with a new time the
  // hash is checked and the image refused. The third shows that a bad line offset is refused even
  // when the time matches. The fourth is the untouched image with a new time: it is hashed, passes
  // and is used.
  const struct {
    std::string bytes;
    bool timeGivenBack;
    const std::vector<std::string> *mapped;  // null: refused, the text read
  } cases[] = {{letterChanged, true, &changed},
               {letterChanged, false, nullptr},
               {std::string(image).replace(48, 4, "\xFF\xFF\xFF\x0F"), true, nullptr},
               {image, false, &lines}};
  for (const auto &c : cases) {
    std::filesystem::remove(TextImageName(path));
    WriteTestFile(TextImageName(path), c.bytes);
    // This has to follow the write, which sets a new time of its own.
    if (c.timeGivenBack) std::filesystem::last_write_time(TextImageName(path), written);
    aMessageList messages(true);
    const auto read = LoadUncompactedDisambiguation(aString(path.c_str()), messages);
    EXPECT_EQ(read->image.data() != nullptr, c.mapped != nullptr) << c.timeGivenBack;
    EXPECT_EQ(Lines(*read), c.mapped != nullptr ? *c.mapped : lines) << c.timeGivenBack;
    // A refused image leaves exactly one warning, and an accepted one leaves none, whether or not
    // it was hashed.
    EXPECT_EQ(Numbers(messages).size(), c.mapped != nullptr ? 0u : 1u) << c.timeGivenBack;
  }
}
