// The mailbox's "Mailbox" tab on a real information pane (offscreen): its
// columns, menu and rows from the list file, the selection kept across a
// reload, deleting the selection through the session manager's entry
// points, the busy inbox, and a tab closed under the library.
#include <algorithm>
#include <cstring>
#include <filesystem>
#include <string>
#include <thread>
#include <chrono>
#include <vector>

#include "FrameWork/Frame/frame/status_bar.h"
#include "FrameWork/InfoView/log/info_view_log.h"
#include "FrameWork/InfoView/pane/iv_table_proc.h"
#include "FrameWork/InfoView/pane/tests/pane_jig.h"
#include "FrameWork/Dialog/grid/data_control_types.h"
#include "FrameWork/Support/core/tests/test_files.h"
#include "FrameWork/Support/documents/data_sheet.h"
#include "FrameWork/Support/core/app_record.h"
#include "Modules/EDGAR/access/edgar_preferences.h"
#include "Modules/EDGAR/access/mail_box.h"
#include "Modules/EDGAR/access/qss_queue.h"
#include "Modules/EDGAR/access/sec_man.h"
#include "Modules/EDGAR/access/submit_checks.h"
#include "Modules/EDGAR/access/tests/api_test_support.h"
#include "Modules/EDGAR/submission/submit_request.h"
#include "Platform/file_handle.h"
#include "Platform/win/controls.h"
#include "Platform/win/menu.h"

namespace {

constexpr char kTabCik[] = "0000123456";

unsigned mail_tab_extra_flags = 0;
unsigned mail_tab_flags() { return MAIL_FLAG_GLOBAL_MAILBOX | mail_tab_extra_flags; }

mail_entry_s mail_tab_entry(const char* accession, const char* status, const char* user) {
  mail_entry_s e{};
  mail_box_detail::set_field(e.accession, sizeof e.accession, accession);
  mail_box_detail::set_field(e.date, sizeof e.date, "02-Jan-2027 09:15");
  mail_box_detail::set_field(e.status, sizeof e.status, status);
  mail_box_detail::set_field(e.mode, sizeof e.mode, "LIVE");
  mail_box_detail::set_field(e.form_type, sizeof e.form_type, "10-K");
  mail_box_detail::set_field(e.cik, sizeof e.cik, "0000777777");
  mail_box_detail::set_field(e.user, sizeof e.user, user);
  mail_box_detail::set_field(e.file, sizeof e.file, "/projects/a, b/sub.xml");
  return e;
}

class MailboxTab : public pane_jig::PaneTest {
 protected:
  void SetUp() override {
    pane_jig::PaneTest::SetUp();
    qvxedgar_pref_s& prefs = edgar_prefs::preferences();
    saved_mailbox = prefs.mailbox_path;
    saved_cik = prefs.cik;
    mail_box_detail::set_field(prefs.mailbox_path, sizeof prefs.mailbox_path, folder.c_str());
    mail_box_detail::set_field(prefs.cik, sizeof prefs.cik, kTabCik);
    sec_man::qss_set_flags_function(mail_tab_flags);
    // Three filings, the second deleted but kept in the file.
    mail_box writer;
    std::strcpy(writer.cik, kTabCik);
    pane_jig::box_answers().push_back(mb::IDYES);  // a new inbox is made
    ASSERT_EQ(writer.open(0, 1, 1), 0);
    writer.merge_entry(mail_tab_entry("0000777777-27-000001", "ACCEPTED", "ann"));
    writer.merge_entry(mail_tab_entry("0000777777-27-000002", "SUSPENDED", "bob"));
    writer.merge_entry(mail_tab_entry("0000777777-27-000003", "ACCEPTED", "cy \"c\""));
    writer.entries[1].deleted = 1;
    ASSERT_EQ(writer.save(), 0);
    std::strcpy(the_mail_box().cik, kTabCik);
    pane_jig::box_texts().clear();
  }
  void TearDown() override {
    mail_box& box = the_mail_box();
    box.save();
    box.table_window = nullptr;
    box.table_menu = nullptr;
    box.running = 0;
    box.cik[0] = 0;
    box.list_time = 0;
    box.entries.clear();
    sec_man::qss_set_flags_function(nullptr);
    mail_tab_extra_flags = 0;
    qvxedgar_pref_s& prefs = edgar_prefs::preferences();
    mail_box_detail::set_field(prefs.mailbox_path, sizeof prefs.mailbox_path, saved_mailbox.c_str());
    mail_box_detail::set_field(prefs.cik, sizeof prefs.cik, saved_cik.c_str());
    pane_jig::PaneTest::TearDown();
  }
  static HWND view() { return the_mail_box().table_window; }
  static HWND grid() { return info_view::table_get_class_pointer(view())->grid; }
  static int rows() { return static_cast<int>(win::SendMessageA(grid(), win::LB_GETCOUNT, 0, 0)); }
  static std::string cell(int row, int column) {
    char text[512] = "";
    win::POINT at{column, row};
    win::SendMessageA(grid(), 3226, reinterpret_cast<WPARAM>(&at), reinterpret_cast<LPARAM>(text));
    return text;
  }
  // The accession numbers the table shows, top down.
  static std::vector<std::string> shown() {
    std::vector<std::string> out;
    for (int r = 0; r < rows(); ++r) out.push_back(cell(r, 4));
    return out;
  }
  // The deleted flags of the list file, read by another holder.
  std::vector<int> deleted_in_file() const {
    mail_box reader;
    std::strcpy(reader.cik, kTabCik);
    std::vector<int> flags;
    if (reader.open(0, 0, 1) < 0) return flags;
    for (const mail_entry_s& e : reader.entries) flags.push_back(e.deleted);
    reader.save();
    return flags;
  }
  std::string saved_mailbox, saved_cik;
};

TEST_F(MailboxTab, TheTabShowsTheListWithItsColumnsAndMenu) {
  status_bar::static_set_left_message("Working");
  ASSERT_EQ(the_mail_box().display(), 0);
  ASSERT_NE(view(), nullptr);
  ASSERT_GT(tab_count(), 0);
  EXPECT_STREQ(tab(tab_count() - 1).name, "Mailbox");
  iv_table_proc* t = info_view::table_get_class_pointer(view());
  ASSERT_NE(t, nullptr);
  ASSERT_EQ(t->sheet->column_count, 8);
  auto* columns = reinterpret_cast<ds_column_s*>(win::SendMessageA(grid(), 3236, 0, 0));
  const char* names[] = {"Date", "Mode", "Status", "Form", "Accession Number", "Filed CIK", "User", "File Name"};
  const int widths[] = {100, 50, 80, 75, 140, 75, 80, 740};
  for (int i = 0; i < 8; ++i) {
    EXPECT_STREQ(columns[i].name, names[i]);
    EXPECT_EQ(columns[i].width, widths[i]) << names[i];
    EXPECT_EQ(columns[i].flags, i == 0 ? 0x00050410u : 0x00020410u) << names[i];
  }
  win::HMENU items = win::GetSubMenu(t->popup, 0);
  ASSERT_NE(items, nullptr);
  EXPECT_EQ(win::GetMenuItemID(items, 0), 10847u);
  EXPECT_EQ(win::GetMenuItemID(items, 1), 10848u);
  EXPECT_EQ(win::GetMenuItemCount(items), 20);

  // The deleted entry has no row; quotes and commas survive the CSV.
  EXPECT_EQ(shown(), (std::vector<std::string>{"0000777777-27-000001", "0000777777-27-000003"}));
  EXPECT_EQ(cell(0, 0), "02-Jan-2027 09:15");
  EXPECT_EQ(cell(0, 2), "ACCEPTED");
  EXPECT_EQ(cell(1, 6), "cy \"c\"");
  EXPECT_EQ(cell(1, 7), "/projects/a, b/sub.xml");
  // Each row carries its entry's index and its message file as the target.
  info_view::table_select_row(view(), 1);
  EXPECT_EQ(info_view::table_get_select_table_dword(view()), 2u);
  EXPECT_EQ(std::string(t->store_target(t->row_record(1))), (folder / "0000777777-27-000003.txt").string());

  // Loading ends with the status bar back at rest.
  char status[256] = {};
  COLORREF colour = 0;
  status_bar::bar().get_left_message(status, &colour);
  EXPECT_STREQ(status, "Ready");

  // A second display makes no second tab.
  const int tabs = tab_count();
  ASSERT_EQ(the_mail_box().display(), 0);
  EXPECT_EQ(tab_count(), tabs);
}

TEST_F(MailboxTab, SelectionDeletesThroughTheEntryPointsAndIsKeptOnReload) {
  ASSERT_EQ(the_mail_box().display(), 0);
  EXPECT_EQ(sec_man::mail_can_delete(), 0);  // nothing selected
  info_view::table_select_row(view(), 1);
  EXPECT_EQ(sec_man::mail_can_delete(), 1);

  // A reload keeps the entry selected, wherever its row goes.
  ASSERT_EQ(the_mail_box().display(), 0);
  EXPECT_EQ(info_view::table_get_select_count(view()), 1);
  EXPECT_EQ(info_view::table_get_select_table_dword(view()), 2u);

  ASSERT_EQ(sec_man::delete_mail(0), 0);
  EXPECT_EQ(shown(), std::vector<std::string>{"0000777777-27-000001"});
  EXPECT_EQ(deleted_in_file(), (std::vector<int>{0, 1, 1}));
  EXPECT_TRUE(pane_jig::box_texts().empty());

  // Delete All empties the table too.
  ASSERT_EQ(sec_man::delete_mail(1), 0);
  EXPECT_EQ(rows(), 0);
  EXPECT_EQ(deleted_in_file(), (std::vector<int>{1, 1, 1}));
}

// The pop-up menu's choice arrives at the table window as WM_COMMAND.
TEST_F(MailboxTab, ThePopupCommandsDeleteThroughTheTab) {
  ASSERT_EQ(the_mail_box().display(), 0);
  info_view::table_select_row(view(), 1);
  win::SendMessageA(view(), win::WM_COMMAND, 10847, 0);
  EXPECT_EQ(shown(), std::vector<std::string>{"0000777777-27-000001"});
  EXPECT_EQ(deleted_in_file(), (std::vector<int>{0, 1, 1}));

  // A tab closed and made again routes the commands too.
  ASSERT_GE(info_view::tab_close("Mailbox"), 0);
  pane_jig::pump();
  EXPECT_EQ(the_mail_box().check_display(), 0);
  ASSERT_EQ(the_mail_box().display(), 0);
  ASSERT_EQ(rows(), 1);
  win::SendMessageA(view(), win::WM_COMMAND, 10848, 0);
  EXPECT_EQ(rows(), 0);
  EXPECT_EQ(deleted_in_file(), (std::vector<int>{1, 1, 1}));
}

// The frame's menus and ribbon hand their commands to the active view's
// dispatch; the tab passes the two delete commands to the mailbox.
TEST_F(MailboxTab, TheFrameCommandsDeleteThroughTheActiveTab) {
  ASSERT_EQ(the_mail_box().display(), 0);
  vic* tab = info_view::table_get_class_pointer(view());
  ASSERT_NE(tab, nullptr);
  info_view::table_select_row(view(), 0);
  tab->is_function_available_setup();
  EXPECT_EQ(tab->is_function_available(10847), 1);
  EXPECT_EQ(tab->is_function_available(10848), 1);
  EXPECT_GE(tab->menu_function_dispatch(10847, nullptr, 0, 0), 0);
  EXPECT_EQ(rows(), 1);
  const std::vector<int> after_one = deleted_in_file();  // the second was deleted before
  EXPECT_EQ(std::count(after_one.begin(), after_one.end(), 1), 2);
  EXPECT_GE(tab->menu_function_dispatch(10848, nullptr, 0, 0), 0);
  EXPECT_EQ(rows(), 0);
  EXPECT_EQ(deleted_in_file(), (std::vector<int>{1, 1, 1}));
}

TEST_F(MailboxTab, ABusyInboxIsSaidAndNothingIsMarked) {
  ASSERT_EQ(the_mail_box().display(), 0);
  info_view::table_select_row(view(), 0);
  mail_box other;
  std::strcpy(other.cik, kTabCik);
  ASSERT_EQ(other.open(1, 0, 1), 0);
  EXPECT_EQ(sec_man::delete_mail(0), MAIL_BUSY);
  ASSERT_EQ(pane_jig::box_texts().size(), 1u);
  EXPECT_NE(pane_jig::box_texts()[0].find("Inbox in use by another user.  Please try again."), std::string::npos)
      << pane_jig::box_texts()[0];
  other.save();
  EXPECT_EQ(deleted_in_file(), (std::vector<int>{0, 1, 0}));
  EXPECT_EQ(rows(), 2);
}

TEST_F(MailboxTab, AClosedTabIsForgottenAndMadeAgain) {
  ASSERT_EQ(the_mail_box().display(), 0);
  info_view::table_select_row(view(), 0);
  the_mail_box().running = 1;
  ASSERT_GE(info_view::tab_close("Mailbox"), 0);
  pane_jig::pump();
  EXPECT_EQ(sec_man::mail_can_delete(), 0);
  EXPECT_EQ(the_mail_box().check_display(), 0);
  EXPECT_EQ(view(), nullptr);
  EXPECT_EQ(the_mail_box().running.load(), 0);
  // The next display makes the tab again, menu and all.
  ASSERT_EQ(the_mail_box().display(), 0);
  ASSERT_NE(view(), nullptr);
  EXPECT_EQ(rows(), 2);
  EXPECT_EQ(win::GetMenuItemID(win::GetSubMenu(info_view::table_get_class_pointer(view())->popup, 0), 0), 10847u);
}

TEST_F(MailboxTab, WithoutAFrameThereIsNoTab) {
  HWND frame = support::app()->hwFrame;
  support::app()->hwFrame = nullptr;
  EXPECT_EQ(the_mail_box().display(), 0);
  EXPECT_EQ(the_mail_box().set_up_display(), 0);
  support::app()->hwFrame = frame;
  EXPECT_EQ(view(), nullptr);
  EXPECT_EQ(sec_man::mail_can_delete(), 0);
}

// A filing's entry goes into the list either way; the tab shows it at once
// only when "Flags" bit 0x1 asks for the mailbox to follow filings. The
// cases run in turn on one list.
TEST_F(MailboxTab, AFilingRedisplaysTheTabWhenFlagsAsk) {
  ASSERT_EQ(the_mail_box().display(), 0);
  struct {
    unsigned flags;
    const char* accession;
    std::vector<std::string> shown_after;
    size_t in_file;
  } cases[] = {
      {0x0, "0000777777-27-000009", {"0000777777-27-000001", "0000777777-27-000003"}, 4},
      {0x1, "0000777777-27-000010",
       {"0000777777-27-000001", "0000777777-27-000003", "0000777777-27-000009", "0000777777-27-000010"}, 5},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.accession);
    mail_tab_extra_flags = c.flags;
    qvxedgar_submit_s request{};
    std::strcpy(request.form_type, "10-K");
    std::strcpy(request.document_path, "/projects/filing.xml");
    std::strcpy(request.primary_cik, "0000777777");
    std::strcpy(request.accession, c.accession);
    info_view_log log;
    EXPECT_EQ(sec_man::submit_file_add_to_mail(&request, nullptr, &log, "Test", "Unknown"), 0);
    auto ordered = shown();
    std::sort(ordered.begin(), ordered.end());
    EXPECT_EQ(ordered, c.shown_after);
    EXPECT_EQ(deleted_in_file().size(), c.in_file);  // saved whether shown or not
  }
}

// Another computer checks this mailbox (it holds the lock file): the Get
// Mail thread here follows its changes, and the tab shows them once the
// user-interface thread gets to its queue.
TEST_F(MailboxTab, GetMailRefreshesTheTabAfterAChangedList) {
  ASSERT_EQ(the_mail_box().display(), 0);
  ASSERT_EQ(rows(), 2);
  const std::string lock_path = (folder / (std::string("mail") + kTabCik + ".chk")).string();
  platform::file_open_request request;
  request.write = true;
  request.share_write = false;
  request.create = true;
  const HANDLE other = platform::file_open_shared(lock_path.c_str(), request);
  ASSERT_NE(other, INVALID_HANDLE_VALUE);
  {
    mail_box writer;
    std::strcpy(writer.cik, kTabCik);
    ASSERT_EQ(writer.open(0, 0, 1), 0);
    writer.merge_entry(mail_tab_entry("0000777777-27-000004", "ACCEPTED", "dee"));
    ASSERT_EQ(writer.save(), 0);
  }
  mail_box_detail::set_mail_sleep([](int) { std::this_thread::sleep_for(std::chrono::milliseconds(5)); });
  mail_box& box = the_mail_box();
  box.wake = 1;  // as a filing here would, so the reload does not hang on the file's time
  ASSERT_EQ(box.start_thread(), 0);
  bool refreshed = false;
  for (int waited = 0; waited < 10000 && !refreshed; waited += 10) {
    pane_jig::pump();
    refreshed = rows() == 3;
    if (!refreshed) std::this_thread::sleep_for(std::chrono::milliseconds(10));
  }
  EXPECT_TRUE(refreshed);
  // The Get Mail animation (tickler 0) is in the bar while the thread runs, gone after.
  EXPECT_EQ(status_bar::bar().tickler_running(0), 1);
  EXPECT_GT(status_bar::bar().tickler_width(0), 0);
  EXPECT_EQ(box.stop_thread(30, 1000), 0);
  EXPECT_EQ(status_bar::bar().tickler_running(0), 0);
  mail_box_detail::set_mail_sleep(nullptr);
  platform::file_close(other);
  platform::file_delete(lock_path.c_str());
  auto ordered = shown();
  std::sort(ordered.begin(), ordered.end());
  EXPECT_EQ(ordered, (std::vector<std::string>{"0000777777-27-000001", "0000777777-27-000003",
                                                "0000777777-27-000004"}));
}

int mail_tab_api_route() { return 1; }

// An active pass against the stand-in API: its status reply adds entries,
// and the tab shows them once the user-interface thread has the posted
// refresh.
TEST_F(MailboxTab, AnActivePassThatChangesTheListRefreshesTheTab) {
  edgar_stand_in* server = api_test::shared_server();
  ASSERT_TRUE(server->ready());
  server->trust();
  server->set_scenario("{}");
  const std::string saved_ini = support::app()->ini_name;
  const std::filesystem::path settings = folder / "getmail.ini";
  test_files::write_file(settings, "[EDGAR API Options]\r\nAPI URL=" + server->end_point() + "\r\n");
  support::set_record_text(support::app()->ini_name, settings.string());
  qvxedgar_pref_s& prefs = edgar_prefs::preferences();
  const qvxedgar_pref_s saved_prefs = prefs;
  std::snprintf(prefs.filer_token, sizeof prefs.filer_token, "%s", server->token("filer").c_str());
  std::snprintf(prefs.user_token, sizeof prefs.user_token, "%s", server->token("user").c_str());
  std::snprintf(prefs.agent_cik, sizeof prefs.agent_cik, "%s", kTabCik);
  std::snprintf(prefs.api_cache_path, sizeof prefs.api_cache_path, "%s", (folder / "cache").c_str());
  prefs.api_cache_override = -1;
  prefs.api_rate_limit_mode = API_RATE_NONE;
  mail_box_detail::set_mail_api_route(mail_tab_api_route);

  ASSERT_EQ(the_mail_box().display(), 0);
  ASSERT_EQ(rows(), 2);
  mail_box& box = the_mail_box();
  box.run_once = 1;
  ASSERT_EQ(box.start_thread(), 0);
  // The stand-in answers the six numbers after the CIK's highest (none yet: 000000 to 000005).
  bool refreshed = false;
  for (int waited = 0; waited < 20000 && !refreshed; waited += 10) {
    pane_jig::pump();
    refreshed = rows() == 8;
    if (!refreshed) std::this_thread::sleep_for(std::chrono::milliseconds(10));
  }
  EXPECT_TRUE(refreshed) << rows();
  EXPECT_EQ(box.stop_thread(30, 1000), 0);
  box.run_once = 0;
  mail_box_detail::set_mail_api_route(nullptr);
  prefs = saved_prefs;
  support::set_record_text(support::app()->ini_name, saved_ini);
  const std::vector<std::string> seen = shown();
  EXPECT_NE(std::find(seen.begin(), seen.end(), std::string(kTabCik) + "-27-000005"), seen.end());
}

}  // namespace
