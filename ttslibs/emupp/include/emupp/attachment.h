#pragma once
// Audio attachments made ready for playing: the part decoded in-process into
// a file of the attachment's name in the current folder, and a one-line
// command file naming it. Only plain names are used; files appear whole or
// not at all.

#include <string>

enum class anUnpackResult { unpacked, refused, failed };

// A plain file name: letters, digits, '.', '-' and '_' only, not "." or "..".
bool IsPlainFileName(const std::string& name);

// part: the MIME part's raw lines, headers included. refused: the name is
// not plain (nothing is written); failed: the part could not be decoded or
// a file not written (nothing is left behind).
anUnpackResult UnpackAudioAttachment(const std::string& part, const std::string& name);

// The file that receives "playaiff " and the name.
inline constexpr const char* audioCommandFileName = "audioCommandFile";
