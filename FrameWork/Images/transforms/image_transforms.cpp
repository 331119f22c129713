// The picture's geometry changes: stretched to a new size, a canvas grown
// or shrunk around an anchor, cropped to the selection, and flipped and
// rotated by any angle. Each is one undo step that records the new picture
// and the old size, and leaves no selection.
#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <cstring>
#include <vector>

#include "FrameWork/Images/documents/image_documents.h"
#include "FrameWork/Images/transforms/image_rotation.h"
#include "FrameWork/Images/transforms/iv_transform_dialogs.h"
#include "FrameWork/Images/view/image_view.h"
#include "FrameWork/Support/core/mb.h"
#include "FrameWork/Support/core/result_codes.h"
#include "FrameWork/Support/ui/theme.h"
#include "Platform/win/window.h"
#include "Platform/win_error.h"

using namespace win;

namespace {

// The value of Win32's ERROR_NOT_ENOUGH_MEMORY. It stands in when the system gives no reason, and
// is the reason reported when a size is refused.
constexpr int WINDOWS_NOT_ENOUGH_MEMORY = 8;

// A failed creation: the memory message, and the system's reason.
int transform_memory_failure(const char* where, int step) {
  // Read before the message is shown, which could itself change the thread's last error.
  int error = static_cast<int>(GetLastError());
  if (error == 0) error = WINDOWS_NOT_ENOUGH_MEMORY;
  mb::memory_user(where, step);
  return ERROR_WINDOWS_API | error;
}

// A size the working bitmap may take; larger ones are refused before any
// allocation, with the memory message.
bool transform_size_allowed(int width, int height) { return image_documents::size_allowed(height, width); }

// Where the anchor places the old picture in the new canvas.
POINT anchor_position(int anchor, int dx, int dy) {
  // Anchors 0 to 8 number a three by three grid row by row from the top left; other values fall
  // back to the top left. Anchor 5 is column 2, row 1, giving (dx, dy / 2). When the canvas
  // shrinks dx and dy are negative: anchor 4 with dx = -40 places the picture at -20 and cuts 20
  // columns from either side.
  if (anchor < 0 || anchor > 8) return POINT{0, 0};
  const int column = anchor % 3, row = anchor / 3;
  return POINT{column == 0 ? 0 : column == 1 ? dx / 2 : dx, row == 0 ? 0 : row == 1 ? dy / 2 : dy};
}

// The stretch choice sits in bits 4 to 7 of the mode, above the four bits that hold the canvas
// anchor. 0x20 gives 2, BLACKONWHITE; 0 and unlisted values give HALFTONE.
int stretch_mode_of(uint32_t mode) {
  switch ((mode >> 4) & 0xF) {
    case 1: return COLORONCOLOR;
    case 2: return BLACKONWHITE;
    default: return HALFTONE;
  }
}

// The 24-bit rows of a bitmap (bottom-up), read through a DC.
bool read_rows(HDC dc, HBITMAP bitmap, int width, int height, std::vector<uint8_t>* rows) {
  BITMAPINFO info{};
  // A positive height asks for bottom-up rows, the order rotate_rows counts in. 40 is the size of
  // the header.
  info.bmiHeader = BITMAPINFOHEADER{40, width, height, 1, 24, BI_RGB, 0, 0, 0, 0, 0};
  rows->assign(static_cast<size_t>(rotation_stride(width)) * static_cast<size_t>(height), 0);
  // GetDIBits returns the number of rows copied, so a partial read counts as a failure too.
  return GetDIBits(dc, bitmap, 0, static_cast<UINT>(height), rows->data(), &info, DIB_RGB_COLORS) == height;
}

}  // namespace

// Takes over source_dc and new_bitmap. The caller must already have selected new_bitmap into
// image_dc and the old bitmap into source_dc.
void image_view::finish_geometry_change(HDC source_dc, HBITMAP new_bitmap, int width, int height) {
  // 9. The old bitmap goes with its DC; the new one is the picture.
  selection = ie_select_s{};
  source = ie_select_s{};
  image_info.width = width;
  image_info.height = height;
  // GDI does not delete a bitmap that is still selected into a DC, so a stock bitmap takes its
  // place first. Only then are the DC and the old bitmap deleted and the member replaced.
  SelectObject(source_dc, theme::getstockbmp());
  DeleteDC(source_dc);
  DeleteObject(image_bitmap);
  image_bitmap = new_bitmap;
  // 10.
  extent_y = height * zoom / 100;
  // The zoom is a percentage and the division drops the fraction: 301 pixels at 50 give 150.
  extent_x = width * zoom / 100;
  origin_x = origin_y = 0;
}

// RESIZE_CROP takes its size from the selection and ignores the width and height passed in. For
// the other modes a zero in either one opens the dialog, which may also change the mode. Returns 0
// or an error code.
int image_view::tool_resize(int width, int height, uint32_t mode) {
  if (image_dc == nullptr || image_bitmap == nullptr || undo_meta == nullptr) return ERROR_CONDITION;
  const int old_width = image_info.width, old_height = image_info.height;
  POINT from{0, 0};
  // 1. and 2.
  if (mode == RESIZE_CROP) {
    // The selection's corners may come in either order, hence the absolute differences and minima.
    // Left 90 and right 30 give width 60, copied from x = 30.
    width = std::abs(selection.left - selection.right);
    height = std::abs(selection.top - selection.bottom);
    from = POINT{std::min(selection.left, selection.right), std::min(selection.top, selection.bottom)};
    if (selection.kind == SEL_NONE || width == 0 || height == 0) return ERROR_PARAMETER;
  } else if (width == 0 || height == 0) {
    // The dialog starts from the current size.
    height = old_height, width = old_width;
    const int asked = ask_resize_props(this, &mode, &height, &width);
    if (asked < 0) return asked;
  }
  // Comes after the dialog, so sizes entered there are checked as well.
  if (width < 0 || height < 0) return ERROR_PARAMETER;
  if (!transform_size_allowed(width, height)) {
    mb::memory_user("image_view::tool_resize", 1);
    return ERROR_WINDOWS_API | WINDOWS_NOT_ENOUGH_MEMORY;
  }
  // 3.
  HDC source_dc = CreateCompatibleDC(image_dc);
  if (source_dc == nullptr) return transform_memory_failure("image_view::tool_resize", 2);
  // Made from image_dc, because a new memory DC holds a monochrome bitmap and one made from
  // source_dc would lose the colours. Both objects are created before the transaction opens, so a
  // failure leaves the picture and the undo list alone.
  HBITMAP new_bitmap = CreateCompatibleBitmap(image_dc, width, height);
  if (new_bitmap == nullptr) {
    DeleteDC(source_dc);
    return transform_memory_failure("image_view::tool_resize", 3);
  }
  // 4.
  undo_start_transaction();
  // The order matters: a bitmap can be selected into only one DC at a time, so image_dc has to let
  // go of the old one before source_dc can take it.
  SelectObject(image_dc, new_bitmap);
  SelectObject(source_dc, image_bitmap);
  if (mode & RESIZE_IMAGE) {
    // 5.
    const int stretch = stretch_mode_of(mode);
    // Drawn twice, on the picture and on the recording that undo replays.
    for (HDC dc : {image_dc, undo_meta}) {
      // The layer keeps no brush origin to reset for the halftone mode.
      SetStretchBltMode(dc, stretch);
      StretchBlt(dc, 0, 0, width, height, source_dc, 0, 0, old_width, old_height, SRCCOPY);
    }
  } else if (mode & RESIZE_CANVAS) {
    // 6.
    HBRUSH background = CreateSolidBrush(cBackColor);
    const RECT all{0, 0, width, height};
    // The low four bits of the mode are the anchor. From 100 to 160 wide with anchor 4 the old
    // picture starts at x = 30.
    const POINT at = anchor_position(static_cast<int>(mode & 0xF), width - old_width, height - old_height);
    for (HDC dc : {image_dc, undo_meta}) {
      // The fill covers the whole canvas and must come first, or it would hide the copied picture.
      FillRect(dc, &all, background);
      BitBlt(dc, at.x, at.y, old_width, old_height, source_dc, 0, 0, SRCCOPY);
    }
    DeleteObject(background);
  } else {
    // 7.
    for (HDC dc : {image_dc, undo_meta}) BitBlt(dc, 0, 0, width, height, source_dc, from.x, from.y, SRCCOPY);
  }
  // 8.
  new_undo_entry()->height_before = old_height;
  // The old size is stored while the transaction is open and before finish_geometry_change
  // overwrites image_info.
  new_undo_entry()->width_before = old_width;
  undo_finish_transaction(1);
  finish_geometry_change(source_dc, new_bitmap, width, height);
  if (window != nullptr) {
    InvalidateRect(window, nullptr, TRUE);
    UpdateWindow(window);
  }
  scrollbar_update(1);
  update_frame_status(nullptr, nullptr);
  return 0;
}

// A flip of -1 means nothing was chosen yet and opens the dialog, which may set the angle, flip
// and expand. With expand other than 1 the size stays and the existing bitmap is redrawn in place.
int image_view::tool_rotate(double angle, int flip, int expand) {
  if (image_dc == nullptr || image_bitmap == nullptr || undo_meta == nullptr) return ERROR_CONDITION;
  // 1.
  if (flip == -1) {
    const int asked = ask_rotate(this, &angle, &flip, &expand);
    if (asked < 0) return asked;
  }
  // An infinite or NaN angle would make the sine and cosine NaN, and the result size is cast from
  // them to int.
  if (!std::isfinite(angle)) return ERROR_PARAMETER;
  const int width = image_info.width, height = image_info.height;
  // 2. - 6. The size of the result.
  const rotation_geometry_s geometry = rotation_geometry(width, height, angle, expand);
  // Checked on the grown size, which can exceed the source: 100 by 100 at 45 degrees becomes 141
  // by 141.
  if (!transform_size_allowed(geometry.width, geometry.height)) {
    mb::memory_user("image_view::tool_rotate", 1);
    return ERROR_WINDOWS_API | WINDOWS_NOT_ENOUGH_MEMORY;
  }
  std::vector<uint8_t> source_rows, target_rows;
  // Takes a copy of the pixels, so the later write may go to the same bitmap when the size is
  // kept.
  if (!read_rows(image_dc, image_bitmap, width, height, &source_rows))
    return transform_memory_failure("image_view::tool_rotate", 2);
  HDC source_dc = nullptr;
  HBITMAP new_bitmap = nullptr;
  if (expand == 1) {
    source_dc = CreateCompatibleDC(image_dc);
    if (source_dc == nullptr) return transform_memory_failure("image_view::tool_rotate", 3);
    new_bitmap = CreateCompatibleBitmap(image_dc, geometry.width, geometry.height);
    if (new_bitmap == nullptr) {
      DeleteDC(source_dc);
      return transform_memory_failure("image_view::tool_rotate", 4);
    }
  }
  // 7. - 10. Flipped and rotated, the uncovered parts in the background.
  target_rows.assign(static_cast<size_t>(rotation_stride(geometry.width)) * static_cast<size_t>(geometry.height), 0);
  // 24-bit rows store blue first, while a COLORREF has red in its lowest byte. RGB(255, 128, 0)
  // becomes {0, 128, 255}.
  const uint8_t background[3] = {static_cast<uint8_t>(GetBValue(cBackColor)), static_cast<uint8_t>(GetGValue(cBackColor)),
                                static_cast<uint8_t>(GetRValue(cBackColor))};
  rotate_rows(rotation_rows_s{source_rows.data(), width, height, rotation_stride(width)},
              rotation_rows_s{target_rows.data(), geometry.width, geometry.height, rotation_stride(geometry.width)},
              geometry, flip, background);
  // Opened only after the steps that can return an error, so none of those returns leaves a
  // transaction open.
  undo_start_transaction();
  if (expand == 1) {
    SelectObject(image_dc, new_bitmap);
    SelectObject(source_dc, image_bitmap);
  }
  // 11.
  BITMAPINFO info{};
  info.bmiHeader = BITMAPINFOHEADER{40, geometry.width, geometry.height, 1, 24, BI_RGB, 0, 0, 0, 0, 0};
  SetDIBits(image_dc, expand == 1 ? new_bitmap : image_bitmap, 0, static_cast<UINT>(geometry.height),
            target_rows.data(), &info, DIB_RGB_COLORS);
  // The recording receives the finished pixels, so undo can replay the step without rotating
  // again.
  BitBlt(undo_meta, 0, 0, geometry.width, geometry.height, image_dc, 0, 0, SRCCOPY);
  // 13.
  if (expand == 1) {
    new_undo_entry()->height_before = height;
    new_undo_entry()->width_before = width;
  }
  undo_finish_transaction(1);
  // Also needed when the size is kept, where finish_geometry_change is not called.
  selection = ie_select_s{};
  source = ie_select_s{};
  // 14.
  if (expand == 1) {
    // Runs before the display and scrollbar updates, so they work from the new size and origin.
    finish_geometry_change(source_dc, new_bitmap, geometry.width, geometry.height);
    viewport_update_display();
    scrollbar_update(1);
  } else {
    viewport_update_display();
  }
  // 15.
  update_frame_status(nullptr, nullptr);
  return 0;
}
