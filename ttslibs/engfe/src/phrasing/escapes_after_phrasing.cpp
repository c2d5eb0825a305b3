// The second pass over the escape words of a sentence, once every word has
// its minor and major phrase: pitch lines and prominence ratios, phrase
// types, pauses, tones, tract scaling and gender, and every phrase's
// parameters from the defaults and the pending values.
#include <cstring>
#include <ostream>
#include <string>

#include "cppbase/exception.h"
#include "engfe/phrasing/escape_words.h"
#include "engfe/phrasing/phrase_boundaries.h"
#include "phrasing/escape_text.h"

namespace {

// Positions of the three pitch lines in the built-in tables, the defaults, the pending values and
// minorParams.
constexpr int Baseline = 0, Halfway = 1, Top = 2;

// The voice's own lines and ratios; "normal", "monotone" and "rst\" go back
// to them whatever changed the defaults.
constexpr int32_t builtInFemale[7] = {14336, 16896, 19968, 614, 819, 512, 717};
constexpr int32_t builtInMale[7] = {7700, 9600, 13824, 614, 819, 512, 717};

// Places 0 to 2 are the lines and 3 to 6 the ratios. The defaults, the pending arrays and the
// letters "BRT" and "XYPQ" of the "{" escape all rely on this order, so a change here must be made
// in each of them.
constexpr int32_t aCDSMinorPhraseParameters::*minorParams[7] = {
    &aCDSMinorPhraseParameters::baseline,      &aCDSMinorPhraseParameters::halfway,
    &aCDSMinorPhraseParameters::top,           &aCDSMinorPhraseParameters::iphrase_prom1,
    &aCDSMinorPhraseParameters::iphrase_prom2, &aCDSMinorPhraseParameters::word_prom1,
    &aCDSMinorPhraseParameters::word_prom2};
// Same order as majorDefaults and the letters "KFCDEGU" of the "{" escape.
constexpr int32_t aCDSMajorPhraseParameters::*majorParams[7] = {
    &aCDSMajorPhraseParameters::downstep,    &aCDSMajorPhraseParameters::final_lower,
    &aCDSMajorPhraseParameters::rate_scalar, &aCDSMajorPhraseParameters::h_legs,
    &aCDSMajorPhraseParameters::final_raise, &aCDSMajorPhraseParameters::end_effect,
    &aCDSMajorPhraseParameters::h_time_fract};

const int32_t *BuiltInDefaults(char Gender) { return Gender == 'f' ? builtInFemale : builtInMale; }

// The product is formed in 64 bits and then limited, so a large pitch saturates instead of
// wrapping. The fraction is dropped: 120 percent of 16896 is 20275 and 80 percent is 13516.
int32_t Percent(int64_t Value, int Hundredths) {
  const int64_t scaled = Value * Hundredths / 100;
  return static_cast<int32_t>(scaled > INT32_MAX ? INT32_MAX : scaled < INT32_MIN ? INT32_MIN : scaled);
}

[[noreturn]] void RaiseMissingPhrases(const aCDSWord &Word) {
  anException(operationError,
              aMessage(38301, fatalErrorSeverity,
                       "[engphras.doEscapesDependentOnPhrasing]  Major and minor phrases have not been set up for "
                       "this pass of escapes processing (word %(1), \"%(2)\").",
                       TTS_HERE, std::to_string(Word.ident), Word.orthography == nullptr ? "" : Word.orthography))
      .raise();
}

} // namespace

// Walks the words once. The first word of a phrase fills in that phrase's starting values, and the
// escapes inside it then change them. Major phrase parameters are written at once, while minor
// phrase lines and ratios collect in the pending arrays until the phrase is closed.
void engphras::doEscapesDependentOnPhrasing(aCDSWord *FirstWord) {
  for (int i = 0; i < 7; ++i) pendingValues[i] = 0, pendingFlags[i] = 0;
  const bool paragraphInitial = FirstWord != nullptr && (FirstWord->type & PARAINITIAL) != 0;
  aCDSMinorPhrase *minor = nullptr, *previous = nullptr;
  aCDSMajorPhrase *major = nullptr;
  for (aCDSWord *word = FirstWord; word != nullptr; word = word->next) {
    bool newMinor = false, newMajor = false;
    if (word->minor != minor) {
      previous = minor;
      minor = word->minor;
      newMinor = true;
    }
    if (minor != nullptr && minor->major != major) {
      major = minor->major;
      newMajor = true;
    }
    // Also catches a missing phrase on the very first word, where the null pointers compare equal
    // and no new phrase is seen.
    if (minor == nullptr || major == nullptr) RaiseMissingPhrases(*word);
    if (newMajor) {
      for (int i = 0; i < 7; ++i) major->params.*majorParams[i] = majorDefaults[i];
      // Replaces the default in every major phrase of a sentence that opens a paragraph; a later
      // "{F" escape can still override it.
      if (paragraphInitial) major->params.final_lower = 870;
    }
    if (newMinor) {
      // Must come before the pending arrays are refilled: closing uses them up and may store
      // permanent values in the defaults that the new phrase is about to copy.
      if (previous != nullptr) closeMinorPhrase(*previous, paragraphInitial);
      const int32_t *defaults = genderLetter == 'f' ? femaleDefaults : maleDefaults;
      // The values start from the defaults so that relative operands have a base, while the
      // cleared flags show that no escape has set them yet.
      for (int i = 0; i < 7; ++i) pendingFlags[i] = 0, pendingValues[i] = defaults[i];
      // Pauses set by an escape lie between 0 and 1000, so -1 marks one that was not set.
      minor->i_pause = minor->f_pause = -1;
      minor->phr_a = minor->i_bt = minor->f_bt = nullptr;
      minor->u_gender = genderLetter;
      minor->u_bactr = backTractScaling;
      minor->u_frntr = frontTractScaling;
    }
    // Tested only after the phrase setup, so a phrase whose first word is deleted or is no escape
    // still gets its parameters.
    if ((word->fate & DELETED) != 0 || (word->type & ESCAPE) == 0) continue;
    const char *text = word->orthography;
    switch (EscapeForm(text, std::strlen(text))) {
    case anEscapeForm::tag: tagEscapeAfterPhrasing(*word, text + 1, *minor); break;
    case anEscapeForm::engine:
      engineEscapeAfterPhrasing(*word, *minor, *major);
      word->fate |= DELETED;
      break;
    case anEscapeForm::other: word->fate |= DELETED; break;
    }
  }
  // The loop closes a phrase only when the next one begins, so the last one is closed here.
  if (minor != nullptr) closeMinorPhrase(*minor, paragraphInitial);
}

void engphras::closeMinorPhrase(aCDSMinorPhrase &Minor, bool ParagraphInitial) {
  // Reads the gender at the end of the phrase, so a gender escape inside it decides which defaults
  // are used and which are updated.
  int32_t *defaults = Minor.u_gender == 'f' ? femaleDefaults : maleDefaults;
  for (int i = 0; i < 7; ++i) Minor.params.*minorParams[i] = defaults[i];
  // Raises only the default top line, for example 19968 to 22563. A top line set by an escape
  // replaces it below without the increase.
  if (ParagraphInitial) Minor.params.top = static_cast<int32_t>(static_cast<float>(Minor.params.top) * 1.13f);
  for (int i = 0; i < 7; ++i) {
    if ((pendingFlags[i] & 1) == 0) continue;
    Minor.params.*minorParams[i] = pendingValues[i];
    if ((pendingFlags[i] & 2) != 0) defaults[i] = pendingValues[i];
  }
}

void engphras::tagEscapeAfterPhrasing(aCDSWord &Escape, const char *Rest, aCDSMinorPhrase &Minor) {
  auto setLines = [&](int32_t BaselineValue, int32_t HalfwayValue, int32_t TopValue) {
    const int32_t values[3] = {BaselineValue, HalfwayValue, TopValue};
    for (int i = Baseline; i <= Top; ++i) {
      pendingValues[i] = values[i];
      // Both bits are set, so lines from "pit=", "rst" and "chr=normal" outlast the phrase as new
      // defaults.
      pendingFlags[i] |= 3;
    }
  };
  switch (TagEscapeKeyword(Rest)) {
  case aTagEscape::chr:
    ForEachEscapeItem(Rest + 4, [&](const char *item) {
      const int32_t *builtIn = BuiltInDefaults(Minor.u_gender);
      if (startsIgnoringCase(item, "normal")) {
        setLines(builtIn[Baseline], builtIn[Halfway], builtIn[Top]);
      } else if (startsIgnoringCase(item, "monotone")) {
        // Items act in order: for a female voice "chr=normal,monotone" first sets 14336, 16896 and
        // 19968, then moves baseline and top to 16896. Without a halfway line set in this phrase,
        // the built-in one is taken.
        const int32_t h = pendingFlags[Halfway] != 0 ? pendingValues[Halfway] : builtIn[Halfway];
        for (int i : {Baseline, Top}) {
          pendingValues[i] = h;
          pendingFlags[i] |= 3;
        }
      }
    });
    return;
  case aTagEscape::pit: {
    Escape.fate |= DELETED;
    // The first pass has already stamped its scale on the words of this sentence, so the reset
    // counts from the next first pass on.
    pitchScale = 1024;
    const int32_t halfway = parseScaled(TagOperand(Rest).c_str()) / 10;
    const int32_t top = Percent(halfway, 120), baseline = Percent(halfway, 80);
    setLines(baseline, halfway, top);
    if ((debugFlags & EscapeTraceFlag) != 0)
      trace << "[engphras.doEscapesDependentOnPhrasing]  New pitch:  " << baseline << " <- " << halfway << " -> "
            << top << std::endl;
    return;
  }
  case aTagEscape::rst:
    // Changes both the current phrase and the gender that later phrases start with. The ratios
    // keep their pending values.
    genderLetter = Minor.u_gender = 'm';
    setLines(builtInMale[Baseline], builtInMale[Halfway], builtInMale[Top]);
    return;
  case aTagEscape::vce:
    ForEachEscapeItem(Rest + 4, [&](const char *item) {
      if (!startsIgnoringCase(item, "gender=")) return;
      if (startsIgnoringCase(item + 7, "male"))
        genderLetter = Minor.u_gender = 'm';
      else if (startsIgnoringCase(item + 7, "female"))
        genderLetter = Minor.u_gender = 'f';
    });
    return;
  default: Escape.fate |= DELETED; return;
  }
}

// An engine escape has at least three characters, so the kind can be read; the operand may be
// empty, and then points at the terminator.
void engphras::engineEscapeAfterPhrasing(aCDSWord &Escape, aCDSMinorPhrase &Minor, aCDSMajorPhrase &Major) {
  const char kind = Escape.orthography[2];
  const char *operand = Escape.orthography + 3;
  // "p", "i" and "b": an optional H or L, then a prominence (0 without).
  auto tone = [&](const char *High, const char *Low) {
    // The letter is consumed only if it is H or L. Without one the accent gets no text, but a
    // number that follows still counts.
    const char *text = *operand == 'H' ? High : *operand == 'L' ? Low : nullptr;
    if (text != nullptr) ++operand;
    return newEscapeAccent(text, startsEscapeNumber(operand) ? parseScaled(operand) : 0);
  };
  switch (kind) {
  case 's':
    if (*operand == 'i' || *operand == 'f') {
      int32_t pause = leadingInteger(operand + 1);
      // "\!si1500" gives a pause of 1000 and "\!sf-5" gives 0.
      pause = pause < 0 ? 0 : pause > 1000 ? 1000 : pause;
      (*operand == 'i' ? Minor.i_pause : Minor.f_pause) = pause;
    }
    return;
  // The type bits add up, so one phrase can carry several of these escapes.
  case '?': Minor.type |= QUESTION; return;
  case '/': Minor.type |= CONTINUATION; return;
  case '(': Minor.type |= PARENTHETICAL; return;
  case '<': Minor.type |= PHR_DOWNSTEP; return;
  case '_': Minor.type |= ALL_DOWNSTEP; return;
  case '^': Minor.type |= FREE_PHR_ACCENTS; return;
  case 'p': Minor.phr_a = tone("H", "L"); return;
  case 'i': Minor.i_bt = tone("H%", "L%"); return;
  case 'b': Minor.f_bt = tone("H", "L"); return;
  case 'u':
    switch (*operand) {
    case 'B':
    case 'b':
      Minor.u_bactr = tractScalingValue(operand + 1);
      // A capital letter also stores the value for later phrases, a small one changes this phrase
      // alone. The gender letters S and s follow the same rule.
      if (*operand == 'B') backTractScaling = Minor.u_bactr;
      return;
    case 'F':
    case 'f':
      Minor.u_frntr = tractScalingValue(operand + 1);
      if (*operand == 'F') frontTractScaling = Minor.u_frntr;
      return;
    case 'S':
    case 's':
      if (operand[1] == 'm' || operand[1] == 'f') {
        Minor.u_gender = operand[1];
        if (*operand == 'S') genderLetter = operand[1];
      }
      return;
    default: return;
    }
  case '{': {
    const bool permanent = *operand == '!';
    if (permanent) ++operand;
    // Needed before the searches below: strchr also finds the terminator, so an empty operand
    // would match in lineLetters and give index 3, a ratio.
    if (*operand == '\0') return;
    static const char lineLetters[] = "BRT", ratioLetters[] = "XYPQ", majorLetters[] = "KFCDEGU";
    const char letter = *operand++;
    if (const char *line = std::strchr(lineLetters, letter)) {
      const auto i = line - lineLetters;
      setLineValue(operand, pendingValues[i], pendingFlags[i], permanent);
    } else if (const char *ratio = std::strchr(ratioLetters, letter)) {
      // The ratios follow the three lines in the pending arrays, so X is place 3 and Q place 6.
      const auto i = 3 + (ratio - ratioLetters);
      pendingValues[i] = parseScaled(operand);
      pendingFlags[i] |= permanent ? 3u : 1u;
    } else if (const char *param = std::strchr(majorLetters, letter)) {
      const auto i = param - majorLetters;
      // Written straight into the major phrase, so it holds for all its minor phrases, including
      // those already passed.
      Major.params.*majorParams[i] = parseScaled(operand);
      if (permanent) majorDefaults[i] = Major.params.*majorParams[i];
    }
    return;
  }
  default: return;
  }
}
