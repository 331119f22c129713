// The values of Insert and Date-Time fields, the Sequence pass and the
// Auto-TOC rebuild, each run headless over the exchange.
#include <unistd.h>

#include <cstdio>
#include <cstring>

#include "FrameWork/Format/fields/tests/field_fixture.h"
#include "FrameWork/Format/fields/field_pages.h"
#include "FrameWork/SGML/structure/html_linking.h"
#include "FrameWork/Support/core/message_log.h"

namespace {

// The content is a lone "x", to be replaced by the value. The options part is left out entirely
// when null, not written empty.
std::string insert_of(const char* name, const char* options = nullptr) {
  std::string text = std::string("<!-- Field: Insert; Name: ") + name;
  if (options) text += std::string("; Options: ") + options;
  return text + " -->x<!-- Field: /Insert -->";
}

}  // namespace

TEST_F(FieldTool, InsertValues) {
  // The expected texts that run from the comment end to the next "<" pin the whole value, so
  // "-->1<" would not match 11. The rows show that a Set field overrides the built-in FileName,
  // that a known name with no value gives a non-breaking space, and that "appname" is unknown
  // because names are matched by case. An empty file stands for a document without one.
  struct case_s {
    std::string body;
    const char* file;
    const char* expected;
  } cases[] = {
      {"<!-- Field: Set; Name: FileName; Value: mine -->" + insert_of("FileName"), "/d/a.htm", "-->mine<"},
      {insert_of("FileName"), "/d/a.htm", "-->a.htm<"},
      {insert_of("FilePath"), "", "color: Red\">!No File</"},
      {insert_of("FileSize"), "", "!No File"},
      {insert_of("TotalPages"), "/d/a.htm", "-->1<"},
      {insert_of("CompanyName"), "/d/a.htm", "-->&nbsp;<"},
      {insert_of("EntryType"), "/d/a.htm", "!Project"},
      {insert_of("ProjectName"), "/d/a.htm", "-->&nbsp;<"},
      {insert_of("FileHistory"), "/d/a.htm", "!NotSupported"},
      {insert_of("appname"), "/d/a.htm", "!Unknown Name"},
  };
  for (const case_s& c : cases) {
    load("<HTML><HEAD></HEAD><BODY><P>" + c.body + "</P></BODY></HTML>", c.file);
    // LoadVariables is what lets the Set field of the first row take effect. Inserts turns on the
    // pass under test.
    params("LoadVariables: true; Inserts: true");
    html_field tool;
    // A name without a value or an unknown one is marked in the text. The pass as a whole still
    // returns 0.
    ASSERT_EQ(tool.update_fields(&exchange, nullptr), 0) << c.body;
    EXPECT_NE(text().find(c.expected), std::string::npos) << c.body << "\n" << text();
  }
}

TEST_F(FieldTool, UnknownInsertNameIsLoggedOnce) {
  load("<P>" + insert_of("Nothing") + "</P>");
  params("Inserts: true");
  html_field tool;
  class log record;
  tool.error_log = &record;
  ASSERT_EQ(tool.update_fields(&exchange, nullptr), 0);
  // Exactly one message: the mark in the text and the log entry come from a single evaluation of
  // the field.
  EXPECT_EQ(record.get_message_count(0), 1);
  char message[256] = {};
  record.get_message(0, message, sizeof message);
  EXPECT_STREQ(message, "Undefined field name for insert: Nothing");
  // Needed before the end of the scope: the log was declared after the tool and is destroyed
  // first, so the tool would otherwise hold a dangling pointer.
  tool.error_log = nullptr;
}

// The fixed results hold only with a pinned clock and a local zone ten hours ahead of UTC: the
// same moment reads 05:06:07 with the UTC option and 15:06:07 without it. The first two rows
// compare no value, only that the opening comment is unchanged.
TEST_F(FieldTool, DateTimeFormats) {
  struct case_s {
    const char* field;
    const char* expected;
  } cases[] = {
      {"<!-- Field: Date-Time -->old<!-- Field: /Date-Time -->", "<!-- Field: Date-Time -->"},
      {"<!-- Field: Date-Time; Format: 0x02000010 -->old<!-- Field: /Date-Time -->",
       "<!-- Field: Date-Time; Format: 0x02000010 -->"},
      {"<!-- Field: Date-Time; Format: 0x05010028; Options: UTC -->old<!-- Field: /Date-Time -->",
       "-->2026-03-04T05:06:07<"},
      {"<!-- Field: Date-Time; Format: 0x05010028 -->old<!-- Field: /Date-Time -->", "-->2026-03-04T15:06:07<"},
  };
  for (const case_s& c : cases) {
    load(std::string("<P>") + c.field + "</P>");
    params("Inserts: true");
    html_field tool;
    ASSERT_EQ(tool.update_fields(&exchange, nullptr), 0);
    EXPECT_NE(text().find(c.expected), std::string::npos) << text();
    // For the rows without a fixed value this is the proof that the content was replaced.
    EXPECT_EQ(text().find("old"), std::string::npos) << text();
  }
}

TEST_F(FieldTool, SequencePass) {
  // The first argument hides the fixture's params() inside the lambda, so that method cannot be
  // called from here.
  auto seq = [](const char* params, const char* content) {
    return std::string("<!-- Field: Sequence; ") + params + " -->" + content + "<!-- Field: /Sequence -->";
  };
  // For Legal the old content gives the level by its dots and not the number: 1, 1.1, 1.1, 1.2, 2,
  // 2.1 are levels 1, 2, 2, 2, 1, 2 and become 1, 1.1, 1.2, 1.3, 2, 2.1, each new upper number
  // restarting the lower. A Reference repeats the current count, so Fig runs 1, 2, (2), 3. Value
  // sets the start: 26 is z and the next is aa. Tags within the content stay, only the text before
  // them is replaced.
  struct case_s {
    std::string body;
    std::vector<std::string> numbers;
  } cases[] = {
      {seq("Type: UpperRoman; Name: R", "?") + seq("Type: UpperRoman; Name: R", "?") + seq("Type: UpperRoman; Name: R", "?"),
       {"I", "II", "III"}},
      {seq("Type: Arabic; Name: V; Value: 5", "?") + seq("Type: Arabic; Name: V", "?"), {"5", "6"}},
      {seq("Type: Legal", "1") + seq("Type: Legal", "1.1") + seq("Type: Legal", "1.1") + seq("Type: Legal", "1.2") +
           seq("Type: Legal", "2") + seq("Type: Legal", "2.1"),
       {"1", "1.1", "1.2", "1.3", "2", "2.1"}},
      {seq("Type: Arabic; Name: Fig", "?") + seq("Type: Arabic; Name: Fig", "?") +
           seq("Type: Reference; Name: Fig[0]; Options: Arabic", "?") + seq("Type: Arabic; Name: Fig", "?"),
       {"1", "2", "2", "3"}},
      {seq("Type: Arabic; Name: PageNo", "keep"), {"keep"}},
      {seq("Options: Hidden", "?"), {"-bad type-"}},
      {seq("Type: LowerLetter; Name: L; Value: 26", "?") + seq("Type: LowerLetter; Name: L", "?"), {"z", "aa"}},
      {seq("Type: Cardinal; Name: C; Value: 21", "?"), {"Twenty-one"}},
      // Numbers read straight from the line (letters, digits and dots before
      // the usual close) and the forms left to the parser.
      {seq("Type: Arabic; Name: A", "") + seq("Type: Arabic; Name: A", "41") + seq("Type: Arabic; Name: A", "x.9"),
       {"1", "2", "3"}},
      {seq("Type: Legal", "3.4.5") + seq("Type: Legal", "3.4.5.6"), {"1.1.1", "1.1.1.1"}},
      {seq("Type: Arabic; Name: B", " 7 ") + seq("Type: Arabic; Name: B", "&#55;") +
           seq("Type: Arabic; Name: B", "7<b>8</b>") + seq("Type: Arabic; Name: B", "<b>8</b>"),
       {"1", "2", "3<b>8</b>", "4<b>8</b>"}},
      {"<!-- Field: Sequence; Type: Arabic; Name: D -->7<!--  Field: /Sequence -->" + seq("Type: Arabic; Name: D", "7"),
       {"2"}},
  };
  for (const case_s& c : cases) {
    load("<P>" + c.body + "</P>");
    params("SequenceNumbers: true");
    html_field tool;
    ASSERT_EQ(tool.update_fields(&exchange, nullptr), 0) << c.body;
    const std::string all = text();
    std::vector<std::string> got;
    // Walks from one comment end to the next comment start and keeps the text between if that
    // comment is a closing Sequence.
    for (size_t at = all.find("-->"); at != std::string::npos; at = all.find("-->", at + 1)) {
      const size_t end = all.find("<!--", at);
      if (end == std::string::npos) break;
      // The 20 characters reach just past the slash that tells a close from an opening, so gaps
      // between two fields are dropped. A close written with two spaces is not collected either,
      // which is why the last row lists only "2" although its first field was counted as 1.
      if (all.compare(end, 20, "<!-- Field: /Sequenc") == 0) got.push_back(all.substr(at + 3, end - at - 3));
    }
    // Comparing whole lists also catches a field too many or too few.
    EXPECT_EQ(got, c.numbers) << all;
  }
}

TEST_F(FieldTool, SequenceNamesAreNeverCut) {
  // The names agree in their first 127 characters and differ at the 128th, so a comparison ending
  // one character earlier would give both the same record.
  const std::string a(200, 'a'), b = std::string(127, 'a') + "b";
  html_field tool;
  const int first = tool.sequence_find_record(a.c_str());
  const int second = tool.sequence_find_record(b.c_str());
  EXPECT_NE(first, second);
  // The record of the 200-character name holds 128 characters of it.
  EXPECT_EQ(std::strlen(tool.sequence_group(first)->name), 128u);
  // Together with the two above, 42 different names are asked for, more than there are record
  // numbers allowed: the answer must stay below 32 even when the names outnumber the records.
  for (int i = 0; i < 40; ++i) EXPECT_LT(tool.sequence_find_record(("n" + std::to_string(i)).c_str()), 32);
}

TEST_F(FieldTool, AutoTocRebuild) {
  const std::string body =
      "<HTML><BODY>\n<!-- Field: Auto-TOC; Level: %s -->\nold\n<!-- Field: /Auto-TOC -->\n"
      "<H1 ID=\"a\">Alpha</H1>\n<H2 ID=\"b\">Beta</H2>\n<H3 ID=\"c\">Gamma</H3>\n<H4 ID=\"d\">Delta</H4>\n</BODY></HTML>";
  auto with_levels = [&](const char* levels) {
    std::string out = body;
    // The placeholder is swapped by position, not by a format call, so other percent signs in the
    // body would do no harm.
    out.replace(out.find("%s"), 2, levels);
    return out;
  };
  load(with_levels("1,2,3"));
  html_field tool;
  char error[256] = {};
  caret("Field: Auto-TOC");
  ASSERT_EQ(tool.update_field_auto_toc(&exchange, -1, -1, nullptr, error), 0) << error;
  const std::string all = text();
  EXPECT_EQ(all.find("old"), std::string::npos);
  // The first and last occurrence differ only if the heading text is there twice, once in the
  // table and once in the heading itself.
  EXPECT_NE(all.find("Alpha"), all.rfind("Alpha"));
  // Level 3 was asked for and level 4 was not, so the link to "c" is present and the one to "d" is
  // missing.
  EXPECT_NE(all.find("#c"), std::string::npos);
  EXPECT_EQ(all.find("#d"), std::string::npos);
  // The field's opening comment is unchanged and still the first comment in the document.
  EXPECT_EQ(all.find("<!-- Field: Auto-TOC; Level: 1,2,3 -->"), all.find("<!--"));
  // A null error text means that only the result code is compared. The codes are above the largest
  // int and so are cast, which makes them negative.
  struct case_s {
    const char* levels;
    int result;
    const char* error;
  } cases[] = {
      {"0", static_cast<int>(0x84000002u), "invalid TOC 'level' value '0'"},
      {"1,2,3,4,5,6,7,8,1", static_cast<int>(0x84000002u), nullptr},
  };
  for (const case_s& c : cases) {
    load(with_levels(c.levels));
    html_field other;
    caret("Field: Auto-TOC");
    EXPECT_EQ(other.update_field_auto_toc(&exchange, -1, -1, nullptr, error), c.result) << c.levels;
    if (c.error) {
      EXPECT_STREQ(error, c.error);
    }
    // A refused level list leaves the old content in place: the levels are checked before anything
    // is replaced.
    EXPECT_NE(text().find("old"), std::string::npos);
  }
  load("<P><!-- Field: Auto-TOC; Level: 1 -->\nold</P>");
  html_field unclosed;
  caret("Field: Auto-TOC");
  // A missing close has a result code of its own, different from that of bad levels.
  EXPECT_EQ(unclosed.update_field_auto_toc(&exchange, -1, -1, nullptr, error), static_cast<int>(0x82000002u));
  EXPECT_STREQ(error, "could not locate close 'Auto-TOC' field tag");
}

TEST_F(FieldTool, PropertiesAndDeletion) {
  params("");
  load("<P><!-- Field: Annotation; Name: n --> text</P>");
  html_field annotation;
  caret("Field: Annotation");
  // A field type without an editor ends in a message box and the same result as a cancelled
  // dialog.
  EXPECT_EQ(annotation.field_properties(&exchange, nullptr), ERROR_CANCEL);
  EXPECT_NE(last_box().find("The field type \"Annotation\" must be manually edited."), std::string::npos);
  load("<P>plain</P>");
  html_field none;
  caret("plain");
  EXPECT_EQ(none.field_properties(&exchange, nullptr), static_cast<int>(0x82000002u));
  EXPECT_NE(last_box().find("This text is not within a field."), std::string::npos);
  // Suppresses the question before deleting. The setting stays in force over the following loads
  // until params is called again.
  params("NoQuery: true");
  load("<P>a<!-- Field: Mark; Name: m -->inner</P>");
  html_field unclosed;
  caret("inner");
  EXPECT_EQ(unclosed.field_delete(&exchange), 0);
  // With no close to pair it with, only the opening comment is removed and the text after it
  // stays.
  EXPECT_EQ(text(), "<P>ainner</P>");
  load("<P>a<!-- Field: Mark; Name: m -->inner<!-- Field: /Mark -->b</P>");
  html_field keep;
  caret("inner");
  EXPECT_EQ(keep.field_delete(&exchange), 0);
  // Both comments go and the content stays, as DeleteContent was not given. With it, further
  // below, "inner" goes too and "ab" is left.
  EXPECT_EQ(text(), "<P>ainnerb</P>");
  params("NoQuery: true; DeleteContent: true");
  load("<P>a<!-- Field: Mark; Name: m -->inner<!-- Field: /Mark -->b</P>");
  html_field whole;
  caret("inner");
  EXPECT_EQ(whole.field_delete(&exchange), 0);
  EXPECT_EQ(text(), "<P>ab</P>");
}

TEST_F(FieldTool, InlineInsertOverATagIsRefused) {
  params("");
  load("<P>one <B>two</B> three</P>");
  html_field tool;
  const auto a = find("one"), b = find("three");
  caret_at(a.first, a.second);
  // The selection runs from the start of "one" to the start of "three" and so takes in the whole
  // bold element.
  exchange.set_select(a.first, a.second, b.first, b.second, 1, 0);
  EXPECT_EQ(tool.field_insert_inline(&exchange, 10549), ERROR_CANCEL);
  EXPECT_NE(last_box().find("Cannot determine format of selected item."), std::string::npos);
  // Being refused, the insert must not have touched the document.
  EXPECT_EQ(text(), "<P>one <B>two</B> three</P>");
}

// The placeholder "(none)" counts as no name, the same as an empty text. An entry in the form of
// name, dash and description is accepted.
TEST_F(FieldTool, InsertNameChecks) {
  struct case_s {
    const char* text;
    int result;
  } cases[] = {{"(none)", 4041}, {"", 4041}, {"AppName - Application Name", 0}};
  for (const case_s& c : cases) {
    std::string name;
    EXPECT_EQ(field_pages::insert_name_check(c.text, &name), c.result) << c.text;
  }
  // A name of 128 characters is refused with a code of its own. The output pointer may be null
  // here.
  EXPECT_EQ(field_pages::insert_name_check(std::string(128, 'x').c_str(), nullptr), 4044);
}

TEST_F(FieldTool, FileSizeWithAndWithoutFormat) {
  // mkstemp writes the real name into the array, which then also serves as the document's file
  // name.
  char name[] = "/tmp/field_size_XXXXXX";
  const int descriptor = mkstemp(name);
  ASSERT_GE(descriptor, 0);
  const std::string bytes(1536, 'b');
  ASSERT_EQ(write(descriptor, bytes.data(), bytes.size()), static_cast<ssize_t>(bytes.size()));
  // Closed before the document is loaded, so that all 1536 bytes are in the file when its size is
  // asked for.
  close(descriptor);
  struct case_s {
    const char* options;
    const char* expected;
  } cases[] = {{nullptr, "-->1536<"}, {"Format", "-->1,536 bytes<"}};
  for (const case_s& c : cases) {
    // The text loaded here is far shorter than 1536 characters, so the expected value can come
    // only from the file on disk.
    load("<P>" + insert_of("FileSize", c.options) + "</P>", name);
    params("Inserts: true");
    html_field tool;
    ASSERT_EQ(tool.update_fields(&exchange, nullptr), 0);
    EXPECT_NE(text().find(c.expected), std::string::npos) << text();
  }
  unlink(name);
}

TEST_F(FieldTool, PathsOfFieldsAndTemplates) {
  load("<HTML><HEAD><!-- Field: Set; Name: IncludeTextPath; Value: C:\\Docs --></HEAD><BODY></BODY></HTML>",
       "/d/x/page.htm");
  html_field tool;
  // The document has to be set up before its Set fields can be read, and these before the include
  // path is known.
  ASSERT_EQ(tool.setup_sgml_stuff(&exchange), 0);
  ASSERT_EQ(tool.load_set_fields(0), 0);
  // The value in the document has no closing backslash. One is added, so that a file name can be
  // appended directly.
  EXPECT_EQ(tool.include_base, "C:\\Docs\\");
  char full[4096];
  ASSERT_EQ(tool.resolve_filename("part.htm", full, sizeof full), 0);
  std::string resolved = full;
  // Either kind of slash may join the parts, so they are made equal before comparing.
  for (char& c : resolved)
    if (c == '\\') c = '/';
  EXPECT_EQ(resolved, "C:/Docs/part.htm");
  // An absolute name bypasses the include path.
  ASSERT_EQ(tool.resolve_filename("/abs/part.htm", full, sizeof full), 0);
  EXPECT_STREQ(full, "/abs/part.htm");
  // A relative Auto-TOC template is qualified against the document.
  fld_auto_toc_s record{};
  std::snprintf(record.templ, sizeof record.templ, "%s", "toc.htm");
  html_toc_build_s request;
  char error[256] = {};
  ASSERT_EQ(tool.auto_toc_load_build_data(&record, &request, error), 0);
  // Asserted, not just expected, because the next line builds a string from the pointer, which
  // must not be null.
  ASSERT_NE(request.template_name, nullptr);
  // The template is placed under the document's folder /d/x/, not under the include path set in
  // the head. A search is used so that something may stand before the path.
  EXPECT_EQ(std::string(request.template_name).find("/d/x/toc.htm") != std::string::npos, true) << request.template_name;
}

TEST_F(FieldTool, HostileFieldsEndInMarksNotFaults) {
  std::string sets = "<HTML><HEAD>";
  // The remainder gives 500 names with six values each. V499 is set at 499, 999 and so on up to
  // 2999, so the last one is the expected value.
  for (int i = 0; i < 3000; ++i) sets += "<!-- Field: Set; Name: V" + std::to_string(i % 500) + "; Value: " + std::to_string(i) + " -->\n";
  sets += "</HEAD><BODY><P>" + insert_of("V499") + "</P></BODY></HTML>";
  const std::string long_name(10000, 'n');
  // In the last row %01 becomes the byte 1, while %zz is no valid escape and stays as written. The
  // expected literal is split after that byte because the letter b would otherwise be read as
  // another hex digit.
  struct case_s {
    std::string document;
    const char* expected;
  } cases[] = {
      // Thousands of Set fields: the last of each name wins.
      {sets, "-->2999<"},
      // A field too large to read is passed over, and the walk goes on.
      {"<P><!-- Field: Sequence; Type: Arabic; Name: " + long_name + " -->?<!-- Field: /Sequence -->" +
           "<!-- Field: Sequence; Type: Arabic; Name: " + long_name.substr(0, 1000) + " -->?<!-- Field: /Sequence --></P>",
       "-->?<!-- Field: /Sequence --><!-- Field: Sequence; Type: Arabic; Name: nnn"},
      // An Insert without its close: the field stays and nothing else moves.
      {"<P><!-- Field: Insert; Name: AppName -->x</P>", "-->x</P>"},
      // Escaped control bytes and a bad escape in a value.
      {"<P><!-- Field: Set; Name: C; Value: a%01b%zz --><!-- Field: Insert; Name: C -->x<!-- Field: /Insert --></P>",
       "-->a\x01" "b%zz<"},
  };
  for (const case_s& c : cases) {
    load(c.document);
    params("UpdateAll: true");
    html_field tool;
    ASSERT_EQ(tool.update_fields(&exchange, nullptr), 0);
    // The output is cut to 300 characters, as these documents run to many thousands.
    EXPECT_NE(text().find(c.expected), std::string::npos) << text().substr(0, 300);
  }
  // The second, readable field of the long names was numbered.
  load("<P><!-- Field: Sequence; Type: Arabic; Name: " + long_name + " -->?<!-- Field: /Sequence -->" +
       "<!-- Field: Sequence; Type: Arabic; Name: " + long_name.substr(0, 1000) + " -->?<!-- Field: /Sequence --></P>");
  params("SequenceNumbers: true");
  html_field tool;
  ASSERT_EQ(tool.update_fields(&exchange, nullptr), 0);
  // The readable field gets 1, so the one passed over before it used up no number.
  EXPECT_NE(text().find(" -->1<!-- Field: /Sequence --></P>"), std::string::npos);
  // The oversized field is counted as one processing error, yet the pass returned 0: such an error
  // does not stop the walk.
  EXPECT_EQ(tool.processing_errors, 1);
}
