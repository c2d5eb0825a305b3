// Unpacking audio attachments in-process: the MIME library decodes the part
// from memory; every file goes to a fresh temporary in the same folder and
// is renamed into place, so no half-written file is ever seen.

#include "emupp/attachment.h"

#include <fcntl.h>
#include <gmime/gmime.h>
#include <unistd.h>

#include <cerrno>
#include <cstdio>
#include <mutex>

namespace {

void EnsureMimeLibrary() {
  static std::once_flag ready;
  std::call_once(ready, [] { g_mime_init(); });
}

// The part's content with its transfer encoding undone.
bool DecodePart(const std::string& part, std::string& bytes) {
  EnsureMimeLibrary();
  GMimeStream* input = g_mime_stream_mem_new_with_buffer(part.data(), part.size());
  if (input == nullptr) return false;
  GMimeParser* parser = g_mime_parser_new_with_stream(input);
  g_object_unref(input);
  if (parser == nullptr) return false;
  GMimeObject* object = g_mime_parser_construct_part(parser, nullptr);
  g_object_unref(parser);
  if (object == nullptr) return false;
  bool decoded = false;
  GMimeDataWrapper* content = GMIME_IS_PART(object) ? g_mime_part_get_content(GMIME_PART(object)) : nullptr;
  if (content != nullptr) {
    GMimeStream* output = g_mime_stream_mem_new();
    if (output != nullptr) {
      if (g_mime_data_wrapper_write_to_stream(content, output) >= 0) {
        const GByteArray* array = g_mime_stream_mem_get_byte_array(GMIME_STREAM_MEM(output));
        bytes.assign(reinterpret_cast<const char*>(array->data), array->len);
        decoded = true;
      }
      g_object_unref(output);
    }
  }
  g_object_unref(object);
  return decoded;
}

bool WriteAll(int fd, const std::string& bytes) {
  size_t done = 0;
  while (done < bytes.size()) {
    const ssize_t n = ::write(fd, bytes.data() + done, bytes.size() - done);
    if (n < 0 && errno == EINTR) continue;
    if (n <= 0) return false;
    done += static_cast<size_t>(n);
  }
  return true;
}

// name (plain, in the current folder) gets exactly bytes, or stays as it was.
bool ReplaceFile(const std::string& name, const std::string& bytes) {
  std::string temporary = name + ".XXXXXX";
  const int fd = ::mkostemp(temporary.data(), O_CLOEXEC);
  if (fd < 0) return false;
  const bool written = WriteAll(fd, bytes);
  const bool closed = ::close(fd) == 0;
  if (written && closed && std::rename(temporary.c_str(), name.c_str()) == 0) return true;
  ::unlink(temporary.c_str());
  return false;
}

bool IsPlainCharacter(char c) {
  return (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9') || c == '.' ||
         c == '-' || c == '_';
}

}  // namespace

bool IsPlainFileName(const std::string& name) {
  if (name.empty() || name == "." || name == "..") return false;
  for (char c : name)
    if (!IsPlainCharacter(c)) return false;
  return true;
}

anUnpackResult UnpackAudioAttachment(const std::string& part, const std::string& name) {
  if (!IsPlainFileName(name)) return anUnpackResult::refused;
  std::string bytes;
  if (!DecodePart(part, bytes) || !ReplaceFile(name, bytes)) return anUnpackResult::failed;
  if (!ReplaceFile(audioCommandFileName, "playaiff " + name + "\n")) return anUnpackResult::failed;
  return anUnpackResult::unpacked;
}
