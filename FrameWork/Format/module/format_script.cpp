// The script group "Format": a CSS declaration, or a list of CSS properties
// keyed by name, edited in the CSS property dialog and given back in the
// same form.
#include <cctype>
#include <cstring>
#include <string>
#include <vector>

#include "FrameWork/Format/css/css_palette.h"
#include "FrameWork/Format/module/format.h"
#include "FrameWork/Format/tools/format_base.h"
#include "FrameWork/SGML/core/dtd.h"
#include "FrameWork/SGML/core/sgml_access.h"
#include "FrameWork/SGML/core/sgml_data.h"
#include "FrameWork/SGML/html/html_element.h"
#include "FrameWork/Support/core/result_codes.h"
#include "FrameWork/Support/script/script.h"
#include "FrameWork/Support/script/script_call.h"
#include "FrameWork/Support/script/script_names.h"
#include "FrameWork/Support/script/variable_pool.h"

namespace {

// "E|Parameter expected to resolve to a list (single dimension array)."
constexpr int SP_ERROR_NOT_LIST = static_cast<int>(0x80000FF2u);
// Both functions select this DTD before they read CSS, since property names and the value
// validator are looked up in it.
constexpr int SCRIPT_DTD_HTML5 = 48;
constexpr int DECLARATION_SIZE = 4096;
constexpr int CAPTION_SIZE = 257;
constexpr int BASE_SIZE = 4097;
constexpr int PROPERTY_VALUE_SIZE = 4097;
// The validator stores into the slot of the property's token.
int* const STORE_BY_TOKEN = reinterpret_cast<int*>(1);

// Each code here needs a case in script_function_dispatch, which returns 0 for a code it doesn't
// know. The row with the empty name closes the table.
constexpr gtm_s_entry_s function_rows[] = {
    {"CSSEditDeclaration", format::CSS_EDIT_DECLARATION},
    {"CSSEditProperties", format::CSS_EDIT_PROPERTIES},
    {"", 0},
};

// The optional parameters both functions share, then the end of the list.
struct dialog_options {
  // These initial values reach the dialog unless read_options overwrites them from the call.
  uint32_t flags = 0;
  char caption[CAPTION_SIZE] = "CSS Properties";
  char base[BASE_SIZE] = "";
};

// Here n is the index of the first optional parameter: the declaration function passes the n its
// get_parameter call worked on, the properties function passes 1. It is taken by value and moved
// on locally, so the caller's index does not change. The reading order flags, caption, base is the
// parameter order a script must use.
int read_options(script* owner, sp_call_s* call, int n, dialog_options* options) {
  int result = owner->get_optional_parameter(call, &n, &options->flags);
  if (result < 0) return result;
  if ((result = owner->get_optional_parameter(call, &n, options->caption, CAPTION_SIZE)) < 0) return result;
  if ((result = owner->get_optional_parameter(call, &n, options->base, BASE_SIZE)) < 0) return result;
  // Whatever negative code the check gives, the script sees SP_ERROR_EXTRA.
  if (owner->check_last_parameter(call, n) < 0) return SP_ERROR_EXTRA;
  return 0;
}

// Step 4 and 5 of both functions: the dialog over the element's values; on
// OK the element holds the edited properties alone. 0 or the dialog's result.
int edit_in_dialog(sgml_element& element, dialog_options& options) {
  // The dialog works on this copy, so a failed load or a negative dialog result returns with the
  // element as it was.
  html_element values;
  int result = values.load_from_sgml_element(&element);
  if (result < 0) return result;
  css_palette palette;
  result = palette.declaration_dialog(options.caption, &values, options.flags, 0, options.base);
  if (result < 0) return result;
  // Clearing waits until the dialog has succeeded. Without it, a property removed in the dialog
  // would still be in the element after the merge.
  element.clear_element(element.data.element, 0);
  return values.merge_to_sgml_element(&element);
}

// A slot counts when it is in use, is not marked deleted and has 7 as the top four bits of its
// token: 0x70000012 passes, 0x50000012 does not.
bool is_live_property(const sgml_parameter_s& slot) {
  return slot.token != 0 && !(slot.flags & SGML_PARAM_DELETED) && (slot.token & 0xF0000000u) == 0x70000000u;
}

// The cast to unsigned char is needed because tolower is undefined for negative char values other
// than EOF.
std::string lower(const char* text) {
  std::string out = text;
  for (char& c : out) c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
  return out;
}

// The names as an image the name table reads where it lies.
using format_names = gtm_compiled_names<function_rows>;

}  // namespace

namespace format {

const gtm_s_entry_s* function_table() { return packed_rows<function_rows, &gtm_s_entry_s::name>::rows(); }

int script_register() {
  // The engine copies the record; a second start-up adds no second group.
  static const int registered =
      script::dll_register_group({GROUP_CODE, nullptr, MODULE_NAME, nullptr, &script_destroy,
                                  &script_object_release, nullptr, &script_function_dispatch, &format_names::view});
  (void)registered;
  return 0;
}

// Both script functions keep their state in locals, so a session leaves nothing here to free.
int script_destroy(sl_dll_session_s*) { return 0; }
int script_object_release(sl_dll_session_s*, int) { return 0; }

// The code is compared whole, group byte included, for example 0x5C000001. A call without a
// session or owner does nothing and returns 0.
int script_function_dispatch(sl_dll_session_s* session, uint32_t code, sp_call_s* call) {
  if (session == nullptr || session->owner == nullptr) return 0;
  switch (code) {
    case CSS_EDIT_DECLARATION: return sk_css_edit_declaration(session->owner, call);
    case CSS_EDIT_PROPERTIES: return sk_css_edit_properties(session->owner, call);
    default: return 0;
  }
}

// Failures take two ways out. Bad parameters return their code to the engine; a failed parse,
// dialog or conversion sets the last error and gives the script an empty string.
int sk_css_edit_declaration(script* owner, sp_call_s* call) {
  // 1. A declaration longer than its buffer is refused, not cut.
  std::vector<char> declaration(DECLARATION_SIZE);
  int n = 0;
  int result = owner->get_parameter(call, &n, declaration.data(), DECLARATION_SIZE);
  if (result < 0) return result;
  dialog_options options;
  if ((result = read_options(owner, call, n, &options)) < 0) return result;
  // 2, 3.
  sgml_access access;
  // The DTD is set before the element parses anything. The element is a member of access, so
  // access must live as long as the reference to it.
  access.set_dtd(SCRIPT_DTD_HTML5);
  sgml_element& element = access.element;
  result = element.css_string_to_declaration(declaration.data(), nullptr, nullptr, 0);
  if (result < 0) {
    owner->set_last_error(result);
    return owner->set_return_value(call, "");
  }
  // 4, 5.
  if ((result = edit_in_dialog(element, options)) < 0) {
    owner->set_last_error(result);
    return owner->set_return_value(call, "");
  }
  // One mebibyte, because the edited declaration may be far longer than the 4096-byte input
  // buffer.
  std::string text(0x100000, '\0');
  result = element.css_declaration_to_string(text.data(), static_cast<int>(text.size()));
  if (result < 0) {
    owner->set_last_error(result);
    return owner->set_return_value(call, "");
  }
  // c_str ends the value at its first zero, so the unused rest of the buffer is not returned.
  return owner->set_return_value(call, text.c_str());
}

int sk_css_edit_properties(script* owner, sp_call_s* call) {
  // 1.
  const int array = 0;
  // Two checks, for two different errors: first that the parameter is an array of ANSI strings at
  // all, then that it has a single dimension.
  if (!owner->is_base_type_astring_array(call, 0, array)) {
    owner->set_parameter_error(array, "%s", "must be ANSI string array");
    return SP_ERROR_TYPE;
  }
  if (!owner->is_base_type_astring_array(call, 1, array)) return SP_ERROR_NOT_LIST;
  const int count = owner->get_array_elements(call, array, 0);
  dialog_options options;
  int result = read_options(owner, call, array + 1, &options);
  if (result < 0) return result;
  // 2.
  sgml_access access;
  access.set_dtd(SCRIPT_DTD_HTML5);
  sgml_element& element = access.element;
  dtd* vocabulary = access.get_dtd();
  // Checked before the loop, which calls the validator for each element.
  if (vocabulary == nullptr || vocabulary->css_validator == nullptr) {
    owner->set_last_error(ERROR_CONTEXT);
    return owner->set_empty_cluster(call);
  }
  for (int i = 0; i < count; ++i) {
    // The error code carries the element's index in its low bits, so a failure at element 3 is
    // reported as ERROR_PARAMETER | 3.
    const int stop = static_cast<int>(ERROR_PARAMETER | static_cast<uint32_t>(i));
    vp_axes_s position{i, -1, -1};
    char key[DTD_NAME_BUFFER] = "";
    if (owner->get_array_key_name(call, array, &position, key) < 0 || key[0] == 0) {
      owner->set_last_error("Key name required for element %d", i);
      owner->set_last_error(stop);
      return owner->set_empty_cluster(call);
    }
    uint32_t token = 0;
    if (vocabulary->property_to_token(key, &token) < 0) {
      owner->set_last_error("Unknown property name '%s'", key);
      owner->set_last_error(stop);
      return owner->set_empty_cluster(call);
    }
    const char* value = owner->get_array_parameter_as_astring(call, array, i, -1, -1);
    // A null value is validated as an empty string. The validator gets this writable copy and not
    // the script's own text.
    std::string copy = value != nullptr ? value : "";
    // The validator keeps a value it cannot read as an error word.
    uint32_t stored = 0;
    // A value fails if the validator refuses it or if it leaves an error word under the token.
    // When get_parameter finds nothing under the token, that alone is no error.
    if (vocabulary->css_validator(&element, token, copy.data(), STORE_BY_TOKEN, 0) < 0 ||
        (element.get_parameter(token, &stored) >= 0 && sgml_element::is_pt_error(stored))) {
      owner->set_last_error("Syntax error in '%s'", key);
      owner->set_last_error(stop);
      return owner->set_empty_cluster(call);
    }
  }
  // 3.
  if ((result = edit_in_dialog(element, options)) < 0) {
    owner->set_last_error(result);
    return owner->set_empty_cluster(call);
  }
  // 4.
  sgml_data_s& record = element.data;
  // The record's pointers are set up again after the merge, before its parameters are read, and
  // once more in each round after the conversion calls.
  sgml_data::init_pointers(&record);
  int added = 0;
  for (int i = 0; i < record.parameter_count; ++i) {
    // Copied by value, so the slot stays usable while the calls below work on the record.
    const sgml_parameter_s slot = record.parameters[i];
    if (!is_live_property(slot)) continue;
    char name[DTD_NAME_BUFFER] = "";
    element.token_to_property(slot.token, name);
    std::vector<char> value(PROPERTY_VALUE_SIZE);
    // An error word has no value to format, so the text it was made from is given back.
    if (sgml_element::is_pt_error(slot.value))
      sgml_element::get_original_error_value(slot.value, value.data(), PROPERTY_VALUE_SIZE, &record);
    else
      element.pv_to_string(slot.value, value.data(), PROPERTY_VALUE_SIZE, slot.token);
    sgml_data::init_pointers(&record);
    // Pairs follow the element's slot order, not the order of the script's list, and a key passed
    // as "Color" comes back as "color".
    if ((result = owner->set_return_cluster_pair(call, lower(name).c_str(), value.data(), 0)) < 0) return result;
    ++added;
  }
  // With no pair added, no cluster has been returned yet, so an empty one is returned explicitly.
  return added == 0 ? owner->set_empty_cluster(call) : 0;
}

}  // namespace format
