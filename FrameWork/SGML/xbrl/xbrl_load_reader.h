// The small steps every XBRL file reader takes over the XML reader: the
// next item, what kind of item it is, an attribute by name, text cuts for
// messages, and passing an element's content.
#pragma once
#include <cstring>
#include <string>

#include "FrameWork/Support/core/field_text.h"
#include "FrameWork/Support/core/result_codes.h"
#include "FrameWork/Support/core/xml_mini_parse.h"

namespace xm_reader {

// The next item; names too long for the reader were warned about and are
// passed over, so only the end of the document or a scanner fault stops.
inline int next(xml_mini_parse& p) {
  for (;;) {
    const int result = p.next_item(0);
    if (result != ERROR_OVERFLOW) return result;
  }
}

inline bool is_text(xml_mini_parse& p) { return p.token()[0] != '<'; }
inline bool is_closing(xml_mini_parse& p) { return !is_text(p) && p.element_local_name()[0] == '/'; }
inline bool is_local(xml_mini_parse& p, const char* local) {
  return !is_text(p) && std::strcmp(p.element_local_name(), local) == 0;
}
// Messages count lines from 1.
inline int line_of(xml_mini_parse& p) { return p.line_number() + 1; }

// The value of the current tag's attribute (prefix ignored), or null.
inline const char* attribute(xml_mini_parse& p, const char* name) {
  const int index = p.find_attribute(name);
  return index >= 0 ? p.attribute(index).value : nullptr;
}
inline bool filled(const char* text) { return text != nullptr && text[0] != 0; }

inline std::string cut(const char* text, size_t size) {
  std::string out = text ? text : "";
  if (out.size() > size) out.resize(size);
  return out;
}
inline void copy_cut(char* dst, size_t size, const char* text) { support::copy_to_field(dst, size, text); }

// The file an address names: the address up to its first "#" (an XPointer
// fragment may hold "/" of its own).
inline std::string file_of_address(const char* address) {
  std::string file = address ? address : "";
  const size_t fragment = file.find('#');
  if (fragment != std::string::npos) file.resize(fragment);
  return file;
}

// Passes items up to the closing tag of the current element (or the end).
inline void skip_to(xml_mini_parse& p, const char* closing) {
  if (p.is_empty_element()) return;
  for (int item = next(p); item >= 0; item = next(p))
    if (is_local(p, closing)) return;
}

// Passes the current element whole: items up to its own closing tag, the
// elements of the same name nested inside it counted.
inline void skip_element(xml_mini_parse& p) {
  if (is_text(p) || p.is_empty_element()) return;
  const std::string local = p.element_local_name();
  const std::string closing = "/" + local;
  int depth = 0;
  for (int item = next(p); item >= 0; item = next(p)) {
    if (is_local(p, local.c_str()) && !p.is_empty_element()) ++depth;
    else if (is_local(p, closing.c_str()) && depth-- == 0) return;
  }
}

}  // namespace xm_reader
