// The e-mail reader in front of the English front end in a running engine:
// the speaker switches it writes are taken by the engine's escape parser,
// and the voice's gender changes where a quoted part begins.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <string>

#include "../../emupp/tests/rule_machines.h"
#include "testdata/test_data.h"
#include "tts_test_client.h"

namespace {

// The first "maleVoice" that is not the end of "femaleVoice".
size_t FirstMale(const std::string& text) {
  for (size_t at = text.find("maleVoice"); at != std::string::npos; at = text.find("maleVoice", at + 1))
    if (at < 2 || text.compare(at - 2, 2, "fe") != 0) return at;
  return std::string::npos;
}

std::string EnglishKit() { return std::string(TTS_BINARY_DIR) + "/data/languages/engusg"; }

TEST(EngineEmuppChannel, SpeakerSwitchesReachTheVoice) {
  if (!HasTestData(EnglishKit() + "/xengusg.cache"))
    GTEST_SKIP() << "the English data kit is not built (engdata_generate)";
  aSetupFolder setup("emupp_channel");
  const std::filesystem::path folder = setup.path();
  std::filesystem::create_directories(folder / "rules");
  std::filesystem::create_directories(folder / "dict");
  WriteLoopRules(folder / "rules", AmericanEnglish);
  // The message's voice is male, the quoted part's female; the file names
  // the genders as words and as letters.
  std::ofstream(folder / "params.txt") << "speaker main\ngender male\ntop 150\nref 120\nbase 90\n"
                                          "speaker quoted\ngender f\ntop 250\nref 200\nbase 150\n";
  std::ofstream(folder / "x.chn") << "emupp emupp -fsmbase " << (folder / "rules").string() << " -dictdir "
                                  << (folder / "dict").string() << " -params " << (folder / "params.txt").string()
                                  << "\nfrontend vezudeza -americanenglish -dd " << EnglishKit()
                                  << " -debugspeechcontrols\n";
  aTTSProcess engine({"-dir", folder.string()});
  engine.send(OpenPackage(5, "x.chn"));
  ASSERT_TRUE(engine.waitForPackages(1));
  engine.send(TextPackage(1,
                          "From: Ann Smith <ann@example.com>\nSubject: lunch\n\nSee what he wrote.\n"
                          "> Shall we meet at noon today?\n> I will bring the maps.\nFine with me.\n",
                          2));
  const bool female = engine.waitForErrorText("femaleVoice", std::chrono::seconds(60));
  engine.send(CommandStringPackage(0, "EXIT"));
  const aTTSRunResult result = engine.finish(false);
  ASSERT_TRUE(female) << result.errors;
  // The message's own voice first, then the quoted part's.
  const size_t male = FirstMale(result.errors);
  ASSERT_NE(male, std::string::npos);
  EXPECT_LT(male, result.errors.find("femaleVoice")) << result.errors;
  // No escape refused: neither rejected (26199) nor unknown (26195) nor
  // unsupported (26181).
  for (const char* refused : {"26199", "26195", "26181", "26197", "26198"})
    EXPECT_EQ(result.errors.find(refused), std::string::npos) << refused << '\n' << result.errors;
  EXPECT_EQ(result.errors.find("Sanitizer"), std::string::npos) << result.errors;
}

}  // namespace
