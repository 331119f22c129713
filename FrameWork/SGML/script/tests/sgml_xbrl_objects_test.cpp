// XBRL Objects through the group's dispatcher: options that accumulate
// while the taxonomy-error flag follows the latest call, creations that fail
// leaving no model registered, parameter errors reported before the
// handle is looked at, and presentation row counts that stop at a run's end.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <string>

#include "FrameWork/SGML/script/sgml_function_codes.h"
#include "FrameWork/SGML/script/tests/sgml_call_record.h"
#include "FrameWork/SGML/xbrl/xbrl_model.h"
#include "FrameWork/SGML/xbrl/xbrl_model_records.h"

namespace fs = std::filesystem;

namespace {

class XbrlObjects : public ::testing::Test {
 protected:
  static void SetUpTestSuite() { sgml::script_register(); }
  void SetUp() override {
    folder = fs::temp_directory_path() /
             (std::string("cadrel_xbrl_objects_") + ::testing::UnitTest::GetInstance()->current_test_info()->name());
    fs::remove_all(folder);
    fs::create_directories(folder);
  }
  void TearDown() override { fs::remove_all(folder); }
  std::string put(const std::string& name, const std::string& text) {
    const fs::path file = folder / name;
    std::ofstream(file, std::ios::binary) << text;
    return file.string();
  }
  // The live XBRL Objects in the script's handle table.
  static int models(script& s) {
    int count = 0;
    for (int i = 0; i < s.handles.table.count(); ++i) {
      const sl_handle_s* entry = s.handles.table.at(i);
      if (entry->object != nullptr && entry->type == static_cast<int32_t>(sgml::SOT_XBRL_OBJECT)) ++count;
    }
    return count;
  }
  static xbrl_model* create(script& s) {
    call_record made(s);
    made.run(sgml_fn::XBRLCreateObject);
    return static_cast<xbrl_model*>(made.handle_result());
  }
  fs::path folder;
};

TEST_F(XbrlObjects, OptionsAccumulateAndTheTaxonomyFlagFollowsTheLatestCall) {
  script s;
  xbrl_model* model = create(s);
  ASSERT_NE(model, nullptr);
  struct step {
    uint32_t given;
    uint32_t options;
    bool no_taxonomy_errors;
  };
  const step steps[] = {
      {XM_OPTIONS_TERSE_DATA_SETS, 0x1, false},
      {XM_OPTIONS_NO_TAXONOMY_ERRORS, 0x10001, true},
      {XM_OPTIONS_VERBOSE_DATA_SETS, 0x10003, false},
      {0, 0x10003, false},
      {XM_OPTIONS_NO_TAXONOMY_ERRORS | XM_OPTIONS_TERSE_DATA_SETS, 0x10003, true},
  };
  for (const step& one : steps) {
    SCOPED_TRACE(one.given);
    call_record call(s);
    call.handle(model).integer(one.given);
    EXPECT_EQ(call.run(sgml_fn::XBRLSetOptions), 0);
    EXPECT_EQ(call.call->result.integer_result, 0);
    EXPECT_EQ(model->script_options, one.options);
    EXPECT_EQ((model->get_control_flags() & XM_CONTROL_SOURCE_FOLDER_ONLY) != 0, one.no_taxonomy_errors);
  }
}

TEST_F(XbrlObjects, FailedCreationsLeaveNoModel) {
  script s;
  // A head the xBRL-JSON loader refuses: the model was made, then destroyed.
  const std::string json = put("bad.json", R"({"facts": {}})");
  // A schema name that has no folder to stand in.
  struct failing_case {
    uint32_t code;
    std::string argument;
    int error;
  };
  const failing_case cases[] = {
      {sgml_fn::XBRLLoad, json, static_cast<int>(0x8A001001u)},
      {sgml_fn::XBRLLoadTaxonomy, "relative/small.xsd", static_cast<int>(0x80010000u)},
      {sgml_fn::XBRLLoadTransactionLog, (folder / "absent.qjk").string(), static_cast<int>(0x85400002u)},
  };
  for (const failing_case& one : cases) {
    SCOPED_TRACE(one.argument);
    call_record call(s);
    call.text(one.argument);
    EXPECT_EQ(call.run(one.code), 0);
    EXPECT_EQ(call.handle_result(), nullptr);
    EXPECT_EQ(s.last_error_code, one.error);
    EXPECT_EQ(models(s), 0);
  }
  // A creation that works registers one model; closing it leaves none.
  xbrl_model* model = create(s);
  ASSERT_NE(model, nullptr);
  EXPECT_EQ(models(s), 1);
  EXPECT_EQ(s.release_object(model), 0);
  EXPECT_EQ(models(s), 0);
}

TEST_F(XbrlObjects, ParameterErrorsComeBeforeTheHandle) {
  script s;
  // A schema reference of 4096 characters does not fit: the read fails
  // before the bad handle is looked at, and no last error is set.
  call_record too_long(s);
  too_long.integer(0).text(std::string(4096, 'a'));
  EXPECT_EQ(too_long.run(sgml_fn::XBRLSetSchemaRef), static_cast<int>(0x80000FE9u));
  EXPECT_EQ(s.last_error_code, 0);
  call_record extra(s);
  extra.integer(0).integer(1);
  EXPECT_EQ(extra.run(sgml_fn::XBRLGetInstanceFormat), static_cast<int>(0x80000FEAu));
  EXPECT_EQ(s.last_error_code, 0);
  // 4095 characters fit.
  xbrl_model* model = create(s);
  call_record fits(s);
  fits.handle(model).text(std::string(4095, 'a'));
  EXPECT_EQ(fits.run(sgml_fn::XBRLSetSchemaRef), 0);
  EXPECT_EQ(std::string(model->schema_reference).size(), 4095u);
}

TEST_F(XbrlObjects, HandleFreeCallsLeaveNoModel) {
  script s;
  // Each call works on a model of its own, on the paths that succeed and on
  // those that fail before or after the model's work.
  struct free_call {
    uint32_t code;
    std::string first, second;
    int error;
  };
  const free_call cases[] = {
      {sgml_fn::XBRLValidateByDataType, "xs:int", "12", 0},
      {sgml_fn::XBRLValidateByDataType, "xs:int", "1.5", static_cast<int>(0x84000000u)},
      {sgml_fn::XBRLValidateByDataType, "xs:noSuchType", "1", ERROR_EOD},
      {sgml_fn::XBRLTransformData, "ixt:num-dot-decimal", "1,234.50", 0},
      {sgml_fn::XBRLTransformData, "", "1", static_cast<int>(0xC6000002u)},
      {sgml_fn::XBRLTransformData, "ixt:noSuchRule", "1", ERROR_EOD},
  };
  for (const free_call& one : cases) {
    SCOPED_TRACE(one.first);
    call_record call(s);
    call.text(one.first).text(one.second);
    EXPECT_EQ(call.run(one.code), 0);
    EXPECT_EQ(s.last_error_code, one.error);
    EXPECT_EQ(models(s), 0);
  }
  call_record types(s);
  EXPECT_EQ(types.run(sgml_fn::XBRLGetDataTypes), 0);
  EXPECT_EQ(models(s), 0);
  // A type name of 1024 characters does not fit; 1023 do.
  call_record too_long(s);
  too_long.text(std::string(1024, 'a')).text("1");
  EXPECT_EQ(too_long.run(sgml_fn::XBRLValidateByDataType), static_cast<int>(0x80000FE9u));
  call_record fits(s);
  fits.text(std::string(1023, 'a')).text("1");
  EXPECT_EQ(fits.run(sgml_fn::XBRLValidateByDataType), 0);
  EXPECT_EQ(s.last_error_code, ERROR_EOD);
}

TEST_F(XbrlObjects, PresentationRowCountsStopAtTheEndOfARun) {
  script s;
  xbrl_model* model = create(s);
  ASSERT_NE(model, nullptr);
  // Rows 2 and 4 end their runs; no script call adds such rows.
  constexpr uint32_t RUN_END = 0x10000000u;
  const uint32_t flags[] = {0, 0, RUN_END, 0, RUN_END};
  for (const uint32_t one : flags) {
    xm_p_entry_s entry{};
    entry.pe_flags = one;
    ASSERT_GE(model->add_presentation_entry(&entry), 0);
  }
  struct count_case {
    int start;  // -1: no start given
    int result;
  };
  const count_case cases[] = {
      {-1, 5}, {0, 2}, {1, 1}, {2, 0}, {3, 1}, {4, 0}, {5, ERROR_RANGE},
  };
  for (const count_case& one : cases) {
    SCOPED_TRACE(one.start);
    call_record call(s);
    call.handle(model);
    if (one.start >= 0) call.integer(one.start);
    EXPECT_EQ(call.run(sgml_fn::XBRLGetPresentationEntryCount), 0);
    EXPECT_EQ(static_cast<int>(call.call->result.integer_result), one.result);
  }
}

}  // namespace
