// HTML to plain text, in one pass over the characters: enough of HTML for
// the mail programs' text parts, not a browser.

#include "emupp/html_text.h"

#include <cstdint>
#include <cstring>
#include <string_view>

#include "emupp/latin1_text.h"

namespace {

char LowerAscii(char c) { return c >= 'A' && c <= 'Z' ? static_cast<char>(c - 'A' + 'a') : c; }

bool IsSpace(char c) { return c == ' ' || c == '\t' || c == '\n' || c == '\r' || c == '\f' || c == '\v'; }

// Named references: the markup ones and the Latin-1 range, then the
// typographic ones the text-to-Latin-1 step knows.
char32_t NamedReference(std::string_view name) {
  // The position is the code: entry i stands for 0xA0 + i, so "eacute" at 73 gives 0xE9.
  // Inserting, removing or reordering a name would shift the others. Case matters, as "Eacute" is
  // a different letter.
  static constexpr const char* latin1Names[96] = {
      "nbsp",   "iexcl",  "cent",   "pound",  "curren", "yen",    "brvbar", "sect",
      "uml",    "copy",   "ordf",   "laquo",  "not",    "shy",    "reg",    "macr",
      "deg",    "plusmn", "sup2",   "sup3",   "acute",  "micro",  "para",   "middot",
      "cedil",  "sup1",   "ordm",   "raquo",  "frac14", "frac12", "frac34", "iquest",
      "Agrave", "Aacute", "Acirc",  "Atilde", "Auml",   "Aring",  "AElig",  "Ccedil",
      "Egrave", "Eacute", "Ecirc",  "Euml",   "Igrave", "Iacute", "Icirc",  "Iuml",
      "ETH",    "Ntilde", "Ograve", "Oacute", "Ocirc",  "Otilde", "Ouml",   "times",
      "Oslash", "Ugrave", "Uacute", "Ucirc",  "Uuml",   "Yacute", "THORN",  "szlig",
      "agrave", "aacute", "acirc",  "atilde", "auml",   "aring",  "aelig",  "ccedil",
      "egrave", "eacute", "ecirc",  "euml",   "igrave", "iacute", "icirc",  "iuml",
      "eth",    "ntilde", "ograve", "oacute", "ocirc",  "otilde", "ouml",   "divide",
      "oslash", "ugrave", "uacute", "ucirc",  "uuml",   "yacute", "thorn",  "yuml"};
  struct aName {
    const char* name;
    char32_t code;
  };
  static constexpr aName others[] = {
      {"amp", '&'},       {"lt", '<'},        {"gt", '>'},        {"quot", '"'},
      {"apos", '\''},     {"ndash", 0x2013},  {"mdash", 0x2014},  {"lsquo", 0x2018},
      {"rsquo", 0x2019},  {"sbquo", 0x201A},  {"ldquo", 0x201C},  {"rdquo", 0x201D},
      {"bdquo", 0x201E},  {"bull", 0x2022},   {"hellip", 0x2026}, {"euro", 0x20AC},
      {"trade", 0x2122},  {"minus", 0x2212},  {"zwnj", 0x200C},   {"zwj", 0x200D},
      {"ensp", 0x2002},   {"emsp", 0x2003},   {"thinsp", 0x2009}, {"OElig", 0x0152},
      {"oelig", 0x0153},  {"Scaron", 0x0160}, {"scaron", 0x0161}, {"Yuml", 0x0178},
      {"lsaquo", 0x2039}, {"rsaquo", 0x203A}, {"prime", 0x2032},  {"Prime", 0x2033}};
  for (size_t i = 0; i < 96; ++i)
    if (name == latin1Names[i]) return static_cast<char32_t>(0xA0 + i);
  for (const aName& other : others)
    if (name == other.name) return other.code;
  return 0;
}

// Decodes the reference at html[at] ('&'); false when it is none (the '&'
// then stands for itself).
bool ReadReference(std::string_view html, size_t& at, char32_t& code) {
  size_t end = at + 1;
  // Looks at no more than ten characters after the ampersand, so a stray one costs little. White
  // space, another ampersand or a new tag ends the search early, and without a semicolon, as in
  // "AT&T", it is no reference.
  while (end < html.size() && end - at <= 10 && html[end] != ';' && !IsSpace(html[end]) &&
         html[end] != '&' && html[end] != '<')
    ++end;
  if (end >= html.size() || html[end] != ';') return false;
  const std::string_view body = html.substr(at + 1, end - at - 1);
  if (body.size() >= 2 && body[0] == '#') {
    const bool hex = body[1] == 'x' || body[1] == 'X';
    uint32_t value = 0;
    const size_t first = hex ? 2 : 1;
    if (first >= body.size()) return false;
    for (size_t i = first; i < body.size(); ++i) {
      const char c = LowerAscii(body[i]);
      uint32_t digit = 0;
      if (c >= '0' && c <= '9') digit = static_cast<uint32_t>(c - '0');
      else if (hex && c >= 'a' && c <= 'f') digit = static_cast<uint32_t>(c - 'a' + 10);
      else return false;
      value = value * (hex ? 16u : 10u) + digit;
      // Checked after each digit, so that value cannot overflow however many digits follow. For
      // "&#x41;" it goes from 4 to 4 * 16 + 1 = 65, the letter A.
      if (value > 0x10FFFF) return false;
    }
    // Zero and the surrogate range are not characters that UTF-8 can carry here, so such a
    // reference stays as plain text.
    if (value == 0 || (value >= 0xD800 && value <= 0xDFFF)) return false;
    code = value;
  } else {
    code = NamedReference(body);
    if (code == 0) return false;
  }
  // The position moves on success alone; the caller relies on finding it still at the ampersand
  // after a failure.
  at = end + 1;
  return true;
}

// The comparison is exact, so the name must already be in lower case, as HtmlToText makes it.
bool IsBlockTag(std::string_view name) {
  static constexpr const char* blocks[] = {
      "address", "article", "aside",  "blockquote", "br",     "caption", "center", "dd",
      "div",     "dl",      "dt",     "fieldset",   "figure", "footer",  "form",   "h1",
      "h2",      "h3",      "h4",     "h5",         "h6",     "header",  "hr",     "li",
      "main",    "nav",     "ol",     "p",          "pre",    "section", "table",  "tr",
      "ul",      "title",   "tbody",  "thead",      "tfoot"};
  for (const char* block : blocks)
    if (name == block) return true;
  return false;
}

// Builds the text: white space collapsed, breaks as line ends, at most one
// empty line in a row, no blanks at line ends.
class aTextBuilder {
 public:
  // A blank is remembered, not written, until something visible follows. That collapses runs of
  // white space and lets lineBreak drop a blank at the end of a line. A no-break space is treated
  // the same way.
  void character(char32_t code) {
    if (code == ' ' || code == '\t' || code == '\n' || code == '\r' || code == '\f' || code == 0xA0) {
      pendingBlank = !atLineStart();
      return;
    }
    flushBlank();
    AppendUtf8(text, code);
  }
  void byte(char c) {
    flushBlank();
    text += c;
  }
  // One call adds at most one line end. After "a", a first paragraph break just ends the line, a
  // second one makes the empty line, and a third adds nothing. So a closing and an opening p
  // together separate paragraphs, and breaks before the first text vanish.
  void lineBreak(bool paragraph) {
    pendingBlank = false;
    if (text.empty()) return;
    if (text.back() != '\n') text += '\n';
    else if (paragraph && text.size() >= 2 && text[text.size() - 2] != '\n') text += '\n';
  }
  void item() {
    lineBreak(false);
    text += "- ";
  }
  // A non-empty text ends with exactly one line end; an empty one stays empty.
  std::string finish() {
    lineBreak(false);
    while (text.size() >= 2 && text[text.size() - 2] == '\n') text.pop_back();
    return text;
  }

 private:
  void flushBlank() {
    if (pendingBlank) text += ' ';
    pendingBlank = false;
  }
  bool atLineStart() const { return text.empty() || text.back() == '\n' || endsWithItem(); }
  // True right after the dash and blank that item wrote at a line start. Counting this as a line
  // start drops the white space between a list tag and its text.
  bool endsWithItem() const { return text.size() >= 2 && text.compare(text.size() - 2, 2, "- ") == 0 &&
                                     (text.size() == 2 || text[text.size() - 3] == '\n'); }
  std::string text;
  bool pendingBlank = false;
};

// Position just after the end of the element whose content is skipped
// (script, style, head), or the end of the text.
size_t SkipContent(std::string_view html, size_t from, std::string_view name) {
  // The name has to be in lower case, since just the text's side is lowered. When no end tag is
  // found, the rest of the text counts as content and is skipped.
  for (size_t at = html.find("</", from); at != std::string_view::npos; at = html.find("</", at + 2)) {
    size_t i = 0;
    while (i < name.size() && at + 2 + i < html.size() && LowerAscii(html[at + 2 + i]) == name[i]) ++i;
    if (i < name.size()) continue;
    const size_t close = html.find('>', at);
    return close == std::string_view::npos ? html.size() : close + 1;
  }
  return html.size();
}

}  // namespace

// Walks the text once: references and characters go to the builder, comments and the content of
// script, style and head are jumped over, and other tags become breaks, list dashes or blanks or
// simply disappear. Each branch must move the position forward, or the loop would not end.
std::string HtmlToText(const std::string& html) {
  const std::string_view in(html);
  aTextBuilder out;
  size_t at = 0;
  while (at < in.size()) {
    const char c = in[at];
    if (c == '&') {
      char32_t code = 0;
      if (ReadReference(in, at, code)) out.character(code);
      else out.character(static_cast<unsigned char>(in[at++]));
      // When the reference could not be read, the ampersand was written as itself and passed by
      // one place, so the characters after it are handled as normal text.
      continue;
    }
    if (c != '<') {
      // UTF-8 bytes pass as they are; only ASCII white space is looked at.
      if (static_cast<unsigned char>(c) >= 0x80) out.byte(c);
      else out.character(static_cast<unsigned char>(c));
      ++at;
      continue;
    }
    if (in.compare(at, 4, "<!--") == 0) {
      const size_t end = in.find("-->", at + 4);
      at = end == std::string_view::npos ? in.size() : end + 3;
      continue;
    }
    size_t end = in.find('>', at);
    // A tag that is never closed runs to the end of the text and takes the rest with it.
    if (end == std::string_view::npos) end = in.size();
    size_t nameStart = at + 1;
    const bool closing = nameStart < end && in[nameStart] == '/';
    if (closing) ++nameStart;
    std::string name;
    // Stopping at a slash makes "br/" count as "br". The limit of 16 loses nothing, because the
    // longest name compared, "blockquote", has 10 letters.
    for (size_t i = nameStart; i < end && !IsSpace(in[i]) && in[i] != '/' && name.size() < 16; ++i)
      name += LowerAscii(in[i]);
    at = end < in.size() ? end + 1 : end;
    if (!closing && (name == "script" || name == "style" || name == "head")) {
      at = SkipContent(in, at, name);
      continue;
    }
    // The order matters: an opening li gets its dash here, while the closing one falls through to
    // the block tags and just ends the line. Among the block tags, the test for a leading h takes
    // in the headings, header and hr.
    if (name == "li" && !closing) out.item();
    else if (name == "td" || name == "th") out.character(' ');
    else if (IsBlockTag(name)) out.lineBreak(name == "p" || name == "div" || name == "table" ||
                                             name[0] == 'h' || name == "blockquote");
  }
  return out.finish();
}
