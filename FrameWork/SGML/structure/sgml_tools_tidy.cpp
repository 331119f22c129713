// The HTML tidy: the document's code rewritten into a pool with line breaks
// and indents between blocks, folded white space and rewrapped text, tags
// written from the element model in the chosen case, characters that must
// be entities repaired, and tag and CSS errors reported to the log.
#include <algorithm>
#include <cstdio>
#include <cstring>
#include <string>
#include <vector>

#include "FrameWork/SGML/core/sgml_access.h"
#include "FrameWork/SGML/core/sgml_code.h"
#include "FrameWork/SGML/core/sgml_field.h"
#include "FrameWork/SGML/structure/sgml_tools.h"
#include "FrameWork/SGML/structure/structure_detail.h"
#include "FrameWork/Support/core/mb.h"
#include "FrameWork/Support/core/message_log.h"
#include "FrameWork/Support/core/result_codes.h"
#include "FrameWork/Support/core/string_pool.h"
#include "FrameWork/Support/documents/mapped_data.h"
#include "FrameWork/Support/strings/character_entities.h"
#include "FrameWork/Support/strings/unicode_tables.h"
#include "FrameWork/Support/strings/xstring_shorten.h"

using namespace sgml_tools_detail;

namespace {

// These are start tag tokens, compared with the element's token. An end tag is matched through
// closing(), so a test against TABLE alone does not see the end of a table.
constexpr uint32_t LINK = 0x10000045u, META = 0x1000004Bu, STYLE = 0x10000069u, SCRIPT = 0x10000061u,
                   TABLE = 0x1000006Du, PRE = 0x10000058u, TD = 0x1000006Fu, TH = 0x10000073u, TBODY = 0x1000006Eu,
                   TFOOT = 0x10000072u, THEAD = 0x10000074u, TR = 0x10000077u, DIV = 0x10000023u, OL = 0x10000051u,
                   UL = 0x1000007Bu;
constexpr uint32_t XML_DECLARATION = 0x40000065u;
constexpr uint32_t P_WHITE_SPACE = 0x7000012Bu, P_DISPLAY = 0x70000065u;
// Compared with the count of the whole message log, so messages that were there before the run use
// up part of the limit.
constexpr int ERROR_LOG_LIMIT = 10001;
constexpr int HEADER_WRAP = 1000;

// Changes ASCII letters only, so the bytes of UTF-8 sequences pass through and the locale has no
// effect.
std::string lower(std::string text) {
  for (char& c : text)
    if (c >= 'A' && c <= 'Z') c = static_cast<char>(c + 32);
  return text;
}

// The pads of the Inline XBRL and XBRL instance elements: the name (with
// "/" for an end tag) and the pad; -1 marks the three with their own rule.
struct ix_pad_s {
  const char* name;
  int pad;
};
// Names are compared with a lower-cased key, so an entry with a capital letter would not match. An
// end tag needs an entry of its own, since its pad differs from that of the start tag.
constexpr ix_pad_s IX_PADS[] = {
    {"ix:hidden", 2},           {"ix:references", 2},         {"ix:resources", 2},
    {"/ix:hidden", 4},          {"/ix:references", 4},        {"/ix:resources", 4},
    {"link:linkbaseref", 4},    {"xbrli:context", 4},         {"xbrli:unit", 4},
    {"ix:relationship", 4},     {"ix:footnote", -1},          {"xbrli:entity", 6},
    {"xbrli:period", 6},        {"/xbrli:context", 6},        {"/xbrli:unit", 6},
    {"xbrli:measure", 6},       {"xbrli:unitnumerator", 6},   {"xbrli:unitdenominator", 6},
    {"/xbrli:entity", 8},       {"xbrli:identifier", 8},      {"xbrli:segment", 8},
    {"/xbrli:period", 8},       {"xbrli:startdate", 8},       {"xbrli:enddate", 8},
    {"/xbrli:segment", 10},     {"xbrldi:explicitmember", 10}, {"xbrldi:typedmember", 10},
};

// The code point of the UTF-8 sequence at text[i] (its length in *length),
// or -1 when the bytes there are not one.
int32_t utf8_code_point(const std::string& text, size_t i, int* length) {
  // Leads from 0x80 to 0xC1 give 0 and are refused: they are continuation bytes or could only
  // start an overlong two-byte form.
  const unsigned char lead = static_cast<unsigned char>(text[i]);
  const int n = lead >= 0xF0 && lead <= 0xF4 ? 4 : lead >= 0xE0 ? 3 : lead >= 0xC2 && lead < 0xE0 ? 2 : 0;
  if (n == 0 || i + static_cast<size_t>(n) > text.size()) return -1;
  // The mask keeps the payload bits of the lead. For C3 A9, n is 2 and the mask 0x1F, which leaves
  // 3; the loop then makes 3 * 64 + 0x29 = 233.
  int32_t code = lead & (0x7F >> n);
  for (int k = 1; k < n; ++k) {
    const unsigned char next = static_cast<unsigned char>(text[i + static_cast<size_t>(k)]);
    if ((next & 0xC0) != 0x80) return -1;
    code = (code << 6) | (next & 0x3F);
  }
  // Refuses overlong forms, values past the Unicode range and surrogates. *length is written only
  // on success, so callers must set their own default.
  if ((n == 3 && code < 0x800) || (n == 4 && (code < 0x10000 || code > 0x10FFFF)) || (code >= 0xD800 && code <= 0xDFFF))
    return -1;
  *length = n;
  return code;
}

}  // namespace

// ---- Characters ----

int sgml_tools::is_document_utf8(mapped_data* document) {
  if (!document) return 0;
  if (document->get_file_encoding(nullptr) & 1) return 1;
  // The XML declaration or a meta charset of the first lines. The buffer
  // grows with the lines read (a wide line may take three bytes a unit):
  // one of the longest line a document may hold cost a page fault for every
  // 4 KB of it, on every conversion of a short page.
  std::vector<char> line;
  // Only the first 64 lines are searched, which bounds the cost for a long document that declares
  // nothing.
  const int lines = std::min(document->get_total_lines(), 64);
  for (int y = 0; y < lines; ++y) {
    int length = 0, units = 0;
    if (document->get_native_data_size(y, &units, nullptr) < 0) break;
    // A line of 100 units gets 316 bytes. The buffer is only ever enlarged, so later shorter lines
    // reuse it.
    const size_t room = static_cast<size_t>(std::max(0, units)) * 3 + 16;
    if (line.size() < room) line.resize(room);
    if (document->read_line(y, line.data(), &length) < 0) break;
    std::string text(line.data(), static_cast<size_t>(std::max(0, length)));
    for (char& c : text)
      if (c >= 'A' && c <= 'Z') c = static_cast<char>(c + 32);
    // The marks are in lower case, hence the folding above. They cover the bare and both quoted
    // forms of charset, but only the quoted forms of encoding.
    for (const char* mark : {"charset=utf-8", "charset=\"utf-8", "charset='utf-8", "encoding=\"utf-8", "encoding='utf-8"})
      if (text.find(mark) != std::string::npos) return 1;
    // Tested after the marks, so a declaration on the same line as the body tag still counts,
    // while body text that merely mentions a charset on a later line does not.
    if (text.find("<body") != std::string::npos) break;
  }
  return 0;
}

// The code point a run of bytes stands for: a UTF-8 sequence in a UTF-8
// document, else one byte, Windows-1252 for 0x80-0x9F.
int32_t sgml_tools::code_point_at(const std::string& text, size_t i, int* length) const {
  *length = 1;
  // Converted to unsigned first: where char is signed, bytes from 0x80 up would be negative and
  // pass the test below as ASCII.
  const unsigned char byte = static_cast<unsigned char>(text[i]);
  if (byte < 0x80) return byte;
  // A byte that starts no valid sequence is read as a single byte instead, so even a damaged UTF-8
  // document yields a code point and the caller moves on by one.
  if (utf8_document) {
    const int32_t code = utf8_code_point(text, i, length);
    if (code >= 0) return code;
    *length = 1;
  }
  if (byte < 0xA0) {
    const char16_t mapped = unicode::tables::windows_1252[byte - 0x80];
    // Byte 0x80 gives 8364, the euro sign. A zero in the table marks a byte without a mapping,
    // which then stands for itself.
    return mapped ? mapped : byte;
  }
  return byte;
}

// ---- Error reporters ----

int sgml_tools::code_tidy_report_errors(log_entry_s* entry, int keep, bool css) {
  // Reads the errors that the parser left on the current element, so it must run before
  // reset_errors and before the next item is read. The tag and CSS reports are two passes over the
  // same list with different filters.
  sgml_element& e = access->element;
  const int count = e.get_error_count();
  if (count == 0) return ERROR_EOD;
  if (error_limit_reached) return ERROR_OVERFLOW;
  // The notice is logged once: the flag set here makes later calls return before they reach this
  // test.
  if (message_log->get_message_count(-1) >= ERROR_LOG_LIMIT) {
    message_log->add_message(LOG_ERROR, "%s", "Too many errors to log");
    error_limit_reached = 1;
    return ERROR_OVERFLOW;
  }
  static const char* const prefixes[] = {"", "Info: ", "Advisory: ", "Warning: ", "Error: ", "Error: "};
  for (int i = 0; i < count; ++i) {
    const sgml_error_s* error = e.get_error_entry(i);
    if (!error || error->severity == -1) continue;
    uint32_t token = 0;
    // An error tied to no parameter has an index below zero and goes to the tag report. An index
    // past the end leaves the token at 0, which fits neither report.
    if (error->parameter >= 0 && error->parameter < e.data.parameter_count)
      token = e.data.parameters[error->parameter].token;
    const bool attribute = (token & 0xF0000000u) == 0x30000000u || token >= ERROR_TOKEN || error->parameter < 0;
    const bool property = token > 0x6FFFFFFFu;
    if (css ? !property : !attribute) continue;
    // A copy for each error, because the offset is added to sx: changing the caller's entry would
    // shift every later message.
    log_entry_s line = *entry;
    line.type = static_cast<uint32_t>(error->severity);
    line.sx += error->offset;
    // The clamp only protects the index into prefixes; the log line keeps the error's own severity
    // as its type.
    const int severity = std::clamp<int>(error->severity, 0, 5);
    const char* text = e.error_pool.get_string_pointer(error->text);
    // With the rewrite off, keep is 1 and the tag is written as it stood, so nothing may be called
    // removed.
    const char* removed = (severity >= 4 && !keep) ? " -- removed from code" : "";
    if (int rc = message_log->add_message(&line, "%s%s%s", prefixes[severity], text ? text : "", removed); rc < 0)
      return rc;
  }
  // Counts all errors of the element, including those that the filter passed over.
  return count;
}

int sgml_tools::code_tidy_report_tag_errors(log_entry_s* entry, int keep) {
  return code_tidy_report_errors(entry, keep, false);
}

int sgml_tools::code_tidy_report_css_errors(log_entry_s* entry, int keep) {
  return code_tidy_report_errors(entry, keep, true);
}

// ---- Block spacing ----

// A STYLE or SCRIPT block: its tag on a line of its own, its content as
// written, its end tag on a line of its own.
int sgml_tools::code_tidy_raw_block(html_tidy_s* tidy, uint32_t end_token) {
  // Entered with the start tag as the current item. It reads on through the end tag itself, so the
  // caller's loop resumes after the block. Its result of 1 tells that loop that everything has
  // been written.
  xStringPool& pool = *tidy->pool;
  sgml_parse& p = access->parse;
  char* buffer = access->get_item_buffer();
  const int size = access->get_item_buffer_size();
  // Under the XHTML conversion the tags come from the element model and
  // the content is character data.
  auto write_tag = [&]() {
    // Uses the parser's current item, so it has to be called before next_item replaces the buffer
    // and the element.
    if (tidy->xhtml) {
      const std::string plain = end_token == closing(STYLE) ? "style" : "script";
      sgml_element& e = access->element;
      if (sgml_element::is_close_tag(e.data.element)) {
        const std::string tag = "</" + plain + ">";
        return pool.append_string(tag.c_str(), static_cast<int>(tag.size()));
      }
      // The start tag opens the content that follows it: never empty.
      e.data.flags = static_cast<uint16_t>(e.data.flags & ~SGML_DATA_EMPTY_TAG);
      e.normalize_errors();
      xStringPool written("raw block tag");
      // The bare start tag is the fallback when the element model cannot be written; its
      // attributes are then lost.
      std::string tag = "<" + plain + ">";
      if (e.element_to_string(&written, 0) >= 0 && written.get_pool_size() > 0) {
        tag.assign(written.get_string_pointer(0), static_cast<size_t>(written.get_pool_size()));
        // If the model still wrote an empty tag, its slash and the spaces before it are cut and
        // the bracket put back. Otherwise the content that follows would stand outside the
        // element.
        if (tag.size() >= 2 && tag.compare(tag.size() - 2, 2, "/>") == 0) {
          tag.erase(tag.size() - 2);
          while (!tag.empty() && tag.back() == ' ') tag.pop_back();
          tag += ">";
        }
      }
      tag = xhtml_utf8(tag);
      return pool.append_string(tag.c_str(), static_cast<int>(tag.size()));
    }
    return pool.append_string(buffer, p.item_length);
  };
  if (int rc = pool.append_string_line_ending(); rc < 0) return rc;
  if (int rc = pool.append_pad(tidy->indent); rc < 0) return rc;
  if (int rc = write_tag(); rc < 0) return rc;
  if (int rc = pool.append_string_line_ending(); rc < 0) return rc;
  while (p.next_item(buffer, size) == 0) {
    // Only the matching end tag stops the loop. Other tags found inside the block are copied like
    // the rest of the content.
    if (p.item_type == SPI_TYPE_TAG && access->element.data.element == end_token) {
      if (int rc = pool.append_string_line_ending(); rc < 0) return rc;
      if (int rc = pool.append_pad(tidy->indent); rc < 0) return rc;
      if (int rc = write_tag(); rc < 0) return rc;
      return 1;
    }
    if (tidy->xhtml) {
      const std::string text = xhtml_style_text(std::string(buffer, static_cast<size_t>(p.item_length)).c_str(), false);
      if (int rc = pool.append_string(text.c_str(), static_cast<int>(text.size())); rc < 0) return rc;
      continue;
    }
    if (int rc = pool.append_string(buffer, p.item_length); rc < 0) return rc;
  }
  // Cut short by the end of the document: the element is ended here.
  if (tidy->xhtml) {
    const std::string tag = end_token == closing(STYLE) ? "</style>" : "</script>";
    if (int rc = pool.append_string(tag.c_str(), static_cast<int>(tag.size())); rc < 0) return rc;
  }
  return 1;
}

// The open TABLE and PRE elements and the white space kept by the open
// containers, followed for every element whether or not blocks are spaced.
int sgml_tools::code_tidy_track(html_tidy_s* tidy) {
  // Must run before code_tidy_block_spacing, which relies on the new depth: the outermost TABLE is
  // already at depth 1 there, and its end tag is back at 0.
  sgml_element& e = access->element;
  const uint32_t token = e.data.element;
  if (token == TABLE) ++tidy->table_depth;
  if (token == closing(TABLE)) {
    // A stray end tag cannot take the depth below zero. With a step of 2, leaving a nested table
    // for depth 1 sets the indent to 8.
    tidy->table_depth = std::max(0, tidy->table_depth - 1);
    tidy->indent = tidy->table_depth * tidy->indent_step * 4;
  }
  if (token == PRE) ++tidy->pre_depth;
  if (token == closing(PRE)) tidy->pre_depth = std::max(0, tidy->pre_depth - 1);
  if (tidy->in_header || tidy->field_depth > 0) return 0;
  const int container = sgml_code::is_container_element(token);
  if (container && !sgml_code::is_self_contained_element(token)) {
    html_stack& stack = *tidy->stack;
    int value = 0;
    if (container == 1) {
      // The enclosing container's value is read before add_element changes the stack; it is what
      // the new element inherits unless its own white-space property overrides it.
      const int depth = stack.get_stack_position();
      value = depth > 0 ? stack.get_caller_value(depth - 1, 0) : 0;
      uint32_t white_space = 0xFFFFFFFFu;
      if (sgml_element::get_parameter(&e.data, P_WHITE_SPACE, &white_space) >= 0 &&
          sgml_element::is_pt_keyword(white_space) && white_space != 0x380000F8u && white_space != 0x380000FAu) {
        const uint32_t keyword = white_space & 0xFFFF;
        value = keyword >= 5 && keyword <= 8 ? 1 : 0;
      }
      const int rc = stack.add_element(token);
      // Only codes with both top bits set end the run. Other negative results of add_element are
      // let through and tracking goes on.
      if (rc < 0 && static_cast<uint32_t>(rc) >= 0xC0000000u) return rc;
      const int top = stack.get_stack_position();
      if (top > 0) stack.set_caller_value(top - 1, 0, value);
    } else {
      // Here the stack is updated first and the value then read from the element left on top, so
      // the white space rule is again that of the enclosing container; an empty stack gives 0.
      const int rc = stack.add_element(token);
      if (rc < 0 && static_cast<uint32_t>(rc) >= 0xC0000000u) return rc;
      const int top = stack.get_stack_position();
      value = top > 0 ? stack.get_caller_value(top - 1, 0) : 0;
    }
    tidy->preserve_space = value;
  }
  return 0;
}

int sgml_tools::code_tidy_block_spacing(html_tidy_s* tidy) {
  xStringPool& pool = *tidy->pool;
  sgml_parse& p = access->parse;
  sgml_element& e = access->element;
  char* buffer = access->get_item_buffer();
  // The flag is taken and cleared at once, so a line break in the source counts only for the item
  // directly after it.
  const bool pending = tidy->pending_break;
  tidy->pending_break = 0;
  // Nothing is put before the first output. The 0 returned leaves even a comment to be written by
  // the caller.
  if (pool.get_pool_size() == 0) return 0;
  const uint32_t token = e.data.element;
  auto line_break = [&]() { return pool.append_string_line_ending(); };
  // 1: comments and comment-coded fields.
  if (token == COMMENT) {
    // An ordinary comment gets a new line only if the white space before it held one, so a comment
    // in the middle of a line stays there.
    if (!sgml_field::is_field(buffer)) {
      if (pending) {
        if (int rc = line_break(); rc < 0) return rc;
      }
    } else if (tidy->field->sgml_element_to_field(&e) >= 0) {
      const uint32_t name = tidy->field->name_token;
      const bool block = sgml_field::is_field_block(name & ~SGML_FIELD_CLOSE);
      if (block && !(name & SGML_FIELD_CLOSE)) {
        pool.trim();
        if (int rc = line_break(); rc < 0) return rc;
        if (int rc = line_break(); rc < 0) return rc;
      }
      // While this depth is above zero, the white space and layout inside the field block are left
      // as written. An unmatched close stops at 0.
      if (block) tidy->field_depth = std::max(0, tidy->field_depth + ((name & SGML_FIELD_CLOSE) ? -1 : 1));
    }
    if (int rc = pool.append_string(buffer, p.item_length); rc < 0) return rc;
    return 1;
  }
  // 2: the head.
  if (sgml_code::is_head_element(token)) {
    // White space already at the end of the pool is removed first, so that it does not trail on
    // the line about to be ended.
    pool.trim();
    if (token == BODY || token == closing(HEAD)) {
      tidy->indent = 0;
      return line_break();
    }
    if (token == HEAD) {
      // The elements of the head are padded by this indent: with a step of 2, each META starts two
      // columns in.
      tidy->indent = tidy->indent_step;
      return line_break();
    }
    if (token == HTML) return pool.get_pool_size() == 0 ? 0 : line_break();
    if (token == closing(HTML)) return line_break();
    if (token == LINK || token == META || token == TITLE) {
      if (int rc = line_break(); rc < 0) return rc;
      return pool.append_pad(tidy->indent);
    }
    if (token == closing(BODY)) {
      pool.trim();
      if (int rc = line_break(); rc < 0) return rc;
      return line_break();
    }
    if (token == STYLE) return code_tidy_raw_block(tidy, closing(STYLE));
    return 0;
  }
  if (token == SCRIPT) return code_tidy_raw_block(tidy, closing(SCRIPT));
  // 3: Inline XBRL and XBRL instance elements.
  char name[DTD_NAME_BUFFER] = "";
  e.token_to_element(token, name);
  // Every name this step knows has a prefix: others go straight on.
  if (std::strchr(name, ':') != nullptr) {
    std::string key = lower(name);
    // Gives end tags a leading slash if the name came without one, so that a single key form
    // serves the tests and the table.
    if (sgml_element::is_close_tag(token) && !key.empty() && key[0] != '/') key = "/" + key;
    if (key == "ix:header") {
      // From here until the end tag, code_tidy_track keeps no stack, ordinary blocks get no
      // spacing, and white space is folded even inside PRE.
      tidy->in_header = 1;
      tidy->indent = 2;
      return line_break();
    }
    if (key == "/ix:header") {
      tidy->in_header = 0;
      tidy->indent = 0;
      if (int rc = line_break(); rc < 0) return rc;
      return pool.append_pad(2);
    }
    if (tidy->in_header && (key == "ix:nonfraction" || key == "ix:nonnumeric")) {
      // The indent applies to lines wrapped later inside the element, while the tag itself is
      // padded by 4.
      if (key == "ix:nonnumeric") tidy->indent = 20;
      if (int rc = line_break(); rc < 0) return rc;
      return pool.append_pad(4);
    }
    for (const ix_pad_s& entry : IX_PADS) {
      if (key != entry.name) continue;
      int pad = entry.pad;
      // A negative pad cannot be appended: the tag gets 4, and text wrapped inside it continues at
      // column 20.
      if (pad < 0) {
        tidy->indent = 20;
        pad = 4;
      }
      if (int rc = line_break(); rc < 0) return rc;
      return pool.append_pad(pad);
    }
  }
  // 4: every other element (its depths and white space are tracked by
  // code_tidy_track before this step).
  if (tidy->in_header || tidy->field_depth > 0) return 0;
  const int container = sgml_code::is_container_element(token);
  const int step = tidy->indent_step;
  if (token == closing(TABLE)) {
    pool.trim();
    if (int rc = line_break(); rc < 0) return rc;
    // The depth has already been lowered for this end tag. With a step of 2, the end of an
    // outermost table is padded by (0 * 3 + 1) * 2 = 2, level with its rows.
    if (int rc = pool.append_pad((std::max(0, tidy->table_depth - 1) * 3 + 1) * step); rc < 0) return rc;
    tidy->indent = 0;
    return 0;
  }
  if (container == 1) {
    uint32_t display = 0xFFFFFFFFu;
    const bool has_display = sgml_element::get_parameter(&e.data, P_DISPLAY, &display) >= 0;
    const uint32_t keyword = display & 0xFFFF;
    // An element whose display keyword is in this range flows with its text, so a break before it
    // would add visible space. Without a display property the element is treated as a block.
    const bool inline_display = has_display && sgml_element::is_pt_keyword(display) && keyword >= 6 && keyword <= 11;
    if (!inline_display) {
      pool.trim();
      if (int rc = line_break(); rc < 0) return rc;
      // The blank line is kept for blocks outside tables and for the outermost table itself;
      // inside a table it would spread out every row and cell.
      if (tidy->table_depth == 0 || (tidy->table_depth == 1 && token == TABLE)) {
        if (int rc = line_break(); rc < 0) return rc;
      }
      // Each enclosing table adds three steps. With a step of 2, rows are padded by 2 and cells by
      // 4 in an outer table, and by 8 and 10 in one nested in it.
      const int outer = std::max(0, tidy->table_depth - 1) * 3;
      if (token == TD || token == TH) {
        if (int rc = pool.append_pad((outer + 2) * step); rc < 0) return rc;
        // Text wrapped inside the cell goes deeper than its tag: 8 columns at depth 1 with a step
        // of 2.
        tidy->indent = tidy->table_depth * step * 4;
      } else if (token == TBODY || token == TFOOT || token == THEAD || token == TR) {
        if (int rc = pool.append_pad((outer + 1) * step); rc < 0) return rc;
        tidy->indent = 0;
      } else if (token == DIV || token == OL || token == UL || tidy->table_depth != 0) {
        if (int rc = pool.append_pad(tidy->indent); rc < 0) return rc;
      }
    }
  }
  return 0;
}

// ---- The run ----

// A text item with every byte that must be a reference made one: the
// converted text, or the item as it was when nothing changed or it would
// not fit. With a position text (the XHTML conversion) the messages carry
// it, and control characters that XML cannot hold are dropped.
int sgml_tools::code_tidy_text(log_entry_s* entry, uint32_t options, std::string* text, const char* where) {
  // Without the rewrite option the loop still runs and logs, but the text stays as it was; the
  // same finding is then an error instead of an advisory.
  const bool rewrite = options & HTC_REWRITE_CHAR_ENTITIES;
  const bool xml = xml_entities(access);
  std::string converted;
  bool changed = false;
  for (size_t i = 0; i < text->size();) {
    const unsigned char byte = static_cast<unsigned char>((*text)[i]);
    char piece[character_entities::CE_MAX_ENTITY_SIZE];
    int length = 1;
    int32_t code = byte;
    // Tab, carriage return and line feed are exempt because XML allows them. The character is
    // skipped without a reference, since XML 1.0 forbids a reference to it too.
    if (where && byte < 0x20 && byte != '\t' && byte != '\r' && byte != '\n') {
      if (message_log) {
        log_entry_s at = *entry;
        at.sx += static_cast<int>(i);
        at.type = LOG_ERROR;
        char shown[16];
        std::snprintf(shown, sizeof shown, "&#%d;", byte);
        message_log->add_message(&at, "Bad Character: %s", shown);
      }
      changed = true;
      ++i;
      continue;
    }
    if (byte == '&' || byte == '<' || byte == '>') {
      character_entities::value_to_entity(byte, piece, sgml_tools::entity_flags(xml));
    } else if (byte == '^' || byte < 0x20 || byte > 0x7F) {
      // Takes the whole sequence as one character: C3 A9 in a UTF-8 document becomes a single
      // reference to 233, and length 2 moves the loop past both bytes.
      code = code_point_at(*text, i, &length);
      std::snprintf(piece, sizeof piece, "&#%d;", code);
    } else {
      converted += static_cast<char>(byte);
      ++i;
      continue;
    }
    if (converted.size() + std::strlen(piece) > static_cast<size_t>(CONVERT_SIZE - 1)) {
      if (message_log) {
        log_entry_s at = *entry;
        at.type = LOG_ERROR;
        if (where)
          message_log->add_message(&at, "Overflow on Character Conversion %s", where);
        else
          message_log->add_message(&at, "%s", "Overflow on Character Conversion");
      }
      // The original text is kept whole, not cut. Messages already logged for its earlier
      // characters remain in the log.
      return 0;
    }
    changed = true;
    converted += piece;
    if (message_log) {
      log_entry_s at = *entry;
      at.sx += static_cast<int>(i);
      at.type = rewrite ? LOG_ADVISORY : LOG_ERROR;
      if (where)
        message_log->add_message(&at, "Converted Character: %d (EDGAR xHTML compliant) %s", code, where);
      else
        message_log->add_message(&at, rewrite ? "Converted Character: %d" : "Unencoded Character: %d", code);
    }
    i += static_cast<size_t>(length);
  }
  if (rewrite && changed) *text = converted;
  return 0;
}

int sgml_tools::code_tidy_html(mapped_data* document, xStringPool* pool, uint32_t options) {
  // An object that already holds an access is refused. A failed setup below also leaves the access
  // in place, so the same object cannot be used to try again.
  if (access) return misuse("sgml_tools::code_tidy_html", 1);
  if (!document || !pool) return ERROR_PARAMETER;
  access = new sgml_access;
  // Recorded before setup can fail, so that ownership of the access is known on the early return
  // as well.
  flags |= ST_OWN_ACCESS;
  if (int rc = access->setup(document, -1, -1, -1, -1); rc < 0) return rc;
  // Has to be known before any text is converted, because code_point_at chooses its decoding by
  // it.
  utf8_document = is_document_utf8(document);
  sgml_parse& p = access->parse;
  sgml_element& e = access->element;
  e.enable_error_reporting();
  html_stack stack;
  stack.set_sgml_access(access);
  stack.initialize_stack();
  sgml_field field;
  field.set_sgml_access(access);
  // Tag case, where the DTD's case is not strict.
  dtd* vocabulary = access->get_dtd();
  if ((options & HTC_REWRITE_CASE_MASK) && vocabulary && vocabulary->is_dtd_tag_case_loose()) {
    if (options & HTC_REWRITE_CASE_UPPER) vocabulary->force_dtd_case(0);
    if (options & HTC_REWRITE_CASE_LOWER) vocabulary->force_dtd_case(1);
  }
  // A width of zero counts as unset, and then the indent is replaced too. Both are stored as the
  // preferences, not just used for this run.
  if (sgml_code::get_preferred_code_width() == 0) {
    sgml_code::set_preferred_code_width(132);
    sgml_code::set_preferred_code_indent(2);
  }
  const int width = sgml_code::get_preferred_code_width();
  html_tidy_s tidy{pool, &field, 0, sgml_code::get_preferred_code_indent(), &stack, 0, 0, 0, 0, 0, 0, options, 0};
  // Log positions and the wrap test read write_column and write_line, so the pool must follow its
  // position from the first write on.
  pool->track_xy_write_position();
  p.set_comment_mode(2);
  const bool xml_document = access->is_dtd_xml();
  char* buffer = access->get_item_buffer();
  const int size = access->get_item_buffer_size();
  log_entry_s entry{};
  auto at_write_position = [&]() {
    // Messages point into the tidied code, not the source, so the position is taken afresh for
    // each item.
    entry.sx = entry.ex = pool->write_column;
    entry.sy = entry.ey = pool->write_line;
    entry.type = LOG_WARNING;
  };
  auto write = [&](const char* text, int length) { return length > 0 ? pool->append_string(text, length) : 0; };
  std::string text;
  while (p.next_item(buffer, size) == 0) {
    at_write_position();
    const uint32_t token = e.data.element;
    int type = p.item_type;
    if (type == SPI_TYPE_TAG && token == XML_DECLARATION && xml_document) {
      if (int rc = write(buffer, p.item_length); rc < 0) return rc;
      continue;
    }
    // A lone ampersand is no reference; as text it is turned into one by code_tidy_text.
    if (type == SPI_TYPE_CHAR && p.item_length == 1) type = SPI_TYPE_TEXT;  // a lone "&"
    if (type == SPI_TYPE_CHAR) {
      char16_t unit = 0;
      int length = 0;
      // Checked even when references are not rewritten, so that a bad one is logged in either
      // case.
      const bool good = character_entities::entity_to_wchar(buffer, &unit, xml_entities(access), &length) >= 0;
      if (!good && message_log) {
        log_entry_s bad = entry;
        bad.type = LOG_ERROR;
        message_log->add_message(&bad, "Bad Character: %s", buffer);
      }
      if (!(options & HTC_REWRITE_CHAR_ENTITIES)) {
        if (int rc = write(buffer, p.item_length); rc < 0) return rc;
        continue;
      }
      char out[character_entities::CE_MAX_ENTITY_SIZE + 64];
      if (good) {
        uint32_t code = 0;
        character_entities::entity_to_dchar(buffer, &code, xml_entities(access), &length);
        character_entities::value_to_entity(code, out, sgml_tools::entity_flags(xml_entities(access)));
        if (int rc = write(out, static_cast<int>(std::strlen(out))); rc < 0) return rc;
      } else {
        // The bad reference is not dropped but shown in red in the output, with its source text,
        // so that the reader can find it.
        const std::string marker = "<b style=\"color:red\">?BAD_CHAR '" + std::string(buffer, static_cast<size_t>(p.item_length)) + "'?</b>";
        if (int rc = write(marker.c_str(), static_cast<int>(marker.size())); rc < 0) return rc;
      }
      continue;
    }
    if (type == SPI_TYPE_TEXT) {
      text.assign(buffer, static_cast<size_t>(p.item_length));
      code_tidy_text(&entry, options, &text);
      if (int rc = write(text.c_str(), static_cast<int>(text.size())); rc < 0) return rc;
      continue;
    }
    if (type == SPI_TYPE_TAG && (is_element(token) || token >= ERROR_TOKEN || token == COMMENT)) {
      if (token != COMMENT && is_element(token)) {
        // Runs even when breaks are off, because the folding of white space further down needs the
        // depths and preserve_space.
        if (int rc = code_tidy_track(&tidy); rc < 0) return rc;
      }
      if (options & HTC_TIDY_CODE_BREAKS) {
        const int spaced = code_tidy_block_spacing(&tidy);
        if (spaced < 0) return spaced;
        // The item has already been written, as for comments and raw blocks; going on would write
        // it twice.
        if (spaced == 1) continue;
        // The breaks and pads just added have moved the write position, and the error reports
        // below must point at the tag itself.
        at_write_position();
      }
      // Reached when breaks are off or when the pool was still empty.
      if (token == COMMENT) {
        if (int rc = write(buffer, p.item_length); rc < 0) return rc;
        continue;
      }
      const int keep = (options & HTC_REWRITE_CODE) ? 0 : 1;
      if (message_log && (options & HTC_REPORT_TAG_ERRORS)) code_tidy_report_tag_errors(&entry, keep);
      if (message_log && (options & HTC_REPORT_CSS_ERRORS)) code_tidy_report_css_errors(&entry, keep);
      if ((token == HTML && xml_document) || !(options & HTC_REWRITE_CODE)) {
        if (token == HTML && xml_document) {
          if (int rc = write(buffer, p.item_length); rc < 0) return rc;
          e.reset_errors();
          continue;
        }
        // The tag as written, on one line with single spaces.
        text.assign(buffer, static_cast<size_t>(p.item_length));
        // Line breaks become spaces first, so that a break and the indent after it shrink
        // together. Three spaces take two erasures to become one. Attribute values are squeezed as
        // well.
        std::replace(text.begin(), text.end(), '\r', ' ');
        for (size_t at; (at = text.find("  ")) != std::string::npos;) text.erase(at, 1);
        if (int rc = write(text.c_str(), static_cast<int>(text.size())); rc < 0) return rc;
        e.reset_errors();
        continue;
      }
      // Under the rewrite an unknown tag is left out of the output; only the reports above tell of
      // it.
      if (token >= ERROR_TOKEN) {
        e.reset_errors();
        continue;
      }
      e.normalize_errors();
      // A failure here does not end the run: the tag is logged as removed and the next item
      // follows.
      if (e.element_to_string(pool, 0) < 0 && message_log) {
        char shown[64];
        xString::trail_off(buffer, shown, sizeof shown);
        message_log->add_message(&entry, "Unknown (HTML) tag removed: %s", shown);
      }
      e.reset_errors();
      continue;
    }
    // White space, comments, markup declarations.
    if (tidy.field_depth > 0) {
      if (int rc = write(buffer, p.item_length); rc < 0) return rc;
      continue;
    }
    const bool space = type == SPI_TYPE_SPACE;
    if (!tidy.in_header)
      tidy.pending_break = space && std::memchr(buffer, '\r', static_cast<size_t>(p.item_length)) ? 1 : 0;
    // The header folds regardless. Elsewhere a single open PRE or a container that keeps its white
    // space is enough to prevent folding.
    const bool folded = tidy.in_header || (tidy.pre_depth == 0 && !tidy.preserve_space);
    if (space && folded && (options & HTC_TIDY_CODE_LINE_ENDINGS)) {
      // One space, or a new line at the indent once past the width (the
      // Inline XBRL header's lines may run far longer).
      const int limit = tidy.indent + (tidy.in_header ? HEADER_WRAP : width);
      if ((options & HTC_TIDY_CODE_WRAP) && pool->write_column > limit) {
        if (int rc = pool->append_string_line_ending(); rc < 0) return rc;
        if (int rc = pool->append_pad(tidy.indent); rc < 0) return rc;
      } else if (int rc = write(" ", 1); rc < 0) {
        return rc;
      }
      continue;
    }
    if (int rc = write(buffer, p.item_length); rc < 0) return rc;
  }
  // This is the total of the log, including messages that it held before the run.
  return message_log ? message_log->get_message_count(-1) : 0;
}
