// Fuzzes the dialog-template reader (in-memory templates come from
// scripts): any bytes give a read template or a refusal, never a read past
// the input, and a template read holds as many controls as it claims.
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <vector>

#include "Platform/win/dialog.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  // An exact copy, so that a read past the end is caught.
  std::vector<uint8_t> bytes(data, data + size);
  win::dialog_template_info info;
  if (!win::read_dialog_template(bytes.data(), bytes.size(), &info)) return 0;
  size_t at = info.extended ? 16 : 8;  // the control count in either layout
  size_t claimed = bytes[at] | (bytes[at + 1] << 8);
  if (info.items.size() != claimed) {
    std::fprintf(stderr, "%zu controls read, %zu claimed\n", info.items.size(), claimed);
    std::abort();
  }
  for (const auto& item : info.items) {
    if (item.class_name.empty()) {
      std::fprintf(stderr, "a control without a class was accepted\n");
      std::abort();
    }
  }
  return 0;
}
