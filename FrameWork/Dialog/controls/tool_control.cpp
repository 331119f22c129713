#include "FrameWork/Dialog/controls/tool_control.h"

#include <algorithm>
#include <cstring>

#include "FrameWork/Dialog/controls/tooltip.h"
#include "FrameWork/Support/core/app_record.h"
#include "FrameWork/Support/core/result_codes.h"
#include "FrameWork/Support/ui/gdi_object.h"
#include "FrameWork/Support/ui/theme.h"
#include "Platform/win/images.h"
#include "Platform/win/input.h"
#include "Platform/win/message.h"
#include "Platform/win/window.h"

using namespace win;

namespace {

constexpr COLORREF AUTOMATIC = 0xFF000000u;
constexpr int REGION_TRACKING = 0x8;  // the base's mouse option: drags go to mouse_drag_general

int bitmap_size(HBITMAP bitmap, int* width, int* height) {
  return gdi_object::get_bitmap_size(bitmap, height, width);
}

}  // namespace

LRESULT tool_control::message_proc(HWND window, UINT message, WPARAM wparam, LPARAM lparam) {
  wm_packet_s packet{window, message, wparam, lparam, nullptr, static_cast<uint32_t>(wparam),
                     static_cast<uint32_t>(lparam), 0};
  if (message == WM_CREATE) {
    auto* object = new tool_control();
    LRESULT result = object->message_dispatch(&packet);
    if (result < 0) {
      if (GetWindowLongPtrA(window, GWLP_USERDATA) == reinterpret_cast<LONG_PTR>(object))
        SetWindowLongPtrA(window, GWLP_USERDATA, 0);
      delete object;
      return -1;
    }
    return result;
  }
  tool_control* object = of(window);
  if (!object) return DefWindowProcA(window, message, wparam, lparam);
  if (message >= ADD && message <= PADDING) {
    // The strip's own messages answer their codes as they are (the base
    // would take ERROR_FUNCTION_NOT_SUPPORTED for a message it passes on).
    int code = 0;
    LRESULT answer = object->private_message(&packet, &code);
    if (code == ERROR_FUNCTION_NOT_SUPPORTED && answer == 0) return DefWindowProcA(window, message, wparam, lparam);
    return answer;
  }
  return object->message_dispatch(&packet);
}

tool_control* tool_control::of(HWND window) {
  auto* object = reinterpret_cast<wfc*>(GetWindowLongPtrA(window, GWLP_USERDATA));
  if (!object || !wfc::is_valid_class(object)) return nullptr;
  return dynamic_cast<tool_control*>(object);
}

int tool_control::create_window(CREATESTRUCTA*) {
  items.reserve(8);
  mouse_options |= REGION_TRACKING;
  return 0;
}

LRESULT tool_control::destroy_class_message(wm_packet_s*) {
  for (tc_item_s& item : items) {
    if (item.bitmap) DeleteObject(item.bitmap);
    if (item.grayed) DeleteObject(item.grayed);
  }
  items.clear();
  SetWindowLongPtrA(hwnd, GWLP_USERDATA, 0);
  delete this;
  return 0;
}

int tool_control::add_item(const tc_add_request_s* request) {
  tc_item_s item{};
  item.id = static_cast<int32_t>(request->id & 0xFFFF);
  switch (request->kind) {
    case FROM_FILE: {
      if (!request->path) return ERROR_PARAMETER | 10;
      HBITMAP bitmap = static_cast<HBITMAP>(LoadImageA(nullptr, request->path, IMAGE_BITMAP, 0, 0, LR_LOADFROMFILE));
      if (!bitmap) return ERROR_FILE | static_cast<int>(GetLastError() & 0xFFFF);
      item.bitmap = bitmap;
      item.kind = BUTTON;
      break;
    }
    case BUTTON: {
      HBITMAP copy =
          request->bitmap ? static_cast<HBITMAP>(CopyImage(request->bitmap, IMAGE_BITMAP, 0, 0, 0)) : nullptr;
      if (!copy) return ERROR_RANGE | 2;
      item.bitmap = copy;
      item.kind = BUTTON;
      break;
    }
    case SPACER:
    case SEPARATOR:
      item.kind = request->kind;
      item.width = request->spacer_width > 100 ? 100 : request->spacer_width <= 0 ? 5 : request->spacer_width;
      break;
    case UNSUPPORTED_KIND: return ERROR_FUNCTION_NOT_SUPPORTED;
    default: return ERROR_RANGE;
  }
  if (item.kind == BUTTON) bitmap_size(item.bitmap, &item.width, &item.height);
  if (request->tooltip && request->tooltip[0]) {
    if (tips.empty()) tips.emplace_back("--");
    tips.emplace_back(request->tooltip);
    item.tooltip = static_cast<int32_t>(tips.size() - 1);
  }
  if (request->make_grayed && item.kind == BUTTON) item.grayed = gdi_object::create_grayed_bitmap(item.bitmap, AUTOMATIC);
  items.push_back(item);
  layout_needed = true;
  InvalidateRect(hwnd, nullptr, TRUE);
  return 0;
}

LRESULT tool_control::private_message(wm_packet_s* p, int* code) {
  int result = 0;
  switch (p->message) {
    case ADD: {
      const uint32_t kind = static_cast<uint32_t>(p->wparam) & 0xF0000;
      if (kind) {
        tc_add_request_s request{REQUEST_SIZE, kind, static_cast<uint32_t>(p->wparam & 0xFFFF), 0, 0, nullptr,
                                 nullptr, nullptr};
        if (kind == FROM_FILE) request.path = reinterpret_cast<const char*>(p->lparam);
        if (kind == BUTTON) request.bitmap = reinterpret_cast<HBITMAP>(p->lparam);
        if (kind == SPACER || kind == SEPARATOR) request.spacer_width = static_cast<int32_t>(p->lparam);
        result = add_item(&request);
      } else {
        const auto* request = reinterpret_cast<const tc_add_request_s*>(p->lparam);
        result = !request ? ERROR_PARAMETER : request->size != REQUEST_SIZE ? ERROR_RANGE | 1 : add_item(request);
      }
      break;
    }
    case NOTHING_1:
    case NOTHING_2: break;
    case POPUP_POSITION: {
      auto* point = reinterpret_cast<POINT*>(p->lparam);
      if (!point) {
        result = ERROR_PARAMETER;
        break;
      }
      const dll_control_s* app = support::app();
      point->x = app->cf_def_popup[0];
      point->y = app->cf_def_popup[1];
      break;
    }
    case PADDING: {
      const int horizontal = static_cast<int>(static_cast<int64_t>(p->wparam));
      const int vertical = static_cast<int>(p->lparam);
      if (horizontal != -1 && (horizontal < 0 || horizontal > 20)) {
        result = ERROR_RANGE | 1;
        break;
      }
      if (vertical != -1 && (vertical < 0 || vertical > 20)) {
        result = ERROR_RANGE | 2;
        break;
      }
      if (horizontal != -1 && horizontal != padding_x) {
        padding_x = horizontal;
        layout_needed = true;
      }
      if (vertical != -1 && vertical != padding_y) {
        padding_y = vertical;
        layout_needed = true;
      }
      if (layout_needed) InvalidateRect(hwnd, nullptr, TRUE);
      break;
    }
    default:
      *code = ERROR_FUNCTION_NOT_SUPPORTED;
      return 0;
  }
  *code = result < 0 ? result : static_cast<int>(HANDLED);
  return result < 0 ? result : HANDLED;
}

void tool_control::layout() {
  int x = 0, tallest = 0;
  const tc_item_s* previous = nullptr;
  for (tc_item_s& item : items) {
    if (previous) x = previous->x + previous->width + (previous->kind == BUTTON ? padding_x : 0);
    item.x = x;
    item.y = 0;
    if (item.kind == BUTTON)
      tallest = std::max(tallest, item.height);
    else
      item.height = tallest;
    item.rect = {item.x, 0, item.x + item.width, item.height};
    previous = &item;
  }
  layout_needed = false;
}

int tool_control::paint_client(gdi_object* gdi) {
  if (layout_needed) layout();
  mrt_reset();
  theme* look = shared_theme();
  for (size_t i = 0; i < items.size(); ++i) {
    tc_item_s& item = items[i];
    if (item.kind == BUTTON) {
      HBITMAP image = item.bitmap;
      if (disabled || item.state == 1) {
        if (!item.grayed) item.grayed = gdi_object::create_grayed_bitmap(item.bitmap, AUTOMATIC);
        if (item.grayed) image = item.grayed;
      } else if (look && item.state == 2) {
        look->draw_hotlight(gdi->hdc, item.rect, 0, theme::DEFAULT_COLOR, theme::DEFAULT_COLOR);
      } else if (look && item.state == 3) {
        look->draw_pushed(gdi->hdc, item.rect, 0, theme::DEFAULT_COLOR, theme::DEFAULT_COLOR, theme::DEFAULT_COLOR);
      }
      gdi->draw_transparent_bitmap(image, item.x, item.y, AUTOMATIC);
      wfc_mrt_entry_s region{};
      region.value = item.id;
      region.rect = item.rect;
      const int32_t index = static_cast<int32_t>(i);
      std::memcpy(region.data, &index, sizeof index);
      mrt_add_region(&region);
    } else if (item.kind == SEPARATOR) {
      HPEN pen = look ? look->getsyscolorpen(COLOR_BTNSHADOW) : static_cast<HPEN>(GetStockObject(BLACK_PEN));
      HPEN old = static_cast<HPEN>(SelectObject(gdi->hdc, pen));
      const int at = item.rect.left + item.width / 2;
      MoveToEx(gdi->hdc, at, item.rect.top, nullptr);
      LineTo(gdi->hdc, at, item.rect.bottom);
      SelectObject(gdi->hdc, old);
    }
  }
  return 0;
}

int tool_control::item_of_region(int region) const {
  if (region < 0 || !region_table || region >= region_block.used) return -1;
  int32_t index = -1;
  std::memcpy(&index, region_table[region].data, sizeof index);
  return index >= 0 && index < static_cast<int>(items.size()) ? index : -1;
}

void tool_control::clear_hot() {
  bool any = false;
  for (tc_item_s& item : items)
    if (item.state == 2) {
      item.state = 0;
      any = true;
    }
  if (any) InvalidateRect(hwnd, nullptr, FALSE);
}

int tool_control::mouse_move_in_region(int, int, int, int, int region) {
  const int index = item_of_region(region);
  if (index < 0 || disabled) return 0;
  tc_item_s& item = items[static_cast<size_t>(index)];
  if (item.state == 1 || item.state == 2 || item.state == 3) return 0;
  for (tc_item_s& other : items)
    if (other.state == 2) other.state = 0;
  item.state = 2;
  InvalidateRect(hwnd, nullptr, FALSE);
  return 0;
}

int tool_control::mouse_move_region_change(int region) {
  tool_tip_close();
  const int index = item_of_region(region);
  if (index < 0) {
    clear_hot();
    return 0;
  }
  const tc_item_s& item = items[static_cast<size_t>(index)];
  if (item.tooltip > 0 && item.tooltip < static_cast<int>(tips.size())) {
    tooltip::create(item.id, tips[static_cast<size_t>(item.tooltip)].c_str(), -1, 0, 0);
    shown_tip = item.id;
    tool_tip = item.id;
  }
  return 0;
}

int tool_control::mouse_move_out_region(int, int) {
  clear_hot();
  return 0;
}

int tool_control::left_click_in_region(int) {
  clear_hot();
  const int index = item_of_region(click_region);
  if (index < 0 || disabled) return 0;
  tc_item_s& item = items[static_cast<size_t>(index)];
  if (item.kind == BUTTON && item.state == 0) {
    item.state = 3;
    pressed = index;
    InvalidateRect(hwnd, nullptr, FALSE);
  }
  return 0;
}

int tool_control::mouse_drag_general() {
  if (pressed < 0 || items[static_cast<size_t>(pressed)].kind != BUTTON) return 0;
  SetCapture(hwnd);
  MSG m{};
  while (GetMessageA(&m, nullptr, 0, 0) > 0) {
    if (m.message < WM_MOUSEFIRST || m.message > WM_MOUSELAST) {
      if (m.message == WM_CLOSE) break;
      TranslateMessage(&m);
      DispatchMessageA(&m);
      if (!IsWindow(hwnd)) return 0;
      continue;
    }
    if (m.message == WM_MOUSEMOVE && pressed >= 0) {
      POINT at{static_cast<int16_t>(LOWORD(m.lParam)), static_cast<int16_t>(HIWORD(m.lParam))};
      tc_item_s& item = items[static_cast<size_t>(pressed)];
      const int state = PtInRect(&item.rect, at) ? 3 : 2;
      if (item.state != state) {
        item.state = state;
        InvalidateRect(hwnd, nullptr, FALSE);
      }
    } else if (m.message == WM_LBUTTONUP) {
      PostMessageA(hwnd, m.message, m.wParam, m.lParam);
      break;
    }
  }
  ReleaseCapture();
  return 0;
}

int tool_control::left_button_up(int, int, int region) {
  const int index = item_of_region(region);
  if (index >= 0) {
    tc_item_s& item = items[static_cast<size_t>(index)];
    if (item.kind == BUTTON && item.state == 0 && !disabled) item.state = 2;
    if (index == pressed) {
      POINT corner{item.rect.left, item.rect.bottom};
      ClientToScreen(hwnd, &corner);
      support::app()->cf_def_popup[0] = corner.x;
      support::app()->cf_def_popup[1] = corner.y;
      item.state = 0;
      pressed = -1;
      parent_notify_with_id(0, static_cast<unsigned short>(item.id));
    }
  }
  if (pressed >= 0) items[static_cast<size_t>(pressed)].state = 0;
  pressed = -1;
  InvalidateRect(hwnd, nullptr, FALSE);
  return 0;
}

int tool_control::tool_tip_close() {
  if (shown_tip != -1) tooltip::close(shown_tip);
  shown_tip = -1;
  tool_tip = -1;
  return 0;
}

int tool_control::enable_window() {
  disabled = false;
  state_flags &= ~WS_DISABLED_STATE;
  InvalidateRect(hwnd, nullptr, TRUE);
  return 0;
}

int tool_control::disable_window() {
  if (disabled) return 0;
  for (tc_item_s& item : items)
    if (item.kind == BUTTON && !item.grayed) item.grayed = gdi_object::create_grayed_bitmap(item.bitmap, AUTOMATIC);
  disabled = true;
  InvalidateRect(hwnd, nullptr, TRUE);
  return 0;
}
