// The script group "Text View" (0x47): TextViewOpenFile opens a file in a
// text edit window and answers the window's handle.
#include <cstdio>
#include <vector>

#include "FrameWork/Support/core/app_record.h"
#include "FrameWork/Support/core/result_codes.h"
#include "FrameWork/Support/documents/mapped_data.h"
#include "FrameWork/Support/files/file_data.h"
#include "FrameWork/Support/filetypes/file_types.h"
#include "FrameWork/Support/script/script.h"
#include "FrameWork/Support/script/script_call.h"
#include "FrameWork/Support/script/script_names.h"
#include "FrameWork/TextEdit/module/text_view_control.h"
#include "FrameWork/TextEdit/module/tv_open_detail.h"
#include "FrameWork/TextEdit/options/textview_base.h"

namespace {

constexpr uint64_t SCRIPT_MAP_FLAGS = 0x0000100000193014ull;
constexpr int FILE_NAME_SIZE = 4096;
constexpr int DISPLAY_NAME_SIZE = 4096;

// function_table() hands out the bare pointer without a length, so the closing empty row is the
// only end mark a reader gets. New rows go before it.
constexpr gtm_s_entry_s function_rows[] = {
    {"TextViewOpenFile", text_view_module::TEXT_VIEW_OPEN_FILE},
    {"", 0},
};

int session_end(sl_dll_session_s*) { return 0; }
int object_release(sl_dll_session_s*, int) { return 0; }

}  // namespace

const gtm_s_entry_s* text_view_module::function_table() { return function_rows; }

// The static runs the registration once. Later calls answer from the stored result, so a failure
// is repeated and not tried again.
int text_view_control::script_register() {
  // The engine copies the record; a second start-up adds no second group.
  static const int registered = script::dll_register_group(
      {text_view_module::GROUP_CODE, function_rows, text_view_module::MODULE_NAME, nullptr, &session_end,
       &object_release, nullptr, &text_view_control::script_function_dispatch});
  return registered < 0 ? registered : 0;
}

int text_view_control::script_function_dispatch(sl_dll_session_s* session, uint32_t code, sp_call_s* call) {
  // Without an owner there is no script to read parameters from or answer to. This case and an
  // unknown code both give 0.
  if (session == nullptr || session->owner == nullptr) return 0;
  if (code == text_view_module::TEXT_VIEW_OPEN_FILE) return sk_text_view_open_file(session->owner, call);
  return 0;
}

// Parameter errors are returned straight to the engine. Once the parameters are read, a failure
// becomes the script's last error with a null handle as the answer.
int text_view_control::sk_text_view_open_file(script* owner, sp_call_s* call) {
  // The parameters: the file name, then optional type, value and name.
  std::vector<char> name(FILE_NAME_SIZE);
  // n passes by address through every read and then to check_last_parameter, so the reads must
  // keep the order of the script's parameters.
  int n = 0;
  int result = owner->get_parameter(call, &n, name.data(), FILE_NAME_SIZE);
  if (result < 0) return result;
  // -1 means "find the type from the file", whether the script left the parameter out or passed -1
  // itself.
  int type = -1;
  uint32_t value = 0;
  std::vector<char> display(DISPLAY_NAME_SIZE);
  if ((result = owner->get_optional_parameter(call, &n, &type)) < 0) return result;
  if ((result = owner->get_optional_parameter(call, &n, &value)) < 0) return result;
  if ((result = owner->get_optional_parameter(call, &n, display.data(), DISPLAY_NAME_SIZE)) < 0) return result;
  if (owner->check_last_parameter(call, n) < 0) return SP_ERROR_EXTRA;
  // Without a frame there is no window to open in.
  if (textview::app()->hwFrame == nullptr) {
    owner->set_last_error(ERROR_CONTEXT);
    return owner->set_return_value(call, static_cast<void*>(nullptr));
  }
  md_map_control request;
  // The copy is cut to the field's size and still ends in a null.
  std::snprintf(request->file_name, sizeof request->file_name, "%s", name.data());
  request->handle = INVALID_HANDLE_VALUE;
  request->map_flags = SCRIPT_MAP_FLAGS;
  request->owner_code = value;
  if (type == -1) {
    file_data_s data{};
    data.f_handle = INVALID_HANDLE_VALUE;
    // f_name points into the request and owns nothing, so the request must outlive the lookup.
    data.f_name = request->file_name;
    result = file_types::get_file_type(request->file_name, &data);
    if (result < 0) {
      owner->set_last_error(result);
      return owner->set_return_value(call, static_cast<void*>(nullptr));
    }
    type = static_cast<int>(data.f_type);
  }
  HWND window = nullptr;
  result = tv_open_detail::open_file(request.get(), type, nullptr, display[0] ? display.data() : nullptr, &window);
  // Set on success too, so an error left by an earlier call does not linger.
  owner->set_last_error(result);
  return owner->set_return_value(call, static_cast<void*>(result < 0 ? nullptr : window));
}
