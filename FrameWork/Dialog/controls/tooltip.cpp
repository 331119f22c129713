// The tooltip window: its class and window, the show and close timers, the
// text laid out in lines of at most 250 pixels (400 for long texts) with its
// style tags, the paint, and the loop that watches input while it shows.
#include "FrameWork/Dialog/controls/tooltip.h"

#include <algorithm>
#include <cstring>
#include <mutex>
#include <string>

#include "FrameWork/Support/core/app_record.h"
#include "FrameWork/Support/core/mb.h"
#include "FrameWork/Support/core/result_codes.h"
#include "FrameWork/Support/strings/unicode.h"
#include "FrameWork/Support/ui/dlg.h"
#include "FrameWork/Support/ui/theme.h"
#include "Platform/win/gdi.h"
#include "Platform/win/input.h"
#include "Platform/win/message.h"
#include "Platform/win/window.h"

using namespace win;

// Shows a single tooltip at a time, so the static members are the state that the methods share. A
// request closes the current tooltip, wraps the text into `msg`, sizes the window and arms timers,
// and the window procedure receives those timers. Showing posts a message that starts an input
// loop, unless capture is off. Requests from other threads are parked behind a lock and replayed
// when their timer fires. Wrapping, measuring and painting walk the text with the same tag parser,
// so a change to one must be matched in the others.
HWND tooltip::hWnd = nullptr;
uint16_t tooltip::ttClass = 0;
int tooltip::ttid = 0;
// On from create to close, so also during the wait for the show timer, while `showing` turns on
// only when the window becomes visible.
int tooltip::enabled = 0;
int tooltip::showing = 0;
int tooltip::hashelp = 0;
int tooltip::nocapture = 0;
int tooltip::moveondisplay = 1;
char16_t tooltip::msg[tooltip::MESSAGE_SIZE] = {};

namespace {

constexpr char CLASS_NAME[] = "dlg_tooltip_class";
constexpr int WORK_SIZE = 4096;
constexpr int MOUSE_DX = 15, MOUSE_DY = 25;
constexpr int LEFT_MARGIN = 5, TOP_MARGIN = 2, LINE_STEP = 12, BASE_HEIGHT = 18, EXTRA_WIDTH = 10;
constexpr int SHORT_LIMIT = 250, LONG_LIMIT = 400, SHORT_TEXT = 400;
constexpr int OTHER_THREAD_DELAY = 20, DEFAULT_DELAY = 1500;
constexpr uint32_t BOLD = 1, ITALIC = 2, UNDERLINE = 4;
constexpr UINT MOVING_MESSAGE = 0x0216;  // WM_MOVING

// A request made on another thread, shown by the window's own timer.
struct pending_show {
  std::mutex lock;
  // There is one slot, so a newer request replaces one that still waits, and the replaced text is
  // not shown.
  bool waiting = false;
  int id = 0;
  std::string text;
  POINT at{};
  int duration = -1;
  int flags = 0;
};
pending_show& pending() {
  static pending_show request;
  return request;
}

// The length of a style tag at `text` ("<b>", "</I>", ...), else 0; the
// style bit it sets or clears and whether it ends the style.
int tag_at(const char16_t* text, uint32_t* bit, bool* ends) {
  // Returns 3 for an opening tag and 4 for a closing one. A partial tag returns 0 although `bit`
  // may already be written, so callers use `bit` only after a non-zero length.
  if (text[0] != u'<') return 0;
  int at = 1;
  *ends = text[1] == u'/';
  if (*ends) ++at;
  char16_t letter = text[at];
  if (letter >= u'a' && letter <= u'z') letter = static_cast<char16_t>(letter - u'a' + u'A');
  if (letter == u'B') *bit = BOLD;
  else if (letter == u'I') *bit = ITALIC;
  else if (letter == u'U') *bit = UNDERLINE;
  else return 0;
  return text[at + 1] == u'>' ? at + 2 : 0;
}

uint32_t apply(uint32_t styles, uint32_t bit, bool ends) { return ends ? styles & ~bit : styles | bit; }

// Style set to the theme's font number: regular, bold, italic, underline,
// bold italic, bold underline, italic underline, all three.
int font_number(uint32_t styles) {
  // Bold with italic is index 3 and font 4, while underline alone is index 4 and font 3, so the
  // bits cannot serve as the font number directly.
  static const int numbers[8] = {0, 1, 2, 4, 3, 5, 6, 7};
  return numbers[styles & 7];
}

HFONT style_font(uint32_t styles) {
  theme* look = shared_theme();
  return look ? look->getfont(font_number(styles)) : static_cast<HFONT>(GetStockObject(ANSI_VAR_FONT));
}

int measure(HDC dc, const char16_t* text, int length, uint32_t styles) {
  if (length <= 0) return 0;
  SelectObject(dc, style_font(styles));
  SIZE size{};
  GetTextExtentPoint32W(dc, text, length, &size);
  return size.cx;
}

size_t length_of(const char16_t* text) {
  size_t n = 0;
  while (text[n]) ++n;
  return n;
}

LRESULT tooltip_proc(HWND window, UINT message, WPARAM wparam, LPARAM lparam) {
  tt_message_s packet{window, message, static_cast<uint64_t>(wparam), static_cast<int64_t>(lparam)};
  switch (message) {
    case WM_PAINT: tooltip::wmpaint(&packet); return 0;
    case WM_TIMER:
      if (tooltip::wmtimer(&packet) < 0) return DefWindowProcA(window, message, wparam, lparam);
      return 0;
    // With capture on, the input loop runs inside this call, so dispatch of the message returns
    // only after the loop has ended.
    case tooltip::SHOWN_MESSAGE: tooltip::start_capture(); return 1;
    // Claims the erase as done, because wmpaint fills the whole client area itself and a separate
    // erase would flicker.
    case WM_ERASEBKGND: return 1;
    default: return DefWindowProcA(window, message, wparam, lparam);
  }
}

}  // namespace

int tooltip::init(HWND owner) {
  if (!ttClass) {
    WNDCLASSEXA wc{};
    wc.cbSize = sizeof wc;
    wc.style = CS_DROPSHADOW | CS_SAVEBITS;
    wc.lpfnWndProc = tooltip_proc;
    wc.hCursor = LoadCursorA(nullptr, reinterpret_cast<const char*>(IDC_ARROW));
    wc.lpszClassName = CLASS_NAME;
    ttClass = RegisterClassExA(&wc);
    if (!ttClass) {
      const DWORD error = GetLastError();
      mb::internal("tooltip::init", 1, static_cast<int>(error));
      return ERROR_WINDOWS_API | static_cast<int>(error);
    }
  }
  hWnd = CreateWindowExA(0, CLASS_NAME, "", WS_POPUP | WS_DISABLED, 0, 0, 1, 1, owner, nullptr, nullptr, nullptr);
  if (!hWnd) {
    const DWORD error = GetLastError();
    mb::internal("tooltip::load", 2, static_cast<int>(error));
    return ERROR_WINDOWS_API | static_cast<int>(error);
  }
  enabled = showing = hashelp = 0;
  moveondisplay = 1;
  return 0;
}

int tooltip::create(int id, const char* text, POINT at, int delay, int duration, int flags) {
  dll_control_s* app = support::app();
  // The window is made on first use. A failed init also returns 0, so the result does not tell
  // callers whether a tooltip appeared.
  if (!hWnd && init(app ? app->hwFrame : nullptr) < 0) return 0;
  if (!app || GetCurrentThreadId() != app->dwMainThreadID) {
    // The window belongs to the main thread: the request waits for its timer.
    pending_show& request = pending();
    {
      std::lock_guard guard(request.lock);
      request.waiting = true;
      request.id = id;
      request.text = text ? text : "";
      request.at = at;
      request.duration = duration;
      request.flags = flags | NO_MOVE;
    }
    SetTimer(hWnd, static_cast<UINT_PTR>(show_timer(id)), static_cast<UINT>(std::max(show_delay(delay), OTHER_THREAD_DELAY)),
             nullptr);
    return 0;
  }
  // This must come before the flags are set, because closing an active tooltip clears hashelp and
  // nocapture.
  close(ttid);
  ttid = id;
  if ((flags & NO_CAPTURE) || (app && app->yield_lock > 0)) nocapture = 1;
  if (flags & HELP) hashelp = 1;
  moveondisplay = (flags & NO_MOVE) ? 0 : 1;

  // The size must be known before force_on_screen can correct the position.
  const SIZE size = take_text(text);
  SetWindowPos(hWnd, nullptr, at.x, at.y, size.cx, size.cy, SWP_NOZORDER | SWP_NOACTIVATE | SWP_NOREDRAW);
  dlg::force_on_screen(hWnd, 0);

  // The resolved delay also feeds the close timer: with a delay of 500 and a duration of 3000 the
  // tooltip closes 3500 ms from now.
  delay = show_delay(delay);
  // Must precede the show, since start_capture loops and wmtimer accepts the show timer only while
  // this is set.
  enabled = 1;
  if (delay > 0) SetTimer(hWnd, static_cast<UINT_PTR>(show_timer(id)), static_cast<UINT>(delay), nullptr);
  else show_now();
  if (duration != -1)
    SetTimer(hWnd, static_cast<UINT_PTR>(close_timer(id)), static_cast<UINT>(std::max(delay + duration, 0)), nullptr);
  return 0;
}

int tooltip::show_delay(int delay) {
  if (delay >= 0) return delay;
  UINT system = 0;
  return SystemParametersInfoA(SPI_GETMENUSHOWDELAY, 0, &system, 0) && system ? static_cast<int>(system) : DEFAULT_DELAY;
}

// Places the tooltip below and to the right of the mouse: a cursor at 100, 200 gives 115, 225.
// Without NO_MOVE, wmtimer reads the mouse position again when the delay ends.
int tooltip::create(int id, const char* text, int delay, int duration, int flags) {
  POINT at{};
  GetCursorPos(&at);
  return create(id, text, POINT{at.x + MOUSE_DX, at.y + MOUSE_DY}, delay, duration, flags);
}

// The UTF-8 text into `msg`, wrapped; its size.
SIZE tooltip::take_text(const char* text) {
  msg[0] = 0;
  if (text) unicode::utf_8_to_unicode(text, msg, MESSAGE_SIZE);
  msg[MESSAGE_SIZE - 1] = 0;
  // Wrapping goes first, because getsize counts the line breaks it inserts.
  auto_wrap();
  SIZE size{};
  getsize(&size);
  return size;
}

int tooltip::show_now() {
  showing = 1;
  SetWindowPos(hWnd, nullptr, 0, 0, 0, 0, SWP_SHOWWINDOW | SWP_NOMOVE | SWP_NOSIZE | SWP_NOACTIVATE | SWP_NOZORDER);
  // Posted rather than sent: a sent message would run the input loop inside create, before the
  // close timer is set.
  PostMessageA(hWnd, SHOWN_MESSAGE, 0, 0);
  return 0;
}

int tooltip::move() {
  POINT at{};
  GetCursorPos(&at);
  return move(POINT{at.x + MOUSE_DX, at.y + MOUSE_DY});
}

int tooltip::move(POINT at) {
  if (!enabled || !hWnd) return 0;
  SetWindowPos(hWnd, nullptr, at.x, at.y, 0, 0, SWP_NOSIZE | SWP_NOACTIVATE | SWP_NOZORDER);
  dlg::force_on_screen(hWnd, 0);
  return 0;
}

int tooltip::close(int id) {
  // A request from another thread still waiting for its timer is closed as
  // well: otherwise it would show after its owner has taken it down.
  {
    pending_show& request = pending();
    std::lock_guard guard(request.lock);
    if (request.waiting && (id == -1 || id == request.id)) {
      request.waiting = false;
      if (hWnd) KillTimer(hWnd, static_cast<UINT_PTR>(show_timer(request.id)));
    }
  }
  if (!enabled || (id != -1 && id != ttid)) return 0;
  // The id travels with the message so that start_capture can tell this tooltip's end from
  // another's. The post also wakes a loop that sleeps in WaitMessage.
  PostMessageA(hWnd, CLOSED_MESSAGE, static_cast<WPARAM>(ttid), 0);
  KillTimer(hWnd, static_cast<UINT_PTR>(show_timer(ttid)));
  KillTimer(hWnd, static_cast<UINT_PTR>(close_timer(ttid)));
  ShowWindow(hWnd, SW_HIDE);
  enabled = showing = hashelp = nocapture = 0;
  return 0;
}

int tooltip::destroy() {
  // The window goes first because Windows refuses to unregister a class that still has one. A
  // later create builds both again through init.
  if (hWnd) DestroyWindow(hWnd);
  hWnd = nullptr;
  enabled = showing = hashelp = nocapture = 0;
  return unregister_class();
}

int tooltip::unregister_class() {
  if (ttClass) UnregisterClassA(CLASS_NAME, nullptr);
  ttClass = 0;
  return 0;
}

int tooltip::set_message(const char* text) {
  if (!hWnd) return 0;
  const SIZE size = take_text(text);
  SetWindowPos(hWnd, nullptr, 0, 0, size.cx, size.cy, SWP_NOMOVE | SWP_NOZORDER | SWP_NOACTIVATE);
  dlg::force_on_screen(hWnd, 0);
  InvalidateRect(hWnd, nullptr, FALSE);
  UpdateWindow(hWnd);
  return 0;
}

int tooltip::allow_help() {
  hashelp = 1;
  return 0;
}

int tooltip::no_capture() {
  nocapture = 1;
  return 0;
}

int tooltip::is_setup() { return hWnd ? 1 : 0; }
int tooltip::is_showing() { return showing; }

int tooltip::get_height() {
  RECT r{};
  return hWnd && GetWindowRect(hWnd, &r) ? r.bottom - r.top : 0;
}

int tooltip::get_width() {
  RECT r{};
  return hWnd && GetWindowRect(hWnd, &r) ? r.right - r.left : 0;
}

int tooltip::wmtimer(tt_message_s* m) {
  const uint64_t fired = m->wparam;
  pending_show& request = pending();
  {
    std::unique_lock guard(request.lock);
    // Checked first, as a parked request may come due while no tooltip is enabled.
    if (request.waiting && fired == show_timer(request.id)) {
      // Windows timers repeat, so a one-time timer is killed when it fires.
      KillTimer(hWnd, static_cast<UINT_PTR>(fired));
      request.waiting = false;
      const int id = request.id, duration = request.duration, flags = request.flags;
      const std::string text = request.text;
      const POINT at = request.at;
      // create locks the same mutex through close, and one thread cannot lock a std::mutex twice,
      // so the request is copied out and the lock released first.
      guard.unlock();
      return create(id, text.c_str(), at, 0, duration, flags);
    }
  }
  if (!enabled) {
    KillTimer(hWnd, static_cast<UINT_PTR>(fired));
    return 0;
  }
  if (fired == show_timer(ttid)) {
    KillTimer(hWnd, static_cast<UINT_PTR>(fired));
    if (moveondisplay) move();
    return show_now();
  }
  if (fired == close_timer(ttid)) return close(ttid);
  KillTimer(hWnd, static_cast<UINT_PTR>(fired));
  return 0;
}

int tooltip::auto_wrap() {
  HDC dc = GetDC(hWnd);
  if (!dc) return ERROR_WINDOWS_API;
  HGDIOBJ old_font = SelectObject(dc, GetStockObject(ANSI_VAR_FONT));
  const int total = static_cast<int>(length_of(msg));
  // The count includes tags and breaks: 400 characters wrap at 250 pixels, 401 at 400.
  const int limit = total <= SHORT_TEXT ? SHORT_LIMIT : LONG_LIMIT;
  std::u16string out;
  out.reserve(WORK_SIZE);
  uint32_t styles = 0;
  int line = 0;
  int i = 0;
  while (i < total && static_cast<int>(out.size()) < WORK_SIZE - 2) {
    uint32_t bit = 0;
    bool ends = false;
    if (const int tag = tag_at(msg + i, &bit, &ends)) {
      out.append(msg + i, static_cast<size_t>(tag));
      styles = apply(styles, bit, ends);
      i += tag;
      continue;
    }
    if (msg[i] == u'\r') {
      out.push_back(u'\r');
      line = 0;
      ++i;
      continue;
    }
    // A piece runs to the next space, CR or "<"; its own first character
    // (a space or a "<" that begins no tag) belongs to it.
    int end = i + 1;
    while (end < total && msg[end] != u' ' && msg[end] != u'\r' && msg[end] != u'<') ++end;
    // The text "one two" gives the pieces "one" and " two", so a space is measured with the word
    // after it.
    const int width = measure(dc, msg + i, end - i, styles);
    // Reaching the limit already wraps: at 250, a line of 200 takes a piece of 49 but not one of
    // 50.
    if (line + width >= limit) {
      if (msg[i] == u' ') {
        out.push_back(u'\r');
        out.append(msg + i + 1, static_cast<size_t>(end - i - 1));
      } else {
        // A piece with no leading space may continue a word, for instance after a tag, so the
        // break goes to the last space already written and the word stays whole.
        const size_t space = out.rfind(u' ');
        if (space != std::u16string::npos) out[space] = u'\r';
        else out.push_back(u'\r');
        out.append(msg + i, static_cast<size_t>(end - i));
      }
      line = width;
    } else {
      out.append(msg + i, static_cast<size_t>(end - i));
      line += width;
    }
    // `end` is at least one past `i`, so the loop advances even on a "<" that begins no tag.
    i = end;
  }
  SelectObject(dc, old_font);
  ReleaseDC(hWnd, dc);
  // Breaks added without replacing a space can make the text longer than it was; what exceeds 2047
  // characters is cut.
  const size_t kept = std::min(out.size(), static_cast<size_t>(MESSAGE_SIZE - 1));
  std::copy(out.begin(), out.begin() + static_cast<std::ptrdiff_t>(kept), msg);
  msg[kept] = 0;
  return 0;
}

int tooltip::getsize(SIZE* size) {
  HDC dc = GetDC(hWnd);
  int widest = 0, line = 0, breaks = 0;
  uint32_t styles = 0;
  const int total = static_cast<int>(length_of(msg));
  int run = 0;
  auto flush = [&](int to) {
    if (dc) line += measure(dc, msg + run, to - run, styles);
  };
  for (int i = 0; i < total;) {
    uint32_t bit = 0;
    bool ends = false;
    if (const int tag = tag_at(msg + i, &bit, &ends)) {
      // The run is measured before the style changes, because its text belongs to the old font.
      flush(i);
      styles = apply(styles, bit, ends);
      i += tag;
      run = i;
    } else if (msg[i] == u'\r') {
      flush(i);
      widest = std::max(widest, line);
      line = 0;
      ++breaks;
      run = ++i;
    } else {
      ++i;
    }
  }
  flush(total);
  widest = std::max(widest, line);
  if (dc) ReleaseDC(hWnd, dc);
  // Three lines with the widest at 120 pixels give 130 by 42: 120 + 10, and 18 + 12 * 2.
  size->cx = widest + EXTRA_WIDTH;
  size->cy = BASE_HEIGHT + LINE_STEP * breaks;
  return 0;
}

int tooltip::paintstring(HDC dc, RECT* rect, int from, int to) {
  if (to <= from) return 0;
  ExtTextOutW(dc, rect->left, rect->top, ETO_CLIPPED, rect, msg + from, static_cast<UINT>(to - from), nullptr);
  SIZE size{};
  GetTextExtentPoint32W(dc, msg + from, to - from, &size);
  // Moves the left edge past the text, so a run in the next style continues on the same line.
  rect->left += size.cx;
  return 0;
}

int tooltip::wmpaint(tt_message_s* m) {
  PAINTSTRUCT paint{};
  HDC dc = BeginPaint(m->window, &paint);
  if (!dc) return ERROR_WINDOWS_API;
  RECT client{};
  GetClientRect(m->window, &client);
  theme* look = shared_theme();
  HBRUSH back = look ? look->getsyscolorbrush(COLOR_INFOBK) : GetSysColorBrush(COLOR_INFOBK);
  HBRUSH fore = look ? look->getsyscolorbrush(COLOR_INFOTEXT) : GetSysColorBrush(COLOR_INFOTEXT);
  FillRect(dc, &client, back);
  FrameRect(dc, &client, fore);
  SetTextColor(dc, look ? look->getsyscolor(COLOR_INFOTEXT) : GetSysColor(COLOR_INFOTEXT));
  SetBkMode(dc, TRANSPARENT);
  HGDIOBJ old_font = SelectObject(dc, style_font(0));
  const int total = static_cast<int>(length_of(msg));
  RECT at{client.left + LEFT_MARGIN, client.top + TOP_MARGIN, client.right, client.bottom};
  uint32_t styles = 0;
  int run = 0;
  for (int i = 0; i < total;) {
    uint32_t bit = 0;
    bool ends = false;
    if (const int tag = tag_at(msg + i, &bit, &ends)) {
      // Painted before the font changes, since paintstring uses the one selected at that moment.
      paintstring(dc, &at, run, i);
      styles = apply(styles, bit, ends);
      SelectObject(dc, style_font(styles));
      i += tag;
      run = i;
    } else if (msg[i] == u'\r') {
      paintstring(dc, &at, run, i);
      at.left = client.left + LEFT_MARGIN;
      // This step must agree with the height getsize computed, or the last lines would be clipped.
      at.top += LINE_STEP;
      run = ++i;
    } else {
      ++i;
    }
  }
  paintstring(dc, &at, run, total);
  SelectObject(dc, old_font);
  EndPaint(m->window, &paint);
  return 0;
}

int tooltip::start_capture() {
  if (nocapture) return 0;
  while (enabled) {
    MSG m{};
    // Peeked without removal, as the decision to close must fall before the message leaves the
    // queue.
    if (!PeekMessageA(&m, nullptr, 0, 0, PM_NOREMOVE)) {
      WaitMessage();
      continue;
    }
    if (m.message == CLOSED_MESSAGE && m.hwnd == hWnd && static_cast<int>(m.wParam) == ttid) {
      PeekMessageA(&m, nullptr, 0, 0, PM_REMOVE);
      break;
    }
    const bool closes = (m.message == WM_KEYDOWN && m.wParam != VK_F1) || m.message == WM_SYSKEYDOWN ||
                        m.message == WM_LBUTTONDOWN || m.message == WM_RBUTTONDOWN || m.message == WM_MBUTTONDOWN ||
                        m.message == WM_XBUTTONDOWN || m.message == WM_NCLBUTTONDOWN ||
                        m.message == WM_NCRBUTTONDOWN || m.message == WM_NCMBUTTONDOWN || m.message == WM_MOVE ||
                        m.message == WM_SIZE || m.message == WM_SIZING || m.message == MOVING_MESSAGE;
    if (closes) break;  // the message stays for the normal loop
    PeekMessageA(&m, nullptr, 0, 0, PM_REMOVE);
    if (m.message == WM_QUIT) {
      // The quit was taken from the queue here, so it is posted again to end the outer loop too.
      PostQuitMessage(static_cast<int>(m.wParam));
      break;
    }
    // Dispatching this would nest a second loop; the running one already watches a tooltip shown
    // meanwhile, as it reads `ttid` afresh.
    if (m.message == SHOWN_MESSAGE && m.hwnd == hWnd) continue;
    if (m.message == WM_KEYDOWN && m.wParam == VK_F1) {
      if (launch_help() >= 0) {
        MSG next{};
        PeekMessageA(&next, nullptr, 0, 0, PM_REMOVE);
        break;
      }
      TranslateMessage(&m);
      DispatchMessageA(&m);
      break;
    }
    TranslateMessage(&m);
    DispatchMessageA(&m);
  }
  // If the dispatch already closed the tooltip, `enabled` is 0 and the window is left alone.
  close(ttid);
  return 0;
}

int tooltip::launch_help() {
  dll_control_s* app = support::app();
  // Tested before close, because closing clears hashelp; `ttid` survives it and still names the
  // tooltip in the request.
  if (!hashelp || !app || !app->help) return ERROR_CANCEL;
  close(ttid);
  // The fields fill 4 + 4 + 16 + 8 + 8 = 40 bytes, the number also passed in `size`; the assertion
  // catches a change of the total.
  struct {
    uint32_t size, kind;
    uint8_t zero_a[16];
    int64_t id;
    uint8_t zero_b[8];
  } request{40, 1, {}, ttid, {}};
  static_assert(sizeof request == 40, "a help request is forty bytes");
  app->help(&request);
  return 0;
}
