// One Get Mail pass of the filing-site route against the stand-in filing
// site over HTTPS on 127.0.0.1: the login, the company area, a status page
// of 500 finished filings and the 500 notices fetched, parsed and stored
// (with their enhanced pages) into an empty mailbox folder.
#include <benchmark/benchmark.h>

#include <cstdio>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <memory>
#include <sstream>
#include <string>

#include "FrameWork/Support/core/mb.h"
#include "Modules/EDGAR/access/edgar_message.h"
#include "Modules/EDGAR/access/edgar_preferences.h"
#include "Modules/EDGAR/access/mail_box.h"
#include "Modules/EDGAR/access/qss_queue.h"
#include "Modules/EDGAR/access/sec_man.h"
#include "Modules/EDGAR/access/tests/edgar_stand_in.h"

namespace {

constexpr int kRows = 500;

// Starts on the first call and runs until the process exits, so later calls reach the same server
// at the same address.
edgar_stand_in& getmail_server() {
  static std::unique_ptr<edgar_stand_in> running = std::make_unique<edgar_stand_in>();
  return *running;
}

unsigned getmail_flags() { return 0x210; }
// Answers each box at once so that no pass waits for a user: button kind 2 gets Yes, the others
// OK.
int getmail_quiet_box(mb::mb_control_s* box) { return box->button_kind == 2 ? mb::IDYES : mb::IDOK; }

// Escapes text for use inside a JSON string: a"b followed by CR LF comes out as a\"b\r\n, with
// each line end spelled as two characters.
std::string getmail_json_text(const std::string& text) {
  std::string out;
  for (char c : text) {
    if (c == '"' || c == '\\') out += '\\';
    if (c == '\n') out += "\\n";
    else if (c == '\r') out += "\\r";
    else out += c;
  }
  return out;
}

// Gives up before touching shared settings when the server is not ready. The site address can only
// be filled in once the server can name its end point.
bool start_getmail() {
  if (!getmail_server().ready()) return false;
  sec_man::create();
  sec_man::set_en_beta_mode(0);
  std::snprintf(sec_man::sec_site, sizeof sec_man::sec_site, "%s", getmail_server().site_end_point("filing").c_str());
  auto& p = edgar_prefs::preferences();
  std::snprintf(p.cik, sizeof p.cik, "0000123456");
  std::snprintf(p.password, sizeof p.password, "pw#1");
  sec_man::qss_set_flags_function(getmail_flags);
  mb::set_dialog_runner(getmail_quiet_box);
  edgar_message::load_error_table(EDGAR_MESSAGE_TABLE);
  std::ifstream in(std::string(EDGAR_NOTICE_DATA) + "/test_accepted_xbrl.txt", std::ios::binary);
  std::stringstream notice;
  notice << in.rdbuf();
  std::string rows;
  for (int i = 0; i < kRows; ++i) {
    char row[160];
    // The separator goes before each row but the first, and the sequence starts at 1, so accession
    // numbers run from 0000123456-27-000001 to 0000123456-27-000500 without a duplicate.
    std::snprintf(row, sizeof row, "%s[\"0000123456-27-%06d\", \"10-K\", \"03/14/2027\", \"LIVE\", \"ACCEPTED\"]",
                  i ? ", " : "", i + 1);
    rows += row;
  }
  getmail_server().set_scenario("{\"mail_rows\": [" + rows + "], \"mail_notice_all\": \"" +
                                getmail_json_text(notice.str()) + "\"}");
  return true;
}

void BM_GetMailSitePass500(benchmark::State& state) {
  if (!start_getmail()) return state.SkipWithError("the stand-in did not start");
  const std::filesystem::path folder = "/tmp/qvxedgar_getmail_bench";
  auto& p = edgar_prefs::preferences();
  std::snprintf(p.mailbox_path, sizeof p.mailbox_path, "%s", folder.c_str());
  for (auto _ : state) {
    state.PauseTiming();
    // Emptied before each pass, untimed, so notices stored by the pass before cannot change the
    // work or the row count checked below.
    std::filesystem::remove_all(folder);
    std::filesystem::create_directories(folder);
    mail_box box;
    std::strcpy(box.cik, "0000123456");
    std::strcpy(box.ccc, "A1b2#c3d");
    box.running = 1;
    state.ResumeTiming();
    if (box.check_status_site() != 0) state.SkipWithError(box.last_error);
    if (box.entries.size() != static_cast<size_t>(kRows)) state.SkipWithError("not every row was merged");
    state.PauseTiming();
    box.running = 0;
    state.ResumeTiming();
  }
  // Counts rows, not passes: three iterations make 1,500 items.
  state.SetItemsProcessed(state.iterations() * kRows);
}
BENCHMARK(BM_GetMailSitePass500)->Iterations(3)->Unit(benchmark::kMillisecond);

}  // namespace

BENCHMARK_MAIN();
