// The EDGAR module's command verbs: the steps every verb shares (the result
// file, opening the project before the verb and saving it after, the answer
// and its error lines) and the verbs that need little of their own: the form
// and document type lists, the decompression of a compressed project,
// UpdateDocuments, Validate and the verbs that are not carried out.
#include "Modules/EDGAR/shell/verbs.h"

#include <cstdarg>
#include <cstdio>
#include <cstring>
#include <memory>
#include <string>

#include "FrameWork/Frame/frame/command_line.h"
#include "FrameWork/InfoView/log/info_view_log.h"
#include "FrameWork/Project/database/pdb_class.h"
#include "FrameWork/Project/filelist/open_project.h"
#include "FrameWork/Project/validation/project_validation.h"
#include "FrameWork/Support/core/app_record.h"
#include "FrameWork/Support/core/message_log.h"
#include "FrameWork/Support/core/result_codes.h"
#include "FrameWork/Support/core/result_text.h"
#include "FrameWork/Support/core/string_pool.h"
#include "FrameWork/Support/documents/mapped_data.h"
#include "FrameWork/Support/files/file_io.h"
#include "FrameWork/Support/filetypes/file_types.h"
#include "FrameWork/Support/ui/progress.h"
#include "Modules/EDGAR/shell/module_control.h"
#include "Modules/EDGAR/submission/edgar_strings.h"
#include "Modules/EDGAR/submission/qvxedgar.h"
#include "Modules/EDGAR/submission/qvxedgar_man.h"
#include "Modules/EDGAR/submission/submission_xml.h"
#include "Modules/EDGAR/submission/validation.h"

namespace qvxedgar_shell {
// Defined in verb_table.cpp and declared here by hand, so a change of its signature has to be made
// in both places.
const dll_verb_s* verb_table();
}  // namespace qvxedgar_shell

namespace qvxedgar_verbs {

// Hands the code back unchanged, so a caller can record the error line and leave in one return
// statement.
int fail(command_line* line, const char* text, int code) {
  line->result_set_error(text);
  return code;
}

// The formatted text is cut to RESULT_LINE_SIZE, terminator included, so a long path or system
// message shortens the line instead of overrunning the buffer.
int failf(command_line* line, int code, const char* format, ...) {
  char text[command_line::RESULT_LINE_SIZE];
  va_list arguments;
  va_start(arguments, format);
  std::vsnprintf(text, sizeof text, format, arguments);
  va_end(arguments);
  line->result_set_error(text);
  return code;
}

std::string windows_error_text(int code) {
  char text[support::WINDOWS_ERROR_TEXT_SIZE] = "";
  support::translate_windows_error(code, text, 1);
  return text;
}

// A missing InFile and an empty one both come back as null, so callers test a single pointer. The
// text still belongs to the command line.
const char* infile(const command_line* line) {
  return line->input_file_count > 0 && line->input_files && line->input_files[0] && line->input_files[0][0]
             ? line->input_files[0]
             : nullptr;
}

const char* outfile(const command_line* line) {
  return line->output_file && line->output_file[0] ? line->output_file : nullptr;
}

// Keeps the closing delimiter: "C:\work\a.xml" gives "C:\work\", and a bare "a.xml" gives an empty
// string.
std::string folder_of(const char* path) {
  if (!path) return {};
  const char* end = nullptr;
  for (const char* at = path; *at; ++at)
    if (*at == '/' || *at == '\\') end = at + 1;
  return end ? std::string(path, size_t(end - path)) : std::string();
}

// Returns a pointer into the caller's text, not a copy. A path that ends in a delimiter gives an
// empty name. The path must not be null.
const char* bare_name(const char* path) {
  const char* name = path;
  for (const char* at = path; *at; ++at)
    if (*at == '/' || *at == '\\') name = at + 1;
  return name;
}

// The colon counts too, so a drive-relative name such as "C:a.htm" is taken to have a path.
bool has_path_character(const char* path) { return std::strpbrk(path, "/\\:") != nullptr; }

// The dot is looked for in the bare name, so "v1.2/report" has no extension. The dot is part of
// the answer: "a.xml" gives ".xml".
std::string extension_of(const char* path) {
  const char* name = bare_name(path);
  const char* dot = std::strrchr(name, '.');
  return dot ? std::string(dot) : std::string();
}

// Folds only the letters A to Z, independent of the locale. A text that is a prefix of the other
// differs where its terminator meets a character, so the loop cannot run past the shorter one.
bool same_text_nc(const char* a, const char* b) {
  for (;; ++a, ++b) {
    char x = *a, y = *b;
    if (x >= 'A' && x <= 'Z') x = char(x - 'A' + 'a');
    if (y >= 'A' && y <= 'Z') y = char(y - 'A' + 'a');
    if (x != y) return false;
    if (!x) return true;
  }
}

// Accepts digits alone: a sign, a blank or an empty text is refused. The caller's value is written
// only on success.
bool read_decimal(const char* text, long long* value) {
  if (!text || !*text) return false;
  long long v = 0;
  for (const char* at = text; *at; ++at) {
    if (*at < '0' || *at > '9') return false;
    // Tested before the multiplication, so v cannot overflow: 100000000000 may still take one more
    // digit, giving at most 1000000000009, and a further digit is then refused.
    if (v > 100000000000LL) return false;
    v = v * 10 + (*at - '0');
  }
  *value = v;
  return true;
}

const char* module_string(int id) { return edgar_strings::get_string(id); }

// Formats in two passes, the first to measure and the second to write, so a line may have any
// length that an int can count. A format error or an empty result adds nothing.
void verb_output::addf(const char* format, ...) {
  va_list arguments;
  va_start(arguments, format);
  va_list again;
  // The measuring pass uses up its argument list, so the writing pass needs a copy taken
  // beforehand.
  va_copy(again, arguments);
  const int length = std::vsnprintf(nullptr, 0, format, arguments);
  va_end(arguments);
  if (length > 0) {
    // The extra byte is for the terminator that vsnprintf writes; the resize below takes it off
    // again, so that no null ends up inside the listing.
    std::string text(size_t(length) + 1, '\0');
    std::vsnprintf(text.data(), text.size(), format, again);
    text.resize(size_t(length));
    lines += text;
  }
  va_end(again);
}

// Writes everything collected in one go. With an OutFile even an empty listing creates the file;
// without one an empty listing leaves the result file as it is.
int verb_output::finish() {
  const char* target = outfile(line);
  if (!target) {
    if (lines.empty()) return 0;
    return command_line::file_add_message(line->result_file, lines.c_str(), 1) < 0 ? ERROR_FILE_IO : 0;
  }
  int opened = 0;
  HANDLE file = file::create(target, file::FO_WRITE, &opened);
  if (file == INVALID_HANDLE_VALUE) return opened < 0 ? opened : ERROR_FILE_EXTERNAL | 0x200000;
  const int result = lines.empty() ? 0 : file::write(file, lines.data(), static_cast<int>(lines.size()));
  // The write's failure, or 0, is passed on to finish, whose answer becomes the verb's answer.
  return file::finish(file, result < 0 ? result : 0);
}

// Refreshes the project's file data before the image links that depend on it. With soft_fails an
// ordinary failure of the link step is reported and then answered as 0, so the caller can go on; a
// severe one is returned in either case.
int update_documents(verb_call& call, bool soft_fails) {
  int result = call.files->update_project_file_data(nullptr);
  if (result < 0) return result;
  // The class keyword makes the name mean the type even where the C math function log is also
  // visible and would hide it.
  class log messages;
  result = call.files->update_dependent_images(call.report, &messages);
  if (result < 0) {
    // Returned without a line of its own here, since verb_process_command writes one for severe
    // codes.
    if ((static_cast<uint32_t>(result) & 0xC0000000u) == 0xC0000000u) return result;
    call.line->result_print("Message: Error Updating Documents");
    call.line->result_append_log(&messages, 0);
    return soft_fails ? 0 : result;
  }
  // A result that is not negative is the number of links changed.
  call.line->result_print("Message: %d image links adjusted", result);
  return 0;
}

}  // namespace qvxedgar_verbs

namespace qvxedgar_verbs {
namespace {

// The values are row positions in verb_table.cpp. They index the table and select the step in
// verb_own_step, so both files have to change together.
enum verb_index : int {
  VERB_CONVERT_PROJECT = 0,
  VERB_CREATE_PROJECT = 1,
  VERB_DECOMPRESS_EIS = 2,
  VERB_DELETE_DOCUMENT = 3,
  VERB_EXTRACT_ARCHIVE = 4,
  VERB_GET_ACCEPTANCE_MESSAGE = 5,
  VERB_GET_DOCUMENT = 6,
  VERB_GET_DOCUMENT_LIST = 7,
  VERB_GET_DOCUMENT_TYPE_LIST = 8,
  VERB_GET_ENTRY_PROPERTIES = 9,
  VERB_GET_FORM_DATA = 10,
  VERB_GET_FORM_TEMPLATE = 11,
  VERB_GET_FORM_TYPE_LIST = 12,
  VERB_GET_PROJECT_PROPERTIES = 13,
  VERB_GET_SERIES_CLASS_LIST = 14,
  VERB_INSERT_DOCUMENT = 15,
  VERB_PUT_DOCUMENT = 16,
  VERB_PUT_FORM_DATA = 17,
  VERB_PUT_PROJECT_PROPERTIES = 18,
  VERB_QUEUE_SUBMIT = 19,
  VERB_RENAME_DOCUMENT = 20,
  VERB_SET_ENTRY_PROPERTIES = 21,
  VERB_SUBMIT = 22,
  VERB_UPDATE_DOCUMENTS = 23,
  VERB_VALIDATE = 24,
  VERB_LAST = 24,
};

// These two bits in an answer tell whether the source or the destination of a file operation
// failed.
constexpr int VERB_SOURCE_FLAG = 0x100000;
constexpr int VERB_DESTINATION_FLAG = 0x200000;
// Stands for a name ending in .xml whose content has not been looked at yet; verb_validate
// examines the file itself when it meets this type.
constexpr int VERB_FT_PLAIN_XML = 10497;

// Both top bits must be set: 0xC0000001 is severe, 0x80000001 is an ordinary failure.
bool verb_severe(int code) { return (static_cast<uint32_t>(code) & 0xC0000000u) == 0xC0000000u; }

// A full path: a drive and a delimiter, a network name, a leading
// delimiter, or a URI scheme.
bool verb_full_path(const char* path) {
  if (!path || !path[0]) return false;
  if (path[0] == '/' || path[0] == '\\') return true;
  if (((path[0] >= 'A' && path[0] <= 'Z') || (path[0] >= 'a' && path[0] <= 'z')) && path[1] == ':' &&
      (path[2] == '\\' || path[2] == '/'))
    return true;
  const char* colon = std::strchr(path, ':');
  if (colon && colon - path > 1) {
    for (const char* p = path; p < colon; ++p) {
      const char c = *p;
      const bool scheme = (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9') || c == '+' ||
                          c == '-' || c == '.';
      // A character that cannot be in a scheme, such as a blank or a delimiter, means the colon
      // belongs to something else, and the path counts as relative.
      if (!scheme) return false;
    }
    return true;
  }
  return false;
}

// The project file types by a name's extension (low 16 bits of the code).
int verb_type_by_extension(const char* path) {
  // The three extensions named here are decided first, without regard to case; other names go to
  // the general file type table.
  const std::string extension = extension_of(path);
  if (same_text_nc(extension.c_str(), ".eis")) return EDGAR_FT_XML_COMPRESSED;
  if (same_text_nc(extension.c_str(), ".pqp")) return EDGAR_FT_PROJECT;
  if (same_text_nc(extension.c_str(), ".xml")) return VERB_FT_PLAIN_XML;
  return file_types::get_file_type_by_extension(path) & 0xFFFF;
}

int verb_get_form_type_list(command_line* line) {
  const qvxedgar_man& forms = qvxedgar_man::instance();
  verb_output output(line);
  for (int i = 0; i < forms.get_form_count(); ++i) output.add(std::string("Form Type: ") + forms.get_form(i)->name + "\r\n");
  return output.finish();
}

int verb_get_document_type_list(command_line* line) {
  const char* form = line->get_parameter_value("FormType");
  if (!form || !form[0]) return fail(line, "Parameter Required 'FormType'", ERROR_SYNTAX);
  const qvxedgar_man& forms = qvxedgar_man::instance();
  const int index = forms.lookup_form_type(form);
  // An unknown form stops here, because the index is handed to the is_form tests below.
  if (index < 0) return fail(line, "Invalid Value for 'FormType'", ERROR_SYNTAX);
  verb_output output(line);
  // For these two forms the first line is TYPE1; for other forms it repeats the form type as the
  // caller wrote it.
  const bool type1 = std::strcmp(form, "MODULE") == 0 || std::strcmp(form, "SEGMENT") == 0;
  output.add(std::string("Document Type: ") + (type1 ? "TYPE1" : form) + "\r\n");
  // The list chosen by the form; a later match replaces an earlier one,
  // and the NRSRO groups override them all.
  int first = 6336;
  if (forms.is_form_sec_16(index)) first = 7131;
  if (std::strcmp(form, "CORRESP") == 0) first = 7171;
  if (std::strcmp(form, "DRSLTR") == 0) first = 7176;
  if (std::strcmp(form, "IRANNOTICE") == 0) first = 7181;
  if (forms.is_form_rega(index)) first = 7556;
  if (forms.is_form_nrsro_f(index))
    first = 7636;
  else if (forms.is_form_nrsro_e(index))
    first = 7621;
  else if (forms.is_form_nrsro_w(index))
    first = 7616;
  // A list is a run of consecutive string ids that ends at the first id without a text. A list
  // that filled the gap before the next one would run on into it.
  for (int id = first;; ++id) {
    const char* text = edgar_strings::get_string(id);
    if (!text) break;
    output.add(std::string("Document Type: ") + text + "\r\n");
  }
  return output.finish();
}

// The output is written through the safe save: a failure leaves no partial
// file, and an existing output as it was.
int verb_decompress_eis(command_line* line, progress*) {
  const char* source_name = infile(line);
  if (!source_name) return fail(line, "InFile Required Parameter", ERROR_SYNTAX);
  std::string target;
  if (const char* given = outfile(line)) {
    target = given;
  } else {
    target = source_name;
    const size_t slash = target.find_last_of("/\\");
    const size_t dot = target.find_last_of('.');
    // The dot must come after the last delimiter to be an extension: "in/a.eis" becomes
    // "in/a.xml", while "in.dir/a" keeps its folder and becomes "in.dir/a.xml".
    if (dot != std::string::npos && (slash == std::string::npos || dot > slash)) target.resize(dot);
    target += ".xml";
  }
  int opened = 0;
  HANDLE source = file::open(source_name, file::FO_READ | file::FO_SHARE_READ, &opened);
  if (source == INVALID_HANDLE_VALUE) {
    file::report_open_file_error(source_name, opened);
    // The low 16 bits keep the open error's own number beside the flag for the failing side.
    return ERROR_FILE_EXTERNAL | VERB_SOURCE_FLAG | (opened & 0xFFFF);
  }
  // Created once the source is known to open, so a wrong InFile does not touch the output.
  HANDLE destination = file::create(target.c_str(), file::FO_WRITE, &opened);
  if (destination == INVALID_HANDLE_VALUE) {
    file::close(source);
    file::report_open_file_error(target.c_str(), opened);
    return ERROR_FILE_EXTERNAL | VERB_DESTINATION_FLAG | (opened & 0xFFFF);
  }
  const int result = qvxedgar::decompress_eis(source, destination, nullptr, 1);
  file::close(source);
  const int finished = file::finish(destination, result < 0 ? result : 0);
  // The decompression's error goes before the one from finishing the output, as it is the cause.
  if (result < 0) return fail(line, "Error decompressing file", result);
  return finished < 0 ? finished : 0;
}

// Exports the log in the chosen form (0 text, 1 HTML, 2 XML, 3 CSV) to
// OutFile, or into the result file between its markers.
int verb_export_log(command_line* line, info_view_log* log, int form) {
  if (const char* target = outfile(line)) {
    switch (form) {
      case 0: return log->export_text(target);
      case 2: return log->export_xml(target);
      case 3: return log->export_csv(target);
      default: return log->export_html(target);
    }
  }
  // The pool gathers the whole export first, so a failed export returns before the start marker is
  // printed.
  xStringPool pool("Validate Output");
  pool.pool_flags |= xStringPool::POOL_CRLF;
  int result = 0;
  switch (form) {
    case 0: result = log->export_text(&pool); break;
    case 2: result = log->export_xml(&pool); break;
    case 3: result = log->export_csv(&pool); break;
    default: result = log->export_html(&pool); break;
  }
  if (result < 0) return result;
  line->result_print(":----Start Output----:");
  const char* text = pool.get_string_pointer(0);
  if (text && pool.get_pool_size() > 0)
    command_line::file_add_message(line->result_file, std::string(text, size_t(pool.get_pool_size())).c_str(), 1);
  line->result_print("%s", "");
  line->result_print(":----End Output----:");
  return 0;
}

// Validates either InFile by itself or the project that verb_process_command has already opened,
// collects the findings in one log and exports it. The output form is settled first, so a wrong
// Type is answered before any validation work.
int verb_validate(verb_call& call) {
  command_line* line = call.line;
  // Stays at -1 while no name has matched; the position in the names list is the form number that
  // verb_export_log expects.
  int form = -1;
  if (const char* type = line->get_parameter_value("Type")) {
    if (std::strlen(type) > 255) return fail(line, "Invalid Output 'Type' Parameter", ERROR_SYNTAX);
    const char* names[] = {"text", "html", "xml", "csv"};
    for (int i = 0; i < 4; ++i)
      if (same_text_nc(type, names[i])) form = i;
    if (form < 0) return fail(line, "Invalid Output 'Type' Parameter", ERROR_SYNTAX);
  } else {
    // Without Type the form is HTML unless the OutFile extension says otherwise: "report.csv"
    // gives 3, "report.htm" stays at 1.
    form = 1;
    if (const char* target = outfile(line)) {
      const std::string extension = extension_of(target);
      if (same_text_nc(extension.c_str(), ".txt")) form = 0;
      if (same_text_nc(extension.c_str(), ".xml")) form = 2;
      if (same_text_nc(extension.c_str(), ".csv")) form = 3;
    }
  }
  info_view_log log;
  if (const char* file = infile(line)) {
    // With an InFile the project was not opened by verb_process_command, so a Project given beside
    // it is refused rather than ignored.
    if (line->project && line->project[0])
      return fail(line, "Conflicting Parameters 'Project'/'Infile'", ERROR_SOFT);
    int type = file_types::get_file_type_by_extension(file);
    // The extension .xml does not tell which kind of XML it is, so the content decides; if the
    // content is not recognised, the type from the extension stays.
    if ((type & 0xFFFF) == VERB_FT_PLAIN_XML) {
      const int content = file_types::get_file_type(file, nullptr);
      if (content > 0) type = content;
    }
    const int result = project::validate_file(file, type, &log, call.report);
    if (result < 0) {
      // Codes that carry a Windows error get the system's text as their error line; others are
      // returned bare.
      if (static_cast<uint32_t>(result) & ERROR_CT_WINDOWS) line->result_set_error(windows_error_text(result).c_str());
      return result;
    }
  } else {
    qvxedgar* model = call.project;
    // A negative submission type means that the loaded project has no known form, and so no field
    // lists to check against.
    if (model->fSubmissionType < 0) return fail(line, "Invalid form type, cannot continue", ERROR_SOFT);
    const qvxedgar_man& forms = qvxedgar_man::instance();
    const edgar_form_s* entry = forms.get_form(model->fSubmissionType);
    std::snprintf(log.name, sizeof log.name, "%s", "Validate Filing");
    const std::string base = folder_of(line->project);
    std::snprintf(log.base_path, info_view_log::BASE_PATH_SIZE, "%s", base.c_str());
    call.report->set_cursor_wait();
    call.report->set_message("Validating Data...");
    // Owned by the pointer, so the early returns below free it. It refers to the log, which is
    // declared earlier and therefore outlives it.
    std::unique_ptr<qvxedgar_validate_s> record(new qvxedgar_validate_s{});
    if (entry) std::snprintf(record->form_name, sizeof record->form_name, "%s", entry->name);
    record->log = &log;
    record->document_key = model->document ? model->document->get_filename() : line->project;
    std::snprintf(record->label, sizeof record->label, "%s", "Validating");
    std::snprintf(record->value, sizeof record->value, "%s", line->project);
    int result = qvxedgar::validate_write_header(record.get());
    if (result < 0) return result;
    if (entry) {
      // The required fields come first and the optional ones second; the required flag in the
      // record tells the field check which list it is working on.
      const int16_t* lists[] = {entry->required_fields, entry->optional_fields};
      for (int list = 0; list < 2; ++list) {
        record->required = list == 0 ? 1 : 0;
        // A list ends at -1, or after 64 entries when it is full and has no end mark.
        for (int i = 0; i < 64 && lists[list][i] != -1; ++i) {
          record->field = lists[list][i];
          int page = 0;
          // A field without a page is checked as page 0.
          record->page = model->field_to_page(record->field, &page) < 0 ? 0 : page;
          result = model->validate_with_context(record.get());
          // An ordinary failure of one field does not stop the loop, so the remaining fields are
          // still checked.
          if (verb_severe(result)) return result;
        }
      }
    }
    call.report->set_message("Validating Files...");
    // Sets the file findings five further in, below the heading. The indent is taken back before
    // the result is tested, so the change stays paired.
    log.indent += 5;
    result = project::validate_files(nullptr, &log, call.report, 1, 0);
    log.indent -= 5;
    if (result < 0) return result;
    std::snprintf(record->label, sizeof record->label, "%s", "Validation");
  }
  // Both ways of validating meet here, so the summary closes the log in either case.
  log.summary_prefix = "Validation Complete:";
  log.add_error_summary(nullptr, -1, -1, -1);
  return verb_export_log(line, &log, form);
}

// The checks before a project is opened: 0 or the answer.
int verb_check_project(command_line* line) {
  // The missing project is tested before the path, so that each case gets its own message.
  if (!line->project || !line->project[0]) return fail(line, "Parameter Missing 'Project'", ERROR_PARAMETER);
  if (!verb_full_path(line->project)) return fail(line, "Parameter Missing Path 'Project'", ERROR_PARAMETER);
  return 0;
}

// Opens Project into the call's model: 0 or the answer.
int verb_open_project(verb_call& call, mapped_data* document) {
  // Settles the type, maps the file or probes it, binds the model to the file list and document,
  // and then loads. On failure the model may still point to the document; verb_process_command
  // clears that pointer.
  command_line* line = call.line;
  if (const int checked = verb_check_project(line); checked < 0) return checked;
  const char* path = line->project;
  // The extension only separates compressed projects from the rest; for the rest the content
  // decides further down.
  int type = verb_type_by_extension(path);
  int result = 0;
  if (type == EDGAR_FT_XML_COMPRESSED) {
    // A compressed project is only read, through its temporary copy below.
    HANDLE probe = file::open(path, file::FO_READ | file::FO_SHARE_READ | file::FO_NO_ERROR_REPORT, &result);
    if (probe != INVALID_HANDLE_VALUE) {
      // The probe only shows that the file can be read; it is opened again for the decompression.
      file::close(probe);
      result = 0;
    } else if (result >= 0) {
      // Makes a failed open negative even when no error code came with it, so that the common test
      // below catches it.
      result = ERROR_FILE_IO;
    }
  } else {
    md_map_control request;
    std::snprintf(request->file_name, sizeof request->file_name, "%s", path);
    request->map_flags = 0x10;
    // Maps into the caller's document, which stays mapped while the verb works and is closed by
    // verb_process_command before a save.
    result = document->map_file(request.get());
    // The request holds the file's own error.
    if (result < 0 && request->result < 0) result = request->result;
  }
  if (result < 0) {
    line->result_print("Message: Unable to Open Project %s", path);
    line->result_set_error(windows_error_text(result).c_str());
    return result;
  }
  if (type != EDGAR_FT_XML_COMPRESSED) {
    const int content = file_types::get_file_type(path, nullptr);
    // Content that is not recognised gives type 0, which ends in the unknown file type answer
    // below. A project with an unusual extension still loads if its content is known.
    type = content > 0 ? content & 0xFFFF : 0;
  }
  document->file_type = uint32_t(type);
  call.files->set_project_filename(path);
  call.project->set_project(call.files, 0);
  call.project->document = document;
  info_view_log log;
  if (type == EDGAR_FT_XML_COMPRESSED) {
    // The compressed project goes through a temporary file of its own,
    // deleted also when a step fails.
    char temporary[4096] = "";
    // The call fills in the name of the temporary file, which is needed later to map and to delete
    // it.
    HANDLE scratch = file::create(temporary, file::FO_TEMP_FILE, &result);
    if (scratch == INVALID_HANDLE_VALUE) return result < 0 ? result : ERROR_CONDITION;
    int opened = 0;
    HANDLE source = file::open(path, file::FO_READ | file::FO_SHARE_READ, &opened);
    if (source == INVALID_HANDLE_VALUE) {
      result = opened < 0 ? opened : ERROR_FILE_EXTERNAL | VERB_SOURCE_FLAG;
    } else {
      result = qvxedgar::decompress_eis(source, scratch, call.report, 1);
      file::close(source);
    }
    // Closed before the file is mapped by name, so that the decompressed data is no longer held by
    // the writing handle.
    file::close(scratch);
    if (result >= 0) {
      mapped_data plain;
      result = plain.map_file(temporary, MD_MAP_READ_ONLY);
      if (result >= 0) {
        // The plain copy takes on the compressed type and the project's own path, so the loader
        // sees the project's name and not the temporary one.
        plain.file_type = EDGAR_FT_XML_COMPRESSED;
        plain.current_name = plain.caller_local_alloc_data_a(path, 0);
        if (!plain.current_name) plain.current_name = "";
        result = call.project->load_eis_file(&plain, &log, call.report);
        // The mapping is let go before the file is deleted, since Windows does not delete a file
        // that is still mapped.
        plain.close();
      }
    }
    // Reached after a failed decompression, mapping or load as well as after success.
    file::delete_file(temporary);
  } else if (type == EDGAR_FT_XML || type == EDGAR_FT_PROJECT) {
    result = call.project->load_eis_file(document, &log, call.report);
  } else {
    return fail(line, "Unknown File Type 'Project'", ERROR_PARAMETER);
  }
  call.project->document = document;
  if (result < 0) return result;
  // Set again so that the list holds the given path whatever name the load may have left there.
  call.files->set_project_filename(path);
  return 0;
}

// Saves the project after a verb that succeeded: 0 or the answer.
int verb_save_project(verb_call& call) {
  // Writes to Project, or to OutFile when its extension is that of a project. A failure is
  // returned together with its error line.
  command_line* line = call.line;
  if (!line->project || !line->project[0]) return fail(line, "Parameter Missing 'Project'", ERROR_PARAMETER);
  const char* target = line->project;
  if (const char* given = outfile(line)) {
    // "out.eis" or "out.xml" redirects the save, while "list.txt" is taken as output of another
    // kind and the project goes back to its own path.
    const int type = verb_type_by_extension(given);
    if (type == EDGAR_FT_XML_COMPRESSED || type == VERB_FT_PLAIN_XML || type == EDGAR_FT_XML ||
        type == EDGAR_FT_PROJECT) {
      target = given;
      // The command line follows the redirection, so from here on Project names the file being
      // written.
      line->project = line->output_file;
    }
  }
  dll_control_s* record = support::app();
  const bool project_file = verb_type_by_extension(target) == EDGAR_FT_PROJECT;
  // For a .pqp target the application record holds an invalid handle during the save and the
  // result file afterwards. The two assignments belong together: a return placed between them
  // would leave the record without its result file.
  if (project_file && record) record->hResult = reinterpret_cast<HANDLE>(static_cast<intptr_t>(-1));
  const int result = call.project->save_file(target, record ? int(record->save_flags) : 0);
  if (project_file && record) record->hResult = line->result_file;
  if (result < 0) {
    if (static_cast<uint32_t>(result) & ERROR_CT_WINDOWS)
      return failf(line, result, "Unable to write project (%s)", windows_error_text(result).c_str());
    return failf(line, result, "Unable to write project 0x%08X", static_cast<uint32_t>(result));
  }
  return 0;
}

int verb_own_step(int verb_index, verb_call& call) {
  command_line* line = call.line;
  switch (verb_index) {
    // ConvertProject needs no step of its own: the open before it and the save after it, to an
    // OutFile of another type, are the conversion. GetSeriesClassList neither opens nor saves, so
    // it succeeds with no output.
    case VERB_CONVERT_PROJECT:
    case VERB_GET_SERIES_CLASS_LIST: return 0;
    case VERB_CREATE_PROJECT: return create_project(call);
    case VERB_DECOMPRESS_EIS: return verb_decompress_eis(line, call.report);
    case VERB_DELETE_DOCUMENT: return delete_document(call);
    case VERB_EXTRACT_ARCHIVE:
      // Without an archive to extract the save would replace the target
      // with an empty project: nothing is done and nothing saved.
      return fail(line, "Function Not Complete", ERROR_FUNCTION_NOT_SUPPORTED);
    case VERB_GET_ACCEPTANCE_MESSAGE: return get_acceptance_message(call);
    case VERB_GET_DOCUMENT: return get_document(call);
    case VERB_GET_DOCUMENT_LIST: return get_document_list(call);
    case VERB_GET_DOCUMENT_TYPE_LIST: return verb_get_document_type_list(line);
    case VERB_GET_ENTRY_PROPERTIES: return get_entry_properties(call);
    case VERB_GET_FORM_DATA: return get_form_data(call);
    case VERB_GET_FORM_TEMPLATE:
    // PutFormData has its project opened before it gets here, but the negative answer keeps the
    // save from running.
    case VERB_PUT_FORM_DATA: return fail(line, "Function Not Complete", ERROR_FUNCTION_NOT_SUPPORTED);
    case VERB_GET_FORM_TYPE_LIST: return verb_get_form_type_list(line);
    case VERB_INSERT_DOCUMENT: return insert_document(call);
    case VERB_PUT_DOCUMENT: return put_document(call);
    // QueueSubmit and Submit share one function and differ in its flag; by the table only
    // QueueSubmit saves the project afterwards.
    case VERB_QUEUE_SUBMIT: return submit(call, true);
    case VERB_RENAME_DOCUMENT: return rename_document(call);
    case VERB_SET_ENTRY_PROPERTIES: return set_entry_properties(call);
    case VERB_SUBMIT: return submit(call, false);
    case VERB_UPDATE_DOCUMENTS: return update_documents(call, false);
    case VERB_VALIDATE: return verb_validate(call);
    default: return ERROR_FUNCTION_NOT_SUPPORTED;
  }
}

}  // namespace
}  // namespace qvxedgar_verbs

// Runs one verb from start to end: 0 when there is no open result file, 1 on success, and a
// negative code on failure. A step's failure skips the save, so the project file is not rewritten
// after an error.
int qvxedgar_dll_control::verb_process_command(int verb_index, const char*, char*, command_line* line) {
  using namespace qvxedgar_verbs;
  // 1. Without a result file nothing is done.
  if (!line || !line->is_result_file_open()) return 0;
  // 2. The call's own project, document and progress.
  auto model = std::make_unique<qvxedgar>();
  auto document = std::make_unique<mapped_data>();
  auto report = std::make_unique<progress>();
  // The project module's document list; a host without an open project
  // module gets one for the call.
  std::unique_ptr<pdb_class> own_files;
  // The module's own list is used when there is one; a list made here is installed for the call
  // and taken out again by verb_end.
  pdb_class* files = project::get_pdb_class();
  if (!files) {
    own_files = std::make_unique<pdb_class>();
    project::set_pdb_class(own_files.get());
    files = own_files.get();
  }
  current_command_line = line;
  current_project = model.get();
  current_progress = report.get();
  // Declared after the objects it refers to, so it is destroyed first: the control's pointers are
  // cleared on every return while the model and progress still exist.
  struct verb_end {
    qvxedgar_dll_control* control;
    pdb_class* own;
    ~verb_end() {
      control->current_command_line = nullptr;
      control->current_project = nullptr;
      control->current_progress = nullptr;
      // Only the list installed by this call is removed; if another has taken its place, that one
      // stays.
      if (own && project::get_pdb_class() == own) project::set_pdb_class(nullptr);
    }
  } end{this, own_files.get()};
  verb_call call{line, model.get(), files, report.get()};

  // An index outside the table gives no row and both flags 0, so nothing is opened and
  // verb_own_step answers that the function is not supported.
  const dll_verb_s* row = verb_index >= 0 && verb_index <= VERB_LAST ? &qvxedgar_shell::verb_table()[verb_index] : nullptr;
  uint32_t opens = 0, saves = 0;
  if (row) {
    // The offsets mirror those in build_table; memcpy reads the values whatever the alignment of
    // the byte array.
    std::memcpy(&opens, row->module_data, 4);
    std::memcpy(&saves, row->module_data + 4, 4);
  }
  // 3. The project the verb works on.
  const bool validate_infile = verb_index == VERB_VALIDATE && infile(line);
  if (opens && !validate_infile) {
    if (const int opened = verb_open_project(call, document.get()); opened < 0) {
      // The document is declared after the model and so is destroyed before it. Clearing the
      // pointer on each way out keeps the model from holding a dead document.
      model->document = nullptr;
      return opened;
    }
  } else {
    // Verbs that open nothing, such as CreateProject, start with an empty model bound to the file
    // list and to a document with no file mapped.
    model->set_project(files, 0);
    model->document = document.get();
  }
  // 4. The verb's own step; 13 and 18 (and unknown rows) answer that the
  // function is not supported, with no line.
  int result = verb_index == VERB_GET_PROJECT_PROPERTIES || verb_index == VERB_PUT_PROJECT_PROPERTIES
                   ? ERROR_FUNCTION_NOT_SUPPORTED
                   : verb_own_step(verb_index, call);
  // 5. A severe failure of the step gets its own line.
  if (result < 0) {
    model->document = nullptr;
    // The step's code is returned unchanged; only the error line is added, for example "Internal
    // Error 0xC0000001 Processing Verb".
    if (verb_severe(result)) failf(line, result, "Internal Error 0x%08X Processing Verb", static_cast<uint32_t>(result));
    return result;
  }
  // 6. Saving after success.
  if (saves) {
    // The project's own file is let go first: the save replaces it.
    model->document = nullptr;
    document->close();
    result = verb_save_project(call);
    // Cleared once more, in case the save has set the pointer again.
    model->document = nullptr;
    if (result < 0) return result;
  }
  model->document = nullptr;
  return 1;
}
