// Dialog boxes: the dialog class and DefDlgProcA, creation from a template
// (font, dialog units, controls, WM_INITDIALOG), the modal loop with its
// disabled owner, EndDialog, and the module dialog tables.
#include <algorithm>
#include <atomic>
#include <cstdio>
#include <cstring>
#include <map>
#include <mutex>

#include "Platform/sound.h"
#include "Platform/win/backend.h"
#include "Platform/win/controls.h"
#include "Platform/win/dialog.h"
#include "Platform/win/dialog_detail.h"
#include "Platform/win/gdi.h"
#include "Platform/win/input.h"
#include "Platform/win/menu.h"
#include "Platform/win/message.h"
#include "Platform/win/window.h"
#include "Platform/win/window_detail.h"

namespace win {

namespace {

// What the layer keeps of each dialog beside its window.
struct dialog_state {
  // Null when the template names no font or the font could not be made; the controls are then sent
  // no WM_SETFONT and keep their own default.
  HFONT font = nullptr;
  bool own_font = false;  // made from the template, deleted with the dialog
  // Four horizontal and eight vertical dialog units make one base unit, which is how to_pixels and
  // MapDialogRect use these two.
  int base_x = 8;         // dialog base units in pixels
  int base_y = 16;
  bool modal = false;
  // Set by EndDialog and polled by run_modal; the window itself still exists at that point.
  bool ended = false;
  INT_PTR result = 0;
  // The id set by DM_SETDEFID; 0 means none was set, and default_button_id then looks for a button
  // with the default style.
  int default_id = 0;
  // Cleared by whoever takes it to enable the owner again, so the owner is enabled once for each
  // time it was disabled.
  HWND owner_disabled = nullptr;  // the owner a modal loop disabled
  // May name a window that is gone by now, so WM_SETFOCUS checks it before use.
  HWND last_focus = nullptr;
};

// One lock guards both the dialog states and the template table. It is not recursive: code that
// holds it must not call with_state, copy_state or find_dialog_resource.
std::mutex& state_lock() {
  static std::mutex lock;
  return lock;
}
// An entry is added in create_from_info once the window exists and is removed at WM_NCDESTROY.
std::map<HWND, dialog_state>& states() {
  static std::map<HWND, dialog_state> table;
  return table;
}

// Runs `change` on a dialog's state under the lock; false when there is none.
template <typename F>
bool with_state(HWND hwnd, F change) {
  // The lock is held while `change` runs, so a callback should only copy or set fields. Work that
  // sends messages belongs after the call, because a handler may need the state too.
  std::lock_guard guard(state_lock());
  auto found = states().find(hwnd);
  if (found == states().end()) return false;
  change(found->second);
  return true;
}

// Gives a snapshot that can be used without the lock. A window without an entry yields the
// defaults (not ended, result 0), so a caller that loops on `ended` must also check that the
// window exists.
dialog_state copy_state(HWND hwnd) {
  dialog_state copy;
  with_state(hwnd, [&](dialog_state& s) { copy = s; });
  return copy;
}

// Templates by module and resource_key name, guarded by state_lock like the states.
std::map<std::pair<HINSTANCE, std::string>, std::vector<uint8_t>>& dialog_resources() {
  static std::map<std::pair<HINSTANCE, std::string>, std::vector<uint8_t>> table;
  return table;
}

// Brings both ways of naming a resource to one form: the integer 101 and the string "#101" both
// give "#101", and "AboutBox" gives "aboutbox". Only ASCII letters are folded. A null name would
// count as integer 0, so callers rule it out first.
std::string resource_key(const char* name) {
  if (IS_INTRESOURCE(name)) return "#" + std::to_string(reinterpret_cast<uintptr_t>(name));
  std::string key = name;
  for (char& c : key)
    if (c >= 'A' && c <= 'Z') c = static_cast<char>(c - 'A' + 'a');
  return key;
}

// The extra window bytes reserved here hold the DWLP_ values, among them the dialog procedure and
// its message result, that DefDlgProcA reads.
void ensure_dialog_class() {
  static std::once_flag once;
  std::call_once(once, [] {
    WNDCLASSEXA wc{};
    wc.cbSize = sizeof wc;
    wc.lpfnWndProc = DefDlgProcA;
    wc.cbWndExtra = DLGWINDOWEXTRA;
    wc.lpszClassName = DIALOG_CLASS;
    RegisterClassExA(&wc);
  });
}

// Rounds to nearest, halves away from zero, with a 64-bit product so the multiplication cannot
// overflow. For 7 * 6 / 4 it computes (42 + 2) / 4 = 11, and for -7 it gives -11. The divisor must
// be positive.
int mul_div(int value, int multiplier, int divisor) {
  int64_t product = static_cast<int64_t>(value) * multiplier;
  return static_cast<int>(product >= 0 ? (product + divisor / 2) / divisor : (product - divisor / 2) / divisor);
}

// Base units of a font: the average width of the 52 Latin letters (rounded)
// and the character height; false when the font cannot be measured.
bool measure_base_units(HFONT font, int* base_x, int* base_y) {
  HDC hdc = CreateCompatibleDC(nullptr);
  if (!hdc) return false;
  HGDIOBJ old = SelectObject(hdc, font);
  static const char letters[] = "ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz";
  SIZE size{};
  TEXTMETRICA metrics{};
  bool ok = GetTextExtentPoint32A(hdc, letters, 52, &size) && GetTextMetricsA(hdc, &metrics) && size.cx > 0 &&
            metrics.tmHeight > 0;
  // Halving after the division by 26 rounds the average over 52 letters: a width of 338 gives 338
  // / 26 = 13, then (13 + 1) / 2 = 7 for an average of 6.5. On failure the outputs are left
  // untouched.
  if (ok) {
    *base_x = (size.cx / 26 + 1) / 2;
    *base_y = metrics.tmHeight;
  }
  // The font has to leave the device context before the context goes, since the caller may delete
  // the font later.
  SelectObject(hdc, old);
  DeleteDC(hdc);
  return ok;
}

HFONT make_template_font(const dialog_template_info& info) {
  LOGFONTA lf{};
  // A negative height asks for the character height without internal leading. At the fixed 96
  // pixels per inch, 8 points become (768 + 36) / 72 = 11, so lfHeight is -11.
  lf.lfHeight = -mul_div(info.point_size, 96, 72);
  lf.lfWeight = info.weight;
  lf.lfItalic = info.italic ? 1 : 0;
  lf.lfCharSet = static_cast<BYTE>(info.charset);
  // The shell's logical dialog faces keep their names: the face table of
  // the back end draws them in the system's dialog face.
  std::snprintf(lf.lfFaceName, sizeof lf.lfFaceName, "%s", info.face.c_str());
  return CreateFontIndirectA(&lf);
}

// The template's font and its base units (the system's when it has none).
void set_up_font(const dialog_template_info& info, dialog_state* s) {
  if (info.has_font) {
    s->font = make_template_font(info);
    s->own_font = s->font != nullptr;
  }
  // A font that was made but cannot be measured is still kept and used for drawing; only the base
  // units fall back to the system's.
  if (!s->font || !measure_base_units(s->font, &s->base_x, &s->base_y)) {
    LONG units = GetDialogBaseUnits();
    s->base_x = LOWORD(units);
    s->base_y = HIWORD(units);
  }
}

// Converts the edges rather than the size, so items that touch in dialog units also touch in
// pixels. With base_x 7, x = 3 and cx = 3 give left 5 and right 11, a width of 6, where converting
// cx alone would give 5.
RECT to_pixels(const dialog_state& s, int x, int y, int cx, int cy) {
  return RECT{mul_div(x, s.base_x, 4), mul_div(y, s.base_y, 8), mul_div(x + cx, s.base_x, 4),
              mul_div(y + cy, s.base_y, 8)};
}

// Where a top-level dialog goes: relative to its owner's client area unless
// DS_ABSALIGN, centred on the work area with DS_CENTER.
POINT place_top_level(const dialog_template_info& info, HWND owner, const RECT& pixels) {
  POINT at{pixels.left, pixels.top};
  if (info.style & DS_CENTER) {
    // The structure's size must be filled in before the call. Without an owner the flag selects
    // the primary monitor.
    MONITORINFO monitor{sizeof monitor, {}, {}, 0};
    GetMonitorInfoA(MonitorFromWindow(owner, MONITOR_DEFAULTTOPRIMARY), &monitor);
    int width = pixels.right - pixels.left, height = pixels.bottom - pixels.top;
    // Half of the space left over goes before the dialog: on a work area from 0 to 1920, a width
    // of 400 is placed at 760.
    at.x = monitor.rcWork.left + (monitor.rcWork.right - monitor.rcWork.left - width) / 2;
    at.y = monitor.rcWork.top + (monitor.rcWork.bottom - monitor.rcWork.top - height) / 2;
  } else if (owner && !(info.style & DS_ABSALIGN)) {
    // Without an owner this step is skipped and the template's position is taken as screen
    // coordinates.
    ClientToScreen(owner, &at);
  }
  return at;
}

// Null is never among the tab stops, so GetNextDlgTabItem answers with the first one, or null when
// there is none.
HWND first_tab_control(HWND dialog) { return GetNextDlgTabItem(dialog, nullptr, FALSE); }

// Creates the items in template order. False means a control failed and the caller must destroy
// the dialog, which takes the controls already made with it.
bool create_controls(HWND dialog, HINSTANCE instance, const dialog_template_info& info, const dialog_state& s) {
  for (const dialog_item_info& item : info.items) {
    RECT place = to_pixels(s, item.x, item.y, item.cx, item.cy);
    std::string text = item.text_ordinal >= 0 ? std::string() : detail::wide_to_ansi(item.text);
    // The bytes still belong to `info`, so a control has to take what it needs from them while it
    // is being created.
    void* data = item.creation_data.empty() ? nullptr : const_cast<uint8_t*>(item.creation_data.data());
    HWND control = CreateWindowExA(item.ex_style, item.class_name.c_str(), text.c_str(), item.style | WS_CHILD,
                                   place.left, place.top, place.right - place.left, place.bottom - place.top, dialog,
                                   reinterpret_cast<HMENU>(static_cast<uintptr_t>(item.id)), instance, data);
    // With DS_NOFAILCREATE a control that cannot be created is left out and the rest of the dialog
    // is still built.
    if (!control) {
      if (info.style & DS_NOFAILCREATE) continue;
      return false;
    }
    // Wide text keeps characters beyond Windows-1252.
    if (item.text_ordinal < 0 && !item.text.empty()) SetWindowTextW(control, item.text.c_str());
    if (s.font) SendMessageA(control, WM_SETFONT, reinterpret_cast<WPARAM>(s.font), FALSE);
  }
  return true;
}

// The order matters: classes, font and base units, the hidden window, its state, the procedure,
// the controls, WM_INITDIALOG, then focus and showing. Each step relies on the ones before it, and
// the procedure can find all its controls when WM_INITDIALOG arrives.
HWND create_from_info(HINSTANCE instance, const dialog_template_info& info, HWND parent, DLGPROC proc,
                      LPARAM param, bool modal) {
  ensure_dialog_class();
  detail::ensure_standard_controls();
  const char* class_name = info.class_name.empty() ? DIALOG_CLASS : info.class_name.c_str();
  WNDCLASSEXA wc{};
  wc.cbSize = sizeof wc;
  if (!GetClassInfoExA(instance, class_name, &wc)) {
    SetLastError(ERROR_CANNOT_FIND_WND_CLASS);
    return nullptr;
  }
  // A custom class with fewer extra bytes would have no room for the DWLP_ values that are stored
  // in the window below.
  if (wc.cbWndExtra < DLGWINDOWEXTRA) {
    SetLastError(ERROR_INVALID_PARAMETER);
    return nullptr;
  }

  dialog_state s;
  s.modal = modal;
  set_up_font(info, &s);

  // Visibility is held back until WM_INITDIALOG has run, so the dialog first appears with its
  // controls already filled in.
  DWORD style = info.style & ~WS_VISIBLE;
  // A DS_CONTROL dialog acts as a page inside another one; this extended style makes
  // collect_controls enter it rather than stop on it.
  DWORD ex_style = info.ex_style | ((info.style & DS_CONTROL) ? static_cast<DWORD>(WS_EX_CONTROLPARENT) : 0u);
  bool child = (style & WS_CHILD) != 0;
  // A top-level dialog is owned by the parent's root window, so passing a control or a nested
  // window as parent makes run_modal disable the whole top-level window.
  HWND owner = child ? parent : (parent ? GetAncestor(parent, GA_ROOT) : nullptr);
  RECT pixels = to_pixels(s, info.x, info.y, info.cx, info.cy);
  POINT at = child ? POINT{pixels.left, pixels.top} : place_top_level(info, owner, pixels);
  std::string title = detail::wide_to_ansi(info.title);
  HMENU menu = nullptr;
  if (!child && !info.menu.empty()) menu = LoadMenuA(instance, info.menu.c_str());
  HWND dialog = CreateWindowExA(ex_style, class_name, title.c_str(), style, at.x, at.y, pixels.right - pixels.left,
                                pixels.bottom - pixels.top, owner, menu, instance, nullptr);
  // No state entry exists yet, so WM_NCDESTROY could not have deleted the font; it has to be done
  // here.
  if (!dialog) {
    if (s.own_font) DeleteObject(s.font);
    return nullptr;
  }
  if (!info.title.empty()) SetWindowTextW(dialog, info.title.c_str());
  {
    // From here on the entry owns the font, and destroying the window deletes it.
    std::lock_guard guard(state_lock());
    states()[dialog] = s;
  }
  // Set only now, so the messages sent while the window was being created find no procedure in
  // DefDlgProcA and get the default handling.
  SetWindowLongPtrA(dialog, DWLP_DLGPROC, reinterpret_cast<LONG_PTR>(proc));
  if (s.font) SendMessageA(dialog, WM_SETFONT, reinterpret_cast<WPARAM>(s.font), FALSE);
  if (!create_controls(dialog, instance, info, s)) {
    // Destroying the window may change the last error, so the cause of the failed control is saved
    // and put back.
    DWORD error = GetLastError();
    DestroyWindow(dialog);
    SetLastError(error);
    return nullptr;
  }
  HWND first = first_tab_control(dialog);
  // A nonzero answer asks for the focus to go to `first`; a procedure that has set the focus
  // itself returns 0.
  LRESULT set_focus = SendMessageA(dialog, WM_INITDIALOG, reinterpret_cast<WPARAM>(first), param);
  if (!IsWindow(dialog)) return nullptr;  // the procedure destroyed it
  if (set_focus && first) SetFocus(first);
  if (info.style & WS_VISIBLE) ShowWindow(dialog, SW_SHOWNORMAL);
  return dialog;
}

HWND create_from_bytes(HINSTANCE instance, const void* bytes, size_t size, HWND parent, DLGPROC proc, LPARAM param,
                       bool modal) {
  if (parent && !IsWindow(parent)) {
    SetLastError(ERROR_INVALID_WINDOW_HANDLE);
    return nullptr;
  }
  dialog_template_info info;
  // A template that cannot be read ends the call before any window or font is made.
  if (!read_dialog_template(bytes, size, &info)) return nullptr;
  return create_from_info(instance, info, parent, proc, param, modal);
}

// The size to read of a template given without one: up to the limit, but a
// template is read only as far as its own counts reach.
size_t unsized(const void* dialog_template) { return dialog_template ? DIALOG_TEMPLATE_LIMIT : 0; }

// The class name is compared through resource_key to ignore case. Check boxes and radio buttons
// share the class, so the type bits decide, and they are compared as a whole value because they
// are not separate flags.
bool is_push_button(HWND hwnd) {
  char name[32];
  if (!GetClassNameA(hwnd, name, sizeof name) || resource_key(name) != "button") return false;
  DWORD type = static_cast<DWORD>(GetWindowLongA(hwnd, GWL_STYLE)) & BS_TYPEMASK;
  return type == BS_PUSHBUTTON || type == BS_DEFPUSHBUTTON;
}

// An id set with DM_SETDEFID wins over the button styles. Only direct children are searched, and 0
// means there is no default button.
int default_button_id(HWND dialog) {
  int id = 0;
  with_state(dialog, [&](dialog_state& s) { id = s.default_id; });
  if (id) return id;
  for (HWND child = GetWindow(dialog, GW_CHILD); child; child = GetWindow(child, GW_HWNDNEXT)) {
    if (is_push_button(child) && (static_cast<DWORD>(GetWindowLongA(child, GWL_STYLE)) & BS_TYPEMASK) ==
                                     BS_DEFPUSHBUTTON)
      return GetDlgCtrlID(child);
  }
  return 0;
}

// Presses a dialog's button by id as Enter or Escape does; a disabled
// button is not pressed.
void press(HWND dialog, int id) {
  HWND control = GetDlgItem(dialog, id);
  if (control && !IsWindowEnabled(control)) return;
  SendMessageA(dialog, WM_COMMAND, MAKEWPARAM(id, BN_CLICKED), reinterpret_cast<LPARAM>(control));
}

bool has_style(HWND hwnd, DWORD bits) { return (static_cast<DWORD>(GetWindowLongA(hwnd, GWL_STYLE)) & bits) != 0; }

// The controls Tab can reach, in order: children that hold controls of their
// own (WS_EX_CONTROLPARENT, as pages) are entered instead of stopped on.
void collect_controls(HWND parent, std::vector<HWND>* out) {
  for (HWND child = GetWindow(parent, GW_CHILD); child; child = GetWindow(child, GW_HWNDNEXT)) {
    if (!has_style(child, WS_VISIBLE) || has_style(child, WS_DISABLED)) continue;
    if (static_cast<DWORD>(GetWindowLongA(child, GWL_EXSTYLE)) & WS_EX_CONTROLPARENT)
      collect_controls(child, out);
    else
      out->push_back(child);
  }
}

void focus_control(HWND control, UINT code) {
  SetFocus(control);
  // Start 0 and end -1 select the whole text, so typing replaces what the field held.
  if (code & DLGC_HASSETSEL) SendMessageA(control, EM_SETSEL, 0, -1);
}

// The end of a modal dialog: its owner comes back before it goes away.
void enable_owner(HWND dialog) {
  HWND owner = nullptr;
  with_state(dialog, [&](dialog_state& s) {
    owner = s.owner_disabled;
    s.owner_disabled = nullptr;
  });
  if (owner && IsWindow(owner)) EnableWindow(owner, TRUE);
}

INT_PTR run_modal(HWND dialog, DWORD style) {
  HWND owner = GetWindow(dialog, GW_OWNER);
  // An owner that is already disabled is neither touched nor recorded, so it stays disabled after
  // this dialog for whoever disabled it.
  if (owner && IsWindowEnabled(owner)) {
    EnableWindow(owner, FALSE);
    with_state(dialog, [&](dialog_state& s) { s.owner_disabled = owner; });
  }
  // The procedure may have called EndDialog during WM_INITDIALOG; the dialog is then not shown
  // here and the loop below does not run.
  if (!copy_state(dialog).ended) {
    ShowWindow(dialog, SW_SHOWNORMAL);
    SetActiveWindow(dialog);
  }
  bool idle_sent = false;
  while (IsWindow(dialog) && !copy_state(dialog).ended) {
    MSG msg;
    // The null window takes messages for all windows of the thread, so the others keep painting
    // while the dialog is open.
    if (!PeekMessageA(&msg, nullptr, 0, 0, PM_REMOVE)) {
      // The owner hears of idleness once per quiet stretch; the next message resets the flag. The
      // queue is checked again before waiting, as the owner's handler may have posted something or
      // ended the dialog.
      if (!idle_sent && owner && !(style & DS_NOIDLEMSG)) {
        idle_sent = true;
        SendMessageA(owner, WM_ENTERIDLE, MSGF_DIALOGBOX, reinterpret_cast<LPARAM>(dialog));
        continue;
      }
      MsgWaitForMessages(INFINITE);
      continue;
    }
    idle_sent = false;
    if (msg.message == WM_QUIT) {
      // Posted again so that the loop outside this one also sees the quit and ends.
      PostQuitMessage(static_cast<int>(msg.wParam));
      break;
    }
    if (!IsDialogMessageA(dialog, &msg)) {
      TranslateMessage(&msg);
      DispatchMessageA(&msg);
    }
  }
  // Read before the window is destroyed, because WM_NCDESTROY erases the entry. If the dialog was
  // already destroyed some other way, the result is 0.
  INT_PTR result = copy_state(dialog).result;
  // The owner must be enabled before the dialog goes, or activation could pass to another window.
  enable_owner(dialog);
  if (IsWindow(dialog)) DestroyWindow(dialog);
  return result;
}

// Returns -1 when the dialog cannot be made, otherwise what was given to EndDialog.
INT_PTR dialog_box_from_bytes(HINSTANCE instance, const void* bytes, size_t size, HWND parent, DLGPROC proc,
                              LPARAM param) {
  if (parent && !IsWindow(parent)) {
    SetLastError(ERROR_INVALID_WINDOW_HANDLE);
    return -1;
  }
  dialog_template_info info;
  if (!read_dialog_template(bytes, size, &info)) return -1;
  // A modal dialog is never a child window.
  info.style &= ~WS_CHILD;
  HWND dialog = create_from_info(instance, info, parent, proc, param, true);
  if (!dialog) return -1;
  return run_modal(dialog, info.style);
}

// Messages whose answer is the dialog procedure's own return value.
bool answers_directly(UINT message) {
  return message == WM_INITDIALOG || message == WM_CTLCOLOREDIT || message == WM_CTLCOLORSTATIC ||
         message == WM_CTLCOLORDLG || (message >= 0x0132 && message <= 0x0138) || message == 0x0039 /*compare*/ ||
         message == 0x002E /*vkeytoitem*/ || message == 0x002F /*chartoitem*/ || message == 0x0037 /*dragicon*/;
}

}  // namespace

HWND detail::create_dialog_from_info(HINSTANCE instance, const dialog_template_info& info, HWND parent,
                                     DLGPROC proc, LPARAM param, bool modal) {
  return create_from_info(instance, info, parent, proc, param, modal);
}

INT_PTR detail::run_modal_dialog(HWND dialog, DWORD style) { return run_modal(dialog, style); }

// Sizes a template without creating a window, so the font made for measuring is deleted again
// here.
SIZE detail::dialog_template_pixels(const dialog_template_info& info) {
  dialog_state s;
  set_up_font(info, &s);
  RECT pixels = to_pixels(s, 0, 0, info.cx, info.cy);
  if (s.own_font) DeleteObject(s.font);
  return SIZE{pixels.right, pixels.bottom};
}

// The window system is asked for attention to the window's top level; the
// answer is whether that window was the active one.
BOOL FlashWindow(HWND hwnd, BOOL) {
  if (!IsWindow(hwnd)) {
    SetLastError(ERROR_INVALID_WINDOW_HANDLE);
    return FALSE;
  }
  HWND top = GetAncestor(hwnd, GA_ROOT);
  if (!top) top = hwnd;
  if (window_backend* backend = current_window_backend()) backend->request_attention(top);
  return GetActiveWindow() == top;
}

BOOL MessageBeep(UINT type) {
  window_backend* backend = current_window_backend();
  const bool taken = backend != nullptr && backend->beep();
  // Called either way; the second argument is true only when no back end took the beep.
  platform::message_beep(static_cast<int>(type), !taken);
  return TRUE;
}

// The base units of the system font as the layer draws it, measured once;
// the classic 8 by 16 when no text can be measured (no window system).
LONG GetDialogBaseUnits() {
  // Zero means not measured yet. A failed measurement is not stored, so a later call tries again.
  // The width is in the low word and the height in the high word.
  static std::atomic<LONG> measured{0};
  if (LONG units = measured.load()) return units;
  int base_x = 0, base_y = 0;
  if (!measure_base_units(static_cast<HFONT>(GetStockObject(SYSTEM_FONT)), &base_x, &base_y))
    return static_cast<LONG>(MAKELPARAM(8, 16));
  LONG units = static_cast<LONG>(MAKELPARAM(base_x, base_y));
  measured.store(units);
  return units;
}

// Depends on the state entry, not the window class: true from shortly after creation until
// WM_NCDESTROY.
bool is_dialog_window(HWND hwnd) { return with_state(hwnd, [](dialog_state&) {}); }

bool is_modal_dialog(HWND hwnd) {
  bool modal = false;
  with_state(hwnd, [&](dialog_state& s) { modal = s.modal; });
  return modal;
}

LRESULT DefDlgProcA(HWND dialog, UINT message, WPARAM wparam, LPARAM lparam) {
  auto proc = reinterpret_cast<DLGPROC>(GetWindowLongPtrA(dialog, DWLP_DLGPROC));
  if (proc) {
    // Cleared first, so a procedure that returns TRUE without setting a result answers 0. A nested
    // message to the same dialog clears it too, so a procedure should set DWLP_MSGRESULT just
    // before it returns.
    SetWindowLongPtrA(dialog, DWLP_MSGRESULT, 0);
    INT_PTR handled = proc(dialog, message, wparam, lparam);
    if (answers_directly(message)) return handled;
    if (handled) return GetWindowLongPtrA(dialog, DWLP_MSGRESULT);
  } else if (message == WM_INITDIALOG) {
    return 0;
  }
  switch (message) {
    case WM_CTLCOLORDLG: return reinterpret_cast<LRESULT>(GetSysColorBrush(COLOR_BTNFACE));
    case WM_ERASEBKGND: {
      // The dialog's face, as its procedure colours it (WM_CTLCOLORDLG), so
      // that dialogs and their labels share one colour.
      HDC hdc = reinterpret_cast<HDC>(wparam);
      auto brush = reinterpret_cast<HBRUSH>(
          SendMessageA(dialog, WM_CTLCOLORDLG, wparam, reinterpret_cast<LPARAM>(dialog)));
      // WM_CTLCOLORDLG is answered directly, so a procedure that does not colour the dialog yields
      // null here.
      if (!brush) brush = GetSysColorBrush(COLOR_BTNFACE);
      RECT client;
      GetClientRect(dialog, &client);
      FillRect(hdc, &client, brush);
      return 1;
    }
    case WM_GETFONT: {
      HFONT font = nullptr;
      with_state(dialog, [&](dialog_state& s) { font = s.font; });
      return reinterpret_cast<LRESULT>(font);
    }
    case WM_SETFONT:
      with_state(dialog, [&](dialog_state& s) {
        auto font = reinterpret_cast<HFONT>(wparam);
        // Only a font made from the template is deleted; one set by a sender stays the sender's.
        // The comparison keeps the WM_SETFONT sent during creation, which carries that same font,
        // from deleting it.
        if (s.own_font && s.font != font) {
          DeleteObject(s.font);
          s.own_font = false;
        }
        s.font = font;
      });
      return 0;
    // Closing acts as pressing Cancel and destroys nothing itself. A disabled Cancel button
    // therefore blocks closing, while a missing one does not.
    case WM_CLOSE: {
      HWND cancel = GetDlgItem(dialog, IDCANCEL);
      if (cancel && !IsWindowEnabled(cancel)) return 0;
      PostMessageA(dialog, WM_COMMAND, MAKEWPARAM(IDCANCEL, BN_CLICKED), reinterpret_cast<LPARAM>(cancel));
      return 0;
    }
    case DM_GETDEFID: {
      int id = default_button_id(dialog);
      // The flag in the high word tells a real id from no default; IsDialogMessageA falls back to
      // IDOK when it is absent.
      return id ? static_cast<LRESULT>(MAKELPARAM(id, static_cast<int>(DC_HASDEFID))) : 0;
    }
    case DM_SETDEFID:
      // Setting 0 brings back the search for a button with the default style.
      with_state(dialog, [&](dialog_state& s) { s.default_id = static_cast<int>(wparam & 0xFFFF); });
      return TRUE;
    case DM_REPOSITION: return 0;
    case WM_NEXTDLGCTL: {
      // A nonzero lparam means wparam is the window to focus; otherwise wparam is the direction,
      // nonzero for the previous control.
      HWND target = lparam ? reinterpret_cast<HWND>(wparam) : GetNextDlgTabItem(dialog, GetFocus(), wparam != 0);
      if (target) focus_control(target, static_cast<UINT>(SendMessageA(target, WM_GETDLGCODE, 0, 0)));
      return 0;
    }
    case WM_SETFOCUS: {
      // Returns the focus to the control that had it last, if it is still in this dialog, and
      // otherwise to the first tab stop.
      HWND target = copy_state(dialog).last_focus;
      if (!target || !IsWindow(target) || !IsChild(dialog, target)) target = first_tab_control(dialog);
      if (target) SetFocus(target);
      return 0;
    }
    case WM_NCDESTROY: {
      // The entry is moved out under the lock and cleaned up after it is released, because
      // enabling the owner sends messages whose handlers may need the lock. This also frees the
      // owner of a modal dialog destroyed without EndDialog.
      dialog_state s;
      {
        std::lock_guard guard(state_lock());
        auto found = states().find(dialog);
        if (found != states().end()) {
          s = found->second;
          states().erase(found);
        }
      }
      if (s.owner_disabled && IsWindow(s.owner_disabled)) EnableWindow(s.owner_disabled, TRUE);
      if (s.own_font) DeleteObject(s.font);
      return DefWindowProcA(dialog, message, wparam, lparam);
    }
    default: return DefWindowProcA(dialog, message, wparam, lparam);
  }
}

HWND CreateDialogIndirectParamA(HINSTANCE instance, const DLGTEMPLATE* dialog_template, HWND parent, DLGPROC proc,
                                LPARAM param) {
  return create_from_bytes(instance, dialog_template, unsized(dialog_template), parent, proc, param, false);
}

HWND create_dialog_sized(HINSTANCE instance, const void* dialog_template, size_t size, HWND parent, DLGPROC proc,
                         LPARAM param) {
  return create_from_bytes(instance, dialog_template, size, parent, proc, param, false);
}

HWND CreateDialogParamA(HINSTANCE instance, const char* name, HWND parent, DLGPROC proc, LPARAM param) {
  // A copy of the template is used, so the lock is not held while the dialog is built and the
  // procedure runs.
  std::vector<uint8_t> bytes;
  if (!find_dialog_resource(instance, name, &bytes)) return nullptr;
  return create_from_bytes(instance, bytes.data(), bytes.size(), parent, proc, param, false);
}

INT_PTR DialogBoxIndirectParamA(HINSTANCE instance, const DLGTEMPLATE* dialog_template, HWND parent, DLGPROC proc,
                                LPARAM param) {
  return dialog_box_from_bytes(instance, dialog_template, unsized(dialog_template), parent, proc, param);
}

INT_PTR dialog_box_sized(HINSTANCE instance, const void* dialog_template, size_t size, HWND parent, DLGPROC proc,
                         LPARAM param) {
  return dialog_box_from_bytes(instance, dialog_template, size, parent, proc, param);
}

INT_PTR DialogBoxParamA(HINSTANCE instance, const char* name, HWND parent, DLGPROC proc, LPARAM param) {
  std::vector<uint8_t> bytes;
  if (!find_dialog_resource(instance, name, &bytes)) return -1;
  return dialog_box_from_bytes(instance, bytes.data(), bytes.size(), parent, proc, param);
}

// Marks, hides and wakes, but does not destroy: run_modal does that once its loop sees `ended`. A
// modeless dialog stays hidden until its creator destroys it.
BOOL EndDialog(HWND dialog, INT_PTR result) {
  bool modal = false;
  bool found = with_state(dialog, [&](dialog_state& s) {
    s.ended = true;
    s.result = result;
    modal = s.modal;
  });
  if (!found) {
    SetLastError(ERROR_INVALID_WINDOW_HANDLE);
    return FALSE;
  }
  // Enabled before the dialog is hidden, so the owner can take the activation.
  if (modal) enable_owner(dialog);
  ShowWindow(dialog, SW_HIDE);
  PostMessageA(dialog, WM_NULL, 0, 0);  // wakes the modal loop
  return TRUE;
}

BOOL add_dialog_resource(HINSTANCE module, const char* name, const void* dialog_template, size_t size) {
  if (!name || !dialog_template || size < sizeof(DLGTEMPLATE) || size > DIALOG_TEMPLATE_LIMIT) {
    SetLastError(ERROR_INVALID_PARAMETER);
    return FALSE;
  }
  auto bytes = static_cast<const uint8_t*>(dialog_template);
  std::lock_guard guard(state_lock());
  // The bytes are copied, so the caller's buffer may go afterwards. Adding the same name to the
  // same module again replaces the earlier template.
  dialog_resources()[{module, resource_key(name)}].assign(bytes, bytes + size);
  return TRUE;
}

// On failure `out` is left as it was and the last error is set.
bool find_dialog_resource(HINSTANCE module, const char* name, std::vector<uint8_t>* out) {
  if (name) {
    std::lock_guard guard(state_lock());
    auto found = dialog_resources().find({module, resource_key(name)});
    if (found != dialog_resources().end()) {
      *out = found->second;
      return true;
    }
  }
  SetLastError(ERROR_RESOURCE_NAME_NOT_FOUND);
  return false;
}

HWND GetNextDlgTabItem(HWND dialog, HWND control, BOOL previous) {
  std::vector<HWND> controls;
  collect_controls(dialog, &controls);
  std::vector<HWND> stops;
  for (HWND c : controls)
    if (has_style(c, WS_TABSTOP)) stops.push_back(c);
  if (stops.empty()) return nullptr;
  auto at = std::find(stops.begin(), stops.end(), control);
  // A control that is hidden, disabled or without WS_TABSTOP counts as not found, so the search
  // starts from either end.
  if (at == stops.end()) return previous ? stops.back() : stops.front();
  size_t index = static_cast<size_t>(at - stops.begin());
  size_t count = stops.size();
  // Wraps at both ends: of three stops, the one before index 0 is (0 + 3 - 1) % 3 = 2. Adding the
  // count first keeps the unsigned value from going below zero.
  return stops[previous ? (index + count - 1) % count : (index + 1) % count];
}

HWND GetNextDlgGroupItem(HWND dialog, HWND control, BOOL previous) {
  std::vector<HWND> controls;
  collect_controls(dialog, &controls);
  auto at = std::find(controls.begin(), controls.end(), control);
  if (at == controls.end()) return controls.empty() ? nullptr : controls.front();
  // The group runs from the control with WS_GROUP before it to the next one.
  size_t index = static_cast<size_t>(at - controls.begin());
  // Without any WS_GROUP before it, the group starts at the dialog's first control.
  size_t start = index;
  while (start > 0 && !has_style(controls[start], WS_GROUP)) --start;
  size_t end = index + 1;
  while (end < controls.size() && !has_style(controls[end], WS_GROUP)) ++end;
  // With WS_GROUP on controls 1 and 4, control 3 has start 1, end 4, count 3 and offset 2; the
  // next is 1 + (2 + 1) % 3 = 1, back at the group's start. The count is at least 1, as the
  // control itself is in the group.
  size_t count = end - start;
  size_t offset = index - start;
  return controls[start + (previous ? (offset + count - 1) % count : (offset + 1) % count)];
}

// TRUE means the message has been dealt with, dispatched included, so the caller must not dispatch
// it again. FALSE leaves it to the caller.
BOOL IsDialogMessageA(HWND dialog, MSG* msg) {
  if (!msg || !dialog || !IsWindow(dialog)) return FALSE;
  if (msg->hwnd != dialog && !IsChild(dialog, msg->hwnd)) return FALSE;
  // The control sees the message itself, so it can claim a key case by case, for instance Enter in
  // a multi-line field.
  UINT code = msg->hwnd ? static_cast<UINT>(SendMessageA(msg->hwnd, WM_GETDLGCODE, msg->wParam,
                                                         reinterpret_cast<LPARAM>(msg)))
                        : 0;
  bool wants_all = (code & DLGC_WANTALLKEYS) != 0;
  if (msg->message == WM_KEYDOWN && !wants_all) {
    switch (msg->wParam) {
      case VK_TAB:
        // Leaves the switch, so a key the control wants goes on to the normal dispatch below.
        if (code & DLGC_WANTTAB) break;
        if (HWND next = GetNextDlgTabItem(dialog, GetFocus(), (GetKeyState(VK_SHIFT) & 0x8000) != 0))
          focus_control(next, static_cast<UINT>(SendMessageA(next, WM_GETDLGCODE, 0, 0)));
        return TRUE;
      case VK_RETURN: {
        // Keys go to the focused control: a push button there is pressed.
        int id = 0;
        if (msg->hwnd != dialog && is_push_button(msg->hwnd)) {
          id = GetDlgCtrlID(msg->hwnd);
        } else {
          LRESULT answer = SendMessageA(dialog, DM_GETDEFID, 0, 0);
          id = HIWORD(static_cast<uint64_t>(answer)) == DC_HASDEFID ? LOWORD(static_cast<uint64_t>(answer)) : static_cast<int>(IDOK);
        }
        press(dialog, id);
        return TRUE;
      }
      case VK_ESCAPE: press(dialog, IDCANCEL); return TRUE;
      case VK_LEFT: case VK_UP: case VK_RIGHT: case VK_DOWN:
        if (code & DLGC_WANTARROWS) break;
        // Left and Up go back, Right and Down go forward, within the group and wrapping at its
        // ends.
        if (HWND next = GetNextDlgGroupItem(dialog, GetFocus(), msg->wParam == VK_LEFT || msg->wParam == VK_UP))
          focus_control(next, static_cast<UINT>(SendMessageA(next, WM_GETDLGCODE, 0, 0)));
        return TRUE;
      default: break;
    }
  }
  // The characters of the keys handled above never reach the control.
  if (msg->message == WM_CHAR && !wants_all && (msg->wParam == '\r' || msg->wParam == 0x1B)) return TRUE;
  if (msg->message == WM_CHAR && !wants_all && msg->wParam == '\t' && !(code & DLGC_WANTTAB)) return TRUE;
  TranslateMessage(msg);
  DispatchMessageA(msg);
  if (msg->message == WM_SETFOCUS || msg->message == WM_KEYDOWN) {
    // Read after the dispatch, so a focus moved by the handler is the one remembered. If the
    // handler destroyed the dialog, with_state finds no entry and nothing is stored.
    HWND focus = GetFocus();
    if (focus && IsChild(dialog, focus)) with_state(dialog, [&](dialog_state& s) { s.last_focus = focus; });
  }
  return TRUE;
}

// Converts in place with this dialog's own base units. With 8 by 16, the rectangle {4, 8, 50, 14}
// becomes {8, 16, 100, 28}.
BOOL MapDialogRect(HWND dialog, RECT* rect) {
  if (!rect) {
    SetLastError(ERROR_INVALID_PARAMETER);
    return FALSE;
  }
  dialog_state s;
  if (!with_state(dialog, [&](dialog_state& found) { s = found; })) {
    SetLastError(ERROR_INVALID_WINDOW_HANDLE);
    return FALSE;
  }
  *rect = RECT{mul_div(rect->left, s.base_x, 4), mul_div(rect->top, s.base_y, 8), mul_div(rect->right, s.base_x, 4),
               mul_div(rect->bottom, s.base_y, 8)};
  return TRUE;
}

UINT GetDlgItemInt(HWND dialog, int id, BOOL* translated, BOOL is_signed) {
  // Set first, so every early return below reports failure. A returned 0 alone does not tell a
  // failure from a real zero.
  if (translated) *translated = FALSE;
  char text[64];
  if (!GetDlgItem(dialog, id)) return 0;
  GetDlgItemTextA(dialog, id, text, sizeof text);
  const char* p = text;
  while (*p == ' ') ++p;
  bool negative = false;
  if (is_signed && *p == '-') {
    negative = true;
    ++p;
  }
  if (*p < '0' || *p > '9') return 0;
  uint64_t value = 0;
  // The negative range reaches one further: "-2147483648" is accepted and "2147483648" is refused
  // when signed.
  uint64_t limit = is_signed ? (negative ? 0x80000000ull : 0x7FFFFFFFull) : 0xFFFFFFFFull;
  for (; *p >= '0' && *p <= '9'; ++p) {
    value = value * 10 + static_cast<uint64_t>(*p - '0');
    // Checked after each digit, so a long row of digits stops here before the 64-bit value can
    // overflow.
    if (value > limit) return 0;
  }
  while (*p == ' ') ++p;
  // Trailing spaces are allowed, but other text after the number makes the whole field invalid, so
  // "12a" gives 0.
  if (*p) return 0;
  if (translated) *translated = TRUE;
  // A negative number comes back as its 32-bit pattern: -5 gives 0xFFFFFFFB, which the caller
  // casts to int.
  return negative ? static_cast<UINT>(-static_cast<int64_t>(value)) : static_cast<UINT>(value);
}

BOOL SetDlgItemInt(HWND dialog, int id, UINT value, BOOL is_signed) {
  // The longest text, "-2147483648", takes 11 characters and the terminator.
  char text[16];
  if (is_signed)
    std::snprintf(text, sizeof text, "%d", static_cast<int>(value));
  else
    std::snprintf(text, sizeof text, "%u", value);
  return SetDlgItemTextA(dialog, id, text);
}

}  // namespace win
