/*
 * Turns a word and its corpus tag into the finer part-of-speech tags used here, with a weight for
 * each. MapCorpusTag tries the most specific source first: punctuation by its token, "to" by a
 * fixed split, then the word table, the pronoun endings and last the plain tag table. The first
 * source that answers ends the search, so a word's own row hides the general row of its tag.
 * Matching is exact and the tables are in lower case, so "The" or "DT" would miss the row for
 * "the".
 */
#include "engdata/tag_map.h"

#include <array>

namespace {

// Both the corpus tag and the word must match, since one word can differ by tag: "had" is K_HVD
// under "vbd" but K_HVN under "vbn".
struct aWordTag {
  std::string_view corpusTag;
  std::string_view word;
  aPartOfSpeechTag tag;
};

// Closed-class words whose tag is finer than the corpus tag.
constexpr std::array<aWordTag, 78> WordTags{{
    {"dt", "the", K_AT},        {"dt", "a", K_AT},          {"dt", "an", K_AT},         {"dt", "no", K_AT},
    {"dt", "every", K_AT},      {"dt", "these", K_DTS},     {"dt", "those", K_DTS},     {"dt", "some", K_DTI},
    {"dt", "any", K_DTI},       {"dt", "all", K_ABN},       {"dt", "both", K_ABN},
    {"pdt", "all", K_ABN},      {"pdt", "half", K_ABN},     {"pdt", "both", K_ABN},
    {"in", "in", K_ININ},       {"in", "for", K_FORIN},     {"in", "on", K_ONIN},       {"in", "that", K_CS},
    {"in", "because", K_CS},    {"in", "if", K_CS},         {"in", "although", K_CS},   {"in", "though", K_CS},
    {"in", "while", K_CS},      {"in", "whether", K_CS},    {"in", "unless", K_CS},     {"in", "whereas", K_CS},
    {"in", "than", K_CS},       {"in", "so", K_CS},         {"in", "once", K_CS},       {"vbz", "is", K_BEZ},
    {"vbz", "has", K_HVZ},      {"vbz", "does", K_DOZ},     {"vbd", "was", K_BEDZ},     {"vbd", "were", K_BED},
    {"vbd", "had", K_HVD},      {"vbd", "did", K_DOD},      {"vbd", "said", K_SAIDVBD}, {"vbp", "am", K_BEM},
    {"vbp", "are", K_BER},      {"vbp", "have", K_HV},      {"vbp", "do", K_DO},        {"vb", "be", K_BE},
    {"vb", "have", K_HV},       {"vb", "do", K_DO},         {"vbn", "been", K_BEN},     {"vbn", "had", K_HVN},
    {"vbg", "being", K_BEG},    {"vbg", "having", K_HVG},   {"rb", "not", K_AST},       {"rb", "n't", K_AST},
    {"rb", "very", K_QL},       {"rb", "too", K_QL},        {"rb", "quite", K_QL},      {"rb", "rather", K_QL},
    {"nn", "nothing", K_PN},    {"nn", "something", K_PN},  {"nn", "anything", K_PN},   {"nn", "everything", K_PN},
    {"nn", "someone", K_PN},    {"nn", "anyone", K_PN},     {"nn", "everyone", K_PN},   {"nn", "nobody", K_PN},
    {"prp", "i", K_PPSS},       {"prp", "we", K_PPSS},      {"prp", "you", K_PPSS},     {"prp", "they", K_PPSS},
    {"prp", "he", K_PPS},       {"prp", "she", K_PPS},      {"prp", "it", K_PPS},       {"prp", "me", K_PPO},
    {"prp", "him", K_PPO},      {"prp", "us", K_PPO},       {"prp", "them", K_PPO},     {"prp", "her", K_PPO},
    {"wp", "whom", K_WPO},      {"wp", "whose", K_WP_PS},
}};

struct aDirectTag {
  std::string_view corpusTag;
  aPartOfSpeechTag tag;
};

// Keyed by corpus tag alone. The "of" row is a tag too, not a word: "of" tagged "in" has no row in
// WordTags and gets K_IN.
constexpr std::array<aDirectTag, 31> DirectTags{{
    {"nn", K_NN},   {"nns", K_NNS}, {"nnp", K_NP},  {"nnps", K_NP}, {"fw", K_NN},    {"jj", K_JJ},  {"jjr", K_JJR},
    {"jjs", K_JJT}, {"rb", K_RB},   {"rbr", K_RBR}, {"rbs", K_RBT}, {"vb", K_VB},    {"vbp", K_VB}, {"vbd", K_VBD},
    {"vbn", K_VBN}, {"vbg", K_VBG}, {"vbz", K_VBZ}, {"md", K_MD},   {"cd", K_CD},    {"cc", K_CC},  {"uh", K_UH},
    {"rp", K_RP},   {"ex", K_EX},   {"wdt", K_WDT}, {"wp", K_WPS},  {"wrb", K_WRB},  {"pos", K_PS}, {"dt", K_DT},
    {"pdt", K_ABN}, {"in", K_IN},   {"of", K_OFIN},
}};

// Possessive and reflexive pronouns by their ending.
aPartOfSpeechTag PronounTag(std::string_view Word) {
  if (Word.ends_with("selves")) return K_PPLS;
  if (Word.ends_with("self")) return K_PPL;
  if (Word == "my" || Word == "your" || Word == "his" || Word == "its" || Word == "our" || Word == "their" ||
      Word == "mine" || Word == "yours" || Word == "hers" || Word == "ours" || Word == "theirs")
    return K_PP_PS;
  // Personal pronouns with a row in WordTags never get this far, so this is the default for the
  // rest.
  return K_PPSS;
}

// The whole token is compared: "..." is K_COLON, while ".." or a single "-" gives K_UNSET.
aPartOfSpeechTag PunctuationTag(std::string_view Token) {
  if (Token == "." || Token == "?" || Token == "!") return K_PERIOD;
  if (Token == ",") return K_COMMA;
  if (Token == ":" || Token == ";" || Token == "...") return K_COLON;
  if (Token == "(" || Token == "[" || Token == "{") return K_OPENP;
  if (Token == ")" || Token == "]" || Token == "}") return K_CLOSP;
  if (Token == "``") return K_OPENQ;
  if (Token == "''") return K_CLOSQ;
  if (Token == "--") return K_DASH;
  return K_UNSET;
}

// The infinitive marker's share of "to".
constexpr double InfinitiveShare = 0.35;

} // namespace

std::vector<std::pair<aPartOfSpeechTag, double>> MapCorpusTag(std::string_view Word, std::string_view CorpusTag) {
  if (CorpusTag == "punc") {
    const aPartOfSpeechTag tag = PunctuationTag(Word);
    // K_UNSET stays inside; the caller sees an empty list instead.
    if (tag == K_UNSET) return {};
    return {{tag, 1.0}};
  }
  // The word is not looked at, and the two weights, 0.35 and 0.65, add up to 1.
  if (CorpusTag == "to") return {{K_TO, InfinitiveShare}, {K_TOIN, 1.0 - InfinitiveShare}};
  // Must run before the two general lookups below: "does" under "vbz" gives K_DOZ here, while
  // "runs" falls through to K_VBZ. Likewise "her" becomes K_PPO here, where PronounTag would say
  // K_PPSS.
  for (const aWordTag &entry : WordTags)
    if (entry.corpusTag == CorpusTag && entry.word == Word) return {{entry.tag, 1.0}};
  // DirectTags has no "prp" row, so without this step "my" or "himself" would get no tag.
  if (CorpusTag == "prp") return {{PronounTag(Word), 1.0}};
  for (const aDirectTag &entry : DirectTags)
    if (entry.corpusTag == CorpusTag) return {{entry.tag, 1.0}};
  return {};
}
