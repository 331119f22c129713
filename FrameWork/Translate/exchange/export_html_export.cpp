// The HTML export's writer: the body of the open document read item by item
// and written cleaned (hidden elements, inline XBRL headers, revisions, page
// breaks, images, striping, comments and IDs as the options say), with the
// tags laid out on lines and an optional HTML frame around it.
#include <cstdio>
#include <cstring>
#include <memory>
#include <string>
#include <vector>

#include "FrameWork/SGML/core/dtd.h"
#include "FrameWork/SGML/core/sgml_code.h"
#include "FrameWork/SGML/core/sgml_field.h"
#include "FrameWork/SGML/html/html_header.h"
#include "FrameWork/SGML/html/html_page_break.h"
#include "FrameWork/Support/core/result_codes.h"
#include "FrameWork/Support/documents/mapped_data.h"
#include "FrameWork/Translate/exchange/export_html.h"

namespace {

// Builds cleaned HTML from an open document in one string and adds it to a pool once the whole
// pass has succeeded. export_data makes sure of a document and a DTD, then runs an ehx_writer: run
// finds the body and writes the optional frame, and walk reads the items between. walk copies
// text, skips hidden parts and passes the remaining tags to tag, which applies the options, has
// layout place the line ends and writes the element. All of them share the parser's position and
// access.element, which the next item read replaces, so a tag has to be finished before reading
// on.
constexpr uint32_t EHX_START = 0x10000000u, EHX_END = 0x20000000u, EHX_KIND = 0xF0000000u;
constexpr uint32_t EHX_COMMENT = 0x40000001u;
constexpr uint32_t EHX_HTML = 0x10000039u, EHX_HEAD = 0x10000036u, EHX_TITLE = 0x10000076u,
                   EHX_BODY = 0x10000011u, EHX_SPAN = 0x10000066u, EHX_IMG = 0x1000003Cu,
                   EHX_TABLE = 0x1000006Du, EHX_TR = 0x10000077u, EHX_TD = 0x1000006Fu, EHX_TH = 0x10000073u,
                   EHX_DEL = 0x1000001Eu, EHX_INS = 0x1000003Eu, EHX_R = 0x10000132u;
constexpr uint32_t EHX_A_ID = 0x300000B1u, EHX_A_SRC = 0x30000145u, EHX_A_CITE = 0x30000080u,
                   EHX_A_BGCOLOR = 0x30000077u;
constexpr uint32_t EHX_P_DISPLAY = 0x70000065u, EHX_P_BORDER_COLLAPSE = 0x70000024u,
                   EHX_P_BACKGROUND_COLOR = 0x70000016u, EHX_P_COLOR = 0x70000051u,
                   EHX_P_FONT_FAMILY = 0x70000072u, EHX_P_FONT_SIZE = 0x70000076u, EHX_P_FONT_WEIGHT = 0x70000082u;
constexpr uint32_t EHX_KEYWORD_CLASS = 0x38000000u, EHX_CLASS_MASK = 0xF8000000u;
constexpr uint32_t EHX_DISPLAY_NONE = 14, EHX_KEYWORD_NONE = 246;
constexpr int EHX_TAG_SIZE = 0x10000;

// The top four bits tell a start tag from an end tag and the rest names the element: EHX_TABLE,
// 0x1000006D, has the end form 0x2000006D.
uint32_t ehx_open_form(uint32_t token) { return (token & ~EHX_KIND) | EHX_START; }
uint32_t ehx_close_form(uint32_t token) { return (token & ~EHX_KIND) | EHX_END; }
bool ehx_is_start(uint32_t token) { return (token & EHX_KIND) == EHX_START; }
bool ehx_is_end(uint32_t token) { return (token & EHX_KIND) == EHX_END; }

bool ehx_display_none(sgml_element& element) {
  uint32_t word = 0;
  if (sgml_element::get_parameter(&element.data, EHX_P_DISPLAY, &word) != 0) return false;
  // The class bits are compared as well, because the low 16 bits alone could belong to a value of
  // another class. 0x3800000E passes: its class is 0x38000000 and its low part is 14.
  return (word & EHX_CLASS_MASK) == EHX_KEYWORD_CLASS &&
         ((word & 0xFFFF) == EHX_DISPLAY_NONE || (word & 0xFFFF) == EHX_KEYWORD_NONE);
}

// A source that names a scheme, a drive or a root is kept as it is.
bool ehx_is_full_path(const char* source) {
  if (source[0] == '/' || source[0] == '\\') return true;
  // Only a colon before the first separator counts: "C:\a.png" is complete, while "img/a:b.png" is
  // still relative.
  for (const char* c = source; *c && *c != '/' && *c != '\\'; ++c)
    if (*c == ':') return true;
  return false;
}

bool ehx_is_space(char c) { return c == ' ' || c == '\t' || c == '\r' || c == '\n'; }

// The document's line ends (a CR) are written as CR LF.
void ehx_append_lines(std::string* out, const char* text, size_t length) {
  for (size_t i = 0; i < length; ++i) {
    *out += text[i];
    if (text[i] == '\r' && (i + 1 >= length || text[i + 1] != '\n')) *out += '\n';
  }
}

// The one walk of an export: its options, the document's access, the text
// written so far and the state between items.
class ehx_writer {
 public:
  // The span takes its DTD from the access here, so the access must have one before a writer is
  // made. The options and the access are held by reference and have to outlive the writer.
  ehx_writer(const export_html_s& o, sgml_access& a) : options(o), access(a), span(a.get_dtd()) {
    breaks.set_sgml_access(&access);
  }

  int run(mapped_data* document);
  std::string out;

 private:
  int write_head(const char* title);
  int walk();
  int tag(uint32_t token, const char* item);
  int skip_element(uint32_t token);
  int skip_through(const char* last);
  int page_break_comment(const char* item, bool* handled);
  void layout(uint32_t token);
  void line_ends(int count, int blanks);
  void write_directive(const char* text);
  int write_element(sgml_element& element);
  int compose(uint32_t token);

  const export_html_s& options;
  sgml_access& access;
  // Scratch element for the tags the writer adds itself, so that access.element keeps the tag
  // being handled.
  sgml_element span;
  html_stack stack;
  html_page_break breaks;
  std::string image_base;
  // An ID taken off its tag, waiting to be written as a directive before the next text that is not
  // white space.
  std::string pending;
  // Inline elements whose VTQ directive is written after their end tag.
  std::vector<uint32_t> vtq_open;
  // Set when the source's white space contains a line end; layout then adds nothing until a table,
  // block or head element closes.
  bool layout_suspended = false;
};

// White space at the end of the output is removed first, so repeated calls do not pile up empty
// lines. After "a \r\n", a call with 1 and 4 leaves "a\r\n" followed by four blanks.
void ehx_writer::line_ends(int count, int blanks) {
  while (!out.empty() && ehx_is_space(out.back())) out.pop_back();
  for (int i = 0; i < count; ++i) out += "\r\n";
  out.append(static_cast<size_t>(blanks), ' ');
}

int ehx_writer::write_element(sgml_element& element) {
  // The 64 KiB buffer lives on the heap to spare the stack, and a failed allocation becomes
  // ERROR_MEMORY instead of an exception.
  std::unique_ptr<char[]> text(new (std::nothrow) char[EHX_TAG_SIZE]);
  if (!text) return ERROR_MEMORY;
  text[0] = 0;
  const int result = element.element_to_string(text.get(), EHX_TAG_SIZE);
  if (result < 0) return result;
  text[EHX_TAG_SIZE - 1] = 0;
  out += text.get();
  return 0;
}

int ehx_writer::compose(uint32_t token) {
  span.reset(token);
  return write_element(span);
}

// Wraps the text in braces inside a hidden span, so "vtq_ff" is written as {vtq_ff}. If escaping
// fails, the braces are left out but the span is still closed.
void ehx_writer::write_directive(const char* text) {
  span.reset(EHX_SPAN);
  span.set_parameter(EHX_P_DISPLAY, "none", -1);
  span.set_parameter(EHX_P_COLOR, "#027D01", -1);
  span.set_parameter(EHX_P_FONT_FAMILY, "Arial Narrow", -1);
  span.set_parameter(EHX_P_FONT_WEIGHT, "normal", -1);
  span.set_parameter(EHX_P_FONT_SIZE, "7pt", -1);
  write_element(span);
  std::vector<char> escaped(std::strlen(text) * 8 + 16);
  if (span.string_to_html_pcdata(text, escaped.data(), static_cast<int>(escaped.size()), 1) >= 0) {
    out += '{';
    out += escaped.data();
    out += '}';
  }
  compose(ehx_close_form(EHX_SPAN));
}

int ehx_writer::write_head(const char* title) {
  doc_type_s record{};
  char declaration[1024] = "";
  // A dtd_version of 0 writes no doctype line.
  if (options.dtd_version != 0) {
    record.detected_kind = static_cast<uint32_t>(options.dtd_version);
    // The first call may only complete the record; the second writes it.
    dtd::doctype_create(&record, declaration);
    if (!declaration[0]) dtd::doctype_create(&record, declaration);
    if (declaration[0]) {
      out += declaration;
      out += "\r\n";
    }
  }
  for (const uint32_t token : {EHX_HTML, EHX_HEAD, EHX_TITLE})
    if (const int rc = compose(token); rc < 0) return rc;
  if (title && title[0]) {
    // The title becomes element content and has to be escaped, with room for eight characters for
    // each one in the source. A failure leaves the title empty and does not stop the export.
    std::vector<char> escaped(std::strlen(title) * 8 + 16);
    if (span.string_to_html_pcdata(title, escaped.data(), static_cast<int>(escaped.size()), 1) >= 0)
      out += escaped.data();
  }
  for (const uint32_t token : {ehx_close_form(EHX_TITLE), ehx_close_form(EHX_HEAD), EHX_BODY})
    if (const int rc = compose(token); rc < 0) return rc;
  out += "\r\n";
  return 0;
}

// Past the end tag that closes the element just read (nested ones of the
// same name counted); an empty element is only itself.
int ehx_writer::skip_element(uint32_t token) {
  if (sgml_element::is_empty_element(&access.element.data) || sgml_code::is_self_contained_element(token)) return 0;
  const uint32_t open = ehx_open_form(token), close = ehx_close_form(token);
  // A nested element of the same name raises the count, so its end tag does not end the skip: the
  // depth goes 1, 2, 1, 0.
  int depth = 1;
  char* item = access.get_item_buffer();
  const int size = access.get_item_buffer_size();
  while (depth > 0) {
    const int read = access.parse.next_item(item, size);
    // 1 says that the input ended before the closing tag; walk takes it as the normal end of the
    // document.
    if (read == ERROR_EOD || read > 0) return 1;
    if (read < 0) return read;
    if (access.parse.item_type != SPI_TYPE_TAG) continue;
    const uint32_t element = access.element.data.element;
    if (element == open && !sgml_element::is_empty_element(&access.element.data)) ++depth;
    if (element == close) --depth;
  }
  return 0;
}

// Past the item whose text is `last`, inclusive.
int ehx_writer::skip_through(const char* last) {
  char* item = access.get_item_buffer();
  const int size = access.get_item_buffer_size();
  for (;;) {
    const int read = access.parse.next_item(item, size);
    if (read == ERROR_EOD || read > 0) return 1;
    if (read < 0) return read;
    // The whole item is compared exactly, so a different case or an extra blank inside the tag
    // does not count as the end.
    if (std::strcmp(item, last) == 0) return 0;
  }
}

// Inline tags leave at the second test, because added white space would show up in running text. A
// table gets two line ends, a row or a table's end one, a cell one and four blanks, and other
// block or head tags inside a table one and eight blanks. walk updates the stack before this runs,
// so the counts already include the current tag.
void ehx_writer::layout(uint32_t token) {
  if (layout_suspended) return;
  const bool table_tag = sgml_code::is_table_element(token) != 0 && ehx_is_start(token);
  const bool block = sgml_code::is_block_element(token) != 0 && ehx_is_start(token);
  const bool head = sgml_code::is_head_element(token) != 0 && ehx_is_start(token);
  if (!(table_tag || block || head || token == ehx_close_form(EHX_TABLE))) return;
  const bool in_table = stack.open_count[4] > 0;
  if (token == EHX_TABLE)
    line_ends(2, 0);
  else if (token == EHX_TR || token == ehx_close_form(EHX_TABLE))
    line_ends(1, 0);
  else if (token == EHX_TD || token == EHX_TH)
    line_ends(1, 4);
  else if (in_table)
    line_ends(1, 8);
  else if (block)
    line_ends(2, 0);
  else
    line_ends(1, 0);
}

// Modes 0 and 1: a comment holding a field. A page-break field becomes its
// break text; any other field is dropped.
int ehx_writer::page_break_comment(const char* item, bool* handled) {
  *handled = false;
  if (std::strncmp(item, "<!--", 4) != 0 || !sgml_field::is_field(item)) return 0;
  *handled = true;
  // handled is already true here, so a field of another kind disappears without a trace in the
  // output.
  if (breaks.get_page_break_type(item) != HPB_KIND_PAGE_FIELD) return 0;
  edit_area_s area{};
  if (breaks.get_page_break_area(&area) < 0) return 0;
  auto record = std::make_unique<hpb_entry_p_s>();
  const int read = breaks.read_break_string(&area, record.get());
  // The parser is moved behind the break even when reading it failed; otherwise walk would export
  // the break's own items as ordinary content.
  if (area.end_x >= 0 && area.end_y >= 0) access.parse.set_parse_position(area.end_x, area.end_y);
  if (read < 0) return 0;
  std::vector<char> text(HPB_TEXT_AREA_SIZE * 4);
  const int made = options.page_break_mode == 1
                       ? breaks.create_non_page_break_string(record.get(), text.data(), static_cast<int>(text.size()), 1)
                       : breaks.create_non_field_break_string(record.get(), text.data(), static_cast<int>(text.size()), 1);
  out += "\r\n\r\n";
  if (made >= 0) out += text.data();
  return 0;
}

// The order matters: revisions and page breaks are settled first, then comments and images, and
// only a tag that survives reaches layout and the output. A return of 0 on the way drops the tag
// alone; what follows it is still read by walk.
int ehx_writer::tag(uint32_t token, const char* item) {
  sgml_element& element = access.element;
  const bool comment = token == EHX_COMMENT || std::strncmp(item, "<!--", 4) == 0;
  const uint32_t open = ehx_open_form(token);
  // Revisions.
  if (!comment && (open == EHX_DEL || open == EHX_INS || open == EHX_R)) {
    // Mode 0 removes the revision tags and not the text between them, so deleted text stays in the
    // export too.
    if (options.revision_mode == 0) return 0;
    // Mode 2 turns both forms of EHX_R into the matching insertion tags. Deletion and insertion
    // tags go on as ordinary elements, as they all do in mode 1.
    if (options.revision_mode == 2 && open == EHX_R) {
      if (ehx_is_start(token)) {
        element.reset(EHX_INS);
        element.set_parameter(EHX_A_CITE, "EDGAR Revision", -1);
      } else {
        element.reset(ehx_close_form(EHX_INS));
      }
      return write_element(element);
    }
  }
  // Page breaks.
  if (options.page_break_mode == 2) {
    const int kind = breaks.get_page_break_type(item);
    if (kind >= HPB_KIND_PAGE_FIELD && kind <= HPB_KIND_LEGACY_GROUP) {
      edit_area_s area{};
      const int found = breaks.get_page_break_area(&area);
      if (found >= 0) {
        // For a page caption only this item is dropped and its content is read on. For the other
        // kinds the parser jumps to the end of the break. When no area is found, the item is
        // treated like any other tag.
        if (kind != HPB_KIND_PAGE_CAPTION && area.end_x >= 0 && area.end_y >= 0)
          access.parse.set_parse_position(area.end_x, area.end_y);
        return 0;
      }
    }
  } else if (comment) {
    bool handled = false;
    if (const int rc = page_break_comment(item, &handled); rc < 0 || handled) return rc;
  }
  if (comment) {
    if (!options.remove_comments) ehx_append_lines(&out, item, std::strlen(item));
    return 0;
  }
  if (open == EHX_IMG && ehx_is_start(token)) {
    if (options.remove_images) return 0;
    char source[4096] = "";
    if (element.get_parameter(EHX_A_SRC, source, sizeof source) >= 0 && source[0] && !ehx_is_full_path(source) &&
        !image_base.empty()) {
      // The two parts are joined without a slash, so the folder text has to bring its own at the
      // end.
      const std::string full = image_base + source;
      element.set_parameter(EHX_A_SRC, full.c_str(), -1);
    }
  }
  if (token == EHX_TABLE && options.collapse_borders) element.set_parameter(EHX_P_BORDER_COLLAPSE, "collapse", -1);
  if (token == EHX_TR && options.remove_row_striping) {
    // The row colour can be given as a style property or as an attribute, so both go. Colours set
    // on the cells are not touched.
    sgml_data::delete_parameter(&element.data, EHX_P_BACKGROUND_COLOR, 0);
    sgml_data::delete_parameter(&element.data, EHX_A_BGCOLOR, 0);
  }
  // Comes after the early returns, so a dropped tag leaves no empty lines behind.
  layout(token);
  char id[1024] = "";
  if (ehx_is_start(token) && element.get_parameter(EHX_A_ID, id, sizeof id) >= 0 && id[0]) {
    // remove_ids wins over ids_to_names: with both set, the ID is deleted and no directive is
    // kept.
    if (options.remove_ids) {
      sgml_data::delete_parameter(&element.data, EHX_A_ID, 0);
    } else if (options.ids_to_names) {
      sgml_data::delete_parameter(&element.data, EHX_A_ID, 0);
      pending = id;
      // An inline element whose ID begins with "vtq" also gets a closing directive, so its start
      // token is remembered until the end tag. An empty element has no end tag and is not pushed.
      if (std::strncmp(id, "vtq", 3) == 0 && sgml_code::is_inline_element(token) &&
          !sgml_element::is_empty_element(&element.data))
        vtq_open.push_back(token);
    }
  }
  element.normalize_errors();
  element.normalize_to_css(0);
  // walk has already skipped the elements hidden by display, so any display value still present
  // here is simply dropped.
  sgml_data::delete_parameter(&element.data, EHX_P_DISPLAY, 0);
  if (const int rc = write_element(element); rc < 0) return rc;
  // open is the start form of the end tag just written, which makes it comparable with the start
  // tokens kept in vtq_open.
  if (ehx_is_end(token) && !vtq_open.empty() && vtq_open.back() == open) {
    vtq_open.pop_back();
    write_directive("vtq_ff");
  }
  return 0;
}

int ehx_writer::walk() {
  stack.set_sgml_access(&access);
  char* item = access.get_item_buffer();
  const int size = access.get_item_buffer_size();
  for (;;) {
    const int read = access.parse.next_item(item, size);
    // Reaching the end of the input is the normal finish, also for a document without a closing
    // body tag.
    if (read < 0) return read == ERROR_EOD ? 0 : read;
    if (read > 0) return 0;
    const int type = access.parse.item_type;
    if (type != SPI_TYPE_TAG) {
      const bool space = type == SPI_TYPE_SPACE;
      // White space does not release the waiting ID, so the directive lands directly before the
      // text it belongs to.
      if (!pending.empty() && !space) {
        write_directive(pending.c_str());
        pending.clear();
      }
      const int length = access.parse.item_length > 0 ? access.parse.item_length : static_cast<int>(std::strlen(item));
      // With optimize_mode 2 and nothing counted in open_count[3], a whole run of white space
      // becomes one blank; otherwise it is copied with its line ends.
      if (space && stack.open_count[3] == 0 && options.optimize_mode == 2)
        out += ' ';
      else
        ehx_append_lines(&out, item, static_cast<size_t>(length));
      if (space && std::memchr(item, '\n', static_cast<size_t>(length)) != nullptr) layout_suspended = true;
      if (space && std::memchr(item, '\r', static_cast<size_t>(length)) != nullptr) layout_suspended = true;
      continue;
    }
    const uint32_t token = access.element.data.element;
    const bool comment = token == EHX_COMMENT || std::strncmp(item, "<!--", 4) == 0;
    // Stops before writing the tag, since run adds its own closing tags when a frame is wanted.
    if (!comment && (token == ehx_close_form(EHX_BODY) || token == ehx_close_form(EHX_HTML))) return 0;
    if (std::strcmp(item, "<ix:header>") == 0) {
      const int skipped = skip_through("</ix:header>");
      if (skipped < 0) return skipped;
      if (skipped > 0) return 0;
      continue;
    }
    // Tested before the stack is told of the element, because skip_element also consumes the end
    // tag and the stack would be left with an open entry.
    if (!comment && ehx_is_start(token) && ehx_display_none(access.element)) {
      const int skipped = skip_element(token);
      if (skipped < 0) return skipped;
      if (skipped > 0) return 0;
      continue;
    }
    if (!comment && (ehx_is_start(token) || ehx_is_end(token)) && token != 0) {
      const int stacked = stack.add_element(token);
      // Only results from 0xC0000000 upwards stop the export; lesser error codes from the stack
      // are passed over.
      if (static_cast<uint32_t>(stacked) >= 0xC0000000u) return stacked;
    }
    if (const int rc = tag(token, item); rc < 0) return rc;
    // Cleared after the tag has been written, so this end tag still counts as suspended and line
    // ends return with the next tag.
    if (layout_suspended && ehx_is_end(token) &&
        (sgml_code::is_table_element(token) || sgml_code::is_block_element(token) ||
         sgml_code::is_head_element(token)))
      layout_suspended = false;
  }
}

int ehx_writer::run(mapped_data* document) {
  char folder[4096] = "";
  if (document->get_path(folder) >= 0 && folder[0]) {
    image_base = "file://";
    for (const char* c = folder; *c; ++c) image_base += *c == '\\' ? '/' : *c;
  }
  html_header header;
  std::vector<char> title(4096);
  header.title_buffer = title.data();
  header.title_buffer_size = static_cast<int32_t>(title.size());
  const int mapped = header.map_header(document);
  if (static_cast<uint32_t>(mapped) >= 0xC0000000u) return mapped;
  if (options.add_header) {
    if (const int rc = write_head(header.has_title() ? title.data() : nullptr); rc < 0) return rc;
  }
  access.parse.set_comment_mode(2);
  const bool from_body = header.body_start.line >= 0 && header.body_start.column >= 0;
  // The position is set right before walk, which reads from wherever the parser stands. The column
  // is passed before the line. A negative body start means none was found, and reading then begins
  // at the top.
  access.parse.set_parse_position(from_body ? header.body_start.column : 0, from_body ? header.body_start.line : 0);
  if (const int rc = walk(); rc < 0) return rc;
  if (options.add_header) {
    out += "\r\n\r\n";
    if (const int rc = compose(ehx_close_form(EHX_BODY)); rc < 0) return rc;
    if (const int rc = compose(ehx_close_form(EHX_HTML)); rc < 0) return rc;
  }
  return 0;
}

}  // namespace

int export_html::export_data(xStringPool* pool) {
  xStringPool* target = pool != nullptr ? pool : &output_pool;
  target->set_new_lines_flag(1);
  mapped_data* document = document_access.parse.get_mapped_data();
  if (document == nullptr) return ERROR_PARAMETER;
  // A DTD that is already loaded is kept, even if the options name another; set_dtd(-1) takes the
  // one from the options.
  if (document_access.get_dtd() == nullptr) {
    if (const int rc = set_dtd(-1); rc < 0) return rc;
  }
  ehx_writer writer(options, document_access);
  const int result = writer.run(document);
  if (result < 0) return result;
  // The text is added in one piece after a successful run, so an error during the walk leaves no
  // partial text in the pool. post_data delivers the pool's first string, so a pool meant for it
  // should be empty before this call.
  const int written = target->append_string(writer.out.c_str(), static_cast<int>(writer.out.size()));
  return written < 0 ? written : 0;
}
