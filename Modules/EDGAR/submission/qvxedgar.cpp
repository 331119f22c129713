// The submission project model: its cleared state, the emptiness tests of
// the whole model and of each section, the change of form with what it
// drops and renames, and the telephone-number form of the contact.
#include "Modules/EDGAR/submission/qvxedgar.h"
#include "Modules/EDGAR/submission/qvxedgar_host.h"
#include "Modules/EDGAR/submission/validation_detail.h"

#include <cstddef>
#include <cstring>
#include <new>
#include <string>
#include <string_view>

#include "FrameWork/Project/database/pdb_class.h"
#include "FrameWork/SGML/core/vocabularies.h"
#include "FrameWork/Support/core/mb.h"
#include "FrameWork/Support/core/result_codes.h"
#include "Platform/win/input.h"
#include "Modules/EDGAR/submission/edgar_strings.h"
#include "Modules/EDGAR/submission/edgar_text.h"
#include "Modules/EDGAR/submission/qvxedgar_man.h"

// Both buffers are static, so every model in the process shares them and a write through one is
// seen by all.
char qvxedgar::EDPCover[8192];
char qvxedgar::EDPSeries[8192];

namespace {

// ---- The scalar field table ----

enum field_kind { kind_text, kind_flag, kind_answer, kind_code, kind_code_set, kind_form };

// Describes one member of qvxedgar_data_s by its byte offset, so that clearing and emptiness tests
// can loop over a table instead of naming every member.
struct scalar_field {
  const char* key;
  field_kind kind;
  size_t offset;
  int slots;  // code sets: their slots; texts: their buffer size
  // in_e makes the field count in is_empty, in_g in the general section's test. A field with
  // neither is still cleared by clear_data.
  bool in_e, in_g;
};

// The six macros turn each line of the included list into a table row, so a field added there is
// cleared, and tested where its marks say so, with no change here. The key must be the member's
// exact name, since offsetof uses it. A text of 9 characters gets 10 slots, one for its end mark.
constexpr scalar_field scalar_fields[] = {
#define TEXT(key, n, e, g) {#key, kind_text, offsetof(qvxedgar_data_s, key), (n) + 1, e != 0, g != 0},
#define FLAG(key, e, g) {#key, kind_flag, offsetof(qvxedgar_data_s, key), 1, e != 0, g != 0},
#define ANSWER(key, e, g) {#key, kind_answer, offsetof(qvxedgar_data_s, key), 1, e != 0, g != 0},
#define CODE(key, list, e, g) {#key, kind_code, offsetof(qvxedgar_data_s, key), 1, e != 0, g != 0},
#define CODE_SET(key, list, n, e, g) {#key, kind_code_set, offsetof(qvxedgar_data_s, key), n, e != 0, g != 0},
#define FORM(key, e, g) {#key, kind_form, offsetof(qvxedgar_data_s, key), 1, e != 0, g != 0},
#include "Modules/EDGAR/submission/edgar_model_fields.inc"
#undef FORM
#undef CODE_SET
#undef CODE
#undef ANSWER
#undef FLAG
#undef TEXT
};

// The offset counts from the start of qvxedgar_data_s, so the pointer must be to that base and not
// to an address inside it.
char* text_at(qvxedgar_data_s* data, const scalar_field& f) { return reinterpret_cast<char*>(data) + f.offset; }
const char* text_at(const qvxedgar_data_s* data, const scalar_field& f) {
  return reinterpret_cast<const char*>(data) + f.offset;
}
int32_t* ints_at(qvxedgar_data_s* data, const scalar_field& f) {
  return reinterpret_cast<int32_t*>(text_at(data, f));
}
const int32_t* ints_at(const qvxedgar_data_s* data, const scalar_field& f) {
  return reinterpret_cast<const int32_t*>(text_at(data, f));
}

// Flags clear to 0, but answers, codes and forms clear to -1, because 0 can be a real code:
// fix_invtype gives 0 for N-1. field_is_clear must agree with the values set here.
void clear_field(qvxedgar_data_s* data, const scalar_field& f) {
  switch (f.kind) {
    case kind_text:
      std::memset(text_at(data, f), 0, static_cast<size_t>(f.slots));
      break;
    case kind_flag:
      *ints_at(data, f) = 0;
      break;
    case kind_answer:
    case kind_code:
    case kind_form:
      *ints_at(data, f) = -1;
      break;
    case kind_code_set:
      for (int i = 0; i < f.slots; ++i) ints_at(data, f)[i] = -1;
      break;
  }
}

// Whether a field holds its cleared value. A code set counts by its first
// slot for the whole model; for the general section by all its slots, the
// organisations (fSRO) by a first slot of -1 or 0 ("NONE").
bool field_is_clear(const qvxedgar_data_s* data, const scalar_field& f, bool general) {
  const int32_t* value = ints_at(data, f);
  switch (f.kind) {
    case kind_text:
      return *text_at(data, f) == 0;
    case kind_flag:
      // bLive is the one flag whose cleared value is 1, as clear_data sets it after the table
      // loop.
      return std::strcmp(f.key, "bLive") == 0 ? *value == 1 : *value == 0;
    case kind_answer:
    case kind_code:
    case kind_form:
      return *value == -1;
    case kind_code_set:
      // A set of {-1, 4} therefore counts as clear for the whole model but not for the general
      // section, which looks at all the slots.
      if (!general) return value[0] == -1;
      if (std::strcmp(f.key, "fSRO") == 0) return value[0] == -1 || value[0] == 0;
      for (int i = 0; i < f.slots; ++i)
        if (value[i] != -1) return false;
      return true;
  }
  return true;
}

// bDuty is left out on purpose of both callers' shared test: is_empty checks it separately, the
// general section does not.
bool filer_numbers_clear(const qvxedgar_filer_s& filer) {
  return !filer.sCIK[0] && !filer.sCCC[0] && !filer.sNum[0] && !filer.siaNum[0] && filer.fFormType == -1 &&
         filer.fFormType2 == -1 && filer.bEmerging == 0 && filer.bExTransition == 0;
}

// Whether a form's required or optional list holds a field (searched to its
// end mark or its 64th entry).
bool form_uses_field(const edgar_form_s* form, int field) {
  // A null form uses no field, so clear_unused_data drops the lists that depend on one.
  if (!form) return false;
  for (const int16_t* list : {form->required_fields, form->optional_fields})
    for (int i = 0; i < 64 && list[i] != -1; ++i)
      if (list[i] == field) return true;
  return false;
}

// ---- The host ----

int default_int_setting(const char*, int default_value) { return default_value; }

int default_ask_yes_no(int string_id) { return mb::query_yes_no(edgar_strings::instance(), string_id); }

void default_inform(int string_id) { mb::ok(edgar_strings::instance(), string_id); }

// GetKeyState reports a held key in its high bit; the mask drops the low bit, which only tells the
// toggle state.
int default_is_shift_down() { return (win::GetKeyState(win::VK_SHIFT) & 0x8000) ? 1 : 0; }

const qvxedgar_host_s default_host = {default_int_setting, default_ask_yes_no, default_inform,
                                      default_is_shift_down};
// Never null, since set_host puts the default back when given null. Only the pointer is kept, so a
// host passed in must outlive its use by the models.
const qvxedgar_host_s* model_host = &default_host;

template <typename T>
void reserve_first(std::vector<T>& list) {
  // Only a list that has never held memory is reserved. Clearing a vector keeps its capacity, so
  // later calls of clear_data allocate nothing here.
  if (list.capacity() == 0) list.reserve(20);
}

constexpr int message_change_form = 6231;

}  // namespace

void qvxedgar::set_host(const qvxedgar_host_s* host) { model_host = host ? host : &default_host; }

const qvxedgar_host_s& qvxedgar_model_host() { return *model_host; }

// The base is zeroed first, then clear_data gives the fields whose cleared value is not zero.
// validated_change_count starts at -1, so a model that was never validated does not match a change
// counter of 0.
qvxedgar::qvxedgar()
    : qvxedgar_data_s{},
      size_stamp(sizeof(qvxedgar)),
      oFiler{},
      document(nullptr),
      conflict_choice(0),
      validated_change_count(-1),
      validation_issues(0),
      document_count(0),
      project(nullptr),
      owns_project(0) {
  clear_data();
  qvxedgar_clear_named_data();
}

qvxedgar::~qvxedgar() {
  // A project that was only lent to the model is left to its owner.
  if (owns_project) delete project;
  qvxedgar_clear_named_data();
}

// One vocabulary serves all models. The second static exists so that load_dtd runs once, at the
// first call, before anyone gets the reference.
elo_dtd& qvxedgar::ldtd() {
  static elo_dtd submission_dtd;
  static const int loaded = elo_dtd::load_dtd(&submission_dtd);
  (void)loaded;
  return submission_dtd;
}

void qvxedgar::set_project(pdb_class* new_project, int owned) {
  // Passing the current project again must not delete it; only the ownership mark then changes. A
  // different project replaces an owned one, which is deleted first.
  if (owns_project && project != new_project) delete project;
  project = new_project;
  owns_project = owned ? 1 : 0;
}

qvxedgar_filer_s qvxedgar::new_filer() {
  qvxedgar_filer_s filer{};
  // Zero would read as a chosen form index. filer_numbers_clear also expects -1 in both, so a
  // filer made without this call would not count as empty.
  filer.fFormType = filer.fFormType2 = -1;
  return filer;
}

qvxedgar_offer_s qvxedgar::new_offer() {
  qvxedgar_offer_s offer{};
  offer.fTypePayment = -1;
  return offer;
}

qvxedgar_fee_off_s qvxedgar::new_fee_offset() {
  qvxedgar_fee_off_s offset{};
  offset.fFormType = -1;
  return offset;
}

qvxedgar_series_s qvxedgar::new_series() {
  qvxedgar_series_s series{};
  // Like the other new_ functions, this sets -1 for codes not chosen yet and leaves the rest zero.
  series.fAcqInvComp = series.fTarInvComp = -1;
  return series;
}

// The lists come first because only they can run out of memory. On ERROR_MEMORY the lists before
// the failing one are already empty, while the scalar fields are untouched.
int qvxedgar::clear_data() {
  try {
    auto empty = [](auto& list) {
      reserve_first(list);
      list.clear();
    };
    empty(CoReg), empty(List429), empty(Groups), empty(SN), empty(Emails), empty(Mods), empty(Offsets);
    empty(Offers), empty(Shares), empty(NewSer), empty(ExSer), empty(MerSer), empty(ABSCo), empty(Access);
  } catch (const std::bad_alloc&) {
    return ERROR_MEMORY;
  }
  for (const scalar_field& f : scalar_fields) clear_field(this, f);
  // This must follow the loop, which sets every flag in the table to 0.
  bLive = 1;
  oFiler = new_filer();
  document_count = 0;
  sFeeCalculated[0] = 0;
  return 0;
}

// Takes the new form's index, while fSubmissionType still holds the old one. A form that is not
// found has no tabs and no fields, so every list tested here is dropped. Scalar fields stay, apart
// from lastFiled.
int qvxedgar::clear_unused_data(int form_index) {
  const edgar_form_s* form = qvxedgar_man::instance().get_form(form_index);
  uint32_t tabs = form ? form->tabs : 0;
  if (!(tabs & edgar_tabs::D)) document_count = 0;
  if (!(tabs & edgar_tabs::N)) Emails.clear();
  if (!(tabs & edgar_tabs::R)) Mods.clear();
  if (!(tabs & edgar_tabs::O)) Offsets.clear();
  if (!(tabs & edgar_tabs::C)) CoReg.clear();
  if (!(tabs & edgar_tabs::AC)) ABSCo.clear();
  // The mask covers several tabs, and any one of them keeps both lists.
  if (!(tabs & edgar_tabs::fees)) {
    Offers.clear();
    Shares.clear();
  }
  if (!(tabs & edgar_tabs::SA)) NewSer.clear();
  if (!(tabs & edgar_tabs::SB)) ExSer.clear();
  if (!(tabs & edgar_tabs::SC)) MerSer.clear();
  // These four lists have no tab test; they stay when the new form names their field as required
  // or optional.
  if (!form_uses_field(form, 70)) List429.clear();
  if (!form_uses_field(form, 48)) Groups.clear();
  if (!form_uses_field(form, 101)) SN.clear();
  if (!form_uses_field(form, 174)) Access.clear();
  lastFiled[0] = 0;
  return 0;
}

// Stops at the first sign of content. change_form relies on it to skip the question when there is
// nothing to lose, so a new field that should be protected needs its in_e mark.
int qvxedgar::is_empty() const {
  if (!CoReg.empty() || !List429.empty() || !Groups.empty() || !SN.empty() || !Emails.empty() || !Mods.empty() ||
      !Offsets.empty() || !Offers.empty() || !Shares.empty() || !NewSer.empty() || !ExSer.empty() ||
      !MerSer.empty())
    return 0;
  for (const scalar_field& f : scalar_fields)
    if (f.in_e && !field_is_clear(this, f, false)) return 0;
  return filer_numbers_clear(oFiler) && oFiler.bDuty == 0 ? 1 : 0;
}

// The count is a stored copy. The documents section test reads it, so call this after the file
// list changes.
int qvxedgar::update_document_count() {
  document_count = file_list.entry_count();
  return document_count;
}

// Takes SECTION_GENERAL or a single tab bit, not a combination: a value that matches no case is
// reported as empty.
int qvxedgar::is_section_empty(int section) const {
  switch (section) {
    case SECTION_GENERAL:
      if (!List429.empty() || !Groups.empty() || !SN.empty() || !Access.empty()) return 0;
      for (const scalar_field& f : scalar_fields)
        if (f.in_g && !field_is_clear(this, f, true)) return 0;
      return filer_numbers_clear(oFiler) ? 1 : 0;
    case edgar_tabs::D:
      return document_count == 0 ? 1 : 0;
    case edgar_tabs::N:
      return Emails.empty() && bOverrideInternet == 0 ? 1 : 0;
    case edgar_tabs::R:
      return Mods.empty() ? 1 : 0;
    case edgar_tabs::O:
      return Offsets.empty() ? 1 : 0;
    case edgar_tabs::C:
      return CoReg.empty() ? 1 : 0;
    case edgar_tabs::SA:
      return NewSer.empty() ? 1 : 0;
    case edgar_tabs::SB:
      return ExSer.empty() ? 1 : 0;
    case edgar_tabs::SC:
      return MerSer.empty() ? 1 : 0;
    case edgar_tabs::AC:
      return ABSCo.empty() ? 1 : 0;
    case edgar_tabs::FA:
    case edgar_tabs::FB:
    case edgar_tabs::FC:
    case edgar_tabs::FD:
    case edgar_tabs::FE:
    case edgar_tabs::FF:
      // The six fee tabs share one answer: a single offer, share or payment field makes all of
      // them count as filled.
      return Offers.empty() && Shares.empty() && !sPayorCIK[0] && !sPayorCCC[0] && !sFeeAmount[0] &&
                     !sFeeBasis[0] && !sPaymentYear[0] && !sPaymentFYE[0]
                 ? 1
                 : 0;
    default:
      return 1;
  }
}

int qvxedgar::change_form_quest(int quiet) {
  if (quiet) return 0;
  // Only an explicit No cancels; any other answer lets the change go on. A quiet call asks nothing
  // and agrees.
  return model_host->ask_yes_no(message_change_form) == mb::IDNO ? ERROR_CANCEL : 0;
}

// Tries four routes in order: no form yet, an empty model, the "Clear Mode" setting, and last the
// question. The question comes before any data is dropped, so a refusal leaves the model as it
// was.
int qvxedgar::change_form(int form_index, int quiet) {
  int previous = fSubmissionType;
  if (previous == -1) {
    fSubmissionType = form_index;
    return fix_doctype(-1);
  }
  if (is_empty()) {
    fSubmissionType = form_index;
    return fix_doctype(previous);
  }
  // With the setting at 1 everything is cleared without asking, even in a call that is not quiet.
  // The old form was read beforehand and the new one is set afterwards, so clearing the form field
  // loses neither.
  if (model_host->get_int_setting("Clear Mode", 0) == 1) {
    clear_data();
    fSubmissionType = form_index;
    return fix_doctype(previous);
  }
  if (change_form_quest(quiet) < 0) return ERROR_CANCEL;
  clear_unused_data(form_index);
  fSubmissionType = form_index;
  fix_doctype(previous);
  // Runs after the new form is set because it reads fSubmissionType. Of the four routes only this
  // one, which keeps the user's data, adjusts the code.
  fix_invtype();
  return 0;
}

// Renames the project entries that carry the form's own type. Going from S-1 to S-3, entries of
// type "PRIMARY" and "S-1" become "S-3", while "EX-99" stays.
int qvxedgar::fix_doctype(int previous_form) {
  qvxedgar_man& man = qvxedgar_man::instance();
  const edgar_form_s* form = man.get_form(fSubmissionType);
  if (!project || !form) return 0;
  const edgar_form_s* old_form = man.get_form(previous_form);
  // Each edit record points into this string, so it has to live until the loop is done.
  std::string new_type = form->name;
  for (int i = 0; i < project->entry_count(); ++i) {
    const char* type = project->entry(i)->document_type;
    std::string_view current = type ? type : "";
    bool rename = qvxedgar_text::equal_nc(current, "PRIMARY");
    if (!rename && old_form) rename = qvxedgar_text::equal_nc(current, old_form->name);
    // A primary entry renamed here already holds the current name, so the
    // old-name test after it could change nothing more.
    if (!rename) continue;
    pdb_entry_edit_s edit{};
    edit.document_type = new_type.data();
    project->update_entry_properties(i, &edit);
  }
  return 0;
}

// A form outside the table leaves fInvComp as it was. S-3/A, for example, sets it to 7, the code
// it shares with S-1.
int qvxedgar::fix_invtype() {
  const edgar_form_s* form = qvxedgar_man::instance().get_form(fSubmissionType);
  if (!form) return 0;
  struct name_code {
    const char* name;
    int code;
  };
  static constexpr name_code codes[] = {
      {"N-1", 0}, {"N-1/A", 0}, {"N-1A", 1}, {"N-1A/A", 1}, {"497K", 1}, {"N-2", 2}, {"N-2/A", 2}, {"N-2MEF", 2},
      {"N-3", 3}, {"N-3/A", 3}, {"N-4", 4},  {"N-4/A", 4},  {"N-5", 5},  {"N-5/A", 5}, {"N-6", 6},  {"N-6/A", 6},
      {"S-1", 7}, {"S-1/A", 7}, {"S-3", 7},  {"S-3/A", 7},  {"S-6", 8},  {"S-6/A", 8},
  };
  for (const name_code& entry : codes)
    if (qvxedgar_text::equal_nc(form->name, entry.name)) fInvComp = entry.code;
  return 0;
}

// Together with the next method this decides which file numbers are needed. For an IA form, act 5
// needs the IA number alone, act 6 needs both, and any other act only the other number. No form,
// or a ccfn form without bConfirmCopy, needs neither.
int qvxedgar::data_need_ia_file_number() const {
  const edgar_form_s* form = qvxedgar_man::instance().get_form(fSubmissionType);
  if (fSubmissionType == -1) return 0;
  if (form && form->ccfn && bConfirmCopy == 0) return 0;
  return form && qvxedgar_man::instance().is_form_ia_act(fSubmissionType) && (fAct == 5 || fAct == 6) ? 1 : 0;
}

int qvxedgar::data_need_ic_file_number() const {
  const edgar_form_s* form = qvxedgar_man::instance().get_form(fSubmissionType);
  if (fSubmissionType == -1) return 0;
  if (form && form->ccfn && bConfirmCopy == 0) return 0;
  // The test is turned round: the number is needed unless the form is an IA form under act 5, so
  // an unknown form index also gives 1.
  return form && qvxedgar_man::instance().is_form_ia_act(fSubmissionType) && fAct == 5 ? 0 : 1;
}

// Keeps digits and dashes and turns a blank or closing bracket into a dash: "(212) 555-0100"
// becomes "212-555-0100". Other characters, such as the opening bracket, are dropped.
int qvxedgar::fix_phone_number(const char* source, char* destination) {
  if (!destination) return 0;
  // Each character gives at most one, so the result is never longer than
  // the source: the same buffer may be both.
  char result[64];
  int produced = 0;
  // The limit of 63 leaves the last place of result for the end mark; longer numbers are cut
  // there.
  for (const char* c = source ? source : ""; *c && produced < 63; ++c) {
    if (*c >= '0' && *c <= '9') {
      result[produced++] = *c;
    } else if (*c == '-') {
      result[produced++] = '-';
    } else if (*c == ' ' || *c == ')') {
      // In "(212) 555" the bracket writes the dash, and the blank after it adds none because one
      // is already there. A dash in the source is copied without this test.
      if (produced == 0 || result[produced - 1] != '-') result[produced++] = '-';
    }
  }
  result[produced] = 0;
  // The copy includes the end mark, so the destination needs room for up to 64 bytes.
  std::memcpy(destination, result, static_cast<size_t>(produced) + 1);
  return 0;
}

int qvxedgar::load_fix_phone_number() { return fix_phone_number(sConPhone, sConPhone); }
