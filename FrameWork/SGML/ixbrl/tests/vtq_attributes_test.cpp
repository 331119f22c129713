// Table summary and class texts, the value escape, continuation ids,
// taxonomy display names, the names and descriptions of codes, and the
// transformation format codes.
#include <gtest/gtest.h>

#include <cstring>
#include <string>

#include "FrameWork/SGML/ixbrl/ixbrl_formats.h"
#include "FrameWork/SGML/ixbrl/vtq_data.h"
#include "FrameWork/Support/core/result_codes.h"

namespace {

// Runs vtq_support and ixbrl_formats functions on fixed inputs and compares both the returned code
// and the text they write. The summary, class, escape and format cases are mainly round trips: a
// value is written, read back into a second variable and compared. Buffers such as text, back and
// long_name are reused inside a test, so an expectation belongs to the call just above it.
// Continuation ids need one order of calls, with seed_unique_ids ahead of build_continuation_id.
TEST(VtqAttributes, SummaryTexts) {
  vtq_summary_s summary{};
  std::strcpy(summary.name, "Balance");
  std::strcpy(summary.label, "Balance Sheet");
  char text[1200];
  vtq_support::data_to_summary(&summary, text);
  EXPECT_STREQ(text, "vtq_name: Balance;vtq_label: Balance Sheet");
  vtq_summary_s back{};
  EXPECT_EQ(vtq_support::summary_to_data(text, &back), 0);
  EXPECT_STREQ(back.name, "Balance");
  EXPECT_STREQ(back.label, "Balance Sheet");
  // The writer picks its form by which fields are filled: name and label give two named fields, a
  // name alone gives the short "vtq: " form, and neither gives an empty text.
  summary.label[0] = 0;
  vtq_support::data_to_summary(&summary, text);
  EXPECT_STREQ(text, "vtq: Balance");
  summary.name[0] = 0;
  vtq_support::data_to_summary(&summary, text);
  EXPECT_STREQ(text, "");

  struct read_case {
    std::string text;
    int result;
    const char* name;
  };
  // Reading keeps what it had before a bad field: a second name returns 0x84004000 and "A" stays,
  // and an unknown key after "vtq: A" returns VTQ_ERROR_FIELD with "A" in place. Keys are
  // case-sensitive, so "VTQ" counts as unknown. An unknown key of 32 characters and a value of 512
  // characters are instead passed over with result 0.
  const read_case reads[] = {
      {"vtq: A; vtq_name: B", static_cast<int>(0x84004000u), "A"},
      {"vtq: A; other: x", VTQ_ERROR_FIELD, "A"},
      {"VTQ: A", VTQ_ERROR_FIELD, ""},
      {"vtq: A; " + std::string(32, 'n') + ": x; vtq_label: L", 0, "A"},
      {"vtq: " + std::string(512, 'v'), 0, ""},
  };
  for (const read_case& c : reads) {
    // back is not reset between rows. The "VTQ: A" row expects an empty name right after a row
    // that left "A", so the reader has to clear the struct itself.
    EXPECT_EQ(vtq_support::summary_to_data(c.text.c_str(), &back), c.result) << c.text;
    EXPECT_STREQ(back.name, c.name) << c.text;
  }
}

TEST(VtqAttributes, ClassTexts) {
  vtq_class_s data{};
  std::strcpy(data.phnt_text, "Hidden note?");
  std::strcpy(data.classes, "big  bold");
  char text[5000];
  vtq_support::data_to_class(&data, text);
  vtq_class_s back{};
  ASSERT_EQ(vtq_support::class_to_data(text, &back), 0) << text;
  EXPECT_STREQ(back.phnt_text, "Hidden note?");
  // The writer leaves the double space of the classes as it is; the reader splits the text into
  // words and joins them again with single spaces.
  EXPECT_STREQ(back.classes, "big bold");
  EXPECT_EQ(std::string(text).find_first_of("+/="), std::string::npos);
  data.phnt_text[0] = 0;
  vtq_support::data_to_class(&data, text);
  // Without a note there is no vtq_phnt_ word, but the space that would follow it is still
  // written.
  EXPECT_STREQ(text, " big  bold");
  // A note word that does not decode and one that is too long give different codes, so a caller
  // can tell them apart.
  EXPECT_EQ(vtq_support::class_to_data("a vtq_phnt_!!!! b", &back), ERROR_SYNTAX);
  EXPECT_EQ(vtq_support::class_to_data(("vtq_phnt_" + std::string(685, 'Q')).c_str(), &back), ERROR_OVERFLOW);
  // A word that would take the classes past their size is dropped.
  const std::string many = std::string(4090, 'c') + " toolong x";
  // With " toolong" the classes would reach 4098 characters, with " x" only 4092. Reading goes on
  // after a dropped word, so the short one behind it is still taken.
  ASSERT_EQ(vtq_support::class_to_data(many.c_str(), &back), 0);
  EXPECT_EQ(std::string(back.classes), std::string(4090, 'c') + " x");
}

TEST(VtqAttributes, ValueEscape) {
  // Static storage keeps these two buffers of 1 MiB each off the stack.
  static char buffer[1048576];
  static char back[1048576];
  for (const std::string& value : {std::string("plain value"), std::string("a--b"),
                                  std::string(200, 'x') + "--" + std::string(77, 'y'), std::string("--")}) {
    ASSERT_EQ(vtq_support::encode_special_param(value.c_str(), buffer), 0);
    // Only a value holding "--" is encoded, and the leading ":" marks it for the decoder. The
    // 279-character value checks that a long encoded form also comes back whole.
    if (value.find("--") == std::string::npos) EXPECT_EQ(std::string(buffer), value);
    else EXPECT_EQ(buffer[0], ':');
    ASSERT_EQ(vtq_support::decode_special_param(buffer, back), 0);
    EXPECT_EQ(std::string(back), value);
  }
  // Text that does not decode is given back as it stands.
  vtq_support::decode_special_param(":not*base64", back);
  EXPECT_STREQ(back, ":not*base64");
  // Decoded, this would be a single zero byte, and back would read as an empty string.
  vtq_support::decode_special_param(":AA==", back);  // a NUL byte
  EXPECT_STREQ(back, ":AA==");
}

TEST(VtqAttributes, ContinuationIdsAndTaxonomyNames) {
  char id[32];
  vtq_support::seed_unique_ids(99);
  ASSERT_EQ(vtq_support::build_continuation_id(152, "Revenue By Segment And Region Quarterly", id), 0);
  const std::string text = id;
  // rfind with position 0 can match only at the start, so this tests a prefix; the part after the
  // hyphen is checked only for its characters. RBSARQ are the initials of the six words.
  EXPECT_EQ(text.rfind("BFRBSARQ-", 0), 0u) << text;
  EXPECT_EQ(text.find_first_not_of("ABCDEFGHIJKLMNOPQRSTUVWXYZ-"), std::string::npos);
  ASSERT_EQ(vtq_support::build_continuation_id(999, "ABCDEFGHIJKLMNOP", id), 0);
  // A name of one word gives its leading letters instead of initials, here ten of the sixteen.
  EXPECT_EQ(std::string(id).rfind("EABCDEFGHIJ-", 0), 0u);

  struct name_case {
    const char* given;
    const char* name;
  };
  // Only some hyphens turn into spaces: the one before the year or number, the one before the
  // bracket and those around "Point". "US-GAAP", "All-Elements" and "User-Defined-Template" keep
  // theirs.
  const name_case names[] = {
      {"US-GAAP-2022", "US-GAAP 2022"},
      {"US-GAAP-2022-(Entry-Point-All-Elements)", "US-GAAP 2022 (Entry Point All-Elements)"},
      {"User-Defined-Template-2", "User-Defined-Template 2"},
  };
  for (const name_case& c : names) {
    char out[512];
    // The given texts are string literals, so the function may only read through this pointer;
    // writing to a literal is undefined behaviour.
    ASSERT_EQ(vtq_support::fix_taxonomy_param(const_cast<char*>(c.given), out), 0);
    EXPECT_STREQ(out, c.name);
  }
}

TEST(VtqDescriptions, Names) {
  char long_name[64], short_name[64];
  EXPECT_EQ(vtq_support::get_vtq_code_description(0x84, long_name, short_name, 0), 0);
  EXPECT_STREQ(long_name, "Level 2 (policy)");
  EXPECT_STREQ(short_name, "Level 2 Text");
  // The last argument chooses the set of names: code 0x84 is "Level 2 (policy)" under 0 and "Mid
  // Level Disclosure" under 1. Either output may be null.
  EXPECT_EQ(vtq_support::get_vtq_code_description(0x84, long_name, short_name, 1), 0);
  EXPECT_STREQ(long_name, "Mid Level Disclosure");
  EXPECT_STREQ(short_name, "Mid Level Text");
  EXPECT_EQ(vtq_support::get_vtq_code_description(0x8B, long_name, nullptr, 1), 0);
  EXPECT_STREQ(long_name, "Level 3 Label");
  EXPECT_EQ(vtq_support::get_vtq_code_description(0xF2, nullptr, short_name, 3), 0);
  EXPECT_STREQ(short_name, "Footnote Ref");
  // An unknown code still fills both outputs with fallback names, so the caller has something to
  // show beside ERROR_SOFT.
  EXPECT_EQ(vtq_support::get_vtq_code_description(243, long_name, short_name, 0), ERROR_SOFT);
  EXPECT_STREQ(long_name, "Unknown Code");
  EXPECT_STREQ(short_name, "Unknown");
  EXPECT_EQ(vtq_support::get_vtq_code_description(243, nullptr, nullptr, 0), ERROR_SOFT);
  EXPECT_EQ(vtq_support::get_vtq_parameter_description(6, long_name), 0);
  EXPECT_STREQ(long_name, "Unique ID");
  EXPECT_EQ(vtq_support::get_vtq_parameter_description(0, long_name), ERROR_SOFT);
  EXPECT_STREQ(long_name, "Unknown Code");
}

TEST(VtqDescriptions, Descriptions) {
  struct description_case {
    std::string id;
    std::string description;
  };
  // The type decides how the parameters are put into words. For type 05 a long value is cut: 40
  // letters become 28 and "...". A z parameter is the unique id and is not described, so
  // vtq_4BE_zabc reads "Total" and vtq_82E_zabc is empty.
  const description_case cases[] = {
      {"vtq_04E_20220101_20221231", "Jan 1, 2022 to Dec 31, 2022"},
      {"vtq_05E_edei--EntityRegistrantName_" + std::string(40, 'N'),
       "dei:EntityRegistrantName -> " + std::string(28, 'N') + "..."},
      {"vtq_05E_edei--X_short", "dei:X -> short"},
      {"vtq_4BE_zabc", "Total"},
      {"vtq_11E_zabc", "None"},
      {"vtq_11E_x--Axis", "x:Axis"},
      {"vtq_03E_ns_part_20220101", "part"},
      {"vtq_07E_a.htm_b.htm", "a.htm -> b.htm"},
      {"vtq_82E_zabc", ""},
      {"vtq_82E_Label", "Label"},
      {"vtq_40E_eus-gaap--Assets", "us-gaap:Assets"},
      {"vtq_81E", ""},
  };
  for (const description_case& c : cases) {
    vtq_data record;
    ASSERT_GE(vtq_support::id_to_data(c.id.c_str(), &record, 0), 0) << c.id;
    char out[4096];
    EXPECT_EQ(vtq_support::get_engram_description(&record, out), 0);
    EXPECT_EQ(std::string(out), c.description) << c.id;
  }
}

TEST(TransformationFormats, NamesAndCodes) {
  struct format_case {
    const char* name;
    int result;
    uint32_t code;
  };
  const format_case cases[] = {
      {"ixt:num-dot-decimal", 0, 0x3800008Cu}, {"ixt-sec:numnan", 0, 0x380000ADu},
      {"ixt:booleanfalse", 0, 0x38000001u},    {"IXT:booleanfalse", ERROR_EOD, 0},
      {"ixt:numdotdecimal ", ERROR_EOD, 0},
  };
  for (const format_case& c : cases) {
    // Starts at 5 so that the failing rows prove the code is set to 0 when no name matches. Names
    // must match exactly; capitals or a trailing space are refused.
    uint32_t code = 5;
    EXPECT_EQ(ixbrl_formats::name_to_code(c.name, &code), c.result) << c.name;
    EXPECT_EQ(code, c.code) << c.name;
  }
  EXPECT_STREQ(ixbrl_formats::code_to_name(0x3800008Cu), "ixt:num-dot-decimal");
  EXPECT_STREQ(ixbrl_formats::code_to_name(0x380000ADu), "ixt-sec:numnan");
  // The low part of a code is a position counted from 1, and 0xAD, or 173, is the last. Both
  // neighbours of that range, 0 and 0xAE, have no name.
  EXPECT_EQ(ixbrl_formats::code_to_name(0x38000000u), nullptr);
  EXPECT_EQ(ixbrl_formats::code_to_name(0x380000AEu), nullptr);
  char out[64] = "x";
  EXPECT_EQ(ixbrl_formats::code_to_name(0x380000AEu, out, sizeof out), ERROR_EOD);
  EXPECT_STREQ(out, "");
  // Every name of the list comes back from its code.
  for (uint32_t i = 1; i <= 173; ++i) {
    uint32_t code = 0;
    // Two entries with the same name would fail here, since a name can lead back to only one code.
    ASSERT_EQ(ixbrl_formats::name_to_code(ixbrl_formats::code_to_name(0x38000000u | i), &code), 0);
    EXPECT_EQ(code, 0x38000000u | i);
  }
}

}  // namespace
