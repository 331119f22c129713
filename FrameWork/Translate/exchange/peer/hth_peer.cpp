// The clean-up converter as a command for peer checks and benchmarks:
//   hth_peer clean|clean-utf8|tidy|layout|tables SOURCE DESTINATION
// clean: stream_to_html with the stored defaults (clean-utf8 with
// "AssumeUTF-8" on); tidy: the tidy conversion
// (mode 1); layout: the tidy conversion with line breaks and indentation
// (mode 0x1001); tables: every outermost table of the source through the
// table clean-up, one after another, nothing else. The log goes to standard error; the result is the exit code
// (0, or 1 with the result code printed; 3 when the run mapped the
// toolkit, which a conversion never needs).
#include <cctype>
#include <cstdio>
#include <cstring>
#include <fstream>
#include <memory>
#include <sstream>
#include <string>

#include "FrameWork/Support/core/message_log.h"
#include "FrameWork/Support/documents/mapped_data.h"
#include "FrameWork/Translate/conversion/peer/peer_streams.h"
#include "FrameWork/Translate/exchange/html_to_html.h"
#include "FrameWork/Translate/exchange/translate_options.h"

int main(int argc, char** argv) {
  if (argc != 4) {
    std::fprintf(stderr, "usage: hth_peer clean|clean-utf8|tidy|layout|tables SOURCE DESTINATION\n");
    return 2;
  }
  const bool utf8 = std::strcmp(argv[1], "clean-utf8") == 0;
  const bool clean = utf8 || std::strcmp(argv[1], "clean") == 0;
  const uint32_t tidy_mode = std::strcmp(argv[1], "layout") == 0 ? 0x1001u : 0x1u;
  iStream input;
  oStream output;
  if (!open_peer_streams(input, argv[2], output, argv[3])) return 1;
  html_to_html converter;
  class log message_log;
  translate_options::set_hth_defaults(&converter.options);
  converter.options.assume_utf8 = utf8 ? 1 : 0;
  converter.input_stream = &input;
  converter.output_stream = &output;
  converter.message_log = &message_log;
  converter.source_file = argv[2];
  converter.destination_path = argv[3];
  converter.mode = clean ? 0 : tidy_mode;
  int result = 0;
  std::unique_ptr<mapped_data> document;
  if (std::strcmp(argv[1], "tables") == 0) {
    // The source mapped and read token by token; each outermost table is
    // mapped, cleaned and written.
    document = std::make_unique<mapped_data>();
    auto request = std::make_unique<md_map_control_s>();
    *request = md_map_control_s{};
    std::snprintf(request->file_name, sizeof request->file_name, "%s", argv[2]);
    request->handle = input.get_handle();
    request->map_flags = 1;
    result = document->map_file(request.get());
    if (result >= 0) result = converter.access.setup(document.get(), -1, -1, -1, -1);
    if (result >= 0) result = converter.access.set_dtd(4);
    if (result >= 0 && converter.work_access.set_dtd(converter.access.get_dtd()) < 0) result = -1;
    converter.access.parse.set_comment_mode(2);
    converter.access.parse.set_keep_loaded_line(1);
    // The text encoding as the head names it (the head itself is not read here).
    {
      std::ifstream head(argv[2], std::ios::binary);
      std::string start(4096, '\0');
      head.read(start.data(), static_cast<std::streamsize>(start.size()));
      for (char& c : start) c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
      if (start.find("utf-8") != std::string::npos) converter.status |= HTH_STATUS_UTF8;
    }
    char* item = converter.access.get_item_buffer();
    const int size = converter.access.get_item_buffer_size();
    uint32_t table = 0;
    converter.access.get_dtd()->element_to_token("TABLE", &table);
    table = (table & 0x0FFFFFFFu) | 0x10000000u;
    while (result >= 0) {
      if (converter.access.parse.next_item(item, size) != 0) break;
      if (converter.access.parse.item_type != SPI_TYPE_TAG || converter.access.element.data.element != table) continue;
      result = converter.process_table(&converter.access, nullptr);
    }
  } else {
    result = clean ? converter.stream_to_html(nullptr) : converter.stream_to_tidy_html(nullptr, tidy_mode);
  }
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
