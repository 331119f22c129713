// The "Submissions" option page: confirmation and project switches, the
// submission service's folders, use mode, wait, polling time and past
// schedules.
#include <algorithm>
#include <cstdint>
#include <cstdio>
#include <cstring>
#include <string>

#include "FrameWork/Dialog/controls/browse.h"
#include "FrameWork/Support/core/mb.h"
#include "FrameWork/Support/core/result_codes.h"
#include "Modules/EDGAR/access/qss_monitor.h"
#include "Modules/EDGAR/shell/pages/edgar_options_page.h"
#include "Platform/file_system.h"
#include "Platform/win/message.h"
#include "Platform/win/window.h"

namespace {

// Carries the submission service's settings between the dialog and the live preferences in three
// steps. load fills the controls from the page's private block, validate writes the controls back
// into that block, and wrapup copies the fields into the live block under the preferences lock. A
// refusal in validate comes before the private copy is changed. Moving the output from one folder
// to another makes wrapup restart the service.
constexpr uint32_t QOP_POLL_FIELD_FLAGS = 0x91000000u;

// Whether the folder holds an entry (file or folder) of this name.
bool qop_folder_has(const char* folder, const char* name) {
  std::string path = folder;
  if (!path.empty() && path.back() != '/' && path.back() != '\\') path += '/';
  path += name;
  platform::file_status status{};
  return platform::fs_status(path.c_str(), &status);
}

// A text longer than the array is cut to N - 1 characters and still ends in a zero.
template <size_t N>
void qop_copy_text(char (&to)[N], const char* from) {
  std::snprintf(to, N, "%s", from);
}

}  // namespace

qss_options_page::qss_options_page(qvxedgar_options* live_options, uint32_t flags)
    : qvxedgar_page_base(live_options, flags, 0) {
  qop_copy_text(template_name, "qvxedgarOptions02Dlg");
  qop_copy_text(page_text, "Submissions");
}

int qss_options_page::load() {
  const qvxedgar_pref_s& p = *block;
  bc_set(CONFIRM_TEST, (copy.flags & EDGAR_FLAG_CONFIRM_TEST) ? 1 : 0);
  bc_set(REFRESH, p.refresh_dependencies ? 1 : 0);
  bc_set(RENAME_EIS, p.rename_hide_eis ? 1 : 0);
  bc_set(WAIT, p.qss_wait_after_queue ? 1 : 0);
  bc_set(ALLOW_PAST, p.qss_allow_past ? 1 : 0);
  // Modes 1 and 2 have buttons of their own; any other value falls to USE_QSS, so one button is
  // ticked whatever the block holds. validate maps the buttons back to 1, 2 and 0.
  const int use = p.qss_use_mode == 1 ? USE_BOTH : p.qss_use_mode == 2 ? USE_SCHEDULED : USE_QSS;
  bc_set(use, 1);
  tc_set_utf(INPUT, p.qss_input);
  tc_set_utf(OUTPUT, p.qss_output);
  // The 32-bit message is needed because 3600000 does not fit the 16-bit limits of UDM_SETRANGE.
  // The range governs the spin control, so validate still has to raise a typed number that is too
  // low.
  win::SendMessageA(win::GetDlgItem(hw_page, POLL_SPIN), win::UDM_SETRANGE32, MIN_POLL, MAX_POLL);
  tc_set(POLL_TIME, p.qss_poll_time);
  if (query_flags & EDGAR_QUERY_OVERRIDE)
    for (int id : {INPUT_BROWSE, OUTPUT_BROWSE, INPUT, OUTPUT, POLL_TIME, USE_QSS, USE_BOTH, USE_SCHEDULED, WAIT,
                   ALLOW_PAST, CONFIRM_TEST})
      ctrl_disable(id);
  return 1;
}

int qss_options_page::action() {
  if (c_id != INPUT_BROWSE && c_id != OUTPUT_BROWSE) return 0;
  const int field = c_id == INPUT_BROWSE ? INPUT : OUTPUT;
  std::string path(4096, '\0');
  tc_get_utf(field, path.data(), static_cast<int>(path.size()));
  if (browse::open_folder(path.data(), c_id == INPUT_BROWSE ? "QSS Input Location..." : "QSS Output Location...",
                          3) == 0)
    tc_set_utf(field, path.c_str());
  return 0;
}

int qss_options_page::validate() {
  qvxedgar_pref_s& p = *block;
  std::string input(256, '\0'), output(256, '\0');
  tc_get_utf(INPUT, input.data(), 256);
  tc_get_utf(OUTPUT, output.data(), 256);
  // Cut to the real text length; at 256 characters the strings would never count as empty below.
  input.resize(std::strlen(input.c_str()));
  output.resize(std::strlen(output.c_str()));
  // 1. Only the first folder that fails is asked about.
  int failing = 0;
  // An empty folder is accepted without looking at the disk. Otherwise the input folder is known
  // by its entry "Local Files" and the output folder by "master.bin".
  if (!input.empty() && !qop_folder_has(input.c_str(), "Local Files")) failing = INPUT;
  else if (!output.empty() && !qop_folder_has(output.c_str(), "master.bin")) failing = OUTPUT;
  if (failing != 0) {
    char text[160];
    std::snprintf(text, sizeof text, "Could not verify QSS is set to use this %s directory.  Continue anyway?",
                  failing == INPUT ? "Input" : "Output");
    if (mb::query_yes_no(text, "Q") != mb::IDYES) {
      ctrl_focus(failing);
      return ERROR_CANCEL;
    }
  }
  // 2.
  char poll[32] = {};
  // Kept in 64 bits until it has been limited: 100 would be stored as 250, and 5000000000 as
  // 2147483647 instead of wrapping in the cast.
  uint64_t poll_value = 0;  // number fields give their value in 64 bits
  // Read before the first change to the copy, so a refused number leaves the flags and the block
  // as they were.
  const int result = tc_get_field(POLL_TIME, "Poll Time", poll, sizeof poll, static_cast<int>(QOP_POLL_FIELD_FLAGS),
                                  &poll_value);
  if (result < 0) return result;
  // 3.
  if (bc_get(CONFIRM_TEST)) copy.flags |= EDGAR_FLAG_CONFIRM_TEST;
  else copy.flags &= ~EDGAR_FLAG_CONFIRM_TEST;
  p.refresh_dependencies = bc_get(REFRESH) ? 1 : 0;
  p.rename_hide_eis = bc_get(RENAME_EIS) ? 1 : 0;
  qop_copy_text(p.qss_input, input.c_str());
  qop_copy_text(p.qss_output, output.c_str());
  // The field gives the number it read; below the least it becomes the least.
  p.qss_poll_time = poll_value < MIN_POLL ? MIN_POLL : static_cast<int32_t>(std::min<uint64_t>(poll_value, INT32_MAX));
  p.qss_use_mode = bc_get(USE_BOTH) ? 1 : bc_get(USE_SCHEDULED) ? 2 : 0;
  p.qss_wait_after_queue = bc_get(WAIT) ? 1 : 0;
  p.qss_allow_past = bc_get(ALLOW_PAST) ? 1 : 0;
  return 0;
}

int qss_options_page::wrapup() {
  const qvxedgar_pref_s& p = *block;
  bool restart = false;
  {
    std::lock_guard<mutex> hold(edgar_prefs::preferences_lock());
    qvxedgar_pref_s& to = edgar_prefs::preferences();
    // Only this page's bit is taken from the copy. The copy's other bits date from when the page
    // was made and could undo newer live values.
    live->flags = (live->flags & ~EDGAR_FLAG_CONFIRM_TEST) | (copy.flags & EDGAR_FLAG_CONFIRM_TEST);
    to.refresh_dependencies = p.refresh_dependencies;
    to.rename_hide_eis = p.rename_hide_eis;
    // Compared before the live folder is overwritten below. Going from "A" to "B", or from "A" to
    // empty, asks for a restart; setting a folder for the first time does not.
    restart = to.qss_output[0] != 0 && std::strcmp(to.qss_output, p.qss_output) != 0;
    qop_copy_text(to.qss_input, p.qss_input);
    qop_copy_text(to.qss_output, p.qss_output);
    to.qss_poll_time = p.qss_poll_time;
    to.qss_use_mode = p.qss_use_mode;
    to.qss_wait_after_queue = p.qss_wait_after_queue;
    to.qss_allow_past = p.qss_allow_past;
  }
  // Runs after the lock is released, so the preferences are not held during the restart.
  if (restart) sec_man::restart_qss();
  return 0;
}
