// Fuzzes the VTQ code finder over any bytes: a forward scan of the whole
// document (and of an area the input picks) gives its codes in document
// order, a backward scan in reverse order (broken markup such as a "<"
// inside a tag may let the two see different tags), every entry lies inside
// the document and its text begins "vtq_"; loading, positioning and the look-ups by index and position
// answer without a fault. Then a cover page taken from the bytes is inserted
// into a main document and removed again: the main document comes back byte
// for byte.
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <fstream>
#include <memory>
#include <string>
#include <unistd.h>
#include <vector>

#include "FrameWork/SGML/core/sgml_access.h"
#include "FrameWork/SGML/ixbrl/vtq_coverpage.h"
#include "FrameWork/SGML/ixbrl/vtq_data.h"
#include "FrameWork/Support/core/result_codes.h"
#include "FrameWork/Support/documents/edit_data_exchange.h"
#include "FrameWork/Support/documents/mapped_data.h"
#include "Platform/user_interface.h"
#include "fuzz/fuzz_require.h"

namespace {

bool before(const vtq_array_entry_s* a, const vtq_array_entry_s* b) {
  return a->start_y < b->start_y || (a->start_y == b->start_y && a->start_x < b->start_x);
}

std::vector<std::string> scan(sgml_access& access, const edit_area_s& area, int backward, vtq_support* finder) {
  finder->parser = &access.parse;
  finder->xam_reset();
  const int rc = finder->build_vtq_array(&area, nullptr, nullptr, nullptr, backward);
  require(rc <= 0);
  std::vector<std::string> texts;
  const int lines = access.parse.get_mapped_data()->get_total_lines();
  for (int i = 0; i < finder->array_count(); ++i) {
    const vtq_array_entry_s* entry = finder->array_entry(i);
    const char* text = finder->array_text(i);
    require(text != nullptr && std::strncmp(text, "vtq_", 4) == 0);
    require(entry->start_y >= 0 && entry->start_y < lines && entry->end_y >= entry->start_y);
    require(entry->type >= 0 && entry->type <= 255);
    if (i > 0) {
      const vtq_array_entry_s* last = finder->array_entry(i - 1);
      require(backward ? before(entry, last) : before(last, entry));
    }
    texts.emplace_back(text);
  }
  return texts;
}

std::string document_text(mapped_data& document) {
  const int last = document.get_total_lines() - 1;
  if (last < 0) return std::string();
  int length = 0;
  document.get_native_data_size(last, &length, nullptr);
  md_segment_s segment{};
  segment.region = edit_area_s{0, 0, length, last};
  segment.flags = MD_SEGMENT_OWN_BUFFERS | MD_SEGMENT_CR | MD_SEGMENT_CRLF;
  if (document.read_segment(&segment) < 0 || segment.text_block.empty()) return std::string();
  return std::string(segment.text_block.data());
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  static bool ready = (setenv("QT_QPA_PLATFORM", "offscreen", 0), platform::ui_set_quiet(true), true);
  (void)ready;
  if (size > 65536) return 0;
  const std::string bytes(reinterpret_cast<const char*>(data), size);
  // Every NUL would end the text: the scan sees the bytes before the first.
  const std::string text = bytes.substr(0, bytes.find('\0'));
  sgml_access access;
  if (access.set_string(text.c_str()) < 0) return 0;
  auto finder = std::make_unique<vtq_support>();
  const edit_area_s whole{0, 0, -1, -1};
  scan(access, whole, 0, finder.get());
  std::vector<std::string> backward = scan(access, whole, 1, finder.get());
  // An area the input picks, both ways.
  const int lines = access.parse.get_mapped_data()->get_total_lines();
  const int from = size > 0 ? data[0] % (lines + 1) : 0;
  const edit_area_s part{size > 1 ? data[1] % 8 : 0, from, size > 2 ? data[2] : 0, from + (size > 3 ? data[3] % 4 : 0)};
  // (An area may start inside a tag, so its codes need not be a part of
  // the whole document's.)
  scan(access, part, 0, finder.get());
  backward = scan(access, part, 1, finder.get());
  // Loads, positions and look-ups on the whole array.
  scan(access, whole, 0, finder.get());
  vtq_data record;
  for (int i = 0; i < finder->array_count() && i < 64; ++i) {
    finder->array_load_engram(i, &record);
    finder->array_set_parse_to_index(i);
    char label[512];
    finder->load_table_row_label(label, sizeof label);
    const vtq_array_entry_s* entry = finder->array_entry(i);
    finder->get_engram_at_position(entry->start_x, entry->start_y, &record);
    const int found = finder->array_find_by_file_position(entry->start_x + 1, entry->start_y);
    require(found == ERROR_EOD || (found >= 0 && found < finder->array_count()));
  }
  require(finder->array_look_back(static_cast<uint8_t>(0x40)) < finder->array_count());

  // The bytes as a cover page: inserted into a main document, then removed.
  static const std::string cover_path = [] {
    const char* folder = std::getenv("TMPDIR");
    std::string name = std::string(folder != nullptr && *folder ? folder : "/tmp") + "/cadrel_fuzz_vtq_cover_XXXXXX";
    const int descriptor = mkstemp(name.data());
    if (descriptor >= 0) close(descriptor);
    return name;
  }();
  { std::ofstream(cover_path, std::ios::binary | std::ios::trunc) << text; }
  vtq_coverpage cover;
  cover.file_name = cover_path;
  if (size > 4 && (data[4] & 1)) std::strcpy(cover.area_name, "front");
  if (cover.get_cover_area(nullptr, 1) < 0) return 0;
  cover.get_cover_properties();
  mapped_data main;
  uint64_t flags = MD_MAP_KEEP_TABS;
  static const char* const mains[] = {"<html>\r\n<head><title>t</title></head>\r\n<body><p>main</p>\r\n</body></html>\r\n",
                                      "<div>no body</div>\r\n<p>x</p>\r\n", "\r\n"};
  if (main.map_string(mains[size % 3], &flags, nullptr) < 0) return 0;
  const std::string before = document_text(main);
  // A cover that holds a marker of its own cannot be taken out whole.
  const char* inserted = cover.text.get_pool_size() > 0 ? cover.text.get_string_pointer(0) : "";
  const bool has_marker = std::strstr(inserted, "VTQCOVERPAGE") != nullptr;
  require(cover.insert_cover(&main, nullptr) == 0);
  const std::string with_cover = document_text(main);
  edit_area_s outer{};
  const int marked = vtq_coverpage::find_cover_markers(&main, &outer, 1);
  // Markup of the cover that runs on (an open comment or tag) may hide the
  // end marker: then nothing is found and nothing removed.
  const bool where_inserted = marked == 0 && outer.start_x == cover.destination[0] && outer.start_y == cover.destination[1];
  edit_data_exchange exchange;
  if (exchange.setup_from_mapped_data(&main) < 0) return 0;
  const int removed = vtq_coverpage::force_remove_cover(&exchange);
  if (exchange.is_transaction_open()) exchange.transaction_close();
  require((removed == 0) == (marked == 0));
  if (removed < 0) require(document_text(main) == with_cover);
  if (where_inserted && !has_marker) require(document_text(main) == before);
  return 0;
}
