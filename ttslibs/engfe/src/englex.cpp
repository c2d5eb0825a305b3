// The sentence source of the English front end and its modes.

#include "engfe/englex.h"

#include "engfe/english_front_end.h"

englex::englex(anEnglishFrontEnd& frontEnd, const aString&, const aString&, const aString&,
               const aString&, const aString&, anInputMode inputMode, bool interactiveMode)
    : defaultInputMode(inputMode), inputMode(inputMode), lineMode(interactiveMode), frontEndField(frontEnd) {}

bool englex::getSentence() {
  // No sentence assembly yet: the text is read to its end and counted.
  if (!frontEndField.bufferStartField) {
    frontEndField.endOfInputField = true;
    return false;
  }
  char block[256];
  while (const uint32_t count = frontEndField.getBuffer(block, sizeof block))
    frontEndField.bufferPositionField += count;
  return false;
}

bool englex::readAheadHoldsInput() { return false; }

void englex::releaseReadAheadWords() {}

void englex::resetModesForCall() {
  numberMode = defaultNumberMode;
  inputMode = (defaultInputMode & ~persistentInputModes) | (inputMode & persistentInputModes);
}

void englex::resetModes() {
  numberMode = defaultNumberMode;
  inputMode = defaultInputMode;
}
