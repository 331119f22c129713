// The library controls on the CSS pages, offscreen with posted input: the
// colour combos, the face list from the font table, the border preview and
// the background page's file-location part with its image preview.
#include <gtest/gtest.h>

#include <strings.h>
#include <algorithm>
#include <cstdio>
#include <cstring>
#include <string>

#include "FrameWork/Dialog/controls/border_control.h"
#include "FrameWork/Dialog/controls/color_combo.h"
#include "FrameWork/Format/css/css_pages.h"
#include "FrameWork/Format/css/tests/css_page_driver.h"
#include "FrameWork/Support/core/result_codes.h"

using namespace page_driver;
using namespace css_controls;

namespace {

// Operates the controls of the font, background and border pages through scripted steps and checks
// the declaration text that results. Most tests go through run_over, which loads a declaration,
// makes a page over its values, runs the page as a dialog and writes the values out again. Steps
// are closures that run while the page is shown, so they look up window handles at that moment and
// copy what they read into variables of the test. The message box list and the border page's
// remembered line outlive a single run: boxes are counted as a difference, and tests that depend
// on the line clear it first.
class CssPageControls : public pages_test {};

// A page over a declaration run with steps; what it writes after OK.
struct outcome {
  int result = 0;
  std::string written;
  size_t boxes = 0;
};

// Make is a template parameter because callers pass plain functions as well as a lambda that
// captures the document's path. The steps come as a function of the page, since the page does not
// exist until this call makes it.
template <typename Make>
outcome run_over(const std::string& text, const std::string& caption, Make make,
                 const std::function<std::vector<step>(css_page*)>& steps) {
  html_element values;
  declaration form;
  form.load(text, &values);
  css_page* page = make(&values);
  // The list of boxes is not emptied here, so the count returned is the growth during this run.
  const size_t before = boxes().size();
  outcome out;
  out.result = run_page(page, caption, steps(page), [&] {
    if (out.result >= 0) page->page_to_element_data(&values);
  });
  out.written = form.write(&values);
  out.boxes = boxes().size() - before;
  return out;
}

// Must run inside a step, while the list box exists. LB_GETTEXT takes no buffer size, so an item
// has to fit in 512 bytes. An error from LB_GETCOUNT is negative and gives an empty result.
std::vector<std::string> list_items(HWND page, int control) {
  std::vector<std::string> items;
  const int count = static_cast<int>(win::SendDlgItemMessageA(page, control, win::LB_GETCOUNT, 0, 0));
  for (int i = 0; i < count; ++i) {
    char text[512] = "";
    win::SendDlgItemMessageA(page, control, win::LB_GETTEXT, static_cast<WPARAM>(i), reinterpret_cast<LPARAM>(text));
    items.push_back(text);
  }
  return items;
}
std::string selected_item(HWND page, int control) {
  const auto index = win::SendDlgItemMessageA(page, control, win::LB_GETCURSEL, 0, 0);
  // LB_GETCURSEL answers LB_ERR, which is -1, when nothing is selected; that becomes an empty
  // string.
  if (index < 0) return "";
  char text[512] = "";
  win::SendDlgItemMessageA(page, control, win::LB_GETTEXT, static_cast<WPARAM>(index), reinterpret_cast<LPARAM>(text));
  return text;
}
// An item of a list box chosen and the page told, as the list tells it.
step choose_in_list(css_page* page, int control, int index, int notification) {
  return [page, control, index, notification] {
    // LB_SETCURSEL sends no notification of its own, so the WM_COMMAND a user's click would cause
    // is sent by hand. The selection is set first because the page's handler may read it.
    win::SendDlgItemMessageA(page->hw_page, control, win::LB_SETCURSEL, static_cast<WPARAM>(index), 0);
    win::SendMessageA(page->hw_page, win::WM_COMMAND, win::MAKEWPARAM(control, notification),
                      reinterpret_cast<LPARAM>(win::GetDlgItem(page->hw_page, control)));
  };
}
// Declared ahead because the size and alignment test uses it before its definition further down.
step pick_item(css_page* page, int control, const char* text);

// These makers share one signature and return the base type, so a table row can hold a pointer to
// either page's function.
css_page* font_page(html_element* v) { return css_font_page::create_page(v); }
css_page* background_page(html_element* v) { return css_backgnd_page::create_page(v, ""); }
css_page* border_page(html_element* v) {
  css_border_page* page = css_border_page::create_page(v);
  // Set before the page is run, so that the preset buttons clicked in the border tests are on
  // offer.
  page->flags |= css_border_page::ALL_PRESETS;
  return page;
}

TEST_F(CssPageControls, TheColourCombos) {
  // A control that is not touched must give back the loaded text, not a name or RGB value worked
  // out from it: "#ff0000" stays hexadecimal although the palette has Red. Once an entry is
  // picked, the palette's text is written: Navy by name, and #123456, which has no name, as its
  // decimal parts 18, 52 and 86.
  struct row {
    const char* name;
    css_page* (*make)(html_element*);
    const char* caption;
    const char* declaration;
    int control;
    const char* picked;  // null: left as loaded; "=text": the text given to the box
    const char* written;
  } rows[] = {
      // Left alone, a colour comes back as written, even one the palette
      // has no entry for or shows under another name.
      {"hex left alone", font_page, "Font Style", "color: #231f20", FONT_COLOR, nullptr, "color: #231f20"},
      {"a name the palette lacks", font_page, "Font Style", "color: orange", FONT_COLOR, nullptr, "color: orange"},
      {"a palette colour as hex", font_page, "Font Style", "color: #ff0000", FONT_COLOR, nullptr,
       "color: #ff0000"},
      // Colours without an RGB of their own survive an untouched page too.
      {"inherit left alone", font_page, "Font Style", "color: inherit", FONT_COLOR, nullptr, "color: inherit"},
      {"currentColor left alone", font_page, "Font Style", "color: currentColor", FONT_COLOR, nullptr,
       "color: currentcolor"},
      {"transparent left alone", font_page, "Font Style", "color: transparent", FONT_COLOR, nullptr,
       "color: transparent"},
      {"rgba left alone", font_page, "Font Style", "color: rgba(1,2,3,0.5)", FONT_COLOR, nullptr,
       "color: rgba(1,2,3,0.5)"},
      {"hsl left alone", font_page, "Font Style", "color: hsl(120,50%,50%)", FONT_COLOR, nullptr,
       "color: hsl(120,50%,50%)"},
      {"rebeccapurple left alone", font_page, "Font Style", "color: rebeccapurple", FONT_COLOR, nullptr,
       "color: rebeccapurple"},
      {"a line colour left alone", font_page, "Font Style", "text-decoration-color: currentColor",
       FONT_LINE_COLOR, nullptr, "text-decoration-color: currentcolor"},
      {"a background inherit left alone", background_page, "Background", "background-color: inherit", BACK_COLOR,
       nullptr, "background-color: inherit"},
      {"a background rgba left alone", background_page, "Background", "background-color: rgba(0,0,0,0.1)",
       BACK_COLOR, nullptr, "background-color: rgba(0,0,0,0.1)"},
      {"inherit replaced", font_page, "Font Style", "color: inherit", FONT_COLOR, "Navy", "color: Navy"},
      // Chosen: the entry's name as the palette writes it, or the colour's
      // text for a colour without one.
      {"a named entry", font_page, "Font Style", "color: #231f20", FONT_COLOR, "Navy", "color: Navy"},
      {"a custom colour", font_page, "Font Style", "", FONT_COLOR, "#123456", "color: rgb(18,52,86)"},
      {"the automatic entry clears", font_page, "Font Style", "color: red", FONT_COLOR, "(default)", ""},
      {"the line colour", font_page, "Font Style", "text-decoration-line: underline", FONT_LINE_COLOR, "Red",
       "text-decoration: underline Red"},
      {"the background colour", background_page, "Background", "", BACK_COLOR, "Teal", "background-color: Teal"},
      // A text given to the box (as a script or SetDlgItemText does) is
      // taken as written.
      {"a text given to the box", background_page, "Background", "", BACK_COLOR, "=silver",
       "background-color: silver"},
      {"an empty text given to the box", font_page, "Font Style", "color: red", FONT_COLOR, "=", ""},
  };
  for (const row& r : rows) {
    const outcome got = run_over(r.declaration, r.caption, r.make, [&](css_page* p) {
      std::vector<step> steps;
      // The null test comes first, as untouched rows have no text to look at. Skipping the "="
      // leaves the text for the box, so "=" alone gives an empty text, which removes the colour.
      if (r.picked && r.picked[0] == '=')
        steps.push_back([p, &r] { win::SetDlgItemTextA(p->hw_page, r.control, r.picked + 1); });
      else if (r.picked)
        steps.push_back(pick_color(p, r.control, r.picked));
      steps.push_back(ok());
      return steps;
    });
    EXPECT_EQ(got.result, 0) << r.name;
    EXPECT_EQ(got.written, r.written) << r.name;
    EXPECT_EQ(got.boxes, 0u) << r.name;
  }
}

TEST_F(CssPageControls, AMixedColourOffersMixedAndKeepsIt) {
  declaration red, blue;
  html_element values;
  // One element alone cannot have a mixed colour. Red is loaded into the values, blue is put into
  // a separate P element, and merging that element in makes the two disagree.
  red.load("color: red", &values);
  blue.access.element.clear_element(format::html_element_token("P"), 0);
  blue.access.element.css_string_to_declaration("color: blue", nullptr, nullptr, 0);
  values.merge_from_sgml_element(&blue.access.element);
  css_font_page* page = css_font_page::create_page(&values);
  // Set by hand, before the run, to match the two elements merged above.
  page->element_count = 2;
  csc_color_s shown{};
  // Asks the control while the page is up; the result is checked after the dialog has closed.
  auto look = [&] { cc_ctrl::get_select_color(page->hw_page, FONT_COLOR, &shown); };
  EXPECT_EQ(run_page(page, "Font Style", {look, ok()}, [&] { page->page_to_element_data(&values); }), 0);
  EXPECT_EQ(shown.color, CSC_MIXED);
  // The marker has to survive the page's write-back. Any real colour here would replace the
  // differing colours of the elements.
  EXPECT_STREQ(values.css_color, values.mixed_marker);
}

TEST_F(CssPageControls, AChosenColourGoesIntoTheHistory) {
  const outcome got = run_over("", "Font Style", font_page, [](css_page* p) {
    return std::vector<step>{pick_color(p, FONT_COLOR, "#0A0B0C"), ok()};
  });
  EXPECT_EQ(got.result, 0);
  bool found = false;
  // The position in the history is not checked. Recent colours are stored with blue in the high
  // byte, so #0A0B0C is looked for as 0x0C0B0A.
  for (int i = 0; i < color_select::RECENT_COUNT; ++i)
    found = found || color_select::recent_colors()[i].color == 0x0C0B0Au;
  EXPECT_TRUE(found) << "the chosen colour is among the recent colours";
}

TEST_F(CssPageControls, TheFaceListIsTheFontTables) {
  // No application table: the font library's standard faces.
  html_element values;
  // Made directly instead of through run_over because the step needs the page's window and nothing
  // is to be written.
  css_font_page* page = css_font_page::create_page(&values);
  std::string first;
  int count = 0;
  auto look = [&] {
    count = static_cast<int>(win::SendDlgItemMessageA(page->hw_page, FONT_FACE_LIST, win::LB_GETCOUNT, 0, 0));
    char text[256] = "";
    win::SendDlgItemMessageA(page->hw_page, FONT_FACE_LIST, win::LB_GETTEXT, 0, reinterpret_cast<LPARAM>(text));
    first = text;
  };
  EXPECT_EQ(run_page(page, "Font Style", {look, cancel()}), ERROR_CANCEL);
  EXPECT_GT(count, 1);
  EXPECT_EQ(first, "Arial, Helvetica, Sans-Serif");
  // A face the list holds, in another case, asks nothing; one it lacks asks 1011.
  struct row {
    const char* face;
    size_t boxes;
    const char* written;
  } rows[] = {{"arial, helvetica, sans-serif", 0, "font-family: arial, helvetica, sans-serif"},
              {"Arial", 1, "font-family: Arial"}};
  for (const row& r : rows) {
    const outcome got = run_over("", "Font Style", font_page,
                                 [&](css_page* p) { return std::vector<step>{type(p, FONT_FACE, r.face), ok()}; });
    EXPECT_EQ(got.result, 0) << r.face;
    EXPECT_EQ(got.boxes, r.boxes) << r.face;
    EXPECT_EQ(got.written, r.written) << r.face;
  }
}

TEST_F(CssPageControls, SizeAndVerticalAlignmentOfferTheModulesLists) {
  std::vector<std::string> sizes, aligns;
  std::string size_shown, size_selected;
  const outcome got = run_over("font-size: 13pt", "Font Style", font_page, [&](css_page* p) {
    // The lists are copied in the first step because the controls are gone once OK has been
    // processed.
    return std::vector<step>{[&, p] {
                               sizes = list_items(p->hw_page, FONT_SIZE_LIST);
                               aligns = combo_items(p->hw_page, FONT_VERTICAL_ALIGN);
                               size_selected = selected_item(p->hw_page, FONT_SIZE_LIST);
                             },
                             read(p, FONT_SIZE, &size_shown), pick_item(p, FONT_VERTICAL_ALIGN, "Text-Top"), ok()};
  });
  // The size is an edit box over the module's list; a size the list lacks
  // is added to it and selected.
  ASSERT_EQ(sizes.size(), 28u);
  EXPECT_EQ(sizes.front(), "(default)");
  EXPECT_EQ(sizes[6], "12pt");
  EXPECT_EQ(sizes[26], "Smaller");
  EXPECT_EQ(size_shown, "13pt");
  EXPECT_EQ(size_selected, "13pt");
  ASSERT_EQ(aligns.size(), 9u);
  EXPECT_EQ(aligns.back(), "Text-Bottom");
  // A size not in the list is kept; a list item reads as its value.
  EXPECT_EQ(got.result, 0);
  // The picked item "Text-Top" is written as the lower-case CSS value, not as the list shows it.
  EXPECT_EQ(got.written, "font-size: 13pt; vertical-align: text-top");
}

TEST_F(CssPageControls, TheSizeListFillsTheSizeBox) {
  // The indexes refer to the size list: 0 is "(default)", 4 is 10pt and 6 is 12pt. Choosing the
  // default shows its label in the box but writes no property.
  struct row {
    const char* name;
    const char* declaration;
    int index;         // the list item chosen
    int notification;  // LBN_SELCHANGE or LBN_DBLCLK
    bool then_ok;      // false: the double click alone must accept
    const char* shown;
    const char* written;
  } rows[] = {
      {"a pick copies the item", "font-size: 13pt", 6, win::LBN_SELCHANGE, true, "12pt", "font-size: 12pt"},
      {"a pick of the default clears", "font-size: 13pt", 0, win::LBN_SELCHANGE, true, "(default)", ""},
      {"a double click accepts", "", 4, win::LBN_DBLCLK, false, "10pt", "font-size: 10pt"},
  };
  for (const row& r : rows) {
    std::string shown;
    const outcome got = run_over(r.declaration, "Font Style", font_page, [&](css_page* p) {
      // The box is read at once: after a double click the dialog is gone.
      const step choose = choose_in_list(p, FONT_SIZE_LIST, r.index, r.notification);
      const step look = read(p, FONT_SIZE, &shown);
      std::vector<step> steps{[choose, look] {
        choose();
        look();
      }};
      // Left out for the double click, so a result of 0 in that row proves that the double click
      // accepted the dialog by itself.
      if (r.then_ok) steps.push_back(ok());
      return steps;
    });
    EXPECT_EQ(got.result, 0) << r.name;
    EXPECT_EQ(shown, r.shown) << r.name;
    EXPECT_EQ(got.written, r.written) << r.name;
  }
  // A mixed size shows "(mixed)" in the box and in the list.
  html_element values;
  declaration form;
  form.load("font-size: 12pt", &values);
  // A single declaration cannot load as mixed, so the marker is stored directly, and the element
  // count is raised to fit.
  values.css_font_size = HE_MIXED;
  css_page* page = font_page(&values);
  page->element_count = 2;
  std::string shown, selected;
  run_page(page, "Font Style",
           {read(page, FONT_SIZE, &shown), [&] { selected = selected_item(page->hw_page, FONT_SIZE_LIST); }, cancel()},
           [] {});
  EXPECT_EQ(shown, "(mixed)");
  EXPECT_EQ(selected, "(mixed)");
}

TEST_F(CssPageControls, TheBorderPreviewDrawsTheSidesAsTheyWillBeWritten) {
  struct drawn_s {
    bool drawn[4];
  };
  // Builds a step that notes which sides the preview would draw: a side counts when it has both a
  // width and a style. The ASSERT leaves the step alone, and out then keeps its false values.
  auto sides_of = [](css_page* p, drawn_s* out) {
    return [p, out] {
      border_control* preview = border_control::from_window(win::GetDlgItem(p->hw_page, BORDER_PREVIEW));
      ASSERT_NE(preview, nullptr);
      for (int i = 0; i < 4; ++i) out->drawn[i] = preview->sides[i].width > 0 && preview->sides[i].style != 0;
    };
  };
  // A preset replaces all four sides instead of adding to them: with a left border loaded, top and
  // bottom leaves the left side undrawn. Pressing a single side button draws that side.
  struct row {
    const char* name;
    const char* declaration;
    int click;  // 0: none
    drawn_s expected;  // top, right, bottom, left
  } rows[] = {
      {"as loaded", "border-left: 2px solid red", 0, {{false, false, false, true}}},
      {"top pressed", "", BORDER_TOP, {{true, false, false, false}}},
      {"outline", "", BORDER_OUTLINE, {{true, true, true, true}}},
      {"top and bottom", "border-left: 2px solid red", BORDER_TOP_BOTTOM, {{true, false, true, false}}},
      {"none", "border: 1px solid blue", BORDER_NONE, {{false, false, false, false}}},
  };
  for (const row& r : rows) {
    // The border page keeps its last line between pages, so a colour or style from an earlier row
    // would leak into this one.
    css_border_page::remembered_line() = css_border_page::line_s{};
    drawn_s seen{};
    run_over(r.declaration, "Border", border_page, [&](css_page* p) {
      std::vector<step> steps;
      if (r.click) steps.push_back(click(p, r.click));
      steps.push_back(sides_of(p, &seen));
      // Cancelled because the preview is what is checked here; the written text is ignored.
      steps.push_back(cancel());
      return steps;
    });
    for (int i = 0; i < 4; ++i) EXPECT_EQ(seen.drawn[i], r.expected.drawn[i]) << r.name << " side " << i;
  }
  // The colour of the current line is the one drawn.
  uint32_t top_color = 0;
  run_over("", "Border", border_page, [&](css_page* p) {
    // The colour is chosen before the side is pressed, since a pressed side takes the current line
    // as it is at that moment.
    return std::vector<step>{pick_color(p, BORDER_COLOR, "Red"), click(p, BORDER_TOP), [p, &top_color] {
                               top_color = border_control::from_window(win::GetDlgItem(p->hw_page, BORDER_PREVIEW))
                                               ->sides[0]
                                               .color;
                             },
                             ok()};
  });
  // Windows colour values hold red in the low byte, so pure red is 0x0000FF.
  EXPECT_EQ(top_color, 0x0000FFu);
  // The presets carry their pictures.
  int pictured = 0;
  run_over("", "Border", border_page, [&](css_page* p) {
    return std::vector<step>{[p, &pictured] {
                               // BM_GETIMAGE returns the bitmap's handle, or 0 without one. Each
                               // comparison adds 0 or 1, so four presets with pictures make 4.
                               for (int id : {BORDER_NONE, BORDER_OUTLINE, BORDER_TOP_BOTTOM, BORDER_LEFT_RIGHT})
                                 pictured += win::SendDlgItemMessageA(p->hw_page, id, win::BM_GETIMAGE,
                                                                      win::IMAGE_BITMAP, 0) != 0;
                             },
                             cancel()};
  });
  EXPECT_EQ(pictured, 4);
}

// A style picked from the border style control's samples, and the box told.
step pick_style(css_page* page, int style) {
  return [page, style] {
    // The style is set first and the page told afterwards, so its handler finds the new style. The
    // notification code in the high word is 0 here, unlike the list and combo box steps.
    win::SendDlgItemMessageA(page->hw_page, BORDER_STYLE, BS_SET_STYLE, 0, style);
    win::SendMessageA(page->hw_page, win::WM_COMMAND, static_cast<WPARAM>(BORDER_STYLE),
                      reinterpret_cast<LPARAM>(win::GetDlgItem(page->hw_page, BORDER_STYLE)));
  };
}

TEST_F(CssPageControls, AChangedLineReleasesTheSides) {
  // Top is pressed with the starting line, then the line is changed and another side pressed. The
  // change lets go of the top side, so just the side pressed afterwards is written. What the steps
  // do not pick comes from the starting line: 1pt in both rows, solid in the first and black in
  // the second.
  struct row {
    const char* name;
    std::function<std::vector<step>(css_page*)> steps;
    const char* written;
  } rows[] = {
      {"a colour",
       [](css_page* p) {
         return std::vector<step>{click(p, BORDER_TOP), pick_color(p, BORDER_COLOR, "Red"), click(p, BORDER_BOTTOM),
                                  ok()};
       },
       "border-bottom: Red 1pt solid"},
      {"a style from the samples",
       [](css_page* p) {
         return std::vector<step>{click(p, BORDER_TOP), pick_style(p, PK_BORDER_STYLE_DASHED), click(p, BORDER_LEFT),
                                  ok()};
       },
       "border-left: black 1pt dashed"},
  };
  for (const row& r : rows) {
    // Puts the starting line back, as the colour picked in the first row would otherwise show up
    // in the second.
    css_border_page::remembered_line() = css_border_page::line_s{};
    const outcome got = run_over("", "Border", border_page, r.steps);
    EXPECT_EQ(got.result, 0) << r.name;
    EXPECT_EQ(got.written, r.written) << r.name;
  }
}

// Picks a row of a combo box by its text, as the user does.
step pick_item(css_page* page, int control, const char* text) {
  return [page, control, text] {
    HWND box = win::GetDlgItem(page->hw_page, control);
    // Starting at -1 searches the whole list, and the entire text must match, though not its case.
    // A missing item fails the test here and leaves the box as it was.
    const LRESULT row =
        win::SendMessageA(box, win::CB_FINDSTRINGEXACT, static_cast<WPARAM>(-1), reinterpret_cast<LPARAM>(text));
    ASSERT_NE(row, win::CB_ERR) << text;
    win::SendMessageA(box, win::CB_SETCURSEL, static_cast<WPARAM>(row), 0);
    // CB_SETCURSEL does not notify the parent, so without this message the page would not learn of
    // the pick.
    win::SendMessageA(page->hw_page, win::WM_COMMAND, win::MAKEWPARAM(control, win::CBN_SELCHANGE),
                      reinterpret_cast<LPARAM>(box));
  };
}
step pick_image(css_page* page, const char* text) { return pick_item(page, BACK_IMAGE, text); }

TEST_F(CssPageControls, TheBackgroundImageIsPickedBelowTheDocument) {
  // The folder has to stay in scope for the whole test, since each page made over its document
  // lists and previews files from it.
  image_folder folder;
  const std::string base = folder.document();
  // Captures the path by reference, which is why run_over takes its maker as a template and not as
  // a function pointer.
  auto below = [&](html_element* v) { return css_backgnd_page::create_page(v, base.c_str()); };
  // The list: "(default)", the folders and the images only; the preview
  // describes the image picked.
  std::vector<std::string> listed;
  std::string size_text;
  LRESULT image_shown = 0;
  const outcome picked = run_over("", "Background", below, [&](css_page* p) {
    // The list is read before the pick, while it still shows the document's own folder. The size
    // text and the picture are read after it, because they describe the chosen image.
    return std::vector<step>{[&, p] { listed = combo_items(p->hw_page, BACK_IMAGE); }, pick_image(p, "a.png"),
                             [&, p] {
                               char text[128] = "";
                               tc::get(p->hw_page, 401, text, sizeof text);
                               size_text = text;
                               // Kept as a plain number and compared with 0 later; the picture
                               // itself is not used after the dialog has closed.
                               image_shown = win::SendDlgItemMessageA(p->hw_page, 501, IPC_GET_IMAGE, 0, 0);
                             },
                             ok()};
  });
  ASSERT_FALSE(listed.empty());
  EXPECT_EQ(listed.front(), "(default)");
  auto has = [&](const char* item) { return std::find(listed.begin(), listed.end(), item) != listed.end(); };
  EXPECT_TRUE(has("[sub]"));
  EXPECT_TRUE(has("a.png"));
  EXPECT_FALSE(has("notes.txt")) << "only images are listed";
  EXPECT_FALSE(has("doc.htm"));
  EXPECT_EQ(picked.result, 0);
  EXPECT_EQ(picked.written, "background: url('a.png')");
  EXPECT_FALSE(size_text.empty()) << "the file's size is shown";
  EXPECT_NE(image_shown, 0) << "the preview shows the picture";

  // Folders appear in brackets, and picking one lists its files, so "[sub]" followed by "b.png"
  // gives a path relative to the document, 'sub/b.png'. The explanation in parentheses behind a
  // position or repeat entry is not written. The separate properties come back as one background
  // shorthand, with the address in single quotes and the repeat ahead of the position. An image
  // outside the folder survives if it is left alone.
  struct row {
    const char* name;
    const char* declaration;
    std::function<std::vector<step>(css_page*)> steps;
    const char* written;
  } rows[] = {
      {"into a folder", "",
       [](css_page* p) { return std::vector<step>{pick_image(p, "[sub]"), pick_image(p, "b.png"), ok()}; },
       "background: url('sub/b.png')"},
      {"left alone", "background-image: url(elsewhere/c.gif); background-repeat: no-repeat",
       [](css_page*) { return std::vector<step>{ok()}; },
       "background: url('elsewhere/c.gif') no-repeat"},
      {"(default) clears it", "background-image: url(a.png)",
       [](css_page* p) { return std::vector<step>{pick_image(p, "(default)"), ok()}; }, ""},
      {"a position and a repeat from the lists", "background-image: url(a.png)",
       [](css_page* p) {
         return std::vector<step>{pick_item(p, BACK_POSITION, "0% 0% (top left)"),
                                  pick_item(p, BACK_REPEAT, "No-Repeat (single)"), ok()};
       },
       "background: url('a.png') no-repeat 0% 0%"},
      {"a name typed over a loaded one", "background-image: url(a.png)",
       [](css_page* p) { return std::vector<step>{type(p, BACK_IMAGE, "other.png"), ok()}; },
       "background: url('other.png')"},
      {"a typed name, backslashes turned", "",
       [](css_page* p) { return std::vector<step>{type(p, BACK_IMAGE, "images\\d.png"), ok()}; },
       "background: url('images/d.png')"},
  };
  for (const row& r : rows) {
    const outcome got = run_over(r.declaration, "Background", below, r.steps);
    EXPECT_EQ(got.result, 0) << r.name;
    EXPECT_EQ(got.written, r.written) << r.name;
  }
}

TEST_F(CssPageControls, WithoutABaseTheImageControlsAreDisabled) {
  std::vector<int> enabled;
  const outcome got = run_over("background-image: url(a.png)", "Background", background_page, [&](css_page* p) {
    return std::vector<step>{[&, p] {
                               // Collects the controls that are still enabled, so a failure can
                               // say how many. Controls 401 and 501 are those the previous test
                               // reads the size and the picture from.
                               for (int id : {202, 204, 205, 206, 207, 401, 501})
                                 if (win::IsWindowEnabled(win::GetDlgItem(p->hw_page, id))) enabled.push_back(id);
                             },
                             ok()};
  });
  EXPECT_TRUE(enabled.empty()) << enabled.size() << " image controls enabled";
  // Disabling the controls must not lose the image that was loaded.
  EXPECT_EQ(got.written, "background: url('a.png')");
}

TEST_F(CssPageControls, ThePreviewResolvesTheImageAgainstTheBase) {
  // A path starting with "/" replaces everything after the host when the base is a web address,
  // but stands as it is when the base is a file. A relative name replaces the document's own name:
  // "a.png" beside docs/page.htm becomes docs/a.png. A complete address ignores the base.
  struct row {
    const char* base;
    const char* image;
    const char* resolved;
  } rows[] = {
      {"https://example.com/docs/page.htm", "/img/a.png", "https://example.com/img/a.png"},
      {"https://example.com/docs/page.htm", "a.png", "https://example.com/docs/a.png"},
      {"https://example.com/docs/page.htm", "http://other.org/b.png", "http://other.org/b.png"},
      {"/home/user/site/page.htm", "/img/a.png", "/img/a.png"},
      {"/home/user/site/page.htm", "img/a.png", "/home/user/site/img/a.png"},
  };
  for (const row& r : rows) {
    // No values are needed, because the page is never shown and is asked for one path.
    css_backgnd_page* page = css_backgnd_page::create_page(nullptr, r.base);
    EXPECT_EQ(page->resolve_image(r.image), r.resolved) << r.base << " " << r.image;
    // This page is not handed to run_page, so the test deletes it itself.
    delete page;
  }
}

}  // namespace
