// On-screen spelling: one worker thread per open document checks the lines
// of the document's spelling dirty-area list and marks misspelt characters
// in its attribute words for the text view to draw. Started when a document
// is shown, restarted when the rules change, stopped when it closes.
#pragma once
#include <atomic>
#include <cstdint>
#include <memory>
#include <mutex>
#include <thread>

#include "FrameWork/Tools/spell/spell_check.h"

class edit_data_exchange;
struct md_dirty_area_s;

// A view's record of its visible lines (message 0x91A answers a pointer).
struct sc_visible_lines_s {
  uint32_t size;  // 24
  int32_t first_line;
  int32_t last_line;
  int32_t reserved[3];
};
static_assert(sizeof(sc_visible_lines_s) == 24, "the visible-line record is 24 bytes");

class bg_spell_check : public spell_check {
 public:
  // The document's background-task slot of spelling, and its dirty list.
  static constexpr int TASK_SLOT = 0;
  static constexpr int DIRTY_LIST = 0;
  // The stop protocol: polls of 25 ms, the first poll that reports.
  static constexpr int STOP_POLL_MS = 25;
  static constexpr int STOP_POLLS = 500;
  static constexpr int STOP_REPORT_FROM = 80;
  static constexpr int STOP_REPORT_EVERY = 20;
  // Waiting for a pause in typing.
  static constexpr int WAIT_SLICE_MS = 1500;
  static constexpr int WAIT_SIGNAL_CAP = 18;
  static constexpr int WAIT_SINCE_SLICE_MS = 1000;
  // Why a wait ended.
  enum wait_end : int { WAIT_DISABLED, WAIT_PAUSE, WAIT_WORD_END, WAIT_SIGNAL_CAP_REACHED, WAIT_SLOW_SIGNALS };

  explicit bg_spell_check(mapped_data* document);
  ~bg_spell_check() override;

  // Starts the document's worker when on-screen spelling is on: 0, or
  // ERROR_WINDOWS_API ORed with the error when the thread cannot start.
  static int run_bg_check(edit_data_exchange* exchange);
  // Stops and frees the document's checker, then starts a new one.
  static int refresh_bg_check(edit_data_exchange* exchange);
  // The document's close callback: stops and frees its checker; 0.
  static int close(mapped_data* document);
  // The worker; its exit code.
  static uint32_t check(bg_spell_check* checker);
  // The document's checker, or null.
  static bg_spell_check* of(const mapped_data* document);
  // The text view's word-end flag of a document: a typed word space or a
  // backspace; the worker then checks without waiting for a pause.
  static void set_word_end(mapped_data* document);

  // Waits on the document's background condition for a pause in typing.
  int wait_for_pause();
  // Checks the lines of one dirty area: 0 when done, 1 when the document
  // changed meanwhile (the area stays listed), or an error.
  int check_area(const md_dirty_area_s& area);
  // Whether any of the lines is visible in the document's first view (its
  // visible-line record, the default record when it has none).
  bool lines_visible(int first_line, int last_line);
  // An ignore-once lowers the count by one; never below 0.
  void lower_misspelt();
  uint32_t misspelt_count() const { return misspelt.load(); }

  std::atomic<bool> word_end{false};
  std::atomic<uint32_t> misspelt{0};
  std::atomic<bool> ended{false};
  // Passes over an area given up because the document changed meanwhile.
  std::atomic<int> passes_given_up{0};
  uint32_t exit_code = 0;
  std::thread thread;
  // The document's change counter and text-change count as the worker last
  // saw them.
  int32_t seen_change_counter = 0;
  uint64_t seen_text_changes = 0;
  // The first view of the document: unknown until looked up, -1 without one.
  HWND view = nullptr;
  bool view_known = false;
  sc_visible_lines_s default_record{24, 0, 0x7FFFFFFF, {0, 0, 0}};

  // Test seams: called on the worker before each conditional lock, and in
  // place of the repaint of checked lines (null: the edit manager's).
  using before_write_fn = void (*)(bg_spell_check* checker);
  using repaint_fn = void (*)(mapped_data* document, int first_line, int last_line);
  static std::atomic<before_write_fn> before_write;
  static std::atomic<repaint_fn> repaint;
  // Test seam: the stop protocol's number of polls (STOP_POLLS).
  static std::atomic<int> stop_polls;

  // Makes creating and registering a checker on a document atomic.
  static std::mutex mCreate;

 private:
  // Clears the misspelt marks of a line's attributes (not the ignored-once
  // characters); how many it cleared.
  int clear_marks(std::vector<uint32_t>* attributes);
  // The count after marks were written: added ones up (not past all ones),
  // removed ones down (not below 0).
  void count_written(int added, int removed);
  // Under the lock: whether the document is as the worker last saw it.
  bool lock_if_unchanged();
  void remember_counters();
  int read_attributes(int number, std::vector<uint32_t>* attributes);
  int write_attributes(int number, const std::vector<uint32_t>& attributes);
  void repaint_lines(int first_line, int last_line);
  bool stopping() const { return !enabled.load(); }
};
