/*
 * Parses lexicon entries of the form ("word" pos (((phones) stress) ...)) by recursive descent
 * over one line. A single cursor is passed down and only moves forward, so a failed step gives up
 * the whole entry instead of trying another reading. The same line parser serves whole lexicon
 * texts and the entry calls picked out of an addenda text.
 */
#include "engdata/cmu_lexicon.h"

#include <cctype>

#include "engdata/text_lines.h"

namespace {

// A cursor over one line with the few tokens the form needs.
class aLispCursor {
public:
  explicit aLispCursor(std::string_view Text) : text(Text) {}

  void skipBlanks() {
    while (at < text.size() && (text[at] == ' ' || text[at] == '\t')) ++at;
  }
  // On a mismatch the character stays unread, though blanks before it are skipped, so callers can
  // test for one character and then read something else.
  bool take(char Character) {
    skipBlanks();
    if (at >= text.size() || text[at] != Character) return false;
    ++at;
    return true;
  }
  bool peek(char Character) {
    skipBlanks();
    return at < text.size() && text[at] == Character;
  }
  std::optional<std::string> quoted() {
    if (!take('"')) return std::nullopt;
    const size_t end = text.find('"', at);
    if (end == std::string_view::npos) return std::nullopt;
    std::string word(text.substr(at, end - at));
    at = end + 1;
    return word;
  }
  // A run of characters other than blanks and parentheses.
  std::string atom() {
    // The result is empty at a parenthesis, a quote or the end of the line; callers take that as a
    // missing token.
    skipBlanks();
    const size_t start = at;
    while (at < text.size() && text[at] != ' ' && text[at] != '\t' && text[at] != '(' && text[at] != ')' &&
           text[at] != '"')
      ++at;
    return std::string(text.substr(start, at - start));
  }
  bool atEnd() {
    skipBlanks();
    return at == text.size();
  }

private:
  // Only a view: the line must outlive the cursor.
  std::string_view text;
  size_t at = 0;
};

std::optional<aCmuSyllable> ParseSyllable(aLispCursor &Cursor) {
  aCmuSyllable syllable;
  if (!Cursor.take('(') || !Cursor.take('(')) return std::nullopt;
  while (!Cursor.take(')')) {
    std::string phone = Cursor.atom();
    // This also ends the loop on a line cut short, where neither a phone nor the closing
    // parenthesis would ever come.
    if (phone.empty()) return std::nullopt;
    syllable.phones.push_back(std::move(phone));
  }
  const std::string stress = Cursor.atom();
  if (stress != "0" && stress != "1") return std::nullopt;
  syllable.stressed = stress == "1";
  if (syllable.phones.empty() || !Cursor.take(')')) return std::nullopt;
  return syllable;
}

} // namespace

bool IsCmuVowelPhone(std::string_view Phone) {
  // Goes by spelling alone: "er" and "ax" pass, while "ng" and the single letter "y" do not.
  return Phone.size() == 2 && std::string_view("aeiou").find(Phone[0]) != std::string_view::npos;
}

std::optional<aCmuEntry> ParseCmuLine(std::string_view Line) {
  aLispCursor cursor(Line);
  aCmuEntry entry;
  if (!cursor.take('(')) return std::nullopt;
  auto word = cursor.quoted();
  if (!word || word->empty()) return std::nullopt;
  entry.word = std::move(*word);
  entry.partOfSpeech = cursor.atom();
  if (entry.partOfSpeech.empty() || !cursor.take('(')) return std::nullopt;
  while (cursor.peek('(')) {
    auto syllable = ParseSyllable(cursor);
    if (!syllable) return std::nullopt;
    entry.syllables.push_back(std::move(*syllable));
  }
  // The two parentheses close the syllable list and the entry; anything but blanks after them
  // refuses the line.
  if (entry.syllables.empty() || !cursor.take(')') || !cursor.take(')') || !cursor.atEnd()) return std::nullopt;
  return entry;
}

std::vector<aCmuEntry> LexiconAddendaContractions(std::string_view Text) {
  constexpr std::string_view opening = "(lex.add.entry '";
  std::vector<aCmuEntry> entries;
  // The search resumes just past the last opening found, so a skipped entry cannot be found again.
  for (size_t at = Text.find(opening); at != std::string_view::npos; at = Text.find(opening, at)) {
    at += opening.size();
    const size_t end = Text.find('\n', at);
    std::string_view line = Text.substr(at, end == std::string_view::npos ? Text.size() - at : end - at);
    while (!line.empty() && (line.back() == '\r' || line.back() == ' ' || line.back() == '\t')) line.remove_suffix(1);
    if (line.empty() || line.back() != ')') continue;
    // For example, '("don't" v (((d ow n t) 1)))) without its leading quote and last parenthesis
    // is a plain lexicon line.
    line.remove_suffix(1);  // the call's own parenthesis
    auto entry = ParseCmuLine(line);
    if (!entry || entry->word.find('\'') == std::string::npos) continue;
    for (char &c : entry->word) c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
    // Words that begin with the apostrophe itself, such as "'em", are dropped here. Reading the
    // first character is sound because ParseCmuLine refuses an empty word.
    if (entry->word[0] >= 'a' && entry->word[0] <= 'z') entries.push_back(std::move(*entry));
  }
  return entries;
}

std::vector<aCmuEntry> ParseCmuLexicon(std::string_view Text, const std::string &FileName, aLineProblems &Problems) {
  return ParseEntryLines(Text, FileName, Problems, ParseCmuLine, "not a lexicon entry");
}
