// The transfer of one sentence from the stores into the tree: the walk over
// its words, phrase changes, escapes and tone words, and the call-backs
// through which the tree reads phonemes, syllables and accents.

#include <cfloat>
#include <cstring>
#include <iterator>
#include <string>

#include "common/controls/speech_control.h"
#include "common/controls/speech_control_creation.h"
#include "common/controls/tone_speech_controls.h"
#include "common/frontend/accent_profile_form.h"
#include "common/frontend/word_converters.h"
#include "common/phonemes/phoneme_inventory.h"
#include "common/tree/phrases.h"
#include "common/tree/tts_tree.h"
#include "cppbase/exception.h"
#include "cppbase/message_list.h"
#include "oldmlfe/mlfe_flag_tables.h"
#include "oldmlfe/mltransm.h"

namespace {

// Walks the linked words of a sentence once and rebuilds them as a tree of phrases, words and
// speech controls. For each word, changePhrase first closes the tree phrases that ended, then the
// word is handled as an escape, a tone or a spoken word. A spoken word is handed over as cursors
// to its first phoneme, first syllable and accent, with the call-backs that read them. The
// call-backs also write tree identifiers back into the stores, which links syllables to phonemes
// and keeps a shared accent from being entered twice. A failure empties the stores and is raised
// again by transmute.
uint32_t TimeOf(int32_t time) {
  if (time == -1) return UndefinedTiming;
  return time < 0 ? 0u : static_cast<uint32_t>(time);
}

// Gives the identifier that PhonemeCallBack stored in the phoneme, with 0 for a missing one. The
// phonemes of a word must therefore have been read before its syllables.
uint16_t NodeOf(const aMLCDSPhoneme* phoneme) {
  return phoneme == nullptr ? uint16_t{0} : static_cast<uint16_t>(phoneme->phnum);
}

// Words, syllables and phonemes can point to the same accent. The first visit stores the offered
// identifier in it and delivers profile and prominence; later visits return the stored identifier
// and leave those two outputs untouched.
void AccentCallBack(void* cursor, uint16_t nextIdentifier, uint16_t& existing, anAccentProfile& profile,
                    uint16_t& prominence) {
  auto& accent = *static_cast<aMLCDSAccent*>(cursor);
  if (accent.tree_ident != 0) {
    existing = static_cast<uint16_t>(accent.tree_ident);
    return;
  }
  accent.tree_ident = nextIdentifier;
  existing = 0;
  profile = AccentProfileFromText(accent.lex);
  prominence = toUnsignedShortOrNone(accent.prom);
}

// Delivers one phoneme and returns the cursor for the next one, or null at the end of the word.
void* PhonemeCallBack(void* cursor, aPhonemeInventory* inventory, uint16_t nextIdentifier,
                      const aPhonemeDefinition*& definition, const aPhonemeDefinition*& originalDefinition,
                      aStressLevel& stress, bool& syllableEnd, aSegment& segment, bool& startsSegment,
                      bool& endsSegment, uint32_t& startTime, uint32_t& endTime, uint32_t& duration,
                      uint32_t& closure, uint32_t& burst, void*& accent) {
  auto& phoneme = *static_cast<aMLCDSPhoneme*>(cursor);
  phoneme.phnum = nextIdentifier;
  definition = originalDefinition = aPhonemeInventory::definitionIn(inventory, static_cast<char>(phoneme.name));
  stress = convertStressLevel(phoneme.stress);
  const aPhonemePlace place = locatePhonemeInSyllable(phoneme);
  syllableEnd = place.endsSyllable;
  segment = place.segment;
  startsSegment = place.startsSegment;
  endsSegment = place.endsSegment;
  startTime = TimeOf(phoneme.start);
  endTime = TimeOf(phoneme.end);
  // A duration of -1 means undefined, and any other negative value counts as 0.
  if (phoneme.dur == -1) {
    duration = closure = burst = UndefinedTiming;
  } else {
    const uint32_t d = phoneme.dur < 0 ? 0u : static_cast<uint32_t>(phoneme.dur);
    // The duration of a stop packs two times into one number, closure times 1000 plus burst: 45020
    // gives closure 45, burst 20 and a total duration of 65. Other phonemes have no such split, so
    // their closure and burst stay undefined.
    if (definition != nullptr && definition->phonemeFeatureSet().contains(isStop)) {
      closure = d / 1000;
      burst = d % 1000;
      duration = closure + burst;
    } else {
      duration = d;
      closure = burst = UndefinedTiming;
    }
  }
  accent = phoneme.accent;
  // The syllable pointer can be followed without a test because locatePhonemeInSyllable has
  // already raised an exception for a phoneme that has none.
  const aMLCDSWord* word = phoneme.syl->myword;
  // The phoneme list runs on into the next word, so the word's last phoneme has to end the
  // reading. This also cuts off phonemes that truncateWord dropped but left linked.
  if (word != nullptr && word->last_phon == &phoneme) return nullptr;
  return phoneme.next;
}

void* SyllableCallBack(void* cursor, uint16_t& first, uint16_t& last, uint16_t& onsetStart, uint16_t& onsetEnd,
                       uint16_t& nucleusStart, uint16_t& nucleusEnd, uint16_t& codaStart, uint16_t& codaEnd,
                       uint16_t& vowel, uint16_t& vocalicStart, uint16_t& vocalicEnd, aStressLevel& stress,
                       void*& accent) {
  auto& syllable = *static_cast<aMLCDSSyllable*>(cursor);
  // The two arrays are paired by index, so a field added or moved in one needs the same change in
  // the other.
  static constexpr aMLCDSPhoneme* aMLCDSSyllable::*Fields[] = {
      &aMLCDSSyllable::start,      &aMLCDSSyllable::end,      &aMLCDSSyllable::ons_start, &aMLCDSSyllable::ons_end,
      &aMLCDSSyllable::nucl_start, &aMLCDSSyllable::nucl_end, &aMLCDSSyllable::cod_start, &aMLCDSSyllable::cod_end,
      &aMLCDSSyllable::vowel,      &aMLCDSSyllable::vocstart, &aMLCDSSyllable::vocend};
  uint16_t* const nodes[] = {&first,     &last,    &onsetStart, &onsetEnd,     &nucleusStart, &nucleusEnd,
                             &codaStart, &codaEnd, &vowel,      &vocalicStart, &vocalicEnd};
  for (std::size_t i = 0; i < std::size(Fields); ++i) *nodes[i] = NodeOf(syllable.*Fields[i]);
  stress = convertStressLevel(syllable.stress);
  accent = syllable.accent;
  // As with phonemes, the word's last syllable ends the reading even if another is linked after
  // it.
  if (syllable.myword != nullptr && syllable.myword->last_syl == &syllable) return nullptr;
  return syllable.next;
}

std::string Orthography(const aMLCDSWord* word) {
  return word->orthography != nullptr ? word->orthography : "NULL";
}

std::string IdentImage(const aMLCDSWord* word) { return word != nullptr ? std::to_string(word->ident) : "NULL"; }

// Holds the state of one walk: the stores, the tree, the message lists and the phrases of the word
// handled last. An object serves a single run.
class aTransfer {
 public:
  aTransfer(mlfecds& stores, aTTSTree& tree, aMessageList& frontEndMessages, bool verbose)
      : stores(stores),
        tree(tree),
        messages(tree.messageHandler()),
        frontEndMessages(frontEndMessages),
        tracing(verbose) {}

  void run();

 private:
  // Trace messages appear only in verbose mode, while warnings and errors bypass this method.
  // Callers build the inserts in either case, so a note costs some string work even when it is
  // off.
  void note(uint16_t number, const char* text, const std::string& insert1 = std::string(),
            const std::string& insert2 = std::string(), const std::string& insert3 = std::string(),
            const std::string& insert4 = std::string(), const std::string& insert5 = std::string()) {
    if (tracing)
      messages.addMessage(
          aMessage(number, informationSeverity, text, TTS_HERE, insert1, insert2, insert3, insert4, insert5));
  }
  // False when the walk ends here: the new phrase has no lexical word.
  bool changePhrase(aMLCDSWord* word);
  void discardFrom(aMLCDSWord* word, uint16_t number, const char* phrase);
  void transferEscape(aMLCDSWord* word);
  void transferTone(aMLCDSWord* word);
  void transferWord(aMLCDSWord* word);
  aMinorPhrase* openMinorPhrase();
  void skipTone(const aMLCDSWord* word, const char* why);

  mlfecds& stores;
  aTTSTree& tree;
  aMessageList& messages;
  aMessageList& frontEndMessages;
  const bool tracing;
  // Phrases of the previous word. A difference from the current word's pointers is what marks a
  // phrase break.
  aMLCDSMajorPhrase* major = nullptr;
  aMLCDSMinorPhrase* minor = nullptr;
  aMLCDSIntermediatePhrase* iphrase = nullptr;
  aMLCDSAccentualPhrase* aphrase = nullptr;
};

// Returns the last minor phrase of the tree, or null if the level already carries an end marker
// and nothing more can be attached.
aMinorPhrase* aTransfer::openMinorPhrase() {
  aTTSTreeLevel& level = tree.minorPhraseLevel();
  if (level.endMarker()) return nullptr;
  return static_cast<aMinorPhrase*>(level.last());
}

// Reports each word from the given one to the end of the word list, not merely to the end of the
// phrase, because the caller stops the walk afterwards.
void aTransfer::discardFrom(aMLCDSWord* word, uint16_t number, const char* phrase) {
  for (; word != nullptr; word = word->next)
    messages.addMessage(aMessage(number, errorSeverity,
                                 std::string("[transmute] The classical data structures word with ident %(1) and "
                                             "orthography \"%(2)\" does not precede a \"real\" word in the ") +
                                     phrase + "; it has been discarded and will not affect the speech output.",
                                 TTS_HERE, std::to_string(word->ident), Orthography(word)));
}

// Compares the word's phrases with the remembered ones from the minor phrase downwards, and closes
// only the highest level that changed. Intermediate and accentual phrases are looked at only if
// the minor phrase is the same.
bool aTransfer::changePhrase(aMLCDSWord* word) {
  if (word->minor != minor) {
    // This has to be settled before the remembered phrases are overwritten. A word without a minor
    // phrase counts as a major break.
    const bool sameMajor = word->minor != nullptr && word->minor->major == major;
    if (sameMajor) {
      tree.endMinorPhrase();
      note(43811, "--- %(a)Transmute found a minor phrase break.");
    } else {
      tree.endMajorPhrase();
      note(43813, "--- %(a)Transmute found a major phrase break.");
    }
    minor = word->minor;
    iphrase = word->iphrase;
    aphrase = word->aphrase;
    if (sameMajor) {
      // A phrase without lex_start has no lexical word, so its words are reported and the walk
      // ends.
      if (minor->lex_start != nullptr) return true;
      discardFrom(minor->start, 43812, "minor phrase");
      return false;
    }
    major = minor != nullptr ? minor->major : nullptr;
    if (major != nullptr && major->lex_start != nullptr) return true;
    // Without a major phrase there is no first word to start from, so the report begins at the
    // current word.
    discardFrom(major != nullptr ? major->start : word, 43814, "major phrase");
    return false;
  }
  // A new intermediate phrase also renews the remembered accentual phrase; otherwise the next word
  // would seem to start another one.
  if (word->iphrase != iphrase) {
    tree.endIntermediatePhrase();
    note(43810, "--- %(a)Transmute found an intermediate phrase break.");
    iphrase = word->iphrase;
    aphrase = word->aphrase;
  } else if (word->aphrase != aphrase) {
    tree.endAccentualPhrase();
    note(43809, "--- %(a)Transmute found an accentual phrase break.");
    aphrase = word->aphrase;
  }
  return true;
}

void aTransfer::transferEscape(aMLCDSWord* word) {
  note(43815, "--- %(a)Word %(1) is an escape [case 1].", std::to_string(word->ident));
  // Only an orthography beginning with a backslash can become a speech control; other escape words
  // are passed over without a message.
  if (word->orthography == nullptr || word->orthography[0] != '\\') return;
  aSpeechControl* control = EscapeWordControl(word->orthography, &frontEndMessages);
  if (control == nullptr) return;
  aTTSTreeLevel& words = tree.wordLevel();
  // The question mark control does not enter the tree once there is a word to apply it to. It sets
  // a feature on that word's minor phrase instead, and the control is deleted here. With no word
  // yet, it is appended like any other control.
  if (std::strcmp(control->text().text(), "\\!?") == 0 && words.last() != nullptr) {
    delete control;
    static_cast<aWord*>(words.last())->minorPhrase()->minorPhraseFeatureSetField.insert(
        yesNoQuestionIntonationPhraseFeature);
    return;
  }
  tree.appendSpeechControl(control);
}

void aTransfer::skipTone(const aMLCDSWord* word, const char* why) {
  messages.addMessage(aMessage(43823, warningSeverity,
                               "[transmute] The tone word with ident %(1) and orthography \"%(2)\" %(3); it has been "
                               "skipped.",
                               TTS_HERE, std::to_string(word->ident), Orthography(word), std::string(why)));
}

// An initial boundary tone goes into the tree as a control at the current position, while a final
// boundary tone and a phrase accent are attached to the minor phrase that is still open. Any other
// text is ignored.
void aTransfer::transferTone(aMLCDSWord* word) {
  note(43816, "--- %(a)Word %(1) is a tone [case 2].", std::to_string(word->ident));
  const std::string text = word->orthography != nullptr ? word->orthography : "";
  if (text != "I_BT" && text != "F_BT" && text != "PHR_A") return;
  const aMLCDSAccent* accent = word->accent;
  if (accent == nullptr) return skipTone(word, "has no accent");
  const anAccentProfile profile = toneProfileFromForm(accent->lex);
  if (text == "I_BT") {
    tree.appendSpeechControl(new anInitialBoundaryToneControl("I_BT", 4, profile, toneValue(accent->prom)));
    return;
  }
  aMinorPhrase* phrase = openMinorPhrase();
  if (phrase == nullptr) return skipTone(word, "has no minor phrase of the tree to go to");
  // The phrase takes prominences in 1024ths, as the tone controls hand them
  // on; a real value of prominence / 1024 would arrive as 0.
  const uint16_t prominence = toUnsignedShortOrNone(accent->prom);
  // The value 65535 is passed on as FLT_MAX, whereas a prominence of 512 simply becomes 512.0.
  const double value = prominence == 65535 ? static_cast<double>(FLT_MAX) : prominence;
  if (text == "F_BT")
    phrase->attachFinalBoundaryTone(profile, value);
  else
    phrase->attachPhraseAccent(profile, value);
}

// Adds a spoken word to the tree. Deleted words and those without phonemes, syllables or
// orthography are only noted, which leaves the tree unchanged.
void aTransfer::transferWord(aMLCDSWord* word) {
  if ((word->fate & mlDeletedFate) != 0 || word->nphon == 0 || word->nsyl == 0 || word->orthography == nullptr ||
      word->orthography[0] == '\0') {
    note(43818, "--- %(a)Word %(1) is unsuitable [case 3]; fate is %(2); nsyl is %(3); ", std::to_string(word->ident),
         std::to_string(word->fate), std::to_string(word->nsyl));
    return;
  }
  note(43819, "--- %(a)Word %(1) is to be added to the tree [case 4].", std::to_string(word->ident));
  // The counts are passed on as 8-bit numbers, so an overlong word must be cut before the casts
  // below. The original counts are saved first because truncateWord changes them and the message
  // shows both.
  if (word->nphon >= treeWordPhonemeLimit || word->nsyl >= treeWordPhonemeLimit) {
    const int32_t phonemes = word->nphon, syllables = word->nsyl;
    truncateWord(*word);
    messages.addMessage(aMessage(43820, informationSeverity,
                                 "--- %(a)Word %(1) contains %(2) phonemes distributed across %(3) syllables.  After "
                                 "truncation, the word contains %(4) phonemes distributed across %(5) syllables.",
                                 TTS_HERE, std::to_string(word->ident), std::to_string(phonemes),
                                 std::to_string(syllables), std::to_string(word->nphon), std::to_string(word->nsyl)));
  }
  // The first phoneme, first syllable and accent are start cursors for the call-backs at the end
  // of the argument list.
  tree.appendWord(aString(word->orthography), static_cast<uint32_t>(word->position), convertWordFeatureFlags(word->type),
                  convertWordFlags(word->fate),
                  convertWordSyntaxFlags(word->syntax, static_cast<uint32_t>(word->tokflags)), aString(""),
                  word->first_phon, static_cast<uint8_t>(word->nphon), static_cast<uint8_t>(word->nsyl),
                  word->first_syl, word->accent, convertPitchScaling(word->pscale), convertSpeechRate(word->rate),
                  partOfSpeechFromTag(word->fpart), aString(partOfSpeechText(*word, messages).c_str()),
                  convertAdditionalAspiration(word->add_aspiration),
                  convertAdditionalSpectralTilt(word->add_spectral_tilt),
                  identity(static_cast<uint32_t>(word->bookmark)), AccentCallBack, PhonemeCallBack, SyllableCallBack);
  // The word just appended is the last one on the word level, which is how the nucleus of the
  // phrase finds its tree node. A nuclear word that was skipped above never gets here.
  if (word->minor != nullptr && word->minor->nucl == word) {
    aMinorPhrase* phrase = openMinorPhrase();
    if (phrase != nullptr) phrase->assignNuclearAccentedWord(static_cast<aWord*>(tree.wordLevel().last()));
  }
}

// The phrases of the first word are taken as current before the loop, so that word causes no
// break.
void aTransfer::run() {
  note(43806, "--- %(a)The transmute operation was entered.");
  tree.endMajorPhrase();
  if (stores.wordStore.count == 0) return;
  aMLCDSWord* first = &stores.wordStore.records[0];
  while (first->last != nullptr) first = first->last;
  minor = first->minor;
  major = minor != nullptr ? minor->major : nullptr;
  iphrase = first->iphrase;
  aphrase = first->aphrase;
  for (aMLCDSWord* word = first; word != nullptr; word = word->next) {
    note(43808,
         "--- %(a)Transmute is processing the word structure with identifier %(1) and orthography \"%(2)\"; next is "
         "%(3); rnext is %(4); nphon is %(5).",
         std::to_string(word->ident), Orthography(word), IdentImage(word->next), IdentImage(word->rnext),
         std::to_string(word->nphon));
    // Leaving the loop here still runs the closing calls below, so the words transferred so far
    // form a finished paragraph.
    if (!changePhrase(word)) break;
    // The escape flag wins if both flags are set. Either kind then also passes through
    // transferWord, which adds it as a word only if it has phonemes, syllables and orthography.
    if ((word->type & mlEscapeWord) != 0)
      transferEscape(word);
    else if ((word->type & mlToneWord) != 0)
      transferTone(word);
    transferWord(word);
  }
  // The levels are closed from the innermost outwards.
  tree.endAccentualPhrase();
  tree.endIntermediatePhrase();
  tree.endMinorPhrase();
  tree.endMajorPhrase();
  tree.endParagraph();
  note(43821, "--- %(a)The transmute operation ended successfully.");
}

}  // namespace

// Runs one transfer and turns a failure into a single fatal exception for the caller. Only
// anException is caught; other exceptions pass through and leave the stores as they are.
void transmute(mlfecds& stores, aTTSTree& tree, aMessageList& frontEndMessages, bool verbose) {
  aMessageList& messages = tree.messageHandler();
  try {
    aTransfer(stores, tree, frontEndMessages, verbose).run();
  } catch (const anException& failure) {
    // The original failure is reported first, since the new exception refers back to that report.
    // Clearing the stores means that no pointer into them may be used after a failure.
    failure.report(messages);
    stores.clear();
    anException(unexpectedExceptionError,
                aMessage(43822, fatalErrorSeverity,
                         "As previously reported, an unexpected TTS exception occurred while the transmute operation "
                         "was processing the multi-lingual front end's classical data structures.",
                         TTS_HERE))
        .raise();
  }
}
