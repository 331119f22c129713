// Every EDGAR value check over hostile values, form types and record
// flags: no check may crash, and the value and message always stay ended
// inside their fields, with or without a log attached.
#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <iterator>
#include <memory>

#include "FrameWork/InfoView/log/info_view_log.h"
#include "Modules/EDGAR/submission/qvxedgar.h"
#include "Modules/EDGAR/submission/qvxedgar_man.h"
#include "Modules/EDGAR/submission/validation.h"
#include "Platform/user_interface.h"

namespace {

using check_fn = int (*)(qvxedgar_validate_s*);

// These wrappers fix the extra arguments so that checks with longer signatures fit check_fn, which
// takes the record alone. irs00 and irs11 pass the two flags as both zero or both one; the mixed
// pairs are not reached.
int irs00(qvxedgar_validate_s* r) { return qvxedgar::validate_irs_number(r, 0, 0); }
int irs11(qvxedgar_validate_s* r) { return qvxedgar::validate_irs_number(r, 1, 1); }
int phone0(qvxedgar_validate_s* r) { return qvxedgar::validate_phone(r, 0); }
int phone1(qvxedgar_validate_s* r) { return qvxedgar::validate_phone(r, 1); }
int date_dash(qvxedgar_validate_s* r) { return qvxedgar::validate_date(r, '-'); }
int month_year(qvxedgar_validate_s* r) { return qvxedgar::validate_date_mm_yyyy_type(r, '/'); }
int money0(qvxedgar_validate_s* r) { return qvxedgar::validate_money(r, 0); }
int money1(qvxedgar_validate_s* r) { return qvxedgar::validate_money(r, 1); }
int characters(qvxedgar_validate_s* r) { return qvxedgar::validate_characters(r, 1, 1); }

// The first input byte picks an entry modulo the table's 51 entries, so bytes 0, 51 and 102 all
// reach validate_accession_number. Adding, removing or moving an entry changes which check a saved
// input runs.
constexpr check_fn checks[] = {
    qvxedgar::validate_accession_number, qvxedgar::validate_cik, qvxedgar::validate_ccc,
    qvxedgar::validate_password, qvxedgar::validate_class_id, qvxedgar::validate_series_id,
    qvxedgar::validate_shares_id, qvxedgar::validate_cusip, qvxedgar::validate_isin, irs00, irs11,
    qvxedgar::validate_ss_number, qvxedgar::validate_tin_number, phone0, phone1, qvxedgar::validate_email,
    qvxedgar::validate_file_name, qvxedgar::validate_file_number, qvxedgar::validate_rega_file_number,
    qvxedgar::validate_subfile_name, qvxedgar::validate_module_name, characters,
    qvxedgar::validate_company_name, qvxedgar::validate_contact_name, qvxedgar::validate_entity_name,
    qvxedgar::validate_group_name, qvxedgar::validate_class_name, qvxedgar::validate_serial_name,
    qvxedgar::validate_security_name, qvxedgar::validate_depository, qvxedgar::validate_description,
    qvxedgar::validate_description_l, qvxedgar::validate_description_b, qvxedgar::validate_category,
    qvxedgar::validate_rel_form, date_dash, qvxedgar::validate_date_type, month_year,
    qvxedgar::validate_date_yyyy, qvxedgar::validate_fiscal_year, qvxedgar::validate_selection,
    qvxedgar::validate_item_id, qvxedgar::validate_item_id2, qvxedgar::validate_sros,
    qvxedgar::validate_number, qvxedgar::validate_decimal_type_14_2, qvxedgar::validate_decimal_type_20_8,
    money0, money1, qvxedgar::validate_precision_money, qvxedgar::validate_by_token};

// Each name is copied into form_name with strcpy, so a new one must fit that field with its end
// mark.
constexpr const char* forms[] = {"10-K", "ATS-N", "D", "N-MFP", "Allow 2050", "4", "24F-2NT", "N-2", "", "S-1"};
// With eight entries the index uses only the low three bits of the token byte, which leaves bit 7
// free to choose the parent token. Byte 0x83 gives 0x100000FA with the parent set, 0x03 the same
// token without it.
constexpr uint32_t tokens[] = {0, 0x100000B1, 0x10000126, 0x100000FA, 0x100000C7, 0x1000009F, 0x10000085, 0x100000B0};

void ended_inside(const char* field, size_t size) {
  // The search is bounded by the field's size, so a lost end mark is found without reading on into
  // the next field, as strlen would.
  if (!std::memchr(field, 0, size)) std::abort();
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  // The static initializer runs once per process; later inputs share the loaded forms and country
  // tables.
  static bool ready = [] {
    platform::ui_set_quiet(true);
    qvxedgar_man::instance().load_forms_library(EDGAR_FORMS_FILE);
    qvxedgar_man::load_iso_states(EDGAR_REFERENCE_DIR "/ISO States.dat");
    qvxedgar_man::iso3166_1_load(EDGAR_REFERENCE_DIR "/ISO 3166-1.dat");
    return true;
  }();
  (void)ready;
  // Four control bytes come first. Without this test the unsigned size - 4 below would wrap to a
  // huge length.
  if (size < 4) return 0;
  auto record = std::make_unique<qvxedgar_validate_s>();
  // Clearing must come before any field is set: the value's end mark, the null log and the null
  // alternate text all rest on it.
  std::memset(record.get(), 0, sizeof *record);
  const uint8_t which = data[0], form = data[1], flags = data[2], token = data[3];
  std::strcpy(record->label, "Fuzzed Field");
  std::strcpy(record->form_name, forms[form % std::size(forms)]);
  record->token = tokens[token % std::size(tokens)];
  record->parent_token = (token & 0x80) ? 0x1000008C : 0;
  record->required = flags & 1;
  record->truncate = (flags >> 1) & 1;
  record->quiet = 1;
  record->page = (flags >> 3) & 1;
  // The copy adds no end mark. The value ends at the zero bytes left by the memset, so VALUE_LIMIT
  // has to stay below VALUE_SIZE.
  const size_t length = std::min<size_t>(size - 4, qvxedgar_validate_s::VALUE_LIMIT);
  std::memcpy(record->value, data + 4, length);
  // With -1 in every slot, the list is ended wherever the next loop stops.
  for (int i = 0; i < qvxedgar_validate_s::SELECTION_SIZE; ++i) record->selection[i] = -1;
  // The bytes of the value also serve as selection codes from 0 to 39. A byte above 200 is stored
  // before it stops the loop: 201 becomes code 1, and the slot after it keeps -1.
  for (size_t i = 0; i < std::min<size_t>(length, 32); ++i) {
    record->selection[i] = data[4 + i] % 40;
    if (data[4 + i] > 200) break;
  }
  // The selection list always keeps its end mark.
  record->selection[qvxedgar_validate_s::SELECTION_SIZE - 1] = -1;
  // Declared outside the block because the record holds only a raw pointer to this text, which
  // must outlive the check.
  std::unique_ptr<char[]> alternate;
  if (flags & 4) {
    alternate.reset(new char[size + 1]);
    std::memcpy(alternate.get(), data, size);
    alternate[size] = 0;
    record->check_alternate = 1;
    record->alternate_text = alternate.get();
  }
  info_view_log log;
  if (flags & 16) record->log = &log;
  // The return code is dropped, since accepting and refusing are both valid answers; only a crash
  // or a lost end mark fails the run.
  checks[which % std::size(checks)](record.get());
  ended_inside(record->value, qvxedgar_validate_s::VALUE_SIZE);
  ended_inside(record->message, qvxedgar_validate_s::MESSAGE_SIZE);
  ended_inside(record->label, qvxedgar_validate_s::LABEL_SIZE);
  // The conversions: their outputs are 256 bytes.
  char text[128] = {}, out[256];
  // At most 127 of the 128 bytes are filled, so the zero from the initializer still ends the text.
  std::memcpy(text, data + 4, std::min<size_t>(size - 4, 127));
  qvxedgar::string_to_money(text, out, flags & 1);
  ended_inside(out, sizeof out);
  qvxedgar::string_to_money_negative(text, out);
  qvxedgar::string_to_money_13_2(text, out);
  // The cast lets the argument go negative: a form byte of 200 arrives as -56.
  qvxedgar::string_to_money_only_numbers(text, out, static_cast<int8_t>(form));
  ended_inside(out, sizeof out);
  qvxedgar::money_to_int(text);
  int64_t amount = 0;
  // Inputs of four to seven bytes fill only part of the amount and the rest stays zero. From eight
  // bytes on, any 64-bit pattern can occur, the lowest negative value included.
  std::memcpy(&amount, data, std::min<size_t>(size, 8));
  qvxedgar::int_to_money(amount, out);
  ended_inside(out, sizeof out);
  char message[256];
  // The shift binds tighter than the or, so flags 2 and which 5 give 517.
  qvxedgar::validate_number(text, form % 40, token % 40, flags << 8 | which, message);
  ended_inside(message, sizeof message);
  char iso[16];
  qvxedgar::string_to_date(text, iso);
  return 0;
}
