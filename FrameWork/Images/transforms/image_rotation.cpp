// The rotation's size rules and its sampling: every result pixel is mapped
// back through the rotation onto the flipped source and takes the pixel it
// lands on, so no pixel is smoothed and none outside either block is read
// or written.
#include "FrameWork/Images/transforms/image_rotation.h"

#include <algorithm>
#include <cmath>
#include <cstring>

namespace {

// The degrees-to-radians factor of the drawing code; its short pi gives a
// quarter turn its one-pixel growth.
constexpr double ROTATION_PI = 3.1415926535;

struct rotated_box {
  double left, top, right, bottom;
};

// The box of the four corners rotated, each coordinate rounded up.
void grow_by_rotated(rotated_box* box, double x0, double y0, double x1, double y1, double c, double s) {
  const double xs[4] = {x0, x0, x1, x1}, ys[4] = {y0, y1, y1, y0};
  for (int i = 0; i < 4; ++i) {
    const double x = std::ceil(xs[i] * c - ys[i] * s), y = std::ceil(xs[i] * s + ys[i] * c);
    box->left = std::min(box->left, x), box->right = std::max(box->right, x);
    box->top = std::min(box->top, y), box->bottom = std::max(box->bottom, y);
  }
}

}  // namespace

rotation_geometry_s rotation_geometry(int width, int height, double angle, int expand) {
  const int hw = width / 2, hh = height / 2;
  const double theta = angle * ROTATION_PI / 180;
  rotation_geometry_s g{width, height, -hw, -hh, 0, 0, std::cos(theta), std::sin(theta)};
  if (expand != 1) return g;
  // The union of the unrotated box and the rotated corners.
  const double half_x = (width & 1) ? 0.5 : 0, half_y = (height & 1) ? 0.5 : 0;
  rotated_box box{double(-hw), double(-hh), double(hw), double(hh)};
  grow_by_rotated(&box, -hw - half_x, -hh - half_y, hw + half_x, hh + half_y, g.c, g.s);
  g.width = static_cast<int>(box.right - box.left);
  g.height = static_cast<int>(box.bottom - box.top);
  g.box_left = static_cast<int>(box.left), g.box_top = static_cast<int>(box.top);
  // The integer corners, with the unrotated top left.
  rotated_box whole{double(-hw), double(-hh), double(-hw), double(-hh)};
  grow_by_rotated(&whole, -hw, -hh, hw + (width & 1), hh + (height & 1), g.c, g.s);
  g.ox = box.left < whole.left ? 1 : box.left > whole.left ? -1 : 0;
  g.oy = box.top < whole.top ? 1 : box.top > whole.top ? -1 : 0;
  return g;
}

void rotate_rows(const rotation_rows_s& source, const rotation_rows_s& target, const rotation_geometry_s& g, int flip,
                 const uint8_t background[3]) {
  const int hw = source.width / 2, hh = source.height / 2;
  // Result (X, Y) is point (X + shift - half) of the rotated plane; back
  // through the rotation it is (u, v) of the placed source, whose pixel
  // (0, 0) lies at (-hw - (ox < 0), -hh - (oy < 0)).
  const double base_x = std::max(g.ox, 0) + 0.5 - target.width / 2;
  const double base_y = std::max(g.oy, 0) + 0.5 - target.height / 2;
  const double place_x = hw + (g.ox < 0 ? 1 : 0), place_y = hh + (g.oy < 0 ? 1 : 0);
  const double c = static_cast<float>(g.c), s = static_cast<float>(g.s);
  for (int y = 0; y < target.height; ++y) {
    uint8_t* out = target.bits + static_cast<size_t>(target.height - 1 - y) * target.stride;
    const double dy = base_y + y;
    double u = base_x * c + dy * s + place_x;
    double v = -base_x * s + dy * c + place_y;
    for (int x = 0; x < target.width; ++x, out += 3, u += c, v -= s) {
      const double fu = std::floor(u), fv = std::floor(v);
      if (fu < 0 || fv < 0 || fu >= source.width || fv >= source.height) {
        std::memcpy(out, background, 3);
        continue;
      }
      int sx = static_cast<int>(fu), sy = static_cast<int>(fv);
      if (flip == 2) sx = source.width - 1 - sx;
      if (flip == 1) sy = source.height - 1 - sy;
      std::memcpy(out, source.bits + static_cast<size_t>(source.height - 1 - sy) * source.stride + sx * 3, 3);
    }
  }
}
