// The front end's HTML clean-up of one file: the source and destination
// opened as silent streams, the converter built on the stack with the
// option set, run, and its block and table counts kept.
#include <cstdio>
#include <string>

#include "FrameWork/Support/core/result_codes.h"
#include "FrameWork/Support/files/input_stream.h"
#include "FrameWork/Support/files/output_stream.h"
#include "FrameWork/Support/ui/progress.h"
#include "FrameWork/Translate/exchange/html_to_html.h"
#include "FrameWork/Translate/exchange/translate.h"
#include "FrameWork/Translate/exchange/translate_options.h"

namespace {
constexpr size_t HTH_QUERY_NAME_SIZE = 4096;  // the size of the query's name fields
}  // namespace

int translate::html_to_html(const char* source, const char* destination, uint32_t mode, progress* window,
                            const hth_options_s* options) {
  // A missing name is asked for (both, in buffers of the query's size, so
  // that the caller's texts stay as they are).
  char asked_source[HTH_QUERY_NAME_SIZE] = {}, asked_destination[HTH_QUERY_NAME_SIZE] = {};
  if (!source || !source[0] || !destination || !destination[0]) {
    std::snprintf(asked_source, sizeof asked_source, "%s", source ? source : "");
    std::snprintf(asked_destination, sizeof asked_destination, "%s", destination ? destination : "");
    const int asked = get_files("HTML to HTML Clean", asked_source, asked_destination);
    if (asked != 0) return asked;
    source = asked_source;
    destination = asked_destination;
  }
  if ((mode & 0xF) > 1) return 0;  // other modes convert nothing
  iStream input;
  input.set_silent();
  int result = input.give_file(source, 1);
  if (result < 0) return result | 0x100000;
  oStream output;
  output.set_silent();
  result = output.give_file(destination, 1);
  if (result < 0) return result | 0x200000;
  if (window) window->set_message("%s", "HTML to HTML");
  ::html_to_html converter;
  converter.input_stream = &input;
  converter.output_stream = &output;
  converter.progress_window = window;
  converter.message_log = &log;
  converter.mode = mode;
  if (options)
    converter.options = *options;
  else
    translate_options::get_hth_options(&converter.options);
  converter.source_file = source;
  converter.destination_path = destination;
  const std::string title =
      (mode & 0x400000) ? std::string("HTML to HTML from Clipboard") : std::string("HTML to HTML for \"") + source + "\"";
  result = (mode & 0xF) == 1 ? converter.stream_to_tidy_html(title.c_str(), mode) : converter.stream_to_html(title.c_str());
  const int flushed = output.flush();
  output.close();
  clean_up_results[0] = static_cast<uint32_t>(converter.block_count);
  clean_up_results[1] = static_cast<uint32_t>(converter.table_count);
  if (result < 0) return result;
  if (flushed < 0) return flushed | 0x200000;
  if (window) window->set_message("%s", "Conversion Complete");
  return 0;
}
