// Composes arbitrary bytes as an HTML document: the whole body through the
// layout. Nothing may crash or hang; the object thread checks clean; the
// display objects made stay in proportion to the document's bytes. The
// time an input may take is bounded by the -timeout of
// fuzz_page_layout_document.options (20 s for at most 64 KiB).
#include <cstdint>
#include <string>

#include "fuzz_page_layout.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  platform::ui_set_quiet(true);
  static fuzz_page_layout::harness* layout = new fuzz_page_layout::harness();
  const std::string text(reinterpret_cast<const char*>(data), size);
  const int result = layout->compose_document(text);
  if (result == -1 || !layout->object) return 0;
  // A compose that stops early still closes and writes back its boxes.
  if (result < 0) require(layout->stopped_on_purpose());
  require(layout->thread_checks_clean());
  require(layout->object->object_count() <= 8 * static_cast<long>(size) + 64);
  layout->close();
  return 0;
}
