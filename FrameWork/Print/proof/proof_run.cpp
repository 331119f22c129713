// A proof run: construction, the menu-function parameters, the user
// templates, the output file, the options, documents appended by file type,
// the finishing DOCTYPE and totals, and launching or sending the result.
#include <cstdio>
#include <cstring>
#include <memory>
#include <string>
#include <vector>

#include "FrameWork/Print/print/print.h"
#include "FrameWork/Print/print/print_strings.h"
#include "FrameWork/Print/proof/proof.h"
#include "FrameWork/Print/proof/proof_detail.h"
#include "FrameWork/Print/proof/proof_options.h"
#include "FrameWork/Support/core/app_control.h"
#include "FrameWork/Support/core/app_record.h"
#include "FrameWork/Support/core/dll_control.h"
#include "FrameWork/Support/core/function_response.h"
#include "FrameWork/Support/core/mb.h"
#include "FrameWork/Support/core/result_codes.h"
#include "FrameWork/Support/core/template_data.h"
#include "FrameWork/Support/core/trace_log.h"
#include "FrameWork/Support/documents/mapped_data.h"
#include "FrameWork/Support/files/file_copy.h"
#include "FrameWork/Support/files/file_io.h"
#include "FrameWork/Support/files/file_path.h"
#include "FrameWork/Support/strings/date_format.h"
#include "FrameWork/Support/strings/date_zone.h"
#include "FrameWork/Support/ui/progress.h"
#include "Platform/process.h"

namespace {

// The parameters of the user bits, in the order they are applied.
struct bit_parameter_s {
  const char* name;
  uint64_t bit;
};
const bit_parameter_s bit_parameters[] = {
    {"AddCoverPage", PRF_ADD_COVER_PAGE},
    {"AddFileHeader", PRF_ADD_FILE_HEADER},
    {"AddPageHeader", PRF_ADD_PAGE_HEADER},
    {"ShowHTMLRevisions", PRF_SHOW_HTML_REVISIONS},
    {"AddSummary", PRF_ADD_SUMMARY},
    {"HideCCCs", PRF_HIDE_CCCS},
    {"HideCIKs", PRF_HIDE_CIKS},
    {"HideEDGARTags", PRF_HIDE_EDGAR_TAGS},
    {"HideOptionalData", PRF_HIDE_OPTIONAL_DATA},
    {"PageBreakBeforeTag", PRF_PAGE_BREAK_BEFORE_TAG},
    {"ShowRevisionTags", PRF_SHOW_REVISION_TAGS},
    {"ShowDeletions", PRF_SHOW_DELETIONS},
    {"ShowXBRLDocumentation", PRF_SHOW_XBRL_DOCUMENTATION},
    {"ShowXBRLCalculations", PRF_SHOW_XBRL_CALCULATIONS},
    {"ShowXBRLActualFacts", PRF_SHOW_XBRL_ACTUAL_FACTS},
    {"SelectPresentations", PRF_SELECT_PRESENTATIONS},
    {"Form13FShowZeros", PRF_FORM13F_SHOW_ZEROS},
    {"Form13FShowFullText", PRF_FORM13F_SHOW_FULL_TEXT},
    {"ShowRevisionMarkers", PRF_SHOW_REVISION_MARKERS},
    {"AddiXBRLMarkers", PRF_ADD_IXBRL_MARKERS},
    {"EmbedImages", PRF_EMBED_IMAGES},
};

struct user_template_s {
  const char* parameter;
  const char* default_file;
  const char* failure;
};
const user_template_s user_templates[5] = {
    {"CoverPage", "ProofCoverPage.htm", "Failed to load Cover Page (%08X): %s"},
    {"NoCoverPage", "ProofNoCoverPage.htm", "Failed to load No Cover Page (%08X): %s"},
    {"FileHeader", "ProofFileHeader.htm", "Failed to load File Header (%08X): %s"},
    {"PageHeader", "ProofPageHeader.htm", "Failed to load Page Header (%08X): %s"},
    {"HTMLHeading", "ProofHTMLHeading.htm", "Failed to load HTML Heading (%08X): %s"},
};

constexpr int CREATE_FLAGS = file::FO_WRITE | file::FO_SHARE_READ;  // 17

const char TRANSITIONAL[] = "<!DOCTYPE HTML PUBLIC \"-//W3C//DTD HTML 4.01 Transitional//EN\">";
const char STRICT[] = "<!DOCTYPE HTML PUBLIC \"-//W3C//DTD HTML 4.01 Strict//EN\">";

bool read_file(const char* name, std::string* text) {
  int result = 0;
  HANDLE handle = file::open(name, file::FO_READ | file::FO_NO_ERROR_REPORT, &result);
  if (handle == INVALID_HANDLE_VALUE) return false;
  const bool ok = proof_detail::read_whole(handle, text);
  file::close(handle);
  return ok;
}

// The current menu-function parameter text of the application, or null.
const char* current_parameters() {
  const dll_control_s* record = support::app();
  return record ? record->c_function_params : nullptr;
}

HANDLE create_output(const char* path, int* result) {
  // The browser reads the proof while it is still open: write it in place.
  file::stream_creates in_place;
  return file::create(path, CREATE_FLAGS, result);
}

void start_program(const std::string& program, const std::string& file) {
  uint32_t id = 0;
  platform::start_process(program.c_str(), {program, file}, INVALID_HANDLE_VALUE, &id);
}

}  // namespace

proof::proof() { load_user_templates(); }

proof::~proof() {
  if ((options & (PRF_DEFAULT_OUTFILE | PRF_DESTINATION_OUTFILE)) && output_file != INVALID_HANDLE_VALUE)
    file::close(output_file);
}

int proof::load_menu_function_parameter(const char* text) {
  if (run_flags & PRF_RUN_LOADED) return 0;
  run_flags |= PRF_RUN_LOADED;
  if (!text) text = current_parameters();
  if (!text) return 0;
  std::string trimmed(text);
  const size_t first = trimmed.find_first_not_of(" \t\r\n");
  if (first == std::string::npos) return 0;
  trimmed = trimmed.substr(first, trimmed.find_last_not_of(" \t\r\n") - first + 1);
  parameter_text = trimmed;
  set_parameter_string(parameter_text.c_str());
  if (parameter_text.find(':') != std::string::npos) run_flags |= PRF_RUN_HAS_PARAMETERS;
  if (is_silent()) run_flags |= PRF_RUN_SILENT;
  if (is_no_query()) run_flags |= PRF_RUN_NO_QUERY;
  char value[4096] = {};
  if (get_parameter("Destination", value, sizeof value, nullptr) >= 0 && value[0])
    std::strcpy(destination, value);
  if (is_parameter_true("DoNotLaunch")) run_flags |= PRF_RUN_DO_NOT_LAUNCH;
  if (is_parameter_true("ClearOptions")) options &= ~PRF_USER_BITS;
  for (const bit_parameter_s& entry : bit_parameters) {
    int flag = 0;
    if (get_parameter_as_boolean(entry.name, &flag) < 0) continue;
    if (flag) options |= entry.bit;
    else options &= ~entry.bit;
  }
  load_user_templates();
  return 0;
}

int proof::load_user_templates() {
  const char** fields[5] = {&cover_template, &no_cover_template, &file_header_template, &page_header_template,
                            &html_heading_template};
  for (int i = 0; i < 5; ++i) {
    *fields[i] = nullptr;
    template_texts[i].clear();
    char file_name[4096] = {};
    if (has_parameters()) get_parameter(user_templates[i].parameter, file_name, sizeof file_name, nullptr);
    int result = 0;
    if (!file_name[0]) {
      char found[template_data::PATH_SIZE] = {};
      result = template_data::get_filename(user_templates[i].default_file, found, nullptr, 0);
      // A default template that is not there is no failure: the built-in one serves.
      if (result < 0) continue;
      std::strcpy(file_name, found);
    }
    if (!read_file(file_name, &template_texts[i])) {
      support::log_print(user_templates[i].failure, static_cast<unsigned>(ERROR_FILE), file_name);
      continue;
    }
    *fields[i] = template_texts[i].c_str();
  }
  return 0;
}

int proof::use_default_outfile(const char* document_path) {
  load_menu_function_parameter(nullptr);
  int code = 0;
  if (!destination[0]) {
    std::string folder;
    char path[file::PATH_BUFFER_SIZE] = {};
    if (document_path && *document_path && !file::is_uri_scheme(document_path) &&
        file::get_path(document_path, path, sizeof path) >= 0 && path[0])
      folder = path;
    char temp[file::PATH_BUFFER_SIZE] = {};
    if (file::get_temp_path(temp) < 0) temp[0] = 0;
    if (folder.empty()) folder = temp;
    if (!folder.empty() && folder.back() != '/' && folder.back() != '\\') folder += '/';
    std::string target = folder + "temp_view.htm";
    output_file = create_output(target.c_str(), &code);
    if (output_file == INVALID_HANDLE_VALUE && temp[0]) {
      target = std::string(temp) + "temp_view.htm";
      output_file = create_output(target.c_str(), &code);
    }
    if (output_file == INVALID_HANDLE_VALUE) return ERROR_FILE | (code & 0xFFFF);
    std::strncpy(destination, target.c_str(), sizeof destination - 1);
    options |= PRF_DEFAULT_OUTFILE;
    return 0;
  }
  output_file = create_output(destination, &code);
  if (output_file == INVALID_HANDLE_VALUE) return ERROR_FILE | (code & 0xFFFF);
  options |= PRF_DESTINATION_OUTFILE;
  return 0;
}

int proof::run_options(const char* dialog_template, HINSTANCE module, int mode) {
  options &= ~0xFull;
  if (mode == 1) options |= PRF_PROJECT;
  prf_options page(dialog_template, module);
  page.release = &proof_dialogs::keep_page;
  page.options = options;
  page.column_limit = column_limit;
  page.option_value = option_value;
  load_browser_locations();
  char name[128] = {};
  std::string caption;
  if (browser_index(browser_function) >= 0 && get_browser_name(browser_function, name) == 0)
    caption = std::string("Proof to ") + name + " Options";
  if (!(run_flags & (PRF_RUN_SILENT | PRF_RUN_NO_QUERY))) {
    const int result = proof_dialogs::open_modal(&page, caption.c_str());
    if (result != 0) return result < 0 ? result : ERROR_CANCEL;
  }
  options = page.options;
  column_limit = page.column_limit;
  option_value = page.option_value;
  return 0;
}

void proof::fill_run_date() {
  if (run_date[0]) return;
  SYSTEMTIME now{};
  date::wapi_get_local_time(&now, 0);
  date::date_to_string(now, run_date, 0x2000011);
}

int proof::start_project_proof() {
  options &= ~0xEull;
  options |= PRF_PROJECT;
  fill_run_date();
  if (options & PRF_AVAIL_COVER) write_project_cover();
  return 0;
}

namespace {

// The progress window of one document when the caller gives none: made
// ("Proofing File", shown only after a second) and used for this document,
// then closed and forgotten.
class document_progress {
 public:
  explicit document_progress(::progress** slot) : slot_(slot) {
    if (*slot_) return;
    own_ = std::make_unique<::progress>();
    if (own_->create("Proofing File", 1000, nullptr, nullptr) < 0) {
      own_.reset();
      return;
    }
    *slot_ = own_.get();
  }
  ~document_progress() {
    if (!own_) return;
    own_->destroy();
    *slot_ = nullptr;
  }
  document_progress(const document_progress&) = delete;
  document_progress& operator=(const document_progress&) = delete;
  bool local() const { return own_ != nullptr; }

 private:
  ::progress** slot_;
  std::unique_ptr<::progress> own_;
};

}  // namespace

int proof::proof_file(mapped_data* document) {
  if (!document) return ERROR_PARAMETER;
  fill_run_date();
  if (!(options & PRF_PROJECT)) load_default_info(document);
  document_progress window(&progress);
  if (progress) {
    progress->set_number_of_phases(file_count);
    progress->set_message("Processing %s...", proof_detail::file_name_part(document->get_filename()).c_str());
  }
  const bool project = (options & PRF_PROJECT) != 0;
  int result = 0;
  switch (document->file_type) {
    case 6401:
    case 11041:
      result = calculate_pages_html(document);
      if (result < 0) return result;
      if (options & PRF_MIMIC_SEC_ARCHIVE) {
        write_sec_mimic_header(document);
        result = proof_html_mimic(document);
        write_sec_mimic_footer();
      } else {
        if (!project) write_single_file_header(document);
        result = proof_html(document);
        if (!project) write_single_file_footer();
      }
      break;
    case 6145:
    case 6162:
      result = calculate_pages_text(document);
      if (result < 0) return result;
      if (!project) write_single_file_header(document);
      result = proof_text(document);
      if (!project) write_single_file_footer();
      break;
    default: {
      file_pages = 1;
      dll_control* module = app_control::get_dll_control_class_for_proof(static_cast<int>(document->file_type));
      if (!module) return ERROR_SOFT;
      write_file_header();
      proof_module_request_s request{options, this};
      result = module->proof_create_html(document, &request);
      request.running = nullptr;
    }
  }
  ++files_written;
  if (progress && !window.local()) progress->set_phase(-1);
  ++proof_page;
  return result;
}

int proof::wrap_up() {
  std::string text;
  if (doctype_kind == 0) {
    text = TRANSITIONAL;
  } else if ((doctype_kind & PRF_DOCTYPE_MODE_DIFFERS) && (doctype_kind & PRF_DOCTYPE_TEXT_DIFFERS)) {
    text.clear();
  } else {
    text = doctype_text;
  }
  if (text.size() >= PROOF_DOCTYPE_PLACEHOLDER_SIZE)
    text = (doctype_kind & PRF_DOCTYPE_MODE_MASK) == 2 ? STRICT : TRANSITIONAL;
  text.resize(PROOF_DOCTYPE_PLACEHOLDER_SIZE, ' ');
  if (output_file != INVALID_HANDLE_VALUE) {
    uint64_t position = 0;
    char head[PROOF_DOCTYPE_PLACEHOLDER_SIZE];
    int done = 0;
    if (file::get_position(output_file, &position, 1) >= 0) {
      if (file::read(output_file, head, sizeof head, &done, uint64_t{0}) >= 0 && done == sizeof head &&
          std::memcmp(head, PROOF_DOCTYPE_PLACEHOLDER, sizeof head) == 0)
        file::write(output_file, text.data(), PROOF_DOCTYPE_PLACEHOLDER_SIZE, 0);
      file::set_position(output_file, position, 1);
    }
  }
  write_total_proof_pages();
  return 0;
}

int proof::launch_file(const char* file) {
  if (run_flags & PRF_RUN_DO_NOT_LAUNCH) return 0;
  std::string target = file ? file : destination;
  if (file::is_file_cloud(target.c_str())) {
    char temp[file::PATH_BUFFER_SIZE] = {};
    if (file::get_temp_path(temp) >= 0) {
      const std::string copy = std::string(temp) + "cloud_proof.htm";
      if (file::copy_file(target.c_str(), copy.c_str()) >= 0) target = copy;
    }
  }
  support::set_function_response("ResultFile", "%s", target.c_str());
  if (current_parameters() && support::is_function_parameter_true("NoLaunch")) return 0;
  char program[4096] = {};
  if (has_parameters()) get_parameter("Target", program, sizeof program, nullptr);
  if (!program[0]) get_browser_path(browser_function, program);
  if (!program[0]) std::snprintf(program, sizeof program, "%s", print::po.proof_shell_path);
  start_program(program[0] ? program : "xdg-open", target);
  return 0;
}

int proof::send_file(const char* file) {
  char program[4096] = {};
  if (get_browser_path(browser_function, program) < 0 || !program[0]) return ERROR_EOD;
  start_program(program, file ? file : "");
  return 0;
}

int proof::send_file_check_status(mapped_data* document) {
  int id = 0;
  const char* path = document ? document->get_filename() : nullptr;
  if (!path || !*path || (document && document->is_untitled()))
    id = print_strings::MSG_SEND_NOT_SAVED;
  else if (document->file.handle != INVALID_HANDLE_VALUE && !(document->file.fo_mode & file::FO_SHARE_READ))
    id = print_strings::MSG_SEND_SHARE_MODE;
  else if (file::is_file_temp_path(path))
    id = print_strings::MSG_SEND_OBJECT_WINDOW;
  if (!id) return 0;
  mb::ok(print_strings::module(), id);
  return ERROR_SOFT;
}
