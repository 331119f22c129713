// The "Review" script functions: "CompareHTMLCreateMerged" writes the INS/DEL
// marked comparison of two files, "NormalizeRevisionCode" gives a text with
// R tags for its INS/DEL marks; the difference-walking functions check their
// parameters and answer that they are not supported.
#include <filesystem>
#include <memory>
#include <string>
#include <system_error>

#include "FrameWork/Review/diff/html_diff.h"
#include "FrameWork/Review/module/review.h"
#include "FrameWork/Review/revision/html_revision.h"
#include "FrameWork/Support/core/result_codes.h"
#include "FrameWork/Support/core/string_pool.h"
#include "FrameWork/Support/documents/mapped_data.h"
#include "FrameWork/Support/files/cloud.h"
#include "FrameWork/Support/script/script.h"
#include "FrameWork/Support/script/script_call.h"

namespace {

constexpr int kPathSize = 4096;
// Read-only, and read-only again when the first open is refused.
constexpr uint64_t kSourceMapFlags = 0x18;

// The five option words in the order the functions take them.
struct review_options_s {
  int case_changes = 0, spacing_changes = 0, style = 0, entities = 0, tags = 0;
};

int read_options(script* owner, sp_call_s* call, int* n, review_options_s* options) {
  for (int* word : {&options->case_changes, &options->spacing_changes, &options->style, &options->entities,
                    &options->tags})
    if (const int rc = owner->get_optional_parameter(call, n, word); rc < 0) return rc;
  return owner->check_last_parameter(call, *n);
}

int read_path(script* owner, sp_call_s* call, int* n, char* path) {
  const int rc = owner->get_parameter(call, n, path, kPathSize);
  return rc < 0 ? rc : 0;
}

// The result names one of the files compared (by device and inode): writing
// it would change a source.
bool names_a_source(const char* result, const char* base, const char* revised) {
  std::error_code error;
  for (const char* source : {base, revised})
    if (std::filesystem::equivalent(result, source, error) && !error) return true;
  return false;
}

// The comparison of two files, marked with INS and DEL, written whole into
// the result file (or not at all); 0 or the first error.
int create_merged(script* owner, const char* base_path, const char* revised_path, const char* result_path,
                  const review_options_s& options) {
  auto diff = std::make_unique<html_diff>();
  diff->detect_case_changes = options.case_changes;
  diff->detect_spacing_changes = options.spacing_changes;
  diff->compare_style = options.tags == 1 ? 0 : options.style;
  diff->compare_entities = options.entities;
  diff->compare_tags = options.tags;
  if (names_a_source(result_path, base_path, revised_path)) return ERROR_PARAMETER;
  mapped_data base, revised;
  if (const int rc = base.map_file(base_path, kSourceMapFlags); rc < 0) return rc;
  if (const int rc = revised.map_file(revised_path, kSourceMapFlags); rc < 0) return rc;
  diff->quiet = 1;
  if (const int rc = diff->build_differences(&base, &revised, owner->progress_state.object); rc < 0) return rc;
  std::string merged;
  if (const int rc = diff->create_output(html_diff::OUTPUT_MARKED, &merged); rc < 0) return rc;
  return file_cloud::save_whole_file(result_path, merged.data(), merged.size());
}

int return_code(script* owner, sp_call_s* call, int code) {
  return owner->set_return_value(call, static_cast<uint32_t>(code));  // a result code is a dword
}

// A failure is the result and the script's last error too.
int answer_code(script* owner, sp_call_s* call, int code) {
  if (code < 0) owner->set_last_error(code);
  return return_code(owner, call, code);
}

}  // namespace

namespace review {

int sk_compare_html_create_merged(script* owner, sp_call_s* call) {
  int n = 0;
  char base[kPathSize] = {}, revised[kPathSize] = {}, result[kPathSize] = {};
  review_options_s options;
  for (char* path : {base, revised, result})
    if (const int rc = read_path(owner, call, &n, path); rc < 0) return rc;
  if (const int rc = read_options(owner, call, &n, &options); rc < 0) return rc;
  return answer_code(owner, call, create_merged(owner, base, revised, result, options));
}

int sk_compare_html_get_first_difference(script* owner, sp_call_s* call) {
  int n = 0;
  char base[kPathSize] = {}, revised[kPathSize] = {};
  review_options_s options;
  for (char* path : {base, revised})
    if (const int rc = read_path(owner, call, &n, path); rc < 0) return rc;
  if (const int rc = read_options(owner, call, &n, &options); rc < 0) return rc;
  return return_code(owner, call, ERROR_FUNCTION_NOT_SUPPORTED);
}

int sk_compare_html_get_next_difference(script* owner, sp_call_s* call) {
  int n = 0;
  void* handle = nullptr;
  if (const int rc = owner->get_parameter(call, &n, &handle); rc < 0) return rc;
  if (const int rc = owner->check_last_parameter(call, n); rc < 0) return rc;
  if (script_find_hdiff_object(owner, handle) == nullptr) return answer_code(owner, call, INVALID_HANDLE);
  return return_code(owner, call, ERROR_FUNCTION_NOT_SUPPORTED);
}

// A failure of the normalisation gives the text back unchanged, with the
// failure as the script's last error.
int sk_normalize_revision_code(script* owner, sp_call_s* call) {
  int n = 0, error = 0;
  const char* text = owner->get_parameter_as_astring(call, &n, &error);
  if (error < 0) return error;
  if (const int rc = owner->check_last_parameter(call, n); rc < 0) return rc;
  xStringPool pool{"NormalizeRevisionCode"};
  if (const int rc = pool.append_string(text ? text : "", -1); rc < 0) {
    owner->set_last_error(rc);
    return owner->set_return_value(call, text ? text : "");
  }
  html_revision revision;
  if (const int rc = revision.normalize_to_r_tags(&pool, nullptr); rc < 0) owner->set_last_error(rc);
  return owner->set_return_value(call, pool.get_string_pointer(0), pool.get_pool_size());
}

}  // namespace review
