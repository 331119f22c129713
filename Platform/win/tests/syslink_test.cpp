// The hypertext link control: its markup read into links, clicks and keys
// turned into NM_CLICK and NM_RETURN with the link's index, id and URL, the
// LM_ messages, and links drawn in the link colour.
#include <gtest/gtest.h>

#include <cstdlib>
#include <string>
#include <vector>

#include "Platform/win/controls.h"
#include "Platform/win/dialog.h"
#include "Platform/win/gdi.h"
#include "Platform/win/input.h"
#include "Platform/win/message.h"
#include "Platform/win/window.h"

using namespace win;

namespace {

// A link notification copied out of NMLINK, so that a test can read it after the SendMessageA call
// that caused it has returned. The structure behind lparam need not outlive the message, so the id
// and URL are held as strings of their own, each taken up to its terminating null.
struct link_notice {
  UINT code;
  int id;
  int index;
  std::u16string link_id;
  std::u16string url;
};
// Filled by link_page_proc, which is a plain function and has no way to reach the fixture. SetUp
// empties it, so counts start at zero in each test.
std::vector<link_notice> link_notices;

// The parent's half of the tests: every WM_NOTIFY is read as an NMLINK and recorded. No test runs
// a message loop, so a notification has to arrive while the click or key is still being handled to
// be counted.
LRESULT link_page_proc(HWND hwnd, UINT message, WPARAM wparam, LPARAM lparam) {
  if (message == WM_NOTIFY) {
    auto* note = reinterpret_cast<NMLINK*>(lparam);
    link_notices.push_back({note->hdr.code, static_cast<int>(note->hdr.idFrom), note->item.iLink, note->item.szID,
                       note->item.szUrl});
    return 0;
  }
  return DefWindowProcA(hwnd, message, wparam, lparam);
}

class SysLinkTest : public ::testing::Test {
 protected:
  // Runs before each test. The last argument of setenv is 0, so a platform already chosen in the
  // environment is kept. The class is registered again each time and the result is not looked at;
  // what counts is that the page can be created, and a failed assertion here keeps the test body
  // from running.
  void SetUp() override {
    setenv("QT_QPA_PLATFORM", "offscreen", 0);
    WNDCLASSEXA wc{};
    wc.cbSize = sizeof wc;
    wc.lpfnWndProc = link_page_proc;
    // Win32 takes a system colour index plus one in place of a brush handle; the one keeps index 0
    // from looking like no brush at all.
    wc.hbrBackground = reinterpret_cast<HBRUSH>(static_cast<uintptr_t>(COLOR_WINDOW + 1));
    wc.lpszClassName = "syslink_test_page";
    RegisterClassExA(&wc);
    link_notices.clear();
    page = CreateWindowExA(0, "syslink_test_page", "", WS_POPUP | WS_VISIBLE, 0, 0, 400, 300, nullptr, nullptr,
                           nullptr, nullptr);
    ASSERT_NE(page, nullptr);
  }
  // The links are children of the page and are destroyed with it, so tests need not destroy what
  // make() returns.
  void TearDown() override { DestroyWindow(page); }
  // For a child window the menu argument carries the control id, so 41 is what the notifications
  // must show in idFrom. A failed creation is reported but does not stop the test.
  HWND make(const char* text, DWORD style = 0, int width = 300, int height = 60) {
    HWND hwnd = CreateWindowExA(0, "syslink", text, WS_CHILD | WS_VISIBLE | WS_TABSTOP | style, 10, 10, width, height,
                                page, reinterpret_cast<HMENU>(static_cast<intptr_t>(41)), nullptr, nullptr);
    EXPECT_NE(hwnd, nullptr);
    return hwnd;
  }
  // Every link as "id|url|state", asked one by one until the control refuses.
  static std::vector<std::string> links(HWND link) {
    std::vector<std::string> out;
    for (int i = 0;; ++i) {
      // A fresh, zeroed item on each round keeps the text of one link from showing up in the next.
      // The loop has no other end than the refusal, so LM_GETITEM must fail for the first index
      // past the last link.
      LITEM item{};
      item.mask = LIF_ITEMINDEX | LIF_STATE | LIF_ITEMID | LIF_URL;
      item.iLink = i;
      if (!SendMessageA(link, LM_GETITEM, 0, reinterpret_cast<LPARAM>(&item))) break;
      out.push_back(narrow(item.szID) + "|" + narrow(item.szUrl) + "|" + std::to_string(item.state));
    }
    return out;
  }
  // Cuts each UTF-16 unit down to a char, which is exact only for ASCII; the ids and URLs in these
  // tests keep to that.
  static std::string narrow(const std::u16string& text) { return std::string(text.begin(), text.end()); }
  static LPARAM at(int x, int y) { return MAKELPARAM(x, y); }
  // Press and release at the same point, in the control's client coordinates.
  static void click(HWND link, int x, int y) {
    SendMessageA(link, WM_LBUTTONDOWN, MK_LBUTTON, at(x, y));
    SendMessageA(link, WM_LBUTTONUP, 0, at(x, y));
  }
  // The height of one line of the control's font.
  static int line_height(HWND link) { return static_cast<int>(SendMessageA(link, LM_GETIDEALHEIGHT, 0, 0)); }
  HWND page = nullptr;
};

TEST_F(SysLinkTest, MarkupBecomesLinksAndTheWindowTextKeepsIt) {
  // A link just read from markup is expected to be enabled and nothing else, so each expected line
  // ends in this number.
  const std::string s = std::to_string(LIS_ENABLED);
  // A missing attribute leaves its field empty, so a bare tag gives "||" and the state. The cases
  // cover tags in either case, double, single and no quotes, attributes in either order, and a
  // link left open at the end of the text.
  struct {
    const char* text;
    std::vector<std::string> links;
  } cases[] = {
      {"Visit <a href=\"https://a.example/\">the site</a> or <A HREF='b.html' ID=\"two\">B</A>.",
       {"|https://a.example/|" + s, "two|b.html|" + s}},
      {"<a>bare</a>", {"||" + s}},
      {"<a id=one href=u1>unquoted</a>", {"one|u1|" + s}},
      {"a < b, <ab>, <a href=\"x\"", {}},  // no complete opening tag: all shown as text
      {"<a href=\"open\">to the end", {"|open|" + s}},
      {"<a id=\"0123456789012345678901234567890123456789012345678999\">long</a>",
       {"01234567890123456789012345678901234567890123456|" "|" + s}},  // ids keep 47 characters
      {"", {}},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.text);
    HWND link = make(c.text);
    EXPECT_EQ(links(link), c.links);
    // Large enough for the longest markup above, since a shorter buffer would cut the text and
    // fail the comparison. The window text is the markup as given, tags included.
    char back[256];
    GetWindowTextA(link, back, sizeof back);
    EXPECT_STREQ(back, c.text);
    DestroyWindow(link);
  }
  HWND link = make("<a>one</a>");
  SetWindowTextA(link, "now <a href=\"1\">one</a> and <a href=\"2\">two</a>");
  EXPECT_EQ(links(link).size(), 2u);  // new text, new links
}

TEST_F(SysLinkTest, ClicksNotifyTheLinkUnderTheButton) {
  HWND link = make("<a href=\"first-url\" id=\"a\">first</a>\n<a href=\"second-url\" id=\"b\">second</a> plain");
  // The line break in the markup makes two lines and the ideal height covers both, so half of it
  // is one line.
  int line = line_height(link) / 2;
  ASSERT_GT(line, 0);
  // Both links start at the left edge, so x = 2 falls on a link in either line and y alone chooses
  // which. With a line of 16 pixels this is y = 24, the middle of the second.
  click(link, 2, line + line / 2);  // the second line's link
  ASSERT_EQ(link_notices.size(), 1u);
  EXPECT_EQ(link_notices[0].code, NM_CLICK);
  EXPECT_EQ(link_notices[0].id, 41);
  EXPECT_EQ(link_notices[0].index, 1);
  EXPECT_EQ(narrow(link_notices[0].link_id), "b");
  EXPECT_EQ(narrow(link_notices[0].url), "second-url");
  link_notices.clear();
  // Still inside the control, which is 300 wide, but well past the end of the word "first".
  click(link, 250, line / 2);  // beside the first link: plain background
  SendMessageA(link, WM_LBUTTONDOWN, MK_LBUTTON, at(2, line / 2));
  SendMessageA(link, WM_LBUTTONUP, 0, at(2, line + line / 2));  // pressed on one link, released on another
  EXPECT_TRUE(link_notices.empty());
  // A disabled link is not clicked, and LM_HITTEST finds links by point.
  LITEM off{};
  // Only the bits in stateMask are changed. The state itself is left at 0, so naming LIS_ENABLED
  // in the mask clears that bit.
  off.mask = LIF_ITEMINDEX | LIF_STATE;
  off.iLink = 0;
  off.stateMask = LIS_ENABLED;
  ASSERT_TRUE(SendMessageA(link, LM_SETITEM, 0, reinterpret_cast<LPARAM>(&off)));
  click(link, 2, line / 2);
  EXPECT_TRUE(link_notices.empty());
  LHITTESTINFO hit{};
  hit.pt = POINT{2, line + line / 2};
  ASSERT_TRUE(SendMessageA(link, LM_HITTEST, 0, reinterpret_cast<LPARAM>(&hit)));
  EXPECT_EQ(hit.item.iLink, 1);
  EXPECT_EQ(narrow(hit.item.szUrl), "second-url");
  // Below the second line and far to its right, so no link can be there.
  hit.pt = POINT{290, 2 * line + 5};
  EXPECT_FALSE(SendMessageA(link, LM_HITTEST, 0, reinterpret_cast<LPARAM>(&hit)));
}

TEST_F(SysLinkTest, TabWalksTheLinksAndEnterOpensTheFocusedOne) {
  HWND link = make("<a href=\"u0\">zero</a> <a href=\"u1\">one</a> <a href=\"u2\">two</a>");
  // Taking the focus puts it on the first link, which is where the walk below starts.
  SetFocus(link);
  // Gives the index of the first link whose state has LIS_FOCUSED, or -1 when none has. The state
  // is what follows the last bar in the text made by links().
  auto focused = [&] {
    auto all = links(link);
    for (size_t i = 0; i < all.size(); ++i)
      if (std::stoi(all[i].substr(all[i].rfind('|') + 1)) & LIS_FOCUSED) return static_cast<int>(i);
    return -1;
  };
  EXPECT_EQ(focused(), 0);
  // WM_GETDLGCODE passes the pending key message in lparam, as a dialog does when it asks whether
  // the control wants the key. The question moves nothing; the WM_KEYDOWN sent afterwards does.
  MSG tab{link, WM_KEYDOWN, VK_TAB, 0, 0, {}};
  MSG enter{link, WM_KEYDOWN, VK_RETURN, 0, 0, {}};
  // Starting from link 0, the first Tab leads to 1 and the second to 2. Before each one the
  // control must claim the key, since there is still a link ahead.
  for (int expected : {1, 2}) {
    EXPECT_EQ(SendMessageA(link, WM_GETDLGCODE, VK_TAB, reinterpret_cast<LPARAM>(&tab)), DLGC_WANTTAB);
    SendMessageA(link, WM_KEYDOWN, VK_TAB, 0);
    EXPECT_EQ(focused(), expected);
  }
  // On the last link Tab is the dialog's again.
  EXPECT_EQ(SendMessageA(link, WM_GETDLGCODE, VK_TAB, reinterpret_cast<LPARAM>(&tab)), 0);
  EXPECT_EQ(SendMessageA(link, WM_GETDLGCODE, VK_RETURN, reinterpret_cast<LPARAM>(&enter)), DLGC_WANTALLKEYS);
  SendMessageA(link, WM_KEYDOWN, VK_RETURN, 0);
  ASSERT_EQ(link_notices.size(), 1u);
  EXPECT_EQ(link_notices[0].code, NM_RETURN);
  EXPECT_EQ(link_notices[0].index, 2);
  EXPECT_EQ(narrow(link_notices[0].url), "u2");
  // With LWS_IGNORERETURN, Enter stays the dialog's.
  HWND quiet = make("<a>x</a>", LWS_IGNORERETURN);
  SetFocus(quiet);
  EXPECT_EQ(SendMessageA(quiet, WM_GETDLGCODE, VK_RETURN, reinterpret_cast<LPARAM>(&enter)), 0);
  SendMessageA(quiet, WM_KEYDOWN, VK_RETURN, 0);
  // The list was not cleared, so the one entry is still the NM_RETURN from the first control.
  EXPECT_EQ(link_notices.size(), 1u);
}

TEST_F(SysLinkTest, ItemsChangeOnlyThroughAValidIndex) {
  HWND link = make("<a href=\"u\" id=\"i\">x</a>");
  // Zeroed first, so the characters copied in below are followed by a null and form complete
  // strings.
  LITEM item{};
  item.mask = LIF_ITEMINDEX | LIF_URL | LIF_ITEMID | LIF_STATE;
  item.iLink = 0;
  std::u16string url = u"https://changed.example/";
  std::copy(url.begin(), url.end(), item.szUrl);
  item.szID[0] = u'n';
  item.state = LIS_VISITED;
  // Only the visited bit is named, so the enabled bit has to survive, and the state read back is
  // both together.
  item.stateMask = LIS_VISITED;
  ASSERT_TRUE(SendMessageA(link, LM_SETITEM, 0, reinterpret_cast<LPARAM>(&item)));
  EXPECT_EQ(links(link), std::vector<std::string>{"n|https://changed.example/|" + std::to_string(LIS_ENABLED | LIS_VISITED)});
  // The two indexes on either side of 0, the only valid one here.
  for (int index : {-1, 1}) {
    item.iLink = index;
    EXPECT_FALSE(SendMessageA(link, LM_SETITEM, 0, reinterpret_cast<LPARAM>(&item))) << index;
    EXPECT_FALSE(SendMessageA(link, LM_GETITEM, 0, reinterpret_cast<LPARAM>(&item))) << index;
  }
  item.iLink = 0;
  item.mask = LIF_URL;  // no index: refused
  EXPECT_FALSE(SendMessageA(link, LM_GETITEM, 0, reinterpret_cast<LPARAM>(&item)));
  // A null item pointer is refused as well.
  EXPECT_FALSE(SendMessageA(link, LM_SETITEM, 0, 0));
}

TEST_F(SysLinkTest, IdealHeightCountsLinesAndWrappedWords) {
  HWND one = make("<a>one line</a>");
  HWND two = make("first\n<a>second</a>");
  int line = line_height(one);
  ASSERT_GT(line, 0);
  // An explicit line break counts even when no width limit is given.
  EXPECT_EQ(line_height(two), 2 * line);
  // Narrowed to a few pixels, every word stands on a line of its own.
  EXPECT_EQ(SendMessageA(one, LM_GETIDEALHEIGHT, 5, 0), 2 * line);
  SIZE size{};
  SendMessageA(two, LM_GETIDEALSIZE, 0, reinterpret_cast<LPARAM>(&size));
  EXPECT_EQ(size.cy, 2 * line);
  // The width is that of the text: more than nothing, but less than the 300 pixels of the control.
  EXPECT_GT(size.cx, 0);
  EXPECT_LT(size.cx, 300);
}

TEST_F(SysLinkTest, LinksAreDrawnInTheLinkColourAndPlainTextIsNot) {
  HWND link = make("plain text <a>linked words</a>", 0, 300, 30);
  int line = line_height(link);
  // Counts the pixels of exactly the link colour in the first line between two columns. Updating
  // first makes any pending paint happen before the pixels are read.
  auto count = [&](int left, int right) {
    UpdateWindow(link);
    HDC dc = GetDC(link);
    int n = 0;
    for (int y = 0; y < line; ++y)
      for (int x = left; x < right; ++x) n += GetPixel(dc, x, y) == GetSysColor(COLOR_HOTLIGHT);
    ReleaseDC(link, dc);
    return n;
  };
  SIZE plain{};
  HDC dc = GetDC(link);
  // Measures where the plain text ends and the link begins. No font was sent to the control, so
  // the system font is used to measure; the old font is put back before the DC is released.
  HGDIOBJ old = SelectObject(dc, GetStockObject(SYSTEM_FONT));
  GetTextExtentPoint32A(dc, "plain text ", 11, &plain);
  SelectObject(dc, old);
  ReleaseDC(link, dc);
  // Stops two pixels short of the measured edge, so that the start of the link is not counted with
  // the plain text.
  EXPECT_EQ(count(0, plain.cx - 2), 0);
  EXPECT_GT(count(plain.cx, 300), 0);
  EnableWindow(link, FALSE);
  // Erases the background too, so no link-coloured pixels are left from the earlier painting.
  InvalidateRect(link, nullptr, TRUE);
  EXPECT_EQ(count(plain.cx, 300), 0);  // a disabled control draws its links gray
}

}  // namespace
