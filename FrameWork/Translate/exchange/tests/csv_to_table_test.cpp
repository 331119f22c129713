// csv_to_table: the text and HTML forms with and without a progress window,
// the too-wide text form's message 1101 while the HTML form converts, and
// the HTML's cells read back by python3-html5lib against Python's csv.
#include <gtest/gtest.h>

#include <cstdio>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "FrameWork/Support/core/mb.h"
#include "FrameWork/Support/core/result_codes.h"
#include "FrameWork/Support/core/tests/box_answers.h"
#include "FrameWork/Support/files/input_stream.h"
#include "FrameWork/Support/files/output_stream.h"
#include "FrameWork/Support/ui/progress.h"
#include "FrameWork/Translate/exchange/csv_to_table.h"
#include "tests/support/scratch_folder.h"

namespace {

// Converts `csv` with the chosen form; the output as text.
int convert(const std::string& csv, bool html, std::string* output, progress* window = nullptr) {
  iStream in;
  in.give_pointer(csv.data(), static_cast<int>(csv.size()));
  oStream out;
  // 4,194,304 bytes, room for the largest case here, whose cells alone hold 1,200,000 characters.
  std::vector<char> memory(1 << 22, 0);
  out.give_pointer(memory.data(), static_cast<int>(memory.size()));
  csv_to_table converter;
  converter.input_stream = &in;
  converter.output_stream = &out;
  converter.progress_window = window;
  const int result = html ? converter.csv_to_html("CSV to HTML") : converter.csv_to_text("CSV to Print Image");
  // The stream's position after the conversion is the length of the output; the zeros behind it
  // are not copied. This is done for a failed conversion too, so the caller gets whatever was
  // written.
  int position = 0;
  out.get_position(&position);
  output->assign(memory.data(), static_cast<size_t>(position));
  return result;
}

// Each message box is answered with 1 at once and its text kept, so no test waits for a user and
// each can check what was said.
struct csv_test : ::testing::Test {
  void SetUp() override {
    test_boxes::box_texts().clear();
    mb::set_dialog_runner(test_boxes::answer_box<1>);
  }
  void TearDown() override { mb::set_dialog_runner(nullptr); }
};

TEST_F(csv_test, BothFormsWithAndWithoutAProgressWindow) {
  // The quoted comma belongs to the field: a reader that split there would not leave "Smith, J" in
  // one piece in the output.
  const std::string csv = "name,count\r\n\"Smith, J\",12\r\nLee,3\r\n";
  for (bool with_window : {false, true}) {
    SCOPED_TRACE(with_window ? "with a progress window" : "without");
    // A new window for each round, shared by both conversions of that round; it is passed on only
    // when the round asks for one.
    progress window;
    std::string text, html;
    EXPECT_EQ(convert(csv, false, &text, with_window ? &window : nullptr), 0);
    EXPECT_NE(text.find("Smith, J"), std::string::npos) << text;
    EXPECT_NE(text.find("Lee"), std::string::npos);
    EXPECT_EQ(convert(csv, true, &html, with_window ? &window : nullptr), 0);
    EXPECT_NE(html.find("Smith, J"), std::string::npos) << html;
    EXPECT_NE(html.find("<TABLE"), std::string::npos) << html;
    if (with_window) {
      int phase = 0, phases = 0;
      window.get_phase_data(&phase, &phases);
      EXPECT_EQ(phases, 2);
    }
  }
  EXPECT_TRUE(test_boxes::box_texts().empty());
}

TEST_F(csv_test, TooWideTextIsExplainedWhileHtmlConverts) {
  // Each column is as wide as its widest cell: twenty columns of 60,000
  // characters side by side pass the text form's limit, though no line of
  // the source is longer than one of them.
  std::string wide;
  // Row r begins with r commas, which puts its text in column r. The columns add up to 20 x 60,000
  // = 1,200,000 characters, while the longest source line has 60,019 before its line end. Only the
  // last row uses 'y'.
  for (int row = 0; row < 20; ++row)
    wide += std::string(static_cast<size_t>(row), ',') + std::string(60000, row == 19 ? 'y' : 'x') + "\r\n";
  std::string text, html;
  const int result = convert(wide, false, &text);
  // Only the top byte is compared, so details in the lower bits of the result do not matter.
  EXPECT_EQ(static_cast<uint32_t>(result) & 0xFF000000u, static_cast<uint32_t>(ERROR_OVERFLOW));
  ASSERT_EQ(test_boxes::box_texts().size(), 1u);
  EXPECT_NE(test_boxes::box_texts()[0].find("Resulting output is too wide for the editor."), std::string::npos)
      << test_boxes::box_texts()[0];
  // Cleared so that the last check speaks for the HTML conversion alone.
  test_boxes::box_texts().clear();
  EXPECT_EQ(convert(wide, true, &html), 0);
  // The 'y' text comes from the last row, so finding it whole shows that the table was written to
  // its end.
  EXPECT_NE(html.find(std::string(60000, 'y')), std::string::npos);
  EXPECT_TRUE(test_boxes::box_texts().empty());
}

TEST_F(csv_test, HtmlCellsEqualPythonsCsvReading) {
  if (std::system("/usr/bin/python3 -c 'import html5lib' 2>/dev/null") != 0) GTEST_SKIP() << "python3-html5lib missing";
  // Covers a comma inside quotes, doubled quotes, empty fields and padding blanks. The row "3,,"
  // must still give three cells.
  const std::string csv =
      "id,text,amount\r\n1,\"quoted, with comma\",1.50\r\n2,\"a \"\"quote\"\" inside\",-3\r\n3,,\r\n"
      "4,\"  spaced  \",7\r\n";
  std::string html;
  ASSERT_EQ(convert(csv, true, &html), 0);
  const std::filesystem::path folder = test_support::scratch_folder("csv_to_table_");
  // Binary mode keeps the line ends as they are. Each temporary stream closes at the end of its
  // statement, so the files are complete before Python opens them.
  std::ofstream(folder / "in.csv", std::ios::binary) << csv;
  std::ofstream(folder / "out.htm", std::ios::binary) << html;
  // Takes the CSV as first argument and the HTML as second. White space is collapsed on both
  // sides, so "  spaced  " is compared as "spaced". Table rows without cells are left out, and a
  // difference is printed and ends with status 1.
  std::ofstream(folder / "check.py") << R"PY(
import csv, sys, html5lib
doc = html5lib.parse(open(sys.argv[2], "rb").read(), namespaceHTMLElements=False)
rows = [[" ".join("".join(td.itertext()).split()) for td in tr.findall("td") + tr.findall("th")]
        for tr in doc.iter("tr")]
rows = [r for r in rows if r]
with open(sys.argv[1], newline="") as f:
    expected = [[" ".join(c.split()) for c in r] for r in csv.reader(f)]
if rows != expected:
    print("html:", rows)
    print("csv: ", expected)
    sys.exit(1)
)PY";
  const std::string command = "/usr/bin/python3 '" + (folder / "check.py").string() + "' '" +
                              (folder / "in.csv").string() + "' '" + (folder / "out.htm").string() + "'";
  // An EXPECT, so that the folder is removed even when the comparison fails.
  EXPECT_EQ(std::system(command.c_str()), 0) << html;
  std::filesystem::remove_all(folder);
}

}  // namespace
