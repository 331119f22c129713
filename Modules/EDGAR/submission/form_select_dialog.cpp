// The form selection dialog: the list of form types by sort mode with its
// group headers, the type-ahead over the list, the owner-drawn lines, the
// edit control's key filter, and qvxedgar_man::run_form_select.
#include "Modules/EDGAR/submission/form_select_dialog.h"

#include <algorithm>
#include <charconv>
#include <cstdio>
#include <cstring>
#include <mutex>
#include <numeric>
#include <string>
#include <string_view>
#include <vector>

#include "FrameWork/Support/core/mb.h"
#include "FrameWork/Support/core/result_codes.h"
#include "FrameWork/Support/core/string_pool.h"
#include "FrameWork/Support/ui/clipboard.h"
#include "FrameWork/Support/ui/dialog.h"
#include "Modules/EDGAR/submission/edgar_strings.h"
#include "Modules/EDGAR/submission/edgar_text.h"
#include "Modules/EDGAR/submission/qvxedgar_man.h"
#include "Platform/win/controls.h"
#include "Platform/win/dialog.h"
#include "Platform/win/gdi.h"
#include "Platform/win/input.h"
#include "Platform/win/message.h"
#include "Platform/win/window.h"

// Lets the user pick a form type from a sorted, grouped list and hands back its index in the
// record array. build_lines puts that index behind a tab in the text of each form line, and
// resolve_line reads it back, so a selection can be resolved in whatever order the list is sorted.
// Typing in the edit control moves the list selection, and a list selection rewrites the edit
// control; the `updating` flag keeps the two from triggering each other. run_form_select sets up
// the page, opens the dialog and returns the choice. The sort mode is process-wide and outlives
// the dialog.
int register_form_select_resources(HINSTANCE module);

namespace {

struct fs_label_s {
  const char* template_name;
  const char* label;
};
const fs_label_s fs_template_labels[] = {
#include "Modules/EDGAR/submission/form_select_labels.inc"
};

// The position of a name is its sort mode, because action() takes the combo box selection as the
// mode. A new entry also needs the range in set_sort_mode and the branches in fs_compare and
// build_lines.
const char* const fs_sort_names[] = {"None", "Template", "ACT", "SEC Category", nullptr};

// Process-wide: the sort mode last chosen, the open dialog and the edit
// control's own procedure (one form selection dialog is open at a time).
int fs_sort_mode = 0;
HWND fs_dialog_window = nullptr;
win::WNDPROC fs_edit_previous = nullptr;

// Goes through resource_module so that the dialog's resources are registered before the module
// handle is used.
HINSTANCE fs_module() { return qvxedgar_form_select::resource_module(); }

// The sort order of a mode, on the records themselves (the library's
// order when the records are the library's).
int fs_compare(const edgar_form_s& a, const edgar_form_s& b, int mode) {
  int order = 0;
  if (mode == 1) {
    order = std::strcmp(a.template_name, b.template_name);
  } else if (mode == 2) {
    // "3340" stands for two acts and is moved behind the others. Plain strcmp would put it between
    // "33" and "34"; here the order is "33", "34", "3340".
    const bool a_last = std::strcmp(a.act, "3340") == 0, b_last = std::strcmp(b.act, "3340") == 0;
    order = a_last != b_last ? (a_last ? 1 : -1) : std::strcmp(a.act, b.act);
  } else if (mode == 3) {
    order = int(a.category) - int(b.category);
  }
  // Equal groups, and the whole list in mode 0, fall back to the order by name.
  return order ? order : qvxedgar_man::compare_forms_by_name(&a, &b);
}

std::string fs_template_label(const char* name) {
  for (const fs_label_s& entry : fs_template_labels)
    if (qvxedgar_text::equal_nc(name, entry.template_name)) return entry.label;
  // A template without a label in the table is shown under its own name.
  return name;
}

std::string fs_act_label(const char* act) {
  if (!act[0]) return "Any Act";
  if (std::strcmp(act, "DF") == 0) return "Dodd-Frank Act";
  if (std::strcmp(act, "3340") == 0) return "Act 33 or 40";
  return std::string("Act ") + act;
}

std::string fs_category_label(int category) {
  if (category == 255) return "Miscellaneous Forms";
  const edgar_strings::code_list* list = edgar_strings::find_code_list(edgar_strings::form_category);
  // The code comes from a record, so it is checked against the list before it is used as an index.
  // An unknown one gives an empty header text.
  if (!list || category < 0 || category >= list->count || !list->texts[category]) return {};
  return list->texts[category];
}

std::string fs_cut(const std::string& text) { return text.substr(0, qvxedgar_form_keys::TEXT_LIMIT); }

// The edit control's key filter.
LRESULT fs_edit_filter(HWND window, UINT message, WPARAM wparam, LPARAM lparam) {
  if (message == win::WM_CHAR) {
    const char kept = qvxedgar_form_keys::filter_typed(static_cast<char>(wparam & 0xFF));
    // 0 means the character is not accepted, and the message ends here without reaching the
    // control.
    if (kept == 0) return 0;
    // The cast through unsigned char keeps a character above 127 from being widened to a negative
    // value.
    wparam = static_cast<unsigned char>(kept);
  } else if (message == win::WM_KEYDOWN && (wparam == win::VK_UP || wparam == win::VK_DOWN)) {
    HWND list = win::GetDlgItem(fs_dialog_window, qvxedgar_form_select::ID_LIST);
    if (list) {
      const int selected = static_cast<int>(win::SendMessageA(list, win::LB_GETCURSEL, 0, 0));
      const int count = static_cast<int>(win::SendMessageA(list, win::LB_GETCOUNT, 0, 0));
      const int next = std::clamp(selected + (wparam == win::VK_UP ? -1 : 1), 0, std::max(count - 1, 0));
      win::SendMessageA(list, win::LB_SETCURSEL, static_cast<WPARAM>(next), 0);
      // The selection a program sets sends no notice: the dialog is told.
      win::SendMessageA(fs_dialog_window, win::WM_COMMAND,
                        (static_cast<WPARAM>(win::LBN_SELCHANGE) << 16) | qvxedgar_form_select::ID_LIST,
                        reinterpret_cast<LPARAM>(list));
    }
    // Selecting the whole text lets the next typed character replace it. Returning here also keeps
    // the arrow key from moving the caret.
    win::SendMessageA(window, win::EM_SETSEL, 0, -1);
    return 0;
  } else if (message == win::WM_PASTE) {
    if (!clipboard::ansi_available()) return 0;
    clipboard board;
    if (board.open_existing(window) < 0) return 0;
    xStringPool text("EDGAR Form Paste");
    board.get_ansi(&text);
    board.close();
    const int size = text.get_pool_size();
    const std::string pasted(size > 0 ? text.get_string_pointer(0) : "", size > 0 ? static_cast<size_t>(size) : 0);
    // Pasted text is posted as single typed characters, so it passes the same filter as the
    // keyboard. Hyphens are left out: "10-K" arrives as 1, 0, K.
    for (char c : pasted)
      if (c != '-' && c != 0) win::PostMessageA(window, win::WM_CHAR, static_cast<unsigned char>(c), 0);
    return 0;
  }
  return win::CallWindowProcA(fs_edit_previous, window, message, wparam, lparam);
}

}  // namespace

// ---- The list without a window ----

std::vector<qvxedgar_form_line_s> qvxedgar_form_select::build_lines(const edgar_form_s* records, int count, int mode,
                                                                   int respect_exclusions) {
  std::vector<qvxedgar_form_line_s> lines;
  if (!records || count <= 0) return lines;
  // Indices are sorted, not the records, so the number stored in a line is still the position in
  // the caller's array. The stable sort keeps records that compare equal in their original order.
  std::vector<int> order(static_cast<size_t>(count));
  std::iota(order.begin(), order.end(), 0);
  std::stable_sort(order.begin(), order.end(),
                   [&](int a, int b) { return fs_compare(records[a], records[b], mode) < 0; });
  const edgar_form_s* previous = nullptr;
  for (int index : order) {
    const edgar_form_s& record = records[index];
    if (mode == 1) {
      // Records without a template sort first and get no header, so the list can begin with plain
      // form lines.
      const bool starts = previous ? std::strcmp(record.template_name, previous->template_name) != 0
                                   : record.template_name[0] != 0;
      if (starts) lines.push_back({fs_cut(fs_template_label(record.template_name)), -1});
    } else if (mode == 2) {
      if (!previous || std::strcmp(record.act, previous->act) != 0) lines.push_back({fs_act_label(record.act), -1});
    } else if (mode == 3) {
      if (!previous || record.category != previous->category)
        lines.push_back({fs_cut(fs_category_label(record.category)), -1});
    }
    // Set before the exclusion test, so a record that is left out still counts for the grouping. A
    // group whose forms are all left out keeps its header.
    previous = &record;
    if (record.new_not_allowed || (respect_exclusions && record.excluded)) continue;
    // A form "10-K" at index 12 becomes "10-K", a tab and "12". Header lines carry no tab, which
    // is how they are told apart later.
    lines.push_back({fs_cut(std::string(record.name)) + "\t" + std::to_string(index), index});
  }
  return lines;
}

int qvxedgar_form_select::resolve_line(const std::string& line, const edgar_form_s* records, int count) {
  const size_t tab = line.find('\t');
  if (tab != std::string::npos) {
    int index = -1;
    const char* first = line.data() + tab + 1;
    const auto parsed = std::from_chars(first, line.data() + line.size(), index);
    // A number that does not parse or lies outside the array gives -1, the same answer as for no
    // form.
    return parsed.ec == std::errc() && index >= 0 && index < count ? index : -1;
  }
  if (line.empty()) return -1;
  // Text without a tab is looked up as a form name. This is also the way a header turns out to be
  // no form.
  return qvxedgar_man::instance().lookup_form_type(line.c_str(), records, count);
}

// The window-less counterpart of type_ahead: gives the line that typed text selects, or -1 for
// empty text or an empty list.
int qvxedgar_form_select::type_ahead_line(const std::vector<qvxedgar_form_line_s>& lines, const std::string& text) {
  if (text.empty()) return -1;
  const std::string key = qvxedgar_form_keys::search_key(text);
  int selected = -1;
  for (size_t i = 0; i < lines.size() && selected < 0; ++i)
    if (qvxedgar_text::starts_with_nc(lines[i].text, key)) selected = static_cast<int>(i);
  // A header or no line: one line down.
  if (selected < 0 || lines[static_cast<size_t>(selected)].index < 0) {
    const int next = selected + 1;
    if (next >= static_cast<int>(lines.size())) return selected;
    return next;
  }
  return selected;
}

// A form can have two records of the same name, which lie side by side in name order. When the
// chosen one may not be used, the neighbour of that name is returned in its place. An index
// outside the array, -1 included, comes back unchanged.
int qvxedgar_form_select::ok_choice(int index, const edgar_form_s* records, int count, int respect_exclusions) {
  if (!records || index < 0 || index >= count) return index;
  const edgar_form_s& chosen = records[index];
  if (!chosen.new_not_allowed && !(respect_exclusions && chosen.excluded)) return index;
  if (index > 0 && std::strcmp(records[index - 1].name, chosen.name) == 0) return index - 1;
  if (index + 1 < count && std::strcmp(records[index + 1].name, chosen.name) == 0) return index + 1;
  return index;
}

HINSTANCE qvxedgar_form_select::resource_module() {
  static std::once_flag registered;
  HINSTANCE module = edgar_strings::instance();
  std::call_once(registered, [module] { register_form_select_resources(module); });
  return module;
}

int qvxedgar_form_select::get_sort_mode() { return fs_sort_mode; }
// A mode out of range becomes 0, which also covers a negative result from the combo box.
void qvxedgar_form_select::set_sort_mode(int mode) { fs_sort_mode = mode >= 0 && mode <= 3 ? mode : 0; }

// ---- The page ----

qvxedgar_form_select::qvxedgar_form_select() {
  std::snprintf(template_name, sizeof template_name, "%s", "QVXEDGARFORMSELECTDLG");
  module = fs_module();
}

qvxedgar_form_select::~qvxedgar_form_select() {
  // The shared handle is cleared only if it is this page's own, so a page that was never opened
  // does not disturb another dialog.
  if (fs_dialog_window == hw_page) fs_dialog_window = nullptr;
}

// Null `records` means the library's own list. all_count makes the same choice, so use the two
// together and never mix one with the other's source.
const edgar_form_s* qvxedgar_form_select::all_records() const {
  return records ? records : qvxedgar_man::instance().get_form(0);
}
int qvxedgar_form_select::all_count() const { return records ? record_count : qvxedgar_man::instance().get_form_count(); }

std::string qvxedgar_form_select::description_of(int index) const {
  const edgar_form_s* list = all_records();
  if (!list || index < 0 || index >= all_count()) return {};
  const std::string& pool = descriptions ? *descriptions : qvxedgar_man::instance().get_description_pool();
  const int offset = list[index].description;
  // The description is an offset into one pool of null-terminated strings. 0 or less means there
  // is none, and the upper bound keeps the read inside the pool.
  if (offset <= 0 || static_cast<size_t>(offset) >= pool.size()) return {};
  return std::string(pool.c_str() + offset);
}

void qvxedgar_form_select::show_description(int index) {
  if (index < 0) return;
  const std::string text = description_of(index);
  // A form without a description leaves the previous text standing.
  if (!text.empty()) tc_set(ID_DESCRIPTION, text.c_str());
}

void qvxedgar_form_select::fill_list() {
  HWND list = win::GetDlgItem(hw_page, ID_LIST);
  if (!list) return;
  lb_reset(ID_LIST);
  for (const qvxedgar_form_line_s& line : build_lines(all_records(), all_count(), fs_sort_mode, respect_exclusions))
    lb_add_string(ID_LIST, line.text.c_str());
}

// The selected line's form; with `retry_down` a line that is no form is
// left for the one below it, with a beep.
int qvxedgar_form_select::resolve_selection(bool retry_down) {
  char text[1024] = {};
  const int selected = lb_get_current_selection(ID_LIST, text);
  int index = selected >= 0 ? resolve_line(fs_cut(text), all_records(), all_count()) : -1;
  if (index >= 0 || !retry_down) return index;
  win::MessageBeep(0);
  // One step down is tried, no more. With nothing selected, -1 + 1 selects the first line.
  if (lb_select(ID_LIST, selected + 1) < 0) return -1;
  text[0] = 0;
  if (lb_get_current_selection(ID_LIST, text) < 0) return -1;
  return resolve_line(fs_cut(text), all_records(), all_count());
}

int qvxedgar_form_select::load() {
  if (!records) record_count = qvxedgar_man::instance().get_form_count();
  cb_load_list(ID_SORTING, fs_sort_names);
  cb_select_lb_item(ID_SORTING, fs_sort_mode);
  fill_list();
  ctrl_focus(ID_FORM);
  const edgar_form_s* list = all_records();
  if (current_form >= 0 && current_form < all_count()) {
    lb_select_string(ID_LIST, -1, list[current_form].name);
    show_description(current_form);
    // tc_set changes the edit control and so raises EN_CHANGE. Without the flag, type_ahead would
    // run on it and could move the selection just made.
    updating = 1;
    tc_set(ID_FORM, fs_cut(list[current_form].name).c_str());
    updating = 0;
  }
  // Set before the edit control gets its new procedure, because fs_edit_filter finds the list
  // through this handle.
  fs_dialog_window = hw_page;
  if (HWND edit = win::GetDlgItem(hw_page, ID_FORM))
    fs_edit_previous = reinterpret_cast<win::WNDPROC>(
        win::SetWindowLongPtrA(edit, win::GWLP_WNDPROC, reinterpret_cast<win::LONG_PTR>(&fs_edit_filter)));
  return 0;
}

void qvxedgar_form_select::type_ahead() {
  char typed[1024] = {};
  tc_get(ID_FORM, typed, sizeof typed);
  const std::string text = fs_cut(typed);
  if (text.empty()) {
    lb_select(ID_LIST, -1);
    return;
  }
  lb_select_string(ID_LIST, -1, qvxedgar_form_keys::search_key(text).c_str());
  show_description(resolve_selection(true));
}

int qvxedgar_form_select::action() {
  if (c_id == ID_FORM && c_ac == static_cast<int>(win::EN_CHANGE)) {
    if (!updating) type_ahead();
    return 0;
  }
  if (c_id == ID_SORTING && c_ac == static_cast<int>(win::CBN_SELCHANGE)) {
    const int mode = cb_get_lb_current_selection(ID_SORTING);
    set_sort_mode(mode);
    // The chosen form has to be read before fill_list empties the list. If the selection is no
    // form, the earlier current_form stays and is selected again after the new sort.
    const int index = resolve_selection(false);
    if (index >= 0) current_form = index;
    fill_list();
    if (current_form >= 0 && current_form < all_count()) lb_select_string(ID_LIST, -1, all_records()[current_form].name);
    return 0;
  }
  if (c_id == ID_LIST && c_ac == static_cast<int>(win::LBN_DBLCLK)) {
    post_ok();
    return 0;
  }
  if (c_id == ID_LIST && c_ac == static_cast<int>(win::LBN_SELCHANGE)) {
    // A click on a header moves on to the line below it, and the edit control then shows that
    // form's name.
    const int index = resolve_selection(true);
    if (index >= 0) {
      updating = 1;
      tc_set(ID_FORM, fs_cut(all_records()[index].name).c_str());
      updating = 0;
      show_description(index);
    }
  }
  return 0;
}

// Refuses when the selection is no form, with message 6230 and ERROR_CANCEL. No step down is made
// here, so a header is never turned into the form below it without the user seeing it.
int qvxedgar_form_select::validate() {
  const int index = resolve_selection(false);
  if (index < 0) {
    current_form = -1;
    mb::ok(edgar_strings::instance(), 6230);
    return ERROR_CANCEL;
  }
  current_form = index;
  return 0;
}

int qvxedgar_form_select::ok() {
  // Resolves the selection afresh and, unlike validate, exchanges a form that may not be used for
  // its neighbour of the same name.
  current_form = ok_choice(resolve_selection(false), all_records(), all_count(), respect_exclusions);
  return 0;
}

int64_t qvxedgar_form_select::pre_message() {
  if (message != win::WM_DRAWITEM) return 0;
  auto* item = reinterpret_cast<const win::DRAWITEMSTRUCT*>(lparam);
  // Windows sends itemID -1 for an empty list box, where there is no text to fetch.
  if (!item || item->CtlID != static_cast<UINT>(ID_LIST) || item->itemID == static_cast<UINT>(-1)) return 0;
  char text[1024] = {};
  const int length = static_cast<int>(win::SendMessageA(item->hwndItem, win::LB_GETTEXTLEN, item->itemID, 0));
  // LB_GETTEXT takes no buffer size, so the length is checked first. A line that does not fit is
  // drawn empty.
  if (length >= 0 && length < static_cast<int>(sizeof text))
    win::SendMessageA(item->hwndItem, win::LB_GETTEXT, item->itemID, reinterpret_cast<LPARAM>(text));
  std::string line = fs_cut(text);
  // Has to come before the next step cuts the line at the tab, since the index behind the tab
  // marks a form line.
  const bool form_line = resolve_line(line, all_records(), all_count()) >= 0;
  line = line.substr(0, line.find('\t'));
  const bool selected = (item->itemState & win::ODS_SELECTED) != 0;
  COLORREF ink = win::GetSysColor(selected ? win::COLOR_HIGHLIGHTTEXT : win::COLOR_WINDOWTEXT);
  const COLORREF paper = win::GetSysColor(selected ? win::COLOR_HIGHLIGHT : win::COLOR_WINDOW);
  int x = 2;
  // Only the sorted modes have headers. There the form lines are indented from 2 to 12 pixels and
  // the headers drawn in grey; mode 0 shows a flat list.
  if (fs_sort_mode != 0) {
    if (form_line) x = 12;
    else ink = win::GetSysColor(win::COLOR_GRAYTEXT);
  }
  win::SetTextColor(item->hDC, ink);
  win::SetBkColor(item->hDC, paper);
  win::SIZE extent{};
  win::GetTextExtentPoint32A(item->hDC, line.c_str(), static_cast<int>(line.size()), &extent);
  const int height = item->rcItem.bottom - item->rcItem.top;
  // Centres the text in the line: a height of 20 and a text height of 14 leave 3 pixels above.
  const int y = item->rcItem.top + (height - extent.cy) / 2;
  // ETO_OPAQUE fills the whole item rectangle with the background colour, so the old content needs
  // no separate erasing. The focus rectangle must come after this call or it would be painted
  // over.
  win::ExtTextOutA(item->hDC, item->rcItem.left + x, y, win::ETO_CLIPPED | win::ETO_OPAQUE, &item->rcItem,
                   line.c_str(), static_cast<UINT>(line.size()), nullptr);
  if (selected && (item->itemState & win::ODS_FOCUS)) win::DrawFocusRect(item->hDC, &item->rcItem);
  return 1;
}

// ---- The manager's entry point ----

int qvxedgar_man::run_form_select(int current, int* chosen, const edgar_form_s* records, int count,
                                  const std::string* descriptions, int respect_exclusions, const char* caption) const {
  qvxedgar_form_select page;
  page.current_form = current;
  page.records = records;
  // `count` matters only together with `records`; for the library's list its own count is used.
  page.record_count = records ? count : get_form_count();
  page.descriptions = descriptions;
  page.respect_exclusions = respect_exclusions;
  ::dialog box;
  box.hinstance = fs_module();
  box.mode = ::dialog::MODAL;
  std::snprintf(box.caption, sizeof box.caption, "%s", caption && caption[0] ? caption : "Select Form Type");
  box.pages[0] = &page;
  const int result = box.open();
  // The page is a local object of this function, so the dialog box lets go of it before the two
  // are destroyed.
  box.pages[0] = nullptr;
  // On a negative result *chosen is not written, and the caller keeps its earlier value.
  if (result < 0) return result;
  if (chosen) *chosen = page.current_form;
  return 0;
}
