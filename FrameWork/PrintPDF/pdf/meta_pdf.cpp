// The metafile-to-PDF writer's document and pages: the libHaru document
// with its error handler, one page per metafile in the page size its code
// names, the two passes over a page's records, coordinates from the
// records' mapping mode to PDF points, and the saving of the file.
#include "FrameWork/PrintPDF/pdf/meta_pdf.h"

#include <hpdf.h>

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <cstring>
#include <string>

#include "FrameWork/PrintPDF/pdf/meta_record.h"
#include "FrameWork/PrintPDF/pdf/pdf_export_strings.h"
#include "FrameWork/Support/core/mb.h"
#include "FrameWork/Support/core/result_codes.h"
#include "FrameWork/Support/core/trace_log.h"
#include "Platform/file_save.h"
#include "Platform/win_error.h"
#include "Platform/win/gdi.h"

namespace {

using meta_record::i32;
using meta_record::u32;

// The low 20 bits of status count the untranslated records. The value is positive, so write still
// saves the file and only shows a notice.
constexpr int32_t UNTRANSLATED_FIRST = 0x20000001;
constexpr uint32_t UNTRANSLATED_COUNT_MASK = 0xFFFFF;
constexpr size_t PATH_LIMIT = 4095;

// libHaru's errors: reported once, and the job is cancelled at the next
// page. Errors while a font file is being tried are the font fallback's.
void haru_error(HPDF_STATUS error, HPDF_STATUS detail, void* data) {
  // The pointer is the writer that start_pdf handed to HPDF_New.
  auto* writer = static_cast<meta_pdf*>(data);
  if (!writer || (writer->flags & MP_LOADING_FONT)) return;
  if (writer->status == ERROR_CANCEL) return;
  mb::ok(pdf_export_strings::module(), pdf_export_strings::MSG_HARU_ERROR, static_cast<unsigned>(error),
         static_cast<unsigned>(detail));
  // Cancelling is only a mark: add_meta tests it before adding a page and again on return, and
  // write then saves nothing.
  writer->status = ERROR_CANCEL;
}

// Shared by the writers of the process, so after the first message box internal errors go to the
// log alone.
bool internal_error_shown = false;

}  // namespace

meta_pdf::meta_pdf() = default;

// The document is still set here only if write never got as far as freeing it. A reference_dc set
// by the caller stays the caller's; only the screen DC that add_meta fetched is released.
meta_pdf::~meta_pdf() {
  if (document) HPDF_Free(document);
  // The DC goes first because GDI won't delete a bitmap that is still selected into one.
  if (play_dc) win::DeleteDC(play_dc);
  if (play_bitmap) win::DeleteObject(play_bitmap);
  if ((flags & MP_SCREEN_REFERENCE) && reference_dc) win::ReleaseDC(nullptr, reference_dc);
}

void meta_pdf::internal_error(const char* name, int a, int b) {
  if (!internal_error_shown) {
    internal_error_shown = true;
    mb::internal(name, a, b);
    return;
  }
  support::log_print(0, "PPDF Internal %s %d %d", name, a, b);
}

// Needed before add_meta and write, which answer ERROR_CONDITION without a document. A
// reference_dc must be set before this call for its margins to count, since the offsets are
// computed nowhere else.
int meta_pdf::start_pdf() {
  if (document) {
    internal_error("start_pdf", 1, 0);
    return ERROR_CONDITION;
  }
  document = HPDF_New(&haru_error, this);
  if (!document) return ERROR_MEMORY;
  HPDF_SetCompressionMode(document, HPDF_COMP_ALL);
  if (reference_dc) {
    const int dpi_x = win::GetDeviceCaps(reference_dc, win::LOGPIXELSX);
    const int dpi_y = win::GetDeviceCaps(reference_dc, win::LOGPIXELSY);
    // Device pixels to points: an offset of 50 pixels at 300 dpi is 50 / 300 * 72 = 12 points. A
    // resolution of zero leaves the offset alone instead of dividing by it.
    if (dpi_x > 0) offset_x = float(double(win::GetDeviceCaps(reference_dc, win::PHYSICALOFFSETX)) / dpi_x * 72);
    if (dpi_y > 0) offset_y = float(double(win::GetDeviceCaps(reference_dc, win::PHYSICALOFFSETY)) / dpi_y * 72);
  }
  int count = 0;
  pdf_export_font_files(&count);
  // One empty entry per font file; entries left from an earlier document are dropped.
  font_cache.assign(size_t(count), font_map_s{});
  return 0;
}

// ---- Coordinates ----

void meta_pdf::translate_coordinates(double x, double y, float* out_x, float* out_y) const {
  // px and py are points rightward and downward from the origin. MM_TEXT already grows downward,
  // while the metric and English modes grow upward and are negated. The last step flips y, as PDF
  // counts from the bottom: in MM_LOENGLISH y = -100 gives py = 72, which on a 792-point page
  // without offset becomes 720.
  double px = 0, py = 0;
  switch (map_mode) {
    case win::MM_TEXT: {
      // The play DC's resolution defines a pixel here, so the result changes with that DC; 96
      // stands in when there is none.
      const int dpi_x = play_dc ? win::GetDeviceCaps(play_dc, win::LOGPIXELSX) : 96;
      const int dpi_y = play_dc ? win::GetDeviceCaps(play_dc, win::LOGPIXELSY) : 96;
      px = x / (dpi_x > 0 ? dpi_x : 96) * 72;
      py = y / (dpi_y > 0 ? dpi_y : 96) * 72;
      break;
    }
    case win::MM_LOMETRIC: px = x * 0.003937008 * 72, py = -y * 0.003937008 * 72; break;
    case win::MM_HIMETRIC: px = x * 0.0003937008 * 72, py = -y * 0.0003937008 * 72; break;
    case win::MM_LOENGLISH: px = x * 0.72, py = -y * 0.72; break;
    case win::MM_HIENGLISH: px = x * 0.072, py = -y * 0.072; break;
    case win::MM_TWIPS: px = x / 1440 * 72, py = -y / 1440 * 72; break;
    default: px = x, py = y; break;
  }
  *out_x = float(offset_x + px);
  *out_y = float(page_height - (offset_y + py));
}

void meta_pdf::translate_extent(double cx, double cy, float* width, float* height) const {
  // Translates the extent as if it were a point, then takes the offset and the flip out again. The
  // sign survives: a cy of 100 in MM_LOENGLISH gives a height of -72.
  float x = 0, y = 0;
  translate_coordinates(cx, cy, &x, &y);
  *width = x - offset_x;
  *height = page_height - y - offset_y;
}

void meta_pdf::translate_rect(const win::RECT& rect, float* left, float* top, float* right, float* bottom) const {
  translate_coordinates(rect.left, rect.top, left, top);
  translate_coordinates(rect.right, rect.bottom, right, bottom);
}

meta_pdf::destination_box_s meta_pdf::destination_box(double x, double y, double cx, double cy) const {
  float x0 = 0, y0 = 0, x1 = 0, y1 = 0;
  // Translating both corners lets negative extents work. In MM_TEXT at 96 dpi on a 792-point page
  // without offset, y = 96 and cy = 96 give 720 and 648, so bottom is 648, height 72 and upward
  // false.
  translate_coordinates(x, y, &x0, &y0);
  translate_coordinates(x + cx, y + cy, &x1, &y1);
  return {std::min(x0, x1), std::min(y0, y1), std::abs(x1 - x0), std::abs(y1 - y0), y1 > y0, x1 < x0};
}

// ---- Pages ----

int meta_pdf::prepare_play_surface(bool clear) {
  if (!play_dc) {
    play_dc = win::CreateCompatibleDC(reference_dc);
    if (!play_dc) return ERROR_MEMORY;
  }
  // One pixel per point, and at least one pixel each way so that the bitmap is never empty.
  const int width = std::max(1, int(page_width)), height = std::max(1, int(page_height));
  if (!play_bitmap || width != play_width_ || height != play_height_) {
    win::HBITMAP bitmap = win::CreateBitmap(width, height, 1, 32, nullptr);
    if (!bitmap) return ERROR_MEMORY;
    // The new bitmap is selected before the old one is deleted, since a selected bitmap can't be.
    // The comparison spares the stock bitmap that a fresh DC starts with.
    win::HGDIOBJ old = win::SelectObject(play_dc, bitmap);
    if (play_bitmap && old == play_bitmap) win::DeleteObject(play_bitmap);
    play_bitmap = bitmap;
    play_width_ = width, play_height_ = height;
  }
  // Without clearing, a reused bitmap still shows the previous page.
  if (!clear) return 0;
  win::RECT all{0, 0, play_width_, play_height_};
  win::HGDIOBJ white = win::GetStockObject(win::WHITE_BRUSH);
  win::FillRect(play_dc, &all, white);
  return 0;
}

// Static callbacks for EnumEnhMetaFile; the writer travels in the LPARAM. Returning 1 keeps the
// enumeration going, where 0 would stop it.
struct meta_pdf_walk {
  static int first(win::HDC, win::HANDLETABLE*, const win::ENHMETARECORD* record, int, LPARAM data) {
    auto* writer = reinterpret_cast<meta_pdf*>(data);
    const uint8_t* r = reinterpret_cast<const uint8_t*>(record);
    // Applied before the dispatch, so a handler sees the state with this record included.
    writer->state.apply(r, record->nSize);
    writer->dispatch_first_pass(r, record->nSize);
    return 1;
  }
  static int second(win::HDC hdc, win::HANDLETABLE* table, const win::ENHMETARECORD* record, int objects,
                    LPARAM data) {
    auto* writer = reinterpret_cast<meta_pdf*>(data);
    const uint8_t* r = reinterpret_cast<const uint8_t*>(record);
    // Text is drawn into the picture only when something on the page copies
    // from it; every other record plays, so the context's state is the page's.
    const bool text = record->iType == 83 || record->iType == 84;
    // Played before the dispatch, so a handler that copies from the bitmap, as for arcs, finds
    // this record's own drawing there.
    if (hdc && (writer->picture_read_ || !text)) win::PlayEnhMetaFileRecord(hdc, table, record, UINT(objects));
    writer->state.apply(r, record->nSize);
    writer->dispatch_second_pass(r, record->nSize);  // a failed record leaves it out; the page goes on
    return 1;
  }
};

int meta_pdf::add_meta(win::HENHMETAFILE metafile, int size_code) {
  if (!document) {
    internal_error("add_meta", 1, 0);
    return ERROR_CONDITION;
  }
  if (status == ERROR_CANCEL) return status;
  // A code of 19 is 16 + 3, A4 landscape. Values 13 to 15 are refused.
  const int size_index = size_code & 0xF;
  if (size_index > MP_SIZE_CUSTOM) return ERROR_PARAMETER;
  win::ENHMETAHEADER header{};
  // The arguments are checked before HPDF_AddPage, so a bad metafile leaves no blank page in the
  // document.
  if (!metafile || !win::GetEnhMetaFileHeader(metafile, sizeof header, &header)) return ERROR_PARAMETER;
  HPDF_Page new_page = HPDF_AddPage(document);
  if (!new_page) return ERROR_MEMORY;
  page = new_page;
  if (!reference_dc) {
    reference_dc = win::GetDC(nullptr);
    // Tells the destructor that this DC has to be released.
    flags |= MP_SCREEN_REFERENCE;
  }
  const HPDF_PageDirection direction = (size_code & MP_LANDSCAPE) ? HPDF_PAGE_LANDSCAPE : HPDF_PAGE_PORTRAIT;
  if (size_index == MP_SIZE_CUSTOM) {
    // Letter serves only to set the direction; the custom height and width, in points, then
    // replace its measurements.
    HPDF_Page_SetSize(new_page, HPDF_PAGE_SIZE_LETTER, direction);
    HPDF_Page_SetHeight(new_page, HPDF_REAL(custom_height));
    HPDF_Page_SetWidth(new_page, HPDF_REAL(custom_width));
  } else {
    // The index is cast straight to libHaru's enumeration, so the MP_SIZE_ values must keep its
    // order.
    HPDF_Page_SetSize(new_page, HPDF_PageSizes(size_index), direction);
  }
  page_width = HPDF_Page_GetWidth(new_page);
  page_height = HPDF_Page_GetHeight(new_page);
  int result = prepare_play_surface(false);
  if (result < 0) return result;

  // The page's state starts afresh; fonts stay loaded for the document.
  state.reset();
  map_mode = win::MM_TEXT;
  arc_direction = 1;
  pen_width = 0;
  // MP_FONT_REPLACED and MP_UNENCODED_CHAR are kept on purpose: write reports them for the whole
  // document.
  flags &= ~(MP_TEXT_OPEN | MP_PATH_STARTED | MP_PATH_FILL | MP_PATH_STROKE | MP_SYMBOL_PENDING);

  // First pass: symbol comments, the Unicode characters of the page and
  // whether a record copies from the played picture.
  flags |= MP_FIRST_PASS;
  // This has to be known before the second pass, because text drawn early on the page must already
  // be in the bitmap when a later record copies from it.
  picture_read_ = false;
  win::EnumEnhMetaFile(nullptr, metafile, &meta_pdf_walk::first, reinterpret_cast<LPARAM>(this), nullptr);
  // A symbol comment still pending at the end of the first pass would otherwise turn the second
  // pass's first wide text record into symbol text.
  flags &= ~(MP_FIRST_PASS | MP_SYMBOL_PENDING);
  face_name[0] = 0;
  state.reset();
  map_mode = win::MM_TEXT;

  // Second pass: every record played into the bitmap and translated. The
  // picture's frame is placed on the bitmap where PDF points put it, one
  // pixel a point.
  prepare_play_surface(picture_read_);
  // The frame is in hundredths of a millimetre, 2540 to the inch: a right edge of 21000 gives
  // 595.3 points and, without offset, pixel 595.
  const float left = float(header.rclFrame.left / 2540.0 * 72 + offset_x);
  const float top = float(header.rclFrame.top / 2540.0 * 72 + offset_y);
  const float right = float(header.rclFrame.right / 2540.0 * 72 + offset_x);
  const float bottom = float(header.rclFrame.bottom / 2540.0 * 72 + offset_y);
  win::RECT play_rect{int(left + 0.5f), int(top + 0.5f), int(right + 0.5f), int(bottom + 0.5f)};
  win::EnumEnhMetaFile(play_dc, metafile, &meta_pdf_walk::second, reinterpret_cast<LPARAM>(this), &play_rect);
  // A path or text left open by the last records is finished while page is still set.
  close_path();
  close_text();
  page = nullptr;
  // Untranslated records don't fail the page; their count waits in status for write.
  return status == ERROR_CANCEL ? status : 0;
}

void meta_pdf::count_untranslated() {
  // The first miss sets 0x20000001, the second makes it 0x20000002. The count stops at its mask so
  // it can't carry into the higher bits, and a negative status is left as it is.
  if (status == 0) status = UNTRANSLATED_FIRST;
  else if (status > 0 && (uint32_t(status) & UNTRANSLATED_COUNT_MASK) < UNTRANSLATED_COUNT_MASK) ++status;
}

namespace {

// A symbol-text comment: "#QVX CO " and the text from its twelfth character.
bool take_symbol_comment(meta_pdf* writer, const uint8_t* r, uint32_t size) {
  if (size < 12) return false;
  const uint32_t length = u32(r + 8);
  // The test above keeps size - 12 from wrapping, and at least 8 data bytes must be there before
  // the prefix is compared.
  if (length > size - 12 || length < 8 || std::memcmp(r + 12, "#QVX CO ", 8) != 0) return false;
  // A length of 16 copies 5 characters, from offset 23 of the record. Lengths 8 to 11 give an
  // empty text that still counts as pending. The cap leaves room for the terminator in
  // comment_text.
  size_t n = length > 11 ? length - 11 : 0;
  if (n > 511) n = 511;
  std::memcpy(writer->comment_text, r + 12 + 11, n);
  writer->comment_text[n] = 0;
  writer->flags |= MP_SYMBOL_PENDING;
  return true;
}

}  // namespace

int meta_pdf::dispatch_first_pass(const uint8_t* r, uint32_t size) {
  switch (u32(r)) {
    case 70: take_symbol_comment(this, r, size); return 0;
    case 84:
      if (flags & MP_SYMBOL_PENDING) picture_read_ = true;  // symbol text is copied
      return check_text_out_w(r, size);
    case 45: picture_read_ = true; return 0;  // arcs are copied
    case 76:
      // Blits are copied unless they are solid pattern fills or source
      // copies with a bitmap of their own.
      if (size >= 100) {
        const uint32_t rop = u32(r + 40);
        // A PATCOPY counts as copying when the current brush isn't solid; other operations count
        // unless they are SRCCOPY with a nonzero bitmap header size at offset 88.
        if (rop == win::PATCOPY ? state.brush().brush_style != win::BS_SOLID : rop != win::SRCCOPY || u32(r + 88) == 0)
          picture_read_ = true;
      }
      return 0;
    default: return 0;
  }
}

int meta_pdf::dispatch_second_pass(const uint8_t* r, uint32_t size) {
  switch (u32(r)) {
    // Named here so that they don't reach the default branch and count as untranslated.
    case 1: case 14: case 18: case 21: case 22: case 24: case 25: case 26: case 29: case 30: case 33: case 34:
    case 37: case 38: case 39: case 40: case 67: case 75: case 82: case 95:
      return 0;  // played only; the state is read back where it is used
    case 17:
      if (size >= 12) map_mode = i32(r + 8);
      return 0;
    case 57:
      if (size >= 12) arc_direction = i32(r + 8);
      return 0;
    case 70:
      take_symbol_comment(this, r, size);
      return 0;
    case 27: return move_to(r, size);
    case 54: return line_to(r, size);
    case 3: return polygon(r, size);
    case 86: return polygon_16(r, size);
    case 42: return ellipse(r, size);
    case 45: return arc(r, size);
    case 71: return fill_rgn(r, size);
    case 76: return bitblt(r, size);
    case 77: return stretchblt(r, size);
    case 81: return stretchdibits(r, size);
    case 116: return transparentblt(r, size);
    case 83: return write_ext_text_out_a(r, size);
    case 84:
      // The comment record comes before the text record it belongs to, and the flag carries it
      // from one to the other.
      if (flags & MP_SYMBOL_PENDING) return write_symbol_text(r, size);
      return write_ext_text_out_w(r, size);
    default:
      count_untranslated();
      return ERROR_FUNCTION_NOT_SUPPORTED;
  }
}

// ---- Saving ----

namespace {

int save_document(HPDF_Doc document, const char* file_name) {
  // The PDF is built in memory first, so a libHaru failure here leaves the destination untouched.
  // The low 16 bits of the result carry the error's own code.
  if (HPDF_SaveToStream(document) != HPDF_OK) return ERROR_FILE | int(HPDF_GetError(document) & 0xFFFF);
  HPDF_ResetStream(document);
  std::vector<uint8_t> bytes(HPDF_GetStreamSize(document));
  HPDF_UINT32 got = static_cast<HPDF_UINT32>(bytes.size());
  if (!bytes.empty()) HPDF_ReadFromStream(document, bytes.data(), &got);  // the end of the stream answers EOF
  // The byte count decides, not the read's return value, since reaching the end of the stream is
  // reported as a status of its own.
  if (got != bytes.size()) return ERROR_FILE | int(HPDF_GetError(document) & 0xFFFF);
  platform::file_save save;
  if (!save.begin(file_name) || !save.write(bytes.data(), got) || !save.commit())
    return ERROR_FILE | int(win_error::get_last() & 0xFFFF);
  return 0;
}

}  // namespace

int meta_pdf::write(const char* file_name, progress*) {
  if (!document) {
    internal_error("write", 1, 0);
    return ERROR_CONDITION;
  }
  // A libHaru failure saves nothing; nor does a severe status.
  if (status == ERROR_CANCEL || (status < 0 && uint32_t(status) >= 0xC0000000u)) return status;
  // At most one notice appears, the broadest first: untranslated records, then replaced fonts,
  // then characters without an encoding.
  if (status != 0) {
    mb::ok("Errors occured while processing PDF.  File contents may not match original.", "I");
  } else if (flags & MP_FONT_REPLACED) {
    mb::ok("Could not translate all fonts to PDF.  Some characters may not appear correctly.", "I");
  } else if (flags & MP_UNENCODED_CHAR) {
    mb::ok("Could not encode all Unicode characters to PDF.  Some characters may not appear correctly.", "I");
  }
  // The longest name accepted is 4090 characters. This return keeps the document, so write can be
  // called again with another name.
  if (!file_name || std::strlen(file_name) + 5 > PATH_LIMIT) {
    mb::ok("Destination filename is too long.", "X");
    return ERROR_CANCEL | 0x100000;
  }
  // Waits until here because later pages can still add to the custom character map, and must
  // precede the save to be part of the file.
  write_unicode_maps();
  const int result = save_document(document, file_name);
  // Freed whether or not the save worked, so a failed save can't be repeated. Clearing the pointer
  // keeps the destructor from freeing it twice and lets start_pdf begin a new document.
  HPDF_Free(document);
  document = nullptr;
  return result;
}
