// Escape words of a front end's sentence as speech controls.
#include <string>

#include "common/controls/speech_control_creation.h"
#include "common/controls/speech_control.h"
#include "cppbase/message_list.h"

// A refused escape is reported and dropped: the sentence goes on without it.
aSpeechControl *EscapeWordControl(const char *Text, aMessageList *Messages) {
  uint32_t consumed = 0;
  aSpeechControl *control = nullptr;
  CreateSpeechControl(Text, consumed, control, std::string(), 0, 0);
  if (control == nullptr || control->scope() < invalidSpeechControlScope) return control;
  if (Messages != nullptr) ReportRejectedSpeechControl(control, control->scope(), Text, *Messages);
  delete control;
  return nullptr;
}
