// The Brightness/Contrast and Color Levels dialogs: every edit of a value
// runs the filter from the untouched block into a preview buffer and shows
// it on the view's preview copy; OK hands the values back.
#include "FrameWork/Images/filters/iv_filter_dialogs.h"

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <cstring>

#include "FrameWork/Images/view/image_view.h"
#include "FrameWork/Support/core/mem.h"
#include "FrameWork/Support/core/result_codes.h"
#include "FrameWork/Support/ui/dialog.h"
#include "Platform/win/controls.h"
#include "Platform/win/message.h"
#include "Platform/win/window.h"

using namespace win;

namespace {

// What tells one filter page from the other: its fields and their range,
// the starting values, and the kernel from the block into the preview.
struct ivf_filter_kind {
  const char* template_name;
  const char* tag;
  // How many entries of `names`, and of the values given to the kernel, are in use.
  int count;
  const char* names[3];
  int minimum, maximum, start;
  // Both kernels share this signature so that one page class serves both dialogs; values arrive in
  // the order of the fields.
  void (*kernel)(unsigned char* source, unsigned char* target, const int* values);
};

void bc_kernel(unsigned char* source, unsigned char* target, const int* values) {
  image_view::tool_filter_brightnesscontrast(source, target, values[0], values[1]);
}
void cl_kernel(unsigned char* source, unsigned char* target, const int* values) {
  image_view::tool_filter_colorlevel(source, target, values[0], values[1], values[2]);
}

const ivf_filter_kind BC_KIND = {"IVBrightConPropsDlg", "BC_PROPS", 2, {"Brightness", "Contrast", nullptr},
                                 -100, 100, 0, bc_kernel};
const ivf_filter_kind CL_KIND = {"IVColorLevelsPropsDlg", "CL_PROPS", 3, {"Red", "Green", "Blue"}, 0, 800, 100,
                                 cl_kernel};

// Control ids run on from these: field i is 201 + i and its spin button 301 + i, so Contrast is
// 202 with spin 302.
constexpr int IVF_FIRST_FIELD = 201, IVF_FIRST_SPIN = 301;

// One page for both kinds. It reads the caller's block but writes only its own preview buffer and
// the preview bitmap; the chosen numbers leave through `values`.
class iv_filter_props : public dialog_page {
 public:
  iv_filter_props(const ivf_filter_kind& kind, image_view* view, HDC preview_dc, HBITMAP preview_bitmap,
                  unsigned char* block, int size)
      : kind(kind), view(view), preview_dc(preview_dc), preview_bitmap(preview_bitmap), block(block), size(size) {
    std::snprintf(template_name, sizeof template_name, "%s", kind.template_name);
    module = images::instance();
    for (int& value : values) value = kind.start;
  }
  ~iv_filter_props() override {
    // The check covers a page whose load() never ran or could not get its buffer.
    if (mem::is_allocated(&preview)) mem::release(&preview);
  }

  int load() override {
    // 1.
    const int result = mem::alloc(&preview, 1, kind.tag, "Preview", size, 0);
    if (result < 0) return result;
    // Filling the fields can raise change notifications; busy makes action() ignore them, so no
    // filter runs on half-filled fields.
    busy = 1;
    for (int i = 0; i < kind.count; ++i) tc_set(IVF_FIRST_FIELD + i, kind.start);
    busy = 0;
    for (int i = 0; i < kind.count; ++i)
      SendDlgItemMessageA(hw_page, IVF_FIRST_SPIN + i, UDM_SETRANGE32, static_cast<WPARAM>(kind.minimum),
                          kind.maximum);
    return 1;
  }

  int action() override {
    // 2.
    if (busy || c_ac != EN_CHANGE || c_id < IVF_FIRST_FIELD || c_id >= IVF_FIRST_FIELD + kind.count) return 0;
    // Slots beyond kind.count keep the start value.
    int shown[3] = {kind.start, kind.start, kind.start};
    // Clamping affects the preview only: a typed 150 previews as 100 while the field still shows
    // 150 for validate() to judge.
    for (int i = 0; i < kind.count; ++i) shown[i] = std::clamp(field(i), kind.minimum, kind.maximum);
    auto* target = static_cast<unsigned char*>(preview.pointer);
    if (target == nullptr) return 0;
    // Starting from the untouched block each time keeps edits from adding up: 20 and then 30
    // previews as 30, not 50.
    kind.kernel(block, target, shown);
    BITMAPINFOHEADER head;
    std::memcpy(&head, target, sizeof head);
    // The kernel copied the header into target, so the buffer describes itself, with its pixels 40
    // bytes in. A negative height sets no lines.
    SetDIBits(preview_dc, preview_bitmap, 0, static_cast<UINT>(std::max<LONG>(head.biHeight, 0)), target + 40,
              reinterpret_cast<const BITMAPINFO*>(target), DIB_RGB_COLORS);
    if (view != nullptr && view->window != nullptr) {
      InvalidateRect(view->window, nullptr, TRUE);
      // Paints at once instead of waiting for the queue, so the view follows each edit.
      UpdateWindow(view->window);
    }
    return 0;
  }

  int validate() override {
    // 3. The range check reports a bad field itself.
    for (int i = 0; i < kind.count; ++i) {
      char text[32] = "";
      int number = 0;
      tc_get(IVF_FIRST_FIELD + i, text, sizeof text);
      const int result =
          tc_range_check(IVF_FIRST_FIELD + i, kind.names[i], text, kind.minimum, kind.maximum, &number);
      // Stops at the first bad field. The parsed number is dropped; ok() reads the fields again.
      if (result < 0) return result;
    }
    return 0;
  }

  int ok() override {
    // 4.
    for (int i = 0; i < kind.count; ++i) values[i] = field(i);
    return 0;
  }

  int values[3] = {};

 private:
  int field(int i) {
    char text[32] = "";
    GetDlgItemTextA(hw_page, IVF_FIRST_FIELD + i, text, sizeof text);
    // Text without a leading number, such as an empty field or a lone minus sign, counts as 0
    // while typing.
    return std::atoi(text);
  }

  // Held by reference, so the kind must outlive the page; both kinds are namespace constants.
  const ivf_filter_kind& kind;
  image_view* view;
  HDC preview_dc;
  HBITMAP preview_bitmap;
  unsigned char* block;
  int size;
  mem_acd_s preview{};
  int busy = 0;
};

int ask_filter_values(const ivf_filter_kind& kind, image_view* view, HDC preview_dc, HBITMAP preview_bitmap,
                      unsigned char* block, int size, int* values) {
  dialog box;
  // The page is read again after open() returns, so it has to survive that call.
  auto* page = new iv_filter_props(kind, view, preview_dc, preview_bitmap, block, size);
  box.pages[0] = page;
  box.hinstance = images::instance();
  box.mode = dialog::MODAL;
  const int result = box.open();
  if (result < 0) return result;
  // Copies only kind.count values, because the brightness caller's array holds just two. After a
  // negative result `values` stays untouched.
  std::memcpy(values, page->values, sizeof(int) * static_cast<size_t>(kind.count));
  return result;
}

}  // namespace

int ask_brightness_contrast(image_view* view, HDC preview_dc, HBITMAP preview_bitmap, unsigned char* block, int size,
                            int* brightness, int* contrast) {
  int values[2] = {0, 0};
  const int result = ask_filter_values(BC_KIND, view, preview_dc, preview_bitmap, block, size, values);
  // The outputs are written on success only, so the caller's numbers survive a cancel.
  if (result < 0) return result;
  *brightness = values[0], *contrast = values[1];
  return result;
}

int ask_color_levels(image_view* view, HDC preview_dc, HBITMAP preview_bitmap, unsigned char* block, int size,
                     int* levels) {
  // `levels` must have room for three ints.
  return ask_filter_values(CL_KIND, view, preview_dc, preview_bitmap, block, size, levels);
}
