// The dialog value helpers on the window layer's real controls (offscreen):
// keyword lists and names, combo and list boxes filled and read back, text
// fields and check boxes, the checks a typed value passes, and the messages
// the user is shown (counted through the headless box sink).
#include "FrameWork/SGML/css/sgml_dialog.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cctype>
#include <cstdlib>
#include <cstring>
#include <memory>
#include <string>
#include <vector>

#include "FrameWork/SGML/core/dtd_predef_tables.h"
#include "FrameWork/SGML/core/html_dtd.h"
#include "FrameWork/SGML/core/sgml_access.h"
#include "FrameWork/SGML/core/sgml_strings.h"
#include "FrameWork/SGML/core/tests/predef_names.h"
#include "FrameWork/Support/core/result_codes.h"
#include "FrameWork/Support/ui/control_wrappers.h"
#include "Platform/user_interface.h"
#include "Platform/win/controls.h"
#include "Platform/win/window.h"

using namespace win;

namespace {

using predef_names::attribute;
using predef_names::element;
using predef_names::property;
using predef_names::same_name;

// Counts the boxes shown while it lives and keeps them off stderr.
class box_counter {
 public:
  // The box count is process-wide, so the constructor samples it and count() reports only the
  // difference. The destructor turns quiet mode off unconditionally instead of restoring an
  // earlier state, so two counters must not overlap: the end of the inner one would let the outer
  // one's boxes through to stderr.
  box_counter() : start(platform::ui_box_count()) { platform::ui_set_quiet(true); }
  ~box_counter() { platform::ui_set_quiet(false); }
  uint64_t count() const { return platform::ui_box_count() - start; }
  // Not tied to the sampled start: if no box has been shown during this counter's life, this is
  // still the text of an earlier one. Pair it with a count or a return code that proves a box was
  // raised.
  std::string text() const { return platform::ui_last_box_text(); }

 private:
  uint64_t start;
};

// ---- Keyword lists ----

TEST(KeywordLists, NamesOfKeywordWords) {
  struct name_case {
    const char* what;
    // The keyword rows use 0x38000000 plus the ordinal in the token's list, so 0x38000005 asks for
    // entry 5; 0x3C0000FA is the same kind of word with the !important mark. The words near
    // 0xFFFFFFFF are states with no list entry behind them.
    uint32_t word;
    uint32_t token;
    // Matters only where one attribute has different lists per element, as TYPE and REL do; 0
    // means no element.
    uint32_t element;
    int rc;
    const char* text;
  };
  const name_case cases[] = {
      {"TYPE on INPUT", 0x38000005, attribute("TYPE"), element("INPUT"), 0, "Checkbox"},
      {"TYPE on UL", 0x38000013, attribute("TYPE"), element("UL"), 0, "Disc"},
      {"TYPE on LI", 0x3800000F, attribute("TYPE"), element("LI"), 0, "a"},
      {"TYPE elsewhere", 0x38000004, attribute("TYPE"), element("DIV"), 0, "Button"},
      {"TYPE on SCRIPT is a media type", 0x38000001, attribute("TYPE"), element("SCRIPT"), 0, "application/envoy"},
      {"ALIGN on IMG", 0x38000005, attribute("ALIGN"), element("IMG"), 0, "Top"},
      {"ALIGN on P", 0x38000003, attribute("ALIGN"), element("P"), 0, "Center"},
      {"REL on A", 0x38000001, attribute("REL"), element("A"), 0, "alternate"},
      {"REL on LINK, last", 0x38000026, attribute("REL"), element("LINK"), 0, "shortcut icon"},
      {"REL on DIV has no list", 0x38000001, attribute("REL"), element("DIV"), static_cast<int>(0x80000001u), ""},
      {"LANG ends with zu", 0x38000090, attribute("LANG"), 0, 0, "zu"},
      {"past the list's end", 0x38000091, attribute("LANG"), 0, static_cast<int>(0x80000001u), ""},
      {"auto on any token", 0x380000F8, attribute("LANG"), 0, 0, "Auto"},
      {"inherit !important", 0x3C0000FA, property("Float"), 0, 0, "Inherit"},
      {"revert", 0x380000F0, property("Float"), 0, 0, "Revert"},
      {"placeholder of the width list", 0x38000001, property("Border-Bottom-Width"), 0, 0, "-@-Auto-@-"},
      {"ordinal 0", 0x38000000, property("Float"), 0, 0, "(default)"},
      {"a plain small number counts as a keyword", 2, property("Float"), 0, 0, "Left"},
      {"not a keyword word", 0x40000064, property("Float"), 0, static_cast<int>(0x80000001u), ""},
      {"not set", 0xFFFFFFFF, property("Float"), 0, 0, "(default)"},
      {"not specified", 0xFFFFFFFC, property("Float"), 0, 0, "(default)"},
      {"mixed", 0xFFFFFFFE, property("Float"), 0, 0, "(mixed)"},
      {"property without a list", 0x38000001, property("Opacity"), 0, static_cast<int>(0x80000001u), ""},
      {"controls-only list", 0x38000001, property("Top"), 0, 0, "Auto"},
      {"shared border style list", 0x38000005, property("Outline-Style"), 0, 0, "Solid"},
  };
  for (const auto& c : cases) {
    // Prefilled so that the rows expecting "" prove that a refusal clears the buffer and does not
    // leave old text in it.
    char out[256] = "junk";
    EXPECT_EQ(sgml_dialog::get_keyword_string(out, c.word, c.token, c.element), c.rc) << c.what;
    EXPECT_STREQ(out, c.text) << c.what;
  }
}

TEST(KeywordLists, ListShapes) {
  int with_list = 0;
  // The table ends at its count or at the first empty name, whichever comes first.
  for (int i = 0; i < predef_css_properties_count && predef_css_properties[i].name[0]; ++i)
    if (sgml_dialog::get_keyword_list(predef_css_properties[i].token, 0)) ++with_list;
  // Outline-Color is listed twice in the property table under one token.
  EXPECT_GE(with_list, 115);
  EXPECT_LE(with_list, 116);

  // Counts from entry 1, because entry 0 is the placeholder, and stops at the empty string that
  // ends the list: {"x", "A", "B", ""} gives 2. The list must not be null, so a missing list is
  // compared with nullptr instead.
  auto length = [](const char* const* list) {
    int n = 0;
    while (list[n + 1][0]) ++n;
    return n;
  };
  // One token, several lists: the element decides between 127 media types for OBJECT and the 21
  // control and bullet types below.
  EXPECT_EQ(length(sgml_dialog::get_keyword_list(attribute("TYPE"), element("OBJECT"))), 127);
  EXPECT_EQ(length(sgml_dialog::get_keyword_list(attribute("HREFLANG"), 0)), 144);
  EXPECT_EQ(length(sgml_dialog::get_keyword_list(attribute("ACCESSKEY"), 0)), 36);
  EXPECT_EQ(length(sgml_dialog::get_keyword_list(attribute("TYPE"), element("BUTTON"))), 21);
  // DIV has no TYPE of its own, yet it gets a list as long as INPUT's. That is why a word for TYPE
  // on DIV can still be named.
  for (const char* name : {"INPUT", "LI", "OL", "UL", "DIV"})
    EXPECT_EQ(length(sgml_dialog::get_keyword_list(attribute("TYPE"), element(name))), 21) << name;
  EXPECT_EQ(sgml_dialog::get_keyword_list(attribute("HREF"), 0), nullptr);
  // Min-Width's list holds only its placeholder.
  EXPECT_EQ(length(sgml_dialog::get_keyword_list(property("Min-Width"), 0)), 0);
  // This placeholder is the entry that length() leaves out of its count.
  for (const char* const* list : {sgml_dialog::get_keyword_list(property("Display"), 0),
                                  sgml_dialog::get_keyword_list(attribute("DIR"), 0)})
    EXPECT_STREQ(list[0], "-@implied@-");
}

TEST(KeywordLists, MarkerTests) {
  struct marker_case {
    const char* text;
    int is_default, is_mixed, is_implied;
  };
  // The marker is matched as a prefix, ignoring case and whatever follows the word: "(DEFAULT,
  // none)" is a default, while the cut-off "(defaul" is not. Null and empty text are implied
  // without being default, and a mixed marker is neither default nor implied.
  const marker_case cases[] = {
      {"(default)", 1, 0, 1}, {"(DEFAULT, none)", 1, 0, 1}, {"(defaul", 0, 0, 0}, {"(Mixed)", 0, 1, 0},
      {"(mixe", 0, 0, 0},     {"", 0, 0, 1},                {nullptr, 0, 0, 1}, {"Bold", 0, 0, 0},
  };
  for (const auto& c : cases) {
    EXPECT_EQ(sgml_dialog::is_default(c.text), c.is_default) << (c.text ? c.text : "null");
    EXPECT_EQ(sgml_dialog::is_mixed(c.text), c.is_mixed) << (c.text ? c.text : "null");
    EXPECT_EQ(sgml_dialog::is_implied(c.text), c.is_implied) << (c.text ? c.text : "null");
  }
  // The overload for words accepts both "not set" and "not specified" as default; the mixed word
  // 0xFFFFFFFE is kept apart.
  EXPECT_EQ(sgml_dialog::is_default(0xFFFFFFFFu), 1);
  EXPECT_EQ(sgml_dialog::is_default(0xFFFFFFFCu), 1);
  EXPECT_EQ(sgml_dialog::is_default(0xFFFFFFFEu), 0);
  // An array and not a literal, since strip_paren cuts the text in place. It removes everything
  // from the parenthesis on and the blank before it, but leaves leading blanks alone.
  char text[] = "  Bold (700) ";
  sgml_dialog::strip_paren(text);
  EXPECT_STREQ(text, "  Bold");
}

// ---- Controls ----

LRESULT page_proc(HWND hwnd, UINT message, WPARAM wparam, LPARAM lparam) {
  return DefWindowProcA(hwnd, message, wparam, lparam);
}

// The numbers matter. LIST is the only id passed when a list box also fills its text field, yet
// the text arrives in PAIR_TEXT, so keep the two ids next to each other. Ids also come back in
// failure codes: COMBO is 0x65, so its failure reads 0x80000065.
enum : int { COMBO = 101, PAIR_TEXT = 102, LIST = 103, EDIT = 104, CHECK = 105, COLORS = 106 };

// Builds a new page with six child controls and a dialog bound to it for each test, so control
// contents cannot leak between tests. Process-wide settings can, and need resetting by hand.
class DialogControls : public ::testing::Test {
 protected:
  static void SetUpTestSuite() {
    // The last argument 0 keeps a platform already chosen in the environment. This has to run
    // before the first window is made, because Qt reads the variable when its application object
    // starts.
    setenv("QT_QPA_PLATFORM", "offscreen", 0);
    WNDCLASSEXA wc{};
    wc.cbSize = sizeof wc;
    wc.lpfnWndProc = page_proc;
    wc.lpszClassName = "sgml_dialog_page";
    // Once per suite, since every page uses this class name and registering it again would fail.
    // The result is not checked here; a failure shows up in SetUp, where creating the page returns
    // null.
    RegisterClassExA(&wc);
  }
  void SetUp() override {
    // Must come before the dialog is made: a new object takes its settings from this process-wide
    // word, so a value left by another test would add units to typed numbers.
    sgml_dialog::set_default_units(0);
    // A message-only parent keeps the page off the screen while its children still work as real
    // controls.
    page = CreateWindowExA(0, "sgml_dialog_page", "", 0, 0, 0, 400, 300, HWND_MESSAGE, nullptr, nullptr, nullptr);
    ASSERT_NE(page, nullptr);
    // CBS_DROPDOWN gives the combo an edit field, which lets type() enter text that is in no list
    // entry.
    add(WC_COMBOBOX, CBS_DROPDOWN, COMBO);
    add(WC_EDIT, 0, PAIR_TEXT);
    add(WC_LISTBOX, 0, LIST);
    add(WC_EDIT, 0, EDIT);
    // The third state stands for "mixed"; a two-state box could not hold it.
    add(WC_BUTTON, BS_AUTO3STATE, CHECK);
    add(WC_COMBOBOX, CBS_DROPDOWNLIST, COLORS);
    dialog = std::make_unique<sgml_dialog>();
    // Binds the page, after which the instance methods need only a control id. An object without
    // this step refuses to read fields, as TextFields checks at its end.
    dialog->set_defaults(nullptr, page);
  }
  void TearDown() override {
    // The dialog holds the page's handle, so it goes first; destroying the page then takes the
    // child controls with it.
    dialog.reset();
    DestroyWindow(page);
  }
  // A failed ASSERT leaves only add(), so SetUp carries on, but gtest skips the test body once
  // SetUp has recorded a fatal failure. For a child window the menu argument carries the control
  // id, widened to pointer size first.
  void add(const char* cls, DWORD style, int id) {
    ASSERT_NE(CreateWindowExA(0, cls, "", WS_CHILD | style, 0, 0, 120, 24, page,
                              reinterpret_cast<HMENU>(static_cast<intptr_t>(id)), nullptr, nullptr),
              nullptr);
  }
  // Returns the entries in display order, so tests can check where an entry was inserted as well
  // as whether it exists. The buffer holds the longest text used here, 1022 characters.
  std::vector<std::string> items(int id) {
    std::vector<std::string> out;
    const int n = cb::get_lb_item_count(page, id);
    for (int i = 0; i < n; ++i) {
      char text[1024];
      cb::get_lb_item(page, id, i, text);
      out.push_back(text);
    }
    return out;
  }
  // With nothing selected the index is negative and the result is an empty string, so compare
  // against a real text to prove a selection.
  std::string selected(int id) {
    char text[1024] = "";
    const int index = cb::get_lb_current_selection(page, id);
    if (index >= 0) cb::get_lb_item(page, id, index, text);
    return text;
  }
  // Appends without clearing, so a test that fills the combo twice must call cb::reset in between.
  void fill(std::initializer_list<const char*> texts) {
    for (const char* t : texts) cb::add_string(page, COMBO, t);
  }
  // Writes the text directly, even into a combo, whose list need not hold it. This imitates the
  // user typing and not picking.
  void type(int id, const char* text) { tc::set(page, id, text); }

  HWND page = nullptr;
  std::unique_ptr<sgml_dialog> dialog;
};

TEST_F(DialogControls, ComboSelectsByTextBeforeParenthesis) {
  struct select_case {
    const char* value;
    uint32_t options;
    std::string chosen;
    int added;  // items added beyond "(default)" and the three listed
  };
  // A match shows the list's own spelling: "Bold (700)" selects "bold (700)" and adds nothing.
  // With SD_CASE_SENSITIVE, "NORMAL" no longer matches "Normal", so it is added and selected in
  // its own spelling, giving 5 entries instead of 4. Even "(error)" is added like an ordinary
  // value.
  const select_case cases[] = {
      {"", 0, "(default)", 0},
      {"(DEFAULT)", 0, "(default)", 0},
      {"Bold (700)", 0, "bold (700)", 0},
      {"NORMAL", 0, "Normal", 0},
      {"NORMAL", SD_CASE_SENSITIVE, "NORMAL", 1},
      {"Heavy", 0, "Heavy", 1},
      {"(error)", 0, "(error)", 1},
  };
  for (const auto& c : cases) {
    // Without the reset, a value added by one row would be found by the next and spoil its count.
    cb::reset(page, COMBO);
    fill({"Normal", "bold (700)", "Lighter"});
    EXPECT_EQ(dialog->cb_set_control_l(COMBO, 0, c.value, c.options), 0) << c.value;
    EXPECT_EQ(selected(COMBO), c.chosen) << c.value;
    EXPECT_EQ(static_cast<int>(items(COMBO).size()), 4 + c.added) << c.value;
    // The default entry is put in front although the three others were there first.
    EXPECT_EQ(items(COMBO)[0], "(default)") << c.value;
  }
}

TEST_F(DialogControls, ComboMarkersAndGlobalKeywords) {
  fill({"Left", "Right"});
  EXPECT_EQ(dialog->cb_set_control_l(COMBO, 0, "(mixed)", SD_ADD_AUTO | SD_ADD_INHERIT | SD_ADD_INITIAL), 0);
  // Markers come first, then the global keywords in a fixed order that differs from the order of
  // the flags in the call, then the entries that were already there.
  EXPECT_EQ(items(COMBO),
            (std::vector<std::string>{"(default)", "(mixed)", "Initial", "Inherit", "Auto", "Left", "Right"}));
  EXPECT_EQ(selected(COMBO), "(mixed)");

  cb::reset(page, COMBO);
  fill({"Left"});
  EXPECT_EQ(dialog->cb_set_control_l(COMBO, 0, "left", SD_DEFAULT_NONE), 0);
  EXPECT_EQ(items(COMBO), (std::vector<std::string>{"(default, none)", "Left"}));
  EXPECT_EQ(selected(COMBO), "Left");

  // A list that already starts with a default entry gets no second one.
  cb::reset(page, COMBO);
  fill({"(default)", "Left"});
  EXPECT_EQ(dialog->cb_set_control_l(COMBO, 0, "Left", 0), 0);
  EXPECT_EQ(items(COMBO).size(), 2u);

  cb::reset(page, COMBO);
  fill({"Left"});
  // An empty value would otherwise select the default entry; with that entry suppressed, nothing
  // is added for it.
  EXPECT_EQ(dialog->cb_set_control_l(COMBO, 0, "", SD_NO_DEFAULT), 0);
  EXPECT_EQ(items(COMBO), (std::vector<std::string>{"Left"}));
}

TEST_F(DialogControls, OverlongValueIsRefused) {
  box_counter boxes;
  // The limit lies between 1022 and 1023 characters, and the list box and combo share it. The
  // accepted text below sits exactly on the edge, so a change of buffer size shows up here.
  const std::string text(1023, 'x');
  EXPECT_EQ(dialog->cb_set_control_l(COMBO, 0, text.c_str(), 0), ERROR_PARAMETER);
  EXPECT_EQ(dialog->lb_set_control(LIST, 0, text.c_str(), 0), ERROR_PARAMETER);
  EXPECT_EQ(dialog->cb_set_control_l(COMBO, 0, std::string(1022, 'y').c_str(), 0), 0);
  EXPECT_EQ(selected(COMBO), std::string(1022, 'y'));
}

TEST_F(DialogControls, ListBoxAlsoFillsItsTextField) {
  lb::add_string(page, LIST, "Alpha");
  lb::add_string(page, LIST, "Beta");
  EXPECT_EQ(dialog->lb_set_control(LIST, 0, "beta", static_cast<int>(SD_SET_TEXT_FIELD | SD_ADD_AUTO)), 0);
  char text[64];
  tc::get(page, PAIR_TEXT, text, sizeof text);
  // The text field receives the value as it was passed, while the list selects its own spelling,
  // "Beta". The three entries are "(default)" and the two added above.
  EXPECT_STREQ(text, "beta");
  EXPECT_EQ(lb::get_item_count(page, LIST), 3);  // no "Auto" in list boxes
  char chosen[64];
  lb::get_item_text(page, LIST, lb::get_current_selection(page, LIST), chosen);
  EXPECT_STREQ(chosen, "Beta");

  EXPECT_EQ(dialog->lb_set_control(LIST, 0, "", static_cast<int>(SD_SET_TEXT_FIELD)), 0);
  tc::get(page, PAIR_TEXT, text, sizeof text);
  EXPECT_STREQ(text, "(default)");
}

TEST_F(DialogControls, KeywordComboRoundTripsThroughSkippedEntries) {
  // Page-Break-After's list holds ">void<" entries that the combo skips, so
  // an item's position is not its ordinal.
  const uint32_t token = property("Page-Break-After");
  struct keyword_case {
    uint32_t word;
    uint32_t options;
    const char* shown;
  };
  // Each word must survive being shown and read back. 0x38000008 is ordinal 8, but "Left" sits
  // higher in the combo because skipped entries and added keywords shift the positions. Reading
  // therefore has to go back to the ordinal and cannot use the selected index.
  const keyword_case cases[] = {
      {0x38000008, 0, "Left"},
      {0x3800000C, SD_ADD_AUTO | SD_ADD_INHERIT, "Right"},
      {0x380000F8, SD_ADD_AUTO, "Auto"},
      {0x380000FA, SD_ADD_INHERIT | SD_ADD_INITIAL, "Inherit"},
      {0xFFFFFFFF, 0, "(default)"},
  };
  for (const auto& c : cases) {
    cb::reset(page, COMBO);
    EXPECT_EQ(dialog->cb_set_control_p(COMBO, token, c.word, c.options), 0);
    EXPECT_TRUE(same_name(selected(COMBO).c_str(), c.shown)) << selected(COMBO) << " for " << c.shown;
    uint32_t word = 0;
    EXPECT_EQ(dialog->cb_get_keyword(COMBO, token, &word, nullptr), 0) << c.shown;
    EXPECT_EQ(word, c.word) << c.shown;
  }
  cb::reset(page, COMBO);
  dialog->cb_set_control_p(COMBO, token, "(mixed)", 0);
  uint32_t word = 0;
  EXPECT_EQ(dialog->cb_get_keyword(COMBO, token, &word, nullptr), 0);
  EXPECT_EQ(word, 0xFFFFFFFEu);
  // Skipped entries begin with '>', so no such text may reach the user.
  for (const std::string& item : items(COMBO)) EXPECT_NE(item[0], '>');
}

TEST_F(DialogControls, KeywordComboByElement) {
  // The element is a member and not an argument, so it must be set before the combo is filled and
  // left unchanged until it is read. Otherwise the same ordinal could be looked up in another
  // element's TYPE list.
  dialog->element_token = element("INPUT");
  cb::reset(page, COMBO);
  EXPECT_EQ(dialog->cb_set_control_p(COMBO, attribute("TYPE"), 0x38000005u, 0), 0);
  EXPECT_EQ(selected(COMBO), "Checkbox");
  uint32_t word = 0;
  EXPECT_EQ(dialog->cb_get_keyword(COMBO, attribute("TYPE"), &word, nullptr), 0);
  EXPECT_EQ(word, 0x38000005u);
}

TEST_F(DialogControls, KeywordReadingRefusals) {
  box_counter boxes;
  const uint32_t token = property("Float");
  char name[256] = "";
  uint32_t word = 0;
  // Nothing is selected yet. The refusal combines the top bit with the control id, and the
  // property's name is still written out, which is the name the box quotes.
  EXPECT_EQ(dialog->cb_get_keyword(COMBO, token, &word, name), static_cast<int>(0x80000000u | COMBO));
  EXPECT_EQ(boxes.count(), 1u);
  EXPECT_STREQ(name, "Float");
  EXPECT_NE(boxes.text().find("Parameter \"Float\" is required. Select a value to continue."), std::string::npos)
      << boxes.text();

  // A typed text that names no keyword of the list.
  fill({"Sideways"});
  cb::select_lb_item(page, COMBO, 0);
  EXPECT_EQ(dialog->cb_get_keyword(COMBO, token, &word, name), static_cast<int>(0x80000000u | COMBO));
  EXPECT_EQ(boxes.count(), 2u);
  EXPECT_NE(boxes.text().find("Invalid Keyword"), std::string::npos) << boxes.text();
}

TEST_F(DialogControls, ReadingComboText) {
  struct read_case {
    const char* typed;
    uint32_t token;
    // Holds both SD_ flags and, as a small number, the units for a bare number. In the last row,
    // option 1 turns "12" into "12pt", which is stored in hundredths as 1200.
    int options;
    int rc;
    uint32_t word;
    // Text as handed back: a default marker is normalised to "(default)", but "left" keeps the
    // typed case. It is null in failing rows, where neither word nor text is compared.
    const char* text;
    uint64_t boxes;
  };
  const int failure = static_cast<int>(0x80000000u | COMBO);
  const read_case cases[] = {
      {"", property("Float"), 0, 0, 0xFFFFFFFF, "(default)", 0},
      {"", property("Float"), static_cast<int>(SD_REQUIRED), failure, 0, nullptr, 1},
      {"", property("Float"), static_cast<int>(SD_REQUIRED | SD_QUIET), failure, 0, nullptr, 0},
      {"(error)", property("Float"), 0, failure, 0, nullptr, 1},
      {"(Default, none)", property("Float"), 0, 0, 0xFFFFFFFF, "(default)", 0},
      {"(mixed)", property("Float"), 0, 0, 0xFFFFFFFE, "(mixed)", 0},
      {"left", property("Float"), 0, 0, 0x38000002, "left", 0},
      {"sideways", property("Float"), 0, failure, 0, nullptr, 1},
      {"Bold (700)", property("Font-Weight"), static_cast<int>(SD_CUT_PARENTHESIS), 0, 0x38000002, "Bold", 0},
      {"12", property("Font-Size"), 1, 0, 0x80000000u | 1200, "12pt", 0},
  };
  for (const auto& c : cases) {
    // Built anew for each row so its count starts at zero; it ends with the iteration, before the
    // counter after the loop begins.
    box_counter boxes;
    type(COMBO, c.typed);
    uint32_t word = 0;
    char text[4096] = "";
    EXPECT_EQ(dialog->cb_get_control(COMBO, c.token, &word, text, c.options, nullptr), c.rc) << c.typed;
    if (c.rc == 0) {
      EXPECT_EQ(word, c.word) << c.typed;
      EXPECT_STREQ(text, c.text) << c.typed;
    }
    EXPECT_EQ(boxes.count(), c.boxes) << c.typed;
  }
  box_counter boxes;
  type(COMBO, "(error)");
  // Both outputs may be null when only the check matters, and the name in the box comes from the
  // last argument.
  dialog->cb_get_control(COMBO, property("Float"), nullptr, nullptr, 0, "Float");
  EXPECT_NE(boxes.text().find("The incoming value was in error for \"Float\"."), std::string::npos) << boxes.text();
}

TEST_F(DialogControls, DefaultUnits) {
  struct unit_case {
    uint32_t setting;
    uint32_t token;
    const char* text;
    int options;
    const char* result;
  };
  // A setting of 1 appends "pt" and 6 appends "cm", while 7 adds nothing. In the Width row the
  // call's 5 gives "mm" and overrides the setting of 3. Attributes such as WIDTH stay bare even
  // where the property of that name would get units.
  const unit_case cases[] = {
      {1, property("Font-Size"), "12", 0, "12pt"},
      {6, property("Margin-Left"), "-3", 0, "-3cm"},
      {3, property("Width"), "12", 5, "12mm"},           // the call's own units win
      {1, property("Color"), "12", 0, "12"},             // not a length property
      {1, property("Font-Size"), "12.5", 0, "12.5"},     // whole numbers only
      {1, property("Font-Size"), "12", SD_NO_UNITS, "12"},
      {SD_SETTING_NO_UNITS | 1, property("Font-Size"), "12", 0, "12"},
      {0, property("Font-Size"), "12", 0, "12"},
      {7, property("Font-Size"), "12", 0, "12"},
      {1, attribute("WIDTH"), "12", 0, "12"},
      {1, property("Font-Size"), "-", 0, "-"},
  };
  for (const auto& c : cases) {
    dialog->settings = c.setting;
    char text[64];
    std::strcpy(text, c.text);
    // Returns 0 whether or not units were added, so only the text, changed in place, shows the
    // outcome.
    EXPECT_EQ(dialog->append_default_units(text, c.token, c.options), 0);
    EXPECT_STREQ(text, c.result) << c.text << " setting " << c.setting;
  }
  // The process-wide word reaches objects made after it is set.
  sgml_dialog::set_default_units(3);
  EXPECT_EQ(sgml_dialog().settings, 3u);
  sgml_dialog::set_default_units(0);
}

TEST_F(DialogControls, TextFields) {
  const uint32_t font_size = property("Font-Size");
  EXPECT_EQ(dialog->tc_set(EDIT, 0x80000000u | 1200, font_size), 0);
  char shown[64];
  tc::get(page, EDIT, shown, sizeof shown);
  EXPECT_STREQ(shown, "12pt");
  // A word that cannot be turned into text shows the error marker in the field and does not leave
  // the previous "12pt" standing.
  dialog->tc_set(EDIT, 0xD8000000u | 0x3FFFFF, font_size);
  tc::get(page, EDIT, shown, sizeof shown);
  EXPECT_STREQ(shown, "(error)");

  uint32_t word = 0;
  type(EDIT, "14pt");
  EXPECT_EQ(dialog->tc_get(EDIT, nullptr, &word, 0, font_size), 0);
  EXPECT_EQ(word, 0x80000000u | 1400);
  // Empty is a valid reading when nothing is required and gives the "not set" word. The field
  // stays empty for the SD_REQUIRED call below, which refuses it.
  type(EDIT, "");
  EXPECT_EQ(dialog->tc_get(EDIT, nullptr, &word, 0, font_size), 0);
  EXPECT_EQ(word, 0xFFFFFFFFu);

  box_counter boxes;
  EXPECT_EQ(dialog->tc_get(EDIT, "Size", &word, static_cast<int>(SD_REQUIRED), font_size),
            static_cast<int>(0x80000000u | EDIT));
  EXPECT_NE(boxes.text().find("Parameter \"Size\" is required. Enter a value to continue."), std::string::npos);
  type(EDIT, "huge-ish");
  EXPECT_EQ(dialog->tc_get(EDIT, "Size", &word, 0, font_size), static_cast<int>(0x80000000u | EDIT));
  EXPECT_NE(boxes.text().find("There is an error in parameter \"Size\": "), std::string::npos) << boxes.text();

  sgml_dialog unbound;
  // Without a bound page the call fails with a general condition code and not one built from the
  // control id.
  EXPECT_EQ(unbound.tc_get(EDIT, nullptr, &word, 0, font_size), ERROR_CONDITION);
}

TEST_F(DialogControls, NumberFields) {
  struct number_case {
    const char* typed;
    int rc;
    int number;
    const char* message;
  };
  const int failure = static_cast<int>(0x80000000u | EDIT);
  // An empty field reads as -1, which a typed value cannot be confused with because "-3" is
  // refused. "12px" and "-3" are well-formed values that are not plain numbers, while "x3" is not
  // a value at all, hence the different message.
  const number_case cases[] = {
      {"12", 0, 12, nullptr},
      {"", 0, -1, nullptr},
      {"12px", failure, 0, "Parameter \"Count\" must be a number."},
      {"-3", failure, 0, "Parameter \"Count\" must be a number."},
      {"x3", failure, 0, "There is an error in parameter \"Count\""},
  };
  for (const auto& c : cases) {
    box_counter boxes;
    type(EDIT, c.typed);
    int number = 0;
    EXPECT_EQ(dialog->tc_get(EDIT, "Count", &number, 0, 0), c.rc) << c.typed;
    if (c.rc == 0) { EXPECT_EQ(number, c.number) << c.typed; }
    if (c.message) { EXPECT_NE(boxes.text().find(c.message), std::string::npos) << c.typed << ": " << boxes.text(); }
  }
}

TEST_F(DialogControls, TextFormOfTextFields) {
  char text[64] = "junk";
  box_counter boxes;
  type(EDIT, "abcdefghij");
  // The size includes the terminator: ten characters need 11 bytes, so 10 is refused and 11
  // accepted. On refusal the buffer is emptied, and the message quotes the size passed in. Token 0
  // means the content itself is not checked.
  EXPECT_EQ(dialog->tc_get(EDIT, "Title", text, 10, 0, 0), static_cast<int>(0x80000000u | EDIT));
  EXPECT_STREQ(text, "");
  EXPECT_NE(boxes.text().find("Parameter \"Title\" is too large (10 maximum)."), std::string::npos) << boxes.text();
  EXPECT_EQ(dialog->tc_get(EDIT, "Title", text, 11, 0, 0), 0);
  EXPECT_STREQ(text, "abcdefghij");

  // CSS and attribute tokens are checked; markers pass as they are.
  type(EDIT, "sideways");
  EXPECT_EQ(dialog->tc_get(EDIT, nullptr, text, 64, 0, property("Float")), static_cast<int>(0x80000000u | EDIT));
  EXPECT_NE(boxes.text().find("Invalid Keyword"), std::string::npos) << boxes.text();
  type(EDIT, "right");
  EXPECT_EQ(dialog->tc_get(EDIT, nullptr, text, 64, 0, property("Float")), 0);
  type(EDIT, "(mixed)");
  EXPECT_EQ(dialog->tc_get(EDIT, nullptr, text, 64, 0, property("Float")), 0);
  EXPECT_STREQ(text, "(mixed)");
  // Under SD_REQUIRED a mixed marker counts as no value, though it passed just above without that
  // flag. The setting below lifts this.
  EXPECT_EQ(dialog->tc_get(EDIT, "Float", text, 64, static_cast<int>(SD_REQUIRED), property("Float")),
            static_cast<int>(0x80000000u | EDIT));
  dialog->settings |= SD_SETTING_MIXED_VALID;
  EXPECT_EQ(dialog->tc_get(EDIT, "Float", text, 64, static_cast<int>(SD_REQUIRED), property("Float")), 0);
}

TEST_F(DialogControls, CheckBoxes) {
  uint32_t word = 0;
  dialog->bc_set(CHECK, 0xFFFFFFFF);
  dialog->bc_get(CHECK, &word);
  EXPECT_EQ(word, 0xFFFFFFFFu);
  dialog->bc_set(CHECK, 0x58000001);
  dialog->bc_get(CHECK, &word);
  EXPECT_EQ(word, 0x58000001u);
  // State 2 is the indeterminate state, set on the control directly to imitate a click; it reads
  // back as the mixed word.
  bc::set(page, CHECK, 2);
  dialog->bc_get(CHECK, &word);
  EXPECT_EQ(word, 0xFFFFFFFEu);
}

TEST_F(DialogControls, ColourNames) {
  EXPECT_EQ(sgml_dialog::load_cb_sgml_colors(page, COLORS), 0);
  const auto names = items(COLORS);
  // Fatal on mismatch, because front() and back() on an empty vector would be undefined.
  ASSERT_EQ(names.size(), 142u);
  EXPECT_EQ(names.front(), "AliceBlue");
  EXPECT_EQ(names.back(), "YellowGreen");
  EXPECT_NE(std::find(names.begin(), names.end(), "LightGrey"), names.end());
  EXPECT_EQ(std::find(names.begin(), names.end(), "LightGray"), names.end());
}

TEST_F(DialogControls, ElementNames) {
  box_counter boxes;
  // A null token list asks for the element names of the current DTD, and none has been set yet.
  // After set_dtd the same request at the end of this test yields more than 50 names.
  EXPECT_EQ(dialog->cb_set_element(COMBO, nullptr, 0), ERROR_CONDITION);
  ASSERT_EQ(dialog->access->set_dtd(3), 0);
  // Zero ends the token list. The combo keeps this order, so DIV is entry 1, and unlike the value
  // combos it gets no default entry.
  const uint32_t tokens[] = {element("P"), element("DIV"), element("TABLE"), 0};
  EXPECT_EQ(dialog->cb_set_element(COMBO, tokens, element("DIV")), 0);
  const auto names = items(COMBO);
  ASSERT_EQ(names.size(), 3u);
  EXPECT_TRUE(same_name(names[1].c_str(), "DIV"));
  EXPECT_TRUE(same_name(selected(COMBO).c_str(), "DIV"));

  cb::reset(page, COMBO);
  EXPECT_EQ(dialog->cb_set_element(COMBO, tokens, 0xFFFFFFFEu), 0);
  EXPECT_EQ(items(COMBO).front(), "(mixed)");
  EXPECT_EQ(selected(COMBO), "(mixed)");

  cb::reset(page, COMBO);
  EXPECT_EQ(dialog->cb_set_element(COMBO, nullptr, element("P")), 0);
  EXPECT_GT(items(COMBO).size(), 50u);
  EXPECT_TRUE(same_name(selected(COMBO).c_str(), "P"));
}

// A document stand-in: the class names its style sheets define.
std::vector<std::string> sheet_classes;
// Ignores the document and the second argument and copies the global list, which lets a test
// change the classes without building a style sheet. Returning 0 reports success.
int fake_classes(mapped_data*, uint32_t, std::vector<std::string>* names) {
  *names = sheet_classes;
  return 0;
}

TEST_F(DialogControls, ClassComboFromStyleSheets) {
  // The source is process-wide, so it is set back to null at the end of the test; otherwise later
  // dialogs would read these classes.
  sgml_dialog::set_class_source(fake_classes);
  dialog->document = reinterpret_cast<mapped_data*>(&sheet_classes);  // only passed through
  sheet_classes = {"warn", "Note", "alpha"};
  EXPECT_EQ(dialog->cb_set_control_p(COMBO, attribute("CLASS"), "note", 0), 0);
  // Sorted without regard to case: a plain byte comparison would put "Note" before "alpha".
  EXPECT_EQ(items(COMBO), (std::vector<std::string>{"(default)", "alpha", "Note", "warn"}));
  EXPECT_EQ(selected(COMBO), "Note");

  sheet_classes.clear();
  for (int i = 0; i < 600; ++i) sheet_classes.push_back("c" + std::to_string(1000 + i));
  cb::reset(page, COMBO);
  dialog->cb_set_control_p(COMBO, attribute("CLASS"), "", 0);
  // Of the 600 names offered, 498 are kept, and the default entry makes 499.
  EXPECT_EQ(items(COMBO).size(), 1u + 498u);
  sgml_dialog::set_class_source(nullptr);
}

// ---- Value checks ----

TEST_F(DialogControls, CssDialogRules) {
  struct css_case {
    const char* property;
    const char* value;
    bool passes;
    uint32_t word;  // checked when non-zero
    const char* message;
  };
  // Whether units are needed depends on the property: Flex-Shrink takes "2" bare and stores 200,
  // while Bottom refuses "-10" but accepts "-10px". Blanks around "wrap" are ignored, and blanks
  // alone count as no value. Opacity lets any text through here.
  const css_case cases[] = {
      {"Flex-Grow", "-2", false, 0, "Value Out of Range, cannot be negative"},
      {"Flex-Grow", "2px", false, 0, "Units Missing or Not Appropriate"},
      {"Flex-Grow", "inherit", true, 0x380000FA, ""},
      {"Flex-Shrink", "2", true, 200, ""},
      {"Font-Family", "12pt", false, 0, "Syntax Error"},
      {"Font-Family", "Arial, Helvetica", true, 0, ""},
      {"Bottom", "-10", false, 0, "Value Out of Range"},
      {"Bottom", "-10px", true, 0, ""},
      {"Opacity", "anything at all", true, 0, ""},
      {"Flex-Wrap", "  wrap  ", true, 0x38000002, ""},
      {"Flex-Wrap", "sideways", false, 0, "Invalid Keyword"},
      {"Flex-Wrap", "   ", false, 0, "Value Required"},
      {"Content", "open-quote", true, 0x38000001, ""},
      {"Content", "\"anything\"", true, 0, ""},
      {"Counter-Increment", "none", true, 0x380000F6, ""},
      {"-sec-extract", "summary", true, 0x38000002, ""},
      {"-sec-extract", "other", false, 0, "Invalid Keyword"},
      {"-sec-ix-redact", "True", true, 0x38000001, ""},
      {"Float", "sideways", false, 0, "Invalid Keyword"},
      {"Margin-Top", "-1em", true, 0, ""},
      {"Border-Top-Color", "nosuchcolour", false, 0, ""},
  };
  for (const auto& c : cases) {
    char value[256];
    std::strcpy(value, c.value);
    uint32_t word = 0;
    char message[256] = "junk";
    const int rc = dialog->css_validate(property(c.property), value, &word, message);
    EXPECT_EQ(rc == 0, c.passes) << c.property << ": " << c.value << " -> " << message;
    if (c.passes) {
      EXPECT_STREQ(message, "") << c.property;
    } else {
      EXPECT_NE(static_cast<uint32_t>(rc) & 0x80000000u, 0u);
      // An empty expected message is found in any text, so the Border-Top-Color row checks the
      // refusal but not its wording.
      EXPECT_NE(std::string(message).find(c.message), std::string::npos) << c.property << ": " << message;
    }
    if (c.word) { EXPECT_EQ(word, c.word) << c.property << ": " << c.value; }
  }
}

TEST_F(DialogControls, FreeFieldNumberOptions) {
  struct number_case {
    const char* value;
    uint32_t options;
    int rc;
    const char* message;  // part of the box text, or null for none
  };
  const uint32_t whole = SD_PLAIN_NUMBER | SD_WHOLE_NUMBER;
  // SD_SIGNED_NUMBER demands a written sign, so "+3" passes and "3" does not. SD_ABSOLUTE_UNITS
  // refuses relative units and bare numbers alike, whereas SD_LENGTH_UNITS also takes "em" and
  // "%". The default marker passes before units are looked at.
  const number_case cases[] = {
      {"3", whole, 0, nullptr},
      {"3.5", whole, ERROR_SOFT, "must be a whole number."},
      {"3pt", whole, ERROR_SOFT, "must be a number."},
      {"3em", SD_ABSOLUTE_UNITS, ERROR_SOFT, "Units must be an absolute size specification"},
      {"3mm", SD_ABSOLUTE_UNITS, 0, nullptr},
      {"3", SD_ABSOLUTE_UNITS, ERROR_SOFT, "absolute size"},
      {"3em", SD_LENGTH_UNITS, 0, nullptr},
      {"30%", SD_LENGTH_UNITS, 0, nullptr},
      {"3deg", SD_LENGTH_UNITS, ERROR_SOFT, "% - percent"},
      {"+3", SD_SIGNED_NUMBER, 0, nullptr},
      {"-3", SD_SIGNED_NUMBER, 0, nullptr},
      {"3", SD_SIGNED_NUMBER, ERROR_SOFT, "must be a number."},
      {"-3.5", SD_SIGNED_NUMBER | SD_WHOLE_NUMBER, ERROR_SOFT, "must be a whole number."},
      {"abc", 0, ERROR_SOFT, "There is an error in parameter \"Field\": Syntax Error"},
      {"(default)", SD_ABSOLUTE_UNITS, 0, nullptr},
  };
  for (const auto& c : cases) {
    box_counter boxes;
    char value[64];
    std::strcpy(value, c.value);
    uint32_t word = 0;
    EXPECT_EQ(dialog->validate_value(0, value, &word, "Field", static_cast<int>(c.options)), c.rc) << c.value;
    // A refusal raises exactly one box and an accepted value none.
    EXPECT_EQ(boxes.count(), c.message ? 1u : 0u) << c.value;
    if (c.message) { EXPECT_NE(boxes.text().find(c.message), std::string::npos) << c.value << ": " << boxes.text(); }
  }
}

TEST_F(DialogControls, ValidateValueByTokenClass) {
  box_counter boxes;
  char value[64] = "(mixed)";
  uint32_t word = 0;
  // "(mixed)" is a valid reading only where the settings allow it.
  EXPECT_EQ(dialog->validate_value(property("Float"), value, &word, "Float", 0), ERROR_SOFT);
  dialog->settings |= SD_SETTING_MIXED_VALID;
  EXPECT_EQ(dialog->validate_value(property("Float"), value, &word, "Float", 0), 0);
  EXPECT_EQ(word, 0xFFFFFFFEu);

  std::strcpy(value, "Text");
  dialog->element_token = element("INPUT");
  EXPECT_EQ(dialog->validate_value(attribute("TYPE"), value, &word, "Type", 0), 0);
  // The check hands the dialog's element on to the access object, so that TYPE is judged by
  // INPUT's list.
  EXPECT_EQ(dialog->access->element.data.element, element("INPUT"));
  std::strcpy(value, "Nonsense");
  EXPECT_EQ(dialog->validate_value(attribute("TYPE"), value, &word, "Type", 0), ERROR_SOFT);
  // The overload without a word gives the same verdict, and SD_QUIET in the next call changes only
  // the reporting, not the result.
  EXPECT_EQ(dialog->validate_value(attribute("TYPE"), value, "Type", 0), ERROR_SOFT);
  EXPECT_EQ(dialog->validate_value(attribute("TYPE"), value, "Type", static_cast<int>(SD_QUIET)), ERROR_SOFT);

  const uint64_t before = boxes.count();
  // A token the check cannot handle gets its own code in both overloads, distinct from the
  // ERROR_SOFT of a bad value.
  EXPECT_EQ(dialog->validate_value(0x10000055u, value, &word, "P", 0), static_cast<int>(0xC6000006u));
  EXPECT_EQ(dialog->validate_value(0x10000055u, value, "P", 0), static_cast<int>(0xC6000006u));
  EXPECT_GE(boxes.count(), before);  // internal errors are reported once per process
  // The buffer still holds "Nonsense". With token 0 this overload accepts it, while the one that
  // returns a word refuses such text as a syntax error, as the "abc" row in FreeFieldNumberOptions
  // shows.
  EXPECT_EQ(dialog->validate_value(0, value, "Free", 0), 0);
}

}  // namespace
