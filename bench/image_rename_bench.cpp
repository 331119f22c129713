// Renaming a picture's references across 1,000 HTML files: every SRC and
// HREF equal to the old reference rewritten and each changed file saved,
// file after file (html_image::rename_resource, the work of a folder-wide
// rename, which puts the saved files in place in groups as the command
// does, each group flushed together). The files are Debian's git-doc pages, five copies of each with
// an image and a link to it added; the peer is a python3-lxml script
// making the same change (image_rename_vs_lxml.sh).
#include <benchmark/benchmark.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "FrameWork/Format/images/html_image.h"
#include "FrameWork/Format/tools/format_base.h"
#include "FrameWork/Support/core/app_record.h"
#include "FrameWork/Support/core/message_log.h"
#include "Platform/file_save.h"
#include "Platform/user_interface.h"

namespace fs = std::filesystem;

namespace {

constexpr int FILES = 1000;

// The folder of pages (IMAGE_RENAME_PAGES, else one made from git-doc).
const std::vector<std::string>& pages() {
  static const std::vector<std::string> made = [] {
    std::vector<std::string> out;
    const char* given = std::getenv("IMAGE_RENAME_PAGES");
    fs::path folder = given != nullptr ? fs::path(given) : fs::temp_directory_path() / "image_rename_bench";
    if (given == nullptr) {
      fs::remove_all(folder);
      fs::create_directories(folder);
      std::vector<fs::path> sources;
      for (const auto& entry : fs::directory_iterator("/usr/share/doc/git/html"))
        if (entry.path().extension() == ".html") sources.push_back(entry.path());
      std::sort(sources.begin(), sources.end());
      for (int i = 0; i < FILES && !sources.empty(); ++i) {
        std::ifstream in(sources[static_cast<size_t>(i) % sources.size()], std::ios::binary);
        std::string text(std::istreambuf_iterator<char>(in), {});
        const size_t body = text.find("<body");
        const std::string added = "<p><a href=\"images/logo.png\"><img src=\"images/logo.png\" alt=\"logo\"></a></p>\n";
        if (body != std::string::npos) text.insert(text.find('>', body) + 1, "\n" + added);
        std::ofstream(folder / ("page" + std::to_string(i) + ".html"), std::ios::binary) << text;
      }
    }
    for (const auto& entry : fs::directory_iterator(folder))
      if (entry.path().extension() == ".html") out.push_back(entry.path().string());
    std::sort(out.begin(), out.end());
    return out;
  }();
  return made;
}

void BM_RenameAcrossFiles(benchmark::State& state) {
  platform::ui_set_quiet(true);
  format::keep_app_record(support::app());
  const std::vector<std::string>& files = pages();
  bool forward = true;
  int64_t changed = 0;
  for (auto _ : state) {
    const char* from = forward ? "images/logo.png" : "images/mark.png";
    const char* to = forward ? "images/mark.png" : "images/logo.png";
    class log entries;
    platform::grouped_saves saved_files;
    for (const std::string& file : files) changed += html_image::rename_resource(file.c_str(), from, to, &entries);
    saved_files.put_in_place();
    if (!saved_files.failures().empty()) state.SkipWithError("a file was not saved");
    forward = !forward;
  }
  state.counters["files"] = static_cast<double>(files.size());
  state.counters["tags"] = static_cast<double>(changed) / static_cast<double>(state.iterations());
}
BENCHMARK(BM_RenameAcrossFiles)->Unit(benchmark::kMillisecond)->Iterations(4);

// The same folder searched for a reference no page holds: every file is
// looked at and none is changed or saved.
void BM_RenameFoundNowhere(benchmark::State& state) {
  platform::ui_set_quiet(true);
  format::keep_app_record(support::app());
  const std::vector<std::string>& files = pages();
  int64_t changed = 0;
  for (auto _ : state) {
    class log entries;
    for (const std::string& file : files)
      changed += html_image::rename_resource(file.c_str(), "images/absent.png", "images/none.png", &entries);
  }
  if (changed != 0) state.SkipWithError("a page changed");
  state.counters["files"] = static_cast<double>(files.size());
}
BENCHMARK(BM_RenameFoundNowhere)->Unit(benchmark::kMillisecond)->Iterations(4);

}  // namespace

BENCHMARK_MAIN();
