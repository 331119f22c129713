// file_tools: the assembly of a master made by the include-based split:
// its Include-Text fields bring the segments in and are then dissolved.
#include <cstring>
#include <string>
#include <vector>

#include "FrameWork/Format/fields/html_field.h"
#include "FrameWork/Format/tools/format_base.h"
#include "FrameWork/SGML/core/sgml_access.h"
#include "FrameWork/SGML/core/sgml_code.h"
#include "FrameWork/SGML/core/sgml_field.h"
#include "FrameWork/SGML/core/sgml_field_tokens.h"
#include "FrameWork/Support/core/app_record.h"
#include "FrameWork/Support/core/parameter.h"
#include "FrameWork/Support/core/result_codes.h"
#include "FrameWork/Support/documents/edit_data_exchange.h"
#include "FrameWork/Support/documents/mapped_data.h"
#include "FrameWork/Support/files/folder_list.h"
#include "FrameWork/Tools/files/file_tools.h"
#include "FrameWork/Tools/files/file_tools_pages.h"

namespace {

constexpr uint32_t INCLUDE_ASSEMBLY_HTML_FILE_TYPE = 6401;
constexpr uint32_t INCLUDE_ASSEMBLY_COMMENT = 0x40000001u;
// Appended after the caller's own parameters. DeleteContent false keeps the included text in the
// master, and DeleteFile false leaves the segment files to the recycling step below.
constexpr const char* INCLUDE_ASSEMBLY_REMOVE_OPTIONS =
    " NoQuery: true; Silent: true;  DeleteContent: false; DeleteFile: false;";

// The parameter text the field tool reads, for the length of one call.
class include_assembly_parameters {
 public:
  // Remembers the current pointer, then installs a private, null-terminated copy of the text, so
  // the caller's string need not outlive the constructor.
  explicit include_assembly_parameters(const std::string& text) : kept(format::app()->c_function_params) {
    buffer.assign(text.begin(), text.end());
    buffer.push_back(0);
    format::app()->c_function_params = buffer.data();
  }
  // Runs before buffer is destroyed, so the application record does not point at freed memory,
  // even when the caller returns early.
  ~include_assembly_parameters() { format::app()->c_function_params = kept; }
  // A copy would restore the pointer a second time, possibly while the first object is still in
  // use.
  include_assembly_parameters(const include_assembly_parameters&) = delete;
  include_assembly_parameters& operator=(const include_assembly_parameters&) = delete;

 private:
  // The previous pointer, borrowed and not freed here.
  char* kept;
  std::vector<char> buffer;
};

}  // namespace

// Walks the elements from the start and stops at the first one that decides: an Include-Text field
// answers 1, an element that does not belong to the head answers 0. Only the beginning of a long
// document is therefore parsed.
int file_tools::assemble_files_check_includes(edit_data_exchange* given) {
  if (given == nullptr || given->document == nullptr) return ERROR_PARAMETER;
  sgml_access access;
  if (const int r = access.setup(given->document, -1, -1, -1, -1); r < 0) return r;
  sgml_parse& parse = access.parse;
  parse.set_comment_mode(2);
  char* buffer = access.get_item_buffer();
  const int size = access.get_item_buffer_size();
  for (;;) {
    const int r = parse.next_element(buffer, size);
    if (r == ERROR_EOD) return 0;
    // A milder parser failure counts as "no includes", which sends the master to the plain
    // assembly; a severe one is passed on.
    if (r < 0) return static_cast<uint32_t>(r) >= 0xC0000000u ? r : 0;
    const uint32_t token = access.element.data.element;
    if (token == INCLUDE_ASSEMBLY_COMMENT) {
      sgml_field field;
      field.set_sgml_access(&access);
      // A comment that is not a field, or is a field of another name, does not decide anything and
      // the walk goes on.
      if (field.sgml_element_to_field(&access.element) >= 0 && field.name_token == SGML_FIELD_NAME_INCLUDE_TEXT)
        return 1;
      continue;
    }
    if (sgml_code::is_head_element(token) != 0) continue;
    return 0;
  }
}

// With mode 1 the function returns after the recycling step, before the transaction is closed: the
// caller must then close it, reset the caret and save when the answer is 1. Other modes do all
// this here and answer 0.
int file_tools::assemble_files_include(edit_data_exchange* given, const char* parameters, int mode) {
  if (given == nullptr || given->document == nullptr) return ERROR_PARAMETER;
  mapped_data* master = given->document;
  parameter options;
  options.set_parameter_string(parameters ? parameters : "");
  const int no_query = options.is_no_query();
  int save_after = options.is_parameter_true("SaveAfter");
  int delete_files = options.is_parameter_true("DeleteFiles");
  // 1.
  if (const int rc = assemble_master_ready(master); rc < 0) return rc;
  const char* name = master->get_filename();
  // 2.
  if (master->file_type == INCLUDE_ASSEMBLY_HTML_FILE_TYPE) {
    const int includes = assemble_files_check_includes(given);
    if (includes < 0) return includes;
    // Reached only when the check did not answer 1; assemble_files runs the same check and so
    // keeps the master.
    if (includes != 1) return assemble_files(given, parameters);
  }
  struct progress_guard {
    file_tools* tools;
    ~progress_guard() { tools->progress_close(); }
  } guard{this};
  // 3.
  progress_open("Assemble Files ...", 3, "Finding Files ...");
  std::vector<split_listed_s> rows;
  std::string findings;
  // The zeros turn the time check off, so rows can show gaps but not "Time". The list serves the
  // dialog and the recycling; the text itself comes in through the fields.
  if (const int listed = list_segments(name, 0, 0, &rows, &findings); listed < 0) return listed;
  if (rows.empty()) {
    progress_close();
    show_message(file_tools_messages::ASSEMBLE_NO_SEGMENTS);
    return ERROR_EOD;
  }
  progress_phase(nullptr);
  if (!no_query) {
    if (const int r = assemble_files_dialog_run(rows, 0, 0, &save_after, &delete_files); r < 0) return r;
  }
  // Segments go to the Trash only when the master is saved with their text.
  if (!save_after) delete_files = 0;
  // 4.-5. The fields read their files again.
  progress_phase("Assemble Files ...");
  exchange = given;
  document = master;
  // One transaction spans both the refresh and the removal of the fields.
  if (const int r = given->transaction_open(1); r < 0) return r;
  {
    // The refresh must come first: once the fields are dissolved, nothing in the master refers to
    // the segment files any more.
    html_field fields;
    fld_update_s request{};
    request.include_text = 1;
    request.force_update = 1;
    if (const int r = fields.update_fields(given, &request); r < 0) return r;
  }
  // 6. The fields go, their contents and files stay.
  {
    const char* current = format::app()->c_function_params;
    // Copied before the swap below. A null pointer counts as empty text.
    std::string text = current ? current : "";
    // Keeps the caller's last option apart from the first one added: "SaveAfter: true" becomes
    // "SaveAfter: true; " before the options follow.
    if (!text.empty()) text += "; ";
    text += INCLUDE_ASSEMBLY_REMOVE_OPTIONS;
    // Must stay in scope during include_text_remove_all, which works with these parameters; the
    // end of the block puts the old ones back.
    include_assembly_parameters scoped(text);
    html_field fields;
    if (const int r = fields.include_text_remove_all(given); r < 0) return r;
  }
  // 7.
  if (delete_files) {
    progress_phase("Delete/Recycle Files ...");
    folder bin;
    for (const split_listed_s& row : rows) bin.add_entry(row.path.c_str());
    bin.recycle_files(0xFFFFFFFFu);
  }
  // 8.
  if (mode == 1) return save_after ? 1 : 0;
  // 9.
  given->transaction_close();
  // Dissolving the fields shifts the text, so the caret goes to the start before the window is
  // updated.
  given->caret_column = given->caret_line = 0;
  given->update_window_as_required(1);
  if (save_after) {
    progress_phase("Saving Master File ...");
    // Saves after the transaction is closed; a failure is returned as the command's result.
    if (const int saved = master->save(nullptr, 0, nullptr); saved < 0) return saved;
  }
  return 0;
}
