// The function response kept in the application record's cf_message, and
// the function's parameters read from its c_function_params text.
#include "FrameWork/Support/core/function_response.h"

#include <cinttypes>
#include <cstdarg>
#include <cstdio>
#include <cstring>

#include "FrameWork/Support/core/app_record.h"
#include "FrameWork/Support/core/result_codes.h"
#include "FrameWork/Support/strings/xstring_parameter.h"

namespace support {

namespace {
constexpr size_t ENTRY_LIMIT = 1023;
constexpr size_t RESPONSE_SIZE = sizeof(dll_control_s::cf_message);
}  // namespace

int clear_function_response() {
  // Only the first byte is cleared; the length is measured afresh at each append, so what lies
  // behind it does not matter.
  support::app()->cf_message[0] = 0;
  return 0;
}

int set_function_response(const char* name, const char* format, ...) {
  char entry[ENTRY_LIMIT + 1];
  int used = std::snprintf(entry, sizeof entry, "%s: ", name ? name : "");
  if (used < 0) return ERROR_PARAMETER;
  // snprintf returns the length the name would have needed, not the length stored. A name of 2000
  // characters would put entry + used beyond the buffer, so the value is left out then. A null
  // format leaves just "name: ".
  if (static_cast<size_t>(used) < ENTRY_LIMIT && format != nullptr) {
    va_list args;
    va_start(args, format);
    std::vsnprintf(entry + used, sizeof entry - static_cast<size_t>(used), format, args);
    va_end(args);
  }
  char* response = support::app()->cf_message;
  // The search for the end is bounded by the field, so a response without one cannot lead the read
  // past it.
  const size_t present = strnlen(response, RESPONSE_SIZE - 1);
  const size_t length = std::strlen(entry);
  // The 3 stands for the "; " joiner and the final zero, and is counted even when the response is
  // empty. An entry is added whole or not at all: with 100 characters present, one of 20 needs a
  // field larger than 123 bytes.
  if (present + length + 3 >= RESPONSE_SIZE) return ERROR_OVERFLOW;
  char* end = response + present;
  if (present != 0) {
    std::memcpy(end, "; ", 2);
    end += 2;
  }
  std::memcpy(end, entry, length + 1);
  return 0;
}

// The typed forms all end in the formatting overload, so they share its cut and its overflow
// result.
int set_function_response(const char* name, int value) { return set_function_response(name, "%d", value); }
int set_function_response(const char* name, uint16_t value) {
  return set_function_response(name, "0x%04X", static_cast<unsigned>(value));
}
int set_function_response(const char* name, uint32_t value) { return set_function_response(name, "0x%08X", value); }
// Not padded, unlike the 16-bit and 32-bit forms: 255 gives 0xFF here and 0x000000FF as uint32_t.
int set_function_response(const char* name, unsigned long long value) {
  return set_function_response(name, "0x%" PRIX64, static_cast<uint64_t>(value));
}
int set_function_response(const char* name, const void* pointer) {
  return set_function_response(name, static_cast<unsigned long long>(reinterpret_cast<uintptr_t>(pointer)));
}

int get_function_parameter_string(const char* name, char* out, int size) {
  if (out == nullptr || size < 0) return ERROR_PARAMETER;
  // Size 0 is taken as 256, so a caller passing 0 must own a buffer of at least 256 bytes.
  if (size == 0) size = 256;
  const int result = xString::get_parameter_value(support::app()->c_function_params, name, out, size, ";");
  if (result < 0) return result;
  return static_cast<int>(std::strlen(out));
}

int is_function_parameter_true(const char* name) {
  return xString::is_parameter_true(support::app()->c_function_params, name);
}

}  // namespace support
