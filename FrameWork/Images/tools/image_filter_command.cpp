// The Filter commands: IMAGE_FILTER shows the filter pop-up; the others run
// one colour filter over the whole picture, previewed on a copy, and record
// the result as one whole-picture transaction.
#include <cstring>

#include "FrameWork/Images/view/image_functions.h"
#include "FrameWork/Images/view/image_view.h"
#include "FrameWork/Support/core/app_record.h"
#include "FrameWork/Support/core/mb.h"
#include "FrameWork/Support/core/mem.h"
#include "FrameWork/Support/core/result_codes.h"
#include "FrameWork/Support/ui/menu_support.h"
#include "FrameWork/Support/ui/theme.h"
#include "Platform/win/menu.h"
#include "Platform/win/window.h"
#include "Platform/win_error.h"

using namespace win;

namespace {

int filter_menu_failure(int step) {
  // Read before the message box is shown, since the calls behind it can overwrite the thread's
  // last error.
  const int error = static_cast<int>(GetLastError());
  mb::memory_user("image_view::tool_filter", step);
  return ERROR_WINDOWS_API | error;
}

}  // namespace

// The filters work on a block in memory, a 40-byte header followed by 24-bit pixels, and preview
// on a separate copy. The picture itself is written only after a filter returns zero or more; a
// negative result leaves it and the recording alone.
int image_view::tool_filter(int function, POINT* point) {
  // 1. The pop-up only; the chosen item comes back as its own function.
  if (function == image_fn::IMAGE_FILTER) {
    // Loaded on first use and kept in the view for later calls.
    if (filter_menu == nullptr) {
      filter_menu = LoadMenuA(images::instance(), "FilterMnu");
      if (filter_menu == nullptr) return filter_menu_failure(1);
    }
    // The pop-up belongs to the loaded menu, so it is not destroyed on its own.
    HMENU popup = GetSubMenu(filter_menu, 0);
    if (popup == nullptr) return filter_menu_failure(2);
    auto* menus = static_cast<menu_support*>(images::app()->menu);
    if (menus == nullptr) {
      mb::internal("image_view::tool_filter", 3, 0);
      return ERROR_CONDITION;
    }
    const POINT at = point != nullptr ? *point : POINT{0, 0};
    return menus->track_popup(popup, &at, nullptr, 0);
  }
  if (image_dc == nullptr || image_bitmap == nullptr) return ERROR_CONDITION;
  // 2.1 Floating pixels are dropped first; the filter takes the whole picture.
  if (selection.kind != SEL_NONE && edit_paste_end() != ERROR_CANCEL) {
    // Reached unless edit_paste_end() returned ERROR_CANCEL, in which case the selection stays and
    // the filter still goes on.
    selection = ie_select_s{};
    source = ie_select_s{};
    if (window != nullptr) {
      InvalidateRect(window, nullptr, TRUE);
      UpdateWindow(window);
    }
    update_frame_status(nullptr, nullptr);
  }
  // 2.2 The pixel block.
  const int width = image_info.width, height = image_info.height;
  BITMAPINFOHEADER head{};
  head.biSize = sizeof head;
  head.biWidth = width;
  head.biHeight = height;
  head.biPlanes = 1;
  head.biBitCount = 24;
  head.biCompression = BI_RGB;
  // With no buffer given, the call just fills in the header, including biSizeImage. Rows are
  // padded to four bytes: 3 pixels of 24 bits take 12 bytes, not 9.
  GetDIBits(image_dc, image_bitmap, 0, static_cast<UINT>(height), nullptr, reinterpret_cast<BITMAPINFO*>(&head),
            DIB_RGB_COLORS);
  const long long bits_size = head.biSizeImage;
  // The upper limit leaves room for the 40 header bytes, so the sum below still fits an int.
  if (bits_size <= 0 || bits_size > 0x7FFFFFFF - 40) return ERROR_WINDOWS_API | static_cast<int>(GetLastError());
  const int block_size = 40 + static_cast<int>(bits_size);
  mem_acd_s block{};
  int result = mem::alloc(&block, 1, "IV", "Filter", block_size, 0);
  if (result < 0) return result;
  auto* pixels = static_cast<unsigned char*>(block.pointer);
  GetDIBits(image_dc, image_bitmap, 0, static_cast<UINT>(height), pixels + 40, reinterpret_cast<BITMAPINFO*>(&head),
            DIB_RGB_COLORS);
  // A 24-bit image has no colour table, so the pixels follow the header directly at byte 40.
  std::memcpy(pixels, &head, 40);
  // 2.3 The copy the view shows while a filter previews.
  preview_dc = CreateCompatibleDC(image_dc);
  // Made compatible with the picture's context: a new memory context holds a monochrome bitmap,
  // and the copy would come out monochrome too.
  preview_bitmap = CreateCompatibleBitmap(image_dc, width, height);
  SelectObject(preview_dc, preview_bitmap);
  BitBlt(preview_dc, 0, 0, width, height, image_dc, 0, 0, SRCCOPY);
  // 2.4 Any other function (the user-defined filter) changes no pixel.
  switch (function) {
    case image_fn::IMAGE_FILTER_CONTRAST:
      result = tool_filter_brightnesscontrast(preview_dc, preview_bitmap, pixels, block_size);
      break;
    case image_fn::IMAGE_FILTER_COLORS:
      result = tool_filter_colorlevel(preview_dc, preview_bitmap, pixels, block_size);
      break;
    case image_fn::IMAGE_FILTER_GRAYSCALE:
      result = tool_filter_grayscale(preview_dc, preview_bitmap, pixels, block_size);
      break;
    case image_fn::IMAGE_FILTER_INVERT:
      result = tool_filter_invert(preview_dc, preview_bitmap, pixels, block_size);
      break;
    default: result = 0; break;
  }
  // 2.5 One whole-picture copy in the recording.
  if (result >= 0) {
    // The result comes from the block, not from the preview copy, and must be in the picture
    // before the recording copies it below.
    SetDIBits(image_dc, image_bitmap, 0, static_cast<UINT>(height), pixels + 40,
              reinterpret_cast<const BITMAPINFO*>(pixels), DIB_RGB_COLORS);
    undo_start_transaction();
    BitBlt(undo_meta, 0, 0, width, height, image_dc, 0, 0, SRCCOPY);
    undo_finish_transaction(1);
    result = 0;
  }
  // 2.6
  SelectObject(preview_dc, theme::getstockbmp());
  // The stock bitmap was selected first because GDI does not delete a bitmap that is still
  // selected into a context.
  DeleteObject(preview_bitmap);
  DeleteDC(preview_dc);
  preview_dc = nullptr;
  preview_bitmap = nullptr;
  mem::release(&block);
  // Redrawn after a failure as well, so that no preview stays on the screen.
  if (window != nullptr) {
    InvalidateRect(window, nullptr, TRUE);
    UpdateWindow(window);
  }
  return result;
}
