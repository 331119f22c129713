// help_tools: the application's help files and web pages, context help from
// "Help/chl.dat", the Help popup menu, the SEC sites, the beta switch, the
// extension manager and the update check. Static members only; everything
// runs on the user-interface thread.
#pragma once
#include <cstdint>
#include <string>
#include <vector>

#include "Platform/win_types.h"

struct HELPINFO;
class rss_data;
class xStringPool;
namespace win {
struct HMENU__;
struct POINT;
}

namespace help_tools_messages {
constexpr int NO_SERVER = 2001;
constexpr int NO_ANSWER = 2002;
constexpr int RESTART = 2021;
constexpr int BETA_ENABLED = 2022;
constexpr int NOT_INSTALLED = 2031;
constexpr int SITE_ERROR = 2038;
constexpr int ANSWER = 2040;
constexpr int CHM_NOT_SUPPORTED = 2041;
constexpr int NO_UPDATE_SERVER = 2042;
constexpr int NO_THREAD = 2011;
constexpr int CATEGORIES = 2101;
}  // namespace help_tools_messages

// Function ids of the Help menu.
namespace help_functions {
constexpr int HELP_ABOUT = 11601, HELP_BUGS = 11602, HELP_TIP = 11604, HELP_INDEX = 11606, HELP_CADREL_SDK = 11607,
              HELP_NEWS = 11608, HELP_NEWS_SETTINGS = 11609, HELP_ONLINE = 11613, HELP_SEC_MAIN = 11622,
              HELP_SEC_EDGAR = 11623, HELP_SEC_ONLINEFORMS = 11624, HELP_SEC_SEARCH = 11628,
              HELP_SEC_COMPANY = 11629, HELP_SEC_FUNDS = 11631, HELP_SEC_XBRL = 11632, HELP_TUTORIAL = 11642,
              HELP_CHECK = 11643, HELP_UPDATES = 11645, HELP_WELCOME_PAGE = 11663, HELP_GENERATE_CONTEXT = 11691,
              HELP_GENERATE_XBRL = 11692, FILE_EXIT = 11209, FILE_SETTINGS_SAVE = 11367;
// Private messages of the frame: a thread has ended (its handle variable's
// address), and new table data for the dashboard.
constexpr uint32_t THREAD_ENDED = 2346;
constexpr uint32_t DASHBOARD_DATA = 2472;
}  // namespace help_functions

// One context-help entry: the id and the pool indexes of its popup text and
// help topic (0: none).
struct ch_item_s {
  uint32_t id;
  uint32_t text;
  uint32_t topic;
};

class help_tools {
 public:
  static constexpr int NAME_SIZE = 4096;

  static char fnHelp[NAME_SIZE];
  static char fnSDKHelp[NAME_SIZE];
  static char fnSupport[NAME_SIZE], fnTutorial[NAME_SIZE], fnReport[NAME_SIZE], fnWelcome[NAME_SIZE];
  static char fnRSSFeed[NAME_SIZE];
  static char fnUpdater[NAME_SIZE];
  static int bHelpCHM, bSDKHelpCHM;
  static int bLaunched;

  // The context-help table, read once per process.
  static int load_help_data();
  static int destroy();

  static int set_support_uri(const char* text);
  static int set_tutorial_uri(const char* text);
  static int set_report_uri(const char* text);
  static int set_welcome_uri(const char* text);
  static int set_rss_feed_uri(const char* text);
  static int set_help_file(const char* name);
  static int set_help_sdk_file(const char* name);
  static int set_updater(const char* name);
  static int get_support_uri(char* buffer, int size);
  static int get_tutorial_uri(char* buffer, int size);
  static int get_report_uri(char* buffer, int size);
  static int get_welcome_uri(char* buffer, int size);
  static int get_rss_feed_uri(char* buffer, int size);
  static int get_help_uri(char* buffer, int size);
  static int get_sdk_uri(char* buffer, int size);
  static int get_updater_uri(char* buffer, int size);

  static int get_context_help_text(int id, char** out);
  static int get_context_help_topic(int id, char** out);
  static int compare_entries(void* context, const void* a, const void* b);

  // The application's help callback: a hexadecimal id, or a help request
  // record, or neither (the index).
  static int context_help(const char* id, const HELPINFO* info);
  // The same as the record's help and other-help callbacks
  // (a dlg_help_request_s and a help reference text).
  static int help_callback(void* request);
  static int other_help_callback(void* reference);

  static int help_index();
  static int help_sdk_index();
  static int online_support();
  static int tutorials();
  static int bug_report();
  static int welcome_page();

  // The Help popup menu at a screen position: the chosen function id ORed
  // with 0x20000000, 0x20000000 alone when nothing was chosen.
  static int open_main_popup(const win::POINT* at);
  // The popup as open_main_popup tracks it (the caller destroys the menu
  // that *loaded holds; the popup is its first submenu); 0 or an error.
  static int make_main_popup(win::HMENU__** loaded, win::HMENU__** popup);

  static int launch_sec_site(int function_id);
  static int open_beta_dialog();
  static int extension_manager();
  static int get_heml_help_topic(const char* element);
  static int display_html_help_topic(const char* topic);
  static int display_non_app_help(const char* reference);
  static int check_updates(const char* version);
  static int generate_context_help() { return 0; }

  // Settings left to this system: the update server's address ("https://"
  // host, port and folder; empty: no check leaves the machine) and the SEC
  // sites' addresses by function id.
  static int set_update_server(const char* address);
  static int set_sec_site(int function_id, const char* address);
  // The popup text shown last (a tooltip here), for the callers that log it.
  static const std::string& popup_text();

  // ---- The news feed (help_news.cpp) ----
  // Settings of the section "News": "Check", "Check News", "News Settings"
  // (the older bit word) and "News Categories" ("All", "None" or names
  // joined by ";").
  static int upd_check;
  static int rss_check;
  static uint32_t rss_settings;
  static char rss_cats[1024];

  static int launch_news();
  static int news_settings();
  static int launch_news_bg();
  static int is_rss_group_in_category_list(const char* category);
  static int is_rss_category_in_list(const char* name);
  static int rss_filter_categories(rss_data* feed);
  // The same against a given time (UTC) instead of the clock.
  static int rss_filter_categories_at(rss_data* feed, const SYSTEMTIME* now);
  static int get_rss_as_html(xStringPool* output, const char* parameters);
  static int rss_legacy_update_59a();
  // Clears the run flags of the news threads and waits for them: the tools
  // module calls it at shutdown.
  static int news_shutdown();
  // Whether any news thread runs, for the shutdown's callers.
  static int news_threads_running();

 private:
  static int open_help_topic(int id, int popup);
  static int close_windows();
};
