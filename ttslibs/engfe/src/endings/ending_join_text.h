#pragma once
// Edits that joining an ending makes at the end of the candidate text and in
// the ending buffer. Every edit stays within its record: one that would not
// fit leaves the text as it was and says so.
#include <cstring>
#include <string_view>

#include "engfe/endings/ending_buffer.h"
#include "engfe/morphology/morph_lists.h"
#include "engfe/morphology/morphological_pronouncer.h"

namespace joins {

constexpr uint32_t pronouncerTrace = 0x40000;
constexpr int textLimit = pronouncer::candidateTextSize - 1;

inline bool IsClassCharacter(char c) { return c == '*' || c == ':' || c == '?' || c == '_'; }

// The candidate text seen from its end.
struct aStemText {
  char* t;
  int& n;

  // The k-th character from the end (1 the last); 0 before the start.
  char last(int k = 1) const { return k >= 1 && n - k >= 0 ? t[n - k] : '\0'; }
  bool endsWith(std::string_view s) const {
    return static_cast<int>(s.size()) <= n && std::string_view(t + n - s.size(), s.size()) == s;
  }
  void setLast(char c) {
    if (n > 0) t[n - 1] = c;
  }
  void drop(int k) {
    n = k >= n ? 0 : n - k;
    t[n] = '\0';
  }
  bool append(std::string_view s) {
    if (n + static_cast<int>(s.size()) > textLimit) return false;
    std::memcpy(t + n, s.data(), s.size());
    n += static_cast<int>(s.size());
    t[n] = '\0';
    return true;
  }
  // Replaces the last k characters by s; false, unchanged, when it does not fit.
  bool replaceTail(int k, std::string_view s) {
    if (k > n || n - k + static_cast<int>(s.size()) > textLimit) return false;
    drop(k);
    return append(s);
  }
  void removeAt(int i) {
    if (i < 0 || i >= n) return;
    std::memmove(t + i, t + i + 1, static_cast<size_t>(n - i));
    --n;
  }
  bool insertAt(int i, char c) {
    if (i < 0 || i > n || n >= textLimit) return false;
    std::memmove(t + i + 1, t + i, static_cast<size_t>(n - i + 1));
    t[i] = c;
    ++n;
    return true;
  }
  // The last vowel ("R" included) at or after `from`; -1 when none.
  int lastVowel(int from = 0) const {
    for (int i = n - 1; i >= from && i >= 0; --i)
      if (IsTalvoVowel(t[i])) return i;
    return -1;
  }
};

// The ending buffer after its class character.
struct anEndingBody {
  anEndingBuffer& b;

  int start() const { return b.body; }
  char at(int i) const { return b.body + i >= 0 && b.body + i < b.end ? b.text[b.body + i] : '\0'; }
  std::string_view view() const { return {b.text + b.body, static_cast<size_t>(b.end - b.body)}; }
  bool startsWith(std::string_view s) const { return view().starts_with(s); }
  // The first character that is no boundary mark, and where it stands.
  int firstPhonemeIndex() const {
    int i = 0;
    while (IsTalvoBoundary(at(i))) ++i;
    return i;
  }
  char firstPhoneme() const { return at(firstPhonemeIndex()); }
  // Whether the ending is heard from a vowel: a vowel phoneme or a digit
  // standing for a vowel letter. The silent "e" of "-ed" and "-es" is not.
  bool soundsVowelFirst() const {
    const char c = firstPhoneme();
    return IsTalvoVowel(c) || (c >= '0' && c <= '4');
  }
  void setAt(int i, char c) {
    if (i >= 0 && b.body + i < b.end) b.text[b.body + i] = c;
  }
  void remove(int i) {
    if (b.body + i < b.body || b.body + i >= b.end) return;
    std::memmove(b.text + b.body + i, b.text + b.body + i + 1, static_cast<size_t>(b.end - b.body - i));
    --b.end;
    if (b.phoneme > b.body + i) --b.phoneme;
  }
  // The body becomes s (the class character stays); false when it does not fit.
  bool set(std::string_view s) {
    if (b.body + static_cast<int>(s.size()) >= anEndingBuffer::size) return false;
    std::memcpy(b.text + b.body, s.data(), s.size());
    b.end = b.body + static_cast<int>(s.size());
    b.text[b.end] = '\0';
    b.phoneme = b.body;
    return true;
  }
  // Replaces count characters at i by s; false, unchanged, when it does not fit.
  bool replace(int i, int count, std::string_view s) {
    const int at = b.body + i;
    if (at < b.body || at + count > b.end) return false;
    const int newEnd = b.end - count + static_cast<int>(s.size());
    if (newEnd >= anEndingBuffer::size) return false;
    std::memmove(b.text + at + s.size(), b.text + at + count, static_cast<size_t>(b.end - at - count + 1));
    std::memcpy(b.text + at, s.data(), s.size());
    b.end = newEnd;
    return true;
  }
};

// The letters of a word by 1-based position; 0 outside the word.
struct aLetterView {
  const char* w;
  int length;

  char at(int pos) const { return pos >= 1 && pos <= length ? w[pos - 1] : '\0'; }
  // Whether the letters from pos begin with s.
  bool has(int pos, std::string_view s) const {
    if (pos < 1 || pos - 1 + static_cast<int>(s.size()) > length) return false;
    return std::string_view(w + pos - 1, s.size()) == s;
  }
  // Whether the letters that end just before pos end with s.
  bool endsBefore(int pos, std::string_view s) const { return has(pos - static_cast<int>(s.size()), s); }
};

// What a join step looks at: the candidate text, the ending, the word's
// letters as they were before the join, and the ending's first letter.
struct aJoinView {
  aStemText text;
  anEndingBody body;
  aLetterView letters;
  int E;
};

inline aJoinView ViewOf(aMorphologicalPronouncer& p) {
  return {{p.pronunciationPointer->text, p.pronunciationPointer->length},
          {p.endingBuffer},
          {p.join.letters, p.word.length},
          p.word.currentEndingStart};
}

}  // namespace joins
