// The code array of a document: codes found in ids and Set fields in order,
// forwards and backwards, stop kinds and tokens, links, look-ups by kind and
// position, loads and positioning by index.
#include <gtest/gtest.h>

#include <cstring>
#include <string>
#include <vector>

#include "FrameWork/SGML/core/sgml_access.h"
#include "FrameWork/SGML/ixbrl/vtq_data.h"
#include "FrameWork/Support/core/result_codes.h"
#include "FrameWork/Support/ui/progress.h"
#include "Platform/user_interface.h"

namespace {

// Token values for the stop lists of build_vtq_array. A list is closed by a 0.
constexpr uint32_t P_TOKEN = 0x10000055u;
constexpr uint32_t TABLE_TOKEN = 0x1000006Du;

// A small filing: a Set field in the head, codes on a table's rows and
// cells, an upper-case look-alike, a link field and a code after the table.
const char* const sample =
    "<html>\r\n"
    "<head>\r\n"
    "<!-- Field: Set; Name: VTQ; ID: vtq_02A_us-gaap-2023_dislvls -->\r\n"
    "<!-- Field: Set; Name: vtq_link; ID: xfr; Data: book.xlsx -->\r\n"
    "<title>t</title>\r\n"
    "</head>\r\n"
    "<body>\r\n"
    "<p id=\"VTQ_4011_x\">upper case is no code</p>\r\n"
    "<table id=\"vtq_30E_101\">\r\n"
    "<tr id=\"vtq_40E_eus-gaap--Assets\"><td>Assets</td><td>1</td></tr>\r\n"
    "<tr id=\"vtq_41\"><td id=\"vtq_49_c20230101\">2</td></tr>\r\n"
    "</table>\r\n"
    "<p id=\"plain\">text</p>\r\n"
    "<div id=\"vtq_80A_eus-gaap--Policy\">x</div>\r\n"
    "</body>\r\n"
    "</html>\r\n";

// Ties a finder to the parser of its own document. The finder holds a pointer into the access
// member beside it, so a copied code_document would still point at the parser of the first one.
struct code_document {
  explicit code_document(const char* text) {
    EXPECT_GE(access.set_string(text), 0);
    finder.parser = &access.parse;
  }
  std::vector<std::string> texts() {
    std::vector<std::string> out;
    for (int i = 0; i < finder.array_count(); ++i) out.emplace_back(finder.array_text(i));
    return out;
  }
  // The kind is the number read from the two hexadecimal digits after "vtq_": "vtq_40E_..." is
  // 0x40 and "vtq_02A_..." is 2.
  std::vector<int> kinds() {
    std::vector<int> out;
    for (int i = 0; i < finder.array_count(); ++i) out.push_back(finder.array_entry(i)->type);
    return out;
  }
  sgml_access access;
  vtq_support finder;
};

// The order is start column, start line, end column, end line, with lines counted from 0. An end
// of -1, -1 reaches to the end of the document.
const edit_area_s whole{0, 0, -1, -1};

TEST(VtqFind, ForwardScanFindsIdsAndSetFieldsInOrder) {
  code_document doc(sample);
  char target[4096] = "unchanged";
  // The finder copies a link's Data into the caller's buffer, which has to be set before the scan.
  // The old content "unchanged" shows whether the copy took place.
  doc.finder.link_target[VTQ_LINK_XFR] = target;
  // After the area come the stop kinds, the stop tokens, the progress window and the direction,
  // where 1 means backward. Null lists set no stops, and the result 0 says that the scan was not
  // ended by a stop kind.
  EXPECT_EQ(doc.finder.build_vtq_array(&whole, nullptr, nullptr, nullptr, 0), 0);
  const std::vector<std::string> expected = {"vtq_02A_us-gaap-2023_dislvls", "vtq_30E_101", "vtq_40E_eus-gaap--Assets",
                                             "vtq_41", "vtq_49_c20230101", "vtq_80A_eus-gaap--Policy"};
  EXPECT_EQ(doc.texts(), expected);
  EXPECT_EQ(doc.kinds(), (std::vector<int>{2, 0x30, 0x40, 0x41, 0x49, 0x80}));
  // The link field is noted, not entered; its target copied.
  EXPECT_EQ(doc.finder.link_area[VTQ_LINK_XFR][1], 3);
  EXPECT_STREQ(target, "book.xlsx");
  // A link that the document does not contain keeps the line -1.
  EXPECT_EQ(doc.finder.link_area[VTQ_LINK_XET][1], -1);
  // The entry's area is its element's: the row's start tag on line 9.
  const vtq_array_entry_s* row = doc.finder.array_entry(2);
  EXPECT_EQ(row->start_y, 9);
  EXPECT_EQ(row->start_x, 0);
  EXPECT_EQ(row->flags, 0);
  // The pool's placeholder comes first.
  EXPECT_STREQ(doc.finder.ids.get_string_pointer(0), "--");
}

TEST(VtqFind, LinkWithoutTargetEntersNothing) {
  // The name is in capitals here and in small letters in the sample, and both are taken as a link:
  // unlike the "vtq_" of an id, a field name is matched without regard to case. No target buffer
  // is set, yet the link's line is still noted.
  code_document doc("<html><body>\r\n<!-- Field: Set; Name: VTQ_LINK; ID: xfr; Data: a.xls -->\r\n</body></html>\r\n");
  EXPECT_EQ(doc.finder.build_vtq_array(&whole, nullptr, nullptr, nullptr, 0), 0);
  EXPECT_EQ(doc.finder.array_count(), 0);
  EXPECT_EQ(doc.finder.link_area[VTQ_LINK_XFR][1], 1);
}

TEST(VtqFind, BackwardScanGivesReverseOrderWithinTheArea) {
  code_document doc(sample);
  // From line 9 to the end: the taxonomy code in the head is outside.
  const edit_area_s tail{0, 9, -1, -1};
  EXPECT_EQ(doc.finder.build_vtq_array(&tail, nullptr, nullptr, nullptr, 1), 0);
  EXPECT_EQ(doc.texts(), (std::vector<std::string>{"vtq_80A_eus-gaap--Policy", "vtq_49_c20230101", "vtq_41",
                                                    "vtq_40E_eus-gaap--Assets"}));
}

TEST(VtqFind, StopsByKindAndToken) {
  // An empty list in a case stands for no stop condition. The result is the kind that ended the
  // scan, or 0 when a token or the end of the document did.
  struct stop_case {
    const char* name;
    std::vector<uint8_t> kinds;
    std::vector<uint32_t> tokens;
    int backward;
    int result;
    // A code that stops the scan is itself entered and counted: with 0x41 as the stop, the kinds
    // 2, 0x30, 0x40 and 0x41 make four. A stop token ends the scan before the code of its own
    // element, so the table token leaves only the taxonomy code from the head.
    int count;
    int last_kind;
  };
  const stop_case cases[] = {
      {"taxonomy stops at once", {2, 0}, {}, 0, 2, 1, 2},
      {"any kind stops at the first code", {VTQ_STOP_ANY_KIND, 0}, {}, 0, 2, 1, 2},
      {"row context", {0x41, 0}, {}, 0, 0x41, 4, 0x41},
      {"a table token ends before the table", {}, {TABLE_TOKEN, 0}, 0, 0, 1, 2},
      {"a P token backward ends after the last code", {}, {P_TOKEN, 0}, 1, 0, 1, 0x80},
      {"an unknown kind reads to the end", {0x99, 0}, {}, 0, 0, 6, 0x80},
  };
  for (const stop_case& c : cases) {
    code_document doc(sample);
    // An empty vector has no closing 0 to read, so null is passed in its place.
    const int result = doc.finder.build_vtq_array(&whole, c.kinds.empty() ? nullptr : c.kinds.data(),
                                                  c.tokens.empty() ? nullptr : c.tokens.data(), nullptr, c.backward);
    EXPECT_EQ(result, c.result) << c.name;
    // This has to be an ASSERT, because the next line uses the count to index the array.
    ASSERT_EQ(doc.finder.array_count(), c.count) << c.name;
    EXPECT_EQ(doc.finder.array_entry(c.count - 1)->type, c.last_kind) << c.name;
  }
}

TEST(VtqFind, StopTokenBeforeAnyCodeLeavesOnlyThePlaceholder) {
  code_document doc("<html><body>\r\n<p>first</p>\r\n<table id=\"vtq_30E_101\"></table></body></html>\r\n");
  // The first paragraph carries no id and still ends the scan, so tokens are checked on elements
  // without a code too.
  const uint32_t tokens[] = {P_TOKEN, 0};
  EXPECT_EQ(doc.finder.build_vtq_array(&whole, nullptr, tokens, nullptr, 0), 0);
  EXPECT_EQ(doc.finder.array_count(), 0);
  EXPECT_STREQ(doc.finder.ids.get_string_pointer(0), "--");
}

TEST(VtqFind, CodesThatDoNotDecodeAreStillEntered) {
  code_document doc("<p id=\"vtq_\">a</p><p id=\"vtq_4G\">b</p><p id=\"vtq_9F\">c</p>\r\n");
  EXPECT_EQ(doc.finder.build_vtq_array(&whole, nullptr, nullptr, nullptr, 0), 0);
  // Entering a code only needs the prefix "vtq_". With no digits after it, or with a G where a
  // hexadecimal digit belongs, the kind is 0.
  EXPECT_EQ(doc.kinds(), (std::vector<int>{0, 0, 0x9F}));
  vtq_data record;
  // The bad code shows itself only when the entry is decoded. The cast gives the negative int that
  // the function returns for this value.
  EXPECT_EQ(doc.finder.array_load_engram(1, &record), static_cast<int>(0x84002000u));
}

TEST(VtqFind, OddFieldsAndAreas) {
  // Set fields without an ID or with an empty name give no code.
  code_document fields("<!-- Field: Set; Name: vtq -->\r\n<!-- Field: Set; ID: vtq_41 -->\r\n"
                       "<!-- Field: Set; Name: vtq; ID: -->\r\n<!-- Field: Set; Name: vtq; ID: vtq_49 -->\r\n");
  // Only the last of the four fields has both a name and an ID with content, so one code is
  // entered.
  EXPECT_EQ(fields.finder.build_vtq_array(&whole, nullptr, nullptr, nullptr, 0), 0);
  EXPECT_EQ(fields.texts(), (std::vector<std::string>{"vtq_49"}));
  struct area_case {
    const char* name;
    edit_area_s area;
    int backward;
    int count;
  };
  const area_case cases[] = {
      {"past the document", {0, 400, 10, 500}, 0, 0},
      {"past the document backward", {0, 400, 10, 500}, 1, 0},
      {"ending past the document", {0, 10, 5, 9000}, 0, 3},
      {"ending past the document backward", {0, 10, 5, 9000}, 1, 3},
      {"an end before the start", {0, 12, 0, 3}, 0, 0},
      {"an end before the start backward", {0, 12, 0, 3}, 1, 0},
  };
  for (const area_case& c : cases) {
    code_document doc(sample);
    EXPECT_EQ(doc.finder.build_vtq_array(&c.area, nullptr, nullptr, nullptr, c.backward), 0) << c.name;
    EXPECT_EQ(doc.finder.array_count(), c.count) << c.name;
  }
}

TEST(VtqFind, ScansAppendUntilReset) {
  code_document doc(sample);
  doc.finder.build_vtq_array(&whole, nullptr, nullptr, nullptr, 0);
  doc.finder.build_vtq_array(&whole, nullptr, nullptr, nullptr, 0);
  // The sample has six codes and a scan does not clear the array, so the second scan brings it to
  // twelve.
  EXPECT_EQ(doc.finder.array_count(), 12);
  EXPECT_EQ(doc.finder.array_truncate(3), 0);
  EXPECT_EQ(doc.finder.array_count(), 3);
  // Truncating only shortens: a count above the present one succeeds and changes nothing.
  EXPECT_EQ(doc.finder.array_truncate(10), 0);
  EXPECT_EQ(doc.finder.array_count(), 3);
  EXPECT_EQ(doc.finder.xam_reset(), 0);
  EXPECT_EQ(doc.finder.array_count(), 0);
  // A reset puts the placeholder back at offset 0 of the pool, so offset 0 is not the text of a
  // code.
  EXPECT_STREQ(doc.finder.ids.get_string_pointer(0), "--");
}

TEST(VtqFind, LookUps) {
  code_document doc(sample);
  doc.finder.build_vtq_array(&whole, nullptr, nullptr, nullptr, 0);
  const uint8_t rows[] = {0x40, 0x41, 0};
  const uint8_t none[] = {0x99, 0};
  // The entries are, by index, 0x02, 0x30, 0x40, 0x41, 0x49 and 0x80.
  EXPECT_EQ(doc.finder.array_look_back(static_cast<uint8_t>(0x40)), 2);
  EXPECT_EQ(doc.finder.array_look_back(static_cast<uint8_t>(0x99)), ERROR_EOD);
  // With a list, the match nearest the end of the array wins, whatever the order in the list: 0x41
  // at index 3 comes before 0x40 at index 2.
  EXPECT_EQ(doc.finder.array_look_back(rows), 3);
  EXPECT_EQ(doc.finder.array_look_back(none), ERROR_EOD);
  EXPECT_EQ(doc.finder.array_find_taxonomy(1), 0);
  struct position_case {
    int column, line, expected;
  };
  const position_case positions[] = {
      {0, 0, ERROR_EOD},   // before the first code
      {0, 10, 2},          // between the second and third rows' codes
      {0, 9, 1},           // at the third code's start
      {1, 9, 2},           // just after it
      {0, 50, ERROR_EOD},  // after the last code
  };
  for (const position_case& p : positions)
    EXPECT_EQ(doc.finder.array_find_by_file_position(p.column, p.line), p.expected) << p.line << ":" << p.column;
}

TEST(VtqFind, LoadsAndPositionsByIndex) {
  code_document doc(sample);
  doc.finder.build_vtq_array(&whole, nullptr, nullptr, nullptr, 0);
  vtq_data record;
  EXPECT_EQ(doc.finder.array_load_engram(2, &record), 0);
  EXPECT_EQ(record.type, 0x40u);
  // In the id the name is written "eus-gaap--Assets". Decoding gives it back as "us-gaap:Assets",
  // with the double hyphen turned into the colon.
  EXPECT_STREQ(record.params[0].text, "us-gaap:Assets");
  // Without a record the current one is filled.
  EXPECT_EQ(doc.finder.array_load_engram(4, nullptr), 0);
  EXPECT_EQ(doc.finder.current.type, 0x49u);
  // Six entries have the indexes 0 to 5, so 6 is the first one refused.
  EXPECT_EQ(doc.finder.array_load_engram(6, &record), ERROR_CONDITION);
  EXPECT_EQ(doc.finder.array_load_engram(-1, &record), ERROR_CONDITION);
  EXPECT_EQ(doc.finder.array_set_parse_to_index(3), 0);
  EXPECT_EQ(doc.access.parse.item_start_y, 10);
  EXPECT_EQ(doc.finder.array_set_parse_to_index(7), ERROR_CONDITION);
}

TEST(VtqFind, EngramAtPosition) {
  code_document doc(sample);
  vtq_data record;
  // Reads the element at the position straight from the document: no scan has filled the array
  // here. The code's text and area are kept in last_code and last_area.
  EXPECT_EQ(doc.finder.get_engram_at_position(0, 9, &record), 0);
  EXPECT_EQ(record.type, 0x40u);
  EXPECT_STREQ(doc.finder.last_code, "vtq_40E_eus-gaap--Assets");
  EXPECT_EQ(doc.finder.last_area[1], 9);
  // An id that is no code, and no id at all.
  EXPECT_EQ(doc.finder.get_engram_at_position(0, 12, &record), ERROR_SYNTAX);
  EXPECT_EQ(doc.finder.last_area[1], 12);
  EXPECT_EQ(doc.finder.get_engram_at_position(0, 4, &record), ERROR_EOD);
  EXPECT_STREQ(doc.finder.last_code, "vtq_40E_eus-gaap--Assets");
}

TEST(VtqFind, InAreaAndMissingParser) {
  code_document doc(sample);
  EXPECT_EQ(doc.finder.vtq_in_area(&whole, nullptr), 1);
  const edit_area_s head_only{0, 4, 0, 8};
  EXPECT_EQ(doc.finder.vtq_in_area(&head_only, nullptr), 0);
  // The question is answered without entering anything in the array.
  EXPECT_EQ(doc.finder.array_count(), 0);
  // Without a parser, scans are refused with ERROR_CONDITION, but counting and resetting work
  // because they need no document.
  vtq_support bare;
  EXPECT_EQ(bare.build_vtq_array(&whole, nullptr, nullptr, nullptr, 0), ERROR_CONDITION);
  EXPECT_EQ(bare.vtq_in_area(&whole, nullptr), ERROR_CONDITION);
  EXPECT_EQ(bare.array_count(), 0);
  EXPECT_EQ(bare.xam_reset(), 0);
}

// A progress window that keeps what it was sent, and cancels on demand.
struct kept_progress : progress {
  int update(int percentage) override {
    sent.push_back(percentage);
    // A result other than 0 asks the scan to stop. The default of -1 in cancel_at turns this off.
    return cancel_at >= 0 && percentage >= cancel_at ? ERROR_CANCEL : 0;
  }
  std::vector<int> sent;
  int cancel_at = -1;
};

TEST(VtqFind, Progress) {
  std::string lines;
  for (int i = 0; i < 40; ++i) lines += "<p id=\"vtq_41\">" + std::to_string(i) + "</p>\r\n";
  struct progress_case {
    const char* name;
    std::string text;
    edit_area_s area;
    int backward;
    // Tells whether the scan should report at all. An area lying within a single line sends no
    // percentages.
    bool any;
  };
  const progress_case cases[] = {
      {"forward", lines, {0, 0, -1, -1}, 0, true},
      {"backward", lines, {0, 0, -1, -1}, 1, true},
      {"forward over an area that ends on line 0", lines, {0, 0, 200, 0}, 0, false},
      {"backward over one line", lines, {0, 5, 200, 5}, 1, false},
  };
  for (const progress_case& c : cases) {
    code_document doc(c.text.c_str());
    kept_progress bar;
    EXPECT_EQ(doc.finder.build_vtq_array(&c.area, nullptr, nullptr, &bar, c.backward), 0) << c.name;
    EXPECT_EQ(!bar.sent.empty(), c.any) << c.name;
    // A percentage is sent only when it differs from the one before, so many short lines do not
    // flood the window.
    for (size_t i = 1; i < bar.sent.size(); ++i) EXPECT_NE(bar.sent[i], bar.sent[i - 1]) << c.name;
    for (int percentage : bar.sent) EXPECT_TRUE(percentage >= 0 && percentage <= 100) << c.name << " " << percentage;
    // Reading the last element of an empty vector is undefined, so the cases that send nothing
    // must skip this check.
    if (c.any) {
      EXPECT_GE(bar.sent.back(), c.backward ? 90 : 90) << c.name;
    }
  }
  // A cancel ends the scan with its code; the codes found stay.
  code_document doc(lines.c_str());
  kept_progress bar;
  // With codes spread evenly over 40 lines, a cancel at 50 percent must leave some of them
  // entered, but not all.
  bar.cancel_at = 50;
  const edit_area_s whole_area{0, 0, -1, -1};
  EXPECT_EQ(doc.finder.build_vtq_array(&whole_area, nullptr, nullptr, &bar, 0), ERROR_CANCEL);
  EXPECT_GT(doc.finder.array_count(), 0);
  EXPECT_LT(doc.finder.array_count(), 40);
}

TEST(VtqFind, NoTaxonomy) {
  code_document doc("<p id=\"vtq_41\">a</p>\r\n");
  // The one code found is a row of kind 0x41, so the array is not empty and still holds no
  // taxonomy.
  doc.finder.build_vtq_array(&whole, nullptr, nullptr, nullptr, 0);
  // Quiet: no box; without a terminal the box goes to stderr.
  EXPECT_EQ(doc.finder.array_find_taxonomy(1), ERROR_EOD);
  // Another test of the program may have quietened the boxes.
  platform::ui_set_quiet(false);
  // The capture must start before the look-up and ends when its text is fetched.
  testing::internal::CaptureStderr();
  EXPECT_EQ(doc.finder.array_find_taxonomy(0), ERROR_EOD);
  const std::string shown = testing::internal::GetCapturedStderr();
  EXPECT_NE(shown.find("No Taxonomy is defined for the current document.  Please set a taxonomy to continue."),
            std::string::npos)
      << shown;
}

}  // namespace
