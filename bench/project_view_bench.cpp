// The project view's rebuild: update_display_map over a project of 20,000
// entries with the full column set (icons, tree marks, times, sizes,
// membership), and with the name column only, in an offscreen view window.
// Run with QT_QPA_PLATFORM=offscreen.
#include <benchmark/benchmark.h>

#include <cstdio>
#include <string>
#include <vector>

#include "FrameWork/Dialog/grid/dialog_module.h"
#include "FrameWork/Project/database/pdb_class.h"
#include "FrameWork/Project/interface/project_interface.h"
#include "FrameWork/Project/view/project_view.h"
#include "FrameWork/Support/filetypes/file_type_codes.h"
#include "Platform/win/window.h"

namespace {

// Fills the global project database once, opens one view window on it, and times how long the view
// takes to rebuild its rows. Both benchmarks go through run_rebuild and share that project and
// window; they differ only in the view flags, which are set anew each time, so their order does
// not matter. The first call to bench_view does all the setup, before any timed loop.
constexpr int ENTRIES = 20000;

// The project of the benchmark, filled once, and its view window.
HWND bench_view() {
  static HWND view = [] {
    dialog_module::register_window_classes();
    project_view::register_class();
    pdb_class* project = project::database();
    project->initialize();
    static std::vector<std::string> texts;
    // Three strings for each entry make exactly 60,000, so no push_back reallocates and the data()
    // pointers taken below stay valid. A fourth string per entry would need a larger reserve. The
    // vector is static, so the text outlives this lambda.
    texts.reserve(ENTRIES * 3);
    const uint32_t types[] = {FT_HTML, FT_CSS, FT_JPEG, FT_PDF, FT_XML, 0x7F7F};
    for (int i = 0; i < ENTRIES; ++i) {
      char name[64];
      std::snprintf(name, sizeof name, "pages/section%02d/page%05d.htm", i % 40, i);
      texts.push_back(name);
      texts.push_back("Description of page " + std::to_string(i));
      texts.push_back(i % 3 ? "" : "Checked");
      pdb_entry_s entry{};
      // Taken after all three pushes, counting from the end: name at -3, description at -2,
      // comment last.
      entry.name = texts[texts.size() - 3].data();
      entry.description = texts[texts.size() - 2].data();
      entry.comment = texts.back().data();
      entry.document_type = const_cast<char*>("HTML Document");
      entry.file_type = types[i % 6];
      // Runs through all 128 combinations of the low seven bits, so rows with every mix of them
      // occur.
      entry.member_flags = static_cast<uint32_t>(i % 128);
      entry.size = static_cast<uint32_t>(1000 + i * 37);
      entry.modified_time.dwLowDateTime = 0x5A3C2000u + static_cast<uint32_t>(i);
      // Every fifth entry has a high word of 0, which puts its time within minutes of the FILETIME
      // epoch in 1601; 4,000 rows are of this kind.
      entry.modified_time.dwHighDateTime = i % 5 ? 0x01D9A000u : 0;
      // The flag and the link of -1 go together, on entries 0, 50, 100 and so on, 400 in all. The
      // other entries have neither.
      entry.flags = i % 50 == 0 ? 0x00010000u : 0;
      entry.dependency_link = i % 50 == 0 ? -1 : 0;
      project->insert_entry(&entry, -1);
    }
    return win::CreateWindowExA(0, project_view::CLASS_NAME, "", win::WS_POPUP | win::WS_VISIBLE, 0, 0, 1280, 800,
                                nullptr, nullptr, nullptr, nullptr);
  }();
  return view;
}

void run_rebuild(benchmark::State& state, uint32_t view_flags) {
  project_view* view = project_view::from_window(bench_view());
  if (view == nullptr) {
    state.SkipWithError("no project view window");
    return;
  }
  pdb_class* project = project::database();
  project->view_flags = view_flags;
  // One untimed rebuild with the new flags, so the first build after a change of columns stays out
  // of the figure.
  view->update_display_map();
  for (auto _ : state) benchmark::DoNotOptimize(view->update_display_map());
  // Read after the loop, so the counter shows the size of the last map built.
  state.counters["rows"] = static_cast<double>(view->rows.size());
}

void BM_UpdateDisplayMapAllColumns(benchmark::State& state) { run_rebuild(state, 0x002); }
void BM_UpdateDisplayMapNameColumn(benchmark::State& state) { run_rebuild(state, 0); }

BENCHMARK(BM_UpdateDisplayMapAllColumns)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_UpdateDisplayMapNameColumn)->Unit(benchmark::kMillisecond);

}  // namespace

BENCHMARK_MAIN();
