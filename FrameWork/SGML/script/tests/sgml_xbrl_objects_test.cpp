// XBRL Objects through the group's dispatcher: options that accumulate
// while the taxonomy-error flag follows the latest call, creations that fail
// leaving no model registered, parameter errors reported before the
// handle is looked at, loads of cut-short files that leave either one
// model or none, and presentation row counts that stop at a run's end.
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
  // A schema that is not there (a name without a folder is one in the
  // current folder).
  struct failing_case {
    uint32_t code;
    std::string argument;
    int error;
  };
  const failing_case cases[] = {
      {sgml_fn::XBRLLoad, json, static_cast<int>(0x8A001001u)},
      {sgml_fn::XBRLLoadTaxonomy, "relative/absent.xsd", static_cast<int>(0x85400003u)},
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

TEST_F(XbrlObjects, CutShortFilesLeaveOneModelOrNone) {
  script s;
  struct source {
    const char* name;
    uint32_t code;
    std::string text;
  };
  const source sources[] = {
      {"cut.xml", sgml_fn::XBRLLoad,
       R"(<?xml version="1.0" encoding="utf-8"?>
<xbrli:xbrl xmlns:xbrli="http://www.xbrl.org/2003/instance" xmlns:link="http://www.xbrl.org/2003/linkbase"
    xmlns:xlink="http://www.w3.org/1999/xlink" xmlns:iso4217="http://www.xbrl.org/2003/iso4217" xmlns:sm="http://example.com/small">
  <link:schemaRef xlink:type="simple" xlink:href="small.xsd"/>
  <xbrli:context id="FY2022">
    <xbrli:entity><xbrli:identifier scheme="http://www.sec.gov/CIK">0000000001</xbrli:identifier></xbrli:entity>
    <xbrli:period><xbrli:startDate>2022-01-01</xbrli:startDate><xbrli:endDate>2022-12-31</xbrli:endDate></xbrli:period>
  </xbrli:context>
  <xbrli:unit id="USD"><xbrli:measure>iso4217:USD</xbrli:measure></xbrli:unit>
  <sm:Revenue id="f1" contextRef="FY2022" unitRef="USD" decimals="-3">1250000</sm:Revenue>
</xbrli:xbrl>
)"},
      {"cut.htm", sgml_fn::XBRLLoad,
       R"(<html xmlns="http://www.w3.org/1999/xhtml" xmlns:ix="http://www.xbrl.org/2013/inlineXBRL"
    xmlns:xbrli="http://www.xbrl.org/2003/instance" xmlns:link="http://www.xbrl.org/2003/linkbase"
    xmlns:xlink="http://www.w3.org/1999/xlink" xmlns:iso4217="http://www.xbrl.org/2003/iso4217"
    xmlns:ixt="http://www.xbrl.org/inlineXBRL/transformation/2020-02-12" xmlns:sm="http://example.com/small">
<head><title>Small</title></head>
<body><div style="display:none"><ix:header><ix:references><link:schemaRef xlink:type="simple" xlink:href="small.xsd"/></ix:references>
<ix:resources><xbrli:context id="FY2022"><xbrli:entity><xbrli:identifier scheme="http://www.sec.gov/CIK">0000000001</xbrli:identifier></xbrli:entity>
<xbrli:period><xbrli:startDate>2022-01-01</xbrli:startDate><xbrli:endDate>2022-12-31</xbrli:endDate></xbrli:period></xbrli:context>
<xbrli:unit id="USD"><xbrli:measure>iso4217:USD</xbrli:measure></xbrli:unit></ix:resources></ix:header></div>
<p>Revenue <ix:nonFraction name="sm:Revenue" contextRef="FY2022" unitRef="USD" decimals="-3" scale="3" format="ixt:num-dot-decimal">1,250</ix:nonFraction></p>
</body></html>
)"},
      {"cut.json", sgml_fn::XBRLLoad,
       R"({"documentInfo": {"documentType": "https://xbrl.org/2021/xbrl-json",
  "namespaces": {"sm": "http://example.com/small", "iso4217": "http://www.xbrl.org/2003/iso4217", "cik": "http://www.sec.gov/CIK"},
  "taxonomy": ["small.xsd"]},
 "facts": {"f1": {"value": "1250000", "decimals": -3,
  "dimensions": {"concept": "sm:Revenue", "entity": "cik:0000000001", "period": "2022-01-01T00:00:00/2023-01-01T00:00:00", "unit": "iso4217:USD"}}}}
)"},
      {"cut.qjk", sgml_fn::XBRLLoadTransactionLog,
       "# Source: /docs/small.htm\n# Namespace: sm_example.com/small_20221231\n# Period: 20220101_20221231\n"
       "AddUnit: USD x iso4217:USD\nSetPresentation: \"Income Statement\"\nSetElement: us-gaap:Revenues 1T\n"
       "OverrideUnit: USD\nSetFact: 1250000\nSetContext: 20221231\nSetElement: us-gaap:Assets 1T\nSetFact: 900\n"},
  };
  for (const source& one : sources) {
    // Whole, and cut at the start, inside the head, halfway, late, and one
    // byte short.
    const size_t size = one.text.size();
    for (const size_t cut : {size, size_t{0}, size_t{1}, size / 4, size / 2, size * 3 / 4, size - 1}) {
      SCOPED_TRACE(std::string(one.name) + " cut at " + std::to_string(cut));
      const std::string file = put(one.name, one.text.substr(0, cut));
      call_record call(s);
      call.text(file);
      EXPECT_EQ(call.run(one.code), 0);
      auto* made = static_cast<xbrl_model*>(call.handle_result());
      // A load either hands back one registered model or leaves none, with
      // its failure as the last error.
      if (made == nullptr) {
        EXPECT_LT(s.last_error_code, 0);
        EXPECT_EQ(models(s), 0);
      } else {
        EXPECT_EQ(models(s), 1);
        EXPECT_EQ(s.release_object(made), 0);
      }
      if (cut == size) {
        EXPECT_NE(made, nullptr) << "the whole file loads";
      }
      EXPECT_EQ(models(s), 0);
    }
  }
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
