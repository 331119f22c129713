// The checks of decoded VTQ codes: every rule's messages and codes, over
// codes written as their id texts.
#include <gtest/gtest.h>

#include <string>

#include "FrameWork/SGML/ixbrl/vtq_data.h"
#include "FrameWork/Support/core/result_codes.h"

namespace {

// Decodes id texts with id_to_data, hands the records to check_engram_parameters and compares its
// result and message with a table. Decoding has to come first because the rules work on the
// record's slots and not on the raw text. The second test skips records and gives context texts
// straight to cep_check_context and cep_check_context_partial. Rows share no state, so a new rule
// case can be added as one more row.
constexpr int syntax = ERROR_SYNTAX;
constexpr int too_many = VTQ_ERROR_TOO_MANY;

TEST(VtqChecks, EveryRule) {
  struct check_case {
    // Two hex digits after "vtq_" give the type, then comes one character, here E, and then
    // parameters between underscores. Inside a parameter "--" stands for ":" and "__" for "_". So
    // c20220101__20221231 is a single context parameter with two dates, and the URI a--b fails
    // because it decodes to a:b.
    std::string id;
    // Passed on to the checker. It is 0 in all rows but one, where 2 goes with a type 41 code that
    // has an h parameter in place of a c context.
    int mode;
    // The code cannot be told from the message. A missing presentation type returns too_many, and
    // "Too many parameters." comes with syntax for vtq_30E_121_pp2d_x but with too_many for
    // vtq_30E_121_pp2d_zabc_x.
    int result;
    // Compared as a whole, so small differences count: type 81 has no full stop after "Too many
    // parameters", and the missing-parameter texts end in "parameter.", "parameters." or
    // "parameter(s)." depending on the type.
    const char* message;
  };
  // A z parameter holds the unique id and does not count as content: vtq_81E_zabc passes where
  // vtq_81E_x has too many, and vtq_80E_zabc still lacks its required parameters. What happens to
  // a field behind it depends on the type: x is one too many for type 40 but a wrong parameter 1
  // for types 04 and 80. Number ranges are tested just outside their ends, such as -1 and 17 for a
  // default of 0 to 16.
  const check_case cases[] = {
      {"vtq_00E_anything", 0, 0, ""},
      {"vtq_F3E", 0, syntax, "Unknown engram code."},
      {"vtq_81E", 0, 0, ""},
      {"vtq_81E_zabc", 0, 0, ""},
      {"vtq_81E_x", 0, too_many, "Too many parameters"},
      // Taxonomy version.
      {"vtq_02E_us-gaap-2022", 0, 0, ""},
      {"vtq_02E_us-gaap-2022-01-31", 0, 0, ""},
      {"vtq_02E_us-gaap", 0, syntax, "Taxonomy name is non-standard."},
      {"vtq_02E_us-gaap-2022_dislvls_dei", 0, 0, ""},
      {"vtq_02E_us-gaap-2022_mystuff", 0, syntax, "Extended taxonomy not allowed."},
      {"vtq_02E", 0, syntax, "Missing required parameter."},
      // Namespace information.
      {"vtq_03E_" + std::string(31, 'a') + "_x", 0, syntax, "Namespace ID is too large."},
      {"vtq_03E_ab-9_part_20220101", 0, 0, ""},
      {"vtq_03E_9ab", 0, syntax, "Namespace ID must start with a letter."},
      {"vtq_03E_a__b", 0, syntax, "Namespace ID must be alphanumeric."},
      {"vtq_03E_ab_a/b", 0, syntax, "Namespace URI should not contain : \\ or /."},
      {"vtq_03E_ab_a--b", 0, syntax, "Namespace URI should not contain : \\ or /."},
      {"vtq_03E_ab_x_2022x101", 0, syntax, "Taxonomy date is not correctly formatted."},
      {"vtq_03E_ab_x_20220101_more", 0, too_many, "Too many parameters."},
      {"vtq_03E", 0, syntax, "Missing required parameters."},
      // Reporting period.
      {"vtq_04E_20220101_20221231", 0, 0, ""},
      {"vtq_04E_20221231_20220101", 0, syntax, "End date is before start date."},
      {"vtq_04E_2022x231_20220101", 0, syntax, "Start date is not correctly formatted."},
      {"vtq_04E_20220101_20221231_x", 0, too_many, "Too many parameters."},
      {"vtq_04E_c20220101__20221231", 0, 0, ""},
      {"vtq_04E_c20220101__20221231_zabc", 0, 0, ""},
      {"vtq_04E_c20220101__20221231_zabc_x", 0, too_many, "Too many parameters."},
      {"vtq_04E_c20220101", 0, syntax, "Context is not non-dimensional and a duration."},
      {"vtq_04E_c2022010", 0, syntax, "Syntax error in context parameter."},
      {"vtq_04E_eX", 0, syntax, "Parameter 1 incorrect type."},
      {"vtq_04E_zabc", 0, 0, ""},
      {"vtq_04E_zabc_x", 0, syntax, "Parameter 1 incorrect type."},
      {"vtq_04E_20220101_dx", 0, syntax, "Parameter 2 incorrect type."},
      // Document and entity fact.
      {"vtq_05E_edei--EntityRegistrantName_Clorox", 0, 0, ""},
      {"vtq_05E_edei--entityName_x", 0, syntax, "Element Names must start with a capital letter."},
      {"vtq_05E_edei--9Name_x", 0, syntax, "Element Names must start with a letter."},
      {"vtq_05E_edei--X_v_more", 0, too_many, "Too many parameters."},
      {"vtq_05E_plain", 0, syntax, "Parameter 1 incorrect type."},
      {"vtq_05E_zabc", 0, syntax, "Missing required parameters."},
      // Unit definition.
      {"vtq_06E_USD_2_iso4217--USD", 0, 0, ""},
      {"vtq_06E_" + std::string(65, 'U') + "_2_x", 0, syntax, "Unit Name is too large."},
      {"vtq_06E_US-D_2_x", 0, syntax, "Unit Name must be alphanumeric."},
      {"vtq_06E_USD_17_x", 0, syntax, "Default for must be a number between 0 and 16."},
      {"vtq_06E_USD_-1_x", 0, syntax, "Default for must be a number between 0 and 16."},
      {"vtq_06E_USD_2", 0, syntax, "Numerator must have a value."},
      {"vtq_06E_USD_2_a_b_c", 0, too_many, "Too many parameters."},
      // Presentation.
      {"vtq_30E_121_pp2d", 0, 0, ""},
      {"vtq_30E_121_zabc", 0, 0, ""},
      {"vtq_30E_999", 0, syntax, "Unknown presentation type."},
      {"vtq_30E", 0, too_many, "Missing presentation type parameter."},
      {"vtq_30E_zabc", 0, too_many, "Missing presentation type parameter."},
      {"vtq_30E_121_dc", 0, syntax, "Parameter 2 incorrect type."},
      {"vtq_30E_121_pq", 0, syntax, "Syntax error in precision parameter."},
      {"vtq_30E_121_pp2d_x", 0, syntax, "Too many parameters."},
      {"vtq_30E_121_pp2d_zabc_x", 0, too_many, "Too many parameters."},
      // Row and column elements.
      {"vtq_40E_eus-gaap--Assets_pp2d_dc_i05_mtABCD_mtABCE_uUSD", 0, 0, ""},
      {"vtq_40E_eus-gaap--Assets_dc_dm", 0, syntax, "Parameter 3 incorrect type."},
      {"vtq_40E_eus-gaap--assets", 0, syntax, "Element Names must start with a capital letter."},
      {"vtq_40E_eus-gaap--Assets_zabc_x", 0, too_many, "Too many parameters."},
      {"vtq_40E_eus-gaap--Assets_zabc", 0, 0, ""},
      {"vtq_48E_dc", 0, syntax, "Missing required parameter."},
      {"vtq_48E_eX_dq", 0, syntax, "Syntax error in display parameter."},
      {"vtq_48E_eX_c20220101", 0, syntax, "Parameter 2 incorrect type."},
      {"vtq_48E_xplain", 0, syntax, "Parameter 1 incorrect type."},
      // Cell contexts and dimensions.
      {"vtq_41E_c20220101__20221231__us-gaap--Axis__x--Member", 0, 0, ""},
      {"vtq_41E_c2022010", 0, syntax, "Syntax error in context parameter."},
      {"vtq_41E_c20220101__20221231_zabc", 0, 0, ""},
      {"vtq_41E", 0, syntax, "Missing required parameter."},
      {"vtq_41E_hus-gaap--Axis__x--M", 2, 0, ""},
      {"vtq_4BE", 0, 0, ""},
      {"vtq_4BE_hus-gaap--Axis__x--M", 0, 0, ""},
      {"vtq_4BE_hus-gaap--Axis", 0, syntax, "Syntax error in context parameter."},
      // Date rows and complete facts.
      {"vtq_43E_c20220101_eus-gaap--X", 0, 0, ""},
      {"vtq_43E_eus-gaap--X", 0, syntax, "Missing required parameter(s)."},
      {"vtq_90E_eus-gaap--X_c20220101_fMQ___gABC1", 0, 0, ""},
      {"vtq_90E_us-gaap--X_i05_c20220101", 0, 0, ""},
      {"vtq_90E_us-gaap--X_i05_third_c20220101", 0, syntax, "Parameter 3 incorrect type."},
      {"vtq_90E_eus-gaap--X", 0, syntax, "Missing required parameter(s)."},
      {"vtq_98E_eus-gaap--X_c2022", 0, syntax, "Syntax error in context parameter."},
      // Level texts and blocks.
      {"vtq_80E_eus-gaap--Policy_dc_hx--A__y--B_gL1ABC", 0, 0, ""},
      {"vtq_80E_eus-gaap--Policy_uUSD", 0, syntax, "Parameter 2 incorrect type."},
      {"vtq_80E_zabc", 0, syntax, "Missing required parameters."},
      {"vtq_80E_zabc_x", 0, syntax, "Parameter 1 incorrect type."},
      {"vtq_88E_eus-gaap--T_dc_pp2d", 0, 0, ""},
      {"vtq_88E_eus-gaap--T_xx", 0, syntax, "Syntax error in precision parameter."},
      {"vtq_88E", 0, syntax, "Missing presentation parameters."},
      {"vtq_89E_eus-gaap--B_pp2d_hx--A__y--B_gL3AB_zabc", 0, 0, ""},
      {"vtq_89E_eus-gaap--B_pp2d_zabc_x", 0, too_many, "Too many parameters."},
      {"vtq_89E_eus-gaap--B_dcp", 0, syntax, "Parameter 2 incorrect type."},
      {"vtq_89E_eus-gaap--B_dc", 0, 0, ""},  // a one-character second parameter is not tested
      {"vtq_89E_eus-gaap--B_pq", 0, syntax, "Syntax error in precision parameter."},
      {"vtq_89E_uUSD", 0, syntax, "Parameter 1 incorrect type."},
      // Continuation parts.
      {"vtq_C0E_gABC", 0, 0, ""},
      {"vtq_C0E_gABC_zabc_x", 0, too_many, "Too many parameters."},
      {"vtq_C0E", 0, syntax, "Missing group parameters."},
      {"vtq_C0E_eX", 0, syntax, "Parameter 1 incorrect type."},
  };
  for (const check_case& c : cases) {
    vtq_data record;
    // A row that does not decode would say nothing about the rules, so the test stops here and the
    // rows after it do not run.
    ASSERT_GE(vtq_support::id_to_data(c.id.c_str(), &record, 0), 0) << c.id;
    // Filled with "junk" because passing rows expect an empty message, which the checker must
    // therefore write itself. A new message has to fit in 63 characters and the ending zero.
    char message[64] = "junk";
    // The id text goes in beside the record decoded from it, so the two must belong together.
    EXPECT_EQ(vtq_support::check_engram_parameters(&record, message, c.id.c_str(), c.mode), c.result) << c.id;
    EXPECT_STREQ(message, c.message) << c.id;
  }
}

TEST(VtqChecks, Contexts) {
  struct context_case {
    // Given as it stands in a decoded slot, without the leading c and with ":" already restored.
    std::string text;
    int result;
  };
  std::string eleven = "20220101";
  // Builds a start date followed by ten full pairs, from _d0_m to _d9_m.
  for (int i = 0; i < 10; ++i) eleven += "_d" + std::to_string(i) + "_m";
  // A dimension without a member is refused after one date, yet "_bad" behind ten full pairs
  // passes, so the check looks no further than the tenth pair. The start date is tested by length
  // and not by digits: "2022010" has seven characters and fails, while "abcdefgh" has eight and
  // passes. A dimension of 512 characters is refused even with a member.
  const context_case cases[] = {
      {"20220101", 0},
      {"2022010", syntax},
      {"20220101_", syntax},
      {"20220101_20221231", 0},
      {"20220101_2022123", syntax},
      {"20220101_20221231_us-gaap:Axis_x:M", 0},
      {"20220101_us-gaap:Axis_", syntax},
      {"20220101_us-gaap:Axis_x:M_", syntax},
      {"20220101_us-gaap:Axis", syntax},
      {"20220101_a_", syntax},
      {"20220101_" + std::string(512, 'd') + "_m", syntax},
      {eleven + "_bad", 0},
      {"abcdefgh_d_m", 0},
  };
  for (const context_case& c : cases) EXPECT_EQ(vtq_support::cep_check_context(c.text.c_str()), c.result) << c.text;
  // The partial form has no dates and begins with a dimension, so at least one pair is required
  // and an empty text fails.
  EXPECT_EQ(vtq_support::cep_check_context_partial(""), syntax);
  EXPECT_EQ(vtq_support::cep_check_context_partial("d_m"), 0);
  // A member may be empty between two delimiters, as in the next case, but not at the end of the
  // text.
  EXPECT_EQ(vtq_support::cep_check_context_partial("d_"), syntax);
  EXPECT_EQ(vtq_support::cep_check_context_partial("d__m_n"), 0);  // an empty member, then m and n
}

}  // namespace
