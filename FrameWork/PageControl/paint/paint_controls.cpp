// The painters of form controls, inline frames and embedded objects: no child
// window is made; each is drawn into the page as a picture of a classic
// three-dimensional control (or an information box listing the main
// attributes) and takes part in hit tests and object selection as an image.
#include <algorithm>
#include <cstring>
#include <string>
#include <vector>

#include "FrameWork/Graphics/cache/image_cache.h"
#include "FrameWork/PageControl/layout/compose.h"
#include "FrameWork/PageControl/layout/line_measure.h"
#include "FrameWork/PageControl/layout/style_records.h"
#include "FrameWork/PageControl/paint/paint_detail.h"
#include "FrameWork/PageControl/paint/paint_records.h"
#include "FrameWork/PageControl/view/page_control.h"
#include "FrameWork/SGML/core/dtd.h"
#include "FrameWork/SGML/core/sgml_access.h"
#include "FrameWork/Support/core/mb.h"
#include "FrameWork/Support/core/result_codes.h"
#include "FrameWork/Support/ui/gdi_object.h"

using namespace win;

namespace {

// Draws controls and boxes straight into the page's device context in logical units, where y grows
// upward and one device pixel is p units. A layout record becomes a rectangle, its kind bits pick
// a painter, and a mouse region and the object selection follow once the drawing is done. Painters
// take a copy of the style record, fill the background, draw frame lines, and read their text from
// tag attributes or from the document. The shared fonts live in the per-view paint state, so they
// must be set up before a painter falls back to them.
constexpr int FC_TEXT_BUFFER = 512;
// Indexes into the view's options.colors table, read through control_color.
constexpr int FC_TEXT = 43, FC_FACE = 55, FC_DARK_SHADOW = 56, FC_SHADOW = 57;
// COLORREF keeps blue in the high byte of its 24 bits, so 0x800000 is a half-strength blue, not a
// red.
constexpr COLORREF FC_WHITE = 0xFFFFFF, FC_NAVY = 0x800000;
// Bits of a form control record's display_flags. The low five bits hold the kind that
// paint_form_control_box switches on; the other two are independent of it.
constexpr uint32_t FC_KIND_MASK = 0x1F, TAG_READABLE = 0x100, FC_CHECKED = 0x200;
// Bits of item_a[0] in an option record; item_a[1] of the same record is the option's style index.
constexpr uint32_t OPTION_SELECTED = 0x1, OPTION_VALUE_TEXT = 0x2, OPTION_INDENTED = 0x4;
// Set in an embedded record's display_flags for OBJECT; when it is clear the box is labelled as
// EMBED.
constexpr uint32_t EMBED_IS_OBJECT = 0x1;
constexpr DWORD FORM_FONT_QUALITY = 2;  // PROOF_QUALITY

// The edges of a control in logical units, with T greater than B because y grows upward, and p as
// the size of one device pixel, at least 1.
struct control_geometry {
  int32_t L, T, R, B, p;
};

COLORREF control_color(page_control* view, int index) { return view->options.colors[index]; }

bool control_bnw(page_control* view) { return (view->options.display_flags & PC_DISPLAY_BNW) != 0; }

style_cache_s control_style(page_control* view, int32_t index) {
  // Returns a copy, so callers may keep it through a whole paint. Without a compose object, or
  // with an index out of range, the zeroed record has no font and no borders, and both colours are
  // set to PC_NO_COLOR so that the callers' fallback colours apply.
  compose* object = view->compose_object;
  if (object && index >= 0 && index < object->style_count()) return object->style_entry(index);
  style_cache_s none{};
  none.background_color = PC_NO_COLOR;
  none.fc = PC_NO_COLOR;
  return none;
}

COLORREF background_or(page_control* view, const style_cache_s& style, COLORREF fallback) {
  // The fallback is chosen before the grey conversion, so a default background is converted in
  // black-and-white display too. The mask leaves only the 24 colour bits.
  COLORREF c = style.background_color != PC_NO_COLOR ? style.background_color : fallback;
  if (control_bnw(view)) page_control::paint_color_to_gray(c, &c, PC_GRAY_BACKGROUND);
  return c & 0xFFFFFF;
}

COLORREF text_color_of(page_control* view, const style_cache_s& style) {
  COLORREF c = style.fc != PC_NO_COLOR ? style.fc : control_color(view, FC_TEXT);
  if (control_bnw(view)) page_control::paint_color_to_gray(c, &c, PC_GRAY_TEXT);
  return c & 0xFFFFFF;
}

// Lines one pixel size wide, in logical units with y upward.
void control_hline(page_control* view, int32_t x1, int32_t x2, int32_t y, COLORREF color) {
  // The line hangs below y: it fills from y down to y minus one pixel. A line along the bottom
  // edge must therefore be given bottom + p, or it lands outside the rectangle.
  pc_paint::fill_shape(view, RECT{x1, y, x2, y - std::max(view->pixel_lu, 1)}, color);
}
void control_vline(page_control* view, int32_t x, int32_t top, int32_t bottom, COLORREF color) {
  // The line extends to the right of x, so a line along the right edge is given right - p. The
  // pixel size is held at 1 or more so that the strip never has zero width.
  pc_paint::fill_shape(view, RECT{x, top, x + std::max(view->pixel_lu, 1), bottom}, color);
}

void control_disc(page_control* view, RECT r, COLORREF color) {
  HDC dc = view->paint_gdi->hdc;
  HPEN pen = CreatePen(PS_SOLID, 1, color);
  HBRUSH brush = CreateSolidBrush(color);
  HGDIOBJ old_pen = SelectObject(dc, pen), old_brush = SelectObject(dc, brush);
  Ellipse(dc, r.left, r.top, r.right, r.bottom);
  // The old pen and brush go back before the new ones are deleted, because GDI does not delete a
  // pen or brush that is still selected into a device context.
  SelectObject(dc, old_pen);
  SelectObject(dc, old_brush);
  DeleteObject(pen);
  DeleteObject(brush);
  pc_paint::record_shape(view, 'e', r);
}

void control_arc(page_control* view, RECT square, POINT from, POINT to, COLORREF color, int width) {
  HDC dc = view->paint_gdi->hdc;
  HPEN pen = CreatePen(PS_SOLID, width, color);
  HGDIOBJ old = SelectObject(dc, pen);
  // GDI uses the two points only as directions from the centre of the square, so they need not lie
  // on the circle. The arc runs counterclockwise from the first to the second, which is GDI's
  // default, so swapping them draws the rest of the circle.
  Arc(dc, square.left, square.top, square.right, square.bottom, from.x, from.y, to.x, to.y);
  SelectObject(dc, old);
  DeleteObject(pen);
  // The record holds the start and end points in the RECT fields, not a bounding box, so left may
  // be greater than right.
  pc_paint::record_shape(view, 'a', RECT{from.x, from.y, to.x, to.y});
}

// The style's borders of a rectangle; false when the style has none.
bool style_borders(page_control* view, const style_cache_s& style, const RECT& r) {
  // The order top, right, bottom, left must match the bit order behind PV_HAS_TOP and PV_SIDE_TOP,
  // since both are shifted by the index into this array.
  const style_border_s* sides[4] = {&style.border_top, &style.border_right, &style.border_bottom, &style.border_left};
  uint32_t presence = 0;
  for (int i = 0; i < 4; i++)
    if (sides[i]->style != 0 && sides[i]->width > 0) presence |= PV_HAS_TOP << i;
  if (presence == 0) return false;
  const int32_t height = r.top - r.bottom;
  // Each strip is x, y, width and height with y turned to grow downward, hence the minus signs.
  // For a rectangle with top -100 and bottom -300, the height is 200 and a bottom border 15 wide
  // starts at -(-300 + 15) = 285 and ends at 300.
  const int32_t strips[4][4] = {{r.left, -r.top, r.right - r.left, sides[0]->width},
                                {r.right - sides[1]->width, -r.top, sides[1]->width, height},
                                {r.left, -(r.bottom + sides[2]->width), r.right - r.left, sides[2]->width},
                                {r.left, -r.top, sides[3]->width, height}};
  for (int i = 0; i < 4; i++) {
    if (!(presence & (PV_HAS_TOP << i))) continue;
    // Each line carries its own side bit together with the presence bits of all the sides that
    // exist, so the border painter knows which neighbours it meets at the corners.
    pv_border_line_s line{sides[i]->color & 0xFFFFFF, sides[i]->style, static_cast<uint16_t>(sides[i]->width),
                          strips[i][0], strips[i][1], strips[i][2], strips[i][3], (PV_SIDE_TOP << i) | presence};
    view->paint_border_line(&line);
  }
  return true;
}

// The sunken frame of edit, combo and list boxes.
void sunken_frame(page_control* view, const control_geometry& g, bool list) {
  // Lines drawn later win where they cross: the left edge takes the bottom left corner from the
  // light bottom line. A list box gets a light left edge in place of the shadow one, and its top
  // line ends one pixel sooner.
  const int32_t p = g.p;
  control_hline(view, g.L, g.R + (list ? 0 : p), g.T, control_color(view, FC_SHADOW));
  control_hline(view, g.L + p, g.R, g.T - p, control_color(view, FC_TEXT));
  control_vline(view, g.R - p, g.T, g.B, control_color(view, FC_FACE));
  control_hline(view, g.L, g.R, g.B + p, control_color(view, FC_FACE));
  control_vline(view, g.L, g.T, g.B, control_color(view, list ? FC_FACE : FC_SHADOW));
  control_vline(view, g.L + p, g.T - p, g.B, control_color(view, FC_TEXT));
}

// Text drawn in a font and colour, each character reported to the tests'
// record; x is the left edge (or the centre with `centred`).
void draw_text(page_control* view, HFONT font, const std::string& text, int32_t x, int32_t y, RECT clip,
               COLORREF color, bool centred, bool opaque = false, COLORREF background = FC_WHITE) {
  // Empty text returns before anything is drawn, so even with opaque set the clip rectangle is not
  // filled.
  if (text.empty()) return;
  HDC dc = view->paint_gdi->hdc;
  HGDIOBJ old_font = font ? SelectObject(dc, font) : nullptr;
  const COLORREF old_color = SetTextColor(dc, color);
  const COLORREF old_background = SetBkColor(dc, background);
  const int old_mode = SetBkMode(dc, opaque ? OPAQUE : TRANSPARENT);
  const UINT old_align = SetTextAlign(dc, (centred ? TA_CENTER : TA_LEFT) | TA_TOP);
  // With opaque set, ETO_OPAQUE fills the whole clip rectangle with the background colour, not
  // just the cells behind the characters. The list box relies on this for full-width rows.
  ExtTextOutA(dc, x, y, ETO_CLIPPED | (opaque ? ETO_OPAQUE : 0u), &clip, text.data(), static_cast<UINT>(text.size()),
              nullptr);
  pc_paint_state& ps = pc_paint::state(view);
  if (ps.drawn_char) {
    // Measuring must happen while the font is still selected. With centred text, x is the middle,
    // so the record starts half the total width to the left: at x 500 and a width of 200 the first
    // character is reported at 400.
    SIZE whole{};
    GetTextExtentPoint32A(dc, text.data(), static_cast<int>(text.size()), &whole);
    const int32_t start = centred ? x - whole.cx / 2 : x;
    for (size_t i = 0; i < text.size(); i++) {
      SIZE before{};
      // The position of byte i is the extent of the i bytes before it, so the first one gets an
      // offset of 0. Text is reported byte by byte, not by multi-byte character.
      GetTextExtentPoint32A(dc, text.data(), static_cast<int>(i), &before);
      ps.drawn_char({start + before.cx, y, static_cast<char16_t>(static_cast<unsigned char>(text[i])), font, color,
                     opaque ? background : FC_WHITE, opaque ? OPAQUE : TRANSPARENT});
    }
  }
  SetTextAlign(dc, old_align);
  SetBkMode(dc, old_mode);
  SetBkColor(dc, old_background);
  SetTextColor(dc, old_color);
  if (old_font) SelectObject(dc, old_font);
}

// The document's text of a range, lines joined by CR, cut at 512 bytes.
std::string range_text(mapped_data* document, int sx, int sy, int ex, int ey) {
  std::string out;
  // A missing document, a negative start line or an end before the start gives an empty string,
  // which the painters treat as nothing to draw.
  if (!document || sy < 0 || ey < sy) return out;
  std::vector<char> line(static_cast<size_t>(MD_MAX_LINE_LENGTH) * 3 + 8);
  for (int y = sy; y <= ey && y < document->get_total_lines() && out.size() < FC_TEXT_BUFFER - 1; y++) {
    int length = 0;
    if (document->read_line(y, line.data(), &length) < 0) break;
    // The start column counts only on the first line and the end column, which is exclusive, only
    // on the last. Both are capped at the line length, so a range from column 3 of one line to
    // column 5 of the next gives the rest of the first line, a CR and five bytes.
    const int from = y == sy ? std::min(sx, length) : 0, to = y == ey ? std::min(ex, length) : length;
    if (y > sy) out += '\r';
    if (to > from) out.append(line.data() + from, static_cast<size_t>(to - from));
  }
  // The loop checks the size only before it reads a line, so the last line can run past the limit.
  // The cut leaves at most 511 bytes, one less than FC_TEXT_BUFFER.
  if (out.size() > FC_TEXT_BUFFER - 1) out.resize(FC_TEXT_BUFFER - 1);
  return out;
}

// An attribute of the tag at a position; false when absent.
bool attribute_at(page_control* view, int32_t x, int32_t y, const char* name, std::string* out) {
  compose* object = view->compose_object;
  // The output is cleared first, so a false return leaves an empty string rather than the value
  // from an earlier call. This matters to callers that reuse one string for several attributes.
  out->clear();
  if (!object || !object->access || !object->access->get_dtd()) return false;
  uint32_t token = 0;
  // The name is looked up in the document type first, as the parser searches by token. A name it
  // does not know, or token 0, counts as absent.
  if (object->access->get_dtd()->attribute_to_token(name, &token) < 0 || token == 0) return false;
  char value[FC_TEXT_BUFFER] = "";
  if (object->access->parse.get_parameter_at_position(x, y, token, value, sizeof value) < 0) return false;
  // The last byte is forced to zero, so the conversion to a string below stops inside the buffer
  // whatever the parser wrote there.
  value[FC_TEXT_BUFFER - 1] = 0;
  *out = value;
  return true;
}

// The form payload of a control record: where its content ends.
form_payload_s payload_of(const ro_display_s& record) {
  form_payload_s payload{};
  // The payload is copied out byte by byte instead of through a cast pointer, which avoids
  // alignment and aliasing trouble. The payload field must be at least as large as form_payload_s.
  std::memcpy(&payload, record.payload, sizeof payload);
  return payload;
}

std::vector<ro_special_s> options_of(page_control* view, const ro_display_s& control) {
  std::vector<ro_special_s> out;
  // The options form a chain: the control's link gives the first object index and n_ox each next
  // one, and an index of 0 or less ends it. The guard stops a chain that loops back on itself
  // after 100000 steps.
  int32_t at = control.link;
  for (int guard = 0; at > 0 && view->compose_object && guard < 100000; guard++) {
    ro_special_s option{};
    option.size = RO_SPECIAL_SIZE;
    // A failed read ends the list but keeps the options found so far.
    if (view->compose_object->get_object(at, &option) < 0) break;
    out.push_back(option);
    at = option.n_ox;
  }
  return out;
}

std::string option_text(page_control* view, const ro_special_s& option) {
  std::string text;
  // The VALUE attribute replaces the option's text only when the flag is set and the lookup
  // succeeds; otherwise the document text between the option's stored positions is used.
  if ((option.item_a[0] & OPTION_VALUE_TEXT) && attribute_at(view, option.s_pos, option.s_line, "VALUE", &text))
    return text;
  return range_text(view->document, option.s_pos, option.s_line, option.e_pos, option.e_line);
}

// The form font or the style's, with its line height in logical units.
HFONT control_font(page_control* view, const style_cache_s& style, int32_t* line_height) {
  // The style's own font is measured on the device context and the old font put back at once. The
  // returned handle belongs to the style or the paint state, so callers must not delete it.
  if (style.hFont) {
    HDC dc = view->paint_gdi->hdc;
    HGDIOBJ old = SelectObject(dc, style.hFont);
    TEXTMETRICA metrics{};
    GetTextMetricsA(dc, &metrics);
    SelectObject(dc, old);
    *line_height = metrics.tmHeight;
    return style.hFont;
  }
  *line_height = view->options.zoom * 240 / 100;
  // Without a style font the line height is computed, not measured: 240 units at zoom 100 and 360
  // at zoom 150. The form font handle is null until paint_fcb_set_font has succeeded.
  return pc_paint::state(view).form_font;
}

control_geometry geometry_of(const RECT& r, int32_t p) { return {r.left, r.top, r.right, r.bottom, p}; }

// The width of "Browse...  " in the width table of font index 1 at the
// style's size and weight 400; the form font's extent when there is none.
int32_t browse_label_width(page_control* view, const style_cache_s& style) {
  static const char label[] = "Browse...  ";
  compose* object = view->compose_object;
  // The table path needs a font with index 1, hence a count above 1. A failed load or a total of
  // zero falls through to measuring the same label on the device context.
  if (object && object->font_index_count() > 1) {
    font_spec_s spec{};
    spec.face = 1;
    spec.size = style.font.size > 0 ? style.font.size : 100;
    spec.weight = 400;
    int32_t table = -1;
    if (object->font_load_widths(spec, 0, &table) >= 0 && table >= 0) {
      int32_t width = 0;
      for (const char* c = label; *c; ++c) width += line_char_width(*object, table, static_cast<unsigned char>(*c));
      if (width > 0) return width;
    }
  }
  HDC dc = view->paint_gdi->hdc;
  HGDIOBJ old = SelectObject(dc, pc_paint::state(view).form_font);
  SIZE measured{};
  // The size of the array includes the terminating zero, so one is taken off to measure just the
  // visible characters and the two trailing spaces.
  GetTextExtentPoint32A(dc, label, static_cast<int>(sizeof label) - 1, &measured);
  SelectObject(dc, old);
  return measured.cx;
}

}  // namespace

// ---- Fonts ----

int page_control::paint_fcb_set_font(int webdings_height) {
  pc_paint_state& ps = pc_paint::state(this);
  // A change of zoom drops all three fonts, the symbol font included, so that the block below
  // makes the text fonts anew. The stored zoom means something only while a form font exists, so
  // that is tested first.
  if (ps.form_font && ps.form_font_zoom != options.zoom) paint_fcb_clear_fonts();
  if (!ps.form_font) {
    // The negative height asks GDI for a character height of 200 logical units without the
    // internal leading, rather than a cell height.
    ps.form_font = CreateFontA(-200, 0, 0, 0, 400, 0, 0, 0, DEFAULT_CHARSET, 0, 0, FORM_FONT_QUALITY, 0, "MS Sans Serif");
    if (!ps.form_font) {
      mb::internal("page_control::paint_fcb_set_font", 1, ERROR_FATAL);
      return ERROR_FATAL;
    }
    ps.form_mono_font = CreateFontA(-200, 0, 0, 0, 400, 0, 0, 0, DEFAULT_CHARSET, 0, 0, FORM_FONT_QUALITY, 0, "Courier New");
    if (!ps.form_mono_font) {
      mb::internal("page_control::paint_fcb_set_font", 3, ERROR_FATAL);
      return ERROR_FATAL;
    }
    ps.form_font_zoom = options.zoom;
  }
  // A height of -1 means that the caller needs only the text fonts. Any other value replaces the
  // symbol font on each call, even when the height has not changed.
  if (webdings_height != -1) {
    if (ps.form_symbol_font) DeleteObject(ps.form_symbol_font);
    ps.form_symbol_font =
        CreateFontA(webdings_height, 0, 0, 0, 400, 0, 0, 0, DEFAULT_CHARSET, 0, 0, FORM_FONT_QUALITY, 0, "Webdings");
    if (!ps.form_symbol_font) {
      mb::internal("page_control::paint_fcb_set_font", 2, ERROR_FATAL);
      return ERROR_FATAL;
    }
  }
  return 0;
}

int page_control::paint_fcb_clear_fonts() {
  pc_paint_state& ps = pc_paint::state(this);
  // The handles are set to null as they are deleted, so a second call does nothing and
  // paint_fcb_set_font sees that it must create them again.
  for (HFONT* font : {&ps.form_font, &ps.form_mono_font, &ps.form_symbol_font}) {
    if (*font) DeleteObject(*font);
    *font = nullptr;
  }
  return 0;
}

// ---- The control box ----

int page_control::paint_form_control_box(ro_display_s* control) {
  if (!control || !paint_gdi) return 0;
  // One device pixel in logical units, never below 1, so that frame lines and insets do not
  // collapse to nothing.
  const int32_t p = std::max(pixel_lu, 1);
  // 1.
  const int32_t left = pc_paint::logical(int64_t{content_origin()} - scroll_x + control->a_x);
  // Page positions grow downward and logical ones upward, so a_y is subtracted. The sums are done
  // in 64 bits so that large scroll offsets cannot overflow before pc_paint::logical takes them.
  // With p = 15, no scrolling, a_y = 1000 and height = 300, the top is -1015 and the bottom -1015
  // + 30 - 300 = -1285, which leaves one pixel free at each end.
  const int32_t top = pc_paint::logical(int64_t{scroll_y} - page_top - p - control->a_y);
  RECT rect{left, top, pc_paint::logical(int64_t{left} + control->width),
            pc_paint::logical(int64_t{top} + 2 * p - control->height)};
  // 2.
  int result = paint_fcb_set_font(-1);
  // The painters read the form font without checking it, so a failure here ends the paint before
  // anything is drawn or registered.
  if (result < 0) return result;
  const uint32_t flags = control->display_flags;
  const uint32_t kind = flags & FC_KIND_MASK;
  const bool readable = (flags & TAG_READABLE) != 0;
  std::string value;
  // A present but empty VALUE still counts as a value, so a submit button then has no label, while
  // a missing one gives the default label.
  const bool has_value = readable && attribute_at(this, control->s_pos, control->s_line, "VALUE", &value);
  switch (kind) {
    case 1: result = paint_fcb_draw_button(control, &rect, has_value ? value.c_str() : ""); break;
    case 8: result = paint_fcb_draw_button(control, &rect, has_value ? value.c_str() : "Reset"); break;
    case 9: result = paint_fcb_draw_button(control, &rect, has_value ? value.c_str() : "Submit Query"); break;
    case 2: result = paint_fcb_draw_check_box(control, &rect); break;
    case 7: result = paint_fcb_draw_radio_box(control, &rect); break;
    case 3: {
      // The edit box and a "Browse..." button at the right end, measured
      // in the compose object's "MS Sans Serif" entry at the style's size.
      const int32_t button_width = 2 * p + browse_label_width(this, control_style(this, control->style)) * 11 / 10 + 110;
      // For p = 15 and a label 800 wide the button takes 30 + 880 + 110 = 1020 units, with a gap
      // of four pixels before it. The maxima keep both parts from starting or ending left of the
      // control when it is narrower than that.
      RECT button{std::max(rect.left, rect.right - button_width), rect.top, rect.right, rect.bottom};
      RECT edit{rect.left, rect.top, std::max(rect.left, button.left - 4 * p), rect.bottom};
      result = paint_fcb_draw_edit_box(control, &edit, has_value ? value.c_str() : "File Browse");
      if (result >= 0) result = paint_fcb_draw_button(control, &button, "Browse...");
      break;
    }
    case 6: {
      // One star is drawn per byte of the value, so the value itself never reaches the page. A
      // missing or empty value gives the fixed sample text.
      std::string stars = has_value ? std::string(value.size(), '*') : "****** (password)";
      if (has_value && value.empty()) stars = "****** (password)";
      result = paint_fcb_draw_edit_box(control, &rect, stars.c_str());
      break;
    }
    case 10:
      result = paint_fcb_draw_edit_box(control, &rect,
                                       has_value ? value.c_str() : readable ? "TEXT (edit)" : "ABC (edit)");
      break;
    case 11: case 12: case 13: case 14: {
      const form_payload_s content = payload_of(*control);
      // The label is the document text from the end of the opening tag to the content end kept in
      // the payload.
      const std::string text = range_text(document, control->e_pos, control->e_line, content.content_end_pos,
                                          content.content_end_line);
      result = paint_fcb_draw_button(control, &rect, text.c_str());
      break;
    }
    case 17: {
      std::vector<ro_special_s> list = options_of(this, *control);
      // The first option is the default and each selected one replaces it, so the last selected
      // option wins. An empty list passes null, which draws the box without text. The pointer
      // refers into the vector, which must outlive the call below.
      ro_special_s* chosen = list.empty() ? nullptr : &list[0];
      for (ro_special_s& option : list)
        if (option.item_a[0] & OPTION_SELECTED) chosen = &option;
      result = paint_fcb_draw_combo_box(control, &rect, chosen);
      break;
    }
    case 18: result = paint_fcb_draw_list_box(control, &rect); break;
    case 19: result = paint_fcb_draw_text_box(control, &rect); break;
    // This kind returns at once and so skips the region and selection steps below, which would
    // otherwise run on top of paint_image_box.
    case 5: result = paint_image_box(control); return result;
    default: break;  // hidden and unknown inputs: their region alone
  }
  // 3.
  if (result < 0) return result;
  mouse_region_s region{};
  // The vertical extent comes from the record in page units and covers its full height, while rc
  // is the drawn rectangle, which is two pixels shorter and in logical units.
  region.a_sy = control->a_y;
  region.a_ey = control->a_y + control->height;
  region.rc = rect;
  region.c_type = 15;
  region.z_index = 3;
  region.ox = control->ox;
  region.p_ox = control->p_ox;
  region.r_type = MR_FORM_CONTROL;
  region.s_x = control->s_pos, region.s_y = control->s_line, region.e_x = control->e_pos, region.e_y = control->e_line;
  mrt_add_region(&region);
  // The selection is applied last, so that its marking goes over the finished picture.
  return pc_paint::apply_object_selection(this, region, rect);
}

int page_control::paint_fcb_draw_edit_box(ro_display_s* control, RECT* rect, const char* text) {
  const style_cache_s style = control_style(this, control->style);
  const control_geometry g = geometry_of(*rect, std::max(pixel_lu, 1));
  const int32_t p = g.p;
  pc_paint::fill_shape(this, *rect, background_or(this, style, FC_WHITE));
  // Borders from the style replace the sunken frame; the six lines are drawn only when the style
  // has none.
  if (!style_borders(this, style, *rect)) {
    control_hline(this, g.L, g.R, g.T, control_color(this, FC_SHADOW));
    control_hline(this, g.L + p, g.R, g.T - p, control_color(this, FC_TEXT));
    control_vline(this, g.R - p, g.T, g.B, control_color(this, FC_FACE));
    control_hline(this, g.L, g.R, g.B + p, control_color(this, FC_FACE));
    control_vline(this, g.L, g.T, g.B, control_color(this, FC_SHADOW));
    control_vline(this, g.L + p, g.T - p, g.B, control_color(this, FC_TEXT));
  }
  if (text && *text) {
    int32_t line_height = 0;
    HFONT font = control_font(this, style, &line_height);
    // The clip starts at the text origin and stops short of the frame on the right and at the
    // bottom, so long text is cut there and does not wrap.
    draw_text(this, font, text, g.L + 4 * p, g.T - 3 * p, RECT{g.L + 4 * p, g.T - 3 * p, g.R - 4 * p, g.B + 2 * p},
              text_color_of(this, style), false);
  }
  return 0;
}

int page_control::paint_fcb_draw_button(ro_display_s* control, RECT* rect, const char* text) {
  const style_cache_s style = control_style(this, control->style);
  const int32_t p = std::max(pixel_lu, 1);
  // The face is two pixels narrower than the control, and its bottom lies one pixel lower, since
  // subtracting moves down here.
  const RECT face{rect->left, rect->top, rect->right - 2 * p, rect->bottom - p};
  pc_paint::fill_shape(this, face, background_or(this, style, control_color(this, FC_FACE)));
  // The dark lower and right edges are drawn even when the style has its own borders; only the
  // raised highlight and shadow lines below depend on that.
  control_hline(this, face.left, face.right, face.bottom + p, control_color(this, FC_TEXT));
  control_vline(this, face.right - p, face.top + p, face.bottom, control_color(this, FC_TEXT));
  if (!style_borders(this, style, face)) {
    control_hline(this, face.left, face.right - p, face.top, FC_WHITE);
    control_vline(this, face.left, face.top, face.bottom + p, FC_WHITE);
    control_vline(this, face.right - 2 * p, face.top - p, face.bottom + p, control_color(this, FC_SHADOW));
    control_hline(this, face.left + p, face.right - p, face.bottom + 2 * p, control_color(this, FC_SHADOW));
  }
  if (text && *text) {
    int32_t line_height = 0;
    HFONT font = control_font(this, style, &line_height);
    const int32_t face_height = face.top - face.bottom;
    // Text is centred vertically only when the face is at least 40 units taller than the line.
    // With a line of 240, a face of 400 puts the text 80 below the top, while a face of 270 is
    // under 280 and puts it three pixels below the top.
    const int32_t y = face_height < line_height + 40 ? face.top - 3 * p : face.top - (face_height - line_height) / 2;
    draw_text(this, font, text, (face.left + face.right + 2) / 2, y, face, text_color_of(this, style), true);
  }
  return 0;
}

namespace {

// The check or radio square: side d centred in the rectangle.
RECT control_square(const page_control* view, const RECT& r) {
  const int32_t w = r.right - r.left, h = r.top - r.bottom;
  // The smaller side, scaled by the zoom, gives the square. A 300 by 270 rectangle at zoom 100
  // gives a side of 270, moved in by 15 from the left; at zoom 50 the side is 135, moved in by 82
  // from the left and 67 from the top.
  const int32_t d = std::min(w * view->options.zoom / 100, h * view->options.zoom / 100);
  const int32_t L = r.left + (w - d) / 2, T = r.top - (h - d) / 2;
  return RECT{L, T, L + d, T - d};
}

}  // namespace

int page_control::paint_fcb_draw_check_box(ro_display_s* control, RECT* rect) {
  const style_cache_s style = control_style(this, control->style);
  const int32_t p = std::max(pixel_lu, 1);
  const RECT s = control_square(this, *rect);
  const int32_t d = s.right - s.left;
  pc_paint::fill_shape(this, *rect, background_or(this, style, FC_WHITE));
  pc_paint::fill_shape(this, s, FC_WHITE);
  // The result is ignored on purpose of layout: style borders go round the whole rectangle, and
  // the square keeps its own sunken frame in either case.
  style_borders(this, style, *rect);
  control_hline(this, s.left, s.right, s.bottom + p, control_color(this, FC_FACE));
  control_vline(this, s.right - p, s.top, s.bottom, control_color(this, FC_FACE));
  control_hline(this, s.left, s.right, s.top, control_color(this, FC_SHADOW));
  control_vline(this, s.left, s.top, s.bottom, control_color(this, FC_SHADOW));
  control_vline(this, s.left + p, s.top - p, s.bottom + p, control_color(this, FC_DARK_SHADOW));
  control_hline(this, s.left + p, s.right - p, s.top - p, control_color(this, FC_DARK_SHADOW));
  if (control->display_flags & FC_CHECKED) {
    // The mark is a bent band: three points along its upper edge, then the same three in reverse
    // order moved down by t. For d = 240, e is 30, h 120, q 60 and t 45, so the upper edge runs
    // from (60, 90) through (120, 120) to (210, 60), counted right and down from the corner of the
    // square.
    const int32_t L = s.left, T = s.top, e = d / 8, h = d / 2, q = d / 4, t = q - d / 16;
    POINT mark[6] = {{L + 2 * e, T - h + e},     {L + h, T - h},     {L + e + q + h, T - q},
                     {L + e + q + h, T - q - t}, {L + h, T - h - t}, {L + 2 * e, T - h + e - t}};
    pc_paint::fill_polygon(this, mark, 6, control_color(this, FC_TEXT));
  }
  return 0;
}

int page_control::paint_fcb_draw_radio_box(ro_display_s* control, RECT* rect) {
  const style_cache_s style = control_style(this, control->style);
  const int32_t p = std::max(pixel_lu, 1);
  const RECT s = control_square(this, *rect);
  const int32_t d = s.right - s.left;
  pc_paint::fill_shape(this, *rect, background_or(this, style, FC_WHITE));
  control_disc(this, s, FC_WHITE);
  style_borders(this, style, *rect);
  // Half the radius serves as the step to the diagonals: a point moved in by half from both edges
  // of the square lies at 45 degrees from its centre.
  const int32_t r = d / 2, half = r / 2;
  {
    const int32_t L = s.left, T = s.top;
    // These two arcs together shade the outer ring from the top counterclockwise to the left, with
    // a pen two pixels wide.
    control_arc(this, s, {L + r, T}, {L + half, T - half}, control_color(this, FC_SHADOW), 2 * p);
    control_arc(this, s, {L + half, T - half}, {L, T - r}, control_color(this, FC_SHADOW), 2 * p);
  }
  const RECT in{s.left + p, s.top - p, s.right - p, s.bottom + p};
  const int32_t L = in.left, T = in.top, R = in.right, B = in.bottom;
  // The first arc goes from the left by way of the bottom and right to the top, and the second
  // closes the last quarter, so the whole inner ring is light before the dark arcs go over part of
  // it.
  control_arc(this, in, {L, T - r}, {L + r, T}, control_color(this, FC_FACE), p);
  control_arc(this, in, {L + r, T}, {L, T - r}, control_color(this, FC_FACE), p);
  // Four arcs that join end to end darken the inner ring from the upper right, over the top and
  // the left, to the lower left. They must come after the light ring, or it would cover them.
  control_arc(this, in, {R - half, T - half}, {L + r, T}, control_color(this, FC_TEXT), p);
  control_arc(this, in, {L + r, T}, {L + half, T - half}, control_color(this, FC_TEXT), p);
  control_arc(this, in, {L + half, T - half}, {L, T - r}, control_color(this, FC_TEXT), p);
  control_arc(this, in, {L, T - r}, {L + half, B + half}, control_color(this, FC_TEXT), p);
  // The dot is moved in by half on each side: for a diameter of 240 that is 60, which leaves a dot
  // 120 across in the middle.
  if (control->display_flags & FC_CHECKED)
    control_disc(this, RECT{s.left + half, s.top - half, s.right - half, s.bottom + half}, control_color(this, FC_TEXT));
  return 0;
}

int page_control::paint_fcb_draw_combo_box(ro_display_s* control, RECT* rect, ro_special_s* selected) {
  const style_cache_s style = control_style(this, control->style);
  const control_geometry g = geometry_of(*rect, std::max(pixel_lu, 1));
  const int32_t p = g.p;
  pc_paint::fill_shape(this, *rect, background_or(this, style, FC_WHITE));
  sunken_frame(this, g, false);
  // The drop button.
  const RECT button{g.R - 16 * p, g.T - 2 * p, g.R - p, g.B + p};
  pc_paint::fill_shape(this, button, control_color(this, FC_FACE));
  control_vline(this, button.right - p, button.top, button.bottom, control_color(this, FC_TEXT));
  control_hline(this, button.left, button.right, button.bottom + p, control_color(this, FC_TEXT));
  control_hline(this, button.left + p, button.right - p, button.top - p, FC_WHITE);
  control_vline(this, button.left + p, button.top - p, button.bottom + p, FC_WHITE);
  control_vline(this, button.right - 2 * p, button.top - p, button.bottom + p, control_color(this, FC_SHADOW));
  control_hline(this, button.left + p, button.right - p, button.bottom + 2 * p, control_color(this, FC_SHADOW));
  // The flat side of the arrow lies two pixels above the middle and the tip three pixels below the
  // flat side, so the triangle points down.
  const int32_t m = (button.top + button.bottom) / 2 + 2 * p;
  POINT arrow[3] = {{button.left + 3 * p, m}, {button.right - 5 * p, m}, {button.left + 6 * p, m - 3 * p}};
  pc_paint::fill_polygon(this, arrow, 3, control_color(this, FC_TEXT));
  if (selected) {
    int32_t line_height = 0;
    HFONT font = control_font(this, style, &line_height);
    draw_text(this, font, option_text(this, *selected), g.L + 4 * p, g.T - 3 * p,
              RECT{g.L + 4 * p, g.T - 3 * p, g.R - 17 * p, g.B + 2 * p}, text_color_of(this, style), false);
  }
  return 0;
}

int page_control::paint_fcb_draw_list_box(ro_display_s* control, RECT* rect) {
  const style_cache_s style = control_style(this, control->style);
  const control_geometry g = geometry_of(*rect, std::max(pixel_lu, 1));
  const int32_t p = g.p;
  pc_paint::fill_shape(this, *rect, background_or(this, style, FC_WHITE));
  sunken_frame(this, g, true);
  ro_scroll_s bar{};
  // The bar is zeroed first, so its position stays 0 and the thumb sits at the start of the track.
  paint_fcb_def_scroll(&bar);
  bar.rect = RECT{g.R - 16 * p, g.T - 2 * p, g.R - p, g.B + p};
  bar.vertical = 1;
  paint_fcb_draw_scroll_box(&bar);
  int32_t y = g.T - 2 * p;
  for (const ro_special_s& option : options_of(this, *control)) {
    const style_cache_s option_style = control_style(this, option.item_a[1]);
    int32_t line_height = 0;
    HFONT font = control_font(this, option_style, &line_height);
    // Only whole rows are drawn. With the top at -1000, the bottom at -1600, p = 15 and rows of
    // 240, the rows start at -1030 and -1270; a third would end at -1750, below the box, so the
    // loop stops.
    if (y - line_height < g.B) break;  // the next line would start below the box
    const bool chosen = (option.item_a[0] & OPTION_SELECTED) != 0;
    // A selected row ignores the option's own colours and is drawn white on navy.
    const COLORREF color = chosen ? FC_WHITE : text_color_of(this, option_style);
    const COLORREF background = chosen ? FC_NAVY : background_or(this, option_style, FC_WHITE);
    const int32_t x = g.L + ((option.item_a[0] & OPTION_INDENTED) ? 16 : 2) * p;
    const RECT row{g.L + 2 * p, y, g.R - 17 * p, y - line_height};
    draw_text(this, font, option_text(this, option), x, y, row, color, false, true, background);
    // The step is taken for an option with empty text too, although draw_text paints nothing for
    // it, so the rows below keep their places.
    y -= line_height;
  }
  return 0;
}

int page_control::paint_fcb_draw_text_box(ro_display_s* control, RECT* rect) {
  const style_cache_s style = control_style(this, control->style);
  const control_geometry g = geometry_of(*rect, std::max(pixel_lu, 1));
  const int32_t p = g.p;
  pc_paint::fill_shape(this, *rect, background_or(this, style, FC_WHITE));
  sunken_frame(this, g, false);
  ro_scroll_s bar{};
  paint_fcb_def_scroll(&bar);
  // This bar ends 16 pixels above the bottom edge to make room for the horizontal one.
  bar.rect = RECT{g.R - 16 * p, g.T - 2 * p, g.R - p, g.B + 16 * p};
  bar.vertical = 1;
  paint_fcb_draw_scroll_box(&bar);
  // The same record serves for the second bar, so colours and position carry over and only the
  // rectangle and direction change.
  bar.rect = RECT{g.L + 2 * p, g.B + 16 * p, g.R - 16 * p, g.B + p};
  bar.vertical = 0;
  paint_fcb_draw_scroll_box(&bar);
  // Neither bar covers the corner where they meet, so it is filled with the face colour.
  pc_paint::fill_shape(this, RECT{g.R - 16 * p, g.B + 16 * p, g.R - p, g.B + p}, bar.face);
  const form_payload_s content = payload_of(*control);
  const std::string text =
      range_text(document, control->e_pos, control->e_line, content.content_end_pos, content.content_end_line);
  int32_t line_height = 0;
  HFONT font = control_font(this, style, &line_height);
  const RECT inside{g.L + 2 * p, g.T - 2 * p, g.R - 16 * p, g.B + 16 * p};
  int32_t y = g.T - 2 * p;
  size_t at = 0;
  // Lines break only at the CR that range_text puts between document lines. Allowing at to equal
  // the size handles an empty last line, and moving to end + 1 then ends the loop. Unlike in the
  // list box, a line that fits only in part is still drawn and is cut by the inside rectangle.
  while (at <= text.size() && y > g.B) {
    size_t end = text.find('\r', at);
    if (end == std::string::npos) end = text.size();
    draw_text(this, font, text.substr(at, end - at), g.L + 2 * p, y, inside, text_color_of(this, style), false);
    y -= line_height;
    at = end + 1;
  }
  return 0;
}

// ---- Scroll bars ----

int page_control::paint_fcb_def_scroll(ro_scroll_s* bar) {
  // Sets just the colours; the rectangle, direction and position stay as the caller left them. The
  // light colour equals the face, so by default the outermost top and left lines blend into it.
  bar->arrow = bar->dark = control_color(this, FC_TEXT);
  bar->face = bar->light = control_color(this, FC_FACE);
  bar->shadow = control_color(this, FC_SHADOW);
  bar->highlight = FC_WHITE;
  return 0;
}

namespace {

// A raised_square square with an optional arrow pointing away from the track
// (direction: 0 none, 1 up, 2 down, 3 left, 4 right).
void raised_square(page_control* view, const ro_scroll_s& bar, RECT r, int direction) {
  // The outer pair of light and dark lines is drawn first and the highlight and shadow one pixel
  // further in, which gives an edge two pixels deep.
  const int32_t p = std::max(view->pixel_lu, 1);
  pc_paint::fill_shape(view, r, bar.face);
  control_hline(view, r.left, r.right, r.top, bar.light);
  control_vline(view, r.left, r.top, r.bottom, bar.light);
  control_vline(view, r.right - p, r.top, r.bottom, bar.dark);
  control_hline(view, r.left, r.right, r.bottom + p, bar.dark);
  control_hline(view, r.left + p, r.right - p, r.top - p, bar.highlight);
  control_vline(view, r.left + p, r.top - p, r.bottom + p, bar.highlight);
  control_vline(view, r.right - 2 * p, r.top - p, r.bottom + p, bar.shadow);
  control_hline(view, r.left + p, r.right - p, r.bottom + 2 * p, bar.shadow);
  if (direction == 0) return;
  const int32_t cx = (r.left + r.right) / 2, cy = (r.top + r.bottom) / 2;
  POINT t[3];
  switch (direction) {
    // As y grows upward, the tip at cy + 2p lies above the base at cy - p, so this arrow points up
    // on the screen.
    case 1: t[0] = {cx - 3 * p, cy - p}, t[1] = {cx + 3 * p, cy - p}, t[2] = {cx, cy + 2 * p}; break;
    case 2: t[0] = {cx - 3 * p, cy + p}, t[1] = {cx + 3 * p, cy + p}, t[2] = {cx, cy - 2 * p}; break;
    case 3: t[0] = {cx + p, cy + 3 * p}, t[1] = {cx + p, cy - 3 * p}, t[2] = {cx - 2 * p, cy}; break;
    default: t[0] = {cx - p, cy + 3 * p}, t[1] = {cx - p, cy - 3 * p}, t[2] = {cx + 2 * p, cy}; break;
  }
  pc_paint::fill_polygon(view, t, 3, bar.arrow);
}

}  // namespace

int page_control::paint_fcb_draw_scroll_box(ro_scroll_s* bar) {
  const int32_t p = std::max(pixel_lu, 1);
  const RECT r = bar->rect;
  const bool vertical = bar->vertical != 0;
  const int32_t length = vertical ? r.top - r.bottom : r.right - r.left;
  // Below 40 pixels the two buttons share the length and there is no track or thumb: with p = 15,
  // a bar 500 long gets two buttons of 250. From 40 pixels on each button takes 16, so at least 8
  // remain, which is exactly the length of the thumb.
  const int32_t button = length < 40 * p ? length / 2 : 16 * p;
  RECT first = vertical ? RECT{r.left, r.top, r.right, r.top - button} : RECT{r.left, r.top, r.left + button, r.bottom};
  RECT second = vertical ? RECT{r.left, r.bottom + button, r.right, r.bottom}
                         : RECT{r.right - button, r.top, r.right, r.bottom};
  raised_square(this, *bar, first, vertical ? 1 : 3);
  raised_square(this, *bar, second, vertical ? 2 : 4);
  if (length < 40 * p) return 0;
  // The track: a 2 x 2 checkerboard of the face and highlight colours.
  const RECT track = vertical ? RECT{r.left, first.bottom, r.right, second.top}
                              : RECT{first.right, r.top, second.left, r.bottom};
  const auto channel = [](COLORREF c, int shift) { return static_cast<uint8_t>((c >> shift) & 0xFF); };
  // 24-bit rows, blue first, each padded to four bytes.
  uint8_t bits[16] = {};
  // Equal colours lie on the diagonals, so repeating the 2 by 2 pattern gives an even
  // checkerboard.
  const COLORREF cells[4] = {bar->face, bar->highlight, bar->highlight, bar->face};
  for (int i = 0; i < 4; i++) {
    uint8_t* at = bits + (i / 2) * 8 + (i % 2) * 3;
    // COLORREF has red in its low byte, so shifts of 16, 8 and 0 yield blue, green and red in
    // turn.
    at[0] = channel(cells[i], 16), at[1] = channel(cells[i], 8), at[2] = channel(cells[i], 0);
  }
  HBITMAP pattern = CreateBitmap(2, 2, 1, 24, bits);
  HBRUSH brush = pattern ? CreatePatternBrush(pattern) : nullptr;
  if (!brush) {
    // The bitmap may exist even though the brush does not, so it is released here. Both buttons
    // are already drawn by then, and the list and text boxes ignore this result and go on.
    if (pattern) DeleteObject(pattern);
    return ERROR_EOD;
  }
  RECT area = track;
  paint_gdi->fill_rect(&area, brush);
  pc_paint::record_shape(this, 't', track);
  DeleteObject(brush);
  DeleteObject(pattern);
  // The thumb.
  const int32_t track_length = vertical ? track.top - track.bottom : track.right - track.left;
  // The thumb is 8 pixels long and travels over what is left of the track. For p = 15 and a bar of
  // 900 the track is 420 and the travel 300, so position 50 gives an offset of 150. Clamping the
  // position keeps the thumb inside the track.
  const int32_t offset = (track_length - 8 * p) * std::clamp(bar->position, 0, 100) / 100;
  const RECT thumb = vertical ? RECT{r.left, track.top - offset, r.right, track.top - offset - 8 * p}
                              : RECT{track.left + offset, r.top, track.left + offset + 8 * p, r.bottom};
  raised_square(this, *bar, thumb, 0);
  pc_paint::record_shape(this, 'h', thumb);
  return 0;
}

// ---- Inline frames and embedded objects ----

namespace {

void append_cut(std::string* text, const std::string& piece) {
  // Once the text holds 511 bytes, further pieces are dropped, so callers can go on appending
  // without checking the room left. The early return also keeps the subtraction below from
  // wrapping round.
  if (text->size() >= FC_TEXT_BUFFER - 1) return;
  text->append(piece, 0, FC_TEXT_BUFFER - 1 - text->size());
}

std::string lower_case(std::string s) {
  // Changes ASCII letters alone and keeps the length, so an offset found in the result is also
  // valid in the original string.
  for (char& c : s)
    if (c >= 'A' && c <= 'Z') c = static_cast<char>(c - 'A' + 'a');
  return s;
}

std::string trim_white(const std::string& s) {
  size_t a = 0, b = s.size();
  while (a < b && (s[a] == ' ' || s[a] == '\t' || s[a] == '\r' || s[a] == '\n')) a++;
  while (b > a && (s[b - 1] == ' ' || s[b - 1] == '\t' || s[b - 1] == '\r' || s[b - 1] == '\n')) b--;
  return s.substr(a, b - a);
}

}  // namespace

std::string page_control::paint_info_text(ro_display_s* record, uint32_t kind) {
  std::string text, value;
  // The label and the line end are written even when the attribute is absent, so each box keeps
  // the same set of lines until the text is full.
  auto attribute = [&](const char* label, const char* name) {
    append_cut(&text, label);
    if (attribute_at(this, record->s_pos, record->s_line, name, &value)) append_cut(&text, value);
    append_cut(&text, "\n");
  };
  if (kind == RO_IFRAME) {
    append_cut(&text, "Inline Frame (IFRAME):\n");
    attribute("    Title: ", "TITLE");
    attribute("    Source: ", "SRC");
    attribute("    Name: ", "NAME");
    attribute("    Long Description: ", "LONGDESC");
    append_cut(&text, "    Contents: ");
    std::string contents;
    // The frame's content is reached through the linked object. If there is no link or the read
    // fails, the contents stay empty and the placeholder is shown.
    if (record->link > 0 && compose_object) {
      ro_special_s linked{};
      linked.size = RO_SPECIAL_SIZE;
      if (compose_object->get_object(record->link, &linked) >= 0)
        contents = range_text(document, linked.s_pos, linked.s_line, linked.e_pos, linked.e_line);
    }
    // append_cut keeps the text at 511 bytes or fewer, so this unsigned difference cannot wrap
    // round.
    if (contents.size() > FC_TEXT_BUFFER - 1 - text.size()) contents.resize(FC_TEXT_BUFFER - 1 - text.size());
    // The contents end at the closing tag, whatever its letter case. Trimming comes after the cut,
    // because it is the cut that exposes the white space before the tag.
    const size_t end = lower_case(contents).find("</iframe");
    if (end != std::string::npos) contents.resize(end);
    contents = trim_white(contents);
    append_cut(&text, contents.empty() ? "-- (no text) --" : contents);
    return text;
  }
  if (record->display_flags & EMBED_IS_OBJECT) {
    append_cut(&text, "Object (OBJECT)\n");
    attribute("    Data: ", "DATA");
    attribute("    Content Type: ", "TYPE");
    attribute("    Code Base: ", "CODEBASE");
    attribute("    Class ID: ", "CLASSID");
    return text;
  }
  append_cut(&text, "Object (EMBED)\n");
  attribute("    Name: ", "NAME");
  std::string source;
  // An empty SRC is treated like a missing one, and the HREF line takes its place.
  if (attribute_at(this, record->s_pos, record->s_line, "SRC", &source) && !source.empty()) {
    append_cut(&text, "    SRC: ");
    append_cut(&text, source);
    append_cut(&text, "\n");
  } else {
    attribute("    HREF: ", "HREF");
  }
  return text;
}

int page_control::paint_info_box(ro_display_s* record, uint32_t kind) {
  if (!record || !paint_gdi) return 0;
  const int32_t p = std::max(pixel_lu, 1);
  const int32_t left = pc_paint::logical(int64_t{content_origin()} - scroll_x + record->a_x);
  const int32_t top = pc_paint::logical(int64_t{scroll_y} - page_top - p - record->a_y);
  const RECT rect{left, top, pc_paint::logical(int64_t{left} + record->width),
                  pc_paint::logical(int64_t{top} + 2 * p - record->height)};
  // An embedded object of zero width draws no box, but its region and selection are still handled
  // below. An inline frame is drawn at any width.
  const bool draw = kind == RO_IFRAME || record->width != 0;
  if (draw) {
    const std::string text = paint_info_text(record, kind);
    pc_paint_state& ps = pc_paint::state(this);
    ps.info_text = text;
    POINT corners[2] = {{rect.left, rect.top}, {rect.right, rect.bottom}};
    // The corners are converted while the page's mapping is still active; after the switch to
    // MM_TEXT below, the same call would no longer scale them.
    paint_gdi->logical_to_device_units(corners, 2);
    // The minima and maxima put the corners in order for device units, where y grows downward.
    const RECT device{std::min(corners[0].x, corners[1].x), std::min(corners[0].y, corners[1].y),
                      std::max(corners[0].x, corners[1].x), std::max(corners[0].y, corners[1].y)};
    HDC dc = paint_gdi->hdc;
    // The whole state is saved because the mapping mode and both origins change for the box, and
    // later painters need the page's mapping back.
    const int saved = SaveDC(dc);
    SetMapMode(dc, MM_TEXT);
    SetWindowOrgEx(dc, 0, 0, nullptr);
    SetViewportOrgEx(dc, 0, 0, nullptr);
    pc_paint::images().display_info_box(dc, device, text.c_str(), control_color(this, FC_FACE), 0);
    RestoreDC(dc, saved);
  }
  mouse_region_s region{};
  region.a_sy = record->a_y;
  region.a_ey = record->a_y + record->height;
  region.rc = rect;
  region.c_type = 16;
  region.z_index = 3;
  region.ox = record->ox;
  region.p_ox = record->p_ox;
  region.r_type = kind == RO_IFRAME ? MR_INLINE_FRAME : MR_EMBEDDED_OBJECT;
  region.s_x = record->s_pos, region.s_y = record->s_line, region.e_x = record->e_pos, region.e_y = record->e_line;
  mrt_add_region(&region);
  return pc_paint::apply_object_selection(this, region, rect);
}

int page_control::paint_iframe_control_box(ro_display_s* frame) { return paint_info_box(frame, RO_IFRAME); }

int page_control::paint_object_control_box(ro_display_s* object) { return paint_info_box(object, RO_EMBED); }
