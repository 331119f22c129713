// The log tab model: attributes and counts by kind, HTML messages, shared
// targets, the summary, moving lines, pool records and hand-over.
#include <gtest/gtest.h>

#include <unistd.h>

#include <cstdio>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "FrameWork/InfoView/log/info_view_log.h"
#include "FrameWork/Support/core/result_codes.h"
#include "FrameWork/Support/core/string_pool.h"
#include "FrameWork/Support/core/xobject.h"
#include "FrameWork/Support/documents/mapped_data.h"
#include "Platform/user_interface.h"

namespace {

// One stored line as the tests compare it. The attribute list has as many entries as the text has
// characters, so entry n is the colour and style of character n.
struct line_s {
  std::string text;
  std::vector<uint32_t> attributes;
};

// Reads a stored line back through the model's document rather than from the strings passed in.
// The length goes in as the room in the buffers, 8191, and comes out as the line's character
// count. Both buffers are then cut to that count, so a test can compare whole vectors and notices
// one attribute too many or too few.
line_s read(info_view_log& model, int line) {
  line_s out;
  std::vector<char> text(8192, 0);
  std::vector<uint32_t> attributes(8192, 0);
  int length = 8191;
  EXPECT_GE(model.text->read_line(line, text.data(), attributes.data(), &length), 0);
  out.text.assign(text.data(), static_cast<size_t>(length));
  out.attributes.assign(attributes.begin(), attributes.begin() + length);
  return out;
}

// The entry is value-initialised, so its positions are zero and its field, value and target are
// null. A test using it depends on the type alone.
iv_index_entry_s typed(uint32_t type) {
  iv_index_entry_s entry{};
  entry.type = type;
  return entry;
}

}  // namespace

TEST(InfoViewLog, StartsEmptyAndKnowsItsClass) {
  info_view_log model;
  EXPECT_EQ(info_view_log::is_valid_class(&model), 1);
  EXPECT_EQ(info_view_log::is_valid_class(nullptr), 0);
  EXPECT_STREQ(model.name, "Info");
  EXPECT_STREQ(model.base_path, "");
  EXPECT_EQ(model.get_message_count(), 0);
  EXPECT_EQ(model.has_messages(), 0);
  // The pool's first string is the placeholder.
  EXPECT_STREQ(model.index->get_string_pointer(0), "--");
}

// The base attribute of each kind, plain and HTML, and which counter counts.
TEST(InfoViewLog, AttributesAndCountsByType) {
  // Each row is run through both the plain and the HTML path. The two expected attributes differ
  // for the uncoloured kinds, where plain text stores nothing and HTML text stores IV_ATTR_PLAIN.
  const struct {
    uint32_t type;
    uint32_t plain, html;
    // A pointer to member names the counter that must move for the row's type. Null means that
    // none of the seven may move, although total_count still does.
    int32_t info_view_log::*counter;
  } rows[] = {
      {0, 0, IV_ATTR_PLAIN, &info_view_log::none_count},
      {1, 0, IV_ATTR_PLAIN, &info_view_log::info_count},
      {2, 0, IV_ATTR_PLAIN, &info_view_log::advisory_count},
      {3, 10, 10, &info_view_log::warning_count},
      {4, 7, 7, &info_view_log::error_count},
      {5, 0x27, 0x27, &info_view_log::fatal_count},
      {6, 0, IV_ATTR_PLAIN, &info_view_log::string_count},
      {7, 0, IV_ATTR_PLAIN, nullptr},
      // The whole type is compared: a flag bit makes an uncoloured line.
      {4 | IV_TYPE_HTML_CONTAINER, 0, IV_ATTR_PLAIN, nullptr},
  };
  for (const auto& row : rows) {
    SCOPED_TRACE(row.type);
    info_view_log model;
    const iv_index_entry_s entry = typed(row.type);
    ASSERT_EQ(model.add_printf(&entry, "m%d", 1), 0);
    ASSERT_EQ(model.add_html_string(&entry, "h"), 0);
    // A black line is stored without attributes: the document reads it
    // back with its plain pad.
    EXPECT_EQ(read(model, 0).attributes, std::vector<uint32_t>(2, row.plain ? row.plain : MD_DEFAULT_ATTRIBUTE));
    EXPECT_EQ(read(model, 1).attributes, std::vector<uint32_t>(1, row.html));
    EXPECT_EQ(model.total_count, 2);
    if (row.counter) {
      EXPECT_EQ(model.*row.counter, 2);
    }
    // Adding up the seven counters catches a message counted under a second kind. For type 3,
    // warning_count is 2 and the sum must also be 2, which leaves nothing for the others.
    const int32_t kinds = model.none_count + model.info_count + model.advisory_count + model.warning_count +
                          model.error_count + model.fatal_count + model.string_count;
    EXPECT_EQ(kinds, row.counter ? 2 : 0);
  }
  // A fatal message counts among the errors of the summary and messages.
  info_view_log model;
  ASSERT_EQ(model.add_printf(5u, "%s", "fatal"), 0);
  EXPECT_EQ(model.has_messages(), 1);
  char summary[128] = "";
  // Passing -1 for a count makes the summary use the model's own counter. Here the fatal message
  // gives "1 error", and the absent advisories are left out instead of being written as none.
  model.cat_error_summary(summary, -1, -1, -1);
  EXPECT_STREQ(summary, "1 error, no warnings");
}

TEST(InfoViewLog, HtmlTagsBecomeAttributes) {
  const uint32_t P = IV_ATTR_PLAIN;
  // Expected attributes have one entry per character that remains. A font tag with an unknown
  // colour or without a colour stays as text while its end tag disappears: "<font color=Orange>"
  // is 19 characters, and with b that makes 20. An unsupported tag such as u keeps both its tags,
  // and an unknown entity is kept as written. In the overlapping i and b row, an end tag clears
  // its own style and no other, so y is still bold.
  const struct {
    const char* html;
    const char* text;
    std::vector<uint32_t> attributes;
  } rows[] = {
      {"a <font color=Teal>b</font> c", "a b c", {P, P, P | 13, P, P}},
      {"<FONT COLOR=\"teal\">b</FONT>", "b", {P | 13}},
      {"<font color=Orange>b</font>", "<font color=Orange>b", std::vector<uint32_t>(20, P)},
      {"<font size=2>b</font>", "<font size=2>b", std::vector<uint32_t>(14, P)},
      {"<u>x</u>", "<u>x</u>", std::vector<uint32_t>(8, P)},
      {"<b>x</b>y", "xy", {P | IV_ATTR_BOLD, P}},
      {"<i><b>x</i>y</b>z", "xyz", {P | IV_ATTR_BOLD | IV_ATTR_ITALIC, P | IV_ATTR_BOLD, P}},
      {"a &amp; &lt;b&gt; &eacute;", "a & <b> &eacute;", std::vector<uint32_t>(16, P)},
  };
  for (const auto& row : rows) {
    SCOPED_TRACE(row.html);
    info_view_log model;
    ASSERT_EQ(model.add_html_string(nullptr, row.html), 0);
    const line_s line = read(model, 0);
    EXPECT_EQ(line.text, row.text);
    EXPECT_EQ(line.attributes, row.attributes);
  }
  // The font end tag returns to the kind's base, styles included.
  info_view_log model;
  const iv_index_entry_s warning = typed(3);
  ASSERT_EQ(model.add_html_string(&warning, "<b><font color=Red>r</font>w"), 0);
  // No b end tag comes before w, yet w has the bare warning value 10. The r before it has the
  // colour 11 together with the bold bit.
  EXPECT_EQ(read(model, 0).attributes, (std::vector<uint32_t>{11 | IV_ATTR_BOLD, 10}));
}

TEST(InfoViewLog, IndentCarriesTheKindsColour) {
  info_view_log model;
  // An indent of 1 puts one space before the text on both paths. The two expected attributes are
  // that space and the letter, both 7, so the pad is coloured like the message.
  model.indent = 1;
  const iv_index_entry_s error = typed(4);
  ASSERT_EQ(model.add_string(&error, "x"), 0);
  ASSERT_EQ(model.add_html_string(&error, "y"), 0);
  EXPECT_EQ(read(model, 0).text, " x");
  EXPECT_EQ(read(model, 0).attributes, std::vector<uint32_t>(2, 7));
  EXPECT_EQ(read(model, 1).text, " y");
  EXPECT_EQ(read(model, 1).attributes, std::vector<uint32_t>(2, 7));
}

TEST(InfoViewLog, TargetsDifferingInCaseShareOneCopy) {
  info_view_log model;
  iv_index_entry_s entry{};
  entry.target = "/Work/Doc.htm";
  entry.field = "F";
  ASSERT_EQ(model.add_string(&entry, "a"), 0);
  // A different target in between means that the third message must find the earlier copy by
  // searching, not by comparing with the last one stored.
  entry.target = "/tmp/other.htm";
  ASSERT_EQ(model.add_string(&entry, "b"), 0);
  entry.target = "/work/DOC.HTM";
  // A null field must come back as null, not as an empty string or as the "F" of an earlier
  // message.
  entry.field = nullptr;
  ASSERT_EQ(model.add_string(&entry, "c"), 0);
  // The pool grows past its first block: the stored texts stay readable.
  for (int i = 0; i < 3000; ++i) ASSERT_EQ(model.add_printf("filler %d", i), 0);
  iv_index_entry_s first{}, third{};
  ASSERT_EQ(model.get_index_entry(0, &first), 0);
  ASSERT_EQ(model.get_index_entry(2, &third), 0);
  EXPECT_STREQ(first.target, "/Work/Doc.htm");
  // This compares pointers, not text: both entries must refer to the same stored string. The
  // spelling stored first is the one that both return.
  EXPECT_EQ(first.target, third.target);
  EXPECT_STREQ(first.field, "F");
  EXPECT_EQ(third.field, nullptr);
  // Three messages and 3000 fillers make 3003 entries, numbered 0 to 3002, so 3003 is the first
  // index out of range.
  EXPECT_EQ(model.get_index_entry(3003, &first), ERROR_RANGE);
}

TEST(InfoViewLog, ErrorSummaryWords) {
  // The counts are given as advisories, warnings, errors, while the words come out as errors,
  // warnings, advisories. Zero errors or warnings are written as "no", zero advisories are
  // omitted, and a count of one takes the singular.
  const struct {
    int advisories, warnings, errors;
    const char* words;
  } rows[] = {
      {0, 0, 0, "No errors, no warnings"},
      {2, 1, 1, "1 error, 1 warning, 2 advisories"},
      {1, 3, 3, "3 errors, 3 warnings, 1 advisory"},
  };
  for (const auto& row : rows) {
    info_view_log model;
    // The text already in the buffer must survive, because the summary is appended. The buffer
    // therefore has to hold a terminated string before the call.
    char buffer[128] = "Result: ";
    EXPECT_EQ(model.cat_error_summary(buffer, row.advisories, row.warnings, row.errors), 0);
    EXPECT_EQ(std::string(buffer), std::string("Result: ") + row.words);
  }
  // The summary line: the prefix, bold words when there are errors, all
  // four positions none.
  info_view_log model;
  model.add_printf(4u, "e");
  model.add_printf(3u, "w");
  // The prefix has no trailing space; the model puts one between it and the words, giving "Check:
  // 1 error, 1 warning".
  model.summary_prefix = "Check:";
  ASSERT_EQ(model.add_error_summary(nullptr, -1, -1, -1), 0);
  const line_s line = read(model, 2);
  EXPECT_EQ(line.text, "Check: 1 error, 1 warning");
  EXPECT_EQ(line.attributes.back(), IV_ATTR_PLAIN | IV_ATTR_BOLD);
  EXPECT_EQ(line.attributes.front(), IV_ATTR_PLAIN);
  iv_index_entry_s entry{};
  ASSERT_EQ(model.get_index_entry(2, &entry), 0);
  EXPECT_EQ(entry.start_column, -1);
  EXPECT_EQ(entry.end_line, -1);
}

TEST(InfoViewLog, BiasMovesLinesThatStayPositive) {
  info_view_log model;
  for (const int line : {5, 9, -1, 0}) {
    iv_index_entry_s entry{};
    entry.start_line = line;
    entry.end_line = line;
    ASSERT_EQ(model.add_string(&entry, "m"), 0);
  }
  ASSERT_EQ(model.bias_message_array(-5), 0);
  const int expected[] = {5, 4, -1, 0};
  for (int i = 0; i < 4; ++i) {
    iv_index_entry_s entry{};
    ASSERT_EQ(model.get_index_entry(i, &entry), 0);
    EXPECT_EQ(entry.start_line, expected[i]) << i;
    EXPECT_EQ(entry.end_line, expected[i]) << i;
  }
}

TEST(InfoViewLog, MessagesFromPoolRecords) {
  xStringPool pool;
  // The strings go in pairs, a comma-separated record and then its message text. The fifth number
  // is the type: 4 in the first record, 3 in the second. An empty string where a record is due
  // ends the reading, so "after the end" gives no message.
  for (const char* text : {"1,2,3,4,4,Name,Value,/t/a.htm,0", "<b>bold</b>", "0,7,0,7,3,,,,0", "warn",
                           "", "after the end"})
    pool.put_string(text);
  info_view_log model;
  ASSERT_EQ(model.add_from_pool(&pool), 0);
  ASSERT_EQ(model.get_message_count(), 2);
  iv_index_entry_s first{}, second{};
  ASSERT_EQ(model.get_index_entry(0, &first), 0);
  ASSERT_EQ(model.get_index_entry(1, &second), 0);
  EXPECT_EQ(first.start_column, 1);
  EXPECT_EQ(first.end_line, 4);
  EXPECT_EQ(first.type, 4u);
  EXPECT_STREQ(first.field, "Name");
  EXPECT_STREQ(first.value, "Value");
  EXPECT_STREQ(first.target, "/t/a.htm");
  // Empty parts between the commas come back as null pointers, not as empty strings.
  EXPECT_EQ(second.field, nullptr);
  EXPECT_EQ(second.target, nullptr);
  EXPECT_EQ(read(model, 0).text, "bold");
  EXPECT_EQ(model.error_count, 1);
  EXPECT_EQ(model.warning_count, 1);
}

namespace {

// A message object: its head, the block's flags and column adjustment, its
// own start and end, and its text.
std::vector<unsigned char> message_object(uint32_t flags, int adjust, int sx, int sy, int ex, int ey,
                                          const std::string& text, uint32_t type = XOBJECT_LOG_ENTRY) {
  // The text starts at byte 812 and is followed by one more byte. The buffer is zero-filled, so
  // that byte terminates the text although the copy below leaves the terminator out.
  std::vector<unsigned char> object(812 + text.size() + 1, 0);
  const uint32_t head[3] = {static_cast<uint32_t>(object.size()), 0, type};
  std::memcpy(object.data(), head, sizeof head);
  // These six words fill bytes 16 to 39. The positions are in column, line order for the start and
  // then the end. The low bits of the flags give the message type: 0x100000 | 2 is expected as
  // type 2.
  const int32_t words[6] = {static_cast<int32_t>(flags), adjust, sx, sy, ex, ey};
  std::memcpy(object.data() + 16, words, sizeof words);
  std::memcpy(object.data() + 812, text.c_str(), text.size());
  return object;
}

}  // namespace

// The message objects of a line-record document, placed by their own
// positions or by where their reference stands, then moved by their flags.
TEST(InfoViewLog, MessagesFromTheDocumentsObjectList) {
  platform::ui_set_quiet(true);
  const int offset = 10, end_value = 7;
  struct {
    const char* what;
    std::vector<unsigned char> object;
    int start_column, start_line, end_column, end_line;
    uint32_t type;
    const char* text;
  } cases[] = {
      {"its own position", message_object(4, 0, 3, 4, 5, 6, "own"), 3, 14, 5, 16, 4, "own"},
      {"where its reference stands", message_object(3, 2, 0, -1, 0, -1, "placed"), 1 + 2, 1 + offset, 1 + 2,
       1 + offset, 3, "placed"},
      {"0x100000: the origin", message_object(0x100000 | 2, 0, 3, 4, 5, 6, "origin"), 0, 0, 0, 0, 2, "origin"},
      {"0x200000: the offset", message_object(0x200000 | 1, 0, 3, 4, 5, 6, "offset"), 0, offset, 0, offset, 1,
       "offset"},
      {"0x400000: column 0", message_object(0x400000 | 1, 0, 3, 4, 5, 6, "column"), 0, 14, 0, 16, 1, "column"},
      {"0x1000000: the end-line value", message_object(0x1000000 | 5, 0, 3, 4, 5, 6, "end"), 0, end_value, 0,
       end_value, 5, "end"},
      {"0x2000000: after the last line", message_object(0x2000000 | 4, 0, 3, 4, 5, 6, "after"), 0, 3 + offset, 0,
       3 + offset, 4, "after"},
      {"0x4000000: the end of the start line", message_object(0x4000000 | 4, 0, 3, 1 - offset, 5, 2 - offset, "eol"),
       6, 1, 6, 2, 4, "eol"},
      {"0x40000: HTML text", message_object(0x40000 | 3, 0, 0, 0, 0, 0, "<B>bold</B>"), 0, offset, 0, offset, 3,
       "bold"},
  };
  xObject store;
  // Record 0 is referred to from line 1, column 1; a record of another type
  // between them is no message.
  ASSERT_EQ(store.add_object(cases[1].object.data(), nullptr, 0x40000000u), 0);
  // Type 7 differs from XOBJECT_LOG_ENTRY, so this record takes index 1 in the store but must not
  // become a message.
  const std::vector<unsigned char> other = message_object(4, 0, 0, 0, 0, 0, "not a message", 7);
  ASSERT_EQ(store.add_object(other.data(), nullptr, 0x40000000u), 1);
  for (const auto& c : cases)
    if (&c != &cases[1]) {
      ASSERT_GE(store.add_object(c.object.data(), nullptr, 0x40000000u), 0) << c.what;
    }
  const std::string folder = std::filesystem::temp_directory_path().string() + "/iv_objects_" +
                             std::to_string(getpid()) + "_" +
                             ::testing::UnitTest::GetInstance()->current_test_info()->name();
  std::filesystem::create_directories(folder);
  // The store is written out and read back as raw bytes so that its saved form can be embedded in
  // the document built below.
  ASSERT_EQ(store.write_to_file((folder + "/objects").c_str()), 0);
  std::ifstream in(folder + "/objects", std::ios::binary);
  const std::string objects((std::istreambuf_iterator<char>(in)), {});
  // A line-record stream of three lines, line 1 "abcdef" with the reference.
  std::string bytes(148, '\0');
  const unsigned char mark[8] = {0xFF, 0x5E, 0x5F, 0x5E, 'Q', 'V', 'X', '^'};
  std::memcpy(bytes.data(), mark, 8);
  const uint32_t plain = 0x40000000u;
  for (const auto& [text, attributes] : std::vector<std::pair<std::string, std::vector<uint32_t>>>{
           {"first", {}}, {"abcdef", {plain, XOBJECT_REFERENCE | 0, plain, plain, plain, plain}}, {"third", {}}}) {
    // A line record is a 12-byte head with the text length, the attribute count and a zero, then
    // the text, then four bytes per attribute. No padding is added. A line may have no attributes,
    // as "first" and "third" do.
    const uint32_t head[3] = {static_cast<uint32_t>(text.size()), static_cast<uint32_t>(attributes.size()), 0};
    bytes.append(reinterpret_cast<const char*>(head), 12);
    bytes += text;
    bytes.append(reinterpret_cast<const char*>(attributes.data()), attributes.size() * 4);
  }
  // This must be taken before the objects are appended, since it is where they begin. The 148-byte
  // header and records of 17, 42 and 17 bytes give 224, which goes into the header at byte 144.
  const uint32_t at = static_cast<uint32_t>(bytes.size());
  std::memcpy(bytes.data() + 144, &at, 4);
  bytes += objects;
  // The stream is a temporary, so it is flushed and closed at the end of this statement, before
  // the file is mapped.
  std::ofstream(folder + "/doc.qvx", std::ios::binary) << bytes;
  mapped_data document;
  md_map_control_s request{};
  std::snprintf(request.file_name, sizeof request.file_name, "%s", (folder + "/doc.qvx").c_str());
  request.map_flags = MD_MAP_READ_ONLY;
  ASSERT_EQ(document.map_file(&request), 0);
  ASSERT_NE(document.get_reference_objects(), nullptr);
  ASSERT_EQ(document.get_total_lines(), 3);

  info_view_log model;
  ASSERT_EQ(model.add_from_object_list(&document, "/t/doc.htm", nullptr, offset, end_value), 0);
  // The store holds ten records, nine cases and the one of type 7, so nine messages are expected.
  ASSERT_EQ(model.get_message_count(), static_cast<int>(std::size(cases)));
  // The list's order: record 0 (the placed one) first, then the others.
  std::vector<size_t> order = {1, 0, 2, 3, 4, 5, 6, 7, 8};
  for (size_t n = 0; n < order.size(); n++) {
    const auto& c = cases[order[n]];
    iv_index_entry_s entry{};
    ASSERT_EQ(model.get_index_entry(static_cast<int>(n), &entry), 0);
    EXPECT_EQ(entry.start_column, c.start_column) << c.what;
    EXPECT_EQ(entry.start_line, c.start_line) << c.what;
    EXPECT_EQ(entry.end_column, c.end_column) << c.what;
    EXPECT_EQ(entry.end_line, c.end_line) << c.what;
    EXPECT_EQ(entry.type, c.type) << c.what;
    EXPECT_STREQ(entry.target, "/t/doc.htm") << c.what;
    EXPECT_EQ(read(model, static_cast<int>(n)).text, c.text) << c.what;
  }
  EXPECT_EQ(read(model, 8).attributes[0] & IV_ATTR_BOLD, IV_ATTR_BOLD) << "the HTML message's b tag";

  // A document without an object list has no messages to give.
  mapped_data none;
  info_view_log empty;
  EXPECT_EQ(empty.add_from_object_list(&none, nullptr, nullptr, 0, 0), ERROR_EOD);
  // The document is unmapped before its folder is deleted, so no mapping of the file is left at
  // that point.
  document.map_close();
  std::filesystem::remove_all(folder);
  platform::ui_set_quiet(false);
}

TEST(InfoViewLog, AppendAndHandOver) {
  platform::ui_set_quiet(true);
  info_view_log model;
  EXPECT_EQ(model.append_string("x"), ERROR_CONDITION);  // no line yet
  const iv_index_entry_s error = typed(4);
  model.add_string(&error, "ab");
  ASSERT_EQ(model.append_string("cd"), 0);
  EXPECT_EQ(read(model, 0).text, "abcd");
  // The appended characters take the colour of the line they extend, 7 for an error, with no type
  // passed again.
  EXPECT_EQ(read(model, 0).attributes, std::vector<uint32_t>(4, 7));
  // Appending extends the existing message and does not count as a new one.
  EXPECT_EQ(model.total_count, 1);
  mapped_data* text = nullptr;
  xStringPool* index = nullptr;
  // The caller receives both objects and must delete them, as done at the end of this test. After
  // the hand-over the model refuses further messages with ERROR_CONDITION.
  ASSERT_EQ(model.take_log_contents(&text, &index), 0);
  ASSERT_NE(text, nullptr);
  EXPECT_EQ(text->get_total_lines(), 1);
  EXPECT_EQ(index->index_get_last_position(), 1);
  EXPECT_EQ(model.add_string(nullptr, "late"), ERROR_CONDITION);
  EXPECT_EQ(model.add_html_string(nullptr, "late"), ERROR_CONDITION);
  delete text;
  delete index;
}

// Lines longer than the model keeps are cut, never overrun.
TEST(InfoViewLog, LongLinesAreCut) {
  info_view_log model;
  // At 10000 characters the text is over the limit of each of the three paths. The calls still
  // return 0, so a caller is not told that its line was cut.
  const std::string long_text(10000, 'x');
  ASSERT_EQ(model.add_string(nullptr, long_text.c_str()), 0);
  ASSERT_EQ(model.add_html_string(nullptr, long_text.c_str()), 0);
  ASSERT_EQ(model.add_printf("%s", long_text.c_str()), 0);
  EXPECT_EQ(read(model, 0).text.size(), static_cast<size_t>(info_view_log::MAX_PLAIN_LINE));
  EXPECT_EQ(read(model, 1).text.size(), static_cast<size_t>(info_view_log::MAX_HTML_LINE));
  // The formatted line stops one short of FORMAT_SIZE, which leaves room for the terminator in a
  // buffer of that size.
  EXPECT_EQ(read(model, 2).text.size(), static_cast<size_t>(info_view_log::FORMAT_SIZE - 1));
}
