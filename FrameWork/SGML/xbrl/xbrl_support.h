// Two small utilities of the XBRL library: xbrl_file_group keeps up to eight
// open files of one filing so that they close as a set; xbrl_support fills
// combo boxes with precision and scale choices and converts between the
// choice texts and numbers.
#pragma once
#include <cstdint>

#include "Platform/win_types.h"

constexpr int XBRL_GROUP_FILES = 8;

struct xbrl_group_slot_s {
  char path[4096];
  HANDLE handle;   // -1 when none
  int32_t number;  // -1 when unused
};

struct xbrl_group_s {
  xbrl_group_slot_s slots[XBRL_GROUP_FILES];
  int32_t reserved[4];  // cleared with the rest
};

class xbrl_file_group {
 public:
  xbrl_file_group();
  ~xbrl_file_group();
  xbrl_file_group(const xbrl_file_group&) = delete;
  xbrl_file_group& operator=(const xbrl_file_group&) = delete;

  // The group given, or the object's own when null.
  int initialize_group(xbrl_group_s* group);
  int close_file_set(xbrl_group_s* group);
  int find_file_set(const char* name, xbrl_group_s* group);

  xbrl_group_s files;
};

class xbrl_support {
 public:
  static int cb_load_precision(HWND dialog, int id, int infinite, int with_default);
  static int cb_load_scale(HWND dialog, int id, int with_default);
  // In place: a choice text (or a scale name) becomes its number; a number
  // becomes its choice text. The text holds 128 bytes at least.
  static int text_to_scale(char* text);
  static int scale_to_text(char* text);
  // The unit value of a number from -16 to 16 ("0.001" for 3).
  static int scale_to_value(const char* text, char* dst);
};
