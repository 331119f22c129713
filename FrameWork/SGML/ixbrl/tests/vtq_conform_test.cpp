// Conforming cell and fact texts to their XBRL data types.
#include <gtest/gtest.h>

#include <cstdio>
#include <memory>
#include <string>

#include "FrameWork/SGML/ixbrl/vtq_data_type.h"
#include "FrameWork/Support/core/message_log.h"
#include "FrameWork/Support/core/app_record.h"
#include "FrameWork/Support/core/result_codes.h"
#include "Platform/library.h"

namespace {

// The rules' patterns are copied beside the test program, where a program
// finds them.
void use_program_patterns() {
  // The path is program-wide state, so it is written again for each conversion and no test depends
  // on another having run first. The bound is the size of the array itself, so a longer folder
  // name is cut short and still terminated.
  std::snprintf(support::app()->app_path, sizeof support::app()->app_path, "%s", platform::program_folder().c_str());
}

// What one conversion left behind: its return code, the value buffer as a string, and the record
// with the class, format and flags the tests compare.
struct conformed {
  int result;
  std::string value;
  vtq_conform_s record;
};

// Each call starts with a fresh record, so no class carries over from an earlier conversion. Tests
// that need a reused or null record call the converter directly. The word class before log names
// the type even where a function called log is visible.
conformed conform(const char* type, const char* text, int scale = 0, class log* messages = nullptr) {
  use_program_patterns();
  // The array form of make_unique zeroes the buffer, so a conversion that writes nothing reads
  // back as an empty string.
  auto value = std::make_unique<char[]>(VTQ_VALUE_SIZE);
  conformed out{};
  // Scale and log are inputs and must be set before the call; the remaining fields start at zero
  // from the braces above.
  out.record.scale = scale;
  out.record.log = messages;
  out.result = vtq_data_type::conform_to_data_type(type, text, value.get(), &out.record);
  out.value = value.get();
  return out;
}

}  // namespace

// The class comes from the part of the type name after the colon, compared case by case. The
// numeric and text_block flags must agree with it: only the numeric rows expect numeric, and only
// the text block row expects text_block.
TEST(VtqConformToDataType, ClassesByLocalName) {
  struct Case {
    const char* type;
    uint32_t data_class;
    uint32_t numeric, text_block;
  } cases[] = {
      {"xbrli:monetaryItemType", VTQ_CLASS_NUMERIC, 1, 0},
      {"num:percentItemType", VTQ_CLASS_NUMERIC, 1, 0},
      {"xbrli:nonNegativeInteger", VTQ_CLASS_NUMERIC, 1, 0},
      {"xbrli:stringItemType", VTQ_CLASS_STRING, 0, 0},
      {"nonnum:textBlockItemType", VTQ_CLASS_TEXT_BLOCK, 0, 1},
      {"dei:centralIndexKeyItemType", VTQ_CLASS_MODEL_RULES, 0, 0},
      {"xs:boolean", VTQ_CLASS_BOOLEAN, 0, 0},
      {"xbrli:gYearItemType", VTQ_CLASS_DATE, 0, 0},
      {"dateItemType", VTQ_CLASS_DATE, 0, 0},  // no prefix: the whole name is local
      {"xbrli:MonetaryItemType", VTQ_CLASS_UNKNOWN, 0, 0},  // names are case-sensitive
      {"xs:anyURI", VTQ_CLASS_UNKNOWN, 0, 0},
  };
  for (const Case& c : cases) {
    // The text "x" is no number and no date. The loop ignores the result and checks that the
    // record is classified even so.
    const conformed got = conform(c.type, "x");
    EXPECT_EQ(got.record.data_class, c.data_class) << c.type;
    EXPECT_EQ(got.record.numeric, c.numeric) << c.type;
    EXPECT_EQ(got.record.text_block, c.text_block) << c.type;
  }
  // A type without a class gives 0 and no value, which differs from text that merely matches no
  // rule: that returns 1 and is copied.
  const conformed unknown = conform("xs:anyURI", "http://a.example/");
  EXPECT_EQ(unknown.result, 0);
  EXPECT_EQ(unknown.value, "");
}

// Text is stripped of tags, has its entities resolved and is trimmed before the rules see it, so
// "<b>Yes</b>" and " No " match like the bare words. The xs:boolean rows show that not every type
// of the boolean class has such rules.
TEST(VtqConformToDataType, BooleansAndDates) {
  struct Case {
    const char* type;
    const char* text;
    const char* value;
    // The number of the rule that matched. In the rows with 0 none did, and the value is the
    // cleaned text itself.
    int format;
  } cases[] = {
      {"xbrli:booleanItemType", "o", "false", 1},
      {"xbrli:booleanItemType", "&#168;", "false", 1},
      {"xbrli:booleanItemType", "&#120;", "true", 2},
      {"xbrli:booleanItemType", " No ", "false", 1},
      {"xbrli:booleanItemType", "<b>Yes</b>", "true", 2},
      {"xbrli:booleanItemType", "maybe so", "maybe so", 0},
      {"xbrli:booleanItemType", "&#9746;", "true", 164},  // a ticked ballot box
      {"xs:boolean", "Yes", "Yes", 0},
      {"xs:boolean", "  <i>x</i> ", "x", 0},  // cleaned and trimmed, then copied
      {"xbrli:dateItemType", "12/31/2022", "2022-12-31", 56},
      {"xbrli:dateItemType", "December 31, 2022", "2022-12-31", 61},
      {"xbrli:dateItemType", "sometime", "sometime", 0},
      {"xbrli:gMonthDayItemType", "12/31", "--12-31", 55},
      {"xbrli:gMonthDayItemType", "June 30", "--06-30", 58},
      {"xbrli:gYearItemType", "2022", "2022", 0},
      {"xbrli:durationItemType", "five years", "P5Y", 161},
      {"xbrli:durationItemType", "3 years", "P3Y", 161},
      // What the word rule refuses: the number before the unit word.
      {"xbrli:durationItemType", "1.5years", "P1Y6M", 156},
      {"xbrli:durationItemType", "18Months", "P18M", 157},  // unit words in any case
      {"xbrli:durationItemType", "a while", "a while", 0},
  };
  for (const Case& c : cases) {
    const conformed got = conform(c.type, c.text);
    // Unmatched text such as "maybe so" succeeds too, so a caller must look at the format to tell
    // a converted value from a copied one.
    EXPECT_EQ(got.result, 1) << c.type << " " << c.text;
    EXPECT_EQ(got.value, c.value) << c.type << " " << c.text;
    EXPECT_EQ(got.record.format, c.format) << c.type << " " << c.text;
  }
  // The flag separates a value that had to be worked out from one taken over. In "1.5years" the
  // half year becomes 0.5 * 12 = 6 months, giving P1Y6M, while "3 years" goes straight to P3Y.
  EXPECT_EQ(conform("xbrli:durationItemType", "1.5years").record.adjusted, 1);
  EXPECT_EQ(conform("xbrli:durationItemType", "3 years").record.adjusted, 0);
  // A dash stands for no value. The call succeeds with an empty string, so the nil flag is what
  // tells this from an ordinary value.
  const conformed nil = conform("xbrli:dateItemType", "&mdash;");
  EXPECT_EQ(nil.result, 1);
  EXPECT_EQ(nil.record.nil, 1);
  EXPECT_EQ(nil.value, "");
}

// Grouping commas and the currency sign go, parentheses make the number negative, and a percent
// sign divides by 100, so "12.5%" gives 0.125. The scale is a power of ten: "1,234" gives 1234000
// at 3 and 1.234 at -3.
TEST(VtqConformToDataType, Numbers) {
  struct Case {
    const char* text;
    int scale;
    int result;
    const char* value;
    int format;
  } cases[] = {
      {"1,234", 0, 1, "1234", 140},
      {"$1,234.50", 0, 1, "1234.5", 140},
      {"(1,234)", 0, 1, "-1234", 140},
      {"<span>(45)</span>", 0, 1, "-45", 140},
      {"1,234", 3, 1, "1234000", 140},
      {"1.5", 6, 1, "1500000.0", 140},  // as Decimal("1.5") * 10**6
      {"1,234", -3, 1, "1.234", 140},
      {"12.5%", 0, 1, "0.125", 140},
      {"seven", 0, 1, "7", 162},
      {"n/a", 0, 1, "n/a", 0},
  };
  for (const Case& c : cases) {
    const conformed got = conform("xbrli:monetaryItemType", c.text, c.scale);
    EXPECT_EQ(got.result, c.result) << c.text;
    EXPECT_EQ(got.value, c.value) << c.text << " scale " << c.scale;
    EXPECT_EQ(got.record.format, c.format) << c.text;
  }
  const conformed percent = conform("num:percentItemType", "12.5%");
  // The field is unsigned, so the expected -2 is cast to the same bit pattern before comparing.
  EXPECT_EQ(percent.record.decimals, static_cast<uint32_t>(-2));
  EXPECT_EQ(percent.record.adjusted, 1);
  // A lone opening parenthesis counts as nil just as a lone dash does, and neither is a syntax
  // error.
  for (const char* dash : {"-", "("}) {
    const conformed nil = conform("xbrli:monetaryItemType", dash);
    EXPECT_EQ(nil.result, 1) << dash;
    EXPECT_EQ(nil.record.nil, 1) << dash;
    EXPECT_EQ(nil.value, "") << dash;
  }
}

// The scale is held to 20 in both directions: 2 at scale 25 becomes 2 followed by twenty zeros,
// and at -25 it becomes 2 in the twentieth decimal place. The conversion still succeeds; the
// warning is left both in the record's entry and in the log.
TEST(VtqConformToDataType, ExcessiveScaleIsCappedAndLogged) {
  class log messages;
  const conformed got = conform("xbrli:monetaryItemType", "2", 25, &messages);
  EXPECT_EQ(got.result, 1);
  EXPECT_EQ(got.value, "200000000000000000000");
  EXPECT_EQ(got.record.entry.type, static_cast<uint32_t>(LOG_WARNING));
  ASSERT_EQ(messages.get_message_count(0) > 0 ? 1 : 0, 1);
  char text[256];
  messages.get_message(0, text, sizeof text);
  EXPECT_NE(std::string(text).find("Warning: Excessive scale value 25"), std::string::npos) << text;
  EXPECT_EQ(conform("xbrli:monetaryItemType", "2", -25).value, "0.00000000000000000002");
}

// Text that holds a number but also something that does not fit is refused with an empty value.
// That is stricter than "n/a", which holds no number and is copied with result 1.
TEST(VtqConformToDataType, BadlyFormedNumberIsASyntaxError) {
  class log messages;
  for (const char* text : {"12 USD", "$5$"}) {
    const conformed got = conform("xbrli:monetaryItemType", text, 0, &messages);
    EXPECT_EQ(got.result, ERROR_SYNTAX) << text;
    EXPECT_EQ(got.value, "") << text;
  }
  // Both failures share one log and add one entry each, so entry 0 belongs to "12 USD".
  ASSERT_EQ(messages.get_message_count(0), 2);
  char text[256];
  messages.get_message(0, text, sizeof text);
  EXPECT_NE(std::string(text).find("Error: Syntax issue with numeric value '12 USD'"), std::string::npos) << text;
}

TEST(VtqConformToDataType, ModelRulesStringsAndTextBlocks) {
  // The value is padded on the left to ten digits, here with five zeros.
  const conformed cik = conform("dei:centralIndexKeyItemType", "21076");
  EXPECT_EQ(cik.result, 1);
  EXPECT_EQ(cik.value, "0000021076");
  // A refusal by a model rule returns 0, not a negative code, and leaves its reason in the
  // record's message, so it can be read without a log.
  const conformed refused = conform("dei:centralIndexKeyItemType", "CIK21076");
  EXPECT_EQ(refused.result, 0);
  EXPECT_EQ(refused.value, "");
  EXPECT_NE(std::string(refused.record.message).find("Syntax error in CIK value"), std::string::npos);

  // A line break tag becomes a carriage return, other tags vanish, and the spaces at both ends are
  // trimmed.
  const conformed text = conform("xbrli:stringItemType", " one<br>two <b>three</b> ");
  EXPECT_EQ(text.value, "one\rtwo three");
  // Text blocks become XHTML body code: coded ones stay as they are,
  // presentational HTML becomes CSS, loose text gets a paragraph,
  // entities are numeric, EDGAR page tags go.
  struct block_case {
    const char* text;
    const char* value;
  } blocks[] = {
      {"<p>Net <b>sales</b></p>", "<p>Net <b>sales</b></p>"},
      {"<p><font color=red>Net</font>&nbsp;sales<br></p>", "<p><span style=\"color: red\">Net</span>&#160;sales<br /></p>"},
      {"Net <u>sales</u>", "\r\r<p style=\"margin-top:0pt; margin-bottom:0pt\">Net <span style=\"text-decoration: "
                           "underline\">sales</span></p>"},
      {"<table><tr><td>a<td>b</table><page>", "<table>\r  <tr>\r    <td>a</td>\r    <td>b</td></tr>\r  </table>"},
  };
  for (const block_case& c : blocks) {
    const conformed kept = conform("nonnum:textBlockItemType", c.text);
    EXPECT_EQ(kept.result, 1);
    EXPECT_EQ(kept.value, c.value) << c.text;
  }
}

// A class already in the record wins over the type passed in, so a caller that wants a fresh
// classification must clear the record first.
TEST(VtqConformToDataType, RecordKeepsItsClassAndNullRecordWorks) {
  use_program_patterns();
  auto value = std::make_unique<char[]>(VTQ_VALUE_SIZE);
  vtq_conform_s record{};
  ASSERT_EQ(vtq_data_type::conform_to_data_type("xbrli:monetaryItemType", "1,000", value.get(), &record), 1);
  // Reused for another type: still numeric.
  ASSERT_EQ(vtq_data_type::conform_to_data_type("xbrli:stringItemType", "2,500", value.get(), &record), 1);
  // As a string "2,500" would have kept its comma; losing it shows that the numeric path was
  // taken.
  EXPECT_STREQ(value.get(), "2500");
  EXPECT_EQ(vtq_data_type::conform_to_data_type("xbrli:stringItemType", "<i>a</i>", value.get(), nullptr), 1);
  EXPECT_STREQ(value.get(), "a");
  // A type name this long is refused with a negative code. The buffer still held "a" from the call
  // before, so the empty string shows that the failing call clears it.
  const std::string long_prefix(200, 'p');
  EXPECT_LT(vtq_data_type::conform_to_data_type((long_prefix + ":stringItemType").c_str(), "a", value.get(), nullptr),
            0);
  EXPECT_STREQ(value.get(), "");
}

