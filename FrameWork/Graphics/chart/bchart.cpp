// bchart::drawto: the background, the axes chosen from the data, the grids
// and frames, the zero lines, the axis labels and ticks, and the bars with
// their gradients, outlines and labels.
#include <cmath>
#include <cstdio>

#include "FrameWork/Graphics/chart/graph.h"
#include "FrameWork/Support/core/result_codes.h"
#include "FrameWork/Support/strings/xstring_decimal_arithmetic.h"
#include "FrameWork/Support/ui/gdi_object.h"
#include "FrameWork/Support/ui/theme.h"
#include "Platform/win/gdi.h"

using namespace win;

namespace {

int rounded(double value) { return static_cast<int>(value + 0.5); }

// The ceiling of a quotient of float values, which the float's own error
// must not push past a whole number (0.2 / 0.1 is 2).
double whole_ceiling(double value) { return std::ceil(value - 1e-6 * std::fabs(value)); }

// Steps along an axis: computed in double, so that a span that is a whole
// number of steps in decimal (2 / 0.1) is not taken as one step more.
// Held to ten million steps, so that a hostile axis cannot overflow.
int steps_between(float from, float to, float step) {
  const double steps = whole_ceiling((static_cast<double>(to) - from) / step);
  if (!(steps >= 1)) return 1;  // also NaN
  return steps > 1e7 ? 10000000 : static_cast<int>(steps);
}

// A label value: "%.4f" without its trailing zeros.
void value_text(double value, char* out, int size) {
  std::snprintf(out, size, "%.4f", value);
  xString::sm_remove_trailing_precision(out);
}

}  // namespace

struct bchart::layout_s {
  int left, top, right, bottom;
  int x_pixels, y_pixels;  // per step
  int x_steps, y_steps;
  int baseline;
  int half;  // half the text height
  HPEN solid, dashed;
};

int bchart::text_out(gdi_object* gdi, int x, int y, const char* text, RECT* clip) {
  return gdi->text_draw(x, y, const_cast<char*>(text), -1, clip, ETO_CLIPPED, nullptr);
}

void bchart::choose_axes(layout_s& at) {
  // 4. The x axis from the data.
  if (options & GRAPH_AUTO_X) {
    const float smallest = point_data[sorted[0].front()].x, largest = point_data[sorted[0].back()].x;
    float span = largest - smallest;
    if (span == 0) span = 1;
    x_step = std::ceil(span * 1.1f / static_cast<float>(std::max(at.right - at.left, 1)));
    x_min = static_cast<float>(whole_ceiling(static_cast<double>(smallest) / x_step) * x_step - x_step);
    x_max = static_cast<float>(whole_ceiling(static_cast<double>(largest) / x_step) * x_step + x_step);
  }
  // 5. The y axis from the data: a step a tenth of the span's power of ten.
  if (options & GRAPH_AUTO_Y) {
    const float smallest = point_data[sorted[1].front()].y, largest = point_data[sorted[1].back()].y;
    float span = largest - smallest;
    if (span == 0) span = 1;
    y_step = static_cast<float>(std::pow(10.0, std::floor(std::log10(static_cast<double>(span))) - 1));
    const float major = 10 * y_step;
    y_min = static_cast<float>(whole_ceiling(static_cast<double>(smallest) / major) * major - major);
    y_max = static_cast<float>(whole_ceiling(static_cast<double>(largest) / major) * major + major);
  }
  // 6. Pixels per step.
  at.y_steps = std::max(steps_between(y_min, y_max, y_step), 1);
  at.x_steps = std::max(steps_between(x_min, x_max, x_step), 1);
  at.y_pixels = std::max((at.bottom - at.top) / at.y_steps, 1);
  at.x_pixels = std::max((at.right - at.left) / at.x_steps, 1);
}

void bchart::draw_grids_and_frames(gdi_object& gdi, layout_s& at) {
  // 7. The frame of the whole picture.
  gdi.move_to(0, 0);
  gdi.line_to(0, height - 1);
  gdi.line_to(width - 1, height - 1);
  gdi.line_to(width - 1, 0);
  gdi.line_to(0, 0);
  // 8 and 9. Grid lines at every tenth step, while inside the plot area.
  const int y_bound = (at.y_steps + 1) % 10 == 0 ? at.y_steps + 1 : at.y_steps + 11;
  const int x_bound = (at.x_steps + 1) % 10 == 0 ? at.x_steps + 1 : at.x_steps + 11;
  if (options & (GRAPH_X_GRID | GRAPH_Y_GRID)) {
    gdi.set_pen(at.dashed);
    gdi.set_background_mode(TRANSPARENT);
    if (options & GRAPH_Y_GRID)
      for (int i = 0; i < y_bound; i += 10) {
        const int y = at.bottom - i * at.y_pixels;
        if (y < at.top) break;
        gdi.line(at.left, y, at.right, y);
      }
    if (options & GRAPH_X_GRID)
      for (int i = 0; i < x_bound; i += 10) {
        const int x = at.left + i * at.x_pixels;
        if (x > at.right) break;
        gdi.line(x, at.top, x, at.bottom);
      }
    gdi.set_pen(at.solid);
    gdi.set_background_mode(OPAQUE);
  }
  // 10. The plot frame.
  gdi.move_to(at.left, at.top);
  gdi.line_to(at.left, at.bottom);
  gdi.line_to(at.right, at.bottom);
  gdi.line_to(at.right, at.top);
  gdi.line_to(at.left, at.top);
  // 11. Zero lines, and the baseline the bars stand on.
  int zero_x = 0;
  data_to_graph_x(at.x_pixels, 0, &zero_x);
  if (zero_x > 0 && zero_x < at.right - at.left) gdi.line(at.left + zero_x, at.top, at.left + zero_x, at.bottom);
  const int zero_y = rounded((0 - static_cast<double>(y_min)) / y_step) * at.y_pixels;
  if (zero_y <= 0) {
    at.baseline = at.bottom;
  } else if (zero_y < at.bottom - at.top) {
    at.baseline = at.bottom - zero_y;
    gdi.line(at.left, at.baseline, at.right, at.baseline);
  } else {
    at.baseline = at.top;
  }
}

void bchart::draw_axis_labels(gdi_object& gdi, layout_s& at) {
  char text[64];
  const int y_bound = (at.y_steps + 1) % 10 == 0 ? at.y_steps + 1 : at.y_steps + 11;
  // 13. The y labels, right-aligned left of the plot.
  gdi.text_set_align(TA_RIGHT);
  RECT left_side{0, 0, at.left - 1, height};
  for (int i = 0; i < y_bound; i += 10) {
    const int y = at.bottom - i * at.y_pixels;
    if (y < at.top) break;
    gdi.line(at.left, y, at.left - 4, y);
    value_text(static_cast<double>(i) * y_step + y_min, text, sizeof text);
    text_out(&gdi, at.left - 4, y - at.half, text, &left_side);
  }
  // 14. Ticks on the right: long at every tenth step, short at every fifth.
  for (int i = 0; i < y_bound; i += 5) {
    const int y = at.bottom - i * at.y_pixels;
    if (y < at.top) break;
    gdi.line(at.right, y, at.right - (i % 10 == 0 ? 4 : 3), y);
  }
  // 15. The x labels, centred under the plot.
  if (options & GRAPH_POINT_LABELS) return;
  gdi.text_set_align(TA_CENTER);
  RECT under{0, at.bottom, width, height};
  const int x_bound = at.x_steps % 10 == 0 ? at.x_steps : at.x_steps + 10;
  for (int i = 0; i < x_bound; i += 10) {
    const int x = at.left + i * at.x_pixels;
    if (x > at.right) break;
    gdi.line(x, at.bottom, x, at.bottom + 5);
    value_text(static_cast<double>(i) * x_step + x_min, text, sizeof text);
    text_out(&gdi, x, at.bottom + 2 * at.half, text, &under);
  }
}

void bchart::draw_bars(gdi_object& gdi, layout_s& at) {
  gdi.text_set_align(TA_CENTER);
  const int half_width = at.x_pixels / 3;
  for (int n = 0; n < point_count; ++n) {
    const grp_point_s& p = point_data[n];
    const int x = at.left + rounded((static_cast<double>(p.x) - x_min) / x_step) * at.x_pixels;
    const int y = at.bottom - rounded((static_cast<double>(p.y) - y_min) / y_step) * at.y_pixels;
    const bool up = p.y > 0;
    const int top = up ? y : at.baseline + 1, bottom = up ? at.baseline : y;
    // Two halves, each a gradient from the edge colour to the middle's.
    RECT left_half{x - half_width, top, x, bottom}, right_half{x, top, x + half_width, bottom};
    gdi.fill_rect_grad(&left_half, p.color1, p.color2, GRADIENT_FILL_RECT_H);
    gdi.fill_rect_grad(&right_half, p.color2, p.color1, GRADIENT_FILL_RECT_H);
    // The outline, open on the baseline side.
    const int far_end = up ? top : bottom, near_end = up ? bottom : top - 1;
    gdi.move_to(x - half_width, near_end);
    gdi.line_to(x - half_width, far_end);
    gdi.line_to(x + half_width, far_end);
    gdi.line_to(x + half_width, near_end);
    if ((options & GRAPH_VALUE_LABELS) && p.value_label > 0) {
      RECT above{x - at.x_pixels, top - 4 * at.half, x + at.x_pixels, top - at.half};
      text_out(&gdi, x, top - 3 * at.half, labels.get_string_pointer(p.value_label), &above);
    }
    if ((options & GRAPH_POINT_LABELS) && p.label > 0) {
      gdi.line(x, at.bottom, x, at.bottom + 5);
      RECT under{0, at.bottom, width, height};
      text_out(&gdi, x, at.bottom + 2 * at.half, labels.get_string_pointer(p.label), &under);
    }
  }
}

int bchart::drawto(HDC dc, RECT) {
  layout_s at{};
  at.solid = CreatePen(PS_SOLID, 0, 0);
  at.dashed = CreatePen(PS_DASH, 1, RGB(200, 200, 200));
  int result = 0;
  {
    gdi_object gdi;
    gdi.set_up_dc(dc, width, height);
    DeleteObject(at.solid);
    at.solid = CreatePen(PS_SOLID, 0, gdi.default_color);
    gdi.set_pen(at.solid);
    // 1. The background.
    RECT all{0, 0, width, height};
    if (options & GRAPH_GRADIENT_H) gdi.fill_rect_grad(&all, back_color1, back_color2, GRADIENT_FILL_RECT_H);
    else if (options & GRAPH_GRADIENT_V) gdi.fill_rect_grad(&all, back_color1, back_color2, GRADIENT_FILL_RECT_V);
    else gdi.fill_rect(&all, back_color1);
    // 2 and 3. The points in order, and the plot area.
    if (point_count > 0 && (result = sort_points()) >= 0) {
      at.left = 3 * margin_left;
      at.top = margin_top;
      at.right = width - margin_right;
      at.bottom = height - 3 * margin_bottom;
      choose_axes(at);
      draw_grids_and_frames(gdi, at);
      // 12. Text in the theme's first font, on no background.
      if (gdi.theme_pointer) gdi.set_font(gdi.theme_pointer->getfont(0));
      gdi.text_set_background(gdi_object::NO_COLOR);
      at.half = gdi.text_measure_height() / 2;
      draw_axis_labels(gdi, at);
      draw_bars(gdi, at);
    }
  }
  DeleteObject(at.solid);
  DeleteObject(at.dashed);
  return result < 0 ? result : 0;
}
