// The box family: every member prepares a box, looks up a remembered answer,
// then lets the record's flags choose a console prompt, a silent answer, a
// result-file line, a plain box or the dialog.
#include <cstdio>
#include <cstring>
#include <mutex>
#include <string>

#include "FrameWork/Support/core/app_record.h"
#include "FrameWork/Support/core/console.h"
#include "FrameWork/Support/core/locks.h"
#include "FrameWork/Support/core/message_box_detail.h"
#include "FrameWork/Support/core/result_codes.h"
#include "FrameWork/Support/core/string_table.h"
#include "Platform/critical_section.h"
#include "Platform/message_bus.h"
#include "Platform/user_interface.h"
#include "Platform/win_error.h"

namespace mb {

using detail::member_s;

namespace {

const member_s OK = {"mb::ok", "MessBoxOKDlg", 0, nullptr, 0, 0, 0};
const member_s OK_CANCEL = {"mb::ok_cancel", "MessBoxOKCancelDlg", 1, "oc", ERROR_CANCEL, 0, 0};
const member_s YES_NO = {"mb::query_yes_no", "MessBoxYesNoDlg", 2, "yn", ERROR_CANCEL, 0, 0};
const member_s YES_NO_CANCEL = {"mb::query_yes_no_cancel", "MessBoxYesNoCancelDlg", 3, "ync", ERROR_CANCEL, 0, 0};
const member_s YES_NO_ADMIN = {"mb::query_yes_no_admin", "MessBoxYesNoDlg", 2, "yn", ERROR_CANCEL, ERROR_CANCEL,
                               IDYES};

// The remembered answers: filled from the front, a null module ends them.
struct remembered_s {
  HINSTANCE module;
  int32_t string_id;
  int32_t answer;
};
constexpr int REMEMBERED_ENTRIES = 64;
remembered_s remembered[REMEMBERED_ENTRIES] = {};

bool sound_off = false;
dialog_runner installed_runner = nullptr;

// The posted-box buffer for boxes from worker threads. It stays busy from
// the post until the frame has shown it; a box that finds it busy is shown on
// its own thread, so no post overwrites another and nobody waits.
struct posted_box_s {
  mb_control_s box;
  char hint[512];
  int no_failure_report;
  bool busy;
};
posted_box_s posted_box;
std::mutex posted_box_lock;
condition box_condition;

const char* const SPLODE_TEXT =
    "A serious error occurred that is preventing the \rapplicaton from displaying an error, if possible, "
    "\rsave your work and exit the application.";

dll_control_s* record() { return support::app(); }

bool console_mode() { return (record()->flags & FLAG_CONSOLE) && !record()->odb_name[0]; }

int store_remembered(HINSTANCE module, int string_id, int answer) {
  for (remembered_s& entry : remembered) {
    if (entry.module) continue;
    entry = {module, string_id, answer};
    return 0;
  }
  return answer;
}

platform::ui_icon icon_for(char letter) {
  switch (letter) {
    case 'I': return platform::icon_information;
    case 'Q': return platform::icon_question;
    case 'S': return platform::icon_stop;
    case 'X': return platform::icon_warning;
    default: return platform::icon_none;
  }
}

// The headless stand-in for the dialog: the box is reported (stderr and the
// counter) and takes OK for a message and, for a question, the answer of a
// silent program, since nobody is there to choose.
int show_headless(mb_control_s* box) {
  platform::ui_box shown;
  shown.caption = record()->ais_alternate[0] ? record()->ais_alternate : record()->app_name;
  shown.text = box->text;
  if (box->hint && *box->hint) shown.text += std::string("\n") + box->hint;
  shown.icon = icon_for(box->type_letter);
  shown.default_answer = box->button_kind == 0 ? IDOK : 0;
  int answer = platform::ui_show_box(shown);
  box->remember = 0;
  box->remember_choice = 0;
  return answer;
}

// The window layer's dialog; the box is still noted with the sink so that
// every shown box is counted.
int run_dialog(mb_control_s* box, int no_failure_report) {
  int answer = installed_runner(box);
  if (answer == -1) {
    int error = static_cast<int>(win_error::get_last());
    if (!no_failure_report) internal("mb::basic", box->dialog_name, 1, error);
    answer = error | ERROR_WINDOWS_API;
  }
  platform::ui_box noted;
  noted.caption = record()->ais_alternate[0] ? record()->ais_alternate : record()->app_name;
  noted.text = box->text;
  noted.icon = icon_for(box->type_letter);
  noted.default_answer = answer;
  platform::ui_show_box(noted);
  return answer;
}

// A box from a worker thread is posted to the frame window; when no window
// layer takes the post, the box is shown on this thread instead of lost.
bool hand_to_frame(mb_control_s* box, int no_failure_report) {
  dll_control_s* app = record();
  if (!app->dwMainThreadID || app->dwMainThreadID == platform::window_thread_id() || !app->hwFrame) return false;
  if (box->button_kind != 0 && box->button_kind != 1) return false;
  std::lock_guard<std::mutex> hold(posted_box_lock);
  if (posted_box.busy) return false;
  posted_box.box = *box;
  snprintf(posted_box.hint, sizeof(posted_box.hint), "%s", box->hint ? box->hint : "");
  posted_box.box.hint = box->hint ? posted_box.hint : nullptr;
  posted_box.no_failure_report = no_failure_report;
  posted_box.busy = true;
  if (!platform::post_message(app->hwFrame, WM_POST_MESSAGE_BOX_FOR_THREAD,
                              reinterpret_cast<WPARAM>(&box_condition), reinterpret_cast<LPARAM>(&posted_box.box))) {
    posted_box.busy = false;
    return false;
  }
  box->remember = 0;
  return true;
}

// Step 1 of every member: a zeroed box with the member's template.
void prepare(mb_control_s* box, const member_s& member) {
  memset(box, 0, sizeof(*box));
  box->button_kind = member.button_kind;
  snprintf(box->dialog_name, sizeof(box->dialog_name), "%s", member.dialog);
  box->shield_control = member.shield_control;
}

int prepare_text(mb_control_s* box, const member_s& member, const char* text, const char* type,
                 const char* code_label, const char* hint) {
  prepare(box, member);
  if (code_label && strlen(code_label) >= sizeof(box->code_label)) {
    internal(member.name, 1, -1);
    return ERROR_PARAMETER;
  }
  box->string_id = -1;
  if (type && *type) detail::parse_message_icon(box, type);
  snprintf(box->text, sizeof(box->text), "%s", text ? text : "");
  if (code_label) snprintf(box->code_label, sizeof(box->code_label), "%s", code_label);
  box->hint = hint;
  return 0;
}

void prepare_id(mb_control_s* box, const member_s& member, HINSTANCE module, int string_id, va_list args) {
  prepare(box, member);
  box->string_instance = module ? module : support::base_module();
  box->string_id = string_id;
  if (detail::parse_message(box) != 0) return;
  char format[sizeof(box->text)];
  memcpy(format, box->text, sizeof(format));
  vsnprintf(box->text, sizeof(box->text), format, args);
}

// Steps 3 to 11 of the common sequence; `by_id` marks the string-table form.
int run(mb_control_s* box, const member_s& member, bool by_id) {
  dll_control_s* app = record();
  bool is_ok = member.prompt == nullptr;
  if (console_mode() && (is_ok || console::can_read_keys())) {
    if (!is_ok) return console_message_query(box->text, member.prompt);
    if (by_id) return console_message(box->text);
    console::write_string(box->text);
    console::write_string("\r\n");
    return 1;
  }
  if (app->flags & FLAG_SILENT) return 0;
  if (app->flags & FLAG_SILENT_CANCEL) return by_id ? member.cancel_answer_by_id : member.cancel_answer_by_text;
  detail::application_log_open(box);
  if (app->flags & FLAG_RESULT_FILE) return detail::write_result_line(box->text);
  if (app->flags & FLAG_PLAIN_BOX) {
    platform::ui_box plain;
    plain.caption = app->app_title;
    plain.text = box->text;
    plain.icon = platform::icon_stop;
    plain.default_answer = 0;
    platform::ui_show_box(plain);
    return 0;
  }
  bool stores_inside = by_id && member.button_kind == 1;
  int answer = display_message_box(box, 1, stores_inside ? 1 : 0);
  if ((static_cast<uint32_t>(answer) & 0xC0000000u) == 0xC0000000u) halt("%s", SPLODE_TEXT);
  if (by_id && !stores_inside && box->remember) {
    if (store_remembered(box->string_instance, box->string_id, answer) == 0 && is_ok) answer |= ANSWER_STORED;
  }
  detail::application_log_close(answer);
  return answer;
}

// The string-table members: a remembered answer ends the call at once.
int run_id(const member_s& member, HINSTANCE module, int string_id, va_list args) {
  mb_control_s box;
  prepare_id(&box, member, module, string_id, args);
  if (box.remember) {
    int stored = get_dsa_status(&box);
    if (stored) return member.prompt ? stored : ANSWER_REMEMBERED;
  }
  return run(&box, member, true);
}

int run_text(const member_s& member, const char* text, const char* type, const char* code_label,
             const char* hint) {
  mb_control_s box;
  int prepared = prepare_text(&box, member, text, type, code_label, hint);
  if (prepared) return prepared;
  return run(&box, member, false);
}

}  // namespace

namespace detail {

void reset_remembered_answers() { memset(remembered, 0, sizeof(remembered)); }

}  // namespace detail

#define MB_ID_MEMBER(function, member)                              \
  int function(HINSTANCE module, int string_id, ...) {              \
    va_list args;                                                   \
    va_start(args, string_id);                                      \
    int answer = run_id(member, module, string_id, args);           \
    va_end(args);                                                   \
    return answer;                                                  \
  }                                                                 \
  int function(const char* text, const char* type, const char* code_label, const char* hint) { \
    return run_text(member, text, type, code_label, hint);          \
  }

MB_ID_MEMBER(ok, OK)
MB_ID_MEMBER(ok_cancel, OK_CANCEL)
MB_ID_MEMBER(query_yes_no, YES_NO)
MB_ID_MEMBER(query_yes_no_cancel, YES_NO_CANCEL)
MB_ID_MEMBER(query_yes_no_admin, YES_NO_ADMIN)

#undef MB_ID_MEMBER

int query_remember(const char* text, int* choice, HINSTANCE module, const char* dialog_name) {
  bool with_cancel = dialog_name && strcmp(dialog_name, "MessBoxYesNoCancelRemDlg") == 0;
  const member_s member = {"mb::query_remember", dialog_name ? dialog_name : "MessBoxYesNoRemDlg", 3,
                           with_cancel ? "ync" : "yn", ERROR_CANCEL, ERROR_CANCEL, 0};
  mb_control_s box;
  prepare_text(&box, member, text, "Q", nullptr, nullptr);
  box.dialog_instance = module;
  box.remember_choice = 1;
  int answer = run(&box, member, false);
  bool shown = !console_mode() && !(record()->flags & (FLAG_SILENT | FLAG_SILENT_CANCEL | FLAG_RESULT_FILE |
                                                       FLAG_PLAIN_BOX));
  if (shown && choice) {
    if (!box.remember_choice)
      *choice = 0;
    else if (answer != IDCANCEL)
      *choice = answer;
  }
  return answer;
}

int query_remember(const char* text, int* choice, int kind) {
  return query_remember(text, choice, nullptr, kind == 1 ? "MessBoxYesNoCancelRemDlg" : "MessBoxYesNoRemDlg");
}

int display_message_box(mb_control_s* box, int no_failure_report, int store_answer) {
  if (!box) return ERROR_PARAMETER;
  if (hand_to_frame(box, no_failure_report)) return 0;
  dll_control_s* app = record();
  char saved_name[sizeof(app->odb_name)];
  memcpy(saved_name, app->odb_name, sizeof(saved_name));
  snprintf(app->odb_name, sizeof(app->odb_name), "%s", box->dialog_name);
  if (!box->dialog_instance) box->dialog_instance = support::base_module();
  int answer = installed_runner ? run_dialog(box, no_failure_report) : show_headless(box);
  memcpy(app->odb_name, saved_name, sizeof(saved_name));
  if (store_answer && box->remember) store_remembered(box->string_instance, box->string_id, answer);
  if (box == &posted_box.box) {
    std::lock_guard<std::mutex> hold(posted_box_lock);
    posted_box.busy = false;
  }
  return answer;
}

int add_dsa_status(mb_control_s* box, int answer) {
  if (!box || !box->remember) return 0;
  return store_remembered(box->string_instance, box->string_id, answer);
}

int get_dsa_status(mb_control_s* box) {
  if (!box || !box->remember) return 0;
  for (const remembered_s& entry : remembered) {
    if (!entry.module) break;
    if (entry.module == box->string_instance && entry.string_id == box->string_id) return entry.answer;
  }
  return 0;
}

int disable_sound(int off) {
  sound_off = off != 0;
  return 0;
}

void set_dialog_runner(dialog_runner runner) { installed_runner = runner; }

int console_message(const char* text) {
  console::write_string(text);
  console::write_string("\r\n");
  return 1;
}

// Asks until an answer is taken; a line longer than one character asks again.
int console_message_query(const char* text, const char* kind) {
  if (!kind) kind = "oc";
  const char* prompt = strcmp(kind, "yn") == 0    ? " [Y]es, [N]o: "
                       : strcmp(kind, "ync") == 0 ? " [Y]es, [N]o, Cancel[escape]: "
                                                  : " OK[Enter], Cancel[Escape]: ";
  bool ok_kind = strcmp(kind, "oc") == 0;
  for (;;) {
    console::write_string(text);
    console::write_string(prompt);
    char line[8];
    int length = console::get_line(line, 3);
    if (length == ERROR_CANCEL) {
      console::write_string("\r\n");
      return strcmp(kind, "yn") == 0 ? 0 : ERROR_CANCEL;
    }
    if (length < 0) return length;
    if (length > 1) continue;
    char answer = (line[0] >= 'A' && line[0] <= 'Z') ? static_cast<char>(line[0] + 32) : line[0];
    if (ok_kind && length == 0) return IDOK;
    if (!ok_kind && answer == 'y') return IDYES;
    if (!ok_kind && answer == 'n') return IDNO;
  }
}

}  // namespace mb
