// Publishing as HTML Help: the options (asked interactively through
// "PublishHTMLHelp01Dlg" or given by a script), the publish scripts, the
// backup, the field and link passes, the saved files, the help project
// files written by html_help, and the help compiler run with its output
// read into the log.
#include <cstdio>
#include <cstring>
#include <fstream>
#include <string>
#include <vector>

#include "FrameWork/Format/fields/html_field.h"
#include "FrameWork/Project/database/pdb_class.h"
#include "FrameWork/Project/filelist/open_project.h"
#include "FrameWork/Project/filelist/pfl_class.h"
#include "FrameWork/Project/publish/publish.h"
#include "FrameWork/Project/publish/publish_detail.h"
#include "FrameWork/SGML/structure/html_linking.h"
#include "FrameWork/Support/core/app_record.h"
#include "FrameWork/Support/core/mb.h"
#include "FrameWork/Support/core/result_codes.h"
#include "FrameWork/Support/core/string_table.h"
#include "FrameWork/Support/files/file_io.h"
#include "FrameWork/Support/files/file_names.h"
#include "FrameWork/Support/files/file_temporary.h"
#include "FrameWork/Support/strings/date_zone.h"
#include "FrameWork/Support/ui/dialog.h"
#include "FrameWork/Support/ui/dialog_page.h"
#include "FrameWork/Translate/exchange/html_help.h"
#include "Platform/desktop_shell.h"
#include "Platform/file_handle.h"
#include "Platform/piped_process.h"
#include "Platform/process.h"
#include "Platform/win_error.h"
#include "Platform/win/controls.h"

namespace {

// Carries one HTML Help publication from the options to the compiled file. html_help settles the
// options, by the dialog or from the caller, and then drives the shared steps: scripts, backup,
// fields, links, saving. Only after the files are saved and closed does write_help_files turn the
// gathered bookmarks into the help project and start the compiler or the editor. The members of
// publish tie the steps together: the bookmark pool, the topic file, the log and the progress
// range.
const char publish_module_mark = 0;

// The page lives on the caller's stack: the dialog must not free it.
void publish_keep_page(dialog_page*) {}

// Tests by opening the file for reading, so a file that exists but cannot be read counts as
// missing.
bool help_file_exists(const std::string& path) { return std::ifstream(path).good(); }

// An empty folder stays empty; a slash added to it would turn "no folder" into the root.
std::string help_with_delimiter(std::string folder) {
  if (!folder.empty() && folder.back() != '/' && folder.back() != '\\') folder += '/';
  return folder;
}

std::string help_name_part(const std::string& path) {
  const size_t cut = path.find_last_of("/\\");
  return cut == std::string::npos ? path : path.substr(cut + 1);
}

// Cuts at the last dot: "a.b.kvf" gives "a.b". It expects a bare name, as a dot in a folder name
// would be cut at too, so help_project_name takes the folder off first.
std::string help_without_extension(const std::string& name) {
  const size_t dot = name.find_last_of('.');
  return dot == std::string::npos ? name : name.substr(0, dot);
}

// The project's folder: its base path, else the folder of its file.
std::string help_project_folder() {
  pdb_class* project = project::get_pdb_class();
  if (project == nullptr) return "";
  // The result is either empty or ends in a separator, so a file name can be appended directly. It
  // is empty without a project, or when the project has neither a base path nor a file name with a
  // folder.
  if (project->base_path[0]) return help_with_delimiter(project->base_path);
  const std::string file = project->current_name != nullptr ? project->current_name : "";
  const size_t cut = file.find_last_of("/\\");
  return cut == std::string::npos ? "" : file.substr(0, cut + 1);
}

// For "/projects/alpha/alpha.kvf" the name is "alpha". It serves as the name of the help project
// and as the start of the proposed backup name, and is empty when no project file is set.
std::string help_project_name() {
  pdb_class* project = project::get_pdb_class();
  const std::string file = project != nullptr && project->current_name != nullptr ? project->current_name : "";
  return help_without_extension(help_name_part(file));
}

std::string help_trim(const std::string& line) {
  const size_t first = line.find_first_not_of(" \t\r\n");
  // A line of blanks alone has to leave here: the length below is reckoned from the first
  // character that is not blank.
  if (first == std::string::npos) return "";
  return line.substr(first, line.find_last_not_of(" \t\r\n") - first + 1);
}

// The last whole line of the output so far, trimmed.
std::string help_last_line(const std::string& output) {
  const size_t end = output.find_last_of('\n');
  if (end == std::string::npos) return "";
  // With the only line break at position 0, end - 1 would wrap round and search the whole text, so
  // that case is set apart. For "a\nb\nc" end is 3 and start is 1, which gives "b"; the unfinished
  // "c" waits for its line break.
  const size_t start = end == 0 ? std::string::npos : output.find_last_of('\n', end - 1);
  const size_t first = start == std::string::npos ? 0 : start + 1;
  return help_trim(output.substr(first, end - first));
}

// The bookmarks as the help writer reads them: the same records in the
// same order, so that the sorted index of the link pass applies.
void help_entries(xStringPool* bookmarks, const html_linking& linking, hh_entry_pool* pool) {
  int count = 0;
  const html_bookmark_s* records = html_linking::records(bookmarks, &count);
  for (int i = 0; records != nullptr && i < count; ++i) {
    const html_bookmark_s& r = records[i];
    // The text fields of a record are resolved through the pool. A missing text becomes an empty
    // string, since std::string cannot be made from null.
    const auto text = [bookmarks](uint64_t field) {
      const char* t = html_linking::record_text(bookmarks, field);
      return std::string(t != nullptr ? t : "");
    };
    hh_entry_s entry;
    entry.kind_and_level = r.type;
    entry.group = r.file_no;
    entry.file = text(r.fn_target);
    entry.anchor = text(r.uri);
    // Bits 16 to 23 of the type tell an index entry. Its text is the title and it has no
    // alternative; for other records the title is the alternative to the text.
    const bool index_entry = ((r.type >> 16) & 0xFF) == HL_INDEX;
    entry.text = index_entry ? text(r.title) : text(r.text);
    entry.alternative_text = index_entry ? std::string() : text(r.title);
    // Each record is taken over, even one with empty texts: the sorted index refers to records by
    // their place, and leaving one out would shift those behind it.
    pool->records.push_back(entry);
  }
  pool->sorted_index = linking.get_index_index();
  pool->indexed = true;
}

}  // namespace

namespace publish_detail {

HINSTANCE instance() {
  // The address of the mark serves as the module handle, unique within the process without a real
  // module behind it. The static initializer registers the resources once, on the first call.
  static const HINSTANCE module = [] {
    HINSTANCE mark = reinterpret_cast<HINSTANCE>(const_cast<char*>(&publish_module_mark));
    register_publish_resources(mark);
    return mark;
  }();
  return module;
}

void compiler_lines(const std::string& output, std::vector<compiler_line_s>* lines) {
  size_t start = 0;
  while (start < output.size()) {
    size_t end = output.find('\n', start);
    // Output that does not end in a line break still yields its last line; start then lies past
    // the end and the loop stops.
    if (end == std::string::npos) end = output.size();
    std::string line = output.substr(start, end - start);
    start = end + 1;
    // The cut comes before the trimming, so the limit applies to the raw line with its leading
    // blanks.
    if (line.size() > 4096) line.resize(4096);
    const std::string trimmed = help_trim(line);
    if (trimmed.empty()) continue;
    // The search runs on the trimmed text: "x.htm Error: not found" becomes kind 4, while a line
    // that ends right after "Error:" has lost its blank and stays kind 1.
    lines->push_back({trimmed.find("Error: ") != std::string::npos ? 4 : 1, trimmed});
  }
}

int auto_toc(edit_data_exchange* exchange, int column, int line, xStringPool* bookmarks, char* error) {
  html_field fields;
  return fields.update_field_auto_toc(exchange, column, line, bookmarks, error);
}

}  // namespace publish_detail

// ---- The options page ----

namespace {

// The options page of the interactive run. It reads and writes the record it is given, which
// html_help makes a copy of the kept options, so a dialog that is not confirmed leaves those as
// they were.
class hhp_query_page : public dialog_page {
 public:
  enum : int { DESTINATION = 201, BACKUP = 202, BACKUP_FILE = 203, ACTION = 204, OPEN_CHM = 205 };
  // The record is only pointed at and must outlive the page.
  explicit hhp_query_page(pp_html_help_s* options) : record(options) {
    std::snprintf(template_name, sizeof template_name, "%s", "PublishHTMLHelp01Dlg");
    module = publish_detail::instance();
  }
  int load() override {
    tc_set(DESTINATION, record->destination);
    if (record->workshop_folder[0]) {
      // The three texts are added in the order of the action values 0, 1 and 2, because validate
      // stores the selected position as the action.
      for (const int id : {2400, 2401, 2402}) {
        const char* text = support::load_module_string(publish_detail::instance(), id);
        cb_add_string(ACTION, text != nullptr ? text : "");
      }
      cb_select_lb_item(ACTION, record->action >= 0 && record->action <= 2 ? record->action : 0);
      bc_set(OPEN_CHM, record->open_chm ? 1 : 0);
    } else {
      // Without a compiler folder the list just shows this text. validate goes by the same test
      // and leaves action and open_chm untouched.
      cb_add_string(ACTION, "[Compiler Not Installed]");
      cb_select_lb_item(ACTION, 0);
      ctrl_disable(ACTION);
      ctrl_disable(OPEN_CHM);
    }
    // The backup starts switched off each time, whatever was chosen in the last run.
    bc_set(BACKUP, 0);
    ctrl_disable(BACKUP_FILE);
    return 1;
  }
  // Responds only to a click on the backup box: it enables or disables the file name and proposes
  // one when the box is ticked.
  int action() override {
    if (c_id != BACKUP || c_ac != win::BN_CLICKED) return 0;
    const bool on = bc_get(BACKUP) != 0;
    on ? ctrl_enable(BACKUP_FILE) : ctrl_disable(BACKUP_FILE);
    // Small on purpose: just the first character matters, to see whether the field is empty. A
    // name already typed is kept.
    char typed[16] = "";
    tc_get(BACKUP_FILE, typed, static_cast<int>(sizeof typed));
    const std::string name = help_project_name();
    if (on && typed[0] == 0 && !name.empty()) {
      SYSTEMTIME today{};
      date::wapi_get_local_time(&today, 0);
      char text[512];
      std::snprintf(text, sizeof text, "%s (%4d-%02d-%02d Publish Backup).zip", name.c_str(), today.wYear,
                    today.wMonth, today.wDay);
      tc_set(BACKUP_FILE, text);
    }
    return 0;
  }
  int validate() override {
    if (bc_get(BACKUP)) {
      char name[4096] = "";
      // A nonzero result, as for a name that cannot be taken, is returned and the options are not
      // stored.
      if (const int rc = tc_get_field(BACKUP_FILE, "Backup Filename", name, static_cast<int>(sizeof name),
                                      static_cast<int>(0x80000000u), nullptr);
          rc != 0)
        return rc;
      std::string path = name;
      // A bare name is placed in the destination folder: "a.zip" with "/p/alpha" becomes
      // "/p/alpha/a.zip". A name that holds a separator is used as typed.
      if (path.find_first_of("/\\") == std::string::npos) path = help_with_delimiter(record->destination) + path;
      const int asked = file::query_overwrite(path.c_str());
      // An answer of 0 or OK goes on; another one fails the validation, with the number of the
      // file name control in the result.
      if (asked < 0 || (asked != 0 && asked != mb::IDOK)) return ERROR_SOFT | BACKUP_FILE;
      std::snprintf(record->backup_file, sizeof record->backup_file, "%s", path.c_str());
    } else {
      // html_help decides on the backup by this text alone, so it has to be emptied when the box
      // is not ticked.
      record->backup_file[0] = 0;
    }
    if (record->workshop_folder[0]) {
      const int chosen = cb_get_lb_current_selection(ACTION);
      record->action = chosen >= 0 ? chosen : 0;
      record->open_chm = bc_get(OPEN_CHM) ? 1 : 0;
    }
    return 0;
  }
  pp_html_help_s* record;
};

}  // namespace

pp_html_help_s& publish::interactive_options() {
  // Lives as long as the process, so the choices of one dialog are offered in the next. Zeroed at
  // first, which makes compiling the initial action.
  static pp_html_help_s kept{};
  return kept;
}

int publish::html_help_progress(publish* run, xStringPool*, int step) {
  if (run == nullptr) return 0;
  // Steps are output lines, measured against the expected range: with a range of 30, step 15 shows
  // 50 percent and step 45 is held at 100. The lower limit of 1 avoids a division by zero when no
  // range has been set.
  const int range = run->compile_range > 0 ? run->compile_range : 1;
  run->window.update(step * 100 / range > 100 ? 100 : step * 100 / range);
  return 0;
}

// Runs the compiler and waits for it, then moves its output into the log. It returns 0 even when
// the program cannot be started; that failure shows only as an error in the log.
int publish::run_compiler(pp_html_help_s* options, const std::string& project_file, const std::string& compiled) {
  window.set_submessage("Running HTML Help Compiler...");
  const std::string program = help_with_delimiter(options->workshop_folder) + publish_texts::COMPILER;
  // The compiler writes the compiled file into its working folder: it runs
  // in the destination.
  platform::piped_process compiler;
  // The project file is passed without its folder, since the destination is the working folder of
  // the process.
  if (!platform::start_piped_process(program.c_str(), {program, help_name_part(project_file)},
                                     options->destination, &compiler)) {
    messages.add_message(4, "Error %d Running Help Compiler", static_cast<int>(win_error::get_last()));
    return 0;
  }
  // Each new output line as the submessage, their number for the percentage.
  constexpr size_t OUTPUT_LIMIT = 64u << 20;
  std::string output;
  int code = 0, lines_seen = 0;
  for (;;) {
    const size_t before = output.size();
    // Reading while the process runs keeps the pipe from filling up, which would block the
    // compiler.
    platform::read_piped_output(&compiler, &output, OUTPUT_LIMIT);
    if (output.size() > before) {
      int lines = 0;
      // Counted over the whole output, as a read may end in the middle of a line. The window is
      // updated only when a line has been completed.
      for (const char c : output) lines += c == '\n';
      if (lines > lines_seen) {
        lines_seen = lines;
        // Passed as an argument and not as the format, because compiler output may hold percent
        // signs.
        window.set_submessage("%s", help_last_line(output).c_str());
        html_help_progress(this, nullptr, lines_seen);
      }
    }
    // Both conditions are needed: the process can end with output still to be read, and the output
    // can end shortly before the process does.
    if (compiler.output_ended && platform::piped_process_state(&compiler, &code) != 0) break;
    // A short pause on either kind of waiting, so that the loop does not use up the processor.
    if (!compiler.output_ended) platform::sleep_milliseconds(20);
    else if (platform::piped_process_state(&compiler, &code) == 0) platform::sleep_milliseconds(20);
  }
  platform::release_piped_process(&compiler);
  window.set_submessage("Complete...");
  window.update(100);
  messages.add_message(1, "MS HTML Help Compiler Messages:");
  messages.indent += 5;
  std::vector<publish_detail::compiler_line_s> lines;
  publish_detail::compiler_lines(output, &lines);
  for (const publish_detail::compiler_line_s& line : lines) messages.add_message(line.kind, "%s", line.text.c_str());
  messages.indent -= 5;
  if (options->open_chm) platform::desktop_open(help_with_delimiter(options->destination) + compiled);
  return 0;
}

// Writes the contents, the index and the project file with one hh_project_s, then acts on the
// chosen action. The names project_file and compiled_file are read from that record after
// create_project. The bookmarks must be normalized and the index of linking built beforehand.
int publish::write_help_files(pp_html_help_s* options, pfl_class* list, html_linking* linking) {
  // 12.
  hh_project_s project{};
  std::snprintf(project.project_folder, sizeof project.project_folder, "%s",
                help_with_delimiter(options->destination).c_str());
  std::snprintf(project.project_name, sizeof project.project_name, "%s", help_project_name().c_str());
  // Only the file name of the topic found by the field pass is used, without its folder.
  std::snprintf(project.default_topic, sizeof project.default_topic, "%s", help_name_part(topic_file).c_str());
  hh_entry_pool entries;
  help_entries(&bookmarks, *linking, &entries);
  window.set_phase(-1);
  window.set_message("Post Process");
  ::html_help writer;
  if (const int rc = writer.create_table_of_contents(&project, &entries, static_cast<const char*>(nullptr)); rc < 0) return rc;
  // Without index entries no index file is made.
  if (!entries.sorted_index.empty()) {
    if (const int rc = writer.create_index(&project, &entries, static_cast<const char*>(nullptr)); rc < 0) return rc;
  }
  window.set_submessage("Prepare HTML Help Files");
  // The names are borrowed from the list and ended by a null. The array is handed over after the
  // last push_back, because growing would move it, and it must stay alive through create_project.
  std::vector<const char*> names;
  for (int i = 0; i < list->entry_count(); ++i) names.push_back(list->entries[i].name);
  names.push_back(nullptr);
  project.file_list = names.data();
  if (const int rc = writer.create_project(&project, static_cast<const char*>(nullptr)); rc < 0) return rc;
  // When the writer has set no name, the compiled file is called after the project: "alpha" gives
  // "alpha.chm".
  if (project.compiled_file[0] == 0)
    std::snprintf(project.compiled_file, sizeof project.compiled_file, "%s.chm", project.project_name);
  // 13, 14.
  const std::string project_file = help_with_delimiter(options->destination) + project.project_file;
  if (options->action == 0) return run_compiler(options, project_file, project.compiled_file);
  if (options->action == 1) {
    window.set_submessage("Running HTML Help Workshop...");
    if (!platform::desktop_open(project_file)) messages.add_message(4, "Error %d Running Help Workshop", 2);
  }
  return 0;
}

// Null asks for the interactive run with the dialog; otherwise the caller's record is used, and
// its empty folders are filled in place.
int publish::html_help(pp_html_help_s* given) {
  // 1.
  pp_html_help_s* options = given != nullptr ? given : &interactive_options();
  // An empty folder is replaced by the default one, and emptied again if the compiler is not found
  // there; empty then stands for "not installed". A folder that is already set is taken without
  // this test.
  if (options->workshop_folder[0] == 0) {
    std::snprintf(options->workshop_folder, sizeof options->workshop_folder, "%s",
                  publish_texts::DEFAULT_WORKSHOP_FOLDER);
    if (!help_file_exists(help_with_delimiter(options->workshop_folder) + publish_texts::COMPILER))
      options->workshop_folder[0] = 0;
  }
  // 2.
  if (given == nullptr) {
    // Set from the open project at each interactive run, since the kept options may come from
    // another project.
    std::snprintf(options->destination, sizeof options->destination, "%s", help_project_folder().c_str());
    pp_html_help_s copy = *options;
    hhp_query_page page(&copy);
    // The page is a local variable, so the dialog gets a release function that does nothing;
    // deleting the page would be an error.
    page.release = publish_keep_page;
    ::dialog box;
    box.mode = ::dialog::MODAL;
    box.hinstance = publish_detail::instance();
    std::snprintf(box.caption, sizeof box.caption, "%s", "Create HTML Help");
    box.pages[0] = &page;
    const int answer = box.open();
    // Taken out before the box is destroyed, so that it holds no pointer to the page.
    box.pages[0] = nullptr;
    if (answer != 0) return answer;
    *options = copy;
  } else if (options->destination[0] == 0) {
    std::snprintf(options->destination, sizeof options->destination, "%s", help_project_folder().c_str());
  }
  // 3.
  window.set_flags(512);
  window.create("Publish for Help", publish_detail::PUBLISH_WINDOW_DELAY_MS, nullptr, nullptr);
  // Four phases are fixed, one is added for a backup and one for writing the help files: a run
  // with both has six.
  window.set_number_of_phases(4 + (options->backup_file[0] ? 1 : 0) + (options->action != 2 ? 1 : 0));
  messages.add_message(1, "Publish Project to HTML Help");
  messages.indent += 5;
  // 4.
  if (const int rc = run_scripts(0, 0); rc < 0) return rc;
  // 5.
  window.set_message("Build File List");
  pfl_class list;
  if (const int rc = publish_detail::build_html_list(&list, &window); rc < 0) return rc;
  // 6.
  if (options->backup_file[0]) {
    window.set_message("Backup Files");
    if (const int rc = backup_project(&list, options->backup_file); rc < 0) return rc;
    // The count covers the whole log so far. Errors do not stop the run by themselves; the user
    // decides, and a refusal shows the log before the run ends.
    if (messages.errors > 0) {
      const int answer = mb::ok_cancel(publish_detail::instance(), publish_texts::CONTINUE_AFTER_ERRORS, "backup");
      if (answer != mb::IDOK) {
        show_log("Publish HTML Help", true);
        return ERROR_CANCEL;
      }
    }
    window.set_phase(-1);
  }
  // 7.
  window.set_message("Open Files");
  // A cancel while opening ends the run without the error report that update_fields asks for.
  if (const int rc = open_for_editing(&list, true); rc < 0) return rc;
  // 8.
  window.set_phase(-1);
  // Must come before update_linking, which passes on the contents and index names found here.
  if (const int rc = update_fields(&list); rc < 0) return rc;
  window.set_phase(-1);
  // update_linking uses a linking object of its own. This one only holds the sorted index and has
  // to live until write_help_files reads it.
  html_linking linking;
  {
    if (const int rc = update_linking(&list); rc < 0) return rc;
    // Built after update_linking, when the bookmark array has been normalized, because the index
    // refers to places in that array. Only a severe error stops the run here.
    const int indexed = linking.create_index_index(&bookmarks);
    if (IsSevere(indexed)) return indexed;
  }
  // 9.
  window.set_phase(-1);
  window.set_message("Saving Files");
  // The help compiler is a separate process that reads the files from disk, so the changes must be
  // saved before it starts.
  if (const int rc = save_modified(&list, 0, true); rc < 0) return rc;
  // 10.
  list.close_all_handles();
  // 11.
  if (options->action == 2) {
    // With action 2 the run ends here: the HTML files are updated and saved, but no help files are
    // written and the post_publish scripts are not run.
    messages.indent -= 5;
    if (!options->quiet) show_log("Publish HTML Help", false);
    return 0;
  }
  // An estimate of the compiler's output lines for the progress: 20 files give a range of 30.
  compile_range = list.entry_count() + 10;
  // The list still supplies the file names, although its handles are closed.
  if (const int rc = write_help_files(options, &list, &linking); rc < 0) return rc;
  // 15.
  if (const int rc = run_scripts(0, 1); rc < 0) return rc;
  // 16.
  messages.indent -= 5;
  if (!options->quiet) show_log("Publish HTML Help", true);
  return 0;
}
