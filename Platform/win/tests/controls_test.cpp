// The standard controls driven through their messages, as a dialog drives
// them and as a user does with clicks and keys; notifications are read back
// from a recording parent window.
#include "Platform/win/controls.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "Platform/win/controls_detail.h"
#include "Platform/win/input.h"
#include "Platform/win/message.h"
#include "Platform/win/window.h"

using namespace win;

namespace {

// One record shape serves three kinds of message, so the last two fields depend on the first. For
// WM_COMMAND the detail is the control's handle, for WM_NOTIFY a value picked by the notification
// code, for scroll messages the position.
struct notice {
  UINT message;
  int id;
  UINT code;
  LPARAM detail;
};
// Global because a window procedure is a plain function and can't reach the test fixture. Notices
// stand in order of arrival, and several tests rely on that order by index.
std::vector<notice> notices;
LRESULT notify_answer = 0;  // what the parent answers to WM_NOTIFY

// Records what the controls report and changes nothing in reply: it never moves a thumb or sets a
// check mark. Tests that expect a control to stay put until its parent acts depend on this.
LRESULT parent_proc(HWND hwnd, UINT message, WPARAM wparam, LPARAM lparam) {
  switch (message) {
    case WM_COMMAND: notices.push_back({message, LOWORD(wparam), HIWORD(wparam), lparam}); return 0;
    case WM_NOTIFY: {
      auto* header = reinterpret_cast<NMHDR*>(lparam);
      // The structure behind lparam is only good while the message is being handled, so the wanted
      // value is copied out now. Codes not listed below, such as the tab notices, keep 0.
      LPARAM detail = 0;
      // The code must be known before the cast: each control extends NMHDR with its own fields.
      if (header->code == UDN_DELTAPOS) detail = reinterpret_cast<NMUPDOWN*>(lparam)->iDelta;
      if (header->code == DTN_DATETIMECHANGE) detail = reinterpret_cast<NMDATETIMECHANGE*>(lparam)->dwFlags;
      if (header->code == IPN_FIELDCHANGED) detail = reinterpret_cast<NMIPADDRESS*>(lparam)->iValue;
      notices.push_back({message, static_cast<int>(header->idFrom), header->code, detail});
      // The same answer goes to every WM_NOTIFY. It matters for the ones that ask, UDN_DELTAPOS
      // and TCN_SELCHANGING, where nonzero refuses the change.
      return notify_answer;
    }
    case WM_HSCROLL:
    // Scroll messages carry the control's handle instead of its id, so the id is looked up. The
    // position is an unsigned 16-bit word and means something only with the thumb codes.
    case WM_VSCROLL: notices.push_back({message, GetDlgCtrlID(reinterpret_cast<HWND>(lparam)), LOWORD(wparam), HIWORD(wparam)}); return 0;
    default: return DefWindowProcA(hwnd, message, wparam, lparam);
  }
}

// Filters by message but not by control, so a test with several controls gets their codes mixed in
// order of arrival.
std::vector<UINT> codes(UINT message) {
  std::vector<UINT> out;
  for (const auto& n : notices)
    if (n.message == message) out.push_back(n.code);
  return out;
}

class ControlsTest : public ::testing::Test {
 protected:
  // The class is registered once and outlives the single tests; each test makes its own window of
  // it.
  static void SetUpTestSuite() {
    WNDCLASSEXA wc{};
    wc.cbSize = sizeof wc;
    wc.lpfnWndProc = parent_proc;
    wc.lpszClassName = "controls_test_parent";
    RegisterClassExA(&wc);
  }
  void SetUp() override {
    // Both globals outlive a test, and one test ends with the answer still at 1, so they are reset
    // here before any window exists.
    notices.clear();
    notify_answer = 0;
    // A message-only window receives messages but is never shown. The fatal assertion below keeps
    // the test body from running without a parent.
    dialog = CreateWindowExA(0, "controls_test_parent", "", 0, 0, 0, 400, 300, HWND_MESSAGE, nullptr, nullptr, nullptr);
    ASSERT_NE(dialog, nullptr);
  }
  // Destroying the parent destroys its child windows too, which is why tests leave their controls
  // alone.
  void TearDown() override { DestroyWindow(dialog); }
  // For a child window the menu argument carries the control id. Controls become siblings in the
  // order they are made, which decides the radio button groups. The check isn't fatal because a
  // fatal one can't be used in a function that returns a value.
  HWND make(const char* cls, DWORD style, int id, const char* text = "", int width = 120, int height = 24) {
    HWND hwnd = CreateWindowExA(0, cls, text, WS_CHILD | WS_VISIBLE | style, 10, 10, width, height, dialog,
                                reinterpret_cast<HMENU>(static_cast<intptr_t>(id)), nullptr, nullptr);
    EXPECT_NE(hwnd, nullptr) << cls;
    return hwnd;
  }
  // SendMessage returns only after the control has handled the message, including what it sends to
  // the parent meanwhile. Notices can therefore be read on the next line with no message loop.
  static LRESULT send(HWND hwnd, UINT message, WPARAM wparam = 0, LPARAM lparam = 0) {
    return SendMessageA(hwnd, message, wparam, lparam);
  }
  static LRESULT send_text(HWND hwnd, UINT message, WPARAM wparam, const char* text) {
    return SendMessageA(hwnd, message, wparam, reinterpret_cast<LPARAM>(text));
  }
  // Reads through the ANSI call, so characters outside the code page come back as question marks,
  // and text is cut at 255 bytes.
  static std::string text_of(HWND hwnd) {
    char buffer[256];
    GetWindowTextA(hwnd, buffer, sizeof buffer);
    return buffer;
  }
  HWND dialog = nullptr;
};

TEST_F(ControlsTest, ClassNamesIgnoreCaseAndRegisterOnFirstUse) {
  // The names are spelled in mixed case on purpose, and nothing registers the classes beforehand.
  for (const char* name : {"BUTTON", "edit", "Static", "LISTBOX", "combobox", "scrollbar", "MSCTLS_TRACKBAR32",
                           "msctls_updown32", "msctls_progress32", "SysTabControl32", "SysDateTimePick32",
                           "SysIPAddress32"}) {
    HWND hwnd = make(name, 0, 1);
    char cls[64];
    EXPECT_GT(GetClassNameA(hwnd, cls, sizeof cls), 0) << name;
    DestroyWindow(hwnd);
  }
}

TEST_F(ControlsTest, ListSearchesWrapFromTheItemAfterTheStart) {
  HWND list = make(WC_LISTBOX, LBS_NOTIFY, 7);
  for (const char* item : {"alpha", "beta", "Alphabet", "gamma", "alpha"}) send_text(list, LB_ADDSTRING, 0, item);
  // The start is the item before the first one compared, so -1 begins at item 0. With start 0 and
  // the prefix "alph", item 1 "beta" fails and item 2 "Alphabet" matches, so the answer is 2
  // although item 0 would match too. "alph" finds nothing as an exact search because the whole
  // text must agree.
  struct { UINT message; int start; const char* text; LRESULT found; } cases[] = {
      {LB_FINDSTRINGEXACT, -1, "ALPHA", 0},   // case ignored, whole list from the top
      {LB_FINDSTRINGEXACT, 0, "alpha", 4},    // starts after item 0 and reaches it last
      {LB_FINDSTRINGEXACT, 4, "alpha", 0},    // wraps to the top
      {LB_FINDSTRINGEXACT, 99, "beta", 1},    // a start past the end searches everything
      {LB_FINDSTRING, 0, "alph", 2},          // prefix search
      {LB_FINDSTRINGEXACT, -1, "alph", LB_ERR},
      {LB_FINDSTRING, -1, "delta", LB_ERR},
  };
  for (const auto& c : cases)
    EXPECT_EQ(send_text(list, c.message, static_cast<WPARAM>(c.start), c.text), c.found) << c.text << " from " << c.start;
}

TEST_F(ControlsTest, ListSelectionFollowsInsertsAndDeletes) {
  HWND list = make(WC_LISTBOX, LBS_NOTIFY, 7);
  for (const char* item : {"a", "b", "c"}) send_text(list, LB_ADDSTRING, 0, item);
  EXPECT_EQ(send(list, LB_GETCURSEL), LB_ERR);
  EXPECT_EQ(send(list, LB_SETCURSEL, 1), 1);
  // The list is now first, a, b, c. The selection belongs to the item, not to the index, so it
  // moves from 1 to 2.
  EXPECT_EQ(send_text(list, LB_INSERTSTRING, 0, "first"), 0);
  EXPECT_EQ(send(list, LB_GETCURSEL), 2);  // still "b"
  // Position 9 lies past the end and is refused without adding anything; the next insert at -1
  // appends and so gets index 4.
  EXPECT_EQ(send_text(list, LB_INSERTSTRING, 9, "far"), LB_ERR);
  EXPECT_EQ(send_text(list, LB_INSERTSTRING, static_cast<WPARAM>(-1), "last"), 4);
  // The reply is the number of items left: five less one. What remains is first, a, c, last, so
  // index 4 is now out of range and index 3 is "last".
  EXPECT_EQ(send(list, LB_DELETESTRING, 2), 4);  // the selected item goes, and the selection with it
  EXPECT_EQ(send(list, LB_GETCURSEL), LB_ERR);
  EXPECT_EQ(send(list, LB_DELETESTRING, 4), LB_ERR);
  EXPECT_EQ(send(list, LB_SETCURSEL, 7), LB_ERR);
  char text[16];
  // The reply is the length without the terminating null.
  EXPECT_EQ(send(list, LB_GETTEXT, 3, reinterpret_cast<LPARAM>(text)), 4);
  EXPECT_STREQ(text, "last");
  EXPECT_EQ(send(list, LB_GETTEXTLEN, 5), LB_ERR);
  EXPECT_TRUE(codes(WM_COMMAND).empty());  // programs changing the list hear nothing
}

TEST_F(ControlsTest, SortedListsKeepOrderWithoutCase) {
  HWND list = make(WC_LISTBOX, LBS_SORT, 7);
  for (const char* item : {"pear", "Apple", "banana", "apple"}) send_text(list, LB_ADDSTRING, 0, item);
  std::vector<std::string> order;
  char text[16];
  for (int i = 0; i < 4; ++i) {
    // Items are read by position, so this is the list's order and not the order of adding: "pear"
    // went in first and comes out last. The two spellings of apple end up next to each other.
    send(list, LB_GETTEXT, i, reinterpret_cast<LPARAM>(text));
    order.push_back(text);
  }
  EXPECT_EQ(order, (std::vector<std::string>{"Apple", "apple", "banana", "pear"}));
}

TEST_F(ControlsTest, MultipleSelectionLists) {
  HWND list = make(WC_LISTBOX, LBS_MULTIPLESEL, 7);
  HWND single = make(WC_LISTBOX, 0, 8);
  for (const char* item : {"a", "b", "c", "d"}) {
    send_text(list, LB_ADDSTRING, 0, item);
    send_text(single, LB_ADDSTRING, 0, item);
  }
  // A reply of 0 means success here, not a count; failure is LB_ERR.
  EXPECT_EQ(send(list, LB_SETSEL, TRUE, 1), 0);
  EXPECT_EQ(send(list, LB_SETSEL, TRUE, 3), 0);
  EXPECT_EQ(send(list, LB_GETSELCOUNT), 2);
  int items[4] = {};
  // The first argument is the room in the array. Indexes are written in ascending order and the
  // reply is how many were written.
  EXPECT_EQ(send(list, LB_GETSELITEMS, 4, reinterpret_cast<LPARAM>(items)), 2);
  EXPECT_EQ(items[0], 1);
  EXPECT_EQ(items[1], 3);
  EXPECT_EQ(send(list, LB_GETSEL, 3), 1);
  // Index -1 addresses all items at once, so FALSE clears the whole selection.
  EXPECT_EQ(send(list, LB_SETSEL, FALSE, -1), 0);
  EXPECT_EQ(send(list, LB_GETSELCOUNT), 0);
  EXPECT_EQ(send(list, LB_SETCURSEL, 1), LB_ERR);  // only single-selection lists
  EXPECT_EQ(send(single, LB_GETSELCOUNT), LB_ERR);
  EXPECT_EQ(send(single, LB_SETSEL, TRUE, 1), LB_ERR);
}

TEST_F(ControlsTest, ClicksAndKeysSelectAndNotify) {
  HWND list = make(WC_LISTBOX, LBS_NOTIFY, 7, "", 100, 100);
  for (const char* item : {"a", "b", "c"}) send_text(list, LB_ADDSTRING, 0, item);
  // The row height is asked for, not assumed. A click at that height plus 2 lands two pixels into
  // the second row, which is item 1.
  int height = static_cast<int>(send(list, LB_GETITEMHEIGHT));
  send(list, WM_LBUTTONDOWN, MK_LBUTTON, MAKELPARAM(5, height + 2));
  EXPECT_EQ(send(list, LB_GETCURSEL), 1);
  send(list, WM_KEYDOWN, VK_DOWN);
  send(list, WM_KEYDOWN, VK_DOWN);  // already at the end: no change, no notice
  EXPECT_EQ(send(list, LB_GETCURSEL), 2);
  // The click brings the focus notice first and then the change to item 1; the first Down brings
  // the change to item 2. Changes made by the user are reported, those made by messages such as
  // LB_SETCURSEL are not.
  EXPECT_EQ(codes(WM_COMMAND), (std::vector<UINT>{LBN_SETFOCUS, LBN_SELCHANGE, LBN_SELCHANGE}));
}

TEST_F(ControlsTest, ComboSelectionSetsTheEditText) {
  HWND combo = make(WC_COMBOBOX, CBS_DROPDOWN, 9);
  for (const char* item : {"one", "two", "three"}) send_text(combo, CB_ADDSTRING, 0, item);
  EXPECT_EQ(send(combo, CB_SETCURSEL, 1), 1);
  EXPECT_EQ(text_of(combo), "two");
  // Index -1 clears the selection and still answers CB_ERR, so the reply can't tell this from a
  // failure; the emptied text shows that it worked.
  EXPECT_EQ(send(combo, CB_SETCURSEL, static_cast<WPARAM>(-1)), CB_ERR);
  EXPECT_EQ(text_of(combo), "");
  EXPECT_EQ(send(combo, CB_SETCURSEL, 5), CB_ERR);
  EXPECT_EQ(send(combo, CB_GETCURSEL), CB_ERR);
  // The search runs from the top by prefix: "two" doesn't start with "th", so the first match is
  // item 2.
  EXPECT_EQ(send_text(combo, CB_SELECTSTRING, static_cast<WPARAM>(-1), "th"), 2);
  EXPECT_EQ(text_of(combo), "three");
  EXPECT_TRUE(codes(WM_COMMAND).empty());

  COMBOBOXINFO info{};
  // The size must be the structure's own; any other value makes the call fail.
  info.cbSize = 40;
  EXPECT_FALSE(GetComboBoxInfo(combo, &info));
  info.cbSize = sizeof info;
  ASSERT_TRUE(GetComboBoxInfo(combo, &info));
  EXPECT_EQ(GetDlgCtrlID(info.hwndItem), COMBO_EDIT_ID);
  // Typing into the edit part is an edit change of the combo box.
  send(info.hwndItem, WM_CHAR, 'x');
  // The update notice comes before the change notice. The text is "x" and not "threex" because
  // choosing "three" left all of it selected, so the typed character replaced it.
  EXPECT_EQ(codes(WM_COMMAND), (std::vector<UINT>{CBN_EDITUPDATE, CBN_EDITCHANGE}));
  EXPECT_EQ(text_of(combo), "x");
  // The end of -1 in the high word means the end of the text, so the one character is selected and
  // the range reads back as 0 to 1.
  EXPECT_EQ(send(combo, CB_SETEDITSEL, 0, MAKELPARAM(0, -1)), TRUE);
  // Starting at 9 shows that the control really wrote both values.
  DWORD start = 9, end = 9;
  send(combo, CB_GETEDITSEL, reinterpret_cast<WPARAM>(&start), reinterpret_cast<LPARAM>(&end));
  EXPECT_EQ(start, 0u);
  EXPECT_EQ(end, 1u);
}

TEST_F(ControlsTest, DropDownListsHaveNoEditPart) {
  HWND combo = make(WC_COMBOBOX, CBS_DROPDOWNLIST, 9);
  for (const char* item : {"red", "green"}) send_text(combo, CB_ADDSTRING, 0, item);
  EXPECT_EQ(send(combo, CB_SETEDITSEL, 0, MAKELPARAM(0, 2)), CB_ERR);
  EXPECT_EQ(SetWindowTextA(combo, "GREEN"), TRUE);  // the text picks the item
  EXPECT_EQ(send(combo, CB_GETCURSEL), 1);
  EXPECT_EQ(text_of(combo), "green");
  // No item reads "blue", and a list without an edit part can't show free text, so the message
  // fails.
  EXPECT_EQ(send_text(combo, WM_SETTEXT, 0, "blue"), CB_ERR);
  COMBOBOXINFO info{};
  info.cbSize = sizeof info;
  ASSERT_TRUE(GetComboBoxInfo(combo, &info));
  // With no edit part, the combo box itself is reported as the item window.
  EXPECT_EQ(info.hwndItem, combo);
  send(combo, WM_KEYDOWN, VK_UP);
  EXPECT_EQ(send(combo, CB_GETCURSEL), 0);
  send(combo, CB_SHOWDROPDOWN, TRUE);
  // Opening a list that is already open does nothing, which is why only one CBN_DROPDOWN is
  // expected below.
  send(combo, CB_SHOWDROPDOWN, TRUE);
  EXPECT_EQ(send(combo, CB_GETDROPPEDSTATE), TRUE);
  send(combo, CB_SHOWDROPDOWN, FALSE);
  // The single CBN_SELCHANGE comes from the Up key; picking "green" through the window text was
  // silent.
  EXPECT_EQ(codes(WM_COMMAND), (std::vector<UINT>{CBN_SELCHANGE, CBN_DROPDOWN, CBN_CLOSEUP}));
  EXPECT_EQ(send(combo, CB_SETDROPPEDWIDTH, 300), 300);
  // The floor of 120 is the default width that make gives the control.
  EXPECT_EQ(send(combo, CB_SETDROPPEDWIDTH, 10), 120);  // never narrower than the box
}

TEST_F(ControlsTest, EditSelectionsAsTheMessagesDefineThem) {
  HWND edit = make(WC_EDIT, ES_AUTOHSCROLL, 3, "abcdef");
  // Each row gives the start and end sent, then the pair expected. Ends past the text are cut to
  // its length of 6, and a reversed pair is put in order: 99 and 1 become 6 and 1, then 1 and 6.
  // An end of -1 selects to the end.
  struct { int start; int end; DWORD want_start; DWORD want_end; } cases[] = {
      {1, 3, 1, 3}, {4, 2, 2, 4}, {0, -1, 0, 6}, {2, 99, 2, 6}, {99, 1, 1, 6},
  };
  for (const auto& c : cases) {
    send(edit, EM_SETSEL, static_cast<WPARAM>(c.start), c.end);
    DWORD start = 0, end = 0;
    // The range comes back twice: through the two pointers, and packed into the reply with the
    // start in the low word.
    LRESULT both = send(edit, EM_GETSEL, reinterpret_cast<WPARAM>(&start), reinterpret_cast<LPARAM>(&end));
    EXPECT_EQ(start, c.want_start) << c.start << "," << c.end;
    EXPECT_EQ(end, c.want_end) << c.start << "," << c.end;
    EXPECT_EQ(both, MAKELPARAM(c.want_start, c.want_end));
  }
  send(edit, EM_SETSEL, 1, 3);
  send(edit, EM_SETSEL, static_cast<WPARAM>(-1), 0);  // drops the selection, keeps the caret
  DWORD start = 0, end = 0;
  send(edit, EM_GETSEL, reinterpret_cast<WPARAM>(&start), reinterpret_cast<LPARAM>(&end));
  EXPECT_EQ(start, end);
  send(edit, EM_SETSEL, 1, 3);
  // TRUE makes the replacement undoable. Characters 1 and 2, "bc", give way to "XY", and EM_UNDO
  // brings them back.
  send_text(edit, EM_REPLACESEL, TRUE, "XY");
  EXPECT_EQ(text_of(edit), "aXYdef");
  EXPECT_EQ(send(edit, EM_CANUNDO), TRUE);
  send(edit, EM_UNDO);
  EXPECT_EQ(text_of(edit), "abcdef");
}

TEST_F(ControlsTest, EditTypingHonoursLimitStylesAndReadOnly) {
  HWND edit = make(WC_EDIT, ES_NUMBER, 3);
  send(edit, EM_LIMITTEXT, 3);
  // ES_NUMBER drops the "a", so the three digits exactly fill the limit of 3.
  for (char c : std::string("1a23")) send(edit, WM_CHAR, static_cast<WPARAM>(c));
  EXPECT_EQ(text_of(edit), "123");
  // Typing has already sent notices; they are cleared so that only the refused character's
  // EN_MAXTEXT is left to compare.
  notices.clear();
  send(edit, WM_CHAR, '4');  // full
  EXPECT_EQ(text_of(edit), "123");
  EXPECT_EQ(codes(WM_COMMAND), (std::vector<UINT>{EN_MAXTEXT}));
  send(edit, WM_CHAR, 8);  // backspace
  EXPECT_EQ(text_of(edit), "12");
  SetWindowTextA(edit, "123456");  // the limit binds the user, not the program
  EXPECT_EQ(text_of(edit), "123456");
  // Text set by the program resets the modified flag that typing had raised.
  EXPECT_EQ(send(edit, EM_GETMODIFY), FALSE);
  send(edit, EM_SETREADONLY, TRUE);
  send(edit, WM_CHAR, '7');
  // Read-only has to stop both paths by which a user edits: characters and the Delete key.
  send(edit, WM_KEYDOWN, VK_DELETE);
  EXPECT_EQ(text_of(edit), "123456");

  HWND upper = make(WC_EDIT, ES_UPPERCASE, 4);
  // The cast goes through unsigned char because a signed char holding 0xE9 is negative and would
  // widen to a huge WPARAM instead of 0xE9.
  for (char c : std::string("ab\xE9")) send(upper, WM_CHAR, static_cast<unsigned char>(c));
  EXPECT_EQ(text_of(upper), "AB\xC9");
}

TEST_F(ControlsTest, WideTextKeepsWhatTheCodePageCannotHold) {
  HWND edit = make(WC_EDIT, 0, 3);
  HWND label = make(WC_STATIC, 0, 4);
  for (HWND hwnd : {edit, label}) {
    ASSERT_TRUE(SetWindowTextW(hwnd, u"\u20AC \u0416 \U0001F600"));  // euro, Cyrillic, emoji
    char16_t wide[32];
    // Lengths count UTF-16 units: the euro, the Cyrillic letter and two spaces take one each, the
    // emoji takes a surrogate pair, which makes 6.
    EXPECT_EQ(GetWindowTextW(hwnd, wide, 32), 6);
    EXPECT_EQ(std::u16string(wide), u"\u20AC \u0416 \U0001F600");
    // The emoji's two units turn into a single question mark.
    EXPECT_EQ(text_of(hwnd), "\x80 ? ?");  // the euro exists in Windows-1252, the others do not
    EXPECT_EQ(GetWindowTextLengthW(hwnd), 6);
  }
  SetWindowTextA(label, "caf\xE9");
  char16_t wide[8];
  GetWindowTextW(label, wide, 8);
  EXPECT_EQ(std::u16string(wide), u"caf\u00E9");
  // Room for 3 units holds 2 and the terminating null.
  EXPECT_EQ(GetWindowTextW(label, wide, 3), 2);  // cut to the buffer
}

TEST_F(ControlsTest, MultiLineEditLines) {
  HWND edit = make(WC_EDIT, ES_MULTILINE, 3, "one\r\ntwo words\r\n\r\nend");
  EXPECT_EQ(send(edit, EM_GETLINECOUNT), 4);
  EXPECT_EQ(send(edit, EM_LINEINDEX, 1), 5);
  EXPECT_EQ(send(edit, EM_LINEINDEX, 4), -1);
  // EM_LINELENGTH takes a character index, not a line number. Character 6 lies in "two words",
  // which is 9 long.
  EXPECT_EQ(send(edit, EM_LINELENGTH, 6), 9);
  EXPECT_EQ(send(edit, EM_LINEFROMCHAR, 16), 2);
  char line[16] = {};
  *reinterpret_cast<WORD*>(line) = 5;
  EXPECT_EQ(send(edit, EM_GETLINE, 1, reinterpret_cast<LPARAM>(line)), 5);
  EXPECT_EQ(std::string(line, 5), "two w");
}

TEST_F(ControlsTest, ButtonsChangeStateOnCompletedClicks) {
  HWND check = make(WC_BUTTON, BS_AUTOCHECKBOX, 20, "check");
  HWND three = make(WC_BUTTON, BS_AUTO3STATE, 21, "three");
  HWND plain = make(WC_BUTTON, BS_CHECKBOX, 22, "plain");
  send(check, WM_LBUTTONDOWN, MK_LBUTTON, MAKELPARAM(5, 5));
  EXPECT_EQ(send(check, BM_GETSTATE) & BST_PUSHED, BST_PUSHED);
  // The button is 120 wide, so x = 500 is outside. Letting go there abandons the click: no check
  // mark and no notice.
  send(check, WM_MOUSEMOVE, MK_LBUTTON, MAKELPARAM(500, 5));  // dragged off: released outside
  send(check, WM_LBUTTONUP, 0, MAKELPARAM(500, 5));
  EXPECT_EQ(send(check, BM_GETCHECK), BST_UNCHECKED);
  EXPECT_TRUE(codes(WM_COMMAND).empty());
  send(check, WM_LBUTTONDOWN, MK_LBUTTON, MAKELPARAM(5, 5));
  send(check, WM_LBUTTONUP, 0, MAKELPARAM(5, 5));
  EXPECT_EQ(send(check, BM_GETCHECK), BST_CHECKED);
  // Two presses but one notice. This is checked before the BM_CLICK calls below, which would add
  // to the list.
  EXPECT_EQ(codes(WM_COMMAND), (std::vector<UINT>{BN_CLICKED}));
  std::vector<LRESULT> cycle;
  for (int i = 0; i < 3; ++i) {
    send(three, BM_CLICK);
    cycle.push_back(send(three, BM_GETCHECK));
  }
  EXPECT_EQ(cycle, (std::vector<LRESULT>{BST_CHECKED, BST_INDETERMINATE, BST_UNCHECKED}));
  send(plain, BM_CLICK);  // not automatic: the parent decides
  EXPECT_EQ(send(plain, BM_GETCHECK), BST_UNCHECKED);
  send(plain, BM_SETCHECK, BST_INDETERMINATE);  // only three-state buttons show the third state
  EXPECT_EQ(send(plain, BM_GETCHECK), BST_CHECKED);
  // Goes through the parent and the id instead of the handle, and must see the same state.
  EXPECT_EQ(IsDlgButtonChecked(dialog, 22), BST_CHECKED);
}

TEST_F(ControlsTest, AutomaticRadioButtonsClearTheirGroupOnly) {
  HWND a = make(WC_BUTTON, DWORD{BS_AUTORADIOBUTTON} | WS_GROUP, 30);
  HWND b = make(WC_BUTTON, BS_AUTORADIOBUTTON, 31);
  HWND c = make(WC_BUTTON, DWORD{BS_AUTORADIOBUTTON} | WS_GROUP, 32);  // the next group
  // The click on b comes last so that it has both a, in its own group, and c, in the next one,
  // checked beforehand. Only a may lose its mark.
  send(a, BM_CLICK);
  send(c, BM_CLICK);
  send(b, BM_CLICK);
  EXPECT_EQ(send(a, BM_GETCHECK), BST_UNCHECKED);
  EXPECT_EQ(send(b, BM_GETCHECK), BST_CHECKED);
  EXPECT_EQ(send(c, BM_GETCHECK), BST_CHECKED);
}

TEST_F(ControlsTest, UpDownRangesPositionsAndTheBuddy) {
  HWND spin = make(UPDOWN_CLASS, UDS_SETBUDDYINT, 40);
  EXPECT_EQ(send(spin, UDM_GETRANGE), MAKELPARAM(0, 100));  // upper 0 in the low word, lower 100 in the high
  send(spin, UDM_SETRANGE, 0, MAKELPARAM(10, 1));  // upper 10, lower 1
  int lower = 0, upper = 0;
  send(spin, UDM_GETRANGE32, reinterpret_cast<WPARAM>(&lower), reinterpret_cast<LPARAM>(&upper));
  EXPECT_EQ(lower, 1);
  EXPECT_EQ(upper, 10);
  // The reply is the previous position, 0, while 50 is cut to the upper limit of 10.
  EXPECT_EQ(send(spin, UDM_SETPOS, 0, MAKELPARAM(50, 0)), 0);
  EXPECT_EQ(send(spin, UDM_GETPOS), 10);  // clamped
  HWND buddy = make(WC_EDIT, 0, 41);
  // With UDS_SETBUDDYINT, attaching the buddy writes the current position into it at once.
  send(spin, UDM_SETBUDDY, reinterpret_cast<WPARAM>(buddy));
  EXPECT_EQ(text_of(buddy), "10");
  SetWindowTextA(buddy, "7");
  // The position is read from the buddy's text, so what a user types there counts. Text that isn't
  // a number sets the high word of the reply.
  EXPECT_EQ(send(spin, UDM_GETPOS), 7);
  SetWindowTextA(buddy, "seven");
  EXPECT_EQ(HIWORD(send(spin, UDM_GETPOS)), 1);  // the error word
  SetWindowTextA(buddy, "9");
  notices.clear();
  send(spin, WM_KEYDOWN, VK_UP);
  EXPECT_EQ(text_of(buddy), "10");
  send(spin, WM_KEYDOWN, VK_UP);  // at the top, no wrap
  EXPECT_EQ(text_of(buddy), "10");
  notify_answer = 1;  // the parent refuses the next step
  send(spin, WM_KEYDOWN, VK_DOWN);
  EXPECT_EQ(send(spin, UDM_GETPOS), 10);
  // Each key press first asks the parent with UDN_DELTAPOS, where the detail is the proposed step,
  // and reports the position through WM_VSCROLL only if allowed. The refused step is the last of
  // the seven notices, so no scroll message follows a refusal.
  std::vector<notice> spin_notices;  // without the buddy's own edit notices
  for (const auto& n : notices)
    if (n.message != WM_COMMAND) spin_notices.push_back(n);
  // Fatal, because the lines below index into the vector.
  ASSERT_EQ(spin_notices.size(), 7u);
  EXPECT_EQ(spin_notices[0].code, UDN_DELTAPOS);
  EXPECT_EQ(spin_notices[0].detail, 1);
  EXPECT_EQ(spin_notices[1].message, WM_VSCROLL);
  EXPECT_EQ(spin_notices[1].code, SB_THUMBPOSITION);
  EXPECT_EQ(spin_notices[1].detail, 10);
  EXPECT_EQ(spin_notices[6].detail, -1);  // the refused step down
}

TEST_F(ControlsTest, UpDownBuddyTextGroupsThousandsUnlessAsked) {
  HWND grouped = make(UPDOWN_CLASS, UDS_SETBUDDYINT, 40);
  HWND plain = make(UPDOWN_CLASS, UDS_SETBUDDYINT | UDS_NOTHOUSANDS, 42);
  HWND grouped_buddy = make(WC_EDIT, 0, 41), plain_buddy = make(WC_EDIT, 0, 43);
  // The full 32-bit range keeps the extreme values in the table from being clamped.
  for (HWND spin : {grouped, plain}) send(spin, UDM_SETRANGE32, static_cast<WPARAM>(INT32_MIN), INT32_MAX);
  send(grouped, UDM_SETBUDDY, reinterpret_cast<WPARAM>(grouped_buddy));
  send(plain, UDM_SETBUDDY, reinterpret_cast<WPARAM>(plain_buddy));
  // The minus sign doesn't count as a digit, so -100 gets no separator. INT32_MIN is the hard
  // case: its magnitude, 2147483648, doesn't fit in an int, so it can't be formatted by simply
  // negating it.
  struct { int pos; const char* grouped; const char* plain; } cases[] = {
      {0, "0", "0"},
      {999, "999", "999"},
      {1000, "1,000", "1000"},
      {123456, "123,456", "123456"},
      {1234567, "1,234,567", "1234567"},
      {-100, "-100", "-100"},
      {-1234, "-1,234", "-1234"},
      {INT32_MIN, "-2,147,483,648", "-2147483648"},
  };
  for (const auto& c : cases) {
    send(grouped, UDM_SETPOS32, 0, c.pos);
    send(plain, UDM_SETPOS32, 0, c.pos);
    EXPECT_EQ(text_of(grouped_buddy), c.grouped) << c.pos;
    EXPECT_EQ(text_of(plain_buddy), c.plain) << c.pos;
  }
}

TEST_F(ControlsTest, UpDownWrapsWhenAsked) {
  HWND spin = make(UPDOWN_CLASS, UDS_WRAP, 40);
  send(spin, UDM_SETRANGE32, 0, 3);
  send(spin, UDM_SETPOS32, 0, 3);
  // The position stands at the upper limit 3, so one step up continues at the lower limit 0
  // instead of stopping.
  send(spin, WM_KEYDOWN, VK_UP);
  EXPECT_EQ(send(spin, UDM_GETPOS32), 0);
}

TEST_F(ControlsTest, ProgressBarsClampAndStartOver) {
  HWND bar = make(PROGRESS_CLASS, 0, 50);
  // The reply is the range being replaced, here the default of 0 to 100, with the lower limit in
  // the low word.
  EXPECT_EQ(send(bar, PBM_SETRANGE32, 10, 50), MAKELPARAM(0, 100));
  EXPECT_EQ(send(bar, PBM_GETPOS), 10);  // brought into the new range
  // The reply is the old position, 10; the new one is cut from 70 to 50.
  EXPECT_EQ(send(bar, PBM_SETPOS, 70), 10);
  EXPECT_EQ(send(bar, PBM_GETPOS), 50);
  EXPECT_EQ(send(bar, PBM_SETPOS, 45), 50);
  // The default step is 10. From 45 that gives 55, which is 5 past the upper limit, so the bar
  // goes on 5 above the lower one, at 15.
  EXPECT_EQ(send(bar, PBM_STEPIT), 45);  // 55 is past the end: starts over
  EXPECT_EQ(send(bar, PBM_GETPOS), 15);
  PBRANGE range{};
  // TRUE asks for the lower limit as the reply; the structure receives both limits.
  EXPECT_EQ(send(bar, PBM_GETRANGE, TRUE, reinterpret_cast<LPARAM>(&range)), 10);
  EXPECT_EQ(range.iHigh, 50);
  EXPECT_EQ(send(bar, PBM_DELTAPOS, 5), 15);
  EXPECT_EQ(send(bar, PBM_GETPOS), 20);
}

TEST_F(ControlsTest, TrackBarKeysMoveAndReport) {
  HWND track = make(TRACKBAR_CLASS, 0, 60, "", 200, 30);
  send(track, TBM_SETRANGE, TRUE, MAKELPARAM(0, 50));
  send(track, TBM_SETPOS, TRUE, 80);
  EXPECT_EQ(send(track, TBM_GETPOS), 50);
  send(track, TBM_SETPAGESIZE, 0, 10);
  // From 50, Page Up goes back one page of 10 and Home goes to 0.
  send(track, WM_KEYDOWN, VK_PRIOR);
  send(track, WM_KEYDOWN, VK_HOME);
  send(track, WM_KEYDOWN, VK_LEFT);  // already at the start
  EXPECT_EQ(send(track, TBM_GETPOS), 0);
  // Each key sends its own code and then TB_ENDTRACK, even when the position can't change, as with
  // the last Left.
  EXPECT_EQ(codes(WM_HSCROLL), (std::vector<UINT>{TB_PAGEUP, TB_ENDTRACK, TB_TOP, TB_ENDTRACK, TB_LINEUP, TB_ENDTRACK}));
  // Raising the lower limit above the current position carries the position along, from 0 to 20.
  send(track, TBM_SETRANGEMIN, TRUE, 20);
  EXPECT_EQ(send(track, TBM_GETPOS), 20);
}

TEST_F(ControlsTest, ScrollBarControlsKeepTheirValues) {
  HWND bar = make(WC_SCROLLBAR, SBS_VERT, 70, "", 16, 200);
  int low = -1, high = -1;
  send(bar, SBM_GETRANGE, reinterpret_cast<WPARAM>(&low), reinterpret_cast<LPARAM>(&high));
  EXPECT_EQ(low, 0);
  EXPECT_EQ(high, 0);
  send(bar, SBM_SETRANGE, 0, 100);
  // The reply is the previous position; 140 is cut to the upper limit of 100.
  EXPECT_EQ(send(bar, SBM_SETPOS, 140, TRUE), 0);
  EXPECT_EQ(send(bar, SBM_GETPOS), 100);
  SCROLLINFO info{sizeof info, SIF_PAGE, 0, 0, 0, 0, 0};
  // Only the page is set, as the mask says, but the position must then fit again: 100 - 20 + 1 =
  // 81 is the last one allowed.
  info.nPage = 20;
  send(bar, SBM_SETSCROLLINFO, TRUE, reinterpret_cast<LPARAM>(&info));
  EXPECT_EQ(send(bar, SBM_GETPOS), 81);  // the last position leaves room for the page
  // The bar is 200 high, so y = 195 hits the arrow at its lower end.
  send(bar, WM_LBUTTONDOWN, MK_LBUTTON, MAKELPARAM(5, 195));
  send(bar, WM_KEYDOWN, VK_HOME);
  EXPECT_EQ(codes(WM_VSCROLL), (std::vector<UINT>{SB_LINEDOWN, SB_ENDSCROLL, SB_TOP, SB_ENDSCROLL}));
}

// A press lands on the part of the bar drawn under it (the thumb is as long
// as the page); the thumb follows a drag, telling the parent where it is,
// and its last place when let go.
TEST_F(ControlsTest, AScrollBarsThumbIsDraggedAndItsPartsAreWhereTheyAreDrawn) {
  HWND bar = make(WC_SCROLLBAR, SBS_VERT, 71, "", 16, 200);
  SCROLLINFO info{sizeof info, SIF_ALL, 0, 100, 20, 40, 0};
  send(bar, SBM_SETSCROLLINFO, TRUE, reinterpret_cast<LPARAM>(&info));
  // The expected places are computed from the same values the control was given, so the test
  // doesn't depend on fixed pixel positions.
  detail::scroll_bar_pieces pieces = detail::scroll_layout(RECT{0, 0, 16, 200}, true, info);
  ASSERT_FALSE(IsRectEmpty(&pieces.thumb));
  const int middle = (pieces.thumb.top + pieces.thumb.bottom) / 2;
  send(bar, WM_LBUTTONDOWN, MK_LBUTTON, MAKELPARAM(5, pieces.thumb.top - 1));
  // The thumb's place from before the first press still holds: a press on the bar only reports,
  // and this parent doesn't move the thumb. The bottom edge of a rectangle lies outside it, so
  // this point is below the thumb.
  send(bar, WM_LBUTTONDOWN, MK_LBUTTON, MAKELPARAM(5, pieces.thumb.bottom + 1));
  EXPECT_EQ(codes(WM_VSCROLL), (std::vector<UINT>{SB_PAGEUP, SB_ENDSCROLL, SB_PAGEDOWN, SB_ENDSCROLL}));
  notices.clear();
  send(bar, WM_LBUTTONDOWN, MK_LBUTTON, MAKELPARAM(5, middle));
  EXPECT_TRUE(codes(WM_VSCROLL).empty()) << "taking the thumb moves nothing";
  // Far beyond the end of the bar, the drag stops at the last allowed position, 100 - 20 + 1 = 81.
  send(bar, WM_MOUSEMOVE, MK_LBUTTON, MAKELPARAM(5, 2000));
  SCROLLINFO track{sizeof track, SIF_TRACKPOS | SIF_POS, 0, 0, 0, 0, 0};
  send(bar, SBM_GETSCROLLINFO, 0, reinterpret_cast<LPARAM>(&track));
  EXPECT_EQ(track.nTrackPos, 81);  // the last place, the page before the end
  EXPECT_EQ(track.nPos, 40) << "the parent moves the thumb";
  send(bar, WM_MOUSEMOVE, MK_LBUTTON, MAKELPARAM(5, middle));
  send(bar, WM_LBUTTONUP, 0, MAKELPARAM(5, middle));
  // Fatal, because the notices are indexed below. Two moves give two track notices, and letting go
  // gives the final position and then the end.
  ASSERT_EQ(codes(WM_VSCROLL), (std::vector<UINT>{SB_THUMBTRACK, SB_THUMBTRACK, SB_THUMBPOSITION, SB_ENDSCROLL}));
  EXPECT_EQ(notices[0].detail, 81);
  // Turning pixels back into a position rounds, so a difference of one is accepted.
  EXPECT_NEAR(notices[1].detail, 40, 1) << "back where it was taken";
  EXPECT_EQ(notices[2].detail, notices[1].detail);
  // Letting go must also release the mouse, or later mouse messages would still go to the bar.
  EXPECT_EQ(GetCapture(), nullptr);
}

TEST_F(ControlsTest, TabsSelectAndAskTheParent) {
  HWND tabs = make(WC_TABCONTROL, 0, 80, "", 300, 200);
  EXPECT_EQ(send(tabs, TCM_GETCURSEL), -1);
  TCITEMA item{};
  item.mask = TCIF_TEXT;
  for (const char* caption : {"General", "Advanced", "About"}) {
    item.pszText = const_cast<char*>(caption);
    // The current count as the index appends the tab.
    send(tabs, TCM_INSERTITEMA, send(tabs, TCM_GETITEMCOUNT), reinterpret_cast<LPARAM>(&item));
  }
  EXPECT_EQ(send(tabs, TCM_GETCURSEL), 0);  // the first tab became current
  EXPECT_EQ(send(tabs, TCM_SETCURSEL, 2), 0);
  // There is no tab 3; the call fails and tab 2 stays current.
  EXPECT_EQ(send(tabs, TCM_SETCURSEL, 3), -1);
  EXPECT_EQ(send(tabs, TCM_DELETEITEM, 0), TRUE);
  // A tab before the current one was deleted, so the same tab, "About", is now at index 1.
  EXPECT_EQ(send(tabs, TCM_GETCURSEL), 1);
  char caption[16];
  TCITEMA read{TCIF_TEXT, 0, 0, caption, sizeof caption, 0, 0};
  ASSERT_TRUE(send(tabs, TCM_GETITEMA, 1, reinterpret_cast<LPARAM>(&read)));
  EXPECT_STREQ(caption, "About");
  EXPECT_TRUE(codes(WM_NOTIFY).empty());
  RECT first{};
  // Asking for the tab's rectangle lets the clicks below land inside it whatever the font and tab
  // sizes are.
  send(tabs, TCM_GETITEMRECT, 0, reinterpret_cast<LPARAM>(&first));
  notify_answer = 1;  // refused
  send(tabs, WM_LBUTTONDOWN, MK_LBUTTON, MAKELPARAM(first.left + 3, first.top + 3));
  EXPECT_EQ(send(tabs, TCM_GETCURSEL), 1);
  notify_answer = 0;
  send(tabs, WM_LBUTTONDOWN, MK_LBUTTON, MAKELPARAM(first.left + 3, first.top + 3));
  EXPECT_EQ(send(tabs, TCM_GETCURSEL), 0);
  // The refused click asks and stops there; the accepted one asks and then reports the change.
  EXPECT_EQ(codes(WM_NOTIFY), (std::vector<UINT>{TCN_SELCHANGING, TCN_SELCHANGING, TCN_SELCHANGE}));
}

TEST_F(ControlsTest, DatePickerValuesRangesAndNoDate) {
  HWND picker = make(DATETIMEPICK_CLASS, 0, 90);
  HWND optional = make(DATETIMEPICK_CLASS, DTS_SHOWNONE, 91);
  // The third field is the weekday, given wrongly as 0 for Sunday. The control works it out from
  // the date, 6 May 2024, and returns 1.
  SYSTEMTIME st{2024, 5, 0, 6, 7, 8, 9, 0};
  ASSERT_TRUE(send(picker, DTM_SETSYSTEMTIME, GDT_VALID, reinterpret_cast<LPARAM>(&st)));
  SYSTEMTIME back{};
  EXPECT_EQ(send(picker, DTM_GETSYSTEMTIME, 0, reinterpret_cast<LPARAM>(&back)), GDT_VALID);
  EXPECT_EQ(back.wDayOfWeek, 1);  // a Monday
  // Quoted parts of the format are copied as they stand; the rest is replaced by the date's
  // values.
  send_text(picker, DTM_SETFORMATA, 0, "yyyy'-'MM'-'dd HH:mm ddd");
  EXPECT_EQ(text_of(picker), "2024-05-06 07:08 Mon");
  EXPECT_FALSE(send(picker, DTM_SETSYSTEMTIME, GDT_NONE, 0));  // only pickers with a box have no date
  SYSTEMTIME bad = st;
  // 31 April doesn't exist, so the date is refused as a whole and the picker keeps its old value.
  bad.wDay = 31;
  bad.wMonth = 4;
  EXPECT_FALSE(send(picker, DTM_SETSYSTEMTIME, GDT_VALID, reinterpret_cast<LPARAM>(&bad)));
  // From 1 June to 31 December 2024. The picker's 6 May lies before it and is moved in when the
  // range is set.
  SYSTEMTIME range[2] = {{2024, 6, 0, 1, 0, 0, 0, 0}, {2024, 12, 0, 31, 0, 0, 0, 0}};
  ASSERT_TRUE(send(picker, DTM_SETRANGE, GDTR_MIN | GDTR_MAX, reinterpret_cast<LPARAM>(range)));
  send(picker, DTM_GETSYSTEMTIME, 0, reinterpret_cast<LPARAM>(&back));
  EXPECT_EQ(back.wMonth, 6);  // moved into the range
  // Setting a date outside an existing range is refused, not moved to the nearest limit.
  EXPECT_FALSE(send(picker, DTM_SETSYSTEMTIME, GDT_VALID, reinterpret_cast<LPARAM>(&st)));

  ASSERT_TRUE(send(optional, DTM_SETSYSTEMTIME, GDT_NONE, 0));
  EXPECT_EQ(send(optional, DTM_GETSYSTEMTIME, 0, reinterpret_cast<LPARAM>(&back)), GDT_NONE);
  EXPECT_EQ(text_of(optional), "");
  send(optional, WM_KEYDOWN, VK_SPACE);  // the user ticks the box
  EXPECT_EQ(send(optional, DTM_GETSYSTEMTIME, 0, reinterpret_cast<LPARAM>(&back)), GDT_VALID);
  // Only the user's key press is reported; the dates set by messages before it were silent.
  ASSERT_EQ(codes(WM_NOTIFY), (std::vector<UINT>{DTN_DATETIMECHANGE}));
  EXPECT_EQ(notices.back().detail, GDT_VALID);
}

TEST_F(ControlsTest, IpAddressFields) {
  HWND ip = make(WC_IPADDRESS, 0, 95);
  EXPECT_EQ(send(ip, IPM_ISBLANK), TRUE);
  DWORD address = 0;
  // The reply counts the fields that are filled in, so a blank control answers 0.
  EXPECT_EQ(send(ip, IPM_GETADDRESS, 0, reinterpret_cast<LPARAM>(&address)), 0);
  send(ip, IPM_SETADDRESS, 0, MAKEIPADDRESS(192, 168, 1, 20));
  EXPECT_EQ(text_of(ip), "192.168.1.20");
  // The range applies to the first field only: its 192 becomes 100 while 168 stays.
  EXPECT_TRUE(send(ip, IPM_SETRANGE, 0, MAKEIPRANGE(10, 100)));
  EXPECT_EQ(send(ip, IPM_GETADDRESS, 0, reinterpret_cast<LPARAM>(&address)), 4);
  EXPECT_EQ(address, MAKEIPADDRESS(100, 168, 1, 20));  // the new range holds the field
  // Missing numbers leave fields blank: only 10 and 3 are filled, so the count is 2.
  SetWindowTextA(ip, "10..3.");
  EXPECT_EQ(send(ip, IPM_GETADDRESS, 0, reinterpret_cast<LPARAM>(&address)), 2);
  // Fields are numbered 0 to 3, so 4 is refused.
  EXPECT_EQ(send(ip, IPM_SETRANGE, 4, MAKEIPRANGE(0, 1)), FALSE);
  send(ip, IPM_CLEARADDRESS);
  send(ip, IPM_SETFOCUS, 1);
  // Typing starts in the second field. Three digits fill it, and the fourth goes on into the third
  // field, which gives ".255.5.".
  for (char c : std::string("2555")) send(ip, WM_CHAR, static_cast<WPARAM>(c));
  EXPECT_EQ(text_of(ip), ".255.5.");
  // One notice for each typed character; setting, clearing and limiting the address by message
  // sent none.
  EXPECT_EQ(codes(WM_NOTIFY).size(), 4u);
}

// A subclass procedure sees the control's messages first and passes on the
// rest to the procedure it replaced.
WNDPROC original_edit_proc = nullptr;
LRESULT digits_only(HWND hwnd, UINT message, WPARAM wparam, LPARAM lparam) {
  // Returning 0 without passing the message on swallows the character before the edit control sees
  // it.
  if (message == WM_CHAR && (wparam < '0' || wparam > '9')) return 0;
  return CallWindowProcA(original_edit_proc, hwnd, message, wparam, lparam);
}

TEST_F(ControlsTest, SubclassedControlsPassMessagesOn) {
  HWND edit = make(WC_EDIT, 0, 3);
  // The call returns the procedure it replaces. It is kept because the subclass hands everything
  // but the swallowed characters to it.
  original_edit_proc = reinterpret_cast<WNDPROC>(SetWindowLongPtrA(edit, GWLP_WNDPROC, reinterpret_cast<LONG_PTR>(digits_only)));
  ASSERT_NE(original_edit_proc, nullptr);
  for (char c : std::string("a1b2")) send(edit, WM_CHAR, static_cast<WPARAM>(c));
  EXPECT_EQ(text_of(edit), "12");
  ASSERT_TRUE(SetWindowTextW(edit, u"\u0416"));  // the wide text message travels through the subclass
  char16_t wide[4];
  GetWindowTextW(edit, wide, 4);
  // The letter isn't in the ANSI code page, so it would be lost if the text were converted on its
  // way through CallWindowProcA.
  EXPECT_EQ(wide[0], u'\u0416');
}

TEST_F(ControlsTest, DialogItemsReachTheControls) {
  HWND list = make(WC_COMBOBOX, CBS_DROPDOWNLIST, 12);
  // The reply is the new item's index, 0, just as if the message had been sent to the control
  // directly.
  EXPECT_EQ(platform::send_dialog_item_message(dialog, 12, CB_ADDSTRING, 0, reinterpret_cast<LPARAM>("x")), 0);
  EXPECT_EQ(send(list, CB_GETCOUNT), 1);
  // The handle is made up. The call answers CB_ERR, and the reason is in the last error, which is
  // read before another call can replace it.
  EXPECT_EQ(platform::send_dialog_item_message(reinterpret_cast<HWND>(0x12345), 12, CB_ADDSTRING, 0, 0), CB_ERR);
  EXPECT_EQ(GetLastError(), ERROR_INVALID_WINDOW_HANDLE);
  EXPECT_FALSE(SetDlgItemTextA(dialog, 999, "none"));
  EXPECT_EQ(GetLastError(), ERROR_CONTROL_ID_NOT_FOUND);
  // The buffer starts with other text to show that a failed read empties it.
  char buffer[8] = "junk";
  EXPECT_EQ(GetDlgItemTextA(dialog, 999, buffer, sizeof buffer), 0u);
  EXPECT_STREQ(buffer, "");
}

}  // namespace

namespace {

// Owner-drawn lists without strings keep the caller's values as item data:
// they are never read as text (any number is a valid item).
TEST_F(ControlsTest, OwnerDrawnItemsWithoutStringsAreTheCallersData) {
  struct {
    const char* cls;
    DWORD style;
    UINT add, insert, count, data;
  } cases[] = {
      {WC_LISTBOX, LBS_OWNERDRAWFIXED, LB_ADDSTRING, LB_INSERTSTRING, LB_GETCOUNT, LB_GETITEMDATA},
      {WC_COMBOBOX, CBS_DROPDOWNLIST | CBS_OWNERDRAWFIXED, CB_ADDSTRING, CB_INSERTSTRING, CB_GETCOUNT, CB_GETITEMDATA},
      {WC_COMBOBOX, CBS_DROPDOWNLIST | CBS_OWNERDRAWVARIABLE, CB_ADDSTRING, CB_INSERTSTRING, CB_GETCOUNT,
       CB_GETITEMDATA},
  };
  int id = 900;
  for (auto& c : cases) {
    // Names the class in a failure message; the two combo box rows differ only in style.
    SCOPED_TRACE(c.cls);
    // All the lists live side by side in the same parent, so each gets its own id, from 901 on.
    HWND list = make(c.cls, c.style, ++id);
    // 0x1 is no readable address, so a control that took it for a string pointer would crash here.
    EXPECT_EQ(SendMessageA(list, c.add, 0, 0x1), 0);
    EXPECT_EQ(SendMessageA(list, c.add, 0, 0x7FFF0001), 1);
    // Inserted at index 0, it pushes the first two values back. The list grows to 0x1, 0x7FFF0001,
    // then 0x2 in front, then 0x3 at the end, which is the order compared below.
    EXPECT_EQ(SendMessageA(list, c.insert, 0, 0x2), 0);
    EXPECT_EQ(SendMessageA(list, c.insert, static_cast<WPARAM>(-1), 0x3), 3);  // -1 appends
    EXPECT_EQ(SendMessageA(list, c.count, 0, 0), 4);
    std::vector<LRESULT> data;
    for (int i = 0; i < 4; ++i) data.push_back(SendMessageA(list, c.data, i, 0));
    EXPECT_EQ(data, (std::vector<LRESULT>{0x2, 0x1, 0x7FFF0001, 0x3}));
  }
}

}  // namespace
