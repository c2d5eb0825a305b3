/*
 * Exercises the path helpers: joining and splitting names, building full names, recognising bare
 * file names, a path list of fixed capacity, and file sizes. Most failures arrive as an
 * anException, whose number RaisedMessageNumber returns, with 0 meaning that nothing was raised;
 * FullPathName returns false for a name that is too long. The file size tests create what they
 * need in a scratch folder.
 */
#include <gtest/gtest.h>
#include <unistd.h>

#include <filesystem>
#include <string>

#include "cppbase/path_list.h"
#include "cppbase/paths.h"
#include "foundation_test_support.h"
#include "message_test_support.h"

namespace {

TEST(ConstructPathName, JoinsWithTheSeparatorAlsoIntoItsOwnArgument) {
  aString result;
  ConstructPathName("data/en", "file.txt", result);
  EXPECT_STREQ(result.text(), "data/en/file.txt");

  aString fileName("file.txt");
  // The same string is input and result, so the join must not overwrite the result before it has
  // read the file name.
  ConstructPathName("folder", fileName, fileName);
  EXPECT_STREQ(fileName.text(), "folder/file.txt");

  anExceptionKind kind = noException;
  EXPECT_EQ(RaisedMessageNumber([&] { ConstructPathName("", "f", result); }, &kind), 15401u);
  EXPECT_EQ(kind, emptyStringError);
  EXPECT_EQ(RaisedMessageNumber([&] { ConstructPathName("d", "", result); }), 15402u);
  EXPECT_STREQ(result.text(), "data/en/file.txt") << "a failed join leaves Result alone";
}

TEST(DeconstructPathName, SplitsAtTheLastSeparatorOfEitherKind) {
  // Just one separator is removed at the split, so "a//b" keeps a slash in its directory. "/name"
  // and "name" both give an empty directory, so the split does not tell a name in the root from a
  // bare one.
  const struct {
    const char *path, *directory, *fileName;
  } cases[] = {
      {"a/b\\c.txt", "a/b", "c.txt"}, {"a\\b/c.txt", "a\\b", "c.txt"}, {"folder/", "folder", ""},
      {"/name", "", "name"},          {"name", "", "name"},             {"/", "", ""},
      {"a//b", "a/", "b"},
  };
  for (const auto &c : cases) {
    // Starting with "old" shows that an empty part is really written and not just skipped.
    aString directory("old"), fileName("old");
    DeconstructPathName(c.path, directory, fileName);
    EXPECT_STREQ(directory.text(), c.directory) << c.path;
    EXPECT_STREQ(fileName.text(), c.fileName) << c.path;
  }
  // The outputs may be the input itself.
  aString path("dir/file"), other;
  DeconstructPathName(path, path, other);
  EXPECT_STREQ(path.text(), "dir");
  EXPECT_STREQ(other.text(), "file");

  aString d, f;
  EXPECT_EQ(RaisedMessageNumber([&] { DeconstructPathName("", d, f); }), 15403u);
}

TEST(FullPathName, AbsoluteFoldedAndWithoutTrailingSeparator) {
  std::string cwd = std::filesystem::current_path().string();
  // In "/usr/./lib/..//share/." the dots fall away, ".." cancels lib and the doubled separator
  // counts once, leaving /usr/share. A ".." at the root stays at the root.
  const struct {
    const char *path;
    std::string full;
  } cases[] = {
      {"/", "/"},
      {"/usr/lib/", "/usr/lib"},
      {"/usr/./lib/..//share/.", "/usr/share"},
      {"/..", "/"},
      {"relative.txt", cwd + "/relative.txt"},
      {".", cwd},
  };
  for (const auto &c : cases) {
    aString result("stale");
    ASSERT_TRUE(FullPathName(result, c.path)) << c.path;
    EXPECT_EQ(std::string(result.text()), c.full) << c.path;
  }
}

TEST(FullPathName, TooLongGivesFalseAndEmptyResult) {
  // The slash plus MaximumPathLength - 1 letters gives exactly the limit, which is still accepted;
  // one more letter is refused.
  std::string longest = "/" + std::string(MaximumPathLength - 1, 'a');
  aString result;
  EXPECT_TRUE(FullPathName(result, longest.c_str()));
  EXPECT_EQ(result.length(), MaximumPathLength);

  std::string tooLong = longest + "b";
  // Unlike a failed ConstructPathName, a failed FullPathName clears the result.
  result = "stale";
  EXPECT_FALSE(FullPathName(result, tooLong.c_str()));
  EXPECT_TRUE(result.isEmpty());
  // Folding happens first: a long path that folds short is fine.
  std::string folds = "/" + std::string(300, 'x') + "/../short";
  EXPECT_TRUE(FullPathName(result, folds.c_str()));
  EXPECT_STREQ(result.text(), "/short");
}

TEST(IsSimpleFileName, OnlyBareNames) {
  EXPECT_TRUE(IsSimpleFileName("file.txt"));
  EXPECT_TRUE(IsSimpleFileName("...")); // not a folder reference
  for (const char *name : {"", ".", "..", "a/b", "a\\b", "/abs"}) EXPECT_FALSE(IsSimpleFileName(name)) << name;
  EXPECT_FALSE(IsSimpleFileName(static_cast<const char *>(nullptr)));
}

TEST(PathList, FillsToCapacityThenRefuses) {
  aPathList list(2);
  EXPECT_EQ(list.image(), "{}");
  EXPECT_EQ(list.addPath("a"), 1u);
  EXPECT_EQ(list.addPath("b"), 2u);
  EXPECT_EQ(list.image(), "{\"a\", \"b\"}");
  try {
    list.addPath("c");
    FAIL() << "a full list took a path";
  } catch (const anException &e) {
    EXPECT_EQ(e.kind(), capacityError);
    EXPECT_EQ(e.message().messageNumber(), 15302u);
    EXPECT_EQ(e.message().insertImage(1), "2");
    EXPECT_EQ(e.message().insertImage(2), "2");
  }
  EXPECT_EQ(list.count(), 2u);
  // The list is full and the path is empty, yet 15301 is raised and not 15302: emptiness is
  // checked before capacity.
  EXPECT_EQ(RaisedMessageNumber([&] { list.addPath(""); }), 15301u);
}

TEST(PathList, IndexedAccessAndAssignAreChecked) {
  aPathList list(3);
  list.addPath("first");
  list.assign(0, "replaced");
  EXPECT_STREQ(list[0].text(), "replaced");

  anExceptionKind kind = noException;
  EXPECT_EQ(RaisedMessageNumber([&] { list.assign(0, ""); }), 16701u);
  // Index 1 lies within the capacity of 3 but not within the count of 1. Access is checked against
  // the count, so assign replaces paths and cannot append one.
  EXPECT_EQ(RaisedMessageNumber([&] { list.assign(1, "x"); }, &kind), 16702u);
  EXPECT_EQ(kind, indexError);
  EXPECT_EQ(RaisedMessageNumber([&] { (void)list[1]; }, &kind), 16703u);
  EXPECT_EQ(kind, indexError);

  // empty() drops the paths but keeps the room for them; releaseStorage() gives up the room too,
  // after which the list refuses a path as a full one does.
  list.empty();
  EXPECT_EQ(list.count(), 0u);
  EXPECT_EQ(list.capacity(), 3u);
  list.releaseStorage();
  EXPECT_EQ(list.capacity(), 0u);
  EXPECT_EQ(RaisedMessageNumber([&] { list.addPath("x"); }), 15302u);
}

TEST(FileSize, SizesAndNumberedFailures) {
  aScratchFolder folder;
  EXPECT_EQ(FileSize(folder.write("empty.bin", "").c_str()), 0u);
  EXPECT_EQ(FileSize(folder.write("five.bin", "12345").c_str()), 5u);

  anExceptionKind kind = noException;
  EXPECT_EQ(RaisedMessageNumber([] { FileSize(""); }, &kind), 15101u);
  EXPECT_EQ(kind, emptyStringError);

  const std::string missing = (folder.path / "missing.bin").string();
  // Caught by hand because the kind and the inserts are checked as well as the number. The second
  // insert joins the system's error number and its text.
  try {
    FileSize(missing.c_str());
    FAIL() << "a missing file has a size";
  } catch (const anException &e) {
    EXPECT_EQ(e.kind(), pathOpenError);
    EXPECT_EQ(e.message().messageNumber(), 15102u);
    EXPECT_EQ(e.message().insertImage(1), missing);
    EXPECT_EQ(e.message().insertImage(2), std::to_string(ENOENT) + " (\"No such file or directory\")");
  }
  // A folder opens for reading on this system but has no size.
  EXPECT_EQ(RaisedMessageNumber([&] { FileSize(folder.path.string().c_str()); }), 15106u);
  // A name far over any length limit is refused the same way, not a crash.
  std::string overLong = "/" + std::string(5000, 'n');
  EXPECT_EQ(RaisedMessageNumber([&] { FileSize(overLong.c_str()); }), 15102u);
}

} // namespace
