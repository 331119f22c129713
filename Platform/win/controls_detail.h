// Inside the standard controls: the state each control keeps with its
// window, notifications to the parent, the shared item list of list and
// combo boxes, and the registration of each family of classes.
#pragma once
#include <memory>
#include <string>
#include <vector>

#include "Platform/win/controls.h"
#include "Platform/win/gdi.h"
#include "Platform/win/window.h"
#include "Platform/win/window_detail.h"

namespace win::detail {

// The state a control keeps, created at WM_NCCREATE and freed with the window.
template <typename T>
std::shared_ptr<T> control_state(HWND hwnd) {
  auto window = find_window(hwnd);
  if (!window) return nullptr;
  std::lock_guard guard(tree_lock());
  return std::dynamic_pointer_cast<T>(window->control);
}
void attach_control_state(HWND hwnd, std::shared_ptr<handle_object> state);
uint32_t window_style(HWND hwnd);

// WM_COMMAND with the control's id and a code to its parent.
void notify_command(HWND control, UINT code);
// WM_NOTIFY to the parent; the header's window, id and code are filled in.
LRESULT notify_parent(HWND control, NMHDR* header, UINT code);
// WM_HSCROLL or WM_VSCROLL to the parent with the control as lParam.
void notify_scroll(HWND control, bool vertical, UINT code, int position);

// Text comparison of list items: case ignored for ASCII and Latin-1 letters.
int compare_no_case(const std::string& a, const std::string& b);
bool starts_with_no_case(const std::string& text, const std::string& prefix);

// The items of a list box or of a combo box's list.
struct item_list {
  struct item {
    std::string text;
    LPARAM data = 0;
    bool selected = false;
  };
  std::vector<item> items;
  bool sorted = false;

  int count() const { return static_cast<int>(items.size()); }
  bool valid(WPARAM index) const { return static_cast<int64_t>(index) >= 0 && static_cast<int64_t>(index) < count(); }
  // The new item's index, or LB_ERR / LB_ERRSPACE.
  LRESULT add(const char* text);
  LRESULT insert(WPARAM index, const char* text);
  // The items left, or LB_ERR.
  LRESULT remove(WPARAM index);
  // Searches after `start` to the end and on from the top back to `start`
  // (the whole list for -1 or an index past the end); LB_ERR when absent.
  LRESULT find(WPARAM start, const char* text, bool exact) const;
  LRESULT text_of(WPARAM index, char* buffer) const;
  LRESULT text_length(WPARAM index) const;
};

// The font a control was given (WM_SETFONT) selected into its paint DC for
// the scope, so that it draws its text in the font it is measured in; the
// DC keeps its own font when the control has none.
class control_font_scope {
 public:
  control_font_scope(HWND control, HDC hdc);
  ~control_font_scope();
  control_font_scope(const control_font_scope&) = delete;
  control_font_scope& operator=(const control_font_scope&) = delete;

 private:
  HDC hdc_;
  HGDIOBJ old_ = nullptr;
};

// Shared painting steps of the classic look.
void paint_text(HDC hdc, const std::string& text, RECT rect, UINT format, COLORREF color);
void paint_sunken_frame(HDC hdc, RECT rect);
// The frame of a field (edit, list, combo box): the desktop style's where the
// toolkit draws it, else the classic sunken frame.
void paint_field_frame(HDC hdc, RECT rect);

// A scroll bar's pieces in a rectangle: the two arrow buttons, the track
// between them and the thumb on it (empty when the track is too short).
struct scroll_bar_pieces {
  RECT bar{}, first{}, last{}, track{}, thumb{};
  bool vertical = true;
  bool can_scroll = true;  // the range is larger than a page
};
scroll_bar_pieces scroll_layout(RECT bar, bool vertical, const SCROLLINFO& info);
// Paints the pieces: the desktop style's where the toolkit draws them, else
// the classic look.
void paint_scroll_parts(HDC hdc, const scroll_bar_pieces& pieces, bool enabled);
// The width of a vertical (height of a horizontal) scroll bar.
int scroll_bar_size();

// Each family registers its classes.
void register_button_classes();   // Button, Static
void register_edit_class();       // Edit
void register_rich_edit_classes();  // RichEdit20A, RichEdit20W, RICHEDIT50W
// The edit control's procedure, which rich edit controls build on.
LRESULT edit_window_proc(HWND hwnd, UINT message, WPARAM wparam, LPARAM lparam);
void register_list_classes();     // ListBox, ComboBox
void register_range_classes();    // ScrollBar, up-down, progress
void register_trackbar_class();   // msctls_trackbar32
void register_tab_class();        // SysTabControl32
void register_mdi_client_class();  // MDICLIENT
void register_date_picker_class();
void register_ip_address_class();
void register_link_class();       // SysLink
void register_combo_ex_class();   // ComboBoxEx32
void register_tree_class();       // SysTreeView32
void register_control_class(const char* name, WNDPROC proc, UINT style);

}  // namespace win::detail
