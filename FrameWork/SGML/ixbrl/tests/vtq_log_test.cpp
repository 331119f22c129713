// The VTQ transaction log: header lines, the command table's parameter
// rules and messages, encoded values, the post-pass, and logs written by
// the writer read back to the same records.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "FrameWork/SGML/ixbrl/vtq_log.h"
#include "FrameWork/Support/core/message_log.h"
#include "FrameWork/Support/core/result_codes.h"
#include "FrameWork/Support/documents/mapped_data.h"

namespace {

struct read_result {
  std::vector<std::string> records;  // "Command count value|value ..." for each record
  std::vector<std::string> messages;
};

// The text of a parameter is fetched through the reader, so the reader that made the record must
// be passed along. The count shows empty values: "SetLabel 1 " has one empty parameter,
// "SetElement 0" has none.
std::string describe(vtq_log& reader, const vtq_log_command_s* r) {
  std::string text = std::string(vtq_log::command_name(r->command)) + " " + std::to_string(r->parameter_count);
  for (int i = 0; i < r->parameter_count; ++i) text += (i ? "|" : " ") + std::string(reader.parameter(r, i));
  return text;
}

// Reads a whole log and gathers records and messages as plain strings. Pass keep when the reader's
// header fields or records are needed afterwards; otherwise a local reader is used and dropped on
// return.
read_result read_text(const std::string& text, vtq_log* keep = nullptr) {
  mapped_data document;
  EXPECT_EQ(document.map_string(text.c_str(), nullptr, nullptr), 0);
  // The word class is needed to name the type, because the mathematical function log may be
  // visible under the same name.
  class log messages;
  vtq_log own;
  vtq_log& reader = keep ? *keep : own;
  // The result is 0 even for logs with faulty lines. These are reported only through the messages,
  // and reading goes on with the next line.
  EXPECT_EQ(reader.read_log(&document, &messages, nullptr), 0);
  read_result out;
  for (int i = 0; i < reader.record_count(); ++i) out.records.push_back(describe(reader, reader.record(i)));
  // The first null pointer ends the list of messages.
  for (int i = 0; i < messages.get_message_count(-1) || i < 64; ++i) {
    const char* m = messages.get_message_pointer(i);
    if (!m) break;
    out.messages.push_back(m);
  }
  return out;
}

TEST(VtqLog, EdgeList) {
  struct log_case {
    const char* text;
    std::vector<std::string> records;
    std::vector<std::string> messages;
  };
  // Command names match without regard to case and need their colon. A "#" after a blank starts a
  // comment only once the command's first parameter has been read, so "#x" is a value for
  // SetPresentation. For OverridePrecision, "inf" is stored as -18 and a missing value as -17,
  // both just below the range of -16 to 16. "AddUnit: u1 USD shares" is filled up to four values
  // with an empty one. Without base64 mode, a data line such as "SGVs" is read as a command and
  // refused.
  const log_case cases[] = {
      {"", {}, {}},
      {"SetElement: us-gaap:Assets", {"SetElement 1 us-gaap:Assets"}, {}},
      {"setelement: a", {"SetElement 1 a"}, {}},
      {"SetElement a", {}, {"Error: Unknown Command (SetElement) on line 1."}},
      {"Frobnicate: a", {}, {"Error: Unknown Command (Frobnicate) on line 1."}},
      {"SetElement: a b c", {}, {"Error: Invalid parameter count for command SetElement on line 1."}},
      {"SetElement: a b # two", {"SetElement 2 a|b"}, {}},
      {"SetElement: \"\" extra", {"SetElement 0"}, {}},
      {"SetLabel: \"\"", {"SetLabel 1 "}, {}},
      {"SetLabel:", {}, {"Error: Invalid parameter count for command SetLabel on line 1."}},
      {"SetLabel: \"say \\\"hi\\\" now\"", {"SetLabel 1 say \"hi\" now"}, {}},
      {"SetLabel: 'a \"b\"'", {"SetLabel 1 a \"b\""}, {}},
      {"SetLabel: 'tab\\there'", {"SetLabel 1 tab\there"}, {}},
      {"SetLabel: \"open", {}, {"Error: Failure to close quoted parameter on line 1."}},
      {"SetPresentation: #x", {"SetPresentation 1 #x"}, {}},
      {"ResetState: \"\"", {}, {"Error: Invalid parameter count for command ResetState on line 1."}},
      {"ResetState:", {"ResetState 0"}, {}},
      {"OverridePrecision: INF", {}, {"Error: Parameter error on line 1.  Precision value must be a number from -16 to 16."}},
      {"OverridePrecision: inf\nOverridePrecision:\nOverridePrecision: -16\nOverridePrecision: 17",
       {"OverridePrecision 1 -18", "OverridePrecision 1 -17", "OverridePrecision 1 -16"},
       {"Error: Parameter error on line 4.  Precision value must be a number from -16 to 16."}},
      {"OverrideCounted: inf", {}, {"Error: Parameter error on line 1.  Precision value must be a number from -16 to 16."}},
      {"OverrideUnit:", {"OverrideUnit 1 "}, {}},
      {"AddUnit: u1 USD shares", {"AddUnit 4 u1|USD|shares|"}, {}},
      {"AddUnit: u1 USD \"open", {}, {"Error: Failure to close quoted parameter on line 1."}},
      {"AddUnit: u1 USD shares \"open", {"AddUnit 3 u1|USD|shares"}, {"Error: Failure to close quoted parameter on line 1."}},
      {"AddUnit: u1 USD", {}, {"Error: Invalid parameter count for command AddUnit on line 1."}},
      {"RemoveUnits:   # done", {"RemoveUnits 0"}, {}},
      {"RemoveUnits: x", {}, {"Error: Invalid parameter count for command RemoveUnits on line 1."}},
      {"AddContext: anything at all", {"AddContext 0"}, {}},
      {"RemoveReference: x", {}, {"Error: Invalid parameter count for command RemoveReference on line 1."}},
      {"SetPosition:", {"SetPosition 0"}, {}},
      {"SetPosition: a", {}, {"Error: Invalid parameter count for command SetPosition on line 1."}},
      {"SetPosition: a b", {"SetPosition 2 a|b"}, {}},
      {"SetCellByReference: r1", {"SetCellByReference 2 r1|"}, {}},
      {"AddLabelOverride: a b SGVsbG8=", {"AddLabelOverride 3 a|b|Hello"}, {}},
      {"AddLabelOverride: a b !!!!", {}, {"Error: Could not decode base64 data on line 1."}},
      {"SetEncoding:", {}, {"Error: Invalid parameter count for command SetEncoding on line 1."}},
      // Base64 mode: the value follows between two "#" lines.
      {"SetEncoding: BASE64\nSetFact:\n# Start\n  SGVs\n\n  bG8=\n# End\nSetLabel: x",
       {"SetEncoding 1 BASE64", "SetFact 1 Hello", "SetLabel 1 x"}, {}},
      {"SetFact:\n# Start\nSGVs\n# End", {"SetFact 1 "}, {"Error: Unknown Command (SGVs) on line 3."}},
      {"SetEncoding: base64\nSetFact:\n# Start\nSG!s\nSetLabel: y",
       {"SetEncoding 1 base64", "SetFact 1 ", "SetLabel 1 y"},
       {"Error: Could not decode base64 data on line 4.", "Error: Unknown Command (SG!s) on line 4."}},
      {"SetEncoding: base64\nSetFact:\n# Start\nSGVsbG8=",
       {"SetEncoding 1 base64", "SetFact 1 Hello"}, {}},
  };
  // Records and messages are compared in full, so a line that gives a record and also a message,
  // such as an AddUnit with an unclosed fourth value, has to show both.
  for (const log_case& c : cases) {
    SCOPED_TRACE(c.text);
    const read_result got = read_text(c.text);
    EXPECT_EQ(got.records, c.records);
    EXPECT_EQ(got.messages, c.messages);
  }
}

TEST(VtqLog, EncodedLinesPastTheirBuffer) {
  // 256 bytes decode on one data line; 258 do not.
  const std::string fits = std::string(340, 'Q').append("QQ=="), too_long(344, 'Q');
  read_result got = read_text("SetEncoding: base64\nSetFact:\n# Start\n" + fits + "\n# End");
  EXPECT_EQ(got.records.size(), 2u);
  EXPECT_EQ(got.records[1].size(), std::string("SetFact 1 ").size() + 256);
  EXPECT_TRUE(got.messages.empty());
  got = read_text("SetEncoding: base64\nSetFact:\n# Start\n" + too_long + "\n# End");
  ASSERT_FALSE(got.messages.empty());
  // Only the first message is checked, because a data line that fails to decode can be read again
  // as a command and give further messages.
  EXPECT_EQ(got.messages[0], "Error: Could not decode base64 data on line 4.");
}

TEST(VtqLog, HeadersAndEngrams) {
  vtq_log reader;
  const read_result got = read_text(
      "# Source: report.htm  \n#  version:\t1.2\n# Taxonomy: us-gaap-2022\n# Period: " + std::string(60, 'p') +
          "\nSetElement: before\n# EIX: 7 (12:3 14:40)\nSetElement: a\n# EIX: 8\nSetLabel: x\n"
          "# Embedded Extensions: yes\n# Start\n# End Embedded\n",
      &reader);
  // The blanks after the name are cut off. The version line shows that header names match in small
  // letters too and that a tab may follow the colon.
  EXPECT_STREQ(reader.source, "report.htm");
  EXPECT_STREQ(reader.version, "1.2");
  EXPECT_STREQ(reader.taxonomy, "us-gaap-2022");
  // The period is cut to 39 characters without a message.
  EXPECT_EQ(std::string(reader.period), std::string(39, 'p'));
  // These line numbers count from 0, so the "Embedded Extensions" line, the tenth of the text, is
  // 9. The numbers in messages count from 1.
  EXPECT_EQ(reader.embedded_start, 9);
  EXPECT_EQ(reader.embedded_end, 11);
  ASSERT_EQ(reader.record_count(), 3);
  const vtq_log_command_s* r = reader.record(0);
  // A command before the first EIX line belongs to no engram and has -1 for its index and
  // position.
  EXPECT_EQ(r->engram_index, -1);
  EXPECT_EQ(r->start_line, -1);
  r = reader.record(1);
  EXPECT_EQ(r->engram_index, 7);
  EXPECT_EQ(r->line, 6);
  // The header "(12:3 14:40)" gives line and column of the start, then line and column of the end.
  EXPECT_EQ(r->start_line, 12);
  EXPECT_EQ(r->start_column, 3);
  EXPECT_EQ(r->end_line, 14);
  EXPECT_EQ(r->end_column, 40);
  r = reader.record(2);
  EXPECT_EQ(r->engram_index, 8);
  // "EIX: 8" has no position, and the one of engram 7 must not carry over to its records.
  EXPECT_EQ(r->start_line, -1);
  EXPECT_EQ(r->end_column, -1);
  vtq_log empty;
  read_text("", &empty);
  EXPECT_STREQ(empty.source, "");
  EXPECT_EQ(empty.embedded_start, -1);
  EXPECT_EQ(empty.embedded_end, -1);
}

TEST(VtqLog, PostPass) {
  struct post_case {
    const char* text;
    std::vector<std::string> records;
  };
  // After reading, an element without a value takes the value of a later record with the same
  // name: "a" becomes "a|v", while "b v" leaves it alone. The names vtq:NextElement and
  // vtq:PreviousElement are replaced by the element and value of the engram with the next or
  // previous index. If that look-up finds only another such name, or no neighbour at all, the
  // record stays as read. This is why two placeholders that point at each other both remain.
  const post_case cases[] = {
      {"SetElement: a\nSetLabel: l\nSetElement: a v", {"SetElement 2 a|v", "SetLabel 1 l", "SetElement 2 a|v"}},
      {"SetElement: a\nSetLabel: l\nSetElement: b v", {"SetElement 1 a", "SetLabel 1 l", "SetElement 2 b|v"}},
      {"# EIX: 3\nSetElement: vtq:NextElement\n# EIX: 4\nSetElement: x:Y v", {"SetElement 2 x:Y|v", "SetElement 2 x:Y|v"}},
      {"# EIX: 3\nSetElement: e f\n# EIX: 4\nSetLabel: l\nSetElement: vtq:PreviousElement",
       {"SetElement 2 e|f", "SetLabel 1 l", "SetElement 2 e|f"}},
      // The look-up goes back to the nearest element before engram 4's first record.
      {"# EIX: 2\nSetElement: p q\n# EIX: 3\nSetElement: vtq:NextElement\n# EIX: 4\nSetLabel: l",
       {"SetElement 2 p|q", "SetElement 1 vtq:NextElement", "SetLabel 1 l"}},
      // Engram indexes at the ends of an int have no neighbour past them.
      {"# EIX: 99999999999\nSetElement: vtq:NextElement\n# EIX: -99999999999\nSetElement: vtq:PreviousElement",
       {"SetElement 1 vtq:NextElement", "SetElement 1 vtq:PreviousElement"}},
      {"# EIX: 3\nSetElement: vtq:NextElement\n# EIX: 4\nSetElement: vtq:PreviousElement",
       {"SetElement 1 vtq:NextElement", "SetElement 1 vtq:PreviousElement"}},
  };
  for (const post_case& c : cases) {
    SCOPED_TRACE(c.text);
    EXPECT_EQ(read_text(c.text).records, c.records);
  }
}

TEST(VtqLog, WrittenLogsReadBack) {
  xStringPool out;
  vtq_log writer;
  // A writer needs a destination pool before its first command. The following two calls show that
  // a command number of 22 and a last argument of 2 are refused as well.
  EXPECT_EQ(writer.write_command(1, "x", 0), ERROR_CONDITION);  // no pool yet
  writer.set_destination_pool(&out);
  EXPECT_EQ(writer.write_command(22, "x", 0), ERROR_CONDITION);
  EXPECT_EQ(writer.write_command(1, "x", 2), ERROR_CONDITION);
  ASSERT_EQ(writer.write_command(VTQ_LOG_SET_PRESENTATION, "two words", 0), 0);
  // The name and its colon are padded to 20 columns, a value containing a blank is put in quotes,
  // and the line ends in a single carriage return.
  EXPECT_STREQ(out.get_string_pointer(0), "SetPresentation:    \"two words\"\r");
  // The pool is emptied so that the next command again starts at offset 0, where the check reads
  // it.
  out.reset();
  ASSERT_EQ(writer.write_command(VTQ_LOG_SET_FACT, "", 0), 0);
  EXPECT_STREQ(out.get_string_pointer(0), "SetFact:            \r");
  out.reset();

  // 300 bytes are more than the 256 that one data line may decode to, so the writer has to spread
  // the value over several lines for it to be read back.
  const std::string long_fact(300, 'F');
  // This must come before the encoded values: the reader takes the lines between the "#" marks as
  // data only once base64 has been set.
  ASSERT_EQ(writer.write_command(VTQ_LOG_SET_ENCODING, "base64", 0), 0);
  // The quotes inside the value must be written so that the reader does not take them for the end
  // of the parameter.
  ASSERT_EQ(writer.write_command(VTQ_LOG_SET_ELEMENT, "us-gaap:Assets", "say \"hi\"", 0), 0);
  // An empty second value is left out, and the record comes back with one parameter, not two.
  ASSERT_EQ(writer.write_command(VTQ_LOG_SET_ELEMENT, "dei:X", ""), 0);
  ASSERT_EQ(writer.write_command(VTQ_LOG_SET_FACT, long_fact.c_str(), 1), 0);
  // The value contains a carriage return, which as plain text would end the line in the middle.
  // The last argument of 1 has it written encoded.
  ASSERT_EQ(writer.write_command(VTQ_LOG_SET_CELL_BY_REFERENCE, "r1", "multi\rline value", 1), 0);
  ASSERT_EQ(writer.write_command(VTQ_LOG_ADD_UNIT, "u1", "USD"), 0);
  // Takes the parameters as one finished string. The third is already base64 and comes back
  // decoded as "Hello".
  ASSERT_EQ(writer.write_command_with_params(VTQ_LOG_ADD_LABEL_OVERRIDE, "a b SGVsbG8="), 0);
  ASSERT_EQ(writer.write_command(VTQ_LOG_SET_LABEL, "", 0), 0);
  // The pool holds all commands one after another from offset 0, so they are read as a single log.
  const read_result got = read_text(out.get_string_pointer(0));
  const std::vector<std::string> expected = {"SetEncoding 1 base64",
                                             "SetElement 2 us-gaap:Assets|say \"hi\"",
                                             "SetElement 1 dei:X",
                                             "SetFact 1 " + long_fact,
                                             "SetCellByReference 2 r1|multi\rline value",
                                             "AddLabelOverride 3 a|b|Hello"};
  EXPECT_EQ(got.records, expected);
  // "AddUnit: u1 USD" lacks its third value, and a label written empty is
  // no label: both are refused when read.
  const std::vector<std::string> refused = {"Error: Invalid parameter count for command AddUnit on line 18.",
                                            "Error: Invalid parameter count for command SetLabel on line 20."};
  EXPECT_EQ(got.messages, refused);
}

}  // namespace
