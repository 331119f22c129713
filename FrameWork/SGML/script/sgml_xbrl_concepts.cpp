// Concepts of an XBRL Object: added from keyed arrays, counted, found by
// name, id or index, and listed through a keyed filter of names, flags,
// period, balance, substitution group and reference counters.
#include <cstdio>
#include <cstring>
#include <string>

#include "FrameWork/SGML/script/sgml_xbrl_records.h"
#include "FrameWork/Support/strings/xstring_word.h"

using namespace sgml_frame;
using namespace sgml_xbrl;

namespace {

constexpr int32_t SUB_GROUP_NONE = 0x10000001;

// 1 "instant" or "credit", 2 "duration" or "debit", else 0.
int pair_ordinal(const char* text, const char* first, const char* second) {
  // The case of the letters does not matter. A text that matches neither word gives 0, the same as
  // a missing value, so an add does not refuse a misspelt period or balance here.
  if (same_no_case(text, first)) return 1;
  if (same_no_case(text, second)) return 2;
  return 0;
}

// The words a substitution-group text gives in an add: "(none)" and the
// empty text no group, else the model's conversion (whose failure word the
// model's add refuses).
int32_t sub_group_word(const char* text) {
  if (text[0] == 0 || std::strcmp(text, "(none)") == 0) return SUB_GROUP_NONE;
  return xbrl_model::sub_group_to_ordinal(text);
}

// The model sorts concepts added since its last sort before a look-up by
// name (the look-up refuses an unsorted table).
void sort_if_needed(xbrl_model* model) {
  // The flag is tested first, so repeated look-ups by name do not sort again while nothing has
  // been added.
  if (model->get_control_flags() & XM_CONTROL_CONCEPTS_UNSORTED) model->sort_concepts();
}

// The record at an index, written; the index becomes the last error code.
int write_found(script* owner, sp_call_s* call, xbrl_model* model, int index) {
  xm_concept_p_s item{};
  // The tests run from left to right, so the model is asked only for an index that lies in range.
  // A look-up that left its index at -1 is caught here as well.
  if (index < 0 || index >= model->get_concept_count() || model->get_concept(index, &item) < 0)
    return fail_with_record(owner, call, ERROR_RANGE, "Index out of range");
  sgml::sk_xbrl_get_concept_set_fields(owner, call, model, index, &item);
  // Set after the record has been written, so that it is the last thing stored. An index of 0 is a
  // valid result, so a last error of 0 here means the first concept.
  owner->set_last_error(index);
  return 0;
}

// The keys of the concepts filter.
enum concept_key {
  // The order matters in three places: concept_keys follows it entry by entry, C_ID to C_PREFIX
  // index the text comparisons, and C_FACT to C_REFERENCE index the counters in passes. Insert or
  // move a key only together with these.
  C_ID, C_NAME, C_URI, C_PREFIX,
  C_ABSTRACT, C_NILLABLE, C_PERIOD_TYPE, C_BALANCE_TYPE, C_SUB_GROUP, C_DATA_TYPE,
  C_REFERENCED, C_FACT, C_CONTEXT, C_CALCULATION, C_DEFINITION, C_LABEL, C_PRESENTATION, C_REFERENCE,
  C_KEYS
};
// Names the script uses, one for each concept_key in the same order. take_text_key matches against
// this table, so a name in the wrong slot would put its text under another key.
constexpr const char* concept_keys[C_KEYS] = {
    "id",           "name",         "uri",        "prefix",           "abstract",          "nillable",
    "period_type",  "balance_type", "substitution_group", "data_type", "is_referenced",   "is_fact_referenced",
    "is_con_referenced", "is_cal_referenced", "is_def_referenced", "is_lab_referenced", "is_pre_referenced",
    "is_ref_referenced"};

struct concept_filter {
  // The filter is filled in two steps. take_text_key stores the raw text and marks the key as
  // given, then prepare turns the texts of enumerated and true or false keys into numbers. passes
  // relies on both having run.
  std::string text[C_KEYS];
  // Tells a key given with empty text from a key left out. Only given keys restrict the result, so
  // an untouched filter lets every concept through.
  bool given[C_KEYS] = {};
  int32_t value[C_KEYS] = {};
  bool no_case = false;

  // The enumerated keys turned into their values: 0, or ERROR_PARAMETER
  // with the message recorded.
  int prepare(script* owner) {
    // Records the message first and the code second, then yields the code through the comma
    // operator, so each caller can refuse in a single return.
    auto refuse = [&](const char* message) {
      owner->set_last_error("%s", message);
      return owner->set_last_error(ERROR_PARAMETER), ERROR_PARAMETER;
    };
    // An empty text skips the conversion and leaves the value at 0, so a period_type given as ""
    // selects concepts whose period type is 0. A text the model cannot convert stops the whole
    // listing.
    if (given[C_PERIOD_TYPE] && !text[C_PERIOD_TYPE].empty() &&
        (value[C_PERIOD_TYPE] = xbrl_model::period_type_to_ordinal(text[C_PERIOD_TYPE].c_str())) < 0)
      return refuse("Invalid 'period_type' value");
    if (given[C_BALANCE_TYPE] && !text[C_BALANCE_TYPE].empty() &&
        (value[C_BALANCE_TYPE] = xbrl_model::balance_type_to_ordinal(text[C_BALANCE_TYPE].c_str())) < 0)
      return refuse("Invalid 'balance_type' value");
    if (given[C_SUB_GROUP] && !text[C_SUB_GROUP].empty() &&
        (value[C_SUB_GROUP] = xbrl_model::sub_group_to_ordinal(text[C_SUB_GROUP].c_str())) < 0)
      return refuse("Invalid 'sub_group' value");
    // Converted whether or not the key was given. That does no harm, because passes looks at the
    // given mark before it looks at the value.
    for (int key : {C_ABSTRACT, C_NILLABLE, C_REFERENCED, C_FACT, C_CONTEXT, C_CALCULATION, C_DEFINITION, C_LABEL,
                    C_PRESENTATION, C_REFERENCE})
      value[key] = xString::is_true(text[key].c_str()) ? 1 : 0;
    return 0;
  }

  // The given keys are joined by "and": the first one that does not fit rejects the concept. The
  // object is only read, so one prepared filter serves the whole walk.
  bool passes(const xm_concept_p_s& c) const {
    // Listed in the order of C_ID, C_NAME, C_URI and C_PREFIX, since the loop uses the key itself
    // as the index.
    const char* const texts[] = {c.id, c.name, c.namespace_, c.prefix};
    for (int key = C_ID; key <= C_PREFIX; ++key)
      if (given[key] && !wild(texts[key], text[key].c_str(), no_case)) return false;
    // Both sides are reduced to true or false before they are compared, so a stored 2 would match
    // a wanted 1.
    if (given[C_ABSTRACT] && (c.abstract != 0) != (value[C_ABSTRACT] != 0)) return false;
    if (given[C_NILLABLE] && (c.nillable != 0) != (value[C_NILLABLE] != 0)) return false;
    if (given[C_PERIOD_TYPE] && c.period_type != value[C_PERIOD_TYPE]) return false;
    if (given[C_BALANCE_TYPE] && c.balance_type != value[C_BALANCE_TYPE]) return false;
    if (given[C_SUB_GROUP] && c.substitution_group != value[C_SUB_GROUP]) return false;
    // Must keep the order of the keys from C_FACT to C_REFERENCE. The fourth entry,
    // further_references, is the one tested for is_def_referenced.
    const int32_t counters[] = {c.fact_references,        c.context_references,      c.calculation_references,
                                c.further_references,     c.label_references,        c.presentation_references,
                                c.reference_references};
    // Summed in 64 bits: seven counters at the 32-bit maximum give 15032385529, which would
    // overflow an int32_t.
    int64_t sum = 0;
    for (int32_t counter : counters) sum += counter;
    if (given[C_REFERENCED] && (sum != 0) != (value[C_REFERENCED] != 0)) return false;
    // Example: C_CALCULATION is two after C_FACT, so it reads counters[2], the calculation
    // references. Only zero against non-zero counts, not the number itself.
    for (int key = C_FACT; key <= C_REFERENCE; ++key)
      if (given[key] && (counters[key - C_FACT] != 0) != (value[key] != 0)) return false;
    return true;
  }
};

}  // namespace

int sgml::sk_xbrl_get_concept_set_fields(script* owner, sp_call_s* call, xbrl_model* model, int index,
                                         const xm_concept_p_s* c) {
  // The terse option is taken from the model for each record, so the single getters and the table
  // follow the same setting.
  record_writer out(owner, call, is_terse(model));
  out.position(index);
  out.text("id", c->id);
  out.text("name", c->name);
  out.text("source", c->source);
  out.text("namespace", c->namespace_);
  out.text("prefix", c->prefix);
  out.text("abstract", c->abstract ? "true" : "false");
  out.text("nillable", c->nillable ? "true" : "false");
  static const char* const periods[] = {"", "instant", "duration"};
  // The ordinal is the index into the table: 0 gives empty text, 1 "instant" and 2 "duration".
  // Anything above 2 is written as empty text instead of reading past the table. These ordinals
  // match those pair_ordinal gives in an add.
  out.text("period_type", c->period_type <= 2 ? periods[c->period_type] : "");
  static const char* const balances[] = {"", "credit", "debit"};
  out.text("balance_type", c->balance_type <= 2 ? balances[c->balance_type] : "");
  out.text("data_type", c->data_type);
  char group[256] = "";
  // The buffer is emptied again on failure, so nothing the model may have begun to write there
  // reaches the record.
  if (model->ordinal_to_sub_group(c->substitution_group, group) < 0) group[0] = 0;
  out.text("substitution_group", group);
  out.text("typed_domain_ref", c->typed_domain_ref);
  out.text("restrictions", c->restrictions);
  out.number("s_dx", c->s_dx, true);
  out.number("s_lx", c->s_lx, true);
  out.number("o_sx", c->o_sx, true);
  out.number("o_sy", c->o_sy, true);
  out.number("order", c->order);
  out.word("xc_flags", c->xc_flags);
  out.number("context_references", c->context_references);
  out.number("fact_references", c->fact_references);
  out.number("presentation_references", c->presentation_references);
  return out.result();
}

// Gathers the keys in local storage, builds a concept that points into that storage and hands it
// to the model. Nothing is added if any key is refused while the array is being read.
int sgml::sk_xbrl_add_concept(script* owner, sp_call_s* call) {
  xbrl_model* model = nullptr;
  int array = 0;
  int result = open_keyed_call(owner, call, &model, &array);
  if (result < 0) return result;
  if (model == nullptr) return owner->set_return_code_value(call, BAD_HANDLE);
  // These slots follow the names array below entry by entry. TEXTS, the last, is the number of
  // text keys.
  enum { ID, NAME, SOURCE, NAMESPACE, PREFIX, DATA_TYPE, TYPED_DOMAIN, RESTRICTIONS, TEXTS };
  static const char* const names[] = {"id",        "name",      "source",           "namespace",
                                      "prefix",    "data_type", "typed_domain_ref", "restrictions"};
  std::string values[TEXTS];
  bool given[TEXTS] = {};
  // Keys that do not appear leave their zeros: not abstract, not nillable, period and balance 0. A
  // missing substitution_group also leaves 0, which differs from "(none)" or an empty text, both
  // of which give SUB_GROUP_NONE.
  xm_concept_p_s item{};
  result = read_keyed_array(owner, call, array, "Invalid parameter name", [&](const char* key, const char* value) {
    // Plain texts are tried first; only a key that is not among them reaches the comparisons for
    // converted values.
    if (take_text_key(key, value, names, TEXTS, values, given)) return KEY_TAKEN;
    if (std::strcmp(key, "abstract") == 0) {
      item.abstract = xString::is_true(value) ? 1 : 0;
    } else if (std::strcmp(key, "nillable") == 0) {
      item.nillable = xString::is_true(value) ? 1 : 0;
    } else if (std::strcmp(key, "period_type") == 0) {
      item.period_type = static_cast<uint8_t>(pair_ordinal(value, "instant", "duration"));
    } else if (std::strcmp(key, "balance_type") == 0) {
      item.balance_type = static_cast<uint8_t>(pair_ordinal(value, "credit", "debit"));
    } else if (std::strcmp(key, "substitution_group") == 0) {
      item.substitution_group = sub_group_word(value);
    } else {
      return KEY_UNKNOWN;
    }
    return KEY_TAKEN;
  });
  if (result < 0) return owner->set_return_code_value(call, result);
  // Gives null for a key that was left out and "" for one given empty, so the model can tell them
  // apart. The pointers lead into values, so they are taken only after the array has been read and
  // are good only while values exists.
  auto text_of = [&](int slot) { return given[slot] ? values[slot].c_str() : nullptr; };
  item.id = text_of(ID);
  item.name = text_of(NAME);
  item.source = text_of(SOURCE);
  item.namespace_ = text_of(NAMESPACE);
  item.prefix = text_of(PREFIX);
  item.data_type = text_of(DATA_TYPE);
  item.typed_domain_ref = text_of(TYPED_DOMAIN);
  item.restrictions = text_of(RESTRICTIONS);
  char message[1024] = "";
  return finish_add(owner, call, model->add_concept(&item, message), message);
}

// The type of the second parameter picks the look-up, not its content: the string "5" is searched
// as a name, the number 5 is used as an index.
int sgml::sk_xbrl_get_concept(script* owner, sp_call_s* call) {
  xbrl_model* model = nullptr;
  int index = -1;
  bool by_name = false;
  char name[NAME_SIZE_LIMIT] = "";
  const int result = open_model_call(owner, call, &model, [&](int* n) {
    by_name = owner->is_base_type_string(call, *n) != 0;
    return by_name ? owner->get_parameter(call, n, name, NAME_SIZE_LIMIT) : owner->get_parameter(call, n, &index);
  });
  if (result < 0) return result;
  if (model == nullptr) return fail_with_record(owner, call, BAD_HANDLE);
  if (by_name) {
    // Only the name path sorts. An index given by the script is applied to the table as it stands.
    sort_if_needed(model);
    if ((index = model->find_concept(name)) < 0) return fail_with_record(owner, call, index, "Could not find by Name");
  }
  return write_found(owner, call, model, index);
}

// The look-up by id has two results: a status as its return value and the index through the
// pointer. Only the status is tested here; write_found checks the index.
int sgml::sk_xbrl_get_concept_by_id(script* owner, sp_call_s* call) {
  xbrl_model* model = nullptr;
  char id[NAME_SIZE_LIMIT] = "";
  const int result =
      open_model_call(owner, call, &model, [&](int* n) { return owner->get_parameter(call, n, id, NAME_SIZE_LIMIT); });
  if (result < 0) return result;
  if (model == nullptr) return fail_with_record(owner, call, BAD_HANDLE);
  int index = -1;
  const int found = model->find_concept_by_id(id, &index);
  if (found < 0) return fail_with_record(owner, call, found, "Could not find by ID");
  return write_found(owner, call, model, index);
}

int sgml::sk_xbrl_get_concept_count(script* owner, sp_call_s* call) {
  return count_result(owner, call, [](xbrl_model* model) { return model->get_concept_count(); });
}

int sgml::sk_xbrl_get_concepts(script* owner, sp_call_s* call) {
  xbrl_model* model = nullptr;
  int array = -1, no_case = 0;
  int result = open_filter_call(owner, call, &model, &array, &no_case);
  if (result < 0) return result;
  if (model == nullptr) return fail_with_record(owner, call, BAD_HANDLE);
  concept_filter filter;
  filter.no_case = no_case != 0;
  // The array stays at -1 when the script gives no filter. No key is then marked as given, and the
  // walk below lists every concept that can be read.
  if (array >= 0) {
    result = read_keyed_array(owner, call, array, "Invalid parameter name", [&](const char* key, const char* value) {
      return take_text_key(key, value, concept_keys, C_KEYS, filter.text, filter.given) ? KEY_TAKEN : KEY_UNKNOWN;
    });
    // prepare runs only if the array was read without error. Either failure returns an empty
    // cluster and not a partly filtered table.
    if (result < 0 || filter.prepare(owner) < 0) return owner->set_empty_cluster(call);
  }
  record_writer table(owner, call, false);
  const int count = model->get_concept_count();
  for (int i = 0; i < count; ++i) {
    xm_concept_p_s item{};
    if (model->get_concept(i, &item) < 0 || !filter.passes(item)) continue;
    table.row();
    if (table.result() < 0) return table.result();
    // The record gets the concept's index in the model and not the row number: matches at 3 and 9
    // are written with 3 and 9, which sk_xbrl_get_concept accepts as indexes.
    const int written = sk_xbrl_get_concept_set_fields(owner, call, model, i, &item);
    if (written < 0) return written;
  }
  if (table.rows() == 0) return fail_with_record(owner, call, ERROR_EOD, "No matching concepts found");
  // The rows are already written by now, so a failure to close the table is recorded in the last
  // error while the call still returns 0.
  if (table.end() < 0) owner->set_last_error("%s", "Error retrieving concept"), owner->set_last_error(table.result());
  return 0;
}
