// The page view's mouse-region table: every rectangle the painters drew,
// for hit tests, cursors and finding the painted object of a text position.
// Painting refills it; nothing is kept across paints.
#include <algorithm>
#include <new>

#include "FrameWork/PageControl/view/page_control.h"
#include "FrameWork/PageControl/view/pc_control.h"
#include "FrameWork/Support/core/diagnostic.h"
#include "FrameWork/Support/core/result_codes.h"
#include "Platform/win/input.h"

using namespace win;

namespace {

constexpr int MRT_GROWTH_STEP = 256;
constexpr int NO_RANK = 9999;
constexpr int LINK_CURSOR = 18;
constexpr int OWN_CURSOR_FROM = 30;

bool live(const mouse_region_s& r) { return r.ox != 0; }
bool is_text(const mouse_region_s& r) { return r.r_type < 2; }
// Strictly inside: a point on an edge is outside.
bool holds_x(const RECT& rc, int x) { return rc.left < x && x < rc.right; }
bool holds_y(const RECT& rc, int y) { return rc.bottom < y && y < rc.top; }

}  // namespace

int page_control::mrt_add_region(const mouse_region_s* region) {
  if (hwnd == nullptr || region == nullptr) return 0;
  // A table built for another scroll position starts again.
  if (mrt_position != scroll_y) {
    mrt_position = scroll_y;
    mrt_reset();
  }
  if (mrt_last + 2 >= static_cast<int32_t>(mrt_table.size())) {
    try {
      mrt_table.resize(mrt_table.size() + MRT_GROWTH_STEP, mouse_region_s{});
    } catch (const std::bad_alloc&) {
      return ERROR_MEMORY;
    }
  }
  mrt_table[static_cast<size_t>(mrt_last++)] = *region;
  return 0;
}

int page_control::mrt_find_region(int x, int y, int text_only) {
  // Client pixels to page units, y upward.
  const int64_t zoom = options.zoom > 0 ? options.zoom : 100;
  POINT point{static_cast<LONG>(static_cast<int64_t>(x) * 1500 / zoom),
              static_cast<LONG>(-static_cast<int64_t>(y) * 1500 / zoom)};
  return mrt_find_region(&point, text_only);
}

int page_control::mrt_find_region(POINT* point, int text_only) {
  if (point == nullptr) return ERROR_EOD;
  int best = NO_RANK, found = ERROR_EOD;
  for (int i = 0; i < mrt_last; ++i) {
    const mouse_region_s& r = mrt_table[static_cast<size_t>(i)];
    if (!live(r) || (text_only && r.r_type >= 2)) continue;
    if (!holds_x(r.rc, point->x) || !holds_y(r.rc, point->y)) continue;
    // Lower ranks win; on equal ranks the earlier region stays.
    if (r.z_index < best) {
      best = r.z_index;
      found = i;
    }
  }
  return found;
}

// The nearest text region to the left of the point among the candidates,
// else the leftmost one.
namespace {

struct closest_x {
  int leftmost = -1, left_of_point = -1;
  void consider(const std::vector<mouse_region_s>& table, int i, int x) {
    const RECT& rc = table[static_cast<size_t>(i)].rc;
    if (leftmost < 0 || rc.left < table[static_cast<size_t>(leftmost)].rc.left) leftmost = i;
    if (rc.right < x && (left_of_point < 0 || rc.right > table[static_cast<size_t>(left_of_point)].rc.right))
      left_of_point = i;
  }
  int answer(const std::vector<mouse_region_s>& table, int* x_out) const {
    if (left_of_point >= 0) {
      if (x_out) *x_out = table[static_cast<size_t>(left_of_point)].rc.right;
      return left_of_point;
    }
    if (leftmost >= 0) {
      if (x_out) *x_out = table[static_cast<size_t>(leftmost)].rc.left;
      return leftmost;
    }
    return ERROR_EOD;
  }
};

}  // namespace

int page_control::mrt_find_closest_cell_region(POINT* point, int* x_out, int index) {
  if (point == nullptr || index < 0 || index >= mrt_last) return ERROR_EOD;
  const mouse_region_s reference = mrt_table[static_cast<size_t>(index)];
  const int band = 2 * pixel_lu;
  closest_x pick;
  for (int i = 0; i < mrt_last; ++i) {
    const mouse_region_s& r = mrt_table[static_cast<size_t>(i)];
    if (!live(r) || !is_text(r) || r.table_row != reference.table_row || r.table_col != reference.table_col) continue;
    if (r.rc.left < reference.rc.left || r.rc.top > reference.rc.top + band || r.rc.right > reference.rc.right ||
        r.rc.bottom < reference.rc.bottom - band)
      continue;
    if (!holds_y(r.rc, point->y)) continue;
    pick.consider(mrt_table, i, point->x);
  }
  return pick.answer(mrt_table, x_out);
}

int page_control::mrt_find_closest_x_region(POINT* point, int* x_out) {
  if (point == nullptr) return ERROR_EOD;
  closest_x pick;
  for (int i = 0; i < mrt_last; ++i) {
    const mouse_region_s& r = mrt_table[static_cast<size_t>(i)];
    if (live(r) && is_text(r) && holds_y(r.rc, point->y)) pick.consider(mrt_table, i, point->x);
  }
  return pick.answer(mrt_table, x_out);
}

int page_control::mrt_find_closest_y_region(POINT* point, int* y_out) {
  if (point == nullptr) return ERROR_EOD;
  int lowest = -1, taken = -1, last_text = -1;
  for (int i = 0; i < mrt_last && taken < 0; ++i) {
    const mouse_region_s& r = mrt_table[static_cast<size_t>(i)];
    if (!live(r) || !is_text(r)) continue;
    last_text = i;
    // 1. Only regions that reach below the window's top edge.
    if (!(r.rc.top < 0 || r.rc.bottom < 0)) continue;
    // 2.
    if (lowest < 0 || r.rc.bottom < mrt_table[static_cast<size_t>(lowest)].rc.bottom) lowest = i;
    if (r.rc.top < point->y) taken = i;
  }
  // 3. The walk went through the whole table, so last_text is its last.
  if (taken < 0) taken = lowest >= 0 ? lowest : last_text;
  // 4. Nothing, or a region wholly above the window.
  if (taken < 0 || mrt_table[static_cast<size_t>(taken)].rc.bottom > 0) return ERROR_EOD;
  if (y_out) *y_out = mrt_table[static_cast<size_t>(taken)].rc.top;
  return taken;
}

int page_control::mrt_find_edit_position(int x, int y) {
  for (int i = 0; i < mrt_last; ++i) {
    const mouse_region_s& r = mrt_table[static_cast<size_t>(i)];
    if (!live(r) || r.r_type >= MR_POSITION_KINDS) continue;
    bool inside = false;
    if (y > r.s_y && y < r.e_y)
      inside = true;
    else if (y == r.s_y)
      inside = x >= r.s_x && (r.s_y != r.e_y || x <= r.e_x);
    else if (y == r.e_y)
      inside = x <= r.e_x;
    if (inside) return i;
  }
  return ERROR_EOD;
}

int page_control::mrt_remove_object(int ox) {
  for (int i = 0; i < mrt_last; ++i)
    if (mrt_table[static_cast<size_t>(i)].ox == ox) mrt_table[static_cast<size_t>(i)] = mouse_region_s{};
  return 0;
}

int page_control::mrt_remove_grip_regions(int ox) {
  for (int i = 0; i < mrt_last; ++i) {
    mouse_region_s& r = mrt_table[static_cast<size_t>(i)];
    if (r.ox == ox && r.z_index == MR_Z_GRIP) r = mouse_region_s{};
  }
  return 0;
}

int page_control::mrt_invalidate_position() {
  mrt_position = -1;
  return 0;
}

int page_control::mrt_reset() {
  mrt_last = 0;
  std::fill(mrt_table.begin(), mrt_table.end(), mouse_region_s{});
  return 0;
}

int page_control::set_cursor(int index) {
  if (is_browse_mode_enabled() || is_dialog_read_only()) {
    if (index == 2 || index == 33)
      index = LINK_CURSOR;
    else if (index < OWN_CURSOR_FROM)
      index = 0;
  }
  return SetCursor(pc_control::cursor(index)) != nullptr ? 1 : 0;
}

// ---- Debug listings ----

int page_control::mrt_dump() {
  support::adm_printf("MRT Dump:");
  support::adm_printf("\t ix  a_sy  a_ey ------------rc------------- c_type z_index   id   ox  r_type s_x s_y e_x e_y");
  for (int i = 0; i < mrt_last; ++i) {
    const mouse_region_s& r = mrt_table[static_cast<size_t>(i)];
    support::adm_printf("\t%4d %4d %4d  %6d %6d %6d %6d     %2d      %2d   %2d %4d    %4d %3d %3d %3d %3d", i, r.a_sy,
                        r.a_ey, r.rc.top, r.rc.right, r.rc.bottom, r.rc.left, r.c_type, r.z_index, r.id, r.ox,
                        r.r_type, r.s_x, r.s_y, r.e_x, r.e_y);
  }
  return 0;
}

int page_control::mrt_dump_record(const mouse_region_s* r, int n) {
  if (r == nullptr) return ERROR_PARAMETER;
  support::adm_printf("mrt_dump_record(%d) -->", n);
  support::adm_printf("\ta_sy   = %d, a_ey = %d", r->a_sy, r->a_ey);
  support::adm_printf("\trc T/B/L/R  %d/%d/%d/%d", r->rc.top, r->rc.bottom, r->rc.left, r->rc.right);
  support::adm_printf("\tc_type = %d", r->c_type);
  support::adm_printf("\tox     = %d", r->ox);
  support::adm_printf("\tr_type = %d", r->r_type);
  support::adm_printf("\tx/y... = %d/%d %d/%d", r->s_x, r->s_y, r->e_x, r->e_y);
  return 0;
}
