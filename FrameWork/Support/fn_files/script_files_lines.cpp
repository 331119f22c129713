// Lines, segments and positions inside the text documents of scripts
// (Mapped Text Objects, Edit Objects and edit windows): counting,
// measuring, testing, inserting, deleting and replacing lines; reading and
// writing segments; byte offsets; stored and tab-expanded columns.
#include <cstring>
#include <string>
#include <vector>

#include "FrameWork/Support/core/mb.h"
#include "FrameWork/Support/core/result_codes.h"
#include "FrameWork/Support/core/work_buffers.h"
#include "FrameWork/Support/documents/edit_data_exchange.h"
#include "FrameWork/Support/documents/mapped_data.h"
#include "FrameWork/Support/fn_files/script_files_detail.h"
#include "FrameWork/Support/script/script.h"
#include "FrameWork/Support/script/script_call.h"
#include "FrameWork/Support/script/script_handles.h"

namespace {

constexpr int NOT_A_LINE_OBJECT = static_cast<int>(0x85000006u);
constexpr int NOT_A_LINE_READER = static_cast<int>(0x80000006u);
constexpr int BAD_LINE = static_cast<int>(0x80000057u);
constexpr int BAD_LINE_BARE = 87;
constexpr int POSITION_RANGE = static_cast<int>(0x87000002u);
constexpr int TAB_RANGE = static_cast<int>(0x87000003u);
constexpr int SEGMENT_BUFFER = 0x200000;
constexpr int SEGMENT_LIMIT = 0x1FFFFF;
constexpr int STRING_FORM_LIMIT = 0xFFFFF;
constexpr char TAB_FILL = 0x08;

// Sets the document's silent flag for the length of one call and puts back
// what was there.
class silent_for_call {
 public:
  explicit silent_for_call(mapped_data* document)
      : document_(document), was_silent_((document->state & MD_MAP_SILENT) != 0) {
    document_->state |= MD_MAP_SILENT;
  }
  ~silent_for_call() {
    if (!was_silent_) document_->state &= ~MD_MAP_SILENT;
  }
  silent_for_call(const silent_for_call&) = delete;
  silent_for_call& operator=(const silent_for_call&) = delete;

 private:
  mapped_data* document_;
  bool was_silent_;
};

// The stored columns of an exchange's single-range selection; false when
// the selection is not one range.
bool linear_selection(const edit_data_exchange& exchange, edit_area_s* area) {
  if (exchange.select_mode != 1 || exchange.selection == nullptr) return false;
  const edx_select_s& entry = exchange.selection[0];
  *area = {entry.start_column, entry.start_line, entry.end_column, entry.end_line};
  if (exchange.document->is_tabbed()) {
    exchange.document->realized_to_native_position(area->start_y, area->start_x, &area->start_x);
    exchange.document->realized_to_native_position(area->end_y, area->end_x, &area->end_x);
  }
  return true;
}

}  // namespace

// ---- Counting and measuring ----

int script::get_line_count(sp_call_s* call) {
  void* handle = nullptr;
  int n = 0;
  int result = get_parameter(call, &n, &handle);
  if (result < 0 || (result = check_last_parameter(call, n)) < 0) return result;
  mapped_data* document = find_text_document(handle, nullptr);
  if (document == nullptr) {
    set_last_error(NOT_A_LINE_OBJECT);
    return set_return_value(call, -1);
  }
  return set_return_value(call, static_cast<int>(document->line_count));
}

int script::get_line_size(sp_call_s* call) {
  void* handle = nullptr;
  int n = 0;
  int line = 0, realized = 0;
  int result = get_parameter(call, &n, &handle);
  if (result < 0 || (result = get_parameter(call, &n, &line)) < 0) return result;
  if ((result = get_optional_parameter(call, &n, &realized)) < 0) return result;
  if ((result = check_last_parameter(call, n)) < 0) return result;
  mapped_data* document = find_text_document(handle, nullptr);
  if (document == nullptr) {
    set_last_error(NOT_A_LINE_OBJECT);
    return set_return_value(call, -1);
  }
  if (!document->is_valid_index(line)) {
    set_last_error(BAD_LINE_BARE);
    set_last_error("%s", "Bad Line Index");
    return set_return_value(call, -1);
  }
  int size = 0;
  int outcome = realized != 0 ? document->get_realized_data_size(line, &size)
                              : document->get_native_data_size(line, &size, nullptr);
  if (outcome < 0) {
    set_last_error(outcome);
    return set_return_value(call, -1);
  }
  return set_return_value(call, size);
}

int script::is_blank_line(sp_call_s* call) {
  void* handle = nullptr;
  int n = 0;
  int line = 0;
  int result = get_parameter(call, &n, &handle);
  if (result < 0 || (result = get_parameter(call, &n, &line)) < 0) return result;
  if ((result = check_last_parameter(call, n)) < 0) return result;
  mapped_data* document = find_text_document(handle, nullptr);
  if (document == nullptr) {
    set_last_error(NOT_A_LINE_OBJECT);
    return set_return_value(call, 0);
  }
  if (!document->is_valid_index(line)) {
    set_last_error(BAD_LINE_BARE);
    set_last_error("%s", "Bad Line Index");
    return set_return_value(call, 0);
  }
  int outcome = document->is_blank_line(line);
  if (outcome < 0) set_last_error(outcome);
  return set_return_value(call, outcome == 1 ? 1 : 0);
}

int script::move_to_non_blank_line(sp_call_s* call) {
  void* handle = nullptr;
  int n = 0;
  int line = 0, backward = 0;
  int result = get_parameter(call, &n, &handle);
  if (result < 0 || (result = get_parameter(call, &n, &line)) < 0) return result;
  if ((result = get_optional_parameter(call, &n, &backward)) < 0) return result;
  if ((result = check_last_parameter(call, n)) < 0) return result;
  mapped_data* document = find_text_document(handle, nullptr);
  if (document == nullptr) {
    set_last_error(NOT_A_LINE_OBJECT);
    return set_return_value(call, static_cast<uint32_t>(NOT_A_LINE_OBJECT));
  }
  if (!document->is_valid_index(line)) {
    set_last_error(BAD_LINE_BARE);
    set_last_error("%s", "Bad Line Index");
    return set_return_value(call, 0);
  }
  int step = backward != 0 ? -1 : 1;
  for (; line >= 0 && line < document->line_count; line += step) {
    int blank = document->is_blank_line(line);
    if (blank < 0) {
      set_last_error(blank);
      return set_return_value(call, blank);
    }
    if (blank == 0) return set_return_value(call, line);
  }
  set_last_error(ERROR_EOD);
  return set_return_value(call, static_cast<uint32_t>(ERROR_EOD));
}

// ---- Inserting, deleting and replacing (Mapped Text Objects only) ----

// The handle, the line and the text of InsertLine and ReplaceLine.
int script::line_text_parameters(sp_call_s* call, mapped_data** document, int* line, char** text) {
  void* handle = nullptr;
  int n = 0;
  int result = get_parameter(call, &n, &handle);
  if (result < 0 || (result = get_parameter(call, &n, line)) < 0) return result;
  *text = get_parameter_as_astring(call, &n, &result);
  if (*text == nullptr) return result;
  if ((result = check_last_parameter(call, n)) < 0) return result;
  find_text_document(nullptr, nullptr);  // the kinds' checks are in place
  *document = find_mapped_text_object(handle);
  return 0;
}

int script::bad_line_result(sp_call_s* call, const char* message) {
  set_last_error(BAD_LINE);
  set_last_error("%s", message);
  return set_return_value(call, static_cast<uint32_t>(BAD_LINE));
}

int script::insert_line(sp_call_s* call) {
  mapped_data* document = nullptr;
  int line = 0;
  char* text = nullptr;
  int result = line_text_parameters(call, &document, &line, &text);
  if (result < 0) return result;
  if (document == nullptr) {
    set_last_error(NOT_A_LINE_OBJECT);
    return set_return_value(call, static_cast<uint32_t>(NOT_A_LINE_OBJECT));
  }
  if (line == -1) line = document->line_count;
  else if (!document->is_valid_index(line)) return bad_line_result(call, "Bad Line Index");
  return set_return_value(call, static_cast<uint32_t>(document->insert_line(line, text)));
}

int script::replace_line(sp_call_s* call) {
  mapped_data* document = nullptr;
  int line = 0;
  char* text = nullptr;
  int result = line_text_parameters(call, &document, &line, &text);
  if (result < 0) return result;
  if (document == nullptr) {
    set_last_error(NOT_A_LINE_OBJECT);
    return set_return_value(call, static_cast<uint32_t>(NOT_A_LINE_OBJECT));
  }
  if (line == -1) line = document->line_count;
  else if (!document->is_valid_index(line)) return bad_line_result(call, "Bad Line Index");
  return set_return_value(call, static_cast<uint32_t>(document->write_line(line, text, nullptr)));
}

int script::delete_line(sp_call_s* call) {
  void* handle = nullptr;
  int n = 0;
  int line = 0, count = 1;
  int result = get_parameter(call, &n, &handle);
  if (result < 0 || (result = get_parameter(call, &n, &line)) < 0) return result;
  if ((result = get_optional_parameter(call, &n, &count)) < 0) return result;
  if ((result = check_last_parameter(call, n)) < 0) return result;
  find_text_document(nullptr, nullptr);
  mapped_data* document = find_mapped_text_object(handle);
  if (document == nullptr) {
    set_last_error(NOT_A_LINE_OBJECT);
    return set_return_value(call, static_cast<uint32_t>(NOT_A_LINE_OBJECT));
  }
  if (!document->is_valid_index(line)) return bad_line_result(call, "Bad Line Index");
  if (count < 0) return bad_line_result(call, "Line Count Cannot be Negative");
  // A count of 0 passes only where the line before exists.
  if (!document->is_valid_index(line + count - 1)) return bad_line_result(call, "Line Count Out of Range");
  return set_return_value(call, static_cast<uint32_t>(document->delete_lines(line, count)));
}

// ---- Segments ----

int script::read_segment(sp_call_s* call) {
  void* handle = nullptr;
  int n = 0;
  int result = get_parameter(call, &n, &handle);
  if (result < 0) return result;
  bool positions = !is_last_parameter(call, n);
  edit_area_s area{};
  int mode = 1;
  if (positions) {
    if ((result = get_parameter(call, &n, &area.start_x)) < 0 || (result = get_parameter(call, &n, &area.start_y)) < 0 ||
        (result = get_parameter(call, &n, &area.end_x)) < 0 || (result = get_parameter(call, &n, &area.end_y)) < 0)
      return result;
    if ((result = get_optional_parameter(call, &n, &mode)) < 0) return result;
  }
  if ((result = check_last_parameter(call, n)) < 0) return result;
  find_text_document(nullptr, nullptr);
  int kind = handle != nullptr ? get_object_type(handle) : -1;
  mapped_data* document = nullptr;
  edit_target target;
  if (kind == SL_HANDLE_MAPPED_TEXT) {
    if ((document = find_mapped_text_object(handle)) == nullptr) {
      mb::internal("script::read_segment", 1, -1);
      return ERROR_CONDITION;
    }
    if (!positions) {
      // The four positions are required of a document.
      set_parameter_error(1, "expected int value");
      return SP_ERROR_MISSING;
    }
  } else if (edit_data_exchange* exchange = target.find(*this, handle, true)) {
    document = exchange->document;
    if (document == nullptr) {
      set_last_error(NOT_A_LINE_READER);
      return set_return_value(call, "");
    }
    if (!positions && !linear_selection(*exchange, &area)) {
      set_last_error(ERROR_CONTEXT);
      return set_return_value(call, "");
    }
  } else if (kind == SL_HANDLE_EDIT) {
    mb::internal("script::read_segment", 2, -1);
    return ERROR_CONDITION;
  } else {
    set_last_error(NOT_A_LINE_READER);
    return set_return_value(call, "");
  }
  static thread_local std::vector<char> text(SEGMENT_BUFFER);
  text[0] = 0;
  int size = SEGMENT_LIMIT;
  int outcome;
  {
    silent_for_call quiet(document);
    outcome = document->read_segment(area.start_x, area.start_y, area.end_x, area.end_y, text.data(), &size,
                                     static_cast<uint32_t>(mode) & (MD_SEGMENT_CR | MD_SEGMENT_CRLF));
  }
  if (outcome < 0) {
    set_last_error(outcome);
    return set_return_value(call, "");
  }
  text[static_cast<size_t>(size >= 0 && size < SEGMENT_BUFFER ? size : SEGMENT_LIMIT)] = 0;
  return set_return_value(call, text.data());
}

int script::write_segment(sp_call_s* call) {
  void* handle = nullptr;
  int n = 0;
  int result = get_parameter(call, &n, &handle);
  if (result < 0) return result;
  char* text = get_parameter_as_astring(call, &n, &result);
  if (text == nullptr) return result;
  bool positions = !is_last_parameter(call, n);
  edit_area_s area{};
  if (positions) {
    if ((result = get_parameter(call, &n, &area.start_x)) < 0 || (result = get_parameter(call, &n, &area.start_y)) < 0)
      return result;
    area.end_x = area.start_x;
    area.end_y = area.start_y;
    if (!is_last_parameter(call, n)) {
      if ((result = get_parameter(call, &n, &area.end_x)) < 0 || (result = get_parameter(call, &n, &area.end_y)) < 0)
        return result;
    }
  }
  if ((result = check_last_parameter(call, n)) < 0) return result;
  find_text_document(nullptr, nullptr);
  int kind = handle != nullptr ? get_object_type(handle) : -1;
  if (kind < 0) {
    set_last_error(NOT_A_LINE_OBJECT);
    return set_return_value(call, static_cast<uint32_t>(NOT_A_LINE_OBJECT));
  }
  if (kind == SL_HANDLE_MAPPED_TEXT) {
    mapped_data* document = find_mapped_text_object(handle);
    if (document == nullptr) {
      mb::internal("script::write_segment", 1, -1);
      return ERROR_CONDITION;
    }
    if (!positions) {
      set_parameter_error(2, "expected int value");
      return SP_ERROR_MISSING;
    }
    md_segment_s segment{};
    segment.region = area;
    segment.text = text;
    int outcome;
    {
      silent_for_call quiet(document);
      outcome = document->write_segment(&segment);
    }
    if (outcome < 0) set_last_error(outcome);
    return set_return_value(call, static_cast<uint32_t>(outcome));
  }
  if (kind != SL_HANDLE_EDIT) {
    set_last_error(NOT_A_LINE_READER);
    return set_return_value(call, static_cast<uint32_t>(NOT_A_LINE_READER));
  }
  edit_data_exchange* exchange = find_edx_object(handle);
  if (exchange == nullptr) {
    mb::internal("script::write_segment", 2, -1);
    return ERROR_CONDITION;
  }
  if (exchange->document == nullptr) {
    set_last_error(NOT_A_LINE_READER);
    return set_return_value(call, static_cast<uint32_t>(NOT_A_LINE_READER));
  }
  if (!positions && !linear_selection(*exchange, &area)) {
    set_last_error(ERROR_CONTEXT);
    return set_return_value(call, 0u);
  }
  exchange->set_segment(&area);
  exchange->segment.text = text;
  int outcome;
  {
    silent_for_call quiet(exchange->document);
    outcome = exchange->write_segment();
    // One call is one edit transaction.
    exchange->transaction_close();
  }
  exchange->segment.text = const_cast<char*>("");
  set_last_error(outcome);
  return set_return_value(call, static_cast<uint32_t>(outcome));
}

// ---- Positions ----

int script::get_absolute_file_position(sp_call_s* call) {
  void* handle = nullptr;
  int n = 0;
  int column = 0, line = 0;
  int result = get_parameter(call, &n, &handle);
  if (result < 0 || (result = get_parameter(call, &n, &column)) < 0 || (result = get_parameter(call, &n, &line)) < 0)
    return result;
  if ((result = check_last_parameter(call, n)) < 0) return result;
  mapped_data* document = find_text_document(handle, nullptr);
  if (document == nullptr) {
    set_last_error(NOT_A_LINE_OBJECT);
    return set_return_value(call, -1);
  }
  // Each line end counts as CR LF, whatever the file held.
  int64_t position = 0;
  int outcome = line < 0 ? ERROR_EOD : document->get_abs_character_position(column, line, &position, 2);
  if (outcome < 0) {
    set_last_error(outcome);
    return set_return_value(call, -1);
  }
  return set_return_value(call, static_cast<int>(position));
}

// The handle form of NativeToRealized and RealizedToNative.
int script::document_column(sp_call_s* call, bool to_realized) {
  void* handle = nullptr;
  int n = 0;
  int line = 0, position = 0;
  int result = get_parameter(call, &n, &handle);
  if (result < 0 || (result = get_parameter(call, &n, &line)) < 0 || (result = get_parameter(call, &n, &position)) < 0)
    return result;
  if ((result = check_last_parameter(call, n)) < 0) return result;
  mapped_data* document = find_text_document(handle, nullptr);
  if (document == nullptr) {
    set_last_error(NOT_A_LINE_OBJECT);
    return set_return_value(call, static_cast<uint32_t>(NOT_A_LINE_OBJECT));
  }
  if (!document->is_valid_index(line)) {
    set_last_error(ERROR_RANGE);
    set_last_error("%s", "Bad Line Index");
    return set_return_value(call, static_cast<uint32_t>(ERROR_RANGE));
  }
  int column = 0;
  int outcome = to_realized ? document->native_to_realized_position(line, position, &column)
                            : document->realized_to_native_position(line, position, &column);
  if (outcome < 0) {
    set_last_error(outcome);
    return set_return_value(call, outcome);
  }
  return set_return_value(call, column);
}

namespace {

int column_error(script* s, sp_call_s* call, int code, const char* message) {
  s->set_last_error(code);
  if (message != nullptr) s->set_last_error("%s", message);
  return s->set_return_value(call, static_cast<uint32_t>(code));
}

}  // namespace

int script::native_to_realized(sp_call_s* call) {
  if (!is_base_type_astring(call, 0)) return document_column(call, true);
  std::string line(STRING_FORM_LIMIT, '\0');
  int n = 0;
  int position = 0, tab_size = 8;
  int result = get_parameter(call, &n, line.data(), STRING_FORM_LIMIT);
  if (result < 0 || (result = get_parameter(call, &n, &position)) < 0) return result;
  if ((result = get_optional_parameter(call, &n, &tab_size)) < 0) return result;
  if ((result = check_last_parameter(call, n)) < 0) return result;
  int length = static_cast<int>(std::strlen(line.c_str()));
  if (position >= STRING_FORM_LIMIT) return column_error(this, call, POSITION_RANGE, "Excceds maximum size of internal buffer");
  if (position > length + 1) return column_error(this, call, POSITION_RANGE, "Excceds end of provided string");
  if (tab_size == -1) tab_size = 8;
  if (tab_size < 2 || tab_size > 48) return column_error(this, call, TAB_RANGE, "Tab stops can only be from 2 rto 48");
  text_buffer expanded;
  std::memcpy(expanded.text, line.c_str(), static_cast<size_t>(length) + 1);
  int outcome = expanded.expand_tabs(tab_size, TAB_FILL);
  if (outcome < 0) return column_error(this, call, outcome, nullptr);
  int column = 0;
  mapped_data::native_to_realized_position(expanded.text, position < 0 ? 0 : position, &column);
  return set_return_value(call, column);
}

int script::realized_to_native(sp_call_s* call) {
  if (!is_base_type_astring(call, 0)) return document_column(call, false);
  int n = 0;
  int result = 0;
  char* text = get_parameter_as_astring(call, &n, &result);
  if (text == nullptr) return result;
  int position = 0;
  if ((result = get_parameter(call, &n, &position)) < 0) return result;
  if ((result = check_last_parameter(call, n)) < 0) return result;
  int length = static_cast<int>(std::strlen(text));
  if (position < 0 || position >= STRING_FORM_LIMIT || position >= length) {
    set_last_error(ERROR_RANGE);
    return set_return_value(call, static_cast<uint32_t>(ERROR_RANGE));
  }
  // A column inside a tab's fill gives the character after the tab.
  int fills = 0;
  for (int i = 1; i <= position; ++i)
    if (text[i] == TAB_FILL) ++fills;
  return set_return_value(call, position - fills + (text[position] == TAB_FILL ? 1 : 0));
}
