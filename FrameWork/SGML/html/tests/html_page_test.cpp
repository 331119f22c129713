// The element property page on its compiled template (offscreen): loading
// an element property object into the combo boxes, and the checks and
// messages when the page is accepted, directly and inside a property sheet.
#include "FrameWork/SGML/html/html_page.h"

#include <gtest/gtest.h>

#include <cctype>
#include <cstdlib>
#include <memory>
#include <string>

#include "FrameWork/SGML/core/dtd.h"
#include "FrameWork/SGML/core/dtd_predef_tables.h"
#include "FrameWork/SGML/core/sgml_element.h"
#include "FrameWork/SGML/html/html_element.h"
#include "FrameWork/Support/core/result_codes.h"
#include "FrameWork/Support/ui/control_wrappers.h"
#include "FrameWork/Support/ui/dialog.h"
#include "Platform/user_interface.h"
#include "Platform/win/dialog.h"
#include "Platform/win/message.h"
#include "Platform/win/window.h"

using namespace win;

namespace {

// Case is ignored, and both strings must end together: "P" against "PRE" leaves the loop with 'R'
// still unread in one of them and gives false. The casts matter because std::tolower has undefined
// behaviour for negative char values.
bool same_name(const char* a, const char* b) {
  for (; *a && *b; ++a, ++b)
    if (std::tolower(static_cast<unsigned char>(*a)) != std::tolower(static_cast<unsigned char>(*b))) return false;
  return !*a && !*b;
}

// Linear search that stops at the table's count or at the first entry with an empty name. An
// unknown name gives 0, the same value that ends an element list, so a misspelt name in such a
// list would cut it short.
uint32_t element_token(const char* name) {
  for (int i = 0; i < predef_elements_count && predef_elements[i].name[0]; ++i)
    if (same_name(predef_elements[i].name, name)) return predef_elements[i].token;
  return 0;
}

// Returning 1 for WM_INITDIALOG lets the dialog manager set the default focus; 0 leaves the other
// messages to its default handling. Nothing here loads or checks the page, so the tests call
// load() and validate() themselves.
INT_PTR page_proc(HWND, UINT message, WPARAM, LPARAM) { return message == WM_INITDIALOG ? 1 : 0; }

class HtmlPage : public ::testing::Test {
 protected:
  static void SetUpTestSuite() {
    // The last argument 0 keeps a platform plugin that is already set in the environment.
    setenv("QT_QPA_PLATFORM", "offscreen", 0);
    WNDCLASSEXA wc{};
    wc.cbSize = sizeof wc;
    wc.lpfnWndProc = host_proc;
    wc.lpszClassName = "html_page_host";
    RegisterClassExA(&wc);
  }
  static LRESULT host_proc(HWND hwnd, UINT message, WPARAM wparam, LPARAM lparam) {
    return DefWindowProcA(hwnd, message, wparam, lparam);
  }
  // The order is fixed: the element needs the DTD, the object is loaded from the element, the page
  // is created on the loaded object, and the dialog needs both the page's template and the host
  // window.
  void SetUp() override {
    platform::ui_set_quiet(true);
    ASSERT_EQ(d.default_html(4, nullptr), 0);
    source = std::make_unique<sgml_element>(&d);
    ASSERT_GE(source->string_to_element("<P ID=\"first\" TITLE=\"A title\" LANG=\"en\" DIR=\"rtl\">"), 0);
    ASSERT_EQ(object.load_from_sgml_element(source.get()), 0);
    page.reset(static_cast<html_page*>(html_page::create_page(&object, nullptr, nullptr)));
    ASSERT_NE(page, nullptr);
    // A page lives in its property sheet: a host window stands in for it.
    host = CreateWindowExA(0, "html_page_host", "", WS_POPUP, 0, 0, 600, 400, nullptr, nullptr, nullptr, nullptr);
    ASSERT_NE(host, nullptr);
    // The dialog is built from the page's own module and template, and its handle is stored by
    // hand so that the page finds its controls.
    page->hw_page = CreateDialogParamA(page->module, page->template_name, host, page_proc, 0);
    ASSERT_NE(page->hw_page, nullptr) << GetLastError();
    page->element_list = kinds;
    page->element_count = 1;
  }
  // Destroying the host takes the dialog with it. The page object itself goes later, with its
  // unique_ptr.
  void TearDown() override {
    DestroyWindow(host);
    platform::ui_set_quiet(false);
  }
  std::string shown(int control) {
    char text[4096] = "";
    tc::get(page->hw_page, control, text, sizeof text);
    return text;
  }
  void type(int control, const std::string& text) { tc::set(page->hw_page, control, text.c_str()); }
  // Mirrors how validate() reports a refused control: the top bit makes the result negative and
  // the low bits carry the control id. For 202 (0xCA) this is 0x800000CA.
  int failure(int control) { return static_cast<int>(0x80000000u | static_cast<uint32_t>(control)); }

  // Members are destroyed in reverse order, so the page goes before the object it was created on,
  // and the element before its DTD. Keep that order when adding members.
  dtd d;
  std::unique_ptr<sgml_element> source;
  html_element object;
  std::unique_ptr<html_page> page;
  HWND host = nullptr;
  // Zero-terminated; the page is given a pointer to this array, not a copy made here.
  uint32_t kinds[4] = {element_token("P"), element_token("DIV"), element_token("H1"), 0};
};

TEST_F(HtmlPage, CreatingNeedsAnElement) {
  html_element empty;
  const uint64_t before = platform::ui_box_count();
  EXPECT_EQ(html_page::create_page(&empty, nullptr, nullptr), nullptr);
  EXPECT_GE(platform::ui_box_count(), before);  // an internal error, shown once per process
  EXPECT_EQ(html_page::delete_page(nullptr), 0);
  EXPECT_STREQ(page->template_name, "HTMLPage01Dlg");
}

TEST_F(HtmlPage, LoadFillsTheCombos) {
  EXPECT_EQ(page->load(), 0);
  EXPECT_TRUE(same_name(shown(201).c_str(), "P")) << shown(201);
  EXPECT_TRUE(IsWindowEnabled(GetDlgItem(page->hw_page, 201)));
  EXPECT_EQ(shown(202), "A title");
  EXPECT_EQ(shown(203), "first");
  EXPECT_EQ(shown(204), "en");
  EXPECT_TRUE(same_name(shown(205).c_str(), "RTL")) << shown(205);
  EXPECT_EQ(page->validate(), 0);
  EXPECT_STREQ(object.attr_title, "A title");
  // EXPECT_EQ takes its operands by reference, which a packed field cannot bind to. Slot 3 is DIR,
  // the fourth attribute of the tag in SetUp.
  EXPECT_EQ(object.attr_dir, uint32_t{source->data.parameters[3].value});  // slots are packed: copy the word out

  // One kind only: the combo is disabled, and still read.
  const uint32_t one[] = {element_token("DIV"), 0};
  page->element_list = one;
  // Empties the combo of the first load's entries, so that the second load shows the one-kind list
  // alone.
  cb::reset(page->hw_page, 201);
  object.element_token = element_token("DIV");
  page->load();
  EXPECT_FALSE(IsWindowEnabled(GetDlgItem(page->hw_page, 201)));
  // Cleared on purpose: the token expected below can then only come from validate() reading the
  // disabled combo.
  object.element_token = 0;
  EXPECT_EQ(page->validate(), 0);
  EXPECT_EQ(object.element_token, element_token("DIV"));
}

TEST_F(HtmlPage, MixedElementKindsStayMixed) {
  object.element_token = 0xFFFFFFFEu;
  page->load();
  EXPECT_EQ(shown(201), "(mixed)");
  EXPECT_EQ(page->validate(), 0);
  EXPECT_EQ(object.element_token, 0xFFFFFFFEu);
}

// The number in the message is the first length refused: 1023 characters are stored whole, 1024
// fail.
TEST_F(HtmlPage, TextLimits) {
  page->load();
  type(202, std::string(1023, 't'));
  EXPECT_EQ(page->validate(), 0);
  EXPECT_EQ(std::string(object.attr_title), std::string(1023, 't'));
  type(202, std::string(1024, 't'));
  EXPECT_EQ(page->validate(), failure(202));
  EXPECT_NE(platform::ui_last_box_text().find("Parameter \"Title (popup)\" is too large (1024 maximum)."),
            std::string::npos)
      << platform::ui_last_box_text();
  // validate() returns a single control, so the title must be acceptable again before the ID's
  // failure can be the one reported.
  type(202, "fine");
  type(203, std::string(2048, 'i'));
  EXPECT_EQ(page->validate(), failure(203));
  EXPECT_NE(platform::ui_last_box_text().find("\"Element ID\" is too large (2048 maximum)"), std::string::npos);
}

// With more than one element, only entries that name no concrete ID pass. "shared" would be a
// valid ID for one element and fails here because of the count alone.
TEST_F(HtmlPage, IdsOfSeveralElements) {
  page->load();
  page->element_count = 2;
  struct id_case {
    const char* typed;
    bool accepted;
  };
  const id_case cases[] = {{"(default)", true}, {"", true}, {"(mixed)", true}, {"shared", false}};
  for (const auto& c : cases) {
    type(203, c.typed);
    const uint64_t before = platform::ui_box_count();
    EXPECT_EQ(page->validate(), c.accepted ? 0 : failure(203)) << c.typed;
    if (!c.accepted) {
      EXPECT_EQ(platform::ui_box_count(), before + 1);
      EXPECT_NE(platform::ui_last_box_text().find("An ID cannot be set for more than one element."),
                std::string::npos);
    }
  }
  // The loop ended on the refused "shared", so an accepted entry is typed again before looking at
  // what is stored.
  type(203, "(mixed)");
  page->validate();
  // EXPECT_EQ on C strings compares addresses: the attribute must be the marker itself, not merely
  // a text that reads the same.
  EXPECT_EQ(object.attr_id, object.mixed_marker);
}

// Empty input has two meanings: the title keeps it as a real empty text, while the language turns
// it into the default marker.
TEST_F(HtmlPage, EmptyAndErrorTexts) {
  page->load();
  type(202, "");
  type(204, "");
  EXPECT_EQ(page->validate(), 0);
  EXPECT_STREQ(object.attr_title, "");  // an empty title stays an empty text
  EXPECT_NE(object.attr_title, object.default_marker);
  EXPECT_EQ(object.attr_lang, object.default_marker);
  type(204, "(error)");
  EXPECT_EQ(page->validate(), 0);
  EXPECT_EQ(object.attr_lang, object.default_marker);
  // The fixture's element count is 1 here, so this refusal concerns the form of the ID and not the
  // rule about several elements.
  type(203, "1 bad id");
  EXPECT_EQ(page->validate(), failure(203));
  EXPECT_NE(platform::ui_last_box_text().find("There is an error in parameter \"Element ID\""), std::string::npos)
      << platform::ui_last_box_text();
}

}  // namespace

// ---- In a property sheet, as the tools show it ----

html_page* sheet_page = nullptr;

// Timer callback, run from the sheet's own message loop. It returns and waits for the next tick
// until the page has its dialog, then types a title and presses OK once.
void type_and_accept(HWND, UINT, UINT_PTR timer, DWORD) {
  if (!sheet_page || !sheet_page->hw_page) return;
  // Stopped before the command goes out, so no later tick types or accepts a second time.
  KillTimer(nullptr, timer);
  tc::set(sheet_page->hw_page, 202, "From the sheet");
  // Posted, not sent, so that this callback returns before the sheet handles OK.
  PostMessageA(sheet_page->hw_parent, WM_COMMAND, MAKEWPARAM(IDOK, BN_CLICKED), 0);
}

// Ends the message loop if the sheet never closes, so that the run does not hang.
void sheet_watchdog(HWND, UINT, UINT_PTR, DWORD) { PostQuitMessage(99); }

TEST(HtmlPageSheet, AcceptingTheSheetStoresTheValues) {
  setenv("QT_QPA_PLATFORM", "offscreen", 0);
  platform::ui_set_quiet(true);
  dtd d;
  ASSERT_EQ(d.default_html(4, nullptr), 0);
  sgml_element source(&d);
  ASSERT_GE(source.string_to_element("<P TITLE=\"Before\">"), 0);
  html_element object;
  object.load_from_sgml_element(&source);
  const uint32_t kinds[] = {element_token("P"), element_token("DIV"), 0};

  dialog sheet;
  sheet.mode = dialog::PROPERTY_SHEET;
  // Kept in a global because a timer callback receives no pointer of the caller's.
  sheet_page = static_cast<html_page*>(html_page::create_page(&object, nullptr, nullptr));
  sheet_page->element_list = kinds;
  sheet_page->element_count = 1;
  sheet.pages[0] = sheet_page;
  // Both timers must be running before open(), which holds this thread in its message loop until
  // the sheet closes.
  const UINT_PTR watchdog = SetTimer(nullptr, 0, 5000, sheet_watchdog);
  SetTimer(nullptr, 0, 20, type_and_accept);
  EXPECT_GE(sheet.open(), 0);
  KillTimer(nullptr, watchdog);
  // A tick that still arrives after this returns at the callback's first check.
  sheet_page = nullptr;
  EXPECT_STREQ(object.attr_title, "From the sheet");
  platform::ui_set_quiet(false);
}
