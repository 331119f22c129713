// Rotation of a picture by any angle, on its 24-bit rows: the size of the
// result (kept, or grown to hold the whole rotated picture) and the
// nearest-pixel sampling that fills it, flipped first when asked.
#pragma once
#include <cstdint>

// The geometry of one rotation: the result's size, the rotated box's left
// and top, and the one-pixel shifts that line the integer corners up with it.
struct rotation_geometry_s {
  int width, height;
  int box_left, box_top;
  int ox, oy;
  double c, s;
};

// Flip: 0 none, 1 top to bottom, 2 left to right; expand 1 grows the canvas.
rotation_geometry_s rotation_geometry(int width, int height, double angle, int expand);

// A 24-bit bottom-up picture: its rows, of the stride (a multiple of 4).
struct rotation_rows_s {
  uint8_t* bits;
  int width, height, stride;
};
constexpr int rotation_stride(int width) { return (width * 3 + 3) & ~3; }

// The source picture, flipped, rotated into the target of the geometry's
// size; pixels the rotated picture does not cover get the background
// (blue, green, red). The source and target must not overlap.
void rotate_rows(const rotation_rows_s& source, const rotation_rows_s& target, const rotation_geometry_s& geometry,
                 int flip, const uint8_t background[3]);
