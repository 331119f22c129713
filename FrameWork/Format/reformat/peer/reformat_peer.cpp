// The engine's file variants for peer checks: AutoFormat ("text", reflowed
// at a margin without justification, every character kept as UTF-8) or
// DaruZovu to HTML ("html") of one file into another, with no dialog and the
// built-in options otherwise. A fifth argument of three digits sets the
// character-set mode, full justification and the EDGAR tags instead.
#include <cstdio>
#include <cstdlib>
#include <cstring>

#include "FrameWork/Format/reformat/reformat.h"
#include "Platform/user_interface.h"

int main(int argc, char** argv) {
  if (argc < 4 || (std::strcmp(argv[1], "text") != 0 && std::strcmp(argv[1], "html") != 0)) {
    std::fprintf(stderr, "usage: reformat_peer text|html input output [margin [mode justify tags]]\n");
    return 2;
  }
  platform::ui_set_quiet(true);
  rt_options_s* options = reformat::remembered_options();
  reformat::options_set_default(options);
  options->reflow_right_margin = argc > 4 ? std::atoi(argv[4]) : 72;
  options->full_justify = 0;
  options->add_edgar_tags = 0;
  options->character_set_mode = 2;
  if (argc > 5 && std::strlen(argv[5]) == 3) {
    options->character_set_mode = argv[5][0] - '0';
    options->full_justify = argv[5][1] - '0';
    options->add_edgar_tags = argv[5][2] - '0';
  }
  reformat engine;
  const bool html = std::strcmp(argv[1], "html") == 0;
  const int result = html ? engine.auto_code_html(argv[2], argv[3], RT_NO_DIALOG, nullptr)
                          : engine.auto_format(argv[2], argv[3], RT_NO_DIALOG, nullptr);
  if (result < 0) {
    std::fprintf(stderr, "reformat_peer: 0x%08X\n", static_cast<unsigned>(result));
    return 1;
  }
  return 0;
}
