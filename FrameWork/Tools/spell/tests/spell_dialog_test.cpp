// The Spelling dialog offscreen, driven through its buttons with a watchdog
// on every wait: Change and Change All in plain text and HTML (one undo step
// each), Undo showing the old word again, Ignore All and Add, the end of the
// check, following a second edit window, and the options page's five bits.
#include <gtest/gtest.h>

#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <map>
#include <string>
#include <vector>

#include "FrameWork/Support/core/mb.h"
#include "FrameWork/Support/core/result_codes.h"
#include "FrameWork/Support/documents/edit_data_exchange.h"
#include "FrameWork/Support/documents/mapped_data.h"
#include "FrameWork/Support/strings/text_find.h"
#include "FrameWork/Support/ui/dialog.h"
#include "FrameWork/Tools/spell/sc_dialog.h"
#include "FrameWork/Tools/spell/spell_check.h"
#include "FrameWork/Tools/spell/tests/spell_test_support.h"
#include "Platform/user_interface.h"
#include "Platform/win/controls.h"
#include "Platform/win/message.h"
#include "Platform/win/tests/modal_steps.h"
#include "Platform/win/window.h"

namespace {

using namespace spell_messages;

// ---- A small edit window of the test's own ----

struct edit_window_s {
  // Stays null until make_edit_window fills it in. The pointer is borrowed: the exchange belongs
  // to the test and must outlive the window's entry.
  edit_data_exchange* exchange = nullptr;
  // Kept flat, two ints for each message, so the last column heard is at size() - 2 and its line
  // at size() - 1.
  std::vector<int> carets;       // column, line pairs
  std::vector<edit_area_s> selects;
  int done_count = 0;
};

// Keyed by window handle and shared by the whole process, so an entry has to be erased when its
// window goes. References to a state stay valid while other windows are added, because std::map
// does not move its nodes.
std::map<HWND, edit_window_s>& edit_windows() {
  static std::map<HWND, edit_window_s> windows;
  return windows;
}

// Plays the part of a real editor: it hands out the exchange and writes down what the checker asks
// of it. A window without an entry goes to the default procedure. That covers the messages sent
// while CreateWindowExA is still running, before make_edit_window has stored the new handle.
LRESULT edit_window_procedure(HWND window, UINT message, WPARAM word, LPARAM pointer) {
  auto found = edit_windows().find(window);
  if (found == edit_windows().end()) return win::DefWindowProcA(window, message, word, pointer);
  edit_window_s& state = found->second;
  switch (message) {
    case WM_EDIT_GET_EDX: return reinterpret_cast<LRESULT>(state.exchange);
    case WM_EDIT_SET_CARET_POS: {
      const int* at = reinterpret_cast<const int*>(pointer);
      state.carets.push_back(at[0]);
      state.carets.push_back(at[1]);
      return 0;
    }
    case WM_EDIT_SELECT:
      // The area is copied, so a test can look at it after the sender's own structure is gone.
      state.selects.push_back(*reinterpret_cast<const edit_area_s*>(pointer));
      return 0;
    // Closing the check is left to the edit window, as the answer to this message. Tests that wait
    // for done_count to reach 1 can therefore expect cur_spell to be null right afterwards.
    case WM_SPELL_CHECK_DONE:
      ++state.done_count;
      spell_check::close();
      return 0;
    default: return win::DefWindowProcA(window, message, word, pointer);
  }
}

HWND make_edit_window(edit_data_exchange* exchange) {
  // The static initializer runs once in the process, so the window class is registered a single
  // time however many windows the tests make.
  static const bool registered = [] {
    win::WNDCLASSEXA kind{};
    kind.cbSize = sizeof kind;
    kind.lpfnWndProc = &edit_window_procedure;
    kind.lpszClassName = "spell_test_edit_window";
    win::RegisterClassExA(&kind);
    return true;
  }();
  (void)registered;
  HWND window = win::CreateWindowExA(0, "spell_test_edit_window", "", 0, 0, 0, 10, 10, win::HWND_MESSAGE, nullptr,
                                     nullptr, nullptr);
  edit_windows()[window].exchange = exchange;
  // run_check is given only the exchange, so the exchange has to carry the handle of the window it
  // speaks for.
  exchange->window = window;
  return window;
}

// Dispatches messages until the test holds or the watchdog's time is up.
template <class Done>
bool pump_until(Done done, int milliseconds = 4000) {
  // A steady clock keeps the time limit right even if the system time is changed during a run.
  const auto end = std::chrono::steady_clock::now() + std::chrono::milliseconds(milliseconds);
  while (std::chrono::steady_clock::now() < end) {
    win::MSG message{};
    // PeekMessageA returns at once on an empty queue, where GetMessageA would block and the
    // deadline would not be looked at again.
    while (win::PeekMessageA(&message, nullptr, 0, 0, win::PM_REMOVE)) {
      win::TranslateMessage(&message);
      win::DispatchMessageA(&message);
    }
    if (done()) return true;
  }
  // Asked once more after the deadline, so a condition that came true at the last moment still
  // counts.
  return done();
}

std::vector<std::string>& boxes() {
  static std::vector<std::string> shown;
  return shown;
}

// Stands in for the message box: it keeps the text and answers OK immediately, so no test waits
// for a person to press a button.
int record_box(mb::mb_control_s* box) {
  boxes().push_back(box->text);
  return mb::IDOK;
}

std::string line_of(mapped_data& document, int line) {
  // read_line is told no buffer size, so the buffer must be large enough for whatever line it
  // copies. At 0x100002 bytes it is one mebibyte plus two, which is why it is on the heap.
  std::vector<char> text(0x100002, 0);
  int length = 0;
  EXPECT_GE(document.read_line(line, text.data(), &length), 0);
  // A negative length would turn into a huge size_t, so it is raised to zero and gives an empty
  // string.
  return std::string(text.data(), static_cast<size_t>(std::max(length, 0)));
}

// One document in one edit window, with the check started at the caret.
struct open_document_s {
  // Declared before the exchange that is set up from it, so it is destroyed after the exchange.
  mapped_data document;
  edit_data_exchange exchange;
  HWND window = nullptr;

  // The steps depend on each other: the lines go in before the exchange is set up from the
  // document, and the window needs the exchange before it can be registered. A failing ASSERT
  // returns from this function only, not from the test that called it.
  void open(const std::vector<std::string>& lines, bool html) {
    ASSERT_EQ(document.map_new(MD_MAP_SILENT | MD_MAP_UNDO, 0, 0), 0);
    if (html) document.file_type = 0x00001901u;
    for (size_t i = 0; i < lines.size(); ++i)
      ASSERT_GE(document.insert_line(static_cast<int>(i), lines[i].c_str()), 0);
    ASSERT_GE(exchange.setup_from_mapped_data(&document), 0);
    window = make_edit_window(&exchange);
    ASSERT_GE(document.register_window(window), 0);
    exchange.caret_column = exchange.caret_line = 0;
  }
  // The window is null if open stopped early, and then there is nothing to take down. Otherwise
  // the document forgets the window first, and the map entry goes before DestroyWindow, so
  // messages sent during destruction reach the default procedure and not a state that is about to
  // vanish.
  ~open_document_s() {
    if (window != nullptr) {
      document.remove_window(window);
      edit_windows().erase(window);
      win::DestroyWindow(window);
    }
  }
};

class spell_dialog_fixture : public ::testing::Test {
 protected:
  // The last argument 0 means do not overwrite, so a platform already chosen in the environment
  // wins over offscreen.
  static void SetUpTestSuite() { setenv("QT_QPA_PLATFORM", "offscreen", 0); }
  // The options, the current run and the recorded boxes are all static, so each test has to start
  // by putting them back to a known state.
  void SetUp() override {
    platform::ui_set_quiet(true);
    mb::set_dialog_runner(record_box);
    boxes().clear();
    spell_check::opt_flags = SPELL_DEFAULT_OPTIONS;
  }
  // Also ends a check that a test left running, for instance after an early return from a failed
  // ASSERT, so it cannot reach into the next test.
  void TearDown() override {
    spell_check::close();
    mb::set_dialog_runner(nullptr);
  }

  // Null while no dialog or no first page exists. shown_word then gives an empty string and click
  // fails its ASSERT.
  static HWND page() {
    return spell_check::dlg != nullptr && spell_check::dlg->pages[0] != nullptr ? spell_check::dlg->pages[0]->hw_page
                                                                                : nullptr;
  }
  static std::string shown_word() {
    char text[256] = {};
    if (page() != nullptr) win::GetDlgItemTextA(page(), sc_dialog::ID_WORD, text, sizeof text);
    return text;
  }
  // Clicks a button of the page with the replacement typed in, and lets
  // the click be handled.
  static void click(int id, const char* replacement = nullptr) {
    // The replacement is set before the click is posted, so it is already in the field when the
    // button is handled. A failed ASSERT leaves only this helper, and the calling test goes on.
    ASSERT_NE(page(), nullptr);
    if (replacement != nullptr) win::SetDlgItemTextA(page(), sc_dialog::ID_SUGGESTIONS, replacement);
    win::PostMessageA(page(), win::WM_COMMAND, static_cast<WPARAM>(id), 0);
    // The condition is never true, so this pumps for the full 120 milliseconds. That also gives
    // messages posted by the click handler itself time to be handled.
    pump_until([] { return false; }, 120);
  }

  // As a fixture member it is built before SetUp and destroyed after TearDown, so the dictionaries
  // are there for the whole check, its closing included.
  spell_test::dictionary_folder dictionaries;
};

TEST_F(spell_dialog_fixture, ChangeAllFollowsTheCaseOfEachOccurrenceInOneUndoStep) {
  open_document_s open;
  open.open({"Teh cat sat.", "teh dog, Teh end. TEH sat (teh)."}, false);
  // run_check returns with the first mistake already on the page, which is why the word can be
  // read without pumping.
  ASSERT_EQ(spell_check::run_check(&open.exchange), 0);
  EXPECT_EQ(shown_word(), "Teh");
  click(sc_dialog::ID_CHANGE_ALL, "The");
  EXPECT_EQ(line_of(open.document, 0), "The cat sat.");
  // One replacement, typed as "The", takes three forms: "teh" becomes "the", "Teh" becomes "The"
  // and "TEH" becomes "THE". The comma and the parentheses around the words stay as they were.
  EXPECT_EQ(line_of(open.document, 1), "the dog, The end. THE sat (the).");
  // No mistake is left: the end is shown and the window told, which ends
  // the check.
  EXPECT_TRUE(pump_until([&] { return edit_windows()[open.window].done_count == 1; }));
  EXPECT_EQ(boxes(), (std::vector<std::string>{"Spell Check Complete."}));
  EXPECT_EQ(spell_check::cur_spell, nullptr);
  // The whole change is one undo step.
  ASSERT_EQ(open.document.undo(1, nullptr), 0);
  // A single undo(1) has to bring back both lines, although the change touched five words on two
  // of them.
  EXPECT_EQ(line_of(open.document, 0), "Teh cat sat.");
  EXPECT_EQ(line_of(open.document, 1), "teh dog, Teh end. TEH sat (teh).");
}

TEST_F(spell_dialog_fixture, UndoRightAfterAChangeShowsTheOldWordAgain) {
  open_document_s open;
  open.open({"the catt sat dogg"}, false);
  ASSERT_EQ(spell_check::run_check(&open.exchange), 0);
  EXPECT_EQ(shown_word(), "catt");
  // The edit window was shown the word.
  const edit_window_s& heard = edit_windows()[open.window];
  ASSERT_GE(heard.carets.size(), 2u);
  // In "the catt sat dogg" the word starts at column 4 and fills columns 4 to 7. The end of the
  // selection below is 8, one past the last letter.
  EXPECT_EQ(heard.carets[heard.carets.size() - 2], 4);
  ASSERT_FALSE(heard.selects.empty());
  EXPECT_EQ(heard.selects.back().end_x, 8);
  // Nothing has been changed yet, so there is nothing to undo. The button comes on after the
  // Change and goes off again once that one step has been taken back.
  EXPECT_FALSE(win::IsWindowEnabled(win::GetDlgItem(page(), sc_dialog::ID_UNDO)));

  click(sc_dialog::ID_CHANGE, "cat");
  EXPECT_EQ(line_of(open.document, 0), "the cat sat dogg");
  EXPECT_EQ(shown_word(), "dogg");
  EXPECT_TRUE(win::IsWindowEnabled(win::GetDlgItem(page(), sc_dialog::ID_UNDO)));
  click(sc_dialog::ID_UNDO);
  EXPECT_EQ(line_of(open.document, 0), "the catt sat dogg");
  EXPECT_EQ(shown_word(), "catt");
  EXPECT_FALSE(win::IsWindowEnabled(win::GetDlgItem(page(), sc_dialog::ID_UNDO)));
}

// The replacement goes in where the word began, and tags that stood between its letters are kept,
// in order, behind it. In the first row the letters c, a, t, t become "cat" followed by the now
// empty bold pair. The replacement is plain text, so its ampersand must be escaped, and a > inside
// a quoted value must not be taken for the end of a tag.
TEST_F(spell_dialog_fixture, HtmlChangesKeepTheTagsAndWriteEntities) {
  struct case_s {
    const char* what;
    std::string line, replacement, expected;
  } cases[] = {
      {"bold inside the word follows the corrected word", "<p>The c<b>a</b>tt sat</p>", "cat",
       "<p>The cat<b></b> sat</p>"},
      {"an ampersand is written as an entity", "<p>the qqzx sat</p>", "A&B", "<p>the A&amp;B sat</p>"},
      {"quoted values are copied whole", "<p>sa<span title=\"a>b\">t</span>t</p>", "sat",
       "<p>sat<span title=\"a>b\"></span></p>"},
  };
  for (const case_s& c : cases) {
    SCOPED_TRACE(c.what);
    open_document_s open;
    open.open({c.line}, true);
    ASSERT_EQ(spell_check::run_check(&open.exchange), 0);
    click(sc_dialog::ID_CHANGE, c.replacement.c_str());
    EXPECT_EQ(line_of(open.document, 0), c.expected);
    // Closed while this row's document and window still exist, so the next row starts a check of
    // its own.
    spell_check::close();
  }
}

// Change rewrites a word with tags inside it, but Change All passes over it: "<b>T</b>eh" stays
// although its letters read "Teh", while "teh" and "TEH" on the same line are corrected.
TEST_F(spell_dialog_fixture, HtmlChangeAllSkipsWordsWithMarkup) {
  open_document_s open;
  open.open({"<p>Teh cat</p>", "<p>teh <b>T</b>eh TEH</p>"}, true);
  ASSERT_EQ(spell_check::run_check(&open.exchange), 0);
  click(sc_dialog::ID_CHANGE_ALL, "The");
  EXPECT_EQ(line_of(open.document, 0), "<p>The cat</p>");
  EXPECT_EQ(line_of(open.document, 1), "<p>the <b>T</b>eh THE</p>");
}

TEST_F(spell_dialog_fixture, IgnoreAllAndAddDropAFinalPeriod) {
  open_document_s open;
  open.open({"qzvx sat pqwd zzqv"}, false);
  ASSERT_EQ(spell_check::run_check(&open.exchange), 0);
  ASSERT_NE(spell_check::cur_spell, nullptr);
  // The period is put on by hand, so the test does not depend on whether the walk would have kept
  // one.
  spell_check::cur_spell->word = "qzvx.";
  click(sc_dialog::ID_IGNORE_ALL);
  EXPECT_EQ(spell_check::is_on_ignore_list("qzvx"), 1);
  // The ignore list looks up exact text, so this shows that the stored entry is the form without
  // the period and not both forms.
  EXPECT_EQ(spell_check::is_on_ignore_list("qzvx."), 0);
  EXPECT_EQ(shown_word(), "pqwd");
  spell_check::cur_spell->word = "pqwd.";
  click(sc_dialog::ID_ADD);
  EXPECT_EQ(dictionary::is_string_in_dictionaries("pqwd", nullptr), 1);
  EXPECT_EQ(shown_word(), "zzqv");
  // This was the last mistake, so ignoring it reaches the end of the text and the window is told.
  click(sc_dialog::ID_IGNORE_ONCE);
  EXPECT_TRUE(pump_until([&] { return edit_windows()[open.window].done_count == 1; }));
}

TEST_F(spell_dialog_fixture, AFailedTransactionStopsTheChange) {
  open_document_s open;
  open.open({"catt dogg"}, false);
  ASSERT_EQ(spell_check::run_check(&open.exchange), 0);
  ASSERT_EQ(open.document.remove_window(open.window), 0);  // the document no longer knows the window
  // Called directly and not through the button, because the click would hide the return value.
  EXPECT_EQ(spell_check::cur_spell->change("cat", 1), ERROR_CONDITION);
  EXPECT_EQ(line_of(open.document, 0), "catt dogg");
  EXPECT_EQ(shown_word(), "catt");  // no next mistake was looked for
  // The failed call must not leave a transaction open behind it.
  EXPECT_EQ(open.document.get_open_transaction(), nullptr);
  // Registered again so that the removal in the destructor of open_document_s finds the window it
  // expects.
  ASSERT_GE(open.document.register_window(open.window), 0);
}

TEST_F(spell_dialog_fixture, CancelAndEmptyDocumentsEndTheCheck) {
  open_document_s open;
  open.open({"catt"}, false);
  ASSERT_EQ(spell_check::run_check(&open.exchange), 0);
  ASSERT_NE(page(), nullptr);
  win::PostMessageA(page(), win::WM_COMMAND, win::IDCANCEL, 0);
  EXPECT_TRUE(pump_until([&] { return spell_check::cur_spell == nullptr; }));
  // Cancel ends the check without announcing that it is complete.
  EXPECT_TRUE(boxes().empty());

  open_document_s empty;
  // With no lines there is nothing to check: run_check reports ERROR_CANCEL, yet the closing box
  // is still shown and the window is still told. The list below holds exactly one box, so the
  // cancelled check before it added none.
  empty.open({}, false);
  EXPECT_EQ(spell_check::run_check(&empty.exchange), ERROR_CANCEL);
  EXPECT_EQ(boxes(), (std::vector<std::string>{"Spell Check Complete."}));
  EXPECT_TRUE(pump_until([&] { return edit_windows()[empty.window].done_count == 1; }));
}

TEST_F(spell_dialog_fixture, SwapOrResetFollowsASecondWindow) {
  EXPECT_EQ(spell_check::swap_or_reset(static_cast<HWND>(nullptr)), 0);  // no run: nothing
  open_document_s first, second;
  first.open({"catt sat"}, false);
  second.open({"the dogg"}, false);
  ASSERT_EQ(spell_check::run_check(&first.exchange), 0);
  EXPECT_EQ(shown_word(), "catt");
  EXPECT_EQ(spell_check::swap_or_reset(second.window), 0);
  ASSERT_NE(spell_check::cur_spell, nullptr);
  // The running check has moved over: document, window and shown word all belong to the second
  // window, without another call to run_check.
  EXPECT_EQ(spell_check::cur_spell->document, &second.document);
  EXPECT_EQ(spell_check::cur_spell->window, second.window);
  EXPECT_EQ(shown_word(), "dogg");
  // A window that gives no exchange ends the check.
  HWND plain = win::CreateWindowExA(0, "spell_test_edit_window", "", 0, 0, 0, 10, 10, win::HWND_MESSAGE, nullptr,
                                    nullptr, nullptr);
  // This window has the test's class but no entry in the map, so its request for an exchange goes
  // to the default procedure, which answers 0. Ending the check this way still returns 0, so the
  // result alone does not tell a swap from a close.
  EXPECT_EQ(spell_check::swap_or_reset(plain), 0);
  EXPECT_EQ(spell_check::cur_spell, nullptr);
  EXPECT_EQ(spell_check::dlg, nullptr);
  win::DestroyWindow(plain);
}

TEST_F(spell_dialog_fixture, OptionsPageRoundTripsTheFiveBits) {
  // Bits 0 to 3 and bit 16. The rows below try none of them, the defaults, all, two low ones and
  // the high one alone.
  const uint32_t all_five = 0x1000F;
  for (uint32_t bits : {0u, SPELL_DEFAULT_OPTIONS, all_five, 0x3u, 0x10000u}) {
    SCOPED_TRACE(bits);
    sp_options_page options(bits, nullptr);
    ::dialog box;
    box.mode = ::dialog::PROPERTY_SHEET;
    box.hinstance = spell_check::instance();
    std::snprintf(box.caption, sizeof box.caption, "%s", "Spelling Options");
    box.pages[0] = &options;
    modal_steps::reset();
    std::vector<uint32_t> seen;
    modal_steps::driver().steps.push_back({"Spelling Options", [&](HWND sheet) {
                                             HWND window = options.hw_page;
                                             for (const sp_options_page::box_s& b : sp_options_page::boxes) {
                                               // Each box is read before it is flipped, so seen
                                               // holds what the page showed at first and OK stores
                                               // the opposite. Starting from 0x3, the page shows
                                               // 0x3 and leaves 0x1000C.
                                               const bool ticked = win::IsDlgButtonChecked(window, b.id) != 0;
                                               if (ticked) seen.push_back(b.bit);
                                               win::CheckDlgButton(window, b.id, ticked ? 0 : 1);
                                             }
                                             // Posted, not sent, so this step returns before the
                                             // sheet begins to close.
                                             win::PostMessageA(sheet, win::WM_COMMAND, win::IDOK, 0);
                                           }});
    // Shares no bit with the five. The ticks must therefore come from the value given to the
    // page's constructor, and the exact comparison at the end shows that OK replaces the whole
    // value and does not merge into it.
    spell_check::opt_flags = 0xABC00000u;
    modal_steps::run_queued([&] { return box.open(); });
    // The page is a local object of this test, so the dialog must no longer point to it when the
    // dialog is destroyed.
    box.pages[0] = nullptr;
    uint32_t shown = 0;
    for (uint32_t bit : seen) shown |= bit;
    EXPECT_EQ(shown, bits);
    EXPECT_EQ(spell_check::opt_flags.load(), bits ^ all_five);
  }
}

}  // namespace
