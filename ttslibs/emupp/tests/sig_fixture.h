// A folder of toy signature machines and word lists, with the matcher and
// the classifier over them.
#pragma once
#include <gtest/gtest.h>
#include <unistd.h>

#include <filesystem>
#include <memory>
#include <string>

#include "cppbase/message_list.h"
#include "emupp/signature.h"
#include "emupp_fixture.h"
#include "sig_toys.h"
#include "tokenize/tokenize_data_block.h"

// The machine files are written first because the language model is then loaded from the same
// folder. The matcher, the classifiers and the parsers are given addresses of the fixture's own
// fields, so they must not outlive the test.
class aSigFolder : public anEmuppFolder {
 protected:
  void SetUp() override {
    anEmuppFolder::SetUp();
    folder /= "signature";
    std::filesystem::create_directories(folder);
    sigtoys::WriteRules(folder);
    fsmBase = aString(folder.string().c_str());
    matcher = std::make_unique<aSigBlockMatcher>(&fsmBase, &language, &threadId, &cache, &never,
                                                 &never, &messages, &work);
    anFSMFileDescriptor model;
    model.fileName = aString((folder / RuleFileName(language, "language")).string().c_str());
    model.cache = 1;
    // ASSERT_TRUE leaves SetUp at once on failure, with languageModel still null.
    ASSERT_TRUE(modelReference.load(model));
    languageModel = modelReference.object()->fsm;
  }
  void TearDown() override {
    // Takes back the "signature" step that SetUp appended, so the base class tears down its own
    // folder and not the subfolder.
    folder = folder.parent_path();
    anEmuppFolder::TearDown();
  }

  void WriteWords(const char* kind, const std::string& text) {
    WriteFile(folder / SigWordListName(language, kind), text);
  }
  std::unique_ptr<aSigBlockClassifier> Classifier(bool verbose = false) {
    auto c = std::make_unique<aSigBlockClassifier>(&languageModel, matcher.get(), verbose,
                                                   &messages, &work);
    // EXPECT_TRUE does not leave the function: a failed load fails the test, but the classifier is
    // still returned.
    EXPECT_TRUE(c->load(fsmBase, language));
    return c;
  }
  aSigBlockParser Parser(const char* sender, const aSigDictionary* dictionaries = nullptr,
                         bool verbose = false) {
    return aSigBlockParser(&languageModel, dictionaries, sender, matcher.get(), verbose, &messages,
                           &work);
  }

  aString fsmBase;
  aLanguage language = AmericanEnglish;
  uint32_t threadId = 0;
  bool cache = true, never = false;
  aTokenizeDataBlock work;
  // Declared after the fields whose addresses it holds, so it is destroyed before them.
  std::unique_ptr<aSigBlockMatcher> matcher;
  aSharedFSMReference modelReference;
  FSM* languageModel = nullptr;
};
