// The vocabulary of result codes: the token names by which codes are
// written, the class names and descriptions, and the Windows error texts.
#pragma once
#include <cstdint>

namespace support::result_text {

struct token_name {
  const char* name;
  uint32_t value;
};
// In the order that the token parser tries them; ended by a null name.
extern const token_name token_names[];

// How a class's text is built beyond its name and description.
enum class class_kind : uint8_t {
  plain,    // name; the long form adds the description
  cancel,   // forced or elective name, then the reason
  file,     // name, the source and destination marks; the long form adds the Windows text
  windows,  // name; the long form adds the Windows text
};
struct class_text {
  uint8_t top_byte;
  class_kind kind;
  const char* name;
  const char* description;  // appended in the long form (opens the Windows text for file kinds)
};
extern const class_text class_texts[];
extern const int class_text_count;

struct cancel_reason {
  int reason;
  const char* name;
  const char* description;
};
extern const cancel_reason cancel_reasons[];
extern const int cancel_reason_count;

// The base library's string-table texts of Windows, internet and cloud
// service errors (ids 8000 to 9006), or null.
const char* windows_error_text(int id);
// Texts of the Windows numbers above 399 that the platform layer gives for
// system failures (a link loop, a timeout), by number, or null.
const char* platform_error_text(int number);
// The text of a Windows error number: the string table's for 1 to 399,
// else the platform layer's, or null.
const char* system_error_text(int number);

}  // namespace support::result_text
