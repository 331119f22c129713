// Hostile markup through the simple HTML renderer's layout (no device
// context): every input must end in 0, ERROR_SYNTAX or a severe code,
// leave the stack within its bounds, and give every text object a text it
// owns. One renderer serves every input, as one serves a whole print job;
// its log only grows, so a layout after one with messages is never clean.
#include <cstddef>
#include <cstdint>
#include <string>

#include "FrameWork/SGML/html/html_render.h"
#include "FrameWork/Support/core/result_codes.h"
#include "fuzz/fuzz_require.h"

namespace {

void check_layout(html_render& renderer, int rc) {
  require(rc == 0 || rc == ERROR_SYNTAX || static_cast<uint32_t>(rc) >= 0xC0000000u);
  require(renderer.depth >= 0 && renderer.depth < HR_STACK_SIZE);
  require(renderer.column_index >= -1 && renderer.column_index < HR_COLUMNS);
  require(renderer.get_object_count() >= 1);
  for (int i = 1; i < renderer.get_object_count(); ++i) {
    const hr_object_s* object = renderer.get_object(i);
    if (object->kind < HR_KIND_TEXT) continue;
    require(object->text.text >= 0 && object->text.text < static_cast<int>(renderer.texts.size()));
    require(object->text.font_name[sizeof object->text.font_name - 1] == 0);
  }
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  if (size < 1 || size > 16 * 1024) return 0;
  // The first byte picks the rectangle, the rest is the markup.
  const int scale = data[0];
  const std::string html(reinterpret_cast<const char*>(data + 1), size - 1);
  // Never destroyed: the window layer's tables may be gone at exit.
  static html_render& renderer = *new html_render;
  win::RECT rect{360, 360, 360 + 40 * scale, 360 + 4 * scale};
  const int first = renderer.render(nullptr, &rect, html.c_str());
  check_layout(renderer, first);
  require(rect.left == 0 && rect.top == 0);
  rect = win::RECT{0, 0, 11520, 1080};
  const int second = renderer.render(nullptr, &rect, html.c_str());
  check_layout(renderer, second);
  require(first == 0 || second != 0);
  return 0;
}
