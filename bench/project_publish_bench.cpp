// Publishing against its peers. HTML Help of 200 manual pages through the
// whole publication (field and link passes, saving, the help project
// files, chmcmd) beside chmcmd alone on the same .hhp, so the difference
// is our overhead; and the upload of 500 files to the tests' local FTP
// server (pyftpdlib on 127.0.0.1) on one connection, in the order the
// publication sends them (by folder), beside `curl -T` run once a file. Run with QT_QPA_PLATFORM=offscreen.
#include <benchmark/benchmark.h>

#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <memory>
#include <string>
#include <vector>

#include "FrameWork/Dialog/grid/dialog_module.h"
#include "FrameWork/Frame/views/edit_manager.h"
#include "FrameWork/Project/database/pdb_class.h"
#include "FrameWork/Project/filelist/open_project.h"
#include "FrameWork/Project/publish/publish.h"
#include "FrameWork/Project/publish/publish_detail.h"
#include "FrameWork/Support/core/app_record.h"
#include "FrameWork/Support/core/mb.h"
#include "FrameWork/Support/files/ftp.h"
#include "FrameWork/Support/files/tests/ftp_test_server.h"
#include "Platform/user_interface.h"

namespace {

namespace fs = std::filesystem;

// Times a help publication and an FTP upload, each beside an outside tool doing the same job. Two
// function-local statics hold the inputs: manual() makes the project and its pages, uploads() the
// server and the files to send. Each benchmark fetches its fixture before its timed loop, so
// whichever runs first pays for the setup outside the measurement. The help benchmarks publish
// into the folder that holds the pages, which is also where BM_ChmcmdAlone looks for the help
// project.
constexpr int PAGES = 200, UPLOADS = 500;

// Answers every message box with OK at once, so a run does not stop to wait for a user.
int bench_box(mb::mb_control_s*) { return mb::IDOK; }
int bench_no_log(class log*, const char*) { return 0; }

// A manual of 200 pages in a project of its own, set up once.
struct bench_manual {
  fs::path folder;
  pdb_class project;
  edit_manager manager;
  bench_manual() {
    platform::ui_set_quiet(true);
    mb::set_dialog_runner(bench_box);
    publish::set_log_display(bench_no_log);
    dialog_module::register_window_classes();
    // The process id keeps two runs at the same time apart; the removal that follows clears a
    // folder left under the same id.
    folder = fs::temp_directory_path() / ("cadrel-publish-bench-" + std::to_string(platform::current_process_id()));
    fs::remove_all(folder);
    fs::create_directories(folder);
    // BM_ChmcmdAlone looks for Manual.hhp, so this base name and the one there have to stay the
    // same.
    project.set_project_filename((folder / "Manual.kvf").c_str());
    manager.init();
    // The application, and the project layer below, are given addresses of members of this object.
    // It therefore has to stay in place while anything publishes, which the static in manual()
    // provides.
    support::app()->edit_manager = &manager;
    project::set_pdb_class(&project);
    for (int i = 0; i < PAGES; ++i) {
      char name[64];
      std::snprintf(name, sizeof name, "page%03d.htm", i);
      // The stream closes at the end of each turn, so all pages are on disk before the constructor
      // returns.
      std::ofstream page(folder / name, std::ios::binary);
      page << "<html><head><title>Chapter " << i << "</title></head><body>\r\n<h1>Chapter " << i << "</h1>\r\n";
      for (int p = 0; p < 20; ++p)
        page << "<p>Paragraph " << p << " of chapter " << i << " explains one step of the manual in plain words.</p>\r\n";
      page << "<p><a href=\"page" << (i + 1) % PAGES << ".htm\">next</a></p></body></html>\r\n";
      pdb_entry_s entry{};
      entry.name = name;
      entry.file_type = 6401;
      project.insert_entry(&entry, -1);
    }
  }
  // Runs at program exit, because the one instance is static, and takes the published output away
  // together with the pages.
  ~bench_manual() { fs::remove_all(folder); }
};

bench_manual& manual() {
  static bench_manual made;
  return made;
}

void BM_PublishHtmlHelp(benchmark::State& state) {
  bench_manual& m = manual();
  for (auto _ : state) {
    // Options and publish object are new for each iteration, but the folder is not: later
    // iterations find the files of earlier ones in it.
    pp_html_help_s options{};
    std::snprintf(options.destination, sizeof options.destination, "%s/", m.folder.c_str());
    options.quiet = 1;
    publish run;
    if (run.html_help(&options) != 0) state.SkipWithError("publish failed");
  }
}
BENCHMARK(BM_PublishHtmlHelp)->Unit(benchmark::kMillisecond)->Iterations(3);

// The publication without the compiler: the passes and the help project files.
void BM_PublishHtmlHelpNoCompile(benchmark::State& state) {
  bench_manual& m = manual();
  for (auto _ : state) {
    pp_html_help_s options{};
    std::snprintf(options.destination, sizeof options.destination, "%s/", m.folder.c_str());
    options.quiet = 1;
    // The only setting that differs from BM_PublishHtmlHelp, so the gap between the two times is
    // the cost of the compiler step.
    options.action = 2;
    publish run;
    if (run.html_help(&options) != 0) state.SkipWithError("publish failed");
  }
}
BENCHMARK(BM_PublishHtmlHelpNoCompile)->Unit(benchmark::kMillisecond)->Iterations(3);

void BM_ChmcmdAlone(benchmark::State& state) {
  bench_manual& m = manual();
  // With a benchmark filter this one may run alone, with no help project there yet. One
  // publication before the loop then makes it, untimed.
  if (!fs::exists(m.folder / "Manual.hhp")) {
    pp_html_help_s options{};
    std::snprintf(options.destination, sizeof options.destination, "%s/", m.folder.c_str());
    options.quiet = 1;
    publish run;
    run.html_help(&options);
  }
  // The && passes on a failed cd as well as a failed chmcmd as a non-zero status. std::system
  // waits for the shell, so the work of the child shows in the wall-clock time and not in this
  // process's CPU time.
  const std::string command = "cd '" + m.folder.string() + "' && chmcmd Manual.hhp >/dev/null 2>&1";
  for (auto _ : state)
    if (std::system(command.c_str()) != 0) state.SkipWithError("chmcmd failed");
}
BENCHMARK(BM_ChmcmdAlone)->Unit(benchmark::kMillisecond)->Iterations(3);

// ---- The upload ----

struct bench_uploads {
  std::unique_ptr<local_ftp_server> server;
  fs::path files;
  // The server has to exist before the body runs, since the files are placed under its scratch
  // folder.
  bench_uploads() : server(std::make_unique<local_ftp_server>("unix")) {
    files = fs::path(server->scratch()) / "files";
    fs::create_directories(files / "sub");
    const std::string text(4000, 'x');
    // Even numbers go to the top folder and odd ones to sub, 250 each: f0.htm, sub/f1.htm, f2.htm.
    // BM_UploadOneConnection builds its names by the same rule, so a change here has to be made
    // there too.
    for (int i = 0; i < UPLOADS; ++i)
      std::ofstream(files / (i % 2 ? "sub" : "") / ("f" + std::to_string(i) + ".htm"), std::ios::binary) << text;
  }
};

bench_uploads& uploads() {
  static bench_uploads made;
  return made;
}

void BM_UploadOneConnection(benchmark::State& state) {
  bench_uploads& u = uploads();
  for (auto _ : state) {
    // Connecting is inside the loop, so each iteration pays for one log-in over 500 files, while
    // the curl run logs in for each file.
    ftp client;
    if (client.connect("127.0.0.1", "user", "secret", u.server->port, 1) < 0) state.SkipWithError("no log-in");
    std::vector<ftp_copy_s> copies(UPLOADS);
    for (int i = 0; i < UPLOADS; ++i) {
      const std::string name = std::string(i % 2 ? "sub/" : "") + "f" + std::to_string(i) + ".htm";
      std::snprintf(copies[i].local_path, sizeof copies[i].local_path, "%s", (u.files / name).c_str());
      // The remote folder differs from the /curl/ of the other benchmark, so neither overwrites
      // the other's files.
      std::snprintf(copies[i].remote_path, sizeof copies[i].remote_path, "/ours/%s", name.c_str());
    }
    // The list as built switches folder at every file. The upload below passes UPLOADS as the
    // count, so the ordering must leave all 500 entries in the vector.
    publish_detail::order_uploads(&copies);
    if (client.upload_file_list(copies.data(), UPLOADS, 0) < 0) state.SkipWithError("upload failed");
  }
}
BENCHMARK(BM_UploadOneConnection)->Unit(benchmark::kMillisecond)->Iterations(3);

void BM_UploadCurlEachFile(benchmark::State& state) {
  bench_uploads& u = uploads();
  const std::string base = "ftp://127.0.0.1:" + std::to_string(u.server->port) + "/curl/";
  // The unquoted find output is split at blanks, which works because the generated names have
  // none. ${f#./} cuts the leading ./, so ./sub/f1.htm is sent to /curl/sub/f1.htm. The first curl
  // that fails ends the script with status 1, which the loop reports.
  const std::string script = "cd '" + u.files.string() + "' && for f in $(find . -name '*.htm'); do curl -s --user user:secret --ftp-create-dirs -T \"$f\" '" + base + "'\"${f#./}\" || exit 1; done";
  for (auto _ : state)
    if (std::system(script.c_str()) != 0) state.SkipWithError("curl failed");
}
BENCHMARK(BM_UploadCurlEachFile)->Unit(benchmark::kMillisecond)->Iterations(3);

}  // namespace

BENCHMARK_MAIN();
