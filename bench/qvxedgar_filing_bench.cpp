// A TEST filing of a 10-K submission through the filing-site route against
// the stand-in sites over HTTPS on 127.0.0.1: the session borrowed (open
// after the first login), the anti-forgery token fetched, the multipart
// upload, the reply read, the mailbox entry. The submission is the file
// named by CADREL_BENCH_FILING, else a 2 MB one made here (a 10-K with an
// encoded document, as filings carry them).
#include <benchmark/benchmark.h>

#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <memory>
#include <string>

#include "FrameWork/Support/core/locks.h"
#include "Modules/EDGAR/access/edgar_preferences.h"
#include "Modules/EDGAR/access/qss_queue.h"
#include "Modules/EDGAR/access/sec_man.h"
#include "Modules/EDGAR/access/submit_checks.h"
#include "Modules/EDGAR/access/tests/edgar_stand_in.h"
#include "Platform/file_handle.h"
#include "Platform/user_interface.h"

namespace {

edgar_stand_in& filing_server() {
  static std::unique_ptr<edgar_stand_in> running = std::make_unique<edgar_stand_in>();
  return *running;
}

int discard_filing_log(info_view_log*, const char*) { return 0; }
int answer_filing_prompt(const std::string&, int) { return 1; }

std::string filing_document() {
  if (const char* named = std::getenv("CADREL_BENCH_FILING")) return named;
  const std::string path = (filing_server().folder / "pqsub1.xml").string();
  std::ofstream out(path, std::ios::binary);
  out << "<?xml version=\"1.0\" encoding=\"US-ASCII\"?>\r\n<edgarSubmission><headerData><submissionType>10-K"
         "</submissionType><filerInfo><filer><filerId>0000123456</filerId></filer></filerInfo></headerData>"
         "<documents><document><conformedName>annual.htm</conformedName><contents>";
  std::string line(76, 'Q');
  for (int i = 0; i < 2 * 1024 * 1024 / 78; ++i) out << line << "\r\n";
  out << "</contents></document></documents></edgarSubmission>\r\n";
  return path;
}

void BM_test_filing(benchmark::State& state) {
  if (!filing_server().ready()) return state.SkipWithError("the stand-in did not start");
  platform::ui_set_quiet(true);
  {
    auto_mutex hold(&edgar_prefs::preferences_lock());
    qvxedgar_pref_s& p = edgar_prefs::preferences();
    std::snprintf(p.cik, sizeof p.cik, "0000123456");
    std::snprintf(p.password, sizeof p.password, "pw#1");
    std::snprintf(p.mailbox_path, sizeof p.mailbox_path, "%s", (filing_server().folder / "mail").string().c_str());
    p.save_on_submit = 0;
  }
  sec_man::create();
  sec_man::set_en_beta_mode(0);
  std::snprintf(sec_man::sec_site, sizeof sec_man::sec_site, "%s", filing_server().site_end_point("filing").c_str());
  sec_man::qss_set_log_function(discard_filing_log);
  sec_man::qss_set_prompt_function(answer_filing_prompt);
  const std::string path = filing_document();
  for (auto _ : state) {
    qvxedgar_submit_s request{};
    request.file = platform::file_open(path.c_str(), false);
    std::snprintf(request.document_path, sizeof request.document_path, "%s", path.c_str());
    std::snprintf(request.form_type, sizeof request.form_type, "10-K");
    std::snprintf(request.primary_cik, sizeof request.primary_cik, "0000123456");
    request.pending_only = 1;
    const int result = sec_man::submit_file_int(&request);
    platform::file_close(request.file);
    if (result != 0) return state.SkipWithError("the filing failed");
  }
  state.SetBytesProcessed(static_cast<int64_t>(state.iterations()) *
                          static_cast<int64_t>(std::filesystem::file_size(path)));
}
BENCHMARK(BM_test_filing)->Iterations(50)->Unit(benchmark::kMillisecond);

}  // namespace

BENCHMARK_MAIN();
