// Units, marks and numbers read by what the text is about or by the words
// around them, with the shipped pattern rules: a topic seen in a text holds
// for its later sentences and is forgotten by the next text; beside each
// kind the forms that must keep their reading. Texts are Latin-1.

#include <gtest/gtest.h>

#include <cstring>

#include "rule_reading_fixture.h"

namespace {

class ContextReadingsTest : public aRuleReadingFixture {};

TEST_F(ContextReadingsTest, APressureInAWeatherTextIsInMillibars) {
  expect({
      {"Low pressure of 988 mb will move east.", "low pressure of nine hundred eighty eight millibars will move east ."},
      {"Expect rain as a 972 mb low deepens.", "expect rain as a nine hundred seventy two millibar low deepens ."},
      // The topic holds for the later sentences of the text.
      {"Rain is on the way. A low of 988 mb moves in.",
       "rain is on the way . A low of nine hundred eighty eight millibars moves in ."},
      // Elsewhere, or out of a pressure's range, megabytes.
      {"The file is 988 mb in size.", "the file is nine hundred eighty eight megabytes in size ."},
      {"Rain fell. The file is 700 mb.", "rain fell . the file is seven hundred megabytes ."},
  });
}

TEST_F(ContextReadingsTest, ANewTextForgetsTheTopic) {
  EXPECT_EQ(read("Showers later."), "showers later .");
  EXPECT_EQ(read("A low of 988 mb moves in."), "A low of nine hundred eighty eight megabytes moves in .");
  // The same without clearing: a text read to its end (as the module marks
  // it once the front end has no more to do), then a new one.
  frontEnd->clearTextBuffer();
  for (const char *text : {"Showers later.", "A low of 988 mb."}) {
    frontEnd->takeText(noTextPosition, text, static_cast<uint32_t>(std::strlen(text)));
    while (frontEnd->lexicalAnalysis.getSentence() != nullptr) {
    }
    frontEnd->unprocessedTextField = false;
  }
  EXPECT_FALSE(frontEnd->lexicalAnalysis.patternRules.aboutTopic("weather"));
  EXPECT_EQ(read("Showers later. Then 988 mb."), "showers later . then nine hundred eighty eight millibars .");
  EXPECT_TRUE(frontEnd->lexicalAnalysis.patternRules.aboutTopic("weather"));
  EXPECT_FALSE(frontEnd->lexicalAnalysis.patternRules.aboutTopic("sport"));
  EXPECT_FALSE(frontEnd->lexicalAnalysis.patternRules.aboutTopic("nonesuch"));
}

TEST_F(ContextReadingsTest, KnotsAndCompassPointsInAWeatherText) {
  expect({
      {"Forecast: NNW 20 kt, gusts 35 kts.", "forecast , North Northwest twenty knots , gusts thirty five knots ."},
      {"Showers and gales, SW 25 kt.", "showers and gales , Southwest twenty five knots ."},
      {"Rain, with NNE winds 15-20 kt.", "rain , with North Northeast winds fifteen to twenty knots ."},
      {"Showers; W 10 kt.", "showers ; west ten knots ."},
      {"The barometer read 29.92 inHg.", "the barometer read twenty nine point nine two inches of mercury ."},
      {"The ring is 18 kt gold.", "the ring is eighteen karat gold ."},
      // Outside a weather text "kt" is gold's karat, but before a gust or a
      // wind or after a word of speed it is knots.
      {"An 18kt gold ring.", "an eighteen karat gold ring ."},
      {"The band is 14 kt.", "the band is fourteen karat ."},
      {"A 14k white gold chain.", "A fourteen karat white gold chain ."},
      {"A 48-kt gust hit.", "A forty eight knot gust hit ."},
      {"The yacht was cruising at 20 kt.", "the yacht was cruising at twenty knots ."},
      {"The SSE 20 index fell.", "the S S E twenty index fell ."},
  });
}

TEST_F(ContextReadingsTest, ABloodPressureIsOverAndAPulseInBeats) {
  expect({
      {"The patient's BP was 120/80 today.", "the patient's B P was one hundred twenty over eighty today ."},
      {"The patient takes 2 doses; 135/85 at rest.",
       "the patient takes two doses ; one hundred thirty five over eighty five at rest ."},
      {"Her pulse was 72 bpm.", "her pulse was seventy two beats per minute ."},
      {"3/5 jobs passed.", "three out of five jobs passed ."},
  });
}

TEST_F(ContextReadingsTest, AMinuteMarkAfterAScorerInAMatchReport) {
  expect({
      {"Kane 23' scored the first goal.", "kane twenty third minute scored the first goal ."},
      {"Goals: Kane 23', Jones 67' in the match.",
       "goals , Kane twenty third minute , Jones sixty seventh minute in the match ."},
      {"The mast is 23' tall.", "the mast is twenty three feet tall ."},
  });
}

TEST_F(ContextReadingsTest, LeagueTableLetters) {
  expect({
      {"Arsenal: P15 W11 D2 L2 Pts 35", "arsenal , played fifteen won eleven drawn two lost two points thirty five ."},
      {"Leeds P10 W7 D2 L1 GD -2 Pts 23",
       "leeds played ten won seven drawn two lost one goal difference minus two points twenty three ."},
      // Two letters alone are no table.
      {"Leeds P10 W4", "leeds P ten watts four ."},
  });
}

TEST_F(ContextReadingsTest, CountsOverATotalAgeGroupsAndZeroDollars) {
  expect({
      {"3/5 jobs passed.", "three out of five jobs passed ."},
      {"Add 3/4 cup sugar.", "add three quarters cup sugar ."},
      {"About 3/4ths of us.", "about three fourths of us ."},
      {"The under-16s won again.", "the under - sixteens won again ."},
      {"Your balance is $0.00 today.", "your balance is zero dollars today ."},
      {"The fee was $0.50 today.", "the fee was fifty cents today ."},
  });
}

TEST_F(ContextReadingsTest, UnitsAfterADecimalAChainOrMoneyAndSizes) {
  expect({
      {"The pole is 5.1 m long.", "the pole is five point one meters long ."},
      {"The rope is 1 m long.", "the rope is one meter long ."},
      {"The Hubble constant is 70 km/s/Mpc.",
       "the Hubble constant is seventy kilometers per second per megaparsec ."},
      {"It measures 40 x 30 x 20 cm.", "it measures forty by thirty by twenty centimeters ."},
      {"Open localhost:8080 now.", "open localhost colon eighty eighty now ."},
      {"It listens on port 8443.", "it listens on port eighty four forty three ."},
      {"Set DELAY_SEC to 5.", "set DELAY seconds to five ."},
  });
}

}  // namespace
