// Composes arbitrary bytes as an HTML document: the whole body through the
// layout. Nothing may crash or hang; the object thread checks clean; the
// parser items taken and the display objects made stay in proportion to
// the document's bytes. The time an input may take is bounded by the
// -timeout of fuzz_page_layout_document.options (20 s). Inputs are at most
// 16 KiB there: every box stamped into a line rewrites the line's
// attributes at the end of the document's working file, so a line of n
// bytes with a box every few bytes writes some n * n bytes to disk.
#include <cstdint>
#include <string>

#include "fuzz_page_layout.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  platform::ui_set_quiet(true);
  static fuzz_page_layout::harness* layout = new fuzz_page_layout::harness();
  const std::string text(reinterpret_cast<const char*>(data), size);
  const int result = layout->compose_document(text);
  if (result == -1 || !layout->object) return 0;
  // The one severe answer the layout gives on purpose stops the compose
  // where it is; any other result leaves a whole, consistent thread.
  if (result < 0) {
    require(layout->stopped_at_the_column_limit());
  } else {
    require(layout->thread_checks_clean());
  }
  const long bytes = static_cast<long>(size);
  // A table's two passes read its items twice.
  require(layout->driver.items <= 2 * bytes + 16);
  require(layout->object->object_count() <= 8 * bytes + 64);
  layout->close();
  return 0;
}
