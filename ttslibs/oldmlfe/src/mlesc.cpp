// Escape processing: the walk, the number forms and the engine escapes.

#include <cctype>
#include <climits>
#include <cmath>
#include <cstdlib>
#include <cstring>
#include <iostream>

#include "common/controls/escape_operands.h"
#include "common/controls/voice_speech_controls.h"
#include "common/tree/tts_tree.h"
#include "cppbase/exception.h"
#include "cppbase/message_list.h"
#include "mlesc_walk.h"
#include "oldmlfe/mlfe_flag_tables.h"

namespace {

// Carries out the escapes found among a sentence's words. do_escapes makes one walk per call, and
// `run` goes down the word chain in one of two modes. Mode 1 changes neighbouring words and stamps
// rate, pitch scaling, aspiration and spectral tilt on the words that follow an escape; it marks
// most escapes it handles as deleted, so that mode 2 passes them by. Mode 2 needs the phrases in
// place already: `track` notices each change of minor phrase, completes the one left and begins
// the next.
bool IsRealWord(const aMLCDSWord* word) {
  return (word->fate & mlDeletedFate) == 0 && (word->type & mlEscapeWord) == 0 &&
         (static_cast<uint32_t>(word->tokflags) & mlMuchWhiteToken) == 0;
}

// `Step` is the link to follow, `next` or `last`. The search gives up at a boundary word, so an
// escape cannot affect a word in another phrase; this test comes first because a boundary could
// otherwise pass as real.
template <aMLCDSWord* aMLCDSWord::*Step> aMLCDSWord* RealNeighbour(aMLCDSWord* word) {
  for (aMLCDSWord* w = word->*Step; w != nullptr; w = w->*Step) {
    if ((w->type & mlBoundaryWord) != 0) return nullptr;
    if (IsRealWord(w)) return w;
  }
  return nullptr;
}

int32_t Saturated(int64_t value) {
  return value > INT32_MAX ? INT32_MAX : (value < INT32_MIN ? INT32_MIN : static_cast<int32_t>(value));
}

// A real number from outside text, held to a range that every later
// conversion to an integer survives.
double BoundedReal(const char* text) {
  const double value = std::strtod(text, nullptr);
  // Only NaN differs from itself. strtod also accepts "inf", which the limits below bring down to
  // 1e9.
  if (!(value == value)) return 0.0;
  return value > 1e9 ? 1e9 : (value < -1e9 ? -1e9 : value);
}

void Diagnose(const char* before, const char* insert, const char* after) {
  std::cerr << before << insert << after << '\n';
}

}  // namespace

int32_t wordsPerMinuteToRate(uint16_t wordsPerMinute) {
  // A factor of 1.0 is 1024; adding 0.5 before the floor rounds to nearest, so 1.2 gives 1228.8
  // and then 1229.
  return static_cast<int32_t>(std::floor(WordsPerMinuteToRateFactor(wordsPerMinute) * 1024.0 + 0.5)) & 0xFFFF;
}

// A leading sign makes the operand a change to `value`, and a trailing "%" makes it a share of it.
// From 200, "50%" gives 100, "+25%" gives 250 and "-50%" gives 100. Fractions are cut off towards
// zero.
void setPitchParameter(const char* operand, int32_t& value) {
  const std::size_t length = std::strlen(operand);
  const bool percentage = length > 0 && operand[length - 1] == '%';
  const bool relative = *operand == '+' || *operand == '-';
  const int sign = *operand == '-' ? -1 : 1;
  const char* number = relative ? operand + 1 : operand;
  if (percentage) {
    const double n = BoundedReal(number);
    const double change = std::trunc(sign * n * 0.01 * value);
    value = Saturated(static_cast<int64_t>(relative ? value + change : std::trunc(n * 0.01 * value)));
  } else {
    const int64_t hertz = parseScaled(number) / 10;
    // Added in 64 bits so that the sum cannot overflow before it is saturated.
    value = Saturated(relative ? int64_t{value} + sign * hertz : hertz);
  }
}

aMLCDSWord* nextRealWord(aMLCDSWord* word) { return RealNeighbour<&aMLCDSWord::next>(word); }
aMLCDSWord* previousRealWord(aMLCDSWord* word) { return RealNeighbour<&aMLCDSWord::last>(word); }

// Tests for a beginning, not for equality: "Faster" matches "fast". The casts matter because
// tolower is undefined for negative characters.
bool SameIgnoringCase(std::string_view text, std::string_view keyword) {
  if (text.size() < keyword.size()) return false;
  for (std::size_t i = 0; i < keyword.size(); ++i)
    if (std::tolower(static_cast<unsigned char>(text[i])) != std::tolower(static_cast<unsigned char>(keyword[i])))
      return false;
  return true;
}

// Needs at least one digit after an optional sign; otherwise returns false and leaves `value` as
// it was. Text after the digits is ignored, so "12abc" gives 12.
bool ReadDecimal(const char* text, int32_t& value) {
  const bool negative = *text == '-';
  if (*text == '-' || *text == '+') ++text;
  if (std::isdigit(static_cast<unsigned char>(*text)) == 0) return false;
  int64_t n = 0;
  // Once past INT32_MAX, `n` stops growing while the remaining digits are still consumed. It
  // therefore fits in 64 bits, and "99999999999" ends as INT32_MAX.
  for (; std::isdigit(static_cast<unsigned char>(*text)) != 0; ++text)
    if (n <= INT32_MAX) n = n * 10 + (*text - '0');
  value = Saturated(negative ? -n : n);
  return true;
}

void do_escapes(mlfecds& stores, aMLCDSWord* first, int mode, const aTTSTree& tree, aMessageList& messages) {
  anEscapeWalk(stores, first, mode, tree, messages).run();
}

anEscapeWalk::anEscapeWalk(mlfecds& stores, aMLCDSWord* first, int mode, const aTTSTree& tree,
                           aMessageList& messages)
    : stores(stores),
      state(stores.escapes),
      first(first),
      mode(mode),
      messages(messages),
      paraInitial(first != nullptr && (first->type & mlParainitialWord) != 0),
      rate(tree.rateScalar()),
      pitchScaling(state.pitchScaling) {
  // Starts from the gender of the tree's current voice in every walk, whatever an earlier walk
  // left.
  state.currentGender = tree.currentVoice().gender == femaleVoice ? 'f' : 'm';
}

void anEscapeWalk::run() {
  for (aMLCDSWord* word = first; word != nullptr; word = word->next) {
    // Comes before the test for deleted words, because those belong to phrases too and their
    // phrase must be followed.
    if (mode == 2) track(word);
    if ((word->fate & mlDeletedFate) != 0) continue;
    if ((word->type & mlEscapeWord) == 0) {
      // The words get the settings as they stand at this point, so an escape acts on what comes
      // after it, not before.
      if (mode == 1) {
        word->rate = rate;
        word->pscale = pitchScaling;
        word->add_aspiration = state.aspiration;
        word->add_spectral_tilt = state.spectralTilt;
      }
      continue;
    }
    const char* text = word->orthography;
    if (text == nullptr || text[0] != '\\') continue;
    const std::size_t length = std::strlen(text);
    // A closing backslash decides first, so "\!x\" is a control tag and not an engine escape. A
    // lone backslash is neither.
    if (length >= 2 && text[length - 1] == '\\')
      controlTag(word, text);
    else if (text[1] == '!')
      engineEscape(word, text);
  }
  // A phrase is normally completed when the next one begins; the last has no successor to trigger
  // it.
  if (mode == 2 && minor != nullptr) completeMinor();
}

void anEscapeWalk::track(aMLCDSWord* word) {
  if (word->minor == nullptr || word->minor->major == nullptr)
    anException(operationError,
                aMessage(43201, fatalErrorSeverity,
                         "[mlesc.do_escapes]  The appropriate phrases have not been set up for this portion of "
                         "escapes processing; exiting at word \"%(1)\".",
                         TTS_HERE, std::string(word->orthography != nullptr ? word->orthography : "")))
        .raise();
  if (word->minor == minor) return;
  // The old phrase must be completed first, as beginMinor overwrites the slots that hold its
  // values.
  if (minor != nullptr) completeMinor();
  minor = word->minor;
  if (minor->major != major) {
    major = minor->major;
    // Done once on entering a major phrase, from the major defaults; its later minor phrases leave
    // these values alone.
    major->params = state.majorDefaults;
    if (paraInitial) major->params.values[1] = 870;
  }
  beginMinor();
}

// Starts from the defaults of the phrase's own gender, raises the top for a paragraph-initial
// walk, then lets values set by escapes replace the result.
void anEscapeWalk::completeMinor() {
  // Must precede currentDefaults, which picks the set by this flag. The phrase's gender is used
  // because the current one may have changed since.
  state.femaleDefaultsInUse = minor->u_gender == 'f';
  aMLCDSPhraseParameters& defaults = state.currentDefaults();
  minor->params = defaults;
  // Cut to a whole number: 150 becomes 169.5 and then 169.
  if (paraInitial) minor->params.values[topSlot] = static_cast<int32_t>(std::trunc(minor->params.values[topSlot] * 1.13));
  for (int i = 0; i < 7; ++i) {
    if (!slots[i].set) continue;
    minor->params.values[i] = slots[i].value;
    // A sticky value also goes into the defaults and so holds for later phrases; others end with
    // this phrase.
    if (slots[i].sticky) defaults.values[i] = slots[i].value;
  }
}

void anEscapeWalk::beginMinor() {
  minor->i_pause = minor->f_pause = -1;
  minor->phr_a = minor->i_bt = minor->f_bt = nullptr;
  minor->u_gender = static_cast<uint8_t>(state.currentGender);
  state.femaleDefaultsInUse = state.currentGender == 'f';
  const aMLCDSPhraseParameters& defaults = state.currentDefaults();
  // The slots start with the default values but unset, so completeMinor ignores those that no
  // escape touches.
  for (int i = 0; i < 7; ++i) slots[i] = {defaults.values[i], false, false};
}

// Sets the link from accent to word only; the caller must hang the accent on the word. A null
// label leaves the accent without a text.
aMLCDSAccent* anEscapeWalk::newAccent(aMLCDSWord* word, const char* label, int32_t prominence) {
  aMLCDSAccent* accent = stores.newAccent();
  accent->lex = label != nullptr ? stores.newString(label, 0u) : nullptr;
  accent->prom = prominence;
  accent->myword = word;
  return accent;
}

// The marked flag tells assignDefaultAccents to leave the word alone, since that gives unmarked
// words an accent. Other fate flags, such as downstep, are kept.
void anEscapeWalk::deaccent(aMLCDSWord* word, bool clitic) {
  word->accent = newAccent(word, "-", 0);
  word->fate = static_cast<uint8_t>((word->fate & ~mlAccentedFate) | mlDeaccentedFate | mlMarkedFate |
                                    (clitic ? mlCliticFate : 0));
}

// A larger value means slower speech, so slowestRate is the upper limit.
void anEscapeWalk::setRate(int32_t value) {
  if (value > slowestRate) {
    value = slowestRate;
    std::cerr << "Rate too slow: setting to slowest.\n";
  } else if (value < fastestRate) {
    value = fastestRate;
    std::cerr << "Rate too fast: setting to fastest.\n";
  }
  rate = value;
}

void anEscapeWalk::warn(uint16_t number, const char* text) {
  messages.addMessage(aMessage(number, number == 43202 ? informationSeverity : warningSeverity,
                               number == 43202 ? "[mlesc.do_escapes]  The TTS engine does not currently support the "
                                                 "neutral gender escapes.  The text \"%(1)\" has therefore been "
                                                 "ignored."
                                               : "[mlesc.do_escapes]  The text \"%(1)\" is not defined as a TTS "
                                                 "escape sequence.  It has therefore been ignored.",
                               TTS_HERE, std::string(text)));
}

void anEscapeWalk::engineEscape(aMLCDSWord* word, const char* text) {
  const char kind = text[2];
  // For a bare "\!" the operand stays on the terminator instead of moving past it. In "\!rfast"
  // the kind is 'r' and the operand "fast".
  const char* operand = kind == '\0' ? text + 2 : text + 3;
  if (mode == 1)
    modeOneEscape(word, kind, operand, text);
  else
    modeTwoEscape(word, kind, operand, text);
}

void anEscapeWalk::modeOneEscape(aMLCDSWord* word, char kind, const char* operand, const char* text) {
  static constexpr char handled[] = "*!#%-c@CRrw|}f";
  // strchr also finds the terminating zero, hence the separate test. Kinds not listed stay
  // undeleted and are left to mode 2.
  if (kind == '\0' || std::strchr(handled, kind) == nullptr) return;
  // The word itself turns into a boundary instead of being deleted. With its type replaced it is
  // no longer an escape, and searches for real neighbours stop at it. Without a number the
  // strength is 1000.
  if (kind == '}') {
    const int32_t strength = parseScaled(operand);
    word->strength = strength == mlNoProminence ? 1000 : strength;
    word->fate = mlDeaccentedFate;
    word->type = mlBoundaryWord;
    word->orthography = stores.newString("}", 0u);
    return;
  }
  // The escape becomes a floating phrase accent, high after "H" and low after "L" or without a
  // letter.
  if (kind == 'f') {
    const bool high = *operand == 'H';
    if (*operand == 'H' || *operand == 'L') ++operand;
    word->accent = newAccent(word, high ? "H" : "L", parseScaled(operand));
    word->pscale = -1;
    word->type = mlToneWord | mlPhraseAccentWord | mlFloatingWord;
    return;
  }
  // Set before the escape is carried out, so one refused below is used up as well.
  word->fate |= mlDeletedFate;
  switch (kind) {
    case '%': {
      pitchScaling = parseScaled(operand[0] == '%' ? operand + 1 : operand);
      // "%%" also stores the scaling in `state`, where the constructor finds its starting value; a
      // single "%" holds for this walk alone.
      if (operand[0] == '%') state.pitchScaling = pitchScaling;
      return;
    }
    case 'R':
    case 'r':
      rateEscape(operand);
      return;
    case 'w':
      if (operand[0] == 'H') state.aspiration = parseThousandths(operand + 1);
      if (operand[0] == 'S') state.spectralTilt = parseThousandths(operand + 1);
      return;
    case '|': {
      // Unlike the kinds below, this one acts on the word before it.
      aMLCDSWord* previous = previousRealWord(word);
      const int32_t emphasis = parseScaled(operand);
      if (previous == nullptr)
        Diagnose("No previous real word preceding ", text, ".");
      else if (emphasis == mlNoProminence)
        Diagnose("No emphasis value for escape ", text, ".");
      else
        previous->boundary_emphasis = emphasis;
      return;
    }
    default:
      break;
  }
  // The remaining kinds act on the next real word of the same phrase and do nothing but report
  // when there is none.
  aMLCDSWord* next = nextRealWord(word);
  if (next == nullptr) {
    Diagnose("Couldn't find next word after ", text, kind == 'C' ? ". Not adding comment." : ".");
    return;
  }
  switch (kind) {
    case '*':
    case '!':
      accentEscape(next, operand, kind == '!');
      break;
    case '#': {
      const int32_t emphasis = parseScaled(operand);
      if (emphasis != mlNoProminence) next->emphasis = emphasis;
      break;
    }
    case '-':
    case 'c':
      deaccent(next, kind == 'c');
      break;
    case '@':
      next->fate |= mlDownstepFate;
      break;
    case 'C':
      next->comment = stores.newString(operand, 0u);
      break;
    default:
      break;
  }
}

void anEscapeWalk::accentEscape(aMLCDSWord* next, const char* operand, bool focus) {
  // "H+L*" names no accent profile of the tree: refused here rather than
  // failing the whole sentence when the accent reaches the tree.
  static const char* const labels[] = {"H*+L", "H*+H", "H+L*", "L*+H", "L+H*", "H*", "L*",
                                       "H%",   "L%",   "H",    "L",    nullptr};
  const char* label = matchKeywordPrefix(operand, labels);
  if (label != nullptr && std::strcmp(label, "H+L*") == 0) {
    Diagnose("Illegal accent/prominence specification: ", operand, ".");
    return;
  }
  // What follows the label is the prominence. An empty operand is allowed and gives an accent
  // without label or prominence; other text with neither a label nor a number is refused.
  const char* rest = label != nullptr ? operand + std::strlen(label) : operand;
  const int32_t prominence = parseScaled(rest);
  if (*rest != '\0' && prominence == mlNoProminence && label == nullptr) {
    Diagnose("Illegal accent/prominence specification: ", rest, ".");
    return;
  }
  next->accent = newAccent(next, label, prominence);
  next->fate |= mlAccentedFate | mlMarkedFate | (prominence != mlNoProminence ? mlPMarkedFate : 0);
  if (!focus) return;
  // A focus accent takes the accent from the later real words up to the next boundary. An accent
  // escape further on is reached later in the walk and can give its word a new one.
  for (aMLCDSWord* later = nextRealWord(next); later != nullptr; later = nextRealWord(later)) deaccent(later, false);
}

// Accepts a name, a plain scaled rate, or "w" with words per minute. At a current 200 words per
// minute, "w180" gives 180, "w+20" and "w+10%" give 220, and "w50%" gives 100.
void anEscapeWalk::rateEscape(const char* operand) {
  static constexpr struct {
    const char* name;
    int32_t rate;
  } named[] = {{"fast", 819}, {"slow", 1229}, {"normal", 1024}, {"slowest", 2048}, {"fastest", 102}};
  for (const auto& entry : named)
    if (std::strcmp(operand, entry.name) == 0) return setRate(entry.rate);
  if (*operand != 'w') return setRate(parseScaled(operand));
  const char* number = operand + 1;
  const bool relative = *number == '+' || *number == '-';
  const double sign = *number == '-' ? -1.0 : 1.0;
  if (relative) ++number;
  const std::size_t length = std::strlen(number);
  const bool percentage = length > 0 && number[length - 1] == '%';
  const double n = BoundedReal(number);
  // Taken from the walk's present rate, so relative escapes in a row build on each other.
  const double current = RateFactorToWordsPerMinute(static_cast<float>(rate / 1024.0));
  double wpm;
  if (relative)
    wpm = percentage ? current + std::trunc(sign * current * n * 0.01) : current + std::trunc(sign * n);
  else
    wpm = percentage ? std::trunc(n * 0.01 * current) : std::trunc(n);
  // Brought into 16 bits first, because converting a real number outside the target's range is
  // undefined. setRate then applies the speech limits.
  wpm = wpm < 0 ? 0 : (wpm > 65535 ? 65535 : wpm);
  setRate(wordsPerMinuteToRate(static_cast<uint16_t>(wpm)));
}
