// The American English rule sources: each machine on the texts of real
// mail it is there for.
#include <fstream>
#include <functional>
#include <map>
#include <memory>
#include <optional>
#include <sstream>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "emuppdata/rule_compiler.h"
#include "rule_application.h"

namespace {

// The compiled machines are held once for the whole suite and are only looked up by the tests. A
// test names a machine and a text, and apply() builds a fresh runnable machine from the stored
// net, so no state passes from one case to the next.
class EnglishRules : public ::testing::Test {
 protected:
  // Compiling all the sources is done once here, not per test. The map is keyed by machine name,
  // so a second net of the same name would replace the first without notice.
  static void SetUpTestSuite() {
    nets = new std::map<std::string, aRuleNet>();
    // The key is copied out of net.name before the assignment moves the net, so moving the whole
    // net in the same statement does not lose its name.
    for (aRuleNet& net : CompileRuleSources(EnglishRuleSources())) (*nets)[net.name] = std::move(net);
  }
  static void TearDownTestSuite() {
    delete nets;
    nets = nullptr;
  }
  // An unknown machine and a refused text both give nullopt. The added failure tells them apart:
  // without it a misspelt machine name would pass in a row that expects a refusal.
  static std::optional<std::string> apply(const std::string& machine, const std::string& text) {
    const auto found = nets->find(machine);
    if (found == nets->end()) {
      ADD_FAILURE() << "no machine " << machine;
      return std::nullopt;
    }
    anAppliedRule rule(found->second);
    return rule.apply(text);
  }
  static std::map<std::string, aRuleNet>* nets;
};
std::map<std::string, aRuleNet>* EnglishRules::nets = nullptr;

// An output of nullopt means the machine refuses the text. That differs from "", which means the
// text was accepted and all of it deleted.
struct aCase {
  const char* machine;
  const char* input;
  std::optional<std::string> output;
};

// The function to apply is passed in because apply() is a protected member of the fixture, which a
// free function cannot name but the test bodies can.
void Check(const aCase* begin, const aCase* end,
           const std::function<std::optional<std::string>(const std::string&, const std::string&)>& apply) {
  for (const aCase* c = begin; c != end; ++c) {
    // All rows fail on the same source line, so the trace is what tells which machine and input
    // went wrong.
    SCOPED_TRACE(std::string(c->machine) + " on \"" + c->input + "\"");
    EXPECT_EQ(apply(c->machine, c->input), c->output);
  }
}

// This checks only that each listed name was compiled, not what the machine does; a net that is
// not in the list goes unnoticed.
TEST_F(EnglishRules, EveryMachineTheReaderLoadsIsMade) {
  for (const char* name :
       {"NGRAMMAR", "NGRAMMARRUL", "mixcase", "farender", "subject", "from", "fromname", "fromaddr", "date",
        "sigphone", "sigfax", "sigextension", "sigemail", "language", "emailonly", "wwwonly", "phoneonly",
        "faxonly", "ziponly", "email", "emailuname", "blankline", "alphanum", "www", "phonenum", "phone", "fax",
        "letter", "faxstub", "zip1", "zip2", "digit", "zip3", "phonenum2", "title", "name1", "name2", "name3",
        "name4", "name5", "twoword", "sixword", "threeword", "misc1", "wwwname", "tipspace", "newblock",
        "familyfirst"})
    EXPECT_EQ(nets->count(name), 1u) << name;
}

TEST_F(EnglishRules, HeadersAreReadForTheAnnouncement) {
  // In the date rows the clock is converted but not shifted by the zone: 00:30:12 -0700 becomes
  // 12:30 AM, with seconds and zone dropped, and the day 07 becomes 7. A date without a time is
  // still accepted, while "next week" is refused. In the subject rows repeated reply marks
  // collapse into one "Reply: ", and "Rebooting" shows that the letters "Re" without a colon are
  // left alone.
  const aCase cases[] = {
      {"from", "From: Jane Doe <jane.doe@example.com>\n", "Jane Doe <jane.doe@example.com>"},
      {"from", "From:jane@example.com  \r\n", "jane@example.com"},
      {"fromname", "Jane Doe <jane.doe@example.com>", "Jane Doe"},
      {"fromname", "\"Doe, Jane\" <jane.doe@example.com>", "Doe, Jane"},
      {"fromname", "jane@example.com (Jane Doe)", "Jane Doe"},
      {"fromname", "jane@example.com", std::nullopt},
      {"fromaddr", "Jane Doe <jane.doe@example.com>", "jane.doe@example.com"},
      {"fromaddr", "jane@example.com (Jane Doe)", "jane@example.com"},
      {"fromaddr", "jane@example.com", "jane@example.com"},
      {"date", " Tue, 15 Dec 2026 13:05:00 +0000\n", "Tuesday, 15 December 2026, 1:05 PM"},
      {"date", " Mon, 07 Sep 2026 00:30:12 -0700 (PDT)\n", "Monday, 7 September 2026, 12:30 AM"},
      {"date", " 1 May 2026 09:05 GMT\n", "1 May 2026, 9:05 AM"},
      {"date", " 1 May 2026\n", "1 May 2026"},
      {"date", " next week\n", std::nullopt},
      {"subject", "Re: RE: Lunch on Friday", "Reply: Lunch on Friday"},
      {"subject", "Fwd: the minutes", "Forwarded: the minutes"},
      {"subject", "Rebooting the server", "Rebooting the server"},
  };
  Check(std::begin(cases), std::end(cases), apply);
}

TEST_F(EnglishRules, BodyWordsAreMadeSpeakable) {
  // The phone rows show the spacing: each digit is followed by a space and each hyphen becomes ",
  // ", so 555-123-4567 gives "5 5 5 , 1 2 3 , 4 5 6 7 ". A label such as "Tel" is accepted and
  // silenced with "", which is not a refusal. The text "x123" is refused by sigphone and taken by
  // sigextension, so the two do not compete for it.
  const aCase cases[] = {
      {"farender", "jane.doe@example.com", "jane dot doe at example dot com"},
      {"farender", "http://www.example.org/a_b", "w w w dot example dot org slash a underscore b"},
      {"farender", "https://example.org/", "example dot org slash "},
      {"mixcase", "PowerPoint", "Power Point"},
      {"mixcase", "HTMLParser", "HTML Parser"},
      {"mixcase", "iPhone", "i Phone"},
      {"mixcase", "MP3", "MP 3"},
      {"sigphone", "Tel", ""},
      {"sigphone", "555-123-4567", "5 5 5 , 1 2 3 , 4 5 6 7 "},
      {"sigphone", "+1", "plus 1 "},
      {"sigphone", "x123", std::nullopt},
      {"sigextension", "x123", "extension 1 2 3 "},
      {"sigextension", "ext", "extension "},
      {"sigfax", "Fax", ""},
      {"sigemail", "E-mail", ""},
      {"sigemail", "Jane", std::nullopt},
  };
  Check(std::begin(cases), std::end(cases), apply);
}

TEST_F(EnglishRules, SignatureSegmentsAreRecognised) {
  const aCase cases[] = {
      {"email", "Email: jane.doe@example.com", "Email: "},
      {"email", "Jane Doe", std::nullopt},
      // The whole address goes, however many dots it holds.
      {"email", "j@mail.example.co.uk (home)", " (home)"},
      {"emailonly", "email: ", ""},
      {"emailonly", "Jane Doe ", "JaneDoe"},
      {"emailonly", "e-mail: home ", ""},
      {"phoneonly", "tel. or mobile ", ""},
      {"phoneonly", "call me ", "callme"},
      {"emailuname", "jane.doe@example.com", "jane.doe"},
      {"emailuname", "Email: jdoe@example.com", "jdoe"},
      {"www", "Web: http://www.example.com/", "Web: "},
      {"wwwonly", "Web: ", ""},
      {"phonenum", "Tel: (555) 123-4567 x89", "Tel: "},
      {"phonenum", "Tel: +1 555 123 4567", "Tel: "},
      {"phonenum", "217-555-0100 (work)", " (work)"},
      {"phonenum", "Room 12", std::nullopt},
      {"phonenum", "123-4567", ""},
      {"phonenum", "15 Dec 2026", std::nullopt},
      {"phoneonly", "tel: ", ""},
      {"phonenum2", "555.123.4567", ""},
      {"phone", "tel: ", "tel: "},
      {"fax", "fax: ", "fax: "},
      {"zip1", "Springfield, IL 62704", "Springfield, IL 62704"},
      {"zip2", "Ottawa, ON K1A 0B6", "Ottawa, ON K1A 0B6"},
      {"ziponly", "Springfield, IL 62704", ""},
      {"ziponly", "Springfield, IL 62704, USA", ""},
      {"zip3", "742 Evergreen Terrace", "742 Evergreen Terrace"},
      {"title", "Dr. Jane Doe", "Dr. Jane Doe"},
      {"title", "Jane Doe, PhD", "Jane Doe, PhD"},
      {"title", "Senior Software Engineer", std::nullopt},
      {"title", "Drake", std::nullopt},
      {"name1", "Dr. Jane Doe", "Dr. Jane Doe"},
      {"name2", "Jane Doe", "Jane Doe"},
      {"name3", "Jane Q. Doe", "Jane Q. Doe"},
      {"name4", "Doe, Jane", "Doe, Jane"},
      {"name5", "J. Doe", "J. Doe"},
      {"twoword", "Jane Doe", "Jane Doe"},
      {"threeword", "a b c d", std::nullopt},
      {"sixword", "one two three four five six", "one two three four five six"},
      {"misc1", "jane@example.com, joe@example.com", "jane@example.com, joe@example.com"},
      {"blankline", "   \n", "   \n"},
      {"blankline", "# a comment\n", "# a comment\n"},
      {"blankline", "street\n", std::nullopt},
      {"tipspace", "  Best Regards \n", "best regards"},
  };
  Check(std::begin(cases), std::end(cases), apply);
}

// Labels go in as numbers, not as text. Of the path 10, 11, 3, 1 only the first label is
// rewritten, to 5; the result must keep its length and the other three labels.
TEST_F(EnglishRules, TheLanguageModelReadsAShortTextAsAName) {
  // Unlike apply(), at() throws when the name is absent, so a missing machine ends this test at
  // once.
  anAppliedRule model(nets->at("language"));
  EXPECT_EQ(model.applyLabels({10, 11, 3, 1}), (std::vector<int32_t>{5, 11, 3, 1}));
}

// Both grammars must return the path as it went in, one label out for each label in. The labels
// lie above 255, so they cannot be given as the bytes of a text and go through applyLabels(). A
// refusal fails too, since an empty optional never equals a vector.
TEST_F(EnglishRules, TheBlockGrammarKeepsOneLabelPerLine) {
  anAppliedRule grammar(nets->at("NGRAMMAR"));
  anAppliedRule rules(nets->at("NGRAMMARRUL"));
  const std::vector<int32_t> lines = {273, 273, 275, 274};
  EXPECT_EQ(grammar.applyLabels(lines), lines);
  EXPECT_EQ(rules.applyLabels(lines), lines);
}

}  // namespace
