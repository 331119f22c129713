// The compose object's faces and fonts: the font index, which maps a CSS
// family list to an installed face, and the width tables of 256 characters
// that text is measured with, each holding the font the painter draws with.
#include <strings.h>

#include <cstdio>
#include <cstring>

#include "FrameWork/PageControl/layout/compose.h"
#include "FrameWork/Support/core/mb.h"
#include "FrameWork/Support/core/result_codes.h"
#include "Platform/win/gdi.h"
#include "Platform/win/gdi_face_names.h"
#include "Platform/win/gdi_widths.h"
#include "Platform/win/window.h"

namespace {

// Keeps the low 16 bits of the thread's last error, so last error 6 gives ERROR_WINDOWS_API | 6.
// Call it before any clean-up call, because a later API call may overwrite that value.
int windows_error() { return static_cast<int>(ERROR_WINDOWS_API | (win::GetLastError() & 0xFFFF)); }

// Appends to a pool that grows when count + 2 reaches its capacity.
template <typename Record>
void append_record(std::vector<Record>* pool, const Record& record) {
  // With a capacity of 16, the append at size 14 (14 + 2 >= 16) reserves 48. Growth moves the
  // records, so callers keep indexes across an append, not references into the pool.
  if (pool->size() + 2 >= pool->capacity()) pool->reserve(pool->capacity() * 2 + 16);
  pool->push_back(record);
}

// A device context to measure in, one pixel being 15 logical units unless
// the compose prints, and its release.
struct measuring_dc {
  win::HDC dc = nullptr;
  HWND window = nullptr;
  bool owned = false;
  int saved = 0;
  ~measuring_dc() {
    if (!dc) return;
    if (saved) win::RestoreDC(dc, saved);
    if (owned) win::ReleaseDC(window, dc);
  }
};

bool open_measuring_dc(win::HDC output, HWND window, measuring_dc* out) {
  if (output) {
    out->dc = output;
    // The output context belongs to the compose, so its state is saved here and put back by the
    // destructor, which releases a context only when it came from GetDC.
    out->saved = win::SaveDC(output);
    win::SetMapMode(output, win::MM_TWIPS);
    return true;
  }
  out->window = window;
  out->dc = win::GetDC(window);
  if (!out->dc) return false;
  out->owned = true;
  win::SetMapMode(out->dc, win::MM_ISOTROPIC);
  const int x = win::GetDeviceCaps(out->dc, win::LOGPIXELSX), y = win::GetDeviceCaps(out->dc, win::LOGPIXELSY);
  // In MM_ISOTROPIC the window extent must be set before the viewport extent. At 96 dpi this maps
  // 1440 units to 96 pixels, 15 to one, and the negative y extent makes y grow upwards as it does
  // in MM_TWIPS.
  win::SetWindowExtEx(out->dc, x * 15, -y * 15, nullptr);
  win::SetViewportExtEx(out->dc, x, y, nullptr);
  return true;
}

bool same_font(const font_spec_s& a, const font_spec_s& b) {
  return a.face == b.face && a.size == b.size && a.weight == b.weight && a.style == b.style;
}

}  // namespace

// ---- The font index ----

int compose::load_system_fonts() {
  if (system_fonts_loaded) return 0;
  const int result = system_fonts.get_system_font_list();
  // The flag stays false after a failure, so the next font_index_add tries again.
  if (result < 0) return result;
  system_fonts_loaded = true;
  return 0;
}

int compose::font_index_find(const char* name, int32_t* out) {
  if (!name || !out) return ERROR_PARAMETER;
  for (size_t i = 0; i < font_index.size(); ++i) {
    if (strcasecmp(font_index[i].o_name, name) != 0) continue;
    *out = static_cast<int32_t>(i);
    return 0;
  }
  return ERROR_EOD;
}

int compose::font_index_add(const char* name, int32_t* out) {
  if (!name || !out) return ERROR_PARAMETER;
  const int listed = load_system_fonts();
  if (listed < 0) return listed;
  font_index_s entry{};
  std::snprintf(entry.o_name, sizeof entry.o_name, "%s", name);
  // These defaults serve a list in which no face is found, or an empty name: the entry is still
  // added and 0 returned. A w_link of -1 marks a face without width tables.
  std::snprintf(entry.s_name, sizeof entry.s_name, "%s", FONT_DEFAULT_FACE);
  entry.cs = win::ANSI_CHARSET;
  entry.w_link = -1;
  char rest[FONT_NAME_SIZE];
  std::snprintf(rest, sizeof rest, "%s", name);
  // The loop ends only because extract_font_name takes the family it returns off rest. With two
  // families of which only the second is installed, s_name gets the second and px is 2.
  for (int position = 1; rest[0]; ++position) {
    char face[FONT_NAME_SIZE];
    font::extract_font_name(rest, face);
    // Quotes around a family name are not part of it.
    size_t length = std::strlen(face);
    while (length > 0 && (face[length - 1] == ' ' || face[length - 1] == '\t')) face[--length] = 0;
    if (length >= 2 && (face[0] == '"' || face[0] == '\'') && face[length - 1] == face[0]) {
      // For Arial in quotes length is 7: five letters move down one place and the new end goes at
      // index 5. The ranges overlap, hence memmove.
      std::memmove(face, face + 1, length - 2);
      face[length - 2] = 0;
    }
    font::translate_generic(face, nullptr);
    // A face the system lists, or a Windows face the window layer draws in
    // its installed twin.
    const int found = system_fonts.find_item(face);
    if (found >= 0 || win::face_table_twin(face, nullptr, 0)) {
      std::snprintf(entry.s_name, sizeof entry.s_name, "%s", face);
      entry.cs = found >= 0 ? system_fonts.faces()[static_cast<size_t>(found)].charset : int{win::ANSI_CHARSET};
      entry.px = position;
      break;
    }
  }
  append_record(&font_index, entry);
  *out = static_cast<int32_t>(font_index.size() - 1);
  return 0;
}

// ---- Width tables ----

int compose::create_width_font(const font_spec_s& spec, win::HFONT* out) {
  win::LOGFONTA description{};
  const int twips = 2 * spec.size;
  // A negative lfHeight asks for character height rather than cell height. Size 120 is 240 twips
  // and gives -240; with small caps 0.36 * 120 is cut to 43 and the height becomes -197.
  description.lfHeight = (spec.style & FONT_STYLE_SMALL_CAPS) ? -(twips - static_cast<int>(0.36 * spec.size)) : -twips;
  description.lfWeight = spec.weight;
  description.lfItalic = (spec.style & FONT_STYLE_ITALIC) ? 1 : 0;
  description.lfCharSet = win::DEFAULT_CHARSET;
  description.lfQuality = 2;
  description.lfPitchAndFamily = win::DEFAULT_PITCH;
  // lfFaceName holds 32 bytes, so at most 31 characters are copied. spec.face must already be a
  // valid index; font_load_widths checks it before calling.
  std::snprintf(description.lfFaceName, sizeof description.lfFaceName, "%.31s",
                font_index[static_cast<size_t>(spec.face)].s_name);
  *out = win::CreateFontIndirectA(&description);
  if (*out) return 0;
  mb::internal("font_load_widths", 2, ERROR_FATAL);
  return ERROR_FATAL;
}

int compose::font_load_widths(const font_spec_s& spec, int32_t page, int32_t* out) {
  if (!out) return ERROR_PARAMETER;
  // 1. The face.
  if (spec.face < 0 || spec.face >= font_index_count()) {
    mb::internal("font_load_widths", 1, ERROR_PARAMETER);
    return ERROR_PARAMETER;
  }
  // A page starts at a multiple of 256: 0x0400 covers 0x0400 to 0x04FF, and 0xFF00 is the last one
  // within 16 bits.
  if (page < 0 || page > 0xFF00 || (page & 0xFF) != 0) return ERROR_PARAMETER;
  // 2. A table already loaded.
  font_index_s& face = font_index[static_cast<size_t>(spec.face)];
  // After a search without a match, last is the tail of the face's chain, where step 7 hooks on
  // the new table; -1 means the chain is empty.
  int32_t last = -1;
  for (int32_t at = face.w_link; at >= 0; at = font_widths[static_cast<size_t>(at)].w_link) {
    const font_width_s& known = font_widths[static_cast<size_t>(at)];
    if (same_font(known.spec, spec) && known.page == page) {
      *out = at;
      return 0;
    }
    last = at;
  }
  // 3. The font: that of another page of the same font, or a new one.
  font_width_s entry{};
  entry.w_link = -1;
  entry.spec = spec;
  entry.page = page;
  // A further page of a known font borrows the handle and leaves owns_font unset, so that
  // release_fonts deletes the handle once.
  for (int32_t at = face.w_link; at >= 0 && !entry.font; at = font_widths[static_cast<size_t>(at)].w_link)
    if (same_font(font_widths[static_cast<size_t>(at)].spec, spec)) entry.font = font_widths[static_cast<size_t>(at)].font;
  if (!entry.font) {
    const int result = create_width_font(spec, &entry.font);
    if (result < 0) return result;
    entry.owns_font = 1;
  }
  // 4. The device context.
  measuring_dc dc;
  if (!open_measuring_dc(output_dc, window, &dc)) {
    const int error = windows_error();
    if (entry.owns_font) win::DeleteObject(entry.font);
    mb::internal("compose::font_load_widths", 3, error);
    return ERROR_FATAL;
  }
  // 5. The widths of the page's characters.
  win::HGDIOBJ previous = win::SelectObject(dc.dc, entry.font);
  win::ABC abc[FONT_PAGE_SIZE];
  const UINT first = static_cast<UINT>(page), final_code = first + FONT_PAGE_SIZE - 1;
  // Page 0 goes through the ANSI calls, so its entries follow a code page, while other pages are
  // measured by UTF-16 code. The ABC calls work for TrueType fonts only, hence the plain width
  // calls as second choice.
  const BOOL have_abc = page == 0 ? win::GetCharABCWidthsA(dc.dc, 0, 255, abc) : win::GetCharABCWidthsW(dc.dc, first, final_code, abc);
  int plain[FONT_PAGE_SIZE];
  if (have_abc) {
    // The advance is A + B + C, where A and C can be negative: -10 + 120 + 5 is 115. abcB is
    // unsigned, and the cast keeps the sum signed.
    for (int c = 0; c < FONT_PAGE_SIZE; ++c) plain[c] = abc[c].abcA + static_cast<int>(abc[c].abcB) + abc[c].abcC;
  } else if (!(page == 0 ? win::GetCharWidth32A(dc.dc, 0, 255, plain) : win::GetCharWidth32W(dc.dc, first, final_code, plain))) {
    const int error = windows_error();
    if (previous) win::SelectObject(dc.dc, previous);
    if (entry.owns_font) win::DeleteObject(entry.font);
    mb::internal("compose::font_load_widths", face.s_name, 5, error);
    return ERROR_FATAL;
  }
  // 6. Average, height, ascent and descent.
  int sum = 0;
  for (int c = 0; c < FONT_PAGE_SIZE; ++c) {
    entry.widths[c] = static_cast<int16_t>(plain[c] < 0 ? 0 : plain[c] > 32767 ? 32767 : plain[c]);
    // Offsets 32 to 127 are 96 entries, which is the divisor below. Other pages use the same
    // offsets, so page 0x0400 averages 0x0420 to 0x047F.
    if (c >= 32 && c <= 127) sum += entry.widths[c];
  }
  entry.average = sum / 96;
  win::TEXTMETRICA metrics{};
  if (win::GetTextMetricsA(dc.dc, &metrics)) {
    entry.height = metrics.tmHeight;
    entry.ascent = metrics.tmAscent;
    entry.descent = metrics.tmDescent;
  }
  // 7. The table joins its face's chain.
  if (previous && !win::SelectObject(dc.dc, previous)) mb::internal("font_load_widths", 4, windows_error());
  // The failures above return before this line, so they leave pools and chains unchanged. The
  // append may move font_widths, so the tail is reached again by index; face stays valid because
  // it refers into font_index.
  append_record(&font_widths, entry);
  const int32_t index = static_cast<int32_t>(font_widths.size() - 1);
  if (last >= 0) font_widths[static_cast<size_t>(last)].w_link = index;
  else face.w_link = index;
  *out = index;
  return 0;
}

int compose::font_create_enlarged(int32_t width_index) {
  if (width_index < 0 || width_index >= font_width_count()) return ERROR_PARAMETER;
  font_width_s& entry = font_widths[static_cast<size_t>(width_index)];
  // The old enlarged font is deleted and the field cleared first, so repeated calls don't leak and
  // a failing call leaves no stale handle.
  if (entry.enlarged) win::DeleteObject(entry.enlarged);
  entry.enlarged = nullptr;
  win::LOGFONTA description{};
  if (!entry.font || !win::GetObjectA(entry.font, sizeof description, &description)) return ERROR_PARAMETER;
  description.lfCharSet = win::ANSI_CHARSET;
  description.lfWeight = win::FW_NORMAL;
  description.lfItalic = 0;
  // The height from create_width_font is negative and grows by an eighth: -240 becomes -270. The
  // division truncates, so -197 becomes -221.
  description.lfHeight += description.lfHeight / 8;
  std::snprintf(description.lfFaceName, sizeof description.lfFaceName, "%s", "Times New Roman");
  entry.enlarged = win::CreateFontIndirectA(&description);
  return entry.enlarged ? 0 : windows_error();
}

void compose::release_fonts() {
  // The faces stay in the index and keep their numbers, but their chains must be cut, since the
  // links would otherwise point into the emptied table pool.
  for (font_index_s& face : font_index) face.w_link = -1;
  for (font_width_s& entry : font_widths) {
    if (entry.font && entry.owns_font) win::DeleteObject(entry.font);
    if (entry.enlarged) win::DeleteObject(entry.enlarged);
    if (entry.companion) win::DeleteObject(entry.companion);
    entry = font_width_s{};
  }
  font_widths.clear();
}
