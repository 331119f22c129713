// Log functions of scripts, reading side: counts, messages and their
// properties, text, HTML and table forms, export and import, and the
// settings kept with a log (indent, file type, window, display).
#include <cstdio>
#include <cstring>
#include <string>
#include <vector>

#include "FrameWork/Support/core/field_text.h"
#include "FrameWork/Support/core/app_record.h"
#include "FrameWork/Support/core/message_log.h"
#include "FrameWork/Support/core/result_codes.h"
#include "FrameWork/Support/fn_general/script_functions.h"
#include "FrameWork/Support/script/script.h"
#include "FrameWork/Support/script/script_call.h"
#include "FrameWork/Support/core/string_pool.h"

namespace {

// Starting amount in log_change_indent, for scripts that give none.
constexpr int INDENT_STEP = 5;
// Largest change one call may ask for, in either direction: 40 and -40 pass, 41 is refused. It
// bounds the step only; the resulting indent is clamped separately against log::MAX_INDENT.
constexpr int INDENT_CHANGE_LIMIT = 40;
// Bit that log_display ORs into log_flags, so that the other flags of the log keep their state.
constexpr uint32_t LOG_FLAG_DISPLAY = 0x1;

// A shared string of the log, empty when absent.
std::string shared_text(class log* source, int index) {
  // Index 0 stands for no string, so the log is not asked for it.
  if (index == 0) return "";
  // The buffer is PATH_SIZE characters long whatever the text needs. Returning through c_str()
  // ends the result at the first NUL; returning the buffer itself would carry the zero padding
  // along.
  std::string text(log::PATH_SIZE, '\0');
  if (source->get_shared_string(index, text.data(), log::PATH_SIZE) < 0) return "";
  return text.c_str();
}

}  // namespace

// ---- Counting and reading ----

int script::log_get_message_count(sp_call_s* call) {
  // The position n is handed on by address from one parameter read to the next, so the order of
  // these calls is the order of the script's parameters.
  int n = 0;
  bool refused = false;
  class log* source = log_parameter(call, &n, &refused);
  int type = -1;
  int result = get_optional_parameter(call, &n, &type);
  // Parameter errors are returned as they are and come before the refused handle: a call with both
  // a bad handle and a surplus parameter reports the parameter.
  if (result >= 0) result = check_last_parameter(call, n);
  if (result < 0) return result;
  if (refused) return log_refused(call, SL_ERROR_BAD_HANDLE, SL_RESULT_CODE);
  return set_return_value(call, source->get_message_count(type));
}

// The log and message index that the per-message queries take, with the
// last-parameter check; null with *outcome set to what the handler returns.
class log* script::log_and_index(sp_call_s* call, int kind, int* index, int* outcome) {
  // The index is only read here, not checked against the log. Each caller finds out by asking the
  // log for the message and answers ERROR_RANGE itself.
  int n = 0;
  bool refused = false;
  class log* source = log_parameter(call, &n, &refused);
  int result = get_parameter(call, &n, index);
  if (result >= 0) result = check_last_parameter(call, n);
  if (result < 0) {
    *outcome = result;
    return nullptr;
  }
  // Callers take a null log to mean that *outcome holds their return value, so a null source has
  // to set it as well, even when the handle was not marked as refused.
  if (refused || source == nullptr) {
    *outcome = log_refused(call, SL_ERROR_BAD_HANDLE, kind);
    return nullptr;
  }
  return source;
}

int script::log_get_message(sp_call_s* call) {
  int index = 0, outcome = 0;
  class log* source = log_and_index(call, SL_RESULT_STRING, &index, &outcome);
  if (source == nullptr) return outcome;
  // The null pointer is the range check: there is no separate comparison of the index with the
  // message count.
  const char* text = source->get_message_pointer(index);
  if (text == nullptr) return log_refused(call, ERROR_RANGE, SL_RESULT_STRING);
  // The length is counted up to SL_LOG_MESSAGE_LIMIT at most, so a longer message is returned cut
  // at the limit instead of being refused.
  return set_return_value(call, text, static_cast<int>(strnlen(text, SL_LOG_MESSAGE_LIMIT)));
}

int script::log_get_message_type(sp_call_s* call) {
  int index = 0, outcome = 0;
  class log* source = log_and_index(call, SL_RESULT_CODE, &index, &outcome);
  if (source == nullptr) return outcome;
  log_entry_s entry;
  if (source->get_message_entry(index, &entry) < 0) return log_refused(call, ERROR_RANGE, SL_RESULT_CODE);
  // The type field also carries flag bits. The mask leaves the plain type, while the "Flags" pair
  // of log_entry_cluster shows the whole field.
  return set_return_value(call, entry.type & LOG_TYPE_MASK);
}

// The pairs of one message: the properties list or one row of the table.
int script::log_entry_cluster(sp_call_s* call, class log* source, int index, bool table) {
  // The index must be valid on entry, because the result of reading the entry is not examined
  // here. The properties handler tests the message pointer first, and the table handler stays
  // below the message count.
  log_entry_s e;
  source->get_message_entry(index, &e);
  // One list of pairs serves both forms, so a new field is added once with a key for each form, or
  // null where a form leaves it out. The value is an owned string, which keeps temporary texts
  // alive until the loop below has passed them on.
  struct pair_s {
    const char* list_key;   // null: not in the properties list
    const char* table_key;  // null: not in the table
    std::string value;
    bool quoted;            // texts are quoted, numbers stand as they are
  };
  // Always eight upper-case digits: 255 becomes 0x000000FF. With the prefix and the terminator
  // that takes 11 of the 16 characters.
  auto hex = [](uint32_t value) {
    char text[16];
    std::snprintf(text, sizeof text, "0x%08X", value);
    return std::string(text);
  };
  // The 64-bit parameter holds signed and unsigned 32-bit fields alike, so neither kind changes
  // its value on the way in.
  auto decimal = [](int64_t value) { return std::to_string(value); };
  // These fields have a fixed size, and a text may fill one without leaving room for a terminator.
  // Counting stops at the NUL or at the field's end, whichever comes first.
  auto field = [](const char* text, size_t size) { return std::string(text, strnlen(text, size)); };
  const char* message = source->get_message_pointer(index);
  // The order here is the order in which the pairs are returned. Some fields differ by form: an
  // offset of 255 is 0x000000FF under "CallerOffset" in the list and 255 under "c_offset" in the
  // table. The cast for "x_bias" makes 0xFFFFFFFF read as -1.
  std::vector<pair_s> pairs = {
      {"Message", "message", message ? message : "", true},
      {nullptr, "x_bias", decimal(static_cast<int32_t>(e.reserved)), false},
      {"Flags", "flags", hex(e.type), false},
      {"Type", nullptr, decimal(e.type & LOG_TYPE_MASK), false},
      {"SX", "s_x", decimal(e.sx), false},
      {"SY", "s_y", decimal(e.sy), false},
      {"EX", "e_x", decimal(e.ex), false},
      {"EY", "e_y", decimal(e.ey), false},
      {"Page", "p_x", decimal(e.page), false},
      {"ID", "id", field(e.id, sizeof e.id), true},
      {"FieldName", "field", shared_text(source, e.field), true},
      {"OffendingValue", "value", shared_text(source, e.value), true},
      {"Target", "target", shared_text(source, e.target), true},
      {"CallerOffset", nullptr, hex(e.offset), false},
      {nullptr, "c_offset", decimal(e.offset), false},
      {"CallerString1", "c_s1", field(e.string_1, sizeof e.string_1), true},
      {"CallerString2", "c_s2", field(e.string_2, sizeof e.string_2), true},
      {"CallerString3", "c_s3", field(e.string_3, sizeof e.string_3), true},
      {"CallerString4", "c_s4", field(e.string_4, sizeof e.string_4), true},
      {"CallerData1", "c_d1", hex(e.dword_1), false},
      {"CallerData2", "c_d2", hex(e.dword_2), false},
      {"CallerData3", "c_d3", hex(e.dword_3), false},
      {"CallerData4", "c_d4", hex(e.dword_4), false},
  };
  for (const pair_s& pair : pairs) {
    const char* key = table ? pair.table_key : pair.list_key;
    if (key == nullptr) continue;
    // Texts and numbers take different calls because a number sent through the pair call would
    // come back to the script as a quoted text.
    int result = pair.quoted ? set_return_cluster_pair(call, key, pair.value.c_str(), 0)
                             : set_cluster_data(call, key, pair.value.c_str(), -1);
    // The first failure ends the message; log_to_table then skips the end of the row and of the
    // table too.
    if (result < 0) return result;
  }
  return 0;
}

int script::log_get_message_properties(sp_call_s* call) {
  int index = 0, outcome = 0;
  class log* source = log_and_index(call, SL_RESULT_CLUSTER, &index, &outcome);
  if (source == nullptr) return outcome;
  // This test makes the index valid for log_entry_cluster, which relies on it.
  if (source->get_message_pointer(index) == nullptr) return log_refused(call, ERROR_RANGE, SL_RESULT_CLUSTER);
  // With a fixed result type no cluster is built. The test stands after the checks, so a bad
  // handle or index is still reported.
  if (call->result.result_type_fixed) return 0;
  return log_entry_cluster(call, source, index, false);
}

int script::log_to_table(sp_call_s* call) {
  int n = 0;
  bool refused = false;
  class log* source = log_parameter(call, &n, &refused);
  // The optional text is read only to move n past it, so that check_last_parameter does not count
  // it as surplus. Its content has no effect on the table.
  std::string unused(SL_FORMAT_SIZE, '\0');
  int result = get_optional_parameter(call, &n, unused.data(), SL_FORMAT_SIZE);
  if (result >= 0) result = check_last_parameter(call, n);
  if (result < 0) return result;
  if (refused) return log_refused(call, SL_ERROR_BAD_HANDLE, SL_RESULT_CLUSTER);
  int count = source->get_message_count(0);
  // A log without messages gives ERROR_EOD and not a table with no rows.
  if (count == 0) return log_refused(call, ERROR_EOD, SL_RESULT_CLUSTER);
  if (call->result.result_type_fixed) return 0;
  result = set_return_cluster_table_start(call, count, 0);
  // A negative result stops the loop and every later step. Each row has to be opened, filled and
  // closed in turn, and the table is closed only if all rows succeeded.
  for (int index = 0; result >= 0 && index < count; index++) {
    result = set_return_cluster_table_row_start(call, index);
    if (result >= 0) result = log_entry_cluster(call, source, index, true);
    if (result >= 0) result = set_return_cluster_table_row_end(call);
  }
  if (result >= 0) result = set_return_cluster_table_end(call);
  return result < 0 ? result : 0;
}

// ---- Text, HTML, export and import ----

int script::log_export_text(sp_call_s* call, bool html) {
  int n = 0;
  bool refused = false;
  class log* source = log_parameter(call, &n, &refused);
  int crlf = 0;
  // The HTML form has no line-break parameter. Skipping the read leaves anything after the log for
  // check_last_parameter to judge.
  int result = html ? 0 : get_optional_parameter(call, &n, &crlf);
  if (result >= 0) result = check_last_parameter(call, n);
  if (result < 0) return result;
  if (refused) return log_refused(call, SL_ERROR_BAD_HANDLE, SL_RESULT_STRING);
  xStringPool text("log text");
  // Any non-zero parameter counts as 1. The flag is set before the export puts its text into the
  // pool.
  text.set_new_lines_flag(crlf ? 1 : 0);
  result = html ? source->export_log_html(&text) : source->export_log_text(&text);
  if (result < 0) return log_refused(call, result, SL_RESULT_STRING);
  // An empty pool holds no string at offset 0, so an empty text is returned without asking for
  // one.
  if (text.get_pool_size() == 0) return set_return_value(call, "");
  return set_return_value(call, text.get_string_pointer(0));
}

int script::log_to_text(sp_call_s* call) { return log_export_text(call, false); }

int script::log_to_html(sp_call_s* call) { return log_export_text(call, true); }

int script::log_export(sp_call_s* call) {
  int n = 0;
  bool refused = false;
  class log* source = log_parameter(call, &n, &refused);
  std::string file(log::PATH_SIZE, '\0');
  int result = get_parameter(call, &n, file.data(), log::PATH_SIZE);
  if (result >= 0) result = check_last_parameter(call, n);
  if (result < 0) return result;
  if (refused) return log_refused(call, SL_ERROR_BAD_HANDLE, SL_RESULT_CODE);
  result = source->export_log(file.c_str());
  // A failed export is reported twice: as the last error and as the code the script function
  // returns.
  if (result < 0) set_last_error(result);
  return set_return_code_value(call, result);
}

int script::log_import(sp_call_s* call) {
  int n = 0;
  void* handle = nullptr;
  std::string file(log::PATH_SIZE, '\0');
  // The handle is read directly and not through log_parameter, so a null handle can be told from
  // an unknown one: null selects the default output log, an unknown handle is refused.
  int result = get_parameter(call, &n, &handle);
  if (result >= 0) result = get_parameter(call, &n, file.data(), log::PATH_SIZE);
  if (result >= 0) result = check_last_parameter(call, n);
  if (result < 0) return result;
  class log* target = handle == nullptr ? default_output_log() : find_log_object(handle);
  if (target == nullptr) return log_refused(call, SL_ERROR_BAD_HANDLE, SL_RESULT_CODE);
  result = target->import_log(file.c_str());
  if (result < 0) set_last_error(result);
  return set_return_code_value(call, result);
}

// ---- Settings kept with a log ----

int script::log_change_indent(sp_call_s* call, int sign) {
  int n = 0;
  bool refused = false;
  class log* target = log_parameter(call, &n, &refused);
  int amount = INDENT_STEP;
  int result = get_optional_parameter(call, &n, &amount);
  if (result >= 0) result = check_last_parameter(call, n);
  if (result < 0) return result;
  if (refused) return log_refused(call, SL_ERROR_BAD_HANDLE, SL_RESULT_CODE);
  // The limit applies to the amount as given, before the sign. Negative amounts are allowed, so an
  // indent by -5 moves the log as an outdent by 5 does.
  if (amount < -INDENT_CHANGE_LIMIT || amount > INDENT_CHANGE_LIMIT) return log_refused(call, ERROR_RANGE, SL_RESULT_CODE);
  int indent = target->indent + sign * amount;
  // A result outside the range is clamped, not refused: an outdent by 5 at indent 3 gives -2,
  // which is stored as 0.
  target->indent = indent < 0 ? 0 : (indent > log::MAX_INDENT ? log::MAX_INDENT : indent);
  return set_return_value(call, 0);
}

int script::log_indent(sp_call_s* call) { return log_change_indent(call, 1); }

int script::log_outdent(sp_call_s* call) { return log_change_indent(call, -1); }

int script::log_reset(sp_call_s* call) {
  int n = 0;
  bool refused = false;
  class log* target = log_parameter(call, &n, &refused);
  int result = check_last_parameter(call, n);
  if (result < 0) return result;
  if (refused) return log_refused(call, SL_ERROR_BAD_HANDLE, SL_RESULT_CODE);
  target->reset();
  return set_return_value(call, 0u);
}

int script::log_set_file_type(sp_call_s* call) {
  int n = 0;
  bool refused = false;
  class log* target = log_parameter(call, &n, &refused);
  uint32_t code = 0;
  int result = 0;
  // The type has to be looked at before the parameter is read, since the read moves n. It decides
  // whether a name or a numeric code is fetched.
  bool named = is_base_type_astring(call, n) != 0;
  char name[SL_LOG_NAME_SIZE] = "";
  result = named ? get_parameter(call, &n, name, sizeof name) : get_parameter(call, &n, &code);
  if (result >= 0) result = check_last_parameter(call, n);
  if (result < 0) return result;
  if (refused) return log_refused(call, SL_ERROR_BAD_HANDLE, SL_RESULT_CODE);
  // No file-type table is linked into the engine, so names cannot be turned
  // into codes here.
  if (named) return log_refused(call, ERROR_FUNCTION_NOT_SUPPORTED, SL_RESULT_CODE);
  target->file_type = code;
  return set_return_value(call, 0);
}

int script::log_set_window(sp_call_s* call) {
  int n = 0;
  void* handle = default_output_log();
  void* window = nullptr;
  // The count decides what the first parameter means: with one parameter it is the window, with
  // two it is the log and the window follows.
  bool two = get_parameter_count(call) >= 2;
  int result = two ? get_parameter(call, &n, &handle) : 0;
  if (result >= 0) result = get_parameter(call, &n, &window);
  if (result >= 0) result = check_last_parameter(call, n);
  if (result < 0) return result;
  // With a single parameter the default output log is used, and if there is none the call is
  // refused like an unknown handle.
  class log* target = two ? find_log_object(handle) : default_output_log();
  if (target == nullptr) return log_refused(call, SL_ERROR_BAD_HANDLE, SL_RESULT_CODE);
  target->window = static_cast<HWND>(window);
  return set_return_value(call, 0);
}

int script::log_display(sp_call_s* call) {
  int n = 0;
  void* handle = nullptr;
  char name[SL_LOG_NAME_SIZE] = "";
  std::string file(log::PATH_SIZE, '\0');
  char tab_key[SL_LOG_TAB_KEY_SIZE] = "";
  int result = get_parameter(call, &n, &handle);
  if (result >= 0) result = get_optional_parameter(call, &n, name, sizeof name);
  if (result >= 0) result = get_optional_parameter(call, &n, file.data(), log::PATH_SIZE);
  if (result >= 0) result = get_optional_parameter(call, &n, tab_key, sizeof tab_key);
  if (result >= 0) result = check_last_parameter(call, n);
  if (result < 0) return result;
  class log* target = find_log_object(handle);
  if (target == nullptr) return log_refused(call, SL_ERROR_BAD_HANDLE, SL_RESULT_CODE);
  // Empty texts leave the stored fields alone, so a log can be displayed again without repeating
  // them. The copies are made before the checks below and stay in place when one of those refuses
  // the call.
  if (name[0]) support::copy_to_field(target->name, sizeof target->name, name);
  if (file[0]) support::copy_to_field(target->default_target, log::PATH_SIZE, file.c_str());
  if (tab_key[0]) support::copy_to_field(target->tab_key, sizeof target->tab_key, tab_key);
  // The application supplies this callback. Without it there is nothing to open a tab with, and
  // the function reports that it is not supported.
  app_callback new_tab = support::app()->info_view_new_tab;
  if (new_tab == nullptr) return log_refused(call, ERROR_FUNCTION_NOT_SUPPORTED, SL_RESULT_CODE);
  // The log's own field is tested, not the parameter, so a name kept from an earlier call is
  // enough.
  if (target->name[0] == 0) {
    set_last_error("Tab/Log Name Required");
    return log_refused(call, ERROR_RANGE, SL_RESULT_CODE);
  }
  // Both marks are set before the callback runs, so it sees the log as displayed. They are not
  // taken back if the callback fails.
  target->log_flags |= LOG_FLAG_DISPLAY;
  target->display = 1;
  result = new_tab(target);
  if (result < 0) set_last_error(result);
  return set_return_code_value(call, result);
}
