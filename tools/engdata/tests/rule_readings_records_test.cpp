// A family record's shorthand, camera notes, chord sheets and labels read
// with the shipped pattern rules, each form in every place it stands
// (opening a text, after a colon, in parentheses, in a list, in a table's
// row); beside each kind the forms that must keep their reading. Texts are
// Latin-1.

#include <gtest/gtest.h>

#include <string>

#include "rule_reading_fixture.h"

namespace {

class RecordReadingsTest : public aRuleReadingFixture {};

TEST_F(RecordReadingsTest, BirthsDeathsAndMarriages) {
  expectEverywhere({
      {"b. c. 1843", "born circa eighteen forty three"},
      {"b. ca. 1800", "born circa eighteen hundred"},
      {"b. 1843", "born eighteen forty three"},
      {"d. 12 Mar 1901", "died the twelfth of March nineteen oh one"},
      {"d. 4 June", "died the fourth of June"},
      {"m. 1867", "married eighteen sixty seven"},
      {"m. Mar 1867", "married March eighteen sixty seven"},
      {"d. June 1901", "died June nineteen oh one"},
  });
  // The letters outside a record: no date after them.
  expect({
      {"Press b. then d.", "press b then d ."},
      {"Row m. 4 is empty.", "row m four is empty ."},
      {"Pick a. or b. now.", "pick a or b now ."},
  });
}

TEST_F(RecordReadingsTest, IssueCensusVolumesAndFolios) {
  expectEverywhere({
      {"3 s., 2 dau.", "three sons , two daughters"},
      {"1 s., 1 dau.", "one son , one daughter"},
      {"the 1881 census", "the eighteen eighty one census"},
      {"vol. II, fol. 27", "volume two , folio twenty seven"},
      {"vol. 3", "volume three"},
  });
  expect({
      {"Every 30 s.", "every thirty seconds ."},
      {"It took 8 s, then 2 s.", "it took eight seconds , then two seconds ."},
      {"Turn the vol up.", "turn the vol up ."},
      {"The census of 1881.", "the census of eighteen eighty one ."},
  });
}

TEST_F(RecordReadingsTest, CameraNotes) {
  expectEverywhere({
      {"Fuji X-T4", "Fuji X - T four"},
      {"1/250 s", "one two hundred fiftieth of a second"},
      {"1/60 s", "one sixtieth of a second"},
      {"f/2.8", "f two point eight"},
      {"f/8", "f eight"},
  });
  // A ruler's or pope's numeral, and an X-ray.
  expect({
      {"Louis X died.", "Louis the tenth died ."},
      {"Pope Pius X spoke.", "pope Pius the tenth spoke ."},
      {"An X-ray of it.", "an X - ray of it ."},
      {"Add 1/2 cup.", "add one half cup ."},
  });
}

TEST_F(RecordReadingsTest, ChordsAndTimeSignatures) {
  expectEverywhere({
      {"Cadd9", "C add nine"},
      {"Dsus4", "D sus four"},
      {"Em7", "E minor seven"},
      {"Bm7", "B minor seven"},
  });
  expect({
      {"Capo 2, 4/4", "capo two , four four ."},
      {"Bridge in 3/4", "bridge in three four ."},
      {"Time: 6/8", "time , six eight ."},
      {"Strum it in 6/8.", "strum it in six eight ."},
      // Fractions stay fractions outside a song.
      {"Add 3/4 cup of sugar.", "add three quarters cup of sugar ."},
      {"Capo 2, we play 3/4 of the song.", "capo two , we play three quarters of the song ."},
      {"I am here.", "I am here ."},
  });
}

TEST_F(RecordReadingsTest, LabelsAndBettingSlips) {
  expectEverywhere({
      {"12/2027", "December twenty twenty seven"},
      {"Exp. 11/2025", "expires November twenty twenty five"},
      {"Alc. 14% vol.", "alcohol fourteen percent by volume"},
      {"Galway Girl, 11/10, 3 places", "Galway Girl , eleven to ten , three places"},
      {"Red Fox 5/2 each way", "Red Fox five to two each way"},
  });
  expect({
      {"Exp. 3 years", "exp three years ."},
      {"Add 3/4, 2 eggs.", "add three quarters , two eggs ."},
      {"Ocean bird (6)", "ocean bird ( six ."},
      // A clue's length before more words is no list's mark either.
      {"Ocean bird (6) across.", "ocean bird ( six ) across ."},
      {"Across: Ocean bird (6), pale (4).", "across , Ocean bird ( six ) pale ( four ."},
  });
}

}  // namespace
