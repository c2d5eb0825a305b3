// Scripture references, odds, marks over a total and signed grades read with
// the shipped pattern rules, in the places a sermon's notes, a betting slip
// and a school report put them; beside each kind the forms that must keep
// their reading (a general's rank, a postscript, a revision, fractions and
// dates, codes with a dash). Texts are Latin-1.

#include <gtest/gtest.h>

#include "rule_reading_fixture.h"

namespace {

class ReferenceReadingsTest : public aRuleReadingFixture {};

TEST_F(ReferenceReadingsTest, ScriptureByAbbreviatedBooks) {
  expect({
      {"See 1 Cor. 13:4-7 now.", "see first Corinthians thirteen four to seven now ."},
      {"Matt. 5:3-12 is the text.", "Matthew five three to twelve is the text ."},
      {"As Rev. 21:4 says, no tears.", "as Revelation twenty one four says , no tears ."},
      {"Gen. 1:1 opens the book.", "Genesis one one opens the book ."},
      {"Turn to Gen. 12 now.", "turn to Genesis twelve now ."},
      {"Ps. 23 is a comfort.", "Psalm twenty three is a comfort ."},
      {"Text: Rom. 8:28", "text , Romans eight twenty eight ."},
      {"(Isa. 40:31)", "( Isaiah forty thirty one ."},
      {"Ex. 20:1-17; Lev. 19:18.", "Exodus twenty one to seventeen ; Leviticus nineteen eighteen ."},
      {"II Tim. 3:16 is quoted.", "second Timothy three sixteen is quoted ."},
      {"We read III John 4 now.", "we read third John four now ."},
      {"Gen. 1-3 tells of it.", "Genesis one to three tells of it ."},
      {"Matt. 5:3-7:29 is the sermon.", "Matthew five three to seven twenty nine is the sermon ."},
      {"See vv. 3-5 again.", "see verses three to five again ."},
      {"Note v. 7 here.", "note verse seven here ."},
      {"Psalm 23:1-6 | Choir", "psalm twenty three one to six , Choir ."},
      {"1 Corinthians 13:4-7 is read.", "first Corinthians thirteen four to seven is read ."},
      // A rank, a postscript, a revision, an example, a name ending a sentence and a version keep theirs.
      {"Gen. Patton led the army.", "general Patton led the army ."},
      {"Rev. Green spoke at 11.", "reverend Green spoke at eleven ."},
      {"Rev. 2 of the manual.", "rev two of the manual ."},
      {"I met Josh. 3 of us went.", "I met Josh three of us went ."},
      {"Smith v. Jones was heard.", "smith v Jones was heard ."},
      {"Update to v. 2.0 now.", "update to v two point zero now ."},
      {"He met II Kings fans.", "he met two Kings fans ."},
  });
}

TEST_F(ReferenceReadingsTest, OddsAndMarksOverATotal) {
  expect({
      {"Brighton @ 5/2", "brighton at five to two ."},
      {"Arsenal 11/10 to win.", "arsenal eleven to ten to win ."},
      {"Odds: 9/4", "odds , nine to four ."},
      {"Red Rum 2/1 fav", "red Rum two to one favorite ."},
      {"SP 100/30", "S P one hundred to thirty ."},
      {"Each way at 8/1 (Kempton)", "each way at eight to one ( Kempton ."},
      {"Chelsea evens, Spurs 6/4", "chelsea evens , Spurs six to four ."},
      {"She scored 34/40 in it.", "she scored thirty four out of forty in it ."},
      {"Oral exam 18/25.", "oral exam eighteen out of twenty five ."},
      {"Test: 17/20", "test , seventeen out of twenty ."},
      {"Physics | 62/80 | B", "physics , sixty two out of eighty , B ."},
      // Fractions of a measure or before "of", after "at" outside betting, and dates keep theirs.
      {"We ran at 3/4 speed.", "we ran at three quarters speed ."},
      {"He got 3/4 of the way.", "he got three quarters of the way ."},
      {"The ratio is 5/2 here.", "the ratio is five halves here ."},
      {"On 5/2 we met.", "on May second we met ."},
      {"Exam 12/05 at noon.", "exam twelve zero fifths at noon ."},
      {"Use 3/4 to 1 cup of flour.", "use three quarters to one cup of flour ."},
  });
}

TEST_F(ReferenceReadingsTest, SignedGrades) {
  expect({
      {"Grade 6-. Keep going.", "grade six minus . keep going ."},
      {"A- in Physics", "A minus in Physics ."},
      {"Target C+/B-", "target C plus or B minus ."},
      {"Grades: A-, B+, C.", "grades , A minus , B plus , C ."},
      {"English | A- | 4", "english , A minus , four ."},
      {"Science: B- (target C+/B-).", "science , B minus ( target C plus or B minus ."},
      // A code, a range or a hyphen before a word keeps its reading.
      {"The B-52 flew.", "the B - fifty two flew ."},
      {"In grade 6-8 we learn.", "in grade six to eight we learn ."},
      {"Vitamin C- rich foods.", "vitamin C , rich foods ."},
      {"Plan A- or B.", "plan A , or B ."},
  });
}

}  // namespace
