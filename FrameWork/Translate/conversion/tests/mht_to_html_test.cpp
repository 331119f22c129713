// mht_to_html: which parts of an archive are cleaned up, with which part
// flags and sheet names, by the program that wrote it; archives without
// HTML parts; extraction and its messages; the extraction folder on every
// path; hostile part names.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdio>
#include <fstream>
#include <iterator>
#include <memory>
#include <string>
#include <vector>

#include "FrameWork/Support/core/mb.h"
#include "FrameWork/Support/core/result_codes.h"
#include "FrameWork/Support/core/tests/box_answers.h"
#include "FrameWork/Support/files/input_stream.h"
#include "FrameWork/Support/files/output_stream.h"
#include "FrameWork/Translate/conversion/mht_to_html.h"
#include "Platform/file_system.h"
#include "Platform/module_path.h"
#include "Platform/process.h"

namespace {

// A stand-in clean-up converter: it records every part it is given and
// copies the part's text to the output between markers.
struct mht_seen_s {
  std::string file;
  uint32_t flags;
  // A null sheet name is stored as an empty string, so tests compare one type and cannot tell null
  // from empty.
  std::string sheet;
  std::string text;
};
bool mht_exists(const std::string& path) {
  platform::file_status status{};
  return platform::fs_status(path.c_str(), &status);
}

// The converter makes its own recorder through a plain function pointer, so a test has no hold on
// the instance. What the recorder saw is therefore kept in function-level statics like this one,
// which SetUp clears before each test.
std::vector<mht_seen_s>& mht_seen() {
  static std::vector<mht_seen_s> seen;
  return seen;
}
// Index of the part whose conversion shall fail, compared with the number of parts recorded so
// far. With 1 the first part is recorded and the second fails; -1 matches no count, so nothing
// fails.
int& mht_fail_at() {
  static int at = -1;
  return at;
}
// The setup of the latest conversion. SetUp does not reset it, so it says something about a test
// only after that test's conversion has reached set_up.
mht_cleanup::setup_s& mht_last_setup() {
  static mht_cleanup::setup_s setup;
  return setup;
}
// Files the stand-in looks for below the source folder while it converts a
// part, as the clean-up looks for a page's pictures: each one's bytes, or
// "(missing)".
std::vector<std::string>& mht_probes() {
  // Each entry is a path relative to the source folder, with forward slashes and no leading one,
  // because it is appended directly to the source path.
  static std::vector<std::string> probes;
  return probes;
}
// Answers in the order of mht_probes, so entry i belongs to probe i. The list starts afresh with
// each recorded part and so ends up holding the answers for the last one.
std::vector<std::string>& mht_probed() {
  static std::vector<std::string> probed;
  return probed;
}
// Declared ahead because the recorder below reads probed files with it.
std::string mht_read(const std::string& path);

// Takes the place of the real clean-up behind mht_cleanup::create. The part's text goes into the
// record, while the output receives just the part's name in brackets, which makes the order of the
// parts readable from the output file.
class mht_recorder final : public mht_cleanup {
 public:
  // Contributes no part flags of its own, so the flags a test finds in the record were not set by
  // this reader of options.
  void read_options(const hth_options_s*, int* include_header, uint32_t* part_flags) override {
    *include_header = 1;
    *part_flags = 0;
  }
  // The setup is copied because convert_part later needs its source path. The output stream is
  // borrowed: the recorder writes to it and does not close or delete it.
  int set_up(const setup_s& setup) override {
    output = setup.output;
    mht_last_setup() = setup;
    return 0;
  }
  int convert_part(iStream* input, const char* part_file, uint32_t part_flags, const char* sheet) override {
    // Tested before anything is recorded, so the failing part leaves no entry. The low bits make
    // the code distinctive: the tests expect exactly this value back from the whole conversion.
    if (static_cast<int>(mht_seen().size()) == mht_fail_at()) return ERROR_FILE | 7;
    std::string text;
    // Any non-zero answer of the stream ends the reading, so the end of the data and a read error
    // look the same here.
    char c;
    while (input->get_next_char(&c) == 0) text += c;
    mht_seen().push_back({part_file, part_flags, sheet ? sheet : "", text});
    // Probing happens during the conversion because the extraction folder is gone by the time the
    // test gets control back.
    mht_probed().clear();
    for (const std::string& probe : mht_probes()) {
      const std::string path = std::string(mht_last_setup().source_path) + probe;
      platform::file_status status{};
      mht_probed().push_back(platform::fs_status(path.c_str(), &status) ? mht_read(path) : "(missing)");
    }
    // No line break follows the name, so two parts give "[a.htm][b.htm]", which the tests build in
    // the same way.
    const std::string line = std::string("[") + part_file + "]";
    output->put_string(line.c_str());
    return 0;
  }
  oStream* output = nullptr;
};

// Has the signature of mht_cleanup::create, which is why it is a free function. The object comes
// from new and the tests never delete it.
mht_cleanup* make_mht_recorder() { return new mht_recorder; }

// Binary mode keeps CR LF pairs and control bytes as they are, so contents can be compared
// exactly. A file that cannot be opened reads as an empty string, the same as an empty file.
std::string mht_read(const std::string& path) {
  std::ifstream in(path, std::ios::binary);
  return std::string((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
}

// Replaces an existing file, which lets table-driven tests reuse one name for each row. The folder
// must exist already; a failed write is not reported.
void mht_write(const std::string& path, const std::string& text) {
  std::ofstream out(path, std::ios::binary);
  out << text;
}

// Holds bare pointers, so a location or body ends at its first NUL byte and the strings must
// outlive the list of parts.
struct mht_part_text_s {
  const char* location;
  const char* type;
  const char* body;
  // Just the label written into the part's header. The body is not encoded by mht_archive, so a
  // row that says base64 must bring base64 text.
  const char* encoding = "7bit";
};

// An archive of the given parts, each sent in its encoding.
std::string mht_archive(const std::vector<mht_part_text_s>& parts) {
  // The boundary parameter is "----=_NextPart_01"; each delimiter line puts two more dashes in
  // front of it, and the closing one adds two behind. The sentence after the header is a preamble,
  // which MIME readers skip.
  std::string text =
      "MIME-Version: 1.0\r\nContent-Type: multipart/related; boundary=\"----=_NextPart_01\"\r\n\r\n"
      "This document is a Single File Web Page.\r\n\r\n";
  for (const mht_part_text_s& p : parts) {
    text += "------=_NextPart_01\r\nContent-Location: ";
    text += p.location;
    text += "\r\nContent-Transfer-Encoding: ";
    text += p.encoding;
    text += "\r\nContent-Type: ";
    text += p.type;
    text += "\r\n\r\n";
    text += p.body;
    // In MIME the line end before a delimiter belongs to the delimiter, so a part read back should
    // end with its body and not with this CR LF.
    text += "\r\n";
  }
  text += "------=_NextPart_01--\r\n";
  return text;
}

// The three pages differ in their Generator line, and that line is what leads to a different
// choice of parts for archives of the same shape.
const char* const MHT_WORD_PAGE =
    "<html><head>\r\n<meta name=Generator content=\"Microsoft Word 15\">\r\n</head><body><p>Word text</p></body></html>";
const char* const MHT_SLIDE_PAGE =
    "<html><head>\r\n<meta name=Generator content=\"Microsoft PowerPoint 15\">\r\n</head><body><p>Slide</p></body></html>";
const char* const MHT_SHEET_PAGE =
    "<html><head>\r\n<meta name=Generator content=\"Microsoft Excel 15\">\r\n</head><body><table><tr><td>1</td></tr>"
    "</table></body></html>";
// The main page of a workbook: it has no cells, but its XML island pairs each sheet's name with
// the file that holds it, Sales with sheet001.htm and Costs with sheet002.htm.
const char* const MHT_SHEET_FRAME =
    "<html><head>\r\n<meta name=Generator content=\"Microsoft Excel 15\">\r\n<!--[if gte mso 9]><xml>\r\n"
    " <x:ExcelWorkbook>\r\n  <x:ExcelWorksheets>\r\n   <x:ExcelWorksheet>\r\n    <x:Name>Sales</x:Name>\r\n"
    "    <x:WorksheetSource HRef=\"Book1_files/sheet001.htm\"/>\r\n   </x:ExcelWorksheet>\r\n"
    "   <x:ExcelWorksheet>\r\n    <x:Name>Costs</x:Name>\r\n"
    "    <x:WorksheetSource HRef=\"Book1_files/sheet002.htm\"/>\r\n   </x:ExcelWorksheet>\r\n"
    "  </x:ExcelWorksheets>\r\n </x:ExcelWorkbook>\r\n</xml><![endif]--></head><frameset></frameset></html>";

class MhtToHtml : public ::testing::Test {
 protected:
  void SetUp() override {
    // Saved before the next line overwrites it; TearDown needs the old value.
    saved_maker = mht_cleanup::create;
    mht_cleanup::create = make_mht_recorder;
    mht_seen().clear();
    mht_fail_at() = -1;
    mht_probes().clear();
    mht_probed().clear();
    // The process id keeps test programs that run at the same time out of each other's folders.
    // The trailing slash matters, since file names are appended directly.
    char name[64];
    std::snprintf(name, sizeof name, "mht_test_%u/", platform::current_process_id());
    folder = platform::temp_folder() + name;
    platform::fs_make_directory(folder.c_str());
    test_boxes::box_texts().clear();
    // Message boxes are answered by code, so no test waits for a user, and their texts can be read
    // from box_texts.
    mb::set_dialog_runner(test_boxes::answer_box<1>);
  }
  // The test framework calls this also after a failed ASSERT, so the hooks are restored on that
  // path too.
  void TearDown() override {
    mb::set_dialog_runner(nullptr);
    mht_cleanup::create = saved_maker;
    remove_tree(folder);
  }
  // Removes the regular files directly in the folder and then the folder itself; it does not
  // descend. A test that makes a folder inside another must therefore remove the inner one first.
  // The path must end with a slash.
  static void remove_tree(const std::string& path) {
    std::vector<std::string> names;
    if (platform::fs_regular_file_names(path.c_str(), &names))
      for (const std::string& n : names) std::remove((path + n).c_str());
    platform::fs_remove_directory(path.c_str());
  }
  // Runs one whole conversion in the test's folder. It returns the converter's result, puts the
  // output file's bytes in output and leaves the extraction folder's name in the fixture.
  int convert(const std::string& archive_text, std::string* output, uint32_t flags = 0) {
    const std::string archive = folder + "in.mht";
    const std::string destination = folder + "out.htm";
    mht_write(archive, archive_text);
    mht_to_html converter;
    // The silent flag is added for every conversion, so tests that compare whole flag values have
    // to mask it out.
    converter.flags = flags | MHT_SILENT;
    const int result = converter.mht_file_to_html(archive.c_str(), destination.c_str(), archive.c_str(), nullptr,
                                                  nullptr);
    // The converter is local and destroyed on return, so its folder name is copied out here. Tests
    // that look for the folder therefore see the disk as it is after the destructor has run.
    extraction = converter.extraction_folder;
    *output = mht_read(destination);
    return result;
  }
  mht_cleanup* (*saved_maker)() = nullptr;
  std::string folder;
  std::string extraction;
};

// Each row lists an archive and the parts expected to reach the clean-up, in order. The
// word-processor row has a second HTML part that must be skipped, and the presentation row spells
// one slide with a capital S to show that the match ignores case while the name is kept.
TEST_F(MhtToHtml, ChoosesPartsAndFlagsByTheArchivesProgram) {
  // The value shared by all parts when several are converted: 0x107. The first part adds 0x8 and
  // gives 0x10F, the last adds 0x14 and gives 0x117, and one in the middle stays at 0x107. The
  // word processor's single page is first and last at once and gets 0x11C, without the 0x7.
  const uint32_t series = 0x7 | 0x100;
  const struct {
    const char* name;
    std::vector<mht_part_text_s> parts;
    std::vector<std::string> files;
    std::vector<uint32_t> flags;  // without the spreadsheet flag
    std::vector<std::string> sheets;
    bool spreadsheet;
  } cases[] = {
      {"word processor: its first page only, opening and closing the wrapper",
       {{"file:///C:/doc.htm", "text/html; charset=\"us-ascii\"", MHT_WORD_PAGE},
        {"file:///C:/doc_files/header.htm", "text/html", MHT_WORD_PAGE},
        {"file:///C:/doc_files/image001.gif", "image/gif", "GIF89a"}},
       {"doc.htm"},
       {0x1C | 0x100},
       {""},
       false},
      {"presentation: the three slides, not the frame",
       {{"file:///C:/pres.htm", "text/html", MHT_SLIDE_PAGE},
        {"file:///C:/pres_files/slide0001.htm", "text/html", MHT_SLIDE_PAGE},
        {"file:///C:/pres_files/Slide0002.htm", "text/html", MHT_SLIDE_PAGE},
        {"file:///C:/pres_files/slide0003.htm", "text/html", MHT_SLIDE_PAGE}},
       {"slide0001.htm", "Slide0002.htm", "slide0003.htm"},
       {series | 0x8, series, series | 0x14},
       {"", "", ""},
       false},
      {"spreadsheet: both sheets with the names the frame gives",
       {{"file:///C:/Book1.htm", "text/html", MHT_SHEET_FRAME},
        {"file:///C:/Book1_files/sheet001.htm", "text/html", MHT_SHEET_PAGE},
        {"file:///C:/Book1_files/sheet002.htm", "text/html", MHT_SHEET_PAGE},
        {"file:///C:/Book1_files/stylesheet.css", "text/css", "td {}"}},
       {"sheet001.htm", "sheet002.htm"},
       {series | 0x8 | 0x20, series | 0x14 | 0x20},
       {"Sales", "Costs"},
       true},
      {"any other program: every HTML part",
       {{"file:///C:/a.htm", "text/html", "<html><body><p>A</p></body></html>"},
        {"file:///C:/b.png", "image/png", "PNG"},
        {"file:///C:/b.htm", "text/html", "<html><body><p>B</p></body></html>"}},
       {"a.htm", "b.htm"},
       {series | 0x8, series | 0x14},
       {"", ""},
       false},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    // SetUp runs once for the whole test and not for each row, so the records of the row before
    // must go here.
    mht_seen().clear();
    std::string output;
    ASSERT_EQ(convert(mht_archive(c.parts), &output), 0);
    // Must stop the test on a mismatch, because the loop below indexes both lists by the same
    // number.
    ASSERT_EQ(mht_seen().size(), c.files.size());
    std::string expected_output;
    for (size_t i = 0; i < c.files.size(); ++i) {
      EXPECT_EQ(mht_seen()[i].file, c.files[i]);
      // The two masked flags are left out of the table: one is set by convert, the other is
      // checked on the next line. What remains must match exactly, so an unexpected extra flag
      // fails too.
      EXPECT_EQ(mht_seen()[i].flags & ~(MHT_SILENT | MHT_SPREADSHEET), c.flags[i]);
      EXPECT_EQ((mht_seen()[i].flags & MHT_SPREADSHEET) != 0, c.spreadsheet);
      EXPECT_EQ(mht_seen()[i].sheet, c.sheets[i]);
      EXPECT_NE(mht_seen()[i].text.find("<html>"), std::string::npos);
      expected_output += "[" + c.files[i] + "]";
    }
    EXPECT_EQ(output, expected_output);
    // Set for the spreadsheet alone: the presentation also has several parts, yet 0 is expected
    // for it.
    EXPECT_EQ(mht_last_setup().multi_part, c.spreadsheet ? 1 : 0);
    EXPECT_FALSE(mht_exists(extraction.c_str())) << extraction;
  }
}

TEST_F(MhtToHtml, WithoutTheWrapperNoPartOpensOrClosesIt) {
  std::string output;
  const std::vector<mht_part_text_s> parts = {
      {"file:///C:/a.htm", "text/html", "<html><body><p>A</p></body></html>"},
      {"file:///C:/b.htm", "text/html", "<html><body><p>B</p></body></html>"}};
  ASSERT_EQ(convert(mht_archive(parts), &output, MHT_NO_WRAPPER), 0);
  ASSERT_EQ(mht_seen().size(), 2u);
  // The mask drops 0x100 and everything above the low byte. Without the wrapper the first part has
  // 0x07 where it otherwise has 0x0F; the last has 0x17 in both cases.
  EXPECT_EQ(mht_seen()[0].flags & 0xFF, 0x7u);
  EXPECT_EQ(mht_seen()[1].flags & 0xFF, 0x7u | 0x14u);
}

TEST_F(MhtToHtml, AnArchiveWithoutHtmlPartsGivesEodAndAnEmptyOutput) {
  // Starts with a text so that the comparison with an empty string below shows that convert really
  // replaced it.
  std::string output = "x";
  const std::vector<mht_part_text_s> parts = {{"file:///C:/a.png", "image/png", "PNG"},
                                              {"file:///C:/b.css", "text/css", "p {}"}};
  EXPECT_EQ(convert(mht_archive(parts), &output), ERROR_EOD);
  EXPECT_EQ(output, "");
  EXPECT_TRUE(mht_seen().empty());
  EXPECT_FALSE(mht_exists(extraction.c_str()));
}

TEST_F(MhtToHtml, TheExtractionFolderGoesAlsoWhenAPartFails) {
  // The first page succeeds and the second fails, so the conversion breaks off with output already
  // written.
  mht_fail_at() = 1;
  std::string output;
  const std::vector<mht_part_text_s> parts = {
      {"file:///C:/a.htm", "text/html", "<html><body><p>A</p></body></html>"},
      {"file:///C:/b.htm", "text/html", "<html><body><p>B</p></body></html>"}};
  EXPECT_EQ(convert(mht_archive(parts), &output), ERROR_FILE | 7);
  // An empty name would make the next check say nothing about a real folder.
  ASSERT_FALSE(extraction.empty());
  EXPECT_FALSE(mht_exists(extraction.c_str())) << extraction;
}

TEST_F(MhtToHtml, WithoutAFrontEndTheConversionRefuses) {
  // TearDown puts the maker back that was saved before SetUp, so clearing it here affects no other
  // test.
  mht_cleanup::create = nullptr;
  std::string output;
  const std::vector<mht_part_text_s> parts = {{"file:///C:/a.htm", "text/html", "<p>A</p>"}};
  EXPECT_EQ(convert(mht_archive(parts), &output), ERROR_CONDITION);
}

// File names are expected without their folder: "Book1_files/sheet001.htm" gives "sheet001.htm". A
// sheet name keeps its leading blank and its inner line break but loses the blank before the
// closing tag. A reference cut off by the end of the file still gives an entry, with an empty
// name.
TEST_F(MhtToHtml, ReadsSheetNamesFromTheFramesXmlIsland) {
  const struct {
    const char* name;
    const char* text;
    int result;
    std::vector<std::pair<std::string, std::string>> sheets;
  } cases[] = {
      {"two sheets", MHT_SHEET_FRAME, 0, {{"Sales", "sheet001.htm"}, {"Costs", "sheet002.htm"}}},
      {"a name of several words keeps its spaces",
       "<xml><x:ExcelWorksheet><x:Name> Sales 2024\r\n east </x:Name>"
       "<x:WorksheetSource HRef=\"x/sheet009.htm\"/></x:ExcelWorksheet></xml>",
       0,
       {{" Sales 2024\r\n east", "sheet009.htm"}}},
      {"no XML island", "<html><body>none</body></html>", ERROR_EOD, {}},
      {"an unclosed reference", "<xml> <x:ExcelWorksheet> <x:WorksheetSource HRef=\"sheet1.htm", 0,
       {{"", "sheet1.htm"}}},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    const std::string file = folder + "frame.htm";
    mht_write(file, c.text);
    // A new converter for each row, so no row can depend on what an earlier one left behind.
    mht_to_html converter;
    std::vector<mht_sheet_s> sheets;
    EXPECT_EQ(converter.read_worksheet_names(file.c_str(), &sheets), c.result);
    ASSERT_EQ(sheets.size(), c.sheets.size());
    for (size_t i = 0; i < sheets.size(); ++i) {
      EXPECT_EQ(sheets[i].sheet_name, c.sheets[i].first);
      EXPECT_EQ(sheets[i].file_name, c.sheets[i].second);
    }
  }
  mht_to_html converter;
  std::vector<mht_sheet_s> sheets;
  // Any negative code will do here: the test asks that a missing file be an error, not which one.
  EXPECT_EQ(converter.read_worksheet_names((folder + "missing.htm").c_str(), &sheets) < 0, true);
}

// Extraction, unlike conversion, takes every part whatever its type. The parts from a_files are
// looked for by their last names directly in the target folder.
TEST_F(MhtToHtml, ExtractsEveryPartAndSaysHowMany) {
  std::vector<mht_part_text_s> parts = {{"file:///C:/a.htm", "text/html", "<p>A</p>"},
                                        {"file:///C:/a_files/one.gif", "image/gif", "GIF89a"},
                                        {"file:///C:/a_files/two.png", "image/png", "PNG"},
                                        {"file:///C:/a_files/style.css", "text/css", "p {}"},
                                        {"file:///C:/a_files/frame.htm", "text/html", "<p>F</p>"}};
  const std::string archive = folder + "five.mht";
  mht_write(archive, mht_archive(parts));
  const std::string into = folder + "parts/";
  platform::fs_make_directory(into.c_str());
  // Its flags are left alone, without the silent flag that convert sets, because the message is
  // part of what is tested.
  mht_to_html converter;
  EXPECT_EQ(converter.mht_extract_files(archive.c_str(), into.c_str()), 0);
  ASSERT_EQ(test_boxes::box_texts().size(), 1u);
  EXPECT_EQ(test_boxes::box_texts()[0], "5 files extracted.");
  EXPECT_EQ(mht_read(into + "one.gif"), "GIF89a");
  EXPECT_EQ(mht_read(into + "a.htm"), "<p>A</p>");
  // TearDown does not descend into folders, so this one has to be emptied and removed here.
  remove_tree(into);
}

TEST_F(MhtToHtml, HostileOrBrokenArchivesStayInTheirFolder) {
  // The texts are std::string because one of them contains NUL bytes and is built with an explicit
  // length of 10; as a plain C string it would be empty.
  const struct {
    const char* name;
    std::string text;
  } cases[] = {
      {"a part named out of the folder",
       mht_archive({{"file:///C:/../../escaped.htm", "text/html", "<p>A</p>"},
                    {"..", "text/html", "<p>B</p>"}})},
      {"a boundary that never comes", "MIME-Version: 1.0\r\nContent-Type: multipart/related; boundary=\"b\"\r\n\r\n"
                                      "--b\r\nContent-Type: text/html\r\nContent-Location: x.htm\r\n\r\n<p>x"},
      {"no header at all", std::string("\0\0\xff\xfe--\r\n\r\n", 10)},
      {"empty", ""},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    std::string output;
    const int result = convert(c.text, &output);
    // Broken input may succeed or fail; just a positive result, which is neither 0 nor an error
    // code, is ruled out.
    EXPECT_TRUE(result == 0 || result < 0) << result;
    // An empty name means that no extraction folder was recorded, and then there is nothing to
    // look for.
    EXPECT_FALSE(extraction.empty() ? false : mht_exists(extraction.c_str()));
    EXPECT_FALSE(mht_exists((platform::temp_folder() + "escaped.htm").c_str()));
    EXPECT_FALSE(mht_exists((folder + "escaped.htm").c_str()));
  }
}

}  // namespace

namespace {

// Part names that point out of the extraction folder: each part lands in
// the folder under its last name or is refused with message 1122 naming it,
// and nothing is written beside or above the folder.
TEST_F(MhtToHtml, HostilePartNamesNeverLeaveTheFolder) {
  // The process id makes the name unlikely to exist already in the shared folders searched below,
  // so a file found there points to this test.
  const std::string leaf = "mht_escape_" + std::to_string(platform::current_process_id());
  // The length 7 keeps the NUL byte and what follows it; without it the name would end after "a".
  const std::string nul_name = std::string("a\0b.htm", 7);
  const struct {
    const char* name;
    std::string location;
    std::string lands_as;  // the file written in the folder, or empty when refused
  } cases[] = {
      {"a parent step", "../" + leaf, leaf},
      {"parent steps in a URL", "file:///C:/../../" + leaf, leaf},
      {"an absolute path", "/tmp/" + leaf, leaf},
      {"a drive letter", "C:\\Windows\\" + leaf, leaf},
      {"a drive letter alone", "C:" + leaf, leaf},
      {"the parent folder itself", "..", ""},
      {"a NUL byte", nul_name, "a~b.htm"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    test_boxes::box_texts().clear();
    const std::string archive = folder + "hostile.mht";
    // The name cannot be passed through the part list, whose C strings would cut it at the NUL
    // byte. A placeholder of six characters is replaced in the finished text instead.
    std::string text = mht_archive({{"file:///C:/page.htm", "text/html", "<p>A</p>"},
                                    {"@NAME@", "text/html", "<p>B</p>"}});
    text.replace(text.find("@NAME@"), 6, c.location);  // the NUL byte too
    mht_write(archive, text);
    const std::string into = folder + "parts/";
    platform::fs_make_directory(into.c_str());
    mht_to_html converter;
    const int result = converter.mht_extract_files(archive.c_str(), into.c_str());
    std::vector<std::string> written;
    platform::fs_regular_file_names(into.c_str(), &written);
    // Whatever was written must be a plain name: the searched set has four characters, the two
    // slashes, the colon and the NUL byte, which is why it too is built with a length.
    for (const std::string& w : written) {
      EXPECT_EQ(w.find_first_of(std::string("/\\:\0", 4)), std::string::npos) << w;
      EXPECT_NE(w, "..");
    }
    // The page before the hostile part is written whole (the NUL byte's
    // archive keeps the line end before the boundary, which mime_data's
    // reading decides).
    EXPECT_EQ(mht_read(into + "page.htm").rfind("<p>A</p>", 0), 0u);
    // The places a name could reach by stepping out: the test's own folder, the temporary folder
    // above it, and the absolute path that one row names.
    for (const std::string& outside : {folder + leaf, platform::temp_folder() + leaf, "/tmp/" + leaf})
      EXPECT_FALSE(mht_exists(outside)) << outside;
    std::vector<std::string> beside;
    platform::fs_regular_file_names(folder.c_str(), &beside);
    // Just regular files are listed, so the parts folder does not appear and the archive has to be
    // alone.
    EXPECT_EQ(beside, std::vector<std::string>{"hostile.mht"});
    // One message in either case: the count on success or the error naming the part, but not both.
    ASSERT_EQ(test_boxes::box_texts().size(), 1u);
    if (!c.lands_as.empty()) {
      EXPECT_EQ(result, 0);
      EXPECT_EQ(test_boxes::box_texts()[0], "2 files extracted.");
      EXPECT_NE(std::find(written.begin(), written.end(), c.lands_as), written.end()) << c.lands_as;
    } else {
      EXPECT_LT(result, 0);
      EXPECT_EQ(test_boxes::box_texts()[0],
                "Error extacting file .. -- The file name, folder name or volume label syntax is not correct.");
    }
    remove_tree(into);
  }
}

}  // namespace

namespace {

// Pictures a page names in sub-folders of its own folder are extracted into
// the same sub-folders, decoded, where the clean-up looks for them from the
// extraction folder; names that step out of the page's folder get no
// sub-folder (they stay in the folder under their last names), and the
// sub-folders go with the folder.
TEST_F(MhtToHtml, PicturesInSubFoldersAreFoundBesideThePage) {
  const char* const page =
      "<html><body><img src=\"page_files/image001.png\"><img src=\"img/deep/pic.gif\"></body></html>";
  // A picture's sub-folder is what remains of its location after the page's folder: with the page
  // in C:/site/, C:/site/img/deep/pic.gif goes to img/deep/pic.gif. The first row shows that a
  // copy under the last name is expected as well. In the last row a parent step, a backslash step,
  // an empty step and a drive letter each rule the sub-folder out.
  const struct {
    const char* name;
    const char* page_location;
    std::vector<mht_part_text_s> pictures;
    std::vector<std::pair<std::string, std::string>> found;  // below the extraction folder
  } cases[] = {
      {"absolute locations below the page's folder",
       "file:///C:/site/page.htm",
       {{"file:///C:/site/page_files/image001.png", "image/png", "iVBORw0KGgogb25l", "base64"},
        {"file:///C:/site/img/deep/pic.gif", "image/gif", "R0lGODlhIGRlZXA=", "base64"}},
       {{"page_files/image001.png", "\x89PNG\r\n\x1a\n one"},
        {"img/deep/pic.gif", "GIF89a deep"},
        {"image001.png", "\x89PNG\r\n\x1a\n one"}}},
      {"a web page's, one location relative to it",
       "http://example.org/manual/page.html",
       {{"http://example.org/manual/page_files/image001.png", "image/png", "PNG one"},
        {"img/deep/pic.gif", "image/gif", "GIF deep"}},
       {{"page_files/image001.png", "PNG one"}, {"img/deep/pic.gif", "GIF deep"}}},
      {"an absolute location in another folder",
       "http://example.org/manual/page.html",
       {{"http://example.org/other/page_files/image001.png", "image/png", "PNG other"}},
       {{"page_files/image001.png", "(missing)"}, {"image001.png", "PNG other"}}},
      {"a page without a folder and pictures named relative to it",
       "page.htm",
       {{"page_files/image001.png", "image/png", "PNG one"}, {"img/deep/pic.gif", "image/gif", "GIF deep"}},
       {{"page_files/image001.png", "PNG one"}, {"img/deep/pic.gif", "GIF deep"}}},
      {"steps out of the page's folder get no sub-folder",
       "file:///C:/site/page.htm",
       {{"file:///C:/site/page_files/../../image001.png", "image/png", "PNG up"},
        {"file:///C:/site/img\\..\\..\\pic.gif", "image/gif", "GIF up"},
        {"file:///C:/site//img/deep/pic.gif", "image/gif", "GIF empty step"},
        {"file:///C:/site/img/C:/pic.gif", "image/gif", "GIF drive"}},
       {{"page_files/image001.png", "(missing)"},
        {"img/deep/pic.gif", "(missing)"},
        {"image001.png", "PNG up"},
        {"../image001.png", "(missing)"}}},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    // The page comes before its pictures in the archive, yet they must be found while it is
    // converted, so all parts have to be extracted before the clean-up starts.
    std::vector<mht_part_text_s> parts = {{c.page_location, "text/html", page}};
    parts.insert(parts.end(), c.pictures.begin(), c.pictures.end());
    mht_probes().clear();
    // Same order as the expectations, which are compared by index below.
    for (const auto& f : c.found) mht_probes().push_back(f.first);
    mht_seen().clear();
    std::string output;
    ASSERT_EQ(convert(mht_archive(parts), &output), 0);
    // The pictures are no HTML parts, so the page is the single record and the probed answers are
    // its own.
    ASSERT_EQ(mht_seen().size(), 1u);
    ASSERT_EQ(mht_probed().size(), c.found.size());
    for (size_t i = 0; i < c.found.size(); ++i) EXPECT_EQ(mht_probed()[i], c.found[i].second) << c.found[i].first;
    ASSERT_FALSE(extraction.empty());
    EXPECT_FALSE(mht_exists(extraction)) << extraction;
    std::vector<std::string> beside;
    platform::fs_regular_file_names(folder.c_str(), &beside);
    // The listing's order is not relied on; sorting makes the comparison below stable.
    std::sort(beside.begin(), beside.end());
    EXPECT_EQ(beside, (std::vector<std::string>{"in.mht", "out.htm"}));
    // Two parent steps from the page's folder could lead here, above the test's own folder.
    EXPECT_FALSE(mht_exists(platform::temp_folder() + "image001.png"));
    EXPECT_FALSE(mht_exists(platform::temp_folder() + "pic.gif"));
  }
}

// The sub-folders go also when the clean-up of the page fails.
TEST_F(MhtToHtml, SubFoldersGoAlsoWhenThePageFails) {
  // Fails on the page itself. The picture lies two folders deep, so the removal has to go down
  // through a and b although the conversion broke off.
  mht_fail_at() = 0;
  std::string output;
  const std::vector<mht_part_text_s> parts = {
      {"file:///C:/site/page.htm", "text/html", "<p><img src=\"a/b/c.png\"></p>"},
      {"file:///C:/site/a/b/c.png", "image/png", "PNG"}};
  EXPECT_EQ(convert(mht_archive(parts), &output), ERROR_FILE | 7);
  // Shows that a folder was really made before the failure, without which its absence would prove
  // nothing.
  ASSERT_FALSE(extraction.empty());
  EXPECT_FALSE(mht_exists(extraction)) << extraction;
}

}  // namespace
