// Packed parameter values for scripts: made from numbers, pixels, twips and
// text, added, subtracted, scaled and converted between units, tested, and
// turned back into numbers, pixels, twips and text.
#include <cstring>

#include "FrameWork/SGML/core/sgml_element.h"
#include "FrameWork/SGML/script/sgml_frame.h"
#include "FrameWork/SGML/script/sgml_function_codes.h"
#include "FrameWork/Support/strings/xstring_pvalue.h"

using namespace sgml_frame;

namespace {

constexpr uint32_t CLASS_MASK = 0xF8000000u;
constexpr uint32_t DATA_MASK = 0x03FFFFFFu;
constexpr uint32_t INCHES = 0x68000000u;
constexpr uint32_t PIXELS = 0x40000000u;
constexpr uint32_t SIGNED_NUMBER = 0x08000000u;
constexpr int TWIPS_PER_PIXEL = 15;
constexpr int VALUE_TEXT_SIZE = 4096;
constexpr int DATA_BITS = 26;

// The value result, with a unit mismatch recorded as a syntax error.
int value_result(script* owner, sp_call_s* call, uint32_t word) {
  if (word == PV_MISMATCH) owner->set_last_error(ERROR_SYNTAX);
  return owner->set_return_value(call, static_cast<int>(word));
}

int32_t signed_data(uint32_t word) {
  return static_cast<int32_t>((word & DATA_MASK) << (32 - DATA_BITS)) >> (32 - DATA_BITS);
}

uint32_t with_data(uint32_t unit_class, uint32_t data) { return (unit_class & CLASS_MASK) | (data & DATA_MASK); }

int64_t scale_of(uint32_t unit_class) { return (unit_class & CLASS_MASK) == INCHES ? 10000 : 100; }

// Reads the parameters of a handler with no object, then the end check.
template <class Read>
int read_all(script* owner, sp_call_s* call, Read read) {
  int n = 0;
  int result = read(&n);
  if (result < 0) return result;
  return owner->check_last_parameter(call, n) < 0 ? SP_ERROR_EXTRA : 0;
}

// A value or a text in the first slot: the text, or null and the value.
int read_value_or_text(script* owner, sp_call_s* call, int* n, char** text, uint32_t* word) {
  *text = nullptr;
  if (owner->is_base_type_astring(call, *n)) {
    wchar16* wide = nullptr;
    return owner->get_parameter_string(call, n, text, &wide);
  }
  return owner->get_parameter(call, n, word);
}

bool begins_no_case(const char* text, const char* prefix) { return strncasecmp(text, prefix, std::strlen(prefix)) == 0; }

}  // namespace

int sgml::sk_sgml_value_arithmetic(script* owner, uint32_t code, sp_call_s* call) {
  using namespace sgml_fn;
  uint32_t a = 0, b = 0;
  double factor = 0;
  const bool scaled = code == SGMLMultiplyValue || code == SGMLDivideValue;
  int result = read_all(owner, call, [&](int* n) {
    int read = owner->get_parameter(call, n, &a);
    if (read < 0) return read;
    return scaled ? owner->get_parameter(call, n, &factor) : owner->get_parameter(call, n, &b);
  });
  if (result < 0) return result;
  switch (code) {
    case SGMLAddValues:
      return value_result(owner, call, sgml_element::pv_add(a, b));
    case SGMLSubtractValues:
      return value_result(owner, call, sgml_element::pv_subtract(a, b));
    case SGMLMultiplyValue:
      return value_result(owner, call, sgml_element::pv_multiply(a, static_cast<float>(factor)));
    case SGMLDivideValue:
      if (factor == 0) return fail_with_value(owner, call, ERROR_CONDITION, 0, "Divide by zero");
      return value_result(owner, call, sgml_element::pv_divide(a, static_cast<float>(factor)));
    default:
      // The class word first, the value second.
      return value_result(owner, call, sgml_element::pv_normalize_units(b & CLASS_MASK, a));
  }
}

int sgml::sk_sgml_number_to_value(script* owner, uint32_t code, sp_call_s* call) {
  using namespace sgml_fn;
  double number = 0;
  int whole = 0;
  uint32_t unit_class = 0;
  int rounding = 0;
  int result = read_all(owner, call, [&](int* n) {
    int read = 0;
    switch (code) {
      case SGMLFloatToValue:
        read = owner->get_parameter(call, n, &number);
        return read < 0 ? read : owner->get_optional_parameter(call, n, &unit_class);
      case SGMLIntegerToValue:
        read = owner->get_parameter(call, n, &whole);
        return read < 0 ? read : owner->get_optional_parameter(call, n, &unit_class);
      case SGMLTWIPSToValue:
        read = owner->get_parameter(call, n, &whole);
        if (read >= 0) read = owner->get_parameter(call, n, &unit_class);
        return read < 0 ? read : owner->get_optional_parameter(call, n, &rounding);
      default:
        return owner->get_parameter(call, n, &whole);
    }
  });
  if (result < 0) return result;
  unit_class &= CLASS_MASK;
  switch (code) {
    case SGMLFloatToValue: {
      // A number no whole word can hold (or no number at all) does not fit;
      // the conversion cuts toward zero.
      double scaled = number * static_cast<double>(scale_of(unit_class));
      if (!(scaled > -9.0e18 && scaled < 9.0e18)) return value_result(owner, call, PV_MISMATCH);
      return value_result(owner, call, with_data(unit_class, static_cast<uint32_t>(static_cast<int64_t>(scaled))));
    }
    case SGMLIntegerToValue:
      return value_result(owner, call,
                          with_data(unit_class, static_cast<uint32_t>(whole) * static_cast<uint32_t>(scale_of(unit_class))));
    case SGMLTWIPSToValue:
      return value_result(owner, call, sgml_element::twips_to_pv(whole, unit_class, rounding));
    default:
      return value_result(owner, call, with_data(PIXELS, static_cast<uint32_t>(whole) * 100u));
  }
}

int sgml::sk_sgml_string_to_value(script* owner, sp_call_s* call) {
  char text[VALUE_TEXT_SIZE];
  int result = read_all(owner, call, [&](int* n) { return owner->get_parameter(call, n, text, sizeof text); });
  if (result < 0) return result;
  uint32_t word = 0;
  int read = xString::string_to_pvalue(text, &word);
  if (read < 0) return fail_with_code(owner, call, read);
  return owner->set_return_code_value(call, static_cast<int>(word));
}

int sgml::sk_sgml_value_to_number(script* owner, uint32_t code, sp_call_s* call) {
  using namespace sgml_fn;
  uint32_t word = 0;
  int reference = 0, font = 0;
  const bool measured = code == SGMLValueToPixels || code == SGMLValueToTWIPS;
  int result = read_all(owner, call, [&](int* n) {
    int read = owner->get_parameter(call, n, &word);
    if (read < 0 || !measured) return read;
    read = owner->get_optional_parameter(call, n, &reference);
    return read < 0 ? read : owner->get_optional_parameter(call, n, &font);
  });
  if (result < 0) return result;
  const uint32_t unit_class = word & CLASS_MASK;
  switch (code) {
    case SGMLValueToData:
      return owner->set_return_value(call, signed_data(word));
    case SGMLValueToInteger:
      if (unit_class != 0 && unit_class != SIGNED_NUMBER) {
        owner->set_last_error(ERROR_SOFT);
        return owner->set_return_value(call, 0x80000000u);
      }
      return owner->set_return_value(call, signed_data(word) / 100);
    default: {
      int twips = 0;
      int converted = sgml_element::pv_to_twips(word, &twips, reference, font);
      if (code == SGMLValueToPixels && converted >= 0) twips /= TWIPS_PER_PIXEL;
      return owner->set_return_value(call, twips);
    }
  }
}

int sgml::sk_sgml_value_to_string(script* owner, sp_call_s* call) {
  uint32_t word = 0, token = 0;
  void* handle = nullptr;
  int result = read_all(owner, call, [&](int* n) {
    int read = owner->get_parameter(call, n, &word);
    if (read >= 0) read = owner->get_optional_parameter(call, n, &handle);
    return read < 0 ? read : owner->get_optional_parameter(call, n, &token);
  });
  if (result < 0) return result;
  char text[VALUE_TEXT_SIZE] = "";
  int written = 0;
  if (handle != nullptr) {
    int failure = 0;
    sgml_object* object = find_sgml_object_recorded(owner, handle, &failure);
    if (object == nullptr) return owner->set_return_value(call, "");
    written = object->access->element.pv_to_string(word, text, sizeof text, token);
  } else {
    written = xString::pvalue_to_string(word, text);
  }
  if (written < 0) return fail_with_text(owner, call, written);
  return owner->set_return_value(call, text);
}

int sgml::sk_sgml_value_test(script* owner, uint32_t code, sp_call_s* call) {
  using namespace sgml_fn;
  char* text = nullptr;
  uint32_t word = 0;
  const bool either = code == SGMLIsDataAvailable || code == SGMLIsImplied || code == SGMLIsMixed;
  int result = read_all(owner, call, [&](int* n) {
    return either ? read_value_or_text(owner, call, n, &text, &word) : owner->get_parameter(call, n, &word);
  });
  if (result < 0) return result;
  int answer = 0;
  switch (code) {
    case SGMLIsDataAvailable:
      answer = text != nullptr ? (text[0] != 0 && !begins_no_case(text, "(default") && !begins_no_case(text, "(mixed"))
                               : (word != 0 && word != PV_DEFAULT && word != PV_MIXED && word != PV_EMPTY);
      break;
    case SGMLIsImplied:
      answer = text != nullptr ? (text[0] == 0 || begins_no_case(text, "(default")) : word == PV_DEFAULT;
      break;
    case SGMLIsMixed:
      answer = text != nullptr ? begins_no_case(text, "(mixed") : word == PV_MIXED;
      break;
    case SGMLIsMeasurement:
      answer = sgml_element::is_actual_measurement(word);
      break;
    default:
      answer = sgml_element::is_whole_units(word);
      break;
  }
  return owner->set_return_value(call, answer ? 1 : 0);
}

int sgml::sk_sgml_char_entity_to_value(script* owner, sp_call_s* call) {
  sgml_object* object = nullptr;
  int failure = 0;
  char* text = nullptr;
  int result = open_object_call(owner, call, &object, &failure, [&](int* n) { return read_ansi_text(owner, call, n, &text); });
  if (result < 0) return result;
  if (object == nullptr) return owner->set_return_value(call, 0);
  if (object->access->get_dtd() == nullptr) return fail_with_value(owner, call, ERROR_CONTEXT, 0, "DTD is required");
  return char_entity_value(owner, call, object, text);
}
