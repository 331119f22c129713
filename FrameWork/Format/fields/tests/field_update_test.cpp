// The update engine: the request the global update runs, the Include-Text
// phase's walk, the conditional update, the field at the caret and the
// variables of "Set" fields.
#include <cstdio>
#include <fstream>

#include "FrameWork/Format/fields/tests/field_fixture.h"
#include "FrameWork/Support/core/function_response.h"
#include "FrameWork/Support/core/message_log.h"
#include "FrameWork/Support/files/file_names.h"
#include "FrameWork/Support/strings/date_format.h"

namespace {

const char* const insert_doc =
    "<HTML><HEAD><!-- Field: Set; Name: Who; Value: World --></HEAD><BODY>\n"
    "<P>Hello <!-- Field: Insert; Name: Who -->old<!-- Field: /Insert -->.</P>\n"
    "</BODY></HTML>";

std::string temp_folder() {
  char name[] = "/tmp/field_update_XXXXXX";
  const char* made = mkdtemp(name);
  return made ? std::string(made) + "/" : std::string("/tmp/");
}

}  // namespace

TEST_F(FieldTool, ParameterRequestRunsOnlyItsFlags) {
  struct case_s {
    const char* params;
    const char* expected_value;
  } cases[] = {
      // PageNumbers false alone: the parameter request, every flag off.
      {"PageNumbers: false", "old"},
      // Inserts alone: the variable is not loaded, so the name is unknown.
      {"Inserts: true", "!Unknown Name"},
      {"LoadVariables: true; Inserts: true", "World"},
      {"UpdateAll: true", "World"},
  };
  for (const case_s& c : cases) {
    load(insert_doc);
    params(c.params);
    const uint64_t before = boxes();
    html_field tool;
    EXPECT_EQ(tool.update_fields(&exchange, nullptr), 0) << c.params;
    EXPECT_EQ(boxes(), before) << c.params;
    EXPECT_EQ(tool.error_log, nullptr);
    EXPECT_NE(text().find(c.expected_value), std::string::npos) << c.params << "\n" << text();
  }
}

TEST_F(FieldTool, UpdateReportsItsCounters) {
  load(insert_doc);
  params("UpdateAll: true");
  support::clear_function_response();
  html_field tool;
  ASSERT_EQ(tool.update_fields(&exchange, nullptr), 0);
  EXPECT_STREQ(support::app()->cf_message, "FieldsProcessed: 1; ProcessingErrors: 0");
}

TEST_F(FieldTool, UpdatedTwiceChangesNothingMore) {
  load(insert_doc);
  params("UpdateAll: true");
  {
    html_field tool;
    ASSERT_EQ(tool.update_fields(&exchange, nullptr), 0);
  }
  const std::string once = text();
  html_field again;
  ASSERT_EQ(again.update_fields(&exchange, nullptr), 0);
  EXPECT_EQ(text(), once);
  EXPECT_NE(once.find("Hello <!-- Field: Insert; Name: Who -->World<!-- Field: /Insert -->."), std::string::npos);
}

// Field comments found wherever a line holds them: after other "<" marks
// and broken openings, at the line's very end, over two lines.
TEST_F(FieldTool, UpdateFindsCommentsAnywhereInTheLine) {
  struct line_case {
    const char* line;
    const char* updated;
  };
  const line_case cases[] = {
      {"<p>a<<!-- Field: Insert; Name: Who -->x<!-- Field: /Insert --></p>",
       "<p>a<<!-- Field: Insert; Name: Who -->World<!-- Field: /Insert --></p>"},
      {"<!- <! <!-<!-- Field: Insert; Name: Who -->x<!-- Field: /Insert --><!-",
       "<!- <! <!-<!-- Field: Insert; Name: Who -->World<!-- Field: /Insert --><!-"},
      // The opening is written back on one line.
      {"<p>x</p><!--\n Field: Insert; Name: Who -->x<!-- Field: /Insert -->",
       "<p>x</p><!-- Field: Insert; Name: Who -->World<!-- Field: /Insert -->"},
      {"Hi! <!<!-- Field: Insert; Name: Who -->x<!-- Field: /Insert -->!<!-",
       "Hi! <!<!-- Field: Insert; Name: Who -->World<!-- Field: /Insert -->!<!-"},
      // Closes in other spellings than the one the field code writes are
      // read by the parser; so is another kind's close before the own.
      {"<!-- Field: Insert; Name: Who -->x<!--  Field: /Insert -->y",
       "<!-- Field: Insert; Name: Who -->World<!-- Field: /Insert -->y"},
      {"<!-- Field: Insert; Name: Who -->x<!-- Field: /Insert\n-->y",
       "<!-- Field: Insert; Name: Who -->World<!-- Field: /Insert -->y"},
      {"<!-- Field: Insert; Name: Who -->x\n<!-- Field: /Insert -->y",
       "<!-- Field: Insert; Name: Who -->World<!-- Field: /Insert -->y"},
      {"<!-- Field: Insert; Name: Who -->x<!-- Field: /Sequence --><!-- Field: /Insert -->",
       "<!-- Field: Insert; Name: Who -->World<!-- Field: /Insert -->"},
      {"<!-- Field: Insert; Name: Who -->x<!-- Field: /Inserted -->y", "<!-- Field: Insert; Name: Who -->x<!-- Field: /Inserted -->y"},
      {"<!-- Field: Insert; Name: Who -->x<!-- Field: /Insert --->y", "<!-- Field: Insert; Name: Who -->x<!-- Field: /Insert --->y"},
  };
  const std::string head = "<html><head><!-- Field: Set; Name: Who; Value: World --></head><body>\n";
  for (const line_case& c : cases) {
    SCOPED_TRACE(c.line);
    load(head + c.line + "\n</body></html>\n");
    params("NoQuery: true; LoadVariables: 1; Inserts: 1");
    html_field tool;
    ASSERT_EQ(tool.update_fields(&exchange, nullptr), 0);
    EXPECT_EQ(text(), head + c.updated + "\n</body></html>\n");
  }
}

// Openings in the spellings the update reads straight from the line give
// the document the parser's reading gives: the same opening with a tab
// after "Field:" (which only the parser reads) updates alike, tab aside.
TEST_F(FieldTool, UpdateReadsOpeningsAsTheParserDoes) {
  const char* const openings[] = {
      "Insert; Name: Who -->x<!-- Field: /Insert -->",
      "Insert; Name:Who;Options:  OnSave  -->x<!-- Field: /Insert -->",
      "insert; NAME: W%68o -->x<!-- Field: /Insert -->",
      "Insert; Name: Nobody -->x<!-- Field: /Insert -->",
      "Insert; Name: a; b; Value: c -->x<!-- Field: /Insert -->",
      "Insert; Name: Who --->x<!-- Field: /Insert -->",
      "Insert; Colour: red; Name: Who -->x<!-- Field: /Insert -->",
      "Sequence; Type: Arabic; Name: Fig -->0<!-- Field: /Sequence -->",
      "Sequence; Type: UpperRoman; Name: Fig -->0<!-- Field: /Sequence -->",
      "Sequence; Name: Fig; Value: 7 -->0<!-- Field: /Sequence -->",
      "Sequence; Type: Legal; Name: Sec -->1.1<!-- Field: /Sequence -->",
      "Set; Name: Who; Value: Someone -->",
      "Set; Name: Who; Value: One%3B Two -->",
      "Nothing; Name: Who -->",
  };
  const std::string head = "<html><head><!-- Field: Set; Name: Who; Value: World --></head><body>\n";
  for (const char* opening : openings) {
    SCOPED_TRACE(opening);
    std::string updated[2];
    for (int parser_only = 0; parser_only < 2; ++parser_only) {
      const std::string field = std::string("<!-- Field:") + (parser_only ? "\t" : " ") + opening;
      load(head + "<p>" + field + " and " + field + "</p>\n<p>" + field + "</p>\n</body></html>\n");
      params("NoQuery: true; LoadVariables: 1; SequenceNumbers: 1; Inserts: 1");
      html_field tool;
      ASSERT_EQ(tool.update_fields(&exchange, nullptr), 0);
      updated[parser_only] = text();
      for (char& c : updated[parser_only])
        if (c == '\t') c = ' ';
    }
    EXPECT_EQ(updated[0], updated[1]);
  }
}

TEST_F(FieldTool, IncludeTextPhase) {
  const std::string folder = temp_folder();
  std::ofstream(folder + "part.txt") << "included";
  // The stamp of the file as it is now.
  FILETIME written{};
  ASSERT_GE(file::get_modified_time((folder + "part.txt").c_str(), &written), 0);
  char stamp[64] = {};
  date::file_time_to_string(written, stamp, 0x05010028);
  std::string stamp_text;
  for (const char* p = stamp; *p; ++p) {
    char hex[4];
    const auto c = static_cast<unsigned char>(*p);
    if (c < 0x20 || c > 0x7E || c == '%' || c == '-' || c == ';' || c == '<' || c == '>') {
      std::snprintf(hex, sizeof hex, "%%%02X", c);
      stamp_text += hex;
    } else {
      stamp_text += *p;
    }
  }
  struct case_s {
    std::string document;
    const char* params;
    int processed;
    const char* logged;
  } cases[] = {
      // Up to date: skipped unless forced.
      {"<P>a</P>\n<!-- Field: Include-Text; File: part.txt; Date: " + stamp_text + "; Size: 8 -->\nkept\n<!-- Field: /Include-Text -->",
       "IncludeText: true", 0, nullptr},
      {"<P>a</P>\n<!-- Field: Include-Text; File: part.txt; Date: " + stamp_text + "; Size: 8 -->\nkept\n<!-- Field: /Include-Text -->",
       "IncludeText: true; ForceUpdate: true", 1, nullptr},
      // A stale stamp is updated.
      {"<P>a</P>\n<!-- Field: Include-Text; File: part.txt; Size: 3 -->\nkept\n<!-- Field: /Include-Text -->",
       "IncludeText: true", 1, nullptr},
      {"<P>a</P>\n<!-- Field: Include-Text; File: missing.txt -->\nkept\n<!-- Field: /Include-Text -->",
       "IncludeText: true", 0, "Could not access missing.txt: "},
      {"<P>a</P>\n<!-- Field: Include-Text; Name: x -->\n<!-- Field: /Include-Text -->", "IncludeText: true", 0,
       "Error Loading Parameters"},
      {"<P>a</P>\n<!-- Field: /Include-Text -->\n<P>b</P>", "IncludeText: true", 0, "Unbalanced Include-Text field"},
  };
  for (const case_s& c : cases) {
    load(c.document, (folder + "doc.htm").c_str());
    params(c.params);
    html_field tool;
    class log record;
    tool.error_log = &record;
    ASSERT_EQ(tool.update_fields(&exchange, nullptr), 0) << c.document;
    EXPECT_EQ(tool.fields_processed, c.processed) << c.document;
    // An updated field holds the file's text; a skipped one keeps its own.
    if (c.processed) {
      EXPECT_NE(text().find("included"), std::string::npos) << text();
      EXPECT_EQ(text().find("kept"), std::string::npos) << text();
    } else {
      EXPECT_EQ(text().find("kept") != std::string::npos, c.document.find("kept") != std::string::npos);
    }
    if (c.logged) {
      // The phase's entry is the last (a field's own error may come first).
      const int count = record.get_message_count(0);
      ASSERT_GE(count, 1) << c.document;
      char message[512] = {};
      record.get_message(count - 1, message, sizeof message);
      EXPECT_EQ(std::string(message).find(c.logged), 0u) << message;
    } else {
      EXPECT_EQ(record.get_message_count(0), 0) << c.document;
    }
    if (c.processed) { EXPECT_NE(text().find("Size: 8 -->"), std::string::npos) << text(); }
    tool.error_log = nullptr;
  }
}

TEST_F(FieldTool, IncludeTextPathResolvesRelativeFiles) {
  const std::string folder = temp_folder();
  std::ofstream(folder + "part.txt") << "12345";
  const std::string doc = "<HTML><HEAD><!-- Field: Set; Name: IncludeTextPath; Value: " + folder.substr(0, folder.size() - 1) +
                          " --></HEAD><BODY>\n<!-- Field: Include-Text; File: part.txt -->\n<!-- Field: /Include-Text -->\n</BODY></HTML>";
  load(doc, "/nowhere/doc.htm");
  params("LoadVariables: true; IncludeText: true");
  html_field tool;
  ASSERT_EQ(tool.update_fields(&exchange, nullptr), 0);
  EXPECT_EQ(tool.include_base, folder);
  EXPECT_EQ(tool.fields_processed, 1);
  EXPECT_NE(text().find("Size: 5 -->"), std::string::npos) << text();
}

TEST_F(FieldTool, ConditionalUpdate) {
  load("<P><!-- Field: Insert; Name: AppName; Options: OnSave -->a<!-- Field: /Insert -->"
       "<!-- Field: Insert; Name: AppName -->b<!-- Field: /Insert -->"
       "<!-- Field: Insert; Name: AppName; Options: OnPrint -->c<!-- Field: /Insert --></P>");
  html_field tool;
  ASSERT_EQ(tool.update_fields_conditional(&exchange, FIELD_ON_SAVE, nullptr), 0);
  const std::string name = format::app()->app_name;
  EXPECT_NE(text().find("OnSave -->" + name + "<"), std::string::npos) << text();
  EXPECT_NE(text().find("AppName -->b<"), std::string::npos);
  EXPECT_NE(text().find("OnPrint -->c<"), std::string::npos);
  EXPECT_EQ(tool.fields_processed, 1);
}

TEST_F(FieldTool, ConditionalMatchModes) {
  struct case_s {
    const char* comment;
    int conditions;
    int match;
  } cases[] = {
      {"<!-- Field: Insert; Name: A; Options: OnSave -->", 0, FIELD_MATCH_NO_CONDITION},
      {"<!-- Field: Insert; Name: A -->", FIELD_ON_SAVE, FIELD_MATCH_NO_OPTIONS},
      {"<!-- Field: Insert; Name: A; Options: onsave OnPrint -->", FIELD_ON_SAVE | FIELD_ON_PRINT,
       FIELD_ON_SAVE | FIELD_ON_PRINT},
      {"<!-- Field: Insert; Name: A; Options: OnOpen -->", FIELD_ON_OPEN, FIELD_ON_OPEN},
      {"<!-- Field: Insert; Name: A; Options: OnProof -->", FIELD_ON_SAVE, FIELD_MATCH_NONE},
  };
  for (const case_s& c : cases) {
    html_field tool;
    ASSERT_EQ(tool.field.string_to_field(c.comment, 0, 0), 0);
    EXPECT_EQ(tool.get_conditional_match_mode(c.conditions), c.match) << c.comment;
  }
}

TEST_F(FieldTool, SetFieldsLaterWinsAndErrors) {
  load("<HTML><HEAD><!-- Field: Set; Name: V; Value: first -->\n<!-- Field: Set; Name: V; Value: second -->\n"
       "<!-- Field: Set; Value: nameless -->\n<!-- Field: Set; Name: W -->\n"
       "<!-- Field: Set; Name: F; Value: $current_file$ --></HEAD><BODY>\n"
       "<P>text</P><!-- Field: Set; Name: Late; Value: body --></BODY></HTML>",
       "/docs/a.htm");
  html_field head;
  ASSERT_EQ(head.setup_sgml_stuff(&exchange), 0);
  ASSERT_EQ(head.load_set_fields(0), 0);
  char value[64];
  ASSERT_EQ(head.get_named_variable("V", value, sizeof value), 0);
  EXPECT_STREQ(value, "second");
  ASSERT_EQ(head.get_named_variable("F", value, sizeof value), 0);
  EXPECT_STREQ(value, "/docs/a.htm");
  EXPECT_EQ(head.get_named_variable("Late", value, sizeof value), ERROR_EOD);
  EXPECT_EQ(head.processing_errors, 2);
  EXPECT_STREQ(head.field_error_text(), "Required \"Name\" Parameter Missing, Must have \"Value\" or \"ID\" Parameter");
  html_field all;
  ASSERT_EQ(all.setup_sgml_stuff(&exchange), 0);
  ASSERT_EQ(all.load_set_fields(1), 0);
  EXPECT_EQ(all.get_named_variable("Late", value, sizeof value), 0);
}

TEST_F(FieldTool, UpdateFieldAtTheCaret) {
  load(insert_doc);
  params("");
  html_field named;
  load("<P><!-- Field: Named-Area; Name: A -->x<!-- Field: /Named-Area --></P>");
  const std::string before = text();
  caret("Field: Named");
  EXPECT_EQ(named.update_field(&exchange, -1, -1), 0);
  EXPECT_EQ(text(), before);
  load(insert_doc);
  html_field insert;
  caret("Field: Insert");
  EXPECT_EQ(insert.update_field(&exchange, -1, -1), 0);
  EXPECT_NE(text().find("-->World<"), std::string::npos) << text();
  html_field nothing;
  caret("Hello");
  const uint64_t boxes_before = boxes();
  EXPECT_EQ(nothing.update_field(&exchange, -1, -1), ERROR_CANCEL);
  EXPECT_EQ(boxes(), boxes_before + 1);
  EXPECT_NE(last_box().find("Unable to locate field tag."), std::string::npos);
  load("<P><!-- Field: Insert; Name: A -->no close</P>");
  html_field broken;
  caret("Field: Insert");
  EXPECT_EQ(broken.update_field(&exchange, -1, -1), ERROR_SYNTAX);
  EXPECT_NE(last_box().find("Could not locate \"Insert\" field end tag"), std::string::npos) << last_box();
}
