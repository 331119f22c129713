// The reads of a text document that the layers below the document models
// make: the string pool, the small XML reader, the token and CSV scanners,
// find tools and URI resolution walk a mapped_data line by line through
// these, which the documents folder defines.
#pragma once
#include <cstdint>

class mapped_data;

// The longest line a document holds, in characters.
constexpr int MD_MAX_LINE_LENGTH = 0xFFFFF;
// Line flag: the line is held as wide characters.
constexpr uint16_t MD_LINE_WIDE = 0x0800;
// Map flag (kept in the state): lines are read out as UTF-8.
constexpr uint64_t MD_MAP_UTF_8_OUTPUT = 0x40000;

namespace mapped_data_seam {

int read_line(mapped_data* document, int line, char* text, uint32_t* attributes, int* length);
int read_line(mapped_data* document, int line, char16_t* text, uint32_t* attributes, int* length);
int get_native_data_size(mapped_data* document, int line, int* size, int* attribute_count);
int get_line_flags(mapped_data* document, int line, uint16_t* flags);
const char* get_filename(const mapped_data* document);
// Null until the document's own path is set.
const char* get_path(const mapped_data* document);
int line_count(const mapped_data* document);
int longest_line(const mapped_data* document);
uint64_t state(const mapped_data* document);

}  // namespace mapped_data_seam
