// Row Striping over a headless exchange and the striping styles in the
// settings text.
#include <string>

#include "FrameWork/Format/module/format.h"
#include "FrameWork/Format/tables/table_striping.h"
#include "FrameWork/Format/tables/tests/table_fixture.h"
#include "FrameWork/Support/core/string_pool.h"

namespace {

// Runs row striping without its dialog and checks the start tags it writes, then checks that the
// styles survive being written to and read from settings text. The fixture clears the shared
// striping state before each test, and several tests clear it again midway to prove that values
// come from the text just read. Most striping tests pass NoQuery, and the colours they expect
// without naming any are the module's defaults. Helpers return the row tags in lower case and the
// settings section as one string.
class TableStriping : public TableTool {
 public:
  void SetUp() override {
    TableTool::SetUp();
    striping_state() = striping_state_s{};
  }
  // The rows' start tags in order.
  std::vector<std::string> row_tags() {
    std::vector<std::string> out;
    const std::string t = lower(text());
    // The added 1 keeps the closing bracket: a plain row tag at 7 has its bracket at 10, giving a
    // length of 4.
    for (size_t at = t.find("<tr"); at != std::string::npos; at = t.find("<tr", at + 1))
      out.push_back(t.substr(at, t.find('>', at) - at + 1));
    return out;
  }
  std::string settings_text() {
    xStringPool pool("settings");
    EXPECT_EQ(table::get_striping_parameters(&pool), 0);
    // A pool that nothing was written to yields an empty string here, so tests can compare the
    // result without handling null.
    const char* t = pool.is_pool_allocated() ? pool.get_string_pointer(0) : nullptr;
    return t != nullptr ? t : "";
  }
};

// This is the default odd colour 0x00FFEECC with its bytes in red, green, blue order; a colour
// with a CSS name, like white below, is written by that name.
const char* const ODD = "<tr style=\"background-color: rgb(204,238,255)\">";
const char* const EVEN = "<tr style=\"background-color: white\">";

// The stripe count starts at the first coloured row, not at the top of the table. With the caret
// in row 3 of 5, rows 3, 4 and 5 become odd, even, odd. With SkipTaggedHeader the caret is ignored
// and counting starts after the TH rows. A consolidated empty row gets no colour and does not
// advance the count, so the row after it is even.
TEST_F(TableStriping, RowsAreColouredFromTheirStartRow) {
  struct row {
    const char* name;
    const char* html;
    const char* caret;
    const char* params;
    std::vector<std::string> expected;
  } rows[] = {
      {"from the caret row on; the rows before keep theirs",
       "<table><tr bgcolor=red><td>1</td></tr><tr><td>2</td></tr><tr><td>3</td></tr><tr><td>4</td></tr>"
       "<tr><td>5</td></tr></table>",
       "3</td>", "NoQuery: true",
       {"<tr bgcolor=red>", "<tr>", ODD, EVEN, ODD}},
      {"after two TH rows whatever the caret",
       "<table><tr><th>h1</th></tr><tr><th>h2</th></tr><tr><td>a</td></tr><tr><td>b</td></tr></table>",
       "b</td>", "NoQuery: true; SkipTaggedHeader: true",
       {"<tr>", "<tr>", ODD, EVEN}},
      {"consolidated empty rows keep the stripe before",
       "<table><tr><td>a</td></tr><tr><td></td></tr><tr><td>b</td></tr></table>", "a</td>",
       "NoQuery: true; ConsolidateRows: true",
       {ODD, "<tr>", EVEN}},
      {"a colour changed to one of the same length, beside a row already striped",
       "<table><tr style=\"background-color: rgb(204,238,250)\"><td>a</td></tr>"
       "<tr style=\"background-color: white\"><td>b</td></tr></table>",
       "a</td>", "NoQuery: true",
       {ODD, EVEN}},
  };
  for (const row& r : rows) {
    SCOPED_TRACE(r.name);
    // Cleared for each case, so no style or colour carries over from the case before.
    striping_state() = striping_state_s{};
    load(r.html);
    caret(r.caret);
    params(r.params);
    table tool;
    ASSERT_EQ(tool.table_row_striping(&exchange), 0);
    EXPECT_EQ(row_tags(), r.expected) << text();
  }
}

// The middle row has an empty cell with only a border, so it counts as a rule. It loses its red
// background and its emptied style attribute, and the count passes over it, making the third row
// even, not odd.
TEST_F(TableStriping, UncountedRuleRowsGetNoBackground) {
  load("<table><tr><td>a</td></tr><tr style=\"background-color: red\"><td style=\"border-bottom: 1pt solid black\">"
       "</td></tr><tr><td>b</td></tr></table>");
  caret("a</td>");
  params("NoQuery: true; DoNotCountRules: true");
  table tool;
  ASSERT_EQ(tool.table_row_striping(&exchange), 0);
  const std::vector<std::string> tags = row_tags();
  ASSERT_EQ(tags.size(), 3u);
  EXPECT_EQ(tags[0], ODD);
  EXPECT_EQ(tags[1], "<tr>") << text();
  EXPECT_EQ(tags[2], EVEN);
}

TEST_F(TableStriping, ACellLosesItsOwnBackgroundColourOnly) {
  load("<table><tr><td style=\"background-color: red; color: blue\" bgcolor=red>a</td><td>b</td></tr></table>");
  caret("a</td>");
  params("NoQuery: true; OddColor: #00FF00");
  table tool;
  ASSERT_EQ(tool.table_row_striping(&exchange), 0);
  // Only the background-color property leaves the cell's style; the color property and the bgcolor
  // attribute stay. The given #00FF00 is written as lime.
  EXPECT_EQ(lower(text()),
            "<table><tr style=\"background-color: lime\"><td bgcolor=\"red\" style=\"color: blue\">a</td><td>b</td></tr>"
            "</table>");
}

TEST_F(TableStriping, WrongPlacesAreRefused) {
  const std::string html = "<p>x</p><table><tr><td>a</td></tr></table>";
  load(html);
  caret("x</p>");
  table outside;
  EXPECT_EQ(outside.table_row_striping(&exchange), ERROR_CANCEL);
  EXPECT_NE(last_box().find("could not be located"), std::string::npos) << last_box();
  // The selection also stays in force for the third tool below.
  select("a</td>", "a</td>");
  table selected;
  EXPECT_EQ(selected.table_row_striping(&exchange), ERROR_CANCEL);
  EXPECT_NE(last_box().find("Row Striping"), std::string::npos) << last_box();
  params("NoQuery: true");
  // Counted just before the call, because under NoQuery a refusal must return the same code but
  // show no box.
  const uint64_t before = boxes();
  table quiet;
  EXPECT_EQ(quiet.table_row_striping(&exchange), ERROR_CANCEL);
  EXPECT_EQ(boxes(), before);
  EXPECT_EQ(text(), html);
}

TEST_F(TableStriping, StylesRoundTripThroughTheSettingsText) {
  table::set_striping_defaults();
  striping_state_s& state = striping_state();
  // The comma and the quotation marks both have a meaning in a settings record, so this name comes
  // back whole only if writing and reading agree on quoting.
  std::snprintf(state.list[1].name, sizeof state.list[1].name, "%s", "Green, \"quoted\"");
  std::snprintf(state.list[2].name, sizeof state.list[2].name, "%s", " Gray ");  // outer blanks kept
  state.last_entry = 2;
  const std::string saved = settings_text();
  EXPECT_NE(saved.find("[Table Striping Options]"), std::string::npos) << saved;
  EXPECT_NE(saved.find("Last Entry"), std::string::npos) << saved;
  EXPECT_NE(saved.find("Color Entry 003"), std::string::npos) << saved;
  // Records are numbered from 000, so four styles end at 003 and the empty slots write nothing.
  EXPECT_EQ(saved.find("Color Entry 004"), std::string::npos) << saved;
  EXPECT_NE(saved.find("00FFEECC,00FFFFFF,0,1,0,0"), std::string::npos) << saved;

  // The reference still names the module's state, so this empties it and the checks below see only
  // what the text restored.
  state = striping_state_s{};
  ASSERT_EQ(table::set_striping_parameters(saved.c_str()), 0);
  EXPECT_STREQ(state.list[1].name, "Green, \"quoted\"");
  EXPECT_STREQ(state.list[2].name, " Gray ");
  EXPECT_EQ(state.list[1].odd_color, 0x00CCEECCu);
  EXPECT_EQ(state.list[3].odd_color, 0x00808080u);
  EXPECT_EQ(state.list[4].name[0], 0);
  EXPECT_EQ(state.last_entry, 2);
  // Last Entry 2 counts from one and selects list[1], whose odd colour becomes the current one.
  EXPECT_EQ(state.current.odd_color, 0x00CCEECCu);  // the last chosen style
  EXPECT_EQ(settings_text(), saved);

  // Without the section nothing changes.
  EXPECT_LT(table::set_striping_parameters("[Other]\nLast Entry=1\n"), 0);
  EXPECT_STREQ(state.list[1].name, "Green, \"quoted\"");
}

TEST_F(TableStriping, SettingsLimits) {
  std::string text = "[Table Striping Options]\nLast Entry=40\n";
  // One record more than the 32 slots: S31 lands in the last slot and S32 must be dropped.
  for (int i = 0; i < 33; ++i) {
    char line[96];
    std::snprintf(line, sizeof line, "Color Entry %03d=S%d,00112233,00FFFFFF,1,0,1,0\n", i, i);
    text += line;
  }
  ASSERT_EQ(table::set_striping_parameters(text.c_str()), 0);
  striping_state_s& state = striping_state();
  EXPECT_STREQ(state.list[31].name, "S31");
  EXPECT_EQ(state.list[31].skip_tagged_header, 1);
  EXPECT_EQ(state.list[31].do_not_count_rules, 1);
  EXPECT_EQ(settings_text().find("S32"), std::string::npos);
  // Entry 40 matches no style, so the current colours must not be taken from any of the records,
  // which all share this odd colour.
  EXPECT_NE(state.current.odd_color, 0x00112233u);  // Last Entry past the styles read

  state = striping_state_s{};
  // With the flag set the list counts as already initialised, so it stays empty instead of
  // receiving the default styles.
  state.defaults_done = true;
  EXPECT_EQ(settings_text(), "");  // an empty list writes no section

  // A name longer than a slot holds is cut; broken records read as far as they go.
  const std::string long_name(10000, 'n');
  // The first record has an overlong name and a colour that is not hexadecimal; the second opens a
  // quotation mark and never closes it. Reading still succeeds, the name is cut to 63 characters
  // and the bad colour reads as 0.
  const std::string broken =
      "[Table Striping Options]\nColor Entry 000=" + long_name + ",zz\nColor Entry 001=\"open,00FF\n";
  ASSERT_EQ(table::set_striping_parameters(broken.c_str()), 0);
  EXPECT_EQ(std::string(state.list[0].name), std::string(63, 'n'));
  EXPECT_EQ(state.list[0].odd_color, 0u);
}

TEST_F(TableStriping, TheModulesSettingsCarryTheStyles) {
  format::settings_object().set_defaults();
  xStringPool pool("settings");
  ASSERT_EQ(format::settings_object().get_parameters(&pool), 0);
  const std::string saved = pool.get_string_pointer(0);
  EXPECT_NE(saved.find("Color Entry 000=Light Blue,00FFEECC,00FFFFFF,0,1,0,0"), std::string::npos) << saved;
  // Clearing the state between writing and reading proves that Gray in the fourth slot comes from
  // the module's settings text.
  striping_state() = striping_state_s{};
  format::settings_object().set_parameters(saved.c_str());
  EXPECT_STREQ(striping_state().list[3].name, "Gray");
}

}  // namespace
