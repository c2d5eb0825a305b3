#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <filesystem>
#include <chrono>
#include <functional>
#include <optional>
#include <utility>
#include <thread>

#include <gtest/gtest.h>

#include "cppbase/data_file.h"
#include "cppbase/mapped_file.h"
#include "cppbase/message_list.h"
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
    unsigned number;  // 0: read
    const char *kind; // what 15106 says it is
  } cases[] = {
      {good, anyDataFileSize, 0, ""},
      {empty, anyDataFileSize, 0, ""},
      {good, 5, 0, ""},
      {good, 4, 15107, ""},
      {pipe, anyDataFileSize, 15106, "a pipe"},
      {folder.path.string(), anyDataFileSize, 15106, "a folder"},
      {"/dev/zero", anyDataFileSize, 15106, "a device"},
      {(folder.path / "missing.bin").string(), anyDataFileSize, 15105, ""},
  };
  for (const aCase &c : cases) {
    for (bool whole : {false, true}) {
      const auto outcome = WithinBoundedTime(c.path, "a read", [&]() -> std::pair<unsigned, std::string> {
        try {
          if (whole)
            EXPECT_EQ(ReadDataFile(aString(c.path), c.limit).size(), DataFileSize(aString(c.path))) << c.path;
          else
            DataFileSize(aString(c.path), c.limit);
          return {0u, ""};
        } catch (const anException &e) {
          EXPECT_EQ(e.message().insertImage(1), c.path);
          return {e.message().messageNumber(), e.message().insertImage(2)};
        }
      });
      if (!outcome) continue;
      EXPECT_EQ(outcome->first, c.number) << c.path;
      if (outcome->first == 15106) {
        EXPECT_EQ(outcome->second, c.kind) << c.path;
      }
    }
  }
  EXPECT_EQ(ReadDataFile(aString(good)), "12345");
  // The older ways in refuse the same files the same way.
  EXPECT_EQ(WithinBoundedTime(pipe, "the size", [&] { return RaisedMessageNumber([&] { FileSize(pipe.c_str()); }); }), 15106u);
  for (const std::string &path : {pipe, std::string("/dev/zero")}) {
    EXPECT_EQ(WithinBoundedTime(path, "a mapped image", [&] { return aW32MemoryMappedFile().openShared(path); }), false) << path;
    EXPECT_EQ(WithinBoundedTime(path, "a read image", [&] { return aMemoryMappedFileBase().openShared(path); }), false) << path;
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

// A reader's failure that does not say which file it read is passed on with
// that file's name, after the reader's own message; one that says is passed
// on as it was; a reading that works gives its value.
TEST(DataFile, AFailedReadingNamesItsFileAfterTheReadersOwnMessage) {
  const aString path("kit/tables.bin");
  struct aCase {
    const char *insert;   // the reader's message's first insert
    unsigned raised;      // the number of what comes out
    unsigned listed;      // the number listed first, or 0
    anExceptionKind kind = dataError;
    int error = 0;        // errno when the reader raised
  } cases[] = {
      {"bad header", 15110, 38501},
      {"", 15110, 38501},
      {"the file \"kit/tables.bin\" is short", 38501, 0},
      {"kit/tables.bin", 38501, 0},
      // Out of descriptors or memory the file is not damaged: the reader's
      // message is passed on as it is. A short read or bad content is.
      {"", 38501, 0, pathOpenError, EMFILE},
      {"", 38501, 0, IOError, ENOMEM},
      {"", 38501, 0, pathOpenError, ENFILE},
      {"", 38501, 0, allocationError, 0},
      {"", 15110, 38501, IOError, 0},
      {"", 15110, 38501, pathOpenError, ENOENT},
      {"", 15110, 38501, dataError, ENOMEM},
  };
  for (const aCase &c : cases) {
    aMessageList list;
    try {
      ReadNamingDataFile(path, &list, [&] {
        anException failure(c.kind, aMessage(38501, fatalErrorSeverity, "header: %(1)", TTS_HERE, c.insert));
        errno = c.error;
        failure.raise();
      });
      FAIL() << c.insert;
    } catch (const anException &e) {
      EXPECT_EQ(e.message().messageNumber(), c.raised) << c.insert << ' ' << c.kind << ' ' << c.error;
      EXPECT_EQ(e.kind(), c.kind) << c.insert;
      EXPECT_EQ(e.message().severity(), fatalErrorSeverity) << c.insert;
      if (c.raised == 15110) {
        EXPECT_EQ(e.message().insertImage(1), "kit/tables.bin");
        EXPECT_EQ(e.message().insertImage(2), "38501");
      }
    }
    ASSERT_EQ(list.messageCount(), c.listed == 0 ? 0u : 1u) << c.insert << ' ' << c.kind << ' ' << c.error;
    if (c.listed != 0) {
      EXPECT_EQ(list.firstMessage()->messageNumber(), c.listed);
    }
  }
  // Without a list the naming still comes out; a reading that works passes its value on.
  EXPECT_EQ(RaisedMessageNumber([&] {
              ReadNamingDataFile(path, nullptr, [] { DataFileSize(aString("")); });
            }),
            15110u);
  EXPECT_EQ(ReadNamingDataFile(path, nullptr, [] { return 7; }), 7);
}

// Out of descriptors, each way in fails on the open with the system's
// reason beside the error number, and nothing calls the file damaged.
TEST(DataFile, OutOfDescriptorsTheOpenFailsWithTheSystemsReason) {
  aScratchFolder folder;
  const std::string good = folder.write("good.bin", "12345");
  const std::string reason = std::to_string(EMFILE) + " (\"Too many open files\")";
  struct aCase {
    const char *name;
    std::function<void()> read;
    unsigned number;
    unsigned reasonInsert;
  } cases[] = {
      {"DataFileSize", [&] { DataFileSize(aString(good)); }, 15105, 2},
      {"ReadDataFile", [&] { ReadDataFile(aString(good)); }, 15105, 2},
      {"FileSize", [&] { FileSize(aString(good)); }, 15102, 2},
      {"ReadNamingDataFile", [&] { ReadNamingDataFile(aString("other.bin"), nullptr, [&] { ReadDataFile(aString(good)); }); },
       15105, 2},
  };
  for (const aCase &c : cases) {
    const aDescriptorShortage shortage;
    try {
      c.read();
      ADD_FAILURE() << c.name << ": read without a descriptor";
    } catch (const anException &e) {
      EXPECT_EQ(e.message().messageNumber(), c.number) << c.name;
      EXPECT_EQ(e.message().insertImage(c.reasonInsert), reason) << c.name;
    }
  }
  // Tried once before: the sanitizers check a type once, with descriptors.
  aW32MemoryMappedFile mapped;
  EXPECT_FALSE(mapped.openShared((folder.path / "missing.bin").string()));
  const aDescriptorShortage shortage;
  EXPECT_FALSE(mapped.openShared(good));
}

// Shared data is shared only while its file is the one read: the same file
// keeps its key and its image; one put in its place by a rename (new
// inode), or rewritten in place to another size, gets a new key and is read
// anew, while the image read before stays with its users.
TEST(DataFile, SharedDataFollowsTheFileNotItsName) {
  aScratchFolder folder;
  const std::string file = folder.write("table.bin", "first");
  const aString key = WithDataFileIdentity(aString("k"), aString(file));
  EXPECT_EQ(std::string(WithDataFileIdentity(aString("k"), aString(file)).text()), std::string(key.text()));
  EXPECT_EQ(std::string(WithDataFileIdentity(aString("k"), aString((folder.path / "none").string())).text()), "k|-");
  aMemoryMappedFileBase before;
  ASSERT_TRUE(before.openShared(file));
  const std::string renamed = folder.write("next.bin", "other");
  std::filesystem::rename(renamed, file);
  const aString afterRename = WithDataFileIdentity(aString("k"), aString(file));
  EXPECT_NE(std::string(afterRename.text()), std::string(key.text())) << "a file renamed into place kept the key";
  folder.write("table.bin", "longer text");
  EXPECT_NE(std::string(WithDataFileIdentity(aString("k"), aString(file)).text()), std::string(afterRename.text()))
      << "a file rewritten in place kept the key";
  aMemoryMappedFileBase after;
  ASSERT_TRUE(after.openShared(file));
  EXPECT_EQ(std::string(reinterpret_cast<const char *>(after.data()), after.size()), "longer text");
  EXPECT_EQ(std::string(reinterpret_cast<const char *>(before.data()), before.size()), "first");
}

// The key before an identity is had back whatever the file's path holds
// (a '|' among it) and whether or not the file could be looked at; a
// mapped image is read from that path.
TEST(DataFile, AKeyIsHadBackWithoutItsLastIdentity) {
  aScratchFolder folder;
  const std::string barred = folder.write("a|b.bin", "bar");
  const std::string none = (folder.path / "no|ne").string();
  for (const std::string &path : {barred, none})
    EXPECT_EQ(KeyBeforeLastDataFileIdentity(WithDataFileIdentity(aString("k|1"), aString(path)).text()), "k|1") << path;
  const std::string first = WithDataFileIdentity(aString("k"), aString(barred)).text();
  for (const std::string &path : {barred, none})
    EXPECT_EQ(KeyBeforeLastDataFileIdentity(WithDataFileIdentity(aString(first), aString(path)).text()), first) << path;
  aMemoryMappedFileBase image;
  ASSERT_TRUE(image.openShared(barred));
  EXPECT_EQ(std::string(reinterpret_cast<const char *>(image.data()), image.size()), "bar");
}

// Each of what tells a file from one put in its place changes its key on
// its own, the others unchanged: the size when a file is rewritten in place
// within one tick of the clock that stamps change times, the inode when
// another file of the same size is renamed into place as fast, the change
// time when the file is rewritten to the same size a while later. Each
// change is made many times, so that the clock's tick holds two of them.
TEST(DataFile, EachPartOfAFilesIdentityTellsItApart) {
  aScratchFolder folder;
  const std::string file = folder.write("table.bin", "aa");
  const auto key = [&] { return std::string(WithDataFileIdentity(aString("k"), aString(file)).text()); };
  const struct {
    const char *what;
    std::function<void(int)> change;
  } changes[] = {
      {"rewritten in place to another size", [&](int round) { folder.write("table.bin", round % 2 ? "aa" : "a"); }},
      {"another file of its size renamed into place",
       [&](int) { std::filesystem::rename(folder.write("next.bin", "bb"), file); }},
      {"rewritten in place to its size later",
       [&](int round) {
         std::this_thread::sleep_for(std::chrono::milliseconds(30));
         folder.write("table.bin", round % 2 ? "cc" : "dd");
       }},
  };
  for (const auto &change : changes) {
    folder.write("table.bin", "bb");
    for (int round = 0; round < (std::string(change.what).find("later") != std::string::npos ? 3 : 40); ++round) {
      const std::string before = key();
      change.change(round);
      ASSERT_NE(key(), before) << change.what << ", round " << round;
    }
  }
}

} // namespace
