// Feeds arbitrary files to the line-based document (8-bit text in memory
// and in blocks, UTF-16, the line-record stream), reads every line in
// both forms and walks the document with the token scanner.
#include <cstdint>
#include <fstream>
#include <string>
#include <random>
#include <filesystem>
#include <vector>

#include "FrameWork/Support/documents/mapped_data.h"
#include "FrameWork/Support/documents/mapped_data_detail.h"
#include "FrameWork/Support/strings/xstring_next_item.h"
#include "Platform/user_interface.h"

namespace {

const std::string& scratch_path() {
  // In the temporary folder, which tools/run_fuzz.sh puts in memory: one
  // file is written a run.
  static const std::string path = (std::filesystem::temp_directory_path() /
                                   ("fuzz_mapped_data_" + std::to_string(std::random_device{}()))).string();
  return path;
}

void scan(mapped_data* md, std::vector<char>* data, uint32_t options) {
  char word[4096];
  next_item_s cursor{};
  cursor.data = data->data();
  cursor.word = word;
  cursor.word_size = sizeof word;
  cursor.flags = options;
  cursor.document = md;
  if (md->read_line(0, data->data(), nullptr, nullptr) < 0) return;
  for (int n = 0; n < 100000 && xString::next_word(&cursor) > 0; n++) {
  }
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* bytes, size_t size) {
  platform::ui_set_quiet(true);
  if (size < 2) return 0;
  {
    std::ofstream out(scratch_path(), std::ios::binary | std::ios::trunc);
    out.write(reinterpret_cast<const char*>(bytes) + 2, std::streamsize(size - 2));
  }
  md_map_control_s request{};
  scratch_path().copy(request.file_name, sizeof request.file_name - 1);
  // Short maximum lengths make the cutting rules work on small inputs.
  request.max_line_length = 1000 + bytes[0] * 4;
  request.map_flags = (bytes[1] & 1) ? MD_MAP_KEEP_TABS : 0;
  // Both paths: the memory image and indexing in blocks in place.
  md_detail::force_no_memory_image((bytes[1] & 4) ? 1 : 0);
  mapped_data md;
  if (md.map_file(&request) < 0) return 0;
  if (bytes[1] & 2) md.state |= MD_MAP_UTF_8_OUTPUT;
  // Line buffers as large as the longest line, made once.
  static std::vector<char> text(xString::NW_ITEM_DATA_SIZE);
  static std::vector<char16_t> wide(xString::NW_ITEM_DATA_SIZE);
  static std::vector<uint32_t> attributes(xString::NW_ITEM_DATA_SIZE + 1);
  for (int line = 0; line <= md.line_count; line++) {
    int length = 0;
    md.read_line(line, text.data(), attributes.data(), &length);
    md.read_line(line, wide.data(), nullptr, &length);
  }
  scan(&md, &text, 0);
  scan(&md, &text, NW_OPTION_SGML);
  return 0;
}
