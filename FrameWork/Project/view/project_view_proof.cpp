// Proofing the project: every entry's file into one proof page
// "pp_proof.htm" in the project's folder, with the project's properties on
// its cover and headers, shown in the browser the function names.
#include <cstdio>
#include <string>
#include <vector>

#include "FrameWork/Frame/views/edit_manager.h"
#include "FrameWork/InfoView/log/info_view_log.h"
#include "FrameWork/Print/proof/proof.h"
#include "FrameWork/Project/database/pdb_class.h"
#include "FrameWork/Project/interface/project_interface.h"
#include "FrameWork/Project/interface/project_record.h"
#include "FrameWork/Project/validation/project_validation.h"
#include "FrameWork/Project/view/project_view.h"
#include "FrameWork/Project/view/project_view_entry_props.h"
#include "FrameWork/Support/core/app_record.h"
#include "FrameWork/Support/core/mb.h"
#include "FrameWork/Support/core/message_log.h"
#include "FrameWork/Support/core/result_codes.h"
#include "FrameWork/Support/core/result_text_data.h"
#include "FrameWork/Support/files/file_io.h"
#include "FrameWork/Support/files/file_uri.h"
#include "FrameWork/Support/ui/progress.h"

namespace {

// Builds a single proof page from the files of the project's entries and opens it in a browser.
// file_launch lets a project hook take over first, then prepares one proof object: output file,
// options, cover texts. The loop lends that object each entry's document and texts in turn, so its
// name, description and comments change from entry to entry. Entries that can't be opened or
// proofed are logged and counted, and the log is shown only after the page has been launched.
constexpr uint64_t PROOF_RUN_OPTIONS = 0x0800000028E00000ull;
// Bits 8 to 19 and 32 to 49 are what a run may store in the project. The mask shares no bit with
// PROOF_RUN_OPTIONS, so the options forced on every run are not saved.
constexpr uint64_t PROOF_KEPT_OPTIONS = 0x0003FFFF000FFF00ull;

// The unsigned comparison splits negative results into two grades: -1 is 0xFFFFFFFF and severe,
// while 0x80000005 is negative but not severe.
bool proof_run_is_severe(int result) { return static_cast<uint32_t>(result) >= 0xC0000000u; }

const char* proof_run_text(const char* text) { return text != nullptr ? text : ""; }

// The system text is looked up by the low 16 bits alone, so 0x80070005 is looked up as 5. Without
// a text, the fallback shows the whole code in hex.
std::string proof_run_error_text(int code) {
  const char* text = support::result_text::system_error_text(static_cast<int>(static_cast<uint32_t>(code) & 0xFFFF));
  if (text != nullptr && text[0] != 0) return text;
  char fallback[32];
  std::snprintf(fallback, sizeof fallback, "Error 0x%08X", static_cast<uint32_t>(code));
  return fallback;
}

}  // namespace

int project_view::file_launch(int function_id) {
  if (project == nullptr) return ERROR_CONDITION;
  HINSTANCE strings = project_view_resources::instance();
  // 1.
  if (project->hooks.file_launch != nullptr) {
    char id[16];
    std::snprintf(id, sizeof id, "%d", function_id);
    // Only an answer of 1 goes on to the proof below; any other value, 0 included, becomes the
    // result of the call.
    const int answer = project->hooks.file_launch(id);
    if (answer != 1) return answer;
  }
  // 2.
  std::vector<char> base(2 * PDB_PATH_SIZE);
  project->get_base_path(base.data());
  const std::string folder = base.data();
  // 3.
  proof run;
  // No separator is added here, so the folder has to end with one. With an empty folder the
  // destination stays as the proof object set it.
  if (!folder.empty()) std::snprintf(run.destination, sizeof run.destination, "%spp_proof.htm", folder.c_str());
  if (const int created = run.use_default_outfile(nullptr); created < 0) {
    mb::ok(strings, 2141, proof_run_error_text(created).c_str());
    return created;
  }
  // 4.
  run.browser_function = function_id;
  run.options |= PROOF_RUN_OPTIONS | project->proof_options;
  const char* parameters = project::app()->c_function_params;
  // Decides near the end whether the options are stored: a launch with function parameters leaves
  // the project's saved options as they were.
  const bool has_parameters = parameters != nullptr && parameters[0] != 0;
  run.load_menu_function_parameter(nullptr);
  if (const int asked = run.run_options(nullptr, nullptr, 1); asked < 0) return asked;
  // 5.
  run.name = proof_run_text(project->properties[0]);
  run.description = proof_run_text(project->properties[1]);
  run.job = proof_run_text(project->properties[3]);
  run.client = proof_run_text(project->properties[4]);
  run.client_id = proof_run_text(project->properties[5]);
  run.agent = proof_run_text(project->properties[6]);
  run.manager = proof_run_text(project->properties[7]);
  run.revisions = proof_run_text(project->properties[8]);
  run.comments = proof_run_text(project->properties[9]);
  // Taken before the loop, which overwrites name, description and comments with those of each
  // entry.
  run.project_name = run.name;
  run.project_description = run.description;
  run.project_revision = run.revisions;
  run.project_comments = run.comments;
  if (const int started = run.start_project_proof(); started < 0) return started;
  // 6.
  const std::string project_file = proof_run_text(project->mapped_data::get_filename());
  info_view_log proof_log;
  proof_log.add_printf(1u, "Proof Project for %s", project_file.c_str());
  proof_log.indent = 5;
  progress window;
  window.create("Proof Project", 1000, nullptr, nullptr);
  run.progress = &window;
  // 7.
  int errors = 0;
  run.file_count = project->entry_count();
  for (int i = 0; i < project->entry_count(); ++i) {
    const pdb_entry_s* entry = project->entry(i);
    const std::string name = proof_run_text(entry->name);
    std::vector<char> full(2 * PDB_PATH_SIZE);
    int flags = 0;
    file::qualify_url(folder.c_str(), name.c_str(), full.data(), &flags, static_cast<int>(full.size()));
    edit_access access;
    int status = 0;
    mapped_data* document = access.access_file(full.data(), &status, 16);
    if (document == nullptr) {
      proof_log.add_printf(4u, "Unable to access file: %s", full.data());
      ++errors;
      continue;
    }
    // Both kinds of slash count: "docs/a.htm" gives "a.htm", and a name without a slash is used
    // whole.
    const size_t cut = name.find_last_of("/\\");
    const std::string part = cut == std::string::npos ? name : name.substr(cut + 1);
    run.name = part.c_str();
    run.full_name = full.data();
    run.type = proof_run_text(entry->document_type);
    run.description = proof_run_text(entry->description);
    run.comments = proof_run_text(entry->comment);
    run.section_name = proof_run_text(entry->edit_status);
    const int proofed = run.proof_file(document);
    access.release_file();
    // A severe result abandons the remaining entries but still reaches wrap_up. A milder negative
    // one costs only this entry, and the loop goes on.
    if (proof_run_is_severe(proofed)) break;
    if (proofed < 0) {
      proof_log.add_printf(2u, "No proof viewer for: %s", full.data());
      ++errors;
    }
  }
  // The loop left the last entry's file name here, taken from a string that ended with its
  // iteration; the project's name has to be back before wrap_up.
  run.name = proof_run_text(project->properties[0]);
  // 8.
  const int wrapped = run.wrap_up();
  window.destroy();
  // The proof object was declared before the window and outlives it, so the pointer is cleared on
  // every path from here.
  run.progress = nullptr;
  if (proof_run_is_severe(wrapped)) return wrapped;
  // 9.
  if (run.output_file != INVALID_HANDLE_VALUE) {
    // Closed before the launch, so the browser opens a file that this handle no longer holds; the
    // handle is then marked invalid against a second use.
    file::close(run.output_file);
    run.output_file = INVALID_HANDLE_VALUE;
  }
  run.launch_file(run.destination);
  // 10.
  if (!has_parameters) project->proof_options = run.options & PROOF_KEPT_OPTIONS;
  // 11.
  if (errors > 0) {
    project::display_validation_tab(&proof_log, "Proof Project");
    mb::ok(strings, 2142);
  }
  return 0;
}
