// PDF to print image and print image to HTML as a command, for the check
// against pdftotext -layout and the benchmark:
//   pdf_print_image_peer pdf SOURCE DESTINATION [ansi|ascii|unicode]
//   pdf_print_image_peer html SOURCE DESTINATION [inline|block]
// The result is the exit code: 0, or 1 with the result code printed.
#include <cstdio>
#include <cstring>

#include "FrameWork/Translate/conversion/pdf_print_image.h"
#include "FrameWork/Translate/conversion/peer/peer_streams.h"
#include "FrameWork/Translate/conversion/print_image_html.h"

int main(int argc, char** argv) {
  if (argc < 4 || (std::strcmp(argv[1], "pdf") != 0 && std::strcmp(argv[1], "html") != 0)) {
    std::fprintf(stderr, "usage: pdf_print_image_peer pdf|html SOURCE DESTINATION [FORM]\n");
    return 2;
  }
  const char* form = argc > 4 ? argv[4] : "";
  iStream input;
  oStream output;
  if (!open_peer_streams(input, argv[2], output, argv[3])) return 1;
  int result = 0;
  if (argv[1][0] == 'p') {
    if (std::strcmp(form, "unicode") == 0) output.set_flags(int(OS_UNICODE));
    if (std::strcmp(form, "ascii") == 0) output.set_flags(int(OS_ASCII));
    pdf_to_print_image converter;
    converter.input = &input;
    converter.output_stream = &output;
    result = converter.stream_to_image("PDF to Print Image");
  } else {
    print_image_to_html converter;
    converter.input = &input;
    converter.output = &output;
    result = std::strcmp(form, "inline") == 0 ? converter.stream_to_html_inline() : converter.stream_to_html_block();
  }
  const int flushed = output.flush();
  output.close();
  if (result >= 0 && flushed < 0) result = flushed;
  if (result < 0) {
    std::fprintf(stderr, "conversion failed: 0x%08X\n", static_cast<unsigned>(result));
    return 1;
  }
  return 0;
}
