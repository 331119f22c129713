// publish: one publication of the open project's HTML files, on the stack
// of one command. The fields of the files are updated, their links, tables
// of contents, titles and cross references rewritten, the changed files
// saved, and then an HTML Help project written and compiled, the files
// uploaded by FTP, or a sitemap prepared. The project's publish scripts run
// before and after an HTML Help publication; the HTML files can be backed
// up into a ZIP archive first.
#pragma once
#include <cstdint>
#include <memory>
#include <string>

#include "FrameWork/Support/core/message_log.h"
#include "FrameWork/Support/core/string_pool.h"
#include "FrameWork/Support/ui/progress.h"

class pfl_class;
class sl_hook_control;
class ftp;

// The HTML Help options.
struct pp_html_help_s {
  char destination[4096];  // folder of the help project files; empty: the project folder
  char backup_file[4096];  // ZIP of the HTML files made first; empty: none
  int32_t action;          // 0 compile, 1 open the help editor, 2 no action
  int32_t open_chm;        // open the compiled file after a good compile
  char help_parameter[4096];
  char workshop_folder[4096];  // the folder of the help compiler; empty: not installed
  int32_t quiet;               // no log tab at the end
};

namespace publish_texts {

// Messages of publishing.
enum : int {
  NO_FILES = 2121,
  CANCELLED_SAVING = 2122,
  CONTINUE_AFTER_ERRORS = 2123,
  SCRIPT_ERRORS = 2124,
  LOGIN_FAILED = 2131,
  UP_TO_DATE = 2133,
  UPLOAD_ERROR = 2135,
};
// Names of the outside programs in the workshop folder: the compiler, run
// with the help project file, and the editor, opened with it.
constexpr const char* COMPILER = "chmcmd";
constexpr const char* DEFAULT_WORKSHOP_FOLDER = "/usr/bin/";

}  // namespace publish_texts

class publish {
 public:
  publish();
  ~publish();
  publish(const publish&) = delete;
  publish& operator=(const publish&) = delete;

  int update_fields();
  int update_fields(pfl_class* list);
  int update_linking(pfl_class* list);
  int run_scripts(int unused, int after);
  int backup_project(pfl_class* list, const char* zip_path);
  int html_help(pp_html_help_s* options);
  static int html_help_progress(publish* run, xStringPool* pool, int step);
  int web_via_ftp();
  int create_sitemap();

  // The process-wide choices of the interactive HTML Help dialog.
  static pp_html_help_s& interactive_options();
  // How the log reaches the user at the end: the information view's tab by
  // default; tests put their own in (null restores the default).
  using log_display = int (*)(class log* messages, const char* tab_name);
  static void set_log_display(log_display display);

  progress window;
  class log messages;
  xStringPool bookmarks;
  int32_t compile_range = 0;
  char relative_contents[256] = {};
  char relative_index[256] = {};
  char topic_file[256] = {};
  std::unique_ptr<sl_hook_control> hooks;
  int32_t hook_count = 0;

 private:
  int open_for_editing(pfl_class* list, bool quiet_cancel);
  int save_modified(pfl_class* list, int save_flags, bool report_cancel);
  int show_log(const char* tab_name, bool summary);
  int link_pass_files(pfl_class* list, class sgml_access* access, class html_linking* linking);
  int link_pass_bookmarks(pfl_class* list, class sgml_access* access, class html_linking* linking);
  int write_help_files(pp_html_help_s* options, pfl_class* list, class html_linking* linking);
  int run_compiler(pp_html_help_s* options, const std::string& project_file, const std::string& compiled);
};
