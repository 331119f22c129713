// Contexts of an XBRL Object: added from keyed arrays, counted, read one by
// index, id or dates and single member, listed through date and member
// patterns; the member and axis of a context record a script holds.
#include <cstdio>
#include <cstring>
#include <string>
#include <vector>

#include "FrameWork/SGML/script/sgml_xbrl_records.h"
#include "FrameWork/Support/strings/xstring_word.h"

using namespace sgml_frame;
using namespace sgml_xbrl;

namespace {

// The number of axes a context can hold. It sizes the marks, the slots of an add and the range of
// axis numbers a script may use.
constexpr int AXES = XM_CONTEXT_MAX_MEMBERS;
constexpr const char* CONTEXT_RETRIEVAL_ERROR = "Error retrieving context";

// The axis keys of a context record, axis counted from 1.
void axis_key(char* key, const char* word, int axis) { std::snprintf(key, 32, "%s_%02d", word, axis); }

// A context array's element by its key: null when the array lacks it.
const char* element_by_key(script* owner, sp_call_s* call, const char* key) {
  // Always looks into parameter 0, so it suits only the two functions that take the context record
  // first.
  return owner->get_array_parameter_as_astring(call, 0, key, nullptr, nullptr);
}

// The first parameter of the record functions: an ANSI string list.
int check_record_array(script* owner, sp_call_s* call) {
  // Both tests look at parameter 0. The first failure also names the parameter in its message; the
  // second returns only a code, which is negative once cast to int, so the callers' test below
  // zero catches both.
  if (!owner->is_base_type_astring_array(call, 0, 0)) {
    owner->set_parameter_error(0, "%s", "must be ANSI string array");
    return SP_ERROR_TYPE;
  }
  if (!owner->is_base_type_astring_array(call, 1, 0)) return static_cast<int>(0x80000FF2u);
  return 0;
}

// The array form's marks: whether a context passes every pair of
// dimension and member patterns.
bool passes_member_pairs(const xm_context_p_s& context, const std::vector<std::string>& dimensions,
                         const std::vector<std::string>& members) {
  // One mark per axis, kept across all the pairs. A pair may mark several axes, because the inner
  // loop does not stop at the first match.
  bool marks[AXES] = {};
  // Stays at AXES only if no free axis is met. With no pairs at all it would also stay there with
  // nothing marked, and every context would fail, so the caller skips this function for empty
  // arrays.
  int count = AXES;
  for (size_t pair = 0; pair < dimensions.size(); ++pair) {
    for (int axis = 0; axis < AXES; ++axis) {
      // An axis without dimension, domain and value ends the context's members; axes after it are
      // not looked at.
      if (!filled(context.dimension[axis]) && !filled(context.domain[axis]) && !filled(context.value[axis])) {
        count = axis;
        // An empty dimension pattern stands for a free axis: it marks the first free one and
        // counts it as used. A context without members can pass a single empty pair this way.
        if (dimensions[pair].empty()) {
          marks[axis] = true;
          ++count;
        }
        break;
      }
      if (!marks[axis] && wild(context.dimension[axis], dimensions[pair].c_str()) &&
          wild(context.value[axis], members[pair].c_str()))
        marks[axis] = true;
    }
  }
  // Example: a context with one axis cannot pass two non-empty pairs, since its count is 1 against
  // 2 pairs.
  if (count < static_cast<int>(dimensions.size())) return false;
  // Each counted axis needs a mark. With axes A and B, pairs for A and B pass, but a single pair
  // that matches only A fails because B stays unmarked. Extra members in a context therefore
  // exclude it.
  for (int axis = 0; axis < count && axis < AXES; ++axis)
    if (!marks[axis]) return false;
  return true;
}

// The patterns of an array parameter, by element position.
std::vector<std::string> patterns_of(script* owner, sp_call_s* call, int n) {
  std::vector<std::string> out;
  const int count = owner->get_array_elements(call, n, 0);
  for (int i = 0; i < count; ++i) {
    // A null element becomes an empty text instead of being dropped. Dimension and member patterns
    // are paired by position, so dropping one would shift all that follow.
    const char* value = owner->get_array_parameter_as_astring(call, n, i, -1, -1);
    out.emplace_back(value != nullptr ? value : "");
  }
  return out;
}

}  // namespace

// Writes a context for the getters, the table and, later, the record functions that take such a
// record back from the script. The numbered keys made here are the ones sk_xbrl_get_context_member
// and sk_xbrl_find_context_axis look for, so their spelling must stay the same.
int sgml::sk_xbrl_get_context_set_fields(script* owner, sp_call_s* call, xbrl_model* model, int index,
                                         const xm_context_p_s* context) {
  record_writer out(owner, call, is_terse(model));
  out.position(index);
  out.text("id", context->id);
  out.text("entity", context->entity, true);
  out.text("scheme", context->scheme, true);
  out.text("date_a", context->date_a);
  out.text("date_b", context->date_b);
  for (int axis = 0; axis < AXES; ++axis) {
    char key[32];
    // Axes are counted from 0 in the context and from 1 in the keys: dimension[0] is written as
    // "dimension_01". Empty parts get no key at all, and the axis search depends on that to know
    // where to stop.
    if (filled(context->dimension[axis])) axis_key(key, "dimension", axis + 1), out.text(key, context->dimension[axis]);
    if (filled(context->domain[axis])) axis_key(key, "domain", axis + 1), out.text(key, context->domain[axis]);
    if (filled(context->value[axis])) axis_key(key, "value", axis + 1), out.text(key, context->value[axis]);
    // The key appears only for non-zero flags. sk_xbrl_get_context_member takes its absence as a
    // sign of an empty member.
    if (context->member_flags[axis] != 0) {
      char flags[8];
      // Flags of 5 become "0x05". snprintf is bounded by the buffer, so a longer value would be
      // cut and not overrun it.
      std::snprintf(flags, sizeof flags, "0x%02X", context->member_flags[axis]);
      axis_key(key, "member_flags", axis + 1);
      out.text(key, flags);
    }
  }
  out.number("c_sx", context->c_sx, true);
  out.number("c_sy", context->c_sy, true);
  out.number("c_ex", context->c_ex, true);
  out.number("c_ey", context->c_ey, true);
  out.number("order", context->order, true);
  out.number("ref_cnt", context->ref_cnt, true);
  out.word("ct_flags", context->ct_flags);
  return out.result();
}

int sgml::sk_xbrl_add_context(script* owner, sp_call_s* call) {
  xbrl_model* model = nullptr;
  int array = 0;
  int result = open_keyed_call(owner, call, &model, &array);
  if (result < 0) return result;
  if (model == nullptr) return owner->set_return_code_value(call, BAD_HANDLE);
  // The five texts, then dimension, domain and member of each axis.
  constexpr int TEXTS = 5 + 3 * AXES;
  // One flat row of slots: 0 to 4 hold the five texts, then come AXES dimensions, AXES domains and
  // AXES members. The callback that fills it and the code that reads it back both use this layout.
  std::string values[TEXTS];
  bool given[TEXTS] = {};
  static const char* const names[] = {"id", "entity", "scheme", "date_a", "date_b"};
  result = read_keyed_array(owner, call, array, "Invalid parameter name", [&](const char* key, const char* value) {
    int slot = -1;
    // The fixed names are tried before the key is split, because "date_a" and "date_b" contain an
    // underscore too and would otherwise be taken for axis keys.
    for (int i = 0; i < 5; ++i)
      if (std::strcmp(key, names[i]) == 0) slot = i;
    if (slot < 0) {
      const char* underscore = std::strchr(key, '_');
      // "value" and its four longer fellows have at least five letters before the underscore, so a
      // shorter start cannot be an axis key.
      if (underscore == nullptr || underscore - key < 5) return KEY_UNKNOWN;
      const int axis = axis_number(underscore + 1, AXES);
      // An axis number of 0 means the part after the underscore is no usable axis. This gets its
      // own message with the key in it and a syntax code, unlike a word that is simply unknown.
      if (axis == 0) {
        owner->set_last_error("Invalid parameter name '%s'", key);
        return owner->set_last_error(ERROR_SYNTAX), ERROR_SYNTAX;
      }
      const std::string word(key, static_cast<size_t>(underscore - key));
      int part = -1;
      if (word == "dimension") part = 0;
      if (word == "domain") part = 1;
      // "member" and "value" lead to the same slots. If an array gives both for one axis, the one
      // read later stays.
      if (word == "member" || word == "value") part = 2;
      if (part < 0) return KEY_UNKNOWN;
      // Example: "domain_02" has part 1 and axis 2, so its slot is 5 + AXES + 1, the second
      // domain. The -1 turns the axis counted from 1 into an index.
      slot = 5 + part * AXES + axis - 1;
    }
    values[slot] = value;
    given[slot] = true;
    return KEY_TAKEN;
  });
  if (result < 0) return owner->set_return_code_value(call, result);
  // Checked after the whole array has been read, because the script may give its keys in any
  // order.
  bool ended = false;
  for (int axis = 0; axis < AXES; ++axis) {
    const int slot = 5 + axis;
    // A dimension given as empty text counts as missing. Example: dimension_01 and dimension_03
    // without dimension_02 set the end at the second axis, and the third is then refused. The code
    // that reads contexts stops at the first free axis, so a gap would hide what follows.
    if (!given[slot] || values[slot].empty()) {
      ended = true;
    } else if (ended) {
      return fail_with_code(owner, call, ERROR_PARAMETER, "There is a gap in the dimension keys");
    }
  }
  // Keys left out become null, keys given empty stay "". The pointers lead into values, which must
  // outlive the call to add_context.
  auto text_of = [&](int slot) { return given[slot] ? values[slot].c_str() : nullptr; };
  xm_context_p_s context{};
  context.id = text_of(0);
  context.entity = text_of(1);
  context.scheme = text_of(2);
  context.date_a = text_of(3);
  context.date_b = text_of(4);
  for (int axis = 0; axis < AXES; ++axis) {
    context.dimension[axis] = text_of(5 + axis);
    context.domain[axis] = text_of(5 + AXES + axis);
    context.value[axis] = text_of(5 + 2 * AXES + axis);
  }
  context.c_sx = context.c_sy = context.c_ex = context.c_ey = -1;
  char message[1024] = "";
  return finish_add(owner, call, model->add_context(&context, message, 0), message);
}

int sgml::sk_xbrl_get_context_count(script* owner, sp_call_s* call) {
  return count_result(owner, call, [](xbrl_model* model) { return model->get_context_count(); });
}

// Finds one context in one of three ways: by index, by id, or by an exact match of two dates and a
// single member. All three produce an index, and the shared code at the end checks it, reads the
// context and writes it.
int sgml::sk_xbrl_get_context(script* owner, sp_call_s* call) {
  xbrl_model* model = nullptr;
  int index = -1;
  bool by_id = false, by_dates = false;
  char id[PATTERN_SIZE] = "", date_a[PATTERN_SIZE] = "", date_b[PATTERN_SIZE] = "";
  char dimension[PATTERN_SIZE] = "", member[PATTERN_SIZE] = "";
  int result = open_model_call(owner, call, &model, [&](int* n) {
    // Two parameters are the handle and an id or index, told apart by the type of the second. Any
    // other number takes the dates form, which needs all four texts; a failed read of one ends the
    // call.
    if (owner->get_parameter_count(call) == 2) {
      by_id = owner->is_base_type_string(call, *n) != 0;
      return by_id ? owner->get_parameter(call, n, id, PATTERN_SIZE) : owner->get_parameter(call, n, &index);
    }
    by_dates = true;
    for (char* text : {date_a, date_b, dimension, member}) {
      const int read = owner->get_parameter(call, n, text, PATTERN_SIZE);
      if (read < 0) return read;
    }
    return 0;
  });
  if (result < 0) return result;
  if (model == nullptr) return fail_with_record(owner, call, BAD_HANDLE);
  const int count = model->get_context_count();
  xm_context_p_s context{};
  if (by_id) {
    // The look-up searches by halves: contexts added since the last sort
    // are put in order first.
    if (model->get_control_flags() & XM_CONTROL_CONTEXTS_ADDED) model->sort_contexts();
    index = model->find_context(id);
    if (index < 0) return fail_with_record(owner, call, index, "Could not find by ID");
  } else if (by_dates) {
    index = -1;
    // Stops at the first match, so of several equal contexts the lowest index is returned.
    for (int i = 0; i < count && index < 0; ++i) {
      if (model->get_context(i, &context) < 0) continue;
      // Compares literally, without wildcards. A null field equals an empty parameter, so an empty
      // date_b finds contexts that have none.
      auto same = [](const char* a, const char* b) { return std::strcmp(a != nullptr ? a : "", b) == 0; };
      // Only the first axis is compared, and a second dimension or value rules the context out. A
      // context with no members is found with two empty texts.
      if (same(context.date_a, date_a) && same(context.date_b, date_b) && same(context.dimension[0], dimension) &&
          same(context.value[0], member) && !filled(context.dimension[1]) && !filled(context.value[1]))
        index = i;
    }
    if (index < 0) return fail_with_record(owner, call, ERROR_EOD, CONTEXT_RETRIEVAL_ERROR);
  }
  // The script's own index is first checked here. The other two ways read the context again, since
  // the search may not have left the wanted one in the buffer.
  if (index < 0 || index >= count || model->get_context(index, &context) < 0)
    return fail_with_record(owner, call, ERROR_RANGE, CONTEXT_RETRIEVAL_ERROR);
  const int written = sk_xbrl_get_context_set_fields(owner, call, model, index, &context);
  return written < 0 ? written : 0;
}

// Reads its own parameters because their meaning depends on their number: the handle alone, with
// one or two date patterns, or with both dates and a dimension and member given as two strings or
// two arrays. The handle is resolved only after all of them have been accepted.
int sgml::sk_xbrl_get_contexts(script* owner, sp_call_s* call) {
  int n = 0, result = 0;
  void* handle = nullptr;
  char date_a[PATTERN_SIZE] = "", date_b[PATTERN_SIZE] = "", dimension[PATTERN_SIZE] = "", member[PATTERN_SIZE] = "";
  bool has_a = false, has_b = false, by_string = false, by_arrays = false;
  std::vector<std::string> dimensions, members;
  const int total = owner->get_parameter_count(call);
  if ((result = owner->get_parameter(call, &n, &handle)) < 0) return result;
  if (n < total && !(total == 5 && n == 3)) {
    if ((result = owner->get_parameter(call, &n, date_a, PATTERN_SIZE)) < 0) return result;
    has_a = true;
  }
  if (n < total && total != 4) {
    if ((result = owner->get_parameter(call, &n, date_b, PATTERN_SIZE)) < 0) return result;
    has_b = true;
  }
  if (total == 5) {
    // Both parameters must be arrays for the array form. If only one is, the two are read as
    // strings.
    if (owner->is_base_type_astring_array(call, 1, n) && owner->is_base_type_astring_array(call, 1, n + 1)) {
      by_arrays = true;
      dimensions = patterns_of(owner, call, n);
      members = patterns_of(owner, call, n + 1);
      // patterns_of gets the position by value and does not advance it, so it is moved past both
      // arrays here, ready for the check on the last parameter.
      n += 2;
    } else {
      if ((result = owner->get_parameter(call, &n, dimension, PATTERN_SIZE)) < 0) return result;
      if ((result = owner->get_parameter(call, &n, member, PATTERN_SIZE)) < 0) return result;
      by_string = true;
    }
  }
  if (owner->check_last_parameter(call, n) < 0) return SP_ERROR_EXTRA;
  // passes_member_pairs uses one index for both lists, so unequal lengths would read past the
  // shorter one.
  if (by_arrays && dimensions.size() != members.size())
    return fail_with_record(owner, call, ERROR_RANGE, "Arrays must be of same depth");
  xbrl_model* model = script_find_xbrl_object(owner, handle, nullptr);
  if (model == nullptr) return fail_with_record(owner, call, BAD_HANDLE);
  record_writer table(owner, call, false);
  const int count = model->get_context_count();
  for (int i = 0; i < count; ++i) {
    xm_context_p_s context{};
    if (model->get_context(i, &context) < 0) continue;
    if (has_a && !wild(context.date_a, date_a)) continue;
    if (has_b && !wild(context.date_b, date_b)) continue;
    // The string form looks at the first axis only and lets contexts with further axes through,
    // whereas the array form requires a mark on each counted axis.
    if (by_string && (!wild(context.dimension[0], dimension) || !wild(context.value[0], member))) continue;
    if (by_arrays && !dimensions.empty() && !passes_member_pairs(context, dimensions, members)) continue;
    table.row();
    if (table.result() < 0) return table.result();
    const int written = sk_xbrl_get_context_set_fields(owner, call, model, i, &context);
    if (written < 0) return written;
  }
  if (table.rows() == 0) return fail_with_record(owner, call, ERROR_EOD, "No matching contexts found");
  if (table.end() < 0) owner->set_last_error("%s", CONTEXT_RETRIEVAL_ERROR), owner->set_last_error(table.result());
  return 0;
}

// Takes one member out of a context record that the script already holds, so no model or handle is
// involved. The axis number is dropped from the keys of the result: "value_03" comes back as
// "value".
int sgml::sk_xbrl_get_context_member(script* owner, sp_call_s* call) {
  // Parameter 0 is the record, which is read by key, so reading in order begins at 1.
  int n = 1, axis = 0, result = 0;
  if ((result = check_record_array(owner, call)) < 0) return result;
  if ((result = owner->get_parameter(call, &n, &axis)) < 0) return result;
  if (owner->check_last_parameter(call, n) < 0) return SP_ERROR_EXTRA;
  if (axis < 1 || axis > AXES) {
    owner->set_last_error("Invalid member position (must be 1 to %d)", AXES);
    return fail_with_record(owner, call, static_cast<int>(0x87000002u));
  }
  char key[32];
  const char* words[] = {"dimension", "domain", "value", "member_flags"};
  // Copies: a later look-up may move the script's texts.
  std::string values[4];
  bool present[4] = {};
  for (int i = 0; i < 4; ++i) {
    axis_key(key, words[i], axis);
    const char* value = element_by_key(owner, call, key);
    present[i] = value != nullptr;
    if (value != nullptr) values[i] = value;
  }
  // Flags are the sign that the axis is filled. The other three may be missing without failing the
  // call and are then passed on as null.
  if (!present[3]) return fail_with_record(owner, call, ERROR_EOD, "Invalid or empty member record");
  record_writer out(owner, call, false);
  for (int i = 0; i < 4; ++i) out.text(words[i], present[i] ? values[i].c_str() : nullptr);
  return out.result();
}

// Returns the axis counted from 1, which is the form sk_xbrl_get_context_member expects. Example:
// with dimension_01 "A" and dimension_02 "B", a search for "B" returns 2.
int sgml::sk_xbrl_find_context_axis(script* owner, sp_call_s* call) {
  int n = 1, result = 0;
  char dimension[PATTERN_SIZE] = "";
  if ((result = check_record_array(owner, call)) < 0) return result;
  if ((result = owner->get_parameter(call, &n, dimension, PATTERN_SIZE)) < 0) return result;
  if (owner->check_last_parameter(call, n) < 0) return SP_ERROR_EXTRA;
  for (int axis = 1; axis <= AXES; ++axis) {
    char key[32];
    axis_key(key, "dimension", axis);
    const char* value = element_by_key(owner, call, key);
    // Dimension keys run without gaps, so the first one missing ends the search. Reaching the end
    // this way gives the same answer as trying every axis without a match.
    if (value == nullptr) break;
    if (std::strcmp(value, dimension) == 0) return owner->set_return_code_value(call, axis);
  }
  owner->set_last_error(ERROR_EOD);
  return owner->set_return_code_value(call, ERROR_EOD);
}
