// Table, cell and fact codes: loaders by kind, writers whose codes load back
// the same, the label readers over a table, and the heading and element tests.
#include <gtest/gtest.h>

#include <cstring>
#include <string>

#include "FrameWork/SGML/core/sgml_access.h"
#include "FrameWork/SGML/ixbrl/vtq_data.h"
#include "FrameWork/Support/core/result_codes.h"

namespace {

// The top bit is set, so the value is negative as an int. The cast lets it be compared with the
// signed results of the loaders.
constexpr int WRONG_KIND = static_cast<int>(0x84008000u);

// A record written, encoded, decoded again with markers removed.
void round_trip(const vtq_data& written, vtq_data* read, std::string* id) {
  // One extra byte holds the NUL after the longest id.
  char text[VTQ_MAX_ID + 1];
  ASSERT_EQ(vtq_support::data_to_id(&written, text, 0), 0);
  *id = text;
  // An ASSERT leaves only the function it stands in, so a failure here is reported but the calling
  // test runs on with whatever the record then holds.
  ASSERT_EQ(vtq_support::id_to_data(text, read, 0), 0) << text;
}

void decode(const char* id, vtq_data* record) { ASSERT_EQ(vtq_support::id_to_data(id, record, 0), 0) << id; }

TEST(VtqTables, LoadersRefuseOtherKinds) {
  vtq_support codes;
  vtq_data record;
  struct kind_case {
    const char* id;
    // Expected result of each loader for the id: 0 for the one loader that accepts the kind,
    // WRONG_KIND for the others.
    int table, cell, context, row, column, series, fact;
  };
  // The code after vtq_ is hexadecimal and ends at the E: 30 is 48, 48 is 72 and 98 is 152, the
  // decimal values used by the writers and by the rule checks.
  const kind_case cases[] = {
      {"vtq_30E_101", 0, WRONG_KIND, WRONG_KIND, WRONG_KIND, WRONG_KIND, WRONG_KIND, WRONG_KIND},
      {"vtq_48E_eus-gaap--Assets", WRONG_KIND, 0, WRONG_KIND, WRONG_KIND, WRONG_KIND, WRONG_KIND, WRONG_KIND},
      {"vtq_41E_c20230101", WRONG_KIND, WRONG_KIND, 0, WRONG_KIND, WRONG_KIND, WRONG_KIND, WRONG_KIND},
      {"vtq_43E_c20230101", WRONG_KIND, WRONG_KIND, WRONG_KIND, 0, WRONG_KIND, WRONG_KIND, WRONG_KIND},
      {"vtq_4BE_x", WRONG_KIND, WRONG_KIND, WRONG_KIND, WRONG_KIND, 0, WRONG_KIND, WRONG_KIND},
      {"vtq_A0E_x", WRONG_KIND, WRONG_KIND, WRONG_KIND, WRONG_KIND, WRONG_KIND, 0, WRONG_KIND},
      {"vtq_98E_ex--A", WRONG_KIND, WRONG_KIND, WRONG_KIND, WRONG_KIND, WRONG_KIND, WRONG_KIND, 0},
  };
  vtq_table_s table;
  vtq_element_s element;
  vtq_context_s context;
  vtq_row_ce_s row;
  vtq_col_ce_s column;
  vtq_rr_series_s series;
  vtq_fact_s fact;
  for (const kind_case& c : cases) {
    decode(c.id, &record);
    // The filler makes the test below meaningful: a loader that returned early without touching
    // the element would leave 0x55 in its first byte.
    std::memset(&element, 0x55, sizeof element);
    EXPECT_EQ(codes.load_table_element(&table, &record), c.table) << c.id;
    EXPECT_EQ(codes.load_table_cell_element(&element, &record), c.cell) << c.id;
    EXPECT_EQ(codes.load_table_cell_context(&context, &record), c.context) << c.id;
    EXPECT_EQ(codes.load_table_row_context_element(&row, &record), c.row) << c.id;
    EXPECT_EQ(codes.load_table_col_context_element(&column, &record), c.column) << c.id;
    EXPECT_EQ(codes.load_rr_series(&series, &record), c.series) << c.id;
    EXPECT_EQ(codes.load_complete_fact(&fact, &record), c.fact) << c.id;
    // A refused record is left zeroed.
    if (c.cell != 0) {
      EXPECT_EQ(element.element[0], 0) << c.id;
    }
  }
}

TEST(VtqTables, CellElementLoadsEveryPart) {
  vtq_support codes;
  vtq_data record;
  // Six calculations: five are kept.
  decode("vtq_40E_eus-gaap--Assets_i03NTIP2us-gaap--Parent_pn3p6_dcps_uUSD_hdei--LegalEntityAxis__Parent"
         "_ma0001_ms0002_mt0003_ma0004_ma0005_ma0006",
         &record);
  vtq_element_s element;
  ASSERT_EQ(codes.load_table_cell_element(&element, &record), 0);
  // The digits 40 of the id are read as hexadecimal, so the code is 64 in decimal.
  EXPECT_EQ(element.code, 0x40);
  EXPECT_STREQ(element.element, "us-gaap:Assets");
  EXPECT_EQ(element.indent, 3u);
  EXPECT_EQ(element.negated, 1u);
  EXPECT_EQ(element.total, 1u);
  EXPECT_EQ(element.period_match, 1u);
  EXPECT_EQ(element.relation, 2);
  EXPECT_STREQ(element.parent, "us-gaap:Parent");
  // The field pn3p6 holds two numbers: n3 is read as -3 for the precision, and p6 as 6 for the
  // power.
  EXPECT_STREQ(element.precision, "-3");
  EXPECT_STREQ(element.power, "6");
  // One display field can set several flags; the three letters after the d of dcps give these
  // three.
  EXPECT_EQ(element.display, VTQ_DISPLAY_CARDINAL | VTQ_DISPLAY_PERCENT | VTQ_DISPLAY_USE_NEGATIVE);
  EXPECT_STREQ(element.unit, "USD");
  // Inside a value the id doubles the underscore, since a single one separates fields, and writes
  // the colon as two hyphens. Both are undone on loading.
  EXPECT_STREQ(element.dimension, "dei:LegalEntityAxis_Parent");
  // The sixth calculation, 0006, is dropped without an error, so the load still returns 0.
  ASSERT_EQ(element.calculation_count, 5);
  EXPECT_STREQ(element.calculations[1].id, "0002");
  // The letter after the m selects the mode: a gives 0, s gives 1 and t gives 2.
  EXPECT_EQ(element.calculations[1].mode, 1u);
  EXPECT_EQ(element.calculations[2].mode, 2u);
  EXPECT_STREQ(element.calculations[4].id, "0005");
}

TEST(VtqTables, WritersRoundTrip) {
  vtq_support codes;
  vtq_data written, read;
  std::string id;

  // A cell element with every part.
  vtq_element_s element{};
  // 72 is hexadecimal 48. Unlike the row and column writers, the cell writer takes its code from
  // the struct.
  element.code = 72;
  std::strcpy(element.element, "us-gaap:Cash_Equivalents");
  element.indent = 12;
  element.abstract = 1;
  element.calculation = 1;
  std::strcpy(element.precision, "i");
  element.display = VTQ_DISPLAY_DATE | VTQ_DISPLAY_DASH_FOR_ZERO;
  std::strcpy(element.unit, "EUR");
  // The underscore between axis and member is also the field separator of an id, so this value
  // comes back whole only if the writer and the loader agree on the doubling.
  std::strcpy(element.dimension, "a:Axis_b:Member");
  element.calculation_count = 2;
  element.calculations[0] = vtq_calc_s{"0001", 0};
  element.calculations[1] = vtq_calc_s{"0002", 7};  // an unknown mode is written as add
  // The last argument 0 clears the record before writing, so parameters of an earlier step cannot
  // leak into this one.
  ASSERT_EQ(codes.set_table_cell_element(&element, &written, 0), 0);
  round_trip(written, &read, &id);
  EXPECT_EQ(read.type, 72u) << id;
  vtq_element_s back;
  ASSERT_EQ(codes.load_table_cell_element(&back, &read), 0);
  EXPECT_STREQ(back.element, element.element) << id;
  EXPECT_EQ(back.indent, 12u);
  EXPECT_EQ(back.abstract, 1u);
  EXPECT_EQ(back.calculation, 1u);
  EXPECT_STREQ(back.precision, "i");
  EXPECT_EQ(back.display, element.display);
  EXPECT_STREQ(back.unit, "EUR");
  EXPECT_STREQ(back.dimension, "a:Axis_b:Member") << id;
  // Mode 7 went in, and the add it was written as reads back as 0.
  EXPECT_EQ(back.calculations[1].mode, 0u);

  // A Date Row with its context and element part.
  vtq_row_ce_s row{};
  // The context holds an underscore between its two dates, so it has to survive the field
  // separator too.
  std::strcpy(row.context, "20230101_20231231");
  std::strcpy(row.element.element, "us-gaap:Revenues");
  row.element.date = 1;
  row.element.period_match = 3;
  std::strcpy(row.element.precision, "-3");
  row.element.display = VTQ_DISPLAY_CARDINAL;
  ASSERT_EQ(codes.set_table_row_context_element(&row, &written, 0), 0);
  round_trip(written, &read, &id);
  vtq_row_ce_s row_back;
  ASSERT_EQ(codes.load_table_row_context_element(&row_back, &read), 0) << id;
  EXPECT_STREQ(row_back.context, row.context) << id;
  EXPECT_STREQ(row_back.element.element, "us-gaap:Revenues");
  EXPECT_EQ(row_back.element.date, 1u);
  EXPECT_EQ(row_back.element.period_match, 3u);
  EXPECT_STREQ(row_back.element.precision, "-3");
  EXPECT_EQ(row_back.element.display, VTQ_DISPLAY_CARDINAL);

  // A Column Dimension whose first field reads as a display parameter.
  vtq_col_ce_s column{};
  // The text starts with d, the letter that marks a display field, so its first part decodes with
  // the display kind. The loader has to rebuild the context from the texts and not rely on the
  // kinds.
  std::strcpy(column.context, "dei:LegalEntityAxis_ParentCompanyMember");
  ASSERT_EQ(codes.set_table_col_context_element(&column, &written, 0), 0);
  round_trip(written, &read, &id);
  EXPECT_EQ(read.params[0].kind, VTQ_PARAM_DISPLAY) << id;
  vtq_col_ce_s column_back;
  ASSERT_EQ(codes.load_table_col_context_element(&column_back, &read), 0);
  EXPECT_STREQ(column_back.context, column.context) << id;

  // Series Begin with both members, and with the legal entity alone.
  const vtq_rr_series_s series_cases[] = {{"X", "Y"}, {"ParentMember", ""}};
  // The second case shows that a missing document member comes back as an empty text and does not
  // make the load fail.
  for (const vtq_rr_series_s& series : series_cases) {
    ASSERT_EQ(codes.set_rr_series(&series, &written, 0), 0);
    round_trip(written, &read, &id);
    vtq_rr_series_s series_back;
    ASSERT_EQ(codes.load_rr_series(&series_back, &read), 0);
    EXPECT_STREQ(series_back.legal_entity, series.legal_entity) << id;
    EXPECT_STREQ(series_back.document, series.document) << id;
  }

  // A cell context with underscores in it.
  vtq_context_s context{73, "20231231_dei--LegalEntityAxis_X"};
  ASSERT_EQ(codes.set_table_cell_context(&context, &written, 0), 0);
  round_trip(written, &read, &id);
  vtq_context_s context_back;
  ASSERT_EQ(codes.load_table_cell_context(&context_back, &read), 0);
  // The colon was given as two hyphens in the written struct, so the loaded text is compared with
  // a literal and not with the input.
  EXPECT_STREQ(context_back.context, "20231231_dei:LegalEntityAxis_X") << id;

  // A complete fact with footnotes and a grouping.
  vtq_fact_s fact{};
  // 144 is hexadecimal 90, a complete fact, which needs both an element and a context.
  fact.code = 144;
  std::strcpy(fact.element.element, "us-gaap:Revenues");
  std::strcpy(fact.element.unit, "USD");
  std::strcpy(fact.context, "20230101_20231231");
  std::strcpy(fact.footnote_refs, "1 2");
  fact.grouping = vtq_grouping_s{"L2REVENUE", 12};
  ASSERT_EQ(codes.set_complete_fact(&fact, &written, 0), 0);
  round_trip(written, &read, &id);
  vtq_fact_s fact_back;
  ASSERT_EQ(codes.load_complete_fact(&fact_back, &read), 0);
  EXPECT_STREQ(fact_back.element.element, "us-gaap:Revenues") << id;
  EXPECT_STREQ(fact_back.context, fact.context) << id;
  EXPECT_STREQ(fact_back.element.unit, "USD");
  EXPECT_STREQ(fact_back.footnote_refs, "1 2") << id;
  EXPECT_STREQ(fact_back.grouping.id, "L2REVENUE");
  EXPECT_EQ(fact_back.grouping.order, 12);
  // For character pointers this compares addresses, not texts: the override must point into the
  // same fact's own buffer. A plain copy of the fact would therefore still point into the
  // original.
  EXPECT_EQ(fact_back.element.value_override, fact_back.override_text);

  // A table with an element, and one with a presentation type alone.
  vtq_table_s table{};
  std::strcpy(table.element, "us-gaap:StatementTable");
  std::strcpy(table.precision, "2");
  table.display_d = 1;
  ASSERT_EQ(codes.set_table_element(&table, &written, 0), 0);
  // The table writer leaves the type at 0, as the second table below shows, so the caller has to
  // set it before the record is encoded.
  written.type = 136;
  round_trip(written, &read, &id);
  vtq_table_s table_back;
  ASSERT_EQ(codes.load_table_element(&table_back, &read), 0);
  EXPECT_STREQ(table_back.element, "us-gaap:StatementTable") << id;
  EXPECT_STREQ(table_back.precision, "2");
  EXPECT_EQ(table_back.display_d, 1u);
  EXPECT_EQ(table_back.display_u, 0u);
  vtq_table_s presentation{};
  // The number is a position counted from 0 in the list 0, 101, 111, 112, so 3 stands for 112.
  presentation.type = 3;  // "112"
  ASSERT_EQ(codes.set_table_element(&presentation, &written, 0), 0);
  EXPECT_EQ(written.type, 0u);
  written.type = 48;
  round_trip(written, &read, &id);
  ASSERT_EQ(codes.load_table_element(&table_back, &read), 0);
  EXPECT_EQ(table_back.type, 3) << id;
}

TEST(VtqTables, WritersNeedTheirText) {
  vtq_support codes;
  vtq_data record;
  decode("vtq_41E_c20230101", &record);
  // Value-initialised structs have empty texts, which leaves each writer without the text it
  // requires.
  const vtq_element_s element{};
  const vtq_row_ce_s row{};
  const vtq_col_ce_s column{};
  const vtq_rr_series_s series{};
  const vtq_context_s context{};
  vtq_fact_s fact{};
  // The 1 asks the writer to append. The record holds one parameter, the context decoded above,
  // and the refusal must not disturb it.
  EXPECT_EQ(codes.set_table_cell_element(&element, &record, 1), VTQ_ERROR_FIELD);
  EXPECT_EQ(record.param_count(), 1);  // appending left the record as it was
  // With 0 the record is cleared even though the write is then refused, so a caller loses the old
  // parameters in that case.
  EXPECT_EQ(codes.set_table_row_context_element(&row, &record, 0), VTQ_ERROR_FIELD);
  EXPECT_EQ(record.param_count(), 0);  // cleared first
  EXPECT_EQ(codes.set_table_col_context_element(&column, &record, 0), VTQ_ERROR_FIELD);
  EXPECT_EQ(codes.set_rr_series(&series, &record, 0), VTQ_ERROR_FIELD);
  EXPECT_EQ(codes.set_table_cell_context(&context, &record, 0), VTQ_ERROR_FIELD);
  // The element is now present, so the refusal that follows is due to the missing context alone.
  std::strcpy(fact.element.element, "a:B");
  EXPECT_EQ(codes.set_complete_fact(&fact, &record, 0), VTQ_ERROR_FIELD);  // no context
}

TEST(VtqTables, WriterOverflowStopsAtTwentySlots) {
  vtq_support codes;
  vtq_data record;
  // Nineteen plain parameters fill slots 0 to 18 and leave one slot free.
  for (int i = 0; i < 19; ++i) vtq_support::data_add_parameter("x", 0, &record);
  vtq_element_s element{};
  std::strcpy(element.element, "a:B");
  std::strcpy(element.unit, "USD");
  // The element takes the last free slot and the unit finds none. The write is not rolled back:
  // the record keeps its twenty parameters, with the element in slot 19.
  EXPECT_EQ(codes.set_table_cell_element(&element, &record, 1), ERROR_OVERFLOW);
  EXPECT_EQ(record.param_count(), 20);
  // A slot keeps the marking letter e in front of its value, and holds the colon as it is; the two
  // hyphens belong to the id form.
  EXPECT_STREQ(record.params[19].text, "ea:B");
}

TEST(VtqTables, NullRecordIsTheCurrentOne) {
  vtq_support codes;
  // The record is decoded straight into the object's own current record, which a loader falls back
  // on when it is given a null pointer.
  decode("vtq_49E_20231231__dei--LegalEntityAxis__X", &codes.current);
  vtq_context_s context;
  ASSERT_EQ(codes.load_table_cell_context(&context, nullptr), 0);
  EXPECT_STREQ(context.context, "20231231_dei:LegalEntityAxis_X");
}

TEST(VtqTables, HeadingAndElementTests) {
  struct test_case {
    const char* id;
    int heading;
    int element_result;
    const char* element;
  };
  // Having an element field is not enough to get an element: the 48 id carries one and still gives
  // ERROR_SOFT, while the 40 and 98 ids return theirs. Ids without such a field give ERROR_SOFT as
  // well.
  const test_case cases[] = {
      {"vtq_40E_eus-gaap--Assets_iB", 1, 0, "us-gaap:Assets"},
      {"vtq_48E_eus-gaap--Assets_iP1BigParent", 1, ERROR_SOFT, ""},
      {"vtq_40E_eus-gaap--Assets_iNT", 0, 0, "us-gaap:Assets"},
      {"vtq_41E_c20230101_iB", 0, ERROR_SOFT, ""},
      {"vtq_90E_uUSD", 0, ERROR_SOFT, ""},
      {"vtq_98E_eus-gaap--Policy", 0, 0, "us-gaap:Policy"},
  };
  for (const test_case& c : cases) {
    vtq_data record;
    decode(c.id, &record);
    EXPECT_EQ(vtq_support::is_heading(&record), c.heading) << c.id;
    // The buffer starts with other text, so the empty result expected on a refusal proves that the
    // function clears it.
    char element[256] = "junk";
    EXPECT_EQ(vtq_support::get_element_param(&record, element), c.element_result) << c.id;
    EXPECT_STREQ(element, c.element) << c.id;
  }
}

TEST(VtqTables, Labels) {
  sgml_access access;
  ASSERT_GE(access.set_string("<table>\r\n<tr id=\"vtq_40E_ea--B\"><td> &nbsp; </td><td>Total assets</td><td>9</td></tr>\r\n"
                              "<tr><th id=\"vtq_48E_ea--C\">2023</th></tr>\r\n</table>\r\n"),
            0);
  vtq_support codes;
  char label[256];
  // No parser is attached yet, and the label reader reports that as a condition error.
  EXPECT_EQ(codes.load_table_row_label(label, sizeof label), ERROR_CONDITION);
  codes.parser = &access.parse;
  // The order matters from here on: attach the parser, build the array of codes, move the parse to
  // one of its entries, and only then ask for a label.
  const edit_area_s whole{0, 0, -1, -1};
  ASSERT_EQ(codes.build_vtq_array(&whole, nullptr, nullptr, nullptr, 0), 0);
  ASSERT_EQ(codes.array_set_parse_to_index(0), 0);
  ASSERT_EQ(codes.load_table_row_label(label, sizeof label), 0);
  // The first cell holds just blanks and a non-breaking space, so it is passed over and the label
  // comes from the second cell.
  EXPECT_STREQ(label, "Total assets");
  // Entries count from 0 in the order of the text: 0 is the code on the row, 1 the one on the
  // header cell.
  ASSERT_EQ(codes.array_set_parse_to_index(1), 0);
  ASSERT_EQ(codes.load_table_column_label(label, sizeof label), 0);
  EXPECT_STREQ(label, "2023");
}

}  // namespace
