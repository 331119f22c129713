// Hostile resource sections: whatever the bytes, dialog and image
// definitions must end, keep every resource inside the data area and dump
// back in compact form.
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <string>

#include "FrameWork/Support/script/script.h"
#include "FrameWork/Support/core/string_pool.h"
#include "Platform/user_interface.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  platform::ui_set_quiet(true);
  std::string text = "#beginresource\n" + std::string(reinterpret_cast<const char*>(data), size);
  // No files outside the text: no includes, no paths to image files.
  for (char& c : text)
    if (c == '/' || c == '\\' || c == ':') c = '_';
  for (size_t at = text.find("#include"); at != std::string::npos; at = text.find("#include", at + 1)) text[at + 1] = '_';
  xStringPool source("fuzz");
  if (source.append_string(text.c_str(), static_cast<int>(text.size())) < 0) return 0;
  script s;
  s.source = &source;
  s.load_include("");
  for (int n = 0; n < s.program.epm.count();) {
    if (!(s.program.epm.at(n)->word & SEP_RESOURCE_LINE)) {
      n++;
      continue;
    }
    int before = n;
    if (s.process_resources(&n) < 0 || n <= before) break;
  }
  if (!s.preprocess.resources.is_allocated()) return 0;
  mem_acd_s* table = s.preprocess.resources;
  const auto* entries = static_cast<const sl_resource_s*>(s.preprocess.resources.get_pointer());
  for (int n = 0; n < table->used; n++) {
    if (uint64_t(entries[n].offset) + entries[n].length > s.preprocess.resource_write) std::abort();
    xStringPool out("dump");
    s.resource_item_hex_dump(entries[n].name, &out);
  }
  return 0;
}
