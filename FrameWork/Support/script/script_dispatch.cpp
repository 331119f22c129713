// Function dispatch: a function code goes to its built-in group's dispatcher
// or to the dispatch callback of the extension that registered its group.
#include "FrameWork/Support/core/mb.h"
#include "FrameWork/Support/core/result_codes.h"
#include "FrameWork/Support/script/script.h"
#include "FrameWork/Support/script/script_evaluate_steps.h"
#include "FrameWork/Support/script/script_names.h"

namespace {

// 1. Every function but the error queries starts with the last error clear
// and without the logs kept from the last RunScript child
// (script_evaluate::start_builtin, in line in the dispatch, which every
// built-in call goes through).
[[gnu::always_inline]] inline void start(script& object, uint32_t code) {
  script_evaluate::start_builtin(object, code);
}

}  // namespace

int script::function_dispatch(uint32_t code, sp_call_s* call) {
  start(*this, code);
  // 2. Extensions: the group code must match with bits 20 to 23 clear.
  if ((code & SL_CODE_EXTENSION_MASK) == SL_CODE_EXTENSION) {
    int at = names->find_extension(code, SL_CODE_GROUP_MASK);
    if (at >= 0) {
      const sl_dll_extension_s* extension = names->extension(at);
      if (extension->dispatch != nullptr) return extension->dispatch(dll_session(at), code, call);
    }
  } else {
    // 3. The built-in groups.
    switch (code & SL_CODE_GROUP_MASK) {
      case SL_GROUP_GENERAL:
        return general_group_dispatch(code, call);
      case SL_GROUP_WINDOWS:
        return windows_group_dispatch(code, call);
      case SL_GROUP_FILES:
        return file_group_dispatch(code, call);
      case SL_GROUP_STRINGS:
        return string_group_dispatch(code, call);
      case SL_GROUP_DATA:
        return data_group_dispatch(code, call);
      case SL_GROUP_DIALOGS:
        return dialog_group_dispatch(code, call);
      case SL_GROUP_INTERNET:
        return internet_group_dispatch(code, call);
      default:
        break;
    }
  }
  // 4. A code with no destination.
  mb::internal("script::function_dispatch", 2, -1);
  return ERROR_CONDITION;
}

script::builtin_handler script::find_builtin_handler(uint32_t code) {
  if ((code & SL_CODE_EXTENSION_MASK) == SL_CODE_EXTENSION) return nullptr;
  switch (code & SL_CODE_GROUP_MASK) {
    case SL_GROUP_GENERAL: return general_group_handler(code);
    case SL_GROUP_WINDOWS: return windows_group_handler(code);
    case SL_GROUP_FILES: return file_group_handler(code);
    case SL_GROUP_STRINGS: return string_group_handler(code);
    case SL_GROUP_DATA: return data_group_handler(code);
    case SL_GROUP_DIALOGS: return dialog_group_handler(code);
    case SL_GROUP_INTERNET: return internet_group_handler(code);
    default: return nullptr;
  }
}

int script::dispatch_to(uint32_t code, builtin_handler handler, sp_call_s* call) {
  start(*this, code);
  return (this->*handler)(call);
}
