// Appending a word from a front end's stores: the word node, then its
// phonemes, syllables and word accent as the front end's call-backs read
// them, then placement. The English front end passes the tree's scalings
// along; the older multilingual one gives each word its own.
#include <iostream>
#include <string>

#include "common/controls/voice_speech_controls.h"
#include "common/phonemes/phoneme_inventory.h"
#include "common/tree/accent.h"
#include "common/tree/phoneme.h"
#include "common/tree/syllable.h"
#include "common/tree/tts_tree.h"
#include "common/tree/word.h"
#include "cppbase/images.h"
#include "tree/tts_tree_raise.h"
#include "tree/tts_tree_word_take_down.h"

namespace {

// Adds one word to the tree from records that only the caller's call-backs can read. Both
// appendWord overloads pack their arguments into one aggregate; AppendStoredWord then creates the
// word node, lets the builder hang phonemes, syllables and accents on it, and places it. Phonemes
// come before syllables because a syllable names its phonemes by identifier. If building throws,
// the partly built word is taken down and the exception travels on. The aggregate holds references
// and is filled by position, so it must not outlive the call, and its field order must match both
// initialisers.
struct aStoredWord {
  const aString& orthography;
  uint32_t position;
  aWordFeatureSet wordFeatureSet;
  aWordFateSet fateSet;
  aWordSyntaxSet syntaxSet;
  const aString& lemma;
  void* firstPhoneme;
  uint8_t phonemeCount;
  uint8_t syllableCount;
  void* firstSyllable;
  void* wordAccent;
  uint16_t pitchScaling;
  uint16_t speechRate;
  aPartOfSpeech partOfSpeech;
  const aString& partOfSpeechString;
  uint16_t additionalAspiration;
  uint16_t additionalSpectralTilt;
  uint32_t bookMark;
  anAccentCallBack accentCallBack;
  aPhonemeCallBack phonemeCallBack;
  aSyllableCallBack syllableCallBack;
  // The older multilingual front end's form: own scalings, traced.
  bool ownScalings;
};

// With address printing off only nullness shows, which stays the same from run to run where an
// address would not.
std::string PointerImage(const void* pointer, bool printAddresses) {
  if (printAddresses) return AddressImage(pointer);
  return pointer == nullptr ? "NULL" : "NON-NULL";
}

// Takes any of the three call-back types, so that a function pointer can share the null test and
// the address switch of PointerImage.
template <class Function>
std::string FunctionImage(Function function, bool printAddresses) {
  return PointerImage(reinterpret_cast<const void*>(function), printAddresses);
}

void Trace(const aStoredWord& w, bool show) {
  std::ostream& out = std::cerr;
  out << "[appendWord] Entered for Orthography \"" << w.orthography.text() << "\";" << std::endl;
  out << "    Position is " << w.position << ';' << std::endl;
  out << "    WordFeatureSet is " << w.wordFeatureSet.image() << ';' << std::endl;
  out << "    FateSet is " << w.fateSet.image() << ';' << std::endl;
  out << "    SyntaxSet is " << w.syntaxSet.image() << ';' << std::endl;
  out << "    Lemma is \"" << w.lemma.text() << "\";" << std::endl;
  out << "    FirstPhoneme is " << PointerImage(w.firstPhoneme, show) << ';' << std::endl;
  // The widening to unsigned matters: a uint8_t goes to a stream as a character, so a count of 65
  // would print as "A".
  out << "    PhonemeCount is " << unsigned{w.phonemeCount} << ';' << std::endl;
  out << "    SyllableCount is " << unsigned{w.syllableCount} << ';' << std::endl;
  out << "    FirstSyllable is " << PointerImage(w.firstSyllable, show) << ';' << std::endl;
  out << "    WordAccent is " << PointerImage(w.wordAccent, show) << ';' << std::endl;
  // Shown only when the caller supplied them; otherwise the two fields merely repeat the tree's
  // own scalings.
  if (w.ownScalings) {
    out << "    PitchScaling is " << PitchScalingImage(w.pitchScaling) << ';' << std::endl;
    out << "    SpeechRate is " << SpeechRateImage(w.speechRate) << ';' << std::endl;
  }
  out << "    PartOfSpeech is " << PartOfSpeechImage(w.partOfSpeech) << ';' << std::endl;
  out << "    PartOfSpeechString is \"" << w.partOfSpeechString.text() << "\";" << std::endl;
  out << "    AdditionalAspiration is " << ScalingImage(w.additionalAspiration) << ';'
      << std::endl;
  out << "    AdditionalSpectralTilt is " << ScalingImage(w.additionalSpectralTilt) << ';'
      << std::endl;
  out << "    BookMark is " << w.bookMark << ';' << std::endl;
  out << "    AccentCallBack is " << FunctionImage(w.accentCallBack, show) << ';' << std::endl;
  out << "    PhonemeCallBack is " << FunctionImage(w.phonemeCallBack, show) << ';' << std::endl;
  out << "    SyllableCallBack is " << FunctionImage(w.syllableCallBack, show) << '.'
      << std::endl;
}

class aStoredWordBuilder {
 public:
  aStoredWordBuilder(aTTSTree& tree, const aStoredWord& arguments, aWord& word)
      : tree(tree), w(arguments), word(word) {}

  // An accent resolved for a node whose creation then failed: the take-down
  // cannot reach it through the node.
  anAccent* looseAccent = nullptr;

  // Phonemes must exist before buildSyllables looks them up. The word accent is optional, and a
  // null cursor leaves word.accentField as the constructor set it.
  void build() {
    buildPhonemes();
    buildSyllables();
    if (w.wordAccent != nullptr) {
      // This accent needs no entry in looseAccent: between its creation and its link to the word
      // there are only pointer assignments, which cannot throw.
      anAccent* accent = resolveAccent(w.wordAccent);
      accent->wordField = &word;
      word.accentField = accent;
    }
  }

 private:
  // The node of a stored accent: the one the front end names, or a new one.
  // Names are looked up by the walk that survives earlier take-downs.
  anAccent* resolveAccent(void* cursor) {
    aTTSTreeLevel& level = tree.accentLevel();
    uint16_t identifier = 0;
    anAccentProfile profile = accentNone;
    uint16_t prominence = NoProminence;
    // The call-back is offered the generator's value plus one, cut to 16 bits, so 65535 becomes 0.
    // It answers through the last three arguments, whose starting values (0, accentNone,
    // NoProminence) stand if it leaves them alone.
    w.accentCallBack(cursor, static_cast<uint16_t>(level.idGenerator() + 1u), identifier,
                     profile, prominence);
    // A non-zero identifier selects a node already in the level, so several phonemes or syllables
    // can share one accent. Zero means a new node with the profile and prominence just read.
    if (identifier != 0) return static_cast<anAccent*>(level.find(identifier));
    return level.createNode<anAccent>(tree, nullptr, &tree, profile, prominence);
  }

  void buildPhonemes() {
    aTTSTreeLevel& level = tree.phonemeLevel();
    void* cursor = w.firstPhoneme;
    // The count alone ends the loop. The cursor is handed back to the call-back as it was returned
    // and is not tested for null, so the front end's count must agree with its chain.
    for (unsigned n = 0; n < w.phonemeCount; ++n) {
      const aPhonemeDefinition* definition = nullptr;
      const aPhonemeDefinition* originalDefinition = nullptr;
      aStressLevel stress = unstressed;
      bool syllableEnd = false, initial = false, final = false;
      aSegment segment = noSegment;
      uint32_t start = UndefinedTiming, end = UndefinedTiming, duration = UndefinedTiming,
               closure = UndefinedTiming, burst = UndefinedTiming;
      void* accentCursor = nullptr;
      // The outputs are reset on each pass, so a value the call-back leaves unset falls back to
      // its default and does not carry over from the previous phoneme.
      cursor = w.phonemeCallBack(cursor, tree.phonemeInventory(),
                                 static_cast<uint16_t>(level.idGenerator() + 1u), definition,
                                 originalDefinition, stress, syllableEnd, segment, initial, final,
                                 start, end, duration, closure, burst, accentCursor);
      // Tested before the accent is resolved, so nothing is loose when this fails. A null
      // definition passes the test. The failure number tells the two entry points apart: 27129 for
      // own scalings, 27130 for the tree's.
      if (definition != nullptr && definition->hasFeature(isPseudo))
        RaiseTreeFailure(w.ownScalings ? 27129 : 27130, valueError,
                         "Word \"%(1)\" has the pseudo phoneme %(2).", TTS_HERE,
                         w.orthography.text(), CharacterImage(definition->symbol()));
      // Recorded before createNode runs, because until the phoneme exists no node of the word
      // points to the accent.
      anAccent* accent = looseAccent =
          accentCursor != nullptr ? resolveAccent(accentCursor) : nullptr;
      auto* phoneme = level.createNode<aPhoneme>(tree, nullptr, &tree, definition,
                                                 originalDefinition, stress, syllableEnd, segment,
                                                 initial, final, start, end, duration, closure,
                                                 burst, accent);
      // From here the phoneme holds the accent, so a later failure must not hand it to the
      // take-down a second time.
      looseAccent = nullptr;
      // The constructor linked phoneme to accent; this is the way back. When phonemes share an
      // accent, its phonemeField ends up at the last of them.
      if (accent != nullptr) {
        accent->phonemeField = phoneme;
        accent->wordField = &word;
      }
      // Updated only once the node exists, so after a failure the word's ends and count cover just
      // the phonemes that were really made.
      if (word.firstPhonemeField == nullptr) word.firstPhonemeField = phoneme;
      word.lastPhonemeField = phoneme;
      ++word.phonemeCountField;
    }
  }

  aPhoneme* phonemeNode(uint16_t identifier) {
    return static_cast<aPhoneme*>(tree.phonemeLevel().find(identifier));
  }

  void buildSyllables() {
    void* cursor = w.firstSyllable;
    for (unsigned n = 0; n < w.syllableCount; ++n) {
      // Eleven phoneme identifiers, zero until the call-back fills them. Their order is the order
      // of the aSyllable constructor's phoneme arguments, so the call-back, this array and that
      // constructor have to change together.
      uint16_t id[11] = {};
      aStressLevel stress = unstressed;
      void* accentCursor = nullptr;
      cursor = w.syllableCallBack(cursor, id[0], id[1], id[2], id[3], id[4], id[5], id[6], id[7],
                                  id[8], id[9], id[10], stress, accentCursor);
      anAccent* accent = looseAccent =
          accentCursor != nullptr ? resolveAccent(accentCursor) : nullptr;
      aPhoneme* p[11];
      // Turns identifiers into nodes through the phoneme level, which works only because
      // buildPhonemes has already run for the whole word.
      for (unsigned i = 0; i < 11; ++i) p[i] = phonemeNode(id[i]);
      auto* syllable = tree.syllableLevel().createNode<aSyllable>(
          tree, nullptr, &tree, &word, p[0], p[1], p[2], p[3], p[4], p[5], p[6], p[7], p[8], p[9],
          p[10], stress, accent);
      looseAccent = nullptr;
      if (accent != nullptr) {
        accent->syllableField = syllable;
        // An accent already tied to a phoneme got its word in buildPhonemes and keeps it. One that
        // hangs on the syllable alone would otherwise have no link to the word.
        if (accent->phonemeField == nullptr) accent->wordField = &word;
      }
      if (word.firstSyllableField == nullptr) word.firstSyllableField = syllable;
      word.lastSyllableField = syllable;
      ++word.syllableCountField;
      // Has to come before the walk below, which relies on the syllable's first and last phoneme.
      syllable->completeLinks();
      // Gives each phoneme from the syllable's first to its last the link back to the syllable.
      // The test for the last one follows the assignment so that it is included; a syllable of one
      // phoneme gets exactly one pass.
      for (aPhoneme* phoneme = syllable->firstPhonemeField; phoneme != nullptr;
           phoneme = static_cast<aPhoneme*>(phoneme->nextNode())) {
        phoneme->syllableField = syllable;
        if (phoneme == syllable->lastPhonemeField) break;
      }
    }
  }

  aTTSTree& tree;
  const aStoredWord& w;
  aWord& word;
};

void AppendStoredWord(aTTSTree& tree, const aStoredWord& w) {
  if (tree.debugTreeBuild()) Trace(w, tree.printAddresses());
  aWord& word = *tree.wordLevel().createNode<aWord>(
      tree, nullptr, &tree, w.orthography, w.position, w.wordFeatureSet, w.fateSet, w.syntaxSet,
      w.lemma, w.additionalAspiration, w.additionalSpectralTilt, w.pitchScaling, w.speechRate,
      w.partOfSpeech, w.partOfSpeechString, w.bookMark);
  // The builder lives outside the try block so that the handler can still read looseAccent from
  // it.
  aStoredWordBuilder builder(tree, w, word);
  try {
    builder.build();
  } catch (...) {
    // Removes the word with whatever was attached so far, plus the accent that no node holds yet;
    // looseAccent is null if there is none. The rethrow leaves the caller with the original
    // exception.
    TakeDownWord(tree, word, builder.looseAccent);
    throw;
  }
  // Reached only when every phoneme, syllable and accent is linked, so placement never sees a
  // half-built word.
  tree.placeWord(word);
}

}  // namespace

// The word takes the tree's current pitch scaling and speech rate, read at the moment of the call.
// The closing false keeps them out of the trace and selects failure number 27130.
void aTTSTree::appendWord(const aString& orthography, uint32_t position,
                          aWordFeatureSet wordFeatureSet, aWordFateSet fateSet,
                          aWordSyntaxSet syntaxSet, const aString& lemma, void* firstPhoneme,
                          uint8_t phonemeCount, uint8_t syllableCount, void* firstSyllable,
                          void* wordAccent, aPartOfSpeech partOfSpeech,
                          const aString& partOfSpeechString, uint16_t additionalAspiration,
                          uint16_t additionalSpectralTilt, uint32_t bookMark,
                          anAccentCallBack accentCallBack, aPhonemeCallBack phonemeCallBack,
                          aSyllableCallBack syllableCallBack) {
  AppendStoredWord(*this, {orthography, position, wordFeatureSet, fateSet, syntaxSet, lemma,
                           firstPhoneme, phonemeCount, syllableCount, firstSyllable, wordAccent,
                           pitchScalingField, speechRateField, partOfSpeech, partOfSpeechString,
                           additionalAspiration, additionalSpectralTilt, bookMark, accentCallBack,
                           phonemeCallBack, syllableCallBack, false});
}

// Differs from the other overload only in taking both scalings from the caller; the closing true
// makes Trace print them and selects failure number 27129.
void aTTSTree::appendWord(const aString& orthography, uint32_t position,
                          aWordFeatureSet wordFeatureSet, aWordFateSet fateSet,
                          aWordSyntaxSet syntaxSet, const aString& lemma, void* firstPhoneme,
                          uint8_t phonemeCount, uint8_t syllableCount, void* firstSyllable,
                          void* wordAccent, uint16_t pitchScaling, uint16_t speechRate,
                          aPartOfSpeech partOfSpeech, const aString& partOfSpeechString,
                          uint16_t additionalAspiration, uint16_t additionalSpectralTilt,
                          uint32_t bookMark, anAccentCallBack accentCallBack,
                          aPhonemeCallBack phonemeCallBack, aSyllableCallBack syllableCallBack) {
  AppendStoredWord(*this, {orthography, position, wordFeatureSet, fateSet, syntaxSet, lemma,
                           firstPhoneme, phonemeCount, syllableCount, firstSyllable, wordAccent,
                           pitchScaling, speechRate, partOfSpeech, partOfSpeechString,
                           additionalAspiration, additionalSpectralTilt, bookMark, accentCallBack,
                           phonemeCallBack, syllableCallBack, true});
}
