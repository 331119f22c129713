// graph: points and their labels, the axes, clearing, and the rendering of
// a chart into an image.
#include "FrameWork/Graphics/chart/graph.h"

#include <algorithm>
#include <cstring>

#include "FrameWork/Graphics/image/image.h"
#include "FrameWork/Support/core/result_codes.h"
#include "Platform/win/gdi.h"
#include "Platform/win/window.h"

using namespace win;

// Collects a chart's points, label texts, axes and page settings, and renders the chart to an
// image through an off-screen bitmap. Points sit in one growable block seen through point_data and
// point_count, and refer to their texts by label pool index. The axis setters only store values
// and switch the automatic flags; drawto in the derived class acts on them, and there sort_points
// must run before the axes are chosen.
graph::graph()
    : point_count(0),
      point_data(nullptr),
      y_min(0),
      y_max(0),
      y_step(0),
      x_min(0),
      x_max(0),
      x_step(0),
      options(GRAPH_AUTO_X | GRAPH_AUTO_Y) {
  set_defaults();
}

void graph::set_defaults() {
  width = 540;
  height = 300;
  back_color1 = back_color2 = 0xFFFFFF;
  margin_top = margin_bottom = margin_right = margin_left = 10;
}

int graph::store_label(const char* text) {
  if (!text) return 0;
  // Two empty entries first, so that no stored text has the index 0.
  if (labels.get_pool_size() == 0) {
    labels.terminate();
    labels.terminate();
  }
  int offset = 0;
  int result = labels.put_string(text, -1, &offset);
  return result < 0 ? result : offset;
}

int graph::add_point(grp_point_s* point) { return add_points(point, 1); }

// Texts are stored before the point, so a failed store returns its negative code and adds no
// point.
int graph::add_point(float x, float y, const char* label, const char* value_label, unsigned long color1,
                     unsigned long color2) {
  grp_point_s point{x, y, 0, 0, static_cast<COLORREF>(color1), static_cast<COLORREF>(color2)};
  if ((point.label = store_label(label)) < 0) return point.label;
  if ((point.value_label = store_label(value_label)) < 0) return point.value_label;
  return add_points(&point, 1);
}

// Zero points succeed even with a null pointer; a negative count, or null with a positive count,
// gives ERROR_PARAMETER.
int graph::add_points(grp_point_s* added, int count) {
  if (!added || count <= 0) return count == 0 ? 0 : ERROR_PARAMETER;
  int result = 0;
  if (!points.is_allocated()) {
    result = points.alloc(sizeof(grp_point_s), "PTS", "Graph", count);
  } else if (point_count + count > static_cast<mem_acd_s*>(points)->allocated) {
    result = points.realloc(point_count + count);
  }
  if (result < 0) return result;
  // Fetched again after each growth, since reallocation may move the block.
  point_data = static_cast<grp_point_s*>(points.get_pointer());
  std::memcpy(point_data + point_count, added, sizeof(grp_point_s) * static_cast<size_t>(count));
  point_count += count;
  static_cast<mem_acd_s*>(points)->used = point_count;
  return 0;
}

int graph::set_x_axis(float min, float max, float step) {
  x_min = min, x_max = max, x_step = step;
  // Without a positive step the range is only provisional: drawing replaces it with one taken from
  // the data.
  if (step <= 0) options |= GRAPH_AUTO_X;
  else options &= ~GRAPH_AUTO_X;
  return 0;
}

int graph::set_y_axis(float min, float max, float step) {
  y_min = min, y_max = max, y_step = step;
  if (step <= 0) options |= GRAPH_AUTO_Y;
  else options &= ~GRAPH_AUTO_Y;
  return 0;
}

// Page settings are reset for any argument, axes and options only for exactly 1. The point block
// stays allocated for reuse, and label indexes stay valid.
int graph::clear(int all) {
  point_count = 0;
  if (points.is_allocated()) static_cast<mem_acd_s*>(points)->used = 0;
  set_defaults();
  if (all == 1) {
    x_min = x_max = x_step = y_min = y_max = y_step = 0;
    options = GRAPH_AUTO_X | GRAPH_AUTO_Y;
  }
  return 0;
}

int graph::sort_points() {
  for (int axis = 0; axis < 2; ++axis) {
    std::vector<int>& order = sorted[axis];
    order.resize(static_cast<size_t>(point_count));
    for (int i = 0; i < point_count; ++i) order[i] = i;
    // Sorts indices, not points, so drawing keeps insertion order; front and back give the
    // extremes.
    std::stable_sort(order.begin(), order.end(), [&](int a, int b) {
      return axis == 0 ? point_data[a].x < point_data[b].x : point_data[a].y < point_data[b].y;
    });
  }
  return 0;
}

// Rounds to a whole step before scaling: with x_min 0, x_step 2 and 3 pixels per step, value 5
// becomes step 3, pixel 9.
int graph::data_to_graph_x(int pixels_per_step, float value, int* out) {
  if (out) *out = pixels_per_step * static_cast<int>((value - x_min) / x_step + 0.5f);
  return 0;
}

int graph::data_to_graph_y(int pixels_per_step, float value, int* out) {
  if (out) *out = pixels_per_step * static_cast<int>((value - y_min) / y_step + 0.5f);
  return 0;
}

int graph::export_image(image* out) {
  if (!out) return ERROR_PARAMETER;
  if (width <= 0 || height <= 0) return ERROR_RANGE;
  HDC screen = GetDC(nullptr);
  HBITMAP bitmap = CreateCompatibleBitmap(screen, width, height);
  HDC memory = CreateCompatibleDC(screen);
  ReleaseDC(nullptr, screen);
  if (!bitmap || !memory) {
    const int error = ERROR_WINDOWS_API | static_cast<int>(GetLastError() & 0xFFFF);
    if (bitmap) DeleteObject(bitmap);
    if (memory) DeleteDC(memory);
    return error;
  }
  HGDIOBJ previous = SelectObject(memory, bitmap);
  int result = drawto(memory, RECT{0, 0, width, height});
  if (result >= 0) result = out->load(memory, nullptr);
  // A bitmap can't be deleted while selected into a DC, so the old one goes back first.
  SelectObject(memory, previous);
  DeleteDC(memory);
  DeleteObject(bitmap);
  return result < 0 ? result : 0;
}
