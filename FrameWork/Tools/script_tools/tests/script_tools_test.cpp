// The script editing tools over small documents with an exchange: comment
// and uncomment, serial numbers through the page run offscreen with posted
// input and a watchdog, the seed of the function picker, the index order
// and the help topics handed to the host.
#include <gtest/gtest.h>

#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "FrameWork/Dialog/grid/data_control_types.h"
#include "FrameWork/Dialog/grid/dc_ctrl.h"
#include "FrameWork/Dialog/grid/dialog_module.h"
#include "FrameWork/Support/core/app_record.h"
#include "FrameWork/Support/core/mb.h"
#include "FrameWork/Support/core/result_codes.h"
#include "FrameWork/Support/documents/data_sheet.h"
#include "FrameWork/Support/documents/edit_data_exchange.h"
#include "FrameWork/Support/documents/mapped_data.h"
#include "FrameWork/Support/documents/tests/document_text.h"
#include "FrameWork/Tools/html/html_tools.h"
#include "FrameWork/Tools/script_tools/insert_func_page.h"
#include "FrameWork/Tools/script_tools/script_tools.h"
#include "Platform/process.h"
#include "Platform/user_interface.h"
#include "Platform/win/controls.h"
#include "Platform/win/dialog.h"
#include "Platform/win/message.h"
#include "Platform/win/tests/modal_steps.h"
#include "Platform/win/window.h"

namespace {

// The texts of the message boxes shown so far, oldest first. The list is a function static because
// the box runner is a plain function and can't reach the fixture.
std::vector<std::string>& script_boxes() {
  static std::vector<std::string> shown;
  return shown;
}
// Answers each message box with OK at once and keeps its text, so a test never waits for a user
// and can check what was said. The two remember fields are cleared so that the answer isn't marked
// to be kept.
int script_record_box(mb::mb_control_s* box) {
  script_boxes().push_back(box->text);
  box->remember = 0;
  box->remember_choice = 0;
  return mb::IDOK;
}

std::vector<std::string>& script_help_calls() {
  static std::vector<std::string> calls;
  return calls;
}
// The reference is the address as a C string. It is copied into a std::string here because
// open_function_help passes a pointer into a local that is gone after the call.
int script_fake_help_other(void* reference) {
  script_help_calls().push_back(static_cast<const char*>(reference));
  return 0;
}

// The captions of the dialogs these tests drive, handed to run_queued. The first is the caption
// serially_number gives its box, and the steps name their dialog by the same text.
const std::vector<std::string> SCRIPT_DIALOGS = {"Serially Number Text", "Function Select"};

// The base fixture: one document with an exchange over it, an application record of its own, and
// message boxes that are recorded. A test calls load, places the caret or a selection, runs a
// command, then compares text() and undoes the step.
class ScriptTools : public ::testing::Test {
 protected:
  static void SetUpTestSuite() {
    // The last argument 0 keeps a platform already set in the environment, so a run on a real
    // display stays possible.
    setenv("QT_QPA_PLATFORM", "offscreen", 0);
    dialog_module::register_window_classes();
  }
  void SetUp() override {
    platform::ui_set_quiet(true);
    // Both lists outlive a test, so without the clearing the counts and last_box() would include
    // boxes and calls of earlier tests.
    script_boxes().clear();
    script_help_calls().clear();
    modal_steps::reset();
    record = std::make_unique<dll_control_s>();
    record->cs_size = APP_RECORD_SIZE;
    // The old record is read before the new one replaces it, since TearDown has to put it back.
    saved_record = html_tools::app();
    html_tools::keep_app_record(record.get());
    mb::set_dialog_runner(script_record_box);
  }
  // The library holds a bare pointer to the fixture's record, so the saved one goes back here,
  // before the member is destroyed.
  void TearDown() override {
    mb::set_dialog_runner(nullptr);
    document.map_close();
    html_tools::keep_app_record(saved_record);
  }
  // Replaces the document, so one test can call it for each row of a table. A failed ASSERT leaves
  // only this function and the test itself goes on.
  void load(const std::string& text, uint32_t type = SCRIPT_TOOLS_SCRIPT_TYPE) {
    document.map_close();
    // The undo flag is what lets expect_one_undo_step take a command back.
    ASSERT_EQ(document.map_new(MD_MAP_SILENT | MD_MAP_UNDO, static_cast<int>(type), 0), 0);
    document.file_type = type;
    ASSERT_EQ(insert_text_lines(document, text), 0);
    ASSERT_EQ(exchange.setup_from_mapped_data(&document), 0);
  }
  // Mode 0 means no selection. The caret and edit positions are set together so that they agree
  // whichever pair a command reads.
  void caret(int column, int line) {
    exchange.select_mode = 0;
    exchange.select_count = 0;
    exchange.caret_column = exchange.edit_column = column;
    exchange.caret_line = exchange.edit_line = line;
  }
  // Mode 1 is a linear selection and mode 2 a block. The caret goes to the end of the selection,
  // and the columns come before the lines in both pairs of arguments.
  void select(int mode, int start_column, int start_line, int end_column, int end_line) {
    exchange.set_select(start_column, start_line, end_column, end_line, mode, 0);
    exchange.caret_column = exchange.edit_column = end_column;
    exchange.caret_line = exchange.edit_line = end_line;
  }
  std::string text() { return document_text(document); }
  // Undoes the command's step: the document is back as loaded, and
  // nothing earlier is left to undo.
  void expect_one_undo_step(const std::string& before) {
    // Call this after the text has been checked, as it changes the document back. The second undo
    // must find nothing, which shows that a command over many lines made a single step.
    EXPECT_GE(document.undo(1, nullptr), 0);
    EXPECT_EQ(text(), before);
    EXPECT_EQ(document.undo(1, nullptr), ERROR_EOD);
  }
  // Without a box this gives an empty string, so a comparison fails cleanly where back() on an
  // empty vector would be undefined.
  std::string last_box() { return script_boxes().empty() ? std::string() : script_boxes().back(); }

  std::unique_ptr<dll_control_s> record;
  dll_control_s* saved_record = nullptr;  // the library's record before the test
  mapped_data document;
  // Set up over the document, so it is declared after it and destroyed before it.
  edit_data_exchange exchange;
};

// ---- Commenting and uncommenting ----

TEST_F(ScriptTools, CommentAndUncommentLines) {
  const std::string five = "a\nb\nc\nd\ne\nf";
  const struct {
    const char* name;
    bool comment;
    const char* before;
    int mode, start_column, start_line, end_column, end_line;  // mode 0: the caret at start
    const char* after;
  } rows[] = {
      {"caret line only", true, "one\ntwo\nthree", 0, 1, 1, 0, 0, "one\n//two\nthree"},
      {"ending at column 0 of line 5 stops at line 4", true, five.c_str(), 1, 0, 1, 0, 5,
       "a\n//b\n//c\n//d\n//e\nf"},
      {"ending inside line 5 takes it", true, five.c_str(), 1, 0, 1, 1, 5, "a\n//b\n//c\n//d\n//e\n//f"},
      {"empty lines are commented too", true, "x\n\ny", 1, 0, 0, 1, 2, "//x\n//\n//y"},
      {"uncomment keeps the leading spaces", false, "    // text", 0, 0, 0, 0, 0, "     text"},
      {"uncomment leaves other lines alone", false, "//a\nb / c\n\t//c//d", 1, 0, 0, 3, 2, "a\nb / c\n\tc//d"},
      {"only the first two slashes go", false, "////x", 0, 2, 0, 0, 0, "//x"},
  };
  // Uncommenting skips leading blanks and tabs, then drops two characters: "    // text" keeps its
  // four blanks and the one after the slashes, five in all. In "\t//c//d" only the first pair
  // goes, and "b / c" isn't written at all.
  for (const auto& r : rows) {
    SCOPED_TRACE(r.name);
    load(r.before);
    if (r.mode == 0)
      caret(r.start_column, r.start_line);
    else
      select(r.mode, r.start_column, r.start_line, r.end_column, r.end_line);
    script_tools tools;
    // Lines without "//" are no failure, so uncommenting answers 0 for them as well.
    EXPECT_EQ(r.comment ? tools.comment_lines(&exchange) : tools.uncomment_lines(&exchange), 0);
    EXPECT_EQ(text(), r.after);
    EXPECT_TRUE(script_boxes().empty());
    expect_one_undo_step(r.before);
  }
}

// A block is refused before the transaction opens, so the text is unchanged and the undo list
// stays empty. Each of the two commands shows its own box, hence the count of 2.
TEST_F(ScriptTools, CommentRefusesBlockSelection) {
  load("a\nb");
  select(2, 0, 0, 1, 1);
  script_tools tools;
  EXPECT_EQ(tools.comment_lines(&exchange), ERROR_CANCEL);
  EXPECT_EQ(tools.uncomment_lines(&exchange), ERROR_CANCEL);
  ASSERT_EQ(script_boxes().size(), 2u);
  EXPECT_EQ(last_box(), "Text must be linearly selected or unselected to use this function.");
  EXPECT_EQ(text(), "a\nb");
  EXPECT_EQ(document.undo(1, nullptr), ERROR_EOD);
}

// ---- Serial numbers ----

struct script_serial_input {
  const char* format;  // typed into the format box; null keeps the list's first entry
  int alignment;       // index in the alignment list
  // A null start or increment leaves what the page loaded, 0 and 1. The texts go in as typed, so a
  // test can also enter values the page refuses.
  const char* start;
  const char* increment;
  const char* end = nullptr;  // typed into End, which only a one-line block offers
};

// Runs the serial number command with its real page: the input is queued as dialog steps, then the
// command is started and its modal loop works through them.
class ScriptSerial : public ScriptTools {
 protected:
  // Fills the page and presses OK; with `refused`, a page that stays open
  // is then cancelled.
  int number(const script_serial_input& in, std::function<void(HWND)> before_ok = nullptr, bool refused = false) {
    // One test may call this several times, so steps left from an earlier run must not reach the
    // next dialog.
    modal_steps::reset();
    modal_steps::driver().steps.push_back({"Serially Number Text", [=](HWND w) {
      // Runs before any field is filled, so the callback sees the page just as load() left it.
      if (before_ok) before_ok(w);
      // The numbers 201 to 205 are the page's controls: format, alignment, start, end and
      // increment. An empty format is not null, so it does clear the box.
      if (in.format) win::SetDlgItemTextA(w, 201, in.format);
      win::SendDlgItemMessageA(w, 202, win::CB_SETCURSEL, static_cast<WPARAM>(in.alignment), 0);
      if (in.start) win::SetDlgItemTextA(w, 203, in.start);
      if (in.increment) win::SetDlgItemTextA(w, 205, in.increment);
      if (in.end) win::SetDlgItemTextA(w, 204, in.end);
      // Posted and not sent, so this step returns before the page handles OK and perhaps closes.
      win::PostMessageA(w, win::WM_COMMAND, win::IDOK, 0);
    }});
    // A refused OK leaves the same dialog open, and this second step ends it. Without it the modal
    // loop would have no further input.
    if (refused)
      modal_steps::driver().steps.push_back(
          {"Serially Number Text", [](HWND w) { win::PostMessageA(w, win::WM_COMMAND, win::IDCANCEL, 0); }});
    return modal_steps::run_queued([&] {
      script_tools tools;
      return tools.serially_number(&exchange);
    }, SCRIPT_DIALOGS);
  }
};

TEST_F(ScriptSerial, NumbersWrittenIntoTheBlock) {
  // Each number is made as wide as the block and laid over its columns. A block from 2 to 5 is
  // three wide: "ab" is padded to five characters and "  0" replaces the last three, giving "ab
  // 0".
  const struct {
    const char* name;
    const char* before;
    int start_column, start_line, end_column, end_line;
    // A format picked from the list is cut at its "(" and trimmed, so "0x%04X (hex, 0x0000)"
    // formats as "0x%04X". Both 0 and 1 give six characters, of which a block four wide keeps
    // "0x00".
    script_serial_input in;
    const char* after;
  } rows[] = {
      {"0, 1, 2 right-aligned end at the block's last column", "ab\nab\nab", 2, 0, 5, 2,
       {nullptr, 0, nullptr, nullptr}, "ab  0\nab  1\nab  2"},
      {"left alignment", "xxxxxxx\nxxxxxxx", 1, 0, 4, 1, {nullptr, 2, nullptr, nullptr}, "x0  xxx\nx1  xxx"},
      {"centred", "------\n------", 0, 0, 5, 1, {"%d", 1, "7", "5"}, "  7  -\n 12  -"},
      {"0x%04X keeps the first four characters", "a\nb", 1, 0, 5, 1, {"0x%04X (hex, 0x0000)", 0, "0", "1"},
       "a0x00\nb0x00"},
      {"typed format and negative increment", "\n\n", 0, 0, 3, 2, {"%03d", 0, "10", "-4"}, "010\n006\n002"},
      {"numbers wider than the block are cut", "zzzz", 0, 0, 2, 0, {nullptr, 0, "12345", nullptr, "1"}, "12zz"},
  };
  // A centred number with an odd rest has the larger part on its right: "12" in five columns gets
  // one blank before and two after. The one-line row types End itself, because the page loads the
  // line difference 0 there and validate() refuses a zero end.
  for (const auto& r : rows) {
    SCOPED_TRACE(r.name);
    load(r.before);
    select(2, r.start_column, r.start_line, r.end_column, r.end_line);
    EXPECT_EQ(number(r.in), 0);
    EXPECT_EQ(text(), r.after);
    EXPECT_TRUE(script_boxes().empty()) << last_box();
    // The block is selected again.
    EXPECT_EQ(exchange.select_mode, 2);
    // The command sets the selection again after its writes, so a second command can run on the
    // same block.
    EXPECT_EQ(exchange.selection[0].start_column, r.start_column);
    EXPECT_EQ(exchange.selection[0].end_line, r.end_line);
    expect_one_undo_step(r.before);
  }
}

// The block's columns count expanded tabs, so the line is expanded, changed and then packed again.
// This test shows that tabs outside the block survive that round trip.
TEST_F(ScriptSerial, TabsExpandedAndCollapsedBack) {
  load("\tab\tcd\n\tab\tcd");
  // Set after load(), which makes the map anew. The command reads the size from the document for
  // each line.
  document.tab_size = 8;
  // Realized columns: "\t" covers 0-7, "ab" 8-9, the next tab 10-15, "cd" 16-17.
  select(2, 16, 0, 18, 1);
  EXPECT_EQ(number({nullptr, 0, "3", nullptr}), 0);
  // The block is two wide, so 3 becomes " 3" at columns 16 and 17. The blanks at 10 to 15 reach
  // the stop at 16 and become a tab again; the blank at 16 reaches no stop and stays.
  EXPECT_EQ(text(), "\tab\t 3\n\tab\t 4");
  expect_one_undo_step("\tab\tcd\n\tab\tcd");
}

// The callback reads the loaded page, then the empty format makes OK fail and the second step
// cancels. The later runs use the same pattern to show that each bad input keeps the page open and
// the text unchanged.
TEST_F(ScriptSerial, PageOffersTheListsAndChecksTheFields) {
  load("a\nb\nc");
  select(2, 0, 0, 1, 2);
  std::vector<std::string> formats;
  // Starts as the opposite of the expected value, so the check fails if the callback never ran.
  bool end_enabled = true;
  std::string end_text;
  const int answer = number({"", 0, nullptr, nullptr}, [&](HWND w) {
    const int count = static_cast<int>(win::SendDlgItemMessageA(w, 201, win::CB_GETCOUNT, 0, 0));
    for (int i = 0; i < count; ++i) {
      char item[128] = "";
      win::SendDlgItemMessageA(w, 201, win::CB_GETLBTEXT, static_cast<WPARAM>(i), reinterpret_cast<LPARAM>(item));
      formats.push_back(item);
    }
    // End can be edited only for a one-line block. Here it is disabled and shows the last line
    // minus the first, 2 for three lines, not the number of lines.
    end_enabled = win::IsWindowEnabled(win::GetDlgItem(w, 204)) != 0;
    char value[32] = "";
    win::GetDlgItemTextA(w, 204, value, sizeof value);
    end_text = value;
  }, true);
  // The empty format keeps the page open until it is cancelled.
  EXPECT_EQ(answer, ERROR_CANCEL);
  EXPECT_EQ(formats, (std::vector<std::string>{"%d (decimal, 1, 2, 3 ...)", "0x%04X (hex, 0x0000)",
                                               "0x%08X (hex, 0x00000000)"}));
  EXPECT_FALSE(end_enabled);
  EXPECT_EQ(end_text, "2");
  EXPECT_FALSE(script_boxes().empty());
  EXPECT_EQ(text(), "a\nb\nc");
  // A format must hold exactly one integer conversion: "%s" and "%n" are other kinds, "%d %d" has
  // two and the last has none. "%n" matters most, as it would make the formatter write through an
  // argument that isn't a pointer.
  for (const char* bad : {"%s", "%d %d", "%n", "no conversion"}) {
    SCOPED_TRACE(bad);
    script_boxes().clear();
    EXPECT_EQ(number({bad, 0, nullptr, nullptr}, nullptr, true), ERROR_CANCEL);
    EXPECT_FALSE(script_boxes().empty());
    EXPECT_EQ(text(), "a\nb\nc");
  }
  script_boxes().clear();
  EXPECT_EQ(number({nullptr, 0, nullptr, "0"}, nullptr, true), ERROR_CANCEL);  // a zero increment is refused
  EXPECT_FALSE(script_boxes().empty());
}

// The mode is checked before the page is made, so no dialog opens and the command can be called
// directly, without modal steps.
TEST_F(ScriptSerial, NeedsABlockSelection) {
  load("a\nb");
  select(1, 0, 0, 1, 1);
  script_tools tools;
  EXPECT_EQ(tools.serially_number(&exchange), ERROR_CANCEL);
  EXPECT_EQ(last_box(), "Text must be block selected or unselected to use this function.");
}

// format_serial is static and touches no document, so this needs no fixture. Cutting keeps the
// front even when right-aligned: 255 as "0x%08X" is "0x000000FF", and width 4 leaves "0x00".
TEST(ScriptSerialFormat, AlignsAndCuts) {
  const struct {
    const char* format;
    int n, width, alignment;
    const char* out;
    int rc;
  } rows[] = {
      {"%d", 2, 3, SCRIPT_SERIAL_RIGHT, "  2", 0},   {"%d", 2, 3, SCRIPT_SERIAL_LEFT, "2  ", 0},
      {"%d", 2, 3, SCRIPT_SERIAL_CENTER, " 2 ", 0},  {"0x%08X", 255, 4, SCRIPT_SERIAL_RIGHT, "0x00", 0},
      {"n%%%d", 5, 4, SCRIPT_SERIAL_LEFT, "n%5 ", 0}, {"%-5x", 10, 2, SCRIPT_SERIAL_LEFT, "a ", 0},
      {"%s", 1, 4, SCRIPT_SERIAL_LEFT, "", ERROR_SYNTAX}, {"%d%d", 1, 4, SCRIPT_SERIAL_LEFT, "", ERROR_SYNTAX},
      {"%", 1, 4, SCRIPT_SERIAL_LEFT, "", ERROR_SYNTAX}, {"%ld", 1, 4, SCRIPT_SERIAL_LEFT, "", ERROR_SYNTAX},
  };
  // "%%" is no conversion, so "n%%%d" holds one and gives "n%5". "%ld" is refused because the
  // argument is an int and no length letters are accepted.
  for (const auto& r : rows) {
    SCOPED_TRACE(r.format);
    std::string out;
    EXPECT_EQ(script_tools::format_serial(r.format, r.n, r.width, r.alignment, &out), r.rc);
    // On an error the output is never written, so it is compared only for the rows that succeed.
    if (r.rc == 0) {
      EXPECT_EQ(out, r.out);
    }
  }
}

// ---- The function picker's seed, order and help ----

TEST(ScriptSeedWords, SplitAtCaseAndDigitChanges) {
  // In "Base64Encode" the pair "e6" matches the first alternative and "4En" the second, which
  // gives two blanks. "lower" has no place to split and comes back as it is.
  const struct {
    const char* in;
    const char* out;
  } rows[] = {
      {"GetLastErrorMessage", "Get Last Error Message"},
      {"Base64Encode", "Base 64 Encode"},
      {"ReadLine2", "Read Line 2"},
      {"lower", "lower"},
      {"", ""},
  };
  for (const auto& r : rows) EXPECT_EQ(script_tools::split_seed_words(r.in), r.out) << r.in;
}

// Covers both sources of the seed. Finding no name is no error, so every row answers 0 and only
// the seed tells the cases apart.
TEST_F(ScriptTools, SeedFromCaretOrSelection) {
  const struct {
    const char* name;
    const char* line;
    int mode, start_column, end_column;  // mode 0: the caret at start_column
    const char* seed;
  } rows[] = {
      {"caret inside a word", "x = GetLastErrorMessage();", 0, 8, 0, "Get Last Error Message"},
      {"caret between two words takes the one before", "Base64Encode ReadLine2", 0, 12, 0, "Base 64 Encode"},
      {"caret at the end of the line", "ReadLine2", 0, 9, 0, "Read Line 2"},
      {"caret on punctuation after nothing", "a (", 0, 3, 0, ""},
      {"selected name", "call ReadLine2 now", 1, 5, 14, "Read Line 2"},
      {"selection with punctuation gives no seed", "a.b()", 1, 0, 5, ""},
  };
  // In "a (" the caret at 3 is the end of the line and the character before it is "(", so neither
  // side offers a word. In "a.b()" the first point already ends the selection's check with an
  // empty seed.
  for (const auto& r : rows) {
    SCOPED_TRACE(r.name);
    load(r.line);
    if (r.mode == 0) {
      caret(r.start_column, 0);
    } else {
      select(1, r.start_column, 0, r.end_column, 0);
    }
    // A leftover text, so that the rows expecting an empty seed prove it was cleared and not just
    // left alone.
    std::string seed = "old";
    EXPECT_EQ(script_tools::get_function_seed(&exchange, &seed), 0);
    EXPECT_EQ(seed, r.seed);
  }
  load("a\nb");
  select(1, 0, 0, 1, 1);
  std::string seed;
  // The answer 1 is neither success nor an error code: the message has been shown and the caller
  // should stop.
  EXPECT_EQ(script_tools::get_function_seed(&exchange, &seed), 1);
  EXPECT_EQ(last_box(), "Selected text must be a single line to use this function.");
}

// "Alpha" and "ALPHA" compare equal, so this order alone can't tell them apart. Two missing names
// are equal too, as a sort needs, and the row numbers play no part.
TEST(ScriptFunctionIndex, SortsIgnoringCaseMissingNamesLast) {
  script_function_entry_s a{5, "beta", ""}, b{6, "Alpha", ""}, c{7, nullptr, ""}, d{8, "ALPHA", ""};
  EXPECT_LT(script_tools::insert_function_sort(&b, &a), 0);
  EXPECT_GT(script_tools::insert_function_sort(&a, &b), 0);
  EXPECT_EQ(script_tools::insert_function_sort(&b, &d), 0);
  EXPECT_GT(script_tools::insert_function_sort(&c, &a), 0);
  EXPECT_EQ(script_tools::insert_function_sort(&c, &c), 0);
}

TEST_F(ScriptTools, HelpTopicsGoToTheHost) {
  const std::string folder = ::testing::TempDir();
  auto write = [&](const char* name, const char* body) {
    const std::string path = folder + name;
    // The temporary stream is closed at the end of this statement, so the file is complete before
    // it is read. Binary mode keeps the line ends as given.
    std::ofstream(path, std::ios::binary) << body;
    return path;
  };
  // This index has CR LF line ends and a bare "Index"; the next has plain LF and "Index:". Both
  // forms must be read alike.
  const std::string compiled = write("compiled.hxi", "Base: cadrel.chm\r\nIndex\r\nReadLine: func/readline.htm\r\n");
  const std::string web = write("web.hxi", "Base: https://help.example/cadrel/\nIndex:\nReadLine: readline.htm\n");
  const std::string no_index = write("no_index.hxi", "Base: cadrel.chm\nReadLine: readline.htm\n");

  EXPECT_EQ(script_tools::open_function_help(compiled.c_str(), "ReadLine"), ERROR_SOFT);  // no callback yet
  record->help_other = script_fake_help_other;
  EXPECT_EQ(script_tools::open_function_help(compiled.c_str(), "ReadLine"), 0);
  EXPECT_EQ(script_tools::open_function_help(web.c_str(), "ReadLine"), 0);
  // The file base is joined to its topic with "::/", while the web base, which ends in its own
  // slash, is joined directly.
  EXPECT_EQ(script_help_calls(),
            (std::vector<std::string>{"cadrel.chm::/func/readline.htm", "https://help.example/cadrel/readline.htm"}));
  // The file does hold a ReadLine line, but topics count only after an "Index" line.
  EXPECT_EQ(script_tools::open_function_help(no_index.c_str(), "ReadLine"), ERROR_SOFT);
  EXPECT_EQ(script_tools::open_function_help(compiled.c_str(), "readline"), ERROR_EOD);  // names compare exactly
  EXPECT_LT(script_tools::open_function_help((folder + "missing.hxi").c_str(), "ReadLine"), 0);
  // Still the two calls from above: none of the failures reached the host.
  EXPECT_EQ(script_help_calls().size(), 2u);
}

// ---- The function lookup table ----

// A sheet of rows below the five heading rows (the last of them "Level A"):
// each row category, sub-category, function, syntax, description.
void script_fill_sheet(data_sheet* sheet, const std::vector<std::vector<std::string>>& rows) {
  // Rows given here start at sheet row 5, so entry r of the list is row r + 5. "Level A" goes in
  // row 4, where find_level_a has to find it.
  sheet->initialize_sheet();
  sheet->set_sheet_size(5, static_cast<int>(rows.size()) + SCRIPT_TABLE_FIRST_ROW, 0);
  sheet->set_cell_text(0, 0, "Function Lookup Table");
  sheet->set_cell_text(4, 0, "Level A");
  for (size_t r = 0; r < rows.size(); ++r)
    for (size_t c = 0; c < rows[r].size(); ++c)
      sheet->set_cell_text(static_cast<int>(r) + SCRIPT_TABLE_FIRST_ROW, static_cast<int>(c), rows[r][c].c_str());
}

std::vector<std::string> script_sheet_rows(const data_sheet& sheet) {
  std::vector<std::string> rows;
  for (int r = SCRIPT_TABLE_FIRST_ROW; r < sheet.row_count; ++r) {
    std::string row;
    // Only category, sub-category and function are joined, so a category row reads "Strings||" and
    // a function row "||Upper". Syntax and description don't show in the comparison.
    for (int c = 0; c < 3; ++c) {
      char cell[128] = "";
      sheet.get_cell_text(r, c, cell, sizeof cell);
      row += (c ? "|" : "") + std::string(cell);
    }
    rows.push_back(row);
  }
  return rows;
}

// Knows every name but two, so the pruning tests don't depend on which functions the script engine
// has.
int script_known_for_test(const char* name) {
  return std::string(name) != "Gone" && std::string(name) != "AlsoGone" ? 1 : 0;
}

// Removal works upwards. "Gone" takes "Empty after" with it but "Strings" still has Upper;
// "AlsoGone" empties "Names" and then "Files". "Never filled" goes as well, though it never had a
// function.
TEST(ScriptFunctionTable, PruningRemovesUnknownFunctionsAndEmptyCategories) {
  data_sheet sheet;
  script_fill_sheet(&sheet, {
                                {"Strings", "", "", "", "Text functions"},
                                {"", "Case", "", "", ""},
                                {"", "", "Upper", "Upper(s)", "To capitals"},
                                {"", "Empty after", "", "", ""},
                                {"", "", "Gone", "Gone()", ""},
                                {"Files", "", "", "", ""},
                                {"", "Names", "", "", ""},
                                {"", "", "AlsoGone", "", ""},
                                {"Never filled", "", "", "", ""},
                                {"Last", "", "", "", ""},
                                {"", "Only", "", "", ""},
                                {"", "", "Lower", "Lower(s)", ""},
                            });
  ASSERT_EQ(script_tools::prune_function_table(&sheet, script_known_for_test), 0);
  EXPECT_EQ(script_sheet_rows(sheet), (std::vector<std::string>{"Strings||", "|Case|", "||Upper", "Last||", "|Only|",
                                                                 "||Lower"}));
  char level[16] = "";
  sheet.get_cell_text(4, 0, level, sizeof level);
  EXPECT_STREQ(level, "Level A");  // the heading rows stay
}

// Sorting ignores case, but dropping repeats doesn't: "writeLine" and "WriteLine" both stay, while
// the second "ReadLine" goes. That leaves four of the five names.
TEST(ScriptFunctionTable, IndexSortedIgnoringCaseEachNameOnce) {
  data_sheet sheet;
  script_fill_sheet(&sheet, {
                                {"A", "", "", "", ""},
                                {"", "b", "", "", ""},
                                {"", "", "writeLine", "", "second writer"},
                                {"", "", "ReadLine", "", "reader"},
                                {"", "", "WriteLine", "", "writer"},
                                {"", "", "ReadLine", "", "reader again"},
                                {"", "", "append", "", ""},
                            });
  script_function_index index;
  ASSERT_EQ(script_tools::build_function_index(&sheet, &index), 4);
  std::vector<std::string> names, descriptions;
  for (const auto& e : index.entries) {
    names.push_back(e.name);
    descriptions.push_back(e.description);
  }
  EXPECT_EQ(names, (std::vector<std::string>{"append", "ReadLine", "writeLine", "WriteLine"}));
  EXPECT_EQ(descriptions, (std::vector<std::string>{"", "reader", "second writer", "writer"}));
  // Of the two ReadLine rows the first is kept: entry 3 of the list, so sheet row 8.
  EXPECT_EQ(index.entries[1].row, SCRIPT_TABLE_FIRST_ROW + 3);
}

TEST_F(ScriptTools, InsertFunctionNeedsScriptSourceAndItsTable) {
  // A type other than SCRIPT_TOOLS_SCRIPT_TYPE; it is refused before any table is read.
  load("x = ReadLine2", 6401);
  caret(5, 0);
  script_tools tools;
  EXPECT_EQ(tools.insert_function(&exchange), ERROR_FUNCTION_NOT_SUPPORTED);
  EXPECT_EQ(last_box(), "Function library not available for this file type.");

  load("x = ReadLine2");
  caret(5, 0);
  script_tools::help_folder() = ::testing::TempDir() + "no_such_help_folder/";
  const int rc = tools.insert_function(&exchange);
  // The folder is shared by all tests, so it is cleared straight after the call, before an
  // expectation could end the test.
  script_tools::help_folder().clear();
  EXPECT_LT(rc, 0);
  char expected[160];
  // Built from the returned code, so the test checks that message and answer agree without fixing
  // which load error it is.
  std::snprintf(expected, sizeof expected, "Unable to load Function Lookup Table (0x%08X).", static_cast<unsigned>(rc));
  EXPECT_NE(last_box().find(expected), std::string::npos) << last_box();
  EXPECT_EQ(text(), "x = ReadLine2");

  // A selection over two lines ends the command before anything is read.
  script_boxes().clear();
  load("a\nb");
  select(1, 0, 0, 1, 1);
  // The seed's answer 1 turns into 0 here: the user has seen the message, and the caller has no
  // error to report.
  EXPECT_EQ(tools.insert_function(&exchange), 0);
  EXPECT_EQ(last_box(), "Selected text must be a single line to use this function.");
}

// The sheet as the program ships it, read from its file: the function the
// engine does not know goes, the one it knows stays; the command then gets
// as far as its dialog.
TEST_F(ScriptTools, LookupTableReadFromItsFileAndPruned) {
  const std::string folder = ::testing::TempDir() + "script_tools_help/";
  std::system(("mkdir -p '" + folder + "'").c_str());
  // The p attributes give the row and column numbers, so rows 0 to 3 can be left out. The file is
  // closed at the end of the statement, before it is loaded.
  std::ofstream(folder + "cadrel.flt", std::ios::binary)
      << "<?xml version=\"1.0\"?><xds>  <s cols=\"5\" rows=\"9\" size=\"80\" name=\"Functions\">"
         "<r p=\"4\"><c p=\"0\">Level A</c></r>"
         "<r p=\"5\"><c p=\"0\">General</c><c p=\"4\">General functions</c></r>"
         "<r p=\"6\"><c p=\"1\">Errors</c></r>"
         "<r p=\"7\"><c p=\"2\">GetLastErrorMessage</c><c p=\"3\">string = GetLastErrorMessage ( )</c></r>"
         "<r p=\"8\"><c p=\"2\">NoSuchFunctionAtAll</c></r></s></xds>";
  data_sheet sheet;
  ASSERT_EQ(script_tools::load_function_table((folder + "cadrel.flt").c_str(), &sheet), 0);
  // No test function was passed, so the script engine itself decided that NoSuchFunctionAtAll is
  // unknown.
  EXPECT_EQ(script_sheet_rows(sheet), (std::vector<std::string>{"General||", "|Errors|", "||GetLastErrorMessage"}));
  EXPECT_LT(script_tools::load_function_table((folder + "missing.flt").c_str(), &sheet), 0);

}

// ---- The function dialog's lists ----

class ScriptFunctionLists : public ::testing::Test {
 protected:
  void SetUp() override {
    // The strings fill rows 5 to 15. "Unlisted" in row 12 follows a row without a function, so the
    // walk through the categories misses it while the search, which uses the index, still finds
    // it.
    script_fill_sheet(&sheet, {
                                  {"Strings", "", "", "", "Text functions"},
                                  {"", "Case", "", "", "Changing case"},
                                  {"", "", "StringToUpper", "string = StringToUpper ( string )", "Capital letters"},
                                  {"", "", "StringToLower", "string = StringToLower(text)", "Small letters"},
                                  {"", "Parts", "", "", ""},
                                  {"", "", "GetStringSegment", "string = GetStringSegment ( s, a, b )", "A segment"},
                                  {"", "", "", "", "a row without a function ends the list"},
                                  {"", "", "Unlisted", "", ""},
                                  {"Files", "", "", "", "File functions"},
                                  {"", "Lines", "", "", ""},
                                  {"", "", "ReadLine", "string = ReadLine ( handle )", "Reads one line of a file"},
                              });
    script_tools::build_function_index(&sheet, &index);
  }
  // A search answers indexes into the sorted entries, not sheet rows. cells() below is for the
  // lists that do answer sheet rows, and the two must not be mixed.
  std::vector<std::string> names(const std::vector<int>& found) {
    std::vector<std::string> out;
    for (const int i : found) out.push_back(index.entries[static_cast<size_t>(i)].name);
    return out;
  }
  std::vector<std::string> cells(const std::vector<int>& rows, int column) {
    std::vector<std::string> out;
    for (const int row : rows) {
      char cell[128] = "";
      sheet.get_cell_text(row, column, cell, sizeof cell);
      out.push_back(cell);
    }
    return out;
  }
  data_sheet sheet;
  script_function_index index;
};

TEST_F(ScriptFunctionLists, SearchByWordsIgnoringCase) {
  const struct {
    const char* text;
    bool search_mode;
    std::vector<std::string> found;
  } rows[] = {
      {"", false, {}},
      {"St", true, {}},
      {"*", true, {"GetStringSegment", "ReadLine", "StringToLower", "StringToUpper", "Unlisted"}},
      {"*anything", true, {"GetStringSegment", "ReadLine", "StringToLower", "StringToUpper", "Unlisted"}},
      {"string", true, {"GetStringSegment", "StringToLower", "StringToUpper"}},
      {"string letters", true, {"StringToLower", "StringToUpper"}},
      {"string small letters", true, {"StringToLower"}},
      {"string small letters capital", true, {"StringToLower"}},  // a fourth word is not used
      {"line of file", true, {"ReadLine"}},
      {"nowhere", true, {}},
  };
  // Words may match in the name or the description, in any order: "line of file" finds ReadLine
  // through "Reads one line of a file". "string letters" leaves out GetStringSegment, described as
  // "A segment".
  for (const auto& r : rows) {
    SCOPED_TRACE(r.text);
    // Preset to the opposite of what is expected, so a search that forgets to set the mode fails.
    bool mode = !r.search_mode;
    EXPECT_EQ(names(script_tools::search_functions(index, r.text, &mode)), r.found);
    EXPECT_EQ(mode, r.search_mode);
  }
}

// Walks down as the dialog does, each list starting from a row of the one before. The list under
// "Parts" stops at the empty row 11 and so holds one function.
TEST_F(ScriptFunctionLists, CategoryWalkAndOutput) {
  const int level_a = script_tools::find_level_a(&sheet);
  ASSERT_EQ(level_a, 4);
  const std::vector<int> categories = script_tools::list_categories(&sheet, level_a);
  EXPECT_EQ(cells(categories, SCRIPT_COLUMN_CATEGORY), (std::vector<std::string>{"Strings", "Files"}));
  const std::vector<int> subs = script_tools::list_sub_categories(&sheet, categories[0]);
  EXPECT_EQ(cells(subs, SCRIPT_COLUMN_SUB_CATEGORY), (std::vector<std::string>{"Case", "Parts"}));
  EXPECT_EQ(cells(script_tools::list_functions(&sheet, subs[0]), SCRIPT_COLUMN_FUNCTION),
            (std::vector<std::string>{"StringToUpper", "StringToLower"}));
  EXPECT_EQ(cells(script_tools::list_functions(&sheet, subs[1]), SCRIPT_COLUMN_FUNCTION),
            (std::vector<std::string>{"GetStringSegment"}));
  // With nothing selected the row is -1, which gives an empty list and no read outside the sheet.
  EXPECT_TRUE(script_tools::list_sub_categories(&sheet, -1).empty());
  EXPECT_EQ(script_tools::find_level_a(nullptr), -1);

  const int upper = SCRIPT_TABLE_FIRST_ROW + 2, lower = SCRIPT_TABLE_FIRST_ROW + 3;
  EXPECT_EQ(script_tools::function_output(&sheet, upper, false), "StringToUpper");
  // The parameters run from the first "(" of the syntax and are joined to the name, so the blank
  // before the bracket is lost, as is the "string = " in front.
  EXPECT_EQ(script_tools::function_output(&sheet, upper, true), "StringToUpper( string )");
  EXPECT_EQ(script_tools::function_output(&sheet, lower, true), "StringToLower(text)");
  data_sheet wide;
  script_fill_sheet(&wide, {{"", "", "F", "F(" + std::string(400, 'x') + ")", ""}});
  // Name and parameters come to 403 characters here, and the result is cut to 256.
  EXPECT_EQ(script_tools::function_output(&wide, SCRIPT_TABLE_FIRST_ROW, true).size(), 256u);
}

// ---- The function dialog ----

void script_grid_notify(HWND dialog, int id, int code) {
  // Builds the message a control sends to its parent: the code in the high word, the id in the low
  // word, the handle in lParam. The tests send it after set_row_selection where the dialog has to
  // react, and it returns once that is done.
  win::SendMessageA(dialog, win::WM_COMMAND, (static_cast<WPARAM>(code) << 16) | static_cast<WPARAM>(id),
                    reinterpret_cast<LPARAM>(win::GetDlgItem(dialog, id)));
}
std::string script_dialog_text(HWND dialog, int id) {
  char text[1024] = "";
  win::GetDlgItemTextA(dialog, id, text, sizeof text);
  return text;
}
bool script_shown(HWND dialog, int id) { return win::IsWindowVisible(win::GetDlgItem(dialog, id)) != 0; }

// Runs insert_function with its dialog over a table and a help index written for each test. Ids
// used below: 201 the search box, 205 to 207 the category, sub-category and function grids, 208
// the search results, 301 the description.
class ScriptFunctionDialog : public ScriptTools {
 protected:
  void SetUp() override {
    ScriptTools::SetUp();
    // The process id keeps test processes that run side by side out of each other's folder, which
    // TearDown deletes.
    folder = ::testing::TempDir() + "script_tools_dialog_" + std::to_string(platform::current_process_id()) + "/";
    std::system(("mkdir -p '" + folder + "'").c_str());
    std::ofstream(folder + "cadrel.flt", std::ios::binary)
        << "<?xml version=\"1.0\"?><xds>  <s cols=\"5\" rows=\"12\" size=\"80\" name=\"Functions\">"
           "<r p=\"4\"><c p=\"0\">Level A</c></r>"
           "<r p=\"5\"><c p=\"0\">General</c><c p=\"4\">General functions</c></r>"
           "<r p=\"6\"><c p=\"1\">Errors</c><c p=\"4\">Errors and their texts</c></r>"
           "<r p=\"7\"><c p=\"2\">GetLastErrorMessage</c><c p=\"3\">string = GetLastErrorMessage ( )</c>"
           "<c p=\"4\">The text of the last error</c></r>"
           "<r p=\"8\"><c p=\"2\">GetLastError</c><c p=\"3\">int = GetLastError ( )</c>"
           "<c p=\"4\">The code of the last error</c></r>"
           "<r p=\"9\"><c p=\"0\">Files</c></r>"
           "<r p=\"10\"><c p=\"1\">Reading</c></r>"
           "<r p=\"11\"><c p=\"2\">ReadLine</c><c p=\"3\">string = ReadLine ( handle )</c>"
           "<c p=\"4\">Reads one line</c></r></s></xds>";
    std::ofstream(folder + "cadrel.hxi", std::ios::binary)
        << "Base: cadrel.chm\nIndex\nReadLine: functions/readline.htm\n";
    script_tools::help_folder() = folder;
    // The options are shared by all tests and are set anew here, so one test's choice can't carry
    // over. Auto-fill, parameters and help start off.
    insert_func_page::options() = insert_func_options_s{true, false, false, false};
  }
  void TearDown() override {
    script_tools::help_folder().clear();
    std::system(("rm -rf '" + folder + "'").c_str());
    ScriptTools::TearDown();
  }
  // Each action is one step for the "Function Select" dialog, run in order. A test that expects OK
  // to be refused passes a second action to close the dialog.
  int run_insert(std::vector<std::function<void(HWND)>> actions) {
    modal_steps::reset();
    for (auto& a : actions) modal_steps::driver().steps.push_back({"Function Select", std::move(a)});
    return modal_steps::run_queued([&] {
      script_tools tools;
      return tools.insert_function(&exchange);
    }, SCRIPT_DIALOGS);
  }
  std::string folder;
};

TEST_F(ScriptFunctionDialog, SearchAndSelectInsertsAtTheCaret) {
  insert_func_page::options() = insert_func_options_s{true, true, true, false};  // auto-fill, parameters
  load("x = ;");
  // The caret stands between a blank and ";", so neither side gives a word and the search box
  // starts empty even with auto-fill on.
  caret(4, 0);
  std::string seeded;
  int all = -1, three_words = -1, two_characters = -1;
  bool grids_hidden = false;
  const int rc = run_insert({[&](HWND w) {
    seeded = script_dialog_text(w, 201);
    // Setting the text runs the search at once, so the row count can be read on the next line.
    win::SetDlgItemTextA(w, 201, "*");
    all = dc_ctrl::get_row_count(w, 208);
    grids_hidden = script_shown(w, 208) && !script_shown(w, 205) && !script_shown(w, 207);
    win::SetDlgItemTextA(w, 201, "Ge");
    two_characters = dc_ctrl::get_row_count(w, 208);
    // Both GetLastError functions contain "last" and "error", but only the description of
    // GetLastErrorMessage contains "text", so one row is left.
    win::SetDlgItemTextA(w, 201, "text last error");
    three_words = dc_ctrl::get_row_count(w, 208);
    dc_ctrl::set_row_selection(w, 208, 0);
    win::PostMessageA(w, win::WM_COMMAND, win::IDOK, 0);
  }});
  EXPECT_EQ(rc, 0);
  EXPECT_EQ(seeded, "");  // the caret followed no word
  EXPECT_EQ(all, 3);
  EXPECT_TRUE(grids_hidden);
  EXPECT_EQ(two_characters, 0);
  EXPECT_EQ(three_words, 1);
  EXPECT_EQ(text(), "x = GetLastErrorMessage( );");
  expect_one_undo_step("x = ;");
}

TEST_F(ScriptFunctionDialog, SeedFillsTheSearchAndCategoriesWalkDown) {
  insert_func_page::options() = insert_func_options_s{true, true, false, false};  // auto-fill only
  load("x = ReadLine");
  // Column 12 is the end of the line, so the seed comes from the word that ends there.
  caret(12, 0);
  std::string seeded, description, syntax_shown;
  int sub_rows = -1, function_rows = -1, categories = -1;
  bool sub_enabled_before = true, found_back = false;
  const int rc = run_insert({[&](HWND w) {
    seeded = script_dialog_text(w, 201);
    // Clearing the search leaves search mode, and the category grids come back in place of the
    // results.
    win::SendMessageA(w, win::WM_COMMAND, 202, reinterpret_cast<LPARAM>(win::GetDlgItem(w, 202)));  // clear
    found_back = script_shown(w, 205) && !script_shown(w, 208);
    categories = dc_ctrl::get_row_count(w, 205);
    // Read before a category is chosen: until then there is nothing to list, and the grid is
    // disabled.
    sub_enabled_before = win::IsWindowEnabled(win::GetDlgItem(w, 206)) != 0;
    dc_ctrl::set_row_selection(w, 205, 1);
    script_grid_notify(w, 205, DCN_SELECT_CHANGE);
    sub_rows = dc_ctrl::get_row_count(w, 206);
    dc_ctrl::set_row_selection(w, 206, 0);
    script_grid_notify(w, 206, DCN_SELECT_CHANGE);
    // Field 301 serves every grid, so it is read here, before choosing a function replaces its
    // text.
    description = script_dialog_text(w, 301);
    function_rows = dc_ctrl::get_row_count(w, 207);
    dc_ctrl::set_row_selection(w, 207, 0);
    script_grid_notify(w, 207, DCN_SELECT_CHANGE);
    syntax_shown = script_dialog_text(w, 301);
    win::PostMessageA(w, win::WM_COMMAND, win::IDOK, 0);
  }});
  EXPECT_EQ(rc, 0);
  EXPECT_EQ(seeded, "Read Line");
  EXPECT_TRUE(found_back);
  EXPECT_EQ(categories, 2);
  EXPECT_FALSE(sub_enabled_before);
  EXPECT_EQ(sub_rows, 1);
  EXPECT_EQ(function_rows, 1);
  EXPECT_EQ(description, "");  // "Reading" has no description
  EXPECT_EQ(syntax_shown, "string = ReadLine ( handle )\r\nReads one line");
  EXPECT_EQ(text(), "x = ReadLineReadLine");  // without parameters, at the caret
}

// OK without a chosen row shows the message and leaves the dialog open, so a second step has to
// cancel it.
TEST_F(ScriptFunctionDialog, SelectWithoutAFunctionAsksForOne) {
  load("x");
  caret(1, 0);
  const int rc = run_insert({[&](HWND w) { win::PostMessageA(w, win::WM_COMMAND, win::IDOK, 0); },
                             [&](HWND w) { win::PostMessageA(w, win::WM_COMMAND, win::IDCANCEL, 0); }});
  EXPECT_EQ(rc, ERROR_CANCEL);
  EXPECT_EQ(last_box(), "Select a function to continue.");
  EXPECT_EQ(text(), "x");
}

TEST_F(ScriptFunctionDialog, DisplayHelpOpensTheTopicThroughTheHost) {
  insert_func_page::options() = insert_func_options_s{true, false, false, true};  // help on
  record->help_other = script_fake_help_other;
  load("x");
  caret(1, 0);
  const int rc = run_insert({[&](HWND w) {
    win::SetDlgItemTextA(w, 201, "read");
    dc_ctrl::set_row_selection(w, 208, 0);
    // The help opens on this change of row and not on OK, which is why the test can cancel and
    // still expect the call.
    script_grid_notify(w, 208, DCN_SELECT_CHANGE);
    win::PostMessageA(w, win::WM_COMMAND, win::IDCANCEL, 0);
  }});
  EXPECT_EQ(rc, ERROR_CANCEL);
  EXPECT_EQ(script_help_calls(), (std::vector<std::string>{"cadrel.chm::/functions/readline.htm"}));
}

// The keys go to the search box, which keeps the focus while typing, and move the row in grid 208.
// The sorted results are GetLastError, GetLastErrorMessage and ReadLine, so down, down, up from
// row 0 ends at row 1.
TEST_F(ScriptFunctionDialog, UpAndDownInTheSearchBoxMoveTheResults) {
  load("x");
  caret(1, 0);
  auto key = [](HWND w, int code) {
    win::SendMessageA(win::GetDlgItem(w, 201), win::WM_KEYDOWN, static_cast<WPARAM>(code), 1);
  };
  // Start values that are neither a row nor -1, so a step that never ran can't pass for a result.
  int first = -2, second = -2, back = -2;
  std::string typed, shown;
  const int rc = run_insert({[&](HWND w) {
    win::SetDlgItemTextA(w, 201, "*");
    dc_ctrl::set_row_selection(w, 208, 0);
    key(w, win::VK_DOWN);
    first = dc_ctrl::get_row_selection(w, 208);
    key(w, win::VK_DOWN);
    second = dc_ctrl::get_row_selection(w, 208);
    key(w, win::VK_UP);
    back = dc_ctrl::get_row_selection(w, 208);
    typed = script_dialog_text(w, 201);
    // No notification is sent in this test, so the text shows that the keys themselves also update
    // the description.
    shown = script_dialog_text(w, 301);
    win::PostMessageA(w, win::WM_COMMAND, win::IDOK, 0);
  }});
  EXPECT_EQ(rc, 0);
  EXPECT_EQ(first, 1);
  EXPECT_EQ(second, 2);
  EXPECT_EQ(back, 1);
  EXPECT_EQ(typed, "*");
  EXPECT_EQ(shown, "string = GetLastErrorMessage ( )\r\nThe text of the last error");
  EXPECT_EQ(text(), "xGetLastErrorMessage");
}

}  // namespace
