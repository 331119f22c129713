// Words, list items, names and addresses: the scanner's words by parse
// mode, the type codes, and person names and mailing addresses in parts.
#include <gtest/gtest.h>

#include <string>

#include "FrameWork/Support/core/result_codes.h"
#include "FrameWork/Support/fn_strings/tests/strings_fixture.h"

namespace {

constexpr uint32_t CONFORM_ADDRESS_STRING = 0x400106;
constexpr uint32_t GET_LIST_ITEM_NUMBER = 0x400126;
constexpr uint32_t GET_LIST_ITEM_TYPE = 0x400127;
constexpr uint32_t GET_NUMERIC_TYPE = 0x400128;
constexpr uint32_t CRACK_MAILING_ADDRESS = 0x40012B;
constexpr uint32_t GET_NTH_WORD = 0x40014B;
constexpr uint32_t ORDER_PROPER_NAME = 0x40014C;
constexpr uint32_t GET_WORD_COUNT = 0x40014D;
constexpr uint32_t SPLIT_PROPER_NAME = 0x400158;

constexpr uint32_t WT_NUMBER_NEGATIVE = 0x01000000;
constexpr uint32_t WT_NUMBER_IN_HOLE = 0x02000000;
constexpr uint32_t WT_NUMBER_CURRENCY = 0x08000000;
constexpr uint32_t WT_NUMBER_BAD_FORMAT = 0x40000000;

TEST(StringWords, NthWordAndCount) {
  strings_call c;
  c.text("alpha beta gamma").integer(1);
  EXPECT_EQ(c.run(GET_NTH_WORD), 0);
  EXPECT_EQ(c.str(), "beta");
  EXPECT_EQ(c.last(), 6u);
  c.reset().text("alpha beta gamma").integer(3);
  EXPECT_EQ(c.run(GET_NTH_WORD), 0);
  EXPECT_EQ(c.str(), "");
  EXPECT_EQ(c.last(), uint32_t(ERROR_EOD));
  c.reset().text("alpha beta").integer(-1);
  EXPECT_EQ(c.run(GET_NTH_WORD), 0);
  EXPECT_EQ(c.str(), "");
  EXPECT_EQ(c.last(), 0u);
  c.reset().text("a=b+1").integer(1).integer(2);
  EXPECT_EQ(c.run(GET_NTH_WORD), 0);
  EXPECT_EQ(c.str(), "=");
  c.reset().wstring(u"\u00E9t\u00E9 hiver").integer(1);
  EXPECT_EQ(c.run(GET_NTH_WORD), 0);
  EXPECT_EQ(c.wstr(), u"hiver");
  c.reset().text("x").integer(0).integer(9);
  EXPECT_EQ(c.run(GET_NTH_WORD), int(0x84000FEEu));
  EXPECT_EQ(c.extended(), "Parameter 3, Incorrect parse mode.");

  c.reset().text("alpha beta gamma");
  EXPECT_EQ(c.run(GET_WORD_COUNT), 0);
  EXPECT_EQ(c.number(), 3);
  EXPECT_EQ(c.last(), 3u);
  c.reset().text("");
  EXPECT_EQ(c.run(GET_WORD_COUNT), 0);
  EXPECT_EQ(c.number(), 0);
  c.reset().text("a b").integer(9);
  EXPECT_EQ(c.run(GET_WORD_COUNT), int(0x84000FEEu));
  EXPECT_EQ(c.extended(), "Parameter 2, Incorrect parse mode.");
}

TEST(StringWords, TypeCodes) {
  struct {
    uint32_t code;
    const char* text;
    uint32_t value;
  } rows[] = {
      {GET_LIST_ITEM_TYPE, "3.", 0x5103},      {GET_LIST_ITEM_TYPE, "(b)", 0x1302},
      {GET_LIST_ITEM_TYPE, "[X]", 0x801},      {GET_LIST_ITEM_TYPE, "Hello", 0},
      {GET_LIST_ITEM_NUMBER, "3.", 0},         {GET_LIST_ITEM_NUMBER, "anything", 0},
  };
  for (const auto& r : rows) {
    strings_call c;
    c.text(r.text);
    EXPECT_EQ(c.run(r.code), 0);
    EXPECT_EQ(static_cast<uint32_t>(c.number()), r.value) << r.text;
  }
  struct {
    const char* text;
    uint32_t has;
  } numbers[] = {{"$(1,234)", WT_NUMBER_CURRENCY | WT_NUMBER_IN_HOLE},
                 {"-5", WT_NUMBER_NEGATIVE},
                 {"(5", WT_NUMBER_IN_HOLE | WT_NUMBER_BAD_FORMAT}};
  for (const auto& r : numbers) {
    strings_call c;
    c.text(r.text);
    EXPECT_EQ(c.run(GET_NUMERIC_TYPE), 0);
    EXPECT_EQ(static_cast<uint32_t>(c.number()) & r.has, r.has) << r.text;
  }
}

TEST(StringNames, SplitAndOrder) {
  struct {
    const char* name;
    const char* first;
    const char* last;
  } rows[] = {{"Smith, John", "John", "Smith"},
              {"John A. Smith Jr.", "John A.", "Smith Jr."},
              {"Acme Holdings", "", "Acme Holdings"}};
  for (const auto& r : rows) {
    strings_call c;
    c.text(r.name);
    EXPECT_EQ(c.run(SPLIT_PROPER_NAME), 0);
    std::string cluster = c.cluster_text();
    EXPECT_NE(cluster.find(std::string("\"") + r.first + "\""), std::string::npos) << cluster;
    EXPECT_NE(cluster.find(std::string("\"") + r.last + "\""), std::string::npos) << cluster;
  }
  strings_call c;
  c.text("John Smith").integer(1);
  EXPECT_EQ(c.run(ORDER_PROPER_NAME), 0);
  EXPECT_EQ(c.str(), "Smith, John");
  c.reset().text("John Smith");
  EXPECT_EQ(c.run(ORDER_PROPER_NAME), 0);
  EXPECT_EQ(c.str(), "John Smith");
  c.reset().text(std::string(1024, 'a'));
  EXPECT_EQ(c.run(ORDER_PROPER_NAME), 0);
  EXPECT_EQ(c.str(), "");
  EXPECT_EQ(c.last(), uint32_t(ERROR_OVERFLOW));
  c.reset().text(std::string(1024, 'a'));
  EXPECT_EQ(c.run(SPLIT_PROPER_NAME), 0);
  EXPECT_EQ(c.type(), uint32_t(VP_BASE_CLUSTER));
  EXPECT_EQ(c.cluster_text(), "");
}

TEST(StringAddresses, CrackAndConform) {
  strings_call c;
  c.text("1 Main St, Springfield, IL 62701");
  EXPECT_EQ(c.run(CRACK_MAILING_ADDRESS), 0);
  std::string cluster = c.cluster_text();
  for (const char* part : {"\"1 Main St\"", "\"Springfield\"", "\"IL\"", "\"62701\"", "line_2", "country"})
    EXPECT_NE(cluster.find(part), std::string::npos) << part << " in " << cluster;
  c.reset().text("just one part");
  EXPECT_EQ(c.run(CRACK_MAILING_ADDRESS), 0);
  EXPECT_EQ(c.last(), uint32_t(ERROR_SYNTAX));
  EXPECT_EQ(c.cluster_text(), "");
  c.reset().text("a,b,c,d,e,f,g");
  EXPECT_EQ(c.run(CRACK_MAILING_ADDRESS), 0);
  EXPECT_EQ(c.last(), uint32_t(ERROR_OVERFLOW));

  c.reset().text("123 MAIN STREET 2ND FLOOR").integer(1);
  EXPECT_EQ(c.run(CONFORM_ADDRESS_STRING), 0);
  EXPECT_EQ(c.str(), "123 Main Street 2nd Floor");
}

}  // namespace
