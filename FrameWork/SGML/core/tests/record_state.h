// What the walks that compare a kept or copied result with a fresh one look
// at in an element's record, as bytes: two records read alike give the same
// text. Also the documents those walks read (from tests/data).
#pragma once
#include <cstddef>
#include <string>
#include <vector>

#include "FrameWork/SGML/core/sgml_element.h"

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

}  // namespace record_state
