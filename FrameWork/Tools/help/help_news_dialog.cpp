// The news dialog ("NewsDisplay01Dlg") with its reader thread, one story at
// a time, and the category marks of the news settings.
#include <atomic>
#include <chrono>
#include <cstdio>
#include <cstring>
#include <memory>
#include <string>
#include <thread>
#include <vector>

#include "FrameWork/SGML/structure/rss_data.h"
#include "FrameWork/Support/core/app_record.h"
#include "FrameWork/Support/core/ini_file.h"
#include "FrameWork/Support/core/mb.h"
#include "FrameWork/Support/core/result_codes.h"
#include "FrameWork/Support/core/string_table.h"
#include "FrameWork/Support/strings/date_format.h"
#include "FrameWork/Support/strings/date_parse.h"
#include "FrameWork/Support/strings/xstring_shorten.h"
#include "FrameWork/Support/ui/custom_control_messages.h"
#include "FrameWork/Support/ui/dialog.h"
#include "FrameWork/Support/ui/dialog_page.h"
#include "FrameWork/Tools/help/help_detail.h"
#include "FrameWork/Tools/help/help_news_detail.h"
#include "FrameWork/Tools/help/help_tools.h"
#include "FrameWork/Tools/html/html_tools.h"
#include "Platform/desktop_shell.h"
#include "Platform/win/message.h"
#include "Platform/win/window.h"

namespace {

constexpr int NEWS_PREVIOUS = 101, NEWS_NEXT = 102, NEWS_ARTICLE = 103, NEWS_SETTINGS = 104, NEWS_DATE = 202,
              NEWS_TIME = 203, NEWS_CATEGORY = 204, NEWS_AUTHOR = 205, NEWS_PAGE = 206, NEWS_CHECK_STORIES = 301,
              NEWS_CHECK_UPDATES = 302;
constexpr int NEWS_LINK_CLICKED = 2820;
constexpr int NEWS_READER_STEP_MS = 500;
// 2 to the 20th less one; news_page_text cuts longer pages at this many bytes.
constexpr size_t NEWS_PAGE_LIMIT = 1048575;

// The dialog's side and the reader thread's side.
struct news_reader_state {
  // Also the reader thread's stop flag: the thread runs only while this equals the window it was
  // started for.
  std::atomic<HWND> open_dialog{nullptr};
  // Not an owner: it points at the feed held by the reader thread and is cleared before that feed
  // is freed.
  std::atomic<rss_data*> published{nullptr};
  std::atomic<int> result{0};
  // Set by the dialog to ask for a new load and cleared by the thread when the load is done. While
  // it is set the dialog must not use published.
  std::atomic<bool> reload{false};
  std::atomic<bool> ended{true};
  std::thread thread;
  // Set by launch_news before the dialog opens; the thread works on its own copy.
  std::string address;
};
news_reader_state& news_reader() {
  static news_reader_state state;
  return state;
}

// Owns the feed that the dialog shows. It loads once at the start and again for each reload
// request, and sleeps in short steps between. It must outlast the dialog's use of the feed, so it
// frees it only after open_dialog has changed or a load has failed.
void news_reader_thread(HWND window, std::string address, std::string chosen) {
  news_reader_state& s = news_reader();
  std::unique_ptr<rss_data> feed;
  for (bool first = true; s.open_dialog.load() == window; first = false) {
    if (!first && !s.reload.load()) {
      std::this_thread::sleep_for(std::chrono::milliseconds(NEWS_READER_STEP_MS));
      continue;
    }
    // Cleared first, because the assignment on the next line frees the feed it points at.
    s.published = nullptr;
    feed = std::make_unique<rss_data>();
    const int rc = news_load(address, chosen, feed.get());
    // Stored before reload falls, so the timer finds the code as soon as it stops waiting for the
    // load.
    s.result = rc;
    if (rc < 0) {
      // A failed load ends the thread; a later opening of the dialog starts another.
      s.reload = false;
      break;
    }
    // Published before reload is cleared, so readable() goes from null straight to the new feed.
    s.published = feed.get();
    s.reload = false;
  }
  s.published = nullptr;
  feed.reset();
  if (HWND frame = html_tools::app()->hwFrame)
    win::PostMessageA(frame, help_functions::THREAD_ENDED, 0, reinterpret_cast<LPARAM>(&s.thread));
  s.ended = true;
}

// Covers the three characters that matter in element text. Quotes are left alone, so the result
// does not suit attribute values. Null gives an empty text.
std::string news_html_escape(const char* text) {
  std::string out;
  for (const char* c = text != nullptr ? text : ""; *c; ++c) {
    if (*c == '<') out += "&lt;";
    else if (*c == '>') out += "&gt;";
    else if (*c == '&') out += "&amp;";
    else out += *c;
  }
  return out;
}

// The title is escaped, while the body goes in unescaped so that its tags take effect. The encoded
// text is preferred and the description is used when there is none. A null item gives the page for
// an empty feed.
std::string news_page_text(const rss_item_s* item) {
  std::string page =
      "<!DOCTYPE html>\r\n<html><head><meta charset=\"UTF-8\"></head>\r\n"
      "<body style=\"font: 10pt MS Shell Dlg, Arial, Sans-Serif\">\r\n";
  if (item == nullptr) {
    page += "(No news available)";
  } else {
    page += "<h3 style=\"border-bottom: gray 1pt solid; margin-bottom: 10pt;\">" + news_html_escape(item->s_title) +
            "</h3>\r\n";
    if (item->s_encoded != nullptr && item->s_encoded[0] != 0) {
      page += item->s_encoded;
    } else {
      page += "<p style=\"margin: 0; font: 10pt MS Shell Dlg, Arial, Sans-Serif\">";
      page += item->s_description != nullptr ? item->s_description : "";
      page += "</p>";
    }
  }
  page += "\r\n</body></html>\r\n";
  if (page.size() > NEWS_PAGE_LIMIT) page.resize(NEWS_PAGE_LIMIT);
  return page;
}

// Shows one story at a time. load starts the reader thread and a timer, the timer waits for the
// feed and shows the first story, the buttons then move through it, and destroy records how far
// the user has read and lets the thread end.
class news_page : public dialog_page {
 public:
  news_page() {
    std::snprintf(template_name, sizeof template_name, "%s", "NewsDisplay01Dlg");
    module = help_tools_instance();
  }
  int load() override {
    news_reader_state& s = news_reader();
    // Must be set before the thread starts, since the thread leaves as soon as this differs from
    // its window.
    s.open_dialog = hw_page;
    pv_ctrl::set_render_width(hw_page, NEWS_PAGE, 0);
    for (int id : {NEWS_DATE, NEWS_CATEGORY, NEWS_AUTHOR}) tc_set(id, "");
    pv_ctrl::set_text(hw_page, NEWS_PAGE, "");
    for (int id : {NEWS_PREVIOUS, NEWS_NEXT, NEWS_ARTICLE}) ctrl_disable(id);
    // The two check boxes belong to the program's own feed; for any other address they are hidden
    // here and ignored by validate.
    own_feed = s.address == help_tools::fnRSSFeed;
    if (own_feed) {
      bc_set(NEWS_CHECK_UPDATES, help_tools::upd_check ? 1 : 0);
      bc_set(NEWS_CHECK_STORIES, help_tools::rss_check ? 1 : 0);
    } else {
      for (int id : {NEWS_CHECK_STORIES, NEWS_CHECK_UPDATES}) {
        ctrl_hide(id);
        ctrl_disable(id);
      }
    }
    win::SetTimer(hw_page, 1, 100, nullptr);
    if (s.published.load() == nullptr && (!s.thread.joinable() || s.ended.load())) {
      // An ended thread must still be joined, because assigning over a joinable one terminates the
      // program.
      if (s.thread.joinable()) s.thread.join();
      s.ended = false;
      // An old error left here would make the timer report a failure before the new load has
      // finished.
      s.result = 0;
      try {
        s.thread = std::thread(news_reader_thread, hw_page, s.address, std::string(help_tools::rss_cats));
      } catch (...) {
        s.ended = true;
        mb::ok(help_tools_instance(), help_tools_messages::NO_THREAD, "The thread could not be started.");
        return ERROR_WINDOWS_API | 8;
      }
    }
    return 1;
  }
  // Polls every 100 ms. No feed yet means either an error, which is shown and ends the polling, or
  // a load still under way.
  int timer() override {
    news_reader_state& s = news_reader();
    rss_data* feed = s.published.load();
    if (feed == nullptr || s.reload.load()) {
      if (s.result.load() < 0) {
        win::KillTimer(hw_page, 1);
        char text[64];
        std::snprintf(text, sizeof text, "Error %08X loading", static_cast<unsigned>(s.result.load()));
        pv_ctrl::set_text(hw_page, NEWS_PAGE, text);
      } else {
        pv_ctrl::set_text(hw_page, NEWS_PAGE, "Loading news...");
      }
      return 0;
    }
    win::KillTimer(hw_page, 1);
    // Index 0 is the first story of the feed; a reload also starts from there.
    current = 0;
    show();
    if (!feed->channels.empty() && feed->channels[0].s_title != nullptr && feed->channels[0].s_title[0] != 0) {
      char title[256] = "";
      xString::trail_off(feed->channels[0].s_title, title, 201);
      char caption[300];
      std::snprintf(caption, sizeof caption, "News Feed - %s", title);
      set_caption(caption);
    }
    return 0;
  }
  // "Previous" means an older story and so a higher index. With three stories it leads from 0 to 1
  // to 2, and "Next" leads back.
  int action() override {
    rss_data* feed = readable();
    if (c_id == NEWS_PREVIOUS && feed != nullptr && current + 1 < static_cast<int>(feed->items.size())) {
      ++current;
      show();
    } else if (c_id == NEWS_NEXT && feed != nullptr && current > 0) {
      --current;
      show();
    } else if (c_id == NEWS_ARTICLE && feed != nullptr && current < static_cast<int>(feed->items.size())) {
      const char* link = feed->items[static_cast<size_t>(current)].s_link;
      if (link != nullptr && link[0] != 0) platform::desktop_open(link);
    } else if (c_id == NEWS_SETTINGS) {
      if (help_tools::news_settings() == 0) {
        news_reader().reload = true;
        // The timer stopped itself once the feed was shown, so it is started again to wait for the
        // reload.
        win::SetTimer(hw_page, 1, 100, nullptr);
      }
    }
    return 0;
  }
  // A link clicked in the page view is opened by the desktop.
  int notify() override {
    if (c_id == NEWS_PAGE && c_hdr != nullptr && static_cast<int>(c_hdr->code) == NEWS_LINK_CLICKED) {
      char address[4096] = "";
      if (pv_ctrl::get_nav_uri(hw_page, NEWS_PAGE, address, sizeof address) >= 0 && address[0] != 0)
        platform::desktop_open(address);
    }
    return 0;
  }
  int validate() override {
    // With another feed the boxes were never filled, so reading them would overwrite both
    // switches.
    if (own_feed) {
      const int stories = bc_get(NEWS_CHECK_STORIES) ? 1 : 0, updates = bc_get(NEWS_CHECK_UPDATES) ? 1 : 0;
      const bool changed = stories != help_tools::rss_check || updates != help_tools::upd_check;
      help_tools::rss_check = stories;
      help_tools::upd_check = updates;
      // Sent, not posted, so the main window has handled the save before the dialog goes on
      // closing.
      if (changed)
        if (HWND frame = html_tools::app()->hwFrame)
          win::SendMessageA(frame, win::WM_COMMAND, help_functions::FILE_SETTINGS_SAVE, 0);
    }
    return 0;
  }
  // The last check becomes the date of the channel that was shown, not the time of closing. It
  // goes to the ini file for the next start and to the shared value for the check thread, which
  // then does not announce these stories again.
  int destroy() override {
    news_reader_state& s = news_reader();
    rss_data* feed = s.published.load();
    if (feed != nullptr && !s.reload.load() && !feed->channels.empty() && feed->channels[0].s_pub_date != nullptr) {
      SYSTEMTIME when{};
      char zone[256] = "";
      if (date::rss_to_date(feed->channels[0].s_pub_date, &when, zone) >= 0) {
        char text[128] = "";
        date::date_to_string(when, text, 0x2000021);
        ini::put_single_entry(nullptr, "News", "LastCheck", text);
        news_last_check_set(&when);
      }
    }
    // Comes last: from here on the thread may free the feed that was read above.
    s.open_dialog = nullptr;
    return 0;
  }

  int current = 0;

 private:
  // The feed, or null while none is loaded or a reload is pending. Ask again in each handler
  // instead of keeping the pointer.
  rss_data* readable() {
    news_reader_state& s = news_reader();
    return s.reload.load() ? nullptr : s.published.load();
  }
  void show() {
    rss_data* feed = readable();
    if (feed == nullptr) return;
    if (feed->items.empty()) {
      pv_ctrl::set_text(hw_page, NEWS_PAGE, news_page_text(nullptr).c_str());
      return;
    }
    const int count = static_cast<int>(feed->items.size());
    // Keeps the index valid if the feed now has fewer stories.
    if (current >= count) current = count - 1;
    const rss_item_s& item = feed->items[static_cast<size_t>(current)];
    // All three are enabled first and then switched off again at either end of the list or for a
    // story without a link.
    for (int id : {NEWS_PREVIOUS, NEWS_NEXT, NEWS_ARTICLE}) ctrl_enable(id);
    if (current == count - 1) ctrl_disable(NEWS_PREVIOUS);
    if (current == 0) ctrl_disable(NEWS_NEXT);
    if (item.s_link == nullptr || item.s_link[0] == 0) ctrl_disable(NEWS_ARTICLE);
    SYSTEMTIME when{};
    char zone[256] = "", day[128] = "", time[512] = "";
    if (item.s_pub_date != nullptr && date::rss_to_date(item.s_pub_date, &when, zone) >= 0) {
      date::date_to_string(when, day, 11);
      date::date_to_string(when, time, static_cast<int>(0x81000010u));
      // Appends the zone behind the time, limited to the room that is left in the buffer.
      if (zone[0] != 0) std::snprintf(time + std::strlen(time), sizeof time - std::strlen(time), " %s", zone);
    }
    tc_set(NEWS_DATE, day);
    tc_set(NEWS_TIME, time);
    pv_ctrl::set_text(hw_page, NEWS_PAGE, news_page_text(&item).c_str());
    tc_set(NEWS_CATEGORY, item.s_category != nullptr ? item.s_category : "");
    std::string author = item.s_author != nullptr ? item.s_author : "";
    // Takes the name from an author field that has it in parentheses: "desk (News Team)" gives
    // "News Team". Without a closing one the rest of the text is used, and without an opening one
    // the whole field.
    const size_t open = author.find('(');
    if (open != std::string::npos) {
      const size_t close = author.find(')', open);
      author = author.substr(open + 1, close == std::string::npos ? std::string::npos : close - open - 1);
    }
    tc_set(NEWS_AUTHOR, author.c_str());
  }
  bool own_feed = false;
};

// Both dialogs of this file keep their page on the stack, so release must not delete it.
void news_keep(dialog_page*) {}

}  // namespace

// Called from the check thread too, which the atomic handle allows.
bool news_dialog_open() { return news_reader().open_dialog.load() != nullptr; }
bool news_reader_running() {
  const news_reader_state& s = news_reader();
  return s.thread.joinable() && !s.ended.load();
}
void news_dialog_shutdown() {
  news_reader_state& s = news_reader();
  // Clearing the window ends the reader's loop, so the join lasts at most one sleep step or the
  // load in progress.
  s.open_dialog = nullptr;
  if (s.thread.joinable()) s.thread.join();
  s.published = nullptr;
}

int help_tools::launch_news() {
  news_reader_state& s = news_reader();
  // Set before the dialog opens, because the page's load compares it with the feed address and
  // hands it to the thread.
  s.address = fnRSSFeed;
  news_page page;
  page.release = news_keep;
  ::dialog box;
  box.mode = ::dialog::MODAL;
  box.hinstance = help_tools_instance();
  std::snprintf(box.caption, sizeof box.caption, "%s", "Quorvane News");
  box.pages[0] = &page;
  const int result = box.open();
  box.pages[0] = nullptr;
  // Repeated here so that the thread also ends when the page's destroy did not run. The thread is
  // not joined here; the next load or the shutdown does that.
  s.open_dialog = nullptr;
  return result < 0 ? result : 0;
}

// ---- The category marks of the news settings ----

int news_settings_change(std::vector<int>* marks, const std::vector<std::string>& rows, int changed) {
  std::vector<int>& m = *marks;
  // The range is checked against marks only, so rows must have the same length.
  if (changed < 0 || changed >= static_cast<int>(m.size())) return ERROR_PARAMETER;
  if (changed == 0) {
    for (int& mark : m) mark = m[0];
    return 0;
  }
  // Only a category row passes its mark down, as far as the next row without a leading space. With
  // "All/None", "SEC", " Filings", " Rules", "Events", a change of row 1 sets rows 2 and 3 and
  // leaves 4.
  if (rows[static_cast<size_t>(changed)].rfind(" ", 0) != 0)
    for (size_t r = static_cast<size_t>(changed) + 1; r < rows.size() && rows[r].rfind(" ", 0) == 0; ++r)
      m[r] = m[static_cast<size_t>(changed)];
  // Row 0 is cleared by any single change, even if every other row ends up marked.
  m[0] = 0;
  return 0;
}

namespace {

constexpr int NEWS_CATEGORY_LIST = 221;

// Drops the spaces that indent a subcategory, so names are stored and compared without them.
std::string news_row_name(const std::string& row) {
  size_t a = 0, b = row.size();
  while (a < b && row[a] == ' ') ++a;
  while (b > a && row[b - 1] == ' ') --b;
  return row.substr(a, b - a);
}

// The category rows: a list box of several choices stands for the grid's
// check cells, one row a category, a leading run of spaces a subcategory.
class news_settings_page : public dialog_page {
 public:
  // The text belongs to news_settings: load reads it and validate replaces it.
  explicit news_settings_page(std::string* chosen) : chosen(chosen) {
    std::snprintf(template_name, sizeof template_name, "%s", "NewsDisplay02Dlg");
    module = help_tools_instance();
  }
  int load() override {
    // The rows are strings with consecutive ids; the first missing one ends the list, which holds
    // at most 100.
    for (int id = help_tools_messages::CATEGORIES; id < help_tools_messages::CATEGORIES + 100; ++id) {
      const char* text = support::load_module_string(help_tools_instance(), id);
      if (text == nullptr) break;
      rows.emplace_back(text);
    }
    // From here on there is one mark for each row, which news_settings_change and show_marks
    // depend on.
    marks.assign(rows.size(), 0);
    for (size_t r = 0; r < rows.size(); ++r) {
      lb_add_string(NEWS_CATEGORY_LIST, rows[r].c_str());
      if (*chosen == "All") {
        marks[r] = 1;
      } else if (r > 0) {
        const std::string name = news_row_name(rows[r]);
        size_t at = 0;
        // Goes through the ";" list field by field and matches whole names only. The bound
        // includes size(), which lets the last field be tested.
        while (at <= chosen->size()) {
          size_t end = chosen->find(';', at);
          if (end == std::string::npos) end = chosen->size();
          if (chosen->compare(at, end - at, name) == 0 && name.size() == end - at) marks[r] = 1;
          at = end + 1;
        }
      }
    }
    show_marks();
    return 1;
  }
  int action() override {
    if (c_id != NEWS_CATEGORY_LIST || c_ac != 1) return 0;
    for (size_t r = 0; r < rows.size(); ++r) {
      // Compares the list box with the stored marks to find the row that was switched. It stops at
      // the first difference, lets news_settings_change work out the other rows, and show_marks
      // then puts them back into the box.
      const int now = lb_multi_select_test(NEWS_CATEGORY_LIST, static_cast<int>(r)) > 0 ? 1 : 0;
      if (now == marks[r]) continue;
      marks[r] = now;
      news_settings_change(&marks, rows, static_cast<int>(r));
      break;
    }
    show_marks();
    return 0;
  }
  int validate() override {
    if (!marks.empty() && marks[0]) {
      *chosen = "All";
      return 0;
    }
    std::string list;
    for (size_t r = 1; r < rows.size(); ++r) {
      if (!marks[r]) continue;
      const std::string next = list.empty() ? news_row_name(rows[r]) : list + ";" + news_row_name(rows[r]);
      // rss_cats has room for 1023 characters and the terminator, so the list ends before a name
      // that would be cut.
      if (next.size() > 1023) break;
      list = next;
    }
    *chosen = list.empty() ? "None" : list;
    // An empty choice was stored as "None" rather than as an empty text, because
    // rss_legacy_update_59a refills an empty list from the older bits.
    return 0;
  }

 private:
  void show_marks() {
    for (size_t r = 0; r < rows.size(); ++r) lb_multi_select_set_state(NEWS_CATEGORY_LIST, marks[r], static_cast<int>(r));
  }
  std::string* chosen;
  std::vector<std::string> rows;
  std::vector<int> marks;
};

}  // namespace

// Returns 0 only when the choice was accepted and stored, which the news dialog takes as its cue
// to reload.
int help_tools::news_settings() {
  std::string chosen = rss_cats;
  news_settings_page page(&chosen);
  page.release = news_keep;
  ::dialog box;
  box.mode = ::dialog::MODAL;
  box.hinstance = help_tools_instance();
  std::snprintf(box.caption, sizeof box.caption, "%s", "News Settings");
  box.pages[0] = &page;
  const int result = box.open();
  box.pages[0] = nullptr;
  // Leaves rss_cats as it was, since the page worked on a copy.
  if (result != 0) return result;
  std::snprintf(rss_cats, sizeof rss_cats, "%s", chosen.c_str());
  if (HWND frame = html_tools::app()->hwFrame) win::SendMessageA(frame, win::WM_COMMAND, help_functions::FILE_SETTINGS_SAVE, 0);
  return 0;
}
