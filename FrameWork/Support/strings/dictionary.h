// Spelling dictionaries: sorted word lists loaded once per process, looked
// up by binary search, with a phonetic index for suggestions by sound.
#pragma once

#include "FrameWork/Support/core/locks.h"
#include "FrameWork/Support/core/string_pool.h"

class dictionary {
 public:
  // Info buffers receive at most this many bytes, terminator included.
  static constexpr int INFO_SIZE = 4096;
  static constexpr int RECORD_SIZE = 16;

  static int load();
  static int load(xStringPool* text, xStringPool* list, int code);
  static int cleanup();

  static int is_string_in_main(const char* word, char* info);
  static int is_string_in_abbr(const char* word, char* info);
  static int is_string_in_hyphen(const char* word, char* info);
  static int is_string_in_non_break(const char* word, char* info);
  static int is_string_in_custom(const char* word, char* info);
  static int is_string_in_dictionaries(const char* word, char* info);

  static int search_pool(xStringPool* list, const char* word, char* info, int* insert_at);
  static int compare_strings(const char* entry, const char* word);
  static int compare_strings(const void* key, const void* record);
  static int strcmp_v(const void* first, const void* second);

  static int add_to_cust(const char* word);
  static int suggest_words(const char* word, char* list, int size, int max_distance);
  static int find_phonetic_matches(const char* word, char* list, int size);
  // out holds size bytes; a word can grow by one space per run of digits.
  static int expand_numbers(const char* word, char* out, int size);

  static xStringPool m_pool, a_pool, h_pool, nb_pool, co_pool, c_pool, ph_pool;
  static int bLoaded;
  static mutex mLoaded;
  static mutex mAdding;

 private:
  static int is_string_in_common(const char* word, char* info);
  static int ensure_loaded();
  static int is_string_in(xStringPool* list, const char* word, char* info);
  static int add_phonetic_records(xStringPool* list, int code);
  static void sort_phonetic_index();
  static int load_custom();
  static int write_custom_file();
};
