// JSON objects for scripts: JSON text, files and token headers parsed into a
// JSON object held as a handle, and its elements read by number or by an
// object-notation path, converted to integers, floats, texts or lists.
#include "FrameWork/Support/script/script.h"  // first: its log class before <cmath>
#include <algorithm>
#include <charconv>
#include <cinttypes>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <limits>
#include <mutex>
#include <new>
#include <string>

#include "FrameWork/Support/core/result_codes.h"
#include "FrameWork/Support/files/json.h"
#include "FrameWork/Support/fn_general/script_functions.h"
#include "FrameWork/Support/script/script_call.h"
#include "FrameWork/Support/script/script_call_table.h"

namespace {

// Loads JSON into objects that scripts hold as handles and turns single elements of them into
// script values. Loading parses the source, registers the object and hands its address back as the
// handle. The readers, apart from the key name lookup, go through json_address, which resolves
// handle and element and returns negative only for parameter errors. Other failures are left in
// the last error, and each reader then returns a neutral value of its own kind. On success many
// readers put the element's type number in the last error, so a nonzero last error does not by
// itself mean failure.
constexpr int JSON_PATH_SIZE = 4096;
constexpr int JSON_KEY_SIZE = 4096;
// Texts in value lists are cut to this many bytes.
constexpr int LIST_TEXT_LIMIT = 2097150;
// Number texts that the getters convert may be at most this long.
constexpr size_t NUMBER_TEXT_LIMIT = 30;

// The top bit is set, so the code is negative as an int, like the other failures tested with "<
// 0".
constexpr int INTERNAL_MEMORY = static_cast<int>(0xC1000001u);
constexpr int UNABLE_TO_TRANSLATE = ERROR_SYNTAX | 1;
// This and the next two put different low numbers on ERROR_CONTEXT, so a script can tell a float
// refused as an integer from an object and from an array.
constexpr int FLOAT_TO_INTEGER = ERROR_CONTEXT | 2;
constexpr int TYPE_OBJECT = ERROR_CONTEXT | 3;
constexpr int TYPE_ARRAY = ERROR_CONTEXT | 4;
constexpr int UNKNOWN_TYPE = ERROR_CONDITION | 2;

// Called by the handle table to free a JSON object that json_load_common registered. The delete
// matches the new made there.
void release_json(script*, void* object) { delete static_cast<json*>(object); }

// Installs the release function in the shared table of handle kinds. call_once keeps scripts on
// several threads from writing the entry at the same time or more than once.
void register_json_kind() {
  static std::once_flag once;
  std::call_once(once, [] { sl_handles_s::kinds[SL_HANDLE_JSON].release = release_json; });
}

// A plain comparison accepts any char value, where std::isdigit needs its argument in the unsigned
// char range, and it does not depend on the locale.
bool decimal_digit(char c) { return c >= '0' && c <= '9'; }

// An optional '-' and digits only, within the signed 64-bit range.
bool decimal_integer(const char* text, int length, int64_t* value) {
  // Empty text is refused here, so text[0] may be read below.
  if (length <= 0 || size_t(length) > NUMBER_TEXT_LIMIT) return false;
  int at = text[0] == '-' ? 1 : 0;
  // A lone "-" has no digits and is no number.
  if (at == length) return false;
  uint64_t magnitude = 0;
  // The negative side reaches one further: 9223372036854775808 is allowed after '-', but only
  // 9223372036854775807 without it.
  const uint64_t limit = at ? uint64_t(INT64_MAX) + 1 : uint64_t(INT64_MAX);
  for (; at < length; ++at) {
    if (!decimal_digit(text[at])) return false;
    const uint64_t digit = uint64_t(text[at] - '0');
    // Tests for overflow before multiplying. For "9223372036854775808" the last digit is 8, and
    // (limit - 8) / 10 is 922337203685477579; the magnitude so far, 922337203685477580, is larger,
    // so the text is refused. With a '-' in front the quotient is 922337203685477580 and the text
    // passes.
    if (magnitude > (limit - digit) / 10) return false;
    // The sum is kept unsigned, so the lowest 64-bit value can be built and then negated by
    // subtracting it from 0 without signed overflow.
    magnitude = magnitude * 10 + digit;
  }
  *value = text[0] == '-' ? int64_t(0 - magnitude) : int64_t(magnitude);
  return true;
}

// An optional '-', digits and at most one '.', with at least one digit.
bool decimal_real(const char* text, int length, double* value) {
  if (length <= 0 || size_t(length) > NUMBER_TEXT_LIMIT) return false;
  int digits = 0, points = 0;
  for (int at = text[0] == '-' ? 1 : 0; at < length; ++at) {
    // Screens the characters before std::from_chars sees them, because from_chars would also take
    // exponents, "inf" and "nan". "1.5" passes, "1e5" stops at the 'e', and "1.2.3" stops at the
    // second point.
    if (decimal_digit(text[at]))
      ++digits;
    else if (text[at] == '.' && ++points <= 1)
      continue;
    else
      return false;
  }
  // Refuses "-", "." and "-.", which pass the loop without a digit.
  if (digits == 0) return false;
  // from_chars ignores the locale, so the point is the decimal sign on every system. The whole
  // text must be used up, and a result out of range is a failure.
  const auto read = std::from_chars(text, text + length, *value);
  return read.ec == std::errc() && read.ptr == text + length;
}

bool json_bool(json* object, int element) { return object->get_boolean(element) != 0; }

std::string number_text(json* object, int element) {
  // Large enough for any finite double in "%lf": up to 309 digits before the point, plus a sign,
  // the point and six decimals.
  char text[512];
  if (object->is_float_number(element)) {
    double value = 0;
    object->get_numeric_value(element, &value);
    // Six decimals are written whatever the source held, so 0.5 gives "0.500000" and 0.0000001
    // gives "0.000000".
    std::snprintf(text, sizeof text, "%lf", value);
  } else {
    long long value = 0;
    object->get_numeric_value(element, &value);
    std::snprintf(text, sizeof text, "%" PRId64, int64_t(value));
  }
  return text;
}

}  // namespace

// ---- Loading ----

int script::json_load_common(sp_call_s* call, bool token) {
  int n = 0, error = 0;
  const char* source = get_parameter_as_astring(call, &n, &error);
  if (error < 0) return error;
  uint32_t flags = 0;
  if (int result = get_optional_parameter(call, &n, &flags); result < 0) return result;
  // All parameters are checked before anything is allocated, so the early returns have nothing to
  // free.
  if (check_last_parameter(call, n) < 0) return SP_ERROR_EXTRA;
  // Flag 0x1 (no progress) is accepted; the parse shows in no window here.
  (void)flags;

  // The nothrow form makes the null test below meaningful; a plain new would throw instead.
  json* object = new (std::nothrow) json();
  if (object == nullptr) {
    set_last_error(INTERNAL_MEMORY);
    set_last_error("%s", "Internal memory error");
    return set_return_value(call, static_cast<void*>(nullptr));
  }
  // A token goes to load_jwt_header whatever its first character. Otherwise the first character
  // decides: white space, a backspace, a delimiter, a digit or '-' means JSON text, and anything
  // else is a file name. So "12" is parsed as text and "data.json" is opened, while a name that
  // begins with a digit or '-' is not treated as a file.
  int result;
  if (token)
    result = object->load_jwt_header(source);
  else if (json::is_white_space(source[0]) || source[0] == '\b' || json::is_delimiter(source[0]) ||
           decimal_digit(source[0]) || source[0] == '-')
    result = object->load_string(source);
  else
    result = object->load_file(source);
  // The object is not registered yet, so it must be deleted here. The script gets a null handle
  // and finds the reason in the last error; the call itself does not fail.
  if (result < 0) {
    delete object;
    set_last_error(result);
    set_last_error("%s", "Error in JSON Syntax");
    return set_return_value(call, static_cast<void*>(nullptr));
  }
  // The release function has to be in place before the first JSON handle exists, or the handle
  // table would have no way to free it.
  register_json_kind();
  // Once this succeeds the object belongs to the script's handles and release_json frees it. If it
  // fails, ownership is still here, hence the delete.
  if ((result = register_object(object, SL_HANDLE_JSON, 0, 0)) < 0) {
    delete object;
    set_last_error(result);
    return set_return_value(call, static_cast<void*>(nullptr));
  }
  return set_return_value(call, static_cast<void*>(object));
}

int script::json_load(sp_call_s* call) { return json_load_common(call, false); }

int script::json_load_token(sp_call_s* call) { return json_load_common(call, true); }

// ---- Addressing ----

// Reads the handle and the element (a number, or a path formatted with the
// parameters after it under JSON_ADDRESS_FORMAT), then finds the object and
// the element. A parameter error is returned; a failure to address is left
// in the last error with *element negative (the object null when it is the
// handle that failed).
int script::json_address(sp_call_s* call, int* n, int how, json** object, int* element) {
  *object = nullptr;
  *element = -1;
  // JSON_ADDRESS_FORMAT lets the parameters after a path fill it in. JSON_ADDRESS_MORE leaves
  // later parameters unread, and the caller must then read them and check for the last one.
  const bool formatted = how & JSON_ADDRESS_FORMAT;
  const bool more_allowed = how & JSON_ADDRESS_MORE;
  void* handle = nullptr;
  if (int result = get_parameter(call, n, &handle); result < 0) return result;

  // The type is looked at without consuming the parameter, because it decides between an element
  // number and a path.
  const uint32_t type = get_parameter_base_type(call, *n);
  int number = -1;
  std::string path;
  if (type == VP_BASE_INTEGER) {
    // Any value that fits 32 bits as signed or unsigned is let through and then wrapped:
    // 4294967295 becomes -1 and 4294967296 is refused. The wrapped number still has to pass the
    // element range test further down.
    int64_t value = call->parameter[*n].integer_value;
    if (value < -4294967296LL || value > 4294967295LL) {
      set_parameter_error(*n, "%s", "overflow on int value");
      return SP_ERROR_RANGE;
    }
    number = static_cast<int>(static_cast<uint32_t>(value));
    // The value was read straight from the parameter array, so the position has to be moved on by
    // hand.
    ++*n;
  } else if (type == VP_BASE_ASTRING) {
    int error = 0;
    const char* text = get_parameter_as_astring(call, n, &error);
    if (error < 0) return error;
    path = text;
    // With no parameters after it the path is used as written, so a percent sign in a key needs no
    // escaping.
    if (formatted && !is_last_parameter(call, *n)) {
      char out[JSON_PATH_SIZE];
      int result = format_parameters_to_string(path.c_str(), call, n, out, JSON_PATH_SIZE);
      // Truncation does not end the call. It is reported, and the path is replaced by a marker
      // text that is looked up like any other path.
      if (result == FORMAT_TRUNCATED) {
        format_parameters_report_error(call, result);
        char marked[64];
        std::snprintf(marked, sizeof marked, "--error %08X--", static_cast<uint32_t>(FORMAT_TRUNCATED));
        path = marked;
      } else if (result < 0) {
        return result;
      } else {
        path = out;
      }
    }
  } else if (type == VP_BASE_DATE) {
    set_parameter_error(*n, "%s", "must be compatible integer (int)");
    return SP_ERROR_TYPE;
  } else {
    // A parameter that is absent and one of the wrong type give different codes and texts.
    // JSON_ADDRESS_ONE_MESSAGE holds back the second message.
    const bool missing = type == SP_TYPE_END;
    set_parameter_error(*n, "%s", missing ? "expected ANSI string" : "must be compatible 8-bit (ANSI) string");
    if (!(how & JSON_ADDRESS_ONE_MESSAGE)) set_parameter_error(*n, "%s", "must be an object name or index");
    return missing ? SP_ERROR_MISSING : SP_ERROR_TYPE;
  }
  // Comes before the handle lookup, so a surplus parameter is reported even when the handle is bad
  // too.
  if (!more_allowed && check_last_parameter(call, *n) < 0) return SP_ERROR_EXTRA;

  *object = static_cast<json*>(find_object(handle, SL_HANDLE_JSON));
  // Object null and element -1 together tell the caller that the handle failed. In the failures
  // below the object is set and only the element stays negative.
  if (*object == nullptr) {
    set_last_error(SL_ERROR_BAD_HANDLE);
    return 0;
  }
  if (type == VP_BASE_INTEGER) {
    if (!(*object)->is_element_index_in_range(number)) {
      set_last_error(ERROR_RANGE);
      set_last_error("%s", "Object index is out of range.");
      return 0;
    }
    *element = number;
    return 0;
  }
  char message[JSON_MESSAGE_SIZE];
  // A negative result is an error code and comes with a text in message; otherwise it is the
  // element number.
  const int found = (*object)->get_element_using_object_notation(path.c_str(), message, sizeof message);
  if (found < 0) {
    set_last_error(found);
    set_last_error("%s", message);
    return 0;
  }
  *element = found;
  return 0;
}

// ---- Getters ----

int script::json_get_array_count(sp_call_s* call) {
  int n = 0, element = -1;
  json* object = nullptr;
  if (int result = json_address(call, &n, JSON_ADDRESS_FORMAT, &object, &element); result < 0) return result;
  // The reason is already in the last error from json_address and must not be overwritten here.
  if (element < 0) return set_return_value(call, -1);
  if (object->get_object_type(element) != JSON_DATA_TYPE_ARRAY) {
    set_last_error(ERROR_CONTEXT);
    set_last_error("%s", "Type must be array.");
    return set_return_value(call, -1);
  }
  // Success also writes the last error: it holds the array type number, not an error code.
  set_last_error(JSON_DATA_TYPE_ARRAY);
  return set_return_value(call, object->get_item_count(element));
}

int script::json_get_integer(sp_call_s* call) {
  int n = 0, element = -1;
  json* object = nullptr;
  if (int result = json_address(call, &n, JSON_ADDRESS_FORMAT, &object, &element); result < 0) return result;
  // A bad handle gives 0 and an element that was not found gives -1. Both can also be real values,
  // so only the last error settles it.
  if (element < 0) return set_return_value(call, int64_t(object == nullptr ? 0 : -1));
  const int type = object->get_object_type(element);
  // Set before the conversion, so a successful read leaves the type number there; fail replaces it
  // with an error code.
  set_last_error(type);
  auto fail = [&](int code, const char* message) {
    set_last_error(code);
    set_last_error("%s", message);
    return set_return_value(call, int64_t(0));
  };
  switch (type) {
    case JSON_DATA_TYPE_NULL:
      // Null reads as 0, and this text beside the type number tells it from a stored 0.
      set_last_error("%s", "JSON_DATA_TYPE_NULL");
      return set_return_value(call, int64_t(0));
    case JSON_DATA_TYPE_STRING: {
      int length = 0;
      const char* text = object->get_string_text(element, &length);
      int64_t value = 0;
      // The whole text must be an integer: "-12" converts, while "12.5", "+12" and " 12" are
      // refused.
      if (!decimal_integer(text, length, &value)) return fail(UNABLE_TO_TRANSLATE, "Unable to translate data");
      return set_return_value(call, value);
    }
    case JSON_DATA_TYPE_NUMBER: {
      // A float is refused rather than rounded, so a script cannot lose the fraction unnoticed.
      if (object->is_float_number(element)) return fail(FLOAT_TO_INTEGER, "Cannot translte float to integer");
      long long value = 0;
      object->get_numeric_value(element, &value);
      return set_return_value(call, int64_t(value));
    }
    case JSON_DATA_TYPE_OBJECT: return fail(TYPE_OBJECT, "JSON_DATA_TYPE_OBJECT");
    case JSON_DATA_TYPE_ARRAY: return fail(TYPE_ARRAY, "JSON_DATA_TYPE_ARRAY");
    case JSON_DATA_TYPE_BOOL: return set_return_value(call, int64_t(json_bool(object, element)));
    default: return fail(UNKNOWN_TYPE, "Internal error");
  }
}

int script::json_get_float(sp_call_s* call) {
  int n = 0, element = -1;
  json* object = nullptr;
  if (int result = json_address(call, &n, JSON_ADDRESS_FORMAT, &object, &element); result < 0) return result;
  // Marks a failed read, since 0 and -1 could be real values. NaN is unequal even to itself, so a
  // script cannot find it with a plain comparison.
  const double quiet_nan = std::numeric_limits<double>::quiet_NaN();
  if (element < 0) return set_return_value(call, quiet_nan);
  const int type = object->get_object_type(element);
  set_last_error(type);
  auto fail = [&](int code, const char* message) {
    set_last_error(code);
    set_last_error("%s", message);
    return set_return_value(call, quiet_nan);
  };
  switch (type) {
    case JSON_DATA_TYPE_NULL:
      set_last_error("%s", "JSON_DATA_TYPE_NULL");
      // Null counts as a value and gives 0.0, unlike the failures, which give NaN.
      return set_return_value(call, 0.0);
    case JSON_DATA_TYPE_STRING: {
      int length = 0;
      const char* text = object->get_string_text(element, &length);
      double value = 0;
      // Texts meet the strict rules of decimal_real, so the string "1e5" is refused here. Values
      // stored as JSON numbers do not pass through that test.
      if (!decimal_real(text, length, &value)) return fail(UNABLE_TO_TRANSLATE, "Unable to translate data");
      return set_return_value(call, value);
    }
    case JSON_DATA_TYPE_NUMBER: {
      double value = 0;
      object->get_numeric_value(element, &value);
      return set_return_value(call, value);
    }
    case JSON_DATA_TYPE_OBJECT: return fail(TYPE_OBJECT, "JSON_DATA_TYPE_OBJECT");
    case JSON_DATA_TYPE_ARRAY: return fail(TYPE_ARRAY, "JSON_DATA_TYPE_ARRAY");
    case JSON_DATA_TYPE_BOOL: return set_return_value(call, json_bool(object, element) ? 1.0 : 0.0);
    default: return fail(UNKNOWN_TYPE, "Internal error");
  }
}

int script::json_get_string(sp_call_s* call) {
  int n = 0, element = -1;
  json* object = nullptr;
  if (int result = json_address(call, &n, JSON_ADDRESS_FORMAT, &object, &element); result < 0) return result;
  if (element < 0) return set_return_value(call, "");
  const int type = object->get_object_type(element);
  set_last_error(type);
  switch (type) {
    case JSON_DATA_TYPE_NULL:
      set_last_error("%s", "NULL");
      return set_return_value(call, "");
    case JSON_DATA_TYPE_STRING: {
      int length = 0;
      const char* text = object->get_string_text(element, &length);
      // Passes the stored text with its length, without the fixed buffer that
      // json_get_object_key_name uses for keys.
      return set_return_value(call, text, length);
    }
    case JSON_DATA_TYPE_NUMBER: return set_return_value(call, number_text(object, element).c_str());
    case JSON_DATA_TYPE_OBJECT:
    case JSON_DATA_TYPE_ARRAY:
      // Replaces the type number set above, so the empty result can be told from a string that
      // really is empty.
      set_last_error(type == JSON_DATA_TYPE_OBJECT ? TYPE_OBJECT : TYPE_ARRAY);
      set_last_error("%s", "Cannot translate data type to string");
      return set_return_value(call, "");
    case JSON_DATA_TYPE_BOOL: return set_return_value(call, json_bool(object, element) ? "true" : "false");
    default:
      set_last_error(UNKNOWN_TYPE);
      set_last_error("%s", "Internal error");
      return set_return_value(call, "");
  }
}

int script::json_get_object_count(sp_call_s* call) {
  int n = 0, element = -1;
  json* object = nullptr;
  if (int result = json_address(call, &n, JSON_ADDRESS_FORMAT, &object, &element); result < 0) return result;
  if (element < 0) return set_return_value(call, -1);
  // No type is demanded here, unlike in json_get_array_count. The last error tells the script what
  // kind of element the count belongs to.
  set_last_error(object->get_object_type(element));
  return set_return_value(call, object->get_item_count(element));
}

int script::json_get_object_index(sp_call_s* call) {
  // Only a path addresses here.
  if (!is_base_type_astring(call, 1)) {
    // The handle is read first all the same, so a bad first parameter is reported ahead of the
    // missing or mistyped path.
    int n = 0;
    void* handle = nullptr;
    if (int result = get_parameter(call, &n, &handle); result < 0) return result;
    return parameter_missing_or_type(call, n, sp_details::as_astring);
  }
  int n = 0, element = -1;
  json* object = nullptr;
  if (int result = json_address(call, &n, JSON_ADDRESS_FORMAT, &object, &element); result < 0) return result;
  if (element < 0) return set_return_value(call, -1);
  set_last_error(object->get_object_type(element));
  // The number can be given back as the second parameter of the other getters, which saves
  // resolving the path again.
  return set_return_value(call, element);
}

int script::json_get_object_key_name(sp_call_s* call) {
  int n = 0, element = 0, member = 0;
  void* handle = nullptr;
  int result = get_parameter(call, &n, &handle);
  // The chain stops at the first parameter that fails and returns that code. Element and member
  // are both plain numbers here; no path is accepted.
  if (result < 0 || (result = get_parameter(call, &n, &element)) < 0 ||
      (result = get_parameter(call, &n, &member)) < 0)
    return result;
  if (check_last_parameter(call, n) < 0) return SP_ERROR_EXTRA;
  json* object = static_cast<json*>(find_object(handle, SL_HANDLE_JSON));
  if (object == nullptr) {
    set_last_error(SL_ERROR_BAD_HANDLE);
    return set_return_value(call, "");
  }
  // The element number must be valid before its type is asked for below.
  if (!object->is_element_index_in_range(element)) {
    set_last_error(ERROR_RANGE);
    set_last_error("%s", "Object index is out of range.");
    return set_return_value(call, "");
  }
  // Only objects have keys: an array or a scalar is refused before any list
  // is read.
  const int type = object->get_object_type(element);
  if (type != JSON_DATA_TYPE_OBJECT) {
    set_last_error(ERROR_CONTEXT);
    set_last_error("%s", "Type must be object.");
    return set_return_value(call, "");
  }
  int key = -1;
  // The member is checked against this object's own count first, and get_entry runs only if that
  // passes. The null pointer says that the value's element is not wanted.
  if (!object->is_item_index_in_range(element, member) || object->get_entry(element, member, &key, nullptr) < 0) {
    set_last_error(ERROR_RANGE);
    set_last_error("%s", "Item index is out of range.");
    return set_return_value(call, "");
  }
  char text[JSON_KEY_SIZE];
  object->get_string_value(key, text, JSON_KEY_SIZE);
  set_last_error(type);
  return set_return_value(call, text);
}

int script::json_get_type(sp_call_s* call) {
  int n = 0, element = -1;
  json* object = nullptr;
  // Known before addressing, because what follows differs: after a number one more parameter may
  // name a member, after a path the parameters fill in its format.
  const bool by_number = get_parameter_base_type(call, 1) == VP_BASE_INTEGER;
  const int how = by_number ? JSON_ADDRESS_MORE : JSON_ADDRESS_FORMAT;
  if (int result = json_address(call, &n, how, &object, &element); result < 0) return result;
  int member = -1;
  bool with_member = false;
  if (by_number) {
    if (!is_last_parameter(call, n)) {
      if (int result = get_parameter(call, &n, &member); result < 0) return result;
      with_member = true;
    }
    // With JSON_ADDRESS_MORE json_address skipped this check, so it is made here once the member
    // has been read.
    if (check_last_parameter(call, n) < 0) return SP_ERROR_EXTRA;
  }
  // A bad handle returns its own code as an unsigned number, while an element that was not found
  // returns -1.
  if (object == nullptr) return set_return_value(call, static_cast<uint32_t>(SL_ERROR_BAD_HANDLE));
  if (element < 0) return set_return_value(call, -1);
  if (!with_member) return set_return_value(call, object->get_object_type(element));
  // A member number is checked against the element's own count: an
  // object's member gives its value's type, an array's item its own.
  int value = -1;
  if (object->get_entry(element, member, nullptr, &value) < 0) {
    set_last_error(ERROR_RANGE);
    set_last_error("%s", "Item index is out of range.");
    return set_return_value(call, -1);
  }
  // For the array [10, "a"] member 1 gives the string type; for the object {"a": 10} member 0
  // gives the number type, not that of the key.
  return set_return_value(call, object->get_object_type(value));
}

// ---- Whole values ----

int script::json_value_null(sp_call_s* call) { return set_cluster_data(call, nullptr, "null", 4); }

int script::json_get_value(sp_call_s* call) {
  int n = 0, element = -1;
  json* object = nullptr;
  // Parameter 2 is looked at before addressing. The path is not formatted in this function, so
  // anything after it can only be the typed switch.
  const bool typed_follows = get_parameter_base_type(call, 2) != SP_TYPE_END;
  const int how = JSON_ADDRESS_ONE_MESSAGE | (typed_follows ? JSON_ADDRESS_MORE : 0);
  if (int result = json_address(call, &n, how, &object, &element); result < 0) return result;
  int typed = 0;
  if (typed_follows) {
    if (int result = get_parameter(call, &n, &typed); result < 0) return result;
    if (check_last_parameter(call, n) < 0) return SP_ERROR_EXTRA;
  }
  // Both a bad handle and an element that was not found end in the null value; the last error
  // tells them apart.
  if (element < 0) return json_value_null(call);
  switch (object->get_object_type(element)) {
    case JSON_DATA_TYPE_NULL:
      // Untyped reading turns scalars into text, so null becomes "". Typed reading gives the
      // integer 0 and leaves "NULL" as the error text.
      if (!typed) return set_return_value(call, "");
      set_last_error("%s", "NULL");
      return set_return_value(call, 0);
    case JSON_DATA_TYPE_STRING: {
      int length = 0;
      const char* text = object->get_string_text(element, &length);
      return set_return_value(call, text, length);
    }
    case JSON_DATA_TYPE_NUMBER:
      if (!typed) return set_return_value(call, number_text(object, element).c_str());
      if (object->is_float_number(element)) {
        double value = 0;
        object->get_numeric_value(element, &value);
        return set_return_value(call, value);
      } else {
        long long value = 0;
        object->get_numeric_value(element, &value);
        return set_return_value(call, int64_t(value));
      }
    case JSON_DATA_TYPE_BOOL:
      if (!typed) return set_return_value(call, json_bool(object, element) ? "true" : "false");
      return set_return_value(call, json_bool(object, element) ? 1 : 0);
    case JSON_DATA_TYPE_OBJECT: return json_object_keys(call, object, element);
    case JSON_DATA_TYPE_ARRAY: return json_array_value(call, object, element, typed != 0);
    default:
      set_last_error(UNKNOWN_TYPE);
      set_last_error("%s", "Internal error");
      return json_value_null(call);
  }
}

int script::json_object_keys(sp_call_s* call, json* object, int element) {
  const int count = object->get_item_count(element);
  // An empty object still has to return a list, so one without items is set; the loop below would
  // set nothing.
  if (count == 0) return set_cluster_data(call, nullptr, nullptr, 0);
  for (int member = 0; member < count; ++member) {
    int key = -1;
    // Only the key's element is asked for. The result lists names, and a script fetches the values
    // through separate calls.
    object->get_entry(element, member, &key, nullptr);
    int length = 0;
    const char* text = object->get_string_text(key, &length);
    const std::string cut(text ? text : "", size_t(std::min(length, LIST_TEXT_LIMIT)));
    if (int result = set_return_cluster_pair(call, nullptr, cut.c_str(), 0); result < 0) return result;
  }
  return 0;
}

int script::json_array_value(sp_call_s* call, json* object, int element, bool typed) {
  const int count = object->get_item_count(element);
  // The empty array follows the requested form: an empty list when typed, an empty text when not.
  if (count == 0) return typed ? set_cluster_data(call, nullptr, nullptr, 0) : set_return_value(call, "");
  // One item type for the whole array decides the form of the list.
  int kind = -1;
  bool any_float = false;
  // The first pass only inspects. Mixed content is thus refused before any item has been added to
  // the result.
  for (int item = 0; item < count; ++item) {
    int value = -1;
    object->get_entry(element, item, nullptr, &value);
    const int type = object->get_object_type(value);
    if (kind < 0) kind = type;
    // [1, "a"] is refused, but [1, 2.5] is not, because integers and floats share the number type.
    // The message gives the number of items.
    if (type != kind) {
      set_last_error(ERROR_FUNCTION_NOT_SUPPORTED);
      set_last_error("Mixed Content: %d", count);
      return json_value_null(call);
    }
    // One float makes the whole list float: [1, 2.5] is listed untyped as "1.000000" and
    // "2.500000".
    any_float = any_float || object->is_float_number(value);
  }
  if (kind == JSON_DATA_TYPE_OBJECT || kind == JSON_DATA_TYPE_ARRAY) {
    // Nested items are not expanded. An array of three objects gives the text "3", or the number 3
    // in the typed form.
    if (!typed) return set_return_value(call, std::to_string(count).c_str());
    set_last_error("%s", kind == JSON_DATA_TYPE_OBJECT ? "Objects" : "Arrays");
    return set_return_value(call, count);
  }
  // An array of nulls is an empty list in either form.
  if (kind == JSON_DATA_TYPE_NULL) return set_cluster_data(call, nullptr, nullptr, 0);
  // The second pass adds one item to the returned list per turn. All items have the same type by
  // now, so kind stands for each of them.
  for (int item = 0; item < count; ++item) {
    int value = -1;
    object->get_entry(element, item, nullptr, &value);
    int result = 0;
    if (kind == JSON_DATA_TYPE_STRING) {
      int length = 0;
      const char* text = object->get_string_text(value, &length);
      const std::string cut(text, size_t(std::min(length, LIST_TEXT_LIMIT)));
      result = set_return_cluster_pair(call, nullptr, cut.c_str(), 0);
    } else if (kind == JSON_DATA_TYPE_BOOL) {
      // Booleans are listed as texts in both forms.
      result = set_return_cluster_pair(call, nullptr, json_bool(object, value) ? "true" : "false", 0);
    } else if (!typed) {
      char text[512];
      if (any_float) {
        double real = 0;
        object->get_numeric_value(value, &real);
        std::snprintf(text, sizeof text, "%lf", real);
      } else {
        long long whole = 0;
        object->get_numeric_value(value, &whole);
        std::snprintf(text, sizeof text, "%" PRId64, int64_t(whole));
      }
      result = set_return_cluster_pair(call, nullptr, text, 0);
    } else if (any_float) {
      // Reads integers as doubles as well, so a typed list never mixes integer and float items.
      double real = 0;
      object->get_numeric_value(value, &real);
      result = set_return_cluster_pair(call, nullptr, real);
    } else {
      long long whole = 0;
      object->get_numeric_value(value, &whole);
      result = set_return_cluster_pair(call, nullptr, int64_t(whole));
    }
    if (result < 0) return result;
  }
  return 0;
}
