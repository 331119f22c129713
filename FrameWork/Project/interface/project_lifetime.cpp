// The lifetime of the open project: new, open, load, save, save as, the
// modified-project question, close, and the default properties.
#include <cstdio>
#include <cstring>
#include <string>

#include "FrameWork/InfoView/log/info_view_log.h"
#include "FrameWork/Project/database/pdb_class.h"
#include "FrameWork/Project/interface/project_interface.h"
#include "FrameWork/Project/interface/project_record.h"
#include "FrameWork/Project/interface/project_variables.h"
#include "FrameWork/Dialog/controls/browse.h"
#include "FrameWork/Support/core/app_record.h"
#include "FrameWork/Support/core/function_response.h"
#include "FrameWork/Support/core/ini_file.h"
#include "FrameWork/Support/core/message_log.h"
#include "FrameWork/Support/core/mb.h"
#include "FrameWork/Support/core/result_codes.h"
#include "FrameWork/Support/documents/mapped_data.h"
#include "FrameWork/Support/files/file_history.h"
#include "FrameWork/Support/files/file_temporary.h"
#include "FrameWork/Support/filetypes/file_type_codes.h"
#include "FrameWork/Support/filetypes/file_types.h"
#include "FrameWork/Support/ui/progress.h"
#include "Platform/win/message.h"
#include "Platform/win/window.h"

namespace {

// Takes the one project database through its life: project_new() initializes it, project_load()
// fills it, project_save() and project_save_as() write it, and project_close() initializes it
// again. project_open() goes through project_new(), so the question about unsaved changes comes
// first, then maps the named file into the database and loads from there. change_count() decides
// whether to ask or to save, and clear_change_count() follows a successful write. Negative results
// stop an operation and are passed up. Windows and the application record are brought up to date
// after the database.
constexpr uint32_t LIFETIME_PROJECT_TYPE = 30721;
constexpr UINT LIFETIME_REFRESH = 2472;
constexpr uint64_t LIFETIME_OPEN_FLAGS = 0x10010;
constexpr int LIFETIME_SAVE_AS_FLAG = 0x80000;

int lifetime_display_in_pane(info_view_log* log, const char* tab_name) { return log->display_tab(tab_name, nullptr); }
project::load_log_display lifetime_log_display = lifetime_display_in_pane;

// The file name part of a path, or `untitled` for none.
std::string lifetime_name_part(const char* path, const char* untitled) {
  if (path == nullptr || path[0] == 0) return untitled;
  const char* part = path;
  // Both separators count, so "C:\work/a.xml" gives "a.xml". A path that ends in a separator gives
  // an empty string, not `untitled`.
  for (const char* c = path; *c; ++c)
    if (*c == '/' || *c == '\\') part = c + 1;
  return part;
}

// A null or destroyed window is skipped. The message is sent, not posted, so the window has
// handled it before the caller goes on.
void lifetime_refresh(HWND window, WPARAM reset) {
  if (window != nullptr && win::IsWindow(window)) win::SendMessageA(window, LIFETIME_REFRESH, reset, 0);
}

// The ten property variables in the order of the defaults file's keys.
struct lifetime_default_s {
  const char* key;
  const char* variable;
};
// The keys are not simply the variable names without their prefix: "Client" sets
// Project-Client-Name and "Agent" sets Project-Agent-Name.
const lifetime_default_s lifetime_defaults[] = {
    {"Name", "Project-Name"},           {"Description", "Project-Description"}, {"Application", "Project-Application"},
    {"Matter", "Project-Matter"},       {"Client", "Project-Client-Name"},      {"Client ID", "Project-Client-ID"},
    {"Agent", "Project-Agent-Name"},    {"Manager", "Project-Manager"},         {"Revision", "Project-Revision"},
    {"Comments", "Project-Comments"},
};

// Turns a missing name into an empty string, so callers can test the first character without a
// null check.
const char* project_file_name(pdb_class* project) {
  return project->current_name != nullptr ? project->current_name : "";
}

}  // namespace

namespace project {

// The pointer is never left null, which lets project_load() call it unchecked.
void set_load_log_display(load_log_display display) {
  lifetime_log_display = display != nullptr ? display : lifetime_display_in_pane;
}

int project_new() {
  // 1.
  if (edgar_filing_mode()) return ERROR_FUNCTION_NOT_SUPPORTED;
  // 2.
  if (!support::is_function_parameter_true("ForceClose")) {
    // The question has to come before initialize(), while the old project can still be saved.
    // Cancel or a failed save returns here with that project unchanged. A true "ForceClose"
    // parameter skips the question.
    if (const int asked = project_save_query(); asked < 0) return asked;
  }
  // 3.
  pdb_class* project = database();
  if (const int result = project->initialize(); result < 0) return result;
  if (const int result = project->load_project_options_from_ini(); result < 0) return result;
  // 4.
  if (const int result = open_project_tab(); result < 0) return result;
  // open_project_tab() does nothing when the tab already exists, so the refresh is what makes an
  // existing tab show the new project.
  lifetime_refresh(get_tab_handle(), 0);
  load_static_settings();
  // 5.
  support::set_function_response("ProjectMDI", "%s", "");
  // The handle is read again here, after the tab has surely been opened or found.
  support::set_function_response("ProjectTab", static_cast<const void*>(get_tab_handle()));
  return 0;
}

int project_open(const char* name, int type, int quiet) {
  if (name == nullptr) return ERROR_PARAMETER;
  // 1.
  if (edgar_filing_mode()) {
    // In filing mode the library does not open projects itself: a project file goes to the host's
    // callback, whose answer is returned as it is, and another file is refused.
    if (file_types::is_project(name) == 1) {
      if (hooks().project_open == nullptr) {
        mb::internal("project::project_open", 1, -1);
        return ERROR_FUNCTION_NOT_SUPPORTED;
      }
      // The callback takes a writable name, so it gets a copy that lives until it returns.
      std::string copy = name;
      return hooks().project_open(copy.data(), 0, 0x10000);
    }
    if (!quiet) mb::ok(instance(), 2006);
    return PROJECT_NOT_A_PROJECT;
  }
  // 2.
  if (const int result = project_new(); result < 0) return result;
  pdb_class* project = database();
  md_map_control request_holder;
  md_map_control_s* request = request_holder.get();
  // A name longer than the request's buffer is cut to fit, with its string end kept.
  std::snprintf(request->file_name, sizeof request->file_name, "%s", name);
  request->handle = INVALID_HANDLE_VALUE;
  request->map_flags = LIFETIME_OPEN_FLAGS;
  if (project->map_file(request) < 0) {
    if (!quiet) project->map_file_report_error(request);
    // Packs the low 16 bits of the mapping result into a negative code: a result of 2 becomes
    // 0x80000002, which is below zero as an int.
    return static_cast<int>(0x80000000u | (static_cast<uint32_t>(request->result) & 0xFFFFu));
  }
  // 3.
  progress display;
  display.set_flags(0x101);
  display.create("Loading project...", 500, nullptr, nullptr);
  // The database is passed as the document because the file was mapped into it. Type 0 stands for
  // the project type, 30721.
  const int loaded = project_load(project, type == 0 ? static_cast<int>(LIFETIME_PROJECT_TYPE) : type, 0, &display);
  // project_new() has already initialized the database, so a failed load does not bring the
  // earlier project back.
  if (loaded < 0) return loaded;
  // The given name is used just when the load left the database without one.
  if (project_file_name(project)[0] == 0) project->set_project_filename(name);
  // 4.
  lifetime_refresh(get_tab_handle(), 0);
  // The tab is refreshed with reset 0 and the MDI window with reset 1; either may be absent.
  lifetime_refresh(app()->hwProjectMDI, 1);
  activate_tab();
  support::set_record_text(app()->fnProject, project_file_name(project));
  load_static_settings();
  return 0;
}

int project_load(mapped_data* document, int type, int, progress* report) {
  // 1.
  if (static_cast<uint32_t>(type) != LIFETIME_PROJECT_TYPE) {
    // These two types end with ERROR_EOD and no message, while other foreign types are also
    // reported through mb::internal().
    if (static_cast<uint32_t>(type) == FT_MSVS_PROJECT || static_cast<uint32_t>(type) == FT_MP3_PLAYLIST)
      return ERROR_EOD;
    mb::internal("project::project_load", 1, -1);
    return PROJECT_WRONG_TYPE;
  }
  // 2.
  pdb_class* project = database();
  // The word class selects the type, since the C library has a function called log.
  class log messages;
  // The document may be the database itself, as in project_open(), or a separate one supplied by
  // the caller.
  if (const int result = project->load(document, 0, nullptr, report, &messages); result < 0) return result;
  // 3. The messages are shown; the project is open all the same.
  if (messages.get_message_count(-1) > 0) {
    info_view_log shown;
    shown.add_html_printf("<B>Errors in Project XML '%s':</B>",
                          lifetime_name_part(document->get_filename(), "").c_str());
    // The indent is raised for the imported messages and lowered again, so the summary lines up
    // with the heading.
    shown.indent += 5;
    shown.import_log(&messages, nullptr, 0, nullptr);
    shown.indent -= 5;
    shown.add_error_summary(nullptr, -1, -1, -1);
    lifetime_log_display(&shown, "Project Load");
  }
  return 0;
}

// A named, unmodified project is not written and gives ERROR_SOFT. An unnamed one goes on to save
// as even with no changes, because it has no file yet.
int project_save(int flags) {
  pdb_class* project = database();
  // Held as a copy, so the later steps do not depend on the database's own pointer.
  const std::string name = project_file_name(project);
  // 1.
  if (!name.empty() && change_count(project) == 0) return ERROR_SOFT;
  // 2.
  if (flags == -1) flags = static_cast<int>(app()->save_flags);
  // 3.
  if (!name.empty()) {
    if (!(project->state & MD_STATE_READ_ONLY)) {
      std::string target = name;
      pdb_save_s request{};
      request.file_name = target.data();
      if (const int result = project->save(&request, 0); result < 0) return result;
      // The counts are cleared after the write has succeeded; a failed save leaves the project
      // modified, and the question will be asked again.
      clear_change_count(project);
      lifetime_refresh(get_tab_handle(), 0);
      return 0;
    }
    // Answer 1 continues to save as under another name. Other answers go back to the caller
    // unchanged.
    const int answer = file::query_save_read_only(name.c_str());
    if (answer != 1) return answer;
  }
  // 4.
  return project_save_as(flags | LIFETIME_SAVE_AS_FLAG, nullptr);
}

int project_save_as(int, const char* name) {
  pdb_class* project = database();
  std::string target = name != nullptr ? name : "";
  // 1.
  if (target.empty()) {
    file_browse_s request{};
    request.instance = instance();
    request.title_id = 2200;
    request.filter_id = 2201;
    request.owner = app()->hwFrame;
    request.flags = 0x10000;
    request.scope_mode = BROWSE_SAVE;
    // The dialog starts from the current name, which is empty for a project not saved before.
    std::snprintf(request.file_name, sizeof request.file_name, "%s", project_file_name(project));
    // A negative answer from the dialog ends the operation before the database or the record has
    // been touched.
    if (const int chosen = browse::save_file(&request); chosen < 0) return chosen;
    target = request.file_name;
  }
  // 2. and 3.
  const auto type = static_cast<uint32_t>(file_types::get_file_type_by_extension(target.c_str()));
  if (type != FT_ANSI && type != FT_TEXT && type != FT_HTML && type != FT_CSV) {
    project->file_type = LIFETIME_PROJECT_TYPE;
    pdb_save_s request{};
    request.file_name = target.data();
    if (const int result = project->save(&request, 0); result < 0) return result;
    clear_change_count(project);
    // The new name is taken over after the write, so a failed save keeps the project tied to its
    // former file.
    project->set_project_filename(target.c_str());
  }
  // 4.
  support::set_record_text(app()->fnProject, target);
  lifetime_refresh(get_tab_handle(), 0);
  return 0;
}

// Answers 0 when the caller may go on (nothing to save, saved, or No chosen) and a negative code
// when it must stop.
int project_save_query() {
  pdb_class* project = database();
  if (change_count(project) == 0) return 0;
  const std::string shown = lifetime_name_part(project_file_name(project), "untitled");
  const int answer = mb::query_yes_no_cancel(instance(), 2072, shown.c_str());
  if (answer == mb::IDYES) {
    // The -1 makes project_save() take its flags from the application record. Its ERROR_SOFT for
    // an unmodified project cannot arise here, as the count was found to be nonzero.
    const int saved = project_save(-1);
    return saved < 0 ? saved : 0;
  }
  if (answer == mb::IDNO) return 0;
  return ERROR_CANCEL;
}

int project_close(int force, int no_query) {
  pdb_class* project = database();
  // A nonzero `force` drops unsaved changes without asking. With `no_query` set, a modified
  // project is refused instead of raising the question.
  if (force == 0 && change_count(project) != 0) {
    if (no_query) return PROJECT_CLOSE_REFUSED;
    if (const int asked = project_save_query(); asked < 0) return asked;
  }
  // Must run before initialize(), while the project still has its name. The name is read after the
  // question, since a save as there may have changed it.
  if (!edgar_filing_mode() && project_file_name(project)[0] != 0) file::fhl_add_file(project_file_name(project));
  if (const int result = project->initialize(); result < 0) return result;
  // The tab goes last, so a cancelled question or a failed reset leaves it open.
  close_project_tab();
  return 0;
}

int project_load_defaults() {
  pdb_class* project = database();
  std::memset(project->properties_text, 0, sizeof project->properties_text);
  // Three bytes are copied: the two dashes and their string end.
  std::memcpy(project->properties_text, "--", 3);
  for (char*& property : project->properties) property = nullptr;
  ini settings;
  open_defaults_for_reading(&settings);
  settings.set_section("Properties");
  // The counters are noted here and put back after the loop, so filling in defaults does not mark
  // the project as modified. If change_count() was 0 before, it is 0 afterwards, and closing asks
  // nothing.
  const int32_t changes = project->change_counter;
  const uint32_t edits = project->edits_since_save, total = project->total_edits;
  int result = 0;
  for (const lifetime_default_s& entry : lifetime_defaults) {
    char value[1024] = "";
    // A missing or empty key leaves its property unset and the loop goes on.
    if (settings.read(entry.key, value, sizeof value) < 0 || value[0] == 0) continue;
    result = set_environment_variable(entry.variable, value, 0);
    // Leaves the loop instead of returning, so that the counters are restored on failure too.
    if (result < 0) break;
  }
  project->change_counter = changes;
  project->edits_since_save = edits;
  project->total_edits = total;
  return result < 0 ? result : 0;
}

}  // namespace project
