// The quote, UTF and character entity utilities over small documents in a
// recording view window (a message-only window that records the caret and
// mark messages); dialogs run offscreen with posted input and a watchdog.
#include <gtest/gtest.h>

#include <unistd.h>

#include <algorithm>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <functional>
#include <iterator>
#include <memory>
#include <string>
#include <vector>

#include "FrameWork/Support/core/app_record.h"
#include "FrameWork/Support/core/mb.h"
#include "FrameWork/Support/core/result_codes.h"
#include "FrameWork/Support/documents/edit_data_exchange.h"
#include "FrameWork/Support/documents/mapped_data.h"
#include "FrameWork/Support/documents/tests/document_text.h"
#include "FrameWork/Tools/html/html_tools.h"
#include "Platform/user_interface.h"
#include "Platform/win/controls.h"
#include "Platform/win/dialog.h"
#include "Platform/win/message.h"
#include "Platform/win/tests/modal_steps.h"
#include "Platform/win/window.h"

namespace {

// Entries differ in length by message: a caret move records four values, a mark being set records
// six, and a mark being removed only two. A test can therefore compare the whole history, its
// order included, with one list of lists.
struct char_utility_view_log {
  std::vector<std::vector<int>> messages;  // {message, wparam, the block's values...}
};
// The log has to be reachable from a plain window procedure, which carries no fixture pointer, so
// it lives in a function static that outlasts every test. SetUp replaces it with an empty one, so
// that no test sees the messages of the test before.
char_utility_view_log& char_utility_view() {
  static char_utility_view_log log;
  return log;
}

// Stands in for the edit view. The block behind lparam belongs to the sender, so its integers are
// copied into the log while the message is being handled and the pointer is not kept. Both private
// messages are answered with 0 and go no further; other messages get the default handling, which
// window creation and destruction depend on.
LRESULT char_utility_view_procedure(HWND window, UINT message, WPARAM wparam, LPARAM lparam) {
  if (message == HTML_TOOLS_SET_CARET) {
    const int* block = reinterpret_cast<const int*>(lparam);
    char_utility_view().messages.push_back({static_cast<int>(message), static_cast<int>(wparam), block[0], block[1]});
    return 0;
  }
  if (message == HTML_TOOLS_MARK_AREA) {
    std::vector<int> entry = {static_cast<int>(message), static_cast<int>(wparam)};
    // Removing the mark comes with no area block, so lparam is tested before it is read. With a
    // block, the four values are first line, first character, last line and last character.
    if (lparam != 0) {
      const int* area = reinterpret_cast<const int*>(lparam);
      entry.insert(entry.end(), area, area + 4);
    }
    char_utility_view().messages.push_back(entry);
    return 0;
  }
  return win::DefWindowProcA(window, message, wparam, lparam);
}

// Texts of the message boxes in the order they were raised. The tests read the last one for the
// closing message, or the count to prove that nothing followed a refusal.
std::vector<std::string>& char_utility_boxes() {
  static std::vector<std::string> shown;
  return shown;
}
// Takes the place of the real message box through mb::set_dialog_runner, so no box waits for a
// user. It answers OK and clears both remember fields, so the answer given here is not reported
// back as one to be remembered.
int char_utility_record_box(mb::mb_control_s* box) {
  char_utility_boxes().push_back(box->text);
  box->remember = 0;
  box->remember_choice = 0;
  return mb::IDOK;
}

// The windows the tests can leave open, for the watchdog.
const std::vector<std::string> CHAR_UTILITY_DIALOGS = {"Quote Conversions",
                                                       "Ambiguous Quote", "Adjust Character Entities"};
// Posting instead of sending lets a dialog step return before the dialog handles the button. The
// high word of wparam stays 0, which is the notification code of a plain button click.
void char_utility_press(HWND window, int id) { win::PostMessageA(window, win::WM_COMMAND, static_cast<WPARAM>(id), 0); }

constexpr uint32_t CHAR_UTILITY_HTML_FILE = 6401;
// Loaded above the body, this makes a document count as HTML 4, where named entities may be
// written. Without it the text is treated as XML and gets numeric codes.
constexpr const char* CHAR_UTILITY_HTML4 = "<!DOCTYPE HTML PUBLIC \"-//W3C//DTD HTML 4.01 Transitional//EN\">";

// Each test gets a fresh application record and recording window, and shares one document and
// exchange between its own rows. The record pointer and both option sets belong to the process,
// not to an html_tools object, so SetUp saves them and TearDown puts them back; otherwise one
// test's choices would leak into the next.
class HtmlCharUtilities : public ::testing::Test {
 protected:
  static void SetUpTestSuite() {
    // The final 0 keeps a platform already chosen in the environment; offscreen is only the
    // default when none is set.
    setenv("QT_QPA_PLATFORM", "offscreen", 0);
    win::WNDCLASSEXA wc{};
    wc.cbSize = sizeof wc;
    wc.lpfnWndProc = char_utility_view_procedure;
    wc.lpszClassName = "char_utility_recording_view";
    win::RegisterClassExA(&wc);
  }
  void SetUp() override {
    platform::ui_set_quiet(true);
    char_utility_view() = char_utility_view_log{};
    char_utility_boxes().clear();
    modal_steps::reset();
    record = std::make_unique<dll_control_s>();
    record->cs_size = APP_RECORD_SIZE;
    // The current record must be read before keep_app_record replaces it, since TearDown has no
    // other way to get it back.
    tools_record_before = html_tools::app();
    html_tools::keep_app_record(record.get());
    mb::set_dialog_runner(char_utility_record_box);
    // A message-only window is never displayed, but it still has a procedure that receives what is
    // sent to it, which is all the recording needs.
    view = win::CreateWindowExA(0, "char_utility_recording_view", "", 0, 0, 0, 100, 100, win::HWND_MESSAGE, nullptr,
                                nullptr, nullptr);
    saved_quotes = html_tools::quote_options();
    saved_entities = html_tools::entity_options();
  }
  // The document is closed while the window registered with it still exists, and the window is
  // destroyed after that. The earlier application record is put back before the fixture frees its
  // own, so the tools are not left with a pointer to freed memory.
  void TearDown() override {
    html_tools::set_quote_options(saved_quotes);
    html_tools::set_entity_options(saved_entities);
    mb::set_dialog_runner(nullptr);
    document.map_close();
    if (view) win::DestroyWindow(view);
    html_tools::keep_app_record(tools_record_before);
  }
  // An HTML 4 document unless xml: a DOCTYPE line above the text, which
  // text() leaves out (the text's lines count from 1).
  void load(const std::string& body, bool xml = false) {
    with_doctype = !xml;
    const std::string text = (xml ? "" : std::string(CHAR_UTILITY_HTML4) + "\n") + body;
    // Closing first lets one test load a new document for each row into the same object. A failed
    // ASSERT below leaves only this function; the calling test goes on and fails in its own
    // checks.
    document.map_close();
    ASSERT_EQ(document.map_new(MD_MAP_SILENT | MD_MAP_UNDO, static_cast<int>(CHAR_UTILITY_HTML_FILE), 0), 0);
    document.file_type = CHAR_UTILITY_HTML_FILE;
    ASSERT_EQ(insert_text_lines(document, text), 0);
    ASSERT_EQ(exchange.setup_from_mapped_data(&document), 0);
    document.register_window(view);
    // The exchange is given the window as well as the document, so that the caret and mark
    // messages of a utility reach the recording procedure.
    exchange.window = view;
  }
  std::string text() {
    std::string out;
    std::vector<char> buffer(MD_MAX_LINE_LENGTH + 1);
    const int first = with_doctype ? 1 : 0;
    for (int line = first; line < document.get_total_lines(); ++line) {
      int length = 0;
      EXPECT_GE(document.read_line(line, buffer.data(), &length), 0);
      if (line > first) out += '\n';
      out.append(buffer.data(), static_cast<size_t>(length));
    }
    return out;
  }
  // Runs with the dialog steps given and a watchdog.
  int run(const std::function<int(html_tools&)>& member) {
    // The html_tools object is made inside the queued call and destroyed before run() returns, one
    // object for one command as in the view. What carries over between two runs is therefore only
    // the document, the record and the remembered options.
    return modal_steps::run_queued([&] {
      html_tools tool;
      return member(tool);
    }, CHAR_UTILITY_DIALOGS);
  }
  void no_query() {
    // The record stores just the pointer, so the words need static storage to outlive this call.
    // They stay in force until a test clears the pointer or the next SetUp makes a new record.
    static char words[] = "NoQuery: true";
    record->c_function_params = words;
  }
  // Returns an empty string when no box was shown, so a missing message fails the comparison
  // instead of calling back() on an empty vector.
  std::string last_box() { return char_utility_boxes().empty() ? std::string() : char_utility_boxes().back(); }

  std::unique_ptr<dll_control_s> record;
  dll_control_s* tools_record_before = nullptr;  // put back for the fixtures that follow
  HWND view = nullptr;
  mapped_data document;
  edit_data_exchange exchange;
  html_quote_options_s saved_quotes;
  html_entity_options_s saved_entities;
  bool with_doctype = true;
};

// A substring test, because a box may hold more text than the phrase a row looks for.
bool char_utility_has(const std::string& box, const std::string& text) { return box.find(text) != std::string::npos; }

// The quote rules through the remembered options: each row a document, the
// options, the text after and the closing message.
TEST_F(HtmlCharUtilities, QuoteConversions) {
  // The number in the message counts quotes actually rewritten, whatever form they had: the row
  // with a backtick, a numeric entity, a named entity and the byte 0x92 gives 4. Quotes already in
  // the wanted form and quotes inside tags are not counted. An apostrophe turns left only when it
  // opens a word, as in 'hi; before a digit or before an s it turns right, as in '99 and 1990's.
  const struct {
    const char* name;
    int convert_to, create, query;
    const char* before;
    const char* after;
    const char* message;
  } rows[] = {
      {"named double quotes to straight", 1, 0, 1, "<P>&ldquo;word&rdquo;</P>", "<P>\"word\"</P>", "2 quotes changed."},
      {"all single forms to straight", 1, 0, 1, "<P>`a&#8216;b&rsquo;c\x92</P>", "<P>'a'b'c'</P>", "4 quotes changed."},
      {"apostrophe after a letter", 0, 0, 1, "<P>I don't know</P>", "<P>I don&rsquo;t know</P>", "One quote changed."},
      {"apostrophe before s after a digit", 0, 0, 1, "<P>the 1990's were</P>", "<P>the 1990&rsquo;s were</P>",
       "One quote changed."},
      {"apostrophe before s after a space", 0, 0, 1, "<P>the 's</P>", "<P>the &rsquo;s</P>", "One quote changed."},
      {"apostrophe opening a word", 0, 0, 1, "<P>say 'hi</P>", "<P>say &lsquo;hi</P>", "One quote changed."},
      {"apostrophe before a digit", 0, 0, 1, "<P>in '99</P>", "<P>in &rsquo;99</P>", "One quote changed."},
      {"double quotes around a word", 0, 0, 1, "<P>say \"hi\" now</P>", "<P>say &ldquo;hi&rdquo; now</P>",
       "2 quotes changed."},
      {"closing after punctuation", 0, 0, 1, "<P>\"end.\"</P>", "<P>&ldquo;end.&rdquo;</P>", "2 quotes changed."},
      {"ANSI codes", 0, 1, 1, "<P>don't</P>", "<P>don&#146;t</P>", "One quote changed."},
      {"UNICODE codes", 0, 2, 1, "<P>\"x\"</P>", "<P>&#8220;x&#8221;</P>", "2 quotes changed."},
      {"typographer's quotes already there", 0, 0, 1, "<P>&ldquo;hi&rdquo; don&rsquo;t</P>",
       "<P>&ldquo;hi&rdquo; don&rsquo;t</P>", "No quotes changed."},
      {"ambiguous stays without the query", 0, 0, 0, "<P>a\"b</P>", "<P>a\"b</P>", "No quotes changed."},
      {"tags are left alone", 0, 0, 1, "<P CLASS=\"x\">ok</P>", "<P CLASS=\"x\">ok</P>", "No quotes changed."},
  };
  for (const auto& r : rows) {
    SCOPED_TRACE(r.name);
    load(r.before);
    no_query();
    char_utility_boxes().clear();
    html_tools::set_quote_options(html_quote_options_s{r.convert_to, r.create, r.query});
    // The result is 0 for a completed run even when nothing was changed; only the message tells
    // the two apart.
    EXPECT_EQ(run([&](html_tools& t) { return t.quote_utility(&exchange); }), 0);
    EXPECT_EQ(text(), r.after);
    EXPECT_TRUE(char_utility_has(last_box(), r.message)) << last_box();
  }
}

// A block selection is refused with the utility's own message; a linear
// selection limits the run to it.
TEST_F(HtmlCharUtilities, SelectionsAndRefusals) {
  // The lambdas give the four members one signature, so the same refusal steps run on each. The
  // encode utility has its own wording, hence the refusal column.
  const struct {
    const char* name;
    std::function<int(html_tools&, edit_data_exchange*)> member;
    const char* refusal;
  } rows[] = {
      {"quote", [](html_tools& t, edit_data_exchange* e) { return t.quote_utility(e); },
       "Select a linear area of lines to process"},
      {"utf", [](html_tools& t, edit_data_exchange* e) { return t.utf_utility(e); },
       "Select a linear area of lines to process"},
      {"entity", [](html_tools& t, edit_data_exchange* e) { return t.char_entity_utility(e); },
       "Select a linear area of lines to process"},
      {"encode", [](html_tools& t, edit_data_exchange* e) { return t.encode_html_utility(e); },
       "Deselect to clean up the complete file."},
  };
  for (const auto& r : rows) {
    SCOPED_TRACE(r.name);
    load("<P>don't &#169;\n</P>");
    no_query();
    char_utility_boxes().clear();
    // Mode 2 stands for a block selection. It is set after load(), which sets up the exchange
    // anew, and put back to 0 at the end of the row.
    exchange.select_mode = 2;
    EXPECT_EQ(run([&](html_tools& t) { return r.member(t, &exchange); }), ERROR_CANCEL);
    // The text holds an apostrophe and a numeric entity that the quote and entity utilities could
    // rewrite, so finding it unchanged shows that the refusal came before any edit. The single box
    // checked next shows that no count message followed.
    EXPECT_EQ(text(), "<P>don't &#169;\n</P>");
    ASSERT_EQ(char_utility_boxes().size(), 1u);
    EXPECT_TRUE(char_utility_has(last_box(), r.refusal)) << last_box();
    exchange.select_mode = 0;
  }
  // Only the selected lines change.
  load("<P>don't</P>\n<P>don't</P>\n<P>don't</P>");
  no_query();
  html_tools::set_quote_options(html_quote_options_s{0, 0, 1});
  // Mode 1 with one entry is a linear selection. The pointer refers to the entry stored inside the
  // exchange itself, so nothing is allocated here that would need releasing.
  exchange.select_mode = 1;
  exchange.select_count = 1;
  exchange.selection = &exchange.inline_entry;
  exchange.inline_entry = edx_select_s{2, 0, 2, 12, 0};
  EXPECT_EQ(run([&](html_tools& t) { return t.quote_utility(&exchange); }), 0);
  EXPECT_EQ(text(), "<P>don't</P>\n<P>don&rsquo;t</P>\n<P>don't</P>");
  EXPECT_TRUE(char_utility_has(last_box(), "One quote changed.")) << last_box();
  // The encode entry is not complete.
  load("<P>x</P>");
  // Drops the NoQuery words of the steps above. No dialog step is queued for this call, so it has
  // to finish with its message box alone, and it still returns 0.
  record->c_function_params = nullptr;
  char_utility_boxes().clear();
  EXPECT_EQ(run([&](html_tools& t) { return t.encode_html_utility(&exchange); }), 0);
  EXPECT_TRUE(char_utility_has(last_box(), "Function not complete")) << last_box();
}

// A valid sequence becomes one entity and counts once: C3 A9 gives (3 << 6) | 0x29 = 0xE9, e
// acute. A high byte without a proper continuation is taken as a character by itself. In C3
// followed by a parenthesis, 0x28 is no continuation byte, so C3 alone becomes &Atilde; and the
// parenthesis stays; with the euro before it that makes 2 changes.
TEST_F(HtmlCharUtilities, UtfSequencesBecomeEntities) {
  const struct {
    const char* name;
    const char* before;
    const char* after;
    const char* message;
  } rows[] = {
      {"two bytes of e acute", "<P>caf\xC3\xA9</P>", "<P>caf&eacute;</P>", "One character changed."},
      {"a lone byte 0xE9", "<P>caf\xE9 ok</P>", "<P>caf&eacute; ok</P>", "One character changed."},
      {"three-byte euro and a broken lead", "<P>\xE2\x82\xAC \xC3(</P>", "<P>&euro; &Atilde;(</P>",
       "2 characters changed."},
      {"plain ASCII", "<P>plain</P>", "<P>plain</P>", "No characters changed."},
      {"tags keep their bytes", "<P TITLE=\"\xC3\xA9\">x</P>", "<P TITLE=\"\xC3\xA9\">x</P>", "No characters changed."},
  };
  for (const auto& r : rows) {
    SCOPED_TRACE(r.name);
    load(r.before);
    no_query();
    char_utility_boxes().clear();
    EXPECT_EQ(run([&](html_tools& t) { return t.utf_utility(&exchange); }), 0);
    EXPECT_EQ(text(), r.after);
    EXPECT_TRUE(char_utility_has(last_box(), r.message)) << last_box();
  }
}

// Options are listed as names, translate, fix. An entity for an ordinary letter turns into the
// letter, but &#60; becomes &lt; and not a bare sign, which would start a tag. The rows with
// several changes on a line check the position after a replacement: &copy; is five characters
// longer than the byte it replaces, so everything behind it moves by five.
TEST_F(HtmlCharUtilities, CharacterEntities) {
  // Some literals are split after a hex escape, as in "a\xA9" "b\x93", because b is itself a hex
  // digit and would otherwise be read as part of the escape.
  const struct {
    const char* name;
    html_entity_options_s options;
    const char* before;
    const char* after;
    const char* message;
  } rows[] = {
      {"numeric to name", {1, 1, 1}, "<P>&#169; 2027</P>", "<P>&copy; 2027</P>", "One character changed."},
      {"name to numeric", {0, 1, 1}, "<P>&copy; 2027</P>", "<P>&#169; 2027</P>", "One character changed."},
      {"ampersand stays", {1, 1, 1}, "<P>a &amp; b</P>", "<P>a &amp; b</P>", "No characters changed."},
      {"letter A", {1, 1, 1}, "<P>&#65;BC</P>", "<P>ABC</P>", "One character changed."},
      {"numeric less-than", {1, 1, 1}, "<P>&#60;</P>", "<P>&lt;</P>", "One character changed."},
      {"bare ampersand fixed", {1, 1, 1}, "<P>a & b</P>", "<P>a &amp; b</P>", "One character changed."},
      {"bare ampersand without the fix", {1, 1, 0}, "<P>a & b</P>", "<P>a & b</P>", "No characters changed."},
      {"missing semicolon fixed", {1, 1, 1}, "<P>&copy 2027</P>", "<P>&copy; 2027</P>", "One character changed."},
      {"unknown entity stays", {1, 1, 1}, "<P>&bogus; x</P>", "<P>&bogus; x</P>", "No characters changed."},
      {"high bytes translated", {1, 1, 1}, "<P>a\xA9" "b\x93</P>", "<P>a&copy;b&ldquo;</P>", "2 characters changed."},
      {"undefined Windows-1252 byte keeps its value", {1, 1, 1}, "<P>a\x9D" "b</P>", "<P>a&#157;b</P>",
       "One character changed."},
      {"a form feed between two changes stays on its line", {1, 1, 1}, "<P>\xA9\f\xA9 &#65;</P>",
       "<P>&copy;\f&copy; A</P>", "3 characters changed."},
      {"changes that end their lines", {1, 1, 1}, "<P>a\xA9\n\xA9 x\xA9\n&#65;\n</P>",
       "<P>a&copy;\n&copy; x&copy;\nA\n</P>", "4 characters changed."},
      {"high bytes kept without translate", {1, 0, 1}, "<P>a\xA9" "b</P>", "<P>a\xA9" "b</P>",
       "No characters changed."},
  };
  for (const auto& r : rows) {
    SCOPED_TRACE(r.name);
    load(r.before);
    no_query();
    char_utility_boxes().clear();
    // Set for every row, since the options are remembered for the process and a row would
    // otherwise run with those of the row before.
    html_tools::set_entity_options(r.options);
    EXPECT_EQ(run([&](html_tools& t) { return t.char_entity_utility(&exchange); }), 0);
    EXPECT_EQ(text(), r.after);
    EXPECT_TRUE(char_utility_has(last_box(), r.message)) << last_box();
  }
}

// The options dialog: OK takes the choices, Cancel leaves the document and
// the options alone.
TEST_F(HtmlCharUtilities, OptionDialogs) {
  // This one document serves all three dialog runs below without reloading, so each expected text
  // builds on the run before. no_query() is not called, because here the options dialogs have to
  // appear.
  load("<P>don't &#169;</P>");
  html_tools::set_quote_options(html_quote_options_s{0, 0, 1});
  bool create_enabled = false, query_enabled = false;
  // A step is matched to a dialog by its title and runs while that dialog is open. It captures by
  // reference, which is sound because run() returns only after the dialog has closed.
  modal_steps::driver().steps.push_back({"Quote Conversions", [&](HWND w) {
                                          // Straight quotes disables Create and the question.
                                          win::SendDlgItemMessageA(w, 201, win::CB_SETCURSEL, 1, 0);
                                          // Setting a combo box selection from code sends no
                                          // notification, so the dialog would not notice the
                                          // change. The step sends it by hand: the high word 1 is
                                          // the selection-changed code and the low word 201 the
                                          // control.
                                          win::SendMessageA(w, win::WM_COMMAND, (1u << 16) | 201u,
                                                            reinterpret_cast<LPARAM>(win::GetDlgItem(w, 201)));
                                          // Both states are read before Cancel is posted, while
                                          // the controls still exist.
                                          create_enabled = win::IsWindowEnabled(win::GetDlgItem(w, 202)) != 0;
                                          query_enabled = win::IsWindowEnabled(win::GetDlgItem(w, 203)) != 0;
                                          win::PostMessageA(w, win::WM_COMMAND, win::IDCANCEL, 0);
                                        }});
  EXPECT_EQ(run([&](html_tools& t) { return t.quote_utility(&exchange); }), ERROR_CANCEL);
  EXPECT_FALSE(create_enabled);
  EXPECT_FALSE(query_enabled);
  EXPECT_EQ(text(), "<P>don't &#169;</P>");
  // Straight quotes had been picked in the dialog, yet the remembered value is still 0: choices
  // are stored on OK, not as they are made.
  EXPECT_EQ(html_tools::quote_options().convert_to, 0);

  modal_steps::reset();
  modal_steps::driver().steps.push_back({"Quote Conversions", [](HWND w) { char_utility_press(w, win::IDOK); }});
  EXPECT_EQ(run([&](html_tools& t) { return t.quote_utility(&exchange); }), 0);
  // The remembered convert_to of 0 gives a typographer's quote, and the numeric entity is not the
  // quote utility's business. Both forms are then input for the entity run below.
  EXPECT_EQ(text(), "<P>don&rsquo;t &#169;</P>");

  modal_steps::reset();
  html_tools::set_entity_options(html_entity_options_s{1, 1, 1});
  modal_steps::driver().steps.push_back({"Adjust Character Entities", [](HWND w) {
                                          // Clearing this check box turns names off, so &rsquo;
                                          // becomes &#8217; while &#169;, already numeric, stays
                                          // as it is.
                                          win::SendDlgItemMessageA(w, 201, win::BM_SETCHECK, 0, 0);
                                          char_utility_press(w, win::IDOK);
                                        }});
  EXPECT_EQ(run([&](html_tools& t) { return t.char_entity_utility(&exchange); }), 0);
  EXPECT_EQ(html_tools::entity_options().names, 0);
  EXPECT_EQ(text(), "<P>don&#8217;t &#169;</P>");
}

// An XML document (the default HTML 5 one here) forces "UNICODE Codes" and
// numeric entities.
TEST_F(HtmlCharUtilities, XmlDocumentsUseNumericCodes) {
  load("<p>don't caf\xC3\xA9</p>", true);
  html_tools::set_quote_options(html_quote_options_s{0, 0, 1});
  // Both start at values the checks below reject, so the test cannot pass if the dialog step never
  // ran.
  int create = -1;
  bool create_enabled = true;
  modal_steps::driver().steps.push_back({"Quote Conversions", [&](HWND w) {
                                          create = static_cast<int>(win::SendDlgItemMessageA(w, 202, win::CB_GETCURSEL, 0, 0));
                                          create_enabled = win::IsWindowEnabled(win::GetDlgItem(w, 202)) != 0;
                                          char_utility_press(w, win::IDOK);
                                        }});
  EXPECT_EQ(run([&](html_tools& t) { return t.quote_utility(&exchange); }), 0);
  EXPECT_EQ(create, 2);
  EXPECT_FALSE(create_enabled);
  // The forced choice is also what OK stores: the options were set to names (0) before the run and
  // hold UNICODE codes (2) after it.
  EXPECT_EQ(html_tools::quote_options().create, 2);
  // The UTF utility runs on the document the quote run has already changed, and one comparison
  // covers both. The bytes C3 A9 are character 0xE9, so the numeric form is &#233;.
  no_query();
  EXPECT_EQ(run([&](html_tools& t) { return t.utf_utility(&exchange); }), 0);
  EXPECT_EQ(text(), "<p>don&#8217;t caf&#233;</p>");
}

// The ambiguous question: the item marked and shown with its brackets;
// Close makes a right quote, Cancel stops and keeps what was done (3145).
TEST_F(HtmlCharUtilities, AmbiguousQuoteQuestion) {
  // The apostrophe in don't is settled without asking and is changed before the question appears.
  // Open and Close therefore end with 2 changes, Ignore with 1, and Cancel also with 1, since it
  // does not take back what was done.
  const struct {
    const char* name;
    int button;
    int result;
    const char* after;
    const char* message;
  } rows[] = {
      {"close", 203, 0, "<P>don&rsquo;t a&rdquo;b</P>", "2 quotes changed."},
      {"open", 202, 0, "<P>don&rsquo;t a&ldquo;b</P>", "2 quotes changed."},
      {"ignore", 204, 0, "<P>don&rsquo;t a\"b</P>", "One quote changed."},
      {"cancel", win::IDCANCEL, ERROR_CANCEL, "<P>don&rsquo;t a\"b</P>", "Operation canceled, 1 quotes changed."},
  };
  for (const auto& r : rows) {
    SCOPED_TRACE(r.name);
    load("<P>don't a\"b</P>");
    // Suppresses just the options dialog. The question about an ambiguous quote depends on the
    // query option, set to 1 below, and still appears.
    no_query();
    char_utility_boxes().clear();
    // Cleared for each row because the complete message list is compared at the end, not only its
    // last entries.
    char_utility_view().messages.clear();
    html_tools::set_quote_options(html_quote_options_s{0, 0, 1});
    std::string shown;
    modal_steps::reset();
    const int button = r.button;
    modal_steps::driver().steps.push_back({"Ambiguous Quote", [&shown, button](HWND w) {
                                            // The line is read before the button is pressed, since
                                            // the control is gone once the dialog closes.
                                            char line[256] = "";
                                            win::GetDlgItemTextA(w, 201, line, sizeof line);
                                            shown = line;
                                            char_utility_press(w, button);
                                          }});
    EXPECT_EQ(run([&](html_tools& t) { return t.quote_utility(&exchange); }), r.result);
    EXPECT_EQ(text(), r.after);
    // The brackets enclose the item a"b, with ten characters of the line before it and the rest of
    // the line after it. Of the two spaces ahead of the bracket, one comes from the document and
    // one from the bracket itself.
    EXPECT_EQ(shown, "n&rsquo;t  [ a\"b ] </P>");
    EXPECT_TRUE(char_utility_has(last_box(), r.message)) << last_box();
    const std::vector<std::vector<int>> expected = {
        {static_cast<int>(HTML_TOOLS_SET_CARET), 1, 18, 1},
        {static_cast<int>(HTML_TOOLS_MARK_AREA), static_cast<int>(HTML_TOOLS_MARK_ON), 1, 15, 1, 18},
        {static_cast<int>(HTML_TOOLS_MARK_AREA), 0},
    };
    EXPECT_EQ(char_utility_view().messages, expected);
  }
}

}  // namespace

namespace {

// Over pages of Debian's python3.11-doc and git-doc manuals (when installed):
// the entity rewrite's output decodes (Python's html.unescape, the input's
// bytes read as Windows-1252) to the same text as its input.
TEST(HtmlCharUtilitiesPeers, EntityRewriteKeepsTheDecodedText) {
  namespace fs = std::filesystem;
  std::vector<fs::path> pages;
  for (const char* folder : {"/usr/share/doc/python3.11/html", "/usr/share/doc/git/html"}) {
    if (!fs::is_directory(folder)) continue;
    std::vector<fs::path> found;
    for (const auto& entry : fs::recursive_directory_iterator(folder, fs::directory_options::follow_directory_symlink))
      if (entry.path().extension() == ".html") found.push_back(entry.path());
    // Directory iteration has no defined order, so the list is sorted to pick the same pages on
    // every run.
    std::sort(found.begin(), found.end());
    // Takes an even sample of each folder: 1000 pages give a step of 25 and so 40 pages, while 30
    // pages give a quotient of 0, raised to 1, and all are used. Without that minimum the loop
    // would never advance.
    for (size_t i = 0; i < found.size(); i += std::max<size_t>(1, found.size() / 40)) pages.push_back(found[i]);
  }
  // A missing manual or interpreter skips the test instead of failing it, since neither belongs to
  // the program.
  if (pages.empty() || std::system("/usr/bin/python3 -c 'import html' 2> /dev/null") != 0)
    GTEST_SKIP() << "no manual pages or no python3";
  platform::ui_set_quiet(true);
  // This test has no fixture, so it swaps the record and the options itself. The words are static
  // and the record is local, which is why the earlier record has to be put back before the end.
  static char words[] = "Silent: true; NoQuery: true";
  dll_control_s record{};
  record.cs_size = APP_RECORD_SIZE;
  record.c_function_params = words;
  dll_control_s* const tools_record_before = html_tools::app();
  html_tools::keep_app_record(&record);
  const html_entity_options_s saved = html_tools::entity_options();
  html_tools::set_entity_options(html_entity_options_s{1, 1, 1});
  // The process number keeps test runs going on at the same time out of each other's folder.
  const fs::path work = fs::temp_directory_path() / ("char_entity_peer_" + std::to_string(getpid()));
  fs::create_directories(work);
  std::ofstream list(work / "pairs.txt");
  int index = 0;
  for (const fs::path& page : pages) {
    std::ifstream in(page, std::ios::binary);
    std::string source((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    // map_string receives a plain C string without a length, so a zero byte inside the page would
    // cut the text short.
    source.erase(std::remove(source.begin(), source.end(), '\0'), source.end());
    mapped_data document;
    // The comparison is character by character, so tabs in the page have to come through as tabs.
    uint64_t flags = MD_MAP_KEEP_TABS;
    ASSERT_GE(document.map_string(source.c_str(), &flags, nullptr), 0) << page;
    edit_data_exchange exchange;
    ASSERT_EQ(exchange.setup_from_mapped_data(&document), 0);
    {
      // The inner block destroys the tool before the document is read back.
      html_tools tool;
      EXPECT_EQ(tool.char_entity_utility(&exchange), 0) << page;
    }
    std::string out;
    std::vector<char> buffer(MD_MAX_LINE_LENGTH + 1);
    for (int line = 0; line < document.get_total_lines(); ++line) {
      int length = 0;
      ASSERT_GE(document.read_line(line, buffer.data(), &length), 0);
      out.append(buffer.data(), static_cast<size_t>(length));
      // Every line gets a newline, the last one too, whether or not the page ended with one. The
      // script strips newlines at the end from both texts, so this makes no difference.
      out += '\n';
    }
    // Outputs are named by a running number, because pages from different folders can have the
    // same file name.
    const fs::path output = work / (std::to_string(index++) + ".out");
    // The stream is a temporary, so the file is flushed and closed at the end of this statement.
    std::ofstream(output, std::ios::binary) << out;
    list << page.string() << '\t' << output.string() << '\n';
  }
  // Closed before the script starts; otherwise the last pairs could still be in the buffer and
  // would go unchecked.
  list.close();
  // The script reads each byte as one character, makes line endings uniform and maps 0x80 to 0x9F
  // through Windows-1252; a byte undefined there, such as 0x9D, keeps its value, as the utility
  // does with &#157;. It prints the surroundings of the first difference and exits with 1 if any
  // pair differs. The shell receives it in single quotes, so the script itself must not contain an
  // apostrophe.
  const std::string check = "/usr/bin/python3 -c '\n"
                            "import html, sys\n"
                            "def text(path):\n"
                            "    s = open(path, \"rb\").read().decode(\"latin-1\").replace(\"\\r\\n\", \"\\n\").replace(\"\\r\", \"\\n\")\n"
                            "    s = \"\".join(bytes([ord(c)]).decode(\"cp1252\", \"ignore\") or c if \"\\x80\" <= c <= \"\\x9f\" else c for c in s)\n"
                            "    return html.unescape(s).rstrip(\"\\n\")\n"
                            "bad = [a for a, b in (l.rstrip(\"\\n\").split(\"\\t\") for l in open(sys.argv[1])) if text(a) != text(b)]\n"
                            "for a, b in (l.rstrip(\"\\n\").split(\"\\t\") for l in open(sys.argv[1])):\n"
                            "    x, y = text(a), text(b)\n"
                            "    if x != y:\n"
                            "        i = next((i for i in range(min(len(x), len(y))) if x[i] != y[i]), min(len(x), len(y)))\n"
                            "        print(a, repr(x[i - 40:i + 40]), repr(y[i - 40:i + 40]))\n"
                            "        break\n"
                            "sys.exit(1 if bad else 0)\n"
                            "' '" +
                            (work / "pairs.txt").string() + "'";
  EXPECT_EQ(std::system(check.c_str()), 0) << pages.size() << " pages";
  // Options and record are restored before the local record goes out of scope, so later tests find
  // what was there before.
  html_tools::set_entity_options(saved);
  html_tools::keep_app_record(tools_record_before);
  fs::remove_all(work);
}

}  // namespace
