// Printing text documents for real: a code file and an EDGAR ASCII file
// printed to PDF from their views (page count, structure and text read back
// with poppler and qpdf), a job on the private CUPS queue, enscript's page
// count at the same lines per page, and the print map's refusals.
#include <gtest/gtest.h>

#include <unistd.h>

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "FrameWork/Print/print/print.h"
#include "FrameWork/Print/print/print_printer.h"
#include "FrameWork/Print/print/print_records.h"
#include "FrameWork/Print/print/tests/private_cups.h"
#include "FrameWork/Support/core/app_record.h"
#include "FrameWork/Support/core/result_codes.h"
#include "FrameWork/Support/filetypes/file_type_codes.h"
#include "FrameWork/Support/ui/dialog_page.h"
#include "FrameWork/TextEdit/module/text_view_control.h"
#include "FrameWork/TextEdit/options/tv_options.h"
#include "FrameWork/TextEdit/options/tv_print_options.h"
#include "FrameWork/TextEdit/print/tests/tv_print_test_support.h"
#include "FrameWork/TextEdit/print/tv_print.h"
#include "FrameWork/TextEdit/view/tv_messages.h"

namespace fs = std::filesystem;
using print_testing::private_cups;

namespace {

// An EDGAR ASCII filing of our own: a cover page, a table, a revision and
// page tags between its pages.
std::vector<std::string> edgar_filing_lines() {
  // Seven cover lines, then four times 60 lines: 247 lines with five page tags in all.
  std::vector<std::string> lines = {"<PAGE>", "                 UNITED STATES", "      SECURITIES AND EXCHANGE COMMISSION",
                                    "", "<R>", "     Amended text of the cover page.", "</R>"};
  for (int page = 0; page < 4; ++page) {
    lines.push_back("<PAGE>");
    lines.push_back("<TABLE>");
    lines.push_back("<CAPTION>");
    lines.push_back("<S>                         <C>           <C>");
    // The item number holds both page and row, so row 5 of the last table is "Item 305". A line
    // printed on the wrong page therefore shows up in the comparison.
    for (int row = 0; row < 30; ++row)
      lines.push_back("Item " + std::to_string(page * 100 + row) + " of the statement        " +
                      std::to_string(1000 + row) + "        " + std::to_string(2000 + row));
    lines.push_back("</TABLE>");
    for (int row = 0; row < 25; ++row) lines.push_back("Note " + std::to_string(page) + "." + std::to_string(row) + " text");
  }
  return lines;
}

std::vector<std::string> code_file_lines(int count) {
  std::vector<std::string> lines;
  // Each line has its own number, which makes a lost or repeated line visible. The two leading
  // blanks of the span lines disappear in squeeze on both sides of the comparison.
  for (int i = 0; i < count; ++i)
    lines.push_back(i % 7 == 0 ? "<p class=\"row" + std::to_string(i) + "\">" : "  <span>item " + std::to_string(i) + "</span>");
  return lines;
}

std::string squeeze(const std::string& line) {
  std::string out;
  for (char c : line) {
    // Drops blanks at the start and all but the first of a run, so "  a   b " becomes "a b" once
    // the end is trimmed. The column spacing that pdftotext invents can then not fail a test.
    if (c == ' ' && (out.empty() || out.back() == ' ')) continue;
    out += c;
  }
  while (!out.empty() && out.back() == ' ') out.pop_back();
  return out;
}

// The pages of pdftotext -layout, each as its non-empty lines, spaces
// squeezed.
std::vector<std::vector<std::string>> pdf_text_pages(const std::string& pdf) {
  // The path stands in single quotes for the shell, so it must not contain one itself.
  const std::string text = print_testing::run("pdftotext -layout '" + pdf + "' -");
  std::vector<std::vector<std::string>> pages(1);
  std::string line;
  for (char c : text) {
    // pdftotext ends every page with a form feed, the last one included. A line still open at that
    // point belongs to the page being closed.
    if (c == '\f') {
      if (!line.empty() && !squeeze(line).empty()) pages.back().push_back(squeeze(line));
      line.clear();
      pages.emplace_back();
    } else if (c == '\n') {
      if (!squeeze(line).empty()) pages.back().push_back(squeeze(line));
      line.clear();
    } else {
      line += c;
    }
  }
  // Removes the empty page opened after the last form feed. Blank pages in between stay, so that
  // the page indexes remain right.
  if (pages.back().empty()) pages.pop_back();
  return pages;
}

int pdf_page_count(const std::string& pdf) {
  const std::string info = print_testing::run("pdfinfo '" + pdf + "'");
  const size_t at = info.find("Pages:");
  // Steps over the six characters of "Pages:"; atoi skips the blanks before the number. The -1 for
  // a missing entry can't equal a real page count.
  return at == std::string::npos ? -1 : std::atoi(info.c_str() + at + 6);
}

// Gives each test a window with a text view, a print object and a folder of its own. The
// application record and print::po are global, so they are saved by value first and put back at
// the end. A test opens its lines with open_file, prints through tv_print::print_view, and then
// compares the output with the pages that engine_pages computes from the same request.
class TvPrintJob : public ::testing::Test {
 protected:
  void SetUp() override {
    quiet_offscreen_defaults();
    // Copied before set_app_data and the lines below change the record, or TearDown would restore
    // the test's own values.
    saved_record = *support::app();
    ASSERT_EQ(text_view_control::set_app_data(support::app()), 0);
    saved_po = print::po;
    // Starts from empty options, so the page counts don't depend on what an earlier test left in
    // them.
    print::po = print_options_s{};
    print::po.setup.top_margin = print::po.setup.bottom_margin = PV_INCH_050;
    print::po.setup.left_margin = print::po.setup.right_margin = PV_INCH_050;
    print::po.pdf_action = PDF_ACTION_NONE;
    // print_view finds its print object through this record; one test sets it to null to see the
    // command refused.
    support::app()->print = &printer;
    support::app()->c_function_params = no_query;
    // The process id keeps test programs that run at the same time out of each other's files.
    folder = fs::temp_directory_path() / ("tv_print_" + std::to_string(getpid()));
    fs::create_directories(folder);
    make_text_view(600, 400, &window, &view);
  }
  void TearDown() override {
    if (window != nullptr && win::IsWindow(window)) {
      // Takes the document away from the view before it is closed below, as the view would
      // otherwise keep a map that is gone.
      win::SendMessageA(window, WM_SET_MAP_CLASS, 3, 0);
      win::DestroyWindow(window);
    }
    document.close();
    // Has to come before the restore, which overwrites the only pointer to the device mode made
    // during the test.
    print_printer::free_device_mode(print::po.dev_mode);
    print::po = saved_po;
    *support::app() = saved_record;
    // The option sets are shared by the whole process, and a test may have switched line wrapping
    // off.
    tv_option_sets::settings().set_defaults();
    fs::remove_all(folder);
  }

  // The lines written as a file of that name and opened in the view.
  void open_file(const std::string& name, const std::vector<std::string>& lines, uint32_t type) {
    path = (folder / name).string();
    {
      // The inner block closes the stream, so the file is complete on disk before it is mapped.
      std::ofstream out(path, std::ios::binary);
      // The line ends stand between the lines and not after the last one; a final one could add an
      // empty line and upset the count checked below.
      for (size_t i = 0; i < lines.size(); ++i) out << (i ? "\r\n" : "") << lines[i];
    }
    // A test may open several files in turn with the same document object, so the view lets go of
    // the old one first.
    if (window) win::SendMessageA(window, WM_SET_MAP_CLASS, 3, 0);
    document.close();
    // A failed assertion leaves only this function, which is why the tests ask HasFatalFailure
    // after each call.
    ASSERT_GE(document.map_file(path.c_str(), 0), 0);
    document.file_type = type;
    ASSERT_EQ(document.get_total_lines(), static_cast<int>(lines.size()));
    ASSERT_EQ(win::SendMessageA(window, WM_SET_MAP_CLASS, 3, reinterpret_cast<LPARAM>(&document)), 0);
  }

  // The page table the engine's last request gives for the document.
  std::vector<tv_print_testing::page_span> engine_pages() {
    // Works on a copy of the request from the last print, so the table is computed for the same
    // page measures. A test must therefore have printed before it calls this.
    print_render_s request = printer.request;
    win::HDC none = nullptr;
    // The request takes the address of a handle, so the null handle is a local that lives until
    // the map is made.
    request.dc = &none;
    request.unicode_use = nullptr;
    int result = 0;
    tv_print* map = tv_print::create_map(&document, nullptr, &result, &request);
    EXPECT_NE(map, nullptr);
    if (map == nullptr) return {};
    std::vector<tv_print_testing::page_span> pages = tv_print_testing::spans(*map);
    // create_map reports the number of pages through result, which has to agree with the table
    // itself.
    EXPECT_EQ(result, static_cast<int>(pages.size()));
    delete map;
    return pages;
  }

  // The document's printed lines of a page: tabs expanded, tags as they
  // are, empty lines left out, spaces squeezed.
  std::vector<std::string> page_lines(const tv_print_testing::page_span& page) {
    std::vector<std::string> out;
    std::vector<char> text(4096);
    // last_line is inclusive, and the second condition guards against a span that ends beyond the
    // document.
    for (int line = page.first_line; line <= page.last_line && line < document.get_total_lines(); ++line) {
      int length = 0;
      document.read_line(line, text.data(), &length);
      // Built from the reported length, so the buffer needs no terminator and leftovers of a
      // longer line before it don't count.
      const std::string squeezed = squeeze(std::string(text.data(), static_cast<size_t>(length)));
      if (!squeezed.empty()) out.push_back(squeezed);
    }
    return out;
  }

  dll_control_s saved_record{};
  print_options_s saved_po{};
  // The application record points at this member and at no_query, so TearDown must restore the
  // record before the fixture is destroyed.
  print printer;
  char no_query[32] = "NoQuery: true";
  fs::path folder;
  std::string path;
  HWND window = nullptr;
  text_view* view = nullptr;
  mapped_data document;
};

TEST_F(TvPrintJob, ACodeFileAndAnEdgarFilingPrintToPdfPageForPage) {
  PRIVATE_CUPS_OR_SKIP();
  if (std::system("command -v pdfinfo pdftotext qpdf > /dev/null 2>&1") != 0) GTEST_SKIP() << "needs poppler and qpdf";
  struct row {
    const char* name;
    std::vector<std::string> lines;
    uint32_t type;
  };
  const row rows[] = {{"page.htm", code_file_lines(400), FT_HTML_CODE}, {"filing.txt", edgar_filing_lines(), FT_ANSI}};
  for (const row& r : rows) {
    SCOPED_TRACE(r.name);
    open_file(r.name, r.lines, r.type);
    if (HasFatalFailure()) return;
    ASSERT_EQ(tv_print::print_view(view, TV_PRINT_TO_PDF), 0);
    // The extension is replaced, not extended: page.htm gives page.pdf.
    const std::string pdf = (folder / fs::path(r.name).stem()).string() + ".pdf";
    ASSERT_TRUE(fs::exists(pdf)) << "the PDF goes beside the document";
    const std::vector<tv_print_testing::page_span> pages = engine_pages();
    // More than two pages, so that the comparison also covers a page that is neither the first nor
    // the last.
    ASSERT_GT(pages.size(), 2u);
    EXPECT_EQ(pdf_page_count(pdf), static_cast<int>(pages.size()));
    const std::string check = print_testing::run("qpdf --check '" + pdf + "'");
    EXPECT_NE(check.find("No syntax or stream encoding errors"), std::string::npos) << check;
    const std::vector<std::vector<std::string>> text = pdf_text_pages(pdf);
    // Fatal, because the loop below uses one index for both lists.
    ASSERT_EQ(text.size(), pages.size());
    for (size_t i = 0; i < pages.size(); ++i) EXPECT_EQ(text[i], page_lines(pages[i])) << "page " << i + 1;
    EXPECT_EQ(document.file_type, r.type) << "the type comes back after printing";
  }
}

TEST_F(TvPrintJob, APrintJobReachesTheQueueWithTheSamePages) {
  PRIVATE_CUPS_OR_SKIP();
  open_file("queue.txt", edgar_filing_lines(), FT_ANSI);
  if (HasFatalFailure()) return;
  // The queue may already hold jobs of other tests, so only the difference counts.
  const int before = private_cups::get().job_files();
  ASSERT_EQ(tv_print::print_view(view, TV_PRINT_TO_PRINTER), 0);
  EXPECT_EQ(print::po.to_pdf, 0);
  ASSERT_EQ(private_cups::get().job_files(), before + 1);
  const std::string job = private_cups::get().last_job_file();
  // The spooled file is read with pdfinfo like the others, so it must be a PDF too.
  EXPECT_EQ(pdf_page_count(job), static_cast<int>(engine_pages().size()));
}

TEST_F(TvPrintJob, EnscriptCountsTheSamePagesAtTheSameLinesPerPage) {
  PRIVATE_CUPS_OR_SKIP();
  if (std::system("command -v enscript > /dev/null 2>&1") != 0) GTEST_SKIP() << "needs enscript";
  // Wrapping off: one row a line, as enscript cuts long lines.
  tv_option_sets::settings().print_options[tv_print_options::CODE_PAGES].words[1] = 0;
  for (int count : {37, 500, 1234}) {
    SCOPED_TRACE(count);
    open_file("count.htm", code_file_lines(count), FT_HTML_CODE);
    if (HasFatalFailure()) return;
    ASSERT_EQ(tv_print::print_view(view, TV_PRINT_TO_PDF), 0);
    const std::vector<tv_print_testing::page_span> pages = engine_pages();
    ASSERT_FALSE(pages.empty());
    // Taken from the first page, since the last one may be only partly filled. If the whole file
    // fits on one page this is its line count, and enscript must still report one page.
    const int per_page = pages[0].last_line - pages[0].first_line + 1;
    // -B leaves out the page headers and -c cuts long lines, so each line takes one row and -L
    // alone decides the page count.
    const std::string report = print_testing::run("enscript -B -c -f Courier5 -L " + std::to_string(per_page) + " -o /dev/null '" +
                                                  path + "'");
    const size_t at = report.find("[ ");
    ASSERT_NE(at, std::string::npos) << report;
    // The report has the form "[ 21 pages * 1 copy ]", and the number starts two characters after
    // the bracket. With 60 lines per page, 1234 lines would need 21 pages.
    EXPECT_EQ(std::atoi(report.c_str() + at + 2), static_cast<int>(pages.size())) << report;
    EXPECT_EQ(pdf_page_count((folder / "count.pdf").string()), static_cast<int>(pages.size()));
  }
}

TEST_F(TvPrintJob, HtmlPrintsAsHtmlCodeBesideItsDocument) {
  PRIVATE_CUPS_OR_SKIP();
  open_file("a.htm", {"<html>", "<body><p>Text</p></body>", "</html>"}, FT_HTML);
  if (HasFatalFailure()) return;
  view->caret_line = 1;
  ASSERT_EQ(tv_print::print_view(view, TV_PRINT_TO_PDF), 0);
  EXPECT_TRUE(fs::exists(folder / "a.pdf"));
  // The job carries the code type while the document has its own type back, so the change applies
  // to the printing only.
  EXPECT_EQ(printer.job.file_type, static_cast<int32_t>(FT_HTML_CODE));
  EXPECT_EQ(printer.caret_line, 1);
  EXPECT_EQ(document.file_type, FT_HTML);
  EXPECT_EQ(pdf_page_count((folder / "a.pdf").string()), 1);
}

TEST_F(TvPrintJob, WithoutAPrintObjectTheCommandFailsPlainly) {
  open_file("none.txt", {"text"}, FT_ANSI);
  if (HasFatalFailure()) return;
  support::app()->print = nullptr;
  EXPECT_EQ(tv_print::print_view(view, TV_PRINT_TO_PRINTER), ERROR_CONDITION);
  EXPECT_EQ(tv_print::print_view(nullptr, TV_PRINT_TO_PDF), ERROR_CONDITION);
}

TEST_F(TvPrintJob, TheMapChecksItsRequestAndItsOwnStamp) {
  open_file("map.txt", {"one", "two"}, FT_ANSI);
  if (HasFatalFailure()) return;
  tv_dll_control& module = text_view_module::module_object();
  int result = 0;
  print_render_s request{};
  // A request cleared to zero has no size and is refused; the same call can succeed only after the
  // size is set below.
  EXPECT_EQ(module.print_create_map(&document, &result, &request), nullptr) << "no size stamp";
  request.size = PRINT_RENDER_SIZE;
  request.content_width = 10000, request.content_height = 10000;
  // The cast chooses the overload for an open document; a bare nullptr would fit the one for a
  // path as well.
  EXPECT_EQ(module.print_create_map(static_cast<mapped_data*>(nullptr), &result, &request), nullptr);
  EXPECT_EQ(result, ERROR_PARAMETER);
  // A file that is not open is mapped for the job.
  const std::string loose = (folder / "loose.txt").string();
  // The temporary stream is closed at the end of the statement, so both lines are in the file
  // before it is mapped.
  std::ofstream(loose) << "alpha\r\nbeta";
  void* map = module.print_create_map(loose.c_str(), &result, &request);
  ASSERT_NE(map, nullptr) << std::hex << result;
  EXPECT_EQ(result, 1);
  // The request points into the map, so its pages may be used only until print_destroy.
  EXPECT_EQ(request.pages, &static_cast<tv_print*>(map)->pages);
  EXPECT_EQ(module.print_destroy(map), 0);
  EXPECT_EQ(module.print_create_map((folder / "missing.txt").string().c_str(), &result, &request), nullptr);
  EXPECT_LT(result, 0);
  int not_a_map = 0;
  // An int in place of a map: the two calls must recognise by the stamp that the pointer is not
  // theirs, and each has its own error code.
  EXPECT_EQ(module.print_render_page(&not_a_map, nullptr), static_cast<int>(0xC6000001u));
  EXPECT_EQ(module.print_destroy(&not_a_map), ERROR_PARAMETER);
  // Destroying null succeeds, unlike destroying a pointer to something else.
  EXPECT_EQ(module.print_destroy(nullptr), 0);
  int width = 0, height = 0, flags = 0;
  EXPECT_EQ(module.print_get_page_props(nullptr, 0, &width, &height, &flags), ERROR_EOD);
}

TEST_F(TvPrintJob, TheModuleOffersTheTextAndCodePages) {
  tv_dll_control& module = text_view_module::module_object();
  struct row {
    dialog_page* page;
    const char* caption;
  };
  const row rows[] = {
      {static_cast<dialog_page*>(module.print_get_options_page_by_index(0, nullptr)), "Text"},
      {static_cast<dialog_page*>(module.print_get_options_page_by_index(1, nullptr)), "Code"},
      {static_cast<dialog_page*>(module.print_get_options_page_by_type(static_cast<int>(FT_ANSI), nullptr)), "Text"},
      {static_cast<dialog_page*>(module.print_get_options_page_by_type(6402, nullptr)), "Code"},
  };
  for (const row& r : rows) {
    // Fatal, since the lines below go through the pointer.
    ASSERT_NE(r.page, nullptr);
    EXPECT_STREQ(r.page->page_text, r.caption);
    ASSERT_NE(r.page->release, nullptr);
    // Each call hands out a page that the caller has to give back through the page's own release
    // function.
    r.page->release(r.page);
  }
  // Only the indexes 0 and 1 exist; the values just outside on both sides give null, not the
  // nearest page.
  EXPECT_EQ(module.print_get_options_page_by_index(2, nullptr), nullptr);
  EXPECT_EQ(module.print_get_options_page_by_index(-1, nullptr), nullptr);
}

}  // namespace
