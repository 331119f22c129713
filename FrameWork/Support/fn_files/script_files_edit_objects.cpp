// Edit objects of scripts: the document, caret and selection of an edit
// window, reached through a registered Edit Object or through the window's
// own handle (the window fills a block for the one call), read and steered.
#include <cstring>
#include <ctime>
#include <new>
#include <string>

#include "FrameWork/Support/core/result_codes.h"
#include "FrameWork/Support/core/window_message.h"
#include "FrameWork/Support/documents/edit_data_exchange.h"
#include "FrameWork/Support/documents/mapped_data.h"
#include "FrameWork/Support/files/file_path.h"
#include "FrameWork/Support/fn_files/script_files_detail.h"
#include "FrameWork/Support/script/script.h"
#include "FrameWork/Support/script/script_call.h"

// ---- Finding the edit object ----

edit_target::~edit_target() {
  if (filled == nullptr) return;
  // What the call changed stays with the block; the document is the window's.
  filled->flags &= ~(EDX_SELECT_CHANGED | EDX_CARET_CHANGED | EDX_OWNS_DOCUMENT);
  delete filled;
}

edit_data_exchange* edit_target::from_window(const void* handle) {
  if (handle == nullptr) return nullptr;
  auto* block = new (std::nothrow) edit_data_exchange;
  if (block == nullptr) return nullptr;
  HWND window = static_cast<HWND>(const_cast<void*>(handle));
  bool answered = message::edit_get_edx(window, block) == 0 && edit_data_exchange::is_valid_class(block) &&
                  block->document != nullptr && mapped_data::is_valid_class(block->document);
  if (!answered) {
    // Whatever a window that did not answer left in the block is not ours
    // to act on.
    block->flags = 0;
    block->document = nullptr;
    block->initialize();
    delete block;
    return nullptr;
  }
  filled = block;
  return block;
}

edit_data_exchange* edit_target::find(script& owner, const void* handle, bool window_first) {
  if (window_first && (exchange = from_window(handle)) != nullptr) return exchange;
  if ((exchange = owner.find_edx_object(handle)) != nullptr) return exchange;
  if (!window_first) exchange = from_window(handle);
  return exchange;
}

namespace {

constexpr int NOT_FOUND = static_cast<int>(0x85000006u);
constexpr int ARRAY_SELECT = 3;
constexpr int LAST_CLUE = 13;
constexpr int LAST_MODE = 4;

// What a function gives when its handle names no edit object.
enum missing_value { MISSING_MINUS_ONE, MISSING_ZERO, MISSING_TEXT, MISSING_HANDLE, MISSING_CODE };

int missing(script* s, sp_call_s* call, missing_value value) {
  s->set_last_error(NOT_FOUND);
  switch (value) {
    case MISSING_MINUS_ONE: return s->set_return_value(call, -1);
    case MISSING_ZERO: return s->set_return_value(call, 0);
    case MISSING_TEXT: return s->set_return_value(call, "");
    case MISSING_HANDLE: return s->set_return_value(call, static_cast<void*>(nullptr));
    case MISSING_CODE: break;
  }
  return s->set_return_value(call, static_cast<uint32_t>(NOT_FOUND));
}

// Reads the edit object's handle and, when `value` is given, one optional
// int (given tells whether it was there); no further parameter.
int edit_parameters(script* s, sp_call_s* call, void** handle, int* value, bool* given) {
  int n = 0;
  int result = s->get_parameter(call, &n, handle);
  if (result < 0) return result;
  if (value != nullptr) {
    result = s->get_optional_parameter(call, &n, value);
    if (result < 0) return result;
    *given = result == 0;
  }
  return s->check_last_parameter(call, n);
}

// An edit object can be lent without a document; the functions that read
// the document treat it as missing.
edit_data_exchange* with_document(edit_data_exchange* exchange) {
  return exchange != nullptr && exchange->document != nullptr ? exchange : nullptr;
}

// A handler that reads one value of an edit object: the handle and no
// further parameter; `absent` when no edit object (with a document, when
// `need_document`) answers to it, else what `read` gives.
template <typename Read>
int edit_value(script* s, sp_call_s* call, missing_value absent, bool need_document, Read read) {
  void* handle = nullptr;
  int result = edit_parameters(s, call, &handle, nullptr, nullptr);
  if (result < 0) return result;
  edit_target target;
  edit_data_exchange* exchange = target.find(*s, handle, false);
  if (need_document) exchange = with_document(exchange);
  if (exchange == nullptr) return missing(s, call, absent);
  return s->set_return_value(call, read(*exchange));
}

// Empties the selection: no entries, no mode, no clue; the window learns it.
void clear_selection(edit_data_exchange* exchange) {
  exchange->select_count = 0;
  exchange->select_mode = 0;
  exchange->select_sub_mode = 0;
  exchange->flags |= EDX_SELECT_CHANGED;
}

}  // namespace

// ---- Caret and last position ----

int script::get_caret_x_position(sp_call_s* call) {
  void* handle = nullptr;
  int display = 0;
  bool given = false;
  int result = edit_parameters(this, call, &handle, &display, &given);
  if (result < 0) return result;
  edit_target target;
  edit_data_exchange* exchange = target.find(*this, handle, false);
  if (exchange == nullptr) return missing(this, call, MISSING_MINUS_ONE);
  return set_return_value(call, display != 0 ? exchange->caret_column : exchange->edit_column);
}

int script::get_caret_y_position(sp_call_s* call) {
  return edit_value(this, call, MISSING_MINUS_ONE, false, [](edit_data_exchange& e) { return e.edit_line; });
}

int script::get_last_x_position(sp_call_s* call) {
  return edit_value(this, call, MISSING_MINUS_ONE, false, [](edit_data_exchange& e) {
    return e.segment.end_column_after;
  });
}

int script::get_last_y_position(sp_call_s* call) {
  return edit_value(this, call, MISSING_MINUS_ONE, false, [](edit_data_exchange& e) {
    return e.segment.end_line_after;
  });
}

int script::set_caret_position(sp_call_s* call) {
  void* handle = nullptr;
  int n = 0;
  int x = 0, y = 0;
  int result = get_parameter(call, &n, &handle);
  if (result < 0 || (result = get_parameter(call, &n, &x)) < 0 || (result = get_parameter(call, &n, &y)) < 0)
    return result;
  if ((result = check_last_parameter(call, n)) < 0) return result;
  edit_target target;
  edit_data_exchange* exchange = target.find(*this, handle, false);
  if (exchange == nullptr) return missing(this, call, MISSING_CODE);
  // The exchange refuses quietly: its failure is the script's to see.
  exchange->flags |= EDX_SILENT;
  int outcome = exchange->set_caret_position(x, y);
  if (outcome < 0) {
    set_last_error(outcome);
    return set_return_value(call, static_cast<uint32_t>(outcome));
  }
  return set_return_value(call, 0u);
}

// ---- The document ----

int script::get_edit_object_change_count(sp_call_s* call) {
  void* handle = nullptr;
  int total = 0;
  bool given = false;
  int result = edit_parameters(this, call, &handle, &total, &given);
  if (result < 0) return result;
  edit_target target;
  edit_data_exchange* exchange = with_document(target.find(*this, handle, false));
  if (exchange == nullptr) return missing(this, call, MISSING_CODE);
  const mapped_data* document = exchange->document;
  return set_return_value(call, total != 0 ? document->total_edits : document->edits_since_save);
}

int script::get_edit_object_elapsed_time(sp_call_s* call) {
  void* handle = nullptr;
  int result = edit_parameters(this, call, &handle, nullptr, nullptr);
  if (result < 0) return result;
  edit_target target;
  edit_data_exchange* exchange = with_document(target.find(*this, handle, false));
  if (exchange == nullptr) return missing(this, call, MISSING_CODE);
  int64_t now = static_cast<int64_t>(std::time(nullptr));
  return set_return_value(call, static_cast<int>(now - static_cast<int64_t>(exchange->document->time_opened)));
}

int script::get_edit_object_filename(sp_call_s* call) {
  return edit_value(this, call, MISSING_TEXT, true, [](edit_data_exchange& e) { return e.document->get_filename(); });
}

int script::get_edit_object_file_type(sp_call_s* call) {
  return edit_value(this, call, MISSING_ZERO, true, [](edit_data_exchange& e) {
    return static_cast<int>(e.document->file_type);
  });
}

int script::get_edit_object_name(sp_call_s* call) {
  void* handle = nullptr;
  int result = edit_parameters(this, call, &handle, nullptr, nullptr);
  if (result < 0) return result;
  edit_target target;
  edit_data_exchange* exchange = with_document(target.find(*this, handle, false));
  if (exchange == nullptr) return missing(this, call, MISSING_TEXT);
  const mapped_data* document = exchange->document;
  char name[PATH_SIZE];
  if (document->get_filename()[0] != 0) {
    std::snprintf(name, sizeof name, "%s", document->get_filename());
    file::get_filename(name);
  } else if (document->untitled_number != 0) {
    std::snprintf(name, sizeof name, "Untitled: %u", document->untitled_number);
  } else {
    std::snprintf(name, sizeof name, "%s", "(untitled)");
  }
  return set_return_value(call, name);
}

// ---- The edit object itself ----

int script::get_edit_object_type(sp_call_s* call) {
  return edit_value(this, call, MISSING_ZERO, false, [](edit_data_exchange& e) {
    // The type word is the caller word the window fills after its handle.
    return e.caller_word_1;
  });
}

int script::get_edit_object_window(sp_call_s* call) {
  return edit_value(this, call, MISSING_HANDLE, false, [](edit_data_exchange& e) {
    return static_cast<void*>(e.window);
  });
}

// ---- The selection ----

int script::get_select_clue(sp_call_s* call) {
  return edit_value(this, call, MISSING_MINUS_ONE, false, [](edit_data_exchange& e) { return e.select_sub_mode; });
}

int script::get_select_count(sp_call_s* call) {
  return edit_value(this, call, MISSING_CODE, false, [](edit_data_exchange& e) { return e.select_count; });
}

int script::get_select_mode(sp_call_s* call) {
  return edit_value(this, call, MISSING_CODE, false, [](edit_data_exchange& e) { return e.select_mode; });
}

namespace {

enum select_field { START_X, START_Y, END_X, END_Y };

// One field of a selection entry: the index is required in array mode and
// refused in every other; x positions come back as stored columns.
int select_field_value(script* s, sp_call_s* call, select_field field) {
  void* handle = nullptr;
  int index = 0;
  bool given = false;
  int result = edit_parameters(s, call, &handle, &index, &given);
  if (result < 0) return result;
  edit_target target;
  edit_data_exchange* exchange = target.find(*s, handle, false);
  if (exchange == nullptr) return missing(s, call, MISSING_CODE);
  if (exchange->select_mode == ARRAY_SELECT) {
    if (!given) {
      s->set_last_error(ERROR_CONTEXT);
      return s->set_return_value(call, -1);
    }
    if (index < 0 || index >= exchange->select_count) {
      s->set_last_error(ERROR_RANGE);
      return s->set_return_value(call, -1);
    }
  } else if (given) {
    s->set_last_error(ERROR_CONTEXT);
    return s->set_return_value(call, -1);
  } else {
    index = 0;
  }
  const edx_select_s& entry = exchange->selection != nullptr ? exchange->selection[index] : exchange->inline_entry;
  int line = field == START_X || field == START_Y ? entry.start_line : entry.end_line;
  if (field == START_Y || field == END_Y) return s->set_return_value(call, line);
  int x = field == START_X ? entry.start_column : entry.end_column;
  if (exchange->document != nullptr && exchange->document->is_tabbed()) exchange->document->realized_to_native_position(line, x, &x);
  return s->set_return_value(call, x);
}

}  // namespace

int script::get_select_start_x_position(sp_call_s* call) { return select_field_value(this, call, START_X); }
int script::get_select_start_y_position(sp_call_s* call) { return select_field_value(this, call, START_Y); }
int script::get_select_end_x_position(sp_call_s* call) { return select_field_value(this, call, END_X); }
int script::get_select_end_y_position(sp_call_s* call) { return select_field_value(this, call, END_Y); }

int script::set_select_area(sp_call_s* call) {
  void* handle = nullptr;
  int n = 0;
  int result = get_parameter(call, &n, &handle);
  if (result < 0) return result;
  bool positions = !is_last_parameter(call, n);
  int value[4] = {0, 0, 0, 0};
  if (positions)
    for (int& v : value)
      if ((result = get_parameter(call, &n, &v)) < 0) return result;
  if ((result = check_last_parameter(call, n)) < 0) return result;
  edit_target target;
  edit_data_exchange* exchange = target.find(*this, handle, false);
  if (exchange == nullptr) return missing(this, call, MISSING_CODE);
  if (positions && value[0] >= 0 && value[1] >= 0 && value[2] >= 0 && value[3] >= 0)
    exchange->set_select(value[0], value[1], value[2], value[3], 1, 0);
  else
    clear_selection(exchange);
  return set_return_value(call, 0u);
}

int script::set_select_clue(sp_call_s* call) {
  void* handle = nullptr;
  int n = 0;
  int clue = 0;
  int result = get_parameter(call, &n, &handle);
  if (result < 0 || (result = get_parameter(call, &n, &clue)) < 0) return result;
  if ((result = check_last_parameter(call, n)) < 0) return result;
  // The value is tested before the edit object is looked for.
  if (clue < 0 || clue > LAST_CLUE) {
    set_last_error(ERROR_RANGE);
    return set_return_value(call, static_cast<uint32_t>(ERROR_RANGE));
  }
  edit_target target;
  edit_data_exchange* exchange = target.find(*this, handle, false);
  if (exchange == nullptr) return missing(this, call, MISSING_CODE);
  exchange->select_sub_mode = clue;
  return set_return_value(call, 0u);
}

int script::set_select_mode(sp_call_s* call) {
  void* handle = nullptr;
  int n = 0;
  int mode = 0;
  int result = get_parameter(call, &n, &handle);
  if (result < 0 || (result = get_parameter(call, &n, &mode)) < 0) return result;
  if ((result = check_last_parameter(call, n)) < 0) return result;
  if (mode < 0 || mode > LAST_MODE) {
    set_last_error(ERROR_RANGE);
    return set_return_value(call, static_cast<uint32_t>(ERROR_RANGE));
  }
  edit_target target;
  edit_data_exchange* exchange = target.find(*this, handle, false);
  if (exchange == nullptr) return missing(this, call, MISSING_CODE);
  // Setting a mode marks no change; only clearing tells the window.
  if (mode == 0) clear_selection(exchange);
  else exchange->select_mode = mode;
  return set_return_value(call, 0u);
}

int script::update_edit_window(sp_call_s* call) {
  void* handle = nullptr;
  int result = edit_parameters(this, call, &handle, nullptr, nullptr);
  if (result < 0) return result;
  edit_target target;
  edit_data_exchange* exchange = target.find(*this, handle, false);
  if (exchange == nullptr) return missing(this, call, MISSING_CODE);
  exchange->update_window_as_required(0);
  return set_return_value(call, 0u);
}
