/*
 * Tests the helpers that stamp, classify and read files by path, making sure that only regular
 * files are accepted. The tests run on a fixture that builds a temporary folder with one four-byte
 * file and one FIFO and removes it afterwards. The FIFO has no writer, so a helper that opened it
 * for blocking reads would hang the test.
 */
#include <gtest/gtest.h>

#include <chrono>
#include <filesystem>
#include <fstream>
#include <sys/stat.h>
#include <unistd.h>

#include "oslayer/regular_file.h"

namespace {

class RegularFileTest : public ::testing::Test {
protected:
  void SetUp() override {
    // The process id keeps test processes running at the same time out of each other's folders.
    folder = std::filesystem::temp_directory_path() / ("regular_file_" + std::to_string(getpid()));
    std::filesystem::create_directories(folder);
    std::ofstream(path("file")) << "abc\n";
    // mkfifo fails on an existing name, so this relies on TearDown having removed the previous
    // test's folder.
    ASSERT_EQ(mkfifo(path("fifo").c_str(), 0600), 0);
  }
  void TearDown() override { std::filesystem::remove_all(folder); }
  std::string path(const std::string &name) const { return (folder / name).string(); }

  std::filesystem::path folder;
};

TEST_F(RegularFileTest, AStampIsTheSizeAndLastChangeOfARegularFile) {
  uint64_t size = 0;
  int64_t modified = 0;
  ASSERT_TRUE(RegularFileStamp(path("file"), size, modified));
  EXPECT_EQ(size, 4u);
  const auto later = std::filesystem::last_write_time(path("file")) + std::chrono::seconds(3);
  std::filesystem::last_write_time(path("file"), later);
  int64_t touched = 0;
  ASSERT_TRUE(RegularFileStamp(path("file"), size, touched));
  // The stamp counts nanoseconds, so 3 s forward is a difference of 3,000,000,000.
  EXPECT_EQ(touched - modified, 3000000000);
  for (const std::string &other : {path("fifo"), path(""), path("missing"), std::string("/dev/null"), std::string()})
    EXPECT_FALSE(RegularFileStamp(other, size, modified)) << other;
}

TEST_F(RegularFileTest, OnlyRegularFilesAreOpenedAndNothingBlocks) {
  // A FIFO without a writer, devices and folders are refused at once.
  const struct {
    std::string path;
    bool readable;
    // Expected from IsMissingOrRegularFile: a missing name passes, but the empty path does not.
    bool writable;
  } cases[] = {{path("file"), true, true},      {path("fifo"), false, false}, {"/dev/zero", false, false},
               {"/dev/null", false, false},
               {path(""), false, false},        {path("missing"), false, true}, {"", false, false}};
  for (const auto &c : cases) {
    EXPECT_EQ(IsReadableRegularFile(c.path), c.readable) << c.path;
    EXPECT_EQ(IsMissingOrRegularFile(c.path), c.writable) << c.path;
  }
}

TEST_F(RegularFileTest, WholeFilesUpToTheLimit) {
  // Old content shows that a read replaces the string rather than appending to it.
  std::string content = "left over";
  EXPECT_EQ(ReadRegularFile(path("file"), 4, content), fileRead);
  EXPECT_EQ(content, "abc\n");
  // Four bytes against a limit of three: no part is returned and the string is emptied.
  EXPECT_EQ(ReadRegularFile(path("file"), 3, content), fileTooLarge);
  EXPECT_EQ(content, "");
  EXPECT_EQ(ReadRegularFile(path("fifo"), 100, content), fileNotReadable);
  EXPECT_EQ(ReadRegularFile("/dev/zero", 100, content), fileNotReadable);
}

} // namespace
