// Clock times at midnight and ranges of a day's clock, pressures in
// millimeters of mercury, a temperature given in both scales, a unit of two
// words, a relay's meters and an inch mark after a decimal before what they
// describe, read with the shipped pattern rules, and capitals before a number
// that name no state; beside each kind the forms that must keep their
// reading. Texts are Latin-1.

#include <gtest/gtest.h>

#include "rule_reading_fixture.h"

namespace {

class ClinicalReadingsTest : public aRuleReadingFixture {};

TEST_F(ClinicalReadingsTest, MidnightAndHundredsAtBothEnds) {
  expect({
      {"The shop shuts at 00:00 tonight.", "the shop shuts at midnight tonight ."},
      {"Open 00:00-06:00 daily.", "open midnight to six daily ."},
      {"Quiet hours are 13:00-15:00 daily.", "quiet hours are thirteen hundred to fifteen hundred daily ."},
      {"Visits run 14:00 - 16:00 daily.", "visits run fourteen hundred to sixteen hundred daily ."},
      {"Lunch is 13:00-14:30 daily.", "lunch is thirteen hundred to fourteen thirty daily ."},
      // Morning starts, minutes and seconds keep their reading.
      {"Open 8:00-17:00 daily.", "open eight to seventeen hundred daily ."},
      {"Open 9:00-5:00 daily.", "open nine to five daily ."},
      {"It starts at 7:30-9:30 then.", "it starts at seven thirty to nine thirty then ."},
      {"The meeting is at 14:00 today.", "the meeting is at fourteen hundred today ."},
      {"At 00:30 he left.", "at zero thirty he left ."},
      // Before am the midnight hour is twelve.
      {"It left at 00:30am.", "it left at twelve thirty A M ."},
      {"It left at 00:05 am.", "it left at twelve oh five A M ."},
      {"It began at 00:00 a.m. sharp.", "it began at twelve A M sharp ."},
      {"We left at 0:15 AM.", "we left at twelve fifteen A M ."},
  });
}

TEST_F(ClinicalReadingsTest, MillimetersOfMercuryAndBloodPressure) {
  expect({
      {"Her pressure was 120/80 mmHg today.",
       "her pressure was one hundred twenty over eighty millimeters of mercury today ."},
      {"The gauge read 760 mmHg then.", "the gauge read seven hundred sixty millimeters of mercury then ."},
      // A fraction and a score keep theirs.
      {"Add 1/2 cup now.", "add one half cup now ."},
      {"She got 9/10 right.", "she got nine out of ten right ."},
  });
}

TEST_F(ClinicalReadingsTest, ATemperatureInBothScales) {
  expect({
      {"It was 15\xB0" "C / 59\xB0" "F at noon.",
       "it was fifteen degrees Celsius or fifty nine degrees Fahrenheit at noon ."},
      {"It was -5\xB0" "C/23\xB0" "F then.", "it was minus five degrees Celsius or twenty three degrees Fahrenheit then ."},
      {"It was 15\xB0" "C today.", "it was fifteen degrees Celsius today ."},
  });
}

TEST_F(ClinicalReadingsTest, AUnitOfTwoWordsBeforeANounIsSingular) {
  expect({
      {"A 20000 mAh power bank is sold.", "A twenty thousand milliamp hour power bank is sold ."},
      {"The 3 kWh pack is here.", "the three kilowatt hour pack is here ."},
      // As a quantity it keeps its plural.
      {"The battery is 5000 mAh now.", "the battery is five thousand milliamp hours now ."},
      {"It has 20000 mAh.", "it has twenty thousand milliamp hours ."},
  });
}

TEST_F(ClinicalReadingsTest, AnInchMarkAfterADecimalBeforeWhatItDescribes) {
  expect({
      {"A 15.6\" FHD screen is fitted.", "A fifteen point six inch F H D screen is fitted ."},
      {"An 8.5\" tablet is sold.", "an eight point five inch tablet is sold ."},
      // A whole number keeps its reading.
      {"A 12\" pizza is sold.", "A twelve inch pizza is sold ."},
  });
}

TEST_F(ClinicalReadingsTest, MetersAfterARelaysLegs) {
  expect({
      {"They won the 4x100 m relay.", "they won the four by one hundred meter relay ."},
      {"They ran the 4x400 m.", "they ran the four by four hundred meters ."},
      // A size without a unit keeps its reading.
      {"A 2x4 board is cut.", "A two by four board is cut ."},
  });
}

TEST_F(ClinicalReadingsTest, CapitalsBeforeANumberAreNoState) {
  expect({
      {"Mean age was 54 (SD 12.1) years.", "mean age was fifty four ( S D twelve point one ) years ."},
      // Before a ZIP code, or alone, a state as before.
      {"Ship to Pierre, SD 57501 please.", "ship to Pierre , South Dakota five seven five zero one please ."},
      {"I live in SD now.", "I live in South Dakota now ."},
  });
}

}  // namespace
