// Field rules of the forms library: whether a field is on a form and
// required (statically, and for a project's current values), how a field is
// laid out, and the identifiers of the SEC's online forms (SIDs).
#include <charconv>
#include <cstring>
#include <initializer_list>
#include <string>
#include <string_view>

#include "FrameWork/Support/core/result_codes.h"
#include "FrameWork/Support/core/trace_log.h"
#include "Modules/EDGAR/submission/edgar_text.h"
#include "Modules/EDGAR/submission/qvxedgar.h"
#include "Modules/EDGAR/submission/qvxedgar_man.h"

namespace {

// Answers questions about form fields by number: static rules read the form's lists, while rules
// for a project build a short-lived requirement object that weighs the form, the project's values
// and one list entry. Its decide tries the rules for single field numbers first, then the group
// helpers, and ends at the form's static list where no special rule holds. Online form identifiers
// go a separate way: lookup_sid finds a row of sid_rows by prefix, and get_sid_ix then reads the
// row number that follows the prefix. Row positions in sid_rows are the SIDs themselves.
struct sid_row {
  const char* prefix;
  const char* name;
};

// The table file is included with one macro producing rows and the other empty. lookup_sid
// searches by halves, so rows must ascend by prefix in the order of compare_nc, and a row added in
// the middle shifts the SIDs used in the is_sid_ ranges.
constexpr sid_row sid_rows[] = {
#define EDGAR_SID(prefix, name) {prefix, name},
#define EDGAR_FAKE_SID(identifier, label)
#include "Modules/EDGAR/submission/edgar_sid_table.inc"
#undef EDGAR_FAKE_SID
#undef EDGAR_SID
};
constexpr sid_row fake_sid_rows[] = {
#define EDGAR_SID(prefix, name)
#define EDGAR_FAKE_SID(identifier, label) {identifier, label},
#include "Modules/EDGAR/submission/edgar_fields.h"
#include "Modules/EDGAR/submission/edgar_sid_table.inc"
#undef EDGAR_FAKE_SID
#undef EDGAR_SID
};
// The searches and name reads are bounded by these counts, not by the array sizes, so a mismatch
// must stop the build.
static_assert(std::size(sid_rows) == qvxedgar_man::sid_count);
static_assert(std::size(fake_sid_rows) == qvxedgar_man::fake_sid_count);

bool list_holds(const int16_t* list, int field) {
  for (int i = 0; i < 64 && list[i] != -1; ++i)
    if (list[i] == field) return true;
  return false;
}

// Whether a field number lies in one of the closed ranges.
bool in_ranges(int field, std::initializer_list<std::pair<int, int>> ranges) {
  for (const auto& [low, high] : ranges)
    if (field >= low && field <= high) return true;
  return false;
}

int compare_nc(std::string_view a, std::string_view b) {
  size_t n = a.size() < b.size() ? a.size() : b.size();
  for (size_t i = 0; i < n; ++i) {
    // Compares lower-case bytes, which puts an underscore (95) before the letters (97 up): "a_"
    // sorts before "ab_". In upper case it would be the other way round, so the table order
    // depends on this choice.
    unsigned char x = static_cast<unsigned char>(qvxedgar_text::lower(a[i]));
    unsigned char y = static_cast<unsigned char>(qvxedgar_text::lower(b[i]));
    if (x != y) return x < y ? -1 : 1;
  }
  return a.size() == b.size() ? 0 : (a.size() < b.size() ? -1 : 1);
}

}  // namespace

// ---- Static rules ----

int qvxedgar_man::is_field_required(int form_index, int field) const {
  const edgar_form_s* form = get_form(form_index);
  return form && list_holds(form->required_fields, field) ? 1 : 0;
}

int qvxedgar_man::is_field_optional(int form_index, int field) const {
  const edgar_form_s* form = get_form(form_index);
  return form && list_holds(form->optional_fields, field) ? 1 : 0;
}

int qvxedgar_man::is_field_on_form(int form_index, int field) const {
  return is_field_required(form_index, field) || is_field_optional(form_index, field) ? 1 : 0;
}

int qvxedgar_man::is_field_on_form_inc_hidden(int form_index, int field) const {
  const edgar_form_s* form = get_form(form_index);
  // A field found only in hidden_fields counts here but not in is_field_on_form, so the project
  // rules answer 0 for it, save for the four numbers they always require.
  return form && (list_holds(form->required_fields, field) || list_holds(form->optional_fields, field) ||
                  list_holds(form->hidden_fields, field))
             ? 1
             : 0;
}

int qvxedgar_man::is_field_single(int field) {
  return in_ranges(field, {{5, 11}, {20, 20}, {26, 46}, {50, 51}, {68, 69}, {72, 72}, {103, 148}, {151, 155},
                           {157, 158}, {160, 166}, {175, 177}, {179, 184}});
}

// Field 36 passes this test and is_field_single as well, so the two do not exclude each other.
int qvxedgar_man::is_field_multi_nogroup(int field) {
  for (int f : {36, 48, 52, 70, 101, 102, 149, 150, 156, 174})
    if (field == f) return 1;
  return 0;
}

// Gives a group number, not a yes or no: 0 is a real group and -1 means none. Field 36 gives 3,
// field 20 gives -1.
int qvxedgar_man::is_field_in_group(int field) {
  if (in_ranges(field, {{5, 8}})) return 0;
  if (in_ranges(field, {{9, 11}})) return 1;
  if (in_ranges(field, {{26, 28}, {68, 69}})) return 2;
  if (in_ranges(field, {{29, 40}, {50, 51}, {160, 166}})) return 3;
  return -1;
}

int qvxedgar_man::is_field_main_area(int field) {
  return in_ranges(field, {{5, 11}, {20, 20}, {29, 45}, {48, 48}, {50, 52}, {70, 70}, {101, 155}, {157, 158},
                           {160, 166}, {174, 177}, {181, 182}});
}

int qvxedgar_man::is_field_private(int field) {
  return field == 0 || field == 15 || field == 34 || field == 68 ? 1 : 0;
}

int qvxedgar_man::is_field_for_attachment(int field) { return in_ranges(field, {{21, 23}}); }
int qvxedgar_man::is_field_for_coregistrant(int field) { return in_ranges(field, {{12, 19}}); }
int qvxedgar_man::is_field_for_existing_series(int field) { return in_ranges(field, {{80, 83}}); }
int qvxedgar_man::is_field_for_merged_series(int field) { return in_ranges(field, {{84, 93}}); }
int qvxedgar_man::is_field_for_module_data(int field) { return in_ranges(field, {{53, 57}}); }
int qvxedgar_man::is_field_for_module_ref(int field) { return in_ranges(field, {{0, 4}}); }
int qvxedgar_man::is_field_for_new_series(int field) { return in_ranges(field, {{94, 100}}); }
int qvxedgar_man::is_field_for_offering(int field) { return in_ranges(field, {{58, 62}}); }
int qvxedgar_man::is_field_for_offset(int field) { return in_ranges(field, {{63, 67}}); }
int qvxedgar_man::is_field_for_shares(int field) { return field == 74 || field == 78 || field == 79 ? 1 : 0; }

// ---- Contextual requirement ----

namespace {


bool has_series(int type) { return qvxedgar_man::is_series_class_available(type) != 0; }
bool class_only(int type) { return qvxedgar_man::is_just_class_available(type) != 0; }

// Whether a code set holds a code before its first -1.
template <size_t N>
bool set_holds(const int32_t (&set)[N], int code) {
  for (size_t i = 0; i < N && set[i] != -1; ++i)
    if (set[i] == code) return true;
  return false;
}

bool entry_in(int entry, size_t count) { return entry >= 0 && static_cast<size_t>(entry) < count; }

// The rules by field for one form and project.
class requirement {
 public:
  // Dereferences the form at once, so the index must name a real form; is_field_required makes
  // sure by testing is_field_on_form first. Form and project are held by reference and must
  // outlive the object.
  requirement(const qvxedgar_man& man, int form_index, const qvxedgar& p, int entry)
      : man(man), form_index(form_index), form(*man.get_form(form_index)), p(p), entry(entry) {}

  int decide(int field) const;

 private:
  bool on(int field) const { return man.is_field_on_form(form_index, field) != 0; }
  int simple(int field) const { return man.is_field_required(form_index, field); }
  bool sic_6189() const { return std::strcmp(p.oFiler.sSIC, "6189") == 0; }
  bool module_or_segment() const { return man.is_form_module_segment(form_index) != 0; }

  int subject_company_number() const;
  int coregistrant(int field) const;
  int offering(int field) const;
  int existing_series(int field) const;
  int merged_series(int field) const;
  int new_series(int field) const;
  int depositor(int field) const;

  const qvxedgar_man& man;
  int form_index;
  const edgar_form_s& form;
  const qvxedgar& p;
  int entry;
};

int requirement::subject_company_number() const {
  // Where field 110 is on the form, fItemType decides: 0 requires field 5, -1 and 1 waive it, and
  // another value needs both ccsfn and bConfirmCopy to be 1.
  if (on(110)) {
    if (p.fItemType == 0) return 1;
    if (p.fItemType == -1 || p.fItemType == 1) return 0;
    return form.ccsfn == 1 && p.bConfirmCopy == 1 ? 1 : 0;
  }
  if (on(108) && p.bFirst == 1) return 0;
  if (form.ccsfn != 1) return simple(5);
  return p.bConfirmCopy == 1 ? 1 : 0;
}

int requirement::coregistrant(int field) const {
  // No entry (-1) requires nothing, while an index past the list falls back to the form's static
  // rule.
  if (entry == -1) return 0;
  if (!entry_in(entry, p.CoReg.size())) return simple(field);
  switch (field) {
    case 13:
      return form.ccfn == 0 ? simple(field) : p.data_need_ic_file_number();
    case 14:
      return form.ccfn == 0 ? simple(field) : p.data_need_ia_file_number();
    case 15:
    case 16:
    case 18:
      return 1;
    case 19:
      return p.CoReg[entry].bEmerging ? 1 : simple(field);
    default:  // 12, 17
      return simple(field);
  }
}

int requirement::offering(int field) const {
  // Checked before the entry, so bFeeTable 7 waives the whole group, even for rows that exist.
  if (on(107) && p.bFeeTable == 7) return 0;
  if (!entry_in(entry, p.Offers.size())) return simple(field);
  switch (field) {
    case 58:
    case 61:
      return 1;
    case 59:
    case 60:
      return 0;
    default: {  // 62, the type of payment
      bool fc = form.tabs & edgar_tabs::FC, fe = form.tabs & edgar_tabs::FE;
      // With neither tab the field is waived; with FC alone it is required. With FE, alone or
      // beside FC, it is required just for the one security name below.
      if (!fc && !fe) return 0;
      if (!fe) return 1;
      return std::strcmp(p.Offers[entry].sSecName, "Exchange Traded Vehicle Securities") == 0 ? 1 : 0;
    }
  }
}

int requirement::existing_series(int field) const {
  if (on(51) && p.bInvComp == 0) return 0;
  if (man.is_form_no_invest_with_series(form_index)) return field == 83 ? 1 : 0;
  if (!has_series(p.fInvComp)) return 0;
  if (p.bSharesItemized == 1) return 0;
  if (field == 80) return 1;
  if (field == 83) return class_only(p.fInvComp) ? 0 : 1;
  return simple(field);
}

int requirement::merged_series(int field) const {
  if (on(51) && p.bInvComp == 0) return 0;
  if (!has_series(p.fInvComp)) return 0;
  if (!entry_in(entry, p.MerSer.size())) return simple(field);
  // Fields 89 and 93 follow the entry's fTarInvComp, not the project's own fInvComp, which only
  // had to pass the test above.
  int target = p.MerSer[entry].fTarInvComp;
  switch (field) {
    case 84:
    case 86:
    case 88:
    case 92:
      return 1;
    case 89:
      return has_series(target) ? 1 : 0;
    case 93:
      return has_series(target) && !class_only(target) ? 1 : 0;
    default:  // 85, 87, 90, 91
      return simple(field);
  }
}

// The list size is cast to int so that an entry of -1 compares as less than it; converted to
// unsigned, -1 would count as past the end and take the static rule.
int requirement::new_series(int field) const {
  if (on(51) && p.bInvComp == 0) return 0;
  if (!has_series(p.fInvComp)) return 0;
  // Unlike the other lists, no entry (-1) goes on to the rules below.
  if (entry >= static_cast<int>(p.NewSer.size())) return simple(field);
  // Any existing series in the project waives the whole group, whatever the form's list says.
  if (!p.ExSer.empty()) return 0;
  switch (field) {
    case 94:
    case 95:
      return 1;
    case 96:
      // For the types with series the old rule read an existing-series
      // entry that cannot exist here; the form's own rule decides.
      return class_only(p.fInvComp) ? 0 : simple(field);
    case 97:
      return class_only(p.fInvComp) ? 0 : 1;
    default:
      return simple(field);
  }
}

int requirement::depositor(int field) const {
  // Field 104 can only gain a requirement here: when neither the item set, bFirst nor the SIC code
  // calls for it, the form's static rule still decides.
  if (field == 104) {
    bool x = false;
    if (on(52))
      x = set_holds(p.fItemIDs, qvxedgar_fields::ITEM_601);
    else if (on(108))
      x = p.bFirst == 1 && !(std::strcmp(form.name, "FWP") == 0 && p.bConfirmCopy == 1);
    if (sic_6189() && on(149)) return 1;
    return x ? 1 : simple(field);
  }
  // For the other field, 105, the start value true means that a form with neither 52 nor 108
  // requires it. With 108 but not 52, bFirst 1, ccfn 1 and bConfirmCopy 1, x is true but the copy
  // test still gives 0.
  bool x = true;
  if (on(52)) {
    x = set_holds(p.fItemIDs, qvxedgar_fields::ITEM_601);
    if (!x) return 0;
  } else if (on(108)) {
    x = p.bFirst == 1;
  }
  if (form.ccfn == 1 && p.bConfirmCopy == 1) return 0;
  return x ? 1 : 0;
}

// Numbers with their own case never reach the range tests at the end, so field 74 is settled in
// the switch while 15 goes on to coregistrant. The static rule is the last resort.
int requirement::decide(int field) const {
  switch (field) {
    case 0:
      if (entry == -1) return 0;
      if (!entry_in(entry, p.Mods.size())) return simple(field);
      return p.Mods[entry].bModule == 1 ? 1 : simple(field);
    case 1:
    case 2:
    case 3:
    case 4:
      return entry == -1 ? 0 : simple(field);
    case 5:
      return subject_company_number();
    case 6:
    case 7:
      return on(110) && (p.fItemType == -1 || p.fItemType == 1) ? 0 : simple(field);
    case 8:
      // With field 110 on the form, fItemType 0 waives field 8 but leaves 6 and 7 to the static
      // rule; -1 and 1 waive all three.
      return on(110) && (p.fItemType >= -1 && p.fItemType <= 1) ? 0 : simple(field);
    case 22:
      return module_or_segment() ? simple(field) : 1;
    case 26:
      // A filled value calls for a fee field: sFeeBasis for 26, sFeeAmount for 27. On a form
      // without 27, a row in Offers or Shares requires 26 instead.
      if (on(27)) return p.sFeeBasis[0] ? 1 : simple(field);
      return !p.Offers.empty() || !p.Shares.empty() ? 1 : simple(field);
    case 27:
      return p.sFeeAmount[0] ? 1 : simple(field);
    case 31:
      return form.ccfn == 1 ? p.data_need_ic_file_number() : simple(field);
    case 32:
      return form.ccfn == 1 ? p.data_need_ia_file_number() : simple(field);
    case 50:
      return on(51) && p.bInvComp == 1 ? 1 : 0;
    case 63:
    case 64:
    case 65:
    case 66:
    case 67:
      if (entry == -1) return 0;
      return entry_in(entry, p.Offsets.size()) ? 1 : simple(field);
    case 74:
    case 78:
      return entry_in(entry, p.Shares.size()) ? 1 : simple(field);
    case 79:
      if (!entry_in(entry, p.Shares.size())) return simple(field);
      return p.Shares.size() > 1 ? 1 : 0;
    case 104:
    case 105:
      return depositor(field);
    case 109: {
      bool x = on(52) ? set_holds(p.fItemIDs, qvxedgar_fields::ITEM_503) : true;
      if (form.ccfn == 1 && p.bConfirmCopy == 1) return 0;
      return x ? 1 : 0;
    }
    case 120:
      return p.bRule15ga1 == 1 ? 1 : 0;
    case 122:
      return p.bRule15ga2 == 1 ? 1 : 0;
    case 123:
    case 124:
    case 125:
    case 126:
    case 129:
    case 130:
      return p.fRule15ga2Item != -1 ? 1 : 0;
    case 127:
      // 6 is the yes of parse_quest, so both 7 and the unanswered -1 leave the field not required.
      return p.qIssEntHasNum == 6 ? 1 : 0;
    case 128:
      return p.qSecHasCIK == 6 ? 1 : 0;
    case 131:
      return p.qSecHasNum == 6 ? 1 : 0;
    case 132:
      return p.fRule15ga2Item == 1 ? 1 : 0;
    case 134:
    case 137:
    case 138:
    case 139:
      // On forms with field 120, item 1 hands these fields to the static rule and item 0 does so
      // for field 136 instead; any other value waives both sets.
      if (on(120)) return p.fRule15ga1Item == 1 ? simple(field) : 0;
      return simple(field);
    case 135:
      // Three gates in turn: item 1 where field 120 is on the form, then field 134 on the form,
      // then a yes to qFiledItem101. Without 134 the question is skipped and the static rule
      // decides.
      if (on(120) && p.fRule15ga1Item != 1) return 0;
      if (!on(134)) return simple(field);
      return p.qFiledItem101 == 6 ? simple(field) : 0;
    case 136:
      if (on(120)) return p.fRule15ga1Item == 0 ? simple(field) : 0;
      return simple(field);
    case 142:
      return p.bRule13P1Item101 == 1 ? 1 : 0;
    case 144:
      return p.bRule13P1Item102 == 1 ? 1 : 0;
    case 147:
    case 148:
      return p.bRule13Q1Item201 == 1 ? 1 : 0;
    case 149:
      if (sic_6189()) return 1;
      return on(52) && set_holds(p.fItemIDs, qvxedgar_fields::ITEM_601) ? 1 : 0;
    case 150:
      if (!on(149)) return 0;
      return set_holds(p.fABSAssetClassType, qvxedgar_fields::ASSET_RESECURITIZATION) ? 1 : 0;
    case 151:
      if (sic_6189()) return 1;
      return on(52) && set_holds(p.fItemIDs, qvxedgar_fields::ITEM_601) ? 1 : simple(field);
    case 155:
      return on(154) && p.qSuccessor == 6 ? 1 : simple(field);
    case 163:
    case 164:
    case 165:
      return p.bIsCombo == 1 ? 1 : simple(field);
    default:
      break;
  }
  if (qvxedgar_man::is_field_for_coregistrant(field)) return coregistrant(field);
  if (qvxedgar_man::is_field_for_module_data(field)) return module_or_segment() ? 1 : simple(field);
  if (qvxedgar_man::is_field_for_offering(field)) return offering(field);
  if (qvxedgar_man::is_field_for_existing_series(field)) return existing_series(field);
  if (qvxedgar_man::is_field_for_merged_series(field)) return merged_series(field);
  if (qvxedgar_man::is_field_for_new_series(field)) return new_series(field);
  return simple(field);
}

}  // namespace

int qvxedgar_man::is_field_required(int form_index, int field, const qvxedgar* project, int entry) const {
  // These four are required before any look at the form, even when form_index names none. The
  // on-form test next gives 0 for a missing form, which keeps requirement from dereferencing null.
  if (field == 21 || field == 46 || field == 111 || field == 116) return 1;
  if (!is_field_on_form(form_index, field)) return 0;
  if (!project) return is_field_required(form_index, field);
  return requirement(*this, form_index, *project, entry).decide(field);
}

// ---- SIDs ----

int qvxedgar_man::lookup_sid(const char* identifier) {
  if (!identifier) return ERROR_EOD;
  std::string_view text(identifier, strnlen(identifier, 64));
  // The identifiers of the online forms have room for 63 characters.
  if (text.size() > 63) {
    support::log_print("EDGAR field identifier longer than 63 characters refused: %.63s", identifier);
    return ERROR_EOD;
  }
  size_t underscore = text.rfind('_');
  if (underscore == std::string_view::npos) return ERROR_EOD;
  // The last underscore stays in the key, so a table prefix must end in one to be found:
  // "abc_de_12" is looked up as "abc_de_".
  text = text.substr(0, underscore + 1);
  int low = 0, high = sid_count - 1;
  while (low <= high) {
    int probe = (low + high) / 2;
    int order = compare_nc(text, sid_rows[probe].prefix);
    if (order == 0) return probe;
    if (order < 0)
      high = probe - 1;
    else
      low = probe + 1;
  }
  return ERROR_EOD;
}

int qvxedgar_man::lookup_fake_sid(const char* text) {
  if (!text) return ERROR_EOD;
  // Tries the label and the identifier of each row. The base is added to the position found, while
  // get_fake_sid_name expects the position without it.
  for (int i = 0; i < fake_sid_count; ++i)
    if (qvxedgar_text::equal_nc(text, fake_sid_rows[i].name) || qvxedgar_text::equal_nc(text, fake_sid_rows[i].prefix))
      return fake_sid_base + i;
  return ERROR_EOD;
}

int qvxedgar_man::get_sid_ix(int sid, const char* identifier) {
  // The prefix is measured but not compared, so sid must be the one lookup_sid gave for this
  // identifier. With prefix "abc_" and identifier "abc_12" the skip is 4 and the result 12.
  if (sid < 0 || sid >= sid_count || !identifier) return -1;
  size_t skip = std::strlen(sid_rows[sid].prefix);
  size_t length = strnlen(identifier, skip + 32);
  if (length <= skip) return -1;
  // A row number has room for 31 characters.
  if (length - skip > 31) {
    support::log_print("EDGAR field identifier row longer than 31 characters refused: %.63s", identifier);
    return -1;
  }
  std::string_view rest(identifier + skip, length - skip);
  // A decimal number as the C library reads one: leading digits, else 0.
  long value = 0;
  size_t at = 0;
  bool negative = false;
  // from_chars accepts no plus sign, so the sign is taken off first: "+7" gives 7 and "-7" gives
  // -7. A number too large for long leaves value at 0.
  if (at < rest.size() && (rest[at] == '-' || rest[at] == '+')) negative = rest[at++] == '-';
  std::from_chars(rest.data() + at, rest.data() + rest.size(), value);
  return static_cast<int>(negative ? -value : value);
}

int qvxedgar_man::get_sid_name(int sid, char* buffer, size_t size) {
  qvxedgar_text::copy(buffer, size, sid >= 0 && sid < sid_count ? sid_rows[sid].name : "");
  return 0;
}

int qvxedgar_man::get_fake_sid_name(int position, char* buffer, size_t size) {
  qvxedgar_text::copy(buffer, size,
                      position >= 0 && position < fake_sid_count ? fake_sid_rows[position].name : "");
  return 0;
}

// SIDs are positions in sid_rows and differ from field numbers: attachments are fields 21 to 23
// but SIDs 18 to 20 and 259 to 262.
int qvxedgar_man::is_sid_for_attachment(int sid) { return in_ranges(sid, {{18, 20}, {259, 262}}); }
int qvxedgar_man::is_sid_for_coregistrant(int sid) { return in_ranges(sid, {{12, 16}}); }
int qvxedgar_man::is_sid_for_existing_series(int sid) { return in_ranges(sid, {{71, 74}}); }
int qvxedgar_man::is_sid_for_merged_series(int sid) { return in_ranges(sid, {{75, 84}}); }
int qvxedgar_man::is_sid_for_module_data(int sid) { return in_ranges(sid, {{47, 51}, {270, 273}}); }
int qvxedgar_man::is_sid_for_module_ref(int sid) { return in_ranges(sid, {{0, 4}}); }
int qvxedgar_man::is_sid_for_new_series(int sid) { return in_ranges(sid, {{85, 91}}); }
int qvxedgar_man::is_sid_for_offering(int sid) { return in_ranges(sid, {{52, 56}}); }
int qvxedgar_man::is_sid_for_offset(int sid) { return in_ranges(sid, {{57, 61}}); }
int qvxedgar_man::is_sid_for_shares(int sid) { return in_ranges(sid, {{68, 70}}); }
