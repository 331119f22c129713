// The contextual rules of the series and classes: the existing, new and
// merger lists against the filer's investment company type and the form.
#include <cstdio>
#include <cstring>
#include <iterator>
#include <string>
#include <vector>

#include "Modules/EDGAR/submission/context_rules.h"

namespace {

using context_rules::context;
using context_rules::ENDED;

// Both formats take three strings in the order label, other field, value of that field. The
// compiler may not catch a wrong count, because the text reaches snprintf through a template.
const char* const series_not_allowed = "Field \"%s\" should not contain data when \"%s\" is set to value \"%s\".";
const char* const series_missing = "Field \"%s\" should contain data when \"%s\" is set to value \"%s\".";

// The arguments go straight to a C variadic function, so strings must be passed as char pointers
// and not as std::string. Text too long for the buffer is cut.
template <class... A>
int series_write(context& c, const char* format, A... args) {
  char text[qvxedgar_validate_s::MESSAGE_SIZE];
  std::snprintf(text, sizeof text, format, args...);
  return c.write(text);
}

std::string investment_name(const context& c) {
  // Zeroed so that the name is an empty string if the lookup writes nothing.
  char name[256] = {};
  qvxedgar_man::get_investment_type(c.project.fInvComp, name, sizeof name, 0);
  return name;
}
// These two helpers ask about the project's own investment type. The target id rules further down
// put the same questions about the entry's fTarInvComp instead.
bool series_available(const context& c) { return qvxedgar_man::is_series_class_available(c.project.fInvComp) == 1; }
bool just_classes(const context& c) { return qvxedgar_man::is_just_class_available(c.project.fInvComp) == 1; }

// The non-investment gate: true when the field ends here (after the
// message for a list that is not empty).
template <class List>
bool not_investment(context& c, const List& list) {
  // The gate closes just when field 51 is on the form and bInvComp is exactly 0. On a form without
  // field 51 the rules go on whatever bInvComp holds.
  if (!(c.on_form(51) && c.project.bInvComp == 0)) return false;
  if (!list.empty()) series_write(c, series_not_allowed, c.record.label, "Is Investment Company", "false");
  return true;
}
void missing_list(context& c) {
  // The loops leave the index of the last entry they handled in the record. Setting -1 makes the
  // message concern the list as a whole and not that entry.
  c.record.list_index = -1;
  // The temporary string from investment_name lives until the end of this statement, so its
  // c_str() stays valid during the call.
  series_write(c, series_missing, c.record.label, "Investment Company Type", investment_name(c).c_str());
}
void not_allowed(context& c) {
  c.record.list_index = -1;
  series_write(c, series_not_allowed, c.record.label, "Investment Company Type", investment_name(c).c_str());
}

// Run skipping: an entry whose value equals the last one checked (when that
// is not empty) is passed over.
struct run_skip {
  // Compares with the last value checked, not with all earlier ones: A, A, B, A is checked as A,
  // B, A. An empty value is never taken as a repeat, so blank entries still reach their check.
  std::string last;
  bool repeat(const char* value) const { return !last.empty() && last == value; }
};

// Step 3 of the existing class ids, shared by the existing series ids.
void existing_missing(context& c) {
  // An absent list is accepted when bSharesItemized is 1, when field 94, the new class name, is
  // required for the submission type, or when is_form_posami holds. With a null form that last
  // question is not asked and counts as no.
  if (c.project.bSharesItemized != 1 && !c.forms.is_field_required(c.project.fSubmissionType, 94) &&
      !(c.form && c.forms.is_form_posami(c.project.fSubmissionType)))
    missing_list(c);
}

// The walk gathers two facts, whether an id was given and whether an "all" flag was set, and the
// list is judged after it. Either one counts as data. Data without series_available draws
// not_allowed; no data with it goes to existing_missing. A list holding a single blank entry
// without flags therefore counts as no data.
int rule_existing_class(context& c) {
  const std::vector<qvxedgar_series_s>& list = c.project.ExSer;
  if (not_investment(c, list)) return ENDED;
  bool filled = false, flagged = false;
  for (size_t i = 0; i < list.size(); ++i) {
    // A flagged entry stands for a whole set and has no class id to check, but the walk goes on to
    // the entries after it.
    if (list[i].bAllSeries == 1 || list[i].bAllClass == 1) {
      flagged = true;
      continue;
    }
    c.record.list_index = static_cast<int32_t>(i);
    c.set_value(list[i].sClassID);
    int result = c.check();
    if (result) return result;
    filled = filled || list[i].sClassID[0];
  }
  if (!series_available(c)) {
    if (filled || flagged) not_allowed(c);
  } else if (!filled && !flagged) {
    existing_missing(c);
  }
  return ENDED;
}

int rule_existing_series(context& c) {
  const std::vector<qvxedgar_series_s>& list = c.project.ExSer;
  if (not_investment(c, list)) return ENDED;
  bool filled = false, flagged = false;
  run_skip run;
  for (size_t i = 0; i < list.size(); ++i) {
    // Here the first all-series entry ends the walk, so ids after it are not checked; the class
    // rule above passes over such an entry and continues.
    if (list[i].bAllSeries == 1) {
      flagged = true;
      break;
    }
    if (run.repeat(list[i].sSeriesID)) continue;
    c.record.list_index = static_cast<int32_t>(i);
    c.set_value(list[i].sSeriesID);
    run.last = list[i].sSeriesID;
    // With a classes-only type the ids are not checked one by one. They are still noted in filled,
    // so the list as a whole is refused after the loop.
    if (!just_classes(c)) {
      int result = c.check();
      if (result) return result;
    }
    filled = filled || list[i].sSeriesID[0];
  }
  if (just_classes(c)) {
    // When neither just_classes nor series_available holds, nothing is written here. Data in the
    // same list is then reported by rule_existing_class.
    if (filled || flagged) not_allowed(c);
  } else if (series_available(c) && !filled && !flagged) {
    existing_missing(c);
  }
  return ENDED;
}

// Serves both sides of a merger; target picks the CIK, the type and the form test that decides on
// the cross check. The project's own CIK is the subject company's where field 6 is on the form,
// otherwise the filer's.
int merging_cik(context& c, bool target) {
  const std::vector<qvxedgar_series_s>& list = c.project.MerSer;
  if (not_investment(c, list)) return ENDED;
  const bool cross = target ? c.forms.is_form_tar_cik(c.project.fSubmissionType) == 1
                            : c.forms.is_form_acq_cik(c.project.fSubmissionType) == 1;
  const bool subject = c.on_form(6);
  const char* own_cik = subject ? c.project.sSubComCIK : c.project.oFiler.sCIK;
  bool filled = false;
  run_skip run;
  for (size_t i = 0; i < list.size(); ++i) {
    const qvxedgar_series_s& e = list[i];
    const char* cik = target ? e.sTarCIK : e.sAcqCIK;
    if (run.repeat(cik)) continue;
    c.record.list_index = static_cast<int32_t>(i);
    c.set_value(cik);
    run.last = cik;
    int result = c.check();
    if (result) return result;
    filled = filled || cik[0];
    // cross_check_cik_used reads record->value, so it has to follow set_value. Just a severe
    // result ends the rule.
    if (cross) {
      result = c.project.cross_check_cik_used(&c.record);
      if (context_rules::is_severe(result)) return result;
    }
    const int type = target ? e.fTarInvComp : e.fAcqInvComp;
    // The test for a filled CIK comes first because an empty one would equal an empty own_cik. If
    // the entry names the project's own CIK, its investment type has to equal fInvComp as well.
    if (cik[0] && std::strcmp(cik, own_cik) == 0 && type != c.project.fInvComp)
      series_write(c, "The value for field \"%s\" should match the value from \"%s\" when \"%s\" is the same as \"%s\".",
                   target ? "Merging Target Investment Company Type" : "Merging Acquiring Investment Company Type",
                   "Investment Company Type", c.record.label, subject ? "Subject-Company CIK" : "Filer CIK");
  }
  // Written for a list with no entries at all. Entries with a blank CIK have already been through
  // c.check() in the loop.
  if (series_available(c) && !filled && list.empty()) missing_list(c);
  return ENDED;
}
int rule_merging_acquiring_cik(context& c) { return merging_cik(c, false); }
int rule_merging_target_cik(context& c) { return merging_cik(c, true); }

int merging_type(context& c, bool target) {
  const std::vector<qvxedgar_series_s>& list = c.project.MerSer;
  // On the target side the gate closes without a message, while the acquiring side uses
  // not_investment and reports a list that is not empty.
  if (target) {
    if (c.on_form(51) && c.project.bInvComp == 0) return ENDED;
  } else if (not_investment(c, list)) {
    return ENDED;
  }
  // A type of -1 counts as not set. There is no run skipping here, so equal types in a row are
  // each checked.
  bool set = false;
  for (size_t i = 0; i < list.size(); ++i) {
    const int type = target ? list[i].fTarInvComp : list[i].fAcqInvComp;
    c.record.list_index = static_cast<int32_t>(i);
    c.set_selection(type);
    int result = c.check();
    if (result) return result;
    set = set || type != -1;
  }
  if (series_available(c) && !set && list.empty()) missing_list(c);
  return ENDED;
}
int rule_merging_acquiring_type(context& c) { return merging_type(c, false); }
int rule_merging_target_type(context& c) { return merging_type(c, true); }

// The merger ids: run skipping, `required` per entry.
template <class Text, class Required>
int merging_ids(context& c, Text text, Required required) {
  const std::vector<qvxedgar_series_s>& list = c.project.MerSer;
  // Kept because the loop overwrites required for the entries it checks. The callback also
  // receives this value, so a rule can pass it on unchanged.
  const int caller_required = c.record.required;
  run_skip run;
  for (size_t i = 0; i < list.size(); ++i) {
    const char* value = text(list[i]);
    if (run.repeat(value)) continue;
    c.record.list_index = static_cast<int32_t>(i);
    c.set_value(value);
    run.last = value;
    // Has to stand before c.check(), so that the check runs with this entry's own requirement.
    c.record.required = required(list[i], caller_required);
    int result = c.check();
    if (result) return result;
  }
  c.record.required = caller_required;
  return ENDED;
}
// Both acquiring rules hand back the caller's required value, so the entry itself does not change
// whether its id is needed.
int rule_merging_acquiring_class(context& c) {
  return merging_ids(c, [](const qvxedgar_series_s& e) { return e.sClassID; }, [](const qvxedgar_series_s&, int r) { return r; });
}
int rule_merging_acquiring_series(context& c) {
  return merging_ids(c, [](const qvxedgar_series_s& e) { return e.sSeriesID; }, [](const qvxedgar_series_s&, int r) { return r; });
}
int rule_merging_target_class(context& c) {
  return merging_ids(c, [](const qvxedgar_series_s& e) { return e.sTarClassID; }, [](const qvxedgar_series_s& e, int) {
    // An "all" flag replaces the class id, so none is required. Otherwise it depends on the
    // target's type: 1 if series and classes are available for it, else 0.
    if (e.bAllClass == 1 || e.bAllSeries == 1) return 0;
    return qvxedgar_man::is_series_class_available(e.fTarInvComp) == 1 ? 1 : 0;
  });
}
int rule_merging_target_series(context& c) {
  return merging_ids(c, [](const qvxedgar_series_s& e) { return e.sTarSeriesID; }, [](const qvxedgar_series_s& e, int) {
    // Unlike the class rule, bAllClass does not lift the requirement: all classes of a series
    // still need the series id. A classes-only target type does lift it.
    if (e.bAllSeries == 1 || qvxedgar_man::is_just_class_available(e.fTarInvComp) == 1) return 0;
    return qvxedgar_man::is_series_class_available(e.fTarInvComp) == 1 ? 1 : 0;
  });
}

int rule_new_class_name(context& c) {
  const std::vector<qvxedgar_series_s>& list = c.project.NewSer;
  bool filled = false;
  run_skip run;
  for (size_t i = 0; i < list.size(); ++i) {
    const qvxedgar_series_s& e = list[i];
    // Set for any entry, even one passed over below, because filled answers just whether the list
    // has entries.
    filled = true;
    // The class name comes from the series or the company, so there is no text to check. The run
    // memory is left as it was.
    if (e.bUseSeriesForClass == 1 || e.bUseCompanyForClass == 1) continue;
    if (run.repeat(e.sClassName)) continue;
    c.record.list_index = static_cast<int32_t>(i);
    c.set_value(e.sClassName);
    run.last = e.sClassName;
    int result = c.check();
    if (result) return result;
  }
  if (series_available(c) && !filled) {
    c.record.list_index = -1;
    if (!c.on_form(80)) {
      // With no entry to check, an empty value goes through c.check(), so the record's usual rules
      // decide on the missing name. If the form has field 80, the existing list may serve instead,
      // and the message comes just when that is empty too.
      c.set_value("");
      return c.check();
    }
    if (c.project.ExSer.empty())
      c.write("Either the Adding New Series/Class area or the Use Existing Series/Class area must contain at least one "
              "entry.");
  }
  return ENDED;
}

int rule_new_series_id(context& c) {
  if (just_classes(c)) return ENDED;
  const std::vector<qvxedgar_series_s>& list = c.project.NewSer;
  run_skip run;
  for (size_t i = 0; i < list.size(); ++i) {
    const qvxedgar_series_s& e = list[i];
    if (run.repeat(e.sSeriesID)) continue;
    // Remembered before the name test, so an entry with a name also starts a run: if S1 with a
    // name is followed by S1 without one, the second is passed over.
    run.last = e.sSeriesID;
    if (e.sSeriesName[0]) continue;
    c.record.list_index = static_cast<int32_t>(i);
    c.set_value(e.sSeriesID);
    int result = c.check();
    if (result) return result;
  }
  return ENDED;
}

int rule_new_series_name(context& c) {
  const std::vector<qvxedgar_series_s>& list = c.project.NewSer;
  const int caller_required = c.record.required;
  bool filled = false;
  run_skip run;
  for (size_t i = 0; i < list.size(); ++i) {
    const qvxedgar_series_s& e = list[i];
    if (e.bUseCompanyForSeries == 1) {
      filled = true;
      continue;
    }
    if (run.repeat(e.sSeriesName)) continue;
    c.record.list_index = static_cast<int32_t>(i);
    c.set_value(e.sSeriesName);
    run.last = e.sSeriesName;
    // A series id can stand in for the name, so the name is then not required. With a classes-only
    // type the id does not count and the caller's value applies.
    c.record.required = !just_classes(c) && e.sSeriesID[0] ? 0 : caller_required;
    int result = c.check();
    if (result) return result;
    filled = filled || e.sSeriesName[0] || e.sSeriesID[0];
  }
  // Restored before the empty-list check below, which must run with the caller's requirement and
  // not that of the last entry.
  c.record.required = caller_required;
  // On forms with field 80 nothing is written here; rule_new_class_name reports the case where the
  // new and existing lists are both empty.
  if (!filled && !just_classes(c) && !c.on_form(80)) {
    c.record.list_index = -1;
    c.set_value("");
    return c.check();
  }
  return ENDED;
}

// Rows 80 and 94 are also asked for by number in the rules above, so those calls must follow if an
// id changes.
constexpr context_rules::rule_row series_rule_rows[] = {
    {80, rule_existing_class},          {83, rule_existing_series},       {84, rule_merging_acquiring_cik},
    {85, rule_merging_acquiring_class}, {86, rule_merging_acquiring_type}, {87, rule_merging_acquiring_series},
    {88, rule_merging_target_cik},      {89, rule_merging_target_class},  {92, rule_merging_target_type},
    {93, rule_merging_target_series},   {94, rule_new_class_name},        {96, rule_new_series_id},
    {97, rule_new_series_name},
};

}  // namespace

context_rules::rule_table context_rules::series_rules() { return {series_rule_rows, std::size(series_rule_rows)}; }
