// A speech control that writes what the tree does with it into a log.
#pragma once

#include <cstring>
#include <string>
#include <vector>

#include "common/controls/speech_control.h"
#include "common/tree/voice.h"
#include "common/tree/word.h"

using aControlLog = std::vector<std::string>;

// Leaves a trace of each tree operation in a log that must outlive the control, since even the
// destructor writes to it. Each execute raises downStepRatio by one and each revert lowers it, so
// matched pairs leave the voice as it was.
class aLoggingControl : public aSpeechControl {
 public:
  aLoggingControl(const char* text, aSpeechControlScope scope, aControlLog* log,
                  bool overrides = true)
      : aSpeechControl(text, std::strlen(text), scope), logField(log), overridesField(overrides) {}
  ~aLoggingControl() override { logField->push_back(std::string("delete ") + text().text()); }

  void execute(aTTSTree& tree, aVoice& voice) override {
    // With overrides false the base operation runs first; it throws, so neither the voice nor the
    // log is changed.
    if (!overridesField) aSpeechControl::execute(tree, voice);
    ++voice.downStepRatio;
    logField->push_back(std::string("execute ") + text().text());
  }
  void revert(aVoice& voice) override {
    if (!overridesField) aSpeechControl::revert(voice);
    --voice.downStepRatio;
    logField->push_back(std::string("revert ") + text().text());
  }
  void record(aWord& word) override {
    // Logged before the base call, so the entry stands even if that call throws.
    logField->push_back(std::string("record ") + text().text() + " on " +
                        word.orthographyField.text());
    aSpeechControl::record(word);
  }
  void diagnose(aMinorPhrase& minorPhrase) override {
    logField->push_back(std::string("diagnose ") + text().text());
    aSpeechControl::diagnose(minorPhrase);
  }

 private:
  aControlLog* logField;
  bool overridesField;
};
