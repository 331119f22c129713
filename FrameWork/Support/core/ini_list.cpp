// Lists kept in settings: a comma-separated value loaded item by item into
// a combo box of the object's dialog page.
#include "FrameWork/Support/strings/csv_string.h"
#include "FrameWork/Support/core/ini_file.h"
#include "FrameWork/Support/core/mb.h"
#include "FrameWork/Support/core/result_codes.h"
#include "Platform/dialog_items.h"
#include "Platform/win_error.h"

namespace {

constexpr int LIST_VALUE_SIZE = 8192;
constexpr int LIST_FIELD_SIZE = 256;  // 255 characters of a field

// 5. Failures are reported and the list goes on.
void add_string(HWND page, int control_id, const char* text) {
  LRESULT answer = platform::send_dialog_item_message(page, control_id, CB_ADDSTRING, 0,
                                                      reinterpret_cast<LPARAM>(text));
  if (answer == CB_ERR)
    mb::internal("cb::add_string", 1, static_cast<int>(win_error::get_last()));
  else if (answer == CB_ERRSPACE)
    mb::memory("cb::add_string", 2);
}

}  // namespace

int ini::cb_load_list(int control_id, const char* key) {
  // 1. Preconditions.
  if (!file_name[0]) return ERROR_EOD;
  if (!dialog_page) {
    mb::internal("ini::cb_load_list", 1, -1);
    return ERROR_CONDITION;
  }
  // 2. The value, through the string read.
  char value[LIST_VALUE_SIZE];
  int result = read(key, value, sizeof value);
  if (result < 0) return result;
  // 3 and 4. Field by field; a field too long for the buffer goes on as the
  // next one; the first empty field ends the list.
  csvString reader;
  reader.set_record(value);
  bool added = false;
  for (;;) {
    char field[LIST_FIELD_SIZE];
    field[0] = 0;
    int read_result = reader.get_field(field, sizeof field);
    if (read_result < 0 && GetErrorClass(read_result) != ERROR_OVERFLOW) break;
    if (!field[0]) break;
    add_string(dialog_page, control_id, field);
    added = true;
  }
  return added ? 0 : ERROR_EOD;
}
