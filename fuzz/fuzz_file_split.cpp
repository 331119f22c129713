// The segment maps of the split over arbitrary bytes, in every mode, with the
// segment names and the segment-number parser of assembly. The maps must
// cover the document from line 0 to its end without gaps, overlaps or empty
// segments; a segment name must stay in the document's folder; a split
// marker written from a parsed name parses back to it.
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <string>
#include <string_view>
#include <vector>

#include "FrameWork/Tools/files/file_tools.h"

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
