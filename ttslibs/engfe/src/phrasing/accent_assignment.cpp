// Accent assignment over the words of a sentence after the chart: the local
// focus of the paragraph makes repeated content words given, cue phrases
// move the focus back, preposed adverbials get a fixed prominence, and the
// function-word table accents, de-accents or cliticizes the rest.
#include <algorithm>
#include <cstring>
#include <ostream>
#include <string>

#include "cppbase/message_list.h"
#include "engfe/module/shared_table_types.h"
#include "engfe/phrasing/accent_assignment.h"
#include "engfe/phrasing/escape_words.h"
#include "engfe/tagging/sentence_store_dump.h"
#include "phrasing/escape_text.h"

namespace {

// Decides in one left-to-right walk, assignAccents, whether the words of a sentence are accented,
// de-accented or cliticized. At a phrase start the walk adjusts the local focus, a buffer of
// content-word keys that outlives the sentence until a paragraph-initial word resets it. A content
// word found in that buffer is given and, unless marked, loses its accent; a new one is added. The
// chart's noun-phrase flags and fates must already be set, because the walk reads both. Evidence
// for a contrast accent is gathered per noun phrase and applied when the phrase closes.
template <std::size_t N> bool IsOneOf(aPartOfSpeechTag Tag, const aPartOfSpeechTag (&Tags)[N]) {
  return std::find(std::begin(Tags), std::end(Tags), Tag) != std::end(Tags);
}

constexpr aPartOfSpeechTag prepositions[] = {K_IN, K_TO, K_ININ, K_OFIN, K_TOIN, K_FORIN, K_ONIN};
constexpr aPartOfSpeechTag contentTags[] = {K_NN, K_NP, K_JJ, K_NNS, K_RB, K_VB, K_VBN, K_VBD, K_VBG, K_VBZ};
constexpr aPartOfSpeechTag verbTags[] = {K_VB, K_VBN, K_VBD, K_VBG, K_VBZ};
constexpr aPartOfSpeechTag determiners[] = {K_AT, K_DT, K_DTS, K_DTI, K_PP_PS, K_WP_PS, K_WDT};

bool IsPassedOver(const aCDSWord &Word) {
  return (Word.fate & DELETED) != 0 || (Word.type & (PUNCTUATION | ESCAPE | BOUNDARY)) != 0 ||
         (Word.tokflags & MUCHOWHITE) != 0;
}

bool Has(const aCDSWord &Word, uint16_t Flag) { return (Word.accent_info.flags & Flag) != 0; }

// A word with one of these fates was decided before the walk reached it, so the function-word
// table is not consulted for it.
constexpr uint8_t settledFates = DEACCENTED | ACCENTED | MARKED | PMARKED | CLITIC;

} // namespace

engaccnt::engaccnt(engfecds &Stores, const uint32_t &DebugFlags, std::ostream &Trace, aMessageList *const &Messages)
    : roget(&AccentData::Roget()), phrasalVerbs(AccentData::PhrasalVerbs()), stores(Stores), debugFlags(DebugFlags),
      trace(Trace), messages(Messages),
      ruleHandle(EnglishFrontEndResource::BinaryPhraseStructureRules(),
                 EnglishFrontEndResource::BinaryPhraseStructureRules()) {}

engaccnt::~engaccnt() = default;

void engaccnt::resetLocalFocus() {
  localFocus.used = 0;
  localFocus.stackIndex = 0;
  localFocus.savedLengths[0] = 0;
}

// Clears both DEACCENTED and CLITIC, so it can overrule an earlier decision, and resets the
// prominence; MARKED and PMARKED stay as they were.
void engaccnt::accentWord(aCDSWord &Word) {
  if (Word.accent == nullptr) Word.accent = stores.newAccent();
  Word.accent->lex = nullptr;
  Word.accent->prom = UnsetEscapeValue;
  Word.fate = static_cast<uint8_t>((Word.fate | ACCENTED) & ~(DEACCENTED | CLITIC));
}

void engaccnt::deaccentWord(aCDSWord &Word) {
  if (Word.accent == nullptr) Word.accent = stores.newAccent();
  Word.accent->lex = engctree::newString(stores, "-", 0);
  Word.accent->prom = 0;
  Word.fate = static_cast<uint8_t>((Word.fate | DEACCENTED) & ~ACCENTED);
}

void engaccnt::cliticizeWord(aCDSWord &Word) {
  deaccentWord(Word);
  Word.fate |= CLITIC;
}

// The buffer holds zero-terminated keys back to back: with "dog" and "cat" the entries start at 0
// and 4 and used is 8. The comparison is exact, including case.
bool engaccnt::isGiven(const char *Text) const {
  if (Text == nullptr) return false;
  for (uint32_t at = 0; at < localFocus.used;) {
    const char *entry = localFocus.buffer + at;
    if (std::strcmp(entry, Text) == 0) return true;
    at += static_cast<uint32_t>(std::strlen(entry)) + 1;
  }
  return false;
}

void engaccnt::addToLocalFocus(const char *Key) {
  const std::size_t length = std::strlen(Key);
  // A key that could never fit is left out rather than emptying the focus.
  if (length + 1 > localFocusCapacity) return;
  if (localFocus.used + length + 1 > localFocusCapacity) {
    if (messages != nullptr)
      messages->addMessage(aMessage(37001, warningSeverity,
                                    "[engaccnt.assignAccents]  The local focus stack, whose size is %(1), is full, so "
                                    "the string \"%(2)\" cannot be added:  popping everything.",
                                    TTS_HERE, std::to_string(localFocusCapacity), Key));
    // The saved levels go too, since their lengths would point past the emptied buffer; the key
    // then becomes the first entry.
    resetLocalFocus();
  }
  std::memcpy(localFocus.buffer + localFocus.used, Key, length + 1);
  localFocus.used += static_cast<uint32_t>(length + 1);
}

// Saves the current buffer length, so that a return cue can cut the focus back to it. Lengths are
// stored in 16 bits, which localFocusCapacity must not outgrow.
void engaccnt::pushFocusLevel() {
  if (localFocus.stackIndex + 1 >= localFocusLevels) {
    // The oldest saved level gives way; level 0 stays the empty focus.
    std::memmove(&localFocus.savedLengths[1], &localFocus.savedLengths[2],
                 (localFocusLevels - 2) * sizeof localFocus.savedLengths[0]);
    localFocus.stackIndex = localFocusLevels - 2;
  }
  localFocus.savedLengths[++localFocus.stackIndex] = static_cast<uint16_t>(localFocus.used);
}

// Follows the table from State word by word and returns the length of the longest phrase starting
// at Word, or 0. The longer match is tried first, and this word's own final mark is the fallback.
// For "get out of" the third call has Depth 2 and returns 3. A word followed by punctuation ends
// the search, so a phrase cannot run across it.
uint32_t engaccnt::matchPhrase(aCDSWord *Word, uint16_t State, aPhraseTable Table, bool ByLemma,
                               uint32_t Depth) const {
  if (Word == nullptr) return 0;
  const char *text = ByLemma && Word->lemma != nullptr ? Word->lemma : Word->orthography;
  if (text == nullptr) return 0;
  const aPhraseTransition key{State, text, 0, 0};
  const auto it = std::lower_bound(Table.begin(), Table.end(), key, comparePhraseEntries);
  if (it == Table.end() || comparePhraseEntries(key, *it)) return 0;
  if ((Word->type & PREPUNCT) == 0)
    if (const uint32_t longer = matchPhrase(Word->rnext, it->next, Table, ByLemma, Depth + 1)) return longer;
  return it->final != 0 ? Depth + 1 : 0;
}

void engaccnt::markPhrasalVerb(aCDSWord &Word) {
  const uint32_t n = matchPhrase(&Word, 0, phrasalVerbs, true, 0);
  aCDSWord *word = &Word;
  for (uint32_t i = 0; i < n && word != nullptr; ++i, word = word->rnext) {
    // The particle is retagged before the walk reaches it, so later tests no longer see a
    // preposition.
    if (IsOneOf(word->fpart, prepositions)) word->fpart = K_PART;
    word->accent_info.flags |= PHRASAL_VERB;
  }
}

// Accents the one new word of a noun phrase whose other counted words are given, even if it had
// been de-accented, but leaves a MARKED word alone. The state is cleared in either case, so
// closing twice does no harm.
void engaccnt::closeNounPhrase(int Case) {
  if (nounPhrase.open && nounPhrase.holdsGiven && nounPhrase.candidate != nullptr) {
    aCDSWord &candidate = *nounPhrase.candidate;
    if (tracing())
      trace << "Within its NP, \"" << candidate.orthography << "\" is the only word not given [case " << Case << "]."
            << std::endl;
    if ((candidate.fate & MARKED) == 0) {
      accentWord(candidate);
      candidate.accent_info.flags |= CONTRAST;
      candidate.accent_info.reason = INFOSTAT;
    }
  }
  nounPhrase = aNounPhraseState{};
}

void engaccnt::markPhraseStart(aCDSWord &Word, bool FirstOfWalk) {
  const bool starts = FirstOfWalk || (Word.rlast != nullptr && (Word.rlast->type & (PREPUNCT | BOUNDARY)) != 0);
  if (!starts) return;
  closeNounPhrase(1);
  // The level is saved before the cue lookup, because a return cue steps back from this new level
  // to the one below.
  if (localFocus.used > 0) pushFocusLevel();
  uint32_t n = matchPhrase(&Word, 0, AccentData::ReturnCuePhrases(), false, 0);
  if (n > 0) {
    // A return to an earlier topic forgets what the last phrase added.
    if (localFocus.stackIndex > 0) --localFocus.stackIndex;
    // Say the first phrase filled 10 bytes and the second brought used to 25. The third start
    // saves 25 as level 2; a return cue drops to level 1 and sets used to 10, so the second
    // phrase's words count as new again.
    localFocus.used = localFocus.savedLengths[localFocus.stackIndex];
  } else {
    n = matchPhrase(&Word, 0, AccentData::CuePhrases(), false, 0);
  }
  aCDSWord *cue = &Word;
  for (uint32_t i = 0; i < n && cue != nullptr; ++i, cue = cue->rnext) cue->accent_info.flags |= CUE;
  if (Word.fpart == K_RB) {
    Word.accent_info.flags |= PREPOSE;
  } else if (Word.rnext != nullptr && IsOneOf(Word.fpart, prepositions) &&
             (Has(*Word.rnext, NP) || Word.rnext->fpart == K_NN || Word.rnext->fpart == K_NNS ||
              Word.rnext->fpart == K_NP)) {
    Word.accent_info.flags |= PREPOSE;
    Word.rnext->accent_info.flags |= PREPOSE;
    // The rest of the noun phrase is recognised by the NP flag that the chart set.
    for (aCDSWord *w = Word.rnext->rnext; w != nullptr && Has(*w, NP); w = w->rnext) w->accent_info.flags |= PREPOSE;
  }
}

void engaccnt::assignAccents(aCDSWord *FirstWord) {
  if (FirstWord == nullptr) return;
  if ((FirstWord->type & PARAINITIAL) != 0) resetLocalFocus();
  nounPhrase = aNounPhraseState{};
  aCDSWord *start = IsPassedOver(*FirstWord) ? FirstWord->rnext : FirstWord;
  for (aCDSWord *w = start; w != nullptr; w = w->rnext) {
    // Comes before the pass-over test, so a skipped word after punctuation can still close the
    // open noun phrase.
    markPhraseStart(*w, w == start);
    if (IsPassedOver(*w)) continue;
    // Cue words are neither looked up nor remembered, so they cannot make a later word given.
    if (!Has(*w, CUE) && IsOneOf(w->fpart, contentTags)) {
      const char *key = w->lemma != nullptr ? w->lemma : w->orthography;
      if (key != nullptr) {
        if (isGiven(key))
          w->accent_info.flags |= GIVEN;
        else
          addToLocalFocus(key);
      }
    }
    if (IsOneOf(w->fpart, verbTags)) markPhrasalVerb(*w);
    if ((w->fate & settledFates) == 0) {
      switch (functionWordClass(*w)) {
      case AccentClass: accentWord(*w), w->accent_info.reason = CLASS; break;
      case DeaccentClass: deaccentWord(*w), w->accent_info.reason = CLASS; break;
      case CliticClass: cliticizeWord(*w), w->accent_info.reason = CLASS; break;
      case NoWordClass: w->accent_info.flags |= OPEN; break;
      }
    }
    if (nounPhrase.open && !Has(*w, NP)) closeNounPhrase(2);
    // A leading determiner does not open the phrase and so is not counted as a new word. In "the
    // old house" with "old" given, "house" remains the single candidate.
    if (!nounPhrase.open && Has(*w, NP) && !IsOneOf(w->fpart, determiners)) nounPhrase.open = true;
    if (nounPhrase.open) {
      if (Has(*w, GIVEN)) {
        nounPhrase.holdsGiven = true;
      } else if (!nounPhrase.sawNew) {
        nounPhrase.sawNew = true;
        nounPhrase.candidate = w;
      } else {
        // A second new word removes the candidate, and sawNew stops a third from taking its place.
        nounPhrase.candidate = nullptr;
      }
    }
    if ((w->fate & MARKED) != 0) {
      w->accent_info.reason = USER;
    } else if (Has(*w, GIVEN) && (w->fate & PMARKED) == 0) {
      // Overrides an accent from the chart or the table. It must precede the fallback below, which
      // would otherwise accent a given open word that has no accent record yet.
      deaccentWord(*w);
      w->accent_info.reason = INFOSTAT;
    }
    if (w->accent == nullptr) accentWord(*w);
    // De-accented words, such as a preposition the table reduced, get no fixed prominence; PMARKED
    // protects one that was set earlier.
    if (Has(*w, PREPOSE) && (w->fate & ACCENTED) != 0 && (w->fate & PMARKED) == 0 && w->accent != nullptr) {
      w->accent->prom = 1024;
      w->fate |= PMARKED;
    }
  }
  closeNounPhrase(3);
}

void engaccnt::printLocalFocus() {
  trace << "Local Focus:" << '\n';
  // Prints the newest level first. With saved lengths 0 and 10 and used at 25, bytes 10 to 24 come
  // first, then 0 to 9.
  for (uint32_t level = localFocus.stackIndex + 1; level-- > 0;) {
    const uint32_t from = localFocus.savedLengths[level];
    const uint32_t to = level == localFocus.stackIndex ? localFocus.used : localFocus.savedLengths[level + 1];
    trace << "   [ ";
    for (uint32_t i = from; i < to && i < localFocus.used; ++i)
      localFocus.buffer[i] == '\0' ? trace << ", " : trace << localFocus.buffer[i];
    trace << "]" << '\n';
  }
  trace.flush();
}

void engaccnt::printAccentReasons(aCDSWord *FirstWord) {
  for (const aCDSWord *word = FirstWord; word != nullptr; word = word->next)
    if (word->accent_info.flags != 0 || word->accent_info.reason != 0)
      trace << word->orthography << ": " << engctree::printAccentInfo(word->accent_info) << '\n';
  trace.flush();
}
