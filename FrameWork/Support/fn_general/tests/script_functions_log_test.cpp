// Log functions of scripts: creating logs, adding messages with the script's
// entry properties, reading them back, shaping, exporting and importing.
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>

#include <gtest/gtest.h>

#include "FrameWork/Support/core/app_record.h"
#include "FrameWork/Support/core/message_log.h"
#include "FrameWork/Support/core/result_codes.h"
#include "FrameWork/Support/fn_general/tests/script_functions_fixture.h"
#include "FrameWork/Support/core/tests/test_support.h"
#include "FrameWork/Support/core/tests/test_files.h"

using test_files::read_file;

namespace {

// When a handle names no log, this code comes back as the call's result and as the last error.
// Appending one log to another uses close relatives, with the third hex digit telling the side:
// 0x85100006 for the source, 0x85200006 for the destination.
constexpr uint32_t NOT_A_LOG = 0x85000006u;

// A call is built with start() and chained parameters, then sent with run(). The status from run()
// speaks only of the call itself, such as a missing or wrong parameter. What went wrong in the
// function's own work comes back through code() and last_error(), which is why tests assert a
// run() of 0 and then look for an error code.
class LogFunctions : public functions_test {
 protected:
  class log* made = nullptr;

  // A log made by LogCreate, named and registered with the script.
  class log* create(const char* name = "Checks") {
    start().astring(name);
    // EXPECT and not ASSERT, because the ASSERT macros return without a value and cannot be used
    // in a function that returns a pointer.
    EXPECT_EQ(run(&script::log_create), 0);
    return static_cast<class log*>(handle_result());
  }
  // The target is a plain pointer, so the same helper serves logs, string pools and the fixed
  // handle of the application log. The text goes in as a format without values and is therefore
  // not expanded.
  void add(const void* target, const std::string& text) {
    start().handle(target).astring(text);
    // A failed ASSERT leaves only this helper; the calling test records the failure and goes on.
    ASSERT_EQ(run(&script::add_message), 0);
  }
  // The call names no log. The type goes into the script's entry properties and marks messages
  // added afterwards, whichever log they go to.
  void set_type(int type) {
    start().integer(type);
    ASSERT_EQ(run(&script::log_set_message_type), 0);
  }
  // The folder is shared by the tests and its files stay from one run to the next, so a test that
  // relies on a new file removes or truncates it first.
  std::filesystem::path temp(const char* name) {
    auto folder = std::filesystem::temp_directory_path() / "cadrel_log_functions";
    std::filesystem::create_directories(folder);
    return folder / name;
  }
};

TEST_F(LogFunctions, AddMessageWritesToTheDefaultLogWithPropertiesAndIndent) {
  set_type(LOG_WARNING);
  // Only the start position is given; the end position then reads back as -1 in the entry.
  start().integer(3).integer(4);
  ASSERT_EQ(run(&script::log_set_position), 0);
  // Without a handle the indent applies to the default log. It becomes part of the stored text: an
  // indent of 2 puts two spaces in front of "checked".
  start().integer(2);
  ASSERT_EQ(run(&script::log_indent), 0);
  start().astring("checked");
  ASSERT_EQ(run(&script::add_message), 0);
  EXPECT_EQ(call->result.result_type, VP_BASE_INTEGER);
  EXPECT_EQ(number(), 0);

  class log* output = s.default_output_log();
  // A type of 0 counts messages of all types, which is how the tests ask for the size of a log.
  ASSERT_EQ(output->get_message_count(0), 1);
  EXPECT_STREQ(output->get_message_pointer(0), "  checked");
  log_entry_s entry;
  ASSERT_EQ(output->get_message_entry(0, &entry), 0);
  EXPECT_EQ(entry.type, static_cast<uint32_t>(LOG_WARNING));
  EXPECT_EQ(entry.sx, 3);
  EXPECT_EQ(entry.sy, 4);
  EXPECT_EQ(entry.ex, -1);
  EXPECT_EQ(entry.ey, -1);
  EXPECT_EQ(output->get_message_count(LOG_WARNING), 1);
}

TEST_F(LogFunctions, AddMessageFormatsItsValues) {
  class log* target = create();
  // %5.2f pads 2.50 to five columns, so with the blank of the format two spaces follow "at"; %X
  // turns 255 into FF.
  start().handle(target).astring("%d of %s at %5.2f (%X)").integer(3).astring("ten").real(2.5).integer(255);
  ASSERT_EQ(run(&script::add_message), 0);
  EXPECT_STREQ(target->get_message_pointer(0), "3 of ten at  2.50 (FF)");
  // A format without values stands as it is, percent signs included.
  start().handle(target).astring("100% sure");
  ASSERT_EQ(run(&script::add_message), 0);
  EXPECT_STREQ(target->get_message_pointer(1), "100% sure");
}

TEST_F(LogFunctions, AddMessageOverflowWritesTheErrorPictureWithoutFailing) {
  start().astring("%s").astring(std::string(5000, 'x'));
  ASSERT_EQ(run(&script::add_message), 0);
  // The overflow shows in three places: the last error, the code written as the message in place
  // of the text, and one entry in the script's error log. The status stays 0, so the script goes
  // on.
  EXPECT_EQ(last_error(), 0x84001093u);
  EXPECT_STREQ(s.default_output_log()->get_message_pointer(0), "--error 84001093--");
  EXPECT_EQ(s.error_log()->get_message_count(0), 1);
}

TEST_F(LogFunctions, AddMessageFaultsOfTheCall) {
  // These are faults of the call, so the code is expected from run() itself. Setup 3 gives one
  // value for two conversions, and setup 4 uses a letter that is no conversion.
  struct {
    const char* name;
    int setup;  // 0 nothing, 1 a long format, 2 a number, 3 a value too few, 4 a bad letter
    uint32_t expected;
  } cases[] = {
      {"missing format", 0, 0x80000FE7u}, {"format too long", 1, 0x80000FE9u}, {"number as format", 2, 0x80000FE8u},
      {"value missing", 3, 0x80000FE7u},  {"bad conversion", 4, 0x84001091u},
  };
  for (const auto& c : cases) {
    start();
    // As a format, 4096 characters are already refused. The 5000 characters of the overflow test
    // came in as a value and failed only when the text was put together.
    if (c.setup == 1) astring(std::string(4096, 'a'));
    if (c.setup == 2) integer(5);
    if (c.setup == 3) astring("%d and %d").integer(1);
    if (c.setup == 4) astring("%y").integer(1);
    EXPECT_EQ(static_cast<uint32_t>(run(&script::add_message)), c.expected) << c.name;
  }
  // A refused call must not leave a message, or a part of one, behind.
  EXPECT_EQ(s.default_output_log()->get_message_count(0), 0);
}

TEST_F(LogFunctions, AddMessageToAnUnknownHandleShowsTheFailure) {
  // The address of a local variable was never registered with the script, so it stands for a wrong
  // handle.
  int other = 0;
  start().handle(&other).astring("lost");
  ASSERT_EQ(run(&script::add_message), 0);
  EXPECT_EQ(code(), NOT_A_LOG);
  EXPECT_EQ(last_error(), NOT_A_LOG);
}

TEST_F(LogFunctions, AddMessageAppendsAPoolLine) {
  // A registered string pool is a valid target too. Each message is added to the end of the pool's
  // text and closed with a bare carriage return, so two calls give one string.
  auto* pool = new xStringPool("lines");
  ASSERT_EQ(s.register_object(pool, SL_HANDLE_POOL, 0, 0), 0);
  add(pool, "first");
  add(pool, "second");
  EXPECT_STREQ(pool->get_string_pointer(0), "first\rsecond\r");
}

TEST_F(LogFunctions, AddMessageToTheApplicationLogWritesATimeStampedLine) {
  dll_control_s* record = support::app();
  // The application record is shared with the rest of the test program. Name and flags are put
  // back before the first ASSERT, because a failing one leaves the test at once and later tests
  // would go on with the temporary file.
  std::string kept_name = record->fnLog;
  uint32_t kept_flags = record->log_flags;
  auto path = temp("application.log");
  // Without this, lines of an earlier run could stand in front and the first character would not
  // belong to the line added here.
  std::filesystem::remove(path);
  std::snprintf(record->fnLog, sizeof record->fnLog, "%s", path.string().c_str());
  record->log_flags |= 1;  // the last line was ended
  // The application log is named by a fixed value and not by the address of an object, hence the
  // cast.
  add(reinterpret_cast<void*>(SL_APP_LOG_HANDLE), "abc");
  std::string written = read_file(path);
  std::snprintf(record->fnLog, sizeof record->fnLog, "%s", kept_name.c_str());
  record->log_flags = kept_flags;
  ASSERT_GE(written.size(), 5u);
  // Only the bracket that opens the time stamp is checked, since the time differs from run to run.
  EXPECT_EQ(written[0], '[');
  EXPECT_EQ(written.substr(written.size() - 6), "abc\n\r\n");
}

TEST_F(LogFunctions, AppendStringAddsEveryLineAndAnswersEndOfData) {
  class log* target = create();
  // The two line ends in a row enclose an empty line, which becomes a message of its own: four
  // messages, with the empty one at index 2.
  start().handle(target).astring("one\r\ntwo\r\n\r\nfour");
  ASSERT_EQ(run(&script::log_append_string), 0);
  // Reaching the end of the text is the normal outcome, so a caller must not take this nonzero
  // code for a failure.
  EXPECT_EQ(code(), 0x81000000u);
  ASSERT_EQ(target->get_message_count(0), 4);
  EXPECT_STREQ(target->get_message_pointer(2), "");
  EXPECT_STREQ(target->get_message_pointer(3), "four");

  // An empty text holds no line at all, so the count stays at 4, unlike the empty line inside the
  // text above.
  start().handle(target).astring("");
  ASSERT_EQ(run(&script::log_append_string), 0);
  EXPECT_EQ(code(), 0x81000000u);
  EXPECT_EQ(target->get_message_count(0), 4);

  // A line past the limit goes on as the next message; nothing is lost.
  start().handle(target).astring(std::string(5000, 'y'));
  ASSERT_EQ(run(&script::log_append_string), 0);
  ASSERT_EQ(target->get_message_count(0), 6);
  // The 5000 characters are split as 4088 + 912, so the line takes the indexes 4 and 5 and the
  // count goes from 4 to 6.
  EXPECT_EQ(std::string(target->get_message_pointer(4)).size(), 4088u);
  EXPECT_EQ(std::string(target->get_message_pointer(5)).size(), 912u);
}

TEST_F(LogFunctions, CountsByType) {
  class log* target = create();
  for (int type : {LOG_ERROR, LOG_FATAL, LOG_WARNING, LOG_ADVISORY, LOG_INFO}) {
    set_type(type);
    add(target, "m");
  }
  // The filter is not a plain match. With one message of each of five types, 4 and 5 still count 2
  // each, 1 and 6 count none, and -1 and 9 count 3.
  struct {
    int type;
    int expected;
  } cases[] = {{0, 5}, {1, 0}, {2, 1}, {3, 1}, {4, 2}, {5, 2}, {6, 0}, {-1, 3}, {9, 3}};
  for (const auto& c : cases) {
    start().handle(target).integer(c.type);
    ASSERT_EQ(run(&script::log_get_message_count), 0);
    EXPECT_EQ(number(), c.expected) << c.type;
  }
  // Leaving the type out is not the same as giving 0: it counts 3 here, where 0 counts all 5.
  start().handle(target);
  ASSERT_EQ(run(&script::log_get_message_count), 0);
  EXPECT_EQ(number(), 3);
}

TEST_F(LogFunctions, ErrorSummaryCountsErrorsAndWarnings) {
  class log* target = create();
  // Nothing to sum up: no message without force.
  start().handle(target);
  ASSERT_EQ(run(&script::log_add_error_summary), 0);
  EXPECT_EQ(target->get_message_count(0), 0);
  // Three messages take the indexes 0 to 2, so the summary is expected at index 3, with a plural
  // for 2 and a singular for 1.
  for (int type : {LOG_ERROR, LOG_ERROR, LOG_WARNING}) {
    set_type(type);
    add(target, "m");
  }
  start().handle(target);
  ASSERT_EQ(run(&script::log_add_error_summary), 0);
  EXPECT_STREQ(target->get_message_pointer(3), "Total 2 errors, 1 warning");
  // 0 names the default log; force sums up an empty one.
  start().integer(0).integer(1);
  ASSERT_EQ(run(&script::log_add_error_summary), 0);
  // A count of zero is written as "no" and takes the plural.
  EXPECT_STREQ(s.default_output_log()->get_message_pointer(0), "Total no errors, no warnings");
}

TEST_F(LogFunctions, IndentStaysWithinItsBounds) {
  class log* target = create();
  // A single step may be 40 but not 41. The steps add up only to a limit: three times 40 would be
  // 120, yet the indent stops at 80.
  start().handle(target).integer(41);
  ASSERT_EQ(run(&script::log_indent), 0);
  EXPECT_EQ(code(), 0x87000000u);
  EXPECT_EQ(last_error(), 0x87000000u);
  for (int k = 0; k < 3; k++) {
    start().handle(target).integer(40);
    ASSERT_EQ(run(&script::log_indent), 0);
  }
  EXPECT_EQ(target->indent, 80);
  // Without an amount a default step is used. Twenty steps bring 80 down to 0, and steps left over
  // must not take the indent below it.
  for (int k = 0; k < 20; k++) {
    start().handle(target);
    ASSERT_EQ(run(&script::log_outdent), 0);
  }
  EXPECT_EQ(target->indent, 0);
  // A negative amount turns the direction round: -40 from 0 gives an indent of 40.
  start().handle(target).integer(-40);
  ASSERT_EQ(run(&script::log_outdent), 0);
  EXPECT_EQ(target->indent, 40);
}

TEST_F(LogFunctions, SetPropertyFillsTheCallerFields) {
  // A text that fits answers with its length, 5 for "first" and 63 for the longest possible; 70
  // characters are cut to 63 and answer 0x83000000. A number that is stored answers 0. Properties
  // 1 to 3 take texts, 0 and 5 to 8 take numbers, and the wrong kind or an unknown property is
  // refused.
  struct {
    int property;
    bool text;
    std::string text_value;
    int64_t number_value;
    uint32_t result;
  } cases[] = {
      {2, true, std::string(70, 'b'), 0, 0x83000000u},
      {1, true, "first", 0, 5},
      {3, true, std::string(63, 'c'), 0, 63},
      {0, false, "", 0x11, 0},
      {5, false, "", 1, 0},
      {6, false, "", 2, 0},
      {7, false, "", 3, 0},
      {8, false, "", 0xFFFFFFFF, 0},
      {4, false, "", 9, 0x8A000000u},
      {5, true, "text", 0, 0x8A000000u},
      {9, false, "", 1, 0x87000000u},
  };
  for (const auto& c : cases) {
    start().integer(c.property);
    if (c.text) astring(c.text_value);
    else integer(c.number_value);
    ASSERT_EQ(run(&script::log_set_property), 0) << c.property;
    EXPECT_EQ(code(), c.result) << c.property;
  }
  // This is a reference and not a copy, so the checks after log_clear_properties see the cleared
  // fields. Property 5 was tried twice, and its number 1 must have outlived the refused text.
  const log_entry_s& p = s.functions.log_properties;
  EXPECT_EQ(std::string(p.string_2), std::string(63, 'b'));
  EXPECT_STREQ(p.string_1, "first");
  EXPECT_EQ(p.offset, 0x11u);
  EXPECT_EQ(p.dword_1, 1u);
  EXPECT_EQ(p.dword_2, 2u);
  EXPECT_EQ(p.dword_3, 3u);
  EXPECT_EQ(p.dword_4, 0xFFFFFFFFu);
  // Properties go with later messages; clearing zeroes them, positions too.
  start();
  ASSERT_EQ(run(&script::log_clear_properties), 0);
  EXPECT_EQ(p.sx, 0);
  EXPECT_EQ(p.dword_1, 0u);
}

TEST_F(LogFunctions, ReadingMessagesAndTheirProperties) {
  class log* target = create();
  set_type(LOG_ERROR);
  start().handle(target).astring("C:\\data\\in.txt");
  // The target is kept by the log and goes with messages added later, so it has to be set before
  // add(). It turns up in the properties under both Target and CallerString1.
  ASSERT_EQ(run(&script::log_set_target), 0);
  EXPECT_STREQ(target->default_target, "C:\\data\\in.txt");
  add(target, "say \"hi\"");

  start().handle(target).integer(0);
  ASSERT_EQ(run(&script::log_get_message), 0);
  EXPECT_EQ(text(), "say \"hi\"");
  start().handle(target).integer(0);
  ASSERT_EQ(run(&script::log_get_message_type), 0);
  // The type comes back through code(), the same way as the range error for a bad index further
  // down.
  EXPECT_EQ(code(), 4u);
  start().handle(target).integer(0);
  ASSERT_EQ(run(&script::log_get_message_properties), 0);
  std::string pairs = cluster();
  // The cluster text puts a backslash before quotes and backslashes, and the C++ literal escapes
  // both once more. Looking for single pairs keeps the test independent of their order.
  EXPECT_NE(pairs.find("Message:\"say \\\"hi\\\"\""), std::string::npos) << pairs;
  EXPECT_NE(pairs.find("Flags:0x00000004"), std::string::npos) << pairs;
  EXPECT_NE(pairs.find("Type:4"), std::string::npos) << pairs;
  EXPECT_NE(pairs.find("Target:\"C:\\\\data\\\\in.txt\""), std::string::npos) << pairs;
  EXPECT_NE(pairs.find("\"CallerString1\":\"C:\\\\data\\\\in.txt\""), std::string::npos) << pairs;

  // Outside the log: range error with an empty result of each kind.
  start().handle(target).integer(1);
  ASSERT_EQ(run(&script::log_get_message), 0);
  EXPECT_EQ(text(), "");
  EXPECT_EQ(last_error(), 0x87000000u);
  start().handle(target).integer(-1);
  ASSERT_EQ(run(&script::log_get_message_type), 0);
  EXPECT_EQ(code(), 0x87000000u);
  start().handle(target).integer(5);
  ASSERT_EQ(run(&script::log_get_message_properties), 0);
  EXPECT_EQ(cluster(), "");
  EXPECT_EQ(last_error(), 0x87000000u);
}

TEST_F(LogFunctions, TableTextAndHtml) {
  class log* target = create();
  start().handle(target);
  ASSERT_EQ(run(&script::log_to_table), 0);
  // A log without messages is no fault of the call; it only leaves the end-of-data code as last
  // error.
  EXPECT_EQ(last_error(), 0x81000000u);
  add(target, "one");
  add(target, "two");
  start().handle(target);
  ASSERT_EQ(run(&script::log_to_table), 0);
  std::string table = cluster();
  EXPECT_NE(table.find("{Row: 1;"), std::string::npos) << table;
  EXPECT_NE(table.find("message:\"two\""), std::string::npos) << table;
  // No position was set in this test, so the start column reads -1.
  EXPECT_NE(table.find("\"s_x\":-1"), std::string::npos) << table;

  start().handle(target);
  ASSERT_EQ(run(&script::log_to_text), 0);
  EXPECT_EQ(text(), "one\rtwo\r");
  // The extra 1 changes the line end from a bare carriage return to carriage return and line feed.
  start().handle(target).integer(1);
  ASSERT_EQ(run(&script::log_to_text), 0);
  EXPECT_EQ(text(), "one\r\ntwo\r\n");
  start().handle(target);
  ASSERT_EQ(run(&script::log_to_html), 0);
  // rfind with position 0 can match only at the very start, so this asks whether the text begins
  // with the tag.
  EXPECT_EQ(text().rfind("<html>\r", 0), 0u);
}

TEST_F(LogFunctions, ExportFollowsTheExtensionAndImportReadsItBack) {
  class log* target = create();
  set_type(LOG_WARNING);
  add(target, "kept <message>");
  // The extension picks the format: out.HTM becomes an HTML page, while out.html begins as XML
  // just like out.xml. The loop has to come before the import, which reads the out.xml written
  // here.
  struct {
    const char* name;
    const char* starts;
  } cases[] = {{"out.HTM", "<html>"}, {"out.html", "<?xml"}, {"out.txt", "kept <message>\r\n"}, {"out.xml", "<?xml"}};
  for (const auto& c : cases) {
    auto path = temp(c.name);
    start().handle(target).astring(path.string());
    ASSERT_EQ(run(&script::log_export), 0);
    EXPECT_EQ(code(), 0u) << c.name;
    EXPECT_EQ(read_file(path).rfind(c.starts, 0), 0u) << c.name;
  }
  // A second, empty log proves that the message, its angle brackets and its type come from the
  // file.
  class log* copy = create("Copy");
  start().handle(copy).astring(temp("out.xml").string());
  ASSERT_EQ(run(&script::log_import), 0);
  EXPECT_EQ(code(), 0u);
  ASSERT_EQ(copy->get_message_count(0), 1);
  EXPECT_STREQ(copy->get_message_pointer(0), "kept <message>");
  EXPECT_EQ(copy->get_message_count(LOG_WARNING), 1);
  // 0 names the default log; the file is required.
  start().integer(0).astring(temp("out.xml").string());
  ASSERT_EQ(run(&script::log_import), 0);
  EXPECT_EQ(s.default_output_log()->get_message_count(0), 1);
  // A file name left out is a fault of the call, so the code comes from run() and not from code().
  start().integer(0);
  EXPECT_EQ(static_cast<uint32_t>(run(&script::log_import)), 0x80000FE7u);
  // An empty file has nothing to import.
  auto empty = temp("empty.xml");
  // Opening for output truncates an older file, so the file is empty in each run.
  std::ofstream(empty).close();
  start().handle(copy).astring(empty.string());
  ASSERT_EQ(run(&script::log_import), 0);
  EXPECT_EQ(code(), 0x81000000u);
}

TEST_F(LogFunctions, AppendLogNamesDestinationAndSource) {
  class log* source = create("Source");
  add(source, "carried");
  // With a single handle, that log is the source and the default log is the destination.
  start().handle(source);
  ASSERT_EQ(run(&script::log_append_log), 0);
  EXPECT_EQ(code(), 0u);
  EXPECT_STREQ(s.default_output_log()->get_message_pointer(0), "carried");

  int stranger = 0;
  class log* destination = create("Destination");
  // The code tells which of the two handles was wrong. A source without messages answers end of
  // data and not 0.
  struct {
    const void* destination;
    const void* source;
    uint32_t expected;
  } cases[] = {
      {destination, source, 0},
      {&stranger, source, 0x85200006u},
      {destination, &stranger, 0x85100006u},
      {destination, create("Empty"), 0x81000000u},
  };
  for (const auto& c : cases) {
    start().handle(c.destination).handle(c.source);
    ASSERT_EQ(run(&script::log_append_log), 0);
    EXPECT_EQ(code(), c.expected);
    EXPECT_EQ(last_error(), c.expected);
  }
  // Only the first row had something to copy, so the refused and empty sources must have added
  // nothing.
  EXPECT_EQ(destination->get_message_count(0), 1);
}

TEST_F(LogFunctions, DefaultAndGlobalLogsAreBorrowedHandles) {
  start();
  ASSERT_EQ(run(&script::get_default_log), 0);
  EXPECT_EQ(handle_result(), s.default_output_log());
  start();
  ASSERT_EQ(run(&script::get_global_log), 0);
  class log* global = static_cast<class log*>(handle_result());
  EXPECT_EQ(global, log::get_global_log_object());
  add(global, "shared");
  // The global log does not belong to this script and may already hold messages from elsewhere, so
  // only a lower bound is checked.
  EXPECT_GE(global->get_message_count(0), 1);
  start();
  ASSERT_EQ(run(&script::clear_global_log), 0);
  EXPECT_EQ(global->get_message_count(0), 0);
  // The function takes no parameters, and a single one too many is refused by the status of the
  // call.
  start().integer(1);
  EXPECT_EQ(static_cast<uint32_t>(run(&script::clear_global_log)), 0x80000FEAu);
  // Closing the script's handles must leave both logs alive.
  s.destroy_objects();
  EXPECT_TRUE(log::is_valid_class(global));
}

TEST_F(LogFunctions, SettingsKeptWithALog) {
  class log* target = create("Shown");
  start().handle(target).integer(0x1234);
  ASSERT_EQ(run(&script::log_set_file_type), 0);
  EXPECT_EQ(target->file_type, 0x1234u);
  // Any address will do for the window, since the test only compares the pointer kept in the log.
  int window = 0;
  start().handle(target).handle(&window);
  ASSERT_EQ(run(&script::log_set_window), 0);
  EXPECT_EQ(static_cast<void*>(target->window), static_cast<void*>(&window));
  add(target, "gone");
  start().handle(target);
  // Reset drops the window and the file type along with the messages, but the handle stays valid:
  // the display call below still uses it.
  ASSERT_EQ(run(&script::log_reset), 0);
  EXPECT_EQ(target->get_message_count(0), 0);
  EXPECT_EQ(target->window, nullptr);
  EXPECT_EQ(target->file_type, 0u);
  // No information pane in this program.
  start().handle(target).astring("Tab");
  ASSERT_EQ(run(&script::log_display), 0);
  EXPECT_EQ(code(), 0x86000000u);
  // The new name is taken over even though the display itself is refused.
  EXPECT_STREQ(target->name, "Tab");
  int stranger = 0;
  start().handle(&stranger);
  ASSERT_EQ(run(&script::log_reset), 0);
  EXPECT_EQ(code(), NOT_A_LOG);
}

}  // namespace
