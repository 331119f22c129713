// menu_function_dispatch: a function id through the routing table to its
// operation, with the preprocess offer, the repeat memory and the heap check.
#include <cstdint>

#include "FrameWork/Frame/views/frame_module.h"
#include "FrameWork/Frame/views/vic.h"
#include "FrameWork/Frame/views/vic_route_table.h"
#include "FrameWork/Support/core/mb.h"
#include "FrameWork/Support/core/mem.h"
#include "FrameWork/Support/core/result_codes.h"

namespace {

constexpr int FIRST_MENU_FUNCTION = 10000;
constexpr int LAST_MENU_FUNCTION = 19999;
constexpr int DISPATCH_AGAIN = 0x20000000;

bool is_menu_function(int id) { return id >= FIRST_MENU_FUNCTION && id <= LAST_MENU_FUNCTION; }

// Step 5: a handled, recordable function becomes the one to repeat; a
// refused or failed one cannot be repeated; a cancelled one keeps the last.
int wrap_up(dll_control_s* record, int id, int result, int mark) {
  if (result >= 0) {
    if (mark == 0) record->l_m_id = static_cast<uint32_t>(id);
  } else if (result != ERROR_CANCEL) {
    record->l_m_id = 0;
  }
  if (record->dev_flag != 0) mem::heap_check("menu_function_dispatch");
  return result;
}

}  // namespace

int vic::menu_function_dispatch(int id, win::POINT* point, int repeat, int preprocessed) {
  dll_control_s* record = frame_module::app();
  // 1. The view's preprocess gets the first offer.
  if (is_menu_function(id) && preprocessed == 0) {
    int result = menu_function_preprocess(id, 0, repeat);
    if (result != ERROR_FUNCTION_NOT_SUPPORTED) {
      record->c_m_id = 0;
      release_function_parameter_pointer();
      record->l_m_id = static_cast<uint32_t>(id);
      return result;
    }
  }
  // 2. A repeat is never recorded again.
  int mark = repeat != 0 ? vic_routes::MARK_NO_RECORD : vic_routes::MARK_RECORD;
  // 3. The routing table.
  const vic_routes::route_s* row = vic_routes::find(id);
  if (row == nullptr) return wrap_up(record, id, ERROR_FUNCTION_NOT_SUPPORTED, mark);
  if (row->how == vic_routes::form_not_complete) {
    mb::ok("Function not complete", "I");
    return wrap_up(record, id, ERROR_FUNCTION_NOT_SUPPORTED, mark);
  }
  int result = vic_routes::call(*this, *row, id, point);
  if (row->record != vic_routes::MARK_RECORD) mark = row->record;
  // 4. Special rows.
  if (row->kind == vic_routes::SPECIAL_REPEAT) return result;
  if (row->kind == vic_routes::SPECIAL_QUICK_KEY && result > 0) return result | DISPATCH_AGAIN;
  // 5. The repeat memory.
  return wrap_up(record, id, result, mark);
}
