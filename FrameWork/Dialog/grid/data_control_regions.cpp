// The grid's mouse region table: the controls painted inside cells (push
// buttons, combo drop areas, list items and list scroll parts) register
// their rectangles while the grid paints, and the mouse handlers ask the
// table what lies under the pointer. One region can be active (pressed,
// hovered or tracked); the table stays as it is until it is released.
#include <cstring>

#include "FrameWork/Dialog/grid/data_control.h"
#include "FrameWork/Dialog/grid/grid_detail.h"
#include "FrameWork/Support/core/diagnostic.h"
#include "FrameWork/Support/core/mb.h"
#include "FrameWork/Support/core/mem.h"
#include "FrameWork/Support/core/result_codes.h"

using namespace win;
using namespace grid_detail;

dc_region_s* data_control::region(int index) {
  if (!region_table || index < 0 || index >= region_block.used) return nullptr;
  return reinterpret_cast<dc_region_s*>(&region_table[index]);
}

int data_control::region_count() const { return region_table ? region_block.used : 0; }

int data_control::mrt_realloc() {
  int result = 0;
  if (mem::is_allocated(&region_block)) {
    if (region_block.used + 2 < region_block.allocated) return 0;
    result = mem::realloc(&region_block, 0);
  } else {
    result = mem::alloc(&region_block, sizeof(wfc_mrt_entry_s), "MRM", "data_control", 64, 0);
    region_block.used = 0;
  }
  region_table = static_cast<wfc_mrt_entry_s*>(region_block.pointer);
  return result < 0 ? result : 0;
}

int data_control::mrt_reset() {
  if (active_region == -1) region_block.used = 0;
  return 0;
}

int data_control::mrt_add_region(wfc_mrt_entry_s* entry) {
  if (active_region != -1) return 0;
  if (!entry) return ERROR_PARAMETER;
  int result = mrt_realloc();
  if (result < 0) return result;
  std::memcpy(&region_table[region_block.used], entry, sizeof *entry);
  ++region_block.used;
  return 0;
}

int data_control::add_region(const RECT& position, int action, int item, int object, int row, int column) {
  dc_region_s entry{};
  entry.position = position;
  entry.c_action = static_cast<uint32_t>(action);
  entry.ix = item;
  entry.ox = object;
  entry.row = row;
  entry.column = column;
  return mrt_add_region(reinterpret_cast<wfc_mrt_entry_s*>(&entry));
}

int data_control::mrt_find_region(POINT* point, uint32_t precedence) {
  if (!point) return ERROR_EOD;
  const uint32_t least = precedence & 0xF;
  for (int i = 0; i < region_count(); ++i) {
    const dc_region_s* r = region(i);
    if (holds(r->position, *point) && (least == 0 || (r->c_action & 0xF) >= least)) return i;
  }
  return ERROR_EOD;
}

int data_control::mrt_find_region(POINT* point) { return mrt_find_region_with_precedence(point); }

int data_control::mrt_find_region_with_precedence(POINT* point) {
  int found = mrt_find_region(point, 2);
  return found >= 0 ? found : mrt_find_region(point, 0);
}

int data_control::mrt_find_region_exact(POINT* point, uint32_t code) {
  if (!point) return ERROR_EOD;
  for (int i = 0; i < region_count(); ++i) {
    const dc_region_s* r = region(i);
    if (holds(r->position, *point) && (r->c_action & 0xF) == (code & 0xF)) return i;
  }
  return ERROR_EOD;
}

int data_control::mrt_process_item(int index, int action) {
  const dc_region_s* r = region(index);
  if (!r) return ERROR_EOD;
  if (r->ox == -1) return button_action(index, action);
  auto broken = [this](int step) {
    mb::internal("data_control::mrt_process_item", step, -1);
    active_region = -1;
    mrt_reset();
    return static_cast<int>(ERROR_CONDITION);
  };
  if (r->ox != -2 && (r->ox < 0 || r->ox >= sheet->object_count())) return broken(1);
  active_region = index;
  int type = sheet->object_get_type(r->ox);
  if (static_cast<uint32_t>(type) == DS_OBJECT_LIST_BOX) return list_box_action(index, action);
  if (static_cast<uint32_t>(type) == 0x08000002u) return 0;
  return broken(2);
}

int data_control::mrt_reset_region() {
  if (active_region != -1) mrt_process_item(active_region, 0);
  active_region = -1;
  return 0;
}

int data_control::mrt_dump() {
  support::adm_printf("MRT Dump:");
  support::adm_printf("\t--- position -- c_type  ox  ix  c_action");
  for (int i = 0; i < region_count(); ++i) {
    const dc_region_s* r = region(i);
    support::adm_printf("\t%3d/%3d %3d/%3d   %2d   %3d %3d  %08X", r->position.left, r->position.top,
                        r->position.right, r->position.bottom, r->c_type, r->ox, r->ix, r->c_action);
  }
  return 0;
}
