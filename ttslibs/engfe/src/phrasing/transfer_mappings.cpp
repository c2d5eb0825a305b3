// Store values as the English tree transfer takes them: part of speech,
// phoneme timing and a phoneme's place in its syllable.
#include "common/frontend/syllable_place.h"
#include "cppbase/exception.h"
#include "engfe/phrasing/tree_transfer.h"
#include "engfe/tagging/part_of_speech_tag.h"

namespace {

// Both tag functions below cast to the enumeration only after this test, which takes K_PART as the
// highest tag.
bool IsTag(int32_t Tag) { return Tag >= 0 && Tag <= K_PART; }

} // namespace

// Many tags fold into one part of speech. A tag out of range and a tag no case names both end as
// unassigned, so a new tag stays unassigned until it is listed here.
aPartOfSpeech convertPartOfSpeechTag(int32_t Tag) {
  if (!IsTag(Tag)) return unassignedPartOfSpeech;
  switch (static_cast<aPartOfSpeechTag>(Tag)) {
  case K_NN: case K_NNS: case K_NR: case K_NN_PS: case K_NNS_PS:
    return nounPartOfSpeech;
  // K_TO counts as a verb here, while K_TOIN is among the prepositions below.
  case K_VB: case K_VBN: case K_VBD: case K_VBG: case K_TO: case K_MD: case K_BEZ: case K_BEDZ: case K_VBZ:
  case K_BE: case K_HVD: case K_BER: case K_HV: case K_BED: case K_HVZ: case K_BEN: case K_DO: case K_DOD:
  case K_BEG: case K_DOZ: case K_BEM: case K_HVG: case K_HVN: case K_SAIDVBD: case K_PART:
    return verbPartOfSpeech;
  case K_RB: case K_QL: case K_RP: case K_AST: case K_WRB: case K_ABL: case K_QLP: case K_WQL: case K_RBR:
  case K_RBT:
    return adverbPartOfSpeech;
  case K_JJ: case K_JJR: case K_JJT:
    return adjectivePartOfSpeech;
  case K_NP: case K_NP_PS:
    return properNounPartOfSpeech;
  case K_PPS: case K_PP_PS: case K_PPSS: case K_PPO: case K_WPS: case K_PN: case K_EX: case K_PPL: case K_PPLS:
  case K_WPO: case K_WP_PS:
    return pronounPartOfSpeech;
  case K_CC: case K_CS:
    return conjunctionPartOfSpeech;
  case K_CD:
    return cardinalNumberPartOfSpeech;
  case K_AT: case K_AP: case K_DT: case K_WDT: case K_DTI: case K_DTS: case K_DTX:
    return determinerPartOfSpeech;
  case K_ABN:
    return quantifierPartOfSpeech;
  case K_PERIOD: case K_COMMA: case K_CLOSQ: case K_OPENQ: case K_DASH: case K_OPENP: case K_CLOSP: case K_COLON:
    return punctuationPartOfSpeech;
  case K_UH:
    return interjectionPartOfSpeech;
  case K_IN: case K_ININ: case K_OFIN: case K_TOIN: case K_FORIN: case K_ONIN:
    return prepositionPartOfSpeech;
  default:
    return unassignedPartOfSpeech;
  }
}

const char *partOfSpeechTagString(int32_t Tag) {
  if (!IsTag(Tag)) return PartOfSpeechTagImage(K_NONE);
  return PartOfSpeechTagImage(static_cast<aPartOfSpeechTag>(Tag));
}

// Stops and affricates pack two times into one number, burst * 1000 + closure. For them 45060
// splits into closure 60 and burst 45, and the duration becomes their sum, 105. Other phonemes
// keep the number whole and leave closure and burst undefined.
aPhonemeTiming splitPhonemeDuration(int32_t Duration, uint32_t Type) {
  if (Duration == -1) return {UndefinedTiming, UndefinedTiming, UndefinedTiming};
  // -1 has already left as undefined; other negative values count as 0 instead of wrapping to a
  // huge unsigned time.
  const uint32_t d = Duration < 0 ? 0 : static_cast<uint32_t>(Duration);
  if ((Type & (VSTOP | UVSTOP | AFF)) == 0) return {d, UndefinedTiming, UndefinedTiming};
  const uint32_t closure = d % 1000;
  const uint32_t burst = d / 1000;
  return {closure + burst, closure, burst};
}

// Phoneme.syl is dereferenced at once, so it must not be null. IsPlaceable in the tree transfer
// tests that before a word's phonemes get here. A phoneme missing from its own syllable raises a
// fatal error, which ends the whole transfer.
aSyllablePlace placePhonemeInSyllable(const aCDSPhoneme &Phoneme) {
  const aStoredSyllablePlace place = PlaceInStoredSyllable(Phoneme, *Phoneme.syl, 10);
  if (place.found) return {place.segment, place.starts, place.ends};
  anException(operationError, aMessage(37603, fatalErrorSeverity,
                                       "A phoneme that should belong to a syllable could not be found in the list of "
                                       "phonemes it owns.",
                                       TTS_HERE))
      .raise();
}
