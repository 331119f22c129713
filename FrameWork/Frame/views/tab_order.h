// The tab order dialog of the tab controls: the user moves a control's tabs
// up and down in a grid, and on OK the tabs and the container's views take
// the new order together, so that tab i still stands for view record i.
#pragma once
#include <cstdint>

#include "FrameWork/Frame/views/tab_rack.h"
#include "FrameWork/Support/core/mem.h"
#include "FrameWork/Support/ui/dialog_page.h"

// Whether a tab may move: direction 1 up, 0 down; a negative answer
// disables that button.
typedef int (*tab_order_callback_f)(void* value, int tab_index, int direction);

// The optional lParam of TM_SET_TAB_ORDER; null stands for all zeros.
struct tab_order_request_s {
  const char* template_name;  // instead of "TabOrder01Dlg"
  HINSTANCE module;           // that holds the template
  void* value;                // handed to the callback
  tab_order_callback_f callback;
};
static_assert(sizeof(tab_order_request_s) == 32, "the order request's layout");

// The dialog's page: the grid of tabs, the two move buttons and, on OK, the
// control's tabs in the grid's order (kept in `ordered` until the caller
// commits them with the views).
class tab_order_page : public dialog_page {
 public:
  enum : int { GRID = 201, UP = 202, DOWN = 203 };

  tab_order_page(tab_rack* control, const tab_order_request_s& request);
  ~tab_order_page() override;

  int load() override;
  int action() override;
  int validate() override;

  // Enables the two buttons for the selected row.
  void update_buttons();
  bool fixed(int tab_index) const;

  tab_rack* control;
  tab_order_request_s request;
  int32_t active_index;
  // The tab records in the grid's order, made on OK.
  mem_acd_s ordered{};
};

constexpr const char* TAB_ORDER_TEMPLATE = "TabOrder01Dlg";
constexpr const char* TAB_ORDER_TITLE = "Tab Ordering";
constexpr int TAB_ORDER_ONE_TAB = 3101;
constexpr int TAB_ORDER_NOT_SUPPORTED = 3102;
