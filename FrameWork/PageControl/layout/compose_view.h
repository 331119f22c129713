// What the compose object asks of a view that shows it: the page view
// implements this, so the layout includes no header of the view.
#pragma once
#include <cstdint>

class compose_view {
 public:
  virtual ~compose_view() = default;
  // False for a view that is closing or no longer a page view.
  virtual bool is_valid_view() const = 0;
  // True for a page view, closing or busy composing or not: the views that
  // take the document's background at the end of a section.
  virtual bool is_page_view() const { return is_valid_view(); }
  // The view's visible band: its top y and its client height, in page units.
  virtual int32_t visible_top() const = 0;
  virtual int32_t visible_height() const = 0;
  // The view's mouse-region table: emptied, or cleared of one object's regions.
  virtual void mrt_reset() = 0;
  virtual void mrt_remove_object(int32_t ox) = 0;
  // The composed width changed: the view's rulers take its current
  // scroll position and are painted again.
  virtual void ruler_invalidate() {}
  // The document's background after a section in which BODY was seen:
  // colour, image-cache index (-1 none), position, repeat and attachment
  // bits, and the body's cursor.
  virtual void set_default_background(uint32_t color, int32_t image, int32_t x, int32_t y, uint32_t bits,
                                      uint8_t cursor) {
    (void)color, (void)image, (void)x, (void)y, (void)bits, (void)cursor;
  }
};
