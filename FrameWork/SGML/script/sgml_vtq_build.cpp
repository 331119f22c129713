// Building VTQ codes: one parameter's text from readable properties (keyed
// arrays, numbers or names), and a whole code from parameter texts under
// their property names, with its markers, escapes and check character.
#include <cstdlib>
#include <cstring>
#include <memory>
#include <new>
#include <string>
#include <vector>

#include "FrameWork/SGML/core/vocabularies.h"
#include "FrameWork/SGML/ixbrl/vtq_data.h"
#include "FrameWork/SGML/script/sgml_vtq_frame.h"
#include "FrameWork/Support/strings/xstring_regex.h"
#include "FrameWork/Support/strings/xstring_word.h"

using namespace sgml_frame;
using namespace sgml_vtq;

namespace {

constexpr int ERROR_CONFLICT = static_cast<int>(0xC6000000u);
constexpr int ERROR_BAD_ID = static_cast<int>(0xC6000002u);
constexpr int SYNTAX_ONE = static_cast<int>(0x84000001u);
constexpr size_t COMPONENT_LIMIT = 4095;  // characters of a component or an id

// A keyed-array failure: the code and text recorded, the empty string.
int refuse(script* owner, sp_call_s* call, int code, const std::string& text = std::string()) {
  return fail_with_text(owner, call, code, text.empty() ? nullptr : text.c_str());
}

// A decimal whole number, sign allowed: false for anything else.
bool read_decimal(const std::string& text, long long* value) {
  size_t at = 0;
  bool negative = false;
  if (at < text.size() && (text[at] == '-' || text[at] == '+')) negative = text[at++] == '-';
  if (at >= text.size()) return false;
  long long number = 0;
  for (; at < text.size(); ++at) {
    if (text[at] < '0' || text[at] > '9') return false;
    number = number * 10 + (text[at] - '0');
    if (number > 0x7FFFFFFF) return false;
  }
  *value = negative ? -number : number;
  return true;
}

bool same_word(const std::string& a, const char* b) { return same_no_case(a.c_str(), b); }

// One element of a keyed array: its key and its value.
struct keyed_value {
  std::string key;
  std::string value;
};

// The elements of the one-axis keyed array at slot n. 0, or a failure
// recorded ("No parameters provided", "Non-keyed field at position %d").
int read_keyed(script* owner, int n, sp_call_s* call, std::vector<keyed_value>* out) {
  const int count = owner->get_array_elements(call, n, 0);
  if (count <= 0) {
    owner->set_last_error("%s", "No parameters provided");
    owner->set_last_error(ERROR_CONFLICT);
    return ERROR_CONFLICT;
  }
  for (int i = 0; i < count; ++i) {
    vp_axes_s position{i, -1, -1};
    char key[ARRAY_KEY_SIZE] = "";
    if (owner->get_array_key_name(call, n, &position, key) < 0 || key[0] == 0) {
      owner->set_last_error("Non-keyed field at position %d", i);
      owner->set_last_error(ERROR_CONFLICT);
      return ERROR_CONFLICT;
    }
    const char* value = owner->get_array_parameter_as_astring(call, n, i, -1, -1);
    out->push_back({key, value != nullptr ? value : ""});
  }
  return 0;
}

// The array check of the component functions: an 8-bit string array of one
// axis, else the engine's parameter error with the function's text.
int check_array(script* owner, sp_call_s* call, int n, const char* type_text) {
  if (!owner->is_base_type_astring_array(call, 0, n)) {
    owner->set_parameter_error(n, "%s", type_text);
    return PARAMETER_TYPE;
  }
  if (!owner->is_base_type_astring_array(call, 1, n)) {
    owner->set_parameter_error(n, "%s", "array must be single axis list");
    return PARAMETER_TYPE;
  }
  return 0;
}

// The opening of a keyed-array component: the array alone.
int open_keyed(script* owner, sp_call_s* call, const char* type_text) {
  if (const int rc = check_array(owner, call, 0, type_text); rc < 0) return rc;
  int n = 1;
  return owner->check_last_parameter(call, n) < 0 ? SP_ERROR_EXTRA : 0;
}

int unknown_key(script* owner, sp_call_s* call, const std::string& key) {
  return refuse(owner, call, ERROR_CONFLICT, "Invalid key name '" + key + "'");
}

// A result text, refused when it passes what a code can hold.
int component(script* owner, sp_call_s* call, const std::string& text) {
  if (text.size() > COMPONENT_LIMIT) return refuse(owner, call, ERROR_OVERFLOW);
  return owner->set_return_value(call, text.c_str());
}

// ---- Calculations ----

// One calculation from its keys: 0 with the letter and id, or a failure
// (code and text) with the row ORed in by the caller.
struct calculation_failure {
  int code = 0;
  std::string text;
};

calculation_failure one_calculation(const std::vector<keyed_value>& values, std::string* out) {
  int by_code = -1, by_name = -1;
  std::string id;
  for (const keyed_value& v : values) {
    if (v.key == "relationship_code") {
      long long number = 0;
      if (!read_decimal(v.value, &number)) return {ERROR_SYNTAX, "Syntax error in 'relationship_code' value"};
      if (number < 0 || number > 2) return {ERROR_RANGE, "Error in 'relationship_code' range"};
      by_code = static_cast<int>(number);
    } else if (v.key == "relationship_string") {
      static const char* const names[3] = {"add", "subtract", "total"};
      by_name = -1;
      for (int i = 0; i < 3; ++i)
        if (same_word(v.value, names[i])) by_name = i;
      if (by_name < 0) return {ERROR_SYNTAX, "Invalid value 'relationship_string' parameter"};
    } else if (v.key == "id") {
      if (v.value.size() > 31) return {ERROR_OVERFLOW, ""};
      id = v.value;
    } else {
      return {ERROR_CONFLICT, "Invalid key name '" + v.key + "'"};
    }
  }
  if (by_code >= 0 && by_name >= 0 && by_code != by_name) return {ERROR_CONFLICT, "Conflicting relationship parameters"};
  const int relation = by_code >= 0 ? by_code : by_name >= 0 ? by_name : 0;
  if (id.size() != 4) return {ERROR_BAD_ID, "Bad or conflicting parameters invalid 'id'"};
  *out = std::string(1, "ast"[relation]) + id;
  return {};
}

}  // namespace

int sgml::sk_vtq_create_calc_cmpt(script* owner, sp_call_s* call) {
  if (!owner->is_base_type_astring_array(call, 0, 0)) {
    owner->set_parameter_error(0, "%s", "must be ANSI string array");
    return PARAMETER_TYPE;
  }
  const bool table = !owner->is_base_type_astring_array(call, 1, 0);
  if (table && !owner->is_base_type_astring_array(call, 2, 0)) {
    owner->set_parameter_error(0, "%s", "array must be single axis list");
    return PARAMETER_TYPE;
  }
  int n = 1;
  if (owner->check_last_parameter(call, n) < 0) return SP_ERROR_EXTRA;
  if (!table) {
    std::vector<keyed_value> values;
    if (read_keyed(owner, 0, call, &values) < 0) return owner->set_return_value(call, "");
    std::string text;
    const calculation_failure failed = one_calculation(values, &text);
    if (failed.code != 0) return refuse(owner, call, failed.code, failed.text);
    return component(owner, call, text);
  }
  // A table: one calculation a row, its columns keyed.
  const int rows = owner->get_array_elements(call, 0, 0);
  const int columns = owner->get_array_elements(call, 0, 1);
  if (rows <= 0 || columns <= 0) return refuse(owner, call, ERROR_CONFLICT, "No parameters provided");
  std::vector<std::string> keys;
  for (int c = 0; c < columns; ++c) {
    vp_axes_s position{c, 0, -1};
    char key[ARRAY_KEY_SIZE] = "";
    if (owner->get_array_key_name(call, 0, &position, key) < 0 || key[0] == 0)
      return refuse(owner, call, ERROR_CONFLICT, "Non-keyed field at position " + std::to_string(c));
    keys.emplace_back(key);
  }
  std::string joined;
  for (int r = 0; r < rows; ++r) {
    std::vector<keyed_value> values;
    for (int c = 0; c < columns; ++c) {
      const char* value = owner->get_array_parameter_as_astring(call, 0, r, c, -1);
      values.push_back({keys[static_cast<size_t>(c)], value != nullptr ? value : ""});
    }
    std::string text;
    const calculation_failure failed = one_calculation(values, &text);
    if (failed.code != 0) return refuse(owner, call, failed.code | r, failed.text);
    joined += "_m" + text;
    if (joined.size() > COMPONENT_LIMIT + 1)
      return refuse(owner, call, ERROR_OVERFLOW | r, "Expression too large");
  }
  // Without the first "_m"'s underscore and marker: letter, id, "_m", ...
  return component(owner, call, joined.substr(2));
}

// ---- Contexts ----

int sgml::sk_vtq_create_context_cmpt(script* owner, sp_call_s* call) {
  if (const int rc = open_keyed(owner, call, "must be ANSI string array"); rc < 0) return rc;
  std::vector<keyed_value> values;
  if (read_keyed(owner, 0, call, &values) < 0) return owner->set_return_value(call, "");
  std::string start, end;
  std::string dimensions[VTQ_MAX_CONTEXT_PAIRS], members[VTQ_MAX_CONTEXT_PAIRS];
  size_t total = 0;
  for (const keyed_value& v : values) {
    total += v.value.size();
    if (v.key == "date_a") {
      start = v.value;
      continue;
    }
    if (v.key == "date_b") {
      end = v.value;
      continue;
    }
    const size_t split = v.key.find('_');
    if (split == std::string::npos || split < 5) return unknown_key(owner, call, v.key);
    const std::string prefix = v.key.substr(0, split);
    long long number = 0;
    if (!read_decimal(v.key.substr(split + 1), &number) || number < 1 || number > VTQ_MAX_CONTEXT_PAIRS ||
        v.key[split + 1] == '-' || v.key[split + 1] == '+')
      return refuse(owner, call, ERROR_SYNTAX, "Invalid parameter name '" + v.key + "'");
    if (prefix == "dimension")
      dimensions[number - 1] = v.value;
    else if (prefix == "value")
      members[number - 1] = v.value;
    else
      return refuse(owner, call, ERROR_CONFLICT, "Invalid parameter name '" + v.key + "'");
  }
  // A context that cannot fit a code is refused before it is encoded.
  if (total > COMPONENT_LIMIT) return refuse(owner, call, ERROR_OVERFLOW);
  vtq_c_context_s context{};
  context.start = const_cast<char*>(start.c_str());
  context.end = end.empty() ? nullptr : const_cast<char*>(end.c_str());
  for (int i = 0; i < VTQ_MAX_CONTEXT_PAIRS; ++i) {
    context.dimensions[i] = const_cast<char*>(dimensions[i].c_str());
    context.members[i] = const_cast<char*>(members[i].c_str());
  }
  // Members may grow into their Base32 form: room for every expansion.
  std::vector<char> output(total * 3 + 512, 0);
  char message[256] = "";
  if (const int rc = vtq_support::data_to_context(&context, output.data(), message); rc < 0)
    return refuse(owner, call, rc, std::string("Bad or conflicting parameter(s) ") + message);
  return component(owner, call, output.data() + 1);
}

// ---- Display ----

namespace {

struct display_word {
  const char* value;
  uint32_t bits;
};

int display_keyword(const std::string& value, std::initializer_list<display_word> words, uint32_t* bits) {
  for (const display_word& w : words)
    if (same_word(value, w.value)) {
      *bits |= w.bits;
      return 0;
    }
  return ERROR_SYNTAX;
}

}  // namespace

int sgml::sk_vtq_create_display_cmpt(script* owner, sp_call_s* call) {
  uint32_t bits = 0;
  if (owner->is_base_type_integer(call, 0)) {
    int n = 0;
    if (const int rc = owner->get_parameter(call, &n, &bits); rc < 0) return rc;
    if (owner->check_last_parameter(call, n) < 0) return SP_ERROR_EXTRA;
  } else {
    if (const int rc = open_keyed(owner, call, "must be ANSI array or DWORD"); rc < 0) return rc;
    std::vector<keyed_value> values;
    if (read_keyed(owner, 0, call, &values) < 0) return owner->set_return_value(call, "");
    const std::pair<const char*, uint32_t> flags[] = {
        {"percent", VTQ_DISPLAY_PERCENT},         {"none_for_zero", VTQ_DISPLAY_NONE_FOR_ZERO},
        {"no_for_zero", VTQ_DISPLAY_NO_FOR_ZERO},   {"dash_for_zero", VTQ_DISPLAY_DASH_FOR_ZERO},
        {"no_commas", VTQ_DISPLAY_NO_COMMAS},     {"use_negative", VTQ_DISPLAY_USE_NEGATIVE},
        {"invert", VTQ_DISPLAY_INVERT}};
    for (const keyed_value& v : values) {
      if (v.key == "type") {
        // The readers' "cardinal mix" is taken as well.
        if (display_keyword(v.value,
                            {{"general", 0},
                             {"cardinal", VTQ_DISPLAY_CARDINAL},
                             {"cardinal_mixed", VTQ_DISPLAY_CARDINAL_MIXED},
                             {"cardinal mix", VTQ_DISPLAY_CARDINAL_MIXED},
                             {"boolean", VTQ_DISPLAY_BOOLEAN},
                             {"date", VTQ_DISPLAY_DATE},
                             {"duration", VTQ_DISPLAY_DURATION}},
                            &bits) < 0)
          return refuse(owner, call, ERROR_SYNTAX, "Invalid value for 'type' parameter");
      } else if (v.key == "duration") {
        if (display_keyword(v.value,
                            {{"full", 0},
                             {"years", 0x1000000},
                             {"months", 0x2000000},
                             {"weeks", 0x3000000},
                             {"days", 0x4000000},
                             {"hours", 0x5000000}},
                            &bits) < 0)
          return refuse(owner, call, ERROR_SYNTAX, "Invalid value for 'duration' parameter");
      } else if (v.key == "boolean") {
        // The readers' boolean key: true, false or auto.
        if (display_keyword(v.value, {{"true", 0x1000000}, {"false", 0x2000000}, {"auto", 0}}, &bits) < 0)
          return refuse(owner, call, ERROR_SYNTAX, "Invalid value for 'boolean' parameter");
      } else if (v.key == "ixbrl_hidden") {
        display_keyword(v.value, {{"hide", VTQ_DISPLAY_HIDDEN_HIDE}, {"link", VTQ_DISPLAY_HIDDEN_LINK}}, &bits);
      } else {
        bool known = false;
        for (const auto& [key, bit] : flags) {
          if (v.key != key) continue;
          known = true;
          if (xString::is_true(v.value.c_str())) bits |= bit;
        }
        if (!known) return unknown_key(owner, call, v.key);
      }
    }
  }
  char text[64] = "";
  if (const int rc = vtq_support::value_to_display_type(bits, text); rc < 0)
    return refuse(owner, call, rc, "Bad or conflicting parameters");
  return component(owner, call, text + 1);
}

// ---- Elements, footnotes, units ----

int sgml::sk_vtq_create_element_cmpt(script* owner, sp_call_s* call) {
  int n = 0;
  std::vector<char> first(VTQ_MAX_ID + 1, 0), second(VTQ_MAX_ID + 1, 0);
  int rc = owner->get_parameter(call, &n, first.data(), VTQ_MAX_ID + 1);
  if (rc >= 0) rc = owner->get_optional_parameter(call, &n, second.data(), VTQ_MAX_ID + 1);
  if (rc < 0) return rc;
  if (owner->check_last_parameter(call, n) < 0) return SP_ERROR_EXTRA;
  std::string qname = first.data();
  if (second[0] != 0) qname += std::string(":") + second.data();
  if (qname.size() > 4096) return refuse(owner, call, ERROR_OVERFLOW, "QName cannot be more than 4,096 chars");
  const size_t colon = qname.find(':');
  if (colon != std::string::npos && qname.find(':', colon + 1) != std::string::npos)
    return refuse(owner, call, ERROR_SYNTAX, "QName can have only one ':' character");
  if (!xml_dtd::is_valid_qname(qname.c_str(), 1)) return refuse(owner, call, ERROR_SYNTAX, "Invalid QName syntax");
  std::string text = qname;
  if (colon != std::string::npos) text.replace(colon, 1, "--");
  if (text.size() >= 4093) return refuse(owner, call, ERROR_OVERFLOW, "QName cannot be more than 4,096 chars");
  return owner->set_return_value(call, text.c_str());
}

int sgml::sk_vtq_create_footnote_cmpt(script* owner, sp_call_s* call) {
  int n = 0;
  char text[256] = "";
  if (const int rc = owner->get_parameter(call, &n, text, sizeof text); rc < 0) return rc;
  if (owner->check_last_parameter(call, n) < 0) return SP_ERROR_EXTRA;
  return owner->set_return_value(call, text);
}

int sgml::sk_vtq_create_unit_cmpt(script* owner, sp_call_s* call) {
  int n = 0;
  char text[256] = "";
  if (const int rc = owner->get_parameter(call, &n, text, sizeof text); rc < 0) return rc;
  if (owner->check_last_parameter(call, n) < 0) return SP_ERROR_EXTRA;
  char unit[VTQ_PARAM_TEXT] = "";
  if (const int rc = vtq_support::values_to_unit(text, unit); rc < 0) return refuse(owner, call, rc);
  return owner->set_return_value(call, unit);
}

// ---- Groupings ----

int sgml::sk_vtq_create_grouping_cmpt(script* owner, sp_call_s* call) {
  if (const int rc = open_keyed(owner, call, "must be ANSI array"); rc < 0) return rc;
  std::vector<keyed_value> values;
  if (read_keyed(owner, 0, call, &values) < 0) return owner->set_return_value(call, "");
  std::string id;
  long long order = -1;
  for (const keyed_value& v : values) {
    if (v.key == "id") {
      if (v.value.size() > 31) return refuse(owner, call, ERROR_OVERFLOW, "Parameter 'id' is too large");
      id = v.value;
    } else if (v.key == "order") {
      if (!read_decimal(v.value, &order) || order < 0)
        return refuse(owner, call, ERROR_SYNTAX, "Syntax error in 'order' parameter");
      if (order > 10000) return refuse(owner, call, ERROR_RANGE, "Error in range for 'order' parameter");
    } else {
      return unknown_key(owner, call, v.key);
    }
  }
  if (!xString::regex_match("(L(1|2|3))?[A-Z\\-]+", id.c_str(), 0))
    return refuse(owner, call, SYNTAX_ONE, "Syntax error in 'id' parameter");
  return component(owner, call, order >= 0 ? id + std::to_string(order) : id);
}

// ---- Precision ----

namespace {

// One part of a precision: "i" or "d" for the word, else the sign letter and
// one hexadecimal digit of a number from -15 to 15; false when it is neither.
bool precision_part(const std::string& text, bool power, std::string* part) {
  if (text.empty() || same_word(text, "inf") || (!power && text == "i") ||
      (power && (same_word(text, "default") || text == "d"))) {
    *part = power ? "d" : "i";
    return true;
  }
  long long number = 0;
  if (!read_decimal(text, &number) || number < -15 || number > 15) return false;
  *part = std::string(1, number < 0 ? 'n' : 'p') + "0123456789ABCDEF"[number < 0 ? -number : number];
  return true;
}

// A whole number or a string of at most 255 characters; absent is empty.
int read_number_or_text(script* owner, sp_call_s* call, int* n, std::string* out) {
  out->clear();
  if (*n >= owner->get_parameter_count(call)) return 0;
  if (owner->is_base_type_integer(call, *n)) {
    int value = 0;
    const int rc = owner->get_parameter(call, n, &value);
    *out = std::to_string(value);
    return rc;
  }
  char text[256] = "";
  const int rc = owner->get_parameter(call, n, text, sizeof text);
  *out = text;
  return rc;
}

}  // namespace

int sgml::sk_vtq_create_precision_cmpt(script* owner, sp_call_s* call) {
  int n = 0, rc = 0;
  std::string precision, power;
  if ((rc = read_number_or_text(owner, call, &n, &precision)) < 0) return rc;
  if ((rc = read_number_or_text(owner, call, &n, &power)) < 0) return rc;
  if (owner->check_last_parameter(call, n) < 0) return SP_ERROR_EXTRA;
  std::string first, second;
  if (!precision_part(precision, false, &first))
    return refuse(owner, call, ERROR_SYNTAX, "Syntax or range error for 'precision'");
  if (!precision_part(power, true, &second)) return refuse(owner, call, ERROR_SYNTAX, "Syntax or range error for 'power'");
  return owner->set_return_value(call, (first + second).c_str());
}

// ---- Presentation ----

int sgml::sk_vtq_create_present_value(script* owner, sp_call_s* call) {
  if (const int rc = open_keyed(owner, call, "must be ANSI array"); rc < 0) return rc;
  std::vector<keyed_value> values;
  if (read_keyed(owner, 0, call, &values) < 0) return owner->set_return_value(call, "");
  auto element = std::make_unique<vtq_element_s>();
  int period_code = -1, period_name = -1, relation_code = -1, relation_name = -1;
  // A number of a key in its range: true, or false with the failure (and
  // the call's result) recorded.
  int refused = 0;
  auto number = [&](const keyed_value& v, long long low, long long high, const char* syntax, const char* range,
                    long long* out) {
    if (!read_decimal(v.value, out)) {
      refused = refuse(owner, call, ERROR_SYNTAX, syntax);
      return false;
    }
    if (*out < low || *out > high) {
      refused = refuse(owner, call, ERROR_RANGE, range);
      return false;
    }
    return true;
  };
  const std::pair<const char*, uint32_t vtq_element_s::*> flags[] = {
      {"negated_role", &vtq_element_s::negated}, {"total_role", &vtq_element_s::total},
      {"abstract_role", &vtq_element_s::abstract}, {"date", &vtq_element_s::date},
      {"calculation", &vtq_element_s::calculation}, {"main_presentation", &vtq_element_s::main}};
  for (const keyed_value& v : values) {
    long long value = 0;
    if (v.key == "period_match_mode") {
      if (!number(v, 0, 3, "Syntax error in 'period_match' value", "Error in 'period_match' range", &value))
        return refused;
      period_code = static_cast<int>(value);
    } else if (v.key == "period_match_string") {
      // "default/duration", as the readers list it, is period match 0 too.
      static const char* const names[] = {"none", "instant", "beginning", "ending", "default/duration"};
      period_name = -1;
      for (int i = 0; i < 5; ++i)
        if (same_word(v.value, names[i])) period_name = i == 4 ? 0 : i;
      if (period_name < 0) return refuse(owner, call, ERROR_SYNTAX, "Invalid value 'period_match_string' parameter");
    } else if (v.key == "indent") {
      if (!number(v, 0, 16, "Syntax error in indent", "Error in indent range", &value)) return refused;
      element->indent = static_cast<uint32_t>(value);
    } else if (v.key == "relation_code") {
      if (!number(v, 0, 3, "Syntax error in 'relation_code' value", "Error in 'perion_match' range", &value))
        return refused;
      relation_code = static_cast<int>(value);
    } else if (v.key == "relation_string") {
      static const char* const names[] = {"auto", "child", "before", "after"};
      relation_name = -1;
      for (int i = 0; i < 4; ++i)
        if (same_word(v.value, names[i])) relation_name = i;
      if (relation_name < 0) return refuse(owner, call, ERROR_SYNTAX, "Invalid value 'relation_string' parameter");
    } else if (v.key == "parent") {
      if (v.value.size() > 255) return refuse(owner, call, ERROR_SYNTAX, "Overflow 'parent' parameter");
      std::strcpy(element->parent, v.value.c_str());
    } else {
      bool known = false;
      for (const auto& [key, field] : flags) {
        if (v.key != key) continue;
        known = true;
        if (xString::is_true(v.value.c_str())) (*element).*field = 1;
      }
      if (!known) return unknown_key(owner, call, v.key);
    }
  }
  if (period_code >= 0 && period_name >= 0 && period_code != period_name)
    return refuse(owner, call, ERROR_CONFLICT, "Conflicting period match parameters");
  if (relation_code >= 0 && relation_name >= 0 && relation_code != relation_name)
    return refuse(owner, call, ERROR_CONFLICT, "Conflicting relation parameters");
  element->period_match = static_cast<uint32_t>(period_code >= 0 ? period_code : period_name >= 0 ? period_name : 0);
  element->relation = relation_code >= 0 ? relation_code : relation_name >= 0 ? relation_name : 0;
  char text[512] = "";
  if (const int rc = vtq_support::value_to_rowdata(element.get(), text); rc < 0)
    return refuse(owner, call, rc, "Bad or conflicting parameters");
  return owner->set_return_value(call, text[0] == 'i' ? text + 1 : text);
}

// ---- Whole codes ----

int sgml::sk_vtq_properties_to_engram(script* owner, sp_call_s* call) {
  int n = 0, rc = 0;
  unsigned char kind = 0;
  int add_unique = 1;
  if ((rc = owner->get_parameter(call, &n, &kind)) < 0) return rc;
  const bool has_array = n < owner->get_parameter_count(call);
  if (has_array) {
    if (!owner->is_base_type_astring_array(call, 0, n)) {
      owner->set_parameter_error(n, "%s", "must be ANSI array");
      return PARAMETER_TYPE;
    }
    if (!owner->is_base_type_astring_array(call, 1, n)) {
      owner->set_parameter_error(n, "%s", "array must be single axis list");
      return PARAMETER_TYPE;
    }
    ++n;
    if ((rc = owner->get_optional_parameter(call, &n, &add_unique)) < 0) return rc;
  }
  if (owner->check_last_parameter(call, n) < 0) return SP_ERROR_EXTRA;
  std::unique_ptr<vtq_data> record(new (std::nothrow) vtq_data());
  if (!record) return refuse(owner, call, ERROR_MEMORY);
  vtq_support::data_reset(kind, record.get());
  if (has_array) {
    static const struct {
      const char* name;
      char letter;
      int kind;
    } keys[] = {{"precision", 'p', VTQ_PARAM_PRECISION}, {"context", 'c', VTQ_PARAM_CONTEXT},
                {"display", 'd', VTQ_PARAM_DISPLAY},     {"element", 'e', VTQ_PARAM_ELEMENT},
                {"row", 'i', VTQ_PARAM_ROW_DISPLAY},     {"ignore", 'z', VTQ_PARAM_UNIQUE_ID},
                {"calculation", 'm', VTQ_PARAM_CALCULATION}, {"unit", 'u', VTQ_PARAM_UNIT},
                {"footnote", 'f', VTQ_PARAM_FOOTNOTES},  {"partial_dimension", 'h', VTQ_PARAM_DIMENSION},
                {"grouping", 'g', VTQ_PARAM_CONTINUATION}};
    const int count = owner->get_array_elements(call, 1, 0);
    for (int i = 0; i < count; ++i) {
      vp_axes_s position{i, -1, -1};
      char key[ARRAY_KEY_SIZE] = "";
      owner->get_array_key_name(call, 1, &position, key);
      int param_kind = -1;
      for (const auto& k : keys)
        if (std::strcmp(key, k.name) == 0 || (key[0] == k.letter && key[1] == 0)) param_kind = k.kind;
      if (param_kind < 0) return unknown_key(owner, call, key);
      const char* value = owner->get_array_parameter_as_astring(call, 1, i, -1, -1);
      if (value == nullptr) value = "";
      // A value a slot cannot hold, or a precision that does not read,
      // ends the call: nothing is encoded from part of the array.
      if (std::strlen(value) > static_cast<size_t>(VTQ_MAX_ID)) return refuse(owner, call, ERROR_OVERFLOW);
      if (param_kind == VTQ_PARAM_PRECISION) {
        vtq_param_s slot{};
        slot.kind = VTQ_PARAM_PRECISION;
        std::strcpy(slot.text, value);
        if (vtq_support::precision_to_values(&slot, static_cast<char*>(nullptr), nullptr) < 0)
          return refuse(owner, call, ERROR_SYNTAX);
      }
      if ((rc = vtq_support::data_add_parameter(value, param_kind, record.get())) < 0) return refuse(owner, call, rc);
    }
  }
  // Every ":" may become "--": room for the whole record, then the limit.
  std::vector<char> id(static_cast<size_t>(VTQ_MAX_PARAMS) * VTQ_PARAM_TEXT * 2 + 64, 0);
  rc = vtq_support::data_to_id(record.get(), id.data(), add_unique);
  if (rc >= 0 && std::strlen(id.data()) > COMPONENT_LIMIT) return refuse(owner, call, ERROR_OVERFLOW);
  owner->set_last_error(rc < 0 ? rc : 0);
  return owner->set_return_value(call, rc < 0 ? "" : id.data());
}
