/*
 * Tests registry-like keys kept as folders below the user's configuration folder, with a key's
 * default value stored as the whole content of a file named default. Success is 0, and the
 * failures checked by number are errno values. The fixture points XDG_CONFIG_HOME at an empty
 * temporary folder for each test and puts the old setting back afterwards.
 */
#include <cerrno>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <gtest/gtest.h>
#include <sstream>

#include "oslayer/user_registry.h"

namespace {
// Points the configuration folder at a fresh temporary folder.
class UserRegistry : public ::testing::Test {
protected:
  void SetUp() override {
    root = std::filesystem::temp_directory_path() /
           ("oslayer-registry-" + std::to_string(::getpid()) + "-" +
            ::testing::UnitTest::GetInstance()->current_test_info()->name());
    std::filesystem::remove_all(root);
    std::filesystem::create_directories(root);
    const char *old = std::getenv("XDG_CONFIG_HOME");
    hadOld = old != nullptr;
    // The text is copied before setenv, which may invalidate the pointer that getenv returned.
    if (hadOld)
      oldValue = old;
    setenv("XDG_CONFIG_HOME", root.c_str(), 1);
  }
  void TearDown() override {
    if (hadOld)
      setenv("XDG_CONFIG_HOME", oldValue.c_str(), 1);
    else
      unsetenv("XDG_CONFIG_HOME");
    std::filesystem::remove_all(root);
  }
  std::filesystem::path root;
  // Tells an unset variable from one set to an empty string, so that TearDown restores the right
  // one.
  bool hadOld = false;
  std::string oldValue;
};
} // namespace

TEST_F(UserRegistry, KeyIsAFolderUnderTheConfigurationFolder) {
  aUserRegistryKey key;
  // The leading Software part is dropped and the backslashes become folder separators.
  ASSERT_EQ(key.create("Software\\Vornical\\QVOX\\4.0"), 0);
  EXPECT_EQ(key.folder(), (root / "Vornical/QVOX/4.0").string());
  ASSERT_EQ(key.setDefaultValue("/opt/tts/tts -dir setups"), 0);

  std::ifstream file(root / "Vornical/QVOX/4.0/default", std::ios::binary);
  std::stringstream content;
  content << file.rdbuf();
  EXPECT_EQ(content.str(), "/opt/tts/tts -dir setups");

  aUserRegistryKey again;
  // Forward slashes and a trailing slash must name the same key.
  ASSERT_EQ(again.open("Software/Vornical/QVOX/4.0/"), 0);
  std::string value;
  ASSERT_EQ(again.readDefaultValue(value), 0);
  EXPECT_EQ(value, "/opt/tts/tts -dir setups");
}

TEST_F(UserRegistry, ANewValueReplacesTheOld) {
  aUserRegistryKey key;
  ASSERT_EQ(key.create("Software\\V\\P\\1.2"), 0);
  ASSERT_EQ(key.setDefaultValue("a much longer first value"), 0);
  // Without truncation the tail of the first value would remain, giving "shorth longer first
  // value".
  ASSERT_EQ(key.setDefaultValue("short"), 0);
  std::string value;
  ASSERT_EQ(key.readDefaultValue(value), 0);
  EXPECT_EQ(value, "short");
}

TEST_F(UserRegistry, KeysThatWouldLeaveTheFolderAreRefused) {
  // Parent and current folder parts, an empty part between separators, Software with nothing below
  // it, and an empty path.
  for (const char *bad : {"Software\\..\\..\\etc", "Software\\V\\.\\x", "Software\\\\x", "Software", ""}) {
    aUserRegistryKey key;
    EXPECT_EQ(key.create(bad), EINVAL) << bad;
  }
}

TEST_F(UserRegistry, OpeningAMissingKeyFails) {
  aUserRegistryKey key;
  EXPECT_EQ(key.open("Software\\Nobody\\Here"), ENOENT);
  std::string value;
  EXPECT_NE(key.readDefaultValue(value), 0);
}

TEST_F(UserRegistry, FallsBackToHomeConfig) {
  // A relative path must be ignored as if the variable were unset.
  setenv("XDG_CONFIG_HOME", "relative/not/used", 1);
  const char *home = std::getenv("HOME");
  if (home == nullptr || home[0] != '/')
    GTEST_SKIP() << "no HOME";
  EXPECT_EQ(UserConfigurationFolder(), std::string(home) + "/.config");
}
