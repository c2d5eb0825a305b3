// The parsed pattern-rule source, before it is laid out into the file:
// names still stand where the file holds offsets and indexes.
#pragma once

#include <cstdint>
#include <map>
#include <string>
#include <vector>

struct aRuleRecord {
  uint32_t first = 0;           // flags of the record's first word, length aside
  uint32_t tokflags = 0, numflags = 0, inmode = 0, toktype = 0, punctword = 0;
  std::string templateText;     // for the one template bit the record has
};

struct aRuleActionList {
  std::string name;
  std::vector<aRuleRecord> records;
};

struct aRuleElement {
  uint32_t a = 0;                 // control word A, lengths aside
  uint32_t b = 0;                 // control word B
  std::map<uint32_t, uint32_t> operands;  // by operand group, resolved ones
  std::string text;               // text test operand
  std::string className;          // class test operand
  std::string lowerNode;          // lower node test operand
  std::string action;             // action list of the element, or empty
  std::string topic;              // topic test operand ("weather" for class topic_weather)
};

struct aRulePattern {
  std::vector<aRuleElement> elements;
  size_t anchor = 0;  // the element where forward matching begins
  uint32_t line = 0;
};

struct aRuleNode {
  std::string name;
  std::vector<aRulePattern> patterns;
};

struct aRuleLayer {
  std::string name;
  std::vector<aRuleNode> nodes;  // the first is the top node
};

struct aRuleClass {
  std::string name;
  bool caseSignificant = false;
  std::vector<std::pair<std::string, std::string>> members;  // text, action name
  uint32_t line = 0;
};

struct aRuleSource {
  std::vector<aRuleLayer> layers;
  std::vector<aRuleActionList> actions;
  std::vector<aRuleClass> classes;
  // Where each action and class name was declared, for the messages about
  // uses of names that were never declared.
  std::map<std::string, uint32_t> actionLines, classLines;
};

// Parses the source; false with the problem's line and reason set.
bool ParseRuleSource(const std::string &Source, aRuleSource &Rules, uint32_t &Line, std::string &Reason);
// Lays the rules out into the file's bytes; false with the line of the
// pattern or class at fault and the reason. PatternLines, when given, gets
// per layer each pattern's offset in the node section and its line.
bool LayOutRules(const aRuleSource &Rules, uint32_t TimeStamp, std::string &Bytes, uint32_t &Line,
                 std::string &Reason, std::vector<std::map<uint32_t, uint32_t>> *PatternLines = nullptr);
