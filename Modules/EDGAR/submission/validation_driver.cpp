// The validation command: every field of the project's form through its
// checks, the named data that describe the filer and its series, the
// project's files, the project library's file validators, and the summary
// shown as a "Validate Filing %d" tab or exported, and remembered in the
// project's environment.
#include <atomic>
#include <memory>
#include <cstdio>
#include <cstring>
#include <mutex>
#include <string>
#include <string_view>

#include "FrameWork/InfoView/log/info_view_log.h"
#include "FrameWork/Project/database/pdb_class.h"
#include "FrameWork/Project/filelist/open_project.h"
#include "FrameWork/Project/validation/project_validation.h"
#include "FrameWork/Support/core/app_settings.h"
#include "FrameWork/Support/core/mb.h"
#include "FrameWork/Support/core/result_codes.h"
#include "FrameWork/Support/files/file_data.h"
#include "FrameWork/Support/files/file_uri.h"
#include "FrameWork/Support/filetypes/file_types.h"
#include "FrameWork/Support/strings/date_format.h"
#include "FrameWork/Support/strings/xstring_byte_units.h"
#include "FrameWork/Support/ui/progress.h"
#include "Modules/EDGAR/submission/edgar_strings.h"
#include "Modules/EDGAR/submission/edgar_text.h"
#include "Modules/EDGAR/submission/qvxedgar.h"
#include "Modules/EDGAR/submission/qvxedgar_man.h"
#include "Modules/EDGAR/submission/validation.h"
#include "Modules/EDGAR/submission/validation_detail.h"

namespace {

// Longest texts put_named stores, without the terminator: the buffers behind them need one byte
// more, 4087 and 8183.
constexpr size_t cover_limit = 4086;
constexpr size_t series_limit = 8182;
constexpr uint32_t abs_limit_bytes = 0x1900000;  // 25 MB

// Validation may run on any thread; the named data texts are shared.
std::mutex named_data_lock;
// Number of the last tab name made in this process; the first one is 1.
std::atomic<int> validation_counter{0};
// Null until set_context_validator installs a function; validate_with_context then uses that
// function in place of its own steps.
qvxedgar::context_validator context_rules = nullptr;

// The field's value in the model, as the driver hands it to the checks:
// scalar texts, codes and answers of the model and the primary filer.
void model_value(const qvxedgar& project, qvxedgar_validate_s* record) {
  // Clears what the previous field left, so a key that matches nothing below gives an empty value
  // and no selection.
  for (int& s : record->selection) s = -1;
  record->value[0] = 0;
  if (record->field < 0 || record->field >= qvxedgar_fields::field_count) return;
  // The field's key is compared with the name of each model member, which the macros below produce
  // from edgar_model_fields.inc. The first match stores the value and returns.
  std::string_view key = edgar_field_keys[record->field];
  auto set_text = [&](const char* text) { qvxedgar_text::copy(record->value, text); };
  // Any negative code becomes -1, the end mark of the selection list.
  auto set_code = [&](int code) { record->selection[0] = code < 0 ? -1 : code; };
#define TEXT(k, n, e, g) \
  if (key == #k) return set_text(project.k);
#define FLAG(k, e, g) \
  if (key == #k) return set_code(project.k);
#define ANSWER(k, e, g) \
  if (key == #k) return set_code(project.k);
#define CODE(k, list, e, g) \
  if (key == #k) return set_code(project.k);
// Packs the positions of the positive entries to the front: flags 0, 1, 0, 1 give the selection 1,
// 3, -1. The loop stops at 32 entries so that the last of the 33 slots keeps its -1.
#define CODE_SET(k, list, n, e, g)                                                          \
  if (key == #k) {                                                                          \
    int used = 0;                                                                           \
    for (int i = 0; i < (n) && used < qvxedgar_validate_s::SELECTION_SIZE - 1; ++i)         \
      if (project.k[i] > 0) record->selection[used++] = i;                                  \
    return;                                                                                 \
  }
#define FORM(k, e, g) \
  if (key == #k) return set_code(project.k);
#include "Modules/EDGAR/submission/edgar_model_fields.inc"
#undef FORM
#undef CODE_SET
#undef CODE
#undef ANSWER
#undef FLAG
#undef TEXT
  // The filer's members are matched by hand, under the prefix "oFiler_".
  const qvxedgar_filer_s& filer = project.oFiler;
  if (key == "oFiler_sCIK") return set_text(filer.sCIK);
  if (key == "oFiler_sCCC") return set_text(filer.sCCC);
  if (key == "oFiler_sNum") return set_text(filer.sNum);
  if (key == "oFiler_siaNum") return set_text(filer.siaNum);
  if (key == "oFiler_sName") return set_text(filer.sName);
  if (key == "oFiler_fFormType") return set_code(filer.fFormType);
  if (key == "oFiler_bDuty") return set_code(filer.bDuty);
}

// Takes at most 512 characters of the text, null counting as empty. The output has room for three
// characters per input byte, the size of a percent escape, and is then cut to 512 as well.
std::string encoded(const char* text) {
  char out[512 * 3 + 1] = {};
  char cut[513];
  qvxedgar_text::copy(cut, text ? text : "");
  file::encode_uri_component(cut, out, sizeof out);
  out[512] = 0;
  return out;
}

// Any answer but 6 or 7 gives an empty text, so the item still appears in the cover text, without
// a value.
const char* yes_no(int answer) { return answer == 6 ? "Yes" : (answer == 7 ? "No" : ""); }
const char* true_false(int answer) { return answer == 6 ? "true" : (answer == 7 ? "false" : ""); }

// The name member can hold the message of a failed CIK/CCC check instead of a name. The texts
// recognized here make the cover text say "ERROR" for the name.
bool is_error_name(std::string_view name) {
  return name == "(CIK/CCC combination is invalid)" || name == "CIK/CCC combination is invalid" ||
         name.find("CIK/CCC not verified.") != std::string_view::npos ||
         name.find("CCC is incorrect - use ") != std::string_view::npos ||
         qvxedgar_text::equal_nc(name, "(EDGAR Unavailable)");
}

// One pair of enclosing parentheses off the name.
std::string strip_parentheses(std::string_view name) {
  // "(Acme)" becomes "Acme". "(A) and (B)" stays whole, because a closing parenthesis inside shows
  // that the outer two are not a pair, and "()" stays because it is shorter than three characters.
  if (name.size() >= 3 && name.front() == '(' && name.back() == ')' &&
      name.substr(1, name.size() - 2).find(')') == std::string_view::npos)
    return std::string(name.substr(1, name.size() - 2));
  return std::string(name.substr(0, 1024));
}

// Writes a series ID once for a run of entries that share it, then their classes. Entries S1/C1,
// S1/C2 and S2 with all classes give "S1,C1,C2,S2,All Classes,". The comma after the last item
// stays, and no entries give an empty text.
std::string series_list(const qvxedgar& project) {
  std::string list;
  std::string last_series;
  for (const qvxedgar_series_s& entry : project.ExSer) {
    if (entry.bAllSeries == 1) {
      list += "All Series,";
      continue;
    }
    if (last_series != entry.sSeriesID) {
      list += entry.sSeriesID;
      list += ',';
      last_series = entry.sSeriesID;
    }
    if (entry.bAllClass == 1) {
      list += "All Classes,";
    } else {
      list += entry.sClassID;
      list += ',';
    }
  }
  return list;
}

// Copies at most limit bytes and ends the text, so buffer must hold limit + 1. It takes no lock
// itself; the caller must hold named_data_lock when the target is shared.
void put_named(char* buffer, const std::string& text, size_t limit) {
  size_t n = std::min(text.size(), limit);
  std::memcpy(buffer, text.data(), n);
  buffer[n] = 0;
}

// Accepts both slashes and returns a pointer into path, so the result lives only as long as the
// path does.
const char* base_name(const char* path) {
  const char* cut = path;
  for (const char* p = path; *p; ++p)
    if (*p == '/' || *p == '\\') cut = p + 1;
  return cut;
}

// What the file loop learns about the project's files.
struct file_marks {
  // Gathered over the whole file list first, because the rules on instance, schema and fee exhibit
  // depend on which files occur together.
  bool any = false, instance = false, schema = false, linkbase = false, fee_exhibit = false;
  std::string vtq_file;
};

// Type 11041 counts as the fee exhibit or as an instance, but not as both: its document type
// decides, and a missing one means instance. A project whose only such file is the fee exhibit
// thus has no instance, and no schema is asked of it.
void mark_file_type(uint32_t type, const pdb_entry_s& entry, file_marks* marks) {
  switch (type) {
    case 0x1002B01: marks->instance = true; break;
    case 11041:
      if (entry.document_type && qvxedgar_text::equal_nc(entry.document_type, "EX-FILING FEES"))
        marks->fee_exhibit = true;
      else
        marks->instance = true;
      break;
    case 0x2002B01:
    case 10498: marks->schema = true; break;
    case 0x3002B01:
    case 0x4002B01:
    case 0x5002B01:
    case 0x6002B01: marks->linkbase = true; break;
    default: break;
  }
}

// Sets the class for this one message and puts VALIDATE_ERROR back, whatever was there before, so
// the next direct write is an error again.
int write_with_class(qvxedgar_validate_s* record, int severity, const std::string& text) {
  record->severity = severity;
  int result = qvxedgar::validate_write(text.c_str(), record);
  record->severity = VALIDATE_ERROR;
  return result;
}

// Works like printf and cuts the text at 8191 characters. The arguments must fit the format, so a
// std::string has to be passed as c_str().
template <typename... A>
std::string formatted(const char* format, A... args) {
  char text[8192];
  std::snprintf(text, sizeof text, format, args...);
  return text;
}

}  // namespace

void qvxedgar_clear_named_data() {
  std::lock_guard<std::mutex> hold(named_data_lock);
  qvxedgar::EDPCover[0] = 0;
  qvxedgar::EDPSeries[0] = 0;
}

// Copies the text out under the lock, so the caller never holds a pointer into a buffer that
// another thread may be rewriting. An unknown name empties the buffer and returns ERROR_EOD.
int qvxedgar::get_named_data(const char* name, char* buffer, size_t size) {
  if (!name || !buffer || !size) return ERROR_PARAMETER;
  std::lock_guard<std::mutex> hold(named_data_lock);
  if (std::strcmp(name, "EPDCover") == 0) return qvxedgar_text::copy(buffer, size, EDPCover), 0;
  if (std::strcmp(name, "EPDSeries") == 0) return qvxedgar_text::copy(buffer, size, EDPSeries), 0;
  buffer[0] = 0;
  return ERROR_EOD;
}

// Reads the counter without taking the number; validate takes it when it makes the tab name.
int qvxedgar::next_validation_number() { return validation_counter.load() + 1; }

// Passing null brings back the built-in path of validate_with_context.
void qvxedgar::set_context_validator(context_validator validator) { context_rules = validator; }

// Three ways in order: an installed validator decides alone; otherwise validate_context_rules may
// claim the field through handled; otherwise the single value is read from the model and checked
// by field. The copy still points to the same log, so messages reach it although changes to the
// record are dropped.
int qvxedgar::validate_with_context(qvxedgar_validate_s* given) {
  // The rules work on their own copy: nothing they change carries over.
  auto record = std::make_unique<qvxedgar_validate_s>(*given);
  qvxedgar_man::get_field_name(record->field, record->label, sizeof record->label);
  if (context_rules) return context_rules(this, record.get());
  int handled = 0;
  int result = validate_context_rules(record.get(), &handled);
  if (handled) return result;
  // Without the contextual rules, the single values of the model and its
  // filer; the entries of the repeating lists are theirs to walk.
  if (record->field < 0 || record->field >= qvxedgar_fields::field_count) return 0;
  std::string_view key = edgar_field_keys[record->field];
  // Skips keys such as "oX_y" that belong to a nested object other than the filer. model_value has
  // no branch of its own for them, and returning 0 lets the field loop continue.
  if (key[0] == 'o' && key.find('_') != std::string_view::npos && key.substr(0, 7) != "oFiler_") return 0;
  model_value(*this, record.get());
  return validate_by_field(record.get());
}

// Builds the cover text as "Name: ...; CIK: ...; " followed by the items whose field is on the
// current form, then the series list. Name and CIK are written for every form; with no submission
// type they are the only items.
int qvxedgar::validate_set_named_data(qvxedgar_validate_s* record) {
  (void)record;
  const qvxedgar_man& forms = qvxedgar_man::instance();
  const int form = fSubmissionType;
  auto on_form = [&](int field) { return form >= 0 && forms.is_field_on_form(form, field) == 1; };
  std::string cover;
  auto item = [&](const char* name, const std::string& value) {
    cover += name;
    cover += ": ";
    cover += encoded(value.c_str());
    cover += "; ";
  };
  std::string_view name = oFiler.sName;
  item("Name", is_error_name(name) ? std::string("ERROR") : strip_parentheses(name));
  item("CIK", oFiler.sCIK);
  if (on_form(112)) item("Period", dPeriod);
  if (on_form(39)) item("Voluntary", yes_no(bVoluntary));
  if (on_form(40)) item("Seasoned", yes_no(bSeasoned));
  if (on_form(37)) item("Shell", true_false(bShellComp));
  if (on_form(160)) item("Emerging", oFiler.bEmerging == 1 ? "true" : "false");
  // Empty when field 160 is also on the form and bEmerging is 0, since the question then does not
  // arise. In the other cases it is "true" only for bExTransition 1, and "false" for any other
  // value.
  if (on_form(161))
    item("Transition", on_form(160) && oFiler.bEmerging == 0 ? "" : (oFiler.bExTransition == 1 ? "true" : "false"));
  if (on_form(50)) {
    char text[256] = {};
    // The code is an offset into consecutive strings, so 2 reads string 6857. A negative code, or
    // 9, leaves the item without a value.
    const char* type = fInvComp >= 0 && fInvComp != 9 ? edgar_strings::get_string(6855 + fInvComp) : nullptr;
    if (type) qvxedgar_text::copy(text, type);
    item("Inv Comp", text);
  }
  if (on_form(38)) item("Small", bSmallBusiness == 1 ? "true" : "false");
  if (on_form(29)) {
    char text[256] = {};
    // Same scheme from string 6890; a negative code gives an empty item.
    const char* status = fAccelerated >= 0 ? edgar_strings::get_string(6890 + fAccelerated) : nullptr;
    if (status) qvxedgar_text::copy(text, status);
    item("Accelerated", text);
  }
  // Both texts are finished before the lock is taken, so it covers only the two copies.
  std::string series = series_list(*this);
  std::lock_guard<std::mutex> hold(named_data_lock);
  put_named(EDPCover, cover, cover_limit);
  put_named(EDPSeries, series, series_limit);
  return 0;
}

namespace {

// Steps 7 to 9: the project's files, what they hold, and the fee exhibit.
void check_project_files(qvxedgar* model, pdb_class* files, const edgar_form_s* form, qvxedgar_validate_s* record) {
  file_marks marks;
  const int count = files ? files->entry_count() : 0;
  for (int i = 0; i < count; ++i) {
    const pdb_entry_s& entry = *files->entry(i);
    marks.any = true;
    char path[4096] = {};
    files->get_qualified_filename(i, path, 0);
    // The name may point into path, which ends with this pass of the loop; that is why vtq_file
    // keeps a copy.
    const char* name = base_name(entry.name ? entry.name : path);
    if (entry.size == 0)
      write_with_class(record, VALIDATE_WARNING,
                       formatted("File \"%s\" is empty.  Empty files are not accepted by EDGAR.", name));
    // The limit is inclusive: a file of exactly 26,214,400 bytes is already reported. Other form
    // templates have no size check here.
    if (form && qvxedgar_text::equal_nc(form->template_name, "ABS_15GFiler") && entry.size >= abs_limit_bytes) {
      char size[64] = {};
      xString::int_to_mb(entry.size, size, 0x200);
      write_with_class(record, VALIDATE_ERROR,
                       formatted("File \"%s\" is %s. Form \"%s\" files cannot be larger than 25MB. Reduce file size "
                                 "or use additional amendments to add information.",
                                 name, size, record->form_name));
    }
    // Only files of this type are examined again for a VTQ description. If several match, the last
    // one is named in the message.
    if (entry.file_type == 6401) {
      file_data_s data{};
      if (file_types::get_file_type(path, &data) >= 0 && std::strstr(data.type_desc, "VTQ")) marks.vtq_file = name;
    }
    mark_file_type(entry.file_type, entry, &marks);
  }
  if (marks.any) {
    // An instance needs a schema beside it. Without an instance, a VTQ file and a stray schema or
    // linkbase are each reported, so one project can get both messages.
    if (marks.instance && !marks.schema) {
      write_with_class(record, VALIDATE_ERROR,
                       formatted("Project has an XBRL instance but is missing the required %s file.", "schema (.xsd)"));
    } else if (!marks.instance) {
      if (!marks.vtq_file.empty())
        write_with_class(record, VALIDATE_ERROR,
                         formatted("File \"%s\" contains VTQ information but is not inline XBRL. HTML files with "
                                   "VTQ should be converted to inline XBRL before filing.",
                                   marks.vtq_file.c_str()));
      if (marks.schema || marks.linkbase)
        write_with_class(record, VALIDATE_ERROR, "Project does not have an XBRL instance but has one or more linkbases.");
    }
  }
  // The flag and the files are compared both ways: an exhibit without the flag is a warning, the
  // flag without an exhibit an error. Any flag value but 1 counts as not set.
  if (marks.fee_exhibit && model->bFeeExhibitFlag != 1)
    write_with_class(record, VALIDATE_WARNING,
                     "Submission contains an iXBRL EX-FILING FEES exhibit but \"Attach Inline XBRL Filing Fee "
                     "exhibit?\" is set not set. The EDGAR system will use the iXBRL exhibit contents instead of "
                     "form data.");
  else if (!marks.fee_exhibit && model->bFeeExhibitFlag == 1)
    write_with_class(record, VALIDATE_ERROR,
                     "Submission should contain an iXBRL EX-FILING FEES exhibit when \"Attach Inline XBRL Filing Fee "
                     "exhibit?\" is set.");
}

// Steps 4 and 5: one of the form's field lists, ended by -1.
int validate_field_list(qvxedgar* model, const int16_t* fields, int required, qvxedgar_validate_s* record) {
  // The same record serves the whole list. Since validate_with_context checks a copy, only field,
  // page and required change here between fields.
  record->required = required;
  // Reads at most 64 entries, even if no -1 has turned up by then.
  for (int i = 0; i < 64 && fields[i] != -1; ++i) {
    record->field = fields[i];
    int page = 0;
    // A field without a page gets page 0, which also steers the choice between the two description
    // checks.
    record->page = model->field_to_page(fields[i], &page) < 0 ? 0 : page;
    int result = model->validate_with_context(record);
    // The unsigned comparison lets only the top range of codes end the run: -1 is 0xFFFFFFFF and
    // stops it, while 0x80000001, also negative, does not. One bad value therefore does not keep
    // the later fields from being checked.
    if (static_cast<uint32_t>(result) >= 0xC0000000u) return result;
  }
  return 0;
}

}  // namespace

// Runs header, fields, named data, files and summary in that order, all into one log. Returning 0
// means the run was completed, not that the submission is valid; what was found is in the log, the
// summary text and validation_issues.
int qvxedgar::validate(HWND owner, HANDLE output, int as_html) {
  std::unique_ptr<info_view_log> log(new info_view_log());
  progress report;
  const qvxedgar_man& forms = qvxedgar_man::instance();
  const edgar_form_s* form = fSubmissionType >= 0 ? forms.get_form(fSubmissionType) : nullptr;
  if (fSubmissionType < 0) {
    mb::internal("qvxedgar::validate", 1, -1);
    return ERROR_PARAMETER;
  }
  // The model's own project comes first, the current one otherwise. Both may be null, and the
  // later uses test for that.
  pdb_class* files = project ? project : project::get_pdb_class();
  if (files) files->update_project_file_data(nullptr);

  // The braces zero the record, so it starts with severity VALIDATE_ERROR, quiet off and nothing
  // required.
  std::unique_ptr<qvxedgar_validate_s> record(new qvxedgar_validate_s{});
  if (form) qvxedgar_text::copy(record->form_name, form->name);
  // With the log attached, validate_write logs its messages and asks no questions during the run.
  record->log = log.get();
  report.set_cursor_wait();
  report.create("Validating Submission...", 500, nullptr, nullptr);
  record->document_key = document ? document->get_filename() : nullptr;
  record->owner_window = owner;
  report.set_message("Validating Data...");
  // Label and value are borrowed for the heading, which reads: Validating "file name"...
  qvxedgar_text::copy(record->value, document && document->get_filename() ? document->get_filename() : "");
  qvxedgar_text::copy(record->label, "Validating");
  int result = validate_write_header(record.get());
  if (result < 0) return result;

  if (form) {
    // A nonzero result ends the run before any summary is made; the log is freed and the state of
    // the last validation stays as it was.
    if ((result = validate_field_list(this, form->required_fields, 1, record.get())) != 0) return result;
    if ((result = validate_field_list(this, form->optional_fields, 0, record.get())) != 0) return result;
  }
  validate_set_named_data(record.get());
  record->severity = VALIDATE_ERROR;
  check_project_files(this, files, form, record.get());

  report.set_message("Validating Files...");
  report.update(0);
  // Five columns match the five spaces validate_write puts before its own lines. The indent is
  // taken back before the summary, which belongs at the outer level.
  log->indent += 5;
  project::validate_files(nullptr, log.get(), &report, std::strcmp(record->form_name, "CORRESP") == 0 ? 0 : 1, 0);
  log->indent -= 5;

  qvxedgar_text::copy(record->label, "Validation");
  // Must be set before add_error_summary writes the line.
  log->summary_prefix = "Validation Complete:";
  log->add_error_summary(nullptr, -1, -1, -1);
  report.destroy();
  if (files) {
    char folder[4096] = {};
    files->get_base_path(folder);
    qvxedgar_text::copy(log->base_path, info_view_log::BASE_PATH_SIZE, folder);
  }
  char tab_name[info_view_log::NAME_SIZE];
  // The atomic increment gives two runs on different threads different numbers. Runs that ended
  // earlier have used none, but an export that fails below has used its number.
  std::snprintf(tab_name, sizeof tab_name, "Validate Filing %d", ++validation_counter);
  qvxedgar_text::copy(log->name, tab_name);

  // Read now because release() below leaves log null when the result goes to a tab.
  const int fatal = log->fatal_count, errors = log->error_count, warnings = log->warning_count;
  // The handle value -1 asks for a tab, which takes over the log. For any other handle the log is
  // exported and freed on return.
  if (output == reinterpret_cast<HANDLE>(static_cast<intptr_t>(-1))) {
    project::display_validation_tab(log.release(), tab_name);
  } else {
    result = as_html == 1 ? log->export_html(output) : log->export_text(output);
    // A failed export returns before the summary and the counters are stored, so the project does
    // not count as validated.
    if (result < 0) return result;
  }

  char now[64] = {};
  date::date_to_string(now, 0x05010028);
  char summary[160];
  std::snprintf(summary, sizeof summary, "Time: %s; Fatal: %d; Error: %d; Warning: %d", now, fatal, errors, warnings);
  app_settings::set_environment_variable("ProjectInfoLastValidate", summary);
  // One sum of both change counters as of this run; a missing document or project adds 0.
  validated_change_count = (document ? document->change_counter : 0) + (files ? files->change_counter : 0);
  validation_issues = (errors || warnings) ? 1 : 0;
  return 0;
}
