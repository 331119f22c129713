// The Resize Image, Resize Canvas and Rotate/Flip Image dialogs: linked
// pixel and percent fields with the aspect ratio kept on request, the
// anchor grid, "Use Last", and the rotation's small preview.
#include "FrameWork/Images/transforms/iv_transform_dialogs.h"

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>

#include "FrameWork/Images/documents/image_documents.h"
#include "FrameWork/Images/view/image_view.h"
#include "FrameWork/Support/core/mb.h"
#include "FrameWork/Support/core/result_codes.h"
#include "FrameWork/Support/core/string_table.h"
#include "FrameWork/Support/strings/xstring_number_text.h"
#include "FrameWork/Support/ui/dialog.h"
#include "Platform/win/controls.h"
#include "Platform/win/gdi.h"
#include "Platform/win/message.h"
#include "Platform/win/window.h"

using namespace win;

namespace {

// Puts up the modal dialogs that supply a new size or a rotation, and hands the answer back
// through pointers. Each ask function builds a page, runs it with box.open() and copies the page's
// public values only when the result is not negative. While a page is open, load() fills its
// controls, action() reacts to their notifications, and ok() reads the controls into those public
// values. The resize page also writes its result to a record kept for the process, which a later
// run offers again, so the picture and canvas dialogs each need their own record.
enum : int {
  IVR_HEIGHT = 201,
  IVR_WIDTH = 202,
  IVR_HEIGHT_PERCENT = 203,
  IVR_WIDTH_PERCENT = 204,
  IVR_HEIGHT_SPIN = 301,
  IVR_WIDTH_SPIN = 302,
  IVR_HEIGHT_PERCENT_SPIN = 303,
  IVR_WIDTH_PERCENT_SPIN = 304,
  IVR_ASPECT = 401,
  IVR_QUALITY = 501,
  IVR_ANCHOR = 502,
  IVR_PREVIOUS = 551,
  IVR_USE_LAST = 552,
  // Nine consecutive ids, row by row from the top left: 105 is 101 + 4, the middle. The button's
  // offset, the list item and the anchor bits of the mode word are one and the same number.
  IVR_FIRST_ANCHOR_BUTTON = 101,
  // The first text of a run: item n of the list has the text 1130 + n, and the mode word's quality
  // bits index the same run. The anchor texts work alike from 1135.
  IVR_QUALITY_TEXTS = 1130,
  IVR_ANCHOR_TEXTS = 1135,
};
// Numbers such as 201, 301 and 501 are also used by the resize dialogs for other controls, so an
// id has a meaning only together with its page.
enum : int {
  IVROT_NO_CHANGE = 501,
  IVROT_FLIP_HORIZONTAL = 502,
  IVROT_FLIP_VERTICAL = 503,
  IVROT_KEEP_SIZE = 505,
  IVROT_EXPAND = 506,
  IVROT_ANGLE = 201,
  IVROT_ANGLE_SPIN = 301,
  IVROT_PREVIEW = 601,
  IVROT_ANGLE_MESSAGE = 1010,
};
constexpr int IVR_SIZE_LIMIT = 120000;

// The pictures of the anchor grid, by direction from the anchor (row and
// column offsets -1 .. 1); the centre is the anchor itself.
const char* const ANCHOR_PICTURES[3][3] = {
    {"TOPLEFT_BMP", "TOP_BMP", "TOPRIGHT_BMP"},
    {"MIDDLELEFT_BMP", "MIDDLE", "MIDDLERIGHT_BMP"},
    {"BOTTOMLEFT_BMP", "BOTTOM", "BOTTOMRIGHT_BMP"},
};

bool ivr_checked(HWND page, int id) { return SendDlgItemMessageA(page, id, BM_GETCHECK, 0, 0) == BST_CHECKED; }

// An empty field, or text that does not begin with a number, reads as 0, and a fraction is
// dropped: "12.7" gives 12.
int ivr_number(HWND page, int id) {
  char text[32] = "";
  GetDlgItemTextA(page, id, text, sizeof text);
  return std::atoi(text);
}

void ivr_set_number(HWND page, int id, long long value) {
  char text[32];
  std::snprintf(text, sizeof text, "%lld", value);
  SetDlgItemTextA(page, id, text);
}

// Adding a half and cutting the fraction rounds to the nearest for values from 0 up: 49.5 becomes
// 50.
long long ivr_rounded(double value) { return static_cast<long long>(value + 0.5); }
// Only an exact 0 is raised to 1; a negative value passes through unchanged.
long long at_least_one(long long value) { return value == 0 ? 1 : value; }

std::string module_string(int id) {
  const char* text = support::load_module_string(images::instance(), id);
  return text != nullptr ? text : "";
}

// The four number fields are kept in step by follow_field(), which action() calls for a change the
// user made. The busy flag tells such a change from one the page makes itself.
class iv_resize_props : public dialog_page {
 public:
  // The aspect is width per height of the size passed in, 2.0 for 200 by 100, and stays fixed
  // while the dialog is open. A height of 0 would divide by zero, so it gives 1.0.
  iv_resize_props(image_view* owner, uint32_t mode_word, int h, int w)
      : mode(mode_word), canvas((mode_word & RESIZE_CANVAS) != 0), height(h), width(w), view(owner),
        aspect(h > 0 ? static_cast<double>(w) / h : 1.0) {
    std::snprintf(template_name, sizeof template_name, "%s", canvas ? "IVResizeCanvasDlg" : "IVResizeImageDlg");
    module = images::instance();
  }

  int load() override {
    // Filling an edit field raises EN_CHANGE; busy keeps action() from recalculating fields that
    // are only half filled.
    busy = 1;
    tc_set(IVR_HEIGHT, height);
    tc_set(IVR_WIDTH, width);
    tc_set(IVR_HEIGHT_PERCENT, 100);
    tc_set(IVR_WIDTH_PERCENT, 100);
    bc_set(IVR_ASPECT, 1);
    busy = 0;
    // The pixel limits are past the 16-bit range of udc_set_range.
    for (int id : {IVR_HEIGHT_SPIN, IVR_WIDTH_SPIN})
      SendDlgItemMessageA(hw_page, id, UDM_SETRANGE32, 1, IVR_SIZE_LIMIT);
    for (int id : {IVR_HEIGHT_PERCENT_SPIN, IVR_WIDTH_PERCENT_SPIN}) SendDlgItemMessageA(hw_page, id, UDM_SETRANGE32, 1, 500);
    if (canvas) {
      cb_load_list(images::instance(), IVR_ANCHOR, IVR_ANCHOR_TEXTS);
      cb_select_lb_item(IVR_ANCHOR, 0);
      for (int row = 0; row < 3; ++row)
        for (int column = 0; column < 3; ++column)
          pictures[row][column] =
              static_cast<HBITMAP>(LoadImageA(images::instance(), ANCHOR_PICTURES[row][column], IMAGE_BITMAP, 0, 0, 0));
      // Has to come after the pictures are loaded, since it hands their handles to the buttons.
      show_anchor(0);
    } else {
      cb_load_list(images::instance(), IVR_QUALITY, IVR_QUALITY_TEXTS);
      cb_select_lb_item(IVR_QUALITY, 0);
    }
    // A mode of 0 marks a record not filled yet. The anchor sits in the low four bits and the
    // quality in the next four, so 0x10 in the quality bits picks text 1131.
    const resize_triple_s& last = canvas ? last_canvas_resize() : last_image_resize();
    if (last.mode != 0) {
      const std::string how = canvas ? module_string(IVR_ANCHOR_TEXTS + static_cast<int>(last.mode & 0xF))
                                     : module_string(IVR_QUALITY_TEXTS + static_cast<int>((last.mode >> 4) & 0xF));
      tc_printf(IVR_PREVIOUS, canvas ? "Previous W:%d x H:%d from %s" : "Previous W:%d x H:%d as %s", last.width,
                last.height, how.c_str());
    } else {
      tc_set(IVR_PREVIOUS, "(not available)");
      ctrl_disable(IVR_USE_LAST);
    }
    return 1;
  }

  int action() override {
    switch (c_id) {
      case IVR_HEIGHT:
      case IVR_WIDTH:
      case IVR_HEIGHT_PERCENT:
      case IVR_WIDTH_PERCENT:
        // follow_field() writes to the other fields, and each write raises EN_CHANGE again.
        // Without the flag those changes would call back into follow_field() and rounding could
        // alter the number being typed.
        if (c_ac == EN_CHANGE && !busy) {
          busy = 1;
          follow_field(c_id);
          busy = 0;
        }
        return 0;
      case IVR_ANCHOR:
        if (c_ac == CBN_SELCHANGE) show_anchor(cb_get_lb_current_selection(IVR_ANCHOR));
        return 0;
      case IVR_USE_LAST: {
        const resize_triple_s& last = canvas ? last_canvas_resize() : last_image_resize();
        if (last.mode == 0) return 0;
        // The remembered values go straight into the public members, so whatever stands in the
        // fields has no effect.
        mode = last.mode, height = last.height, width = last.width;
        exit_dialog(1);
        return 0;
      }
      default:
        // A grid button selects the matching list item as well, because ok() reads the anchor from
        // the list and not from the buttons.
        if (c_id >= IVR_FIRST_ANCHOR_BUTTON && c_id < IVR_FIRST_ANCHOR_BUTTON + 9 && canvas) {
          cb_select_lb_item(IVR_ANCHOR, c_id - IVR_FIRST_ANCHOR_BUTTON);
          show_anchor(c_id - IVR_FIRST_ANCHOR_BUTTON);
        }
        return 0;
    }
  }

  int validate() override { return image_documents::validate_size_fields(this); }

  int ok() override {
    height = ivr_number(hw_page, IVR_HEIGHT);
    width = ivr_number(hw_page, IVR_WIDTH);
    if (canvas) {
      // With nothing selected the list gives a negative index, which counts as item 0.
      const int item = std::max(cb_get_lb_current_selection(IVR_ANCHOR), 0);
      // Only the anchor bits are replaced; the canvas bit and the rest of the mode word stay. The
      // quality below is stored the same way, four bits higher: item 1 becomes 0x10.
      mode = (mode & ~0xFu) | static_cast<uint32_t>(item & 0xF);
    } else {
      const int item = std::max(cb_get_lb_current_selection(IVR_QUALITY), 0);
      mode = (mode & ~0xF0u) | (static_cast<uint32_t>(item & 0xF) << 4);
    }
    (canvas ? last_canvas_resize() : last_image_resize()) = resize_triple_s{mode, height, width};
    return 0;
  }

  // The buttons are only lent the bitmaps, so the page deletes them. Clearing each handle makes a
  // second call harmless.
  int destroy() override {
    for (auto& row : pictures)
      for (HBITMAP& picture : row) {
        if (picture != nullptr) DeleteObject(picture);
        picture = nullptr;
      }
    return 0;
  }

  uint32_t mode;
  bool canvas;
  int height, width;

 private:
  // One field changed: the others follow.
  void follow_field(int id) {
    // Percentages refer to the picture's present size, while the aspect comes from the size the
    // dialog was started with.
    const int old_height = view->image_info.height, old_width = view->image_info.width;
    const bool keep = ivr_checked(hw_page, IVR_ASPECT);
    const int value = ivr_number(hw_page, id);
    switch (id) {
      case IVR_HEIGHT: {
        // Widened before the multiplication so that a large typed number cannot overflow. The
        // division cuts: 33 of 200 is 16 percent.
        const long long percent = old_height > 0 ? static_cast<long long>(value) * 100 / old_height : 0;
        ivr_set_number(hw_page, IVR_HEIGHT_PERCENT, percent);
        if (keep) {
          ivr_set_number(hw_page, IVR_WIDTH_PERCENT, at_least_one(percent));
          // Calculated from the height and not from the cut percentage. For a picture 300 wide and
          // 200 high, a height of 33 gives 49.5, so 50, where 16 percent would give 48.
          ivr_set_number(hw_page, IVR_WIDTH, at_least_one(ivr_rounded(value * aspect)));
        }
        break;
      }
      case IVR_WIDTH: {
        const long long percent = old_width > 0 ? static_cast<long long>(value) * 100 / old_width : 0;
        ivr_set_number(hw_page, IVR_WIDTH_PERCENT, at_least_one(percent));
        if (keep) {
          ivr_set_number(hw_page, IVR_HEIGHT_PERCENT, at_least_one(percent));
          ivr_set_number(hw_page, IVR_HEIGHT, at_least_one(ivr_rounded(value / aspect)));
        }
        break;
      }
      case IVR_HEIGHT_PERCENT:
        ivr_set_number(hw_page, IVR_HEIGHT, at_least_one(static_cast<long long>(value) * old_height / 100));
        if (keep) {
          ivr_set_number(hw_page, IVR_WIDTH_PERCENT, at_least_one(value));
          // Uses the height before it is cut to whole pixels. At 9 wide and 3 high, 50 percent
          // shows a height of 1 but a width of 1.5 * 3 = 4.5, so 5.
          ivr_set_number(hw_page, IVR_WIDTH, at_least_one(ivr_rounded(value * old_height / 100.0 * aspect)));
        }
        break;
      case IVR_WIDTH_PERCENT:
        ivr_set_number(hw_page, IVR_WIDTH, at_least_one(static_cast<long long>(value) * old_width / 100));
        if (keep) {
          ivr_set_number(hw_page, IVR_HEIGHT_PERCENT, at_least_one(value));
          // For 200 by 100 at 50 percent: 50 * 200 / 100 is 100, and divided by the aspect of 2 it
          // gives a height of 50.
          ivr_set_number(hw_page, IVR_HEIGHT, at_least_one(ivr_rounded(value * old_width / 100.0 / aspect)));
        }
        break;
      default: break;
    }
  }

  // The anchor's button pressed, its neighbours showing their directions.
  void show_anchor(int anchor) {
    // Also catches the negative index of a list without a selection; such an anchor shows as top
    // left.
    if (anchor < 0 || anchor > 8) anchor = 0;
    const int row = anchor / 3, column = anchor % 3;
    for (int i = 0; i < 9; ++i) {
      // The button's offset from the anchor. With anchor 0, button 4 is one down and one right and
      // takes pictures[2][2]; button 8 is two away and has its picture cleared.
      const int dr = i / 3 - row, dc = i % 3 - column;
      HBITMAP picture = (dr >= -1 && dr <= 1 && dc >= -1 && dc <= 1) ? pictures[dr + 1][dc + 1] : nullptr;
      SendDlgItemMessageA(hw_page, IVR_FIRST_ANCHOR_BUTTON + i, BM_SETCHECK, i == anchor ? BST_CHECKED : BST_UNCHECKED,
                          0);
      SendDlgItemMessageA(hw_page, IVR_FIRST_ANCHOR_BUTTON + i, BM_SETIMAGE, IMAGE_BITMAP,
                          reinterpret_cast<LPARAM>(picture));
    }
  }

  // Nonzero while the page itself writes to the number fields.
  int busy = 0;
  image_view* view;
  double aspect;
  HBITMAP pictures[3][3] = {};
};

// The public values are set only by ok(). The preview has its own copies, refreshed by action()
// and read by paint(), so trying out settings does not touch the result.
class iv_rotate : public dialog_page {
 public:
  iv_rotate() {
    std::snprintf(template_name, sizeof template_name, "%s", "IVRotateImageDlg");
    module = images::instance();
  }
  ~iv_rotate() override {
    if (preview != nullptr) DeleteObject(preview);
  }

  int load() override {
    bc_set(IVROT_NO_CHANGE, 1);
    bc_set(IVROT_KEEP_SIZE, 1);
    tc_set(IVROT_ANGLE, 0);
    // The control only marks the place: paint() takes its rectangle and draws there on the page
    // itself.
    ctrl_hide(IVROT_PREVIEW);
    SendDlgItemMessageA(hw_page, IVROT_ANGLE_SPIN, UDM_SETRANGE32, static_cast<WPARAM>(-359), 359);
    preview = static_cast<HBITMAP>(LoadImageA(images::instance(), "ROTATE_BMP", IMAGE_BITMAP, 0, 0, 0));
    return 1;
  }

  int action() override {
    const bool field = c_id == IVROT_ANGLE && c_ac == EN_CHANGE;
    const bool button = c_id == IVROT_NO_CHANGE || c_id == IVROT_FLIP_HORIZONTAL || c_id == IVROT_FLIP_VERTICAL ||
                        c_id == IVROT_KEEP_SIZE || c_id == IVROT_EXPAND;
    if (!field && !button) return 0;
    preview_flip = chosen_flip();
    // Whole degrees are enough for the preview, so "12.7" is drawn at 12. The clamp matters
    // because a field still being edited has not been through validate().
    preview_angle = std::clamp(ivr_number(hw_page, IVROT_ANGLE), -359, 359);
    preview_expand = ivr_checked(hw_page, IVROT_EXPAND) ? 1 : 0;
    // No erasing is asked for, as paint() fills the preview's area first.
    InvalidateRect(hw_page, nullptr, FALSE);
    return 0;
  }

  int validate() override {
    char text[64] = "";
    GetDlgItemTextA(hw_page, IVROT_ANGLE, text, sizeof text);
    double value = 0;
    if (xString::decimal_to_float(text, &value, 0) < 0) return report_syntax_error(IVROT_ANGLE, "Angle");
    // Written as a negated range test so that a NaN, for which every comparison is false, is
    // refused too.
    if (!(value >= -359.99 && value <= 359.99)) {
      mb::ok(images::instance(), IVROT_ANGLE_MESSAGE);
      // The field's id is part of the result, and the dialog stays open for a correction.
      return ERROR_SOFT | IVROT_ANGLE;
    }
    return 0;
  }

  int ok() override {
    flip = chosen_flip();
    char text[64] = "";
    GetDlgItemTextA(hw_page, IVROT_ANGLE, text, sizeof text);
    double value = 0;
    // Parsed afresh, since validate() keeps no value; unlike the preview, this keeps the fraction.
    xString::decimal_to_float(text, &value, 0);
    // Passing through float leaves the angle with single precision, although the member is a
    // double.
    angle = static_cast<float>(value);
    expand = ivr_checked(hw_page, IVROT_EXPAND) ? 1 : 0;
    return 0;
  }

  int paint() override;

  double angle = 0;
  int flip = 0, expand = 0;

 private:
  // 1 mirrors top to bottom, 2 left to right, and 0 leaves the picture alone.
  int chosen_flip() {
    if (ivr_checked(hw_page, IVROT_FLIP_VERTICAL)) return 1;
    if (ivr_checked(hw_page, IVROT_FLIP_HORIZONTAL)) return 2;
    return 0;
  }

  HBITMAP preview = nullptr;
  int preview_angle = 0, preview_flip = 0, preview_expand = 0;
};

int iv_rotate::paint() {
  HWND frame = GetDlgItem(hw_page, IVROT_PREVIEW);
  if (frame == nullptr) return 0;
  RECT area{};
  GetWindowRect(frame, &area);
  // Treats the rectangle as two points and turns them from screen to page coordinates, which the
  // drawing below uses.
  MapWindowPoints(nullptr, hw_page, reinterpret_cast<POINT*>(&area), 2);
  InflateRect(&area, -12, -12);
  PAINTSTRUCT ps{};
  HDC dc = BeginPaint(hw_page, &ps);
  HBRUSH face = GetSysColorBrush(COLOR_BTNFACE);
  FillRect(dc, &area, face);
  const double theta = preview_angle * 3.1415926535 / 180;
  const double c = std::cos(theta), s = std::sin(theta);
  const int cx = area.left + 32, cy = area.top + 32;
  // The white square grows to the rotated corners when the canvas expands.
  int reach_x = 25, reach_y = 25;
  if (preview_expand) {
    // A square of half side 25 reaches 25 * (|cos| + |sin|) when turned: at 45 degrees 35.4,
    // rounded up to 36. Both directions are equal because it is a square.
    reach_x = static_cast<int>(std::ceil(25 * (std::fabs(c) + std::fabs(s))));
    reach_y = reach_x;
  }
  const RECT square{cx - reach_x, cy - reach_y, cx + reach_x, cy + reach_y};
  FillRect(dc, &square, static_cast<HBRUSH>(GetStockObject(WHITE_BRUSH)));
  if (preview != nullptr) {
    HDC picture = CreateCompatibleDC(dc);
    HGDIOBJ old = SelectObject(picture, preview);
    BITMAP info{};
    GetObjectA(preview, sizeof info, &info);
    // Each point of the square samples the flipped, rotated picture.
    for (int y = square.top; y < square.bottom; ++y)
      for (int x = square.left; x < square.right; ++x) {
        // The half moves the sample to the middle of the pixel, which keeps the turn symmetric
        // about the centre.
        const double dx = x - cx + 0.5, dy = y - cy + 0.5;
        // Runs backwards from the drawn point to the picture, so no holes appear. At 90 degrees
        // the top right point finds u = 0, v = 0: the top left corner has turned clockwise.
        // Flooring keeps -0.5 outside, where a plain cast would make it 0 and repeat an edge.
        int u = static_cast<int>(std::floor(dx * c + dy * s + 25)), v = static_cast<int>(std::floor(-dx * s + dy * c + 25));
        if (u < 0 || v < 0 || u >= 50 || v >= 50) continue;
        // Mirroring the picture's coordinates after the backward turn has the effect of flipping
        // first and rotating second.
        if (preview_flip == 2) u = 49 - u;
        if (preview_flip == 1) v = 49 - v;
        if (info.bmWidth > 0 && info.bmHeight > 0)
          SetPixel(dc, x, y, GetPixel(picture, u * info.bmWidth / 50, v * info.bmHeight / 50));
      }
    // The bitmap must leave the device context before it can be deleted, which the destructor does
    // later.
    SelectObject(picture, old);
    DeleteDC(picture);
  }
  EndPaint(hw_page, &ps);
  return 0;
}

}  // namespace

// The static starts zeroed, so its mode of 0 reads as no value yet. Callers get a reference and
// write through it.
resize_triple_s& last_canvas_resize() {
  static resize_triple_s last{};
  return last;
}

resize_triple_s& last_image_resize() {
  static resize_triple_s last{};
  return last;
}

int ask_resize_props(image_view* view, uint32_t* mode, int* height, int* width) {
  dialog box;
  auto* page = new iv_resize_props(view, *mode, *height, *width);
  box.pages[0] = page;
  box.hinstance = images::instance();
  box.mode = dialog::MODAL;
  std::snprintf(box.caption, sizeof box.caption, "%s", page->canvas ? "Resize Canvas" : "Resize Image");
  const int result = box.open();
  // On a negative result the caller's values stay as they were.
  if (result < 0) return result;
  *mode = page->mode, *height = page->height, *width = page->width;
  return result;
}

int ask_rotate(image_view* view, double* angle, int* flip, int* expand) {
  dialog box;
  (void)view;
  // The box holds the page, which must still exist after open() returns because its values are
  // read then.
  auto* page = new iv_rotate();
  box.pages[0] = page;
  box.hinstance = images::instance();
  box.mode = dialog::MODAL;
  const int result = box.open();
  if (result < 0) return result;
  *angle = page->angle, *flip = page->flip, *expand = page->expand;
  return result;
}
