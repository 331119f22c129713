// The script group "Dialog": its registration, name table and dispatcher,
// the rules every handler follows (parameters read first, then the check
// that the id names a data grid of the running dialog, then the request and
// the result by its type), and the handlers that pass one request on to the
// grid. The grid functions that reshape their parameters or read the grid's
// sheet are in dialog_script_grid.cpp.
#include <cstdio>
#include <cstring>
#include <string.h>
#include <string>
#include <vector>

#include "FrameWork/Dialog/controls/password_query.h"
#include "FrameWork/Dialog/grid/data_control_types.h"
#include "FrameWork/Dialog/grid/dc_ctrl.h"
#include "FrameWork/Dialog/grid/dialog_module.h"
#include "FrameWork/Dialog/grid/dialog_script.h"
#include "FrameWork/Support/core/result_codes.h"
#include "FrameWork/Support/core/window_message.h"
#include "FrameWork/Support/documents/data_sheet.h"
#include "FrameWork/Support/fn_windows/script_dialogs.h"
#include "FrameWork/Support/script/script.h"
#include "FrameWork/Support/script/script_call.h"
#include "FrameWork/Support/script/script_names.h"
#include "FrameWork/Support/ui/color_palette.h"
#include "FrameWork/Support/ui/control_wrappers.h"
#include "Platform/win/window.h"

using namespace win;

namespace {

constexpr uint32_t GROUP_CODE = 0x54000000;
constexpr UINT LB_ADDSTRING_ = 384, LB_INSERTSTRING_ = 385, LB_RESETCONTENT_ = 388;
constexpr uint32_t COMMA_SEPARATED = 0x10000000;

constexpr gtm_s_entry_s function_rows[] = {
#define DIALOG_SCRIPT_ROW(name, code, handler) {#name, code},
    DIALOG_SCRIPT_FUNCTIONS(DIALOG_SCRIPT_ROW)
#undef DIALOG_SCRIPT_ROW
    {"", 0},
};

// The list in name order, as the script engine's name table takes it
// without a sort at start-up.
using rows_by_name = gtm_compiled_names<function_rows>;

int session_end_nothing(sl_dll_session_s*) { return 0; }

// The first word of a list-box row text: comma-separated when it holds a
// comma but no tab.
uint32_t row_format(const char* text) {
  return text && !std::strchr(text, '\t') && std::strchr(text, ',') ? COMMA_SEPARATED : 0;
}

}  // namespace

namespace dialog_script {

HWND dialog_of(script* owner) {
  return owner->current_page ? owner->current_page->hw_page : owner->current_dialog_window;
}

bool reader::integer(int* out) { return take(owner->get_parameter(call, &n, out)); }
bool reader::dword(uint32_t* out) { return take(owner->get_parameter(call, &n, out)); }
bool reader::optional(int* out) { return take(owner->get_optional_parameter(call, &n, out)); }
bool reader::optional(uint32_t* out) { return take(owner->get_optional_parameter(call, &n, out)); }

bool reader::text(std::string* out, int size) {
  if (error) return false;
  if (size <= 0) {
    char* value = owner->get_parameter_as_astring(call, &n, &error);
    if (error < 0) return false;
    error = 0;
    *out = value ? value : "";
    return true;
  }
  std::vector<char> buffer(static_cast<size_t>(size), 0);
  if (!take(owner->get_parameter(call, &n, buffer.data(), size))) return false;
  *out = buffer.data();
  return true;
}

bool reader::optional_text(std::string* out, int size) {
  if (error) return false;
  if (owner->is_last_parameter(call, n)) return true;
  return text(out, size);
}

bool reader::more() const { return !error && !owner->is_last_parameter(call, n); }

bool reader::end() { return take(owner->check_last_parameter(call, n)); }

bool reader::take(int result) {
  if (result < 0) error = result;
  return error == 0;
}

int code_result(script* owner, sp_call_s* call, int code) {
  if (code < 0) owner->set_last_error(code);
  return owner->set_return_code_value(call, code);
}

int int_result(script* owner, sp_call_s* call, int value, int failure) {
  if (value < 0 && value != -1) {
    owner->set_last_error(value);
    value = failure;
  }
  return owner->set_return_value(call, value);
}

int text_result(script* owner, sp_call_s* call, const char* text) { return owner->set_return_value(call, text ? text : ""); }

int empty_array(script* owner, sp_call_s* call) {
  return owner->set_return_cluster_pair(call, nullptr, static_cast<const char*>(nullptr), 0);
}

int fail(script* owner, sp_call_s* call, result_kind kind, int code, int value) {
  if (code < 0) owner->set_last_error(code);
  switch (kind) {
    case CODE: return owner->set_return_code_value(call, code);
    case VALUE: return owner->set_return_code_value(call, value);
    case SIGNED: return owner->set_return_value(call, value);
    case TEXT: return owner->set_return_value(call, "");
    case ARRAY: return empty_array(owner, call);
  }
  return 0;
}

int check_grid(script* owner, int id) { return owner->check_dialog_control(id, "data_control"); }

}  // namespace dialog_script

using namespace dialog_script;

int dialog_module::script_register() {
  script::dll_register_group({GROUP_CODE, nullptr, "Dialog", nullptr, &session_end_nothing, nullptr, nullptr,
                              &script_function_dispatch, &rows_by_name::view});
  return 0;
}

const gtm_s_entry_s* dialog_module::script_function_table() { return rows_by_name::rows(); }

int dialog_module::script_function_dispatch(sl_dll_session_s* session, uint32_t code, sp_call_s* call) {
  if (session == nullptr || session->owner == nullptr) return 0;
  script* owner = session->owner;
  switch (code) {
#define DIALOG_SCRIPT_CASE(name, number, handler) \
  case number: return sk_##handler(owner, call);
    DIALOG_SCRIPT_FUNCTIONS(DIALOG_SCRIPT_CASE)
#undef DIALOG_SCRIPT_CASE
    default: return 0;
  }
}

// ---- The shape every grid handler has ----

namespace {

// Reads the id and what `read` takes, checks the grid, and answers with
// what `run` gives (a code, or the value of the result kind); `failure` is
// the value of a VALUE or SIGNED result when the check fails.
template <typename Read, typename Run>
int grid_call(script* owner, sp_call_s* call, result_kind kind, int failure, Read read, Run run) {
  reader in{owner, call};
  int id = 0;
  in.integer(&id);
  read(in);
  in.end();
  if (in.error) return in.error;
  const int checked = check_grid(owner, id);
  if (checked < 0) return fail(owner, call, kind, checked, failure);
  return run(dialog_of(owner), id);
}

// A grid function with no parameter but the id whose answer is a code.
template <typename Run>
int plain_code(script* owner, sp_call_s* call, Run run) {
  return grid_call(owner, call, CODE, 0, [](reader&) {}, [&](HWND dialog, int id) {
    return code_result(owner, call, run(dialog, id));
  });
}

// A grid function on one cell (id, row, col).
template <typename Run>
int cell_code(script* owner, sp_call_s* call, Run run) {
  int row = 0, column = 0;
  return grid_call(owner, call, CODE, 0, [&](reader& in) { in.integer(&row) && in.integer(&column); },
                   [&](HWND dialog, int id) { return code_result(owner, call, run(dialog, id, row, column)); });
}

int sent_safe(HWND dialog, int id, UINT message, WPARAM wparam, LPARAM lparam) {
  return message::send_control_safe(dialog, id, message, wparam, lparam);
}

// The nine functions that only check their control.
int check_only(script* owner, sp_call_s* call) {
  return grid_call(owner, call, CODE, 0, [](reader&) {}, [&](HWND, int) { return code_result(owner, call, 0); });
}

}  // namespace

int dialog_module::sk_data_control_measure_cell(script* o, sp_call_s* c) { return check_only(o, c); }
int dialog_module::sk_data_control_measure_column(script* o, sp_call_s* c) { return check_only(o, c); }
int dialog_module::sk_data_control_measure_columns(script* o, sp_call_s* c) { return check_only(o, c); }
int dialog_module::sk_data_control_pre_allocate(script* o, sp_call_s* c) { return check_only(o, c); }
int dialog_module::sk_data_control_replace_string(script* o, sp_call_s* c) { return check_only(o, c); }
int dialog_module::sk_data_control_set_column_default_props(script* o, sp_call_s* c) { return check_only(o, c); }
int dialog_module::sk_data_control_set_list_items(script* o, sp_call_s* c) { return check_only(o, c); }
int dialog_module::sk_data_control_set_popup_menu(script* o, sp_call_s* c) { return check_only(o, c); }
int dialog_module::sk_data_control_set_position(script* o, sp_call_s* c) { return check_only(o, c); }

// ---- Rows as list-box texts ----

int dialog_module::sk_data_control_add_string(script* owner, sp_call_s* call) {
  std::string text;
  return grid_call(owner, call, CODE, 0, [&](reader& in) { in.text(&text, 0); }, [&](HWND dialog, int id) {
    return code_result(owner, call,
                       sent(dialog, id, LB_ADDSTRING_, row_format(text.c_str()), reinterpret_cast<LPARAM>(text.c_str())));
  });
}

int dialog_module::sk_data_control_insert_string(script* owner, sp_call_s* call) {
  int position = 0;
  std::string text;
  return grid_call(owner, call, CODE, 0, [&](reader& in) { in.integer(&position) && in.text(&text, 0); },
                   [&](HWND dialog, int id) {
                     uint32_t first = static_cast<uint32_t>(position);
                     if (row_format(text.c_str())) first = (first & 0x9FFFFFFFu) | COMMA_SEPARATED;
                     return code_result(owner, call,
                                        sent(dialog, id, LB_INSERTSTRING_, first, reinterpret_cast<LPARAM>(text.c_str())));
                   });
}

int dialog_module::sk_data_control_reset_content(script* owner, sp_call_s* call) {
  int option = 0;
  return grid_call(owner, call, CODE, 0, [&](reader& in) { in.optional(&option); }, [&](HWND dialog, int id) {
    sent(dialog, id, LB_RESETCONTENT_, static_cast<WPARAM>(option), 0);
    return code_result(owner, call, 0);
  });
}

int dialog_module::sk_data_control_get_string(script* owner, sp_call_s* call) {
  int row = 0, delimiter = 0;
  return grid_call(owner, call, TEXT, 0, [&](reader& in) { in.integer(&row) && in.optional(&delimiter); },
                   [&](HWND dialog, int id) {
                     std::vector<char> buffer(2u << 20, 0);
                     const uint32_t first = (static_cast<uint32_t>(row) & 0x0FFFFFFFu) |
                                            (static_cast<uint32_t>(delimiter) & 0xF0000000u);
                     sent(dialog, id, 3256, first, reinterpret_cast<LPARAM>(buffer.data()));
                     buffer.back() = 0;
                     return text_result(owner, call, buffer.data());
                   });
}

// ---- Combo and list cells ----

namespace {

template <typename Read, typename Run>
int list_cell(script* owner, sp_call_s* call, Read read, Run run) {
  int row = 0, column = 0;
  return grid_call(owner, call, CODE, 0, [&](reader& in) { in.integer(&row) && in.integer(&column) && (read(in), true); },
                   [&](HWND dialog, int id) { return code_result(owner, call, run(dialog, id, row, column)); });
}

}  // namespace

int dialog_module::sk_data_control_cb_add_string(script* owner, sp_call_s* call) {
  std::string text;
  return list_cell(owner, call, [&](reader& in) { in.text(&text, 512); }, [&](HWND d, int id, int r, int c) {
    return dc_ctrl::clb_insert_string(d, id, r, c, text.data(), -1);
  });
}

int dialog_module::sk_data_control_cb_delete_item(script* owner, sp_call_s* call) {
  int item = 0;
  return list_cell(owner, call, [&](reader& in) { in.integer(&item); },
                   [&](HWND d, int id, int r, int c) { return dc_ctrl::clb_delete_string(d, id, r, c, item); });
}

int dialog_module::sk_data_control_cb_find_string(script* owner, sp_call_s* call) {
  std::string text;
  uint32_t flags = 0;
  return list_cell(owner, call, [&](reader& in) { in.text(&text, 4096) && in.optional(&flags); },
                   [&](HWND d, int id, int r, int c) { return dc_ctrl::clb_find_string(d, id, r, c, text.data(), flags); });
}

int dialog_module::sk_data_control_cb_get_item_count(script* owner, sp_call_s* call) {
  return list_cell(owner, call, [](reader&) {},
                   [](HWND d, int id, int r, int c) { return dc_ctrl::clb_get_item_count(d, id, r, c); });
}

int dialog_module::sk_data_control_cb_get_select_ix(script* owner, sp_call_s* call) {
  return list_cell(owner, call, [](reader&) {},
                   [](HWND d, int id, int r, int c) { return dc_ctrl::clb_get_select_index(d, id, r, c); });
}

int dialog_module::sk_data_control_cb_get_string(script* owner, sp_call_s* call) {
  int row = 0, column = 0, item = 0;
  return grid_call(owner, call, TEXT, 0,
                   [&](reader& in) { in.integer(&row) && in.integer(&column) && in.integer(&item); },
                   [&](HWND dialog, int id) {
                     std::vector<char> buffer(4096, 0);
                     int result = dc_ctrl::clb_get_string(dialog, id, row, column, item, buffer.data(), 4096);
                     if (result < 0) {
                       owner->set_last_error(result);
                       return text_result(owner, call, "");
                     }
                     buffer.back() = 0;
                     return text_result(owner, call, buffer.data());
                   });
}

int dialog_module::sk_data_control_cb_insert_string(script* owner, sp_call_s* call) {
  std::string text;
  int position = 0;
  return list_cell(owner, call, [&](reader& in) { in.text(&text, 512) && in.optional(&position); },
                   [&](HWND d, int id, int r, int c) { return dc_ctrl::clb_insert_string(d, id, r, c, text.data(), position); });
}

int dialog_module::sk_data_control_cb_reset(script* owner, sp_call_s* call) {
  return list_cell(owner, call, [](reader&) {}, [](HWND d, int id, int r, int c) { return dc_ctrl::clb_reset(d, id, r, c); });
}

int dialog_module::sk_data_control_cb_select_item(script* owner, sp_call_s* call) {
  reader in{owner, call};
  int id = 0, row = 0, column = 0, index = 0;
  std::string text;
  bool by_text = false;
  in.integer(&id) && in.integer(&row) && in.integer(&column);
  if (in.error) return in.error;
  if (owner->is_base_type_integer(call, in.n)) {
    in.integer(&index);
  } else if (owner->is_base_type_string(call, in.n)) {
    by_text = true;
    in.text(&text, 4096);
  } else {
    return owner->set_parameter_error(in.n, "int index or string value");
  }
  in.end();
  if (in.error) return in.error;
  const int checked = check_grid(owner, id);
  if (checked < 0) return fail(owner, call, CODE, checked, 0);
  HWND dialog = dialog_of(owner);
  return code_result(owner, call,
                     by_text ? dc_ctrl::clb_select_item(dialog, id, row, column, text.data())
                             : dc_ctrl::clb_select_item(dialog, id, row, column, index));
}

// ---- Rows, columns and cells ----

int dialog_module::sk_data_control_delete_column(script* owner, sp_call_s* call) {
  int column = 0, count = 1;
  return grid_call(owner, call, CODE, 0, [&](reader& in) { in.integer(&column) && in.optional(&count); },
                   [&](HWND d, int id) {
                     return code_result(owner, call, sent_safe(d, id, 3189, static_cast<WPARAM>(column), count));
                   });
}

int dialog_module::sk_data_control_delete_row(script* owner, sp_call_s* call) {
  int row = 0, count = 1;
  return grid_call(owner, call, CODE, 0, [&](reader& in) { in.integer(&row) && in.optional(&count); },
                   [&](HWND d, int id) {
                     return code_result(owner, call, sent_safe(d, id, 3190, static_cast<WPARAM>(row), count));
                   });
}

int dialog_module::sk_data_control_find_row_data(script* owner, sp_call_s* call) {
  uint32_t data = 0;
  int start = 0;
  return grid_call(owner, call, SIGNED, -1, [&](reader& in) { in.dword(&data) && in.optional(&start); },
                   [&](HWND d, int id) {
                     int found = sent_safe(d, id, 3214, static_cast<WPARAM>(start), static_cast<LPARAM>(data));
                     return int_result(owner, call, found, -1);
                   });
}

int dialog_module::sk_data_control_get_cell_rect(script* owner, sp_call_s* call) {
  int row = 0, column = 0, screen = 0;
  return grid_call(owner, call, ARRAY, 0,
                   [&](reader& in) { in.integer(&row) && in.integer(&column) && in.optional(&screen); },
                   [&](HWND dialog, int id) {
                     RECT r{};
                     int result = dc_ctrl::get_cell_rect(dialog, id, row, column, &r, 0);
                     if (result < 0) return fail(owner, call, ARRAY, result, 0);
                     if (screen) {
                       POINT corner{r.left, r.top};
                       ClientToScreen(dialog, &corner);
                       OffsetRect(&r, corner.x - r.left, corner.y - r.top);
                     }
                     int stored = owner->set_return_cluster_pair(call, "x", static_cast<int>(r.left));
                     if (stored >= 0) stored = owner->set_return_cluster_pair(call, "y", static_cast<int>(r.top));
                     if (stored >= 0) stored = owner->set_return_cluster_pair(call, "w", static_cast<int>(r.right - r.left));
                     if (stored >= 0) stored = owner->set_return_cluster_pair(call, "h", static_cast<int>(r.bottom - r.top));
                     return stored;
                   });
}

int dialog_module::sk_data_control_get_cell_size(script* owner, sp_call_s* call) {
  return cell_code(owner, call, [](HWND d, int id, int r, int c) { return dc_ctrl::get_cell_size(d, id, r, c); });
}

int dialog_module::sk_data_control_get_cell_text(script* owner, sp_call_s* call) {
  int row = 0, column = 0;
  return grid_call(owner, call, TEXT, 0, [&](reader& in) { in.integer(&row) && in.integer(&column); },
                   [&](HWND dialog, int id) {
                     std::vector<char> buffer(2u << 20, 0);
                     int result = dc_ctrl::get_cell_text(dialog, id, row, column, buffer.data());
                     if (result < 0) {
                       owner->set_last_error(result);
                       return text_result(owner, call, "");
                     }
                     buffer.back() = 0;
                     return text_result(owner, call, buffer.data());
                   });
}

int dialog_module::sk_data_control_get_cell_type(script* owner, sp_call_s* call) {
  return cell_code(owner, call, [](HWND d, int id, int r, int c) { return dc_ctrl::get_cell_type(d, id, r, c); });
}

int dialog_module::sk_data_control_get_column_count(script* owner, sp_call_s* call) {
  return grid_call(owner, call, VALUE, 0, [](reader&) {},
                   [&](HWND d, int id) { return code_result(owner, call, sent(d, id, 3238, 0, 0)); });
}

int dialog_module::sk_data_control_get_def_row_height(script* owner, sp_call_s* call) {
  return grid_call(owner, call, VALUE, 0, [](reader&) {},
                   [&](HWND d, int id) { return code_result(owner, call, sent(d, id, 3257, 0, 0)); });
}

int dialog_module::sk_data_control_get_row_count(script* owner, sp_call_s* call) {
  return grid_call(owner, call, VALUE, 0, [](reader&) {},
                   [&](HWND d, int id) { return code_result(owner, call, sent(d, id, 3255, 0, 0)); });
}

int dialog_module::sk_data_control_get_row_data(script* owner, sp_call_s* call) {
  int row = 0;
  return grid_call(owner, call, VALUE, 0, [&](reader& in) { in.integer(&row); }, [&](HWND d, int id) {
    uint32_t data = 0;
    int result = sent_safe(d, id, 3259, static_cast<WPARAM>(row), reinterpret_cast<LPARAM>(&data));
    if (result < 0) {
      owner->set_last_error(result);
      data = 0;
    }
    return owner->set_return_value(call, data);
  });
}

int dialog_module::sk_data_control_get_select_count(script* owner, sp_call_s* call) {
  return plain_code(owner, call, [](HWND d, int id) { return sent(d, id, 3261, 0, 0); });
}

int dialog_module::sk_data_control_get_row_select_state(script* owner, sp_call_s* call) {
  int row = 0;
  return grid_call(owner, call, CODE, 0, [&](reader& in) { in.integer(&row); },
                   [&](HWND d, int id) { return code_result(owner, call, lb::multi_select_test(d, id, row)); });
}

int dialog_module::sk_data_control_get_row_selection(script* owner, sp_call_s* call) {
  return plain_code(owner, call, [](HWND d, int id) { return lb::get_current_selection(d, id); });
}

int dialog_module::sk_data_control_get_sort_column(script* owner, sp_call_s* call) {
  return grid_call(owner, call, SIGNED, -1, [](reader&) {}, [&](HWND d, int id) {
    const uint32_t answer = static_cast<uint32_t>(sent(d, id, 3380, 0, 0));
    const int column = (answer & 0xFFFF) == 0xFFFF ? -1 : static_cast<int>(answer & 0xFFFF);
    return owner->set_return_value(call, column);
  });
}

int dialog_module::sk_data_control_get_sort_mode(script* owner, sp_call_s* call) {
  return grid_call(owner, call, SIGNED, 0, [](reader&) {}, [&](HWND d, int id) {
    const uint32_t answer = static_cast<uint32_t>(sent(d, id, 3380, 0, 0));
    const int mode = static_cast<int>((answer >> 16) & 0xF);
    if (mode == 15) {
      owner->set_last_error(ERROR_EOD);
      return owner->set_return_value(call, 0);
    }
    return owner->set_return_value(call, mode);
  });
}

namespace {

int has_array(script* owner, sp_call_s* call, bool columns) {
  return grid_call(owner, call, VALUE, 0, [](reader&) {}, [&](HWND d, int id) {
    auto* sheet = reinterpret_cast<data_sheet*>(message::send_control(d, id, 3245, 0, 0));
    if (!data_sheet::is_valid_class(sheet)) {
      owner->set_last_error(static_cast<int>(0x85000006u));
      return owner->set_return_code_value(call, 0);
    }
    return owner->set_return_code_value(call, (columns ? sheet->has_column_array() : sheet->has_row_array()) ? 1 : 0);
  });
}

}  // namespace

int dialog_module::sk_data_control_has_column_array(script* o, sp_call_s* c) { return has_array(o, c, true); }
int dialog_module::sk_data_control_has_row_array(script* o, sp_call_s* c) { return has_array(o, c, false); }

int dialog_module::sk_data_control_refresh_legends(script* owner, sp_call_s* call) {
  return plain_code(owner, call, [](HWND d, int id) {
    sent(d, id, 3298, 0, 3);
    return 0;
  });
}

int dialog_module::sk_data_control_set_action_code(script* owner, sp_call_s* call) {
  int code = 0;
  return grid_call(owner, call, CODE, 0, [&](reader& in) { in.integer(&code); }, [&](HWND d, int id) {
    return code_result(owner, call, sent_safe(d, id, 3352, static_cast<WPARAM>(code), 0));
  });
}

int dialog_module::sk_data_control_set_caret_position(script* owner, sp_call_s* call) {
  return cell_code(owner, call, [](HWND d, int id, int r, int c) {
    return sent_safe(d, id, 3268, static_cast<WPARAM>(c), static_cast<LPARAM>(r));
  });
}

int dialog_module::sk_data_control_set_cell_text(script* owner, sp_call_s* call) {
  int row = 0, column = 0;
  std::string text;
  return grid_call(owner, call, CODE, 0,
                   [&](reader& in) { in.integer(&row) && in.integer(&column) && in.text(&text, 0); },
                   [&](HWND d, int id) {
                     return code_result(owner, call, dc_ctrl::set_cell_text(d, id, row, column, text.c_str()));
                   });
}

int dialog_module::sk_data_control_set_cell_type(script* owner, sp_call_s* call) {
  int row = 0, column = 0, type = 0;
  return grid_call(owner, call, CODE, 0,
                   [&](reader& in) { in.integer(&row) && in.integer(&column) && in.integer(&type); },
                   [&](HWND d, int id) { return code_result(owner, call, dc_ctrl::set_cell_type(d, id, row, column, type)); });
}

int dialog_module::sk_data_control_set_edit_status_string(script* owner, sp_call_s* call) {
  std::string text;
  return grid_call(owner, call, CODE, 0, [&](reader& in) { in.text(&text, 0); },
                   [&](HWND d, int id) { return code_result(owner, call, dc_ctrl::set_status_string(d, id, text.c_str())); });
}

namespace {

// A message whose one value goes as the second word (mode setters).
int value_message(script* owner, sp_call_s* call, UINT message, bool optional, int fallback, bool safe) {
  int value = fallback;
  return grid_call(owner, call, CODE, 0, [&](reader& in) { optional ? in.optional(&value) : in.integer(&value); },
                   [&](HWND d, int id) {
                     return code_result(owner, call, safe ? sent_safe(d, id, message, 0, value) : sent(d, id, message, 0, value));
                   });
}

}  // namespace

int dialog_module::sk_data_control_set_grid_mode(script* o, sp_call_s* c) { return value_message(o, c, 3336, true, 3, true); }
int dialog_module::sk_data_control_set_highlight_mode(script* o, sp_call_s* c) {
  return value_message(o, c, 3338, false, 0, true);
}

int dialog_module::sk_data_control_set_select_mode(script* owner, sp_call_s* call) {
  uint32_t mode = 0;
  return grid_call(owner, call, CODE, 0, [&](reader& in) { in.dword(&mode); },
                   [&](HWND d, int id) { return code_result(owner, call, sent(d, id, 3372, 0, static_cast<LPARAM>(mode))); });
}

int dialog_module::sk_data_control_set_legend_style(script* owner, sp_call_s* call) {
  uint32_t style = 0;
  return grid_call(owner, call, CODE, 0, [&](reader& in) { in.dword(&style); }, [&](HWND d, int id) {
    if (!(style & 1)) return code_result(owner, call, 0);
    return code_result(owner, call, sent(d, id, 3332, 0x10000001u, 0));
  });
}

int dialog_module::sk_data_control_set_local_edit_mode(script* owner, sp_call_s* call) {
  uint32_t mode = 1;
  return grid_call(owner, call, CODE, 0, [&](reader& in) { in.optional(&mode); },
                   [&](HWND d, int id) { return code_result(owner, call, sent_safe(d, id, 3376, mode, 0)); });
}

int dialog_module::sk_data_control_set_row_color(script* owner, sp_call_s* call) {
  reader in{owner, call};
  int id = 0, row = 0;
  uint32_t colour = 0;
  std::string name;
  in.integer(&id) && in.integer(&row);
  if (in.error) return in.error;
  const bool by_name = owner->is_base_type_string(call, in.n);
  if (by_name) in.text(&name, 128);
  else in.dword(&colour);
  in.end();
  if (in.error) return in.error;
  const int checked = check_grid(owner, id);
  if (checked < 0) return fail(owner, call, CODE, checked, 0);
  if (by_name) {
    unsigned long value = 0;
    int converted = color_palette::string_to_rgb(name.c_str(), &value, 0);
    if (converted < 0) return code_result(owner, call, converted);
    colour = static_cast<uint32_t>(value);
  }
  return code_result(owner, call, sent(dialog_of(owner), id, 3358, static_cast<WPARAM>(row), static_cast<LPARAM>(colour)));
}

int dialog_module::sk_data_control_set_row_data(script* owner, sp_call_s* call) {
  int row = 0;
  uint32_t data = 0;
  return grid_call(owner, call, CODE, 0, [&](reader& in) { in.integer(&row) && in.dword(&data); },
                   [&](HWND d, int id) { return code_result(owner, call, sent(d, id, 3360, static_cast<WPARAM>(row), data)); });
}

int dialog_module::sk_data_control_set_row_height(script* owner, sp_call_s* call) {
  int row = 0;
  uint32_t height = 0;
  return grid_call(owner, call, CODE, 0, [&](reader& in) { in.integer(&row) && in.dword(&height); },
                   [&](HWND d, int id) { return code_result(owner, call, sent(d, id, 3362, static_cast<WPARAM>(row), height)); });
}

int dialog_module::sk_data_control_set_default_row_height(script* owner, sp_call_s* call) {
  int height = 0;
  return grid_call(owner, call, CODE, 0, [&](reader& in) { in.integer(&height); }, [&](HWND d, int id) {
    if (height < 3 || height > 400) return code_result(owner, call, ERROR_RANGE);
    return code_result(owner, call, sent(d, id, 3361, 0, height));
  });
}

namespace {

// 0 when the row lies in the grid; else the code + `step`, as last error.
int valid_row(script* owner, HWND dialog, int id, int row, int step) {
  const int rows = static_cast<int>(message::send_control(dialog, id, 3255, 0, 0));
  if (row >= 0 && row < rows) return 0;
  owner->set_last_error(ERROR_RANGE + step);
  return ERROR_RANGE + step;
}

}  // namespace

int dialog_module::sk_data_control_set_row_select_state(script* owner, sp_call_s* call) {
  int row = 0, state = 0;
  return grid_call(owner, call, CODE, 0, [&](reader& in) { in.integer(&row) && in.integer(&state); },
                   [&](HWND d, int id) {
                     int result = valid_row(owner, d, id, row, 2);
                     if (result < 0) return owner->set_return_code_value(call, result);
                     return code_result(owner, call, lb::multi_select_set_state(d, id, state, row));
                   });
}

int dialog_module::sk_data_control_set_row_selection(script* owner, sp_call_s* call) {
  int row = -1;
  return grid_call(owner, call, CODE, 0, [&](reader& in) { in.optional(&row); },
                   [&](HWND d, int id) { return code_result(owner, call, lb::select(d, id, row)); });
}

int dialog_module::sk_data_control_swap_rows(script* owner, sp_call_s* call) {
  int a = 0, b = 0;
  return grid_call(owner, call, CODE, 0, [&](reader& in) { in.integer(&a) && in.integer(&b); }, [&](HWND d, int id) {
    int result = valid_row(owner, d, id, a, 2);
    if (result >= 0) result = valid_row(owner, d, id, b, 3);
    if (result < 0) return owner->set_return_code_value(call, result);
    if (a == b) return code_result(owner, call, 0);
    return code_result(owner, call, dc_ctrl::swap_rows(d, id, a, b));
  });
}

// ---- Passwords ----

namespace {

// Caption and description into the request (the fields hold 127 and 511
// characters); the dialog; the answer as a text; every copy wiped.
int ask_password(script* owner, sp_call_s* call, uint32_t flags, bool remember_as_error) {
  reader in{owner, call};
  std::string caption, description;
  in.optional_text(&caption, 256) && in.optional_text(&description, 512);
  in.end();
  if (in.error) return in.error;
  dlg_pass_s request{};
  std::snprintf(request.caption, sizeof request.caption, "%s", caption.c_str());
  std::snprintf(request.description, sizeof request.description, "%s", description.c_str());
  request.flags = flags;
  int result = password_query::get_password(&request);
  if (result < 0) {
    explicit_bzero(&request, sizeof request);
    return fail(owner, call, TEXT, result, 0);
  }
  result = owner->set_return_value(call, request.password);
  if (remember_as_error) owner->set_last_error(request.remember);
  explicit_bzero(&request, sizeof request);
  return result;
}

}  // namespace

int dialog_module::sk_password_box(script* o, sp_call_s* c) { return ask_password(o, c, 0, false); }
int dialog_module::sk_password_remember_box(script* o, sp_call_s* c) {
  return ask_password(o, c, password_query::OFFER_REMEMBER, true);
}
int dialog_module::sk_passcode_box(script* o, sp_call_s* c) { return ask_password(o, c, password_query::PASSCODE, false); }

int dialog_module::sk_password_username_box(script* owner, sp_call_s* call) {
  reader in{owner, call};
  std::string caption, description, user;
  int with_domain = 0;
  in.optional_text(&caption, 256) && in.optional_text(&description, 512) && in.optional_text(&user, 256) &&
      in.optional(&with_domain);
  in.end();
  if (in.error) return in.error;
  dlg_pass_s request{};
  std::snprintf(request.caption, sizeof request.caption, "%s", caption.c_str());
  std::snprintf(request.description, sizeof request.description, "%s", description.c_str());
  std::snprintf(request.user_name, sizeof request.user_name, "%s", user.c_str());
  request.flags = with_domain ? password_query::ASK_DOMAIN : password_query::ASK_USER;
  int result = password_query::get_password(&request);
  if (result < 0) {
    explicit_bzero(&request, sizeof request);
    return fail(owner, call, ARRAY, result, 0);
  }
  result = owner->set_return_cluster_pair(call, "Username", request.user_name, 0);
  if (result >= 0) result = owner->set_return_cluster_pair(call, "Password", request.password, 0);
  if (result >= 0 && with_domain) result = owner->set_return_cluster_pair(call, "Domain", request.domain, 0);
  explicit_bzero(&request, sizeof request);
  return result;
}

int dialog_module::sk_password_change_box(script* owner, sp_call_s* call) {
  reader in{owner, call};
  std::string current, caption, description;
  in.text(&current, 64) && in.optional_text(&caption, 256) && in.optional_text(&description, 512);
  in.end();
  if (in.error) {
    explicit_bzero(current.data(), current.size());
    return in.error;
  }
  dlg_pass_s request{};
  std::snprintf(request.current_password, sizeof request.current_password, "%s", current.c_str());
  explicit_bzero(current.data(), current.size());
  std::snprintf(request.caption, sizeof request.caption, "%s", caption.c_str());
  std::snprintf(request.description, sizeof request.description, "%s", description.c_str());
  int result = password_query::change_password(&request);
  if (result < 0) {
    explicit_bzero(&request, sizeof request);
    return fail(owner, call, TEXT, result, 0);
  }
  result = owner->set_return_value(call, request.password);
  explicit_bzero(&request, sizeof request);
  return result;
}
