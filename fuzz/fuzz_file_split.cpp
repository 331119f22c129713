// The segment maps of the split over arbitrary bytes, in every mode, with the
// segment names and the segment-number parser of assembly. The maps must
// cover the document from line 0 to its end without gaps, overlaps or empty
// segments; a segment name must stay in the document's folder; a split
// marker written from a parsed name parses back to it. The section walk
// over entries made of the lines, and (on every fourth input) the section
// map, the head and tail and the nesting fix of the bytes as an HTML
// document, must cover it the same way, boundaries by line and position.
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <string>
#include <string_view>
#include <vector>

#include "FrameWork/Support/documents/edit_data_exchange.h"
#include "FrameWork/Support/documents/mapped_data.h"
#include "FrameWork/Support/strings/text_find.h"
#include "FrameWork/Tools/files/file_tools.h"

namespace {

bool fuzz_split_before(int l1, int p1, int l2, int p2) { return l1 < l2 || (l1 == l2 && p1 < p2); }

// Records in order, each starting where the one before ended, none turned
// over, from (0, 0) to the end line given.
void fuzz_split_check_cover(const std::vector<split_segment_s>& map, int end_line) {
  if (map.empty() || map.front().start_line != 0 || map.front().start_position != 0) std::abort();
  for (size_t k = 0; k < map.size(); ++k) {
    const split_segment_s& s = map[k];
    if (fuzz_split_before(s.end_line, s.end_position, s.start_line, s.start_position)) std::abort();
    if (k + 1 < map.size() && (map[k + 1].start_line != s.end_line || map[k + 1].start_position != s.end_position))
      std::abort();
  }
  if (map.back().end_line != end_line) std::abort();
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  if (size < 2) return 0;
  const int html = data[0] & 1;
  const int mode = (data[0] >> 1) % 3;  // pages, markers, lines
  const int count = mode == SPLIT_MODE_LINES ? 1 + data[1] % 40 : 1 + data[1] % 4;
  const std::string_view text(reinterpret_cast<const char*>(data + 2), size - 2);
  std::vector<std::string> lines;
  size_t start = 0;
  while (start <= text.size()) {
    const size_t end = text.find('\n', start);
    lines.emplace_back(text.substr(start, end == std::string_view::npos ? std::string_view::npos : end - start));
    if (end == std::string_view::npos) break;
    start = end + 1;
  }
  const split_line_reader read = [&lines](int line, std::string* out) {
    *out = lines[static_cast<size_t>(line)];
    return 0;
  };
  const int line_count = static_cast<int>(lines.size());
  std::vector<split_segment_s> map;
  if (split_map(html, mode, count, line_count, read, &map) != 0) std::abort();
  int next = 0;
  for (const split_segment_s& segment : map) {
    if (segment.start_line != next || segment.end_line <= segment.start_line) std::abort();
    next = segment.end_line;
  }
  if (next != line_count || map.empty()) std::abort();
  if (mode == SPLIT_MODE_LINES && static_cast<int>(map.size()) != (line_count + count - 1) / count) std::abort();
  for (const std::string& line : lines) (void)split_page_type_of_line(line);

  // Split markers: a parsed field lies inside its line, and a marker written
  // from its name parses back to that name.
  std::vector<marker_map_entry_s> markers;
  if (marker_build_map(line_count, read, &markers) != static_cast<int>(markers.size())) std::abort();
  for (const marker_map_entry_s& marker : markers) {
    const std::string& line = lines[static_cast<size_t>(marker.start_line)];
    if (marker.start_position < 0 || marker.end_position > static_cast<int>(line.size()) ||
        marker.start_position >= marker.end_position)
      std::abort();
    int start = 0, end = 0;
    std::string again;
    // Spaces at the ends of a name are not escaped, and parsing trims them.
    std::string_view name = marker.name;
    while (!name.empty() && name.front() == ' ') name.remove_prefix(1);
    while (!name.empty() && name.back() == ' ') name.remove_suffix(1);
    if (split_marker_parse(split_marker_field(marker.name), &start, &end, &again) != 1 || again != name)
      std::abort();
  }

  // The section walk over the lines as outline entries.
  std::vector<split_outline_entry_s> entries;
  for (size_t i = 0; i < lines.size(); ++i) {
    const std::string& line = lines[i];
    const uint32_t kind = line.empty() ? 3 : (static_cast<unsigned char>(line[0]) % 4 == 0 ? 10 : 3);
    int words = 1;
    for (char c : line) words += c == ' ' ? 1 : 0;
    const int position = line.size() > 1 ? static_cast<unsigned char>(line[1]) % 8 : 0;
    entries.push_back(split_outline_entry_s{kind, words, line.c_str(), static_cast<int32_t>(i), position});
    (void)split_section_class(kind, words, line.c_str());
  }
  std::vector<split_segment_s> sections;
  split_section_map(entries, line_count, &sections);
  fuzz_split_check_cover(sections, line_count);

  // The bytes as an HTML document: the section map, the container and the
  // nesting fix over the map of the chosen mode.
  if ((data[0] & 0x18) == 0x18) {
    mapped_data document;
    uint64_t flags = MD_MAP_SILENT;
    const std::string whole(text);
    if (document.map_string(whole.c_str(), &flags, nullptr) >= 0) {
      document.file_type = 6401;
      edit_data_exchange exchange;
      if (exchange.setup_from_mapped_data(&document) >= 0) {
        const int total = document.get_total_lines();
        std::vector<split_segment_s> html_map;
        int includes = 0;
        if (split_map_sections(&exchange, &html_map, &includes) == 0) fuzz_split_check_cover(html_map, total);
        edit_area_s head{}, tail{};
        (void)split_html_container(&document, &head, &tail);
        if (split_fix_nesting(&document, &html_map, 0) == 0 && !html_map.empty()) {
          for (size_t k = 0; k + 1 < html_map.size(); ++k)
            if (html_map[k + 1].start_line != html_map[k].end_line ||
                html_map[k + 1].start_position != html_map[k].end_position)
              std::abort();
        }
      }
    }
  }

  // Names and numbers over the raw text.
  const int number = split_segment_number(text);
  if (number < -1 || number > 9999) std::abort();
  const std::string name = split_segment_name(text, 1 + data[1] % 9999);
  if (!name.empty()) {
    const size_t slash = text.find_last_of("\\/");
    const std::string_view folder = slash == std::string_view::npos ? std::string_view() : text.substr(0, slash + 1);
    if (name.compare(0, folder.size(), folder) != 0) std::abort();
    if (name.find_first_of("\\/", folder.size()) != std::string::npos) std::abort();
  }
  return 0;
}
