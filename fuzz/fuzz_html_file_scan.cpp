// Hostile documents through the context scanner: scans to end points taken
// from the input (with the three pools collected), every entry's tag read
// back, insert points in modes 0 to 3 and their splice texts. Nothing may
// fault; the stack never holds an entry that starts past the end point; the
// splice texts fit their buffers; every collected name stays readable.
#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <cstring>
#include <string>
#include <vector>

#include "FrameWork/SGML/core/sgml_access.h"
#include "FrameWork/SGML/html/html_file_scan.h"
#include "FrameWork/Support/documents/mapped_data.h"
#include "Platform/user_interface.h"
#include "fuzz/fuzz_require.h"

namespace {

void check_names(html_file_scan& scan) {
  int count = 0;
  for (cfs_name_s* records : {scan.namespace_get_array(&count)}) {
    for (int i = 0; i < count; ++i) require(records[i].name && std::strlen(records[i].name) < (1u << 20));
  }
  cfs_name_s* objects = scan.object_get_array(&count);
  for (int i = 0; i < count; ++i) require(objects[i].name != nullptr);
  int* index = nullptr;
  require(scan.object_get_index(&index, 0x41) == count);
  for (int i = 1; i < count; ++i) require(std::strcmp(objects[index[i - 1]].name, objects[index[i]].name) >= 0);
  if (count > 0) require(scan.object_find(objects[0].name, 0) == 0);
}

void check_stack(html_file_scan& scan, int end_x, int end_y) {
  std::vector<char> tag(0x10000);
  for (int i = 0; i < scan.stack_count(); ++i) {
    const cfs_stack_s* e = scan.stack_entry(i);
    require(e->s_y < end_y || (e->s_y == end_y && e->s_x < end_x));
    scan.stack_get_tag(i, tag.data(), static_cast<int>(tag.size()), static_cast<uint32_t>(i & 3));
    require(std::strlen(tag.data()) < tag.size());
  }
  css_props_s* props = nullptr;
  if (scan.stack_count() > 0) require(scan.get_context_style(&props) == 0 && props);
  int x = 0, y = 0;
  scan.get_base_block_position(&x, &y);
  uint32_t status = 0;
  require(scan.get_edit_field_status(&status) == 0);
  scan.is_pcdata_in_block();
  scan.is_in_table_cell();
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  if (size < 4 || size > 64 * 1024) return 0;
  platform::ui_set_quiet(true);
  const int pick_line = data[0], pick_column = data[1] | (data[2] << 8);
  const int mode = data[3] & 7;
  std::string text(reinterpret_cast<const char*>(data) + 4, size - 4);
  text.erase(std::remove(text.begin(), text.end(), '\0'), text.end());

  mapped_data document;
  uint64_t flags = MD_MAP_KEEP_TABS;
  if (document.map_string(text.c_str(), &flags, nullptr) < 0) return 0;
  const int lines = document.get_total_lines();
  const int end_y = lines > 0 ? pick_line % (lines + 1) : 0;

  html_file_scan scan;
  scan.set_control_flags(HFS_SILENT);
  require(scan.set_mapped_data(&document) == 0);
  scan.set_scan_flags(HFS_COLLECT_NAMES | HFS_COLLECT_CLASSES | HFS_COLLECT_OBJECTS);
  if (scan.set_end_point(pick_column, end_y) == 0 && scan.scan_section() == 0) {
    check_stack(scan, pick_column, end_y);
    check_names(scan);
  }
  // The whole document, then a rescan without reset (pools and tables carry over).
  scan.set_data_range(0, 0, -1, -1);
  if (scan.scan_section() == 0) check_names(scan);
  scan.reset();

  // Insert points at the same place in every mode.
  for (int m : {mode & 3, 2, 1}) {
    if (scan.find_insert_point(&document, pick_column, end_y, m) < 0) continue;
    scan.set_control_flags(HFS_SILENT);
    char close_text[HFS_SPLICE_TEXT_SIZE], reopen_text[HFS_SPLICE_TEXT_SIZE];
    edit_area_s area{};
    const int rc = scan.get_splice_strings(&area, close_text, reopen_text, static_cast<uint32_t>(m & 3));
    require(std::strlen(close_text) < sizeof close_text && std::strlen(reopen_text) < sizeof reopen_text);
    require(area.start_x == pick_column && area.start_y == end_y);
    if (rc == 0 && close_text[0]) require(std::strcmp(close_text + std::strlen(close_text) - 2, "\r\r") == 0);
  }
  scan.close(1);
  return 0;
}
