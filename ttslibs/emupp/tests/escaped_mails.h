#pragma once
// Messages that carry an escape or control tag of the front ends' in each
// place a message holds text: headers (plain and encoded), bodies (plain,
// quoted-printable, base64, HTML, without headers), attachments and their
// names, attached messages. Each body also holds a bookmark word.

#include <cstddef>
#include <cstdint>
#include <string>
#include <utility>
#include <vector>

inline const char* const escapeForms[] = {
    "\\!Rw300", "\\!Rw+10%", "\\!r",     "\\!sil500", "\\!uSf",    "\\!{!R200", "\\!%%1.5",  "\\!wH2",   "\\!*",
    "\\!Mw7x",  "\\rst\\",    "\\spd=300\\", "\\pit=200\\", "\\emp\\", "\\vol=50\\", "\\mrk=7\\", "\\vce=f\\", "\\"};

inline std::string Base64(const std::string& bytes) {
  static const char digits[] = "ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz0123456789+/";
  std::string out;
  for (size_t at = 0; at < bytes.size(); at += 3) {
    uint32_t group = 0;
    for (size_t i = 0; i < 3; ++i)
      group = group << 8 | (at + i < bytes.size() ? static_cast<unsigned char>(bytes[at + i]) : 0u);
    for (size_t i = 0; i < 4; ++i)
      out += i <= bytes.size() - at ? digits[(group >> (18 - 6 * i)) & 63] : '=';
  }
  return out;
}

// HTML writes each backslash as a character reference.
inline std::string HtmlEscaped(const std::string& text) {
  std::string out;
  for (char c : text) out += c == '\\' ? "&#92;" : std::string(1, c);
  return out;
}

inline std::string QuotedPrintable(const std::string& text) {
  std::string out;
  for (char c : text) out += c == '\\' ? "=5C" : c == '=' ? "=3D" : std::string(1, c);
  return out;
}

// The places, each a whole message around `form`.
inline std::vector<std::pair<std::string, std::string>> MailsAround(const std::string& form) {
  const std::string words = "Call " + form + " me \\!Mw5 now.\n";
  const std::string parts = "Subject: s\nContent-Type: multipart/mixed; boundary=M\n\n--M\n";
  return {
      {"a subject", "Subject: see " + form + " now\n\nbody\n"},
      {"an encoded subject", "Subject: =?utf-8?B?" + Base64("see " + form) + "?=\n\nbody\n"},
      {"a sender's name", "From: Ann " + form + " <a@b.c>\n\nbody\n"},
      {"a plain body", "Subject: s\n\n" + words},
      {"a text without headers", words},
      {"a quoted-printable body",
       "Subject: s\nContent-Type: text/plain\nContent-Transfer-Encoding: quoted-printable\n\n" +
           QuotedPrintable(words)},
      {"a base64 body", "Subject: s\nContent-Type: text/plain\nContent-Transfer-Encoding: base64\n\n" +
                            Base64(words) + "\n"},
      {"an HTML body", "Subject: s\nContent-Type: text/html\n\n<p>Call &#92;" + form.substr(1) + " me</p>\n"},
      {"an attached text",
       parts + "Content-Type: text/plain\n\nsee below\n--M\nContent-Type: text/plain; name=\"a.txt\"\n"
               "Content-Disposition: attachment; filename=\"a.txt\"\n\n" + words + "--M--\n"},
      {"an attached message",
       parts + "Content-Type: message/rfc822\n\nFrom: b@c.d\nSubject: in " + form + "\n\n" + words + "--M--\n"},
      {"an attachment's name",
       parts + "Content-Type: text/plain\n\nhi\n--M\nContent-Type: image/gif; name=\"" + form +
           ".gif\"\nContent-Transfer-Encoding: base64\n\nR0lGOD==\n--M--\n"},
  };
}

