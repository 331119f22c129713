// The EDGAR module's listing verbs: GetDocumentList, GetEntryProperties and
// GetFormData, written to OutFile or into the result file.
#include <cstdio>
#include <cstring>
#include <string>

#include "FrameWork/Frame/frame/command_line.h"
#include "FrameWork/Project/database/pdb_class.h"
#include "FrameWork/Project/filelist/pfl_class.h"
#include "FrameWork/Support/core/result_codes.h"
#include "FrameWork/Support/filetypes/file_types.h"
#include "FrameWork/Support/strings/date_format.h"
#include "Modules/EDGAR/shell/verbs.h"
#include "Modules/EDGAR/submission/qvxedgar.h"
#include "Modules/EDGAR/submission/qvxedgar_man.h"

namespace qvxedgar_verbs {

namespace {

// The three verbs write label and value lines through a verb_output, and the result of its finish
// call is the verb's answer. The document list comes from a pfl_class filled out of the project's
// files, while the entry listing reads those files directly, with one helper serving both a chosen
// entry and a full walk. The form data comes from the project object through two local row
// writers, which settle the layout and the leaving out of empty values.
constexpr int LIST_DATE_DOCUMENTS = 0x02000001;  // date and time, MM/DD/YYYY
constexpr int LIST_DATE_ISO = 0x05010028;        // ISO 8601

// text starts empty and the converter's result is not used, so a conversion that writes nothing
// gives an empty string.
std::string list_time(FILETIME time, int flags) {
  char text[128] = "";
  date::file_time_to_string(time, text, flags);
  return text;
}

// A FILETIME with both halves zero counts as no time.
bool list_has_time(FILETIME time) { return time.dwLowDateTime != 0 || time.dwHighDateTime != 0; }

// A null pointer must not reach a %s conversion, so it becomes an empty text.
const char* list_text(const char* text) { return text ? text : ""; }

// Writes one entry as a block of lines, some of them fixed and the others dependent on what the
// entry holds. The index must be valid: get_entry_properties passes either the one from
// choose_entry or its own loop index.
void list_entry_properties(verb_output& out, pdb_class* files, int index) {
  pdb_entry_s* entry = files->entry(index);
  char name[4096] = "", qualified[4096] = "";
  files->get_filename(index, name, 0);
  files->get_qualified_filename(index, qualified, 0);
  out.addf("Entry Name: %s\r\n", name);
  out.addf("Entry Qualified Name: %s\r\n", qualified);
  out.addf("Entry Modified Time: %s\r\n", list_time(entry->modified_time, LIST_DATE_ISO).c_str());
  // The raw time as a single 16-digit hexadecimal number, high half first: halves 0x01DA0000 and
  // 0x00000005 print as 0x01DA000000000005.
  out.addf("Entry Modified FileTime: 0x%08X%08X\r\n", static_cast<uint32_t>(entry->modified_time.dwHighDateTime),
           static_cast<uint32_t>(entry->modified_time.dwLowDateTime));
  out.addf("Entry File Size: %d\r\n", static_cast<int>(entry->size));
  if (entry->file_type != 0) {
    char description[256] = "";
    file_types::get_type_description(int(entry->file_type), description);
    out.addf("Entry File Type: 0x%08X %s\r\n", entry->file_type, description);
  }
  // When PDB_FLAG_NO_ACCESS is set, the bits under PDB_FLAG_ERROR_MASK are read as the error code.
  // The temporary string from windows_error_text lives until addf returns, so its c_str stays
  // valid for the call.
  if (entry->flags & PDB_FLAG_NO_ACCESS)
    out.addf("Entry File Error: %s\r\n", windows_error_text(int(entry->flags & PDB_FLAG_ERROR_MASK)).c_str());
  if (entry->status_description[0]) out.addf("Entry Open File State: %s\r\n", entry->status_description);
  const struct {
    const char* label;
    const char* value;
  } texts[] = {{"Entry Document Type", entry->document_type}, {"Entry Description", entry->description},
               {"Entry Comment", entry->comment},             {"Entry Edit Status", entry->edit_status},
               {"Entry Switches", entry->switches}};
  // Null and empty texts are left out, so a reader of the listing cannot count on a fixed number
  // of lines per entry.
  for (const auto& t : texts)
    if (t.value && t.value[0]) out.addf("%s: %s\r\n", t.label, t.value);
  char membership[512] = "";
  pdb_class::member_to_string(entry->member_flags, membership);
  if (membership[0]) out.addf("Entry Membership: %s\r\n", membership);
  // The upload time decides for all three lines: without it the upload size and the server time
  // are withheld as well.
  if (list_has_time(entry->upload_time)) {
    out.addf("Entry Upload Size: %d\r\n", static_cast<int>(entry->upload_size));
    out.addf("Entry Upload Modified Time: %s\r\n", list_time(entry->upload_time, LIST_DATE_ISO).c_str());
    out.addf("Entry Upload Server Time: %s\r\n", list_time(entry->server_time, LIST_DATE_ISO).c_str());
  }
}

// The position indexes the form table of qvxedgar_man. One outside the table, such as -1, gives an
// empty name, and get_form_data then drops the row unless Verbose is given.
std::string list_form_name(int position) {
  const qvxedgar_man& forms = qvxedgar_man::instance();
  if (position < 0 || position >= forms.get_form_count()) return {};
  const edgar_form_s* form = forms.get_form(position);
  return form ? form->name : "";
}

}  // namespace

// The list is filled before the output object is made, so a failing append_list returns with
// nothing written.
int get_document_list(verb_call& call) {
  pfl_class list;
  int result = list.append_list(call.files, nullptr);
  if (result < 0) return result;
  verb_output out(call.line);
  for (int i = 0; i < list.entry_count(); ++i) {
    const pfl_entry_s& entry = list.entries[i];
    // project_index is used only when it lies inside the project's file list. Otherwise index is
    // -1, relative stays empty and the entry's own name serves as the relative name.
    const int index = entry.project_index >= 0 && entry.project_index < call.files->entry_count() ? entry.project_index : -1;
    char relative[4096] = "";
    if (index >= 0) call.files->get_filename(index, relative, 0);
    // Documents are numbered from 1, whereas the Entry Index of the other listing starts at 0.
    out.addf("Document: %d\r\n", i + 1);
    out.addf("Document Name: %s\r\n", list_text(entry.path ? entry.path : entry.name));
    out.addf("Document Relative Name: %s\r\n", relative[0] ? relative : list_text(entry.name));
    const struct {
      const char* label;
      const char* value;
    } texts[] = {{"Document Type", entry.document_type},
                 {"Document Description", entry.description},
                 {"Document Comment", entry.comment},
                 {"Document Edit Status", entry.edit_status}};
    for (const auto& t : texts)
      if (t.value && t.value[0]) out.addf("%s: %s\r\n", t.label, t.value);
    if (entry.member_flags != 0) out.addf("Document Member Flags: 0x%08X\r\n", entry.member_flags);
    if (entry.switches && entry.switches[0]) out.addf("Document Switches: %s\r\n", entry.switches);
    out.addf("Document Time: %s\r\n", list_time(entry.modified, LIST_DATE_DOCUMENTS).c_str());
  }
  return out.finish();
}

// DocumentNumber or an input file selects one entry through choose_entry. With neither, every
// entry is listed, followed by an end marker that the single listing does not have.
int get_entry_properties(verb_call& call) {
  command_line* line = call.line;
  verb_output out(line);
  const bool chosen = line->get_parameter_value("DocumentNumber") || infile(line);
  if (chosen) {
    int index = -1;
    if (const int result = choose_entry(call, &index); result < 0) return result;
    out.addf("Entry Index: %d\r\n", index);
    list_entry_properties(out, call.files, index);
  } else {
    for (int i = 0; i < call.files->entry_count(); ++i) {
      out.addf("\r\nEntry Index: %d\r\n", i);
      list_entry_properties(out, call.files, i);
    }
    out.add("\r\nEntry Index: End\r\n\r\n");
  }
  if (const char* target = outfile(line)) line->result_print("Message: Result to Outfile %s", target);
  return out.finish();
}

int get_form_data(verb_call& call) {
  command_line* line = call.line;
  const bool no_id = line->find_parameter("NoID", 0) >= 0;
  const bool verbose = line->find_parameter("Verbose", 0) >= 0;
  const bool html = line->find_parameter("HTML", 0) >= 0;
  const qvxedgar& p = *call.project;
  verb_output out(line);
  if (html) {
    out.add("<TABLE WIDTH=\"100%\" BORDER=\"1\" CELLSPACING=\"0\" CELLPADDING=\"0\">\r\n");
    // The empty first row sets the column widths. Its cell count must match what row writes below:
    // two cells with NoID, otherwise three.
    out.add(no_id ? "<TR><TD WIDTH=\"50%\"></TD><TD WIDTH=\"50%\"></TD></TR>\r\n"
                  : "<TR><TD WIDTH=\"33%\"></TD><TD WIDTH=\"34%\"></TD><TD WIDTH=\"33%\"></TD></TR>\r\n");
  }
  // NoID, Verbose and HTML are all applied here, so the calls further down stay a plain sequence
  // of fields. An empty value is dropped unless Verbose is given.
  const auto row = [&](const char* label, const char* id, const std::string& value) {
    if (!verbose && value.empty()) return;
    const std::string identifier = std::string("(") + id + ")";
    if (html) {
      out.add(std::string("<TR>\r\n    <TD>") + label + "</TD>\r\n");
      if (!no_id) out.add("    <TD>" + identifier + "</TD>\r\n");
      out.add("    <TD>" + value + "</TD></TR>\r\n");
    } else if (no_id) {
      out.addf("%s: %s\r\n", label, value.c_str());
    } else {
      // Label and identifier are padded to 32 characters so that the colons line up; a longer text
      // is not cut but pushes the rest of its line to the right.
      out.addf("%-32s %-32s : %s\r\n", label, identifier.c_str(), value.c_str());
    }
  };
  // Both 0 and -1 count as unset and are dropped here. With Verbose the number itself is printed,
  // -1 included.
  const auto number_row = [&](const char* label, const char* id, int value) {
    if (!verbose && (value == 0 || value == -1)) return;
    row(label, id, std::to_string(value));
  };
  char form[64] = "";
  p.get_form_name(form, sizeof form);
  row("Form Type", "form-type", form);
  row("Last Filed Accession Number", "last-accession", p.sAccession);
  number_row("Return Copy", "return-copy", p.bRetCopy);
  std::string sros;
  // A first code of 0 is taken as an empty list. Otherwise the codes run up to a -1 or to 13
  // entries, and code n takes string 6320 + n: 3, 7, -1 gives strings 6323 and 6327 with a space
  // between them.
  if (p.fSRO[0] != 0) {
    for (int i = 0; i < 13 && p.fSRO[i] != -1; ++i) {
      const char* name = p.fSRO[i] >= 0 && p.fSRO[i] <= 12 ? module_string(6320 + p.fSRO[i]) : nullptr;
      if (!sros.empty()) sros += ' ';
      sros += name ? name : "";
    }
  }
  row("SROS", "sros", sros);
  row("Contact Name", "contact-name", p.sConName);
  row("Contact Phone", "contact-phone", p.sConPhone);
  row("Contact E-mail", "contact-email", p.sConEmail);
  number_row("Confirming Paper Copy", "confirming-copy", p.bConfirmCopy);
  row("Filer CIK", "filer-cik", p.oFiler.sCIK);
  row("Filer CCC", "filer-ccc", p.oFiler.sCCC);
  row("Filer File No", "filer-file-no", p.oFiler.sNum);
  row("Filer Form Type", "filer-form-type", list_form_name(p.oFiler.fFormType));
  row("Filer Form Type", "filer-form-type", list_form_name(p.oFiler.fFormType2));
  number_row("Duty to File", "duty-to-file", p.oFiler.bDuty);
  if (html) out.add("</TABLE>\r\n");
  return out.finish();
}

}  // namespace qvxedgar_verbs
