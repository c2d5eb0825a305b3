// A view of a file keeps the bytes it was made with, whatever is done to
// the file on disk afterwards, for small files (copied at once) and large
// ones (shared under a lease, copied when it breaks) alike.
#include <gtest/gtest.h>

#include <fcntl.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <cstdint>
#include <csignal>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <functional>
#include <optional>
#include <string>
#include <vector>

#include "oslayer/file_mapping.h"

namespace {

namespace fs = std::filesystem;

enum aChange { rewrittenInPlace, cutToNothing, cutToHalf, replacedByRename };
constexpr aChange everyChange[] = {rewrittenInPlace, cutToNothing, cutToHalf, replacedByRename};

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

  // A view of the file at Path held as the engine holds one, its own
  // handle closed at once; null, with a failure added, when the file does
  // not open.
  static const void *viewOf(const std::string &Path, std::size_t Size, bool Writable = false) {
    const aFileHandle file = OpenFileForSharedReading(Path.c_str());
    if (file == noFileHandle) {
      ADD_FAILURE() << Path << " does not open";
      return nullptr;
    }
    const void *view = Writable ? MapPrivateView(file, Size) : MapReadOnlyView(file, Size);
    CloseFileHandle(file);
    return view;
  }

  // A write of the process's own into a private view, and into what the
  // view is expected to hold.
  static void writeOwnByte(const void *View, std::string &Expected, std::size_t At) {
    static_cast<char *>(const_cast<void *>(View))[At] = 'w';
    Expected[At] = 'w';
  }

  // The change made by another process, as when data are rebuilt beside a
  // running engine: its id, or -1 when none could be started.
  static pid_t changeElsewhere(const std::string &Path, aChange Change) {
    const pid_t writer = ::fork();
    if (writer == 0) {
      change(Path, Change);
      ::_exit(::testing::Test::HasFailure() ? 1 : 0);
    }
    return writer;
  }

  // The writer's exit status once it ended, Meanwhile done between looks
  // (polled, not waited on: a sanitizer that holds signals back to its own
  // points would keep the break's past the kernel's break time); none, the
  // writer killed, when it was held back past 20 s, long before the
  // kernel's break time (45 s by default) lets it go on regardless, or
  // when it cannot be waited for.
  static std::optional<int> writerStatus(pid_t Writer, const std::function<void()> &Meanwhile) {
    int status = 0;
    pid_t ended = 0;
    const auto start = std::chrono::steady_clock::now();
    while ((ended = ::waitpid(Writer, &status, WNOHANG)) == 0) {
      if (std::chrono::steady_clock::now() - start > std::chrono::seconds(20)) {
        ::kill(Writer, SIGKILL);
        ::waitpid(Writer, &status, 0);
        return std::nullopt;
      }
      Meanwhile();
    }
    if (ended != Writer) return std::nullopt;
    return status;
  }

  fs::path folder;
};

TEST_F(FileMappingTest, AViewKeepsItsBytesWhateverIsDoneToTheFile) {
  // 4 KiB is copied at once; 1 MiB and 3 MiB (large pages) are leased.
  for (const std::size_t size : {std::size_t{4096}, std::size_t{1} << 20, std::size_t{3} << 20})
    for (const aChange what : everyChange)
      for (const bool writable : {false, true}) {
        SCOPED_TRACE(::testing::Message() << size << " bytes, change " << what << (writable ? ", private" : ""));
        const std::string bytes = Pattern(size, static_cast<unsigned>(what));
        const std::string path = write("f", bytes);
        const void *view = viewOf(path, size, writable);
        ASSERT_NE(view, nullptr);
        std::string expected = bytes;
        // The view's own writes are kept through the change too.
        if (writable) writeOwnByte(view, expected, size - 1);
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
  for (const aChange what : everyChange)
    for (const bool writable : {false, true}) {
      SCOPED_TRACE(::testing::Message() << "change " << what << (writable ? ", private" : ""));
      const std::string bytes = Pattern(size, static_cast<unsigned>(what) + 10);
      const std::string path = write("p", bytes);
      const void *view = viewOf(path, size, writable);
      ASSERT_NE(view, nullptr);
      const pid_t writer = changeElsewhere(path, what);
      ASSERT_GE(writer, 0);
      const std::optional<int> status = writerStatus(writer, [] { ::usleep(1000); });
      ASSERT_TRUE(status.has_value()) << "the writer was not seen to end within 20 s";
      ASSERT_TRUE(WIFEXITED(*status) && WEXITSTATUS(*status) == 0) << *status;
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
  const void *view = viewOf(path, size);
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
    views.push_back(viewOf(paths.back(), size));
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
  for (const aChange what : everyChange)
    for (const bool writable : {false, true}) {
      SCOPED_TRACE(::testing::Message() << "change " << what << (writable ? ", private" : ""));
      const std::string bytes = Pattern(size, static_cast<unsigned>(what) + 20);
      const std::string path = write("t", bytes);
      const void *view = viewOf(path, size, writable);
      ASSERT_NE(view, nullptr);
      std::string expected = bytes;
      if (writable) writeOwnByte(view, expected, size / 2);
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
    const void *view = viewOf(path, size);
    ASSERT_NE(view, nullptr);
    const pid_t writer = changeElsewhere(path, rewrittenInPlace);
    ASSERT_GE(writer, 0);
    const std::optional<int> status = writerStatus(writer, [view] { LetGoOfReadPages(view); });
    ASSERT_TRUE(status.has_value()) << "the writer was not seen to end within 20 s";
    ASSERT_TRUE(WIFEXITED(*status) && WEXITSTATUS(*status) == 0) << *status;
    ASSERT_EQ(std::memcmp(view, bytes.data(), size), 0);
    UnmapView(view, size);
    fs::remove(path);
  }
}

TEST_F(FileMappingTest, OnlyALargeSharedViewIsMappedInLargePages) {
  // A large file read into the cache for a shared view goes into large
  // pages, and is mapped a large page a fault; a private view's pages are
  // its own to write, and a small file's are few.
  if (!fs::exists("/sys/kernel/mm/transparent_hugepage/enabled")) GTEST_SKIP() << "no large pages here";
  struct aCase {
    std::size_t size;
    bool writable, large;
  };
  for (const aCase &c : {aCase{std::size_t{3} << 20, false, true}, aCase{std::size_t{3} << 20, true, false},
                         aCase{std::size_t{1} << 20, false, false}}) {
    SCOPED_TRACE(::testing::Message() << c.size << " bytes" << (c.writable ? ", private" : ""));
    const std::string path = write("h", Pattern(c.size, 40));
    const void *view = viewOf(path, c.size, c.writable);
    ASSERT_NE(view, nullptr);
    // The flags of the mapping that holds the view.
    std::ifstream maps("/proc/self/smaps");
    const auto start = reinterpret_cast<std::uintptr_t>(view);
    std::string line, flags;
    bool inView = false;
    while (std::getline(maps, line)) {
      if (line.find('-') != std::string::npos && line.find(' ') > line.find('-'))
        inView = std::stoull(line.substr(0, line.find('-')), nullptr, 16) == start;
      if (inView && line.rfind("VmFlags:", 0) == 0) flags = line;
    }
    ASSERT_FALSE(flags.empty());
    EXPECT_EQ(flags.find(" hg") != std::string::npos, c.large) << flags;
    UnmapView(view, c.size);
    fs::remove(path);
  }
}

}  // namespace
