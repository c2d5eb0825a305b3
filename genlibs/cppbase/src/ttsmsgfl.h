// Message text formatting: formatting codes "%(c)" replaced by their values,
// then wrapping to a line width with a hanging indent set by the alignment
// mark. Problems in a raw text become messages 27201 to 27204 in the list.
#pragma once

#include <cstddef>
#include <cstdint>
#include <string>

class aMessage;
class aMessageList;

// The character the code "%(a)" leaves for the wrapper.
constexpr char alignmentMark = 0x1F;

std::string FormatMessageText(const aMessage& message, unsigned lineWidth, bool wrap, aMessageList& list);

// Handles the percent sign at position; returns where the search for the
// next one goes on.
size_t ProcessCustomizationCode(std::string& text, size_t position, const aMessage& message,
                                aMessageList& list);

// The value of one code character. rescan is always false here: the location
// prefix (code w) is built with its alignment mark already in place, so that
// a path holding "%(" cannot expand again.
std::string EvaluateFormattingCode(char code, const aMessage& message, aMessageList& list, bool& rescan);

// The location prefix of code w: "*** ", the mark, the severity and where.
std::string LocationPrefix(const aMessage& message);

void WrapMessageText(std::string& text, const aMessage& message, unsigned lineWidth, aMessageList& list);
