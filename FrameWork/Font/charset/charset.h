// Character-set translation: process-wide table sets that map the
// characters of 8-bit sets and symbol fonts to Unicode and Unicode back to
// ANSI or plain ASCII, and the `charset` translator that picks a set by
// font name and Windows character-set code, translates characters and
// strings and keeps a log of the characters it could not render well.
#pragma once
#include <cstdint>
#include <string>
#include <vector>

#include "Platform/win_types.h"

class log;
struct log_entry_s;
class xStringPool;
class data_sheet;

// One table set (the header of a set text).
struct charset_set_s {
  char set_name[128];
  char font_name[128];
  uint32_t charset;
  char default_quality;
  int32_t first_char;  // index of the set's first character record
  int32_t char_count;
};

// A source font of the GDI translate tables: its block of the index table
// covers its codes from the lowest to the highest.
struct gdix_font_s {
  char source_font[48];
  int32_t block_start;
  int32_t lowest;
  int32_t highest;
};

// A translation: the source code is drawn as the result code in the result
// font (empty: the caller's own), with the scale.
struct gdix_record_s {
  int32_t source;
  int32_t result;
  char result_font[32];
  uint16_t font_code;
  float scale;
  char name[32];
};

// One character of a set: class letters E exact, A acceptable, P poor
// (logged as a warning), N not defined (logged as an error).
struct charset_char_s {
  uint16_t source;
  uint16_t target;
  char text[24];  // replacement text, at most 23 characters
  char char_class;
  int32_t description;  // index into the description pool; 0 = none
};

// One logged character.
struct charset_error_s {
  uint32_t character;
  int32_t level;  // LOG_WARNING or LOG_ERROR
  int32_t source_position;
  int32_t output_position;
  int32_t message;  // index of the message text
};

class charset {
 public:
  // The size of a description given back by translate_char, zero included.
  static constexpr int DESCRIPTION_SIZE = 256;
  // The output size assumed when a caller gives none.
  static constexpr int DEFAULT_OUTPUT_SIZE = 0xFFFFD;

  charset();
  ~charset();
  charset(const charset&) = delete;
  charset& operator=(const charset&) = delete;

  int get_current_set() const { return current_set; }
  // Selects a set by index (-1 clears the selection).
  int set_current_set(int index);
  // Selects the first set of this font name (case ignored; null = empty)
  // and, unless -1, this Windows character-set code; ERROR_EOD when none.
  int set_font(const char* font_name, int character_set);
  const char* get_set_name() const { return set_name; }
  uint32_t get_set_charset() const { return set_charset; }
  int get_set_char_count() const { return set_char_count; }
  void set_replacement_char(int16_t code) { replacement_char = code; }

  // One character: the record's position within the set, 0 for a carriage
  // return, ERROR_EOD when the character is missing or no set is selected.
  // `text` takes up to 24 bytes, `description` DESCRIPTION_SIZE.
  int translate_char(uint16_t character, uint16_t* result, char* text, char* char_class, char* description);

  // Whole strings, logging poorly translated and missing characters. The
  // output holds at most size - 2 characters and its terminating zero (a
  // size of 0 or less means DEFAULT_OUTPUT_SIZE); on overflow the output
  // ends where it stands and the result is ERROR_OVERFLOW. Otherwise the
  // output length plus 1. Only the UTF-16 to UTF-16 form empties the log
  // first; the others add to it.
  int translate_string(const char* source, char* destination, int size);
  int translate_string(const char16_t* source, char* destination, int size);
  int translate_string(const char16_t* source, char16_t* destination, int size);

  int reset_error_data();
  // Logs one character as translate_string does: classes N and P only.
  int add_character_error(uint32_t character, char char_class, const char* description, int source_position,
                          int output_position);
  // Adds every logged error to a message log; the number of errors.
  int errors_to_log(class log* target, const log_entry_s* entry_template);
  int get_error_count() const { return static_cast<int>(errors.size()); }
  const charset_error_s* get_error(int index) const;
  const char* get_error_message(int index) const;
  // With errors logged, shows them in the modal dialog "CharSetError01Dlg"
  // (the caption replaced when given) and answers its result; else ERROR_EOD.
  int display_errors(const char* caption);

  // The process-wide tables.
  static int load_tables();
  static int load_table_set(HINSTANCE module, int first_id);
  static int load_table_set(const char* file_name);
  static int load_table_set(xStringPool* pool);
  // Parses a set text of this length (the form the pool and file loaders
  // share).
  static int load_table_set_text(const char* text, int length);
  // Puts the tables back as the built-in sets left them: the sets, records
  // and descriptions that later loads added or replaced are dropped. No
  // translator may have such a set selected (a fuzz run's reset).
  static void drop_loaded_sets();
  static int get_set_count();
  static const charset_set_s* get_set(int index);
  static int get_windows_charset_description(int code, char* text);

  // The GDI translate tables, built on first use from the library's
  // "Generic" sheet (errors go to "GDIX Load Error Log.txt" in the
  // application-data folder and are announced once).
  static int gdi_translate_initialize();
  static int gdi_translate_load(data_sheet* sheet, class log* target);
  static int gdi_translate_load(xStringPool* pool, const char* resource_name, class log* target);
  static int gdi_translate_load(const char* file_name, class log* target);
  static int gdi_translate_find_font(const char* font_name);
  // The character (in and out) as the active font's table translates it:
  // its font code, or 0 when it stays; U+FEFF becomes U+2060.
  static int gdi_translate_character(uint32_t* character, char* font_name, float* scale);
  static const gdix_font_s* gdi_translate_font(int index);
  static int gdi_translate_font_count();
  // Drops the tables: the next translation builds them anew (a test's or
  // fuzz run's reset; a later load starts from empty tables).
  static void gdi_translate_clear();

 private:
  int lookup(uint16_t character) const;
  int log_character(uint32_t character, int level, const char* description, int source_position,
                    int output_position);
  template <typename In, typename Out>
  int translate(const In* source, Out* destination, int size);

  int32_t current_set = -1;
  int32_t set_first = -1;  // the selected set's first record in the shared table
  int32_t set_char_count = 0;
  uint32_t set_charset = 0xFFFFFFFF;
  char set_name[64] = {};
  int16_t replacement_char = '?';
  std::vector<charset_error_s> errors;
  std::vector<std::string> messages;
};
