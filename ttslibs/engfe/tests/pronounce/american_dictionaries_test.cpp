// Loading the American dictionaries in the front end's set-up: the three
// files read and shared, and the failures of short or missing files.

#include <gtest/gtest.h>
#include <unistd.h>

#include <cstring>
#include <filesystem>
#include <string>

#include "module/engfe_test_support.h"
#include "pronounce/american_dictionary_writer.h"
#include "tagging/tagger_test_files.h"

namespace {

// Gives each case a folder with the other set-up files already in place. The dictionary files are
// not among them, so a case calls kit.write() before setUp() and then reads the outcome from the
// run's messages or its front end.
class AmericanDictionariesTest : public ::testing::Test {
 protected:
  void SetUp() override { newFolder(); }
  void TearDown() override {
    // A test may have made several folders, and all of them go, not just the current one.
    for (const auto& made : folders) std::filesystem::remove_all(made);
  }
  // Loaded files stay with the process under their names: every case
  // writes its files into a folder of its own.
  void newFolder() {
    // The counter is static because the test object is made anew for every test and a member would
    // start at 1 again. The process id keeps test programs that run at the same time apart.
    static int made = 0;
    folder = std::filesystem::temp_directory_path() /
             ("engfe_dicts_" + std::to_string(getpid()) + "_" + std::to_string(++made));
    std::filesystem::create_directories(folder);
    folders.push_back(folder);
    for (const char* name : {"xengusg.phondef", "lengusg.speak.m", "lengusg.ftspec.b", "xengusg.cache"})
      std::filesystem::copy_file(theKit + "/" + name, folder / name);
    for (const char* name : KitTaggerFiles) std::filesystem::copy_file(theKit + "/" + name, folder / name);
  }

  // Not to be confused with SetUp() above, from which it differs by one capital: this one runs the
  // front end's set-up on the current folder.
  std::unique_ptr<anEnglishSetupRun> setUp() {
    return std::make_unique<anEnglishSetupRun>(std::vector<std::string>{"-dd", folder.string()});
  }

  // The kit sorts its lines and puts a first line of three bytes before them, so "city" starts at
  // 3, "make" at 16 and "matter" at 28, and the text is 43 bytes long.
  anAmericanDictionaryKit kit{{"make m\"Ak/v", "matter m\"@tR/n", "city s\"ItE/n"}};
  std::filesystem::path folder;
  std::vector<std::filesystem::path> folders;
};

TEST_F(AmericanDictionariesTest, TheThreeFilesAreReadOnceAndShared) {
  kit.write(folder);
  auto first = setUp();
  ASSERT_FALSE(first->failed()) << ::testing::PrintToString(first->numbers());
  const anAmericanDictionaries& d = first->frontEnd()->pronunciation.americanDictionaries();
  EXPECT_EQ(std::string(d.dict, d.dictEnd), kit.text);
  EXPECT_EQ(d.dictSize, static_cast<int32_t>(kit.text.size()));
  EXPECT_TRUE(std::equal(kit.index.begin(), kit.index.end(), d.tindex));
  // Each part as written, closed by two zero words, and the word after it
  // reads zero: a walk never leaves its part.
  for (const auto& [part, read] : {std::pair{&kit.first, d.dictRym}, std::pair{&kit.second, d.dictRym2},
                                   std::pair{&kit.third, d.dictRym1}}) {
    // The kit's vectors carry two closing zeros that write() leaves out of the file, hence the 2
    // taken off to get the words really stored there. Mind the names: the second part is read
    // through dictRym2 and the third through dictRym1.
    const std::size_t count = part->size() - 2;
    EXPECT_TRUE(std::equal(part->begin(), part->begin() + count, read));
    EXPECT_EQ(read[count - 2], 0u);
    EXPECT_EQ(read[count - 1], 0u);
    EXPECT_EQ(read[count], 0u);
  }
  // The first run is still alive here, so equal addresses mean shared data and not memory that was
  // freed and used again.
  auto second = setUp();
  ASSERT_FALSE(second->failed());
  const anAmericanDictionaries& shared = second->frontEnd()->pronunciation.americanDictionaries();
  EXPECT_EQ(shared.dict, d.dict);
  EXPECT_EQ(shared.tindex, d.tindex);
  EXPECT_EQ(shared.dictRym, d.dictRym);
}

// A file whose parts the search could walk out of (a part's last words, or
// the word after it, not zero) is read into copies closed by two zeros.
TEST_F(AmericanDictionariesTest, APartNotClosedInTheFileIsClosedInItsCopy) {
  const std::size_t firstCount = AmericanDictionaryFiles::rhymingFirst;
  const std::size_t secondCount = AmericanDictionaryFiles::rhymingSecond;
  // The parts lie one after another in the file, so word 0 of the second part is the word after
  // the first, and word 0 of the third the word after the second. The cases break the last word,
  // the last but one or the word after a part.
  struct {
    std::vector<uint32_t> anAmericanDictionaryKit::*part;
    std::size_t at;
  } const cases[] = {{&anAmericanDictionaryKit::first, firstCount - 1},
                     {&anAmericanDictionaryKit::first, firstCount - 2},
                     {&anAmericanDictionaryKit::second, 0},
                     {&anAmericanDictionaryKit::second, secondCount - 1},
                     {&anAmericanDictionaryKit::third, 0}};
  for (const auto& c : cases) {
    // A new name is needed for each case, or the set-up would hand back the files loaded for the
    // case before.
    newFolder();
    anAmericanDictionaryKit changed = kit;
    (changed.*c.part)[c.at] = 7;
    changed.write(folder);
    auto run = setUp();
    ASSERT_FALSE(run->failed()) << ::testing::PrintToString(run->numbers());
    const anAmericanDictionaries& d = run->frontEnd()->pronunciation.americanDictionaries();
    const uint32_t* read[] = {d.dictRym, d.dictRym2, d.dictRym1};
    const std::vector<uint32_t>* written[] = {&changed.first, &changed.second, &changed.third};
    for (int p = 0; p < 3; ++p) {
      const std::size_t count = written[p]->size() - 2;
      EXPECT_TRUE(std::equal(written[p]->begin(), written[p]->begin() + count, read[p])) << c.at;
      // The zeros are added behind the part and replace nothing: a 7 in the last word of the first
      // part is still read there, with the two zeros after it.
      EXPECT_EQ(read[p][count], 0u) << p << " " << c.at;
      EXPECT_EQ(read[p][count + 1], 0u) << p << " " << c.at;
    }
  }
}

TEST_F(AmericanDictionariesTest, AShortIndexTableFailsTheSetUp) {
  // Two bytes are one 16-bit entry, so 18953 of 18954 are read. The full number is 26 * 27 * 27,
  // one entry for each key of up to three letters.
  kit.write(folder, 2);
  auto run = setUp();
  EXPECT_TRUE(run->failed());
  ASSERT_TRUE(HasMessage(run->messages, 37129)) << ::testing::PrintToString(run->numbers());
  for (const aMessage* m = run->messages.firstMessage(); m != nullptr; m = m->next())
    if (m->messageNumber() == 37129) {
      EXPECT_EQ(m->severity(), fatalErrorSeverity);
      EXPECT_EQ(m->insertImage(1), "18954");
      EXPECT_EQ(m->insertImage(2), "2");
      // Insert 3 is the error number and insert 4 its text. A short read need not set errno, so
      // the test checks that the two agree and expects no fixed value.
      EXPECT_EQ(m->insertImage(4), std::strerror(std::stoi(m->insertImage(3))));
      EXPECT_EQ(m->insertImage(5), "18953");
    }
  EXPECT_NE(run->text(37129).find("[engartic.initializeDictionaryTable] The fread for 18954 element(s) of size 2"),
            std::string::npos);
}

TEST_F(AmericanDictionariesTest, AShortRhymingFileNamesThePartThatIsShort) {
  // The cut is taken from the end of the file, in words of 4 bytes. Dropping 2 + 618 + 1 words
  // removes the third and second parts and one word of the first, so 33254 of 33255 are read; 2 +
  // 1 words leave 617 of 618, and one word leaves 1 of 2.
  struct {
    std::size_t cut;
    uint16_t number;
    const char* asked;
    const char* read;
  } const cases[] = {{4 * (2 + 618 + 1), 37132, "33255", "33254"},
                     {4 * (2 + 1), 37133, "618", "617"},
                     {4, 37134, "2", "1"}};
  for (const auto& c : cases) {
    newFolder();
    kit.write(folder, 0, c.cut);
    auto run = setUp();
    EXPECT_TRUE(run->failed());
    const std::string text = run->text(c.number);
    EXPECT_NE(text.find(std::string("[engartic.initializeRhymingDictionary] The fread for ") + c.asked +
                        " element(s) of size 4"),
              std::string::npos)
        << c.number << ::testing::PrintToString(run->numbers());
    EXPECT_NE(text.find(std::string("elementsRead is ") + c.read + "."), std::string::npos) << text;
  }
}

TEST_F(AmericanDictionariesTest, MissingFilesFailToOpen) {
  kit.write(folder);
  std::filesystem::remove(folder / "lengusg.dict_ci.tab");
  auto run = setUp();
  EXPECT_TRUE(run->failed());
  EXPECT_NE(run->text(37128).find("[engartic.initializeDictionaryTable] A request to open file \"" + folder.string() +
                                  "/lengusg.dict_ci.tab\" for binary read failed:  errno is 2"),
            std::string::npos)
      << ::testing::PrintToString(run->numbers());
  newFolder();
  kit.write(folder);
  std::filesystem::remove(folder / "lengusg.dict_ci.rym");
  // The run is a temporary that lasts to the end of this statement, so its messages have to be
  // examined within it.
  EXPECT_TRUE(HasMessage(setUp()->messages, 37131));
  newFolder();
  kit.write(folder);
  std::filesystem::remove(folder / "yengusg.dict_ci");
  EXPECT_TRUE(HasMessage(setUp()->messages, 38002));
}

TEST_F(AmericanDictionariesTest, TracesTheLoading) {
  kit.write(folder);
  ::testing::internal::CaptureStderr();
  auto run = std::make_unique<anEnglishSetupRun>(std::vector<std::string>{"-dd", folder.string(), "-debugflags", "1024"});
  // The capture is ended before the test can skip, so that stderr is given back either way.
  const std::string trace = ::testing::internal::GetCapturedStderr();
  if (run->failed()) GTEST_SKIP() << "no trace option: " << ::testing::PrintToString(run->numbers());
  EXPECT_NE(trace.find("[engartic.initializeMainDictionary] Entered for file \"" + folder.string() +
                       "/yengusg.dict_ci\"."),
            std::string::npos);
  // The address differs from run to run, so the text is matched up to it and no further.
  EXPECT_NE(trace.find("   tindex is at address "), std::string::npos);
}

}  // namespace
