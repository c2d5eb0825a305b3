/*
 * Tests the portable form, which opens a file for one object, and the mapped form, whose
 * openShared lets objects on the same path share one view. Sharing runs through
 * theMemoryMappedFileMap, which outlives the individual tests and keeps a use count per path. Each
 * test therefore works in a fresh scratch folder, so that entries left by another test cannot
 * disturb its counts. The first opener of a path owns the view and is not counted; later openers
 * add one each and give it back when they are destroyed.
 */
#include <gtest/gtest.h>

#include <cstring>
#include <filesystem>
#include <sstream>
#include <thread>
#include <vector>

#include "cppbase/mapped_file.h"
#include "foundation_test_support.h"

namespace {

// Takes the length from size(), so embedded NUL bytes are kept.
std::string Contents(const aMemoryMappedFileBase &file) {
  return std::string(reinterpret_cast<const char *>(file.data()), file.size());
}

TEST(MemoryMappedFile, TwoUsersOfOneFileShareOneView) {
  aScratchFolder folder;
  const std::string path = folder.write("inventory.bin", "frames");
  aW32MemoryMappedFile first, second;
  ASSERT_TRUE(first.openShared(path));
  ASSERT_TRUE(second.openShared(path));
  EXPECT_EQ(first.data(), second.data());
  EXPECT_EQ(Contents(second), "frames");
  // Two objects, but a count of 1: the one that created the mapping is not a user.
  EXPECT_EQ(theMemoryMappedFileMap.useCount(path), 1u);
  EXPECT_EQ(first.name(), second.name());
}

// Views stay until the process ends; the files behind them must not hold
// a descriptor each, or a process mapping many files runs out of them.
TEST(MemoryMappedFile, ManyMappedFilesHoldNoDescriptors) {
  aScratchFolder folder;
  const auto openDescriptors = [] {
    size_t count = 0;
    // The iterator's own descriptor is listed too, but equally in both counts, so it cancels out.
    for ([[maybe_unused]] const auto &entry : std::filesystem::directory_iterator("/proc/self/fd")) ++count;
    return count;
  };
  const size_t before = openDescriptors();
  // The objects stay alive until the final count, so a descriptor held by each would show up as 64
  // more.
  std::vector<aW32MemoryMappedFile> files(64);
  for (size_t i = 0; i < files.size(); ++i) {
    const std::string path = folder.write("unit" + std::to_string(i) + ".bin", "frames " + std::to_string(i));
    ASSERT_TRUE(files[i].openShared(path));
    EXPECT_EQ(Contents(files[i]), "frames " + std::to_string(i));
  }
  // The small margin allows for a few unrelated descriptors while staying far below one per file.
  EXPECT_LT(openDescriptors(), before + 4);
}

TEST(MemoryMappedFile, SameBaseNameInTwoFoldersGivesTwoMappings) {
  aScratchFolder folder;
  const std::string english = folder.write("en/codebook.bin", "english");
  const std::string french = folder.write("fr/codebook.bin", "french!");
  aW32MemoryMappedFile a, b;
  ASSERT_TRUE(a.openShared(english));
  ASSERT_TRUE(b.openShared(french));
  EXPECT_NE(a.data(), b.data());
  EXPECT_EQ(Contents(a), "english");
  EXPECT_EQ(Contents(b), "french!");
  // Each path has its owner and no further user, so both counts are 0; a map keyed by base name
  // would have counted the second open as a user of the first.
  EXPECT_EQ(theMemoryMappedFileMap.useCount(english), 0u);
  EXPECT_EQ(theMemoryMappedFileMap.useCount(french), 0u);
}

TEST(MemoryMappedFile, TwoSpellingsOfOnePathShare) {
  aScratchFolder folder;
  const std::string path = folder.write("sub/table.bin", "table");
  // Built with .. and . steps, so the two strings differ while naming one file; sharing has to
  // rest on a normalized path.
  const std::string detour = (folder.path / "sub" / ".." / "sub" / "." / "table.bin").string();
  aW32MemoryMappedFile a, b;
  ASSERT_TRUE(a.openShared(path));
  ASSERT_TRUE(b.openShared(detour));
  EXPECT_EQ(a.data(), b.data());
}

TEST(MemoryMappedFile, FilesThatCannotBeMappedRegisterNothing) {
  aScratchFolder folder;
  const std::string missing = (folder.path / "missing.bin").string();
  const std::string empty = folder.write("empty.bin", "");
  // A single name of over 400 characters exceeds the 255-byte limit of common Linux file systems,
  // so the open itself fails.
  const std::string tooLong = "/" + std::string(400, 'x') + ".bin";
  // Covers a missing file, an empty one, which has no bytes to map, a folder, an overlong name and
  // an empty name. After a failure the object must look unopened and the map must have no entry,
  // or a later open would find a view that never existed.
  for (const std::string &name : {missing, empty, folder.path.string(), tooLong, std::string()}) {
    aW32MemoryMappedFile file;
    EXPECT_FALSE(file.openShared(name)) << name;
    EXPECT_FALSE(theMemoryMappedFileMap.contains(name)) << name;
    EXPECT_EQ(file.data(), nullptr);
    EXPECT_EQ(file.size(), 0u);
  }
}

TEST(MemoryMappedFile, AnObjectHoldingASharedFileCannotOpenAnother) {
  aScratchFolder folder;
  const std::string one = folder.write("one.bin", "1");
  const std::string two = folder.write("two.bin", "2");
  aW32MemoryMappedFile file;
  ASSERT_TRUE(file.openShared(one));
  // The refused open must leave the first mapping in place and must not register the second path.
  EXPECT_FALSE(file.openShared(two));
  EXPECT_EQ(Contents(file), "1");
  EXPECT_FALSE(theMemoryMappedFileMap.contains(two));
}

TEST(MemoryMappedFile, UseCountsFollowUsers) {
  aScratchFolder folder;
  const std::string path = folder.write("counted.bin", "abc");
  aW32MemoryMappedFile owner;
  ASSERT_TRUE(owner.openShared(path));
  {
    // These two live in an inner scope so that their destructors run before the next count, taking
    // it from 2 to 0 while the owner is still open.
    aW32MemoryMappedFile user1, user2;
    ASSERT_TRUE(user1.openShared(path));
    ASSERT_TRUE(user2.openShared(path));
    EXPECT_EQ(theMemoryMappedFileMap.useCount(path), 2u);
  }
  EXPECT_EQ(theMemoryMappedFileMap.useCount(path), 0u);
  EXPECT_EQ(Contents(owner), "abc") << "users going away never unmap the shared view";
  // Releasing at 0 still reports true, because the path is registered, and leaves the count at 0;
  // false means the path is unknown.
  EXPECT_TRUE(theMemoryMappedFileMap.release(path));
  EXPECT_EQ(theMemoryMappedFileMap.useCount(path), 0u) << "never below 0";
  EXPECT_FALSE(theMemoryMappedFileMap.release((folder.path / "never-added.bin").string()));
}

TEST(MemoryMappedFile, ConcurrentOpensGetOneMapping) {
  aScratchFolder folder;
  const std::string path = folder.write("raced.bin", std::string(100000, 'r'));
  constexpr int threads = 8;
  aW32MemoryMappedFile files[threads];
  // One slot per thread, read after the joins, so the flags need no lock.
  bool opened[threads] = {};
  std::vector<std::thread> workers;
  for (int i = 0; i < threads; ++i) workers.emplace_back([&, i] { opened[i] = files[i].openShared(path); });
  for (std::thread &worker : workers) worker.join();
  for (int i = 0; i < threads; ++i) {
    EXPECT_TRUE(opened[i]);
    EXPECT_EQ(files[i].data(), files[0].data());
  }
  // Whichever thread came first made the mapping; the other seven are users.
  EXPECT_EQ(theMemoryMappedFileMap.useCount(path), threads - 1u);
}

TEST(MemoryMappedFile, PortableFormReadsTheWholeFile) {
  aScratchFolder folder;
  // The explicit length keeps the NUL, which a C-string constructor would stop at.
  const std::string path = folder.write("whole.bin", std::string("a\0b", 3));
  aMemoryMappedFileBase file;
  ASSERT_TRUE(file.open(path));
  EXPECT_EQ(Contents(file), std::string("a\0b", 3));
  std::ostringstream image;
  file.print(image);
  // rfind with position 0 tests for a prefix; the address after 0x differs from run to run and is
  // left out.
  EXPECT_EQ(image.str().rfind("File Name : " + path + " File Size : 3 File Data : 0x", 0), 0u) << image.str();
  file.close();
  EXPECT_EQ(file.data(), nullptr);
  EXPECT_TRUE(file.name().empty());
  EXPECT_FALSE(file.open((folder.path / "missing").string()));
}

TEST(MemoryMappedFile, MappedFormPrintsItsClassAndHandles) {
  aScratchFolder folder;
  const std::string path = folder.write("printed.bin", "xyz");
  aW32MemoryMappedFile file;
  ASSERT_TRUE(file.openShared(path));
  std::ostringstream image;
  file.print(image);
  // The mapped form puts its class name ahead of the file details; the handles are searched for by
  // label, as their values vary.
  EXPECT_EQ(image.str().rfind("Instance of a class aW32MemoryMappedFile\nFile Name : ", 0), 0u) << image.str();
  EXPECT_NE(image.str().find("File Handle : 0x"), std::string::npos);
  EXPECT_NE(image.str().find(" Map  Handle : 0x"), std::string::npos);
}

TEST(MemoryMappedFile, SharingAcrossFormsFailsCleanly) {
  aScratchFolder folder;
  const std::string path = folder.write("mixed.bin", "m");
  aW32MemoryMappedFile mapped;
  ASSERT_TRUE(mapped.openShared(path));
  aMemoryMappedFileBase portable;
  // The path is already registered by the mapped form, so this call meets an existing entry of the
  // other kind and must fail with no data set.
  EXPECT_FALSE(portable.openShared(path)) << "a mapped view cannot be handed to the portable form";
  EXPECT_EQ(portable.data(), nullptr);
}

} // namespace
