// Copy, cut and paste of the image view: the selection's pixels go to the
// clipboard as a packed DIB; a pasted DIB floats at the picture's top left
// and is kept in a clip file of the view, so that undo can bring it back.
#include <algorithm>
#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <vector>

#include "FrameWork/Images/edit/image_packed_dib.h"
#include "FrameWork/Images/view/image_view.h"
#include "FrameWork/Support/core/app_record.h"
#include "FrameWork/Support/core/mb.h"
#include "FrameWork/Support/core/result_codes.h"
#include "FrameWork/Support/files/file_io.h"
#include "FrameWork/Support/ui/clipboard.h"
#include "FrameWork/Support/ui/theme.h"
#include "Platform/win/clipboard.h"
#include "Platform/win/window.h"

using namespace win;

namespace {

// Moves pictures between the view and the clipboard, with packed DIBs as the common form. Copy
// builds a 24-bit DIB from the floating bitmap or the picture, or takes a paste's clip file as it
// is; cut then empties the selection as an undo step. Paste checks the clipboard's block, draws it
// into float_dc, writes it to a clip file and records its step last. selection is the box on the
// picture, source tells where the pixels come from, and clip_file_index picks a pasted source's
// file, 0xFFFF meaning none.
constexpr size_t HEADER_SIZE = sizeof(BITMAPINFOHEADER);
// Counted at 4 bytes a pixel: 16384 by 16384 lands exactly on it and passes, 60000 by 60000 needs
// 14,400,000,000 and does not.
constexpr int64_t MAX_COPY_BYTES = int64_t{1} << 30;

// The bitmap is swapped out of the DC first, because GDI does not delete one that is still
// selected. Both handles end as null, so a second call does nothing.
void release_floating(HDC* dc, HBITMAP* bitmap) {
  if (*dc != nullptr) {
    SelectObject(*dc, theme::getstockbmp());
    DeleteDC(*dc);
  }
  if (*bitmap != nullptr) DeleteObject(*bitmap);
  *dc = nullptr;
  *bitmap = nullptr;
}

// The rows of `bitmap` (w by h) as a 24-bit bottom-up packed DIB.
bool bitmap_as_dib(HDC reference, HBITMAP bitmap, int w, int h, std::vector<uint8_t>* out) {
  BITMAPINFO info{};
  BITMAPINFOHEADER& head = info.bmiHeader;
  head.biSize = HEADER_SIZE;
  head.biWidth = w;
  head.biHeight = h;
  head.biPlanes = 1;
  head.biBitCount = 24;
  head.biCompression = BI_RGB;
  // Rows are padded to whole 32-bit words: for w = 3, (72 + 31) / 32 * 4 gives 12 bytes, not 9, so
  // h = 2 needs 24.
  const size_t rows = static_cast<size_t>((w * 24 + 31) / 32 * 4) * static_cast<size_t>(h);
  head.biSizeImage = static_cast<DWORD>(rows);
  out->assign(HEADER_SIZE + rows, 0);
  std::memcpy(out->data(), &head, HEADER_SIZE);
  return GetDIBits(reference, bitmap, 0, static_cast<UINT>(h), out->data() + HEADER_SIZE, &info, DIB_RGB_COLORS) ==
         h;
}

// The whole clip file, or false.
bool read_clip_file(const char* folder, const char* name, std::vector<uint8_t>* out) {
  std::string path = std::string(folder) + "/" + name;
  HANDLE handle = file::open(path.c_str(), 0);
  if (handle == INVALID_HANDLE_VALUE) return false;
  uint32_t size = 0;
  bool ok = file::get_size(handle, &size) >= 0 && size > 0 && size < 0x7FFFFFFF;
  if (ok) {
    out->resize(size);
    ok = file::read(handle, out->data(), static_cast<int>(size)) == 0;
  }
  file::close(handle);
  return ok;
}

// The clipboard's CF_DIB block copied out; false without one.
bool take_clipboard_dib(HWND window, std::vector<uint8_t>* out) {
  clipboard board;
  board.set_silent_error_mode(1);
  if (board.open_existing_quiet(window) < 0) return false;
  bool ok = false;
  if (HANDLE block = board.get_clipboard_data(CF_DIB)) {
    const uint64_t size = GlobalSize(block);
    if (const void* data = GlobalLock(block)) {
      // The clipboard keeps its block, so the bytes are copied under the lock and the handle is
      // not freed. The limit lets paste pass the size on as an int.
      if (size > 0 && size < (uint64_t{1} << 31)) {
        out->assign(static_cast<const uint8_t*>(data), static_cast<const uint8_t*>(data) + size);
        ok = true;
      }
      GlobalUnlock(block);
    }
  }
  board.close();
  return ok;
}

}  // namespace

// The floating pixels drawn from a packed DIB; the selection is left alone.
int image_view::float_from_dib(const uint8_t* block, size_t size, int* width, int* height) {
  packed_dib_s dib{};
  // A refused block returns before release_floating, so pixels that already float survive it.
  if (image_dc == nullptr || packed_dib_layout(block, size, &dib) < 0) return ERROR_CANCEL;
  release_floating(&float_dc, &float_bitmap);
  float_dc = CreateCompatibleDC(image_dc);
  float_bitmap = float_dc != nullptr ? CreateCompatibleBitmap(image_dc, dib.width, dib.height) : nullptr;
  if (float_dc == nullptr || float_bitmap == nullptr) {
    release_floating(&float_dc, &float_bitmap);
    mb::memory("image_view::float_from_dib", 1);
    return ERROR_WINDOWS_API | static_cast<int>(GetLastError());
  }
  SelectObject(float_dc, float_bitmap);
  // dib.height is positive even for a top-down block; the sign that gives the row order is still
  // in the block's own header, which GDI reads along with the colour table.
  StretchDIBits(float_dc, 0, 0, dib.width, dib.height, 0, 0, dib.width, dib.height, block + dib.bits_offset,
                reinterpret_cast<const BITMAPINFO*>(block), DIB_RGB_COLORS, SRCCOPY);
  float_origin_x = float_origin_y = 0;
  if (width != nullptr) *width = dib.width;
  if (height != nullptr) *height = dib.height;
  return 0;
}

// Redraws an earlier paste. The index 0xFFFF lies past the end of the list and is refused, and the
// file's bytes pass the same layout check as a fresh paste.
int image_view::float_from_clip_file(int index) {
  if (index < 0 || index >= static_cast<int>(clip_files.size())) return ERROR_CANCEL;
  std::vector<uint8_t> block;
  if (!read_clip_file(images::app()->tmp_path, clip_files[static_cast<size_t>(index)].name, &block))
    return ERROR_CANCEL;
  return float_from_dib(block.data(), block.size(), nullptr, nullptr);
}

// ---- Copy and cut ----

int image_view::edit_clipboard_copy(int cut) {
  // 1. and 2.
  if (selection.kind == SEL_NONE || image_dc == nullptr) return ERROR_CANCEL;
  if (float_dc == nullptr) select_to_image();
  // 3.
  const RECT d{selection.left, selection.top, selection.right, selection.bottom};
  const RECT s{source.left, source.top, source.right, source.bottom};
  const int dw = std::abs(d.right - d.left), dh = std::abs(d.bottom - d.top);
  const int sw = std::abs(s.right - s.left), sh = std::abs(s.bottom - s.top);
  // 4. The picture for the clipboard.
  std::vector<uint8_t> dib;
  if (source.kind == SEL_PASTED) {
    // The paste's own DIB is passed on byte for byte, with its depth and colour table; the size of
    // the box plays no part.
    if (clip_file_index >= clip_files.size() ||
        !read_clip_file(images::app()->tmp_path, clip_files[clip_file_index].name, &dib))
      return ERROR_CANCEL;
  } else {
    if (dw <= 0 || dh <= 0) return ERROR_CANCEL;
    // A box stretched far past the picture is held to the pictures' cap.
    if (int64_t{dw} * dh * 4 > MAX_COPY_BYTES) {
      mb::memory("image_view::edit_clipboard_copy", 3);
      return ERROR_MEMORY;
    }
    bool made = false;
    if (float_bitmap != nullptr && sw == dw && sh == dh) {
      made = bitmap_as_dib(image_dc, float_bitmap, dw, dh, &dib);
    } else {
      HDC scratch = CreateCompatibleDC(image_dc);
      HBITMAP stretched = scratch != nullptr ? CreateCompatibleBitmap(image_dc, dw, dh) : nullptr;
      if (stretched != nullptr) {
        HGDIOBJ old = SelectObject(scratch, stretched);
        // Scales the picture's pixels at source to the selection, say 4 by 2 to 8 by 4. sw and sh
        // carry no sign, so the smaller coordinates are the origin even when corners are swapped.
        StretchBlt(scratch, 0, 0, dw, dh, image_dc, std::min(s.left, s.right), std::min(s.top, s.bottom), sw, sh,
                   SRCCOPY);
        // GetDIBits needs a bitmap that is not selected into a DC, so the scratch DC gives it up
        // before the rows are read.
        SelectObject(scratch, old);
        made = bitmap_as_dib(image_dc, stretched, dw, dh, &dib);
      }
      if (scratch != nullptr) DeleteDC(scratch);
      if (stretched != nullptr) DeleteObject(stretched);
    }
    if (!made) {
      mb::memory("image_view::edit_clipboard_copy", 1);
      return ERROR_WINDOWS_API | static_cast<int>(GetLastError());
    }
  }
  // 5.
  HANDLE block = GlobalAlloc(GMEM_MOVEABLE, dib.size());
  void* data = block != nullptr ? GlobalLock(block) : nullptr;
  if (data == nullptr) {
    if (block != nullptr) GlobalFree(block);
    mb::memory("image_view::edit_clipboard_copy", 2);
    return ERROR_MEMORY;
  }
  std::memcpy(data, dib.data(), dib.size());
  GlobalUnlock(block);
  clipboard board;
  int result = board.create_new(window);
  if (result >= 0 && board.set_clipboard_data(CF_DIB, block) == nullptr) result = ERROR_WINDOWS_API | 1418;
  board.close();
  // A successful SetClipboardData hands the block to the system, so it is freed only when that did
  // not happen. Returning here also keeps a cut from removing pixels the clipboard did not take.
  if (result < 0) {
    GlobalFree(block);
    return result;
  }
  // 6.
  if (cut) {
    if (source.kind == SEL_PASTED) {
      selection = source = ie_select_s{};
      undo_select_transaction();
    } else {
      HBRUSH background = CreateSolidBrush(cBackColor);
      FillRect(image_dc, &s, background);
      undo_start_transaction();
      ie_undo_entry_s* entry = new_undo_entry();
      entry->selection = entry->source = ie_select_s{};
      if (undo_meta != nullptr) FillRect(undo_meta, &s, background);
      undo_finish_transaction(0);
      DeleteObject(background);
    }
    selection = source = ie_select_s{};
    release_floating(&float_dc, &float_bitmap);
    clip_file_index = 0xFFFF;
    repaint_and_status();
  }
  return 0;
}

// ---- Paste ----

int image_view::edit_clipboard_paste(POINT*) {
  // 1. and 2.
  if (!clipboard::is_format_available(CF_DIB)) return ERROR_CANCEL;
  if (current_tool != TOOL_SELECT) image_tool_select();
  // 3. The block is checked whole before any of it is drawn.
  std::vector<uint8_t> dib;
  packed_dib_s layout{};
  // float_from_dib repeats this layout check, but a bad block has to be refused here, before the
  // previous paste is ended and the selection cleared.
  if (!take_clipboard_dib(window, &dib) || packed_dib_layout(dib.data(), dib.size(), &layout) < 0)
    return ERROR_CANCEL;
  // 4.
  if (edit_paste_end() == ERROR_CANCEL && undo_count > 0 && undo_log[undo_count - 1].selection.kind != SEL_NONE) {
    // edit_paste_end answered ERROR_CANCEL while the newest history entry still holds a selection,
    // so the deselection becomes a step of its own ahead of the paste's.
    selection = source = ie_select_s{};
    undo_select_transaction();
    clip_file_index = 0xFFFF;
  }
  // 5.
  selection = source = ie_select_s{};
  if (window != nullptr) {
    InvalidateRect(window, nullptr, TRUE);
    UpdateWindow(window);
  }
  update_frame_status(nullptr, nullptr);
  // 6. and 7.
  int width = 0, height = 0;
  const int drawn = float_from_dib(dib.data(), dib.size(), &width, &height);
  if (drawn < 0) return drawn;
  selection = ie_select_s{SEL_AREA, 0, 0, width, height};
  // SEL_PASTED sends a later copy to the clip file instead of the picture. Both boxes start at the
  // DIB's size: 4 by 2 gives right 4 and bottom 2.
  source = ie_select_s{SEL_PASTED, 0, 0, width, height};
  // 8.
  char name[4096] = "";
  int code = 0;
  HANDLE clip = file::create(name, file::FO_TEMP_FILE, &code, "image_view");
  if (clip == INVALID_HANDLE_VALUE || file::write(clip, dib.data(), static_cast<int>(dib.size())) < 0) {
    if (clip != INVALID_HANDLE_VALUE) file::close(clip);
    mb::internal("image_view::edit_clipboard_paste", -1, code);
    repaint_and_status();
    return ERROR_CONDITION;
  }
  file::close(clip);
  // 9. The bare name, kept for the view's life (the index is 16 bits wide,
  // the name one entry long: a name that does not fit is no clip file).
  ie_clip_file_s entry{};
  // Only the part after the last slash is kept, since read_clip_file puts tmp_path in front of it
  // again.
  const char* slash = std::strrchr(name, '/');
  const char* bare = slash != nullptr ? slash + 1 : name;
  // The length must stay below the field's size to leave room for the closing zero. With at most
  // 0xFFFF entries the last index is 0xFFFE, which keeps 0xFFFF free for "none".
  if (std::strlen(bare) >= sizeof entry.name || clip_files.size() >= 0xFFFF) {
    file::delete_file(name, file::FO_TEMP_FILE);
    mb::internal("image_view::edit_clipboard_paste", -1, 0);
    repaint_and_status();
    return ERROR_CONDITION;
  }
  std::memcpy(entry.name, bare, std::strlen(bare) + 1);
  if (clip_files.size() == clip_files.capacity()) clip_files.reserve(clip_files.size() + 10);
  clip_files.push_back(entry);
  // The index, like both boxes, is set before the step is recorded: undo_select_transaction takes
  // no arguments and has just the view's fields to go by.
  clip_file_index = static_cast<uint16_t>(clip_files.size() - 1);
  undo_select_transaction();
  // 10.
  repaint_and_status();
  return 0;
}
