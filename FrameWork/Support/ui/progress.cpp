// The progress object: texts, phases and percentages kept and shown in a
// modeless dialog (made at once or after a delay), or written as status
// lines in a console run with a result file; Cancel and Escape become
// ERROR_CANCEL once, then at the end of every later update.
#include "FrameWork/Support/ui/progress.h"

#include <cstdarg>
#include <cstdio>
#include <cstring>
#include <mutex>
#include <set>

#include "FrameWork/Support/core/app_record.h"
#include "FrameWork/Support/core/mb.h"
#include "FrameWork/Support/core/result_codes.h"
#include "FrameWork/Support/core/string_table.h"
#include "FrameWork/Support/core/trace_log.h"
#include "FrameWork/Support/files/file_io.h"
#include "FrameWork/Support/ui/dlg.h"
#include "FrameWork/Support/ui/wfc.h"
#include "Platform/clock.h"
#include "Platform/key_state.h"
#include "Platform/process.h"
#include "Platform/win/controls.h"
#include "Platform/win/dialog.h"
#include "Platform/win/gdi.h"
#include "Platform/win/input.h"
#include "Platform/win/message.h"
#include "Platform/win/window.h"

// The built-in templates, compiled from progress_templates.rc.
int register_progress_templates(HINSTANCE module);

using namespace win;

namespace {

constexpr int ESCAPE_STEP_MS = 50;
constexpr int ESCAPE_STEPS = 102;
constexpr uint64_t OUTPUT_INTERVAL_MS = 250;
constexpr uint64_t MESSAGE_TICK_MS = 500;
constexpr uint64_t MINIMUM_SHOWN_MS = 1000;
constexpr uint32_t RECORD_FLAG_CONSOLE = 0x1;
constexpr uint64_t RECORD_FLAG_SYSTEM_BARS = 0x40000;
constexpr COLORREF BAR_EDGE = 0x7F7F7F;

// Live objects: is_valid_class checks membership, never memory.
std::mutex progress_registry_lock;
std::set<const progress*>& progress_registry() {
  static std::set<const progress*> live;
  return live;
}

bool output_mode() { return support::app()->hResult != INVALID_HANDLE_VALUE; }
bool silent_mode() { return (support::app()->flags & RECORD_FLAG_CONSOLE) && !output_mode(); }
uint64_t now() { return platform::tick_count_ms(); }

void copy_text(char* target, size_t size, const char* text) { std::snprintf(target, size, "%s", text ? text : ""); }

// The built-in template of the layout and bar kind of the flags.
const char* built_in_template(uint32_t flags) {
  bool system_bar = (flags & progress::PF_BAR_MASK) == progress::PF_SYSTEM_BAR;
  switch (flags & progress::PF_LAYOUT_MASK) {
    case progress::PF_COMPACT:
      return system_bar ? "Progress04Dlg" : "Progress02Dlg";
    case progress::PF_WIDE:
      return system_bar ? "Progress06Dlg" : "Progress05Dlg";
    case 0:
      return system_bar ? "Progress03Dlg" : "Progress01Dlg";
    default:
      return "Progress01Dlg";
  }
}

HINSTANCE template_module() {
  static const bool registered = register_progress_templates(support::base_module()) == 0;
  (void)registered;
  return support::base_module();
}

// A caption holding "%s" shows the percentage text in its place.
std::string caption_with(const char* caption, const char* percent_text) {
  std::string text = caption;
  size_t at = text.find("%s");
  if (at != std::string::npos) text.replace(at, 2, percent_text);
  return text;
}

}  // namespace

// The dialog procedure of the progress window.
struct progress_dialog {
  static INT_PTR procedure(HWND window, UINT message, WPARAM wparam, LPARAM lparam);
  static void init(progress* p, HWND window);
  static LRESULT bar_procedure(HWND bar, UINT message, WPARAM wparam, LPARAM lparam);
};

// The drawn bar lies on a group box, which paints after the dialog: the bar
// is drawn again each time the box has painted itself.
LRESULT progress_dialog::bar_procedure(HWND bar, UINT message, WPARAM wparam, LPARAM lparam) {
  auto previous = reinterpret_cast<WNDPROC>(GetWindowLongPtrA(bar, GWLP_USERDATA));
  LRESULT result =
      previous ? CallWindowProcA(previous, bar, message, wparam, lparam) : DefWindowProcA(bar, message, wparam, lparam);
  if (message == WM_PAINT) {
    auto* p = reinterpret_cast<progress*>(GetWindowLongPtrA(GetParent(bar), DWLP_USER));
    if (progress::is_valid_class(p) && p->bar_window_ == bar) p->paint_bar();
  }
  return result;
}

void progress_dialog::init(progress* p, HWND window) {
  p->window_ = window;
  SetWindowLongPtrA(window, DWLP_USER, reinterpret_cast<LONG_PTR>(p));
  if ((p->flags_ & progress::PF_BAR_MASK) != progress::PF_SYSTEM_BAR) {
    p->bar_window_ = GetDlgItem(window, p->bar_id_);
    if (p->bar_window_) {
      RECT r{};
      GetClientRect(p->bar_window_, &r);
      p->bar_rect_ = RECT{r.left, r.top + 6, r.right - 1, r.bottom - 2};
      LONG_PTR previous = GetWindowLongPtrA(p->bar_window_, GWLP_WNDPROC);
      SetWindowLongPtrA(p->bar_window_, GWLP_USERDATA, previous);
      SetWindowLongPtrA(p->bar_window_, GWLP_WNDPROC, reinterpret_cast<LONG_PTR>(&progress_dialog::bar_procedure));
    }
  }
  dlg::center_dialog(window, 1);
  if (p->caption_[0]) SetWindowTextA(window, caption_with(p->caption_, "--%").c_str());
  if (p->message_[0]) SetDlgItemTextA(window, p->message_id_, p->message_);
  if (p->submessage_[0]) SetDlgItemTextA(window, p->submessage_id_, p->submessage_);
  if (p->cancel_text_[0]) SetDlgItemTextA(window, IDCANCEL, p->cancel_text_);
  if (p->flags_ & progress::PF_CANCEL_DISABLED) dlg::ctrl_hide(window, IDCANCEL);
  if (p->flags_ & progress::PF_NO_CAPTION) {
    wfc::set_window_style_a(window, wfc::get_window_style_a(window) & ~WS_CAPTION);
    RECT r{};
    GetWindowRect(window, &r);
    int frame = GetSystemMetrics(SM_CXDLGFRAME);
    SetWindowPos(window, nullptr, 0, 0, r.right - r.left - 2 * frame,
                 r.bottom - r.top - GetSystemMetrics(SM_CYCAPTION) - 2 * frame,
                 SWP_NOMOVE | SWP_NOZORDER | SWP_NOREDRAW | SWP_NOACTIVATE);
  }
  if (p->bitmap_ && p->bitmap_id_)
    SendDlgItemMessageA(window, p->bitmap_id_, STM_SETIMAGE, IMAGE_BITMAP, reinterpret_cast<LPARAM>(p->bitmap_));
}

INT_PTR progress_dialog::procedure(HWND window, UINT message, WPARAM wparam, LPARAM lparam) {
  if (message == WM_INITDIALOG) {
    auto* p = reinterpret_cast<progress*>(lparam);
    if (progress::is_valid_class(p)) init(p, window);
    return 0;  // no keyboard focus in the progress window
  }
  auto* p = reinterpret_cast<progress*>(GetWindowLongPtrA(window, DWLP_USER));
  if (!progress::is_valid_class(p) || p->window_ != window) return 0;
  switch (message) {
    case WM_COMMAND:
      if (LOWORD(wparam) == IDCANCEL) {
        p->state_ |= progress::PS_CANCEL;
        EnableWindow(GetDlgItem(window, IDCANCEL), FALSE);
        return 1;
      }
      if (LOWORD(wparam) == progress::ID_SECOND_BUTTON) {
        p->state_ |= progress::PS_SECOND_BUTTON;
        EnableWindow(GetDlgItem(window, progress::ID_SECOND_BUTTON), FALSE);
        return 1;
      }
      return 0;
    case WM_CTLCOLORSTATIC: {
      auto control = reinterpret_cast<HWND>(lparam);
      if (p->text_brush_ == -1) return 0;
      if (control != GetDlgItem(window, p->message_id_) && control != GetDlgItem(window, p->submessage_id_)) return 0;
      SetBkColor(reinterpret_cast<HDC>(wparam), p->text_colour_);
      return reinterpret_cast<INT_PTR>(GetStockObject(p->text_brush_));
    }
    case progress::WM_PROGRESS_PERCENT:
      if ((p->flags_ & progress::PF_BAR_MASK) == progress::PF_SYSTEM_BAR) {
        HWND bar = GetDlgItem(window, p->bar_id_);
        SendMessageA(bar, PBM_SETPOS, wparam, 0);
        UpdateWindow(bar);
      } else {
        p->paint_bar();
      }
      return 1;
    case WM_PAINT:
      p->paint_bar();
      return 0;
    case WM_CLOSE:
      p->window_ = nullptr;
      p->bar_window_ = nullptr;
      DestroyWindow(window);
      support::app()->hwProgress = nullptr;
      support::app()->a_pd = nullptr;
      return 1;
    default:
      return 0;
  }
}

progress::progress() {
  std::memset(static_cast<void*>(&size_), 0,
              reinterpret_cast<char*>(&bitmap_id_ + 1) - reinterpret_cast<char*>(&size_));
  size_ = sizeof(progress);
  copy_text(class_name_, sizeof class_name_, "progress");
  output_ = support::app()->hResult;
  phases_ = 0;
  text_colour_ = 0xFFFFFF;
  text_brush_ = -1;
  std::lock_guard<std::mutex> hold(progress_registry_lock);
  progress_registry().insert(this);
}

progress::~progress() {
  dll_control_s* app = support::app();
  if ((flags_ & PF_ACTIVE) && app->a_pd == this) app->a_pd = nullptr;
  destroy();
  if (app->hwProgress && (app->hwProgress == window_ || !IsWindow(app->hwProgress))) app->hwProgress = nullptr;
  {
    std::lock_guard<std::mutex> hold(progress_registry_lock);
    progress_registry().erase(this);
  }
  size_ = 0;
  class_name_[0] = 0;
}

int progress::is_valid_class(const progress* object) {
  if (!object) return 0;
  std::lock_guard<std::mutex> hold(progress_registry_lock);
  if (!progress_registry().count(object)) return 0;
  return object->size_ == sizeof(progress) && std::strcmp(object->class_name_, "progress") == 0 ? 1 : 0;
}

int progress::callback_update(progress* object, int percent) { return object ? object->update(percent) : 0; }

std::string progress::template_name() const { return template_[0] ? template_ : built_in_template(flags_); }

void progress::cancel() {
  if (flags_ & PF_CANCEL_DISABLED) return;
  state_ |= PS_CANCEL;
  if (window_) EnableWindow(GetDlgItem(window_, IDCANCEL), FALSE);
}

// Writing.

int progress::write_output(const char* text) const {
  // An object made before the result file was opened keeps no file: its
  // lines go nowhere rather than to a handle that is not valid.
  if (output_ == INVALID_HANDLE_VALUE) return 0;
  return file::write(output_, text, static_cast<int>(std::strlen(text)));
}

void progress::trace(const char* format, const char* text) const {
  const dll_control_s* app = support::app();
  if (!(flags_ & PF_LOG_TEXTS) || !app->fnLog[0]) return;
  if (!(app->log_flags & 0x1) && support::log_is_partial_line()) support::log_message(nullptr, 0);
  support::log_print(format, text);
}

// Texts.

int progress::set_caption(const char* text) {
  copy_text(caption_, sizeof caption_, text);
  if (window_) {
    SetWindowTextA(window_, caption_);
    if (std::strstr(caption_, "%s")) update(0);
  }
  int result = 0;
  if (output_mode()) {
    std::string line = std::string("Status Caption: ") + caption_ + "\r\n";
    result = write_output(line.c_str());
  }
  trace("        Progress Caption: %s", caption_);
  return result;
}

int progress::set_cursor_wait() {
  if (!saved_cursor_) saved_cursor_ = SetCursor(LoadCursorA(nullptr, MAKEINTRESOURCEA(IDC_WAIT)));
  return 0;
}

int progress::set_bar_info(int, int) { return 0; }

int progress::set_message(const char* format, ...) {
  if (silent_mode()) return 0;
  char text[TEXT_SIZE];
  va_list arguments;
  va_start(arguments, format);
  std::vsnprintf(text, sizeof text, format ? format : "", arguments);
  va_end(arguments);
  return set_line(false, text);
}

int progress::set_submessage(const char* format, ...) {
  if (silent_mode()) return 0;
  char text[TEXT_SIZE];
  va_list arguments;
  va_start(arguments, format);
  std::vsnprintf(text, sizeof text, format ? format : "", arguments);
  va_end(arguments);
  ++submessages_;
  return set_line(true, text);
}

// Steps 3 to 7 of set_message and set_submessage.
int progress::set_line(bool sub, const char* text) {
  char* stored = sub ? submessage_ : message_;
  if (std::strcmp(stored, text) != 0 && (!sub || text[0]))
    trace(sub ? "            Sub  : %s" : "          Message: %s", text);
  copy_text(stored, TEXT_SIZE, text);
  int id = sub ? submessage_id_ : message_id_;
  if (window_ && id)
    SetDlgItemTextA(window_, id, stored);
  else
    delayed_check();
  int result = 0;
  if (output_mode()) {
    uint32_t empty_flag = sub ? PF_SUBMESSAGE_EMPTY : PF_MESSAGE_EMPTY;
    if (!(text[0] == 0 && (flags_ & empty_flag))) {
      std::string line = std::string(sub ? "Status Submessage: " : "Status Message: ") + text + "\r\n";
      result = write_output(line.c_str());
    }
    if (text[0] == 0)
      flags_ |= empty_flag;
    else
      flags_ &= ~empty_flag;
  }
  if (!support::app()->hwFrame && window_) UpdateWindow(window_);
  return result;
}

int progress::set_cancel_text(const char* text) {
  if (silent_mode()) return 0;
  copy_text(cancel_text_, sizeof cancel_text_, text);
  if (window_) {
    SetDlgItemTextA(window_, IDCANCEL, cancel_text_);
    if (!support::app()->hwFrame) UpdateWindow(window_);
  }
  return 0;
}

int progress::is_message_tick() {
  uint64_t t = now();
  if (t - last_message_tick_ < MESSAGE_TICK_MS) return 0;
  last_message_tick_ = t;
  return 1;
}

// Phases.

int progress::get_phase_data(int* phase, int* phases) {
  if (phase) *phase = phase_;
  if (phases) *phases = phases_;
  return 0;
}

int progress::set_phase(int n) {
  int32_t& target = subphases_ ? subphase_ : phase_;
  target = n == -1 ? target + 1 : n;
  return 0;
}

int progress::set_number_of_phases(int n) {
  phases_ = n;
  return 0;
}

int progress::set_number_of_subphases(int n) {
  subphases_ = n;
  return 0;
}

// Updates.

int progress::cancel_result() const { return (flags_ & PF_CANCEL_REPORTED) ? ERROR_CANCEL : 0; }

void progress::yield() {
  if (flags_ & PF_NO_YIELD) return;
  if (HWND frame = support::app()->hwFrame) SendMessageA(frame, WM_YIELD_FOR_MESSAGES, 0, 0);
}

// Escape held down for longer than ESCAPE_HOLD_MS. Key states arrive through
// the event loop, so the wait pumps this thread's messages.
bool progress::escape_held() {
  if (!platform::key_is_down(VK_ESCAPE)) return false;
  uint64_t start = now();
  for (int i = 0; i < ESCAPE_STEPS && platform::key_is_down(VK_ESCAPE); ++i) {
    platform::sleep_milliseconds(ESCAPE_STEP_MS);
    if (window_) {
      MSG m;
      while (PeekMessageA(&m, nullptr, 0, 0, PM_REMOVE)) {
        if (m.message == WM_QUIT) {
          PostQuitMessage(static_cast<int>(m.wParam));
          break;
        }
        TranslateMessage(&m);
        DispatchMessageA(&m);
      }
    }
  }
  return now() - start > static_cast<uint64_t>(ESCAPE_HOLD_MS);
}

int progress::update(int a) {
  ++updates_;
  // 1.
  if (silent_mode()) return 0;
  // 2.
  if (!(flags_ & PF_CANCEL_DISABLED) && !(state_ & PS_CANCEL) && escape_held()) {
    state_ |= PS_CANCEL;
    set_submessage("%s", "Cancelling...");
  }
  // 3.
  if ((state_ & PS_CANCEL) && !(flags_ & PF_CANCEL_REPORTED)) {
    flags_ |= PF_CANCEL_REPORTED;
    return ERROR_CANCEL;
  }
  if (a != 0) {
    // 5.
    if (flags_ & PF_FROZEN) return 0;
    // 6.
    int p = a > 0 ? a : percent_ - a;
    p = p < 0 ? 0 : (p > 100 ? 100 : p);
    if (subphases_ > 0) p = subphase_ * 100 / subphases_ + p / subphases_;
    if (phases_ > 0) p = phase_ * 100 / phases_ + p / phases_;
    p = p < 0 ? 0 : (p > 100 ? 100 : p);
    bool changed = p != percent_;
    percent_ = p;
    // 7.
    if (output_mode()) {
      uint64_t t = now();
      if (changed && (p % 5 == 0 || t - last_output_ > OUTPUT_INTERVAL_MS)) {
        last_output_ = t;
        char line[32];
        std::snprintf(line, sizeof line, "Status: %d\r\n", p);
        int result = write_output(line);
        if (result < 0) return result;
      }
      return 0;
    }
    // 8.
    if (!changed) {
      if (!window_) return cancel_result();
      RECT r;
      if (GetUpdateRect(window_, &r, FALSE)) UpdateWindow(window_);
    } else if (window_) {
      SendMessageA(window_, WM_PROGRESS_PERCENT, static_cast<WPARAM>(p), 0);
      RECT r;
      if (p == 100 || GetUpdateRect(window_, &r, FALSE)) UpdateWindow(window_);
    } else {
      delayed_check();
    }
    if (!support::app()->hwFrame && window_) UpdateWindow(window_);
  }
  // 9, 10.
  yield();
  return cancel_result();
}

int progress::update(uint64_t done, uint64_t total) {
  if (total == 0) return 0;
  auto p = static_cast<int>((done < total ? done : total) * 100 / total);
  return p != percent_ ? update(p) : cancel_result();
}

int progress::update(int done, int total) {
  if (total <= 0) return 0;
  auto p = static_cast<int>(static_cast<int64_t>(done < total ? done : total) * 100 / total);
  return p != percent_ ? update(p) : 0;
}

int progress::update() {
  if (!window_ || (flags_ & PF_FROZEN)) return 0;
  UpdateWindow(window_);
  yield();
  return cancel_result();
}

int progress::get_state() { return static_cast<int>(state_); }

uint32_t progress::get_flags() { return flags_; }

int progress::set_flags(uint32_t flags) {
  flags_ = flags;
  return 0;
}

// Creating and closing the window.

int progress::create(const char* caption, int delay, const char* template_name, HINSTANCE module) {
  dll_control_s* app = support::app();
  // 1.
  if (app->hwProgress) return ERROR_EOD;
  // 2.
  app->a_pd = this;
  flags_ |= PF_ACTIVE;
  if ((flags_ & PF_LOG_TEXTS) && app->fnLog[0]) {
    if (!(app->log_flags & 0x1) && support::log_is_partial_line()) support::log_message(nullptr, 0);
    if (caption && caption[0])
      support::log_print("        Progress Open: %s", caption);
    else
      support::log_print("%s", "        Progress Open");
  }
  // 3.
  if (output_mode()) {
    copy_text(caption_, sizeof caption_, caption);
    if (!caption_[0]) return 0;
    std::string line = std::string("Status Caption: ") + caption_ + "\r\n";
    return write_output(line.c_str());
  }
  if (silent_mode()) return 0;
  // 4.
  state_ = 0;
  percent_ = -1;
  if (!saved_cursor_ && delay == 0) set_cursor_wait();
  created_ = now();
  // 5.
  if (!(flags_ & PF_BAR_MASK) && (app->flags & RECORD_FLAG_SYSTEM_BARS)) flags_ |= PF_SYSTEM_BAR;
  // 6.
  if (template_name && template_name[0]) {
    copy_text(template_, sizeof template_, template_name);
    module_ = module ? module : app->hAppInst;
  } else {
    template_[0] = 0;
    module_ = nullptr;
    message_id_ = ID_MESSAGE;
    submessage_id_ = ID_SUBMESSAGE;
    bar_id_ = ID_BAR;
  }
  // 7.
  delay_ = delay;
  if (caption && caption[0]) set_caption(caption);
  // 8, 9.
  if (delay != 0) return 0;
  return make_window("progress::create");
}

int progress::make_window(const char* report_name) {
  dll_control_s* app = support::app();
  HINSTANCE module = template_[0] ? module_ : template_module();
  std::string name = template_name();
  HWND window = CreateDialogParamA(module, name.c_str(), app->hwFrame, progress_dialog::procedure,
                                   reinterpret_cast<LPARAM>(this));
  if (!window) {
    int error = static_cast<int>(GetLastError());
    mb::internal(report_name, 1, error);
    return error | ERROR_WINDOWS_API;
  }
  window_ = window;
  ShowWindow(window, SW_SHOWNA);
  app->a_pd = this;
  flags_ |= PF_ACTIVE;
  if (app->hwFrame) SendMessageA(app->hwFrame, WM_MESSAGE_HANDLE_ADD, 0, reinterpret_cast<LPARAM>(window));
  app->hwProgress = window;
  return 0;
}

void progress::set_control_ids(int message_id, int submessage_id, int bar_id) {
  message_id_ = message_id;
  submessage_id_ = submessage_id;
  bar_id_ = bar_id;
}

int progress::delayed_create() { return make_window("progress::delayed_create"); }

void progress::delayed_check() {
  if (window_ || delay_ <= 0 || created_ == 0) return;
  if (now() - created_ <= static_cast<uint64_t>(delay_)) return;
  // One try: a window that cannot be made is not asked for again.
  delayed_create();
  delay_ = 0;
}

int progress::create_now() {
  if (silent_mode() || output_mode() || window_) return 0;
  int result = delayed_create();
  if (result < 0) return result;
  yield();
  return 0;
}

int progress::destroy() {
  if (window_) {
    // Ticks are whole milliseconds, so a difference of t may be up to one
    // less in time: one more makes the second whole.
    auto t = static_cast<uint32_t>(now() - (created_ + static_cast<uint64_t>(delay_)));
    if (t <= MINIMUM_SHOWN_MS) platform::sleep_milliseconds(static_cast<uint32_t>(MINIMUM_SHOWN_MS + 1 - t));
    HWND window = window_;
    SendMessageA(window, WM_CLOSE, 0, 0);
    if (HWND frame = support::app()->hwFrame) {
      if (!(flags_ & PF_NO_YIELD)) SendMessageA(frame, WM_YIELD_FOR_MESSAGES, 0, 0);
      SendMessageA(frame, WM_MESSAGE_HANDLE_DELETE, 0, reinterpret_cast<LPARAM>(window));
    }
  }
  if (saved_cursor_) {
    SetCursor(saved_cursor_);
    saved_cursor_ = nullptr;
  }
  return 0;
}

int progress::disable_cancel() {
  if (window_) EnableWindow(GetDlgItem(window_, IDCANCEL), FALSE);
  state_ &= ~static_cast<uint32_t>(PS_CANCEL);
  flags_ |= PF_CANCEL_DISABLED;
  return 0;
}

// The custom bar: a sunken grey field, a raised filled part of at least
// seven pixels and the percentage in its middle.
void progress::paint_bar() {
  if (!bar_window_) return;
  int p = percent_ < 0 ? 0 : (percent_ > 100 ? 100 : percent_);
  const RECT& b = bar_rect_;
  HDC dc = GetDC(bar_window_);
  if (!dc) return;
  HGDIOBJ old_brush = SelectObject(dc, GetStockObject(LTGRAY_BRUSH));
  HGDIOBJ old_pen = SelectObject(dc, GetStockObject(NULL_PEN));
  Rectangle(dc, b.left + 1, b.top + 2, b.right, b.bottom + 1);
  int width = b.right - b.left;
  if (p * width >= 700) {
    int w = p * width / 100;
    if (w == width) --w;
    SelectObject(dc, GetStockObject(WHITE_PEN));
    MoveToEx(dc, b.left + 1, b.bottom, nullptr);
    LineTo(dc, b.left + 1, b.top + 1);
    LineTo(dc, b.left + w, b.top + 1);
    MoveToEx(dc, b.left + 2, b.bottom - 1, nullptr);
    LineTo(dc, b.left + 2, b.top + 2);
    LineTo(dc, b.left + w - 1, b.top + 2);
    HPEN edge = CreatePen(PS_SOLID, 1, BAR_EDGE);
    SelectObject(dc, edge);
    MoveToEx(dc, b.left + w, b.top + 2, nullptr);
    LineTo(dc, b.left + w, b.bottom);
    LineTo(dc, b.left + 1, b.bottom);
    MoveToEx(dc, b.left + w - 1, b.top + 2, nullptr);
    LineTo(dc, b.left + w - 1, b.bottom - 1);
    LineTo(dc, b.left + 1, b.bottom - 1);
    SelectObject(dc, GetStockObject(NULL_PEN));
    DeleteObject(edge);
    char text[8];
    std::snprintf(text, sizeof text, "%d%%", p);
    if (!(flags_ & (PF_NO_PERCENT_TEXT | PF_COMPACT))) {
      HGDIOBJ old_font = SelectObject(dc, reinterpret_cast<HGDIOBJ>(SendMessageA(window_, WM_GETFONT, 0, 0)));
      SetBkMode(dc, TRANSPARENT);
      SetTextAlign(dc, TA_CENTER);
      TextOutA(dc, b.right / 2, b.top + 3, text, static_cast<int>(std::strlen(text)));
      SelectObject(dc, old_font);
    }
    if (std::strstr(caption_, "%s")) SetWindowTextA(window_, caption_with(caption_, text).c_str());
  }
  SelectObject(dc, old_pen);
  SelectObject(dc, old_brush);
  ReleaseDC(bar_window_, dc);
}

// The scoped wait cursor.

auto_wait_cursor::auto_wait_cursor() : tick_(now()) {}

auto_wait_cursor::~auto_wait_cursor() {
  if (saved_) SetCursor(saved_);
}

int auto_wait_cursor::set_wait() {
  if (!saved_) saved_ = SetCursor(LoadCursorA(nullptr, MAKEINTRESOURCEA(IDC_WAIT)));
  return 0;
}

int auto_wait_cursor::set_wait_with_delay(int ms) {
  if (now() - tick_ > static_cast<uint64_t>(ms)) return set_wait();
  return 0;
}
