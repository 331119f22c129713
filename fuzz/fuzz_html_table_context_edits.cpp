// Edits between context look-ups on one document: the table map's quick
// pass starts again from points it kept where the document says nothing
// changed before them, and every answer must equal a scan from the
// document's start. The input is a document (up to its first 0 byte) and
// then an edit script: each edit is five bytes (where, how much to cut,
// which markup to put in, how many look-ups, a seed for their places).
#include <cstddef>
#include <cstdint>
#include <cstring>
#include <string>
#include <vector>

#include "FrameWork/SGML/structure/html_table_map.h"
#include "FrameWork/Support/core/result_codes.h"
#include "FrameWork/Support/documents/mapped_data.h"
#include "Platform/user_interface.h"
#include "fuzz/fuzz_require.h"

namespace {

bool is_result(int rc) { return rc >= 0 || (static_cast<uint32_t>(rc) & 0x80000000u); }

const char* const pieces[] = {"<table>", "</table>", "<tr>", "<td>", "</td>", "x", "<!--", "-->", "\"", "'",
                              "<p title=\"", "\">", "\n", "<script>", "</script>", "<TABLE >", "", "<table\n>"};

std::vector<std::string> lines_of(mapped_data& document) {
  std::vector<std::string> out;
  std::vector<char> line(static_cast<size_t>(document.max_line_length) + 16);
  for (int y = 0; y < document.get_total_lines(); ++y) {
    int length = 0;
    document.read_line(y, line.data(), &length);
    out.emplace_back(line.data(), static_cast<size_t>(length));
  }
  if (out.empty()) out.emplace_back();
  return out;
}

void check_context(html_table_map& map, int x, int y) {
  table_context_s quick[MAP_CONTEXT_RECORDS], full[MAP_CONTEXT_RECORDS];
  const int a = map.get_context(x, y, quick);
  const int b = map.get_context_from_start(x, y, full);
  require(is_result(a) && is_result(b));
  if (b < 0 && b != ERROR_EOD) return;
  require(a == b);
  if (b > 0) require(std::memcmp(quick, full, sizeof(table_context_s) * static_cast<size_t>(b + 1)) == 0);
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  if (size < 1 || size > 64 * 1024) return 0;
  platform::ui_set_quiet(true);
  const uint8_t* end = static_cast<const uint8_t*>(std::memchr(data, 0, size));
  const size_t text_size = end ? static_cast<size_t>(end - data) : size;
  // A long run in front makes the pass keep points between tags too.
  std::string html = std::string(40000, 'y') + std::string(reinterpret_cast<const char*>(data), text_size);
  mapped_data document;
  uint64_t flags = MD_MAP_KEEP_TABS;
  if (document.map_string(html.c_str(), &flags, nullptr) < 0) return 0;
  html_table_map map;
  map.set_mapped_data(&document);
  const uint8_t* script = data + text_size + (end ? 1 : 0);
  const uint8_t* script_end = data + size;
  for (int edits = 0; script + 5 <= script_end && edits < 64; script += 5, ++edits) {
    const std::vector<std::string> lines = lines_of(document);
    const int sy = script[0] % static_cast<int>(lines.size());
    const std::string& line = lines[static_cast<size_t>(sy)];
    const size_t at = line.empty() ? 0 : (static_cast<size_t>(script[0]) * 7919u + script[1] * 104729u) % (line.size() + 1);
    const size_t cut = std::min<size_t>(script[1] % 24, line.size() - at);
    const std::string text = pieces[script[2] % (sizeof pieces / sizeof pieces[0])];
    md_segment_s segment{};
    segment.region = {static_cast<int>(at), sy, static_cast<int>(at + cut), sy};
    segment.text = const_cast<char*>(text.c_str());
    require(is_result(document.write_segment(&segment)));
    const std::vector<std::string> now = lines_of(document);
    uint32_t seed = script[4] * 2654435761u + static_cast<uint32_t>(edits);
    for (int q = 0; q < 1 + script[3] % 4; ++q) {
      seed = seed * 1103515245u + 12345u;
      const int y = static_cast<int>(seed % now.size());
      seed = seed * 1103515245u + 12345u;
      const int x = static_cast<int>(seed % (now[static_cast<size_t>(y)].size() + 1));
      check_context(map, x, y);
    }
  }
  return 0;
}
