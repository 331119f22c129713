// The EDGAR module's command verbs, shared by their sources: the call a
// verb's own step works in (the command line, the opened project and its
// file list), the error lines, the named values every verb reads, and the
// output that goes to OutFile or into the result file.
#pragma once
#include <string>

class command_line;
class pdb_class;
class pfl_class;
class progress;
class qvxedgar;

namespace qvxedgar_verbs {

// One verb call: made by the verb processor, discarded after the answer.
struct verb_call {
  command_line* line;
  qvxedgar* project;  // the submission
  pdb_class* files;   // the project's document list
  progress* report;
};

// Writes "Error: <text>" to the result file; answers code.
int fail(command_line* line, const char* text, int code);
int failf(command_line* line, int code, const char* format, ...) __attribute__((format(printf, 3, 4)));
// The Windows error of a result as text (no code appended).
std::string windows_error_text(int code);

// The first InFile and OutFile, null when not given or empty.
const char* infile(const command_line* line);
const char* outfile(const command_line* line);
// The folder of a path up to and with its last delimiter; empty when the
// path has none.
std::string folder_of(const char* path);
// The part after the last delimiter.
const char* bare_name(const char* path);
// Whether a path holds a folder delimiter or a drive colon.
bool has_path_character(const char* path);
// The extension with its dot, empty when none.
std::string extension_of(const char* path);
// ASCII comparison without regard to case.
bool same_text_nc(const char* a, const char* b);
// A decimal number without sign: true and the value, false otherwise.
bool read_decimal(const char* text, long long* value);

// A listing written to OutFile (created or replaced) when one is given,
// else appended to the result file.
class verb_output {
 public:
  explicit verb_output(command_line* line) : line(line) {}
  void add(const std::string& text) { lines += text; }
  void addf(const char* format, ...) __attribute__((format(printf, 2, 3)));
  bool empty() const { return lines.empty(); }
  // 0, or the write's error.
  int finish();

 private:
  command_line* line;
  std::string lines;
};

// The verbs' own steps: 0 (or above) on success, a result code otherwise.
int create_project(verb_call& call);
int insert_document(verb_call& call);
int put_document(verb_call& call);
int delete_document(verb_call& call);
int rename_document(verb_call& call);
int set_entry_properties(verb_call& call);
int get_document(verb_call& call);
// The document chosen by DocumentNumber or a bare-file-name InFile, counted
// in the project's document list: 0 and its index, or the answer after its
// error line.
// With `list` the document is counted and found in that file list instead.
int choose_entry(verb_call& call, int* index, pfl_class* list = nullptr);
// The project's file data and dependent images brought up to date, as the
// UpdateDocuments verb does. `soft_fails` keeps a failure of the images that
// is not severe a success (after its message and log).
int update_documents(verb_call& call, bool soft_fails);

int get_document_list(verb_call& call);
int get_entry_properties(verb_call& call);
int get_form_data(verb_call& call);

int submit(verb_call& call, bool queue);
int get_acceptance_message(verb_call& call);

// The text that the module's string table holds for an id, or null.
const char* module_string(int id);

}  // namespace qvxedgar_verbs
