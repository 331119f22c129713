// The core attribute command with its dialog offscreen, worked by steps
// posted into the modal loop under a watchdog: captions, "(mixed)" values,
// the shared-ID refusal, cancel, and repeating a command without a query.
#include "FrameWork/Forms/core/core_page.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <functional>
#include <string>
#include <vector>

#include "FrameWork/Forms/core/forms.h"
#include "FrameWork/Support/core/app_record.h"
#include "FrameWork/Support/core/result_codes.h"
#include "FrameWork/Support/documents/edit_data_exchange.h"
#include "FrameWork/Support/documents/mapped_data.h"
#include "FrameWork/Support/documents/tests/document_text.h"
#include "FrameWork/Support/ui/control_wrappers.h"
#include "Platform/user_interface.h"
#include "Platform/win/dialog.h"
#include "Platform/win/message.h"
#include "Platform/win/window.h"

using namespace win;

namespace {

// The timer callbacks have no parameter for user data, so run() passes them the caption and the
// script through these variables and reads the outcome back the same way. Two runs can therefore
// not overlap.
std::string caption;
std::vector<std::function<void(HWND)>> steps;
// Index of the step the next tick will run; run() sets it back to 0 for each script.
size_t next_step = 0;
bool watchdog_fired = false;
bool dialog_seen = false;

// Runs from the modal loop's message dispatch, one step per tick. Until a window with the expected
// caption exists a tick does nothing, so a wrong caption leaves the script unrun and the watchdog
// ends the test.
void run_step(HWND, UINT, UINT_PTR timer, DWORD) {
  HWND dialog = FindWindowA(nullptr, caption.c_str());
  if (!dialog) return;
  dialog_seen = true;
  if (next_step < steps.size()) {
    // The index moves on before the step's body runs, so a step that pumps messages itself would
    // not be started a second time by the next tick.
    steps[next_step++](dialog);
    return;
  }
  KillTimer(nullptr, timer);
}

// Fires once. Without it a script that never closes its dialog would hang the test program inside
// the modal loop; with it, core_properties can return and run() reports the failure.
void watchdog(HWND, UINT, UINT_PTR timer, DWORD) {
  KillTimer(nullptr, timer);
  // Whatever dialog is open, even one with another caption.
  HWND dialog = FindWindowA(nullptr, caption.c_str());
  if (!dialog) dialog = support::app()->hw_active_dialog;
  // Posted rather than sent, so the dialog handles the cancel from its own loop after this
  // callback has returned.
  if (dialog) PostMessageA(dialog, WM_COMMAND, IDCANCEL, 0);
  watchdog_fired = true;
}

// Captures the pointer, not the text, so the string must live until the step has run. String
// literals do.
std::function<void(HWND)> type_in(int control, const char* text) {
  return [control, text](HWND dialog) { cb::set_edit_text(dialog, control, text); };
}
// WM_COMMAND with a zero high word and no control handle. Posting lets the step return first; the
// dialog has its loop back before the next tick looks at the result.
std::function<void(HWND)> press_button(int id) {
  return [id](HWND dialog) { PostMessageA(dialog, WM_COMMAND, static_cast<WPARAM>(id), 0); };
}
// Reads when the step runs, not when the script is built, so its place in the script decides which
// state is seen. The target string must outlive run().
std::function<void(HWND)> read_field(int control, std::string* out) {
  return [control, out](HWND dialog) {
    char text[4096] = "";
    tc::get(dialog, control, text, sizeof text);
    *out = text;
  };
}

// The document's text in lower case: the writer chooses the case of the
// names it writes.
std::string text_of(mapped_data& document) {
  // Folds A to Z only, for example 'P' (80) to 'p' (112); other bytes stay as they are. Attribute
  // values are folded too, so expected texts are written in lower case.
  std::string all = document_text(document);
  for (char& c : all) c = static_cast<char>(c >= 'A' && c <= 'Z' ? c + 32 : c);
  return all;
}

std::string lower(std::string text) {
  for (char& c : text) c = static_cast<char>(c >= 'A' && c <= 'Z' ? c + 32 : c);
  return text;
}

// Each test gets a new document and exchange, but the values in html_core::remembered() are static
// and survive from one test to the next within the process.
class CorePage : public ::testing::Test {
 protected:
  void SetUp() override {
    // The final 0 keeps a value already set in the environment, so a developer can still choose
    // another Qt platform.
    setenv("QT_QPA_PLATFORM", "offscreen", 0);
    platform::ui_set_quiet(true);
    watchdog_fired = dialog_seen = false;
    support::app()->c_function_params = nullptr;
  }
  void TearDown() override {
    // Tests point this at arrays local to their bodies, so it must not carry over to the next
    // command.
    support::app()->c_function_params = nullptr;
    platform::ui_set_quiet(false);
  }
  void load(const std::string& html) {
    uint64_t flags = MD_MAP_KEEP_TABS;
    ASSERT_EQ(document.map_string(html.c_str(), &flags, nullptr), 0);
    ASSERT_EQ(exchange.setup_from_mapped_data(&document), 0);
  }
  void select_all() { exchange.set_select(0, 0, 0, document.get_total_lines(), 1, 0); }
  // The search for the element reads the edit position; the caret pair is kept equal to it. The
  // selection mode is not touched.
  void caret(int column) {
    exchange.caret_column = exchange.edit_column = column;
    exchange.caret_line = exchange.edit_line = 0;
  }
  // Resets the shared state before the timers start, then blocks in core_properties until the
  // dialog closes. A new html_core each time means that only the static remembered values link two
  // runs.
  int run(int function_id, const std::string& expected_caption, std::vector<std::function<void(HWND)>> script) {
    caption = expected_caption;
    steps = std::move(script);
    next_step = 0;
    UINT_PTR stepper = SetTimer(nullptr, 0, 60, run_step);
    UINT_PTR dog = SetTimer(nullptr, 0, 5000, watchdog);
    html_core core;
    const int result = core.core_properties(&exchange, function_id);
    // A script that ends by closing its dialog leaves the stepper running, and it would otherwise
    // tick into the next run.
    KillTimer(nullptr, stepper);
    KillTimer(nullptr, dog);
    EXPECT_FALSE(watchdog_fired) << expected_caption;
    return result;
  }
  // Declared before the exchange, which refers to it, so it is destroyed after it.
  mapped_data document;
  edit_data_exchange exchange;
};

// Before any dialog was confirmed a repeated command asks, as with "Query":
// applying the empty remembered values would clear every core attribute.
TEST_F(CorePage, ARepeatBeforeAnyConfirmedDialogAsks) {
  // An earlier test in the same process may have confirmed a dialog, so the flag is cleared to
  // make the result independent of test order.
  html_core::has_remembered() = false;
  load("<P CLASS=a ID=one TITLE=t>x</P>");
  caret(5);
  char parameters[] = "Repeat: true";
  support::app()->c_function_params = parameters;
  EXPECT_EQ(run(HTML_CORE, "HTML Core Properties for <P>", {press_button(IDCANCEL)}), ERROR_CANCEL);
  EXPECT_TRUE(dialog_seen);
  EXPECT_EQ(text_of(document), "<p class=a id=one title=t>x</p>") << "cancel leaves the document";
}

TEST_F(CorePage, CaptionsNameTheElementOrTheCount) {
  struct row {
    const char* html;
    bool all;
    int function_id;
    const char* caption;
  } rows[] = {
      {"<P>x</P>", false, HTML_CORE, "HTML Core Properties for <P>"},
      {"<P>1</P><P>2</P><B>3</B>", true, HTML_CORE, "HTML Core Properties for 3 Elements"},
      {"<P>x</P>", false, HTML_CLASS, "HTML Core/Class Properties for <P>"},
      {"<P>x</P>", false, HTML_ID, "HTML Core/ID Properties for <P>"},
      {"<P>x</P>", false, HTML_TITLE, "HTML Core/Title Properties for <P>"},
  };
  for (const row& r : rows) {
    load(r.html);
    caret(2);
    // The exchange is shared by all rows; mode 0 makes create_core_array take the element at the
    // caret instead of a selection left by an earlier row.
    exchange.select_mode = 0;
    if (r.all) select_all();
    dialog_seen = false;
    EXPECT_EQ(run(r.function_id, r.caption, {press_button(IDCANCEL)}), ERROR_CANCEL) << r.caption;
    EXPECT_TRUE(dialog_seen) << r.caption;
    EXPECT_EQ(text_of(document), lower(r.html));
  }
}

// Classes a, b and c merge to "(mixed)". Confirming that text unchanged writes nothing, because
// write_core_values skips it; "new" goes into all three tags.
TEST_F(CorePage, MixedClassesAreShownAndKeptOrReplacedInAll) {
  const char* html = "<p class=a>1</p>\n<p class=b>2</p>\n<p class=c>3</p>";
  struct row {
    const char* typed;  // null: left as shown
    const char* expected;
  } rows[] = {
      {nullptr, html},
      {"new", "<p class=new>1</p>\n<p class=new>2</p>\n<p class=new>3</p>"},
  };
  for (const row& r : rows) {
    load(html);
    select_all();
    std::string shown;
    std::vector<std::function<void(HWND)>> script = {read_field(core_page::CLASS_CONTROL, &shown)};
    if (r.typed) script.push_back(type_in(core_page::CLASS_CONTROL, r.typed));
    script.push_back(press_button(IDOK));
    ASSERT_EQ(run(HTML_CLASS, "HTML Core/Class Properties for 3 Elements", script), 0);
    EXPECT_EQ(shown, "(mixed)");
    // Compared without the quotes the writer chooses.
    std::string written = text_of(document);
    std::string expected = r.expected;
    for (std::string* s : {&written, &expected}) s->erase(std::remove(s->begin(), s->end(), '"'), s->end());
    EXPECT_EQ(written, expected);
  }
}

TEST_F(CorePage, AnEmptyTitleRemovesIt) {
  load("<P CLASS=a TITLE=\"old\">x</P>");
  caret(5);
  std::string shown;
  ASSERT_EQ(run(HTML_CORE, "HTML Core Properties for <P>",
                {read_field(core_page::TITLE_CONTROL, &shown), type_in(core_page::TITLE_CONTROL, ""), press_button(IDOK)}),
            0);
  EXPECT_EQ(shown, "old");
  const std::string written = text_of(document);
  EXPECT_EQ(written.find("title"), std::string::npos) << written;
  EXPECT_NE(written.find("class"), std::string::npos) << written;
}

// The script counts on the first OK being refused: the dialog stays open, so the later steps can
// read the message, clear the field and press OK again.
TEST_F(CorePage, ANewIdForTwoElementsIsRefusedAndTheFieldMayBeCleared) {
  load("<P ID=a>1</P><P ID=b>2</P>");
  select_all();
  std::string box_after_ok;
  ASSERT_EQ(run(HTML_ID, "HTML Core/ID Properties for 2 Elements",
                {type_in(core_page::ID_CONTROL, "shared"), press_button(IDOK),
                 [&](HWND) { box_after_ok = platform::ui_last_box_text(); }, type_in(core_page::ID_CONTROL, ""),
                 press_button(IDOK)}),
            0);
  // Must match the entry in forms_module.cpp letter for letter, "muliple" included.
  EXPECT_NE(box_after_ok.find("when muliple elements are selected"), std::string::npos) << box_after_ok;
  EXPECT_EQ(text_of(document), "<p>1</p><p>2</p>");
}

// DIR shows "(mixed)" for two directions and keeps them; a chosen keyword
// goes into both. A language of 32 characters keeps the page open.
TEST_F(CorePage, DirectionAndLanguageFields) {
  struct row {
    std::vector<std::function<void(HWND)>> script;
    const char* expected;
  } rows[] = {
      {{press_button(IDOK)}, "<p dir=ltr>1</p><p dir=rtl>2</p>"},
      {{[](HWND dialog) { cb::select_lb_string(dialog, core_page::DIR_CONTROL, -1, "RTL"); }, press_button(IDOK)},
       "<p dir=rtl>1</p><p dir=rtl>2</p>"},
      {{type_in(core_page::LANG_CONTROL, "abcdefghijabcdefghijabcdefghijab"), press_button(IDOK), press_button(IDCANCEL)},
       "<p dir=ltr>1</p><p dir=rtl>2</p>"},
  };
  for (row& r : rows) {
    load("<P DIR=ltr>1</P><P DIR=rtl>2</P>");
    select_all();
    std::string shown;
    // Inserted at the front so that DIR is read before the row's own steps change it.
    r.script.insert(r.script.begin(), read_field(core_page::DIR_CONTROL, &shown));
    const int result = run(HTML_CORE, "HTML Core Properties for 2 Elements", r.script);
    EXPECT_EQ(shown, "(mixed)");
    std::string written = text_of(document);
    written.erase(std::remove(written.begin(), written.end(), '"'), written.end());
    EXPECT_EQ(written, r.expected);
    // The first and third rows expect the same document; the result separates them. Only the third
    // is cancelled: its 32 characters do not fit language[32], which holds 31 and the terminator.
    if (std::string(r.expected) == "<p dir=ltr>1</p><p dir=rtl>2</p>" && result == ERROR_CANCEL)
      EXPECT_NE(platform::ui_last_box_text().find("Language"), std::string::npos) << platform::ui_last_box_text();
  }
}

// A confirmed dialog is remembered; the repeated command applies it to
// other elements without a dialog, and "Query: true" asks again.
TEST_F(CorePage, ARepeatAppliesTheValuesLastConfirmed) {
  load("<P>x</P>");
  caret(2);
  ASSERT_EQ(run(HTML_CORE, "HTML Core Properties for <P>",
                {type_in(core_page::CLASS_CONTROL, "kept"), type_in(core_page::LANG_CONTROL, "fr"), press_button(IDOK)}),
            0);
  load("<DIV ID=d CLASS=other>y</DIV>");
  caret(5);
  char parameters[] = "Repeat: true";
  support::app()->c_function_params = parameters;
  // No dialog may open here, so the script is empty and the caption is a dummy. If one did open,
  // the watchdog would cancel it and fail the run.
  ASSERT_EQ(run(HTML_CORE, "-", {}), 0);
  std::string written = text_of(document);
  EXPECT_NE(written.find("kept"), std::string::npos) << written;
  EXPECT_NE(written.find("fr"), std::string::npos) << written;
  // The first dialog left ID empty, and a repeat applies empty values too, so ID=d is removed.
  EXPECT_EQ(written.find("id="), std::string::npos) << "the confirmed ID was empty: " << written;

  char query[] = "Repeat: true; Query: true";
  support::app()->c_function_params = query;
  // The first run already set this, so it is cleared to prove that the query opens a dialog of its
  // own.
  dialog_seen = false;
  EXPECT_EQ(run(HTML_CORE, "HTML Core Properties for <DIV>", {press_button(IDCANCEL)}), ERROR_CANCEL);
  EXPECT_TRUE(dialog_seen);
}

}  // namespace
