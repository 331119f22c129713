// Real documents through translate_file: Debian's release tables as CSV,
// the Workiva by-laws through the HTML clean-up and its tidy form, and
// Debian's copyright text as text; tidy finds no error in what comes out
// that it did not find in the source. The Office programs are missing in
// this program: their conversions say so, or stay quiet under the no-box
// flag.
#include <gtest/gtest.h>

#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <set>
#include <sstream>
#include <string>

#include "FrameWork/Support/core/app_record.h"
#include "FrameWork/Support/core/mb.h"
#include "FrameWork/Support/core/result_codes.h"
#include "FrameWork/Support/core/tests/box_answers.h"
#include "FrameWork/Support/filetypes/file_type_codes.h"
#include "FrameWork/Support/script/script_hooks.h"
#include "FrameWork/Translate/exchange/translate.h"
#include "tests/support/scratch_folder.h"

namespace {

std::string ee_read(const std::string& name) {
  std::ifstream in(name, std::ios::binary);
  return std::string(std::istreambuf_iterator<char>(in), {});
}

// The kinds of error tidy reports for a file (its "Error:" lines less the
// position), written to `report`; nothing with *ran false when tidy is
// missing.
std::set<std::string> ee_tidy_errors(const std::string& file, const std::string& report, bool* ran) {
  std::set<std::string> kinds;
  *ran = std::system("command -v tidy >/dev/null 2>&1") == 0;
  if (!*ran) return kinds;
  const std::string command = "tidy -q -e '" + file + "' >'" + report + "' 2>&1";
  (void)std::system(command.c_str());
  std::istringstream lines(ee_read(report));
  for (std::string line; std::getline(lines, line);) {
    const size_t at = line.find(" - Error: ");
    if (at != std::string::npos) kinds.insert(line.substr(at + 3));
  }
  return kinds;
}

struct end_to_end : ::testing::Test {
  std::string folder = test_support::scratch_folder("translate_end_to_end_").string();
  void SetUp() override {
    std::filesystem::remove_all(folder);
    std::filesystem::create_directories(folder);
    translate::initialize_conversion_list();
    *translate::pre_process_hook() = sl_hook_s{};
    *translate::post_process_hook() = sl_hook_s{};
    test_boxes::box_texts().clear();
    mb::set_dialog_runner(test_boxes::answer_box<1>);
  }
  void TearDown() override {
    std::error_code left;
    std::filesystem::remove_all(folder, left);
    mb::set_dialog_runner(nullptr);
    support::app()->cf_message[0] = 0;
  }

  static int convert(const std::string& source, const std::string& destination, uint32_t from, uint32_t to,
                     int conversion = 0, uint32_t flags = 0) {
    translate object;
    object.flags = flags;
    translate_select_s select{};
    std::snprintf(select.source, sizeof select.source, "%s", source.c_str());
    std::snprintf(select.destination, sizeof select.destination, "%s", destination.c_str());
    select.source_format = from;
    select.destination_format = to;
    select.conversion = conversion;
    return object.translate_file(&select, nullptr);
  }
};

TEST_F(end_to_end, RealDocumentsConvertWithoutNewTidyErrors) {
  const std::string data = CADREL_TEST_DATA;
  const std::string bylaws_a = data + "/ixbrl/workiva-2023-8-K/exhibit31abylawsofworkivai.htm";
  const std::string bylaws_b = data + "/ixbrl/workiva-2023-8-K/exhibit31bbylawsofworkivai.htm";
  const struct {
    std::string source;
    const char* conversion;  // by name, or null: by the formats
    uint32_t from;
    const char* out;
    const char* holds;
  } rows[] = {
      {data + "/distro-info/debian.csv", nullptr, FT_CSV, "debian.htm", "bookworm"},
      {data + "/distro-info/ubuntu.csv", nullptr, FT_CSV, "ubuntu.htm", "Warty Warthog"},
      {bylaws_a, nullptr, FT_HTML, "bylaws_a.htm", "BYLAWS"},
      {bylaws_b, nullptr, FT_HTML, "bylaws_b.htm", "BYLAWS"},
      {bylaws_a, "HTMLtoTidy", FT_HTML, "bylaws_a_tidy.htm", "BYLAWS"},
      {data + "/distro-info/COPYRIGHT.distro-info-data", nullptr, FT_ANSI, "copyright.htm", "distro-info-data"},
  };
  for (const auto& row : rows) {
    const std::string out = folder + "/" + row.out;
    const int conversion = row.conversion ? translate::xlcl_find_by_name(row.conversion) : 0;
    ASSERT_EQ(convert(row.source, out, row.from, FT_HTML, conversion), 0) << row.out;
    const std::string html = ee_read(out);
    EXPECT_NE(html.find(row.holds), std::string::npos) << row.out;
    bool ran = false;
    const std::set<std::string> made = ee_tidy_errors(out, out + ".tidy", &ran);
    if (!ran) GTEST_SKIP() << "tidy is missing";
    // The source's report goes beside the output, never into the test data.
    const std::set<std::string> had =
        row.from == FT_HTML ? ee_tidy_errors(row.source, out + ".source.tidy", &ran) : std::set<std::string>{};
    for (const std::string& kind : made) EXPECT_TRUE(had.count(kind)) << row.out << ": " << kind;
  }
  EXPECT_TRUE(test_boxes::box_texts().empty());
}

// LaTeX's own manuals as Debian installs them (texlive-latex-base-doc):
// the installed ones of a fixed list, each through "PDFtoHTML".
TEST_F(end_to_end, TexliveManualsBecomeHtmlTidyAccepts) {
  const std::string base = "/usr/share/doc/texlive-doc/latex/base/";
  int converted = 0;
  for (const char* name : {"alltt", "cfgguide", "clsguide", "cyrguide", "encguide", "fntguide", "usrguide"}) {
    const std::string manual = base + name + ".pdf";
    if (!std::filesystem::exists(manual)) continue;
    const std::string out = folder + "/" + name + ".htm";
    ASSERT_EQ(convert(manual, out, FT_PDF, FT_HTML), 0) << manual;
    bool ran = false;
    const std::set<std::string> made = ee_tidy_errors(out, out + ".tidy", &ran);
    if (!ran) GTEST_SKIP() << "tidy is missing";
    EXPECT_TRUE(made.empty()) << manual << ": " << *made.begin();
    EXPECT_GT(ee_read(out).size(), 1000u) << manual;
    ++converted;
  }
  if (converted == 0) GTEST_SKIP() << "texlive-latex-base-doc is not installed";
}

TEST_F(end_to_end, CsvBecomesAnAlignedTextTable) {
  const std::string out = folder + "/debian.txt";
  ASSERT_EQ(convert(std::string(CADREL_TEST_DATA) + "/distro-info/debian.csv", out, FT_CSV, FT_ANSI), 0);
  std::istringstream lines(ee_read(out));
  std::string header, first;
  std::getline(lines, header);
  std::getline(lines, first);
  // Each column as wide as its widest cell: the second starts at one place.
  ASSERT_NE(header.find("codename"), std::string::npos) << header;
  EXPECT_EQ(first.find("Buzz"), header.find("codename")) << header << "\n" << first;
  EXPECT_NE(ee_read(out).find("bookworm"), std::string::npos);
}

TEST_F(end_to_end, OfficeConversionsWithoutTheOfficePrograms) {
  const std::string doc = folder + "/a.doc", xls = folder + "/a.xls", ppt = folder + "/a.ppt";
  for (const std::string& name : {doc, xls, ppt}) std::ofstream(name) << "document";
  const struct {
    std::string source;
    uint32_t from, to;
    int result;
    const char* box;  // shown without the no-box flag
  } rows[] = {
      {doc, FT_WORD, FT_HTML, ERROR_CANCEL, "Direct Microsoft Office conversion requires Microsoft Word to be installed."},
      {xls, FT_EXCEL, FT_HTML, ERROR_CANCEL, "Direct Microsoft Office conversion requires Microsoft Excel to be installed."},
      {xls, FT_EXCEL, FT_ANSI, ERROR_CANCEL, "Direct Microsoft Office conversion requires Microsoft Excel to be installed."},
      {ppt, FT_POWERPOINT, FT_HTML, ERROR_CANCEL,
       "Direct Microsoft Office conversion requires Microsoft PowerPoint to be installed."},
      {doc, FT_WORD, FT_ANSI, ERROR_CANCEL, "Direct Microsoft Office conversion requires Microsoft Word to be installed."},
      // A source that is not there is reported before any program.
      {folder + "/missing.doc", FT_WORD, FT_HTML, static_cast<int>(0x85400002u), nullptr},
  };
  const std::string out = folder + "/out.file";
  for (const auto& row : rows) {
    test_boxes::box_texts().clear();
    EXPECT_EQ(convert(row.source, out, row.from, row.to, 0, XLF_NO_MESSAGE_BOXES), row.result) << row.source;
    EXPECT_TRUE(test_boxes::box_texts().empty()) << row.source;
    EXPECT_EQ(convert(row.source, out, row.from, row.to), row.result) << row.source;
    if (row.box) {
      ASSERT_EQ(test_boxes::box_texts().size(), 1u) << row.source;
      EXPECT_NE(test_boxes::box_texts()[0].find(row.box), std::string::npos) << test_boxes::box_texts()[0];
    } else {
      EXPECT_TRUE(test_boxes::box_texts().empty()) << row.source;
    }
    EXPECT_FALSE(std::filesystem::exists(out)) << row.source;
  }
}

}  // namespace
