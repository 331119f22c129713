// The dialogs the geometry changes ask with when their caller gives no
// size or no angle: Resize Image and Resize Canvas (`iv_resize_props`), and
// Rotate/Flip Image (`iv_rotate`).
#pragma once
#include <cstdint>

class image_view;
class dialog_page;

// The values a resize dialog last ended with: mode word, height, width (a
// mode word of 0: none yet). One for each dialog, kept for the process.
struct resize_triple_s {
  uint32_t mode;
  int height, width;
};
resize_triple_s& last_canvas_resize();
resize_triple_s& last_image_resize();

// The resize dialog of the mode word (canvas when it has the canvas bit),
// starting from the size given; on OK or "Use Last" the mode word and size
// are updated. 0 or more, or the dialog's negative result.
int ask_resize_props(image_view* view, uint32_t* mode, int* height, int* width);
// The rotate dialog; on OK the angle, flip and expand values.
int ask_rotate(image_view* view, double* angle, int* flip, int* expand);
