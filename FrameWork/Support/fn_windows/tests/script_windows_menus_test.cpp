// The menu functions of scripts over a loaded function table: look-ups by
// code and index, functions added by scripts, popups tracked by keys the
// script posts to the frame first, substitutes, a script dialog's menu bar,
// and the answers of a program without a table or a frame.
#include <cstdlib>
#include <cstring>
#include <map>
#include <string>

#include <gtest/gtest.h>

#include "FrameWork/Support/core/app_record.h"
#include "FrameWork/Support/core/string_pool.h"
#include "FrameWork/Support/core/string_table.h"
#include "FrameWork/Support/script/script.h"
#include "FrameWork/Support/ui/menu_support.h"
#include "Platform/user_interface.h"
#include "Platform/win/dialog.h"
#include "Platform/win/menu.h"
#include "Platform/win/message.h"
#include "Platform/win/tests/posted_messages.h"
#include "Platform/win/window.h"

namespace {

using namespace win;

// An arbitrary value that only has to be the same where the string table is registered and where
// the functions are loaded.
HINSTANCE const test_module = reinterpret_cast<HINSTANCE>(0x6D3E1);
std::map<int, std::string> entries;
// The pointer given out belongs to the map and holds only until that entry changes. Ids without an
// entry give null.
const char* read_entry(int id) {
  auto it = entries.find(id);
  return it == entries.end() ? nullptr : it->second.c_str();
}

// The frame only has to exist as the owner of popups and the target of posted keys, so every
// message gets the default answer.
LRESULT frame_proc(HWND hwnd, UINT message, WPARAM wparam, LPARAM lparam) {
  return DefWindowProcA(hwnd, message, wparam, lparam);
}

// Closes a popup that the posted keys left open, so a wrong choice ends as a failed test and not
// as one that hangs.
void end_menu_watchdog(HWND, UINT, UINT_PTR, DWORD) { EndMenu(); }

// Scripts reach the function table and the frame through the global app record. Each test
// therefore gets its own table and frame, puts them in the record and restores the record
// afterwards. The scripts print their answers, and a test compares that text as a whole.
class ScriptMenus : public ::testing::Test {
 protected:
  // Done once for the whole suite, since a window class can be registered only once under its
  // name.
  static void SetUpTestSuite() {
    setenv("QT_QPA_PLATFORM", "offscreen", 0);
    WNDCLASSEXA wc{};
    wc.cbSize = sizeof wc;
    wc.lpfnWndProc = frame_proc;
    wc.lpszClassName = "script_menus_frame";
    RegisterClassExA(&wc);
  }
  void SetUp() override {
    // Copied before anything is changed, so TearDown can put back the record as it was.
    saved = *support::app();
    platform::ui_set_quiet(true);
    support::register_string_table(test_module, read_entry);
    // Fields are separated by bars: the function code comes first, the menu text sixth, then the
    // ribbon text and the short description. The entries must be in place before load_functions
    // reads them below. The four functions get the indexes 0 to 3 in the order of their ids.
    entries = {
        {11100, "FILE_OPEN|||File||&Open|Open file|Opens|<B>Open</B> a file"},
        {11101, "FILE_SAVE|||File||&Save|||Saves a file"},
        {11102, "FILE_DRAFT|||File||Draft||[TBD]|"},
        {11300, "TOOLS_POPUP|||Tools||&Tools|||"},
    };
    menu = std::make_unique<menu_support>();
    menu->load_functions(test_module, 10000, 20000, 1);
    frame = CreateWindowExA(0, "script_menus_frame", "", 0, 0, 0, 300, 200, HWND_MESSAGE, nullptr, nullptr, nullptr);
    // The low two flags start as zero whatever ran before.
    support::app()->flags &= ~uint64_t{0x3};
    support::app()->hResult = INVALID_HANDLE_VALUE;
    support::app()->hwFrame = frame;
    support::app()->menu = menu.get();
    watchdog = SetTimer(nullptr, 0, 3000, end_menu_watchdog);
  }
  void TearDown() override {
    // The timer and the frame go first, and the record is restored before the table is deleted, so
    // it never points at a deleted table.
    KillTimer(nullptr, watchdog);
    DestroyWindow(frame);
    // Keys a popup did not use would otherwise still be queued and could choose in the next test's
    // popup.
    win_testing::drop_posted_messages();
    *support::app() = saved;
    menu.reset();
  }

  // Runs a script's main() and gives what it printed.
  static std::string run(const std::string& body) {
    // The body is wrapped in main(), so it can hold statements only. A script with functions of
    // its own has to be run without this helper.
    std::string source = "int main() {\n" + body + "\nreturn 0;\n}\n";
    ::testing::internal::CaptureStdout();
    {
      // The script object is gone before the captured text is fetched, so anything printed while
      // it ends is included.
      script object;
      xStringPool pool{"test source"};
      pool.append_string(source.c_str(), static_cast<int>(source.size()));
      sl_run_s request{};
      std::strcpy(request.run_name, "CommandLine");
      request.file_name = "/tmp/script_menus_test.cx";
      // The source is handed over in the pool, which must outlive the run; the test writes no file
      // under that name.
      request.source = &pool;
      object.run(&request);
    }
    return ::testing::internal::GetCapturedStdout();
  }

  dll_control_s saved{};
  std::unique_ptr<menu_support> menu;
  HWND frame = nullptr;
  UINT_PTR watchdog = 0;
};

TEST_F(ScriptMenus, LookUpsByCodeAndIndex) {
  // Each line prints a result and its last error in one printf, so the expected text depends on
  // the arguments being worked out from left to right.
  std::string out = run(R"(
    printf("id %d index %d;", MenuFindFunctionID("FILE_OPEN"), MenuFindFunctionIndex("FILE_SAVE"));
    printf("case %d %08X;", MenuFindFunctionID("file_open"), GetLastError());
    printf("empty '%s' %08X;", MenuGetDescription(""), GetLastError());
    printf("names '%s' '%s' '%s';", MenuGetMenuName("FILE_OPEN"), MenuGetMenuName(1), MenuGetRibbonName("FILE_OPEN"));
    printf("codes '%s' '%s' %08X;", MenuGetFunctionCode(1), MenuGetFunctionCode(9), GetLastError());
    printf("id by index %d, missing %d %08X;", MenuGetFunctionID(0), MenuGetFunctionID("NONE"), GetLastError());
    handle none;
    none = MenuGetBitmap(0, 4);
    printf("which 4: %08X;", GetLastError());
  )");
  // Codes are matched with regard to case, so file_open is not found. An unknown code gives
  // 81000000, while an empty code and an index past the last function give 87000000.
  EXPECT_EQ(out,
            "id 11100 index 1;case -1 81000000;empty '' 87000000;names '&Open' '&Save' 'Open file';"
            "codes 'FILE_SAVE' '' 87000000;id by index 11100, missing -1 81000000;which 4: 87000002;");
}

TEST_F(ScriptMenus, PropertiesAndTheTableLeaveOutUndecidedFunctions) {
  std::string out = run(R"(
    string p[], t[][];
    p = MenuGetFunctionProperties("FILE_OPEN");
    printf("%s|%s|%s|%s|%s|%s;", p["FunctionID"], p["FunctionCode"], p["PassToCode"], p["MenuEntryText"],
           p["ShortDescription"], p["SmallIconHandle"]);
    t = MenuEnumerateFunctions();
    printf("rows %d, last '%s';", ArrayGetAxisDepth(t), t[ArrayGetAxisDepth(t) - 1]["FunctionCode"]);
  )");
  // FILE_DRAFT, whose short description is [TBD], is left out: four functions are loaded and three
  // rows come back.
  EXPECT_EQ(out, "11100|FILE_OPEN|0x00000000|&Open|Opens|0x0;rows 3, last 'TOOLS_POPUP';");
}

TEST_F(ScriptMenus, AddedFunctionsTakeTheNextIds) {
  // The new functions take the indexes 4 and 5 behind the four loaded ones, FILE_DRAFT included,
  // so the keyed one is looked up at 5.
  std::string out = run(R"(
    string k[];
    int r;
    r = MenuAddFunction("MY_FUNC", "My function", "Does mine");
    printf("added %d as %d;", r, MenuFindFunctionID("MY_FUNC"));
    r = MenuAddFunction("MY_FUNC", "Again", "");
    printf("again %08X %08X '%s';", r, GetLastError(), GetLastErrorMessage());
    k["Code"] = "A23456789B123456789C123456789D123456789E123456789F123456789";
    k["MenuText"] = "Keyed";
    r = MenuAddFunction(k);
    printf("keyed %d '%s' '%s' '%s';", r, MenuGetFunctionCode(MenuFindFunctionIndex(MenuGetFunctionCode(5))),
           MenuGetBitmapName(5), MenuGetMenuName(5));
    k["Code"] = "";
    printf("no code %08X %08X '%s';", MenuAddFunction(k), GetLastError(), GetLastErrorMessage());
  )");
  // The refused duplicate uses up no id, so the keyed function gets 17003 right after 17002. Its
  // code of 59 characters is cut to 47. A refusal returns -1, printed as FFFFFFFF.
  EXPECT_EQ(out,
            "added 17002 as 17002;again FFFFFFFF 87000002 'Function Code Exists';"
            "keyed 17003 'A23456789B123456789C123456789D123456789E1234567' 'extension_default' 'Keyed';"
            "no code FFFFFFFF 87000001 'Function Code Required';");
}

// Keys posted to the frame before the popup opens choose in it: positions
// count every element, separators and popup lines included.
TEST_F(ScriptMenus, PopupsReturnTheChoiceThePostedKeysMake) {
  // Message 0x0100 is a key press, and the keys must be posted first because the tracking call
  // returns only when the popup closes. Down goes to Item A, Down again passes the separator to
  // Sub, Right opens it, and Enter takes Item E. That is position 4, with the separator, the popup
  // line and the grey item counted.
  std::string out = run(R"(
    string items[6], codes[3];
    handle frame;
    frame = GetApplicationFrameWindow();
    items[0] = "Item A";
    items[1] = "separator";
    items[2] = "popup Sub";
    items[3] = "-Grey";
    items[4] = "Item E";
    items[5] = "endpopup";
    PostMessage(frame, 0x0100, 0x28, 0);
    PostMessage(frame, 0x0100, 0x28, 0);
    PostMessage(frame, 0x0100, 0x27, 0);
    PostMessage(frame, 0x0100, 0x0D, 0);
    printf("ad hoc %d %08X;", MenuTrackAdHocPopup(items, 10, 10), GetLastError());
    codes[0] = "FILE_OPEN";
    codes[1] = "SEPARATOR";
    codes[2] = "FILE_SAVE";
    PostMessage(frame, 0x0100, 0x26, 0);
    PostMessage(frame, 0x0100, 0x0D, 0);
    printf("chosen '%s';", MenuTrackPopup(codes, 10, 10));
    PostMessage(frame, 0x0100, 0x1B, 0);
    printf("escape '%s' %08X;", MenuTrackPopup(codes, 10, 10), GetLastError());
    codes[1] = "FILE_NONE";
    printf("missing '%s' %08X '%s';", MenuTrackPopup(codes, 10, 10), GetLastError(), GetLastErrorMessage());
    items[5] = "endpopup";
    items[0] = "endpopup";
    printf("unbalanced %d %08X;", MenuTrackAdHocPopup(items, 10, 10), GetLastError());
  )");
  // Up in a fresh popup goes to the last entry, FILE_SAVE. Escape gives an empty code with
  // 82000000. No keys are posted for the last two calls: an unknown code, or an endpopup with no
  // popup before it, must fail without waiting for a choice.
  EXPECT_EQ(out,
            "ad hoc 4 00000000;chosen 'FILE_SAVE';escape '' 82000000;missing '' 81000001 'Function 'FILE_NONE' not found.';"
            "unbalanced -1 83000000;");
}

TEST_F(ScriptMenus, SubstitutePopupsByName) {
  // A call with a list sets the substitute and one with the name alone removes it, so a second
  // removal finds nothing and gives 81000000. A name of 70 characters is too long, and an array of
  // 200 elements is too many although only two are filled.
  std::string out = run(R"(
    string codes[2], big[200];
    codes[0] = "FILE_OPEN";
    codes[1] = "popup TOOLS_POPUP";
    printf("set %08X;", MenuReplacePopup("EditPopup", codes));
    printf("removed %08X, again %08X;", MenuReplacePopup("EditPopup"), MenuReplacePopup("EditPopup"));
    printf("long %08X;", MenuReplacePopup("N123456789N123456789N123456789N123456789N123456789N123456789N123456789", codes));
    big[0] = "FILE_OPEN";
    big[199] = "FILE_SAVE";
    printf("too many '%s' %08X;", MenuReplacePopup("Big", big), GetLastError());
  )");
  EXPECT_EQ(out, "set 00000000;removed 00000000, again 81000000;long 83000000;too many '' 83000000;");
  // The table itself agrees with what the script was told: the name is gone.
  EXPECT_EQ(menu->find_substitute_menu("EditPopup"), ERROR_EOD);
}

TEST_F(ScriptMenus, WithoutATableOrAFrame) {
  // Only the record loses its pointers. The fixture keeps the table and the frame, and TearDown
  // still cleans them up.
  support::app()->menu = nullptr;
  support::app()->hwFrame = nullptr;
  std::string out = run(R"(
    string items[1];
    items[0] = "One";
    printf("%08X %08X;", MenuFindFunctionID("FILE_OPEN"), GetLastError());
    printf("%d %08X '%s';", MenuTrackAdHocPopup(items, 0, 0), GetLastError(), GetLastErrorMessage());
    printf("%08X %08X;", MenuAddFunction("X", "Y", "Z"), GetLastError());
    printf("outside a dialog %08X;", DialogSetMenu(items));
    printf("frame %d;", IsValidHandle(GetApplicationFrameWindow()));
  )");
  // The menu functions fail with 86000000 for the absent table, but DialogSetMenu reports that no
  // dialog is running, 8A000000, which shows that this is checked first.
  EXPECT_EQ(out,
            "FFFFFFFF 86000000;-1 86000000 'Interal menu class not setup';FFFFFFFF 86000000;"
            "outside a dialog 8A000000;frame 0;");
}

// The dialog's menu bar, looked at by the test while the dialog runs.
struct bar_seen {
  // Stays -1 when the dialog was never looked at or had no menu bar, so neither can pass for an
  // empty bar.
  int items = -1;
  UINT first_id = 0;
  int ticks = 0;
};
// Global because a timer callback gets no pointer of the test's own.
bar_seen seen;

void look_at_bar(HWND, UINT, UINT_PTR, DWORD) {
  HWND dialog = FindWindowA(nullptr, "Menu bar test");
  // The timer may fire before the dialog is there; such a tick is not counted.
  if (dialog == nullptr) return;
  // Only the first look is kept, but every tick posts OK, so the dialog is told again to close if
  // the first message did not do it.
  if (++seen.ticks == 1) {
    HMENU bar = GetMenu(dialog);
    seen.items = bar ? GetMenuItemCount(bar) : -1;
    seen.first_id = bar ? GetMenuItemID(bar, 0) : 0;
  }
  // Posted and not sent, so the dialog's own loop handles it after this callback has returned.
  PostMessageA(dialog, WM_COMMAND, IDOK, 0);
}

TEST_F(ScriptMenus, DialogMenuBarFromFunctionCodes) {
  // A dialog owned by the message-only frame would be out of the test's
  // sight: this one stands alone.
  support::app()->hwFrame = nullptr;
  seen = bar_seen{};
  // Set before the script starts, because DialogBox does not return until the dialog closes. The
  // dialog's message loop is what lets the timer fire.
  UINT_PTR timer = SetTimer(nullptr, 0, 50, look_at_bar);
  ::testing::internal::CaptureStdout();
  {
    // This source is run directly, since the resource block and m_load have to stand beside main()
    // and not inside it. The prefix m_ given to DialogBox connects the dialog with m_load, which
    // sets the menu bar.
    const char* source = R"(#beginresource
IDD_M DIALOGEX 0, 0, 160, 40
CAPTION "Menu bar test"
STYLE DS_MODALFRAME | WS_POPUP | WS_CAPTION | WS_SYSMENU
BEGIN
  DEFPUSHBUTTON "OK", IDOK, 10, 20, 50, 14
END
#endresource
int m_load() {
  string codes[3];
  codes[0] = "FILE_OPEN";
  codes[1] = "separator";
  codes[2] = "FILE_SAVE";
  printf("menu %d;", DialogSetMenu(codes));
  codes[0] = "FILE_NONE";
  printf("missing %08X '%s';", DialogSetMenu(codes), GetLastErrorMessage());
  return 0;
}
int main() {
  DialogBox("IDD_M", "m_");
  return 0;
}
)";
    script object;
    xStringPool pool{"test source"};
    pool.append_string(source, static_cast<int>(std::strlen(source)));
    sl_run_s request{};
    std::strcpy(request.run_name, "CommandLine");
    request.file_name = "/tmp/script_menus_dialog_test.cx";
    request.source = &pool;
    object.run(&request);
  }
  std::string out = ::testing::internal::GetCapturedStdout();
  // Stopped before the checks, so the callback does not go on looking for the dialog in later
  // tests.
  KillTimer(nullptr, timer);
  // DialogSetMenu returns its error code directly, 0 for the first list and 81000000 for the one
  // with an unknown function.
  EXPECT_EQ(out, "menu 0;missing 81000000 'Function 'FILE_NONE' not found.';");
  EXPECT_EQ(seen.items, 3) << "the first bar stays when the second list fails";
  // The menu items carry the ids of the function table, so the first one is FILE_OPEN's 11100; the
  // separator counts as one of the three items.
  EXPECT_EQ(seen.first_id, 11100u);
}

}  // namespace
