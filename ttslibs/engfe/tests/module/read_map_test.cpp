/*
 * Loads whole files into memory blocks through MapFile and hands the blocks back through
 * UnmapFile, checking bytes, sizes and errors. The tests that succeed write a file into a new
 * folder, map it, compare the block by the returned size and unmap it with that same address and
 * size. The failure test passes one pair of outputs through four failing calls and examines what
 * each throws by way of FailureOf.
 */
#include "engfe/module/read_map.h"

#include <gtest/gtest.h>
#include <sys/stat.h>

#include <fstream>
#include <iterator>
#include <string>

#include "tagging/tagger_fixture.h"

TEST(ReadMap, ReadsTheWholeFile) {
  const std::string path = NewTestFolder("map") + "/data";
  // The length is given because the literal holds a zero byte; without it the string would end
  // after "ab".
  WriteTestFile(path, std::string("ab\0c", 4));
  char *address = nullptr;
  int32_t size = 0;
  EXPECT_TRUE(read_map::MapFile(aString(path.c_str()), address, size));
  ASSERT_EQ(size, 4);
  EXPECT_EQ(std::string(address, 4), std::string("ab\0c", 4));
  EXPECT_TRUE(read_map::UnmapFile(address, size));
  // Null with size -1 is the pair a failed MapFile leaves, so unmapping after a failure must
  // succeed too.
  EXPECT_TRUE(read_map::UnmapFile(nullptr, -1));
}

TEST(ReadMap, BlocksAreTheUsersOwnCopies) {
  // A user that writes into its block changes neither the file nor the
  // block another user gets; an empty file has a block too.
  const std::string folder = NewTestFolder("mapcopy");
  WriteTestFile(folder + "/data", "abcd");
  WriteTestFile(folder + "/empty", "");
  char *first = nullptr;
  char *second = nullptr;
  int32_t size = 0;
  ASSERT_TRUE(read_map::MapFile(aString((folder + "/data").c_str()), first, size));
  first[0] = 'x';
  ASSERT_TRUE(read_map::MapFile(aString((folder + "/data").c_str()), second, size));
  EXPECT_EQ(std::string(second, 4), "abcd");
  EXPECT_TRUE(read_map::UnmapFile(first, size));
  EXPECT_TRUE(read_map::UnmapFile(second, size));
  std::ifstream file(folder + "/data", std::ios::binary);
  EXPECT_EQ(std::string(std::istreambuf_iterator<char>(file), std::istreambuf_iterator<char>()), "abcd");
  char *empty = nullptr;
  ASSERT_TRUE(read_map::MapFile(aString((folder + "/empty").c_str()), empty, size));
  EXPECT_EQ(size, 0);
  // The address tells an empty file from a failure, which leaves null.
  EXPECT_NE(empty, nullptr);
  EXPECT_TRUE(read_map::UnmapFile(empty, size));
}

TEST(ReadMap, FailuresResetTheOutputsAndThrowTheirMessages) {
  const std::string folder = NewTestFolder("mapfail");
  // Both outputs start with values that no reset would leave, so the checks below prove that the
  // failing call wrote them.
  char *address = reinterpret_cast<char *>(&address);
  int32_t size = 7;
  const aFailure empty = FailureOf([&] { read_map::MapFile(aString(), address, size); });
  EXPECT_EQ(empty.number, 38001);
  EXPECT_EQ(empty.text, "[read_map.MapFile]  PathName is the empty string.");
  EXPECT_EQ(address, nullptr);
  EXPECT_EQ(size, -1);
  const std::string missing = folder + "/missing";
  const aFailure absent = FailureOf([&] { read_map::MapFile(aString(missing.c_str()), address, size); });
  EXPECT_EQ(absent.number, 38002);
  EXPECT_EQ(absent.kind, pathInformationError);
  // On Linux 2 is ENOENT, no such file or directory.
  EXPECT_EQ(absent.text, "[read_map.MapFile]  Failed to obtain information about file \"" + missing + "\"; errno is 2.");
  const aFailure folderRead = FailureOf([&] { read_map::MapFile(aString(folder.c_str()), address, size); });
  EXPECT_EQ(folderRead.number, 15106) << folderRead.text;
  // A pipe without a writer is refused at once, not waited on.
  const std::string pipe = folder + "/pipe";
  ASSERT_EQ(::mkfifo(pipe.c_str(), 0600), 0);
  const aFailure pipeRead = FailureOf([&] { read_map::MapFile(aString(pipe.c_str()), address, size); });
  EXPECT_EQ(pipeRead.number, 15106) << pipeRead.text;
  EXPECT_NE(pipeRead.text.find(pipe), std::string::npos) << pipeRead.text;
}
