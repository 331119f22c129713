// The two commands the history rests on: Undo (the last transaction removed
// from the log and replayed away, the selection and floating pixels of the
// remaining newest entry restored) and the end of a paste (floating pixels
// dropped into the picture as one transaction).
#include <algorithm>
#include <cstdlib>

#include "FrameWork/Images/view/image_view.h"
#include "FrameWork/Support/core/result_codes.h"
#include "FrameWork/Support/ui/theme.h"
#include "Platform/win/window.h"

using namespace win;

namespace {

// Compares kind and edges only. edit_undo uses it to tell whether the selected pixels still lie
// where they were taken from.
bool same_record(const ie_select_s& a, const ie_select_s& b) {
  return a.kind == b.kind && a.top == b.top && a.left == b.left && a.right == b.right && a.bottom == b.bottom;
}

// The bitmap has to leave the DC before it can be deleted. Both pointers end up null, so a
// repeated call does nothing.
void drop_bitmap(HDC* dc, HBITMAP* bitmap) {
  if (*dc != nullptr) {
    SelectObject(*dc, theme::getstockbmp());
    DeleteDC(*dc);
  }
  if (*bitmap != nullptr) DeleteObject(*bitmap);
  *dc = nullptr;
  *bitmap = nullptr;
}

// Steps 3 and 4 of a paste end on one DC: the hole, then the pixels.
void drop_floating(HDC target, HDC floating, const ie_select_s& selection, const ie_select_s& source, int fx,
                   int fy, bool transparent, HBRUSH background) {
  const RECT s{source.left, source.top, source.right, source.bottom};
  // Pasted pixels were not lifted from this picture and leave no hole. For others the hole must
  // come first: with source columns 0 to 10 and selection columns 5 to 15, filling afterwards
  // would wipe the part of the moved pixels that overlaps the source.
  if (source.kind != SEL_PASTED) FillRect(target, &s, background);
  // The two sizes may differ: a source 10 wide dropped on a selection 20 wide is stretched to
  // double width. In the transparent case, pixels of cBackColor are not drawn.
  const int dw = selection.right - selection.left, dh = selection.bottom - selection.top;
  const int sw = s.right - s.left, sh = s.bottom - s.top;
  if (transparent)
    TransparentBlt(target, selection.left, selection.top, dw, dh, floating, fx, fy, sw, sh, image_view::cBackColor);
  else
    StretchBlt(target, selection.left, selection.top, dw, dh, floating, fx, fy, sw, sh, SRCCOPY);
}

}  // namespace

// Draws the floating pixels into the picture and then, with the same helper and arguments, into
// the recording inside one transaction, so a replay gives the same result. With no selection, no
// floating pixels or no picture it returns ERROR_CANCEL and changes nothing.
int image_view::edit_paste_end() {
  // 1.
  if (selection.kind == SEL_NONE || float_dc == nullptr || image_dc == nullptr) return ERROR_CANCEL;
  // 2. to 4.
  HBRUSH background = CreateSolidBrush(cBackColor);
  drop_floating(image_dc, float_dc, selection, source, float_origin_x, float_origin_y, transparent != 0, background);
  // 5.
  undo_start_transaction();
  // Fetched after undo_start_transaction, which clears the slot. The call to
  // undo_finish_transaction below passes 0 so that the values stored here are not replaced.
  ie_undo_entry_s* entry = new_undo_entry();
  entry->selection = selection;
  // Once dropped, the pixels belong to the picture where they lie. Source and selection are
  // therefore logged as equal, which edit_undo reads as a selection that has not been moved.
  entry->source = selection;
  if (source.kind == SEL_PASTED) entry->clip_index = clip_file_index;
  // 6.
  if (undo_meta != nullptr)
    drop_floating(undo_meta, float_dc, selection, source, float_origin_x, float_origin_y, transparent != 0,
                  background);
  // 7.
  undo_finish_transaction(0);
  // 8.
  drop_bitmap(&float_dc, &float_bitmap);
  DeleteObject(background);
  clip_file_index = 0xFFFF;
  return 0;
}

// The order matters: log entries go first, then the old canvas size is restored, then the
// recording is replayed into it, and last the selection is rebuilt from the replayed pixels.
// Nothing happens when just the starting picture is left, or while a replay into the picture is
// running.
int image_view::edit_undo() {
  // 1.
  if (transaction_id <= 1 || (replay_flags & REPLAY_IMAGE)) return 0;
  // 2. and 3. The entries of the last transaction leave the log.
  bool drawing = false;
  int old_height = 0, old_width = 0;
  // The last transaction has number transaction_id - 1: with transaction_id 3, entries with id 2
  // leave and those with id 1 stay. Their kinds and sizes are gathered on the way, as clearing an
  // entry loses them.
  while (undo_count > 0 && undo_log[undo_count - 1].id == transaction_id - 1) {
    ie_undo_entry_s& entry = undo_log[undo_count - 1];
    if (entry.kind == UNDO_DRAWING) drawing = true;
    // Zero sizes mean that the entry logged no resize. Equal sizes don't count either, so
    // old_height stays 0 unless the canvas really changed.
    if (entry.height_before != 0 && entry.width_before != 0 &&
        (entry.height_before != image_info.height || entry.width_before != image_info.width))
      old_height = entry.height_before, old_width = entry.width_before;
    entry = ie_undo_entry_s{};
    --undo_count;
  }
  // From here transaction_id names the undone transaction, the one undo_enum_records leaves out.
  // The next change reuses the number.
  --transaction_id;
  const bool resized = old_height != 0;
  // 4.
  if (resized && image_dc != nullptr) {
    HDC screen = GetDC(nullptr);
    HBITMAP fresh = CreateCompatibleBitmap(screen, old_width, old_height);
    ReleaseDC(nullptr, screen);
    if (fresh != nullptr) {
      // Selecting the new bitmap releases the old one, which could not be deleted while still in
      // image_dc.
      SelectObject(image_dc, fresh);
      if (image_bitmap != nullptr) DeleteObject(image_bitmap);
      image_bitmap = fresh;
    }
  }
  // 5.
  if (drawing || resized) {
    // Ends the open transaction 0. The 16 bytes are the 15 of the prefix and the digit, without
    // the terminating zero.
    GdiComment(undo_meta, 16, reinterpret_cast<const BYTE*>("#QVX END TRANS 0"));
    replay_flags |= REPLAY_IMAGE;
    const int result = undo_play();
    // Cleared before the result is looked at; left set, it would make each later undo return at
    // the top.
    replay_flags &= ~REPLAY_IMAGE;
    if (result < 0) return result;
    if (document != nullptr && document->edits_since_save > 0) document->add_to_change_count(-1);
    if (resized) {
      image_info.height = old_height;
      image_info.width = old_width;
      // Extents are the canvas size at the zoom in percent: width 40 gives 40 at zoom 100 and 80
      // at zoom 200.
      extent_y = zoom * old_height / 100;
      extent_x = zoom * old_width / 100;
      origin_y = origin_x = 0;
    }
  }
  // 6.
  if (undo_count > 0) {
    // The newest entry left describes the selection as it was after that transaction.
    selection = undo_log[undo_count - 1].selection;
    source = undo_log[undo_count - 1].source;
  } else {
    selection = source = ie_select_s{};
  }
  if (source.kind != SEL_PASTED) clip_file_index = 0xFFFF;
  // 7. The floating pixels again where the restored records need them.
  if (selection.kind == SEL_NONE) {
    drop_bitmap(&float_dc, &float_bitmap);
  } else if (same_record(source, selection)) {
    // The selection lies on its own source, so the picture already shows these pixels and no
    // floating copy is needed. For a pasted source the floating pixels are left as they are.
    if (source.kind != SEL_PASTED) drop_bitmap(&float_dc, &float_bitmap);
  } else if (source.kind == SEL_PASTED || drawing || resized) {
    drop_bitmap(&float_dc, &float_bitmap);
    if (source.kind == selection.kind) select_to_image();
    // Edges may be in reverse order: left 30 and right 10 give width 20, and the copy below starts
    // at 10, the smaller edge.
    const int w = std::abs(source.right - source.left), h = std::abs(source.bottom - source.top);
    if (source.kind == SEL_PASTED) {
      // The pasted picture again from its clip file.
      clip_file_index = static_cast<uint16_t>(undo_log[undo_count - 1].clip_index);
      float_from_clip_file(clip_file_index);
    } else if (image_dc != nullptr && w > 0 && h > 0) {
      float_dc = CreateCompatibleDC(image_dc);
      // Made from image_dc and not from the new DC, whose initial bitmap is monochrome and would
      // give a monochrome copy.
      float_bitmap = CreateCompatibleBitmap(image_dc, w, h);
      SelectObject(float_dc, float_bitmap);
      BitBlt(float_dc, 0, 0, w, h, image_dc, std::min(source.left, source.right),
             std::min(source.top, source.bottom), SRCCOPY);
      float_origin_x = float_origin_y = 0;
    }
  }
  if (window != nullptr) {
    // Erasing the background also clears the strip that a smaller restored canvas no longer
    // covers.
    InvalidateRect(window, nullptr, TRUE);
    UpdateWindow(window);
  }
  update_frame_status(nullptr, nullptr);
  return 0;
}
