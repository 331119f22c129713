// The application's table of font groups: CSS-style family lists such as
// "Arial, Helvetica, Sans-Serif" in order of precedence, each with the
// character set of its fonts, which option pages and tool strips offer in
// their font boxes.
#pragma once
#include <cstdint>

#include "FrameWork/Font/tables/table_block.h"
#include "Platform/win_types.h"

struct ft_entry_s {
  char name[256];   // font names separated by a comma and a blank
  uint8_t charset;  // Windows character set of the group
  int32_t removed;  // 1 for a removed entry (empty name, charset 0)
};
static_assert(sizeof(ft_entry_s) == 264, "a font group entry is 264 bytes");

class font_table : public table_block {
 public:
  static constexpr int DEFAULT_GROUPS = 3030;
  static constexpr int GROUP_TEXT_MAX = 255;
  static constexpr int MESSAGE_DELETE_GROUP = 3200;
  static constexpr int MESSAGE_OTHER_CHARSET = 3201;
  static constexpr int MESSAGE_RESET = 3202;
  static constexpr int MESSAGE_DUPLICATE_GROUP = 3203;
  static constexpr int MESSAGE_DUPLICATE_FONT = 3204;
  static constexpr int MESSAGE_TOO_LONG = 3205;
  static constexpr uint32_t LIST_DEFAULT = 1;
  static constexpr uint32_t LIST_MIXED = 2;

  int init();
  int clear();
  int reset_to_defaults();
  // -1 when a group of that name exists (case ignored); else the group
  // takes the first removed entry, or a new one, and its index is answered.
  int add_item(const char* name, unsigned char charset);
  int remove_item(const char* name);
  int remove_item(int index);
  int update_item(const char* name, int index);
  // ERROR_SOFT when the font is in the group already, ERROR_EOD when the
  // group would pass 255 characters; else ", " and the font are appended.
  int append_item(const char* font, const char* group_text, int index);
  int find_item(const char* name) const;
  // 0 when the font is one of the group's names; else ERROR_EOD for a group
  // of one name, ERROR_SOFT for a list.
  int find_item_in_group(const char* font, int index) const;

  // Zero-ended texts one after another, ended by an empty one, cut to
  // `size` bytes (0: 0xFFFFF): "(default)" with flag 1, "(mixed)" with flag 2,
  // then the groups of the application's table, or the defaults.
  static int get_serial_font_list(char* buffer, unsigned long flags, int size);
  static int cb_load_font_table(HWND dialog, int id);
  int cb_load_font_table(HWND dialog, int id, const char* name);
  static int lb_load_font_list(HWND dialog, int id);
  int lb_load_font_list(HWND dialog, int id, const ft_entry_s* entries);
  // Run by the owner on a selection change of such a combo: the table
  // dialog when the marker item was chosen (then 1), else 0.
  int cb_select_change(HWND dialog, int id, char* current);

  // The table dialog on this table: 0, or its negative code (ERROR_CANCEL).
  int run_aft_dialog();

  int load(char*) { return 0; }
  int write(char*) { return 0; }
  int cb_get_value(HWND, int, char*) { return 0; }

  ft_entry_s* get_entry(int index) const { return static_cast<ft_entry_s*>(entry_at(index)); }
  // The application's font table, or null.
  static font_table* application();
  // The marker item that opens the table dialog from a combo: empty here.
  static const char* marker();
};
