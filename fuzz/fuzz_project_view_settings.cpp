// Hostile view settings texts: the parser ends, never writes past the
// twenty widths, and a text it accepts is written back as it would write it.
#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <string>

#include "FrameWork/Project/database/pdb_class.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  if (size > 4096) return 0;
  std::string text(reinterpret_cast<const char*>(data), size);
  text.erase(std::find(text.begin(), text.end(), '\0'), text.end());
  pdb_class pdb;
  if (pdb.set_view_settings(text.c_str()) != 0) return 0;
  char written[256];
  if (pdb.get_view_settings(written) != 0) abort();
  pdb_class again;
  if (again.set_view_settings(written) != 0) abort();
  if (again.view_flags != pdb.view_flags || std::memcmp(again.column_widths, pdb.column_widths, sizeof pdb.column_widths))
    abort();
  return 0;
}
