// Every table of a set of documents mapped and written out as a record:
// the map's own fields, each entry and column record, the element copy the
// map keeps of each start tag, the profile array and every cell's text. The
// records' digests were taken from the map as it read every tag's values
// (tests/data/sgml/table_map_records.txt); a map that reads fewer values must
// give the same records. CADREL_WRITE_TABLE_MAP_RECORDS=1 writes the digests
// again, CADREL_TABLE_MAP_RECORD_DIR=folder writes the records themselves
// there for a comparison by hand.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdint>
#include <cstdlib>
#include <filesystem>
#include <map>
#include <sstream>
#include <string>
#include <thread>
#include <vector>

#include "FrameWork/SGML/core/sgml_access.h"
#include "FrameWork/SGML/structure/tests/table_map_fixture.h"
#include "FrameWork/Support/core/string_pool.h"
#include "FrameWork/Support/core/tests/test_files.h"

namespace {

const char* const RECORD_EDGES =
    "<html><body>\n"
    "<table border=2 width=\"80%\" style=\"background-color: #eee; border-collapse: collapse\">\n"
    "<col width=\"30%\" style=\"text-align: right\"><col span=2>\n"
    "<tr style=\"background-color: red; height: 2em\"><th style=\"text-align:center;padding:2px 1pt\">H</th>"
    "<th colspan=2 style=\"border-bottom: 1pt solid black\">Amounts</th></tr>\n"
    "<tr bgcolor=yellow><td style=\"width: 40%; vertical-align: top\"><span style=\"display:none\">hidden</span>a"
    "</td><td><span style=\"color: #ff0000; font-weight: bold; font-family: 'Helvetica', sans-serif\">$</span></td>"
    "<td style=\"padding: 0 1pt; text-align: right\"><div style=\"text-align:center;margin:0\"><font color=blue "
    "size=2>(1,234)</font></div></td></tr>\n"
    "<tr><td rowspan=2 style=\"bogus: 1; width: garbage\">b<br>c</td><td><hr size=3></td>"
    "<td><p style=\"font-size: 9pt; line-height: 100%\">&nbsp;</p></td></tr>\n"
    "<tr><td style=\"background: url(x.png) #ccc\"><table><tr><td style=\"color: blue\">in</td></tr></table>"
    "</td><td><hr></td></tr>\n"
    "<tr><td><span style=\"font-size: 8pt;;text-decoration: underline double\">x</span> "
    "<img src=a.png width=10 style=\"border: 1px solid\"></td><td style=\"white-space: nowrap\">12.5%</td>"
    "<td class=total style=\"border-top: 3px double #000\">9</td></tr>\n"
    "</table><br clear=all>\n"
    "<table><tr><td style=\"color:red\">open\n"
    "<table style=\"width: 100px\"><tr><td>1</td></tr></table>\n"
    "</body></html>\n";

// Tags whose properties come from several slots: an attribute and a
// style declaring the same property, a property declared twice, borders on
// each side with and without widths, background images, the text
// attributes; rows repeating their cells' values a row a line, so that the
// same tag stands at a few places in turn; and a wide table whose cells
// find their column records by grid position, with spans across them.
std::string property_edges() {
  std::string t = "<html><body>\n<table>\n";
  t += "<tr><td width=10 style=\"width: 20px\">a</td><td style=\"width: 20px\" width=10>b</td>"
       "<td style=\"width: 1px; width: 2px\">c</td><td width=5 width=6>d</td></tr>\n";
  t += "<tr><td style=\"border-top: 1px solid red; border-bottom: 3pt solid\">e</td>"
       "<td style=\"border-bottom-style: double; border-left: 1px dotted\">f</td>"
       "<td style=\"border-top-style: solid; border-top-width: thick; border-right-style: none\">g</td>"
       "<td style=\"border-top: medium solid; background-image: url(a.png)\">h</td></tr>\n";
  t += "<tr><th abbr=\"ab\" axis=\"ax\" headers=\"h1 h2\" id=\"i1\" title=\"ti\" scope=col "
       "style=\"text-align: right; vertical-align: top; background-color: #abc\" class=\"k\">i</th>"
       "<td class=\"K\" style=\"background-color: #ABC\" bgcolor=red>j</td>"
       "<td colspan=2 rowspan=2 style=\"text-align: left\">k</td></tr>\n";
  for (int r = 0; r < 40; ++r)
    t += "<tr class=x><td style=\"width: 25%\">" + std::string(static_cast<size_t>(r % 5), 'w') +
         "</td><td style=\"width: 25%\">" + std::to_string(r * 1000) + "</td><td style=\"width: 25%\">" +
         std::to_string(r) + "</td><td style=\"width: 25%\" title=t>x</td></tr>\n";
  t += "</table>\n<table>";
  for (int r = 0; r < 6; ++r) {
    t += "<tr>";
    for (int c = 0; c < 30; ++c) {
      if (r % 2 == 1 && c == 3 + r) {
        t += "<td colspan=3 style=\"width: 9%\">s</td>";
        c += 2;
      } else {
        t += "<td style=\"width: " + std::to_string(1 + c % 4) + "%\">" + std::to_string(c) + "</td>";
      }
    }
    t += "</tr>";
  }
  return t + "</table>\n</body></html>\n";
}

struct record_source_s {
  const char* name;
  std::string text;
};

std::vector<record_source_s> record_sources() {
  const std::filesystem::path data = CADREL_TEST_DATA;
  std::vector<record_source_s> out;
  out.push_back({"edges", RECORD_EDGES});
  for (const char* file :
       {"ixbrl/clorox-2022-10-K/clx-20220630_d2.htm", "manuals/postgresql-collation.html",
        "manuals/postgresql-app-pgrewind.html", "reformat_table/pgtesttiming.html", "metafiles/libreoffice_table.html",
        "validator/peer_attributes.htm", "ixbrl/workiva-2023-8-K/exhibit31abylawsofworkivai.htm"}) {
    std::string text = test_files::read_file(data / file);
    EXPECT_FALSE(text.empty()) << file;
    out.push_back({file, std::move(text)});
  }
  out.push_back({"property edges", property_edges()});
  return out;
}

// A text of a record by what it says: where the map's pool holds it is the
// map's own affair.
std::string pooled(const html_table_map& map, int32_t offset) {
  if (offset == 0) return "-";
  const char* text = map.cell_string(offset);
  return text ? "[" + std::string(text) + "]" : "?" + std::to_string(offset);
}

void put_cell(std::ostringstream& out, const html_table_map& map, const table_cell_s& c) {
  out << " bg=" << pooled(map, c.background_color) << " class=" << pooled(map, c.class_name) << " ta=" << c.text_align
      << " title=" << pooled(map, c.title) << " va=" << c.vertical_align << " w=" << c.width
      << " abbr=" << pooled(map, c.abbr) << " axis=" << pooled(map, c.axis) << " id=" << pooled(map, c.id)
      << " cs=" << c.colspan << " hd=" << pooled(map, c.headers) << " rs=" << c.rowspan << " scope=" << c.scope
      << " p=" << c.c_p
      << "/" << c.c_s << "/" << c.r_s << " f=" << c.flags << " ew=" << c.export_width;
}

void put_profile(std::ostringstream& out, const cell_profile_s& p) {
  out << "profile " << p.map_index << " " << p.x << "," << p.y << " hidden=" << p.hidden_code;
  for (int32_t n : {p.blocks, p.inlines, p.images, p.tables, p.breaks, p.revisions, p.anchors, p.spans, p.controls,
                    p.comments, p.tabs, p.nbsps, p.words, p.leader_length, p.size, p.decimal_tab})
    out << " " << n;
  out << " seen=" << p.style_seen << " use=" << p.use << " block=" << p.block_token << " class=" << p.class_name
      << " color=" << p.color << " font=" << p.font_family << " bg=" << p.background_color
      << " bgi=" << p.background_image;
  for (uint32_t w : {p.font_size, p.font_size_adjust, p.font_stretch, p.font_style, p.font_variant, p.font_weight,
                     p.text_decoration_line, p.text_decoration_style, p.text_underline_style, p.text_transform,
                     p.vertical_align, p.text_align, p.text_indent, p.letter_spacing, p.line_height, p.word_spacing})
    out << " " << w;
  for (int side = 0; side < 4; ++side)
    out << " [" << p.border_color[side] << " " << p.border_style[side] << " " << p.border_width[side] << " "
        << p.margin[side] << " " << p.padding[side] << "]";
  out << "\n";
}

// The whole record of the table whose start tag is at (x, y).
std::string table_record(html_table_map& map, int x, int y) {
  std::ostringstream out;
  const int mapped = map.map_table(x, y, 0);
  out << "map " << mapped << " rows=" << map.rows << " cols=" << map.cols << " err=" << map.err_flags << " at "
      << map.t_sx << "," << map.t_sy << "-" << map.t_ex << "," << map.t_ey << " fb=" << map.float_break << " "
      << map.fb_sx << "," << map.fb_sy << "-" << map.fb_ex << "," << map.fb_ey << " entries=" << map.entry_count()
      << " columns=" << map.column_count() << "\n";
  if (mapped < 0) return out.str();
  out << "profile pass " << map.get_cell_content_profile() << "\n";
  for (int i = 0; i < map.entry_count(); ++i) {
    const map_entry_s& e = *map.entry(i);
    out << "entry " << i << " t=" << e.token << " f=" << e.flags << " cf=" << e.cf_flags << " sf=" << e.sf_flags
        << " d=" << (e.d_offset >= 0 ? 1 : 0) << " tag " << e.tag_sx << "," << e.tag_sy << "-" << e.tag_ex << ","
        << e.tag_ey << " data " << e.data_sx << "," << e.data_sy << "-" << e.data_ex << "," << e.data_ey << " elem "
        << e.elem_sx << "," << e.elem_sy << "-" << e.elem_ex << "," << e.elem_ey << " grid " << e.x << "," << e.y
        << " dcx=" << e.dcx << " rc=" << e.row_columns << "/" << e.row_cells << " pi=" << e.profile_index
        << " wo=" << e.write_override << " dir=" << pooled(map, e.directive);
    put_cell(out, map, e.cell);
    out << "\n";
  }
  for (int i = 0; i < map.column_count(); ++i) {
    out << "column " << i;
    put_cell(out, map, map.columns[static_cast<size_t>(i)]);
    out << "\n";
  }
  // The cells' texts and profiles.
  std::vector<char> text(1 << 16);
  for (int i = 0; i < map.entry_count(); ++i) {
    const map_entry_s& e = *map.entry(i);
    if ((e.flags & (ME_TYPE_MASK | ME_TYPE_CLOSE_FLAG)) != ME_TYPE_CELL) continue;
    uint32_t flags = 0;
    text[0] = 0;
    const int rc = map.get_cell_content_as_text(i, text.data(), static_cast<int>(text.size()), &flags);
    out << "text " << i << " " << rc << " " << flags << " [" << text.data() << "]\n";
  }
  std::vector<cell_profile_s> profiles;
  xStringPool codes("codes");
  out << "profiles " << map.build_profile_array(&profiles, &codes) << " " << profiles.size() << "\n";
  for (const cell_profile_s& p : profiles) put_profile(out, p);
  // The element copies of the start tags, written out again last (the
  // parser's element takes each in turn).
  sgml_element& element = map.get_access()->element;
  std::vector<char> tag(1 << 16);
  for (int i = 0; i < map.entry_count(); ++i) {
    if (map.entry(i)->d_offset < 0) continue;
    tag[0] = 0;
    const int got = map.map_get_element(i, &element);
    const int written = got < 0 ? got : element.element_to_string(tag.data(), static_cast<int>(tag.size()));
    out << "element " << i << " " << got << " " << written << " " << element.data.parameter_count << " " << tag.data()
        << "\n";
  }
  return out.str();
}

uint64_t record_digest(const std::string& text) {
  uint64_t h = 1469598103934665603ull;
  for (unsigned char c : text) h = (h ^ c) * 1099511628211ull;
  return h;
}

std::string record_key(const std::string& source, int n) { return source + " #" + std::to_string(n); }

TEST(TableMapRecords, EveryTableMapsAsBefore) {
  platform::ui_set_quiet(true);
  const std::filesystem::path digests = std::filesystem::path(CADREL_TEST_DATA) / "sgml/table_map_records.txt";
  const bool writing = std::getenv("CADREL_WRITE_TABLE_MAP_RECORDS") != nullptr;
  const char* record_dir = std::getenv("CADREL_TABLE_MAP_RECORD_DIR");
  std::map<std::string, std::string> expected;
  if (!writing) {
    std::istringstream in(test_files::read_file(digests));
    std::string line;
    while (std::getline(in, line)) {
      const size_t tab = line.find('\t');
      if (tab != std::string::npos) expected[line.substr(0, tab)] = line.substr(tab + 1);
    }
    ASSERT_FALSE(expected.empty()) << digests;
  }
  std::ostringstream written;
  int tables = 0;
  for (const record_source_s& source : record_sources()) {
    mapped_data document;
    uint64_t f = MD_MAP_KEEP_TABS;
    ASSERT_EQ(document.map_string(source.text.c_str(), &f, nullptr), 0) << source.name;
    html_table_map map;
    ASSERT_EQ(map.set_mapped_data(&document), 0);
    // Every "<table" as the document holds its lines.
    std::vector<text_position> starts;
    std::vector<char> line(static_cast<size_t>(document.max_line_length) + 16);
    for (int y = 0; y < document.get_total_lines(); ++y) {
      int length = 0;
      document.read_line(y, line.data(), &length);
      for (int x = 0; x + 6 <= length; ++x)
        if (line[static_cast<size_t>(x)] == '<' && lower(std::string(line.data() + x + 1, 5)) == "table")
          starts.push_back({x, y});
    }
    for (int n = 0; n < static_cast<int>(starts.size()); ++n) {
      const text_position at = starts[static_cast<size_t>(n)];
      ++tables;
      const std::string record = table_record(map, at.x, at.y);
      const std::string key = record_key(source.name, n);
      char digest[64];
      std::snprintf(digest, sizeof digest, "%016llx %zu", static_cast<unsigned long long>(record_digest(record)),
                    record.size());
      written << key << "\t" << digest << "\n";
      if (record_dir) {
        std::string file = key;
        for (char& c : file) {
          if (c == '/' || c == ' ' || c == '#') c = '_';
        }
        test_files::write_file_with_folders(std::filesystem::path(record_dir) / (file + ".txt"), record);
      }
      if (!writing) {
        EXPECT_EQ(expected[key], digest) << key;
      }
    }
  }
  EXPECT_GE(tables, 90);
  if (writing) test_files::write_file(digests, written.str());
}


// A long table of its own, with element copies and strings to keep.
std::string long_record_table() {
  std::string text = "<html><body>\n<table border=1 width=\"90%\" title=\"long\">\n";
  for (int r = 0; r < 1500; ++r)
    text += "<tr class=r" + std::to_string(r % 7) + "><td style=\"width: 40%; color: red\" title=\"t" +
            std::to_string(r) + "\">row " + std::to_string(r) + "</td><td abbr=\"a" + std::to_string(r) +
            "\" colspan=" + std::to_string(1 + r % 2) + ">" + std::to_string(r * 7) + "</td></tr>\n";
  return text + "</table>\n</body></html>\n";
}

// A map takes the buffers the last map of its thread left, and shows nothing
// of that map: before it maps (no entries, no columns, no cell) and in the
// whole record of each table, large, small and large again, equal to a map
// made with buffers of its own.
TEST(TableMapRecords, KeptBuffersShowNothingOfTheMapBefore) {
  platform::ui_set_quiet(true);
  const std::string long_text = long_record_table();
  mapped_data long_document, small_document;
  uint64_t f = MD_MAP_KEEP_TABS;
  ASSERT_EQ(long_document.map_string(long_text.c_str(), &f, nullptr), 0);
  f = MD_MAP_KEEP_TABS;
  ASSERT_EQ(small_document.map_string(RECORD_EDGES, &f, nullptr), 0);
  struct table_at_s {
    const char* name;
    mapped_data* document;
    int x, y;
  };
  // The long table; the edge table and its nested one; the unclosed table
  // at the end of the edges.
  auto nth_table = [](const std::string& text, int n) {
    size_t at = text.find("<table");
    while (n-- > 0) at = text.find("<table", at + 1);
    const size_t line_start = text.rfind('\n', at) + 1;
    return text_position{static_cast<int>(at - line_start),
                         static_cast<int>(std::count(text.begin(), text.begin() + static_cast<long>(at), '\n'))};
  };
  const std::string edges = RECORD_EDGES;
  const text_position nested = nth_table(edges, 1), unclosed = nth_table(edges, 2);
  const table_at_s tables[] = {{"long", &long_document, 0, 1},
                               {"edges", &small_document, 0, 1},
                               {"edges nested", &small_document, nested.x, nested.y},
                               {"edges unclosed", &small_document, unclosed.x, unclosed.y}};
  std::map<std::string, std::string> fresh;
  for (const table_at_s& t : tables) {
    html_table_map::release_kept_buffers();
    html_table_map map;
    ASSERT_EQ(map.set_mapped_data(t.document), 0);
    fresh[t.name] = table_record(map, t.x, t.y);
    ASSERT_GT(map.entry_count(), 0) << t.name;
  }
  html_table_map::release_kept_buffers();
  EXPECT_EQ(html_table_map::kept_buffer_bytes(), 0u);
  const int order[] = {0, 1, 0, 3, 2, 0, 1};
  for (int n : order) {
    const table_at_s& t = tables[n];
    html_table_map map;
    EXPECT_EQ(map.entry_count(), 0) << t.name;
    EXPECT_EQ(map.column_count(), 0) << t.name;
    char text[64] = "untouched";
    uint32_t flags = 0;
    EXPECT_LT(map.get_cell_content_as_text(0, text, sizeof text, &flags), 0) << t.name;
    ASSERT_EQ(map.set_mapped_data(t.document), 0);
    EXPECT_EQ(table_record(map, t.x, t.y), fresh[t.name]) << t.name;
  }
  // The long table's buffers stay while smaller maps come and go.
  const size_t kept = html_table_map::kept_buffer_bytes();
  EXPECT_GT(kept, 0u);
  {
    html_table_map map;
    ASSERT_EQ(map.set_mapped_data(&small_document), 0);
    EXPECT_EQ(table_record(map, 0, 1), fresh["edges"]);
  }
  EXPECT_EQ(html_table_map::kept_buffer_bytes(), kept);
  // Buffers above the limit go back to the system (reserved, never touched).
  {
    html_table_map map;
    map.entries.reserve((size_t{64} << 20) / sizeof(map_entry_s) + 1);
  }
  EXPECT_EQ(html_table_map::kept_buffer_bytes(), 0u);
  // Two maps alive at once: the second makes buffers of its own.
  {
    html_table_map first, second;
    ASSERT_EQ(first.set_mapped_data(&long_document), 0);
    ASSERT_EQ(second.set_mapped_data(&small_document), 0);
    const std::string long_record = table_record(first, 0, 1);
    EXPECT_EQ(table_record(second, 0, 1), fresh["edges"]);
    EXPECT_EQ(long_record, fresh["long"]);
  }
  html_table_map::release_kept_buffers();
}

// A map that goes after its thread's kept buffers (one made by an object
// of the thread that went after them, as a static one goes after the main
// thread's) maps with buffers of its own and leaves nothing behind.
TEST(TableMapRecords, AMapAfterTheKeptBuffersKeepsNothing) {
  platform::ui_set_quiet(true);
  struct late_map_s {
    bool armed = false;
    int* entries = nullptr;
    size_t* kept = nullptr;
    ~late_map_s() {
      if (!armed) return;
      mapped_data document;
      uint64_t f = MD_MAP_KEEP_TABS;
      if (document.map_string("<table><tr><td>a</td><td>b</td></tr></table>", &f, nullptr) != 0) return;
      html_table_map map;
      if (map.set_mapped_data(&document) != 0 || map.map_table(0, 0, 0) != 0) return;
      *entries = map.entry_count();
      *kept = html_table_map::kept_buffer_bytes();
    }
  };
  int entries = -1;
  size_t kept_before = 0, kept_after = 1;
  std::thread worker([&] {
    // Made before the first map of the thread, so it goes after the
    // thread's kept buffers.
    thread_local late_map_s late;
    late.armed = true;
    late.entries = &entries;
    late.kept = &kept_after;
    mapped_data document;
    uint64_t f = MD_MAP_KEEP_TABS;
    ASSERT_EQ(document.map_string(RECORD_EDGES, &f, nullptr), 0);
    {
      html_table_map map;
      ASSERT_EQ(map.set_mapped_data(&document), 0);
      ASSERT_EQ(map.map_table(0, 1, 0), 0);
    }
    kept_before = html_table_map::kept_buffer_bytes();
  });
  worker.join();
  EXPECT_GT(kept_before, 0u);
  EXPECT_EQ(entries, 8);  // TABLE, TR, two cells and their ends
  EXPECT_EQ(kept_after, 0u);
}

}  // namespace
