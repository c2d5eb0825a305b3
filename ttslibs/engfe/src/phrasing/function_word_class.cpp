// The function-word table of accent assignment: by tag, and for some tags
// by the exact orthography (or lemma), whether a word is accented,
// de-accented or cliticized.
#include <cstring>

#include "engfe/phrasing/accent_assignment.h"

namespace {

// The comparison is exact, so "Today" does not match "today". Null text is in no list and gets the
// caller's fallback class.
bool IsAny(const char *Text, std::initializer_list<const char *> Words) {
  if (Text == nullptr) return false;
  for (const char *word : Words)
    if (std::strcmp(Text, word) == 0) return true;
  return false;
}

// The orthography among Words gives InList, any other Otherwise.
aFunctionWordClass ByWord(const char *Text, std::initializer_list<const char *> Words, aFunctionWordClass InList,
                          aFunctionWordClass Otherwise) {
  return IsAny(Text, Words) ? InList : Otherwise;
}

} // namespace

aFunctionWordClass functionWordClass(const aCDSWord &Word) {
  // Comes before the tags so that it wins over them: a particle such as "up" tagged K_IN would
  // otherwise be de-accented.
  if ((Word.accent_info.flags & PHRASAL_VERB) != 0) return AccentClass;
  const char *o = Word.orthography;
  switch (Word.fpart) {
  case K_JJ:
    // ByWord can tell only two classes apart, so tags with three outcomes test one list first and
    // return early.
    if (IsAny(o, {"just"})) return DeaccentClass;
    return ByWord(o, {"your"}, CliticClass, NoWordClass);
  case K_NN: return ByWord(o, {"today", "yesterday"}, DeaccentClass, NoWordClass);
  // "every" and "no" are accented, while any other word with this tag, such as "the", becomes a
  // clitic.
  case K_AT: return ByWord(o, {"every", "no"}, AccentClass, CliticClass);
  case K_IN:
    // Three outcomes: "of" is a clitic, the listed prepositions are accented, and the rest, such
    // as "in", are de-accented.
    if (IsAny(o, {"of"})) return CliticClass;
    return ByWord(o, {"above", "after", "before", "below", "beneath", "despite", "toward", "under", "unlike", "without"},
                  AccentClass, DeaccentClass);
  case K_VB:
  case K_VBD:
  case K_VBZ:
  case K_SAIDVBD:
    // The lemma covers every inflected form. The orthography list below repeats those forms for
    // words whose lemma is null or different.
    if (IsAny(Word.lemma, {"claim", "get", "report", "say"})) return DeaccentClass;
    return ByWord(o,
                  {"claim", "get", "report", "say", "claims", "gets", "reports", "says", "claimed", "got", "reported",
                   "said"},
                  DeaccentClass, NoWordClass);
  // The lemma is not consulted here, so "reporting" gets NoWordClass even if its lemma is
  // "report".
  case K_VBG: return ByWord(o, {"according", "getting", "saying"}, DeaccentClass, NoWordClass);
  case K_RB: return ByWord(o, {"ago", "anymore", "here", "nowadays", "so", "there"}, DeaccentClass, AccentClass);
  case K_CS:
    if (IsAny(o, {"although", "because"})) return AccentClass;
    // "as" is a clitic under this tag and under K_QL, but the other words differ: de-accented
    // here, accented there.
    return ByWord(o, {"as"}, CliticClass, DeaccentClass);
  case K_MD:
    if (IsAny(o, {"can", "will"})) return CliticClass;
    return ByWord(o, {"could", "may", "must", "shall", "should", "would"}, DeaccentClass, AccentClass);
  case K_DT: return ByWord(o, {"this"}, DeaccentClass, AccentClass);
  case K_DTI: return ByWord(o, {"any"}, AccentClass, DeaccentClass);
  case K_QL: return ByWord(o, {"as"}, CliticClass, AccentClass);
  case K_WRB: return ByWord(o, {"when", "where"}, DeaccentClass, AccentClass);
  case K_PN: return ByWord(o, {"one", "something"}, DeaccentClass, AccentClass);
  case K_CC:
  case K_TO:
  case K_BEZ:
  case K_BEDZ:
  case K_BER:
  case K_BEM:
  case K_ININ:
  case K_TOIN:
  // From here on the tag alone decides and the spelling plays no part.
  case K_FORIN: return CliticClass;
  case K_PPS:
  case K_PP_PS:
  case K_PPSS:
  case K_PPO:
  case K_BE:
  case K_WDT:
  case K_HVD:
  case K_HV:
  case K_WPS:
  case K_BED:
  case K_HVZ:
  case K_BEN:
  case K_DTS:
  case K_EX:
  case K_WP_PS:
  case K_ONIN: return DeaccentClass;
  case K_ABN:
  case K_DO:
  case K_PPL:
  case K_DTX:
  case K_UH:
  case K_PPLS: return AccentClass;
  // A tag without an entry gets the same answer as an unlisted noun or verb, so callers cannot
  // tell the two apart.
  default: return NoWordClass;
  }
}
