// The event attributes page on its template (offscreen): which event the
// list opens on, the summary, switching events, cleared and blank scripts,
// "(mixed)" scripts of several elements, and the tags written from the
// values given back, read again by the tokenizer.
#include "FrameWork/Forms/events/events_page.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <memory>
#include <string>
#include <vector>

#include "FrameWork/Forms/core/tests/forms_test_support.h"
#include "FrameWork/SGML/core/dtd.h"
#include "FrameWork/SGML/core/sgml_element.h"
#include "FrameWork/SGML/html/html_element.h"
#include "FrameWork/Support/ui/control_wrappers.h"
#include "FrameWork/Support/ui/dialog.h"
#include "Platform/user_interface.h"
#include "Platform/win/dialog.h"
#include "Platform/win/window.h"

using namespace win;
using forms_test::start_tags;

namespace {

INT_PTR page_proc(HWND, UINT message, WPARAM, LPARAM) { return message == WM_INITDIALOG ? 1 : 0; }
LRESULT host_proc(HWND hwnd, UINT message, WPARAM wparam, LPARAM lparam) {
  return DefWindowProcA(hwnd, message, wparam, lparam);
}

class EventsPage : public ::testing::Test {
 protected:
  static void SetUpTestSuite() {
    setenv("QT_QPA_PLATFORM", "offscreen", 0);
    WNDCLASSEXA wc{};
    wc.cbSize = sizeof wc;
    wc.lpfnWndProc = host_proc;
    wc.lpszClassName = "events_page_host";
    RegisterClassExA(&wc);
  }
  void SetUp() override {
    platform::ui_set_quiet(true);
    ASSERT_EQ(d.default_html(4, nullptr), 0);
    host = CreateWindowExA(0, "events_page_host", "", WS_POPUP, 0, 0, 600, 400, nullptr, nullptr, nullptr, nullptr);
    ASSERT_NE(host, nullptr);
  }
  void TearDown() override {
    page.reset();
    DestroyWindow(host);
    platform::ui_set_quiet(false);
  }
  // The page for the merged tags, shown and loaded.
  void open(const std::vector<std::string>& tags, int small = 0) {
    merged = std::make_unique<html_element>();
    sources.clear();
    for (const std::string& tag : tags) {
      sources.push_back(std::make_unique<sgml_element>(&d));
      ASSERT_GE(sources.back()->string_to_element(tag.c_str()), 0) << tag;
      if (sources.size() == 1)
        ASSERT_EQ(merged->load_from_sgml_element(sources.back().get()), 0);
      else
        ASSERT_EQ(merged->merge_from_sgml_element(sources.back().get()), 0);
    }
    page.reset(static_cast<events_page*>(events_page::create_page(merged.get(), small)));
    ASSERT_STREQ(page->template_name, small ? "Events01SDlg" : "Events01LDlg");
    page->hw_page = CreateDialogParamA(page->module, page->template_name, host, page_proc, 0);
    ASSERT_NE(page->hw_page, nullptr);
    page->load();
  }
  std::string text(int control) {
    char buffer[8192] = "";
    tc::get(page->hw_page, control, buffer, sizeof buffer);
    return buffer;
  }
  std::string chosen() {
    char buffer[256] = "";
    cb::get_lb_current_selection(page->hw_page, events_page::EVENT_LIST, buffer);
    return buffer;
  }
  void choose(int slot) {
    cb::select_lb_item(page->hw_page, events_page::EVENT_LIST, slot);
    page->c_id = events_page::EVENT_LIST;
    page->c_ac = 1;
    page->action();
  }
  void type(const char* script) { tc::set(page->hw_page, events_page::SCRIPT, script); }
  // Each source tag after the values are given back, as the tokenizer reads it.
  std::vector<forms_test::tag_s> confirm() {
    EXPECT_EQ(page->validate(), 0);
    EXPECT_EQ(page->page_to_element_data(merged.get()), 0);
    std::vector<forms_test::tag_s> tags;
    for (auto& source : sources) {
      EXPECT_EQ(merged->merge_to_sgml_element(source.get()), 0);
      char out[8192];
      EXPECT_GE(source->element_to_string(out, sizeof out), 0);
      const auto read = start_tags(out);
      EXPECT_EQ(read.size(), 1u) << out;
      if (!read.empty()) tags.push_back(read[0]);
    }
    return tags;
  }
  using attributes = std::map<std::string, std::string>;

  dtd d;
  HWND host = nullptr;
  std::unique_ptr<html_element> merged;
  std::vector<std::unique_ptr<sgml_element>> sources;
  std::unique_ptr<events_page> page;
};

TEST_F(EventsPage, OpensOnTheFirstEventWithAScriptAndSumsThemUp) {
  struct row {
    const char* tag;
    const char* chosen;
    const char* summary;
    const char* script;
  } rows[] = {
      {"<P>", "ONBLUR (Looses Keyboard)", "", ""},
      {"<P ONMOUSEOVER=\"hi()\">", "ONMOUSEOVER (Mouse Over Object)", "ONMOUSEOVER", "hi()"},
      {"<P ONMOUSEOVER=\"b()\" ONCLICK=\"a()\">", "ONCLICK (On Single Mouse Click)", "ONCLICK   ONMOUSEOVER", "a()"},
      {"<BODY ONUNLOAD=\"u()\" ONLOAD=\"l()\" ONBLUR=\"x()\">", "ONBLUR (Looses Keyboard)",
       "ONBLUR   ONLOAD   ONUNLOAD", "x()"},
  };
  for (const row& r : rows) {
    open({r.tag});
    EXPECT_EQ(chosen(), r.chosen) << r.tag;
    EXPECT_EQ(text(events_page::SUMMARY), r.summary) << r.tag;
    EXPECT_EQ(text(events_page::SCRIPT), r.script) << r.tag;
  }
}

TEST_F(EventsPage, TheListHoldsTheEighteenEventsAsWritten) {
  open({"<P>"}, 1);
  ASSERT_EQ(cb::get_lb_item_count(page->hw_page, events_page::EVENT_LIST), 18);
  char item[256] = "";
  cb::get_lb_item(page->hw_page, events_page::EVENT_LIST, 11, item);
  EXPECT_STREQ(item, "ONMOUSEOUT (Mouse Leases Object)");
  EXPECT_FALSE(IsWindowEnabled(GetDlgItem(page->hw_page, events_page::TOOLS_BUTTON)));
}

TEST_F(EventsPage, ConfirmingWithoutTypingWritesNoEvents) {
  open({"<P CLASS=a>"});
  const auto tags = confirm();
  ASSERT_EQ(tags.size(), 1u);
  EXPECT_EQ(tags[0].attributes, (attributes{{"CLASS", "a"}}));
}

TEST_F(EventsPage, SwitchingEventsKeepsATypedScript) {
  open({"<P>"});
  choose(2);  // ONCLICK
  type("go()");
  choose(8);  // ONLOAD
  EXPECT_EQ(text(events_page::SCRIPT), "");
  EXPECT_EQ(text(events_page::SUMMARY), "ONCLICK");
  type("start()");
  choose(2);
  EXPECT_EQ(text(events_page::SCRIPT), "go()");
  EXPECT_EQ(text(events_page::SUMMARY), "ONCLICK   ONLOAD");
  const auto tags = confirm();
  ASSERT_EQ(tags.size(), 1u);
  EXPECT_EQ(tags[0].attributes, (attributes{{"ONCLICK", "go()"}, {"ONLOAD", "start()"}}));
}

// A cleared box, a box of blanks and "(default)" all remove the attribute;
// trailing blanks are cut from a script.
TEST_F(EventsPage, ClearedOrBlankScriptsRemoveTheAttribute) {
  struct row {
    const char* typed;
    attributes expected;
  } rows[] = {
      {"", {{"ID", "x"}}},
      {"    ", {{"ID", "x"}}},
      {"(default)", {{"ID", "x"}}},
      {"again()   ", {{"ID", "x"}, {"ONCLICK", "again()"}}},
  };
  for (const row& r : rows) {
    open({"<P ID=x ONCLICK=\"old()\">"});
    ASSERT_EQ(text(events_page::SCRIPT), "old()");
    type(r.typed);
    const auto tags = confirm();
    ASSERT_EQ(tags.size(), 1u);
    EXPECT_EQ(tags[0].attributes, r.expected) << "typed '" << r.typed << "'";
  }
}

TEST_F(EventsPage, MixedScriptsAreKeptOrReplacedInAll) {
  struct row {
    const char* typed;  // null: left as shown
    const char* first;
    const char* second;
  } rows[] = {
      {nullptr, "one()", "two()"},
      {"both()", "both()", "both()"},
  };
  for (const row& r : rows) {
    open({"<P ONCLICK=\"one()\">", "<P ONCLICK=\"two()\" ONLOAD=\"l()\">"});
    EXPECT_EQ(text(events_page::SCRIPT), "(mixed)");
    EXPECT_EQ(text(events_page::SUMMARY), "ONCLICK   ONLOAD");
    if (r.typed) type(r.typed);
    const auto tags = confirm();
    ASSERT_EQ(tags.size(), 2u);
    EXPECT_EQ(tags[0].attributes.at("ONCLICK"), r.first);
    EXPECT_EQ(tags[1].attributes.at("ONCLICK"), r.second);
    // ONLOAD differs too (one element has none): each keeps its own.
    EXPECT_EQ(tags[0].attributes.count("ONLOAD"), 0u);
    EXPECT_EQ(tags[1].attributes.at("ONLOAD"), "l()");
  }
}

// In a sheet: the script is read when the sheet is accepted, and the page
// lives until its dialog goes.
TEST_F(EventsPage, InASheetTheTypedScriptComesBack) {
  html_element element;
  sgml_element source(&d);
  ASSERT_GE(source.string_to_element("<DIV>"), 0);
  ASSERT_EQ(element.load_from_sgml_element(&source), 0);
  auto* sheet_page = static_cast<events_page*>(events_page::create_page(&element, 0));
  dialog sheet;
  sheet.mode = dialog::PROPERTY_SHEET;
  std::snprintf(sheet.caption, sizeof sheet.caption, "%s", "Events sheet");
  sheet.pages[0] = sheet_page;
  forms_test::dialog_script script(
      "", {[&](HWND) { tc::set(sheet_page->hw_page, events_page::SCRIPT, "f()"); },
           [&](HWND) { PostMessageA(sheet_page->hw_parent, WM_COMMAND, IDOK, 0); }});
  EXPECT_GE(sheet.open(), 0);
  EXPECT_FALSE(script.fired);
  EXPECT_EQ(sheet_page->page_to_element_data(&element), 0);
  EXPECT_STREQ(element.attr_onblur, "f()");
}

}  // namespace
