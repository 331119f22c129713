// Replays crafted recovery journals: the fuzzer's bytes become the entries
// of a journal (after a valid header naming an untitled document) and the
// side file its texts are read from.
#include <cstdint>
#include <algorithm>
#include <cstring>
#include <fstream>
#include <memory>
#include <string>

#include "FrameWork/Support/documents/mapped_data.h"
#include "Platform/user_interface.h"

namespace {

std::string scratch(const char* what) {
  return "/tmp/fuzz_md_recover_" + std::string(what) + "_" + std::to_string(reinterpret_cast<uintptr_t>(&scratch));
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* bytes, size_t size) {
  platform::ui_set_quiet(true);
  if (size < 2) return 0;
  const size_t side_size = std::min<size_t>(bytes[0] * 4u, size - 1);
  const std::string side = scratch("side"), journal = scratch("journal");
  {
    std::ofstream out(side, std::ios::binary | std::ios::trunc);
    out.write(reinterpret_cast<const char*>(bytes) + 1, std::streamsize(side_size));
  }
  auto header = std::make_unique<md_frj_header_s>();
  std::memset(header.get(), 0, sizeof *header);
  mapped_data::frj_get_signature(header->signature);
  std::snprintf(header->side_file_name, sizeof header->side_file_name, "%s", side.c_str());
  header->state = (bytes[size - 1] & 1) ? MD_MAP_UNDO : 0;
  header->max_line_length = 0xFFFFF;
  {
    std::ofstream out(journal, std::ios::binary | std::ios::trunc);
    out.write(reinterpret_cast<const char*>(header.get()), sizeof *header);
    // Entries of 32 bytes: the size word, then 24 bytes of the input.
    const uint8_t* entries = bytes + 1 + side_size;
    const size_t rest = size - 1 - side_size;
    for (size_t at = 0; at + 24 <= rest; at += 24) {
      const uint64_t entry_size = (entries[at] == 0xEE) ? entries[at + 1] : 32;
      out.write(reinterpret_cast<const char*>(&entry_size), 8);
      out.write(reinterpret_cast<const char*>(entries) + at, 24);
    }
  }
  mapped_data md;
  md.recover_file(journal.c_str(), nullptr);
  return 0;
}
