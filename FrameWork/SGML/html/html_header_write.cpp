// The head map's rewrites: a clean head in a fixed form, a document end with
// one closing BODY and one closing HTML tag, head tags that strayed into the
// body removed, default heads and bodies inserted, and the META and LINK
// tables written back.
#include <algorithm>
#include <cstring>
#include <new>
#include <span>
#include <string>
#include <string_view>
#include <vector>

#include "FrameWork/SGML/core/sgml_code.h"
#include "FrameWork/SGML/html/html_header.h"
#include "FrameWork/SGML/html/html_header_detail.h"
#include "FrameWork/Support/core/mb.h"
#include "FrameWork/Support/core/result_codes.h"
#include "FrameWork/Support/documents/edit_data_exchange.h"
#include "FrameWork/Support/documents/mapped_data.h"

using namespace html_header_detail;

namespace {

// A range recorded for deletion.
struct tag_range {
  uint32_t token;
  edit_area_s area;
};

// Removes ranges [begin, end) of a group, in document order, with one read
// and one write of the lines from the first to the last: the text between
// them goes back as it was, with its attributes, and a line where a range
// began that is left holding only blanks and tabs goes too, unless it is
// the document's last line. `line_went` (one entry a range) gets 1 for the
// first range of each line that went.
int remove_group(mapped_data* document, const std::vector<tag_range>& all, size_t begin, size_t end,
                 std::vector<uint8_t>& line_went) {
  const std::span<const tag_range> ranges(all.data() + begin, end - begin);
  const int first_y = ranges.front().area.start_y;
  const int last_y = ranges.back().area.end_y;
  // With a line after the last one, the region runs to its start, so that
  // every line read ends with its break and any of them may go.
  const bool to_next = last_y + 1 < document->get_total_lines();
  md_segment_s read{};
  read.region = {0, first_y, to_next ? 0 : MD_MAX_LINE_LENGTH, to_next ? last_y + 1 : last_y};
  read.flags = MD_SEGMENT_OWN_BUFFERS | MD_SEGMENT_CR | MD_SEGMENT_ATTRIBUTES;
  if (const int rc = document->read_segment(&read); rc < 0) return rc;
  const std::string_view text(read.text_block.data(), read.text_block.empty() ? 0 : read.text_block.size() - 1);
  const std::vector<uint32_t>& attributes = read.attribute_block;
  std::string kept;
  std::vector<uint32_t> kept_attributes;
  try {
    // Where each line read starts, and one past its end.
    std::vector<size_t> line_start{0};
    for (size_t i = 0; i < text.size(); ++i)
      if (text[i] == '\r') line_start.push_back(i + 1);
    line_start.push_back(text.size() + 1);
    auto offset = [&](int x, int y) {
      const int last = static_cast<int>(line_start.size()) - 2;
      const size_t line = static_cast<size_t>(std::clamp(y - first_y, 0, last));
      const size_t length = line_start[line + 1] - 1 - line_start[line];
      return line_start[line] + std::min(static_cast<size_t>(std::max(x, 0)), length);
    };
    // The text without the ranges; the lines where a range began are
    // marked, each with the first range that began there.
    std::string joined;
    std::vector<uint32_t> joined_attributes;
    std::vector<std::pair<size_t, size_t>> marked;  // (line of `joined`, range)
    size_t line_number = 0, cursor = 0;
    auto take = [&](size_t from, size_t to) {
      joined.append(text.substr(from, to - from));
      for (size_t i = from; i < to; ++i) {
        joined_attributes.push_back(i < attributes.size() ? attributes[i] : MD_DEFAULT_ATTRIBUTE);
        if (text[i] == '\r') ++line_number;
      }
    };
    for (size_t r = 0; r < ranges.size(); ++r) {
      const edit_area_s& a = ranges[r].area;
      const size_t from = std::max(offset(a.start_x, a.start_y), cursor);
      const size_t to = std::max(offset(a.end_x, a.end_y), from);
      take(cursor, from);
      if (marked.empty() || marked.back().first != line_number) marked.emplace_back(line_number, r);
      cursor = to;
    }
    take(cursor, text.size());
    // The lines again, without the marked ones left blank; the last line of
    // a region that ends the document has no break and stays.
    size_t start = 0, line = 0, next_mark = 0;
    while (true) {
      const size_t found = joined.find('\r', start);
      const bool has_break = found != std::string::npos;
      const size_t end = has_break ? found : joined.size();
      const bool is_marked = next_mark < marked.size() && marked[next_mark].first == line;
      const bool blank = joined.find_first_not_of(" \t", start) >= end;
      const size_t stop = has_break ? end + 1 : end;
      if (is_marked && blank && has_break) {
        line_went[begin + marked[next_mark].second] = 1;
      } else {
        kept.append(joined, start, stop - start);
        kept_attributes.insert(kept_attributes.end(), joined_attributes.begin() + static_cast<long>(start),
                               joined_attributes.begin() + static_cast<long>(stop));
      }
      if (is_marked) ++next_mark;
      if (!has_break) break;
      start = stop;
      ++line;
    }
    kept_attributes.push_back(MD_DEFAULT_ATTRIBUTE);
  } catch (const std::bad_alloc&) {
    return ERROR_MEMORY;
  }
  // The same region again: to the start of the next line, or to the end of
  // the last line read.
  md_segment_s write{};
  write.region = read.region;
  if (!to_next) {
    const size_t last_break = text.rfind('\r');
    write.region.end_x = static_cast<int>(last_break == std::string_view::npos ? text.size() : text.size() - last_break - 1);
  }
  write.text = kept.data();
  write.attributes = kept_attributes.data();
  write.flags = MD_SEGMENT_CR;
  const int rc = document->write_segment(&write);
  return rc < 0 ? rc : 0;
}

// Removes ranges, in document order, a group of lines at a time: removing
// them one by one would rewrite a line once for every range on it, and
// rewriting every line from the first range to the last at once would hold
// the whole stretch in memory. Ranges that share a line stay in one group;
// a group ends past about a megabyte of text. The groups go last first, so
// that the lines of the earlier ones stay where they are. `line_went`, when
// given, gets one entry a range: 1 for the first range of each line that
// went.
int remove_ranges(mapped_data* document, const std::vector<tag_range>& ranges,
                  std::vector<uint8_t>* line_went = nullptr) {
  constexpr int64_t group_text = 1 << 20;
  std::vector<uint8_t> went;
  std::vector<size_t> starts;  // the first range of each group
  try {
    went.assign(ranges.size(), 0);
    int64_t bytes = 0;
    int counted_to = -1;  // the last line whose bytes are counted
    for (size_t r = 0; r < ranges.size(); ++r) {
      const edit_area_s& a = ranges[r].area;
      if (r == 0 || (a.start_y > ranges[r - 1].area.end_y && bytes >= group_text)) {
        starts.push_back(r);
        bytes = 0;
        counted_to = a.start_y - 1;
      }
      for (; counted_to < a.end_y; ++counted_to) {
        int length = 0;
        document->get_native_data_size(counted_to + 1, &length, nullptr);
        bytes += length + 1;
      }
    }
  } catch (const std::bad_alloc&) {
    return ERROR_MEMORY;
  }
  for (size_t g = starts.size(); g-- > 0;) {
    const size_t end = g + 1 < starts.size() ? starts[g + 1] : ranges.size();
    if (const int rc = remove_group(document, ranges, starts[g], end, went); rc < 0) return rc;
  }
  if (line_went) *line_went = std::move(went);
  return 0;
}

// Puts the parser back over the whole document after a limited read or an
// edit (the parser keeps a copy of the line it reads).
void whole_document(sgml_parse& p) {
  p.set_data_range(0, 0, -1, -1);
  p.reload_line_buffer();
}

}  // namespace

// ---- Editing helpers ----

int html_header::replace(int x1, int y1, int x2, int y2, const char* text, int* after_x, int* after_y) {
  md_segment_s segment{};
  segment.region = {x1, y1, x2, y2};
  segment.text = const_cast<char*>(text ? text : "");
  segment.flags = MD_SEGMENT_CR;
  const int rc = document->write_segment(&segment);
  if (rc < 0) return rc;
  if (after_x) *after_x = segment.end_column_after;
  if (after_y) *after_y = segment.end_line_after;
  return 0;
}

// Appends one tag written by the SGML core: the element copy when given,
// else a bare tag of the token; `indent` blanks before it.
int html_header::write_element(xStringPool* pool, uint32_t token, const sgml_data_s* copy, int indent) {
  sgml_element& element = access->element;
  element.clear_element(token, 0);
  if (copy) {
    if (const int rc = element.sgml_data_copy(const_cast<sgml_data_s*>(copy), &element.data, 1); rc < 0) return rc;
  }
  const int rc = element.element_to_string(pool, indent & 0xFF);
  return rc < 0 ? rc : 0;
}

int html_header::write_table_line(xStringPool* pool, uint32_t token, const uint32_t* attributes, char* const* texts,
                                  int count, int indent) {
  sgml_element& element = access->element;
  element.clear_element(token, 0);
  for (int a = 0; a < count; ++a)
    if (texts[a] && texts[a][0])
      if (const int rc = element.set_parameter(attributes[a], texts[a]); rc < 0) return rc;
  if (int rc = element.element_to_string(pool, indent > 0 ? (indent > 255 ? 255 : indent) : 0); rc < 0) return rc;
  const int rc = pool->append_string("\r", 1);
  return rc < 0 ? rc : 0;
}

// The first BODY start tag of the map with its presentational attributes
// as CSS, else a bare BODY start tag.
int html_header::body_tag_text(xStringPool* pool) {
  const int index = find(TOKEN_KIND_ELEMENT | TAG_BODY);
  sgml_element& element = access->element;
  element.clear_element(TOKEN_KIND_ELEMENT | TAG_BODY, 0);
  if (index >= 0) {
    if (const int rc = element.sgml_data_copy(get_component_data(index), &element.data, 1); rc < 0) return rc;
    element.normalize_to_css(0);
  }
  const int rc = element.element_to_string(pool, 0);
  return rc < 0 ? rc : 0;
}

// ---- Table lines ----

int html_header::write_meta_table(xStringPool* pool, int indent) {
  if (!pool) return ERROR_PARAMETER;
  for (const hh_meta_entry_s& e : meta_table) {
    char* const texts[] = {e.http_equiv, e.name, e.property, e.content, e.scheme, e.charset};
    if (const int rc = write_table_line(pool, TOKEN_KIND_ELEMENT | TAG_META, meta_attributes, texts, 6, indent); rc < 0)
      return rc;
  }
  return 0;
}

int html_header::write_link_table(xStringPool* pool, int indent) {
  if (!pool) return ERROR_PARAMETER;
  for (const hh_link_entry_s& e : link_table) {
    char* const texts[] = {e.charset, e.href, e.hreflang, e.type, e.rel, e.rev, e.media, e.target, e.title};
    if (const int rc = write_table_line(pool, TOKEN_KIND_ELEMENT | TAG_LINK, link_attributes, texts, 9, indent); rc < 0)
      return rc;
  }
  return 0;
}

// ---- The clean head ----

int html_header::write_clean_header(xStringPool* pool, int options) {
  if (!pool) return ERROR_PARAMETER;
  if (item.empty()) item.resize(item_size);
  auto line_end = [pool]() { return pool->append_string_line_ending(); };
  int rc = 0;
  // 1, 2: the XML declaration, and a DOCTYPE that names a public identifier
  // or is the bare HTML 5 form, in canonical form.
  if (!xml_declaration.empty()) {
    if ((rc = pool->append_string(xml_declaration.c_str())) < 0 || (rc = line_end()) < 0) return rc;
  }
  if (doctype_buffer && doctype_buffer[0]) {
    doc_type_s record{};
    if (dtd::doctype_parse(doctype_buffer, &record) >= 0 && (record.public_id[0] || record.version == 500)) {
      char canonical[1024] = {};
      if (dtd::doctype_create(&record, canonical) >= 0 && canonical[0]) {
        if ((rc = pool->append_string(canonical)) < 0 || (rc = line_end()) < 0) return rc;
      }
    }
  }
  // 3: the HTML start tag with the namespace declarations only.
  sgml_element& element = access->element;
  element.clear_element(TOKEN_KIND_ELEMENT | TAG_HTML, 0);
  for (const nsd_entry_s& ns : namespaces) {
    const bool plain = !ns.prefix[0] || ns.prefix[0] == '(';
    const std::string name = plain ? std::string("xmlns") : "xmlns:" + std::string(ns.prefix);
    if (plain) {
      rc = element.set_parameter(ATTR_XMLNS, ns.uri);
    } else {
      rc = sgml_data::add_parameter(&element.data, name.c_str(), ns.uri);
    }
    if (rc < 0) return rc;
  }
  if ((rc = element.element_to_string(pool, 0x20000)) < 0) return rc;
  // 4: ordinary comments, read back from the document.
  auto comments = [&](bool fields) -> int {
    for (const hh_component_s& c : components) {
      if (c.token != TOKEN_MARKUP_COMMENT || ((c.flags & HH_COMPONENT_FIELD) != 0) != fields) continue;
      const int r = access->parse.get_tag_at_position(c.start_column, c.start_line, item.data(),
                                                       static_cast<int>(item.size()));
      if (r < 0 || access->parse.item_length <= 0) {
        mb::internal("html_header::write_clean_header", 1, -1);
        return ERROR_CONDITION;
      }
      if (const int w = pool->append_string(item.data(), access->parse.item_length); w < 0) return w;
      if (const int w = line_end(); w < 0) return w;
    }
    return 0;
  };
  if ((rc = comments(false)) < 0) return rc;
  // 5, 6: HEAD and TITLE.
  if ((rc = write_element(pool, TOKEN_KIND_ELEMENT | TAG_HEAD, nullptr, 0)) < 0 || (rc = line_end()) < 0) return rc;
  if ((rc = write_element(pool, TOKEN_KIND_ELEMENT | TAG_TITLE, nullptr, 5)) < 0) return rc;
  if (title_buffer && title_buffer[0]) {
    // A title as mapped goes back as the document had it, so characters the
    // buffer holds as "?" are not lost; an edited one as character data.
    if (mapped_title_raw_valid && mapped_title == title_buffer)
      rc = pool->append_string(mapped_title_raw.c_str());
    else
      rc = pool->append_string_as_pcdata(title_buffer);
    if (rc < 0) return rc;
  }
  if ((rc = write_element(pool, TOKEN_KIND_CLOSING | TAG_TITLE, nullptr, 0)) < 0 || (rc = line_end()) < 0) return rc;
  // 7, 8: the tables.
  if (!(options & HH_CLEAN_NO_META) && (rc = write_meta_table(pool, 5)) < 0) return rc;
  if (!(options & HH_CLEAN_NO_LINKS) && (rc = write_link_table(pool, 5)) < 0) return rc;
  // 9, 10, 11: HEAD end, the field comments, BODY.
  if ((rc = write_element(pool, TOKEN_KIND_CLOSING | TAG_HEAD, nullptr, 0)) < 0 || (rc = line_end()) < 0) return rc;
  if ((rc = comments(true)) < 0) return rc;
  if ((rc = body_tag_text(pool)) < 0 || (rc = line_end()) < 0) return rc;
  return 0;
}

int html_header::write_clean_header(int* column, int* line, int options) {
  char* saved_title = title_buffer;
  char* saved_doctype = doctype_buffer;
  const int saved_title_size = title_buffer_size, saved_doctype_size = doctype_buffer_size;
  std::vector<char> own_title, own_doctype;
  auto restore = [&]() {
    title_buffer = saved_title;
    title_buffer_size = saved_title_size;
    doctype_buffer = saved_doctype;
    doctype_buffer_size = saved_doctype_size;
  };
  int rc = 0;
  if (!(options & HH_CLEAN_AS_MAPPED)) {
    try {
      own_title.assign(1024, 0);
      own_doctype.assign(1024, 0);
    } catch (const std::bad_alloc&) {
      return ERROR_MEMORY;
    }
    title_buffer = own_title.data();
    title_buffer_size = 1024;
    doctype_buffer = own_doctype.data();
    doctype_buffer_size = 1024;
    rc = map_header(static_cast<mapped_data*>(nullptr));
    if (rc >= 0 && !(options & HH_CLEAN_NO_META)) rc = load_meta_table();
    if (rc >= 0 && !(options & HH_CLEAN_NO_LINKS)) rc = load_link_table();
  } else if (!document) {
    rc = ERROR_PARAMETER;
  }
  xStringPool pool("html_header");
  if (rc >= 0) rc = write_clean_header(&pool, options);
  restore();
  if (rc < 0) return rc;
  if (pool.get_pool_size() == 0) return ERROR_CONDITION;
  pool.terminate();
  // The head runs to the start of the line after body_start; body content
  // sharing body_start's line ends it at body_start instead, so nothing of
  // the body is replaced.
  int end_x = 0, end_y = body_start.line + 1;
  const int lines = document->get_total_lines();
  if (body_start.line < 0) end_y = 0;
  if (!line_is_blank_from(body_start.line, body_start.column)) {
    end_x = body_start.column;
    end_y = body_start.line;
  } else if (end_y >= lines) {
    end_y = lines;  // the end of the last line
    end_x = 0;
  }
  int after_x = 0, after_y = 0;
  rc = replace(0, 0, end_x, end_y, pool.get_string_pointer(0), &after_x, &after_y);
  whole_document(access->parse);
  if (rc < 0) return rc;
  if (column) *column = after_x;
  if (line) *line = after_y;
  return 0;
}

// 1 when the line holds only blanks and tabs from the column on (or the
// line does not exist).
bool html_header::line_is_blank_from(int line, int column) {
  if (line < 0 || line >= document->get_total_lines()) return true;
  std::vector<char> text;
  try {
    text.resize(MD_MAX_LINE_LENGTH + 16);
  } catch (const std::bad_alloc&) {
    return false;
  }
  int length = 0;
  if (document->read_line(line, text.data(), &length) < 0) return false;
  for (int i = column < 0 ? 0 : column; i < length; ++i)
    if (text[static_cast<size_t>(i)] != ' ' && text[static_cast<size_t>(i)] != '\t') return false;
  return true;
}

// ---- The clean footer ----

int html_header::write_clean_footer(int* column, int* line) {
  if (!document) return ERROR_PARAMETER;
  if (item.empty()) item.resize(item_size);
  sgml_parse& p = access->parse;
  whole_document(p);
  std::vector<tag_range> ends;
  uint32_t marks = 0;
  int bodies = 0, htmls = 0;
  if (document->get_total_lines() > 0) {
    if (const int rc = p.set_parse_position(0, 0); rc < 0) return rc;
    while (true) {
      const int rc = read_item(true);
      if (IsSevere(rc)) return rc;
      if (rc != 0) break;
      const uint32_t token = p.item_type == SPI_TYPE_TAG ? access->element.data.element : 0;
      const bool is_end = token == (TOKEN_KIND_CLOSING | TAG_BODY) || token == (TOKEN_KIND_CLOSING | TAG_HTML);
      if (!is_end) {
        if (!ends.empty()) marks |= p.item_type == SPI_TYPE_TAG ? 0x2 : 0x1;
        continue;
      }
      if (token == (TOKEN_KIND_CLOSING | TAG_BODY) && ++bodies > 1) marks |= 0x4;
      if (token == (TOKEN_KIND_CLOSING | TAG_HTML) && ++htmls > 1) marks |= 0x8;
      try {
        ends.push_back({token, {p.item_start_x, p.item_start_y, p.item_end_x, p.item_end_y}});
      } catch (const std::bad_alloc&) {
        return ERROR_MEMORY;
      }
    }
  }
  const tag_range* last_body = nullptr;
  const tag_range* last_html = nullptr;
  for (const tag_range& r : ends) (r.token == (TOKEN_KIND_CLOSING | TAG_BODY) ? last_body : last_html) = &r;
  if (!marks && last_body && last_html &&
      edit_data_exchange::is_point_before(last_body->area.start_x, last_body->area.start_y, last_html->area.start_x,
                                          last_html->area.start_y)) {
    if (column) *column = last_body->area.start_x;
    if (line) *line = last_body->area.start_y;
    return 0;
  }
  // Every end tag goes; then both are appended once. The footer starts
  // where the first of them stood.
  int footer_x = 0, footer_y = 0;
  document->get_native_end_of_file(&footer_x, &footer_y);
  if (!ends.empty()) {
    std::vector<uint8_t> line_went;
    if (const int rc = remove_ranges(document, ends, &line_went); rc < 0) return rc;
    footer_x = line_went[0] ? 0 : ends[0].area.start_x;
    footer_y = ends[0].area.start_y;
  }
  xStringPool tail("html_header");
  int rc = tail.append_string("\r\r");
  if (rc >= 0) rc = write_element(&tail, TOKEN_KIND_CLOSING | TAG_BODY, nullptr, 0);
  if (rc >= 0) rc = tail.append_string("\r");
  if (rc >= 0) rc = write_element(&tail, TOKEN_KIND_CLOSING | TAG_HTML, nullptr, 0);
  if (rc >= 0) rc = tail.append_string("\r\r");
  if (rc >= 0) rc = tail.terminate();
  if (rc < 0) return rc;
  md_segment_s segment{};
  segment.text = tail.get_string_pointer(0);
  segment.flags = MD_SEGMENT_CR;
  rc = document->append_segment_to_end(&segment);
  whole_document(p);
  if (rc < 0) return rc;
  if (column) *column = footer_x;
  if (line) *line = footer_y;
  return 1;
}

// ---- Head tags in the body ----

int html_header::write_clean_header_tags(int start_column, int start_line, int end_column, int end_line) {
  if (!document) return ERROR_PARAMETER;
  if (item.empty()) item.resize(item_size);
  sgml_parse& p = access->parse;
  std::vector<tag_range> ranges;
  int rc = 0;
  if (start_line >= 0 && start_line < document->get_total_lines()) {
    rc = p.set_data_range(start_column, start_line, end_column, end_line);
    if (rc >= 0) rc = p.set_parse_position(start_column, start_line);
    while (rc >= 0) {
      rc = read_item(true);
      if (rc != 0) break;
      if (p.item_type != SPI_TYPE_TAG) continue;
      const uint32_t token = access->element.data.element;
      if (!sgml_code::is_head_element(token)) continue;
      tag_range range{token, {p.item_start_x, p.item_start_y, p.item_end_x, p.item_end_y}};
      if (token == (TOKEN_KIND_ELEMENT | TAG_STYLE) || token == (TOKEN_KIND_ELEMENT | TAG_TITLE)) {
        // The content goes with the element when its end tag is the next tag.
        const uint32_t closing = (token & ~TOKEN_KIND_MASK) | TOKEN_KIND_CLOSING;
        int r = 0;
        do {
          r = read_item(true);
        } while (r == 0 && p.item_type != SPI_TYPE_TAG);
        if (r == 0 && access->element.data.element == closing) {
          range.area.end_x = p.item_end_x;
          range.area.end_y = p.item_end_y;
        } else if (p.set_parse_position(range.area.end_x, range.area.end_y) < 0) {
          r = ERROR_EOD;
        }
        if (IsSevere(r)) rc = r;
      }
      try {
        ranges.push_back(range);
      } catch (const std::bad_alloc&) {
        rc = ERROR_MEMORY;
      }
    }
  }
  whole_document(p);
  if (IsSevere(rc) || rc == ERROR_MEMORY) return rc;
  rc = remove_ranges(document, ranges);
  whole_document(p);
  return rc < 0 ? rc : static_cast<int>(ranges.size());
}

// ---- Default head and body ----

int html_header::insert_default_header(const hh_def_header_s* request) {
  if (!document) return ERROR_PARAMETER;
  const char* xmlns = request && request->xmlns ? request->xmlns : "";
  const char* title = request && request->title ? request->title : "";
  xStringPool pool("html_header");
  sgml_element& element = access->element;
  element.clear_element(TOKEN_KIND_ELEMENT | TAG_HTML, 0);
  int rc = xmlns[0] ? element.set_parameter(ATTR_XMLNS, xmlns) : 0;
  if (rc >= 0) rc = element.element_to_string(&pool, 0x20000);
  if (rc >= 0) rc = write_element(&pool, TOKEN_KIND_ELEMENT | TAG_HEAD, nullptr, 0);
  if (rc >= 0) rc = pool.append_string_line_ending();
  if (rc >= 0) rc = write_element(&pool, TOKEN_KIND_ELEMENT | TAG_TITLE, nullptr, 0);
  if (rc >= 0 && title[0]) rc = pool.append_string(title);
  if (rc >= 0) rc = write_element(&pool, TOKEN_KIND_CLOSING | TAG_TITLE, nullptr, 0);
  if (rc >= 0) rc = pool.append_string_line_ending();
  if (rc >= 0) rc = write_element(&pool, TOKEN_KIND_CLOSING | TAG_HEAD, nullptr, 0);
  if (rc >= 0) rc = pool.append_string_line_ending();
  if (rc >= 0) rc = body_tag_text(&pool);
  if (rc >= 0) rc = pool.append_string_line_ending();
  if (rc < 0) return rc;
  if (pool.get_pool_size() == 0) return ERROR_CONDITION;
  pool.terminate();
  rc = replace(0, 0, 0, 0, pool.get_string_pointer(0), nullptr, nullptr);
  whole_document(access->parse);
  if (rc < 0) return rc;
  return map_header(static_cast<mapped_data*>(nullptr));
}

int html_header::insert_default_body() {
  if (!document) return ERROR_PARAMETER;
  const int index = find_look_back(TOKEN_KIND_CLOSING | TAG_HEAD);
  if (index < 0) return insert_default_header(nullptr);
  xStringPool pool("html_header");
  int rc = write_element(&pool, TOKEN_KIND_ELEMENT | TAG_BODY, nullptr, 0);
  if (rc >= 0) rc = pool.append_string("\r");
  if (rc >= 0) rc = pool.terminate();
  if (rc < 0) return rc;
  rc = insert_lines(components[static_cast<size_t>(index)].end_line + 1, pool.get_string_pointer(0));
  whole_document(access->parse);
  if (rc < 0) return rc;
  return map_header(static_cast<mapped_data*>(nullptr));
}

// Inserts whole lines at column 0 of a line; past the last line they go
// after a line end of their own.
int html_header::insert_lines(int line, const char* text) {
  const int lines = document->get_total_lines();
  if (line < lines) return replace(0, line, 0, line, text, nullptr, nullptr);
  int x = 0, y = 0;
  document->get_native_end_of_file(&x, &y);
  if (x == 0) return replace(x, y, x, y, text, nullptr, nullptr);
  const std::string after_break = std::string("\r") + text;
  return replace(x, y, x, y, after_break.c_str(), nullptr, nullptr);
}

// ---- Tables written back ----

int html_header::insert_table(uint32_t token, xStringPool* lines, const char* name) {
  if (const int rc = delete_existing_elements(token); rc < 0) return rc;
  int line = -1;
  for (uint32_t anchor : {TOKEN_KIND_CLOSING | TAG_TITLE, TOKEN_KIND_ELEMENT | TAG_TITLE, TOKEN_KIND_ELEMENT | TAG_HEAD,
                          TOKEN_KIND_ELEMENT | TAG_HTML}) {
    const int index = find_look_back(anchor);
    if (index >= 0) {
      line = components[static_cast<size_t>(index)].end_line + 1;
      break;
    }
  }
  if (line < 0) {
    if (const int rc = insert_default_header(nullptr); rc < 0) return rc;
    const int index = find(TOKEN_KIND_CLOSING | TAG_TITLE);
    if (index < 0) {
      mb::internal(name, 1, -1);
      return ERROR_CONDITION;
    }
    line = components[static_cast<size_t>(index)].end_line + 1;
  }
  if (lines->get_pool_size() == 0) return 0;
  if (const int rc = lines->terminate(); rc < 0) return rc;
  const int rc = insert_lines(line, lines->get_string_pointer(0));
  whole_document(access->parse);
  return rc < 0 ? rc : 0;
}

int html_header::write_meta_table() {
  if (!document) return ERROR_PARAMETER;
  xStringPool lines("html_header");
  if (const int rc = write_meta_table(&lines, 5); rc < 0) return rc;
  return insert_table(TOKEN_KIND_ELEMENT | TAG_META, &lines, "html_header::write_meta_table");
}

int html_header::write_link_table() {
  if (!document) return ERROR_PARAMETER;
  xStringPool lines("html_header");
  if (const int rc = write_link_table(&lines, 5); rc < 0) return rc;
  return insert_table(TOKEN_KIND_ELEMENT | TAG_LINK, &lines, "html_header::write_link_table");
}

int html_header::delete_existing_elements(uint32_t token) {
  if (!document) return ERROR_PARAMETER;
  std::vector<size_t> which;
  std::vector<tag_range> ranges;
  try {
    for (size_t i = 0; i < components.size(); ++i) {
      const hh_component_s& c = components[i];
      if (c.token != token || (c.flags & HH_COMPONENT_DELETED)) continue;
      which.push_back(i);
      ranges.push_back({token, {c.start_column, c.start_line, c.end_column, c.end_line}});
    }
  } catch (const std::bad_alloc&) {
    return ERROR_MEMORY;
  }
  std::vector<uint8_t> line_went;
  const int rc = remove_ranges(document, ranges, &line_went);
  whole_document(access->parse);
  if (rc < 0) return rc;
  // Every component after a removed one moves up by the lines it spanned,
  // and by its line when that went.
  int shift = 0;
  for (size_t j = 0, k = 0; j < components.size(); ++j) {
    hh_component_s& c = components[j];
    c.start_line -= shift;
    c.end_line -= shift;
    if (k < which.size() && which[k] == j) {
      c.flags |= HH_COMPONENT_DELETED;
      shift += c.end_line - c.start_line + line_went[k];
      ++k;
    }
  }
  return 0;
}
