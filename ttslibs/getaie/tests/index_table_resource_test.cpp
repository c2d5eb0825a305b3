/*
 * Checks how a pair of index and context files is named, loaded and shared, using real files
 * written to a fresh folder in each test. File names become a resource key, creating a pair reads
 * the files and raises a numbered message when they are missing or damaged, and binding a resource
 * hands out one pair per key. The load tests call anIndexTablePair::create directly, while the
 * sharing test goes through anIndexTableResource so that the key lookup takes part.
 */
#include "getaie/index_table_resource.h"

#include <gtest/gtest.h>

#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <new>

#include "cppbase/exception.h"
#include "selection_files.h"

namespace {

// The result 0 means that nothing was raised, whether create gave a pair or null. Only anException
// is caught, so a std::bad_alloc would still reach the test framework.
uint16_t RaisedNumber(const anIndexTableFileNames& Names) {
  try {
    anIndexTablePair::create(Names);
  } catch (const anException& e) {
    return e.message().messageNumber();
  }
  return 0;
}

// With an index alone the key is its path. A context adds a dot and its own path, and no names at
// all give an empty key.
TEST(IndexTableResourceTest, KeysAreAbsoluteAndKeepCase) {
  const std::string dir = FreshTestFolder();
  const aString index((dir + "/ndx012345m.ndx").c_str());
  EXPECT_EQ(std::string(anIndexTableFileNames(aString(), index).resourceKey().text()), dir + "/ndx012345m.ndx");
  EXPECT_EQ(std::string(anIndexTableFileNames(aString((dir + "/c.ctx").c_str()), index).resourceKey().text()),
            dir + "/ndx012345m.ndx." + dir + "/c.ctx");
  EXPECT_EQ(std::string(anIndexTableFileNames(aString(), aString()).resourceKey().text()), "");
  EXPECT_NE(std::string(anIndexTableFileNames(aString(), aString((dir + "/A.ndx").c_str())).resourceKey().text()),
            std::string(anIndexTableFileNames(aString(), aString((dir + "/a.ndx").c_str())).resourceKey().text()));
}

// An index whose items cannot be had for lack of memory is not damaged: the
// failure is passed on as the system's (std::bad_alloc), never as 39105. Run
// in a child whose address space is limited; sanitizers reserve too much
// address space for that.
TEST(IndexTableResourceTest, AnIndexThatFindsNoMemoryIsNotCalledDamaged) {
#ifdef TTS_SANITIZED
  GTEST_SKIP() << "a limited address space stops the sanitizer itself";
#else
  const std::string dir = FreshTestFolder();
  const std::string index = dir + "/large.ndx";
  // The child lowers its hard limit as well as the soft one, which an unprivileged process cannot
  // undo, so the parent's remaining tests must not run under it.
  const pid_t child = ::fork();
  if (child == 0) {
    // A thousand million records (sparse): far more items than the limit lets in.
    std::ofstream(index, std::ios::binary).flush();
    std::filesystem::resize_file(index, std::uintmax_t{1'000'000'000} * aNdxTable::recordSize);
    // 512u << 20 is 536,870,912 bytes, too few for a thousand million items even at one byte each.
    const rlimit limit{512u << 20, 512u << 20};
    ::setrlimit(RLIMIT_AS, &limit);
    // Each branch leaves through _exit, which skips the exit handlers the child inherited from the
    // test program. The exit status carries the outcome to the parent.
    try {
      anIndexTablePair::create(anIndexTableFileNames(aString(), aString(index.c_str())));
      ::_exit(2);
    } catch (const std::bad_alloc&) {
      ::_exit(0);
    } catch (const anException& e) {
      ::_exit(e.message().messageNumber() == 39105 ? 1 : 3);
    }
  }
  int status = 0;
  ASSERT_EQ(::waitpid(child, &status, 0), child);
  std::filesystem::remove(index);
  // WEXITSTATUS has a meaning only after a normal exit, so a child ended by a signal must stop the
  // test here.
  ASSERT_TRUE(WIFEXITED(status));
  EXPECT_EQ(WEXITSTATUS(status), 0) << "1: called damaged; 2: taken; 3: another message";
#endif
}

TEST(IndexTableResourceTest, MissingFilesRaiseTheirMessages) {
  const std::string dir = FreshTestFolder();
  const std::string index = dir + "/ndx.ndx";
  // This index is good, so in the 39101 case the context is the only file missing.
  IndexFile(SmallTree()).save(index);
  EXPECT_EQ(RaisedNumber(anIndexTableFileNames(aString(), aString((dir + "/none.ndx").c_str()))), 39104);
  EXPECT_EQ(RaisedNumber(anIndexTableFileNames(aString((dir + "/none.ctx").c_str()), aString(index.c_str()))), 39101);
  EXPECT_EQ(anIndexTablePair::create(anIndexTableFileNames()), nullptr);
  // What is there but is no index names both files it was read with.
  const std::string context = dir + "/ctx.ctx";
  ContextFile({{}, {0, 1, 0, 5, 0, 0}}, "").save(context);
  // The empty text and the 6 bytes of junk are shorter than one 24-byte record and give 39105. The
  // 64 zero bytes hold two whole records with 16 bytes over, so they get as far as the root search
  // and give 39111.
  for (const std::string& damaged : {std::string(), std::string(64, '\0'), std::string("\x7f\x13junk")}) {
    const std::string path = dir + "/damaged.ndx";
    std::ofstream(path, std::ios::binary) << damaged;
    try {
      anIndexTablePair::create(anIndexTableFileNames(aString(context.c_str()), aString(path.c_str())));
      ADD_FAILURE() << "a damaged index was taken";
    } catch (const anException& e) {
      // Zeros read as records without a root.
      EXPECT_EQ(e.message().messageNumber(), damaged.size() == 64 ? 39111 : 39105) << damaged.size();
      EXPECT_EQ(e.message().insertImage(1), path);
      EXPECT_EQ(e.message().insertImage(2), damaged.size() == 64 ? "*" : context);
    }
  }
}

TEST(IndexTableResourceTest, ChannelsShareOnePairPerKeyAndFailuresKeepTheBinding) {
  const std::string dir = FreshTestFolder();
  const std::string index = dir + "/ndx012345f.ndx", context = dir + "/ctx012345f.ctx";
  IndexFile(SmallTree()).save(index);
  ContextFile({{}, {0, 1, 0, 5, 0, 0}}, "").save(context);
  const std::string noRoot = dir + "/noroot.ndx";
  // The only child of the top '*' is 'a', so the links are valid but root('*') finds nothing.
  IndexFile({{'*', 1, 0}, {'a', 0, 0, 1, 1, 1}}).save(noRoot);
  const std::string bad = dir + "/bad.ndx";
  // Child 9 points outside a file of one record.
  IndexFile({{'*', 9, 0}}).save(bad);

  anIndexTableResource one, two, three;
  ASSERT_TRUE(one.bind(anIndexTableFileNames(aString(), aString(index.c_str()))));
  ASSERT_TRUE(two.bind(anIndexTableFileNames(aString(), aString(index.c_str()))));
  EXPECT_EQ(one.pair(), two.pair());
  EXPECT_EQ(one.indexTable()->genderCode(), femaleVoice) << "gender known before sharing";
  EXPECT_EQ(one.indexTable()->root('*'), &one.indexTable()->items()[1]);
  ASSERT_TRUE(three.bind(anIndexTableFileNames(aString(context.c_str()), aString(index.c_str()))));
  EXPECT_NE(three.pair(), one.pair()) << "a context path makes another key";
  EXPECT_TRUE(three.pair()->context.hasStatus(loadedTableStatus));

  // A bind that throws must leave the earlier pair in place, whether the new index lacks a root,
  // has a bad link or does not exist.
  anIndexTablePair* before = one.pair();
  for (const std::string& path : {noRoot, bad, dir + "/none.ndx"}) {
    EXPECT_THROW(one.bind(anIndexTableFileNames(aString(), aString(path.c_str()))), anException) << path;
    EXPECT_EQ(one.pair(), before) << path;
  }
}

}  // namespace
