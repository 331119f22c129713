// The project summary: every field the project's form shows, by section,
// written through the blocks of the summary template with the proof's
// variables filled in; names of required fields marked, values as text.
#include "Modules/EDGAR/submission/project_summary.h"

#include <cstdio>
#include <cstring>
#include <functional>
#include <string>
#include <string_view>
#include <vector>

#include "FrameWork/Print/proof/proof.h"
#include "FrameWork/Support/core/app_record.h"
#include "FrameWork/Support/core/mb.h"
#include "FrameWork/Support/core/result_codes.h"
#include "FrameWork/Support/core/string_pool.h"
#include "FrameWork/Support/files/file_io.h"
#include "FrameWork/Support/files/file_names.h"
#include "FrameWork/Support/files/file_path.h"
#include "Modules/EDGAR/submission/edgar_access_seam.h"
#include "Modules/EDGAR/submission/edgar_fields.h"
#include "Modules/EDGAR/submission/edgar_strings.h"
#include "Modules/EDGAR/submission/edgar_text.h"
#include "Modules/EDGAR/submission/qvxedgar.h"
#include "Modules/EDGAR/submission/qvxedgar_man.h"

namespace {

// Goes between entries, not before the first. Values are put into a template line as they stand,
// so this markup reaches the page and starts each further entry on a line of its own.
constexpr const char* SUMMARY_LIST_JOIN = "<BR>&nbsp;";
// Must match the whole text between the braces of a template line. A line with another name in its
// braces is written unchanged, braces included.
constexpr const char* SUMMARY_NAME_PLACEHOLDER = "SubIgnore_fieldName_";
constexpr const char* SUMMARY_DATA_PLACEHOLDER = "SubIgnore_fieldData_";

// ---- The template ----

struct summary_marker_s {
  const char* start;
  const char* end;
  // A pointer to member, so one table can route template lines into different vectors of the same
  // template object. A new kind of block needs a vector there and a row in summary_markers;
  // split_template itself stays as it is.
  std::vector<std::string> qvxedgar_summary_template_s::*block;
};

const summary_marker_s summary_markers[] = {
    {"<!-- HEADER -->", "<!-- ENDHEADER -->", &qvxedgar_summary_template_s::header},
    {"<!-- SECTIONHEADER -->", "<!-- ENDSECTIONHEADER -->", &qvxedgar_summary_template_s::section_header},
    {"<!-- DATAITEM -->", "<!-- ENDDATAITEM -->", &qvxedgar_summary_template_s::data_item},
    {"<!-- SECTIONFOOTER -->", "<!-- ENDSECTIONFOOTER -->", &qvxedgar_summary_template_s::section_footer},
    {"<!-- SECTIONSPACER -->", "<!-- ENDSECTIONSPACER -->", &qvxedgar_summary_template_s::section_spacer},
    {"<!-- DATASPACER -->", "<!-- ENDDATASPACER -->", &qvxedgar_summary_template_s::data_spacer},
    {"<!-- FOOTER -->", "<!-- ENDFOOTER -->", &qvxedgar_summary_template_s::footer},
};

// Strips leading blanks and tabs only. A marker may therefore be indented in the template, but a
// blank after it keeps it from matching. The stripped view serves the comparison alone; the stored
// line keeps its indent.
std::string_view summary_without_indent(std::string_view line) {
  while (!line.empty() && (line.front() == ' ' || line.front() == '\t')) line.remove_prefix(1);
  return line;
}

// ---- Values ----

std::string summary_code_text(int first_id, int code) {
  const edgar_strings::code_list* list = edgar_strings::find_code_list(first_id);
  // A negative code, a code past the list's end and an unknown list all give an empty text. The
  // callers then show the field as having no value.
  if (!list || code < 0 || code >= list->count) return {};
  return list->texts[code] ? list->texts[code] : "";
}

// The selected entries of a code set, joined.
std::string summary_code_set(int first_id, const int32_t* codes, int slots) {
  std::string text;
  // The slot's index is the code and the stored number only says whether it is selected. With
  // slots {0, 1, 0, 2} the texts of codes 1 and 3 are joined. The caller's slot count must not
  // exceed the array's length.
  for (int i = 0; i < slots; ++i) {
    if (codes[i] <= 0) continue;
    if (!text.empty()) text += SUMMARY_LIST_JOIN;
    text += summary_code_text(first_id, i);
  }
  return text;
}

std::string summary_text_list(const std::vector<qvxedgar_text_s>& list) {
  std::string text;
  for (const qvxedgar_text_s& entry : list) {
    if (!text.empty()) text += SUMMARY_LIST_JOIN;
    text += entry.text;
  }
  return text;
}

// Any value other than 1 reads "No", an unset one included, so a flag's text is never empty. An
// answer differs: a value that is neither 6 nor 7 gives an empty text, which marks the field as
// not filled in.
std::string summary_flag(int value) { return value == 1 ? "Yes" : "No"; }
std::string summary_answer(int value) { return value == 6 ? "Y" : value == 7 ? "N" : ""; }

std::string summary_form_name(int index) {
  const edgar_form_s* form = qvxedgar_man::instance().get_form(index);
  return form ? form->name : "";
}

// The investment company type by its long description.
std::string summary_investment_type(int code) {
  // Code 10 gets its own word before the list is consulted. Code 9 and negative codes give no
  // text, and the remaining codes are looked up in the label list, which checks their upper bound.
  if (code == 10) return "OTHER";
  if (code < 0 || code == 9) return {};
  return summary_code_text(edgar_strings::investment_type_label, code);
}

// "%s %s": an identifier and the name kept with it, or the identifier alone.
std::string summary_with_name(const char* id, const char* name, bool hide_names) {
  std::string text = id;
  // The name only accompanies an identifier. An entry with a name but no identifier stays empty,
  // so summary_process_line still treats the field as missing.
  if (!text.empty() && !hide_names && name && name[0]) text += std::string(" ") + name;
  return text;
}

// "%s (%s)": a series or class id and its name.
std::string summary_id_and_name(const char* id, const char* name, bool hide_names) {
  std::string text = id;
  if (!text.empty() && !hide_names && name && name[0]) text += std::string(" (") + name + ")";
  return text;
}

std::string summary_file_name_part(const char* path) {
  std::string_view text = path ? path : "";
  // Both kinds of separator count, and the last one wins: "a/b\c.htm" gives "c.htm". A text
  // without a separator is returned whole, one that ends in a separator gives an empty name, and
  // null counts as empty.
  const size_t slash = text.find_last_of("/\\");
  return std::string(slash == std::string_view::npos ? text : text.substr(slash + 1));
}

const char* summary_text_of(const char* text) { return text ? text : ""; }

// The scalar fields of the model, by key.
bool summary_scalar_value(const qvxedgar& project, std::string_view key, std::string* out) {
// These macros turn each row of the included field table into one comparison with the key and an
// early return. The key has to be spelled exactly like the member, because #k is the member's name
// as text. The comma expression stores the value and yields true.
#define TEXT(k, n, e, g) \
  if (key == #k) return (*out = project.k, true);
#define FLAG(k, e, g) \
  if (key == #k) return (*out = summary_flag(project.k), true);
#define ANSWER(k, e, g) \
  if (key == #k) return (*out = summary_answer(project.k), true);
#define CODE(k, list, e, g) \
  if (key == #k) return (*out = summary_code_text(list, project.k), true);
#define CODE_SET(k, list, n, e, g) \
  if (key == #k) return (*out = summary_code_set(list, project.k, n), true);
#define FORM(k, e, g) \
  if (key == #k) return (*out = summary_form_name(project.k), true);
#include "Modules/EDGAR/submission/edgar_model_fields.inc"
#undef FORM
#undef CODE_SET
#undef CODE
#undef ANSWER
#undef FLAG
#undef TEXT
  // No row matched and the output was not touched. The caller starts with an empty text, so such a
  // field simply shows no value.
  return false;
}

// The size of the list a field's entries come from, or -1 for a field
// that is no list entry.
int summary_list_size(const qvxedgar& project, int field) {
  // These ranges must agree with the branches of summary_entry_value. The last branch there takes
  // whatever is left as an ABSCo entry, so a field added here without its own branch there would
  // index ABSCo with another list's entry number. Note that 0 and -1 differ: 0 is an empty list,
  // -1 sends the field to summary_single_value.
  if (field >= 0 && field <= 4) return static_cast<int>(project.Mods.size());
  if (field >= 12 && field <= 19) return static_cast<int>(project.CoReg.size());
  if ((field >= 21 && field <= 25) || (field >= 53 && field <= 57)) return project.file_list.entry_count();
  if (field == 49) return static_cast<int>(project.Emails.size());
  if (field >= 58 && field <= 62) return static_cast<int>(project.Offers.size());
  if (field >= 63 && field <= 67) return static_cast<int>(project.Offsets.size());
  if (field == 71 || (field >= 73 && field <= 79)) return static_cast<int>(project.Shares.size());
  if (field >= 80 && field <= 83) return static_cast<int>(project.ExSer.size());
  if (field >= 84 && field <= 93) return static_cast<int>(project.MerSer.size());
  if (field >= 94 && field <= 100) return static_cast<int>(project.NewSer.size());
  if (field >= 167 && field <= 173) return static_cast<int>(project.ABSCo.size());
  return -1;
}

// A list field's text for one entry (the entry exists).
std::string summary_entry_value(const qvxedgar& project, int form, int field, int entry, bool hide_names) {
  // The caller has compared the entry with summary_list_size, so the indexing below does no check
  // of its own. That check also rules out negative fields, which is why the first branch tests
  // only the upper bound.
  const size_t e = static_cast<size_t>(entry);
  if (field <= 4) {
    const qvxedgar_mod_ref_s& m = project.Mods[e];
    switch (field) {
      case 0: return m.sCCC;
      case 1: return summary_with_name(m.sCIK, m.sLongName, hide_names);
      case 2: return m.sType;
      case 3: return m.bModule == 1 ? "M" : "S";
      default: return m.sName;
    }
  }
  if (field >= 12 && field <= 19) {
    const qvxedgar_filer_s& c = project.CoReg[e];
    switch (field) {
      case 12: return summary_flag(c.bDuty);
      case 13: return c.sNum;
      case 14: return c.siaNum;
      case 15: return c.sCCC;
      case 16: return summary_with_name(c.sCIK, c.sName, hide_names);
      case 17: return summary_form_name(c.fFormType);
      case 18: return summary_flag(c.bEmerging);
      default: return summary_flag(c.bExTransition);
    }
  }
  if ((field >= 21 && field <= 25) || (field >= 53 && field <= 57)) {
    const pfl_entry_s& d = project.file_list.entries[entry];
    // The path is preferred and the entry's name stands in when the path is null or empty. Fields
    // 22 and 54 then cut the result down to its last part.
    const char* path = d.path && d.path[0] ? d.path : summary_text_of(d.name);
    switch (field) {
      case 21:
      case 57: return summary_text_of(d.document_type);
      case 22:
      case 54: return summary_file_name_part(path);
      case 23:
      case 53: return summary_text_of(d.description);
      case 25:
      case 56: return qvxedgar::document_related_text(d);
      case 55: return qvxedgar::document_confidential_text(d);
      default: return {};  // 24: no text
    }
  }
  if (field == 49) return project.Emails[e].text;
  if (field >= 58 && field <= 62) {
    const qvxedgar_offer_s& o = project.Offers[e];
    switch (field) {
      case 58: return o.sPrice;
      case 59: return o.sAmntPerShare;
      case 60: return o.sOffering;
      case 61: return o.sSecName;
      default: {
        const edgar_form_s* record = qvxedgar_man::instance().get_form(form);
        // The payment type has a text only for a form with the FC or FE tab. create_summary leaves
        // field 62 out of the fee section under the same condition, so the two tests have to
        // change together.
        const bool with_payment = record && (record->tabs & (edgar_tabs::FC | edgar_tabs::FE));
        return with_payment ? summary_code_text(edgar_strings::offering_payment, o.fTypePayment) : "";
      }
    }
  }
  if (field >= 63 && field <= 67) {
    const qvxedgar_fee_off_s& o = project.Offsets[e];
    switch (field) {
      case 63: return o.sAmount;
      case 64: return o.sFileNum;
      case 65: return o.dDate;
      case 66: return summary_code_text(edgar_strings::offset_form, o.fFormType);
      default: return o.sCIK;
    }
  }
  if (field == 71 || (field >= 73 && field <= 79)) {
    const qvxedgar_shares_s& s = project.Shares[e];
    switch (field) {
      case 74: return s.sRedeemedVal;
      case 75: return s.sRedeemedValCrd;
      case 76: return s.sRedeemedValCur;
      case 77: return s.sRedeemedValPri;
      case 78: return s.sSalesProceeds;
      case 79: return s.sSeries;
      default: return {};  // 71, 73: no text
    }
  }
  if (field >= 80 && field <= 83) {
    const qvxedgar_series_s& s = project.ExSer[e];
    switch (field) {
      case 80: return summary_id_and_name(s.sClassID, s.sClassName, hide_names);
      // An entry without a class id stands for the whole series, so it answers "Yes" even when the
      // flag is not set.
      case 81: return s.bAllClass == 1 || !s.sClassID[0] ? "Yes" : "No";
      case 82: return summary_flag(s.bAllSeries);
      default: return summary_id_and_name(s.sSeriesID, s.sSeriesName, hide_names);
    }
  }
  if (field >= 84 && field <= 93) {
    const qvxedgar_series_s& s = project.MerSer[e];
    switch (field) {
      case 84: return s.sAcqCIK;
      case 85: return summary_id_and_name(s.sClassID, s.sClassName, hide_names);
      case 86: return summary_investment_type(s.fAcqInvComp);
      case 87: return summary_id_and_name(s.sSeriesID, s.sSeriesName, hide_names);
      case 88: return s.sTarCIK;
      case 89: return summary_id_and_name(s.sTarClassID, s.sTarClassName, hide_names);
      case 90: return summary_flag(s.bAllClass);
      case 91: return summary_flag(s.bAllSeries);
      case 92: return summary_investment_type(s.fTarInvComp);
      default: return summary_id_and_name(s.sTarSeriesID, s.sTarSeriesName, hide_names);
    }
  }
  if (field >= 94 && field <= 100) {
    const qvxedgar_series_s& s = project.NewSer[e];
    switch (field) {
      case 94: return s.sClassName;
      case 95: return s.sGroupID;
      // The fixed prefix means this value is never empty, even without a series id. create_summary
      // therefore chooses field 96 only for an entry that has a series id, and field 97 otherwise.
      case 96: return "Use Existing Series: " + summary_id_and_name(s.sSeriesID, s.sSeriesName, hide_names);
      case 97: return s.sSeriesName;
      case 98: return summary_flag(s.bUseCompanyForClass);
      case 99: return summary_flag(s.bUseCompanyForSeries);
      default: return summary_flag(s.bUseSeriesForClass);
    }
  }
  // Reached by what the tests above let through, which for the ranges of summary_list_size is 167
  // to 173.
  const qvxedgar_filer_s& a = project.ABSCo[e];
  switch (field) {
    case 167: return summary_flag(a.bDuty);
    case 168: return a.sNum;
    case 169: return a.sCCC;
    case 170: return summary_with_name(a.sCIK, a.sName, hide_names);
    case 171: return summary_form_name(a.fFormType);
    case 172: return summary_flag(a.bEmerging);
    default: return summary_flag(a.bExTransition);
  }
}

// A single field's text.
std::string summary_single_value(const qvxedgar& project, int field, bool hide_names) {
  const qvxedgar_filer_s& filer = project.oFiler;
  switch (field) {
    case 24:
    case 28:
    case 47:
    case 71:
    case 73:
    case 159: return {};
    case 30: return summary_flag(filer.bDuty);
    case 31: return filer.sNum;
    case 32: return filer.siaNum;
    case 33: return summary_with_name(filer.sCIK, filer.sName, hide_names);
    case 34: return filer.sCCC;
    case 36: {
      std::string text = summary_form_name(filer.fFormType);
      // The second form is added only when its index is set and the form has a name, so no
      // dangling line break follows the first form.
      if (filer.fFormType2 >= 0 && !summary_form_name(filer.fFormType2).empty())
        text += SUMMARY_LIST_JOIN + summary_form_name(filer.fFormType2);
      return text;
    }
    case 46: return std::to_string(project.document_count);
    case 48: return summary_text_list(project.Groups);
    case 50: return summary_investment_type(project.fInvComp);
    // The last argument is the number of slots to scan and has to match the size of the project's
    // array, as does the 10 for fItemType2 below.
    case 52: return summary_code_set(edgar_strings::item_title, project.fItemIDs, 33);
    case 69: return summary_with_name(project.sPayorCIK, project.sPayorName, false);
    case 70: return summary_text_list(project.List429);
    case 101: return summary_text_list(project.SN);
    case 116: return summary_form_name(project.fSubmissionType);
    case 156: return summary_code_set(edgar_strings::item2, project.fItemType2, 10);
    case 174: return summary_text_list(project.Access);
    default: break;
  }
  std::string text;
  // The range test protects the lookup in edgar_field_keys. Fields without a case above get their
  // value here by key, so a plain scalar field needs a row in the field table and no new case.
  if (field >= 0 && field < qvxedgar_fields::field_count) summary_scalar_value(project, edgar_field_keys[field], &text);
  return text;
}

// ---- Writing ----

int summary_write_text(HANDLE output, const std::string& text) {
  // An empty text counts as written without touching the output. A blank template line still
  // reaches the file, because the callers add the line break before they call this.
  if (text.empty()) return 0;
  return file::write(output, text.data(), static_cast<int>(text.size()));
}

}  // namespace

namespace qvxedgar_summary {

// Holds the one template path shared by the whole process. The static lives inside the function,
// so it is constructed on first use. An empty path means the standard template with its fallback.
std::string& summary_template_override() {
  static std::string path;
  return path;
}

// Null or an empty text goes back to the standard template. The path is copied, so the caller's
// buffer need not outlive the call.
void set_template_path(const char* path) { summary_template_override() = path ? path : ""; }

qvxedgar_summary_template_s split_template(const std::string& text) {
  qvxedgar_summary_template_s blocks;
  std::vector<std::string>* open = nullptr;
  const summary_marker_s* open_marker = nullptr;
  size_t start = 0;
  while (start < text.size()) {
    // Accepts CR LF, a lone LF and a lone CR as line ends. For "A\r\nB" the first line ends at 1
    // and the next starts at 3. At least one character is consumed on each pass, even for a blank
    // line, so the loop ends.
    size_t end = text.find_first_of("\r\n", start);
    if (end == std::string::npos) end = text.size();
    const std::string line = text.substr(start, end - start);
    start = end;
    if (start < text.size() && text[start] == '\r') ++start;
    if (start < text.size() && text[start] == '\n') ++start;
    const std::string_view bare = summary_without_indent(line);
    if (open) {
      // Inside a block only its own end marker is recognised. Another block's start marker is kept
      // as an ordinary line, and a block that is not closed runs to the end of the text. Lines
      // outside the blocks are dropped.
      if (bare == open_marker->end) {
        open = nullptr;
        continue;
      }
      open->push_back(line);
      continue;
    }
    for (const summary_marker_s& marker : summary_markers) {
      if (bare != marker.start) continue;
      // A block that occurs twice is appended to the same vector, so its parts come out one after
      // the other.
      open = &(blocks.*(marker.block));
      open_marker = &marker;
      // Set by the start marker rather than by the content, so a present but empty block still
      // counts. create_summary refuses a template without this block.
      if (marker.block == &qvxedgar_summary_template_s::data_item) blocks.has_data_item = true;
      break;
    }
  }
  return blocks;
}

}  // namespace qvxedgar_summary

int qvxedgar::summary_get_data_by_field(qvxedgar_summary_data_s* record) const {
  record->value.clear();
  const int field = record->field;
  const int size = summary_list_size(*this, field);
  if (size >= 0) {
    // An entry beyond the list answers ERROR_EOD with the value already cleared. The item can thus
    // still be written with an empty value, while summary_write learns that the list has ended.
    if (record->entry < 0 || record->entry >= size) return ERROR_EOD;
    record->value = summary_entry_value(*this, record->form, field, record->entry, record->hide_names != 0);
  } else {
    record->value = summary_single_value(*this, field, record->hide_names != 0);
  }
  // A protected value is replaced by ten asterisks whatever its length, so the length does not
  // show either. An empty value stays empty, so a missing one is still marked as missing.
  const bool ccc = field == 0 || field == 15 || field == 34 || field == 68;
  if (ccc && record->hide_protected && !record->value.empty()) record->value = "**********";
  return 0;
}

// Handles the first pair of braces in the line; later pairs are written as they stand. The closing
// brace is searched from the opening one, so a stray "}" further left does no harm. The answer is
// a severe code, a failed write, or what the placeholder gave.
int qvxedgar::summary_process_line(qvxedgar_summary_data_s* record, const std::string& line) {
  const size_t open = line.find('{');
  const size_t close = open == std::string::npos ? std::string::npos : line.find('}', open);
  int result = 0;
  std::string out = line;
  if (close != std::string::npos) {
    const std::string_view name(line.data() + open + 1, close - open - 1);
    std::string replacement;
    bool replaced = true;
    if (qvxedgar_text::equal_nc(name, SUMMARY_NAME_PLACEHOLDER)) {
      // The index is not checked here, so the record must carry a valid field number. Grouped list
      // fields get a number counted from 1 relative to the base: entry 3 with base 2 is shown as
      // 2.
      replacement = edgar_field_names[record->field];
      if (!qvxedgar_man::is_field_single(record->field) && !qvxedgar_man::is_field_multi_nogroup(record->field))
        replacement += " " + std::to_string(record->entry - record->base + 1);
      const int got = summary_get_data_by_field(record);
      // Only a severe code stops here. ERROR_EOD from an empty list is let go, since the cleared
      // value then makes the name bold. The list's end is reported by the line with the data
      // placeholder instead.
      if (got < 0 && static_cast<uint32_t>(got) >= 0xC0000000u) return got;
      if (record->value.empty()) replacement = "<B>" + replacement + "</B>";
      // Asked after the value was read, and its answer replaces the earlier result. A field that
      // is both empty and required gets the bold name inside the red span, with the asterisk after
      // it.
      result = qvxedgar_man::instance().is_field_required(record->form, record->field, this, record->entry);
      if (result) replacement = "<SPAN STYLE=\"color: red;\">" + replacement + "*</SPAN>";
    } else if (qvxedgar_text::equal_nc(name, SUMMARY_DATA_PLACEHOLDER)) {
      result = summary_get_data_by_field(record);
      if (result < 0 && static_cast<uint32_t>(result) >= 0xC0000000u) return result;
      replacement = record->value;
    } else {
      replaced = false;
    }
    if (replaced) out = line.substr(0, open) + replacement + line.substr(close + 1);
  }
  // The line is written even when the entry does not exist. That is how an empty list still yields
  // a set of empty items. A failed write takes precedence over the placeholder's answer.
  const int written = summary_write_text(record->output, out + "\r\n");
  return written < 0 ? written : result;
}

int qvxedgar::summary_write(qvxedgar_summary_data_s* record, const std::vector<std::string>& item) {
  int ended = 0;
  for (const std::string& line : item) {
    const int result = summary_process_line(record, line);
    if (result < 0 && static_cast<uint32_t>(result) >= 0xC0000000u) return result;
    // The loop goes on after the list's end, so the block is written completely and its markup
    // stays balanced. The end is passed on as 1, which the list walks tell apart from a negative
    // error.
    if (result == ERROR_EOD) ended = 1;
  }
  return ended;
}

namespace {

// One run of create_summary: the template's blocks through the proof.
struct summary_run_s {
  qvxedgar* project;
  proof* proof_object;
  qvxedgar_summary_data_s record;
  qvxedgar_summary_template_s blocks;
  // Filled once by begin_section and reused for the items of that section. The proof's variables
  // are therefore evaluated per section, while the brace placeholders are filled per field.
  std::vector<std::string> item;  // the data item block as the proof filled it for this section
  // Owns the text that the proof's section_name points to. The run must outlive that use, which is
  // why create_summary puts the old pointer back before it returns.
  std::string section_title;
  bool first_section = true;

  int write_block(const std::vector<std::string>& block) {
    for (const std::string& line : block) {
      std::string filled;
      if (const int r = proof_object->process_string(line.c_str(), &filled); r < 0) return r;
      if (const int r = summary_write_text(record.output, filled + "\r\n"); r < 0) return r;
    }
    return 0;
  }
  int data_spacer() { return write_block(blocks.data_spacer); }
  // Writes one item; 1 when its list had no such entry.
  int write_item(int field, int entry, int base = 0) {
    record.field = field;
    record.entry = entry;
    record.base = base;
    return project->summary_write(&record, item);
  }
  int begin_section(const char* title) {
    section_title = title;
    // Set before anything is written, so the spacer, the header and the data item lines are all
    // filled in under the new title. The spacer separates sections, so the first one goes without
    // it.
    proof_object->section_name = section_title.c_str();
    int r = first_section ? 0 : write_block(blocks.section_spacer);
    first_section = false;
    if (r >= 0) r = write_block(blocks.section_header);
    item.clear();
    for (const std::string& line : blocks.data_item) {
      std::string filled;
      if (r >= 0) r = proof_object->process_string(line.c_str(), &filled);
      item.push_back(filled);
    }
    return r;
  }
  int end_section() { return write_block(blocks.section_footer); }
  bool on_form(int field) const { return qvxedgar_man::instance().is_field_on_form(record.form, field) != 0; }
};

// The general section's order: field 116 first, then the rest ascending.
bool summary_general_field(int field) {
  // Both bounds are inclusive. A field listed here still has to be on the form before
  // summary_general writes it.
  auto in = [field](int low, int high) { return field >= low && field <= high; };
  return in(5, 11) || field == 20 || in(29, 45) || field == 48 || in(50, 52) || field == 70 || in(101, 155) ||
         field == 157 || field == 158 || in(160, 166) || in(174, 177) || field == 181 || field == 182;
}

// Groups only decide where a spacer goes, and a group may return: field 40 is in group 2, 41 in 3,
// 50 in 2 again and 52 in 3. The caller compares with the previous field's group, so each such
// change gives one spacer.
int summary_general_group(int field) {
  if (field >= 5 && field <= 8) return 0;
  if (field >= 9 && field <= 11) return 1;
  if ((field >= 29 && field <= 40) || field == 50 || field == 51 || (field >= 160 && field <= 166)) return 2;
  return 3;
}

int summary_general(summary_run_s& run) {
  int r = run.begin_section("General Information");
  if (r < 0) return r;
  if ((r = run.write_item(116, 0)) < 0) return r;
  // Field 116 belongs to group 3. If field 5 of group 0 comes next, a spacer precedes it; if field
  // 20 comes next, it follows directly.
  int group = summary_general_group(116);
  for (int field = 0; field < qvxedgar_fields::field_count; ++field) {
    if (!summary_general_field(field) || !run.on_form(field)) continue;
    // With optional fields hidden, a field goes only when it is both empty and not required. A
    // required field without a value stays, so that the gap can be seen. The value has to be read
    // here first, since write_item reads it only while writing.
    if (run.record.hide_optional) {
      run.record.field = field;
      run.record.entry = 0;
      run.project->summary_get_data_by_field(&run.record);
      const bool required = qvxedgar_man::instance().is_field_required(run.record.form, field, run.project, 0);
      if (!required && run.record.value.empty()) continue;
    }
    // Done after the test above, so a group whose fields are all hidden leaves no spacer behind.
    if (summary_general_group(field) != group) {
      group = summary_general_group(field);
      if ((r = run.data_spacer()) < 0) return r;
    }
    if ((r = run.write_item(field, 0)) < 0) return r;
  }
  return run.end_section();
}

// A list section: the items of entry 0, 1, ... up to the list's last entry;
// an empty list still gives one set of empty items.
int summary_list(summary_run_s& run, int count, bool spacer_first, bool spacers,
                 const std::function<int(int entry)>& items) {
  // The count is tested after the items, so entry 0 is written even for an empty list. With three
  // entries, spacer_first gives three spacers, one before each entry; without it there are two,
  // between the entries. An answer of 1 ends the walk early.
  for (int entry = 0;; ++entry) {
    if (spacers && (entry > 0 || spacer_first)) {
      if (const int r = run.data_spacer(); r < 0) return r;
    }
    const int r = items(entry);
    if (r < 0) return r;
    if (r == 1 || entry + 1 >= count) return 0;
  }
}

// The items of one entry; the last one's answer tells the list's end.
int summary_items(summary_run_s& run, int entry, std::initializer_list<int> fields, bool only_on_form = false) {
  // Stays 0 when none of the fields is on the form. The walk then ends by its count alone.
  int last = 0;
  for (int field : fields) {
    if (only_on_form && !run.on_form(field)) continue;
    last = run.write_item(field, entry);
    if (last < 0) return last;
  }
  return last;
}

int summary_documents(summary_run_s& run) {
  int r = run.begin_section("Document Information");
  if (r >= 0) r = run.write_item(46, 0);
  const bool modules = qvxedgar_man::instance().is_form_module_segment(run.record.form) != 0;
  const pfl_class& list = run.project->file_list;
  // Unlike summary_list, this loop writes nothing for an empty list and can pass over entries. A
  // hidden graphic keeps its place in the numbering, because items are numbered from the entry's
  // index. The count shown by field 46 is not changed by the skipping.
  for (int entry = 0; r >= 0 && entry < list.entry_count(); ++entry) {
    const char* type = list.entries[entry].document_type;
    if (run.record.hide_graphics && type && qvxedgar_text::equal_nc(type, "graphic")) continue;
    if ((r = run.data_spacer()) < 0) break;
    r = modules ? summary_items(run, entry, {54, 57, 53, 56, 55}) : summary_items(run, entry, {22, 21, 23});
  }
  return r < 0 ? r : run.end_section();
}

int summary_existing_series(summary_run_s& run) {
  int r = run.begin_section("Existing Series");
  const std::vector<qvxedgar_series_s>& list = run.project->ExSer;
  int series = 0;
  // Rows of one series must be adjacent, because a group is a run of equal series ids. The second
  // part of the condition lets an empty list through once, for a set of empty items.
  for (size_t first = 0; r >= 0 && (first < list.size() || (list.empty() && first == 0));) {
    if (first > 0 && (r = run.data_spacer()) < 0) break;
    ++series;
    const int entry = static_cast<int>(first);
    // Chosen so that the series number and not the row number is shown. For rows A, A, A, B the
    // second series starts at entry 3, so base is 3 - 2 + 1 = 2 and the name gets 3 - 2 + 1 = 2.
    // The classes below use base 0 and are numbered through the whole list.
    const int base = entry - series + 1;
    for (int field : {82, 83, 81})
      if ((r = run.write_item(field, entry, base)) < 0) break;
    if (list.empty()) {
      if (r >= 0) r = run.write_item(80, 0);
      break;
    }
    size_t next = first;
    // The first row is compared with itself, so at least one class is written and the outer loop
    // moves on.
    while (r >= 0 && next < list.size() && std::strcmp(list[next].sSeriesID, list[first].sSeriesID) == 0)
      r = run.write_item(80, static_cast<int>(next++));
    first = next;
  }
  return r < 0 ? r : run.end_section();
}

}  // namespace

int qvxedgar::create_summary(HANDLE output, proof* proof_object) {
  if (!proof_object) {
    mb::internal("qvxedgar::create_summary", 1, ERROR_CONDITION);
    return ERROR_CONDITION;
  }
  // 1. The file list, so that the document count is current.
  if (project) {
    if (const int built = file_list.create_list(); built < 0) return built;
  }
  // Follows the building of the file list because field 46 prints this count.
  update_document_count();

  // 2-3. The template and its blocks.
  char module_folder[file::PATH_BUFFER_SIZE] = {};
  file::get_module_path(module_folder);
  // The template names are appended without a separator, so the module path has to end with one.
  const std::string folder = module_folder;
  const std::string& chosen = qvxedgar_summary::summary_template_override();
  std::string path = chosen.empty() ? folder + "Templates/XFDLSummary.htm" : chosen;
  xStringPool pool("EDGAR Summary");
  int read = pool.append_from_file(path.c_str());
  // The second file is tried only for the standard template. A path chosen through
  // set_template_path that cannot be read is reported rather than silently replaced. The message
  // names the last path tried.
  if (read < 0 && chosen.empty()) {
    path = folder + "sumtmp.dat";
    read = pool.append_from_file(path.c_str());
  }
  if (read < 0) {
    mb::ok(edgar_strings::instance(), 6165, path.c_str());
    return read;
  }
  const int size = pool.get_pool_size();
  summary_run_s run{this, proof_object, {}, {}, {}, {}, true};
  run.blocks =
      qvxedgar_summary::split_template(std::string(size > 0 ? pool.get_string_pointer(0) : "", size > 0 ? size : 0));
  // An empty file ends here too, since it yields no blocks. The user gets the message, nothing is
  // written to the output, and the result is 0.
  if (!run.blocks.has_data_item) {
    mb::ok(edgar_strings::instance(), 6166);
    return 0;
  }

  // 4. The switches.
  qvxedgar_summary_data_s& record = run.record;
  // The output has to be in the record before the header is written, as the blocks go through it.
  // The form must be set before the general section, which asks for the fields on that form.
  record.output = output;
  record.project = this;
  record.form = fSubmissionType;
  record.hide_protected = proof_object->want_hide_protected_data();
  record.hide_optional = proof_object->want_hide_optional_data();
  record.hide_graphics = qvxedgar_access::get_int_setting("Hide Graphics on Summary", 0) == 1;
  record.hide_names = qvxedgar_access::get_int_setting("Hide Names on Summary", 0) == 1;

  // From here on every path has to reach the restore at the end. section_name will point into the
  // local run, and a return in between would leave the proof with a pointer to freed text.
  const char* saved_section = proof_object->section_name;
  int r = run.write_block(run.blocks.header);
  if (r >= 0) r = summary_general(run);

  // 7. The sections the form's tabs select.
  const edgar_form_s* form = qvxedgar_man::instance().get_form(fSubmissionType);
  // An unknown form has no tabs, so its summary consists of the header, the general section and
  // the footer.
  const uint32_t tabs = form ? form->tabs : 0;
  // Section 0 means that no emptiness test applies. The documents section uses it and appears
  // whenever the form has that tab, even without documents.
  auto has = [&](uint32_t tab, int section) { return (tabs & tab) && (section == 0 || !is_section_empty(section)); };
  auto list_section = [&](const char* title, int count, bool spacer_first, bool spacers,
                          const std::function<int(int)>& items) {
    int s = run.begin_section(title);
    if (s >= 0) s = summary_list(run, count, spacer_first, spacers, items);
    return s < 0 ? s : run.end_section();
  };
  if (r >= 0 && has(edgar_tabs::D, 0)) r = summary_documents(run);
  if (r >= 0 && has(edgar_tabs::C, edgar_tabs::C))
    r = list_section("Coregistrants", static_cast<int>(CoReg.size()), false, true, [&](int e) {
      return summary_items(run, e, {16, 15, 13, 14, 17, 12, 18, 19}, true);
    });
  if (r >= 0 && has(edgar_tabs::AC, edgar_tabs::AC))
    r = list_section("ABS-EE Coregistrants", static_cast<int>(ABSCo.size()), false, true, [&](int e) {
      return summary_items(run, e, {170, 169, 168, 171, 167, 172, 173}, true);
    });
  if (r >= 0 && has(edgar_tabs::N, edgar_tabs::N)) {
    r = run.begin_section("Notifications");
    if (r >= 0) r = run.write_item(43, 0);
    // Field 43 is a single field written ahead of the list. The addresses follow it without
    // spacers, and an empty list still shows one empty address item.
    if (r >= 0)
      r = summary_list(run, static_cast<int>(Emails.size()), false, false, [&](int e) { return run.write_item(49, e); });
    if (r >= 0) r = run.end_section();
  }
  if (r >= 0 && has(edgar_tabs::R, edgar_tabs::R))
    r = list_section("Module/Segment References", static_cast<int>(Mods.size()), false, true,
                     [&](int e) { return summary_items(run, e, {3, 4, 2, 1, 0}); });
  if (r >= 0 && has(edgar_tabs::O, edgar_tabs::O))
    r = list_section("Fee Offsets", static_cast<int>(Offsets.size()), false, true,
                     [&](int e) { return summary_items(run, e, {66, 67, 65, 64, 63}); });
  auto fee_section = [&](std::initializer_list<int> head, int count, const std::function<int(int)>& items) {
    int s = run.begin_section("Fee and Offerings");
    for (int field : head)
      if (s >= 0) s = run.write_item(field, 0);
    // The head fields come before the list, so the first entry needs a spacer as well. A null
    // function means a section with head fields only, as for the FD tab.
    if (s >= 0 && items) s = summary_list(run, count, true, true, items);
    return s < 0 ? s : run.end_section();
  };
  const bool payment = (tabs & (edgar_tabs::FC | edgar_tabs::FE)) != 0;
  if (r >= 0 && has(edgar_tabs::FA, edgar_tabs::FA))
    r = fee_section({69, 68, 26, 28, 72}, static_cast<int>(Shares.size()),
                    [&](int e) { return summary_items(run, e, {79, 78, 74}); });
  // The three tabs share one section and one emptiness test, that of FB. They differ only in field
  // 62, the payment type.
  if (r >= 0 && (tabs & (edgar_tabs::FB | edgar_tabs::FC | edgar_tabs::FE)) && !is_section_empty(edgar_tabs::FB))
    r = fee_section({69, 68, 26, 28}, static_cast<int>(Offers.size()), [&](int e) {
      return payment ? summary_items(run, e, {61, 60, 59, 58, 62}) : summary_items(run, e, {61, 60, 59, 58});
    });
  if (r >= 0 && has(edgar_tabs::FD, edgar_tabs::FD)) r = fee_section({69, 68, 26, 28, 27}, 0, nullptr);
  if (r >= 0 && has(edgar_tabs::FF, edgar_tabs::FF))
    r = fee_section({69, 68, 26, 28, 178, 179, 180}, static_cast<int>(Shares.size()),
                    [&](int e) { return summary_items(run, e, {78, 76, 77, 75}); });
  if (r >= 0 && has(edgar_tabs::SA, edgar_tabs::SA))
    r = list_section("New Series/Class", static_cast<int>(NewSer.size()), false, true, [&](int e) {
      // The size is tested first because summary_list asks for entry 0 of an empty list too. Such
      // an entry is shown as a new series, with field 97.
      const bool existing = static_cast<size_t>(e) < NewSer.size() && NewSer[static_cast<size_t>(e)].sSeriesID[0];
      int s = run.write_item(existing ? 96 : 97, e);
      if (s >= 0) s = run.write_item(94, e);
      for (int field : {98, 99, 100})
        if (s >= 0 && run.on_form(field)) s = run.write_item(field, e);
      return s;
    });
  if (r >= 0 && has(edgar_tabs::SB, edgar_tabs::SB)) r = summary_existing_series(run);
  if (r >= 0 && has(edgar_tabs::SC, edgar_tabs::SC))
    r = list_section("Merging Series", static_cast<int>(MerSer.size()), false, true,
                     [&](int e) { return summary_items(run, e, {86, 84, 87, 85, 92, 88, 91, 93, 90, 89}); });

  // 8. The footer.
  if (r >= 0) r = run.write_block(run.blocks.footer);
  proof_object->section_name = saved_section;
  // A positive answer, such as the 1 for a list's end, is not passed to the caller; only errors
  // are.
  return r < 0 ? r : 0;
}
