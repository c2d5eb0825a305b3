// A tagger with its own stores, message list and debug flags, on the data
// files of one test.
#pragma once

#include <functional>
#include <iostream>
#include <sstream>
#include <memory>
#include <string>
#include <vector>

#include "cppbase/exception.h"
#include "cppbase/message_list.h"
#include "engfe/tagging/sentence_store.h"
#include "engfe/tagging/tagger.h"
#include "tagging/tagger_test_files.h"

struct aTestTagger {
  explicit aTestTagger(const aTaggerFilePaths &Files)
      : files(Files),
        tagger(std::make_unique<engparts>(*stores, messageSink, debugFlags, aString(Files.disambCom),
                                          aString(Files.comNGram), aString(Files.endings), aString(Files.disambUnc))) {}

  // The seven loaders in the front end's order.
  void loadAll() {
    tagger->initializeAll(aString(files.disambCom), aString(files.endings), aString(files.comNGram),
                          aString(files.disambUnc));
  }

  std::vector<uint16_t> messageNumbers() const {
    std::vector<uint16_t> numbers;
    for (const aMessage *m = messages.firstMessage(); m != nullptr; m = m->next()) numbers.push_back(m->messageNumber());
    return numbers;
  }
  // The formatted text of the kept message Index.
  std::string messageText(size_t Index) {
    const aMessage *m = messages.firstMessage();
    for (size_t i = 0; i < Index && m != nullptr; ++i) m = m->next();
    return m == nullptr ? std::string() : messages.formatMessage(*m, false);
  }

  aTaggerFilePaths files;
  std::unique_ptr<engfecds> stores = std::make_unique<engfecds>();
  aMessageList messages{true};
  aMessageList *messageSink = &messages;
  uint32_t debugFlags = 0;
  std::unique_ptr<engparts> tagger;
};

// What Action writes to the standard error stream.
inline std::string ErrorStreamOf(const std::function<void()> &Action) {
  std::ostringstream captured;
  std::streambuf *saved = std::cerr.rdbuf(captured.rdbuf());
  try {
    Action();
  } catch (...) {
    std::cerr.rdbuf(saved);
    throw;
  }
  std::cerr.rdbuf(saved);
  return captured.str();
}

// The number and formatted text of what Action throws.
struct aFailure {
  uint16_t number = 0;
  anExceptionKind kind = noException;
  std::string text;
};
inline aFailure FailureOf(const std::function<void()> &Action) {
  aFailure failure;
  try {
    Action();
  } catch (const anException &e) {
    failure.number = e.message().messageNumber();
    failure.kind = e.kind();
    aMessageList list;
    failure.text = list.formatMessage(e.message(), false);
  }
  return failure;
}
