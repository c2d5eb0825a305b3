// The MIME tree walked into flat parts. GMime parses and undoes the
// transfer encodings; charsets and HTML are ours (latin1_text, html_text).

#include "emupp/mime_parts.h"


#include <cstring>

#include "cppbase/value_image.h"
#include "emupp/html_text.h"
#include "emupp/latin1_text.h"
#include "emupp/mail_headers.h"
#include "mime_library.h"

namespace {

// Deeper nesting than any mail program writes is refused, not followed.
constexpr int deepestPart = 24;

// Changes only A to Z, whatever the locale, and turns null into an empty string, so the values
// GMime returns can be passed in directly.
std::string Lower(const char* text) {
  std::string lower;
  for (const char* p = text != nullptr ? text : ""; *p != '\0'; ++p)
    lower += *p >= 'A' && *p <= 'Z' ? static_cast<char>(*p - 'A' + 'a') : *p;
  return lower;
}

// Null and all-blank text both give an empty string. For " base64\r\n" first is 1 and last is 6,
// so the six characters "base64" remain.
std::string Trimmed(const char* text) {
  std::string value = text != nullptr ? text : "";
  const size_t first = value.find_first_not_of(" \t\r\n");
  const size_t last = value.find_last_not_of(" \t\r\n");
  return first == std::string::npos ? std::string() : value.substr(first, last - first + 1);
}

// Always lower case, so callers compare with plain ==. An object without a content type counts as
// plain text.
std::string MediaType(GMimeObject* object) {
  GMimeContentType* type = MimeLibrary().objectGetContentType(object);
  if (type == nullptr) return "text/plain";
  return Lower(MimeLibrary().contentTypeGetMediaType(type)) + "/" +
         Lower(MimeLibrary().contentTypeGetMediaSubtype(type));
}

bool IsText(GMimeObject* object) { return MediaType(object).compare(0, 5, "text/") == 0; }

// A missing header gives an empty string, which both encoding tests below accept.
std::string TransferEncoding(GMimeObject* object) {
  return Lower(Trimmed(MimeLibrary().objectGetHeader(object, "Content-Transfer-Encoding")).c_str());
}

// Expects the trimmed, lower-case form that TransferEncoding returns; "Base64" would not be found.
bool IsKnownEncoding(const std::string& encoding) {
  for (const char* known : {"", "7bit", "8bit", "binary", "quoted-printable", "base64", "x-uuencode",
                            "uuencode", "x-uue"})
    if (encoding == known) return true;
  return false;
}

// These encodings leave the bytes as they are, so such a body needs no decoding.
bool IsIdentityEncoding(const std::string& encoding) {
  return encoding.empty() || encoding == "7bit" || encoding == "8bit" || encoding == "binary";
}

std::string Charset(GMimeObject* object) {
  return Trimmed(MimeLibrary().objectGetContentTypeParameter(object, "charset"));
}

// Looks for a header continued on a further line. A raw value may end in a line break of its own,
// so a newline counts only when other text follows: " text/plain;\n name=a\n" is folded, "
// text/plain\n" is not.
bool HasFoldedHeader(GMimeObject* object) {
  GMimeHeaderList* list = MimeLibrary().objectGetHeaderList(object);
  const int count = list != nullptr ? MimeLibrary().headerListGetCount(list) : 0;
  for (int i = 0; i < count; ++i) {
    const char* raw = MimeLibrary().headerGetRawValue(MimeLibrary().headerListGetHeaderAt(list, i));
    const std::string value = raw != nullptr ? raw : "";
    const size_t newline = value.find('\n');
    if (newline != std::string::npos && value.find_first_not_of("\r\n", newline) != std::string::npos)
      return true;
  }
  return false;
}

// A text leaf the scanner reads as it stands.
bool IsPlainTextLeaf(GMimeObject* object) {
  return MediaType(object) == "text/plain" && IsIdentityEncoding(TransferEncoding(object)) &&
         IsLatin1Charset(Charset(object));
}

// Decides whether FlattenBody can leave the body alone. A single part must be a plain text leaf. A
// multipart must be multipart/mixed with only leaves directly below it, none with a folded header,
// and its text children must be plain text leaves; other children may have any type and encoding.
// A multipart/mixed without children also passes.
bool ReadsAsItStands(GMimeObject* top) {
  if (MimeLibrary().isMultipart(top)) {
    if (MediaType(top) != "multipart/mixed") return false;
    GMimeMultipart* multipart = MimeCast<GMimeMultipart>(top);
    for (int i = 0; i < MimeLibrary().multipartGetCount(multipart); ++i) {
      GMimeObject* child = MimeLibrary().multipartGetPart(multipart, i);
      if (!MimeLibrary().isPart(child) || HasFoldedHeader(child)) return false;
      if (IsText(child) && !IsPlainTextLeaf(child)) return false;
    }
    return true;
  }
  return MimeLibrary().isPart(top) && IsPlainTextLeaf(top);
}

// The cast is unchecked, so the stream must be a memory stream. The array belongs to the stream,
// so the bytes are copied out before the caller releases it; the explicit length keeps zero bytes.
std::string StreamBytes(GMimeStream* stream) {
  const GByteArray* array = MimeLibrary().streamMemGetByteArray(MimeCast<GMimeStreamMem>(stream));
  return array != nullptr ? std::string(reinterpret_cast<const char*>(array->data), array->len) : std::string();
}

// Contents are joined end to end in message(), where a missing line end would run one part into
// the next. Empty text stays empty.
std::string WithLineEnd(std::string text) {
  if (!text.empty() && text.back() != '\n') text += '\n';
  return text;
}

// Appends to one aFlatBody in reading order. walk sorts each object by its kind; multiparts and
// attached messages call walk again for what they hold, while leaves add the flat parts. What
// cannot be read leaves a placeholder, so one bad part does not stop the rest.
class aFlattener {
 public:
  explicit aFlattener(aFlatBody& body) : flat(body) {}

  // The top object has depth 0, so depth 24 is still read and depth 25 gives a placeholder. A null
  // object fails each isA test and ends as a part of unknown form.
  void walk(GMimeObject* object, int depth) {
    if (depth > deepestPart) return unreadable("parts nested too deep");
    if (MimeLibrary().isMultipart(object)) return multipart(MimeCast<GMimeMultipart>(object), depth);
    if (MimeLibrary().isMessagePart(object)) return message(MimeCast<GMimeMessagePart>(object), depth);
    if (MimeLibrary().isPart(object)) return leaf(MimeCast<GMimePart>(object));
    unreadable("a part of unknown form");
  }

 private:
  // The empty placeholder keeps the part's position among the others. Its media type is the one
  // aNonTextRegion::render tests for, and the reason is kept separately in the list.
  void unreadable(const std::string& why) {
    flat.unreadable.push_back(why);
    aFlatPart part;
    part.headers = std::string("Content-Type: ") + unreadableMediaType + "\n";
    flat.parts.push_back(std::move(part));
  }

  // Any subtype except alternative is read like mixed: all children in order, one level deeper.
  void multipart(GMimeMultipart* multipart, int depth) {
    const int count = MimeLibrary().multipartGetCount(multipart);
    if (MediaType(MimeCast<GMimeObject>(multipart)) != "multipart/alternative") {
      for (int i = 0; i < count; ++i) walk(MimeLibrary().multipartGetPart(multipart, i), depth + 1);
      return;
    }
    // One alternative is read: plain text first, else HTML, else the first.
    GMimeObject* chosen = nullptr;
    // The wanted type is the outer loop, so plain text wins wherever it stands. With children
    // text/html and text/plain, the first pass finds the second child and the HTML pass does
    // nothing.
    for (const char* wanted : {"text/plain", "text/html"}) {
      for (int i = 0; i < count && chosen == nullptr; ++i) {
        GMimeObject* child = MimeLibrary().multipartGetPart(multipart, i);
        if (Holds(child, wanted, depth)) chosen = child;
      }
    }
    // Neither type was found, so the first child is walked, which at least gets it announced. An
    // empty multipart adds nothing.
    if (chosen == nullptr && count > 0) chosen = MimeLibrary().multipartGetPart(multipart, 0);
    if (chosen != nullptr) walk(chosen, depth + 1);
  }

  // True when object is, or a multipart holding, a leaf of this type.
  static bool Holds(GMimeObject* object, const char* type, int depth) {
    // Bounds the recursion here too, since this search runs before walk has checked the deeper
    // levels.
    if (depth > deepestPart) return false;
    if (MimeLibrary().isPart(object)) return MediaType(object) == type;
    // An attached message is not searched, so text inside it does not make an alternative count as
    // text.
    if (!MimeLibrary().isMultipart(object)) return false;
    GMimeMultipart* multipart = MimeCast<GMimeMultipart>(object);
    for (int i = 0; i < MimeLibrary().multipartGetCount(multipart); ++i)
      if (Holds(MimeLibrary().multipartGetPart(multipart, i), type, depth + 1)) return true;
    return false;
  }

  // An attached message is read as a forwarded one: its headers, its text,
  // then its other parts.
  void message(GMimeMessagePart* part, int depth) {
    GMimeMessage* inner = MimeLibrary().messagePartGetMessage(part);
    GMimeObject* body = inner != nullptr ? MimeLibrary().messageGetMimePart(inner) : nullptr;
    if (body == nullptr) return unreadable("an attached message without a body");
    // The attached message is flattened into a body of its own first, because its text parts must
    // be gathered into one part before its other parts are added.
    aFlatBody innerBody;
    aFlattener(innerBody).walk(body, depth + 1);
    flat.dropped += innerBody.dropped;
    aFlatPart text;
    text.text = true;
    text.headers = "Content-Type: text/plain\n";
    text.content = "---------- Forwarded message ----------\n";
    GMimeHeaderList* list = MimeLibrary().objectGetHeaderList(MimeCast<GMimeObject>(inner));
    const int count = list != nullptr ? MimeLibrary().headerListGetCount(list) : 0;
    // The headers are written out again as plain "Name: value" lines, the form in which
    // ReadHeaderSection is given them.
    std::string headers;
    for (int i = 0; i < count; ++i) {
      GMimeHeader* header = MimeLibrary().headerListGetHeaderAt(list, i);
      const char* name = MimeLibrary().headerGetName(header);
      const char* raw = MimeLibrary().headerGetRawValue(header);
      if (name != nullptr && raw != nullptr) headers += std::string(name) + ": " + Trimmed(raw) + "\n";
    }
    // The kept headers come out in the order of the message, not in the order of the list of
    // names.
    for (const std::string& line : ReadHeaderSection(headers).lines)
      for (const char* kept : {"from", "to", "cc", "date", "subject"})
        if (IsHeaderNamed(line, kept)) text.content += DecodeHeaderLine(line, flat.dropped);
    text.content += "\n";
    // Takes the text parts only; the loop further down takes the others. A message attached inside
    // this one has already become a text part with its own marker lines, so the markers nest.
    for (aFlatPart& innerPart : innerBody.parts)
      if (innerPart.text) text.content += innerPart.content;
    text.content += "---------- End of forwarded message ----------\n";
    flat.parts.push_back(std::move(text));
    for (aFlatPart& innerPart : innerBody.parts)
      if (!innerPart.text) flat.parts.push_back(std::move(innerPart));
    // Reasons move up a level at a time, so the outermost body ends up with those of all attached
    // messages.
    for (std::string& why : innerBody.unreadable) flat.unreadable.push_back(std::move(why));
  }

  // An unknown transfer encoding is refused before the content is touched. Text is decoded in
  // textLeaf; everything else is passed on still encoded, with its encoding named in the headers.
  void leaf(GMimePart* part) {
    GMimeObject* object = MimeCast<GMimeObject>(part);
    const std::string encoding = TransferEncoding(object);
    if (!IsKnownEncoding(encoding)) return unreadable("the transfer encoding \"" + ValueImage(encoding) + "\"");
    if (IsText(object)) return textLeaf(part, encoding);
    std::string type = MediaType(object);
    // The scanner announces these four kinds; anything else is announced as
    // an application's data.
    bool announced = false;
    for (const char* kind : {"audio/", "image/", "video/", "application/"})
      announced = announced || type.compare(0, std::strlen(kind), kind) == 0;
    // A type such as "font/woff" begins with none of the four kinds and gets the general
    // application type.
    if (!announced) type = "application/octet-stream";
    aFlatPart flatPart;
    flatPart.headers = "Content-Type: " + type;
    const std::string name = Utf8Name(MimeLibrary().partGetFilename(part));
    if (!name.empty()) flatPart.headers += "; name=\"" + name + "\"";
    flatPart.headers += "\n";
    if (!encoding.empty()) flatPart.headers += "Content-Transfer-Encoding: " + encoding + "\n";
    // This is the content as it was sent, still encoded, which is why the encoding header was
    // written above. The stream stays the property of the part; only the copy is released here.
    GMimeDataWrapper* content = MimeLibrary().partGetContent(part);
    GMimeStream* raw = content != nullptr ? MimeLibrary().dataWrapperGetStream(content) : nullptr;
    if (raw != nullptr) {
      GMimeStream* copy = MimeLibrary().streamMemNew();
      // Writing starts at the current position of the stream, so it is rewound to copy the whole
      // content. If the copy fails, the part is still added, with empty content.
      MimeLibrary().streamReset(raw);
      if (MimeLibrary().streamWriteToStream(raw, copy) >= 0) flatPart.content = WithLineEnd(StreamBytes(copy));
      MimeLibrary().objectUnref(copy);
    }
    flat.parts.push_back(std::move(flatPart));
  }

  // The attachment name in Latin-1, or "" when the scanner could not read it
  // back whole (it stops at blanks, quotes and semicolons).
  std::string Utf8Name(const char* utf8) {
    if (utf8 == nullptr) return {};
    // Characters lost from a name are not added to flat.dropped, which here counts losses in text.
    size_t ignored = 0;
    const std::string name = Utf8ToLatin1(utf8, ignored);
    // "song.wav" is kept, while "my song.wav" gives an empty string and leaf then writes no name
    // at all.
    if (name.find_first_of(" \t\r\n\";") != std::string::npos) return {};
    return name;
  }

  // Whatever its subtype, charset or encoding, the leaf comes out as plain text in Latin-1, or as
  // a placeholder when a step fails.
  void textLeaf(GMimePart* part, const std::string& encoding) {
    GMimeObject* object = MimeCast<GMimeObject>(part);
    std::string bytes;
    GMimeDataWrapper* content = MimeLibrary().partGetContent(part);
    if (content != nullptr) {
      GMimeStream* decoded = MimeLibrary().streamMemNew();
      // Unlike the copy in leaf, this call undoes the transfer encoding. The result is tested only
      // after the stream is released, so both outcomes free it.
      const bool ok = MimeLibrary().dataWrapperWriteToStream(content, decoded) >= 0;
      bytes = StreamBytes(decoded);
      MimeLibrary().objectUnref(decoded);
      if (!ok) return unreadable("the transfer encoding \"" + ValueImage(encoding) + "\"");
    }
    const std::string charset = Charset(object);
    const bool html = MediaType(object) == "text/html";
    aFlatPart flatPart;
    flatPart.text = true;
    flatPart.headers = "Content-Type: text/plain\n";
    // Plain text already in Latin-1 skips the conversions. HTML goes through UTF-8 even when its
    // charset is Latin-1, because HtmlToText is run on the UTF-8 form.
    if (!html && IsLatin1Charset(charset)) {
      flatPart.content = WithLineEnd(bytes);
    } else {
      std::string utf8;
      if (!ToUtf8(bytes, charset, utf8, flat.dropped))
        return unreadable("the character set \"" + ValueImage(charset) + "\"");
      if (html) utf8 = HtmlToText(utf8);
      flatPart.content = WithLineEnd(Utf8ToLatin1(utf8, flat.dropped));
    }
    flat.parts.push_back(std::move(flatPart));
  }

  aFlatBody& flat;
};

}  // namespace

// True means that flat holds the parts to read in place of the body. On each false return flat has
// not been touched, and the caller goes on with the body it has.
bool FlattenBody(const std::string& contentType, const std::string& transferEncoding,
                 const std::string& body, aFlatBody& flat) {
  // Tested before the library is asked for, so simple mail does not cause it to be loaded.
  if (contentType.empty() && IsIdentityEncoding(Lower(transferEncoding.c_str()))) return false;
  // The helpers above use MimeLibrary(), which dereferences the pointer unchecked, so this test
  // must come before any of them.
  if (EnsureMimeLibrary() == nullptr) return false;
  // GMime parses a header section, a blank line and a body, so the two header values are put back
  // in front. A content type of "text/html" alone gives "Content-Type: text/html\n\n" and then the
  // body.
  std::string mime;
  if (!contentType.empty()) mime += "Content-Type: " + contentType + "\n";
  if (!transferEncoding.empty()) mime += "Content-Transfer-Encoding: " + transferEncoding + "\n";
  mime += "\n" + body;
  GMimeStream* stream = MimeLibrary().streamMemNewWithBuffer(mime.data(), mime.size());
  GMimeParser* parser = MimeLibrary().parserNewWithStream(stream);
  // The parser holds its own reference to the stream, so ours can go at once.
  MimeLibrary().objectUnref(stream);
  GMimeObject* top = MimeLibrary().parserConstructPart(parser, nullptr);
  MimeLibrary().objectUnref(parser);
  if (top == nullptr) return false;
  const bool flatten = !ReadsAsItStands(top);
  if (flatten) aFlattener(flat).walk(top, 0);
  // Releases the whole tree. The flat parts hold copies of the text and bytes and do not depend on
  // it.
  MimeLibrary().objectUnref(top);
  return flatten;
}
