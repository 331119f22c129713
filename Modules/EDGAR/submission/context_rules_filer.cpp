// The contextual rules of the filer, registrant, contact, subject-company,
// module-reference and co-registrant fields.
#include <cstdio>
#include <cstring>
#include <iterator>
#include <string>
#include <string_view>
#include <unordered_map>
#include <vector>

#include "Modules/EDGAR/submission/context_rules.h"

namespace {

using context_rules::context;
using context_rules::ENDED;
using context_rules::FINAL_STEP;

constexpr int item_yes = 6;
// Compared with fItemType on forms that carry field 110. The subject-company rules test the
// literal -1 next to these codes, so -1 must stay distinct from them.
constexpr int item_submission_425 = 0;
constexpr int item_submission_defa14a = 1;
// The limit is inclusive: 30 entries pass and 31 draw the message, which prints this same
// constant.
constexpr int most_section16_emails = 30;

// Used as a format, not as finished text: the %s takes the party's name, "Coregistrant" or "Filer"
// in the two CIK rules.
const char* const bad_cik_ccc_warning =
    "The %s CIK/CCC combination was invalid.  Verify combination. Note: this warning may also appear if EDGAR is "
    "unavailable or filer lacks permission (delegation).";

// The default for b lets a format with a single %s be passed with a alone, since snprintf ignores
// surplus arguments. Text that does not fit MESSAGE_SIZE is cut but still terminated. The rules
// that call this drop its result, so writing a message does not by itself end a rule.
int filer_write_formatted(context& c, int severity, const char* format, const char* a, const char* b = "") {
  char text[qvxedgar_validate_s::MESSAGE_SIZE];
  std::snprintf(text, sizeof text, format, a, b);
  return c.write(text, severity);
}

// Fields 6 and 7 on forms with an item submission type.
bool item_type_is(const context& c, std::initializer_list<int> codes) {
  // Without field 110 the answer is false whatever fItemType holds. A leftover -1 therefore cannot
  // end the subject-company rules on a form that has no item submission type.
  if (!c.on_form(110)) return false;
  for (int code : codes)
    if (c.project.fItemType == code) return true;
  return false;
}

// The four module-reference rules differ just in the member their callback loads into the record;
// the result of each_entry is handed back unchanged.
int rule_mod_ccc(context& c) {
  return each_entry(c, c.project.Mods, [&](const qvxedgar_mod_ref_s& m) { c.set_value(m.sCCC); });
}
int rule_mod_cik(context& c) {
  return each_entry(c, c.project.Mods, [&](const qvxedgar_mod_ref_s& m) { c.set_value(m.sCIK); });
}
int rule_mod_type(context& c) {
  return each_entry(c, c.project.Mods, [&](const qvxedgar_mod_ref_s& m) { c.set_value(m.sType); });
}
int rule_mod_name(context& c) {
  return each_entry(c, c.project.Mods, [&](const qvxedgar_mod_ref_s& m) { c.set_value(m.sName); });
}

// The number goes into the record before any decision, so it is there on the ENDED paths too. A
// null form counts as ccsfn 0.
int rule_subject_file_number(context& c) {
  c.set_value(c.project.sSubComNum);
  const int ccsfn = c.form ? c.form->ccsfn : 0;
  if (c.on_form(110)) {
    const int type = c.project.fItemType;
    if (type == item_submission_425) return FINAL_STEP;
    if (type == -1 || type == item_submission_defa14a) return ENDED;
    // With field 110 on the form, a ccsfn of 0 ends the rule here. Type 5 with ccsfn 1 and
    // bConfirmCopy 1 gives FINAL_STEP; the same type with ccsfn 0 gives ENDED.
    return ccsfn == 1 && c.project.bConfirmCopy == 1 ? FINAL_STEP : ENDED;
  }
  if (c.on_form(108) && c.project.bFirst == 1) return ENDED;
  // Without field 110 the default is the other way round: ccsfn 0 falls through to FINAL_STEP, and
  // ccsfn 1 ends the rule unless bConfirmCopy is 1.
  if (ccsfn == 1 && c.project.bConfirmCopy != 1) return ENDED;
  return FINAL_STEP;
}

int rule_subject_cik(context& c) {
  c.set_value(c.project.sSubComCIK);
  return item_type_is(c, {-1, item_submission_defa14a}) ? ENDED : FINAL_STEP;
}
int rule_subject_name(context& c) {
  c.set_value(c.project.sSubComName);
  return item_type_is(c, {-1, item_submission_defa14a}) ? ENDED : FINAL_STEP;
}
// One code more than the CIK and name rules: for item type 0 those two return FINAL_STEP while the
// IRS number ends here.
int rule_subject_irs(context& c) {
  c.set_value(c.project.sSubComIRS);
  return item_type_is(c, {-1, item_submission_425, item_submission_defa14a}) ? ENDED : FINAL_STEP;
}

// The comma operator runs set_value, drops whatever it yields and returns FINAL_STEP. The other
// one-line rules below use the same form.
int rule_contact_name(context& c) { return c.set_value(c.project.sConName), FINAL_STEP; }
int rule_contact_phone(context& c) { return c.set_value(c.project.sConPhone), FINAL_STEP; }
int rule_contact_email(context& c) { return c.set_value(c.project.sConEmail), FINAL_STEP; }

// Field 30 is the filer's own duty. When the form has it, the co-registrants' duty becomes
// required as well; otherwise the required value already in the record stands.
int rule_coreg_duty(context& c) {
  if (c.on_form(30)) c.record.required = 1;
  return each_entry(c, c.project.CoReg, [&](const qvxedgar_filer_s& f) { c.set_selection(f.bDuty); });
}
// The project decides whether the number is needed just for forms with ccfn 1. Any other form, and
// a null form, makes it required. The flag is set ahead of the walk so that it is in the record
// while the entries are handled.
int rule_coreg_file_number(context& c) {
  c.record.required = c.form && c.form->ccfn == 1 ? c.project.data_need_ic_file_number() : 1;
  return each_entry(c, c.project.CoReg, [&](const qvxedgar_filer_s& f) { c.set_value(f.sNum); });
}
int rule_coreg_ia_file_number(context& c) {
  c.record.required = c.project.data_need_ia_file_number();
  return each_entry(c, c.project.CoReg, [&](const qvxedgar_filer_s& f) { c.set_value(f.siaNum); });
}
int rule_coreg_ccc(context& c) {
  return each_entry(c, c.project.CoReg, [&](const qvxedgar_filer_s& f) { c.set_value(f.sCCC); });
}
int rule_coreg_form_type(context& c) {
  return each_entry(c, c.project.CoReg, [&](const qvxedgar_filer_s& f) { c.set_selection(f.fFormType); });
}

// The loop is written out because an entry may need further messages after its own check, while
// list_index still points at it. The first nonzero check result ends the rule, and later entries
// are not looked at.
int rule_coreg_cik(context& c) {
  bool told_ccc = false;
  const std::vector<qvxedgar_filer_s>& list = c.project.CoReg;
  for (size_t i = 0; i < list.size(); ++i) {
    const qvxedgar_filer_s& entry = list[i];
    c.record.list_index = static_cast<int32_t>(i);
    c.set_value(entry.sCIK);
    int result = c.check();
    if (result) return result;
    // The missing CCC is reported once per run, for the first entry that lacks it: with entries 0
    // and 2 lacking one, just entry 0 gets the message. The wording depends on the CIK: if it is
    // filled the CCC is named as missing, if it is empty the CIK field itself is.
    if (c.on_form(15) && !entry.sCCC[0] && !told_ccc) {
      told_ccc = true;
      const char* format = "Field \"%s\" should also contain data when \"%s\" contains data.";
      if (entry.sCIK[0])
        filer_write_formatted(c, VALIDATE_ERROR, format, "Coregistrant CCC", c.record.label);
      else
        filer_write_formatted(c, VALIDATE_ERROR, format, c.record.label, "Coregistrant");
    }
    // Not covered by told_ccc, so this warning can appear for several entries.
    if (context_rules::is_bad_lookup_name(entry.sName))
      filer_write_formatted(c, VALIDATE_WARNING, bad_cik_ccc_warning, "Coregistrant");
  }
  return FINAL_STEP;
}

int rule_effective_date(context& c) { return c.set_value(c.project.dEffectiveDate), FINAL_STEP; }
int rule_accelerated(context& c) { return c.set_selection(c.project.fAccelerated), FINAL_STEP; }
int rule_filer_duty(context& c) { return c.set_selection(c.project.oFiler.bDuty), FINAL_STEP; }
int rule_filer_file_number(context& c) {
  c.record.required = c.project.data_need_ic_file_number();
  return c.set_value(c.project.oFiler.sNum), FINAL_STEP;
}
int rule_filer_ia_file_number(context& c) {
  c.record.required = c.project.data_need_ia_file_number();
  return c.set_value(c.project.oFiler.siaNum), FINAL_STEP;
}

// The value must be set before the cross check, which compares record->value with the CIKs in
// CoReg. A severe result is returned at once; a milder one is dropped and the name is still looked
// at.
int rule_filer_cik(context& c) {
  c.set_value(c.project.oFiler.sCIK);
  int result = c.project.cross_check_cik_not_used(&c.record);
  if (context_rules::is_severe(result)) return result;
  if (context_rules::is_bad_lookup_name(c.project.oFiler.sName))
    filer_write_formatted(c, VALIDATE_WARNING, bad_cik_ccc_warning, "Filer");
  return FINAL_STEP;
}
int rule_filer_ccc(context& c) { return c.set_value(c.project.oFiler.sCCC), FINAL_STEP; }

// Shell Company and Voluntary Filer: not together with Well Known Seasoned
// Issuer.
int not_with_seasoned(context& c, int answer) {
  // Both answers must equal item_yes for the message. Field 40 is the id under which rule_seasoned
  // is listed, and that rule writes nothing about the conflict, so it is reported against the
  // shell or voluntary field. If both are set, two errors appear, one for each.
  c.set_selection(answer);
  if (answer == item_yes && c.project.bSeasoned == item_yes) {
    char seasoned[qvxedgar_validate_s::LABEL_SIZE] = {};
    qvxedgar_man::get_field_name(40, seasoned, sizeof seasoned);
    filer_write_formatted(c, VALIDATE_ERROR, "Field \"%s\" should not contain data when \"%s\" is set.",
                          c.record.label, seasoned);
  }
  return FINAL_STEP;
}
int rule_shell_company(context& c) { return not_with_seasoned(c, c.project.bShellComp); }
int rule_voluntary(context& c) { return not_with_seasoned(c, c.project.bVoluntary); }
int rule_seasoned(context& c) { return c.set_selection(c.project.bSeasoned), FINAL_STEP; }

// No value is loaded and the rule ends in any case. For a matching template the message is written
// whatever the setting; bOverrideInternet just raises it from an advisory to an error.
int rule_notify_web_only(context& c) {
  if (c.form && std::strcmp(c.form->template_name, "Subject_SC") == 0)
    filer_write_formatted(c, c.project.bOverrideInternet == 1 ? VALIDATE_ERROR : VALIDATE_ADVISORY,
                          "Due to a bug in EDGAR the \"%s\" option does not work for this form type and may cause "
                          "suspensions.  Avoid using.",
                          c.record.label);
  return ENDED;
}

int rule_group_names(context& c) {
  return each_entry(c, c.project.Groups, [&](const qvxedgar_text_s& t) { c.set_value(t.text); });
}

std::string folded_key(const char* text) {
  std::string key(text);
  for (char& ch : key)
    if (ch >= 'A' && ch <= 'Z') ch = static_cast<char>(ch + 32);
  return key;
}

int rule_emails(context& c) {
  const std::vector<qvxedgar_text_s>& list = c.project.Emails;
  int result = each_entry(c, list, [&](const qvxedgar_text_s& t) { c.set_value(t.text); });
  if (context_rules::is_severe(result)) return result;
  // The form pointer is tested first, so a null form counts as not section 16 and skips both the
  // entry limit and the contact comparison.
  const bool section16 = c.form && c.forms.is_form_sec_16(c.form->name);
  if (section16 && list.size() > most_section16_emails) {
    char text[qvxedgar_validate_s::MESSAGE_SIZE];
    std::snprintf(text, sizeof text, "Field \"%s\" may only contain %d entries.", c.record.label,
                  most_section16_emails);
    c.write(text);
  }
  // One pass counts the equal entries; each entry is then reported once
  // for every later one equal to it, in the order of the entries.
  std::unordered_map<std::string, size_t> remaining;
  // keys runs parallel to the list. An empty entry keeps an empty key and is not counted; the
  // second loop skips it by the same test.
  std::vector<std::string> keys(list.size());
  for (size_t i = 0; i < list.size(); ++i) {
    if (!list[i].text[0]) continue;
    keys[i] = folded_key(list[i].text);
    ++remaining[keys[i]];
  }
  const std::string contact = folded_key(c.project.sConEmail);
  for (size_t i = 0; i < list.size(); ++i) {
    if (!list[i].text[0]) continue;
    c.record.list_index = static_cast<int32_t>(i);
    // The first pass has counted this key, so the lookup adds nothing and the count is at least 1
    // before the decrement, which keeps the unsigned value from wrapping. For "a", "A", "a" the
    // count starts at 3 and the entries get 2, 1 and 0 warnings.
    size_t& left = remaining[keys[i]];
    --left;
    for (size_t k = 0; k < left; ++k)
      filer_write_formatted(c, VALIDATE_WARNING, "Duplicate entry \"%s\" found in field \"%s\".", list[i].text,
                            c.record.label);
    // Comes on top of the warnings above. An empty contact address cannot match, because empty
    // entries were skipped.
    if (section16 && keys[i] == contact)
      filer_write_formatted(c, VALIDATE_WARNING, "Duplicate entry \"%s\" found in field \"%s\".", list[i].text,
                            c.record.label);
  }
  return ENDED;
}

// bInvComp matters just where field 51 is on the form; there any value other than 1 ends the rule.
int rule_investment_type(context& c) {
  c.set_selection(c.project.fInvComp);
  return c.on_form(51) && c.project.bInvComp != 1 ? ENDED : FINAL_STEP;
}

int rule_items(context& c) {
  constexpr int slots = qvxedgar_validate_s::SELECTION_SIZE;
  // Copies all slots, including those after the end mark, so fItemIDs must hold at least
  // SELECTION_SIZE elements.
  for (int i = 0; i < slots; ++i) c.record.selection[i] = c.project.fItemIDs[i];
  int result = c.check();
  if (result) return result;
  bool item6 = false;
  // The value -1 ends the list. With 3, 25, -1, 27 the 25 sets item6 and the 27 is not reached.
  for (int i = 0; i < slots && c.project.fItemIDs[i] != -1; ++i)
    item6 = item6 || (c.project.fItemIDs[i] >= 24 && c.project.fItemIDs[i] <= 29);
  // The comparison is exact, so an empty SIC code also draws the warning.
  if (item6 && std::strcmp(c.project.oFiler.sSIC, "6189") != 0)
    c.write("Item 6 options usually only applies to SIC code of 6189 (Asset-Backed Securities). Verify item "
            "selection.",
            VALIDATE_WARNING);
  return ENDED;
}

// Pairs a field id with its rule, in ascending order and without repeats. The same ids are written
// as plain numbers in on_form() calls, as in rule_coreg_cik, which asks for 15, the row of
// rule_coreg_ccc. Renumbering a row means changing those calls too.
constexpr context_rules::rule_row filer_rule_rows[] = {
    {0, rule_mod_ccc},
    {1, rule_mod_cik},
    {2, rule_mod_type},
    {4, rule_mod_name},
    {5, rule_subject_file_number},
    {6, rule_subject_cik},
    {7, rule_subject_name},
    {8, rule_subject_irs},
    {9, rule_contact_name},
    {10, rule_contact_phone},
    {11, rule_contact_email},
    {12, rule_coreg_duty},
    {13, rule_coreg_file_number},
    {14, rule_coreg_ia_file_number},
    {15, rule_coreg_ccc},
    {16, rule_coreg_cik},
    {17, rule_coreg_form_type},
    {20, rule_effective_date},
    {29, rule_accelerated},
    {30, rule_filer_duty},
    {31, rule_filer_file_number},
    {32, rule_filer_ia_file_number},
    {33, rule_filer_cik},
    {34, rule_filer_ccc},
    {37, rule_shell_company},
    {39, rule_voluntary},
    {40, rule_seasoned},
    {43, rule_notify_web_only},
    {48, rule_group_names},
    {49, rule_emails},
    {50, rule_investment_type},
    {52, rule_items},
};

}  // namespace

context_rules::rule_table context_rules::filer_rules() { return {filer_rule_rows, std::size(filer_rule_rows)}; }
