// The system description: its shape on this machine, megabyte texts, and the
// processor section over processors described by a table of CPUID leaves.
#include <gtest/gtest.h>

#include <array>
#include <cstring>
#include <map>
#include <string>

#include "FrameWork/Support/core/app_record.h"
#include "FrameWork/Support/core/string_pool.h"
#include "FrameWork/Support/core/sysman.h"
#include "FrameWork/Support/core/sysman_detail.h"
#include "Platform/accounts.h"
#include "Platform/system_info.h"

namespace {

using sysman::detail::append_processor_text;

// A processor described by its CPUID leaves; leaves it lacks read as zeros.
std::map<uint32_t, std::array<uint32_t, 4>> fake_leaves;

// Stands in for the processor's CPUID instruction. It looks leaves up without inserting them, and
// reports success even for a leaf that is absent, which then reads as four zeros.
bool fake_cpuid(uint32_t leaf, uint32_t registers[4]) {
  auto found = fake_leaves.find(leaf);
  for (int i = 0; i < 4; ++i) registers[i] = found == fake_leaves.end() ? 0 : found->second[static_cast<size_t>(i)];
  return true;
}

// Keeps the four characters in memory order, the way CPUID returns text in its registers. The
// argument needs at least four bytes, counting the null.
uint32_t text_word(const char* four) {
  uint32_t value;
  std::memcpy(&value, four, 4);
  return value;
}

// The text must have at least 16 characters, as shorter ones would be read past their end. The
// words fill EAX, EBX, ECX and EDX in that order.
std::array<uint32_t, 4> text_leaf(const char* sixteen) {
  return {text_word(sixteen), text_word(sixteen + 4), text_word(sixteen + 8), text_word(sixteen + 12)};
}

// Reads up to the first null from offset 0. The pool must already hold text, because a bare pool
// gives a null pointer.
std::string pool_text(xStringPool& pool) { return pool.get_string_pointer(0); }

TEST(SystemDescription, MegabyteTexts) {
  struct Case {
    uint64_t bytes;
    const char* text;
  } cases[] = {
      {17179869184ull, "16,384 MB"},
      {0, "0 MB"},
      {1048575, "0 MB"},
      {999ull * 1048576, "999 MB"},
      {1000ull * 1048576 + 5, "1,000 MB"},
      {1234567ull * 1048576, "1,234,567 MB"},
  };
  // A megabyte is 1048576 bytes and fractions are dropped, so 1048575 bytes give 0 MB. Commas
  // separate groups of three digits, which is why 999 and 1,000 are both tried.
  for (const Case& c : cases) EXPECT_EQ(c.text, sysman::detail::megabytes_text(c.bytes)) << c.bytes;
}

TEST(SystemDescription, AmdProcessorSection) {
  fake_leaves.clear();
  // The vendor name is read from EBX, EDX and ECX, while the array is in EAX, EBX, ECX, EDX order.
  // "Auth", "enti" and "cAMD" therefore stand out of sequence here.
  fake_leaves[0] = {1, text_word("Auth"), text_word("cAMD"), text_word("enti")};
  // ECX bit 7 is the SpeedStep bit that the Intel test expects to see; for this vendor it must
  // give no line. EDX bit 10 gives none either.
  fake_leaves[1] = {0, 0, (1u << 0) | (1u << 7), (1u << 0) | (1u << 26) | (1u << 10)};
  // The highest extended leaf has to reach 0x80000006, or the name and cache leaves would not
  // count as present.
  fake_leaves[0x80000000u] = {0x80000006u, 0, 0, 0};
  fake_leaves[0x80000001u] = {0, 0, 1u << 6, (1u << 31) | (1u << 26)};
  // The name spans three leaves and is padded with blanks. The trailing ones vanish before the
  // vendor, while the two leading ones remain: the expected line starts with seven blanks where a
  // bare vendor line has five.
  fake_leaves[0x80000002u] = text_leaf("  AMD Test CPU  ");
  fake_leaves[0x80000003u] = text_leaf("                ");
  fake_leaves[0x80000004u] = text_leaf("                ");
  // The L1 size in kilobytes sits in the top 8 bits of ECX, and in the next leaf the L2 size sits
  // in the upper 16 bits.
  fake_leaves[0x80000005u] = {0, 0, 64u << 24, 0};
  fake_leaves[0x80000006u] = {0, 0, 512u << 16, 0};
  xStringPool pool;
  // One speed is given for each processor, and -1 prints as unknown.
  append_processor_text(&pool, 2, {3400, -1}, fake_cpuid);
  EXPECT_EQ(
      "Processors: 2\r\n"
      "     CPU 0: ~3400MHz\r\n"
      "     CPU 1: -unknown speed-\r\n"
      "       AMD Test CPU (Authentic AMD)\r\n"
      "     L1 Cache Size: 64K\r\n"
      "     L2 Cache Size: 512K\r\n"
      "     Features:\r\n"
      "        x87 FPU on Chip\r\n"
      "        SSE2 Extensions\r\n"
      "        SSE3 Extenstions\r\n"
      "        1GB Page Support\r\n"
      "        3DNow!\r\n"
      "        SSE4A Extensions\r\n",
      pool_text(pool));
}

TEST(SystemDescription, IntelAndOtherVendors) {
  // Intel: the Intel-only bits show, no L1 line, no extended features.
  fake_leaves.clear();
  fake_leaves[0] = {1, text_word("Genu"), text_word("ntel"), text_word("ineI")};
  // Bit 7 is SpeedStep and bit 5 the virtual machine extensions. The expected text lists them in
  // that order, so lines do not follow ascending bit numbers.
  fake_leaves[1] = {0, 0, (1u << 5) | (1u << 7), 0};
  // The highest extended leaf stops short of the name leaves, so the vendor appears alone on its
  // line.
  fake_leaves[0x80000000u] = {0x80000001u, 0, 0, 0};
  // These same bits gave the SSE4A and 3DNow! lines for AMD. Here they must add nothing.
  fake_leaves[0x80000001u] = {0, 0, 1u << 6, 1u << 31};
  xStringPool intel;
  append_processor_text(&intel, 1, {-1}, fake_cpuid);
  EXPECT_EQ(
      "Processors: 1\r\n"
      "     CPU 0: -unknown speed-\r\n"
      "     Genuine Intel\r\n"
      "     Features:\r\n"
      "        Intel Enhanced SpeedStep\r\n"
      "        Virtual Machine Extensions\r\n",
      pool_text(intel));

  // Another vendor without extended leaves: its name as it comes, no features.
  fake_leaves.clear();
  // "rVe" is only three characters long, so its null becomes the fourth byte. The name ends there
  // as "OtherVe", and "ndor" is never printed.
  fake_leaves[0] = {1, text_word("Othe"), text_word("ndor"), text_word("rVe")};
  fake_leaves[1] = {0, 0, 1u << 7, 1u};
  xStringPool other;
  // The speed list is empty although one processor is counted. The missing entry prints as unknown
  // and is not read past the end.
  append_processor_text(&other, 1, {}, fake_cpuid);
  EXPECT_EQ("Processors: 1\r\n     CPU 0: -unknown speed-\r\n     OtherVe\r\n     Features:\r\n", pool_text(other));
}

TEST(SystemDescription, ThisMachine) {
  xStringPool pool;
  EXPECT_EQ(0, sysman::get_system_data(&pool));
  // A null pool is accepted and returns 0, with nothing to write to.
  EXPECT_EQ(0, sysman::get_system_data(nullptr));
  std::string text = pool_text(pool);
  std::string system, release;
  ASSERT_TRUE(platform::kernel_release(&system, &release, nullptr));
  // The expected text is put together from the platform's own answer, so the test holds on any
  // machine.
  EXPECT_NE(std::string::npos, text.find(" (" + system + " " + release + ")\r\n"));
  const char* headings[] = {"\r\nApplication:\r\n", "\r\n     Control (dc->flags): 0x", "\r\n     Working Path: ",
                            "\r\n     Enterprise Path: ", "\r\nMemory:\r\n     Physical Memory: ",
                            "\r\n     Page File Available: ", "\r\nProcessors: "};
  size_t last = 0;
  for (const char* heading : headings) {
    // Each search starts where the previous heading was found, so the headings must come in this
    // order as well as be present. One that is missing leaves the starting point alone, and the
    // rest are still checked.
    size_t at = text.find(heading, last);
    EXPECT_NE(std::string::npos, at) << heading;
    if (at != std::string::npos) last = at;
  }
  bool root = platform::effective_user_id() == 0;
  EXPECT_NE(std::string::npos,
            text.find(root ? "     Running as administrator: Yes" : "     Running as administrator: No\r\n"));
  // Every line ends with CR LF.
  EXPECT_EQ("\r\n", text.substr(text.size() - 2));
  EXPECT_EQ(std::string::npos, text.find("\n\n"));
  for (size_t at = text.find('\n'); at != std::string::npos; at = text.find('\n', at + 1)) ASSERT_EQ('\r', text[at - 1]);
}

// The feature bits the CRC and AES code ask for agree with the compiler's
// own reading of the processor.
TEST(SystemDescription, ProcessorFeaturesAgreeWithTheCompilersReading) {
  struct row {
    uint32_t bits;
    bool expected;
  } rows[] = {
      {platform::CPU_PCLMUL, __builtin_cpu_supports("pclmul") != 0},
      {platform::CPU_SSE4_1, __builtin_cpu_supports("sse4.1") != 0},
      {platform::CPU_AES, __builtin_cpu_supports("aes") != 0},
      {platform::CPU_PCLMUL | platform::CPU_SSE4_1,
       __builtin_cpu_supports("pclmul") != 0 && __builtin_cpu_supports("sse4.1") != 0},
  };
  // The row with two bits expects true only if the processor has both features, so a test for any
  // one bit would not do.
  for (const row& r : rows) EXPECT_EQ(platform::processor_reports(r.bits), r.expected) << r.bits;
}

TEST(SystemDescription, RecordFlagsAndFolders) {
  dll_control_s* record = new dll_control_s();
  dll_control_s* previous = support::app();
  record->cs_size = APP_RECORD_SIZE;
  // Bits are set in the upper half as well, so printing only 32 bits of the flags would fail the
  // check below.
  record->flags = 0x1234000000004000ull;
  support::get_os_version(record);
  std::strcpy(record->tmp_path, "/tmp/cadrel/");
  std::strcpy(record->ini_name, "Cadrel.ini");
  support::set_app_record(record);
  xStringPool pool;
  sysman::get_system_data(&pool);
  // The former record goes back before the delete, or app() would be left pointing at freed
  // memory. The text is already in the pool, so it can still be checked afterwards.
  support::set_app_record(previous);
  delete record;
  std::string text = pool_text(pool);
  EXPECT_NE(std::string::npos, text.find("Application:\r\n    AEV: Set\r\n     Platform: "));
  EXPECT_NE(std::string::npos, text.find("     Control (dc->flags): 0x1234000000004000\r\n"));
  EXPECT_NE(std::string::npos, text.find("     Temp Path: /tmp/cadrel/\r\n"));
  EXPECT_NE(std::string::npos, text.find("     Master INI Name: Cadrel.ini\r\n"));
  // Administrator and elevation both follow the effective user.
  EXPECT_NE(std::string::npos, text.find(platform::effective_user_id() == 0
                                             ? "     Running as administrator: Yes (UAC Elevated)\r\n"
                                             : "     Running as administrator: No\r\n"));
}

}  // namespace
