// The contextual rules of the submission's documents: each document's type,
// name, description and related texts, then the documents as a whole
// (primary documents, PDF and image files, counts per type and the
// exhibits that depend on the form type).
#include <cstdio>
#include <cstring>
#include <iterator>
#include <string>
#include <string_view>
#include <unordered_map>

#include "FrameWork/Project/database/pdb_class.h"
#include "Modules/EDGAR/submission/context_rules.h"

namespace {

using context_rules::context;
using context_rules::ENDED;

constexpr int most_covers = 10;
constexpr int most_correspondence = 100;
constexpr int most_exhibits = 500;
constexpr int most_eu1 = 1;
constexpr int item_static_pool = 29;  // 6.06

// Turns a null text into an empty one, because the callers build string_views, compare and print
// the result, and a null pointer is not valid for a string_view built from it.
const char* doc_text(const char* text) { return text ? text : ""; }

// Cuts at the last slash of either kind, so "in\set/a.htm" gives "a.htm". A path without a
// separator comes back whole, and one that ends in a separator gives an empty name. The result
// points into the caller's path, which must outlive it.
std::string_view doc_file_name(std::string_view path) {
  size_t cut = path.find_last_of("/\\");
  return cut == std::string_view::npos ? path : path.substr(cut + 1);
}

// The folder part is dropped first so that a dot in a folder name is not taken for an extension:
// "v1.2/readme" gives an empty view, "v1.2/a.tar.gz" gives ".gz". The dot and the original letter
// case are kept, so comparisons must include the dot.
std::string_view doc_extension(std::string_view path) {
  std::string_view name = doc_file_name(path);
  size_t dot = name.rfind('.');
  return dot == std::string_view::npos ? std::string_view() : name.substr(dot);
}

// The first occurrence of the part starts at the third character.
bool at_position_2(std::string_view type, std::string_view part) { return type.find(part) == 2; }

// Builds the key that makes types differing only in ASCII letter case meet in one map entry:
// "ex-99.1" and "EX-99.1" both become "EX-99.1". Other characters stay unchanged.
std::string doc_folded(std::string_view text) {
  std::string key(text);
  for (char& ch : key)
    if (ch >= 'a' && ch <= 'z') ch = static_cast<char>(ch - 32);
  return key;
}

// The arguments go straight to snprintf, so their number and types must match the format, and a
// std::string has to be passed through c_str(). A text longer than MESSAGE_SIZE is cut, not
// overrun.
template <class... A>
int doc_write(context& c, int severity, const char* format, A... args) {
  char text[qvxedgar_validate_s::MESSAGE_SIZE];
  std::snprintf(text, sizeof text, format, args...);
  return c.write(text, severity);
}

// Tallies of one run of rule_document_types. A primary document in PDF form sets pdf_primary and
// is not counted in primaries, which lets the later checks tell "no primary at all" from "only a
// PDF primary".
struct doc_counts {
  int cover = 0, correspondence = 0, eu1 = 0, exhibits = 0, ex101 = 0, ex100 = 0, ex102_103 = 0, ex106 = 0,
      ex36 = 0, fee_exhibits = 0, pdf_files = 0, primaries = 0;
  bool nsar_file = false, pdf_primary = false;
};

// The first chain puts a type in at most one of four groups, and a type equal to the form's name
// is no exhibit. The tests after it are independent of that chain: "EX-101.INS" adds one to
// exhibits and one to ex101. A "GRAPHIC" document lands in exhibits too, which is why that limit's
// message speaks of Exhibits or Graphics.
void count_type(std::string_view type, const char* form_name, doc_counts& n) {
  if (type.find("COVER") != std::string_view::npos)
    ++n.cover;
  else if (type.find("CORRESP") != std::string_view::npos)
    ++n.correspondence;
  else if (type.find("EU-1") != std::string_view::npos)
    ++n.eu1;
  else if (!qvxedgar_text::equal_nc(type, form_name))
    ++n.exhibits;
  // The closing dot is part of the match: "EX-101.INS" counts here, a bare "EX-101" does not.
  if (at_position_2(type, "-101."))
    ++n.ex101;
  else if (at_position_2(type, "-100."))
    ++n.ex100;
  if (at_position_2(type, "-102") || at_position_2(type, "-103")) ++n.ex102_103;
  if (at_position_2(type, "-106")) ++n.ex106;
  if (at_position_2(type, "-36")) ++n.ex36;
  if (at_position_2(type, "-FILING FEES") && !at_position_2(type, "-97")) ++n.fee_exhibits;
}

// Works in two stages. The loop checks each document by itself and gathers the tallies, then the
// rules for the whole submission are judged from those tallies. A nonzero result from check leaves
// at once, so the second stage does not run in that case.
int rule_document_types(context& c) {
  pdb_class* files = c.project.get_project();
  const int count = files ? files->entry_count() : 0;
  const qvxedgar_man& forms = c.forms;
  const int form = c.project.fSubmissionType;
  const char* form_name = c.form ? c.form->name : "";
  // Guards the form predicates below: with no form selected they are not asked, the flags stay
  // false and form_name is empty.
  const bool has_form = c.form != nullptr;
  const bool sdr = has_form && forms.is_form_sdr(form);
  const bool nsar = has_form && forms.is_form_nsar(form);
  const bool section16 = has_form && forms.is_form_sec_16(form);
  const bool nrsro = has_form && forms.is_form_nrsro(form);
  const bool module_segment = has_form && forms.is_form_module_segment(form);
  doc_counts n;
  // A module or segment starts with one primary already counted, so it is not reported for lacking
  // a primary document. Its own minimum is tested further down.
  if (module_segment) n.primaries = 1;

  // How many documents carry each type: an unofficial PDF's twin in one pass.
  std::unordered_map<std::string, int> type_counts;
  // Counted before the main loop because the official document may stand after its PDF in the
  // list. The count includes the document itself, so a value above 1 means that another entry
  // carries the same type.
  for (int i = 0; i < count; ++i) ++type_counts[doc_folded(doc_text(files->entry(i)->document_type))];

  for (int i = 0; i < count; ++i) {
    const pdb_entry_s& entry = *files->entry(i);
    const std::string_view type = doc_text(entry.document_type);
    char path[4096] = {};
    files->get_qualified_filename(i, path, 0);
    // Falls back to the entry's own name when no qualified filename was filled in, so the
    // extension tests and messages still have a name to work with.
    if (!path[0]) qvxedgar_text::copy(path, sizeof path, doc_text(entry.name));
    const std::string_view extension = doc_extension(path);
    const bool pdf = qvxedgar_text::equal_nc(extension, ".pdf");
    // The index and the value are set before check and before the messages of this pass, so that
    // the record describes the document at hand.
    c.record.list_index = i;
    c.set_value(doc_text(entry.document_type));
    int result = c.check();
    if (result) return result;
    count_type(type, form_name, n);
    if (pdf) ++n.pdf_files;
    if (extension == ".fil") n.nsar_file = true;
    const bool equal_form = has_form && qvxedgar_text::equal_nc(type, form_name);
    // On SDR forms a type beginning with "SDR-" also counts as primary, although it differs from
    // the form's name. substr is harmless on types shorter than four characters.
    const bool sdr_primary = sdr && type.substr(0, 4) == "SDR-";
    // An HTML and a PDF document that both carry the form's type give primaries 1 and pdf_primary
    // true, so the pair does not trip the limit of one primary document.
    if (equal_form || sdr_primary) {
      if (pdf)
        n.pdf_primary = true;
      else
        ++n.primaries;
      if (equal_form && nsar && extension != ".fil")
        c.write("NSAR submissions must have a NSAR File (.fil) as the primary document.");
      if (equal_form && section16 && extension != ".xml")
        c.write("Section 16 submissions must have an Ownership Document (.xml) as the primary document.");
    } else if (pdf && !nrsro) {
      // The result decides the message: 2 gives a warning whether or not another document has the
      // type, 0 gives an error only without such a document, and other values write nothing.
      const int exhibit = qvxedgar_man::is_pdf_exhibit(form_name, doc_text(entry.document_type));
      const bool twin = type_counts[doc_folded(type)] > 1;
      // The first argument completes the opening word: "T" makes "The unofficial PDF document",
      // while the longer text ends in "shareholders, t" and runs on into "the unofficial PDF
      // document".
      const char* format =
          "%she unofficial PDF document (%s) must also have a corresponding official document (HTML/ASCII) of "
          "the same type (%s).";
      if (exhibit == 2)
        doc_write(c, VALIDATE_WARNING, format, "Unless PDF is the \"glossy\" annual report to shareholders, t", path,
                  doc_text(entry.document_type));
      else if (exhibit == 0 && !twin)
        doc_write(c, VALIDATE_ERROR, format, "T", path, doc_text(entry.document_type));
    }
    const bool image = qvxedgar_text::equal_nc(extension, ".jpg") || qvxedgar_text::equal_nc(extension, ".gif");
    const bool graphic = qvxedgar_text::equal_nc(type, "graphic");
    if (image && !graphic)
      c.write("Image files should have a \"Document Type\" of \"GRAPHIC\".");
    else if (!image && graphic)
      c.write("Only image files should have a \"Document Type\" of \"GRAPHIC\".");
  }

  // From here on the messages concern the submission as a whole, so the index of the last document
  // is cleared.
  c.record.list_index = -1;
  bool check_count = false;
  // Two non-PDF primaries go straight to the follow-up checks, and an SDR form with any other
  // number is reported. With none, the message depends on whether a PDF primary was seen and
  // whether the form accepts one. check_count stays false in those last cases, so the follow-up
  // messages are not added.
  if (n.primaries == 2) {
    check_count = true;
  } else if (sdr) {
    c.write("Submission should have two primary documents.  Financial and Compliance reports are required.");
    if (n.primaries == 0) n.primaries = 1;
    check_count = true;
  } else if (n.primaries >= 1) {
    check_count = true;
  } else if (!n.pdf_primary) {
    c.write("Submission should have a primary document.");
  } else if (!forms.is_form_primary_pdf(form)) {
    c.write("Submission cannot contain a PDF for the only primary document.");
  }
  if (check_count) {
    if (nrsro) c.write("Submission must have a PDF file for the primary document.");
    // PDF primaries are not in this count, in line with the message. SDR forms are exempt because
    // they need two reports, and forms with the CORRESP template may hold several.
    if (n.primaries > 1 && !sdr && !(c.form && std::strcmp(c.form->template_name, "CORRESP") == 0))
      c.write("Submission cannot contain more than one primary document unless it is a PDF.");
  }
  if (n.nsar_file && !nsar) c.write("NSAR files (.fil) should only be included in NSAR submissions.");
  if (module_segment && n.cover + n.correspondence + n.exhibits == 0)
    c.write("Module/Segment submissions must contain at least one document.");
  if (section16 && n.pdf_files > 0)
    c.write("EDGAR will discard PDF attachments for online Forms 3, 3/A, 4, 4/A, 5, and 5/A.", VALIDATE_WARNING);
  // Takes the limit, a plural ending and the type: 10, "s" and "COVER" read "more than 10
  // documents with type COVER", while EU-1 with its limit of 1 passes an empty ending.
  const char* too_many = "Submission cannot contain more than %d document%s with type %s.";
  if (n.cover > most_covers) doc_write(c, VALIDATE_ERROR, too_many, most_covers, "s", "COVER");
  if (n.correspondence > most_correspondence)
    doc_write(c, VALIDATE_ERROR, too_many, most_correspondence, "s", "CORRESP");
  if (n.exhibits > most_exhibits)
    doc_write(c, VALIDATE_ERROR, "Submission cannot contain more than %d Exhibits or Graphics.", most_exhibits);
  if (n.eu1 > most_eu1) doc_write(c, VALIDATE_ERROR, too_many, most_eu1, "", "EU-1");
  const char* entries = "Field \"%s\" may only contain %d entries.";
  if (section16 && count > 610) doc_write(c, VALIDATE_ERROR, entries, "Documents", 611);
  if (count > 611) doc_write(c, VALIDATE_ERROR, entries, "Documents", 612);
  if (n.ex101 && n.ex100) c.write("Submission should not contain both EX-100 and EX-101 documents.");
  if (n.ex102_103 && !(has_form && forms.is_form_abs_ex(form)))
    c.write("Submission type does not allow Exhibits 102 or 103. Exhibits 102 and 103 only apply to Form ABS-EE.");
  const char* not_allowed = "Submission type does not allow Exhibit %s%s.";
  if (n.ex106) {
    if (!(has_form && forms.is_form_ex_106(form))) {
      doc_write(c, VALIDATE_ERROR, not_allowed, "106", "");
    } else if (c.on_form(52)) {
      bool static_pool = false;
      // The item list ends at the first -1 or at SELECTION_SIZE, whichever comes first, so a
      // completely filled list needs no end mark.
      for (int i = 0; i < qvxedgar_validate_s::SELECTION_SIZE && c.project.fItemIDs[i] != -1; ++i)
        static_pool = static_pool || c.project.fItemIDs[i] == item_static_pool;
      if (!static_pool) doc_write(c, VALIDATE_ERROR, not_allowed, "106", " unless item 6.06 Static Pool is checked.");
    }
  }
  if (n.ex36 && !(has_form && forms.is_form_ex_36(form))) doc_write(c, VALIDATE_ERROR, not_allowed, "36", "");
  if (n.correspondence == 0 && has_form && forms.is_corresp_needed(form))
    c.write("Submission should contain CORRESP Exhibit.");
  const char* fees = "Submission should%s contain EX-FILING FEES. %s";
  // Where the form has field 107, its answer alone decides: 6 demands the exhibit, 7 warns when it
  // is there, and other values write nothing. The form predicate is consulted only for forms
  // without that field.
  if (c.on_form(107)) {
    if (c.project.bFeeTable == 6 && !n.fee_exhibits)
      doc_write(c, VALIDATE_ERROR, fees, "", "Exhibit is required when fees are present.");
    else if (c.project.bFeeTable == 7 && n.fee_exhibits)
      doc_write(c, VALIDATE_WARNING, fees, " not", "Exhibit is used to report fees.");
  } else if (has_form && forms.is_form_exfilingfees(form)) {
    // An eligible fund reverses the rule: the exhibit is then an error when present instead of
    // when missing. The answer counts only if field 177 is on the form.
    const bool eligible_fund = c.on_form(177) && c.project.qEligibleFund == 6;
    if (!n.fee_exhibits && !eligible_fund)
      doc_write(c, VALIDATE_ERROR, fees, "", "Exhibit is required when fees are present");
    else if (n.fee_exhibits && eligible_fund)
      doc_write(c, VALIDATE_ERROR, fees, " not",
                "Fees are not applicable when \"Is Fund 24F Eligible\" is set to \"Yes\"");
  }
  return ENDED;
}

// The per-document value checks: each document's text of one kind.
template <class Text>
int each_document(context& c, Text text) {
  // Without a project the count is 0 and the rule ends with no check made. Otherwise the first
  // nonzero check result stops the walk, with list_index still at the document that caused it.
  pdb_class* files = c.project.get_project();
  const int count = files ? files->entry_count() : 0;
  for (int i = 0; i < count; ++i) {
    c.record.list_index = i;
    c.set_value(text(*files->entry(i)));
    int result = c.check();
    if (result) return result;
  }
  return ENDED;
}

// Checks the bare file name without its folders. The EX-102 advice comes after check, so a
// document whose check returns nonzero gets no naming warning.
int rule_document_names(context& c) {
  pdb_class* files = c.project.get_project();
  const int count = files ? files->entry_count() : 0;
  const bool absee = c.form && c.forms.is_form_abs_ex(c.project.fSubmissionType);
  for (int i = 0; i < count; ++i) {
    const pdb_entry_s& entry = *files->entry(i);
    char path[4096] = {};
    files->get_qualified_filename(i, path, 0);
    if (!path[0]) qvxedgar_text::copy(path, sizeof path, doc_text(entry.name));
    const std::string name(doc_file_name(path));
    c.record.list_index = i;
    c.set_value(name.c_str());
    int result = c.check();
    if (result) return result;
    // The comparison is exact, so "EXH_102.XML" is warned about as well. It is a warning and does
    // not stop the walk.
    if (absee && at_position_2(doc_text(entry.document_type), "-102") && name != "exh_102.xml")
      doc_write(c, VALIDATE_WARNING,
                "File \"%s\" is named poorly.  The SEC recommends naming all EX-102 XML files \"exh_102.xml\" to aid "
                "in rendering on their internal viewer.  Use Rename Entry on the Submission Ribbon.",
                name.c_str());
  }
  return ENDED;
}

int rule_document_descriptions(context& c) {
  return each_document(c, [](const pdb_entry_s& e) { return doc_text(e.description); });
}
int rule_document_related(context& c) {
  return each_document(c, [](const pdb_entry_s& e) { return doc_text(e.comment); });
}

// Pairs a field number with its rule. The four rules each serve two numbers, for instance 21 and
// 57 both run rule_document_types, so a change to one of them affects both fields.
constexpr context_rules::rule_row document_rule_rows[] = {
    {21, rule_document_types},        {22, rule_document_names},   {23, rule_document_descriptions},
    {25, rule_document_related},      {53, rule_document_descriptions}, {54, rule_document_names},
    {55, rule_document_related},      {57, rule_document_types},
};

}  // namespace

// The returned table points at the constant array above, which lasts for the whole run of the
// program, so callers need not copy or free it.
context_rules::rule_table context_rules::document_rules() {
  return {document_rule_rows, std::size(document_rule_rows)};
}
