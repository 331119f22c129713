// The HTML writer's setup, document frame (DTD, head, foot), plain output,
// links, images, divisions, page breaks and page rules. Tags are composed in
// the element record and written by it, so the DTD decides their form.
#include "FrameWork/SGML/html/html_writer.h"

#include <cstdio>
#include <cstring>
#include <string>

#include "FrameWork/SGML/core/dtd.h"
#include "FrameWork/SGML/core/page_rule.h"
#include "FrameWork/SGML/core/sgml_access.h"
#include "FrameWork/SGML/core/sgml_code.h"
#include "FrameWork/SGML/css/css_palette.h"
#include "FrameWork/SGML/html/html_page_break.h"
#include "FrameWork/SGML/html/html_style.h"
#include "FrameWork/SGML/html/html_writer_detail.h"
#include "FrameWork/Support/core/mb.h"
#include "FrameWork/Support/core/result_codes.h"
#include "FrameWork/Support/core/string_pool.h"
#include "FrameWork/Support/documents/data_sheet.h"
#include "FrameWork/Support/strings/character_entities.h"

namespace hc {

// Tells whether a caller gave a real value. Null, empty text and the placeholders "(default)" and
// "(mixed..." count as not set, so callers can pass such text on and the property is simply left
// out.
bool is_set(const char* text) {
  if (!text || !*text) return false;
  // Compares case-insensitively by lowering the text alone, so a prefix must be written in lower
  // case. Text shorter than the prefix fails at its terminating zero, before anything past it is
  // read.
  auto starts = [text](const char* prefix) {
    for (size_t i = 0; prefix[i]; ++i) {
      char c = text[i];
      if (c >= 'A' && c <= 'Z') c = static_cast<char>(c + 32);
      if (c != prefix[i]) return false;
    }
    return true;
  };
  // The second prefix has no closing parenthesis, so whatever follows "(mixed" still matches;
  // "(Mixed)" gives false, while "Arial" gives true.
  return !starts("(default)") && !starts("(mixed");
}

}  // namespace hc

namespace {

constexpr int PAGE_RULE_BUFFER = 1024;
constexpr uint32_t KEYWORD_PAGE = 9;
constexpr uint32_t RULE_LINE_GAP = 0x80000064u;  // 1pt

// A border style as a page rule's line style: solid, dotted and dashed are
// the rule's own one-line styles; any other border style is taken as it is.
int32_t rule_line_style(uint32_t border_style) {
  switch (border_style) {
    case 0x38000005u: return 0;
    case 0x38000003u: return 1;
    case 0x38000004u: return 2;
    // A style of zero becomes 0, the same as solid. Other codes keep their own large number, which
    // is how write_page_rule tells them from the one-line styles 0 to 2.
    default: return border_style ? static_cast<int32_t>(border_style) : 0;
  }
}

// An attribute value given by the caller, with each "&" that starts no
// character reference written as "&amp;": the HTML forms keep a value as
// it is given, and a bare ampersand is an error in them.
std::string attribute_text(const char* text) {
  std::string out;
  if (!text) return out;
  for (const char* p = text; *p; ++p) {
    char16_t unit = 0;
    int length = 0;
    if (*p == '&' && !(character_entities::entity_to_wchar(p, &unit, 0, &length) >= 0 && length > 0))
      out += "&amp;";
    else
      out += *p;
  }
  return out;
}

}  // namespace

html_code::html_code() {
  block_style.kind = HC_STYLE_BLOCK;
  table_style.kind = HC_STYLE_TABLE;
  row_style.kind = HC_STYLE_ROW;
  cell_style.kind = HC_STYLE_CELL;
  clear_style(&block_style);
  clear_style(&table_style);
  clear_style(&row_style);
  clear_style(&cell_style);
  code_width = sgml_code::get_preferred_code_width();
  code_indent = sgml_code::get_preferred_code_indent();
}

// The element record and the destination pool are not deleted here: the record belongs to the
// bundle or the caller, and the pool to the caller.
html_code::~html_code() {
  if (!(flags & HC_BORROWED_ACCESS)) delete access;
  delete paragraph;
  delete sheet;
  delete page_break;
}

// Returns 0 even though it reports an error, so each caller must return its own error code
// afterwards. Silent mode suppresses the report, not that code.
int html_code::internal_error(const char* name, int step) const {
  if (!(flags & HC_SILENT)) mb::internal(name, step, -1);
  return 0;
}

// Output methods call this first, because compose and write_tag use the element and destination
// pointers without testing them.
int html_code::setup_check() {
  if (!element) {
    internal_error("html_code::setup_check", 1);
    return ERROR_CONDITION;
  }
  if (!destination) {
    internal_error("html_code::setup_check", 2);
    return ERROR_CONDITION;
  }
  return 0;
}

// Starts a tag in the one shared element record. Parameters are set after this call and before
// write_tag, and no other tag may be composed in between.
int html_code::compose(uint32_t token) { return element->clear_element(token); }

// Negative results are passed on as errors; any positive result is flattened to 0, so callers need
// only test for less than zero.
int html_code::write_tag(int options) {
  const int rc = element->element_to_string(destination, options);
  return rc < 0 ? rc : 0;
}

int html_code::write_tag(uint32_t token, int options) {
  compose(token);
  return write_tag(options);
}

int html_code::line_endings(int count) {
  for (int i = 0; i < count; ++i)
    if (const int rc = destination->append_string_line_ending(); rc < 0) return rc;
  return 0;
}

// Copies text while replacing each line break with the pool's own line ending. "a\r\nb" is written
// as "a", one ending, "b".
int html_code::append_lines(const char* text) {
  const char* line = text;
  for (;;) {
    const size_t length = std::strcspn(line, "\r\n");
    if (int rc = destination->append_string(line, static_cast<int>(length)); rc < 0) return rc;
    line += length;
    if (*line == 0) return 0;
    // A carriage return followed by a line feed is skipped as one break; either character alone
    // also counts as one.
    line += line[0] == '\r' && line[1] == '\n' ? 2 : 1;
    if (int rc = line_endings(1); rc < 0) return rc;
  }
}

// ---- Setup ----

int html_code::set_silent_mode() {
  flags |= HC_SILENT;
  return 0;
}

// Creates a bundle if there is none and keeps an existing one, borrowed or owned. A null pool
// leaves the current destination in place.
int html_code::default_html_setup(xStringPool* pool) {
  if (!access) {
    access = new sgml_access;
    // The flag may still be set from an earlier call that lent a null bundle; clearing it lets the
    // destructor free the new one.
    flags &= ~HC_BORROWED_ACCESS;
    if (const int rc = access->set_string(""); rc < 0) return rc;
  }
  // Replaces a record given through set_element_class, so a caller's own record has to be set
  // after this call.
  element = &access->element;
  if (pool) destination = pool;
  return 0;
}

int html_code::set_sgml_access_class(sgml_access* bundle) {
  // A bundle already held, owned or borrowed, is not replaced; overwriting the pointer would lose
  // an owned one.
  if (access) {
    internal_error("html_code::set_sgml_access_class", 1);
    return ERROR_CONDITION;
  }
  access = bundle;
  flags |= HC_BORROWED_ACCESS;
  element = bundle ? &bundle->element : nullptr;
  return 0;
}

int html_code::set_destination(xStringPool* pool) {
  destination = pool;
  return 0;
}

int html_code::set_element_class(sgml_element* record) {
  element = record;
  return 0;
}

// The DTD can be chosen once, and before the document frame is begun, because the form of the tags
// depends on it.
int html_code::add_dtd(int code) {
  if (dtd_code != -1) {
    internal_error("html_code::add_dtd", 1);
    return ERROR_CONDITION + 1;
  }
  if (flags & HC_FRAME_MASK) {
    internal_error("html_code::add_dtd", 2);
    return ERROR_CONDITION + 1;
  }
  if (!element) return setup_check();
  int rc;
  if (access && element == &access->element) {
    // Through the bundle, so that its no-break space follows the DTD.
    rc = access->set_dtd(code);
  } else if (element->sgml_dtd) {
    rc = element->sgml_dtd->default_html(static_cast<uint32_t>(code), nullptr);
  } else {
    rc = ERROR_CONDITION;
  }
  if (rc < 0) return rc;
  // Recorded after success, so a failed call leaves the code at -1 and may be tried again.
  dtd_code = code;
  // This replaces an encoding chosen earlier; a caller who wants another one with such a DTD calls
  // add_encoding_type afterwards.
  if (code & 0x100) encoding = HC_ENCODING_XML;
  return 0;
}

int html_code::add_encoding_type(int code) {
  if (code < HC_ENCODING_NONE || code > HC_ENCODING_REFERENCES) {
    internal_error("html_code::add_encoding_type", 1);
    return ERROR_CONDITION + 1;
  }
  encoding = code;
  return 0;
}

// ---- Document frame ----

int html_code::write_head(const char* title, const char* font_family, unsigned long font_size) {
  if (const int rc = setup_check(); rc < 0) return rc;
  // Refuses a second head, and also a head after the foot.
  if (flags & (HC_HEAD_WRITTEN | HC_FOOT_WRITTEN)) {
    internal_error("html_code::write_head", 1);
    return ERROR_CONDITION + 1;
  }
  doc_type_s record{};
  char doctype[1024] = "";
  // Without a chosen DTD the record stays zeroed, so no XML declaration, doctype or namespace is
  // written.
  if (dtd_code != -1) {
    record.detected_kind = static_cast<uint32_t>(dtd_code);
    dtd::doctype_create(&record, doctype);
    // The XML declaration has to come before the doctype, since XML allows nothing ahead of it.
    if (record.xml_declaration[0]) {
      if (int rc = destination->append_string(record.xml_declaration); rc < 0) return rc;
      if (int rc = line_endings(1); rc < 0) return rc;
    }
    if (doctype[0]) {
      if (int rc = destination->append_string(doctype); rc < 0) return rc;
      if (int rc = line_endings(1); rc < 0) return rc;
    }
  }
  compose(hc::HTML);
  if (record.root_namespace[0]) element->set_parameter(hc::A_XMLNS, record.root_namespace, -1);
  if (int rc = write_tag(0); rc < 0) return rc;
  if (int rc = write_tag(hc::HEAD, 0x10000); rc < 0) return rc;
  // The mask keeps the indent in the low byte, clear of the 0x10000 option it is combined with. A
  // code_indent of 2 gives 4, passed as 0x10004.
  const int indent = (2 * code_indent) & 0xFF;
  if (title) {
    if (int rc = write_tag(hc::TITLE, 0x10000 | indent); rc < 0) return rc;
    if (int rc = write_string(title); rc < 0) return rc;
    if (int rc = write_tag(hc::closing(hc::TITLE), 0); rc < 0) return rc;
  }
  if (encoding == HC_ENCODING_ISO_8859_1 || encoding == HC_ENCODING_UTF_8) {
    compose(hc::META);
    element->set_parameter(hc::A_HTTP_EQUIV, "Content-Type", -1);
    element->set_parameter(hc::A_CONTENT,
                           encoding == HC_ENCODING_UTF_8 ? "text/html; charset=UTF-8" : "text/html; charset=ISO-8859-1",
                           -1);
    if (int rc = write_tag(0x10000 | indent); rc < 0) return rc;
  }
  if (int rc = write_tag(hc::closing(hc::HEAD), 0x10000); rc < 0) return rc;
  compose(hc::BODY);
  if (hc::is_set(font_family)) element->set_parameter(hc::P_FONT_FAMILY, font_family, -1);
  if (hc::is_set(static_cast<uint32_t>(font_size))) element->set_parameter(hc::P_FONT_SIZE, static_cast<uint32_t>(font_size));
  if (int rc = write_tag(0x10000); rc < 0) return rc;
  // Set once the whole head is out. After an error part way, the flag stays clear but the text
  // already appended remains in the destination.
  flags |= HC_HEAD_WRITTEN;
  return 0;
}

int html_code::write_foot() {
  if (const int rc = setup_check(); rc < 0) return rc;
  if (flags & HC_FOOT_WRITTEN) {
    internal_error("html_code::write_foot", 1);
    return ERROR_CONDITION + 1;
  }
  if (int rc = line_endings(2); rc < 0) return rc;
  if (int rc = write_tag(hc::closing(hc::BODY), 0x10000); rc < 0) return rc;
  if (int rc = write_tag(hc::closing(hc::HTML), 0x10000); rc < 0) return rc;
  if (int rc = line_endings(1); rc < 0) return rc;
  flags |= HC_FOOT_WRITTEN;
  return 0;
}

// Closes from the inside out: paragraph, then table, then the document, so that the closing tags
// nest properly.
int html_code::close_pending_items(int foot) {
  if (para_open_flag) para_close();
  if (sheet) {
    if (const int rc = table_complete(); rc < 0) return rc;
  }
  // The foot is written if bit 0 of the argument is set, a head exists and no foot does, so
  // repeated calls do not add a second one.
  if ((foot & 0x1) && (flags & HC_HEAD_WRITTEN) && !(flags & HC_FOOT_WRITTEN)) return write_foot();
  return 0;
}

// ---- Plain output ----

int html_code::write_string(const char* text) {
  if (const int rc = setup_check(); rc < 0) return rc;
  if (!text) return 0;
  // In mode 1 the text goes out as it is, so the caller must have escaped it; otherwise it is
  // written as character data. This holds for titles and link texts too, which come through here.
  if (text_mode == 1) return destination->append_string(text);
  int options = 0;
  if (text_breaks) options |= xStringPool::PCDATA_BREAK_TAGS;
  if (text_utf8) options |= xStringPool::PCDATA_UTF_8;
  return destination->append_string_as_pcdata(text, -1, nullptr, options);
}

// The tag composed in the bundle's element record, as text in a buffer of
// HC_TAG_BUFFER_SIZE bytes; a tag that does not fit is refused whole.
int html_code::composed_tag_text(char* buffer) {
  buffer[0] = 0;
  const int rc = element->element_to_string(buffer, HC_TAG_BUFFER_SIZE);
  if (rc < 0) {
    // Empties the buffer again, so that a caller who ignores the error finds no partial tag in it.
    buffer[0] = 0;
    return rc;
  }
  return 0;
}

int html_code::add_string_auto(const char* text, int markup) {
  // Styled mode takes over before any check here; the rest of this method serves plain output.
  if (is_in_styled_mode()) return add_string_style(text, markup);
  if (const int rc = setup_check(); rc < 0) return rc;
  // Null text means that the tag already composed in the element record is to be written, so the
  // caller must compose it first.
  if (!text) return write_tag(0);
  if (markup == 0) return write_string(text);
  return destination->append_string(text);
}

// The link text is escaped by write_string, whereas the address gets just its bare ampersands
// escaped. An empty address gives an anchor without the attribute, and the closing tag is still
// written.
int html_code::link_write(const char* href, const char* text, const char*, const char*) {
  if (const int rc = setup_check(); rc < 0) return rc;
  compose(hc::A);
  if (href && *href) element->set_parameter(hc::A_HREF, attribute_text(href).c_str(), -1);
  if (link_class[0]) element->set_parameter(hc::A_CLASS, link_class, -1);
  if (int rc = write_tag(0); rc < 0) return rc;
  if (text && *text) {
    if (int rc = write_string(text); rc < 0) return rc;
  }
  return write_tag(hc::closing(hc::A), 0);
}

int html_code::compose_image(const char* src, const char* alt, unsigned long align, unsigned long height,
                             unsigned long width, char* buffer) {
  compose(hc::IMG);
  // Source and alternative text are set even when null, as empty values; alignment and sizes are
  // left out when not set.
  element->set_parameter(hc::A_SRC, attribute_text(src).c_str(), -1);
  element->set_parameter(hc::A_ALT, attribute_text(alt).c_str(), -1);
  if (hc::is_set(static_cast<uint32_t>(align))) element->set_parameter(hc::A_ALIGN, static_cast<uint32_t>(align));
  if (hc::is_set(static_cast<uint32_t>(height))) element->set_parameter(hc::P_HEIGHT, static_cast<uint32_t>(height));
  if (hc::is_set(static_cast<uint32_t>(width))) element->set_parameter(hc::P_WIDTH, static_cast<uint32_t>(width));
  return composed_tag_text(buffer);
}

int html_code::image_write(const char* src, const char* alt, unsigned long align, unsigned long height,
                           unsigned long width) {
  if (const int rc = setup_check(); rc < 0) return rc;
  // The tag is built as text rather than written straight out, because styled mode must receive it
  // as a string; the 1 passed there marks it as markup.
  std::string buffer(HC_TAG_BUFFER_SIZE, '\0');
  if (const int rc = compose_image(src, alt, align, height, width, buffer.data()); rc < 0) return rc;
  if (is_in_styled_mode()) return add_string_style(buffer.c_str(), 1);
  return destination->append_string(buffer.c_str());
}

// Nothing records that a division is open, so the caller must pair each call with div_close;
// close_pending_items does not do it.
int html_code::div_open(unsigned long width, unsigned long align, unsigned long float_value) {
  if (const int rc = setup_check(); rc < 0) return rc;
  if (int rc = line_endings(2); rc < 0) return rc;
  compose(hc::DIV);
  if (div_class[0]) element->set_parameter(hc::A_CLASS, div_class, -1);
  if (hc::is_set(static_cast<uint32_t>(align))) element->set_parameter(hc::P_TEXT_ALIGN, static_cast<uint32_t>(align));
  if (hc::is_set(static_cast<uint32_t>(width))) element->set_parameter(hc::P_WIDTH, static_cast<uint32_t>(width));
  if (hc::is_set(static_cast<uint32_t>(float_value)))
    element->set_parameter(hc::P_FLOAT, static_cast<uint32_t>(float_value));
  add_style_properties(&block_style);
  return write_tag(0);
}

int html_code::div_close() {
  if (const int rc = setup_check(); rc < 0) return rc;
  return write_tag(hc::closing(hc::DIV), 0);
}

// ---- Page breaks and rules ----

int html_code::write_page_break_simple() {
  if (const int rc = setup_check(); rc < 0) return rc;
  if (int rc = line_endings(2); rc < 0) return rc;
  compose(hc::DIV);
  // The CSS helper needs a bundle, and the bundle helps only if its own record is the one being
  // written.
  sgml_access* bundle = access && element == &access->element ? access : nullptr;
  if (bundle) {
    if (int rc = css::set_page_break_before_keyword(bundle, KEYWORD_PAGE); rc < 0) return rc;
  } else {
    // A caller's own record: the same property, set on it directly.
    sgml_access scratch;
    // The scratch bundle takes the record's DTD first, so that the property is set under the same
    // DTD as the tag that will carry it.
    scratch.set_dtd(element->sgml_dtd);
    if (int rc = css::set_page_break_before_keyword(&scratch, KEYWORD_PAGE); rc < 0) return rc;
    for (int i = 0; i < scratch.element.data.parameter_count; ++i) {
      const sgml_parameter_s& slot = scratch.element.data.parameters[i];
      // Slots with a zero token are empty and skipped. The values are added to the division
      // composed above, which keeps its tag.
      if (slot.token) element->set_parameter(slot.token, slot.value);
    }
  }
  if (int rc = write_tag(0x10000); rc < 0) return rc;
  return write_tag(hc::closing(hc::DIV), 0x20000);
}

int html_code::write_page_break_field() {
  if (const int rc = setup_check(); rc < 0) return rc;
  // Created at the first break and kept for later ones; the destructor frees it.
  if (!page_break) {
    page_break = new html_page_break;
    const int kind = element->sgml_dtd ? static_cast<int>(element->sgml_dtd->dtd_type) : 48;
    if (const int rc = page_break->set_up_local_sgml(kind); rc < 0) {
      // A half-prepared object is dropped, so the next call starts its setup afresh instead of
      // using it.
      delete page_break;
      page_break = nullptr;
      return rc;
    }
  }
  // The counter rises before use, giving each break its own number; a number is used up even if
  // writing then fails.
  page_break->current.sequence = ++page_count;
  if (int rc = line_endings(2); rc < 0) return rc;
  std::string text(HPB_TEXT_SIZE + 1, '\0');
  if (int rc = page_break->create_break_string(nullptr, text.data(), static_cast<int>(text.size())); rc < 0) return rc;
  // The break code comes with carriage returns.
  return append_lines(text.c_str());
}

int html_code::write_page_rule(rule_style_s* style) {
  if (const int rc = setup_check(); rc < 0) return rc;
  if (!style) return ERROR_PARAMETER;
  // An open paragraph or table is finished first, so that the rule does not land inside it.
  if (para_open_flag) para_close();
  if (sheet) {
    if (const int rc = table_complete(); rc < 0) return rc;
  }
  // Needed besides setup_check, which is satisfied by a caller's own record with no bundle behind
  // it.
  if (!access) return ERROR_CONDITION;
  char text[PAGE_RULE_BUFFER] = "";
  page_rule rule;
  const int rc = rule.create_rule_text(style, text, access, sizeof text);
  // The rule borrows the writer's bundle.
  rule.access = nullptr;
  // Tested after the pointer is cleared, so that the rule lets go of the bundle on failure as
  // well.
  if (rc < 0) return rc;
  return destination->append_string(text);
}

int html_code::write_page_rule(hc_border_s* border, unsigned long width, unsigned long use_width,
                               unsigned long space_a, unsigned long space_b) {
  rule_style_s style{};
  page_rule::initialize_rule_style(&style);
  // Marks the margins as not given, which is distinct from asking for a margin of zero.
  style.margin_left = style.margin_right = style.margin_top = style.margin_bottom = RULE_NOT_GIVEN;
  if (border) {
    // A colour longer than the field is cut to fit and still ends with a zero.
    std::snprintf(style.color, sizeof style.color, "%s", border->color);
    style.line_style = rule_line_style(border->style);
    style.top_width = border->width;
    // Other border styles draw two lines, which need their gap.
    if (style.line_style > 2) style.line_gap = RULE_LINE_GAP;
  }
  if (hc::is_set(static_cast<uint32_t>(use_width))) style.width = static_cast<uint32_t>(width);
  if (hc::is_set(static_cast<uint32_t>(space_a))) style.margin_top = static_cast<uint32_t>(space_a);
  if (hc::is_set(static_cast<uint32_t>(space_b))) style.margin_top = static_cast<uint32_t>(space_b);
  return write_page_rule(&style);
}
