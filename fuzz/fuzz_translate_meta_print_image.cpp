// Hostile metafile bytes through the metafile-to-print-image reader, as they
// come (enhanced, placeable or bare Windows records), with the frame an RTF
// picture would give taken from the first bytes, and the objects placed on
// a grid: every run ends, reads no record past its end, and every placed
// line stays inside the grid.
#include <cstddef>
#include <cstdint>
#include <cstring>

#include "FrameWork/Support/core/result_codes.h"
#include "FrameWork/Translate/conversion/meta_to_print_image.h"
#include "FrameWork/Translate/conversion/page_image.h"
#include "fuzz_require.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  if (size < 5 || size > (1u << 20)) return 0;
  const uint8_t mode = data[0];
  int16_t x_extent, y_extent;
  std::memcpy(&x_extent, data + 1, 2);
  std::memcpy(&y_extent, data + 3, 2);
  page_image image;
  if (image.initialize() < 0 || image.set_buffer_pointers(0) < 0) return 0;
  int32_t total = -1;
  const int result = meta_to_print_image::meta_to_page_image(data + 5, size - 5, &image, &total, (mode & 1) ? 7 : 8,
                                                             x_extent, y_extent);
  require(total >= 0);
  require(result != 0 || total > 0);
  if (result < 0 && result != ERROR_EOD) return 0;
  // Without an output the grid must hold what is placed: flushing a full
  // grid is an error, which ends the run.
  if (image.place_objects(80 + (mode >> 1) % 100, (mode >> 4) % 6) < 0) return 0;
  require(image.line_count[0] >= 0 && image.line_count[0] <= image.page_lines);
  for (int l = 0; l < image.page_lines; ++l) require(image.text[size_t(l) * image.page_width + image.page_width - 1] == 0);
  return 0;
}
