// The diagnostic file: naming and emptying, lines and their exact texts,
// hex dumps, decoded window messages and metafile records, status-bar notes
// sent to the frame, and silence outside diagnostic mode.
#include "FrameWork/Support/core/diagnostic.h"

#include <gtest/gtest.h>

#include <cstdio>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>
#include <vector>

#include "FrameWork/Support/core/app_record.h"
#include "FrameWork/Support/core/diagnostic_tables.h"
#include "FrameWork/Support/core/result_codes.h"
#include "FrameWork/Support/core/tests/test_support.h"
#include "FrameWork/Support/strings/xstring_hex.h"
#include "Platform/module_path.h"
#include "Platform/message_bus.h"

namespace {

class DiagnosticTest : public ::testing::Test {
 protected:
  void SetUp() override {
    std::memcpy(&saved, support::app(), sizeof saved);
    name = platform::temp_folder() + "diag_test_" + ::testing::UnitTest::GetInstance()->current_test_info()->name();
    std::snprintf(support::app()->fnADM, sizeof(support::app()->fnADM), "%s", name.c_str());
    support::adm_force_start();
  }
  void TearDown() override {
    support::adm_hold_open(0);
    std::filesystem::remove(name);
    std::memcpy(support::app(), &saved, sizeof saved);
  }
  std::string contents() const {
    std::ifstream in(name, std::ios::binary);
    return std::string(std::istreambuf_iterator<char>(in), {});
  }

  dll_control_s saved;
  std::string name;
};

TEST_F(DiagnosticTest, StartsEmptyInThePrivateTemporaryFolder) {
  std::ofstream(name) << "old run";
  support::adm_create();
  EXPECT_EQ(contents(), "");
  EXPECT_EQ(support::app()->hfADM, INVALID_HANDLE_VALUE);
  // Without a name the file is "qvx.log" in the user's private folder.
  support::app()->fnADM[0] = 0;
  support::adm_create();
  EXPECT_EQ(std::string(support::app()->fnADM), platform::temp_folder() + "qvx.log");
  std::filesystem::remove(support::app()->fnADM);
}

TEST_F(DiagnosticTest, LinesEndWithCrLfAndControlsAreMasked) {
  EXPECT_EQ(support::adm_message("first"), 0);
  EXPECT_EQ(support::adm_printf("n=%d %s", 7, "x"), 0);
  EXPECT_EQ(support::adm_printf_nc("a\tb\nc\x01" "d"), 0);
  EXPECT_EQ(support::adm_message(nullptr), 0);
  EXPECT_EQ(contents(), "first\r\nn=7 x\r\na\tb.c.d\r\n\r\n");
}

TEST_F(DiagnosticTest, HoldOpenKeepsTheHandleUntilReleased) {
  support::adm_hold_open(1);
  support::adm_message("one");
  EXPECT_NE(support::app()->hfADM, INVALID_HANDLE_VALUE);
  support::adm_message("two");
  support::adm_hold_open(0);
  EXPECT_EQ(support::app()->hfADM, INVALID_HANDLE_VALUE);
  EXPECT_EQ(contents(), "one\r\ntwo\r\n");
}

TEST_F(DiagnosticTest, OffDoesNothingAndUnopenableFileFails) {
  support::app()->adm_flag = 0;
  EXPECT_EQ(support::adm_message("x"), 0);
  EXPECT_EQ(support::adm_printf("x"), 0);
  EXPECT_EQ(support::adm_dump_buffer("t", "abc", 3, 0), 0);
  EXPECT_EQ(contents(), "");
  support::app()->adm_flag = 1;
  std::snprintf(support::app()->fnADM, sizeof(support::app()->fnADM), "/nonexistent-folder/x.log");
  box_counter boxes;
  support::app()->dev_flag = 0;
  EXPECT_EQ(support::adm_message("x"), ERROR_FILE_INTERNAL);
  EXPECT_EQ(boxes.count(), 0u);
  support::app()->dev_flag = 1;
  EXPECT_EQ(support::adm_message("x"), ERROR_FILE_INTERNAL);
  EXPECT_EQ(boxes.count(), 1u);
}

TEST_F(DiagnosticTest, DumpBufferIndentsPastTheTitle) {
  const char data[] = "ABCDEFGHIJKLMNOPQ\x01";
  support::adm_dump_buffer("  Title", data, 18, xString::HD_16_TEXT | xString::HD_ADD_LF);
  EXPECT_EQ(contents(),
            "  Title\r\n"
            "          0000: 41 42 43 44 45 46 47 48 49 4A 4B 4C 4D 4E 4F 50  ABCDEFGHIJKLMNOP\r\n"
            "          0010: 51 01                                            Q.\r\n");
}

TEST_F(DiagnosticTest, DumpBufferStopsAt512Bytes) {
  std::vector<char> data(600, 'z');
  support::adm_dump_buffer("T", data.data(), 600);
  std::string text = contents();
  EXPECT_NE(text.find("01F0: "), std::string::npos);
  EXPECT_EQ(text.find("0200: "), std::string::npos);
}

TEST_F(DiagnosticTest, WindowMessagesByName) {
  struct message_record {
    HWND hwnd;
    UINT message;
    WPARAM wParam;
    LPARAM lParam;
    DWORD time;
    int32_t x, y;
  } record{reinterpret_cast<HWND>(0x1234), 0x100, 0x41, 0x1E0001, 99, 5, 6};
  HWND window = reinterpret_cast<HWND>(0x10000ABCDull);
  support::adm_dump_message("Edit", window, 0x0F, 0x12345678, 0x9ABCDEF0);
  support::adm_dump_message("Frame", window, 0x910, 0, 0);
  support::adm_dump_message("X", window, 0x7777, 0, 0);
  std::string fixed = contents();
  EXPECT_EQ(fixed,
            "Message Edit                    : 0000ABCD -> WM_PAINT                     1234 5678 : 9ABC DEF0 : \r\n"
            "Message Frame                   : 0000ABCD -> WM_GET_WINDOW_CLASS          0000 0000 : 0000 0000 : \r\n"
            "Message X                       : 0000ABCD -> WM_7777                      0000 0000 : 0000 0000 : \r\n");
  // The message record behind WM_GETDLGCODE is described after the fields.
  support::adm_dump_message("Dlg", window, 0x87, 0, reinterpret_cast<LPARAM>(&record));
  std::string line = contents().substr(fixed.size());
  EXPECT_EQ(line.rfind("Message Dlg                     : 0000ABCD -> WM_GETDLGCODE                0000 0000 : ", 0), 0u);
  EXPECT_EQ(line.substr(line.size() - 79), " : MSG: hwnd=00001234 msg=0100 wParam=00000041 lParam=001E0001 pt=5/6 time=99\r\n");
}

TEST(WindowMessageName, TableCases) {
  struct {
    UINT message;
    const char* name;
  } cases[] = {{0x0000, "WM_NULL"}, {0x0109, "WM_KEYLAST"}, {0x0400, "WM_USER"}, {0x038F, "WM_PENWINLAST"},
               {0x092C, "WM_POST_MESSAGE_BOX_FOR_THREAD"}, {0x0AA2, "WM_SET_CALLER_NOFIFY"},
               {0x0004, "WM_0004"}, {0xC123, "WM_C123"}};
  char scratch[16];
  for (const auto& c : cases) EXPECT_STREQ(support::window_message_name(c.message, scratch), c.name) << c.message;
}

// Every code with a name gives it whole (the table's first code, its last
// and every one between), and every other code its number.
TEST(WindowMessageName, EveryNamedCodeGivesItsWholeName) {
  char scratch[16];
  int named = 0;
  const char* previous = nullptr;
  for (UINT message = 0; message <= 0xFFFF; ++message) {
    const char* name = support::window_message_name(message, scratch);
    char number[16];
    std::snprintf(number, sizeof number, "WM_%04X", message);
    if (name == scratch) {
      EXPECT_STREQ(name, number);
      continue;
    }
    ++named;
    ASSERT_EQ(std::string(name).rfind("WM_", 0), 0u) << message << " " << name;
    EXPECT_NE(name, previous) << message;
    EXPECT_GT(std::strlen(name), 3u) << message;
    previous = name;
  }
  EXPECT_EQ(named, diagnostic_tables::window_message_count());
  EXPECT_EQ(diagnostic_tables::window_message_text(0x10000), nullptr);
  EXPECT_EQ(diagnostic_tables::window_message_text(0xFFFFFFFFu), nullptr);
}

// A record built of 32-bit words, the head filled in from its type.
std::vector<uint32_t> record(uint32_t type, std::vector<uint32_t> words) {
  words.insert(words.begin(), {type, static_cast<uint32_t>((words.size() + 2) * 4)});
  return words;
}
const ENHMETARECORD* as_record(const std::vector<uint32_t>& words) {
  return reinterpret_cast<const ENHMETARECORD*>(words.data());
}

TEST_F(DiagnosticTest, MetafileRecords) {
  struct {
    std::vector<uint32_t> words;
    const char* line;
  } cases[] = {
      {record(17, {8}), "0001: P EMR_SETMAPMODE\r\n\tMode: MM_ANISOTROPIC"},
      {record(18, {1}), "0001: P EMR_SETBKMODE\r\n\tMode: TRANSPARENT"},
      {record(20, {16}), "0001: P EMR_SETROP2\r\n\tMode: R2_WHITE"},
      {record(22, {1 | 6 | 24 | 256}), "0001: P EMR_SETTEXTALIGN\r\n\tMode: TA_UPDATECP | TA_CENTER | TA_BASELINE | TA_RTLREADING"},
      {record(22, {2 | 8}), "0001: P EMR_SETTEXTALIGN\r\n\tMode: TA_NOUPDATECP | TA_RIGHT | TA_BOTTOM"},
      {record(24, {0xFF00}), "0001: P EMR_SETTEXTCOLOR\r\n\tC: 0x0000FF00"},
      {record(37, {0x80000007}), "0001: P EMR_SELECTOBJECT\r\n\tID: 0x80000007"},
      {record(39, {3, 2, 0xFF, 5}), "0001: P EMR_CREATEBRUSHINDIRECT\r\n\tID: 0x00000003\r\n\tType: BS_HATCHED\r\n\tC: 0x000000FF\r\n\tHatch: 0x00000005"},
      {record(53, {uint32_t(-3), 4, 0x10, 1}), "0001: P EMR_EXTFLOODFILL\r\n\tPT: (-3, 4)\r\n\tC: 0x00000010\r\n\tMode: FLOODFILLSURFACE"},
      {record(98, {2}), "0001: P EMR_SETICMMODE\r\n\tMode: ICM_ON"},
      {record(115, {8}), "0001: P EMR_SETLAYOUT\r\n\tMode: LAYOUT_BITMAPORIENTATIONPRESERVED"},
      {record(106, {}), "0001: P EMR_RESERVED_106"},
      {record(14, {0, 0, 0}), "0001: P EMR_EOF"},
      {record(69, {}), "0001: P "},
      {record(500, {}), "0001: P "},
      // A record cut short shows its name only.
      {{39, 12, 3}, "0001: P EMR_CREATEBRUSHINDIRECT"},
  };
  for (const auto& c : cases) {
    support::adm_create();
    support::dump_meta_record(as_record(c.words), 1, 0);
    EXPECT_EQ(contents(), std::string(c.line) + "\r\n") << c.line;
  }
}

TEST_F(DiagnosticTest, MetafileCommentAndPolygonAndClipRegion) {
  std::vector<uint32_t> comment = record(70, {6, 0, 0});
  std::memcpy(&comment[3], "ab\x01\xF0yz", 6);
  support::dump_meta_record(as_record(comment), 12, 1);
  std::vector<uint32_t> polygon = record(86, {0, 0, 0, 0, 2, 0x00020001, 0xFFFF0003});
  support::dump_meta_record(as_record(polygon), 13, 0);
  std::vector<uint32_t> region = record(75, {48, 5, 32, 1, 1, 16, 0, 0, 10, 10, 1, 2, 3, 4});
  support::dump_meta_record(as_record(region), 14, 0);
  EXPECT_EQ(contents(),
            "0012: S EMR_GDICOMMENT\r\n\tSize: 6\r\n\tab..yz\r\n"
            "0013: P EMR_POLYGON16\r\n\tX:1\tY:2\r\n\tX:3\tY:-1\r\n"
            "0014: P EMR_EXTSELECTCLIPRGN\r\n\tMode: RGN_COPY\r\n\tSize: 48\r\n"
            "\tL:0\tT:0\tR:10\tB:10 (Bounds)\r\n\tL:1\tT:2\tR:3\tB:4\r\n");
}

TEST_F(DiagnosticTest, MetafileTextOutAndBitBlt) {
  // EMR_EXTTEXTOUTW: bounds, mode, scales, then the text record at 36.
  std::vector<uint32_t> text = record(84, {0, 0, 0, 0, 1, 0, 0, 10, 20, 3, 76, 0, 0, 0, 0, 0, 0, 0x00420041, 0x263A});
  support::dump_meta_record(as_record(text), 1, 0);
  std::vector<uint32_t> blt(25 + 4, 0);
  blt[0] = 76;
  blt[1] = static_cast<uint32_t>(blt.size() * 4);
  blt[6] = 1, blt[7] = 2, blt[8] = 30, blt[9] = 40, blt[10] = 0xCC0020, blt[11] = 5, blt[12] = 6;
  float one = 1.0f;
  std::memcpy(&blt[13], &one, 4);
  std::memcpy(&blt[16], &one, 4);
  blt[21] = 100, blt[22] = 16;  // bitmap info at byte 100, 16 bytes
  blt[26] = 8, blt[27] = 4, blt[28] = 0x00180001;
  support::dump_meta_record(as_record(blt), 2, 0);
  blt[21] = 0;
  support::dump_meta_record(as_record(blt), 3, 0);
  EXPECT_EQ(contents(),
            "0001: P EMR_EXTTEXTOUTW\r\n\tX=10 Y=20 :AB?:\r\n\tHex: 41423F\r\n"
            "0002: P EMR_BITBLT\r\n\tX: 1\tY: 2\tW: 30\tH: 40 to X: 5\tY: 6 SRCCOPY\r\n"
            "\tTransform: 1[1.000000 0.000000] 2[0.000000 1.000000] | x:0.000000 y:0.000000\r\n"
            "\tSource: W:8 H:4 Col:RGB Bits:24\r\n"
            "0003: P EMR_BITBLT\r\n\tX: 1\tY: 2\tW: 30\tH: 40 to X: 5\tY: 6 SRCCOPY\r\n"
            "\tTransform: 1[1.000000 0.000000] 2[0.000000 1.000000] | x:0.000000 y:0.000000\r\n"
            "\tNo Bitmap Info\r\n");
}

struct sent_message {
  HWND window;
  UINT message;
  WPARAM wParam;
  std::string text;
};
std::vector<sent_message> sent;
LRESULT capture(HWND window, UINT message, WPARAM wParam, LPARAM lParam, bool) {
  sent.push_back({window, message, wParam, reinterpret_cast<const char*>(lParam)});
  return 0x20000000;
}

TEST_F(DiagnosticTest, StatusBarTextGoesToTheFrame) {
  // With no window layer the note is simply not handled.
  EXPECT_EQ(support::sb_printf("lost %d", 1), 0);
  sent.clear();
  platform::message_handler old = platform::set_message_handler(capture);
  support::app()->hwFrame = reinterpret_cast<HWND>(0x42);
  support::sb_printf("Line %d", 3);
  support::sb_printf_nc("a\r\nb\tc");
  support::app()->adm_flag = 0;
  support::sb_printf("not sent");
  platform::set_message_handler(old);
  ASSERT_EQ(sent.size(), 2u);
  EXPECT_EQ(sent[0].window, reinterpret_cast<HWND>(0x42));
  EXPECT_EQ(sent[0].message, 0xA0Cu);
  EXPECT_EQ(sent[0].wParam, 0u);
  EXPECT_EQ(sent[0].text, "Line 3");
  EXPECT_EQ(sent[1].text, "a..b\tc");
}

}  // namespace
