// Escape processing on the phrase tree: phrase types, boundary tones,
// pauses, gender and phrase parameters.

#include <cstring>
#include <iostream>

#include "mlesc_walk.h"
#include "oldmlfe/mlfe_flag_tables.h"

// Applies one phrase-level escape to the phrases being read. modeTwoEscape chooses by the kind
// letter: phrase types are ORed into the minor phrase, so several can add up, while tones, pauses,
// gender and parameters go on to the helpers below. Lines and prominences are kept in the shared
// slots, the remaining parameters go straight to the major phrase, and capital S or a leading "!"
// also carries a setting beyond the current phrase. The branches use minor and major without a
// null test, so both must be in place before an escape that needs them.
void anEscapeWalk::modeTwoEscape(aMLCDSWord* word, char kind, const char* operand, const char* text) {
  // Done before the switch, so a word with an unknown kind or a bad operand is deleted as well;
  // only '^' and 'a' leave its fate alone.
  if (kind != '^' && kind != 'a') word->fate |= mlDeletedFate;
  switch (kind) {
    case '(': minor->type |= mlParentheticalPhrase; return;
    case '/': minor->type |= mlContinuationPhrase; return;
    case '<': minor->type |= mlPhraseDownstepPhrase; return;
    case '?': minor->type |= mlQuestionPhrase; return;
    case '_': minor->type |= mlAllDownstepPhrase; return;
    case '^': minor->type |= mlFreePhraseAccentsPhrase; return;
    case '>': return;
    case 'M': {
      int32_t bookmark = 0;
      if (operand[0] == 'w' && ReadDecimal(operand + 1, bookmark)) word->bookmark = bookmark;
      return;
    }
    case 'a': std::cerr << "Tried to set aphrase prominence, but no aphrase exists!\n"; return;
    case 'b': toneEscape(minor->f_bt, operand, "H", "L"); return;
    case 'i': toneEscape(minor->i_bt, operand, "H%", "L%"); return;
    case 'p': toneEscape(minor->phr_a, operand, "H", "L"); return;
    case 's': pauseEscape(operand, text); return;
    case 'u': genderEscape(operand, text); return;
    case '{': phraseParameter(operand); return;
    default: warn(43204, text); return;
  }
}

void anEscapeWalk::toneEscape(aMLCDSAccent*& slot, const char* operand, const char* high, const char* low) {
  const char* label = *operand == 'H' ? high : (*operand == 'L' ? low : nullptr);
  if (label != nullptr) ++operand;
  // The slot is replaced in each case: "H2" gives the high label and parses "2", while an operand
  // without H or L gives a null label and is parsed from its start.
  slot = newAccent(nullptr, label, parseScaled(operand));
}

void anEscapeWalk::pauseEscape(const char* operand, const char* text) {
  int32_t pause = 0;
  const bool initial = operand[0] == 'i';
  // The letter is tested first, so operand[1] is not read for an empty operand. A sign is refused
  // here, which keeps "i-5" from being read as a number.
  if ((operand[0] != 'i' && operand[0] != 'f') || operand[1] == '-' || operand[1] == '+' ||
      !ReadDecimal(operand + 1, pause)) {
    std::cerr << "Bad pause escape: " << text << "; ignoring.\n";
    return;
  }
  if (pause > 1000) {
    pause = 1000;
    std::cerr << (initial ? "Setting initial silence to max of " : "Setting final silence to max of ") << 1000
              << '\n';
  }
  (initial ? minor->i_pause : minor->f_pause) = pause;
}

void anEscapeWalk::genderEscape(const char* operand, const char* text) {
  const char letter = operand[0];
  if (letter == 'E' || letter == 'e') {
    std::cerr << (letter == 'E' ? "Get your Excitement somewhere else.\n" : "Get your excitement somewhere else.\n");
    return;
  }
  if (letter != 'S' && letter != 's') return;
  const char gender = operand[1];
  if (gender == 'm' || gender == 'f') {
    // A capital S also changes the gender in the shared state, a small s only that of this minor
    // phrase.
    minor->u_gender = static_cast<uint8_t>(gender);
    if (letter == 'S') state.currentGender = gender;
  } else {
    warn(gender == 'n' ? 43202 : 43203, text);
  }
}

void anEscapeWalk::phraseParameter(const char* operand) {
  const bool sticky = *operand == '!';
  if (sticky) ++operand;
  const char letter = *operand;
  const char* value = letter == '\0' ? operand : operand + 1;
  static constexpr char lines[] = "BRT";
  static constexpr char prominences[] = "XYPQ";
  static constexpr char majors[] = "KFCDEGU";
  // Must come before the searches: strchr also finds the terminator, so an empty operand would
  // give index 3 in "BRT" and overwrite iphraseProm1Slot.
  if (letter == '\0') {
    std::cerr << "Unknown phrasal parameter option: .\n";
  } else if (const char* at = std::strchr(lines, letter)) {
    anOverrideSlot& slot = slots[at - lines];
    setPitchParameter(value, slot.value);
    slot.set = true;
    slot.sticky = slot.sticky || sticky;
  } else if (const char* at = std::strchr(prominences, letter)) {
    // The letters follow the slot order: P is at index 2, so it lands in slot 3 + 2 = 5,
    // wordProm1Slot.
    anOverrideSlot& slot = slots[iphraseProm1Slot + (at - prominences)];
    slot.value = parseScaled(value);
    slot.set = true;
    // A plain escape after a sticky one changes the value but leaves the slot sticky.
    slot.sticky = slot.sticky || sticky;
  } else if (const char* at = std::strchr(majors, letter)) {
    const int32_t scaled = parseScaled(value);
    major->params.values[at - majors] = scaled;
    if (sticky) state.majorDefaults.values[at - majors] = scaled;
  } else if (letter == 'b' || letter == 'r' || letter == 't') {
    std::cerr << "Tried to reset iphrase " << (letter == 'b' ? "baseline" : (letter == 'r' ? "refline" : "topline"))
              << ", but no iphrase exists!\n";
  } else {
    std::cerr << "Unknown phrasal parameter option: " << letter << ".\n";
  }
}
