// Hostile documents through the head map and its three rewrites: mapping,
// the tables, the clean head, the clean footer and the removal of stray
// head tags must end without a fault, and the clean head must keep every
// character of the document from where the body begins.
#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

#include "FrameWork/SGML/core/sgml_access.h"
#include "FrameWork/SGML/html/html_header.h"
#include "FrameWork/Support/documents/mapped_data.h"
#include "Platform/user_interface.h"
#include "fuzz/fuzz_require.h"

namespace {

// The document's lines joined by CR.
std::string as_read(mapped_data* document) {
  std::string out;
  static std::vector<char> line(MD_MAX_LINE_LENGTH + 16);
  const int lines = document->get_total_lines();
  for (int y = 0; y < lines; ++y) {
    int length = 0;
    require(document->read_line(y, line.data(), &length) >= 0);
    if (y) out += '\r';
    out.append(line.data(), static_cast<size_t>(length));
  }
  return out;
}

// The offset of a (column, line) position in the joined text.
size_t offset_of(const std::string& text, int line, int column) {
  size_t at = 0;
  for (int y = 0; y < line && at < text.size(); ++at)
    if (text[at] == '\r') ++y;
  for (int x = 0; x < column && at < text.size() && text[at] != '\r'; ++x) ++at;
  return at;
}

std::string trim_front(const std::string& text) {
  size_t i = 0;
  while (i < text.size() && (text[i] == ' ' || text[i] == '\t' || text[i] == '\r')) ++i;
  return text.substr(i);
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  platform::ui_set_quiet(true);
  std::string text(reinterpret_cast<const char*>(data), size);
  text.erase(std::remove(text.begin(), text.end(), '\0'), text.end());

  // One document and its HTML DTD serve every run: building the DTD is
  // most of a small input's cost. The map is made anew each run. (Kept to
  // the end of the process: the document registry it leaves at its end is
  // gone by the time static objects go.)
  static sgml_access* const shared = new sgml_access;
  html_header map;
  map.set_sgml_access(shared);
  std::vector<char> title(256), doctype(256);
  map.title_buffer = title.data();
  map.title_buffer_size = static_cast<int>(title.size());
  map.doctype_buffer = doctype.data();
  map.doctype_buffer_size = static_cast<int>(doctype.size());
  if (map.set_string(text.c_str()) < 0) return 0;
  if (map.map_header(static_cast<mapped_data*>(nullptr)) < 0) return 0;
  map.load_meta_table();
  map.load_link_table();
  std::vector<char> out(1 << 16);
  for (int i = 0; i < static_cast<int>(map.meta_table.size()); ++i) {
    map.meta_entry_to_string(i, out.data(), static_cast<int>(out.size()));
    map.meta_entry_to_csv_string(i, out.data(), static_cast<int>(out.size()));
  }
  for (int i = 0; i < static_cast<int>(map.link_table.size()); ++i)
    map.link_entry_to_string(i, out.data(), static_cast<int>(out.size()));
  map.load_title(out.data(), static_cast<int>(out.size()));
  int x = 0, y = 0;
  map.find_footer(&x, &y);

  // The clean head: everything from the body's start stays.
  const std::string before = as_read(map.document);
  int head_x = 0, head_y = 0;
  if (map.write_clean_header(&head_x, &head_y, 0) < 0) return 0;
  const std::string kept =
      trim_front(before.substr(offset_of(before, map.body_start.line, map.body_start.column)));
  const std::string after = as_read(map.document);
  require(after.size() >= kept.size() && after.compare(after.size() - kept.size(), kept.size(), kept) == 0);

  int foot_x = 0, foot_y = 0;
  if (map.write_clean_footer(&foot_x, &foot_y) < 0) return 0;
  map.write_clean_header_tags(head_x, head_y, foot_x, foot_y);
  map.map_header(static_cast<mapped_data*>(nullptr));
  return 0;
}
