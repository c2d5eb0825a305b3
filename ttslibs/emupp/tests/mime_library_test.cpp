// The MIME library loaded by name: a missing library or one without the
// functions is reported once (35715) and leaves its users undecoded.

#include "mime_library.h"

#include <gtest/gtest.h>

#include <string>

TEST(MimeLibrary, LoadsByNameOrSaysWhyNot) {
  const struct {
    const char* name;
    bool loads;
    const char* reason;
  } cases[] = {
      {"libgmime-3.0.so.0", true, ""},
      {"libno-such-mime-library.so.0", false, "libno-such-mime-library.so.0"},
      // A library that loads but is not the MIME library.
      {"libz.so.1", false, "missing"},
  };
  for (const auto& c : cases) {
    aMimeLibrary library{};
    ::testing::internal::CaptureStderr();
    EXPECT_EQ(LoadMimeLibrary(c.name, library), c.loads) << c.name;
    const std::string printed = ::testing::internal::GetCapturedStderr();
    if (c.loads) {
      EXPECT_EQ(printed, "") << c.name;
      EXPECT_NE(library.utilsHeaderDecodeText, nullptr);
      EXPECT_NE(library.objectUnref, nullptr);
    } else {
      EXPECT_NE(printed.find("[TTS35715]"), std::string::npos) << printed;
      EXPECT_NE(printed.find(c.reason), std::string::npos) << printed;
      EXPECT_NE(printed.find("undecoded"), std::string::npos) << printed;
    }
  }
  // The engine's own load succeeds once and is kept.
  EXPECT_NE(EnsureMimeLibrary(), nullptr);
  EXPECT_EQ(EnsureMimeLibrary(), EnsureMimeLibrary());
}
