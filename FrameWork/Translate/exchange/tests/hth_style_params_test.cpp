// Pruning one element's parameters: Excel cells, Office and script
// leftovers, and the options applied to a block's or cell's CSS.
#include <gtest/gtest.h>

#include <cstring>
#include <functional>
#include <string>

#include "FrameWork/Translate/exchange/html_to_html.h"
#include "FrameWork/Translate/exchange/translate_options.h"

namespace {

// The tag after `prune` ran over its record.
std::string pruned(const char* tag, const std::function<void(html_to_html&, sgml_data_s*)>& prune,
                   const std::function<void(html_to_html&)>& setup = nullptr) {
  // A fresh converter for each call keeps the options one case sets out of the next.
  html_to_html converter;
  translate_options::set_hth_defaults(&converter.options);
  // Runs after the defaults, which would otherwise overwrite what it sets. The test for an empty
  // function is needed, since calling one throws.
  if (setup) setup(converter);
  EXPECT_EQ(converter.access.set_dtd(4), 0);
  // A reference, not a copy: `prune` changes this element's record, and the same element is
  // written out below.
  sgml_element& element = converter.access.element;
  EXPECT_GE(element.string_to_element(tag), 0) << tag;
  // The pruning methods get the record in its CSS form, as attributes and style have been brought
  // together here.
  element.normalize_to_css(0);
  prune(converter, &element.data);
  char text[1024] = {};
  EXPECT_GE(element.element_to_string(text, sizeof text), 0);
  return text;
}

TEST(HthStyleParams, ExcelCellsKeepWhatTheyNeed) {
  const auto excel = [](html_to_html& h, sgml_data_s* record) { h.delete_excel_parameters(record); };
  struct cell_case {
    const char* tag;
    const char* expected;
  };
  // What goes depends on the value as well as the name. A left padding of 1px is dropped and 12px
  // is kept, yet 0.2in is dropped although it is the larger length. Weight 700 stays as bold,
  // while 400 goes, as does a normal font style.
  const cell_case cases[] = {
      {"<TD STYLE=\"color: windowtext; font-weight: 700; padding-left: 1px\">", "<TD STYLE=\"font-weight: bold\">"},
      {"<TD STYLE=\"padding-left: 12px\">", "<TD STYLE=\"padding-left: 12px\">"},
      {"<TD STYLE=\"padding-left: 0.2in\">", "<TD>"},
      {"<TD STYLE=\"font-weight: 400; white-space: nowrap; mso-number-format: General; text-align: right\">",
       "<TD STYLE=\"text-align: right\">"},
      {"<TD STYLE=\"font-style: normal; border-top-style: solid\">", "<TD STYLE=\"border-top-style: solid\">"},
  };
  for (const cell_case& c : cases) EXPECT_EQ(pruned(c.tag, excel), c.expected) << c.tag;
}

TEST(HthStyleParams, ScriptAndOfficeLeftoversGo) {
  // Being an event attribute is not enough to be removed: ONCLICK goes and ONABORT stays. CLASS
  // goes in the same call.
  EXPECT_EQ(pruned("<P ONCLICK=\"x()\" CLASS=MsoNormal ONABORT=\"y()\">",
                   [](html_to_html& h, sgml_data_s* r) { h.delete_script_parameters(r); }),
            "<P ONABORT=\"y()\">");
  EXPECT_EQ(pruned("<P STYLE=\"mso-line-height-rule: exactly; margin-top: 6pt\">",
                   [](html_to_html& h, sgml_data_s* r) { h.delete_mso_parameters(r); }),
            "<P STYLE=\"margin-top: 6pt\">");
}

TEST(HthStyleParams, OptionsAppliedToABlockOrCell) {
  struct option_case {
    const char* tag;
    // Handed on to `optimize_css_parameters`; the TD rows use 1, the P and SPAN rows 0.
    int mode;
    // Null leaves the default options as they are.
    std::function<void(html_to_html&)> setup;
    const char* expected;
  };
  // The same unknown font is replaced by the default font on a P but simply removed from a TD.
  // Without vertical lines, a border on all four sides is split up and only top and bottom remain.
  // In the spacing row one option is set, yet the black colour, the zero padding and the page
  // break go as well; in the background row the ID goes too.
  const option_case cases[] = {
      {"<TD STYLE=\"border: 1px solid black\">", 1,
       [](html_to_html& h) { h.options.remove_vertical_lines = 1; },
       "<TD STYLE=\"border-top: black 1px solid; border-bottom: black 1px solid\">"},
      {"<P STYLE=\"font-family: Frobnitz Sans\">", 0,
       [](html_to_html& h) { std::strcpy(h.options.default_font_name, "Arial"); },
       "<P STYLE=\"font-family: Arial\">"},
      {"<TD STYLE=\"font-family: Frobnitz Sans\">", 1,
       [](html_to_html& h) { std::strcpy(h.options.default_font_name, "Arial"); }, "<TD>"},
      {"<SPAN STYLE=\"text-underline-style: double\">", 0, nullptr, "<SPAN>"},
      {"<P STYLE=\"color: black; padding-top: 0pt; page-break-before: always; letter-spacing: 1pt\">", 0,
       [](html_to_html& h) { h.options.remove_letter_word_spacing = 1; }, "<P>"},
      {"<P ID=x STYLE=\"background-color: yellow\">", 0,
       [](html_to_html& h) { h.options.process_background_colors = 0; }, "<P>"},
      {"<P STYLE=\"border-left-color: windowtext\">", 0, nullptr, "<P STYLE=\"border-left-color: Black\">"},
  };
  for (const option_case& c : cases) {
    // `prune` takes only the converter and the record, so the mode travels in the lambda's
    // capture.
    const int mode = c.mode;
    EXPECT_EQ(pruned(c.tag, [mode](html_to_html& h, sgml_data_s* r) { h.optimize_css_parameters(r, mode, nullptr); },
                     c.setup),
              c.expected)
        << c.tag;
  }
}

}  // namespace
