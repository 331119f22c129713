// csvString: the system's one reader and writer of comma-separated values.
// A reader walks the fields of one record it borrows; the writers are static.
#pragma once
#include <cstdint>

// field_flags of a reader: the low 16 bits hold the raw length of the last
// field, the rest say how it was read.
constexpr uint32_t CSV_FIELD_LENGTH_MASK = 0x0000FFFF;
constexpr uint32_t CSV_FIELD_QUOTED = 0x00010000;
constexpr uint32_t CSV_FIELD_RECORD_END = 0x00020000;
constexpr uint32_t CSV_FIELD_UNCLOSED = 0x00040000;
constexpr uint32_t CSV_FIELD_DOUBLED_QUOTES = 0x00080000;

// Flags of append_field: the low byte is the delimiter (0 for ',').
constexpr uint32_t CSV_APF_DELIMITER_MASK = 0x000000FF;
constexpr uint32_t CSV_APF_QUOTE_AS_REQUIRED = 0x00001000;

// The size limit of a record or field written when the caller gives none.
constexpr int CSV_DEFAULT_LIMIT = 1048575;

// One field seen where it stands in its record; a null text ends an array.
struct csv_field_s {
  char* text;
  int32_t start;
  int32_t length;  // raw length: between the quotes, doubled quotes counted twice
  uint32_t flags;
};

class csvString {
 public:
  // Called when the record ends inside an enclosed field, with the index of
  // the end: 0 or more when it made the record longer, negative to stop.
  typedef int (*supplement_function)(csvString* reader, int end);

  csvString() = default;

  // Reading. The record is borrowed, never copied or freed; only
  // translate_fields (string pointers), normalize_field_strings and a
  // supplement write into it.
  int set_record(const char* text);
  int get_field(char* buffer, int size = 0, int keep_blanks = 0);
  int get_field(uint16_t* value);
  int get_field(uint32_t* value);
  int get_field(uint64_t* value);
  int get_field(int32_t* value);
  int get_field_count(uint32_t* final_flags = nullptr);
  int translate_fields(char** fields, int count, int stop_index);
  int translate_fields(csv_field_s* fields, int count, int stop_index);
  static int normalize_field_strings(csv_field_s* fields, int count);
  static int get_field_string(const csv_field_s* field, char* buffer, int size);

  int is_last_field();
  int is_last_record();
  int skip_to_field();
  char* get_read_pointer();
  int set_read_index(int index);
  int get_read_index() const { return read_index; }
  int get_field_pos(int* start, int* end) const;
  int get_field_flags(uint32_t* flags) const;

  // Writing. Sizes of 0 stand for CSV_DEFAULT_LIMIT.
  static int append_field(const char* text, char* record, int* position = nullptr, int limit = 0,
                          uint32_t flags = 0);
  static int append_field(uint64_t value, char* record, int* position = nullptr, int limit = 0,
                          uint32_t flags = 0);
  static int append_field(const uint64_t* value, char* record, int* position = nullptr, int limit = 0,
                          uint32_t flags = 0);
  static int append_field(uint32_t value, char* record, int* position = nullptr, int limit = 0,
                          uint32_t flags = 0);
  static int append_field(int32_t value, char* record, int* position = nullptr, int limit = 0,
                          uint32_t flags = 0);
  static int create_field(const char* text, char* output, int limit = 0);
  static int tab_to_csv(const char* line, char* output, int output_size = 0);
  static int fields_to_csv(const csv_field_s* fields, char* output, int output_size = 0);
  static int is_encapsulation_required(const char* text);
  // size 0 trusts the caller's buffer to hold the grown text.
  static int encapsulate_if_required(char* text, int size = 0);

  char* record = nullptr;
  int32_t read_index = 0;
  int32_t field_start = 0;
  int32_t field_end = 0;
  uint32_t field_flags = 0;
  char delimiter = ',';
  supplement_function supplement = nullptr;
  // Context of the supplement's owner; the reader only keeps it.
  int32_t supplement_line = 0;
  int32_t supplement_lines_added = 0;
  void* supplement_document = nullptr;
  char* supplement_buffer = nullptr;

 private:
  // Where the characters of a field go: a buffer of `size` bytes, or nowhere
  // when the field is only passed over.
  struct field_sink {
    char* buffer;
    int limit;  // characters the buffer holds besides its terminator
    int stored = 0;

    // False when the character does not fit; the field stops there.
    bool put(char c) {
      if (buffer == nullptr) return true;
      if (stored >= limit) return false;
      buffer[stored++] = c;
      return true;
    }
    // Stores up to n characters of a run; the count stored.
    int put_run(const char* from, int n) {
      if (buffer == nullptr) return n;
      if (n > limit - stored) n = limit - stored;
      for (int i = 0; i < n; ++i) buffer[stored + i] = from[i];
      stored += n;
      return n;
    }
    void finish() {
      if (buffer != nullptr) buffer[stored] = 0;
    }
  };

  int read_field(field_sink& sink, bool keep_blanks);
  int read_at_end();
  int read_enclosed(field_sink& sink, int at);
  int read_plain(field_sink& sink, int at);
  void pass_delimiter(int from);
  int overflow_at(field_sink& sink, int index);
  int read_number(char* buffer);
  int skip_blanks();
};
