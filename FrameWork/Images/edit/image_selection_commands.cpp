// Select All and Select Reset, each one selection step of the history, and
// the selection's pop-up menu.
#include "FrameWork/Images/view/image_view.h"
#include "FrameWork/Support/core/app_record.h"
#include "FrameWork/Support/core/mb.h"
#include "FrameWork/Support/core/result_codes.h"
#include "FrameWork/Support/ui/menu_support.h"
#include "Platform/win/menu.h"
#include "Platform/win/window.h"

using namespace win;

// Changes the selection as a whole and offers its menu. Select All and Select Reset first let
// edit_paste_end deal with a floating paste, then set selection and source together. They record a
// step of their own only when edit_paste_end answered ERROR_CANCEL, and repaint in either case.
int image_view::edit_select_all(int reset) {
  const int width = image_info.width, height = image_info.height;
  if (reset == 0) {
    bool dropped = false, already = false;
    if (selection.kind != SEL_NONE) {
      dropped = edit_paste_end() != ERROR_CANCEL;
      if (!dropped) {
        clip_file_index = 0xFFFF;
        // Selecting everything twice adds no second step: on a 40 by 30 picture the box is already
        // 0, 0, 40, 30.
        already = selection.kind == SEL_AREA && selection.top == 0 && selection.left == 0 &&
                  selection.right == width && selection.bottom == height;
      }
    }
    selection = ie_select_s{SEL_AREA, 0, 0, width, height};
    source = selection;
    if (!dropped && !already) undo_select_transaction();
  } else if (selection.kind != SEL_NONE) {
    const bool dropped = edit_paste_end() != ERROR_CANCEL;
    selection = source = ie_select_s{};
    if (!dropped) {
      undo_select_transaction();
      clip_file_index = 0xFFFF;
    }
  }
  if (window != nullptr) {
    InvalidateRect(window, nullptr, TRUE);
    UpdateWindow(window);
  }
  update_frame_status(nullptr, nullptr);
  return 0;
}

int image_view::edit_select_popup(POINT* point) {
  auto* menus = static_cast<menu_support*>(images::app()->menu);
  if (menus == nullptr) {
    mb::internal("image_view::select_popup", 1, 0);
    return ERROR_CONDITION;
  }
  HMENU menu = LoadMenuA(images::instance(), "SelectPopup");
  if (menu == nullptr) {
    // Read before the message is shown, because later API calls can overwrite it.
    const int error = static_cast<int>(GetLastError());
    mb::internal("image_view::select_popup", 2, error);
    return ERROR_WINDOWS_API | error;
  }
  const POINT at = point != nullptr ? *point : POINT{0, 0};
  const int result = menus->track_popup(GetSubMenu(menu, 0), &at, window, 0);
  // Destroys the submenu as well, so it has to wait until track_popup has returned.
  DestroyMenu(menu);
  // Just codes from 0xC0000000 up are passed on as failures; any other result, even a negative one
  // such as 0x80000001, becomes 0.
  return result < 0 && static_cast<uint32_t>(result) >= 0xC0000000u ? result : 0;
}
