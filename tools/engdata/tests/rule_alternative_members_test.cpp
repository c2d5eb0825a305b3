// Every member of more classes the rules take as context (scale words,
// articles and the words no noun is, letters of algebra, dimensions, ordinal
// endings, the leads of a law's number, time zones, the words no plural is,
// knots, shares, rooms, Roman letters), each read in a text of its own in
// which its class decides the reading. Texts are Latin-1.

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "rule_members_fixture.h"

namespace {

class RuleAlternativeMembersTest : public aRuleMembersFixture {};

// A scale word after an amount in a currency's code, and the article and the
// word after a scaled amount that make it a noun's or not ("a $5m deal" five
// million dollar deal, "a $5m for" dollars).
TEST_F(RuleAlternativeMembersTest, EachScaleArticleAndWordNoNounIs) {
  expectMembers("scale", Themselves({"hundred", "thousand", "million", "billion", "trillion", "zillion", "jillion",
                                     "gazillion", "bazillion"}),
                "It cost USD 5 % now.", "it cost five % dollars now .", false);
  expectMembers("article", Themselves({"a", "an", "the"}), "It is % $5m deal now.",
                "it is % five million dollar deal now .", false);
  expectMembers("not_noun",
                Themselves({"of", "to", "for", "in", "on", "at", "and", "or", "from", "per", "is", "was", "be", "by",
                            "with", "a", "an", "the", "than", "more", "less", "each"}),
                "It is a $5m % now.", "it is a five million dollars % now .", false);
}

// The letters of algebra before a power ("3x\xb2" three x squared, "5 m^2"
// five square meters).
TEST_F(RuleAlternativeMembersTest, EachLetterOfAlgebra) {
  expectMembers("math_variable", Themselves({"a", "b", "c", "n", "x", "y", "z"}), "Take 3%\xb2 now.",
                "take three % squared now .", false);
}

// The dimensions after inches, and the endings of an ordinal.
TEST_F(RuleAlternativeMembersTest, EachDimensionAndOrdinalEnding) {
  expectMembers("dimension", Themselves({"long", "wide", "tall", "thick", "deep", "high", "across", "thin"}),
                "It is 5\" % now.", "it is five inches % now .", false);
  expectMembers("ordinal_ending", {{"st", "On Monday 1st May now.", "on Monday the first of May now ."},
                                   {"nd", "On Monday 2nd May now.", "on Monday the second of May now ."},
                                   {"rd", "On Monday 3rd May now.", "on Monday the third of May now ."},
                                   {"th", "On Monday 4th May now.", "on Monday the fourth of May now ."},
                                   {"saint", "Paid on the 1st. Then go.", "paid on the first . then go ."}});
}

// The leads of a public law's number, and the time zones after a clock time.
TEST_F(RuleAlternativeMembersTest, EachLeadOfALawAndTimeZone) {
  expectMembers("law_lead", {{"Law", "Under Law 111-148 now.", "under Law one eleven , one forty eight now ."},
                             {"Pub", "See Pub. L. 111-148 now.", "see public law one eleven , one forty eight now ."},
                             {"P", "See P.L. 111-148 now.", "see public law one eleven , one forty eight now ."},
                             {"L", "See L 111-148 now.", "see law one eleven , one forty eight now ."}});
  std::vector<aMemberRow> zones;
  for (const char *zone : {"EST", "EDT", "CST", "CDT", "MST", "MDT", "PST", "PDT", "ET", "CT", "MT", "PT", "est", "edt", "cst", "cdt",
                           "mst", "mdt", "pst", "pdt"}) {
    std::string spelled;
    for (const char *letter = zone; *letter != '\0'; ++letter) spelled += std::string(" ") + *letter;
    zones.push_back({zone, std::string("At 3:30 ") + zone + " now.", "at three thirty" + spelled + " now ."});
  }
  expectMembers("zone_letters", zones);
}

// The words ending in s after a year that are no plural ("1999 was" a year,
// "1999 cars" a count).
TEST_F(RuleAlternativeMembersTest, EachWordNoPluralIs) {
  expectMembers("not_plural",
                Themselves({"is", "was", "has", "as", "us", "its", "this", "his", "does", "goes", "always", "less",
                            "unless", "thus", "yes", "plus", "across", "perhaps", "whereas", "besides", "towards",
                            "afterwards", "ones"}),
                "Then 1999 % now.", "then nineteen ninety nine % now .", false);
}

// Knots in a weather report, the nouns of a share ("a 50-50 split"), rooms
// after a number, and the Roman letters after a word that numbers.
TEST_F(RuleAlternativeMembersTest, EachKnotShareRoomAndRomanLetter) {
  expectMembers("knot_unit", {{"kt", "A 48-kt gust now.", "A forty eight knot gust now ."},
                              {"kts", "The wind was at 20 kts then.", "the wind was at twenty knots then ."}});
  expectMembers("share_noun", Themselves({"split", "splits", "chance", "chances"}), "It was a 60-40 % now.",
                "it was a sixty forty % now .", false);
  expectMembers("room_one", {{"bd", "bedroom"}, {"br", "bedroom"}, {"bdr", "bedroom"}, {"bdrm", "bedroom"},
                             {"ba", "bath"}, {"bth", "bath"}},
                "It has 1 % now.", "it has one % now .", false);
  expectMembers("roman_letter", {{"V", "five"}, {"X", "ten"}}, "See Act % now.", "see Act % now .");
}

}  // namespace
