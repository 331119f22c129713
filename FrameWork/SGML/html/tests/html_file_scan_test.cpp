// The context scanner over small documents: the stack after tag soup and
// implied ends, table and list counters, default styles, range ends cut in
// a tag or an entity, binding rules, fields, and the queries after a scan.
#include <gtest/gtest.h>

#include <cstdio>
#include <cstring>
#include <string>
#include <tuple>
#include <vector>

#include "FrameWork/SGML/core/sgml_access.h"
#include "FrameWork/SGML/html/html_file_scan.h"
#include "FrameWork/Support/core/result_codes.h"
#include "FrameWork/Support/documents/mapped_data.h"
#include "Platform/user_interface.h"

namespace {

class ContextScan : public ::testing::Test {
 protected:
  void SetUp() override {
    platform::ui_set_quiet(true);
    scan.set_control_flags(HFS_SILENT);
  }
  // Binds a text and scans it whole (or up to an end point).
  int run(const char* text, int end_x = -1, int end_y = -1) {
    EXPECT_EQ(access.set_string(text), 0);
    EXPECT_EQ(scan.set_sgml_access(&access), 0);
    if (end_y >= 0) { EXPECT_EQ(scan.set_end_point(end_x, end_y), 0); }
    return scan.scan_section();
  }
  // The stack as element names, "#" for a text run.
  std::string stack_names() {
    std::string out;
    for (int i = 0; i < scan.stack_count(); ++i) {
      const cfs_stack_s* e = scan.stack_entry(i);
      char name[DTD_NAME_BUFFER] = {};
      if (e->element_token == CFS_TEXT_TOKEN)
        std::strcpy(name, "#");
      else
        access.element.token_to_element(e->element_token, name);
      if (!out.empty()) out += ' ';
      for (char* c = name; *c; ++c) *c = static_cast<char>(*c >= 'a' && *c <= 'z' ? *c - 32 : *c);
      out += name;
    }
    return out;
  }
  const cfs_stack_s* last_named(uint32_t number) {
    for (int i = scan.stack_count() - 1; i >= 0; --i)
      if (scan.stack_entry(i)->element_token == (0x10000000u | number)) return scan.stack_entry(i);
    return nullptr;
  }
  sgml_access access;
  html_file_scan scan;
};

constexpr uint32_t P = 0x55, TD = 0x6F, TR = 0x77, TABLE = 0x6D, OL = 0x51, I = 0x3A, H5 = 0x34, TT = 0x79,
                   SPAN = 0x66;

struct nesting_case {
  const char* html;
  const char* stack;
  bool irregular;
};

TEST_F(ContextScan, NestingAndImpliedEnds) {
  const nesting_case cases[] = {
      {"<p>a<p>b", "P #", false},
      {"<div><b>x</div>", "", false},
      {"<b><div>x</b>", "B DIV #", true},
      {"<table><tr><td>1<td>2", "TABLE TR TD #", true},
      {"<table><tr><td>1</td><td>2", "TABLE TR TD #", false},
      {"</table>", "", true},
      {"</b>", "", true},
      {"<section id=s>a", "#", false},
      {"<ul><li>a<li>b", "UL LI #", false},
      {"<ul><li><p>a<li>b", "UL LI #", false},
      {"<div><p>a</div>", "", false},
      {"<div><center>a</div>", "DIV", true},
      {"<blockquote><p>a<div>b<p>c", "BLOCKQUOTE P # DIV P #", false},
      {"<html><head><title>t</title></head><body><h1>x</h1><br>y", "HTML BODY #", false},
  };
  for (const nesting_case& c : cases) {
    SCOPED_TRACE(c.html);
    scan.close(1);
    scan.set_control_flags(HFS_SILENT);
    scan.set_scan_flags(0);
    ASSERT_EQ(run(c.html), 0);
    EXPECT_EQ(stack_names(), c.stack);
    EXPECT_EQ((scan.get_scan_flags() & HFS_IRREGULAR) != 0, c.irregular);
  }
}

// A P start tag closes the nearest open P, and the tables above it, or
// everything above the nearest cell, division or the like: the scan says
// when that search passed a table and found neither, since a P or a
// division open before a scan that starts inside the document would have
// closed the table.
TEST_F(ContextScan, ParagraphEndsLookingPastATable) {
  const struct {
    const char* html;
    const char* stack;
    bool passed;
  } cases[] = {
      {"<table><p>b", "TABLE P #", true},
      {"<p>a<table><p>b", "P #", false},
      {"<table><tr><td><p>a", "TABLE TR TD P #", false},
      {"<table><tr><td><table><p>x", "TABLE TR TD P #", false},
      {"<div><table><tr><p>b", "DIV P #", false},
      {"<table><tr><p>b", "TABLE TR P #", true},
      {"<p>a<p>b", "P #", false},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.html);
    scan.close(1);
    scan.set_control_flags(HFS_SILENT);
    scan.set_scan_flags(0);
    ASSERT_EQ(run(c.html), 0);
    EXPECT_EQ(stack_names(), c.stack);
    EXPECT_EQ(scan.implied_p_end_passed_tables(), c.passed);
  }
}

TEST_F(ContextScan, TableCounters) {
  ASSERT_EQ(run("<table><tr><td colspan=2>a<td>b"), 0);
  const cfs_stack_s* cell = last_named(TD);
  ASSERT_NE(cell, nullptr);
  EXPECT_EQ(cell->t_c_no, 2);
  EXPECT_EQ(cell->t_c_pos, 1);
  EXPECT_EQ(cell->t_c_span, 1);
  EXPECT_EQ(cell->t_no, 1);
  EXPECT_EQ(cell->t_tl, 1);
  EXPECT_EQ(scan.is_in_table_cell(), 1);
  EXPECT_EQ(scan.is_in_table_row(), 1);
  EXPECT_EQ(scan.get_table_depth(), 1);

  // Second row, and a table inside a cell: its own number and level; after
  // its end the outer table is current again.
  scan.close(1);
  ASSERT_EQ(run("<table><tr><td>a</td></tr><tr><td><table><tr><td>in</td></tr></table><td>x"), 0);
  const cfs_stack_s* outer_cell = last_named(TD);
  ASSERT_NE(outer_cell, nullptr);
  EXPECT_EQ(outer_cell->t_no, 1);
  EXPECT_EQ(outer_cell->t_r_no, 1);
  EXPECT_EQ(outer_cell->t_c_pos, 1);
  EXPECT_EQ(scan.table_count, 2);
  EXPECT_EQ(scan.table_level, 1);
  EXPECT_EQ(scan.current_table, 0);

  // Between <tr> and <td> a row is open but no cell.
  scan.close(1);
  ASSERT_EQ(run("<table><tr>"), 0);
  EXPECT_EQ(scan.is_in_table(), 1);
  EXPECT_EQ(scan.is_in_table_row(), 0);
  const cfs_stack_s* row = last_named(TR);
  ASSERT_NE(row, nullptr);
  EXPECT_EQ(row->t_r_no, 0);
  EXPECT_EQ(row->t_c_no, -1);
}

// A DIV end that pops a table leaves the table, row and cell indexes
// pointing past the stack: they read as none, so a later cell neither
// counts in nor writes to an entry that is gone.
TEST_F(ContextScan, StaleTableIndexesReadAsNone) {
  ASSERT_EQ(run("<div><table><tr><td>x</div><p>a<td>b"), 0);
  EXPECT_EQ(stack_names(), "TD #");
  const cfs_stack_s* cell = last_named(TD);
  ASSERT_NE(cell, nullptr);
  // The counters flowed down from the row (column 0, span unset); the gone
  // table would have counted this cell as its second, of span 1.
  EXPECT_EQ(cell->t_c_pos, 0);
  EXPECT_EQ(cell->t_c_span, -1);
  EXPECT_EQ(scan.get_scan_flags() & HFS_IRREGULAR, HFS_IRREGULAR);
}

TEST_F(ContextScan, ListCountersAndSiblingPositions) {
  ASSERT_EQ(run("<ol start=5><li>a<li>b"), 0);
  const cfs_stack_s* list = last_named(OL);
  ASSERT_NE(list, nullptr);
  EXPECT_EQ(list->i_no, 7);

  scan.close(1);
  ASSERT_EQ(run("<p><b></b><br><i>"), 0);
  const cfs_stack_s* italic = last_named(I);
  ASSERT_NE(italic, nullptr);
  EXPECT_EQ(italic->s_pos, 2);
  EXPECT_EQ(last_named(P)->d_cnt, 3);
}

TEST_F(ContextScan, DefaultStylesYieldToGivenOnes) {
  ASSERT_EQ(run("<h5>x"), 0);
  const cfs_stack_s* heading = last_named(H5);
  ASSERT_NE(heading, nullptr);
  EXPECT_EQ(heading->props.font_weight, 2);
  EXPECT_EQ(static_cast<uint32_t>(heading->props.font_size), 0x38000002u);

  scan.close(1);
  ASSERT_EQ(run("<tt>x"), 0);
  EXPECT_STREQ(last_named(TT)->props.font_family, "Courier New");
  EXPECT_EQ(static_cast<uint32_t>(last_named(TT)->props.font_size), 0x800003E8u);

  // A family inherited from a SPAN stays; the size default still applies.
  scan.close(1);
  ASSERT_EQ(run("<span style=\"font-family: Arial\"><tt>x"), 0);
  EXPECT_STREQ(last_named(SPAN)->props.font_family, "Arial");
  EXPECT_STREQ(last_named(TT)->props.font_family, "Arial");
  EXPECT_EQ(static_cast<uint32_t>(last_named(TT)->props.font_size), 0x800003E8u);

  // Margins do not pass down; colour does.
  scan.close(1);
  ASSERT_EQ(run("<p style=\"margin-top: 12pt; color: red\"><span>x"), 0);
  EXPECT_NE(last_named(P)->props.margin_top, -1);
  EXPECT_EQ(last_named(SPAN)->props.margin_top, -1);
  EXPECT_EQ(last_named(SPAN)->props.color, 0x0000FFu);
}

struct range_case {
  const char* html;
  int end_x;
  uint32_t flags;
};

TEST_F(ContextScan, RangeEndsInsideTagOrEntity) {
  const range_case cases[] = {
      {"ab<b>cd", 4, HFS_ENDS_IN_TAG},
      {"ab &amp; cd", 5, HFS_ENDS_IN_ENTITY},
      {"abcd efgh", 6, 0},
      {"ab<b>cd", 5, 0},
  };
  for (const range_case& c : cases) {
    SCOPED_TRACE(c.html);
    scan.close(1);
    scan.set_control_flags(HFS_SILENT);
    scan.set_scan_flags(0);
    ASSERT_EQ(run(c.html, c.end_x, 0), 0);
    EXPECT_EQ(scan.get_scan_flags() & (HFS_ENDS_IN_TAG | HFS_ENDS_IN_ENTITY), c.flags);
  }
}

TEST_F(ContextScan, BindingAndRanges) {
  ASSERT_EQ(run("<p>one\r<p>two"), 0);
  sgml_access other;
  ASSERT_EQ(other.set_string("x"), 0);
  EXPECT_EQ(scan.set_sgml_access(&other), ERROR_CONTEXT);
  EXPECT_EQ(scan.set_mapped_data(other.parse.get_mapped_data()), ERROR_CONTEXT);
  EXPECT_EQ(scan.set_end_point(0, 99), ERROR_PARAMETER);

  // The four-number form stores the range only; the area form scans it.
  scan.stack_set_position(0);
  EXPECT_EQ(scan.scan_section(0, 0, 3, 0), 0);
  EXPECT_EQ(scan.stack_count(), 0);
  const edit_area_s first_line{0, 0, 3, 0};
  EXPECT_EQ(scan.scan_section(&first_line), 0);
  EXPECT_EQ(stack_names(), "P");

  scan.close(0);
  EXPECT_EQ(scan.is_setup(), 0);
  EXPECT_EQ(scan.get_control_flags(), 0u);
  EXPECT_EQ(scan.scan_section(), ERROR_PARAMETER);
  EXPECT_EQ(html_file_scan::is_valid_class(&scan), 1);
  EXPECT_EQ(html_file_scan::is_valid_class(nullptr), 0);
}

TEST_F(ContextScan, OwnedBindingsAreReleased) {
  mapped_data document;
  uint64_t flags = MD_MAP_KEEP_TABS;
  ASSERT_EQ(document.map_string("<div>a", &flags, nullptr), 0);
  ASSERT_EQ(scan.set_mapped_data(&document), 0);
  EXPECT_EQ(scan.get_control_flags() & HFS_OWN_ACCESS, HFS_OWN_ACCESS);
  ASSERT_EQ(scan.scan_section(), 0);
  EXPECT_EQ(scan.stack_count(), 2);
  EXPECT_EQ(scan.close(1), 0);
  EXPECT_EQ(scan.get_mapped_data(), nullptr);
  EXPECT_EQ(document.get_total_lines(), 1);
}

TEST_F(ContextScan, ScannersOfOneFileReadItTogether) {
  const std::string path = ::testing::TempDir() + "context_scan_shared.htm";
  {
    std::FILE* file = std::fopen(path.c_str(), "wb");
    ASSERT_NE(file, nullptr);
    std::fputs("<p><a href=\"x.htm\">x</a></p>", file);
    std::fclose(file);
  }
  html_file_scan second;
  second.set_control_flags(HFS_SILENT);
  ASSERT_EQ(scan.set_file(path.c_str()), 0);
  ASSERT_EQ(second.set_file(path.c_str()), 0);
  for (html_file_scan* s : {&scan, &second}) {
    s->set_scan_flags(HFS_COLLECT_OBJECTS);
    ASSERT_EQ(s->scan_section(), 0);
    int count = 0;
    ASSERT_NE(s->object_get_array(&count), nullptr);
    EXPECT_EQ(count, 1);
  }
  scan.close(1);
  second.close(1);
  std::remove(path.c_str());
}

TEST_F(ContextScan, BaseBlockAndPcdataQueries) {
  int x = -1, y = -1;
  ASSERT_EQ(run("<html><body>\r  <div>a"), 0);
  EXPECT_EQ(scan.get_base_block_position(&x, &y), 0);
  EXPECT_EQ(x, 2);
  EXPECT_EQ(y, 1);
  EXPECT_EQ(scan.is_pcdata_in_block(), 1);

  scan.close(1);
  ASSERT_EQ(run("<html><body>text"), 0);
  EXPECT_EQ(scan.get_base_block_position(&x, &y), ERROR_SOFT);
  EXPECT_EQ(scan.is_pcdata_in_block(), 0);

  scan.close(1);
  ASSERT_EQ(run(""), 0);
  EXPECT_EQ(scan.get_base_block_position(&x, &y), ERROR_SOFT);
  css_props_s* props = nullptr;
  EXPECT_EQ(scan.get_context_style(&props), ERROR_EOD);
  EXPECT_EQ(scan.get_table_depth(), 0);
}

// Searches that re-read tags and stop at table structure.
TEST_F(ContextScan, StyleAndCellSearches) {
  ASSERT_EQ(run("<div style=\"font-family: Arial; font-size: 14pt\"><span style=\"color: red\"><b>x"), 0);
  char family[128];
  EXPECT_EQ(scan.stack_find_style(family, sizeof family), 0);
  EXPECT_STREQ(family, "Arial");
  uint32_t size = 0;
  EXPECT_EQ(scan.stack_find_style(&size), 0);
  EXPECT_NE(size, 0xFFFFFFFFu);

  scan.close(1);
  ASSERT_EQ(run("<table><tr><td><table><tr>"), 0);
  int index = -1;
  EXPECT_EQ(scan.stack_find_cell(&index), ERROR_EOD);
  EXPECT_EQ(scan.stack_find_style(family, sizeof family), ERROR_EOD);
  EXPECT_STREQ(family, "");
  EXPECT_EQ(scan.stack_get_position(0), 5);
  EXPECT_EQ(scan.stack_get_position(1), 4);
  EXPECT_EQ(scan.stack_adjust_position(-2), 3);
  EXPECT_EQ(scan.stack_find_cell(&index), 0);
  EXPECT_EQ(index, 2);
  EXPECT_EQ(scan.stack_set_position(-4), 0);
  EXPECT_EQ(scan.is_stack_empty(), 1);
}

TEST_F(ContextScan, PresenceWordsAndTagPositions) {
  ASSERT_EQ(run("<html><head></head><body><p>x</p><b>y</b></body></html>"), 0);
  EXPECT_EQ(scan.presence[CFS_P_STRUCTURE], 0x1u | 0x2u | 0x4u | 0x100u | 0x200u | 0x400u);
  EXPECT_EQ(scan.presence[CFS_P_BLOCKS], 0x400u | 0x4000000u);
  EXPECT_EQ(scan.presence[CFS_P_INLINE_STARTS], 0x4u);
  EXPECT_EQ(scan.presence[CFS_P_INLINE_ENDS], 0x4u);
  EXPECT_EQ(scan.tag_positions[CFS_TAG_BODY].start_x, 19);
  EXPECT_EQ(scan.tag_positions[CFS_TAG_BODY].end_x, 25);
  EXPECT_EQ(scan.tag_positions[CFS_TAG_HTML_END].start_x, 48);
}

// A scan without the drawn properties keeps everything else a scan gives:
// the stack entry for entry, the summary words, the collected names and
// objects, the table counters; only the properties are refused.
TEST_F(ContextScan, ScanWithoutPropertiesKeepsTheRest) {
  const char* const pages[] = {
      "<html><head><title>t</title></head><body><div class=\"a\" style=\"font-size: 14pt\"><p>x <b>y</b>"
      "<font face=\"Arial\">z<img src=\"pic.png\" id=\"i1\">",
      "<table><tr><td>a<td><table><tr><th>b</th></tr></table><td><h5>c<tt>d",
      "<ol><li>one<li>two<ul><li>in<!-- Field: Page; Sequence: 1 -->x",
      "<p>unclosed <i>inline <span style=\"color: red\">run &amp; more",
  };
  const auto entries = [](html_file_scan& s) {
    std::vector<std::string> out;
    for (int i = 0; i < s.stack_count(); ++i) {
      const cfs_stack_s* e = s.stack_entry(i);
      char text[160];
      std::snprintf(text, sizeof text, "%08X %08X %d,%d-%d,%d t%d r%d c%d p%d s%d d%d i%d l%08X", e->element_token,
                    e->e_type, e->s_x, e->s_y, e->e_x, e->e_y, e->t_no, e->t_r_no, e->t_c_no, e->t_c_pos,
                    e->s_pos, e->d_cnt, e->i_no, e->l_type);
      out.push_back(text);
    }
    return out;
  };
  const auto names = [](html_file_scan& s, bool objects) {
    std::vector<std::string> out;
    int total = 0;
    const cfs_name_s* list = objects ? s.object_get_array(&total) : s.class_get_array(&total);
    for (int i = 0; list && i < total && list[i].name; ++i) out.push_back(list[i].name);
    return out;
  };
  const uint32_t collect = HFS_COLLECT_NAMES | HFS_COLLECT_CLASSES | HFS_COLLECT_OBJECTS;
  for (const char* page : pages) {
    SCOPED_TRACE(page);
    sgml_access plain_access, bare_access;
    html_file_scan plain, bare;
    for (auto [s, a, flags] : {std::tuple{&plain, &plain_access, collect},
                               std::tuple{&bare, &bare_access, collect | HFS_NO_PROPERTIES}}) {
      s->set_control_flags(HFS_SILENT);
      s->set_scan_flags(static_cast<int>(flags));
      ASSERT_EQ(a->set_string(page), 0);
      ASSERT_EQ(s->set_sgml_access(a), 0);
      ASSERT_GE(s->scan_section(), 0);
    }
    EXPECT_EQ(entries(bare), entries(plain));
    EXPECT_EQ(std::vector<uint32_t>(bare.presence, bare.presence + CFS_P_WORDS),
              std::vector<uint32_t>(plain.presence, plain.presence + CFS_P_WORDS));
    EXPECT_EQ(bare.get_scan_flags() & ~HFS_NO_PROPERTIES, plain.get_scan_flags());
    EXPECT_EQ(names(bare, true), names(plain, true));
    EXPECT_EQ(names(bare, false), names(plain, false));
    css_props_s* props = nullptr;
    EXPECT_GE(plain.get_context_style(&props), 0);
    EXPECT_EQ(bare.get_context_style(&props), ERROR_CONTEXT);
  }
}

TEST_F(ContextScan, PageAndSequenceFields) {
  ASSERT_EQ(run("<p><!-- Field: Page; Sequence: 1 -->x"), 0);
  EXPECT_EQ(scan.presence[CFS_P_FIELDS], 0x1u);
  uint32_t status = 0;
  EXPECT_EQ(scan.get_edit_field_status(&status), 0);
  EXPECT_EQ(status, 0x1u);
  int index = -1;
  ASSERT_EQ(scan.stack_find_type(&index, CFS_PAGE_FIELD), 0);
  EXPECT_EQ(scan.stack_entry(index)->e_type & CFS_KIND_MASK, CFS_PAGE_FIELD);

  scan.close(1);
  ASSERT_EQ(run("<!-- Field: Sequence -->1<!-- Field: /Sequence -->"), 0);
  EXPECT_EQ(scan.presence[CFS_P_FIELDS], 0x20002u);
  EXPECT_EQ(stack_names().find('#'), std::string::npos);

  scan.close(1);
  ASSERT_EQ(run("<!-- Field: Sequence -->1"), 0);
  ASSERT_EQ(scan.get_edit_field_status(&status), 0);
  EXPECT_EQ(status, 0x3u);
}

}  // namespace

namespace {

// Which tags pass a page break: breaks before an element at its start tag,
// breaks after an element at its end tag (nested elements of its kind
// counted), after an empty element at once, and Page fields.
TEST_F(ContextScan, PageBreaksPassed) {
  const struct {
    const char* html;
    int end_x;  // scanned up to this column of line 0, or whole
    bool page_break;
  } cases[] = {
      {"<p>a</p><p>b</p>", -1, false},
      {"<p>a</p><div style=\"page-break-before:always\">b</div>", -1, true},
      {"<p>a</p><div style=\"page-break-before:always\">b</div>", 8, false},
      {"<div style=\"break-before:page\">b</div>", -1, true},
      {"<div style=\"page-break-before:auto\">b</div>", -1, false},
      {"<div style=\"page-break-after:always\"><div>a</div>b", -1, false},
      {"<div style=\"page-break-after:always\"><div>a</div>b</div>", -1, true},
      {"<p style=\"page-break-after:avoid\">a</p>", -1, false},
      {"a<hr style=\"page-break-after:always\">", -1, true},
      {"a<br style=\"break-after:page\"/>b", -1, true},
      {"<p>a<!-- Field: Page; Sequence: 1 -->x</p>", -1, true},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.html);
    scan.close(1);
    scan.set_control_flags(HFS_SILENT);
    scan.set_scan_flags(0);
    ASSERT_EQ(run(c.html, c.end_x, c.end_x < 0 ? -1 : 0), 0);
    EXPECT_EQ((scan.get_scan_flags() & HFS_PAGE_BREAK) != 0, c.page_break);
  }
}

// Nesting past the stack's limit ends the scan with an overflow; nesting
// below it scans as ever.
TEST_F(ContextScan, NestingPastTheStackLimitIsRefused) {
  auto nested = [](int levels) {
    std::string text = "<html><body>";
    for (int i = 0; i < levels; ++i) text += "<table><tr><td>";
    return text + "x";
  };
  const int deepest = (html_file_scan::max_stack_entries - 8) / 3;
  EXPECT_EQ(run(nested(deepest).c_str()), 0);
  EXPECT_GE(scan.stack_count(), 3 * deepest);
  html_file_scan deeper;
  sgml_access other;
  const std::string text = nested(html_file_scan::max_stack_entries / 3 + 1);
  ASSERT_EQ(other.set_string(text.c_str()), 0);
  ASSERT_EQ(deeper.set_sgml_access(&other), 0);
  EXPECT_EQ(deeper.scan_section(), ERROR_OVERFLOW);
}

}  // namespace
