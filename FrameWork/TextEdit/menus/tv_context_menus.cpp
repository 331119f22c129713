// The text view's context menus: where a right click or the context-menu
// key fell chooses the sidebar, guide, script, spelling, HTML element or
// plain-text menu; each is tracked by the application's menu support at the
// point on screen, and the chosen function goes to the frame as a command.
#include "FrameWork/TextEdit/menus/tv_context_menus.h"

#include <strings.h>

#include <algorithm>
#include <cstddef>
#include <cstring>
#include <string>
#include <vector>

#include "FrameWork/SGML/core/dtd.h"
#include "FrameWork/SGML/core/sgml_element.h"
#include "FrameWork/SGML/core/sgml_field.h"
#include "FrameWork/Support/core/app_record.h"
#include "FrameWork/Support/core/mb.h"
#include "FrameWork/Support/core/result_codes.h"
#include "FrameWork/Support/core/window_message.h"
#include "FrameWork/Support/filetypes/file_types.h"
#include "FrameWork/Support/strings/dictionary.h"
#include "FrameWork/Support/ui/menu_support.h"
#include "FrameWork/TextEdit/commands/tv_edit_tools.h"
#include "FrameWork/TextEdit/options/textview_base.h"
#include "FrameWork/TextEdit/view/text_view.h"
#include "Platform/win/input.h"
#include "Platform/win/menu.h"
#include "Platform/win/window.h"

// Declared outside the unnamed namespace so that the name keeps external linkage and binds to the
// definition built with the menu resources.
int register_tv_context_menu_resources(HINSTANCE module);  // menus/tv_context_menus.rc

namespace {

constexpr uint32_t CONTEXT_SCRIPT_TYPE = 26640;
constexpr uint32_t TOKEN_COMMENT_TAG = 0x40000001u, TOKEN_DOCTYPE_TAG = 0x40000004u;
constexpr uint32_t ATTRIBUTE_HREF_TOKEN = 0x300000ACu;
// Bit in the per-character attributes that read_native_line returns; a run of characters carrying
// it is one misspelt word to popup_menu_spell.
constexpr uint32_t MISSPELT = 0x10000000u;
constexpr int SPELL_FIRST_SUGGESTION = 13451, SPELL_SUGGESTIONS = 10;
// Base for failed Windows calls: the low 16 bits are zero and take the GetLastError code, so an
// error of 1812 (0x714) becomes 0xC5000714, which is negative as an int.
constexpr int WINDOWS_API_ERROR = static_cast<int>(0xC5000000u);
// Tells popup_menu_text that the caret is not on a misspelt word. It is negative but lies below
// 0xC0000000 when read as unsigned, which separates it from a Windows failure.
constexpr int SPELL_NOT_HERE = static_cast<int>(0x80000000u);
constexpr int AUTO_INDENT_FLAG = 0x40;
using right_click_hook = int (*)(wm_packet_s* packet, mapped_data* document, int column, int line);

// Null means that nobody listens. It is called before the menu is loaded, so a recorder hears the
// name even when loading then fails.
tv_context_menu_recorder context_menu_recorder = nullptr;

// The static local makes the registration run once, on the first call. It has to come before
// LoadMenuA, so both places that load a menu call it first.
void register_context_menus() {
  static const int registered = register_tv_context_menu_resources(textview::instance());
  (void)registered;
}

// Answers null both when there is no application record and when its menu object fails the class
// check, so callers need only one test before tracking.
menu_support* context_application_menu() {
  auto* menu = static_cast<menu_support*>(textview::app() ? textview::app()->menu : nullptr);
  return menu_support::is_valid_class(menu) ? menu : nullptr;
}

// The Windows error is read before the message is reported, because any later call could replace
// it. The result is always negative, so callers can return it as it is.
int context_windows_failure(const char* operation, int step) {
  const int code = WINDOWS_API_ERROR | static_cast<int>(win::GetLastError() & 0xFFFF);
  mb::internal(operation, step, code);
  return code;
}

// Loads a menu of the library and tracks its first sub-menu at the client
// point of the view's window.
int track_context_menu(text_view& view, const char* name, win::POINT client, const char* operation, int step) {
  register_context_menus();
  if (context_menu_recorder) context_menu_recorder(name, client.x, client.y);
  menu_support* menu = context_application_menu();
  if (menu == nullptr) {
    // A missing menu support is reported as step 3 where the load is step 2. For step 1 both share
    // the number, and the code (-1 or a Windows error) tells them apart.
    mb::internal(operation, step == 2 ? 3 : 1, -1);
    return ERROR_CONDITION;
  }
  win::HMENU loaded = win::LoadMenuA(textview::instance(), name);
  if (loaded == nullptr) return context_windows_failure(operation, step);
  // The resource is a menu bar whose first entry is the popup to track. The popup belongs to the
  // loaded menu, so destroying that menu after tracking frees both, and it must not happen
  // earlier.
  win::HMENU sub = win::GetSubMenu(loaded, 0);
  win::POINT screen = client;
  win::ClientToScreen(view.edit_window, &screen);
  const int result = sub ? menu->track_popup(sub, &screen, nullptr, 0) : context_windows_failure(operation, step);
  win::DestroyMenu(loaded);
  // Zero and positive results of tracking all become 0; only failures reach the caller.
  return result < 0 ? result : 0;
}

void reset_context_drag_modifiers(text_view& view) { view.drag_shift = view.drag_control = view.drag_alt = 0; }

// Turns a client point into a document cell. With a sidebar of 40, characters 8 wide and left
// column 10, x = 100 gives (100 - 40) / 8 + 10 = 17. The sizes are raised to at least 1 to avoid
// dividing by zero. Results are held at 0 from below but not from above, so the cell can lie past
// the end of a line or of the document.
void set_context_click_cell(text_view& view, int x, int y) {
  const int width = std::max(view.char_width, 1), height = std::max(view.line_height, 1);
  view.click_column = std::max((x - view.sidebar_width) / width + view.view_area.left_column, 0);
  view.click_line = std::max(y / height + view.view_area.top_line, 0);
}

bool menu_view_is_script(const text_view& view) {
  return view.document && view.document->file_type == CONTEXT_SCRIPT_TYPE;
}

bool menu_view_is_html(const text_view& view) {
  return view.document && file_types::is_type_html(view.document->file_type);
}

}  // namespace

void tv_set_context_menu_recorder(tv_context_menu_recorder recorder) { context_menu_recorder = recorder; }

// ---- The menu of an HTML element ----

const char* tv_html_element_menu(const char* element, bool has_href) {
  // Names are upper case with a space on both sides of each one, including the first and last. The
  // lookup relies on this to match whole names: " B " is found in the first row but does not match
  // inside " BIG ". A name added without its spaces would never be found.
  struct element_menu_s {
    const char* names;
    const char* menu;
  };
  static const element_menu_s ELEMENT_MENUS[] = {
      {" ABBR ACRONYM B BIG BLINK CITE CODE DFN EM FONT I KBD Q S SAMP SMALL SPAN STRIKE STRONG SUB SUP TT U VAR ",
       "CV_PopupInline01"},
      {" ADDRESS BLOCKQUOTE CENTER DIV H1 H2 H3 H4 H5 H6 P ", "CV_PopupBlock01"},
      {" APPLET EMBED OBJECT ", "CV_PopupObject01"},
      {" PARAM SOURCE ", "CV_PopupObject02"},
      {" AREA MAP ", "CV_PopupImage01"},
      {" IMG ", "CV_PopupImage02"},
      {" BASE ", "CV_PopupHead01"},
      {" BASEFONT ", "CV_PopupHead02"},
      {" BODY ", "CV_PopupHead03"},
      {" HEAD ", "CV_PopupHead04"},
      {" HTML !DOCTYPE ", "CV_PopupHead05"},
      {" LINK ", "CV_PopupHead06"},
      {" META ", "CV_PopupHead07"},
      {" SCRIPT ", "CV_PopupHead08"},
      {" STYLE ", "CV_PopupHead09"},
      {" TITLE ", "CV_PopupHead10"},
      {" BR ", "CV_PopupMisc03"},
      {" HR ", "CV_PopupMisc04"},
      {" PRE ", "CV_PopupMisc05"},
      {" BUTTON FIELDSET FORM INPUT ISINDEX LABEL LEGEND OPTGROUP OPTION SELECT TEXTAREA ", "CV_PopupForms01"},
      {" TABLE ", "CV_PopupTable01"},
      {" CAPTION ", "CV_PopupTable02"},
      {" COL COLGROUP ", "CV_PopupTable03"},
      {" TD TH ", "CV_PopupTable04"},
      {" TR ", "CV_PopupTable05"},
      {" TBODY TFOOT THEAD ", "CV_PopupTable06"},
      {" DIR DL MENU OL UL ", "CV_PopupList01"},
      {" DD DT LI ", "CV_PopupList02"},
      {" DEL R ", "CV_PopupRevision01"},
      {" INS ", "CV_PopupRevision02"},
      {" FRAME FRAMESET ", "CV_PopupFrame01"},
      {" IFRAME ", "CV_PopupFrame02"},
  };
  // The anchor is kept out of the table because its menu also depends on the attribute.
  if (strcasecmp(element, "A") == 0) return has_href ? "CV_PopupHyperText01" : "CV_PopupHyperText02";
  std::string key = " ";
  // The cast to unsigned char is needed because toupper is undefined for negative values, which
  // plain char can give for bytes above 127.
  for (const char* p = element; *p; ++p) key += static_cast<char>(std::toupper(static_cast<unsigned char>(*p)));
  key += " ";
  for (const element_menu_s& entry : ELEMENT_MENUS)
    if (std::strstr(entry.names, key.c_str())) return entry.menu;
  // An empty name also ends here: its key is two spaces, and no row holds two in succession.
  return "CV_PopupMisc06";
}

// The menu for the tag at the view's click cell, or null when no tag lies
// there (plain text between tags).
const char* tv_html_menu_at_click(text_view& view) {
  mapped_data* edited = view.document;
  // The DTD is set up before document_dtd is used below. If that fails there is no element menu,
  // and popup_menu_html falls back to the text menu.
  if (edited == nullptr || dtd::set_edit_file_dtd(edited, 0, 0) < 0) return nullptr;
  // The clicked column counts cells on screen while tags are found by native column, so it is
  // converted. For a click below the last line the column stays as it was.
  int column = view.click_column;
  if (view.click_line < edited->get_total_lines())
    edited->realized_to_native_position(view.click_line, view.click_column, &column);
  sgml_element element(static_cast<dtd*>(edited->document_dtd));
  // A tag ending exactly at the clicked column still counts as hit; one ending at column 12 with
  // the click at 20 on the same line does not.
  if (element.read_tag(edited, column, view.click_line, 1) < 0) return nullptr;
  // read_tag searches back to the nearest tag; one that ends before the
  // click is not the one clicked.
  if (element.end_line < view.click_line || (element.end_line == view.click_line && element.end_column < column))
    return nullptr;
  const uint32_t token = element.data.element;
  if (token == TOKEN_COMMENT_TAG) {
    // A comment tag is read again as a field from its start. Only a field name token other than 0
    // selects the second menu; a failed read leaves kind at 0 and gives the first.
    sgml_field field;
    int kind = 0;
    if (field.set_mapped_data(edited) >= 0 && field.get_field(element.start_column, element.start_line) >= 0)
      field.get_field_name_token(&kind);
    return kind != 0 ? "CV_PopupMisc02" : "CV_PopupMisc01";
  }
  if (token == TOKEN_DOCTYPE_TAG) return "CV_PopupHead05";
  char name[256] = {};
  element.token_to_element(token, name);
  // The slash of a closing tag is skipped, so "/TD" gets the same menu as "TD".
  const char* bare = name[0] == '/' ? name + 1 : name;
  return tv_html_element_menu(bare, element.find_parameter(ATTRIBUTE_HREF_TOKEN) >= 0);
}

// ---- The view's menus ----

int text_view::popup_menu_html(win::POINT* point) {
  // Checked before any tag is read, so a missing menu support is reported under this method's name
  // and not from track_context_menu.
  if (context_application_menu() == nullptr) {
    mb::internal("text_view::popup_menu_html", 1, -1);
    return ERROR_CONDITION;
  }
  // 2.
  if (point->x <= sidebar_width)
    return track_context_menu(*this, "SidebarPopupMenu", *point, "text_view::popup_menu_text", 2);
  // 3.
  const char* menu = tv_html_menu_at_click(*this);
  // Text between tags takes the text menu, which in turn tries the spelling menu first.
  if (menu == nullptr) return popup_menu_text(point);
  return track_context_menu(*this, menu, *point, "text_view::popup_menu_html", 2);
}

// Tries three menus in order: spelling when nothing is selected and the point is right of the
// sidebar, then the edit menu, or the sidebar menu for points at or left of its edge.
int text_view::popup_menu_text(win::POINT* point) {
  // 1.
  if (select_mode == EDO_NOT_SELECTED && point->x > sidebar_width) {
    const int spelled = popup_menu_spell(point);
    // Only results from 0x80000000 up to just below 0xC0000000 go on to the edit menu,
    // SPELL_NOT_HERE among them. A shown menu (0) and a Windows failure such as 0xC5000714 both
    // end here.
    if (spelled >= 0 || static_cast<uint32_t>(spelled) >= 0xC0000000u) return spelled;
  }
  // 2.
  if (point->x > sidebar_width) {
    // The menu opens five pixels right of the click.
    win::POINT right{point->x + 5, point->y};
    return track_context_menu(*this, "EditPopupMenu", right, "text_view::popup_menu_text", 1);
  }
  return track_context_menu(*this, "SidebarPopupMenu", *point, "text_view::popup_menu_text", 2);
}

// Finds the misspelt word at the caret, not at the point, which only places the menu.
// wm_rbuttondown therefore moves the caret to the click before this is reached.
int text_view::popup_menu_spell(win::POINT* point) {
  // 1.
  if (document == nullptr || caret_line >= document->get_total_lines()) return SPELL_NOT_HERE;
  std::u16string text;
  std::vector<uint32_t> attributes;
  if (read_native_line(caret_line, &text, &attributes) < 0) return SPELL_NOT_HERE;
  // The attributes run parallel to the text, one per character; the shorter length keeps the scans
  // below inside both.
  const int length = static_cast<int>(std::min(text.size(), attributes.size()));
  int at = caret_column;
  document->realized_to_native_position(caret_line, caret_column, &at);
  if (at < 0 || at >= length || !(attributes[static_cast<size_t>(at)] & MISSPELT)) return SPELL_NOT_HERE;
  // 2.
  int start = at;
  while (start > 0 && (attributes[static_cast<size_t>(start - 1)] & MISSPELT)) --start;
  // The end is exclusive. With columns 4 to 8 marked and the caret on 6, start becomes 4 and end
  // 9, a word of five characters.
  int end = at;
  while (end < length && (attributes[static_cast<size_t>(end)] & MISSPELT)) ++end;
  // Characters from 0x100 up become '?'. A word longer than the limit is cut, but the stored end
  // column still covers the whole marked run.
  std::string word;
  for (int i = start; i < end && word.size() < TV_SPELL_WORD_LIMIT; ++i)
    word += static_cast<char>(text[static_cast<size_t>(i)] < 0x100 ? text[static_cast<size_t>(i)] : '?');
  std::snprintf(spell_word, sizeof spell_word, "%s", word.c_str());
  spell_start_column = start;
  spell_end_column = end;
  spell_line = spell_line_end = caret_line;
  // 3.
  register_context_menus();
  menu_support* menu = context_application_menu();
  if (menu == nullptr) {
    mb::internal("text_view::popup_menu_text", 3, -1);
    return ERROR_CONDITION;
  }
  if (context_menu_recorder) context_menu_recorder("SpellPopupMenu", point->x, point->y);
  win::HMENU loaded = win::LoadMenuA(textview::instance(), "SpellPopupMenu");
  if (loaded == nullptr) return context_windows_failure("text_view::popup_menu_spell", 1);
  // Cleared first, and the dictionary is given one byte less than the buffer, so the last byte
  // stays zero and the list is terminated. After a failure it is cleared again, so that no partial
  // answer is shown.
  std::memset(spell_suggestions, 0, sizeof spell_suggestions);
  // Until the spelling workers serve the suggestions, a dictionary that
  // cannot answer leaves the menu with "(no suggestion)".
  if (dictionary::suggest_words(spell_word, spell_suggestions, sizeof spell_suggestions - 1, 5) < 0)
    std::memset(spell_suggestions, 0, sizeof spell_suggestions);
  win::HMENU sub = win::GetSubMenu(loaded, 0);
  // 4.
  if (sub != nullptr && spell_suggestions[0] != 0) {
    // Item 0 is the placeholder. It goes only when there is a suggestion to take its place, and
    // before the inserts, which would otherwise push it down.
    win::DeleteMenu(sub, 0, win::MF_BYPOSITION);
    std::string suggestion;
    // Inserting at position i keeps the dictionary's order. Command ids follow the index, so the
    // fourth suggestion (i = 3) has id 13454, and the ten slots use 13451 to 13460.
    for (int i = 0; i < SPELL_SUGGESTIONS && tv_spell_suggestion(*this, i, &suggestion); ++i) {
      std::string shown;
      // A single ampersand in menu text marks the access key, so "R&D" is passed as "R&&D" to be
      // shown as written.
      for (char c : suggestion) shown += c == '&' ? std::string("&&") : std::string(1, c);
      win::InsertMenuA(sub, static_cast<UINT>(i), win::MF_BYPOSITION | win::MF_STRING,
                       static_cast<win::UINT_PTR>(SPELL_FIRST_SUGGESTION + i), shown.c_str());
    }
  }
  // 5.
  win::POINT screen = *point;
  win::ClientToScreen(edit_window, &screen);
  if (sub != nullptr) menu->track_popup(sub, &screen, nullptr, PP_NO_MENU_STATE);
  win::DestroyMenu(loaded);
  // Zero keeps popup_menu_text from opening the edit menu as well.
  return 0;
}

int text_view::popup_guide_menu(win::POINT* point) {
  if (context_application_menu() == nullptr) {
    mb::internal("text_view::popup_guide_menu", 2, -1);
    return ERROR_CONDITION;
  }
  return track_context_menu(*this, "GuidePopupMenu", *point, "text_view::popup_guide_menu", 1);
}

// The operation names only label error reports; the sidebar edge alone decides between the two
// script menus.
int text_view::popup_menu_script(win::POINT* point) {
  if (context_application_menu() == nullptr) {
    mb::internal("text_view::popup_menu_script", 1, -1);
    return ERROR_CONDITION;
  }
  if (point->x <= sidebar_width)
    return track_context_menu(*this, "CV_ScriptPopup01", *point, "text_view::popup_menu_script", 2);
  return track_context_menu(*this, "CV_ScriptPopup02", *point, "text_view::popup_menu_html", 2);
}

// ---- Right click and the context-menu key ----

int text_view::wm_rbuttondown(wm_packet_s* packet) {
  // The halves of lparam are signed 16-bit values: a low word of 0xFFFE is -2, not 65534.
  const int x = static_cast<int16_t>(packet->lparam & 0xFFFF);
  const int y = static_cast<int16_t>((packet->lparam >> 16) & 0xFFFF);
  // 1.
  window_flags &= ~static_cast<uint32_t>(AUTO_INDENT_FLAG);
  if (document) document->tickle_view_activity();
  // 2.
  if (win::GetFocus() != edit_window) {
    // A right click in a view without the focus only gives it the focus; a menu needs another
    // click.
    win::SetFocus(edit_window);
    return 0;
  }
  // 3.
  if (hooks[4] != nullptr) {
    // The hook in this slot replaces every built-in menu. It gets the cell unclamped, so it must
    // allow for a line past the end, and its result is ignored.
    reset_context_drag_modifiers(*this);
    set_context_click_cell(*this, x, y);
    reinterpret_cast<right_click_hook>(hooks[4])(packet, document, click_column, click_line);
    return 0;
  }
  win::POINT point{x, y};
  // 4.
  if (x > sidebar_width + 1 && select_mode == EDO_NOT_SELECTED && (edit_flags & TVE_SHOW_GUIDES)) {
    // Guides are tested before the caret moves, so a click on one leaves the caret where it was.
    // The guide is stored before its menu opens.
    const int guide = guide_hit_test(x);
    if (guide >= 0) {
      selected_guide = guide;
      return popup_guide_menu(&point);
    }
  }
  // 5.
  if (select_mode == EDO_NOT_SELECTED && x > sidebar_width) {
    reset_context_drag_modifiers(*this);
    set_context_click_cell(*this, x, y);
    const int lines = line_total();
    const int line = std::clamp(click_line, 0, std::max(lines - 1, 0));
    const int column = lines > 0 ? std::min(click_column, realized_length(line)) : 0;
    move_caret(column, line, 0);
  }
  // 6. and 7.
  if (!menu_view_is_script(*this)) return menu_view_is_html(*this) ? popup_menu_html(&point) : popup_menu_text(&point);
  return popup_menu_script(&point);
}

int text_view::wm_contextmenu() {
  // Keyboard menus open at the caret. With characters 8 wide, a sidebar of 40, left column 2 and
  // the caret in column 12, x is 80 + 40 + 4 = 124. A caret scrolled out of view gives the middle
  // of the window instead.
  win::POINT point{(caret_column - view_area.left_column) * char_width + sidebar_width + 4,
                   (caret_line - view_area.top_line) * line_height};
  if (point.x < sidebar_width + 4 || point.x > client_width || point.y < 0 || point.y > client_height)
    point = {client_width / 2, client_height / 2};
  // The HTML menu looks up the tag at the click cell, so the caret has to be copied there first.
  click_column = caret_column;
  click_line = caret_line;
  return menu_view_is_html(*this) ? popup_menu_html(&point) : popup_menu_text(&point);
}
