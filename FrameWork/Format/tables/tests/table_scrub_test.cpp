// Table to text and Scrub Code over a headless exchange: the writer's flags
// the options give, the whole table rewritten, selected cells scrubbed in
// place, the remembered options and mode, the refusals, and the clean-up
// popup's items.
#include <cstring>

#include "FrameWork/Format/tables/tests/table_fixture.h"
#include "FrameWork/Format/tools/tests/popup_frame_test.h"
#include "FrameWork/SGML/structure/html_table_map.h"
#include "FrameWork/Support/strings/character_entities.h"

namespace {

const table_scrub_s scrub_defaults{1, 1, 1, 1, 1, 0, 1, 1, 0};

// A tool whose dialogs answer as a person would and record what they showed.
class scripted_scrub : public table {
 public:
  int answer = 1;
  int chosen_mode = -1;  // -1 keeps the mode shown
  int shown = 0;
  table_scrub_s shown_options{};
  std::string shown_status;
  bool shown_cells = false;
  table_scrub_s* given = nullptr;  // the dialog's values, when set

 protected:
  int show_table_to_text_page(int* mode) override {
    ++shown;
    if (chosen_mode >= 0) *mode = chosen_mode;
    return answer;
  }
  int show_scrub_page(table_scrub_s* options, const char* status, bool cells) override {
    ++shown;
    shown_options = *options;
    shown_status = status;
    shown_cells = cells;
    if (given != nullptr) *options = *given;
    return answer;
  }
};

class TableScrub : public TableTool {
 public:
  void SetUp() override {
    TableTool::SetUp();
    table::scrub_options() = scrub_defaults;
    table::table_to_text_mode() = 2;
  }
  void TearDown() override {
    exchange.selection = nullptr;
    exchange.select_count = 0;
    TableTool::TearDown();
  }
  // The cells holding each needle selected as ranges of table cells, from
  // the cell's start tag to the end of its end tag.
  void select_cells(std::initializer_list<const char*> needles) {
    ranges.clear();
    const std::string all = text();
    for (const char* needle : needles) {
      // The needle in a cell's content, not in a tag's name.
      const size_t at = all.find(needle, all.find("<td"));
      ASSERT_NE(at, std::string::npos) << needle;
      const size_t start = all.rfind("<td", at), end = all.find("</td>", at);
      ASSERT_TRUE(start != std::string::npos && end != std::string::npos) << needle;
      const text_at a = position_of(all, start);
      const text_at b = position_of(all, end + 5);
      ranges.push_back({a.y, a.x, b.y, b.x, 0});
    }
    exchange.selection = ranges.data();
    exchange.select_count = static_cast<int>(ranges.size());
    exchange.select_mode = 3;
    exchange.select_sub_mode = 3;
  }
  static text_at position_of(const std::string& all, size_t at) {
    int line = 0;
    size_t line_start = 0;
    for (size_t i = 0; i < at; ++i)
      if (all[i] == '\n') {
        ++line;
        line_start = i + 1;
      }
    return {static_cast<int>(at - line_start), line};
  }
  // The document after Table to Text in `mode` with the caret at `at`
  // (checked to end in the paragraph after the table); empty on failure.
  std::string converted(const std::string& html, const char* at, int mode) {
    load(html);
    caret(at);
    params("");
    scripted_scrub tool;
    tool.chosen_mode = mode;
    const int result = tool.table_to_text(&exchange);
    EXPECT_EQ(result, 0);
    if (result != 0) return "";
    const std::string made = text();
    EXPECT_NE(made.find("<p>after</p>"), std::string::npos) << made;
    return made;
  }
  std::vector<edx_select_s> ranges;
};

TEST_F(TableScrub, TheOptionsGiveTheWritersFlags) {
  constexpr uint32_t defaults = 0x40000u | 0x100000u | 0x200000u | 0x20400u | 0x800u | 0x200u | 0x10u | 0x8u;
  EXPECT_EQ(table::scrub_write_flags(table::scrub_options()), defaults);
  // Each option turned round from its first value: the bits it adds or takes away.
  struct flip {
    int field;
    uint32_t added, removed;
  };
  const flip cases[] = {
      {0, 0, 0x100000u}, {1, 0, 0x200000u}, {2, 0, 0x20400u}, {3, 0, 0x800u}, {4, 0, 0x200u},
      {5, 0x2000u, 0},   {6, 0x4u, 0},      {7, 0, 0x10u},    {8, 0, 0x8u},
  };
  for (const flip& c : cases) {
    table_scrub_s options = scrub_defaults;
    int32_t* fields = &options.remove_blocks;
    fields[c.field] = fields[c.field] ? 0 : 1;
    EXPECT_EQ(table::scrub_write_flags(options), (defaults | c.added) & ~c.removed) << "option " << c.field;
  }
}

TEST_F(TableScrub, AScrubRewritesTheTableWithoutTheUnwantedCode) {
  load("<p>before</p>\n<table class=\"t\" id=\"main\">\n<tr id=\"r1\" height=\"20\"><td class=\"c\">"
       "<p>a1</p></td><td><font color=\"red\"><b>b1</b></font></td></tr>\n</table>\n<p>after</p>");
  caret("a1");
  params("NoQuery: true");
  scripted_scrub tool;
  ASSERT_EQ(tool.scrub_table(&exchange), 0);
  EXPECT_EQ(tool.shown, 0);
  const std::string html = lower(text());
  EXPECT_EQ(html.find("<font"), std::string::npos) << html;
  EXPECT_EQ(html.find("<b>"), std::string::npos) << html;
  EXPECT_EQ(html.find("id="), std::string::npos) << html;
  EXPECT_EQ(html.find("height"), std::string::npos) << html;
  EXPECT_EQ(html.find("class=\"c\""), std::string::npos) << html;
  EXPECT_EQ(html.find("<p>a1"), std::string::npos) << html;
  EXPECT_NE(html.find(">a1</td>"), std::string::npos) << html;
  EXPECT_NE(html.find(">b1</td>"), std::string::npos) << html;
  // Around the table nothing moved, not even a line.
  EXPECT_EQ(html.rfind("<p>before</p>\n<table", 0), 0u) << html;
  EXPECT_NE(html.find("</table>\n<p>after</p>"), std::string::npos) << html;
}

TEST_F(TableScrub, AUtf8DocumentKeepsItsCharacters) {
  load("<?xml version=\"1.0\" encoding=\"utf-8\"?>\n<table><tr><td>\xE2\x80\x94\xC2\xA0</td><td>caf\xC3\xA9</td></tr>"
       "</table>");
  caret("caf");
  params("NoQuery: true");
  table tool;
  ASSERT_EQ(tool.scrub_table(&exchange), 0);
  // Each character whole (as itself or as its number), never byte by byte.
  const std::string html = text();
  EXPECT_TRUE(html.find(">&#8212;&#160;</td>") != std::string::npos ||
              html.find(">\xE2\x80\x94\xC2\xA0</td>") != std::string::npos)
      << html;
  EXPECT_TRUE(html.find(">caf&#233;</td>") != std::string::npos || html.find(">caf\xC3\xA9</td>") != std::string::npos)
      << html;
}

TEST_F(TableScrub, ATableScrubStoresItsOptionsForTheNextDialog) {
  const char* html = "<table><tr><td width=\"40%\">a</td></tr></table>";
  load(html);
  caret("a<");
  params("NoQuery: true; RemoveAllProperties: true; WrapCode: true");
  {
    scripted_scrub tool;
    ASSERT_EQ(tool.scrub_table(&exchange), 0);
  }
  EXPECT_EQ(table::scrub_options().remove_all_properties, 1);
  EXPECT_EQ(table::scrub_options().wrap_code, 1);
  // The next interactive scrub starts from them and shows the layout status.
  load(html);
  caret("a<");
  params("");
  scripted_scrub asked;
  asked.answer = 0;
  EXPECT_EQ(asked.scrub_table(&exchange), ERROR_CANCEL);
  EXPECT_EQ(asked.shown, 1);
  EXPECT_EQ(asked.shown_options.remove_all_properties, 1);
  EXPECT_EQ(asked.shown_options.wrap_code, 1);
  EXPECT_FALSE(asked.shown_cells);
  EXPECT_EQ(text(), html) << "a cancelled scrub changes nothing";
  // A confirmed dialog's values are the ones stored.
  scripted_scrub confirmed;
  table_scrub_s chosen = scrub_defaults;
  chosen.remove_ids = 0;
  confirmed.given = &chosen;
  ASSERT_EQ(confirmed.scrub_table(&exchange), 0);
  EXPECT_EQ(table::scrub_options().remove_ids, 0);
  EXPECT_EQ(table::scrub_options().remove_all_properties, 0);
}

TEST_F(TableScrub, RefusalsLeaveTheDocumentAlone) {
  struct refusal {
    const char* name;
    const char* html;
    bool to_text;
    bool linear_selection;
    int result;
    const char* message;
  };
  const char* outside = "<p>x1</p>\n<table><tr><td>a</td></tr></table>";
  const char* inside = "<table><tr><td>x1</td><td>b</td></tr></table>";
  const refusal cases[] = {
      {"scrub outside a table", outside, false, false, static_cast<int>(0x82100002u),
       "Unable to located table to scrub."},
      {"scrub a linear selection", inside, false, true, static_cast<int>(0x82100001u),
       "An area cannot be selected while scrubbing a table."},
      {"text outside a table", outside, true, false, static_cast<int>(0x82100001u),
       "Unable to located table to scrub."},
      {"text of a selection", inside, true, true, static_cast<int>(0x82100001u),
       "An area cannot be selected while converting a table to text."},
      {"text of an unclosed table", "<table><tr><td>x1</td></tr>\n<p>more</p>", true, false,
       static_cast<int>(0x82100009u), "Unable to locate table end position."},
  };
  for (const refusal& c : cases) {
    for (const char* parameters : {"", "NoQuery: true"}) {
      load(c.html);
      if (c.linear_selection)
        select("x1", "b");
      else
        caret("x1");
      params(parameters);
      const uint64_t before = boxes();
      scripted_scrub tool;
      EXPECT_EQ(c.to_text ? tool.table_to_text(&exchange) : tool.scrub_table(&exchange), c.result)
          << c.name << " " << parameters;
      EXPECT_EQ(tool.shown, 0) << c.name;
      EXPECT_EQ(text(), c.html) << c.name;
      if (*parameters) {
        EXPECT_EQ(boxes(), before) << c.name << ": NoQuery shows no message";
      } else {
        EXPECT_EQ(boxes(), before + 1) << c.name;
        EXPECT_NE(last_box().find(c.message), std::string::npos) << c.name << ": " << last_box();
      }
    }
  }
}

TEST_F(TableScrub, ScriptsReuseTheLastInteractiveTableToTextMode) {
  const char* html = "<p>x</p>\n<table>\n<tr><td>a</td><td>b</td></tr>\n<tr><td>c</td><td>d</td></tr>\n</table>\n"
                     "<p>after</p>";
  load(html);
  caret("a<");
  params("");
  {
    scripted_scrub tool;
    tool.chosen_mode = 5;  // "Make ANSI Tabbed Table"
    ASSERT_EQ(tool.table_to_text(&exchange), 0);
    EXPECT_EQ(tool.shown, 1);
  }
  EXPECT_EQ(table::table_to_text_mode(), 5);
  const std::string tabbed = text();
  EXPECT_NE(tabbed.find("a\tb\nc\td"), std::string::npos) << tabbed;
  EXPECT_EQ(tabbed.find("<table"), std::string::npos) << tabbed;
  EXPECT_NE(tabbed.find("<p>after</p>"), std::string::npos) << tabbed;
  // A script's run with parameters asks nothing and takes the same mode.
  load(html);
  caret("a<");
  params("NoQuery: true");
  scripted_scrub script;
  ASSERT_EQ(script.table_to_text(&exchange), 0);
  EXPECT_EQ(script.shown, 0);
  EXPECT_EQ(text(), tabbed);
  // A cancelled dialog keeps the table and the mode.
  load(html);
  caret("a<");
  params("");
  scripted_scrub cancelled;
  cancelled.answer = 0;
  cancelled.chosen_mode = 1;
  EXPECT_EQ(cancelled.table_to_text(&exchange), ERROR_CANCEL);
  EXPECT_EQ(text(), html);
  EXPECT_EQ(table::table_to_text_mode(), 5);
}

// The text a reader sees in HTML: each reference decoded (a code below 256
// as that byte). A "&" that begins no reference the decoder knows breaks
// the document, and is reported.
std::string shown_text(const std::string& html, std::string* broken) {
  std::string out;
  for (size_t i = 0; i < html.size(); ++i) {
    if (html[i] != '&') {
      out += html[i];
      continue;
    }
    uint32_t code = 0;
    int length = 0;
    if (character_entities::entity_to_dchar(std::string_view(html).substr(i), &code, 0, &length) < 0 ||
        length <= 0 || code > 0xFF) {
      *broken += html.substr(i, 12) + "|";
      out += '&';
      continue;
    }
    out += static_cast<char>(code);
    i += static_cast<size_t>(length) - 1;
  }
  return out;
}

TEST_F(TableScrub, TabbedTextsKeepTheCellsReferences) {
  // Cells showing "P&G", "&amp;", "<" and "&": the text that replaces the
  // table must show the same and stay well-formed.
  const char* html = "<p>x</p>\n<table>\n<tr><td>P&amp;G</td><td>a</td></tr>\n"
                     "<tr><td>&amp;amp;</td><td>b</td></tr>\n<tr><td>&lt;</td><td>&amp;</td></tr>\n</table>\n"
                     "<p>after</p>";
  struct mode_case {
    int mode;
    const char* text;   // the table's replacement as written
    const char* shown;  // and as a reader sees it
  };
  const mode_case cases[] = {
      {5, "P&amp;G\ta\n&amp;amp;\tb\n&lt;\t&amp;", "P&G\ta\n&amp;\tb\n<\t&"},
      // The columns are as wide as their widest shown text.
      {6, "P&amp;G    a\n&amp;amp;  b\n&lt;      &amp;", "P&G    a\n&amp;  b\n<      &"},
  };
  for (const mode_case& c : cases) {
    SCOPED_TRACE(c.mode);
    const std::string result = converted(html, "P&", c.mode);
    ASSERT_FALSE(result.empty());
    const std::string expected = std::string("<p>x</p>\n") + c.text;
    EXPECT_EQ(result.substr(0, expected.size()), expected) << result;
    std::string broken;
    EXPECT_EQ(shown_text(result.substr(9, expected.size() - 9), &broken), c.shown);
    EXPECT_EQ(broken, "") << result;
  }
}

TEST_F(TableScrub, TabbedTextsWriteOnlyBytesTheDocumentHolds) {
  // References to characters outside ASCII: a UTF-8 document keeps them as
  // written (a lone byte of 0x80 or above is not UTF-8), an 8-bit one gets
  // their single bytes as before. The print image pads by what each shows.
  const char* table = "<table>\n<tr><td>caf&eacute;</td><td>a</td></tr>\n"
                      "<tr><td>a&nbsp;b</td><td>&#233;t&#233;</td></tr>\n</table>\n<p>after</p>";
  struct document_case {
    const char* head;
    int mode;
    const char* text;  // the table's replacement as written
  };
  const document_case cases[] = {
      {"<?xml version=\"1.0\" encoding=\"utf-8\"?>\n", 5, "caf&eacute;\ta\na&nbsp;b\t&#233;t&#233;"},
      {"<?xml version=\"1.0\" encoding=\"utf-8\"?>\n", 6, "caf&eacute;  a  \na&nbsp;b   &#233;t&#233;"},
      {"<p>x</p>\n", 5, "caf\xE9\ta\na\xA0" "b\t\xE9t\xE9"},
      {"<p>x</p>\n", 6, "caf\xE9  a  \na\xA0" "b   \xE9t\xE9"},
  };
  for (const document_case& c : cases) {
    SCOPED_TRACE(std::string(c.head) + std::to_string(c.mode));
    const std::string result = converted(std::string(c.head) + table, "caf", c.mode);
    ASSERT_FALSE(result.empty());
    const std::string expected = std::string(c.head) + c.text;
    EXPECT_EQ(result.substr(0, expected.size()), expected) << result;
  }
}

TEST_F(TableScrub, PrintImageColumnsCountTypedCharacters) {
  // Characters typed outside ASCII: a UTF-8 document holds each in two or
  // three bytes and shows one; an 8-bit document shows every byte.
  const char* table = "<table>\n<tr><td>caf\xC3\xA9</td><td>a</td></tr>\n"
                      "<tr><td>ab</td><td>\xE2\x82\xAC\xC3\xA9t</td></tr>\n</table>\n<p>after</p>";
  struct document_case {
    const char* head;
    const char* text;  // the table's replacement as written
  };
  const document_case cases[] = {
      {"<?xml version=\"1.0\" encoding=\"utf-8\"?>\n", "caf\xC3\xA9  a  \nab    \xE2\x82\xAC\xC3\xA9t"},
      {"<p>x</p>\n", "caf\xC3\xA9  a     \nab     \xE2\x82\xAC\xC3\xA9t"},
  };
  for (const document_case& c : cases) {
    SCOPED_TRACE(c.head);
    const std::string result = converted(std::string(c.head) + table, "caf", 6);
    ASSERT_FALSE(result.empty());
    const std::string expected = std::string(c.head) + c.text;
    EXPECT_EQ(result.substr(0, expected.size()), expected) << result;
  }
}

TEST_F(TableScrub, SelectedCellsAreScrubbedInPlace) {
  struct cell_case {
    const char* name;
    const char* html;
    const char* cell;
    table_scrub_s options;
    const char* expected;
  };
  table_scrub_s blocks_kept = scrub_defaults;
  blocks_kept.remove_blocks = 0;
  table_scrub_s inline_kept = scrub_defaults;
  inline_kept.remove_inline = 0;
  table_scrub_s all_properties = scrub_defaults;
  all_properties.remove_inline = 0;
  all_properties.remove_all_properties = 1;
  const cell_case cases[] = {
      {"a paragraph of one no-break space", "<table><tr><td><p>&nbsp;</p></td><td>b</td></tr></table>",
       "&nbsp;", scrub_defaults, "<table><tr><td></td><td>b</td></tr></table>"},
      {"paragraphs joined by one space", "<table><tr><td><p>a</p>\n  <p>c</p> </td><td>b</td></tr></table>",
       "a<", scrub_defaults, "<table><tr><td>a c</td><td>b</td></tr></table>"},
      {"a space where a block went between kept code",
       "<table><tr><td><p><b>a</b></p><p>c</p></td><td>b</td></tr></table>", "a<", inline_kept,
       "<table><tr><td><b>a</b> c</td><td>b</td></tr></table>"},
      {"line breaks kept while blocks stay", "<table><tr><td><b>a</b>\n  c</td><td>b</td></tr></table>", "a<",
       blocks_kept, "<table><tr><td>a\n  c</td><td>b</td></tr></table>"},
      {"inline elements, IDs and heights", "<table><tr><td id=\"x\" height=\"9\"><b>a</b></td><td>b</td></tr></table>",
       "a<", scrub_defaults, "<table><tr><td>a</td><td>b</td></tr></table>"},
      {"all properties but the cell's width and span",
       "<table><tr><td width=\"50%\" colspan=\"2\" class=\"c\"><font face=\"Arial\" size=\"2\">a</font></td></tr>"
       "<tr><td>b</td></tr></table>",
       "a<", all_properties, nullptr},
  };
  for (const cell_case& c : cases) {
    exchange.selection = nullptr;
    exchange.select_count = 0;
    load(c.html);
    select_cells({c.cell});
    params("NoQuery: true");
    table::scrub_options() = c.options;
    scripted_scrub tool;
    ASSERT_EQ(tool.scrub_table(&exchange), 0) << c.name;
    EXPECT_EQ(tool.shown, 0) << c.name;
    const std::string html = lower(text());
    if (c.expected != nullptr) {
      EXPECT_EQ(html, c.expected) << c.name;
      continue;
    }
    const size_t cell = html.find("<td"), content = html.find("<font>a</font></td>");
    ASSERT_NE(content, std::string::npos) << c.name << ": " << html;
    const std::string tag = html.substr(cell, html.find('>', cell) - cell);
    EXPECT_NE(tag.find("colspan=\"2\""), std::string::npos) << tag;
    EXPECT_NE(tag.find("50%"), std::string::npos) << tag;
    EXPECT_EQ(tag.find("class"), std::string::npos) << tag;
  }
}

TEST_F(TableScrub, SeveralCellsAreScrubbedLastFirstAndTheSelectionEnds) {
  load("<table>\n<tr><td><b>a</b></td><td><p>b</p></td></tr>\n<tr><td><i>c</i></td><td>d</td></tr>\n</table>");
  select_cells({"a</b>", "b</p>", "c</i>"});
  const edx_select_s first = ranges[0];
  params("");
  scripted_scrub tool;
  ASSERT_EQ(tool.scrub_table(&exchange), 0);
  EXPECT_EQ(tool.shown, 1);
  EXPECT_TRUE(tool.shown_cells);
  EXPECT_EQ(tool.shown_status, "Selected Cells");
  EXPECT_EQ(lower(text()), "<table>\n<tr><td>a</td><td>b</td></tr>\n<tr><td>c</td><td>d</td></tr>\n</table>");
  EXPECT_EQ(exchange.select_mode, 0);
  EXPECT_EQ(exchange.caret_line, first.start_line);
  EXPECT_EQ(exchange.caret_column, first.start_column);
  // The cells' dialog stores nothing.
  EXPECT_EQ(std::memcmp(&table::scrub_options(), &scrub_defaults, sizeof scrub_defaults), 0);
}

TEST_F(TableScrub, OtherSelectionsAreRefusedForCells) {
  const char* html = "<table><tr><td>a</td><td>b</td></tr></table>";
  load(html);
  select_cells({"a"});
  exchange.select_sub_mode = 5;  // table rows
  params("");
  scripted_scrub tool;
  EXPECT_EQ(tool.scrub_table(&exchange), static_cast<int>(0x82100001u));
  EXPECT_NE(last_box().find("An area cannot be selected while scrubbing a table."), std::string::npos) << last_box();
  EXPECT_EQ(text(), html);
}

class TableCleanupPopup : public format_testing::popup_frame_test {};

TEST_F(TableCleanupPopup, TheItemsInOrderWithTheirSeparators) {
  win::HMENU menu = win::LoadMenuA(format::instance(), "FormatTableCleanupPopup");
  ASSERT_NE(menu, nullptr);
  win::HMENU items = win::GetSubMenu(menu, 0);
  ASSERT_NE(items, nullptr);
  std::string listing;
  for (int i = 0; i < win::GetMenuItemCount(items); ++i) {
    if (win::GetMenuState(items, static_cast<UINT>(i), win::MF_BYPOSITION) & win::MF_SEPARATOR) {
      listing += "-|";
      continue;
    }
    char name[128] = "";
    win::GetMenuStringA(items, static_cast<UINT>(i), name, sizeof name, win::MF_BYPOSITION);
    listing += std::string(name) + " " + std::to_string(win::GetMenuItemID(items, i)) + "|";
  }
  EXPECT_EQ(listing,
            "Polish Table... 14063|-|Scrub Code... 14064|-|Clean Cells/Column... 14062|-|Insert Working Tab 14065|"
            "Move to Next Tab 14066|Convert Tabs to Spaces... 14067|-|Show Column Structure 14221|");
  win::DestroyMenu(menu);
  // The tracked menu answers the choice for the dispatcher.
  win::POINT at{10, 10};
  table tool;
  keys({win::VK_DOWN, win::VK_DOWN, win::VK_RETURN});
  EXPECT_EQ(tool.cleanup_popup(&at), TOOL_POPUP_CHOSEN | 14064);
  keys({win::VK_ESCAPE});
  EXPECT_EQ(tool.cleanup_popup(&at), TOOL_POPUP_DISMISSED);
}

}  // namespace
