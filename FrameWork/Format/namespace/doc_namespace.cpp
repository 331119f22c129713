// The namespace declarations editor's operation: the root html start tag
// found near the start of the document, its xmlns declarations collected,
// edited in the dialog, and the tag rebuilt and written over the old one.
#include <algorithm>
#include <cctype>
#include <cstring>
#include <string>
#include <vector>

#include "FrameWork/Format/namespace/doc_namespace.h"
#include "FrameWork/Format/namespace/doc_namespace_messages.h"
#include "FrameWork/Format/tools/format_base.h"
#include "FrameWork/SGML/core/dtd.h"
#include "FrameWork/SGML/core/sgml_access.h"
#include "FrameWork/Support/core/mb.h"
#include "FrameWork/Support/core/result_codes.h"
#include "FrameWork/Support/documents/edit_data_exchange.h"
#include "FrameWork/Support/documents/mapped_data.h"
#include "FrameWork/Support/ui/dialog.h"

namespace {

// At most this many elements other than comments before the root.
constexpr int ELEMENTS_BEFORE_ROOT = 5;
constexpr int ROOT_TAG_MAXIMUM = 0xFFFFF;

bool is_space(char c) { return c == ' ' || c == '\t' || c == '\r' || c == '\n' || c == '\f' || c == '\v'; }

bool same_name(const char* a, const char* b) {
  for (; *a && *b; ++a, ++b)
    if (std::tolower(static_cast<unsigned char>(*a)) != std::tolower(static_cast<unsigned char>(*b))) return false;
  return *a == *b;
}

// The document's text of an area, lines joined by a carriage return.
std::string area_text(mapped_data* document, int start_x, int start_y, int end_x, int end_y) {
  std::string out;
  std::vector<char> line(static_cast<size_t>(document->max_line_length) + 16);
  for (int y = start_y; y <= end_y; ++y) {
    int length = 0;
    if (document->read_line(y, line.data(), &length) < 0) return std::string();
    const int from = y == start_y ? start_x : 0;
    const int to = y == end_y ? std::min(end_x, length) : length;
    if (from < to) out.append(line.data() + from, static_cast<size_t>(to - from));
    if (y != end_y) out += '\r';
  }
  return out;
}

// One attribute of a tag text: its name, its value and the attribute as
// written ("lang=\"en\"").
struct tag_attribute {
  std::string name, value, written;
};

// Every attribute of a tag text, in order; a quote that does not close
// ends the value at the tag's end.
std::vector<tag_attribute> tag_attributes(const char* tag) {
  std::vector<tag_attribute> found;
  const char* p = tag;
  while (is_space(*p)) ++p;
  if (*p == '<') ++p;
  while (*p && !is_space(*p) && *p != '>' && *p != '/') ++p;
  for (;;) {
    while (is_space(*p)) ++p;
    if (!*p || *p == '>' || *p == '/') break;
    const char* start = p;
    while (*p && !is_space(*p) && *p != '=' && *p != '>') ++p;
    tag_attribute attribute;
    attribute.name.assign(start, p);
    const char* before_value = p;
    while (is_space(*p)) ++p;
    if (*p == '=') {
      ++p;
      while (is_space(*p)) ++p;
      if (*p == '"' || *p == '\'') {
        const char quote = *p++;
        const char* value = p;
        while (*p && *p != quote) ++p;
        attribute.value.assign(value, p);
        if (*p) ++p;
      } else {
        const char* value = p;
        while (*p && !is_space(*p) && *p != '>') ++p;
        attribute.value.assign(value, p);
      }
    } else {
      p = before_value;
    }
    if (attribute.name.empty()) {
      if (*p) ++p;  // a stray character: passed over
      continue;
    }
    attribute.written.assign(start, p);
    for (char& c : attribute.written)
      if (c == '\r' || c == '\n') c = ' ';
    found.push_back(std::move(attribute));
  }
  return found;
}

bool is_declaration(const std::string& name) { return name == "xmlns" || name.compare(0, 6, "xmlns:") == 0; }

// Step 3: the root html start tag near the start of the document.
int find_root(sgml_access* access) {
  sgml_parse& parse = access->parse;
  parse.set_parse_position(0, 0);
  int others = 0;
  while (others <= ELEMENTS_BEFORE_ROOT) {
    const int result = parse.next_element();
    if (IsSevere(result)) return result;
    if (result < 0) return ERROR_EOD;
    const uint32_t token = access->element.data.element;
    if (token == TOKEN_MARKUP_COMMENT) continue;
    if ((token & 0xF0000000u) == 0x10000000u) {
      char element[256] = "";
      access->element.token_to_element(token, element);
      if (same_name(element, "html")) return 0;
    }
    ++others;
  }
  return ERROR_EOD;
}

}  // namespace

namespace format {

int rebuild_root_tag(const std::vector<nsd_entry_s>& declarations, const char* old_tag, std::string* tag) {
  std::vector<nsd_entry_s> table = declarations;
  table.push_back(nsd_entry_s{});
  std::vector<char> built(ROOT_TAG_MAXIMUM + 1);
  const int result = dtd::xmlns_create_root_element(table.data(), "html", built.data(), ROOT_TAG_MAXIMUM);
  if (result < 0) return result;
  std::string out = built.data();
  // The declarations are the tag's to rebuild; its language and other
  // attributes stay.
  std::string kept;
  for (const tag_attribute& attribute : tag_attributes(old_tag != nullptr ? old_tag : ""))
    if (!is_declaration(attribute.name)) kept += " " + attribute.written;
  if (!kept.empty() && !out.empty() && out.back() == '>') {
    out.pop_back();
    out += kept + ">";
  }
  if (static_cast<int>(out.size()) >= ROOT_TAG_MAXIMUM) return ERROR_OVERFLOW;
  *tag = out;
  return 0;
}

int root_declarations(const char* tag, std::vector<nsd_entry_s>* declarations) {
  declarations->clear();
  int result = dtd::xmlns_add_tag(*declarations, tag);
  if (result < 0) return result;
  // The reader stops after 256 attributes; a root with more keeps the rest.
  std::vector<const tag_attribute*> found;
  const std::vector<tag_attribute> attributes = tag_attributes(tag);
  for (const tag_attribute& attribute : attributes)
    if (is_declaration(attribute.name)) found.push_back(&attribute);
  for (size_t i = declarations->size(); i < found.size(); ++i) {
    const std::string& name = found[i]->name;
    result = dtd::xmlns_add_entry(*declarations, name == "xmlns" ? "(default)" : name.c_str() + 6,
                                  found[i]->value.c_str());
    if (result < 0) return result;
  }
  return 0;
}

int document_namespace_properties(edit_data_exchange* exchange, sgml_access* access) {
  if (exchange == nullptr || exchange->document == nullptr || access == nullptr) {
    mb::internal("header::document_namespace_properties", 1, -1);
    return ERROR_CONDITION;
  }
  // 1.
  if (exchange->select_mode != 0) {
    mb::ok(format::instance(), doc_namespace_messages::SELECTION);
    return ERROR_CANCEL;
  }
  // 2.
  mapped_data* document = exchange->document;
  int result = dtd::set_edit_file_dtd(document, 0, 0);
  if (result < 0) return result;
  if ((result = access->setup(document, -1, -1, -1, -1)) < 0) return result;
  if (!access->is_dtd_xml()) mb::ok(format::instance(), doc_namespace_messages::NOT_XML);
  // 3.
  result = find_root(access);
  if (IsSevere(result)) return result;
  if (result < 0) {
    mb::ok(format::instance(), doc_namespace_messages::NO_ROOT);
    return ERROR_CANCEL;
  }
  const sgml_parse& parse = access->parse;
  const edit_area_s root{parse.item_start_x, parse.item_start_y, parse.item_end_x, parse.item_end_y};
  const std::string old_tag = area_text(document, root.start_x, root.start_y, root.end_x, root.end_y);
  // 4.
  std::vector<nsd_entry_s> declarations;
  result = root_declarations(old_tag.c_str(), &declarations);
  if (IsSevere(result)) return result;
  // 5.
  ::dialog sheet;
  sheet.hinstance = format::instance();
  sheet.mode = ::dialog::MODAL;
  sheet.pages[0] = new doc_nsp_page(&declarations);
  sheet.page_count = 1;
  result = sheet.open();
  if (result < 0) return result;
  // 6.
  std::string tag;
  result = rebuild_root_tag(declarations, old_tag.c_str(), &tag);
  if (result < 0) {
    mb::ok(format::instance(), doc_namespace_messages::ROOT_FAILED);
    return result;
  }
  // 7. The exchange keeps the transaction the write opens until it closes.
  exchange->segment = md_segment_s{};
  exchange->segment.region = root;
  exchange->segment.text = const_cast<char*>(tag.c_str());
  result = exchange->write_segment();
  exchange->segment.text = nullptr;
  return result < 0 ? result : 0;
}

}  // namespace format
