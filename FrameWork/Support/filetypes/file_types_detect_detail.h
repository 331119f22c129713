// Inside content detection: the helpers every content test shares — bounded
// reads of the head, the markup token reader, local element names, and the
// writers of the meta strings into the record's string area.
#pragma once
#include <cstdint>
#include <cstring>
#include <vector>

#include "FrameWork/Support/filetypes/file_types.h"
#include "FrameWork/Support/strings/xstring_next_word.h"

class xStringPool;

namespace file_types_detect {

// Length of the head (the used length of its block).
int head_length(const signature_control_s* control);
// A byte of the raw view; 0 past the readable block, as past a short head.
uint8_t raw_byte(const signature_control_s* control, int offset);
uint16_t raw_u16(const signature_control_s* control, int offset);
uint32_t raw_u32(const signature_control_s* control, int offset);
uint32_t raw_u32_be(const signature_control_s* control, int offset);
// 1 when the raw view holds `bytes` at offset.
bool raw_equals(const signature_control_s* control, int offset, const void* bytes, int count);

inline bool contains(const char* text, const char* part) { return std::strstr(text, part) != nullptr; }
inline bool starts_with(const char* text, const char* part) {
  return std::strncmp(text, part, std::strlen(part)) == 0;
}
bool contains_no_case(const char* text, const char* part);
void lower_case(char* text);

// Sets the record's description text (cut to its field).
void set_description(signature_control_s* control, const char* text);
// A test's verdict: the record takes the file type and, when given, its
// description.
inline void found(signature_control_s* control, uint32_t code, const char* description) {
  control->data->f_type = code;
  if (description) set_description(control, description);
}

// Stores text through the run's pool and points *field at it; the field keeps
// its value when the area is full.
void store_meta(signature_control_s* control, char** field, const char* text, int length = -1);
// Starts the string area afresh, as a test's private pool does: the used
// length back to the empty string at its start and every meta field there.
void restart_meta(signature_control_s* control);

// The markup token reader: xString::next_word in SGML mode over the head text.
class token_reader {
 public:
  token_reader(const char* text, int word_size, int extra_options = 0);
  // The token's length, or a negative code at the end of the text.
  int next();
  char* word() { return buffer.data(); }
  // A token that is neither a tag nor markup ("<!").
  bool is_text() const { return buffer[0] != '<' && buffer[1] != '!'; }
  bool is_tag() const { return buffer[0] == '<'; }
  next_word_s cursor{};

 private:
  std::vector<char> buffer;
  std::vector<char> text_copy;
};

// Lines of the head text through a private string pool: CR, LF, CR LF, LF CR
// and FF end a line; a longer line comes in pieces of the longest read less 8.
class line_reader {
 public:
  line_reader(const char* text, int length, int longest_read);
  ~line_reader();
  // 1 for a line with its ending, 2 for a last line the text's end cut off,
  // 0 at the end of the text.
  int next();
  char* line() { return buffer.data(); }
  int length = 0;

 private:
  xStringPool* pool;
  std::vector<char> buffer;
};

// The local name of a tag token (prefix dropped, a leading '/' kept, a
// comment stopping at "!--"), at most 255 characters.
void local_name(const char* token, char* name, int size = 256);
// The value of an attribute of a tag token into value ("" when absent).
bool tag_attribute(const char* token, const char* name, char* value, int size);
// The element's text up to the next tag (words joined by single blanks).
int collect_text(token_reader& reader, char* text, int size);

// The application record's legacy Section 16 switch.
bool legacy_section_16();

}  // namespace file_types_detect
