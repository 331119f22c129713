// Hostile heading pools through the HTML Help writer: records of any kind,
// level and group with texts from the bytes, and an index that may name
// records past the pool. Every build ends with 0 or an error code, and a
// built sitemap closes every list it opens.
#include <cstddef>
#include <cstdint>
#include <string>

#include "FrameWork/Translate/exchange/html_help.h"
#include "fuzz/fuzz_require.h"

namespace {

size_t count_of(const std::string& text, const char* piece) {
  size_t n = 0;
  for (size_t at = text.find(piece); at != std::string::npos; at = text.find(piece, at + 1)) ++n;
  return n;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  if (size > (1u << 16)) return 0;
  hh_entry_pool pool;
  pool.indexed = size > 0 && (data[0] & 1);
  size_t at = 1;
  while (at + 3 <= size && pool.records.size() < 512) {
    hh_entry_s entry;
    entry.kind_and_level = static_cast<uint32_t>(data[at] & 0x0F) << 16 | (data[at] >> 4);
    entry.group = data[at + 1] & 7;
    const size_t length = data[at + 2];
    at += 3;
    const size_t take = length < size - at ? length : size - at;
    entry.text.assign(reinterpret_cast<const char*>(data) + at, take);
    at += take;
    entry.alternative_text = entry.text.substr(0, entry.text.size() / 2);
    entry.file = "f" + std::to_string(entry.group) + ".htm";
    if (entry.text.find('|') != std::string::npos) pool.sorted_index.push_back(static_cast<int>(pool.records.size()));
    pool.records.push_back(entry);
  }
  if (size > 1 && (data[1] & 0x80)) pool.sorted_index.push_back(static_cast<int>(pool.records.size()) + data[1]);
  hh_project_s project{};
  project.project_folder[0] = '/';
  project.project_name[0] = 'g';
  html_help writer;
  std::string contents, index, text;
  if (writer.create_table_of_contents(&project, &pool, &contents) == 0)
    require(count_of(contents, "<UL>") == count_of(contents, "</UL>"));
  writer.create_index(&project, &pool, &index);
  require(writer.create_project(&project, &text) == 0);
  return 0;
}
