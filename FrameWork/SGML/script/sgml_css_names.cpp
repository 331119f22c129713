// The CSS properties of an SGML Object's current element, as one
// declaration text or as an array keyed by property name, checked and
// stored by the DTD's CSS value validator; and the DTD's element, attribute
// and property names and tokens in both directions.
#include <cctype>
#include <cstring>
#include <string>

#include "FrameWork/SGML/core/dtd.h"
#include "FrameWork/SGML/script/sgml_frame.h"
#include "FrameWork/SGML/script/sgml_function_codes.h"
#include "FrameWork/Support/script/variable_pool.h"

using namespace sgml_frame;

namespace {

constexpr int PROPERTY_VALUE_SIZE = 256;
constexpr int SP_ERROR_AXES = static_cast<int>(0x80000FF2u);
// The validator stores into the slot of the property's token, recording no
// column.
int* const STORE_BY_TOKEN = reinterpret_cast<int*>(1);

bool is_property(uint32_t token) { return (token & 0xF0000000u) == 0x70000000u; }
bool is_live(const sgml_parameter_s& slot) { return slot.token != 0 && !(slot.flags & SGML_PARAM_DELETED); }

void remove_properties(sgml_data_s& record) {
  sgml_data::init_pointers(&record);
  for (int i = 0; i < record.parameter_count; ++i)
    if (is_property(record.parameters[i].token)) record.parameters[i].flags |= SGML_PARAM_DELETED;
}

std::string lower(const char* text) {
  std::string out = text;
  for (char& c : out) c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
  return out;
}

bool begins_no_case(const char* text, const char* prefix) { return strncasecmp(text, prefix, std::strlen(prefix)) == 0; }

// The checks every CSS function makes once its object is found: a DTD, and
// for the changing ones the DTD's validator. 0, or the code recorded.
int css_checks(script* owner, sgml_object* object, bool needs_validator) {
  dtd* vocabulary = object->access->get_dtd();
  if (vocabulary == nullptr) {
    owner->set_last_error("%s", NO_DTD_TEXT);
    owner->set_last_error(ERROR_CONTEXT);
    return ERROR_CONTEXT;
  }
  if (needs_validator && vocabulary->css_validator == nullptr) {
    owner->set_last_error(ERROR_CONTEXT);
    return ERROR_CONTEXT;
  }
  return 0;
}

}  // namespace

int sgml::sk_css_clear_properties(script* owner, sp_call_s* call) {
  sgml_object* object = nullptr;
  int failure = 0;
  int result = open_object_call(owner, call, &object, &failure, no_more);
  if (result < 0) return result;
  if (object == nullptr) return owner->set_return_code_value(call, failure);
  if ((result = css_checks(owner, object, true)) < 0) return owner->set_return_code_value(call, result);
  remove_properties(object->access->element.data);
  return owner->set_return_code_value(call, 0);
}

int sgml::sk_css_get_declaration(script* owner, sp_call_s* call) {
  sgml_object* object = nullptr;
  int failure = 0;
  int result = open_object_call(owner, call, &object, &failure, no_more);
  if (result < 0) return result;
  if (object == nullptr) return owner->set_return_value(call, "");
  if (css_checks(owner, object, false) < 0) return owner->set_return_value(call, "");
  // Writing collapses shorthands: the record itself stays as it is.
  sgml_element& element = object->access->element;
  sgml_element scratch(element.sgml_dtd);
  sgml_data_s& record = element.data;
  sgml_data::init_pointers(&record);
  scratch.data.element = record.element;
  scratch.data.name_space = record.name_space;
  scratch.data.flags = static_cast<uint16_t>(record.flags & 0xF000u);
  if (record.heap_last_position > 0) {
    if (sgml_data::expand_heap_size(&scratch.data, record.heap_last_position) < 0)
      return fail_with_text(owner, call, ERROR_MEMORY);
    std::memcpy(scratch.data.heap, record.heap, static_cast<size_t>(record.heap_last_position));
    sgml_data::set_heap_last_position(&scratch.data, record.heap_last_position);
  }
  for (int i = 0; i < record.parameter_count; ++i) {
    const sgml_parameter_s& slot = record.parameters[i];
    if (!is_live(slot)) continue;
    int index = sgml_data::get_parameter_last_slot(&scratch.data);
    if (index < 0) return fail_with_text(owner, call, index);
    scratch.data.parameters[index] = slot;
  }
  std::string text(0x100000, '\0');
  int written = scratch.css_declaration_to_string(text.data(), static_cast<int>(text.size()));
  if (written < 0) return fail_with_text(owner, call, written);
  return owner->set_return_value(call, text.c_str());
}

int sgml::sk_css_get_properties(script* owner, sp_call_s* call) {
  sgml_object* object = nullptr;
  int failure = 0;
  int result = open_object_call(owner, call, &object, &failure, no_more);
  if (result < 0) return result;
  if (object == nullptr) return owner->set_empty_cluster(call);
  if (css_checks(owner, object, false) < 0) return owner->set_empty_cluster(call);
  sgml_element& element = object->access->element;
  sgml_data_s& record = element.data;
  sgml_data::init_pointers(&record);
  int added = 0;
  for (int i = 0; i < record.parameter_count; ++i) {
    const sgml_parameter_s slot = record.parameters[i];
    if (!is_live(slot) || !is_property(slot.token)) continue;
    char name[DTD_NAME_BUFFER] = "";
    element.sgml_dtd->token_to_property(slot.token, name);
    char value[PROPERTY_VALUE_SIZE] = "";
    if (sgml_element::is_pt_error(slot.value))
      sgml_element::get_original_error_value(slot.value, value, sizeof value, &record);
    else
      element.pv_to_string(slot.value, value, sizeof value, slot.token);
    sgml_data::init_pointers(&record);
    if ((result = owner->set_return_cluster_pair(call, lower(name).c_str(), value, 0)) < 0) return result;
    ++added;
  }
  return added == 0 ? owner->set_empty_cluster(call) : 0;
}

int sgml::sk_css_set_declaration(script* owner, uint32_t code, sp_call_s* call) {
  sgml_object* object = nullptr;
  int failure = 0;
  char* text = nullptr;
  int result = open_object_call(owner, call, &object, &failure, [&](int* n) { return read_ansi_text(owner, call, n, &text); });
  if (result < 0) return result;
  if (object == nullptr) return owner->set_return_code_value(call, failure);
  if ((result = css_checks(owner, object, true)) < 0) return owner->set_return_code_value(call, result);
  sgml_element& element = object->access->element;
  if (code == sgml_fn::CSSSetDeclaration) remove_properties(element.data);
  const char* start = text;
  while (*start != 0 && std::isspace(static_cast<unsigned char>(*start))) ++start;
  if (*start == 0) return owner->set_return_code_value(call, 0);
  uint32_t word = 0;
  int parsed = element.css_string_to_declaration(text, &word, STORE_BY_TOKEN, 1);
  if (parsed < 0) return fail_with_code(owner, call, parsed);
  return owner->set_return_code_value(call, parsed);
}

int sgml::sk_css_set_properties(script* owner, uint32_t code, sp_call_s* call) {
  int n = 0, result = 0;
  void* handle = nullptr;
  if ((result = owner->get_parameter(call, &n, &handle)) < 0) return result;
  const int array = n;
  if (!owner->is_base_type_astring_array(call, 0, array)) {
    owner->set_parameter_error(array, "%s", "must be ANSI string array");
    return SP_ERROR_TYPE;
  }
  if (!owner->is_base_type_astring_array(call, 1, array)) return SP_ERROR_AXES;
  n = array + 1;
  if (owner->check_last_parameter(call, n) < 0) return SP_ERROR_EXTRA;
  int failure = 0;
  sgml_object* object = find_sgml_object_recorded(owner, handle, &failure);
  if (object == nullptr) return owner->set_return_code_value(call, failure);
  if ((result = css_checks(owner, object, true)) < 0) return owner->set_return_code_value(call, result);
  sgml_element& element = object->access->element;
  dtd* vocabulary = element.sgml_dtd;
  if (code == sgml_fn::CSSSetProperties) remove_properties(element.data);
  const int count = owner->get_array_elements(call, array, 0);
  int last = 0;
  for (int i = 0; i < count; ++i) {
    const int stop = static_cast<int>(ERROR_PARAMETER | static_cast<uint32_t>(i));
    vp_axes_s position{i, -1, -1};
    char key[DTD_NAME_BUFFER] = "";
    if (owner->get_array_key_name(call, array, &position, key) < 0 || key[0] == 0) {
      owner->set_last_error("Key name required for element %d", i);
      return fail_with_code(owner, call, stop);
    }
    int index = -1;
    if (vocabulary->string_to_entry_index(&vocabulary->properties, key, &index) < 0 || index < 0) {
      owner->set_last_error("Unknown property name '%s'", key);
      return fail_with_code(owner, call, stop);
    }
    const uint32_t token = vocabulary->properties.entries[static_cast<size_t>(index)].token;
    const char* value = owner->get_array_parameter_as_astring(call, array, i, -1, -1);
    if (value == nullptr || value[0] == 0 || begins_no_case(value, "(default") || begins_no_case(value, "(mixed")) {
      sgml_data::delete_parameter(&element.data, token, 0);
      continue;
    }
    std::string copy = value;
    last = vocabulary->css_validator(&element, token, copy.data(), STORE_BY_TOKEN, 0);
    if (last < 0) {
      owner->set_last_error("Syntax error in '%s'", key);
      return fail_with_code(owner, call, stop);
    }
  }
  return owner->set_return_code_value(call, last < 0 ? last : 0);
}

int sgml::sk_sgml_name_conversion(script* owner, uint32_t code, sp_call_s* call) {
  using namespace sgml_fn;
  const bool to_name = code == SGMLElementToString || code == SGMLAttributeToString || code == SGMLPropertyToString;
  sgml_object* object = nullptr;
  int failure = 0;
  char name[NAME_SIZE] = "";
  uint32_t token = 0;
  int result = open_object_call(owner, call, &object, &failure, [&](int* n) {
    return to_name ? owner->get_parameter(call, n, &token) : owner->get_parameter(call, n, name, sizeof name);
  });
  if (result < 0) return result;
  auto empty = [&]() { return to_name ? owner->set_return_value(call, "") : owner->set_return_value(call, 0); };
  if (object == nullptr) return empty();
  dtd* vocabulary = object->access->get_dtd();
  if (vocabulary == nullptr) {
    owner->set_last_error("%s", NO_DTD_TEXT);
    owner->set_last_error(ERROR_CONTEXT);
    return empty();
  }
  char text[DTD_NAME_BUFFER] = "";
  int found = 0;
  switch (code) {
    case SGMLElementToString:
      found = vocabulary->token_to_element(token, text);
      break;
    case SGMLStringToElement:
      found = vocabulary->element_to_token(name, &token);
      break;
    case SGMLAttributeToString:
      found = vocabulary->token_to_attribute(token, text);
      break;
    case SGMLStringToAttribute:
      found = vocabulary->attribute_to_token(name, &token);
      break;
    case SGMLPropertyToString:
      found = vocabulary->token_to_property(token, text);
      break;
    default: {
      int index = -1;
      found = vocabulary->string_to_entry_index(&vocabulary->properties, name, &index);
      if (found >= 0 && index >= 0) token = vocabulary->properties.entries[static_cast<size_t>(index)].token;
      else if (found >= 0) found = ERROR_EOD;
      break;
    }
  }
  if (found < 0) {
    owner->set_last_error(found);
    return empty();
  }
  return to_name ? owner->set_return_value(call, text) : owner->set_return_value(call, token);
}
