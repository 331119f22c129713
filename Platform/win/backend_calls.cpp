// The calls the toolkit back end makes into the layer: what a mirrored window
// looks like, its surface pixels, where mouse and key input goes, and the
// posts, key states and resizes that input becomes.
#include <algorithm>
#include <cstring>

#include "Platform/win/backend.h"
#include "Platform/win/icons.h"
#include "Platform/win/input.h"
#include "Platform/win/message.h"
#include "Platform/win/shell_drop.h"
#include "Platform/win/window.h"
#include "Platform/win/window_detail.h"

namespace win::detail {

namespace {

bool describe(HWND hwnd, window_view* out) {
  *out = window_view{};
  std::lock_guard guard(tree_lock());
  auto window = find_window(hwnd);
  if (!window) return false;
  out->shown_top_level = !window->parent && !window->message_only && !window->destroying &&
                         (window->style & WS_VISIBLE);
  out->enabled = !(window->style & WS_DISABLED);
  out->style = window->style;
  out->ex_style = window->ex_style;
  out->rect = window->rect;
  out->thread = window->thread_id;
  if ((window->ex_style & WS_EX_LAYERED) && (window->layered_flags & LWA_ALPHA)) out->alpha = window->layered_alpha;
  out->big_icon = window->big_icon;
  out->small_icon = window->small_icon;
  if (window->window_class) {
    if (!out->big_icon) out->big_icon = window->window_class->icon;
    if (!out->small_icon) out->small_icon = window->window_class->small_icon;
  }
  // The record's own text: asking the window procedure could block on
  // another thread.
  std::string title = wide_to_ansi(window->text);
  size_t n = std::min(title.size(), sizeof out->title - 1);
  std::memcpy(out->title, title.data(), n);
  out->title[n] = 0;
  return true;
}

// Whether a window and all its parents are enabled.
bool enabled_chain(HWND hwnd) {
  for (auto window = find_window(hwnd); window; window = find_window(window->parent))
    if (window->style & WS_DISABLED) return false;
  return true;
}

POINT origin_on_screen(HWND hwnd) {
  POINT origin{0, 0};
  for (auto window = find_window(hwnd); window; window = find_window(window->parent)) {
    origin.x += window->rect.left;
    origin.y += window->rect.top + menu_band(*window);
  }
  return origin;
}

HWND mouse_target(HWND top_level, POINT* point, UINT* class_style) {
  auto top = find_window(top_level);
  if (!top || !point) return nullptr;
  HWND capture = nullptr;
  if (top->queue) {
    std::lock_guard guard(top->queue->lock);
    capture = top->queue->capture;
  }
  std::lock_guard guard(tree_lock());
  HWND target = top_level;
  if (capture && find_window(capture)) {
    target = capture;
  } else {
    // The point is on the window's surface, which starts with its menu bar:
    // a point on the bar stays with the window, above its client area
    // (post_mouse_input makes its messages the bar's).
    int band = menu_band(*top);
    POINT local{point->x, point->y - band};
    if (local.y < 0) {
      point->y = local.y;
      if (class_style) *class_style = top->window_class ? top->window_class->style : 0;
      return top_level;
    }
    for (bool deeper = true; deeper;) {
      deeper = false;
      auto current = find_window(target);
      for (HWND child : current->children) {
        auto c = find_window(child);
        if (c && (c->style & WS_VISIBLE) && PtInRect(&c->rect, local)) {
          target = child;
          local.x -= c->rect.left;
          local.y -= c->rect.top;
          deeper = true;
          break;
        }
      }
    }
    if (!enabled_chain(target)) return nullptr;
  }
  POINT from{top->rect.left, top->rect.top}, to = origin_on_screen(target);
  point->x += from.x - to.x;
  point->y += from.y - to.y;
  auto window = find_window(target);
  if (class_style) *class_style = window->window_class ? window->window_class->style : 0;
  return target;
}

HWND key_target(HWND top_level) {
  auto top = find_window(top_level);
  if (!top) return nullptr;
  HWND focus = nullptr;
  if (top->queue) {
    std::lock_guard guard(top->queue->lock);
    focus = top->queue->focus;
  }
  std::lock_guard guard(tree_lock());
  for (auto window = find_window(focus); window; window = find_window(window->parent))
    if (window->hwnd == top_level) return focus;
  return top_level;
}

// Mouse messages over a top-level window's menu bar (above its client area,
// with no window capturing the mouse) become the non-client messages of the
// bar, with the point on the screen, as the window manager's frame sends them.
BOOL post_mouse_input(HWND hwnd, UINT message, WPARAM wparam, LPARAM lparam, int kind) {
  if (kind == input_mouse && message >= WM_MOUSEMOVE && message <= WM_MBUTTONDBLCLK) {
    int y = static_cast<int16_t>(HIWORD(lparam));
    auto window = find_window(hwnd);
    bool on_bar = false;
    if (window && y < 0) {
      {
        std::lock_guard guard(tree_lock());
        on_bar = menu_band(*window) > 0;
      }
      if (on_bar && window->queue) {
        std::lock_guard guard(window->queue->lock);
        on_bar = !window->queue->capture;
      }
    }
    if (on_bar) {
      POINT at{static_cast<int16_t>(LOWORD(lparam)), y};
      ClientToScreen(hwnd, &at);
      const UINT non_client = message - (static_cast<UINT>(WM_MOUSEMOVE) - static_cast<UINT>(WM_NCMOUSEMOVE));
      return post_raw_input(hwnd, non_client, HTMENU, MAKELPARAM(at.x, at.y), kind);
    }
  }
  return post_raw_input(hwnd, message, wparam, lparam, kind);
}

void set_cursor_position(int x, int y) { SetCursorPos(x, y); }

BOOL drop_files(HWND target, POINT point, const char* uri_list) {
  return uri_list ? win::deliver_uri_list_drop(target, point, uri_list) : FALSE;
}

void place(HWND hwnd, int x, int y, int width, int height) {
  SetWindowPos(hwnd, nullptr, x, y, width, height, SWP_NOZORDER | SWP_NOACTIVATE);
}

}  // namespace

const layer_calls* backend_layer_calls() {
  static const layer_calls calls{describe,   read_window_surface, mouse_target,        key_target, PostMessageA,
                                 set_key_state, set_cursor_position, GetCurrentThreadId, place,
                                 post_typed_key, post_mouse_input, cursor_pixels, drop_files,
                                 icon_pixels};
  return &calls;
}

}  // namespace win::detail
