// The news feed: categories and the older bit word, the filter with expiry
// marks, the settings marks, the HTML table, the background check and the
// news dialog over feeds served from 127.0.0.1, and the stories against
// feedparser's.
#include <gtest/gtest.h>

#include <sys/wait.h>
#include <unistd.h>

#include <cstdio>

#include <chrono>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <functional>
#include <memory>
#include <sstream>
#include <string>
#include <thread>
#include <vector>

#include "FrameWork/SGML/structure/rss_data.h"
#include "FrameWork/Support/core/app_record.h"
#include "FrameWork/Support/core/ini_file.h"
#include "FrameWork/Support/core/mb.h"
#include "FrameWork/Support/core/result_codes.h"
#include "FrameWork/Support/core/string_pool.h"
#include "FrameWork/Support/files/tests/http_test_server.h"
#include "FrameWork/Tools/help/help_news_detail.h"
#include "FrameWork/Tools/help/help_tools.h"
#include "FrameWork/Tools/html/html_tools.h"
#include "Platform/process.h"
#include "Platform/user_interface.h"
#include "Platform/win/controls.h"
#include "Platform/win/dialog.h"
#include "Platform/win/message.h"
#include "Platform/win/window.h"

namespace fs = std::filesystem;

namespace {

// The command ids the recording frame has received, in order. A function-local static lets the
// window procedure and the capture-free lambdas of the tests reach the same list; SetUp empties it
// before each test.
std::vector<WPARAM>& news_frame_commands() {
  static std::vector<WPARAM> commands;
  return commands;
}
// Stands in for the program's main frame. A WM_COMMAND is noted and goes no further, so a test can
// check which command was asked for without that command being carried out.
LRESULT news_frame_procedure(HWND window, UINT message, WPARAM wparam, LPARAM lparam) {
  if (message == win::WM_COMMAND) {
    news_frame_commands().push_back(wparam);
    return 0;
  }
  return win::DefWindowProcA(window, message, wparam, lparam);
}
// Only the last text set is kept, and SetUp does not empty it. A test that waits on it has to look
// for words that its own feed alone contains, as NewsDialog does with "first text".
std::string& news_page_shown() {
  static std::string text;
  return text;
}
// Takes the place of the HTML view, since it is registered under the class name "page_view". The
// text of WM_SETTEXT is copied at once because the sender's buffer need not outlive the message; a
// null pointer counts as empty text, and 1 reports success.
LRESULT news_page_procedure(HWND window, UINT message, WPARAM wparam, LPARAM lparam) {
  if (message == win::WM_SETTEXT) {
    news_page_shown() = lparam != 0 ? reinterpret_cast<const char*>(lparam) : "";
    return 1;
  }
  return win::DefWindowProcA(window, message, wparam, lparam);
}
// Answers each message box with OK without showing it, and reports that the choice is not to be
// remembered.
int news_record_box(mb::mb_control_s* box) {
  box->remember = 0;
  box->remember_choice = 0;
  return mb::IDOK;
}

// Runs the message loop on the test's own thread, because commands posted to the frame arrive only
// when somebody dispatches them. The limit counts the 10 ms sleeps and not the time spent in
// handlers, so 1500 means up to 150 rounds. Nothing is returned: after a timeout the caller must
// check the condition itself.
void news_pump_until(const std::function<bool()>& done, int ms) {
  for (int waited = 0; waited < ms && !done(); waited += 10) {
    win::MSG message{};
    while (win::PeekMessageA(&message, nullptr, 0, 0, win::PM_REMOVE)) win::DispatchMessageA(&message);
    if (done()) break;
    std::this_thread::sleep_for(std::chrono::milliseconds(10));
  }
}

// The fields are borrowed pointers, so the texts must outlive the story; the tests use string
// literals.
struct news_story {
  const char* title;
  const char* category;
  const char* description;
  const char* date;
};

// Builds an RSS 2.0 feed from the stories in the order given. The fields go in unescaped, so a "<"
// or "&" in one of them would break the XML. The title also ends the story's link, which is why
// the tests use single words.
std::string news_feed_text(const std::vector<news_story>& stories) {
  // The channel title is part of the expected caption in NewsDialog, "News Feed - Maker News", so
  // the two have to change together.
  std::string text = "<?xml version=\"1.0\"?>\n<rss version=\"2.0\"><channel><title>Maker News</title>"
                     "<pubDate>Fri, 01 Jan 2027 09:00:00 GMT</pubDate>\n";
  for (const news_story& s : stories) {
    text += std::string("<item><title>") + s.title + "</title><category>" + s.category + "</category><description>" +
            s.description + "</description><link>https://news.example/" + s.title + "</link><pubDate>" + s.date +
            "</pubDate></item>\n";
  }
  return text + "</channel></rss>\n";
}

// Shares one local server among its tests and gives each a new scratch folder, application record
// and recording frame. The news settings, the dialog runner and the record pointer are global to
// the process, so SetUp puts them in a known state and TearDown detaches what the fixture owns.
class HelpNews : public ::testing::Test {
 protected:
  static void SetUpTestSuite() {
    // The last argument 0 leaves a platform already chosen in the environment as it is; otherwise
    // Qt runs without a display.
    setenv("QT_QPA_PLATFORM", "offscreen", 0);
    win::WNDCLASSEXA frame{};
    frame.cbSize = sizeof frame;
    frame.lpfnWndProc = news_frame_procedure;
    frame.lpszClassName = "news_recording_frame";
    win::RegisterClassExA(&frame);
    // Registered before a news dialog is opened, so that the dialog's page view is created with
    // the recording procedure.
    win::WNDCLASSEXA page{};
    page.cbSize = sizeof page;
    page.lpfnWndProc = news_page_procedure;
    page.lpszClassName = "page_view";
    win::RegisterClassExA(&page);
    server = new local_http_server(false);
  }
  static void TearDownTestSuite() {
    delete server;
    server = nullptr;
  }
  void SetUp() override {
    ASSERT_TRUE(server->ready()) << "the local HTTP server did not start";
    platform::ui_set_quiet(true);
    mb::set_dialog_runner(news_record_box);
    news_frame_commands().clear();
    // The process id keeps test programs that run at the same time out of each other's folder;
    // what an earlier run left behind is removed first.
    scratch = fs::temp_directory_path() / ("cadrel-news-" + std::to_string(::getpid()));
    fs::remove_all(scratch);
    fs::create_directories(scratch);
    record = std::make_unique<dll_control_s>();
    record->cs_size = APP_RECORD_SIZE;
    // The former record has to be read before the next line replaces it, or TearDown would have
    // nothing to put back.
    tools_record_before = html_tools::app();
    html_tools::keep_app_record(record.get());
    // A message-only window: it takes posted and sent messages but is never shown.
    frame = win::CreateWindowExA(0, "news_recording_frame", "", 0, 0, 0, 10, 10, win::HWND_MESSAGE, nullptr, nullptr,
                                 nullptr);
    record->hwFrame = frame;
    // Each test starts with no category chosen, no older bits and both checks switched on. An
    // empty list matters to OlderBitWord and to the filter, which keeps nothing for it.
    help_tools::rss_cats[0] = 0;
    help_tools::rss_settings = 0;
    help_tools::rss_check = help_tools::upd_check = 1;
  }
  void TearDown() override {
    // The threads end first, while the record and the frame they may still use exist. The count
    // then shows that no test leaves a thread running into the next one.
    help_tools::news_shutdown();
    EXPECT_EQ(help_tools::news_threads_running(), 0);
    help_tools::set_rss_feed_uri("");
    record->hwFrame = nullptr;
    win::DestroyWindow(frame);
    mb::set_dialog_runner(nullptr);
    // The fixture owns its record and frees it after this, so the global pointer has to be moved
    // back now.
    html_tools::keep_app_record(tools_record_before);
    fs::remove_all(scratch);
  }
  // A feed file in the scratch folder and its address on the local server.
  std::string serve(const std::string& name, const std::string& text) {
    const fs::path file = scratch / name;
    // The unnamed stream is closed at the end of this statement, so the whole file is on disk
    // before the address is handed out.
    std::ofstream(file, std::ios::binary) << text;
    return "http://127.0.0.1:" + std::to_string(server->port) + "/file?name=" + file.string();
  }
  // The titles in feed order, joined with commas, so that one comparison checks both which stories
  // are left and their order.
  std::string titles(const rss_data& feed) {
    std::string out;
    for (const rss_item_s& item : feed.items) out += std::string(out.empty() ? "" : ",") + item.s_title;
    return out;
  }

  static local_http_server* server;
  fs::path scratch;
  std::unique_ptr<dll_control_s> record;
  dll_control_s* tools_record_before = nullptr;  // put back for the fixtures that follow
  HWND frame = nullptr;
};
local_http_server* HelpNews::server = nullptr;

// The older bits are turned into names only while the list is empty: with "XBRL" already there,
// 0x2012 changes nothing. That word has three bits set, 0x2000, 0x10 and 0x2, and gives three
// names. The order is not that of the bit values, as 0x10000 | 0x1 gives "SEC" before
// "Development", and two bits with the same name list it twice. The result is 0 whether or not
// anything changed.
TEST_F(HelpNews, OlderBitWord) {
  const struct {
    uint32_t bits;
    const char* before;
    const char* after;
  } rows[] = {
      {0x2012, "", "Events;FERC News;Quorvane News"},
      {0x10000 | 0x1, "", "SEC;Development"},
      {0x20 | 0x100, "", "Filing Technology;Filing Technology"},
      {0x2012, "XBRL", "XBRL"},
      {0, "", ""},
  };
  for (const auto& r : rows) {
    SCOPED_TRACE(r.bits);
    std::snprintf(help_tools::rss_cats, sizeof help_tools::rss_cats, "%s", r.before);
    help_tools::rss_settings = r.bits;
    EXPECT_EQ(help_tools::rss_legacy_update_59a(), 0);
    EXPECT_STREQ(help_tools::rss_cats, r.after);
  }
}

// The group check splits the story's category at commas and accepts one match, so "XBRL, SEC"
// passes for a list with "SEC"; the name check compares the category as a whole and fails there.
// Quotes hold a part together, so "FERC, Events" does not match "Events". Letter case counts.
// "All" has no special meaning in these two functions; the filter gives it one.
TEST_F(HelpNews, CategoryLists) {
  const struct {
    const char* chosen;
    const char* category;
    int group, name;
  } rows[] = {
      {"Events;SEC", "SEC", 1, 1},
      {"Events;SEC", "sec", 0, 0},
      {"Events;SEC", "XBRL, SEC", 1, 0},
      {"Events;SEC", "\"FERC, Events\",XBRL", 0, 0},
      {"All", "SEC", 0, 0},
      {"None", "None", 1, 1},
      {"Events;SEC", "", 0, 0},
  };
  for (const auto& r : rows) {
    SCOPED_TRACE(std::string(r.chosen) + " / " + r.category);
    std::snprintf(help_tools::rss_cats, sizeof help_tools::rss_cats, "%s", r.chosen);
    EXPECT_EQ(help_tools::is_rss_group_in_category_list(r.category), r.group);
    EXPECT_EQ(help_tools::is_rss_category_in_list(r.category), r.name);
  }
}

// The filter at a fixed moment: categories, and expiry marks in the past,
// in the future and a date alone (until 23:59:59 of its day).
TEST_F(HelpNews, FilterCategoriesAndExpiry) {
  const std::string file = (scratch / "filter.xml").string();
  std::ofstream(file) << news_feed_text({
      {"past", "SEC", "old {expires: 2026-12-31T10:00:00} text", "Thu, 31 Dec 2026 08:00:00 GMT"},
      {"future", "SEC", "{expires:2027-01-01T12:30:00}", "Fri, 01 Jan 2027 08:00:00 GMT"},
      {"today", "Events", "{expires: 2027-01-01}", "Fri, 01 Jan 2027 08:00:00 GMT"},
      {"yesterday", "Events", "{expires: 2026-12-31}", "Fri, 01 Jan 2027 08:00:00 GMT"},
      {"broken", "XBRL", "{expires: }", "Fri, 01 Jan 2027 08:00:00 GMT"},
      {"plain", "FERC News, Events", "no mark", "Fri, 01 Jan 2027 08:00:00 GMT"},
  });
  // The marked minute still counts: "future" expires at 12:30:00, is kept at 12:30 and gone at
  // 12:31. "today" has a date alone and lasts through 23:59. "broken" has a mark without a date
  // and is treated as unmarked. "plain" passes for "Events" through the second of its two
  // categories. An empty choice keeps nothing, just like "None".
  const struct {
    const char* chosen;
    int hour, minute;
    const char* kept;
  } rows[] = {
      {"All", 12, 0, "future,today,broken,plain"},
      {"All", 12, 30, "future,today,broken,plain"},
      {"All", 12, 31, "today,broken,plain"},
      {"All", 23, 59, "today,broken,plain"},
      {"Events", 12, 0, "today,plain"},
      {"None", 12, 0, ""},
      {"", 12, 0, ""},
  };
  for (const auto& r : rows) {
    SCOPED_TRACE(std::string(r.chosen) + " " + std::to_string(r.hour) + ":" + std::to_string(r.minute));
    rss_data feed;
    // Loaded again for each row, because the filter removes stories from the feed it is given.
    ASSERT_GE(feed.load_feed_file(file.c_str(), 0), 0);
    // Loading alone drops nothing, not even expired stories, so what is missing later was removed
    // by the filter.
    ASSERT_EQ(feed.items.size(), 6u);
    std::snprintf(help_tools::rss_cats, sizeof help_tools::rss_cats, "%s", r.chosen);
    // The moment is passed in and not read from the clock, so the expected rows hold on whatever
    // day the test runs.
    SYSTEMTIME now{};
    now.wYear = 2027;
    now.wMonth = 1;
    now.wDay = 1;
    now.wHour = static_cast<WORD>(r.hour);
    now.wMinute = static_cast<WORD>(r.minute);
    now.wSecond = 0;
    EXPECT_EQ(help_tools::rss_filter_categories_at(&feed, &now), 0);
    EXPECT_EQ(titles(feed), r.kept);
  }
}

TEST_F(HelpNews, SettingsMarks) {
  // Row 0 is All/None. Four leading spaces make a row a subcategory of the nearest row above
  // without them, so rows 2 and 3 belong to "Accounting" and row 6 to "SEC".
  const std::vector<std::string> rows = {"All/None", "Accounting", "    AICPA News", "    FASB News", "Events", "SEC",
                                         "    DERA"};
  // The marks before already hold the click: in the third case row 1 has just become 0, which
  // clears rows 2 and 3 and row 0 but leaves "Events", "SEC" and "DERA" marked. Marking a category
  // does not mark All/None, and clearing a subcategory leaves its category marked.
  const struct {
    const char* name;
    std::vector<int> before;
    int changed;
    std::vector<int> after;
  } cases[] = {
      {"All/None marked marks every row", {1, 0, 0, 0, 0, 0, 0}, 0, {1, 1, 1, 1, 1, 1, 1}},
      {"All/None cleared clears every row", {0, 1, 1, 1, 1, 1, 1}, 0, {0, 0, 0, 0, 0, 0, 0}},
      {"a category cleared clears its subcategories and All/None", {1, 0, 1, 1, 1, 1, 1}, 1, {0, 0, 0, 0, 1, 1, 1}},
      {"a category marked marks its subcategories", {0, 1, 0, 0, 0, 0, 0}, 1, {0, 1, 1, 1, 0, 0, 0}},
      {"a subcategory cleared clears All/None only", {1, 1, 0, 1, 1, 1, 1}, 2, {0, 1, 0, 1, 1, 1, 1}},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    std::vector<int> marks = c.before;
    EXPECT_EQ(news_settings_change(&marks, rows, c.changed), 0);
    EXPECT_EQ(marks, c.after);
  }
}

// The settings dialog offscreen: the marks shown from the list, a category
// cleared with its subcategories, then All/None marked saves "All".
TEST_F(HelpNews, SettingsDialog) {
  // The clicks are row numbers in the list box. The saved names follow the order of the rows, so
  // marking row 2 puts "AICPA News" before "FASB News". Once "Accounting" is cleared, "All" no
  // longer fits and the remaining names are written out. Row 7 is "Events"; clearing the only mark
  // saves "None".
  const struct {
    const char* before;
    std::vector<int> clicks;
    const char* after;
  } rows[] = {
      {"Accounting;FASB News", {}, "Accounting;FASB News"},
      {"Accounting;FASB News", {2}, "Accounting;AICPA News;FASB News"},
      {"All", {1}, "Development;Events;FERC;FERC Filing Help;Filing Technology;Investor Education;Quorvane News;"
                   "Penmarq Online Updates;Penmarq Updates;Ostrivel Updates;SEC;Corporation Finance;DERA;EDGAR News;"
                   "Investment Management;SEC Filing Help;XBRL;Data Quality Committee;IFRS Taxonomy;US GAAP Taxonomy"},
      {"Events", {0}, "All"},
      {"Events", {7}, "None"},
  };
  for (const auto& r : rows) {
    SCOPED_TRACE(r.before);
    std::snprintf(help_tools::rss_cats, sizeof help_tools::rss_cats, "%s", r.before);
    news_frame_commands().clear();
    bool done = false;
    // Posted steps: toggle the rows, then OK.
    std::function<void()> drive = [&]() {
      // news_settings() returns only when its dialog closes, so the steps run from a timer inside
      // the dialog's own message loop. Early ticks may find no window yet, and ticks after the
      // steps must not toggle the rows again.
      HWND w = win::FindWindowA(nullptr, "News Settings");
      if (w == nullptr || done) return;
      for (int row : r.clicks) {
        // Reads the mark and sets its opposite, so one click list can both mark and clear rows.
        const LRESULT selected = win::SendDlgItemMessageA(w, 221, win::LB_GETSEL, static_cast<WPARAM>(row), 0);
        win::SendDlgItemMessageA(w, 221, win::LB_SETSEL, selected > 0 ? 0 : 1, static_cast<LPARAM>(row));
        // LB_SETSEL does not notify the parent, so the test sends what a real click would:
        // notification 1 (LBN_SELCHANGE) in the high word and control 221 in the low word. It is
        // sent and not posted, so the dependent marks are settled before the next row is toggled.
        win::SendMessageA(w, win::WM_COMMAND, (1u << 16) | 221u, reinterpret_cast<LPARAM>(win::GetDlgItem(w, 221)));
      }
      // Posted, so the dialog closes after this callback has returned and not in the middle of it.
      win::PostMessageA(w, win::WM_COMMAND, win::IDOK, 0);
      done = true;
    };
    // A timer callback is a plain function pointer and cannot capture, so it reaches this round's
    // steps through a static. The target is a local of the round, which is why the timer is killed
    // before the round ends.
    static std::function<void()>* current = nullptr;
    current = &drive;
    const win::UINT_PTR stepper = win::SetTimer(nullptr, 0, 20, [](HWND, UINT, win::UINT_PTR, DWORD) { (*current)(); });
    // If the steps never get through, Cancel ends the dialog after 8 seconds, and the check of
    // done then fails where the test would otherwise hang.
    const win::UINT_PTR dog = win::SetTimer(nullptr, 0, 8000, [](HWND, UINT, win::UINT_PTR, DWORD) {
      if (HWND w = win::FindWindowA(nullptr, "News Settings")) win::PostMessageA(w, win::WM_COMMAND, win::IDCANCEL, 0);
    });
    EXPECT_EQ(help_tools::news_settings(), 0);
    win::KillTimer(nullptr, stepper);
    win::KillTimer(nullptr, dog);
    EXPECT_TRUE(done);
    EXPECT_STREQ(help_tools::rss_cats, r.after);
    // OK asks the frame to save the settings exactly once, even in the first row, where the list
    // did not change.
    ASSERT_EQ(news_frame_commands().size(), 1u);
    EXPECT_EQ(news_frame_commands()[0], static_cast<WPARAM>(help_functions::FILE_SETTINGS_SAVE));
  }
}

// The table of the named data: "Loading Data..." until the table thread has
// the feed, then Size stories (one without Size), two rows each.
TEST_F(HelpNews, HtmlTable) {
  std::vector<news_story> stories;
  for (const char* title : {"one", "two", "three", "four", "five"})
    stories.push_back({title, "SEC", "story text", "Thu, 31 Dec 2026 08:00:00 GMT"});
  help_tools::set_rss_feed_uri(serve("table.xml", news_feed_text(stories)).c_str());
  std::snprintf(help_tools::rss_cats, sizeof help_tools::rss_cats, "%s", "All");
  // Each call fills a pool of its own and copies the text out before the pool goes; a null pointer
  // counts as empty text.
  auto table = [](const char* parameters) {
    xStringPool pool;
    EXPECT_EQ(help_tools::get_rss_as_html(&pool, parameters), 0);
    return std::string(pool.get_string_pointer(0) != nullptr ? pool.get_string_pointer(0) : "");
  };
  std::string first = table("Size:3");
  // The table never waits for the feed itself, so the test asks again every 20 ms, for at most 500
  // tries or about 10 seconds.
  for (int i = 0; i < 500 && first.find("Loading Data...") != std::string::npos; ++i) {
    std::this_thread::sleep_for(std::chrono::milliseconds(20));
    first = table("Size:3");
  }
  auto count = [](const std::string& text, const std::string& part) {
    int n = 0;
    for (size_t at = text.find(part); at != std::string::npos; at = text.find(part, at + 1)) ++n;
    return n;
  };
  const struct {
    const char* parameters;
    int stories;
  } rows[] = {{"Size:3", 3}, {"", 1}, {"Size:9;Class:news", 5}, {"Size:0", 1}};
  // A Size above the five stories in the feed gives all five, while a missing Size and "Size:0"
  // both give one.
  for (const auto& r : rows) {
    SCOPED_TRACE(r.parameters);
    const std::string text = table(r.parameters);
    EXPECT_EQ(count(text, "story text"), r.stories) << text;
    // Row tags are counted in both letter cases, and the two rows for each story make 6 for
    // "Size:3".
    EXPECT_EQ(count(text, "<TR") + count(text, "<tr"), 2 * r.stories) << text;
  }
  EXPECT_NE(table("Class:news").find("news"), std::string::npos);
  // A story of another year: its date, a line break and its time.
  const std::string dated = table("");
  // An escaped "&lt;" would mean that the line break between date and time came out as visible
  // text and not as a tag.
  EXPECT_TRUE(dated.find("Dec 31") != std::string::npos && dated.find("&lt;") == std::string::npos) << dated;
  // "None": a published feed without stories.
  help_tools::news_shutdown();
  // Changed only after the shutdown, so the next call starts a new load under "None" and the
  // polling begins again.
  std::snprintf(help_tools::rss_cats, sizeof help_tools::rss_cats, "%s", "None");
  std::string none = table("");
  for (int i = 0; i < 500 && none.find("Loading Data...") != std::string::npos; ++i) {
    std::this_thread::sleep_for(std::chrono::milliseconds(20));
    none = table("");
  }
  EXPECT_NE(none.find("(No Entries)"), std::string::npos) << none;
}

// The background check posts HELP_NEWS for new stories; "None" finds none;
// both stop at shutdown.
TEST_F(HelpNews, BackgroundCheck) {
  const std::string address =
      serve("check.xml", news_feed_text({{"new", "SEC", "text", "Fri, 01 Jan 2027 08:00:00 GMT"}}));
  const struct {
    const char* chosen;
    bool posted;
  } rows[] = {{"All", true}, {"None", false}};
  for (const auto& r : rows) {
    SCOPED_TRACE(r.chosen);
    // No check before this one: an earlier round (or the news dialog) left
    // the feed's date as the last check in the settings and in memory.
    ini::put_single_entry(nullptr, "News", "LastCheck", nullptr);
    // An all-zero time stands for no earlier check. The settings entry and the copy in memory are
    // both reset, or the story would no longer count as new in a later round.
    const SYSTEMTIME never{};
    news_last_check_set(&never);
    help_tools::set_rss_feed_uri(address.c_str());
    std::snprintf(help_tools::rss_cats, sizeof help_tools::rss_cats, "%s", r.chosen);
    news_frame_commands().clear();
    ASSERT_EQ(help_tools::launch_news_bg(), 0);
    // A command ends the wait early, so its limit can be generous. That nothing is posted can only
    // be shown by waiting the full time, so that limit is short.
    news_pump_until([] { return !news_frame_commands().empty(); }, r.posted ? 20000 : 1500);
    EXPECT_EQ(!news_frame_commands().empty(), r.posted);
    if (r.posted) {
      EXPECT_EQ(news_frame_commands()[0], static_cast<WPARAM>(help_functions::HELP_NEWS));
    }
    // The thread stays after its check, with or without news, and ends only at shutdown.
    EXPECT_EQ(help_tools::news_threads_running(), 1);
    const auto before = std::chrono::steady_clock::now();
    EXPECT_EQ(help_tools::news_shutdown(), 0);
    // Shutdown has to wake the waiting thread; one that slept out its interval would exceed the 2
    // seconds.
    EXPECT_LT(std::chrono::steady_clock::now() - before, std::chrono::seconds(2));
    EXPECT_EQ(help_tools::news_threads_running(), 0);
  }
  // No address: nothing starts; both checks off: nothing starts.
  help_tools::set_rss_feed_uri("");
  // A missing address is reported as ERROR_EOD, while switched-off checks are an ordinary 0. The
  // address is set again below, so that only the switches can be what keeps the thread from
  // starting.
  EXPECT_EQ(help_tools::launch_news_bg(), ERROR_EOD);
  help_tools::rss_check = help_tools::upd_check = 0;
  help_tools::set_rss_feed_uri(address.c_str());
  EXPECT_EQ(help_tools::launch_news_bg(), 0);
  EXPECT_EQ(help_tools::news_threads_running(), 0);
}

// The news dialog offscreen: the newest story first, Previous to the older
// one, Close stores the check boxes.
TEST_F(HelpNews, NewsDialog) {
  help_tools::set_rss_feed_uri(
      serve("dialog.xml", news_feed_text({{"newest", "SEC", "first text", "Fri, 01 Jan 2027 08:00:00 GMT"},
                                          {"older", "Events", "second text", "Thu, 31 Dec 2026 08:00:00 GMT"}}))
          .c_str());
  std::snprintf(help_tools::rss_cats, sizeof help_tools::rss_cats, "%s", "All");
  // Static because the timer callbacks cannot capture. They are emptied here so that a repeated
  // run in the same process starts afresh.
  static std::vector<std::string> seen;
  static std::string category_after, caption;
  static int phase = 0;
  seen.clear();
  phase = 0;
  const win::UINT_PTR stepper = win::SetTimer(nullptr, 0, 30, [](HWND, UINT, win::UINT_PTR, DWORD) {
    // The caption changes once the feed is read, from the program's own to one with the channel
    // title, so both have to be tried.
    HWND w = win::FindWindowA(nullptr, "Quorvane News");
    if (w == nullptr) w = win::FindWindowA(nullptr, "News Feed - Maker News");
    if (w == nullptr) return;
    if (phase == 0 && news_page_shown().find("first text") != std::string::npos) {
      seen.push_back(news_page_shown());
      char text[256] = "";
      win::GetWindowTextA(w, text, sizeof text);
      caption = text;
      // Sent and not posted: when the call returns, the page already shows the older story and can
      // be recorded on the next line.
      win::SendMessageA(w, win::WM_COMMAND, 101, reinterpret_cast<LPARAM>(win::GetDlgItem(w, 101)));
      seen.push_back(news_page_shown());
      win::GetDlgItemTextA(w, 204, text, sizeof text);
      category_after = text;
      // Only box 301 is cleared. The checks below expect rss_check to be 0 and upd_check still 1,
      // which shows that each box goes to its own setting.
      win::SendDlgItemMessageA(w, 301, win::BM_SETCHECK, 0, 0);
      win::PostMessageA(w, win::WM_COMMAND, win::IDOK, 0);
      phase = 1;
    }
  });
  const win::UINT_PTR dog = win::SetTimer(nullptr, 0, 20000, [](HWND, UINT, win::UINT_PTR, DWORD) {
    for (const char* c : {"Quorvane News", "News Feed - Maker News"})
      if (HWND w = win::FindWindowA(nullptr, c)) win::PostMessageA(w, win::WM_COMMAND, win::IDCANCEL, 0);
  });
  // Blocks until the dialog closes; the steps above run from its message loop.
  EXPECT_EQ(help_tools::launch_news(), 0);
  win::KillTimer(nullptr, stepper);
  win::KillTimer(nullptr, dog);
  ASSERT_EQ(seen.size(), 2u);
  EXPECT_NE(seen[0].find("<h3 style=\"border-bottom: gray 1pt solid; margin-bottom: 10pt;\">newest</h3>"),
            std::string::npos)
      << seen[0];
  EXPECT_NE(seen[1].find("second text"), std::string::npos) << seen[1];
  EXPECT_EQ(category_after, "Events");
  EXPECT_EQ(caption, "News Feed - Maker News");
  EXPECT_EQ(help_tools::rss_check, 0);
  EXPECT_EQ(help_tools::upd_check, 1);
  ASSERT_FALSE(news_frame_commands().empty());
  // The save request is looked for at the end of the list, as other commands may have come before
  // it.
  EXPECT_EQ(news_frame_commands().back(), static_cast<WPARAM>(help_functions::FILE_SETTINGS_SAVE));
  // The reader thread ends with its dialog.
  news_pump_until([] { return help_tools::news_threads_running() == 0; }, 3000);
  EXPECT_EQ(help_tools::news_threads_running(), 0);
}

// The feeds of tests/data/feeds served from 127.0.0.1: the stories and
// their categories as feedparser finds them.
TEST_F(HelpNews, StoriesAgreeWithFeedparser) {
  const fs::path data = fs::path(CADREL_TEST_DATA) / "feeds" / "wellformed";
  if (!fs::exists(data) || !fs::exists("/usr/bin/python3")) GTEST_SKIP() << "no feeds or no python3";
  // One FEED line with path and story count, then one ITEM line for each story with title and
  // category, all separated by tabs. The peer script reads this file.
  std::ofstream list(scratch / "ours.txt", std::ios::binary);
  int feeds = 0;
  for (const char* kind : {"rss", "atom10"}) {
    for (const auto& entry : fs::directory_iterator(data / kind)) {
      if (entry.path().extension() != ".xml") continue;
      const std::string address =
          "http://127.0.0.1:" + std::to_string(server->port) + "/file?name=" + entry.path().string();
      rss_data feed;
      // Files that do not load, or load as neither kind of feed, are left out of the comparison.
      // The minimum of more than 50 feeds below keeps the test from passing when nearly all were
      // skipped.
      if (news_load(address, "All", &feed) < 0 || (!feed.rss_flag && !feed.feed_flag)) continue;
      list << "FEED\t" << entry.path().string() << "\t" << feed.items.size() << "\n";
      for (const rss_item_s& item : feed.items)
        list << "ITEM\t" << (item.s_title ? item.s_title : "") << "\t" << (item.s_category ? item.s_category : "")
             << "\n";
      ++feeds;
    }
  }
  // Closed here so that the buffered lines are on disk before the script opens the file.
  list.close();
  ASSERT_GT(feeds, 50);
  const std::string script = local_test_server::script_path("news_feed_peer.py", "FrameWork/Tools/help/tests");
  const std::string command = "/usr/bin/python3 '" + script + "' '" + (scratch / "ours.txt").string() + "' 2>&1";
  FILE* pipe = ::popen(command.c_str(), "r");
  ASSERT_NE(pipe, nullptr);
  std::string report;
  char chunk[4096];
  // Read to the end before pclose, because the script could otherwise block on a full pipe. The
  // chunk has no terminator, so exactly n bytes are added.
  for (size_t n; (n = std::fread(chunk, 1, sizeof chunk, pipe)) > 0;) report.append(chunk, n);
  const int status = ::pclose(pipe);
  // A script ended by a signal has no exit code; -1 makes the test fail with the report gathered
  // so far. The code 77 is the script's way to say that feedparser is not installed.
  const int code = WIFEXITED(status) ? WEXITSTATUS(status) : -1;
  if (code == 77) GTEST_SKIP() << "feedparser missing";
  EXPECT_EQ(code, 0) << report;
}

}  // namespace
