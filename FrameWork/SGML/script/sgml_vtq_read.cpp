// Reading VTQ codes: a whole code as its raw parameters or as the
// properties of its kind, and one parameter of a code (or a component text)
// as the parts of its value, under the keys the building functions take.
#include <cstring>
#include <memory>
#include <new>
#include <string>

#include "FrameWork/SGML/ixbrl/vtq_data.h"
#include "FrameWork/SGML/script/sgml_vtq_frame.h"
#include "FrameWork/Support/core/string_pool.h"

using namespace sgml_frame;
using namespace sgml_vtq;

namespace {

// Given by the properties call for a code that decodes well but whose kind has no case in its
// switch.
constexpr int NOT_SUPPORTED = static_cast<int>(0x86000000u);
// Given when a calculation call names a position although its text is a bare value, which has no
// list of parameters to count through.
constexpr int NO_POSITION = static_cast<int>(0x8A000002u);
constexpr int ONE_AXIS = static_cast<int>(0x80000FF2u);

// The code of a listing call: a VTQ Object's entry or a text. 0 with the
// decoded record, or a failure already recorded (*listed tells whether the
// handler still has to return its empty list).
int read_whole_code(script* owner, sp_call_s* call, vtq_data* record, bool* engine_error) {
  *engine_error = false;
  // The flag separates two sorts of failure. When it is true the arguments themselves were wrong,
  // and the handler returns rc as it stands. When it is false the object, index or code was at
  // fault, the error is recorded, and the handler answers with an empty list.
  int n = 0, rc = 0;
  std::string text;
  if (owner->is_base_type_handle(call, 0)) {
    void* handle = nullptr;
    int index = 0;
    if ((rc = owner->get_parameter(call, &n, &handle)) < 0 || (rc = owner->get_parameter(call, &n, &index)) < 0) {
      *engine_error = true;
      return rc;
    }
    if (owner->check_last_parameter(call, n) < 0) {
      *engine_error = true;
      return SP_ERROR_EXTRA;
    }
    vtq_support* finder = sgml::script_find_vtq_object(owner, handle, nullptr);
    if (finder == nullptr) {
      owner->set_last_error("%s", "Error locating VTQ Object");
      owner->set_last_error(BAD_HANDLE);
      return BAD_HANDLE;
    }
    // Indexes start at 0, so an object with two codes accepts 0 and 1. The handle is resolved
    // first because the limit comes from the object.
    if (index < 0 || index >= finder->array_count()) {
      owner->set_last_error("%s", "Map position out of range");
      owner->set_last_error(OUT_OF_RANGE);
      return OUT_OF_RANGE;
    }
    // An entry without text becomes an empty string, since a std::string cannot be built from a
    // null pointer. The decoder below then judges the empty text.
    text = finder->array_text(index) != nullptr ? finder->array_text(index) : "";
  } else if (owner->is_base_type_astring(call, 0)) {
    char* given = nullptr;
    if ((rc = read_ansi_text(owner, call, &n, &given)) < 0 || owner->check_last_parameter(call, n) < 0) {
      *engine_error = true;
      // Either half of the condition may have failed. A negative rc means the text could not be
      // read, and otherwise an extra parameter was found.
      return rc < 0 ? rc : SP_ERROR_EXTRA;
    }
    text = given;
  } else {
    *engine_error = true;
    owner->set_parameter_error(0, "%s", "expected handle or ANSI string");
    return HANDLE_OR_STRING;
  }
  // Both sources meet here as plain text. One longer than VTQ_MAX_ID is a syntax error without a
  // call to the decoder, and it gets the same "Error Parsing" message as a code that fails to
  // decode.
  rc = text.size() > static_cast<size_t>(VTQ_MAX_ID) ? ERROR_SYNTAX : vtq_support::id_to_data(text.c_str(), record, 0);
  if (rc < 0) {
    owner->set_last_error("%s", "Error Parsing");
    owner->set_last_error(rc);
  }
  return rc;
}

// One parameter of a reader's kind: from a code's id text (its first slot
// of the kind) or a text standing for the value alone. 0 with the slot, or
// the shared failure codes; 1 when the slot came from a code (its marker
// already taken off).
int parameter_slot(const char* text, int16_t kind, vtq_param_s* slot, vtq_data* record = nullptr) {
  // The slot is given its kind and an empty text before any check, so a caller that gets a failure
  // still holds a defined slot.
  slot->kind = kind;
  slot->text[0] = 0;
  if (text == nullptr || text[0] == 0) return ERROR_EOD;
  // The limit holds for bare values as well as for whole codes. The empty case was taken out
  // before it with ERROR_EOD, so the two can be told apart.
  if (std::strlen(text) > static_cast<size_t>(VTQ_MAX_ID)) return ERROR_SYNTAX;
  // Without the "vtq_" prefix the text is the value alone and is copied unchanged, with result 0.
  // A bare "2" for the precision reader, for instance, leaves a slot of that kind holding "2".
  if (std::strncmp(text, "vtq_", 4) != 0) {
    std::strcpy(slot->text, text);
    return 0;
  }
  std::unique_ptr<vtq_data> own;
  // A caller that wants to look at the decoded code afterwards passes its own record, as the
  // context reader does. Otherwise a local one is used and freed on return, which is why the slot
  // is copied out and not pointed to.
  if (record == nullptr) {
    own.reset(new (std::nothrow) vtq_data());
    if (!own) return ERROR_MEMORY;
    record = own.get();
  }
  if (vtq_support::id_to_data(text, record, 0) < 0) return ERROR_SYNTAX;
  // ERROR_EOD here means the code is valid but has no parameter of this kind, in contrast to
  // ERROR_SYNTAX for a code that does not decode.
  const int found = record->find_code(static_cast<uint8_t>(kind));
  if (found < 0) return ERROR_EOD;
  // The whole slot is copied, so its kind and text both come from the code. The result 1 matters
  // to the grouping and unit readers, which treat a bare value differently.
  std::memcpy(slot, &record->params[found], sizeof *slot);
  return 1;
}

// The opening of a single-text reader: the text taken in place.
int read_one_text(script* owner, sp_call_s* call, char** text) {
  int n = 0;
  const int rc = read_ansi_text(owner, call, &n, text);
  if (rc < 0) return rc;
  return owner->check_last_parameter(call, n) < 0 ? SP_ERROR_EXTRA : 0;
}

const char* flag_text(uint32_t value) { return value ? "1" : "0"; }

// These keys are shared by the cell element, row and fact listings, so a renamed key changes all
// of them. The display value is written in hexadecimal, 16 as 0x00000010, and the other numbers in
// decimal. No write is checked here because the writer skips the rest after a failure and
// finish_list reports it.
void write_element_list(list_writer& list, const vtq_element_s& element) {
  list.text("element", element.element);
  list.number("pm_mode", element.period_match);
  list.number("indent", element.indent);
  list.text("neg_flag", flag_text(element.negated));
  list.text("tot_flag", flag_text(element.total));
  list.text("abs_flag", flag_text(element.abstract));
  list.text("dat_flag", flag_text(element.date));
  list.text("cal_flag", flag_text(element.calculation));
  list.text("main_flag", flag_text(element.main));
  list.number("rel_flag", element.relation);
  list.text("parent", element.parent);
  list.text("precision", element.precision);
  list.text("counted", element.power);
  list.word("display", element.display);
  list.text("unit", element.unit);
}

int finish_list(script* owner, sp_call_s* call, const list_writer& list) {
  // The failure is tested first, so a broken list is not replaced by an empty one. A refused value
  // either leaves a failure or counts as written, so the refusal is not overwritten by the empty
  // list either.
  if (list.result() < 0) return list.result();
  return list.count() == 0 ? owner->set_empty_cluster(call) : 0;
}

}  // namespace

// ---- Whole codes ----

int sgml::sk_vtq_engram_to_parameters(script* owner, sp_call_s* call) {
  std::unique_ptr<vtq_data> record(new (std::nothrow) vtq_data());
  if (!record) return fail_with_list(owner, call, ERROR_MEMORY);
  bool engine_error = false;
  const int rc = read_whole_code(owner, call, record.get(), &engine_error);
  if (engine_error) return rc;
  // The reader has already recorded the error, so the script gets an empty list and finds the
  // reason in the last error.
  if (rc < 0) return owner->set_empty_cluster(call);
  list_writer list(owner, call);
  list.word("code", record->type);
  list.number("sx", record->param_offset);
  // A code without a delimiter shows "?" in its place, because a zero character would end the text
  // at once. The entry gives the character and its value: a hyphen is listed as "- 0x2D" and a
  // missing delimiter as "? 0x3F".
  const char delimiter = record->delimiter != 0 ? record->delimiter : '?';
  char shown[16];
  std::snprintf(shown, sizeof shown, "%c 0x%02X", delimiter, static_cast<unsigned char>(delimiter));
  list.text("delimiter", shown);
  for (int k = 0; k < record->param_count(); ++k) {
    char key[24], kind[16];
    // Parameters are numbered from 0 with at least two digits, so the fourth one is listed under
    // p.03.type and p.03.value.
    std::snprintf(key, sizeof key, "p.%02d.type", k);
    // The kind is a signed 16-bit value. Going through uint16_t first keeps a negative one to four
    // digits, so -1 shows as 0xFFFF and not as 0xFFFFFFFF.
    std::snprintf(kind, sizeof kind, "0x%04X", static_cast<unsigned>(static_cast<uint16_t>(record->params[k].kind)));
    list.text(key, kind);
    std::snprintf(key, sizeof key, "p.%02d.value", k);
    list.text(key, record->params[k].text);
  }
  return finish_list(owner, call, list);
}

int sgml::sk_vtq_engram_to_properties(script* owner, sp_call_s* call) {
  std::unique_ptr<vtq_support> codes(new (std::nothrow) vtq_support());
  if (!codes) return fail_with_list(owner, call, ERROR_MEMORY);
  // The code is decoded into the record inside the vtq_support object, whose load functions then
  // take the same record to build the parts.
  vtq_data* record = &codes->current;
  bool engine_error = false;
  const int rc = read_whole_code(owner, call, record, &engine_error);
  if (engine_error) return rc;
  if (rc < 0) return owner->set_empty_cluster(call);
  list_writer list(owner, call);
  auto described = [&](const char* key) {
    char text[512] = "";
    vtq_support::get_engram_description(record, text);
    list.text(key, text);
  };
  auto failed = [&](int code) { return fail_with_list(owner, call, code); };
  const uint32_t kind = record->type;
  switch (kind) {
    // The kinds up to 7 are listed as one description under a key of their own and carry no "code"
    // entry. The later kinds begin with "code" and then list their parts.
    case 2:
      described("taxonomy");
      break;
    case 3:
      described("namespace");
      break;
    case 4:
      described("report_period");
      break;
    case 5:
      described("dei_fact");
      break;
    case 7:
      described("link");
      break;
    case 48:
    case 136:
    case 137:
    case 165: {
      vtq_table_s table;
      // Loading comes before the first write in this and the following cases, so a code whose
      // parts do not load leaves no half-written list behind.
      if (const int loaded = codes->load_table_element(&table, record); loaded < 0) return failed(loaded);
      list.word("code", kind);
      list.text("element", table.element);
      list.word("type", static_cast<uint32_t>(table.type));
      // The name is always empty here, but the key stays in the list so that a script can read it
      // without testing for it.
      list.text("name", "");
      list.text("precision", table.precision);
      list.text("counted", table.counted);
      break;
    }
    case 64:
    case 72: {
      auto element = std::make_unique<vtq_element_s>();
      if (const int loaded = codes->load_table_cell_element(element.get(), record); loaded < 0) return failed(loaded);
      list.word("code", kind);
      write_element_list(list, *element);
      break;
    }
    case 65:
    case 73: {
      auto context = std::make_unique<vtq_context_s>();
      if (const int loaded = codes->load_table_cell_context(context.get(), record); loaded < 0) return failed(loaded);
      list.word("code", kind);
      list.text("context", context->context);
      break;
    }
    case 67: {
      auto row = std::make_unique<vtq_row_ce_s>();
      if (const int loaded = codes->load_table_row_context_element(row.get(), record); loaded < 0)
        return failed(loaded);
      list.word("code", kind);
      list.text("context", row->context);
      // A row code carries both a context and an element, so its list joins the entries of the two
      // cell listings.
      write_element_list(list, row->element);
      break;
    }
    case 17:
    case 75: {
      // An Additional Dimension lists its dimensions as a Column Dimension does.
      char text[VTQ_PARAM_TEXT];
      codes->load_dimension_text(record, text, sizeof text);
      list.word("code", kind);
      list.text("context", text);
      break;
    }
    case 144:
    case 152: {
      auto fact = std::make_unique<vtq_fact_s>();
      if (const int loaded = codes->load_complete_fact(fact.get(), record); loaded < 0) return failed(loaded);
      list.word("code", kind);
      list.text("context", fact->context);
      write_element_list(list, fact->element);
      // The footnote references and the override text follow the context and element entries, and
      // they are written even when empty.
      list.text("ftn_refs", fact->footnote_refs);
      list.text("val_over", fact->override_text);
      break;
    }
    default:
      // The code itself was decoded without error; only its kind has no property listing. The raw
      // parameters of such a code can still be read with sk_vtq_engram_to_parameters.
      return failed(NOT_SUPPORTED);
  }
  return finish_list(owner, call, list);
}

// ---- One parameter ----

int sgml::sk_vtq_get_calculation_props(script* owner, sp_call_s* call) {
  int n = 0, position = 1;
  char* text = nullptr;
  int rc = read_ansi_text(owner, call, &n, &text);
  // This has to be settled before the optional read, while n still stands just behind the text.
  // Later an explicit position of 1 could not be told from the default, and a bare value must
  // refuse the first but accept the second.
  const bool positioned = rc >= 0 && n < owner->get_parameter_count(call);
  if (rc >= 0) rc = owner->get_optional_parameter(call, &n, &position);
  if (rc < 0) return rc;
  if (owner->check_last_parameter(call, n) < 0) return SP_ERROR_EXTRA;
  if (text[0] == 0) return fail_with_list(owner, call, ERROR_EOD, "Value required");
  vtq_param_s slot{};
  int count = 1;
  if (std::strncmp(text, "vtq_", 4) == 0) {
    std::unique_ptr<vtq_data> record(new (std::nothrow) vtq_data());
    if (!record) return fail_with_list(owner, call, ERROR_MEMORY);
    if (std::strlen(text) > static_cast<size_t>(VTQ_MAX_ID) || vtq_support::id_to_data(text, record.get(), 0) < 0)
      return fail_with_list(owner, call, ERROR_SYNTAX);
    count = 0;
    int found = -1;
    // Slots are used from the front, so the first empty text ends the search. The loop runs on
    // after a match because count must become the total. With calculation slots at 2, 5 and 6 and
    // position 2, found is 5 and count ends at 3.
    for (int i = 0; i < VTQ_MAX_PARAMS && record->params[i].text[0]; ++i) {
      if (record->params[i].kind != VTQ_PARAM_CALCULATION) continue;
      if (++count == position) found = i;
    }
    // Counting starts at 1, so a position of 0, a negative one or one beyond the last calculation
    // slot matches nothing and ends here.
    if (found < 0) return fail_with_list(owner, call, ERROR_EOD);
    slot = record->params[found];
  } else {
    if (positioned)
      return fail_with_list(owner, call, NO_POSITION, "Position cannot be specified in this mode");
    if ((rc = parameter_slot(text, VTQ_PARAM_CALCULATION, &slot)) < 0) return fail_with_list(owner, call, rc);
  }
  // An optional "m", the relation letter, then the id.
  const char* value = slot.text[0] == 'm' ? slot.text + 1 : slot.text;
  static const char* const names[3] = {"add", "subtract", "total"};
  // The test for an empty value is needed because strchr also finds the terminating zero. It would
  // give index 3, one past the end of names.
  const char* letter = value[0] ? std::strchr("ast", value[0]) : nullptr;
  if (letter == nullptr || std::strlen(value + 1) > 31) return fail_with_list(owner, call, ERROR_SYNTAX);
  // The letter's place in "ast" is both the relationship code and the index into names. A slot
  // "ms12" loses its "m", and "s" gives code 1, "subtract", with the id "12".
  const int code = static_cast<int>(letter - "ast");
  list_writer list(owner, call);
  list.number("relationship_code", code);
  list.text("relationship_string", names[code]);
  list.text("id", value + 1);
  // On success the last error carries the number of calculation parameters, so a script can learn
  // how many positions it may ask for. A bare value reports 1.
  if (list.result() >= 0) owner->set_last_error(count);
  return list.result();
}

int sgml::sk_vtq_get_context_props(script* owner, sp_call_s* call) {
  char* text = nullptr;
  if (const int rc = read_one_text(owner, call, &text); rc < 0) return rc;
  std::unique_ptr<vtq_data> record(new (std::nothrow) vtq_data());
  if (!record) return fail_with_list(owner, call, ERROR_MEMORY);
  vtq_param_s slot{};
  // The record is passed in so that the fallback below can inspect the decoded code. ERROR_EOD for
  // a text with the "vtq_" prefix means that decoding succeeded and only the context slot was
  // absent.
  int rc = parameter_slot(text, VTQ_PARAM_CONTEXT, &slot, record.get());
  // A Column Context code may carry its context as a plain first parameter.
  if (rc == ERROR_EOD && std::strncmp(text, "vtq_", 4) == 0 && record->type == 73 &&
      record->params[0].text[0] != 0 && record->params[0].kind == VTQ_PARAM_PLAIN) {
    slot = record->params[0];
    // The copied slot is relabelled as a context so that it goes through the same decoder as an
    // ordinary one.
    slot.kind = VTQ_PARAM_CONTEXT;
    rc = 0;
  }
  if (rc < 0) return fail_with_list(owner, call, rc);
  // The pool is handed to context_to_data together with the result, so it must stay alive until
  // the list has been written from that result.
  xStringPool pool("vtq context");
  vtq_c_context_s context{};
  if ((rc = vtq_support::context_to_data(&slot, &context, &pool)) < 0) return fail_with_list(owner, call, rc);
  list_writer list(owner, call);
  list.text("date_a", context.start);
  // The second date is optional and its key is left out when there is none, so a script can tell
  // the two forms apart by the key.
  if (context.end != nullptr && context.end[0]) list.text("date_b", context.end);
  // The first null dimension ends the pairs. Keys count from 1, so the pair at index 0 becomes
  // dimension_01 and value_01, the form that sk_vtq_get_context_member looks up.
  for (int i = 0; i < VTQ_MAX_CONTEXT_PAIRS && context.dimensions[i] != nullptr; ++i) {
    char key[24];
    std::snprintf(key, sizeof key, "dimension_%02d", i + 1);
    list.text(key, context.dimensions[i]);
    std::snprintf(key, sizeof key, "value_%02d", i + 1);
    list.text(key, context.members[i]);
  }
  return finish_list(owner, call, list);
}

int sgml::sk_vtq_get_context_member(script* owner, sp_call_s* call) {
  int n = 0, position = 0;
  if (!owner->is_base_type_astring_array(call, 0, 0)) {
    owner->set_parameter_error(0, "%s", "must be ANSI string array");
    return PARAMETER_TYPE;
  }
  if (!owner->is_base_type_astring_array(call, 1, 0)) return ONE_AXIS;
  // The array in slot 0 is not read as a whole but by key further down, so reading begins at slot
  // 1 with the position.
  n = 1;
  if (const int rc = owner->get_parameter(call, &n, &position); rc < 0) return rc;
  if (owner->check_last_parameter(call, n) < 0) return SP_ERROR_EXTRA;
  // Positions start at 1, unlike the indexes into a VTQ Object, and end at VTQ_MAX_CONTEXT_PAIRS
  // inclusive.
  if (position < 1 || position > VTQ_MAX_CONTEXT_PAIRS) {
    owner->set_last_error("Invalid member position (must be 1 to %d)", VTQ_MAX_CONTEXT_PAIRS);
    owner->set_last_error(OUT_OF_RANGE);
    return owner->set_empty_cluster(call);
  }
  char dimension_key[24], value_key[24];
  // The keys must match those written by sk_vtq_get_context_props, whose list can be passed in
  // here. Position 3 asks for dimension_03 and value_03.
  std::snprintf(dimension_key, sizeof dimension_key, "dimension_%02d", position);
  std::snprintf(value_key, sizeof value_key, "value_%02d", position);
  const char* dimension = owner->get_array_parameter_as_astring(call, 0, dimension_key, nullptr, nullptr);
  const char* value = owner->get_array_parameter_as_astring(call, 0, value_key, nullptr, nullptr);
  // A member without a dimension is an error, while a missing value is accepted and listed as an
  // empty text.
  if (dimension == nullptr) return fail_with_list(owner, call, ERROR_EOD, "Invalid or empty member record");
  list_writer list(owner, call);
  list.text("dimension", dimension);
  list.text("value", value != nullptr ? value : "");
  return finish_list(owner, call, list);
}

namespace {

// The display bits of a reader's text: 0, or the failure code.
int display_bits(const char* text, uint32_t* bits) {
  *bits = 0;
  vtq_param_s slot{};
  const int rc = parameter_slot(text, VTQ_PARAM_DISPLAY, &slot);
  if (rc < 0) return rc;
  // Whatever negative code the decoder gives becomes ERROR_SYNTAX, so callers see only the codes
  // of parameter_slot.
  return vtq_support::display_type_to_value(&slot, bits) < 0 ? ERROR_SYNTAX : 0;
}

}  // namespace

int sgml::sk_vtq_get_display_flags(script* owner, sp_call_s* call) {
  char* text = nullptr;
  if (const int rc = read_one_text(owner, call, &text); rc < 0) return rc;
  uint32_t bits = 0;
  // The value returned on failure is 0, which is also the value of a general display without
  // flags. The number alone therefore does not show whether the call failed.
  if (const int rc = display_bits(text, &bits); rc < 0) return fail_with_value(owner, call, rc, 0);
  return owner->set_return_value(call, bits);
}

int sgml::sk_vtq_get_display_props(script* owner, sp_call_s* call) {
  char* text = nullptr;
  if (const int rc = read_one_text(owner, call, &text); rc < 0) return rc;
  uint32_t bits = 0;
  if (const int rc = display_bits(text, &bits); rc < 0) return fail_with_list(owner, call, rc);
  list_writer list(owner, call);
  // The top four bits hold the type and the next four its subtype. A value of 0x82000000 gives
  // type 8 and subtype 2, which is listed as a duration in months.
  const uint32_t type = bits >> 28, sub = (bits >> 24) & 0xF;
  const char* const types[] = {"general", "cardinal", "cardinal mix", "boolean", "date"};
  // The first five types index the table and 8 stands apart as the duration. The range test keeps
  // 5 to 7 and 9 to 15 from reading past the table.
  list.text("type", type <= 4 ? types[type] : type == 8 ? "duration" : "unknown");
  if (type == 8) {
    const char* const durations[] = {"full", "years", "months", "weeks", "days", "hours"};
    list.text("duration", sub <= 5 ? durations[sub] : "unknown");
  } else if (type == 3) {
    // Subtype 1 is true and 2 is false, and every other one is listed as auto. The subtype is
    // listed only for the duration and boolean types.
    list.text("boolean", sub == 1 ? "true" : sub == 2 ? "false" : "auto");
  }
  const std::pair<const char*, uint32_t> flags[] = {
      {"percent", VTQ_DISPLAY_PERCENT},       {"none_for_zero", VTQ_DISPLAY_NONE_FOR_ZERO},
      {"no_for_zero", VTQ_DISPLAY_NO_FOR_ZERO}, {"dash_for_zero", VTQ_DISPLAY_DASH_FOR_ZERO},
      {"no_commas", VTQ_DISPLAY_NO_COMMAS},   {"use_negative", VTQ_DISPLAY_USE_NEGATIVE},
      {"invert", VTQ_DISPLAY_INVERT}};
  // The flags are independent, so several may be listed at once. One that is not set has no key at
  // all, which a script must read as false.
  for (const auto& [key, bit] : flags)
    if (bits & bit) list.text(key, "true");
  return finish_list(owner, call, list);
}

int sgml::sk_vtq_get_element(script* owner, sp_call_s* call) {
  char* text = nullptr;
  if (const int rc = read_one_text(owner, call, &text); rc < 0) return rc;
  vtq_param_s slot{};
  if (const int rc = parameter_slot(text, VTQ_PARAM_ELEMENT, &slot); rc < 0) return fail_with_text(owner, call, rc);
  std::string element = slot.text;
  // Each double hyphen becomes a colon, and the search resumes just behind it. So "us-gaap--Cash"
  // turns into "us-gaap:Cash" while the single hyphen stays, and "a---b" turns into "a:-b".
  for (size_t at = element.find("--"); at != std::string::npos; at = element.find("--", at + 1))
    element.replace(at, 2, ":");
  // An empty bare text was already refused by parameter_slot, so this guards against an empty slot
  // taken from a code.
  if (element.empty()) return fail_with_text(owner, call, ERROR_EOD);
  return owner->set_return_value(call, element.c_str());
}

int sgml::sk_vtq_get_grouping_props(script* owner, sp_call_s* call) {
  char* text = nullptr;
  if (const int rc = read_one_text(owner, call, &text); rc < 0) return rc;
  vtq_param_s slot{};
  vtq_grouping_s grouping{};
  // The result picks the decoder overload below: 1 passes the slot taken from a code, and 0 passes
  // the plain text. Once decoding succeeds the 1 is set back to 0.
  int rc = parameter_slot(text, VTQ_PARAM_CONTINUATION, &slot);
  // A text on its own may keep its "g".
  if (rc >= 0 && (rc == 1 ? vtq_support::grouping_to_values(&slot, &grouping)
                          : vtq_support::grouping_to_values(slot.text, &grouping)) < 0)
    rc = ERROR_SYNTAX;
  else if (rc > 0)
    rc = 0;
  if (rc < 0) return fail_with_list(owner, call, rc);
  list_writer list(owner, call);
  list.text("id", grouping.id);
  list.number("order", grouping.order);
  return finish_list(owner, call, list);
}

int sgml::sk_vtq_get_precision_props(script* owner, sp_call_s* call) {
  char* text = nullptr;
  if (const int rc = read_one_text(owner, call, &text); rc < 0) return rc;
  vtq_param_s slot{};
  char precision[8] = "", power[8] = "";
  int rc = parameter_slot(text, VTQ_PARAM_PRECISION, &slot);
  // One slot yields both values. A bare value and one from a code are decoded alike, so the
  // difference between 0 and 1 does not matter here.
  if (rc >= 0 && vtq_support::precision_to_values(&slot, precision, power) < 0) rc = ERROR_SYNTAX;
  if (rc < 0) return fail_with_list(owner, call, rc);
  list_writer list(owner, call);
  list.text("precision", precision);
  list.text("power", power);
  return finish_list(owner, call, list);
}

int sgml::sk_vtq_get_presentation_props(script* owner, sp_call_s* call) {
  char* text = nullptr;
  if (const int rc = read_one_text(owner, call, &text); rc < 0) return rc;
  vtq_param_s slot{};
  auto element = std::make_unique<vtq_element_s>();
  int rc = parameter_slot(text, VTQ_PARAM_ROW_DISPLAY, &slot);
  // An empty text counts as a syntax error in this reader, while a real code without a row display
  // parameter keeps ERROR_EOD.
  if (rc == ERROR_EOD && (text[0] == 0 || std::strncmp(text, "vtq_", 4) != 0)) rc = ERROR_SYNTAX;
  if (rc >= 0 && vtq_support::rowdata_to_value(&slot, element.get()) < 0) rc = ERROR_SYNTAX;
  if (rc < 0) return fail_with_list(owner, call, rc);
  char period[32] = "", relation[32] = "";
  vtq_support::period_match_to_string(element->period_match, period);
  // Period match and relation are listed twice, as the number and as its text form, so both
  // strings have to be made before the list is written.
  vtq_support::element_relationship_to_string(static_cast<uint32_t>(element->relation), relation);
  list_writer list(owner, call);
  list.number("period_match_mode", element->period_match);
  list.text("period_match_string", period);
  list.number("indent", element->indent);
  // The names here differ from those of write_element_list, which lists the same field as
  // neg_flag. A script cannot use one set of keys for both calls.
  list.text("negated_role", flag_text(element->negated));
  list.text("total_role", flag_text(element->total));
  list.text("abstract_role", flag_text(element->abstract));
  list.text("date", flag_text(element->date));
  list.text("calculation", flag_text(element->calculation));
  list.text("main_presentation", flag_text(element->main));
  list.number("relation_code", element->relation);
  list.text("relation_string", relation);
  list.text("parent", element->parent);
  return finish_list(owner, call, list);
}

int sgml::sk_vtq_get_unit_props(script* owner, sp_call_s* call) {
  char* text = nullptr;
  if (const int rc = read_one_text(owner, call, &text); rc < 0) return rc;
  vtq_param_s slot{};
  const int rc = parameter_slot(text, VTQ_PARAM_UNIT, &slot);
  if (rc < 0) return fail_with_list(owner, call, rc);
  // The leading "u" is removed only from a bare value. A slot from a code has already lost its
  // marker, so a "u" found there belongs to the id. A bare "uUSD" gives "USD", and a slot holding
  // "usd" from a code stays "usd".
  const char* unit = rc == 0 && slot.text[0] == 'u' ? slot.text + 1 : slot.text;
  // The limit of 63 characters applies to the id after the marker has been removed.
  if (std::strlen(unit) > 63) return fail_with_list(owner, call, ERROR_SYNTAX);
  list_writer list(owner, call);
  list.text("id", unit);
  return finish_list(owner, call, list);
}
