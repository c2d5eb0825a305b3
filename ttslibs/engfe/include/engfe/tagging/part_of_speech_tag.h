// The English tagger's 85 part-of-speech tags, with their texts, constant
// names and one-letter word classes; -1 is K_UNSET, a word without a tag.
#pragma once

#include <cstdint>

using aPartOfSpeechTag = int8_t;

enum : aPartOfSpeechTag {
  K_UNSET = -1,
  K_PERIOD = 0, K_NN, K_IN, K_AT, K_NP, K_JJ, K_COMMA, K_NNS, K_CC, K_RB,
  K_VB, K_VBN, K_VBD, K_CS, K_PPS, K_VBG, K_PP_PS, K_CD, K_PPSS, K_TO,
  K_MD, K_PPO, K_BEZ, K_BEDZ, K_AP, K_DT, K_CLOSQ, K_OPENQ, K_QL, K_VBZ,
  K_BE, K_RP, K_WDT, K_HVD, K_PS, K_BER, K_AST, K_WRB, K_HV, K_WPS,
  K_DASH, K_BED, K_ABN, K_DTI, K_PN, K_HVZ, K_BEN, K_OPENP, K_DTS, K_CLOSP,
  K_EX, K_NR, K_DO, K_COLON, K_DOD, K_PPL, K_DTX, K_BEG, K_UH, K_DOZ,
  K_BEM, K_ABL, K_PPLS, K_WPO, K_HVG, K_QLP, K_WP_PS, K_HVN, K_WQL, K_ILLEGAL,
  K_NONE, K_SAIDVBD, K_ININ, K_OFIN, K_TOIN, K_FORIN, K_ONIN, K_RBR, K_RBT, K_JJR,
  K_JJT, K_NN_PS, K_NNS_PS, K_NP_PS, K_PART
};

// The number of tags, and of those the tagger's statistics know (0 to 79).
constexpr int PartOfSpeechTagCount = 85;
constexpr int StatisticalTagCount = 80;

// The class letter; NUL for K_ILLEGAL, K_NONE and K_PART; "." out of range.
char PartOfSpeechTagClass(aPartOfSpeechTag Tag);
// The lowest tag of that class letter; K_PERIOD when no tag has it.
aPartOfSpeechTag PartOfSpeechTagFromClass(char Class);
// The tag's text ("NN", "PP$"); "." out of range.
const char *PartOfSpeechTagImage(aPartOfSpeechTag Tag);
// The constant's name ("K_NN"); "K_UNSET" for -1, "K_PERIOD" out of range.
const char *PartOfSpeechTagConstantImage(aPartOfSpeechTag Tag);
