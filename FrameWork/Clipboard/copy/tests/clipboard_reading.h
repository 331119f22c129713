// What the copy tests read back from the clipboard: one format as bytes,
// the family's control record, and a marker put there before a copy that
// should leave the clipboard alone.
#pragma once
#include <gtest/gtest.h>

#include <string>

#include "FrameWork/Support/core/mem_object.h"
#include "FrameWork/Support/ui/clipboard.h"

namespace copy_test {

// One format of the clipboard as bytes ("" when it is not there).
inline std::string clipboard_format(unsigned format) {
  clipboard reader;
  if (reader.open_existing(nullptr, 0) < 0) return "";
  mem_object block;
  std::string bytes;
  if (block.alloc(1, "test", "test", 1) >= 0 && reader.get_data(block, format) >= 0)
    bytes.assign(static_cast<const char*>(block.get_pointer()), static_cast<size_t>(block.acd.used));
  reader.close();
  return bytes;
}

inline bool format_present(unsigned format) { return clipboard::is_format_available(format) != 0; }

struct control_read {
  cb_control_s record{};
  char strings[4][16384] = {};
};
inline int read_control(control_read* out) {
  clipboard reader;
  if (const int result = reader.open_existing(nullptr, 0); result < 0) return result;
  cb_ctrl_size_s sizes{};
  for (int n = 0; n < 4; ++n) {
    out->record.strings[n] = out->strings[n];
    sizes.sizes[n] = sizeof out->strings[n];
  }
  const int result = reader.get_control(&out->record, &sizes);
  reader.close();
  return result;
}

inline void put_marker() {
  clipboard writer;
  ASSERT_EQ(writer.create_new(nullptr), 0);
  ASSERT_EQ(writer.post_ansi("marker"), 0);
  writer.close();
}

}  // namespace copy_test
