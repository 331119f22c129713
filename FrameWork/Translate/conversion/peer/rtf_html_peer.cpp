// The RTF and text converters to HTML as a command, for peer checks and
// benchmarks:
//   rtf_html_peer rtf SOURCE DESTINATION
//   rtf_html_peer text SOURCE DESTINATION [MODE [TAB [UTF8]]]
//   rtf_html_peer print SOURCE DESTINATION [ansi|ascii|unicode|records]
// Pictures of an RTF document go beside the destination. The result is the
// exit code: 0, or 1 with the result code printed.
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>

#include "FrameWork/SGML/core/dtd.h"
#include "FrameWork/Translate/conversion/html_out.h"
#include "FrameWork/Translate/conversion/peer/peer_streams.h"
#include "FrameWork/Translate/conversion/rtf_in.h"
#include "FrameWork/Translate/conversion/rtf_print_image.h"
#include "FrameWork/Translate/conversion/text_to_html.h"

int main(int argc, char** argv) {
  if (argc < 4 || (std::strcmp(argv[1], "rtf") != 0 && std::strcmp(argv[1], "text") != 0 &&
                   std::strcmp(argv[1], "print") != 0)) {
    std::fprintf(stderr, "usage: rtf_html_peer rtf|text|print SOURCE DESTINATION [MODE [TAB [UTF8]]]\n");
    return 2;
  }
  iStream input;
  oStream output;
  if (!open_peer_streams(input, argv[2], output, argv[3])) return 1;
  int result = 0;
  if (argv[1][0] == 'p') {
    const std::string form = argc > 4 ? argv[4] : "ansi";
    if (form == "ascii") output.set_flags(int(OS_ASCII));
    else if (form == "unicode") output.set_flags(int(OS_UNICODE));
    else if (form == "records") output.set_flags(int(OS_QVX_HEADER));
    rtf_to_print_image converter;
    converter.input = &input;
    converter.output = &output;
    result = converter.stream_to_print_image("RTF to Print Image");
  } else if (argv[1][0] == 'r') {
    txc container;
    rtf_in reader;
    reader.input_stream = &input;
    reader.container = &container;
    result = reader.stream_to_txc();
    if (result >= 0) {
      dtd vocabulary;
      vocabulary.default_html(0, nullptr);
      html_out writer;
      writer.container = &container;
      writer.output = &output;
      writer.output_file = argv[3];
      writer.html_dtd = &vocabulary;
      result = writer.txc_to_stream();
    }
  } else {
    text_to_html converter;
    converter.input_stream = &input;
    converter.output_stream = &output;
    converter.options.conversion_mode = argc > 4 ? std::atoi(argv[4]) : 0;
    converter.options.tab_size = argc > 5 ? std::atoi(argv[5]) : 8;
    converter.options.assume_utf8 = argc > 6 ? std::atoi(argv[6]) : 0;
    converter.options.preformatted_font_size = 0x80000320u;
    converter.options.simple_font_size = 0x8000044Cu;
    result = converter.stream_to_html("Text to HTML", 0x10000);
  }
  const int flushed = output.flush();
  output.close();
  if (result < 0 || flushed < 0) {
    std::fprintf(stderr, "conversion failed: 0x%08X\n", static_cast<unsigned>(result < 0 ? result : flushed));
    return 1;
  }
  return 0;
}
