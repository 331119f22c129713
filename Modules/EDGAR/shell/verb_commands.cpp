// The EDGAR module's command verbs: the steps every verb shares (the result
// file, the project checks, the answer and its error lines) and the verbs
// that need little of their own: the form and document type lists, the
// decompression of a compressed project, and the verbs that are not
// carried out.
#include <cstdio>
#include <cstring>
#include <string>

#include "FrameWork/Frame/frame/command_line.h"
#include "FrameWork/Support/core/result_codes.h"
#include "FrameWork/Support/files/file_io.h"
#include "Modules/EDGAR/shell/module_control.h"
#include "Modules/EDGAR/submission/edgar_strings.h"
#include "Modules/EDGAR/submission/qvxedgar.h"
#include "Modules/EDGAR/submission/qvxedgar_man.h"

namespace qvxedgar_shell {
const dll_verb_s* verb_table();
}  // namespace qvxedgar_shell

namespace {

enum verb_index : int {
  VERB_DECOMPRESS_EIS = 2,
  VERB_EXTRACT_ARCHIVE = 4,
  VERB_GET_DOCUMENT_TYPE_LIST = 8,
  VERB_GET_FORM_TEMPLATE = 11,
  VERB_GET_FORM_TYPE_LIST = 12,
  VERB_GET_SERIES_CLASS_LIST = 14,
  VERB_PUT_FORM_DATA = 17,
  VERB_VALIDATE = 24,
  VERB_LAST = 24,
};

constexpr int VERB_SOURCE_FLAG = 0x100000;
constexpr int VERB_DESTINATION_FLAG = 0x200000;

bool verb_severe(int code) { return (static_cast<uint32_t>(code) & 0xC0000000u) == 0xC0000000u; }

int verb_error(command_line* line, const char* text, int code) {
  line->result_set_error(text);
  return code;
}

const char* verb_infile(const command_line* line) {
  return line->input_file_count > 0 && line->input_files && line->input_files[0] && line->input_files[0][0]
             ? line->input_files[0]
             : nullptr;
}

const char* verb_outfile(const command_line* line) {
  return line->output_file && line->output_file[0] ? line->output_file : nullptr;
}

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
      if (!scheme) return false;
    }
    return true;
  }
  return false;
}

// A listing goes to OutFile (created or replaced) when one is given, else
// into the result file.
class verb_output {
 public:
  explicit verb_output(command_line* line) : line(line) {}
  void add(const std::string& text) { lines += text; }
  int finish() {
    const char* outfile = verb_outfile(line);
    if (!outfile) {
      if (lines.empty()) return 0;
      return command_line::file_add_message(line->result_file, lines.c_str(), 1) < 0 ? ERROR_FILE_IO : 0;
    }
    int opened = 0;
    HANDLE file = file::create(outfile, file::FO_WRITE, &opened);
    if (file == INVALID_HANDLE_VALUE) return opened < 0 ? opened : ERROR_FILE_EXTERNAL | VERB_DESTINATION_FLAG;
    int result = lines.empty() ? 0 : file::write(file, lines.data(), static_cast<int>(lines.size()));
    return file::finish(file, result < 0 ? result : 0);
  }

 private:
  command_line* line;
  std::string lines;
};

int verb_get_form_type_list(command_line* line) {
  const qvxedgar_man& forms = qvxedgar_man::instance();
  verb_output output(line);
  for (int i = 0; i < forms.get_form_count(); ++i) output.add(std::string("Form Type: ") + forms.get_form(i)->name + "\r\n");
  return output.finish();
}

int verb_get_document_type_list(command_line* line) {
  const char* form = line->get_parameter_value("FormType");
  if (!form || !form[0]) return verb_error(line, "Parameter Required 'FormType'", ERROR_SYNTAX);
  const qvxedgar_man& forms = qvxedgar_man::instance();
  const int index = forms.lookup_form_type(form);
  if (index < 0) return verb_error(line, "Invalid Value for 'FormType'", ERROR_SYNTAX);
  verb_output output(line);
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
  for (int id = first;; ++id) {
    const char* text = edgar_strings::get_string(id);
    if (!text) break;
    output.add(std::string("Document Type: ") + text + "\r\n");
  }
  return output.finish();
}

int verb_decompress_eis(command_line* line, progress*) {
  const char* infile = verb_infile(line);
  if (!infile) return verb_error(line, "InFile Required Parameter", ERROR_SYNTAX);
  std::string target;
  if (const char* outfile = verb_outfile(line)) {
    target = outfile;
  } else {
    target = infile;
    const size_t slash = target.find_last_of("/\\");
    const size_t dot = target.find_last_of('.');
    if (dot != std::string::npos && (slash == std::string::npos || dot > slash)) target.resize(dot);
    target += ".xml";
  }
  int opened = 0;
  HANDLE source = file::open(infile, file::FO_READ | file::FO_SHARE_READ, &opened);
  if (source == INVALID_HANDLE_VALUE) {
    file::report_open_file_error(infile, opened);
    return ERROR_FILE_EXTERNAL | VERB_SOURCE_FLAG | (opened & 0xFFFF);
  }
  HANDLE destination = file::create(target.c_str(), file::FO_WRITE, &opened);
  if (destination == INVALID_HANDLE_VALUE) {
    file::close(source);
    file::report_open_file_error(target.c_str(), opened);
    return ERROR_FILE_EXTERNAL | VERB_DESTINATION_FLAG | (opened & 0xFFFF);
  }
  const int result = qvxedgar::decompress_eis(source, destination, nullptr, 1);
  file::close(source);
  // A failure leaves the partly written output in place.
  const int closed = file::close(destination);
  if (result < 0) return verb_error(line, "Error decompressing file", result);
  return closed < 0 ? closed : 0;
}

// The checks before a project is opened: 0 or the answer.
int verb_check_project(command_line* line) {
  if (!line->project || !line->project[0]) return verb_error(line, "Parameter Missing 'Project'", ERROR_PARAMETER);
  if (!verb_full_path(line->project)) return verb_error(line, "Parameter Missing Path 'Project'", ERROR_PARAMETER);
  return 0;
}

}  // namespace

int qvxedgar_dll_control::verb_process_command(int verb_index, const char*, char*, command_line* line) {
  // 1. Without a result file nothing is done.
  if (!line || !line->is_result_file_open()) return 0;
  current_command_line = line;
  struct verb_end {
    qvxedgar_dll_control* control;
    ~verb_end() {
      control->current_command_line = nullptr;
      control->current_project = nullptr;
      control->current_progress = nullptr;
    }
  } end{this};
  const dll_verb_s* row = verb_index >= 0 && verb_index <= VERB_LAST ? &qvxedgar_shell::verb_table()[verb_index] : nullptr;
  uint32_t opens = 0, saves = 0;
  if (row) {
    std::memcpy(&opens, row->module_data, 4);
    std::memcpy(&saves, row->module_data + 4, 4);
  }
  // 3. The project a verb works on. Loading a project into the submission
  // model is not available yet: past the checks such verbs answer that the
  // function is not supported.
  const bool validate_infile = verb_index == VERB_VALIDATE && verb_infile(line);
  if (opens && !validate_infile) {
    if (const int checked = verb_check_project(line); checked < 0) return checked;
    return ERROR_FUNCTION_NOT_SUPPORTED;
  }
  // 4. The verb's own step.
  int result = 0;
  switch (verb_index) {
    case VERB_DECOMPRESS_EIS: result = verb_decompress_eis(line, current_progress); break;
    case VERB_GET_DOCUMENT_TYPE_LIST: result = verb_get_document_type_list(line); break;
    case VERB_GET_FORM_TYPE_LIST: result = verb_get_form_type_list(line); break;
    case VERB_GET_SERIES_CLASS_LIST: break;
    case VERB_EXTRACT_ARCHIVE: break;
    case VERB_GET_FORM_TEMPLATE:
    case VERB_PUT_FORM_DATA: result = verb_error(line, "Function Not Complete", ERROR_FUNCTION_NOT_SUPPORTED); break;
    default: result = ERROR_FUNCTION_NOT_SUPPORTED; break;
  }
  // 5. A severe failure of the step gets its own line.
  if (result < 0) {
    if (verb_severe(result)) {
      char text[64];
      std::snprintf(text, sizeof text, "Internal Error 0x%08X Processing Verb", static_cast<uint32_t>(result));
      line->result_set_error(text);
    }
    return result;
  }
  // 6. Saving after success: without a Project there is nothing to save
  // to; saving a project is not available yet.
  if (saves) {
    if (!line->project || !line->project[0]) return verb_error(line, "Parameter Missing 'Project'", ERROR_PARAMETER);
    return ERROR_FUNCTION_NOT_SUPPORTED;
  }
  return 1;
}
