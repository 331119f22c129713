// The front ends of Resize Canvas and Resize Image: the running function's
// "Height", "Width" and "Anchor" or "Mode" parameters read and checked, a
// bad one answered with its one-line response, then the resize asked (its
// dialog asks for a size left at 0).
#include <cstdio>
#include <cstring>

#include "FrameWork/Images/view/image_view.h"
#include "FrameWork/Support/core/app_record.h"
#include "FrameWork/Support/core/function_response.h"
#include "FrameWork/Support/core/parameter.h"
#include "FrameWork/Support/core/result_codes.h"

namespace {

const char* const ANCHOR_SHORT[] = {"nw", "n", "ne", "w", "c", "e", "sw", "s", "se"};
const char* const ANCHOR_LONG[] = {"Top Left",    "Top",    "Top Right",    "Middle Left", "Middle",
                                   "Middle Right", "Bottom Left", "Bottom", "Bottom Right"};
const char* const MODE_NAMES[] = {"Quality", "Sharpness", "Fastest"};

// The response of a bad parameter, in place of any other.
int resize_refusal(const char* text, int result) {
  support::clear_function_response();
  std::snprintf(images::app()->cf_message, sizeof images::app()->cf_message, "%s", text);
  return result;
}

bool same_word(const char* a, const char* b) {
  for (; *a != 0 && *b != 0; ++a, ++b) {
    const char x = (*a >= 'A' && *a <= 'Z') ? static_cast<char>(*a + 32) : *a;
    const char y = (*b >= 'A' && *b <= 'Z') ? static_cast<char>(*b + 32) : *b;
    if (x != y) return false;
  }
  return *a == *b;
}

// "Height", and "Width" only after it; a missing value stays 0.
int read_sizes(parameter* given, int* height, int* width) {
  *height = *width = 0;
  char text[parameter::ITEM_SIZE];
  if (given->get_parameter("Height", text, sizeof text, nullptr) < 0) return 0;
  int result = given->get_parameter("Height", height);
  if (result == ERROR_SYNTAX) return resize_refusal("Error: 'Height' syntax", ERROR_SYNTAX);
  if (result < 0) return ERROR_SYNTAX;
  if (given->get_parameter("Width", text, sizeof text, nullptr) < 0) return 0;
  result = given->get_parameter("Width", width);
  if (result == ERROR_SYNTAX) return resize_refusal("Error: 'Width' syntax", ERROR_SYNTAX);
  if (result < 0) return ERROR_SYNTAX;
  return 0;
}

// A keyword of the lists, or a decimal number: its value; 1 when the text
// is not a keyword, 2 when it is a malformed number.
template <size_t N, size_t M>
int keyword_or_number(const char* text, const char* const (&first)[N], const char* const (&second)[M], int* value) {
  for (size_t i = 0; i < N; ++i)
    if (same_word(text, first[i])) return *value = static_cast<int>(i), 0;
  for (size_t i = 0; i < M; ++i)
    if (same_word(text, second[i])) return *value = static_cast<int>(i), 0;
  const char* p = text;
  if (*p == '-' || *p == '+') ++p;
  if (*p < '0' || *p > '9') return 1;
  long long number = 0;
  for (; *p != 0; ++p) {
    if (*p < '0' || *p > '9' || number > 0x7FFFFFFF) return 2;
    number = number * 10 + (*p - '0');
  }
  if (number > 0x7FFFFFFF) return 2;
  *value = static_cast<int>(text[0] == '-' ? -number : number);
  return 0;
}

// The keyword parameter; 0 when empty or missing.
int read_keyword(parameter* given, const char* name, int* value, const char* invalid, const char* syntax,
                 int (*match)(const char*, int*)) {
  *value = 0;
  char text[parameter::ITEM_SIZE] = "";
  if (given->get_parameter(name, text, sizeof text, "") < 0 || text[0] == 0) return 0;
  const int matched = match(text, value);
  if (matched == 1) return resize_refusal(invalid, ERROR_SYNTAX);
  if (matched == 2) return resize_refusal(syntax, ERROR_SYNTAX);
  return 0;
}

int match_anchor(const char* text, int* value) { return keyword_or_number(text, ANCHOR_SHORT, ANCHOR_LONG, value); }
int match_mode(const char* text, int* value) { return keyword_or_number(text, MODE_NAMES, MODE_NAMES, value); }

void take_function_parameters(parameter* given) {
  if (images::app()->c_function_params != nullptr) given->set_parameter_string(images::app()->c_function_params);
}

}  // namespace

int image_view::image_tool_resize_canvas() {
  // 1.
  parameter given;
  take_function_parameters(&given);
  drop_floating_for_transform();
  // 2.
  int height = 0, width = 0;
  int result = read_sizes(&given, &height, &width);
  if (result < 0) return result;
  // 3.
  int anchor = 0;
  result = read_keyword(&given, "Anchor", &anchor, "Error: Invalid 'Anchor' keyword", "Error: 'Anchor' syntax",
                        match_anchor);
  if (result < 0) return result;
  // 4.
  if (height < 0 || width < 0 || anchor < 0 || anchor > 8)
    return resize_refusal("Error: One or more range errors", ERROR_RANGE);
  // 5.
  result = tool_resize(width, height, RESIZE_CANVAS | static_cast<uint32_t>(anchor));
  update_frame_status(nullptr, nullptr);
  return result;
}

int image_view::image_tool_resize_image() {
  parameter given;
  take_function_parameters(&given);
  drop_floating_for_transform();
  int height = 0, width = 0;
  int result = read_sizes(&given, &height, &width);
  if (result < 0) return result;
  int mode = 0;
  result = read_keyword(&given, "Mode", &mode, "Error: Invalid 'Mode' keyword", "Error: 'Mode' syntax", match_mode);
  if (result < 0) return result;
  // A negative mode would spill into the request's kind bits: refused with
  // the range message as a mode above 2 is.
  if (height < 0 || width < 0 || mode < 0 || mode > 2)
    return resize_refusal("Error: Range error on parameter(s)", ERROR_RANGE);
  tool_resize(width, height, RESIZE_IMAGE | static_cast<uint32_t>(mode * 16));
  update_frame_status(nullptr, nullptr);
  return 0;
}
