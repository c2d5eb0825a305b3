// Toy signature rule machines for tests and benchmarks: small "basic"
// machines written as machine files under the 34 signature rule names, a
// language model that passes every symbol through, and word lists.
#pragma once
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <functional>
#include <map>
#include <string>
#include <vector>

#include "common/frontend/language.h"
#include "emupp/vav_data_block.h"
#include "fsm/fsm.h"
#include "fsm/fsmbasic.h"

namespace sigtoys {

using aByteSet = std::function<bool(int)>;

struct aToy {
  int32_t type = FSMAccep;
  int32_t states = 1;
  std::vector<FSMArc> arcs;  // nextstate is the target; the source is in from
  std::vector<int32_t> from;
  std::vector<int32_t> finals;

  void arc(int32_t source, int32_t in, int32_t out, int32_t to) {
    arcs.push_back({in, out, 0.0f, to});
    from.push_back(source);
    if (in != out) type = FSMTrans;
  }
  void loop(int32_t state, const aByteSet& set) {
    for (int b = 1; b < 256; ++b)
      if (set(b)) arc(state, b, b, state);
  }
  void write(const std::filesystem::path& path) const {
    FSMStatus status{nullptr, 0, 0};
    FSM* fsm = FSMNew(type, &FSMBasicClass, &status);
    fsm->cls->addstates(fsm, states, &status);
    for (size_t i = 0; i < arcs.size(); ++i) fsm->cls->addarcs(fsm, from[i], &arcs[i], 1, &status);
    for (int32_t f : finals) fsm->cls->setfinal(fsm, f, 0.0f, &status);
    fsm->cls->setstart(fsm, 0, &status);
    std::FILE* out = std::fopen(path.string().c_str(), "wb");
    std::fwrite("FSM\n", 1, 4, out);
    FSMWriteInt(out, 2);
    fsm->cls->write(out, fsm, &status);
    std::fclose(out);
    FSMFree(fsm, &status);
    std::free(status.message);
  }
};

inline bool Lower(int b) { return b >= 'a' && b <= 'z'; }
inline bool Upper(int b) { return b >= 'A' && b <= 'Z'; }
inline bool Digit(int b) { return b >= '0' && b <= '9'; }
inline bool Letter(int b) { return Lower(b) || Upper(b); }
inline bool Any(int) { return true; }

// Every text.
inline aToy AnyText() {
  aToy t;
  t.loop(0, Any);
  t.finals = {0};
  return t;
}
// No text.
inline aToy Nothing() { return aToy{}; }
// Texts of the set's bytes only (the empty one too).
inline aToy Only(const aByteSet& set) {
  aToy t;
  t.loop(0, set);
  t.finals = {0};
  return t;
}
// Texts holding the needle.
inline aToy Contains(const std::string& needle) {
  aToy t;
  t.states = static_cast<int32_t>(needle.size()) + 1;
  t.loop(0, Any);
  for (size_t i = 0; i < needle.size(); ++i)
    t.arc(static_cast<int32_t>(i), static_cast<unsigned char>(needle[i]),
          static_cast<unsigned char>(needle[i]), static_cast<int32_t>(i) + 1);
  t.loop(t.states - 1, Any);
  t.finals = {t.states - 1};
  return t;
}
// Texts holding a byte of the set.
inline aToy ContainsAny(const aByteSet& set) {
  aToy t;
  t.states = 2;
  t.loop(0, Any);
  for (int b = 1; b < 256; ++b)
    if (set(b)) t.arc(0, b, b, 1);
  t.loop(1, Any);
  t.finals = {1};
  return t;
}
// Every text, with the set's bytes deleted.
inline aToy Deleting(const aByteSet& set) {
  aToy t;
  for (int b = 1; b < 256; ++b) t.arc(0, b, set(b) ? 0 : b, 0);
  t.type = FSMTrans;
  t.finals = {0};
  return t;
}
// Every text, with the blank-separated tokens that hold a marker deleted.
inline aToy DeletingTokensWith(const aByteSet& marker) {
  aToy t;
  t.states = 4;  // 0 between tokens, 1 a kept token, 2 and 3 a deleted one
  t.type = FSMTrans;
  for (int b = 1; b < 256; ++b) {
    if (b == ' ') {
      t.arc(0, b, b, 0), t.arc(1, b, b, 0), t.arc(3, b, b, 0);
      continue;
    }
    if (!marker(b)) t.arc(0, b, b, 1), t.arc(1, b, b, 1), t.arc(0, b, 0, 2), t.arc(2, b, 0, 2);
    else t.arc(0, b, 0, 3), t.arc(2, b, 0, 3);
    t.arc(3, b, 0, 3);
  }
  t.finals = {0, 1, 3};
  return t;
}
// "user@rest" gives "user".
inline aToy UserName() {
  aToy t;
  t.states = 2;
  t.type = FSMTrans;
  t.loop(0, [](int b) { return Letter(b) || Digit(b) || b == '.'; });
  t.arc(0, '@', 0, 1);
  for (int b = 1; b < 256; ++b) t.arc(1, b, 0, 1);
  t.finals = {1};
  return t;
}
// The language model: symbols 1 to 11 pass.
inline aToy PassingModel() {
  aToy t;
  for (int s = 1; s <= 11; ++s) t.arc(0, s, s, 0);
  t.finals = {0};
  return t;
}

// The rule machines of the toy signature language, by rule name.
inline std::map<std::string, aToy> Rules() {
  const auto phoneBytes = [](int b) {
    return Digit(b) || b == 't' || b == 'e' || b == 'l' || b == 'f' || b == 'a' || b == 'x' ||
           b == '-' || b == ':';
  };
  std::map<std::string, aToy> rules;
  for (const char* name : signatureRuleNames) rules[name] = Nothing();
  rules["email"] = Contains("@");
  rules["emailonly"] = DeletingTokensWith([](int b) { return b == '@' || b == '.'; });
  rules["emailuname"] = UserName();
  rules["alphanum"] = ContainsAny([](int b) { return Letter(b) || Digit(b); });
  rules["www"] = Contains("www.");
  rules["wwwname"] = AnyText();
  rules["wwwonly"] = DeletingTokensWith([](int b) { return b == '.'; });
  rules["phonenum"] = ContainsAny(Digit);
  rules["phone"] = Contains("tel");
  rules["fax"] = Contains("fax");
  rules["phoneonly"] = Deleting(phoneBytes);
  rules["faxonly"] = Deleting(phoneBytes);
  rules["digit"] = ContainsAny(Digit);
  rules["letter"] = ContainsAny(Letter);
  rules["title"] = Contains("Engineer");
  rules["name1"] = Contains("Dr ");
  rules["twoword"] = Only([](int b) { return Letter(b) || b == ' '; });
  rules["threeword"] = AnyText();
  rules["blankline"] = Only([](int b) { return b == ' ' || b == '\t'; });
  rules["tipspace"] = AnyText();
  return rules;
}

// The signature rules and the language model only.
inline void WriteSignatureRules(const std::filesystem::path& dir, aLanguage language = AmericanEnglish) {
  for (const auto& [name, toy] : Rules()) toy.write(dir / RuleFileName(language, name.c_str()));
  PassingModel().write(dir / RuleFileName(language, "language"));
}

inline void WriteRules(const std::filesystem::path& dir, aLanguage language = AmericanEnglish) {
  for (const auto& [name, toy] : Rules()) toy.write(dir / RuleFileName(language, name.c_str()));
  for (const char* rule : dataBlockRuleNames)
    (std::string(rule) == "language" ? PassingModel() : AnyText())
        .write(dir / RuleFileName(language, rule));
}

}  // namespace sigtoys
