// The status bar's object: construction, window class and window, the
// setters (any thread, under the bar's lock), the tickler slots, the layout
// of its areas, its window procedure and the mouse (tips and the size grip).
#include "FrameWork/Frame/frame/status_bar.h"

#include <algorithm>
#include <cstdarg>
#include <cstdio>
#include <cstring>

#include "FrameWork/Dialog/controls/tooltip.h"
#include "FrameWork/Frame/frame/frame_detail.h"
#include "FrameWork/Frame/views/frame_module.h"
#include "FrameWork/Support/core/mb.h"
#include "FrameWork/Support/strings/xstring_number_format.h"
#include "FrameWork/Support/strings/xstring_resource.h"
#include "FrameWork/Support/ui/drag.h"
#include "FrameWork/Support/ui/theme.h"
#include "Platform/clock.h"
#include "Platform/win/images.h"
#include "Platform/win/message.h"
#include "Platform/win/window.h"

using namespace win;

namespace {

// The static inside the function is built on first use. An empty source means the platform clock
// is read.
std::function<uint32_t()>& clock_source() {
  static std::function<uint32_t()> source;
  return source;
}

// The tick count is cut to 32 bits and so wraps round. Times from here should be compared by
// unsigned subtraction, as animate does.
uint32_t now_ms() {
  if (clock_source()) return clock_source()();
  return static_cast<uint32_t>(platform::tick_count_ms());
}

// The target must hold SB_TEXT_SIZE bytes. A longer text is cut to SB_TEXT_SIZE - 1 characters,
// the terminator is always written, and null stores an empty text.
void copy_text(char* target, const char* text) {
  if (!text) text = "";
  size_t n = strnlen(text, SB_TEXT_SIZE - 1);
  std::memmove(target, text, n);
  target[n] = 0;
}

COLORREF menu_text_colour() { return GetSysColor(COLOR_MENUTEXT); }
COLORREF caption_colour() { return GetSysColor(COLOR_ACTIVECAPTION); }

// The resize drag of the size grip.
class sbdrag : public drag {
 public:
  ~sbdrag() override = default;
  // Keeps the distance from the mouse to the frame's bottom right corner, so the corner does not
  // jump to the pointer. With the frame's right edge at 800 and the mouse at 793 the offset is 7;
  // a later mouse at 893 puts the edge at 900.
  int drag_begin() override {
    RECT r{};
    GetWindowRect(frame, &r);
    POINT at = start_point;
    ClientToScreen(window, &at);
    offset_x = r.right - at.x;
    offset_y = r.bottom - at.y;
    SendMessageA(frame, WM_ENTERSIZEMOVE, 0, 0);
    return 0;
  }
  int drag_move() override {
    POINT at = current_point;
    ClientToScreen(window, &at);
    RECT r{};
    GetWindowRect(frame, &r);
    r.right = at.x + offset_x;
    r.bottom = at.y + offset_y;
    // The frame gets a pointer to the rectangle and may change it, for example to hold a minimum
    // size. The size must therefore be taken from r only after this call.
    SendMessageA(frame, WM_SIZING, WMSZ_BOTTOMRIGHT, reinterpret_cast<LPARAM>(&r));
    SetWindowPos(frame, nullptr, 0, 0, r.right - r.left, r.bottom - r.top, SWP_NOMOVE | SWP_NOZORDER);
    return 0;
  }
  // Balances the WM_ENTERSIZEMOVE sent by drag_begin, so the frame sees the same bracket as in a
  // system resize.
  int drag_end() override {
    SendMessageA(frame, WM_EXITSIZEMOVE, 0, 0);
    return 0;
  }
  HWND frame = nullptr;
  int offset_x = 0, offset_y = 0;
};

}  // namespace

// Replaces the time source of every status bar in the process; an empty function goes back to the
// platform clock.
void status_bar::set_clock(std::function<uint32_t()> clock) { clock_source() = std::move(clock); }

// No window exists until init. The value -1 stands for no progress and for no tip shown, and the
// widths are starting values that update later holds within its limits.
status_bar::status_bar()
    : window(nullptr),
      parent(nullptr),
      class_name{},
      atom(0),
      message_width(0),
      tickler_widths{},
      tickler_text_width(0),
      file_info_width(220),
      key_info_width(150),
      grip_width(15),
      height(GetSystemMetrics(SM_CYMENU)),
      grip_armed(0),
      left_message{},
      left_colour(menu_text_colour()),
      progress(-1),
      progress_colour(caption_colour()),
      right_message{},
      right_colour(menu_text_colour()),
      tracking(0),
      slots{},
      shown_tip(-1),
      tickler_right_text{},
      file_info{},
      key_info{},
      repaints(0) {
  std::snprintf(class_name, sizeof class_name, "%s", STATUS_BAR_CLASS);
}

// The slots own their pictures, and stopping a tickler does not free them, so whatever is still
// loaded is released here.
status_bar::~status_bar() {
  for (sb_tickler_s& slot : slots)
    for (HBITMAP& bitmap : slot.frames)
      if (bitmap) {
        DeleteObject(bitmap);
        bitmap = nullptr;
      }
  cleanup();
}

// The object is built at the first call and lives until the process ends.
status_bar& status_bar::bar() {
  static status_bar object;
  return object;
}

// May be called again: the class is registered once, while an earlier window is destroyed and a
// new one made under the given parent.
int status_bar::init(HWND parent_window) {
  if (atom == 0) {
    WNDCLASSEXA wc{};
    wc.cbSize = sizeof wc;
    wc.style = CS_GLOBALCLASS | CS_PARENTDC | CS_DBLCLKS;
    wc.lpfnWndProc = procedure;
    wc.hInstance = frame_module::instance();
    wc.lpszClassName = class_name;
    WNDCLASSEXA known{};
    known.cbSize = sizeof known;
    atom = RegisterClassExA(&wc);
    // The class may already be registered, in which case any non-zero atom will do: it serves only
    // as a mark, since windows and cleanup use the class name.
    if (!atom && GetClassInfoExA(frame_module::instance(), class_name, &known)) atom = 1;
    if (!atom) {
      int code = frame_detail::system_error();
      mb::internal("status_bar::init", 1, code);
      return frame_detail::windows_api_error(code);
    }
  }
  if (window && IsWindow(window)) DestroyWindow(window);
  window = nullptr;
  parent = parent_window;
  RECT client{};
  GetClientRect(parent, &client);
  // The last argument carries this object to WM_CREATE, where procedure stores it in the window.
  // Messages that arrive before that find no object and get default handling.
  HWND made = CreateWindowExA(0, class_name, "", WS_CHILD | WS_CLIPSIBLINGS | WS_CLIPCHILDREN, 0,
                              client.bottom - height, client.right, height, parent,
                              nullptr, frame_detail::app()->hAppInst, this);
  if (!made) {
    int code = frame_detail::system_error();
    mb::internal("status_bar::init", 2, code);
    return frame_detail::windows_api_error(code);
  }
  window = made;
  ShowWindow(window, SW_SHOW);
  // The grip width depends on parent, so it is set after parent is known. The timer then drives
  // the ticklers through WM_TIMER and update_tickler.
  set_grip_width();
  SetTimer(window, 0, SB_TICK_MS, nullptr);
  return 0;
}

// The window goes first because a class cannot be unregistered while one of its windows exists. A
// second call finds a null window and a zero atom and has nothing to do.
int status_bar::cleanup() {
  if (window && IsWindow(window)) {
    KillTimer(window, 0);
    DestroyWindow(window);
  }
  window = nullptr;
  if (atom) UnregisterClassA(class_name, frame_module::instance());
  atom = 0;
  return 0;
}

// A maximised frame cannot be resized by its corner, so the grip gives its room to the message
// area. No lock is taken here, because onsize calls this while holding it.
int status_bar::set_grip_width() {
  bool hidden = (parent && IsZoomed(parent)) || (frame_detail::app()->flags & APP_FLAG_NO_SIZE_GRIP);
  grip_width = hidden ? 0 : 15;
  return 0;
}

// The message area gets what the fixed areas leave. A client width of 1000 with a 15 grip, 220 and
// 150 info areas and no ticklers gives 1000 - 15 - 220 - 150 - 2 = 613. Ticklers and their text
// totalling 20 take those 20 and a gap of 5, leaving 588. The caller holds the lock.
int status_bar::layout_widths(int client_width) {
  int ticklers = 0;
  for (int w : tickler_widths) ticklers += w;
  message_width = client_width - grip_width - file_info_width - key_info_width - ticklers - tickler_text_width - 2;
  if (ticklers + tickler_text_width != 0) message_width -= 5;
  return 0;
}

// The bar spans the parent's client width and sits at its bottom edge. The grip width must be
// refreshed before the layout, which subtracts it.
int status_bar::onsize() {
  if (!window || !IsWindow(window)) return ERROR_SOFT;
  RECT client{};
  GetClientRect(parent, &client);
  MoveWindow(window, 0, client.bottom - height, client.right, height, TRUE);
  std::lock_guard hold(lock);
  set_grip_width();
  layout_widths(client.right);
  return 0;
}

// Common end of the setters: limits the info widths, lays out the areas and asks for a repaint. It
// takes the lock itself, so callers leave their own locked block first.
int status_bar::update() {
  {
    std::lock_guard hold(lock);
    // A setter may store any measured width; the limit is applied here. A file info width of 105
    // becomes 220, and 300 becomes 230.
    file_info_width = std::clamp(file_info_width, 220, 230);
    key_info_width = std::clamp(key_info_width, 150, 240);
    if (!window || !IsWindow(window)) return ERROR_SOFT;
    RECT client{};
    GetClientRect(window, &client);
    layout_widths(client.right);
    repaints++;
  }
  InvalidateRect(window, nullptr, FALSE);
  // UpdateWindow paints at once, and only the UI thread does that. Other threads leave the repaint
  // to the message loop, and the lock is already released by now.
  if (frame_detail::on_ui_thread()) UpdateWindow(window);
  return 0;
}

// ---- Messages ----

int status_bar::store_left(const char* text, COLORREF colour, int new_progress, COLORREF new_colour) {
  {
    std::lock_guard hold(lock);
    copy_text(left_message, text);
    left_colour = static_cast<COLORREF>(colour);
    // Progress is kept within -1 to 100, so 150 is stored as 100 and -5 as -1.
    progress = std::clamp(new_progress, -1, 100);
    progress_colour = static_cast<COLORREF>(new_colour);
  }
  update();
  return 0;
}

namespace {

// A text too long to be stored whole never counts as the same, even when its stored part matches,
// since its cut end cannot be compared.
bool same_text(const char* stored, const char* text) {
  if (!text) text = "";
  return std::strncmp(stored, text, SB_TEXT_SIZE - 1) == 0 && strnlen(text, SB_TEXT_SIZE) <= SB_TEXT_SIZE - 1;
}

}  // namespace

// Only the text is compared, so repeating the current text returns early and keeps the colour and
// progress that are set. A new text resets both to their defaults.
int status_bar::set_left_message(const char* text) {
  {
    std::lock_guard hold(lock);
    if (same_text(left_message, text)) return 0;
  }
  return store_left(text, menu_text_colour(), -1, caption_colour());
}

int status_bar::set_left_message(const char* text, COLORREF colour) {
  {
    std::lock_guard hold(lock);
    if (same_text(left_message, text) && left_colour == colour) return 0;
  }
  return store_left(text, colour, -1, caption_colour());
}

// The argument's type picks the overload: a plain int such as 50 is a progress, while a COLORREF
// is a text colour. Cast a colour held in an int, or it is taken as progress.
int status_bar::set_left_message(const char* text, int new_progress) {
  {
    std::lock_guard hold(lock);
    if (same_text(left_message, text) && progress == new_progress) return 0;
  }
  return store_left(text, menu_text_colour(), new_progress, caption_colour());
}

int status_bar::set_left_message(const char* text, COLORREF colour, int new_progress) {
  {
    std::lock_guard hold(lock);
    if (same_text(left_message, text) && left_colour == colour && progress == new_progress) return 0;
  }
  return store_left(text, colour, new_progress, caption_colour());
}

int status_bar::set_left_message(const char* text, int new_progress, COLORREF new_colour) {
  {
    std::lock_guard hold(lock);
    if (same_text(left_message, text) && progress == new_progress && progress_colour == new_colour) return 0;
  }
  return store_left(text, menu_text_colour(), new_progress, new_colour);
}

int status_bar::set_left_message(const char* text, COLORREF colour, int new_progress, COLORREF new_colour) {
  {
    std::lock_guard hold(lock);
    if (same_text(left_message, text) && left_colour == colour && progress == new_progress &&
        progress_colour == new_colour)
      return 0;
  }
  return store_left(text, colour, new_progress, new_colour);
}

// Goes through the bar published in the application data and not through bar(), so it reports an
// error when none has been published.
int status_bar::static_set_left_message(const char* text) {
  auto* published = static_cast<status_bar*>(frame_detail::app()->status_bar);
  if (!published) return ERROR_FUNCTION_NOT_SUPPORTED;
  return published->set_left_message(text);
}

// Either pointer may be null to skip that value. The buffer must hold SB_TEXT_SIZE bytes; the copy
// is made under the lock, so text and colour belong together.
int status_bar::get_left_message(char* buffer, COLORREF* colour) {
  std::lock_guard hold(lock);
  if (buffer) copy_text(buffer, left_message);
  if (colour) *colour = left_colour;
  return 0;
}

int status_bar::set_right_message(const char* text) {
  {
    std::lock_guard hold(lock);
    if (same_text(right_message, text)) return 0;
    copy_text(right_message, text);
    right_colour = menu_text_colour();
  }
  return update() == ERROR_SOFT ? 0 : 0;
}

int status_bar::set_right_message(const char* text, COLORREF colour) {
  {
    std::lock_guard hold(lock);
    if (same_text(right_message, text) && right_colour == colour) return 0;
    copy_text(right_message, text);
    right_colour = static_cast<COLORREF>(colour);
  }
  update();
  return 0;
}

int status_bar::get_right_message(char* buffer, COLORREF* colour) {
  std::lock_guard hold(lock);
  if (buffer) copy_text(buffer, right_message);
  if (colour) *colour = right_colour;
  return 0;
}

// Leaves the message text alone, but a changed progress also returns the progress colour to the
// caption colour.
int status_bar::set_progress(int new_progress) {
  {
    std::lock_guard hold(lock);
    if (progress == new_progress) return 0;
    progress = std::clamp(new_progress, -1, 100);
    progress_colour = caption_colour();
  }
  update();
  return 0;
}

int status_bar::set_progress(int new_progress, COLORREF colour) {
  {
    std::lock_guard hold(lock);
    if (progress == new_progress && progress_colour == colour) return 0;
    progress = std::clamp(new_progress, -1, 100);
    progress_colour = static_cast<COLORREF>(colour);
  }
  update();
  return 0;
}

// ---- Ticklers ----

int status_bar::start_tickler(int slot, int string_id, int loop) {
  return start_tickler(slot, frame_detail::app()->hAppInst, string_id, loop);
}

// Starts a slot, or restarts it when it is paused. The string resource gives the base name from
// which the numbered bitmap names are built.
int status_bar::start_tickler(int index, HINSTANCE module, int string_id, int loop) {
  if (index < 0 || index >= SB_TICKLERS) return ERROR_PARAMETER;
  {
    std::lock_guard hold(lock);
    sb_tickler_s& slot = slots[index];
    // The same string and module keep the loaded pictures and the current frame; only the loop
    // mode and run state change. stop_slot clears the string id, so a start after a stop normally
    // loads afresh.
    if (slot.string_id == string_id && slot.module == module) {
      slot.loop = loop;
    } else {
      char base[SB_TEXT_SIZE] = {};
      int result = xString::get_string(module, string_id, base, 0);
      // A failed string load returns before the slot is touched, so the animation already there
      // carries on.
      if (result < 0) return result;
      base[SB_TEXT_SIZE - 1] = 0;
      slot.loop = loop;
      slot.string_id = string_id;
      slot.module = module;
      for (HBITMAP& bitmap : slot.frames)
        if (bitmap) {
          DeleteObject(bitmap);
          bitmap = nullptr;
        }
      int loaded = 0;
      // Names count from 01: a base of "spin" asks for spin_01, spin_02 and so on. The first
      // missing one ends the list, so a gap after spin_03 gives three frames even if spin_05
      // exists.
      for (int n = 1; n <= SB_TICKLER_FRAMES; n++) {
        char name[SB_TEXT_SIZE + 8];
        std::snprintf(name, sizeof name, "%s_%02d", base, n);
        auto bitmap = static_cast<HBITMAP>(LoadImageA(module, name, IMAGE_BITMAP, 16, 16, 0));
        if (!bitmap) break;
        slot.frames[loaded++] = bitmap;
      }
      slot.frame_count = loaded;
      slot.frame = 0;
      // Zero means no advance yet, which lets animate move on at its first call without waiting
      // for a tick.
      slot.last_advance = 0;
    }
    slot.running = 1;
    slot.paused = 0;
    // A non-zero width is what gives the slot room in the layout and lets the mouse find it.
    tickler_widths[index] = SB_TICKLER_WIDTH;
  }
  update();
  return 0;
}

// Holds the slot on a chosen frame, or on the current one for -1. With four frames 0 to 3 are
// taken; 4 is ignored, yet the slot still pauses.
int status_bar::pause_tickler(int index, int frame) {
  if (index < 0 || index >= SB_TICKLERS) return ERROR_PARAMETER;
  {
    std::lock_guard hold(lock);
    sb_tickler_s& slot = slots[index];
    slot.paused = 1;
    if (frame != -1 && frame >= 0 && frame < std::max(slot.frame_count, 1)) slot.frame = frame;
  }
  update();
  return 0;
}

int status_bar::resume_tickler(int index) {
  if (index < 0 || index >= SB_TICKLERS) return ERROR_PARAMETER;
  {
    std::lock_guard hold(lock);
    slots[index].paused = 0;
  }
  update();
  return 0;
}

// The slot must be an element of slots, as its index comes from the pointer difference, and the
// caller holds the lock. The pictures stay loaded until the next load into the slot or the
// destructor.
void status_bar::stop_slot(sb_tickler_s& slot) {
  slot.string_id = 0;
  slot.frame = 0;
  slot.running = 0;
  slot.paused = 0;
  slot.last_advance = 0;
  slot.tip[0] = 0;
  tickler_widths[&slot - slots] = 0;
}

int status_bar::stop_tickler(int index) {
  if (index < 0 || index >= SB_TICKLERS) return ERROR_PARAMETER;
  {
    std::lock_guard hold(lock);
    stop_slot(slots[index]);
  }
  update();
  return 0;
}

int status_bar::set_tickler_tip(int index, const char* text) {
  if (index < 0 || index >= SB_TICKLERS) return ERROR_PARAMETER;
  // A tip that is too long is refused here, not cut as the messages are.
  if (text && strnlen(text, SB_TEXT_SIZE) >= SB_TEXT_SIZE) return ERROR_CONDITION;
  bool shown;
  {
    std::lock_guard hold(lock);
    copy_text(slots[index].tip, text);
    shown = shown_tip == SB_TIP_BASE + index;
  }
  // A tip already on screen is changed in place, because show_tip returns early for the slot it is
  // showing.
  if (shown) tooltip::set_message(text ? text : "");
  return 0;
}

int status_bar::show_tip(int index, POINT point) {
  char tip[SB_TEXT_SIZE];
  {
    std::lock_guard hold(lock);
    // Mouse moves within one slot arrive here repeatedly; returning keeps the open tip from being
    // closed and made again.
    if (shown_tip == SB_TIP_BASE + index) return 0;
    copy_text(tip, slots[index].tip);
  }
  if (shown_tip != -1) tooltip::close(shown_tip);
  shown_tip = -1;
  if (!tip[0]) return 0;
  tooltip::create(SB_TIP_BASE + index, tip, -1, -1, tooltip::NO_MOVE);
  shown_tip = SB_TIP_BASE + index;
  // The tip must exist before its height is known, so it is created first and then moved up. A
  // point at y 700 and a height of 20 put its top at 680.
  tooltip::move(POINT{point.x, point.y - tooltip::get_height()});
  return 0;
}

int status_bar::display_tickler_tip(int index, POINT point) {
  if (index < 0 || index >= SB_TICKLERS) return ERROR_PARAMETER;
  return show_tip(index, point);
}

// Called on each timer tick. It only marks the window for repainting, and not at all while no slot
// is running, so an idle bar is not redrawn.
int status_bar::update_tickler() {
  bool any = false;
  {
    std::lock_guard hold(lock);
    for (const sb_tickler_s& slot : slots) any = any || slot.running;
  }
  if (any && window) InvalidateRect(window, nullptr, FALSE);
  return 0;
}

int status_bar::set_tickler_right_text(const char* text) {
  int width = measure(text);
  {
    std::lock_guard hold(lock);
    copy_text(tickler_right_text, text);
    // Five pixels of space are added to a text, so one 40 wide takes 45. An empty text takes no
    // room at all.
    tickler_text_width = tickler_right_text[0] ? width + 5 : 0;
  }
  update();
  return 0;
}

// Moves a slot on by at most one frame per call, however much time has passed. The caller sets
// stopped to false beforehand, as it is only ever set to true here.
void status_bar::animate(sb_tickler_s& slot, bool* stopped) {
  if (!slot.running || slot.paused) return;
  uint32_t now = now_ms();
  // Unsigned subtraction stays right when the clock wraps: from 0xFFFFFFF0 to 0x10 is 32 ms.
  if (slot.last_advance != 0 && now - slot.last_advance <= static_cast<uint32_t>(SB_TICK_MS)) return;
  if (slot.last_advance == 0 && now == 0) now = 1;  // a first advance is always noted
  slot.frame++;
  slot.last_advance = now;
  // With three frames the count goes 0, 1, 2, and reaching 3 ends the round. Only a loop value of
  // 1 starts again at 0; any other stops the slot and gives up its room. A slot without pictures
  // meets this at its first advance.
  if (slot.frame >= slot.frame_count) {
    if (slot.loop == 1) {
      slot.frame = 0;
    } else {
      stop_slot(slot);
      *stopped = true;
    }
  }
}

// ---- File and key info ----

int status_bar::measure(const char* text) {
  // An empty or null text has no width, and no device context is made for it.
  if (!text || !text[0]) return 0;
  HDC dc = CreateCompatibleDC(nullptr);
  HGDIOBJ old = SelectObject(dc, font(0));
  SIZE size{};
  GetTextExtentPoint32A(dc, text, static_cast<int>(std::strlen(text)), &size);
  // The old font goes back before the context is deleted, so that the bar's font is not left
  // selected in it.
  SelectObject(dc, old);
  DeleteDC(dc);
  return size.cx;
}

// Takes a printf format, so text from outside belongs in an argument and not in the format. The
// result is measured before the lock is taken, and update then limits the width.
int status_bar::set_file_info(const char* format, ...) {
  char text[1024];
  va_list args;
  va_start(args, format);
  std::vsnprintf(text, sizeof text, format ? format : "", args);
  va_end(args);
  int width = measure(text);
  {
    std::lock_guard hold(lock);
    copy_text(file_info, text);
    file_info_width = width + 5;
  }
  update();
  return 0;
}

int status_bar::set_file_info(unsigned long line, unsigned long column) {
  char l[48], c[48];
  xString::number_with_comma(static_cast<int64_t>(line), l);
  xString::number_with_comma(static_cast<int64_t>(column), c);
  // The tab separates the fields within the one stored text.
  return set_file_info("Ln %s\tCol %s", l, c);
}

int status_bar::set_file_info(unsigned long line, unsigned long column, unsigned long character) {
  char l[48], c[48], h[48];
  xString::number_with_comma(static_cast<int64_t>(line), l);
  xString::number_with_comma(static_cast<int64_t>(column), c);
  xString::number_with_comma(static_cast<int64_t>(character), h);
  return set_file_info("Ln %s\tCol %s\tCh %s", l, c, h);
}

int status_bar::set_key_info(const char* text) {
  int width = measure(text);
  {
    std::lock_guard hold(lock);
    copy_text(key_info, text);
    key_info_width = width + 5;
  }
  update();
  return 0;
}

// Turns the key flags into words and passes them on as text. SB_KEY_NOTHING overrides all other
// flags and clears the area.
int status_bar::set_key_info(unsigned long flags) {
  char text[SB_TEXT_SIZE] = {};
  if (!(flags & SB_KEY_NOTHING)) {
    bool long_words = flags & SB_KEY_LONG;
    std::snprintf(text, sizeof text, "%s",
                  long_words ? ((flags & SB_KEY_OVERWRITE) ? "Overwrite" : "Insert")
                             : ((flags & SB_KEY_OVERWRITE) ? "OVR" : "INS"));
    if (flags & SB_KEY_LOCKS) {
      // A lock that is off adds blanks in place of its word. With SB_KEY_LOCKS and SB_KEY_CAPS
      // alone the short text is "INS CAP" and twelve blanks.
      auto add = [&](bool on, const char* word, const char* blank) {
        // The length is taken anew at each call, and the 1 leaves room for the terminator that
        // strncat adds.
        std::strncat(text, on ? word : blank, sizeof text - std::strlen(text) - 1);
      };
      if (long_words) {
        add(flags & SB_KEY_CAPS, " Caps", "      ");
        add(flags & SB_KEY_SCROLL, " Scroll", "         ");
        add(flags & SB_KEY_NUM, " Numlock", "      ");
      } else {
        add(flags & SB_KEY_CAPS, " CAP", "      ");
        add(flags & SB_KEY_SCROLL, " SCR", "      ");
        add(flags & SB_KEY_NUM, " NUM", "      ");
      }
    }
  }
  return set_key_info(text);
}

int status_bar::get_file_info(char* buffer) {
  std::lock_guard hold(lock);
  if (buffer) copy_text(buffer, file_info);
  return 0;
}

int status_bar::get_key_info(char* buffer) {
  std::lock_guard hold(lock);
  if (buffer) copy_text(buffer, key_info);
  return 0;
}

int status_bar::get_progress() {
  std::lock_guard hold(lock);
  return progress;
}

int status_bar::message_width_now() {
  std::lock_guard hold(lock);
  return message_width;
}

int status_bar::tickler_width(int slot) {
  std::lock_guard hold(lock);
  return slot >= 0 && slot < SB_TICKLERS ? tickler_widths[slot] : 0;
}

int status_bar::grip_width_now() {
  std::lock_guard hold(lock);
  return grip_width;
}

// An index out of range gives -1, which cannot be mistaken for frame 0.
int status_bar::tickler_frame(int slot) {
  std::lock_guard hold(lock);
  return slot >= 0 && slot < SB_TICKLERS ? slots[slot].frame : -1;
}

int status_bar::tickler_running(int slot) {
  std::lock_guard hold(lock);
  return slot >= 0 && slot < SB_TICKLERS ? slots[slot].running : 0;
}

// ---- Window ----

int status_bar::paint(sb_message_s* message) {
  PAINTSTRUCT ps;
  HDC dc = BeginPaint(message->hwnd, &ps);
  if (!dc) return 0;
  RECT client{};
  GetClientRect(message->hwnd, &client);
  // The bar is drawn into a bitmap and copied over in one step, which avoids flicker. If the
  // bitmap cannot be made, it is drawn straight into the window.
  HDC memory = CreateCompatibleDC(dc);
  HBITMAP canvas = memory ? CreateCompatibleBitmap(dc, client.right, client.bottom) : nullptr;
  if (memory && canvas) {
    HGDIOBJ old = SelectObject(memory, canvas);
    paint_into(memory, client);
    BitBlt(dc, 0, 0, client.right, client.bottom, memory, 0, 0, SRCCOPY);
    // A bitmap cannot be deleted while it is selected, so the old one is put back before the
    // clean-up below.
    SelectObject(memory, old);
  } else {
    paint_into(dc, client);
  }
  if (canvas) DeleteObject(canvas);
  if (memory) DeleteDC(memory);
  EndPaint(message->hwnd, &ps);
  return 0;
}

int status_bar::mousemove(sb_message_s* message) {
  if (!GetActiveWindow()) return 0;
  // Windows sends one WM_MOUSELEAVE per request, so tracking is asked for once and again only
  // after mouseleave clears the flag.
  if (!tracking) {
    TRACKMOUSEEVENT track{};
    track.cbSize = sizeof track;
    track.dwFlags = TME_LEAVE;
    track.hwndTrack = message->hwnd;
    TrackMouseEvent(&track);
    tracking = 1;
  }
  RECT client{};
  GetClientRect(message->hwnd, &client);
  POINT at{GET_X_LPARAM(message->lparam), GET_Y_LPARAM(message->lparam)};
  int grip;
  {
    std::lock_guard hold(lock);
    grip = grip_width;
  }
  // The grip reaches over the full height at the right end: with a client width of 1000 and a grip
  // of 15, x from 985 on belongs to it.
  if (grip && at.x >= client.right - grip) {
    SetCursor(LoadCursorA(nullptr, reinterpret_cast<const char*>(IDC_SIZENWSE)));
    if (!(message->wparam & MK_LBUTTON)) {
      grip_armed = 0;
    } else if (grip_armed) {
      // A drag starts only if the button went down on the grip. Moving onto it with the button
      // already held finds grip_armed at 0 and does nothing. Clearing the flag afterwards ties one
      // drag to one press.
      sbdrag resize;
      resize.init();
      resize.window = message->hwnd;
      resize.frame = parent;
      resize.start_point = at;
      resize.drag_n_track();
      grip_armed = 0;
    }
    return 0;
  }
  SetCursor(LoadCursorA(nullptr, reinterpret_cast<const char*>(IDC_ARROW)));
  int x, widths[SB_TICKLERS];
  {
    // The positions are copied under the lock, so the loop sees one consistent layout and show_tip
    // can take the lock itself.
    std::lock_guard hold(lock);
    x = message_width;
    std::copy(std::begin(tickler_widths), std::end(tickler_widths), widths);
  }
  // The slots follow the message area in order. With a message width of 600 and slot widths 0 and
  // 20, slot 0 is passed over and slot 1 covers x from 600 to 619.
  for (int i = 0; i < SB_TICKLERS; i++) {
    if (widths[i] && at.x >= x && at.x < x + widths[i]) {
      POINT corner{x, 0};
      ClientToScreen(message->hwnd, &corner);
      return show_tip(i, corner);
    }
    x += widths[i];
  }
  // The mouse is over neither the grip nor a slot, so an open tip is closed.
  if (shown_tip != -1) tooltip::close(shown_tip);
  shown_tip = -1;
  return 0;
}

int status_bar::mousedown(sb_message_s* message) {
  RECT client{};
  GetClientRect(message->hwnd, &client);
  int x = GET_X_LPARAM(message->lparam);
  // The test is for equality: holding Ctrl, Shift or another button adds bits to wparam, and the
  // grip is then not armed.
  if (grip_width && x >= client.right - grip_width && message->wparam == MK_LBUTTON) grip_armed = 1;
  return 0;
}

int status_bar::mouseup(sb_message_s*) {
  grip_armed = 0;
  return 0;
}

int status_bar::mouseleave(sb_message_s* message) {
  TRACKMOUSEEVENT track{};
  track.cbSize = sizeof track;
  track.dwFlags = TME_LEAVE | TME_CANCEL;
  track.hwndTrack = message->hwnd;
  TrackMouseEvent(&track);
  // Lets the next mousemove ask for leave messages again.
  tracking = 0;
  if (shown_tip != -1) tooltip::close(shown_tip);
  shown_tip = -1;
  return 0;
}

// Finds the bar through the pointer stored in the window. Cases that return skip the default
// handling, while those that break still pass through DefWindowProcA.
LRESULT status_bar::procedure(HWND hwnd, UINT message, WPARAM wparam, LPARAM lparam) {
  auto* object = reinterpret_cast<status_bar*>(GetWindowLongPtrA(hwnd, GWLP_USERDATA));
  sb_message_s m{hwnd, message, wparam, lparam};
  switch (message) {
    case WM_CREATE: {
      auto* create = reinterpret_cast<const CREATESTRUCTA*>(lparam);
      SetWindowLongPtrA(hwnd, GWLP_USERDATA, reinterpret_cast<LONG_PTR>(create->lpCreateParams));
      if (!create->lpCreateParams) {
        mb::internal("sb_create", 1, -1);
        // Returning -1 makes the window creation fail, so CreateWindowExA gives its caller null.
        return -1;
      }
      return 0;
    }
    // Without an object the area is still validated; otherwise Windows would go on sending
    // WM_PAINT.
    case WM_PAINT:
      if (object) object->paint(&m);
      else ValidateRect(hwnd, nullptr);
      return 0;
    case WM_TIMER:
      if (object) object->update_tickler();
      return 0;
    case WM_MOUSEMOVE:
      if (object) object->mousemove(&m);
      return 0;
    case WM_LBUTTONDOWN:
      if (object) object->mousedown(&m);
      break;
    case WM_LBUTTONUP:
      if (object) object->mouseup(&m);
      break;
    case WM_MOUSELEAVE:
      if (object) object->mouseleave(&m);
      break;
    // These messages end here and get no default handling.
    case WM_RBUTTONDOWN:
    case WM_COMMAND:
    case WM_SYSCOMMAND:
    case WM_DESTROY:
    case WM_NCDESTROY: return 0;
    default: break;
  }
  return DefWindowProcA(hwnd, message, wparam, lparam);
}
