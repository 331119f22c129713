// The XHTML conversion: an HTML document rewritten as XHTML fit for EDGAR
// and Inline XBRL. A clean header with the chosen namespaces comes first;
// presentational HTML becomes CSS and XHTML elements, loose text is wrapped
// in paragraphs, cells, rows, paragraphs and the document's ends are
// repaired, characters and named entities become numeric references, and
// EDGAR revision marks become redline spans or are removed. Every change is
// logged.
#include <algorithm>
#include <cctype>
#include <cstdio>
#include <cstring>
#include <string>
#include <vector>

#include "FrameWork/SGML/core/sgml_access.h"
#include "FrameWork/SGML/core/sgml_code.h"
#include "FrameWork/SGML/core/sgml_field.h"
#include "FrameWork/SGML/html/html_header.h"
#include "FrameWork/SGML/structure/sgml_tools.h"
#include "FrameWork/SGML/structure/structure_detail.h"
#include "FrameWork/Support/core/mb.h"
#include "FrameWork/Support/core/message_log.h"
#include "FrameWork/Support/core/result_codes.h"
#include "FrameWork/Support/core/string_pool.h"
#include "FrameWork/Support/documents/mapped_data.h"
#include "FrameWork/Support/strings/character_entities.h"
#include "FrameWork/Support/strings/xstring_edit.h"
#include "FrameWork/Support/strings/xstring_shorten.h"

using namespace sgml_tools_detail;

namespace {

constexpr uint32_t T_A = 0x10000001u, T_ADDRESS = 0x10000004u, T_AREA = 0x10000006u, T_B = 0x1000000Au,
                   T_BASE = 0x1000000Bu, T_BLOCKQUOTE = 0x10000010u, T_BODY = 0x10000011u, T_BR = 0x10000012u,
                   T_CAPTION = 0x10000015u, T_CENTER = 0x10000016u, T_DD = 0x1000001Du, T_DIV = 0x10000023u,
                   T_DT = 0x10000025u, T_FONT = 0x1000002Bu, T_H1 = 0x10000030u, T_H6 = 0x10000035u,
                   T_HR = 0x10000038u, T_HTML = 0x10000039u, T_IMG = 0x1000003Cu, T_INPUT = 0x1000003Du,
                   T_LI = 0x10000044u, T_LINK = 0x10000045u, T_META = 0x1000004Bu, T_P = 0x10000055u,
                   T_PARAM = 0x10000056u, T_PRE = 0x10000058u, T_S = 0x1000005Fu, T_SPAN = 0x10000066u,
                   T_STRIKE = 0x10000067u, T_TABLE = 0x1000006Du, T_TD = 0x1000006Fu, T_TH = 0x10000073u,
                   T_TITLE = 0x10000076u, T_TR = 0x10000077u, T_U = 0x1000007Au;
// EDGAR's own SGML tags.
constexpr uint32_t T_CCC = 0x1000012Du, T_CIK = 0x1000012Eu, T_MODULE = 0x1000012Fu, T_NAME = 0x10000130u,
                   T_PAGE = 0x10000131u, T_R = 0x10000132u, T_SEGMENT = 0x10000133u;
constexpr uint32_t T_SCRIPT = 0x10000061u, T_STYLE = 0x10000069u;
constexpr uint32_t opening(uint32_t token) { return (token & 0x0FFFFFFFu) | 0x10000000u; }

constexpr uint32_t A_ALT = 0x3000006Fu, A_BORDER = 0x30000078u, A_COLOR = 0x30000087u, A_ID = 0x300000B1u,
                   A_NAME = 0x300000D0u, A_NOSHADE = 0x300000D4u, A_SIZE = 0x30000141u, A_HREF = 0x300000ACu;
constexpr uint32_t P_BACKGROUND_COLOR = 0x70000016u, P_COLOR = 0x70000051u, P_HEIGHT = 0x70000099u,
                   P_MARGIN_LEFT = 0x700000AEu, P_MARGIN_RIGHT = 0x700000AFu, P_PADDING_LEFT = 0x700000CFu,
                   P_PADDING_RIGHT = 0x700000D0u;

// Alignments recorded for the blocks inside an element.
enum { ALIGN_NONE = 0, ALIGN_LEFT = 1, ALIGN_RIGHT = 2, ALIGN_CENTER = 3 };

bool is_opening(uint32_t token) { return (token & 0xF0000000u) == 0x10000000u; }

bool is_heading(uint32_t token) { return token >= T_H1 && token <= T_H6; }

// Elements without content: never on the element stack.
bool is_empty_kind(uint32_t token) {
  for (uint32_t t : {T_AREA, T_BASE, T_BR, T_HR, T_IMG, T_INPUT, T_LINK, T_META, T_PARAM})
    if (t == token) return true;
  return false;
}

// The elements whose content is coded: text inside one of them needs no
// paragraph of its own.
bool codes_content(uint32_t token) {
  for (uint32_t t : {T_LI, T_P, T_PRE, T_TD, T_TH, T_ADDRESS, T_BLOCKQUOTE, T_CAPTION, T_CENTER, T_DD, T_DIV, T_DT})
    if (t == token) return true;
  return is_heading(token);
}

int align_of(const char* text) {
  std::string value(text);
  for (char& c : value)
    if (c >= 'A' && c <= 'Z') c = static_cast<char>(c + 32);
  if (value == "left") return ALIGN_LEFT;
  if (value == "right") return ALIGN_RIGHT;
  if (value == "center" || value == "middle") return ALIGN_CENTER;
  return ALIGN_NONE;
}

const char* align_name(int align) {
  return align == ALIGN_LEFT ? "left" : align == ALIGN_RIGHT ? "right" : align == ALIGN_CENTER ? "center" : "";
}

// A character XML can hold.
bool xml_char(int64_t code) {
  return code == 0x9 || code == 0xA || code == 0xD || (code >= 0x20 && code <= 0xD7FF) ||
         (code >= 0xE000 && code <= 0xFFFD) || (code >= 0x10000 && code <= 0x10FFFF);
}

// The value of a numeric reference ("&#65;", "&#x41;", the ";" optional):
// -1 when it is not one, -2 for a character XML cannot hold.
int64_t numeric_reference(const std::string& text) {
  size_t i = 2;
  const bool hex = i < text.size() && (text[i] == 'x' || text[i] == 'X');
  if (hex) ++i;
  int64_t code = 0;
  size_t digits = 0;
  for (; i < text.size() && digits < 12; ++i, ++digits) {
    const char c = text[i];
    int value = -1;
    if (c >= '0' && c <= '9') value = c - '0';
    if (hex && c >= 'a' && c <= 'f') value = c - 'a' + 10;
    if (hex && c >= 'A' && c <= 'F') value = c - 'A' + 10;
    if (value < 0) break;
    code = code * (hex ? 16 : 10) + value;
  }
  if (digits == 0 || (i < text.size() && !(text[i] == ';' && i + 1 == text.size()))) return -1;
  return xml_char(code) ? code : -2;
}

// A namespace prefix XML accepts: a name without a colon.
bool valid_prefix(const char* prefix) {
  auto start = [](char c) { return (c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z') || c == '_'; };
  if (!start(prefix[0])) return false;
  for (const char* c = prefix + 1; *c; ++c)
    if (!start(*c) && !(*c >= '0' && *c <= '9') && *c != '-' && *c != '.') return false;
  return true;
}

// The namespaces of the two built-in headers.
constexpr const char* XHTML_NS = "http://www.w3.org/1999/xhtml";
struct ns_row {
  const char* prefix;
  const char* uri;
};
constexpr ns_row IXBRL_NAMESPACES[] = {
    {"", XHTML_NS},
    {"xs", "http://www.w3.org/2001/XMLSchema-instance"},
    {"xlink", "http://www.w3.org/1999/xlink"},
    {"xbrli", "http://www.xbrl.org/2003/instance"},
    {"xbrldi", "http://xbrl.org/2006/xbrldi"},
    {"xbrldt", "http://xbrl.org/2005/xbrldt"},
    {"ix", "http://www.xbrl.org/2013/inlineXBRL"},
    {"ixt", "http://www.xbrl.org/inlineXBRL/transformation/2015-02-26"},
    {"link", "http://www.xbrl.org/2003/linkbase"},
};
constexpr const char* XHTML_DOCTYPE =
    "<!DOCTYPE html PUBLIC \"-//W3C//DTD XHTML 1.0 Transitional//EN\" "
    "\"http://www.w3.org/TR/xhtml1/DTD/xhtml1-transitional.dtd\">";

bool name_start(char c) { return (c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z') || c == '_'; }
bool name_char(char c) { return name_start(c) || (c >= '0' && c <= '9') || c == '-' || c == '.'; }

// An XML name of at most one prefix ("a", "p:a"): its length at `at`, else 0.
size_t xml_name_at(const std::string& text, size_t at) {
  size_t i = at;
  if (i >= text.size() || !name_start(text[i])) return 0;
  while (i < text.size() && name_char(text[i])) ++i;
  if (i < text.size() && text[i] == ':') {
    if (i + 1 >= text.size() || !name_start(text[i + 1])) return 0;
    for (++i; i < text.size() && name_char(text[i]);) ++i;
  }
  return i - at;
}

// The text without its numeric references to characters XML cannot hold.
std::string without_bad_references(const std::string& text) {
  if (text.find("&#") == std::string::npos) return text;
  std::string out;
  for (size_t i = 0; i < text.size(); ++i) {
    if (text.compare(i, 2, "&#") == 0) {
      const size_t end = text.find(';', i);
      if (end != std::string::npos && end - i <= 16 && numeric_reference(text.substr(i, end - i + 1)) == -2) {
        i = end;
        continue;
      }
    }
    out += text[i];
  }
  return out;
}

// An attribute the HTML reader kept under a name or prefix of its own that
// XML cannot hold ("bgcolor}white", "a!:b") is dropped: the result must stay
// well formed.
void drop_non_xml_attribute_names(sgml_data_s* record, sgml_element* element) {
  if (!record) return;
  // An attribute's name as the tag writes it: its own text, the name of an
  // XML declaration token ("xmlns"), or the DTD's name of its token;
  // compared without case, as HTML reads them.
  auto name_of = [record, element](const sgml_parameter_s& slot) {
    std::string name;
    char text[256] = "";
    if (sgml_is_heap_string(slot.token)) {
      const char* own = sgml_data::get_string_pointer(record, slot.token);
      name = own ? own : "";
    } else if (element && element->token_to_attribute(record, slot.token, text) >= 0) {
      name = text;
    }
    // Its prefix: the reader's own text ("MaX!" of "MaX!:lns") or a DTD
    // namespace.
    std::string prefix;
    if (sgml_is_heap_string(slot.name_space)) {
      const char* own = sgml_data::get_string_pointer(record, slot.name_space);
      prefix = own ? own : "";
    } else if (slot.name_space && element && element->sgml_dtd &&
               element->sgml_dtd->token_to_namespace(slot.name_space, text) >= 0) {
      prefix = text;
    }
    if (!prefix.empty()) name = prefix + ":" + name;
    for (char& c : name) c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
    return name;
  };
  for (int i = 0; i < record->parameter_count; ++i) {
    sgml_parameter_s& slot = record->parameters[i];
    if (slot.flags & SGML_PARAM_DELETED) continue;
    const std::string name = name_of(slot);
    const bool own_text = sgml_is_heap_string(slot.token) || sgml_is_heap_string(slot.name_space);
    if (own_text && (name.empty() || xml_name_at(name, 0) != name.size())) {
      slot.flags |= SGML_PARAM_DELETED;
      continue;
    }
    // A value's references to characters XML cannot hold ("&#7;") go, as
    // they go from text.
    if (sgml_is_heap_string(slot.value)) {
      const char* value = sgml_data::get_string_pointer(record, slot.value);
      const std::string held = value ? value : "";
      if (const std::string kept = without_bad_references(held); kept != held) {
        uint32_t word = 0;
        if (sgml_data::put_string(record, kept.c_str(), &word) >= 0) record->parameters[i].value = word;
      }
    }
    // An attribute XML may hold once: a repeat ("<body title=a TITLE=b>")
    // goes, the first stays.
    for (int j = 0; j < i; ++j) {
      const sgml_parameter_s& earlier = record->parameters[j];
      if (earlier.flags & SGML_PARAM_DELETED) continue;
      const bool same = (earlier.token == slot.token && earlier.name_space == slot.name_space) ||
                        (!name.empty() && name_of(earlier) == name);
      if (same) {
        slot.flags |= SGML_PARAM_DELETED;
        break;
      }
    }
  }
}

}  // namespace

// One open element of the conversion.
struct xhtml_entry_s {
  uint32_t token;  // 0 for an element of a declared namespace, kept by name
  int32_t x, y;
  int align;
  int carrier;
  std::string name{};
  int redline_span = 0;  // the span of a pending revision
};

// The working state of one conversion run.
struct xhtml_run_s {
  xStringPool* pool;
  uint32_t options;
  std::vector<xhtml_entry_s> stack;
  html_tidy_s* tidy;
  int width;
  int html_open = 1;
  int body_closed = 0;
  int html_closed = 0;
  int redline = 0;  // 0 none, 1 revision pending, 2 span open, 3 carried by a block
  int revision = 0;
  int span_anchor = 0;  // the next end of A closes a SPAN
  std::vector<std::string> prefixes{};  // declared namespace prefixes
  xStringPool tag{"XHTML tag"};       // one element's tag as the model writes it
  log_entry_s entry{};

  int count(uint32_t token) const {
    int n = 0;
    for (const xhtml_entry_s& e : stack) n += e.token == token ? 1 : 0;
    return n;
  }
  bool header() const { return !(options & HTX_NO_HEADER); }
};

int sgml_tools::log_make_original_position(char* text, int x, int y) {
  if (x == -1) {
    x = access->parse.item_start_x;
    y = access->parse.item_start_y;
  }
  std::snprintf(text, 64, "(original position %d : %d)", y + 1, x + 1);
  return 0;
}

// A message at the current item, "%s" filled with its original position.
void sgml_tools::xhtml_log(xhtml_run_s* run, int level, const char* format, const char* text) {
  if (!message_log) return;
  char where[64];
  log_make_original_position(where, -1, -1);
  log_entry_s at = run->entry;
  at.type = static_cast<uint32_t>(level);
  if (text)
    message_log->add_message(&at, format, text, where);
  else
    message_log->add_message(&at, format, where);
}

// "</name>" for an element of the stack.
std::string sgml_tools::xhtml_closing_tag(const xhtml_entry_s& entry) {
  if (!entry.name.empty()) return "</" + entry.name + ">";
  const uint32_t token = entry.token;
  char name[DTD_NAME_BUFFER] = "";
  access->element.token_to_element(opening(token), name);
  if (!name[0]) std::snprintf(name, sizeof name, "%s", "span");
  return std::string("</") + name + ">";
}

// Pops the stack down to and including `index`, writing the closing tags;
// a carrier that ends leaves a revision pending again.
int sgml_tools::xhtml_close_to(xhtml_run_s* run, int index) {
  std::string tags;
  while (static_cast<int>(run->stack.size()) > index) {
    const xhtml_entry_s top = run->stack.back();
    run->stack.pop_back();
    if ((top.carrier || top.redline_span) && run->redline != 0) run->redline = 1;
    tags += xhtml_closing_tag(top);
    if (top.token == T_TR) tags += "\r";
  }
  if (tags.empty()) return 0;
  run->pool->trim();
  for (size_t at = 0; at < tags.size();) {
    const size_t end = tags.find('\r', at);
    const size_t stop = end == std::string::npos ? tags.size() : end;
    if (stop > at) {
      if (int rc = run->pool->append_string(tags.c_str() + at, static_cast<int>(stop - at)); rc < 0) return rc;
    }
    if (end == std::string::npos) break;
    if (int rc = run->pool->append_string_line_ending(); rc < 0) return rc;
    at = end + 1;
  }
  return 0;
}

// Closes every open paragraph: the closing tags go in before the white
// space that ends the pool.
int sgml_tools::xhtml_close_paragraph(xhtml_run_s* run) {
  while (run->count(T_P) > 0) {
    int index = static_cast<int>(run->stack.size()) - 1;
    while (index >= 0 && run->stack[static_cast<size_t>(index)].token != T_P) --index;
    std::string tags;
    for (int i = static_cast<int>(run->stack.size()) - 1; i >= index; --i) {
      const xhtml_entry_s& top = run->stack[static_cast<size_t>(i)];
      if ((top.carrier || top.redline_span) && run->redline != 0) run->redline = 1;
      tags += xhtml_closing_tag(top);
    }
    run->stack.resize(static_cast<size_t>(index));
    int end = 0;
    run->pool->get_next_offset(&end);
    const char* text = run->pool->get_pool_size() > 0 ? run->pool->get_string_pointer(0) : nullptr;
    if (end > 0 && !text) {
      mb::internal("sgml_tools::make_xhtml", 2, -1);
      return ERROR_CONDITION;
    }
    const int kept = end > 0 ? xString::trim_get_trimmed_size(text, end) : 0;
    if (kept == end) {
      if (int rc = run->pool->append_string(tags.c_str(), static_cast<int>(tags.size())); rc < 0) return rc;
    } else if (int rc = run->pool->insert_string(tags.c_str(), kept, static_cast<int>(tags.size())); rc < 0) {
      return rc;
    }
  }
  return 0;
}

// Closes what is still open before the end of the body, each logged as
// never closed: the output stays well formed.
int sgml_tools::xhtml_close_all(xhtml_run_s* run) {
  if (int rc = xhtml_close_paragraph(run); rc < 0) return rc;
  if (message_log) {
    for (int i = static_cast<int>(run->stack.size()) - 1; i >= 0; --i) {
      const xhtml_entry_s& open = run->stack[static_cast<size_t>(i)];
      char name[DTD_NAME_BUFFER] = "", where[64];
      if (open.name.empty())
        access->element.token_to_element(open.token, name);
      else
        std::snprintf(name, sizeof name, "%s", open.name.c_str());
      if (open.y > 0 || open.x > 0)
        log_make_original_position(where, open.x, open.y);
      else
        log_make_original_position(where, -1, -1);
      log_entry_s at = run->entry;
      at.type = LOG_ERROR;
      message_log->add_message(&at, "Element <%s> never closed %s", name, where);
    }
  }
  return xhtml_close_to(run, 0);
}

// The revision marks "&ltR&gt" and "&lt/R&gt" as the source has them at
// the current item: 1 opening, 2 closing, 0 neither.
int sgml_tools::xhtml_revision_mark() {
  sgml_parse& p = access->parse;
  mapped_data* document = p.get_mapped_data();
  if (!document) return 0;
  // A buffer the line's size (three bytes a unit for a wide line), not the
  // longest a line may be.
  int length = 0, units = 0;
  if (document->get_native_data_size(p.item_start_y, &units, nullptr) < 0) return 0;
  std::vector<char> line(static_cast<size_t>(std::max(0, units)) * 3 + 16);
  if (document->read_line(p.item_start_y, line.data(), &length) < 0) return 0;
  const std::string text(line.data(), static_cast<size_t>(std::max(0, length)));
  const size_t x = static_cast<size_t>(std::max(0, p.item_start_x));
  if (text.compare(x, 7, "&ltR&gt") == 0) return 1;
  if (text.compare(x, 8, "&lt/R&gt") == 0) return 2;
  return 0;
}

int sgml_tools::make_xhtml(mapped_data* document, xStringPool* pool, nsd_entry_s* namespaces, uint32_t options) {
  if (access) return misuse("sgml_tools::make_xhtml", 1);
  if (!document || !pool) return ERROR_PARAMETER;
  // Set-up: an access of our own with the XHTML DTD, upper-case HTML names
  // recognised.
  access = new sgml_access;
  flags |= ST_OWN_ACCESS;
  if (int rc = access->set_dtd(0x80); rc < 0) return rc;
  if (int rc = access->setup(document, -1, -1, -1, -1); rc < 0) return rc;
  if (dtd* vocabulary = access->get_dtd()) vocabulary->compare_names_without_case();
  utf8_document = is_document_utf8(document);
  sgml_parse& p = access->parse;
  sgml_element& e = access->element;
  e.enable_error_reporting();
  if (progress_window) p.set_progress_mode(progress_window, nullptr, nullptr);
  if (sgml_code::get_preferred_code_width() == 0) {
    sgml_code::set_preferred_code_width(132);
    sgml_code::set_preferred_code_indent(2);
  }
  html_stack spacing_stack;
  spacing_stack.set_sgml_access(access);
  spacing_stack.initialize_stack();
  sgml_field field;
  field.set_sgml_access(access);
  html_tidy_s tidy{pool, &field, 0, sgml_code::get_preferred_code_indent(), &spacing_stack, 0, 0, 0, 0, 0, 0, options, 1};
  xhtml_run_s run{pool, options, {}, &tidy, sgml_code::get_preferred_code_width()};
  pool->track_xy_write_position();
  // The header.
  html_header header;
  header.set_sgml_access(access);
  std::vector<char> title(1024, 0), doctype(1024, 0);
  header.title_buffer = title.data();
  header.title_buffer_size = static_cast<int>(title.size());
  header.doctype_buffer = doctype.data();
  header.doctype_buffer_size = static_cast<int>(doctype.size());
  if (int rc = header.map_header(document); rc < 0) return rc;
  // The namespaces: the caller's, else the built-in XHTML or Inline XBRL
  // list. Their prefixes also name the elements kept as written.
  const std::vector<nsd_entry_s> own_namespaces = header.namespaces;
  header.namespaces.clear();
  if (namespaces) {
    for (const nsd_entry_s* ns = namespaces; ns->uri[0]; ++ns)
      if (int rc = header.xmlns_add_entry(ns); rc < 0) return rc;
  } else if (!(options & HTX_IXBRL_NAMESPACE)) {
    if (int rc = header.xmlns_add_entry("", XHTML_NS); rc < 0) return rc;
  } else {
    for (const ns_row& row : IXBRL_NAMESPACES)
      if (int rc = header.xmlns_add_entry(row.prefix, row.uri); rc < 0) return rc;
  }
  // Beside a caller's or the Inline XBRL list, the document's own
  // declarations stay for the prefixes the list does not bind: what the
  // body uses remains declared.
  if (namespaces || (options & HTX_IXBRL_NAMESPACE)) {
    for (const nsd_entry_s& ns : own_namespaces) {
      const bool plain = !ns.prefix[0] || ns.prefix[0] == '(';
      const bool bound = std::any_of(header.namespaces.begin(), header.namespaces.end(), [&](const nsd_entry_s& have) {
        const bool have_plain = !have.prefix[0] || have.prefix[0] == '(';
        return plain ? have_plain : std::strcmp(have.prefix, ns.prefix) == 0;
      });
      if (!bound && ns.uri[0] && (plain || valid_prefix(ns.prefix))) {
        // The value as the document wrote it may hold HTML's references
        // ("&nbsp;") or ones no one defines ("&apid;"): XML knows neither,
        // so the value is made character data first.
        nsd_entry_s kept = ns;
        std::snprintf(kept.uri, sizeof kept.uri, "%s", xhtml_text_content(ns.uri).c_str());
        if (int rc = header.xmlns_add_entry(&kept); rc < 0) return rc;
      }
    }
  }
  for (const nsd_entry_s& ns : header.namespaces)
    if (ns.prefix[0] && ns.prefix[0] != '(') run.prefixes.emplace_back(ns.prefix);
  if (run.header()) {
    header.load_meta_table();
    header.load_link_table();
    // The XML declaration names the encoding: a META that only names a
    // charset (HTML 5's form, which XHTML 1.0 does not have) goes.
    std::erase_if(header.meta_table, [](const hh_meta_entry_s& m) { return m.charset && !m.content; });
    header.xml_declaration = "<?xml version=\"1.0\" encoding=\"utf-8\"?>";
    header.doctype_buffer[0] = 0;
    if (!namespaces && !(options & HTX_IXBRL_NAMESPACE))
      std::snprintf(header.doctype_buffer, static_cast<size_t>(header.doctype_buffer_size), "%s", XHTML_DOCTYPE);
    // The body start tag is written from the document's own, each of its
    // attributes once.
    for (const uint32_t token : {T_BODY, T_HTML})
      if (const int index = header.find(token); index >= 0)
        drop_non_xml_attribute_names(header.get_component_data(index), &access->element);
    // A comment that never ends would hold the rest of the head in XML;
    // the body pass shows it as text, as a reader does.
    drop_open_comments(&header);
    // The title as written may hold markup (a reader takes it as text up to
    // its end tag): it goes out as character data.
    if (std::string* title = header.written_title()) *title = xhtml_text_content(*title);
    // The clean head, with the document's style sheets kept in it.
    xStringPool head("XHTML head");
    if (int rc = header.write_clean_header(&head, 1); rc < 0) return rc;
    head.terminate();
    const std::string written = xhtml_clean_head(head.get_pool_size() ? head.get_string_pointer(0) : "");
    size_t end = written.rfind("</head>");
    if (end == std::string::npos) end = written.size();
    std::string styles;
    for (const hh_style_entry_s& style : header.style_table) {
      if (!style.content || !style.content[0]) continue;
      styles += "     <style type=\"text/css\"";
      if (style.media && style.media[0]) styles += " media=\"" + xhtml_style_text(style.media, true) + "\"";
      styles += ">\r" + xhtml_style_text(style.content, false) + "\r     </style>\r";
    }
    for (const std::string& piece : {written.substr(0, end), styles, written.substr(end)}) {
      for (size_t at = 0; at < piece.size();) {
        const size_t stop = std::min(piece.find('\r', at), piece.size());
        if (stop > at) {
          if (int rc = pool->append_string(piece.c_str() + at, static_cast<int>(stop - at)); rc < 0) return rc;
        }
        if (stop == piece.size()) break;
        if (int rc = pool->append_string_line_ending(); rc < 0) return rc;
        at = stop + 1;
      }
    }
    if (int rc = pool->append_string_line_ending(); rc < 0) return rc;
  }
  // The body content, from where the header map says it begins.
  int start_x = 0, start_y = 0;
  if (header.body_start.line >= 0 && header.body_start.column >= 0) {
    start_x = header.body_start.column;
    start_y = header.body_start.line;
  }
  p.set_comment_mode(2);
  char* buffer = access->get_item_buffer();
  const int size = access->get_item_buffer_size();
  // Text before the body (a reader shows it in the body) comes first:
  // outside the title, style sheets and scripts, it is body content.
  if (start_y > 0 || start_x > 0) {
    if (int rc = p.set_data_range(0, 0, -1, -1); rc < 0) return rc;
    bool hidden = false, early = false;
    while (p.next_item(buffer, size) == 0) {
      if (p.item_start_y > start_y || (p.item_start_y == start_y && p.item_start_x >= start_x)) break;
      if (p.item_type == SPI_TYPE_TAG) {
        const uint32_t open = opening(e.data.element);
        if (is_element(e.data.element) && (open == T_TITLE || open == T_STYLE || open == T_SCRIPT))
          hidden = is_opening(e.data.element);
        e.reset_errors();
        continue;
      }
      const bool space = p.item_type == SPI_TYPE_SPACE;
      if (hidden || (space && !early) || (!space && p.item_type != SPI_TYPE_TEXT && p.item_type != SPI_TYPE_CHAR))
        continue;
      early = true;
      run.entry.sx = run.entry.ex = pool->write_column;
      run.entry.sy = run.entry.ey = pool->write_line;
      run.entry.type = LOG_WARNING;
      if (int step = xhtml_item(&run); step < 0) return step;
    }
  }
  if (int rc = p.set_data_range(start_x, start_y, -1, -1); rc < 0) return rc;
  bool leading = true;
  std::string text;
  int rc = 0;
  while ((rc = p.next_item(buffer, size)) == 0) {
    if (leading && p.item_type == SPI_TYPE_SPACE) continue;
    leading = false;
    run.entry.sx = run.entry.ex = pool->write_column;
    run.entry.sy = run.entry.ey = pool->write_line;
    run.entry.type = LOG_WARNING;
    if (int step = xhtml_item(&run); step < 0) return step;
  }
  if (rc < 0 && static_cast<uint32_t>(rc) >= 0xC0000000u && rc != ERROR_EOD) return rc;
  // The end of the document: what is open is closed, then the ends of the
  // body and the document (each logged when the document lacked it).
  if (int step = xhtml_close_all(&run); step < 0) return step;
  if (run.header()) {
    if (!run.body_closed) xhtml_log(&run, LOG_WARNING, "Corrected missing </body> tag %s", nullptr);
    pool->trim();
    if ((rc = pool->append_string_line_ending()) < 0 || (rc = pool->append_string_line_ending()) < 0 ||
        (rc = pool->append_string("</body>")) < 0)
      return rc;
    if (!run.html_closed) xhtml_log(&run, LOG_WARNING, "Corrected missing </html> tag %s", nullptr);
    if ((rc = pool->append_string_line_ending()) < 0 || (rc = pool->append_string("</html>")) < 0 ||
        (rc = pool->append_string_line_ending()) < 0)
      return rc;
  }
  return message_log ? message_log->get_message_count(-1) : 0;
}

// One item of the conversion: 0 to go on, or an error that ends the run.
int sgml_tools::xhtml_item(xhtml_run_s* run) {
  xStringPool& pool = *run->pool;
  sgml_parse& p = access->parse;
  sgml_element& e = access->element;
  char* buffer = access->get_item_buffer();
  const uint32_t options = run->options;
  auto write = [&](const char* text, int length) { return length > 0 ? pool.append_string(text, length) : 0; };
  auto write_text = [&](const std::string& text) { return write(text.c_str(), static_cast<int>(text.size())); };
  int type = p.item_type;
  uint32_t token = type == SPI_TYPE_TAG ? e.data.element : 0;
  if (type == SPI_TYPE_CHAR && p.item_length == 1) type = SPI_TYPE_TEXT;  // a lone "&"
  // 1, 2: revision marks and EDGAR tags.
  const bool update_r = options & HTX_UPDATE_EDGAR_R_TAGS, remove_edgar = options & HTX_REMOVE_EDGAR_TAGS;
  if ((update_r || remove_edgar) && type == SPI_TYPE_CHAR &&
      (std::strncmp(buffer, "&lt", 3) == 0)) {
    const int mark = xhtml_revision_mark();
    if (mark) {
      p.set_parse_position(p.item_start_x + (mark == 1 ? 7 : 8), p.item_start_y);
      if (update_r) {
        if (mark == 1) {
          if (run->redline == 0) run->redline = 1;
          run->revision = 1;
        } else {
          if (int rc = xhtml_end_revision(run); rc < 0) return rc;
        }
      } else {
        xhtml_log(run, LOG_ADVISORY,
                  mark == 1 ? "EDGAR revision '&ltR&gt' removed %s" : "EDGAR revision '&lt/R&gt' removed %s", nullptr);
      }
      return 0;
    }
  }
  if (type == SPI_TYPE_TAG && update_r && (token == T_R || token == closing(T_R))) {
    if (token == T_R) {
      if (run->redline == 0) run->redline = 1;
      run->revision = 1;
    } else if (int rc = xhtml_end_revision(run); rc < 0) {
      return rc;
    }
    e.reset_errors();
    return 0;
  }
  if (type == SPI_TYPE_TAG && remove_edgar) {
    const uint32_t open = opening(token);
    const bool mark = open == T_PAGE || open == T_R;
    const bool data = token == T_CCC || token == T_CIK || token == T_MODULE || token == T_NAME || token == T_SEGMENT ||
                      token == closing(T_CCC) || token == closing(T_CIK) || token == closing(T_MODULE) ||
                      token == closing(T_NAME) || token == closing(T_SEGMENT);
    if (is_element(token) && (mark || data)) {
      char shown[64];
      xString::trail_off(buffer, shown, sizeof shown);
      xhtml_log(run, LOG_ADVISORY, "EDGAR revision '%s' removed %s", shown);
      if (data && is_opening(token) && message_log) {
        log_entry_s at = run->entry;
        at.type = LOG_WARNING;
        message_log->add_message(&at, "%s", "There may be associated EDGAR data that was NOT removed");
      }
      e.reset_errors();
      return 0;
    }
  }
  // 3: loose content gets a paragraph of its own.
  const bool uncoded = type == SPI_TYPE_TEXT || type == SPI_TYPE_CHAR ||
                       (type == SPI_TYPE_TAG && (sgml_code::is_inline_element(token) == 1 || token == T_IMG));
  if (uncoded) {
    bool coded = false;
    for (const xhtml_entry_s& open : run->stack) coded = coded || codes_content(open.token);
    if (!coded) {
      std::string tag = run->revision
                            ? "<p style=\"margin-top:0pt; margin-bottom:0pt; -sec-ix-redline: true\">"
                            : "<p style=\"margin-top:0pt; margin-bottom:0pt\">";
      if (int rc = pool.append_string_line_ending(); rc < 0) return rc;
      if (int rc = pool.append_string_line_ending(); rc < 0) return rc;
      if (int rc = write_text(tag); rc < 0) return rc;
      run->stack.push_back(xhtml_entry_s{T_P, 0, 0, ALIGN_NONE, 1});
      if (run->revision) run->redline = 3;
      xhtml_log(run, LOG_ADVISORY, "Default paragraph (<p> code) to uncoded data %s", nullptr);
    }
    if (run->redline == 1) {
      // The span nests with the elements around it: an element that ends
      // first ends it too, and the revision is pending again.
      if (int rc = write_text("<span style=\"-sec-ix-redline: true\">"); rc < 0) return rc;
      run->stack.push_back(xhtml_entry_s{T_SPAN, p.item_start_x, p.item_start_y, ALIGN_NONE, 0, "", 1});
      run->redline = 2;
    }
  }
  // 4: entities.
  if (type == SPI_TYPE_CHAR) {
    const std::string item(buffer, static_cast<size_t>(p.item_length));
    if (item == "&amp;" || item == "&lt;" || item == "&gt;" || item == "&apos;") return write_text(item);
    if (item.compare(0, 2, "&#") == 0) {
      // A numeric reference, written in full, when XML has its character.
      const int64_t code = numeric_reference(item);
      if (code >= 0) {
        char out[32];
        std::snprintf(out, sizeof out, "&#%lld;", static_cast<long long>(code));
        return write_text(out);
      }
      if (message_log) {
        log_entry_s at = run->entry;
        at.type = LOG_ERROR;
        message_log->add_message(&at, "Bad Character: %s", item.c_str());
      }
      if (code == -2) return 0;  // a character XML cannot hold: dropped
    }
    uint32_t code = 0;
    int length = 0;
    if (character_entities::entity_to_dchar(buffer, &code, 0, &length) >= 0 && xml_char(code)) {
      char out[32];
      std::snprintf(out, sizeof out, "&#%u;", code);
      return write_text(out);
    }
    if (message_log) {
      log_entry_s at = run->entry;
      at.type = LOG_ERROR;
      message_log->add_message(&at, "Bad Character: %s", item.c_str());
    }
    // The marker shows the entity as text: its "&" escaped.
    std::string shown;
    for (char c : item) shown += c == '&' ? std::string("&amp;") : std::string(1, c);
    return write_text("<b style=\"color:red\">?BAD_CHAR '" + shown + "'?</b>");
  }
  // 5: text.
  if (type == SPI_TYPE_TEXT) {
    char where[64];
    log_make_original_position(where, -1, -1);
    text_scratch.assign(buffer, static_cast<size_t>(p.item_length));
    code_tidy_text(&run->entry, HTC_REWRITE_CHAR_ENTITIES, &text_scratch, where);
    return write_text(text_scratch);
  }
  // 6: white space and the other items that are not elements.
  const bool element_item = type == SPI_TYPE_TAG && (is_element(token) || token >= ERROR_TOKEN || token == COMMENT);
  if (!element_item) {
    html_tidy_s& tidy = *run->tidy;
    if (type == SPI_TYPE_TAG) return write_text(xhtml_safe_markup(std::string(buffer, static_cast<size_t>(p.item_length))));
    // White space as XML holds it (no control characters but line ends).
    const std::string item = xhtml_utf8(std::string(buffer, static_cast<size_t>(p.item_length)));
    if (tidy.field_depth > 0) return write_text(item);
    const bool space = type == SPI_TYPE_SPACE;
    tidy.pending_break = space && std::memchr(buffer, '\r', static_cast<size_t>(p.item_length)) ? 1 : 0;
    const bool folded = tidy.pre_depth == 0 && !tidy.preserve_space;
    if (space && folded && (options & HTX_TIDY_CODE_LINE_ENDINGS)) {
      if ((options & HTX_TIDY_CODE_WRAP) && pool.write_column > tidy.indent + run->width) {
        if (int rc = pool.append_string_line_ending(); rc < 0) return rc;
        return pool.append_pad(tidy.indent);
      }
      return write(" ", 1);
    }
    return write_text(item);
  }
  return xhtml_element(run);
}

// Step 7: one element (or comment) of the conversion.
int sgml_tools::xhtml_element(xhtml_run_s* run) {
  xStringPool& pool = *run->pool;
  sgml_parse& p = access->parse;
  sgml_element& e = access->element;
  char* buffer = access->get_item_buffer();
  const uint32_t options = run->options;
  uint32_t token = e.data.element;
  auto write_text = [&](const std::string& text) {
    return text.empty() ? 0 : pool.append_string(text.c_str(), static_cast<int>(text.size()));
  };
  auto done = [&](int rc) {
    e.reset_errors();
    return rc;
  };
  // 7.1: cells and rows left open.
  auto force_close = [&](uint32_t cell, const char* message, std::initializer_list<uint32_t> stops) -> int {
    const int cells = run->count(cell);
    if (cells == 0 || cells < run->count(T_TABLE)) return 0;
    int index = static_cast<int>(run->stack.size()) - 1;
    for (; index >= 0; --index) {
      const uint32_t at = run->stack[static_cast<size_t>(index)].token;
      if (std::find(stops.begin(), stops.end(), at) != stops.end()) break;
    }
    if (index < 0) return 0;
    xhtml_log(run, LOG_ADVISORY, message, nullptr);
    return xhtml_close_to(run, index);
  };
  if (token == T_TD || token == T_TR || token == closing(T_TR) || token == closing(T_TABLE)) {
    if (int rc = force_close(T_TD, "Table cell forced closed %s", {T_TABLE, T_TD, T_TR}); rc < 0) return done(rc);
  }
  if (token == T_TH || token == T_TR || token == closing(T_TR) || token == closing(T_TABLE)) {
    if (int rc = force_close(T_TH, "Table cell forced closed %s", {T_TABLE, T_TH, T_TR}); rc < 0) return done(rc);
  }
  if (token == T_TR || token == closing(T_TABLE)) {
    if (int rc = force_close(T_TR, "Table row forced closed %s", {T_TR, T_TABLE}); rc < 0) return done(rc);
  }
  // 7.2: block spacing. A comment is made one XML can hold first.
  if (token == COMMENT) {
    const std::string safe = xhtml_safe_markup(std::string(buffer, static_cast<size_t>(p.item_length)));
    if (static_cast<int>(safe.size()) >= access->get_item_buffer_size()) return done(0);
    std::memcpy(buffer, safe.c_str(), safe.size() + 1);
    p.item_length = static_cast<int>(safe.size());
  }
  if (token != COMMENT && is_element(token)) {
    if (int rc = code_tidy_track(run->tidy); rc < 0) return done(rc);
  }
  if (options & HTX_TIDY_CODE_BREAKS) {
    const int spaced = code_tidy_block_spacing(run->tidy);
    if (spaced < 0) return done(spaced);
    if (spaced == 1) return done(0);
    run->entry.sx = run->entry.ex = pool.write_column;
    run->entry.sy = run->entry.ey = pool.write_line;
  }
  if (token == COMMENT) return done(pool.append_string(buffer, p.item_length));
  // 7.3, 7.4: error reports; unreadable tags go.
  if (message_log && (options & HTX_REPORT_TAG_ERRORS)) code_tidy_report_tag_errors(&run->entry, 0);
  if (message_log && (options & HTX_REPORT_CSS_ERRORS)) code_tidy_report_css_errors(&run->entry, 0);
  // An element of a declared namespace (Inline XBRL's, say) that the
  // XHTML model does not know is kept, its tag written in XML form; it
  // nests on the element stack like the others.
  if (int kept = xhtml_keep_prefixed(run); kept != 0) return done(kept < 0 ? kept : 0);
  if (token >= ERROR_TOKEN) return done(0);
  char shown[64];
  xString::trail_off(buffer, shown, sizeof shown);
  // 7.5: the alignment and redline carrier inherited from the open elements.
  int inherited = ALIGN_NONE, carried = 0;
  for (const xhtml_entry_s& open : run->stack) {
    if (!inherited && open.align) inherited = open.align;
    if (!carried && open.carrier) carried = 1;
  }
  // 7.6: a paragraph ends before a block.
  if (run->count(T_P) > 0 && (sgml_code::is_body_container_element(token) == 1 || token == T_HR ||
                              token == closing(T_BODY) || token == closing(T_HTML))) {
    xhtml_log(run, LOG_ADVISORY, "Paragraph forced closed %s", nullptr);
    if (int rc = xhtml_close_paragraph(run); rc < 0) return done(rc);
  }
  // 7.7: presentational attributes as CSS. An end tag is never empty
  // ("</b/>" is an end tag).
  if (!is_opening(token)) e.data.flags = static_cast<uint16_t>(e.data.flags & ~SGML_DATA_EMPTY_TAG);
  e.normalize_to_css(0);
  e.normalize_errors();
  char value[1024] = "";
  const int own_align = e.get_parameter(A_ALIGN, value, sizeof value) >= 0 ? align_of(value) : ALIGN_NONE;
  const bool has_align = e.get_parameter(A_ALIGN, value, sizeof value) >= 0 && value[0];
  uint32_t word = 0;
  const bool margin_left_set =
      sgml_element::get_parameter(&e.data, P_MARGIN_LEFT, &word) >= 0 && sgml_element::is_actual_measurement(word);
  const bool margin_right_set =
      sgml_element::get_parameter(&e.data, P_MARGIN_RIGHT, &word) >= 0 && sgml_element::is_actual_measurement(word);
  // 7.8: a block carries a pending revision.
  if (run->redline == 1 && !carried && is_opening(token) &&
      (sgml_code::is_block_element(token) == 1 || sgml_code::is_body_container_element(token) == 1)) {
    css(&e, "-sec-ix-redline: true");
    carried = 2;
    run->redline = 3;
  }
  // 7.9: the element rules.
  int record_align = ALIGN_NONE;
  const bool block = sgml_code::is_block_element(token) == 1;
  auto drop = [&](int level, const char* message, bool trim) {
    if (trim) pool.trim();
    xhtml_log(run, level, message, nullptr);
    return done(0);
  };
  auto adjust_margins = [&](int align, const char* what) {
    const bool left = align == ALIGN_RIGHT || align == ALIGN_CENTER;
    const bool right = align == ALIGN_LEFT || align == ALIGN_CENTER;
    if (right) {
      if (margin_right_set) {
        const std::string message = std::string("Adjusted right margin of ") + what + " %s";
        xhtml_log(run, LOG_WARNING, message.c_str(), nullptr);
      }
      css(&e, "margin-right: auto");
    }
    if (left) {
      if (margin_left_set) {
        const std::string message = std::string("Adjusted left margin of ") + what + " %s";
        xhtml_log(run, LOG_WARNING, message.c_str(), nullptr);
      }
      css(&e, "margin-left: auto");
    }
  };
  switch (token) {
    case T_A: {
      char anchor[1024] = "";
      if (e.get_parameter(A_NAME, anchor, sizeof anchor) < 0 || !anchor[0]) {
        anchor[0] = 0;
        if (e.get_parameter(A_ID, anchor, sizeof anchor) < 0) anchor[0] = 0;
      }
      // An anchor that is also a link stays a link.
      char href[16] = "";
      const bool link = e.get_parameter(A_HREF, href, sizeof href) >= 0;
      if (anchor[0] && !link) {
        const std::string id = anchor;
        e.clear_element(T_SPAN);
        e.set_parameter(A_ID, id.c_str());
        token = T_SPAN;
        run->span_anchor = 1;
      }
      break;
    }
    case closing(T_A):
      if (run->span_anchor) {
        e.clear_element(closing(T_SPAN));
        token = closing(T_SPAN);
        run->span_anchor = 0;
      }
      break;
    case T_BODY:
      // The body is open from the header on, and stays so to the end.
      return drop(LOG_WARNING, "Document already as a body, removed extra <body> tag %s", true);
    case T_HTML:
      if (run->html_open)
        return drop(LOG_WARNING, "Document already as <html> tag, removed extra <html> tag %s", true);
      break;
    case T_LINK:
      return drop(LOG_WARNING, "Document <link> is out of context and has been removed %s", false);
    case T_META:
      return drop(LOG_WARNING, "Document <meta> is out of context and has been removed %s", false);
    case T_TITLE:
      xhtml_log(run, LOG_WARNING, "Document <title> is out of context and has been removed %s", nullptr);
      if (message_log) {
        log_entry_s at = run->entry;
        at.type = LOG_ADVISORY;
        message_log->add_message(&at, "%s", "If there is text in the <title> it was not removed");
      }
      return done(0);
    case closing(T_LINK):
      return drop(LOG_WARNING, "Document </link> is out of context and has been removed %s", false);
    case closing(T_META):
      return drop(LOG_WARNING, "Document </meta> is out of context and has been removed %s", false);
    case closing(T_TITLE):
      return drop(LOG_WARNING, "Document </title> is out of context and has been removed %s", false);
    case T_BR: {
      uint32_t clear = 0;
      if (run->stack.empty() && sgml_element::get_parameter(&e.data, P_CLEAR, &clear) >= 0 &&
          sgml_element::is_pt_keyword(clear)) {
        char kind[64] = "";
        e.pv_to_string(clear, kind, sizeof kind, P_CLEAR);
        xhtml_log(run, LOG_ADVISORY, "<br> with float clear changed to <div> with clear %s", nullptr);
        const std::string tag = std::string("<div style=\"clear: ") + kind + "\"></div>";
        return done(write_text(tag));
      }
      bool live = false;
      for (int i = 0; i < e.data.parameter_count; ++i) {
        sgml_parameter_s& slot = e.data.parameters[i];
        if (!slot.token || (slot.flags & SGML_PARAM_DELETED)) continue;
        live = true;
        slot.flags |= SGML_PARAM_DELETED;
      }
      if (live) xhtml_log(run, LOG_WARNING, "Attributes and parameters removed from <br> tag %s", nullptr);
      e.scrub_parameters(2);
      break;
    }
    case closing(T_BR):
    case closing(T_HR):
    case closing(T_IMG):
      return done(0);
    case T_CENTER:
      e.data.element = T_DIV;
      token = T_DIV;
      css(&e, "text-align: center");
      record_align = ALIGN_CENTER;
      break;
    case closing(T_CENTER):
      e.data.element = closing(T_DIV);
      token = closing(T_DIV);
      break;
    case T_DIV:
      if (has_align && own_align) {
        const std::string declaration = std::string("text-align: ") + align_name(own_align);
        css(&e, declaration.c_str());
        record_align = own_align;
      } else if (has_align) {
        const std::string declaration = std::string("text-align: ") + value;
        css(&e, declaration.c_str());
      }
      break;
    case T_FONT:
      e.data.element = T_SPAN;
      token = T_SPAN;
      break;
    case closing(T_FONT):
    case closing(T_S):
    case closing(T_STRIKE):
    case closing(T_U):
      e.data.element = closing(T_SPAN);
      token = closing(T_SPAN);
      break;
    case T_S:
    case T_STRIKE:
      e.data.element = T_SPAN;
      token = T_SPAN;
      css(&e, "text-decoration-line: line-through");
      break;
    case T_U:
      e.data.element = T_SPAN;
      token = T_SPAN;
      css(&e, "text-decoration: underline");
      break;
    case T_HR:
      xhtml_rule_hr();
      break;
    case T_IMG:
      xhtml_rule_img(own_align);
      break;
    case T_TABLE: {
      const int align = own_align ? own_align : inherited;
      if (align == ALIGN_LEFT) css(&e, "float: left");
      if (align == ALIGN_RIGHT) css(&e, "float: right");
      if (align == ALIGN_CENTER) adjust_margins(ALIGN_CENTER, "table");
      break;
    }
    case closing(T_BODY):
      // The ends of the body and the document are written once, at the end
      // of the document: whatever follows them stays inside the body.
      if (run->body_closed || run->html_closed)
        return drop(LOG_WARNING, "Document body already closed, removed extra </body> tag %s", true);
      if (int rc = xhtml_close_all(run); rc < 0) return done(rc);
      run->body_closed = 1;
      return done(0);
    case closing(T_HTML):
      if (run->html_closed) return drop(LOG_WARNING, "Document html already closed, removed extra </html> tag %s", false);
      if (!run->body_closed) {
        if (int rc = xhtml_close_all(run); rc < 0) return done(rc);
        xhtml_log(run, LOG_WARNING, "Corrected missing </body> tag %s", nullptr);
        run->body_closed = 2;
      }
      run->html_closed = 1;
      return done(0);
    default:
      if (is_opening(token) && has_align && own_align) {
        const std::string declaration = std::string("text-align: ") + align_name(own_align);
        css(&e, declaration.c_str());
        if (block) record_align = own_align;
      } else if (is_opening(token) && block && inherited) {
        adjust_margins(inherited, "block");
      }
      break;
  }
  // 7.10: the element stack.
  bool pushed = false;
  if (is_element(token) && !is_empty_kind(opening(token)) &&
      !sgml_element::is_empty_element(&e.data)) {
    if (is_opening(token)) {
      run->stack.push_back(xhtml_entry_s{token, p.item_start_x, p.item_start_y, record_align, carried == 2 ? 1 : 0});
      pushed = true;
    } else {
      int index = static_cast<int>(run->stack.size()) - 1;
      while (index >= 0 && run->stack[static_cast<size_t>(index)].token != opening(token)) --index;
      if (index < 0) {
        xhtml_log(run, LOG_ERROR, "Unmatched close tag %s %s", shown);
        return done(0);
      }
      if (int rc = xhtml_close_to(run, index + 1); rc < 0) return done(rc);
      const xhtml_entry_s top = run->stack.back();
      run->stack.pop_back();
      if ((top.carrier || top.redline_span) && run->redline != 0) run->redline = 1;
    }
  }
  // 7.11: the element as XHTML.
  if (is_opening(token)) sgml_data::delete_parameter(&e.data, A_ALIGN, 0);
  sgml_data::normalize_duplicates(&e.data);  // XML holds an attribute once
  drop_non_xml_attribute_names(&e.data, &access->element);
  // An end tag is the name alone.
  if (!is_opening(token)) {
    char name[DTD_NAME_BUFFER] = "";
    e.token_to_element(opening(token), name);
    if (name[0]) return done(write_text(std::string("</") + name + ">"));
  }
  // The tag goes through a pool of its own: the document's characters in
  // its attribute values are written in the result's encoding.
  if (run->tag.get_pool_size() > 0) run->tag.reset();
  if (e.element_to_string(&run->tag, 0) < 0) {
    if (pushed) run->stack.pop_back();
    xhtml_log(run, LOG_WARNING, "Unknown (HTML) tag removed '%s' %s", shown);
    return done(0);
  }
  const int length = run->tag.get_pool_size();
  const char* written = length > 0 ? run->tag.get_string_pointer(0) : "";
  bool plain = true;  // printable ASCII (and line ends) only
  for (int i = 0; i < length && plain; ++i) {
    const unsigned char c = static_cast<unsigned char>(written[i]);
    plain = c < 0x80 && (c >= 0x20 || c == '\t' || c == '\r' || c == '\n');
  }
  if (plain) return done(length > 0 ? pool.append_string(written, length) : 0);
  return done(write_text(xhtml_utf8(std::string(written, static_cast<size_t>(length)))));
}

namespace {

// An attribute value as XML writes it between double quotes: "&" that
// starts no reference, "<" and the quote escaped.
std::string xml_attribute_value(const std::string& value) {
  std::string out;
  for (size_t i = 0; i < value.size(); ++i) {
    const char c = value[i];
    if (c == '<') {
      out += "&lt;";
    } else if (c == '"') {
      out += "&quot;";
    } else if (c == '&') {
      size_t j = i + 1;
      if (j < value.size() && value[j] == '#') {
        ++j;
        const bool hex = j < value.size() && (value[j] == 'x' || value[j] == 'X');
        if (hex) ++j;
        const size_t digits = j;
        while (j < value.size() && (hex ? std::isxdigit(static_cast<unsigned char>(value[j])) != 0
                                        : std::isdigit(static_cast<unsigned char>(value[j])) != 0))
          ++j;
        if (j == digits) j = i + 1;
      } else {
        while (j < value.size() && name_char(value[j])) ++j;
      }
      bool reference = j > i + 1 && j < value.size() && value[j] == ';';
      const std::string entity = reference ? value.substr(i, j - i + 1) : "";
      if (reference && value[i + 1] == '#') {
        reference = numeric_reference(entity) >= 0;
      } else if (reference && entity != "&amp;" && entity != "&lt;" && entity != "&gt;" && entity != "&apos;" &&
                 entity != "&quot;") {
        // A name XML does not define: HTML's as its character, any other
        // as text.
        uint32_t code = 0;
        int length = 0;
        if (character_entities::entity_to_dchar(entity.c_str(), &code, 0, &length) >= 0 && xml_char(code)) {
          out += "&#" + std::to_string(code) + ";";
          i = j;
          continue;
        }
        reference = false;
      }
      out += reference ? "&" : "&amp;";
    } else if (static_cast<unsigned char>(c) < 0x20 && c != '\t') {
      out += ' ';
    } else {
      out += c;
    }
  }
  return out;
}

}  // namespace

// A tag of a declared namespace prefix: 1 when it was handled (written,
// or dropped as an unmatched end), 0 when it is not one, or an error.
int sgml_tools::xhtml_keep_prefixed(xhtml_run_s* run) {
  sgml_parse& p = access->parse;
  const std::string tag(access->get_item_buffer(), static_cast<size_t>(p.item_length));
  if (tag.size() < 3 || tag[0] != '<') return 0;
  const bool closing_tag = tag[1] == '/';
  const size_t start = closing_tag ? 2 : 1;
  const size_t length = xml_name_at(tag, start);
  const std::string name = tag.substr(start, length);
  const size_t colon = name.find(':');
  auto declared = [&](const std::string& prefix) {
    return std::find(run->prefixes.begin(), run->prefixes.end(), prefix) != run->prefixes.end();
  };
  if (length == 0 || colon == std::string::npos || !declared(name.substr(0, colon))) return 0;
  xStringPool& pool = *run->pool;
  if (closing_tag) {
    int index = static_cast<int>(run->stack.size()) - 1;
    while (index >= 0 && run->stack[static_cast<size_t>(index)].name != name) --index;
    if (index < 0) {
      char shown[64];
      xString::trail_off(tag.c_str(), shown, sizeof shown);
      xhtml_log(run, LOG_ERROR, "Unmatched close tag %s %s", shown);
      return 1;
    }
    if (int rc = xhtml_close_to(run, index + 1); rc < 0) return rc;
    run->stack.pop_back();
    const std::string end = "</" + name + ">";
    if (int rc = pool.append_string(end.c_str(), static_cast<int>(end.size())); rc < 0) return rc;
    return 1;
  }
  // The attributes, each once, with a declared prefix (or xml, xmlns).
  std::string out = "<" + name;
  std::vector<std::string> seen;
  size_t i = start + length;
  bool empty = false;
  while (i < tag.size()) {
    const char c = tag[i];
    if (c == '>') break;
    if (c == '/') {
      if (i + 1 < tag.size() && tag[i + 1] == '>') empty = true;
      ++i;
      continue;
    }
    const size_t n = xml_name_at(tag, i);
    if (n == 0) {
      ++i;
      continue;
    }
    const std::string attribute = tag.substr(i, n);
    i += n;
    while (i < tag.size() && std::isspace(static_cast<unsigned char>(tag[i]))) ++i;
    std::string value = attribute;
    if (i < tag.size() && tag[i] == '=') {
      ++i;
      while (i < tag.size() && std::isspace(static_cast<unsigned char>(tag[i]))) ++i;
      if (i < tag.size() && (tag[i] == '"' || tag[i] == '\'')) {
        const char quote = tag[i++];
        const size_t end = tag.find(quote, i);
        value = tag.substr(i, end == std::string::npos ? std::string::npos : end - i);
        i = end == std::string::npos ? tag.size() : end + 1;
      } else {
        const size_t begin = i;
        while (i < tag.size() && !std::isspace(static_cast<unsigned char>(tag[i])) && tag[i] != '>') ++i;
        value = tag.substr(begin, i - begin);
      }
    }
    const size_t at = attribute.find(':');
    const std::string prefix = at == std::string::npos ? "" : attribute.substr(0, at);
    const bool allowed = prefix.empty() || prefix == "xml" || prefix == "xmlns" || declared(prefix);
    if (!allowed || attribute == "xmlns" || prefix == "xmlns" ||
        std::find(seen.begin(), seen.end(), attribute) != seen.end())
      continue;
    seen.push_back(attribute);
    out += " " + attribute + "=\"" + xml_attribute_value(value) + "\"";
  }
  out = xhtml_utf8(out) + (empty ? "/>" : ">");
  if (int rc = pool.append_string(out.c_str(), static_cast<int>(out.size())); rc < 0) return rc;
  if (!empty) run->stack.push_back(xhtml_entry_s{0, p.item_start_x, p.item_start_y, ALIGN_NONE, 0, name});
  return 1;
}

// A style sheet's text (or an attribute value) as XML character data:
// "&" and "<" (and in a value the quote) escaped, characters past ASCII as
// numeric references, control characters dropped.
std::string sgml_tools::xhtml_style_text(const char* text, bool attribute) {
  const std::string source(text);
  std::string out;
  for (size_t i = 0; i < source.size();) {
    const unsigned char byte = static_cast<unsigned char>(source[i]);
    int length = 1;
    if (byte == '&') {
      out += "&amp;";
    } else if (byte == '<') {
      out += "&lt;";
    } else if (byte == '"' && attribute) {
      out += "&quot;";
    } else if (byte == '>' && out.size() >= 2 && out.compare(out.size() - 2, 2, "]]") == 0) {
      out += "&gt;";  // "]]>" may not stand in character data
    } else if (byte >= 0x80) {
      char piece[16];
      std::snprintf(piece, sizeof piece, "&#%d;", code_point_at(source, i, &length));
      out += piece;
    } else if (byte == '\n') {
      if (i == 0 || source[i - 1] != '\r') out += '\r';
    } else if (byte >= 0x20 || byte == '\t' || byte == '\r') {
      out += static_cast<char>(byte);
    }
    i += static_cast<size_t>(length);
  }
  return out;
}

// Markup that is not an element, as XML can hold it: a comment without
// "--" inside, CDATA as it is; declarations and processing instructions
// (out of place in a body) go; anything else, a tag cut short say, is text.
std::string sgml_tools::xhtml_safe_markup(const std::string& source) {
  const std::string text = xhtml_utf8(source);
  auto ends_with = [&](const char* end) {
    const size_t n = std::strlen(end);
    return text.size() >= n && text.compare(text.size() - n, n, end) == 0;
  };
  if (text.rfind("<!--", 0) == 0 && text.size() >= 7 && ends_with("-->")) {
    std::string inside = text.substr(4, text.size() - 7);
    for (size_t at; (at = inside.find("--")) != std::string::npos;) inside.replace(at, 2, "- -");
    if (!inside.empty() && inside.back() == '-') inside += ' ';
    return "<!--" + inside + "-->";
  }
  if (text.rfind("<![CDATA[", 0) == 0 && ends_with("]]>") && text.find("]]>") == text.size() - 3) return text;
  if ((text.rfind("<!", 0) == 0 || text.rfind("<?", 0) == 0) && ends_with(">")) return "";
  std::string out;
  for (char c : text) out += c == '<' ? std::string("&lt;") : c == '&' ? std::string("&amp;") : c == '>' ? std::string("&gt;") : std::string(1, c);
  return out;
}

// Text written as it stands (the clean head, comments, kept tags) in the
// result's encoding: each character of the document as UTF-8, control
// characters dropped.
std::string sgml_tools::xhtml_utf8(const std::string& text) const {
  std::string out;
  out.reserve(text.size());
  for (size_t i = 0; i < text.size();) {
    const unsigned char byte = static_cast<unsigned char>(text[i]);
    if (byte < 0x80) {
      // Control characters XML cannot hold go.
      if (byte >= 0x20 || byte == '\t' || byte == '\r' || byte == '\n') out += static_cast<char>(byte);
      ++i;
      continue;
    }
    int length = 1;
    const uint32_t code = static_cast<uint32_t>(code_point_at(text, i, &length));
    if (code < 0x800) {
      out += static_cast<char>(0xC0 | (code >> 6));
    } else if (code < 0x10000) {
      out += static_cast<char>(0xE0 | (code >> 12));
      out += static_cast<char>(0x80 | ((code >> 6) & 0x3F));
    } else {
      out += static_cast<char>(0xF0 | (code >> 18));
      out += static_cast<char>(0x80 | ((code >> 12) & 0x3F));
      out += static_cast<char>(0x80 | ((code >> 6) & 0x3F));
    }
    out += static_cast<char>(0x80 | (code & 0x3F));
    i += static_cast<size_t>(length);
  }
  return out;
}

// The end of a revision: its span (with what opened inside it) is closed.
int sgml_tools::xhtml_end_revision(xhtml_run_s* run) {
  if (run->redline == 2) {
    int index = static_cast<int>(run->stack.size()) - 1;
    while (index >= 0 && !run->stack[static_cast<size_t>(index)].redline_span) --index;
    if (index >= 0) {
      if (int rc = xhtml_close_to(run, index); rc < 0) return rc;
    }
  }
  run->redline = 0;
  run->revision = 0;
  return 0;
}

// Text as the document wrote it (a title) made character data: named
// entities as numeric references (XML's five kept), numeric ones checked,
// a "&" that starts none escaped, markup characters escaped.
std::string sgml_tools::xhtml_text_content(const std::string& raw) {
  std::string out;
  for (size_t i = 0; i < raw.size(); ++i) {
    const char c = raw[i];
    if (c == '<') {
      out += "&lt;";
    } else if (c == '>') {
      out += "&gt;";
    } else if (c == '&') {
      const size_t semicolon = raw.find(';', i);
      const std::string entity = semicolon != std::string::npos && semicolon - i <= 32 ? raw.substr(i, semicolon - i + 1) : "";
      uint32_t code = 0;
      int length = 0;
      if (entity == "&amp;" || entity == "&lt;" || entity == "&gt;" || entity == "&apos;" || entity == "&quot;") {
        out += entity;
        i = semicolon;
      } else if (!entity.empty() && entity[1] == '#') {
        const int64_t value = numeric_reference(entity);
        if (value >= 0) out += "&#" + std::to_string(value) + ";";
        i = semicolon;
      } else if (!entity.empty() && character_entities::entity_to_dchar(entity.c_str(), &code, 0, &length) >= 0 &&
                 xml_char(code)) {
        out += "&#" + std::to_string(code) + ";";
        i = semicolon;
      } else {
        out += "&amp;";
      }
    } else if (static_cast<unsigned char>(c) >= 0x20 || c == '\t' || c == '\r' || c == '\n') {
      out += c;
    }
  }
  return out;
}

// The clean head in the result's form: its title character data, its
// comments ones XML can hold, the document's characters in UTF-8.
int sgml_tools::drop_open_comments(html_header* header) {
  // The item buffer is made for the first comment of the head: most heads
  // have none, and it is as large as the longest item may be.
  std::vector<char> item;
  std::erase_if(header->components, [&](const hh_component_s& c) {
    if (c.token != TOKEN_MARKUP_COMMENT) return false;
    if (item.empty()) item.assign(static_cast<size_t>(access->get_item_buffer_size()) + 1, 0);
    const int rc = access->parse.get_tag_at_position(c.start_column, c.start_line, item.data(),
                                                     static_cast<int>(item.size()) - 1);
    const int length = access->parse.item_length;
    return rc < 0 || length < 7 || std::memcmp(item.data() + length - 3, "-->", 3) != 0;
  });
  return 0;
}

namespace {

// Where `needle` first stands outside comments, from `from`; npos if not.
size_t find_markup(const std::string& text, const char* needle, size_t from = 0) {
  const size_t length = std::strlen(needle);
  for (size_t i = from; i < text.size();) {
    if (text.compare(i, 4, "<!--") == 0) {
      const size_t end = text.find("-->", i + 4);
      if (end == std::string::npos) return std::string::npos;
      i = end + 3;
      continue;
    }
    if (text.compare(i, length, needle) == 0) return i;
    ++i;
  }
  return std::string::npos;
}

}  // namespace

std::string sgml_tools::xhtml_clean_head(const std::string& written) {
  std::string text = written;
  // The head's own tags, never words inside the comments written before it.
  const size_t open = find_markup(text, "<title>");
  const size_t close = open == std::string::npos ? std::string::npos : text.find("</title>", open);
  if (open != std::string::npos && close != std::string::npos && close > open) {
    const size_t start = open + 7;
    text = text.substr(0, start) + xhtml_text_content(text.substr(start, close - start)) + text.substr(close);
  }
  // The comments stand between the html start tag and the head: only
  // whole ones stay there.
  std::string out;
  const size_t html = find_markup(text, "<html");
  const size_t region = html == std::string::npos ? std::string::npos : text.find('>', html);
  const size_t head = std::min(find_markup(text, "<head>"), text.size());
  if (region == std::string::npos || region >= head) {
    out = text;
  } else {
    out = text.substr(0, region + 1);
    if (region + 1 < text.size() && text[region + 1] == '\r') out += '\r';
    for (size_t i = region + 1; i < head;) {
      const size_t comment = text.find("<!--", i);
      if (comment == std::string::npos || comment >= head) break;
      const size_t end = text.find("-->", comment + 4);
      if (end == std::string::npos || end + 3 > head) break;
      out += xhtml_safe_markup(text.substr(comment, end + 3 - comment));
      out += '\r';
      i = end + 3;
    }
    out += text.substr(head);
  }
  // The body start tag opens the content (a document may write it "<body/>").
  const size_t body = out.rfind("<body");
  const size_t body_end = body == std::string::npos ? std::string::npos : out.find('>', body);
  if (body_end != std::string::npos && body_end > body && out[body_end - 1] == '/') {
    size_t cut = body_end - 1;
    while (cut > body && out[cut - 1] == ' ') --cut;
    out.erase(cut, body_end - cut);
  }
  return xhtml_utf8(out);
}

// One CSS declaration into the current element.
int sgml_tools::css(sgml_element* element, const char* declaration) {
  uint32_t word = 0;
  return element->css_string_to_declaration(declaration, &word, nullptr, 1);
}

// HR: its size, shade and colour as CSS.
void sgml_tools::xhtml_rule_hr() {
  sgml_element& e = access->element;
  uint32_t word = 0;
  int size = 0;
  if (sgml_element::get_parameter(&e.data, A_SIZE, &size) >= 0) {
    if (sgml_element::get_parameter(&e.data, P_HEIGHT, &word) < 0) {
      char declaration[64];
      std::snprintf(declaration, sizeof declaration, "height: %dpx", size);
      css(&e, declaration);
    }
    sgml_data::delete_parameter(&e.data, A_SIZE, 0);
  }
  char color[256] = "";
  if (e.get_parameter(A_COLOR, color, sizeof color) >= 0 && color[0] &&
      sgml_element::get_parameter(&e.data, P_COLOR, &word) < 0) {
    const std::string declaration = std::string("color: ") + color;
    css(&e, declaration.c_str());
  }
  if (e.get_parameter(A_NOSHADE, color, sizeof color) >= 0) {
    sgml_data::delete_parameter(&e.data, A_NOSHADE, 0);
    if (sgml_element::get_parameter(&e.data, P_HEIGHT, &word) < 0) css(&e, "height: 2px");
    char fore[256] = "", back[256] = "";
    const bool has_fore = e.get_color_string(P_COLOR, fore) >= 0 && fore[0];
    const bool has_back = e.get_color_string(P_BACKGROUND_COLOR, back) >= 0 && back[0];
    if (!has_fore && !has_back) {
      css(&e, "color: #808080");
      css(&e, "background-color: #808080");
    } else if (!has_fore) {
      const std::string declaration = std::string("color: ") + back;
      css(&e, declaration.c_str());
    } else if (!has_back) {
      const std::string declaration = std::string("background-color: ") + fore;
      css(&e, declaration.c_str());
    }
    if (!e.is_border_defined()) css(&e, "border-width: 0");
  }
  sgml_data::delete_parameter(&e.data, A_COLOR, 0);
}

// IMG: alignment as float or vertical alignment, a border as CSS, an ALT.
void sgml_tools::xhtml_rule_img(int align) {
  sgml_element& e = access->element;
  char value[256] = "";
  uint32_t word = 0;
  if (e.get_parameter(A_ALIGN, value, sizeof value) >= 0) {
    std::string keyword(value);
    for (char& c : keyword)
      if (c >= 'A' && c <= 'Z') c = static_cast<char>(c + 32);
    if (align == ALIGN_LEFT) {
      css(&e, "float: left");
      if (!(sgml_element::get_parameter(&e.data, P_PADDING_RIGHT, &word) >= 0 &&
            sgml_element::is_actual_measurement(word)))
        css(&e, "padding-right: 3px");
    } else if (align == ALIGN_RIGHT) {
      css(&e, "float: right");
      if (!(sgml_element::get_parameter(&e.data, P_PADDING_LEFT, &word) >= 0 &&
            sgml_element::is_actual_measurement(word)))
        css(&e, "padding-left: 3px");
    } else if (keyword == "top" || keyword == "bottom" || keyword == "middle" || keyword == "center") {
      const std::string declaration = "vertical-align: " + (keyword == "center" ? std::string("middle") : keyword);
      css(&e, declaration.c_str());
    }
    sgml_data::delete_parameter(&e.data, A_ALIGN, 0);
  }
  if (e.get_parameter(A_ALT, value, sizeof value) < 0) e.set_parameter(A_ALT, "");
  int border = 0;
  if (sgml_element::get_parameter(&e.data, A_BORDER, &border) >= 0 ||
      (e.get_parameter(A_BORDER, value, sizeof value) >= 0)) {
    if (border < 0) border = 1;
    char declaration[128];
    std::snprintf(declaration, sizeof declaration, "border: %dpx solid black", border);
    css(&e, declaration);
    sgml_data::delete_parameter(&e.data, A_BORDER, 0);
  }
}
