// Message log: storing, limits, shared strings, the error summary and
// position adjustment.
#include "FrameWork/Support/core/message_log.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdio>
#include <cstring>
#include <string>
#include <vector>

#include "FrameWork/Support/core/result_codes.h"
#include "FrameWork/Support/core/tests/test_support.h"

namespace {

std::string text_of(class log& target, int index) {
  char buffer[4096];
  if (target.get_message(index, buffer, sizeof buffer) < 0) return "<none>";
  return buffer;
}

TEST(MessageLog, NewLogIsValidAndEmpty) {
  // The word "class" is needed because the C library also declares a function named log; without
  // it the plain name could mean that function.
  class log target;
  EXPECT_EQ(1, log::is_valid_class(&target));
  EXPECT_EQ(0, log::is_valid_class(nullptr));
  EXPECT_EQ(0, target.has_messages(1));
  char buffer[8];
  EXPECT_EQ(ERROR_RANGE, target.get_message(0, buffer, sizeof buffer));
  // An empty log has no entry to move, which is reported as a range error rather than as success.
  EXPECT_EQ(ERROR_RANGE, target.adjust_positions(0, 0, 1, -1));
}

TEST(MessageLog, StoresTypesPositionsAndIndentation) {
  class log target;
  EXPECT_EQ(1, target.add_message("plain %d", 1));
  // A single point is stored as both start and end, so (3, 4) comes back as sx 3, sy 4, ex 3, ey
  // 4.
  EXPECT_EQ(2, target.add_message(3, 4, LOG_WARNING, "at %s", "x"));
  EXPECT_EQ(3, target.add_message(1, 2, 5, 6, LOG_ERROR, "range"));
  // The indentation is brought into 0 to 80 when a message is added, and the corrected value is
  // written back to the member: 100 becomes 80, and -4 becomes 0.
  target.indent = 100;
  EXPECT_EQ(4, target.add_message(LOG_INFO, "deep"));
  EXPECT_EQ(80, target.indent);
  target.indent = -4;
  target.add_message(LOG_INFO, "flat %%");
  EXPECT_EQ(0, target.indent);

  EXPECT_EQ("plain 1", text_of(target, 0));
  EXPECT_EQ(std::string(80, ' ') + "deep", text_of(target, 3));
  EXPECT_EQ("flat %", text_of(target, 4));
  log_entry_s entry;
  ASSERT_EQ(0, target.get_message_entry(1, &entry));
  EXPECT_EQ(static_cast<uint32_t>(LOG_WARNING), entry.type);
  EXPECT_EQ(3, entry.sx);
  EXPECT_EQ(4, entry.sy);
  EXPECT_EQ(3, entry.ex);
  EXPECT_EQ(4, entry.ey);
  ASSERT_EQ(0, target.get_message_entry(0, &entry));
  EXPECT_EQ(-1, entry.sy);
  EXPECT_EQ(ERROR_RANGE, target.get_message_entry(5, &entry));
  EXPECT_EQ(0u, entry.type);  // the caller's record is cleared first

  // Type 0 asks for the number of stored entries. Errors and fatal errors share one count, so the
  // one LOG_ERROR entry also answers for LOG_FATAL. Information has no count of its own: two such
  // entries are stored, yet the answer is 0.
  EXPECT_EQ(5, target.get_message_count(0));
  EXPECT_EQ(1, target.get_message_count(LOG_WARNING));
  EXPECT_EQ(1, target.get_message_count(LOG_FATAL));
  EXPECT_EQ(0, target.get_message_count(LOG_INFO));
  EXPECT_EQ(2, target.get_message_count(99));
}

TEST(MessageLog, MessagesFromTheStringTable) {
  class log target;
  log_entry_s entry{};
  entry.type = LOG_ERROR;
  // The type comes from the caller's record, and the text from the string table with 5 and "here"
  // filled in. The leading "|S||" of the table text is stored along with it.
  ASSERT_EQ(1, target.add_message(&entry, 7053, 5, "here"));
  EXPECT_EQ("|S||Application internal error 5 at \"here\".", text_of(target, 0));
  // The counter is made just before the add it watches. Message number 1 yields an empty text and
  // one counted box, but an entry is stored all the same, so the add returns 2.
  box_counter boxes;
  ASSERT_EQ(2, target.add_message(&entry, 1, 5));
  EXPECT_EQ(1u, boxes.count());
  EXPECT_EQ("", text_of(target, 1));
}

TEST(MessageLog, LongTextsAreCut) {
  class log target;
  // Ten spaces and 5000 letters would make 5010 characters; 4095 come back. That is also the most
  // the buffer in text_of can hold beside its terminator, so the two sizes belong together.
  target.indent = 10;
  std::string long_text(5000, 'a');
  log_entry_s entry{};
  ASSERT_EQ(1, target.add_string(&entry, long_text.c_str()));
  EXPECT_EQ(4095u, text_of(target, 0).size());
}

TEST(MessageLog, ErrorLimitLeavesOneEntryAndKeepsWarnings) {
  class log target;
  // The default error limit is 1000. The 999 errors here fill indexes 0 to 998, and the next
  // attempt stores the stop notice at index 999 in place of its own text.
  for (int i = 0; i < 999; ++i) ASSERT_GT(target.add_message(LOG_ERROR, "e%d", i), 0);
  EXPECT_EQ(0, target.add_message(LOG_FATAL, "dropped"));
  EXPECT_EQ(0, target.add_message(LOG_ERROR, "dropped too"));
  EXPECT_EQ(1000, target.get_message_count(0));
  EXPECT_EQ("Stopped logging errors after 1000 messages", text_of(target, 999));
  EXPECT_GT(target.add_message(LOG_WARNING, "still taken"), 0);
  // The error count goes by attempts, not by stored entries: 999 stored and two refused make 1001.
  // The stop notice is not counted as an error.
  EXPECT_EQ(1001, target.get_message_count(LOG_ERROR));
}

TEST(MessageLog, LimitsByKind) {
  struct limit_case {
    int type;
    const char* word;
  };
  const limit_case cases[] = {{LOG_ADVISORY, "advisories"}, {LOG_WARNING, "warnings"}, {LOG_ERROR, "errors"}};
  for (const limit_case& c : cases) {
    class log target;
    // With a limit of 2 the first message is stored, the second is replaced by the notice, and the
    // third leaves no trace, so two entries remain.
    target.advisory_limit = target.warning_limit = target.error_limit = 2;
    // The notice is indented like an ordinary message, hence the two spaces in the expected text.
    target.indent = 2;
    EXPECT_EQ(1, target.add_message(c.type, "first"));
    EXPECT_EQ(0, target.add_message(c.type, "second"));
    EXPECT_EQ(0, target.add_message(c.type, "third"));
    EXPECT_EQ(2, target.get_message_count(0)) << c.word;
    EXPECT_EQ(std::string("  Stopped logging ") + c.word + " after 2 messages", text_of(target, 1));
  }
  class log unlimited;
  // A limit of 0 means no limit. The loop runs to 1200 in order to pass the default of 1000.
  unlimited.error_limit = 0;
  for (int i = 0; i < 1200; ++i) unlimited.add_message(LOG_ERROR, "e");
  EXPECT_EQ(1200, unlimited.get_message_count(0));
}

TEST(MessageLog, TotalLimitStopsEverything) {
  class log target;
  // Information messages have no limit of their own, so they can reach the total limit of 10000:
  // 9999 texts and then the stop notice.
  for (int i = 0; i < 9999; ++i) ASSERT_GT(target.add_message(LOG_INFO, "i"), 0);
  EXPECT_EQ(0, target.add_message(LOG_INFO, "dropped"));
  // Refused although no warning has been logged yet: the total limit holds whatever the state of
  // the limit for the kind.
  EXPECT_EQ(0, target.add_message(LOG_WARNING, "dropped"));
  EXPECT_EQ(10000, target.get_message_count(0));
  EXPECT_EQ("Stopped logging total after 10000 messages", text_of(target, 9999));
  // The summary is never refused by the total limit.
  EXPECT_GT(target.add_error_summary(1), 0);
  // The total counts attempts: 9999 stored and two refused make 10001. Neither the notice nor the
  // summary adds to it.
  EXPECT_EQ(10001, target.total);
}

TEST(MessageLog, ErrorSummaryTexts) {
  struct summary_case {
    int errors, warnings, advisories;
    const char* text;
  };
  // Errors and warnings are named even when there are none, advisories just when there are some. A
  // count of 1 takes the singular.
  const summary_case cases[] = {
      {0, 0, 0, "Total no errors, no warnings"},
      {2, 0, 0, "Total 2 errors, no warnings"},
      {1, 1, 0, "Total 1 error, 1 warning"},
      {0, 1, 3, "Total no errors, 1 warning, 3 advisories"},
      {0, 5, 1, "Total no errors, 5 warnings, 1 advisory"},
  };
  for (const summary_case& c : cases) {
    class log target;
    for (int i = 0; i < c.errors; ++i) target.add_message(LOG_ERROR, "e");
    for (int i = 0; i < c.warnings; ++i) target.add_message(LOG_WARNING, "w");
    for (int i = 0; i < c.advisories; ++i) target.add_message(LOG_ADVISORY, "a");
    // Taken before the summary is added, since the old count is the index at which the summary
    // will stand.
    int count = target.get_message_count(0);
    ASSERT_GT(target.add_error_summary(1), 0);
    EXPECT_EQ(c.text, text_of(target, count));
    // The summary is an entry but not a logged message, so the total stays at the count from
    // before it.
    EXPECT_EQ(count, target.total);
  }
  class log empty;
  // With 0 an empty log gets no summary, while the first row above shows that 1 adds one even
  // then.
  EXPECT_EQ(0, empty.add_error_summary(0));
  EXPECT_EQ(0, empty.get_message_count(0));
}

TEST(MessageLog, SharedStringsAreMerged) {
  class log target;
  log_entry_s first{}, second{};
  // Equal texts share one place in the pool, numbered from 1, and the record holds the number
  // instead of the text.
  ASSERT_EQ(0, target.set_target(&first, "a.txt"));
  ASSERT_EQ(0, target.set_target(&second, "a.txt"));
  EXPECT_EQ(1, first.target);
  EXPECT_EQ(1, second.target);
  // Targets and fields draw on the same pool, and case matters: "A.TXT" is a new text and gets the
  // next number, 2.
  ASSERT_EQ(0, target.set_field(&first, "A.TXT"));
  EXPECT_EQ(2, first.field);
  // Index 0 stands for the empty text, so it takes no place in the pool.
  ASSERT_EQ(0, target.set_value(&first, ""));
  EXPECT_EQ(0, first.value);
  char buffer[16];
  EXPECT_EQ(0, target.get_target(&first, buffer, sizeof buffer));
  EXPECT_STREQ("a.txt", buffer);
  EXPECT_STREQ("a.txt", target.get_target(&first));
  // Two texts are held, so 3 is one past the end. The buffer is emptied on failure, so no earlier
  // text stays in it.
  EXPECT_EQ(ERROR_SOFT, target.get_shared_string(3, buffer, sizeof buffer));
  EXPECT_STREQ("", buffer);
  // An index that was not given out, as in a damaged record: the copying form returns an error and
  // the pointer form returns null.
  first.target = 7;
  EXPECT_EQ(ERROR_SOFT, target.get_target(&first, buffer, sizeof buffer));
  EXPECT_EQ(nullptr, target.get_target(&first));
}

// Many texts each keep their first index; a reset starts the table again,
// so that a text held before it is stored afresh in the new pool.
TEST(MessageLog, SharedStringsKeepTheirFirstIndexAndAResetForgetsThem) {
  class log target;
  // The second round stores the same texts again. Their numbers must start from 1 once more, which
  // would fail if the reset left old lookups behind.
  for (int round = 0; round < 2; round++) {
    for (int i = 0; i < 3000; i++) {
      // The string is built anew, so a match has to go by content and not by address.
      const std::string text = "file" + std::to_string(i) + ".htm";
      int index = 0;
      ASSERT_EQ(0, target.set_shared_string(text.c_str(), &index));
      ASSERT_EQ(i + 1, index) << text;
    }
    for (const int i : {0, 1499, 2999}) {
      const std::string text = "file" + std::to_string(i) + ".htm";
      int index = 0;
      ASSERT_EQ(0, target.set_shared_string(text.c_str(), &index));
      EXPECT_EQ(i + 1, index) << text;
      char buffer[32];
      ASSERT_EQ(0, target.get_shared_string(index, buffer, sizeof buffer));
      EXPECT_EQ(text, buffer);
    }
    ASSERT_EQ(0, target.reset());
    EXPECT_EQ(0, target.get_shared_string_count());
  }
}

TEST(MessageLog, AdjustPositionsAfterAnEdit) {
  class log target;
  target.add_message(1, 2, 8, 5, LOG_ERROR, "a");  // start before the edit point, end after it
  target.add_message(6, 2, 6, 2, LOG_ERROR, "b");  // on the edit line, past the column
  ASSERT_EQ(0, target.adjust_positions(4, 2, 3, 1));
  log_entry_s entry;
  target.get_message_entry(0, &entry);
  EXPECT_EQ(1, entry.sx);
  EXPECT_EQ(2, entry.sy);
  EXPECT_EQ(8, entry.ex);
  EXPECT_EQ(8, entry.ey);
  target.get_message_entry(1, &entry);
  EXPECT_EQ(3, entry.sx);
  EXPECT_EQ(4, entry.sy);
  ASSERT_EQ(0, target.adjust_positions(2, 4, 0, -1));
  target.get_message_entry(1, &entry);
  EXPECT_EQ(1, entry.sx);
  EXPECT_EQ(3, entry.sy);
  EXPECT_EQ(0, target.update_target_position(1, 9, 9, 9, 9));
  EXPECT_EQ(ERROR_RANGE, target.update_target_position(2, 0, 0, 0, 0));
}

// Entries are kept in chunks: across their edges every entry reads back,
// moves with an edit and is gone after a reset, and the log fills again.
TEST(MessageLog, ManyEntriesReadBackMoveAndReset) {
  class log target;
  target.total_limit = 0;
  for (int round = 0; round < 2; ++round) {
    constexpr int COUNT = 1000;
    // Half of what is needed is reserved, so the log has to grow past its reservation as well.
    ASSERT_EQ(0, target.reserve_entries(COUNT / 2));
    for (int i = 0; i < COUNT; ++i) ASSERT_EQ(i + 1, target.add_message(0, i, LOG_INFO, "entry %d", i));
    EXPECT_EQ(COUNT, target.get_message_count(0));
    ASSERT_EQ(0, target.adjust_positions(0, COUNT / 2, 2, -1));
    for (int i : {0, 79, 80, 81, 159, 160, 499, 500, 511, 512, 513, 998, 999}) {
      log_entry_s entry;
      ASSERT_EQ(0, target.get_message_entry(i, &entry)) << i;
      EXPECT_EQ(i <= COUNT / 2 ? i : i + 2, entry.sy) << i;
      EXPECT_EQ("entry " + std::to_string(i), text_of(target, i));
    }
    log_entry_s entry;
    EXPECT_EQ(ERROR_RANGE, target.get_message_entry(COUNT, &entry));
    target.reset();
    EXPECT_EQ(0, target.get_message_count(0));
    EXPECT_EQ(ERROR_RANGE, target.get_message_entry(0, &entry));
  }
}

// An entry comes back as it went in, byte for byte: its fixed fields, its
// four strings (empty, short, filled to the last byte, or holding bytes
// after a NUL, as a caller may keep a record there) and its words, also
// when copied into another log.
TEST(MessageLog, EntriesReadBackWhole) {
  struct string_case {
    const char* name;
    size_t length;  // bytes set from the start of the field; 0 leaves it empty
    bool nul_inside;
  };
  const string_case cases[] = {
      {"empty", 0, false}, {"short", 5, false}, {"full", 512, false}, {"bytes after a NUL", 40, true}};
  class log target;
  class log copy;
  std::vector<log_entry_s> given;
  for (const string_case& c : cases) {
    // Zeroed first, because the whole record is compared by its bytes later.
    log_entry_s entry{};
    entry.reserved = 7;
    entry.type = LOG_WARNING;
    entry.sx = 1;
    entry.sy = 2;
    entry.ex = 3;
    entry.ey = 4;
    entry.page = 9;
    std::snprintf(entry.id, sizeof entry.id, "id-%s", c.name);
    entry.offset = 0xABCDu;
    entry.dword_1 = 11;
    entry.dword_2 = 12;
    entry.dword_3 = 13;
    entry.dword_4 = 0xFFFFFFFFu;
    char* strings[] = {entry.string_1, entry.string_2, entry.string_3, entry.string_4};
    const size_t sizes[] = {sizeof entry.string_1, sizeof entry.string_2, sizeof entry.string_3, sizeof entry.string_4};
    for (size_t k = 0; k < 4; ++k) {
      const size_t length = std::min(c.length, sizes[k]);
      // Each field starts one letter further on, so strings that changed places would be noticed.
      for (size_t i = 0; i < length; ++i) strings[k][i] = static_cast<char>('a' + (i + k) % 26);
      // With 40 bytes set, byte 20 becomes the NUL and letters follow it. A copy that stopped at
      // the NUL would lose them.
      if (c.nul_inside && length > 2) strings[k][length / 2] = 0;
    }
    ASSERT_GT(target.set_target(&entry, "report.htm"), -1);
    ASSERT_GT(target.add_string(&entry, c.name), 0) << c.name;
    // Kept after set_target has written the index of "report.htm" into the record, since the log
    // gives that index back too.
    given.push_back(entry);
  }
  ASSERT_EQ(0, copy.import_log(&target));
  for (class log* held : {&target, &copy}) {
    for (size_t i = 0; i < given.size(); ++i) {
      log_entry_s back;
      // A filler pattern, so that a byte the read leaves unwritten differs from the expected
      // record.
      std::memset(&back, 0x5A, sizeof back);
      ASSERT_EQ(0, held->get_message_entry(static_cast<int>(i), &back));
      log_entry_s expected = given[i];
      expected.message = back.message;  // the text's place in the log's own store
      EXPECT_EQ(0, std::memcmp(&expected, &back, sizeof back)) << cases[i].name;
      EXPECT_EQ(cases[i].name, text_of(*held, static_cast<int>(i)));
      EXPECT_STREQ("report.htm", held->get_target(&back));
    }
  }
}

TEST(MessageLog, ResetAndGlobalObject) {
  class log* global = log::create_global_log_object();
  ASSERT_EQ(global, log::get_global_log_object());
  global->add_message(LOG_ERROR, "x");
  global->error_limit = 5;
  std::snprintf(global->name, sizeof global->name, "n");
  // The pointer is used again below: deleting the global log empties it and restores its defaults,
  // and the object itself stays usable.
  EXPECT_EQ(0, log::delete_global_log_object());
  EXPECT_EQ(0, global->get_message_count(0));
  EXPECT_EQ(1000, global->error_limit);
  EXPECT_STREQ("", global->name);
  class log* made = log::create_log_object();
  EXPECT_EQ(1, log::is_valid_class(made));
  EXPECT_EQ(0, log::delete_log_object(made));
  EXPECT_EQ(0, log::delete_log_object(nullptr));
}

}  // namespace
