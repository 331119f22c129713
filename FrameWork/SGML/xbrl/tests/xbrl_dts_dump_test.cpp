// The taxonomy dumps: exact lines of calculation records (weights written
// as decimals), presentation nodes, XLink objects and definition trees,
// and nothing at all outside diagnostic mode.
#include <gtest/gtest.h>

#include <cstdio>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>

#include "FrameWork/SGML/xbrl/xbrl_dts.h"
#include "FrameWork/SGML/xbrl/xbrl_xsd_load.h"
#include "FrameWork/Support/core/app_record.h"
#include "FrameWork/Support/core/diagnostic.h"

namespace {

// Gives each test a small taxonomy, prefix t with elements A to D, and a dump file of its own in
// the temporary folder. The dump settings live in the shared application record, so SetUp saves
// that record before changing it and TearDown puts it back.
class DtsDump : public ::testing::Test {
 protected:
  void SetUp() override {
    std::memcpy(&saved, support::app(), sizeof saved);
    name = (std::filesystem::temp_directory_path() /
            (std::string("cadrel_dts_dump_") + ::testing::UnitTest::GetInstance()->current_test_info()->name()))
               .string();
    // The path has to fit fnADM: snprintf cuts a longer one, and contents() would then read a
    // different file from the one named in the record.
    std::snprintf(support::app()->fnADM, sizeof(support::app()->fnADM), "%s", name.c_str());
    support::adm_force_start();
    dts.default_xsd();
    token_entry_s ns{};
    ns.name = "t";
    ns.token = 0x60008000u;
    dts.add_token_to_entry(&dts.namespaces, &ns);
    for (const char* element : {"A", "B", "C", "D"}) {
      token_entry_s row{};
      row.name = element;
      // A becomes 0x10008000 and D 0x10008003; t() repeats this sum, so the two must change
      // together.
      row.token = 0x10008000u + static_cast<uint32_t>(element[0] - 'A');
      row.name_space = 0x60008000u;
      dts.add_token_to_entry(&dts.elements, &row);
    }
    dts.sort_token_list(&dts.elements);
    // The texts of an XLink object are offsets into this pool, while those of presentation nodes
    // are offsets into request.rel_pool.
    request.link_pool = &pool;
  }
  void TearDown() override {
    // Comes first, while the record still names this test's file.
    support::adm_hold_open(0);
    std::filesystem::remove(name);
    std::memcpy(support::app(), &saved, sizeof saved);
  }
  std::string contents() const {
    // Binary mode keeps the CR LF pairs that the tests compare; a file that cannot be opened reads
    // as an empty string.
    std::ifstream in(name, std::ios::binary);
    return std::string(std::istreambuf_iterator<char>(in), {});
  }
  static uint32_t t(char c) { return 0x10008000u + static_cast<uint32_t>(c - 'A'); }

  dll_control_s saved;
  std::string name;
  xbrl_dts dts;
  xsd_load_s request;
  xli_text_pool pool;
};

TEST_F(DtsDump, WeightTexts) {
  // A weight is held in hundredths in the low 26 bits, negative values in two's complement:
  // 0x4000000 - 50 stands for -50 and prints as -0.5, 1250 as 12.5.
  const struct {
    uint32_t word;
    const char* text;
  } cases[] = {{100, "1"}, {0x4000000u - 50, "-0.5"}, {1250, "12.5"}, {0, "0"}, {5, "0.05"},
               {0x4000000u - 100, "-1"}, {0xFC000000u | 250, "2.5"}};  // unit bits ignored
  for (const auto& c : cases) EXPECT_EQ(xbrl_dts::weight_text(c.word), c.text) << c.word;
}

TEST_F(DtsDump, CalculationRecords) {
  request.calc = {{0, t('A'), t('B'), 0, 100}, {1, t('A'), t('C'), 0, 0x4000000u - 50}, {1024, t('B'), t('D'), 0, 1250}};
  for (int i = 0; i < 3; ++i) EXPECT_EQ(dts.debug_dump_cal(&request, i), 0);
  EXPECT_EQ(contents(),
            "Element: t:A\r\n\tTable: 0\r\n\tContributing: t:B\r\n\tWeight: 1\r\n"
            "Element: t:A\r\n\tTable: 1\r\n\tContributing: t:C\r\n\tWeight: -0.5\r\n"
            "Element: t:B\r\n\tTable: 1024\r\n\tContributing: t:D\r\n\tWeight: 12.5\r\n");
}

TEST_F(DtsDump, PresentationNodesAndObjects) {
  const int32_t order = request.rel_pool.add("2.5");
  const int32_t label = request.rel_pool.add("http://www.xbrl.org/2003/role/terseLabel");
  // The fourth value is the row of the parent: -1 prints an empty parent, 0 leads to t:A. Node A
  // has offset 0 for label and order, which print as an empty label and as order 1.
  request.present = {{t('A'), 0, 3, -1, 0, 0, 0, 0, 0, 0}, {t('B'), 0, 3, 0, label, order, 0, 0, 0, 1}};
  dts.debug_dump_pre(&request, 0);
  dts.debug_dump_pre(&request, 1);
  // With a depth given, the node shrinks to one line: two tabs for 2, then name, token in
  // hexadecimal and order.
  dts.debug_dump_pre(&request, 1, 2);
  xli_object_s arc{XLI_PRESENTATION_ARC, XLI_FLAG_PROHIBITED, pool.add("a"), pool.add("b"), 0, pool.add("1"), 0, 2};
  dts.debug_dump_xlink(&request, &arc);
  xli_object_s odd{99, 0, 0, 0, 0, 0, 0, 0};
  dts.debug_dump_xlink(&request, &odd);
  EXPECT_EQ(contents(),
            "Element: t:A\r\n\tTable: 3\r\n\tParent: \r\n\tPrefered Label:\r\n\tOrder: 1\r\n\tTable ID: 3\r\n"
            "\tIndex: 0\r\n"
            "Element: t:B\r\n\tTable: 3\r\n\tParent: t:A\r\n"
            "\tPrefered Label: http://www.xbrl.org/2003/role/terseLabel\r\n\tOrder: 2.5\r\n\tTable ID: 3\r\n"
            "\tIndex: 1\r\n"
            "\t\tt:B(10008001) - 2.5\r\n"
            "Presentation Arc:\r\n\tFrom: a\r\n\tTo: b\r\n\tPresRole:\r\n\tOrder: 1\r\n\tLabel:\r\n"
            "\tPriority: 2\r\n\tFlags: 0x10000000\r\n"
            "Unknown Type 99:\r\n\tFlags: 0x00000000\r\n");
}

TEST_F(DtsDump, DefinitionTreeEndsOnCycles) {
  // A -> B -> C -> A: each record once, the walk stops where it began.
  request.def = {{0, t('B'), t('A'), 0, 3, 0}, {0, t('C'), t('B'), 0, 3, 0}, {0, t('A'), t('C'), 0, 3, 0},
                 {0, t('C'), t('D'), 0, 3, 0}};
  // D is the one concept that no record has as a child, so it heads the output. C is printed
  // twice, under D and under B, but its child A is not followed a second time.
  EXPECT_EQ(dts.definition_dump_children(&request, 0), 0);
  EXPECT_EQ(contents(), "t:D,,,\r\nt:C,t:D,,0\r\nt:A,t:C,,0\r\nt:B,t:A,,0\r\nt:C,t:B,,0\r\n");
}

TEST_F(DtsDump, NothingOutsideDiagnosticMode) {
  std::memcpy(support::app(), &saved, sizeof saved);  // diagnostic mode as it was: off
  // SetUp has already started the dump, so a file from that moment must not be taken for output of
  // the calls below.
  std::filesystem::remove(name);
  request.calc = {{0, t('A'), t('B'), 0, 100}};
  EXPECT_EQ(dts.debug_dump_cal(&request), 0);
  EXPECT_EQ(dts.debug_dump_roles(&request), 0);
  EXPECT_FALSE(std::filesystem::exists(name) && !contents().empty());
}

}  // namespace
