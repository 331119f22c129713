// Template files (".ctd"): named groups of ready-made collaboration items.
// `cm_ct_manager` holds the lines of one or more files read one after the
// other and the index of their groups and items; it writes the format anew.
#pragma once
#include <cstdint>
#include <string>
#include <vector>

#include "FrameWork/Collaboration/core/collab_records.h"
#include "Platform/win_types.h"

struct template_entry {
  int32_t line = -1;     // position of its line in `lines`, -1 for none
  int32_t location = 0;  // of the "Prefix" in force when read; 0 when added
  int32_t kind = 0;      // 0 group, 1 item, -1 removed
  int32_t type = 0;      // of the prefix's second letter; -1 before any prefix
  char name[64] = {};    // the group's name, or the item's second field
  int32_t row = 0;       // the editor's grid row
};

// Errors of get_template_task.
constexpr int CT_ERROR_NO_LINES = static_cast<int>(0x81000001u);
constexpr int CT_ERROR_RANGE = static_cast<int>(0x81000002u);
constexpr int CT_ERROR_NOT_ITEM = static_cast<int>(0x81000003u);
constexpr int CT_ERROR_UNREADABLE = static_cast<int>(0x81000004u);
constexpr int CT_ERROR_NO_TEXT = static_cast<int>(0x81000005u);

class cm_ct_manager {
 public:
  static constexpr int FIRST_ITEM_NUMBER = 99000;

  // Lines are only ever appended; entries point at them.
  bool has_lines = false;
  std::string lines;
  std::vector<template_entry> entries;
  char prefix[4] = {};
  char name[32] = {};
  char comment[260] = {};

  // Appends a file's text (any line ends); a file that cannot be read adds
  // nothing. 0, or the file's error.
  int append_file(const char* path);
  void append_text(const std::string& text);
  // Appends one line that is not to be read as an entry: its position.
  int32_t append_line(const std::string& line);

  // Parses the lines not read yet into entries. 0.
  int read_templates();
  // One item per entry into combo 205 of the window; ERROR_EOD without lines.
  int fill_template_combo(HWND dialog) const;
  // Inserts an entry at position (clamped), with its line appended when
  // given: the position used.
  int insert_template_entry(int position, const template_entry& entry, const char* line);
  int swap_template_entries(int i, int j);
  // The file text, CR LF line ends; 0, or 0xC8000000 after an internal error.
  int write_templates(std::string* out) const;
  int get_template_task(int index, cm_c_task_s* task) const;
  void release_template_pool();

  // The line at a position (without its end), or false.
  bool line_at(int32_t position, std::string* text) const;

 private:
  size_t parsed_ = 0;  // the read position in `lines`
  int32_t location_ = 0, type_ = -1;
  bool in_group_ = false;
  bool in_control_ = false;
};

// The path of the custom template file, kept for the rest of the process.
std::string& custom_template_file();
// The file the last template choice took (0 the shared folder's, 1 the
// user's, 2 the custom one), the next choice's start, kept as long.
int& last_template_choice();
