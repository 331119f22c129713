// The clean-up converter as a command for peer checks and benchmarks:
//   hth_peer clean|clean-utf8|tidy|layout SOURCE DESTINATION
// clean: stream_to_html with the stored defaults (clean-utf8 with
// "AssumeUTF-8" on); tidy: the tidy conversion
// (mode 1); layout: the tidy conversion with line breaks and indentation
// (mode 0x1001). The log goes to standard error; the result is the exit code
// (0, or 1 with the result code printed; 3 when the run mapped the
// toolkit, which a conversion never needs).
#include <cstdio>
#include <cstring>
#include <fstream>
#include <sstream>

#include "FrameWork/Support/core/message_log.h"
#include "FrameWork/Support/files/input_stream.h"
#include "FrameWork/Support/files/output_stream.h"
#include "FrameWork/Translate/exchange/html_to_html.h"
#include "FrameWork/Translate/exchange/translate_options.h"

int main(int argc, char** argv) {
  if (argc != 4) {
    std::fprintf(stderr, "usage: hth_peer clean|clean-utf8|tidy|layout SOURCE DESTINATION\n");
    return 2;
  }
  const bool utf8 = std::strcmp(argv[1], "clean-utf8") == 0;
  const bool clean = utf8 || std::strcmp(argv[1], "clean") == 0;
  const uint32_t tidy_mode = std::strcmp(argv[1], "layout") == 0 ? 0x1001u : 0x1u;
  iStream input;
  input.set_silent();
  if (const int opened = input.give_file(argv[2], 1); opened < 0) {
    std::fprintf(stderr, "cannot open %s: 0x%08X\n", argv[2], static_cast<unsigned>(opened));
    return 1;
  }
  oStream output;
  output.set_silent();
  if (const int made = output.give_file(argv[3], 1); made < 0) {
    std::fprintf(stderr, "cannot create %s: 0x%08X\n", argv[3], static_cast<unsigned>(made));
    return 1;
  }
  html_to_html converter;
  class log message_log;
  translate_options::set_hth_defaults(&converter.options);
  converter.options.assume_utf8 = utf8 ? 1 : 0;
  converter.input_stream = &input;
  converter.output_stream = &output;
  converter.message_log = &message_log;
  converter.source_file = argv[2];
  converter.mode = clean ? 0 : tidy_mode;
  const int result = clean ? converter.stream_to_html(nullptr) : converter.stream_to_tidy_html(nullptr, tidy_mode);
  const int flushed = output.flush();
  output.close();
  char line[2048];
  for (int i = 0; message_log.get_message(i, line, sizeof line) >= 0; ++i) std::fprintf(stderr, "%s\n", line);
  std::fprintf(stderr, "blocks %d tables %d\n", converter.block_count, converter.table_count);
  std::ifstream maps("/proc/self/maps");
  std::stringstream mapped;
  mapped << maps.rdbuf();
  if (mapped.str().find("libQt6") != std::string::npos || mapped.str().find("libqvxwin_qt") != std::string::npos) {
    std::fprintf(stderr, "the conversion loaded the toolkit\n");
    return 3;
  }
  if (result < 0 || flushed < 0) {
    std::fprintf(stderr, "result 0x%08X\n", static_cast<unsigned>(result < 0 ? result : flushed));
    return 1;
  }
  return 0;
}
