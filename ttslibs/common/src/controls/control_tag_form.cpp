// The form of a control tag: "\" name "\", "\" name "=" operand "\",
// attributes name="value" joined by commas, or the colon form; where the
// form breaks, the tag is malformed up to the end of its token.
#include <string>

#include "controls/control_parsing.h"

namespace {

bool IsDigit(char c) { return c >= '0' && c <= '9'; }

// Malformed from `position`: the rest of the token (a bad quoted string stops
// the walk at its opening quote), a back slash there included.
aControlTagForm Malformed(const aControlContext& context, const char* text, uint32_t position) {
  uint32_t i = position;
  for (;;) {
    if (text[i] == '"') {
      char stop = '\0';
      const uint32_t length = QuotedStringLength(text + i, stop);
      if (stop != '"') break;
      i += length;
    } else if (IsControlTextEnd(text[i])) {
      break;
    } else {
      ++i;
    }
  }
  aControlTagForm form;
  form.consumed = i + (text[i] == '\\' ? 1 : 0);
  form.rejection =
      context.reject<aMalformedControl>(text, form.consumed, 26208, std::string(text, form.consumed));
  return form;
}

// A quoted string at `position` that ends the tag when it is bad.
bool ReadString(const aControlContext& context, const char* text, uint32_t& position,
                aControlTagForm& form) {
  anOperand string = ParseQuotedStringOperand(context, text + position);
  position += string.consumed;
  if (string.rejection == nullptr) return true;
  form.consumed = position;
  form.rejection = std::move(string.rejection);
  return false;
}

// Ends the tag with the back slash at `position`, or makes it malformed there.
aControlTagForm Close(const aControlContext& context, const char* text, uint32_t position,
                      aControlTagForm& form) {
  if (text[position] != '\\') return Malformed(context, text, position);
  form.consumed = position + 1;
  return std::move(form);
}

aControlTagForm Attributes(const aControlContext& context, const char* text, uint32_t position,
                           aControlTagForm& form) {
  form.attributePosition = position;
  for (;;) {
    if (!IsAsciiLetter(text[position])) return Malformed(context, text, position);
    while (IsAsciiLetter(text[position])) ++position;
    if (text[position] != '=') return Malformed(context, text, position);
    ++position;
    if (text[position] != '"') return Malformed(context, text, position);
    if (form.operandPosition == 0) form.operandPosition = position;
    if (!ReadString(context, text, position, form)) return std::move(form);
    if (text[position] != ',') return Close(context, text, position, form);
    form.isList = true;
    ++position;
  }
}

aControlTagForm ColonForm(const aControlContext& context, const char* text, uint32_t position,
                          aControlTagForm& form) {
  form.isList = true;
  for (;;) {
    const auto c = static_cast<unsigned char>(text[position]);
    if (c == '\\') {
      form.consumed = position + 1;
      return std::move(form);
    }
    if (c <= ' ' || c == 127) return Malformed(context, text, position);
    if (c == '"') {
      if (!ReadString(context, text, position, form)) return std::move(form);
    } else {
      ++position;
    }
  }
}

}  // namespace

aControlTagForm ParseControlTagForm(const aControlContext& context, const char* text) {
  if (!IsAsciiLetter(text[2]) || !IsAsciiLetter(text[3])) return Malformed(context, text, 2);
  const uint32_t k = IsAsciiLetter(text[4]) ? 5 : 4;
  aControlTagForm form;
  switch (text[k]) {
    case '\\':
      form.consumed = k + 1;
      return form;
    case ':':
      return ColonForm(context, text, k + 1, form);
    case '=':
      break;
    default:
      return Malformed(context, text, k);
  }
  uint32_t position = k + 1;
  const char next = text[position];
  if (IsAsciiLetter(next)) return Attributes(context, text, position, form);
  if (next == '"') {
    form.operandPosition = position;
    if (!ReadString(context, text, position, form)) return form;
    return Close(context, text, position, form);
  }
  if (IsDigit(next)) {
    form.operandPosition = position;
    anUnsignedOperand number = ParseUnsignedOperand(context, text + position);
    position += number.consumed;
    form.value = number.value;
    form.rejection = std::move(number.rejection);
    if (text[position] != '\\') return Malformed(context, text, position);
    form.consumed = position + 1;
    return form;
  }
  return Malformed(context, text, position);
}
