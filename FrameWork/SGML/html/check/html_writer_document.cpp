// Writes one document through every operation of the HTML writer, for the
// DTD code and encoding given on the command line, to standard output; the
// words it writes go to standard error, one a line, so that the peer check
// (tools/html_writer_check.py) can find them in what a parser reads back.
#include <cstdio>
#include <cstdlib>
#include <string>

#include "FrameWork/SGML/core/page_rule.h"
#include "FrameWork/SGML/html/html_style.h"
#include "FrameWork/SGML/html/html_writer.h"
#include "FrameWork/Support/core/string_pool.h"
#include "Platform/user_interface.h"

namespace {

constexpr unsigned long KEYWORD = 0x38000000u;
// Sets the top bit and puts hundredths of a point below it: points(11) is 0x80000000 | 1100, or
// 0x8000044C. points(0) is therefore 0x80000000, which differs from the plain 0 passed elsewhere
// as an argument. n must not be negative, or its sign bits would spread over the word.
constexpr unsigned long points(int n) { return 0x80000000u | static_cast<unsigned long>(n * 100); }

// Every word given to the writer as text; the check looks for each.
void said(const char* words) { std::fprintf(stderr, "%s\n", words); }

// Passes a result of zero or more through and ends the program with status 2 on a negative one.
// Since main prints the pool only as its last step, a failed run leaves standard output empty.
int check(int rc, const char* what) {
  if (rc < 0) {
    std::fprintf(stderr, "! %s failed: 0x%08X\n", what, static_cast<unsigned>(rc));
    std::exit(2);
  }
  return rc;
}

// Expects the head to be written already. The calls depend on their order, since each one
// continues the state the one before it left open in the writer.
void body(html_code& w) {
  char value[64];
  std::snprintf(value, sizeof value, "navy");
  check(w.set_style_by_name("Color", value, &w.block_style), "block colour");
  check(w.para_write("Plain paragraph & friends", KEYWORD | 1), "para_write");
  said("Plain paragraph & friends");
  // A null text is a case of its own here; no word is announced for it.
  check(w.para_write(nullptr, 0), "para_write empty");

  check(w.para_begin(), "para_begin");
  // Four add_text calls and one style change build a single run of words, announced below as one
  // line. The last piece goes in as wide characters and is expected back as UTF-8, with the
  // accented letter as the bytes C3 A9.
  check(w.add_text("Styled words", TA_BOLD), "add_text bold");
  check(w.add_text(" and plain ones", 0), "add_text plain");
  check(w.set_inline_style("color: red; font-style: italic"), "set_inline_style");
  check(w.add_text(u" wide café", 0x40000000u), "add_text wide");
  check(w.para_add_break(4), "para_add_break");
  check(w.image_write("pic.png", "A picture", 0, 0, 0), "image in paragraph");
  // The tags go in as markup, so only the word between them is announced.
  check(w.add_string_style("<b>markup</b>", 1), "add_string_style");
  check(w.para_complete(), "para_complete");
  said("Styled words and plain ones wide caf\xC3\xA9");
  said("markup");

  hc_hang_s hang{points(0), points(0), points(36), 0};
  check(w.para_hang_begin(&hang), "para_hang_begin");
  // The label and the text go in as one string but are announced as two, since the hanging layout
  // may part them.
  check(w.add_text("(a) Hanging text here", 0), "hanging words");
  check(w.para_hang_complete(), "para_hang_complete");
  said("(a)");
  said("Hanging text here");
  hang.label_gap = points(6);
  check(w.para_hang_begin(&hang), "para_hang_begin gap");
  // The label ends at a no-break space (C2 A0) here, where the first hanging paragraph had a plain
  // space.
  check(w.add_text("(b)\xC2\xA0Gap text", 0), "hanging words gap");
  // Ends the hanging paragraph with the general para_complete, so that both ways of closing one
  // are run.
  check(w.para_complete(), "para_complete hanging");
  said("(b)");
  said("Gap text");

  check(w.div_open(0x18002710u, KEYWORD | 3, 0), "div_open");
  check(w.link_write("https://example.com/a?b=1", "A link", nullptr, nullptr), "link_write");
  said("A link");
  check(w.div_close(), "div_close");
  check(w.image_write("x.png", "Outside", KEYWORD | 3, 0x40000000u | 2000, 0x40000000u | 3000), "image_write");

  check(w.write_page_break_simple(), "write_page_break_simple");
  check(w.write_page_break_field(), "write_page_break_field");
  rule_style_s rule{};
  // Fills the zeroed rule; it has to come before the rule is written.
  page_rule::load_standard_style(0, &rule);
  check(w.write_page_rule(&rule), "write_page_rule");
  hc_border_s border{"Black", KEYWORD | 5, points(1)};
  check(w.write_page_rule(&border, 0x18001388u, 1, points(6), 0), "write_page_rule border");

  html_code::set_bottom_border(&w.row_style, 1, nullptr, 0);
  check(w.table_open(90, 1, KEYWORD | 3), "table_open");
  check(w.table_row_open(TA_BOLD, "Arial", points(10), 0, 0, 0), "table_row_open");
  check(w.table_cell_write("Direct cell", 50, 1, 0), "table_cell_write");
  said("Direct cell");
  check(w.table_cell_open(0, 1, 1), "table_cell_open");
  check(w.para_write("First in cell", 0), "cell paragraph 1");
  check(w.para_write("Second in cell", 0), "cell paragraph 2");
  said("First in cell");
  said("Second in cell");
  // The outer cell is still open at this point. The nested row and table must be closed before
  // table_cell_close, or the closing calls would apply to the wrong level.
  check(w.table_open(0, 0, 0), "nested table_open");
  check(w.table_row_open(0, nullptr, 0, 0, 0, 0), "nested row");
  check(w.table_cell_write("Nested", 0, 1, 0), "nested cell");
  said("Nested");
  check(w.table_row_close(), "nested row close");
  check(w.table_close(), "nested table close");
  check(w.table_cell_close(), "table_cell_close");
  check(w.table_row_close(), "table_row_close");
  check(w.table_close(), "table_close");

  // This second family of table calls has no closing call for a cell or row: the next begin, or
  // table_complete at the end, follows directly.
  check(w.table_begin(2, 3), "table_begin");
  check(w.table_row_begin(), "table_row_begin");
  check(w.table_cell_begin(1, -1, -1), "cell 1");
  check(w.add_text("Managed one", 0), "managed text 1");
  // Works on a copy, so the bold weight reaches only the cell it is set on and w.cell_style stays
  // as it was.
  hc_style_s bold = w.cell_style;
  std::snprintf(value, sizeof value, "bold");
  check(w.set_style_by_name("Font-Weight", value, &bold), "cell bold");
  check(w.table_set_cell_style(&bold, -1, -1), "table_set_cell_style");
  check(w.table_cell_begin(2, -1, -1), "cell 2");
  check(w.add_text("Managed two", TA_ITALIC), "managed text 2");
  check(w.table_row_begin(), "table_row_begin 2");
  // This cell gets no text, which runs the empty case; nothing is announced for it.
  check(w.table_cell_begin(1, -1, -1), "cell 3");
  const unsigned long widths[] = {points(72), 0xFFFFFFFFu, points(144), 0};
  // The widths are given after the cells have been begun and filled, but before table_complete.
  check(w.table_set_column_widths(widths), "table_set_column_widths");
  check(w.table_complete(), "table_complete");
  said("Managed one");
  said("Managed two");
}

}  // namespace

int main(int argc, char** argv) {
  platform::ui_set_quiet(true);
  if (argc < 3) {
    std::fprintf(stderr, "usage: html_writer_document DTD-CODE ENCODING\n");
    return 2;
  }
  // Base 0 lets the code be given in decimal or, with a 0x prefix, in hexadecimal: 0x100 and 256
  // are the same argument. The encoding is read as decimal only.
  const int code = static_cast<int>(std::strtol(argv[1], nullptr, 0));
  const int encoding = std::atoi(argv[2]);
  xStringPool pool;
  pool.set_new_lines_flag(2);
  html_code w;
  w.set_silent_mode();
  // Plain text in, as the script objects give it; UTF-8 as references.
  w.text_mode = 0;
  w.text_utf8 = 1;
  check(w.default_html_setup(&pool), "default_html_setup");
  check(w.add_dtd(code), "add_dtd");
  // With bit 0x100 clear the encoding is written whatever it is; with the bit set it is left out
  // for encoding 2. Code 0x101 with encoding 2 makes no call, while 0x101 with encoding 1 does.
  if (!(code & 0x100)) check(w.add_encoding_type(encoding), "add_encoding_type");
  else if (encoding != 2) check(w.add_encoding_type(encoding), "add_encoding_type");
  // The title holds characters that are special in markup; the words are announced unescaped, as a
  // parser should return them.
  check(w.write_head("Writer <check> & title", "Times New Roman, serif", points(11)), "write_head");
  said("Writer <check> & title");
  body(w);
  // Has to run before the pool is printed, so that whatever it closes is part of the output.
  check(w.close_pending_items(1), "close_pending_items");
  std::fwrite(pool.get_string_pointer(0), 1, static_cast<size_t>(pool.get_pool_size()), stdout);
  return 0;
}
