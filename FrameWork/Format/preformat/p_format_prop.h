// `p_format_prop_s`: the preformatted text options the module keeps for the
// whole process and saves in the settings text ("Preformatted Text"), and
// that every text window's `preformat` copies.
#pragma once
#include <cstdint>

// One custom reflow style of the reflow list. The quick key is the menu
// function it stands for: 16070 to 16079 Ctrl+0 to Ctrl+9, 16090 to 16099
// Alt+0 to Alt+9, 0 no style.
struct p_format_reflow_s {
  int32_t function_id;   // the quick key
  char description[16];
  int32_t first_indent;  // first line
  int32_t left_indent;   // the other lines
  int32_t right_margin;  // -1 "Auto": the record's right margin
  int32_t justify;       // -1 "Auto": the record's flag, 0 ragged, 1 justify
};
static_assert(sizeof(p_format_reflow_s) == 36);

constexpr int P_FORMAT_REFLOW_COUNT = 20;
constexpr int P_FORMAT_REFLOW_LIST_SIZE = P_FORMAT_REFLOW_COUNT * 36;  // 720 bytes
constexpr int P_FORMAT_FILL_STRING_LENGTH = 24;
constexpr int32_t P_FORMAT_AUTO = -1;

struct p_format_prop_s {
  int32_t auto_indent;   // the step of the rolling indents and the default styles
  int32_t reflow_width;  // reflow and reference width (the right margin), 10 to 2048
  int32_t full_justify;
  int32_t first_indent;  // "as specified" first indent
  int32_t left_indent;   // "as specified" left indent
  p_format_reflow_s reflow[P_FORMAT_REFLOW_COUNT];
  char fill_string[P_FORMAT_FILL_STRING_LENGTH + 4];  // at most 24 characters used
  int32_t fill_blank_lines;  // "Fill All Blank Areas"
  int32_t fill_tight_in;     // "Tight to Text"
};
static_assert(sizeof(p_format_reflow_s[P_FORMAT_REFLOW_COUNT]) == P_FORMAT_REFLOW_LIST_SIZE);
