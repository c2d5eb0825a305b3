// The public corpus's tags as the English tagger's tags: most map one to
// one; some split by the word (closed lists: "is" BEZ, "had" HVD or HVN,
// "of" OFIN, ...); punctuation splits by the token; "to" splits between TO
// and TOIN by a fixed share.
#pragma once

#include <string_view>
#include <utility>
#include <vector>

#include "engfe/tagging/part_of_speech_tag.h"

// The tags a (word, corpus tag) pair counts for, with the share of its
// count each takes (shares sum to 1); empty when the pair has no tag here.
std::vector<std::pair<aPartOfSpeechTag, double>> MapCorpusTag(std::string_view Word, std::string_view CorpusTag);
