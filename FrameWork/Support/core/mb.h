// Message boxes, console prompts and the internal-error and memory reports.
// The record's flags turn any box into a console prompt, a result-file line,
// a plain box or a silent answer. Until the window layer registers its dialog
// runner, shown boxes go to the platform's headless sink (stderr and a
// counter) and take their default answer at once.
#pragma once
#include <cstdarg>
#include <cstdint>

#include "Platform/win_types.h"

namespace mb {

constexpr int IDOK = 1;
constexpr int IDCANCEL = 2;
constexpr int IDYES = 6;
constexpr int IDNO = 7;

// Answer bits of mb::ok by id: remembered earlier, remembered just now.
constexpr int ANSWER_REMEMBERED = 0x400;
constexpr int ANSWER_STORED = 0x800;

// Record flag bits that change every box.
constexpr uint64_t FLAG_RESULT_FILE = 0x1;
constexpr uint64_t FLAG_CONSOLE = 0x8;
constexpr uint64_t FLAG_SILENT = 0x80;
constexpr uint64_t FLAG_SILENT_CANCEL = 0x100;
constexpr uint64_t FLAG_PLAIN_BOX = 0x200;

constexpr UINT WM_POST_MESSAGE_BOX_FOR_THREAD = 0x92C;
constexpr UINT WM_CANCEL_MESSAGE_BOX = 0xAB6;

// One prepared box, zeroed before use.
struct mb_control_s {
  HINSTANCE string_instance;
  char raw_text[2048];
  HINSTANCE dialog_instance;
  char dialog_name[64];
  int32_t button_kind;  // 0 OK, 1 OK/Cancel, 2 Yes/No, 3 Yes/No/Cancel or remember
  char type_letter;
  int32_t shield_control;
  int32_t string_id;  // -1 for a text box
  char code_label[128];
  char text[1024];
  const char* hint;
  const char* help;
  int32_t remember;
  int32_t remember_choice;
  HICON icon;
  HICON owned_icon;
  int32_t icon_x, icon_y;
};

// The text form: type string ("S", "ID", ...), optional code label
// (shorter than 128 characters) and optional hint. The string-table form:
// module (null: the base library's own), id, printf arguments.
int ok(const char* text, const char* type = nullptr, const char* code_label = nullptr,
       const char* hint = nullptr);
int ok(HINSTANCE module, int string_id, ...);
int ok_cancel(const char* text, const char* type = nullptr, const char* code_label = nullptr,
              const char* hint = nullptr);
int ok_cancel(HINSTANCE module, int string_id, ...);
int query_yes_no(const char* text, const char* type = nullptr, const char* code_label = nullptr,
                 const char* hint = nullptr);
int query_yes_no(HINSTANCE module, int string_id, ...);
int query_yes_no_cancel(const char* text, const char* type = nullptr, const char* code_label = nullptr,
                        const char* hint = nullptr);
int query_yes_no_cancel(HINSTANCE module, int string_id, ...);
int query_yes_no_admin(const char* text, const char* type = nullptr, const char* code_label = nullptr,
                       const char* hint = nullptr);
int query_yes_no_admin(HINSTANCE module, int string_id, ...);
// A Yes/No question with "Remember choice": kind 1 adds Cancel.
int query_remember(const char* text, int* choice, int kind);
int query_remember(const char* text, int* choice, HINSTANCE module, const char* dialog_name);

int display_message_box(mb_control_s* box, int no_failure_report, int store_answer);
int add_dsa_status(mb_control_s* box, int answer);
int get_dsa_status(mb_control_s* box);
int disable_sound(int off);
int console_message(const char* text);
// kind "oc", "yn" or "ync".
int console_message_query(const char* text, const char* kind);

// Internal-error reports: the failing function ("class::method"), the step
// that failed and a code (-1 for none). Each returns 0.
int internal(const char* name, int step, int code);
int internal(const char* name, const char* parameter, int step, int code);
int internal(const char* name, const void* handle, int step, int code);

// Exhausted memory: 7057 names the table and code; 7058 is the plain form.
int memory(const char* name, int code);
int memory_user(const char* name, int code);

// "Error: " and the text as a line of the result file.
int result_message(const char* text);
// Plain notices that never end the process.
void halt(const char* format, ...);
void printf(const char* format, ...);
void text_box(unsigned long reserved, const char* caption, const char* format, ...);
int beta_message(const char* name, int partial);

// Registration points for the layers above. The window layer runs the
// dialog: it returns the button id (and sets the box's remember fields from
// its check boxes) or -1 with the last error set when no dialog could be
// made. Box notes go to the trace log unless other hooks are installed;
// empty hooks restore the trace log's own.
typedef int (*dialog_runner)(mb_control_s* box);
void set_dialog_runner(dialog_runner runner);

struct application_log_hooks {
  void (*log_message)(const char* text, int value);  // support::log_message
  void (*log_print)(int mode, const char* text);      // support::log_print, text formatted
  void (*log_wrap_up_entry)(int value, const char* text);
  void (*set_exception_mode)(int mode);  // support::log_set_exception_mode
};
void set_application_log_hooks(const application_log_hooks& hooks);

}  // namespace mb
