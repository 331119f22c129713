// The documents folder's side of the seam the layers below read documents
// through (core/mapped_data_seam.h).
#include "FrameWork/Support/core/mapped_data_seam.h"

#include "FrameWork/Support/documents/mapped_data.h"

namespace mapped_data_seam {

// Forwards calls to the mapped_data object passed in, which must not be null, so that the layers
// below can read documents without the class definition; results and error codes come back
// unchanged.
int read_line(mapped_data* document, int line, char* text, uint32_t* attributes, int* length) {
  return document->read_line(line, text, attributes, length);
}

int read_line(mapped_data* document, int line, char16_t* text, uint32_t* attributes, int* length) {
  return document->read_line(line, text, attributes, length);
}

// The size counts stored units, not UTF-8 bytes: a wide line of 10 units may need 30 bytes when
// read as char.
int get_native_data_size(mapped_data* document, int line, int* size, int* attribute_count) {
  return document->get_native_data_size(line, size, attribute_count);
}

int get_line_flags(mapped_data* document, int line, uint16_t* flags) {
  return document->get_line_flags(line, flags);
}

const char* get_filename(const mapped_data* document) { return document->get_filename(); }

const char* get_path(const mapped_data* document) { return document->get_path(); }

// Line numbers start at 0, so the last line is this count less one.
int line_count(const mapped_data* document) { return document->line_count; }

int longest_line(const mapped_data* document) { return document->longest_line; }

// MD_STATE and MD_MAP bits share this word, so test it with a mask.
uint64_t state(const mapped_data* document) { return document->state; }

}  // namespace mapped_data_seam
