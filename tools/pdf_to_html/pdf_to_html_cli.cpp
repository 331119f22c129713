// pdf_to_html INPUT.pdf OUTPUT.htm: the converter over one file, with the
// default options and HTML 5; the messages go to standard error. The exit
// code is 0, or 1 with the conversion's code printed.
#include <cstdio>

#include "FrameWork/Support/files/input_stream.h"
#include "FrameWork/Support/files/output_stream.h"
#include "FrameWork/Translate/conversion/pdf_to_html.h"
#include "Platform/user_interface.h"

int main(int argc, char** argv) {
  platform::ui_set_quiet(true);
  if (argc < 3) {
    std::fprintf(stderr, "usage: pdf_to_html INPUT.pdf OUTPUT.htm\n");
    return 2;
  }
  iStream input;
  input.set_silent();
  if (input.give_file(argv[1], 1) < 0) {
    std::fprintf(stderr, "cannot open %s\n", argv[1]);
    return 2;
  }
  oStream output;
  output.set_silent();
  if (output.give_file(argv[2], 1) < 0) {
    std::fprintf(stderr, "cannot create %s\n", argv[2]);
    return 2;
  }
  pdf_to_html converter;
  converter.set_default_options();
  converter.dtd = 48;
  converter.input = &input;
  converter.output_stream = &output;
  converter.output_file_name = argv[2];
  const int result = converter.stream_to_image(argv[1]);
  output.close();
  for (int n = 0; n < converter.messages.get_message_count(0); ++n) {
    char text[4096];
    converter.messages.get_message(n, text, sizeof text);
    std::fprintf(stderr, "%s\n", text);
  }
  if (result < 0) {
    std::fprintf(stderr, "conversion failed: 0x%08X\n", static_cast<unsigned>(result));
    return 1;
  }
  return 0;
}
