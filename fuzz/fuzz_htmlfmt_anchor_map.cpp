// The anchor map of hostile documents in every show mode, with EDGAR mode
// on or off, against a walk that reads every tag in full: the same entries
// (value, attribute, element and the tag's area and text) in the same
// order, and the parser's modes as they were.
#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <cstring>
#include <string>
#include <vector>

#include "FrameWork/Format/links/linking.h"
#include "FrameWork/Format/links/links_tokens.h"
#include "FrameWork/Format/tools/format_base.h"
#include "FrameWork/SGML/core/sgml_data.h"
#include "FrameWork/SGML/core/sgml_parse.h"
#include "FrameWork/Support/core/app_record.h"
#include "FrameWork/Support/core/result_codes.h"
#include "FrameWork/Support/documents/edit_data_exchange.h"
#include "FrameWork/Support/documents/mapped_data.h"
#include "Platform/user_interface.h"
#include "fuzz/fuzz_require.h"

namespace {

// The walk's results and the tool's anchors are both copied into this form, so one equality covers
// value, tag text, tokens and area.
struct fam_entry {
  std::string name, tag;
  uint32_t element, attribute;
  int area[4];
  bool operator==(const fam_entry& o) const {
    return name == o.name && tag == o.tag && element == o.element && attribute == o.attribute &&
           std::memcmp(area, o.area, sizeof area) == 0;
  }
};

// Every start tag read with all its values translated, the entries taken
// by the map's own rules.
int fam_full_walk(linking* tool, int mode, bool edgar, std::vector<fam_entry>* out) {
  namespace lt = links_tokens;
  // This is the parser the tool itself used to build its map, so the range is set back to the
  // document's start before reading.
  sgml_parse& parse = tool->access.parse;
  parse.set_data_range(0, 0, -1, -1);
  char value[2048];
  for (;;) {
    const int read = parse.next_element();
    // Must come before the next test, which turns the remaining negative codes into a normal end
    // of the walk.
    if (lt::severe(read)) return read;
    if (read < 0) return 0;
    if (parse.item_type != SPI_TYPE_TAG) continue;
    sgml_element& element = tool->access.element;
    const uint32_t token = element.data.element;
    if (!lt::is_start(token)) continue;
    const bool namespaced = element.data.name_space != 0;
    // Takes the entry's name from the shared value buffer, so it has to run after a successful
    // read_value and before the next one overwrites the buffer.
    const auto add = [&](uint32_t attribute) {
      fam_entry e;
      e.name = value;
      e.tag = parse.item_buffer != nullptr ? parse.item_buffer : "";
      e.element = token;
      e.attribute = attribute;
      e.area[0] = parse.item_start_x, e.area[1] = parse.item_start_y;
      e.area[2] = parse.item_end_x, e.area[3] = parse.item_end_y;
      out->push_back(e);
    };
    uint32_t id_token = lt::A_ID, name_token = lt::A_NAME;
    // Plain elements are asked by attribute token. Namespaced ones are searched by name in the raw
    // tag, and the position found there gives the token to record. A missing or empty value counts
    // as no attribute.
    const auto read_value = [&](uint32_t attribute, const char* name, uint32_t* token_used) {
      value[0] = 0;
      if (!namespaced) return element.get_parameter(attribute, value, sizeof value) >= 0 && value[0] != 0;
      std::string text;
      int position = -1;
      if (!lt::raw_attribute(parse.item_buffer, name, &text, &position) || text.empty()) return false;
      sgml_data::init_pointers(&element.data);
      if (position < 0 || position >= element.data.parameter_count) return false;
      *token_used = element.data.parameters[position].token;
      std::snprintf(value, sizeof value, "%s", text.c_str());
      return true;
    };
    // In EDGAR mode namespaced elements give no entries, nor do values starting with vtq. The
    // prefix test relies on read_value having just filled the buffer.
    if (!(edgar && namespaced) && read_value(lt::A_ID, "id", &id_token) && !(edgar && std::strncmp(value, "vtq", 3) == 0))
      if (mode == 0 || mode == 1) add(id_token);
    if (token == lt::META || (edgar && namespaced)) continue;
    // The id goes first when both attributes count. For an A element with id x and name y, mode 0
    // gives x then y, mode 1 only x, mode 2 only y, and mode 3 nothing.
    if (read_value(lt::A_NAME, "name", &name_token) && !(edgar && std::strncmp(value, "vtq", 3) == 0)) {
      if (mode == 0 || mode == 2 || (mode == 3 && token != lt::A)) add(name_token);
    }
  }
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  if (size < 2) return 0;
  static const bool quiet = [] {
    platform::ui_set_quiet(true);
    format::keep_app_record(support::app());
    return true;
  }();
  (void)quiet;
  const int mode = data[0] % 4;
  const bool edgar = (data[1] & 1) != 0;
  // The application record outlives one input, so the flag is cleared as well as set; otherwise an
  // earlier input's mode would carry over.
  if (edgar)
    support::app()->flags |= format::APP_EDGAR_MODE;
  else
    support::app()->flags &= ~format::APP_EDGAR_MODE;
  const std::string text(reinterpret_cast<const char*>(data + 2), size - 2);
  mapped_data document;
  uint64_t flags = MD_MAP_KEEP_TABS;
  if (document.map_string(text.c_str(), &flags, nullptr) != 0) return 0;
  edit_data_exchange exchange;
  if (exchange.setup_from_mapped_data(&document) != 0) return 0;
  linking tool;
  if (tool.setup_sgml_stuff(&exchange) < 0) return 0;
  const uint32_t modes_before = tool.access.parse.get_parser_flags();
  const int built = tool.anchor_build_map(mode);
  // Compared before the walk starts, since the walk drives the same parser.
  require(tool.access.parse.get_parser_flags() == modes_before);
  std::vector<fam_entry> expected;
  const int walked = fam_full_walk(&tool, mode, edgar, &expected);
  // ERROR_EOD is not treated as a failure and goes on to the full comparison. After other negative
  // codes only the walk's failure is required, and no entries are compared.
  if (built < 0 && built != ERROR_EOD) {
    // A severe answer of the tokenizer: the full walk meets it too.
    require(walked < 0);
    return 0;
  }
  require(walked == 0);
  // Equal sizes are required first because the loop indexes both arrays with one counter.
  require(expected.size() == tool.anchors.size());
  for (size_t i = 0; i < expected.size(); ++i) {
    const anchor_entry_s& a = tool.anchors[i];
    fam_entry got;
    got.name = a.name;
    got.tag = a.tag;
    got.element = a.element;
    got.attribute = a.attribute;
    got.area[0] = a.start_x, got.area[1] = a.start_y, got.area[2] = a.end_x, got.area[3] = a.end_y;
    // The message shows only the value and start position, so entries that differ in tag text,
    // tokens or end position can print alike.
    if (!(got == expected[i]))
      std::fprintf(stderr, "entry %zu: [%s] %d,%d against [%s] %d,%d\n", i, got.name.c_str(), got.area[0], got.area[1],
                   expected[i].name.c_str(), expected[i].area[0], expected[i].area[1]);
    require(got == expected[i]);
  }
  return 0;
}
