// The small XML reader: walks simple XML (settings files, server answers,
// small data files) item by item over the token scanner, without a tree.
// Messages about bad input go to an optional message log with line numbers.
#pragma once
#include <cstdarg>
#include <cstdint>
#include <string_view>
#include <vector>

#include "FrameWork/Support/core/message_log.h"
#include "FrameWork/Support/strings/xstring_next_item.h"
#include "FrameWork/Support/strings/xstring_sgml.h"

class mapped_data;

class xml_mini_parse {
 public:
  static constexpr int MAX_NAME = 1279;
  static constexpr int MAX_PREFIX = 255;
  static constexpr int MAX_LOCAL = 1024;
  static constexpr int MAX_ATTRIBUTES = 200;
  static constexpr int TOKEN_LIMIT = 0x3FFFFF;
  static constexpr int SPACE_SIZE = 1024;
  static constexpr int MESSAGE_SIZE = 4096;
  // Levels of the messages given to the log.
  static constexpr int LEVEL_MESSAGE = 1;
  static constexpr int LEVEL_WARNING = 3;
  static constexpr int LEVEL_ERROR = 4;

  xml_mini_parse();
  ~xml_mini_parse();
  xml_mini_parse(const xml_mini_parse&) = delete;
  xml_mini_parse& operator=(const xml_mini_parse&) = delete;

  static int is_valid_class(const xml_mini_parse* reader);

  int initialize_parse(const char* text);
  int initialize_parse(mapped_data* document);
  // As the text form, over a copy the reader keeps for as long as it lives.
  int initialize_parse_copy(const char* text);

  int next_item(int no_crack);
  int next_element(int no_crack);
  int find_element(const char* name);
  int crack_element();
  int find_attribute(const char* name) const;
  int find_attribute_by_value(const char* pattern, int start) const;

  // The content up to the closing tag of `element` (a qualified name; null
  // for the current element's).
  int load_content(char* out, int size, int* pos, const char* element = nullptr);
  int load_content_no_tags(char* out, int size, int* pos);
  int load_html_content(char* out, int size, int* pos, const char* element = nullptr);

  int log_unexpected_tag();
  int log_unexpected_text();
  int log_error(const char* format, ...) __attribute__((format(printf, 2, 3)));
  int log_warning(const char* format, ...) __attribute__((format(printf, 2, 3)));
  int log_message(const char* format, ...) __attribute__((format(printf, 2, 3)));

  // The current item and element.
  const char* token() const { return token_buffer.data(); }
  const char* element_name() const { return name; }
  const char* element_prefix() const { return prefix; }
  const char* element_local_name() const { return local_name; }
  int attribute_count() const { return attributes_read; }
  const xString::sgml_attrib_s& attribute(int index) const { return attributes[index]; }
  bool is_empty_element() const { return empty_element; }
  int line_number() const { return item_line; }  // 0-based
  int start_position() const { return item_start; }
  int end_position() const { return item_end; }
  // The white space that stood before the current item (cut to the
  // reader's space buffer).
  std::string_view space_before() const {
    return {space, static_cast<size_t>(cursor.space_count < 0 ? 0 : cursor.space_count < SPACE_SIZE - 1 ? cursor.space_count : SPACE_SIZE - 1)};
  }
  int end_line_number() const { return item_line_end; }
  // Moves the position that messages report (a fault found after reading
  // past the element it concerns).
  void set_reported_position(int x, int line) {
    item_start = x;
    item_line = line;
  }
  int tag_count() const { return tags_read; }
  int text_count() const { return texts_read; }
  int error_count() const { return errors; }
  int warning_count() const { return warnings; }
  // The last message formatted for the log, prefix included.
  const char* last_message() const { return message; }

  uint32_t object_size;
  char object_class[16];
  class log* message_log = nullptr;  // attached by the caller; null for none

 private:
  enum class content_mode { text, no_tags, html };

  int read_token();
  void record_position();
  void clear_element();
  int copy_tag_name(const char* tag, char* out, bool report);
  int load(content_mode mode, char* out, int size, int* pos, const char* element = nullptr);
  int report(int level, const char* format, va_list args);
  int send_to_log(int level, const char* text);
  const char* shortened_token(char* area) const;

  next_item_s cursor{};
  mapped_data* document = nullptr;
  std::vector<char> token_buffer;
  std::vector<char> line_buffer;
  std::vector<char> attribute_text;
  std::vector<char> own_text;
  char space[SPACE_SIZE];
  int item_start = 0;
  int item_end = 0;
  int item_line = 0;
  int item_line_end = 0;
  int counted_to = 0;  // text source: line feeds counted up to here
  int counted_lines = 0;
  int tags_read = 0;
  int texts_read = 0;
  char name[MAX_NAME + 1];
  char prefix[MAX_PREFIX + 1];
  char local_name[MAX_LOCAL + 1];
  xString::sgml_attrib_s attributes[MAX_ATTRIBUTES];
  int attributes_read = 0;
  bool empty_element = false;
  int errors = 0;
  int warnings = 0;
  char tag_text[68];
  char message[MESSAGE_SIZE];
  log_entry_s entry{};
};
