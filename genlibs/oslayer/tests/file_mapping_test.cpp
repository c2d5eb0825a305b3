// A view of a file keeps the bytes it was made with, whatever is done to
// the file on disk afterwards, for small files (copied at once) and large
// ones (shared under a lease, copied when it breaks) alike.
#include <gtest/gtest.h>

#include <fcntl.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <csignal>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "oslayer/file_mapping.h"

namespace {

namespace fs = std::filesystem;

enum aChange { rewrittenInPlace, cutToNothing, cutToHalf, replacedByRename };

std::string Pattern(std::size_t Size, unsigned Seed) {
  std::string bytes(Size, '\0');
  for (std::size_t i = 0; i < Size; ++i) bytes[i] = static_cast<char>((i * 131 + Seed * 7 + i / 4096) & 0xFF);
  return bytes;
}

class FileMappingTest : public ::testing::Test {
 protected:
  void SetUp() override {
    folder = fs::temp_directory_path() / ("file_mapping_" + std::to_string(::getpid()));
    fs::create_directories(folder);
  }
  void TearDown() override { fs::remove_all(folder); }

  std::string write(const std::string &Name, const std::string &Bytes) const {
    const std::string path = (folder / Name).string();
    std::ofstream(path, std::ios::binary) << Bytes;
    return path;
  }

  // What a user of the file may do to it while a view of it is held.
  static void change(const std::string &Path, aChange Change) {
    const auto size = fs::file_size(Path);
    switch (Change) {
      case rewrittenInPlace:
        std::fstream(Path, std::ios::binary | std::ios::in | std::ios::out) << Pattern(size, 99);
        break;
      case cutToNothing:
      case cutToHalf:
        ASSERT_EQ(::truncate(Path.c_str(), Change == cutToNothing ? 0 : static_cast<off_t>(size / 2)), 0);
        break;
      case replacedByRename:
        std::ofstream(Path + ".new", std::ios::binary) << Pattern(size, 98);
        fs::rename(Path + ".new", Path);
        break;
    }
  }

  fs::path folder;
};

TEST_F(FileMappingTest, AViewKeepsItsBytesWhateverIsDoneToTheFile) {
  // 4 KiB is copied at once; 1 MiB and 3 MiB (large pages) are leased.
  for (const std::size_t size : {std::size_t{4096}, std::size_t{1} << 20, std::size_t{3} << 20})
    for (const aChange what : {rewrittenInPlace, cutToNothing, cutToHalf, replacedByRename})
      for (const bool writable : {false, true}) {
        SCOPED_TRACE(::testing::Message() << size << " bytes, change " << what << (writable ? ", private" : ""));
        const std::string bytes = Pattern(size, static_cast<unsigned>(what));
        const std::string path = write("f", bytes);
        const aFileHandle file = OpenFileForSharedReading(path.c_str());
        ASSERT_NE(file, noFileHandle);
        const void *view = writable ? MapPrivateView(file, size) : MapReadOnlyView(file, size);
        CloseFileHandle(file);
        ASSERT_NE(view, nullptr);
        std::string expected = bytes;
        if (writable) {
          // The view's own writes are kept through the change too.
          static_cast<char *>(const_cast<void *>(view))[size - 1] = 'w';
          expected[size - 1] = 'w';
        }
        change(path, what);
        ASSERT_EQ(std::memcmp(view, expected.data(), size), 0);
        UnmapView(view, size);
        fs::remove(path);
      }
}

TEST_F(FileMappingTest, AViewKeepsItsBytesWhenAnotherProcessChangesTheFile) {
  // As when data are rebuilt beside a running engine: the lease's break is
  // told while this thread waits in a call of its own, and the copy is made
  // in the signal's handler before the writer goes on.
  const std::size_t size = std::size_t{1} << 20;
  for (const aChange what : {rewrittenInPlace, cutToNothing, cutToHalf, replacedByRename})
    for (const bool writable : {false, true}) {
      SCOPED_TRACE(::testing::Message() << "change " << what << (writable ? ", private" : ""));
      const std::string bytes = Pattern(size, static_cast<unsigned>(what) + 10);
      const std::string path = write("p", bytes);
      const aFileHandle file = OpenFileForSharedReading(path.c_str());
      ASSERT_NE(file, noFileHandle);
      const void *view = writable ? MapPrivateView(file, size) : MapReadOnlyView(file, size);
      CloseFileHandle(file);
      ASSERT_NE(view, nullptr);
      const pid_t writer = ::fork();
      ASSERT_GE(writer, 0);
      if (writer == 0) {
        change(path, what);
        ::_exit(::testing::Test::HasFailure() ? 1 : 0);
      }
      // Polled, not waited on: a sanitizer that holds signals back to its
      // own points would keep this one past the kernel's break time.
      int status = 0;
      pid_t ended = 0;
      while ((ended = ::waitpid(writer, &status, WNOHANG)) == 0) ::usleep(1000);
      ASSERT_EQ(ended, writer);
      ASSERT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0) << status;
      ASSERT_EQ(std::memcmp(view, bytes.data(), size), 0);
      UnmapView(view, size);
      fs::remove(path);
    }
}

TEST_F(FileMappingTest, AFileOpenForWritingIsCopiedAndItsWritesDoNotReachTheView) {
  // No lease can be had on a file someone may be writing: it is copied.
  const std::size_t size = std::size_t{1} << 20;
  const std::string bytes = Pattern(size, 1);
  const std::string path = write("w", bytes);
  std::fstream writer(path, std::ios::binary | std::ios::in | std::ios::out);
  ASSERT_TRUE(writer.is_open());
  const aFileHandle file = OpenFileForSharedReading(path.c_str());
  const void *view = MapReadOnlyView(file, size);
  CloseFileHandle(file);
  ASSERT_NE(view, nullptr);
  writer << Pattern(size, 2);
  writer.flush();
  EXPECT_EQ(std::memcmp(view, bytes.data(), size), 0);
  UnmapView(view, size);
}

TEST_F(FileMappingTest, ViewsBeyondTheLeasesThereAreForKeepTheirBytesToo) {
  // More large files than there are leases to hold: the rest are copied.
  const std::size_t size = std::size_t{64} << 10, count = 300;
  std::vector<std::string> paths;
  std::vector<const void *> views;
  for (std::size_t i = 0; i < count; ++i) {
    paths.push_back(write("m" + std::to_string(i), Pattern(size, static_cast<unsigned>(i))));
    const aFileHandle file = OpenFileForSharedReading(paths.back().c_str());
    views.push_back(MapReadOnlyView(file, size));
    CloseFileHandle(file);
    ASSERT_NE(views.back(), nullptr) << i;
  }
  for (std::size_t i = 0; i < count; ++i) change(paths[i], i % 2 == 0 ? cutToNothing : rewrittenInPlace);
  for (std::size_t i = 0; i < count; ++i) {
    EXPECT_EQ(std::memcmp(views[i], Pattern(size, static_cast<unsigned>(i)).data(), size), 0) << i;
    UnmapView(views[i], size);
  }
}

TEST_F(FileMappingTest, AViewWhosePagesWereLetGoKeepsItsBytesAndItsWrites) {
  // Pages let go are mapped again from the file cache, and after a change
  // from the copy: neither a shared nor a private view loses a byte.
  const std::size_t size = std::size_t{1} << 20;
  for (const aChange what : {rewrittenInPlace, cutToNothing, cutToHalf, replacedByRename})
    for (const bool writable : {false, true}) {
      SCOPED_TRACE(::testing::Message() << "change " << what << (writable ? ", private" : ""));
      const std::string bytes = Pattern(size, static_cast<unsigned>(what) + 20);
      const std::string path = write("t", bytes);
      const aFileHandle file = OpenFileForSharedReading(path.c_str());
      ASSERT_NE(file, noFileHandle);
      const void *view = writable ? MapPrivateView(file, size) : MapReadOnlyView(file, size);
      CloseFileHandle(file);
      ASSERT_NE(view, nullptr);
      std::string expected = bytes;
      if (writable) {
        static_cast<char *>(const_cast<void *>(view))[size / 2] = 'w';
        expected[size / 2] = 'w';
      }
      ASSERT_EQ(std::memcmp(view, expected.data(), size), 0);
      LetGoOfReadPages(view);
      ASSERT_EQ(std::memcmp(view, expected.data(), size), 0);
      change(path, what);
      // After the break the view is the process's own copy: kept as it is.
      LetGoOfReadPages(view);
      ASSERT_EQ(std::memcmp(view, expected.data(), size), 0);
      UnmapView(view, size);
      fs::remove(path);
    }
}

TEST_F(FileMappingTest, ABreakToldWhilePagesAreLetGoIsNotLeftWaiting) {
  // Another process rewrites the file while this one lets the pages go
  // over and over: a break whose signal finds them going is answered all
  // the same, long before the kernel's break time (45 s by default).
  const std::size_t size = std::size_t{3} << 20;
  const std::string bytes = Pattern(size, 30);
  for (int round = 0; round < 8; ++round) {
    SCOPED_TRACE(round);
    const std::string path = write("b", bytes);
    const aFileHandle file = OpenFileForSharedReading(path.c_str());
    ASSERT_NE(file, noFileHandle);
    const void *view = MapReadOnlyView(file, size);
    CloseFileHandle(file);
    ASSERT_NE(view, nullptr);
    const pid_t writer = ::fork();
    ASSERT_GE(writer, 0);
    if (writer == 0) {
      change(path, rewrittenInPlace);
      ::_exit(::testing::Test::HasFailure() ? 1 : 0);
    }
    int status = 0;
    pid_t ended = 0;
    const auto start = std::chrono::steady_clock::now();
    while ((ended = ::waitpid(writer, &status, WNOHANG)) == 0 &&
           std::chrono::steady_clock::now() - start < std::chrono::seconds(20))
      LetGoOfReadPages(view);
    if (ended == 0) {
      ::kill(writer, SIGKILL);
      ::waitpid(writer, &status, 0);
      FAIL() << "the writer was held back past 20 s";
    }
    ASSERT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0) << status;
    ASSERT_EQ(std::memcmp(view, bytes.data(), size), 0);
    UnmapView(view, size);
    fs::remove(path);
  }
}

}  // namespace
