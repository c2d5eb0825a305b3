#include <sys/stat.h>

#include <gtest/gtest.h>

#include "cppbase/data_file.h"
#include "cppbase/mapped_file.h"
#include "cppbase/paths.h"
#include "foundation_test_support.h"
#include "message_test_support.h"

namespace {

// What a data file may be in place of the file a reader expects, and what
// the one opening place says of it. A pipe has no writer: an open that
// waited for one would never return.
TEST(DataFile, RefusesWhatIsNotARegularFileByNameBeforeReading) {
  aScratchFolder folder;
  const std::string pipe = (folder.path / "pipe.bin").string();
  ASSERT_EQ(::mkfifo(pipe.c_str(), 0600), 0);
  const std::string good = folder.write("good.bin", "12345");
  const std::string empty = folder.write("empty.bin", "");
  struct aCase {
    std::string path;
    std::uint64_t limit;
    unsigned number; // 0: read
  } cases[] = {
      {good, anyDataFileSize, 0},
      {empty, anyDataFileSize, 0},
      {good, 5, 0},
      {good, 4, 15107},
      {pipe, anyDataFileSize, 15106},
      {folder.path.string(), anyDataFileSize, 15106},
      {"/dev/zero", anyDataFileSize, 15106},
      {(folder.path / "missing.bin").string(), anyDataFileSize, 15105},
  };
  for (const aCase &c : cases) {
    for (bool whole : {false, true}) {
      try {
        if (whole)
          EXPECT_EQ(ReadDataFile(aString(c.path), c.limit).size(), DataFileSize(aString(c.path))) << c.path;
        else
          DataFileSize(aString(c.path), c.limit);
        EXPECT_EQ(c.number, 0u) << c.path;
      } catch (const anException &e) {
        EXPECT_EQ(e.message().messageNumber(), c.number) << c.path;
        EXPECT_EQ(e.message().insertImage(1), c.path);
      }
    }
  }
  EXPECT_EQ(ReadDataFile(aString(good)), "12345");
  // The older ways in refuse the same files the same way.
  EXPECT_EQ(RaisedMessageNumber([&] { FileSize(pipe.c_str()); }), 15106u);
  for (const std::string &path : {pipe, std::string("/dev/zero")}) {
    aW32MemoryMappedFile mapped;
    aMemoryMappedFileBase read;
    EXPECT_FALSE(mapped.openShared(path)) << path;
    EXPECT_FALSE(read.openShared(path)) << path;
  }
}

TEST(DataFile, ACountBeyondTheBytesThereIsNamedWithBothNumbers) {
  CheckDataFileCount(aString("kit.bin"), "the entry count", 8, 8);
  try {
    CheckDataFileCount(aString("kit.bin"), "the entry count", 1u << 31, 8);
    FAIL() << "a count past the file's end was taken";
  } catch (const anException &e) {
    EXPECT_EQ(e.message().messageNumber(), 15109u);
    EXPECT_EQ(e.message().insertImage(1), "kit.bin");
    EXPECT_EQ(e.message().insertImage(3), std::to_string(1u << 31));
    EXPECT_EQ(e.message().insertImage(4), "8");
  }
}

} // namespace
