// What the compose object asks of a view that shows it: the page view
// implements this, so the layout includes no header of the view.
#pragma once
#include <cstdint>

class compose_view {
 public:
  virtual ~compose_view() = default;
  // False for a view that is closing or no longer a page view.
  virtual bool is_valid_view() const = 0;
  // The view's visible band: its top y and its client height, in page units.
  virtual int32_t visible_top() const = 0;
  virtual int32_t visible_height() const = 0;
  // The view's mouse-region table: emptied, or cleared of one object's regions.
  virtual void mrt_reset() = 0;
  virtual void mrt_remove_object(int32_t ox) = 0;
};
