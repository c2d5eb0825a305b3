// The transfer of one sentence from the stores into the tree: the walk over
// its words, phrase changes, escapes and tone words, and the call-backs
// through which the tree reads syllables, phonemes and accents.
#include <cstring>
#include <iterator>
#include <string>

#include "common/frontend/syllable_place.h"
#include "common/phonemes/phoneme_inventory.h"
#include "common/tree/phrases.h"
#include "common/controls/speech_control_creation.h"
#include "common/controls/speech_control.h"
#include "common/controls/tone_speech_controls.h"
#include "common/tree/tts_tree.h"
#include "cppbase/exception.h"
#include "cppbase/message_list.h"
#include "engfe/phrasing/accent_profile_form.h"
#include "engfe/module/english_front_end.h"
#include "engfe/tagging/sentence_store_dump.h"
#include "engfe/phrasing/tree_transfer.h"

namespace {

// -1 stands for no time and maps to the tree's undefined value. Any other negative time becomes 0,
// since a plain cast would turn it into a huge one.
uint32_t TimeOf(int32_t Time) {
  if (Time == -1) return UndefinedTiming;
  return Time < 0 ? 0u : static_cast<uint32_t>(Time);
}

// phnum is the node number that PhonemeCallBack stamps on the phoneme, so it names the tree's node
// only after that call-back has visited it. 0 stands for no phoneme.
uint16_t NodeOf(const aCDSPhoneme *Phoneme) {
  return Phoneme == nullptr ? uint16_t{0} : static_cast<uint16_t>(Phoneme->phnum);
}

// The same stored accent can be reached from a word, a syllable and a phoneme, and tree_node keeps
// it from being built twice. The first visit records NextIdentifier and hands out the profile and
// prominence. A later visit returns the recorded number in Existing and leaves Profile and
// Prominence untouched.
void AccentCallBack(void *Cursor, uint16_t NextIdentifier, uint16_t &Existing, anAccentProfile &Profile,
                    uint16_t &Prominence) {
  auto &accent = *static_cast<aCDSAccent *>(Cursor);
  if (accent.tree_node != 0) {
    Existing = static_cast<uint16_t>(accent.tree_node);
    return;
  }
  accent.tree_node = NextIdentifier;
  Existing = 0;
  Profile = accentProfileFromForm(accent.lex);
  Prominence = toUnsignedShortOrNone(accent.prom);
}

// Describes one phoneme and returns the cursor for the next, or null after the word's last. It
// relies on IsPlaceable having passed the word: the place lookup needs a syllable and raises an
// exception when the phoneme is not found in it.
void *PhonemeCallBack(void *Cursor, aPhonemeInventory *Inventory, uint16_t NextIdentifier,
                      const aPhonemeDefinition *&Definition, const aPhonemeDefinition *&OriginalDefinition,
                      aStressLevel &Stress, bool &SyllableEnd, aSegment &Segment, bool &Initial, bool &Final,
                      uint32_t &StartTime, uint32_t &EndTime, uint32_t &Duration, uint32_t &Closure, uint32_t &Burst,
                      void *&Accent) {
  auto &phoneme = *static_cast<aCDSPhoneme *>(Cursor);
  // SyllableCallBack later reads this number through NodeOf to name the ends of a syllable's
  // parts.
  phoneme.phnum = NextIdentifier;
  Definition = OriginalDefinition = aPhonemeInventory::definitionIn(Inventory, phoneme.name);
  Stress = convertStressLevel(phoneme.stress);
  SyllableEnd = phoneme.syl != nullptr && phoneme.syl->end == &phoneme;
  const aSyllablePlace place = placePhonemeInSyllable(phoneme);
  Segment = place.segment;
  Initial = place.initial;
  Final = place.final;
  StartTime = TimeOf(phoneme.start);
  EndTime = TimeOf(phoneme.end);
  const aPhonemeTiming timing = splitPhonemeDuration(phoneme.dur, phoneme.type);
  Duration = timing.duration;
  Closure = timing.closure;
  Burst = timing.burst;
  Accent = phoneme.accent;
  const aCDSWord *word = phoneme.syl != nullptr ? phoneme.syl->myword : nullptr;
  // The stored phoneme list runs on into the next word, so the walk must stop at the word's own
  // last phoneme.
  if (SyllableEnd && word != nullptr && word->last_phon == &phoneme) return nullptr;
  return phoneme.next;
}

void *SyllableCallBack(void *Cursor, uint16_t &First, uint16_t &Last, uint16_t &OnsetStart, uint16_t &OnsetEnd,
                       uint16_t &NucleusStart, uint16_t &NucleusEnd, uint16_t &CodaStart, uint16_t &CodaEnd,
                       uint16_t &Vowel, uint16_t &SonorantStart, uint16_t &SonorantEnd, aStressLevel &Stress,
                       void *&Accent) {
  auto &syllable = *static_cast<aCDSSyllable *>(Cursor);
  // Fields and nodes are parallel lists: entry i of one fills entry i of the other. A field added
  // or moved in one must be added or moved in the other, or parts of the syllable would get each
  // other's phonemes.
  static constexpr aCDSPhoneme *aCDSSyllable::*Fields[] = {
      &aCDSSyllable::start,     &aCDSSyllable::end,      &aCDSSyllable::ons_start, &aCDSSyllable::ons_end,
      &aCDSSyllable::nucl_start, &aCDSSyllable::nucl_end, &aCDSSyllable::cod_start, &aCDSSyllable::cod_end,
      &aCDSSyllable::vowel,     &aCDSSyllable::vocstart, &aCDSSyllable::vocend};
  uint16_t *const nodes[] = {&First,    &Last,    &OnsetStart, &OnsetEnd,      &NucleusStart, &NucleusEnd,
                             &CodaStart, &CodaEnd, &Vowel,      &SonorantStart, &SonorantEnd};
  for (std::size_t i = 0; i < std::size(Fields); ++i) *nodes[i] = NodeOf(syllable.*Fields[i]);
  Stress = convertStressLevel(syllable.stress);
  Accent = syllable.accent;
  // As with phonemes, next may lead into the following word, so the word's last syllable ends the
  // walk.
  if (syllable.myword != nullptr && syllable.myword->last_syl == &syllable) return nullptr;
  return syllable.next;
}

// A word the tree receives: not deleted, with phonemes, syllables and text.
bool IsTransferable(const aCDSWord &Word) {
  return (Word.fate & DELETED) == 0 && Word.nphon != 0 && Word.nsyl != 0 && Word.orthography != nullptr &&
         Word.orthography[0] != '\0';
}

// Whether the tree can build the word: each of its phonemes, as the
// call-backs walk them, is one the inventory defines and has a place in its
// syllable, and it has the syllables it counts.
bool IsPlaceable(const aCDSWord &Word, const aPhonemeInventory *Inventory) {
  // Without an inventory no phoneme can be defined, so no word is placeable.
  if (Inventory == nullptr) return false;
  const aCDSPhoneme *p = Word.first_phon;
  // The walk goes by the stored count, and a chain that ends before nphon phonemes fails the word.
  // Passing here keeps placePhonemeInSyllable from raising an exception that would cost the
  // sentence.
  for (int32_t i = 0; i < Word.nphon; ++i, p = p->next) {
    if (p == nullptr || p->syl == nullptr || Inventory->findDefinition(p->name) == nullptr) return false;
    // Most phonemes begin or end a part of their syllable: no walk.
    const aCDSSyllable &s = *p->syl;
    // A phoneme at either edge of the onset, nucleus or coda counts as placed at once; the others,
    // such as the middle one of a three-phoneme onset, need the search.
    if (p != s.nucl_start && p != s.nucl_end && p != s.ons_start && p != s.ons_end && p != s.cod_start &&
        p != s.cod_end && !PlaceInStoredSyllable(*p, s, 10).found)
      return false;
  }
  const aCDSSyllable *s = Word.first_syl;
  for (int32_t i = 0; i < Word.nsyl; ++i, s = s->next)
    if (s == nullptr) return false;
  return true;
}

// True when a word after Word in its minor phrase reaches the tree.
bool PhraseGoesOn(const aCDSWord &Word) {
  // The walk ends at the first word of another minor phrase, so words beyond the break do not
  // count.
  for (const aCDSWord *word = Word.next; word != nullptr && word->minor == Word.minor; word = word->next)
    if (IsTransferable(*word)) return true;
  return false;
}

// Used for message text, where a null pointer could not be turned into a string.
std::string Orthography(const aCDSWord &Word) { return Word.orthography != nullptr ? Word.orthography : "NULL"; }

// Carries one sentence through the transfer. minor and major hold the phrases of the latest word
// handled; run compares each word's phrase with them to see a break, and changePhrase moves them
// on.
class aTransfer {
public:
  explicit aTransfer(anEnglishFrontEnd &FrontEnd)
      : stores(FrontEnd.stores), tree(*FrontEnd.tree()), messages(FrontEnd.messageListField),
        tracing((FrontEnd.debugFlags & TransferTraceFlag) != 0) {}

  void run();

private:
  void note(uint16_t Number, const char *Text, const std::string &Insert1 = std::string(),
            const std::string &Insert2 = std::string(), const std::string &Insert3 = std::string(),
            const std::string &Insert4 = std::string(), const std::string &Insert5 = std::string()) {
    // The inserts are built by the caller before this test, so a note costs its string conversions
    // even when tracing is off.
    if (tracing && messages != nullptr)
      messages->addMessage(aMessage(Number, informationSeverity, Text, TTS_HERE, Insert1, Insert2, Insert3, Insert4,
                                    Insert5));
  }
  // False when the new phrase holds no lexical word: the rest of the
  // sentence is discarded.
  bool changePhrase(aCDSWord &Word);
  void discardFrom(aCDSWord *Word, uint16_t Number, const char *Phrase);
  void transferEscape(aCDSWord &Word);
  void transferTone(aCDSWord &Word);
  void transferWord(aCDSWord &Word);
  aMinorPhrase *openMinorPhrase() const;

  engfecds &stores;
  aTTSTree &tree;
  aMessageList *messages;
  const bool tracing;
  aCDSMinorPhrase *minor = nullptr;
  aCDSMajorPhrase *major = nullptr;
};

// Gives null when the level carries an end marker, so a phrase that has been closed is not changed
// afterwards. Callers must test the result.
aMinorPhrase *aTransfer::openMinorPhrase() const {
  aTTSTreeLevel &level = tree.minorPhraseLevel();
  if (level.endMarker()) return nullptr;
  return static_cast<aMinorPhrase *>(level.last());
}

// Follows next to the end of the chain, not to the end of the phrase, and reports each word with a
// message of its own. This matches run, which stops its walk once changePhrase returns false.
void aTransfer::discardFrom(aCDSWord *Word, uint16_t Number, const char *Phrase) {
  for (; Word != nullptr; Word = Word->next)
    if (messages != nullptr)
      messages->addMessage(aMessage(Number, errorSeverity,
                                    std::string("[transmute] The classical data structures word with ident %(1) and "
                                                "orthography \"%(2)\" does not precede a \"real\" word in the ") +
                                        Phrase +
                                        "; it has been discarded and will not affect the speech output.",
                                    TTS_HERE, std::to_string(Word->ident), Orthography(*Word)));
}

bool aTransfer::changePhrase(aCDSWord &Word) {
  aCDSMinorPhrase *next = Word.minor;
  // A new minor phrase under the same major phrase is a minor break. A word with no minor phrase
  // fails this test and is handled as a major break.
  if (next != nullptr && next->major == major) {
    note(37608, "--- %(a)Transmute found a minor phrase break.");
    // The old phrase is closed before the new one is examined, so the words already transferred
    // stay complete even if the rest is discarded.
    tree.endMinorPhrase();
    minor = next;
    // lex_start is null when the phrase has no lexical word. The discard begins at the phrase's
    // start, which takes in the words before the current one if there are any.
    if (minor->lex_start == nullptr) {
      discardFrom(minor->start, 37609, "minor phrase");
      return false;
    }
    return true;
  }
  note(37610, "--- %(a)Transmute found a major phrase break.");
  tree.endMajorPhrase();
  minor = next;
  // A word outside any phrase leaves major null; the lexical test is then skipped and the walk
  // goes on.
  major = next != nullptr ? next->major : nullptr;
  if (major != nullptr && major->lex_start == nullptr) {
    discardFrom(major->start, 37611, "major phrase");
    return false;
  }
  return true;
}

void aTransfer::transferEscape(aCDSWord &Word) {
  note(37612, "--- %(a)Word %(1) is an escape [case 1].", std::to_string(Word.ident));
  aSpeechControl *control = EscapeWordControl(Word.orthography, messages);
  // An escape that yields no control changes nothing in the tree.
  if (control == nullptr) return;
  aTTSTreeLevel &words = tree.wordLevel();
  // After a word, \!? becomes a yes-no question feature on that word's minor phrase. With no word
  // in the tree yet there is no phrase to mark, and the escape is appended as an ordinary control.
  if (std::strcmp(control->text().text(), "\\!?") == 0 && words.last() != nullptr) {
    aMinorPhrase *phrase = static_cast<aWord *>(words.last())->minorPhrase();
    // On this path the control is not handed to the tree, so it has to be deleted here.
    delete control;
    phrase->minorPhraseFeatureSetField.insert(yesNoQuestionIntonationPhraseFeature);
    return;
  }
  tree.appendSpeechControl(control);
}

// Three tone texts are handled: I_BT becomes a control ahead of the coming word, while F_BT and
// PHR_A attach to the minor phrase already open in the tree. Other texts are passed over.
void aTransfer::transferTone(aCDSWord &Word) {
  note(37613, "--- %(a)Word %(1) is a tone [case 2].", std::to_string(Word.ident));
  const aCDSAccent *accent = Word.accent;
  const anAccentProfile profile = toneProfileFromForm(accent != nullptr ? accent->lex : nullptr);
  // A tone word without an accent still goes through, with a profile made from a null form and a
  // prominence of -1.
  const int32_t prominence = accent != nullptr ? accent->prom : -1;
  const std::string text = Word.orthography != nullptr ? Word.orthography : "";
  if (text == "I_BT") {
    // The control waits for the next word the tree receives: from a phrase
    // that gives the tree no word it would land on the next phrase.
    if (PhraseGoesOn(Word))
      tree.appendSpeechControl(new anInitialBoundaryToneControl("I_BT", 4, profile, toneValue(prominence)));
    return;
  }
  if (text != "F_BT" && text != "PHR_A") return;
  // Tones of a phrase that received no word have no tree phrase to go to.
  aMinorPhrase *phrase = openMinorPhrase();
  if (phrase == nullptr) return;
  // The phrase takes prominences in 1024ths, as the tone controls pass them;
  // the real value of the control form would arrive 1024 times too small.
  const double value = toUnsignedShortOrNone(prominence);
  if (text == "F_BT")
    phrase->attachFinalBoundaryTone(profile, value);
  else
    phrase->attachPhraseAccent(profile, value);
}

// The checks run from cheap to costly: suitability, then the counts, then the walk over phonemes
// and syllables. A word that fails one is left out and the walk in run continues with the next.
void aTransfer::transferWord(aCDSWord &Word) {
  if (!IsTransferable(Word)) {
    note(37615, "--- %(a)Word %(1) is unsuitable [case 3]; fate is %(2); nsyl is %(3); ",
         std::to_string(Word.ident), std::to_string(Word.fate), std::to_string(static_cast<uint32_t>(Word.nsyl)));
    return;
  }
  // The casts to uint8_t in the appendWord call depend on this test; 300 phonemes would be cut to
  // 44.
  if (Word.nphon > 255 || Word.nsyl > 255) {
    // The tree counts a word's phonemes and syllables in 8 bits: a cut count
    // would leave syllables naming phonemes that were never built.
    if (messages != nullptr)
      messages->addMessage(aMessage(37604, errorSeverity,
                                    "[transmute] The word with ident %(1) and orthography \"%(2)\" has %(3) phonemes "
                                    "in %(4) syllables, more than the 255 a tree word can hold; it has been discarded "
                                    "and will not affect the speech output.",
                                    TTS_HERE, std::to_string(Word.ident), Orthography(Word),
                                    std::to_string(Word.nphon), std::to_string(Word.nsyl)));
    return;
  }
  if (!IsPlaceable(Word, tree.phonemeInventory())) {
    // One word the tree cannot build costs that word, not its sentence.
    if (messages != nullptr)
      messages->addMessage(aMessage(37619, warningSeverity,
                                    "[transmute] The word with ident %(1) and orthography \"%(2)\" has a "
                                    "pronunciation whose phonemes cannot all be placed in its syllables; it has been "
                                    "left out and the rest of the sentence is spoken.",
                                    TTS_HERE, std::to_string(Word.ident), Orthography(Word)));
    return;
  }
  note(37616, "--- %(a)Word %(1) is to be added to the tree [case 4].", std::to_string(Word.ident));
  // The first phoneme, first syllable and accent go in as cursors. The tree passes them back to
  // the three call-backs, which read the stores and return the next cursor, so the stores must
  // stay unchanged during this call.
  tree.appendWord(aString(Word.orthography), Word.position, convertWordFeatureFlags(Word.type),
                  convertWordFlags(Word.fate), convertWordSyntaxFlags(Word.syntax, Word.tokflags),
                  aString(Word.lemma != nullptr ? Word.lemma : ""), Word.first_phon, static_cast<uint8_t>(Word.nphon),
                  static_cast<uint8_t>(Word.nsyl), Word.first_syl, Word.accent, convertPartOfSpeechTag(Word.fpart),
                  aString(partOfSpeechTagString(Word.fpart)), convertAdditionalAspiration(Word.add_aspiration),
                  convertAdditionalSpectralTilt(Word.add_spectral_tilt), static_cast<uint32_t>(Word.bookmark),
                  AccentCallBack, PhonemeCallBack, SyllableCallBack);
  // The nuclear word can be named only after appendWord, when the last entry of the word level is
  // this very word.
  if (Word.minor != nullptr && Word.minor->nucl == &Word) {
    aMinorPhrase *phrase = openMinorPhrase();
    if (phrase != nullptr) phrase->assignNuclearAccentedWord(static_cast<aWord *>(tree.wordLevel().last()));
  }
}

void aTransfer::run() {
  note(37605, "--- %(a)The transmute operation was entered.");
  // Closes any phrase left open, so the sentence starts a major phrase of its own.
  tree.endMajorPhrase();
  aCDSWord *first = stores.firstWord;
  if (first == nullptr)
    anException(operationError,
                aMessage(37606, fatalErrorSeverity,
                         "There is no major phrase to process (the cds.findFirstWord operation returned NULL).",
                         TTS_HERE))
        .raise();
  // Starting from the first word's own phrases keeps that word from being taken as a phrase break.
  minor = first->minor;
  major = minor != nullptr ? minor->major : nullptr;
  for (aCDSWord *word = first; word != nullptr; word = word->next) {
    note(37607,
         "--- %(a)Transmute is processing the word structure with identifier %(1) and orthography \"%(2)\"; next is "
         "%(3); rnext is %(4); nphon is %(5).",
         std::to_string(word->ident), Orthography(*word), IdentImage(word->next), IdentImage(word->rnext),
         std::to_string(word->nphon));
    // The break check comes before the word is handled, so its controls, tones and phonemes land
    // in the new phrase. When changePhrase gives up, the loop ends but the closing calls below
    // still run.
    if (word->minor != minor && !changePhrase(*word)) break;
    if ((word->type & ESCAPE) != 0)
      transferEscape(*word);
    else if ((word->type & TONE) != 0)
      transferTone(*word);
    // Escape and tone words come here too. They are added as words only if they have phonemes,
    // syllables and text; otherwise transferWord notes them as unsuitable.
    transferWord(*word);
  }
  // Phrases are closed from the innermost level outwards.
  tree.endAccentualPhrase();
  tree.endIntermediatePhrase();
  tree.endMinorPhrase();
  tree.endMajorPhrase();
  note(37617, "--- %(a)The transmute operation ended successfully.");
}

} // namespace

// Runs the transfer and turns any anException into one fatal error for the caller. Exceptions of
// other types pass through without the clean-up below.
void engfiltr::transmute(anEnglishFrontEnd &FrontEnd) {
  try {
    aTransfer(FrontEnd).run();
  } catch (const anException &failure) {
    // The first failure is reported here because the exception raised below does not carry its
    // text.
    if (FrontEnd.messageListField != nullptr) failure.report(*FrontEnd.messageListField);
    // The read-ahead words are saved before the stores are reset; the order matters, since the
    // reset clears the sentence being processed.
    FrontEnd.lexicalAnalysis.saveReadAheadWords();
    FrontEnd.stores.reset();
    anException(unexpectedExceptionError,
                aMessage(37618, fatalErrorSeverity,
                         "As previously reported, an unexpected TTS exception occurred while the transmute operation "
                         "was processing the English front end's classical data structures.",
                         TTS_HERE))
        .raise();
  }
}
