// The family's clipboard blocks byte for byte, their readers on blocks of
// any origin, and posting and reading them through the clipboard.
#include <gtest/gtest.h>

#include <cstring>
#include <string>

#include "FrameWork/Support/core/app_record.h"
#include "FrameWork/Support/core/result_codes.h"
#include "FrameWork/Support/ui/clipboard.h"
#include "FrameWork/Support/ui/clipboard_detail.h"
#include "Platform/user_interface.h"

using namespace clipboard_detail;

namespace {

// The result of a refused block. The top bit is set, so as an int it is negative: 0x80000002
// becomes -2147483646.
constexpr int BAD_BLOCK = static_cast<int>(0x80000002u);

// The block sample_record must produce. Values start at column 20 of their line, and a CR precedes
// the closing NUL. The flags line is written even for zero, while Word A, which is zero, and the
// null strings B to D get no line. The NUL is appended separately because a std::string built from
// a literal stops at the first one.
const std::string sample_block = std::string(
                                     "Quorvane Clipboard Control 1.0"
                                     "\rOperation Type:     0x00000004"
                                     "\rApplication Name:   A"
                                     "\rPlatform Code:      x64"
                                     "\rControl Flags:      0x00000000"
                                     "\rControl String A:   "
                                     "\rControl Word B:     0x00000007"
                                     "\r") +
                                 '\0';

// The record keeps the pointer to the caller's buffer, which must outlive it. An empty string
// still gets a line, unlike a null one. The platform stays blank here, yet the block says x64: the
// writer supplies it.
cb_control_s sample_record(char* empty) {
  cb_control_s r{};
  r.type = 4;
  std::strcpy(r.app_name, "A");
  r.strings[0] = empty;
  r.words[1] = 7;
  return r;
}

// A target whose fields start with known marks, so a test can tell a field that was read from one
// left alone. The record points into the object's own a and b, so a copy would still write to the
// first object's buffers.
struct reader {
  char a[32] = "unchanged", b[32] = "unchanged";
  cb_control_s record{};
  reader() {
    record.type = CB_NO_TYPE;
    record.strings[0] = a;
    record.strings[1] = b;
  }
  // The length is passed explicitly, so blocks without a NUL and blocks with data behind the NUL
  // can both be tested. The sizes are the capacities of the four string buffers, in bytes.
  int read(const std::string& block, block_kind kind = BLOCK_CONTROL, const int32_t* sizes = nullptr) {
    return read_control_block(kind, block.data(), block.size(), &record, sizes);
  }
};

}  // namespace

TEST(ClipboardBlocks, ControlBlockIsWrittenByteForByte) {
  char empty[1] = "";
  cb_control_s r = sample_record(empty);
  EXPECT_EQ(write_control_block(BLOCK_CONTROL, &r), sample_block);

  // Every line, the source file and the data after the NUL.
  char s[4][8] = {"a", "b", "c", "d"};
  // Index 2 stays null, so the block has lines A, B and D but no C: the letter follows the index,
  // not the count of strings present.
  r.strings[1] = s[1];
  r.strings[3] = s[3];
  std::strcpy(r.source, "/tmp/f.htm");
  r.flags = 0x10;
  r.data_size = 3;
  // The cast is needed because the field is a non-const pointer. The three bytes follow the
  // block's NUL without a terminator of their own, so a reader depends on the size line.
  r.data = const_cast<char*>("xyz");
  std::string exchange = write_control_block(BLOCK_EXCHANGE, &r);
  EXPECT_EQ(exchange, std::string("Quorvane Exchange Control 1.0"
                                  "\rOperation Type:     0x00000004"
                                  "\rApplication Name:   A"
                                  "\rPlatform Code:      x64"
                                  "\rBase Source File:   /tmp/f.htm"
                                  "\rExchange Flags:      0x00000010"
                                  "\rExchange String A:   "
                                  "\rExchange String B:   b"
                                  "\rExchange String D:   d"
                                  "\rExchange Word B:     0x00000007"
                                  "\rExchange Data Size:  0x00000003"
                                  "\r") +
                          '\0' + "xyz");

  // The delay block has no platform line and no CR before its NUL, unlike the other two kinds.
  // Type 17 appears as 0x00000011.
  cb_delaycon_s delay{};
  delay.type = 17;
  std::strcpy(delay.app_name, "App");
  EXPECT_EQ(write_delay_block(&delay),
            std::string("QVX Delay Control 1.0\rOperation Type:     0x00000011\rApplication Name:   App") + '\0');
}

TEST(ClipboardBlocks, ControlBlockReadsBack) {
  reader r;
  r.record.platform[0] = 0;
  ASSERT_EQ(r.read(sample_block), 0);
  EXPECT_EQ(r.record.type, 4);
  EXPECT_STREQ(r.record.app_name, "A");
  EXPECT_STREQ(r.record.platform, "x64");
  EXPECT_STREQ(r.a, "");
  // The block has no line for string B, so its buffer must keep the mark.
  EXPECT_STREQ(r.b, "unchanged");
  EXPECT_EQ(r.record.words[0], 0u);
  EXPECT_EQ(r.record.words[1], 7u);

  // Other order, extra blanks and LF line ends read the same.
  reader other;
  // The value 7 has no 0x prefix and is accepted as it stands. Leading blank lines, blanks around
  // the key and a blank before the colon are skipped.
  ASSERT_EQ(other.read(std::string("\n\nQuorvane Clipboard Control 1.0\n  Control Word B :\t 7  \n"
                                   "Application Name:A\r\nOperation Type:0x4\n") +
                       '\0'),
            0);
  EXPECT_EQ(other.record.type, 4);
  EXPECT_STREQ(other.record.app_name, "A");
  EXPECT_EQ(other.record.words[1], 7u);
}

TEST(ClipboardBlocks, ForeignAndDamagedBlocks) {
  // The header must match exactly, in version and in case, or the block is refused. After a good
  // header a bad line costs just its own field: the read returns 0 and the other lines count. For
  // example 0x100000000 needs 33 bits, so Word A stays 0 while type 2 is taken.
  struct {
    std::string block;
    int result;
    int type;
  } cases[] = {
      {"Quorvane Clipboard Control 1.1\rOperation Type: 0x4", BAD_BLOCK, CB_NO_TYPE},
      {"quorvane Clipboard Control 1.0\rOperation Type: 0x4", BAD_BLOCK, CB_NO_TYPE},
      {"", BAD_BLOCK, CB_NO_TYPE},
      {"Quorvane Clipboard Control 1.0\rOperation Type: 0x1FF", 0, CB_NO_TYPE},  // above 255: ignored
      {"Quorvane Clipboard Control 1.0\rOperation Type: 12z", 0, CB_NO_TYPE},    // not hexadecimal
      {"Quorvane Clipboard Control 1.0\rOperation Type: 0x1A", 0, 0x1A},         // no NUL at all
      {"Quorvane Clipboard Control 1.0\rOperation Type: 0x2\rControl Word A: 0x100000000", 0, 2},
      {"Quorvane Clipboard Control 1.0\rOperation Type", 0, CB_NO_TYPE},  // a key without a value
  };
  for (auto& c : cases) {
    reader r;
    EXPECT_EQ(r.read(c.block), c.result) << c.block;
    EXPECT_EQ(r.record.type, c.type) << c.block;
    EXPECT_EQ(r.record.words[0], 0u) << c.block;
  }

  // A data part shorter than its size is refused; an exact one is copied.
  std::string head = std::string("Quorvane Clipboard Control 1.0\rControl Data Size:  0x00000004\r") + '\0';
  // The dashes show what was written: nothing for three bytes where four are announced, then
  // exactly four. The fifth byte is still a dash, so no NUL is added after the data.
  char data[8] = "-------";
  reader r;
  r.record.data = data;
  EXPECT_EQ(r.read(head + "abc"), BAD_BLOCK);
  EXPECT_STREQ(data, "-------");
  EXPECT_EQ(r.read(head + "abcd"), 0);
  EXPECT_STREQ(data, "abcd---");
  // Taken as a signed int this size is -1, which would pass a plain "larger than what is left"
  // test. It must be refused with just two bytes present.
  reader huge;
  huge.record.data = data;
  EXPECT_EQ(huge.read(std::string("Quorvane Clipboard Control 1.0\rControl Data Size: 0xFFFFFFFF\r") + '\0' + "ab"),
            BAD_BLOCK);

  // Texts are cut to their fields.
  reader longs;
  // 300 characters are cut to 255 plus the NUL, and the platform code to seven plus the NUL.
  std::string long_name(300, 'n');
  ASSERT_EQ(longs.read("Quorvane Clipboard Control 1.0\rApplication Name: " + long_name + "\rPlatform Code: x64-long"),
            0);
  EXPECT_EQ(std::strlen(longs.record.app_name), 255u);
  EXPECT_STREQ(longs.record.platform, "x64-lon");
}

TEST(ClipboardBlocks, ExchangeStringsAreTakenWholeOrNotAtAll) {
  std::string block = "Quorvane Exchange Control 1.0\rExchange String A: 0123456789\rExchange String B: 0123456789";
  // Ten characters need eleven bytes with the NUL. A size of 10 therefore leaves string A
  // untouched, and 11 takes string B whole.
  const int32_t sizes[4] = {10, 11, 0, 0};
  reader r;
  ASSERT_EQ(r.read(block, BLOCK_EXCHANGE, sizes), 0);
  EXPECT_STREQ(r.a, "unchanged");
  EXPECT_STREQ(r.b, "0123456789");
  // Control strings are cut instead.
  reader c;
  // Five bytes hold four characters and the NUL, so the text becomes "0123".
  const int32_t control_sizes[4] = {5, 0, 0, 0};
  ASSERT_EQ(c.read("Quorvane Clipboard Control 1.0\rControl String A: 0123456789", BLOCK_CONTROL, control_sizes), 0);
  EXPECT_STREQ(c.a, "0123");
}

TEST(ClipboardBlocks, RecordsArePreparedAndPlatformsChecked) {
  // The platform check below raises a message box. Its count and text are read back through the
  // same platform layer.
  platform::ui_set_quiet(true);
  std::snprintf(support::app()->app_name, sizeof support::app()->app_name, "%s", "Cadrel Test");
  cb_control_s r;
  // The junk fill proves that setup_control sets the fields itself: strings[0] could not be null
  // by chance.
  std::memset(&r, 0x55, sizeof r);
  clipboard::setup_control(&r, 12, "/tmp/table.htm");
  EXPECT_EQ(r.type, 12);
  EXPECT_STREQ(r.app_name, "Cadrel Test");
  EXPECT_STREQ(r.source, "/tmp/table.htm");
  EXPECT_STREQ(r.platform, "x64");
  EXPECT_EQ(r.strings[0], nullptr);
  EXPECT_EQ(clipboard::check_control_platform(&r), 0);

  // A record without a platform code is taken for x86. The check writes that into the record,
  // refuses it and shows one box.
  r.platform[0] = 0;
  uint64_t boxes = platform::ui_box_count();
  EXPECT_EQ(clipboard::check_control_platform(&r), static_cast<int>(0x82100000u));
  EXPECT_STREQ(r.platform, "x86");
  EXPECT_EQ(platform::ui_box_count(), boxes + 1);
  EXPECT_NE(platform::ui_last_box_text().find("not compatible between 32/64 platforms"), std::string::npos);

  char text[256];
  clipboard::get_object_description(12, text);
  EXPECT_STREQ(text, "Table");
  clipboard::get_object_description(26, text);
  EXPECT_STREQ(text, "VTQ Engram");
  // The buffer still holds the previous description, so the empty result shows that a type without
  // one clears it.
  clipboard::get_object_description(255, text);
  EXPECT_STREQ(text, "");
  platform::ui_set_quiet(false);
}

TEST(ClipboardBlocks, PostedBlocksAreReadFromTheClipboard) {
  ASSERT_EQ(clipboard::register_formats(), 0);
  char empty[1] = "";
  cb_control_s control = sample_record(empty);
  control.data_size = 4;
  control.data = const_cast<char*>("DATA");
  cb_delaycon_s delay{};
  clipboard::setup_delay_control(&delay, 17, "/tmp/src.png");
  cb_object_s objects[2]{};
  objects[1].file_type = 12295;
  {
    // There is no close here: the end of the scope must free the clipboard before the static
    // readers below can open it.
    clipboard writer;
    ASSERT_EQ(writer.create_new(nullptr), 0);
    ASSERT_EQ(writer.post_control(&control), 0);
    ASSERT_EQ(writer.post_exchange(&control), 0);
    ASSERT_EQ(writer.post_delay_control(&delay), 0);
    ASSERT_EQ(writer.post_object_records(objects, 2), 0);
  }
  EXPECT_TRUE(clipboard::control_available());
  EXPECT_TRUE(clipboard::exchange_available());
  EXPECT_TRUE(clipboard::delay_available());

  int size = 0;
  // The size received is that of the data part, the four bytes of "DATA".
  EXPECT_EQ(clipboard::get_control_type(&size), 4);
  EXPECT_EQ(size, 4);
  EXPECT_EQ(clipboard::get_exchange_type(&size), 4);
  EXPECT_EQ(clipboard::get_delay_control_type(), 17);
  char source[8];
  EXPECT_EQ(clipboard::get_delay_control_type(), 17);
  EXPECT_EQ(clipboard::get_control_source(source, sizeof source), 4);
  EXPECT_STREQ(source, "");

  clipboard object;
  char a[16] = "x", data[8] = {};
  cb_control_s read{};
  read.strings[0] = a;
  read.data = data;
  // A successful read leaves the clipboard open in this object. The delay block is read in the
  // same session, and close must come before another object empties the clipboard.
  ASSERT_EQ(object.get_control(&read, nullptr), 0);
  EXPECT_EQ(object.is_clipboard_open(), 1);
  EXPECT_EQ(read.type, 4);
  EXPECT_STREQ(a, "");
  EXPECT_EQ(read.data_size, 4);
  EXPECT_STREQ(data, "DATA");
  cb_delaycon_s delay_read{};
  ASSERT_EQ(object.get_delay_control(&delay_read), 0);
  EXPECT_EQ(delay_read.type, 17);
  EXPECT_STREQ(delay_read.source, "/tmp/src.png");
  object.close();

  // Not on the clipboard: ERROR_SOFT and the record untouched.
  clipboard eraser;
  // Creating a new clipboard and closing it without a post leaves it empty.
  eraser.create_new(nullptr);
  eraser.close();
  // The 99 marks the record, so a failed read that touched it would show.
  read.type = 99;
  EXPECT_EQ(object.get_control(&read, nullptr), ERROR_SOFT);
  EXPECT_EQ(read.type, 99);
  EXPECT_EQ(clipboard::get_control_type(nullptr), ERROR_SOFT);
}
