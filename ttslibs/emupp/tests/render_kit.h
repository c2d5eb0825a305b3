// A message with everything it renders with: parameter texts written as
// "{tag}", a speaker list, a work block and a block grammar that keeps each
// line's best content model.
#pragma once
#include <gtest/gtest.h>

#include <memory>
#include <sstream>
#include <string>

#include "common/frontend/language.h"
#include "cppbase/message_list.h"
#include "emupp/email_message.h"
#include "emupp/speakers.h"
#include "emupp/system_parameters.h"
#include "fsm/fsmbasic.h"
#include "tokenize/tokenize_data_block.h"

// One final state with a loop for every label from 270 to 278.
inline FSM* LabelLoop(int32_t type, FSMStatus* status) {
  FSM* machine = FSMNew(type, &FSMBasicClass, status);
  machine->cls->addstates(machine, 1, status);
  machine->cls->setstart(machine, 0, status);
  machine->cls->setfinal(machine, 0, 0.0f, status);
  for (int32_t label = graphicRegion; label <= itemStartRegion; ++label) {
    const FSMArc arc{label, label, 0.0f, 0};
    machine->cls->addarcs(machine, 0, &arc, 1, status);
  }
  return machine;
}

struct aRenderKit {
  aMessageList messages;
  anVAVSystemParameters parameters;
  std::ostringstream out;
  std::ostream* holder = &out;
  aListOfSpeakers speakers{&messages, &holder, &parameters};
  aTokenizeDataBlock work;
  aLanguage language = AmericanEnglish;
  FSM* grammar = nullptr;
  FSM* rules = nullptr;

  explicit aRenderKit(int speakerCount = 2) {
    for (size_t i = 0; i < parameterTextCount; ++i)
      parameters.texts[i] = std::string("{") + anVAVSystemParameters::tagNames[i] + "}";
    parameters.loaded = true;
    for (int i = 0; i < speakerCount; ++i) {
      speakers.addSpeaker("voice" + std::to_string(i));
      speakers.currentSpeaker->gender = "g" + std::to_string(i);
    }
    speakers.resetSpeakers();
    grammar = LabelLoop(FSMAccep, &work.status);
    rules = LabelLoop(FSMTrans, &work.status);
  }
  ~aRenderKit() {
    FSMFree(grammar, &work.status);
    FSMFree(rules, &work.status);
    std::free(work.status.message);
  }

  aRegionContext context() {
    aRegionContext c;
    c.messages = &messages;
    c.workBlock = &work;
    c.initialStream = &out;
    c.parameterTexts = &parameters;
    c.speakers = &speakers;
    return c;
  }
  aMessageResources resources() {
    aMessageResources r;
    r.language = &language;
    r.grammar = &grammar;
    r.grammarRules = &rules;
    return r;
  }
  // A message loaded and scanned from text.
  std::unique_ptr<anEMAILMessage> load(const std::string& text) {
    auto message = std::make_unique<anEMAILMessage>(context(), resources());
    std::istringstream input(text);
    EXPECT_EQ(message->initialParse(input, false), 1);
    EXPECT_TRUE(message->initialScan());
    return message;
  }
  // Steps a message as the driver does until it is done; the text written.
  std::string renderAll(anEMAILMessage& message, int limit = 1000) {
    out.str("");
    for (int i = 0; i < limit && !message.isDone(); ++i) {
      message.advance();
      message.process(0);
      message.renderStep(out);
    }
    EXPECT_TRUE(message.isDone());
    return out.str();
  }
  std::string take() {
    std::string text = out.str();
    out.str("");
    return text;
  }
};
