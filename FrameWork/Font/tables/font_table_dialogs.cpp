// The font table's dialogs: "AFT01Dlg" ("Application Font Table"), whose
// edits apply to the table at once, and "AFT01aDlg" ("Font Precedence"),
// which orders one group's fonts.
#include <cstdio>
#include <cstring>
#include <string>
#include <vector>

#include "FrameWork/Font/charset/charset.h"
#include "FrameWork/Font/tables/color_table.h"
#include "FrameWork/Font/tables/font_table.h"
#include "FrameWork/Font/tables/table_dialogs.h"
#include "FrameWork/Support/core/mb.h"
#include "FrameWork/Support/core/result_codes.h"
#include "FrameWork/Support/strings/csv_string.h"
#include "FrameWork/Support/ui/control_wrappers.h"
#include "FrameWork/Support/ui/dialog.h"
#include "FrameWork/Support/ui/font.h"
#include "Platform/win/controls.h"
#include "Platform/win/window.h"

// The templates, compiled from table_dialogs.rc.
int register_table_dialogs(HINSTANCE module);

using namespace win;

namespace {

// Control ids in the two dialog templates: the 30x are the combo and the lists, the 10x the
// buttons, the 50x the fields that describe the chosen font or group.
constexpr int SOURCE_FONTS = 301, GROUP_LIST = 302, ORDER_LIST = 303;
constexpr int NEW = 101, APPEND = 102, REMOVE_GROUP = 103, ORDER = 104, DEFAULT = 106;
constexpr int MOVE_UP = 107, MOVE_DOWN = 108, REMOVE_NAME = 109;
constexpr int INFO_NAME = 501, INFO_CHARSET = 502, INFO_SOURCE = 503, INFO_SAMPLE = 504;
constexpr int SAMPLE_SIZE = 15;

// "[Serif]" and the like lose their brackets.
std::string without_brackets(const char* text) {
  std::string name = text ? text : "";
  if (name.size() >= 2 && name.front() == '[' && name.back() == ']') name = name.substr(1, name.size() - 2);
  return name;
}

std::string charset_text(int code) {
  char text[64];
  charset::get_windows_charset_description(code, text);
  // An unknown character set is shown as an empty field.
  return std::strcmp(text, "Unknown") == 0 ? std::string() : std::string(text);
}

const char* source_text(int type) {
  switch (type) {
    case 0: return "TrueType";
    case 1: return "PostScript";
    case 2: return "Raster";
    default: return "";
  }
}

}  // namespace

HINSTANCE table_dialogs::module() {
  HINSTANCE module = color_table::library_module();
  // The static initializer runs on the first call only, so the templates are registered once,
  // before either dialog is opened with this module.
  static const bool registered = register_table_dialogs(module) == 0;
  (void)registered;
  return module;
}

aft_dialog::aft_dialog(font_table* table) : table(table) {
  std::snprintf(template_name, sizeof template_name, "%s", "AFT01Dlg");
  module = table_dialogs::module();
  // Deletes the page as its real type, so it must have been created with new, as run_aft_dialog
  // does.
  release = [](dialog_page* page) { delete static_cast<aft_dialog*>(page); };
}

int aft_dialog::load() {
  // The installed fonts are read first: the combo is filled from them, and installed() looks names
  // up in them later.
  int result = fonts.get_system_font_list();
  if (result < 0) return result;
  for (int i = 0; i < table->get_count(); ++i)
    if (!table->get_entry(i)->removed) lb::add_string(hw_page, GROUP_LIST, table->get_entry(i)->name);
  for (const font_face_entry& face : fonts.faces()) {
    char name[42];
    std::snprintf(name, sizeof name, "%s", face.face);
    cb::add_string(hw_page, SOURCE_FONTS, name);
  }
  // Each name is inserted at index 0, so the generic families stand above the fonts in reverse
  // order, with [Cursive] first and [Serif] fourth.
  for (const char* generic : {"[Serif]", "[Sans-Serif]", "[Monospace]", "[Cursive]"})
    cb::insert_string(hw_page, SOURCE_FONTS, 0, generic);
  update_buttons();
  return 1;
}

void aft_dialog::update_buttons() {
  // Removing and ordering need a selected group, a new group needs a selected font, and appending
  // needs both.
  const bool group = lb::get_current_selection(hw_page, GROUP_LIST) >= 0;
  const bool source = cb::get_lb_current_selection(hw_page, SOURCE_FONTS) >= 0;
  EnableWindow(GetDlgItem(hw_page, REMOVE_GROUP), group);
  EnableWindow(GetDlgItem(hw_page, ORDER), group);
  EnableWindow(GetDlgItem(hw_page, NEW), source);
  EnableWindow(GetDlgItem(hw_page, APPEND), group && source);
}

const font_face_entry* aft_dialog::installed(const std::string& name) const {
  int index = fonts.find_item(name.c_str());
  // The pointer leads into the list held by fonts and is valid only while that list is not read
  // again.
  return index >= 0 ? &fonts.faces()[index] : nullptr;
}

// The installed font of a name, or of the face a generic family stands for.
const font_face_entry* aft_dialog::installed_or_generic(const std::string& name, std::string* shown) const {
  *shown = name;
  if (const font_face_entry* face = installed(name)) return face;
  char generic[256], face[256];
  std::snprintf(generic, sizeof generic, "%s", name.c_str());
  // An installed font of that exact name has won already; only then is the name tried as a generic
  // family. When the translated face is not installed, the result is null but *shown still holds
  // the face's name.
  if (font::translate_generic(generic, face) < 0) return nullptr;
  *shown = face;
  return installed(face);
}

int aft_dialog::selected_group(std::string* text) const {
  int line = lb::get_current_selection(hw_page, GROUP_LIST);
  if (line < 0) return -1;
  char buffer[1024] = {};
  lb::get_item_text(hw_page, GROUP_LIST, line, buffer);
  if (text) *text = buffer;
  // The group is found by its text, not its line, because removed entries have no line and so the
  // line number can differ from the table index. Answers -1 without a selection or when the table
  // has no such group.
  return table->find_item(buffer);
}

std::string aft_dialog::source_name(bool selected_only) const {
  char text[1024] = {};
  if (selected_only) {
    // While a combo reports CBN_SELCHANGE its edit field still holds the old text, so the text is
    // taken from the selected list item. The other branch reads the edit field and so also accepts
    // a typed name.
    if (cb::get_lb_current_selection(hw_page, SOURCE_FONTS, text) < 0) return std::string();
  } else {
    cb::get_edit_text(hw_page, SOURCE_FONTS, text, sizeof text);
  }
  return without_brackets(text);
}

// A null face means not installed: character set and source then read "(Not available)" and the
// sample is emptied.
void aft_dialog::show_face(const font_face_entry* face) {
  cb::set_edit_text(hw_page, INFO_CHARSET, "");
  win::SetDlgItemTextA(hw_page, INFO_CHARSET, face ? charset_text(face->charset).c_str() : "(Not available)");
  win::SetDlgItemTextA(hw_page, INFO_SOURCE, face ? source_text(face->type) : "(Not available)");
  if (face) {
    ctrl_font_sample(INFO_SAMPLE, face->face, SAMPLE_SIZE, 0, 0);
    win::SetDlgItemTextA(hw_page, INFO_SAMPLE, face->face);
  } else {
    win::SetDlgItemTextA(hw_page, INFO_SAMPLE, "");
  }
}

void aft_dialog::show_source_info() {
  std::string shown;
  const font_face_entry* face = installed_or_generic(source_name(true), &shown);
  win::SetDlgItemTextA(hw_page, INFO_NAME, shown.c_str());
  show_face(face);
}

void aft_dialog::show_group_info() {
  std::string group;
  if (selected_group(&group) < 0) return;
  csvString reader;
  reader.set_record(group.c_str());
  std::vector<std::string> fields;
  // The guard ends the loop after 256 fields even if the reader never reports the last one.
  for (int guard = 0; guard < 256 && !reader.is_last_field(); ++guard) {
    char field[1024] = {};
    if (reader.get_field(field, sizeof field) < 0) break;
    fields.emplace_back(field);
  }
  for (const std::string& field : fields) {
    if (const font_face_entry* face = installed(field)) {
      // With Arial installed, the group "Arial, Helvetica" reads "Arial, Helvetica (Arial shown)";
      // a group of one font shows just the face name.
      std::string text = fields.size() > 1 ? group + " (" + face->face + " shown)" : std::string(face->face);
      win::SetDlgItemTextA(hw_page, INFO_NAME, text.c_str());
      show_face(face);
      return;
    }
    std::string translated;
    // The two names differ only when the field was translated as a generic family, so this branch
    // is taken even if the translated face is not installed.
    if (const font_face_entry* face = installed_or_generic(field, &translated); translated != field) {
      std::string text = translated + " (" + (face ? face->face : translated.c_str()) + " shown)";
      win::SetDlgItemTextA(hw_page, INFO_NAME, text.c_str());
      show_face(face);
      return;
    }
    break;  // neither installed nor a generic name
  }
  win::SetDlgItemTextA(hw_page, INFO_NAME, (group + " (No font found)").c_str());
  show_face(nullptr);
}

int aft_dialog::action() {
  // Done before the command is handled because every path below returns by itself; the handlers
  // that change the selection refresh the buttons again.
  update_buttons();
  if (c_id == SOURCE_FONTS && c_ac == CBN_SELCHANGE) {
    show_source_info();
    update_buttons();
    return 0;
  }
  if (c_id == GROUP_LIST && c_ac == LBN_SELCHANGE) {
    show_group_info();
    update_buttons();
    return 0;
  }
  switch (c_id) {
    case NEW: return new_group();
    case APPEND: return append_font();
    case REMOVE_GROUP: return remove_group();
    case ORDER: return order_group();
    case DEFAULT: return reset_table();
    default: return 0;
  }
}

int aft_dialog::new_group() {
  std::string name = source_name(true);
  if (name.empty()) return 0;
  const font_face_entry* face = installed(name);
  // A name that is not installed, such as the generic "Serif", gets character set 0.
  int index = table->add_item(name.c_str(), face ? face->charset : 0);
  // The group is there already, so its line is selected instead of adding a second one.
  if (index == -1) {
    mb::ok(table_dialogs::module(), font_table::MESSAGE_DUPLICATE_GROUP);
    lb::select_string(hw_page, GROUP_LIST, -1, name.c_str());
    return 0;
  }
  if (index < 0) return 0;
  int line = lb::add_string(hw_page, GROUP_LIST, name.c_str());
  lb::select(hw_page, GROUP_LIST, line);
  update_buttons();
  return 0;
}

int aft_dialog::append_font() {
  std::string group;
  int index = selected_group(&group);
  std::string name = source_name(false);
  if (index < 0 || name.empty()) return 0;
  std::string shown;
  const font_face_entry* face = installed_or_generic(name, &shown);
  // The question comes only for a font that resolves to an installed face; a name that cannot be
  // resolved is appended without it. Any answer but yes leaves the group unchanged.
  if (face && face->charset != table->get_entry(index)->charset &&
      mb::query_yes_no(table_dialogs::module(), font_table::MESSAGE_OTHER_CHARSET) != IDYES)
    return 0;
  // The name goes in as entered, without brackets: a generic family is stored as such and not as
  // the face it was translated to.
  int result = table->append_item(name.c_str(), nullptr, index);
  if (result == ERROR_SOFT) {
    mb::ok(table_dialogs::module(), font_table::MESSAGE_DUPLICATE_FONT);
    return 0;
  }
  if (result == ERROR_EOD) {
    mb::ok(table_dialogs::module(), font_table::MESSAGE_TOO_LONG);
    return 0;
  }
  if (result < 0) return 0;
  int line = lb::get_current_selection(hw_page, GROUP_LIST);
  // The line must repeat the entry's text exactly, since selected_group finds the entry by that
  // text.
  lb::replace_string(hw_page, GROUP_LIST, line, table->get_entry(index)->name);
  lb::select(hw_page, GROUP_LIST, line);
  return 0;
}

int aft_dialog::remove_group() {
  int index = selected_group(nullptr);
  if (index < 0) return 0;
  int line = lb::get_current_selection(hw_page, GROUP_LIST);
  // The index was looked up beforehand, because remove_item empties the name by which it is found.
  table->remove_item(index);
  lb::delete_string(hw_page, GROUP_LIST, line);
  update_buttons();
  return 0;
}

int aft_dialog::order_group() {
  std::string group;
  int index = selected_group(&group);
  if (index < 0) return 0;
  // Serves as input and result: ok() writes up to GROUP_BUFFER bytes back into it, so it must not
  // be smaller than that.
  char text[256];
  std::snprintf(text, sizeof text, "%s", group.c_str());
  int result = aft01a_dialog::run(text);
  if (result < 0) return 0;
  int line = lb::get_current_selection(hw_page, GROUP_LIST);
  // An empty text after a confirmed dialog means that the group's last font was removed, so the
  // group goes too.
  if (text[0])
    table->update_item(text, index);
  else
    table->remove_item(index);
  lb::delete_string(hw_page, GROUP_LIST, line);
  if (text[0]) lb::select(hw_page, GROUP_LIST, lb::add_string(hw_page, GROUP_LIST, text));
  update_buttons();
  return 0;
}

int aft_dialog::reset_table() {
  int answer = mb::ok_cancel(table_dialogs::module(), font_table::MESSAGE_RESET);
  if (answer != IDOK) return 0;
  table->reset_to_defaults();
  // The defaults replace the whole table, so the lines are rebuilt from it rather than matched one
  // by one.
  lb::reset(hw_page, GROUP_LIST);
  for (int i = 0; i < table->get_count(); ++i)
    if (!table->get_entry(i)->removed) lb::add_string(hw_page, GROUP_LIST, table->get_entry(i)->name);
  update_buttons();
  return 0;
}

aft01a_dialog::aft01a_dialog(char* text) : text(text) {
  std::snprintf(template_name, sizeof template_name, "%s", "AFT01aDlg");
  module = table_dialogs::module();
  release = [](dialog_page* page) { delete static_cast<aft01a_dialog*>(page); };
}

int aft01a_dialog::run(char* text) {
  ::dialog d;
  d.mode = ::dialog::MODAL;
  d.hinstance = table_dialogs::module();
  // The page keeps the caller's pointer and edits that buffer, which must last until open()
  // returns.
  d.pages[0] = new aft01a_dialog(text);
  return d.open();
}

int aft01a_dialog::load() {
  std::string group = text;
  size_t start = 0;
  // start may equal the size after a trailing comma; substr then gives an empty name, which is not
  // added.
  while (start <= group.size()) {
    size_t comma = group.find(',', start);
    std::string name = group.substr(start, comma == std::string::npos ? std::string::npos : comma - start);
    if (!name.empty()) lb::add_string(hw_page, ORDER_LIST, name.c_str());
    if (comma == std::string::npos) break;
    start = comma + 1;
    if (start < group.size() && group[start] == ' ') ++start;
  }
  update_buttons();
  return 1;
}

void aft01a_dialog::update_buttons() {
  const bool selected = lb::get_current_selection(hw_page, ORDER_LIST) >= 0;
  for (int id : {MOVE_UP, MOVE_DOWN, REMOVE_NAME}) EnableWindow(GetDlgItem(hw_page, id), selected);
}

int aft01a_dialog::action() {
  const int line = lb::get_current_selection(hw_page, ORDER_LIST);
  const int count = lb::get_item_count(hw_page, ORDER_LIST);
  char name[1024] = {};
  if (line >= 0) lb::get_item_text(hw_page, ORDER_LIST, line, name);
  switch (c_id) {
    case MOVE_UP:
    case MOVE_DOWN: {
      const int to = c_id == MOVE_UP ? line - 1 : line + 1;
      // The first font cannot move up nor the last one down, and without a selection nothing
      // moves.
      if (line < 0 || to < 0 || to >= count) break;
      lb::delete_string(hw_page, ORDER_LIST, line);
      lb::insert_string(hw_page, ORDER_LIST, to, name);
      lb::select(hw_page, ORDER_LIST, to);
      break;
    }
    case REMOVE_NAME:
      if (line < 0) break;
      if (count == 1) {
        if (mb::query_yes_no(table_dialogs::module(), font_table::MESSAGE_DELETE_GROUP) != IDYES) break;
        // The emptied text tells order_group to remove the group. The dialog is closed here and
        // the method returns before the buttons are refreshed.
        text[0] = 0;
        EndDialog(hw_page, IDOK);
        return 0;
      }
      lb::delete_string(hw_page, ORDER_LIST, line);
      lb::select(hw_page, ORDER_LIST, line < count - 1 ? line : line - 1);
      break;
    default: break;
  }
  update_buttons();
  return 0;
}

int aft01a_dialog::ok() {
  std::string joined;
  const int count = lb::get_item_count(hw_page, ORDER_LIST);
  for (int i = 0; i < count; ++i) {
    char name[1024] = {};
    lb::get_item_text(hw_page, ORDER_LIST, i, name);
    // Joined with a comma and one blank, the form in which load() and the table split a group.
    if (!joined.empty()) joined += ", ";
    joined += name;
  }
  std::snprintf(text, GROUP_BUFFER, "%s", joined.c_str());
  return 0;
}

int font_table::run_aft_dialog() {
  ::dialog d;
  d.mode = ::dialog::MODAL;
  d.hinstance = table_dialogs::module();
  // The page works on this table directly, so changes made before a cancel remain.
  d.pages[0] = new aft_dialog(this);
  return d.open();
}
