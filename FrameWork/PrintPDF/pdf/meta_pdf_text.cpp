// The metafile-to-PDF writer's text: the PDF font for the GDI font of each
// text record (a standard font, a TrueType file of the font list, or the
// Times fallback), its size, the custom single-byte encoding "CusEncoding"
// for the characters beyond the ANSI set, and symbol text copied as a
// picture.
#include <hpdf.h>

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <cstring>
#include <string>

#include "FrameWork/PrintPDF/pdf/meta_pdf.h"
#include "FrameWork/PrintPDF/pdf/meta_record.h"
#include "FrameWork/Support/core/result_codes.h"
#include "FrameWork/Support/strings/unicode.h"

// libHaru's basic encoder: the exported call that replaces the code map of
// an encoder made from a base encoding (codes 32 to 255, once).
extern "C" HPDF_STATUS HPDF_BasicEncoder_OverrideMap(HPDF_Encoder encoder, const HPDF_UNICODE* map);

namespace {

using meta_record::i32;
using meta_record::u32;

// Bits of the style word built by get_font_data. Bold and italic choose the font variant; the
// other two just make the style differ from the remembered one.
constexpr int STYLE_BOLD = 0x20, STYLE_ITALIC = 0x40, STYLE_UNDERLINE = 0x100, STYLE_STRIKE = 0x800;
// Most characters converted at once; buffers for a piece hold one more for the closing NUL.
constexpr size_t TEXT_PIECE = 1023;
constexpr uint32_t MAX_TEXT_CHARS = 1u << 20;

// Folds the letters A to Z and compares other bytes as they are. The mismatch test comes first, so
// reaching a NUL in one string means the other ends there too: "Times" equals "times" but not
// "Times New Roman".
bool same_no_case(const char* a, const char* b) {
  auto lower = [](unsigned char c) { return c >= 'A' && c <= 'Z' ? c + 32 : c; };
  for (;; ++a, ++b) {
    if (lower(static_cast<unsigned char>(*a)) != lower(static_cast<unsigned char>(*b))) return false;
    if (!*a) return true;
  }
}

// Family names without a style. Symbol and ZapfDingbats are recognised elsewhere by their first
// letters S and Z, so another name starting with either would be taken for a symbol font.
const char* const standard_faces[] = {"Courier", "Helvetica", "Times", "Symbol", "ZapfDingbats"};

// The PDF name of a standard face with its style.
std::string standard_name(const char* base, int bits) {
  std::string name = base;
  const bool bold = bits & STYLE_BOLD, italic = bits & STYLE_ITALIC;
  if (name == "Symbol" || name == "ZapfDingbats") return name;  // these have no variants
  // The hyphen comes once, before the first style word. Plain Times is the exception among the
  // text faces, since its standard name is "Times-Roman" while Courier and Helvetica stand alone.
  if (bold || italic) name += "-";
  else if (name == "Times") name += "-Roman";
  if (bold) name += "Bold";
  // The slanted Times is named Italic, the others Oblique, giving "Times-BoldItalic" and
  // "Courier-BoldOblique".
  if (italic) name += name[0] == 'T' ? "Italic" : "Oblique";
  return name;
}

// Judges the style text of a font file against the bold and italic bits; underline and strike-out
// have no say. A file without any style text counts as regular.
bool style_fits(const char* style, int bits) {
  const bool bold = bits & STYLE_BOLD, italic = bits & STYLE_ITALIC;
  if (!bold && !italic) return !style[0] || same_no_case(style, "Regular");
  if (bold && !italic) return same_no_case(style, "Bold");
  if (!bold) return same_no_case(style, "Italic");
  return same_no_case(style, "BoldItalic") || same_no_case(style, "Bold Italic") ||
         same_no_case(style, "ItalicBold");
}

// Returns the index of the file for a face and style, or -1. The same index selects the entry of
// font_cache. A family that exists without the wanted style also gives -1, which sends
// get_font_data to Times.
int find_font_file(const char* face, int bits) {
  int count = 0;
  const pdf_font_file_s* files = pdf_export_font_files(&count);
  // Italic falls back to "Oblique", bold italic to "Italic Bold".
  for (int pass = 0; pass < 2; ++pass)
    for (int i = 0; i < count; ++i) {
      // The whole list is searched for an exact style before the second pass accepts a substitute,
      // so the order of the files cannot let an oblique file win over an italic one.
      if (!same_no_case(files[i].family, face)) continue;
      if (pass == 0 && style_fits(files[i].style, bits)) return i;
      if (pass == 1) {
        const bool bold = bits & STYLE_BOLD, italic = bits & STYLE_ITALIC;
        if (italic && !bold && same_no_case(files[i].style, "Oblique")) return i;
        if (italic && bold && same_no_case(files[i].style, "Italic Bold")) return i;
      }
    }
  return -1;
}

// Horizontal alignment of a text-align word.
enum horizontal { align_left, align_center, align_right };
horizontal horizontal_of(uint32_t align) {
  // The bits of TA_CENTER (6) include TA_RIGHT (2), so centring must be tested first and against
  // its full mask; otherwise centred text would be taken for right aligned.
  if ((align & win::TA_CENTER) == win::TA_CENTER) return align_center;
  if (align & win::TA_RIGHT) return align_right;
  return align_left;
}

// Sizes are kept in tenths of a point, so 120 gives 12. The clamp keeps a zero or huge font height
// inside the range libHaru accepts, where an out-of-range size would be an error.
float size_points(int32_t font_size) {
  return std::clamp(float(font_size) / 10.0f, 0.1f, float(HPDF_MAX_FONTSIZE));
}

}  // namespace

// ---- Fonts ----

void* meta_pdf::standard_font(const char* name, bool symbol) {
  // Symbol fonts carry their own character set, so no encoding is named for them; the others use
  // the ANSI one.
  return HPDF_GetFont(document, name, symbol ? nullptr : ansi_encoding);
}

// Times is one of the standard PDF fonts, so it needs no file. Bold and italic together give
// "Times-BoldItalic".
void* meta_pdf::times_fallback(int bits) {
  std::string name = "Times-";
  const bool bold = bits & STYLE_BOLD, italic = bits & STYLE_ITALIC;
  if (!bold && !italic) name += "Roman";
  if (bold) name += "Bold";
  if (italic) name += "Italic";
  return HPDF_GetFont(document, name.c_str(), ansi_encoding);
}

// Slot j of custom_map becomes code 32 + j. The encoder is made once and shared by the custom
// fonts; later calls merge new slots into it. Text already on a page refers to these codes, so the
// map may grow but its filled slots must keep their places.
int meta_pdf::set_custom_encoder() {
  auto* doc = static_cast<HPDF_Doc>(document);
  if (!custom_encoder_) {
    HPDF_Encoder encoder = HPDF_BasicEncoder_New(doc->mmgr, HPDF_ENCODING_WIN_ANSI);
    if (!encoder) return ERROR_MEMORY;
    // Fonts find the encoder by its name, so it has to be renamed before it is registered.
    std::snprintf(encoder->name, sizeof encoder->name, "%s", custom_encoding);
    auto* attr = static_cast<HPDF_BasicEncoderAttr>(encoder->attr);
    HPDF_UNICODE map[MP_CUSTOM_CODES];
    // Slots not yet used keep the character of the base encoding. Filled ones replace it, starting
    // with code 32, so an ordinary space is not to be expected in this encoding.
    for (int j = 0; j < MP_CUSTOM_CODES; ++j) map[j] = j < custom_count ? custom_map[j] : attr->unicode_map[32 + j];
    if (HPDF_BasicEncoder_OverrideMap(encoder, map) != HPDF_OK || HPDF_Doc_RegisterEncoder(doc, encoder) != HPDF_OK) {
      // Until it is registered the encoder belongs to this method, so a failure frees it.
      // Afterwards the document owns it and custom_encoder_ just points to it.
      HPDF_Encoder_Free(encoder);
      return ERROR_MEMORY;
    }
    custom_encoder_ = encoder;
    return 0;
  }
  // The map grew since: the new codes join the encoding the fonts share,
  // which is written when the document is saved.
  auto* attr = static_cast<HPDF_BasicEncoderAttr>(static_cast<HPDF_Encoder>(custom_encoder_)->attr);
  for (int j = 0; j < custom_count; ++j)
    if (attr->unicode_map[32 + j] != custom_map[j]) {
      attr->unicode_map[32 + j] = custom_map[j];
      attr->differences[j] = 1;
    }
  return 0;
}

// Gives the font of that name with the custom encoding, or null. It may be called again for the
// same font whenever the map has grown, since the encoder is updated first.
void* meta_pdf::make_custom_font(const std::string& loaded_name) {
  if (set_custom_encoder() < 0) return nullptr;
  flags |= MP_CUSTOM_APPLIED;
  auto* doc = static_cast<HPDF_Doc>(document);
  HPDF_Font font = HPDF_GetFont(doc, loaded_name.c_str(), custom_encoding);
  if (!font) return nullptr;
  // Glyph names do not reach every character: a ToUnicode map says what
  // each code stands for, written when the document is saved.
  if (std::find(unicode_maps_.begin(), unicode_maps_.end(), reinterpret_cast<_HPDF_Dict_Rec*>(font)) ==
      unicode_maps_.end()) {
    HPDF_Dict stream = HPDF_DictStream_New(doc->mmgr, doc->xref);
    if (stream && HPDF_Dict_Add(font, "ToUnicode", stream) == HPDF_OK)
      unicode_maps_.push_back(reinterpret_cast<_HPDF_Dict_Rec*>(font));
  }
  return font;
}

// Fills the streams that make_custom_font attached, so that copied or searched text yields the
// right characters. Call it once, after the last text record: an earlier call would miss later
// characters, and a second would append the map again.
void meta_pdf::write_unicode_maps() {
  if (!custom_encoder_) return;
  auto* attr = static_cast<HPDF_BasicEncoderAttr>(static_cast<HPDF_Encoder>(custom_encoder_)->attr);
  std::string cmap =
      "/CIDInit /ProcSet findresource begin\n12 dict begin\nbegincmap\n"
      "/CIDSystemInfo << /Registry (Adobe) /Ordering (UCS) /Supplement 0 >> def\n"
      "/CMapName /Adobe-Identity-UCS def\n/CMapType 2 def\n1 begincodespacerange\n<00> <FF>\nendcodespacerange\n";
  // A CMap block may hold at most 100 entries, so the codes 32 to 255 are split into blocks of
  // 100, 100 and 24.
  for (int start = 0; start < MP_CUSTOM_CODES; start += 100) {
    const int n = std::min(100, MP_CUSTOM_CODES - start);
    cmap += std::to_string(n) + " beginbfchar\n";
    for (int j = start; j < start + n; ++j) {
      char line[32];
      // Code and character are written in hexadecimal: slot 0 holding U+0416 gives "<20> <0416>".
      std::snprintf(line, sizeof line, "<%02X> <%04X>\n", 32 + j, unsigned(attr->unicode_map[32 + j]));
      cmap += line;
    }
    cmap += "endbfchar\n";
  }
  cmap += "endcmap\nCMapName currentdict /CMap defineresource pop\nend\nend\n";
  for (_HPDF_Dict_Rec* font : unicode_maps_) {
    auto stream = static_cast<HPDF_Dict>(HPDF_Dict_GetItem(reinterpret_cast<HPDF_Dict>(font), "ToUnicode",
                                                            HPDF_OCLASS_DICT));
    if (stream && stream->stream) HPDF_Stream_WriteStr(stream->stream, cmap.c_str());
  }
}

// Sets font_size, current_font and, where one is at hand, custom_font for the selected GDI font.
// It looks first at the standard faces, then at the font files, and ends with Times. Text writers
// call it before placing text and then test current_font instead of the result.
int meta_pdf::get_font_data() {
  const meta_object& font = state.font();
  const int32_t h = font.height;
  // The height becomes tenths of a point. In MM_TEXT at 96 dots an inch, -16 gives 16 * 720 / 96 =
  // 120, or 12 points; in twips, 240 is halved to the same 120. The product is formed in 64 bits
  // so a large height does not overflow, and the sign, which just tells GDI how to measure, is
  // dropped.
  switch (map_mode) {
    case win::MM_TEXT: {
      const int dpi = play_dc ? win::GetDeviceCaps(play_dc, win::LOGPIXELSY) : 96;
      font_size = std::abs(int32_t(int64_t(h) * 720 / (dpi > 0 ? dpi : 96)));
      break;
    }
    case win::MM_LOMETRIC: font_size = std::abs(int32_t(int64_t(h) * 2840 / 1000)); break;
    case win::MM_HIMETRIC: font_size = std::abs(int32_t(int64_t(h) * 720 / 2540)); break;
    case win::MM_LOENGLISH: font_size = std::abs(int32_t(int64_t(h) * 720 / 100)); break;
    case win::MM_HIENGLISH: font_size = std::abs(int32_t(int64_t(h) * 720 / 1000)); break;
    case win::MM_TWIPS: font_size = std::abs(h >> 1); break;
    default: break;
  }
  int bits = 0;
  // Normal weight is 400 and bold 700; a weight of exactly 600 still counts as not bold.
  if (font.weight > 600) bits |= STYLE_BOLD;
  if (font.italic) bits |= STYLE_ITALIC;
  if (font.underline) bits |= STYLE_UNDERLINE;
  if (font.strike_out) bits |= STYLE_STRIKE;
  // The size is already set at this point, so a font that differs in height alone keeps its PDF
  // font and still gets its new size.
  if (std::strcmp(font.face, face_name) == 0 && bits == style && current_font) return 0;

  // The font's metrics in the records' logical units.
  win::HDC measure = win::CreateCompatibleDC(nullptr);
  // The font is made with the record's own height in a fresh context, where one pixel is one unit,
  // so the metrics need no scaling. A height of zero is replaced by 16 units.
  win::HFONT made = win::CreateFontA(h ? h : -16, 0, 0, 0, font.weight, font.italic, 0, 0, 0, 0, 0, 0, 0, font.face);
  win::HGDIOBJ old = win::SelectObject(measure, made);
  win::TEXTMETRICA tm{};
  if (win::GetTextMetricsA(measure, &tm)) ascent = tm.tmAscent, descent = tm.tmDescent;
  // The made font must be deselected before GDI can delete it.
  win::SelectObject(measure, old);
  win::DeleteObject(made);
  win::DeleteDC(measure);

  for (const char* base : standard_faces)
    if (same_no_case(font.face, base)) {
      std::snprintf(face_name, sizeof face_name, "%s", base);
      style = bits;
      current_font = standard_font(standard_name(base, bits).c_str(), base[0] == 'S' || base[0] == 'Z');
      return current_font ? 0 : ERROR_FILE;
    }

  const int entry = find_font_file(font.face, bits);
  // The cache runs parallel to the file list, so an index beyond its end is treated as no file.
  if (entry >= 0 && size_t(entry) < font_cache.size()) {
    std::snprintf(face_name, sizeof face_name, "%s", font.face);
    style = bits;
    font_map_s& cached = font_cache[size_t(entry)];
    // A file is loaded once for the document. Later records with the same entry take the ready
    // font, including a Times that stood in for it.
    if (cached.font) {
      current_font = cached.font;
      custom_font = cached.custom_font;
      return 0;
    }
    int count = 0;
    const pdf_font_file_s* files = pdf_export_font_files(&count);
    flags |= MP_LOADING_FONT;
    const char* loaded = HPDF_LoadTTFontFromFile(document, files[entry].path, HPDF_TRUE);
    if (!loaded) {
      // Embedding is tried first, and a font that does not permit it may still load as a
      // reference. libHaru keeps an error in the document and refuses further work, so it is reset
      // before the second attempt and after any failure.
      HPDF_ResetError(document);
      loaded = HPDF_LoadTTFontFromFile(document, files[entry].path, HPDF_FALSE);
      if (!loaded) HPDF_ResetError(document);
    }
    void* font_handle = nullptr;
    if (loaded) {
      font_handle = HPDF_GetFont(document, loaded, (flags & MP_SYMBOL_PENDING) ? "FontSpecific" : ansi_encoding);
      if (!font_handle) HPDF_ResetError(document);
    }
    flags &= ~MP_LOADING_FONT;
    if (font_handle) {
      cached.loaded_name = loaded;
      cached.font = current_font = font_handle;
      // Needed just when characters outside the ANSI set are known already; otherwise
      // get_font_unicode makes the custom font on first use.
      if (custom_count > 0) cached.custom_font = custom_font = make_custom_font(cached.loaded_name);
      return 0;
    }
    // The file cannot be used: Times stands in, remembered for the entry.
    flags |= MP_FONT_REPLACED;
    std::snprintf(face_name, sizeof face_name, "Times");
    // Storing the substitute in the cache keeps the unusable file from being tried again at each
    // text record.
    cached.font = current_font = times_fallback(bits);
    cached.loaded_name = HPDF_Font_GetFontName(static_cast<HPDF_Font>(current_font));
    if (custom_count > 0) cached.custom_font = custom_font = make_custom_font(cached.loaded_name);
    return 0;
  }
  // No file fits at all, so Times is used without a cache entry. get_font_unicode then finds the
  // font only if some entry shares it.
  std::snprintf(face_name, sizeof face_name, "Times");
  style = bits;
  current_font = times_fallback(bits);
  return current_font ? 0 : ERROR_FILE;
}

// Makes the custom form of the current font when a character first needs it. Fonts outside the
// file cache, such as the standard faces, have no loaded name to build on and give ERROR_EOD.
int meta_pdf::get_font_unicode() {
  for (font_map_s& cached : font_cache)
    if (cached.font && cached.font == current_font) {
      if (custom_count <= 0) return ERROR_EOD;
      cached.custom_font = custom_font = make_custom_font(cached.loaded_name);
      return custom_font ? 0 : ERROR_MEMORY;
    }
  return ERROR_EOD;
}

// Takes a table indexed by character value, nonzero where the character is used; it must reach
// index 65534. A full map is not an error: the loop stops, and MP_UNENCODED_CHAR tells that
// something was left out.
int meta_pdf::add_unicode_translation(const uint8_t* use_table) {
  if (!use_table) return ERROR_PARAMETER;
  auto add = [&](uint16_t value) {
    // A character already present keeps its slot and uses up no new one.
    for (int j = 0; j < custom_count; ++j)
      if (custom_map[j] == value) return true;
    if (custom_count >= MP_CUSTOM_CODES) {
      flags |= MP_UNENCODED_CHAR;
      return false;
    }
    custom_map[custom_count++] = value;
    flags |= MP_CUSTOM_CHARS;
    return true;
  };
  // These come first because the ANSI font cannot show them. If the slots run out, it is the
  // single-byte characters below that go without, and those have an ordinary code.
  for (uint32_t value = 256; value <= 65534; ++value)
    if (use_table[value] && !add(uint16_t(value))) return 0;
  for (int byte = 20; byte <= 255; ++byte) {
    if (!use_table[byte]) continue;
    char16_t unit = 0;
    unicode::ansi_char_to_unicode(static_cast<char>(byte), &unit);
    if (!add(uint16_t(unit))) return 0;
  }
  return 0;
}

// ---- Text records ----

namespace {

// The characters of a text record, checked against its size.
bool record_text(const uint8_t* r, uint32_t size, bool wide, uint32_t* chars, uint32_t* offset) {
  // The fixed part of the record takes 76 bytes, the last of them the offset of the character
  // spacing.
  if (size < 76) return false;
  *chars = u32(r + 44);
  *offset = u32(r + 48);
  const uint32_t unit = wide ? 2 : 1;
  // The offset is tested before the subtraction, so that cannot wrap. With a size of 100 and an
  // offset of 76, wide text may have (100 - 76) / 2 = 12 characters.
  return *offset <= size && *chars <= (size - *offset) / unit && *chars <= MAX_TEXT_CHARS;
}

std::u16string wide_text(const uint8_t* r, uint32_t offset, uint32_t chars) {
  std::u16string text(chars, u'\0');
  // Built from single bytes, low one first, so the text may start at an odd offset.
  for (uint32_t i = 0; i < chars; ++i) text[i] = char16_t(r[offset + 2 * i] | r[offset + 2 * i + 1] << 8);
  return text;
}

}  // namespace

// Collects the characters that need the custom font, in order of first use, and draws nothing. It
// has to see a record before write_ext_text_out_w does, which takes a character missing from the
// map in its ANSI form.
int meta_pdf::check_text_out_w(const uint8_t* r, uint32_t size) {
  uint32_t chars = 0, offset = 0;
  if (!record_text(r, size, true, &chars, &offset)) return ERROR_PARAMETER;
  // Symbol text is copied as a picture, so its characters must not use up slots. The mark holds
  // for one record and is cleared here.
  if (flags & MP_SYMBOL_PENDING) {
    flags &= ~MP_SYMBOL_PENDING;
    return 0;
  }
  for (uint32_t i = 0; i < chars; ++i) {
    const uint16_t c = uint16_t(r[offset + 2 * i] | r[offset + 2 * i + 1] << 8);
    // Values below 256 are left to the ANSI font.
    if (c < 256) continue;
    bool present = false;
    for (int j = 0; j < custom_count && !present; ++j) present = custom_map[j] == c;
    if (present) continue;
    if (custom_count < MP_CUSTOM_CODES) {
      custom_map[custom_count++] = c;
      flags |= MP_CUSTOM_CHARS;
    } else {
      flags |= MP_UNENCODED_CHAR;
    }
  }
  return 0;
}

// The output needs room for length + 1 bytes. The text is copied first because a piece cut from a
// longer string has no terminator of its own.
int meta_pdf::translate_unicode(const char16_t* text, char* out, int length) {
  if (!text || !out || length < 0 || length > int(TEXT_PIECE)) return ERROR_PARAMETER;
  std::u16string piece(text, size_t(length));
  return unicode::unicode_map_to_ansi(piece.c_str(), out, length + 1);
}

namespace {

// Where a text record's text starts and how it sits, shared by both forms.
struct text_place {
  float x = 0, y = 0;                          // the reference point in points
  float left = 0, top = 0, right = 0, bottom = 0;  // the record's rectangle in points
  uint32_t options = 0;
  horizontal align = align_left;
};

}  // namespace

namespace {

// Opens a text object unless one is open, so consecutive records share it. Font and colour are
// sent for each record, as a new record may have another font and a fill since then may have
// changed the colour. The path must be closed before.
void begin_text(meta_pdf* w, HPDF_Page page, void* font) {
  if (!(w->flags & MP_TEXT_OPEN)) {
    HPDF_Page_BeginText(page);
    w->flags |= MP_TEXT_OPEN;
  }
  HPDF_Page_SetFontAndSize(page, static_cast<HPDF_Font>(font), size_points(w->font_size));
  const uint32_t c = w->state.current.text_color;
  HPDF_Page_SetRGBFill(page, (c & 0xFF) / 255.0f, ((c >> 8) & 0xFF) / 255.0f, ((c >> 16) & 0xFF) / 255.0f);
}

// The opaque background of a text record: its rectangle in the background
// colour.
void opaque_box(meta_pdf* w, HPDF_Page page, const text_place& p) {
  // A rectangle is a path and may not stand inside a text object. begin_text opens a new one for
  // the characters afterwards.
  w->close_text();
  const uint32_t c = w->state.current.bk_color;
  HPDF_Page_SetRGBFill(page, (c & 0xFF) / 255.0f, ((c >> 8) & 0xFF) / 255.0f, ((c >> 16) & 0xFF) / 255.0f);
  HPDF_Page_Rectangle(page, std::min(p.left, p.right), std::min(p.top, p.bottom), std::abs(p.right - p.left),
                      std::abs(p.top - p.bottom));
  // Painted directly, without the path flags, since place_text has closed the earlier path.
  HPDF_Page_Fill(page);
}

// Needs an open text object with its font set, because the width is measured in the page's current
// font.
void write_aligned(HPDF_Page page, const text_place& p, const std::string& text) {
  // Clipped text is aligned inside the record's rectangle instead of at the reference point. Page
  // y grows upward, so the larger of the two y values is the top.
  if (p.options & win::ETO_CLIPPED) {
    const HPDF_TextAlignment align = p.align == align_center ? HPDF_TALIGN_CENTER
                                     : p.align == align_right ? HPDF_TALIGN_RIGHT
                                                              : HPDF_TALIGN_LEFT;
    HPDF_Page_TextRect(page, std::min(p.left, p.right), std::max(p.top, p.bottom), std::max(p.left, p.right),
                       std::min(p.top, p.bottom), text.c_str(), align, nullptr);
    return;
  }
  const float width = HPDF_Page_TextWidth(page, text.c_str());
  float x = p.x;
  // With the reference at 200 and a width of 50, centred text starts at 175 and right-aligned text
  // at 150.
  if (p.align == align_center) x -= width / 2;
  else if (p.align == align_right) x -= width;
  HPDF_Page_TextOut(page, x, p.y, text.c_str());
}

// Where a text record's text goes: its reference point moved down for
// bottom or top alignment (logical units; baseline stays), the rectangle,
// the options and alignment; an open path is painted first and an opaque
// background filled.
text_place place_text(meta_pdf* w, HPDF_Page page, const uint8_t* r, double bottom_shift, double top_shift) {
  const uint32_t align = w->state.current.text_align;
  double y = i32(r + 40);
  // In MM_TEXT y grows down the page, in the other modes up. A shift of 12 takes y = 100 to 112 in
  // the first and to 88 in the others, lower on the page both times.
  const double down = w->map_mode == win::MM_TEXT ? 1 : -1;
  // TA_BASELINE contains the bit of TA_BOTTOM, so it is tested first and in full. PDF places text
  // by its baseline, which is why this case needs no shift.
  if ((align & win::TA_BASELINE) == win::TA_BASELINE) {
  } else if (align & win::TA_BOTTOM) {
    y += down * bottom_shift;
  } else {
    y += down * top_shift;
  }
  text_place p;
  p.options = u32(r + 52);
  p.align = horizontal_of(align);
  w->translate_coordinates(i32(r + 36), y, &p.x, &p.y);
  w->translate_coordinates(i32(r + 56), i32(r + 60), &p.left, &p.top);
  w->translate_coordinates(i32(r + 64), i32(r + 68), &p.right, &p.bottom);
  // The path ends before any background or text is drawn, which keeps the painting order of the
  // records.
  w->close_path();
  if (p.options & win::ETO_OPAQUE) opaque_box(w, page, p);
  return p;
}

}  // namespace

int meta_pdf::write_ext_text_out_a(const uint8_t* r, uint32_t size) {
  uint32_t chars = 0, offset = 0;
  if (!record_text(r, size, false, &chars, &offset)) return ERROR_PARAMETER;
  get_font_data();
  if (!current_font || !page) return ERROR_CONDITION;
  std::string text(reinterpret_cast<const char*>(r + offset), chars);
  // The PDF calls take C strings, so anything after a NUL could not be drawn.
  text.resize(std::strlen(text.c_str()));  // up to the first NUL
  // ANSI text: bottom alignment moves down by the whole font, top by its ascent.
  auto* pg = static_cast<HPDF_Page>(page);
  const text_place p = place_text(this, pg, r, ascent + descent, ascent);
  // Comes after place_text so that a record without characters still paints its opaque background,
  // a common way to clear an area.
  if (text.empty()) return 0;
  begin_text(this, pg, current_font);
  write_aligned(pg, p, text);
  return 0;
}

// Keeps the wide text and its ANSI form side by side, index for index. Without custom characters
// the ANSI form goes out in one piece; otherwise the text is set one character at a time,
// switching between the ANSI and the custom font.
int meta_pdf::write_ext_text_out_w(const uint8_t* r, uint32_t size) {
  uint32_t chars = 0, offset = 0;
  if (!record_text(r, size, true, &chars, &offset)) return ERROR_PARAMETER;
  get_font_data();
  if (!current_font || !page) return ERROR_CONDITION;
  // The characters and their ANSI forms, in pieces of at most 1023.
  const std::u16string wide = wide_text(r, offset, chars);
  std::string ansi;
  for (size_t at = 0; at < wide.size(); at += TEXT_PIECE) {
    const size_t n = std::min(TEXT_PIECE, wide.size() - at);
    // Zeroed, so a conversion that fails leaves NULs, which the loop below skips.
    char piece[TEXT_PIECE + 1] = {};
    translate_unicode(wide.data() + at, piece, int(n));
    // Exactly n bytes are added even if the converted piece is shorter, because position i must
    // mean the same character in both strings.
    ansi.append(piece, n);
  }
  // Unicode text: bottom alignment moves down by the descent, top by the
  // font's height in twips.
  auto* pg = static_cast<HPDF_Page>(page);
  const text_place p = place_text(this, pg, r, descent, 2.0 * font_size);
  if (ansi.empty()) return 0;
  begin_text(this, pg, current_font);
  if (custom_count <= 0) {
    write_aligned(pg, p, ansi);
    return 0;
  }
  // Character by character: those of the custom map in the custom font.
  float x = p.x;
  if (!(p.options & win::ETO_CLIPPED)) {
    // The width for alignment is measured on the ANSI forms, so custom characters of another width
    // can shift the line a little.
    const float width = HPDF_Page_TextWidth(pg, ansi.c_str());
    if (p.align == align_center) x -= width / 2;
    else if (p.align == align_right) x -= width;
  }
  // begin_text has set the ANSI font already. Remembering the font in use saves a font command for
  // each character that does not change it.
  void* in_use = current_font;
  for (size_t i = 0; i < wide.size(); ++i) {
    char one[2] = {ansi[i], 0};
    void* font = current_font;
    const uint16_t c = wide[i];
    if (c >= 256) {
      int j = 0;
      while (j < custom_count && custom_map[j] != c) ++j;
      if (j < custom_count) {
        if (!custom_font) get_font_unicode();
        if (custom_font) {
          // The slot number becomes the code in the custom encoding, so slot 5 is written as 37.
          one[0] = static_cast<char>(j + 32);
          font = custom_font;
        } else {
          // Without a custom font the character keeps its ANSI substitute, and the flag reports
          // the loss.
          flags |= MP_UNENCODED_CHAR;
        }
      }
    }
    if (!one[0]) continue;
    if (font != in_use) {
      HPDF_Page_SetFontAndSize(pg, static_cast<HPDF_Font>(font), size_points(font_size));
      in_use = font;
    }
    HPDF_Page_TextOut(pg, x, p.y, one);
    // Each character is placed by its absolute position, so the advance has to be measured in the
    // font it was written with.
    x += HPDF_Page_TextWidth(pg, one);
  }
  return 0;
}

// Measures with the selected font at its logical height, so the result is in the records' units.
// Both outputs are zero on failure.
int meta_pdf::get_string_size(const char* text, int* cx, int* cy) {
  *cx = *cy = 0;
  if (!text) return ERROR_PARAMETER;
  const meta_object& font = state.font();
  win::HDC measure = win::CreateCompatibleDC(nullptr);
  win::HFONT made = win::CreateFontA(font.height ? font.height : -16, 0, 0, 0, font.weight, font.italic, 0, 0, 0, 0, 0,
                                     0, 0, font.face);
  win::HGDIOBJ old = win::SelectObject(measure, made);
  win::SIZE extent{};
  const bool ok = win::GetTextExtentPoint32A(measure, text, int(std::strlen(text)), &extent);
  win::SelectObject(measure, old);
  win::DeleteObject(made);
  win::DeleteDC(measure);
  if (!ok) return ERROR_FUNCTION_NOT_SUPPORTED;
  *cx = extent.cx;
  *cy = map_mode == win::MM_TEXT ? extent.cy : -extent.cy;
  return 0;
}

// Symbol characters have no dependable code in the PDF fonts, so their area is copied from the
// play bitmap. The size is that of comment_text, measured in the selected font, and the mark is
// cleared first so a failure does not carry it into the next record.
int meta_pdf::write_symbol_text(const uint8_t* r, uint32_t size) {
  flags &= ~MP_SYMBOL_PENDING;
  if (size < 76) return ERROR_PARAMETER;
  float x = 0, y = 0;
  translate_coordinates(i32(r + 36), i32(r + 40), &x, &y);
  int cx = 0, cy = 0;
  if (get_string_size(comment_text, &cx, &cy) < 0) return ERROR_MEMORY;
  float w = 0, h = 0;
  translate_extent(cx, cy, &w, &h);
  // Translating the extent may give either sign, depending on the mapping mode; the copy wants
  // plain sizes.
  w = std::abs(w), h = std::abs(h);
  if (w == 0 || h == 0) return 0;
  close_text();
  close_path();
  // The reference point is taken as the top left corner, while the copy wants the lower edge, one
  // height below it.
  return copy_from_play_bitmap(x, y - h, w, h);
}
