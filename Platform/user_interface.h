// The user-interface sink for message boxes until the windowed subsystems
// exist. Without a person to answer (no terminal, or tests) a box takes its
// default answer at once and its text goes to stderr; nothing ever waits.
#pragma once
#include <cstdint>
#include <string>

namespace platform {

enum ui_icon : uint32_t { icon_none = 0, icon_stop = 1, icon_question = 2, icon_warning = 3, icon_information = 4 };

struct ui_box {
  std::string caption;
  std::string text;
  ui_icon icon = icon_none;
  int default_answer = 1;  // IDOK
};

// Shows (reports) a box and returns its answer.
int ui_show_box(const ui_box& box);

// How many boxes were shown since start (or since the last reset); tests
// read it to see that a report was made.
uint64_t ui_box_count();
const std::string& ui_last_box_text();
void ui_reset_box_count();
// Tests silence stderr output of boxes; the count still rises.
void ui_set_quiet(bool quiet);

}  // namespace platform
