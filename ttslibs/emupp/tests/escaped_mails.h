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

// Every form the front ends' escape readers take (the English scanner's,
// the engine escape and control tag readers the Italian reader shares),
// one of each selector or keyword; a bookmark only misformed, since a
// bookmark word of its own is the client's and stays.
inline const char* const escapeForms[] = {
    // Engine escapes: modes the English scanner keeps from text to text.
    "\\!ab", "\\!ae", "\\!br", "\\!cb", "\\!ce", "\\!co", "\\!de", "\\!dv", "\\!eb", "\\!ee", "\\!hat",
    "\\!hav", "\\!hnt", "\\!hnv", "\\!mb", "\\!me", "\\!nac", "\\!pb", "\\!pe", "\\!pn", "\\!rb", "\\!re",
    "\\!sb", "\\!se",
    // Engine escapes with operands: accents, comments, emphasis, pitch
    // scaling, bookmark, tones, rates, silences, voice, source, lines and
    // ratios, pitch override, boundaries.
    "\\!!H*", "\\!*L*2", "\\!C\"note\"", "\\!\"note\"", "\\!#2", "\\!%1.5", "\\!%%1.5", "\\!Mw7x",
    "\\!bH", "\\!fL2", "\\!iH", "\\!pL", "\\!R1.5", "\\!Rfast", "\\!Rw300", "\\!Rw+10%", "\\!r",
    "\\!rw200", "\\!sf500", "\\!si500", "\\!sil500", "\\!uSf", "\\!usm", "\\!uB1.2", "\\!uF0.9", "\\!wH2",
    "\\!wS0.5", "\\!{B80", "\\!{!R200", "\\!{!T300", "\\!{C1.5", "\\!{D1", "\\!{E1", "\\!{F1", "\\!{G1",
    "\\!{K1", "\\!{P1", "\\!{Q1", "\\!{U1", "\\![100:200:150", "\\!|5", "\\!}5", "\\!lt",
    // Engine escapes of the selector alone.
    "\\!(", "\\!-", "\\!/", "\\!<", "\\!?", "\\!@", "\\!_", "\\!c", "\\!>", "\\!^", "\\!*", "\\!",
    // A transcription.
    "\\(hE\\)",
    // Control tags.
    "\\chr=\"falsetto\"\\", "\\com=\"x\"\\", "\\ctx=\"x\"\\", "\\emp\\", "\\eng;x\\", "\\mrk=7\\",
    "\\pau=100\\", "\\pit=200\\", "\\prn=x\\", "\\pro=1\\", "\\prt=\"N\"\\", "\\rms=1\\", "\\rmw=1\\",
    "\\rpit=100\\", "\\rspd=100\\", "\\rst\\", "\\spd=300\\", "\\vce=gender=\"female\"\\", "\\vol=50\\",
    "\\vce=f\\",
    // A backslash alone, and doubled.
    "\\", "\\\\"};

// The form written as words: its backslashes as blanks.
inline std::string AsWords(std::string form) {
  for (char& c : form)
    if (c == '\\') c = ' ';
  return form;
}

// Every form in one text, between words.
inline std::string EveryForm() {
  std::string text;
  for (const char* form : escapeForms) text += std::string(text.empty() ? "" : " and ") + form;
  return text;
}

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

