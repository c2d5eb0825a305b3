#pragma once
// The Latin-1 letter classes and case map the English units read, until
// the shared character class table serves them.

inline bool IsUpperCaseLetter(unsigned char code) {
  return (code >= 'A' && code <= 'Z') || (code >= 0xC0 && code <= 0xDE && code != 0xD7);
}

inline bool IsLowerCaseLetter(unsigned char code) {
  return (code >= 'a' && code <= 'z') || code == 0xB5 || (code >= 0xDF && code != 0xF7);
}

inline bool IsControlCharacter(unsigned char code) {
  return code <= 0x1F || (code >= 0x7F && code <= 0x9F);
}

inline char LowerCase(char character) {
  const auto code = static_cast<unsigned char>(character);
  return IsUpperCaseLetter(code) ? static_cast<char>(code + 0x20) : character;
}
