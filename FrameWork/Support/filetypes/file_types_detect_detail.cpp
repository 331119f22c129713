// The helpers shared by the content tests: bounded head reads, the markup
// token reader, local names, attributes and the meta-string writers.
#include "FrameWork/Support/filetypes/file_types_detect_detail.h"

#include <cstdio>

#include "FrameWork/Support/core/app_record.h"
#include "FrameWork/Support/core/mem.h"
#include "FrameWork/Support/core/result_codes.h"
#include "FrameWork/Support/core/string_pool.h"
#include "FrameWork/Support/strings/xstring_ascii.h"
#include "FrameWork/Support/strings/xstring_sgml_tag.h"

namespace file_types_detect {

// Reads the head's bytes and splits its text into tokens, tags, attributes and lines for the
// content tests, then writes their results into the record. The raw_ readers share one bound, so a
// test may probe past the end without checking the length first. token_reader keeps the scan
// position in its cursor, which collect_text also moves on, so both can be used in turn on one
// reader. store_meta writes through the run's pool, and a test that wants an empty string area
// must call restart_meta before it.
int head_length(const signature_control_s* control) {
  return control->head ? control->head->used : 0;
}

namespace {

// Bytes of the raw view that may be read: the head's block, whose bytes past
// a short head are zero.
int raw_readable(const signature_control_s* control) {
  if (!control->raw || !control->head || !control->head->pointer) return 0;
  const uint8_t* block = static_cast<const uint8_t*>(control->head->pointer);
  // Widened to 64 bits before the multiplication so a large block cannot overflow int. An element
  // size of zero or less counts as 1.
  int64_t block_size = int64_t(control->head->allocated) * (control->head->element_size > 0 ? control->head->element_size : 1);
  int64_t offset = control->raw - block;
  // The raw view may start inside the block: 3 bytes into a block of 4096 leaves 4093 readable. A
  // view that lies outside the block falls back to the head's used length.
  if (offset < 0 || offset > block_size) return head_length(control);
  return int(block_size - offset);
}

}  // namespace

uint8_t raw_byte(const signature_control_s* control, int offset) {
  if (offset < 0 || offset >= raw_readable(control)) return 0;
  return control->raw[offset];
}

uint16_t raw_u16(const signature_control_s* control, int offset) {
  // Little-endian: the bytes 0x50 0x4B give 0x4B50. When the second byte lies past the end it
  // counts as 0 and the first still stands.
  return uint16_t(raw_byte(control, offset) | raw_byte(control, offset + 1) << 8);
}

uint32_t raw_u32(const signature_control_s* control, int offset) {
  return uint32_t(raw_u16(control, offset)) | uint32_t(raw_u16(control, offset + 2)) << 16;
}

uint32_t raw_u32_be(const signature_control_s* control, int offset) {
  return uint32_t(raw_byte(control, offset)) << 24 | uint32_t(raw_byte(control, offset + 1)) << 16 |
         uint32_t(raw_byte(control, offset + 2)) << 8 | raw_byte(control, offset + 3);
}

bool raw_equals(const signature_control_s* control, int offset, const void* bytes, int count) {
  const uint8_t* b = static_cast<const uint8_t*>(bytes);
  // The whole range must be readable; unlike raw_byte, nothing is padded with zeros here.
  if (offset < 0 || offset + count > raw_readable(control)) return false;
  return std::memcmp(control->raw + offset, b, size_t(count)) == 0;
}

bool contains_no_case(const char* text, const char* part) {
  size_t n = std::strlen(part);
  for (const char* t = text; *t; t++) {
    size_t i = 0;
    while (i < n && t[i] && xString::detail::ascii_lower(t[i]) == xString::detail::ascii_lower(part[i])) i++;
    if (i == n) return true;
  }
  // Reached with an empty part only when the text is empty too, since the loop already matches an
  // empty part at the first character.
  return n == 0;
}

void lower_case(char* text) {
  for (char* c = text; *c; c++) *c = xString::detail::ascii_lower(*c);
}

void set_description(signature_control_s* control, const char* text) {
  std::snprintf(control->data->type_desc, sizeof control->data->type_desc, "%s", text);
}

void store_meta(signature_control_s* control, char** field, const char* text, int length) {
  if (!control->pool || !text) return;
  char* address = nullptr;
  if (length < 0) length = int(std::strlen(text));
  if (control->pool->put_string(text, length, &address) >= 0 && address) *field = address;
}

void restart_meta(signature_control_s* control) {
  file_data_s* data = control->data;
  data->string_area[0] = 0;
  for (char** field : {&data->author, &data->comments, &data->description, &data->keywords, &data->options,
                       &data->subject, &data->title})
    *field = data->string_area;
  // The used length starts at 1, not 0, so the next string lands behind the empty string that the
  // fields now share.
  if (control->pool) control->pool->set_pool_pointer(data->string_area, 1, sizeof data->string_area);
}

token_reader::token_reader(const char* text, int word_size, int extra_options) : buffer(size_t(word_size) + 2, 0) {
  cursor.data = const_cast<char*>(text);  // the scanner only reads it
  cursor.word = buffer.data();
  cursor.word_size = word_size;
  cursor.flags = NW_OPTION_SGML | uint32_t(extra_options);
}

int token_reader::next() {
  // Both bytes are cleared because is_text looks at two. After a negative result the word is
  // empty, so is_tag is false.
  buffer[0] = buffer[1] = 0;
  int result = xString::next_word(&cursor, 0);
  if (result < 0) buffer[0] = 0;
  return result;
}

line_reader::line_reader(const char* text, int length, int longest_read)
    : pool(new xStringPool("file_types")), buffer(size_t(longest_read) + 8, 0) {
  // The pool works on the caller's text itself, which must therefore outlive the reader.
  pool->set_pool_pointer(const_cast<char*>(text), length, length);  // read only
  pool->set_max_read_size(longest_read);
}

line_reader::~line_reader() { delete pool; }

int line_reader::next() {
  int result = pool->read_line(buffer.data(), &length);
  if (result == ERROR_EOD || result == ERROR_PARAMETER) return 0;
  return result == xStringPool::READ_LINE_NO_END ? 2 : 1;
}

void local_name(const char* token, char* name, int size) {
  int n = 0;
  name[0] = 0;
  if (*token != '<') return;
  const char* p = token + 1;
  while (*p == ' ' || *p == '\t' || *p == '\r' || *p == '\n' || *p == '\f' || *p == '\b') p++;
  // "</x:b>" collects "/x", falls back to "/" at the colon and ends as "/b"; "<br/>" stops at the
  // slash and gives "br".
  for (; *p && n < size - 1; p++) {
    char c = *p;
    if (c == ' ' || c == '\t' || c == '\r' || c == '\n' || c == '\f' || c == '>') break;
    if (c == '/' && n > 0) break;
    if (c == ':') {
      // a prefix is dropped; the '/' of an end tag stays
      n = (n > 0 && name[0] == '/') ? 1 : 0;
      continue;
    }
    name[n++] = c;
    // strncmp, because name has no terminating zero yet. "<!--note" gives "!--".
    if (n == 3 && std::strncmp(name, "!--", 3) == 0) break;
  }
  name[n] = 0;
}

bool tag_attribute(const char* token, const char* name, char* value, int size) {
  // Emptied first, so a caller that ignores the result still compares against a valid string.
  value[0] = 0;
  if (*token != '<') return false;
  // The parser gets a writable copy, which keeps the caller's token whole; the value is copied out
  // before this copy goes.
  std::vector<char> copy(token, token + std::strlen(token) + 1);
  xString::sgml_attrib_s attributes[129];
  int count = xString::sgml_get_attributes(copy.data(), attributes, 129);
  if (count <= 0) {
    // a damaged attribute list still gives the attributes before the damage
    int n = 0;
    while (n < 128 && attributes[n].name) n++;
    if (n == 0) return false;
  }
  int index = xString::sgml_find_attribute(attributes, name, -1, 0);
  if (index < 0 || !attributes[index].value) return false;
  std::snprintf(value, size_t(size), "%s", attributes[index].value);
  return true;
}

int collect_text(token_reader& reader, char* text, int size) {
  text[0] = 0;
  int result = xString::sgml_collect_text(&reader.cursor, text, size, 0, nullptr);
  return result < 0 ? 0 : int(std::strlen(text));
}

bool legacy_section_16() { return (support::app()->flags & APP_FLAG_LEGACY_SECTION_16) != 0; }

}  // namespace file_types_detect
