// The conversion list: the built-in entries, the look-ups by name and by
// formats, a full list, the format tables, typing a file to import, the
// "Type" and "View" parameters, the recent choices and the save dialog.
#include <gtest/gtest.h>

#include <cstdio>
#include <cstring>
#include <string>
#include <vector>

#include "FrameWork/Dialog/controls/browse.h"
#include "FrameWork/Support/core/app_record.h"
#include "FrameWork/Support/core/mb.h"
#include "FrameWork/Support/core/result_codes.h"
#include "FrameWork/Support/core/tests/box_answers.h"
#include "FrameWork/Support/core/tests/test_support.h"
#include "FrameWork/Support/filetypes/file_type_codes.h"
#include "FrameWork/Translate/exchange/translate.h"

namespace {

// Checks the conversion list and the choices built on it against fixed indexes, codes and result
// values. The list, the recent choices, the dialog hooks and the application record are shared by
// the whole program, so the fixture resets them before and after each test. Tests may therefore
// disable or add entries freely. Recording functions stand in for the dialogs and keep what they
// were given, so that a test can tell whether a dialog ran and with what request.
struct conversion_list : ::testing::Test {
  void SetUp() override {
    translate::initialize_conversion_list();
    translate::forget_recent_choices();
    support::app()->c_function_params = nullptr;
    support::app()->cf_message[0] = 0;
  }
  void TearDown() override {
    translate::initialize_conversion_list();
    translate::forget_recent_choices();
    translate::select_dialog = nullptr;
    translate::save_dialog = nullptr;
    support::app()->c_function_params = nullptr;
  }
  static int in_use() {
    // Counts up to the first empty name, so entries must be filled without gaps. The bound on the
    // index ends the count when the list is full and has no empty name.
    int n = 0;
    while (n < XLCL_ENTRY_COUNT && translate::conversion_list()[n].name[0]) ++n;
    return n;
  }
  static void add_entry(int index, const char* name, uint32_t source, uint32_t destination) {
    xlcl_entry_s& e = translate::conversion_list()[index];
    // Clears the whole slot first, so nothing of an earlier entry is left, then sets the script
    // bit together with the index as its code. The index must be below XLCL_ENTRY_COUNT.
    e = xlcl_entry_s{};
    e.code = XLCL_SCRIPT | static_cast<uint32_t>(index);
    std::snprintf(e.name, sizeof e.name, "%s", name);
    e.source_format = source;
    e.destination_format = destination;
  }
};

TEST_F(conversion_list, BuiltInEntries) {
  // Entry 0 is not one of the built-in conversions, hence the 1 added to their count.
  ASSERT_EQ(in_use(), 1 + XLCL_BUILT_IN_COUNT);
  const xlcl_entry_s* list = translate::conversion_list();
  // Comparing six bytes covers the closing zero as well, so a longer name would fail.
  EXPECT_EQ(std::memcmp(list[0].name, "\x2D\xFF\x2D\xFF\x2D\0", 6), 0);
  EXPECT_EQ(list[0].code, 0u);
  const struct {
    int index;
    uint32_t code;
    const char* name;
    uint32_t source, destination, temp;
  } rows[] = {
      {1, 0x11, "CSVtoCSV", FT_CSV, FT_CSV, 1},       {4, 0x23, "DOCtoHTML", FT_WORD, FT_HTML, 0},
      {7, 0x24, "DOCtoUNICODE", FT_WORD, FT_UNICODE, 1}, {9, 0x31, "EMFtoHTML", FT_ENHMETA, FT_HTML, 0},
      {11, 0x42, "HTMLtoTidy", FT_HTML, FT_HTML, 0},  {13, 0x52, "MHTtoFiles", FT_MHT, FT_MHT_EXTRACTED, 0},
      {16, 0x64, "PDFtoHTML", FT_PDF, FT_HTML, 0},    {19, 0x73, "RTFtoUNICODE", FT_RTF, FT_UNICODE, 1},
      {22, 0x91, "PPTtoHTML", FT_POWERPOINT, FT_HTML, 0}, {23, 0xA1, "TexttoHTML", FT_ANSI, FT_HTML, 0},
  };
  for (const auto& r : rows) {
    const xlcl_entry_s& e = list[r.index];
    EXPECT_EQ(e.code, r.code) << r.name;
    EXPECT_STREQ(e.name, r.name);
    EXPECT_EQ(e.source_format, r.source) << r.name;
    EXPECT_EQ(e.destination_format, r.destination) << r.name;
    EXPECT_EQ(e.temp_destination, r.temp) << r.name;
    // A built-in entry names no script file.
    EXPECT_STREQ(e.script_file, "");
  }
  EXPECT_STREQ(list[16].description, "Converts PDF to HTML (automatic mode, use File | Open for manual zoning).");
  EXPECT_STREQ(list[1].description,
               "Passes through comma delimited data to Data View for further editing and conversion.");
}

TEST_F(conversion_list, LookupsTakeTheFirstEnabledMatch) {
  // Entries 10 and 11 both convert HTML to HTML; the lower index is the answer.
  EXPECT_EQ(translate::xlcl_find_by_format(FT_HTML, FT_HTML), 10);
  EXPECT_STREQ(translate::conversion_list()[10].name, "HTMLtoHTML");
  // The result is an index, so 0 here means that entry 0 was found, not just success.
  EXPECT_EQ(translate::xlcl_find_by_format(0, 0), 0);
  EXPECT_EQ(translate::xlcl_find_by_format(FT_HTML, FT_ANSI), ERROR_EOD);
  // Entry 9 has this name too, as the table in BuiltInEntries shows; the search stops at 8.
  EXPECT_EQ(translate::xlcl_find_by_name("EMFtoHTML"), 8);
  EXPECT_EQ(translate::xlcl_find_by_name("PDFtoHTML"), 16);
  // Names must match exactly: other case, a trailing blank or an empty name finds nothing.
  for (const char* other : {"pdftohtml", "PDFToHTML", "PDFtoHTML ", ""})
    EXPECT_EQ(translate::xlcl_find_by_name(other), ERROR_EOD) << other;
  // A disabled entry is passed over.
  translate::conversion_list()[10].code |= XLCL_DISABLED;
  // With entry 10 disabled, the look-up by format moves on to entry 11. The look-up by name has no
  // second entry to fall back on.
  EXPECT_EQ(translate::xlcl_find_by_format(FT_HTML, FT_HTML), 11);
  EXPECT_EQ(translate::xlcl_find_by_name("HTMLtoHTML"), ERROR_EOD);
}

TEST_F(conversion_list, FullListIsWalkedToItsEnd) {
  // Fills each free slot, so no empty name is left to stop a search. The names carry the slot
  // number, which makes "S63" the last entry.
  for (int i = in_use(); i < XLCL_ENTRY_COUNT; ++i) add_entry(i, ("S" + std::to_string(i)).c_str(), FT_PDF, FT_TEXT);
  ASSERT_EQ(in_use(), XLCL_ENTRY_COUNT);
  EXPECT_EQ(translate::xlcl_find_by_name("S63"), 63);
  // A search that misses must stop at the list's end by its count alone.
  EXPECT_EQ(translate::xlcl_find_by_name("S64"), ERROR_EOD);
  EXPECT_EQ(translate::xlcl_find_by_format(FT_PDF, FT_MHT), ERROR_EOD);
  EXPECT_EQ(translate::check_for_non_import_type(FT_ZIP, 1), ERROR_CANCEL);
  // 3 built-in PDF conversions and 40 more: only the first 11 are offered.
  translate_select_s select{};
  select.source_format = FT_PDF;
  translate::get_format_translation(&select);
  // Three built-in entries and the first eight added ones make 11; the last slot stays 0 to close
  // the list.
  const int expected[] = {14, 15, 16, 24, 25, 26, 27, 28, 29, 30, 31, 0};
  for (int i = 0; i < XL_CANDIDATE_SLOTS; ++i) EXPECT_EQ(select.candidates[i], expected[i]) << i;
}

TEST_F(conversion_list, CandidatesSkipDisabledEntries) {
  translate::conversion_list()[14].code |= XLCL_DISABLED;
  translate_select_s select{};
  select.source_format = FT_PDF;
  translate::get_format_translation(&select);
  // The remaining candidates move up, so a disabled entry leaves no gap before the closing 0.
  EXPECT_EQ(select.candidates[0], 15);
  EXPECT_EQ(select.candidates[1], 16);
  EXPECT_EQ(select.candidates[2], 0);
}

TEST_F(conversion_list, FormatTables) {
  const struct {
    uint32_t format;
    int view;
    int result;
  } views[] = {{FT_HTML, 3, 0}, {FT_ANSI, 1, 0}, {FT_CSV, 4, 0}, {FT_MHT_EXTRACTED, 5, 0}, {FT_PDF, 96, 0},
               {FT_WORD, 0, 0}, {FT_JPEG, 95, 0}, {0x7777, 0, ERROR_EOD}};
  for (const auto& v : views) {
    // Starting from -1 shows that the view is written even for an unknown format: 0x7777 gives
    // view 0 along with ERROR_EOD. FT_WORD also gives view 0 but with result 0, so only the result
    // tells the two apart.
    int view = -1;
    EXPECT_EQ(translate::get_format_view(v.format, &view), v.result) << v.format;
    EXPECT_EQ(view, v.view) << v.format;
  }
  EXPECT_EQ(translate::check_format_and_view(FT_HTML, 3), 0);
  // A format can accept more than its own view: HTML has view 3 but takes 2 as well.
  EXPECT_EQ(translate::check_format_and_view(FT_HTML, 2), 0);
  EXPECT_EQ(translate::check_format_and_view(FT_HTML, 4), ERROR_EOD);
  EXPECT_EQ(translate::check_format_and_view(FT_XDS_II, 4), 0);
  EXPECT_EQ(translate::check_format_and_view(FT_ANSI, 3), ERROR_EOD);
  EXPECT_EQ(translate::set_has_options(FT_HTML, FT_HTML), 0);
  EXPECT_EQ(translate::set_has_options(FT_PDF, FT_UNICODE), 0);
  // Here 0 means that the pair has options, and ERROR_EOD that it has none.
  EXPECT_EQ(translate::set_has_options(FT_CSV, FT_ANSI), ERROR_EOD);
}

TEST_F(conversion_list, NonImportTypesExplainThemselves) {
  mb::set_dialog_runner(test_boxes::answer_box<1>);
  // The recorded texts are shared between tests, so old ones must go before the count is checked.
  test_boxes::box_texts().clear();
  EXPECT_EQ(translate::check_for_non_import_type(FT_PDF, 0), 0);
  EXPECT_EQ(translate::check_for_non_import_type(FT_XML, 0), 0);
  // With 1 as the second argument the refusal comes without a message box; the call for FT_ZIP
  // below passes 0 and gets one.
  EXPECT_EQ(translate::check_for_non_import_type(FT_GZIP, 1), ERROR_CANCEL);
  EXPECT_TRUE(test_boxes::box_texts().empty());
  EXPECT_EQ(translate::check_for_non_import_type(FT_ZIP, 0), ERROR_CANCEL);
  // Taken out before the ASSERT, which would leave the test on failure with the runner still in
  // place.
  mb::set_dialog_runner(nullptr);
  ASSERT_EQ(test_boxes::box_texts().size(), 1u);
  EXPECT_NE(test_boxes::box_texts()[0].find("A zipped/compressed file cannot be opened directly."), std::string::npos);
}

// Writes in binary mode, so the bytes arrive unchanged. The name comes back even if the file could
// not be opened, and the caller removes the file.
std::string write_test_file(const std::string& name, const std::string& content) {
  std::FILE* f = std::fopen(name.c_str(), "wb");
  if (f) {
    std::fwrite(content.data(), 1, content.size(), f);
    std::fclose(f);
  }
  return name;
}

TEST_F(conversion_list, ImportTestTypesByExtensionThenContent) {
  // The list of accepted formats ends with 0.
  const uint32_t accepted[] = {FT_PDF, FT_HTML, 0};
  uint32_t format = 0;
  // The test creates no such file: the extension alone settles the type, and the result is 1.
  EXPECT_EQ(translate::import_test("page.htm", &format, accepted, nullptr), 1);
  EXPECT_EQ(format, FT_HTML);
  format = 0;
  // The extension's type is not in the accepted list, which gives a result of its own.
  EXPECT_EQ(translate::import_test("notes.rtf", &format, accepted, nullptr), 0x20000000);
  // A backup copy is typed by what it holds.
  const std::string backup = write_test_file("import_test_copy.bak", "%PDF-1.4\n%\xE2\xE3\xCF\xD3\n1 0 obj\n<<>>\nendobj\n");
  format = 0;
  // A type found from the content gives 0, where one found from the extension gave 1.
  EXPECT_EQ(translate::import_test(backup.c_str(), &format, accepted, nullptr), 0);
  EXPECT_EQ(format, FT_PDF);
  std::remove(backup.c_str());
}

int dialog_calls = 0;
translate_select_s dialog_saw;
// Copies the request as the dialog would receive it, then cancels, so that no conversion follows.
int record_dialog(translate_select_s* select) {
  ++dialog_calls;
  dialog_saw = *select;
  return ERROR_CANCEL;
}

TEST_F(conversion_list, XmlIsTypedByContentBeforeTheCandidates) {
  const std::string file = write_test_file(
      "import_feed.xml", "<?xml version=\"1.0\"?>\n<rss version=\"2.0\"><channel><title>t</title></channel></rss>\n");
  translate::select_dialog = record_dialog;
  dialog_calls = 0;
  translate_select_s select{};
  std::snprintf(select.source, sizeof select.source, "%s", file.c_str());
  translate object;
  EXPECT_EQ(object.import_file(&select), ERROR_CANCEL);
  // Removed before the ASSERT, so a failure leaves no file behind.
  std::remove(file.c_str());
  ASSERT_EQ(dialog_calls, 1);
  EXPECT_NE(dialog_saw.source_format, 0u);
  // By the time the dialog runs, the general XML type must have given way to a more specific one.
  EXPECT_NE(dialog_saw.source_format, FT_XML);
}

TEST_F(conversion_list, TypeAndViewParametersSkipTheDialog) {
  translate::select_dialog = record_dialog;
  dialog_calls = 0;
  // An array and not a literal, because the text is rewritten below. It holds 31 characters and
  // the closing zero, just enough for the longest text used. The application record keeps the
  // pointer, so later texts need no new assignment.
  char parameters[] = "Type: PDFtoHTML; View: pageview";
  support::app()->c_function_params = parameters;
  translate_select_s select{};
  EXPECT_EQ(translate::select_formats(&select), 0);
  EXPECT_EQ(dialog_calls, 0);
  EXPECT_EQ(select.conversion, 16);
  EXPECT_EQ(select.view, 3);
  // The view's name is matched without regard to case and reported back in its standard spelling.
  EXPECT_STREQ(support::app()->cf_message, "Type: PDFtoHTML; View: PageView");

  // The first text fails on the case of the conversion's name, the second on its view.
  const char* refused[] = {"Type: pdftohtml; View: PageView", "Type: PDFtoHTML; View: Window"};
  for (const char* text : refused) {
    std::snprintf(parameters, sizeof parameters, "%s", text);
    translate_select_s other{};
    EXPECT_EQ(translate::select_formats(&other), ERROR_PARAMETER) << text;
  }
  EXPECT_EQ(dialog_calls, 0);
  // Only one of the two: the dialog runs, and its cancel is the answer.
  std::snprintf(parameters, sizeof parameters, "%s", "Type: PDFtoHTML");
  // A fresh request, so nothing set by the earlier calls can stand in for the missing view.
  translate_select_s one{};
  EXPECT_EQ(translate::select_formats(&one), ERROR_CANCEL);
  EXPECT_EQ(dialog_calls, 1);
}

TEST_F(conversion_list, RecentChoicesKeepSixteenFormats) {
  uint32_t destination = 0;
  int view = 0;
  EXPECT_EQ(translate::find_recent_choice(FT_PDF, &destination, &view), ERROR_EOD);
  EXPECT_EQ(translate::remember_choice(FT_PDF, FT_HTML, 3), 0);
  // A second choice for the same format replaces the first and takes no new slot, which the count
  // below depends on.
  EXPECT_EQ(translate::remember_choice(FT_PDF, FT_ANSI, 1), 0);
  EXPECT_EQ(translate::find_recent_choice(FT_PDF, &destination, &view), 0);
  EXPECT_EQ(destination, FT_ANSI);
  EXPECT_EQ(view, 1);
  // Starts at 1 because FT_PDF already holds one place; the loop then fills the rest exactly.
  for (uint32_t format = 1; format < XL_RECENT_CHOICES; ++format)
    EXPECT_EQ(translate::remember_choice(0x100 + format, FT_HTML, 3), 0);
  // A full table refuses a new format and does not push out an old one.
  EXPECT_EQ(translate::remember_choice(FT_RTF, FT_HTML, 3), ERROR_OVERFLOW);
  EXPECT_EQ(translate::find_recent_choice(FT_RTF, &destination, &view), ERROR_EOD);
}

// Holds both directions of the exchange: what the save dialog was asked, and the answer and file
// name it is to give. A fresh value cancels.
struct save_request_seen {
  uint32_t title_id = 0, filter_id = 0, flags = 0;
  std::string path, file_name;
  int answer = ERROR_CANCEL;
  std::string chosen;
};
save_request_seen save_seen;
int record_save(file_browse_s* request) {
  save_seen.title_id = request->title_id;
  save_seen.filter_id = request->filter_id;
  save_seen.flags = request->flags;
  save_seen.path = request->path;
  save_seen.file_name = request->file_name;
  // The file name is written only on success, so a cancelled request goes back unchanged.
  if (save_seen.answer == 0) std::snprintf(request->file_name, sizeof request->file_name, "%s", save_seen.chosen.c_str());
  return save_seen.answer;
}

TEST_F(conversion_list, BrowseDestinationTitlesAndCancel) {
  translate::save_dialog = record_save;
  const struct {
    uint32_t format;
    uint32_t title, filter;
  } rows[] = {{FT_ANSI, 1220, 1221}, {FT_TEXT, 1220, 1221}, {FT_HTML, 1210, 1211}, {FT_PDF, 1200, 1201},
              {FT_CSV, 1200, 1201}};
  for (const auto& r : rows) {
    char path[4096] = "/data/in/report.htm";
    save_seen = save_request_seen{};
    // A cancelled dialog is reported with an extra bit, so comparing with ERROR_CANCEL alone would
    // fail.
    EXPECT_EQ(translate::browse_destination(path, r.format), ERROR_CANCEL | 0x200000) << r.format;
    EXPECT_EQ(save_seen.title_id, r.title);
    EXPECT_EQ(save_seen.filter_id, r.filter);
    EXPECT_EQ(save_seen.flags, 0x18100u);
    // The dialog is offered the file name without its folder, while the caller's path must survive
    // the cancel whole.
    EXPECT_EQ(save_seen.file_name, "report.htm");
    EXPECT_STREQ(path, "/data/in/report.htm");
  }
  // An empty path is allowed; on success the chosen name is written into it.
  char path[4096] = "";
  save_seen = save_request_seen{};
  save_seen.answer = 0;
  save_seen.chosen = "/data/out/chosen.htm";
  EXPECT_EQ(translate::browse_destination(path, FT_HTML), 0);
  EXPECT_STREQ(path, "/data/out/chosen.htm");
}

}  // namespace
