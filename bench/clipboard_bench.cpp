// The clipboard against its peers: a CF_HTML block of a 10 MB fragment built
// and its header parsed against memcpy of the same bytes; and, on a
// display (bench/clipboard_vs_xclip.sh runs it under xvfb-run), 10 MB of
// UTF-8 text posted through the clipboard and read by xclip against xclip
// posting to xclip.
#include <benchmark/benchmark.h>

#include <chrono>
#include <cstdlib>
#include <cstring>
#include <fstream>
#include <string>
#include <vector>

#include "FrameWork/Support/ui/clipboard.h"
#include "Platform/file_handle.h"
#include "Platform/process.h"
#include "Platform/win/clipboard.h"

namespace {

constexpr size_t TEN_MB = 10 * 1024 * 1024;

std::string fragment() {
  std::string text;
  text.reserve(TEN_MB);
  const char* line = "<p>Lorem ipsum dolor sit amet, <b>consectetur</b> adipiscing elit \xC3\xA9\xE2\x82\xAC.</p>\r\n";
  while (text.size() + std::strlen(line) <= TEN_MB) text += line;
  text.resize(TEN_MB, ' ');
  return text;
}

// The block a redirected clipboard was given, kept here instead of on the
// system clipboard, so that only building and parsing are timed.
void* redirected_block = nullptr;
void* keep_block(unsigned, void* block, void*) {
  if (redirected_block) win::GlobalFree(redirected_block);
  redirected_block = block;
  return block;
}

void BM_CfHtmlBuildAndParse(benchmark::State& state) {
  clipboard::register_formats();
  std::string html = fragment();
  clipboard::hk_set_data = keep_block;
  clipboard::hk_fake_open = 1;
  cb_html_header header;
  // The first opening loads the toolkit's clipboard: not part of a copy.
  {
    clipboard warm;
    warm.create_new(nullptr);
    warm.close();
  }
  for (auto _ : state) {
    clipboard writer;
    writer.create_new(nullptr);
    writer.post_html(html.c_str(), nullptr, nullptr);
    writer.close();
    const char* data = static_cast<const char*>(win::GlobalLock(redirected_block));
    clipboard::html_load_header(&header, data, static_cast<int>(win::GlobalSize(redirected_block)));
    benchmark::DoNotOptimize(data + header.start_fragment);
    win::GlobalUnlock(redirected_block);
  }
  // The fragment is where the header says.
  const char* data = static_cast<const char*>(win::GlobalLock(redirected_block));
  if (std::string(data + header.start_fragment, static_cast<size_t>(header.end_fragment - header.start_fragment)) != html)
    state.SkipWithError("the fragment is not where the header says");
  win::GlobalUnlock(redirected_block);
  win::GlobalFree(redirected_block);
  redirected_block = nullptr;
  clipboard::hk_set_data = nullptr;
  clipboard::hk_fake_open = 0;
  state.SetBytesProcessed(state.iterations() * static_cast<int64_t>(TEN_MB));
}
BENCHMARK(BM_CfHtmlBuildAndParse)->Unit(benchmark::kMillisecond);

void BM_MemcpyTenMegabytes(benchmark::State& state) {
  std::string html = fragment();
  std::vector<char> copy(TEN_MB);
  for (auto _ : state) {
    std::memcpy(copy.data(), html.data(), TEN_MB);
    benchmark::DoNotOptimize(copy.data());
    benchmark::ClobberMemory();
  }
  state.SetBytesProcessed(state.iterations() * static_cast<int64_t>(TEN_MB));
}
BENCHMARK(BM_MemcpyTenMegabytes)->Unit(benchmark::kMillisecond);

// ---- against xclip on a display ----

bool on_display() {
  const char* display = std::getenv("DISPLAY");
  return display && *display && std::system("command -v xclip > /dev/null 2>&1") == 0;
}

std::string scratch(const char* name) {
  const char* folder = std::getenv("TMPDIR");
  return std::string(folder && *folder ? folder : "/tmp") + "/clipboard_bench_" + name;
}

// Runs xclip to the end, answering its requests meanwhile; its output size.
int64_t run_xclip(const std::vector<std::string>& arguments, const std::string& out_path) {
  HANDLE out = platform::file_create(out_path.c_str(), false, true);
  uint32_t id = 0;
  std::vector<std::string> argv{"xclip", "-selection", "clipboard"};
  argv.insert(argv.end(), arguments.begin(), arguments.end());
  if (!platform::start_process("xclip", argv, out, &id)) return -1;
  int exit_code = -1;
  while (platform::wait_process(id, false, &exit_code) == 0) win::clipboard_serve(1);
  platform::file_close(out);
  std::ifstream in(out_path, std::ios::binary | std::ios::ate);
  return static_cast<int64_t>(in.tellg());
}

// The fragment as UTF-16 (it holds no character beyond the first plane).
std::u16string wide_of(const std::string& utf8) {
  std::u16string out;
  for (size_t i = 0; i < utf8.size();) {
    unsigned char b = static_cast<unsigned char>(utf8[i]);
    int extra = b < 0x80 ? 0 : b < 0xE0 ? 1 : 2;
    uint32_t c = extra == 0 ? b : extra == 1 ? (b & 0x1F) : (b & 0x0F);
    for (int k = 1; k <= extra; ++k) c = (c << 6) | (static_cast<unsigned char>(utf8[i + k]) & 0x3F);
    out += static_cast<char16_t>(c);
    i += static_cast<size_t>(extra) + 1;
  }
  return out;
}

void BM_XclipReadsClipboardText(benchmark::State& state) {
  if (!on_display()) {
    state.SkipWithError("needs a display and xclip (bench/clipboard_vs_xclip.sh)");
    return;
  }
  std::u16string text = wide_of(fragment());
  std::string out = scratch("out");
  {
    clipboard warm;  // loads the toolkit's clipboard before the timing
    warm.create_new(nullptr);
    warm.close();
  }
  for (auto _ : state) {
    clipboard writer;
    writer.create_new(nullptr);
    writer.post_unicode(text.c_str());  // offered to others as UTF-8 text/plain
    writer.close();
    if (run_xclip({"-o", "-t", "text/plain"}, out) != static_cast<int64_t>(TEN_MB))
      state.SkipWithError("xclip read the wrong size");
  }
  std::remove(out.c_str());
  state.SetBytesProcessed(state.iterations() * static_cast<int64_t>(TEN_MB));
}
BENCHMARK(BM_XclipReadsClipboardText)->Unit(benchmark::kMillisecond)->UseRealTime();

void BM_XclipReadsXclipText(benchmark::State& state) {
  if (!on_display()) {
    state.SkipWithError("needs a display and xclip (bench/clipboard_vs_xclip.sh)");
    return;
  }
  std::string in = scratch("in"), out = scratch("out");
  std::ofstream(in, std::ios::binary) << fragment();
  for (auto _ : state) {
    state.PauseTiming();
    run_xclip({"-i", "-t", "text/plain", in}, out);
    state.ResumeTiming();
    if (run_xclip({"-o", "-t", "text/plain"}, out) != static_cast<int64_t>(TEN_MB))
      state.SkipWithError("xclip read the wrong size");
  }
  std::remove(in.c_str());
  std::remove(out.c_str());
  state.SetBytesProcessed(state.iterations() * static_cast<int64_t>(TEN_MB));
}
BENCHMARK(BM_XclipReadsXclipText)->Unit(benchmark::kMillisecond)->UseRealTime();

}  // namespace

BENCHMARK_MAIN();
