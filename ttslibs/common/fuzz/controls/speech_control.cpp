// Fuzz target: any bytes after a back slash as a speech-control sequence.
// Each call gives exactly one control over a length within the text, and a
// rejected one reports and prints.
#include <cstddef>
#include <cstdint>
#include <cstring>
#include <sstream>
#include <string>

#include "common/controls/speech_control_creation.h"
#include "cppbase/exception.h"
#include "cppbase/message_list.h"

namespace {

void Check(bool condition) {
  if (!condition) __builtin_trap();
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, std::size_t size) {
  // One back slash in front unless the bytes bring their own; a second one
  // is the caller's error the function refuses.
  std::string text(reinterpret_cast<const char*>(data), size);
  text = text.substr(0, std::strlen(text.c_str()));
  if (text.empty() || text[0] != '\\') text.insert(0, 1, '\\');
  uint32_t consumed = 0;
  aSpeechControl* control = nullptr;
  try {
    CreateSpeechControl(text.c_str(), consumed, control, "fuzz.txt", 1, 1);
  } catch (const anException& failure) {
    Check(text.size() > 1 && text[1] == '\\' && failure.message().messageNumber() == 26152);
    return 0;
  }
  Check(control != nullptr);
  Check(consumed >= 1 && consumed <= text.size());
  Check(control->text().length() <= consumed);
  static aMessageList messages(true);
  messages.clear();
  if (control->scope() >= invalidSpeechControlScope) {
    ReportRejectedSpeechControl(control, control->scope(), text.substr(0, consumed).c_str(),
                                messages);
    Check(messages.messageCount() == 1);
    messages.formatMessage(*messages.firstMessage(), true);
  }
  std::ostringstream print;
  control->print(print, "", true);
  delete control;
  return 0;
}
