#pragma once
// The pronunciation of the ending being joined, with its cursors: the
// class character stays in front of the phonemes.

#include <string_view>

struct anEndingBuffer {
  static constexpr int size = 64;
  char text[size] = {};
  int start = 0;    // the first character (the class character, if any)
  int body = 0;     // after a leading "*", ":", "?" or "_"
  int phoneme = 0;  // the first phoneme or class digit
  int end = 0;      // after the last character
  bool keepClass = false;  // loaded from the table (not a literal from a join rule)

  // Copies the pronunciation up to its first blank; false, the buffer
  // empty, when it does not fit.
  bool load(std::string_view pronunciation, bool fromTable);
  // Removes the character under the phoneme cursor.
  void deleteAtPhoneme();
  std::string_view view() const { return {text + start, static_cast<size_t>(end - start)}; }
};
