// The CSS tool over a headless exchange: the declaration around the caret,
// its write-back in the layout it had, and the CSS properties of the
// selected elements merged back into each tag. The dialog is replaced by an
// edit made on its property object.
#include <gtest/gtest.h>

#include <functional>
#include <string>

#include "FrameWork/Format/css/css_palette.h"
#include "FrameWork/Format/css/tests/css_page_driver.h"
#include "FrameWork/Format/tools/format_base.h"
#include "FrameWork/SGML/html/html_element.h"
#include "FrameWork/Support/core/app_record.h"
#include "FrameWork/Support/core/result_codes.h"
#include "FrameWork/Support/documents/edit_data_exchange.h"
#include "FrameWork/Support/documents/mapped_data.h"
#include "FrameWork/Support/documents/tests/document_text.h"
#include "FrameWork/Support/strings/text_find.h"

using page_driver::boxes;

namespace {

// The palette with its dialog replaced by an edit of the property object.
class edited_palette : public css_palette {
 public:
  // The return value stands for the dialog's result: the default accepts without a change, and a
  // test returns ERROR_CANCEL to play a cancelled dialog.
  std::function<int(html_element*)> edit = [](html_element*) { return 0; };
  std::string caption;
  uint32_t flags = 0;
  // Starts at -1 because 0 is a real value here: declaration_properties passes 0 elements.
  int count = -1;
  bool asked = false;
  int declaration_dialog(char* text, html_element* element, uint32_t page_flags, int elements,
                         const char*) override {
    // The arguments are recorded before the edit runs, so they can be checked even when the edit
    // cancels. The caption is copied because the buffer belongs to the caller.
    asked = true;
    caption = text;
    flags = page_flags;
    count = elements;
    return edit(element);
  }
};

// The result of set_string is handed on, so an edit made of this call alone reports it as the
// dialog's result.
int set_color(html_element* element, const char* color) {
  return element->set_string(color, &element->css_color, 0);
}

class DeclarationEdit : public page_driver::pages_test {
 protected:
  // May be called several times in a test, each call replacing the document's text. Tabs are kept
  // because one layout row expects its tab indent back. The ASSERT lines leave this function and
  // not the calling test.
  void load(const std::string& text) {
    uint64_t flags = MD_MAP_KEEP_TABS;
    ASSERT_EQ(document.map_string(text.c_str(), &flags, nullptr), 0);
    ASSERT_EQ(exchange.setup_from_mapped_data(&document), 0);
  }
  // Ends any selection left by set_select and moves the caret and edit positions together. Columns
  // and lines count from 0.
  void caret(int column, int line) {
    exchange.select_mode = 0;
    exchange.caret_column = exchange.edit_column = column;
    exchange.caret_line = exchange.edit_line = line;
  }
  std::string text() { return document_text(document); }
  // Declared before the exchange, which is set up on its address, so the document is destroyed
  // after it.
  mapped_data document;
  edit_data_exchange exchange;
};

const char* const STYLE_BLOCK =
    "<style>\n"
    "p {color: red}\n"
    "div {\n"
    "    color: red;\n"
    "    font-weight: bold;\n"
    "    }\n"
    "</style>\n"
    "<p class=\"x\" style=\"color: red\">text &amp; more</p>";

TEST_F(DeclarationEdit, TheDeclarationAroundTheCaret) {
  struct row {
    int column, line;
    int result;
    const char* text;
    edit_area_s area;
  } rows[] = {
      {5, 1, 0, "color: red", {2, 1, 14, 1}},   // between the braces
      {3, 1, 0, "color: red", {2, 1, 14, 1}},   // just after the "{"
      {13, 1, 0, "color: red", {2, 1, 14, 1}},  // just before the "}"
      {14, 1, ERROR_EOD, "", {-1, -1, -1, -1}},  // after the "}"
      {2, 1, ERROR_EOD, "", {-1, -1, -1, -1}},   // before the "{": the ">" of <style>
      {6, 3, 0, "\r    color: red;\r    font-weight: bold;\r    ", {4, 2, 5, 5}},
      {0, 5, 0, "\r    color: red;\r    font-weight: bold;\r    ", {4, 2, 5, 5}},  // column 0: the line before
      {14, 7, ERROR_EOD, "", {-1, -1, -1, -1}},  // in a start tag's attributes: the "<"
      {38, 7, ERROR_EOD, "", {-1, -1, -1, -1}},  // after an entity: the "&"
      {0, 0, ERROR_EOD, "", {-1, -1, -1, -1}},
      {3, 99, ERROR_EOD, "", {-1, -1, -1, -1}},  // past the end
  };
  load(STYLE_BLOCK);
  for (const row& r : rows) {
    css_palette tool;
    caret(r.column, r.line);
    char buffer[4096];
    // Zeroed so that the -1 values expected on a failure must have been stored by the call. The
    // buffer is left unset for the same reason: a failure has to leave an empty string in it.
    edit_area_s area{};
    EXPECT_EQ(tool.get_declaration(&exchange, buffer, &area), r.result) << r.column << "," << r.line;
    EXPECT_STREQ(buffer, r.text) << r.column << "," << r.line;
    EXPECT_EQ(area.start_x, r.area.start_x) << r.column << "," << r.line;
    EXPECT_EQ(area.start_y, r.area.start_y) << r.column << "," << r.line;
    EXPECT_EQ(area.end_x, r.area.end_x) << r.column << "," << r.line;
    EXPECT_EQ(area.end_y, r.area.end_y) << r.column << "," << r.line;
  }
  // A selection is no caret: refused without a message.
  css_palette tool;
  exchange.set_select(0, 1, 10, 1, 1, 0);
  char buffer[4096];
  const size_t before = boxes().size();
  // The area pointer may be null when the caller wants the text alone.
  EXPECT_EQ(tool.get_declaration(&exchange, buffer, nullptr), ERROR_CANCEL);
  EXPECT_EQ(boxes().size(), before);
}

// A body of n characters over lines of 100 (99 and the line break), after
// "a {" and before "}" when closed.
std::string long_declaration(int n, bool closed) {
  // For n = 4094 the breaks fall at offsets 99, 199 and so on up to 3999, which makes 40 of them,
  // each counting as one character of the length.
  std::string body;
  while (static_cast<int>(body.size()) < n) body += static_cast<int>(body.size() % 100) == 99 ? '\n' : 'x';
  return "a {" + body + (closed ? "}" : "");
}

TEST_F(DeclarationEdit, LimitsOfTheDeclaration) {
  // The limit sits one below what the 4096-byte buffer could hold: 4094 characters are accepted,
  // while 4095 are refused even though they would fit with their terminator. On overflow the
  // buffer still holds 4095 characters, so its content must not be used without looking at the
  // result.
  struct row {
    int length;
    bool closed;
    int result;
    const char* message;
  } rows[] = {
      {4094, true, 0, nullptr},
      {4095, true, ERROR_OVERFLOW, "Declaration is too large or complex to edit."},
      {9000, true, ERROR_OVERFLOW, "Declaration is too large or complex to edit."},
      {40, false, ERROR_EOD, "Unable to locate a declaration."},
  };
  for (const row& r : rows) {
    load(long_declaration(r.length, r.closed));
    const std::string before = text();
    // The opening "a {" takes columns 0 to 2, so column 5 is inside the body for each length.
    caret(5, 0);
    char buffer[4096];
    css_palette finder;
    EXPECT_EQ(finder.get_declaration(&exchange, buffer, nullptr), r.result) << r.length;
    if (r.result == 0) EXPECT_EQ(std::strlen(buffer), static_cast<size_t>(r.length));
    if (r.result == ERROR_OVERFLOW) EXPECT_EQ(std::strlen(buffer), 4095u);
    // The accepted row stops here; the rest checks how declaration_properties reports a failure.
    if (r.message == nullptr) continue;
    edited_palette tool;
    // Emptied so that the single box counted below belongs to declaration_properties.
    boxes().clear();
    EXPECT_EQ(tool.declaration_properties(&exchange), r.result) << r.length;
    ASSERT_EQ(boxes().size(), 1u) << r.length;
    EXPECT_NE(boxes()[0].find(r.message), std::string::npos) << boxes()[0];
    EXPECT_FALSE(tool.asked);
    EXPECT_EQ(text(), before);
  }
}

TEST_F(DeclarationEdit, WrittenBackInItsLayout) {
  const auto blue = [](html_element* e) { return set_color(e, "blue"); };
  // Clears both properties used in the rows, so nothing is left to write. A text property is
  // cleared with the element's default_marker, a numeric one with HE_NOT_SET.
  const auto no_color = [](html_element* e) {
    e->css_color = e->default_marker;
    e->css_font_weight = HE_NOT_SET;
    return 0;
  };
  // A declaration on one line stays on one line, without a closing semicolon and without spaces
  // inside the braces. One that spans lines gets a line for each property, a semicolon after each,
  // and its closing brace at the properties' indent, so a brace from column 0 comes back behind
  // four spaces or a tab. With the properties removed, the braces stay.
  struct row {
    const char* document;
    int column, line;
    std::function<int(html_element*)> edit;
    const char* written;
  } rows[] = {
      {"p {color: red}", 4, 0, blue, "p {color: blue}"},
      {"div {\n    color: red;\n    font-weight: bold;\n}", 2, 1, blue,
       "div {\n    color: blue;\n    font-weight: bold;\n    }"},
      {"div {\n\tcolor: red;\n}", 2, 1, blue, "div {\n\tcolor: blue;\n\t}"},
      {"div {color: red;\nfont-weight: bold}", 5, 0, blue, "div {\ncolor: blue;\nfont-weight: bold;\n}"},
      {"p {color: red}", 4, 0, no_color, "p {}"},
      {"div {\n    color: red;\n    font-weight: bold;\n}", 2, 1, no_color, "div {\n    }"},
      {"x <style>p { color: red } q {}</style>", 14, 0, blue, "x <style>p {color: blue} q {}</style>"},
  };
  for (const row& r : rows) {
    load(r.document);
    caret(r.column, r.line);
    edited_palette tool;
    tool.edit = r.edit;
    boxes().clear();
    EXPECT_EQ(tool.declaration_properties(&exchange), 0) << r.document;
    EXPECT_EQ(text(), r.written) << r.document;
    EXPECT_EQ(tool.caption, "Declaration Properties");
    EXPECT_EQ(tool.flags, 0u);
    // No element is involved when a bare declaration is edited, so the count is 0, unlike the
    // calls through element_properties.
    EXPECT_EQ(tool.count, 0);
    EXPECT_TRUE(boxes().empty()) << r.document;
  }
}

TEST_F(DeclarationEdit, RefusalsAndErrorsOfTheDeclaration) {
  // Errors are told once and removed on the way back.
  load("p {colr: red; color: red; font-weight: heavy}");
  caret(4, 0);
  edited_palette tool;
  tool.edit = [](html_element* e) { return set_color(e, "blue"); };
  boxes().clear();
  EXPECT_EQ(tool.declaration_properties(&exchange), 0);
  // One box covers both errors, the unknown name "colr" and the bad value "heavy". Neither is
  // written back, and the valid color still takes the edit.
  ASSERT_EQ(boxes().size(), 1u);
  EXPECT_NE(boxes()[0].find("The CSS declaration contained one or more errors."), std::string::npos);
  EXPECT_EQ(text(), "p {color: blue}");

  // A cancelled dialog writes nothing.
  load("p {color: red}");
  caret(4, 0);
  edited_palette cancelled;
  // The property object is changed before the cancel, which shows that the result alone decides
  // whether the document is written.
  cancelled.edit = [](html_element* e) {
    set_color(e, "blue");
    return ERROR_CANCEL;
  };
  EXPECT_EQ(cancelled.declaration_properties(&exchange), ERROR_CANCEL);
  EXPECT_EQ(text(), "p {color: red}");

  // A selection is refused with its message.
  exchange.set_select(0, 0, 6, 0, 1, 0);
  edited_palette selected;
  boxes().clear();
  // get_declaration refuses a selection silently with the same code; the message comes from
  // declaration_properties, before the dialog is asked for.
  EXPECT_EQ(selected.declaration_properties(&exchange), ERROR_CANCEL);
  ASSERT_EQ(boxes().size(), 1u);
  EXPECT_NE(boxes()[0].find("Select mode not supported."), std::string::npos);
  EXPECT_FALSE(selected.asked);
}

TEST_F(DeclarationEdit, ThroughTheDeclarationDialog) {
  // The dialog itself, offscreen: a size typed on the font page comes back
  // into the declaration.
  load("h1 {\n    color: red;\n}");
  caret(2, 1);
  css_palette tool;
  // The caption is the key here: the driver and the step below both find the sheet by it, so it
  // has to match the one declaration_properties sets.
  const int result = page_driver::run("Declaration Properties",
                                      {page_driver::visit_pages(11),
                                       [] {
                                         HWND sheet = win::FindWindowA(nullptr, "Declaration Properties");
                                         HWND shown = reinterpret_cast<HWND>(
                                             win::SendMessageA(sheet, win::PSM_GETCURRENTPAGEHWND, 0, 0));
                                         // Works on the page that is current after the visit,
                                         // which must be the one holding FONT_SIZE.
                                         cb::set_edit_text(shown, css_controls::FONT_SIZE, "18pt");
                                       },
                                       page_driver::ok()},
                                      [&] { return tool.declaration_properties(&exchange); });
  EXPECT_EQ(result, 0);
  EXPECT_EQ(text(), "h1 {\n    color: red;\n    font-size: 18pt;\n    }");
}

// ---- The properties of elements ----

TEST_F(DeclarationEdit, SelectedElementsKeepTheirOwnValues) {
  // The three margins are 8pt, 4pt and none, so the merged value is HE_MIXED. A property still
  // mixed after the dialog is left alone in each tag; one that was set or cleared is applied to
  // all three.
  const char* const paragraphs =
      "<p style=\"margin-top: 8pt; color: blue\">one</p>\n"
      "<p style=\"margin-top: 4pt\">two</p>\n"
      "<p>three</p>";
  struct row {
    std::function<int(html_element*)> edit;
    const char* written;
    int caret_line;  // the last tag written
  } rows[] = {
      {[](html_element* e) { return set_color(e, "blue"); },
       "<p style=\"margin-top: 8pt; color: blue\">one</p>\n"
       "<p style=\"color: blue; margin-top: 4pt\">two</p>\n"
       "<p style=\"color: blue\">three</p>",
       1},
      {[](html_element* e) {
         e->css_margin_top = HE_NOT_SET;
         return 0;
       },
       "<p style=\"color: blue\">one</p>\n"
       "<p>two</p>\n"
       "<p>three</p>",
       0},
  };
  for (const row& r : rows) {
    load(paragraphs);
    exchange.set_select(0, 0, 11, 2, 1, 0);
    edited_palette tool;
    uint32_t margin_shown = 0;
    tool.edit = [&](html_element* e) {
      // Read inside the edit, while the merged property object is in the dialog's hands.
      margin_shown = e->css_margin_top;
      return r.edit(e);
    };
    EXPECT_EQ(tool.element_properties(&exchange, 0), 0);
    EXPECT_EQ(margin_shown, HE_MIXED);
    EXPECT_EQ(tool.caption, "CSS Properties for 3 Elements");
    EXPECT_EQ(tool.count, 3);
    // Flags of 0 ask for the default set of pages, which reaches the dialog as 0xFFFFFF.
    EXPECT_EQ(tool.flags, 0xFFFFFFu);
    EXPECT_EQ(text(), r.written);
    EXPECT_EQ(exchange.caret_line, r.caret_line);
  }
}

TEST_F(DeclarationEdit, OneElementAndItsRefusals) {
  load("<p>one <b>two</b></p>\n<div>x</div>");
  // One element: its name in the caption; EDGAR mode asks for the SEC page.
  caret(8, 0);
  support::app()->flags |= format::APP_EDGAR_MODE;
  edited_palette tool;
  tool.edit = [](html_element* e) { return set_color(e, "red"); };
  EXPECT_EQ(tool.element_properties(&exchange, 0), 0);
  // The default 0xFFFFFF with 0x2000000 added for EDGAR mode.
  EXPECT_EQ(tool.flags, 0x2FFFFFFu);
  EXPECT_NE(tool.caption.find("CSS Properties for <"), std::string::npos);
  EXPECT_NE(tool.caption.find("b>"), std::string::npos) << tool.caption;
  EXPECT_EQ(text(), "<p>one <b style=\"color: red\">two</b></p>\n<div>x</div>");
  // The flag lives in the shared application record and would otherwise change the flags of the
  // calls below.
  support::app()->flags &= ~format::APP_EDGAR_MODE;
  // Flags given are kept; a cancelled dialog writes nothing.
  edited_palette cancelled;
  cancelled.edit = [](html_element*) { return ERROR_CANCEL; };
  caret(2, 1);
  EXPECT_EQ(cancelled.element_properties(&exchange, 0x40), ERROR_CANCEL);
  EXPECT_EQ(cancelled.flags, 0x40u);
  EXPECT_EQ(text(), "<p>one <b style=\"color: red\">two</b></p>\n<div>x</div>");
  // No element: at the caret, and in a selection of text alone.
  load("plain text\nmore");
  // Mode 0 places a caret in plain text, mode 1 selects text on both lines; both must fail alike.
  for (int mode : {0, 1}) {
    edited_palette none;
    if (mode == 0)
      caret(3, 0);
    else
      exchange.set_select(0, 0, 4, 1, 1, 0);
    boxes().clear();
    // The code has its top bit set, so the cast is needed to compare it with the signed result.
    EXPECT_EQ(none.element_properties(&exchange, 0), static_cast<int>(0x82100000u)) << mode;
    ASSERT_EQ(boxes().size(), 1u) << mode;
    EXPECT_NE(boxes()[0].find("Unable to locate an element to adjust CSS properties."), std::string::npos);
    EXPECT_FALSE(none.asked);
  }
}

}  // namespace
