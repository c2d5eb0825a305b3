// Helpers for the message, formatting, exception and parser tests.
#pragma once

#include <iostream>
#include <sstream>
#include <string>

#include "cppbase/exception.h"
#include "cppbase/message_list.h"

// Runs f and gives the number of the message of the anException it raised,
// or 0 when it returned normally.
template <typename F>
unsigned RaisedMessageNumber(F f, anExceptionKind* kind = nullptr) {
  try {
    f();
  } catch (const anException& e) {
    if (kind != nullptr) *kind = e.kind();
    return e.message().messageNumber();
  }
  return 0;
}

// Captures what is written to std::cerr while it lives.
class aStandardErrorCapture {
 public:
  aStandardErrorCapture() : saved(std::cerr.rdbuf(captured.rdbuf())) {}
  ~aStandardErrorCapture() { std::cerr.rdbuf(saved); }
  std::string text() const { return captured.str(); }

 private:
  std::ostringstream captured;
  std::streambuf* saved;
};

// The numbers of the messages kept in a collecting list, in order.
inline std::string KeptNumbers(const aMessageList& list) {
  std::string numbers;
  for (const aMessage* m = list.firstMessage(); m != nullptr; m = m->next()) {
    if (!numbers.empty()) numbers += ' ';
    numbers += m->messageNumberImage();
  }
  return numbers;
}
