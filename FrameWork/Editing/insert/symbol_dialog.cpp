// The symbol dialog "Insert HTML/Web Symbol": a font from the application's
// font table, the symbol picker set up for the first of its names that is a
// system font (the Unicode set with its groups), or the default picker (the
// ISO-8859-1 set in Times New Roman) when none is; the chosen symbol's code,
// entity and font go back to the symbol command.
#include "FrameWork/Editing/insert/symbol_dialog.h"

#include <cstdio>
#include <cstring>
#include <string>

#include "FrameWork/Dialog/controls/symbol_picker.h"
#include "FrameWork/Editing/editing/editing.h"
#include "FrameWork/Font/tables/font_table.h"
#include "FrameWork/Support/core/app_record.h"
#include "FrameWork/Support/core/result_codes.h"
#include "FrameWork/Support/ui/dialog.h"
#include "FrameWork/Support/ui/dialog_page.h"
#include "FrameWork/Support/ui/font.h"
#include "Platform/win/controls.h"
#include "Platform/win/message.h"
#include "Platform/win/window.h"

namespace {

// Lets the user pick one symbol from a picker control and hands back its code, entity and font.
// run_symbol_dialog runs the page modally; load fills the font list and set_up_picker matches the
// picker to a font, which a later font change repeats. The picker holds the current symbol itself:
// current asks it each time, for the detail fields, for a double-click and for validate. The
// member set remembers which table is loaded, so a group change can reload the same one with
// another filter.
constexpr int FONT_NAME = 201, SHOWN_FONT = 202, GROUP = 203, PICKER = 204, POSITION = 205, ENTITY = 206, KEY = 207,
              DESCRIPTION = 208;
constexpr int UNICODE_SET = 2000, DEFAULT_SET = 1500;
constexpr int UNICODE_GROUPS = 1210, DEFAULT_GROUPS = 1200;
constexpr int PICKER_MOVED = 0, PICKER_DOUBLE_CLICK = 3;
// A COLORREF keeps red in its lowest byte: 12632319 is 0xC0C0FF, so red 255, green 192 and blue
// 192, a light red that tells the default set from the white Unicode one.
constexpr COLORREF UNICODE_BACKGROUND = 0xFFFFFF, DEFAULT_BACKGROUND = 12632319;
constexpr char DEFAULT_FACE[] = "Times New Roman";
// Stands in the list for an empty font name; action and validate both turn it back into "", so the
// three uses must agree.
constexpr char NO_FONT[] = "(default)";

}  // namespace

// "HTMLInsertSymbol01Dlg".
class html_is_page : public dialog_page {
 public:
  // A null font counts as none, and a name longer than 63 characters is cut to fit font_name.
  html_is_page(editing* owner, const char* in_force) : tool(owner) {
    std::snprintf(template_name, sizeof template_name, "%s", "HTMLInsertSymbol01Dlg");
    module = editing::instance();
    std::snprintf(font_name, sizeof font_name, "%s", in_force != nullptr ? in_force : "");
  }
  int load() override {
    // 1.
    auto* table = static_cast<font_table*>(editing::app()->font_table);
    if (table != nullptr) table->cb_load_font_table(hw_page, FONT_NAME, font_name[0] ? font_name : NO_FONT);
    // Without a font table, or when it selected nothing, the current font is added as an entry of
    // its own, so the list still starts with a selection.
    if (cb_get_lb_current_selection(FONT_NAME) < 0) {
      const int added = cb_add_string(FONT_NAME, font_name[0] ? font_name : NO_FONT);
      cb_select_lb_item(FONT_NAME, added);
    }
    // Must come before set_up_picker, which looks each name up in this list.
    system_fonts.get_system_font_list();
    // 2.
    set_up_picker(font_name);
    return 1;
  }
  int action() override {
    if (c_id == FONT_NAME && c_ac == win::CBN_SELCHANGE) {
      // 3. The font table's own entry may open its dialog instead.
      auto* table = static_cast<font_table*>(editing::app()->font_table);
      // A non-zero answer ends the handling here, with the picker left as it was.
      if (table != nullptr && table->cb_select_change(hw_page, FONT_NAME, font_name) != 0) return 0;
      char chosen[256] = {};
      cb_get_lb_current_selection(FONT_NAME, chosen);
      set_up_picker(std::strcmp(chosen, NO_FONT) == 0 ? "" : chosen);
    } else if (c_id == GROUP && c_ac == win::CBN_SELCHANGE) {
      char group[64] = {};
      cb_get_lb_current_selection(GROUP, group);
      // "All" means no filter and is sent as an empty string. The filter goes first, then the
      // table is loaded again, and the details are refreshed because the current symbol may have
      // changed.
      send(SP_SET_GROUP_FILTER, 0, reinterpret_cast<LPARAM>(std::strcmp(group, "All") == 0 ? "" : group));
      send(SP_LOAD_TABLE, reinterpret_cast<WPARAM>(editing::instance()), set);
      show_current();
    } else if (c_id == PICKER && c_ac == PICKER_MOVED) {
      // 4.
      show_current();
    } else if (c_id == PICKER && c_ac == PICKER_DOUBLE_CLICK) {
      // A double-click confirms only when the picker has a current symbol; otherwise it does
      // nothing.
      if (current(nullptr)) post_ok();
    }
    return 0;
  }
  int validate() override {
    // 5.
    char chosen[256] = {};
    cb_get_lb_current_selection(FONT_NAME, chosen);
    if (std::strcmp(chosen, NO_FONT) == 0) chosen[0] = 0;
    // At most 63 characters are taken, which leaves room for the null in the 64 bytes of
    // font_name.
    const size_t length = strnlen(chosen, sizeof font_name - 1);
    std::memcpy(font_name, chosen, length);
    font_name[length] = 0;
    sp_symbol_s symbol{};
    // Without a symbol the page refuses with a message, and code and entity keep their former
    // values.
    if (!current(&symbol)) {
      mb::ok(editing::instance(), editing_messages::SYMBOL_SELECT_CHARACTER);
      return ERROR_SOFT | PICKER;
    }
    code = symbol.code;
    // A symbol without a name gets a decimal reference, so entity is filled either way; code 8364
    // gives the number 8364 between the reference marks.
    if (symbol.name[0] != 0)
      std::snprintf(entity, sizeof entity, "%s", symbol.name);
    else
      std::snprintf(entity, sizeof entity, "&#%d;", symbol.code);
    return 0;
  }

  editing* tool;
  char font_name[64] = {};
  uint16_t code = 0;
  char entity[16] = {};
  int set = DEFAULT_SET;

 private:
  LRESULT send(UINT message, WPARAM wparam, LPARAM lparam) {
    return win::SendDlgItemMessageA(hw_page, PICKER, message, wparam, lparam);
  }
  bool current(sp_symbol_s* out) {
    sp_symbol_s symbol{};
    const LRESULT answer = send(SP_GET_ENTRY, static_cast<WPARAM>(-1), reinterpret_cast<LPARAM>(&symbol));
    // A valid entry carries 0x20 in its top byte: 0x20000005 is accepted, 5 alone or a negative
    // answer is not. On false, out is left untouched.
    if (answer < 0 || (static_cast<uint64_t>(answer) & 0xFF000000u) != 0x20000000u) return false;
    if (out != nullptr) *out = symbol;
    return true;
  }
  void show_current() {
    sp_symbol_s symbol{};
    if (!current(&symbol)) {
      for (int id : {POSITION, ENTITY, KEY, DESCRIPTION}) win::SetDlgItemTextA(hw_page, id, "");
      return;
    }
    char text[160];
    // Padded to four hexadecimal digits, so code 160 shows as 0x00A0.
    std::snprintf(text, sizeof text, "0x%04X", symbol.code);
    win::SetDlgItemTextA(hw_page, POSITION, text);
    if (symbol.name[0] != 0)
      std::snprintf(text, sizeof text, "%s", symbol.name);
    else
      std::snprintf(text, sizeof text, "&#%d;", symbol.code);
    win::SetDlgItemTextA(hw_page, ENTITY, text);
    win::SetDlgItemTextA(hw_page, KEY, symbol.extra[0] != 0 ? symbol.extra : "(n/a)");
    win::SetDlgItemTextA(hw_page, DESCRIPTION, symbol.description);
  }
  // The picker for a font list: the first of its names that is a system
  // font, generic families taken as their faces.
  void set_up_picker(const char* list_text) {
    for (int id : {POSITION, ENTITY, KEY, DESCRIPTION}) win::SetDlgItemTextA(hw_page, id, "");
    const bool given = list_text != nullptr && list_text[0] != 0;
    char list[256] = {};
    // An empty list is searched as Times New Roman, so when that font is installed "no font" also
    // gets the Unicode set, labelled "Default: ".
    std::snprintf(list, sizeof list, "%s", given ? list_text : DEFAULT_FACE);
    char found[256] = {};
    while (list[0] != 0) {
      char name[256] = {};
      // The loop relies on this call taking the name off the front of list; otherwise it would not
      // end. With "Foo, Arial" and no Foo installed, the second pass finds Arial.
      font::extract_font_name(list, name);
      font::translate_generic(name, nullptr);
      if (name[0] != 0 && system_fonts.find_item(name) >= 0) {
        std::snprintf(found, sizeof found, "%s", name);
        break;
      }
    }
    // Clears the groups of the former set before either branch loads its own.
    cb_reset(GROUP);
    if (found[0] != 0) {
      char shown[300];
      std::snprintf(shown, sizeof shown, given ? "%s" : "Default: %s", found);
      win::SetDlgItemTextA(hw_page, SHOWN_FONT, shown);
      cb_load_list(editing::instance(), GROUP, UNICODE_GROUPS);
      cb_select_lb_item(GROUP, 0);
      ctrl_enable(GROUP);
      set = UNICODE_SET;
      send(SP_SET_FACE, 0, reinterpret_cast<LPARAM>(found));
      send(SP_SET_GROUP_FILTER, 0, reinterpret_cast<LPARAM>(""));
      send(SP_SET_BACKGROUND, 0, static_cast<LPARAM>(UNICODE_BACKGROUND));
    } else {
      win::SetDlgItemTextA(hw_page, SHOWN_FONT, "Default Font (serif)");
      cb_load_list(editing::instance(), GROUP, DEFAULT_GROUPS);
      cb_select_lb_item(GROUP, 0);
      ctrl_disable(GROUP);
      set = DEFAULT_SET;
      send(SP_SET_FACE, 0, reinterpret_cast<LPARAM>(DEFAULT_FACE));
      send(SP_SET_GROUP_FILTER, 0, reinterpret_cast<LPARAM>(""));
      send(SP_SET_BACKGROUND, 0, static_cast<LPARAM>(DEFAULT_BACKGROUND));
    }
    // Sent last, after the face, filter and background have been set for this table.
    send(SP_LOAD_TABLE, reinterpret_cast<WPARAM>(editing::instance()), set);
  }

  font system_fonts;
};

// choice must point to a valid record. It is written only after a confirmed dialog, so on a
// negative answer the caller's values stand.
int run_symbol_dialog(editing* tool, const char* font_in_force, symbol_choice_s* choice) {
  html_is_page page(tool, font_in_force);
  dialog box;
  box.hinstance = editing::instance();
  box.mode = dialog::MODAL;
  std::snprintf(box.caption, sizeof box.caption, "%s", "Insert HTML/Web Symbol");
  box.pages[0] = &page;
  const int answer = box.open();
  box.pages[0] = nullptr;
  if (answer < 0) return answer;
  choice->code = page.code;
  std::snprintf(choice->entity, sizeof choice->entity, "%s", page.entity);
  std::snprintf(choice->font, sizeof choice->font, "%s", page.font_name);
  return 0;
}
