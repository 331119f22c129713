// The keyed record writer and the keyed array reader of the XBRL Object
// handlers, with the pieces their lists and linkbase records share.
#include "FrameWork/SGML/script/sgml_xbrl_records.h"

#include <cstdio>
#include <cstring>

#include "FrameWork/Support/script/variable_pool.h"
#include "FrameWork/Support/strings/xstring_pvalue.h"
#include "FrameWork/Support/strings/xstring_word.h"

namespace sgml_xbrl {

void record_writer::text(const char* key, const char* value, bool terse_mark) {
  // After a failure or a refusal the later writes do nothing, so a caller can write a long run of
  // fields and check the result once at the end.
  if (failure != 0 || refused || (terse_mark && terse)) return;
  keep(sgml_frame::put_cluster_text(owner, call, key, value, &refused));
}

void record_writer::number(const char* key, int value, bool terse_mark) {
  // Room for the longest value, -2147483648, which takes 11 characters and the terminator.
  char text_value[16];
  std::snprintf(text_value, sizeof text_value, "%d", value);
  text(key, text_value, terse_mark);
}

void record_writer::word(const char* key, uint32_t value, bool terse_mark) {
  char text_value[16];
  std::snprintf(text_value, sizeof text_value, "0x%08X", value);
  text(key, text_value, terse_mark);
}

void record_writer::start(int rows, int columns) {
  // A table is started at most once, which lets row() call this for every row.
  if (failure != 0 || refused || started) return;
  keep(owner->set_return_cluster_table_start(call, rows, columns));
  started = true;
}

void record_writer::row() {
  if (failure != 0 || refused) return;
  // The table is opened by its first row, so a list that yields no rows leaves the call's return
  // value free for an error record.
  start(0, 0);
  if (failure == 0) keep(owner->set_return_cluster_table_row_start(call, -1));
  // Counted even when starting the row failed, so rows() alone does not prove that a row was
  // written; result() has to be checked too.
  ++row_count;
}

int record_writer::end() {
  // A table that was never started must not be ended, and after a failure the end mark is left out
  // as well.
  if (failure == 0 && !refused && started) keep(owner->set_return_cluster_table_end(call));
  return failure;
}

bool wild(const char* text, const char* pattern, bool no_case) {
  text = text != nullptr ? text : "";
  // The matchers return 0 for a match, hence the comparison. A missing text is matched as an empty
  // one.
  return (no_case ? xString::is_wild_match_nc(text, pattern) : xString::is_wild_match(text, pattern)) == 0;
}

// A null text and an empty one count as equal.
bool same(const char* a, const char* b) { return std::strcmp(a != nullptr ? a : "", b != nullptr ? b : "") == 0; }

void write_link_record(record_writer& out, int index, const xm_link_p_s& link, const char* flags_key) {
  out.position(index);
  out.text("id", link.id);
  out.text("role", link.role);
  out.text("title", link.title);
  out.text("type", link.type);
  out.number("f_loc_index", link.f_loc_index);
  out.number("f_arc_index", link.f_arc_index);
  // These four fields are marked terse and are skipped when the writer was made for a terse model.
  out.number("s_dx", link.s_dx, true);
  out.number("s_lx", link.s_lx, true);
  out.number("s_sx", link.s_sx, true);
  out.number("s_sy", link.s_sy, true);
  out.number("ref_cnt", link.ref_cnt);
  out.word(flags_key, link.link_flags);
}

int check_keyed_array(script* owner, sp_call_s* call, int n) {
  if (!owner->is_base_type_astring_array(call, 0, n)) {
    owner->set_parameter_error(n, "%s", "must be ANSI array");
    return SP_ERROR_TYPE;
  }
  if (!owner->is_base_type_astring_array(call, 1, n)) {
    owner->set_parameter_error(n, "%s", "array must be single axis list");
    return SP_ERROR_TYPE;
  }
  return 0;
}

int keyed_element(script* owner, sp_call_s* call, int n, int index, char* key, const char** value) {
  // Only the first axis is used; the other two are set to -1.
  vp_axes_s position{index, -1, -1};
  key[0] = 0;
  // An element without a key name is refused, since its value could not be assigned to a field.
  if (owner->get_array_key_name(call, n, &position, key) < 0 || key[0] == 0) return ERROR_PARAMETER;
  *value = owner->get_array_parameter_as_astring(call, n, index, -1, -1);
  return 0;
}

int open_keyed_call(script* owner, sp_call_s* call, xbrl_model** model, int* array) {
  return open_model_call(owner, call, model, [&](int* n) {
    *array = *n;
    // The slot number is stored before the check and the counter moves on only after it. Callers
    // later read the elements with keyed_element through that stored slot.
    const int checked = check_keyed_array(owner, call, *n);
    if (checked < 0) return checked;
    ++*n;
    return 0;
  });
}

int open_filter_call(script* owner, sp_call_s* call, xbrl_model** model, int* array, int* no_case) {
  *array = -1;
  *no_case = 0;
  return open_model_call(owner, call, model, [&](int* n) {
    // Without a filter the array slot stays at -1, which callers must test before reading
    // elements. The case flag can follow only a given array.
    if (*n >= owner->get_parameter_count(call)) return 0;
    const int checked = check_keyed_array(owner, call, *n);
    if (checked < 0) return checked;
    *array = (*n)++;
    return owner->get_optional_parameter(call, n, no_case);
  });
}

bool take_text_key(const char* key, const char* value, const char* const* names, int count, std::string* values,
                   bool* given) {
  for (int i = 0; i < count; ++i) {
    if (std::strcmp(key, names[i]) != 0) continue;
    values[i] = value;
    // Records that the key was present, so that a key with an empty value can be told from one
    // that was left out. The three arrays run in parallel and need count elements each.
    given[i] = true;
    return true;
  }
  return false;
}

int finish_add(script* owner, sp_call_s* call, int result, const char* message) {
  if (result < 0 && message[0] != 0) owner->set_last_error("%s", message);
  // The code is recorded on success too; the message is set only for a failure and only if it is
  // not empty. It may be empty but not null.
  owner->set_last_error(result);
  return owner->set_return_code_value(call, result);
}

std::string order_text(int32_t order) {
  char text[64] = "";
  // An order of -1 stands for none and gives an empty text, as does a value that cannot be
  // converted.
  if (order != -1 && xString::pvalue_to_string(static_cast<uint32_t>(order), text) < 0) text[0] = 0;
  return text;
}

void write_arc_row(record_writer& out, const xm_arc_p_s& arc, uint32_t parts) {
  if (parts & ARC_ACTUATE) out.text("actuate", arc.actuate);
  out.text("arcrole", arc.arcrole);
  out.text("from", arc.from);
  out.text("order", order_text(arc.order).c_str());
  if (parts & ARC_PREFERRED_LABEL) out.text("preferred_label", arc.preferred_label);
  // An unset priority is written as an empty text instead of -1, so the key is present in the
  // record either way.
  if (arc.priority == -1)
    out.text("priority", "");
  else
    out.number("priority", arc.priority);
  out.text("show", arc.show);
  out.text("title", arc.title);
  out.text("to", arc.to);
  out.text("use", arc.use == 1 ? "optional" : arc.use == 2 ? "prohibited" : "");
  out.number("s_dx", arc.s_dx);
  out.number("s_lx", arc.s_lx);
  out.number("o_sx", arc.o_sx);
  out.number("o_sy", arc.o_sy);
  out.number("ref_cnt", arc.ref_cnt);
  out.word("arc_flags", arc.arc_flags);
}

void write_locator_row(record_writer& out, const xm_locator_p_s& locator, uint32_t parts) {
  out.text("href", locator.href);
  out.text("label", locator.label);
  // These two source fields are written on request; the presentation locators do not ask for them.
  if (parts & LOC_SOURCE_INDEX) {
    out.number("s_dx", locator.s_dx);
    out.number("s_lx", locator.s_lx);
  }
  out.number("o_sx", locator.o_sx);
  out.number("o_sy", locator.o_sy);
  out.number("ref_cnt", locator.ref_cnt);
  out.word("loc_flags", locator.loc_flags);
}

int axis_number(const char* text, int limit) {
  if (text == nullptr || *text == 0) return 0;
  int number = 0;
  for (const char* c = text; *c; ++c) {
    // A sign, a space or any other non-digit makes the whole text invalid, and 0 is the answer for
    // that.
    if (*c < '0' || *c > '9') return 0;
    number = number * 10 + (*c - '0');
    // With a limit of 10 the text "12" gives 1, then 12, and is refused. Checking after each digit
    // also keeps a long text from growing the number without bound.
    if (number > limit) return 0;
  }
  // A valid axis starts at 1, so "0" gives the same answer as an invalid text, while "007" gives
  // 7.
  return number >= 1 ? number : 0;
}

}  // namespace sgml_xbrl
