// Random edits on a small Inline XBRL document, then a commit, a new
// mapping of what the commit wrote, and the removal of the layer. Every
// step ends with a result code and the document stays readable.
#include <cstddef>
#include <cstdint>
#include <string>

#include "FrameWork/SGML/ixbrl/ixbrl_support.h"
#include "FrameWork/Support/core/result_codes.h"
#include "FrameWork/Support/documents/mapped_data.h"
#include "Platform/user_interface.h"
#include "fuzz/fuzz_require.h"

namespace {

bool is_result(int rc) { return rc >= 0 || (static_cast<uint32_t>(rc) & 0x80000000u); }

// Once the bytes run out, next() keeps returning 0, so an edit cut short at the end still gets a
// complete record; more() is what stops the edit loop.
struct reader {
  const uint8_t* data;
  size_t size, at = 0;
  uint8_t next() { return at < size ? data[at++] : 0; }
  bool more() const { return at < size; }
};

// An area somewhere in the document (or just past it, or all zero).
edit_area_s area(reader& in, mapped_data& document) {
  const int lines = document.get_total_lines();
  // An exhausted reader also lands here, since its 0 passes the test.
  if ((in.next() & 7) == 0) return {0, 0, 0, 0};
  // y1 may equal the line count, one past the last line, and y2 is the same line or the next.
  const int y1 = in.next() % (lines + 1), y2 = y1 + in.next() % 2;
  int length = 0;
  document.get_native_data_size(y1 < lines ? y1 : 0, &length, nullptr);
  // The start can fall up to one column past the line's end: a length of 10 gives 0 to 11. An
  // empty line uses no input byte.
  const int x1 = length ? in.next() % (length + 2) : 0;
  // On a single line the end never precedes the start; across two lines it is 0 to 39, whatever
  // the second line's length.
  const int x2 = y2 == y1 ? x1 + in.next() % 24 : in.next() % 40;
  return {x1, y1, x2, y2};
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  if (size < 2 || size > 16 * 1024) return 0;
  platform::ui_set_quiet(true);
  // The first byte is how many of the following bytes are the document.
  const size_t text_size = std::min<size_t>(size - 1, static_cast<size_t>(data[0]) * 24);
  // With a first byte of 10 the document claims 240 bytes; an input of 101 bytes has only 100 to
  // give, which leaves none for edits.
  const std::string text(reinterpret_cast<const char*>(data + 1), text_size);
  reader in{data + 1 + text_size, size - 1 - text_size};
  // Declared before both maps, so it is destroyed after them.
  mapped_data document;
  uint64_t flags = MD_MAP_KEEP_TABS;
  if (document.map_string(text.c_str(), &flags, nullptr) < 0) return 0;
  ixbrl_support map;
  map.set_silent(1);
  if (map.map_ixbrl_data(&document) < 0) return 0;
  // These string numbers are shared by the records of all edits, so facts, footnotes and
  // continuations repeat the same names and ids.
  int strings[4] = {};
  map.set_map_string("a:B", &strings[0]);
  map.set_map_string("c", &strings[1]);
  map.set_map_string("u", &strings[2]);
  map.set_map_string("x &amp; y", &strings[3]);
  for (int edits = 0; in.more() && edits < 64; ++edits) {
    const uint8_t op = in.next();
    int rc = 0;
    // The remainder picks the edit and higher bits its options: 0x50 is 80, so case 0, with nil
    // set and no format.
    switch (op % 10) {
      case 0: case 1: {
        ix_non_fraction_s r;
        ixbrl_support::clear_fact_structure(&r);
        r.name = strings[0], r.context_ref = strings[1], r.unit_ref = strings[2], r.content_text = strings[3];
        r.nil = (op & 0x10) ? IX_TRUE : 0;
        r.format = (op & 0x20) ? IX_FORMAT_NOCONTENT : -1;
        r.position.content = area(in, document);
        rc = map.add_fact_to_map(r, op & 0x40);
        break;
      }
      case 2: {
        ix_non_numeric_s r;
        ixbrl_support::clear_fact_structure(&r);
        r.name = strings[0], r.context_ref = strings[1], r.content_text = strings[3];
        r.space_mode = op & 1;
        r.position.content = area(in, document);
        rc = map.add_fact_to_map(r);
        break;
      }
      case 3: {
        ix_footnote_s r{};
        r.id = strings[1];
        r.position.content = area(in, document);
        rc = map.add_footnote(r);
        break;
      }
      case 4: {
        ix_continuation_s r{};
        r.id = strings[2];
        r.position.content = area(in, document);
        rc = map.add_continuation(r);
        break;
      }
      case 5: {
        ix_exclude_s r{};
        r.position.content = area(in, document);
        rc = map.add_exclude(r);
        break;
      }
      case 6: {
        ix_relationship_s r;
        ixbrl_support::clear_structure(&r);
        r.from_refs = strings[0];
        rc = map.add_relationship(r);
        break;
      }
      case 7: {
        ix_sec_hidden_s r{};
        r.hidden_id = strings[1];
        r.position.content = area(in, document);
        rc = map.add_sec_hidden(r, op & 1);
        break;
      }
      case 8:
        // The ids match the "c" and "u" that the facts refer to.
        rc = (op & 0x10) ? map.add_contexts("<xbrli:context id=\"c\"/>") : map.add_units("<xbrli:unit id=\"u\"/>");
        break;
      default:
        rc = (op & 0x10) ? map.add_html_header() : map.add_namespaces(nullptr);
        if (op & 0x20) map.add_schema_reference("s.xsd");
        break;
    }
    require(is_result(rc));
  }
  require(is_result(map.commit_changes(nullptr, nullptr, nullptr)));
  // A second map reads the text as the commit left it, and the removal works from that one.
  ixbrl_support again;
  again.set_silent(1);
  require(is_result(again.map_ixbrl_data(&document)));
  require(is_result(again.remove_ixbrl(nullptr, nullptr)));
  return 0;
}
