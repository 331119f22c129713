// What the walks that compare a kept or copied result with a fresh one look
// at in an element's record, as bytes: two records read alike give the same
// text. Also the documents those walks read (from tests/data).
#pragma once
#include <gtest/gtest.h>

#include <cstddef>
#include <string>
#include <vector>

#include "FrameWork/SGML/core/sgml_element.h"
#include "FrameWork/SGML/core/sgml_parse.h"

namespace record_state {

// Documents of the corpus that hold many tags and styles met again.
constexpr const char* repeat_files[] = {"ixbrl/clorox-2022-10-K/clx-20220630_d2.htm", "manuals/postgresql-collation.html",
                                        "metafiles/libreoffice_table.html", "validator/peer_attributes.htm",
                                        "ixbrl/workiva-2023-8-K/exhibit31abylawsofworkivai.htm"};

inline void put(std::string* out, const void* p, size_t n) { out->append(static_cast<const char*>(p), n); }

// The record (element, slots, flags and heap to the byte), the error
// texts, the status and kept-value fields and the tag written out again.
inline void append_record(sgml_element& e, std::string* out) {
  put(out, &e.data.element, sizeof e.data.element);
  put(out, &e.data.parameter_count, sizeof e.data.parameter_count);
  put(out, &e.data.flags, sizeof e.data.flags);
  if (e.data.parameter_count > 0) put(out, e.data.parameters, sizeof(sgml_parameter_s) * e.data.parameter_count);
  put(out, &e.data.heap_last_position, sizeof e.data.heap_last_position);
  if (e.data.heap && e.data.heap_last_position > 0)
    put(out, e.data.heap, static_cast<size_t>(e.data.heap_last_position));
  const int errors = e.get_error_count();
  put(out, &errors, sizeof errors);
  for (int i = 0; i < errors; ++i) {
    const char* text = e.get_error_text(i);
    *out += text ? text : "-";
  }
  put(out, &e.element_status, sizeof e.element_status);
  put(out, &e.value_kept, sizeof e.value_kept);
  std::vector<char> tag(1 << 16);
  tag[0] = 0;
  const int written = e.element_to_string(tag.data(), static_cast<int>(tag.size()));
  put(out, &written, sizeof written);
  *out += tag.data();
}

// One of two walks over a document read in step: its parser, element and
// buffer, and what its last step read.
struct walk_side_s {
  walk_side_s(sgml_parse* p, sgml_element* e, size_t buffer_size) : parse(p), element(e), buffer(buffer_size) {}
  sgml_parse* parse;
  sgml_element* element;
  std::vector<char> buffer;
  int rc = 0;
  std::string read, declared;
};

// Reads the side's next item: state(parse, element, buffer) after it (of a
// tag only, with tags_only), and after the tag's element is given a
// declaration of no position of its own (it takes the one its style left
// the CSS validator).
template <typename State>
void step(walk_side_s& side, bool tags_only, State&& state) {
  side.read.clear();
  side.declared.clear();
  side.rc = side.parse->next_item(side.buffer.data(), static_cast<int>(side.buffer.size()));
  if (side.rc != 0 || (tags_only && side.parse->item_type != SPI_TYPE_TAG)) return;
  side.read = state(*side.parse, *side.element, side.buffer.data());
  if (side.parse->item_type != SPI_TYPE_TAG) return;
  uint32_t word = 0;
  side.element->css_string_to_declaration("background-color: #123456; margin: 0 2pt", &word, nullptr, 0);
  side.declared = state(*side.parse, *side.element, side.buffer.data());
}

// Whether both sides' last steps read alike; a failure naming the item if
// not.
inline bool read_alike(const walk_side_s& a, const walk_side_s& b, const std::string& name, int item) {
  if (a.read == b.read && a.declared == b.declared) return true;
  ADD_FAILURE() << name << " item " << item << (a.read != b.read ? "" : " (the declaration after it)") << ": "
                << std::string(a.buffer.data()).substr(0, 300);
  return false;
}

}  // namespace record_state
