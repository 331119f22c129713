// The engine's messages: their texts and levels, placement on output
// characters and the move by the range's first line, the record-stream file
// read back byte for byte, the text file, the information-pane log and the
// diagnostic dumps.
#include <gtest/gtest.h>

#include <cstdint>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>
#include <vector>

#include "FrameWork/Format/reformat/reformat.h"
#include "FrameWork/Format/reformat/tests/reformat_writer_fixture.h"
#include "FrameWork/InfoView/log/info_view_log.h"
#include "FrameWork/Support/core/app_record.h"
#include "FrameWork/Support/core/diagnostic.h"
#include "FrameWork/Support/files/file_io.h"
#include "FrameWork/Support/files/output_stream.h"
#include "Platform/module_path.h"

namespace {

// Opened in binary mode, so carriage returns and zero bytes arrive exactly as stored. A file that
// cannot be opened gives an empty string, which the callers then notice by its size or text.
std::string read_file(const std::string& name) {
  std::ifstream in(name, std::ios::binary);
  return std::string(std::istreambuf_iterator<char>(in), {});
}

// Puts four bytes together with the lowest one first, whatever the byte order of the machine. The
// cast to unsigned char matters: a byte such as 0xAE would otherwise be sign-extended where char
// is signed and would set the upper bits. The caller makes sure that at + 4 bytes exist.
uint32_t u32(const std::string& bytes, size_t at) {
  uint32_t value = 0;
  for (int b = 0; b < 4; ++b) value |= uint32_t(static_cast<unsigned char>(bytes[at + b])) << (8 * b);
  return value;
}

// The inverse of u32: 25 gives the bytes 19 00 00 00. Expected blocks are built with it, so they
// can be compared with the file as plain strings.
std::string le(uint32_t value) {
  std::string bytes;
  for (int b = 0; b < 4; ++b) bytes.push_back(static_cast<char>((value >> (8 * b)) & 0xFF));
  return bytes;
}

// One message block of a record, as the record-stream reader expects it.
std::string block(const std::string& text, int column, int level) {
  // The 17 counts the four 4-byte fields and the zero byte after the text, so "unplaced" with its
  // 8 characters gives a length of 25. A column of -1 is written as FFFFFFFF, and the level shares
  // its field with the bit 0x40000.
  return le(uint32_t(text.size() + 17)) + le(0xAE000000u) + le(uint32_t(column)) + le(uint32_t(level) | 0x40000u) +
         text + std::string(1, '\0');
}

struct stream_record {
  std::string text;
  std::string data;
};

// The records after the 148-byte header: text length, word count and data
// length, then the text, the words and the data.
std::vector<stream_record> read_records(const std::string& bytes) {
  std::vector<stream_record> records;
  size_t at = QVX_HEADER_SIZE;
  // A record starts with three 4-byte numbers, so fewer than 12 remaining bytes end the loop and
  // are ignored.
  while (at + 12 <= bytes.size()) {
    const uint32_t text = u32(bytes, at), words = u32(bytes, at + 4), data = u32(bytes, at + 8);
    at += 12;
    stream_record record;
    record.text = bytes.substr(at, text);
    // The words are skipped, at 4 bytes each. If the lengths point past the end of the file here,
    // the next substr throws and the test fails, while data that is merely cut short comes back
    // shorter than announced.
    at += text + 4 * size_t(words);
    record.data = bytes.substr(at, data);
    at += data;
    records.push_back(record);
  }
  return records;
}

class Messages : public ReformatWriterFixture {
 protected:
  void TearDown() override {
    // A name may be listed twice, since a test can write its stream more than once; removing a
    // file that is already gone is no error.
    for (const std::string& name : files) std::filesystem::remove(name);
  }
  // A name of this test's own: CTest runs the tests side by side.
  std::string file_name(const char* leaf) {
    files.push_back(platform::temp_folder() + "reformat_messages_" +
                    ::testing::UnitTest::GetInstance()->current_test_info()->name() + "_" + leaf);
    return files.back();
  }
  // Returns what add_error returns, which the tests use as the index into engine.messages. A
  // column and line of -1 stand for a message that has no place yet. The text goes through "%s",
  // so a percent sign in it is not read as a format.
  int add(int level, int column, int line, const char* text) {
    log_entry_s entry{};
    entry.type = level;
    entry.sx = column;
    entry.sy = line;
    return engine.add_error(&entry, "%s", text);
  }
  // Runs the whole path of the record stream: create the file, let the engine write and close it,
  // then read it back. The handle is not closed here, because the engine has done that. A second
  // call in the same test uses the same name, so the new stream has to take the place of the old
  // one.
  std::string write_stream() {
    const std::string name = file_name("stream.qvx");
    int result = 0;
    HANDLE file = file::create(name.c_str(), file::FO_WRITE, &result);
    EXPECT_NE(file, INVALID_HANDLE_VALUE);
    EXPECT_EQ(engine.write_output_to_qvx_file(file), 0);  // which closes it
    return read_file(name);
  }
  std::vector<std::string> files;
};

TEST_F(Messages, CharacterMessagesNameTheCodeAndLevel) {
  struct row {
    uint32_t code;
    char kind;
    // An empty name and a null one give the same text, with only the U+ value in the parentheses,
    // as the rows for 20013 and 128512 show.
    const char* name;
    int level;
    const char* text;
  } rows[] = {
      {20013, 'N', "", RT_LEVEL_ERROR, "Error: Character 20013 (U+4E2D) was not translated"},
      {8364, 'P', "Euro Sign", RT_LEVEL_WARNING, "Warning: Character 8364 (U+20AC, Euro Sign) was poorly translated"},
      {128512, 'N', nullptr, RT_LEVEL_ERROR, "Error: Character 128512 (U+1F600) was not translated"},
  };
  for (const row& r : rows) {
    const int n = engine.add_character_error(r.code, r.kind, r.name);
    // The result is an index into messages, so a negative one has to stop the test before it is
    // used.
    ASSERT_GE(n, 0);
    EXPECT_EQ(message(n), r.text);
    EXPECT_EQ(engine.messages[n].type, r.level);
    // A character message starts without a place; translate_error_positions gives it one later.
    EXPECT_EQ(engine.messages[n].sx, -1);
    EXPECT_EQ(engine.messages[n].sy, -1);
  }
  // The kind 'E' is turned away with a negative code and leaves no message behind, so the count
  // stays at the three rows above.
  EXPECT_EQ(engine.add_character_error(65, 'E', ""), static_cast<int>(0xC6000002u));
  EXPECT_EQ(engine.message_count, 3);
}

TEST_F(Messages, PlacementTakesEveryUnplacedMessageBeforeIt) {
  add(RT_LEVEL_WARNING, 0, 0, "placed");
  add(RT_LEVEL_ERROR, -1, -1, "first");
  const int second = add(RT_LEVEL_ERROR, -1, -1, "second");
  add(RT_LEVEL_ERROR, -1, -1, "later");
  engine.output_line = 4;
  // The fourth output character carries the message flag with the index of "second", which is 2.
  // Its position in the array, 3, becomes the column and output_line, 4, becomes the line. The
  // array closes with a 0 entry, and -1 is passed in place of a count.
  const uint32_t attributes[] = {RT_OUT_PLAIN, RT_OUT_PLAIN, RT_OUT_PLAIN, RT_OUT_MESSAGE | uint32_t(second), 0};
  EXPECT_EQ(engine.translate_error_positions(attributes, -1), 0);
  EXPECT_EQ(engine.messages[0].sy, 0);
  for (int n : {1, 2}) {
    EXPECT_EQ(engine.messages[n].sx, 3) << n;
    EXPECT_EQ(engine.messages[n].sy, 4) << n;
  }
  EXPECT_EQ(engine.messages[3].sy, -1);
}

TEST_F(Messages, BiasMovesPlacedMessagesByTheFirstLine) {
  engine.first_line = 100;
  add(RT_LEVEL_BLOCK, 0, 0, "top");
  add(RT_LEVEL_BLOCK, 0, 7, "lower");
  add(RT_LEVEL_ERROR, -1, -1, "unplaced");
  // Only placed messages move: 0 becomes 100 and 7 becomes 107, while the -1 of the unplaced one
  // must not turn into 99, which would look like a real line.
  engine.bias_error_array();
  EXPECT_EQ(engine.messages[0].sy, 100);
  EXPECT_EQ(engine.messages[1].sy, 107);
  EXPECT_EQ(engine.messages[2].sy, -1);
}

TEST_F(Messages, RecordStreamAttachesMessagesToTheirLines) {
  // Each line ends with a carriage return, so three of them give three records and the last one
  // opens no fourth.
  engine.output_pool.append_string("zero\rone\rtwo\r");
  // The messages are added out of line order on purpose: the writer has to sort them to their
  // lines and still keep the list order among those that share a line.
  add(RT_LEVEL_ERROR, -1, -1, "unplaced");
  add(RT_LEVEL_WARNING, 2, 2, "on two");
  add(RT_LEVEL_BLOCK, 0, 0, "Unable to identify and reformat block 1 - <I>zero</I>");
  const std::string bytes = write_stream();
  ASSERT_GE(bytes.size(), size_t(QVX_HEADER_SIZE));
  EXPECT_EQ(u32(bytes, 0), QVX_HEADER_MAGIC);
  EXPECT_EQ(u32(bytes, 4), QVX_HEADER_SIGNATURE);
  const std::vector<stream_record> records = read_records(bytes);
  ASSERT_EQ(records.size(), 3u);
  EXPECT_EQ(records[0].text, "zero");
  // By line and in list order within one: the unplaced one goes with line 0.
  EXPECT_EQ(records[0].data, block("unplaced", -1, RT_LEVEL_ERROR) +
                                 block("Unable to identify and reformat block 1 - <I>zero</I>", 0, RT_LEVEL_BLOCK));
  EXPECT_EQ(records[1].text, "one");
  // A line without messages has a data length of zero, not an empty block.
  EXPECT_EQ(records[1].data, "");
  EXPECT_EQ(records[2].text, "two");
  EXPECT_EQ(records[2].data, block("on two", 2, RT_LEVEL_WARNING));
}

TEST_F(Messages, RecordStreamKeepsMessagesPlacedAfterTheLastLine) {
  engine.output_pool.append_string("only\r");
  add(RT_LEVEL_ERROR, 0, 1, "after");
  std::vector<stream_record> records = read_records(write_stream());
  ASSERT_EQ(records.size(), 1u);
  EXPECT_EQ(records[0].data, block("after", 0, RT_LEVEL_ERROR));
  restart();
  add(RT_LEVEL_ERROR, -1, -1, "nothing written");
  records = read_records(write_stream());
  // With no output text at all, one record with an empty text is still written, because the
  // message needs a record to hang on.
  ASSERT_EQ(records.size(), 1u);
  EXPECT_EQ(records[0].text, "");
  EXPECT_EQ(records[0].data, block("nothing written", -1, RT_LEVEL_ERROR));
}

TEST_F(Messages, RecordStreamWithoutMessagesHasNoBlocks) {
  // The two carriage returns in a row make an empty line, which keeps a record of its own. Without
  // it, the messages of later lines would shift up by one.
  engine.output_pool.append_string("a\r\rb\r");
  const std::vector<stream_record> records = read_records(write_stream());
  ASSERT_EQ(records.size(), 3u);
  for (const stream_record& record : records) EXPECT_EQ(record.data, "");
  EXPECT_EQ(records[1].text, "");
  EXPECT_EQ(records[2].text, "b");
}

TEST_F(Messages, WriterMessagesReachTheStreamAtTheirLines) {
  add_line(u"ab\u4E2Dcd  12");
  add_line("unknown text");
  add_element(RT_TABLE, 0, 0);
  ASSERT_EQ(engine.write_print_image(), 0);
  const std::vector<stream_record> records = read_records(write_stream());
  ASSERT_EQ(records.size(), 2u);
  EXPECT_EQ(records[0].data, block("Error: Character 20013 (U+4E2D) was not translated", 2, RT_LEVEL_ERROR));
  EXPECT_EQ(records[1].data,
            block("Unable to identify and reformat block 1 - <I>unknown text</I>", 0, RT_LEVEL_BLOCK));
}

TEST_F(Messages, TextFileHoldsThePoolAndFailsCleanly) {
  engine.output_pool.append_string("line one\rline two\r");
  const std::string name = file_name("out.txt");
  EXPECT_EQ(engine.write_output_to_text_file(name.c_str()), 0);
  EXPECT_EQ(read_file(name), "line one\rline two\r");
  // The folder in this path does not exist, so the file cannot be created. The call has to return
  // a negative code and leave nothing behind.
  const std::string missing = platform::temp_folder() + "reformat_no_such_folder/out.txt";
  EXPECT_LT(engine.write_output_to_text_file(missing.c_str()), 0);
  EXPECT_FALSE(std::filesystem::exists(missing));
}

TEST_F(Messages, LogEntriesCarryPositionAndLevel) {
  add(RT_LEVEL_WARNING, 3, 5, "White Text Removed: x");
  add(RT_LEVEL_BLOCK, 0, 9, "Unable to identify and reformat block 1 - <I>t</I>");
  info_view_log log;
  ASSERT_EQ(engine.write_errors_to_log(&log, nullptr), 0);
  ASSERT_EQ(log.get_message_count(), 2);
  iv_index_entry_s entry{};
  ASSERT_EQ(log.get_index_entry(0, &entry), 0);
  EXPECT_EQ(entry.start_column, 3);
  EXPECT_EQ(entry.start_line, 5);
  // A message covers one line, so its end line equals its start line.
  EXPECT_EQ(entry.end_line, 5);
  // The type is compared under the mask, so only the bits that hold the level count.
  EXPECT_EQ(entry.type & IV_TYPE_MASK, uint32_t(RT_LEVEL_WARNING));
  ASSERT_EQ(log.get_index_entry(1, &entry), 0);
  EXPECT_EQ(entry.start_line, 9);
}

class MessageDumps : public ReformatWriterFixture {
 protected:
  void SetUp() override {
    ReformatWriterFixture::SetUp();
    // The whole application record is copied, because the test changes it in place and other tests
    // in the same process use it as well. TearDown copies it back.
    std::memcpy(&saved, support::app(), sizeof saved);
    name = platform::temp_folder() + "reformat_dump_" + ::testing::UnitTest::GetInstance()->current_test_info()->name();
    // The dump name goes into the record before the dump is forced on, so that the engine's dumps
    // land in this test's own file.
    std::snprintf(support::app()->fnADM, sizeof(support::app()->fnADM), "%s", name.c_str());
    support::adm_force_start();
  }
  void TearDown() override {
    // The hold is released while fnADM still names this test's file; the file is removed after
    // that, and the saved record returns last.
    support::adm_hold_open(0);
    std::filesystem::remove(name);
    std::memcpy(support::app(), &saved, sizeof saved);
  }
  // Splits at line feeds and drops one carriage return before each, so both kinds of line ending
  // read the same. Text after the last line feed is not returned, so an unfinished last line would
  // show up as a wrong count.
  std::vector<std::string> dump_lines() {
    std::vector<std::string> out;
    std::string text = read_file(name), line;
    for (char c : text) {
      if (c == '\n') {
        if (!line.empty() && line.back() == '\r') line.pop_back();
        out.push_back(line);
        line.clear();
      } else {
        line.push_back(c);
      }
    }
    return out;
  }
  dll_control_s saved;
  std::string name;
};

TEST_F(MessageDumps, LineAndElementArrays) {
  // The tab tells the two dumps apart: the line array prints it as a dot, "Hello.world", and the
  // element array leaves it out, "Helloworld".
  add_line("Hello\tworld");
  engine.lines[0].l_m = 0;
  engine.lines[0].r_m = 11;
  engine.lines[0].lc = 1;
  engine.lines[0].par = 40;
  engine.lines[0].flags = 0x00100000;
  add_paragraph(0, 0, 80);
  engine.elements[0].probability = 40;
  ASSERT_EQ(engine.dump_la(), 0);
  ASSERT_EQ(engine.dump_ea(), 0);
  const std::vector<std::string> lines = dump_lines();
  // Two heading lines and one row for the line array, then a title, a heading and one row for the
  // element array, in the order of the two calls.
  ASSERT_EQ(lines.size(), 6u);
  EXPECT_EQ(lines[0], "                  --- Word Counter ---   --------  --------- Probabilities -------               ");
  EXPECT_EQ(lines[1],
            "Line l_m r_m a_d  uc lc tw sn tn rc uw   sc ws fc  par lst hed tab rul pag brk blk  flags    EAX   Text");
  EXPECT_EQ(lines[2],
            "   0   0  11   0   0  1  0  0  0  0  0    0  0  0   40   0   0   0   0   0   0   0  00100000   0 P "
            "Hello.world");
  EXPECT_EQ(lines[3], "Element Array:");
  EXPECT_EQ(lines[4], "\t  ix   s_y  e_y Type e_p  --flags--");
  EXPECT_EQ(lines[5], "\t   0     0    0    1    40  00000000   Helloworld");
}

TEST_F(MessageDumps, WordAndListArrays) {
  add_line("A. item");
  // A word runs from its start up to, but not including, its end: 3 to 7 is "item". The third
  // entry, with the type FFFFFFFF, counts in engine.word_count but not in the line's two words,
  // and no row is printed for it.
  engine.words = {{0, 2, 0x30000}, {3, 7, 0x110000}, {0, 0, 0xFFFFFFFFu}};
  engine.word_count = 3;
  engine.lines[0].first_word = 0;
  engine.lines[0].word_count = 2;
  rt_list_entry_s entry{};
  // Printed in hexadecimal, this -1 reads FFFFFFFF, while the -1 in l_i is printed as a decimal
  // number.
  entry.id = -1;
  entry.no = 1;
  entry.l_type = 0x10301;
  entry.l_i = -1;
  entry.i_width = 2;
  entry.lc = 1;
  engine.list.push_back(entry);
  engine.list_count = 1;
  ASSERT_EQ(engine.dump_wa(), 0);
  ASSERT_EQ(engine.list_array_dump(), 0);
  const std::vector<std::string> lines = dump_lines();
  ASSERT_EQ(lines.size(), 7u);
  EXPECT_EQ(lines[0], "Word Array Dump:");
  EXPECT_EQ(lines[1], "   0 A. item");
  EXPECT_EQ(lines[2], "\t 0 Serial Number      0-  2 00030000 :A.:");
  EXPECT_EQ(lines[3], "\t 1 Word               3-  7 00110000 :item:");
  EXPECT_EQ(lines[4], "List Dump");
  EXPECT_EQ(lines[6], "\t    0  FFFFFFFF   1    0    00010301    0  -1     2   00000000    0  1     0    0\t:A. item:");
}

}  // namespace
