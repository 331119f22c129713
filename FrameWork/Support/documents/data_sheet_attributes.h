// ds_attributes: the ten text fields of a cell's attribute string (one CSV
// record), with folding of several cells' strings into one set whose
// differing fields read "(mixed)", and layering an edited set back over each.
#pragma once
#include <cstdint>
#include <string>

constexpr int DS_ATTRIBUTE_FIELDS = 10;
// The longest field text read from an attribute string.
constexpr int DS_ATTRIBUTE_FIELD_LIMIT = 2097150;

// Field numbers.
constexpr int DS_AF_FIELD_TYPE_DATA = 0;
constexpr int DS_AF_NATIVE_DATA = 1;
constexpr int DS_AF_NAME = 2;
constexpr int DS_AF_DESCRIPTION = 3;
constexpr int DS_AF_TIP = 4;
constexpr int DS_AF_COMMENT = 5;
constexpr int DS_AF_REVIEW = 6;
constexpr int DS_AF_PRIVATE_A = 7;
constexpr int DS_AF_PRIVATE_B = 8;
constexpr int DS_AF_EVENTS = 9;

class ds_attributes {
 public:
  ds_attributes();
  ~ds_attributes() = default;

  void reset();
  int set_field(int field, const char* text);
  int set_attribute_string(const char* text);
  int fold_in_attribute_string(const char* text);
  int layer_attributes(const ds_attributes* top);
  // The buffer must hold the whole string; `size` guards it (0: unchecked
  // beyond the longest possible string).
  int get_attribute_string(char* buffer, int size = 0);
  static int write_csv_field(const char* text, char* buffer, int* position, int separator);
  const char* get_string(int offset) const;
  int set_string(const char* text, int* offset);
  int set_changed() {
    flags |= 1;
    return 0;
  }
  int is_changed() const { return (flags & 1) != 0 ? 1 : 0; }
  // The key under which scripts name a field, or null.
  static const char* field_key(int field);
  int field_offset(int field) const { return field >= 0 && field < DS_ATTRIBUTE_FIELDS ? field_offsets[field] : 0; }
  int get_mixed_offset() const { return mixed_offset; }

  uint32_t size;
  uint32_t flags;
  int32_t field_offsets[DS_ATTRIBUTE_FIELDS];

 private:
  bool has_pool = false;
  std::string pool;  // texts, each followed by a zero; offset 0 reads as empty
  int32_t mixed_offset = 0;

  int store(const char* text, size_t length, int* offset);
  void start_pool(bool blank_first);
};
