// Print jobs end to end: a fake module paginates and draws its files, the
// engine prints them to PDF files and to printers of a private CUPS
// server on 127.0.0.1 (raw queues that keep their spooled files), and the
// results are read back with pdfinfo and pdftotext.
#include <gtest/gtest.h>

#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <string>
#include <thread>
#include <vector>

#include "FrameWork/Comm/mail/mail.h"
#include "FrameWork/Comm/mail/postmaster.h"
#include "FrameWork/Comm/mail/postmaster_settings.h"
#include "FrameWork/Comm/mail/tests/smtp_sink_server.h"
#include "FrameWork/Comm/net/tests/loopback_peer.h"
#include "FrameWork/Print/print/i_print.h"
#include "FrameWork/Print/print/page_list.h"
#include "FrameWork/Print/print/print.h"
#include "FrameWork/Print/print/print_printer.h"
#include "FrameWork/Print/print/tests/private_cups.h"
#include "FrameWork/Support/core/app_control.h"
#include "FrameWork/Support/core/dll_control.h"
#include "FrameWork/Support/core/result_codes.h"
#include "FrameWork/Support/core/string_pool.h"
#include "FrameWork/Support/documents/mapped_data.h"
#include "FrameWork/Support/files/file_path.h"
#include "FrameWork/Support/filetypes/tests/peer_tools.h"
#include "FrameWork/Support/ui/progress.h"
#include "Platform/user_interface.h"
#include "Platform/win/gdi.h"
#include "Platform/win/metafile.h"

namespace {

using print_testing::private_cups;
using print_testing::run;
using print_testing::scratch_folder;

// Drives the print engine with a fake module in place of a real document type. The module is
// registered under this type; the engine asks it for a map of pages, has it draw them one at a
// time into the engine's device context, and then has it destroy the map. The module records what
// it was asked for, and the tests compare that with the printed result. The module and print::po
// outlast a single test, so SetUp resets both. Tests call the printer's own entry points, or
// print_document, which takes the engine's steps one by one.
constexpr int FAKE_TYPE = 0x7E01;  // the fake module's file type

// The fake module's document: pages that say their number and file.
struct fake_map {
  std::string file;
  // The engine gets a pointer to this list, not a list of its own, so the map has to live until
  // printing has ended.
  mem_acd_s pages{};
  // Points to the caller's handle instead of copying it. The handle is read again for each page,
  // so a page is drawn on whatever context the engine holds at that moment.
  win::HDC* dc = nullptr;
};

class fake_module : public dll_control {
 public:
  fake_module() {
    std::snprintf(name, sizeof name, "Fake Printer Module");
    print_types[0] = FAKE_TYPE;
  }
  void* print_create_map(const char* file, int* result, void* options) override {
    auto* request = static_cast<print_render_s*>(options);
    // The size shows that both sides mean the same structure. It is checked before any other field
    // is read.
    if (request->size != PRINT_RENDER_SIZE) {
      *result = ERROR_PARAMETER;
      return nullptr;
    }
    auto* map = new fake_map;
    map->file = file;
    map->dc = request->dc;
    int count = page_count;
    // A name containing "two" gives two pages whatever page_count says, so one list can hold files
    // whose page totals are known.
    if (std::string(file).find("two") != std::string::npos) count = 2;
    for (int i = 0; i < count; ++i) {
      print_page_s page{};
      page.page_number = uint32_t(i + 1);
      // page_flags may be shorter than the document; the pages past its end keep flags of 0.
      if (i < int(page_flags.size())) page.flags = page_flags[size_t(i)];
      page_list::append(&map->pages, page);
    }
    request->pages = &map->pages;
    return map;
  }
  // An open document: ten lines a page, the caret's page marked current.
  void* print_create_map(mapped_data* document, int* result, void* options) override {
    auto* request = static_cast<print_render_s*>(options);
    // Noted before anything else, so a test can check the caret even when printing fails later.
    caret_seen = {request->caret_column, request->caret_line};
    void* map = print_create_map(document->get_filename(), result, options);
    int count = 0;
    print_page_s* pages = page_list::pages(request->pages, &count);
    if (map && request->caret_line >= 0 && request->caret_line / 10 < count)
      pages[request->caret_line / 10].flags |= PP_CURRENT;
    return map;
  }
  int print_render_page(void* map, void* page) override {
    auto* m = static_cast<fake_map*>(map);
    auto* p = static_cast<print_page_s*>(page);
    // Kept in call order, so the tests can check the order of the pages as well as which ones were
    // drawn.
    rendered.push_back(int(p->page_number));
    char text[128];
    std::snprintf(text, sizeof text, "Page %u of %s", p->page_number, m->file.c_str());
    win::TextOutA(*m->dc, 1440, -2880, text, int(std::strlen(text)));
    return fail_at && int(p->page_number) == fail_at ? ERROR_FILE : 0;
  }
  int print_destroy(void* map) override {
    auto* m = static_cast<fake_map*>(map);
    // The page list is part of the map, so it is released before the map is deleted.
    page_list::release(&m->pages);
    delete m;
    ++destroyed;
    return 0;
  }
  int page_count = 3;
  std::vector<uint32_t> page_flags;
  std::vector<int> rendered;
  int destroyed = 0;
  int fail_at = 0;
  // Starts at -2 because -1 already means that there is no caret; a module that was never asked
  // can be told from one asked without a caret.
  std::pair<int, int> caret_seen{-2, -2};
};

// Makes and registers the module on the first call and returns the same one afterwards. It is
// never deleted, as the registration keeps pointing to it.
fake_module& module() {
  static fake_module* m = [] {
    auto* made = new fake_module;
    app_control::register_dll(made);
    return made;
  }();
  return *m;
}

// A progress window that remembers its bar and cancels on request.
class fake_progress : public progress {
 public:
  int update(int percentage) override {
    bars.push_back(percentage);
    return 0;
  }
  // This is how a cancel reaches the engine: it asks the window for its state, and a test sets
  // cancel_now beforehand.
  int get_state() override { return cancel_now ? int(PS_CANCEL) : 0; }
  std::vector<int> bars;
  bool cancel_now = false;
};

class PrintJobs : public ::testing::Test {
 protected:
  void SetUp() override {
    platform::ui_set_quiet(true);
    platform::ui_reset_box_count();
    PRIVATE_CUPS_OR_SKIP();
    module().rendered.clear();
    module().destroyed = 0;
    module().page_count = 3;
    module().page_flags.clear();
    module().fail_at = 0;
    module().caret_seen = {-2, -2};
    printer.caret_column = printer.caret_line = -1;
    // The options are static and shared by all print objects, so a range or destination left by an
    // earlier test would otherwise carry over.
    po = print_options_s{};
    po.header_vertical = PV_INCH_025;
    po.header_horizontal = PV_INCH_025;
    po.setup.top_margin = po.setup.bottom_margin = PV_INCH_075;
    po.setup.left_margin = po.setup.right_margin = PV_INCH_050;
    // Keeps a finished PDF from being opened or mailed; the tests of those actions choose their
    // own.
    po.pdf_action = PDF_ACTION_NONE;
    const std::string name = ::testing::UnitTest::GetInstance()->current_test_info()->name();
    pdf_path = scratch_folder() + "/jobs_" + name + ".pdf";
    // Removes a file left by an earlier run, so one found afterwards was written by this test.
    std::remove(pdf_path.c_str());
  }
  void TearDown() override {
    std::remove(pdf_path.c_str());
    platform::ui_set_quiet(false);
  }

  // A list of files of the fake type, ended by an empty entry.
  std::vector<print_list_s> list_of(const std::vector<std::pair<std::string, int>>& files) {
    // The extra entry stays empty and marks the end of the list, as the list is passed on without
    // a count.
    std::vector<print_list_s> list(files.size() + 1);
    for (size_t i = 0; i < files.size(); ++i) {
      std::snprintf(list[i].file_name, sizeof list[i].file_name, "%s", files[i].first.c_str());
      list[i].file_type = files[i].second;
    }
    return list;
  }

  std::string text_of(const std::string& file) { return run("pdftotext -layout '" + file + "' -"); }

  // One document of the fake module printed through the engine's steps,
  // as print_pages runs them, with the options' range.
  void print_document(const char* file, progress* bar) {
    // The order matters: the engine needs its job before it reads the device settings, the request
    // is filled from the prepared job, and the page index is built from the map's pages before the
    // document starts. An ASSERT that fails here leaves only this helper, not the test that called
    // it.
    i_print engine;
    job_info_s job{};
    engine.job = &job;
    ASSERT_EQ(engine.get_device_settings(&printer), 0);
    engine.progress_window = bar;
    ASSERT_EQ(engine.prepare_job(file), 0);
    print_render_s request{};
    engine.fill_render_request(&request);
    int result = 0;
    void* map = module().print_create_map(file, &result, &request);
    ASSERT_NE(map, nullptr);
    EXPECT_EQ(engine.build_page_index(request.pages), 0);
    EXPECT_EQ(engine.start_document(), 0);
    EXPECT_EQ(engine.render_pages(&module(), map), 0);
    EXPECT_EQ(engine.end_job(), 0);
    // Comes after end_job, because the pages that the engine has indexed belong to the map.
    module().print_destroy(map);
  }

  print printer;
  print_options_s& po = print::po;
  std::string pdf_path;
};

TEST_F(PrintJobs, ListAndDefaultAreThoseOfTheServer) {
  char name[PO_PRINTER_NAME_SIZE] = {};
  ASSERT_EQ(printer.get_default_printer(name), 0);
  EXPECT_NE(private_cups::get().lp("lpstat -h " + private_cups::get().host() + " -d").find(name), std::string::npos);
  EXPECT_STREQ(name, "alpha");
  xStringPool pool("printers");
  ASSERT_EQ(printer.get_printer_list(&pool), 0);
  // The pool separates the names with zero bytes, so the string is built with its length;
  // otherwise it would end after "alpha".
  const std::string names(pool.get_string_pointer(0), size_t(pool.get_pool_size()));
  EXPECT_NE(names.find(std::string("alpha") + '\0' + "beta"), std::string::npos);
  EXPECT_EQ(private_cups::get().lp("lpstat -h " + private_cups::get().host() + " -e"), "alpha\nbeta\n");
}

TEST_F(PrintJobs, StatusShowsTheQueueStateLocationAndPaper) {
  print_options_s queue{};
  std::snprintf(queue.printer_name, sizeof queue.printer_name, "beta");
  printer_status_s status{};
  ASSERT_EQ(i_print::get_printer_status(&queue, &status), 0);
  EXPECT_STREQ(status.status_text, "Idle ");
  EXPECT_STREQ(status.location, "Room 2");
  EXPECT_STREQ(status.comment, "Second queue");
  EXPECT_STREQ(status.port, "file:///dev/null");
  EXPECT_STREQ(status.orientation_text, "Portrait");
  // The status call leaves a device mode in queue, which the test frees. The field is set to null
  // before the next call so that the freed pointer is not handed back.
  print_printer::free_device_mode(queue.dev_mode);
  private_cups::get().lp("cupsdisable beta");
  queue.dev_mode = nullptr;
  ASSERT_EQ(i_print::get_printer_status(&queue, &status), 0);
  EXPECT_EQ(std::string(status.status_text).rfind("Paused ", 0), 0u) << status.status_text;
  // The server is shared with the other tests, so the queue is started again before going on.
  private_cups::get().lp("cupsenable beta");
  print_printer::free_device_mode(queue.dev_mode);
  std::snprintf(queue.printer_name, sizeof queue.printer_name, "no-such-queue");
  queue.dev_mode = nullptr;
  EXPECT_EQ(i_print::get_printer_status(&queue, &status), ERROR_SOFT);
  EXPECT_EQ(status.error, 1801u);
}

TEST(PrinterStatusText, WordsInTheSpoolersOrder) {
  EXPECT_EQ(printer_status_text(0x1 | 0x80), "Paused Offline ");
  EXPECT_EQ(printer_status_text(0), "Idle ");
  // The order of the words is not that of the bits: 0x400000 comes out before 0x2. Each word is
  // followed by a blank, also the last.
  EXPECT_EQ(printer_status_text(0x400000 | 0x2), "Door Open Error ");
}

TEST_F(PrintJobs, APrinterJobArrivesAsOnePdfOfTheRangesPages) {
  po.range_mode = PO_RANGE_LIST;
  std::snprintf(po.range_text, sizeof po.range_text, "2-3");
  // A range applies to documents, not lists: one document through the engine.
  print_document("first.txt", nullptr);
  const std::string job_file = private_cups::get().last_job_file();
  ASSERT_FALSE(job_file.empty());
  EXPECT_NE(run("pdfinfo '" + job_file + "'").find("Pages:           2"), std::string::npos);
  EXPECT_NE(text_of(job_file).find("Page 3 of first.txt"), std::string::npos);
}

TEST_F(PrintJobs, PrintingToAFileWritesTheDocumentThereInsteadOfAJob) {
  po.to_file_mode = 2;  // ask only when there is no destination
  std::snprintf(po.destination, sizeof po.destination, "%s", pdf_path.c_str());
  const int before = private_cups::get().job_files();
  auto list = list_of({{"first.txt", FAKE_TYPE}});
  ASSERT_EQ(printer.print_file_list(list.data(), "list"), 0);
  EXPECT_NE(run("pdfinfo '" + pdf_path + "'").find("Pages:           3"), std::string::npos);
  EXPECT_EQ(private_cups::get().job_files(), before) << "no job reached the printer";
}

TEST_F(PrintJobs, ReverseOrderRendersLastToFirstWithItsBar) {
  po.reverse_order = 1;
  fake_progress bar;
  printer.progress_window = &bar;
  print_document("first.txt", &bar);
  EXPECT_EQ(module().rendered, (std::vector<int>{3, 2, 1}));
  // The bar counts the pages done, not their numbers: page 3 is drawn first and gives 1 of 3, or
  // 33, then 66 and 100, rounded down.
  EXPECT_EQ(bar.bars, (std::vector<int>{33, 66, 100}));
  // The bar is a local of this test and the printer outlives it, so the pointer is cleared.
  printer.progress_window = nullptr;
}

TEST_F(PrintJobs, APageOfItsOwnOrientationPrintsTurnedAndTheNextAsTheJob) {
  // Only the first page has flags. The second has none, so it must come out in the job's own
  // orientation and not keep the turned one.
  module().page_flags = {PP_RESET_DEVICE | PP_SET_ORIENTATION | PP_LANDSCAPE, 0};
  module().page_count = 2;
  auto list = list_of({{"turned.txt", FAKE_TYPE}});
  ASSERT_EQ(printer.print_file_list(list.data(), "turned.txt"), 0);
  const std::string job_file = private_cups::get().last_job_file();
  const std::string info = run("pdfinfo -f 1 -l 2 '" + job_file + "'");
  // Sizes are in points, 72 to the inch: 11 by 8.5 inches gives 792 by 612.
  EXPECT_NE(info.find("Page    1 size:  792 x 612 pts"), std::string::npos) << info;
  EXPECT_NE(info.find("Page    2 size:  612 x 792 pts"), std::string::npos) << info;
}

TEST_F(PrintJobs, AFileListSkipsFilesWithoutAModuleAndNumbersTheWholeJob) {
  po.header_flag = 1;
  std::snprintf(po.header_data, sizeof po.header_data,
                "<table><tr><td style='width:3in'>[filename] seq [seq-no] of [seq-pages]</td></tr></table>");
  // No module prints the type of the middle file, so it adds no pages to the total: two and two
  // make 4, and the last file starts at 3.
  auto list = list_of({{"one-two.txt", FAKE_TYPE}, {"orphan.xyz", 0x7E77}, {"two-more.txt", FAKE_TYPE}});
  // This name replaces the file name in the header only; the module is still given the real file.
  std::snprintf(list[2].header_name, sizeof list[2].header_name, "Shown Name.txt");
  ASSERT_EQ(printer.print_file_list(list.data(), "list"), 0);
  EXPECT_EQ(module().rendered, (std::vector<int>{1, 2, 1, 2}));
  EXPECT_EQ(module().destroyed, 2);
  const std::string text = text_of(private_cups::get().last_job_file());
  EXPECT_NE(text.find("one-two.txt seq 1 of 4"), std::string::npos) << text;
  EXPECT_NE(text.find("Shown Name.txt seq 3 of 4"), std::string::npos) << "a printer list numbers on: " << text;
  EXPECT_NE(text.find("Page 1 of two-more.txt"), std::string::npos) << "the module prints the file itself";
}

TEST_F(PrintJobs, APdfListNumbersEachFileAfreshAndTheFooterSitsAtTheBottom) {
  po.to_pdf = 1;
  std::snprintf(po.destination, sizeof po.destination, "%s", pdf_path.c_str());
  po.header_flag = 1;
  std::snprintf(po.header_data, sizeof po.header_data,
                "<table><tr><td style='width:3in'>[filename] seq [seq-no]</td></tr></table>");
  std::snprintf(po.footer_data, sizeof po.footer_data, "<table><tr><td style='width:3in'>FOOTLINE</td></tr></table>");
  auto list = list_of({{"a-two.txt", FAKE_TYPE}, {"b-two.txt", FAKE_TYPE}});
  ASSERT_EQ(printer.print_file_list(list.data(), "list"), 0);
  const std::string text = text_of(pdf_path);
  // In a printer list this page would be number 3, but in a PDF list the count starts again with
  // each file.
  EXPECT_NE(text.find("b-two.txt seq 1"), std::string::npos) << text;
  EXPECT_EQ(text.find("b-two.txt seq 3"), std::string::npos) << text;
  // The footer lies near the bottom edge: paper height less twice the position.
  const std::string box = run("pdftotext -f 1 -l 1 -bbox '" + pdf_path + "' -");
  const size_t at = box.find(">FOOTLINE<");
  ASSERT_NE(at, std::string::npos) << box;
  // The box of a word is written before the word itself, so the search runs backwards from it. The
  // 6 skips the attribute name, the equals sign and the quote.
  const size_t y_at = box.rfind("yMax=\"", at);
  const double y_max = std::atof(box.c_str() + y_at + 6);
  // The position is a quarter inch, or 18 points, and twice that is 36. With 20 points of slack,
  // the bottom of the word must lie between 736 and 792.
  EXPECT_GT(y_max, 792 - 36 - 20) << box.substr(y_at, 80);  // a quarter inch up from the bottom, in points
  EXPECT_LT(y_max, 792.0);
}

TEST_F(PrintJobs, APdfJobOfLandscapeA4AndOfFolio) {
  po.to_pdf = 1;
  std::snprintf(po.destination, sizeof po.destination, "%s", pdf_path.c_str());
  // Without this flag the paper size and orientation set below would not be the ones asked for;
  // with it they take the place of the device's.
  po.flags = PO_OVERRIDE_DEVICE;
  po.setup.paper_size = 9;
  po.setup.orientation = 2;
  auto list = list_of({{"a-two.txt", FAKE_TYPE}});
  ASSERT_EQ(printer.print_file_list(list.data(), "list"), 0);
  EXPECT_NE(run("pdfinfo '" + pdf_path + "'").find("841.89 x 595.276 pts (A4)"), std::string::npos);
  EXPECT_EQ(print_printer::pdf_size_code(9, 2), 19);
  po.setup.paper_size = 14;
  po.setup.orientation = 1;
  ASSERT_EQ(printer.print_file_list(list.data(), "list"), 0);
  EXPECT_NE(run("pdfinfo '" + pdf_path + "'").find("610 x 934 pts"), std::string::npos);
}

TEST_F(PrintJobs, APdfJobWithoutPagesSaysSoOnce) {
  po.to_pdf = 1;
  std::snprintf(po.destination, sizeof po.destination, "%s", pdf_path.c_str());
  module().page_count = 0;
  auto list = list_of({{"empty.txt", FAKE_TYPE}});
  platform::ui_reset_box_count();
  printer.print_file_list(list.data(), "list");
  EXPECT_EQ(platform::ui_box_count(), 1u);
  EXPECT_NE(platform::ui_last_box_text().find("No pages printed."), std::string::npos);
}

TEST_F(PrintJobs, CancellingReturnsCancelAndStillDestroysTheMap) {
  fake_progress bar;
  bar.cancel_now = true;
  printer.progress_window = &bar;
  po.to_pdf = 1;
  std::snprintf(po.destination, sizeof po.destination, "%s", pdf_path.c_str());
  auto list = list_of({{"first.txt", FAKE_TYPE}});
  EXPECT_EQ(printer.print_file_list(list.data(), "list"), ERROR_CANCEL);
  // Shows that the map had already been made when the cancel was noticed, and that it was released
  // all the same.
  EXPECT_EQ(module().destroyed, 1);
  printer.progress_window = nullptr;
  struct stat st{};
  EXPECT_NE(stat(pdf_path.c_str(), &st), 0) << "nothing is written";
}

TEST_F(PrintJobs, HtmlErrorsOfAHeaderAreShownOncePerJob) {
  po.to_pdf = 1;
  std::snprintf(po.destination, sizeof po.destination, "%s", pdf_path.c_str());
  po.header_flag = 1;
  // The unknown tag is an HTML error that does not stop the job. The header is drawn on three
  // pages, yet the error may be shown only once.
  std::snprintf(po.header_data, sizeof po.header_data, "<table><tr><td style='width:3in'>x</td><bogus></tr></table>");
  auto list = list_of({{"first.txt", FAKE_TYPE}});
  platform::ui_reset_box_count();
  ASSERT_EQ(printer.print_file_list(list.data(), "list"), 0);
  EXPECT_EQ(platform::ui_box_count(), 1u);
  EXPECT_NE(platform::ui_last_box_text().find("There were HTML coding errors in the header"), std::string::npos);
}

TEST_F(PrintJobs, DeveloperRunsKeepEachPagesMetafile) {
  // The page files have fixed names in the temporary folder, so the test
  // takes a temporary folder of its own before anything asks for it: other
  // test processes printing at the same time never meet its files.
  const char* shared = std::getenv("TMPDIR");
  // Copied into a string, because the pointer from getenv may no longer be valid once setenv has
  // changed the variable.
  const std::string kept_tmpdir = shared != nullptr ? shared : "";
  const std::string own = scratch_folder() + "/print-dev-" + std::to_string(getpid());
  ASSERT_TRUE(mkdir(own.c_str(), 0700) == 0 || errno == EEXIST);
  setenv("TMPDIR", own.c_str(), 1);
  po.to_pdf = 1;
  std::snprintf(po.destination, sizeof po.destination, "%s", pdf_path.c_str());
  dll_control_s* app = print_dll::app();
  app->dev_flag = 1;
  auto list = list_of({{"first.txt", FAKE_TYPE}});
  ASSERT_EQ(printer.print_file_list(list.data(), "list"), 0);
  // The application object is shared, so the flag goes back to 0 before the files are examined and
  // later tests do not keep their pages.
  app->dev_flag = 0;
  char folder[4096] = {};
  ASSERT_GE(file::get_temp_path(folder), 0);
  std::string base = folder;
  if (!base.empty() && base.back() != '/') base += '/';
  // Each page's file is a metafile other programs read: emf2svg draws the
  // page's own text, libEMF's printemf lists its records to the end.
  int page = 0;
  for (const char* name : {"qvx_print_001.emf", "qvx_print_002.emf", "qvx_print_003.emf"}) {
    const std::string path = base + name, svg = path + ".svg";
    EXPECT_NE(win::GetEnhMetaFileA(path.c_str()), nullptr) << path;
    const std::string said = run("emf2svg-conv -i '" + path + "' -o '" + svg + "'");
    // The page number goes up here, once for each file, so the first file must hold page 1.
    EXPECT_NE(run("cat '" + svg + "'").find("[Page " + std::to_string(++page) + " of first.txt]"), std::string::npos)
        << said;
    const std::string records = run("printemf '" + path + "'");
    EXPECT_EQ(records.rfind("*HEADER*", 0), 0u) << records;
    EXPECT_NE(records.find("*EXTTEXTOUTA*"), std::string::npos) << records;
    EXPECT_NE(records.find("*EOF*"), std::string::npos) << records;
    // Setting KEEP_EMF in the environment leaves the files in place for a look by hand.
    if (!std::getenv("KEEP_EMF")) {
      std::remove(path.c_str());
      std::remove(svg.c_str());
    }
  }
  // An empty copy stands for a variable that was not set, so it is removed again instead of being
  // set to nothing.
  if (kept_tmpdir.empty())
    unsetenv("TMPDIR");
  else
    setenv("TMPDIR", kept_tmpdir.c_str(), 1);
  if (!std::getenv("KEEP_EMF")) {
    std::error_code ignored;
    std::filesystem::remove_all(own, ignored);
  }
}

int opened_type = 0;
uint32_t opened_flags = 0;
std::string opened_name;
// A plain function pointer cannot capture anything, so the request is copied into globals for the
// test to read.
int open_file_callback(void* argument) {
  auto* request = static_cast<print_open_file_s*>(argument);
  opened_name = request->name;
  opened_type = request->file_type;
  opened_flags = request->flags;
  return 0;
}

TEST_F(PrintJobs, TheFinishedPdfIsOpenedShownOrLeft) {
  dll_control_s* app = print_dll::app();
  // The blank in the name is needed for the viewer check below: a path split by a shell would
  // arrive as two arguments.
  std::snprintf(po.destination, sizeof po.destination, "%s/with blank.pdf", scratch_folder().c_str());
  // 0: the application's own viewer, when it has one.
  po.pdf_action = PDF_ACTION_PREVIEW_LOCAL;
  app->open_file = nullptr;
  // With no viewer set, the local preview does nothing and still counts as success.
  EXPECT_EQ(printer.send_pdf_result(), 0);
  app->open_file = &open_file_callback;
  EXPECT_EQ(printer.send_pdf_result(), 0);
  EXPECT_EQ(opened_name, po.destination);
  EXPECT_EQ(opened_type, 4625);
  EXPECT_EQ(opened_flags, 0x10000u);
  EXPECT_TRUE(app->open_flags & 0x10);
  app->open_file = nullptr;
  // 1: xdg-open gets the path as one argument.
  const std::string bin = scratch_folder() + "/stub-bin-" + std::to_string(getpid());
  const std::string seen = bin + "/seen";
  run("mkdir -p '" + bin + "'");
  std::ofstream(bin + "/xdg-open") << "#!/bin/sh\nprintf '%s|%s\\n' \"$#\" \"$1\" > '" << seen << "'\n";
  run("chmod +x '" + bin + "/xdg-open'");
  const std::string old_path = std::getenv("PATH");
  // The stub's folder comes first in the path, so it is found before an installed xdg-open.
  setenv("PATH", (bin + ":" + old_path).c_str(), 1);
  po.pdf_action = PDF_ACTION_DEFAULT_VIEWER;
  EXPECT_EQ(printer.send_pdf_result(), 0);
  setenv("PATH", old_path.c_str(), 1);
  EXPECT_EQ(run("cat '" + seen + "'"), "1|" + std::string(po.destination) + "\n");
  // 3: nothing.
  po.pdf_action = PDF_ACTION_NONE;
  EXPECT_EQ(printer.send_pdf_result(), 0);
  run("rm -rf '" + bin + "'");
}

// An open document printed with print_pages: the range and the caret's page
// reach the printer through the module; a range the document cannot give
// or a current page it does not mark prints nothing and still releases the
// module's map.
TEST_F(PrintJobs, AnOpenDocumentPrintsItsRangeOrItsCurrentPage) {
  struct row {
    const char* name;
    int range_mode;
    const char* range_text;
    int caret_line;
    int result;
    std::vector<int> rendered;
    const char* box;  // the one box shown, "" for none
  };
  // Blanks separate ranges as commas do, so "3 10-" prints page 3 and then 10 to 12. In "1,40"
  // page 1 exists, but it is not printed either: the whole range is checked before the first page
  // is drawn.
  const row rows[] = {
      {"all pages", PO_RANGE_ALL, "", -1, 0, {1, 2, 3, 4, 5, 6, 7, 8, 9, 10, 11, 12}, ""},
      {"a list", PO_RANGE_LIST, "2, 5-6", -1, 0, {2, 5, 6}, ""},
      {"open end", PO_RANGE_LIST, "3 10-", -1, 0, {3, 10, 11, 12}, ""},
      {"caret on line 47", PO_RANGE_CURRENT, "", 47, 0, {5}, ""},
      {"page 40 of 12", PO_RANGE_LIST, "1,40", -1, ERROR_EOD, {}, "Page 40 is not within the range"},
      {"no caret", PO_RANGE_CURRENT, "", -1, ERROR_FATAL, {}, "i_print::build_page_index"},
  };
  module().page_count = 12;
  mapped_data document;
  document.file_type = FAKE_TYPE;
  document.current_name = "open-document.txt";
  for (const row& r : rows) {
    SCOPED_TRACE(r.name);
    // The rows share one test and one module, so the records that SetUp clears are cleared again
    // for each row.
    module().rendered.clear();
    module().destroyed = 0;
    po.range_mode = r.range_mode;
    std::snprintf(po.range_text, sizeof po.range_text, "%s", r.range_text);
    // The column is 7 only so that it can be recognised when the module reports the caret it was
    // given.
    printer.caret_column = r.caret_line >= 0 ? 7 : -1;
    printer.caret_line = r.caret_line;
    const int jobs_before = private_cups::get().job_files();
    platform::ui_reset_box_count();
    EXPECT_EQ(printer.print_pages(&document), r.result);
    EXPECT_EQ(module().caret_seen, std::make_pair(printer.caret_column, r.caret_line));
    EXPECT_EQ(module().rendered, r.rendered);
    EXPECT_EQ(module().destroyed, 1) << "the map is released on every path";
    if (*r.box) {
      EXPECT_EQ(platform::ui_box_count(), 1u);
      EXPECT_NE(platform::ui_last_box_text().find(r.box), std::string::npos) << platform::ui_last_box_text();
      EXPECT_EQ(private_cups::get().job_files(), jobs_before) << "no job reached the printer";
      continue;
    }
    EXPECT_EQ(platform::ui_box_count(), 0u);
    EXPECT_EQ(private_cups::get().job_files(), jobs_before + 1) << "one job a document";
    const std::string job_file = private_cups::get().last_job_file();
    // The line end after the number makes the match exact; without it a count of 1 would also
    // match 12.
    EXPECT_NE(run("pdfinfo '" + job_file + "'").find("Pages:           " + std::to_string(r.rendered.size()) + "\n"),
              std::string::npos);
    const std::string text = text_of(job_file);
    for (int page : r.rendered)
      EXPECT_NE(text.find("Page " + std::to_string(page) + " of open-document.txt"), std::string::npos) << text;
  }
}

// Mailing the PDF over SMTP goes through the postmaster's queue (held ten
// seconds before its first attempt) to a sink on 127.0.0.1; with no mail
// window to choose a recipient in, it is addressed to the user's own
// address, and without one it is refused rather than queued for nobody.
TEST(PdfResultMail, TheProofGoesThroughThePostmasterToTheUsersOwnAddress) {
  // This test does not use the fixture, so it sets quiet mode itself and puts the mail settings
  // back at the end.
  platform::ui_set_quiet(true);
  smtp_sink_server server("plain");
  ASSERT_TRUE(server.ready());
  ASSERT_EQ(comm::start_postmaster("127.0.0.1", "", "", uint16_t(server.port)), 0);
  mail::set_global_email_parameters(MAIL_MODE_SMTP, "", "127.0.0.1", "", "", uint16_t(server.port), "");
  print printer;
  const std::string pdf = scratch_folder() + "/mailed proof " + std::to_string(getpid()) + ".pdf";
  // The process number in the text makes the checksum differ from run to run, so an older
  // attachment cannot pass for this one.
  std::ofstream(pdf, std::ios::binary) << "%PDF-1.4\n% a proof of " << getpid() << "\n%%EOF\n";
  std::snprintf(print::po.destination, sizeof print::po.destination, "%s", pdf.c_str());
  print::po.pdf_action = PDF_ACTION_MAIL;

  postmaster_settings::set_postmaster_address("");
  EXPECT_EQ(printer.send_pdf_result(), ERROR_PARAMETER) << "no address to send it to";
  postmaster_settings::set_postmaster_address("Ann Proofreader <ann@example.com>");
  EXPECT_EQ(printer.send_pdf_result(), 0);
  EXPECT_TRUE(comm_test::eventually([] { return comm::postmaster_has_messages() == 1; })) << "held in the queue";
  // Waits well beyond the ten seconds for which the message is held.
  ASSERT_TRUE(comm_test::eventually([&] { return server.count() == 1; }, 40000));
  const std::string envelope = server.envelope(1);
  // The envelope has the bare address, although the setting also gives a display name.
  EXPECT_NE(envelope.find("\"from\": \"ann@example.com\""), std::string::npos) << envelope;
  EXPECT_NE(envelope.find("\"to\": [\"ann@example.com\"]"), std::string::npos) << envelope;
  EXPECT_NE(server.message(1).find("Subject: EDGAR Proof\r\n"), std::string::npos);
  // The attachment decodes to the file, under its own name.
  const std::string eml = (server.folder / "mail" / "msg-1.eml").string();
  const std::string parts = (server.folder / "parts.txt").string();
  run("/usr/bin/python3 '" + local_test_server::script_path("mime_peer.py", "FrameWork/Comm/mail/tests") + "' '" + eml +
      "' '" + parts + "'");
  const std::string md5 = run("md5sum '" + pdf + "' | cut -c1-32");
  EXPECT_NE(run("cat '" + parts + "'").find("mailed proof " + std::to_string(getpid()) + ".pdf " + md5.substr(0, 32)),
            std::string::npos)
      << run("cat '" + parts + "'");
  // The queue must empty after delivery, which shows that the message is not kept for another
  // attempt.
  EXPECT_TRUE(comm_test::eventually([] { return comm::postmaster_has_messages() == 0; }));
  comm::stop_postmaster();
  postmaster_settings::set_postmaster_address("");
  mail::set_global_email_parameters(MAIL_MODE_NONE, "", "", "", "", 0, "");
  std::remove(pdf.c_str());
  platform::ui_set_quiet(false);
}

TEST_F(PrintJobs, ADocumentWithoutAPrintModuleIsASoftFailure) {
  mapped_data document;
  // No module is registered for this type, so printing ends before a map is asked for.
  document.file_type = 0x7E55;
  EXPECT_EQ(printer.print_pages(&document), ERROR_SOFT);
}

}  // namespace
