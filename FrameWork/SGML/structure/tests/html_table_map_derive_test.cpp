// The map of a table after an in-place write, derived from the map before
// it (tags kept taken over at their new places, only the text written
// read), held to a fresh map of the same document: the map's fields, every
// entry with its texts, every column record and every element copy.
#include <gtest/gtest.h>

#include <filesystem>
#include <sstream>
#include <string>
#include <vector>

#include "FrameWork/SGML/core/sgml_access.h"
#include "FrameWork/SGML/structure/tests/table_map_fixture.h"
#include "FrameWork/Support/core/tests/test_files.h"

namespace {

// Quotes the text, so an empty string prints as '' and stays apart from a null one, which prints
// as a bare dash.
std::string derive_text(const html_table_map& map, int32_t offset) {
  const char* text = map.cell_string(offset);
  return text ? std::string("'") + text + "'" : std::string("-");
}

// Serves both the entries' cells and the column records, so the two are held to the same fields.
// Texts go through derive_text, since equal texts may stand at different pool offsets in the two
// maps compared.
void derive_put_cell(std::ostringstream& out, const html_table_map& map, const table_cell_s& c) {
  out << " bg=" << derive_text(map, c.background_color) << " class=" << derive_text(map, c.class_name)
      << " ta=" << c.text_align << " title=" << derive_text(map, c.title) << " va=" << c.vertical_align
      << " w=" << c.width << " abbr=" << derive_text(map, c.abbr) << " axis=" << derive_text(map, c.axis)
      << " id=" << derive_text(map, c.id) << " cs=" << c.colspan << " hd=" << derive_text(map, c.headers)
      << " rs=" << c.rowspan << " scope=" << c.scope << " p=" << c.c_p << "/" << c.c_s << "/" << c.r_s
      << " f=" << c.flags << " ew=" << c.export_width;
}

// All a map holds of its table, texts in place of their pool offsets.
std::string derive_record(html_table_map& map) {
  std::ostringstream out;
  out << "rows=" << map.rows << " cols=" << map.cols << " err=" << map.err_flags << " at " << map.t_sx << ","
      << map.t_sy << "-" << map.t_ex << "," << map.t_ey << " fb=" << map.float_break << " " << map.fb_sx << ","
      << map.fb_sy << "-" << map.fb_ex << "," << map.fb_ey << " tl=" << map.tl_rx << " th=" << map.th_rx << "/"
      << map.th_mx << " td=" << map.td_rx << "/" << map.td_mx << " caret=" << map.c_mx << "/" << map.c_rx << "/"
      << map.caret_row_entry << "/" << map.c_cx << "/" << map.caret_cell_entry << " entries=" << map.entry_count()
      << " columns=" << map.column_count() << " key=" << map.column_key.size() << "\n";
  for (int k : map.column_key) out << k << " ";
  out << "\n";
  // A reference to the element inside the map's own access object, not a copy: each
  // map_get_element below overwrites what the last one left there, so an entry's element must be
  // printed before the next is fetched. This is also why the map is not taken as const.
  sgml_element& element = map.get_access()->element;
  // One buffer of 65536 bytes for the tags of all entries; its size is handed to element_to_string
  // with it.
  std::vector<char> tag(1 << 16);
  for (int i = 0; i < map.entry_count(); ++i) {
    const map_entry_s& e = *map.entry(i);
    out << "entry " << i << " t=" << e.token << " f=" << e.flags << " cf=" << e.cf_flags << " sf=" << e.sf_flags
        << " tag " << e.tag_sx << "," << e.tag_sy << "-" << e.tag_ex << "," << e.tag_ey << " data " << e.data_sx
        << "," << e.data_sy << "-" << e.data_ex << "," << e.data_ey << " elem " << e.elem_sx << "," << e.elem_sy
        << "-" << e.elem_ex << "," << e.elem_ey << " grid " << e.x << "," << e.y << " dcx=" << e.dcx
        << " rc=" << e.row_columns << "/" << e.row_cells << " pi=" << e.profile_index << " wo=" << e.write_override
        << " dir=" << e.directive;
    derive_put_cell(out, map, e.cell);
    // A negative offset marks an entry without an element copy, so nothing is fetched for it. The
    // buffer is emptied first, otherwise an entry whose fetch fails would print the tag text of
    // the entry before it.
    if (e.d_offset >= 0) {
      tag[0] = 0;
      const int got = map.map_get_element(i, &element);
      // After a failed fetch the element is not turned into text; the error code is printed in
      // both places, so a derived map that fails where a fresh one succeeds shows up as a
      // difference.
      const int written = got < 0 ? got : element.element_to_string(tag.data(), static_cast<int>(tag.size()));
      out << " element " << got << " " << written << " " << element.data.parameter_count << " " << tag.data();
    }
    out << "\n";
  }
  for (int i = 0; i < map.column_count(); ++i) {
    out << "column " << i;
    derive_put_cell(out, map, map.columns[static_cast<size_t>(i)]);
    out << "\n";
  }
  return out.str();
}

// Finds the tables by plain text search, without regard to case and without parsing, so nested
// tables are found too, and so is any other text that begins the same way. The caller skips the
// positions that map_table refuses.
std::vector<text_position> derive_table_starts(mapped_data& document) {
  std::vector<text_position> starts;
  std::vector<char> line(static_cast<size_t>(document.max_line_length) + 16);
  for (int y = 0; y < document.get_total_lines(); ++y) {
    int length = 0;
    document.read_line(y, line.data(), &length);
    // Six characters must be left on the line, the bracket and the five letters after it: on a
    // line of length 6 only x = 0 is tried.
    for (int x = 0; x + 6 <= length; ++x)
      if (line[static_cast<size_t>(x)] == '<' && lower(std::string(line.data() + x + 1, 5)) == "table")
        starts.push_back({x, y});
  }
  return starts;
}

// Running totals over all calls that are given the same outcome. An insert that was written raises
// either derived or mapped_again, by the answer of map_table_after_write; compared goes up only
// after the two records came out equal.
struct derive_outcome_s {
  int derived = 0, mapped_again = 0, compared = 0;
};

// Columns put into each table of the text at the given grid positions
// (negative: from the end), one document for each; the derived map must be
// the map a fresh mapping gives, and undo the loaded bytes.
void check_derived_columns(const std::string& name, const std::string& text, const std::vector<int>& positions,
                           const std::vector<int>& counts, derive_outcome_s* outcome) {
  // Never edited: it gives the table positions and, at the end of each round, the text that undo
  // has to bring back.
  mapped_data probe;
  uint64_t f = MD_MAP_KEEP_TABS;
  ASSERT_EQ(probe.map_string(text.c_str(), &f, nullptr), 0) << name;
  const std::vector<text_position> starts = derive_table_starts(probe);
  for (size_t n = 0; n < starts.size(); ++n) {
    for (int wanted : positions) {
      for (int count : counts) {
        mapped_data document;
        uint64_t flags = MD_MAP_KEEP_TABS;
        ASSERT_EQ(document.map_string(text.c_str(), &flags, nullptr), 0);
        // Set before anything is written, since the loop at the end of the round takes the write
        // back with undo.
        document.state |= MD_MAP_UNDO;
        html_table_map map;
        ASSERT_EQ(map.set_mapped_data(&document), 0);
        const text_position at = starts[n];
        // Not every position found by text search can be mapped; such a one is left out and enters
        // none of the counts.
        if (map.map_table(at.x, at.y, 0) < 0) continue;
        // Negative positions count back from the end, with -1 standing after the last column. With
        // cols = 3, -1 gives 3 and -2 gives 2, while a wanted 5 is cut down to 3; the max keeps a
        // narrow table from giving a position below 0.
        const int position = wanted >= 0 ? std::min(wanted, map.cols) : std::max(0, map.cols + 1 + wanted);
        insert_column_s request;
        request.position = position;
        request.count = count;
        request.options = 0x1;
        const std::string where = name + " table " + std::to_string(n) + " at " + std::to_string(position) + " x" +
                                  std::to_string(count);
        if (map.insert_columns(&request) < 0) continue;
        md_change_s change{};
        // The transaction stays open over both the write and the map taken after it.
        // OtherCasesAreMappedAgain closes it before asking for the map, so the two tests cover
        // both orders.
        ASSERT_EQ(document.transaction_open(nullptr, &change), 0);
        ASSERT_EQ(map.map_write_table(0, static_cast<int>(0x80000000u)), 0) << where;
        // The answer is 1 for a derived map, 0 for a table mapped again, and negative for an
        // error. The old start position still holds, because the new cells go in behind the
        // table's start tag.
        const int derived = map.map_table_after_write(at.x, at.y, 0);
        document.transaction_close();
        ASSERT_GE(derived, 0) << where;
        ++(derived == 1 ? outcome->derived : outcome->mapped_again);
        // A second map object that knows nothing of the edit reads the document as it now stands;
        // its record is what the first map's record must equal.
        html_table_map fresh;
        ASSERT_EQ(fresh.set_mapped_data(&document), 0);
        ASSERT_GE(fresh.map_table(at.x, at.y, 0), 0) << where;
        const std::string derived_text = derive_record(map), fresh_text = derive_record(fresh);
        if (derived_text != fresh_text) {
          // The first line that differs, for the report.
          std::istringstream a(derived_text), b(fresh_text);
          std::string la, lb;
          // All the work is in the condition, so the body is empty: reading stops with la and lb
          // holding the first pair of lines that differ.
          while (std::getline(a, la) && std::getline(b, lb) && la == lb) {
          }
          ADD_FAILURE() << where << "\nderived: " << la << "\nfresh:   " << lb;
          // Gives up on the whole text at the first difference, so one fault does not repeat
          // itself for every table, position and count that follows.
          return;
        }
        ++outcome->compared;
        // Undoes step by step until undo answers something other than 0. The cap ends the test
        // even if undo went on answering 0.
        for (int k = 0; k < 100000 && document.undo(1, nullptr) == 0; ++k) {
        }
        EXPECT_EQ(document_text(document), document_text(probe)) << where;
      }
    }
  }
}

// Builds a table whose rows differ by their number, so that one document mixes several row shapes.
// cell_break goes before every cell and before the row's end tag, row_break after the row's end
// tag; both may be empty.
std::string derive_long_table(int rows, bool spans, bool nested, const char* row_break, const char* cell_break) {
  std::string html = "<html><body>\n<table border=\"1\" width=\"90%\">\n";
  for (int r = 0; r < rows; ++r) {
    html += "<tr>";
    html += cell_break;
    // The order of the branches matters. With spans, rows 0, 7, 14 and so on hold one wide cell,
    // rows 1, 12, 23 and 34 start a cell two rows deep, and the rows under those normally take the
    // third branch. Row 35 is also a multiple of 7, so there the wide cell stands beside the one
    // coming down from row 34.
    if (spans && r % 7 == 0) {
      html += "<td colspan=\"3\" style=\"width: 60%\">wide " + std::to_string(r) + "</td>";
    } else if (spans && r % 11 == 1) {
      html += "<td rowspan=\"2\" class=\"k\">down</td>";
      html += cell_break;
      html += "<td>" + std::to_string(r) + "</td><td>x</td>";
    } else if (spans && r % 11 == 2) {
      html += "<td>" + std::to_string(r) + "</td><td>y";  // no end tag
    } else {
      html += "<td style=\"width: 20%\">row " + std::to_string(r) + "</td>";
      html += cell_break;
      html += "<td title=\"t\">";
      // Only reached in rows of the ordinary shape: of 40 rows with spans these are 3, 8, 18, 33
      // and 38. The text search finds each inner table as well, so columns are also put into
      // tables of a single cell inside a larger one.
      if (nested && r % 5 == 3) html += "<table><tr><td>in</td></tr></table>";
      html += std::to_string(r * 7) + "</td>";
      html += cell_break;
      html += "<th>h</th>";
    }
    html += cell_break;
    html += "</tr>";
    html += row_break;
  }
  html += "</table>\n</body></html>\n";
  return html;
}

// Runs seven layouts of the same 40 rows, each with columns put in at the front, at 1, at 2 and at
// the end, once singly and once in pairs. The layouts vary how tags are spread over lines, which
// is what moves the positions a derived map has to take over.
TEST(TableMapDerived, ColumnsIntoGeneratedTables) {
  platform::ui_set_quiet(true);
  struct shape_s {
    const char* name;
    bool spans, nested;
    const char* row_break;
    const char* cell_break;
  } shapes[] = {
      {"a row a line", false, false, "\n", ""},
      {"spans, a row a line", true, false, "\n", ""},
      {"spans and nested tables", true, true, "\n", ""},
      {"one line", true, true, "", ""},
      {"a tag a line", true, true, "\n", "\n"},
      {"indented", true, false, "\n", "\n    "},
      {"tabs", true, true, "\n", "\t"},
  };
  derive_outcome_s outcome;
  for (const shape_s& shape : shapes)
    check_derived_columns(shape.name, derive_long_table(40, shape.spans, shape.nested, shape.row_break,
                                                        shape.cell_break),
                          {0, 1, 2, -1}, {1, 2}, &outcome);
  // Equal records alone would also come about if every table were simply mapped again, so more
  // than half must really have been derived.
  EXPECT_GT(outcome.derived, outcome.compared / 2) << outcome.mapped_again;
}

// The same check over documents read from the test data, whose markup is less regular than the
// generated tables.
TEST(TableMapDerived, ColumnsIntoDocumentTables) {
  platform::ui_set_quiet(true);
  const std::filesystem::path data = CADREL_TEST_DATA;
  derive_outcome_s outcome;
  for (const char* file :
       {"ixbrl/clorox-2022-10-K/clx-20220630_d2.htm", "manuals/postgresql-collation.html",
        "manuals/postgresql-app-pgrewind.html", "reformat_table/pgtesttiming.html", "metafiles/libreoffice_table.html",
        "validator/peer_attributes.htm", "ixbrl/workiva-2023-8-K/exhibit31abylawsofworkivai.htm"}) {
    const std::string text = test_files::read_file(data / file);
    // A file that is missing or empty must fail here: without tables the check would run through
    // and compare nothing.
    ASSERT_FALSE(text.empty()) << file;
    check_derived_columns(file, text, {0, 1, -1}, {1}, &outcome);
  }
  // One count and three positions give at most three comparisons a table, so reaching 200 takes at
  // least 67 tables that could be mapped, edited and written. A change that makes maps or inserts
  // fail quietly would show here.
  EXPECT_GE(outcome.compared, 200);
  // Asks for less than the generated tables do: how many of these documents' tables can be derived
  // depends on their markup, so the split is printed instead of being held to a share.
  EXPECT_GT(outcome.derived, 0);
  std::printf("derived %d, mapped again %d\n", outcome.derived, outcome.mapped_again);
}

}  // namespace

namespace {

// Where the map cannot be derived it is mapped again: a table with
// structure errors, a column deleted (entries the writer takes out), and a
// second write (the log is the last write's). Each is the fresh map.
TEST(TableMapDerived, OtherCasesAreMappedAgain) {
  platform::ui_set_quiet(true);
  struct case_s {
    const char* name;
    const char* html;
    bool delete_column;
    int expected;  // map_table_after_write's answer
  } cases[] = {
      {"text outside the cells", "<table><tr>x<td>a</td><td>b</td></tr>\n<tr><td>c</td><td>d</td></tr></table>",
       false, 0},
      {"a column deleted", "<table><tr><td>a</td><td>b</td></tr>\n<tr><td>c</td><td>d</td></tr></table>", true, 0},
      {"a plain column", "<table><tr><td>a</td><td>b</td></tr>\n<tr><td>c</td><td>d</td></tr></table>", false, 1},
  };
  for (const case_s& c : cases) {
    mapped_data document;
    uint64_t flags = MD_MAP_KEEP_TABS;
    ASSERT_EQ(document.map_string(c.html, &flags, nullptr), 0);
    html_table_map map;
    ASSERT_EQ(map.set_mapped_data(&document), 0);
    // Every case's text begins with its table tag, so the table starts at 0,0 before and after the
    // write.
    ASSERT_GE(map.map_table(0, 0, 0), 0) << c.name;
    if (c.delete_column) {
      ASSERT_EQ(map.delete_columns(1, 0), 0);
    } else {
      insert_column_s request;
      request.position = 1;
      request.options = 0x1;
      ASSERT_EQ(map.insert_columns(&request), 0) << c.name;
    }
    md_change_s change{};
    ASSERT_EQ(document.transaction_open(nullptr, &change), 0);
    ASSERT_EQ(map.map_write_table(0, static_cast<int>(0x80000000u)), 0) << c.name;
    document.transaction_close();
    EXPECT_EQ(map.map_table_after_write(0, 0, 0), c.expected) << c.name;
    html_table_map fresh;
    ASSERT_EQ(fresh.set_mapped_data(&document), 0);
    ASSERT_GE(fresh.map_table(0, 0, 0), 0);
    // Whichever way the map was made, it must match the fresh one; the expected answer above only
    // tells which way was taken.
    EXPECT_EQ(derive_record(map), derive_record(fresh)) << c.name;
    // Asked again, with no write since, it maps again.
    EXPECT_EQ(map.map_table_after_write(0, 0, 0), 0) << c.name;
    EXPECT_EQ(derive_record(map), derive_record(fresh)) << c.name;
    // Other flags than the map's own: mapped again.
    ASSERT_EQ(map.map_write_table(0, static_cast<int>(0x80000000u)), 0) << c.name;
    EXPECT_EQ(map.map_table_after_write(0, 0, MAP_MT_CSS_WIDTHS), 0) << c.name;
  }
}

}  // namespace
