// The application's table of named colours: entries such as Aqua with
// the value #00FFFF, each a built-in (standard) or a user colour, filled
// from the library's 16 default colours and edited in the table dialog.
#pragma once
#include <string>

#include "FrameWork/Font/tables/table_block.h"
#include "FrameWork/Support/ui/color_palette.h"

class color_table : public table_block {
 public:
  // String ids of the library's colour lists (one colour per string).
  static constexpr int DEFAULT_COLORS = 2010;
  static constexpr int SOURCE_SET_NAMES = 2030;
  static constexpr int SOURCE_SETS[] = {2050, 2070, 2220};
  static constexpr int MESSAGE_STANDARD_EDIT = 2000;
  static constexpr int MESSAGE_STANDARD_NAME = 2001;

  int init();
  int clear();
  int reset_to_defaults();
  // Replaces the first entry not removed of that name (case ignored), else
  // appends; the entry is not removed afterwards. Nameless colours are
  // keyed by their value instead. Answers 0.
  int add_item(const char* name, const char* value, int standard);
  int add_item(const char* text);  // a colour string of the string table
  int add_item(const act_ent_s* entry);
  int find_item(const char* name) const;  // first entry not removed, or -1
  int find_nameless(const char* value) const;

  // The table dialog "ACT01Dlg" on this table: 0, or the dialog's code.
  int run_act_dialog();
  // The colour mixer "ACT02Dlg" with an editable name (64 bytes) when
  // `name` is given; `start` 1 fills its fields from *colour and the name.
  // On OK both are written back and 0 answered; a dialog answer of 2 gives
  // ERROR_EOD, a negative one is passed on.
  static int run_cm_dialog(unsigned long* colour, char* name, int start);
  // The line of an entry in the dialog's lists: the value, a blank, the name.
  static std::string line_text(const act_ent_s* entry);

  int load(char*) { return 0; }
  int write(char*) { return 0; }

  act_ent_s* get_entry(int index) const { return static_cast<act_ent_s*>(entry_at(index)); }
  // Marks an entry removed (the table dialog's Remove).
  void mark_removed(int index);

  // Text of string `id` of the library (null when missing).
  static const char* library_string(int id);
  // The library's module handle, whose string table holds them.
  static HINSTANCE library_module();
};
