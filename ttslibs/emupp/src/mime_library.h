#pragma once
// The MIME library is loaded and set up once per process, by whichever user
// comes first, and only then: most channels never read mail, and loading it
// with the engine (it brings a dozen libraries of its own) was most of the
// engine's start-up. Its types come from its header; its functions are only
// called through this table, never linked.

#include <gmime/gmime.h>

struct aMimeLibrary {
  // Each entry has the type of the library function of that name.
  decltype(&g_mime_stream_mem_new) streamMemNew;
  decltype(&g_mime_stream_mem_new_with_buffer) streamMemNewWithBuffer;
  decltype(&g_mime_stream_mem_get_byte_array) streamMemGetByteArray;
  decltype(&g_mime_stream_reset) streamReset;
  decltype(&g_mime_stream_write_to_stream) streamWriteToStream;
  decltype(&g_mime_parser_new_with_stream) parserNewWithStream;
  decltype(&g_mime_parser_construct_part) parserConstructPart;
  decltype(&g_mime_part_get_content) partGetContent;
  decltype(&g_mime_part_get_filename) partGetFilename;
  decltype(&g_mime_data_wrapper_write_to_stream) dataWrapperWriteToStream;
  decltype(&g_mime_data_wrapper_get_stream) dataWrapperGetStream;
  decltype(&g_mime_multipart_get_count) multipartGetCount;
  decltype(&g_mime_multipart_get_part) multipartGetPart;
  decltype(&g_mime_message_part_get_message) messagePartGetMessage;
  decltype(&g_mime_message_get_mime_part) messageGetMimePart;
  decltype(&g_mime_object_get_content_type) objectGetContentType;
  decltype(&g_mime_object_get_content_type_parameter) objectGetContentTypeParameter;
  decltype(&g_mime_object_get_header) objectGetHeader;
  decltype(&g_mime_object_get_header_list) objectGetHeaderList;
  decltype(&g_mime_content_type_get_media_type) contentTypeGetMediaType;
  decltype(&g_mime_content_type_get_media_subtype) contentTypeGetMediaSubtype;
  decltype(&g_mime_header_list_get_count) headerListGetCount;
  decltype(&g_mime_header_list_get_header_at) headerListGetHeaderAt;
  decltype(&g_mime_header_get_name) headerGetName;
  decltype(&g_mime_header_get_raw_value) headerGetRawValue;
  decltype(&g_mime_utils_header_decode_text) utilsHeaderDecodeText;
  decltype(&g_mime_part_get_type) partGetType;
  decltype(&g_mime_multipart_get_type) multipartGetType;
  decltype(&g_mime_message_part_get_type) messagePartGetType;
  decltype(&g_type_check_instance_is_a) typeCheckInstanceIsA;
  decltype(&g_object_unref) objectUnref;
  decltype(&g_free) free;

  bool isA(void* object, GType (*typeOf)()) const {
    return object != nullptr && typeCheckInstanceIsA(static_cast<GTypeInstance*>(object), typeOf());
  }
  bool isPart(void* object) const { return isA(object, partGetType); }
  bool isMultipart(void* object) const { return isA(object, multipartGetType); }
  bool isMessagePart(void* object) const { return isA(object, messagePartGetType); }
};

// The loaded and initialised library; null when it cannot be loaded, after
// message 35715 has been printed once. Its users then read their input as it
// stands, undecoded.
const aMimeLibrary* EnsureMimeLibrary();

// Loads and initialises the library of that name into `library`; false,
// after message 35715, when it cannot be loaded or lacks a function.
bool LoadMimeLibrary(const char* name, aMimeLibrary& library);

// The library for code that runs only after EnsureMimeLibrary gave it.
inline const aMimeLibrary& MimeLibrary() { return *EnsureMimeLibrary(); }

// The library's checked casts are calls into it; the checks are made with
// isA where the type is not known.
template <class Type>
Type* MimeCast(void* object) {
  return static_cast<Type*>(object);
}
