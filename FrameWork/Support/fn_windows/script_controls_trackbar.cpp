// Trackbar functions of script dialogs: position, range, selection, ticks,
// sizes, buddies and tooltips, each a thin layer over the trackbar's
// messages with the guard, 16-bit range checks and the style a message needs.
#include <cstdio>
#include <cstring>

#include "FrameWork/Support/core/result_codes.h"
#include "FrameWork/Support/fn_windows/script_controls.h"
#include "FrameWork/Support/fn_windows/script_dialogs.h"
#include "FrameWork/Support/script/script.h"
#include "FrameWork/Support/script/script_call.h"
#include "FrameWork/Support/script/variable_pool.h"
#include "Platform/win/controls.h"
#include "Platform/win/message.h"
#include "Platform/win/window.h"

using namespace win;
using namespace sl_controls;

namespace {

constexpr char TRACKBAR[] = "msctls_trackbar32";
constexpr uint32_t STYLE_AUTOTICKS = 0x0001;
constexpr uint32_t STYLE_ENABLESELRANGE = 0x0020;
constexpr uint32_t STYLE_FIXEDLENGTH = 0x0040;

// The trackbar messages, by their Windows numbers.
enum : UINT {
  GETPOS = 1024, GETRANGEMIN = 1025, GETRANGEMAX = 1026, SETTIC = 1028, SETPOS = 1029, SETRANGE = 1030,
  CLEARTICS = 1033, SETSEL = 1034, GETPTICS = 1038, GETTICPOS = 1039, GETNUMTICS = 1040, GETSELSTART = 1041,
  GETSELEND = 1042, CLEARSEL = 1043, SETTICFREQ = 1044, SETPAGESIZE = 1045, GETPAGESIZE = 1046,
  SETLINESIZE = 1047, GETLINESIZE = 1048, GETTHUMBRECT = 1049, GETCHANNELRECT = 1050, SETTHUMBLENGTH = 1051,
  GETTHUMBLENGTH = 1052, SETTOOLTIPS = 1053, SETTIPSIDE = 1055, SETBUDDY = 1056, GETBUDDY = 1057
};

enum result_kind { CODE, CLUSTER, A_HANDLE };

HWND page_window(script* s) { return s->current_page ? s->current_page->hw_page : s->current_dialog_window; }

LRESULT page_send(script* s, int id, UINT message, WPARAM wparam = 0, LPARAM lparam = 0) {
  return SendDlgItemMessageA(page_window(s), id, message, wparam, lparam);
}

// Reads the id and `count` further ints, then runs the guard. *refused is
// set when the call is already answered (the guard's neutral value).
int start(script* s, sp_call_s* call, int* id, int* values, int count, result_kind kind, bool* refused) {
  *refused = false;
  int n = 0;
  int result = s->get_parameter(call, &n, id);
  if (result < 0) return result;
  for (int i = 0; i < count; ++i)
    if ((result = s->get_parameter(call, &n, &values[i])) < 0) return result;
  if ((result = s->check_last_parameter(call, n)) < 0) return result;
  int guard = s->check_dialog_control(*id, TRACKBAR);
  if (guard >= 0) return 0;
  *refused = true;
  if (kind == CLUSTER) return empty_cluster(s, call);
  if (kind == A_HANDLE) return s->set_return_value(call, 0);
  return s->set_return_code_value(call, guard);
}

// 0 when the control has the style; else the code, with its last error.
int needs_style(script* s, int id, uint32_t style, const char* name) {
  uint32_t styles = 0;
  int result = s->current_page ? s->current_page->ctrl_get_window_styles(id, &styles, nullptr) : ERROR_CONTEXT;
  if (result < 0) {
    s->set_last_error(result);
    return result;
  }
  if (styles & style) return 0;
  s->set_last_error(ERROR_CONTEXT);
  s->set_last_error("Function requires %s style.", name);
  return ERROR_CONTEXT;
}

int rectangle(script* s, sp_call_s* call, UINT message) {
  int id = 0;
  bool refused = false;
  int result = start(s, call, &id, nullptr, 0, CLUSTER, &refused);
  if (result < 0 || refused) return result;
  RECT area{};
  page_send(s, id, message, 0, reinterpret_cast<LPARAM>(&area));
  const struct {
    const char* name;
    int value;
  } fields[] = {{"top", area.top}, {"right", area.right}, {"bottom", area.bottom}, {"left", area.left}};
  for (const auto& field : fields)
    if ((result = s->set_return_cluster_pair(call, field.name, field.value)) < 0) return result;
  return 0;
}

// A code-result query or a change: the message with the parameters.
int simple(script* s, sp_call_s* call, UINT message, int count, bool answer, uint32_t style = 0,
           const char* style_name = nullptr, bool value_in_wparam = false, bool redraw = false) {
  int id = 0, values[1] = {};
  bool refused = false;
  int result = start(s, call, &id, values, count, CODE, &refused);
  if (result < 0 || refused) return result;
  if (style != 0) {
    int lacking = needs_style(s, id, style, style_name);
    if (lacking < 0) return s->set_return_code_value(call, lacking);
  }
  WPARAM wparam = redraw ? 1 : (value_in_wparam ? static_cast<WPARAM>(values[0]) : 0);
  LPARAM lparam = value_in_wparam ? 0 : static_cast<LPARAM>(values[0]);
  LRESULT reply = page_send(s, id, message, wparam, lparam);
  return s->set_return_code_value(call, answer ? static_cast<int>(reply) : 0);
}

// A window parameter: a handle, or an int taken as a control id.
int window_parameter(script* s, sp_call_s* call, int* n, HWND* window) {
  if (s->get_parameter_base_type(call, *n) == static_cast<uint32_t>(VP_BASE_INTEGER)) {
    int id = 0;
    int result = s->get_parameter(call, n, &id);
    if (result < 0) return result;
    *window = s->current_dialog_window ? GetDlgItem(s->current_dialog_window, id) : nullptr;
    return 0;
  }
  return s->get_parameter(call, n, window);
}

int set_window(script* s, sp_call_s* call, UINT message, bool with_side) {
  int n = 0, id = 0, which = 0;
  HWND window = nullptr;
  int result = s->get_parameter(call, &n, &id);
  if (result < 0) return result;
  if (with_side && (result = s->get_parameter(call, &n, &which)) < 0) return result;
  if ((result = window_parameter(s, call, &n, &window)) < 0) return result;
  if ((result = s->check_last_parameter(call, n)) < 0) return result;
  int guard = s->check_dialog_control(id, TRACKBAR);
  if (guard < 0) return s->set_return_code_value(call, guard);
  if (window == nullptr || !IsWindow(window)) {
    s->set_last_error(RANGE_3);
    s->set_last_error("Invalid control ID or handle");
    return s->set_return_code_value(call, RANGE_3);
  }
  if (with_side)
    page_send(s, id, message, static_cast<WPARAM>(which), reinterpret_cast<LPARAM>(window));
  else
    page_send(s, id, message, reinterpret_cast<WPARAM>(window), 0);
  return s->set_return_code_value(call, 0);
}

bool beyond_16_bits(int value) { return (static_cast<uint32_t>(value) & 0xFFFF0000u) != 0; }

}  // namespace

int script::trackbar_clear_select(sp_call_s* call) {
  return simple(this, call, CLEARSEL, 0, false, STYLE_ENABLESELRANGE, "TBS_ENABLESELRANGE", false, true);
}
int script::trackbar_clear_ticks(sp_call_s* call) { return simple(this, call, CLEARTICS, 0, false, 0, nullptr, false, true); }
int script::trackbar_get_line_size(sp_call_s* call) { return simple(this, call, GETLINESIZE, 0, true); }
int script::trackbar_get_tick_count(sp_call_s* call) { return simple(this, call, GETNUMTICS, 0, true); }
int script::trackbar_get_page_size(sp_call_s* call) { return simple(this, call, GETPAGESIZE, 0, true); }
int script::trackbar_get_slider_position(sp_call_s* call) { return simple(this, call, GETPOS, 0, true); }
int script::trackbar_get_slider_size(sp_call_s* call) { return simple(this, call, GETTHUMBLENGTH, 0, true); }
int script::trackbar_get_tick_position(sp_call_s* call) {
  return simple(this, call, GETTICPOS, 1, true, 0, nullptr, true);
}
int script::trackbar_set_line_size(sp_call_s* call) { return simple(this, call, SETLINESIZE, 1, false); }
int script::trackbar_set_page_size(sp_call_s* call) { return simple(this, call, SETPAGESIZE, 1, false); }
int script::trackbar_set_slider_position(sp_call_s* call) {
  int id = 0, values[1] = {};
  bool refused = false;
  int result = start(this, call, &id, values, 1, CODE, &refused);
  if (result < 0 || refused) return result;
  page_send(this, id, SETPOS, 1, values[0]);
  return set_return_code_value(call, 0);
}
int script::trackbar_set_slider_size(sp_call_s* call) {
  return simple(this, call, SETTHUMBLENGTH, 1, false, STYLE_FIXEDLENGTH, "TBS_FIXEDLENGTH", true);
}
int script::trackbar_set_tick_mark(sp_call_s* call) { return simple(this, call, SETTIC, 1, false); }
int script::trackbar_set_tick_frequency(sp_call_s* call) {
  return simple(this, call, SETTICFREQ, 1, false, STYLE_AUTOTICKS, "TBS_AUTOTICKS", true);
}
int script::trackbar_set_tooltip_position(sp_call_s* call) {
  return simple(this, call, SETTIPSIDE, 1, false, 0, nullptr, true);
}
int script::trackbar_get_channel_rect(sp_call_s* call) { return rectangle(this, call, GETCHANNELRECT); }
int script::trackbar_get_slider_rect(sp_call_s* call) { return rectangle(this, call, GETTHUMBRECT); }

// It reads no tooltip window: the guard's result.
int script::trackbar_get_tooltip_window(sp_call_s* call) {
  int id = 0;
  bool refused = false;
  int result = start(this, call, &id, nullptr, 0, CODE, &refused);
  if (result < 0 || refused) return result;
  return set_return_code_value(call, 0);
}

int script::trackbar_get_buddy(sp_call_s* call) {
  int id = 0, values[1] = {};
  bool refused = false;
  int result = start(this, call, &id, values, 1, A_HANDLE, &refused);
  if (result < 0 || refused) return result;
  LRESULT buddy = page_send(this, id, GETBUDDY, static_cast<WPARAM>(values[0]), 0);
  return set_return_value(call, reinterpret_cast<void*>(buddy));
}

int script::trackbar_set_buddy(sp_call_s* call) { return set_window(this, call, SETBUDDY, true); }
int script::trackbar_set_tooltip(sp_call_s* call) { return set_window(this, call, SETTOOLTIPS, false); }

int script::trackbar_get_range(sp_call_s* call) {
  int id = 0;
  bool refused = false;
  int result = start(this, call, &id, nullptr, 0, CLUSTER, &refused);
  if (result < 0 || refused) return result;
  int low = static_cast<int>(page_send(this, id, GETRANGEMIN));
  int high = static_cast<int>(page_send(this, id, GETRANGEMAX));
  if ((result = set_return_cluster_pair(call, "min", low)) < 0) return result;
  return set_return_cluster_pair(call, "max", high);
}

int script::trackbar_get_select_range(sp_call_s* call) {
  int id = 0;
  bool refused = false;
  int result = start(this, call, &id, nullptr, 0, CLUSTER, &refused);
  if (result < 0 || refused) return result;
  if (needs_style(this, id, STYLE_ENABLESELRANGE, "TBS_ENABLESELRANGE") < 0) return empty_cluster(this, call);
  int first = static_cast<int>(page_send(this, id, GETSELSTART));
  int last = static_cast<int>(page_send(this, id, GETSELEND));
  if (first >= last) first = last = -1;
  if ((result = set_return_cluster_pair(call, "start", first)) < 0) return result;
  return set_return_cluster_pair(call, "end", last);
}

int script::trackbar_set_range(sp_call_s* call) {
  int id = 0, values[2] = {};
  int n = 0;
  int result = get_parameter(call, &n, &id);
  if (result < 0) return result;
  if ((result = get_parameter(call, &n, &values[0])) < 0) return result;
  if ((result = get_parameter(call, &n, &values[1])) < 0) return result;
  if ((result = check_last_parameter(call, n)) < 0) return result;
  int guard = check_dialog_control(id, TRACKBAR);
  if (guard < 0) return set_return_code_value(call, guard);
  int low = values[0], high = values[1];
  const char* refusal = nullptr;
  int code = 0;
  if (beyond_16_bits(low)) {
    refusal = "Value must be 16-bit range (< 32,768)";
    code = RANGE_2;
  } else if (beyond_16_bits(high)) {
    refusal = "Value must be 16-bit range (< 32,768)";
    code = RANGE_3;
  } else if (high < low) {
    refusal = "'low' parameter must be less than 'high'";
    code = RANGE_2;
  }
  if (refusal != nullptr) {
    set_last_error(code);
    set_last_error("%s", refusal);
    return set_return_code_value(call, code);
  }
  page_send(this, id, SETRANGE, 1, static_cast<LPARAM>((static_cast<uint32_t>(high) << 16) | static_cast<uint32_t>(low)));
  return set_return_code_value(call, 0);
}

int script::trackbar_set_select_range(sp_call_s* call) {
  int id = 0, values[2] = {};
  int n = 0;
  int result = get_parameter(call, &n, &id);
  if (result < 0) return result;
  if ((result = get_parameter(call, &n, &values[0])) < 0) return result;
  if ((result = get_parameter(call, &n, &values[1])) < 0) return result;
  if ((result = check_last_parameter(call, n)) < 0) return result;
  int guard = check_dialog_control(id, TRACKBAR);
  if (guard < 0) return set_return_code_value(call, guard);
  int lacking = needs_style(this, id, STYLE_ENABLESELRANGE, "TBS_ENABLESELRANGE");
  if (lacking < 0) return set_return_code_value(call, lacking);
  uint32_t packed = ((static_cast<uint32_t>(values[1]) & 0xFFFF) << 16) | (static_cast<uint32_t>(values[0]) & 0xFFFF);
  page_send(this, id, SETSEL, 1, static_cast<LPARAM>(packed));
  return set_return_code_value(call, 0);
}

// The programmed ticks as the layer keeps them; the first and last ticks
// come from the range and are not among them.
int script::trackbar_get_tick_marks(sp_call_s* call) {
  int id = 0;
  bool refused = false;
  int result = start(this, call, &id, nullptr, 0, CLUSTER, &refused);
  if (result < 0 || refused) return result;
  LRESULT count = page_send(this, id, GETNUMTICS);
  if (count < 3) {
    set_last_error(ERROR_EOD);
    set_last_error("No programmed ticks");
    return empty_cluster(this, call);
  }
  const auto* ticks = reinterpret_cast<const uint32_t*>(page_send(this, id, GETPTICS));
  if (ticks == nullptr) {
    set_last_error(ERROR_CONDITION);
    set_last_error("Internal error getting pointer");
    return empty_cluster(this, call);
  }
  for (LRESULT i = 0; i < count - 2; ++i)
    if ((result = set_return_cluster_pair(call, nullptr, ticks[i])) < 0) return result;
  return 0;
}
