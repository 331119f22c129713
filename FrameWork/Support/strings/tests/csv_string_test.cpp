// The CSV reader and writers: field results at line ends and record ends,
// quoting, buffers that are too small, numeric fields, whole-record splits
// and writer-to-reader round trips.
#include "FrameWork/Support/strings/csv_string.h"

#include <gtest/gtest.h>

#include <cstring>
#include <string>
#include <vector>

#include "FrameWork/Support/core/result_codes.h"
#include "FrameWork/Support/core/tests/test_support.h"

namespace {

// One outcome of get_field. A result of zero or more is the length of the text; the error codes
// take its place at line and record ends.
struct read_step {
  int result;
  std::string text;
  uint32_t flags;  // without the length bits
};

// Reads fields until ERROR_EOD (or a safety bound), keeping each result.
std::vector<read_step> read_all(const char* record, int keep_blanks = 0) {
  csvString reader;
  reader.set_record(record);
  std::vector<read_step> steps;
  // The bound keeps a reader that never reports ERROR_EOD from hanging the test; such a run shows
  // up as a wrong number of steps.
  for (int guard = 0; guard < 64; ++guard) {
    char buffer[256];
    const int result = reader.get_field(buffer, sizeof buffer, keep_blanks);
    uint32_t flags = 0;
    reader.get_field_flags(&flags);
    // The length is already checked through the result and the text, and the record-end bit
    // through the counting test, so only the quoting flags are left to compare.
    steps.push_back({result, buffer, flags & ~CSV_FIELD_LENGTH_MASK & ~CSV_FIELD_RECORD_END});
    // The step is stored before the loop ends, which is why each expected list closes with an
    // ERROR_EOD entry.
    if (result == ERROR_EOD) break;
  }
  return steps;
}

// Results are printed in hexadecimal because an error code may carry a length in its low bits. The
// text is used as the message when the number of steps is wrong.
std::string describe(const std::vector<read_step>& steps) {
  std::string out;
  for (const read_step& s : steps) {
    char line[64];
    std::snprintf(line, sizeof line, "%08X ", static_cast<unsigned>(s.result));
    out += line + ("[" + s.text + "] ");
  }
  return out;
}

}  // namespace

TEST(CsvRead, RecordsFieldByField) {
  constexpr uint32_t Q = CSV_FIELD_QUOTED;
  constexpr uint32_t D = CSV_FIELD_DOUBLED_QUOTES;
  constexpr uint32_t U = CSV_FIELD_UNCLOSED;
  // A last field that runs to the end of the record is followed by ERROR_SOFT and then ERROR_EOD.
  // After a final delimiter the empty field comes first and ERROR_EOD follows at once. The
  // one-character records "x" and "," also go straight to ERROR_EOD.
  struct row {
    const char* record;
    std::vector<read_step> expected;
  };
  // Blanks before a field are dropped and those after it kept: " b " reads as "b " with length 2.
  // In a quoted field a doubled quote counts once, so c,"d" has length 5. Text between the closing
  // quote and the next delimiter is passed over: "ab"cd reads as ab.
  const row rows[] = {
      {"a, b ,\"c,\"\"d\"\"\",",
       {{1, "a", 0}, {2, "b ", 0}, {5, "c,\"d\"", Q | D}, {0, "", 0}, {ERROR_EOD, "", 0}}},
      {"xy", {{2, "xy", 0}, {ERROR_SOFT, "", 0}, {ERROR_EOD, "", 0}}},
      {"x", {{1, "x", 0}, {ERROR_EOD, "", 0}}},
      {",", {{0, "", 0}, {ERROR_EOD, "", 0}}},
      {"", {{ERROR_EOD, "", 0}}},
      {"a,,b", {{1, "a", 0}, {0, "", 0}, {1, "b", 0}, {ERROR_SOFT, "", 0}, {ERROR_EOD, "", 0}}},
      {"a\r\nb", {{1, "a", 0}, {ERROR_SOFT, "", 0}, {1, "b", 0}, {ERROR_SOFT, "", 0}, {ERROR_EOD, "", 0}}},
      // Two line ends in a row of the same kind count as one; a third is its own.
      {"a\n\n\nb",
       {{1, "a", 0}, {ERROR_SOFT, "", 0}, {ERROR_SOFT, "", 0}, {1, "b", 0}, {ERROR_SOFT, "", 0},
        {ERROR_EOD, "", 0}}},
      {"\"abc", {{3, "abc", Q | U}, {ERROR_SOFT, "", 0}, {ERROR_EOD, "", 0}}},
      {"\"ab\"cd,e", {{2, "ab", Q}, {1, "e", 0}, {ERROR_SOFT, "", 0}, {ERROR_EOD, "", 0}}},
      // Separators and line ends inside quotes are text.
      {"\"a,b\r\nc\",d", {{6, "a,b\r\nc", Q}, {1, "d", 0}, {ERROR_SOFT, "", 0}, {ERROR_EOD, "", 0}}},
      {"\"\",\"\"\"\"", {{0, "", Q}, {1, "\"", Q | D}, {ERROR_SOFT, "", 0}, {ERROR_EOD, "", 0}}},
      // A quote inside a plain field is text.
      {"a\"b,c", {{3, "a\"b", 0}, {1, "c", 0}, {ERROR_SOFT, "", 0}, {ERROR_EOD, "", 0}}},
  };
  for (const row& r : rows) {
    const std::vector<read_step> got = read_all(r.record);
    // This has to stop the test, because the loop below uses the same index for both lists.
    ASSERT_EQ(got.size(), r.expected.size()) << r.record << ": " << describe(got);
    for (size_t i = 0; i < got.size(); ++i) {
      EXPECT_EQ(got[i].result, r.expected[i].result) << r.record << " field " << i;
      EXPECT_EQ(got[i].text, r.expected[i].text) << r.record << " field " << i;
      EXPECT_EQ(got[i].flags, r.expected[i].flags) << r.record << " field " << i;
    }
  }
}

TEST(CsvRead, LineEndLeavesTheReaderOnTheNextLine) {
  csvString reader;
  reader.set_record("a\r\nb");
  char buffer[8];
  EXPECT_EQ(reader.get_field(buffer, 8), 1);
  EXPECT_EQ(reader.get_field(buffer, 8), ERROR_SOFT);
  // CR and LF at indexes 1 and 2 are taken together as one line end, which leaves the reader at
  // index 3. Without that, the LF would show up as a further line end.
  EXPECT_EQ(reader.get_read_index(), 3);
  EXPECT_STREQ(reader.get_read_pointer(), "b");
}

TEST(CsvRead, KeepBlanks) {
  const std::vector<read_step> kept = read_all("  a , \t\"q\"", 1);
  // The checks below index the first two steps, so the test must stop if they are not there.
  ASSERT_GE(kept.size(), 2u);
  EXPECT_EQ(kept[0].text, "  a ");
  EXPECT_EQ(kept[1].text, " \t\"q\"");  // a tab keeps the blanks and the quote as text
  const std::vector<read_step> before_quote = read_all("x,  \"q\"", 1);
  // Plain blanks before an opening quote are skipped even when blanks are kept; otherwise the
  // quote would be read as text and the field would not be enclosed.
  EXPECT_EQ(before_quote[1].text, "q");
  EXPECT_EQ(before_quote[1].flags, CSV_FIELD_QUOTED);
}

TEST(CsvRead, FieldPositionsAndLength) {
  csvString reader;
  reader.set_record("ab,\"c\"\"d\",");
  char buffer[16];
  int start = -1, end = -1;
  uint32_t flags = 0;
  reader.get_field(buffer, 16);
  reader.get_field(buffer, 16);
  reader.get_field_pos(&start, &end);
  reader.get_field_flags(&flags);
  // Positions count from the start of the record and leave out the enclosing quotes: start 4 is
  // the 'c' and end 8 the closing quote, one past the last character. The raw length is therefore
  // end - start = 4, while the text delivered has three characters.
  EXPECT_EQ(start, 4);
  EXPECT_EQ(end, 8);
  EXPECT_EQ(flags & CSV_FIELD_LENGTH_MASK, 4u);  // raw length, the pair counted twice
  EXPECT_STREQ(buffer, "c\"d");
}

TEST(CsvRead, BufferRoom) {
  const std::string fits(1023, 'a');
  const std::string too_long(1024, 'b');
  csvString reader;
  std::vector<char> buffer(1024);
  // The three tails end the field at the terminator, at a delimiter and at a line end. Filling the
  // buffer exactly must not count as an overflow in any of them.
  for (const std::string& tail : {std::string(), std::string(",x"), std::string("\r\n")}) {
    const std::string record = fits + tail;
    reader.set_record(record.c_str());
    // Size 0 does not mean an empty buffer: 1023 characters and the terminator are still
    // delivered, so the caller has to provide that room.
    EXPECT_EQ(reader.get_field(buffer.data(), 0), 1023) << "tail " << tail.size();
  }
  const std::string record = too_long + ",x";
  reader.set_record(record.c_str());
  // The low bits give the number of characters delivered, and the overflow bit says the field goes
  // on.
  EXPECT_EQ(reader.get_field(buffer.data(), 1024), 1023 | ERROR_OVERFLOW);
  EXPECT_EQ(std::strlen(buffer.data()), 1023u);
  EXPECT_EQ(reader.get_read_index(), 1023);  // inside the field
  // The next read continues with the rest of the cut field, here the last 'b' at index 1023. A
  // caller that ignores ERROR_OVERFLOW would take this remainder for a field of its own.
  EXPECT_EQ(reader.get_field(buffer.data(), 1024), 1);
  EXPECT_STREQ(buffer.data(), "b");
  // An enclosed field cut at a doubled quote.
  reader.set_record("\"ab\"\"c\"");
  char small[3];
  // Three bytes hold "ab" and the terminator. The next character would be the one quote that the
  // doubled pair stands for, and there is no room for it.
  EXPECT_EQ(reader.get_field(small, 3), 2 | ERROR_OVERFLOW);
  EXPECT_STREQ(small, "ab");
  EXPECT_EQ(reader.get_field(small, -1), ERROR_PARAMETER);
}

TEST(CsvRead, PassingOverAField) {
  csvString reader;
  reader.set_record("skip,keep");
  // A null buffer moves the reader past the field and yields 0, not the length of "skip".
  EXPECT_EQ(reader.get_field(nullptr, 0), 0);
  char buffer[8];
  EXPECT_EQ(reader.get_field(buffer, 8), 4);
  EXPECT_STREQ(buffer, "keep");
}

TEST(CsvRead, WithoutARecord) {
  box_counter boxes;
  csvString reader;
  // The output starts with junk, and the number below with 7, to show that a refused read still
  // clears both.
  char buffer[8] = "junk";
  uint32_t value = 7;
  EXPECT_EQ(reader.get_field(buffer, 8), ERROR_CONDITION);
  EXPECT_STREQ(buffer, "");
  EXPECT_EQ(reader.get_field(&value), ERROR_CONDITION);
  EXPECT_EQ(value, 0u);
  EXPECT_EQ(reader.get_field_count(), 0);
  // Three calls without a record came before this one. The queries below follow the check, so it
  // says nothing about them.
  EXPECT_EQ(boxes.count(), 3u);
  EXPECT_EQ(reader.is_last_field(), 1);
  EXPECT_EQ(reader.is_last_record(), 1);
  EXPECT_EQ(reader.skip_to_field(), ERROR_EOD);
}

TEST(CsvRead, OtherDelimiter) {
  csvString reader;
  // The delimiter is a plain member that applies to the reads that follow; the comma then becomes
  // ordinary text.
  reader.delimiter = ';';
  reader.set_record("a,b;c;");
  char buffer[8];
  EXPECT_EQ(reader.get_field(buffer, 8), 3);
  EXPECT_STREQ(buffer, "a,b");
  EXPECT_EQ(reader.get_field(buffer, 8), 1);
  EXPECT_EQ(reader.get_field(buffer, 8), 0);  // the empty last field after ';'
  EXPECT_EQ(reader.get_field(buffer, 8), ERROR_EOD);
}

TEST(CsvRead, Supplement) {
  // The owner joins the next line of its document when a quoted field runs
  // over the end of the record.
  struct joined {
    // Receives the index of the record's terminator. It puts a CR there, copies the next line
    // behind it and returns 0 to let the reader go on; ERROR_EOD means no line is left.
    // supplement_line serves as the index of the next line to hand out.
    static int next_line(csvString* reader, int end) {
      static const char* const lines[] = {"line two\",after", nullptr};
      // The index is tested before the array is read; the order matters once the lines are used
      // up.
      if (reader->supplement_line >= 1 || lines[reader->supplement_line] == nullptr) return ERROR_EOD;
      reader->record[end] = '\r';
      std::strcpy(reader->record + end + 1, lines[reader->supplement_line]);
      ++reader->supplement_line;
      ++reader->supplement_lines_added;
      return 0;
    }
    static int lies(csvString*, int) { return 0; }  // success, nothing added
  };
  // The array must have room for what the callback adds: the terminator stands at index 11, and
  // the CR, fifteen more characters and a new terminator bring the total to 28 bytes.
  char record[64] = "a,\"line one";
  csvString reader;
  reader.supplement = joined::next_line;
  reader.set_record(record);
  char buffer[32];
  EXPECT_EQ(reader.get_field(buffer, 32), 1);
  // "line one", the CR and "line two" make 8 + 1 + 8 = 17 characters: the break inside the quotes
  // becomes part of the field.
  EXPECT_EQ(reader.get_field(buffer, 32), 17);
  EXPECT_STREQ(buffer, "line one\rline two");
  EXPECT_EQ(reader.supplement_lines_added, 1);
  EXPECT_EQ(reader.get_field(buffer, 32), 5);
  EXPECT_STREQ(buffer, "after");

  // A callback that reports success without lengthening the record must not keep the reader asking
  // forever. The field ends with its four characters and is marked unclosed.
  csvString stubborn;
  stubborn.supplement = joined::lies;
  stubborn.set_record("\"open");
  uint32_t flags = 0;
  EXPECT_EQ(stubborn.get_field(buffer, 32), 4);
  stubborn.get_field_flags(&flags);
  EXPECT_NE(flags & CSV_FIELD_UNCLOSED, 0u);
}

TEST(CsvRead, Positioning) {
  csvString reader;
  reader.set_record("a ,  b \t\r\nc");
  char buffer[8];
  reader.get_field(buffer, 8);
  EXPECT_EQ(reader.is_last_field(), 0);
  // Index 5 is the 'b': the skip passes the two blanks after the delimiter without reading the
  // field.
  EXPECT_EQ(reader.skip_to_field(), 5);
  reader.get_field(buffer, 8);
  EXPECT_EQ(reader.is_last_field(), 1);
  EXPECT_EQ(reader.is_last_record(), 0);  // a line end is still ahead
  // The record has eleven characters, so 11 is the terminator itself and the highest index
  // allowed.
  EXPECT_EQ(reader.set_read_index(11), 0);
  EXPECT_EQ(reader.is_last_record(), 1);
  EXPECT_EQ(reader.set_read_index(12), ERROR_PARAMETER);  // past the terminator
  EXPECT_EQ(reader.set_read_index(-1), ERROR_PARAMETER);
  // The two refused calls left the read index where it was.
  EXPECT_EQ(reader.get_read_index(), 11);
}

TEST(CsvRead, HexadecimalFields) {
  // The type of the pointer passed to get_field selects the width, and the unsigned types read
  // hexadecimal with or without 0x. 10000 is 0x10000, one more than 16 bits hold, so only the
  // first read overflows. An empty field counts as 0 here.
  struct row {
    const char* field;
    int r16, r32, r64;
    uint64_t value;  // when all three succeed
  };
  const row rows[] = {
      {"0x1F", 0, 0, 0, 31},
      {",", 0, 0, 0, 0},  // an empty field
      {" ff ", ERROR_SYNTAX, ERROR_SYNTAX, ERROR_SYNTAX, 0},  // trailing blank is a character
      {"1G", ERROR_SYNTAX, ERROR_SYNTAX, ERROR_SYNTAX, 0},
      {"10000", ERROR_OVERFLOW, 0, 0, 0x10000},
      {"100000000", ERROR_OVERFLOW, ERROR_OVERFLOW, 0, 0x100000000},
      {"FFFFFFFFFFFFFFFF", ERROR_OVERFLOW, ERROR_OVERFLOW, 0, UINT64_MAX},
      {"10000000000000000", ERROR_OVERFLOW, ERROR_OVERFLOW, ERROR_OVERFLOW, 0},
  };
  for (const row& r : rows) {
    csvString reader;
    // Starting at 1 makes a missing write visible, since the value expected for an empty field or
    // a failed read is 0.
    uint16_t v16 = 1;
    uint32_t v32 = 1;
    uint64_t v64 = 1;
    reader.set_record(r.field);
    EXPECT_EQ(reader.get_field(&v16), r.r16) << r.field;
    // The record is set again before each read because the one before has consumed the field.
    reader.set_record(r.field);
    EXPECT_EQ(reader.get_field(&v32), r.r32) << r.field;
    reader.set_record(r.field);
    EXPECT_EQ(reader.get_field(&v64), r.r64) << r.field;
    if (r.r16 == 0) {
      EXPECT_EQ(v16, r.value) << r.field;
    }
    if (r.r32 == 0) {
      EXPECT_EQ(v32, r.value) << r.field;
    } else {
      EXPECT_EQ(v32, 0u) << r.field;
    }
    if (r.r64 == 0) {
      EXPECT_EQ(v64, r.value) << r.field;
    }
  }
}

TEST(CsvRead, DecimalFields) {
  // The signed type reads decimal: a minus sign is accepted, a plus sign, a lone minus or a
  // decimal point is not, and the failing rows expect 0 in place of the 99 set before the call.
  struct row {
    const char* field;
    int result;
    int32_t value;
  };
  const row rows[] = {
      {"-2147483648", 0, INT32_MIN}, {"2147483647", 0, INT32_MAX}, {"2147483648", ERROR_OVERFLOW, 0},
      {"-2147483649", ERROR_OVERFLOW, 0}, {"-0", 0, 0}, {"  42,x", 0, 42},
      {"+5", ERROR_SYNTAX, 0}, {"-", ERROR_SYNTAX, 0}, {"1.5", ERROR_SYNTAX, 0},
  };
  for (const row& r : rows) {
    csvString reader;
    int32_t value = 99;
    reader.set_record(r.field);
    EXPECT_EQ(reader.get_field(&value), r.result) << r.field;
    EXPECT_EQ(value, r.value) << r.field;
  }
  // An empty field is no number; a line end gives the line-end result.
  csvString reader;
  int32_t value = 99;
  reader.set_record(",\r\n");
  EXPECT_EQ(reader.get_field(&value), ERROR_SYNTAX);
  EXPECT_EQ(reader.get_field(&value), ERROR_SOFT);
  EXPECT_EQ(value, 0);
  const std::string long_field(64, '1');
  reader.set_record(long_field.c_str());
  // The 63 in the low bits is a length, as with a text buffer that is too small: the digits
  // themselves were cut short. A number read in full but out of range gives ERROR_OVERFLOW alone.
  EXPECT_EQ(reader.get_field(&value), ERROR_OVERFLOW | 63);
}

TEST(CsvFields, Count) {
  // A final delimiter adds an empty field, so "a,b," has three. Counting stops at the line end,
  // and delimiters inside quotes do not count: the last row has two fields, the second never
  // closed.
  struct row {
    const char* record;
    int count;
    uint32_t final_flag;  // a flag expected in the final flags, or 0
  };
  const row rows[] = {
      {"a,b,c", 3, CSV_FIELD_RECORD_END},
      {"a,b,", 3, CSV_FIELD_RECORD_END},
      {"a,b\r\nc,d", 2, 0},
      {"", 0, 0},
      {"\"a,\"\"b\",\"open", 2, CSV_FIELD_UNCLOSED},
  };
  for (const row& r : rows) {
    csvString reader;
    reader.set_record(r.record);
    uint32_t flags = 0;
    EXPECT_EQ(reader.get_field_count(&flags), r.count) << r.record;
    if (r.final_flag != 0) {
      EXPECT_NE(flags & r.final_flag, 0u) << r.record;
    }
  }
  csvString reader;
  reader.set_record("a,b\r\nc,d,e");
  // Counting moves the reader past the fields it counts. To read them afterwards, set the record
  // or the read index again.
  EXPECT_EQ(reader.get_field_count(), 2);
  EXPECT_EQ(reader.get_field_count(), 3);  // the line end was consumed
  EXPECT_EQ(reader.get_field_count(), 0);
}

TEST(CsvFields, TranslateToFieldRecords) {
  char record[] = "a,\"b\"\"c\",d";
  csvString reader;
  reader.set_record(record);
  csv_field_s fields[4] = {};
  // Three fields need four entries, because a null text marks the end of the array.
  ASSERT_EQ(reader.translate_fields(fields, 4, -1), 3);
  EXPECT_EQ(fields[3].text, nullptr);
  // In a,"b""c",d the field starts at index 3, behind its opening quote. The length 4 is the raw
  // b""c; the pair becomes one quote only when get_field_string copies the text.
  EXPECT_EQ(fields[1].start, 3);
  EXPECT_EQ(fields[1].length, 4);
  EXPECT_NE(fields[1].flags & CSV_FIELD_DOUBLED_QUOTES, 0u);
  char buffer[8];
  EXPECT_EQ(csvString::get_field_string(&fields[1], buffer, 8), 3);
  EXPECT_STREQ(buffer, "b\"c");
  // Two characters and the terminator fill the three bytes, so the 'c' is cut off and the overflow
  // bit is set.
  EXPECT_EQ(csvString::get_field_string(&fields[1], buffer, 3), 2 | ERROR_OVERFLOW);
  EXPECT_EQ(csvString::get_field_string(&fields[0], buffer, 0), 1);
  EXPECT_STREQ(buffer, "a");
  EXPECT_EQ(csvString::get_field_string(&fields[2], buffer, 1), 1 | ERROR_OVERFLOW);
  // The end mark answers with ERROR_EOD, so a loop over the array can stop on the result.
  EXPECT_EQ(csvString::get_field_string(&fields[3], buffer, 8), ERROR_EOD);
  EXPECT_STREQ(record, "a,\"b\"\"c\",d");  // the record is not changed

  // Full array: no end mark; a stop index stops before the field.
  reader.set_record(record);
  csv_field_s two[2] = {};
  EXPECT_EQ(reader.translate_fields(two, 2, -1), ERROR_OVERFLOW);
  reader.set_record(record);
  EXPECT_EQ(reader.translate_fields(fields, 4, 1), 1);
  EXPECT_EQ(fields[1].text, nullptr);
  // The stop left field 1 unread, so this call delivers fields 1 and 2.
  EXPECT_EQ(reader.translate_fields(fields, 4, -1), 2);  // goes on with field 1

  // Normalising terminates each field where it stands.
  reader.set_record(record);
  reader.translate_fields(fields, 4, -1);
  // This step writes into the record: the delimiter after 'a' gives way to a terminator. It
  // therefore comes last, after the checks that need the record unchanged.
  EXPECT_EQ(csvString::normalize_field_strings(fields, 4), 3);
  EXPECT_STREQ(fields[0].text, "a");
  EXPECT_STREQ(fields[2].text, "d");
}

TEST(CsvFields, TranslateToStrings) {
  char record[] = "a, \"b\"\"c\" ,,";
  csvString reader;
  reader.set_record(record);
  char* fields[6];
  // Four fields and the null pointer that ends the list take five of the six entries.
  ASSERT_EQ(reader.translate_fields(fields, 6, -1), 4);
  EXPECT_STREQ(fields[0], "a");
  EXPECT_STREQ(fields[1], "b\"c");
  EXPECT_STREQ(fields[2], "");
  EXPECT_STREQ(fields[3], "");  // the empty field after the final delimiter survives
  EXPECT_EQ(fields[4], nullptr);

  // The calls below each get a fresh array, unlike the test above, which sets the same record
  // again.
  char again[] = "x,y,z";
  reader.set_record(again);
  // Three fields would fill the three entries and leave none for the closing null pointer, which
  // counts as an overflow.
  EXPECT_EQ(reader.translate_fields(fields, 3, -1), ERROR_OVERFLOW);
  char stopped[] = "x,y,z";
  reader.set_record(stopped);
  // Unlike the overload for field records, this one consumes the field at the stop index, so the
  // next read finds "z" and not "y".
  EXPECT_EQ(reader.translate_fields(fields, 6, 1), 1);  // field 1 is read and passed over
  EXPECT_EQ(fields[1], nullptr);
  EXPECT_EQ(reader.get_field(nullptr, 0), 0);
  EXPECT_STREQ(reader.record + reader.field_start, "z");
}

TEST(CsvWrite, AppendField) {
  char record[64] = "";
  // The result is the record's length after the append. With a null position the text goes behind
  // what the record already holds.
  EXPECT_EQ(csvString::append_field("x", record, nullptr, 0, CSV_APF_QUOTE_AS_REQUIRED), 1);
  // The delimiter and the six characters of "y""z" take the length from 1 to 8.
  EXPECT_EQ(csvString::append_field("y\"z", record, nullptr, 0, CSV_APF_QUOTE_AS_REQUIRED), 8);
  // The low bits of the flags name the delimiter to write; without one it is a comma.
  EXPECT_EQ(csvString::append_field("w", record, nullptr, 0, CSV_APF_QUOTE_AS_REQUIRED | ';'), 10);
  EXPECT_STREQ(record, "x,\"y\"\"z\";w");

  struct row {
    const char* text;
    uint32_t flags;
    const char* expected;
  };
  // Without CSV_APF_QUOTE_AS_REQUIRED even a plain x is enclosed. A null text is written like an
  // empty one.
  const row rows[] = {
      {"x", 0, "\"x\""},
      {nullptr, 0, "\"\""},
      {"a\nb", CSV_APF_QUOTE_AS_REQUIRED, "a\nb"},  // a line feed alone does not enclose
      {"", CSV_APF_QUOTE_AS_REQUIRED, "\"\""},      // an empty first field keeps its place
      {"a\rb", CSV_APF_QUOTE_AS_REQUIRED, "\"a\rb\""},
      {"a;b", CSV_APF_QUOTE_AS_REQUIRED | ';', "a;b"},  // nor does another delimiter
  };
  for (const row& r : rows) {
    char out[16] = "";
    int position = 0;
    const int result = csvString::append_field(r.text, out, &position, 0, r.flags);
    EXPECT_STREQ(out, r.expected);
    // When a position is passed, it is moved to the new end, so that a series of appends can hand
    // it on from call to call.
    EXPECT_EQ(result, position);
    EXPECT_EQ(result, static_cast<int>(std::strlen(r.expected)));
  }
}

TEST(CsvWrite, NumericFields) {
  char record[64] = "";
  csvString::append_field(uint32_t{255}, record, nullptr, 0, CSV_APF_QUOTE_AS_REQUIRED);
  csvString::append_field(int32_t{-7}, record, nullptr, 0, CSV_APF_QUOTE_AS_REQUIRED);
  // The 64-bit value is passed by address and written without leading zeros, while the 32-bit
  // unsigned value is padded to eight digits and the signed one is decimal.
  const uint64_t big = 0x1234ABCD5678ull;
  csvString::append_field(&big, record, nullptr, 0, CSV_APF_QUOTE_AS_REQUIRED);
  EXPECT_STREQ(record, "000000FF,-7,1234ABCD5678");
  csvString reader;
  reader.set_record(record);
  // The types must match those used for writing: the digits do not say whether they are
  // hexadecimal or decimal.
  uint32_t a = 0;
  int32_t b = 0;
  uint64_t c = 0;
  EXPECT_EQ(reader.get_field(&a), 0);
  EXPECT_EQ(reader.get_field(&b), 0);
  EXPECT_EQ(reader.get_field(&c), 0);
  EXPECT_EQ(a, 255u);
  EXPECT_EQ(b, -7);
  EXPECT_EQ(c, big);
}

TEST(CsvWrite, Limits) {
  // create_field counts quotes, terminator and characters against the limit.
  char out[16];
  // Three characters, two quotes and the terminator come to exactly six bytes.
  EXPECT_EQ(csvString::create_field("abc", out, 6), 5);
  EXPECT_STREQ(out, "\"abc\"");
  EXPECT_EQ(csvString::create_field("abcd", out, 6), 5 | ERROR_OVERFLOW);
  EXPECT_STREQ(out, "\"abc\"");
  // A doubled quote is never split: the cut field still reads back.
  EXPECT_EQ(csvString::create_field("ab\"", out, 6), 4 | ERROR_OVERFLOW);
  EXPECT_STREQ(out, "\"ab\"");

  char record[8] = "abcdef";
  // Six characters, the delimiter and the terminator fill the eight bytes. The delimiter stays
  // although nothing of the field could follow it, so the record has changed despite the error.
  EXPECT_EQ(csvString::append_field("x", record, nullptr, 8, CSV_APF_QUOTE_AS_REQUIRED), 7 | ERROR_OVERFLOW);
  EXPECT_STREQ(record, "abcdef,");
  char full[8] = "abcdefg";
  EXPECT_EQ(csvString::append_field("x", full, nullptr, 8, 0), 7 | ERROR_OVERFLOW);
  EXPECT_STREQ(full, "abcdefg");  // no room even for the delimiter
  char cut[8] = "ab";
  int position = 2;
  // Behind "ab," there is room for two quotes, two characters and the terminator: "wxyz" is cut to
  // "wx" and still closed.
  EXPECT_EQ(csvString::append_field("wxyz", cut, &position, 8, 0), 7 | ERROR_OVERFLOW);
  EXPECT_EQ(position, 7);
  EXPECT_STREQ(cut, "ab,\"wx\"");
}

TEST(CsvWrite, TabsAndFieldArrays) {
  char out[64];
  struct row {
    const char* line;
    const char* expected;
  };
  // A tab at the end of the line adds no empty field, although an empty field between two tabs is
  // kept. An empty line gives an empty record, not a pair of quotes.
  const row rows[] = {
      {"a\t\tb", "\"a\",\"\",\"b\""},
      {"a\t", "\"a\""},
      {"", ""},
      {"say \"x\"", "\"say \"\"x\"\"\""},
  };
  for (const row& r : rows) {
    EXPECT_EQ(csvString::tab_to_csv(r.line, out), static_cast<int>(std::strlen(r.expected)));
    EXPECT_STREQ(out, r.expected);
  }
  // The enclosed first field alone has eight characters and would need nine bytes with its
  // terminator.
  EXPECT_EQ(csvString::tab_to_csv("abcdef\tg", out, 8), 7 | ERROR_OVERFLOW);

  char a[] = "one", b[] = "t\"wo";
  // The last entry's null text ends the list. The lengths are those of the raw texts; the quote in
  // the second is doubled on writing, which gives 5 + 1 + 7 = 13 characters.
  const csv_field_s fields[] = {{a, 0, 3, 0}, {b, 0, 4, 0}, {nullptr, 0, 0, 0}};
  EXPECT_EQ(csvString::fields_to_csv(fields, out), 13);
  EXPECT_STREQ(out, "\"one\",\"t\"\"wo\"");
}

TEST(CsvWrite, Encapsulation) {
  EXPECT_EQ(csvString::is_encapsulation_required("a,b"), 1);
  EXPECT_EQ(csvString::is_encapsulation_required("a\nb"), 0);
  char text[32] = "say \"hi\"";
  // The text grows in place, here from 8 to 12 characters, so without a size argument the caller
  // must see to the room.
  EXPECT_EQ(csvString::encapsulate_if_required(text), 1);
  EXPECT_STREQ(text, "\"say \"\"hi\"\"\"");
  char plain[8] = "plain";
  EXPECT_EQ(csvString::encapsulate_if_required(plain), 0);
  EXPECT_STREQ(plain, "plain");
  char tight[6] = "a,b";
  // Three characters, two quotes and the terminator just fit in six bytes.
  EXPECT_EQ(csvString::encapsulate_if_required(tight, 6), 1);
  EXPECT_STREQ(tight, "\"a,b\"");
  char too_tight[6] = "\"a\"";
  // Doubling both quotes and enclosing the text would take eight bytes. The need is settled before
  // anything is written, so the text stays whole.
  EXPECT_EQ(csvString::encapsulate_if_required(too_tight, 6), ERROR_OVERFLOW);
  EXPECT_STREQ(too_tight, "\"a\"");
}

TEST(CsvWrite, RoundTrips) {
  const std::vector<std::vector<std::string>> records = {
      {"plain", "with,comma", "with \"quotes\"", "", "line\r\nbreak", "  padded  "},
      {"", "", ""},  // (a lone "," is one field: see the record-end rule)
      {"\"", "\"\"", ",", "\r"},
      {"tab\there", "semi;colon", "\x80\xFF high"},
  };
  for (const auto& fields : records) {
    // Each record is written once with all fields enclosed and once with quotes only where needed,
    // because the reader treats the two kinds of field differently.
    for (uint32_t mode : {0u, CSV_APF_QUOTE_AS_REQUIRED}) {
      // The zeroed bytes make the record an empty string to begin with, so the first append writes
      // no delimiter.
      std::vector<char> record(1024, 0);
      int position = 0;
      for (const std::string& f : fields) {
        ASSERT_GE(csvString::append_field(f.c_str(), record.data(), &position, 1024, mode), 0);
      }
      csvString reader;
      reader.set_record(record.data());
      for (size_t i = 0; i < fields.size(); ++i) {
        char buffer[64];
        // Blanks are kept on reading; otherwise "  padded  " would lose its leading blanks when it
        // was written without quotes.
        const int result = reader.get_field(buffer, sizeof buffer, 1);
        EXPECT_EQ(result, static_cast<int>(fields[i].size())) << record.data() << " field " << i;
        EXPECT_EQ(std::string(buffer), fields[i]) << record.data() << " field " << i;
      }
      // One more read must fail, which shows that the record holds no field beyond those written.
      EXPECT_LT(reader.get_field(nullptr, 0), 0) << record.data();
    }
  }
}
