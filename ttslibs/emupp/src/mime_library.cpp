// Loading the MIME library by name at its first use.

#include "mime_library.h"

#include <dlfcn.h>

#include <iostream>

#include "cppbase/message.h"
#include "cppbase/message_list.h"

namespace {

// The library's run-time name: its major version is part of its interface.
const char* const libraryName = "libgmime-3.0.so.0";

// Function is deduced from the table field, so the pointer gets the signature that the GMime
// header declares for it. Nothing checks that the name string and the field belong together; that
// pairing is kept by hand in LoadMimeLibrary.
template <class Function>
bool Load(void* handle, const char* name, Function& entry) {
  entry = reinterpret_cast<Function>(dlsym(handle, name));
  return entry != nullptr;
}

}  // namespace

// Fills the table first and initialises last. After a false return the table may be partly filled,
// since the lookups stop at the first name not found, so no entry of it may be called.
bool LoadMimeLibrary(const char* name, aMimeLibrary& library) {
  // Never closed: the library keeps its types registered for the process.
  void* handle = dlopen(name, RTLD_NOW | RTLD_LOCAL);
  // Kept out of the table because it is called once, at the end of this function.
  void (*init)() = nullptr;
  // The g_type, g_object and g_free entries belong to GObject and GLib. They are found through the
  // same handle because dlsym also searches the libraries that the opened one depends on.
  const bool loaded = handle != nullptr &&
      Load(handle, "g_mime_stream_mem_new", library.streamMemNew) &&
      Load(handle, "g_mime_stream_mem_new_with_buffer", library.streamMemNewWithBuffer) &&
      Load(handle, "g_mime_stream_mem_get_byte_array", library.streamMemGetByteArray) &&
      Load(handle, "g_mime_stream_reset", library.streamReset) &&
      Load(handle, "g_mime_stream_write_to_stream", library.streamWriteToStream) &&
      Load(handle, "g_mime_parser_new_with_stream", library.parserNewWithStream) &&
      Load(handle, "g_mime_parser_construct_part", library.parserConstructPart) &&
      Load(handle, "g_mime_part_get_content", library.partGetContent) &&
      Load(handle, "g_mime_part_get_filename", library.partGetFilename) &&
      Load(handle, "g_mime_data_wrapper_write_to_stream", library.dataWrapperWriteToStream) &&
      Load(handle, "g_mime_data_wrapper_get_stream", library.dataWrapperGetStream) &&
      Load(handle, "g_mime_multipart_get_count", library.multipartGetCount) &&
      Load(handle, "g_mime_multipart_get_part", library.multipartGetPart) &&
      Load(handle, "g_mime_message_part_get_message", library.messagePartGetMessage) &&
      Load(handle, "g_mime_message_get_mime_part", library.messageGetMimePart) &&
      Load(handle, "g_mime_object_get_content_type", library.objectGetContentType) &&
      Load(handle, "g_mime_object_get_content_type_parameter", library.objectGetContentTypeParameter) &&
      Load(handle, "g_mime_object_get_header", library.objectGetHeader) &&
      Load(handle, "g_mime_object_get_header_list", library.objectGetHeaderList) &&
      Load(handle, "g_mime_content_type_get_media_type", library.contentTypeGetMediaType) &&
      Load(handle, "g_mime_content_type_get_media_subtype", library.contentTypeGetMediaSubtype) &&
      Load(handle, "g_mime_header_list_get_count", library.headerListGetCount) &&
      Load(handle, "g_mime_header_list_get_header_at", library.headerListGetHeaderAt) &&
      Load(handle, "g_mime_header_get_name", library.headerGetName) &&
      Load(handle, "g_mime_header_get_raw_value", library.headerGetRawValue) &&
      Load(handle, "g_mime_utils_header_decode_text", library.utilsHeaderDecodeText) &&
      Load(handle, "g_mime_part_get_type", library.partGetType) &&
      Load(handle, "g_mime_multipart_get_type", library.multipartGetType) &&
      Load(handle, "g_mime_message_part_get_type", library.messagePartGetType) &&
      Load(handle, "g_type_check_instance_is_a", library.typeCheckInstanceIsA) &&
      Load(handle, "g_object_unref", library.objectUnref) &&
      Load(handle, "g_free", library.free) &&
      Load(handle, "g_mime_init", init);
  if (!loaded) {
    // dlerror describes the failed dlopen and is asked only in that case. It may return null,
    // hence the fallback to an empty string in the message below.
    const char* reason = handle == nullptr ? dlerror() : "a function is missing";
    const aMessage message(35715, errorSeverity,
                           "[emupp.EnsureMimeLibrary] The MIME library \"%(1)\" could not be loaded "
                           "(%(2)); mail parts are read as they stand, undecoded.",
                           TTS_HERE, name, reason != nullptr ? reason : "");
    aMessageList list(false);
    list.addMessage(message);
    return false;
  }
  // Reached only with a complete table, so a library lacking a function is not initialised. GMime
  // must be initialised before its other functions are used.
  init();
  return true;
}

const aMimeLibrary* EnsureMimeLibrary() {
  // Both statics are set up by the first call, and the language makes concurrent first callers
  // wait for it. The failed result is kept as well as the good one, so there is no second attempt.
  // The table has to be declared before the flag, whose initialiser fills it.
  static aMimeLibrary library{};
  static const bool loaded = LoadMimeLibrary(libraryName, library);
  return loaded ? &library : nullptr;
}
