// The CSS property pages offscreen, one at a time, worked by steps posted
// into their modal loops: the pages' checks, buttons and messages.
#include <gtest/gtest.h>

#include <string>

#include "FrameWork/Format/css/css_pages.h"
#include "FrameWork/Format/css/tests/css_page_driver.h"
#include "FrameWork/Support/core/mb.h"
#include "FrameWork/Support/core/result_codes.h"

using namespace page_driver;
using namespace css_controls;

namespace {

// Works the CSS property pages in modal dialogs offscreen and checks the dialog's result, the
// declaration left behind and the message boxes shown. Most cases are table rows given to run_one,
// which loads text into an html_element, makes a page over it, lets timed steps type and click,
// and turns the values back into text. A page's window exists only while its dialog is open, so
// the steps hold the page pointer and read hw_page when they run. The recorded boxes, the answer
// given to them and the border page's remembered line outlive a single run, so the loops measure
// or reset them for each row.
class CssPages : public pages_test {};

// ---- One page at a time ----

// A page over a declaration, run with steps; the declaration it leaves
// (after OK) and the boxes it showed.
struct page_run {
  int result = 0;
  std::string written;
  // Boxes shown during this run alone, not the running total of the test.
  uint64_t boxes = 0;
  std::string last_box;
};

// Make takes the html_element and returns a page, so each test can choose the page type and set
// flags on it before it opens. The steps come as a function because they need a page pointer,
// which exists only after make has run.
template <typename Make>
page_run run_one(const std::string& text, const std::string& caption, Make make,
                 const std::function<std::vector<step>(css_page*)>& steps, const char* element = "P") {
  html_element values;
  declaration form;
  // Loaded before the page is made, since a page may take its fields from the values as soon as it
  // is created, as the background page does with its colour.
  form.load(text, &values, element);
  css_page* page = make(&values);
  // The list of boxes is cleared when a test starts and then grows from row to row, so this run's
  // share is a difference: 3 before and 4 after gives 1.
  const size_t before = boxes().size();
  page_run out;
  // The steps are built here, before the dialog opens, so a steps function can also prepare state
  // for its run, such as a different box_answer().
  out.result = run_page(page, caption, steps(page), [&] {
    if (out.result >= 0) page->page_to_element_data(&values);
  });
  // The write clears the element first, so the text comes from the values alone and not from the
  // declaration loaded earlier.
  out.written = form.write(&values);
  out.boxes = boxes().size() - before;
  // Left empty when this run showed no box, so that one from an earlier row is not taken for its
  // own.
  out.last_box = out.boxes ? boxes().back() : "";
  return out;
}

TEST_F(CssPages, TheFontPage) {
  auto font = [](html_element* v) { return css_font_page::create_page(v); };
  struct row {
    const char* name;
    const char* declaration;
    std::function<std::vector<step>(css_page*)> steps;
    int result;
    const char* written;
    const char* box;  // a text the last box holds, or null for no box
  } rows[] = {
      {"bold italic", "color: red",
       [](css_page* p) {
         // One typed style sets two properties, and the colour loaded with them must come through
         // unchanged.
         return std::vector<step>{type(p, FONT_STYLE, "Bold Italic"), ok()};
       },
       0, "color: red; font-style: italic; font-weight: bold", nullptr},
      {"default clears both", "font-style: italic; font-weight: bold",
       [](css_page* p) {
         return std::vector<step>{type(p, FONT_STYLE, "(default)"), ok()};
       },
       0, "", nullptr},
      {"bold alone", "",
       [](css_page* p) {
         return std::vector<step>{type(p, FONT_STYLE, "Bold"), ok()};
       },
       0, "font-weight: bold", nullptr},
      {"a style not in the list", "",
       [](css_page* p) {
         // The refused OK leaves the dialog open, so a cancel has to follow; without it the
         // watchdog would close the page after five seconds and fail the test.
         return std::vector<step>{type(p, FONT_STYLE, "Heavy"), ok(), cancel()};
       },
       ERROR_CANCEL, "", "Invalid value for Style."},
      {"a face that is a measure", "",
       [](css_page* p) {
         return std::vector<step>{type(p, FONT_FACE, "12pt"), ok(), cancel()};
       },
       ERROR_CANCEL, "", "Font '12pt' appears to be a measurement"},
      {"a face not in the list, confirmed", "",
       [](css_page* p) {
         return std::vector<step>{type(p, FONT_FACE, "Fancy Face"), ok()};
       },
       0, "font-family: Fancy Face", "Font 'Fancy Face' is not in the standard list, continue?"},
      {"a face not in the list, refused", "",
       [](css_page* p) {
         // Set while the steps are built, which is after the loop's reset to 1 and before the box
         // appears. Answer 2 refuses the face, so the page stays open until the cancel.
         box_answer() = 2;
         return std::vector<step>{type(p, FONT_FACE, "Fancy Face"), ok(), cancel()};
       },
       ERROR_CANCEL, "", "Font 'Fancy Face' is not in the standard list, continue?"},
      {"underline and overline", "",
       [](css_page* p) {
         return std::vector<step>{click(p, FONT_UNDERLINE), click(p, FONT_OVERLINE), ok()};
       },
       0, "text-decoration: underline overline", nullptr},
      {"every effect cleared", "text-decoration-line: underline; text-decoration-style: wavy",
       [](css_page* p) {
         // The click switches off the loaded underline. The wavy style must go with it, as the
         // expected text is empty.
         return std::vector<step>{click(p, FONT_UNDERLINE), ok()};
       },
       0, "", nullptr},
      {"a keyword size, confirmed", "",
       [](css_page* p) {
         return std::vector<step>{type(p, FONT_SIZE, "small"), ok()};
       },
       0, "font-size: small", "Subjective font sizes"},
  };
  for (const row& r : rows) {
    // The refused face row leaves the answer at 2; without this reset the keyword size after it
    // would be refused too.
    box_answer() = 1;
    const page_run got = run_one(r.declaration, "Font Style", font, r.steps);
    EXPECT_EQ(got.result, r.result) << r.name;
    if (r.result >= 0) {
      EXPECT_EQ(got.written, r.written) << r.name;
    }
    if (r.box)
      EXPECT_NE(got.last_box.find(r.box), std::string::npos) << r.name << ": " << got.last_box;
    else
      EXPECT_EQ(got.boxes, 0u) << r.name << ": " << got.last_box;
  }
}

TEST_F(CssPages, TwoElementsOfDifferentWeightsKeepThem) {
  declaration bold, plain;
  html_element values;
  bold.load("font-weight: bold", &values);
  plain.access.element.clear_element(format::html_element_token("P"), 0);
  // Merged over the bold values instead of loaded afresh, so the values now stand for one bold
  // element and one with no weight.
  values.merge_from_sgml_element(&plain.access.element);
  css_font_page* page = css_font_page::create_page(&values);
  // Set before the dialog opens, so the page knows that its values come from two elements.
  page->element_count = 2;
  // The style is read in a step before OK, because the control can be read only while the page's
  // window exists.
  std::string shown;
  const int result = run_page(page, "Font Style", {read(page, FONT_STYLE, &shown), ok()},
                              [&] { page->page_to_element_data(&values); });
  EXPECT_EQ(result, 0);
  EXPECT_EQ(shown, "(mixed)");
  // Merged into each element: each keeps its own weight.
  values.merge_to_sgml_element(&bold.access.element);
  // Merged straight into the elements, without the clearing that declaration::write does first, so
  // a weight the page wrongly stored or dropped would show in one of them.
  values.merge_to_sgml_element(&plain.access.element);
  // Filled with zeros, so c_str() below ends at the text written and not at the full 256
  // characters.
  std::string a(256, '\0'), b(256, '\0');
  bold.access.element.css_declaration_to_string(a.data(), 256);
  plain.access.element.css_declaration_to_string(b.data(), 256);
  EXPECT_STREQ(a.c_str(), "font-weight: bold");
  EXPECT_STREQ(b.c_str(), "");
}

TEST_F(CssPages, TheBackgroundPage) {
  // "Transparent" is shown as not set and stored so.
  html_element values;
  declaration form;
  form.load("background-color: Transparent", &values);
  css_backgnd_page* page = css_backgnd_page::create_page(&values, nullptr);
  // Checked on the page object without opening a dialog: the field is already filled when
  // create_page returns.
  EXPECT_STREQ(page->background_color, "(default)");
  page->page_to_element_data(&values);
  // No dialog was given this page, so the test deletes it. The values already hold its data, and
  // the write below does not need the page.
  delete page;
  EXPECT_EQ(form.write(&values), "");

  auto background = [](html_element* v) { return css_backgnd_page::create_page(v, ""); };
  struct row {
    int control;
    const char* typed;
    const char* label;
  } rows[] = {{BACK_POSITION, "center", "Background Position"},
              {BACK_REPEAT, "no-repeat", "Background Repeat"},
              {BACK_ATTACHMENT, "fixed", "Background Attachment"}};
  for (const row& r : rows) {
    // The declaration has a colour but no image, so OK is refused for each of the three properties
    // and the cancel closes the page. The label completes the message, as in "to set a Background
    // Position value."
    const page_run got = run_one("color: red", "Background", background, [&](css_page* p) {
      return std::vector<step>{type(p, r.control, r.typed), ok(), cancel()};
    });
    EXPECT_EQ(got.result, ERROR_CANCEL) << r.label;
    EXPECT_NE(got.last_box.find(std::string("A Background Image is required to set a ") + r.label + " value."),
              std::string::npos)
        << got.last_box;
  }
  // With an image the position is taken.
  const page_run with_image = run_one("background-image: url(images/a.png)", "Background", background, [](css_page* p) {
    return std::vector<step>{type(p, BACK_POSITION, "center"), ok()};
  });
  EXPECT_EQ(with_image.result, 0);
  // Image and position come back joined in the background shorthand, with the address in quotes.
  EXPECT_EQ(with_image.written, "background: url('images/a.png') center");
}

TEST_F(CssPages, TheFormatPageAsksAboutBothBreakLevels) {
  auto format_page = [](html_element* v) { return css_format_page::create_page(v, 0); };
  struct row {
    const char* declaration;
    uint64_t boxes;
  } rows[] = {{"break-before: page; page-break-after: always", 1}, {"break-before: page; break-after: page", 0}};
  for (const row& r : rows) {
    const page_run got =
        run_one(r.declaration, "Format", format_page, [](css_page*) { return std::vector<step>{ok()}; });
    EXPECT_EQ(got.result, 0) << r.declaration;
    EXPECT_EQ(got.boxes, r.boxes) << r.declaration << ": " << got.last_box;
    if (r.boxes) {
      EXPECT_NE(got.last_box.find("both level 3 and level 2"), std::string::npos);
    }
  }
  // The alignment buttons.
  const page_run centred = run_one("text-align: left", "Format", format_page, [](css_page* p) {
    return std::vector<step>{click(p, ALIGN_CENTER), ok()};
  });
  EXPECT_EQ(centred.written, "text-align: center");
  const page_run cleared = run_one("text-align: left", "Format", format_page, [](css_page* p) {
    // The default button removes the property instead of writing a value for it, so nothing is
    // left of "text-align: left".
    return std::vector<step>{click(p, ALIGN_DEFAULT), ok()};
  });
  EXPECT_EQ(cleared.written, "");
}

TEST_F(CssPages, TheBorderPage) {
  auto border = [](html_element* v) { return css_border_page::create_page(v); };
  css_border_page::remembered_line() = css_border_page::line_s{};
  struct row {
    const char* name;
    const char* declaration;
    std::function<std::vector<step>(css_page*)> steps;
    int result;
    const char* written;
    const char* box;
  } rows[] = {
      {"a negative thickness", "",
       [](css_page* p) {
         // The thickness is typed before the side is clicked, so the click works with the new
         // line.
         return std::vector<step>{type(p, BORDER_WIDTH, "-1pt"), click(p, BORDER_TOP), ok(), cancel()};
       },
       ERROR_CANCEL, "", "Invalid value for Border Thickness."},
      {"a word for a thickness", "",
       [](css_page* p) {
         return std::vector<step>{type(p, BORDER_WIDTH, "wide"), click(p, BORDER_TOP), ok(), cancel()};
       },
       ERROR_CANCEL, "", "Invalid value for Border Thickness."},
      {"two pixels", "",
       [](css_page* p) {
         return std::vector<step>{type(p, BORDER_WIDTH, "2px"), click(p, BORDER_TOP), ok()};
       },
       0, "border-top: black 2px solid", nullptr},
      {"a side without a border, clicked twice", "",
       [](css_page* p) {
         // Clicks on a side toggle it: the first draws the border and the second takes it away.
         return std::vector<step>{click(p, BORDER_TOP), click(p, BORDER_TOP), ok()};
       },
       0, "", nullptr},
      {"a side with a border, clicked once", "border-top: 3px dotted red",
       [](css_page* p) {
         return std::vector<step>{click(p, BORDER_TOP), ok()};
       },
       0, "", nullptr},
      {"a side with a border, clicked twice", "border-top: 3px dotted red",
       [](css_page* p) {
         // The first click removes the loaded 3px dotted red line. The second draws the page's
         // current line, black 1pt solid, and not the one removed.
         return std::vector<step>{click(p, BORDER_TOP), click(p, BORDER_TOP), ok()};
       },
       0, "border-top: black 1pt solid", nullptr},
      {"the outline preset", "",
       [](css_page* p) {
         // Four equal sides are written as the single border shorthand.
         return std::vector<step>{click(p, BORDER_OUTLINE), ok()};
       },
       0, "border: black 1pt solid", nullptr},
      {"none clears every side", "border: 1px solid blue",
       [](css_page* p) {
         return std::vector<step>{click(p, BORDER_NONE), ok()};
       },
       0, "", nullptr},
  };
  for (const row& r : rows) {
    // Reset for each row as well as in SetUp, so that the 2px typed in one row cannot reach later
    // rows, which expect the black 1pt solid line.
    css_border_page::remembered_line() = css_border_page::line_s{};
    const page_run got = run_one(
        r.declaration, "Border",
        [&](html_element* v) {
          css_border_page* page = css_border_page::create_page(v);
          // Set between creation and opening, the point where run_one lets a test adjust its page.
          page->flags |= css_border_page::ALL_PRESETS;
          return page;
        },
        r.steps);
    EXPECT_EQ(got.result, r.result) << r.name;
    if (r.result >= 0) {
      EXPECT_EQ(got.written, r.written) << r.name;
    }
    if (r.box) {
      EXPECT_NE(got.last_box.find(r.box), std::string::npos) << r.name << ": " << got.last_box;
    }
  }
  (void)border;
}

TEST_F(CssPages, TheSecPageAsksAboutTheWrongElement) {
  struct row {
    const char* declaration;
    const char* element;
    const char* box;
  } rows[] = {{"-sec-extract: exhibit", "P", "The 'Exhibit' selection should only be used with <A> tags."},
              {"-sec-extract: summary", "P", nullptr},
              {"-sec-extract: exhibit", "A", nullptr},
              {"-sec-extract: summary", "DIV", "The 'Summary' selection should only be used with <P> tags."}};
  for (const row& r : rows) {
    const page_run got = run_one(
        "", "EDGAR", [&](html_element* v) { return css_sec_page::create_page(v, 0); },
        [&](css_page* p) {
          // Takes what follows the first space, so "-sec-extract: exhibit" gives "exhibit". The
          // value is typed into the page, not loaded, as run_one gets an empty declaration here.
          const char* value = std::strchr(r.declaration, ' ') + 1;
          return std::vector<step>{type(p, 201, value), ok()};
        },
        r.element);
    // The box is only a question: answered with OK, even the mismatched rows close with 0.
    EXPECT_EQ(got.result, 0) << r.declaration << " " << r.element;
    if (r.box)
      EXPECT_NE(got.last_box.find(r.box), std::string::npos) << got.last_box;
    else
      EXPECT_EQ(got.boxes, 0u) << r.declaration << " " << r.element << ": " << got.last_box;
  }
}

TEST_F(CssPages, TheStylePageShowsTheFontGroup) {
  html_element values;
  declaration form;
  form.load("font-family: Arial; font-weight: bold; font-style: italic; font-size: 12pt", &values);
  css_style_page* page = css_style_page::create_page(&values);
  std::string face, style, size;
  auto first = [&](int control, std::string* out) {
    // Captures by copy, because the step runs after this call has returned, when references to
    // control and out would no longer be valid.
    return [=] {
      char text[256] = "";
      // Row 0 is the first entry of the list box, where the page is expected to show the element's
      // own value.
      win::SendDlgItemMessageA(page->hw_page, control, win::LB_GETTEXT, 0, reinterpret_cast<LPARAM>(text));
      *out = text;
    };
  };
  // No read function is passed, so the test never asks the page to store its data, and the write
  // below shows the values as they stand after OK.
  EXPECT_EQ(run_page(page, "Style", {first(1105, &face), first(1108, &style), first(1111, &size), ok()}), 0);
  EXPECT_EQ(face, "Arial");
  EXPECT_EQ(style, "Bold Italic");
  EXPECT_EQ(size, "12pt");
  EXPECT_EQ(form.write(&values), "font: italic bold 12pt Arial") << "the page writes nothing back";
}

}  // namespace
