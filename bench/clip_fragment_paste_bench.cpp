// Pasting a 1 MB HTML fragment from the clipboard into an HTML document as
// block content: the block read, the place checked, the code parsed and
// written back tag by tag with its object names resolved, and the one write.
// CLIP_FRAGMENT_BENCH_WRITE=path also writes the fragment as a page, for
// bench/clip_fragment_paste_vs_tidy.sh.
#include <benchmark/benchmark.h>

#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <memory>
#include <string>

#include "FrameWork/Clipboard/paste/html_paste.h"
#include "FrameWork/Support/documents/edit_data_exchange.h"
#include "FrameWork/Support/documents/mapped_data.h"
#include "Platform/user_interface.h"

namespace {

// Report-like code: headings, paragraphs with inline markup and entities,
// lists, tables and images, about 1 MB.
std::string fragment_code() {
  std::string code;
  // The size is tested before each section, so the code ends slightly above 1 MB. The running
  // number gives each section its own id, link target and image name.
  for (int n = 0; code.size() < 1024 * 1024; ++n) {
    const std::string i = std::to_string(n);
    code += "<h2 id=\"s" + i + "\">Section " + i + "</h2>\r\n";
    code += "<p class=\"body\" style=\"margin-top: 6pt\">The <b>quarterly</b> figures for unit " + i +
            " show <i>net sales</i> of &#36;1,234 &amp; a margin of 12&nbsp;%, see <a href=\"#n" + i +
            "\">note " + i + "</a>.</p>\r\n";
    code += "<ul><li>First item</li><li>Second <span style=\"color: #333\">item</span></li></ul>\r\n";
    code += "<table border=\"1\" cellpadding=\"2\"><tr><th>Year</th><th>Amount</th></tr>"
            "<tr><td>2025</td><td align=\"right\">1,000</td></tr>"
            "<tr><td>2026</td><td align=\"right\">2,000</td></tr></table>\r\n";
    code += "<p><img src=\"chart" + i + ".png\" alt=\"Chart " + i + "\" width=\"200\" height=\"100\"></p>\r\n";
  }
  return code;
}

// Wraps the fragment in the clipboard's HTML format, whose header gives byte offsets from the
// start of the block.
std::string cf_html_block(const std::string& fragment) {
  const std::string before = "<html><body>\r\n<!--StartFragment-->", after = "<!--EndFragment-->\r\n</body></html>";
  const char* format = "Version:0.9\r\nStartHTML:%010zu\r\nEndHTML:%010zu\r\nStartFragment:%010zu\r\nEndFragment:%010zu\r\n";
  char header[256];
  // The header holds offsets that depend on its own length. Ten-digit padding makes that length
  // the same for any values, so a first print with zeros measures it and a second fills it in. The
  // header takes 105 bytes and the text before the fragment 34: a fragment of 100 bytes starts at
  // 139 and ends at 239, and the HTML runs from 105 to 273. Changing the padding to a variable
  // width would break this.
  const size_t size = static_cast<size_t>(std::snprintf(header, sizeof header, format, size_t{0}, size_t{0}, size_t{0}, size_t{0}));
  const size_t start = size + before.size();
  std::snprintf(header, sizeof header, format, size, start + fragment.size() + after.size(), start,
                start + fragment.size());
  return header + before + fragment + after;
}

void BM_FragmentPaste1MB(benchmark::State& state) {
  platform::ui_set_quiet(true);
  clipboard::register_formats();
  const std::string code = fragment_code();
  // Written before the loop, so it does not count in the time.
  if (const char* path = std::getenv("CLIP_FRAGMENT_BENCH_WRITE"))
    std::ofstream(path, std::ios::binary) << "<!DOCTYPE html>\r\n<html>\r\n<head><title>Paste</title></head>\r\n<body>\r\n"
                                          << code << "</body>\r\n</html>\r\n";
  const std::string block = cf_html_block(code);
  {
    // The inner scope ends the writer before the first paste reads the clipboard.
    clipboard writer;
    writer.create_new(nullptr);
    // The size includes the terminating zero, which is posted with the text.
    writer.post(reinterpret_cast<const unsigned char*>(block.c_str()), static_cast<int>(block.size() + 1),
                clipboard::registered_id(CBF_HTML));
    cb_control_s control{};
    // The record marks the code as HTML block content and names the page it came from; that page
    // and the target below share a folder but not a name.
    control.type = CB_OP_HTML;
    control.flags = CB_FLAG_BLOCK_CONTENT;
    std::snprintf(control.source, sizeof control.source, "%s", "/docs/source.htm");
    writer.post_control(&control);
    writer.close();
  }
  const char* page = "<html><head><title>Paste</title></head><body>\r<p>before</p>\r\r<p>after</p>\r</body></html>";
  for (auto _ : state) {
    state.PauseTiming();
    auto document = std::make_unique<mapped_data>();
    uint64_t flags = 0;
    md_map_control_s request{};
    std::snprintf(request.file_name, sizeof request.file_name, "%s", "/docs/page.htm");
    // The request gives the document a name only; its text comes from the string, so there is no
    // open file to hand over.
    request.handle = INVALID_HANDLE_VALUE;
    document->map_string(page, &flags, &request);
    auto exchange = std::make_unique<edit_data_exchange>();
    exchange->setup_from_mapped_data(document.get());
    exchange->flags |= EDX_SILENT;
    exchange->select_mode = 0;
    exchange->caret_column = 0;
    exchange->caret_line = 2;
    state.ResumeTiming();
    {
      // The braces end the paste object inside the timed part, and before the exchange and the
      // document it worked on are freed.
      html_paste object;
      if (object.paste_qvx_dispatch(exchange.get()) < 0) state.SkipWithError("paste failed");
    }
    state.PauseTiming();
    // Read while the document still exists. Each pass overwrites the counter, so the report shows
    // the last one's line count.
    state.counters["lines"] = document->line_count;
    exchange.reset();
    document.reset();
    state.ResumeTiming();
  }
  // Counts the fragment's code alone, without the clipboard header and the markup around it.
  state.SetBytesProcessed(static_cast<int64_t>(state.iterations() * code.size()));
}

}  // namespace

BENCHMARK(BM_FragmentPaste1MB)->Unit(benchmark::kMillisecond);
BENCHMARK_MAIN();
