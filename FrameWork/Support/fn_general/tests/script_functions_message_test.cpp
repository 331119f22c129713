// Message box functions: what reaches the message-box service (type letter,
// text, detail and identifier), the answers handed back, background scripts,
// the remember boxes and the console program's box mode.
#include <cstring>
#include <string>
#include <vector>

#include "FrameWork/Support/core/app_record.h"
#include "FrameWork/Support/core/console.h"
#include "FrameWork/Support/core/mb.h"
#include "FrameWork/Support/core/result_codes.h"
#include "FrameWork/Support/fn_general/tests/script_functions_fixture.h"
#include "FrameWork/Support/core/tests/test_support.h"

namespace {

// Holds copies of the texts, so a box can be examined after the control it came from is gone.
struct shown_box {
  std::string text, code_label, hint, dialog;
  char type;
};
// The dialog runner is a plain function without a place for state of its own, so the record of
// boxes and the prepared answer live at file level. The fixture resets them for each test.
std::vector<shown_box> shown;
int next_answer = mb::IDOK;
int next_ticked = 0;

// Stands for the window layer's dialog and the person answering it.
int answer_box(mb::mb_control_s* box) {
  // A hint that is null is kept as an empty text, so the tests cannot tell the two apart.
  shown.push_back({box->text, box->code_label, box->hint ? box->hint : "", box->dialog_name, box->type_letter});
  // The tick travels back in the control and the button in the return value, so the remember
  // functions have to look at both.
  box->remember_choice = next_ticked;
  return next_answer;
}

class message_test : public functions_test {
 public:
  // The whole record is kept because tests change its flags freely; the destructor writes it back
  // after taking the runner out.
  dll_control_s saved;
  message_test() {
    saved = *support::app();
    // Cleared so that each test starts from the same box mode, whatever flags the test program
    // itself is running with.
    support::app()->flags &= ~(mb::FLAG_CONSOLE | mb::FLAG_SILENT | mb::FLAG_SILENT_CANCEL | mb::FLAG_RESULT_FILE |
                               mb::FLAG_PLAIN_BOX);
    shown.clear();
    next_answer = mb::IDOK;
    next_ticked = 0;
    mb::set_dialog_runner(answer_box);
  }
  ~message_test() override {
    // Taken out so that boxes of later tests no longer end up in the record kept here.
    mb::set_dialog_runner(nullptr);
    *support::app() = saved;
  }
  box_counter boxes;
};

TEST_F(message_test, TypeLetterAndFormattedText) {
  // A small letter reaches the box as a capital, 's' as 'S'. The number 5, which is no letter,
  // arrives as 0, the same as no type at all.
  struct row {
    int64_t letter;  // -1: no type parameter
    char type;
    const char* format;
    const char* shown_text;
  } rows[] = {
      {'X', 'X', "Careful", "Careful"},  {'s', 'S', "Stop", "Stop"},   {'i', 'I', "Note", "Note"},
      {'N', 'N', "Plain", "Plain"},      {5, 0, "Five", "Five"},       {-1, 0, "No type", "No type"},
      {'Q', 'Q', "%d items", "3 items"}, {-1, 0, "100% sure", "100% sure"},
  };
  for (const row& r : rows) {
    shown.clear();
    start();
    if (r.letter >= 0) integer(r.letter);
    astring(r.format);
    // The row with "100% sure" gets no value on purpose: without values the format is shown as it
    // stands.
    if (std::strchr(r.format, '%') && r.letter == 'Q') integer(3);
    ASSERT_EQ(run(&script::message_box), 0) << r.format;
    EXPECT_EQ(code(), 1u);
    ASSERT_EQ(shown.size(), 1u);
    EXPECT_EQ(shown[0].type, r.type) << r.format;
    EXPECT_EQ(shown[0].text, r.shown_text);
    EXPECT_EQ(shown[0].dialog, "MessBoxOKDlg");
  }
}

TEST_F(message_test, ParameterFaults) {
  // 4095 characters pass and 4096 are refused, so the maximum of 4096 in the fault text has to be
  // read as including the closing null.
  std::string longest(4095, 'a');
  std::string too_long(4096, 'a');
  start().astring(longest);
  EXPECT_EQ(run(&script::message_box), 0);
  struct row {
    int kind;  // 0 float first, 1 text too long, 2 type alone, 3 type out of range
    int status;
    const char* text;
  } rows[] = {
      {0, SP_ERROR_TYPE, "must be compatible ANSI string"},
      {1, SP_ERROR_TOO_LONG, "maximum of 4096 characters"},
      {2, SP_ERROR_MISSING, "expected ANSI string"},
      {3, SP_ERROR_RANGE, "overflow on int value"},
  };
  // An integer in front is read as the type. Alone it leaves the text missing, and 2^40 does not
  // fit an int. A float cannot be a type, so it is judged as a wrong text.
  for (const row& r : rows) {
    start();
    if (r.kind == 0) real(1.0).astring("text");
    if (r.kind == 1) astring(too_long);
    if (r.kind == 2) integer('X');
    if (r.kind == 3) integer(int64_t(1) << 40).astring("text");
    EXPECT_EQ(run(&script::yes_no_box), r.status) << r.kind;
    EXPECT_NE(std::string(s.extended_error_text).find(r.text), std::string::npos) << s.extended_error_text;
  }
}

TEST_F(message_test, OverlongFormattedTextShowsTheWarningCode) {
  // Each half is within the limit for a parameter, but 6000 characters together are too long. The
  // fault shows only while the text is put together, so the box still opens, with the code as its
  // text.
  std::string half(3000, 'b');
  start().astring("%s%s").astring(half).astring(half);
  ASSERT_EQ(run(&script::message_box), 0);
  ASSERT_EQ(shown.size(), 1u);
  EXPECT_EQ(shown[0].text, "--error 84001093--");
  EXPECT_EQ(last_error(), 0x84001093u);
}

TEST_F(message_test, EachQuestionGivesTheServicesAnswer) {
  // No row answers with IDOK, the fixture's default, so the code seen must be the answer prepared
  // for that row. The admin question uses the same dialog as the plain one.
  struct row {
    handler function;
    const char* dialog;
    int answer;
  } rows[] = {
      {&script::ok_cancel_box, "MessBoxOKCancelDlg", mb::IDCANCEL},
      {&script::yes_no_box, "MessBoxYesNoDlg", mb::IDNO},
      {&script::yes_no_cancel_box, "MessBoxYesNoCancelDlg", mb::IDYES},
      {&script::admin_yes_no_box, "MessBoxYesNoDlg", mb::IDYES},
  };
  for (const row& r : rows) {
    shown.clear();
    next_answer = r.answer;
    start().astring("Question?");
    ASSERT_EQ(run(r.function), 0) << r.dialog;
    EXPECT_EQ(code(), static_cast<uint32_t>(r.answer));
    ASSERT_EQ(shown.size(), 1u);
    EXPECT_EQ(shown[0].dialog, r.dialog);
  }
}

TEST_F(message_test, DetailAndIdentifierServeOnlyTheNextBox) {
  start().astring("More text").astring("ID-7");
  ASSERT_EQ(run(&script::set_message_box_detail), 0);
  EXPECT_EQ(code(), 0u);
  // This box uses up the detail and the identifier, so the second one must come without both.
  start().integer('S').astring("First");
  run(&script::message_box);
  start().integer('S').astring("Second");
  run(&script::message_box);
  ASSERT_EQ(shown.size(), 2u);
  EXPECT_EQ(shown[0].hint, "More text");
  EXPECT_EQ(shown[0].code_label, "ID-7");
  EXPECT_EQ(shown[1].hint, "");
  EXPECT_EQ(shown[1].code_label, "");
}

TEST_F(message_test, OverlongDetailAndIdentifierAreCut) {
  start().astring("d").astring("kept");
  run(&script::set_message_box_detail);
  start().astring(std::string(600, 'd')).astring("ignored");
  ASSERT_EQ(run(&script::set_message_box_detail), 0);
  EXPECT_EQ(code(), 0x83000001u);
  EXPECT_EQ(last_error(), 0x83000001u);
  EXPECT_STREQ(s.last_error_text, "Detail can be no larger than 512 characters");
  // The 32 characters of the identifier are one too many, as the closing null takes a place: 31
  // are kept, and 511 of a detail. The last digit of the code tells which text was cut, 1 for the
  // detail and 2 for the identifier.
  start().astring(std::string(40, 'i')).astring(std::string(32, 'i'));
  ASSERT_EQ(run(&script::set_message_box_detail), 0);
  EXPECT_EQ(code(), 0x83000002u);
  EXPECT_STREQ(s.last_error_text, "ID can be no larger than 32 characters");
  // Only a detail is given here, so the identifier cut to 31 characters by the call before stays
  // and is shown with the new detail.
  start().astring(std::string(600, 'd'));
  run(&script::set_message_box_detail);
  start().astring("Box");
  run(&script::message_box);
  ASSERT_EQ(shown.size(), 1u);
  EXPECT_EQ(shown[0].hint, std::string(511, 'd'));
  EXPECT_EQ(shown[0].code_label, std::string(31, 'i'));

  struct fault {
    int kind;  // 0 none, 1 wide detail, 2 integer identifier, 3 extra
    int status;
  } faults[] = {{0, SP_ERROR_MISSING}, {1, SP_ERROR_TYPE}, {2, SP_ERROR_TYPE}, {3, SP_ERROR_EXTRA}};
  for (const fault& f : faults) {
    start();
    // A wide string is refused as a wrong type and not converted.
    if (f.kind == 1) wstring(u"wide");
    if (f.kind == 2) astring("d").integer(1);
    if (f.kind == 3) astring("d").astring("i").astring("x");
    EXPECT_EQ(run(&script::set_message_box_detail), f.status) << f.kind;
  }
  EXPECT_NE(std::string(s.extended_error_text).find("must be compatible 8-bit (ANSI) string"), std::string::npos);
}

TEST_F(message_test, BackgroundScriptsOnlyShowMessages) {
  // A thread handle that is not null makes the script count as a background one. The value 1 is
  // only a marker, so it is taken out again at the end of the test.
  s.thread_handle = reinterpret_cast<HANDLE>(0x1);
  start().astring("detail");
  run(&script::set_message_box_detail);
  start().astring("Question?");
  ASSERT_EQ(run(&script::yes_no_box), 0);
  EXPECT_EQ(code(), 0x8A000000u);
  EXPECT_EQ(last_error(), 0x8A000000u);
  // The refused question opens no box, and its code takes the place of a button, so a script must
  // not treat every nonzero result as an answer.
  EXPECT_TRUE(shown.empty());
  start().astring("Message");
  ASSERT_EQ(run(&script::message_box), 0);
  EXPECT_EQ(code(), 1u);
  ASSERT_EQ(shown.size(), 1u);
  EXPECT_EQ(shown[0].hint, "detail");  // kept through the refused question
  s.thread_handle = nullptr;
}

// With the tick set, the last error becomes the answer itself, 6 for Yes and 7 for No; without the
// tick it becomes 0. Cancel is not remembered even when ticked and leaves the last error alone.
TEST_F(message_test, RememberBoxesTellTheRememberedAnswer) {
  struct row {
    handler function;
    int answer, ticked;
    uint32_t last_error;
    const char* dialog;
  } rows[] = {
      {&script::yes_no_remember_box, mb::IDYES, 1, 6, "MessBoxYesNoRemDlg"},
      {&script::yes_no_remember_box, mb::IDNO, 0, 0, "MessBoxYesNoRemDlg"},
      {&script::yes_no_cancel_remember_box, mb::IDNO, 1, 7, "MessBoxYesNoCancelRemDlg"},
      {&script::yes_no_cancel_remember_box, mb::IDCANCEL, 1, 0x1234, "MessBoxYesNoCancelRemDlg"},
  };
  for (const row& r : rows) {
    shown.clear();
    next_answer = r.answer;
    next_ticked = r.ticked;
    // A value no box would set, so that a last error cleared to 0 can be told from one that was
    // not touched.
    s.last_error_code = 0x1234;
    start().astring("Keep %s?").astring("it");
    ASSERT_EQ(run(r.function), 0);
    EXPECT_EQ(code(), static_cast<uint32_t>(r.answer));
    EXPECT_EQ(last_error(), r.last_error) << r.dialog << r.answer;
    ASSERT_EQ(shown.size(), 1u);
    EXPECT_EQ(shown[0].text, "Keep it?");
    EXPECT_EQ(shown[0].dialog, r.dialog);
  }
  // A remember box takes no type letter: an integer first is a wrong text.
  start().integer('Q').astring("Keep?");
  EXPECT_EQ(run(&script::yes_no_remember_box), SP_ERROR_TYPE);
}

TEST_F(message_test, UseMessageBoxesOnlyInConsolePrograms) {
  // Without this flag the program does not count as a console one, and even the query with -1 is
  // refused.
  support::app()->flags &= ~console::MODE_STANDARD_IO;
  start().integer(-1);
  ASSERT_EQ(run(&script::use_message_boxes), 0);
  EXPECT_EQ(code(), 0x8A000000u);
  EXPECT_STREQ(s.last_error_text, "This function only operates on console apps.");

  support::app()->flags |= console::MODE_STANDARD_IO | mb::FLAG_CONSOLE;
  // -1 only asks, answering 1 while message boxes are in use and 0 while the console is. No mode,
  // or a number such as 7, turns the boxes on and clears FLAG_CONSOLE; 0 sets it again. Calls that
  // change the mode answer 0. Each row starts from the state the row before left, so their order
  // matters.
  struct row {
    int64_t mode;  // -2: none given
    uint32_t result;
    bool console_after;
  } rows[] = {{-1, 0, true}, {-2, 0, false}, {-1, 1, false}, {0, 0, true}, {7, 0, false}, {0, 0, true}};
  for (const row& r : rows) {
    start();
    if (r.mode != -2) integer(r.mode);
    ASSERT_EQ(run(&script::use_message_boxes), 0);
    EXPECT_EQ(code(), r.result) << r.mode;
    EXPECT_EQ((support::app()->flags & mb::FLAG_CONSOLE) != 0, r.console_after) << r.mode;
  }
}

TEST_F(message_test, MessageBeep) {
  start();
  ASSERT_EQ(run(&script::message_beep), 0);
  EXPECT_EQ(code(), 0u);
  start().integer(0x30);
  ASSERT_EQ(run(&script::message_beep), 0);
  // The sound may be left out, but a float in its place is a type fault and is not converted.
  start().real(1.0);
  EXPECT_EQ(run(&script::message_beep), SP_ERROR_TYPE);
}

}  // namespace
