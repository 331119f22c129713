// What the two halves of the quick-key loader share: field copies, the key
// function look-up and the record of what one load has logged.
#pragma once
#include <cstdint>
#include <string>

#include "FrameWork/Frame/frame/quick_keys.h"
#include "FrameWork/Support/core/app_record.h"
#include "FrameWork/Support/core/field_text.h"
#include "FrameWork/Support/ui/menu_static.h"
#include "FrameWork/Support/ui/menu_support.h"

namespace quick_keys_detail {

// A definition's field longer than the entry's keeps what the entry holds.
template <size_t N>
void copy_field(char (&out)[N], const char* text) {
  support::copy_to_field(out, text);
}

// Class data: a value in parentheses ("(reserved)") is no filter.
template <size_t N>
void copy_class_data(char (&out)[N], const char* text) {
  copy_field(out, text && text[0] == '(' ? "" : text);
}

inline char chord_key(const char* text) {
  char c = text ? text[0] : 0;
  return (c >= 'a' && c <= 'z') ? static_cast<char>(c - 32) : c;
}

inline bool admits(const quick_key_s& entry, uint32_t file_type) {
  if (entry.FileTypeCodes[0] == 0) return true;
  for (int i = 0; i < quick_keys::FILE_TYPE_COUNT && entry.FileTypeCodes[i]; ++i)
    if (entry.FileTypeCodes[i] == file_type) return true;
  return false;
}

// A chord key as the chord entries hold it: control codes are the letter
// held with Ctrl, lower case is upper case.
inline char chord_letter(int code) {
  if (code < 32) code += 64;
  else if (code > 96) code -= 32;
  return static_cast<char>(code);
}

inline bool menu_is_valid() {
  return menu_support::is_valid_class(static_cast<const menu_support*>(support::app()->menu)) != 0;
}

// The key function of a code name: its id and the key's display name.
inline int find_key_function(const char* code, std::string* key_text) {
  int id = 0;
  menu_function_s record{};
  if (code == nullptr || code[0] == 0 || menu_static::find_function(code, &id, &record) < 0) return 0;
  *key_text = record.ShortDescription;
  return id;
}

}  // namespace quick_keys_detail

// What one load has logged so far.
struct quick_keys::load_report {
  std::string path;  // of the custom sheet; empty for the defaults
  bool headed = false;
  bool always = false;  // custom sheets log their errors whatever dev_flag says
};

