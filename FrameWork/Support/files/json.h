// The JSON reader: a text, a file or the header of a JSON Web Token is read
// into a flat table of 13-byte element records, which answers questions by
// element index or by an object-notation path ("obj.a[1]"). It never writes.
#pragma once
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "FrameWork/Support/files/input_stream.h"
#include "FrameWork/Support/core/mem.h"

class progress;

// Element types (the script SDK's values).
constexpr int JSON_DATA_TYPE_NULL = 0;
constexpr int JSON_DATA_TYPE_STRING = 1;
constexpr int JSON_DATA_TYPE_NUMBER = 2;
constexpr int JSON_DATA_TYPE_OBJECT = 3;
constexpr int JSON_DATA_TYPE_ARRAY = 4;
constexpr int JSON_DATA_TYPE_BOOL = 5;

constexpr int JSON_ELEMENT_SIZE = 13;
// Containers nested deeper than this end the load with ERROR_SYNTAX, so
// that hostile input cannot exhaust the stack.
constexpr int JSON_MAX_DEPTH = 512;
// The default size of the message buffer of the path look-up.
constexpr int JSON_MESSAGE_SIZE = 1024;

class json {
 public:
  json();
  virtual ~json();
  json(const json&) = delete;
  json& operator=(const json&) = delete;

  // Each load appends its elements after those already held.
  int load_string(const char* text, ::progress* progress = nullptr);
  int load_file(const char* name, ::progress* progress = nullptr);
  int load_jwt_header(const char* token, ::progress* progress = nullptr);

  int get_object_type(int index);
  int is_element_index_in_range(int index);
  int is_item_index_in_range(int index, int item);
  int get_element_count() const { return element_block.used; }
  // Member or item count of an object or array; 0 for other elements.
  int get_item_count(int index);

  int get_string_value(int index, char* buffer, int size);
  // A string element's text in the store (not NUL-terminated) and its
  // length; null for another element.
  const char* get_string_text(int index, int* length);
  // A boolean element's value, 0 or 1 (0 for another element).
  int get_boolean(int index);
  // 1 for a number element held as a double, 0 otherwise.
  int is_float_number(int index);
  // The key and value element numbers of an object's member-th member, or
  // the element number of an array's item-th item (the key is then -1):
  // 0, ERROR_RANGE outside the list, ERROR_CONTEXT for another element.
  int get_entry(int index, int entry, int* key, int* value);
  int get_numeric_value(int index, int* out);
  int get_numeric_value(int index, long long* out);
  int get_numeric_value(int index, float* out);
  int get_numeric_value(int index, double* out);

  int find_key_in_object(int object, const char* key, int* value_index);
  int find_key_in_object(int object, const char* key, int* value_index, int type);

  // The element a path reaches, or an error with its message in `message`
  // (which holds `message_size` bytes; null uses an internal buffer).
  int get_element_using_object_notation(const char* path, char* message, int message_size = JSON_MESSAGE_SIZE);
  int get_element(const char* path, char* message, int message_size = JSON_MESSAGE_SIZE);

  static int is_delimiter(char c);
  static int is_trailing_delimiter(char c);
  static int is_white_space(char c);
  // 0 "null", 1 "true", 2 "false", else ERROR_EOD.
  static int word_to_json_token(const char* token);

 protected:
  virtual int load();
  virtual int load_element();
  virtual int get_next_word();

  int start_next_element();
  int test_realloc_ele(int needed);
  int test_realloc_dat(int needed);
  int add_to_dat(const char* bytes, int count);

  int process_null_element();
  int process_bool_element(int value);
  int process_number_element();
  int process_string_element();
  int process_object_element();
  int process_array_element();

  uint32_t object_size = sizeof(json);
  const char* class_name = "json";
  mem_acd_s text_block{};
  int text_grow_count = 0;
  char* text = nullptr;
  mem_acd_s element_block{};
  int element_grow_count = 0;
  char* elements = nullptr;
  std::unique_ptr<iStream> stream;
  ::progress* progress = nullptr;
  int position = 0;
  std::string token;
  int size_estimate = 1;

 private:
  int begin_load(::progress* window);
  void close_stream();
  char* record(int index) const { return elements + int64_t(index) * JSON_ELEMENT_SIZE; }
  int add_record(int type);
  int read_escape();
  int32_t* allocate_list(size_t entries);
  // The hot paths of the tokenizer, kept inline.
  int next_char(char* c) {
    const int result = stream->get_next_char(c, &last_char_at);
    if (result >= 0) position = last_char_at;
    return result;
  }
  void put_back() { stream->set_position(last_char_at); }
  int append_text_byte(char c) {
    if (text_block.used + 1 >= text_block.allocated) {
      if (const int result = test_realloc_dat(1); result < 0) return result;
    }
    text[text_block.used++] = c;
    return 0;
  }
  int finish_list(int index, const int32_t* entries, int count, int per_entry);
  int list_entry(int index, int entry, int per_entry, int slot);
  int path_step_key(int current, const std::string& key, std::string& message);
  int path_step_index(int current, const std::string& index_token, std::string& message);

  // Member and item lists are carved from large chunks that live as long
  // as the object, rather than allocated one by one.
  std::vector<std::unique_ptr<int32_t[]>> list_chunks;
  size_t chunk_used = 0;
  size_t chunk_capacity = 0;
  int depth = 0;
  int last_char_at = 0;
  std::string jwt_bytes;
  char internal_message[JSON_MESSAGE_SIZE] = {};
};
