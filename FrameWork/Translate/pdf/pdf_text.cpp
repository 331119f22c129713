// Text objects, the text matrices, the text state operators and showing
// strings: every glyph's advance and bare width in device space, its clip
// flag, and the run handed to output_text.
#include <algorithm>
#include <cmath>
#include <cstring>
#include <vector>

#include "FrameWork/Support/core/result_codes.h"
#include "FrameWork/Support/strings/xstring_hex.h"
#include "FrameWork/Translate/pdf/pdf_to_pdf_image.h"

// A second begin inside a text object is refused before anything changes. The result of path_end
// is held back, so the text object is open even when an error is returned.
int pdf_to_pdf_image::text_begin(int) {
  if (state_flags & PDF_STATE_IN_TEXT) return ERROR_FUNCTION_NOT_SUPPORTED | 1;
  const int result = path_end(0);
  // An assignment, not an OR: the font flags go too, so the next string loads the font information
  // again. The font and spacings in gs are kept.
  state_flags = PDF_STATE_IN_TEXT;
  skipped_tj_shift = 0;
  mat_identity(&text_matrix);
  mat_identity(&line_matrix);
  return result < 0 ? result : 0;
}

int pdf_to_pdf_image::text_end(int) {
  if (!(state_flags & PDF_STATE_IN_TEXT)) return ERROR_FUNCTION_NOT_SUPPORTED | 1;
  state_flags = 0;
  return 0;
}

namespace {

// Two number operands: 0x81000001 when the list ends after the first,
// 0x81000002 for either operand of another kind.
int two_numbers(const pdf_obj_s* a, const pdf_obj_s* b, double* x, double* y) {
  if (!a || !b) return ERROR_EOD | 1;
  if (pdf_to_pdf_image::number_operand(a, x) < 0 || pdf_to_pdf_image::number_operand(b, y) < 0) return ERROR_EOD | 2;
  return 0;
}

}  // namespace

// The offset counts from the start of the current line, not from the end of the last string,
// because line_matrix is the one moved. From the identity, offsets (10, 20) and then (0, -12) lead
// to (10, 8).
int pdf_to_pdf_image::text_move_tpos(int first) {
  double tx = 0, ty = 0;
  if (const int result = two_numbers(operand(first), operand(first + 1), &tx, &ty); result < 0) return result;
  // The result overwrites the second operand, so mat_multiply must not write its output before it
  // has finished reading its inputs.
  mat_multiply(pdf_matrix_s{1, 0, 0, 1, tx, ty}, line_matrix, &line_matrix);
  text_matrix = line_matrix;
  skipped_tj_shift = 0;
  return 0;
}

int pdf_to_pdf_image::text_move_tpos_sl(int first) {
  double tx = 0, ty = 0;
  if (const int result = two_numbers(operand(first), operand(first + 1), &tx, &ty); result < 0) return result;
  // Set only after both operands have passed. The sign is turned because next_line subtracts the
  // leading: a ty of -14 stores 14, and each later next_line moves by -14 again.
  gs.leading = -ty;
  mat_multiply(pdf_matrix_s{1, 0, 0, 1, tx, ty}, line_matrix, &line_matrix);
  text_matrix = line_matrix;
  skipped_tj_shift = 0;
  return 0;
}

// Moves by the leading from the start of the line. The operators that show a string on a new line
// use it too, so they follow any change of the leading.
int pdf_to_pdf_image::next_line() {
  mat_multiply(pdf_matrix_s{1, 0, 0, 1, 0, -gs.leading}, line_matrix, &line_matrix);
  text_matrix = line_matrix;
  skipped_tj_shift = 0;
  return 0;
}

int pdf_to_pdf_image::text_move_sol(int) { return next_line(); }

int pdf_to_pdf_image::text_text_matrix(int first) {
  double v[6];
  if (const int result = read_numbers(first, 6, v); result < 0) return result;
  // Replaces both matrices instead of multiplying onto them, so earlier moves in this text object
  // have no effect on what follows.
  text_matrix = line_matrix = pdf_matrix_s{v[0], v[1], v[2], v[3], v[4], v[5]};
  skipped_tj_shift = 0;
  return 0;
}


// The spacings are stored as given. text_string_out adds them after it has multiplied the glyph
// width by the font size, so they do not grow with the font, and then applies the horizontal scale
// to the sum.
int pdf_to_pdf_image::gs_text_charsp(int first) { return number_operand(operand(first), &gs.char_spacing); }
int pdf_to_pdf_image::gs_text_ws(int first) { return number_operand(operand(first), &gs.word_spacing); }
int pdf_to_pdf_image::gs_text_leading(int first) { return number_operand(operand(first), &gs.leading); }
int pdf_to_pdf_image::gs_text_rise(int first) { return number_operand(operand(first), &gs.rise); }

int pdf_to_pdf_image::gs_text_hscale(int first) {
  double s = 0;
  if (const int result = number_operand(operand(first), &s); result < 0) return result;
  // The operand is a percentage: 80 is stored as 0.8. Reading it into a local first keeps the old
  // scale when the operand is refused.
  gs.horizontal_scale = s / 100;
  return 0;
}

int pdf_to_pdf_image::gs_text_rend(int first) {
  const pdf_obj_s* entry = operand(first);
  if (!entry) return ERROR_EOD | 1;
  // A real number is refused even when its value is whole, and a refused operand leaves the old
  // mode in force.
  if (entry->kind != PDF_INTEGER) return ERROR_EOD | 2;
  if (entry->value.integer < 0 || entry->value.integer > 7) return ERROR_EOD | 3;
  gs.render_mode = entry->value.integer;
  return 0;
}

// Checks everything before it touches the state, so after an error the previous font and size
// still apply. The low digits of the result tell which check failed.
int pdf_to_pdf_image::gs_set_font(int first) {
  const pdf_obj_s* name_entry = operand(first);
  const pdf_obj_s* size_entry = operand(first + 1);
  if (!name_entry || !size_entry) return ERROR_EOD | 1;
  if (name_entry->kind != PDF_NAME) return ERROR_EOD | 2;
  double size = 0;
  if (size_entry->kind == PDF_INTEGER) size = size_entry->value.integer;
  else if (size_entry->kind == PDF_REAL) size = size_entry->value.real;
  else return ERROR_EOD | 3;
  char name[PDF_WORD_SIZE];
  // A name too long for the buffer is looked up as an empty one, not by its first bytes, which
  // could match a different font.
  if (commands->command_get_name_obj_name(command_objects, first, name, sizeof(name)) < 0) name[0] = 0;
  if (resources.font < 0) return ERROR_EOD | 4;
  int font = 0;
  if (const int result = store->find_name_in_dictionary(resources.font, name, &font); result < 0) return result | 4;
  if (font <= 0) return ERROR_EOD | 5;
  if (store->obj(font)->kind != PDF_DICTIONARY) return ERROR_EOD | 5;
  // Clearing the font bits makes the next string load the new font's information; a font that is
  // selected but not used costs no load.
  state_flags &= ~PDF_FONT_BITS;
  gs.font_object = font;
  gs.font_size = size;
  return 0;
}

int pdf_to_pdf_image::text_text(int first) {
  const pdf_obj_s* entry = operand(first);
  if (!entry || entry->kind != PDF_STRING) return ERROR_EOD | 2;
  return text_string_out(first, 0);
}

int pdf_to_pdf_image::text_text_nl(int first) {
  const pdf_obj_s* entry = operand(first);
  if (!entry || entry->kind != PDF_STRING) return ERROR_EOD | 2;
  // Comes after the operand check, so a wrong operand does not move the line.
  next_line();
  return text_string_out(first, 0);
}

// Operands are word spacing, character spacing and string, in that order. All three are checked
// before the state changes; the spacings then stay in force for later strings as well.
int pdf_to_pdf_image::text_text_ws_cs_nl(int first) {
  if (!operand(first + 2)) return ERROR_EOD | 1;
  double aw = 0, ac = 0;
  if (!number_of(operand(first), &aw)) return ERROR_EOD | 2;
  if (!number_of(operand(first + 1), &ac)) return ERROR_EOD | 3;
  if (operand(first + 2)->kind != PDF_STRING) return ERROR_EOD | 4;
  gs.word_spacing = aw;
  gs.char_spacing = ac;
  next_line();
  return text_string_out(first + 2, 0);
}

// Each string takes the number right after it as its adjustment. In [50 (A) -120 30 (B)], 50 is
// kept as a shift for A, A is shown with -120, 30 is kept for B, and B is shown with 0.
int pdf_to_pdf_image::text_text_gl(int first) {
  const pdf_obj_s* array = operand(first);
  if (!array || array->kind != PDF_ARRAY) return ERROR_EOD | 2;
  const int count = array->child_count;
  for (int n = 0; n < count; n++) {
    const int element = array->children[n];
    const pdf_obj_s* e = operand(element);
    // A number that follows no string does not move the text; the next
    // string's record keeps it as a shift for the page text's words.
    if (double skipped = 0; number_of(e, &skipped)) skipped_tj_shift += skipped;
    if (!e || e->kind != PDF_STRING) continue;
    double adjustment = 0;
    // The extra step passes over the number just used; otherwise the next turn would add it to
    // skipped_tj_shift and count it twice.
    if (n + 1 < count && number_of(operand(array->children[n + 1]), &adjustment)) n++;
    text_string_out(element, adjustment);
  }
  return 0;
}


double pdf_to_pdf_image::get_char_width(int code) {
  if (!(state_flags & PDF_FONT_LOADED)) load_font_info();
  if (!(state_flags & PDF_FONT_LOADED)) return gs.font_size;
  // The table is indexed by the code itself, not by its distance from first_char, so the code must
  // lie within the array as well as within the font's range. An entry of 500 is returned as 0.5
  // em.
  if (code >= first_char && code <= last_char && code >= 0 && code < int(std::size(widths)))
    return widths[code] / 1000.0;
  return default_width;
}

namespace {

// The text's bytes: hex digits are decoded in pairs, a last odd digit as
// if followed by 0.
void string_bytes(const char* data, int length, bool hex, std::vector<char>* out) {
  out->clear();
  if (!hex) {
    out->assign(data, data + length);
    return;
  }
  out->reserve(size_t(length / 2 + 1));
  for (int n = 0; n < length; n += 2) {
    // The digits 901FA become the bytes 90, 1F and A0.
    char pair[2] = {data[n], n + 1 < length ? data[n + 1] : '0'};
    int value = 0;
    // A pair that is not hexadecimal yields a zero byte instead of being left out, so the codes
    // after it keep their places.
    out->push_back(char(xString::hex_two_char_to_int(pair, &value) < 0 ? 0 : value));
  }
}

}  // namespace

// Shows one string and moves text_matrix past it. The adjustment is in thousandths of an em and is
// subtracted from the last glyph's width.
int pdf_to_pdf_image::text_string_out(int string, double adjustment) {
  const pdf_obj_s* entry = operand(string);
  if (!entry || entry->kind != PDF_STRING) return ERROR_EOD | 2;
  // Must precede the reading of PDF_FONT_TWO_BYTE below, since that flag belongs to the loaded
  // font.
  if (!(state_flags & PDF_FONT_LOADED)) load_font_info();
  std::vector<char> bytes;
  string_bytes(command_data(entry), entry->value.data.data_length, (entry->flags & PDF_OF_HEX) != 0, &bytes);
  const bool two_byte = (state_flags & PDF_FONT_TWO_BYTE) != 0;
  int length = int(bytes.size());
  // A string past the work buffers' codes is shown up to that limit.
  const int per_code = two_byte ? 2 : 1;
  // The limit counts codes, not bytes, so a two-byte string may keep twice as many bytes.
  if (length / per_code > PDF_MAX_STRING_CODES) length = PDF_MAX_STRING_CODES * per_code;

  const double tfs = gs.font_size, th = gs.horizontal_scale, tc = gs.char_spacing, tw = gs.word_spacing;
  const pdf_matrix_s font_matrix{tfs * th, 0, 0, tfs, 0, gs.rise};
  const bool in_text = (state_flags & PDF_STATE_IN_TEXT) != 0;
  // Gives the device position of the glyph origin under tm, which is the translation part of font
  // matrix, tm and ctm multiplied in that order.
  auto device_point = [&](const pdf_matrix_s& tm, double* x, double* y) {
    pdf_matrix_s m;
    mat_multiply(font_matrix, tm, &m);
    mat_multiply(m, gs.ctm, &m);
    *x = m.e;
    *y = m.f;
  };
  pdf_matrix_s m0;
  mat_multiply(font_matrix, text_matrix, &m0);
  mat_multiply(m0, gs.ctm, &rendering_matrix);
  const double sx = in_text ? rendering_matrix.e : gs.ctm.e;
  const double sy = in_text ? rendering_matrix.f : gs.ctm.f;
  const double adj = adjustment / 1000;
  const int n = two_byte ? length / 2 : length;
  // An empty string shows nothing and does not move; its adjustment waits
  // with the skipped numbers.
  if (n == 0) {
    skipped_tj_shift += adjustment;
    return 0;
  }
  // The skipped numbers as ems along the text (a negative number moves
  // forwards).
  const double lead_ems = -skipped_tj_shift / 1000 * th;
  // The shift now travels in lead_ems; clearing it here keeps it from being applied to the
  // following string too. A shift of -250 at scale 1 has become 0.25 em.
  skipped_tj_shift = 0;

  const size_t codes = static_cast<size_t>(n);
  std::vector<double> advance_x(codes), width_x(codes), advance_y(codes), width_y(codes);
  std::vector<char> clip_flags(codes);
  // Three matrices advance side by side: text_matrix with spacing and adjustment, a with spacing
  // only, and b with the bare glyph widths.
  pdf_matrix_s a = text_matrix, b = text_matrix;
  double px = sx, py = sy, qx = sx, qy = sy;
  const unsigned char* u = reinterpret_cast<const unsigned char*>(bytes.data());
  // Every code of the string takes the clip flag of its start point.
  const char clipped = char(n > 0 ? is_clipped(0, 0) : 0);
  for (int k = 0; k < n; k++) {
    // The high byte comes first: the bytes 1 and 2 make code 258.
    const int code = two_byte ? u[2 * k] * 256 + u[2 * k + 1] : u[k];
    const double w = get_char_width(code);
    // Only the last glyph carries the adjustment. With w = 0.5, an adjustment of -120, size 10 and
    // no spacing, tx is 6.2 while tu stays 5.
    const double w_shown = k == n - 1 ? w - adj : w;
    double tx = tfs * w_shown + tc, tu = tfs * w + tc;
    const double tg = tfs * w;
    if (code == 32) {
      tx += tw;
      tu += tw;
    }
    clip_flags[size_t(k)] = clipped;
    const double dx = tx * th, du = tu * th, dg = tg * th;
    // Equal to multiplying a shift (dx, 0) onto the matrix: the step follows its a and b, so
    // rotated text moves in both e and f.
    text_matrix.e += text_matrix.a * dx;
    text_matrix.f += text_matrix.b * dx;
    a.e += a.a * du;
    a.f += a.b * du;
    b.e += b.a * dg;
    b.f += b.b * dg;
    double x = 0, y = 0, gx = 0, gy = 0;
    device_point(text_matrix, &x, &y);
    device_point(b, &gx, &gy);
    // Each entry is the step from the previous device point, not a distance from the start of the
    // string.
    advance_x[size_t(k)] = x - px;
    advance_y[size_t(k)] = y - py;
    width_x[size_t(k)] = gx - qx;
    width_y[size_t(k)] = gy - qy;
    px = x;
    py = y;
    qx = gx;
    qy = gy;
  }
  double ea_x = gs.ctm.e, ea_y = gs.ctm.f;
  if (in_text) device_point(a, &ea_x, &ea_y);
  // Computed again because the loop has moved text_matrix; this yields the end point including the
  // adjustment, while ea_x and ea_y leave it out.
  mat_multiply(font_matrix, text_matrix, &m0);
  mat_multiply(m0, gs.ctm, &rendering_matrix);
  const double et_x = in_text ? rendering_matrix.e : gs.ctm.e;
  const double et_y = in_text ? rendering_matrix.f : gs.ctm.f;

  // The text and the glyph codes.
  std::vector<char> text(size_t(2 * length + 4)), glyphs;
  int text_length = length;
  if (length > 0) std::memcpy(text.data(), bytes.data(), size_t(length));
  int glyph_code_count = 0;
  if (font_kind == PDF_FONT_TYPE0 && (state_flags & PDF_FONT_LOADED)) {
    translate_string(bytes.data(), text.data(), &text_length);
    // The glyph codes start as the string's own bytes and are replaced by the mapped ones when a
    // glyph map is loaded.
    glyphs.assign(bytes.begin(), bytes.begin() + length);
    glyph_code_count = length;
    if (cid_to_gid_loaded) {
      std::vector<char> mapped(size_t(2 * length + 2));
      int mapped_length = length;
      translate_glyphs(bytes.data(), mapped.data(), &mapped_length);
      glyphs.assign(mapped.begin(), mapped.begin() + mapped_length);
      glyph_code_count = mapped_length;
    }
  }
  const bool decoded = code_table_loaded && (state_flags & PDF_FONT_LOADED);
  if (decoded) {
    // decode_string writes into text, so it reads from a copy and cannot overwrite input it has
    // yet to use.
    std::vector<char> source(text.begin(), text.begin() + text_length);
    decode_string(source.data(), text.data(), &text_length);
    state_flags |= PDF_FONT_TWO_BYTE;
  }
  // Handed to output_text through a member instead of a parameter, and zeroed after the call so
  // that no later run inherits it.
  lead_shift_ems = lead_ems;
  // The arrays belong to this call and are freed on return, so output_text has to copy whatever it
  // wants to keep.
  output_text(sx, sy, ea_x - sx, ea_y - sy, et_x - sx, et_y - sy, text.data(), text_length, n, clip_flags.data(),
              advance_x.data(), width_x.data(), advance_y.data(), width_y.data(),
              glyph_code_count > 0 ? glyphs.data() : nullptr, glyph_code_count);
  lead_shift_ems = 0;
  if (decoded) state_flags &= ~PDF_FONT_TWO_BYTE;
  return 0;
}
