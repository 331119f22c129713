// The colour table's dialogs: "ACT01Dlg" ("Application Color Table
// Management"), whose actions change the table at once, and the colour
// mixer "ACT02Dlg" with an editable name that may not be a standard one.
#include <cstdio>
#include <cstring>
#include <string>

#include "FrameWork/Font/charset/font_text.h"
#include "FrameWork/Font/tables/color_table.h"
#include "FrameWork/Font/tables/table_dialogs.h"
#include "FrameWork/SGML/core/sgml_element.h"
#include "FrameWork/Support/core/mb.h"
#include "FrameWork/Support/core/result_codes.h"
#include "FrameWork/Support/ui/control_wrappers.h"
#include "FrameWork/Support/ui/dialog.h"
#include "Platform/win/controls.h"
#include "Platform/win/dialog.h"
#include "Platform/win/gdi.h"
#include "Platform/win/message.h"
#include "Platform/win/window.h"

using namespace win;

namespace {

constexpr int SOURCE_COMBO = 301, SOURCE_LIST = 302, TABLE_LIST = 303;
constexpr int ADD = 101, ADD_ALL = 102, REMOVE = 103, REMOVE_ALL = 104, NEW_COLOR = 105, EDIT_COLOR = 106;
constexpr int LINE_HEIGHT = 15;
// Must match the number of ids in color_table::SOURCE_SETS, since source_start checks its index
// against this value.
constexpr int SOURCE_SET_COUNT = 3;

// Answers an empty string when the line cannot be read, which is also what the callers get for an
// empty line.
std::string list_line(HWND page, int id, int line) {
  char text[512] = {};
  if (lb::get_item_text(page, id, line, text) < 0) return std::string();
  return text;
}

// The colour holds red in its lowest byte, as a Windows COLORREF does, while the text puts red
// first. So 0xFFFF00 becomes "#00FFFF".
std::string hex_value(unsigned long colour) {
  char text[16];
  std::snprintf(text, sizeof text, "#%02X%02X%02X", static_cast<unsigned>(colour & 0xFF),
                static_cast<unsigned>((colour >> 8) & 0xFF), static_cast<unsigned>((colour >> 16) & 0xFF));
  return text;
}

// The colour a line or an entry shows: its value, else its name, else black.
uint32_t shown_colour(const char* value, const char* name) {
  uint32_t rgb = 0;
  // A value that is empty or cannot be read falls through to the name. The mask drops the top
  // byte, so the result can go straight to CreateSolidBrush.
  if (value && *value && sgml_element::string_to_rgb(value, &rgb, 0) >= 0) return rgb & 0xFFFFFF;
  if (name && *name && sgml_element::string_to_rgb(name, &rgb, 0) >= 0) return rgb & 0xFFFFFF;
  return 0;
}

}  // namespace

// This text is also the key between list lines and table entries: entry_of_line compares it whole,
// and draw_line splits it at the first blank. A nameless colour keeps the blank at its end, as in
// "#FF0000 ". A change of the format must be made in draw_line too.
std::string color_table::line_text(const act_ent_s* entry) {
  char text[160];
  std::snprintf(text, sizeof text, "%s %s", entry->value, entry->name);
  return text;
}

int color_table::run_act_dialog() {
  ::dialog d;
  d.mode = ::dialog::MODAL;
  d.hinstance = table_dialogs::module();
  // The page must come from new, because the release callback it sets in its constructor deletes
  // it.
  d.pages[0] = new act_dialog(this);
  return d.open();
}

int color_table::run_cm_dialog(unsigned long* colour, char* name, int start) {
  auto* page = new act_color_mixer();
  page->color = colour ? static_cast<uint32_t>(*colour & 0xFFFFFF) : 0;
  if (name) std::snprintf(page->name, sizeof page->name, "%s", name);
  page->keep_original = start ? 1 : 0;
  page->name_enabled = 1;
  ::dialog d;
  d.mode = ::dialog::MODAL;
  d.pages[0] = page;
  const int result = d.open();
  if (result < 0) return result;
  // The callers in the table dialog take any negative answer as "change nothing", so answer 2 has
  // to be turned into an error code. Colour and name are written only after both tests, so on
  // these paths the caller's values stay as they were.
  if (result == 2) return ERROR_EOD;
  // The page is read after open() has returned, so it has to live as long as the dialog object
  // does.
  if (colour) *colour = page->color & 0xFFFFFF;
  // The limit is the size of the page's field, not of the caller's buffer, so the buffer must be
  // at least that large.
  if (name) std::snprintf(name, sizeof page->name, "%s", page->name);
  return 0;
}

int act_color_mixer::validate() {
  char typed[64] = {};
  tc_get(ID_NAME, typed, sizeof typed);
  // An empty name is accepted; the colour is then keyed by its value.
  if (!typed[0]) return 0;
  // Checks the typed name against the first two of the three source sets, those from ids 2050 and
  // 2070. An empty string ends a set, while one that cannot be parsed is skipped and the search
  // goes on. On a match a message is shown and ERROR_SOFT refuses the name.
  for (int set = 0; set < 2; ++set)
    for (int id = color_table::SOURCE_SETS[set];; ++id) {
      const char* text = color_table::library_string(id);
      if (!text || !*text) break;
      act_ent_s entry;
      if (color_palette::parse_color(text, &entry) < 0) continue;
      if (font_text::equal_no_case(entry.name, typed)) {
        mb::ok(color_table::library_module(), color_table::MESSAGE_STANDARD_NAME);
        return ERROR_SOFT;
      }
    }
  return 0;
}

act_dialog::act_dialog(color_table* table) : table(table) {
  std::snprintf(template_name, sizeof template_name, "%s", "ACT01Dlg");
  module = table_dialogs::module();
  // The cast back to act_dialog makes delete run the destructor of the full type.
  release = [](dialog_page* page) { delete static_cast<act_dialog*>(page); };
}

int act_dialog::load() {
  for (int i = 0; i < table->get_count(); ++i) {
    const act_ent_s* entry = table->get_entry(i);
    // Removed entries get no line, so a line number is not a table index. Code that goes from a
    // line to its entry must use entry_of_line.
    if (!entry->removed) lb::add_string(hw_page, TABLE_LIST, color_table::line_text(entry).c_str());
  }
  for (int set = 0; set < SOURCE_SET_COUNT; ++set) {
    const char* name = color_table::library_string(color_table::SOURCE_SET_NAMES + set);
    // Stopping at the first missing name keeps the combo position equal to the set's index, which
    // source_start relies on.
    if (!name || !*name) break;
    cb::add_string(hw_page, SOURCE_COMBO, name);
  }
  // The first set must be selected before fill_source_list, which reads the combo's selection to
  // find out which strings to show.
  cb::select_lb_item(hw_page, SOURCE_COMBO, 0, 1);
  fill_source_list();
  update_buttons();
  return 1;
}

void act_dialog::update_buttons() {
  const bool selected = lb::get_current_selection(hw_page, TABLE_LIST) >= 0;
  const bool lines = lb::get_item_count(hw_page, TABLE_LIST) > 0;
  EnableWindow(GetDlgItem(hw_page, REMOVE), selected);
  EnableWindow(GetDlgItem(hw_page, EDIT_COLOR), selected);
  EnableWindow(GetDlgItem(hw_page, REMOVE_ALL), lines);
}

int act_dialog::source_start() const {
  const int set = cb::get_lb_current_selection(hw_page, SOURCE_COMBO);
  // 0 stands for "no set selected" and cannot be mistaken for a set, whose first ids are 2050,
  // 2070 and 2220.
  return set >= 0 && set < SOURCE_SET_COUNT ? color_table::SOURCE_SETS[set] : 0;
}

void act_dialog::fill_source_list() {
  lb::reset(hw_page, SOURCE_LIST);
  const int start = source_start();
  if (!start) return;
  for (int id = start;; ++id) {
    const char* text = color_table::library_string(id);
    if (!text || !*text) break;
    act_ent_s entry;
    if (color_palette::parse_color(text, &entry) < 0) break;
    lb::add_string(hw_page, SOURCE_LIST, color_table::line_text(&entry).c_str(), 1);
  }
}

// Finds the first entry not removed whose line text is exactly this one, case included.
int act_dialog::entry_of_line(const std::string& line) const {
  for (int i = 0; i < table->get_count(); ++i) {
    const act_ent_s* entry = table->get_entry(i);
    if (!entry->removed && color_table::line_text(entry) == line) return i;
  }
  return -1;
}

int act_dialog::line_of_text(const std::string& line) const {
  const int count = lb::get_item_count(hw_page, TABLE_LIST);
  for (int i = 0; i < count; ++i)
    if (list_line(hw_page, TABLE_LIST, i) == line) return i;
  return -1;
}

// Brings the table list in line with an entry just added or replaced. The old line is the entry's
// text before the change, empty for a new entry. If it is found and differs, it is replaced in its
// place; if it is the same, only the selection may change; if it is empty or not in the list, a
// new line is added. Answers the line's position or a negative value.
int act_dialog::show_entry(int index, const std::string& old_line, bool select) {
  const act_ent_s* entry = table->get_entry(index);
  if (!entry) return -1;
  const std::string line = color_table::line_text(entry);
  int at = old_line.empty() ? -1 : line_of_text(old_line);
  if (at < 0) {
    at = lb::add_string(hw_page, TABLE_LIST, line.c_str(), 1);
  } else if (line != old_line) {
    // An entry replaced by a colour of its name shows its new value.
    lb::replace_string(hw_page, TABLE_LIST, at, line.c_str());
  }
  if (select && at >= 0) lb::select(hw_page, TABLE_LIST, at);
  return at;
}

int act_dialog::add_source_colour(int string_id, bool select) {
  const char* text = color_table::library_string(string_id);
  if (!text || !*text) return -1;
  act_ent_s entry;
  if (color_palette::parse_color(text, &entry) < 0) return -1;
  // Makes the same choice as add_item, by name or, for a nameless colour, by value, so that it
  // finds the very entry add_item is going to overwrite.
  const int existing = entry.name[0] ? table->find_item(entry.name) : table->find_nameless(entry.value);
  // The old text must be taken before add_item, which overwrites the entry in place; afterwards
  // the line to replace could no longer be found.
  const std::string old_line = existing >= 0 ? color_table::line_text(table->get_entry(existing)) : std::string();
  if (table->add_item(&entry) < 0) return -1;
  // When nothing was found add_item has appended, so the new entry is the last one.
  const int index = existing >= 0 ? existing : table->get_count() - 1;
  return show_entry(index, old_line, select);
}

// Adds the strings behind the lines of the source list in order and selects just the last one. The
// first colour that fails ends the run, and those added before it stay in the table.
int act_dialog::add_all() {
  const int start = source_start();
  if (!start) return 0;
  const int count = lb::get_item_count(hw_page, SOURCE_LIST);
  for (int i = 0; i < count; ++i)
    if (add_source_colour(start + i, i == count - 1) < 0) break;
  return 0;
}

int act_dialog::remove_selected() {
  const int line = lb::get_current_selection(hw_page, TABLE_LIST);
  if (line < 0) return 0;
  const int index = entry_of_line(list_line(hw_page, TABLE_LIST, line));
  if (index >= 0) table->mark_removed(index);
  // The line goes from the list at once, while the entry stays in the table with its mark.
  lb::delete_string(hw_page, TABLE_LIST, line, 1);
  const int left = lb::get_item_count(hw_page, TABLE_LIST);
  if (left > 0) lb::select(hw_page, TABLE_LIST, line < left ? line : left - 1);
  return 0;
}

int act_dialog::new_color() {
  unsigned long colour = 0;
  char name[64] = {};
  if (color_table::run_cm_dialog(&colour, name, 0) < 0) return 0;
  // A name that is already in the table overwrites that entry, so its old line is noted before the
  // add, as in add_source_colour.
  const int existing = name[0] ? table->find_item(name) : table->find_nameless(hex_value(colour).c_str());
  const std::string old_line = existing >= 0 ? color_table::line_text(table->get_entry(existing)) : std::string();
  if (table->add_item(name, hex_value(colour).c_str(), 0) < 0) return 0;
  show_entry(existing >= 0 ? existing : table->get_count() - 1, old_line, true);
  return 0;
}

int act_dialog::edit_color() {
  const int line = lb::get_current_selection(hw_page, TABLE_LIST);
  if (line < 0) return 0;
  const std::string old_line = list_line(hw_page, TABLE_LIST, line);
  const int index = entry_of_line(old_line);
  if (index < 0) return 0;
  act_ent_s* entry = table->get_entry(index);
  const bool standard = entry->standard != 0;
  if (standard) mb::ok(color_table::library_module(), color_table::MESSAGE_STANDARD_EDIT);
  unsigned long colour = shown_colour(entry->value, entry->name);
  char name[64] = {};
  // For a standard colour the name field starts empty, so the edit does not begin under the
  // standard name.
  if (!standard) std::snprintf(name, sizeof name, "%s", entry->name);
  if (color_table::run_cm_dialog(&colour, name, 1) < 0) return 0;
  const std::string value = hex_value(colour);
  if (standard) {
    // The standard entry stays as it was; the edit becomes a user colour.
    const int existing = name[0] ? table->find_item(name) : table->find_nameless(value.c_str());
    const std::string replaced = existing >= 0 ? color_table::line_text(table->get_entry(existing)) : std::string();
    if (table->add_item(name, value.c_str(), 0) < 0) return 0;
    show_entry(existing >= 0 ? existing : table->get_count() - 1, replaced, true);
    return 0;
  }
  // The entry is fetched again by its index, as the pointer was taken before the mixer ran. A user
  // colour is written in place and not through add_item, so it keeps its index and line even when
  // its name changes.
  entry = table->get_entry(index);
  std::snprintf(entry->name, sizeof entry->name, "%s", name);
  std::snprintf(entry->value, sizeof entry->value, "%s", value.c_str());
  entry->standard = 0;
  entry->removed = 0;
  lb::replace_string(hw_page, TABLE_LIST, line, color_table::line_text(entry).c_str());
  lb::select(hw_page, TABLE_LIST, line);
  return 0;
}

// Handles the notifications of the combo and the lists first, then the buttons. A new source set
// refills the source list; a new selection in the table list only refreshes the buttons.
int act_dialog::action() {
  if (c_id == SOURCE_COMBO) {
    if (c_ac == CBN_SELCHANGE) fill_source_list();
    return 0;
  }
  if (c_id == TABLE_LIST) {
    if (c_ac == LBN_SELCHANGE) update_buttons();
    return 0;
  }
  if (c_id == SOURCE_LIST) return 0;
  switch (c_id) {
    case ADD: {
      const int start = source_start();
      const int line = lb::get_current_selection(hw_page, SOURCE_LIST);
      // Without a source set or a selected line the button does nothing.
      if (start && line >= 0) add_source_colour(start + line, true);
      break;
    }
    case ADD_ALL: add_all(); break;
    case REMOVE: remove_selected(); break;
    case REMOVE_ALL:
      // Empties the table itself, so entries marked removed go too; the list is reset to match.
      table->clear();
      lb::reset(hw_page, TABLE_LIST);
      break;
    case NEW_COLOR: new_color(); break;
    case EDIT_COLOR: edit_color(); break;
    default: return 0;
  }
  // A list box sends no LBN_SELCHANGE for a selection made by code, so the buttons are refreshed
  // here after each of the actions above.
  update_buttons();
  return 0;
}

int64_t act_dialog::draw_line(const DRAWITEMSTRUCT* item) {
  // Windows sends item -1 for an empty list box that has the focus. There is no line to draw then,
  // and the message counts as handled.
  if (static_cast<int>(item->itemID) < 0) return 1;
  const std::string line = list_line(hw_page, static_cast<int>(item->CtlID), static_cast<int>(item->itemID));
  // Splits at the first blank, so a name may contain blanks but a value may not: "#00FFFF Light
  // Aqua" gives "#00FFFF" and "Light Aqua". A line without a blank is all value.
  const size_t blank = line.find(' ');
  const std::string value = line.substr(0, blank);
  const std::string name = blank == std::string::npos ? std::string() : line.substr(blank + 1);
  const bool selected = item->itemState & ODS_SELECTED;
  HDC dc = item->hDC;
  const RECT& r = item->rcItem;
  // The lines are drawn in the list's own font.
  HFONT font = reinterpret_cast<HFONT>(SendMessageA(item->hwndItem, WM_GETFONT, 0, 0));
  HGDIOBJ old_font = font ? SelectObject(dc, font) : nullptr;
  SetTextColor(dc, GetSysColor(selected ? COLOR_HIGHLIGHTTEXT : COLOR_WINDOWTEXT));
  SetBkColor(dc, GetSysColor(selected ? COLOR_HIGHLIGHT : COLOR_WINDOW));
  // The value and the name start at 10 and 38 quarters of the base unit.
  RECT columns{10, 0, 38, 0};
  MapDialogRect(hw_page, &columns);
  SIZE extent{};
  GetTextExtentPoint32A(dc, "0", 1, &extent);
  // The height of "0" centres the text in the row: in a row of 15 pixels a text 13 high starts 1
  // pixel down.
  const int y = r.top + (r.bottom - r.top - extent.cy) / 2;
  RECT value_box{r.left, r.top, r.left + columns.right, r.bottom};
  // ETO_OPAQUE fills the box with the background colour. The two boxes meet at the name column and
  // together cover the row, so the row needs no erasing of its own.
  ExtTextOutA(dc, r.left + columns.left, y, ETO_OPAQUE | ETO_CLIPPED, &value_box, value.c_str(),
              static_cast<UINT>(value.size()), nullptr);
  RECT name_box{r.left + columns.right, r.top, r.right, r.bottom};
  ExtTextOutA(dc, r.left + columns.right, y, ETO_OPAQUE | ETO_CLIPPED, &name_box, name.c_str(),
              static_cast<UINT>(name.size()), nullptr);
  // Drawn after the value, whose opaque box covers this area and would wipe the swatch out.
  RECT swatch{r.left + 2, r.top + 2, r.left + 15, r.bottom - 2};
  HBRUSH fill = CreateSolidBrush(shown_colour(value.c_str(), name.c_str()));
  FillRect(dc, &swatch, fill);
  DeleteObject(fill);
  FrameRect(dc, &swatch, static_cast<HBRUSH>(GetStockObject(BLACK_BRUSH)));
  if (selected && (item->itemState & ODS_FOCUS)) DrawFocusRect(dc, &r);
  // The list's font goes back out of the device context before the return, since the context
  // belongs to the sender of the message.
  if (old_font) SelectObject(dc, old_font);
  return 1;
}

// Answers the owner-draw messages of the two lists. 0 means the message was not dealt with here.
int64_t act_dialog::pre_message() {
  if (message == WM_DRAWITEM) {
    const auto* item = reinterpret_cast<const DRAWITEMSTRUCT*>(lparam);
    if (item && (item->CtlID == SOURCE_LIST || item->CtlID == TABLE_LIST)) return draw_line(item);
    return 0;
  }
  if (message == WM_MEASUREITEM) {
    auto* item = reinterpret_cast<MEASUREITEMSTRUCT*>(lparam);
    if (item && (item->CtlID == SOURCE_LIST || item->CtlID == TABLE_LIST) && item->itemID == static_cast<UINT>(-1)) {
      item->itemHeight = LINE_HEIGHT;
      return 1;
    }
  }
  return 0;
}
