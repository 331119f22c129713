// The window procedure of "img_preview_control": its data kept as the
// window's user pointer, the picture fitted into the client area (or "No
// Preview"), file names set as its text, and the large preview opened
// beside it on a double click, which borrows the picture and tells its
// partner when it goes.
#include <algorithm>
#include <new>

#include "FrameWork/Graphics/preview/image_preview.h"
#include "FrameWork/Support/core/mb.h"
#include "FrameWork/Support/core/result_codes.h"
#include "FrameWork/Support/ui/gdi_object.h"
#include "FrameWork/Support/ui/theme.h"
#include "FrameWork/Support/ui/wfc.h"
#include "Platform/win/gdi.h"
#include "Platform/win/input.h"
#include "Platform/win/message.h"
#include "Platform/win/window.h"

using namespace win;

namespace {

struct preview_data_s {
  HWND partner;
  HWND window;
  HWND large_preview;
  image* picture;
  int is_large_preview;
  int owns_image;
};

preview_data_s* data_of(HWND window) { return static_cast<preview_data_s*>(wfc::get_window_user_pointer(window)); }

void free_owned(preview_data_s* data) {
  if (data->owns_image && data->picture) {
    data->picture->release();
    delete data->picture;
  }
  data->picture = nullptr;
  data->owns_image = 0;
}

void close_large_preview(preview_data_s* data) {
  if (data->large_preview) SendMessageA(data->large_preview, WM_CLOSE, 0, 0);
}

LRESULT on_create(HWND window) {
  if (data_of(window)) {
    mb::internal("ImgPreviewProc", 1, -1);
    return -1;
  }
  auto* data = new (std::nothrow) preview_data_s{GetParent(window), window, nullptr, nullptr, 0, 0};
  if (!data) return -1;
  int result = wfc::set_window_user_pointer(window, data);
  if (result < 0) {
    mb::internal("img_preview_control::wm_create", 1, result);
    delete data;
    return -1;
  }
  return 0;
}

void on_paint(HWND window, preview_data_s* data) {
  gdi_object gdi;
  if (gdi.set_up_for_paint(window) < 0) return;
  RECT client{};
  GetClientRect(window, &client);
  gdi.fill_rect(&client, RGB(255, 255, 255));
  if (data->picture && data->picture->bitmap && data->picture->width > 0 && data->picture->height > 0) {
    data->picture->drawto(gdi.hdc, client, client,
                          IMAGE_DRAW_KEEP_ASPECT | IMAGE_DRAW_CENTRE | IMAGE_DRAW_TRANSPARENCY);
    return;
  }
  if (gdi.theme_pointer) gdi.set_font(gdi.theme_pointer->getfont(0));
  gdi.text_set_color(0);
  gdi.text_set_align(TA_CENTER);
  char text[] = "No Preview";
  gdi.text_draw(client.right / 2, client.bottom / 2 - gdi.text_measure_height() / 2, text, -1);
}

// The large preview: the picture at its size (scaled down to fit the work
// area), beside the control and inside the work area.
void open_large_preview(HWND window, preview_data_s* data) {
  RECT work{};
  SystemParametersInfoA(SPI_GETWORKAREA, 0, &work, 0);
  const int frame_x = GetSystemMetrics(SM_CXDLGFRAME), frame_y = GetSystemMetrics(SM_CYDLGFRAME);
  const int caption = GetSystemMetrics(SM_CYSMCAPTION);
  // 1. The usable area.
  RECT usable = work;
  usable.right -= 2 * frame_x;
  usable.bottom -= caption + 2 * frame_y;
  const int usable_width = std::max<int>(usable.right - usable.left, 1);
  const int usable_height = std::max<int>(usable.bottom - usable.top, 1);
  // 2. The picture's size.
  int width = std::max(data->picture->width, 1), height = std::max(data->picture->height, 1);
  if (width >= usable_width || height >= usable_height) {
    const double scale = std::min(static_cast<double>(usable_width) / width, static_cast<double>(usable_height) / height);
    width = static_cast<int>(width * scale);
    height = static_cast<int>(height * scale);
  }
  // 3 and 4. The window's size and place.
  const int window_width = width + 2 * frame_x, window_height = height + 2 * frame_y + caption;
  RECT control{};
  GetWindowRect(window, &control);
  int y = (control.top + control.bottom) / 2 - window_height / 2;
  int x = control.right + 5;
  if (x + window_width > usable.right) x = usable.right - window_width;
  if (y + window_height > usable.bottom) y = usable.bottom - window_height;
  if (x <= 0) x = 1;
  if (y <= 0) y = 1;
  // 5 and 6. The window, borrowing the control's picture.
  HWND large = CreateWindowExA(WS_EX_WINDOWEDGE | WS_EX_TOOLWINDOW, IMAGE_PREVIEW_CLASS, "Large Preview",
                               WS_POPUPWINDOW | WS_VISIBLE | WS_DLGFRAME | WS_THICKFRAME, x, y, window_width,
                               window_height, window, nullptr, nullptr, nullptr);
  if (!large) {
    mb::internal("img_preview_control::wm_double_click", -1, static_cast<int>(GetLastError()));
    return;
  }
  data->large_preview = large;
  SendMessageA(large, IPC_SET_PARTNER, reinterpret_cast<WPARAM>(window), 0);
  SendMessageA(large, IPC_SET_IMAGE, reinterpret_cast<WPARAM>(data->picture), 0);
}

}  // namespace

LRESULT img_preview_control_procedure(HWND window, UINT message, WPARAM wparam, LPARAM lparam) {
  if (message == WM_CREATE) return on_create(window);
  preview_data_s* data = data_of(window);
  if (!data) return DefWindowProcA(window, message, wparam, lparam);
  switch (message) {
    case WM_SIZE:
      InvalidateRect(window, nullptr, TRUE);
      return 0;
    case WM_SETTEXT: {
      const char* name = reinterpret_cast<const char*>(lparam);
      if (!name) {
        mb::internal("WM_SETTEXT", 1, -1);
        return static_cast<LRESULT>(static_cast<uint32_t>(ERROR_PARAMETER | 2));
      }
      free_owned(data);
      if (*name) {
        auto* picture = new (std::nothrow) image;
        if (picture && picture->load(name, 1) >= 0) {
          data->picture = picture;
          data->owns_image = 1;
        } else {
          delete picture;
        }
      }
      InvalidateRect(window, nullptr, TRUE);
      close_large_preview(data);
      return DefWindowProcA(window, message, wparam, lparam);
    }
    case WM_PAINT:
      on_paint(window, data);
      return 0;
    case WM_LBUTTONDBLCLK:
      if (!data->is_large_preview && data->picture && !data->large_preview) open_large_preview(window, data);
      return 0;
    case IPC_SET_IMAGE:
      free_owned(data);
      data->picture = reinterpret_cast<image*>(wparam);
      InvalidateRect(window, nullptr, TRUE);
      close_large_preview(data);
      return 0;
    case IPC_GET_IMAGE:
      return reinterpret_cast<LRESULT>(data->picture);
    case IPC_SET_PARTNER:
      data->partner = reinterpret_cast<HWND>(wparam);
      data->is_large_preview = 1;
      return 0;
    case IPC_PARTNER_CLOSED:
      data->large_preview = nullptr;
      return 0;
    case WM_NCDESTROY: {
      if (data->is_large_preview && data->partner) SendMessageA(data->partner, IPC_PARTNER_CLOSED, 0, 0);
      wfc::set_window_user_pointer(window, nullptr);
      free_owned(data);
      delete data;
      return DefWindowProcA(window, message, wparam, lparam);
    }
    default:
      return DefWindowProcA(window, message, wparam, lparam);
  }
}
