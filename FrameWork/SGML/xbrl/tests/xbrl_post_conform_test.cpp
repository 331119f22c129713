// Facts of a transaction-log report conformed to their data types.
#include <gtest/gtest.h>

#include <cstdio>
#include <cstring>
#include <memory>
#include <string>

#include "FrameWork/SGML/xbrl/xbrl_model.h"
#include "FrameWork/Support/core/message_log.h"
#include "FrameWork/Support/core/result_codes.h"

namespace {

// Feeds a table of raw values and data types through post_process_conform_facts and checks the
// text, nil mark, transformation and error bits that each fact is left with. The facts are added
// to a model by hand, put into the state the step starts from, and read back with get_fact. Facts
// keep their order of adding, so row i of the table is fact i of the model.
struct fact_case {
  const char* data_type;
  const char* raw;
  uint32_t attributes;
  const char* data;  // after the step
  int nil;
  int transform;
  uint32_t error_bits;
};

}  // namespace

TEST(XbrlPostProcessConformFacts, ValuesNilsFormatsAndFailures) {
  const uint32_t failed = XM_FACT_ERROR | XM_FACT_INVALID_TRANSLATION;
  const fact_case cases[] = {
      {"xbrli:monetaryItemType", "(1,234)", 0, "-1234", 0, 0x38000000 | 140, 0},
      {"xbrli:monetaryItemType", "&mdash;", 0, "", 1, 0, 0},  // a dash alone: nil
      {"xbrli:monetaryItemType", "12 USD", 0, "12 USD", 0, 0, failed},
      {"xbrli:booleanItemType", "&#120;", 0, "true", 0, 0x38000000 | 2, 0},
      {"xbrli:dateItemType", "December 31, 2022", 0, "2022-12-31", 0, 0x38000000 | 61, 0},
      {"xbrli:dateItemType", "-", 0, "", 1, 0, 0},
      {"dei:centralIndexKeyItemType", "CIK21076", 0, "CIK21076", 0, 0, 0},  // refused: raw text kept
      {"xs:anyURI", "http://a.example/", 0, "http://a.example/", 0, 0, 0},
      {"xbrli:monetaryItemType", "1,000", XM_FACT_ERROR, "", 0, 0, XM_FACT_ERROR},  // left alone
      {"", "1,000", 0, "", 0, 0, 0},  // no data type: left alone
  };
  auto model = std::make_unique<xbrl_model>();
  ASSERT_EQ(model->initialize_instance_data(), 0);
  for (const fact_case& c : cases) {
    xm_fact_p_s f{};
    f.element = "us-gaap:Revenues";
    f.context_id = "c1";
    f.data = c.raw;
    char msg[1024];
    ASSERT_GE(model->add_fact(&f, msg, 1), 0) << msg;
    xm_fact_s* stored = model->facts.at(model->get_fact_count() - 1);
    // The step reads raw_data and writes data, so the text stored by add_fact is moved over and
    // data is emptied. A row that is left alone then reads back as an empty string, as "1,000"
    // with XM_FACT_ERROR does.
    stored->raw_data = stored->data;
    stored->data = 0;
    stored->attributes = c.attributes;
    std::snprintf(stored->data_type, sizeof stored->data_type, "%s", c.data_type);
  }
  class log messages;
  log_entry_s entry{};
  ASSERT_EQ(model->post_process_conform_facts(&messages, &entry), 0);
  for (int i = 0; i < static_cast<int>(std::size(cases)); ++i) {
    const fact_case& c = cases[i];
    xm_fact_p_s back{};
    ASSERT_EQ(model->get_fact(i, &back), 0);
    EXPECT_STREQ(back.data, c.data) << c.data_type << " " << c.raw;
    EXPECT_EQ(back.nil, c.nil) << c.raw;
    EXPECT_EQ(back.transform, c.transform) << c.raw;
    // The mask keeps the two failure bits. "12 USD" gains both, while the row that came in with an
    // error still has just its own.
    EXPECT_EQ(back.attributes & failed, c.error_bits) << c.raw;
  }
  // The syntax issue was logged once, at the fact's content.
  ASSERT_EQ(messages.get_message_count(0), 1);
  char text[512];
  messages.get_message(0, text, sizeof text);
  EXPECT_NE(std::string(text).find("Syntax issue with numeric value '12 USD'"), std::string::npos) << text;
}
