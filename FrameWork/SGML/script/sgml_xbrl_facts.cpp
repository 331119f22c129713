// Facts of an XBRL Object: added from keyed arrays, counted, read by index
// or by a search on element, context and unit that a script walks, listed
// by concept, context, element or prefix, or through a keyed filter.
#include <cstdio>
#include <cstring>
#include <string>

#include "FrameWork/SGML/core/ixbrl_dtd.h"
#include "FrameWork/SGML/ixbrl/ixbrl_formats.h"
#include "FrameWork/SGML/script/sgml_function_codes.h"
#include "FrameWork/SGML/script/sgml_xbrl_records.h"
#include "FrameWork/Support/strings/xstring_decimal.h"
#include "FrameWork/Support/strings/xstring_pvalue.h"
#include "FrameWork/Support/strings/xstring_word.h"

using namespace sgml_frame;
using namespace sgml_xbrl;

namespace {

// The word held for "INF" in precision and decimals. The sign field uses the same word with
// another meaning: there it is written as "-".
constexpr int32_t WORD_INF = 0x38000001;
constexpr int UNIT_PATTERN_SIZE = 512;
constexpr const char* NO_FACTS_TEXT = "No matching facts found";
constexpr const char* FACT_RETRIEVAL_ERROR = "Error retrieving fact";

// Precision and decimals: empty when absent, "INF", or the word as text.
void measure_text(int32_t word, char* out) {
  // The result starts empty, so an absent measure needs no further work. The caller's buffer must
  // hold at least 32 characters, the limit used for "INF" below.
  out[0] = 0;
  if (word == -1) return;
  if (word == WORD_INF) {
    std::snprintf(out, 32, "INF");
    return;
  }
  // A failed conversion may have touched the buffer, so it is emptied again.
  if (xString::pvalue_to_string(static_cast<uint32_t>(word), out) < 0) out[0] = 0;
}

// A list of facts by one field: the rows of the facts that pass.
template <class Pass>
int list_facts(script* owner, sp_call_s* call, xbrl_model* model, Pass pass) {
  // Shared by the single-field listings and the keyed filter. The caller supplies only the test;
  // reading, row handling and the "nothing found" answer are all here.
  record_writer table(owner, call, false);
  const int count = model->get_fact_count();
  for (int i = 0; i < count; ++i) {
    xm_fact_p_s fact{};
    // Unreadable and rejected facts are dropped before a row is opened. Each record keeps the
    // fact's index in the model: if facts 3 and 7 pass, rows one and two carry 3 and 7, which can
    // be given to a read by index.
    if (model->get_fact(i, &fact) < 0 || !pass(fact)) continue;
    table.row();
    if (table.result() < 0) return table.result();
    const int written = sgml::sk_xbrl_get_fact_set_fields(owner, call, model, i, &fact);
    if (written < 0) return written;
  }
  // The number of rows, not the number of facts, decides this answer, so an empty instance and a
  // filter that matches nothing look the same to the script.
  if (table.rows() == 0) return fail_with_record(owner, call, ERROR_EOD, NO_FACTS_TEXT);
  if (table.end() < 0) owner->set_last_error("%s", FACT_RETRIEVAL_ERROR), owner->set_last_error(table.result());
  return 0;
}

// The keys of the facts filter, in three kinds: wildcard patterns,
// precision and decimals as value words, and typed words (true or false,
// ordinals).
enum filter_key {
  F_FACT_ID, F_ELEMENT, F_PREFIX, F_CONCEPT, F_CONTEXT_ID, F_UNIT_ID, F_LANGUAGE, F_CONCEPT_URI,  // case by flag
  F_DATE_A, F_DATE_B, F_DATA_TYPE,                                                               // never case
  F_PRECISION, F_DECIMALS,
  F_NIL, F_DIMENSIONAL, F_ABSTRACT, F_NILLABLE,
  F_PERIOD_TYPE, F_BALANCE_TYPE, F_SUB_GROUP,
  F_KEYS
};
// The key names a script uses, indexed by filter_key, so the two lists must stay in the same
// order.
constexpr const char* filter_names[F_KEYS] = {
    "fact_id",   "element",  "prefix",    "concept",  "context_id",  "unit_id",      "language",
    "concept_uri", "date_a", "date_b",    "data_type", "precision",  "decimals",     "nil",
    "dimensional", "abstract", "nillable", "period_type", "balance_type", "substitution_group"};

struct facts_filter {
  std::string text[F_KEYS];
  // Tells a key given with empty text from one not given at all: the first is still a test on the
  // fact, the second is no test.
  bool given[F_KEYS] = {};
  // Typed keys turned into values: a yes or no (-1 for the empty text,
  // which matches nothing), an ordinal, or a value word (-1 absent, -2 any).
  int32_t value[F_KEYS] = {};
  bool no_case = false;

  // Reads the typed keys in their fixed order: 0, or ERROR_PARAMETER with
  // the message of the first that fails recorded.
  int prepare(script* owner) {
    struct typed {
      filter_key key;
      const char* message;
    };
    // The sequence decides which message is reported when several keys are bad: with both 'nil'
    // and 'decimals' invalid, the script sees the one for 'nil', wherever the keys stood in its
    // array.
    static const typed order[] = {{F_NIL, "Invalid 'nil' value"},
                                  {F_DIMENSIONAL, "Invalid 'dimensional' value"},
                                  {F_ABSTRACT, "Invalid 'abstract' value"},
                                  {F_NILLABLE, "Invalid 'nill' value"},
                                  {F_PERIOD_TYPE, "Invalid 'period_type' value"},
                                  {F_BALANCE_TYPE, "Invalid 'balance_type' value"},
                                  {F_SUB_GROUP, "Invalid 'sub_group' value"},
                                  {F_PRECISION, "Invalid 'precision' value"},
                                  {F_DECIMALS, "Invalid 'decimals' value"}};
    for (const typed& item : order) {
      if (!given[item.key]) continue;
      const char* word = text[item.key].c_str();
      int32_t read = 0;
      bool valid = true;
      switch (item.key) {
        case F_NIL:
        case F_DIMENSIONAL:
        case F_ABSTRACT:
        case F_NILLABLE:
          // Empty text is accepted as -1 and later rejects every fact, while a word that is
          // neither true nor false is an error.
          if (word[0] == 0)
            read = -1;
          else if (xString::is_true(word))
            read = 1;
          else if (xString::is_false(word))
            read = 0;
          else
            valid = false;
          break;
        case F_PERIOD_TYPE:
        case F_BALANCE_TYPE:
        case F_SUB_GROUP:
          // Empty text becomes ordinal 0, for which the period and balance columns are written
          // empty, so an empty key picks the facts that show no period or balance type.
          read = word[0] == 0                    ? 0
                 : item.key == F_PERIOD_TYPE     ? xbrl_model::period_type_to_ordinal(word)
                 : item.key == F_BALANCE_TYPE    ? xbrl_model::balance_type_to_ordinal(word)
                                                 : xbrl_model::sub_group_to_ordinal(word);
          // A negative ordinal means that the word was not recognised; 0 and above are accepted.
          valid = read >= 0;
          break;
        default: {
          // "*" asks for a fact that has the measure, whatever it is; empty text, just below, asks
          // for one that lacks it. Both must be caught before the validator, which handles only
          // real measures here.
          if (std::strcmp(word, "*") == 0) {
            read = -2;
            break;
          }
          if (word[0] == 0) {
            read = -1;
            break;
          }
          uint32_t measure = 0;
          valid = ixbrl_dtd::validate_precision(word, &measure, nullptr) >= 0;
          // The validated word is kept in the same form as the fact's own field, so passes() can
          // compare the two as plain integers.
          read = static_cast<int32_t>(measure);
          break;
        }
      }
      if (!valid) {
        owner->set_last_error("%s", item.message);
        return owner->set_last_error(ERROR_PARAMETER), ERROR_PARAMETER;
      }
      value[item.key] = read;
    }
    return 0;
  }

  // A fact passes only if it meets every key that was given; with no keys given, all facts pass.
  // The typed comparisons read `value`, so prepare() must have succeeded first whenever typed keys
  // are present.
  bool passes(const xm_fact_p_s& fact) const {
    // Listed in the order of filter_key from F_FACT_ID to F_DATA_TYPE, because the loop below uses
    // the key as the index.
    const char* const fields[] = {fact.fact_id, fact.element,     fact.prefix, fact.concept_,
                                  fact.context_id, fact.unit_id,  fact.language, fact.concept_uri,
                                  fact.date_a,  fact.date_b,      fact.data_type};
    for (int key = F_FACT_ID; key <= F_DATA_TYPE; ++key) {
      if (!given[key]) continue;
      // A field the fact does not have is matched as empty text, which keeps null out of the
      // wildcard functions.
      const char* field = fields[key] != nullptr ? fields[key] : "";
      const bool nc = key >= F_DATE_A || no_case;
      // Both match functions return 0 for a match, so any other answer rejects the fact.
      if ((nc ? xString::is_wild_match_nc(field, text[key].c_str()) : xString::is_wild_match(field, text[key].c_str())) !=
          0)
        return false;
    }
    const int32_t measures[] = {fact.precision, fact.decimals};
    for (int key = F_PRECISION; key <= F_DECIMALS; ++key) {
      if (!given[key]) continue;
      const int32_t held = measures[key - F_PRECISION], wanted = value[key];
      // The conditional picks the test. With -2 wanted, a held -1 is rejected and any other word
      // passes. Otherwise the words must be equal, so a wanted -1 lets through only facts without
      // the measure.
      if (wanted == -2 ? held == -1 : held != wanted) return false;
    }
    const int32_t flags[] = {fact.nil, fact.dimensional_flag, fact.abstract_flag, fact.nillable_flag};
    for (int key = F_NIL; key <= F_NILLABLE; ++key) {
      if (!given[key]) continue;
      // The -1 of an empty text fails at once. Otherwise both sides are reduced to zero or
      // non-zero, so any non-zero flag counts as true.
      if (value[key] < 0 || (flags[key - F_NIL] != 0) != (value[key] != 0)) return false;
    }
    const int32_t ordinals[] = {fact.period_type, fact.balance_type, fact.substitution_group};
    for (int key = F_PERIOD_TYPE; key <= F_SUB_GROUP; ++key)
      if (given[key] && ordinals[key - F_PERIOD_TYPE] != value[key]) return false;
    return true;
  }
};

}  // namespace

int sgml::sk_xbrl_get_fact_set_fields(script* owner, sp_call_s* call, xbrl_model* model, int index,
                                      const xm_fact_p_s* fact) {
  record_writer out(owner, call, is_terse(model));
  // One buffer serves precision, decimals and scale in turn, so each text has to be written out
  // before the next one is formed.
  char text[64];
  out.position(index);
  out.text("fact_id", fact->fact_id);
  measure_text(fact->precision, text);
  out.text("precision", text);
  measure_text(fact->decimals, text);
  out.text("decimals", text);
  out.text("nil", fact->nil ? "true" : "false");
  out.text("element", fact->element);
  out.text("prefix", fact->prefix, true);
  out.text("concept", fact->concept_, true);
  out.text("context_id", fact->context_id);
  out.text("unit_id", fact->unit_id);
  out.text("language", fact->language);
  out.text("data", fact->data);
  out.text("raw_data", fact->raw_data, true);
  const char* transform = nullptr;
  // Both 0 and -1 mean that the fact has no transform. A code the registry cannot name leaves the
  // pointer null and is written as empty text too.
  if (fact->transform != 0 && fact->transform != -1)
    transform = ixbrl_formats::code_to_name(static_cast<uint32_t>(fact->transform));
  out.text("transform", transform != nullptr ? transform : "", true);
  out.text("sign", fact->sign == WORD_INF ? "-" : "", true);
  text[0] = 0;
  // The words 0, -1, -2 and -4 give no scale text, so a held word of 0 leaves the column empty.
  if (fact->scale != 0 && fact->scale != -1 && fact->scale != -2 && fact->scale != -4 &&
      xString::pvalue_to_string(static_cast<uint32_t>(fact->scale), text) < 0)
    text[0] = 0;
  out.text("scale", text, true);
  out.word("attributes", fact->attributes);
  // The dates and dimensions are written only when a start date is filled in, so facts in one
  // table may have different sets of keys.
  if (filled(fact->date_a)) {
    out.text("date_a", fact->date_a);
    out.text("date_b", fact->date_b);
    out.number("dimensional_flag", fact->dimensional_flag);
    xm_context_p_s context{};
    // The tests run from cheapest to dearest: the context is fetched only for a dimensional fact
    // and only when the verbose option is on. If the fetch fails, the pairs are left out and the
    // rest of the record still follows.
    if (fact->dimensional_flag && (model->script_options & XM_OPTIONS_VERBOSE_DATA_SETS) &&
        model->get_context(fact->context_x, &context) >= 0) {
      // Members are packed from the front, so the first empty dimension ends the list. The keys
      // count from one: axis 0 is written as dimension_01 and value_01.
      for (int axis = 0; axis < XM_CONTEXT_MAX_MEMBERS && filled(context.dimension[axis]); ++axis) {
        char key[32];
        std::snprintf(key, sizeof key, "dimension_%02d", axis + 1);
        out.text(key, context.dimension[axis]);
        std::snprintf(key, sizeof key, "value_%02d", axis + 1);
        out.text(key, context.value[axis]);
      }
    }
  }
  // The concept's properties form a second optional group, present only when the fact has a
  // concept URI.
  if (filled(fact->concept_uri)) {
    out.text("concept_uri", fact->concept_uri);
    out.number("abstract_flag", fact->abstract_flag);
    out.number("nillable_flag", fact->nillable_flag);
    static const char* const periods[] = {"", "instant", "duration", "forever"};
    // The ordinal indexes the table directly, so 2 gives "duration"; anything above 3 lies outside
    // it and gives empty text.
    out.text("period_type", fact->period_type <= 3 ? periods[fact->period_type] : "");
    static const char* const balances[] = {"", "credit", "debit"};
    out.text("balance_type", fact->balance_type <= 2 ? balances[fact->balance_type] : "");
    out.text("data_type", fact->data_type);
    char group[256] = "";
    if (model->ordinal_to_sub_group(fact->substitution_group, group) < 0) group[0] = 0;
    out.text("substitution_group", group);
  }
  const int32_t* positions[] = {&fact->o_sx, &fact->o_sy, &fact->o_ex, &fact->o_ey, &fact->d_sx, &fact->d_sy,
                                &fact->d_ex, &fact->d_ey, &fact->c_sx, &fact->c_sy, &fact->c_ex, &fact->c_ey};
  // Runs parallel to `positions` above; both hold twelve entries, the bound of the loop that
  // follows, so all three must change together.
  static const char* const position_keys[] = {"o_sx", "o_sy", "o_ex", "o_ey", "d_sx", "d_sy",
                                              "d_ex", "d_ey", "c_sx", "c_sy", "c_ex", "c_ey"};
  for (int i = 0; i < 12; ++i) out.number(position_keys[i], *positions[i], true);
  out.number("concept_x", fact->concept_x);
  out.number("context_x", fact->context_x);
  out.number("unit_x", fact->unit_x);
  return out.result();
}

int sgml::sk_xbrl_add_fact(script* owner, sp_call_s* call) {
  xbrl_model* model = nullptr;
  int array = 0;
  int result = open_keyed_call(owner, call, &model, &array);
  if (result < 0) return result;
  if (model == nullptr) return owner->set_return_code_value(call, BAD_HANDLE);
  // The slots follow the order of `names`, since take_text_key files each value by the place of
  // its key. TEXTS, being last, is the number of slots.
  enum { ID, ELEMENT, PREFIX, CONCEPT, CONTEXT, UNIT, LANGUAGE, DATA, TEXTS };
  static const char* const names[] = {"id", "element", "prefix", "concept", "context_id", "unit_id", "language", "data"};
  std::string values[TEXTS];
  bool given[TEXTS] = {};
  xm_fact_p_s fact{};
  // Zero would read as a real word or position, so the fields a script may leave out start at -1,
  // the mark for absent.
  fact.precision = fact.decimals = fact.transform = fact.sign = fact.scale = -1;
  fact.o_sx = fact.o_sy = fact.o_ex = fact.o_ey = fact.d_sx = fact.d_sy = fact.d_ex = fact.d_ey = -1;
  fact.c_sx = fact.c_sy = fact.c_ex = fact.c_ey = -1;
  // Records the message and then the code, and hands the code back so that the key callback can
  // fail in a single return.
  auto fail = [&](const char* text) {
    owner->set_last_error("%s", text);
    owner->set_last_error(ERROR_PARAMETER);
    return ERROR_PARAMETER;
  };
  result = read_keyed_array(owner, call, array, "Invalid key name", [&](const char* key, const char* value) {
    if (take_text_key(key, value, names, TEXTS, values, given)) return KEY_TAKEN;
    const bool is_precision = std::strcmp(key, "precision") == 0;
    if (is_precision || std::strcmp(key, "decimals") == 0) {
      // One branch serves both keys through this pointer. The word is reset to -1 before the value
      // is read, so "decimals" given as "2" and then again as empty text ends up absent.
      int32_t* word = is_precision ? &fact.precision : &fact.decimals;
      *word = -1;
      if (value[0] == 0) return KEY_TAKEN;
      if (same_no_case(value, "INF")) {
        *word = WORD_INF;
        return KEY_TAKEN;
      }
      uint32_t read = 0;
      if (xString::string_to_pvalue(value, &read) < 0)
        return fail(is_precision ? "Syntax error for 'precision'" : "Syntax error for 'decimals'");
      *word = static_cast<int32_t>(read);
      return KEY_TAKEN;
    }
    if (std::strcmp(key, "nil") == 0) {
      // Any text that is not a true word counts as false, without an error; the facts filter is
      // stricter with its own 'nil' key.
      fact.nil = xString::is_true(value) ? 1 : 0;
      return KEY_TAKEN;
    }
    if (std::strcmp(key, "hidden") == 0) {
      // The key can only set the attribute: a false value leaves it as it was and does not clear
      // an earlier true one.
      if (xString::is_true(value)) fact.attributes |= XM_FACT_HIDDEN;
      return KEY_TAKEN;
    }
    if (std::strcmp(key, "format") == 0) {
      uint32_t code = 0;
      // A known name is not enough: the low 16 bits of its code must not be zero. A code of
      // 0x00030000 would be refused, 0x00030001 accepted.
      if (ixbrl_formats::name_to_code(value, &code) < 0 || (code & 0xFFFF) < 1) {
        owner->set_last_error("Invalid 'format' value '%s'", value);
        return owner->set_last_error(ERROR_PARAMETER), ERROR_PARAMETER;
      }
      fact.transform = static_cast<int32_t>(code);
      return KEY_TAKEN;
    }
    static const char* const place_keys[] = {"d_x", "d_y", "d_sx", "d_sy", "d_ex", "d_ey"};
    // "d_x" and "d_sx" write to the same field, as do "d_y" and "d_sy", so the one that comes
    // later in the array wins.
    int32_t* places[] = {&fact.d_sx, &fact.d_sy, &fact.d_sx, &fact.d_sy, &fact.d_ex, &fact.d_ey};
    for (int i = 0; i < 6; ++i) {
      if (std::strcmp(key, place_keys[i]) != 0) continue;
      int number = 0;
      xString::decimal_to_int(value, &number);
      *places[i] = number;
      // Only the first two keys, "d_x" and "d_y", mark the position as a cell. The order of
      // place_keys therefore matters.
      if (i < 2) fact.attributes |= XM_FACT_CELL_POSITION;
      return KEY_TAKEN;
    }
    return KEY_UNKNOWN;
  });
  if (result < 0) return owner->set_return_code_value(call, result);
  // A key that was not given becomes null and one given as empty text stays "", so add_fact can
  // tell them apart. The pointers lead into `values`, which must stay unchanged until add_fact has
  // returned.
  auto text_of = [&](int slot) { return given[slot] ? values[slot].c_str() : nullptr; };
  fact.fact_id = text_of(ID);
  fact.element = text_of(ELEMENT);
  fact.prefix = text_of(PREFIX);
  fact.concept_ = text_of(CONCEPT);
  fact.context_id = text_of(CONTEXT);
  fact.unit_id = text_of(UNIT);
  fact.language = text_of(LANGUAGE);
  fact.data = text_of(DATA);
  char message[1024] = "";
  return finish_add(owner, call, model->add_fact(&fact, message, 0), message);
}

int sgml::sk_xbrl_get_fact_count(script* owner, sp_call_s* call) {
  return count_result(owner, call, [](xbrl_model* model) { return model->get_fact_count(); });
}

int sgml::sk_xbrl_get_fact(script* owner, sp_call_s* call) {
  xbrl_model* model = nullptr;
  int index = -1, start = 0;
  bool search = false;
  char element[PATTERN_SIZE] = "", context[PATTERN_SIZE] = "", unit[UNIT_PATTERN_SIZE] = "";
  int result = open_model_call(owner, call, &model, [&](int* n) {
    // The type of the first parameter after the handle selects the mode: a string starts a search
    // with optional context, unit and start index; anything else is read as a single index.
    search = owner->is_base_type_string(call, *n) != 0;
    if (!search) return owner->get_parameter(call, n, &index);
    int read = owner->get_parameter(call, n, element, PATTERN_SIZE);
    if (read >= 0) read = owner->get_optional_parameter(call, n, context, PATTERN_SIZE);
    if (read >= 0) read = owner->get_optional_parameter(call, n, unit, UNIT_PATTERN_SIZE);
    if (read >= 0) read = owner->get_optional_parameter(call, n, &start);
    // Reading an optional parameter may give a positive result, so every outcome that is not an
    // error is reduced to 0.
    return read < 0 ? read : 0;
  });
  if (result < 0) return result;
  if (model == nullptr) return fail_with_record(owner, call, BAD_HANDLE);
  const int count = model->get_fact_count();
  xm_fact_p_s fact{};
  if (!search) {
    if (index < 0 || index >= count || model->get_fact(index, &fact) < 0)
      return fail_with_record(owner, call, ERROR_RANGE, FACT_RETRIEVAL_ERROR);
    const int written = sk_xbrl_get_fact_set_fields(owner, call, model, index, &fact);
    return written < 0 ? written : 0;
  }
  // Checked before the patterns, so an instance without facts fails here even for the default
  // start: 0 >= 0 holds.
  if (start < 0 || start >= count)
    return fail_with_record(owner, call, static_cast<int>(0x87000005u), "Start index out of range");
  if (!element[0] && !context[0] && !unit[0]) return fail_with_record(owner, call, ERROR_EOD, "Nothing to seach for");
  // An element pattern with a colon after its first character names the
  // element with its prefix, else the concept.
  const char* colon = element[0] ? std::strchr(element + 1, ':') : nullptr;
  // Returns the first match at or after `start`. The patterns that are not empty must all match,
  // and an empty one is not tested.
  for (int i = start; i < count; ++i) {
    if (model->get_fact(i, &fact) < 0) continue;
    if (element[0] && !wild(colon != nullptr ? fact.element : fact.concept_, element)) continue;
    if (context[0] && !wild(fact.context_id, context)) continue;
    if (unit[0] && !wild(fact.unit_id, unit)) continue;
    const int written = sk_xbrl_get_fact_set_fields(owner, call, model, i, &fact);
    if (written < 0) return written;
    // The index of the match is left as the last error, which is how a script walks the matches:
    // after a hit at 12 it searches again from 13. Once that passes the last fact, the call fails
    // with the start index out of range.
    owner->set_last_error(i);
    return 0;
  }
  return fail_with_record(owner, call, ERROR_EOD, "No entries matched from the start idnex");
}

int sgml::sk_xbrl_get_facts_by_field(script* owner, uint32_t code, sp_call_s* call) {
  xbrl_model* model = nullptr;
  // Context and prefix patterns are read with the smaller PREFIX_SIZE limit, though the buffer has
  // the full size for all four functions.
  const bool short_pattern = code == sgml_fn::XBRLGetFactsByContext || code == sgml_fn::XBRLGetFactsByPrefix;
  char pattern[PATTERN_SIZE] = "";
  int result = open_model_call(owner, call, &model, [&](int* n) {
    return owner->get_parameter(call, n, pattern, short_pattern ? PREFIX_SIZE : PATTERN_SIZE);
  });
  if (result < 0) return result;
  if (model == nullptr) return fail_with_record(owner, call, BAD_HANDLE);
  return list_facts(owner, call, model, [&](const xm_fact_p_s& fact) {
    switch (code) {
      case sgml_fn::XBRLGetFactsByConcept:
        return wild(fact.concept_, pattern);
      case sgml_fn::XBRLGetFactsByElement:
        return wild(fact.element, pattern);
      case sgml_fn::XBRLGetFactsByContext:
        return wild(fact.context_id, pattern);
      default:
        // A prefix is compared exactly, with case and without wildcards, and a fact without one
        // equals the empty pattern. Every function code not named above also ends up here.
        return std::strcmp(fact.prefix != nullptr ? fact.prefix : "", pattern) == 0;
    }
  });
}

int sgml::sk_xbrl_get_facts(script* owner, sp_call_s* call) {
  xbrl_model* model = nullptr;
  // The -1 stays when the script passes no filter array; the filter then has no keys given, and
  // every readable fact is listed.
  int array = -1, no_case = 0;
  int result = open_filter_call(owner, call, &model, &array, &no_case);
  if (result < 0) return result;
  if (model == nullptr) return fail_with_record(owner, call, BAD_HANDLE);
  facts_filter filter;
  filter.no_case = no_case != 0;
  if (array >= 0) {
    // The keys are only collected here as text. Their values are interpreted afterwards by
    // prepare(), so the order of keys in the array does not decide which bad value is reported.
    result = read_keyed_array(owner, call, array, "Invalid parameter name", [&](const char* key, const char* value) {
      return take_text_key(key, value, filter_names, F_KEYS, filter.text, filter.given) ? KEY_TAKEN : KEY_UNKNOWN;
    });
    // A bad key or value gives the script an empty cluster, with the reason in the last error. The
    // || makes prepare() run only when the whole array was read without failure.
    if (result < 0 || (result = filter.prepare(owner)) < 0) return owner->set_empty_cluster(call);
  }
  return list_facts(owner, call, model, [&](const xm_fact_p_s& fact) { return filter.passes(fact); });
}
