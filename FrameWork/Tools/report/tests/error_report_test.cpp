// The error report in a scratch temporary folder: the dialog cancelled, the
// archive without an address (its path on the clipboard), the reason left
// by the crash handling, the upload to a stand-in multipart handler over
// HTTPS with a test CA on 127.0.0.1, the settings and the log's Clear.
#include <gtest/gtest.h>

#include <sys/wait.h>
#include <unistd.h>

#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <functional>
#include <memory>
#include <sstream>
#include <string>
#include <vector>

#include "FrameWork/Support/core/app_record.h"
#include "FrameWork/Support/core/ini_file.h"
#include "FrameWork/Support/core/mb.h"
#include "FrameWork/Support/core/result_codes.h"
#include "FrameWork/Support/files/internet.h"
#include "FrameWork/Support/files/tests/local_test_server.h"
#include "FrameWork/Support/ui/clipboard.h"
#include "FrameWork/Tools/html/html_tools.h"
#include "FrameWork/Tools/report/error_report.h"
#include "Platform/user_interface.h"
#include "Platform/win/controls.h"
#include "Platform/win/dialog.h"
#include "Platform/win/message.h"
#include "Platform/win/tests/modal_steps.h"
#include "Platform/win/window.h"

namespace fs = std::filesystem;

namespace {

// Runs the error report against a scratch folder, with message boxes recorded instead of shown and
// dialogs driven by queued steps. The fixture swaps in its own application record, settings file
// and box runner before each test and puts the earlier state back afterwards. Upload tests also
// start a local HTTPS server and exchange files with it through its folder: the answer goes in,
// the received fields and archive come out. Steps must be queued before the report is run, because
// the report blocks while its dialog is open.
std::vector<std::string>& report_boxes() {
  static std::vector<std::string> shown;
  return shown;
}
// The button that report_record_box "presses". SetUp resets it to OK, and ClearLog changes it to
// try the declined case.
int report_answer = mb::IDOK;
// Takes the place of the message box: it keeps the text for the checks and returns at once, so no
// test waits for a user.
int report_record_box(mb::mb_control_s* box) {
  report_boxes().push_back(box->text);
  box->remember = 0;
  box->remember_choice = 0;
  return report_answer;
}

// A missing file reads as an empty string, so tests that care about the difference also ask
// fs::exists.
std::string report_read(const fs::path& file) {
  std::ifstream in(file, std::ios::binary);
  std::stringstream text;
  text << in.rdbuf();
  return text.str();
}
// The stream is a temporary, closed at the end of the statement, so the text is in the file before
// the next call reads it.
void report_write(const fs::path& file, const std::string& text) { std::ofstream(file, std::ios::binary) << text; }
bool report_has(const std::string& text, const std::string& part) { return text.find(part) != std::string::npos; }

// A fixed command's output and exit code.
int report_run(const std::string& command, std::string* output) {
  // Error output is merged into the pipe so that a failed check can print what the command
  // complained about.
  FILE* pipe = ::popen((command + " 2>&1").c_str(), "r");
  if (pipe == nullptr) return -1;
  char chunk[4096];
  // Reads to the end before closing, so that the command can finish its output. The text is
  // appended, so callers pass an empty string.
  for (size_t n; (n = std::fread(chunk, 1, sizeof chunk, pipe)) > 0;) output->append(chunk, n);
  const int status = ::pclose(pipe);
  // The wait status is not the exit code itself: an exit with 1 arrives as 256 on Linux and is
  // unpacked here. A command ended by a signal gives -1.
  return WIFEXITED(status) ? WEXITSTATUS(status) : -1;
}

// The windows the tests can leave open, for the watchdog.
const std::vector<std::string> REPORT_DIALOGS = {"Report Error Options", "View File", "Report Error Information"};

// One folder serves for the certificates and the uploads, so a test finds everything it needs from
// the server under folder.
class report_upload_server : public local_test_server {
 public:
  report_upload_server() : local_test_server("report-upload", "tls") {
    start("python3", "error_report_server.py", {"--tls-folder", folder.string(), "--uploads", folder.string()},
          "FrameWork/Tools/report/tests");
  }
  std::string ca_file() const { return (folder / "ca.pem").string(); }
};

class ErrorReport : public ::testing::Test {
 protected:
  // The last argument 0 keeps a platform already set in the environment, so the tests can still be
  // run on a visible display.
  static void SetUpTestSuite() { setenv("QT_QPA_PLATFORM", "offscreen", 0); }
  void SetUp() override {
    platform::ui_set_quiet(true);
    report_boxes().clear();
    report_answer = mb::IDOK;
    modal_steps::reset();
    mb::set_dialog_runner(report_record_box);
    // The process id keeps test programs running at the same time apart. Removing the folder first
    // clears what an aborted run with the same id may have left.
    scratch = fs::temp_directory_path() / ("cadrel-report-" + std::to_string(::getpid()));
    fs::remove_all(scratch);
    fs::create_directories(scratch / "tmp");
    fs::create_directories(scratch / "user");
    record = std::make_unique<dll_control_s>();
    record->cs_size = APP_RECORD_SIZE;
    std::snprintf(record->app_name, sizeof record->app_name, "%s", "Cadrel");
    // The path ends in a slash here, unlike the scratch paths the tests build themselves. No
    // report address is set, so each upload test fills in uriErrorReport.
    std::snprintf(record->tmp_path, sizeof record->tmp_path, "%s/", (scratch / "tmp").c_str());
    std::snprintf(record->fnLog, sizeof record->fnLog, "%s", (scratch / "user" / "cadrel.log").c_str());
    report_write(scratch / "user" / "cadrel.log", "started\nfailed at step 3\n");
    // The earlier record has to be fetched before the next line replaces it, or TearDown could not
    // put it back.
    tools_record_before = html_tools::app();
    html_tools::keep_app_record(record.get());
    saved_ini = support::app()->ini_name;
    // Points the settings at a file in the scratch folder, so that options written by a test do
    // not reach the real settings.
    std::snprintf(support::app()->ini_name, sizeof support::app()->ini_name, "%s", (scratch / "settings.ini").c_str());
  }
  void TearDown() override {
    std::snprintf(support::app()->ini_name, sizeof support::app()->ini_name, "%s", saved_ini.c_str());
    mb::set_dialog_runner(nullptr);
    // Must come before the fixture is destroyed: record is freed with it, and the tools module
    // would be left with a dangling pointer.
    html_tools::keep_app_record(tools_record_before);
    fs::remove_all(scratch);
  }
  int run(const std::function<int()>& member) {
    return modal_steps::run_queued(member, REPORT_DIALOGS, 10000);
  }
  std::vector<std::string> temporary_files() {
    std::vector<std::string> names;
    for (const auto& entry : fs::directory_iterator(scratch / "tmp")) names.push_back(entry.path().filename().string());
    // Directory iteration has no fixed order; sorting lets the result be compared with a literal
    // list.
    std::sort(names.begin(), names.end());
    return names;
  }
  std::string last_box() { return report_boxes().empty() ? std::string() : report_boxes().back(); }

  fs::path scratch;
  std::unique_ptr<dll_control_s> record;
  dll_control_s* tools_record_before = nullptr;  // put back for the fixtures that follow
  std::string saved_ini;
};

// The reason left by the crash handling preselects its item ("[7]" and
// plain texts as the Part says); Cancel leaves no generated files.
TEST_F(ErrorReport, DialogReasonAndCancel) {
  // Modes 1 and 3 lie within the dialog's range of 1 to 4 and select their own item. Mode 7 is
  // outside it and, like no mode, ends at item 0.
  const struct {
    const char* mode;
    int selected;
    const char* shown;
  } rows[] = {
      {"1", 1, "Program Exception (crash)"},
      {"3", 3, "Program Hang"},
      {"7", 0, "(select or type reason)"},
      {nullptr, 0, "(select or type reason)"},
  };
  for (const auto& r : rows) {
    SCOPED_TRACE(r.mode != nullptr ? r.mode : "none");
    ini::put_single_entry(nullptr, "Application Control", "Exception Mode", r.mode);
    modal_steps::reset();
    int selected = -1;
    std::string shown, files;
    // The step runs inside report_error_data, while the dialog is open, so it only collects values
    // through the captured references; they are compared after the call returns. 202 is the reason
    // and 205 the file list.
    modal_steps::driver().steps.push_back({"Report Error Information", [&](HWND w) {
                                      selected = static_cast<int>(win::SendDlgItemMessageA(w, 202, win::CB_GETCURSEL, 0, 0));
                                      char text[256] = "";
                                      win::GetDlgItemTextA(w, 202, text, sizeof text);
                                      shown = text;
                                      const int count = static_cast<int>(win::SendDlgItemMessageA(w, 205, win::LB_GETCOUNT, 0, 0));
                                      files = std::to_string(count);
                                      // Posted, not sent, so the dialog handles Cancel after this
                                      // step has returned.
                                      win::PostMessageA(w, win::WM_COMMAND, win::IDCANCEL, 0);
                                    }});
    EXPECT_NE(run([] { return error_report::report_error_data(0); }), 0);
    EXPECT_EQ(selected, r.selected);
    EXPECT_EQ(shown, r.shown);
    EXPECT_EQ(files, "3");
    // Neither a generated file nor an archive may be left after Cancel.
    EXPECT_TRUE(temporary_files().empty());
    if (r.mode != nullptr) {
      char value[32] = "";
      ini::get_single_entry(nullptr, "Application Control", "Exception Mode", value, sizeof value);
      // The report sets the mode back to 0, so one crash does not preselect a reason in the next
      // report too. This is also why each row writes it anew.
      EXPECT_STREQ(value, "0");
    }
  }
}

// No address: the archive stays in the temporary folder with the three
// generated files and the user's, its path on the clipboard; the generated
// files go, the user's stay.
TEST_F(ErrorReport, ArchiveWithoutAddress) {
  // Placed outside the tmp folder, so that the listing of tmp below can expect the archive alone.
  report_write(scratch / "user" / "notes.txt", "what I did\n");
  error_report report;
  // Calls the steps singly to add a user file between them. The order matters: pack needs the
  // generated files, so they can be deleted only after it.
  ASSERT_EQ(report.write_generated_files(), 0);
  EXPECT_EQ(report_read(scratch / "tmp" / "Cadrel Log.txt"), "started\nfailed at step 3\n");
  // The process list and the computer's data differ on each machine, so only their presence is
  // checked.
  EXPECT_FALSE(report_read(scratch / "tmp" / "Cadrel Process List.txt").empty());
  EXPECT_FALSE(report_read(scratch / "tmp" / "Cadrel Info.txt").empty());
  report.files.push_back({(scratch / "user" / "notes.txt").string(), 1});
  ASSERT_EQ(report.pack(), 0);
  ASSERT_EQ(report.delete_generated_files(), 0);
  EXPECT_EQ(temporary_files(), (std::vector<std::string>{"Cadrel RED.zip"}));
  EXPECT_TRUE(fs::exists(scratch / "user" / "notes.txt"));
  EXPECT_EQ(report.send(false), 0);
  EXPECT_TRUE(report_has(last_box(), "%temp%\\Cadrel RED.zip")) << last_box();
  clipboard board;
  ASSERT_GE(board.open_existing(nullptr), 0);
  char text[4096] = "";
  board.get_ansi(text, sizeof text);
  board.close();
  // The box shows the short form with %temp%, but the clipboard must hold the full path, ready to
  // paste.
  EXPECT_EQ(std::string(text), (scratch / "tmp" / "Cadrel RED.zip").string());
  std::string listing;
  // unzip -t checks the data of each entry and exits with 0 when all are intact; its listing also
  // gives the names looked for below. The path is quoted because the archive's name has a space.
  EXPECT_EQ(report_run("unzip -t '" + (scratch / "tmp" / "Cadrel RED.zip").string() + "'", &listing), 0) << listing;
  for (const char* name : {"Cadrel Log.txt", "Cadrel Process List.txt", "Cadrel Info.txt", "notes.txt"})
    EXPECT_TRUE(report_has(listing, name)) << listing;
}

// The whole report through the dialog and the upload: the fields arrive in
// order; an answer without "File Submitted" leaves the error file.
TEST_F(ErrorReport, UploadOverHttps) {
  report_upload_server server;
  // Stops the test here if the server is not up, before its port goes into the address.
  ASSERT_TRUE(server.ready()) << "the stand-in upload server did not start";
  // The server's certificate comes from the test CA, which the system does not know, so the HTTPS
  // connection needs this file to verify it.
  internet::set_extra_ca_bundle(server.ca_file().c_str());
  std::snprintf(record->uriErrorReport, sizeof record->uriErrorReport, "https://localhost:%d/support/upload",
                server.port);
  // "File submitted" with a small s still counts, because the answer is matched in any case.
  // "Quota exceeded" lacks the words, so the report returns ERROR_EOD and keeps the answer in the
  // error file.
  const struct {
    const char* answer;
    int rc;
    const char* box;
    bool error_file;
  } rows[] = {
      {"<html>File submitted, thank you</html>", 0, "Upload was successful.", false},
      {"Quota exceeded", ERROR_EOD, "There was a problem submitting the report.", true},
  };
  for (const auto& r : rows) {
    SCOPED_TRACE(r.answer);
    report_write(server.folder / "answer", r.answer);
    // Removed for each row, so that an error file found afterwards must come from this row's
    // upload.
    fs::remove(scratch / "tmp" / "Cadrel RED [ERROR].txt");
    report_boxes().clear();
    modal_steps::reset();
    // The reason is typed as text, not selected, and the comment has spaces and an ampersand,
    // which must arrive unchanged. The posted OK then lets the dialog copy its fields into the
    // report.
    modal_steps::driver().steps.push_back({"Report Error Information", [](HWND w) {
                                      win::SetDlgItemTextA(w, 202, "Program Hang");
                                      win::SetDlgItemTextA(w, 203, "it stopped & froze");
                                      win::SetDlgItemTextA(w, 204, "mira@example.org");
                                      win::PostMessageA(w, win::WM_COMMAND, win::IDOK, 0);
                                    }});
    EXPECT_EQ(run([] { return error_report::report_error_data(0); }), r.rc);
    EXPECT_TRUE(report_has(last_box(), r.box)) << last_box();
    EXPECT_EQ(report_read(server.folder / "fields"), "reason,comment,contact,file");
    EXPECT_EQ(report_read(server.folder / "field-reason"), "Program Hang");
    EXPECT_EQ(report_read(server.folder / "field-comment"), "it stopped & froze");
    EXPECT_EQ(report_read(server.folder / "field-contact"), "mira@example.org");
    EXPECT_EQ(report_read(server.folder / "field-filename"), "Cadrel RED.zip");
    std::string listing;
    EXPECT_EQ(report_run("unzip -t '" + (server.folder / "upload.zip").string() + "'", &listing), 0) << listing;
    EXPECT_EQ(fs::exists(scratch / "tmp" / "Cadrel RED [ERROR].txt"), r.error_file);
    if (r.error_file) {
      // The error file holds the server's answer itself, without added text.
      EXPECT_EQ(report_read(scratch / "tmp" / "Cadrel RED [ERROR].txt"), r.answer);
    }
  }
  internet::set_extra_ca_bundle("");
}

// The background report: never started without an address; with one it
// uploads without a box and leaves the error file when refused.
TEST_F(ErrorReport, BackgroundReport) {
  // Without an address the call still returns 0 but makes nothing; the wait ensures that no thread
  // is still writing when the folder is checked.
  EXPECT_EQ(error_report::report_error_data_in_background(), 0);
  error_report::background_wait();
  EXPECT_TRUE(temporary_files().empty());
  EXPECT_TRUE(report_boxes().empty());

  report_upload_server server;
  ASSERT_TRUE(server.ready()) << "the stand-in upload server did not start";
  internet::set_extra_ca_bundle(server.ca_file().c_str());
  std::snprintf(record->uriErrorReport, sizeof record->uriErrorReport, "https://localhost:%d/support/upload",
                server.port);
  const struct {
    const char* answer;
    bool error_file;
  } rows[] = {{"FILE SUBMITTED", false}, {"Quota exceeded", true}};
  for (const auto& r : rows) {
    SCOPED_TRACE(r.answer);
    report_write(server.folder / "answer", r.answer);
    fs::remove(scratch / "tmp" / "Cadrel RED [ERROR].txt");
    // The second row expects the same field list as the first, so an old copy would hide an upload
    // that never arrived.
    fs::remove(server.folder / "fields");
    report_boxes().clear();
    // Gives 0 for the second row only because background_wait ended the first report; while one
    // runs, the result would be ERROR_EOD.
    EXPECT_EQ(error_report::report_error_data_in_background(), 0);
    error_report::background_wait();
    // A refused background report shows no box either; the error file is its only trace here.
    EXPECT_TRUE(report_boxes().empty()) << last_box();
    EXPECT_EQ(report_read(server.folder / "fields"), "reason,comment,contact,file");
    std::string listing;
    EXPECT_EQ(report_run("unzip -t '" + (server.folder / "upload.zip").string() + "'", &listing), 0) << listing;
    EXPECT_EQ(fs::exists(scratch / "tmp" / "Cadrel RED [ERROR].txt"), r.error_file);
  }
  internet::set_extra_ca_bundle("");
}

TEST_F(ErrorReport, OptionsRoundTrip) {
  error_report_options_s read{};
  ASSERT_EQ(error_report::read_options(&read), 0);
  // The scratch settings file has no entries yet, so these are the defaults: mode 2 and three
  // switches on, which add up to 3.
  EXPECT_EQ(read.log_mode, 2);
  EXPECT_EQ(read.auto_exception + read.auto_internal + read.auto_submit, 3);
  // Neighbouring values differ, so a value written to the next option's key would be noticed.
  ASSERT_EQ(error_report::write_options(error_report_options_s{1, 0, 1, 0}), 0);
  ASSERT_EQ(error_report::read_options(&read), 0);
  EXPECT_EQ(read.log_mode, 1);
  EXPECT_EQ(read.auto_exception, 0);
  EXPECT_EQ(read.auto_internal, 1);
  EXPECT_EQ(read.auto_submit, 0);
  const std::string text = report_read(scratch / "settings.ini");
  // Reading back alone would pass if both sides used the same wrong key, so the exact text of the
  // file is checked as well.
  for (const char* key : {"[Application Control]", "Log Mode=1", "Auto Report on Exception=0",
                          "Auto Report on Internal Error=1", "Automatically Submit Report=0"})
    EXPECT_TRUE(report_has(text, key)) << text;
  // The options dialog from the report dialog: OK writes them back.
  modal_steps::driver().steps.push_back({"Report Error Information", [](HWND w) {
                                    win::PostMessageA(w, win::WM_COMMAND, 209, 0);
                                  }});
  // Runs while the main dialog is still open below it: 201 is now the log mode and 202 the
  // exception switch, which was written as 0 above.
  modal_steps::driver().steps.push_back({"Report Error Options", [](HWND w) {
                                    win::SendDlgItemMessageA(w, 201, win::CB_SETCURSEL, 0, 0);
                                    win::SendDlgItemMessageA(w, 202, win::BM_SETCHECK, 1, 0);
                                    win::PostMessageA(w, win::WM_COMMAND, win::IDOK, 0);
                                  }});
  // The main dialog needs a second step, because closing the options returns to it and it would
  // otherwise stay open.
  modal_steps::driver().steps.push_back({"Report Error Information", [](HWND w) {
                                    win::PostMessageA(w, win::WM_COMMAND, win::IDCANCEL, 0);
                                  }});
  // The report is cancelled, yet the options read next are the new ones: they were written when
  // their own dialog closed with OK.
  EXPECT_NE(run([] { return error_report::report_error_data(0); }), 0);
  ASSERT_EQ(error_report::read_options(&read), 0);
  EXPECT_EQ(read.log_mode, 0);
  EXPECT_EQ(read.auto_exception, 1);
}

// Declining is not an error: it returns 0 like a confirmed clear, and only the remaining file
// tells them apart. The codes 7171 and 7172 are NO_LOG and LOG_ACCESS. The name of 300 characters
// exceeds the 255 bytes that common Linux file systems allow, so access fails for another reason
// than a missing file.
TEST_F(ErrorReport, ClearLog) {
  const struct {
    const char* name;
    std::string log;
    bool exists;
    int answer;
    int rc;
    const char* box;
    bool remains;
  } rows[] = {
      {"confirmed", (scratch / "user" / "cadrel.log").string(), true, mb::IDOK, 0, "will delete the current Application Log",
       false},
      {"declined", (scratch / "user" / "cadrel.log").string(), true, mb::IDCANCEL, 0, "will delete the current", true},
      {"no log", (scratch / "user" / "none.log").string(), false, mb::IDOK, 7171, "There is no log file to clear.", false},
      {"cannot be read", (scratch / "user" / std::string(300, 'x')).string(), false, mb::IDOK, 7172,
       "access log file.", false},
  };
  for (const auto& r : rows) {
    SCOPED_TRACE(r.name);
    std::snprintf(record->fnLog, sizeof record->fnLog, "%s", r.log.c_str());
    // Written again for each row that needs it, since the confirmed row deletes the same file the
    // declined row uses.
    if (r.exists) report_write(r.log, "log\n");
    report_boxes().clear();
    report_answer = r.answer;
    EXPECT_EQ(error_report::clear_log(), r.rc);
    EXPECT_TRUE(report_has(last_box(), r.box)) << last_box();
    if (r.exists) {
      EXPECT_EQ(fs::exists(r.log), r.remains);
    }
  }
}

}  // namespace
