#pragma once
// A MIME body as a flat list of parts the line scanner can read: text parts
// decoded into Latin-1, one alternative of each multipart/alternative, HTML
// made text, every other leaf kept encoded under a header of one line.

#include <cstddef>
#include <string>
#include <vector>

struct aFlatPart {
  bool text = false;
  std::string headers;  // header lines, each ending in '\n'
  std::string content;  // ends in '\n' unless empty
};

struct aFlatBody {
  std::vector<aFlatPart> parts;
  std::vector<std::string> unreadable;  // why each unreadable part could not be read
  size_t dropped = 0;                   // characters with no Latin-1 form
};

// The media type a part gets when it cannot be read; it is announced like
// an attachment.
inline constexpr const char* unreadableMediaType = "application/x-unreadable";

// contentType and transferEncoding are the message's header values (either
// may be empty), body what follows its header section. False when the body
// reads as it stands: a single plain Latin-1 text, or a multipart/mixed of
// plain Latin-1 text and other leaves with unfolded headers.
bool FlattenBody(const std::string& contentType, const std::string& transferEncoding,
                 const std::string& body, aFlatBody& flat);
