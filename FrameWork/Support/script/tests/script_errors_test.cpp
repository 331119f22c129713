// Script errors: message texts and severities, shown numbers and lines,
// the logged bit, extended and parameter texts and the resource bias.
#include <gtest/gtest.h>

#include <cstring>
#include <string>

#include "FrameWork/Support/core/message_log.h"
#include "FrameWork/Support/core/result_codes.h"
#include "FrameWork/Support/script/script.h"
#include "FrameWork/Support/core/string_table.h"
#include "FrameWork/Support/core/tests/test_support.h"

namespace {

// Gives an empty string when nothing was logged. Messages are numbered from 0, so the newest is
// count - 1. The word "class" is needed because the math function log hides the type of the same
// name.
std::string last_entry(class log* target) {
  int count = target->get_message_count(LOG_NONE);
  char text[4096] = "";
  if (count > 0) target->get_message(count - 1, text, sizeof text);
  return text;
}

int entries(class log* target) { return target->get_message_count(LOG_NONE); }

}  // namespace

TEST(ScriptErrors, LoggedLinesCarryTheirSeverityNumberAndLine) {
  struct row {
    int file_index, line;
    uint32_t code;
    const char* text;
    int severity;
  } rows[] = {
      {0, 11, 0x800010A8, "Warning 1264 line 12: Global statement(s) will never be executed (additional "
                          "warnings not displayed).", LOG_WARNING},
      {-1, -1, 0x80000FA9, "Error 1009: Source file/image contains binary data.", LOG_ERROR},
      {0, 0, 0x840010B1u, "Error 1273 line 1: Specified program entry function not found.",
       LOG_ERROR},
      {0, 4, 0x8000107C, "Advisory 1220 line 5: Item declared but not referenced.", LOG_ADVISORY},
      {-1, -1, 0x80000FA0, "Info 1000: Script requested immediate exit.", LOG_INFO},
      // No number: the text of "Unknown error."; a number outside the table's
      // range is still an error.
      {-1, -1, 0x80000000u, "Error 1006: Unknown error.", LOG_ERROR},
      {-1, -1, 0x80000064, "Error 2000: Unknown error code 0x80000064", LOG_ERROR},
  };
  for (const row& r : rows) {
    // A new script for each row, so that neither the log nor the last message carries over.
    script s;
    class log* errors = s.error_log();
    s.log_error(r.file_index, r.line, static_cast<int>(r.code));
    EXPECT_EQ(last_entry(errors), r.text) << std::hex << r.code;
    log_entry_s entry{};
    ASSERT_GE(errors->get_message_entry(entries(errors) - 1, &entry), 0);
    // The severity comes from the message table and not from the high bits of the code: 0x80000FA9
    // is an error and 0x80000FA0 an information, though both start with 0x8000.
    EXPECT_EQ(static_cast<int>(entry.type & LOG_TYPE_MASK), r.severity) << std::hex << r.code;
    EXPECT_EQ(std::string(s.last_logged_message), r.text);
  }
}

TEST(ScriptErrors, AnAlreadyLoggedCodeIsNotLoggedAgain) {
  script s;
  // The bit 0x00800000 marks the code as logged. The call then returns 0 and adds nothing; the
  // same code without the bit is logged below.
  EXPECT_EQ(s.log_error(-1, -1, static_cast<int>(0x80800FA9u)), 0);
  EXPECT_EQ(entries(s.error_log()), 0);
  s.log_error(-1, -1, 0x80000FA9);
  EXPECT_EQ(entries(s.error_log()), 1);
}

TEST(ScriptErrors, ExtendedTextDetailsTheNextLoggedLineOnly) {
  script s;
  s.set_extended_error_data("['%s']", "go");
  s.log_error(-1, -1, static_cast<int>(0x840010B1u));
  EXPECT_EQ(last_entry(s.error_log()), "Error 1273: ['go'] Specified program entry function not found.");
  // Logging uses the text up, so a detail cannot end up on a later, unrelated error.
  EXPECT_EQ(s.extended_error_text[0], 0);
  s.log_error(-1, -1, static_cast<int>(0x840010B1u));
  EXPECT_EQ(last_entry(s.error_log()), "Error 1273: Specified program entry function not found.");
}

TEST(ScriptErrors, ExtendedTextIsCutWithAnEllipsis) {
  script s;
  // 252 characters is the most that is kept whole. Anything longer is cut to 249 and "...", which
  // comes to 252 again.
  std::string fits(252, 'a');
  s.set_extended_error_data(7, fits.c_str());
  EXPECT_EQ(std::string(s.extended_error_text), fits);
  EXPECT_EQ(s.extended_error_code, 7);
  std::string longer(300, 'b');
  s.set_extended_error_data(8, longer.c_str());
  EXPECT_EQ(std::string(s.extended_error_text), std::string(249, 'b') + "...");
  // A null text clears the old one and still sets the code.
  s.set_extended_error_data(9, nullptr);
  EXPECT_EQ(s.extended_error_text[0], 0);
}

TEST(ScriptErrors, ParameterAndVariableTexts) {
  script s;
  // Parameters are counted from 0 and shown from 1. A null detail leaves just the number and the
  // full stop.
  s.set_parameter_error(0, nullptr);
  EXPECT_STREQ(s.extended_error_text, "Parameter 1.");
  s.set_parameter_error(1, "must resolve to be '%s' type", "int");
  EXPECT_STREQ(s.extended_error_text, "Parameter 2, must resolve to be 'int' type.");
  // A detail too long for the field keeps the closing full stop.
  std::string detail(400, 'x');
  s.set_parameter_error(2, "%s", detail.c_str());
  std::string text = s.extended_error_text;
  EXPECT_EQ(text.size(), 255u);
  EXPECT_EQ(text.back(), '.');
  s.log_add_variable_name("count");
  EXPECT_STREQ(s.extended_error_text, "[Variable: 'count']");
}

TEST(ScriptErrors, LastErrorIsKeptAndCleared) {
  script s;
  s.set_last_error(static_cast<int>(0x80001234u));
  // The two forms are independent: the number sets the code, the format sets the text, and neither
  // disturbs the other. The text is cut at 255 characters.
  s.set_last_error("failed on %s", std::string(300, 'z').c_str());
  EXPECT_EQ(s.last_error_code, static_cast<int>(0x80001234u));
  EXPECT_EQ(std::string(s.last_error_text).size(), 255u);
  s.clear_last_error();
  EXPECT_EQ(s.last_error_code, 0);
  EXPECT_EQ(s.last_error_text[0], 0);
}

TEST(ScriptErrors, ResourceBiasIsRemovedFromMessageNumbersOnly) {
  // The bias is 3000 and applies to the low 16 bits: 0x10A7 is 4263, less 3000 is 1263 or 0x04EF.
  // The high bits, 0x8400 here, stay as they are. The last four rows must come back unchanged.
  struct row {
    uint32_t code, expected;
  } rows[] = {
      {0x840010A7u, 0x840004EFu},  // 4263 shown as 1263
      {0x80800FA0u, 0x808003E8u},  // logged bit kept
      {0x80001B58u, 0x80001B58u},  // 7000: past the shown range
      {0x80000064u, 0x80000064u},  // below the bias: no message number
      {0xC8000065u, 0xC8000065u},  // severe
      {0x00000FA0u, 0x00000FA0u},  // not an error
  };
  for (const row& r : rows)
    EXPECT_EQ(static_cast<uint32_t>(script::remove_error_code_resource_bias(static_cast<int>(r.code))), r.expected)
        << std::hex << r.code;
}

TEST(ScriptErrors, MessageTextsByShownNumber) {
  char text[script::ERROR_TEXT_SIZE];
  // Takes the number as shown to the user and adds the bias to find the text, here 4273. The text
  // keeps its severity letter and bar.
  EXPECT_EQ(script::get_script_error_message_text(1273, text), 0);
  EXPECT_STREQ(text, "E|Specified program entry function not found.");
  // Bits above the message number are ignored, so a whole error code with its bias removed can be
  // passed as well.
  EXPECT_EQ(script::get_script_error_message_text(static_cast<int>(0x84000000u | 1000), text), 0);
  EXPECT_STREQ(text, "I|Script requested immediate exit.");
  EXPECT_EQ(script::get_script_error_message_text(999, text), ERROR_RANGE);
  EXPECT_EQ(script::get_script_error_message_text(1003, text), ERROR_RANGE);  // no message 4003
  EXPECT_EQ(script::get_script_error_message_text(4001, text), ERROR_RANGE);
}

TEST(ScriptErrors, MessageTableCountsBySeverity) {
  int counts[4] = {};
  const char letters[] = "EWAI";
  // Walks the numbers as stored, with the bias still in them. Numbers without a text are skipped,
  // so gaps are allowed, but adding or removing a message changes the counts below.
  for (int id = 4000; id <= 5904; ++id) {
    const char* text = support::load_string(id);
    if (!text) continue;
    ASSERT_EQ(text[1], '|') << id;
    for (int k = 0; k < 4; ++k)
      if (text[0] == letters[k]) ++counts[k];
  }
  EXPECT_EQ(counts[0], 193);
  EXPECT_EQ(counts[1], 15);
  EXPECT_EQ(counts[2], 3);
  EXPECT_EQ(counts[3], 2);
}

TEST(ScriptErrors, DisplayBuildsTheMessageWhenNothingWasLogged) {
  box_counter boxes;
  script s;
  s.set_extended_error_data("['%s']", "go");
  // Nothing is in the log yet, so the message is built from the code and the extended text, in the
  // same form that logging would give it.
  s.log_display(static_cast<int>(0x840010B1u));
  EXPECT_STREQ(s.last_logged_message, "Error 1273: ['go'] Specified program entry function not found.");
  EXPECT_EQ(boxes.count(), 1u);
}

TEST(ScriptErrors, ApplicationMessageOnlyAfterALoggedError) {
  box_counter boxes;
  script s;
  std::strcpy(s.file_path, "/home/u/report.cx");
  // No error has been logged by this script yet, so the call shows nothing.
  s.log_add_application_message(4);
  EXPECT_EQ(boxes.count(), 0u);
  s.log_error(-1, -1, static_cast<int>(0x840010A7u));
  s.log_add_application_message(4);
  EXPECT_EQ(boxes.count(), 1u);  // "Script 'report.cx' encountered an error"
  // A logged message is shown as it stands.
  s.log_display(static_cast<int>(0x80000FA9u));
  EXPECT_STREQ(s.last_logged_message, "Error 1263: No program entry point found.");
}

TEST(ScriptErrors, WideExtendedTextKeepsLatinOneAndMarksTheRest) {
  script s;
  // In a wide format %s and %c take wide arguments and %S a narrow one. U+00EF fits Latin-1 and
  // becomes the byte EF; U+4E2D and the euro sign do not fit and become "?".
  s.set_extended_error_data(u"['%s' at %d, %S %c%%]", u"na\u00EFve\u4E2D", 42, "narrow", u'\u20AC');
  EXPECT_STREQ(s.extended_error_text, "['na\xEFve?' at 42, narrow ?%]");
  // 2 to the power of 40 needs the 64-bit form. 2.25 is an exact binary value halfway between two
  // results and is rounded to the even digit, 2.2, then padded to width 5.
  s.set_extended_error_data(u"%I64d %04x %5.1f", static_cast<long long>(1) << 40, 255, 2.25);
  EXPECT_STREQ(s.extended_error_text, "1099511627776 00ff   2.2");
  std::u16string long_text(400, u'w');
  s.set_extended_error_data(u"%s", long_text.c_str());
  // This form fills the field to 255 characters and adds no ellipsis, unlike the one that takes a
  // code and a text.
  EXPECT_EQ(std::string(s.extended_error_text), std::string(255, 'w'));
}
