// Message boxes: message-string parsing, every member's answer under each
// box mode, console prompts fed from a key string, remembered answers, the
// result file, the internal-error and memory report texts and the notices.
#include <gtest/gtest.h>

#include <cstdio>
#include <cstring>
#include <map>
#include <memory>
#include <string>
#include <thread>
#include <vector>

#include "FrameWork/Support/core/app_record.h"
#include "FrameWork/Support/core/console.h"
#include "FrameWork/Support/files/file_io.h"
#include "FrameWork/Support/core/mb.h"
#include "FrameWork/Support/core/message_box_detail.h"
#include "FrameWork/Support/core/result_codes.h"
#include "FrameWork/Support/core/string_table.h"
#include "FrameWork/Support/core/tests/test_support.h"
#include "Platform/critical_section.h"
#include "Platform/message_bus.h"
#include "Platform/win_error.h"

namespace {

char test_module_mark;
// The address of a variable is unique in the program, which is enough for a module handle that is
// just compared.
HINSTANCE test_module() { return &test_module_mark; }

// The test module's string table; ids 1000 to 1099 are rememberable
// questions made on demand.
std::map<int, std::string>& test_strings() {
  // The first character of an entry is its delimiter. The type letters, the help topic, the text
  // and the hint follow. Entries 10 and 11 stand on either side of the text limit of 512
  // characters.
  static std::map<int, std::string> strings = {
      {1, "|X||The path \"%s\" was not found.|Make sure the path is not misspelled.|Really."},
      {2, "|S|"},
      {3, "|S||"},
      {4, "Plain text entry"},
      {5, "|ID||Remember me %d."},
      {6, "|id||Remember me too."},
      {7, "|FD||Icon from a file."},
      {8, "|Q|topic.htm|Which one?"},
      {9, "|Z||Bad letter."},
      {10, "|S||" + std::string(512, 'a')},
      {11, "|S||" + std::string(513, 'a')},
      {12, "|QD||Keep this?"},
      {13, "|N||No icon|"},
      {14, "#XD##Other delimiter#hint"},
  };
  return strings;
}

const char* read_test_string(int id) {
  // The returned pointer stays good until the next question is made, because they share this one
  // buffer.
  static std::string made;
  if (id >= 1000 && id < 1100) {
    made = "|QD||Question " + std::to_string(id);
    return made.c_str();
  }
  auto it = test_strings().find(id);
  // Null stands for an id that is not in the table.
  return it == test_strings().end() ? nullptr : it->second.c_str();
}

// A stand-in for the dialog: answers with `answer` and ticks the boxes.
struct dialog_script {
  int answer = mb::IDOK;
  int tick_remember = 0;
  int tick_choice = 0;
  int calls = 0;
  std::string last_dialog;
};
// The dialog runner is a plain function without a context, so it finds its script through this
// pointer. The pointer has to be set before a dialog can be shown.
dialog_script* script_in_force = nullptr;

int scripted_dialog(mb::mb_control_s* box) {
  dialog_script* s = script_in_force;
  ++s->calls;
  // The name is copied, as it has to be read after the box is gone.
  s->last_dialog = box->dialog_name;
  // An answer of -1 plays a dialog that could not be opened and leaves 5 as the system's last
  // error for the caller to pick up.
  if (s->answer == -1) {
    win_error::set_last(5);
    return -1;
  }
  // The tick counts only if the message offered to be remembered; otherwise the field stays 0.
  box->remember = box->remember ? s->tick_remember : 0;
  box->remember_choice = s->tick_choice;
  return s->answer;
}

// The log hooks are plain functions as well and write through this pointer. It is set before they
// are installed and cleared after they are removed.
std::vector<std::string>* log_lines = nullptr;
int exception_mode = 0;
// A null text is logged as an empty one.
void hook_message(const char* text, int) { log_lines->push_back(std::string("message:") + (text ? text : "")); }
void hook_print(int, const char* text) { log_lines->push_back(std::string("print:") + text); }
void hook_wrap_up(int value, const char*) { log_lines->push_back("wrap:" + std::to_string(value)); }
void hook_exception(int mode) { exception_mode = mode; }

class MessageBoxTest : public ::testing::Test {
 protected:
  void SetUp() override {
    // The record is copied whole, because the tests change its flags, title, paths, handles and
    // thread number.
    saved = std::make_unique<dll_control_s>();
    std::memcpy(saved.get(), support::app(), sizeof(dll_control_s));
    support::app()->flags = 0;
    support::app()->odb_name[0] = 0;
    support::app()->fnLog[0] = 0;
    support::app()->adm_flag = 0;
    support::app()->hResult = INVALID_HANDLE_VALUE;
    std::snprintf(support::app()->app_title, 256, "%s", "Title");
    support::register_string_table(test_module(), &read_test_string);
    // Answers remembered by an earlier test would otherwise keep a dialog from being shown in this
    // one.
    mb::detail::reset_remembered_answers();
    console::set_key_reader(&MessageBoxTest::next_key, this);
    console::set_text_writer(&MessageBoxTest::take_text, this);
    log_lines = &lines;
    exception_mode = 0;
    mb::set_application_log_hooks({&hook_message, &hook_print, &hook_wrap_up, &hook_exception});
  }
  void TearDown() override {
    // The dialog runner, the log hooks and the console callbacks refer to this test and its data,
    // so they are taken away before the object goes.
    mb::set_dialog_runner(nullptr);
    script_in_force = nullptr;
    mb::set_application_log_hooks({});
    log_lines = nullptr;
    console::set_key_reader(nullptr, nullptr);
    console::set_text_writer(nullptr, nullptr);
    mb::detail::reset_remembered_answers();
    // The program's record is put back last, after the calls above that may still use it.
    std::memcpy(support::app(), saved.get(), sizeof(dll_control_s));
  }
  void use_dialog(dialog_script* s) {
    script_in_force = s;
    mb::set_dialog_runner(&scripted_dialog);
  }
  static int next_key(void* context) {
    auto* self = static_cast<MessageBoxTest*>(context);
    // Running out of keys answers ERROR_EOD, which ends a prompt that would otherwise ask forever.
    if (self->at >= self->keys.size()) return ERROR_EOD;
    // The cast keeps a key above 0x7F from turning into a negative number.
    return static_cast<unsigned char>(self->keys[self->at++]);
  }
  static void take_text(const char* text, size_t length, void* context) {
    static_cast<MessageBoxTest*>(context)->written.append(text, length);
  }
  // Only the module and the id are given; the rest starts at zero, so what is set afterwards came
  // from the parsing.
  mb::mb_control_s parsed(int id, int* result) {
    mb::mb_control_s box{};
    box.string_instance = test_module();
    box.string_id = id;
    *result = mb::detail::parse_message(&box);
    return box;
  }

  box_counter boxes;
  std::unique_ptr<dll_control_s> saved;
  std::string keys;
  size_t at = 0;
  std::string written;
  std::vector<std::string> lines;
};

TEST_F(MessageBoxTest, ParsesMessageStrings) {
  struct parse_case {
    int id;
    int result;
    const char* text;
    const char* hint;  // null: none
    const char* help;  // null: none
    char letter;
    // Without a leading delimiter, as in entry 4, there is no text at all. Entries 2 and 3 have no
    // text part and report a bad format. In entry 11 the text of 513 characters is replaced by a
    // notice, while the result stays 0 and the letter is kept. A hint keeps later delimiters as
    // they are, and an empty one counts as none. Small type letters work like capitals.
    int remember;
  } cases[] = {
      {1, 0, "The path \"%s\" was not found.", "Make sure the path is not misspelled.|Really.", nullptr, 'X', 0},
      {2, static_cast<int>(0x80000003u), "-- Resource 2 bad format (2)", nullptr, nullptr, 0, 0},
      {3, static_cast<int>(0x80000003u), "-- Resource 3 bad format (2)", nullptr, nullptr, 0, 0},
      {4, static_cast<int>(0x80000000u), "", nullptr, nullptr, 0, 0},
      {5, 0, "Remember me %d.", nullptr, nullptr, 'I', 1},
      {6, 0, "Remember me too.", nullptr, nullptr, 'I', 1},
      {8, 0, "Which one?", nullptr, "topic.htm", 'Q', 0},
      {11, 0, "-- Resource 11 bad format (3)", nullptr, nullptr, 'S', 0},
      {13, 0, "No icon", nullptr, nullptr, 'N', 0},
      {14, 0, "Other delimiter", "hint", nullptr, 'X', 1},
      {77, static_cast<int>(0x80000002u), "-- Resource 77 not found", nullptr, nullptr, 0, 0},
  };
  for (const parse_case& c : cases) {
    int result = 0;
    mb::mb_control_s box = parsed(c.id, &result);
    EXPECT_EQ(result, c.result) << c.id;
    EXPECT_STREQ(box.text, c.text) << c.id;
    EXPECT_STREQ(box.hint ? box.hint : "(none)", c.hint ? c.hint : "(none)") << c.id;
    EXPECT_STREQ(box.help ? box.help : "(none)", c.help ? c.help : "(none)") << c.id;
    EXPECT_EQ(box.type_letter, c.letter) << c.id;
    EXPECT_EQ(box.remember, c.remember) << c.id;
  }
  // Badly formed strings are answered through the result and the text, not with a box. Entries 7
  // and 9, which do show one, have a test of their own.
  EXPECT_EQ(boxes.count(), 0u);
  int result = 0;
  // Exactly 512 characters still fit and are not shortened.
  EXPECT_EQ(std::strlen(parsed(10, &result).text), 512u);
}

TEST_F(MessageBoxTest, BadTypeLettersAreReported) {
  int result = 0;
  mb::mb_control_s box = parsed(9, &result);
  // An unknown letter is reported, but the message is still usable and the result stays 0.
  EXPECT_EQ(result, 0);
  EXPECT_EQ(box.remember, 0);
  EXPECT_EQ(boxes.count(), 1u);
  EXPECT_EQ(platform::ui_last_box_text(), "Application internal error 1 at \"mb_parse_message_icon\".");

  // F with D is never rememberable; a missing icon file is step 2 with its path.
  std::snprintf(support::app()->app_path, APP_PATH_SIZE, "%s", "/nonexistent-folder/");
  box = parsed(7, &result);
  EXPECT_EQ(box.type_letter, 'F');
  EXPECT_EQ(box.remember, 0);
  EXPECT_EQ(boxes.count(), 2u);
  EXPECT_NE(platform::ui_last_box_text().find("error 2 with parameter \"/nonexistent-folder/\""), std::string::npos);
}

// Every member, by text and by id, under the silent modes and headless.
TEST_F(MessageBoxTest, MemberAnswersByMode) {
  // The two types pick the right overload when the address of a member is taken: the one for a
  // text, and the one for a string id with arguments.
  typedef int (*by_text)(const char*, const char*, const char*, const char*);
  typedef int (*by_id)(HINSTANCE, int, ...);
  struct member_case {
    const char* name;
    by_text text_form;
    by_id id_form;
    int silent_cancel_text;
    int silent_cancel_id;
    // The text forms answer 0 under silent cancel where most id forms answer ERROR_CANCEL. Only
    // the admin question cancels in both forms, and ok in neither. The last column is the answer
    // when a box is shown but no dialog runner is set.
    int headless;
  } cases[] = {
      {"ok", &mb::ok, &mb::ok, 0, 0, mb::IDOK},
      {"ok_cancel", &mb::ok_cancel, &mb::ok_cancel, 0, ERROR_CANCEL, 0},
      {"query_yes_no", &mb::query_yes_no, &mb::query_yes_no, 0, ERROR_CANCEL, 0},
      {"query_yes_no_cancel", &mb::query_yes_no_cancel, &mb::query_yes_no_cancel, 0, ERROR_CANCEL, 0},
      {"query_yes_no_admin", &mb::query_yes_no_admin, &mb::query_yes_no_admin, ERROR_CANCEL, ERROR_CANCEL, 0},
  };
  for (const member_case& c : cases) {
    // The counter runs on over the members, so each one is compared with its own start.
    uint64_t before_silent = boxes.count();
    support::app()->flags = mb::FLAG_SILENT;
    EXPECT_EQ(c.text_form("text", "Q", nullptr, nullptr), 0) << c.name;
    EXPECT_EQ(c.id_form(test_module(), 8), 0) << c.name;
    support::app()->flags = mb::FLAG_SILENT_CANCEL;
    EXPECT_EQ(c.text_form("text", "Q", nullptr, nullptr), c.silent_cancel_text) << c.name;
    EXPECT_EQ(c.id_form(test_module(), 8), c.silent_cancel_id) << c.name;
    EXPECT_EQ(boxes.count(), before_silent) << c.name;

    support::app()->flags = 0;
    uint64_t before = boxes.count();
    EXPECT_EQ(c.text_form("text", "Q", nullptr, nullptr), c.headless) << c.name;
    EXPECT_EQ(c.id_form(test_module(), 1, "C:\\x"), c.headless) << c.name;
    // One box for the text form and one for the id form. The last one shows the argument put into
    // the text, with the hint on a new line.
    EXPECT_EQ(boxes.count(), before + 2) << c.name;
    EXPECT_EQ(platform::ui_last_box_text(),
              "The path \"C:\\x\" was not found.\nMake sure the path is not misspelled.|Really.")
        << c.name;
  }
  int choice = 5;
  support::app()->flags = mb::FLAG_SILENT;
  EXPECT_EQ(mb::query_remember("keep?", &choice, 1), 0);
  support::app()->flags = mb::FLAG_SILENT_CANCEL;
  EXPECT_EQ(mb::query_remember("keep?", &choice, 0), ERROR_CANCEL);
  // A silent answer must not touch the caller's choice, which keeps its 5.
  EXPECT_EQ(choice, 5);
}

TEST_F(MessageBoxTest, DialogTemplatesAndButtons) {
  dialog_script script;
  use_dialog(&script);
  script.answer = mb::IDNO;
  EXPECT_EQ(mb::query_yes_no("Sure?"), mb::IDNO);
  // The number of buttons and the remember box are chosen through the name of the dialog template.
  EXPECT_EQ(script.last_dialog, "MessBoxYesNoDlg");
  EXPECT_EQ(mb::query_yes_no_cancel(test_module(), 8), mb::IDNO);
  EXPECT_EQ(script.last_dialog, "MessBoxYesNoCancelDlg");
  int choice = 0;
  // The last argument decides whether the question has a Cancel button, and so which of the two
  // templates is used.
  mb::query_remember("keep?", &choice, 1);
  EXPECT_EQ(script.last_dialog, "MessBoxYesNoCancelRemDlg");
  mb::query_remember("keep?", &choice, 0);
  EXPECT_EQ(script.last_dialog, "MessBoxYesNoRemDlg");
  // The odb_name holds the template only while the box is up.
  EXPECT_STREQ(support::app()->odb_name, "");
}

TEST_F(MessageBoxTest, CodeLabelTooLong) {
  std::string label(128, 'c');
  // A label of 128 characters is refused and 127 are accepted. The report names the member that
  // was called, and the question itself is not answered.
  EXPECT_EQ(mb::ok("text", "S", label.c_str()), ERROR_PARAMETER);
  EXPECT_EQ(platform::ui_last_box_text(), "Application internal error 1 at \"mb::ok\".");
  EXPECT_EQ(mb::query_yes_no("text", "S", label.c_str()), ERROR_PARAMETER);
  EXPECT_EQ(platform::ui_last_box_text(), "Application internal error 1 at \"mb::query_yes_no\".");
  label.resize(127);
  EXPECT_EQ(mb::ok("text", "S", label.c_str()), mb::IDOK);
}

TEST_F(MessageBoxTest, ConsolePrompts) {
  // Both flags are needed: one sends the messages to the console, the other lets lines be read
  // there.
  support::app()->flags = mb::FLAG_CONSOLE | console::MODE_STANDARD_IO;
  struct prompt_case {
    const char* kind;
    const char* keys;
    int answer;
    int prompts;
  } cases[] = {
      {"oc", "\r", mb::IDOK, 1},
      {"oc", "x\r\r", mb::IDOK, 2},
      {"oc", "\x1b", ERROR_CANCEL, 1},
      {"yn", "Y\r", mb::IDYES, 1},
      {"yn", "n\r", mb::IDNO, 1},
      {"yn", "yes\ry\r", mb::IDYES, 2},  // three characters: asked again
      {"yn", "\r\x03", 0, 2},
      {"yn", "\x1b", 0, 1},
      {"ync", "\x1b", ERROR_CANCEL, 1},
      {"ync", "q\rN\r", mb::IDNO, 2},
      {"yn", "", ERROR_EOD, 1},  // the reader's failure comes back unchanged
  };
  const std::map<std::string, std::string> prompt_text = {
      {"oc", " OK[Enter], Cancel[Escape]: "}, {"yn", " [Y]es, [N]o: "}, {"ync", " [Y]es, [N]o, Cancel[escape]: "}};
  for (const prompt_case& c : cases) {
    // The key position and the written text carry over between calls, so they are reset for each
    // case.
    keys = c.keys;
    at = 0;
    written.clear();
    EXPECT_EQ(mb::console_message_query("Go on?", c.kind), c.answer) << c.kind << " " << c.keys;
    std::string asked = "Go on?" + prompt_text.at(c.kind);
    int count = 0;
    // The number of prompts is found by counting how often the question with its choices was
    // written.
    for (size_t pos = written.find(asked); pos != std::string::npos; pos = written.find(asked, pos + 1)) ++count;
    EXPECT_EQ(count, c.prompts) << c.kind << " " << c.keys;
  }
  EXPECT_EQ(boxes.count(), 0u);
}

TEST_F(MessageBoxTest, ConsoleModeMembers) {
  support::app()->flags = mb::FLAG_CONSOLE | console::MODE_STANDARD_IO;
  // A plain message is written and answered without reading a key; the key string is still empty
  // here.
  EXPECT_EQ(mb::ok("Hello"), 1);
  EXPECT_EQ(mb::ok(test_module(), 1, "p"), 1);
  // The hint of the message is not written to the console, and lines end with a carriage return
  // and a line feed.
  EXPECT_EQ(written, "Hello\r\nThe path \"p\" was not found.\r\n");
  // The first two keys answer the first question and Escape the second. The Enter added later is
  // read from where the reader stopped.
  keys = "y\r\x1b";
  EXPECT_EQ(mb::query_yes_no_admin("Elevate?"), mb::IDYES);
  EXPECT_EQ(mb::query_yes_no_cancel(test_module(), 8), ERROR_CANCEL);
  keys += "\r";
  EXPECT_EQ(mb::ok_cancel("Proceed?"), mb::IDOK);
  // Console mode wins over silence; an open dialog turns it off.
  support::app()->flags |= mb::FLAG_SILENT;
  EXPECT_EQ(mb::ok("again"), 1);
  std::snprintf(support::app()->odb_name, 80, "%s", "SomeDlg");
  // With a dialog open the console is passed over, and the silent flag then gives the answer 0.
  EXPECT_EQ(mb::ok("again"), 0);
  EXPECT_EQ(boxes.count(), 0u);
  // Outside standard I/O no line can be read.
  support::app()->flags = mb::FLAG_CONSOLE;
  support::app()->odb_name[0] = 0;
  EXPECT_EQ(mb::query_yes_no("Sure?"), ERROR_FUNCTION_NOT_SUPPORTED);
}

TEST_F(MessageBoxTest, ConsoleQuestionWithoutReaderTakesSilentAnswer) {
  console::set_key_reader(nullptr, nullptr);
  // On a real terminal the prompt would wait for somebody to type, so the test is skipped there.
  if (console::can_read_keys()) GTEST_SKIP() << "standard input is a terminal";
  support::app()->flags = mb::FLAG_CONSOLE | console::MODE_STANDARD_IO;
  // The question must not hang or be taken as a yes. It goes to an ordinary box, which answers 0
  // here.
  EXPECT_EQ(mb::query_yes_no("Delete everything?"), 0);
  EXPECT_EQ(boxes.count(), 1u);
  EXPECT_EQ(platform::ui_last_box_text(), "Delete everything?");
}

TEST_F(MessageBoxTest, RememberedOk) {
  dialog_script script;
  use_dialog(&script);
  script.tick_remember = 1;
  // The first call shows the dialog and marks its answer as stored.
  EXPECT_EQ(mb::ok(test_module(), 5, 1), mb::IDOK | mb::ANSWER_STORED);
  EXPECT_EQ(script.calls, 1);
  uint64_t shown = boxes.count();
  // The argument is now 2 instead of 1, yet the message counts as known. Answers are kept by
  // module and string id, not by the finished text.
  EXPECT_EQ(mb::ok(test_module(), 5, 2), mb::ANSWER_REMEMBERED);
  EXPECT_EQ(script.calls, 1);
  EXPECT_EQ(boxes.count(), shown);
  // Text boxes and unticked boxes are never remembered.
  script.tick_remember = 0;
  EXPECT_EQ(mb::ok(test_module(), 6), mb::IDOK);
  EXPECT_EQ(mb::ok(test_module(), 6), mb::IDOK);
  EXPECT_EQ(mb::ok("text", "ID"), mb::IDOK);
  // One dialog for message 5, two for message 6 because the tick was off, and one for the text
  // box.
  EXPECT_EQ(script.calls, 4);
}

TEST_F(MessageBoxTest, RememberedQuestions) {
  dialog_script script;
  use_dialog(&script);
  script.tick_remember = 1;
  script.answer = mb::IDNO;
  EXPECT_EQ(mb::query_yes_no(test_module(), 12), mb::IDNO);
  // The script would now say yes, so a no can only come from the stored answer.
  script.answer = mb::IDYES;
  EXPECT_EQ(mb::query_yes_no(test_module(), 12), mb::IDNO);
  EXPECT_EQ(mb::query_yes_no_cancel(test_module(), 12), mb::IDNO);  // same message, same answer
  EXPECT_EQ(script.calls, 1);
  // ok_cancel stores inside the dialog step and answers plainly.
  script.answer = mb::IDOK;
  EXPECT_EQ(mb::ok_cancel(test_module(), 1000), mb::IDOK);
  EXPECT_EQ(mb::ok_cancel(test_module(), 1000), mb::IDOK);
  // The second ok_cancel did not open a dialog, so its answer was stored although no extra bit
  // shows it.
  EXPECT_EQ(script.calls, 2);
  // A stored answer comes before the silent modes.
  support::app()->flags = mb::FLAG_SILENT_CANCEL;
  EXPECT_EQ(mb::query_yes_no(test_module(), 12), mb::IDNO);
}

TEST_F(MessageBoxTest, RememberedTableHolds64) {
  dialog_script script;
  use_dialog(&script);
  script.tick_remember = 1;
  script.answer = mb::IDYES;
  // These 64 questions fill the table, which SetUp has emptied.
  for (int id = 1000; id < 1064; ++id) EXPECT_EQ(mb::query_yes_no(test_module(), id), mb::IDYES) << id;
  EXPECT_EQ(mb::query_yes_no(test_module(), 1064), mb::IDYES);
  EXPECT_EQ(script.calls, 65);
  // The last question that fitted is answered without a dialog, while the one after it is asked
  // again each time.
  EXPECT_EQ(mb::query_yes_no(test_module(), 1063), mb::IDYES);
  EXPECT_EQ(script.calls, 65);
  EXPECT_EQ(mb::query_yes_no(test_module(), 1064), mb::IDYES);
  EXPECT_EQ(script.calls, 66);  // the 65th was not stored
  // The dialog is shown and its answer passed on, here the scripted yes, but without the mark for
  // a stored answer.
  EXPECT_EQ(mb::ok(test_module(), 5, 1), mb::IDYES);  // full: no 0x800

  mb::mb_control_s box{};
  box.string_instance = test_module();
  box.string_id = 1064;
  EXPECT_EQ(mb::add_dsa_status(&box, 7), 0);  // remember clear: nothing stored
  box.remember = 1;
  // The call answers 7 although the table is full and nothing was kept. Only the lookup that
  // follows, with its 0, tells the difference.
  EXPECT_EQ(mb::add_dsa_status(&box, 7), 7);
  EXPECT_EQ(mb::get_dsa_status(&box), 0);
  box.string_id = 1010;
  EXPECT_EQ(mb::get_dsa_status(&box), mb::IDYES);
  // A null box is accepted and answers 0.
  EXPECT_EQ(mb::add_dsa_status(nullptr, 7), 0);
}

TEST_F(MessageBoxTest, QueryRememberChoice) {
  dialog_script script;
  use_dialog(&script);
  struct choice_case {
    int answer;
    int ticked;
    int choice;
  } cases[] = {{mb::IDYES, 1, mb::IDYES}, {mb::IDNO, 1, mb::IDNO}, {mb::IDYES, 0, 0}, {mb::IDCANCEL, 1, 99}};
  for (const choice_case& c : cases) {
    script.answer = c.answer;
    script.tick_choice = c.ticked;
    int choice = 99;
    EXPECT_EQ(mb::query_remember("keep?", &choice, 1), c.answer);
    EXPECT_EQ(choice, c.choice) << c.answer << " " << c.ticked;
  }
  // The choice may be null. The script still holds the cancel of the last case.
  EXPECT_EQ(mb::query_remember("keep?", nullptr, 0), mb::IDCANCEL);
}

TEST_F(MessageBoxTest, FailedDialog) {
  dialog_script script;
  use_dialog(&script);
  script.answer = -1;
  // The system error set by the script, 5, comes back in the low part of the result, and a
  // fallback box tells the user.
  EXPECT_EQ(mb::ok("text"), ERROR_WINDOWS_API | 5);
  EXPECT_NE(platform::ui_last_box_text().find("A serious error occurred that is preventing the \rapplicaton"),
            std::string::npos);
  uint64_t before = boxes.count();
  mb::mb_control_s box{};
  std::snprintf(box.dialog_name, 64, "%s", "MessBoxOKDlg");
  // The same holds when a box is shown directly, without a member having prepared it.
  EXPECT_EQ(mb::display_message_box(&box, 0, 0), ERROR_WINDOWS_API | 5);
  EXPECT_GT(boxes.count(), before);
  EXPECT_EQ(mb::display_message_box(nullptr, 0, 0), ERROR_PARAMETER);
}

TEST_F(MessageBoxTest, ResultFileAndPlainBoxes) {
  support::app()->flags = mb::FLAG_RESULT_FILE;
  // The flag alone is not enough: with no open file the message cannot be written, and the caller
  // learns this from ERROR_SOFT.
  EXPECT_EQ(mb::ok("no file"), ERROR_SOFT);
  EXPECT_EQ(mb::result_message("no file"), ERROR_SOFT);

  std::string name = ::testing::TempDir() + "mb_result.txt";
  HANDLE file = file::create(name.c_str(), 1);
  ASSERT_NE(file, INVALID_HANDLE_VALUE);
  support::app()->hResult = file;
  // A question cannot be asked in this mode. Its text goes to the file, without the hint, and the
  // answer is 0.
  EXPECT_EQ(mb::query_yes_no(test_module(), 1, "a"), 0);
  EXPECT_EQ(mb::internal("mutex::unlock", 3, -1), 0);
  EXPECT_EQ(mb::result_message("plain"), 0);
  file::close(file);
  // The handle is taken out of the record once it is closed, so that a later message cannot be
  // written to it.
  support::app()->hResult = INVALID_HANDLE_VALUE;
  // The file is opened as binary so that the line ends are compared as they were written.
  std::FILE* in = std::fopen(name.c_str(), "rb");
  ASSERT_NE(in, nullptr);
  char content[512] = {};
  size_t got = std::fread(content, 1, sizeof(content) - 1, in);
  std::fclose(in);
  std::remove(name.c_str());
  EXPECT_EQ(std::string(content, got),
            "Error: The path \"a\" was not found.\r\n"
            "Error: Application internal error 3 at \"mutex::unlock\".\r\n"
            "Error: plain\r\n");
  EXPECT_EQ(boxes.count(), 0u);

  support::app()->flags = mb::FLAG_PLAIN_BOX;
  // In this mode a plain box replaces the dialog, and a question gets the answer 0.
  EXPECT_EQ(mb::query_yes_no("Plain?"), 0);
  EXPECT_EQ(boxes.count(), 1u);
  EXPECT_EQ(platform::ui_last_box_text(), "Plain?");
}

TEST_F(MessageBoxTest, InternalErrorTexts) {
  struct report_case {
    const char* parameter;  // null: the form without one
    int code;
    const char* text;
  } cases[] = {
      {nullptr, -1, "Application internal error 4 at \"mutex::unlock\"."},
      {nullptr, 17, "Application internal error 4 at \"mutex::unlock\", additional code 17."},
      {nullptr, ERROR_WINDOWS_API | 5, "Application internal error 4 at \"mutex::unlock\", additional code 0xC5000005."},
      {nullptr, -2, "Application internal error 4 at \"mutex::unlock\", additional code 0xFFFFFFFE."},
      {"a.txt", -1, "Application internal error 4 with parameter \"a.txt\" at \"mutex::unlock\"."},
      {"a.txt", 0, "Application internal error 4 with parameter \"a.txt\" at \"mutex::unlock\", additional code 0."},
      {"a.txt", ERROR_PARAMETER,
       "Application internal error 4 with parameter \"a.txt\" at \"mutex::unlock\", additional code 0xC6000000."},
  };
  for (const report_case& c : cases) {
    exception_mode = 0;
    uint64_t before = boxes.count();
    // The two forms differ in whether a parameter stands before the step number.
    int result = c.parameter ? mb::internal("mutex::unlock", c.parameter, 4, c.code)
                             : mb::internal("mutex::unlock", 4, c.code);
    EXPECT_EQ(result, 0);
    EXPECT_EQ(boxes.count(), before + 1);
    EXPECT_EQ(platform::ui_last_box_text(), c.text);
    // The exception hook is told of internal errors with mode 2. It was set to 0 above, so the
    // value comes from this report.
    EXPECT_EQ(exception_mode, 2);
  }
  // A pointer as parameter is printed as a handle in hex.
  mb::internal("list::walk", reinterpret_cast<const void*>(0x1F), 2, -1);
  EXPECT_EQ(platform::ui_last_box_text(), "Application internal error 2 with parameter \"Handle 1F\" at \"list::walk\".");
  // Silent programs see nothing, but the trace log still learns of it.
  support::app()->flags = mb::FLAG_SILENT;
  exception_mode = 0;
  uint64_t before = boxes.count();
  EXPECT_EQ(mb::internal("x", 1, -1), 0);
  EXPECT_EQ(boxes.count(), before);
  EXPECT_EQ(exception_mode, 2);
}

TEST_F(MessageBoxTest, MemoryReports) {
  EXPECT_EQ(mb::memory("pool table", 8), 0);
  const std::string hint =
      "Reduce memory usage by closing programs, by increasing the Page Swap File size or by adding memory to "
      "your computer. If your computer has sufficient memory, this may be an internal error that should be "
      "directed to technical support.";
  EXPECT_EQ(platform::ui_last_box_text(),
            "There is insufficient memory to complete the operation\r\r\"pool table\" code 8.\n" + hint);
  // The form meant for users leaves out the name and the code and adds a remark about the data
  // set.
  EXPECT_EQ(mb::memory_user("pool table", 8), 0);
  EXPECT_EQ(platform::ui_last_box_text(),
            "There is insufficient memory to complete the operation.\n" + hint +
                "\r\rIt is also possible that the data set is too large.");
  // Lack of memory is not an internal error, so the exception hook is not called.
  EXPECT_EQ(exception_mode, 0);
  EXPECT_EQ(boxes.count(), 2u);
}

TEST_F(MessageBoxTest, BetaMessagesAndNotices) {
  support::app()->adm_flag = 1;
  // With this flag set the notice is left out and the answer is 0, not IDOK.
  EXPECT_EQ(mb::beta_message("Export", 0), 0);
  EXPECT_EQ(boxes.count(), 0u);
  support::app()->adm_flag = 0;
  EXPECT_EQ(mb::beta_message("Export", 0), mb::IDOK);
  EXPECT_EQ(platform::ui_last_box_text().substr(0, 59), "Export is not functional in this beta release of the softwa");
  // The second argument chooses between not functional and partially functional.
  EXPECT_EQ(mb::beta_message("Import", 1), mb::IDOK);
  EXPECT_EQ(platform::ui_last_box_text().substr(0, 35), "Import is only partially functional");

  mb::halt("stop %d", 1);
  EXPECT_EQ(platform::ui_last_box_text(), "stop 1");
  mb::printf("note %s", "two");
  EXPECT_EQ(platform::ui_last_box_text(), "note two");
  // The text is cut at 4095 characters instead of running past its buffer.
  mb::text_box(0, nullptr, "%s", std::string(5000, 'z').c_str());
  EXPECT_EQ(platform::ui_last_box_text().size(), 4095u);
  EXPECT_EQ(boxes.count(), 5u);
}

TEST_F(MessageBoxTest, ApplicationLogNotes) {
  // SetUp clears the log's name, so the notes have to be turned on by giving one.
  std::snprintf(support::app()->fnLog, APP_PATH_SIZE, "%s", "app.log");
  dialog_script script;
  use_dialog(&script);
  script.answer = mb::IDNO;
  // With log_flags at 0 the question is framed by message lines: an empty one before it and the
  // answer after it. With 1 the answer is printed on an indented line instead.
  mb::query_yes_no("Sure?", "Q");
  support::app()->log_flags = 1;
  script.answer = mb::IDYES;
  mb::query_yes_no("Again?", "X");
  // 0x55 is no known button, so the number itself, 85, goes to the wrap-up hook. A box without a
  // type letter is logged with a blank between the brackets.
  script.answer = 0x55;
  mb::ok("odd");
  EXPECT_EQ(lines, (std::vector<std::string>{"message:", "print:    MessageBox: [Q] Sure? - ", "message:No",
                                             "print:    MessageBox: [X] Again? - ", "print:        Result: Yes",
                                             "print:    MessageBox: [ ] odd - ", "wrap:85"}));
}

// The message handler is a plain function, so what it sees is left in these variables. Text and
// hint are copied at once, because the box is reused for later messages.
std::string posted_text, posted_hint;
mb::mb_control_s* posted_box = nullptr;
int posted_count = 0;
LRESULT take_posted(HWND, UINT message, WPARAM, LPARAM lparam, bool posted) {
  if (message == mb::WM_POST_MESSAGE_BOX_FOR_THREAD && posted) {
    posted_box = reinterpret_cast<mb::mb_control_s*>(lparam);
    posted_text = posted_box->text;
    posted_hint = posted_box->hint ? posted_box->hint : "";
    ++posted_count;
  }
  return 0;
}

TEST_F(MessageBoxTest, WorkerThreadBoxesGoToTheFrame) {
  // The test's own thread takes the part of the main thread, so a box from another thread counts
  // as a worker's. The frame handle is a made-up number that only the handler below gets to see.
  support::app()->dwMainThreadID = platform::window_thread_id();
  support::app()->hwFrame = reinterpret_cast<HWND>(0x1234);
  // The old handler is kept and put back at the end, since it is not part of the record that
  // TearDown restores.
  platform::message_handler before = platform::set_message_handler(&take_posted);
  posted_count = 0;
  int answers[3] = {-5, -5, -5};
  // The worker is joined before the answer is read. The steps therefore run strictly one after
  // another, and the shared variables need no lock.
  auto on_worker = [](auto ask) {
    int answer = -5;
    std::thread worker([&] { answer = ask(); });
    worker.join();
    return answer;
  };
  // The worker does not wait for the frame, so it gets 0 and not the button that is pressed later.
  answers[0] = on_worker([] { return mb::ok("From a worker", "I", nullptr, "with a hint"); });
  EXPECT_EQ(posted_count, 1);
  EXPECT_EQ(posted_text, "From a worker");
  EXPECT_EQ(posted_hint, "with a hint");
  // Until the frame has shown the first, a second is shown on its own thread.
  uint64_t shown = boxes.count();
  answers[1] = on_worker([] { return mb::ok("Second", "I"); });
  EXPECT_EQ(posted_count, 1);
  EXPECT_EQ(boxes.count(), shown + 1);
  // The frame shows the posted box; the buffer is free again.
  EXPECT_EQ(mb::display_message_box(posted_box, 1, 1), mb::IDOK);
  EXPECT_EQ(platform::ui_last_box_text(), "From a worker\nwith a hint");
  answers[2] = on_worker([] { return mb::ok_cancel("Third"); });
  EXPECT_EQ(posted_count, 2);
  // The box is posted as well, and the call that shows it gives the ok-cancel answer without a
  // dialog, 0.
  EXPECT_EQ(mb::display_message_box(posted_box, 1, 1), 0);
  // Questions are shown on the worker itself.
  EXPECT_EQ(on_worker([] { return mb::query_yes_no("Asked on the worker"); }), 0);
  EXPECT_EQ(posted_count, 2);
  EXPECT_EQ(platform::ui_last_box_text(), "Asked on the worker");
  platform::set_message_handler(before);
  EXPECT_EQ(answers[0], 0);
  // The second box was shown on the worker's own thread, so its caller did get the real answer.
  EXPECT_EQ(answers[1], mb::IDOK);
  EXPECT_EQ(answers[2], 0);
}

}  // namespace
