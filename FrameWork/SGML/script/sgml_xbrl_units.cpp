// Units of an XBRL Object: added from keyed arrays, read one by id or
// index, counted and listed.
#include <cstdio>
#include <cstring>
#include <string>

#include "FrameWork/SGML/script/sgml_xbrl_records.h"

using namespace sgml_frame;
using namespace sgml_xbrl;

namespace {

constexpr const char* OUT_OF_RANGE_TEXT = "Index out of range";
constexpr int ID_SIZE = 1024;

}  // namespace

// Writes one unit into the call's record and is shared by both readers: sk_xbrl_get_unit calls it
// once, sk_xbrl_get_units once for each row it opens. The position comes from the caller's index,
// since the unit struct is not asked for it. The return value is the writer's result, negative on
// failure.
int sgml::sk_xbrl_get_unit_set_fields(script* owner, sp_call_s* call, xbrl_model*, int index,
                                      const xm_unit_p_s* unit) {
  record_writer out(owner, call, false);
  out.number("position", index);
  out.text("id", unit->id);
  for (int i = 0; i < XM_UNIT_MAX_MEASURES; ++i) {
    char key[16];
    std::snprintf(key, sizeof key, "measure_%02d", i + 1);
    // A null measure goes out as empty text, so a record carries the same measure keys however
    // many measures the unit has. Slot 0 is written as measure_01.
    out.text(key, unit->measure[i] != nullptr ? unit->measure[i] : "");
  }
  out.text("divide_numerator", unit->divide_numerator);
  out.text("divide_denominator", unit->divide_denominator);
  out.text("source", unit->source);
  out.number("u_sx", unit->u_sx);
  out.number("u_sy", unit->u_sy);
  out.number("order", unit->order);
  out.number("ref_cnt", unit->ref_cnt);
  out.word("un_flags", unit->un_flags);
  return out.result();
}

// Collects the keys into local strings, checks them, then hands the model a unit whose pointers
// borrow from those strings. They must therefore outlive the add_unit call and stay unchanged once
// the pointers are taken.
int sgml::sk_xbrl_add_unit(script* owner, sp_call_s* call) {
  xbrl_model* model = nullptr;
  int array = 0;
  int result = open_keyed_call(owner, call, &model, &array);
  if (result < 0) return result;
  if (model == nullptr) return owner->set_return_code_value(call, BAD_HANDLE);
  std::string id, measures[XM_UNIT_MAX_MEASURES], numerator, denominator;
  bool has_id = false, has_measure[XM_UNIT_MAX_MEASURES] = {}, has_numerator = false, has_denominator = false;
  result = read_keyed_array(owner, call, array, "Invalid parameter name", [&](const char* key, const char* value) {
    // A repeated key overwrites the earlier value. The flag keeps a key given with empty text
    // apart from a key not given.
    auto set = [&](std::string* slot, bool* given) {
      *slot = value;
      *given = true;
      return KEY_TAKEN;
    };
    if (std::strcmp(key, "id") == 0) return set(&id, &has_id);
    // The bare key shares slot 0 with measure_01, so the later of the two wins.
    if (std::strcmp(key, "measure") == 0) return set(&measures[0], &has_measure[0]);
    if (std::strcmp(key, "divide_numerator") == 0) return set(&numerator, &has_numerator);
    if (std::strcmp(key, "divide_denominator") == 0) return set(&denominator, &has_denominator);
    if (std::strncmp(key, "measure_", 8) == 0) {
      // Keys count from 1 and slots from 0: a suffix read as 3 fills measures[2]. Zero is the
      // refusal, which also keeps the index from becoming -1.
      const int number = axis_number(key + 8, XM_UNIT_MAX_MEASURES);
      if (number == 0) {
        owner->set_last_error("Invalid parameter name '%s'", key);
        return owner->set_last_error(ERROR_SYNTAX), ERROR_SYNTAX;
      }
      return set(&measures[number - 1], &has_measure[number - 1]);
    }
    return KEY_UNKNOWN;
  });
  if (result < 0) return owner->set_return_code_value(call, result);
  // The measures given are measures 1 to n.
  bool ended = false;
  // With measures 1 and 3 but no 2, i = 1 sets ended and i = 2 then finds a filled slot and fails.
  // An empty value counts as unfilled, so trailing empty measures pass, and so does a unit with no
  // measures.
  for (int i = 0; i < XM_UNIT_MAX_MEASURES; ++i) {
    const bool filled = has_measure[i] && !measures[i].empty();
    if (!filled) {
      ended = true;
    } else if (ended) {
      return fail_with_code(owner, call, ERROR_PARAMETER, "There is a gap in the measure keys");
    }
  }
  xm_unit_p_s unit{};
  unit.id = has_id ? id.c_str() : nullptr;
  // Null tells the model that the measure was not given; one given as empty text stays an empty
  // string.
  for (int i = 0; i < XM_UNIT_MAX_MEASURES; ++i) unit.measure[i] = has_measure[i] ? measures[i].c_str() : nullptr;
  unit.divide_numerator = has_numerator ? numerator.c_str() : nullptr;
  unit.divide_denominator = has_denominator ? denominator.c_str() : nullptr;
  unit.u_sx = unit.u_sy = -1;
  char message[1024] = "";
  return finish_add(owner, call, model->add_unit(&unit, message, 0), message);
}

// Takes either a unit id or an index, told apart by the type of the parameter, and brings both to
// an index before the unit is read.
int sgml::sk_xbrl_get_unit(script* owner, sp_call_s* call) {
  xbrl_model* model = nullptr;
  char id[ID_SIZE] = "";
  int index = -1;
  bool by_id = false;
  int result = open_model_call(owner, call, &model, [&](int* n) {
    by_id = owner->is_base_type_string(call, *n) != 0;
    return by_id ? owner->get_parameter(call, n, id, ID_SIZE) : owner->get_parameter(call, n, &index);
  });
  if (result < 0) return result;
  if (model == nullptr) return fail_with_record(owner, call, BAD_HANDLE);
  if (by_id) {
    // The look-up searches by halves: units added since the last sort are
    // put in order first.
    if (model->get_control_flags() & XM_CONTROL_UNITS_ADDED) model->sort_units();
    index = model->find_unit(id);
    if (index < 0) return fail_with_record(owner, call, index, "Could not find by unit ID");
  }
  xm_unit_p_s unit{};
  // The range test comes first, so get_unit is not asked for an index outside 0 to count - 1. With
  // three units, 3 and -1 both end here.
  if (index < 0 || index >= model->get_unit_count() || model->get_unit(index, &unit) < 0)
    return fail_with_record(owner, call, ERROR_RANGE, OUT_OF_RANGE_TEXT);
  sk_xbrl_get_unit_set_fields(owner, call, model, index, &unit);
  // Success leaves the unit's index as the last error value, so a look-up by id that lands on unit
  // 4 leaves 4 there while the call returns 0.
  owner->set_last_error(index);
  return 0;
}

int sgml::sk_xbrl_get_unit_count(script* owner, sp_call_s* call) {
  return count_result(owner, call, [](xbrl_model* model) { return model->get_unit_count(); });
}

int sgml::sk_xbrl_get_units(script* owner, sp_call_s* call) {
  xbrl_model* model = nullptr;
  const int result = open_model_call(owner, call, &model, no_more);
  if (result < 0) return result;
  if (model == nullptr) return fail_with_record(owner, call, BAD_HANDLE);
  record_writer table(owner, call, false);
  const int count = model->get_unit_count();
  for (int i = 0; i < count; ++i) {
    xm_unit_p_s unit{};
    // A unit that cannot be read gets no row, yet the others keep their model index as position:
    // if unit 1 of three fails, the two rows say 0 and 2.
    if (model->get_unit(i, &unit) < 0) continue;
    table.row();
    if (table.result() < 0) return table.result();
    const int written = sk_xbrl_get_unit_set_fields(owner, call, model, i, &unit);
    if (written < 0) return written;
  }
  // Tests the rows written rather than the model's count, so a model whose units all fail to read
  // is reported like an empty one.
  if (table.rows() == 0) return fail_with_record(owner, call, ERROR_EOD, "No no units found");
  table.end();
  return 0;
}
