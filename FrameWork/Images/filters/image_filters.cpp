// The colour filters: brightness and contrast, colour levels, grayscale and
// invert, each one pass over the rows of a pixel block that skips the rows'
// padding.
#include <algorithm>
#include <cstdio>
#include <cstring>

#include "FrameWork/Images/filters/iv_filter_dialogs.h"
#include "FrameWork/Images/view/image_view.h"
#include "FrameWork/Support/core/app_record.h"
#include "FrameWork/Support/core/function_response.h"
#include "FrameWork/Support/core/parameter.h"
#include "FrameWork/Support/core/result_codes.h"
#include "Platform/win/input.h"

using namespace win;

namespace {

// Size of the BITMAPINFOHEADER at the front of a block. A 24-bit picture needs no colour table
// here, so the first pixel row starts at this offset.
constexpr int FILTER_HEADER_SIZE = 40;

// Width and height count pixels, stride counts bytes from one row's start to the next, padding
// included.
struct filter_rows {
  int width, height, stride;
};

// The header is copied out, so the block needs no particular alignment, but 40 readable bytes are
// the caller's duty. Negative sizes become 0 and the walk then does nothing. Rows are rounded up
// to four bytes: width 5 gives (15 + 3) & ~3 = 16, one byte of padding.
filter_rows filter_geometry(const unsigned char* block) {
  BITMAPINFOHEADER head;
  std::memcpy(&head, block, sizeof head);
  const int width = head.biWidth > 0 ? head.biWidth : 0;
  return filter_rows{width, head.biHeight > 0 ? head.biHeight : 0, (width * 3 + 3) & ~3};
}

// A block whose header promises no more rows than it holds: a 24-bit
// bottom-up picture of a sane width.
bool filter_block_fits(const unsigned char* block, int size) {
  // Null and size are tested first because the next step reads a whole header.
  if (block == nullptr || size < FILTER_HEADER_SIZE) return false;
  BITMAPINFOHEADER head;
  std::memcpy(&head, block, sizeof head);
  // The width limit must come before filter_geometry: at 0x7FFFFFF, width * 3 + 3 is 402653184 and
  // still fits an int.
  if (head.biSize != FILTER_HEADER_SIZE || head.biBitCount != 24 || head.biWidth < 0 || head.biWidth > 0x7FFFFFF)
    return false;
  const filter_rows rows = filter_geometry(block);
  // Multiplied in 64 bits so a huge height cannot wrap. A 5 by 3 picture needs 16 * 3 = 48 bytes:
  // a block of 88 passes, one of 87 fails. No rows at all also passes.
  return static_cast<long long>(rows.stride) * rows.height <= static_cast<long long>(size) - FILTER_HEADER_SIZE;
}

// Every pixel byte (not the padding) of source mapped into target.
template <typename Pixel>
void filter_walk(unsigned char* source, unsigned char* target, Pixel pixel) {
  // In-place calls skip the copy, since memcpy must not get overlapping ranges. Padding is not
  // copied, so a separate target keeps its own.
  if (source != target) std::memcpy(target, source, FILTER_HEADER_SIZE);
  const filter_rows rows = filter_geometry(source);
  for (int y = 0; y < rows.height; ++y) {
    const size_t at = FILTER_HEADER_SIZE + static_cast<size_t>(y) * rows.stride;
    unsigned char* in = source + at;
    unsigned char* out = target + at;
    // `in` and `out` are the same address in an in-place call, so a callback that mixes channels
    // must read all three bytes before it writes one.
    for (int x = 0; x < rows.width; ++x, in += 3, out += 3) pixel(in, out);
  }
}

// A bad parameter's one-line response.
int filter_refusal(const char* text, int result) {
  // Clearing comes first, or it could wipe the new text. The result passes through so that callers
  // can refuse in one return statement.
  support::clear_function_response();
  std::snprintf(images::app()->cf_message, sizeof images::app()->cf_message, "%s", text);
  return result;
}

// A named integer parameter: 1 when given, 0 when missing (value kept), or
// ERROR_SYNTAX with "Error: 'Name' syntax" when unreadable.
int filter_integer(parameter* given, const char* name, int* value) {
  char text[parameter::ITEM_SIZE];
  // Fetching the text first tells a missing name from an unreadable number, which the integer read
  // alone would report alike.
  if (given->get_parameter(name, text, sizeof text, nullptr) < 0) return 0;
  if (given->get_parameter(name, value) < 0) {
    char message[64];
    std::snprintf(message, sizeof message, "Error: '%s' syntax", name);
    return filter_refusal(message, ERROR_SYNTAX);
  }
  return 1;
}

// Without a parameter string `given` stays as constructed, and the commands go on to ask the user.
void filter_parameters(parameter* given) {
  if (images::app()->c_function_params != nullptr) given->set_parameter_string(images::app()->c_function_params);
}

}  // namespace

// Contrast is applied before brightness, and ranges are the callers' business. Source and target
// may be the same block.
int image_view::tool_filter_brightnesscontrast(unsigned char* source, unsigned char* target, int brightness,
                                               int contrast) {
  // Every byte is mapped on its own: the mapping of the 256 values, once.
  const double k = ((contrast + 100) / 100.0) * ((contrast + 100) / 100.0);
  unsigned char map[256];
  for (int v = 0; v < 256; ++v) {
    double x = v;
    // Values spread around the middle by k and are clamped before brightness is added: at contrast
    // 100, 200 becomes 417.5, then 255, and brightness -100 makes it 155. Contrast 0 skips the
    // formula, whose rounding could cost a level on truncation.
    if (contrast != 0) x = std::min(255.0, std::max(0.0, ((x / 255 - 0.5) * k + 0.5) * 255));
    if (brightness != 0) x = std::min(255.0, std::max(0.0, x + brightness));
    map[v] = static_cast<unsigned char>(static_cast<int>(x));
  }
  filter_walk(source, target, [&](const unsigned char* in, unsigned char* out) {
    out[0] = map[in[0]];
    out[1] = map[in[1]];
    out[2] = map[in[2]];
  });
  return 0;
}

int image_view::tool_filter_colorlevel(unsigned char* source, unsigned char* target, int red, int green, int blue) {
  // One mapping of the 256 values per channel (blue, green, red bytes).
  const int levels[3] = {blue, green, red};
  unsigned char map[3][256];
  // Multiplying before dividing keeps the precision: 255 * 50 / 100 = 127. The largest product,
  // 255 * 800, fits an int, and level 100 maps each value to itself.
  for (int c = 0; c < 3; ++c)
    for (int v = 0; v < 256; ++v) map[c][v] = static_cast<unsigned char>(std::clamp(v * levels[c] / 100, 0, 255));
  filter_walk(source, target, [&](const unsigned char* in, unsigned char* out) {
    out[0] = map[0][in[0]];
    out[1] = map[1][in[1]];
    out[2] = map[2][in[2]];
  });
  return 0;
}

int image_view::tool_filter_grayscale(HDC, HBITMAP, unsigned char* block, int size) {
  if (!filter_block_fits(block, size)) return ERROR_PARAMETER;
  // Each channel's products for the 256 values, once: the same doubles the
  // products give, summed in the same order.
  double green[256], red[256], blue[256];
  for (int v = 0; v < 256; ++v) {
    green[v] = v * 0.587;
    red[v] = v * 0.299;
    blue[v] = v * 0.114;
  }
  filter_walk(block, block, [&](const unsigned char* in, unsigned char* out) {
    // The sum is truncated, so pure red gives 76.245 and then 76. It is complete before the first
    // write because `in` and `out` coincide here.
    const unsigned char g = static_cast<unsigned char>(static_cast<int>(green[in[1]] + red[in[2]] + blue[in[0]]));
    out[0] = out[1] = out[2] = g;
  });
  return 0;
}

int image_view::tool_filter_invert(HDC, HBITMAP, unsigned char* block, int size) {
  if (!filter_block_fits(block, size)) return ERROR_PARAMETER;
  // Applying this twice restores the block, as 255 - (255 - v) = v.
  filter_walk(block, block, [](const unsigned char* in, unsigned char* out) {
    for (int i = 0; i < 3; ++i) out[i] = static_cast<unsigned char>(255 - in[i]);
  });
  return 0;
}

int image_view::tool_filter_brightnesscontrast(HDC preview, HBITMAP preview_bits, unsigned char* block, int size) {
  if (!filter_block_fits(block, size)) return ERROR_PARAMETER;
  // 1. - 3.
  parameter given;
  filter_parameters(&given);
  int brightness = 0, contrast = 0;
  // Only failures matter here; given or missing is not told apart, so explicit zeros also open the
  // dialog.
  int result = filter_integer(&given, "Brightness", &brightness);
  if (result < 0) return result;
  result = filter_integer(&given, "Contrast", &contrast);
  if (result < 0) return result;
  if (brightness < -100 || brightness > 100) return filter_refusal("Error: 'Brightness' range", ERROR_RANGE);
  if (contrast < -100 || contrast > 100) return filter_refusal("Error: 'Contrast' range", ERROR_RANGE);
  // 4. Two zero values ask the user.
  const bool asked = brightness == 0 && contrast == 0;
  if (asked) {
    result = ask_brightness_contrast(this, preview, preview_bits, block, size, &brightness, &contrast);
    if (result < 0) return result;
    // The wait cursor is set only once the dialog has closed, and the arrow returns after the
    // filter. Calls with values leave the cursor alone.
    SetCursor(LoadCursorA(nullptr, reinterpret_cast<const char*>(IDC_WAIT)));
  }
  // 5.
  result = tool_filter_brightnesscontrast(block, block, brightness, contrast);
  if (asked) SetCursor(LoadCursorA(nullptr, reinterpret_cast<const char*>(IDC_ARROW)));
  return result;
}

int image_view::tool_filter_colorlevel(HDC preview, HBITMAP preview_bits, unsigned char* block, int size) {
  if (!filter_block_fits(block, size)) return ERROR_PARAMETER;
  // 1. - 3.
  parameter given;
  filter_parameters(&given);
  // 100 leaves a channel unchanged, so "Red:50" alone filters with 50, 100, 100.
  int levels[3] = {100, 100, 100};
  const char* const names[3] = {"Red", "Green", "Blue"};
  bool any = false;
  for (int i = 0; i < 3; ++i) {
    const int result = filter_integer(&given, names[i], &levels[i]);
    if (result < 0) return result;
    // Presence counts, not the value: "Red:100" runs at once without a dialog.
    any = any || result == 1;
  }
  for (int level : levels)
    if (level < 0 || level > 800) return filter_refusal("Error: Color range must be 0 to 800", ERROR_RANGE);
  // 4.
  if (any) return tool_filter_colorlevel(block, block, levels[0], levels[1], levels[2]);
  // 5. Without values the user is asked.
  const int result = ask_color_levels(this, preview, preview_bits, block, size, levels);
  // A cancelled or failed dialog returns before the block is touched.
  if (result < 0) return result;
  SetCursor(LoadCursorA(nullptr, reinterpret_cast<const char*>(IDC_WAIT)));
  tool_filter_colorlevel(block, block, levels[0], levels[1], levels[2]);
  SetCursor(LoadCursorA(nullptr, reinterpret_cast<const char*>(IDC_ARROW)));
  return 0;
}
