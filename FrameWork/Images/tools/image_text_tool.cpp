// The Draw Text tool: a click opens the text dialog over a preview copy of
// the picture; when the dialog hands back, the typed text is drawn on the
// picture and in the recording as one step, or dropped when it is empty.
#include "FrameWork/Images/tools/iv_font_props.h"
#include "FrameWork/Images/view/image_view.h"
#include "FrameWork/Support/core/result_codes.h"
#include "FrameWork/Support/ui/dialog.h"
#include "FrameWork/Support/ui/theme.h"
#include "Platform/win/window.h"

using namespace win;

namespace {

iv_font_props* text_page_of(dialog* box) {
  return box != nullptr ? static_cast<iv_font_props*>(box->pages[0]) : nullptr;
}

// What one DC had before the text was drawn on it.
struct text_dc_state {
  int mode;
  HGDIOBJ font;
  COLORREF text, back;
  UINT align;
};

text_dc_state prepare_text_dc(HDC dc, HFONT font, uint32_t align) {
  text_dc_state was{};
  was.mode = SetBkMode(dc, TRANSPARENT);
  was.font = font != nullptr ? SelectObject(dc, font) : nullptr;
  was.text = SetTextColor(dc, image_view::cForeColor);
  was.back = SetBkColor(dc, image_view::cBackColor);
  const UINT wanted = text_align_of(align);
  was.align = wanted != 0xFFFFFFFFu ? SetTextAlign(dc, wanted) : 0xFFFFFFFFu;
  return was;
}

void restore_text_dc(HDC dc, const text_dc_state& was) {
  if (was.font != nullptr) SelectObject(dc, was.font);
  if (was.align != 0xFFFFFFFFu) SetTextAlign(dc, was.align);
  SetTextColor(dc, was.text);
  SetBkColor(dc, was.back);
  SetBkMode(dc, was.mode);
}

}  // namespace

int image_view::tool_font(POINT point) {
  if (image_dc == nullptr) return ERROR_CONDITION;
  // 1.
  const int width = image_info.width, height = image_info.height;
  free_plane(&preview_dc, &preview_bitmap);
  preview_dc = CreateCompatibleDC(image_dc);
  preview_bitmap = preview_dc != nullptr ? CreateCompatibleBitmap(image_dc, width, height) : nullptr;
  if (preview_bitmap == nullptr) {
    free_plane(&preview_dc, &preview_bitmap);
    return ERROR_MEMORY;
  }
  SelectObject(preview_dc, preview_bitmap);
  BitBlt(preview_dc, 0, 0, width, height, image_dc, 0, 0, SRCCOPY);
  // 2.
  text_dialog = new dialog();
  text_dialog->pages[0] = new iv_font_props(this, preview_dc, preview_bitmap, point);
  text_dialog->pages[0]->module = images::instance();
  text_dialog->hinstance = images::instance();
  text_dialog->mode = dialog::MODELESS;
  // 3. A dialog that did not open stays until the tool ends, which finds
  // its text empty.
  const int result = text_dialog->open();
  if (result < 0) return result;
  // 4.
  update_frame_status(nullptr, nullptr);
  return 0;
}

int image_view::tool_font_finish() {
  // 1.
  iv_font_props* page = text_page_of(text_dialog);
  if (page == nullptr) return 0;
  // 2.
  const POINT at = page->text_point;
  const uint32_t align = iv_font_props::text_style & TEXT_ALIGN_MASK;
  const bool empty = page->text[0] == 0;
  // 4. - 9.
  if (!empty && image_dc != nullptr && undo_meta != nullptr) {
    const RECT area{selection.left, selection.top, selection.right, selection.bottom};
    undo_start_transaction();
    const text_dc_state image_was = prepare_text_dc(image_dc, page->font, align);
    const text_dc_state meta_was = prepare_text_dc(undo_meta, page->font, align);
    const UINT options = transparent == 1 ? ETO_CLIPPED : ETO_CLIPPED | ETO_OPAQUE;
    HDC dcs[2] = {image_dc, undo_meta};
    draw_text_lines(dcs, 2, page->text, at, options, selection.kind != SEL_NONE ? &area : nullptr, align);
    restore_text_dc(image_dc, image_was);
    restore_text_dc(undo_meta, meta_was);
    undo_finish_transaction(0);
  }
  // 3. and 10. The page's font goes with the page.
  if (page->hw_page != nullptr && IsWindow(page->hw_page)) DestroyWindow(page->hw_page);
  page->hw_page = nullptr;
  if (preview_dc != nullptr) SelectObject(preview_dc, theme::getstockbmp());
  free_plane(&preview_dc, &preview_bitmap);
  delete text_dialog;
  text_dialog = nullptr;
  if (empty && window != nullptr) {
    InvalidateRect(window, nullptr, TRUE);
    UpdateWindow(window);
  }
  return 0;
}
