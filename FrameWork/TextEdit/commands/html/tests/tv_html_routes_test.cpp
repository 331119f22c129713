// Every HTML command of the code view reaches its tool's operation with its
// argument, and its result is passed on by its rule: the menu ids through
// the view's dispatcher, one table per menu family.
#include <gtest/gtest.h>

#include "FrameWork/TextEdit/commands/html/tests/tv_html_test_support.h"

namespace {

using routes = html_command_jig;

// Hands the jig's members on to the shared checker; they are protected, so each test body has to
// pass them in. Every row is dispatched twice, answered 5 and then 0x80001000. Rule p returns both
// as they are, z returns 0 and then the failure, and i returns 0 both times. A wrong number of
// calls ends the table at that row, but the test body goes on after it.
void run_route_table(routes& jig, text_view* view, std::vector<tv_recorded_call>& calls,
         std::map<std::string, std::vector<int>>& answers, win::POINT* at, const std::vector<tv_route_case>& cases) {
  check_routes(jig, view, calls, answers, at, cases);
}

// Covers links, fields, document header and page break commands. Several ids can share one tool
// operation and differ by argument alone, as 10711 and 10712 do with 1 and 0.
TEST_F(routes, DocumentCommands) {
  // A row that stops after its rule letter is dispatched without a point and expects the call to
  // carry an exchange. The field insertion 10545 gets both a point and an exchange, unlike most
  // popups in the later tables. The page break properties row is the one with rule i: even a
  // failure comes back as 0.
  std::vector<tv_route_case> cases = {
      {10502, "header::body_properties", {}, 'p'},
      {10506, "linking::anchor_insert", {}, 'z'},
      {10507, "linking::anchor_properties", {}, 'z'},
      {10508, "css_palette::manager", {}, 'p'},
      {10526, "division::insert", {}, 'p'},
      {10527, "division::properties", {}, 'p'},
      {10528, "division::remove", {}, 'p'},
      {10541, "html_field::field_delete", {}, 'p'},
      {10545, "html_field::field_insert", {}, 'p', true, true},
      {10556, "editing::html_page_break_properties", {}, 'i'},
      {10601, "html_tools::open_linked_file", {}, 'p'},
      {10602, "linking::link_insert", {}, 'z'},
      {10603, "linking::link_properties", {}, 'z'},
      {10604, "linking::link_remove", {}, 'z'},
      {10605, "html_tools::send_link_to_shell", {}, 'p'},
      {10612, "header::open_link_reference", {}, 'p'},
      {10711, "header::meta_copy_to_clipboard", {1}, 'p'},
      {10712, "header::meta_copy_to_clipboard", {0}, 'p'},
      {10713, "header::meta_properties", {}, 'p'},
      {10615, "header::document_namespace_properties", {}, 'p'},
      {10622, "editing::html_page_break_renumber", {0}, 'p'},
      {10651, "header::document_properties", {}, 'p'},
      {10671, "html_tools::open_target_folder", {}, 'p'},
      {10672, "html_tools::save_target_as", {}, 'p'},
  };
  // These five share one operation, which learns from the id in its argument what to insert.
  for (int id : {10546, 10547, 10548, 10549, 10552}) cases.push_back({id, "html_field::field_insert_inline", {id}, 'p'});
  run_route_table(*this, view, calls, answers, &at, cases);
  // The list of links has no menu id of its own.
  reset();
  // Called as a method, not through the dispatcher. The positive 3 must come back as 0, as with
  // the other link insertions under rule z.
  answers["linking::link_insert_list"] = {3};
  EXPECT_EQ(0, view->document_hyperlink_insert_list());
  EXPECT_EQ(std::vector<std::string>{"linking::link_insert_list"}, call_names());
}

// The style ids expect arm_style, which holds just while the view has no selection. The test
// relies on the jig's new view for that; with a nonzero select_mode the same ids would reach
// set_style and the rows would fail.
TEST_F(routes, FontAndReviewCommands) {
  // The base and inline properties rows expect -1 twice when they come from the menu. The popup
  // 11402 is given a point and still gets the exchange.
  std::vector<tv_route_case> cases = {
      {11401, "html_inline::base_properties", {-1, -1}, 'p'},
      {11402, "html_inline::base_properties_popup", {}, 'p', true, true},
      {11433, "html_inline::inline_properties", {-1, -1}, 'p'},
      {13411, "html_comments::annotation_delete", {}, 'p'},
      {13412, "html_comments::annotation_delete_all", {}, 'p'},
      {13413, "html_comments::annotation_edit", {}, 'p'},
      {13414, "html_comments::annotation_new", {}, 'p'},
      {13415, "html_comments::annotation_next", {}, 'p'},
      {13416, "html_comments::annotation_previous", {}, 'p'},
      {13421, "html_comments::comment_delete", {}, 'p'},
      {13422, "html_comments::comment_delete_all", {}, 'p'},
      {13423, "html_comments::comment_edit", {}, 'p'},
      {13424, "html_comments::comment_new", {}, 'p'},
      {13425, "html_comments::comment_next", {}, 'p'},
      {13426, "html_comments::comment_previous", {}, 'p'},
  };
  // With only a caret each style is armed under its own id.
  for (int id : {11441, 11461, 11462, 11463, 11464, 11465, 11467, 11468, 11469, 11470, 11471, 11472})
    cases.push_back({id, "html_inline::arm_style", {id}, 'p'});
  run_route_table(*this, view, calls, answers, &at, cases);
}

// These operations are called straight on the view through member pointers, so the dispatcher
// plays no part. Each makes one tool call with an exchange and returns the answer unchanged, shown
// by the 7.
TEST_F(routes, RevisionMarkOperations) {
  struct operation_case {
    int (text_view::*operation)();
    const char* call;
    std::vector<int64_t> arguments;
  };
  // The deleted mark is the one row with an argument, a 0, and the one that goes to the inline
  // tool and not to the revision tool.
  const operation_case cases[] = {
      {&text_view::edgar_revision_tools_html, "html_revision::html_tag_tools", {}},
      {&text_view::edgar_revision_tools_font_style, "html_revision::html_style_tools", {}},
      {&text_view::edgar_revision_tools_r_tags, "html_revision::edgar_r_tag_tools", {}},
      {&text_view::edgar_tag_deleted, "html_inline::insert_delete_mark", {0}},
      {&text_view::edgar_tag_redline, "html_revision::edgar_tag_redline", {}},
  };
  for (const operation_case& c : cases) {
    reset();
    answers[c.call] = {7};
    // The outer parentheses are needed because a call binds tighter than the member pointer
    // operator.
    EXPECT_EQ(7, (view->*c.operation)()) << c.call;
    ASSERT_EQ(1u, calls.size()) << c.call;
    EXPECT_EQ(c.call, calls[0].name);
    EXPECT_EQ(c.arguments, calls[0].arguments) << c.call;
    EXPECT_TRUE(calls[0].exchange) << c.call;
  }
  reset();
  answers["html_revision::tools_menu_popup"] = {0x20000000 | 10863};
  // The popup's choice, 0x20002A6F here, comes back with the flag still set; the view neither
  // strips it nor runs 10863 itself. The single recorded call confirms that.
  EXPECT_EQ(0x20000000 | 10863, view->edgar_revision_tools_popup(&at));
  ASSERT_EQ(1u, calls.size());
  // A popup like this one gets the point and no exchange.
  EXPECT_FALSE(calls[0].exchange);
  // Compares addresses, so the caller's own point has to be handed through and not a copy of it.
  EXPECT_EQ(&at, calls[0].point);
}

// All rows here follow rule p, so both the 5 and the soft failure must come back unchanged.
TEST_F(routes, ElementFormAndCodeToolCommands) {
  // The element properties ids share one operation and differ by the number they pass: 11813 gives
  // 0x40, 11816 gives 0x100, 11819 gives 2 and 11820 gives 8. Ids 11812 and 11824 to 11826 all
  // pass 0, so the tool cannot tell those four apart by argument.
  std::vector<tv_route_case> cases = {
      {11041, "html_tools::tidy_code", {}, 'p'},
      {11133, "html_tools::html_to_xhtml", {}, 'p'},
      {11361, "script_tools::upload_and_test", {}, 'p'},
      {11801, "reformat::auto_code_html", {0}, 'p'},
      {11806, "html_tools::find_closing_tag", {}, 'p'},
      {11807, "html_tools::select_tag_group", {}, 'p'},
      {11811, "css_palette::declaration_properties", {}, 'p'},
      {11812, "css_palette::element_properties", {0}, 'p'},
      {11813, "css_palette::element_properties", {0x40}, 'p'},
      {11816, "css_palette::element_properties", {0x100}, 'p'},
      {11819, "css_palette::element_properties", {2}, 'p'},
      {11820, "css_palette::element_properties", {8}, 'p'},
      {11824, "css_palette::element_properties", {0}, 'p'},
      {11825, "css_palette::element_properties", {0}, 'p'},
      {11826, "css_palette::element_properties", {0}, 'p'},
      {11832, "html_forms::control_properties", {}, 'p'},
      {11848, "html_forms::form_properties", {}, 'p'},
      {11852, "html_core::id_manager", {}, 'p'},
      {11865, "html_iframe::iframe_properties", {}, 'p'},
      {11876, "block::preformat_popup", {}, 'p', true, false},
      {11877, "block::preformat_create", {}, 'p'},
      {11878, "block::preformat_delete", {}, 'p'},
      {11879, "block::preformat_properties", {}, 'p'},
      {11885, "html_tools::display_tag_nesting", {}, 'p'},
      {11886, "html_tools::tag_properties", {}, 'p'},
      {11901, "html_tools::char_entity_utility", {}, 'p'},
      {11902, "html_tools::encode_html_utility", {}, 'p'},
      {11903, "html_tools::quote_utility", {}, 'p'},
      {11905, "html_tools::utf_utility", {}, 'p'},
  };
  // Each of the four passes its own id, which is how the shared operation knows which properties
  // were asked for.
  for (int id : {11802, 11808, 11851, 11895}) cases.push_back({id, "html_core::core_properties", {id}, 'p'});
  // HTML_FORM_INSERT_COMBO reaches html_form_issert_combo.
  for (int id : {11838, 11839, 11841, 11842, 11843, 11844, 11845, 11846, 11847})
    cases.push_back({id, "html_forms::control_insert", {id}, 'p'});
  // The rows added by the loops run after the written ones, under the same checks.
  run_route_table(*this, view, calls, answers, &at, cases);
}

// Rules are mixed in this table, often inside one family: paragraph commands tend to z and picture
// commands to p, with 12644, the picture insertion, under z. The letter has to be read row by row
// and not taken from a neighbour.
TEST_F(routes, InsertParagraphAndPictureCommands) {
  // The reflow numbers do not follow the ids: 12851 to 12854 pass 1, 2, 0 and 3. Alignment does,
  // with 12802 to 12805 passing 1 to 4. The three list popups pass their own ids, so one popup
  // operation can serve all of them. Row 12857 is the odd one, with neither a point nor an
  // exchange. Custom reflow from the menu passes 12856, where the popup's route passes the flagged
  // choice.
  std::vector<tv_route_case> cases = {
      {12623, "block::break_insert", {}, 'z'},
      {12644, "html_image::image_insert", {}, 'z'},
      {12680, "editing::html_insert_symbol", {}, 'z'},
      {12681, "editing::html_symbol_popup", {}, 'p', true, false},
      {12722, "table::insert_popup", {0}, 'p', true, false},
      {12801, "block::block_align_popup", {}, 'p', true, false},
      {12802, "block::set_block_align", {1}, 'z'},
      {12803, "block::set_block_align", {2}, 'z'},
      {12804, "block::set_block_align", {3}, 'z'},
      {12805, "block::set_block_align", {4}, 'z'},
      {12813, "block::block_background", {}, 'z'},
      {12810, "block::block_borders", {}, 'p'},
      {12811, "block::break_properties", {}, 'p'},
      {12842, "block::list_item_properties", {}, 'p'},
      {12832, "block::list_popup", {12832}, 'p', true, false},
      {12841, "block::list_popup", {12841}, 'p', true, false},
      {12846, "block::list_popup", {12846}, 'p', true, false},
      {12844, "block::list_properties", {}, 'p'},
      {12835, "block::list_to_text", {0}, 'p'},
      {12845, "block::list_to_text", {1}, 'p'},
      {12850, "block::block_properties", {}, 'z'},
      {12851, "block::reflow_roll", {1}, 'z'},
      {12852, "block::reflow_roll", {2}, 'z'},
      {12853, "block::reflow_roll", {0}, 'z'},
      {12854, "block::reflow_roll", {3}, 'z'},
      {12856, "block::reflow_custom", {12856}, 'z'},
      {12857, "block::html_block_options_dialog", {}, 'p', false, false},
      {12862, "rule::composite_rule_insert", {}, 'p'},
      {12863, "rule::hr_insert", {}, 'p'},
      {12864, "rule::rule_popup", {}, 'p', true, false},
      {12865, "rule::rule_properties", {}, 'z'},
      {12872, "block::block_spacing_change", {12872}, 'z'},
      {12873, "block::block_spacing_change", {12873}, 'z'},
      {12874, "block::block_spacing", {}, 'z'},
      {13011, "html_image::image_border", {}, 'p'},
      {13013, "html_image::image_reference", {}, 'p'},
      {13014, "html_image::image_copy_data", {}, 'p'},
      {13015, "html_image::image_delete", {}, 'p'},
      {13016, "html_image::image_description", {}, 'p'},
      {13021, "html_image::open_image_reference", {}, 'p'},
      {13033, "html_image::image_map", {}, 'p'},
      {13042, "html_image::image_position", {}, 'p'},
      {13056, "html_image::image_wrap_text", {-1}, 'p'},
      {13067, "html_image::image_wrap_text_popup", {}, 'p', true, false},
  };
  // Both first-line commands pass their id, and a positive answer becomes 0.
  for (int id : {12821, 12822}) cases.push_back({id, "block::first_indent_change", {id}, 'z'});
  // Four ids in two separate runs share this operation and its zero rule.
  for (int id : {12824, 12825, 12847, 12848}) cases.push_back({id, "block::indent_change", {id}, 'z'});
  // Unlike the indents, list insertion passes a positive answer on.
  for (int id : {12831, 12833, 12834}) cases.push_back({id, "block::list_insert", {id}, 'p'});
  // Three ids make exactly the same call with no argument, so the tool cannot tell which one was
  // chosen.
  for (int id : {13023, 13052, 13055}) cases.push_back({id, "html_image::image_size", {}, 'p'});
  // The upper bound is included, giving six ids, 13061 to 13066. Each passes its own id, while
  // 13056 in the table above passes -1.
  for (int id = 13061; id <= 13066; id++) cases.push_back({id, "html_image::image_wrap_text", {id}, 'p'});
  // The symbol table, Windows-1252 codes below 160.
  const std::pair<int, int> symbols[] = {
      {12660, 8195}, {12661, 8194}, {12662, 8193}, {12663, 8202}, {12664, 8201}, {12665, 8199}, {12666, 160},
      {12667, 8239}, {12668, 8198}, {12669, 8197}, {12670, 8196}, {12671, 8200}, {12682, 38},   {12683, 149},
      {12684, 128},  {12685, 8377}, {12686, 163},  {12687, 165},  {12688, 10003}, {12689, 10004}, {12690, 9745},
      {12691, 9744}, {12692, 9746}, {12694, 169},  {12695, 134},  {12696, 135},  {12697, 151},  {12698, 150},
      {12699, 176},  {12700, 174},  {12701, 62},   {12702, 60},   {12703, 182},  {12704, 167},  {12706, 153},
  };
  // The number goes through as it stands in the table: 12684 passes 128, the euro sign in
  // Windows-1252, and not the Unicode value 8364. The checkbox ids 12690 to 12692 match their
  // built-in codes just while the symbol settings hold no entry for them, since an entry would
  // replace the code. These rows follow rule p, whereas 12680, which passes no code, follows z.
  for (const auto& [id, code] : symbols) cases.push_back({id, "editing::html_insert_symbol", {code}, 'p'});
  run_route_table(*this, view, calls, answers, &at, cases);
}

// The largest table. Insertions, deletions and most properties dialogs follow rule z, while
// borders, cleanup and the rule commands follow p.
TEST_F(routes, TableCommands) {
  // Some commands have two ids for one call: 12721 and 14143 both insert a table, and 12723 to
  // 12725 match 14155, 14151 and 14159 with a 0. Within each insertion family the argument rises
  // with the id, so 14151 to 14153 pass 0, 1 and 2. The rule popup is reached from 14202 with its
  // own id and from 14209 with 0. Table alignment uses 3, 1 and 2 for 14011, 14013 and 14014.
  std::vector<tv_route_case> cases = {
      {14001, "table::table_advanced_properties", {}, 'p'},
      {14011, "table::table_align", {3}, 'p'},
      {14013, "table::table_align", {1}, 'p'},
      {14014, "table::table_align", {2}, 'p'},
      {14021, "table::table_background_popup", {}, 'p', true, false},
      {14022, "table::table_background", {}, 'z'},
      {14025, "table::table_background_rows", {}, 'z'},
      {14026, "table::table_background_cells", {}, 'z'},
      {14031, "table::cell_borders", {}, 'p'},
      {14032, "table::clear_borders", {}, 'p'},
      {14034, "table::table_border_popup", {}, 'p', true, false},
      {14035, "table::region_borders", {}, 'p'},
      {14036, "table::row_borders", {}, 'p'},
      {14037, "table::table_borders", {}, 'p'},
      {14038, "table::table_borders_grid", {}, 'p'},
      {14061, "table::cleanup_popup", {}, 'p', true, false},
      {14062, "table::cleanup_column", {}, 'p'},
      {14063, "table::polish_table", {}, 'p'},
      {14064, "table::scrub_table", {}, 'p'},
      {14065, "table::tab_insert", {}, 'p'},
      {14066, "table::tab_next", {}, 'p'},
      {14067, "table::tabs_to_spaces", {}, 'p'},
      {14069, "table::clear_border_fill_styles", {}, 'z'},
      {14101, "table::table_column_widths", {}, 'p'},
      {14111, "table::table_to_text", {}, 'p'},
      {14132, "editing::html_delete_table_cell", {}, 'z'},
      {14133, "editing::html_delete_table_column", {}, 'z'},
      {14134, "editing::html_delete_table_row", {}, 'z'},
      {14135, "editing::html_delete_table_table", {}, 'z'},
      {14143, "table::insert_table", {}, 'z'},
      {12721, "table::insert_table", {}, 'z'},
      {14145, "table::table_height", {}, 'p'},
      {12724, "table::insert_cell", {0}, 'z'},
      {14151, "table::insert_cell", {0}, 'z'},
      {14152, "table::insert_cell", {1}, 'z'},
      {14153, "table::insert_cell", {2}, 'z'},
      {12723, "table::insert_column", {0}, 'z'},
      {14155, "table::insert_column", {0}, 'z'},
      {14156, "table::insert_column", {1}, 'z'},
      {14157, "table::insert_column", {2}, 'z'},
      {14158, "table::insert_popup", {0}, 'p', true, false},
      {12725, "table::insert_row", {0}, 'z'},
      {14159, "table::insert_row", {0}, 'z'},
      {14160, "table::insert_row", {1}, 'z'},
      {14161, "table::insert_row", {2}, 'z'},
      {14173, "table::merge_popup", {}, 'p', true, false},
      {14174, "table::merge_cells", {}, 'p'},
      {14175, "table::merge_rows", {}, 'p'},
      {14176, "table::merge_tables", {}, 'p'},
      {14178, "table::table_properties_popup", {}, 'p', true, false},
      {14047, "table::table_properties_cell", {}, 'z'},
      {14071, "table::table_properties_column", {}, 'z'},
      {14181, "table::table_properties_row", {}, 'z'},
      {14177, "table::table_properties", {}, 'z'},
      {14185, "table::row_height", {}, 'z'},
      {14202, "table::table_rule_popup", {14202}, 'p', true, false},
      {14203, "table::table_rule_delete_cell", {}, 'p'},
      {14204, "table::table_rule_delete_row", {}, 'p'},
      {14205, "table::table_rule_insert_cell", {}, 'p'},
      {14206, "table::table_rule_insert_header", {}, 'p'},
      {14207, "table::table_rule_insert_subtotal", {}, 'p'},
      {14208, "table::table_rule_insert_total", {}, 'p'},
      {14209, "table::table_rule_popup", {0}, 'p', true, false},
      {14210, "table::table_rule_setup", {}, 'p'},
      {14211, "table::table_rule_toggle", {}, 'p'},
      {14221, "table::show_column_structure", {}, 'p'},
      {14222, "table::table_spacing_popup", {}, 'p', true, false},
      {14223, "table::table_spacing", {}, 'z'},
      {14224, "table::cell_padding", {}, 'z'},
      {14231, "table::split_cell", {}, 'p'},
      {14232, "table::split_table", {}, 'p'},
      {14241, "table::table_row_striping", {}, 'p'},
      {14244, "table::table_width", {}, 'z'},
  };
  // Cell and row alignment, in the ids' order: center, left, right by
  // bottom, middle, top (the properties ids between them aside); the
  // horizontal alignment in the low word, the vertical above it.
  const int64_t packed[] = {0x30003, 0x20003, 0x10003, 0x30001, 0x20001, 0x10001, 0x30002, 0x20002, 0x10002};
  // Both id lists run parallel to the packed values, so their order matters. Each skips one
  // number, 14047 for cells and 14185 for rows, because those ids have rows of their own in the
  // table above.
  const int cell_ids[] = {14041, 14042, 14043, 14044, 14045, 14046, 14048, 14049, 14050};
  // With the gap at 14185, index 4 is 14187. Its value 0x20001 has 1 in the low word for left and
  // 2 above it for middle.
  const int row_ids[] = {14182, 14183, 14184, 14186, 14187, 14188, 14189, 14190, 14191};
  // The 9 is the length of all three arrays: three horizontal positions times three vertical ones.
  // A new entry has to go into each array and into this bound.
  for (int i = 0; i < 9; i++) {
    // Cell and row alignment share the packed value but not the rule: an answer of 5 comes back as
    // 5 from a cell command and as 0 from a row command.
    cases.push_back({cell_ids[i], "table::set_cell_align", {packed[i]}, 'p'});
    cases.push_back({row_ids[i], "table::set_row_align", {packed[i]}, 'z'});
  }
  // Runs after the loop so that the eighteen alignment rows are checked along with the written
  // ones.
  run_route_table(*this, view, calls, answers, &at, cases);
}

}  // namespace
