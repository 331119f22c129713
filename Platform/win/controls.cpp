// What the standard controls share: registration, their state records,
// notifications, wide window text, the dialog-item helpers and the item
// list of list and combo boxes.
#include "Platform/win/controls.h"

#include <algorithm>
#include <atomic>
#include <cstring>
#include <mutex>

#include "Platform/win/controls_detail.h"
#include "Platform/win/style_parts.h"
#include "Platform/win/input.h"
#include "Platform/win/message.h"
#include "Platform/win/window.h"

namespace win {

namespace detail {

namespace {

// Windows-1252 bytes 0x80 to 0x9F; every other byte is its own code point.
constexpr char16_t cp1252_high[32] = {
    0x20AC, 0x0081, 0x201A, 0x0192, 0x201E, 0x2026, 0x2020, 0x2021, 0x02C6, 0x2030, 0x0160,
    0x2039, 0x0152, 0x008D, 0x017D, 0x008F, 0x0090, 0x2018, 0x2019, 0x201C, 0x201D, 0x2022,
    0x2013, 0x2014, 0x02DC, 0x2122, 0x0161, 0x203A, 0x0153, 0x009D, 0x017E, 0x0178};

// Reverses the table by linear search: 0x20AC sits at index 0 and yields byte 0x80. The five bytes
// that the table maps to themselves, such as 0x81, survive a round trip; any unit found nowhere
// becomes '?'.
char to_ansi(char16_t unit) {
  if (unit < 0x80 || (unit >= 0xA0 && unit < 0x100)) return static_cast<char>(unit);
  for (int i = 0; i < 32; ++i)
    if (cp1252_high[i] == unit) return static_cast<char>(0x80 + i);
  return '?';
}

// Lower-cases one Windows-1252 byte without consulting a locale. 0xC0 to 0xDE are the accented
// capitals, 32 below their small forms; 0xD7 is left out because it is the multiplication sign,
// and adding 32 would make it equal to the division sign.
unsigned char fold(unsigned char c) {
  if (c >= 'A' && c <= 'Z') return static_cast<unsigned char>(c + 32);
  if (c >= 0xC0 && c <= 0xDE && c != 0xD7) return static_cast<unsigned char>(c + 32);
  return c;
}

}  // namespace

// Produces exactly one unit per byte, so positions and lengths agree on both sides, and zero bytes
// inside the given length are kept.
std::u16string ansi_to_wide(const char* text, size_t length) {
  std::u16string out;
  out.reserve(length);
  for (size_t i = 0; i < length; ++i) {
    // The unsigned cast matters where char is signed: byte 0x80 would otherwise be negative, miss
    // the table and widen to 0xFF80.
    auto c = static_cast<uint8_t>(text[i]);
    out.push_back(c >= 0x80 && c < 0xA0 ? cp1252_high[c - 0x80] : static_cast<char16_t>(c));
  }
  return out;
}

std::u16string ansi_to_wide(const char* text) { return text ? ansi_to_wide(text, std::strlen(text)) : u""; }

// The result has fewer characters than the input has units when surrogate pairs occur, so lengths
// must be taken from the converted string.
std::string wide_to_ansi(const std::u16string& text) {
  std::string out;
  out.reserve(text.size());
  for (size_t i = 0; i < text.size(); ++i) {
    char16_t unit = text[i];
    // A surrogate pair is one character: one '?'.
    if (unit >= 0xD800 && unit < 0xDC00 && i + 1 < text.size() && text[i + 1] >= 0xDC00 && text[i + 1] < 0xE000) ++i;
    // For a pair, unit still holds the high surrogate, which is not in the table, so to_ansi gives
    // the single '?'. An unpaired surrogate ends the same way.
    out.push_back(to_ansi(unit));
  }
  return out;
}

// The size includes the terminator, and the returned count does not: "hello" into a buffer of 4
// stores "hel" plus zero and returns 3. With no usable buffer nothing is written and 0 is
// returned.
int copy_out(const std::string& text, char* buffer, int size) {
  if (!buffer || size <= 0) return 0;
  int n = std::min<int>(static_cast<int>(text.size()), size - 1);
  std::memcpy(buffer, text.data(), n);
  buffer[n] = 0;
  return n;
}

// Here size and the result count 16-bit units, not bytes; only the memcpy length is scaled.
int copy_out(const std::u16string& text, char16_t* buffer, int size) {
  if (!buffer || size <= 0) return 0;
  int n = std::min<int>(static_cast<int>(text.size()), size - 1);
  std::memcpy(buffer, text.data(), n * sizeof(char16_t));
  buffer[n] = 0;
  return n;
}

size_t wide_length(const char16_t* text) {
  size_t n = 0;
  while (text && text[n]) ++n;
  return n;
}

void ensure_standard_controls() { register_standard_controls(); }

// CS_GLOBALCLASS is added to whatever style the caller passes, so windows created under any module
// instance can find the class.
void register_control_class(const char* name, WNDPROC proc, UINT style) {
  WNDCLASSEXA wc{};
  wc.cbSize = sizeof wc;
  wc.style = style | CS_GLOBALCLASS;
  wc.lpfnWndProc = proc;
  wc.lpszClassName = name;
  // Text fields wear the text cursor, as Windows' edits do.
  bool text = std::strcmp(name, WC_EDIT) == 0;
  wc.hCursor = LoadCursorA(nullptr, reinterpret_cast<const char*>(text ? IDC_IBEAM : IDC_ARROW));
  RegisterClassExA(&wc);
}

// Takes over the caller's reference. If the window no longer exists, that reference is simply
// dropped on return. The window is looked up before the tree lock is taken, and the lock covers
// the replacement of the state.
void attach_control_state(HWND hwnd, std::shared_ptr<handle_object> state) {
  auto window = find_window(hwnd);
  if (!window) return;
  std::lock_guard guard(tree_lock());
  window->control = std::move(state);
}

// Unsigned, so that a style using the top bit, such as WS_POPUP, does not turn the value negative
// in tests and shifts.
uint32_t window_style(HWND hwnd) { return static_cast<uint32_t>(GetWindowLongA(hwnd, GWL_STYLE)); }

// The control's id goes in the low word and the code in the high word. The send is synchronous:
// the parent's handler has run by the time this returns, and it may have changed or destroyed the
// control.
void notify_command(HWND control, UINT code) {
  HWND parent = GetParent(control);
  if (!parent) return;
  SendMessageA(parent, WM_COMMAND, MAKEWPARAM(GetDlgCtrlID(control), static_cast<int>(code)),
               reinterpret_cast<LPARAM>(control));
}

// The header may be the first member of a larger notification record, since the parent receives
// only its address. It can live on the caller's stack because the send finishes first. The result
// is the parent's answer, or 0 without a parent.
LRESULT notify_parent(HWND control, NMHDR* header, UINT code) {
  HWND parent = GetParent(control);
  if (!parent) return 0;
  header->hwndFrom = control;
  header->idFrom = static_cast<UINT_PTR>(GetDlgCtrlID(control));
  header->code = code;
  return SendMessageA(parent, WM_NOTIFY, header->idFrom, reinterpret_cast<LPARAM>(header));
}

// The position travels in the high word, so only its low 16 bits arrive: 70000 reaches the parent
// as 4464.
void notify_scroll(HWND control, bool vertical, UINT code, int position) {
  HWND parent = GetParent(control);
  if (!parent) return;
  SendMessageA(parent, vertical ? WM_VSCROLL : WM_HSCROLL, MAKEWPARAM(static_cast<int>(code), position),
               reinterpret_cast<LPARAM>(control));
}

// Orders by folded byte value, taken as unsigned so that accented letters sort after ASCII. When
// one text is a prefix of the other, the shorter comes first: "a" precedes "AB".
int compare_no_case(const std::string& a, const std::string& b) {
  size_t n = std::min(a.size(), b.size());
  for (size_t i = 0; i < n; ++i) {
    int x = fold(static_cast<unsigned char>(a[i])), y = fold(static_cast<unsigned char>(b[i]));
    if (x != y) return x < y ? -1 : 1;
  }
  return a.size() == b.size() ? 0 : (a.size() < b.size() ? -1 : 1);
}

// An empty prefix matches every text.
bool starts_with_no_case(const std::string& text, const std::string& prefix) {
  return text.size() >= prefix.size() && compare_no_case(text.substr(0, prefix.size()), prefix) == 0;
}

// In a sorted list, upper_bound places a new item after its equals: adding "APPLE" to "apple",
// "Pear" returns index 1. The search relies on the items already being in compare_no_case order.
// An unsorted list appends.
LRESULT item_list::add(const char* text) {
  std::string value = text ? text : "";
  try {
    auto at = items.end();
    if (sorted)
      at = std::upper_bound(items.begin(), items.end(), value,
                            [](const std::string& v, const item& i) { return compare_no_case(v, i.text) < 0; });
    // Inserting may move the storage, so the index is computed from the iterator that insert
    // returns, not from the earlier one.
    at = items.insert(at, item{value, 0, false});
    return at - items.begin();
  } catch (const std::bad_alloc&) {
    return LB_ERRSPACE;
  }
}

// Uses the given position even when the list is sorted. The index is narrowed to 32 signed bits
// first, so -1 is recognised whether it was passed as 0xFFFFFFFF or as a full 64-bit value; it
// means append. An index equal to the count also appends.
LRESULT item_list::insert(WPARAM index, const char* text) {
  auto position = static_cast<int64_t>(static_cast<int32_t>(index));
  if (position == -1) position = count();
  if (position < 0 || position > count()) return LB_ERR;
  try {
    items.insert(items.begin() + position, item{text ? text : "", 0, false});
  } catch (const std::bad_alloc&) {
    return LB_ERRSPACE;
  }
  return position;
}

// Returns how many items remain, so removing the last one gives 0, which is distinct from LB_ERR.
LRESULT item_list::remove(WPARAM index) {
  if (!valid(index)) return LB_ERR;
  items.erase(items.begin() + static_cast<int64_t>(index));
  return count();
}

// Searches in a circle beginning after start, and tests start itself last: with 5 items and start
// 3 the order is 4, 0, 1, 2, 3. An invalid start, such as -1, begins at item 0. An empty list
// never enters the loop, so the modulo by n is not reached.
LRESULT item_list::find(WPARAM start, const char* text, bool exact) const {
  std::string wanted = text ? text : "";
  int n = count();
  int first = valid(start) ? static_cast<int>(start) + 1 : 0;
  for (int k = 0; k < n; ++k) {
    int i = (first + k) % n;
    bool hit = exact ? compare_no_case(items[i].text, wanted) == 0 : starts_with_no_case(items[i].text, wanted);
    if (hit) return i;
  }
  return LB_ERR;
}

// The buffer's size is not passed, so the caller must provide text_length plus one byte. A null
// buffer just asks for the length.
LRESULT item_list::text_of(WPARAM index, char* buffer) const {
  if (!valid(index)) return LB_ERR;
  const std::string& text = items[index].text;
  if (buffer) {
    std::memcpy(buffer, text.data(), text.size());
    buffer[text.size()] = 0;
  }
  return static_cast<LRESULT>(text.size());
}

LRESULT item_list::text_length(WPARAM index) const {
  return valid(index) ? static_cast<LRESULT>(items[index].text.size()) : LB_ERR;
}

// Leaves the DC with a transparent background mode and the new text color; a caller that needs the
// old values must save them.
void paint_text(HDC hdc, const std::string& text, RECT rect, UINT format, COLORREF color) {
  if (text.empty()) return;
  SetBkMode(hdc, TRANSPARENT);
  SetTextColor(hdc, color);
  DrawTextA(hdc, text.c_str(), static_cast<int>(text.size()), &rect, format);
}

// If the control answers WM_GETFONT with 0, nothing is selected and the DC keeps its current font.
// The DC has to outlive this object.
control_font_scope::control_font_scope(HWND control, HDC hdc) : hdc_(hdc) {
  if (auto font = reinterpret_cast<HGDIOBJ>(SendMessageA(control, WM_GETFONT, 0, 0))) old_ = SelectObject(hdc, font);
}

// Puts the previous font back, so the control's font does not stay selected in a DC after
// painting.
control_font_scope::~control_font_scope() {
  if (old_) SelectObject(hdc_, old_);
}

void paint_field_frame(HDC hdc, RECT rect) {
  if (!draw_style_part(hdc, part_sunken_frame, 0, rect)) paint_sunken_frame(hdc, rect);
}

// LineTo leaves out its end pixel. The shadow run goes up the left side and along the top,
// stopping short of the top right corner; the light run continues from the current position there,
// down and back along the bottom.
void paint_sunken_frame(HDC hdc, RECT rect) {
  HPEN shadow = CreatePen(PS_SOLID, 1, GetSysColor(COLOR_BTNSHADOW));
  HPEN light = CreatePen(PS_SOLID, 1, GetSysColor(COLOR_BTNHIGHLIGHT));
  HGDIOBJ old = SelectObject(hdc, shadow);
  MoveToEx(hdc, rect.left, rect.bottom - 1, nullptr);
  LineTo(hdc, rect.left, rect.top);
  LineTo(hdc, rect.right - 1, rect.top);
  SelectObject(hdc, light);
  LineTo(hdc, rect.right - 1, rect.bottom - 1);
  LineTo(hdc, rect.left, rect.bottom - 1);
  // The pens must be out of the DC before they are deleted.
  SelectObject(hdc, old);
  DeleteObject(shadow);
  DeleteObject(light);
}

// Example: a vertical bar 16 wide and 200 long, range 0 to 99, page 10, position 45. The arrows
// take 16 each, leaving a track of 168; the thumb is 168 * 10 / 100 = 16 long and starts at 16 +
// 152 * 45 / 90 = 92.
scroll_bar_pieces scroll_layout(RECT bar, bool vertical, const SCROLLINFO& info) {
  scroll_bar_pieces p;
  p.bar = bar;
  p.vertical = vertical;
  int length = vertical ? bar.bottom - bar.top : bar.right - bar.left;
  int thick = vertical ? bar.right - bar.left : bar.bottom - bar.top;
  // Arrows are square until the bar gets too short, then share it: a bar 20 long and 16 thick gets
  // two arrows of 10 and no track.
  int arrow = std::min(thick, length / 2);
  if (vertical) {
    p.first = RECT{bar.left, bar.top, bar.right, bar.top + arrow};
    p.last = RECT{bar.left, bar.bottom - arrow, bar.right, bar.bottom};
    p.track = RECT{bar.left, p.first.bottom, bar.right, p.last.top};
  } else {
    p.first = RECT{bar.left, bar.top, bar.left + arrow, bar.bottom};
    p.last = RECT{bar.right - arrow, bar.top, bar.right, bar.bottom};
    p.track = RECT{p.first.right, bar.top, p.last.left, bar.bottom};
  }
  int track = length - 2 * arrow;
  // nMax is inclusive, hence the + 1. The 64-bit type keeps a range as wide as int itself from
  // overflowing.
  int64_t span = int64_t{info.nMax} - info.nMin + 1;
  p.can_scroll = span > 0 && (info.nPage == 0 || span > static_cast<int64_t>(info.nPage));
  // No thumb is assigned when the track is no longer than the bar is thick or there is nothing to
  // scroll.
  if (track <= thick || span <= 0 || !p.can_scroll) return p;
  // The thumb is proportional to the page but at least 8 pixels long, so a huge range still leaves
  // something to grab. Without a page size it is square.
  int thumb = info.nPage ? std::max<int>(static_cast<int>(track * int64_t{info.nPage} / span), 8) : thick;
  // Travel is the highest offset the thumb can show: range 0 to 99 with page 10 gives 90, and with
  // page 0 gives 99. The minimum of 1 prevents a division by zero when the range holds a single
  // value.
  int64_t travel = std::max<int64_t>(span - std::max<int64_t>(info.nPage, 1), 1);
  int64_t position = std::clamp<int64_t>(int64_t{info.nPos} - info.nMin, 0, travel);
  // At full travel the offset is arrow + track - thumb, so the thumb ends exactly at the last
  // arrow.
  int at = arrow + static_cast<int>((track - thumb) * position / travel);
  p.thumb = vertical ? RECT{bar.left, bar.top + at, bar.right, bar.top + at + thumb}
                     : RECT{bar.left + at, bar.top, bar.left + at + thumb, bar.bottom};
  return p;
}

// A bar with nothing to scroll is drawn as disabled even if the control is enabled. Each themed
// part falls back to classic drawing when draw_style_part declines.
void paint_scroll_parts(HDC hdc, const scroll_bar_pieces& p, bool enabled) {
  bool live = enabled && p.can_scroll;
  UINT inactive = live ? 0u : UINT{DFCS_INACTIVE};
  unsigned state = live ? 0u : unsigned{part_disabled};
  if (!draw_style_part(hdc, p.vertical ? part_scroll_track_vertical : part_scroll_track_horizontal, state, p.track))
    FillRect(hdc, &p.track, GetSysColorBrush(COLOR_SCROLLBAR));
  // DrawFrameControl takes a non-const RECT pointer, so it is given copies rather than the
  // caller's layout.
  RECT first = p.first, last = p.last;
  DrawFrameControl(hdc, &first, DFC_SCROLL, (p.vertical ? DFCS_SCROLLUP : DFCS_SCROLLLEFT) | inactive);
  DrawFrameControl(hdc, &last, DFC_SCROLL, (p.vertical ? DFCS_SCROLLDOWN : DFCS_SCROLLRIGHT) | inactive);
  if (IsRectEmpty(&p.thumb)) return;
  RECT thumb = p.thumb;
  // The classic thumb is a raised button face.
  if (!draw_style_part(hdc, p.vertical ? part_scroll_thumb_vertical : part_scroll_thumb_horizontal, state, thumb))
    DrawFrameControl(hdc, &thumb, DFC_BUTTON, DFCS_BUTTONPUSH);
}

int scroll_bar_size() { return GetSystemMetrics(SM_CXVSCROLL); }

}  // namespace detail

namespace {
// Set once every standard class has been registered.
std::atomic<bool> standard_controls_registered{false};
}  // namespace

// Callers on other threads wait until the first call finishes. None of the functions called here
// may lead back into this one, because re-entering the same call_once deadlocks.
void register_standard_controls() {
  static std::once_flag once;
  std::call_once(once, [] {
    detail::register_button_classes();
    detail::register_edit_class();
    detail::register_list_classes();
    detail::register_range_classes();
    detail::register_trackbar_class();
    detail::register_rich_edit_classes();
    detail::register_tab_class();
    detail::register_date_picker_class();
    detail::register_ip_address_class();
    detail::register_link_class();
    detail::register_mdi_client_class();
    detail::register_combo_ex_class();
    detail::register_tree_class();
    // Set last, so rich_edit_available starts looking up the class only after every registration
    // has run.
    standard_controls_registered = true;
  });
}

BOOL rich_edit_available() {
  // Before the standard classes are registered, the rich edit classes are
  // among those still to come; looking one up would register them all.
  if (!standard_controls_registered.load()) return TRUE;
  WNDCLASSEXA wc{};
  return GetClassInfoExA(nullptr, RICHEDIT_CLASSA, &wc) ? TRUE : FALSE;
}

// A null text is sent as an empty string, so the receiving procedure need not handle null.
BOOL SetWindowTextW(HWND hwnd, const char16_t* text) {
  if (!IsWindow(hwnd)) {
    SetLastError(ERROR_INVALID_WINDOW_HANDLE);
    return FALSE;
  }
  return SendMessageA(hwnd, WM_SETTEXT_WIDE, 0, reinterpret_cast<LPARAM>(text ? text : u"")) ? TRUE : FALSE;
}

// The buffer is terminated before the handle is checked, so it holds an empty string on failure. A
// return of 0 can also mean empty text; the last error marks an invalid handle.
int GetWindowTextW(HWND hwnd, char16_t* buffer, int size) {
  if (!buffer || size <= 0) return 0;
  buffer[0] = 0;
  if (!IsWindow(hwnd)) {
    SetLastError(ERROR_INVALID_WINDOW_HANDLE);
    return 0;
  }
  return static_cast<int>(SendMessageA(hwnd, WM_GETTEXT_WIDE, static_cast<WPARAM>(size), reinterpret_cast<LPARAM>(buffer)));
}

int GetWindowTextLengthW(HWND hwnd) {
  if (!IsWindow(hwnd)) {
    SetLastError(ERROR_INVALID_WINDOW_HANDLE);
    return 0;
  }
  return static_cast<int>(SendMessageA(hwnd, WM_GETTEXTLENGTH_WIDE, 0, 0));
}

// A missing item yields 0, which looks the same as an item that answered 0.
LRESULT SendDlgItemMessageA(HWND dialog, int id, UINT message, WPARAM wparam, LPARAM lparam) {
  HWND item = GetDlgItem(dialog, id);
  return item ? SendMessageA(item, message, wparam, lparam) : 0;
}

BOOL SetDlgItemTextA(HWND dialog, int id, const char* text) {
  HWND item = GetDlgItem(dialog, id);
  return item ? SetWindowTextA(item, text) : FALSE;
}

BOOL SetDlgItemTextW(HWND dialog, int id, const char16_t* text) {
  HWND item = GetDlgItem(dialog, id);
  return item ? SetWindowTextW(item, text) : FALSE;
}

// Clearing the buffer before the lookup leaves an empty string, not stale contents, when the
// dialog has no such item.
UINT GetDlgItemTextA(HWND dialog, int id, char* buffer, int size) {
  if (buffer && size > 0) buffer[0] = 0;
  HWND item = GetDlgItem(dialog, id);
  return item ? static_cast<UINT>(GetWindowTextA(item, buffer, size)) : 0;
}

UINT GetDlgItemTextW(HWND dialog, int id, char16_t* buffer, int size) {
  if (buffer && size > 0) buffer[0] = 0;
  HWND item = GetDlgItem(dialog, id);
  return item ? static_cast<UINT>(GetWindowTextW(item, buffer, size)) : 0;
}

// TRUE means only that the item exists; the reply to BM_SETCHECK is not examined.
BOOL CheckDlgButton(HWND dialog, int id, UINT check) {
  HWND item = GetDlgItem(dialog, id);
  if (!item) return FALSE;
  SendMessageA(item, BM_SETCHECK, check, 0);
  return TRUE;
}

UINT IsDlgButtonChecked(HWND dialog, int id) {
  HWND item = GetDlgItem(dialog, id);
  return item ? static_cast<UINT>(SendMessageA(item, BM_GETCHECK, 0, 0)) : 0;
}

// The combo is asked by message, so its own window procedure supplies the details, and a reply of
// 0 becomes FALSE.
BOOL GetComboBoxInfo(HWND combo, COMBOBOXINFO* info) {
  if (!info) {
    SetLastError(ERROR_INVALID_PARAMETER);
    return FALSE;
  }
  return SendMessageA(combo, CB_GETCOMBOBOXINFO, 0, reinterpret_cast<LPARAM>(info)) ? TRUE : FALSE;
}

}  // namespace win
