#pragma once
// Letter classes of the morphological pronouncer's words and dictionary
// lines: lower-case letters, "y" counted among the vowels.

inline bool IsLowerLetter(char c) { return c >= 'a' && c <= 'z'; }
inline bool IsVowelLetter(char c) {
  return c == 'a' || c == 'e' || c == 'i' || c == 'o' || c == 'u' || c == 'y';
}
inline bool IsConsonantLetter(char c) { return IsLowerLetter(c) && !IsVowelLetter(c); }
// A byte of a dictionary line's spelling; bytes above 127 are compared like
// letters.
inline bool IsSpellingByte(char c) {
  return IsLowerLetter(c) || c == '\'' || static_cast<unsigned char>(c) > 127;
}
