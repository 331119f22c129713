// The image view's mouse drags: each is a `drag` tracker on the view's stack
// whose operations select, move or resize an area, resize the canvas, zoom
// to a rectangle, pan the view or move the partition while the tracker's
// loop runs. The drawing drags (brush, line, shape) build on the same base.
#pragma once
#include <cstdint>

#include "FrameWork/Images/view/image_view.h"
#include "FrameWork/Support/core/result_codes.h"
#include "FrameWork/Support/ui/drag.h"

// What every image drag is handed: the view it works on and the cursor it
// shows while it runs.
class image_drag : public drag {
 public:
  explicit image_drag(image_view* owner) : view(owner) {}
  // The tracker's operations reach the drag's own only while its window
  // lives: a view destroyed in the loop ends the drag (ERROR_CANCEL) and is
  // never touched again. A drag whose window lost the mouse (another window
  // took the capture, the program lost the focus) ends at the next event as
  // a release would end it.
  int drag_begin() final { return gone() ? ERROR_CANCEL : start_drag(); }
  int drag_key() final { return gone() ? ERROR_CANCEL : lost_mouse() ? end_early() : accent_event(); }
  int drag_move() final { return gone() ? ERROR_CANCEL : lost_mouse() ? end_early() : mouse_event(); }
  int drag_end() final { return gone() ? ERROR_CANCEL : end_drag(); }
  virtual int start_drag() { return 0; }
  virtual int accent_event() { return 0; }
  virtual int mouse_event() { return 0; }
  virtual int end_drag() { return 0; }
  bool gone() const;
  bool lost_mouse() const;
  // The drag's end run at once; the loop then stops with DRAG_LOST_MOUSE.
  int end_early();
  static constexpr int DRAG_LOST_MOUSE = 1;
  // The drag's point in image pixels (integer division toward zero), x
  // clamped to 0 … width and y to 0 … height when `clamp` is set.
  win::POINT image_point(win::POINT client, bool clamp) const;

  image_view* view;
  win::HCURSOR cursor = nullptr;
};

// A new rubber-band selection.
class drag_select : public image_drag {
 public:
  using image_drag::image_drag;
  int start_drag() override;
  int mouse_event() override;
  int end_drag() override;

  int anchor_x = 0, anchor_y = 0, corner_x = 0, corner_y = 0;
};

// The selection box moved without its pixels.
class drag_selection : public image_drag {
 public:
  using image_drag::image_drag;
  int start_drag() override;
  int mouse_event() override;
  int end_drag() override;

  int grab_x = 0, grab_y = 0;
  int top = 0, left = 0, bottom = 0, right = 0;  // the selection at the start

 protected:
  // The grab offset and the remembered rectangle; false without a selection.
  bool grab();
  void move_selection();
};

// The selected pixels lifted and moved; `source` stays where they were.
class drag_picture : public drag_selection {
 public:
  using drag_selection::drag_selection;
  int start_drag() override;
  int mouse_event() override;
};

// The selection resized by one of its grips.
class drag_sel_grip : public image_drag {
 public:
  using image_drag::image_drag;
  int start_drag() override;
  int accent_event() override;
  int mouse_event() override;

  int grip = 0;      // 0 … 8, given by the view
  int box_only = 0;  // 1: selection and source move alike; 0: the floating pixels stretch
  double aspect = 1;
  int lock_aspect = 0;
  int vertical = -1, horizontal = -1;  // 1 top or left edge, 0 bottom or right, -1 none
  int32_t* moved_y = nullptr;
  int32_t* moved_x = nullptr;
  int32_t* source_y = nullptr;
  int32_t* source_x = nullptr;
  int start_y = 0, start_x = 0, start_source_y = 0, start_source_x = 0;
  int fixed_y = 0, fixed_x = 0;

 private:
  void follow(int32_t* vertical_edge, int32_t* horizontal_edge, int start_v, int start_h, int dy, int dx);
};

// The canvas resized by one of its grips (the size is applied at the end).
class drag_canvas : public image_drag {
 public:
  using image_drag::image_drag;
  int start_drag() override;
  int accent_event() override;
  int mouse_event() override;
  int end_drag() override;

  int grip = 0;
  double aspect = 1;
  int new_width = 0, new_height = 0;
  int lock_aspect = 0;
  int vertical = -1, horizontal = -1;

 private:
  void paint_preview();
};

// Zoom to a rectangle.
class drag_zoom : public image_drag {
 public:
  using image_drag::image_drag;
  ~drag_zoom() override;
  int start_drag() override;
  int mouse_event() override;
  int end_drag() override;

  win::POINT image_a{0, 0}, image_b{0, 0};
  win::POINT client_a{0, 0}, client_b{0, 0};
  win::HDC white_dc = nullptr;
  win::HBITMAP white_bitmap = nullptr;

 private:
  void release_white();
};

// The view panned by hand.
class drag_port : public image_drag {
 public:
  using image_drag::image_drag;
  int mouse_event() override;

  int origin_x = 0, origin_y = 0;  // at the start, given by the view
  int applied_x = -1, applied_y = -1;
};

// The partition line moved, at most to half the client width.
class drag_partition : public image_drag {
 public:
  using image_drag::image_drag;
  int mouse_event() override;
};

// Tracks the mouse until the button is released and changes nothing.
class drag_null : public image_drag {
 public:
  using image_drag::image_drag;
};

// A brush stroke of the Paintbrush, Pencil or Eraser: stamps along the path
// from the last point, one undo transaction for the whole stroke. With
// Shift held the stroke keeps the row or column of its first movement.
class drag_brush : public image_drag {
 public:
  drag_brush(image_view* owner, COLORREF stroke_colour) : image_drag(owner), colour(stroke_colour) {}
  int start_drag() override;
  int accent_event() override;
  int mouse_event() override;
  int drag_button() override;
  int end_drag() override;
  // Stamps from `from` (not included) to `to` (included), one per step of
  // the longer axis.
  void stamp_line(win::POINT from, win::POINT to);

  COLORREF colour;
  win::HBRUSH brush = nullptr;
  win::POINT last{0, 0};
  win::POINT anchor{0, 0};
  int constrain = 0;
  int axis_lock = -1;  // 1 horizontal (the row kept), 0 vertical (the column kept)
};

// A straight line of the Draw Line tool: previewed on a copy of the picture
// while it is dragged, drawn once on the picture and once in the recording
// at the release, as one undo step. With Shift held the line snaps to the
// row, the column or 45 degrees.
class drag_line : public image_drag {
 public:
  drag_line(image_view* owner, COLORREF line_colour) : image_drag(owner), colour(line_colour) {}
  ~drag_line() override;
  int start_drag() override;
  int accent_event() override;
  int mouse_event() override;
  int end_drag() override;
  // The end point after Shift's snapping toward `pointer`.
  static win::POINT snap(win::POINT start, win::POINT pointer);
  // The line from `start` to `end` with the tool's pen, inside the clip.
  void draw_on(win::HDC dc) const;
  // Whether any pen square along the line touches the clip.
  bool touches_clip() const;

  COLORREF colour;
  win::HRGN clip = nullptr;
  win::POINT start{0, 0}, end{0, 0};
  int snap_flag = 0;

 private:
  void release_preview();
};

// A rectangle, ellipse or rounded rectangle of the Draw Shape tool, outlined,
// filled or both: previewed on the window's back buffer while it is
// dragged, drawn on the picture and in the recording at the release as one
// undo step. With Shift held the shape is a square or a circle.
class drag_shape : public image_drag {
 public:
  drag_shape(image_view* owner, COLORREF outline, COLORREF fill)
      : image_drag(owner), outline_colour(outline), fill_colour(fill) {}
  ~drag_shape() override;
  int start_drag() override;
  int accent_event() override;
  int mouse_event() override;
  int end_drag() override;
  // The shape's box in image pixels from the two corners.
  win::RECT shape_rect() const;

  COLORREF outline_colour, fill_colour;
  win::HBRUSH outline_brush = nullptr, fill_brush = nullptr;
  win::RECT clip_rect{0, 0, 0, 0};
  win::HRGN clip = nullptr;         // image pixels
  win::HRGN client_clip = nullptr;  // the same in client coordinates
  win::HRGN saved_image_clip = nullptr, saved_meta_clip = nullptr;
  win::POINT corner1{0, 0}, corner2{0, 0};
  int square = 0;

 private:
  // The shape, its inner ring edge and its inset outline regions of a box.
  struct shape_regions {
    win::HRGN shape = nullptr, inner = nullptr, inset = nullptr;
  };
  shape_regions make_regions(win::RECT box, int unit, int pen, bool preview) const;
  void free_regions(shape_regions& regions) const;
  void draw(win::HDC dc, win::RECT box, const shape_regions& regions, win::HRGN allowed, int width,
            bool picture) const;
  void release();
};
