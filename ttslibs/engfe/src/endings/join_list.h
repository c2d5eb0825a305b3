// The join list: the spellings, at an ending's start, that choose a join
// rule (its number is the 1-based place in the list) when the ending's row
// asks for one (flag 0x800); a blank stands for the end of the word. The
// program that derives endings rows reads it too.
#pragma once

#include <string_view>

namespace endingJoins {
constexpr std::string_view joinList =
    "ary|arie|'|ed |s |es |sm|fy|fie|ly|lie|lih|ally|cati|ry|rie|er|r|ative|abl|abil|son|sen|sson|ssen|ham|ton|ur|"
    "ti|id|ica|mer|sey|les |le |y|ey |on|en|ie|ar|han|hus|ia|ski|sky|an |al |ity|or ";
constexpr unsigned joinRuleFlag = 0x800;
}  // namespace endingJoins
