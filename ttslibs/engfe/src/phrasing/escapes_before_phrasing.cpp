// The first pass over the escape words of a sentence, before accenting:
// speech rate, pitch scale, aspiration and tilt for the words after the
// escape, accents and de-accents, focus, emphasis, tags, floating phrase
// accents and boundary strengths.
#include <cmath>
#include <cstring>
#include <string>

#include "common/controls/escape_operands.h"
#include "common/controls/voice_speech_controls.h"
#include "common/tree/tts_tree.h"
#include "common/tree/voice.h"
#include "cppbase/message_list.h"
#include "engfe/phrasing/escape_words.h"
#include "engfe/phrasing/phrase_boundaries.h"
#include "phrasing/escape_text.h"

namespace {

// The named rates, compared whole without case.
bool RateWord(const char *Text, int32_t &Rate) {
  struct aRateWord {
    const char *word;
    int32_t rate;
  };
  // Larger numbers mean slower speech. All five lie within the 102 to 2048 that EngineRate allows,
  // so it can return them without its limit check.
  static constexpr aRateWord words[] = {
      {"slowest", 2048}, {"slow", 1229}, {"normal", 1024}, {"fast", 819}, {"fastest", 102}};
  for (const aRateWord &entry : words)
    if (equalIgnoringCase(Text, entry.word)) {
      Rate = entry.rate;
      return true;
    }
  return false;
}

// Words per minute as a 1024ths rate; counts beyond 16 bits are limited
// rather than wrapped.
int32_t RateOfWordsPerMinute(double WordsPerMinute) {
  // Written as a negation so that NaN, which strtod can return, becomes 0 as well.
  if (!(WordsPerMinute > 0)) WordsPerMinute = 0;
  if (WordsPerMinute > 65535) WordsPerMinute = 65535;
  const double factor = WordsPerMinuteToRateFactor(static_cast<uint16_t>(WordsPerMinute));
  // Adding 0.5 before the floor rounds to the nearest 1024th.
  return static_cast<uint16_t>(std::floor(factor * 1024 + 0.5));
}

// The operand of "R" and "r": a rate word, "w" words per minute (absolute,
// relative, percent), a ratio, or 102 for anything else.
int32_t EngineRate(const char *Operand, int32_t Current) {
  int32_t rate = 0;
  if (RateWord(Operand, rate)) return rate;
  if (*Operand == 'w') {
    const char *p = Operand + 1;
    const bool relative = *p == '+' || *p == '-';
    const double sign = *p == '-' ? -1.0 : 1.0;
    if (relative) ++p;
    char *end = nullptr;
    const double x = std::strtod(p, &end);
    const bool percent = *end == '%';
    // Relative and percent operands work in words per minute, so the current rate is converted
    // first. At 200 words per minute "w+10%" asks for 220, "w-20" for 180 and "w50%" for 100.
    const double m = RateFactorToWordsPerMinute(static_cast<float>(Current / 1024.0));
    double words;
    if (relative && percent)
      words = m + std::trunc(sign * m * x * 0.01);
    else if (relative)
      words = m + std::trunc(sign * x);
    else if (percent)
      words = std::trunc(x * 0.01 * m);
    else
      words = std::trunc(x);
    rate = RateOfWordsPerMinute(words);
  } else if (startsEscapeNumber(Operand)) {
    rate = parseScaled(Operand);
  } else {
    rate = 102;
  }
  return rate < 102 ? 102 : rate > 2048 ? 2048 : rate;
}

// Does nothing for a word without an accent. PMARKED is added only when the accent carries a
// prominence of its own.
void MarkAccented(aCDSWord &Word) {
  if (Word.accent == nullptr) return;
  Word.fate |= ACCENTED | MARKED;
  if (Word.accent->prom != UnsetEscapeValue) Word.fate |= PMARKED;
}

} // namespace

// Gives the starting rate and gender; the escape passes read both and may overwrite them.
void engphras::initializeVoiceSettings(const aTTSTree &Tree) {
  rateFactor = Tree.rateScalar();
  genderLetter = Tree.currentVoice().gender == femaleVoice ? 'f' : 'm';
}

// With null text the lex field stays as the store delivers it, so the accent carries only a
// prominence.
aCDSAccent *engphras::newEscapeAccent(const char *Text, int32_t Prominence) {
  aCDSAccent *accent = stores.newAccent();
  if (Text != nullptr) accent->lex = engctree::newString(stores, Text, 0);
  accent->prom = Prominence;
  return accent;
}

void engphras::doEscapesIndependentOfPhrasing(aCDSWord *FirstWord) {
  // These copies last for one call, the members beyond it. An escape that changes only the copy
  // therefore ends with the sentence, while one that changes both carries on into the next.
  int32_t rate = rateFactor;
  int32_t scale = pitchScale;
  for (aCDSWord *word = FirstWord; word != nullptr; word = word->next) {
    if ((word->fate & DELETED) != 0) continue;
    if ((word->type & ESCAPE) == 0) {
      // Each word takes the values in force where it stands, so an escape affects the words after
      // it and none before.
      word->rate = rate;
      word->pscale = scale;
      word->add_aspiration = additionalAspiration;
      word->add_spectral_tilt = additionalSpectralTilt;
      continue;
    }
    const char *text = word->orthography;
    switch (EscapeForm(text, std::strlen(text))) {
    case anEscapeForm::tag: tagEscapeBeforePhrasing(*word, text + 1, rate, scale); break;
    case anEscapeForm::engine: engineEscapeBeforePhrasing(*word, rate, scale); break;
    case anEscapeForm::other: break;
    }
  }
}

void engphras::tagEscapeBeforePhrasing(aCDSWord &Escape, const char *Rest, int32_t &Rate, int32_t &Scale) {
  switch (TagEscapeKeyword(Rest)) {
  case aTagEscape::chr:
    // Not marked as deleted, because the second pass reads the same escape again for the pitch
    // lines.
    ForEachEscapeItem(Rest + 4, [&](const char *item) {
      if (startsIgnoringCase(item, "normal"))
        Scale = pitchScale = 1024;
      else if (startsIgnoringCase(item, "falsetto"))
        Scale = pitchScale = 2048;
    });
    return;
  case aTagEscape::rst:
    Rate = rateFactor = 1024;
    Scale = pitchScale = 1024;
    return;
  case aTagEscape::emp:
    Escape.fate |= DELETED;
    if (aCDSWord *next = nextRealWord(&Escape)) {
      // The accent has neither text nor prominence, yet PMARKED is set all the same, unlike in
      // MarkAccented.
      next->accent = newEscapeAccent(nullptr, UnsetEscapeValue);
      next->fate |= ACCENTED | MARKED | PMARKED;
    } else if (messages != nullptr) {
      messages->addMessage(aMessage(38302, informationSeverity,
                                    "[engphras.doEscapesIndependentOfPhrasing]  There is no real word after the "
                                    "emphasis escape word %(1) (\"%(2)\"); nothing is emphasized.",
                                    TTS_HERE, std::to_string(Escape.ident), Escape.orthography));
    }
    return;
  case aTagEscape::prt: {
    Escape.fate |= DELETED;
    const aPartOfSpeechTag tag = partOfSpeechFromWord(TagOperand(Rest).c_str());
    aCDSWord *next = nextRealWord(&Escape);
    if (tag != K_NONE && next != nullptr) next->fpart = tag;
    return;
  }
  case aTagEscape::spd: {
    Escape.fate |= DELETED;
    const std::string operand = TagOperand(Rest);
    int32_t rate = 0;
    if (!RateWord(operand.c_str(), rate)) {
      const int32_t words = leadingInteger(operand.c_str());
      // Zero, a negative number or text without digits leaves the rate unchanged.
      if (words <= 0) return;
      rate = RateOfWordsPerMinute(words);
    }
    Rate = rateFactor = rate;
    return;
  }
  case aTagEscape::com:
  case aTagEscape::mrk:
  case aTagEscape::pro:
  // These four have no effect in either pass and are only taken out of the word list.
  case aTagEscape::vol: Escape.fate |= DELETED; return;
  case aTagEscape::pit:
  case aTagEscape::vce:
  // Left undeleted because the second pass handles them, once the phrases they act on exist.
  case aTagEscape::unknown: return;
  }
}

void engphras::engineEscapeBeforePhrasing(aCDSWord &Escape, int32_t &Rate, int32_t &Scale) {
  const char kind = Escape.orthography[2];
  const char *operand = Escape.orthography + 3;
  auto deaccent = [&](aCDSWord &Word, bool Clitic) {
    // The old accent is replaced and ACCENTED cleared, so the word cannot count as both. Other
    // bits of fate, such as DOWNSTEP, survive.
    Word.accent = newEscapeAccent("-", 0);
    Word.fate = static_cast<uint8_t>((Word.fate & ~ACCENTED) | DEACCENTED | MARKED | (Clitic ? CLITIC : 0));
  };
  // "*" and "!": an accent keyword, then a prominence.
  auto accentNext = [&]() -> aCDSWord * {
    // Longer forms stand before the shorter ones they begin with. Keep it so, since a search that
    // stops at the first match would otherwise take "H*" out of "H*+L".
    static const char *const accents[] = {"H*+L", "H*+H", "H+L*", "L*+H", "L+H*", "H*", "L*",
                                          "H%",   "L%",   "H",    "L",    nullptr};
    aCDSWord *next = nextRealWord(&Escape);
    if (next == nullptr) return nullptr;
    const char *keyword = matchKeywordPrefix(operand, accents);
    const char *rest = keyword != nullptr ? operand + std::strlen(keyword) : operand;
    const bool number = startsEscapeNumber(rest);
    // "\!*H*" followed by a number sets both parts, and a bare "\!*" gives an accent with neither.
    // An operand that is neither keyword nor number leaves the word's own accent in place, and
    // MarkAccented then marks that one if it exists.
    if (*rest == '\0' || number || keyword != nullptr)
      next->accent = newEscapeAccent(keyword, number ? parseScaled(rest) : UnsetEscapeValue);
    MarkAccented(*next);
    return next;
  };
  switch (kind) {
  case 'C': break;
  case '-':
  case 'c':
    if (aCDSWord *next = nextRealWord(&Escape)) deaccent(*next, kind == 'c');
    break;
  case '@':
    if (aCDSWord *next = nextRealWord(&Escape)) next->fate |= DOWNSTEP;
    break;
  case '#':
    if (aCDSWord *next = nextRealWord(&Escape); next != nullptr && startsEscapeNumber(operand))
      next->emphasis = parseScaled(operand);
    break;
  case '*': accentNext(); break;
  case '!':
    // Every later real word up to the next boundary word or the end of the list is de-accented, so
    // the accented word stands alone.
    if (aCDSWord *accented = accentNext())
      for (aCDSWord *later = nextRealWord(accented); later != nullptr; later = nextRealWord(later))
        deaccent(*later, false);
    break;
  // "R" also stores the rate for later sentences; "r" changes it only for the rest of this one.
  // "%%" and "%" differ in the same way for the pitch scale.
  case 'R': Rate = rateFactor = EngineRate(operand, Rate); break;
  case 'r': Rate = EngineRate(operand, Rate); break;
  case '%':
    if (*operand == '%')
      Scale = pitchScale = parseScaled(operand + 1);
    else
      Scale = parseScaled(operand);
    break;
  case 'f': {
    const bool high = *operand == 'H';
    if (*operand == 'H' || *operand == 'L') ++operand;
    // The escape word itself becomes the tone, so it returns before the deletion below. Without a
    // letter the accent is L.
    Escape.type = TONE | PHRASE_ACCENT | FLOATING;
    Escape.pscale = -1;
    Escape.accent = newEscapeAccent(high ? "H" : "L", parseScaled(operand));
    return;
  }
  case '}':
    Escape.orthography = engctree::newString(stores, "}", 0);
    // No longer an escape, so the second pass passes over it and searches for real words stop at
    // it. An empty operand gives strength 1000.
    Escape.type = BOUNDARY;
    Escape.fate = DEACCENTED;
    Escape.strength = *operand == '\0' ? 1000 : parseScaled(operand);
    return;
  case '|':
    // The pass runs forward, so an earlier "}" escape is already a boundary and stops this
    // backward search.
    if (aCDSWord *previous = previousRealWord(&Escape); previous != nullptr && startsEscapeNumber(operand))
      previous->boundary_emphasis = parseScaled(operand);
    break;
  case 'w':
    if (*operand == 'H')
      additionalAspiration = parseThousandths(operand + 1);
    else if (*operand == 'S')
      additionalSpectralTilt = parseThousandths(operand + 1);
    break;
  default: return; // left for the second pass, which deletes it
  }
  // Cases that break end here and delete the escape; those that return keep the word, either
  // changed into another type or for the second pass.
  Escape.fate |= DELETED;
}
