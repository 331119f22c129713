// The parameters of an SGML Object's current element (attributes and CSS
// properties alike): counted, listed, read, pulled, set, put by the rules of
// edited values, removed and scrubbed.
#include <cctype>
#include <cstdio>
#include <cstring>
#include <memory>
#include <new>
#include <string>

#include "FrameWork/SGML/core/dtd.h"
#include "FrameWork/SGML/script/sgml_frame.h"
#include "FrameWork/SGML/script/sgml_function_codes.h"

using namespace sgml_frame;

namespace {

// Values are written into this much.
constexpr int VALUE_SIZE = 0xFFFFF;
// resolve_name ors these bits into a negative look-up code. The sign bit is untouched, so the
// result still passes the "< 0" failure tests of the callers.
constexpr int NAME_NOT_FOUND_BITS = 0x1002;
// The top bit is set, so the cast gives a negative int and the code reads as a failure like the
// library's own error codes.
constexpr int SLOT_OUT_OF_RANGE = static_cast<int>(0x87000002u);
// Parameter tokens from here up get their names from the element itself, not from the DTD. The
// limit for namespace tokens is the higher one below: 0xF0000000 is looked up in the element as a
// parameter, but in the DTD's list as a namespace.
constexpr uint32_t KEPT_NAME_TOKENS = 0xF0000000u;
constexpr uint32_t UNKNOWN_NAME_TOKENS = 0xF8000000u;

// Removing a parameter sets its deleted flag and leaves the slot where it is, so the indexes of
// later slots do not shift. Code that walks the slots has to apply this test itself.
bool is_live(const sgml_parameter_s& slot) { return slot.token != 0 && !(slot.flags & SGML_PARAM_DELETED); }
// The top four bits of a token give its class: 0x70000012 is a property, 0x30000012 an attribute.
// The low 28 bits play no part in the test.
bool is_property(uint32_t token) { return (token & 0xF0000000u) == 0x70000000u; }
bool is_attribute(uint32_t token) { return (token & 0xF0000000u) == 0x30000000u; }

// Refreshes the record's internal pointers before handing it out, so handlers should reach the
// slots through here. The reference is into the object's own element: what is changed through it
// changes the current element.
sgml_data_s& record_of(sgml_object* object) {
  sgml_data_s& record = object->access->element.data;
  sgml_data::init_pointers(&record);
  return record;
}

// A property's token by its name in the DTD's list.
int property_token(dtd* vocabulary, const char* name, uint32_t* token) {
  // Starting at -1 catches a look-up that reports success without giving an index; that case
  // becomes ERROR_EOD instead of an access outside the entries. On a failure the caller's token is
  // left as it was.
  int index = -1;
  int found = vocabulary->string_to_entry_index(&vocabulary->properties, name, &index);
  if (found < 0 || index < 0) return found < 0 ? found : ERROR_EOD;
  *token = vocabulary->properties.entries[static_cast<size_t>(index)].token;
  return 0;
}

// A parameter's token from its name: "+name" is a property only (when plus
// names are allowed); any other name an attribute, else a property.
int resolve_name(dtd* vocabulary, const char* name, bool plus, uint32_t* token) {
  // With plus names allowed, "+color" looks up "color" among the properties alone, which reaches a
  // property that an attribute of the same name would hide. When plus is false, the sign stays
  // part of the name.
  if (plus && name[0] == '+') {
    int found = property_token(vocabulary, name + 1, token);
    return found < 0 ? found | NAME_NOT_FOUND_BITS : 0;
  }
  // Attributes go first, so a name found in both lists gives the attribute's token. The attribute
  // look-up's own failure code is dropped; the caller sees the one from the property list.
  if (vocabulary->attribute_to_token(name, token) >= 0) return 0;
  int found = property_token(vocabulary, name, token);
  return found < 0 ? found | NAME_NOT_FOUND_BITS : 0;
}

// The first live slot of a token, or -1.
int live_slot(sgml_data_s& record, uint32_t token) {
  // Deleted slots are passed over, so a parameter that was deleted and stored again in a later
  // slot is found at the later one.
  for (int i = 0; i < record.parameter_count; ++i)
    if (is_live(record.parameters[i]) && record.parameters[i].token == token) return i;
  return -1;
}

// A parameter's name: entity, XML declaration, kept and DTD names.
std::string parameter_name(sgml_element& element, uint32_t token) {
  // The first test that matches decides where the name comes from, and the last branch takes
  // whatever is left, not just tokens that is_attribute accepts. The buffer starts empty, so a
  // source that writes nothing yields an empty name.
  char name[DTD_NAME_BUFFER] = "";
  if ((token & 0xF0000000u) == 0x40000000u) {
    sgml_element::get_entity_name(token, name);
  } else if (token >= TOKEN_XML_ENCODING && token <= TOKEN_XML_XMLNS) {
    sgml_element::get_xml_attribute_name(token, name);
  } else if (token >= KEPT_NAME_TOKENS) {
    element.token_to_attribute(token, name);
  } else if (is_property(token)) {
    element.sgml_dtd->token_to_property(token, name);
  } else {
    element.sgml_dtd->token_to_attribute(token, name);
  }
  // Closes the text even if a name filled the whole buffer; the string built from it next reads up
  // to the first zero.
  name[sizeof name - 1] = 0;
  return name;
}

// The name of a namespace token: the DTD's entry, or a kept name.
std::string namespace_name(sgml_element& element, uint32_t token) {
  // Zero stands for no namespace and gives an empty name, as does a token the DTD does not list.
  if (token == 0) return "";
  char name[DTD_NAME_BUFFER] = "";
  if (token >= UNKNOWN_NAME_TOKENS) {
    element.token_to_namespace(token, name);
    return name;
  }
  dtd* vocabulary = element.sgml_dtd;
  int index = -1;
  if (vocabulary->token_to_entry_index(&vocabulary->namespaces, token, &index) < 0 || index < 0) return "";
  const char* entry = vocabulary->namespaces.entries[static_cast<size_t>(index)].name;
  // An entry may carry a null name, and building a std::string from null is undefined, hence the
  // test.
  return entry != nullptr ? entry : "";
}

// The buffer is 1,048,575 bytes, so it lives on the heap. A failed allocation comes back as null,
// which callers must test, and the first byte is zeroed so that a read that writes nothing still
// leaves a valid empty text.
std::unique_ptr<char[]> value_buffer() {
  std::unique_ptr<char[]> buffer(new (std::nothrow) char[VALUE_SIZE]);
  if (buffer) buffer[0] = 0;
  return buffer;
}

// The format must take one unsigned int, and output past 15 characters is cut. The default needs
// ten: 31 gives "0x0000001F". With "0x%04X" the width is a minimum, so 0x12345 prints in full as
// "0x12345".
std::string hex_word(uint32_t word, const char* format = "0x%08X") {
  char text[16];
  std::snprintf(text, sizeof text, format, word);
  return text;
}

// Why a named call found no parameter to work on.
enum class named_failure { look_up, no_dtd, name };

// The opening of the handlers that name one parameter: the handle and a
// name or token, resolved by the DTD once the object is found. A negative
// result is for the engine. Else, when `object` comes back null, failure
// holds the code recorded as the last error and `why` the step that failed.
int open_named_call(script* owner, sp_call_s* call, bool plus, sgml_object** object, int* failure,
                    uint32_t* token, named_failure* why) {
  char name[NAME_SIZE];
  *why = named_failure::look_up;
  // Two kinds of failure part here: a negative result goes straight back to the engine, while a
  // null object with a result of zero or more means the handler must still set an answer for the
  // script.
  int result = open_object_call(owner, call, object, failure,
                                [&](int* n) { return read_name_or_token(owner, call, n, name, token); });
  if (result < 0 || *object == nullptr) return result;
  dtd* vocabulary = (*object)->access->get_dtd();
  if (vocabulary == nullptr) {
    owner->set_last_error("%s", NO_DTD_TEXT);
    owner->set_last_error(ERROR_CONTEXT);
    *failure = ERROR_CONTEXT;
    *why = named_failure::no_dtd;
    *object = nullptr;
    return 0;
  }
  // An empty name means the script passed a token, which is used as it came, with no check against
  // the DTD. When a name does not resolve, the object is set back to null, since that is what
  // tells the handlers to stop.
  if (name[0] != 0 && (*failure = resolve_name(vocabulary, name, plus, token)) < 0) {
    owner->set_last_error(*failure);
    *why = named_failure::name;
    *object = nullptr;
  }
  return 0;
}

}  // namespace

int sgml::sk_sgml_clear_parameters(script* owner, uint32_t code, sp_call_s* call) {
  sgml_object* object = nullptr;
  int failure = 0;
  // From here a negative result ends the call for the engine, whereas a null object is answered to
  // the script with the recorded failure code.
  int result = open_object_call(owner, call, &object, &failure, no_more);
  if (result < 0) return result;
  if (object == nullptr) return owner->set_return_code_value(call, failure);
  sgml_data_s& record = record_of(object);
  // Clearing attributes just marks their slots, so the CSS properties and the slot count stay.
  // Marking a slot that is already deleted changes nothing.
  if (code == sgml_fn::SGMLClearAttributes) {
    for (int i = 0; i < record.parameter_count; ++i)
      if (is_attribute(record.parameters[i].token)) record.parameters[i].flags |= SGML_PARAM_DELETED;
  } else {
    // The element and its namespace stay; slots, heap and upper flags go.
    const uint32_t element = record.element, name_space = record.name_space;
    // clear_data wipes the whole record, so the two words to be kept must be copied before it and
    // put back after it.
    sgml_data::clear_data(&record);
    record.element = element;
    record.name_space = name_space;
  }
  return owner->set_return_code_value(call, 0);
}

int sgml::sk_sgml_delete_parameter(script* owner, sp_call_s* call) {
  sgml_object* object = nullptr;
  int failure = 0;
  uint32_t token = NO_TOKEN;
  named_failure why = named_failure::look_up;
  // Plus names are off here, so a leading "+" is not a way to pick a property for deletion.
  int result = open_named_call(owner, call, false, &object, &failure, &token, &why);
  if (result < 0) return result;
  // A failed look-up answers the code 0.
  if (object == nullptr) return owner->set_return_code_value(call, why == named_failure::look_up ? 0 : failure);
  sgml_data_s& record = record_of(object);
  // One call marks one slot, the first live one. Deleting the same parameter again finds no live
  // slot for it and answers ERROR_EOD, unless another slot holds the same token.
  int slot = live_slot(record, token);
  if (slot < 0) return fail_with_code(owner, call, ERROR_EOD);
  record.parameters[slot].flags |= SGML_PARAM_DELETED;
  return owner->set_return_code_value(call, 0);
}

int sgml::sk_sgml_get_entry_count(script* owner, sp_call_s* call) {
  sgml_object* object = nullptr;
  int failure = 0;
  int result = open_object_call(owner, call, &object, &failure, no_more);
  if (result < 0) return result;
  if (object == nullptr) return owner->set_return_code_value(call, 0);
  sgml_data_s& record = record_of(object);
  int count = 0;
  // Deleted slots are left out, so the count can be lower than the number of indexes
  // sk_sgml_get_entry accepts.
  for (int i = 0; i < record.parameter_count; ++i) count += is_live(record.parameters[i]) ? 1 : 0;
  return owner->set_return_code_value(call, count);
}

int sgml::sk_sgml_get_entry(script* owner, uint32_t code, sp_call_s* call) {
  sgml_object* object = nullptr;
  int failure = 0;
  int index = 0;
  int result = open_object_call(owner, call, &object, &failure,
                                [&](int* n) { return owner->get_parameter(call, n, &index); });
  if (result < 0) return result;
  const bool flags_only = code == sgml_fn::SGMLGetEntryFlags;
  if (object == nullptr)
    return flags_only ? owner->set_return_code_value(call, failure) : owner->set_empty_cluster(call);
  sgml_data_s& record = record_of(object);
  // The index runs over the stored slots, deleted ones included. With three slots and the middle
  // one deleted, index 1 still answers, and its flags show the deletion.
  if (index < 0 || index >= record.parameter_count)
    return flags_only ? fail_with_code(owner, call, SLOT_OUT_OF_RANGE) : fail_with_list(owner, call, SLOT_OUT_OF_RANGE);
  // A copy, so the fields built below do not depend on where the slots lie while the names are
  // looked up.
  const sgml_parameter_s slot = record.parameters[index];
  // Answered before the DTD test because flags need no names; the flags of a slot can be read
  // without a DTD.
  if (flags_only) return owner->set_return_code_value(call, static_cast<int>(slot.flags));
  sgml_element& element = object->access->element;
  if (element.sgml_dtd == nullptr) return fail_with_list(owner, call, ERROR_CONTEXT, NO_DTD_TEXT);
  // The texts are all made before the first one is written. The keys are what scripts see and
  // differ from the field names: name_offset appears as "x_position", column as "x_offset" and
  // line_offset as "y_offset".
  const std::string fields[][2] = {
      {"parameter_token", hex_word(slot.token)},
      {"parameter", parameter_name(element, slot.token)},
      {"pvalue", hex_word(slot.value)},
      {"namespace_token", hex_word(slot.name_space)},
      {"namespace", namespace_name(element, slot.name_space)},
      {"x_position", std::to_string(slot.name_offset)},
      {"x_offset", std::to_string(slot.column)},
      {"y_offset", std::to_string(slot.line_offset)},
      {"flags", hex_word(slot.flags, "0x%04X")},
  };
  // The first pair the engine refuses ends the call with the engine's result.
  for (const auto& field : fields)
    if ((result = owner->set_return_cluster_pair(call, field[0].c_str(), field[1].c_str(), 0)) < 0) return result;
  return 0;
}

int sgml::sk_sgml_get_parameter(script* owner, uint32_t code, sp_call_s* call) {
  using namespace sgml_fn;
  sgml_object* object = nullptr;
  int failure = 0;
  uint32_t token = NO_TOKEN;
  named_failure why = named_failure::look_up;
  int result = open_named_call(owner, call, true, &object, &failure, &token, &why);
  if (result < 0) return result;
  // The code decides the shape of each answer, failures included: the text calls give an empty
  // text, the flags call a return code, and the packed-value calls 0.
  const bool text = code == SGMLGetParameter || code == SGMLPullParameter;
  if (object == nullptr) {
    if (text) return owner->set_return_value(call, "");
    if (code == SGMLGetParameterFlags) return owner->set_return_code_value(call, failure);
    return owner->set_return_value(call, 0);
  }
  sgml_element& element = object->access->element;
  sgml_data_s& record = record_of(object);
  if (text) {
    std::unique_ptr<char[]> value = value_buffer();
    if (!value) return fail_with_text(owner, call, ERROR_MEMORY);
    // Get and pull part ways in the text calls alone; the packed-value codes share the slot read
    // further down.
    int read = code == SGMLPullParameter ? element.pull_parameter(token, value.get(), VALUE_SIZE)
                                         : element.get_parameter(token, value.get(), VALUE_SIZE);
    // A failed read is recorded as the last error, yet the buffer is still returned. It holds an
    // empty text unless the read wrote something before failing.
    if (read < 0) owner->set_last_error(read);
    return owner->set_return_value(call, value.get());
  }
  // A token without a live slot gives ERROR_EOD. For the packed value the answer is then -1, all
  // bits set, which differs from the 0 given when the object or the name was not found.
  int slot = live_slot(record, token);
  if (code == SGMLGetParameterFlags) {
    if (slot < 0) return fail_with_code(owner, call, ERROR_EOD);
    return owner->set_return_code_value(call, static_cast<int>(record.parameters[slot].flags));
  }
  // The packed value; a missing parameter reads as the default word.
  if (slot < 0) return fail_with_value(owner, call, ERROR_EOD, -1);
  return owner->set_return_value(call, record.parameters[slot].value);
}

int sgml::sk_sgml_get_parameters(script* owner, sp_call_s* call) {
  sgml_object* object = nullptr;
  int failure = 0;
  int with_namespace = 0;
  int result = open_object_call(owner, call, &object, &failure,
                                [&](int* n) { return owner->get_optional_parameter(call, n, &with_namespace); });
  if (result < 0) return result;
  if (object == nullptr) return owner->set_empty_cluster(call);
  sgml_element& element = object->access->element;
  if (element.sgml_dtd == nullptr) return fail_with_list(owner, call, ERROR_CONTEXT, NO_DTD_TEXT);
  sgml_data_s& record = record_of(object);
  std::unique_ptr<char[]> value = value_buffer();
  if (!value) return fail_with_list(owner, call, ERROR_MEMORY);
  int added = 0;
  for (int i = 0; i < record.parameter_count; ++i) {
    // Copied because pv_to_string may move the slots; a reference could dangle by the time the
    // value is used.
    const sgml_parameter_s slot = record.parameters[i];
    if (!is_live(slot)) continue;
    std::string key;
    // The key's form shows the kind of parameter: a property is in lower case ("color"), a kept
    // name in brackets ("[foo]"), an attribute in upper case ("HREF"). With namespaces asked for,
    // an attribute that has one becomes "xlink:href" and keeps the case of its names.
    if (is_property(slot.token)) {
      char name[DTD_NAME_BUFFER] = "";
      element.sgml_dtd->token_to_property(slot.token, name);
      key = name;
      // The step through unsigned char is required: tolower is undefined for negative values,
      // which a plain char can hold for bytes above 127.
      for (char& c : key) c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
    } else if (slot.token >= KEPT_NAME_TOKENS) {
      key = "[" + parameter_name(element, slot.token) + "]";
    } else {
      key = parameter_name(element, slot.token);
      if (with_namespace != 0 && slot.name_space != 0) {
        key = namespace_name(element, slot.name_space) + ":" + key;
      } else {
        for (char& c : key) c = static_cast<char>(std::toupper(static_cast<unsigned char>(c)));
      }
    }
    element.pv_to_string(slot.value, value.get(), VALUE_SIZE, slot.token);
    // The text may have moved the slots.
    sgml_data::init_pointers(&record);
    if ((result = owner->set_return_cluster_pair(call, key.c_str(), value.get(), 0)) < 0) return result;
    ++added;
  }
  // When no slot was live, no pair has been written, so the empty cluster has to be set
  // explicitly.
  return added == 0 ? owner->set_empty_cluster(call) : 0;
}

int sgml::sk_sgml_set_parameter(script* owner, uint32_t code, sp_call_s* call) {
  sgml_object* object = nullptr;
  int failure = 0;
  char name[NAME_SIZE];
  uint32_t token = NO_TOKEN;
  // Stays null unless the value was given as a text, and so later decides between the text and the
  // packed-word overloads.
  char* text = nullptr;
  uint32_t word = 0;
  int result = open_object_call(owner, call, &object, &failure, [&](int* n) {
    int read = read_name_or_token(owner, call, n, name, &token);
    if (read < 0) return read;
    // The type is tested before the value is read, since it decides which read to use for that
    // same position.
    if (owner->is_base_type_astring(call, *n)) {
      wchar16* wide = nullptr;
      return owner->get_parameter_string(call, n, &text, &wide);
    }
    return owner->get_parameter(call, n, &word);
  });
  if (result < 0) return result;
  // A failed look-up answers the code 0.
  if (object == nullptr) return owner->set_return_code_value(call, 0);
  dtd* vocabulary = object->access->get_dtd();
  if (vocabulary == nullptr) return fail_with_code(owner, call, ERROR_CONTEXT, NO_DTD_TEXT);
  // A name needs the DTD to become a token; a token given directly skips this step. Plus names are
  // off, so a name in both lists sets the attribute.
  if (name[0] != 0 && (result = resolve_name(vocabulary, name, false, &token)) < 0)
    return fail_with_code(owner, call, result);
  sgml_element& element = object->access->element;
  int stored = 0;
  if (code == sgml_fn::SGMLSetParameter)
    stored = text != nullptr ? element.set_parameter(token, text, -1) : element.set_parameter(token, word);
  else
    stored = text != nullptr ? element.put_parameter(token, text, -1) : element.put_parameter(token, word);
  // A result of zero or more from the element is passed to the script unchanged as the return
  // code.
  if (stored < 0) return fail_with_code(owner, call, stored);
  return owner->set_return_code_value(call, stored);
}

int sgml::sk_sgml_scrub_parameters(script* owner, sp_call_s* call) {
  sgml_object* object = nullptr;
  int failure = 0;
  uint32_t flags = 0;
  int result = open_object_call(owner, call, &object, &failure,
                                [&](int* n) { return owner->get_optional_parameter(call, n, &flags); });
  if (result < 0) return result;
  if (object == nullptr) return owner->set_return_code_value(call, failure);
  // Without a document the script sees 0 and finds ERROR_EOD only as the last error, whereas a
  // failure of the scrub itself is returned as the code.
  if (!has_document(object)) {
    owner->set_last_error(ERROR_EOD);
    return owner->set_return_code_value(call, 0);
  }
  int scrubbed = object->access->element.scrub_parameters(flags);
  if (scrubbed < 0) return fail_with_code(owner, call, scrubbed);
  return owner->set_return_code_value(call, scrubbed);
}
