// What the box sources share inside the base library: the member
// descriptions, the preparation steps and the shared state.
#pragma once
#include <cstdarg>

#include "FrameWork/Support/core/mb.h"

namespace mb::detail {

// One member of the box family: its own name for reports, template, button
// kind, console prompt (null: a message), 0x100 answer and shield control.
struct member_s {
  const char* name;
  const char* dialog;
  int button_kind;
  const char* prompt;
  int cancel_answer_by_id;
  int cancel_answer_by_text;
  int shield_control;
};

// Cuts a loaded entry into its fields (0, or 0x80000000, 0x80000002,
// 0x80000003 as the text field says).
int parse_message(mb_control_s* box);
void parse_message_icon(mb_control_s* box, const char* type);

// The remembered-answer table is kept for the process; tests start afresh.
void reset_remembered_answers();

// "Error: ", the text and CRLF to the result file.
int write_result_line(const char* text);

// The notes a box leaves in the application log.
void application_log_open(const mb_control_s* box);
void application_log_close(int answer);
void set_exception_mode(int mode);

}  // namespace mb::detail
