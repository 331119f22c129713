// Progress window functions of the scripts: one progress per script, opened
// by the script or taken over from the application, driven by status texts,
// phases and percentages, and the user's cancel seen in the update result.
#include "FrameWork/Support/script/script_function_state.h"

#include <cstdint>

#include "FrameWork/Support/core/app_record.h"
#include "FrameWork/Support/ui/progress.h"
#include "FrameWork/Support/core/result_codes.h"
#include "FrameWork/Support/fn_general/script_functions.h"
#include "FrameWork/Support/script/script.h"
#include "FrameWork/Support/script/script_call.h"

namespace {

constexpr uint32_t NOT_OPEN = 0xFFFFFFFFu;
constexpr uint32_t APPLICATION_SHOWS_PROGRESS = 2;
constexpr int NO_APPLICATION_PROGRESS = static_cast<int>(0x80000001u);
constexpr int ALREADY_HAS_PROGRESS = static_cast<int>(0x80000002u);
constexpr int DEFAULT_DELAY_MS = 500;

}  // namespace

void sl_progress_release::operator()(progress* object) const { delete object; }

progress* script::progress_in_use(sp_call_s* call, int* result) {
  if (progress::is_valid_class(progress_state.object)) return progress_state.object;
  set_last_error(ERROR_SOFT);
  set_last_error("%s", "Progress not open or invalid");
  *result = set_return_value(call, NOT_OPEN);
  return nullptr;
}

void script::progress_release() {
  progress_state.owned.reset();
  progress_state.object = nullptr;
  run_flags &= ~RF_APPLICATION_PROGRESS;
}

int script::progress_open(sp_call_s* call) {
  int n = 0, delay = DEFAULT_DELAY_MS;
  uint32_t flags = progress::PF_DEFAULT;
  char caption[progress::CAPTION_SIZE] = "Script Progress";
  int result = get_optional_parameter(call, &n, caption, sizeof caption);
  if (result < 0) return result;
  if ((result = get_optional_parameter(call, &n, &delay)) < 0) return result;
  if ((result = get_optional_parameter(call, &n, &flags)) < 0) return result;
  if (check_last_parameter(call, n) < 0) return SP_ERROR_EXTRA;
  if (progress_state.object != nullptr) return set_return_value(call, NOT_OPEN);
  if (support::app()->hwProgress != nullptr) return set_return_value(call, APPLICATION_SHOWS_PROGRESS);
  progress_state.owned.reset(new progress());
  progress_state.object = progress_state.owned.get();
  if (flags != 0) progress_state.object->set_flags(flags);
  int created = progress_state.object->create(caption, delay, nullptr, nullptr);
  progress_state.last_percentage = -1;
  // A window that could not be made (no display) is reported; the progress
  // stays open for the script's later calls.
  return set_return_value(call, static_cast<uint32_t>(created < 0 ? created : 0));
}

int script::progress_close(sp_call_s* call) {
  if (check_last_parameter(call, 0) < 0) return SP_ERROR_EXTRA;
  int result = 0;
  if (progress_in_use(call, &result) == nullptr) return result;
  // An attached progress is the application's: it is only let go.
  progress_release();
  return set_return_value(call, 0u);
}

int script::is_progress_open(sp_call_s* call) {
  if (check_last_parameter(call, 0) < 0) return SP_ERROR_EXTRA;
  return set_return_value(call, progress_state.object != nullptr ? 1u : 0u);
}

int script::is_application_progress_open(sp_call_s* call) {
  if (check_last_parameter(call, 0) < 0) return SP_ERROR_EXTRA;
  return set_return_value(call, support::app()->hwProgress != nullptr ? 1u : 0u);
}

int script::attach_application_progress(sp_call_s* call) {
  if (check_last_parameter(call, 0) < 0) return SP_ERROR_EXTRA;
  dll_control_s* app = support::app();
  progress* shared = static_cast<progress*>(app->a_pd);
  if (!progress::is_valid_class(shared)) app->a_pd = shared = nullptr;
  if (shared != nullptr && progress_state.object == nullptr) {
    run_flags |= RF_APPLICATION_PROGRESS;
    progress_state.object = shared;
    return set_return_value(call, 0u);
  }
  int code = shared != nullptr ? ALREADY_HAS_PROGRESS : NO_APPLICATION_PROGRESS;
  set_last_error(code);
  return set_return_value(call, static_cast<uint32_t>(code));
}

int script::progress_get_handle(sp_call_s* call) {
  if (check_last_parameter(call, 0) < 0) return SP_ERROR_EXTRA;
  return set_return_value(call, static_cast<void*>(progress_state.object));
}

int script::progress_set_caption(sp_call_s* call) {
  int result = 0;
  progress* shown = progress_in_use(call, &result);
  if (shown == nullptr) return result;
  int n = 0;
  char caption[progress::CAPTION_SIZE];
  result = get_parameter(call, &n, caption, sizeof caption);
  if (result < 0) return result;
  if (check_last_parameter(call, n) < 0) return SP_ERROR_EXTRA;
  shown->set_caption(caption);
  return set_return_value(call, 0u);
}

int script::progress_set_status(sp_call_s* call) {
  int result = 0;
  progress* shown = progress_in_use(call, &result);
  if (shown == nullptr) return result;
  int n = 0, line = 1;
  if (is_base_type_integer(call, 0) && (result = get_parameter(call, &n, &line)) < 0) return result;
  char format[progress::MESSAGE_SIZE];
  if ((result = get_parameter(call, &n, format, sizeof format)) < 0) return result;
  char text[progress::MESSAGE_SIZE];
  if ((result = console_format_text(call, n, format, text, sizeof text)) < 0) return result;
  // The text is shown as it stands: a percent sign in it is no format.
  if (line == 1)
    shown->set_message("%s", text);
  else
    shown->set_submessage("%s", text);
  return set_return_value(call, 0u);
}

int script::progress_set_phase(sp_call_s* call) {
  int result = 0;
  progress* shown = progress_in_use(call, &result);
  if (shown == nullptr) return result;
  int n = 0, phase = -1;
  result = get_optional_parameter(call, &n, &phase);
  if (result < 0) return result;
  if (check_last_parameter(call, n) < 0) return SP_ERROR_EXTRA;
  shown->set_phase(phase);
  return set_return_value(call, 0u);
}

int script::progress_set_phase_count(sp_call_s* call) {
  int result = 0;
  progress* shown = progress_in_use(call, &result);
  if (shown == nullptr) return result;
  int n = 0, count = 0;
  result = get_parameter(call, &n, &count);
  if (result < 0) return result;
  if (check_last_parameter(call, n) < 0) return SP_ERROR_EXTRA;
  shown->set_number_of_phases(count);
  return set_return_value(call, 0u);
}

int script::progress_disable_cancel(sp_call_s* call) {
  int result = 0;
  progress* shown = progress_in_use(call, &result);
  if (shown == nullptr) return result;
  if (check_last_parameter(call, 0) < 0) return SP_ERROR_EXTRA;
  shown->disable_cancel();
  return set_return_value(call, 0u);
}

int script::progress_update(sp_call_s* call) {
  int result = 0;
  progress* shown = progress_in_use(call, &result);
  if (shown == nullptr) return result;
  int n = 0, value = -1, total = -1;
  result = get_optional_parameter(call, &n, &value);
  if (result < 0) return result;
  if ((result = get_optional_parameter(call, &n, &total)) < 0) return result;
  if (check_last_parameter(call, n) < 0) return SP_ERROR_EXTRA;
  int percentage = progress_state.last_percentage;
  if (value != -1) {
    if (total > 0) {
      int64_t scaled = static_cast<int64_t>(value) * 100 / total;
      value = scaled > INT32_MAX ? INT32_MAX : (scaled < INT32_MIN ? INT32_MIN : static_cast<int>(scaled));
    }
    if (value == progress_state.last_percentage && value != 0) return set_return_value(call, 0u);
    progress_state.last_percentage = value;
    percentage = value < 0 ? 0 : (value > 100 ? 100 : value);
  }
  return set_return_value(call, static_cast<uint32_t>(shown->update(percentage)));
}
