// Data tables against peers: CSV cells against Python's csv module on a
// generated file, and the cells of HTML tables without markup against
// lxml's cell texts on the manual pages of python3.11-doc and
// postgresql-doc-15 (white space runs as one space, entities decoded).
#include <gtest/gtest.h>

#include <filesystem>
#include <random>
#include <string>
#include <vector>

#include "FrameWork/Database/tables/data_table.h"
#include "FrameWork/Support/documents/mapped_data.h"
#include "FrameWork/Support/filetypes/tests/peer_tools.h"

namespace {

namespace fs = std::filesystem;

// Cells as lines "row<TAB>text" with the text's CR, LF and TAB escaped.
std::string escaped(const std::string& text) {
  std::string out;
  for (char c : text) {
    if (c == '\\') out += "\\\\";
    else if (c == '\n') out += "\\n";
    else if (c == '\r') out += "\\r";
    else if (c == '\t') out += "\\t";
    else out += c;
  }
  return out;
}

TEST(DataTablePeers, CsvCellsEqualPythonCsv) {
  std::mt19937 random(8585);
  // "two\r\nlines" is a quoted field that runs past a line end.
  const char* pieces[] = {"a", "word", "two words", "", "x\"\"y", "1,5", "\"\"", "q", "two\r\nlines"};
  std::string csv;
  for (int line = 0; line < 3000; ++line) {
    const int fields = 1 + static_cast<int>(random() % 7);
    for (int f = 0; f < fields; ++f) {
      if (f > 0) csv += ',';
      const std::string piece = pieces[random() % 9];
      const bool quote = piece.find_first_of(",\"\r") != std::string::npos || random() % 4 == 0;
      if (quote) csv += "\"" + piece + "\"";
      else if (piece.find('"') == std::string::npos) csv += piece;
    }
    csv += "\r\n";
    if (random() % 50 == 0) csv += "\r\n";  // a blank line
  }
  peer::scratch_folder folder;
  const std::string file = folder.file("fixture.csv");
  peer::write_file(file, csv);
  mapped_data document;
  ASSERT_EQ(document.map_file(file.c_str(), MD_MAP_SILENT), 0);
  data_table table;
  ASSERT_EQ(table.create_table_from_csv(&document, nullptr, nullptr), 0);
  std::string ours;
  for (int row = 0; row < table.get_rows(); ++row) {
    std::string line;
    for (int column = 0; column < table.get_cols(); ++column) {
      std::string text;
      ASSERT_EQ(table.get_cell(row, column, &text), 0);
      line += (column > 0 ? "\t" : "") + escaped(text);
    }
    while (!line.empty() && line.back() == '\t') line.pop_back();
    ours += line + "\n";
  }
  document.map_close();
  std::optional<std::string> theirs = peer::python(
      "import csv, sys\n"
      // Our cells keep a line end as "\r".
      "def e(t): return t.replace('\\r\\n','\\r').replace('\\\\','\\\\\\\\').replace('\\n','\\\\n').replace('\\r','\\\\r').replace('\\t','\\\\t')\n"
      "for row in csv.reader(open(sys.argv[1] if len(sys.argv) > 1 else '" + file + "', newline='')):\n"
      "    if row: print('\\t'.join(e(f) for f in row).rstrip('\\t'))\n");
  ASSERT_TRUE(theirs.has_value()) << "python3 failed";
  EXPECT_TRUE(ours == *theirs) << "the cells differ from Python's csv";
}

TEST(DataTablePeers, HtmlCellsWithoutMarkupEqualLxml) {
  std::vector<std::string> pages;
  for (const char* folder : {"/usr/share/doc/python3.11/html/library", "/usr/share/doc/postgresql-doc-15/html"}) {
    if (!fs::is_directory(folder)) continue;
    std::vector<std::string> found;
    for (const auto& entry : fs::directory_iterator(folder))
      if (entry.path().extension() == ".html") found.push_back(entry.path().string());
    std::sort(found.begin(), found.end());
    if (found.size() > 400) found.resize(400);
    pages.insert(pages.end(), found.begin(), found.end());
  }
  if (pages.empty()) GTEST_SKIP() << "python3.11-doc and postgresql-doc-15 are not installed";
  peer::scratch_folder folder;
  std::string dump;
  int tables = 0;
  for (const std::string& page : pages) {
    mapped_data document;
    // Read only: an open for editing would keep the other peer checks, which
    // read the same pages at the same time, from opening them.
    if (document.map_file(page.c_str(), MD_MAP_SILENT | MD_MAP_READ_ONLY) != 0) continue;
    data_table table;
    if (table.create_table_from_html(&document, nullptr, 0, 0) == 0 && table.get_rows() > 0) {
      ++tables;
      dump += "page\t" + page + "\n";
      for (int row = 0; row < table.get_rows(); ++row) {
        std::string line = "row";
        for (int column = 0; column < table.get_cols(); ++column) {
          uint32_t flags = 0;
          table.get_cell_flags(row, column, &flags);
          if ((flags & DT_CELL_FILLER) == DT_CELL_FILLER) continue;
          std::string text;
          EXPECT_EQ(table.get_cell_no_markup(row, column, &text), 0) << page;
          line += "\t" + escaped(text);
        }
        dump += line + "\n";
      }
    }
    document.map_close();
  }
  ASSERT_GT(tables, 100);
  const std::string dump_file = folder.file("ours.txt");
  peer::write_file(dump_file, dump);
  std::optional<std::string> report = peer::python(
      "import html, re, lxml.html\n"
      "def norm(t): return re.sub(r'\\s+', ' ', t).strip()\n"
      "def unesc(t): return re.sub(r'\\\\(.)', lambda m: {'t': '\\t', 'n': '\\n', 'r': '\\r'}.get(m.group(1), m.group(1)), t)\n"
      "pages = {}; page = None\n"
      "for line in open('" + dump_file + "', encoding='utf-8', errors='replace').read().split('\\n'):\n"
      "    if line.startswith('page\\t'): page = line[5:]; pages[page] = []\n"
      "    elif line.startswith('row'): pages[page].append([norm(html.unescape(unesc(c))) for c in line.split('\\t')[1:]])\n"
      "bad = 0; compared = 0\n"
      "for page, ours in pages.items():\n"
      "    table = lxml.html.parse(page).getroot().xpath('//table')\n"
      "    if not table or table[0].xpath('.//table'): continue\n"
      "    rows = []\n"
      "    for tr in table[0].iter('tr'):\n"
      "        cells = [norm(c.text_content()) for c in tr if c.tag in ('td', 'th')]\n"
      "        if cells: rows.append(cells)\n"
      "    theirs = rows\n"
      "    compared += 1\n"
      "    if theirs != ours:\n"
      "        bad += 1\n"
      "        at = next((i for i in range(max(len(ours), len(theirs))) if i >= len(ours) or i >= len(theirs) or ours[i] != theirs[i]), 0)\n"
      "        if bad <= 3: print('differs', page, 'row', at, ours[at:at + 1], theirs[at:at + 1])\n"
      "print('compared', compared, 'bad', bad)\n");
  ASSERT_TRUE(report.has_value()) << "python3 or lxml failed";
  EXPECT_NE(report->find(" bad 0\n"), std::string::npos) << *report;
}

}  // namespace
