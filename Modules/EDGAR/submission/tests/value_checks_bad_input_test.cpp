// Hostile values through every value check: a megabyte of text, NUL bytes,
// invalid UTF-8 and Windows-1252 control bytes, absurd digit counts and
// dates far outside any range. Each check answers with a message, never a
// crash, and leaves the value ended inside its field.
#include <gtest/gtest.h>

#include <cstring>
#include <functional>
#include <string>
#include <vector>

#include "FrameWork/InfoView/log/info_view_log.h"
#include "FrameWork/Support/core/result_codes.h"
#include "Modules/EDGAR/submission/qvxedgar.h"
#include "Modules/EDGAR/submission/tests/value_check_fixture.h"

using value_check_testing::quiet_record;

namespace {

std::vector<std::function<int(qvxedgar_validate_s*)>> every_check() {
  using Q = qvxedgar;
  return {Q::validate_accession_number, Q::validate_cik, Q::validate_ccc, Q::validate_password, Q::validate_class_id,
          Q::validate_series_id, Q::validate_shares_id, Q::validate_cusip, Q::validate_isin,
          [](qvxedgar_validate_s* r) { return Q::validate_irs_number(r, 0, 1); }, Q::validate_ss_number,
          Q::validate_tin_number, [](qvxedgar_validate_s* r) { return Q::validate_phone(r, 1); }, Q::validate_email,
          Q::validate_file_name, Q::validate_file_number, Q::validate_rega_file_number, Q::validate_subfile_name,
          Q::validate_module_name, Q::validate_company_name, Q::validate_contact_name, Q::validate_entity_name,
          Q::validate_class_name, Q::validate_serial_name, Q::validate_security_name, Q::validate_depository,
          Q::validate_description, Q::validate_description_b, Q::validate_category, Q::validate_rel_form,
          [](qvxedgar_validate_s* r) { return Q::validate_date(r, '-'); }, Q::validate_date_type,
          [](qvxedgar_validate_s* r) { return Q::validate_date_mm_yyyy_type(r, '/'); }, Q::validate_date_yyyy,
          Q::validate_fiscal_year, [](qvxedgar_validate_s* r) { return Q::validate_number(r); }, Q::validate_decimal_type_14_2, Q::validate_decimal_type_20_8,
          [](qvxedgar_validate_s* r) { return Q::validate_money(r, 0); }, Q::validate_precision_money};
}

}  // namespace

TEST(ValueChecksBadInput, EveryCheckKeepsItsFields) {
  value_check_testing::load_reference_data();
  const std::string megabyte(1 << 20, '7');
  const std::vector<std::string> values = {
      megabyte,
      std::string("12\0" "34", 5),
      "\xC3\x28\xA0\xA1\xF0\x28\x8C\x28",
      "\x81\x8D\x8F\x90\x9D\x7F",
      std::string(400, '9') + "." + std::string(400, '9'),
      "99-99-99999",
      "01-01-0001",
      "$-,$.,",
  };
  for (const std::string& value : values) {
    for (const auto& check : every_check()) {
      for (int with_log : {0, 1}) {
        auto record = quiet_record("");
        // The record takes what its field holds: the rest is never read.
        std::memcpy(record->value, value.data(), std::min(value.size(), size_t{qvxedgar_validate_s::VALUE_LIMIT}));
        info_view_log log;
        if (with_log) record->log = &log;
        check(record.get());
        ASSERT_NE(std::memchr(record->value, 0, sizeof record->value), nullptr);
        ASSERT_NE(std::memchr(record->message, 0, sizeof record->message), nullptr);
      }
    }
  }
  // Absurd limits for the number test.
  char message[256];
  EXPECT_EQ(qvxedgar::validate_number(megabyte.c_str(), 0xFFFFFFFFu, 0xFFFFFFFFu, 0, message), 0);
  EXPECT_EQ(qvxedgar::validate_number(megabyte.c_str(), 5, 2, 0, message), ERROR_EOD);
  char out[256];
  EXPECT_EQ(qvxedgar::string_to_money(megabyte.c_str(), out, 0), ERROR_SYNTAX) << "longer than a money text";
  EXPECT_STREQ(out, "");
}

TEST(ValueChecksBadInput, LongValuesAreCutWithoutALogOrWhenAsked) {
  const struct {
    int with_log, truncate;
    size_t kept;
  } cases[] = {{0, 0, 30}, {1, 0, 40}, {1, 1, 30}};
  for (const auto& c : cases) {
    auto record = quiet_record(std::string(40, 'a').c_str());
    info_view_log log;
    if (c.with_log) record->log = &log;
    record->truncate = c.truncate;
    qvxedgar::validate_contact_name(record.get());
    EXPECT_EQ(std::strlen(record->value), c.kept) << c.with_log << c.truncate;
  }
}
