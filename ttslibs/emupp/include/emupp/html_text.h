#pragma once
// The readable text of an HTML part: tags, comments, scripts and styles
// removed, character references decoded, block elements as line breaks and
// list items as hyphen lines.

#include <string>

// html and the result are UTF-8. Lines end with '\n'; runs of white space
// become one blank and no more than one empty line stands between blocks.
std::string HtmlToText(const std::string& html);
