// Extensible-enumeration data: the data files of the DTS's year and
// taxonomies chosen by name, lines without a concept, domains found by name
// and by token, and the template built once.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <string>

#include "FrameWork/SGML/xbrl/xbrl_dts.h"
#include "FrameWork/Support/core/result_codes.h"

namespace fs = std::filesystem;

namespace {

// Writes four small data files into a folder of its own and fills the DTS by hand with two
// namespaces, two elements and one user-data row, enough for lookups by name and by token without
// loading a taxonomy.
class DtsEnum : public ::testing::Test {
 protected:
  void SetUp() override {
    folder = fs::temp_directory_path() /
             (std::string("cadrel_ee_") + ::testing::UnitTest::GetInstance()->current_test_info()->name());
    // Clears what an aborted run may have left, since the folder name depends on the test name
    // alone.
    fs::remove_all(folder);
    fs::create_directories(folder);
    put("usgp22ee.dat",
        "Element,Domain,Extra,Number\n"
        "us-gaap:SegmentAxisChoice,us-gaap:SegmentDomain,first,1\n"
        ",us-gaap:Orphan,none,2\n"
        "\"us-gaap:Quoted, Name\",us-gaap:QuotedDomain,,3\n");
    put("srt22ee.dat", "Element,Domain,Extra,Number\nsrt:ProductChoice,srt:ProductDomain,srt,4\n");
    put("ifrs22ee.dat", "Element,Domain,Extra,Number\nifrs-full:Choice,ifrs-full:Domain,x,5\n");
    put("usgp21ee.dat", "Element,Domain,Extra,Number\nus-gaap:Old,us-gaap:OldDomain,x,6\n");
    dts.default_xsd();  // names keep their case, as after a load
    // ifrs-full gets no entry here, and the first test expects its data file to be passed over.
    for (const auto& [prefix, token] : {std::pair<const char*, uint32_t>{"us-gaap", 0x600000FEu}, {"srt", 0x600000FFu}}) {
      token_entry_s entry{};
      entry.name = prefix;
      entry.token = token;
      dts.add_token_to_entry(&dts.namespaces, &entry);
    }
    for (const char* name : {"SegmentAxisChoice", "SegmentDomain"}) {
      token_entry_s row{};
      row.name = name;
      // Index 7 is the letter after "Segment": A in SegmentAxisChoice, D in SegmentDomain.
      row.token = name[7] == 'A' ? 0x10008001u : 0x10008002u;
      row.name_space = 0x600000FEu;
      dts.add_token_to_entry(&dts.elements, &row);
    }
    dts.sort_token_list(&dts.elements);
    token_user_s concept_row{0x10008001, 0, 157 | 0x1000u, "id", nullptr, 0};
    dts.add_token_user_data(&concept_row);
    dts.sort_token_user_data();
  }
  void TearDown() override { fs::remove_all(folder); }
  // The temporary stream closes at the end of the statement, so the text is written out before a
  // test loads it.
  void put(const std::string& name, const std::string& text) { std::ofstream(folder / name, std::ios::binary) << text; }

  fs::path folder;
  xbrl_dts dts;
};

TEST_F(DtsEnum, FilesOfTheYearAndItsTaxonomies) {
  // Year code 15 goes with the files that have 22 in their names.
  dts.set_year_code(15);
  ASSERT_EQ(dts.load_enumerated_data_folder(folder.string().c_str()), 0);
  ASSERT_EQ(dts.ee_table.size(), 3u);  // the line without a concept adds nothing; no ifrs, no 2021
  const char* column3 = nullptr;
  const char* domain_name = nullptr;
  uint32_t domain = 0;
  // The domain comes back both as text and as a token; the token can be found because
  // SegmentDomain is in the element list.
  EXPECT_EQ(dts.get_enumerated_list_domain("us-gaap:SegmentAxisChoice", &domain, &column3, &domain_name), 0);
  EXPECT_EQ(domain, 0x10008002u);
  EXPECT_STREQ(column3, "first");
  EXPECT_STREQ(domain_name, "us-gaap:SegmentDomain");
  // By token: the qualified name finds the prefixed entry.
  EXPECT_EQ(dts.get_enumerated_list_domain(0x10008001u, &domain, nullptr, nullptr), 0);
  EXPECT_EQ(domain, 0x10008002u);
  // The quotes keep the comma inside the name and are not part of the key. Outputs the caller does
  // not want may be null.
  EXPECT_EQ(dts.get_enumerated_list_domain("us-gaap:Quoted, Name", nullptr, nullptr, &domain_name), 0);
  EXPECT_STREQ(domain_name, "us-gaap:QuotedDomain");
  EXPECT_EQ(dts.get_enumerated_list_domain("srt:ProductChoice", nullptr, &column3, nullptr), 0);
  // A name missing from a filled table gives ERROR_EOD, a token without an element row
  // ERROR_CONDITION.
  EXPECT_EQ(dts.get_enumerated_list_domain("ifrs-full:Choice", nullptr, nullptr, nullptr), ERROR_EOD);
  EXPECT_EQ(dts.get_enumerated_list_domain(0x10007777u, nullptr, nullptr, nullptr), ERROR_CONDITION);

  EXPECT_EQ(dts.is_enumerated_list("us-gaap:SegmentAxisChoice"), 1);
  EXPECT_EQ(dts.is_enumerated_list("us-gaap:SegmentDomain"), 0);
  EXPECT_EQ(dts.is_enumerated_list("nothing:Here"), 0);

  // Loaded once: a second call adds nothing.
  EXPECT_EQ(dts.load_enumerated_data_folder(folder.string().c_str()), 0);
  EXPECT_EQ(dts.ee_table.size(), 3u);

  EXPECT_EQ(dts.build_ee_xbrl_template(), 0);
  // ee_template is an offset read through ee_text(), so the same value after the second call shows
  // that no new text was put in its place.
  const int32_t first = dts.ee_template;
  EXPECT_EQ(dts.build_ee_xbrl_template(), 0);
  EXPECT_EQ(dts.ee_template, first);
  // Within a file the lines keep their order: SegmentAxisChoice stays ahead of Quoted.
  EXPECT_EQ(std::string(dts.ee_text(dts.ee_template)),
            "Extensible Enumerations,,,\r\n,srt:ProductChoice,,\r\n,us-gaap:SegmentAxisChoice,,\r\n"
            ",us-gaap:Quoted, Name,,\r\n");  // files in name order
}

TEST_F(DtsEnum, EarlyYearsHaveNoData) {
  dts.set_year_code(4);
  // A year without data is no failure: the call returns 0 and leaves the table empty, and a lookup
  // by name then gives ERROR_CONDITION instead of ERROR_EOD. A missing file asked for by its path
  // is a failure.
  EXPECT_EQ(dts.load_enumerated_data_folder(folder.string().c_str()), 0);
  EXPECT_TRUE(dts.ee_table.empty());
  EXPECT_EQ(dts.get_enumerated_list_domain("us-gaap:SegmentAxisChoice", nullptr, nullptr, nullptr), ERROR_CONDITION);
  EXPECT_EQ(dts.load_enumerated_data((folder / "missing.dat").string().c_str()), ERROR_FILE_EXTERNAL);
}

}  // namespace
