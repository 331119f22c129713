// The font library's table dialogs.
#pragma once
#include <string>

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
