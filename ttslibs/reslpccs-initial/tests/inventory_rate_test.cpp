// The voice's rate read from its inventory's header before the channel is
// set up: the read leaves the file cache as it found the file's first page,
// so that the voice mapped later can be read into large pages.
#include <gtest/gtest.h>

#include <fcntl.h>
#include <sys/mman.h>
#include <unistd.h>

#include <cstdint>
#include <cstring>
#include <filesystem>
#include <string>
#include <vector>

#include "reslpccs/reslpccs_module.h"

namespace {

namespace fs = std::filesystem;

// Whether the cache holds the first page of Path; asked through a mapping
// that is never read.
bool FirstPageHeld(const std::string &Path) {
  const int file = ::open(Path.c_str(), O_RDONLY);
  const size_t page = static_cast<size_t>(::sysconf(_SC_PAGESIZE));
  void *view = ::mmap(nullptr, page, PROT_READ, MAP_SHARED, file, 0);
  unsigned char held = 0;
  EXPECT_EQ(::mincore(view, page, &held), 0);
  ::munmap(view, page);
  ::close(file);
  return (held & 1) != 0;
}

void Evict(const std::string &Path) {
  const int file = ::open(Path.c_str(), O_RDONLY);
  ::fsync(file);
  ::posix_fadvise(file, 0, 0, POSIX_FADV_DONTNEED);
  ::close(file);
}

TEST(InventoryRateTest, TheRateIsReadAndTheFirstPageLeftAsTheCacheHadIt) {
  const fs::path folder = fs::temp_directory_path() / ("inventory_rate_" + std::to_string(::getpid()));
  fs::create_directories(folder);
  const std::string path = (folder / "v.inv").string();
  std::vector<uint8_t> bytes(std::size_t{256} << 10, 7);
  const uint32_t header[2] = {40, 16000};
  std::memcpy(bytes.data(), header, sizeof header);
  const int file = ::open(path.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0644);
  ASSERT_EQ(::write(file, bytes.data(), bytes.size()), static_cast<ssize_t>(bytes.size()));
  ::close(file);
  Evict(path);
  if (FirstPageHeld(path)) {
    fs::remove_all(folder);
    GTEST_SKIP() << "this file system keeps its pages in the cache";
  }
  EXPECT_EQ(ResLPCCSInventoryRate(path), 16000u);
  EXPECT_FALSE(FirstPageHeld(path)) << "a page read for the rate alone stayed in the cache";
  // A page the cache held is left there: the next reader finds it.
  char first[8];
  const int reader = ::open(path.c_str(), O_RDONLY);
  ASSERT_EQ(::pread(reader, first, sizeof first, 0), static_cast<ssize_t>(sizeof first));
  ::close(reader);
  ASSERT_TRUE(FirstPageHeld(path));
  EXPECT_EQ(ResLPCCSInventoryRate(path), 16000u);
  EXPECT_TRUE(FirstPageHeld(path));
  fs::remove_all(folder);
}

}  // namespace
