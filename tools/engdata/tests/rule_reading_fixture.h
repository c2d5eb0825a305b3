#pragma once
// A front end over the hand-written phoneme definitions with the compiled
// English pattern rules in place: text goes in, the words it reads out come
// back joined by blanks (punctuation words included, white space left out).

#include <gtest/gtest.h>

#include <cctype>
#include <cstdlib>
#include <fstream>
#include <memory>
#include <sstream>
#include <string>
#include <utility>

#include "common/phonemes/phoneme_inventory.h"
#include "cppbase/message_list.h"
#include "common/tree/tts_tree.h"
#include "engdata/pattern_rules.h"
#include "engfe/module/english_front_end.h"
#include "engfe/text/pars_file.h"

// A text and the words it must read as.
struct aReading {
  const char *text;
  const char *words;
};

class aRuleReadingFixture : public ::testing::Test {
 protected:
  void SetUp() override {
    // tools/engdata/witness_rule_alternatives.py reads the examples with a
    // source that lacks one alternative.
    const char *changed = std::getenv("ENGDATA_RULES_UNDER_TEST");
    std::ifstream in(changed != nullptr ? changed : TTS_ENGLISH_RULES, std::ios::binary);
    std::ostringstream source;
    source << in.rdbuf();
    useRules(source.str());
    anEnglishFrontEndFiles files;
    for (aString *name : {&files.DataDirectory, &files.ComNGramFile, &files.DictCIFile, &files.DictCIRymFile,
                          &files.DictCITabFile, &files.DisambComFile, &files.DisambUncFile, &files.EndingsFile,
                          &files.FtspecBFile, &files.SupplementalSystemDictionaryFile, &files.SpeakMFile})
      *name = "unused";
    anEnglishFrontEndSettings settings;
    settings.messageHandler = &messages;
    auto *tree = new aTTSTree(
        100, new aPhonemeInventory(aString(TTS_DATA_DIR "/languages/engusg/xengusg.phondef"), messages, false, false),
        maleVoice);
    frontEnd = std::make_unique<anEnglishFrontEnd>(files, settings, tree);
    frontEnd->lexicalAnalysis.patternRules.useData(&rules);
  }

  // Compiles the source into the rules the front end uses (given again to a
  // front end already made: it keeps the rules' cue words, not a copy).
  void useRules(const std::string &source) {
    aLineProblem problem;
    const std::string bytes = CompilePatternRules(source, "engusg.rules", problem);
    ASSERT_FALSE(bytes.empty()) << LineProblemImage(problem);
    rules = DecodePARSBytes("engusg.rules", bytes, false);
    if (frontEnd != nullptr) frontEnd->lexicalAnalysis.patternRules.useData(&rules);
  }

  // The words of every sentence of the text, white words left out.
  std::string read(const std::string &text) {
    frontEnd->clearTextBuffer();
    frontEnd->takeText(noTextPosition, text.data(), static_cast<uint32_t>(text.size()));
    std::string joined;
    for (int guard = 0; guard < 20; ++guard) {
      const aCDSWord *word = frontEnd->lexicalAnalysis.getSentence();
      if (word == nullptr) break;
      for (; word != nullptr; word = word->next) {
        const std::string text(word->orthography);
        if (text.find_first_not_of(" \n\t") == std::string::npos) continue;
        joined += (joined.empty() ? "" : " ") + text;
      }
    }
    return joined;
  }

  void expect(std::initializer_list<aReading> cases) {
    for (const aReading &c : cases) EXPECT_EQ(read(c.text), c.words) << c.text;
  }

  // The form in each place a text puts it (opening a text, after a colon, in
  // parentheses, in a list, in a table's row); its words are the same in all.
  void expectEverywhere(std::initializer_list<aReading> cases) {
    for (const aReading &c : cases) {
      const std::string form = c.text, words = c.words;
      // Opening a text, a capitalized word of the text is shown in lower case.
      std::string opening = words;
      const auto lower = [](char c) { return std::islower(static_cast<unsigned char>(c)) != 0; };
      if (form.size() > 1 && !lower(form[0]) && lower(form[1]) && opening.size() > 1 && opening[1] != ' ')
        opening[0] = static_cast<char>(std::tolower(static_cast<unsigned char>(opening[0])));
      const std::pair<std::string, std::string> places[] = {
          {form + " now.", opening + " now ."},
          {"Note: " + form + " now.", "note , " + words + " now ."},
          {"Note (" + form + ") now.", "note ( " + words + " ) now ."},
          {"- " + form + " now.", words + " now ."},
          {"Row | " + form + " | now", "row , " + words + " , now ."},
      };
      for (const auto &[text, said] : places) EXPECT_EQ(read(text), said) << "the form " << form << " in " << text;
    }
  }

  aMessageList messages{true};
  aPARSFileData rules;
  std::unique_ptr<anEnglishFrontEnd> frontEnd;
};
