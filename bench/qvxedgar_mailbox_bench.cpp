// Loading and saving a mailbox list of 100,000 entries: the list read whole
// with the message check at load, and read then written back. Compared with
// a Python struct loop by bench/qvxedgar_mailbox_vs_python.sh.
#include <benchmark/benchmark.h>

#include <cstdio>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <string>

#include "Modules/EDGAR/access/edgar_preferences.h"
#include "Modules/EDGAR/access/mail_box.h"
#include "Platform/user_interface.h"

namespace {

constexpr int kEntries = 100000;

// The folder with a list of kEntries entries, made once.
const std::filesystem::path& bench_folder() {
  static const std::filesystem::path folder = [] {
    platform::ui_set_quiet(true);
    const std::filesystem::path path = "/tmp/qvxedgar_mailbox_bench";
    std::filesystem::remove_all(path);
    std::filesystem::create_directories(path);
    qvxedgar_pref_s& prefs = edgar_prefs::preferences();
    std::snprintf(prefs.mailbox_path, sizeof prefs.mailbox_path, "%s", path.c_str());
    std::snprintf(prefs.cik, sizeof prefs.cik, "0000123456");
    // An empty list to start from (a new one would be asked for).
    const uint32_t head[2] = {MAIL_LIST_MARKER, MAIL_LIST_VERSION};
    std::ofstream(path / "0000123456.dat", std::ios::binary).write(reinterpret_cast<const char*>(head), sizeof head);
    mail_box box;
    std::strcpy(box.cik, "0000123456");
    box.open(0, 0, 1);
    box.entries.resize(kEntries);
    for (int i = 0; i < kEntries; ++i) {
      mail_entry_s& e = box.entries[i];
      e = mail_entry_s{};
      std::snprintf(e.accession, sizeof e.accession, "0000777777-%02d-%06d", 20 + i % 7, i);
      std::snprintf(e.date, sizeof e.date, "%02d-Jan-20%02d 10:00", 1 + i % 28, 20 + i % 7);
      std::snprintf(e.form_type, sizeof e.form_type, "10-K");
      std::snprintf(e.status, sizeof e.status, "ACCEPTED");
      std::snprintf(e.mode, sizeof e.mode, "LIVE");
      std::snprintf(e.cik, sizeof e.cik, "0000777777");
      std::snprintf(e.user, sizeof e.user, "filer");
      std::snprintf(e.file, sizeof e.file, "/projects/%d/sub.xml", i);
      e.retain = 1;
    }
    box.changed = 1;
    box.save();
    return path;
  }();
  return folder;
}

void BM_MailboxLoad(benchmark::State& state) {
  bench_folder();
  for (auto _ : state) {
    mail_box box;
    std::strcpy(box.cik, "0000123456");
    if (box.open(1, 0, 1) != 0) state.SkipWithError("open failed");
    benchmark::DoNotOptimize(box.entries.data());
    box.save();
  }
  state.SetItemsProcessed(state.iterations() * kEntries);
}
BENCHMARK(BM_MailboxLoad)->Unit(benchmark::kMillisecond);

void BM_MailboxLoadAndSave(benchmark::State& state) {
  bench_folder();
  for (auto _ : state) {
    mail_box box;
    std::strcpy(box.cik, "0000123456");
    if (box.open(1, 0, 1) != 0) state.SkipWithError("open failed");
    box.changed = 1;
    if (box.save() != 0) state.SkipWithError("save failed");
  }
  state.SetItemsProcessed(state.iterations() * kEntries);
}
BENCHMARK(BM_MailboxLoadAndSave)->Unit(benchmark::kMillisecond);

}  // namespace

BENCHMARK_MAIN();
