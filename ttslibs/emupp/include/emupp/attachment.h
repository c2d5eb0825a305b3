#pragma once
// Audio attachments made ready for playing: the part decoded in-process into
// a file of the attachment's name in the process's own attachment folder,
// and a one-line command file there naming it. Only plain names are used;
// no existing file is ever replaced (a taken name gets a number), and files
// appear whole or not at all.

#include <string>

enum class anUnpackResult { unpacked, refused, failed };

// A plain file name: letters, digits, '.', '-' and '_' only, not "." or "..".
bool IsPlainFileName(const std::string& name);

// The folder the attachments of this process go to: made on first use in
// the temporary folder (TMPDIR, else /tmp), readable by the user only, and
// made anew when it has gone. Empty when it cannot be made.
std::string AttachmentFolder();

// part: the MIME part's raw lines, headers included. refused: the name is
// not plain (nothing is written); failed: the part could not be decoded or
// a file not written (nothing is left behind), reason then says why (the
// file or folder and the system's reason).
anUnpackResult UnpackAudioAttachment(const std::string& part, const std::string& name, std::string& reason);

// The file in the attachment folder that receives "playaiff " and the name
// the attachment was written under ("./" before a name that starts with
// '-'). No attachment is written under this name: it gets a number.
inline constexpr const char* audioCommandFileName = "audioCommandFile";
