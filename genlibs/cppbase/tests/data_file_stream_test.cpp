// The streams over data files: a reader parses one as it would a string
// stream of the same bytes, and neither stream ever waits on a pipe.
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <functional>
#include <fstream>
#include <random>
#include <sstream>
#include <string>

#include <gtest/gtest.h>

#include "cppbase/data_file_stream.h"
#include "cppbase/message_list.h"
#include "cppbase/module_output_file.h"
#include "foundation_test_support.h"

namespace {

// One step of a reader, done the same way on both streams; what it saw.
std::string Step(std::istream &In, unsigned Kind, std::size_t Count, long Offset) {
  std::string seen;
  switch (Kind) {
  case 0: {
    std::string bytes(Count, '\0');
    In.read(bytes.data(), static_cast<std::streamsize>(Count));
    seen = bytes.substr(0, static_cast<std::size_t>(In.gcount()));
    break;
  }
  case 1: std::getline(In, seen); break;
  case 2: In.seekg(Offset, std::ios::beg); break;
  case 3: In.ignore(static_cast<std::streamsize>(Count)); break;
  case 4: In.seekg(-Offset, std::ios::end); break;
  case 5: seen = std::to_string(static_cast<long long>(In.tellg())); break;
  case 6: seen = std::to_string(In.peek()); break;
  case 7: seen = std::to_string(In.get()); break;
  case 8: In.unget(); break;
  default: {
    long number = 0;
    In >> number;
    seen = std::to_string(number);
  }
  }
  return seen + "|" + std::to_string(In.rdstate());
}

// Drawn files (lines, numbers, bytes of every value, sizes around the
// stream's own buffer) read by drawn steps, seeks within the file: the
// data file's stream sees what a string stream of its bytes sees, step by
// step.
TEST(DataFileStream, ReadsAsAStringStreamOfTheSameBytes) {
  const char *seedText = std::getenv("TTS_TEST_SEED");
  const unsigned seed = seedText != nullptr ? static_cast<unsigned>(std::strtoul(seedText, nullptr, 10)) : 146;
  std::mt19937 random(seed);
  aScratchFolder folder;
  const std::size_t sizes[] = {0, 1, 17, 4096, 65535, 65536, 65537, 200000};
  for (int draw = 0; draw < 40; ++draw) {
    const std::size_t size = sizes[random() % std::size(sizes)] + random() % 3;
    std::string bytes;
    while (bytes.size() < size) {
      switch (random() % 3) {
      case 0: bytes += std::to_string(static_cast<int>(random() % 20000) - 10000) + " "; break;
      case 1: bytes += "\r\n"; break;
      default: bytes += static_cast<char>(random());
      }
    }
    bytes.resize(size);
    const std::string path = folder.write("drawn" + std::to_string(draw) + ".dat", bytes);
    aDataFileStream file{aString(path.c_str())};
    ASSERT_TRUE(file.is_open()) << path;
    EXPECT_EQ(file.fileSize(), size);
    std::istringstream expected(bytes);
    std::string steps;
    for (int s = 0; s < 60; ++s) {
      const unsigned kind = random() % 10;
      const std::size_t count = random() % 3 == 0 ? random() % 100000 : random() % 40;
      // Seeks stay within the file: a string stream cannot pass its end.
      const long offset = static_cast<long>(random() % (size + 1));
      steps += " " + std::to_string(kind) + ":" + std::to_string(count) + ":" + std::to_string(offset);
      const std::string want = Step(expected, kind, count, offset);
      const std::string got = Step(file, kind, count, offset);
      ASSERT_EQ(got, want) << "seed " << seed << ", " << size << " bytes, steps" << steps;
      if (s % 7 == 6) {
        expected.clear();
        file.clear();
      }
    }
  }
}

// What waits on a pipe elsewhere is answered at once: an input stream on a
// pipe is refused (15106); an output file that is a pipe no one reads does
// not open, and one whose reader reads nothing fails its write when full.
TEST(DataFileStream, NeitherStreamWaitsOnAPipe) {
  aScratchFolder folder;
  const std::string pipe = (folder.path / "pipe").string();
  ASSERT_EQ(::mkfifo(pipe.c_str(), 0600), 0);
  const auto bounded = [&](const char *What, auto Run) { return WithinBoundedTime(pipe, What, Run); };
  EXPECT_EQ(bounded("input", [&] {
              try {
                aDataFileStream in{aString(pipe.c_str())};
                return 0u;
              } catch (const anException &e) {
                return static_cast<unsigned>(e.message().messageNumber());
              }
            }),
            15106u);
  EXPECT_EQ(bounded("output without a reader",
                    [&] {
                      aDataOutputStream out(aString(pipe.c_str()), aDataOutputStream::append);
                      return out.is_open() ? 0 : errno;
                    }),
            ESPIPE);
  const int reader = ::open(pipe.c_str(), O_RDONLY | O_NONBLOCK | O_CLOEXEC);
  ASSERT_GE(reader, 0);
  EXPECT_EQ(bounded("output to a reader that reads nothing", [&] {
    aDataOutputStream out(aString(pipe.c_str()), aDataOutputStream::truncate);
    const std::string block(1 << 16, 'x');
    for (int i = 0; i < 64 && out; ++i) out << block;
    return static_cast<bool>(out.flush());
  }), false);
  ::close(reader);
}

// A file's bytes, read around the data-file open (which would note the
// file as one the engine reads).
std::string Contents(const std::string &Path) {
  std::ifstream in(Path, std::ios::binary);
  return std::string(std::istreambuf_iterator<char>(in), {});
}

// Only a regular file that is none of the process's standard streams and no
// file it reads is written: anything else is refused before it is emptied,
// saying what it is (15111), with errno for the writer's own message.
TEST(DataFileStream, AnOutputIsARegularFileOfItsOwn) {
  aScratchFolder folder;
  const std::string pipe = (folder.path / "pipe").string();
  ASSERT_EQ(::mkfifo(pipe.c_str(), 0600), 0);
  const std::string read = folder.write("read.dat", "data");
  ASSERT_EQ(ReadDataFile(aString(read.c_str())), "data");
  const std::string link = (folder.path / "link.dat").string();
  std::filesystem::create_symlink(read, link);
  const std::string fresh = (folder.path / "fresh.out").string();
  const std::string own = folder.write("own.out", "packets");
  const int ownDescriptor = ::open(own.c_str(), O_WRONLY | O_CLOEXEC);
  ASSERT_GE(ownDescriptor, 0);
  NoteFileTheEngineWrites(ownDescriptor);
  struct aCase {
    std::string path;
    const char *kind; // nullptr: written
    int error;
  } cases[] = {
      {pipe, "a pipe", ESPIPE},
      {"/dev/zero", "a device", ENODEV},
      {folder.path.string(), "a folder", EISDIR},
      // Which stream the runner made it, and what it is, varies: one of them.
      {"/proc/self/fd/1", "the engine's own standard", 0},
      {read, "a file the engine reads", EPERM},
      {link, "a file the engine reads", EPERM},
      {own, "a file the engine writes itself", EPERM},
      {fresh, nullptr, 0},
  };
  for (const aCase &c : cases)
    for (const auto mode : {aDataOutputStream::truncate, aDataOutputStream::append}) {
      aMessageList refusals;
      errno = 0;
      const int descriptor = OpenDataOutputDescriptor(aString(c.path.c_str()), mode, &refusals);
      const int error = errno;
      if (descriptor >= 0) ::close(descriptor);
      if (c.kind == nullptr) {
        EXPECT_GE(descriptor, 0) << c.path;
        EXPECT_EQ(refusals.messageCount(), 0u) << c.path;
        continue;
      }
      EXPECT_LT(descriptor, 0) << c.path;
      ASSERT_EQ(refusals.messageCount(), 1u) << c.path;
      EXPECT_EQ(refusals.firstMessage()->messageNumber(), 15111u) << c.path;
      EXPECT_EQ(refusals.firstMessage()->insertImage(1), c.path);
      EXPECT_EQ(refusals.firstMessage()->insertImage(2).substr(0, std::strlen(c.kind)), c.kind) << c.path;
      if (c.error != 0) {
        EXPECT_EQ(error, c.error) << c.path;
      }
    }
  EXPECT_EQ(Contents(read), "data");
  EXPECT_EQ(Contents(own), "packets");
  ::close(ownDescriptor);
}

// An output file is emptied or appended to as asked, and is whole once the
// stream is closed; a folder does not open.
TEST(DataFileStream, AnOutputFileIsEmptiedOrAppendedTo) {
  aScratchFolder folder;
  const std::string path = folder.write("out.txt", "kept ");
  const std::string big(100000, 'b');
  {
    aDataOutputStream out(aString(path.c_str()), aDataOutputStream::append);
    out << "more " << big;
    out.close();
    EXPECT_TRUE(out.good());
  }
  EXPECT_EQ(Contents(path), "kept more " + big);
  {
    aDataOutputStream out(aString(path.c_str()), aDataOutputStream::truncate);
    out << "new";
  }
  EXPECT_EQ(Contents(path), "new");
  aDataOutputStream into(aString(folder.path.string().c_str()), aDataOutputStream::truncate);
  EXPECT_FALSE(into.is_open());
  EXPECT_TRUE(into.fail());
}

// A module's output file is judged once, at set-up, and then written
// through what was judged: while the name shows it, through the kept
// descriptor; a name swapped since (for a pipe no one reads, a link to the
// engine's own output) or gone is opened again the one way, which refuses
// what it opened, so nothing unjudged is ever written or waited on.
TEST(DataFileStream, AModuleOutputFileWritesWhatWasJudged) {
  aScratchFolder folder;
  const std::string path = folder.write("out.txt", "old");
  const aString name(path.c_str());
  aMessageList refusals;
  aModuleOutputFile file;
  ASSERT_TRUE(file.open(name, aDataOutputStream::append, &refusals));
  EXPECT_TRUE(file.isOpen());
  EXPECT_EQ(Contents(path), "old") << "judged, not emptied";
  const auto put = [&](const char *text, aDataOutputStream::aMode mode) {
    aDataOutputStream out(file, mode, &refusals);
    out << text;
    out.close();
    return out.good();
  };
  EXPECT_TRUE(put("one", aDataOutputStream::truncate));
  EXPECT_TRUE(put("+two", aDataOutputStream::append));
  EXPECT_EQ(Contents(path), "one+two");

  const struct {
    const char *what;
    std::function<void()> swap;
    const char *kind; // what 15111 says; null when nothing is refused
  } swaps[] = {
      {"a pipe no one reads", [&] { std::filesystem::remove(path); ASSERT_EQ(::mkfifo(path.c_str(), 0600), 0); },
       "a pipe"},
      {"the engine's own output", [&] { std::filesystem::remove(path); std::filesystem::create_symlink("/proc/self/fd/1", path); },
       "the engine's own standard output"},
      {"a new file", [&] { std::filesystem::remove(path); }, nullptr},
  };
  for (const auto &swap : swaps) {
    swap.swap();
    refusals.clear();
    const bool written = put("three", aDataOutputStream::truncate);
    if (swap.kind == nullptr) {
      EXPECT_TRUE(written) << swap.what;
      EXPECT_EQ(Contents(path), "three") << swap.what;
      continue;
    }
    EXPECT_FALSE(written) << swap.what;
    ASSERT_NE(refusals.firstMessage(), nullptr) << swap.what;
    EXPECT_EQ(refusals.firstMessage()->messageNumber(), 15111u) << swap.what;
    EXPECT_EQ(refusals.firstMessage()->insertImage(2).substr(0, std::strlen(swap.kind)), swap.kind) << swap.what;
  }

  // At set-up a pipe is refused by its number; a file whose folder is
  // missing is only not made yet.
  const std::string pipe = folder.path.string() + "/set-up.fifo";
  ASSERT_EQ(::mkfifo(pipe.c_str(), 0600), 0);
  refusals.clear();
  aModuleOutputFile piped;
  EXPECT_FALSE(piped.open(aString(pipe.c_str()), aDataOutputStream::append, &refusals));
  ASSERT_NE(refusals.firstMessage(), nullptr);
  EXPECT_EQ(refusals.firstMessage()->messageNumber(), 15111u);
  refusals.clear();
  aModuleOutputFile later;
  EXPECT_TRUE(later.open(aString((folder.path.string() + "/none/out").c_str()), aDataOutputStream::append, &refusals));
  EXPECT_FALSE(later.isOpen());
  EXPECT_EQ(refusals.messageCount(), 0u);
}

} // namespace
