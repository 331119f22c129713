// Printing a log tab and printing it to PDF through the real print engine:
// the view's messages go as their HTML form through a one-file list to a
// stand-in for the HTML module, which draws the file's text; the PDF (a
// file, or the job a private CUPS server keeps) is read back with
// pdftotext. Also the copy's progress window.
#include <sys/stat.h>

#include <cstdio>
#include <cstring>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

#include "FrameWork/InfoView/log/info_view_log.h"
#include "FrameWork/InfoView/pane/tests/pane_jig.h"
#include "FrameWork/Print/print/page_list.h"
#include "FrameWork/Print/print/print.h"
#include "FrameWork/Print/print/print_printer.h"
#include "FrameWork/Print/print/tests/private_cups.h"
#include "FrameWork/Print/proof/print_query.h"
#include "FrameWork/Support/core/app_control.h"
#include "FrameWork/Support/core/dll_control.h"
#include "FrameWork/Support/ui/clipboard.h"
#include "FrameWork/Support/ui/progress.h"
#include "Platform/process.h"
#include "Platform/win/gdi.h"
#include "tests/support/posted_steps.h"

using namespace win;
using pane_jig::box_texts;
using print_testing::private_cups;
using print_testing::run;

namespace {

// This module lists the value in print_types, its list of the types it prints.
constexpr int HTML_TYPE = 6401;

// The HTML file as plain lines: tags dropped, the entities the log's
// export writes turned back, blank lines left out.
std::vector<std::string> text_lines(const std::string& file) {
  // A file that can't be opened leaves the stream empty, so the result is an empty list rather
  // than an error.
  std::ifstream in(file);
  std::stringstream whole;
  whole << in.rdbuf();
  std::string text;
  bool in_tag = false;
  // Each closing bracket leaves a space, so "a<br>b" becomes "a b" and words on either side of a
  // tag stay apart. Line breaks inside a tag vanish with it; those outside are kept and later
  // split the text.
  for (char c : whole.str()) {
    if (c == '<') in_tag = true;
    else if (c == '>') in_tag = false, text += ' ';
    else if (!in_tag) text += c;
  }
  // Entities are turned back only after the tags are gone. The other way round, "second
  // &lt;message&gt;" would become "second <message>" first and lose its last word as a tag.
  for (const auto& [entity, plain] : {std::pair<std::string, std::string>{"&nbsp;", " "}, {"&amp;", "&"},
                                      {"&lt;", "<"}, {"&gt;", ">"}, {"&quot;", "\""}}) {
    for (size_t at = text.find(entity); at != std::string::npos; at = text.find(entity, at))
      text.replace(at, entity.size(), plain);
  }
  std::vector<std::string> lines;
  std::istringstream split(text);
  for (std::string line; std::getline(split, line);) {
    // A carriage return counts as blank here, so an empty line with a CRLF ending is dropped too.
    // Leading blanks are cut, trailing ones stay.
    const size_t first = line.find_first_not_of(" \t\r");
    if (first != std::string::npos) lines.push_back(line.substr(first));
  }
  return lines;
}

// Stands in for the HTML module: one page of the file's text lines, and
// what the engine handed it.
class html_text_module : public dll_control {
 public:
  html_text_module() {
    std::snprintf(name, sizeof name, "HTML Text Stand-in");
    print_types[0] = HTML_TYPE;
  }
  // State carried from print_create_map through print_render_page to print_destroy, which frees
  // it. The dc member points at the caller's handle variable, so drawing uses the handle it holds
  // at that moment.
  struct map_s {
    std::vector<std::string> lines;
    mem_acd_s pages{};
    HDC* dc = nullptr;
  };
  // Besides building the map, this records what can only be seen while the print is running: the
  // progress window's flags and whether the HTML file is on disk. Both the file and the window are
  // gone by the time the test looks.
  void* print_create_map(const char* file, int* result, void* options) override {
    auto* request = static_cast<print_render_s*>(options);
    files.push_back(file);
    progress_flags = request->progress_window ? request->progress_window->get_flags() : 0;
    struct stat st{};
    existed = stat(file, &st) == 0;
    auto* map = new map_s;
    map->lines = text_lines(file);
    map->dc = request->dc;
    print_page_s page{};
    page.page_number = 1;
    page_list::append(&map->pages, page);
    // The request gets a pointer into the map, not a list of its own, so the map has to stay alive
    // for as long as the pages are used.
    request->pages = &map->pages;
    *result = 0;
    return map;
  }
  int print_render_page(void* map, void*) override {
    auto* m = static_cast<map_s*>(map);
    // Rows go down by making y more negative: the first line is at -1440, the second at -1720, the
    // third at -2000. Nothing starts a second page, which is enough for the few messages a test
    // prints.
    int y = -1440;
    for (const std::string& line : m->lines) {
      TextOutA(*m->dc, 1440, y, line.c_str(), static_cast<int>(line.size()));
      y -= 280;
    }
    return 0;
  }
  int print_destroy(void* map) override {
    auto* m = static_cast<map_s*>(map);
    // The page list is a member of the map, so it is released before the map that holds it is
    // deleted.
    page_list::release(&m->pages);
    delete m;
    return 0;
  }
  std::vector<std::string> files;
  uint32_t progress_flags = 0;
  bool existed = false;
};

// Created and registered on the first call, then kept for the rest of the process, so that
// registration happens once however many tests run. The tests share its records, which is why
// SetUp empties them.
html_text_module& html_module() {
  static html_text_module* module = [] {
    auto* made = new html_text_module;
    app_control::register_dll(made);
    return made;
  }();
  return *module;
}

class LogPrintTest : public pane_jig::PaneTest {
 protected:
  void SetUp() override {
    pane_jig::PaneTest::SetUp();
    saved_po = print::po;
    // Options are global, so each test starts from defaults; a destination or PDF choice made by
    // an earlier test can't reach this one.
    print::po = print_options_s{};
    print::po.header_vertical = print::po.header_horizontal = PV_INCH_025;
    print::po.setup.top_margin = print::po.setup.bottom_margin = PV_INCH_075;
    print::po.setup.left_margin = print::po.setup.right_margin = PV_INCH_050;
    // The header names the printed file: the list entry's shown name.
    print::po.header_flag = 1;
    std::snprintf(print::po.header_data, sizeof print::po.header_data, "%s",
                  "<table><tr><td style='width:3in'>[filename]</td></tr></table>");
    // This call also registers the module, before a test in this fixture can print.
    html_module().files.clear();
    html_module().progress_flags = 0;
    support::app()->print = &printer;
    // What the support library's start does in the program.
    ASSERT_EQ(clipboard::register_formats(), 0);
  }
  void TearDown() override {
    // The options hold the device mode the printer tab made for the test's
    // printer; the print object frees the options' one only at its end, after
    // the saved options are back, so the test's goes here.
    print_printer::free_device_mode(print::po.dev_mode);
    print::po = saved_po;
    pane_jig::PaneTest::TearDown();
  }

  // The model is local and ends with this function, while the view it displayed is used
  // afterwards. A failed display is only recorded, as ASSERT can't be used in a function that
  // returns a value, so each caller checks the pointer for null.
  iv_log_proc* make_view(const std::vector<std::string>& lines) {
    info_view_log model;
    model.no_summary_box = 1;
    for (const std::string& line : lines) model.add_string(nullptr, line.c_str());
    HWND view = nullptr;
    EXPECT_EQ(model.display_tab("Printed", &view), 0);
    return info_view::log_get_class_pointer(view);
  }
  // The last dash sends the text to standard output, and the quotes keep a path with spaces as one
  // argument.
  static std::string text_of(const std::string& pdf) { return run("pdftotext -layout '" + pdf + "' -"); }
  static bool exists(const std::string& file) {
    struct stat st{};
    return stat(file.c_str(), &st) == 0;
  }

  print printer;
  print_options_s saved_po{};
  // Tests that print set c_function_params to this text to run without the options sheet, and set
  // it back to null afterwards because the array belongs to the fixture.
  char no_query[32] = "NoQuery: true";
};

TEST_F(LogPrintTest, PrintToPdfWritesTheMessagesUnderTheViewsHeaderName) {
  PRIVATE_CUPS_OR_SKIP();
  // The messages contain &, < and > so that the text has to survive being escaped in the HTML and
  // turned back again.
  iv_log_proc* v = make_view({"first message: a & b", "second <message>"});
  ASSERT_NE(v, nullptr);
  const std::string pdf = file("log.pdf");
  std::snprintf(print::po.destination, sizeof print::po.destination, "%s", pdf.c_str());
  support::app()->c_function_params = no_query;
  ASSERT_EQ(v->file_print_to_pdf(), 0);
  support::app()->c_function_params = nullptr;
  EXPECT_EQ(print::po.to_pdf, 1) << "the options were asked for a PDF";
  const std::string text = text_of(pdf);
  EXPECT_NE(text.find("first message: a & b"), std::string::npos) << text;
  EXPECT_NE(text.find("second <message>"), std::string::npos) << text;
  EXPECT_NE(text.find("[Information View]"), std::string::npos) << text;
  // An assertion, because the next checks index files[0].
  ASSERT_EQ(html_module().files.size(), 1u);
  EXPECT_TRUE(html_module().existed);
  EXPECT_FALSE(exists(html_module().files[0])) << "the temporary HTML file is deleted";
  EXPECT_EQ(html_module().progress_flags & progress::PF_LAYOUT_MASK, progress::PF_COMPACT);
  EXPECT_EQ(printer.progress_window, nullptr) << "the print object has no progress window again";
}

TEST_F(LogPrintTest, PrintingSendsOneJobToThePrinter) {
  PRIVATE_CUPS_OR_SKIP();
  iv_log_proc* v = make_view({"printed on paper"});
  ASSERT_NE(v, nullptr);
  // The server may hold jobs from earlier tests, so the check is on the increase of one, not on
  // the total.
  const int before = private_cups::get().job_files();
  support::app()->c_function_params = no_query;
  ASSERT_EQ(v->file_print(), 0);
  support::app()->c_function_params = nullptr;
  EXPECT_EQ(print::po.to_pdf, 0);
  ASSERT_EQ(private_cups::get().job_files(), before + 1);
  const std::string text = text_of(private_cups::get().last_job_file());
  EXPECT_NE(text.find("printed on paper"), std::string::npos) << text;
  EXPECT_NE(text.find("[Information View]"), std::string::npos) << text;
}

TEST_F(LogPrintTest, WithoutAPrintObjectBothAreRefused) {
  iv_log_proc* v = make_view({"never printed"});
  ASSERT_NE(v, nullptr);
  support::app()->print = nullptr;
  struct {
    int (iv_log_proc::*function)();
    const char* name;
  } cases[] = {{&iv_log_proc::file_print, "iv_log_proc::file_print"},
               {&iv_log_proc::file_print_to_pdf, "iv_log_proc::file_print_pdf"}};
  for (const auto& c : cases) {
    // Cleared for each function, so that the last box text can only come from the call under test.
    box_texts().clear();
    EXPECT_EQ((v->*c.function)(), ERROR_CONDITION) << c.name;
    ASSERT_FALSE(box_texts().empty()) << c.name;
    EXPECT_NE(box_texts().back().find(c.name), std::string::npos) << box_texts().back();
  }
  EXPECT_TRUE(html_module().files.empty());
}

TEST_F(LogPrintTest, CancellingTheOptionsPrintsNothing) {
  PRIVATE_CUPS_OR_SKIP();
  iv_log_proc* v = make_view({"not printed"});
  ASSERT_NE(v, nullptr);
  const std::string pdf = file("cancelled.pdf");
  std::snprintf(print::po.destination, sizeof print::po.destination, "%s", pdf.c_str());
  struct {
    int (iv_log_proc::*function)();
    const char* caption;
  } cases[] = {{&iv_log_proc::file_print, "Print"}, {&iv_log_proc::file_print_to_pdf, "Generate PDF"}};
  // With no NoQuery text set, each function shows its sheet. The posted step finds it by caption
  // and sends IDCANCEL by PostMessage, which returns at once and leaves the sheet's own message
  // loop to handle it.
  for (const auto& c : cases) {
    bool fired = false;
    const int result = posted_steps::run(
        c.caption, {c.caption},
        {[&] { PostMessageA(FindWindowA(nullptr, c.caption), WM_COMMAND, IDCANCEL, 0); }},
        [&] { return (v->*c.function)(); }, &fired);
    EXPECT_FALSE(fired) << c.caption << ": the sheet of that name was shown";
    EXPECT_EQ(result, ERROR_CANCEL) << c.caption;
  }
  EXPECT_TRUE(html_module().files.empty());
  EXPECT_FALSE(exists(pdf));
}

// The copy runs under a progress window; its Cancel (what the window's
// button does) stops the copy and leaves the clipboard as it was.
TEST_F(LogPrintTest, TheCopysProgressWindowCancels) {
  iv_log_proc* v = make_view({"alpha line", "beta line", "gamma line", "delta line"});
  ASSERT_NE(v, nullptr);
  struct seen_s {
    std::string caption, message;
    bool cancelled = false;
  } seen;
  // A timer callback must be a plain function, so its lambda can't capture; this static pointer is
  // its way to the local record.
  static seen_s* watcher;
  watcher = &seen;
  // The copy's first progress step pumps the thread's messages: the timer
  // finds the copy's window object then and presses its Cancel.
  const UINT_PTR timer = SetTimer(nullptr, 0, 1, [](HWND, UINT, UINT_PTR id, DWORD) {
    progress* shown = static_cast<progress*>(support::app()->a_pd);
    // Ticks before the window exists do nothing and leave the timer running. The cancelled test
    // covers a tick that was already queued, which KillTimer doesn't remove.
    if (!shown || watcher->cancelled) return;
    KillTimer(nullptr, id);
    // Caption and message are copied now, since the window object no longer exists once the copy
    // returns.
    watcher->caption = shown->caption();
    watcher->message = shown->message();
    watcher->cancelled = true;
    shown->cancel();
  });
  v->edit_select_all(0);
  int result = 0;
  // Until a copy runs when the timer is due; each starts from "before".
  for (int attempt = 0; attempt < 200 && !seen.cancelled; attempt++) {
    clipboard board;
    ASSERT_GE(board.create_new(nullptr), 0);
    ASSERT_GE(board.post_ansi("before"), 0);
    board.close();
    result = v->edit_clipboard_copy(0);
    if (!seen.cancelled) platform::sleep_milliseconds(5);
  }
  KillTimer(nullptr, timer);
  ASSERT_TRUE(seen.cancelled) << "the copy never pumped its messages under a progress window";
  EXPECT_EQ(seen.caption, "Copy");
  EXPECT_EQ(seen.message, "Copying data to clipboard");
  EXPECT_EQ(result, ERROR_CANCEL);
  EXPECT_EQ(support::app()->a_pd, nullptr) << "the window object is gone with the copy";
  clipboard board;
  ASSERT_GE(board.open_existing(nullptr), 0);
  char text[64] = "";
  ASSERT_GE(board.get_ansi(text, sizeof text), 0);
  board.close();
  EXPECT_STREQ(text, "before");
}

TEST_F(LogPrintTest, CopyTakesTheSelectionOrTheSelectedMessagesLine) {
  iv_log_proc* v = make_view({"alpha line", "beta line", "gamma line"});
  ASSERT_NE(v, nullptr);
  struct {
    const char* what;
    int mode, caret_line;
    int start_line, start_column, end_line, end_column;
    int result;
    const char* copied;  // null: the clipboard keeps "before"
  } cases[] = {
      {"nothing selected", IV_SELECT_NONE, 0, 0, 0, 0, 0, ERROR_SOFT, nullptr},
      {"a selected message copies its whole line", IV_SELECT_MESSAGE, 1, 0, 0, 0, 0, 0, "beta line"},
      {"a text selection across a line end", IV_SELECT_TEXT, 0, 0, 2, 1, 4, 0, "pha line\r\nbeta"},
  };
  for (const auto& c : cases) {
    {
      // The inner braces end this clipboard object before the copy starts and let the name be used
      // again for reading back.
      clipboard board;
      ASSERT_GE(board.create_new(nullptr), 0);
      ASSERT_GE(board.post_ansi("before"), 0);
      board.close();
    }
    box_texts().clear();
    v->select_mode = c.mode;
    v->caret_line = c.caret_line;
    v->select_start_line = c.start_line, v->select_start_column = c.start_column;
    v->select_end_line = c.end_line, v->select_end_column = c.end_column;
    EXPECT_EQ(v->edit_clipboard_copy(0), c.result) << c.what;
    clipboard board;
    ASSERT_GE(board.open_existing(nullptr), 0);
    char text[64] = "";
    // The result isn't checked because the buffer starts empty: a failed read shows up as a
    // mismatch below.
    board.get_ansi(text, sizeof text);
    board.close();
    EXPECT_STREQ(text, c.copied ? c.copied : "before") << c.what;
    if (!c.copied) {
      ASSERT_EQ(box_texts().size(), 1u) << c.what;
      EXPECT_NE(box_texts()[0].find("Select text prior to attempting to cut or copy."), std::string::npos);
    }
  }
}

}  // namespace
