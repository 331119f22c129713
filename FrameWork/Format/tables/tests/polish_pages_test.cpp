// The Polish Table pages offscreen, each in a dialog of its own with posted
// input: the defaults shown, a changed value read back into the run's
// record, Cancel leaving the record as it was, the controls that follow a
// choice, and the first page's refusals.
#include <cstring>
#include <functional>
#include <memory>
#include <string>

#include "FrameWork/Format/tables/polish_pages.h"
#include "FrameWork/Format/tables/table_striping.h"
#include "FrameWork/Format/tables/tests/table_page_driver.h"

using namespace table_driver;

namespace {

// Drives real dialog pages with window messages and checks the records behind them. The small
// helpers read or set one control by its id; the fixture owns the options, the analysis and the
// page data that points to both. A test hands the driver a caption and a list of steps, which run
// while the dialog is open, so controls are checked inside a step and records after the run
// returns. OK writes into the shared records, so a test that runs several pages has to reset them
// in between.
bool pp_checked(HWND page, int control) { return win::SendDlgItemMessageA(page, control, win::BM_GETCHECK, 0, 0) != 0; }
// BM_SETCHECK changes the box without a click notification, so the page is not told. That is
// enough for boxes whose value is read at OK.
void pp_set_check(HWND page, int control, bool on) {
  win::SendDlgItemMessageA(page, control, win::BM_SETCHECK, on ? 1 : 0, 0);
}
bool pp_enabled(HWND page, int control) { return win::IsWindowEnabled(win::GetDlgItem(page, control)) != 0; }
// IsWindowVisible also needs the parent windows to be visible, so true can only come from a page
// that is on show.
bool pp_visible(HWND page, int control) { return win::IsWindowVisible(win::GetDlgItem(page, control)) != 0; }
// Gives -1 (CB_ERR) when nothing is selected, so a list without a choice can't pass for item 0.
int pp_selected(HWND page, int control) {
  return static_cast<int>(win::SendDlgItemMessageA(page, control, win::CB_GETCURSEL, 0, 0));
}
int pp_items(HWND page, int control) {
  return static_cast<int>(win::SendDlgItemMessageA(page, control, win::CB_GETCOUNT, 0, 0));
}
std::string pp_item(HWND page, int control, int index) {
  // CB_GETLBTEXT takes no buffer size, so items read here must stay under 256 characters. It
  // starts empty so that a bad index yields an empty string.
  char text[256] = "";
  win::SendDlgItemMessageA(page, control, win::CB_GETLBTEXT, static_cast<WPARAM>(index), reinterpret_cast<LPARAM>(text));
  return text;
}
// A list item chosen, as the user chooses it.
void pp_choose(HWND page, int control, int index) {
  // CB_SETCURSEL sends no notification itself. Without the CBN_SELCHANGE that follows, the page
  // would not enable or disable the controls that depend on the choice.
  win::SendDlgItemMessageA(page, control, win::CB_SETCURSEL, static_cast<WPARAM>(index), 0);
  press(page, control, win::CBN_SELCHANGE);
}
void pp_set_text(HWND page, int control, const char* text) { win::SetDlgItemTextA(page, control, text); }

// Compares bytes, so it covers every field, and also what lies behind the end of a string in a
// character array. Use it on a record and an earlier copy of that same record.
bool pp_same(const tec_html_wo_s& a, const tec_html_wo_s& b) { return std::memcmp(&a, &b, sizeof a) == 0; }

class PolishPages : public TableDialogs {
 public:
  void SetUp() override {
    // The base class comes first, then a fresh set of records for each test.
    TableDialogs::SetUp();
    table::polish_options_default(&options);
    analysis = polish_option_s{};
    analysis.tab_mode = 2;
    // The page data holds pointers to the fixture's own members, so what a page writes on OK can
    // be read straight from options and analysis.
    data.options = &options;
    data.analysis = &analysis;
    data.rows = 5;
    data.columns = 3;
    // Counted from zero here and from one on the page: 1 shows as "2", and a typed "3" comes back
    // as body_index 2.
    data.body_row = 1;
    // One letter for each of the three columns; the first page refuses a map of another length.
    data.column_map = "STT";
  }
  // The page in a dialog of its own captioned as its template.
  int run(dialog_page* page, const char* caption, std::vector<page_driver::step> steps) {
    // The caption is how the driver and the steps find the window, so it must match the page's
    // own. The tests rely on a negative result for Cancel and zero or more for OK.
    return page_driver::run(caption, std::move(steps), [&] { return format::open_one_page(page, nullptr); });
  }

  tec_html_wo_s options{};
  polish_option_s analysis{};
  polish_page_data_s data;
};

// One page: what it shows of the defaults, a change, and what the change
// leaves in the record.
struct pp_page_case_s {
  const char* caption;
  // A factory and not a page, because each case opens its page twice, once to cancel and once to
  // accept. It takes the fixture since some pages want the page data and others only the options.
  std::function<std::unique_ptr<dialog_page>(PolishPages&)> make;
  std::function<void(HWND)> shown;   // expectations on the fresh page
  std::function<void(HWND)> change;  // the user's input
  // Runs after the dialog has closed with OK, on the records alone.
  std::function<void(const tec_html_wo_s&, const polish_option_s&)> read_back;
};

}  // namespace

TEST_F(PolishPages, EachPageShowsTheDefaultsAndReadsBackAChange) {
  // Each case checks three things that can break separately: the link from record to control, the
  // controls that follow a choice, and the way back into the record.
  const pp_page_case_s cases[] = {
      {"Recode Table",
       [](PolishPages& t) { return std::make_unique<polish_recode_page>(&t.data); },
       [](HWND p) {
         EXPECT_EQ(text_of(p, 301), "5");
         EXPECT_EQ(text_of(p, 302), "3");
         EXPECT_EQ(text_of(p, 303), "2");
         EXPECT_EQ(text_of(p, 312), "STT");
         EXPECT_EQ(pp_selected(p, 310), 0);
         EXPECT_EQ(text_of(p, 304), "100%");
         EXPECT_EQ(pp_selected(p, 305), 0);
         EXPECT_EQ(pp_selected(p, 306), 1) << "Normal";
         EXPECT_EQ(text_of(p, 322), "10%");
         EXPECT_FALSE(pp_enabled(p, 322)) << "the sizes only with Specify";
         EXPECT_FALSE(pp_visible(p, 311)) << "no caution";
       },
       [](HWND p) {
         pp_set_text(p, 303, "3");
         // Mixed input on purpose: the small s is raised to a capital and the u is stored as #, so
         // "s#u" reads back as "S##".
         pp_set_text(p, 312, "s#u");
         pp_choose(p, 310, 1);
         // Choice 3 opens the size fields, which have to be enabled before the sizes are typed.
         pp_choose(p, 306, 3);
         EXPECT_TRUE(pp_enabled(p, 322));
         // No unit typed: 12 is taken as 12% and stored as 1200 hundredths under the percent kind.
         type(p, 322, "12");
         type(p, 324, "3%");
         type(p, 326, "2%");
       },
       [](const tec_html_wo_s& o, const polish_option_s& a) {
         EXPECT_EQ(a.body_index, 2);
         EXPECT_STREQ(a.column_map, "S##");
         EXPECT_EQ(o.table_quality, 1);
         EXPECT_EQ(o.design_mode, 3);
         EXPECT_EQ(o.design_numeric_size, 0x18000000u | 1200u) << "a bare number is a percentage";
         EXPECT_EQ(o.design_space_size, 0x18000000u | 300u);
       }},
      {"Row Style",
       [](PolishPages& t) { return std::make_unique<polish_row_page>(&t.options); },
       [](HWND p) {
         EXPECT_EQ(pp_selected(p, 201), 3) << "Bottom (financial)";
         EXPECT_EQ(pp_selected(p, 202), 2) << "Rules on Columns";
         EXPECT_TRUE(pp_checked(p, 221));
         EXPECT_TRUE(pp_checked(p, 222));
         EXPECT_TRUE(pp_checked(p, 223));
         EXPECT_FALSE(pp_checked(p, 224));
         EXPECT_EQ(text_of(p, 205), "(default, none)");
         EXPECT_EQ(pp_selected(p, 210), 1) << "the total rule is double";
         EXPECT_TRUE(pp_enabled(p, 221));
       },
       [](HWND p) {
         pp_choose(p, 202, 1);
         // Choice 1 switches off 221, 222 and 224 but must leave 223 usable, so both sides are
         // checked.
         EXPECT_FALSE(pp_enabled(p, 221));
         EXPECT_FALSE(pp_enabled(p, 222));
         EXPECT_FALSE(pp_enabled(p, 224));
         EXPECT_TRUE(pp_enabled(p, 223));
         pp_choose(p, 208, 2);
         // Stored in hundredths of a point: 1.5pt becomes 150 and 3pt becomes 300, both under the
         // point kind.
         type(p, 205, "1.5pt");
         type(p, 209, "3pt");
       },
       [](const tec_html_wo_s& o, const polish_option_s&) {
         EXPECT_EQ(o.rule_mode, 1);
         EXPECT_EQ(o.single_style, 2);
         EXPECT_EQ(o.rule_padding, 0x80000000u | 150u);
         EXPECT_EQ(o.double_thickness, 0x80000000u | 300u);
         // The colour was never touched in this case; the page itself puts the name in on OK.
         EXPECT_STREQ(o.rule_color, "Black") << "an empty colour shows and reads as Black";
       }},
      {"Column/Cell Style",
       [](PolishPages& t) { return std::make_unique<polish_col_page>(&t.options); },
       [](HWND p) {
         EXPECT_EQ(pp_selected(p, 201), 2);
         EXPECT_TRUE(pp_checked(p, 203));
         EXPECT_TRUE(pp_enabled(p, 203));
         EXPECT_TRUE(pp_checked(p, 204));
         EXPECT_EQ(pp_selected(p, 205), 4) << "Long (Em Dash)";
         EXPECT_EQ(pp_selected(p, 206), 3);
         EXPECT_EQ(pp_selected(p, 211), 0);
         EXPECT_FALSE(pp_checked(p, 214));
       },
       [](HWND p) {
         pp_choose(p, 201, 0);
         EXPECT_FALSE(pp_enabled(p, 203)) << "no '%' gutter in single cell mode";
         pp_choose(p, 205, 2);
         pp_choose(p, 212, 3);
         pp_set_check(p, 214, true);
       },
       [](const tec_html_wo_s& o, const polish_option_s&) {
         EXPECT_EQ(o.column_mode, 0);
         EXPECT_EQ(o.nil_dash_mode, 2);
         EXPECT_EQ(o.body_text_mode, 3);
         EXPECT_EQ(o.gutter_no_wrap, 1);
         // The box was checked and then disabled by the single cell choice. Its value is still
         // read, so disabling a control must not clear it.
         EXPECT_EQ(o.percent_in_gutter, 1);
       }},
      {"Background",
       [](PolishPages& t) { return std::make_unique<polish_stripe_page>(&t.options); },
       [](HWND p) {
         EXPECT_EQ(pp_selected(p, 201), 1) << "Stripe Table";
         EXPECT_TRUE(pp_checked(p, 202)) << "word 53";
         EXPECT_EQ(pp_item(p, 205, 0), "(select style)");
         EXPECT_TRUE(pp_enabled(p, 205));
       },
       [](HWND p) {
         // Unchecked before the choice below disables it. The 0 read back at the end shows that a
         // disabled box still counts.
         pp_set_check(p, 202, false);
         pp_choose(p, 201, 2);
         EXPECT_FALSE(pp_enabled(p, 202));
         EXPECT_FALSE(pp_enabled(p, 207));
       },
       [](const tec_html_wo_s& o, const polish_option_s&) {
         EXPECT_EQ(o.background_fill_mode, 2);
         EXPECT_EQ(o.skip_table_head, 0);
       }},
      {"Font",
       [](PolishPages& t) { return std::make_unique<polish_font_page>(&t.options); },
       [](HWND p) {
         EXPECT_EQ(pp_selected(p, 201), 0);
         EXPECT_EQ(text_of(p, 202), "Times New Roman, Times, Serif");
         EXPECT_EQ(text_of(p, 203), "9pt");
         EXPECT_EQ(text_of(p, 207), "11pt");
         // With choice 0 all six font controls are off although they show their defaults; choice 1
         // turns the same six on.
         for (int id = 202; id <= 207; ++id) EXPECT_FALSE(pp_enabled(p, id)) << id;
       },
       [](HWND p) {
         pp_choose(p, 201, 1);
         for (int id = 202; id <= 207; ++id) EXPECT_TRUE(pp_enabled(p, id)) << id;
         type(p, 206, "Arial");
         type(p, 207, "12pt");
         pp_set_check(p, 205, true);
       },
       [](const tec_html_wo_s& o, const polish_option_s&) {
         EXPECT_EQ(o.font_mode, 1);
         EXPECT_STREQ(o.body_font_name, "Arial");
         EXPECT_EQ(o.body_font_size, 0x80000000u | 1200u);
         // Only the body font was typed, so the heading font has to come back as its default. A
         // mix-up of the two name fields would show here.
         EXPECT_STREQ(o.head_font_name, "Times New Roman, Times, Serif");
         EXPECT_EQ(o.head_bold, 1);
       }},
  };
  for (const pp_page_case_s& c : cases) {
    SCOPED_TRACE(c.caption);
    // Cancel after the change: nothing is read back.
    {
      // Copies taken before the page exists, so that a write on opening would be caught as well as
      // one on Cancel.
      const tec_html_wo_s before = options;
      const polish_option_s analysis_before = analysis;
      auto page = c.make(*this);
      // The fresh page is checked in this run only, before the change step alters it.
      EXPECT_LT(run(page.get(), c.caption,
                    {[&] { c.shown(current_page(c.caption)); }, [&] { c.change(current_page(c.caption)); },
                     cancel_of(c.caption)}),
                0);
      EXPECT_TRUE(pp_same(options, before));
      EXPECT_EQ(std::memcmp(&analysis, &analysis_before, sizeof analysis), 0);
    }
    // OK after the change.
    auto page = c.make(*this);
    // A new page repeats the same change on records that Cancel left alone, so the values read
    // back come from this run.
    EXPECT_GE(run(page.get(), c.caption, {[&] { c.change(current_page(c.caption)); }, ok_of(c.caption)}), 0);
    c.read_back(options, analysis);
    // OK has written into the shared records; without the reset the next page would not open on
    // the defaults it expects.
    table::polish_options_default(&options);
    analysis = polish_option_s{};
  }
}

TEST_F(PolishPages, TheBackgroundPageShowsWordFiftyThree) {
  for (const int skip : {0, 1}) {
    options.skip_table_head = skip;
    polish_stripe_page page(&options);
    // Starts as the opposite of what is expected, so the test fails if the step never runs.
    bool shown = !skip;
    run(&page, "Background", {[&] { shown = pp_checked(current_page("Background"), 202); }, cancel_of("Background")});
    EXPECT_EQ(shown, skip != 0);
  }
}

TEST_F(PolishPages, APredefinedStyleLoadsItsColours) {
  // A reference to state shared beyond this test, which is why a full copy is kept and put back.
  striping_state_s& state = striping_state();
  const striping_state_s kept = state;
  state.list[0] = striping_style_s{};
  std::snprintf(state.list[0].name, sizeof state.list[0].name, "%s", "Green bar");
  state.list[0].odd_color = 0x00CCFFCCu;
  state.list[0].even_color = 0x00FFFFFFu;
  polish_stripe_page page(&options);
  const char* caption = "Background";
  std::string name;
  EXPECT_GE(run(&page, caption,
                {[&] {
                   HWND p = current_page(caption);
                   // Item 0 is the "(select style)" prompt, so the style in list[0] appears as
                   // item 1.
                   name = pp_item(p, 205, 1);
                   pp_choose(p, 205, 1);
                 },
                 ok_of(caption)}),
            0);
  // Restored before the remaining checks. The check on the run is not fatal, so this line is
  // reached even when that one fails.
  state = kept;
  EXPECT_EQ(name, "Green bar");
  // Choosing the name is the only input, so both colours must have come from the style: odd into
  // the first stripe, even into the second.
  EXPECT_EQ(options.stripe_color_1, 0x00CCFFCCu);
  EXPECT_EQ(options.stripe_color_2, 0x00FFFFFFu);
}

TEST_F(PolishPages, TheFirstPageRefusesBadValues) {
  struct case_s {
    const char* what;
    std::function<void(HWND)> input;
    const char* box;
  };
  // Each input breaks one rule against the fixture's 5 rows and 3 columns: X is the second letter,
  // counted from one; STTT has four letters; 9 lies past the last row. The last two cases use
  // sizes, first in unlike units, then alike but in a unit that is not accepted.
  const case_s cases[] = {
      {"a bad letter at position 2", [](HWND p) { pp_set_text(p, 312, "SXT"); },
       "Bad character 'X' at position 2."},
      {"four letters for three columns", [](HWND p) { pp_set_text(p, 312, "STTT"); },
       "Column map entry count must match total columns."},
      {"a body start past the rows", [](HWND p) { pp_set_text(p, 303, "9"); }, "Invalid value for Body Start At."},
      {"sizes in two units",
       [](HWND p) {
         // The size fields are enabled only with this choice, so it has to come before the typing.
         pp_choose(p, 306, 3);
         type(p, 322, "10%");
         type(p, 324, "5pt");
       },
       "Measurement values must use the same units."},
      {"sizes in em",
       [](HWND p) {
         pp_choose(p, 306, 3);
         type(p, 322, "1em");
         type(p, 324, "1em");
         type(p, 326, "1em");
       },
       "Invalid unit type (must be %, pt, pc, in, px, mm or cm)."},
  };
  for (const case_s& c : cases) {
    SCOPED_TRACE(c.what);
    // Emptied for each case, so that exactly one box can be demanded below.
    shown().clear();
    const tec_html_wo_s before = options;
    polish_recode_page page(&data);
    bool still_open = false;
    const char* caption = "Recode Table";
    // The order matters: the bad input, an OK that must be refused, a look whether the window is
    // still there, and then Cancel, without which the refused dialog would stay open.
    EXPECT_LT(run(&page, caption,
                  {[&] { c.input(current_page(caption)); }, ok_of(caption),
                   [&] { still_open = win::FindWindowA(nullptr, caption) != nullptr; }, cancel_of(caption)}),
              0);
    EXPECT_TRUE(still_open);
    // Fatal when it fails, because the next line reads the first entry.
    ASSERT_EQ(shown().size(), 1u);
    EXPECT_NE(shown()[0].find(c.box), std::string::npos) << shown()[0];
    EXPECT_TRUE(pp_same(options, before));
  }
}

TEST_F(PolishPages, TheHtmlPageOffersTheTabModesTheAreaHas) {
  struct case_s {
    const char* what;
    polish_stats_s stats;
    int count, shown;
    const char* first;
  };
  // The list has one, two or three entries depending on the counts in the area. The wanted mode is
  // 2 throughout; where that entry is missing, the last one is shown, so with two entries it
  // becomes 1.
  const case_s cases[] = {
      {"no tabs", {0, 0, 3, 0, 0, 0}, 1, 0, "Ignore (no meaningful tabs available)"},
      {"tabs and data fields", {6, 2, 3, 2, 0, 0}, 3, 2, "Ignore (treat as spaces)"},
      {"tabs only", {6, 2, 3, 0, 0, 0}, 2, 1, "Ignore (treat as spaces)"},
  };
  for (const case_s& c : cases) {
    SCOPED_TRACE(c.what);
    data.stats = &c.stats;
    // Set again for each case, because OK in the previous round stored the mode that was shown
    // there.
    analysis.tab_mode = 2;
    polish_html_page page(&data);
    const char* caption = "Recode Text";
    // -1 can't be a real count or selection here, so a step that never ran is noticed.
    int count = -1, shown_item = -1;
    std::string first;
    EXPECT_GE(run(&page, caption,
                  {[&] {
                     HWND p = current_page(caption);
                     count = pp_items(p, 201);
                     shown_item = pp_selected(p, 201);
                     first = pp_item(p, 201, 0);
                   },
                   ok_of(caption)}),
              0);
    EXPECT_EQ(count, c.count);
    EXPECT_EQ(shown_item, c.shown);
    EXPECT_EQ(first, c.first);
    // Accepting without a change stores the mode on show, so a wanted 2 turns into 1 or 0 when the
    // list is shorter.
    EXPECT_EQ(analysis.tab_mode, c.shown);
  }
}

TEST_F(PolishPages, TheFirstPageCautionsAboutRowSpansAndWhiteText) {
  data.row_spans = true;
  data.white_text = true;
  polish_recode_page page(&data);
  const char* caption = "Recode Table";
  std::string caution;
  bool shown_label = false;
  run(&page, caption,
      {[&] {
         HWND p = current_page(caption);
         // Text and visibility are picked up while the page is open; after the run its controls
         // are gone.
         caution = text_of(p, 311);
         shown_label = pp_visible(p, 317);
       },
       cancel_of(caption)});
  EXPECT_TRUE(shown_label);
  EXPECT_EQ(caution, "Source table contains row spans that may result in improper formatting. Contains white text.");
  // White text alone: the leading blank goes.
  data.row_spans = false;
  // A second page, since the flags are changed between the runs and the new text has to be built
  // from them.
  polish_recode_page again(&data);
  run(&again, caption, {[&] { caution = text_of(current_page(caption), 311); }, cancel_of(caption)});
  EXPECT_EQ(caution, "Contains white text.");
}

TEST_F(PolishPages, TheTextPageHasNoValues) {
  // Built without any record, so there is nothing to compare and only the OK result counts.
  polish_text_page page;
  EXPECT_GE(run(&page, "DaruZovu Text", {ok_of("DaruZovu Text")}), 0);
}

TEST_F(PolishPages, TheDialogReadsEveryPageItShowed) {
  const char* caption = "Polish (Recode HTML Table)";
  std::string first_caption;
  // Called once for the Cancel run and once for the OK run, so both make the same three changes
  // and differ only in the closing step.
  auto changes = [&]() -> std::vector<page_driver::step> {
    // show_page brings up the page with that index and returns its window. The pages are visited
    // as 0, 3, 1, so the values of pages no longer in front must survive until OK.
    return {[&] { pp_set_text(show_page(caption, 0), 312, "TT#"); },
            [&] { pp_set_check(show_page(caption, 3), 202, false); },
            [&] { pp_choose(show_page(caption, 1), 201, 1); }};
  };
  // Cancel: the run's copies stay as they were.
  const tec_html_wo_s before = options;
  std::vector<page_driver::step> steps = changes();
  steps.push_back(cancel_of(caption));
  EXPECT_LT(page_driver::run(caption, steps, [&] { return polish_show_dialog(0, &data); }), 0);
  EXPECT_TRUE(pp_same(options, before));
  // Still empty, as SetUp cleared the analysis, although "TT#" had been entered before Cancel.
  EXPECT_STREQ(analysis.column_map, "");
  // OK.
  steps = changes();
  steps.push_back(ok_of(caption));
  EXPECT_EQ(page_driver::run(caption, steps, [&] { return polish_show_dialog(0, &data); }), 1);
  // These three checks match the three changes, one for each page visited: the map on page 0, the
  // box on page 3 and the list on page 1.
  EXPECT_STREQ(analysis.column_map, "TT#");
  EXPECT_EQ(options.skip_table_head, 0);
  EXPECT_EQ(options.row_vertical_align, 1);
  // The text path's dialog starts with the notice.
  const char* text_caption = "Polish (Code Text to HTML Table)";
  std::string notice;
  // The first argument of polish_show_dialog selects the set of pages: 2 opens the text dialog
  // here, where 0 opened the table one. Cancel is enough, as only the notice is read.
  page_driver::run(text_caption, {[&] { notice = text_of(show_page(text_caption, 0), 201); }, cancel_of(text_caption)},
                   [&] { return polish_show_dialog(2, &data); });
  EXPECT_NE(notice.find("Polish is presently under construction."), std::string::npos) << notice;
}
