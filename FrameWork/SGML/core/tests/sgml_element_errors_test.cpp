// The element's error list: entries kept only while reporting is on, found,
// deleted and hidden, made from error words of values, written into a
// message log, and the text dumps.
#include <gtest/gtest.h>

#include <string>

#include "FrameWork/SGML/core/dtd.h"
#include "FrameWork/SGML/core/sgml_element.h"
#include "FrameWork/Support/core/message_log.h"
#include "FrameWork/Support/core/result_codes.h"

namespace {

// The fixture gives each test an element reset to IMG over a DTD filled from the fixed name lists,
// with error reporting still off. Entries reach the list either directly through add_error or from
// the error words of parsed values. They are then read back one by one, through a message log or
// as a text dump. Reporting has to be enabled before entries are added, since until then they are
// dropped without a failure code.
class Errors : public ::testing::Test {
 protected:
  void SetUp() override {
    ASSERT_EQ(d.load_fixed_token_list(&d.elements, predef_elements), 0);
    ASSERT_EQ(d.load_fixed_token_list(&d.attributes, predef_attributes), 0);
    ASSERT_EQ(d.load_fixed_token_list(&d.properties, predef_css_properties), 0);
    ASSERT_EQ(e.set_dtd(&d), 0);
    e.reset(0x1000003C);  // IMG
  }
  // Builds an entry whose start and end are the same point. Parameter -1 ties it to no slot, so
  // delete_errors on a slot number leaves it alone.
  sgml_error_s at(int column, int line, int severity, uint32_t code = 0) {
    sgml_error_s entry{};
    entry.start_column = entry.end_column = column;
    entry.start_line = entry.end_line = line;
    entry.parameter = -1;
    entry.severity = static_cast<int16_t>(severity);
    entry.code = code;
    return entry;
  }
  // Returns each logged message as "type|text". A negative result of errors_to_log comes back as a
  // single "<code>" text, so a test can compare failures and messages in the same way.
  std::vector<std::string> logged(uint32_t flags) {
    // The class keyword keeps the name apart from the maths function log, which would otherwise
    // hide the type.
    class log target;
    int rc = e.errors_to_log(&target, nullptr, flags);
    std::vector<std::string> lines;
    if (rc < 0) return {"<" + std::to_string(rc) + ">"};
    for (int i = 0;; ++i) {
      char text[512];
      if (target.get_message(i, text, sizeof text) < 0) break;
      log_entry_s entry{};
      target.get_message_entry(i, &entry);
      lines.push_back(std::to_string(entry.type) + "|" + text);
    }
    return lines;
  }
  dtd d;
  sgml_element e;
};

TEST_F(Errors, NothingIsKeptWhileReportingIsOff) {
  sgml_error_s entry = at(1, 1, 4);
  EXPECT_EQ(e.add_error(&entry, "x"), 0);
  EXPECT_EQ(e.add_error(4, "%s", "y"), 0);
  // WIDTH=abc leaves an error word in its slot, so the 0 expected next comes from reporting being
  // off and not from a lack of errors.
  ASSERT_GE(e.string_to_element("<IMG WIDTH=abc>"), 0);
  EXPECT_EQ(e.add_errors_from_parameter_list(), 0);
  EXPECT_EQ(e.has_error_messages(), 0);
  EXPECT_EQ(logged(0), std::vector<std::string>{"<" + std::to_string(ERROR_EOD) + ">"});
  char dump[256];
  EXPECT_EQ(e.dump_errors(dump, sizeof dump), 0);
  EXPECT_STREQ(dump, "Element Error Dump IMG\r\n    Error Reporting Off\r\n");
}

TEST_F(Errors, EntriesIntoALog) {
  ASSERT_EQ(e.enable_error_reporting(), 0);
  e.start_column = 2;
  e.start_line = 3;
  e.end_column = 9;
  e.end_line = 3;
  sgml_error_s entry = at(4, 9, 4, 77);
  ASSERT_EQ(e.add_error(&entry, "Bad value"), 0);
  ASSERT_EQ(e.add_error(2, "%d%% of %s", 50, "it"), 0);  // the element's own position
  entry = at(0, 0, 3, 78);
  entry.parameter = 5;
  // Text passed with an entry is taken literally, so its "%" survives, while the severity overload
  // above formats its arguments and turns "%%" into "%".
  ASSERT_EQ(e.add_error(&entry, "100% text, not a format"), 0);
  EXPECT_EQ(e.get_error_count(), 3);
  EXPECT_EQ(e.get_error_entry(1)->start_column, 2);
  EXPECT_EQ(e.get_error_entry(1)->end_column, 9);

  // Flag 0x2 appends the position. The number before the bar is the log type, here equal to the
  // entry's severity.
  EXPECT_EQ(logged(0x2), (std::vector<std::string>{"4|Error: Bad value at 5 line 10", "2|Advisory: 50% of it at 3 line 4",
                                                   "3|Warning: 100% text, not a format at 1 line 1"}));
  // With flag 0x1 the same severity 4 entry is logged as type 5, and without 0x2 it carries no
  // position.
  EXPECT_EQ(logged(0x1)[0], "5|Error: Bad value");

  // Deleting by slot hides an entry but keeps the count.
  EXPECT_EQ(e.delete_errors(5), 0);
  EXPECT_EQ(e.get_error_count(), 3);
  EXPECT_EQ(logged(0).size(), 2u);
  EXPECT_EQ(e.delete_error_entry(3), ERROR_RANGE);
  EXPECT_EQ(e.delete_error_entry(-1), ERROR_RANGE);
  EXPECT_EQ(e.find_error_entry(78), 2);
  // Unlike hiding by slot, this takes the entry out of the list: code 78 moves from index 2 to 1,
  // and a second delete finds nothing.
  EXPECT_EQ(e.delete_error(77), 0);
  EXPECT_EQ(e.find_error_entry(78), 1);
  EXPECT_EQ(e.delete_error(77), ERROR_EOD);
  EXPECT_STREQ(e.get_error_text(0), "50% of it");

  // Many entries: the index grows under the list.
  for (int i = 0; i < 200; ++i) ASSERT_EQ(e.add_error(1, "n%d", i), 0);
  // The one visible and the one hidden entry still count, so 200 more make 202 and "n199" sits at
  // index 201.
  EXPECT_EQ(e.get_error_count(), 202);
  EXPECT_STREQ(e.get_error_text(201), "n199");
  // A reset empties the list but leaves reporting on, so the next entry is kept at index 0.
  e.reset(0x1000003C);
  EXPECT_EQ(e.has_error_messages(), 0);
  ASSERT_EQ(e.add_error(1, "after"), 0);
  EXPECT_STREQ(e.get_error_text(0), "after");
}

TEST_F(Errors, FromErrorWordsOfValues) {
  ASSERT_EQ(e.enable_error_reporting(), 0);
  ASSERT_GE(e.string_to_element("<IMG ALT=x WIDTH=abc BORDER=2.5>"), 0);
  // A value error without text.
  ASSERT_GE(e.set_parameter(0x7000003Cu, 0xD8400000u | SGML_HEAP_POSITION_MASK), 0);
  e.start_line = 10;
  // ALT=x in slot 0 is valid, so the three entries come from WIDTH, BORDER and the CSS property.
  EXPECT_EQ(e.add_errors_from_parameter_list(), 3);
  ASSERT_EQ(e.get_error_count(), 3);
  EXPECT_EQ(std::string(e.get_error_text(0)).rfind("Attribute \"WIDTH\" - ", 0), 0u) << e.get_error_text(0);
  EXPECT_NE(std::string(e.get_error_text(0)).find("\"abc\""), std::string::npos);
  EXPECT_EQ(std::string(e.get_error_text(1)).rfind("Attribute \"BORDER\" - ", 0), 0u);
  EXPECT_STREQ(e.get_error_text(2), "CSS Property \"border-top-width\" - [No Detail]");
  EXPECT_EQ(e.get_error_entry(0)->parameter, 1);
  EXPECT_EQ(e.get_error_entry(0)->severity, 4);
  EXPECT_EQ(e.get_error_entry(0)->start_line, 9);  // line offset -1 of a tag read from text
}

TEST_F(Errors, DumpsFitTheirBuffer) {
  ASSERT_EQ(e.enable_error_reporting(), 0);
  ASSERT_GE(e.string_to_element("<IMG ALT=\"a\tb\" WIDTH=abc>"), 0);
  ASSERT_EQ(e.add_error(3, "careful"), 0);
  char buffer[4096];
  ASSERT_EQ(e.dump(buffer, sizeof buffer), 0);
  const std::string dump = buffer;
  EXPECT_EQ(dump.rfind("Element Dump IMG - 1000003C Free Heap ", 0), 0u) << dump;
  EXPECT_NE(dump.find("     0: ALT                              - F8"), std::string::npos) << dump;
  EXPECT_NE(dump.find(" Error - :"), std::string::npos) << dump;
  ASSERT_EQ(e.dump_errors(buffer, sizeof buffer), 0);
  // The -1 positions are the element's own after parsing from a string; add_error copied them into
  // the entry.
  EXPECT_STREQ(buffer, "Element Error Dump IMG\r\n     0: -1/-1 -1/-1 x=0 type=3 :careful:\r\n");

  // Twenty bytes hold 19 characters and the terminator: the dump is cut to that prefix and the
  // overflow is reported.
  char small[20];
  EXPECT_EQ(e.dump(small, sizeof small), ERROR_OVERFLOW);
  EXPECT_EQ(std::string(small), dump.substr(0, sizeof small - 1));
  EXPECT_EQ(e.dump_errors(small, sizeof small), ERROR_OVERFLOW);

  class log target;
  ASSERT_EQ(e.element_to_log(&target, nullptr, "label"), 0);
  char line[512];
  ASSERT_EQ(target.get_message(1, line, sizeof line), 0);
  EXPECT_NE(std::string(line).find(":a.b:"), std::string::npos) << line;  // control codes as dots
  // Messages 1 and 2 are the two slots, so the error entry follows as message 3.
  ASSERT_EQ(target.get_message(3, line, sizeof line), 0);
  EXPECT_STREQ(line, "                Error Entry  -1  -1 -> Warning: careful");
}

}  // namespace
