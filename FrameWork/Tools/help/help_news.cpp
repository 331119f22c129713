// The news feed: the chosen categories and the older bit word, the filter
// (categories and "{expires:" marks), the background check thread, the
// HTML table of the named data with its own thread, and their shutdown.
// Threads stop at their run flags within one wait step and are joined.
#include <algorithm>
#include <atomic>
#include <chrono>
#include <cstdio>
#include <cstring>
#include <memory>
#include <mutex>
#include <string>
#include <thread>
#include <vector>

#include "FrameWork/SGML/html/html_writer.h"
#include "FrameWork/SGML/structure/rss_data.h"
#include "FrameWork/Support/core/app_record.h"
#include "FrameWork/Support/core/ini_file.h"
#include "FrameWork/Support/core/mb.h"
#include "FrameWork/Support/core/result_codes.h"
#include "FrameWork/Support/strings/csv_string.h"
#include "FrameWork/Support/strings/date.h"
#include "FrameWork/Support/strings/date_format.h"
#include "FrameWork/Support/strings/date_parse.h"
#include "FrameWork/Support/strings/xstring_parameter.h"
#include "FrameWork/Tools/help/help_detail.h"
#include "FrameWork/Tools/help/help_news_detail.h"
#include "FrameWork/Tools/help/help_tools.h"
#include "FrameWork/Tools/html/html_tools.h"
#include "Platform/clock.h"
#include "Platform/win/message.h"

// The threads below never read these settings themselves. Each gets copies of the feed address and
// the categories when it starts, and the check thread also gets the two switches, so a change made
// later reaches a thread only when it is started again.
int help_tools::upd_check = 1;
int help_tools::rss_check = 1;
uint32_t help_tools::rss_settings = 0;
// Category names separated by ";". The exact text "All" lets every category through in
// news_filter; an empty list matches no story.
char help_tools::rss_cats[1024] = "";

namespace {

// The wait steps of the threads.
constexpr int NEWS_CHECK_STEP_MS = 250, NEWS_CHECK_STEPS = 7200;
// Both waits come to 30 minutes: 250 ms x 7200 and 500 ms x 3600. The step, not the whole wait,
// bounds how long stop() waits for a sleeping thread.
constexpr int NEWS_TABLE_STEP_MS = 500, NEWS_TABLE_STEPS = 3600;

bool news_space(char c) { return c == ' ' || c == '\t' || c == '\r' || c == '\n' || c == '\f'; }

std::string news_trim(const std::string& text) {
  size_t a = 0, b = text.size();
  while (a < b && news_space(text[a])) ++a;
  while (b > a && news_space(text[b - 1])) --b;
  return text.substr(a, b - a);
}

// The expiry of a description's "{expires:" mark; false when it has none
// that parses.
bool news_expiry(const char* description, SYSTEMTIME* when) {
  if (description == nullptr) return false;
  const char* mark = std::strstr(description, "{expires:");
  if (mark == nullptr) return false;
  // 9 is the length of "{expires:".
  const char* at = mark + 9;
  while (news_space(*at)) ++at;
  // The closing brace must come within the next 127 characters, otherwise the mark is ignored and
  // the story does not expire.
  std::string text(at, strnlen(at, 127));
  const size_t close = text.find('}');
  if (close == std::string::npos || close == 0) return false;
  text.resize(close);
  text = news_trim(text);
  // A day without a time is good to its last second: "{expires: DAY}" is read as "DAYT23:59:59".
  if (text.find('T') == std::string::npos) text += "T23:59:59";
  // Parsed into a local first, so *when is untouched when the text is not a date.
  SYSTEMTIME parsed{};
  if (date::iso_string_to_date_time(text.c_str(), &parsed, nullptr) < 0) return false;
  *when = parsed;
  return true;
}

// Strictly earlier: two equal times are not "before" each other, so a story is kept at the very
// moment of its expiry.
bool news_before(const SYSTEMTIME& a, const SYSTEMTIME& b) { return date::compare_system_times(&a, &b) < 0; }

// The 64-bit tick count is split into the two 32-bit halves a FILETIME is made of, then converted.
SYSTEMTIME news_now() {
  FILETIME ft{};
  const uint64_t ticks = platform::system_time_ticks();
  ft.dwLowDateTime = static_cast<DWORD>(ticks & 0xFFFFFFFFu);
  ft.dwHighDateTime = static_cast<DWORD>(ticks >> 32);
  SYSTEMTIME now{};
  date::filetime_to_systemtime(&ft, &now);
  return now;
}

// A worker thread with its run flag; `ended` is set by the thread itself.
struct news_worker {
  std::thread thread;
  std::atomic<bool> run{false};
  // Starts as true, so a worker that was never started does not count as running.
  std::atomic<bool> ended{true};

  bool running() const { return thread.joinable() && !ended.load(); }
  // The flag must fall before the join, or the join would wait for a loop that never ends. It does
  // nothing harmful on a worker without a thread, but a worker must not call it on itself.
  void stop() {
    run = false;
    if (thread.joinable()) thread.join();
  }
  // A thread that ended by itself is joined before a new one starts.
  void reap() {
    // Assigning a new thread to a std::thread that is still joinable terminates the program, so
    // launch_news_bg calls this before it starts one.
    if (thread.joinable() && ended.load()) thread.join();
  }
};

news_worker& news_check_worker() {
  static news_worker worker;
  return worker;
}
news_worker& news_table_worker() {
  static news_worker worker;
  return worker;
}

// The last-check time, shared by the check thread and the dialog.
std::mutex& news_time_lock() {
  static std::mutex lock;
  return lock;
}
// Hold news_time_lock() for as long as the returned reference is used.
SYSTEMTIME& news_last_check() {
  static SYSTEMTIME when{};
  return when;
}

// The table's feed, loaded and read only under its mutex.
struct news_table_state {
  // Guards feed and result. The table thread keeps it for the whole of a load, which can be long,
  // so the user-interface side only tries it.
  std::mutex lock;
  std::unique_ptr<rss_data> feed;
  int result = 0;
  // Read and set by get_rss_as_html without the mutex, so that method must be called from one
  // thread only.
  bool started = false;
  // Whether the thread has published a feed since it started, for the
  // callers that find the mutex held.
  std::atomic<bool> published{false};
};
news_table_state& news_table() {
  static news_table_state state;
  return state;
}

// A copy of the settings the threads read, taken on the user-interface
// thread when they start.
std::string news_chosen_copy() { return help_tools::rss_cats; }

void news_post_end(HWND frame, void* handle_variable) {
  // Posting does not wait for the window. A sent message could deadlock with a user-interface
  // thread that is joining this very worker. The address of the thread object tells the receiver
  // which thread has ended.
  if (frame != nullptr) win::PostMessageA(frame, help_functions::THREAD_ENDED, 0, reinterpret_cast<LPARAM>(handle_variable));
}

// Compares whole fields, case included: in "SEC;Events" the fields are positions 0 to 2 and 4 to
// 9, so "SEC" matches and "SE" does not. The fields are not trimmed.
bool news_category_in(const std::string& chosen, const char* name) {
  if (name == nullptr) return false;
  size_t at = 0;
  while (at <= chosen.size()) {
    size_t end = chosen.find(';', at);
    if (end == std::string::npos) end = chosen.size();
    if (chosen.compare(at, end - at, name) == 0 && std::strlen(name) == end - at) return true;
    at = end + 1;
  }
  return false;
}

// A story's category is itself a CSV record; one chosen name among its fields is enough. A null or
// empty category belongs to no group.
bool news_group_in(const std::string& chosen, const char* category) {
  if (category == nullptr || *category == 0) return false;
  csvString fields;
  fields.set_record(category);
  char field[128];
  // The guard ends the loop even if the reader never reports a last field.
  for (int guard = 0; guard < 4096; ++guard) {
    field[0] = 0;
    if (fields.get_field(field, sizeof field) < 0) break;
    const std::string name = news_trim(field);
    if (!name.empty() && news_category_in(chosen, name.c_str())) return true;
    if (fields.is_last_field()) break;
  }
  return false;
}

}  // namespace

// ---- Shared with the news dialog (help_news_detail.h) ----

int news_filter(rss_data* feed, const std::string& chosen, const SYSTEMTIME& now) {
  if (feed == nullptr) return ERROR_PARAMETER;
  // Under "All" a story without a category stays; under any other choice it is dropped. An expired
  // story goes in both cases.
  const bool all = chosen == "All";
  auto gone = [&](const rss_item_s& item) {
    if (!all && !news_group_in(chosen, item.s_category)) return true;
    SYSTEMTIME expires{};
    return news_expiry(item.s_description, &expires) && news_before(expires, now);
  };
  // The remaining stories keep their order, which the check thread relies on when it stops at the
  // first old one.
  feed->items.erase(std::remove_if(feed->items.begin(), feed->items.end(), gone), feed->items.end());
  return 0;
}

// A failed load returns its code before anything is filtered. The categories come as a parameter
// because this runs on worker threads, away from rss_cats.
int news_load(const std::string& address, const std::string& chosen, rss_data* feed) {
  const int rc = feed->load_feed_file(address.c_str(), 0);
  if (rc < 0) return rc;
  news_filter(feed, chosen, news_now());
  return rc;
}

// ---- Categories ----

int help_tools::is_rss_category_in_list(const char* name) { return news_category_in(rss_cats, name) ? 1 : 0; }

// "All" has no special meaning here or in is_rss_category_in_list; only news_filter treats it so.
int help_tools::is_rss_group_in_category_list(const char* category) { return news_group_in(rss_cats, category) ? 1 : 0; }

int help_tools::rss_filter_categories(rss_data* feed) {
  const SYSTEMTIME now = news_now();
  return rss_filter_categories_at(feed, &now);
}

int help_tools::rss_filter_categories_at(rss_data* feed, const SYSTEMTIME* now) {
  return news_filter(feed, rss_cats, now != nullptr ? *now : news_now());
}

// Turns the older bit word into names once: a list that is already filled is left alone. Bits
// 0x10002 become "SEC;Events". Several bits share a name, so 0x120 lists "Filing Technology"
// twice, which does not change what matches.
int help_tools::rss_legacy_update_59a() {
  if (rss_cats[0] != 0 || rss_settings == 0) return 0;
  static const struct {
    uint32_t bit;
    const char* name;
  } bits[] = {{0x10000, "SEC"},   {0x2, "Events"},   {0x10, "FERC News"},          {0x20, "Filing Technology"},
              {0x20000, "XBRL"},  {0x100, "Filing Technology"}, {0x1000, "Filing Technology"}, {0x1, "Development"},
              {0x2000, "Quorvane News"}, {0x200, "SEC Filing Help"}};
  std::string list;
  for (const auto& b : bits) {
    if ((rss_settings & b.bit) == 0) continue;
    const std::string next = list.empty() ? b.name : list + ";" + b.name;
    // Stops ahead of a name that would not fit with the terminator, so the list never ends in half
    // a name.
    if (next.size() >= sizeof rss_cats) break;
    list = next;
  }
  std::snprintf(rss_cats, sizeof rss_cats, "%s", list.c_str());
  return 0;
}

// ---- The background check ----

namespace {

// Any category with "Updates" somewhere in it counts as an update, and everything else, a missing
// category included, as a story.
bool news_is_update(const char* category) { return category != nullptr && std::strstr(category, "Updates") != nullptr; }

// Each pass loads the feed, counts what is newer than the last check and, if the user wants to
// hear of it, asks the main window to open the news dialog. The first pass runs at once and later
// ones after the long wait.
void news_check_thread(std::string address, std::string chosen, int updates_on, int stories_on) {
  news_worker& worker = news_check_worker();
  dll_control_s* record = html_tools::app();
  for (bool first = true; worker.run.load(); first = false) {
    if (!first) {
      for (int i = 0; i < NEWS_CHECK_STEPS && worker.run.load(); ++i)
        std::this_thread::sleep_for(std::chrono::milliseconds(NEWS_CHECK_STEP_MS));
      if (!worker.run.load()) break;
    }
    auto feed = std::make_unique<rss_data>();
    // The next attempt comes after the full wait, since "first" is cleared on the way round.
    if (news_load(address, chosen, feed.get()) < 0) continue;
    // 4. The stories since the last check, newest first.
    SYSTEMTIME last{};
    {
      std::lock_guard<std::mutex> hold(news_time_lock());
      // Copied out under the lock, so the dialog is not held up while the stories are counted.
      last = news_last_check();
    }
    int updates = 0, stories = 0;
    for (const rss_item_s& item : feed->items) {
      SYSTEMTIME published{};
      char zone[256] = "";
      // Counting relies on the newest story being first, so it ends at the first story that is not
      // newer or whose date cannot be read.
      if (item.s_pub_date == nullptr || date::rss_to_date(item.s_pub_date, &published, zone) < 0) break;
      if (!news_before(last, published)) break;
      (news_is_update(item.s_category) ? updates : stories)++;
    }
    // 5.
    if (updates + stories == 0) continue;
    if ((updates_on == 1 && updates > 0) || (stories_on == 1 && stories > 0)) {
      // The request is held back while either of these fields of the record is set. The run flag
      // is tested too, so a shutdown does not wait for them to clear.
      while (worker.run.load() && (record->odb_name[0] != 0 || record->hwProgress != nullptr))
        std::this_thread::sleep_for(std::chrono::milliseconds(NEWS_CHECK_STEP_MS));
      // The run flag is tested again because the wait above also ends on a stop. No request is
      // posted while the dialog is already open.
      if (worker.run.load() && !news_dialog_open() && record->hwFrame != nullptr)
        win::PostMessageA(record->hwFrame, win::WM_COMMAND, help_functions::HELP_NEWS, 0);
    }
    // The channel's date becomes the new last check even when no dialog was asked for, so the next
    // pass does not count the same stories again. Only the value in memory moves here.
    if (!feed->channels.empty() && feed->channels[0].s_pub_date != nullptr) {
      SYSTEMTIME channel{};
      char zone[256] = "";
      if (date::rss_to_date(feed->channels[0].s_pub_date, &channel, zone) >= 0) {
        std::lock_guard<std::mutex> hold(news_time_lock());
        news_last_check() = channel;
      }
    }
  }
  news_post_end(record->hwFrame, &worker.thread);
  // Set last: once it is true, reap() may join and the worker may be started anew.
  worker.ended = true;
}

}  // namespace

int help_tools::launch_news_bg() {
  if (rss_check == 0 && upd_check == 0) return 0;
  char text[256] = "";
  // A missing or unreadable entry leaves the time in memory as it is.
  if (ini::get_single_entry(nullptr, "News", "LastCheck", text, sizeof text) >= 0 && text[0] != 0) {
    SYSTEMTIME when{};
    if (date::string_to_date(text, &when, 0, nullptr) >= 0) {
      std::lock_guard<std::mutex> hold(news_time_lock());
      news_last_check() = when;
    }
  }
  news_worker& worker = news_check_worker();
  if (worker.running()) return 0;
  worker.reap();
  if (fnRSSFeed[0] == 0) return ERROR_EOD;
  // Both flags are set before the thread exists; otherwise it could find run still false and leave
  // at once.
  worker.run = true;
  worker.ended = false;
  try {
    worker.thread = std::thread(news_check_thread, std::string(fnRSSFeed), news_chosen_copy(), upd_check, rss_check);
  } catch (...) {
    // The thread did not start, so the flags go back to their resting values and running() stays
    // false.
    worker.run = false;
    worker.ended = true;
    mb::ok(help_tools_instance(), help_tools_messages::NO_THREAD, "The thread could not be started.");
    return ERROR_WINDOWS_API | 8;
  }
  return 0;
}

int news_last_check_set(const SYSTEMTIME* when) {
  std::lock_guard<std::mutex> hold(news_time_lock());
  news_last_check() = *when;
  return 0;
}

// ---- The HTML table ----

namespace {

// Reloads the feed every half hour until stopped. A failed load does not end the thread; it tries
// again after the same wait.
void news_table_thread(std::string address, std::string chosen) {
  news_worker& worker = news_table_worker();
  news_table_state& state = news_table();
  dll_control_s* record = html_tools::app();
  while (worker.run.load()) {
    {
      std::lock_guard<std::mutex> hold(state.lock);
      auto feed = std::make_unique<rss_data>();
      state.result = address.empty() ? ERROR_EOD : news_load(address, chosen, feed.get());
      // A failed reload also drops the earlier feed, whereas published stays true once it has been
      // set.
      state.feed = state.result >= 0 ? std::move(feed) : nullptr;
      if (state.feed) state.published = true;
    }
    // Posted after the mutex is released, so a dashboard that asks for the table in answer can get
    // the lock.
    if (record->hwDashboard != nullptr) win::PostMessageA(record->hwDashboard, help_functions::DASHBOARD_DATA, 0, 0);
    for (int i = 0; i < NEWS_TABLE_STEPS && worker.run.load(); ++i)
      std::this_thread::sleep_for(std::chrono::milliseconds(NEWS_TABLE_STEP_MS));
  }
  news_post_end(record->hwFrame, &worker.thread);
  worker.ended = true;
}

// The date cell of a story: the time alone for today, the month and day for
// this year, the year too for another.
std::string news_table_date(const char* published) {
  SYSTEMTIME when{}, today{};
  char zone[256] = "";
  // A missing or unreadable date gives an empty cell rather than an error.
  if (published == nullptr || date::rss_to_date(published, &when, zone) < 0) return std::string();
  FILETIME ft{};
  const uint64_t ticks = platform::system_time_ticks();
  ft.dwLowDateTime = static_cast<DWORD>(ticks & 0xFFFFFFFFu);
  ft.dwHighDateTime = static_cast<DWORD>(ticks >> 32);
  date::filetime_to_systemtime(&ft, &today);
  const char* picture = "M d y<\\BR>h:i a";
  // Month and day count only within the same year, so a story from this day a year ago still shows
  // its date.
  if (when.wYear == today.wYear) picture = (when.wMonth == today.wMonth && when.wDay == today.wDay) ? "h:i a" : "M d<\\BR>h:i a";
  char text[256] = "";
  date::date_to_string(when, picture, text);
  std::string out = text;
  if (zone[0] != 0) out += std::string(" (") + zone + ")";
  return out;
}

// A null second text makes a row of one cell. The first negative code from the writer ends the row
// early and is returned.
int news_write_row(html_code* writer, const std::string& first, const std::string* second) {
  if (const int r = writer->table_row_open(0, nullptr, 0, 0, 0, 0); r < 0) return r;
  if (second == nullptr) {
    if (const int r = writer->table_cell_write(first.c_str(), 0, 2, 0); r < 0) return r;
  } else {
    if (const int r = writer->table_cell_write(first.c_str(), 0, 0, 0); r < 0) return r;
    if (const int r = writer->table_cell_write(second->c_str(), 0, 0, 0); r < 0) return r;
  }
  return writer->table_row_close();
}

}  // namespace

// Writes the loaded stories into the output as an HTML table and never waits for the feed: until
// one is there the table says so. The parameters are a ";" list, so "Size=3;Class=news" asks for
// at most three stories and a table class.
int help_tools::get_rss_as_html(xStringPool* output, const char* parameters) {
  if (output == nullptr) return ERROR_PARAMETER;
  // 1.
  int size = 0;
  char value[128] = "", table_class[128] = "";
  if (parameters != nullptr && xString::get_parameter_value(parameters, "Size", value, sizeof value, ";") >= 0)
    std::sscanf(value, "%d", &size);
  const bool has_class =
      parameters != nullptr && xString::get_parameter_value(parameters, "Class", table_class, sizeof table_class, ";") >= 0;
  // 2. The table thread on the first call.
  news_table_state& state = news_table();
  news_worker& worker = news_table_worker();
  if (!state.started) {
    // Set before the attempt, so a thread that could not be started is not tried again until
    // news_shutdown clears the mark.
    state.started = true;
    worker.run = true;
    worker.ended = false;
    try {
      worker.thread = std::thread(news_table_thread, std::string(fnRSSFeed), news_chosen_copy());
    } catch (...) {
      worker.run = false;
      worker.ended = true;
      std::lock_guard<std::mutex> hold(state.lock);
      state.result = ERROR_WINDOWS_API | 8;
    }
  }
  // 3.
  html_code writer;
  if (const int r = writer.default_html_setup(output); r < 0) return r;
  html_code::set_bottom_border(&writer.cell_style, 1, "black", 0);
  if (has_class) std::snprintf(writer.table_class, sizeof writer.table_class, "%s", table_class);
  if (const int r = writer.table_open(0, 0, 0); r < 0) return r;
  int written = 0;
  bool published = false;
  int rc = 0;
  // Only tried, since the table thread may hold the mutex through a whole load and the caller
  // would stall.
  std::unique_lock<std::mutex> hold(state.lock, std::try_to_lock);
  if (hold.owns_lock() && state.feed) {
    published = true;
    for (const rss_item_s& item : state.feed->items) {
      std::string title = item.s_title != nullptr && item.s_title[0] ? item.s_title : "untitled";
      if (title.size() > 64) title.resize(64);
      const std::string when = news_table_date(item.s_pub_date);
      // A story takes two rows: title and date first, then its details in a single cell.
      if ((rc = news_write_row(&writer, title, &when)) < 0) break;
      const std::string details = item.s_description != nullptr && item.s_description[0] ? item.s_description : "details unavailable";
      if ((rc = news_write_row(&writer, details, nullptr)) < 0) break;
      ++written;
      // Tested after a story is written, so a missing, zero or negative Size still shows one.
      if (written >= std::max(size, 1)) break;
    }
  } else if (!hold.owns_lock()) {
    // The thread holds it: a feed is being loaded, again or for the first time.
    published = state.published.load();
  }
  // 4.
  if (hold.owns_lock()) hold.unlock();
  if (rc < 0) return rc;
  // Tells a feed that is not there yet from one that is there but gave no rows.
  if (!published) {
    rc = news_write_row(&writer, "Loading Data...", nullptr);
  } else if (written == 0) {
    rc = news_write_row(&writer, "(No Entries)", nullptr);
  }
  if (rc < 0) return rc;
  const int closed = writer.table_close();
  return closed < 0 ? closed : 0;
}

// ---- Shutdown ----

int help_tools::news_shutdown() {
  news_dialog_shutdown();
  news_check_worker().stop();
  news_table_worker().stop();
  news_table_state& state = news_table();
  std::lock_guard<std::mutex> hold(state.lock);
  state.feed.reset();
  state.result = 0;
  state.started = false;
  state.published = false;
  return 0;
}

int help_tools::news_threads_running() {
  return (news_check_worker().running() || news_table_worker().running() || news_reader_running()) ? 1 : 0;
}
