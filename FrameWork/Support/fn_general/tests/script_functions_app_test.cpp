// Application, handle, script-information and error functions of scripts,
// each called through a filled call record.
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "FrameWork/Support/core/app_record.h"
#include "FrameWork/Support/core/message_log.h"
#include "FrameWork/Support/core/result_codes.h"
#include "FrameWork/Support/fn_general/tests/script_functions_fixture.h"
#include "FrameWork/Support/script/variable_pool.h"

namespace {

// Keeps the application record's fields a test changes and puts them back.
class AppFunctions : public functions_test {
 protected:
  // The whole record is copied before a test body runs and assigned back after it ends. Pointers
  // are copied as pointers, so a test may point a field at one of its own locals: the destructor
  // puts the old pointer back, not the contents it pointed to.
  dll_control_s kept = *support::app();
  ~AppFunctions() override { *support::app() = kept; }
};

// A text that fits returns its length as the result. One that is too long returns 0x83000000 and
// is still stored, cut to the field: 48 characters leave 47 of the script name, 600 leave 511 of
// the description.
TEST_F(AppFunctions, ScriptNameAndDescriptionAreCutAtTheirFields) {
  struct {
    handler set;
    size_t length;
    uint32_t result;
    size_t kept;
  } cases[] = {
      {&script::set_script_name, 47, 47, 47},
      {&script::set_script_name, 48, 0x83000000u, 47},
      {&script::set_script_description, 511, 511, 511},
      {&script::set_script_description, 600, 0x83000000u, 511},
  };
  for (const auto& c : cases) {
    start().astring(std::string(c.length, 'n'));
    ASSERT_EQ(run(c.set), 0);
    EXPECT_EQ(code(), c.result) << c.length;
    start();
    // The matching getter is chosen by comparing the setter's pointer, so a row added for a third
    // setter would be read back through the description getter unless this choice grows with it.
    ASSERT_EQ(run(c.set == &script::set_script_name ? &script::get_script_name : &script::get_script_description), 0);
    EXPECT_EQ(text(), std::string(c.kept, 'n'));
  }
  // This length is turned down while the parameter is read. The failure is then the return value
  // of the call itself and the reason is in extended_error_text, whereas the cut above left the
  // return value 0 and reported through the script's result.
  start().astring(std::string(1024, 'n'));
  EXPECT_EQ(static_cast<uint32_t>(run(&script::set_script_name)), 0x80000FE9u);
  EXPECT_EQ(s.extended_error_text, std::string("Parameter 1, maximum of 1024 characters."));
}

TEST_F(AppFunctions, AnswersWithoutParametersRefuseExtrasAndFixedTypes) {
  start().integer(1);
  EXPECT_EQ(static_cast<uint32_t>(run(&script::get_script_name)), 0x80000FEAu);
  start();
  // A fixed result type may not be changed by the function. The message counts the result as
  // parameter 0, which is why it names a parameter although none was passed.
  call->result.result_type_fixed = 1;
  EXPECT_EQ(static_cast<uint32_t>(run(&script::get_script_map_line)), 0x80000FFBu);
  EXPECT_EQ(s.extended_error_text, std::string("Parameter 0, must resolve to be 'int' type."));
  start();
  // The stack level is one less than the call depth, so 3 gives 2. The statement number is set as
  // well, to a value that would show up if the wrong field were read.
  call->result.call_depth = 3;
  call->result.statement = 12;
  ASSERT_EQ(run(&script::get_script_stack_level), 0);
  EXPECT_EQ(number(), 2);
  start();
  call->result.statement = 12;
  ASSERT_EQ(run(&script::get_script_map_line), 0);
  EXPECT_EQ(number(), 12);
  start();
  ASSERT_EQ(run(&script::get_script_name), 0);
  EXPECT_EQ(text(), "Cadrel Script");
  // The integer selects what is answered: 0 the version text, 1 a date.
  start().integer(0);
  ASSERT_EQ(run(&script::get_script_engine_version), 0);
  EXPECT_EQ(text(), "1.6b");
  start().integer(1);
  ASSERT_EQ(run(&script::get_script_engine_version), 0);
  EXPECT_EQ(text(), "2025-04-28");
}

TEST_F(AppFunctions, ApplicationNameLosesTrailingWhiteSpace) {
  dll_control_s* record = support::app();
  // Known starting values are needed twice: "Before" shows that a refused name changes nothing,
  // and the version is the second half of the title checked further down.
  std::snprintf(record->app_name, sizeof record->app_name, "Before");
  std::snprintf(record->app_version, sizeof record->app_version, "2.1");
  // Nothing remains of this text once its white space is trimmed, so the name is refused with
  // 0x87000000 and the old one stays.
  start().astring(" \t\r\n");
  ASSERT_EQ(run(&script::set_application_name), 0);
  EXPECT_EQ(code(), 0x87000000u);
  EXPECT_STREQ(record->app_name, "Before");
  // Setting the name also rebuilds the title from the trimmed name, one blank and the version
  // already in the record.
  start().astring("Cadrel Desk  ");
  ASSERT_EQ(run(&script::set_application_name), 0);
  EXPECT_EQ(code(), 0u);
  EXPECT_STREQ(record->app_name, "Cadrel Desk");
  EXPECT_STREQ(record->app_title, "Cadrel Desk 2.1");
  start();
  ASSERT_EQ(run(&script::get_application_name), 0);
  EXPECT_EQ(text(), "Cadrel Desk");
  start().astring("https://example.test/ ");
  ASSERT_EQ(run(&script::set_application_vendor_uri), 0);
  EXPECT_STREQ(record->vendor_uri, "https://example.test/");
}

TEST_F(AppFunctions, StaticStringParameters) {
  dll_control_s* record = support::app();
  // The record holds just a pointer to this buffer, so the vector must live through the calls
  // below. Its 256 bytes are what the longest stored value takes: 255 characters and the
  // terminating zero.
  std::vector<char> b(256, '\0');
  record->asd_b = b.data();
  record->asd_c = nullptr;
  // The result of a successful set is the number of characters stored, 4 for "kept".
  start().astring("AppStaticStringB").astring("kept");
  ASSERT_EQ(run(&script::set_application_parameter), 0);
  EXPECT_EQ(code(), 4u);
  start().astring("AppStaticStringB");
  ASSERT_EQ(run(&script::get_application_parameter), 0);
  EXPECT_EQ(text(), "kept");
  // A value of 300 characters is cut to 255 and stored all the same, with 0x83000000 telling the
  // script that it was shortened.
  start().astring("AppStaticStringB").astring(std::string(300, 'v'));
  ASSERT_EQ(run(&script::set_application_parameter), 0);
  EXPECT_EQ(code(), 0x83000000u);
  EXPECT_EQ(std::string(b.data()), std::string(255, 'v'));
  // The two error codes keep different cases apart. A known name whose buffer pointer is null
  // gives 0x86000000, as does an empty name; a name that is not found gives 0x81000000. The
  // lower-case row shows that names are matched by case.
  struct {
    const char* name;
    uint32_t error;
  } refused[] = {{"AppStaticStringC", 0x86000000u}, {"", 0x86000000u}, {"appstaticstringb", 0x81000000u}};
  for (const auto& c : refused) {
    start().astring(c.name);
    ASSERT_EQ(run(&script::get_application_parameter), 0);
    EXPECT_EQ(text(), "") << c.name;
    EXPECT_EQ(last_error(), c.error) << c.name;
  }
}

TEST_F(AppFunctions, ExitApplicationOnlyWhereThereIsAFrame) {
  dll_control_s* record = support::app();
  // With these flags the request is refused with 0x86000000. The second half changes the flags and
  // supplies a frame as well, so it does not show which of the two would be enough alone.
  record->flags = 0x2;
  start();
  ASSERT_EQ(run(&script::exit_application), 0);
  EXPECT_EQ(code(), 0x86000000u);
  record->flags = 0x10;
  // The address of a local int serves as a frame handle that is not null; there is no real window
  // behind it.
  int frame = 0;
  record->hwFrame = reinterpret_cast<HWND>(&frame);
  start();
  ASSERT_EQ(run(&script::exit_application), 0);
  EXPECT_EQ(code(), 0u);
  // The exit is just a request: the function sets a bit in the run flags and returns, which is why
  // the test can go on and make another call on the same script.
  EXPECT_TRUE(s.run_flags & script::RF_END_APPLICATION);
  start();
  ASSERT_EQ(run(&script::is_desktop_running), 0);
  EXPECT_EQ(number(), 1);
}

TEST_F(AppFunctions, CommandLineTable) {
  // The x column is the zero-based offset of the parameter's name behind its dash. "file.txt"
  // fills 0 to 7, a blank 8 and the dash 9, so "a" is at 10; likewise "b" is at 15. Text without a
  // dash goes under "(default)", and a switch without a colon has a null value, not an empty one.
  start().astring("file.txt -a:1 -b");
  ASSERT_EQ(run(&script::command_line_to_table), 0);
  std::string table = cluster();
  EXPECT_NE(table.find("Rows:        3;"), std::string::npos) << table;
  EXPECT_NE(table.find("param:\"(default)\",\rvalue:\"file.txt\""), std::string::npos) << table;
  EXPECT_NE(table.find("param:\"a\",\rvalue:\"1\",\rx:10"), std::string::npos) << table;
  EXPECT_NE(table.find("param:\"b\",\rvalue:null,\rx:15"), std::string::npos) << table;

  // With no argument the table is built from the record's command line. When that is null the two
  // functions report different codes: 0x81000000 for the table, 0x86000000 for the plain text.
  support::app()->command_line_text = nullptr;
  start();
  ASSERT_EQ(run(&script::command_line_to_table), 0);
  EXPECT_EQ(last_error(), 0x81000000u);
  EXPECT_EQ(cluster(), "");
  start();
  ASSERT_EQ(run(&script::get_command_line), 0);
  EXPECT_EQ(last_error(), 0x86000000u);
}

TEST_F(AppFunctions, ErrorTests) {
  // The two queries are not opposites: 0x40000000 answers 0 to both. A number is judged by itself.
  // With no value, or with an empty text, the last error decides, and there a negative code is an
  // error while 50 is not. A text with content is no error even after a failure, and a null handle
  // is one even though the last error is 0.
  struct {
    const char* name;
    int kind;  // 0 none, 1 int, 2 empty string, 3 text, 4 null handle, 5 handle
    int64_t value;
    int32_t last_error;
    int is_error;
    int is_not_error;
  } cases[] = {
      {"int 0x40000000", 1, 0x40000000, 0, 0, 0},
      {"int -1", 1, -1, 0, 1, 0},
      {"int 5", 1, 5, 0, 0, 1},
      {"no value, error", 0, 0, static_cast<int32_t>(0x81000000u), 1, 0},
      {"no value, positive", 0, 0, 50, 0, 1},
      {"empty text after error", 2, 0, static_cast<int32_t>(0x87000000u), 1, 0},
      {"text after error", 3, 0, static_cast<int32_t>(0x87000000u), 0, 1},
      {"null handle", 4, 0, 0, 1, 0},
      {"handle", 5, 0, 0, 0, 1},
  };
  int object = 0;
  for (const auto& c : cases) {
    for (handler h : {&script::is_error_, &script::is_not_error_}) {
      start();
      if (c.kind == 1) integer(c.value);
      if (c.kind == 2) astring("");
      if (c.kind == 3) astring("text");
      if (c.kind == 4) handle(nullptr);
      if (c.kind == 5) handle(&object);
      // The last error is set once the arguments are in place, directly before the run, and again
      // for the second function, so neither query depends on what the other left behind.
      s.last_error_code = c.last_error;
      ASSERT_EQ(run(h), 0) << c.name;
      EXPECT_EQ(number(), h == &script::is_error_ ? c.is_error : c.is_not_error) << c.name;
    }
  }
  start().real(1.0);
  EXPECT_EQ(static_cast<uint32_t>(run(&script::is_error_)), 0x80000FE8u);

  // The large codes are widened from unsigned, so they arrive as positive 64-bit numbers and not
  // as negative ones. 0x82001000 must still count as a cancel, while 0x81000000, an error of
  // another kind, must not.
  struct {
    int64_t value;
    int cancel;
  } cancels[] = {{2, 1}, {static_cast<int64_t>(0x82001000u), 1}, {static_cast<int64_t>(0x81000000u), 0}, {0, 0}};
  for (const auto& c : cancels) {
    start().integer(c.value);
    ASSERT_EQ(run(&script::is_cancel), 0);
    EXPECT_EQ(number(), c.cancel) << c.value;
  }
}

TEST_F(AppFunctions, LastErrorSetReadAndForced) {
  // After the code come a format and its arguments, which are put together when the error is set,
  // so the later query needs nothing but the stored text.
  start().integer(0x85000006).astring("file %s missing (%d)").astring("a.txt").integer(3);
  ASSERT_EQ(run(&script::set_last_error), 0);
  // A fresh call record leaves the script's last error alone; this query and the next one rely on
  // that to read what the set call stored.
  start();
  ASSERT_EQ(run(&script::get_last_error), 0);
  EXPECT_EQ(code(), 0x85000006u);
  start();
  ASSERT_EQ(run(&script::get_last_error_message), 0);
  EXPECT_EQ(text(), "file a.txt missing (3)");
  // Without a text a negative code is described.
  s.last_error_text[0] = 0;
  start();
  ASSERT_EQ(run(&script::get_last_error_message), 0);
  EXPECT_NE(text().find("85000006"), std::string::npos) << text();
  // A formatted text too long for the field shows the error picture.
  start().integer(1).astring("%s").astring(std::string(300, 'z'));
  ASSERT_EQ(run(&script::set_last_error), 0);
  // The requested code 1 is replaced as well as the text, so a script sees the formatting failure
  // and not its own code beside a damaged message.
  EXPECT_EQ(last_error(), 0x84001093u);
  EXPECT_STREQ(s.last_error_text, "--error 84001093--");

  // A code that is negative as a 32-bit number becomes the return value of the call, the same way
  // a wrong parameter is reported. 7 is not negative, so the call itself succeeds and 0x87000000
  // goes into both the result and the last error.
  start().integer(static_cast<int64_t>(0x80001234u));
  EXPECT_EQ(static_cast<uint32_t>(run(&script::force_script_error)), 0x80001234u);
  start().integer(7);
  ASSERT_EQ(run(&script::force_script_error), 0);
  EXPECT_EQ(code(), 0x87000000u);
  EXPECT_EQ(last_error(), 0x87000000u);
}

TEST_F(AppFunctions, TranslateScriptErrorCodes) {
  // The second row is 66607, whose low 16 bits are 1071, and it finds the same text. Numbers
  // without a text give an empty string and the last error 0x87000000.
  struct {
    int64_t number;
    const char* text;
  } cases[] = {{1071, "E|Expected parameter missing."}, {0x10000 + 1071, "E|Expected parameter missing."},
               {999, ""}, {4001, ""}};
  for (const auto& c : cases) {
    // The last error survives from one round to the next, so it is cleared here; otherwise a round
    // expecting 0 could see the code of an earlier one.
    s.last_error_code = 0;
    start().integer(c.number);
    ASSERT_EQ(run(&script::translate_script_error_code), 0);
    EXPECT_EQ(text(), c.text) << c.number;
    EXPECT_EQ(last_error(), c.text[0] ? 0u : 0x87000000u) << c.number;
  }
  start().integer(static_cast<int64_t>(0x87000000u));
  ASSERT_EQ(run(&script::translate_formatted_error_code), 0);
  EXPECT_NE(text().find("87000000"), std::string::npos) << text();
}

TEST_F(AppFunctions, UnwindFunctionMustBeDefined) {
  // Before a function has been set, the query gives an empty name together with 0x81000000, so a
  // script can tell this from a real answer.
  start();
  ASSERT_EQ(run(&script::get_unwind_function), 0);
  EXPECT_EQ(text(), "");
  EXPECT_EQ(last_error(), 0x81000000u);
  variable_pool* pool = s.global_pool();
  int declared = pool->add("declared_only", VP_BASE_INTEGER);
  int defined = pool->add("defined", VP_BASE_INTEGER);
  ASSERT_GE(declared, 0);
  ASSERT_GE(defined, 0);
  for (int index : {declared, defined}) {
    // The pool entries start as integers and are turned into functions by replacing the class bits
    // while the other bits of the word stay. The first number of the value separates the two: -1
    // for the function that is merely declared, 4 for the one that is defined.
    vp_entry_s* entry = pool->get_record(index);
    entry->class_word = (entry->class_word & ~VP_CLASS_MASK) | VP_CLASS_FUNCTION;
    entry->value.function = vp_function_value_s{index == defined ? 4 : -1, 0, 0};
  }
  // The accepted name must stay last, since the query after the loop expects to find it. "Defined"
  // fails because names are matched by case, and 64 characters are too long for a name, which
  // gives 0x83000000 instead of the code for one not found.
  struct {
    std::string name;
    uint32_t result;
  } cases[] = {{"declared_only", 0x8A000000u}, {"missing", 0x81000000u}, {"Defined", 0x81000000u},
               {std::string(64, 'f'), 0x83000000u}, {"defined", 0}};
  for (const auto& c : cases) {
    start().astring(c.name);
    ASSERT_EQ(run(&script::set_unwind_function), 0);
    EXPECT_EQ(code(), c.result) << c.name;
  }
  start();
  ASSERT_EQ(run(&script::get_unwind_function), 0);
  EXPECT_EQ(text(), "defined");
}

TEST_F(AppFunctions, KeptLogsAreTakenOnce) {
  start();
  ASSERT_EQ(run(&script::get_last_error_log), 0);
  EXPECT_EQ(handle_result(), nullptr);
  EXPECT_EQ(last_error(), 0x81000000u);
  // The word class makes log mean the type even where the C library's function of that name is
  // declared. The script's functions own the log at this point; the plain pointer is kept to
  // compare with the handle given out later.
  s.functions.last_default_log = std::make_unique<class log>();
  class log* kept = s.functions.last_default_log.get();
  start();
  // The refusal has to come before the log is taken. If it came afterwards, the next call would
  // find nothing and the log would be lost to the script.
  call->result.result_type_fixed = 1;
  EXPECT_EQ(static_cast<uint32_t>(run(&script::get_last_default_log)), 0x80000FFBu);
  start();
  ASSERT_EQ(run(&script::get_last_default_log), 0);
  EXPECT_EQ(handle_result(), kept);
  // Taking the log also enters it in the script's handle table, which is why its type can be
  // looked up by address.
  EXPECT_EQ(s.get_object_type(kept), SL_HANDLE_LOG);
  start();
  ASSERT_EQ(run(&script::get_last_default_log), 0);
  EXPECT_EQ(handle_result(), nullptr);
}

TEST_F(AppFunctions, HandleTable) {
  start().astring("Named");
  ASSERT_EQ(run(&script::log_create), 0);
  void* made = handle_result();
  // The address of a plain int is enough to register, as long as the functions called on it read
  // the table and not the object.
  int csv = 0;
  ASSERT_EQ(s.register_object(&csv, SL_HANDLE_CSV, 0, 1), 0);

  start();
  ASSERT_EQ(run(&script::get_handle_count), 0);
  EXPECT_EQ(number(), 2);
  start().handle(made);
  ASSERT_EQ(run(&script::get_handle_type), 0);
  EXPECT_EQ(number(), SL_HANDLE_LOG);
  start().handle(made);
  ASSERT_EQ(run(&script::get_name), 0);
  EXPECT_EQ(text(), "Named");
  start().handle(&csv);
  ASSERT_EQ(run(&script::get_name), 0);
  EXPECT_EQ(text(), "(csv object)");
  // 50 is positive and so no failure: the handle is known but has no name of its own, and a text
  // for its type is given instead. An address missing from the table gives an empty text and
  // 0x85000006.
  EXPECT_EQ(last_error(), 50u);
  int stranger = 0;
  start().handle(&stranger);
  ASSERT_EQ(run(&script::get_name), 0);
  EXPECT_EQ(text(), "");
  EXPECT_EQ(last_error(), 0x85000006u);
  start().handle(&stranger);
  ASSERT_EQ(run(&script::get_handle_type), 0);
  EXPECT_EQ(number(), -1);

  start();
  ASSERT_EQ(run(&script::enumerate_handles), 0);
  std::string table = cluster();
  // Type numbers are listed as eight hexadecimal digits in quotes, so a search for a plain 4 would
  // not find this one.
  EXPECT_NE(table.find("type:\"0x00000004\""), std::string::npos) << table;
  EXPECT_NE(table.find("flags:\"0x00000001\""), std::string::npos) << table;

  struct {
    const void* handle;
    int valid;
  } validity[] = {{made, 1}, {&stranger, 0}, {nullptr, 0}, {reinterpret_cast<void*>(-1), 0}};
  for (const auto& c : validity) {
    start().handle(c.handle);
    ASSERT_EQ(run(&script::is_valid_handle), 0);
    EXPECT_EQ(number(), c.valid);
  }
  start().handle(made);
  ASSERT_EQ(run(&script::close_handle), 0);
  EXPECT_EQ(code(), 0u);
  // Closing removes the handle from the table, so a second close gets the same code as a null
  // handle. The integer 0 is accepted as that null handle, but 7 is a parameter of the wrong type
  // and fails the call itself.
  start().handle(made);
  ASSERT_EQ(run(&script::close_handle), 0);
  EXPECT_EQ(code(), 0x85000006u);
  start().integer(0);
  ASSERT_EQ(run(&script::close_handle), 0);
  EXPECT_EQ(code(), 0x85000006u);
  start().integer(7);
  EXPECT_EQ(static_cast<uint32_t>(run(&script::close_handle)), 0x80000FE8u);
}

TEST_F(AppFunctions, MakeHandle) {
  // The text holds the handle's value and then its type number, here 6 for a csv object. A handle
  // made this way is registered, but the result is marked as not owned.
  start().astring("0x1234 6");
  ASSERT_EQ(run(&script::make_handle), 0);
  void* made = reinterpret_cast<void*>(0x1234);
  EXPECT_EQ(handle_result(), made);
  EXPECT_EQ(call->result.handle_not_owned, 1);
  EXPECT_EQ(s.get_object_type(made), SL_HANDLE_CSV);
  // Making the same handle a second time must not add a second entry; the count below stays at 1.
  start().astring("0x1234 6");
  ASSERT_EQ(run(&script::make_handle), 0);
  start();
  ASSERT_EQ(run(&script::get_handle_count), 0);
  EXPECT_EQ(number(), 1);

  // A negative type is a syntax error, as is a text of blanks. 0x100000000 is one more than 32
  // bits can hold and is reported as too large.
  struct {
    const char* text;
    uint32_t error;
  } refused[] = {{"5 -6", 0x84000000u}, {"5 0x100000000", 0x83000000u}, {"   ", 0x84000000u}};
  for (const auto& c : refused) {
    start().astring(c.text);
    ASSERT_EQ(run(&script::make_handle), 0);
    EXPECT_EQ(handle_result(), nullptr) << c.text;
    EXPECT_EQ(last_error(), c.error) << c.text;
  }
  // The loop has left an error behind, so it is cleared to show that an empty text yields a null
  // handle without reporting one, unlike the text of blanks.
  s.last_error_code = 0;
  start().astring("");
  ASSERT_EQ(run(&script::make_handle), 0);
  EXPECT_EQ(handle_result(), nullptr);
  EXPECT_EQ(last_error(), 0u);
  // An integer is turned into a handle as it stands. It carries no type, so nothing is registered
  // and the lookup gives a negative index.
  start().integer(0x99);
  ASSERT_EQ(run(&script::make_handle), 0);
  EXPECT_EQ(handle_result(), reinterpret_cast<void*>(0x99));
  EXPECT_LT(s.find_object_index(reinterpret_cast<void*>(0x99)), 0);
  start().wstring(u"12");
  EXPECT_EQ(static_cast<uint32_t>(run(&script::make_handle)), 0x80000FE8u);
  EXPECT_EQ(s.extended_error_text, std::string("Parameter 1, must be compatible ANSI string."));
  start().real(1.5);
  EXPECT_EQ(static_cast<uint32_t>(run(&script::make_handle)), 0x80000FE8u);
  EXPECT_EQ(s.extended_error_text, std::string("Parameter 1, must be compatible integer (qword)."));
  // The registered stranger is borrowed: the script must not free it.
  s.destroy_objects();
}

// Through the dispatch: the last error a failure leaves is there for the
// error queries and gone after any other function succeeds.
TEST_F(AppFunctions, LastErrorThroughTheDispatch) {
  // The dispatch selects a function by number, not by pointer, and it is the dispatch that looks
  // after the last error between calls.
  constexpr uint32_t LOG_CREATE = 0x100111, LOG_GET_MESSAGE = 0x100114, ADD_MESSAGE = 0x100101;
  constexpr uint32_t GET_LAST_ERROR = 0x108022, IS_ERROR = 0x108043, GET_SCRIPT_PARENT = 0x100035;
  start().astring("Dispatched");
  ASSERT_EQ(s.function_dispatch(LOG_CREATE, call.get()), 0);
  void* made = handle_result();
  start().handle(made).astring("line %d").integer(1);
  ASSERT_EQ(s.function_dispatch(ADD_MESSAGE, call.get()), 0);
  // The log holds one message, at index 0, so index 3 fails with an empty text and leaves
  // 0x87000000. The two queries that follow must both still see it, so a query's own success may
  // not clear it.
  start().handle(made).integer(3);
  ASSERT_EQ(s.function_dispatch(LOG_GET_MESSAGE, call.get()), 0);
  EXPECT_EQ(text(), "");
  start();
  ASSERT_EQ(s.function_dispatch(GET_LAST_ERROR, call.get()), 0);
  EXPECT_EQ(code(), 0x87000000u);
  start();
  ASSERT_EQ(s.function_dispatch(IS_ERROR, call.get()), 0);
  EXPECT_EQ(number(), 1);
  start().handle(made).integer(0);
  ASSERT_EQ(s.function_dispatch(LOG_GET_MESSAGE, call.get()), 0);
  EXPECT_EQ(text(), "line 1");
  // This call has nothing to do with errors; it stands for an ordinary function that succeeds,
  // after which the last error must read 0.
  start();
  ASSERT_EQ(s.function_dispatch(GET_SCRIPT_PARENT, call.get()), 0);
  start();
  ASSERT_EQ(s.function_dispatch(GET_LAST_ERROR, call.get()), 0);
  EXPECT_EQ(code(), 0u);
}

}  // namespace
