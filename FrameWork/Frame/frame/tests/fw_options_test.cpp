// The frame's settings "Application Frame": reading and writing, what they
// publish in the record, the stored password, and the option pages and the
// test mail driven by posted messages under a watchdog.
#include "FrameWork/Frame/frame/fw_options.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <regex>
#include <string>
#include <vector>

#include "FrameWork/Comm/mail/tests/smtp_sink_server.h"
#include "FrameWork/Dialog/grid/dialog_module.h"
#include "FrameWork/Frame/frame/tests/frame_jig.h"
#include "FrameWork/Frame/views/edit_manager.h"
#include "FrameWork/Support/core/string_pool.h"
#include "FrameWork/Support/files/cloud.h"
#include "FrameWork/Support/ui/dialog.h"
#include "Platform/module_path.h"
#include "Platform/win/controls.h"
#include "Platform/win/dialog.h"
#include "Platform/win/window.h"
#include "tests/support/dialog_steps.h"
#include "tests/support/posted_steps.h"

namespace {

using namespace win;
using dialog_steps::checked;
using dialog_steps::choose;
using dialog_steps::click;
using dialog_steps::enabled;
using dialog_steps::press;
using dialog_steps::selected;
using dialog_steps::text;
using dialog_steps::type;
using dialog_steps::visible;
using page_step = dialog_steps::page_step;

// Steps find their windows by title, so these texts must match the captions exactly. SHEET is the
// caption run_sheet gives the property sheet, while SEND and FOLDERS are the titles carried by the
// dialogs that the Test and Browse buttons open.
constexpr const char* SHEET = "Frame Options Test";
constexpr const char* SEND = "Test Email Send";
constexpr const char* FOLDERS = "Enterprise Data Folder";

// Each test follows one path: read() feeds lines of the section into the one settings object, the
// settings publish themselves in the application record, and parameters() writes them out again.
// run_sheet() drives the same settings through the option pages, where OK stores and publishes and
// Cancel does not. Settings and record outlive a single test, so the fixture resets them on both
// sides. A test that depends on application flags sets them before it reads or opens the sheet,
// because defaults, pages and controls are chosen by those flags.
class FwOptions : public frame_jig::FrameTest {
 protected:
  // The defaults are worked out from the application record and written back to it, so they are
  // set only after the base class has done its part. The last test address is kept outside the
  // settings and set_defaults() is not relied on to clear it.
  void SetUp() override {
    FrameTest::SetUp();
    options().set_defaults();
    fw_options::last_test_address().clear();  // as no test mail went yet
  }
  // Reverse order of SetUp: the defaults still publish into the record, so they come before the
  // base class takes its things down.
  void TearDown() override {
    options().set_defaults();
    FrameTest::TearDown();
  }
  static fw_options& options() { return fw_options::settings(); }

  // The whole section as it would be stored, taken from the start of a fresh pool. A null pointer
  // becomes an empty string, so a failed writing shows up as a failed comparison and not as a
  // crash.
  static std::string parameters() {
    xStringPool pool("test");
    EXPECT_EQ(options().get_parameters(&pool), 0);
    const char* text = pool.get_string_pointer(0);
    return text ? text : "";
  }
  // Puts the section header in front, so callers give only the key lines, each ended by "\r\n". An
  // empty string is a section without keys: it succeeds with 0 and still publishes the settings as
  // they stand.
  static int read(const std::string& lines) {
    return options().set_parameters(("[Application Frame]\r\n" + lines).c_str());
  }
  // Every box text is ended by a newline and joined in order, so a single comparison checks the
  // wording, the number and the order of the messages. An empty result means that no box was
  // shown.
  static std::string boxes() {
    std::string all;
    for (const std::string& t : frame_jig::box_texts()) all += t + "\n";
    return all;
  }

  // The frame's pages in a property sheet, run with the steps; the sheet's
  // result.
  int run_sheet(std::vector<std::function<void()>> steps) {
    ::dialog sheet;
    // The title put in caption below is what the steps look for; with another one they would never
    // find the sheet.
    sheet.mode = ::dialog::PROPERTY_SHEET;
    sheet.hinstance = frame_module::instance();
    std::snprintf(sheet.caption, sizeof sheet.caption, "%s", SHEET);
    // A page that is not offered comes back null and is left out, so without FO_APP_SERVICES the
    // sheet has one tab only. Tests that use second_tab() set that flag first.
    for (int index = 0; index < 2; index++)
      if (void* page = options().get_query_page(index, 0, 0))
        sheet.pages[sheet.page_count++] = static_cast<dialog_page*>(page);
    // Counted before the vector is moved from, since its size afterwards cannot be relied on.
    const size_t count = steps.size();
    bool fired = false;
    const int result = posted_steps::run(
        SHEET, {SEND, SHEET}, std::move(steps), [&] { return sheet.open(); }, &fired);
    // Two separate failures are told apart here: the watchdog had to end a sheet that hung, or the
    // sheet closed too early and left steps that never ran. Without the second check the
    // expectations inside those steps would be skipped unnoticed.
    EXPECT_FALSE(fired) << "the sheet ran into its watchdog";
    EXPECT_EQ(posted_steps::current().next, count) << "every step ran on the open sheet";
    return result;
  }
  // The step gets the handle of the page and not of the sheet, so control ids are looked up on
  // that page alone.
  static std::function<void()> on_sheet(page_step act) { return dialog_steps::on(SHEET, std::move(act)); }
  static std::function<void()> ok() { return dialog_steps::close(SHEET, IDOK); }
  static std::function<void()> second_tab() { return dialog_steps::tab(SHEET, 1); }
};

// ---- Reading and publishing ----

TEST_F(FwOptions, TheSectionIsPublishedInTheRecord) {
  // Set in full before each reading, so a row that expects a flag to be off proves that publishing
  // clears it, not merely that nobody set it. The extra bit 0x1 belongs to something else and has
  // to survive.
  const uint64_t all_flags =
      FO_FLAG_FILE_LOCK_COOKIES | FO_FLAG_FILE_EDIT_LOG | FO_FLAG_FILE_EDIT_LOG_DISABLE | FO_FLAG_PROJECT_LOCK_SHARE;
  // The save column is put together from the backup settings: mode 0 gives 0x100 plus the journal
  // limit, mode 1 gives no bit of its own, mode 2 gives 0x400, and hidden backup files add 0x200.
  // The defaults (mode 0, hidden, limit 5) make 0x100 + 0x200 + 5 = 0x305; a limit of 15 without
  // hiding makes 0x10F; mode 1 leaves the limit out and makes 0x200.
  const struct {
    const char* lines;
    uint32_t share;
    uint64_t flags;
    uint32_t save;
    uint32_t browse;
    uint32_t dashboard;
    const char* folder;
  } rows[] = {
      {"", 1, FO_FLAG_FILE_LOCK_COOKIES | FO_FLAG_PROJECT_LOCK_SHARE, 0x305, 1, 0, ""},
      {"Save Backup Mode=1\r\n", 1, FO_FLAG_FILE_LOCK_COOKIES | FO_FLAG_PROJECT_LOCK_SHARE, 0x200, 1, 0, ""},
      {"Save Backup Mode=2\r\nBackup Files Hidden=0\r\n", 1, FO_FLAG_FILE_LOCK_COOKIES | FO_FLAG_PROJECT_LOCK_SHARE,
       0x400, 1, 0, ""},
      {"Save Journal Limit=15\r\nBackup Files Hidden=0\r\n", 1, FO_FLAG_FILE_LOCK_COOKIES | FO_FLAG_PROJECT_LOCK_SHARE,
       0x10F, 1, 0, ""},
      {"File Open Share Mode=0\r\nFile Lock Cookies=0\r\nFile Edit Log=1\r\nFile Edit Log Disable Option=1\r\n"
       "Project Lock Share=0\r\n",
       0, FO_FLAG_FILE_EDIT_LOG | FO_FLAG_FILE_EDIT_LOG_DISABLE, 0x305, 1, 0, ""},
      // Names without regard to case, numbers in hexadecimal, blanks around.
      {"file open share mode = 0x2\r\nPATH AND BROWSE FLAGS=0x00000101\r\nOpen Dashboard on Startup=1\r\n"
       "Enterprise Data Store Path=/srv/enterprise data\r\n",
       2, FO_FLAG_FILE_LOCK_COOKIES | FO_FLAG_PROJECT_LOCK_SHARE, 0x305, 0x101, 1, "/srv/enterprise data"},
      // Values out of range or unreadable keep what was there; unknown keys
      // are passed over.
      {"File Open Share Mode=7\r\nSave Backup Mode=-1\r\nSave Journal Limit=300\r\nFile Lock Cookies=yes\r\n"
       "Path and Browse Flags=0x1FFFFFFFF\r\nColour=blue\r\n",
       1, FO_FLAG_FILE_LOCK_COOKIES | FO_FLAG_PROJECT_LOCK_SHARE, 0x305, 1, 0, ""},
  };
  dll_control_s* record = support::app();
  for (const auto& row : rows) {
    options().set_defaults();
    // The share mode shares this word with other bits, so publishing may replace only its own
    // part: share mode 2 has to give 0x12.
    record->open_flags = 0x10;  // printing's bit stays
    record->flags = all_flags | 0x1;
    // A leftover folder, so that the rows with an empty path show that an empty setting overwrites
    // the old one.
    std::snprintf(record->qvxedgar_path, sizeof record->qvxedgar_path, "%s", "old");
    ASSERT_EQ(read(row.lines), 0) << row.lines;
    EXPECT_EQ(record->open_flags, 0x10 | row.share) << row.lines;
    EXPECT_EQ(record->flags, row.flags | 0x1) << row.lines;
    EXPECT_EQ(record->save_flags, row.save) << row.lines;
    EXPECT_EQ(record->browse_flags, row.browse) << row.lines;
    EXPECT_EQ(record->ods_flag, row.dashboard) << row.lines;
    EXPECT_STREQ(record->qvxedgar_path, row.folder) << row.lines;
  }
}

// A text without the section, or no text at all, is answered with a negative result and leaves
// both settings and record alone. The keys under another section's header carry the same names on
// purpose: they must not be taken for ours.
TEST_F(FwOptions, WithoutTheSectionNothingChanges) {
  read("SMTP Port=587\r\nSMTP Hostname=mail.example\r\n");
  // A value the settings would not produce here. If the failed calls published anything, it would
  // be replaced.
  support::app()->save_flags = 0x77;
  EXPECT_LT(options().set_parameters("[Print Options]\r\nSMTP Port=25\r\nSMTP Hostname=other\r\n"), 0);
  EXPECT_LT(options().set_parameters(nullptr), 0);
  EXPECT_EQ(options().smtp_port, 587);
  EXPECT_STREQ(options().smtp_hostname, "mail.example");
  EXPECT_EQ(support::app()->save_flags, 0x77u);
}

TEST_F(FwOptions, TheDefaultsFollowTheApplication) {
  // The dashboard default hangs on the upper half of app_bits: 0x100A and 0x100C turn it on,
  // 0x100B does not. The row 0x100C1234 shows that the lower half is ignored, and 0x0000100A that
  // the same digits in the lower half do not count. FO_APP_EDGAR_NAMES changes the default path
  // flags from 1 to 0x100.
  const struct {
    uint64_t flags;
    uint32_t app_bits;
    uint32_t paths;
    int dashboard;
  } rows[] = {
      {0, 0, 1, 0},          {FO_APP_EDGAR_NAMES, 0, 0x100, 0},
      {0, 0x100A0000, 1, 1}, {0, 0x100C1234, 1, 1},
      {0, 0x100B0000, 1, 0}, {0, 0x0000100A, 1, 0},
  };
  for (const auto& row : rows) {
    support::app()->flags = row.flags;
    support::app()->app_bits = row.app_bits;
    // Neither 0 nor 1, so the last check passes only if set_defaults() itself publishes the
    // dashboard setting.
    support::app()->ods_flag = 7;
    options().set_defaults();
    EXPECT_EQ(options().path_and_browse_flags, row.paths) << std::hex << row.flags;
    EXPECT_EQ(options().open_dashboard_on_startup, row.dashboard) << std::hex << row.app_bits;
    EXPECT_EQ(support::app()->ods_flag, static_cast<uint32_t>(row.dashboard));
  }
}

// The range is 1 to 65535, in decimal or hexadecimal. A refused value keeps the port that was
// there and is neither cut to sixteen bits nor set back to the default: 65536 would otherwise
// become 0, and 70000 would become 4464.
TEST_F(FwOptions, ThePortIsSixteenBits) {
  for (const char* refused : {"70000", "0", "-25", "65536", "0x10000", "port"}) {
    // Set anew for each value and different from the default 25, so that keeping the port and
    // falling back to the default can be told apart.
    options().smtp_port = 2525;
    read(std::string("SMTP Port=") + refused + "\r\n");
    EXPECT_EQ(options().smtp_port, 2525) << refused;
  }
  read("SMTP Port=65535\r\n");
  EXPECT_EQ(options().smtp_port, 65535);
  // 0x24B is 2 * 256 + 4 * 16 + 11 = 587.
  read("SMTP Port=0x24B\r\n");
  EXPECT_EQ(options().smtp_port, 587);
}

// ---- Writing ----

TEST_F(FwOptions, EveryKeyIsWrittenInItsOrder) {
  // The path flags go in as decimal 257 and come out as 0x00000101, so the form read and the form
  // written may differ. No password is given, yet the expected text below wants an encoded one: an
  // empty password is encoded as well.
  read(
      "Path and Browse Flags=257\r\nSMTP Hostname=mail.example\r\nSMTP User=ann\r\nSMTP Port=587\r\n"
      "SMTP Alias=Ann's\r\nSMTP From Email=ann@example.com\r\nEmail Send Mode=1\r\n");
  const std::string text = parameters();
  const std::regex expected(
      "\r\n\\[Application Frame\\]\r\n"
      "File Open Share Mode=1\r\nSave Backup Mode=0\r\nBackup Files Hidden=1\r\nSave Journal Limit=5\r\n"
      "File Lock Cookies=1\r\nFile Edit Log=0\r\nFile Edit Log Disable Option=0\r\nProject Lock Share=1\r\n"
      "Path and Browse Flags=0x00000101\r\nOpen Dashboard on Startup=0\r\nEmail Send Mode=1\r\n"
      "SMTP Alias=Ann's\r\nSMTP Hostname=mail.example\r\nSMTP User=ann\r\nSMTP Password=enc:[A-Za-z0-9+/]+=*\r\n"
      "SMTP Port=587\r\nSMTP From Email=ann@example.com\r\nEnterprise Data Store Path=\r\n");
  // regex_match has to cover the text from end to end, so an additional key, a missing one or a
  // changed order fails. A new setting has to be added to the pattern at the place where it is
  // written.
  EXPECT_TRUE(std::regex_match(text, expected)) << text;
  // What was written reads back to the same settings.
  fw_settings_s before = options();
  // Wipes the settings first; otherwise a reading that did nothing would pass the comparisons
  // below.
  options().set_defaults();
  ASSERT_EQ(options().set_parameters(text.c_str()), 0);
  // Compared only up to the password, whose encoded form differs with each writing. The keys
  // behind it are covered by the comparison of the settings themselves.
  EXPECT_EQ(parameters().substr(0, text.find("SMTP Password")), text.substr(0, text.find("SMTP Password")));
  // Only the fw_settings_s part of the object is compared, byte for byte. That takes in whatever
  // lies behind the end of each string, so reading has to leave those bytes the same too.
  EXPECT_EQ(std::memcmp(&before, static_cast<fw_settings_s*>(&options()), sizeof before), 0);
}

TEST_F(FwOptions, ATextCutToItsFieldReadsBackTheSame) {
  // A value longer than its field is cut; where the cut ends in blanks or
  // controls, which the file cannot keep at the end of a line, they go too.
  const std::string alias(58, 'a'), path(4090, 'p');
  // The lengths are chosen so that the cut falls among the blanks and controls. In the third row
  // 58 letters, "s", a blank, a tab, "b" and a blank make 62 + 1 characters; the "c" would be the
  // 64th and is lost, and the text ends at the "b". In the last row 4090 letters, "/" and four
  // controls make 4095, so the first "q" is the 4096th.
  const struct {
    std::string lines;
    std::string alias;
    std::string path;
  } rows[] = {
      {"SMTP Alias=" + alias + "s\x08\t\t\t\t\tsm\r\n", alias + "s", ""},
      {"SMTP Alias=" + alias + "s \x08 \x08zz\r\n", alias + "s", ""},
      {"SMTP Alias=" + alias + "s \tb c d\r\n", alias + "s \tb", ""},  // blanks inside stay
      {"Enterprise Data Store Path=" + path + "/\x08\x08\x08\x08qqq\r\n", "", path + "/"},
  };
  for (const auto& row : rows) {
    options().set_defaults();
    ASSERT_EQ(read(row.lines), 0);
    EXPECT_EQ(options().smtp_alias, row.alias);
    EXPECT_EQ(options().enterprise_data_store_path, row.path);
    // This is the reason for the trimming: if the blanks stayed in the setting, the line written
    // here would read back shorter than the value in memory.
    const std::string text = parameters();
    fw_settings_s before = options();
    options().set_defaults();
    ASSERT_EQ(options().set_parameters(text.c_str()), 0);
    EXPECT_EQ(options().smtp_alias, row.alias);
    // Stricter than the comparison of the strings: characters left behind the shortened end would
    // show up here as a difference.
    EXPECT_EQ(std::memcmp(&before, static_cast<fw_settings_s*>(&options()), sizeof before), 0);
  }
}

// ---- The stored password ----

TEST_F(FwOptions, APlainPasswordIsWrittenBackEncoded) {
  // An unencoded password, such as one typed into the file by hand, is accepted. It is the next
  // writing that turns it into the encoded form.
  read("SMTP Password=tanstaaf\r\n");
  EXPECT_STREQ(options().smtp_password, "tanstaaf");
  const std::string text = parameters();
  EXPECT_EQ(text.find("tanstaaf"), std::string::npos) << text;
  std::smatch stored;
  ASSERT_TRUE(std::regex_search(text, stored, std::regex("SMTP Password=(enc:[^\r]+)\r\n")));
  // Each writing pads afresh, and each form reads back.
  const std::string again = parameters();
  // Because two writings of the same settings differ, texts cannot be compared as a whole anywhere
  // in these tests; the others stop at the password or compare the settings.
  EXPECT_NE(again, text);
  for (const std::string& form : {text, again}) {
    options().set_defaults();
    options().set_parameters(form.c_str());
    EXPECT_STREQ(options().smtp_password, "tanstaaf");
  }
}

TEST_F(FwOptions, StoredPasswordsReadAsTheyCan) {
  // Written by this release with the default key: stored settings must keep reading.
  const char* stored_secret = "enc:bllZxqkx1rlf+ZY7d/OE2A==";
  // The password column is the field after reading. "before" means the value was refused and the
  // old password stayed; null stands for the value itself, unchanged. An empty value is not
  // refused but clears the password, and so does one that is not plain ASCII. With plain text 63
  // characters fit and 64 are refused as a whole, not cut.
  const struct {
    std::string value;
    const char* password;
  } rows[] = {
      {stored_secret, "s3cret!"},
      {"plain words", "plain words"},
      {"", ""},
      {"enc:", "before"},                          // nothing to decode
      {"enc:QUJD", "before"},                      // fewer than four bytes
      {"enc:@@@@****", "before"},                  // not Base64
      {"enc:QUJDREVGR0hJSktMTU5PUA==", "before"},  // sixteen bytes that are no encoding
      {"p\xC3\xA4ssword", ""},                     // not plain ASCII
      {std::string(63, 'x'), nullptr},
      {std::string(64, 'x'), "before"},  // longer than the block holds
  };
  for (const auto& row : rows) {
    std::snprintf(options().smtp_password, sizeof options().smtp_password, "%s", "before");
    read("SMTP Password=" + row.value + "\r\n");
    EXPECT_EQ(std::string(options().smtp_password), row.password ? row.password : row.value) << row.value;
  }
}

// ---- Pages ----

TEST_F(FwOptions, ThePagesOffered) {
  // Index 0 is always there in mode 0, index 1 only with FO_APP_SERVICES, and any other mode or
  // index gives null.
  const struct {
    int index;
    uint32_t mode;
    uint64_t flags;
    bool page;
  } rows[] = {{0, 0, 0, true},
              {1, 0, 0, false},
              {1, 0, FO_APP_SERVICES, true},
              {0, 1, FO_APP_SERVICES, false},
              {1, 1, FO_APP_SERVICES, false},
              {2, 0, FO_APP_SERVICES, false},
              {-1, 0, 0, false}};
  for (const auto& row : rows) {
    support::app()->flags = row.flags;
    auto* page = static_cast<dialog_page*>(options().get_query_page(row.index, row.mode, 0));
    EXPECT_EQ(page != nullptr, row.page) << row.index << " " << row.mode << " " << row.flags;
    // No sheet takes these pages over, so the test frees them; deleting a null pointer does
    // nothing.
    delete page;
  }
}

using P = int;
// Control ids of the first page. The second page uses some of the same numbers for other controls,
// so an id means something only together with the page the step runs on.
constexpr P SHARE = 201, COOKIES = 202, BACKUP = 204, JOURNAL = 205, HIDDEN = 206, STICKY = 207, EDGAR = 208,
            DASHBOARD = 209, ENTERPRISE = 212, BROWSE = 213, LOCAL_BROWSER = 214, EDIT_LOG = 215;

// Three bits, one of them reversed: 0x1 is sticky paths switched off, so its box is clear while
// the bit is set; 0x100 is the name warning and 0x2 the local browser. Checking the local browser
// therefore turns 0x101 into 0x103. Without the flags for them, the dashboard box and the
// enterprise folder stay hidden.
TEST_F(FwOptions, PathFlags0x101ShowStickyPathsOffAndTheNameWarningOn) {
  support::app()->flags = FO_APP_EDGAR_NAMES;
  read("Path and Browse Flags=0x00000101\r\n");
  ASSERT_EQ(run_sheet({on_sheet([](HWND page) {
                         EXPECT_FALSE(checked(page, STICKY));
                         EXPECT_TRUE(visible(page, EDGAR));
                         EXPECT_TRUE(checked(page, EDGAR));
                         EXPECT_FALSE(checked(page, LOCAL_BROWSER));
                         EXPECT_FALSE(visible(page, DASHBOARD));
                         EXPECT_FALSE(visible(page, ENTERPRISE));
                       }),
                       on_sheet(click(LOCAL_BROWSER)), ok()}),
            0);
  EXPECT_EQ(options().path_and_browse_flags, 0x103u);
  EXPECT_EQ(support::app()->browse_flags, 0x103u);
}

// While the file dialogs show the cloud browser (file clouds on and a
// connection attached), the local browser box is checked and cannot change.
TEST_F(FwOptions, WhileTheCloudIsBrowsedTheLocalBrowserBoxIsFixed) {
  support::app()->flags = 0x800000;
  ASSERT_EQ(file_cloud::connection_add_from_parameters("CloudName: Archive", nullptr), 0);
  ASSERT_EQ(file_cloud::using_vfc_browser(), 1);
  // Started with the opposite of what is expected, so a step that never ran cannot pass. The
  // values are checked only after the connections are released.
  bool was_checked = false, was_enabled = true;
  EXPECT_EQ(run_sheet({on_sheet([&](HWND page) {
                         was_checked = checked(page, LOCAL_BROWSER);
                         was_enabled = enabled(page, LOCAL_BROWSER);
                       }),
                       ok()}),
            0);
  // Connections are not part of the settings, so the fixture's defaults do not remove them; left
  // attached, they would fix the box in later tests too.
  for (int n = 0; n < file_cloud::MAX_CONNECTIONS; ++n) file_cloud::connection_release(n);
  EXPECT_TRUE(was_checked);
  EXPECT_FALSE(was_enabled);
  // The default 0x1 plus 0x2: OK stores the box as it is shown, even though the user could not
  // change it.
  EXPECT_EQ(options().path_and_browse_flags, 0x3u);
}

// Share mode 2 can stand in the file although the list does not offer it under this flag. The page
// then shows the entry for mode 1, and OK stores that, so opening and confirming the page changes
// the setting from 2 to 1.
TEST_F(FwOptions, WithEdgarNamesNoLockIsNotOffered) {
  support::app()->flags = FO_APP_EDGAR_NAMES;
  read("File Open Share Mode=2\r\n");
  ASSERT_EQ(run_sheet({on_sheet([](HWND page) {
                         EXPECT_EQ(SendDlgItemMessageA(page, SHARE, CB_GETCOUNT, 0, 0), 2);
                         EXPECT_EQ(text(page, SHARE), "No Sharing (exclusive lock read/write)");
                       }),
                       ok()}),
            0);
  EXPECT_EQ(options().file_open_share_mode, 1);
  EXPECT_EQ(support::app()->open_flags & 0xF, 1u);
}

TEST_F(FwOptions, TheBackupModeGovernsItsControls) {
  // Hidden backup files stay on throughout: mode 2 publishes 0x400 + 0x200 = 0x600 even though the
  // box for them is disabled. The journal limit counts in mode 0 alone.
  const struct {
    int mode;
    bool journal, hidden;
    uint32_t save;
  } rows[] = {{0, true, true, 0x305}, {1, false, true, 0x200}, {2, false, false, 0x600}};
  for (const auto& row : rows) {
    options().set_defaults();
    // Starting from mode 2, where both controls are disabled, shows that choosing another mode
    // enables them again while the page is open.
    read("Save Backup Mode=2\r\n");
    ASSERT_EQ(run_sheet({on_sheet([](HWND page) {
                           EXPECT_FALSE(enabled(page, JOURNAL));
                           EXPECT_FALSE(enabled(page, HIDDEN));
                         }),
                         on_sheet(choose(BACKUP, row.mode)), on_sheet([&](HWND page) {
                           EXPECT_EQ(enabled(page, JOURNAL), row.journal) << row.mode;
                           EXPECT_EQ(enabled(page, HIDDEN), row.hidden) << row.mode;
                         }),
                         ok()}),
              0);
    EXPECT_EQ(options().save_backup_mode, row.mode);
    EXPECT_EQ(support::app()->save_flags, row.save) << row.mode;
  }
}

TEST_F(FwOptions, AJournalWithoutALimitIsRefused) {
  HWND focused = nullptr;
  // Taking the selection away is the only way to an empty limit here. The first OK must be
  // refused; if it closed the sheet, the steps after it would not run and run_sheet() would report
  // that.
  ASSERT_EQ(run_sheet({on_sheet([](HWND page) { SendDlgItemMessageA(page, JOURNAL, CB_SETCURSEL, WPARAM(-1), 0); }),
                       ok(), on_sheet([&](HWND page) {
                         EXPECT_EQ(boxes(), "Select a journal limit.\n");
                         // The focus can be asked for only while the sheet is open, so it is noted
                         // in the step and judged afterwards.
                         focused = GetFocus() == GetDlgItem(page, JOURNAL) ? page : nullptr;
                       }),
                       on_sheet(choose(JOURNAL, 8)), ok()}),
            0);
  EXPECT_NE(focused, nullptr) << "the journal limit has the focus";
  // Entry 8 of the list stands for a limit of 10, so position and limit are different numbers.
  // Published it is 0x300 + 0xA = 0x30A.
  EXPECT_EQ(options().save_journal_limit, 10);
  EXPECT_EQ(support::app()->save_flags, 0x30Au);
}

TEST_F(FwOptions, TheEditLogAndTheEnterpriseFolder) {
  // Assigned before reading, because this replaces all flags, including those the settings
  // publish; the reading then puts its own bits back.
  support::app()->flags = FO_APP_SERVICES | FO_APP_DASHBOARD;
  read("File Edit Log=1\r\nFile Edit Log Disable Option=1\r\nEnterprise Data Store Path=/srv/old\r\n");
  ASSERT_EQ(run_sheet({on_sheet([](HWND page) {
                         // With the disable option set, the edit log box still shows its state but
                         // cannot be changed.
                         EXPECT_TRUE(checked(page, EDIT_LOG));
                         EXPECT_FALSE(enabled(page, EDIT_LOG));
                         EXPECT_TRUE(visible(page, DASHBOARD));
                         EXPECT_EQ(text(page, ENTERPRISE), "/srv/old");
                       }),
                       on_sheet([](HWND page) { SetDlgItemTextW(page, ENTERPRISE, u"/srv/daten \u00FC"); }),
                       on_sheet(click(DASHBOARD)), on_sheet(click(COOKIES)), ok()}),
            0);
  // The field is set as UTF-16 and published as UTF-8, where the last letter takes the two bytes
  // C3 BC.
  EXPECT_STREQ(support::app()->qvxedgar_path, "/srv/daten \xC3\xBC");
  EXPECT_EQ(support::app()->ods_flag, 1u);
  // The cookies are on by default, so the single click switches them off. The disable option has
  // no click here and has to come through OK unchanged.
  EXPECT_FALSE(support::app()->flags & FO_FLAG_FILE_LOCK_COOKIES);
  EXPECT_TRUE(support::app()->flags & FO_FLAG_FILE_EDIT_LOG_DISABLE);
}

// "Bro&wse" opens the folder browser on the folder typed; its choice goes
// into the field, and OK publishes it.
TEST_F(FwOptions, BrowseChoosesTheEnterpriseFolder) {
  dialog_module::register_window_classes();
  support::app()->flags = FO_APP_SERVICES;
  // Named after the test, so that tests running side by side do not share a folder.
  const std::string root =
      platform::temp_folder() + "fwo_" + ::testing::UnitTest::GetInstance()->current_test_info()->name();
  std::filesystem::create_directories(root + "/shared");
  std::string shown;
  // EXPECT and not ASSERT, so that a failure still reaches the removal of the folder below. The
  // folder is typed with a slash at its end, and the field is read only once the browser's window
  // has gone, since its choice is not in the field before that.
  EXPECT_EQ(run_sheet({on_sheet([&](HWND page) { SetDlgItemTextA(page, ENTERPRISE, (root + "/shared/").c_str()); }),
                       on_sheet(press(BROWSE)), posted_steps::wait_for(FOLDERS), dialog_steps::close(FOLDERS, IDOK),
                       posted_steps::wait_until([] { return !FindWindowA(nullptr, FOLDERS); }),
                       on_sheet([&](HWND page) { shown = text(page, ENTERPRISE); }), ok()}),
            0);
  std::filesystem::remove_all(root);
  while (!shown.empty() && shown.back() == '/') shown.pop_back();
  // The field may or may not end in a slash, so any were taken off for this comparison. The
  // published path is then compared with the trimmed text and must have none.
  EXPECT_EQ(shown, root + "/shared");
  EXPECT_EQ(std::string(support::app()->qvxedgar_path), shown);
}

// A changed share mode is told once, and only while a document is open.
TEST_F(FwOptions, ASharingChangeWithOpenFilesIsTold) {
  // Share mode 1 is the default, so 0 is a change and 1 is not. An entry counts as open only if it
  // is in use and not marked EM_NOT_COUNTED. Both entries get the same flags, which shows that two
  // open documents still give a single message.
  const struct {
    uint32_t entry_flags;
    int share;
    bool told;
  } rows[] = {{EM_IN_USE, 0, true}, {EM_IN_USE, 1, false}, {EM_IN_USE | EM_NOT_COUNTED, 0, false}, {0, 0, false}};
  for (const auto& row : rows) {
    options().set_defaults();
    read("");
    edit_manager manager;
    em_entry_s entries[2] = {};
    entries[0].flags = row.entry_flags;
    // Any address that is not null will do here, as the entry only has to look occupied.
    entries[0].data = reinterpret_cast<mapped_data*>(&entries[1]);  // never read
    entries[1].flags = row.entry_flags;
    entries[1].data = entries[0].data;
    manager.entries = entries;
    manager.entry_count = 2;
    support::app()->edit_manager = &manager;
    frame_jig::box_texts().clear();
    EXPECT_EQ(run_sheet({on_sheet(choose(SHARE, row.share)), ok()}), 0);
    EXPECT_EQ(boxes(), row.told ? "File sharing changes will not apply to currently open files.\n" : "")
        << row.entry_flags << " " << row.share;
    EXPECT_EQ(support::app()->open_flags & 0xF, static_cast<uint32_t>(row.share));
    // The entries are an array on the stack and the manager is a local, so both are detached
    // before they go out of scope; the record would otherwise keep a pointer to a manager that no
    // longer exists.
    manager.entries = nullptr;
    manager.entry_count = 0;
    support::app()->edit_manager = nullptr;
  }
}

TEST_F(FwOptions, CancelKeepsTheSettings) {
  support::app()->flags = FO_APP_SERVICES;
  read("SMTP Port=2525\r\n");
  const std::string before = parameters();
  // Both pages are changed before Cancel, so neither may store early, for instance when the tab is
  // switched. The second 201 is the send method, since the steps are on the other page by then.
  EXPECT_LT(run_sheet({on_sheet(choose(SHARE, 0)), second_tab(), on_sheet(choose(201, 1)),
                       dialog_steps::close(SHEET, IDCANCEL)}),
            0);
  EXPECT_EQ(parameters().substr(0, before.find("SMTP Password")), before.substr(0, before.find("SMTP Password")));
}

// Control ids of the second page. GROUP to PORT is a closed range of account controls, and the
// tests walk through all of it, including the numbers without a name here.
constexpr P METHOD = 201, TEST_BUTTON = 202, GROUP = 301, HOST = 303, USER = 305, PASSWORD = 307, FROM = 309,
            PORT = 311;

// Fills every account field with something the page accepts, so that a test can then spoil a
// single one. Only the port varies: a real server's, a closed one or an ordinary number.
void fill_account(HWND page, const std::string& port) {
  SetDlgItemTextA(page, HOST, "127.0.0.1");
  SetDlgItemTextA(page, USER, "tim");
  SetDlgItemTextA(page, PASSWORD, "tanstaaftanstaaf");
  SetDlgItemTextA(page, PORT, port.c_str());
  SetDlgItemTextA(page, FROM, "ann@example.com");
}

TEST_F(FwOptions, TheMethodShowsTheAccountAndAPortOf587IsKept) {
  support::app()->flags = FO_APP_SERVICES;
  ASSERT_EQ(run_sheet({second_tab(), on_sheet([](HWND page) {
                         // With no method chosen the account controls are hidden and the test is
                         // disabled; choosing entry 1 brings them up within the open page.
                         EXPECT_EQ(text(page, METHOD), "(Not Enabled)");
                         EXPECT_FALSE(enabled(page, TEST_BUTTON));
                         for (int id = GROUP; id <= PORT; id++) EXPECT_FALSE(visible(page, id)) << id;
                       }),
                       on_sheet(choose(METHOD, 1)), on_sheet([](HWND page) {
                         EXPECT_TRUE(enabled(page, TEST_BUTTON));
                         for (int id = GROUP; id <= PORT; id++)
                           EXPECT_TRUE(visible(page, id) && enabled(page, id)) << id;
                         EXPECT_EQ(text(page, PORT), "25");
                         fill_account(page, "587");
                       }),
                       ok()}),
            0);
  EXPECT_EQ(options().email_send_mode, 1);
  EXPECT_EQ(options().smtp_port, 587);
  EXPECT_STREQ(options().smtp_password, "tanstaaftanstaaf");
  const std::string text = parameters();
  EXPECT_NE(text.find("\r\nSMTP Port=587\r\n"), std::string::npos) << text;
  EXPECT_NE(text.find("\r\nSMTP Hostname=127.0.0.1\r\n"), std::string::npos);
  // The password typed must not stand in the text in the clear; the settings hold it plain, and
  // writing encodes it.
  EXPECT_EQ(text.find("tanstaaftanstaaf"), std::string::npos);
}

TEST_F(FwOptions, TheFirstBadFieldIsNamed) {
  support::app()->flags = FO_APP_SERVICES;
  // One bad value per row among good ones, so the message can only come from that field. A user
  // name of blanks counts as empty, and the port has three separate messages: too large, zero and
  // not a number.
  const struct {
    int id;
    const char* value;
    const char* message;
  } rows[] = {
      {HOST, "", "The field \"Hostname\" is required."},
      {USER, " ", "The field \"User Name\" is required."},
      {PASSWORD, "", "The field \"User Password\" is required."},
      {PORT, "70000", "The numeric value for field \"Port Number\" cannot be larger than 65535."},
      {PORT, "0", "Syntax error in the field \"Port Number\". The value must be non-zero."},
      {PORT, "25a", "Syntax error in the field \"Port Number\". The value must be numeric."},
      {FROM, "", "The field \"'From' Email Address\" is required."},
  };
  for (const auto& row : rows) {
    options().set_defaults();
    frame_jig::box_texts().clear();
    bool focused = false;
    EXPECT_LT(run_sheet({second_tab(), on_sheet(choose(METHOD, 1)), on_sheet([&](HWND page) {
                           fill_account(page, "25");
                           SetDlgItemTextA(page, row.id, row.value);
                         }),
                         ok(), on_sheet([&](HWND page) {
                           HWND focus = GetFocus();
                           // The focus may lie in a child window of the control, so its parent is
                           // accepted as well.
                           focused = focus == GetDlgItem(page, row.id) || GetParent(focus) == GetDlgItem(page, row.id);
                         }),
                         dialog_steps::close(SHEET, IDCANCEL)}),
              0);
    EXPECT_EQ(boxes(), std::string(row.message) + "\n") << row.id << " " << row.value;
    EXPECT_TRUE(focused) << row.id;
    // The refused OK and the Cancel after it both store nothing, although method 1 was chosen on
    // the page.
    EXPECT_EQ(options().email_send_mode, 0);
  }
}

// "&Test" mails the message at once through aiosmtpd; a bad address keeps
// the dialog open, and the next test starts with the address last used.
TEST_F(FwOptions, TheTestMailReachesTheServer) {
  smtp_sink_server server("plain");
  ASSERT_TRUE(server.ready());
  support::app()->flags = FO_APP_SERVICES;
  // The application's name becomes part of the subject that is checked at the end.
  std::snprintf(support::app()->app_name, sizeof support::app()->app_name, "%s", "Cadrel Test");
  const std::string before = parameters();
  std::string status, second_address;
  auto on_send = [](page_step act) { return dialog_steps::on(SEND, std::move(act)); };
  // Cancel ends the sheet, hence the negative result; the mail is sent from what stands in the
  // page's fields and not from stored settings. In the send dialog 201 is the address. Each wait
  // for a window to appear or vanish is needed because the next step addresses another dialog.
  EXPECT_LT(
      run_sheet(
          {second_tab(), on_sheet(choose(METHOD, 1)),
           on_sheet([&](HWND page) { fill_account(page, std::to_string(server.port)); }), on_sheet(press(TEST_BUTTON)),
           posted_steps::wait_for(SEND), on_send([](HWND page) { EXPECT_EQ(text(page, 201), ""); }),
           on_send(type(201, "bob@@example")), dialog_steps::close(SEND, IDOK),
           on_send([](HWND) { EXPECT_EQ(boxes(), "Syntax error in the field \"'To:' Address\".\n"); }),
           on_send(type(201, "bob@example.com")), dialog_steps::close(SEND, IDOK),
           posted_steps::wait_until([] { return !FindWindowA(nullptr, SEND); }), on_sheet(press(TEST_BUTTON)),
           posted_steps::wait_for(SEND), on_send([&](HWND page) { second_address = text(page, 201); }),
           dialog_steps::close(SEND, IDCANCEL), posted_steps::wait_until([] { return !FindWindowA(nullptr, SEND); }),
           dialog_steps::close(SHEET, IDCANCEL)}),
      0);
  // Kept although the second dialog was cancelled: the successful sending is what recorded it.
  EXPECT_EQ(second_address, "bob@example.com");
  // One message only, so the bad address was stopped before anything was sent. ASSERT, because the
  // checks below need a first message to look at.
  ASSERT_EQ(server.count(), 1);
  const std::string message = server.message(1);
  EXPECT_TRUE(std::regex_search(message, std::regex("\r\nSubject: Test Email - Cadrel Test \\([^)]+\\)\r\n")))
      << message;
  EXPECT_NE(message.find("Content-type: text/html"), std::string::npos);
  EXPECT_NE(message.find("<b>Send Mail Service Test</b>"), std::string::npos);
  EXPECT_NE(message.find("Test Email Message"), std::string::npos);
  EXPECT_NE(server.envelope(1).find("\"to\": [\"bob@example.com\"]"), std::string::npos) << server.envelope(1);
  // The user name comes from the page as well, which shows that the sending logged in with the
  // account typed there.
  EXPECT_NE(server.envelope(1).find("\"user\": \"tim\""), std::string::npos) << server.envelope(1);
  // Nothing is saved by a test.
  EXPECT_EQ(options().email_send_mode, 0);
  EXPECT_EQ(parameters().substr(0, before.find("SMTP Password")), before.substr(0, before.find("SMTP Password")));
}

TEST_F(FwOptions, AFailedTestKeepsTheDialogAndShowsWhy) {
  support::app()->flags = FO_APP_SERVICES;
  std::string status;
  auto on_send = [](page_step act) { return dialog_steps::on(SEND, std::move(act)); };
  // Port 1 of the local machine stands for a server that does not answer. The send dialog stays
  // open after OK, so its status text in 202 can still be read and the dialog has to be closed by
  // Cancel, before the sheet itself.
  EXPECT_LT(run_sheet({second_tab(), on_sheet(choose(METHOD, 1)), on_sheet([](HWND page) { fill_account(page, "1"); }),
                       on_sheet(press(TEST_BUTTON)), posted_steps::wait_for(SEND),
                       on_send(type(201, "bob@example.com")), dialog_steps::close(SEND, IDOK),
                       on_send([&](HWND page) { status = text(page, 202); }), dialog_steps::close(SEND, IDCANCEL),
                       posted_steps::wait_until([] { return !FindWindowA(nullptr, SEND); }),
                       dialog_steps::close(SHEET, IDCANCEL)}),
            0);
  EXPECT_EQ(status, "Connection failed - Could not establish a connection.");
}

}  // namespace
