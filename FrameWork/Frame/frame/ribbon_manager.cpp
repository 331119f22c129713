// The ribbon manager: metrics, the two windows and their procedures, the
// function states of the tools, selecting ribbons and the key tips.
#include "FrameWork/Frame/frame/ribbon_manager.h"

#include <cstring>

#include "FrameWork/Frame/frame/bar_resources.h"
#include "FrameWork/Frame/frame/capture_loop.h"
#include "FrameWork/Frame/frame/frame_managers.h"
#include "FrameWork/Frame/frame/frame_services.h"
#include "FrameWork/Frame/frame/frame_window.h"
#include "FrameWork/Frame/frame/key_tips.h"
#include "FrameWork/Frame/frame/ribbon_caption.h"
#include "FrameWork/Frame/views/frame_module.h"
#include "FrameWork/Frame/views/mdi_mca.h"
#include "FrameWork/Frame/views/vic.h"
#include "FrameWork/Support/core/app_record.h"
#include "FrameWork/Support/core/mb.h"
#include "FrameWork/Support/core/result_codes.h"
#include "FrameWork/Support/core/window_message.h"
#include "FrameWork/Support/ui/theme.h"
#include "FrameWork/Support/ui/wfc.h"
#include "Platform/win/gdi.h"
#include "Platform/win/images.h"
#include "Platform/win/input.h"
#include "Platform/win/message.h"
#include "Platform/win/window.h"


using namespace win;

// These shared metrics stay zero until on_settings_change derives them from the menu height, so
// layout, painting and hit tests must not rely on them before init.
int ribbonmanager::bHeight = 0;
int ribbonmanager::bWidth = 0;
int ribbonmanager::tbWidth = 0;
int ribbonmanager::lbWidth = 0;
int ribbonmanager::lbHeight = 0;

namespace {

constexpr char STRIP_CLASS[] = "rbm_rbm_class";
constexpr char BODY_CLASS[] = "rbm_rb_class";

// Yields null until a pointer is attached to the window. WM_NCCREATE, for one, arrives before
// WM_CREATE, which is why both procedures test the result and fall back to DefWindowProcA.
ribbonmanager* manager_of(HWND window) { return static_cast<ribbonmanager*>(wfc::get_window_user_pointer(window)); }

// Widens the message parameters to 64 bits. lparam stays signed and its low word still holds the
// client x, which the mouse handlers read back as a signed short.
rbm_message_s packet(HWND window, UINT message, WPARAM wparam, LPARAM lparam) {
  return rbm_message_s{window, message, static_cast<uint64_t>(wparam), static_cast<int64_t>(lparam)};
}

// Mouse cases break rather than return, so DefWindowProcA still sees the message after the manager
// has handled it, and the handler's own result is dropped. Only painting and erasing give their
// own answer.
LRESULT strip_procedure(HWND window, UINT message, WPARAM wparam, LPARAM lparam) {
  if (message == WM_CREATE) return keep_creation_pointer(window, lparam, "rbm_create");
  ribbonmanager* m = manager_of(window);
  if (!m) return DefWindowProcA(window, message, wparam, lparam);
  rbm_message_s p = packet(window, message, wparam, lparam);
  switch (message) {
    case WM_NCDESTROY: return 0;
    case WM_PAINT: return m->paint(&p) < 0 ? -1 : 0;
    // A nonzero answer tells Windows the background is done, which avoids a flash before each
    // paint. The paint handler therefore has to cover the whole area itself.
    case WM_ERASEBKGND: return 1;
    case WM_MOUSEMOVE:
    case RB_WM_MOUSEHOVER: m->mousemove(&p); break;
    case WM_LBUTTONDOWN: m->lbuttondown(&p); break;
    case WM_MOUSELEAVE: m->mouseleave(&p); break;
    default: break;
  }
  return DefWindowProcA(window, message, wparam, lparam);
}

LRESULT body_procedure(HWND window, UINT message, WPARAM wparam, LPARAM lparam) {
  if (message == WM_CREATE) return keep_creation_pointer(window, lparam, "rb_create");
  ribbonmanager* m = manager_of(window);
  if (!m) return DefWindowProcA(window, message, wparam, lparam);
  rbm_message_s p = packet(window, message, wparam, lparam);
  switch (message) {
    case WM_NCDESTROY: return 0;
    case WM_PAINT: return m->paintribbon(&p) < 0 ? -1 : 0;
    case WM_ERASEBKGND: return 1;
    // Forwards a command from a child control to the frame. LOWORD keeps the control id and drops
    // the notification code in the high word; the null point selects the overload that sends an
    // lparam of 0.
    case WM_COMMAND: m->process_command(static_cast<int>(LOWORD(wparam)), static_cast<POINT*>(nullptr)); break;
    case WM_MOUSEMOVE:
    case RB_WM_MOUSEHOVER: m->rbmousemove(&p); break;
    case WM_LBUTTONDOWN: m->rblbuttondown(&p); break;
    case WM_MOUSELEAVE: m->rbmouseleave(&p); break;
    case RB_MOUSE_OVER_MESSAGE: m->rc_mouse_over(&p); break;
    default: break;
  }
  return DefWindowProcA(window, message, wparam, lparam);
}

HINSTANCE module() { return frame_module::instance(); }

// The manager whose windows the frame's ribbon requests reach.
ribbonmanager* installed = nullptr;
// The lambdas capture nothing and read installed at each call, so the table can stay constant
// while managers come and go. Without a manager each request answers ERROR_SOFT.
const frame_ribbon_s installed_table = {
    [] { return installed ? installed->update_ribbon() : ERROR_SOFT; },
    [](int id) { return installed ? installed->select_ribbon(id) : ERROR_SOFT; },
    [](int id) { return installed ? installed->enable_ribbon(id) : ERROR_SOFT; },
    [](int id) { return installed ? installed->disable_ribbon(id) : ERROR_SOFT; },
    [](int id, HWND* out) { return installed ? installed->get_tool_handle(id, out) : ERROR_SOFT; },
};

// The tools of a ribbon in order, group after group.
ts_tool* nth_tool(int tab, int n) {
  ribbon_tab* r = installed ? installed->ribbon(tab) : nullptr;
  if (!r || n < 0) return nullptr;
  for (int g = 0; g < r->group_count; ++g) {
    if (n < r->groups[g]->tool_count) return r->groups[g]->tools[n];
    // Turns the ribbon-wide index into one relative to the next group. With groups of 3 and 4
    // tools, n = 5 skips the first group, becomes 2 and picks the third tool of the second.
    n -= r->groups[g]->tool_count;
  }
  return nullptr;
}

// What the frame's key-tip routing asks of the ribbon.
ribbon_keys_s key_table() {
  ribbon_keys_s k{};
  k.tab_count = [] { return installed ? installed->count() : 0; };
  k.tab_visible = [](int tab) { return installed && installed->ribbon(tab) && installed->ribbon(tab)->enabled; };
  k.tab_letter = [](int tab) -> char {
    ribbon_tab* r = installed ? installed->ribbon(tab) : nullptr;
    char c = r ? r->key_tip : 0;
    // Key tips are reported in upper case whatever way the ribbon stores them: 'b' gives 98 - 97 +
    // 65 = 66, 'B'. Digits and 0, meaning no tip, pass through unchanged.
    return c >= 'a' && c <= 'z' ? static_cast<char>(c - 'a' + 'A') : c;
  };
  k.tab_id = [](int tab) { return installed && installed->ribbon(tab) ? installed->ribbon(tab)->id : 0; };
  k.selected_tab = [] { return installed ? installed->get_active() : 0; };
  // A negative level hides the tips. Level 0 with a negative tab shows the tab letters only; a
  // higher level or a real tab index also opens the tips of that tab's tools.
  k.show_tips = [](int level, int tab) {
    if (!installed) return;
    if (level < 0) {
      installed->hide_shortcuts();
      return;
    }
    installed->show_shortcuts();
    if (level >= 1 || tab >= 0) {
      ribbon_tab* r = installed->ribbon(tab);
      if (!r) return;
      // The ribbon has to be active before its tips are shown, because the other methods clear and
      // match tips on the active ribbon only.
      if (tab != installed->get_active()) installed->select_ribbon(r->id);
      // The first typed character stands for the tab, so the tool tips are matched from typed + 1
      // onwards. Filling it here leaves the same state as if the tab's letter had been pressed.
      installed->typed[0] = r->key_tip, installed->typed[1] = 0;
      r->show_key_tips();
      HWND body = nullptr;
      installed->get_ribbon(&body);
      if (body) InvalidateRect(body, nullptr, FALSE);
    }
  };
  k.tool_count = [](int tab) {
    ribbon_tab* r = installed ? installed->ribbon(tab) : nullptr;
    int n = 0;
    for (int g = 0; r && g < r->group_count; ++g) n += r->groups[g]->tool_count;
    return n;
  };
  k.highlight_tool = [](int tab, int tool) {
    ribbon_tab* r = installed ? installed->ribbon(tab) : nullptr;
    if (!r) return;
    for (int g = 0; g < r->group_count; ++g)
      for (int t = 0; t < r->groups[g]->tool_count; ++t) {
        // At most one tool should look hot, so the old highlight is cleared first, and just the
        // tools that change are repainted. An index out of range clears the highlight and sets
        // none.
        ts_tool* each = r->groups[g]->tools[t];
        if (each->hot) each->hot = 0, each->invalidate();
      }
    if (ts_tool* chosen = nth_tool(tab, tool)) chosen->hot = 1, chosen->invalidate();
  };
  k.tool_command = [](int tab, int tool) {
    ts_tool* chosen = nth_tool(tab, tool);
    // A missing tool and a disabled one both give -1, so the caller cannot start a command that is
    // switched off.
    return chosen && chosen->enabled ? chosen->function_id() : -1;
  };
  k.match_tools = [](int tab, const char* typed, int* command) {
    ribbon_tab* r = installed ? installed->ribbon(tab) : nullptr;
    if (!r || !typed) return RK_NO_MATCH;
    if (!r->key_tips_shown) r->show_key_tips();
    int result = r->match_key_tips(typed, nullptr);
    // ERROR_EOD means more characters are needed. It is picked out before the test for negative
    // results so that a partial match is not reported as none; what remains is the function id of
    // the matched tool.
    if (result == ERROR_EOD) return RK_PARTIAL;
    if (result < 0) return RK_NO_MATCH;
    if (command) *command = result;
    return RK_FULL;
  };
  return k;
}

}  // namespace

ribbonmanager::ribbonmanager() = default;

// Takes the manager out of the frame's tables first, and only if it is the installed one, so that
// destroying another manager leaves the active one reachable.
ribbonmanager::~ribbonmanager() {
  if (installed == this) {
    frame::install_ribbon(nullptr);
    key_tips::install({});
    installed = nullptr;
  }
  for (int i = ribbon_count - 1; i >= 0; --i) delete ribbons[i];
  // DestroyWindow below still sends messages to the window procedures. With the count at zero,
  // loops over the ribbons no longer reach the deleted objects.
  ribbon_count = 0;
  delete caption;
  caption = nullptr;
  if (body && IsWindow(body)) DestroyWindow(body);
  if (strip && IsWindow(strip)) DestroyWindow(strip);
  if (back_dc) {
    // A bitmap cannot be deleted while it is selected into a device context, so a stock bitmap
    // takes its place before back_bitmap is freed.
    SelectObject(back_dc, theme::getstockbmp());
    DeleteDC(back_dc);
  }
  if (back_bitmap) DeleteObject(back_bitmap);
  // Unregistering fails while a window of the class exists, so this has to follow the two
  // DestroyWindow calls.
  if (strip_atom) UnregisterClassA(STRIP_CLASS, module());
  if (body_atom) UnregisterClassA(BODY_CLASS, module());
}

// Refuses mouse input while the calling thread has no active window or while yield_lock, read as a
// signed number, is above zero. A missing application record counts as unlocked.
bool ribbonmanager::input_allowed() {
  dll_control_s* app = support::app();
  if (!GetActiveWindow()) return false;
  return !(app && static_cast<int32_t>(app->yield_lock) > 0);
}

HBITMAP ribbonmanager::drop_button() {
  // Loaded on the first call and kept for the life of the process, so callers share one handle and
  // must not delete it.
  static HBITMAP picture = static_cast<HBITMAP>(LoadImageA(bar_resources(), "RIBBON_DROP_BTN", IMAGE_BITMAP, 20, 20, 0));
  return picture;
}

// Derives every size from the menu height. With m = 20 after the adjustment: bHeight 21, bWidth
// 22, tbWidth 95, lbWidth 40, lbHeight 35 and body_height 20 * 4.5 + 1 = 91.
int ribbonmanager::on_settings_change() {
  int m = GetSystemMetrics(SM_CYMENU);
  dll_control_s* app = support::app();
  if (app && app->win_major <= 8) m += 1;
  bHeight = m + 1;
  bWidth = m + 2;
  tbWidth = static_cast<int>(m / 20.0 * 95);
  lbWidth = 2 * m;
  lbHeight = 2 * m - 5;
  body_height = static_cast<int>(m * 4.5 + 1);
  layout_groups(true);
  // init calls this before the windows exist; then only the numbers are computed and create does
  // the sizing.
  if (strip && body) onsize();
  return 0;
}

// Places the groups of each ribbon from left to right, starting at 5 with gaps of 4. Widths of 60
// and 80 put the groups at x = 5 and 69.
void ribbonmanager::layout_groups(bool settings) {
  for (int r = 0; r < ribbon_count; ++r) {
    int x = 5;
    for (int g = 0; g < ribbons[r]->group_count; ++g) {
      ribbon_group* group = ribbons[r]->groups[g];
      if (settings)
        group->settings_layout(x);
      else
        group->create_layout(x);
      // The width is read after the layout call, since laying a group out may change it.
      x += group->width + 4;
    }
  }
}

int ribbonmanager::init() {
  // A repeated call must stop here: registering the same class names a second time would fail.
  if (initialised) return 0;
  initialised = true;
  on_settings_change();
  ribbon_count = 0;
  WNDCLASSEXA wc{};
  wc.cbSize = sizeof wc;
  wc.style = CS_GLOBALCLASS | CS_PARENTDC;
  wc.hCursor = LoadCursorA(nullptr, reinterpret_cast<const char*>(IDC_ARROW));
  wc.hInstance = module();
  wc.lpfnWndProc = strip_procedure;
  wc.lpszClassName = STRIP_CLASS;
  strip_atom = RegisterClassExA(&wc);
  if (!strip_atom) {
    // The error is fetched before mb::internal runs, as any further Windows call could overwrite
    // it. It is then OR-ed into the result, so the caller gets the kind of failure and the Windows
    // error in one int.
    int error = static_cast<int>(GetLastError());
    mb::internal("ribbonmanager::init", 1, error);
    return ERROR_WINDOWS_API | error;
  }
  // Both classes share one description; only the procedure and the name change between the two
  // registrations.
  wc.lpfnWndProc = body_procedure;
  wc.lpszClassName = BODY_CLASS;
  body_atom = RegisterClassExA(&wc);
  if (!body_atom) {
    int error = static_cast<int>(GetLastError());
    mb::internal("ribbonmanager::init", 2, error);
    return ERROR_WINDOWS_API | error;
  }
  dll_control_s* app = support::app();
  auto* description = app ? static_cast<frame_window_s*>(app->frame) : nullptr;
  // The caption group exists only when the frame's flags ask for it, so every use of caption has
  // to allow for null.
  if (description && (description->flags & FW_RIBBON_CAPTION)) caption = new caption_group(this);
  return 0;
}

// Needs init to have run and at least one ribbon to be present. The tables are installed last, so
// that requests from the frame and the key tips reach the manager only once its windows, layout
// and active ribbon are ready.
int ribbonmanager::create(HWND parent) {
  frame = parent;
  if (ribbon_count == 0) {
    mb::internal("ribbonmanager::create", 1, -1);
    return ERROR_CONDITION;
  }
  RECT client{};
  GetClientRect(parent, &client);
  int width = client.right - client.left;
  HDC screen = GetDC(nullptr);
  back_dc = CreateCompatibleDC(screen);
  if (!back_dc) {
    int error = static_cast<int>(GetLastError());
    ReleaseDC(nullptr, screen);
    mb::internal("ribbonmanager::create", 2, error);
    return ERROR_WINDOWS_API;
  }
  back_width = width + 100;
  // Made from the screen and not from back_dc, because a new memory device context holds a
  // monochrome bitmap and would yield another one. The height covers strip and body together.
  back_bitmap = CreateCompatibleBitmap(screen, back_width, get_height());
  ReleaseDC(nullptr, screen);
  SelectObject(back_dc, back_bitmap);
  dll_control_s* app = support::app();
  HINSTANCE instance = app ? app->hAppInst : nullptr;
  int m = GetSystemMetrics(SM_CYMENU);
  // The last argument hands this manager to the window procedure in WM_CREATE. WS_VISIBLE is left
  // out so that nothing appears until the groups are laid out.
  strip = CreateWindowExA(0, STRIP_CLASS, "Ribbons", WS_CHILD | WS_CLIPSIBLINGS | WS_CLIPCHILDREN, client.left,
                          client.top, width, m, parent, nullptr, instance, this);
  if (!strip) {
    int error = static_cast<int>(GetLastError());
    mb::internal("ribbonmanager::create", 2, error);
    return ERROR_WINDOWS_API | error;
  }
  body = CreateWindowExA(0, BODY_CLASS, "Ribbons", WS_CHILD | WS_CLIPSIBLINGS | WS_CLIPCHILDREN, client.left,
                         client.top + m, width, body_height, parent, nullptr, instance, this);
  if (!body) {
    int error = static_cast<int>(GetLastError());
    mb::internal("ribbonmanager::create", 3, error);
    return ERROR_WINDOWS_API | error;
  }
  // The ribbons were added before the body window existed, so they receive its handle here, ahead
  // of the layout and activation.
  for (int r = 0; r < ribbon_count; ++r) ribbons[r]->body = body;
  layout_groups(false);
  // Left edge of the button at the right end of the strip. A client width of 800 and bWidth 22
  // give 777.
  side_x = client.right - bWidth - 1;
  ShowWindow(strip, SW_SHOWNOACTIVATE);
  ShowWindow(body, SW_SHOWNOACTIVATE);
  if (ribbon_tab* tab = active_ribbon()) tab->activate();
  update_ribbon();
  installed = this;
  frame::install_ribbon(&installed_table);
  key_tips::install(key_table());
  return 0;
}

int ribbonmanager::onsize() {
  if (!frame) return 0;
  RECT client{};
  GetClientRect(frame, &client);
  int width = client.right - client.left;
  int m = GetSystemMetrics(SM_CYMENU);
  bool replace = client.bottom - client.top > body_height ? true : back_width < width;
  if (replace && back_dc) {
    HDC screen = GetDC(nullptr);
    // A minimised frame can have width 0, for which Windows would return a 1 by 1 monochrome
    // bitmap; asking for at least 1 keeps the screen's colour format.
    HBITMAP fresh = CreateCompatibleBitmap(screen, width > 0 ? width : 1, get_height());
    ReleaseDC(nullptr, screen);
    if (fresh) {
      // Selecting the new bitmap releases the old one, which can only then be deleted. If the
      // creation failed, the old bitmap and back_width stay in use.
      SelectObject(back_dc, fresh);
      if (back_bitmap) DeleteObject(back_bitmap);
      back_bitmap = fresh;
      back_width = width;
    }
  }
  if (strip) MoveWindow(strip, 0, 0, width, m, TRUE);
  if (body) MoveWindow(body, 0, m, width, body_height, TRUE);
  side_x = client.right - bWidth - 1;
  // Runs after MoveWindow because the ribbon has to fit its groups to the body's new width.
  if (ribbon_tab* tab = active_ribbon()) tab->layout_overflow();
  return 0;
}

int ribbonmanager::body_width() const {
  RECT r{};
  // Without a body window the rectangle stays empty and the width is 0.
  if (body) GetClientRect(body, &r);
  return r.right - r.left;
}

ribbon_tab* ribbonmanager::active_ribbon() const { return ribbon(active); }

int ribbonmanager::drop_focus() {
  if (ribbon_tab* tab = active_ribbon()) {
    // Read before mouse_leave, which may reset hot_group; the body is repainted only if a group
    // was hot.
    int before = tab->hot_group;
    tab->mouse_leave(nullptr);
    if (before >= 0 && body) InvalidateRect(body, nullptr, FALSE);
  }
  // Clearing this makes the next mouse move ask Windows for leave and hover messages again.
  tracking = 0;
  hot_tab = -1;
  side_hot = 0;
  if (strip) InvalidateRect(strip, nullptr, FALSE);
  return 0;
}

int ribbonmanager::get_window(HWND* out) {
  if (out) *out = frame;
  return 0;
}

int ribbonmanager::get_ribbon(HWND* out) {
  if (out) *out = body;
  return 0;
}

int ribbonmanager::get_height() { return GetSystemMetrics(SM_CYMENU) + body_height; }

// An id of -1 addresses all ribbons, otherwise the first match. Only the flag changes here; if the
// active ribbon is affected, the next update_ribbon switches to its fallback.
int ribbonmanager::disable_ribbon(int id) {
  for (int i = 0; i < ribbon_count; ++i)
    if (id == -1 || ribbons[i]->id == id) {
      ribbons[i]->enabled = 0;
      if (id != -1) break;
    }
  return 0;
}

int ribbonmanager::enable_ribbon(int id) {
  for (int i = 0; i < ribbon_count; ++i)
    if (id == -1 || ribbons[i]->id == id) {
      ribbons[i]->enabled = 1;
      if (id != -1) break;
    }
  return 0;
}

// Switches without telling the frame or refreshing the tools; callers follow up with a command and
// an update. The current index and one without a ribbon are ignored.
int ribbonmanager::activate_index(int index) {
  if (index == active || !ribbon(index)) return 0;
  if (ribbon_tab* old = active_ribbon()) old->deactivate();
  active = index;
  ribbons[index]->activate(body ? -1 : 0);
  return 0;
}

// Does not test enabled, because update_ribbon at the end moves a disabled ribbon on to its
// fallback. An unknown id changes no selection but still refreshes the strip and the tools.
int ribbonmanager::select_ribbon(int id) {
  for (int i = 0; i < ribbon_count; ++i)
    if (ribbons[i]->id == id) {
      if (ribbon_tab* old = active_ribbon()) old->deactivate();
      active = i;
      ribbons[i]->activate(body ? -1 : 0);
      break;
    }
  if (strip) InvalidateRect(strip, nullptr, FALSE);
  update_ribbon();
  return 0;
}

int ribbonmanager::update_ribbon() {
  // RDW_FRAME is needed because the caption group's tools are drawn in the frame's non-client
  // area, which a plain invalidation does not repaint.
  if (caption && caption->update_tools() && frame)
    RedrawWindow(frame, nullptr, nullptr, RDW_FRAME | RDW_INVALIDATE);
  ribbon_tab* tab = active_ribbon();
  if (!tab) return ERROR_SOFT;
  if (!tab->enabled) {
    // A fallback that is itself disabled would select it again for ever:
    // one step per update.
    int fallback = tab->fallback;
    for (int i = 0; i < ribbon_count; ++i)
      if (ribbons[i]->id == fallback && i != active) {
        tab->deactivate();
        active = i;
        ribbons[i]->activate(body ? -1 : 0);
        if (strip) InvalidateRect(strip, nullptr, FALSE);
        break;
      }
    // The fallback may have replaced the active ribbon, so the pointer is fetched again before its
    // tools are updated.
    tab = active_ribbon();
  }
  dll_control_s* app = support::app();
  auto* description = app ? static_cast<frame_window_s*>(app->frame) : nullptr;
  HWND view_window = description ? description->active_view : nullptr;
  // The stored handle can outlive its window, so the window and then the class object are checked
  // before the view is called. View and docks run ahead of update_tools, so that the states they
  // set are in place when the tools are refreshed.
  if (view_window && IsWindow(view_window)) {
    auto* view = static_cast<vic*>(message::get_vic_class(view_window));
    if (vic::is_valid_class(view)) view->is_function_available_setup();
  }
  if (mdi_mca* docks = frame::get_mdi_class()) docks->init_function_status_docks();
  if (tab->update_tools() && body) InvalidateRect(body, nullptr, FALSE);
  return 0;
}

// Several tools may carry the same function id; those without a window are passed over and the
// search goes on. When none is found the result is still 0 and out holds null, so callers must
// test the handle.
int ribbonmanager::get_tool_handle(int function_id, HWND* out) {
  if (out) *out = nullptr;
  for (int r = 0; r < ribbon_count; ++r)
    for (int g = 0; g < ribbons[r]->group_count; ++g) {
      ribbon_group* group = ribbons[r]->groups[g];
      for (int t = 0; t < group->tool_count; ++t) {
        if (group->tools[t]->function_id() != function_id) continue;
        HWND window = nullptr;
        group->tools[t]->get_tool_window(&window);
        if (window) {
          if (out) *out = window;
          return 0;
        }
      }
    }
  return 0;
}

int ribbonmanager::process_command(int id, POINT* point) {
  // Packs the point as 16 bits each, x in the low word: (100, 50) becomes 50 * 65536 + 100 =
  // 3276900. A null point and (0, 0) look the same to the receiver.
  LPARAM lparam = point ? MAKELPARAM(point->x, point->y) : 0;
  return process_command(id, static_cast<long long>(lparam));
}

int ribbonmanager::process_command(int id, long long lparam) {
  // Sent, not posted: the command has finished when update_ribbon runs, so the tools show the
  // state it left behind.
  if (frame) SendMessageA(frame, WM_COMMAND, static_cast<WPARAM>(id), static_cast<LPARAM>(lparam));
  update_ribbon();
  return 0;
}

// ---- key tips -----------------------------------------------------------

void ribbonmanager::repaint_both() {
  if (strip) InvalidateRect(strip, nullptr, FALSE);
  if (body) InvalidateRect(body, nullptr, FALSE);
}

int ribbonmanager::show_shortcuts() {
  key_tip_mode = 1;
  navigating = 0;
  // An empty typed means the user is still choosing a tab; the first letter moves on to the tools.
  typed[0] = 0;
  if (strip) InvalidateRect(strip, nullptr, FALSE);
  return 0;
}

int ribbonmanager::hide_shortcuts() {
  // Both click handlers call this on every press, so it returns early to avoid needless repaints.
  if (!key_tip_mode) return 0;
  key_tip_mode = 0;
  navigating = 0;
  if (ribbon_tab* tab = active_ribbon()) tab->clear_key_tips();
  typed[0] = 0;
  repaint_both();
  return 0;
}

int ribbonmanager::next_tab(int step) {
  ribbon_tab* tab = active_ribbon();
  // While the keyboard focus is on the tools, the same keys move between tools and leave the
  // active ribbon alone.
  if (navigating && tab) {
    tab->move_focus(step > 0 ? VK_RIGHT : VK_LEFT);
    if (body) InvalidateRect(body, nullptr, FALSE);
    return ERROR_EOD;
  }
  int index = active;
  for (int n = 1; n < ribbon_count; ++n) {
    // Wraps in both directions. With 4 ribbons, active 0 and step -1, -1 % 4 is -1, and adding 4
    // gives 3. As n stays below the count, the search does not return to its start; if no other
    // ribbon is enabled, nothing changes.
    int candidate = ((active + step * n) % ribbon_count + ribbon_count) % ribbon_count;
    if (ribbons[candidate]->enabled) {
      index = candidate;
      break;
    }
  }
  if (index != active) {
    activate_index(index);
    process_command(static_cast<int>(RB_TAB_COMMAND), static_cast<long long>(ribbons[index]->id));
  }
  if (strip) InvalidateRect(strip, nullptr, FALSE);
  return ERROR_EOD;
}

// Expects a valid index. The switch and its command come before the tips are shown, because the
// command's update may change which tools are available.
int ribbonmanager::select_by_key(int index) {
  typed[0] = ribbons[index]->key_tip;
  typed[1] = 0;
  if (index != active) {
    activate_index(index);
    process_command(static_cast<int>(RB_TAB_COMMAND), static_cast<long long>(ribbons[index]->id));
  }
  if (strip) InvalidateRect(strip, nullptr, FALSE);
  ribbons[index]->show_key_tips();
  if (body) InvalidateRect(body, nullptr, FALSE);
  return ERROR_EOD;
}

int ribbonmanager::start_navigation() {
  if (navigating) return ERROR_EOD;
  ribbon_tab* tab = active_ribbon();
  if (!tab) return ERROR_SOFT;
  navigating = 1;
  tab->clear_key_tips();
  for (int g = 0; g < tab->group_count; ++g)
    if (tab->groups[g]->tool_count) {
      tab->focus_group = g;
      // With focus before the first tool, a step to the right enters the group from its left end.
      // Groups without tools are skipped, as they have nothing to focus.
      tab->groups[g]->focus = -1;
      tab->groups[g]->move_focus(VK_RIGHT);
      break;
    }
  typed[0] = tab->key_tip;
  typed[1] = 0;
  repaint_both();
  return ERROR_EOD;
}

int ribbonmanager::leave_navigation() {
  navigating = 0;
  if (ribbon_tab* tab = active_ribbon()) tab->clear_key_tips();
  typed[0] = 0;
  repaint_both();
  return ERROR_EOD;
}

// Returns a function id for the caller to run, ERROR_EOD when the key was used but no command is
// chosen yet, or ERROR_SOFT when the key means nothing here. Works only between show_shortcuts and
// hide_shortcuts.
int ribbonmanager::shortcut_key_down(char vk_char, POINT* out) {
  if (!key_tip_mode) return ERROR_SOFT;
  // Going through unsigned char keeps codes above 127 positive, so they pass the range test
  // further down.
  int vk = static_cast<unsigned char>(vk_char);
  if (vk >= 'a' && vk <= 'z') vk -= 'a' - 'A';
  bool shift = GetKeyState(VK_SHIFT) < 0;
  ribbon_tab* tab = active_ribbon();
  switch (vk) {
    case VK_TAB: return next_tab(shift ? -1 : 1);
    case VK_RIGHT: return next_tab(1);
    case VK_LEFT: return next_tab(-1);
    case VK_DOWN: return start_navigation();
    case VK_UP: return leave_navigation();
    case VK_RETURN: {
      if (!navigating) return start_navigation();
      if (!tab || tab->focus_group < 0) return ERROR_SOFT;
      ribbon_group* g = tab->groups[tab->focus_group];
      if (g->focus < 0 || !g->tools[g->focus]->enabled) return ERROR_SOFT;
      return g->tools[g->focus]->function_id();
    }
    default: break;
  }
  if (!typed[0]) {
    if (vk == VK_SPACE) {
      typed[0] = ' ', typed[1] = 0;
      // Opens the window's system menu. It is posted so that the menu's own message loop starts
      // after this call has returned.
      if (frame) PostMessageA(frame, WM_SYSCOMMAND, SC_KEYMENU, ' ');
      return ERROR_EOD;
    }
    for (int i = 0; i < ribbon_count; ++i)
      if (ribbons[i]->enabled && ribbons[i]->key_tip && ribbons[i]->key_tip == static_cast<char>(vk))
        return select_by_key(i);
    return ERROR_SOFT;
  }
  if (vk < 48 || vk > 255 || !tab) return ERROR_SOFT;
  size_t length = std::strlen(typed);
  // The limit leaves room for the new character and the terminator: at length 10 they go to
  // typed[10] and typed[11].
  if (length >= 11) return ERROR_SOFT;
  typed[length] = static_cast<char>(vk);
  typed[length + 1] = 0;
  // The tab's letter is left out of the match: with typed "H" and the key F, typed becomes "HF"
  // and the ribbon is asked about "F". If nothing fits, the character is taken back so that
  // another can be tried.
  int result = tab->match_key_tips(typed + 1, out);
  if (result == ERROR_SOFT) {
    typed[length] = 0;
    return ERROR_SOFT;
  }
  if (body) InvalidateRect(body, nullptr, FALSE);
  return result;
}

// Goes back one character. "HFA" becomes "HF" and the tips are filtered by "F" again; "HF" becomes
// "H" with all tool tips; "H" becomes empty and only the tab letters remain. ERROR_EOD reports
// that there was nothing left to take back.
int ribbonmanager::shortcut_escape() {
  if (!key_tip_mode) return ERROR_SOFT;
  size_t length = std::strlen(typed);
  if (length == 0) return ERROR_EOD;
  typed[length - 1] = 0;
  ribbon_tab* tab = active_ribbon();
  if (tab) {
    if (length - 1 > 0) {
      // All tips are shown again first, since matching the longer text may have hidden some that
      // fit the shorter one.
      tab->show_key_tips();
      if (length - 1 > 1) tab->match_key_tips(typed + 1, nullptr);
    } else {
      tab->clear_key_tips();
    }
  }
  repaint_both();
  return 0;
}

// ---- mouse --------------------------------------------------------------

int ribbonmanager::mousemove(rbm_message_s* message) {
  if (!input_allowed()) return 0;
  // A TrackMouseEvent request ends once the leave message is delivered, so it is made again on the
  // first move after tracking was cleared.
  if (!tracking && strip) {
    TRACKMOUSEEVENT track{sizeof(TRACKMOUSEEVENT), TME_LEAVE | TME_HOVER, strip, RB_HOVER_TIME};
    TrackMouseEvent(&track);
    tracking = 1;
  }
  // The cast restores the sign: 0xFFFE becomes -2 and not 65534.
  int x = static_cast<short>(message->lparam & 0xFFFF);
  int hot = -1;
  for (int i = 0; i < ribbon_count; ++i)
    if (ribbons[i]->enabled && ribbons[i]->tab_left <= x && x <= ribbons[i]->tab_right) {
      hot = i;
      break;
    }
  int side = hot < 0 && x > side_x ? 1 : 0;
  // Moves arrive constantly, so the strip is repainted only when the hot tab or the side button
  // changes.
  if (hot != hot_tab || side != side_hot) {
    hot_tab = hot, side_hot = side;
    if (strip) InvalidateRect(strip, nullptr, FALSE);
  }
  return 0;
}

int ribbonmanager::mouseleave(rbm_message_s*) {
  tracking = 0;
  hot_tab = -1;
  side_hot = 0;
  if (strip) InvalidateRect(strip, nullptr, FALSE);
  return 0;
}

int ribbonmanager::lbuttondown(rbm_message_s* message) {
  if (!input_allowed()) return 0;
  hide_shortcuts();
  if (dll_control_s* app = support::app()) app->flags &= ~RB_KEY_TIP_FLAG;
  int x = static_cast<short>(message->lparam & 0xFFFF);
  for (int i = 0; i < ribbon_count; ++i)
    if (ribbons[i]->enabled && ribbons[i]->tab_left <= x && x <= ribbons[i]->tab_right) {
      // A press on the tab already active sends no command to the frame.
      if (i == active) return 0;
      activate_index(i);
      if (frame) SendMessageA(frame, WM_COMMAND, RB_TAB_COMMAND, ribbons[i]->id);
      update_ribbon();
      repaint_both();
      return 0;
    }
  // Ignores presses between the last tab and the button. A negative side_x, as in a very narrow
  // frame, turns the button off.
  if (x < side_x || side_x < 0) return 0;
  int m = GetSystemMetrics(SM_CYMENU);
  RECT r{side_x, 0, side_x + bWidth, m - 1};
  side_pressed = 1;
  if (strip) InvalidateRect(strip, nullptr, FALSE);
  // The first lambda tests the pointer against the button in strip coordinates, the second keeps
  // the pressed look in step with it. Only a result of inside leads to the command, so dragging
  // off the button cancels it.
  bool inside = track_capture(
                    strip, [&](POINT p) { return p.x >= r.left && p.x < r.right && p.y >= r.top && p.y < r.bottom; },
                    [&](bool now) {
                      side_pressed = now ? 1 : 0;
                      side_hot = 1;
                      if (strip) InvalidateRect(strip, nullptr, FALSE);
                    })
                    .inside;
  if (!inside) {
    side_pressed = 0, side_hot = 0;
    if (strip) InvalidateRect(strip, nullptr, FALSE);
    return 0;
  }
  POINT corner{r.left, r.bottom};
  if (strip) ClientToScreen(strip, &corner);
  // The button's lower left corner travels in screen coordinates. side_pressed is cleared after
  // the call, so the button looks pressed for as long as the command runs.
  if (frame) SendMessageA(frame, WM_COMMAND, static_cast<WPARAM>(help.FunctionID), MAKELPARAM(corner.x, corner.y));
  update_ribbon();
  side_pressed = 0;
  if (strip) {
    InvalidateRect(strip, nullptr, FALSE);
    // The pointer may have left while the command was running, so a leave message is posted to
    // clear the hot state and tracking; if it is still there, the next move sets both again.
    PostMessageA(strip, WM_MOUSELEAVE, 0, 0);
  }
  return 0;
}

int ribbonmanager::rbmousemove(rbm_message_s* message) {
  ribbon_tab* tab = active_ribbon();
  return tab ? tab->mouse_move(message) : 0;
}

int ribbonmanager::rbmouseleave(rbm_message_s* message) {
  ribbon_tab* tab = active_ribbon();
  return tab ? tab->mouse_leave(message) : 0;
}

int ribbonmanager::rblbuttondown(rbm_message_s* message) {
  hide_shortcuts();
  if (dll_control_s* app = support::app()) app->flags &= ~RB_KEY_TIP_FLAG;
  ribbon_tab* tab = active_ribbon();
  return tab ? tab->click(message) : 0;
}

int ribbonmanager::rc_mouse_over(rbm_message_s* message) {
  ribbon_tab* tab = active_ribbon();
  if (!tab) return 0;
  int x = static_cast<short>(message->lparam & 0xFFFF);
  int g = tab->group_at(x);
  // The group being left is told before hot_group is overwritten, or it would keep its hot look.
  // The test for zero or above covers the case where no group was hot.
  if (g != tab->hot_group && tab->hot_group >= 0) tab->groups[tab->hot_group]->mouse_leave();
  tab->hot_group = g;
  return 0;
}

int ribbonmanager::process_nc_command(HWND window, unsigned message, unsigned long long wparam, long long lparam) {
  // Without a caption group, ERROR_SOFT tells the caller that the message was not handled here.
  if (!caption) return ERROR_SOFT;
  return caption->handle_nc_message(window, message, static_cast<WPARAM>(wparam), static_cast<LPARAM>(lparam));
}
