// Small text helpers of message parsing: tab expansion, quotation prefixes,
// and the morning or afternoon letter of a spoken date.

#include <cstdio>
#include <cstring>

#include "emupp/email_message.h"

// Offers text helpers to parsing: tabs become blanks, quotation marks are measured, and the A or P
// of a spoken date is set by the hour in the original. A tab gives at least one blank and fills up
// to the next multiple of the width: with width 8, a tab after "ab" adds 6.
std::string anEMAILMessage::transTabs(const std::string& text) const {
  const size_t width = tabWidth > 0 ? static_cast<size_t>(tabWidth) : 1;
  std::string out;
  out.reserve(text.size() + 1);
  for (char c : text) {
    if (c != '\t') {
      out += c;
      continue;
    }
    do out += ' ';
    while (out.size() % width != 0);
  }
  return out;
}

int32_t QuotePrefixLength(const char* text, char* initials) {
  if (text == nullptr) return 0;
  char spare[quoterInitialsSize];
  char* letters = initials != nullptr ? initials : spare;
  letters[0] = '\0';
  // %n is reached only when everything before it matched.
  int consumed = 0;
  // The forms with a trailing blank come first, so that it is counted: "AB> Hi" gives 4 and the
  // letters "AB". The letters mean something only when the result is above 0.
  std::sscanf(text, " %*1[:|@>]%*1[ ]%n", &consumed);
  if (consumed == 0) std::sscanf(text, " %*1[:|@>]%n", &consumed);
  if (consumed == 0) std::sscanf(text, " %127[A-Za-z]>%*1[ ]%n", letters, &consumed);
  if (consumed == 0) std::sscanf(text, " %127[A-Za-z]>%n", letters, &consumed);
  return consumed;
}

bool anEMAILMessage::isQuotedBlock(size_t first, size_t end) const {
  for (size_t i = first; i < end && i < children.size(); ++i)
    if (QuotePrefixLength(children[i]->cookedForm(), nullptr) == 0) return false;
  return true;
}

void anEMAILMessage::fixMeridiem(const char* dateText, std::string& spoken) {
  if (dateText == nullptr) return;
  const size_t length = std::strlen(dateText);
  size_t at = length;
  for (size_t i = 0; i < length && at == length; ++i) {
    if ((i + 5 < length && dateText[i + 2] == ':' && dateText[i + 5] == ':') ||
        (i + 4 < length && dateText[i + 1] == ':' && dateText[i + 4] == ':'))
      at = i;
  }
  if (at == length) return;
  const char h0 = dateText[at], h1 = dateText[at + 1];
  // The hour is read on a 24-hour clock: one digit, a leading 0, 10 and 11 are morning, so
  // "14:05:00" turns AM into PM.
  const bool morning = h1 == ':' || h0 == '0' || h0 == ' ' || (h0 == '1' && (h1 == '0' || h1 == '1'));
  const size_t m = spoken.find('M');
  if (m == std::string::npos || m == 0) return;
  char& letter = spoken[m - 1];
  if (letter == 'A' && !morning) letter = 'P';
  else if (letter == 'P' && morning) letter = 'A';
}
