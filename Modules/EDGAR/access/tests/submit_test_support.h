// What the filing tests share: the stand-in EDGAR sites with the filing
// site and the API pointed at them, the legacy credentials of mode 0, a
// scratch mailbox and project folder, the application log in a file of the
// test's own, every message and question recorded (and answered), and a
// submission file opened into a request.
#pragma once
#include <gtest/gtest.h>

#include <unistd.h>

#include <cstdio>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

#include "FrameWork/Support/core/app_record.h"
#include "FrameWork/Support/core/function_response.h"
#include "FrameWork/Support/core/locks.h"
#include "FrameWork/Support/core/mb.h"
#include "Modules/EDGAR/access/edgar_preferences.h"
#include "Modules/EDGAR/access/mail_box.h"
#include "Modules/EDGAR/access/qss_queue.h"
#include "Modules/EDGAR/access/sec_man.h"
#include "Modules/EDGAR/access/submit_checks.h"
#include "Modules/EDGAR/access/tests/edgar_stand_in.h"
#include "Modules/EDGAR/submission/tests/reader_test_support.h"
#include "Platform/file_handle.h"
#include "Platform/user_interface.h"
#include "FrameWork/InfoView/log/info_view_log.h"
#include "FrameWork/Support/core/string_pool.h"

namespace submit_testing {

namespace fs = std::filesystem;

// Every message and question a filing shows, with the answer given.
struct shown_s {
  // Texts from the prompt function of the queue go here and the dialog layer's go to `boxes`.
  // Tests that count `texts` are therefore not disturbed by a mailbox question.
  std::vector<std::string> texts;
  std::vector<std::string> boxes;  // those of the dialog layer (the login's, the mailbox's)
  int answer = mb::IDYES;  // for questions (OK/Cancel: IDOK when IDYES)
};
// The static inside an inline function gives one object for all test sources that include this
// header. It is created on first use, and SetUp assigns a fresh value to it.
inline shown_s& shown() {
  static shown_s s;
  return s;
}
// The one stored answer is fitted to the buttons on offer. With IDNO stored, a box of kind 1 gets
// IDCANCEL, a box of kind 0 still gets IDOK, and other kinds get IDNO itself.
inline int record_prompt(const std::string& text, int buttons) {
  shown().texts.push_back(text);
  if (buttons == 0) return mb::IDOK;
  if (buttons == 1) return shown().answer == mb::IDYES ? mb::IDOK : mb::IDCANCEL;
  return shown().answer;
}
// Boxes that go through the dialog layer (the mailbox's questions): Yes.
inline int answer_box_yes(mb::mb_control_s* box) {
  shown().boxes.push_back(box->text);
  return box->button_kind == 0 ? mb::IDOK : box->button_kind == 1 ? mb::IDOK : mb::IDYES;
}
// True when a shown text starts with `start`.
inline bool was_shown(const std::string& start) {
  for (const std::string& text : shown().texts)
    if (text.rfind(start, 0) == 0) return true;
  return false;
}

// Returns the pointer by reference so that SetUp can store the server in it. The first test
// creates it, later ones reuse it, and TearDown leaves it running.
inline edgar_stand_in*& shared_stand_in() {
  static edgar_stand_in* server = nullptr;
  return server;
}

// Read at each call of submit_test_flags, so a test can change the flags while it runs; SetUp puts
// 0x10 back.
inline unsigned submit_test_flags_value = 0x10;
inline unsigned submit_test_flags() { return submit_test_flags_value; }

// Points process-wide settings at a folder and server of the test's own and restores them in
// TearDown. Derived fixtures that override SetUp have to call this one first, since it creates the
// server pointer and the preferences they build on.
class submit_test : public ::testing::Test {
 protected:
  void SetUp() override {
    if (!shared_stand_in()) shared_stand_in() = new edgar_stand_in();
    server = shared_stand_in();
    ASSERT_TRUE(server->ready()) << "the EDGAR stand-in did not start";
    // The server is shared, so the scenario of the test before has to be cleared.
    server->set_scenario("{}");
    folder = fs::path(::testing::TempDir()) /
             ("submit_" + std::to_string(::getpid()) + "_" +
              ::testing::UnitTest::GetInstance()->current_test_info()->name());
    // Removes what an earlier run with the same process id and test name may have left, so that
    // the log and mailbox start empty.
    fs::remove_all(folder);
    fs::create_directories(folder / "project");
    fs::create_directories(folder / "mail");
    saved_ini = support::app()->ini_name;
    support::set_record_text(support::app()->ini_name, (folder / "application.ini").string());
    // The unnamed stream closes at the end of the statement, so the settings are on disk before
    // sec_man::create() runs further down.
    std::ofstream(folder / "application.ini", std::ios::binary)
        << "[EDGAR API Options]\r\nAPI URL=" << server->end_point() << "\r\n";
    saved_log = support::app()->fnLog;
    support::set_record_text(support::app()->fnLog, (folder / "application.log").string());
    saved_parameters = support::app()->c_function_params;
    parameters[0] = 0;
    // The application now reads the fixture's own buffer, so a later set_parameters takes effect
    // without another assignment. The old pointer must return in TearDown, because the buffer goes
    // away with the test object.
    support::app()->c_function_params = parameters;
    {
      // The lock is held for this inner block only and is released before sec_man::create() is
      // called.
      auto_mutex hold(&edgar_prefs::preferences_lock());
      qvxedgar_pref_s& p = edgar_prefs::preferences();
      std::snprintf(p.cik, sizeof p.cik, "0000123456");
      std::snprintf(p.password, sizeof p.password, "pw#1");
      std::snprintf(p.ccc, sizeof p.ccc, "A1b2#c3d");
      std::snprintf(p.mailbox_path, sizeof p.mailbox_path, "%s", (folder / "mail").string().c_str());
      p.save_on_submit = 1;
    }
    sec_man::create();
    sec_man::set_en_beta_mode(0);
    std::snprintf(saved_site, sizeof saved_site, "%s", sec_man::sec_site);
    std::snprintf(sec_man::sec_site, sizeof sec_man::sec_site, "%s", server->site_end_point("filing").c_str());
    sec_man::qss_set_prompt_function(record_prompt);
    sec_man::qss_set_flags_function(submit_test_flags);
    sec_man::qss_set_log_function(capture_log);
    mb::set_dialog_runner(answer_box_yes);
    platform::ui_set_quiet(true);
    submit_test_flags_value = 0x10;
    shown() = shown_s{};
    log_lines().clear();
    support::clear_function_response();
    reader_testing::values().values.clear();
    // The server's upload log keeps growing from test to test; this count marks where the present
    // test begins.
    uploads_before = uploads().size();
  }
  void TearDown() override {
    // The file is closed before its folder is removed at the end.
    close_document();
    platform::ui_set_quiet(false);
    mb::set_dialog_runner(nullptr);
    sec_man::qss_set_prompt_function(nullptr);
    sec_man::qss_set_flags_function(nullptr);
    sec_man::qss_set_log_function(nullptr);
    std::snprintf(sec_man::sec_site, sizeof sec_man::sec_site, "%s", saved_site);
    sec_man::shutdown();
    {
      auto_mutex hold(&edgar_prefs::preferences_lock());
      qvxedgar_pref_s& p = edgar_prefs::preferences();
      p.cik[0] = p.password[0] = p.ccc[0] = p.mailbox_path[0] = 0;
      p.filer_token[0] = p.user_token[0] = p.agent_cik[0] = p.submit_live_lock[0] = 0;
    }
    support::app()->c_function_params = saved_parameters;
    support::set_record_text(support::app()->fnLog, saved_log);
    support::set_record_text(support::app()->ini_name, saved_ini);
    reader_testing::values().values.clear();
    // With an error code, remove_all reports a failure without throwing, so a leftover file does
    // not fail the test.
    std::error_code ignored;
    fs::remove_all(folder, ignored);
  }

  void set_parameters(const char* text) { std::snprintf(parameters, sizeof parameters, "%s", text); }

  // A submission file of these bytes opened into the request.
  void open_document(const std::string& bytes, const char* form_type = "10-K", int live = 0,
                     const char* name = "pqsub1.xml") {
    // Lets a test open one document after another in a loop without leaking the previous handle.
    close_document();
    document = (folder / "project" / name).string();
    std::ofstream(document, std::ios::binary) << bytes;
    // Clears what the last filing stored, such as `posted` and `accession`, so that checks see
    // this filing's results alone.
    request = qvxedgar_submit_s{};
    request.file = platform::file_open(document.c_str(), false);
    std::snprintf(request.document_path, sizeof request.document_path, "%s", document.c_str());
    std::snprintf(request.form_type, sizeof request.form_type, "%s", form_type);
    std::snprintf(request.primary_cik, sizeof request.primary_cik, "0000123456");
    request.live = live;
    request.validated = 1;
  }
  void close_document() {
    // A new request has a null handle and a closed one INVALID_HANDLE_VALUE; both are skipped, so
    // calling this twice or without a document does nothing.
    if (request.file != INVALID_HANDLE_VALUE && request.file != nullptr) platform::file_close(request.file);
    request.file = INVALID_HANDLE_VALUE;
  }

  // The application log's lines without their time stamps.
  std::vector<std::string> app_log() const {
    std::ifstream in(folder / "application.log", std::ios::binary);
    std::vector<std::string> lines;
    for (std::string line; std::getline(in, line);) {
      if (!line.empty() && line.back() == '\r') line.pop_back();
      const size_t end = line.find("] ");
      // "[stamp] Begin Time" becomes "Begin Time". A line that does not start with a bracket is
      // kept whole.
      if (line.rfind("[", 0) == 0 && end != std::string::npos) line = line.substr(end + 2);
      lines.push_back(line);
    }
    return lines;
  }
  // The uploads the stand-in received (one JSON line each), and those of
  // this test.
  std::vector<std::string> uploads() const {
    std::ifstream in(server->folder / "uploads.log", std::ios::binary);
    std::vector<std::string> lines;
    for (std::string line; std::getline(in, line);)
      if (!line.empty()) lines.push_back(line);
    return lines;
  }
  std::vector<std::string> new_uploads() const {
    std::vector<std::string> all = uploads();
    // Relies on the log only ever growing: the start offset must not lie beyond the lines now
    // read.
    return std::vector<std::string>(all.begin() + static_cast<long>(uploads_before), all.end());
  }
  // Matches the request lines as text, including the blank after each colon, so a change in how
  // the server writes its JSON would make the count zero. Status queries are left out, though they
  // share the path's beginning.
  size_t api_submissions() const {
    size_t n = 0;
    for (const std::string& line : server->requests())
      if (line.find("\"site\": \"api\"") != std::string::npos && line.find("\"/submission/") != std::string::npos &&
          line.find("\"method\": \"POST\"") != std::string::npos && line.find("/submission/status") == std::string::npos)
        ++n;
    return n;
  }
  // The mailbox list's entries as a fresh mailbox object reads them.
  std::vector<mail_entry_s> mailbox_entries() const {
    mail_box box;
    std::snprintf(box.cik, sizeof box.cik, "0000123456");
    // A list that cannot be opened gives an empty result too, so "no entries" alone does not tell
    // the two apart.
    if (box.open(1, 0, 1) < 0) return {};
    std::vector<mail_entry_s> entries = box.entries;
    box.save();
    return entries;
  }
  std::string response() const { return support::app()->cf_message; }

  // Static, as is capture_log, because the log hook is called without a test object.
  static std::vector<std::string>& log_lines() {
    static std::vector<std::string> lines;
    return lines;
  }
  // The transmission log as its tab would show it, one message a line.
  static int capture_log(info_view_log* log, const char* tab) {
    log_lines().push_back(std::string("[tab] ") + tab);
    xStringPool pool;
    log->export_text(&pool);
    // Built with an explicit length because the text may contain zero characters, which the loop
    // treats as line ends just like CR and LF.
    const std::string text(pool.get_string_pointer(0), static_cast<size_t>(pool.get_pool_size()));
    std::string line;
    // The added line feed pushes out a last line that has no ending of its own. Empty lines are
    // dropped, so CR LF does not produce an extra entry.
    for (char c : text + '\n') {
      if (c != 0 && c != '\r' && c != '\n') {
        line.push_back(c);
      } else if (!line.empty()) {
        log_lines().push_back(line);
        line.clear();
      }
    }
    return 0;
  }

  edgar_stand_in* server = nullptr;
  fs::path folder;
  std::string document;
  qvxedgar_submit_s request{};
  std::string saved_ini, saved_log;
  char* saved_parameters = nullptr;
  char parameters[256] = {};
  char saved_site[128] = {};
  size_t uploads_before = 0;
};

}  // namespace submit_testing
