// The file (group 3) dispatcher: a function code goes to the handler of its
// table row; a few codes succeed without doing anything, and every other
// code is an internal error. Also the shared reader of a parameter that
// names an object by handle or by name.
#include <cstring>

#include "FrameWork/Support/core/mb.h"
#include "FrameWork/Support/core/result_codes.h"
#include "FrameWork/Support/fn_files/script_files.h"
#include "FrameWork/Support/script/script.h"
#include "FrameWork/Support/script/script_call.h"

namespace {

constexpr int INCORRECT_TYPE = static_cast<int>(0x84000FE8u);

}  // namespace

int script::file_group_dispatch(uint32_t code, sp_call_s* call) {
  if (sl_files::is_silent_code(code)) return 0;
  sl_file_handler handler = nullptr;
  if (!sl_files::find(code, &handler) || handler == nullptr || call == nullptr) return file_not_built(call);
  return (this->*handler)(call);
}

script::builtin_handler script::file_group_handler(uint32_t code) {
  if (sl_files::is_silent_code(code)) return nullptr;
  sl_file_handler handler = nullptr;
  return sl_files::find(code, &handler) ? handler : nullptr;
}

int script::file_not_built(sp_call_s*) {
  mb::internal("script::file_group_dispatch", 1, -1);
  return ERROR_CONDITION;
}

int script::get_handle_or_name(sp_call_s* call, void** handle, char* name, int* n, int no_more) {
  if (call == nullptr || handle == nullptr || name == nullptr) return ERROR_PARAMETER;
  int first = 0;
  int* slot = n != nullptr ? n : &first;
  *handle = nullptr;
  name[0] = 0;
  int result;
  if (is_base_type_handle(call, *slot)) {
    result = get_parameter(call, slot, handle);
  } else if (is_base_type_astring(call, *slot)) {
    result = get_parameter(call, slot, name, PATH_SIZE);
  } else {
    set_parameter_error(*slot, "Incorrect type");
    return INCORRECT_TYPE;
  }
  if (result < 0) return result;
  if (no_more && !is_last_parameter(call, *slot)) return SP_ERROR_EXTRA;
  return 0;
}
