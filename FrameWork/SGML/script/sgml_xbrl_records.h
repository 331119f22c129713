// The record side of the XBRL Object handlers: one writer of keyed records
// (each key written with its format, left out under the terse option when
// the record's key list marks it so) and of tables of them, and one reader
// of keyed string arrays for the records scripts add and the filters they
// give.
#pragma once
#include <cstdint>
#include <string>

#include "FrameWork/SGML/script/sgml_xbrl_frame.h"

namespace sgml_xbrl {

// The writer of one record, or of the rows of a table. Each write is
// skipped once a write has failed; result() is 0 or that first failure.
class record_writer {
 public:
  record_writer(script* owner, sp_call_s* call, bool terse) : owner(owner), call(call), terse(terse) {}

  // A key marked left out when terse is not written under that option.
  void text(const char* key, const char* value, bool terse_mark = false);
  void number(const char* key, int value, bool terse_mark = false);  // "%d"
  void word(const char* key, uint32_t value, bool terse_mark = false);  // "0x%08X"
  // "position" with the record's index, unless terse.
  void position(int index) { number("position", index, true); }
  int result() const { return failure; }
  // A value was too large: the call's result is the refusal, written.
  bool was_refused() const { return refused; }

  // Tables: the table starts at the first row, with (0, 0) unless start()
  // gave its counts first; end() rewrites its header.
  void start(int rows, int columns);
  void row();
  int rows() const { return row_count; }
  int end();

  bool is_terse() const { return terse; }

 private:
  void keep(int written) {
    if (written < 0 && failure == 0) failure = written;
  }
  script* owner;
  sp_call_s* call;
  bool terse;
  int failure = 0;
  bool refused = false;
  int row_count = 0;
  bool started = false;
};

// The options word of the model asks for terse records.
inline bool is_terse(const xbrl_model* model) { return (model->script_options & XM_OPTIONS_TERSE_DATA_SETS) != 0; }

// The parameter at slot n must be an ANSI string array of one axis: 0, or
// the engine's parameter error with its detail.
int check_keyed_array(script* owner, sp_call_s* call, int n);

// What a reader's take() answers for a key.
constexpr int KEY_TAKEN = 0;
constexpr int KEY_UNKNOWN = 1;

// Visits the elements of the keyed array at slot n in order, handing each
// key and value to take(key, value): KEY_TAKEN, KEY_UNKNOWN (the reader
// records "<unknown> '<key>'" and ERROR_PARAMETER), or a negative
// code that take() has already recorded. An element without a key records
// "Non-keyed field at position %d". 0, or the recorded code.
template <class Take>
int read_keyed_array(script* owner, sp_call_s* call, int n, const char* unknown, Take take);

// The opening of an add: the handle, the keyed array (its slot into
// array), the end check and the look-up. As open_model_call.
int open_keyed_call(script* owner, sp_call_s* call, xbrl_model** model, int* array);

// The opening of a filtered list: the handle, an optional keyed array (its
// slot into array, -1 when not given), an optional case flag (into
// no_case), the end check and the look-up. As open_model_call.
int open_filter_call(script* owner, sp_call_s* call, xbrl_model** model, int* array, int* no_case);

// A key of a fixed list of text keys: its value kept in its slot of values
// and marked in given. False when the key is none of them.
bool take_text_key(const char* key, const char* value, const char* const* names, int count, std::string* values,
                   bool* given);

// The end of an add: the model's result (the new index or a failure, with
// the model's text as the message) recorded as the last error and returned
// as the code.
int finish_add(script* owner, sp_call_s* call, int result, const char* message);

// A count of the model's records, or 0x85000006 for a bad handle.
template <class Count>
int count_result(script* owner, sp_call_s* call, Count count) {
  xbrl_model* model = nullptr;
  const int result = open_model_call(owner, call, &model, sgml_frame::no_more);
  if (result < 0) return result;
  if (model == nullptr) return owner->set_return_code_value(call, BAD_HANDLE);
  return owner->set_return_value(call, count(model));
}

// The axis number of a key's part after its underscore: a decimal number
// from 1 to limit, leading zeros allowed; 0 when it is not.
int axis_number(const char* text, int limit);

// A failure of a record or table function: the code and text (when given)
// recorded, the empty record returned.
inline int fail_with_record(script* owner, sp_call_s* call, int code, const char* text = nullptr) {
  return sgml_frame::fail_with_list(owner, call, code, text);
}

// The filters' pattern match: the field (null read as empty) against a
// wildcard pattern, without case when no_case is set.
bool wild(const char* text, const char* pattern, bool no_case = false);
// Two texts equal, null read as empty.
bool same(const char* a, const char* b);

// Linkbase tables: an index or start outside its table, and the flag of
// the record that closes a link's run of locators or arcs.
constexpr int RANGE_2 = static_cast<int>(0x87000002u);
constexpr uint32_t TERMINATOR = 0x00010000u;
constexpr const char* NO_LINK_TEXT = "Could not locate specified link";

// A whole table, one row a record: write(table, i) writes record i's keys
// and answers 0 or a failed write, which ends the function with the table
// not ended. With columns given the table starts with its counts. An empty
// table records ERROR_EOD with its message.
template <class Write>
int whole_table(script* owner, sp_call_s* call, int count, const char* empty, Write write, int columns = 0) {
  if (count <= 0) return fail_with_record(owner, call, ERROR_EOD, empty);
  record_writer table(owner, call, false);
  if (columns > 0) table.start(count, columns);
  for (int i = 0; i < count; ++i) {
    table.row();
    if (table.result() < 0) return table.result();
    const int written = write(table, i);
    if (written < 0) return written;
  }
  return table.end();
}

// A list function on the handle alone: whole_table over the count(model)
// records, written by write(model, table, i).
template <class Count, class Write>
int model_table(script* owner, sp_call_s* call, const char* empty, Count count, Write write, int columns = 0) {
  xbrl_model* model = nullptr;
  const int result = open_model_call(owner, call, &model, sgml_frame::no_more);
  if (result < 0) return result;
  if (model == nullptr) return fail_with_record(owner, call, BAD_HANDLE);
  return whole_table(
      owner, call, count(model), empty, [&](record_writer& table, int i) { return write(model, table, i); }, columns);
}

// One record by index (handle, index): 0x87000002, with the message when
// given, for an index outside the count(model) records; else write(model,
// index).
template <class Count, class Write>
int indexed_record(script* owner, sp_call_s* call, const char* outside, Count count, Write write) {
  xbrl_model* model = nullptr;
  int index = -1;
  const int result =
      open_model_call(owner, call, &model, [&](int* n) { return owner->get_parameter(call, n, &index); });
  if (result < 0) return result;
  if (model == nullptr) return fail_with_record(owner, call, BAD_HANDLE);
  if (index < 0 || index >= count(model)) return fail_with_record(owner, call, RANGE_2, outside);
  return write(model, index);
}

// Arcs or locators (handle [, start]): every record, terminators included,
// without a start; from a start up to the next terminator with one.
// write(model, i, from_start, table) answers 1 at a terminator that ends
// the walk, else 0 or a failed write. An empty table records ERROR_EOD with
// `empty`, a start that gives no row ERROR_EOD with `none`.
template <class Count, class Write>
int walk_to_terminator(script* owner, sp_call_s* call, const char* empty, const char* none, Count count, Write write) {
  xbrl_model* model = nullptr;
  int start = -1;
  const int result =
      open_model_call(owner, call, &model, [&](int* n) { return owner->get_optional_parameter(call, n, &start); });
  if (result < 0) return result;
  if (model == nullptr) return fail_with_record(owner, call, BAD_HANDLE);
  const int total = count(model);
  if (total == 0) return fail_with_record(owner, call, ERROR_EOD, empty);
  if (start != -1 && (start < 0 || start >= total)) return fail_with_record(owner, call, RANGE_2, NO_LINK_TEXT);
  record_writer table(owner, call, false);
  for (int i = start == -1 ? 0 : start; i < total; ++i) {
    const int written = write(model, i, start != -1, table);
    if (written == 1) break;
    if (written < 0) return written;
  }
  if (table.rows() == 0) return fail_with_record(owner, call, ERROR_EOD, none);
  table.end();
  return 0;
}

// The keys of a presentation, definition or calculation link record, the
// flag word under flags_key; "position" and the four source keys are left
// out when the writer is terse.
void write_link_record(record_writer& out, int index, const xm_link_p_s& link, const char* flags_key);

// The rows of linkbase arcs and locators, which the linkbases share with
// their own extra keys.
constexpr uint32_t ARC_ACTUATE = 0x1;          // "actuate" first
constexpr uint32_t ARC_PREFERRED_LABEL = 0x2;  // "preferred_label" after "order"
constexpr uint32_t LOC_SOURCE_INDEX = 0x1;     // "s_dx" and "s_lx" after "label"
void write_arc_row(record_writer& out, const xm_arc_p_s& arc, uint32_t parts);
void write_locator_row(record_writer& out, const xm_locator_p_s& locator, uint32_t parts);
// An order's value word as text, empty when absent (-1).
std::string order_text(int32_t order);

// ---- The reader's body ----

int keyed_element(script* owner, sp_call_s* call, int n, int index, char* key, const char** value);

template <class Take>
int read_keyed_array(script* owner, sp_call_s* call, int n, const char* unknown, Take take) {
  const int count = owner->get_array_elements(call, n, 0);
  for (int i = 0; i < count; ++i) {
    char key[80] = "";
    const char* value = nullptr;
    if (keyed_element(owner, call, n, i, key, &value) < 0) {
      owner->set_last_error("Non-keyed field at position %d", i);
      return owner->set_last_error(ERROR_PARAMETER), ERROR_PARAMETER;
    }
    const int taken = take(static_cast<const char*>(key), value != nullptr ? value : "");
    if (taken == KEY_UNKNOWN) {
      owner->set_last_error("%s '%s'", unknown, key);
      return owner->set_last_error(ERROR_PARAMETER), ERROR_PARAMETER;
    }
    if (taken < 0) return taken;
  }
  return 0;
}

}  // namespace sgml_xbrl
