#pragma once
// Tables of a class's members, each put in a text of its own, and a fixture
// that reads them and checks that a table holds exactly its class's members.

#include <gtest/gtest.h>

#include <cctype>
#include <cstdlib>
#include <fstream>
#include <initializer_list>
#include <string>
#include <utility>
#include <vector>

#include "rule_reading_fixture.h"
#include "rule_listing.h"

// A member of a class and what it stands for in the frame's reading.
using aMemberTable = std::vector<std::pair<std::string, std::string>>;

inline std::string Capitalized(std::string Word) {
  Word[0] = static_cast<char>(std::toupper(static_cast<unsigned char>(Word[0])));
  return Word;
}

inline std::string Filled(std::string Frame, const std::string &Value) {
  for (size_t at; (at = Frame.find('%')) != std::string::npos;) Frame.replace(at, 1, Value);
  return Frame;
}

// Members that stand for themselves in the words.
inline aMemberTable Themselves(std::initializer_list<const char *> Words) {
  aMemberTable table;
  for (const char *word : Words) table.push_back({word, word});
  return table;
}

// A member of a class in a text of its own and the words the text reads as.
struct aMemberRow {
  std::string member, text, words;
};

// The table's rows, each member put in the text frame (capitalized, or as
// listed) and what it stands for in the words frame ("%" in both).
inline std::vector<aMemberRow> Framed(const aMemberTable &Table, const std::string &Text, const std::string &Words,
                                      bool Capital = true) {
  std::vector<aMemberRow> rows;
  for (const auto &[member, said] : Table)
    rows.push_back({member, Filled(Text, Capital ? Capitalized(member) : member), Filled(Words, said)});
  return rows;
}

class aRuleMembersFixture : public aRuleReadingFixture {
 protected:
  // Each row reads as it says, and the rows' members are the class's, in its order.
  void expectMembers(const std::string &Class, const std::vector<aMemberRow> &Rows) {
    std::vector<std::string> listed;
    for (const aMemberRow &row : Rows) {
      if (listed.empty() || listed.back() != row.member) listed.push_back(row.member);
      EXPECT_EQ(read(row.text), row.words) << "class " << Class << ", member " << row.member << ": " << row.text;
    }
    EXPECT_EQ(listed, source.members(Class)) << "the rows of class " << Class << " hold other members";
    // tests/member_classes_check.py gathers the classes checked so.
    if (const char *checked = std::getenv("ENGDATA_MEMBER_CLASSES_OUT"))
      std::ofstream(checked, std::ios::app) << Class << '\n';
  }
  void expectMembers(const std::string &Class, const aMemberTable &Table, const std::string &Text,
                     const std::string &Words, bool Capital = true) {
    expectMembers(Class, Framed(Table, Text, Words, Capital));
  }

  aRuleListing source{TTS_ENGLISH_RULES};
};
