// Proofs: one HTML file that shows a document, or every document of a
// project, as it will print, for a web browser. A view constructs a `proof`
// on its stack, fills its public texts and drives it in a fixed order:
// use_default_outfile, load_menu_function_parameter, run_options,
// start_project_proof (projects), proof_file per document, wrap_up,
// launch_file. The static members keep the process-wide browser table.
#pragma once
#include <cstdint>
#include <string>

#include "FrameWork/Support/core/parameter.h"
#include "FrameWork/Support/core/string_pool.h"
#include "Platform/win_types.h"
#include "Platform/win/win_defs.h"

class mapped_data;
class progress;
class log;
class text_buffer;

// The options word. Bits 8-19 and 32-49 are the user's choices.
constexpr uint64_t PRF_PROJECT = 0x1;
constexpr uint64_t PRF_DEFAULT_OUTFILE = 0x10;
constexpr uint64_t PRF_DESTINATION_OUTFILE = 0x20;
constexpr uint64_t PRF_ADD_COVER_PAGE = 0x100;
constexpr uint64_t PRF_ADD_FILE_HEADER = 0x200;
constexpr uint64_t PRF_ADD_PAGE_HEADER = 0x400;
constexpr uint64_t PRF_SHOW_HTML_REVISIONS = 0x800;
constexpr uint64_t PRF_ADD_SUMMARY = 0x1000;
constexpr uint64_t PRF_HIDE_CCCS = 0x2000;
constexpr uint64_t PRF_HIDE_CIKS = 0x4000;
constexpr uint64_t PRF_HIDE_EDGAR_TAGS = 0x8000;
constexpr uint64_t PRF_HIDE_OPTIONAL_DATA = 0x10000;
constexpr uint64_t PRF_PAGE_BREAK_BEFORE_TAG = 0x20000;
constexpr uint64_t PRF_SHOW_REVISION_TAGS = 0x40000;
constexpr uint64_t PRF_SHOW_DELETIONS = 0x80000;
constexpr uint64_t PRF_AVAIL_COVER = 0x100000;
constexpr uint64_t PRF_AVAIL_FILE_HEADER = 0x200000;
constexpr uint64_t PRF_AVAIL_PAGE_HEADER = 0x400000;
constexpr uint64_t PRF_AVAIL_HTML_REVISIONS = 0x800000;
constexpr uint64_t PRF_AVAIL_SUMMARY = 0x1000000;
constexpr uint64_t PRF_AVAIL_HIDE_CCCS = 0x2000000;
constexpr uint64_t PRF_AVAIL_HIDE_CIKS = 0x4000000;
constexpr uint64_t PRF_AVAIL_HIDE_EDGAR_TAGS = 0x8000000;
constexpr uint64_t PRF_CCCS_WITH_SUMMARY = 0x10000000;
constexpr uint64_t PRF_AVAIL_PAGE_BREAK_BEFORE = 0x20000000;
constexpr uint64_t PRF_AVAIL_XBRL = 0x40000000;
constexpr uint64_t PRF_AVAIL_SELECT_PRESENTATIONS = 0x80000000ull;
constexpr uint64_t PRF_SHOW_XBRL_DOCUMENTATION = 0x100000000ull;
constexpr uint64_t PRF_SHOW_XBRL_CALCULATIONS = 0x200000000ull;
constexpr uint64_t PRF_SHOW_XBRL_ACTUAL_FACTS = 0x400000000ull;
constexpr uint64_t PRF_SELECT_PRESENTATIONS = 0x800000000ull;
constexpr uint64_t PRF_FORM13F_SHOW_ZEROS = 0x8000000000ull;
constexpr uint64_t PRF_FORM13F_SHOW_FULL_TEXT = 0x10000000000ull;
constexpr uint64_t PRF_SHOW_REVISION_MARKERS = 0x20000000000ull;
constexpr uint64_t PRF_ADD_IXBRL_MARKERS = 0x40000000000ull;
constexpr uint64_t PRF_EMBED_IMAGES = 0x80000000000ull;
constexpr uint64_t PRF_NPORT_SEC_STYLE = 0x100000000000ull;
constexpr uint64_t PRF_NPORT_SEC_STYLE_INDENTS = 0x200000000000ull;
constexpr uint64_t PRF_NPORT_THIRD = 0x400000000000ull;
constexpr uint64_t PRF_MIMIC_SEC_ARCHIVE = 0x1000000000000ull;
constexpr uint64_t PRF_AVAIL_MIMIC = 0x10000000000000ull;
constexpr uint64_t PRF_AVAIL_FORM13F = 0x400000000000000ull;
constexpr uint64_t PRF_AVAIL_TEXT_REVISIONS = 0x800000000000000ull;
constexpr uint64_t PRF_KEEP_UNOFFERED = 0x1000000000000000ull;
constexpr uint64_t PRF_AVAIL_NPORT = 0x2000000000000000ull;
constexpr uint64_t PRF_AVAIL_IXBRL = 0x4000000000000000ull;
// Every user choice: bits 8 to 19 and 32 to 49.
constexpr uint64_t PRF_USER_BITS = 0x3FFFF000FFF00ull;
// What the text edit window and the project view offer.
constexpr uint64_t PRF_TEXT_VIEW_AVAILABLE = 0x0800000028600000ull;
constexpr uint64_t PRF_PROJECT_VIEW_AVAILABLE = 0x0800000028E00000ull;

// run_flags
constexpr uint32_t PRF_RUN_HAS_PARAMETERS = 0x1;
constexpr uint32_t PRF_RUN_LOADED = 0x2;
constexpr uint32_t PRF_RUN_SILENT = 0x4;
constexpr uint32_t PRF_RUN_NO_QUERY = 0x8;
constexpr uint32_t PRF_RUN_DO_NOT_LAUNCH = 0x40;

// total_markers
constexpr uint32_t PRF_MARKER_CONTENT_PAGES = 0x1;
constexpr uint32_t PRF_MARKER_PROOF_PAGES = 0x2;

// doctype_kind
constexpr uint32_t PRF_DOCTYPE_MODE_MASK = 0xF;
constexpr uint32_t PRF_DOCTYPE_MODE_DIFFERS = 0x10000000;
constexpr uint32_t PRF_DOCTYPE_TEXT_DIFFERS = 0x20000000;

// The browser functions: "Proof to" A-E and "Send to" A-E.
constexpr int FILE_LAUNCH_A = 11243, FILE_LAUNCH_E = 11247;
constexpr int FILE_SEND_A = 11352, FILE_SEND_E = 11356;
constexpr int FILE_SEND_UPLOAD = 11361;

// The placeholder line every proof head starts with; wrap_up writes the
// proof's DOCTYPE over it.
constexpr int PROOF_DOCTYPE_PLACEHOLDER_SIZE = 108;
extern const char PROOF_DOCTYPE_PLACEHOLDER[];

// One browser location.
struct proof_browser_s {
  char name[128];
  char path[260];
  int32_t flags;
  char menu_text[128];
};
constexpr int PROOF_BROWSER_COUNT = 5;

// What proof_file hands a module that proofs its own file type, through
// proof_create_html's options argument; the proof address is cleared after
// the call.
class proof;
struct proof_module_request_s {
  uint64_t options;
  proof* running;
};

class proof : public parameter {
 public:
  proof();
  ~proof();
  proof(const proof&) = delete;
  proof& operator=(const proof&) = delete;

  int load_menu_function_parameter(const char* text);
  int has_menu_function_parameter() const { return (run_flags & PRF_RUN_HAS_PARAMETERS) ? 1 : 0; }
  int load_user_templates();
  int run_options(const char* dialog_template, HINSTANCE module, int mode);
  int use_default_outfile(const char* document_path);
  int want_summary() const { return (options & PRF_AVAIL_SUMMARY) && (options & PRF_ADD_SUMMARY) ? 1 : 0; }
  int want_hide_protected_data() const { return (options & PRF_HIDE_CCCS) ? 1 : 0; }
  int want_hide_optional_data() const { return (options & PRF_HIDE_OPTIONAL_DATA) ? 1 : 0; }
  int start_project_proof();
  int proof_file(mapped_data* document);
  int wrap_up();
  int launch_file(const char* file);
  int send_file(const char* file);
  int send_file_check_status(mapped_data* document);
  // The proof's variables put into a text. The buffer form needs room for
  // whatever the variables grow to; the string form has no such limit.
  int process_string(const char* text, char* result);
  int process_string(const char* text, std::string* result);

  // Browser locations and the proof popup (process-wide).
  static int load_browser_locations();
  static int load_browser_location(const char* text, proof_browser_s* entry);
  static int is_browser_available(int function);
  static int get_browser_path(int function, char* path, int* flags = nullptr);
  static int get_browser_name(int function, char* name);
  static int launch_popup(const win::POINT* point);
  static int release_popup();
  // The entry of a browser function (0 to 4), or -1.
  static int browser_index(int function);
  // The table itself, for the option pages and the tests.
  static proof_browser_s* browser_table();
  // Forgets the table so that the next call loads it again.
  static void reset_browser_table();
  // The three folders detection looks in: the program folder ("/opt/"), the
  // system programs ("/usr/bin/") and the user's own ("~/.local/bin/"). An
  // empty text restores the default; each ends with '/'.
  static void set_browser_folders(const char* programs, const char* system, const char* local);
  // The menu texts of entry i as the popup gives them: the "Proof to" text
  // with its key text, and the "Send to" copy.
  static void popup_texts(int index, std::string* proof_text, std::string* send_text);

  // Writers (public for the module writers and the tests).
  int write_project_cover();
  int write_file_header();
  int write_page_header(std::string* buffer);
  int write_single_file_header(mapped_data* document);
  int write_single_file_footer();
  void load_default_info(mapped_data* document);
  int write_total_proof_pages();
  int proof_text(mapped_data* document);
  int calculate_pages_text(mapped_data* document);
  int calculate_pages_html(mapped_data* document);
  int proof_html(mapped_data* document);
  int proof_html_mimic(mapped_data* document);
  int write_sec_mimic_header(mapped_data* document);
  int write_sec_mimic_footer();
  static int is_edgar_tag(const char* text);

  // Which writer expands a template.
  enum template_writer { TW_COVER, TW_FILE_HEADER, TW_PAGE_HEADER };
  // Expands the placeholders of a template into `out` for that writer.
  void expand_template(const char* source, template_writer writer, std::string* out,
                       const char* heading = nullptr);

  uint32_t run_flags = 0;
  class progress* progress = nullptr;
  class log* log = nullptr;
  const char* name = nullptr;
  const char* description = nullptr;
  const char* job = nullptr;
  const char* client = nullptr;
  const char* client_id = nullptr;
  const char* agent = nullptr;
  const char* manager = nullptr;
  const char* revisions = nullptr;
  const char* comments = nullptr;
  const char* type = nullptr;
  const char* section_name = nullptr;
  const char* project_name = nullptr;
  const char* project_description = nullptr;
  const char* project_revision = nullptr;
  const char* project_comments = nullptr;
  const char* modified_time = nullptr;
  const char* full_name = nullptr;
  const char* submission = nullptr;
  const char* period = nullptr;
  xStringPool* user_fields = nullptr;
  xStringPool* extra_fields = nullptr;
  const char* cover_template = nullptr;
  const char* no_cover_template = nullptr;
  const char* file_header_template = nullptr;
  const char* page_header_template = nullptr;
  const char* html_heading_template = nullptr;
  char destination[4096] = {};
  HANDLE output_file = INVALID_HANDLE_VALUE;
  uint64_t options = 0;
  int32_t column_limit = 0;
  int32_t option_value = 0;
  int32_t file_count = 1;
  int32_t browser_function = 0;
  int32_t compatibility_meta = 0;
  char run_date[128] = {};
  char modified_time_text[128] = {};
  int32_t proof_page = 0;
  int32_t file_page = 0;
  int32_t file_pages = 0;
  int32_t files_written = 0;
  uint32_t total_markers = 0;
  char doctype_text[256] = {};
  uint32_t doctype_kind = 0;

 private:
  int write_out(const std::string& text);
  void fill_run_date();
  std::string template_text(const char* user, const char* resource, int* result);
  std::string parameter_text;     // the loaded parameters, which the base reads
  std::string info_texts[4];      // the default project texts
  std::string template_texts[5];  // the user templates' texts
};

namespace proof_resources {
// The HTML template resource of that name, or null (the error reported).
const char* find(const char* name);
}  // namespace proof_resources
