// graph: the data of a two-axis chart (points with optional labels and
// colours, the two axes set by the caller or chosen from the data, the
// picture's size, background and margins) and its rendering into an image;
// bchart draws it as a bar chart with a grid, ticks and labels.
#pragma once
#include <cstdint>
#include <vector>

#include "FrameWork/Support/core/mem_object.h"
#include "FrameWork/Support/core/string_pool.h"
#include "Platform/win/win_defs.h"

class image;

struct grp_point_s {
  float x;
  float y;
  int label;        // label pool index of the text under the bar, 0 for none
  int value_label;  // of the text above the bar
  COLORREF color1;  // at the bar's edges
  COLORREF color2;  // at its middle
};
static_assert(sizeof(grp_point_s) == 24, "points are stored by value, 24 bytes each");

// graph options.
constexpr int GRAPH_AUTO_X = 0x1;
constexpr int GRAPH_AUTO_Y = 0x2;
constexpr int GRAPH_POINT_LABELS = 0x4;
constexpr int GRAPH_VALUE_LABELS = 0x8;
constexpr int GRAPH_X_GRID = 0x10;
constexpr int GRAPH_Y_GRID = 0x20;
constexpr int GRAPH_GRADIENT_H = 0x200;
constexpr int GRAPH_GRADIENT_V = 0x400;

class graph {
 public:
  graph();
  virtual ~graph() = default;  // the points and labels free themselves
  graph(const graph&) = delete;
  graph& operator=(const graph&) = delete;

  virtual int add_point(grp_point_s* point);
  virtual int add_point(float x, float y, const char* label, const char* value_label, unsigned long color1,
                        unsigned long color2);
  virtual int add_points(grp_point_s* points, int count);
  virtual int set_x_axis(float min, float max, float step);
  virtual int set_y_axis(float min, float max, float step);
  virtual int clear(int all);
  virtual int drawto(win::HDC dc, win::RECT rect) = 0;
  virtual int export_image(image* out);

  mem_object points;
  int point_count;
  grp_point_s* point_data;
  xStringPool labels;
  float y_min, y_max, y_step;
  float x_min, x_max, x_step;
  int options;
  int width, height;
  COLORREF back_color1, back_color2;
  int margin_top, margin_bottom, margin_right, margin_left;

 protected:
  int sort_points();
  int data_to_graph_x(int pixels_per_step, float value, int* out);
  int data_to_graph_y(int pixels_per_step, float value, int* out);
  // Point indices by ascending x (0) and by ascending y (1).
  std::vector<int> sorted[2];

 private:
  void set_defaults();
  int store_label(const char* text);
};

class gdi_object;

class bchart : public graph {
 public:
  int drawto(win::HDC dc, win::RECT rect) override;

 protected:
  // Every text of the chart (labels, values) is drawn here.
  virtual int text_out(gdi_object* gdi, int x, int y, const char* text, win::RECT* clip);

 private:
  struct layout_s;
  void choose_axes(layout_s& at);
  void draw_grids_and_frames(gdi_object& gdi, layout_s& at);
  void draw_axis_labels(gdi_object& gdi, layout_s& at);
  void draw_bars(gdi_object& gdi, layout_s& at);
};
