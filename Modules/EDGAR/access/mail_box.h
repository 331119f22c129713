// The mailbox: the library's record of filings and of EDGAR's answers to
// them, kept per CIK as a list file in a mailbox folder that several
// computers may share, with the notice texts beside it and the pending
// entry files that hand entries to the Get Mail thread when the list is
// busy.
#pragma once
#include <atomic>
#include <condition_variable>
#include <cstdint>
#include <mutex>
#include <string>
#include <thread>
#include <vector>

#include "Platform/win_types.h"

class json;
class xStringPool;

// One entry: the same 444 bytes in memory, in the list file and in a
// pending entry file. Texts are NUL-terminated; the bytes after the
// terminator are zero in entries the library builds.
struct mail_entry_s {
  char form_type[32];
  char file[260];
  char date[21];  // "d-M-Y H:i", local time
  char status[16];
  char accession[21];
  char mode[16];
  char cik[11];
  char user[55];
  int32_t deleted;
  int32_t retain;
  int32_t has_message;
};
static_assert(sizeof(mail_entry_s) == 444, "a mailbox entry is 444 bytes on disk");

constexpr uint32_t MAIL_LIST_MARKER = 0x10101010;
constexpr uint32_t MAIL_PENDING_MARKER = 0x12131415;
constexpr uint32_t MAIL_LIST_VERSION = 2;
// The list is busy elsewhere (a sharing violation).
constexpr int MAIL_BUSY = static_cast<int>(0x85000020u);

// The "Flags" bits the mailbox reads.
constexpr uint32_t MAIL_FLAG_GLOBAL_MAILBOX = 0x10;
constexpr uint32_t MAIL_FLAG_DELETE_REMOVED = 0x40;

class mail_box {
 public:
  mail_box() = default;
  ~mail_box();
  mail_box(const mail_box&) = delete;
  mail_box& operator=(const mail_box&) = delete;

  // Loads the list of `cik` from the mailbox folder and holds its file
  // (readers allowed) until save. MAIL_BUSY when another holder has it.
  int open(int fail_if_busy, int create, int quiet);
  // Writes the list back when changed, closes it and saves the backlog.
  int save();
  // 1 when the list file changed on disk since it was last read.
  int is_changed();
  // The index of the entry with this accession number, or ERROR_EOD.
  int find_accession(const char* accession);
  // Adds or updates the entry with the same accession number; its index.
  int merge_entry(const mail_entry_s& entry);
  // The same for an entry read from a pending entry file.
  int add_pending_entry(const mail_entry_s& entry);
  // Writes the entry's pending entry file; 0 or the file error.
  int write_pending(const mail_entry_s& entry);
  // Merges the pending entry files of the "CIK" setting and deletes them.
  int process_pending();
  // Marks the entries of these indexes deleted and saves; ERROR_CANCEL
  // when the list is held by the Get Mail thread.
  int delete_entries(const std::vector<int>& indexes);
  // The short HTML summary of the newest entries ("Format: HTML; Size: 5;"
  // by default; "Class" names the table's class); ERROR_PARAMETER for a
  // format other than HTML.
  int get_list_as_html(xStringPool* pool, const char* parameters);

  // The "Mailbox" table tab of the information pane (mail_box_display.cpp).
  // Creates the tab once; ERROR_CANCEL when its window has gone.
  int set_up_display();
  // Reloads the table from the list, keeping the selection and the sort.
  int display();
  // Forgets a table window that has gone (and clears running); 0.
  int check_display();
  // Marks the selected rows' entries deleted, saves and reloads.
  int delete_selected();
  // 1 when the table exists and has a selected row.
  int can_delete_selected();

  // The table tab's window, its pop-up menu and the sort the user chose,
  // kept for the run.
  HWND table_window = nullptr;
  void* table_menu = nullptr;
  int sort_column = -1;
  int sort_direction = 0;
  // ---- Get Mail (mail_thread.cpp) ----
  // The API query list: accession numbers waiting for a status request,
  // at most 25 a request.
  int queue_query(const char* accession);
  int find_query(const char* accession);
  int drop_queried();
  // Queues the entries of the last 30 days that have no notice yet, the
  // gaps between the CIK's own numbers (once, through the backlog) and the
  // next six numbers after its highest.
  int queue_recent_numbers();
  // One status request of the EDGAR Next API for the queued numbers.
  int check_status_api();
  int read_status_response(json* reply);
  // Decodes a Base64 notice and stores it for entry `index`.
  int store_message(const char* base64, int index);
  // Stores a notice's text ("%s.txt", and "%s.htm" when enhanced pages are
  // on) in the mailbox folder and the filing's folder as "Flags" asks.
  int store_notice_text(std::string text, int index);
  // The folders whose "%s.txt" of entry `index` is still to be written.
  std::vector<std::string> notice_targets(int index);
  std::vector<std::string> api_queue;
  static constexpr size_t API_BATCH = 25;
  // The filing site's status page (HTML text): each row merged; unless
  // in progress, deleted or already held, its notice is fetched through
  // `fetch` (the notice query to the page's text, or an error).
  using notice_fetch = int (*)(void* context, const std::string& query, std::string* page);
  int read_status_page(const char* html, notice_fetch fetch, void* context);
  // One notice page for entry `index`: EDGAR's error pages as the thread
  // treats them, else the notice stored.
  int fetch_message(int index, const std::string& page);

  // The thread (mail_thread_run.cpp). mail_thread is its routine; 0 when
  // stopped, else the error that ended it.
  static int mail_thread(mail_box* box);
  // 0 once this thread holds the lock file "mail<CIK>.chk" (another
  // process holding it makes this one passive); ERROR_CANCEL when stopped.
  int wait_active();
  int end_thread();
  // Starts the thread (running 1, ended 0); 0, or ERROR_CONTEXT while one runs.
  int start_thread();
  // Clears running, wakes the thread's waits and waits up to `tries` times
  // `step_ms` for the thread to end; joined when it did, else left
  // detached (it ends at its next check). 0, or ERROR_CANCEL when it was
  // left running.
  int stop_thread(int tries, int step_ms);
  // Ends the thread's current wait at once (it then looks at `running`).
  void signal_wake();
  // One wait of the thread: `ms`, or less when woken while stopped.
  void pause(int ms);
  // 1 while this process holds the lock file "mail<CIK>.chk".
  int has_lock_file();
  // What unloading the library does with the mailbox: the list saved, the
  // thread's handle given up, a menu made for no window destroyed, and the
  // lock file closed and deleted when it is still held. The box stays
  // usable (a thread left running ends at its flag).
  void unload();
  std::mutex thread_lock;
  std::condition_variable thread_ended;
  std::condition_variable wake_signal;
  std::condition_variable pass_started;
  std::atomic<int32_t> pass_count{0};
  // The status check of a pass (the site route answers that it is not here).
  int check_status_site();

  // The mailbox folder ("Mail" setting, else "Mailboxes" in the
  // application data, stored back into the setting).
  static std::string folder();
  std::string list_path() const;

  // State shared with the entry points and the Get Mail thread.
  std::vector<mail_entry_s> entries;
  int32_t changed = 0;
  int32_t read_only = 0;
  int32_t is_open = 0;
  int64_t list_time = 0;  // the file time in nanoseconds since 1970; 0 before the first load
  char search_key[32] = {};
  char cik[32] = {};
  char ccc[32] = {};
  std::recursive_mutex lock;
  std::atomic<int32_t> hold_count{0};
  std::vector<std::string> backlog;
  std::mutex submit_lock;
  int32_t submitting = 0;
  std::condition_variable submit_done;
  std::atomic<int32_t> running{0};
  std::atomic<int32_t> wake{0};
  std::atomic<uint32_t> wake_tick{0};
  // Set when the application closes: the tab is not loaded any more.
  std::atomic<int32_t> stop_display{0};
  std::atomic<int32_t> ended{1};
  std::atomic<int32_t> run_once{0};
  std::thread thread_handle;
  char last_error[256] = {};

 private:
  int read_records(int version);
  // The message check of entries [first, end), run on each piece of the
  // list as it is read, while the piece is in the processor's cache.
  void check_messages(const std::vector<std::string>& message_names, const SYSTEMTIME& now, size_t first,
                      size_t end);
  void load_backlog();
  void save_backlog() const;
  std::string backlog_path() const;
  // Closes and deletes the lock file when held; under lock_file_guard_, as
  // the thread and the unload may both come to it.
  void release_lock_file();

  HANDLE list_file_ = INVALID_HANDLE_VALUE;
  HANDLE lock_file_ = INVALID_HANDLE_VALUE;
  std::string lock_path_;  // the lock file's name, with the CIK it was made for
  std::mutex lock_file_guard_;
  std::vector<int> sorted_;
  size_t sorted_count_ = static_cast<size_t>(-1);
};

namespace mail_box_detail {
// Entries out of a list file's bytes after the marker and version (or of
// a version 0 file from its start): converted to the current form; false
// when the bytes end inside a record.
bool read_list_records(const unsigned char* data, size_t size, int version, std::vector<mail_entry_s>* out);
// Ends every text of an entry inside its field (a file from elsewhere may
// carry unterminated texts).
void terminate_texts(mail_entry_s* e);
// A text copied into a field of `size` bytes, cut and zero-filled.
void set_field(char* field, size_t size, const char* text);
// The whole days between an entry's date and `now` (local), or -1 when the
// date cannot be read.
int entry_age_days(const char* date, const SYSTEMTIME& now);
// An entry's date read into a record; false when it cannot be read.
bool read_entry_date(const char* date, SYSTEMTIME* st);
// True for "NNNNNNNNNN-YY-NNNNNN".
bool is_accession_number(const char* text);
// The text in the frame's status bar, from the user-interface thread only
// (the Get Mail thread loads the list too).
void show_status(const char* text);
// Asks the user-interface thread to redisplay the box's Mailbox tab (the
// Get Mail thread after a pass that changed the list); nothing without a
// tab. Does not wait.
void post_redisplay(mail_box& box);
// The Get Mail indicator (the status bar's animation 0) and its tips: the
// active one with the login CIK, the passive one with the mailbox's CIK
// ("QMS" or "Passive Mode"); "Status: " followed by the status given.
enum class mail_animation_step { start, resume, pause, stop };
void mail_animation(mail_animation_step step);
void mail_active_tip(const char* login_cik, const char* status);
void mail_passive_tip(const char* cik, const char* status);
// For tests: told each step's name ("start", "resume", "pause", "stop") and
// each tip's text as they happen; null ends it.
void set_mail_indicator_observer(void (*observer)(const char* event));
// The clock Get Mail reads (local time); tests set their own, null restores it.
void set_mail_clock(SYSTEMTIME (*clock)());
SYSTEMTIME mail_clock_now();
// The millisecond tick Get Mail's waits read; tests set their own.
void set_mail_tick(uint32_t (*tick)());
uint32_t mail_tick_now();
// The sleep of one wait step; tests may shorten it.
void set_mail_sleep(void (*sleep)(int ms));
void mail_sleep(int ms);
// 1 when the route of a pass is the EDGAR Next API; tests set their own.
void set_mail_api_route(int (*route)());
// An ISO 8601 date and time ("2027-01-05T16:21:00-05:00", "...Z") in local
// time as "d-M-Y H:i"; a time without a zone is taken as it stands. False
// when the text is no such date.
bool iso_to_entry_date(const char* iso, char* out, size_t size);
// "Flags" bits of the notice files.
constexpr uint32_t MAIL_FLAG_SAVE_IN_MAILBOX = 0x10;
constexpr uint32_t MAIL_FLAG_SAVE_IN_FOLDER = 0x20;
constexpr uint32_t MAIL_FLAG_ENHANCED_HTML = 0x200;
constexpr size_t MAIL_NOTICE_LIMIT = 0x1FFFFF;
// A row of the status page: the entry it gives and its notice query.
struct mail_status_row_s {
  mail_entry_s entry;
  std::string query;
};
// The rows of the page's first table after its heading; a severe code of
// the table build, else 0.
int read_status_rows(const char* html, std::vector<mail_status_row_s>* rows);
// The notice of a notice page: 0 with the text (markup dropped, entities as
// Windows-1252 characters, at most MAIL_NOTICE_LIMIT characters);
// 0x8200000D when the page holds no "<PRE>\n"; for EDGAR's error pages
// ERROR_CANCEL or ERROR_FILE with the error text in *error and *show set
// when the text is to be shown.
int extract_notice(const std::string& page, std::string* text, std::string* error, bool* show);
}  // namespace mail_box_detail

// The library's one mailbox. It is never destroyed: a Get Mail thread that
// did not end within its stop's wait may still reach it while the process
// ends (unloading gives up what it holds, mail_box::unload).
mail_box& the_mail_box();
