// The current path, its painting and clipping, the clip stack and its
// region, and the output operations that store items in the page record.
#include <algorithm>
#include <cmath>
#include <cstring>

#include "FrameWork/Support/core/field_text.h"
#include "FrameWork/Support/core/result_codes.h"
#include "FrameWork/Translate/pdf/pdf_to_pdf_image.h"
#include "Platform/win/gdi.h"

namespace {

constexpr int PATH_FIRST = 25;

// Device units as region coordinates: cut toward zero to whole units, then
// times 1000, held to the 32-bit range.
int32_t region_coordinate(double c) {
  if (!std::isfinite(c)) return c > 0 ? INT32_MAX / 1000 * 1000 : c < 0 ? INT32_MIN / 1000 * 1000 : 0;
  const double whole = std::trunc(c);
  const double limit = double(INT32_MAX / 1000);
  return int32_t(std::clamp(whole, -limit, limit)) * 1000;
}

int32_t region_point(double c) {
  if (!std::isfinite(c)) return c > 0 ? INT32_MAX : c < 0 ? INT32_MIN : 0;
  return int32_t(std::clamp(c * 1000, double(INT32_MIN), double(INT32_MAX)));
}

void release_region(win::HRGN* region) {
  if (*region) win::DeleteObject(*region);
  *region = nullptr;
}

}  // namespace

int pdf_to_pdf_image::path_intialize() {
  if (!path.is_allocated()) {
    path.acd.flags |= MEM_SILENT;
    if (const int result = path.alloc(sizeof(pdf_line_s), "PDFPaths", "PDFtoPI", PATH_FIRST); result < 0)
      return result;
  }
  path.acd.used = 0;
  current_x = current_y = 0;
  subpath_count = 0;
  pending_clip = 0;
  return 0;
}

int pdf_to_pdf_image::path_room(int count) {
  if (!path.is_allocated())
    if (const int result = path_intialize(); result < 0) return result;
  if (int64_t(path.acd.used) + count > INT32_MAX / int(sizeof(pdf_line_s))) return ERROR_MEMORY;
  while (path.acd.used + count > path.acd.allocated)
    if (const int result = path.realloc(0); result < 0) return result;
  return 0;
}

int pdf_to_pdf_image::path_append(int type, double x, double y, uint8_t closed) {
  if (const int result = path_room(1); result < 0) return result;
  pdf_line_s* e = path_entry(path.acd.used++);
  *e = pdf_line_s{type, subpath_count, closed, x, y, 0, 0, 0, 0};
  return 0;
}

// The first entry of the current subpath: the earliest of the entries at
// the path's end that carry its number.
int pdf_to_pdf_image::subpath_start_index() {
  int n = path_length();
  while (n > 0 && path_entry(n - 1)->subpath == subpath_count) n--;
  return n < path_length() ? n : -1;
}

int pdf_to_pdf_image::start_subpath_if_needed() {
  if (state_flags & PDF_STATE_SUBPATH_STARTED) return 0;
  subpath_count++;
  if (const int result = path_append(PDF_LINE_MOVE, current_x, current_y); result < 0) return result;
  state_flags |= PDF_STATE_SUBPATH_STARTED;
  return 0;
}

int pdf_to_pdf_image::path_close_leave_spacer() {
  const int start = subpath_start_index();
  if (start < 0) return 0;
  const double x = path_entry(start)->x, y = path_entry(start)->y;
  return path_append(PDF_LINE_SPACER, x, y, 1);
}

namespace {

// m and the move of re: a move after a move replaces its point; an open
// subpath before it is closed with a spacer.
int begin_subpath(pdf_to_pdf_image& self, double x, double y) {
  const int length = self.path_length();
  if (length > 0 && self.path_entry(length - 1)->type == PDF_LINE_MOVE) {
    self.path_entry(length - 1)->x = x;
    self.path_entry(length - 1)->y = y;
    return 0;
  }
  if (length > 0 && !self.path_entry(length - 1)->closed)
    if (const int result = self.path_close_leave_spacer(); result < 0) return result;
  self.subpath_count++;
  if (const int result = self.path_room(1); result < 0) return result;
  pdf_line_s* e = self.path_entry(self.path.acd.used++);
  *e = pdf_line_s{PDF_LINE_MOVE, self.subpath_count, 0, x, y, 0, 0, 0, 0};
  return 0;
}

}  // namespace

int pdf_to_pdf_image::path_move_to(int first) {
  double v[2];
  if (const int result = read_numbers(first, 2, v); result < 0) return result;
  current_x = v[0];
  current_y = v[1];
  state_flags &= ~(PDF_STATE_IN_TEXT | PDF_FONT_BITS);
  state_flags |= PDF_STATE_IN_PATH | PDF_STATE_SUBPATH_STARTED;
  return begin_subpath(*this, v[0], v[1]);
}

int pdf_to_pdf_image::path_line_to(int first) {
  if (!(state_flags & PDF_STATE_IN_PATH)) return ERROR_SYNTAX | 1;
  if (const int result = start_subpath_if_needed(); result < 0) return result;
  double v[2];
  if (const int result = read_numbers(first, 2, v); result < 0) return result;
  current_x = v[0];
  current_y = v[1];
  return path_append(PDF_LINE_LINE, v[0], v[1]);
}

namespace {

int append_curve(pdf_to_pdf_image& self, double x1, double y1, double x2, double y2, double x3, double y3) {
  if (const int result = self.path_room(1); result < 0) return result;
  pdf_line_s* e = self.path_entry(self.path.acd.used++);
  *e = pdf_line_s{PDF_LINE_CURVE, self.subpath_count, 0, x3, y3, x1, y1, x2, y2};
  self.current_x = x3;
  self.current_y = y3;
  return 0;
}

}  // namespace

int pdf_to_pdf_image::path_curve(int first) {
  if (!(state_flags & PDF_STATE_IN_PATH)) return ERROR_SYNTAX | 1;
  if (const int result = start_subpath_if_needed(); result < 0) return result;
  double v[6];
  if (const int result = read_numbers(first, 6, v); result < 0) return result;
  return append_curve(*this, v[0], v[1], v[2], v[3], v[4], v[5]);
}

int pdf_to_pdf_image::path_curve_to_s(int first) {
  if (!(state_flags & PDF_STATE_IN_PATH)) return ERROR_SYNTAX | 1;
  if (const int result = start_subpath_if_needed(); result < 0) return result;
  double v[4];
  if (const int result = read_numbers(first, 4, v); result < 0) return result;
  return append_curve(*this, current_x, current_y, v[0], v[1], v[2], v[3]);
}

int pdf_to_pdf_image::path_curve_to_e(int first) {
  if (!(state_flags & PDF_STATE_IN_PATH)) return ERROR_SYNTAX | 1;
  if (const int result = start_subpath_if_needed(); result < 0) return result;
  double v[4];
  if (const int result = read_numbers(first, 4, v); result < 0) return result;
  return append_curve(*this, v[0], v[1], v[2], v[3], v[2], v[3]);
}

int pdf_to_pdf_image::path_add_rect(int first) {
  double v[4];
  if (const int result = read_numbers(first, 4, v); result < 0) return result;
  const double x = v[0], y = v[1], w = v[2], h = v[3];
  state_flags &= ~(PDF_STATE_IN_TEXT | PDF_FONT_BITS);
  state_flags |= PDF_STATE_IN_PATH;
  if (const int result = path_room(6); result < 0) return result;
  if (const int result = begin_subpath(*this, x, y); result < 0) return result;
  if (const int result = path_room(4); result < 0) return result;
  const double corners[4][2] = {{x + w, y}, {x + w, y + h}, {x, y + h}, {x, y}};
  for (int n = 0; n < 4; n++) path_append(PDF_LINE_LINE, corners[n][0], corners[n][1], n == 3 ? 1 : 0);
  current_x = x;
  current_y = y;
  return 0;
}

int pdf_to_pdf_image::path_close(int) {
  if (!(state_flags & PDF_STATE_IN_PATH)) return ERROR_SYNTAX | 1;
  if (!(state_flags & PDF_STATE_SUBPATH_STARTED)) return 0;
  const int start = subpath_start_index();
  if (start < 0) return 0;
  current_x = path_entry(start)->x;
  current_y = path_entry(start)->y;
  if (const int result = path_append(PDF_LINE_LINE, current_x, current_y, 1); result < 0) return result;
  state_flags &= ~PDF_STATE_SUBPATH_STARTED;
  return 0;
}

int pdf_to_pdf_image::path_close_spacers() {
  const int length = path_length();
  if (length > 0 && !path_entry(length - 1)->closed)
    if (const int result = path_close_leave_spacer(); result < 0) return result;
  for (int n = 0; n < path_length(); n++)
    if (path_entry(n)->type == PDF_LINE_SPACER) path_entry(n)->type = PDF_LINE_LINE;
  return 0;
}

void pdf_to_pdf_image::path_convert_to_device() {
  if (state_flags & PDF_STATE_DEVICE_POINTS) return;
  for (int n = 0; n < path_length(); n++) {
    pdf_line_s* e = path_entry(n);
    user_to_device(&e->x, &e->y);
    if (e->type == PDF_LINE_CURVE) {
      user_to_device(&e->x1, &e->y1);
      user_to_device(&e->x2, &e->y2);
    }
  }
  state_flags |= PDF_STATE_DEVICE_POINTS;
}

void pdf_to_pdf_image::user_to_device(double* x, double* y) {
  apply_transform(x, y, (state_flags & PDF_STATE_IN_TEXT) ? &rendering_matrix : &gs.ctm);
}

void pdf_to_pdf_image::apply_transform(double* x, double* y, const pdf_matrix_s* m) {
  const double px = *x, py = *y;
  *x = m->a * px + m->c * py + m->e;
  *y = m->b * px + m->d * py + m->f;
}

int pdf_to_pdf_image::path_end(int) {
  int result = 0;
  if (ignore_clipping != 1 && pending_clip) {
    path_convert_to_device();
    result = pending_clip == 2 ? path_clip() : path_clip_e();
  }
  state_flags &= ~(PDF_STATE_IN_PATH | PDF_STATE_SUBPATH_STARTED | PDF_STATE_DEVICE_POINTS);
  const int reset = path_intialize();
  return result < 0 ? result : reset;
}

int pdf_to_pdf_image::paint(int kind, bool close) {
  if (close)
    if (const int result = path_close(0); result < 0) return result;
  if (const int result = output_path(kind); result < 0) return result;
  return path_end(0);
}

int pdf_to_pdf_image::path_stroke(int) { return paint(PDF_PAINT_STROKE, false); }
int pdf_to_pdf_image::path_fill(int) { return paint(PDF_PAINT_FILL, false); }
int pdf_to_pdf_image::path_fill_eo(int) { return paint(PDF_PAINT_FILL_EO, false); }
int pdf_to_pdf_image::path_fill_stroke(int) { return paint(PDF_PAINT_FILL_STROKE, false); }
int pdf_to_pdf_image::path_fill_stroke_eo(int) { return paint(PDF_PAINT_FILL_STROKE_EO, false); }
int pdf_to_pdf_image::path_close_stroke(int) { return paint(PDF_PAINT_STROKE, true); }
int pdf_to_pdf_image::path_close_fill_stroke(int) { return paint(PDF_PAINT_FILL_STROKE, true); }
int pdf_to_pdf_image::path_close_fill_stroke_eo(int) { return paint(PDF_PAINT_FILL_STROKE_EO, true); }

// The clip.

int pdf_to_pdf_image::path_to_clip_stack(int rule) {
  const int count = path_length();
  if (!clip_stack.is_allocated()) {
    clip_stack.acd.flags |= MEM_SILENT;
    if (const int result = clip_stack.alloc(sizeof(pdf_line_s), "Pts", "PDFClip", std::max(count, 1)); result < 0)
      return result;
    if (const int result = clip_stack.create_index_array(0, std::max(count, 1)); result < 0) return result;
  }
  mem_acd_s& acd = clip_stack.acd;
  if (int64_t(acd.used) + count > INT32_MAX / int(sizeof(pdf_line_s))) return ERROR_MEMORY;
  if (acd.used + count > acd.allocated)
    if (const int result = clip_stack.realloc(acd.used + count - acd.allocated); result < 0) return result;
  if (acd.used + count > acd.index_capacity[0])
    if (const int result = clip_stack.realloc_index_array(0, acd.used + count - acd.index_capacity[0]); result < 0)
      return result;
  const int base = acd.used > 0 ? clip_entry(acd.used - 1)->subpath + 1 : 0;
  for (int n = 0; n < count; n++) {
    pdf_line_s* e = clip_entry(acd.used);
    *e = *path_entry(n);
    e->subpath += base;
    acd.index_arrays[0][acd.used] = rule;
    acd.used++;
  }
  acd.index_used[0] = acd.used;
  return 0;
}

void pdf_to_pdf_image::gs_set_clip() {
  gs.clip_length = clip_stack_length();
  gs.clip_id = clip_counter++;
  // The cached region stays as the start of the next one: the new clip
  // only narrows it.
  clip_region_id = -1;
}

void pdf_to_pdf_image::gs_restore_clip() {
  if (clip_stack.is_allocated()) {
    clip_stack.acd.used = std::clamp(gs.clip_length, 0, clip_stack.acd.used);
    clip_stack.acd.index_used[0] = clip_stack.acd.used;
  }
  release_region(&clip_region);
  clip_region_id = -1;
  clip_region_length = -1;
}

void pdf_to_pdf_image::clip_reset() {
  if (clip_stack.is_allocated()) {
    clip_stack.acd.used = 0;
    clip_stack.acd.index_used[0] = 0;
  }
  release_region(&clip_region);
  clip_region_id = -1;
  clip_region_length = -1;
}

int pdf_to_pdf_image::path_clip() {
  if (const int result = path_to_clip_stack(win::WINDING); result < 0) return result;
  gs_set_clip();
  return 0;
}

int pdf_to_pdf_image::path_clip_e() {
  if (const int result = path_to_clip_stack(win::ALTERNATE); result < 0) return result;
  gs_set_clip();
  return 0;
}

// The points gathered for one subpath become a polygon united into the
// clip operation's union.
int pdf_to_pdf_image::add_clip_polygon(int first_point, int count, int rule, win::HRGN* union_region) {
  const win::POINT* points = static_cast<const win::POINT*>(clip_points.acd.pointer) + first_point;
  win::HRGN polygon = win::CreatePolygonRgn(points, count, rule == win::ALTERNATE ? win::ALTERNATE : win::WINDING);
  if (!polygon) return ERROR_WINDOWS_API;
  if (!*union_region) {
    *union_region = polygon;
    return 0;
  }
  const int kind = win::CombineRgn(*union_region, *union_region, polygon, win::RGN_OR);
  win::DeleteObject(polygon);
  return kind == win::ERROR_REGION ? ERROR_WINDOWS_API : 0;
}

int pdf_to_pdf_image::clip_to_region() {
  const int length = std::min(gs.clip_length, clip_stack_length());
  // Clips added on top of those of the cached region are intersected into
  // it; any other change builds the region from the start.
  int start = 0;
  if (clip_region && clip_region_length > 0 && clip_region_length <= length)
    start = clip_region_length;
  else
    release_region(&clip_region);
  clip_region_length = -1;
  if (length <= 0) return 0;
  if (!clip_points.is_allocated()) {
    clip_points.acd.flags |= MEM_SILENT;
    if (const int result = clip_points.alloc(sizeof(win::POINT), "Pts", "PDFClip", std::max(length, 16)); result < 0)
      return result;
  }
  clip_points.acd.used = 0;
  auto add_point = [this](double x, double y) {
    if (clip_points.acd.used >= clip_points.acd.allocated)
      if (const int result = clip_points.realloc(std::max(clip_points.acd.allocated, 16)); result < 0) return result;
    static_cast<win::POINT*>(clip_points.acd.pointer)[clip_points.acd.used++] =
        win::POINT{region_coordinate(x), region_coordinate(y)};
    return 0;
  };
  const int32_t* rules = clip_stack.acd.index_arrays[0];
  win::HRGN union_region = nullptr;
  int result = 0;
  int polygon_rule = rules[start];
  auto close_operation = [this, &union_region]() {
    if (!union_region) return;
    if (!clip_region) {
      clip_region = union_region;
    } else {
      win::CombineRgn(clip_region, clip_region, union_region, win::RGN_AND);
      win::DeleteObject(union_region);
    }
    union_region = nullptr;
  };
  double last_x = 0, last_y = 0;
  for (int n = start; n < length && result >= 0; n++) {
    const pdf_line_s* e = clip_entry(n);
    if (n > start && e->subpath != clip_entry(n - 1)->subpath) {
      result = add_clip_polygon(0, clip_points.acd.used, polygon_rule, &union_region);
      clip_points.acd.used = 0;
      if (e->subpath != clip_entry(n - 1)->subpath + 1) close_operation();
    }
    if (clip_points.acd.used == 0) polygon_rule = rules[n];
    switch (e->type) {
      case PDF_LINE_CURVE: {
        const double dx = e->x - last_x, dy = e->y - last_y;
        const double chord = std::sqrt(dx * dx + dy * dy);
        const int k = std::isfinite(chord) ? int(std::min(2 * chord, double(PDF_MAX_CURVE_POINTS))) : 0;
        for (int j = 0; j < k && result >= 0; j++) {
          const double t = double(j) / k, u = 1 - t;
          const double x = u * u * u * last_x + 3 * u * u * t * e->x1 + 3 * u * t * t * e->x2 + t * t * t * e->x;
          const double y = u * u * u * last_y + 3 * u * u * t * e->y1 + 3 * u * t * t * e->y2 + t * t * t * e->y;
          result = add_point(x, y);
        }
        break;
      }
      case PDF_LINE_SPACER: break;
      default: result = add_point(e->x, e->y); break;
    }
    last_x = e->x;
    last_y = e->y;
  }
  if (result >= 0) result = add_clip_polygon(0, clip_points.acd.used, polygon_rule, &union_region);
  close_operation();
  if (result < 0) return result;
  clip_region_length = length;
  return 0;
}

int pdf_to_pdf_image::is_clipped(double x, double y) {
  if (gs.clip_id != clip_region_id) {
    clip_to_region();
    clip_region_id = gs.clip_id;
  }
  if (!clip_region) return 0;
  user_to_device(&x, &y);
  return win::PtInRegion(clip_region, region_point(x), region_point(y)) ? 1 : 0;
}

int pdf_to_pdf_image::output_clipping() {
  if (gs.clip_id != clip_region_id) {
    clip_to_region();
    clip_region_id = gs.clip_id;
  }
  win::RECT box{-PDF_NO_CLIP_EXTENT, PDF_NO_CLIP_EXTENT, PDF_NO_CLIP_EXTENT, -PDF_NO_CLIP_EXTENT};
  int type = PDF_REGION_NONE;
  if (clip_region) type = win::GetRgnBox(clip_region, &box);
  page_image.set_clipping_source(&clip_stack, box, type);
  return 0;
}

// The output operations.

namespace {

// The state stored with an item: the graphics state and the flags, the
// rest zero.
void item_state(const pdf_gs_s& gs, uint32_t flags, pdf_pi_state_s* state) {
  std::memset(static_cast<void*>(state), 0, sizeof(*state));
  state->gs = gs;
  state->state_flags = flags;
}

}  // namespace

int pdf_to_pdf_image::output_path(int kind) {
  output_clipping();
  // A path of no points paints nothing.
  if (path_length() == 0) return 0;
  pdf_pi_state_s state;
  item_state(gs, state_flags, &state);
  if (kind != PDF_PAINT_STROKE)
    if (const int result = path_close_spacers(); result < 0) return result;
  path_convert_to_device();
  static const int page_kinds[] = {PDF_PI_STROKE, PDF_PI_FILL, PDF_PI_FILL_EO, PDF_PI_FILL_STROKE,
                                   PDF_PI_FILL_STROKE_EO};
  if (kind < 0 || kind > 4) return ERROR_PARAMETER;
  const int result = page_image.add_path_object(page_kinds[kind], path_length(), path_entry(0), &state);
  return result < 0 ? result : 0;
}

namespace {

struct placement {
  double x0, y0, x1, y1;
};

placement unit_square(const pdf_matrix_s& m) { return {m.e, m.f, m.a + m.c + m.e, m.b + m.d + m.f}; }

}  // namespace

int pdf_to_pdf_image::output_image(int width, int height, const char* data, int length_or_kind,
                                   unsigned char image_flags, int mask_entry) {
  output_clipping();
  pdf_pi_state_s state;
  item_state(gs, state_flags, &state);
  const placement p = unit_square((state_flags & PDF_STATE_IN_TEXT) ? rendering_matrix : gs.ctm);
  if (data)
    page_image.add_image_object(PDF_PI_IMAGE, p.x0, p.y0, width, height, p.x1 - p.x0, p.y1 - p.y0, data,
                                length_or_kind, &state, image_flags | (mask_entry != -1 ? PDF_PI_HAS_MASK : 0),
                                mask_entry);
  else
    page_image.add_image_object(length_or_kind, p.x0, p.y0, width, height, p.x1 - p.x0, p.y1 - p.y0, nullptr, 0,
                                &state, 0, -1);
  return 0;
}

int pdf_to_pdf_image::output_mask(int width, int height, const char* data, int length, unsigned char image_flags) {
  output_clipping();
  pdf_pi_state_s state;
  item_state(gs, state_flags, &state);
  const placement p = unit_square((state_flags & PDF_STATE_IN_TEXT) ? rendering_matrix : gs.ctm);
  if (const int result = page_image.add_image_object(PDF_PI_MASK, p.x0, p.y0, width, height, p.x1 - p.x0,
                                                     p.y1 - p.y0, data, data ? length : 0, &state, image_flags, -1);
      result < 0)
    return result;
  return page_image.entry_count() - 1;
}

int pdf_to_pdf_image::output_stencil(int width, int height, const char* data, int length,
                                     unsigned char image_flags) {
  output_clipping();
  pdf_pi_state_s state;
  item_state(gs, state_flags, &state);
  const placement p = unit_square((state_flags & PDF_STATE_IN_TEXT) ? rendering_matrix : gs.ctm);
  page_image.add_image_object(PDF_PI_STENCIL, p.x0, p.y0, width, height, p.x1 - p.x0, p.y1 - p.y0, data,
                              data ? length : 0, &state, image_flags, -1);
  return 0;
}

int pdf_to_pdf_image::output_shade(const void* shade) {
  output_clipping();
  pdf_pi_state_s state;
  item_state(gs, state_flags, &state);
  const placement p = unit_square((state_flags & PDF_STATE_IN_TEXT) ? rendering_matrix : gs.ctm);
  page_image.add_shade_object(p.x0, p.y0, p.x1 - p.x0, p.y1 - p.y0, shade, shade ? int(sizeof(pdf_shade_s)) : 0, &state);
  return 0;
}

int pdf_to_pdf_image::output_text(double x, double y, double end_x_a, double end_y_a, double end_x, double end_y,
                                  const char* text, int text_length, int glyph_count, const char* clip_flags,
                                  const double* advance_x, const double* width_x, const double* advance_y,
                                  const double* width_y, const char* glyph_codes, int glyph_code_count) {
  output_clipping();
  pdf_pi_state_s state;
  item_state(gs, state_flags, &state);
  support::copy_to_field(state.font_name, font_name);
  support::copy_to_field(state.font_face, font_face);
  const double theta = std::atan2(rendering_matrix.b, rendering_matrix.a);
  auto near_zero = [](double v) { return std::fabs(v) <= 0.000001; };
  auto to_int = [](double v) {
    return std::isfinite(v) ? int32_t(std::clamp(v, double(INT32_MIN), double(INT32_MAX))) : 0;
  };
  state.size10 = to_int(gs.ctm.a * text_matrix.a * gs.font_size * 10);
  const bool level = near_zero(theta);
  if (level) {
    if (std::fabs(text_matrix.a - 1) > 0.000001 || std::fabs(gs.ctm.a - 1) > 0.000001)
      state.state_flags |= PDF_STATE_ANGLED_SCALE;
  } else {
    if (std::fabs(text_matrix.a - std::cos(theta)) <= 0.000001) state.state_flags |= PDF_STATE_ANGLED_SCALE;
    const double size = std::sqrt(rendering_matrix.a * rendering_matrix.a + rendering_matrix.b * rendering_matrix.b);
    state.size10 = to_int(std::min(double(to_int(size)), double(INT32_MAX / 10))) * 10;
  }
  if (state.size10 == 0 && !near_zero(gs.font_size)) state.size10 = 1;
  state.width_scale = gs.ctm.a * text_matrix.a * average_width;
  state.font_weight = font_weight;
  state.font_flags = font_flags;
  state.font_file = font_file;
  state.angle = theta;
  const int h = state.size10 / 10;
  if (near_zero(end_y)) end_y = h;
  if (!level && near_zero(end_x)) end_x = h;
  const int result = page_image.add_text_object(
      x, y, end_x_a, end_y_a, end_x, end_y, text, text_length, glyph_count,
      reinterpret_cast<const uint8_t*>(clip_flags), advance_x, width_x, advance_y, width_y, glyph_codes,
      glyph_code_count, &state);
  if (result >= 0) page_image.note_lead_shift(lead_shift_ems);
  return result < 0 ? result : 0;
}
