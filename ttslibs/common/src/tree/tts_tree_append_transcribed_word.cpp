// Appending a word from a phonetic transcription (finite-state front end):
// each byte is a symbol of the tree's inventory, a phone may carry a
// bracketed duration. Breaches of the syllable rules are repaired where the
// repair is obvious and reported; what cannot be repaired fails the call and
// leaves no node of the word.
#include <iostream>
#include <string>

#include "common/phonemes/phoneme_inventory.h"
#include "common/tree/accent.h"
#include "common/tree/phoneme.h"
#include "common/tree/syllable.h"
#include "common/tree/tts_tree.h"
#include "common/tree/word.h"
#include "cppbase/images.h"
#include "cppbase/message_list.h"
#include "tree/tts_tree_raise.h"
#include "tree/tts_tree_word_take_down.h"

namespace {

// Reads a transcription one byte at a time and grows the word's phonemes and syllables as it goes,
// with no second pass. Stress marks and tones are held until a vowel takes them, while phones go
// straight into the onset, nucleus or coda of the open syllable. The parser's fields carry this
// state from symbol to symbol, and completing a syllable clears the part that belongs to it.
// Repairs go to the message list and parsing continues; failures throw, and appendWord then takes
// the word down. The limit here is tested before a phoneme node is made.
constexpr unsigned largestPhonemeCount = 255;

enum aSymbolClass { phoneSymbol, stressMarkSymbol, toneSymbol, syllableBreakSymbol };

// The tests run in order and the first match wins. Whatever is no mark, tone or break counts as a
// phone, silence included; phone() sorts those out by their features.
aSymbolClass ClassOf(const aPhonemeDefinition& definition) {
  if (definition.isStressMark()) return stressMarkSymbol;
  if (definition.isToneSymbol()) return toneSymbol;
  if (definition.isSyllableEndMark()) return syllableBreakSymbol;
  return phoneSymbol;
}

class aTranscriptionParser {
 public:
  // The text is copied once into a std::string because almost every message quotes it; the
  // transcription itself stays a reference and must outlive the parser.
  aTranscriptionParser(aTTSTree& tree, aMessageList& messages, const aString& transcription,
                       aWord& word)
      : tree(tree),
        messages(messages),
        transcription(transcription),
        text(transcription.text(), transcription.length()),
        word(word) {}

  // A tone accent not yet given to a vowel.
  anAccent* pendingTone = nullptr;

  // The handlers move p on themselves. The one exception is a second vowel in a syllable, where p
  // stays put and the next pass reads the same byte again.
  void parse() {
    const uint32_t length = transcription.length();
    while (p < length) {
      const char c = transcription[p];
      // Handled before the inventory lookup, since a bracket belongs to the notation and is not
      // looked up as a symbol.
      if (c == '[') {
        readDuration();
        continue;
      }
      // An ignored silence excuses only a bracket directly behind it; any other symbol ends that
      // excuse.
      skipDuration = false;
      const aPhonemeDefinition& definition =
          *aPhonemeInventory::definitionIn(tree.phonemeInventory(), c);
      if (definition.hasFeature(isPseudo))
        RaiseTreeFailure(27113, valueError,
                         "[tts_tree.appendWord] The phoneme character in position %(1) of the "
                         "transcription \"%(2)\" is defined as a pseudo phoneme and, as such, can "
                         "not be placed in a phoneme node in this TTS tree object.",
                         TTS_HERE, position(), text);
      switch (ClassOf(definition)) {
        case stressMarkSymbol: stressMark(definition); break;
        case toneSymbol: tone(c); break;
        case syllableBreakSymbol: syllableBreak(); break;
        case phoneSymbol: phone(c, definition); break;
      }
    }
    finish();
  }

 private:
  // Positions in messages count from one: the first byte, p = 0, is reported as 1.
  std::string position() const { return UnsignedImage(p + 1u); }

  void report(uint16_t number, aMessageSeverity severity, const char* message,
              std::string insert1, std::string insert2 = std::string(),
              std::string insert3 = std::string()) {
    messages.addMessage(aMessage(number, severity, message, TTS_HERE, std::move(insert1),
                                 std::move(insert2), std::move(insert3)));
  }

  // The pointer is cleared with the deletion, or a later failure would pass a deleted node to the
  // take-down.
  void dropPendingTone() {
    tree.accentLevel().deleteNode(tree, pendingTone);
    pendingTone = nullptr;
  }

  // Needs an open syllable with at least one phoneme. Clearing both pointers is what makes the
  // next phone open a new syllable.
  void completeSyllable() {
    lastPhoneme->syllableEndFlagField = true;
    syllable->completeLinks();
    lastPhoneme = nullptr;
    syllable = nullptr;
  }

  // Called only after a silence. Neither vowelSeen nor the pending marks need a reset: a silence
  // is accepted only when nothing is pending, does not set vowelSeen, and the very next mark or
  // phone brings control here.
  void breakSyllable() {
    completeSyllable();
    afterSilence = false;
    durationValues = 0;
  }

  // Rule A: the duration of the phone just placed, or of an ignored silence.
  void readDuration() {
    uint32_t first = 0, second = 0;
    // durationValues says how many values the last phone takes: 1 normally, 2 for a stop, 0 when
    // none is awaited. Reading resumes one past the returned index.
    p = aTTSTree::handleDuration(transcription, p, durationValues, first, second) + 1u;
    // The bracket had to be read to get past it, but its silence has no node, and storing the
    // values would overwrite the timing of the phone before it.
    if (skipDuration) {
      skipDuration = false;
      return;
    }
    if (durationValues == 1) {
      word.lastPhonemeField->assignDuration(first);
    } else {
      word.lastPhonemeField->assignClosureDuration(first);
      word.lastPhonemeField->assignBurstDuration(second);
    }
    // The phone now has its duration, so a second bracket finds none awaited.
    durationValues = 0;
  }

  // Rule B.
  void stressMark(const aPhonemeDefinition& definition) {
    if (afterSilence) {
      report(27114, errorSeverity,
             "[tts_tree.appendWord] The stress mark in position %(1) of the transcription "
             "\"%(2)\" follows a silence phoneme.  A silence phoneme must be the sole constituent "
             "of its syllable.  A syllable break has therefore been assumed before the stress "
             "mark.",
             position(), text);
      breakSyllable();
    }
    // The level is only stored; vowel() applies it. A mark that comes after the vowel is stored
    // just the same and is caught at the next break or at the end.
    if (pendingStress == unstressed) {
      pendingStress = StressLevelFromFeatures(definition.phonemeFeatureSet());
      if (pendingStress == unstressed)
        RaiseTreeFailure(27115, unexpectedResultError,
                         "[tts_tree.appendWord] StressLevelOf unexpectedly returned "
                         "\"unstressed\" for the stress mark in position %(1) of the "
                         "transcription \"%(2)\".",
                         TTS_HERE, position(), text);
    } else {
      report(27116, errorSeverity,
             "[tts_tree.appendWord] The stress mark in position %(1) of the transcription "
             "\"%(2)\" is the second stress mark in its syllable.  A syllable may have most one "
             "stress mark.  This stress mark has therefore been ignored.",
             position(), text);
    }
    ++p;
  }

  // Rule C. Only the digits name tone accents (profiles 12 to 21).
  void tone(char c) {
    if (afterSilence) {
      report(27117, errorSeverity,
             "[tts_tree.appendWord] The tone in position %(1) of the transcription \"%(2)\" "
             "follows a silence phoneme.  A silence phoneme must be the sole constituent of its "
             "syllable.  A syllable break has therefore been assumed before the tone.",
             position(), text);
      breakSyllable();
    }
    if (pendingTone != nullptr) {
      report(27118, errorSeverity,
             "[tts_tree.appendWord] The tone in position %(1) of the transcription \"%(2)\" "
             "follows another tone in the same syllable.  No syllable node in a TTS tree may have "
             "more than one tone associated with a vowel phoneme.  This tone has therefore been "
             "ignored.",
             position(), text);
    } else if (c < '0' || c > '9') {
      report(27131, errorSeverity,
             "[tts_tree.appendWord] The tone in position %(1) of the transcription \"%(2)\" is "
             "not a digit and names no tone accent.  This tone has therefore been ignored.",
             position(), text);
    } else {
      // For example, '3' gives accentDigit0 + 3, which is profile 15. The node is made at once,
      // before its vowel is known, and is owned by nothing but pendingTone.
      pendingTone = tree.newAccent(static_cast<anAccentProfile>(accentDigit0 + (c - '0')),
                                   NoProminence);
    }
    ++p;
  }

  // Rule D.
  void syllableBreak() {
    // A silence makes a complete syllable without a vowel, so it is let through before the vowel
    // test.
    if (afterSilence) {
      afterSilence = false;
    } else if (!vowelSeen) {
      report(27119, errorSeverity,
             "[tts_tree.appendWord] The syllable break in position %(1) of the transcription "
             "\"%(2)\" does not follow a vowel in the same syllable.  Every syllable put into the "
             "TTS tree must have precisely one vowel.  This syllable break has therefore been "
             "ignored.",
             position(), text);
      // The syllable stays open and pending marks are kept: a stress mark, a break and then a
      // vowel still give a stressed vowel. A second break in a row also ends here, since the first
      // one cleared vowelSeen.
      ++p;
      return;
    }
    // vowel() uses up the pending stress, so one that is still here was written after the vowel.
    if (pendingStress > unstressed)
      report(27120, errorSeverity,
             "[tts_tree.appendWord] The syllable ending with the break in position %(1) of the "
             "transcription \"%(2)\" has a stress mark following a vowel.  A stress mark must "
             "precede the vowel to which it applies.  The stress mark has therefore been "
             "ignored.",
             position(), text);
    if (pendingTone != nullptr) {
      report(27121, errorSeverity,
             "[tts_tree.appendWord] The syllable ending with the break in position %(1) of the "
             "transcription \"%(2)\" has a tone following the vowel.  A tone must precede the "
             "vowel that it modifies.  This tone has therefore been ignored.",
             position(), text);
      // The unused tone is already a node in the accent level, so ignoring it means deleting it.
      dropPendingTone();
    }
    completeSyllable();
    vowelSeen = false;
    pendingStress = unstressed;
    // A bracket written after the break no longer belongs to the phone before it.
    durationValues = 0;
    ++p;
  }

  // Rule E.
  void phone(char c, const aPhonemeDefinition& definition) {
    if (afterSilence) {
      report(27122, errorSeverity,
             "[tts_tree.appendWord] The phoneme character %(1) in position %(2) of the "
             "transcription \"%(3)\" follows a silence phoneme.  A silence phoneme must be the "
             "sole constituent of its syllable.  A syllable break has therefore been assumed "
             "before the phoneme character.",
             CharacterImage(c), position(), text);
      breakSyllable();
    }
    const bool silence = definition.hasFeature(isSilence);
    // Silence must open its syllable, and a pending mark counts as something before it. Two
    // silences in a row are no problem: the second has just been given a syllable of its own by
    // the break above.
    if (silence &&
        (lastPhoneme != nullptr || pendingTone != nullptr || pendingStress != unstressed)) {
      report(27123, errorSeverity,
             "[tts_tree.appendWord] The silence phoneme in position %(1) of the transcription "
             "\"%(2)\" is preceded in its syllable by another phoneme character.  A silence "
             "phoneme must be the sole constituent of its syllable.  This silence phoneme has "
             "therefore been ignored.",
             position(), text);
      // No node is made, so a duration that follows has to be read and thrown away.
      skipDuration = true;
      ++p;
      return;
    }
    // Tested before creation: the 255th phoneme is accepted, the 256th fails. A vowel taken back
    // has been uncounted, so reading it again does not count it twice.
    if (word.phonemeCountField >= largestPhonemeCount)
      RaiseTreeFailure(27124, capacityError,
                       "[tts_tree.appendWord] The phoneme character in position %(1) of the "
                       "transcription \"%(2)\" requires the creation of a new phoneme node for "
                       "this transcription, but %(3) phoneme nodes have already been created for "
                       "this transcription.  A word node in a TTS tree may have at most %(3) "
                       "phoneme nodes.",
                       TTS_HERE, position(), text, UnsignedImage(largestPhonemeCount));

    // A vowel taken back is already a node in the level, in the right place; creating another
    // would leave a duplicate. Its link to the old syllable is overwritten below.
    aPhoneme* h = sparePhoneme;
    sparePhoneme = nullptr;
    if (h == nullptr) h = tree.phonemeLevel().createNode<aPhoneme>(tree, nullptr, &tree, c);
    if (word.firstPhonemeField == nullptr) word.firstPhonemeField = h;
    word.lastPhonemeField = h;
    ++word.phonemeCountField;
    h->startTimeField = 0;
    h->endTimeField = 0;
    // A stop takes closure and burst durations, other phones a single one.
    durationValues = definition.hasFeature(isStop) ? 2 : 1;
    // Syllables open at their first phone, not at a mark, so marks alone never leave an empty
    // syllable node.
    if (syllable == nullptr) openSyllable(h);
    syllable->lastPhonemeField = h;
    h->syllableField = syllable;

    // Silence fills the nucleus but sets neither vowelSeen nor vowelField. The flag makes whatever
    // symbol comes next end this syllable.
    if (silence) {
      setNucleus(h);
      afterSilence = true;
    } else if (definition.hasFeature(isVowel)) {
      // Found only after the node was linked into the syllable, so takeBack undoes those links.
      // Returning here skips the advance of p.
      if (vowelSeen) {
        takeBack(h);
        return;  // the same vowel opens the next syllable
      }
      vowel(h);
    } else if (!vowelSeen) {
      onset(h);
    } else if (definition.hasFeature(isNuclear) && syllable->codaStartField == nullptr) {
      h->segmentField = nucleusSegment;
      h->initialInSegmentField = false;
      syllable->nucleusEndField->finalInSegmentField = false;
      syllable->nucleusEndField = syllable->sonorantEndField = h;
      h->finalInSegmentField = true;
    } else {
      coda(h, definition);
    }
    lastPhoneme = h;
    ++p;
  }

  void openSyllable(aPhoneme* h) {
    syllable = tree.syllableLevel().createNode<aSyllable>(tree, nullptr, &tree, &word);
    if (word.firstSyllableField == nullptr) word.firstSyllableField = syllable;
    word.lastSyllableField = syllable;
    ++word.syllableCountField;
    syllable->firstPhonemeField = h;
  }

  // A nucleus of one phone is both its start and its end. The sonorant stretch also starts here,
  // so onset phones are never part of it; nuclear and coda phones may lengthen it.
  void setNucleus(aPhoneme* h) {
    h->segmentField = nucleusSegment;
    h->initialInSegmentField = h->finalInSegmentField = true;
    syllable->nucleusStartField = syllable->nucleusEndField = h;
    syllable->sonorantStartField = syllable->sonorantEndField = h;
  }

  // E.8: a second vowel in one syllable; the break that is missing goes
  // before it and its node waits for the vowel to be read again.
  void takeBack(aPhoneme* h) {
    report(27125, informationSeverity,
           "[tts_tree.appendWord] The vowel in position %(1) of the transcription \"%(2)\" "
           "follows another vowel in the same syllable; a syllable break is missing.  No "
           "syllable node in a TTS tree may have more than one vowel phoneme.  A syllable break "
           "has therefore been introduced before the vowel.",
           position(), text);
    sparePhoneme = h;
    // The syllable already has a vowel, so there is a phoneme before this one. For vowel,
    // consonant, vowel, the consonant is that phoneme: it stays as the coda of the first syllable,
    // and the second syllable begins with the bare vowel.
    auto* before = static_cast<aPhoneme*>(h->previousNodeField);
    word.lastPhonemeField = before;
    syllable->lastPhonemeField = before;
    // Phoneme count and end pointers step back together; the first syllable stays counted because
    // it is complete, not withdrawn.
    --word.phonemeCountField;
    lastPhoneme = before;
    completeSyllable();
    vowelSeen = false;
    pendingStress = unstressed;
    durationValues = 0;
  }

  void vowel(aPhoneme* h) {
    vowelSeen = true;
    // Without a mark pendingStress is unstressed, so both nodes get a definite level either way.
    h->stressLevelField = syllable->stressLevelField = pendingStress;
    // With several primary stresses in a word, the last one decides the accented syllable.
    if (pendingStress == primaryStress) word.accentedSyllableField = syllable;
    // Cleared so that a later non-zero value can only mean a mark after the vowel.
    pendingStress = unstressed;
    if (pendingTone != nullptr) {
      h->accentField = pendingTone;
      pendingTone->phonemeField = h;
      // The vowel holds the accent from now on, and the take-down must not receive it a second
      // time as a loose one.
      pendingTone = nullptr;
    }
    setNucleus(h);
    syllable->vowelField = h;
  }

  void onset(aPhoneme* h) {
    h->segmentField = onsetSegment;
    if (syllable->onsetStartField == nullptr) {
      syllable->onsetStartField = h;
      h->initialInSegmentField = true;
    } else {
      // The final flag moves along with the growing onset: of three phones the first keeps the
      // initial flag and only the third ends up final.
      syllable->onsetEndField->finalInSegmentField = false;
    }
    syllable->onsetEndField = h;
    h->finalInSegmentField = true;
  }

  void coda(aPhoneme* h, const aPhonemeDefinition& definition) {
    h->segmentField = codaSegment;
    aPhoneme* before;
    // The first coda phone follows the nucleus, later ones follow the previous coda phone. Only in
    // the second case does an earlier phone lose its final flag, since the nucleus keeps its own.
    if (syllable->codaStartField == nullptr) {
      syllable->codaStartField = h;
      h->initialInSegmentField = true;
      before = syllable->nucleusEndField;
    } else {
      before = syllable->codaEndField;
      before->finalInSegmentField = false;
    }
    syllable->codaEndField = h;
    h->finalInSegmentField = true;
    // The stretch grows only without a gap. With a vowel and then n, t, m, where n and m are
    // sonorant and t is not, n extends it, t does not, and m cannot because the phone before it is
    // no longer the end.
    if (before == syllable->sonorantEndField && definition.hasFeature(isSonorant))
      syllable->sonorantEndField = h;
  }

  void finish() {
    // The text has ended without a closing break, so the same checks are made here. position()
    // merely fills the first insert, because the message quotes the transcription as its second.
    if (pendingStress > unstressed)
      report(27126, errorSeverity,
             "[tts_tree.appendWord] The last syllable of the transcription \"%(2)\" has a stress "
             "mark following its vowel.  A stress mark must precede the vowel to which it "
             "applies.  The stress mark has therefore been ignored.",
             position(), text);
    if (pendingTone != nullptr) {
      report(27127, errorSeverity,
             "[tts_tree.appendWord] The last syllable of the transcription \"%(1)\" has a tone "
             "following its vowel.  A tone must precede the vowel that it modifies.  This tone "
             "has therefore been ignored.",
             text);
      dropPendingTone();
    }
    // With no open syllable there are two cases: the text ended in a break, which is fine, or it
    // held only marks and no phoneme at all, which fails. A leftover tone is already gone by then.
    if (lastPhoneme != nullptr)
      completeSyllable();
    else if (word.firstPhonemeField == nullptr)
      RaiseTreeFailure(27128, formatError,
                       "[tts_tree.appendWord] No phonemes are present in the transcription "
                       "\"%(2)\".",
                       TTS_HERE, position(), text);
  }

  aTTSTree& tree;
  aMessageList& messages;
  const aString& transcription;
  const std::string text;
  aWord& word;
  uint32_t p = 0;
  uint32_t durationValues = 0;
  bool afterSilence = false;
  bool vowelSeen = false;
  bool skipDuration = false;
  aPhoneme* sparePhoneme = nullptr;
  aPhoneme* lastPhoneme = nullptr;
  aSyllable* syllable = nullptr;
  aStressLevel pendingStress = unstressed;
};

void Trace(const aString& orthography, uint32_t position, const aString& lemma,
           const aString& transcription, const aString& partOfSpeechString,
           const aWordFeatureSet& featureSet, const aWordFateSet& fateSet) {
  std::ostream& out = std::cerr;
  out << "[appendWord] Entered; Orthography is \"" << orthography.text() << "\"; Position is "
      << position << ';' << std::endl;
  out << "   Lemma is \"" << lemma.text() << "\"; Transcription is /" << transcription.text()
      << "/;" << std::endl;
  out << "   PartOfSpeechString is \"" << partOfSpeechString.text() << "\"; FeatureSet = "
      << featureSet.image() << ';' << std::endl;
  out << "   FateSet = " << fateSet.image() << '.' << std::endl;
}

}  // namespace

void aTTSTree::appendWord(const aString& orthography, uint32_t position, const aString& lemma,
                          const aString& transcription, const aString& partOfSpeechString,
                          const aWordFeatureSet& featureSet, const aWordFateSet& fateSet) {
  // Traced before the arguments are checked, so a call that fails on an empty transcription still
  // shows up.
  if (debugTreeBuildField)
    Trace(orthography, position, lemma, transcription, partOfSpeechString, featureSet, fateSet);
  // Checked before the word node is created, so this failure has nothing to take down.
  if (transcription.isEmpty())
    RaiseTreeFailure(27111, emptyStringError,
                     "[tts_tree.appendWord] Transcription is the empty string.", TTS_HERE);
  aMessageList& messages = messageHandler();

  aWord& word = *wordLevelField.createNode<aWord>(*this, nullptr, this, orthography, position,
                                                  lemma, partOfSpeechString, featureSet, fateSet);
  aTranscriptionParser parser(*this, messages, transcription, word);
  try {
    // The accent nodes are made inside the try block, so that a failure here or in the parser
    // removes them along with the word.
    if (fateSet.contains(isAccentedFate))
      word.accentField = accentLevelField.createNode<anAccent>(*this, nullptr, this, &word,
                                                               accentStar, NoProminence);
    if (fateSet.contains(isDeAccentedFate)) {
      // Only the accented branch just above can have set this field, so a non-null value means
      // both fates were given. The throw is caught below, and the first accent goes with the word.
      if (word.accentField != nullptr)
        RaiseTreeFailure(27112, valueError,
                         "[tts_tree.appendWord] FateSet includes both isAccentedFate and "
                         "isDeAccentedFate; it may have one or the other or neither, but it must "
                         "not have both simultaneously.",
                         TTS_HERE);
      word.accentField = accentLevelField.createNode<anAccent>(*this, nullptr, this, &word,
                                                               accentDash, NoProminence);
    }
    parser.parse();
  } catch (...) {
    // Phonemes and syllables are reached through the word; a tone still waiting for its vowel is
    // not, so it is passed separately.
    TakeDownWord(*this, word, parser.pendingTone);
    throw;
  }

  placeWord(word);
  // Neither fate was asked for if this is still null. The word gets a neutral accent and is marked
  // accented, with the clitic and de-accented fates removed so that the set does not contradict
  // itself.
  if (word.accentField == nullptr) {
    word.accentField = accentLevelField.createNode<anAccent>(*this, nullptr, this, &word,
                                                             accentNone, NoProminence);
    word.fateSetField.remove(isCliticFate);
    word.fateSetField.remove(isDeAccentedFate);
    word.fateSetField.insert(isAccentedFate);
  }
}
