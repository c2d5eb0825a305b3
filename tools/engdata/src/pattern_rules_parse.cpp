// Reading the pattern-rule source into its model, one line at a time.

#include <algorithm>
#include <cctype>
#include <cstdlib>
#include <utility>

#include "engfe/module/engfe_modes.h"
#include "engfe/text/english_lexer_token.h"
#include "engfe/text/engpars.h"
#include "engfe/text/number_flags.h"
#include "engfe/text/pars_file.h"
#include "engfe/tagging/sentence_store.h"
#include "pattern_rules_model.h"

namespace {

// Turns the rule source into the model. ParseRuleSource cuts the text into lines, joins indented
// lines to the statement above them and hands the tokens to Pattern, ActionList or ClassMembers,
// which work down to single tests and settings. Those become bits and operands, with aName tables
// translating source words into values. Names of nodes, classes, actions and topics are checked
// only for their form here and looked up at layout, so a use may come before the declaration. The
// first failure ends the parse, with Reason telling what was wrong.
struct aName {
  const char *name;
  uint32_t value;
};

constexpr aName theTokenFlags[] = {
    {"PHONETIC", PHONETIC}, {"HYPHEN", HYPHEN},   {"SNUM", SNUM},         {"PNUM", PNUM},
    {"ALPHANUM", ALPHANUM}, {"PROPER", PROPER},   {"COMMON", COMMON},     {"CAPLET", CAPLET},
    {"NUMERIC", NUMERIC},   {"ROMAN", ROMAN},     {"ACRONYM", ACRONYM},   {"COMMA", COMMA},
    {"ABBREVS", ABBREVS},   {"F_SPELLED", F_SPELLED}, {"PERIOD", PERIOD}, {"SPACE", SPACE},
    {"SPACES", SPACES},     {"NEWLINE", NEWLINE}, {"PUNCT", PUNCT},       {"MUCHOWHITE", MUCHOWHITE},
    {"COLON", COLON},       {"QUESTMARK", QUESTMARK}, {"EXCLAMATION", EXCLAMATION},
    {"END_DOT", END_DOT},   {"TITLE", TITLE},     {"TRANSPUNCT", TRANSPUNCT}, {"EXPANDED", VEDOR_EXPANDED},
    {"SPLIT", F_SPLIT}};

constexpr aName theNumberFlags[] = {
    {"read", readNumberFlag},     {"remove", removeWordFlag}, {"groups", thousandsGroupsFlag},
    {"ordinal", ordinalFlag},     {"hundreds", hundredsFlag}, {"plural", pluralFlag},
    {"digits", digitByDigitFlag}, {"pairs", digitPairsFlag},  {"half", halfFlag},
    {"leadoh", leadingZerosOhFlag}, {"zerooh", zeroAsOhFlag}, {"keepzero", leadingZeroFreeFlag},
    {"hyphen", numericHyphenFlag}};

constexpr aName theInputModes[] = {
    {"spell", spellInputMode}, {"words", severalWordsInputFlag}, {"nocase", caseNotSignificantInputMode}};

constexpr uint32_t theWhiteFlags = SPACE | SPACES | NEWLINE | MUCHOWHITE;

// The engine reads 8-bit text as Latin-1; the source is UTF-8.
bool Latin1(std::string &Text, std::string &Reason) {
  std::string out;
  for (size_t i = 0; i < Text.size(); ++i) {
    const auto c = static_cast<unsigned char>(Text[i]);
    if (c < 0x80) {
      out += static_cast<char>(c);
    } else if ((c == 0xC2 || c == 0xC3) && i + 1 < Text.size() &&
               (static_cast<unsigned char>(Text[i + 1]) & 0xC0) == 0x80) {
      // The low two bits of the lead byte become the top two of the character: C3 A9 gives 0xC0 |
      // 0x29, that is 0xE9. Characters above 0xFF have other lead bytes and are refused.
      out += static_cast<char>(((c & 0x3) << 6) | (static_cast<unsigned char>(Text[++i]) & 0x3F));
    } else {
      Reason = "a character outside Latin-1 in \"" + Text + "\"";
      return false;
    }
  }
  Text = out;
  return true;
}

// One line cut into tokens: quoted texts (quotes kept, \" an inner quote),
// the marks [ ] | ; and words of anything else.
bool Tokens(const std::string &Line, std::vector<std::string> &Out, std::string &Reason) {
  for (size_t i = 0; i < Line.size();) {
    const char c = Line[i];
    if (std::isspace(static_cast<unsigned char>(c))) {
      ++i;
    } else if (c == '#') {
      break;
    } else if (c == '"' || (c == '!' && i + 1 < Line.size() && Line[i + 1] == '"')) {
      std::string token(c == '!' ? "!\"" : "\"");
      size_t j = i + token.size();
      // A backslash is dropped only in front of a quote and kept anywhere else. The inner quote it
      // protects goes into the token bare, so later code must go by the first and last quote, not
      // search for one.
      for (; j < Line.size() && Line[j] != '"'; ++j) {
        if (Line[j] == '\\' && j + 1 < Line.size() && Line[j + 1] == '"') ++j;
        token += Line[j];
      }
      if (j >= Line.size()) {
        Reason = "a quoted text has no closing quote";
        return false;
      }
      Out.push_back(token + '"');
      i = j + 1;
    } else if (c == '[' || c == ']' || c == '|' || c == ';') {
      Out.emplace_back(1, c);
      ++i;
    } else {
      // White space or a mark ends a word, and so does a quote. That makes num->act one token but
      // "cat"->act two, and the callers have to handle both forms.
      size_t j = i;
      while (j < Line.size() && !std::isspace(static_cast<unsigned char>(Line[j])) &&
             std::string("[]|;#\"").find(Line[j]) == std::string::npos)
        ++j;
      Out.push_back(Line.substr(i, j - i));
      i = j;
    }
  }
  // This converts all of Out, not just the tokens added by this call, so Out must come in empty. A
  // token converted before may hold a lone high byte such as 0xE9, which would be refused the
  // second time.
  for (std::string &token : Out)
    if (!Latin1(token, Reason)) return false;
  return true;
}

bool IsName(const std::string &Text) {
  return !Text.empty() && std::all_of(Text.begin(), Text.end(), [](unsigned char c) {
    return std::isalnum(c) || c == '_';
  });
}

bool Number(const std::string &Text, uint32_t &Value) {
  if (Text.empty()) return false;
  char *end = nullptr;
  // Base 0 reads 0x10 as 16 and 010 as 8. Negative numbers down to INT32_MIN are taken and wrap,
  // so -1 becomes 0xFFFFFFFF. A number too big for strtoll comes back as its largest value and
  // fails the range test.
  const long long value = std::strtoll(Text.c_str(), &end, 0);
  if (*end != '\0' || value < INT32_MIN || value > UINT32_MAX) return false;
  Value = static_cast<uint32_t>(value);
  return true;
}

// "A+B+0x10" over a name table; numbers are taken as they are.
template <size_t N>
bool Flags(const std::string &Text, const aName (&Table)[N], uint32_t &Value, std::string &Reason) {
  Value = 0;
  size_t start = 0;
  for (;;) {
    const size_t plus = Text.find('+', start);
    const std::string part = Text.substr(start, plus == std::string::npos ? std::string::npos : plus - start);
    uint32_t bits = 0;
    const auto named = std::find_if(std::begin(Table), std::end(Table),
                                    [&](const aName &n) { return part == n.name; });
    // Names are tried before numbers. WHITE counts only for the token flags, which are recognised
    // by the table's address because all the tables share this function. An empty part, as in
    // "COMMA+", is neither a name nor a number and fails.
    if (named != std::end(Table)) {
      bits = named->value;
    } else if (part == "WHITE" && &Table[0] == &theTokenFlags[0]) {
      bits = theWhiteFlags;
    } else if (!Number(part, bits)) {
      Reason = "unknown flag \"" + part + "\"";
      return false;
    }
    Value |= bits;
    if (plus == std::string::npos) return true;
    start = plus + 1;
  }
}

bool TokenKind(const std::string &Text, uint32_t &Value) {
  // The source writes a kind without its S_ prefix. Each kind in the range is asked for its image
  // in turn, so the names are always those the engine itself prints.
  for (int32_t kind = S_ALLDONE; kind <= S_KEEPI; ++kind)
    if (EnglishLexerTokenImage(kind) == "S_" + Text) {
      Value = static_cast<uint32_t>(kind);
      return true;
    }
  return false;
}

// Needs a token with both of its quotes and nothing in front of them; a leading ! has to be taken
// off first.
std::string Unquote(const std::string &Token) { return Token.substr(1, Token.size() - 2); }



// One test or marker of an element.
bool ElementTest(std::string Test, aRuleElement &Element, std::string &Reason) {
  // Markers are matched before a leading ! is taken off, so they cannot be reversed: "!stay" ends
  // as an unknown test.
  if (Test == "?") return Element.a |= pars::optionalBit, true;
  if (Test == "stay") return Element.a |= pars::stayBit, true;
  if (Test == "case") return Element.a |= pars::caseSignificantBit, true;
  // The very next word, white space included, must pass the other tests.
  if (Test == "close") return Element.a |= pars::spaceElementBit, true;
  const bool reversed = Test.size() > 1 && Test[0] == '!';
  if (reversed) Test.erase(0, 1);
  // The plain bit is set for a reversed test as well, so "!num" gives 0x40 and 0x80. A second test
  // of the kind is therefore found whichever of the two is reversed.
  auto set = [&](uint32_t bits, uint32_t reverseBit) {
    if ((Element.b & bits) != 0) {
      Reason = "the element has two tests of one kind";
      return false;
    }
    Element.b |= bits & ~reverseBit;
    if (reversed) Element.b |= reverseBit;
    return true;
  };
  auto operand = [&](uint32_t group, uint32_t value, uint32_t bits, uint32_t reverseBit) {
    Element.operands[group] = value;
    return set(bits, reverseBit);
  };
  if (Test.front() == '"') {
    Element.text = Unquote(Test);
    if (Element.text.empty()) return Reason = "an empty text test", false;
    return set(0x10000000, 0x20000000);
  }
  // "num", "white" and "flags=" all fill the token flag operand, so an element can hold only one
  // of them.
  if (Test == "num") return operand(pars::tokflagsBits, SNUM | PNUM, 0x40, 0x80);
  if (Test == "white") {
    // Sets the bit of "close" too, as the element has to be able to land on white space.
    Element.a |= pars::spaceElementBit;
    return operand(pars::tokflagsBits, theWhiteFlags, 0x40, 0x80);
  }
  auto caseTest = [&](uint32_t bit) {
    // The reverse bit is the next one up: "upper" sets 0x100000 and "!upper" 0x200000. These bits
    // are in control word A and take no operand, so set() is not involved and several case tests
    // can stand in one element.
    Element.a |= reversed ? bit << 1 : bit;
    return true;
  };
  if (Test == "upper") return caseTest(0x100000);
  if (Test == "lower") return caseTest(0x400000);
  if (Test == "cap") return caseTest(0x1000000);
  if (Test.front() == '@') {
    Element.lowerNode = Test.substr(1);
    if (!IsName(Element.lowerNode)) return Reason = "a lower node needs a name", false;
    return set(0x10, 0x20);
  }
  // The first sign splits the test, and it is a single character: "len>=5" is read as "len", ">"
  // and "=5", and then fails for want of a number.
  const size_t sign = Test.find_first_of("=<>");
  if (sign == std::string::npos || sign == 0) return Reason = "unknown test \"" + Test + "\"", false;
  const std::string key = Test.substr(0, sign);
  const char relation = Test[sign];
  const std::string value = Test.substr(sign + 1);
  uint32_t number = 0;
  if (key == "len" || key == "val") {
    if (!Number(value, number)) return Reason = "\"" + Test + "\" needs a number", false;
    const uint32_t base = key == "len" ? 0x10000 : 0x400000;  // equal; then reverse, then less, greater
    // For "len" the bits are 0x10000 equal, 0x100000 less and 0x200000 greater, with 0x20000 to
    // reverse any of them. So "!len<6" sets 0x120000 with the operand 6. set() would notice only a
    // repeat of the same relation, hence the wider check below.
    const uint32_t relationBit = relation == '<' ? base << 4 : relation == '>' ? base << 5 : base;
    // One number per element: "len>1 len<6" would keep only the last bound.
    if ((Element.b & (base | base << 4 | base << 5)) != 0)
      return Reason = "the element has two tests of one kind (a range takes two elements, the first with \"stay\")", false;
    return operand(key == "len" ? pars::sizeBits : pars::numvalBits, number, relationBit, base << 1);
  }
  if (relation != '=') return Reason = "\"" + key + "\" takes \"=\"", false;
  // What the text is about: a cue word of class topic_NAME seen so far.
  if (key == "topic") {
    if (!IsName(value)) return Reason = "a topic needs a name", false;
    // A topic sets no bit in b for set() to find, so the stored name shows that there is one
    // already. Layout turns the name into a rank in control word A.
    if (!Element.topic.empty()) return Reason = "the element has two tests of one kind", false;
    Element.topic = value;
    if (reversed) Element.a |= pars::topicReverseBit;
    return true;
  }
  if (key == "class") {
    if (!IsName(value)) return Reason = "a class needs a name", false;
    Element.className = value;
    return set(0x40000000, 0x80000000);
  }
  if (key == "type") {
    if (!TokenKind(value, number)) return Reason = "unknown token kind \"" + value + "\"", false;
    return operand(pars::toktypeBits, number, 0x100, 0x200);
  }
  if (key == "flags" || key == "nflags" || key == "mode" || key == "nummode") {
    const bool good = key == "flags"    ? Flags(value, theTokenFlags, number, Reason)
                      : key == "nflags" ? Flags(value, theNumberFlags, number, Reason)
                      : key == "mode"   ? Flags(value, theInputModes, number, Reason)
                                        : Number(value, number) || (Reason = "\"nummode\" needs a number", false);
    if (!good) return false;
    if (key == "flags") return operand(pars::tokflagsBits, number, 0x40, 0x80);
    if (key == "nflags") return operand(pars::numflagsBits, number, 0x400, 0x800);
    if (key == "mode") return operand(pars::inmodeBits, number, 0x1000, 0x2000);
    // This group is given no reverse bit, so without the refusal a "!" would be lost unnoticed.
    if (reversed) return Reason = "a number-mode test cannot be reversed", false;
    return operand(pars::nummodeBits, number, 0x4, 0);
  }
  Reason = "unknown test \"" + Test + "\"";
  return false;
}

// The elements of a pattern line, "|" marking where forward matching begins.
bool Pattern(const std::vector<std::string> &Tokens, size_t At, aRulePattern &Pattern, std::string &Reason) {
  bool anchored = false;
  while (At < Tokens.size()) {
    if (Tokens[At] == "|") {
      if (anchored || Pattern.elements.empty()) return Reason = "misplaced \"|\"", false;
      anchored = true;
      // The count of elements so far is the index of the next one: in "big" | "cat" the anchor is
      // 1. That the next element really comes is checked after the loop.
      Pattern.anchor = Pattern.elements.size();
      ++At;
      continue;
    }
    aRuleElement element;
    std::vector<std::string> tests;
    if (Tokens[At] == "[") {
      for (++At; At < Tokens.size() && Tokens[At] != "]"; ++At) tests.push_back(Tokens[At]);
      if (At == Tokens.size()) return Reason = "\"[\" without \"]\"", false;
      ++At;
    } else if (Tokens[At] == "]" || Tokens[At] == ";") {
      return Reason = "unexpected \"" + Tokens[At] + "\"", false;
    } else {
      tests.push_back(Tokens[At++]);
    }
    // "->NAME" may stand alone or end the last test.
    std::string action;
    // After a quoted text or a closing bracket the arrow is a token of its own; after a plain
    // word, as in num->act, it is still part of the test and is cut off below.
    if (At < Tokens.size() && Tokens[At].starts_with("->")) action = Tokens[At++].substr(2);
    if (!tests.empty()) {
      const size_t arrow = tests.back().find("->");
      if (arrow != std::string::npos && tests.back().front() != '"') {
        action = tests.back().substr(arrow + 2);
        tests.back().erase(arrow);
      }
    }
    if (At < Tokens.size() && Tokens[At].starts_with("->")) return Reason = "two actions on one element", false;
    // In [num ->act] the arrow is the last token inside the brackets, and cutting the action off
    // leaves an empty test behind.
    if (!tests.empty() && tests.back().empty()) tests.pop_back();
    if (tests.empty()) return Reason = "an element without a test", false;
    for (const std::string &test : tests)
      if (!ElementTest(test, element, Reason)) return false;
    if (!action.empty()) {
      if (!IsName(action)) return Reason = "an action needs a name", false;
      element.action = action;
      element.b |= pars::doIndexBit;
    }
    // The topic is asked for separately, since it leaves no trace in b.
    const bool lower = (element.b & pars::lowerNodeBits) != 0;
    if (lower && ((element.b & ~(pars::lowerNodeBits | pars::doIndexBit | pars::nummodeBits)) != 0 ||
                  !element.topic.empty()))
      return Reason = "a lower node takes no word tests", false;
    Pattern.elements.push_back(std::move(element));
  }
  if (Pattern.elements.empty()) return Reason = "a pattern without elements", false;
  if (anchored && Pattern.anchor == Pattern.elements.size()) return Reason = "nothing after \"|\"", false;
  return true;
}

// "after" items that follow one another are stored in reverse, since each
// is linked straight after the word.
void KeepAfterOrder(std::vector<aRuleRecord> &Records) {
  // Only runs of neighbours are turned round. For after "a"; after "b" the list holds b, then a: b
  // is linked after the word first, then a goes between them, and the text reads a b. A record of
  // another kind ends the run and keeps its place.
  for (size_t i = 0; i < Records.size();) {
    size_t j = i;
    while (j < Records.size() && (Records[j].first & pars::insertAfterBit) != 0) ++j;
    std::reverse(Records.begin() + static_cast<std::ptrdiff_t>(i), Records.begin() + static_cast<std::ptrdiff_t>(j));
    i = j == i ? i + 1 : j;
  }
}

// One part of an action item: a setting, delete or zerogroup.
bool ActionSetting(const std::string &Part, aRuleRecord &Record, std::string &Reason) {
  // The check covers the whole group, not just the new bits, because layout writes a single
  // operand per group. An item thus cannot both assign a group and add to it.
  auto add = [&](uint32_t bits, uint32_t group) {
    if ((Record.first & group) != 0) return Reason = "an action item sets \"" + Part + "\" twice", false;
    Record.first |= bits;
    return true;
  };
  if (Part == "delete") return add(pars::deleteBit, pars::deleteBit);
  if (Part == "zerogroup") return add(pars::zeroGroupBit, pars::zeroGroupBit);
  // A plain word takes the word's place: a symbol made a word is read, not skipped.
  if (Part == "newword") return add(pars::newWordBit, pars::newWordBit);
  const size_t sign = Part.find('=');
  if (sign == std::string::npos || sign == 0) return Reason = "unknown action \"" + Part + "\"", false;
  // The character before "=" picks the operation and is then left out of the key. "flags+=COMMA"
  // has its sign at 6 and a "+" at 5, so the key is "flags" and the bit 0x100 << 2, that is 0x400.
  // The test above makes sure that there is a character before the sign.
  const char operation = Part[sign - 1] == '+' || Part[sign - 1] == '&' ? Part[sign - 1] : '=';
  const std::string key = Part.substr(0, operation == '=' ? sign : sign - 1);
  const std::string value = Part.substr(sign + 1);
  const uint32_t shift = operation == '&' ? 3 : operation == '+' ? 2 : 0;  // AND, OR, assign bits
  if (key == "flags")
    return add(0x100u << shift, pars::tokflagsOperation) && Flags(value, theTokenFlags, Record.tokflags, Reason);
  if (key == "nflags")
    return add(0x1000u << shift, pars::numflagsOperation) && Flags(value, theNumberFlags, Record.numflags, Reason);
  if (key == "mode")
    return add(0x10000u << shift, pars::inmodeOperation) && Flags(value, theInputModes, Record.inmode, Reason);
  if (operation != '=') return Reason = "\"" + key + "\" is only assigned", false;
  if (key == "type")
    return add(pars::toktypeAssign, pars::toktypeAssign) &&
           (TokenKind(value, Record.toktype) || (Reason = "unknown token kind \"" + value + "\"", false));
  if (key == "punct")
    return add(pars::punctwordAssign, pars::punctwordAssign) &&
           ((Number(value, Record.punctword) && Record.punctword < ActualizationCount) ||
            (Reason = "\"punct\" needs a symbol name number below 72", false));
  Reason = "unknown action \"" + Part + "\"";
  return false;
}

// One record: at most one template ("text", "name", "before" or "after"
// and a quoted text) and any settings, which apply to the new word of an
// insertion.
bool ActionItem(const std::vector<std::string> &Item, aRuleRecord &Record, std::string &Reason) {
  const uint32_t templates[] = {pars::templateBit, pars::capitalTemplateBit, pars::insertBeforeBit,
                                pars::insertAfterBit};
  const std::string templateWords[] = {"text", "name", "before", "after"};
  for (size_t i = 0; i < Item.size(); ++i) {
    const auto word = std::find(std::begin(templateWords), std::end(templateWords), Item[i]);
    if (word == std::end(templateWords)) {
      if (Item[i].front() == '"') return Reason = "a quoted text without \"text\", \"before\" or \"after\"", false;
      if (!ActionSetting(Item[i], Record, Reason)) return false;
      continue;
    }
    if (!Record.templateText.empty()) return Reason = "an action item with two templates", false;
    if (i + 1 == Item.size() || Item[i + 1].front() != '"') return Reason = *word + " needs a quoted text", false;
    Record.templateText = Unquote(Item[++i]);
    // An empty text also means "no template" to the check above and to layout, which would then
    // set the template bit but write no operand for it.
    if (Record.templateText.empty()) return Reason = "an empty template", false;
    const size_t t = static_cast<size_t>(word - std::begin(templateWords));
    Record.first |= templates[t];
    // Several words in one new word: the repair after the rules splits it.
    if (t >= 2 && Record.templateText.find(' ') != std::string::npos) {
      if ((Record.first & pars::inmodeOperation) != 0) return Reason = "several new words and a mode setting", false;
      // The same as writing "mode+=words": 0x10000 << 2 with the flag as operand. The record has
      // room for one mode operand, so a mode set earlier in the item is refused above instead of
      // being overwritten.
      Record.first |= 0x40000;
      Record.inmode = severalWordsInputFlag;
    }
  }
  // The comparison is exact because first holds only flags at this stage; layout adds the length
  // later.
  if ((Record.first & pars::deleteBit) != 0 && Record.first != pars::deleteBit)
    return Reason = "\"delete\" stands alone in its item", false;
  return true;
}

bool ActionList(const std::vector<std::string> &Tokens, size_t At, aRuleActionList &List, std::string &Reason) {
  std::vector<std::string> item;
  // The loop runs one step past the last token, so the end of the statement closes an item just as
  // ";" does. A ";" at the very end therefore leaves an empty item and is refused.
  for (; At <= Tokens.size(); ++At) {
    if (At == Tokens.size() || Tokens[At] == ";") {
      if (item.empty()) return Reason = "an empty action item", false;
      aRuleRecord record;
      if (!ActionItem(item, record, Reason)) return false;
      List.records.push_back(std::move(record));
      item.clear();
    } else {
      item.push_back(Tokens[At]);
    }
  }
  KeepAfterOrder(List.records);
  return true;
}

bool ClassMembers(const std::vector<std::string> &Tokens, size_t At, aRuleClass &Class, std::string &Reason) {
  for (; At < Tokens.size(); ++At) {
    std::string member = Tokens[At];
    std::string action;
    // For a quoted member the search starts at its last character and finds nothing, so an arrow
    // inside the quotes stays part of the text. The action of such a member comes in the next
    // token.
    const size_t arrow = member.find("->", member.front() == '"' ? member.size() - 1 : 0);
    if (member.front() == '"') {
      member = Unquote(member);
      if (At + 1 < Tokens.size() && Tokens[At + 1].starts_with("->")) action = Tokens[++At].substr(2);
    } else if (arrow != std::string::npos) {
      action = member.substr(arrow + 2);
      member.erase(arrow);
    }
    if (member.empty() || (!action.empty() && !IsName(action))) return Reason = "a malformed class member", false;
    // Folding happens before layout looks for repeats, so "Cat" and "cat" clash in a "class" but
    // can stand together in a "caseclass".
    if (!Class.caseSignificant)
      std::transform(member.begin(), member.end(), member.begin(),
                     [](unsigned char c) { return static_cast<char>(std::tolower(c)); });
    Class.members.emplace_back(member, action);
  }
  if (Class.members.empty()) return Reason = "a class without members", false;
  return true;
}

}  // namespace

bool ParseRuleSource(const std::string &Source, aRuleSource &Rules, uint32_t &Line, std::string &Reason) {
  std::vector<std::string> lines;
  // With "<=" a last line without a newline is still taken. A source that ends in a newline gives
  // one more, empty line, and so does an empty source; both are skipped below.
  for (size_t start = 0; start <= Source.size();) {
    size_t end = Source.find('\n', start);
    if (end == std::string::npos) end = Source.size();
    lines.push_back(Source.substr(start, end - start));
    if (!lines.back().empty() && lines.back().back() == '\r') lines.back().pop_back();
    start = end + 1;
  }
  for (size_t at = 0; at < lines.size();) {
    // Lines count from 1. Line stays at the statement's first line while its parts are read, so a
    // bad test on a continuation line is reported there.
    Line = static_cast<uint32_t>(at + 1);
    std::vector<std::string> tokens;
    if (!Tokens(lines[at++], tokens, Reason)) return false;
    if (tokens.empty()) continue;
    // An indented line goes on with the statement above it.
    for (std::vector<std::string> more; at < lines.size() && !lines[at].empty() &&
                                        (lines[at][0] == ' ' || lines[at][0] == '\t');
         ++at, more.clear()) {
      // A line that cannot be cut into tokens is reported under its own number. An empty line or
      // an unindented comment ends the statement, and an indented line after that is read as a
      // statement of its own; an indented comment adds no tokens and does not end it.
      if (!Tokens(lines[at], more, Reason)) return Line = static_cast<uint32_t>(at + 1), false;
      tokens.insert(tokens.end(), more.begin(), more.end());
    }
    const std::string keyword = tokens[0];
    if (keyword == "layer") {
      if (tokens.size() > 2) return Reason = "a layer line holds at most a name", false;
      Rules.layers.push_back({tokens.size() == 2 ? tokens[1] : "", {}});
      continue;
    }
    // The other statements read "KEYWORD NAME: ...", the colon ending the name.
    std::string name = tokens.size() > 1 ? tokens[1] : "";
    // The index of the first token after the colon. "node a: num" and "node a :num" leave it at 2,
    // the latter once the colon is cut from the token, while "node a : num" has the colon as a
    // token of its own and moves it to 3.
    size_t rest = 2;
    if (name.ends_with(":")) {
      name.pop_back();
    } else if (tokens.size() > 2 && tokens[2].starts_with(":")) {
      if (tokens[2] == ":") ++rest; else tokens[2].erase(0, 1);
    } else {
      return Reason = "expected \"class\", \"action\", \"layer\" or \"node\" and a name followed by \":\"", false;
    }
    if (!IsName(name)) return Reason = "\"" + name + "\" is not a name", false;
    if (keyword == "class" || keyword == "caseclass") {
      if (Rules.classLines.count(name) != 0) return Reason = "class " + name + " is declared twice", false;
      aRuleClass rule{name, keyword == "caseclass", {}, Line};
      if (!ClassMembers(tokens, rest, rule, Reason)) return false;
      Rules.classes.push_back(std::move(rule));
      Rules.classLines[name] = Line;
    } else if (keyword == "action") {
      if (Rules.actionLines.count(name) != 0) return Reason = "action " + name + " is declared twice", false;
      aRuleActionList list{name, {}};
      if (!ActionList(tokens, rest, list, Reason)) return false;
      Rules.actions.push_back(std::move(list));
      Rules.actionLines[name] = Line;
    } else if (keyword == "node") {
      if (Rules.layers.empty()) return Reason = "a node before the first layer", false;
      aRulePattern pattern;
      pattern.line = Line;
      if (!Pattern(tokens, rest, pattern, Reason)) return false;
      auto &nodes = Rules.layers.back().nodes;
      auto node = std::find_if(nodes.begin(), nodes.end(), [&](const aRuleNode &n) { return n.name == name; });
      // Unlike classes and actions, a node may be named again: each such line adds one pattern,
      // tried against the same layer only. The node keeps the place of its first line, so the
      // first node named in a layer stays the top node. insert() returns a valid iterator even
      // when the vector had to grow.
      if (node == nodes.end()) node = nodes.insert(nodes.end(), aRuleNode{name, {}});
      node->patterns.push_back(std::move(pattern));
    } else {
      return Reason = "unknown statement \"" + keyword + "\"", false;
    }
  }
  return true;
}
