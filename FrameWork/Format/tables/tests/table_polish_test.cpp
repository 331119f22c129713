// Polish Table over a headless exchange: the table at the caret recoded
// through the table exchange in one transaction, the refusals and their
// codes, Ctrl saving the options without touching the table, Shift
// resetting them, and a selection that crosses a table growing to it.
#include <unistd.h>

#include <cstdio>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <iterator>

#include "FrameWork/Format/tables/table_polish.h"
#include "FrameWork/Format/tables/table_striping.h"
#include "FrameWork/Format/tables/tests/table_fixture.h"
#include "FrameWork/Support/core/diagnostic.h"
#include "FrameWork/Translate/exchange/table_exchange.h"
#include "Platform/key_state.h"
#include "Platform/win/win_defs.h"

namespace {

// The first line is 14 characters long with its line break, so the table starts at offset 14. The
// paragraphs around it show whether a run strays outside the table, and the texts "Gross", "Net"
// and "Cost" each give a place for a caret or selection.
const char* const financial =
    "<p>Before</p>\n"
    "<table>\n"
    "<tr><td></td><td>2022</td><td>2021</td></tr>\n"
    "<tr><td>Net sales</td><td>$ 7,107</td><td>$ 7,341</td></tr>\n"
    "<tr><td>Cost of products sold</td><td>4,838</td><td>4,685</td></tr>\n"
    "<tr><td>Gross profit</td><td>2,269</td><td>2,656</td></tr>\n"
    "</table>\n"
    "<p>After</p>\n";

// A run depends on state shared by the whole process: the settings file name, the remembered
// options and the keys held down. The fixture sets all three to a known state before each test, on
// top of the exchange that TableTool provides.
class TablePolish : public TableTool {
 public:
  void SetUp() override {
    TableTool::SetUp();
    folder = std::filesystem::temp_directory_path() / ("table_polish_" + std::to_string(::getpid()));
    std::filesystem::create_directories(folder);
    settings = (folder / "settings.ini").string();
    std::memcpy(saved_ini_name, format::app()->ini_name, sizeof saved_ini_name);
    std::snprintf(format::app()->ini_name, sizeof format::app()->ini_name, "%s", settings.c_str());
    // Without this, options remembered from an earlier test would be kept and this test's settings
    // file would not be read.
    polish_options_loaded() = false;
    // A Ctrl key left down would make a run save the options instead of recoding the table, so
    // keys are released at both ends of a test.
    platform::release_all_keys();
  }
  void TearDown() override {
    platform::release_all_keys();
    std::memcpy(format::app()->ini_name, saved_ini_name, sizeof saved_ini_name);
    std::filesystem::remove_all(folder);
    // The base goes last, mirroring SetUp, after the settings name has been put back.
    TableTool::TearDown();
  }
  // Each call uses a new tool, so whatever carries over from one run to the next sits in the
  // exchange or in the remembered options.
  int polish() {
    table tool;
    return tool.polish_table(&exchange);
  }
  // Read in binary so that line ends are seen exactly as they were written.
  std::string settings_text() {
    std::ifstream in(settings, std::ios::binary);
    return std::string(std::istreambuf_iterator<char>(in), {});
  }

  std::filesystem::path folder;
  std::string settings;
  char saved_ini_name[sizeof format::app()->ini_name] = {};
};

TEST_F(TablePolish, RecodesTheTableAtTheCaret) {
  params("NoQuery: true");
  load(financial);
  caret("Gross");
  const uint64_t shown = boxes();
  ASSERT_EQ(polish(), 0);
  const std::string out = text();
  EXPECT_NE(out, financial);
  // rfind with position 0 can only match at the start, which makes it a test for a prefix.
  EXPECT_EQ(out.rfind("<p>Before</p>\n", 0), 0u) << out;
  EXPECT_NE(out.find("</table>\n<p>After</p>"), std::string::npos) << out;
  for (const char* kept : {"Net sales", "Cost of products sold", "Gross profit", "7,107", "4,838", "2,656", "2022"})
    EXPECT_NE(out.find(kept), std::string::npos) << kept;
  // The new table has to start right after the 14 characters of the first paragraph and its line
  // break, with nothing put in between. Lowering the text allows for either case of the tag and
  // does not shift offsets.
  EXPECT_EQ(lower(out).find("<table"), out.find("<p>Before</p>\n") + 14);
  EXPECT_EQ(boxes(), shown);
  // A transaction left open here would swallow the next edit into this one.
  EXPECT_EQ(exchange.is_transaction_open(), 0);
}

TEST_F(TablePolish, Refusals) {
  // Each case must return its own code, leave the text exactly as loaded and, under NoQuery, show
  // no box. The codes have the top bit set and polish returns an int, so they are compared as
  // unsigned.
  struct refusal {
    const char* name;
    const char* html;
    const char* at;  // the caret; nullptr selects `from` to `to`
    const char* from;
    const char* to;
    int mode;  // a select mode other than 1 when set
    uint32_t code;
  };
  const refusal cases[] = {
      {"caret outside a table", financial, "After", nullptr, nullptr, 0, 0x82100003u},
      {"table not closed", "<table>\n<tr><td>a</td><td>1</td></tr>\n<tr><td>b</td><td>2</td></tr>\n", "b<", nullptr,
       nullptr, 0, 0x82100009u},
      {"no data in the table", "<table>\n<tr><td></td><td></td></tr>\n</table>\n", "</td>", nullptr, nullptr, 0,
       0x82000004u},
      {"cell selection", financial, nullptr, "Net", "7,107", 3, 0x82100001u},
      {"selection of nothing", "<p>x</p>\n   \n   \n<p>y</p>\n", nullptr, "   ", "   ", 0, 0x82100002u},
  };
  for (const refusal& c : cases) {
    SCOPED_TRACE(c.name);
    params("NoQuery: true");
    load(c.html);
    if (c.at != nullptr) {
      caret(c.at);
    } else {
      // Comparing through std::string compares the characters and not the pointers. The blank case
      // has the same text at both ends and so passes 1 where the others pass 0.
      select(c.from, c.to, c.from == std::string("   ") ? 1 : 0);
      // The mode is written after the selection is made, so the marked range is the ordinary one
      // and only its kind differs.
      if (c.mode != 0) exchange.select_mode = c.mode;
    }
    const uint64_t shown = boxes();
    EXPECT_EQ(static_cast<uint32_t>(polish()), c.code);
    EXPECT_EQ(text(), c.html);
    EXPECT_EQ(boxes(), shown);
  }
}

TEST_F(TablePolish, MessagesShownWithoutNoQuery) {
  // This is the first case of Refusals without NoQuery: the code is the same, but now one box
  // tells the user.
  load(financial);
  caret("After");
  const uint64_t before = boxes();
  EXPECT_EQ(static_cast<uint32_t>(polish()), 0x82100003u);
  EXPECT_EQ(boxes(), before + 1);
  EXPECT_NE(last_box().find("A table could not be located at this caret/cursor position to polish."),
            std::string::npos)
      << last_box();
}

TEST_F(TablePolish, CtrlOnConfirmSavesTheOptionsAndLeavesTheTable) {
  load(financial);
  caret("Gross");
  platform::set_key_down(win::VK_CONTROL, true);
  // Saving the options counts as success, so the result is 0 although no table was written.
  ASSERT_EQ(polish(), 0);
  EXPECT_EQ(text(), financial);
  // The folder is new for this test and nothing else here writes the file, so the section can only
  // come from this run.
  EXPECT_NE(settings_text().find("[Table Polish - Default]"), std::string::npos) << settings_text();
  EXPECT_NE(last_box().find("Options Saved"), std::string::npos) << last_box();
}

TEST_F(TablePolish, ShiftResetsTheOptionsUnlessNoQuery) {
  tec_html_wo_s defaults{};
  table::polish_options_default(&defaults);
  struct shift_case {
    const char* params;
    bool reset;
  };
  // With NoQuery the Shift key is ignored and the marker 7 survives; without it the field returns
  // to its default.
  for (const shift_case& c : {shift_case{"NoQuery: true", false}, shift_case{"", true}}) {
    SCOPED_TRACE(c.params);
    // Loading first marks the options as loaded. Otherwise the run's own first use would overwrite
    // the marker and the NoQuery case would look like a reset.
    polish_options_prepare(false);
    polish_write_options().column_equalize = 7;
    params(c.params);
    load(financial);
    caret("Gross");
    platform::set_key_down(win::VK_SHIFT, true);
    platform::set_key_down(win::VK_CONTROL, true);  // keeps the table as it is
    // The result does not matter here; only the remembered options are looked at afterwards.
    polish();
    // Released within the loop so that the next pass loads and places its caret with no keys held.
    platform::release_all_keys();
    EXPECT_EQ(polish_write_options().column_equalize, c.reset ? defaults.column_equalize : 7);
  }
}

TEST_F(TablePolish, SelectionCrossingATableIsToldAndReadAsTabbed) {
  load(financial);
  // Both ends lie inside the table, from the third row to the last, so the first two rows start
  // outside the selection.
  select("Cost", "2,656");
  const uint64_t shown = boxes();
  ASSERT_EQ(polish(), 0);
  // The box only informs: the run goes on after it and returns 0.
  EXPECT_EQ(boxes(), shown + 1);
  EXPECT_NE(last_box().find("The select points cross or include existing table(s)."),
            std::string::npos)
      << last_box();
  // The area grew to the table's edges: the text around it is kept, and
  // the table is written anew with every cell.
  const std::string out = text();
  EXPECT_EQ(lower(out).rfind("<p>before</p>\n<table", 0), 0u) << out;
  EXPECT_NE(out.find("</table>\n<p>After</p>\n"), std::string::npos) << out;
  // "Net sales" and "2021" stand in rows above the selection, so finding them shows that the area
  // was widened before the table was rebuilt.
  for (const char* kept : {"Net sales", "Cost of products sold", "Gross profit", "7,107", "4,685", "2021"})
    EXPECT_NE(out.find(kept), std::string::npos) << kept;
  EXPECT_NE(out, financial);
  EXPECT_EQ(exchange.is_transaction_open(), 0);
}

TEST_F(TablePolish, StripeColoursRoundTripThroughTheRun) {
  params("NoQuery: true");
  load(financial);
  caret("Gross");
  // The options are loaded before the colours are set, so a later prepare that does not reset
  // leaves things as they are.
  polish_options_prepare(false);
  striping_state().current.odd_color = 0x00112233u;
  striping_state().current.even_color = 0x00445566u;
  ASSERT_EQ(polish(), 0);
  // The colours set in the striping state must arrive in the write options, odd as the first and
  // even as the second, and the striping state must still hold its own after the run.
  EXPECT_EQ(polish_write_options().stripe_color_1, 0x00112233u);
  EXPECT_EQ(polish_write_options().stripe_color_2, 0x00445566u);
  EXPECT_EQ(striping_state().current.odd_color, 0x00112233u);
}

TEST_F(TablePolish, AreaProfile) {
  // The scan both counts what is in the area and moves the area's edges to sensible tag
  // boundaries, so each case gives the expected counts and the expected edges.
  struct profile_case {
    const char* name;
    const char* html;
    const char* from;
    const char* to;
    // In order: tabs, average, rows, data fields, cells, flags. The average is whole tabs per row:
    // 4 tabs in 2 rows give 2, and 1 tab in 2 rows gives 0. With no rows, as in the single-cell
    // case, it is 0 as well.
    polish_stats_s stats;
    const char* start;  // where the area starts
    const char* end;    // the text the area ends after
  };
  const profile_case cases[] = {
      {"tabbed paragraphs", "<p>Item&#9;2022&#9;2021</p>\n<p>Sales&#9;10&#9;20</p>\n<p>Other</p>\n", "Item", "10&#9;20",
       {4, 2, 2, 0, 0, 0}, "<p>Item", "20</p>"},
      {"data field comments", "<div>\n<p>a&#9;b<!-- Field: xData --></p>\n<p>c<!-- Field: xData --></p></div>\n",
       "a", "c", {1, 0, 2, 2, 0, 0}, "<p>a", "c<!-- Field: xData --></p>"},
      {"stops after a cell's tag", "<table><tr><td>Head <b>x&#9;y</b> z</td></tr></table>\n", "x", "y",
       {1, 0, 0, 0, 0, 0}, "Head", "</td>"},
      {"rows outside a table", "<p>x</p>\n<tr><td>a</td></tr>\n</table>\n<p>y</p>\n", "x", "a", {0, 0, 2, 0, 1, 1},
       "<p>x", "a</td>"},
      {"starts inside a tag", "<p>x</p>\n<div class=\"a\">a&#9;b</div>\n", "class", "b", {1, 1, 1, 0, 0, 0}, "<div",
       "</div>"},
  };
  for (const profile_case& c : cases) {
    SCOPED_TRACE(c.name);
    load(c.html);
    select(c.from, c.to);
    table tool;
    // The scan is given no exchange of its own, so the tool has to be set up on one beforehand.
    ASSERT_EQ(tool.setup_sgml_stuff(&exchange), 0);
    const edx_select_s range = exchange.selection[0];
    // The area takes the column before the line at each end, which is the x and y checked below.
    edit_area_s area{range.start_column, range.start_line, range.end_column, range.end_line};
    polish_stats_s stats{};
    ASSERT_EQ(tool.polish_table_html_scan(&area, &stats), 0);
    EXPECT_EQ(stats.tab_count, c.stats.tab_count);
    EXPECT_EQ(stats.tab_average, c.stats.tab_average);
    EXPECT_EQ(stats.row_count, c.stats.row_count);
    EXPECT_EQ(stats.xdata_count, c.stats.xdata_count);
    EXPECT_EQ(stats.td_count, c.stats.td_count);
    EXPECT_EQ(stats.ce_flags, c.stats.ce_flags);
    // The third argument moves the found position past the text, so the end is compared with the
    // place just after its last character.
    const text_at start = find(c.start), end = find(c.end, 0, static_cast<int>(std::strlen(c.end)));
    EXPECT_EQ(area.start_y, start.y);
    EXPECT_EQ(area.start_x, start.x);
    EXPECT_EQ(area.end_y, end.y);
    EXPECT_EQ(area.end_x, end.x);
  }
}

TEST_F(TablePolish, TabbedSelectionBecomesATable) {
  params("NoQuery: true");
  const char* const tabbed =
      "<p>Head</p>\n"
      "<p>Item&#9;2022&#9;2021</p>\n"
      "<p>Sales&#9;$ 10&#9;$ 20</p>\n"
      "<p>Costs&#9;(4)&#9;(6)</p>\n"
      "<p>Tail</p>\n";
  load(tabbed);
  // The selection starts and ends inside paragraphs, leaving Head and Tail outside to show that
  // the surroundings are kept.
  select("Item", "(6)");
  ASSERT_EQ(polish(), 0) << last_box();
  const std::string out = text();
  EXPECT_EQ(out.rfind("<p>Head</p>\n", 0), 0u) << out;
  EXPECT_NE(lower(out).find("<table"), std::string::npos) << out;
  EXPECT_NE(out.find("</table>\n<p>Tail</p>"), std::string::npos) << out;
  // No tab entity may remain: the tabs have become the borders between cells.
  EXPECT_EQ(out.find("&#9;"), std::string::npos) << out;
  // Numbers are looked for without their dollar signs and parentheses, so the check holds wherever
  // the writer puts those.
  for (const char* kept : {"Item", "2022", "Sales", "10", "20", "Costs", "4", "6"})
    EXPECT_NE(out.find(kept), std::string::npos) << kept;
  // "<p>Head</p>" and its line break make 12 characters, and the table must follow at once.
  EXPECT_EQ(lower(out).find("<table"), out.find("<p>Head</p>\n") + 12);
  EXPECT_EQ(exchange.select_mode, 0);
  EXPECT_EQ(exchange.is_transaction_open(), 0);
}

TEST_F(TablePolish, TabListFollowsTheArea) {
  struct tab_case {
    const char* name;
    const char* html;
    const char* from;
    const char* to;
    // selected counts from 0 within a list of count entries: 0 of 1 without tabs, 1 of 2 with
    // tabs, 2 of 3 once data field comments are found.
    int list, count, selected;
  };
  const tab_case cases[] = {
      {"plain text, no tab entities", "<p>Sales 10 20</p>\n<p>Costs 4 6</p>\n", "Sales", "6",
       POLISH_TABS_NONE_LIST, 1, 0},
      {"data field comments", "<p>a&#9;<!-- Field: xData -->1</p>\n<p>b&#9;<!-- Field: xData -->2</p>\n", "a",
       "2", POLISH_TABS_ALL_LIST, 3, 2},
      {"tabs without data fields", "<p>a&#9;1</p>\n<p>b&#9;2</p>\n", "a", "2", POLISH_TABS_HINTS_LIST, 2, 1},
  };
  for (const tab_case& c : cases) {
    SCOPED_TRACE(c.name);
    load(c.html);
    select(c.from, c.to);
    table tool;
    ASSERT_EQ(tool.setup_sgml_stuff(&exchange), 0);
    const edx_select_s range = exchange.selection[0];
    edit_area_s area{range.start_column, range.start_line, range.end_column, range.end_line};
    polish_stats_s stats{};
    ASSERT_EQ(tool.polish_table_html_scan(&area, &stats), 0);
    // The choice depends on the counts alone, so it can be checked here before any run has changed
    // the text.
    const polish_tab_choice_s choice = polish_tab_choice(stats);
    EXPECT_EQ(choice.list, c.list);
    EXPECT_EQ(choice.count, c.count);
    EXPECT_EQ(choice.selected, c.selected);
    // A run takes the list's first choice as the tab mode it remembers.
    params("NoQuery: true");
    // Loaded and selected anew so that the run starts from the same text and range the scan was
    // given.
    load(c.html);
    select(c.from, c.to);
    polish();
    // NoQuery leaves nobody to pick from the list, so the preselected entry is what the run
    // remembers.
    EXPECT_EQ(polish_options().tab_mode, c.selected);
  }
}

TEST_F(TablePolish, PlainTextIsCodedWithLiteralTabPositions) {
  params("NoQuery: true");
  // There are no tags and no tab entities, only blanks between the values, so columns have to be
  // found from the positions in the text.
  const char* const plain = "Sales 10 20\nCosts 4 6\n";
  load(plain);
  select("Sales", "6");
  ASSERT_EQ(polish(), 0);
  const std::string out = text();
  EXPECT_NE(lower(out).find("<table"), std::string::npos) << out;
  for (const char* kept : {"Sales", "10", "20", "Costs"}) EXPECT_NE(out.find(kept), std::string::npos) << kept;
  EXPECT_EQ(exchange.is_transaction_open(), 0);
}

TEST_F(TablePolish, PlainTextWithoutLiteralTabsIsLeft) {
  const char* const plain = "Sales 10 20\nCosts 4 6\n";
  for (const int mode : {0, 1}) {
    SCOPED_TRACE(mode);
    // Preparing first matters: a first use inside the run would load the options and put tab_mode
    // back to 2, losing the mode set next.
    polish_options_prepare(false);
    polish_options().tab_mode = mode;
    load(plain);
    select("Sales", "6");
    const uint64_t shown = boxes();
    EXPECT_EQ(polish(), ERROR_CANCEL);
    EXPECT_EQ(text(), plain);
    EXPECT_EQ(boxes(), shown + 1);
    EXPECT_NE(last_box().find("to be done"), std::string::npos) << last_box();
  }
}

TEST_F(TablePolish, CountsAgreeWhenApartByTheExchangesCount) {
  struct count_case {
    // The counts agree when they are equal, or when they differ by exactly the exchange's count in
    // either direction. With a count of 3, both 40 against 37 and 37 against 40 pass, while 40
    // against 38 fails because a smaller gap is not accepted. Equal counts pass even when the
    // exchange reports 3.
    int in, out, exchange_count;
    bool agree;
  };
  const count_case cases[] = {
      {40, 40, 0, true},  {40, 40, 3, true},  {40, 37, 3, true},  {37, 40, 3, true},
      {40, 38, 3, false}, {40, 36, 0, false}, {0, 5, 0, false},
  };
  for (const count_case& c : cases) {
    SCOPED_TRACE(std::to_string(c.in) + " " + std::to_string(c.out) + " " + std::to_string(c.exchange_count));
    EXPECT_EQ(polish_counts_agree(c.in, c.out, c.exchange_count), c.agree);
  }
}

TEST_F(TablePolish, CountMismatchUnlessItIsTheExchangesCount) {
  // Text between the table's tags and its first row is not a cell's: the
  // rebuilt table drops it. The leader dots the writer cuts are the
  // exchange's own count.
  struct mismatch_case {
    const char* name;
    const char* html;
    // Blanks are not counted: stray 5, Net sales 8, 7,107 5, Gross profit 11 and 2,269 5 make 34
    // in, and dropping the stray word leaves 29 out. In the second case five letters are lost and
    // the exchange cuts five leader dots, so the gap is accounted for and the result is 0.
    uint32_t code;
    const char* told;  // the box, or nullptr for none
  };
  const mismatch_case cases[] = {
      {"text lost",
       "<table>\nstray\n<tr><td>Net sales</td><td>7,107</td></tr>\n"
       "<tr><td>Gross profit</td><td>2,269</td></tr>\n</table>\n",
       static_cast<uint32_t>(ERROR_SOFT) | 5u, "Character count mismatch (34 in versus 29 out)."},
      {"as many lost as the leader dots cut",
       "<table>\nabcde\n<tr><td>Net sales.....</td><td>7,107</td></tr>\n"
       "<tr><td>Gross profit</td><td>2,269</td></tr>\n</table>\n",
       0u, nullptr},
  };
  for (const mismatch_case& c : cases) {
    SCOPED_TRACE(c.name);
    load(c.html);
    caret("Gross");
    const uint64_t shown = boxes();
    EXPECT_EQ(static_cast<uint32_t>(polish()), c.code);
    // The new table stays either way.
    EXPECT_EQ(text().find("stray"), std::string::npos) << text();
    EXPECT_NE(text().find("Gross profit"), std::string::npos) << text();
    // The source has no cellpadding, so finding it proves the table was written anew.
    EXPECT_NE(text().find("cellpadding"), std::string::npos) << text();
    if (c.told == nullptr) {
      // The exchange's own warnings may be shown, not the mismatch.
      EXPECT_TRUE(boxes() == shown || last_box().find("Character count mismatch") == std::string::npos)
          << last_box();
    } else {
      // Asserted before the text is read, since last_box would otherwise return a message from an
      // earlier run.
      ASSERT_EQ(boxes(), shown + 1);
      EXPECT_NE(last_box().find(c.told), std::string::npos) << last_box();
    }
  }
}

TEST_F(TablePolish, ProfileDumpGoesToTheDiagnosticFile) {
  dll_control_s& app = *support::app();
  const std::string log = (folder / "diagnostic.log").string();
  // The log name and flag belong to the shared record, so both are kept and put back once the dump
  // is done.
  char saved_name[sizeof app.fnADM];
  std::memcpy(saved_name, app.fnADM, sizeof saved_name);
  const auto saved_flag = app.adm_flag;
  std::snprintf(app.fnADM, sizeof app.fnADM, "%s", log.c_str());
  // Started only after fnADM names this test's log, so that the dump lands there.
  support::adm_force_start();
  const polish_stats_s stats{12, 3, 4, 1, 9, 1};
  table::polish_table_html_dump_profile(&stats);
  // Called while fnADM still names this log, and before the file is read back.
  support::adm_hold_open(0);
  std::memcpy(app.fnADM, saved_name, sizeof saved_name);
  app.adm_flag = saved_flag;
  std::ifstream in(log, std::ios::binary);
  // Binary reading keeps the carriage returns, which are part of the expected text. The flags are
  // printed as eight hexadecimal digits, the other counts as plain numbers.
  EXPECT_EQ(std::string(std::istreambuf_iterator<char>(in), {}),
            "polish_table_html_dump_profile()\r\n\ttab_count   : 12\r\n\ttab_average : 3\r\n"
            "\trow_count   : 4\r\n\txdata_count : 1\r\n\ttd_count    : 9\r\n\tce_flags    : 00000001\r\n");
}

TEST_F(TablePolish, HostileTables) {
  params("NoQuery: true");
  // Rows of one, three and eight columns and an empty row: every text is
  // kept.
  const std::string ragged =
      "<table>\n<tr><td>Net</td><td>1</td><td>2</td><td>3</td></tr>\n<tr><td>a</td></tr>\n"
      "<tr><td>b</td><td>4</td><td colspan=7>5</td></tr>\n<tr></tr></table>\n";
  load(ragged);
  caret("Net");
  EXPECT_EQ(polish(), 0);
  // The brackets tie each text to a whole cell, so a digit in an attribute such as a width cannot
  // pass for one.
  for (const char* kept : {">Net<", ">1<", ">2<", ">3<", ">a<", ">b<", ">4<", ">5<"})
    EXPECT_NE(text().find(kept), std::string::npos) << kept;
  // A cell over 0xFFFFF characters: either every character is kept or the
  // loss is told as a mismatch (the exchange reads at most 0xFFFFF).
  const std::string run(0x100010, 'x');
  const std::string big =
      "<table>\n<tr><td>Net</td><td>" + run + "</td></tr>\n<tr><td>a</td><td>1</td></tr>\n</table>\n";
  load(big);
  caret("Net");
  const int result = polish();
  EXPECT_TRUE((result == 0 && text().find(run) != std::string::npos) ||
              static_cast<uint32_t>(result) == (static_cast<uint32_t>(ERROR_SOFT) | 5u))
      << std::hex << result;
  // Whichever way the large cell ends, the transaction has to be closed.
  EXPECT_EQ(exchange.is_transaction_open(), 0);
}

}  // namespace
