// A validation run over a project or a list of its entries: the begin and
// end notices to every function validator, every slot of each entry's type,
// the cross-reference check of EDGAR filing mode over the HTML validator's
// table of referenced objects, and the run's own log shown as a tab.
#include <cstdio>
#include <cstring>
#include <memory>
#include <mutex>
#include <string>
#include <vector>

#include "FrameWork/InfoView/log/info_view_log.h"
#include "FrameWork/Project/database/pdb_class.h"
#include "FrameWork/Project/filelist/open_project.h"
#include "FrameWork/Project/validation/project_validation.h"
#include "FrameWork/Project/validation/validation_detail.h"
#include "FrameWork/Support/core/app_record.h"
#include "FrameWork/Support/core/mb.h"
#include "FrameWork/Support/core/result_codes.h"
#include "FrameWork/Support/files/file_path.h"
#include "FrameWork/Support/ui/icon_file.h"
#include "FrameWork/Support/ui/progress.h"
#include "FrameWork/Tools/html/html_tools.h"
#include "FrameWork/Tools/validator/hv_reference.h"
#include "Platform/win/images.h"

namespace {

using validation_detail::ends_file;
using validation_detail::is_severe;

constexpr uint64_t RUN_EDGAR_FILING_MODE = 0x01000000;
constexpr uint64_t RUN_SHOW_AT_ONCE_BYTES = 1000000;
// Compared after masking a file type with 0xF000, so 0x3001 counts as an image.
constexpr uint32_t RUN_IMAGE_CLASS = 0x3000;

// Its address, not its value, serves as the module handle under which the icon is registered and
// loaded, which keeps it apart from the resources of other modules.
const char run_icon_module_mark = 0;
// Guards the tab counter, the icon handle and the display pointer. It is not recursive, so code
// that holds it must not call run_load_icon.
std::mutex run_tab_lock;
int run_tab_counter = 1;
HANDLE run_validate_icon = nullptr;

int run_display_in_pane(info_view_log* log, const char* tab_name) { return log->display_tab(tab_name, nullptr); }
project::validation_tab_display run_tab_display = run_display_in_pane;

// Both separators count, so "a\b/c.htm" gives "c.htm". A path without a separator comes back
// whole, and one that ends in a separator gives an empty name.
std::string run_name_part(const std::string& path) {
  const size_t cut = path.find_last_of("/\\");
  return cut == std::string::npos ? path : path.substr(cut + 1);
}

char run_ascii_lower(char c) { return (c >= 'A' && c <= 'Z') ? static_cast<char>(c - 'A' + 'a') : c; }

bool run_same_ignoring_case(const std::string& a, const std::string& b) {
  // Equal sizes are also what keeps b[i] in range in the loop below.
  if (a.size() != b.size()) return false;
  for (size_t i = 0; i < a.size(); ++i)
    if (run_ascii_lower(a[i]) != run_ascii_lower(b[i])) return false;
  return true;
}

// A 16x16 icon file (a green square with a white tick bar), put in the
// library's image table once.
std::vector<unsigned char> run_icon_file() {
  return icon_file(16, [](int x, int y) {
    const bool bar = y >= 7 && y <= 8 && x >= 3 && x <= 12;
    return bar ? icon_pixel_s{255, 255, 255} : icon_pixel_s{40, 160, 40};
  });
}

HANDLE run_load_icon() {
  std::lock_guard<std::mutex> hold(run_tab_lock);
  if (run_validate_icon == nullptr) {
    HINSTANCE module = reinterpret_cast<HINSTANCE>(const_cast<char*>(&run_icon_module_mark));
    static std::once_flag added;
    // The handle stays null when loading fails, so a later call tries again. The once flag keeps
    // such a retry from adding the resource a second time.
    std::call_once(added, [module] {
      const std::vector<unsigned char> file = run_icon_file();
      win::add_icon_resource(module, "PROJECT_VALIDATE_ICON", file.data(), file.size());
    });
    run_validate_icon = win::LoadImageA(module, "PROJECT_VALIDATE_ICON", win::IMAGE_ICON, 16, 16, 0);
  }
  return run_validate_icon;
}

// One run's state.
struct run_run_s {
  pdb_class* project;
  info_view_log* log;
  progress* report;
  uint32_t flags;
  bool whole;
  // The answer of the latest slot visited. After the entries, a value of exactly ERROR_CANCEL
  // skips the cross-reference check and adds the canceled line at the end.
  int last = 0;
};

std::string run_qualified(pdb_class* project, const char* name) {
  // Starts empty, so the result is a valid string even if nothing is written into it.
  char path[PDB_PATH_SIZE] = "";
  project->get_qualified_filename(name ? name : "", path);
  return path;
}

// The format must hold one %s for the argument. Fixed text is passed as the argument of "%s", so
// percent signs in it are not interpreted. The four positions of -1 mark a line that refers to no
// place in a file.
int run_add_line(info_view_log* log, uint32_t kind, const char* format, const std::string& argument) {
  iv_index_entry_s entry{};
  entry.type = kind;
  entry.start_column = entry.start_line = entry.end_column = entry.end_line = -1;
  return log->add_printf(&entry, format, argument.c_str());
}

// Step 5 and 8: every function validator told that the run begins or ends.
int run_notify(const std::vector<validator_entry_s>& slots, int mode) {
  for (const validator_entry_s& slot : slots) {
    // Script and message-only slots have no function and hear nothing of the run's begin and end.
    if (slot.function == nullptr) continue;
    const int result = slot.function(mode, nullptr, nullptr, nullptr, 0);
    if (is_severe(result)) return result;
  }
  return 0;
}

// Step 6 for one entry: every slot of its type. Severe results are returned.
int run_validate_entry(run_run_s& run, const std::vector<validator_entry_s>& slots, const pdb_entry_s& entry, int counter,
                   int listed, int* completed) {
  const std::string path = run_qualified(run.project, entry.name);
  // The position in the snapshot is handed to validate_file_via_script as the slot number, so the
  // snapshot has to keep the order of the table.
  for (int slot = 0; slot < static_cast<int>(slots.size()); ++slot) {
    const validator_entry_s& v = slots[slot];
    if (v.file_type != static_cast<int>(entry.file_type)) continue;
    if (run.report != nullptr) run.report->set_message("File %d of %d: %s", counter, listed, entry.name ? entry.name : "");
    if (v.function != nullptr) {
      run.last = v.function(VALIDATE_FILE, const_cast<char*>(path.c_str()), run.log, run.report, run.flags);
    } else if (v.script[0] == 0) {
      iv_index_entry_s line{};
      line.type = static_cast<uint32_t>(v.message_type);
      line.start_column = line.start_line = line.end_column = line.end_line = -1;
      // The message is used as the format, with the file name as its one argument. A message
      // without a placeholder is printed as it stands.
      const char* format = v.message[0] ? v.message : "Not Validating File: %s";
      run.last = run.log->add_html_printf(&line, format, run_name_part(path).c_str());
      if (is_severe(run.last)) return run.last;
      // A message-only slot counts as an answer for the file, which keeps the "No validator
      // available" line away. It also ends the entry, so later slots of the type are not visited.
      ++*completed;
      return 0;
    } else {
      run.last = project::validate_file_via_script(slot, path.c_str(), nullptr, run.log, run.report);
    }
    // The severe test comes first because it must leave the whole run, while an answer that ends
    // the file returns 0 and lets the next entry follow.
    if (is_severe(run.last)) return run.last;
    if (ends_file(run.last)) return 0;
    if (run.report != nullptr) {
      int phase = 0, phases = 0;
      run.report->get_phase_data(&phase, &phases);
      run.report->set_phase(phase + 1);
      if (run.report->update(1) < 0) return 0;
    }
    ++*completed;
  }
  return 0;
}

// Step 7: the cross-reference check; the number of lines it wrote.
int run_cross_reference_check(run_run_s& run, bool private_images) {
  int written = 0;
  const int count = run.project->entry_count();
  // Full paths, in the order of the entries, so that paths[i] belongs to entry(i) in all three
  // parts below.
  std::vector<std::string> paths(static_cast<size_t>(count));
  for (int i = 0; i < count; ++i) paths[i] = run_qualified(run.project, run.project->entry(i)->name);
  // Held until the function returns, because indexes found in the table are used again in later
  // calls and must still mean the same records.
  auto lock = hv_reference::lock_run_wide();
  // Objects that are not members of the project.
  char object[HV_TARGET_OUT_SIZE];
  html_tools::hv_get_next_unique_object(nullptr, nullptr, 0);
  while (html_tools::hv_get_next_unique_object(object, nullptr, sizeof object) >= 0) {
    const std::string target = object;
    if (target.empty() || file::is_uri_scheme(object)) continue;
    bool member = false;
    // The whole path has to match, ignoring ASCII case. An entry of the same name in another
    // folder does not make the object a member.
    for (const std::string& path : paths) member = member || run_same_ignoring_case(path, target);
    if (member) continue;
    run_add_line(run.log, IV_TYPE_FATAL, "Referenced object \"%s\" not a member of the project", run_name_part(target));
    ++written;
  }
  // In a run over a list, the pages left out have added no references. Their images would look
  // unused, so the remaining parts need a run over the whole project.
  if (!run.whole || count == 0) return written;
  // Images of the project that no page uses as the SRC of an element.
  for (int i = 0; i < count; ++i) {
    if ((run.project->entry(i)->file_type & 0xF000) != RUN_IMAGE_CLASS) continue;
    int found = html_tools::hv_object_find_by_name_only(paths[i].c_str(), nullptr, 1, 0);
    if (found < 0) {
      run_add_line(run.log, IV_TYPE_FATAL, "Object \"%s\" not referenced in any HTML files", run_name_part(paths[i]));
      ++written;
      continue;
    }
    bool as_source = false;
    // Goes on from the record after the last one found until a use other than a background turns
    // up. An image used both ways passes, while one with background uses alone gets the message
    // below.
    for (; found >= 0 && !as_source; found = html_tools::hv_object_find_by_name_only(paths[i].c_str(), nullptr, 1, found + 1)) {
      hv_object_s record{};
      if (html_tools::hv_get_object_record(found, &record, nullptr) >= 0)
        as_source = (record.flags & HV_OBJECT_FROM_BACKGROUND) == 0;
    }
    if (!as_source) {
      run_add_line(run.log, IV_TYPE_FATAL,
               "Object \"%s\" not referenced as a SRC in any HTML files (background images must be referenced by an "
               "IMG tag)",
               run_name_part(paths[i]));
      ++written;
    }
  }
  // Images that only a private document uses.
  if (!private_images) return written;
  for (int i = 0; i < count; ++i) {
    const char* type = run.project->entry(i)->document_type;
    if (type == nullptr || !(run_same_ignoring_case(type, "COVER") || run_same_ignoring_case(type, "CORRESP"))) continue;
    char image[HV_TARGET_OUT_SIZE];
    for (int start = 0;;) {
      image[0] = 0;
      const int hit = html_tools::hv_check_only_source_for_object(paths[i].c_str(), nullptr, 1, start, image,
                                                                  static_cast<int>(RUN_IMAGE_CLASS));
      // A hit carries ERROR_EOD's top byte and, in the lower 24 bits, the position it was found
      // at. Zero or another top byte ends the search for this document.
      if (hit == 0 || (static_cast<uint32_t>(hit) & 0xFF000000u) != static_cast<uint32_t>(ERROR_EOD)) break;
      run_add_line(run.log, IV_TYPE_ADVISORY,
               "Image \"%s\" is only referenced by a private file (type COVER or CORRESP).  This image will be "
               "disseminated.",
               run_name_part(image));
      ++written;
      // With position 4 in the lower bits the next search starts at 5. The test below ends the
      // loop if the position does not advance, so it cannot run forever.
      const int next = (hit & 0x00FFFFFF) + 1;
      if (next <= start) break;
      start = next;
    }
  }
  return written;
}

int run_finish_own_log(info_view_log* log) {
  // Added before the log is displayed, so that the tab shows the summary too.
  log->add_error_summary(nullptr, -1, -1, -1);
  // Has to come before the lock is taken below, since run_load_icon takes the same mutex.
  HANDLE icon = run_load_icon();
  if (icon == nullptr) {
    mb::internal("project::validate_files", 3, -1);
    return ERROR_CONDITION;
  }
  log->tab_icon = reinterpret_cast<intptr_t>(icon);
  char tab[48];
  project::validation_tab_display display;
  {
    std::lock_guard<std::mutex> hold(run_tab_lock);
    // The fixed text has 19 characters and an int needs at most 11, so the 48 bytes are enough.
    // Numbering under the lock gives two runs at the same time different tabs.
    std::snprintf(tab, sizeof tab, "Project Validation %d", run_tab_counter++);
    display = run_tab_display;
  }
  // Called after the lock is released, so a display may itself use functions that take it.
  const int shown = display(log, tab);
  return shown < 0 ? shown : 0;
}

int run_run_validation(run_run_s& run, std::vector<int>& items, bool private_images) {
  // A copy of the table, so the begin notices, the files and the end notices of this run all work
  // with the same set of slots.
  const std::vector<validator_entry_s> slots = validation_detail::snapshot();
  const int count = run.project->entry_count();
  int listed = 0;
  uint64_t bytes = 0;
  for (int index : items) {
    if (index < 0) break;
    ++listed;
    // An index past the table adds no bytes but still counts as listed. The loop over the entries
    // stops when it reaches it.
    if (index < count) bytes += run.project->entry(index)->size;
  }
  // 4.
  if (run.report != nullptr) {
    int phase = 0, phases = 0;
    run.report->get_phase_data(&phase, &phases);
    // Added to the phases already there, so a caller's progress keeps its own: 3 phases and 7
    // listed entries give 10.
    run.report->set_number_of_phases(phases + listed);
    if (bytes > RUN_SHOW_AT_ONCE_BYTES) run.report->create_now();
  }
  // 5.
  if (const int result = run_notify(slots, VALIDATE_RUN_BEGINS); result < 0) return result;
  // 6.
  int counter = 1;
  for (int n = 0; n < listed; ++n) {
    const int index = items[static_cast<size_t>(n)];
    if (index >= count) {
      mb::internal("project::validate_files", 2, index);
      // Leaves the loop over the entries alone; the cross-reference check and the end notices
      // still follow.
      break;
    }
    const pdb_entry_s& entry = *run.project->entry(index);
    // A virtual entry is passed over without a line and without advancing the counter shown in the
    // progress message.
    if (entry.flags & PDB_FLAG_VIRTUAL) continue;
    int completed = 0;
    // A severe result leaves at once: the validators get no end notice and no cross-reference
    // check is made.
    if (const int result = run_validate_entry(run, slots, entry, counter, listed, &completed); result < 0) return result;
    if (completed > 0) ++counter;
    else run_add_line(run.log, IV_TYPE_ADVISORY, "No validator available for file: %s", run_name_part(run_qualified(run.project, entry.name)));
  }
  // 7.
  if ((support::app()->flags & RUN_EDGAR_FILING_MODE) && run.last != ERROR_CANCEL) {
    if (const int rc = run_add_line(run.log, IV_TYPE_INFO, "%s", "File Cross Reference Check:"); rc < 0) return rc;
    // Relative to the indent in force, so the findings stand at 10 in a run's own log and at 5 in
    // a caller's log that has no indent. The heading above is written before the change.
    run.log->indent += 5;
    const int written = run_cross_reference_check(run, private_images);
    // Works because nothing was written since the heading, which is therefore still the last line
    // of the log.
    if (written == 0) run.log->append_string(" OK");
    run.log->indent -= 5;
  }
  // 8.
  if (const int result = run_notify(slots, VALIDATE_RUN_ENDS); result < 0) return result;
  // 9.
  if (run.last == ERROR_CANCEL) run_add_line(run.log, IV_TYPE_INFO, "%s", "**** CANCELED VALIDATION ****");
  return 0;
}

}  // namespace

namespace project {

HANDLE validation_icon() { return run_load_icon(); }

int display_validation_tab(info_view_log* log, const char* tab_name) {
  project::validation_tab_display display;
  {
    std::lock_guard<std::mutex> hold(run_tab_lock);
    display = run_tab_display;
  }
  return display(log, tab_name);
}

void set_validation_tab_display(validation_tab_display display) {
  std::lock_guard<std::mutex> hold(run_tab_lock);
  // Null is replaced here, so the stored pointer can be called without a test.
  run_tab_display = display != nullptr ? display : run_display_in_pane;
}

int validate_files(const int* items, info_view_log* log, progress* report, int private_image_check,
                   uint32_t flags) {
  // 1.
  pdb_class* open = get_pdb_class();
  if (open == nullptr || !mem::is_allocated(&open->entries)) return ERROR_SOFT;
  // 2.
  std::vector<int> list;
  // Decided by the null pointer and not by the number of entries: a list holding just -1 is an
  // empty partial run.
  const bool whole = items == nullptr;
  if (whole) {
    for (int i = 0; i < open->entry_count(); ++i) list.push_back(i);
  } else {
    for (const int* at = items; *at >= 0; ++at) list.push_back(*at);
  }
  // The end mark that the counting loop of run_run_validation stops at.
  list.push_back(-1);
  // 3.
  std::unique_ptr<info_view_log> own;
  if (log == nullptr) {
    // Owned here, so the log is freed on every return. If the run ends with a severe result, that
    // happens before a tab is made and its lines are not shown.
    own = std::make_unique<info_view_log>();
    log = own.get();
    log->tab_icon = 0;
    const char* file = open->current_name;
    run_add_line(log, IV_TYPE_INFO, "Validate Complete Project for: %s", run_name_part(file ? file : ""));
    log->indent = 5;
  } else if (!info_view_log::is_valid_class(log)) {
    return ERROR_PARAMETER;
  }
  run_run_s run{open, log, report, flags, whole};
  if (const int result = run_run_validation(run, list, private_image_check != 0); result < 0) return result;
  // 10.
  if (!own) return 0;
  // Back to the left edge, so the summary is not indented like the lines of the entries.
  log->indent = 0;
  return run_finish_own_log(log);
}

}  // namespace project
