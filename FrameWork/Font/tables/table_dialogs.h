// The font library's table dialogs.
#pragma once
#include <cstdint>
#include <string>

#include "FrameWork/Dialog/controls/color_mixer.h"
#include "FrameWork/Support/ui/dialog_page.h"
#include "FrameWork/Support/ui/font.h"

class font_table;

namespace table_dialogs {
// The library's module with the templates registered.
HINSTANCE module();
}  // namespace table_dialogs

// "AFT01Dlg": the groups of a font table and the installed fonts to build
// them from; every action changes the table at once.
class aft_dialog : public dialog_page {
 public:
  explicit aft_dialog(font_table* table);
  int load() override;
  int action() override;

 private:
  void update_buttons();
  const font_face_entry* installed(const std::string& name) const;
  const font_face_entry* installed_or_generic(const std::string& name, std::string* shown) const;
  int selected_group(std::string* text) const;  // the group's table index, or -1
  std::string source_name(bool selected_only) const;
  void show_face(const font_face_entry* face);
  void show_source_info();
  void show_group_info();
  int new_group();
  int append_font();
  int remove_group();
  int order_group();
  int reset_table();

  font_table* table;
  font fonts;
};

// "AFT01aDlg": the fonts of one group in order; OK joins them back into the
// group text (256 bytes), removing the last one empties it.
class aft01a_dialog : public dialog_page {
 public:
  static constexpr int GROUP_BUFFER = 256;
  explicit aft01a_dialog(char* text);
  static int run(char* text);
  int load() override;
  int action() override;
  int ok() override;

 private:
  void update_buttons();
  char* text;
};

class color_table;

// "ACT01Dlg": the application's colour table beside the colours of one
// source set; Add, Add All, Remove, Remove All, New Color and Edit Color
// change the table at once. Both lists draw their lines (value, a blank,
// the name) with a swatch of the colour.
class act_dialog : public dialog_page {
 public:
  explicit act_dialog(color_table* table);
  int load() override;
  int action() override;
  int64_t pre_message() override;

 private:
  void update_buttons();
  void fill_source_list();
  // The string id of the selected source set's first colour (0 when none).
  int source_start() const;
  // The table index of the first entry not removed whose line is `line`.
  int entry_of_line(const std::string& line) const;
  int line_of_text(const std::string& line) const;
  // Adds a colour string of a source set: the line of its entry, or -1.
  int add_source_colour(int string_id, bool select);
  // Adds or replaces an entry and shows its line: old_line is the line an
  // existing entry had before (empty when the entry is new).
  int show_entry(int index, const std::string& old_line, bool select);
  int add_all();
  int remove_selected();
  int new_color();
  int edit_color();
  int64_t draw_line(const win::DRAWITEMSTRUCT* item);

  color_table* table;
};

// The colour mixer page of the colour table: the name typed may not be the
// name of a standard colour (message 2001 keeps the dialog open).
class act_color_mixer : public color_mixer {
 public:
  int validate() override;
};
