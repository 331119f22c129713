// The background spelling worker on test documents: marks written for the
// misspelt characters, the on-screen switch, typing driven through
// transactions with the word-end flag, an edit during a check, the stop
// protocol with a busy worker (its message, its bound, a detached worker),
// ignored-once characters, the misspelt count and the visible-line records.
#include <gtest/gtest.h>

#include <atomic>
#include <chrono>
#include <cstdlib>
#include <map>
#include <mutex>
#include <string>
#include <thread>
#include <vector>

#include "FrameWork/Support/core/app_record.h"
#include "FrameWork/Support/core/result_codes.h"
#include "FrameWork/Support/documents/edit_data_exchange.h"
#include "FrameWork/Support/documents/mapped_data.h"
#include "FrameWork/Support/strings/text_find.h"
#include "FrameWork/Tools/spell/bg_spell_check.h"
#include "FrameWork/Tools/spell/tests/spell_test_support.h"
#include "Platform/win/message.h"
#include "Platform/win/window.h"

namespace {

using clock_type = std::chrono::steady_clock;

// Takes the document's lock for the read, because the worker may be writing marks at the same
// time. A failed read that leaves the length at 0 gives an empty vector.
std::vector<uint32_t> marks_of(mapped_data& document, int line) {
  std::vector<char> text(0x100002, 0);
  std::vector<uint32_t> values(0x100002, 0);
  int length = 0;
  document.mutex_lock();
  document.read_line(line, text.data(), values.data(), &length);
  document.mutex_unlock();
  values.resize(static_cast<size_t>(std::max(length, 0)));
  return values;
}

// The columns of a line that carry the misspelt mark, as a string of 'x'
// and '.'.
std::string marked(mapped_data& document, int line) {
  std::string out;
  for (uint32_t value : marks_of(document, line)) out += (value & SPELL_MARK_MISSPELT) ? 'x' : '.';
  return out;
}

// Asks every 5 ms until the condition holds or the time is up. The last call after the deadline
// catches a condition that came true during the final sleep.
template <class Done>
bool wait_until(Done done, int milliseconds = 8000) {
  const auto end = clock_type::now() + std::chrono::milliseconds(milliseconds);
  while (clock_type::now() < end) {
    if (done()) return true;
    std::this_thread::sleep_for(std::chrono::milliseconds(5));
  }
  return done();
}

std::mutex status_lock;
std::vector<std::string>& status_texts() {
  static std::vector<std::string> texts;
  return texts;
}
// Stands in for the status bar callback; the text arrives as an untyped pointer to a C string and
// is copied under the lock.
int record_status(void* text) {
  std::lock_guard<std::mutex> hold(status_lock);
  status_texts().push_back(static_cast<const char*>(text));
  return 0;
}

// Atomic, because the repaint callback may run on another thread than the test that reads the
// count.
std::atomic<int> repaints{0};
void count_repaint(mapped_data*, int, int) { ++repaints; }

// Writes text over a stretch of a line in a transaction, as typing does.
void type_over(mapped_data& document, int column, int line, int end_column, const char* text) {
  // Replaces the columns from column up to end_column. With both equal nothing is replaced and the
  // text is inserted, which is how the tests type at the end of a line. A failed ASSERT here
  // returns from this helper only, not from the calling test.
  md_change_s change{};
  ASSERT_GE(document.transaction_open(nullptr, &change), 0);
  md_segment_s segment{};
  segment.region = edit_area_s{column, line, end_column, line};
  segment.text = const_cast<char*>(text);
  ASSERT_GE(document.write_segment(&segment), 0);
  document.transaction_close();
}

// Puts recording functions in place of the program's callbacks and puts the old ones back after
// each test. These hooks and switches are process-wide, so one left set would reach the workers of
// later tests.
class bg_spell_fixture : public ::testing::Test {
 protected:
  void SetUp() override {
    spell_check::opt_flags = SPELL_DEFAULT_OPTIONS;
    saved_manager = support::app()->edit_manager;
    saved_status = support::app()->sb_set_status;
    // Without a manager, update_views sends no message to views.
    support::app()->edit_manager = nullptr;
    support::app()->sb_set_status = record_status;
    bg_spell_check::repaint = count_repaint;
    repaints = 0;
    std::lock_guard<std::mutex> hold(status_lock);
    status_texts().clear();
  }
  void TearDown() override {
    bg_spell_check::before_write = nullptr;
    bg_spell_check::repaint = nullptr;
    // One test shortens the bound; the others rely on the full one.
    bg_spell_check::stop_polls = bg_spell_check::STOP_POLLS;
    support::app()->edit_manager = saved_manager;
    support::app()->sb_set_status = saved_status;
  }
  // Must come before run_bg_check, which takes the exchange set up here. The caret is put at the
  // document's start.
  void open(mapped_data& document, edit_data_exchange& exchange, const std::vector<std::string>& lines) {
    spell_test::fill(document, lines, false);
    ASSERT_GE(exchange.setup_from_mapped_data(&document), 0);
    exchange.caret_column = exchange.caret_line = 0;
  }
  // Waits until the worker has nothing left to check.
  static bool idle(mapped_data& document) {
    // A negative answer to the peek means that no dirty area is waiting.
    return wait_until([&] {
      md_dirty_area_s area{};
      return document.dirty_list_peek_next_item(0, &area) < 0;
    });
  }

  // A member of the fixture, so it exists before SetUp runs and until after TearDown, while the
  // test's workers look words up.
  spell_test::dictionary_folder dictionaries;
  void* saved_manager = nullptr;
  app_callback saved_status = nullptr;
};

TEST_F(bg_spell_fixture, MarksTheMisspeltCharactersAndStopsAtClose) {
  mapped_data document;
  edit_data_exchange exchange;
  open(document, exchange, {"the catt sat", "dogg on the mat"});
  ASSERT_EQ(bg_spell_check::run_bg_check(&exchange), 0);
  bg_spell_check* checker = bg_spell_check::of(&document);
  ASSERT_NE(checker, nullptr);
  EXPECT_EQ(document.background_slots[bg_spell_check::TASK_SLOT].context, checker);
  EXPECT_EQ(bg_spell_check::run_bg_check(&exchange), 0);  // one checker a document
  EXPECT_EQ(bg_spell_check::of(&document), checker);
  // The count is in characters, not words: four for "catt" and four for "dogg".
  ASSERT_TRUE(wait_until([&] { return checker->misspelt_count() == 8; }));
  EXPECT_EQ(marked(document, 0), "....xxxx....");
  EXPECT_EQ(marked(document, 1), "xxxx...........");
  EXPECT_GE(repaints.load(), 1);
  EXPECT_EQ(bg_spell_check::close(&document), 0);
  EXPECT_EQ(bg_spell_check::of(&document), nullptr);
  // Closing must also empty the task slot, which held the checker's address.
  EXPECT_EQ(document.background_slots[bg_spell_check::TASK_SLOT].context, nullptr);
  md_dirty_area_s area{};
  EXPECT_LT(document.dirty_list_peek_next_item(0, &area), 0);  // the list went with the checker
  EXPECT_EQ(bg_spell_check::close(&document), 0);              // nothing left to stop
}

TEST_F(bg_spell_fixture, OnScreenSpellingOffStartsNothing) {
  mapped_data document;
  edit_data_exchange exchange;
  open(document, exchange, {"catt"});
  // With the switch off, run_bg_check still reports success but creates no checker.
  spell_check::opt_flags = SPELL_DEFAULT_OPTIONS & ~SPELL_ON_SCREEN;
  EXPECT_EQ(bg_spell_check::run_bg_check(&exchange), 0);
  EXPECT_EQ(bg_spell_check::of(&document), nullptr);
  // A running checker keeps running when the switch goes off, until refreshed.
  spell_check::opt_flags = SPELL_DEFAULT_OPTIONS;
  ASSERT_EQ(bg_spell_check::run_bg_check(&exchange), 0);
  spell_check::opt_flags = SPELL_DEFAULT_OPTIONS & ~SPELL_ON_SCREEN;
  EXPECT_NE(bg_spell_check::of(&document), nullptr);
  // Refreshing with the switch off removes the running checker and makes no new one.
  EXPECT_EQ(bg_spell_check::refresh_bg_check(&exchange), 0);
  EXPECT_EQ(bg_spell_check::of(&document), nullptr);
}

TEST_F(bg_spell_fixture, TypingAWordAndASpaceIsCheckedAtOnce) {
  mapped_data document;
  edit_data_exchange exchange;
  open(document, exchange, {"the cat sat"});
  ASSERT_EQ(bg_spell_check::run_bg_check(&exchange), 0);
  bg_spell_check* checker = bg_spell_check::of(&document);
  ASSERT_TRUE(idle(document));
  std::this_thread::sleep_for(std::chrono::milliseconds(50));  // the worker waits
  // A count of 0 here shows that the 4 awaited below come from the typed word alone.
  EXPECT_EQ(checker->misspelt_count(), 0u);
  // The typing driver: "dogg" and a space, key by key, then the word end.
  const char* keys[] = {" ", "d", "o", "g", "g", " "};
  // "the cat sat" has 11 characters, so the first key goes in at its end and each later one a
  // column further on. The finished line has 17 columns, with "dogg" in 12 to 15.
  int column = 11;
  for (const char* key : keys) type_over(document, column, 0, column, key), ++column;
  // Sent once, after the last key, so the check need not wait for a pause in typing.
  bg_spell_check::set_word_end(&document);
  ASSERT_TRUE(wait_until([&] { return checker->misspelt_count() == 4; }));
  EXPECT_EQ(marked(document, 0), "............xxxx.");
  bg_spell_check::close(&document);
}

TEST_F(bg_spell_fixture, TheWaitEndsAtAWordEndOrAPauseNotBefore) {
  mapped_data document;
  spell_test::fill(document, {"x"}, false);
  // No worker is started for this checker: the test calls wait_for_pause on its own thread and
  // plays the typist from another.
  bg_spell_check checker(&document);
  // A word end signalled: the wait ends at once, well inside a slice.
  std::thread typist([&] {
    // The delay gives the wait below time to begin, so that the signal has a waiter to wake.
    std::this_thread::sleep_for(std::chrono::milliseconds(100));
    // Set before the signal, so the woken waiter already finds it.
    checker.word_end = true;
    document.background_condition()->signal_all();
  });
  const auto started = clock_type::now();
  EXPECT_EQ(checker.wait_for_pause(), bg_spell_check::WAIT_WORD_END);
  // Ending in less than one slice shows that the signal ended the wait and not a timeout.
  EXPECT_LT(clock_type::now() - started, std::chrono::milliseconds(bg_spell_check::WAIT_SLICE_MS));
  // The thread uses the checker and the document, and a std::thread must be joined before it is
  // destroyed.
  typist.join();
  // Keys without a word end: the wait lasts until typing pauses.
  checker.word_end = false;
  // Three signals 100 ms apart with the word-end flag clear: the wait has to outlast them and end
  // with WAIT_PAUSE.
  std::thread keys([&] {
    for (int i = 0; i < 3; ++i) {
      std::this_thread::sleep_for(std::chrono::milliseconds(100));
      document.background_condition()->signal_all();
    }
  });
  EXPECT_EQ(checker.wait_for_pause(), bg_spell_check::WAIT_PAUSE);
  keys.join();
  // A disabled checker does not wait.
  checker.enabled = false;
  EXPECT_EQ(checker.wait_for_pause(), bg_spell_check::WAIT_DISABLED);
}

// The edit made while the worker checks: on the first pass only.
std::atomic<int> hook_calls{0};
// Written by the hook on the worker's thread and read by the test, hence atomic.
std::atomic<bool> first_pass_left_no_marks{false};
// A plain pointer, so it has to be set before the worker starts.
mapped_data* edited_document = nullptr;
// The first call changes the text after the worker has read it and before it writes its marks. The
// second call, in the repeated pass, looks at what the first pass left behind.
void edit_during_check(bg_spell_check*) {
  const int call = ++hook_calls;
  if (call == 1) {
    type_over(*edited_document, 4, 0, 8, "cat");  // "catt" becomes "cat"
  } else if (call == 2) {
    bool clean = true;
    // One misspelt bit on the line is enough to make the result false.
    for (uint32_t value : marks_of(*edited_document, 0)) clean = clean && !(value & SPELL_MARK_MISSPELT);
    first_pass_left_no_marks = clean;
  }
}

TEST_F(bg_spell_fixture, AnEditDuringACheckWritesNoMarksAndTheAreaIsCheckedAgain) {
  mapped_data document;
  edit_data_exchange exchange;
  open(document, exchange, {"the catt sat dogg"});
  edited_document = &document;
  hook_calls = 0;
  // Installed before run_bg_check, or the first pass could go by without the edit.
  bg_spell_check::before_write = edit_during_check;
  ASSERT_EQ(bg_spell_check::run_bg_check(&exchange), 0);
  bg_spell_check* checker = bg_spell_check::of(&document);
  // Marks from the text as first read would count 8, for "catt" and "dogg"; after the edit just
  // the 4 of "dogg" remain.
  ASSERT_TRUE(wait_until([&] { return checker->misspelt_count() == 4; }))
      << checker->misspelt_count() << " " << marked(document, 0) << " calls " << hook_calls.load();
  EXPECT_TRUE(first_pass_left_no_marks.load());
  EXPECT_GE(checker->passes_given_up.load(), 1);
  // The edit shortened the line by one column, so "dogg" now begins at 12 instead of 13.
  EXPECT_EQ(marked(document, 0), "............xxxx");
  bg_spell_check::close(&document);
}

std::atomic<int> busy_for_ms{0};
void busy_worker(bg_spell_check*) {
  // Taking the value and leaving 0 does two things: a single pass sleeps, and the test can see
  // from the 0 that the worker has reached the hook.
  const int ms = busy_for_ms.exchange(0);
  if (ms > 0) std::this_thread::sleep_for(std::chrono::milliseconds(ms));  // deaf to the stop flag
}

TEST_F(bg_spell_fixture, ClosingABusyDocumentReportsTheWaitAndKeepsTheBound) {
  mapped_data document;
  edit_data_exchange exchange;
  open(document, exchange, {"the catt sat"});
  // Eight polls take 200 ms, so one takes 25 ms and the 80th comes at about 2000 ms. A worker busy
  // for 2600 ms is still running then, which makes the message appear.
  busy_for_ms = 2600;
  bg_spell_check::before_write = busy_worker;
  ASSERT_EQ(bg_spell_check::run_bg_check(&exchange), 0);
  ASSERT_TRUE(wait_until([] { return busy_for_ms.load() == 0; }));  // the worker is busy now
  const auto started = clock_type::now();
  EXPECT_EQ(bg_spell_check::close(&document), 0);
  // The extra 1000 ms is slack for a slow machine, on top of the 12500 ms bound.
  EXPECT_LT(clock_type::now() - started, std::chrono::milliseconds(12500 + 1000));
  std::lock_guard<std::mutex> hold(status_lock);
  ASSERT_FALSE(status_texts().empty());
  EXPECT_EQ(status_texts().front(), "Waiting for threads to close (10)");  // the 80th poll
}

TEST_F(bg_spell_fixture, AWorkerPastTheBoundIsLeftAloneWithItsChecker) {
  // Held by pointer so that the test can destroy the document while the worker is still asleep.
  auto document = std::make_unique<mapped_data>();
  edit_data_exchange exchange;
  open(*document, exchange, {"the catt sat"});
  // The bound of 200 ms runs out long before the 900 ms the worker sleeps, so close has to give up
  // on it.
  bg_spell_check::stop_polls = 8;  // 200 ms
  busy_for_ms = 900;
  bg_spell_check::before_write = busy_worker;
  ASSERT_EQ(bg_spell_check::run_bg_check(&exchange), 0);
  ASSERT_TRUE(wait_until([] { return busy_for_ms.load() == 0; }));
  const auto started = clock_type::now();
  EXPECT_EQ(bg_spell_check::close(document.get()), 0);
  // Returning within 800 ms shows that close did not wait for the worker to wake.
  EXPECT_LT(clock_type::now() - started, std::chrono::milliseconds(800));
  EXPECT_EQ(document->background_slots[bg_spell_check::TASK_SLOT].context, nullptr);  // cleared at once
  exchange.close();
  // From here the worker must not touch the document. The sleep below outlasts its 900 ms, so it
  // wakes while the test is still running and before the fixture takes its hooks and dictionaries
  // away.
  document.reset();
  // The worker wakes to a cleared flag and ends without the document.
  std::this_thread::sleep_for(std::chrono::milliseconds(1200));
}

TEST_F(bg_spell_fixture, IgnoredOnceCharactersAreNeverMarkedAndTheCountStaysAboveZero) {
  mapped_data document;
  edit_data_exchange exchange;
  open(document, exchange, {"catt dogg"});
  const edit_area_s catt{0, 0, 4, 0};
  // Done before a checker exists, so this call marks the characters and has no count to lower.
  ASSERT_EQ(spell_check::mnu_ignore_once(&document, &catt), 0);
  ASSERT_EQ(bg_spell_check::run_bg_check(&exchange), 0);
  bg_spell_check* checker = bg_spell_check::of(&document);
  // Only "dogg" is counted; the four characters of "catt" already carry the ignored-once bit.
  ASSERT_TRUE(wait_until([&] { return checker->misspelt_count() == 4; }));
  ASSERT_TRUE(idle(document));
  EXPECT_EQ(marked(document, 0), ".....xxxx");
  // Ignoring "dogg" once lowers the count by its characters, never below 0.
  const edit_area_s dogg{5, 0, 9, 0};
  // Columns 5 to 8 lower the count four times, from 4 to 0.
  ASSERT_EQ(spell_check::mnu_ignore_once(&document, &dogg), 0);
  EXPECT_EQ(checker->misspelt_count(), 0u);
  // One call more than there are marked characters: the count is unsigned and must stay at 0
  // instead of wrapping round.
  checker->lower_misspelt();
  EXPECT_EQ(checker->misspelt_count(), 0u);
  // A later check of the line leaves both words unmarked.
  type_over(document, 9, 0, 9, " ");
  bg_spell_check::set_word_end(&document);
  ASSERT_TRUE(idle(document));
  std::this_thread::sleep_for(std::chrono::milliseconds(100));
  // Ten columns, the last being the space typed at column 9.
  EXPECT_EQ(marked(document, 0), "..........");
  EXPECT_EQ(checker->misspelt_count(), 0u);
  bg_spell_check::close(&document);
}

// ---- Visible lines ----

std::map<HWND, const void*>& records() {
  static std::map<HWND, const void*> answers;
  return answers;
}

LRESULT view_procedure(HWND window, UINT message, WPARAM word, LPARAM pointer) {
  // The view answers with the address of its record. A window without an entry gets a null pointer
  // from the map, which stands for "no record".
  if (message == spell_messages::WM_GET_VISIBLE_LINES) return reinterpret_cast<LRESULT>(records()[window]);
  return win::DefWindowProcA(window, message, word, pointer);
}

TEST_F(bg_spell_fixture, RepaintsOnlyVisibleLinesByTheViewsRecord) {
  // The static initializer registers the window class once in the process, even when the test is
  // repeated.
  static const bool registered = [] {
    win::WNDCLASSEXA kind{};
    kind.cbSize = sizeof kind;
    kind.lpfnWndProc = &view_procedure;
    kind.lpszClassName = "spell_test_view";
    win::RegisterClassExA(&kind);
    return true;
  }();
  (void)registered;
  // The first field is the record's size, then come the first and last visible lines, both
  // inclusive. The view hands out this address, so the record has to outlive the window.
  const sc_visible_lines_s shown{24, 10, 20, {0, 0, 0}};
  const sc_visible_lines_s wrong_size{16, 10, 20, {0, 0, 0}};
  struct case_s {
    const char* what;
    bool has_view;
    const void* record;
    int first, last;
    bool visible;
  } cases[] = {
      {"inside", true, &shown, 12, 13, true},
      {"overlapping the top", true, &shown, 5, 10, true},
      {"below", true, &shown, 21, 30, false},
      {"above", true, &shown, 0, 9, false},
      {"a wrong size: every line counts", true, &wrong_size, 21, 30, true},
      {"no record: every line counts", true, nullptr, 500, 501, true},
      {"no view: every line counts", false, nullptr, 500, 501, true},
  };
  for (const case_s& c : cases) {
    SCOPED_TRACE(c.what);
    mapped_data document;
    spell_test::fill(document, {"x"}, false);
    HWND view = nullptr;
    if (c.has_view) {
      // A message-only window is enough, since it just has to answer a message and is never shown.
      view = win::CreateWindowExA(0, "spell_test_view", "", 0, 0, 0, 10, 10, win::HWND_MESSAGE, nullptr, nullptr,
                                  nullptr);
      // Entered before the window is registered with the document, so the answer is ready when it
      // is asked for.
      records()[view] = c.record;
      ASSERT_GE(document.register_window(view), 0);
    }
    bg_spell_check checker(&document);
    EXPECT_EQ(checker.lines_visible(c.first, c.last), c.visible);
    if (view != nullptr) {
      // The document lets go of the window before it is destroyed. The map entry goes too, so that
      // a later window given the same handle does not find an old record.
      document.remove_window(view);
      win::DestroyWindow(view);
      records().erase(view);
    }
  }
}

}  // namespace
