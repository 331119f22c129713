// The clean-up converter's tidy conversion: the source copied token by
// token, tags of unknown elements dropped and, on request, line breaks and
// indentation added before tables, rows, cells and blocks.
#include <cstring>

#include "FrameWork/SGML/core/sgml_code.h"
#include "FrameWork/Support/core/result_codes.h"
#include "FrameWork/Translate/exchange/html_to_html.h"

namespace {

// Copies a document from the parser to the output one token at a time, filtering and laying out
// the tags on the way. stream_to_tidy_html opens the source, handles the header and then runs
// tidy_tokens, which asks tidy_break_before for white space ahead of certain tags. The bits of the
// mode word choose the behaviour: 0x1000 turns layout on, 0x2000 skips the header pass and keeps
// the closing body and html tags, and 0x4000 keeps unknown tags and the source's own tag text.
constexpr uint32_t HTH_TK_TABLE = 0x1000006Du, HTH_TK_TD = 0x1000006Fu, HTH_TK_TH = 0x10000073u,
                   HTH_TK_TR = 0x10000077u, HTH_TK_END_TABLE = 0x2000006Du, HTH_TK_END_BODY = 0x20000011u,
                   HTH_TK_END_HTML = 0x20000039u;

bool hth_is_markup(uint32_t token, const char* text) {
  return (token & 0xF0000000u) == 0x40000000u || (text[0] == '<' && (text[1] == '!' || text[1] == '?'));
}

// The first test that answers nonzero wins, so an element that is both table and block takes its
// table class.
int hth_tag_class(uint32_t token) {
  if (int c = sgml_code::is_table_element(token)) return c;
  if (int c = sgml_code::is_block_element(token)) return c;
  return sgml_code::is_head_element(token);
}

}  // namespace

// Before a tag in layout mode: the line break and indentation its kind asks.
int html_to_html::tidy_break_before(uint32_t token, int table_depth, xStringPool* pool) {
  if (token == HTH_TK_TABLE) return put_text("\r\r", 2, pool);
  // The closing table tag is tested before the depth, so it gets a bare return and not the
  // eight-space indent of cell content.
  if (token == HTH_TK_TR || token == HTH_TK_END_TABLE) return put_text("\r", 1, pool);
  if (token == HTH_TK_TD || token == HTH_TK_TH) return put_text("\r    ", 5, pool);
  if (table_depth > 0) return put_text("\r        ", 9, pool);
  if (sgml_code::is_block_element(token) == 1) return put_text("\r\r", 2, pool);
  return put_text("\r", 1, pool);
}

int html_to_html::tidy_tokens(uint32_t tidy_mode, xStringPool* pool) {
  html_stack stack;
  stack.set_sgml_access(&access);
  // True once text holding a line break was copied, and it stays so until a tag of class 2 clears
  // it. While it is true, no layout break is added.
  bool line_start = false;
  int table_depth = 0;
  char* item = access.get_item_buffer();
  const int item_size = access.get_item_buffer_size();
  for (;;) {
    const int read = access.parse.next_item(item, item_size);
    if (read != 0) return 0;  // the end of the document or a token the parser cannot deliver
    const char* text = item;
    int result = 0;
    if (access.parse.item_type != SPI_TYPE_TAG) {
      result = put_text(text, access.parse.item_length, pool);
      if (std::strpbrk(text, "\r\n")) line_start = true;
      if (result < 0) return result;
      continue;
    }
    const uint32_t token = access.element.data.element;
    const bool markup = hth_is_markup(token, text);
    const bool unknown = token == 0 || (access.parse.item_result & SPI_RC_ERROR_ELEMENT_NOT_IN_DTD);
    // Dropped before the element stack sees it, so an unknown tag cannot disturb the nesting.
    if (!markup && unknown && !(tidy_mode & 0x4000)) continue;
    if (!markup && !unknown) {
      result = stack.add_element(token);
      // Only codes from 0xC0000000 up stop the run: 0x80000000 is negative as an int but still
      // passes.
      if (static_cast<uint32_t>(result) >= 0xC0000000u) return result;
      result = 0;  // a lesser stack error (a stray end tag) leaves the tag to be copied
      // The stack has already recorded the end tag here; only its text is withheld.
      if ((token == HTH_TK_END_BODY || token == HTH_TK_END_HTML) && !(tidy_mode & 0x2000)) continue;
      if (sgml_code::is_block_element(token) == 1) ++block_count;
    }
    if (!(tidy_mode & 0x1000)) {
      result = put_text(text, -1, pool);
    } else {
      const int kind = markup ? 0 : hth_tag_class(token);
      if (kind == 2) line_start = false;
      if ((token == HTH_TK_END_TABLE || token == HTH_TK_END_BODY || token == HTH_TK_END_HTML || kind == 1) &&
          !line_start)
        result = tidy_break_before(token, table_depth, pool);
      if (result >= 0) {
        if (!(tidy_mode & 0x4000) && !markup && !unknown) {
          char tag[HTH_LINE_BUFFER];
          result = access.element.element_to_string(tag, sizeof tag);
          // Forces a terminator, since put_text is given -1 and not a length.
          tag[sizeof tag - 1] = 0;
          // A tag that cannot be rebuilt from the parsed element is copied as the source wrote it.
          result = result < 0 ? put_text(text, -1, pool) : put_text(tag, -1, pool);
        } else {
          result = put_text(text, -1, pool);
        }
      }
    }
    if (token == HTH_TK_TABLE) ++table_depth;
    // The depth changes after the tag is written, and the guard keeps a stray end tag from taking
    // it below zero.
    if (token == HTH_TK_END_TABLE && table_depth > 0) --table_depth;
    if (result < 0) return result;
  }
}

int html_to_html::stream_to_tidy_html(const char* title, uint32_t caller_mode) {
  const int opened = open_source();
  if (opened < 0) return opened;
  if (title) log_error_string(1, title);
  if (!(caller_mode & 0x2000)) {
    const int head = read_html_header();
    if (static_cast<uint32_t>(head) >= 0xC0000000u) return head;
  }
  const int result = tidy_tokens(caller_mode, nullptr);
  return result < 0 ? result : 0;
}
