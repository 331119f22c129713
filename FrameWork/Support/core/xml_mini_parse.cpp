// The small XML reader's walk: tokens from the scanner in markup mode, tags
// cracked into names and attributes, and the messages it sends to its log.
#include "FrameWork/Support/core/xml_mini_parse.h"

#include <cstdio>
#include <cstring>

#include "FrameWork/Support/strings/character_entities.h"
#include "FrameWork/Support/core/mapped_data_seam.h"
#include "FrameWork/Support/core/result_codes.h"
#include "FrameWork/Support/core/xml_mini_parse_data.h"
#include "FrameWork/Support/strings/xstring_ascii.h"
#include "FrameWork/Support/strings/xstring_pointer.h"
#include "FrameWork/Support/strings/xstring_shorten.h"

namespace text = xml_mini_parse_text;

namespace {

using xString::detail::is_white;

// Names are UTF-8: a byte above 127 begins a non-ASCII name character.
bool starts_attributes(char c) {
  return (c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z') || c == '_' || static_cast<unsigned char>(c) >= 0x80;
}

constexpr int TAG_TEXT_LIMIT = 64;
constexpr int SHORT_TOKEN_LIMIT = 60;  // longer tokens keep 57 characters and "..."
// trail_off keeps four bytes of its size back: a text of `limit` characters
// needs limit + 4.
constexpr int trail_size(int limit) { return limit + 4; }

}  // namespace

xml_mini_parse::xml_mini_parse() : object_size(sizeof(xml_mini_parse)), object_class{} {
  std::strcpy(object_class, "xml_mini_parse");
  space[0] = 0;
  name[0] = prefix[0] = local_name[0] = 0;
  tag_text[0] = 0;
  message[0] = 0;
  character_entities::initialize();
}

xml_mini_parse::~xml_mini_parse() = default;

int xml_mini_parse::is_valid_class(const xml_mini_parse* reader) {
  if (xString::is_bad_write_pointer(reader, static_cast<int>(sizeof(xml_mini_parse)))) return 0;
  if (reader->object_size != sizeof(xml_mini_parse)) return 0;
  return std::strncmp(reader->object_class, "xml_mini_parse", sizeof reader->object_class) == 0 ? 1 : 0;
}

int xml_mini_parse::initialize_parse(const char* source) {
  if (!source) return ERROR_PARAMETER;
  if (token_buffer.empty()) token_buffer.resize(TOKEN_LIMIT + 1);
  cursor = next_item_s{};
  cursor.flags = NW_OPTION_SGML;
  // The scanner only reads its data.
  cursor.data = const_cast<char*>(source);
  cursor.word = token_buffer.data();
  cursor.word_size = TOKEN_LIMIT + 1;
  cursor.space = space;
  cursor.space_size = SPACE_SIZE;
  document = nullptr;
  item_start = item_end = item_line = item_line_end = 0;
  counted_to = counted_lines = 0;
  token_buffer[0] = 0;
  tag_text[0] = 0;
  clear_element();
  return 0;
}

int xml_mini_parse::initialize_parse_copy(const char* source) {
  if (!source) return ERROR_PARAMETER;
  own_text.assign(source, source + std::strlen(source) + 1);
  return initialize_parse(own_text.data());
}

int xml_mini_parse::initialize_parse(mapped_data* source) {
  if (!source) return ERROR_PARAMETER;
  if (line_buffer.empty()) line_buffer.resize(xString::NW_ITEM_DATA_SIZE);
  line_buffer[0] = 0;
  int result = mapped_data_seam::read_line(source, 0, line_buffer.data(), nullptr, nullptr);
  if (result < 0) return result;
  initialize_parse(line_buffer.data());
  document = source;
  cursor.document = source;
  cursor.line = 0;
  // Messages name the document's file as their target.
  int target = 0;
  if (message_log && mapped_data_seam::get_filename(source)[0] && message_log->set_shared_string(mapped_data_seam::get_filename(source), &target) >= 0)
    entry.target = target;
  return 0;
}

int xml_mini_parse::read_token() {
  int result = document ? xString::next_word(&cursor) : xString::next_word(&cursor, 0);
  if (result >= 0) record_position();
  return result;
}

void xml_mini_parse::record_position() {
  item_start = cursor.start_x;
  item_end = cursor.end_x;
  if (document) {
    item_line = item_line_end = cursor.line;
    return;
  }
  // A text source is one block: lines are counted as the walk passes them.
  for (; counted_to < item_start && cursor.data[counted_to]; ++counted_to)
    if (cursor.data[counted_to] == '\n') ++counted_lines;
  item_line = item_line_end = counted_lines;
}

void xml_mini_parse::clear_element() {
  name[0] = prefix[0] = local_name[0] = 0;
  attributes_read = 0;
  empty_element = false;
}

const char* xml_mini_parse::shortened_token(char* area) const {
  xString::trail_off(token(), area, trail_size(SHORT_TOKEN_LIMIT));
  return area;
}

int xml_mini_parse::next_item(int no_crack) {
  for (;;) {
    int result = read_token();
    if (result < 0) return result;
    const char* t = token();
    if (std::strncmp(t, "<!--", 4) == 0) continue;
    if (t[0] == '<') {
      ++tags_read;
      xString::trail_off(t, tag_text, trail_size(TAG_TEXT_LIMIT));
      if (!no_crack) return crack_element();
    } else {
      ++texts_read;
      tag_text[0] = 0;
    }
    clear_element();
    return 0;
  }
}

int xml_mini_parse::next_element(int no_crack) {
  for (;;) {
    int result = next_item(no_crack);
    if (result < 0) return result;
    if (name[0]) return 0;
  }
}

int xml_mini_parse::find_element(const char* wanted) {
  if (!wanted) return ERROR_PARAMETER;
  for (;;) {
    int result = next_element(0);
    if (result < 0) return result;
    if (std::strcmp(name, wanted) == 0) return 0;
  }
}

// Step 3 of cracking: the tag name after '<' and white space, up to white
// space, '>', a '/' past its first character or the token's end; "!--"
// alone. The offset after the name, or ERROR_OVERFLOW with the name cut.
int xml_mini_parse::copy_tag_name(const char* tag, char* out, bool report_overflow) {
  const char* start = tag + 1;
  while (is_white(*start)) ++start;
  const char* p = start;
  if (std::strncmp(p, "!--", 3) == 0) {
    p += 3;
  } else {
    while (*p && !is_white(*p) && *p != '>' && !(*p == '/' && p != start)) ++p;
  }
  size_t length = static_cast<size_t>(p - start);
  if (length > static_cast<size_t>(MAX_NAME)) {
    std::memcpy(out, start, MAX_NAME);
    out[MAX_NAME] = 0;
    if (report_overflow) {
      char area[trail_size(SHORT_TOKEN_LIMIT)];
      log_warning(text::name_overflow, shortened_token(area));
    }
    return ERROR_OVERFLOW;
  }
  std::memcpy(out, start, length);
  out[length] = 0;
  return static_cast<int>(p - tag);
}

int xml_mini_parse::crack_element() {
  clear_element();
  const char* t = token();
  if (t[0] != '<') return ERROR_EOD;
  empty_element = xString::sgml_is_empty_element(t) != 0;
  int after_name = copy_tag_name(t, name, true);
  if (after_name < 0) return after_name;
  int result = xString::sgml_get_qname_parts(name, prefix, sizeof prefix, local_name, sizeof local_name);
  if (result < 0) {
    char area[trail_size(SHORT_TOKEN_LIMIT)];
    log_warning(text::qname_overflow, shortened_token(area));
    return result;
  }
  // End tags, declarations, processing instructions and names that cannot
  // start an element carry no attributes.
  if (!starts_attributes(local_name[0])) return 0;
  const char* rest = t + after_name;
  attribute_text.assign(rest, rest + std::strlen(rest) + 1);
  result = xString::sgml_get_attributes(attribute_text.data(), attributes, MAX_ATTRIBUTES, &attributes_read);
  return result < 0 ? result : 0;
}

int xml_mini_parse::find_attribute(const char* attribute_name) const {
  return xString::sgml_find_attribute(attributes, attributes_read, attribute_name, -1, 1);
}

int xml_mini_parse::find_attribute_by_value(const char* pattern, int start) const {
  return xString::sgml_find_attribute_by_value(attributes, attributes_read, pattern, start);
}

int xml_mini_parse::log_unexpected_tag() {
  return log_error(text::unexpected_tag, item_line + 1, tag_text);
}

int xml_mini_parse::log_unexpected_text() {
  char area[trail_size(SHORT_TOKEN_LIMIT)];
  return log_error(text::unexpected_text, item_line + 1, shortened_token(area));
}

int xml_mini_parse::log_error(const char* format, ...) {
  va_list args;
  va_start(args, format);
  int result = report(LEVEL_ERROR, format, args);
  va_end(args);
  return result;
}

int xml_mini_parse::log_warning(const char* format, ...) {
  va_list args;
  va_start(args, format);
  int result = report(LEVEL_WARNING, format, args);
  va_end(args);
  return result;
}

int xml_mini_parse::log_message(const char* format, ...) {
  va_list args;
  va_start(args, format);
  int result = report(LEVEL_MESSAGE, format, args);
  va_end(args);
  return result;
}

int xml_mini_parse::report(int level, const char* format, va_list args) {
  if (level == LEVEL_ERROR) ++errors;
  if (level == LEVEL_WARNING) ++warnings;
  char area[MESSAGE_SIZE];
  std::vsnprintf(area, sizeof area, format ? format : "", args);
  const char* head = level == LEVEL_ERROR ? text::error_prefix : level == LEVEL_WARNING ? text::warning_prefix : "";
  if (*head && std::strstr(area, head)) head = "";
  // A text that fills the area loses its end to the prefix; only a format
  // that fails leaves the message empty.
  if (std::snprintf(message, sizeof message, "%s%s", head, area) < 0) message[0] = 0;
  return send_to_log(level, message);
}

// The one place that hands a message to the attached log, with the current
// item's position.
int xml_mini_parse::send_to_log(int level, const char* text) {
  if (!message_log) return 0;
  entry.type = static_cast<uint32_t>(level);
  entry.sx = item_start;
  entry.sy = item_line;
  return message_log->add_message(&entry, "%s", text);
}
