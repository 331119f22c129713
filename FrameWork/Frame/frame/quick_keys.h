// The keyboard-shortcut table of one view type: entries binding a key
// function (optionally followed by one or two chord letters) to a menu
// function per file type and context, loaded from the owning module's
// string table or from a custom ".xds" sheet, kept sorted, and asked by the
// view's key handler which function a keystroke runs.
#pragma once
#include <cstdint>
#include <string>
#include <vector>

#include "Platform/win_types.h"

struct quick_key_s {
  int32_t KeyID;
  uint32_t FileTypeCodes[6];  // ends at the first 0; all 0: every file type
  char ClassData[32];         // context tokens; empty: no filter
  char ChordADisplay[128];    // the prompt while the first chord key is awaited
  char ChordAKey;
  char ChordBDisplay[128];
  char ChordBKey;
  int32_t FunctionID;
  char Description[128];
  char Group[48];
  char Source[48];
};

class quick_keys {
 public:
  static constexpr uint32_t OBJECT_SIZE = 512;
  static constexpr int FILE_TYPE_COUNT = 6;

  quick_keys();
  ~quick_keys();
  quick_keys(const quick_keys&) = delete;
  quick_keys& operator=(const quick_keys&) = delete;

  static int is_valid_class(const quick_keys* table);

  // A null module or 0 first id means the table's own. A readable custom
  // sheet replaces the defaults. 0; ERROR_CONDITION without a menu object
  // or for a definition naming an unknown function.
  int load_default_items(HINSTANCE module = nullptr, int first_id = 0);
  int load_custom_items();
  // Words of file-code names or "0x" codes into types[0..5]: 0;
  // ERROR_SYNTAX | the word's index for an unknown name; ERROR_OVERFLOW
  // for a seventh word.
  static int translate_file_types(const char* text, uint32_t* types);

  int get_entry_count() const { return static_cast<int>(entries.size()); }
  int get_entry(int index, quick_key_s* out) const;
  int delete_entry(int index);
  // The number of entries removed or replaced.
  int add_entry(quick_key_s* entry);
  int find_entry(int key_id, uint32_t file_type) const;
  int find_entry(int key_id, uint32_t file_type, char chord_a) const;
  int is_entry_match(int index, int key_id, uint32_t file_type) const;
  int sort_list();
  static int sort_list_compare(void* context, const void* a, const void* b);
  int dump_list();
  // The entry a keystroke selects (asking for chord keys as needed), or
  // null; valid until the table next changes.
  quick_key_s* translate_entry(int key_id, uint32_t file_type, const char* context);

  uint32_t size;
  char tag[12];
  char view_name[32];
  uint32_t view_class;
  HINSTANCE module;
  int32_t first_id;
  std::vector<quick_key_s> entries;
  int32_t unused_zero;
  int32_t unused_minus_one;

 private:
  struct load_report;
  int append(const quick_key_s& entry);
  // The rows of a custom sheet (cells as texts, headings included).
  int load_rows(const std::vector<std::vector<std::string>>& rows, const std::string& path);
  void set_key_text(int function_position, const char* key_text, const quick_key_s& entry, load_report* report);
};
