// Table zones, rules, images and page columns of the PDF converter: the
// column boundaries from shared gaps, rows from line bands, cell spans, the
// written tables, and the zones the export writes as rules, pictures and
// floating divisions.
#include <gtest/gtest.h>

#include <filesystem>
#include <functional>
#include <regex>
#include <string>
#include <vector>

#include "FrameWork/Support/core/result_codes.h"
#include "FrameWork/Support/core/tests/test_files.h"
#include "FrameWork/Support/files/input_stream.h"
#include "FrameWork/Support/files/output_stream.h"
#include "FrameWork/Translate/conversion/pdf_to_html.h"
#include "FrameWork/Translate/pdf/tests/pdf_interpreter_support.h"

namespace {

namespace fs = std::filesystem;

// Helvetica is one of the fourteen standard PDF fonts, so the dictionary needs no font file or
// width table. The name /F1 has to match the one tbl_page selects.
const char* kTableFont = "<< /Font << /F1 << /Type /Font /Subtype /Type1 /BaseFont /Helvetica >> >> >>";

// One string shown at a baseline origin in PDF user space, in points with y growing upwards; a
// larger y is higher on the page.
struct tbl_run_s {
  double x, y;
  std::string text;
};

// Builds one text object in which each run sets its own matrix, so runs may come in any order and
// the vector gives drawing order, not reading order. The text goes unescaped into a PDF string, so
// parentheses in a run must balance and a backslash would start an escape. The result ends in "ET"
// without a newline: callers put one before any drawing they append.
std::string tbl_page(const std::vector<tbl_run_s>& runs, double size = 10) {
  std::string content = "BT /F1 " + std::to_string(size) + " Tf\n";
  for (const tbl_run_s& r : runs)
    content += "1 0 0 1 " + std::to_string(r.x) + " " + std::to_string(r.y) + " Tm (" + r.text + ") Tj\n";
  return content + "ET";
}

// A converter whose pages may take zones of the test's own before export.
class tbl_converter : public pdf_to_html {
 public:
  // Called with the zoned page just before it is written; an empty function leaves the zones as
  // the analysis made them.
  std::function<void(pdf_html_page*)> adjust;
  // Splits the conversion of a page into zoning and export so that adjust can run in between. A
  // negative result from the zoning skips both the adjustment and the export and is handed back
  // unchanged.
  int pdf_page_image_to_image(int page) override {
    auto object = std::make_unique<pdf_html_page>(&page_image);
    object->options = &options;
    object->apply_rotate();
    int result = object->auto_zone_page();
    object->apply_rotate();
    if (result >= 0 && adjust) adjust(object.get());
    // The base class has to be named here: this class's own one-argument override hides the
    // two-argument overload, and the page that was just zoned must be the one exported.
    if (result >= 0) result = pdf_to_html::pdf_page_image_to_image(page, object.get());
    return result;
  }
};

// Runs a whole conversion from PDF bytes in memory to a file and returns the HTML. A failure comes
// back as text such as "<failed -1>", which an assertion that prints the html then shows.
std::string tbl_convert(const std::string& pdf, std::function<void(pdf_html_page*)> adjust = nullptr,
                        pth_options_s* changes = nullptr) {
  // The process id keeps test processes running side by side out of each other's folder. Calls
  // inside one process use the same path one after the other, each removing it at the end.
  const fs::path folder = fs::temp_directory_path() / ("pth_tables_" + std::to_string(::getpid()));
  fs::create_directories(folder);
  const std::string name = (folder / "out.htm").string();
  iStream input;
  input.set_silent();
  // pdf is const, so a local copy supplies the writable bytes; it lives on past stream_to_image,
  // which reads from them.
  std::string bytes = pdf;
  input.give_pointer(bytes.data(), int(bytes.size()));
  oStream output;
  output.set_silent();
  output.give_file(name.c_str(), 1);
  tbl_converter converter;
  converter.set_default_options();
  // The caller's structure replaces every option, so it has to start from the defaults and not
  // from zeros. The flags are set afterwards and win over whatever the caller put there.
  if (changes) converter.options = *changes;
  converter.adjust = std::move(adjust);
  converter.dtd = 48;
  converter.options.flags = PTH_FLAG_NO_HEAD_FOOT;
  converter.input = &input;
  converter.output_stream = &output;
  converter.output_file_name = name;
  const int result = converter.stream_to_image("test");
  // Closing comes before reading the file back, so that what the stream still holds is written;
  // the folder is removed once the text is in memory.
  output.close();
  std::string html = test_files::read_file(name);
  fs::remove_all(folder);
  return result < 0 ? "<failed " + std::to_string(result) + ">" : html;
}

int tbl_count(const std::string& html, const std::string& what) {
  int n = 0;
  // The search moves on by one character and is case-sensitive, so overlapping matches count too.
  // Tags are looked for by their opening, as in "<td", to find them with or without attributes.
  for (size_t at = html.find(what); at != std::string::npos; at = html.find(what, at + 1)) ++n;
  return n;
}

// The texts of the cells of each row of the first table, tags removed.
std::vector<std::vector<std::string>> tbl_cells(const std::string& html) {
  // Walks every row found in the html, whichever table it stands in, so callers first assert that
  // there is exactly one table. The patterns use [\s\S] because a dot does not match a line break,
  // and are lazy so that a match ends at the nearest closing tag.
  std::vector<std::vector<std::string>> rows;
  const std::regex row(R"(<tr[^>]*>([\s\S]*?)</tr>)", std::regex::icase);
  const std::regex cell(R"(<td[^>]*>([\s\S]*?)</td>)", std::regex::icase);
  const std::regex tag(R"(<[^>]*>)");
  for (auto r = std::sregex_iterator(html.begin(), html.end(), row); r != std::sregex_iterator(); ++r) {
    std::vector<std::string> cells;
    // The iterator below keeps positions inside this string, so it needs a named copy that
    // outlives the loop over the cells.
    const std::string inner = (*r)[1];
    for (auto c = std::sregex_iterator(inner.begin(), inner.end(), cell); c != std::sregex_iterator(); ++c) {
      std::string text = std::regex_replace(std::string((*c)[1]), tag, "");
      // Runs of white space, line breaks included, become one space before the trimming, which
      // therefore has to look for spaces alone. Character references are not decoded: "&#160;"
      // stays in the text as written.
      text = std::regex_replace(text, std::regex(R"(\s+)"), " ");
      while (!text.empty() && text.front() == ' ') text.erase(0, 1);
      while (!text.empty() && text.back() == ' ') text.pop_back();
      cells.push_back(text);
    }
    rows.push_back(cells);
  }
  return rows;
}

// Lines of the test's own with their gaps in the page's space map.
struct tbl_lines {
  pdf_html_page page;
  std::vector<pdfth_tl_s> lines;
  // Appends a line as if the analysis had measured it. A line without gaps keeps gaps at -1;
  // otherwise gaps is the index of its first entry in the page's space map, and the entries follow
  // one another until the one whose last field is 1.
  void add(double left, double right, double bottom, double height, const std::vector<std::pair<double, double>>& gaps) {
    pdfth_tl_s line{};
    // A last below first makes an empty range, so the line refers to no page content.
    line.first = -1;
    line.last = -2;
    line.left = left;
    line.right = right;
    line.bottom = bottom;
    line.height = height;
    // Zero would be a valid index, as it is for the first gap in the map, so the lists are set to
    // -1 for none after the zero initialisation.
    line.underlines = line.strikes = line.superscripts = line.subscripts = line.inline_images = line.gaps = -1;
    line.char_count = 10;
    if (!gaps.empty()) {
      mem_object& map = page.space_map;
      // The map is shared by the lines of this page and is allocated by the first line that brings
      // a gap.
      if (!map.is_allocated()) {
        map.acd.flags |= MEM_SILENT;
        EXPECT_EQ(map.alloc(sizeof(pdfth_gap_s), "SpaceMap", "test", 50), 0);
      }
      line.gaps = map.acd.used;
      for (size_t n = 0; n < gaps.size(); ++n) {
        // Growing comes before the entry's address is taken, since a reallocation may move the
        // map.
        if (map.acd.used >= map.acd.allocated) EXPECT_EQ(map.realloc(50), 0);
        *page.gap(map.acd.used++) = pdfth_gap_s{gaps[n].first, gaps[n].second, n + 1 == gaps.size() ? 1 : 0};
      }
    }
    lines.push_back(line);
  }
};

// Note the order of the arguments: left, right, top, bottom. As y grows upwards, top is the larger
// of the last two.
pdfth_zone_s tbl_zone(double left, double right, double top, double bottom, uint8_t kind = PTH_ZONE_TABLE) {
  pdfth_zone_s z{};
  z.left = left;
  z.right = right;
  z.top = top;
  z.bottom = bottom;
  z.kind = kind;
  z.owner = -1;
  return z;
}

// Counts the entries up to the first that lies left of the zone, which ends the list. A full list
// has PTH_MAX_BOUNDARIES entries before that end mark, so the callers' arrays are one longer.
int tbl_boundaries(const double* b, double left) {
  int n = 0;
  while (n < PTH_MAX_BOUNDARIES && b[n] >= left) ++n;
  return n;
}

// Each case gives its lines the same gap from 90 to 110, whose middle is the boundary expected at
// 100, and takes it away from some of them. With four of ten crossing, 6/10 = 0.6 of the lines
// still share it; with five it is 0.5 and the gap no longer counts.
TEST(PdfTables, ColumnBoundariesFromSharedGaps) {
  struct row {
    const char* name;
    int lines, crossing;  // lines of the table; of them crossing the gap
    std::vector<double> boundaries;
  } rows[] = {
      {"a gap every line shares", 10, 0, {100}},
      {"one line of ten crossing it: found at 0.9", 10, 1, {100}},
      {"four of ten crossing: still found at 0.6", 10, 4, {100}},
      {"five of ten crossing: below the last fraction", 10, 5, {199.5}},
      {"no line with a gap: one column 0.5 short of the right edge", 3, 3, {199.5}},
  };
  for (const row& r : rows) {
    SCOPED_TRACE(r.name);
    tbl_lines t;
    // The lowest lines are the ones that cross. Bottoms run from 100 to 208 for ten lines, inside
    // the zone's 90 to 300.
    for (int n = 0; n < r.lines; ++n)
      t.add(10, 190, 100 + 12 * n, 10,
            n < r.crossing ? std::vector<std::pair<double, double>>{} : std::vector<std::pair<double, double>>{{90, 110}});
    const pdfth_zone_s z = tbl_zone(0, 200, 300, 90);
    double b[PTH_MAX_BOUNDARIES + 1];
    ASSERT_EQ(t.page.azt_get_text_columns(t.lines.data(), r.lines, &z, b, 0.5), 0);
    const int n = tbl_boundaries(b, z.left);
    ASSERT_EQ(n, int(r.boundaries.size()));
    // The tolerance is a little more than half of the 0.5 passed to the search.
    for (int k = 0; k < n; ++k) EXPECT_NEAR(b[k], r.boundaries[size_t(k)], 0.26);
    EXPECT_LT(b[n], z.left);
  }
  // The first sweep's fraction: the line crossing the gap keeps 1.0 from
  // finding it; 0.9 does.
  tbl_lines t;
  // One line of ten has no gap, so the gap is shared by 9/10 = 0.9 of them: too few for a sweep at
  // 1.0, just enough for one at 0.9.
  for (int n = 0; n < 10; ++n)
    t.add(10, 190, 100 + 12 * n, 10,
          n == 0 ? std::vector<std::pair<double, double>>{} : std::vector<std::pair<double, double>>{{90, 110}});
  const pdfth_zone_s z = tbl_zone(0, 200, 300, 90);
  // A first entry left of the zone makes this an empty list for the sweeps to add to. Both calls
  // get the same array, so the failed sweep must not have put a boundary in it.
  double b[PTH_MAX_BOUNDARIES + 1] = {-100};
  EXPECT_EQ(t.page.azt_get_text_cols_p1(t.lines.data(), 10, &z, b, 0.5, 1.0f, -1), 0);
  EXPECT_EQ(t.page.azt_get_text_cols_p1(t.lines.data(), 10, &z, b, 0.5, 0.9f, -1), 1);
  EXPECT_NEAR(b[0], 100, 0.26);
}

// Two lines share 400 gaps three points apart, the last from 1202 to 1203 and so within the zone.
// That is more than the list can hold, and the search has to succeed with a full, ascending list
// rather than fail or write past its end.
TEST(PdfTables, BoundaryListsStopAt255) {
  tbl_lines t;
  std::vector<std::pair<double, double>> gaps;
  for (int k = 0; k < 400; ++k) gaps.push_back({5.0 + 3 * k, 6.0 + 3 * k});
  t.add(0, 1300, 100, 10, gaps);
  t.add(0, 1300, 120, 10, gaps);
  const pdfth_zone_s z = tbl_zone(0, 1300, 200, 90);
  double b[PTH_MAX_BOUNDARIES + 1];
  ASSERT_EQ(t.page.azt_get_text_columns(t.lines.data(), 2, &z, b, 0.5), 0);
  EXPECT_EQ(tbl_boundaries(b, z.left), PTH_MAX_BOUNDARIES);
  // The end mark is still there, in the extra slot behind a full list.
  EXPECT_LT(b[PTH_MAX_BOUNDARIES], z.left);
  for (int k = 1; k < PTH_MAX_BOUNDARIES; ++k) EXPECT_LT(b[k - 1], b[k]);
}

// The zone is 200 wide, so an eighth is 25. A boundary at 100 lies past it and the first column
// gets kind 5; one at 20 does not, and the first column is of kind 6 like the others. Each column
// ends 0.005 before the next begins, so neighbours never share an edge.
TEST(PdfTables, ColumnZonesAndTheirKinds) {
  struct row {
    const char* name;
    std::vector<std::pair<double, double>> gaps;
    std::vector<std::pair<double, double>> columns;  // left, right
    std::vector<int> kinds;
  } rows[] = {
      {"a boundary past an eighth of the width: a leading column", {{90, 110}}, {{0, 99.995}, {100, 200}}, {5, 6}},
      {"a first column narrower than an eighth", {{15, 25}}, {{0, 19.995}, {20, 200}}, {6, 6}},
      // Only the gap before the lines' ink: no boundary.
      {"no boundary: one leading column to 0.5 short of the edge", {{0, 5}}, {{0, 199.495}, {199.5, 200}}, {5, 6}},
  };
  for (const row& r : rows) {
    SCOPED_TRACE(r.name);
    tbl_lines t;
    for (int n = 0; n < 4; ++n) t.add(10, 190, 100 + 12 * n, 10, r.gaps);
    pdfth_zone_s z = tbl_zone(0, 200, 150, 90);
    // The two flags ask for columns and rows separately: 1, 0 here adds columns alone, and the
    // test of the row bands passes 0, 1.
    ASSERT_EQ(t.page.auto_zone_table(&z, 1, 0, t.lines.data(), 4), 0);
    ASSERT_EQ(t.page.zone_count(), int(r.columns.size()));
    for (int n = 0; n < t.page.zone_count(); ++n) {
      const pdfth_zone_s* c = t.page.zone(n);
      EXPECT_NEAR(c->left, r.columns[size_t(n)].first, 0.26);
      EXPECT_NEAR(c->right, r.columns[size_t(n)].second, 0.26);
      EXPECT_EQ(c->kind, r.kinds[size_t(n)]);
      EXPECT_EQ(c->table_part, 1);
      // Columns take the full height of the table zone, whatever the lines in it reach.
      EXPECT_EQ(c->top, 150);
      EXPECT_EQ(c->bottom, 90);
    }
  }
}

// Lines go in from the lowest up and rows come out from the top down. The band of three shows that
// overlap is chained: boxes 60 to 72 and 80 to 92 do not touch, but 70 to 82 joins both into one
// row from 92 to 60.
TEST(PdfTables, RowsFromBandsOfOverlappingLines) {
  struct line_s {
    double bottom, height;
    int consumed;
  };
  struct row {
    const char* name;
    std::vector<line_s> lines;  // lowest first
    std::vector<std::pair<double, double>> rows;  // top, bottom from the top
  } rows[] = {
      {"two lines whose boxes overlap form one row", {{70, 12, 0}, {80, 12, 0}}, {{92, 70}}},
      {"two lines 2 points apart form two rows", {{68, 10, 0}, {80, 10, 0}}, {{90, 80}, {78, 68}}},
      {"consumed and zero-height lines are passed over", {{40, 10, 0}, {60, 0, 0}, {70, 12, 1}, {80, 10, 0}},
       {{90, 80}, {50, 40}}},
      {"a band of three", {{60, 12, 0}, {70, 12, 0}, {80, 12, 0}}, {{92, 60}}},
  };
  for (const row& r : rows) {
    SCOPED_TRACE(r.name);
    tbl_lines t;
    for (const line_s& l : r.lines) {
      t.add(10, 190, l.bottom, l.height, {});
      // The consumed line of the third case spans 70 to 82 and would overlap the one at 80; if it
      // counted, the upper row would reach down to 70 instead of 80.
      t.lines.back().consumed = l.consumed;
    }
    pdfth_zone_s z = tbl_zone(0, 200, 100, 30);
    ASSERT_EQ(t.page.auto_zone_table(&z, 0, 1, t.lines.data(), int(t.lines.size())), 0);
    ASSERT_EQ(t.page.zone_count(), int(r.rows.size()));
    for (int n = 0; n < t.page.zone_count(); ++n) {
      EXPECT_EQ(t.page.zone(n)->kind, PTH_ZONE_TABLE_ROW);
      EXPECT_EQ(t.page.zone(n)->top, r.rows[size_t(n)].first);
      EXPECT_EQ(t.page.zone(n)->bottom, r.rows[size_t(n)].second);
      // A row takes its left and right edges from the zone, not from the ink, which runs from 10
      // to 190.
      EXPECT_EQ(t.page.zone(n)->left, 0);
      EXPECT_EQ(t.page.zone(n)->right, 200);
    }
  }
}

// The span is the number of columns from the starting one to the one in which the ink stops, at
// the start of the next gap. From column 0 with a gap at 120, the ink ends in the column from 100
// to 145, the third, so the span is 3. Ink stopping at 47, between one column's end at 45 and the
// next one's start at 50, does not claim the next.
TEST(PdfTables, CellSpansFromTheGapWhereTheInkEnds) {
  struct row {
    const char* name;
    std::vector<std::pair<double, double>> gaps;
    int column;
    int span;
  } rows[] = {
      {"ink ending inside column 3", {{120, 130}}, 0, 3},
      {"ink ending inside column 1", {{30, 60}}, 0, 1},
      {"ink ending between columns 1 and 2", {{47, 60}}, 0, 1},
      {"a line without gaps", {}, 0, 1},
      {"the last column", {{190, 199}}, 3, 1},
      {"ink ending in the last column from column 2", {{180, 199}}, 1, 3},
  };
  for (const row& r : rows) {
    SCOPED_TRACE(r.name);
    tbl_lines t;
    const double lefts[] = {0, 50, 100, 150}, rights[] = {45, 95, 145, 200};
    std::vector<int> columns;
    for (int c = 0; c < 4; ++c) {
      const pdfth_zone_s z = tbl_zone(lefts[c], rights[c], 100, 0, PTH_ZONE_COLUMN);
      ASSERT_EQ(t.page.add_zone(&z), 0);
      // The page starts empty, so the zones get the indexes 0 to 3 and the list of columns simply
      // repeats them from left to right.
      columns.push_back(c);
    }
    t.add(5, 190, 50, 10, r.gaps);
    // The cell's text is taken to begin 5 points inside its column, so gaps left of that point
    // belong to earlier cells.
    EXPECT_EQ(t.page.export_table_get_colspan(lefts[r.column] + 5, r.column, columns.data(), 4, &t.lines[0]), r.span);
  }
}

// Exercises the limit from both sides: 768 lines are analysed, and one more gives the overflow
// error before any zone is added, so that a caller never finds a half-divided table.
TEST(PdfTables, MoreThan768LinesOverflowAndAddNoParts) {
  for (const int count : {768, 769}) {
    SCOPED_TRACE(count);
    // A tall page of tiny lines 2.5 points apart.
    std::string content = "BT /F1 1 Tf\n";
    // At one point in size and 2.5 apart, the lines do not overlap and each stays a line of its
    // own. The last stands at 10 + 2.5 * 768 = 1930, still on the 2000-point page.
    for (int n = 0; n < count; ++n)
      content += "1 0 0 1 10 " + std::to_string(10 + 2.5 * n) + " Tm (a   b) Tj\n";
    content += "ET";
    const std::string pdf = build_pdf({"<< /Type /Catalog /Pages 2 0 R >>", "<< /Type /Pages /Kids [3 0 R] /Count 1 >>",
                                       std::string("<< /Type /Page /Parent 2 0 R /MediaBox [0 0 200 2000] /Resources ") +
                                           kTableFont + " /Contents 4 0 R >>",
                                       "<< /Length " + std::to_string(content.size()) + " >>\nstream\n" + content +
                                           "\nendstream"},
                                      "/Root 1 0 R");
    // The recorder holds the page that pdf_html_page points to, so it has to run first and stay
    // alive for as long as that object is used.
    recorder_run run(pdf);
    ASSERT_EQ(run.run(), 0);
    pdf_html_page page(&run.page());
    page.calculate_margins(nullptr);
    pdfth_zone_s z = tbl_zone(0, 200, 2000, 0);
    // With no lines passed in, the analysis has to build them from the page content itself, which
    // is where the limit applies.
    const int result = page.auto_zone_table(&z, 1, 1, nullptr, 0);
    if (count == 769) {
      EXPECT_EQ(result, ERROR_OVERFLOW);
      EXPECT_EQ(page.zone_count(), 0);
    } else {
      EXPECT_EQ(result, 0);
      EXPECT_GT(page.zone_count(), 0);
    }
    // The index of content gathered for the analysis is given back on success and on overflow
    // alike.
    EXPECT_EQ(page.content_count(), 0);
  }
}

// A small statement: a label column and three figures.
std::vector<tbl_run_s> tbl_statement(double left = 72) {
  // Rows are 14 points apart, and the figures start 150, 230 and 310 points right of the labels.
  // The left argument shifts the whole table, which leaves its inner distances as they are.
  return {
      {left, 700, "Revenue"},   {left + 150, 700, "1,234"}, {left + 230, 700, "5,678"}, {left + 310, 700, "9,012"},
      {left, 686, "Costs"},     {left + 150, 686, "1,000"}, {left + 230, 686, "2,000"}, {left + 310, 686, "3,000"},
      {left, 672, "Net"},       {left + 150, 672, "234"},   {left + 230, 672, "3,678"}, {left + 310, 672, "6,012"},
  };
}

// The plain case that the later tests vary: no zone is added by hand, so finding the table, its
// columns and its rows is left to the analysis.
TEST(PdfTables, AStatementComesBackRowByRow) {
  const std::string html = tbl_convert(page_pdf(tbl_page(tbl_statement()), kTableFont));
  ASSERT_EQ(tbl_count(html, "<table"), 1) << html;
  const auto rows = tbl_cells(html);
  const std::vector<std::vector<std::string>> expected = {
      {"Revenue", "1,234", "5,678", "9,012"}, {"Costs", "1,000", "2,000", "3,000"}, {"Net", "234", "3,678", "6,012"}};
  EXPECT_EQ(rows, expected) << html;
  EXPECT_EQ(tbl_count(html, "<td"), tbl_count(html, "</td>"));
}

// A label set on two lines of one row band: the cell is begun again for the
// second line, whose words follow those of the first after a space (an
// index page's entries, "E705," and "E707,", ran together).
TEST(PdfTables, ACellTakenUpAgainKeepsItsLinesApart) {
  std::vector<tbl_run_s> runs = tbl_statement();
  // The second line's baseline is 4 points under "Revenue" and 10 above "Costs", so it falls in
  // the first row's band. It is drawn last of all, yet has to be read right after the label.
  runs.push_back({72, 696, "and fees"});
  const std::string html = tbl_convert(page_pdf(tbl_page(runs), kTableFont));
  ASSERT_EQ(tbl_count(html, "<table"), 1) << html;
  const auto rows = tbl_cells(html);
  ASSERT_FALSE(rows.empty()) << html;
  const std::vector<std::string> first = {"Revenue and fees", "1,234", "5,678", "9,012"};
  EXPECT_EQ(rows.front(), first) << html;
  // Checked on the raw markup as well, to make sure that the words are not joined across the end
  // of the font element.
  EXPECT_EQ(tbl_count(html, "Revenue</font>and"), 0) << html;
}

// A TeX logo in a cell: its lowered E, written after the T, ends the ink
// that the X follows, so the logo stays one word as in a paragraph. "The L"
// is 25.57 points wide at 10 points, "T" 6.11, "A" at 7 points 4.67, "E"
// 6.67.
TEST(PdfTables, ALogoInACellStaysOneWord) {
  std::vector<tbl_run_s> runs = tbl_statement();
  // Takes out the first label, "Revenue"; the logo is drawn at the same place, 72, 700, and
  // becomes the first cell of the row.
  runs.erase(runs.begin());
  std::string content = tbl_page(runs);
  // The position is just before the closing "ET", so the pieces stay inside the text object. T
  // ends at 97.14 + 6.11 = 103.25, which would leave 3.75 points before X at 107. E ends at 101.58
  // + 6.67 = 108.25, so measured from the E there is no gap and no space.
  content.insert(content.size() - 2,
                 "/F1 10 Tf 1 0 0 1 72 700 Tm (The L)Tj /F1 7 Tf 1 0 0 1 93.97 702.2 Tm (A)Tj /F1 10 Tf "
                 "1 0 0 1 97.14 700 Tm (T)Tj 1 0 0 1 101.58 697.8 Tm (E)Tj 1 0 0 1 107 700 Tm (X)Tj\n");
  const std::string html = tbl_convert(page_pdf(content, kTableFont));
  ASSERT_EQ(tbl_count(html, "<table"), 1) << html;
  const auto rows = tbl_cells(html);
  ASSERT_FALSE(rows.empty()) << html;
  ASSERT_FALSE(rows.front().empty()) << html;
  EXPECT_EQ(rows.front().front(), "The LATEX") << html;
}

// A sheet as Calc prints it: column names left in their cells, figures
// right-aligned, so that the names' gaps are narrow beside the figures'.
std::vector<tbl_run_s> tbl_sheet(const std::vector<tbl_run_s>& above) {
  // The runs given as above are drawn before the sheet's five rows, so a heading or caption comes
  // first in the content as well.
  std::vector<tbl_run_s> runs = above;
  const char* rows[5][4] = {{"North", "Q1", "120", "1234.5"}, {"South", "Q1", "98", "987.25"},
                            {"East", "Q2", "143", "1502"}, {"West", "Q2", "77", "801.75"},
                            {"Central", "Q3", "210", "2310.1"}};
  const double right_of_c = 169.7, right_of_d = 217.7;
  for (int r = 0; r < 5; ++r) {
    // Rows are 12.8 points apart, so a heading at 700.8 is exactly one row above the first at 688.
    const double y = 688 - 12.8 * r;
    runs.push_back({57.7, y, rows[r][0]});
    runs.push_back({98.0, y, rows[r][1]});
    // Helvetica's figures are 5.56 points wide at 10 points, the full stop 2.78.
    auto width = [](const char* t) {
      double w = 0;
      for (const char* c = t; *c; ++c) w += *c == '.' ? 2.78 : 5.56;
      return w;
    };
    // A figure's start is its right edge less its width: "120" is 3 * 5.56 = 16.68 wide and starts
    // at 153.02, while "98" starts at 158.58.
    runs.push_back({right_of_c - width(rows[r][2]), y, rows[r][2]});
    runs.push_back({right_of_d - width(rows[r][3]), y, rows[r][3]});
  }
  return runs;
}

// A line above the figures becomes the first row when it is near and has as many groups of words
// as there are columns. The other cases each break one of these: one group, two groups for four
// columns, or a distance of 42.8 points in place of 12.8.
TEST(PdfTables, AHeadingRowOfPlainWordsStaysWithItsTable) {
  const std::vector<tbl_run_s> heading = {
      {57.7, 700.8, "Region"}, {98.0, 700.8, "Quarter"}, {139.9, 700.8, "Units"}, {171.8, 700.8, "Revenue"}};
  struct row {
    const char* name;
    std::vector<tbl_run_s> above;
    bool first_row_is_heading;
  } rows[] = {
      {"a sheet's column names", heading, true},
      {"a caption in one group of words", {{57.7, 700.8, "Sales by region"}}, false},
      {"column names too far above the table", {{57.7, 730.8, "Region"}, {98.0, 730.8, "Quarter"},
                                                {139.9, 730.8, "Units"}, {171.8, 730.8, "Revenue"}}, false},
      {"names in fewer groups than the columns", {{57.7, 700.8, "Region"}, {139.9, 700.8, "Units"}}, false},
  };
  for (const row& r : rows) {
    SCOPED_TRACE(r.name);
    const std::string html = tbl_convert(page_pdf(tbl_page(tbl_sheet(r.above)), kTableFont));
    ASSERT_EQ(tbl_count(html, "<table"), 1) << html;
    const auto cells = tbl_cells(html);
    ASSERT_FALSE(cells.empty());
    const std::vector<std::string> names = {"Region", "Quarter", "Units", "Revenue"};
    EXPECT_EQ(cells.front() == names, r.first_row_is_heading) << html;
    // Five rows of figures, and a sixth when the names are taken in. Looking at the last row too
    // shows that taking in a heading costs no row at the other end.
    EXPECT_EQ(cells.size(), r.first_row_is_heading ? 6u : 5u) << html;
    const std::vector<std::string> last = {"Central", "Q3", "210", "2310.1"};
    EXPECT_EQ(cells.back(), last) << html;
  }
}

// Four leading spaces are kept as an indent and three are dropped. The nbsp field is compared as
// some or none; its number is not checked.
TEST(PdfTables, LeadingSpacesOfACellsFirstEntry) {
  struct row {
    const char* label;
    int nbsp;
  } rows[] = {{"    Revenue", 4}, {"   Revenue", 0}};
  for (const row& r : rows) {
    SCOPED_TRACE(r.label);
    std::vector<tbl_run_s> runs = tbl_statement();
    runs[0].text = r.label;
    // A Helvetica space is 2.78 points wide at 10 points, so starting four spaces further left
    // puts the word itself back at 72, in line with the labels below.
    runs[0].x -= 4 * 2.78;
    const std::string html = tbl_convert(page_pdf(tbl_page(runs), kTableFont));
    ASSERT_EQ(tbl_count(html, "<table"), 1) << html;
    // The space may be written as a character reference or as the two UTF-8 bytes of the same
    // character; either will do.
    EXPECT_EQ(tbl_count(html, "&#160;Revenue") + tbl_count(html, "\xC2\xA0Revenue") > 0, r.nbsp > 0) << html;
  }
}

// ---- Rules, images and page columns ----

pdfth_zone_s tbl_page_zone(uint8_t kind, double left, double right, double top, double bottom) {
  // Here the kind comes first, unlike in tbl_zone, where it is the optional last argument.
  pdfth_zone_s z = tbl_zone(left, right, top, bottom, kind);
  z.owner = -1;
  return z;
}

// The content is about 468 points wide. A rule of 50 points is some 11% of that and is raised to
// 25%, one of 500 is over 90% and becomes 100%, and one of 300 points, about 64%, keeps its own
// share. As that share depends on the measured text width, the row asks for a percent sign alone.
TEST(PdfZoneWriters, RuleWidthsAndAlignment) {
  struct row {
    const char* name;
    double left, right;
    const char* width;
  } rows[] = {
      {"under 20% of the content: 25%", 280, 330, "25%"},
      {"between: its own share", 100, 400, "%"},
      {"over 90%: the full width", 60, 560, "100%"},
  };
  for (const row& r : rows) {
    SCOPED_TRACE(r.name);
    // Lines across the page set the content's width: 72 to about 540.
    const std::string wide = "Above the rule, a line of text that runs across the width of the page, to its margin";
    const std::string html = tbl_convert(page_pdf(tbl_page({{72, 700, wide}, {72, 600, "Below it " + wide}}), kTableFont),
                                         [&](pdf_html_page* page) {
                                           const pdfth_zone_s z = tbl_page_zone(PTH_ZONE_RULE, r.left, r.right, 650, 649);
                                           // The rule is added behind the zones already found but
                                           // lies between the two lines in height; the order
                                           // checked below shows that position on the page, not
                                           // place in the list, decides when it is written.
                                           page->add_zone(&z);
                                         });
    EXPECT_NE(html.find("Rule-Page"), std::string::npos) << html;
    EXPECT_NE(html.find(r.width), std::string::npos) << html;
    EXPECT_LT(html.find("Above the rule"), html.find("Rule-Page"));
    EXPECT_LT(html.find("Rule-Page"), html.find("Below it"));
  }
}

// Clears the zones found by the analysis and puts in two columns with one paragraph each. Each
// paragraph lies a point inside its column, which is how its text comes to be written in that
// column's division.
TEST(PdfZoneWriters, TwoPageColumnsFloatLeftAndRight) {
  const std::string content = tbl_page({{72, 700, "Left column text"}, {320, 700, "Right column text"}});
  const std::string html = tbl_convert(page_pdf(content, kTableFont), [](pdf_html_page* page) {
    // A paragraph in each column in place of the zoning's one line.
    page->zones.acd.used = 0;
    for (const pdfth_zone_s& z : {tbl_page_zone(PTH_ZONE_PAGE_COLUMN, 70, 300, 720, 600),
                                  tbl_page_zone(PTH_ZONE_PAGE_COLUMN, 315, 545, 720, 600),
                                  tbl_page_zone(PTH_ZONE_PARA, 71, 299, 712, 698),
                                  tbl_page_zone(PTH_ZONE_PARA, 316, 544, 712, 698)})
      page->add_zone(&z);
  });
  ASSERT_EQ(tbl_count(html, "<div"), 2) << html;
  EXPECT_EQ(tbl_count(html, "</div>"), 2) << html;
  const size_t left = html.find("float: left"), right = html.find("float: right");
  ASSERT_NE(left, std::string::npos) << html;
  ASSERT_NE(right, std::string::npos) << html;
  EXPECT_LT(left, html.find("Left column text"));
  EXPECT_LT(html.find("Left column text"), right);
  EXPECT_LT(right, html.find("Right column text"));
  // 230 of 612 points: 37%, written 2% narrower.
  EXPECT_NE(html.find("width: 35%"), std::string::npos) << html;
  // Floats are taken out of the normal flow, so a break that clears them has to follow the right
  // column; otherwise later content would move up beside the columns.
  EXPECT_NE(html.find("clear"), std::string::npos) << html;
  EXPECT_GT(html.rfind("<br"), html.find("Right column text"));
}

// Covers three to six columns, where more than a left and a right float are needed. Here each
// column is followed directly by its paragraph, instead of all columns coming first.
TEST(PdfZoneWriters, WidePagesCloseEveryDivisionOnce) {
  for (int columns = 3; columns <= 6; ++columns) {
    SCOPED_TRACE(columns);
    std::vector<tbl_run_s> runs;
    const double width = 480.0 / columns;
    for (int c = 0; c < columns; ++c) runs.push_back({72 + c * width + 2, 700, "Column" + std::to_string(c)});
    const std::string html = tbl_convert(page_pdf(tbl_page(runs), kTableFont), [&](pdf_html_page* page) {
      page->zones.acd.used = 0;
      for (int c = 0; c < columns; ++c) {
        // The columns share 480 points and leave 4 between them: with three, each step is 160 and
        // the first column runs from 72 to 228.
        const double left = 72 + c * width, right = 72 + (c + 1) * width - 4;
        const pdfth_zone_s column = tbl_page_zone(PTH_ZONE_PAGE_COLUMN, left, right, 720, 600);
        const pdfth_zone_s para = tbl_page_zone(PTH_ZONE_PARA, left + 1, right - 1, 712, 698);
        page->add_zone(&column);
        page->add_zone(&para);
      }
    });
    EXPECT_EQ(tbl_count(html, "<div"), tbl_count(html, "</div>")) << html;
    // Each column's text stands inside a division of its own.
    int depth = 0;
    // Follows the nesting character by character. A depth that never drops below zero, together
    // with equal counts of opening and closing tags, proves that each division is closed once and
    // after it was opened.
    for (size_t at = 0; at < html.size(); ++at) {
      if (html.compare(at, 4, "<div") == 0) ++depth;
      if (html.compare(at, 6, "</div>") == 0) --depth;
      if (html.compare(at, 6, "Column") == 0) EXPECT_GT(depth, 0) << html;
      EXPECT_GE(depth, 0);
    }
    for (int c = 0; c < columns; ++c) EXPECT_NE(html.find("Column" + std::to_string(c)), std::string::npos);
  }
}

TEST(PdfZoneWriters, PageColumnsAsParagraphs) {
  pth_options_s options{};
  {
    // The converter is made just to read its defaults, because tbl_convert replaces the whole
    // option structure with the one it is given.
    tbl_converter probe;
    probe.set_default_options();
    options = probe.options;
  }
  options.convert_columns_to_paras = 1;
  const std::string html = tbl_convert(page_pdf(tbl_page({{72, 700, "Left"}, {320, 700, "Right"}}), kTableFont),
                                       [](pdf_html_page* page) {
                                         // Here the found zones are kept and the column is added
                                         // to them, so its text can still be written from a
                                         // paragraph once the column itself makes no division.
                                         const pdfth_zone_s a = tbl_page_zone(PTH_ZONE_PAGE_COLUMN, 70, 300, 720, 600);
                                         page->add_zone(&a);
                                       },
                                       &options);
  EXPECT_EQ(tbl_count(html, "<div"), 0) << html;
  EXPECT_NE(html.find("Left"), std::string::npos);
}

}  // namespace

namespace {

// The baseline is at 700 and the rule's height against it decides the mark: 1 point below is an
// underline, 5 above a strike-through, while 4 below and 10 above count as neither. Marks are
// asked for word by word, as a rule may cover part of a line.
TEST(PdfTextLines, UnderlinesAndStrikeThroughsFromDrawnRules) {
  struct row {
    const char* name;
    std::string rule;
    int mark;  // 1 underline, 2 strike-through
  } rows[] = {
      {"a solid rule 1 point below the baseline", "0.5 w 72 699 m 250 699 l S", 1},
      {"a solid rule 5 points above it", "0.5 w 72 705 m 250 705 l S", 2},
      {"a rule 10 points above it is ignored", "0.5 w 72 710 m 250 710 l S", 0},
      {"a dashed rule is no underline", "0.5 w [3 3] 0 d 72 699 m 250 699 l S", 0},
      {"a rule under the second word only", "0.5 w 120 699 m 150 699 l S", 1},
      {"a rule 4 points below is too low", "0.5 w 72 696 m 250 696 l S", 0},
  };
  for (const row& r : rows) {
    SCOPED_TRACE(r.name);
    // Three separate runs give three text entries. The short rule from 120 to 150 covers the
    // second, which starts at 125, and stops where the third begins.
    const std::string content = tbl_page({{72, 700, "Words"}, {125, 700, "on"}, {150, 700, "a line"}}, 12) + "\n" + r.rule;
    recorder_run run(page_pdf(content, kTableFont));
    ASSERT_EQ(run.run(), 0);
    pdf_html_page page(&run.page());
    page.calculate_margins(nullptr);
    pdfth_zone_s region = tbl_zone(0, 612, 792, 0, PTH_ZONE_PARA);
    ASSERT_EQ(page.load_zone_content(&region, 0), 0);
    int32_t* first = page.content_index(region.content_first);
    // Lines are built from content in reading order, so the zone's part of the index is sorted
    // first. The page's comparison returns a negative, zero or positive number and is turned into
    // a less-than; the stable sort keeps entries that compare equal in their earlier order.
    std::stable_sort(first, first + (region.content_end - region.content_first),
                     [&](int32_t a, int32_t b) { return pdf_html_page::sort_zone_data(&page, &a, &b) < 0; });
    std::vector<pdfth_tl_s> lines;
    int count = 0;
    double pitch = 0, width = 0;
    ASSERT_EQ(page.build_lines(&region, &lines, &count, &pitch, &width, 0), 0);
    ASSERT_EQ(count, 1);
    std::vector<int> marks;
    // A line's last is inclusive, unlike the zone's content_end in the sort above. Entries that
    // are not text are passed over, as they carry no mark.
    for (int k = lines[0].first; k <= lines[0].last; ++k)
      if (page.entry(*page.content_index(k))->kind == PDF_PI_TEXT) marks.push_back(page.line_rule_mark(&lines[0], k));
    ASSERT_EQ(marks.size(), 3u);
    // The rows hold one mark for the whole line, so the case where the words differ is spelled out
    // here.
    if (r.name == std::string("a rule under the second word only"))
      EXPECT_EQ(marks, (std::vector<int>{0, 1, 0}));
    else
      EXPECT_EQ(marks, std::vector<int>(3, r.mark));
    // The line's list of underlines must exist exactly when some word is underlined; a
    // strike-through alone leaves it at -1. The middle word is enough to test, being covered in
    // both underline cases.
    EXPECT_EQ(r.mark == 1 || marks[1] == 1, lines[0].underlines >= 0);
  }
  // Written: the writer's underline and strike-through marks.
  const std::string html = tbl_convert(
      page_pdf(tbl_page({{72, 700, "Struck words"}, {72, 680, "Next line"}}, 12) + "\n0.5 w 72 704 m 250 704 l S", kTableFont));
  EXPECT_NE(html.find("<strike>Struck words"), std::string::npos) << html;
}

}  // namespace

namespace {

// A paragraph zone of the test's own around one line, with drawings.
std::string tbl_bordered(const std::string& drawing, pth_options_s* options = nullptr) {
  // The drawing comes before the text and is painted beneath it, so that a filled rectangle acts
  // as a background and does not cover the words.
  const std::string content = drawing + "\n" + tbl_page({{80, 700, "Framed words"}}, 12);
  return tbl_convert(page_pdf(content, kTableFont), [](pdf_html_page* page) {
    page->zones.acd.used = 0;
    // This is the frame that the drawings are measured against: 230 points wide and 40 high. The
    // bars at 726.8 and 728.8 lie just under its top at 730, the one at 690.8 just above its
    // bottom at 690.
    const pdfth_zone_s z = tbl_page_zone(PTH_ZONE_PARA, 70, 300, 730, 690);
    page->add_zone(&z);
  }, options);
}

// A path becomes a border by lying along one edge for enough of its length: 230 of 230 points
// does, 30 of 230 does not. Two parallel bars at one edge make a double border, a dash pattern a
// dashed one, and a fill of the whole zone a background unless it is white.
TEST(PdfZoneWriters, BordersAndBackgroundsFromTheZonePaths) {
  struct row {
    const char* name;
    std::string drawing;
    std::vector<std::string> present, absent;
  } rows[] = {
      {"two thin bars along the top: a double top border",
       "0 0 1 RG 0 0 1 rg 70 726.8 230 0.5 re f 70 728.8 230 0.5 re f", {"border-top", "double", "#0000FF"},
       {"background"}},
      {"one bar along the top: a solid one", "70 726.8 230 0.5 re f", {"border-top", "solid"}, {"double", "background"}},
      {"a bar along the bottom", "70 690.8 230 0.5 re f", {"border-bottom"}, {"border-top"}},
      {"a stroked line down the left side", "1 w 71.5 690 m 71.5 730 l S", {"border-left", "1pt"}, {"border-top"}},
      {"a dashed one", "1 w [2 2] 0 d 71.5 690 m 71.5 730 l S", {"border-left", "dashed"}, {}},
      {"a white fill behind: no background", "1 1 1 rg 70 690 230 40 re f", {}, {"background", "border"}},
      {"a coloured fill behind: its background", "1 0 0 rg 70 690 230 40 re f", {"background", "#FF0000"}, {"border"}},
      {"a short bar is no border", "70 726.8 30 0.5 re f", {}, {"border"}},
  };
  for (const row& r : rows) {
    SCOPED_TRACE(r.name);
    const std::string html = tbl_bordered(r.drawing);
    ASSERT_NE(html.find("Framed words"), std::string::npos) << html;
    // Starts at the paragraph tag nearest before the words, so that styles in the head or on
    // earlier elements cannot satisfy or spoil the checks.
    const std::string para = html.substr(html.rfind("<p", html.find("Framed words")));
    for (const std::string& p : r.present) EXPECT_NE(para.find(p), std::string::npos) << p << "\n" << html;
    for (const std::string& a : r.absent) EXPECT_EQ(para.find(a), std::string::npos) << a << "\n" << html;
  }
}

// The written rule takes its colour and thickness from the path inside its zone. In the filled
// bar, green 0.5 * 255 = 127.5 is cut to 127, hence 7F, and the bar's height gives the 3 points.
TEST(PdfZoneWriters, RulesTakeTheirLineFromTheDrawing) {
  pth_options_s options{};
  {
    tbl_converter probe;
    probe.set_default_options();
    options = probe.options;
  }
  struct row {
    const char* name;
    int preserve_colors;
    std::string drawing;
    const char* expected;
  } rows[] = {
      {"a red stroke", 1, "1 0 0 RG 2 w 100 650 m 500 650 l S", "#FF0000"},
      {"colours not kept", 0, "1 0 0 RG 2 w 100 650 m 500 650 l S", "black"},
      {"a filled bar: its colour, 3 points", 1, "0 0.5 0 rg 100 649.5 400 3 re f", "#007F00 3pt solid"},
  };
  for (const row& r : rows) {
    SCOPED_TRACE(r.name);
    // The options are shared by the rows, so every row sets this one and none inherits the value
    // of the row before.
    options.preserve_text_colors = r.preserve_colors;
    const std::string content = r.drawing + "\n" + tbl_page({{72, 700, "Above"}, {72, 600, "Below"}});
    const std::string html = tbl_convert(page_pdf(content, kTableFont), [](pdf_html_page* page) {
      // The zone reaches a little past the path on all sides: 99 to 501 around 100 to 500, and 646
      // to 654 around the stroke or bar near 650.
      const pdfth_zone_s z = tbl_page_zone(PTH_ZONE_RULE, 99, 501, 654, 646);
      page->add_zone(&z);
    }, &options);
    const size_t rule = html.find("Rule-Page");
    ASSERT_NE(rule, std::string::npos) << html;
    // The search starts at the rule's own mark, so that a colour written earlier in the page does
    // not count.
    EXPECT_NE(html.find(r.expected, rule), std::string::npos) << html;
  }
}

}  // namespace

namespace {

// A page whose table analysis always adds a part the table never owns.
class tbl_restless_page : public pdf_html_page {
 public:
  using pdf_html_page::pdf_html_page;
  int calls = 0;
  // Adds a zone in a new place at every call, to the right of the 612-point page, so each pass
  // finds the page changed and another would follow if nothing stopped it. An error from add_zone
  // is passed on.
  int auto_zone_table(pdfth_zone_s*, int, int, void*, int) override {
    ++calls;
    const pdfth_zone_s far = tbl_zone(1000 + calls, 1010 + calls, 2000, 1990, PTH_ZONE_COLUMN);
    return add_zone(&far);
  }
};

class tbl_restless_converter : public pdf_to_html {
 public:
  // Starts at -1, so that a conversion that never reached a page can be told from one whose page
  // made no table passes.
  int calls = -1;
  int pdf_page_image_to_image(int page) override {
    // The page lives on the stack of this call, so its counter has to be copied out before
    // returning.
    tbl_restless_page object(&page_image);
    object.options = &options;
    int result = object.auto_zone_page();
    if (result >= 0) result = pdf_to_html::pdf_page_image_to_image(page, &object);
    calls = object.calls;
    return result;
  }
};

// Sets up the conversion by hand because tbl_convert always creates a tbl_converter, while this
// test needs the page class that never settles. Reaching the limit is not an error: the conversion
// succeeds and the table is still written once.
TEST(PdfTables, TablePassesStopAtDepthTen) {
  const std::string pdf = page_pdf(tbl_page(tbl_statement()), kTableFont);
  iStream input;
  input.set_silent();
  std::string bytes = pdf;
  input.give_pointer(bytes.data(), int(bytes.size()));
  const fs::path folder = fs::temp_directory_path() / ("pth_depth_" + std::to_string(::getpid()));
  fs::create_directories(folder);
  oStream output;
  output.set_silent();
  output.give_file((folder / "out.htm").string().c_str(), 1);
  tbl_restless_converter converter;
  converter.set_default_options();
  converter.dtd = 48;
  converter.options.flags = PTH_FLAG_NO_HEAD_FOOT;
  converter.input = &input;
  converter.output_stream = &output;
  converter.output_file_name = (folder / "out.htm").string();
  EXPECT_EQ(converter.stream_to_image("test"), 0);
  output.close();
  const std::string html = test_files::read_file((folder / "out.htm").string());
  fs::remove_all(folder);
  // Passes at depths 0 to 9 analyse the table; the tenth writes it as it is.
  EXPECT_EQ(converter.calls, PTH_MAX_EXPORT_DEPTH);
  EXPECT_EQ(tbl_count(html, "<table"), 1) << html;
  EXPECT_NE(html.find("Revenue"), std::string::npos);
}

}  // namespace

namespace {

// The table stands 80 or 50 points to the right of the prose; the larger inset is written as a
// margin, the smaller is dropped.
TEST(PdfTables, TablesSetInFromTheContentGetALeftMargin) {
  struct row {
    double inset;
    bool margin;
  } rows[] = {{80, true}, {50, false}};
  for (const row& r : rows) {
    SCOPED_TRACE(r.inset);
    std::vector<tbl_run_s> runs = tbl_statement(72 + r.inset);
    // This line sets the content's left edge at 72. Without it the table would itself be the
    // leftmost content and have no inset to measure.
    runs.push_back({72, 760, "A line of prose that starts at the margin of the page."});
    const std::string html = tbl_convert(page_pdf(tbl_page(runs), kTableFont));
    const size_t table = html.find("<table");
    ASSERT_NE(table, std::string::npos) << html;
    // The margin is the table's division's, just before it.
    const size_t division = html.rfind("<div", table);
    // Takes the text from the last division opened before the table up to the table itself. With
    // no division it is empty, which counts as no margin.
    const std::string tag = division == std::string::npos ? "" : html.substr(division, table - division);
    EXPECT_EQ(tag.find("margin-left") != std::string::npos, r.margin) << html;
    EXPECT_EQ(tbl_count(html, "<div"), tbl_count(html, "</div>"));
  }
}

}  // namespace

namespace {

// The heading's baseline is 14 points above the first row in both cases, the same as the row
// distance, so the drawn rule alone makes the difference.
TEST(PdfTables, TablesGrowOverRuledNeighbours) {
  struct row {
    const char* name;
    std::string rule;
    bool header_in_table;
  } rows[] = {
      {"a rule under the heading line down to the table", "0.5 w 72 711 m 400 711 l S", true},
      {"no rule: the heading stays a paragraph", "", false},
  };
  for (const row& r : rows) {
    SCOPED_TRACE(r.name);
    std::vector<tbl_run_s> runs = tbl_statement();
    runs.push_back({72, 714, "Heading of the figures"});
    const std::string html = tbl_convert(page_pdf(tbl_page(runs) + "\n" + r.rule, kTableFont));
    const size_t table = html.find("<table"), heading = html.find("Heading of the figures");
    ASSERT_NE(table, std::string::npos) << html;
    ASSERT_NE(heading, std::string::npos) << html;
    // A heading taken into the table is found after the opening table tag; one left as a paragraph
    // is written before it, since it stands higher on the page.
    EXPECT_EQ(heading > table, r.header_in_table) << html;
    EXPECT_NE(html.find("9,012"), std::string::npos);
  }
}

}  // namespace

namespace {

// The bars fill 696.5 to 697.5 and 698.5 to 699.5, under the baseline at 700 and above the next
// row's at 686, so they can belong to the bottom of the first row or the top of the second.
TEST(PdfTables, CellBordersFromTheDrawnLines) {
  // Two bars one point thick under the first row: a double bottom border,
  // written 2 points thick.
  const std::string drawing = "72 696.5 330 1 re f 72 698.5 330 1 re f";
  const std::string html = tbl_convert(page_pdf(tbl_page(tbl_statement()) + "\n" + drawing, kTableFont));
  ASSERT_EQ(tbl_count(html, "<table"), 1) << html;
  const auto rows = tbl_cells(html);
  ASSERT_GE(rows.size(), 3u) << html;
  EXPECT_EQ(rows[0].front(), "Revenue") << html;
  // Cuts the html at the second row's tag, so that the border is looked for in the first row's
  // cells alone.
  const size_t first_row = html.find("<tr"), second_row = html.find("<tr", first_row + 1);
  const std::string row0 = html.substr(first_row, second_row - first_row);
  EXPECT_NE(row0.find("border-bottom"), std::string::npos) << html;
  EXPECT_NE(row0.find("double"), std::string::npos) << html;
  EXPECT_NE(row0.find("2pt"), std::string::npos) << html;
  // The same pair of bars must not be written again as a top border of the second row, or the
  // lines would appear twice.
  EXPECT_EQ(html.substr(second_row).find("double"), std::string::npos) << html;
}

}  // namespace

namespace {

std::string tbl_pictured_page(const std::string& content) {
  // Two by two pixels at 8 bits of grey make four bytes, which matches the /Length of the
  // unfiltered image stream.
  const std::string pixels(4, '\x80');
  // Objects are numbered by their place in the list, starting at 1, so the contents are object 4
  // and the image 5; moving an entry breaks the references.
  return build_pdf({"<< /Type /Catalog /Pages 2 0 R >>", "<< /Type /Pages /Kids [3 0 R] /Count 1 >>",
                    std::string("<< /Type /Page /Parent 2 0 R /MediaBox [0 0 612 792] /Resources << /XObject << /I 5 0 R >> "
                                "/Font << /F1 << /Type /Font /Subtype /Type1 /BaseFont /Helvetica >> >> >> /Contents 4 0 R >>"),
                    "<< /Length " + std::to_string(content.size()) + " >>\nstream\n" + content + "\nendstream",
                    "<< /Type /XObject /Subtype /Image /Width 2 /Height 2 /ColorSpace /DeviceGray /BitsPerComponent 8 "
                    "/Length 4 >>\nstream\n" + pixels + "\nendstream"},
                   "/Root 1 0 R");
}

// The two lines are 14 points apart, so 1.5 pitches are 21 points. A picture of 10 stays inside
// the line, while one of 40 is written elsewhere.
TEST(PdfTextLines, SmallPicturesStandInsideTheirLine) {
  struct row {
    const char* name;
    double size;      // the picture's height in points
    bool in_line;     // written between the words
  } rows[] = {
      {"an icon of the line's height", 10, true},
      {"a picture taller than 1.5 pitches", 40, false},
  };
  for (const row& r : rows) {
    SCOPED_TRACE(r.name);
    // An image fills the unit square, so the cm matrix gives both its size and its lower left
    // corner. The icon spans 128 to 138, in the space between "Press the" and the words that start
    // at 150. It is drawn after all the text, so its place in the line has to come from its
    // position.
    const std::string content = tbl_page({{72, 700, "Press the"}, {150, 700, "button to go on with the work."},
                                          {72, 686, "A second line of the paragraph follows it."}}) +
                                "\nq " + std::to_string(r.size) + " 0 0 " + std::to_string(r.size) + " 128 " +
                                std::to_string(r.size > 20 ? 650 : 699) + " cm /I Do Q";
    const std::string html = tbl_convert(tbl_pictured_page(content));
    const size_t picture = html.find("<img");
    ASSERT_NE(picture, std::string::npos) << html;
    EXPECT_EQ(tbl_count(html, "<img"), 1) << html;
    const size_t before = html.find("Press the"), after = html.find("button to go on");
    // The same comparison serves both cases: the taller picture may come before or after the line,
    // as long as it does not part its words.
    EXPECT_EQ(picture > before && picture < after, r.in_line) << html;
  }
}

}  // namespace
