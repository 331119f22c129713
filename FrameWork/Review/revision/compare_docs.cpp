// The Compare Documents tool: the dialog for the three files and the
// options, remembered for the process, and the run that compares, turns the
// INS/DEL marks into R tags, writes the result and lists the changes.
#include <cstdio>
#include <cstring>
#include <filesystem>
#include <string>
#include <system_error>

#include "FrameWork/Dialog/controls/browse.h"
#include "FrameWork/Frame/views/edit_manager.h"
#include "FrameWork/InfoView/pane/info_view.h"
#include "FrameWork/Review/diff/html_diff.h"
#include "FrameWork/Review/revision/html_revision.h"
#include "FrameWork/Review/revision/revision_strings.h"
#include "FrameWork/Support/core/app_record.h"
#include "FrameWork/Support/core/mb.h"
#include "FrameWork/Support/core/message_log.h"
#include "FrameWork/Support/core/result_codes.h"
#include "FrameWork/Support/core/string_pool.h"
#include "FrameWork/Support/documents/mapped_data.h"
#include "FrameWork/Support/files/cloud.h"
#include "FrameWork/Support/files/file_path.h"
#include "FrameWork/Support/ui/dialog.h"
#include "FrameWork/Support/ui/dialog_page.h"
#include "FrameWork/Support/ui/progress.h"

namespace {

constexpr int kComparePathSize = 4096;
constexpr uint32_t kHtmlFileType = 6401;
// Returned by validate after it has shown its own message. It is negative, like the errors of the
// field checks that validate passes on.
constexpr int kStayOpen = static_cast<int>(0x800000CBu);
// Added by OR to the code of a file that could not be opened, so a caller can tell it from later
// errors: 0x85000006 becomes 0x85100006. The sign bit is untouched, so tests for a negative result
// still work.
constexpr int kOpenFailedFlag = 0x100000;
constexpr uint64_t kCompareMapFlags = 0x18;  // read-only, again read-only when refused
// Field checks: required; the file must exist; a qualified path; an
// extension; an existing file is only overwritten when the user agrees.
constexpr int kRequired = static_cast<int>(0x80000000u);
// These are bits to be combined: the two source fields use 0x80000001, and the result field uses
// 0x80000038.
constexpr int kMustExist = 0x001, kQualified = 0x010, kExtension = 0x020, kAskOverwrite = 0x008;

// The control ids of the dialog template; the numbers must agree with it.
enum : int {
  kBaseCombo = 201, kBaseBrowse = 202, kRevisedCombo = 203, kRevisedBrowse = 204, kResultEdit = 205,
  kResultBrowse = 206, kUseRTags = 207, kUseInsDel = 208, kCaseBox = 209, kSpacingBox = 210, kTagsBox = 211,
  kStyleBox = 212, kOpenBox = 213, kLogBox = 214,
};

// The data of the dialog, and the settings remembered between runs.
struct compare_settings_s {
  char base_file[kComparePathSize];
  char revised_file[kComparePathSize];
  char result_file[kComparePathSize];
  // One value behind two buttons: kUseInsDel shows it and kUseRTags shows its opposite.
  int32_t use_ins_del;
  int32_t detect_case_changes;
  int32_t detect_spacing_changes;
  int32_t compare_tags;
  int32_t compare_style;
  int32_t open_result;
  int32_t create_log;
};

// Built on the first call with empty paths and only the case, open and log options on.
// compare_docs writes it back as its last step, so a cancelled or failed run leaves the earlier
// settings in place.
compare_settings_s& remembered_settings() {
  static compare_settings_s settings = [] {
    compare_settings_s first{};
    first.detect_case_changes = 1;
    first.open_result = 1;
    first.create_log = 1;
    return first;
  }();
  return settings;
}

// The same file: by device and inode when both exist, else by the real path.
bool same_file(const char* a, const char* b) {
  // The overloads that take an error code do not throw, so a path that cannot be examined ends in
  // a fallback and not in an exception.
  std::error_code error;
  // This settles links and other spellings of an existing file. The result file often does not
  // exist yet; then the answer is false or an error and the paths decide.
  if (std::filesystem::equivalent(a, b, error) && !error) return true;
  // Resolves the part of the path that exists and tidies the rest, so "/docs/./new.htm" equals
  // "/docs/new.htm" even before new.htm is there. A success clears the error left by the call
  // above.
  const auto real_a = std::filesystem::weakly_canonical(a, error);
  if (error) return std::strcmp(a, b) == 0;
  const auto real_b = std::filesystem::weakly_canonical(b, error);
  if (error) return std::strcmp(a, b) == 0;
  return real_a == real_b;
}

int show_in_pane(class log* changes, const char* target, const char* tab_name) {
  return info_view::tab_create_from_log_class(changes, target, support::app()->hwFrame, tab_name, nullptr);
}

// Returns a reference because set_log_shower assigns through it, while compare_docs calls through
// it.
html_revision::log_shower& current_log_shower() {
  static html_revision::log_shower shower = show_in_pane;
  return shower;
}

// The request of the application's open-file callback.
struct compare_open_file_s {
  // Only a pointer to the path is passed, and the request goes to the callback by address, so the
  // order and widths of these fields are part of the agreement with it.
  const char* name;
  int32_t file_type;
  uint32_t flags;
};

// "CompareDocs01Dlg".
class compare_page : public dialog_page {
 public:
  // The page works on its own copy, so nothing typed in a cancelled dialog reaches the remembered
  // settings.
  explicit compare_page(const compare_settings_s& given) : settings(given) {
    std::snprintf(template_name, sizeof template_name, "%s", "CompareDocs01Dlg");
    // Asking for the instance also registers the library's dialogs on first use, which has to
    // happen before the template is looked up.
    module = html_revision::instance();
  }
  int load() override {
    // Widens both drop-down lists by half to make room for long paths, for example from 200 to
    // 300. A width of 0 or below is left alone.
    for (int combo : {kBaseCombo, kRevisedCombo})
      if (const int width = cb_get_lb_width(combo); width > 0) cb_set_lb_width(combo, width * 3 / 2);
    add_open_documents();
    cb_set_edit_text(kBaseCombo, settings.base_file);
    cb_set_edit_text(kRevisedCombo, settings.revised_file);
    tc_set(kResultEdit, settings.result_file);
    bc_set(kUseRTags, !settings.use_ins_del);
    bc_set(kUseInsDel, settings.use_ins_del);
    bc_set(kCaseBox, settings.detect_case_changes);
    bc_set(kSpacingBox, settings.detect_spacing_changes);
    bc_set(kTagsBox, settings.compare_tags);
    bc_set(kStyleBox, settings.compare_style);
    bc_set(kOpenBox, settings.open_result);
    bc_set(kLogBox, settings.create_log);
    return 1;
  }
  int action() override {
    switch (c_id) {
      case kBaseBrowse: return browse_for(kBaseCombo, 1650, false);
      case kRevisedBrowse: return browse_for(kRevisedCombo, 1651, false);
      case kResultBrowse: return browse_for(kResultEdit, 1652, true);
      // The two output buttons exclude each other: the one clicked keeps its state and the other
      // is set to its opposite.
      case kUseRTags: bc_set(kUseInsDel, !bc_get(kUseRTags)); return 0;
      case kUseInsDel: bc_set(kUseRTags, !bc_get(kUseInsDel)); return 0;
      default: return 0;
    }
  }
  // Reads the fields into a copy and stops at the first that fails. The page's settings change
  // only after all checks have passed, so a refused entry leaves them as they were.
  int validate() override {
    compare_settings_s read = settings;
    if (const int rc = tc_get_field(kBaseCombo, "Original File", read.base_file, kComparePathSize, kRequired | kMustExist,
                                    nullptr);
        rc < 0)
      return rc;
    if (const int rc = tc_get_field(kRevisedCombo, "Revised File", read.revised_file, kComparePathSize,
                                    kRequired | kMustExist, nullptr);
        rc < 0)
      return rc;
    if (const int rc = tc_get_field(kResultEdit, "Result File", read.result_file, kComparePathSize,
                                    kRequired | kQualified | kExtension | kAskOverwrite, nullptr);
        rc < 0)
      return rc;
    // The comparisons of files come after the field checks because those fill in the three paths.
    if (same_file(read.base_file, read.revised_file)) {
      mb::ok(module, 1412);
      return kStayOpen;
    }
    // The result is written over whatever is at its path, so it may be neither of the two sources,
    // under any spelling.
    if (same_file(read.result_file, read.base_file) || same_file(read.result_file, read.revised_file)) {
      mb::ok(module, 1413);
      return kStayOpen;
    }
    // Only a positive answer counts as ticked; 0 and negative answers are both stored as 0.
    read.detect_case_changes = bc_get(kCaseBox) > 0 ? 1 : 0;
    read.open_result = bc_get(kOpenBox) > 0 ? 1 : 0;
    read.create_log = bc_get(kLogBox) > 0 ? 1 : 0;
    settings = read;
    return 0;
  }

  // Public because compare_docs puts the caller's paths in before the dialog opens and reads the
  // accepted values after it closes.
  compare_settings_s settings;

 private:
  // The HTML documents open in edit windows, offered in both lists.
  void add_open_documents() {
    // Without a valid edit manager the lists just stay empty; paths can still be typed or browsed
    // for.
    auto* manager = static_cast<edit_manager*>(support::app()->edit_manager);
    if (!manager || !edit_manager::is_valid_class(manager)) return;
    for (int i = 0; i < manager->get_total_entries(); ++i) {
      mapped_data* document = manager->get_mapped_data(i);
      if (!document || document->file_type != kHtmlFileType) continue;
      const char* name = document->current_name;
      // A document without a name has no path to offer.
      if (!name || !name[0]) continue;
      cb_add_string(kBaseCombo, name);
      cb_add_string(kRevisedCombo, name);
    }
  }
  // Starts the file dialog from what the control holds now, split into folder and file name. The
  // chosen path comes back in request.file_name and replaces the control's text.
  int browse_for(int control, int title, bool save) {
    file_browse_s request{};
    request.instance = module;
    request.owner = support::app()->hwFrame;
    request.title_id = static_cast<uint32_t>(title);
    request.filter_id = 1655;
    char current[kComparePathSize] = {};
    if (control == kResultEdit)
      tc_get(control, current, kComparePathSize);
    else
      cb_get_edit_text(control, current, kComparePathSize);
    file::get_path(current, request.path, sizeof request.path);
    file::get_filename(current, request.file_name, sizeof request.file_name);
    const int rc = save ? browse::save_file(&request) : browse::open_file(&request);
    // Cancelling is no failure: the field keeps its text. It is tested ahead of the general error
    // test so that it is not passed on as an error.
    if (rc == ERROR_CANCEL) return 0;
    if (rc < 0) return rc;
    if (control == kResultEdit)
      tc_set(control, request.file_name);
    else
      cb_set_edit_text(control, request.file_name);
    return 0;
  }
};

// One of the two files, open in a window or read: null after message 1411,
// with the code (flagged) in *result.
mapped_data* open_compared(edit_access* access, const char* path, const char* word, int* result) {
  int status = 0;
  mapped_data* document = access->access_file(path, &status, kCompareMapFlags);
  if (document) return document;
  // With no document but also no error in the status, ERROR_EOD stands in, so the message and the
  // caller still get a code.
  const int code = status < 0 ? status : ERROR_EOD;
  mb::ok(html_revision::instance(), 1411, static_cast<unsigned>(code), word);
  *result = code | kOpenFailedFlag;
  return nullptr;
}

}  // namespace

void html_revision::set_log_shower(log_shower shower) { current_log_shower() = shower ? shower : show_in_pane; }

// The order matters: the result file is written only after comparing and normalising have
// succeeded, the result is opened only once it is on disk, and the settings are remembered last.
// An error in opening the result or in placing the log entries therefore returns with the file
// already written but the settings not remembered.
int html_revision::compare_docs(const char* base_file, const char* revised_file, const char* result_file) {
  compare_page page(remembered_settings());
  compare_settings_s& given = page.settings;
  // A null or empty argument keeps the remembered path; a longer one is cut to 4095 characters and
  // its terminator.
  if (base_file && base_file[0]) std::snprintf(given.base_file, kComparePathSize, "%s", base_file);
  if (revised_file && revised_file[0]) std::snprintf(given.revised_file, kComparePathSize, "%s", revised_file);
  if (result_file && result_file[0]) std::snprintf(given.result_file, kComparePathSize, "%s", result_file);
  {
    // The inner block ends the dialog object before the progress meter is created.
    dialog box;
    box.hinstance = instance();
    box.mode = dialog::MODAL;
    std::snprintf(box.caption, sizeof box.caption, "%s", "Compare Documents");
    box.pages[0] = &page;
    const int result = box.open();
    // The page belongs to this function, so it is taken out of the dialog before the dialog is
    // destroyed.
    box.pages[0] = nullptr;
    if (result < 0) return result;
  }
  const compare_settings_s& run = page.settings;
  // 1.
  progress meter;
  // Phases count from 0: opening the two files, comparing, then normalising and writing.
  meter.set_number_of_phases(3);
  meter.create("Comparing Documents ...", 250, nullptr, nullptr);
  // 2.
  int result = 0;
  meter.set_message("Open Original");
  // Both accesses stay in scope to the end of the function, because the documents obtained through
  // them are used by the comparison further down.
  edit_access base_access, revised_access;
  mapped_data* base = open_compared(&base_access, run.base_file, "source", &result);
  if (!base) return result;
  meter.update(50);
  meter.set_message("Open Revised");
  mapped_data* revised = open_compared(&revised_access, run.revised_file, "revised", &result);
  if (!revised) return result;
  // 3.
  class log changes;
  // The word "class" is needed: the C library's function log has the same name and would hide the
  // type.
  changes.add_message("%s", "HTML Compare Documents ");
  changes.indent += 5;
  changes.add_message("Original File:    %s", run.base_file);
  changes.add_message("Revised File:    %s", run.revised_file);
  changes.add_message("Marked/Result File:    %s", run.result_file);
  changes.indent -= 5;
  changes.add_message("%s", "Changes:");
  // The indent is left raised, so the changes that normalize_to_r_tags adds later stand below this
  // heading.
  changes.indent += 5;
  // 4.
  html_diff diff;
  diff.detect_case_changes = run.detect_case_changes;
  diff.quiet = 1;
  meter.set_phase(1);
  meter.set_message("Compare");
  if ((result = diff.build_differences(base, revised, &meter)) < 0) return result;
  std::string merged;
  if ((result = diff.create_output(html_diff::OUTPUT_MARKED, &merged)) < 0) return result;
  xStringPool pool{"Compare Documents"};
  // The first string appended to the new pool is string 0, the one that the normalising steps and
  // the write below work on.
  if ((result = pool.append_string(merged.data(), static_cast<int>(merged.size()))) < 0) return result;
  // 5.
  meter.set_phase(2);
  meter.set_message("Normalize <R> Tags");
  // Rewrites the pool in place and lists each change as it goes. The new entries have no position
  // yet, only -1 values.
  if ((result = normalize_to_r_tags(&pool, &changes)) < 0) return result;
  // 6.
  meter.set_message("Write File");
  // Writes the normalised pool, not `merged`, which still has the INS and DEL marks.
  if ((result = file_cloud::save_whole_file(run.result_file, pool.get_string_pointer(0),
                                            static_cast<size_t>(pool.get_pool_size()))) < 0)
    return result;
  // The progress window is closed before the result and the log are shown.
  meter.destroy();
  // 7.
  if (run.open_result && support::app()->open_file) {
    compare_open_file_s request{run.result_file, static_cast<int32_t>(kHtmlFileType), 0};
    if ((result = support::app()->open_file(&request)) < 0) return result;
  }
  // 8.
  if (run.create_log) {
    // Needs the final text, since positions are found by matching the change entries, in order, to
    // the R tags. The pool is unchanged since the write, so the positions also fit the saved file.
    if ((result = normalize_log_positions(&pool, &changes)) < 0) return result;
    // Each entry, the headings included, gets the result file as its target.
    for (int i = 0; i < changes.total; ++i) changes.update_target(i, run.result_file);
    current_log_shower()(&changes, run.result_file, "Comapre");
  }
  // 9.
  remembered_settings() = run;
  return 0;
}
