// `field_xref`: the user maps a list of source fields onto a list of
// destination fields in a small dialog over a data grid. One mapping byte
// per source field holds the index of its destination, or 255 for none;
// the dialog reads and writes those bytes.
#pragma once
#include <cstdint>

class field_xref {
 public:
  static constexpr int MAX_FIELDS = 256;
  static constexpr int NAME_SIZE = 64;
  static constexpr uint8_t NO_DESTINATION = 255;
  static constexpr int GRID = 201;
  static constexpr int MESSAGE_USED_TWICE = 1001;

  // Lists of names ended by an empty string (a NUL after the last); at most
  // 256 are kept, each cut to 63 characters.
  int import_source_names(const char* names);
  int set_field_names(const char* names);
  // Opens the dialog; 0 (the mapping holds the choice after OK), the
  // dialog's cancel or failure.
  int cross_reference_query(uint8_t* mapping, int unused);
  // Opens the dialog over five sample sources and "Field 1" to "Field 5".
  int dvt_entry();

  int source_count() const;
  int destination_count() const;
  const char* source(int index) const { return sources[index]; }
  const char* destination(int index) const { return destinations[index]; }

 private:
  uint32_t header = 0;
  char sources[MAX_FIELDS][NAME_SIZE] = {};
  char destinations[MAX_FIELDS][NAME_SIZE] = {};
};
