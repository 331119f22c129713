// Linked cover pages: the link code, the cover area of the cover file, its
// insertion between the markers and removal (the document restored byte
// for byte), the markers, moved log entries, the cover's properties, a
// cover that is already Inline XBRL, and the message of a missing cover.
#include <gtest/gtest.h>

#include <cstdio>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <memory>
#include <string>

#include "FrameWork/SGML/ixbrl/vtq_coverpage.h"
#include "FrameWork/Support/core/message_log.h"
#include "FrameWork/Support/core/result_codes.h"
#include "Platform/user_interface.h"
#include "FrameWork/Support/documents/edit_data_exchange.h"
#include "FrameWork/Support/documents/mapped_data.h"

namespace {

namespace fs = std::filesystem;

// A scratch folder of the test's own.
struct scratch {
  // mkdtemp creates the folder and writes its unique name over the X characters, so the pattern
  // has to be a writable array and not a pointer to a literal.
  scratch() {
    char pattern[] = "/tmp/cadrel_vtq_cover_XXXXXX";
    folder = mkdtemp(pattern);
  }
  ~scratch() {
    // The overload with an error code does not throw, which matters in a destructor, where an
    // escaping exception would end the program.
    std::error_code ignored;
    fs::remove_all(folder, ignored);
  }
  std::string write(const char* name, const std::string& text) const {
    const std::string path = folder + "/" + name;
    // The stream is a temporary, so the file is flushed and closed at the end of this statement
    // and can be opened as soon as the path is returned. Binary mode keeps the CR LF pairs as
    // given.
    std::ofstream(path, std::ios::binary) << text;
    return path;
  }
  std::string folder;
};

// Binary mode again, so line ends are compared as they stand on disk. A file that cannot be opened
// reads as an empty string.
std::string read_file(const std::string& path) {
  std::ifstream in(path, std::ios::binary);
  return std::string((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
}

// A document mapped from a text.
struct document {
  // The check is an EXPECT because the ASSERT macros return from the function on failure, which a
  // constructor does not allow.
  explicit document(const std::string& text) {
    uint64_t flags = MD_MAP_KEEP_TABS;
    EXPECT_GE(data.map_string(text.c_str(), &flags, nullptr), 0);
  }
  // Reads the whole document back as one string, from the first character to the end of the last
  // line. That line's length has to be asked for first, as the region's end needs a column. The CR
  // and CRLF flags bring the line ends along, so two results can be compared to prove a document
  // unchanged.
  std::string text() {
    const int last = data.get_total_lines() - 1;
    int length = 0;
    data.get_native_data_size(last, &length, nullptr);
    md_segment_s segment{};
    segment.region = edit_area_s{0, 0, length, last};
    segment.flags = MD_SEGMENT_OWN_BUFFERS | MD_SEGMENT_CR | MD_SEGMENT_CRLF;
    EXPECT_GE(data.read_segment(&segment), 0);
    return segment.text_block.empty() ? std::string() : std::string(segment.text_block.data());
  }
  mapped_data data;
};

const char* const cover_file =
    "<html>\r\n<head><title>Cover</title></head>\r\n<body>\r\n"
    "<p>Before the area</p>\r\n"
    "<!-- Field: Named-Area; Name: front -->\r\n<p>FORM 10-K</p>\r\n<!-- Field: /Named-Area -->\r\n"
    "<p>After the area</p>\r\n</body>\r\n</html>\r\n";

// The link is the id after "vtq_07A_CP_": the file name, then an underscore and the area name,
// which may be left out. The search gives up at the first paragraph or presentation code, so a
// link behind either is reported as ERROR_EOD. The prefix is case-sensitive.
TEST(VtqCoverpage, FindsTheLinkAheadOfTheContent) {
  struct link_case {
    const char* name;
    std::string text;
    int result;
    const char* file;
    const char* area;
  };
  // The area buffer below has 64 characters, so 63 fit beside the terminator, and this name is the
  // shortest that overflows.
  const std::string long_area(64, 'a');
  const link_case cases[] = {
      {"a Set field in the head",
       "<html><head>\r\n<!-- Field: Set; Name: vtq; ID: vtq_07A_CP_/tmp/cover.htm_front -->\r\n</head>"
       "<body><p>x</p></body></html>\r\n",
       0, "/tmp/cover.htm", "front"},
      {"an id before the first paragraph",
       "<html><body><span id=\"vtq_07A_CP_c.htm\">x</span><p>x</p></body></html>\r\n", 0, "c.htm", ""},
      {"after the first paragraph", "<html><body><p>x</p><span id=\"vtq_07A_CP_c.htm_a\">x</span></body></html>\r\n",
       ERROR_EOD, "", ""},
      {"after a presentation code",
       "<html><body><span id=\"vtq_30A_101\">t</span><span id=\"vtq_07A_CP_c.htm_a\">x</span></body></html>\r\n",
       ERROR_EOD, "", ""},
      {"a link that is no cover", "<html><body><span id=\"vtq_07A_cp_c.htm\">x</span></body></html>\r\n", ERROR_EOD,
       "", ""},
      {"an area name of 64 characters",
       "<html><body><span id=\"vtq_07A_CP_c.htm_" + long_area + "\">x</span></body></html>\r\n", ERROR_OVERFLOW, "",
       ""},
  };
  for (const link_case& c : cases) {
    document doc(c.text);
    // Both buffers start with junk so that the empty strings expected on failure prove that the
    // call cleared them.
    char file[4096] = "junk", area[64] = "junk";
    EXPECT_EQ(vtq_coverpage::get_cover_link(&doc.data, file, area), c.result) << c.name;
    EXPECT_STREQ(file, c.file) << c.name;
    EXPECT_STREQ(area, c.area) << c.name;
  }
}

// A named area yields the text between its two field comments, including the line ends next to
// them. The name "back" does not occur in the file, so the whole content of the body is taken
// instead, field comments and all.
TEST(VtqCoverpage, ReadsTheNamedAreaOrTheBody) {
  scratch folder;
  const std::string path = folder.write("cover.htm", cover_file);
  struct area_case {
    const char* area;
    const char* expected;
  };
  const area_case cases[] = {
      {"front", "\r\n<p>FORM 10-K</p>\r\n"},
      {"back", "\r\n<p>Before the area</p>\r\n<!-- Field: Named-Area; Name: front -->\r\n<p>FORM 10-K</p>\r\n"
               "<!-- Field: /Named-Area -->\r\n<p>After the area</p>\r\n"},
  };
  for (const area_case& c : cases) {
    vtq_coverpage cover;
    cover.file_name = path;
    std::strcpy(cover.area_name, c.area);
    // The file name and area name are inputs and must be set before this call, which fills text
    // and source_area. It works without a log.
    EXPECT_GE(cover.get_cover_area(nullptr, 1), 0) << c.area;
    EXPECT_STREQ(cover.text.get_string_pointer(0), c.expected) << c.area;
  }
  // Without a body the whole document up to its last line (the empty one
  // after the last line end) is the area.
  const std::string bare = folder.write("bare.htm", "<p>one</p>\r\n<p>two</p>\r\nlast\r\n");
  vtq_coverpage cover;
  cover.file_name = bare;
  EXPECT_GE(cover.get_cover_area(nullptr, 1), 0);
  EXPECT_EQ(cover.source_area.start_y, 0);
  EXPECT_EQ(cover.source_area.end_y, 3);
  // Without a file name there is nothing to open, and the call says so with ERROR_FILE.
  vtq_coverpage empty;
  EXPECT_EQ(empty.get_cover_area(nullptr, 1), ERROR_FILE);
}

// A cover goes through load, insert, find and remove. The comparison at the end covers the entire
// text, so a stray line end left by insertion or removal would fail it.
TEST(VtqCoverpage, InsertThenForceRemoveRestoresTheDocument) {
  scratch folder;
  const std::string path = folder.write("cover.htm", cover_file);
  struct insert_case {
    const char* name;
    const char* text;
    // Both count from 0. In the first case the tag with its class attribute is 16 characters long,
    // so the marker starts in column 16, right behind it.
    int line;    // where the start marker lands
    int column;
  };
  const insert_case cases[] = {
      {"after the body tag", "<html>\r\n<head><title>t</title></head>\r\n<body class=\"x\"><p>main</p>\r\n</body></html>\r\n",
       2, 16},
      {"no body: before the first element that is no head element",
       "<html>\r\n<head><title>t</title></head>\r\n<!-- a note -->\r\n<div>main</div>\r\n</html>\r\n", 3, 0},
      {"an empty document: where the parser ends", "\r\n", 1, 0},
  };
  for (const insert_case& c : cases) {
    document doc(c.text);
    const std::string before = doc.text();
    vtq_coverpage cover;
    cover.file_name = path;
    std::strcpy(cover.area_name, "front");
    ASSERT_GE(cover.get_cover_area(nullptr, 1), 0) << c.name;
    ASSERT_EQ(cover.insert_cover(&doc.data, nullptr), 0) << c.name;
    const std::string inserted = doc.text();
    // The area text already begins and ends with a line end, so the markers enclose it directly
    // and nothing is added between.
    EXPECT_NE(inserted.find(std::string(VTQ_COVER_START) + "\r\n<p>FORM 10-K</p>\r\n" + VTQ_COVER_END),
              std::string::npos)
        << c.name << ": " << inserted;
    edit_area_s outer{}, inner{};
    // The last argument chooses the area: 1 includes the markers, 0 gives only what lies between
    // them. The inner start is therefore the outer one plus the length of the start marker.
    ASSERT_EQ(vtq_coverpage::find_cover_markers(&doc.data, &outer, 1), 0) << c.name;
    ASSERT_EQ(vtq_coverpage::find_cover_markers(&doc.data, &inner, 0), 0) << c.name;
    EXPECT_EQ(outer.start_y, c.line) << c.name;
    EXPECT_EQ(outer.start_x, c.column) << c.name;
    EXPECT_EQ(inner.start_x, c.column + static_cast<int>(std::strlen(VTQ_COVER_START))) << c.name;
    edit_data_exchange exchange;
    // The exchange is set up on the same mapped document after the insertion, so removing through
    // it changes the text that doc reads.
    ASSERT_GE(exchange.setup_from_mapped_data(&doc.data), 0);
    EXPECT_EQ(vtq_coverpage::force_remove_cover(&exchange), 0) << c.name;
    // Removal leaves its transaction open for the caller, who has to close it, as is done here
    // before the text is compared.
    EXPECT_TRUE(exchange.is_transaction_open());
    exchange.transaction_close();
    EXPECT_EQ(doc.text(), before) << c.name;
    // With the markers gone a second removal finds nothing and reports ERROR_EOD, which callers
    // can tell from a real failure.
    EXPECT_EQ(vtq_coverpage::force_remove_cover(&exchange), ERROR_EOD) << c.name;
  }
}

// A pair counts only when an end marker follows a start marker. A repeated start marker restarts
// the area, while an end marker ahead of any start ends the search, even if a complete pair comes
// later.
TEST(VtqCoverpage, Markers) {
  struct marker_case {
    const char* name;
    std::string text;
    int result;
    // Where the inner area begins. The start marker is 26 characters long, so one pair after "a"
    // gives 1 + 26 = 27, and two start markers with "a" between give 26 + 1 + 26 = 53.
    int start_x;
  };
  const std::string start = VTQ_COVER_START, end = VTQ_COVER_END;
  const marker_case cases[] = {
      {"one pair", "a" + start + "b" + end + "\r\n", 0, 27},
      {"two start markers: the second starts it", start + "a" + start + "b" + end + "\r\n", 0, 53},
      {"an end marker first", end + start + "b" + end + "\r\n", ERROR_EOD, -1},
      {"no end marker", start + "b\r\n", ERROR_EOD, -1},
      {"a marker with more text is none", "<!-- VTQCOVERPAGESTART x -->b" + end + "\r\n", ERROR_EOD, -1},
  };
  for (const marker_case& c : cases) {
    document doc(c.text);
    edit_area_s inner{-1, -1, -1, -1};
    EXPECT_EQ(vtq_coverpage::find_cover_markers(&doc.data, &inner, 0), c.result) << c.name;
    // The area is compared only after success; on failure the test makes no demand on its
    // contents.
    if (c.result == 0) {
      EXPECT_EQ(inner.start_x, c.start_x) << c.name;
    }
  }
  edit_data_exchange none;
  // The code for a missing argument has its top bit set, so it is cast to the signed type that the
  // call returns.
  EXPECT_EQ(vtq_coverpage::force_remove_cover(nullptr), static_cast<int>(0xC8000000u));
}

// Entries logged against the combined document are rewritten to point where the text really lives:
// those inside the cover into the cover file, those behind it to lines moved up by the cover's
// height.
TEST(VtqCoverpage, MovesLogEntriesIntoTheCoverFile) {
  scratch folder;
  const std::string path = folder.write("cover.htm", cover_file);
  // The cover lies on lines 1 to 3 of the main document, between the markers.
  document doc("<html><body>\r\n" + std::string(VTQ_COVER_START) + "\r\n<p>FORM 10-K</p>\r\n<b>x</b>" +
               VTQ_COVER_END + "<i>tail</i>\r\n<p>after</p>\r\n</body></html>\r\n");
  vtq_coverpage cover;
  cover.file_name = path;
  std::strcpy(cover.area_name, "front");
  ASSERT_GE(cover.get_cover_area(nullptr, 1), 0);
  log messages;
  messages.add_message(0, 2, 3, 2, 4, "%s", "inside the cover");
  messages.add_message(40, 3, 5, 4, 4, "%s", "from after the end marker to the next line");
  messages.add_message(0, 4, 5, 4, 4, "%s", "on a later line");
  // Text ahead of the cover was never shifted, so this entry must keep its position.
  messages.add_message(0, 0, 4, 0, 4, "%s", "before the cover");
  // The markers must still be in the document at this point, since the cover's extent is taken
  // from them.
  ASSERT_EQ(cover.adjust_log_only(&doc.data, &messages), 0);
  struct moved {
    int sx, sy, ex, ey;
    bool in_cover;
  };
  // The inner segment runs from line 1 to line 3 (ex 8); the area starts on
  // line 4 of the cover file.
  const moved expected[] = {{0, 5, 3, 5, true}, {32, 2, 5, 2, false}, {0, 2, 5, 2, false}, {0, 0, 4, 0, false}};
  for (int i = 0; i < 4; ++i) {
    log_entry_s entry{};
    ASSERT_EQ(messages.get_message_entry(i, &entry), 0);
    EXPECT_EQ(entry.sx, expected[i].sx) << i;
    EXPECT_EQ(entry.sy, expected[i].sy) << i;
    EXPECT_EQ(entry.ex, expected[i].ex) << i;
    EXPECT_EQ(entry.ey, expected[i].ey) << i;
    const char* target = messages.get_target(&entry);
    // Only the entry inside the cover gets the cover file as its target. The null check comes
    // first because entries without a target may return null.
    EXPECT_EQ(target != nullptr && path == target, expected[i].in_cover) << i;
  }
  document unmarked("<html><body><p>x</p></body></html>\r\n");
  // With a cover loaded, missing markers are an error. Without one, as below, there is nothing to
  // adjust and the same document gives 0.
  EXPECT_EQ(cover.adjust_log_only(&unmarked.data, &messages), ERROR_EOD);
  vtq_coverpage closed;
  EXPECT_EQ(closed.adjust_log_only(&unmarked.data, &messages), 0);
}

// The taxonomy is taken from a code near the start and the extensions flag from one near the end.
// The last hyphen of the taxonomy id becomes a space, so US-GAAP-2023 reads as "US-GAAP 2023".
TEST(VtqCoverpage, Properties) {
  scratch folder;
  struct property_case {
    const char* name;
    std::string text;
    const char* taxonomy;
    // Three states: 1 when the extensions code was found, 0 when only a taxonomy was, and -1 when
    // neither was seen.
    int extensions;
  };
  // With 120 lines the extensions code lies beyond the last 100 lines, which are as far back as
  // the search goes.
  const std::string filler = [] {
    std::string lines;
    for (int i = 0; i < 120; ++i) lines += "<span>line</span>\r\n";
    return lines;
  }();
  const property_case cases[] = {
      {"taxonomy and extensions",
       "<html><head><!-- Field: Set; Name: vtq; ID: vtq_02A_US-GAAP-2023 --></head><body>\r\n<p>x</p>\r\n</body>\r\n"
       "</html>\r\n<!-- Field: Set; Name: vtq; ID: vtq_08A_extensions -->\r\n",
       "US-GAAP 2023", 1},
      {"taxonomy alone", "<html><head><!-- Field: Set; Name: vtq; ID: vtq_02A_US-GAAP-2023 --></head><body><p>x</p></body></html>\r\n",
       "US-GAAP 2023", 0},
      {"neither", "<html><body><p>x</p></body></html>\r\n", "", -1},
      {"extensions before the last content end tag: not seen",
       "<html><body><span id=\"vtq_08A_extensions\">e</span><p>x</p>\r\n</body></html>\r\n", "", -1},
      {"extensions more than 100 lines before the end",
       "<html><head><!-- Field: Set; Name: vtq; ID: vtq_02A_x-2020 --></head><body>\r\n"
       "<span id=\"vtq_08A_extensions\">e</span>\r\n" + filler + "</body></html>\r\n",
       "x 2020", 0},
  };
  for (const property_case& c : cases) {
    vtq_coverpage cover;
    // Each case overwrites the same file, which works because opening an output stream this way
    // truncates it.
    cover.file_name = folder.write("properties.htm", c.text);
    ASSERT_GE(cover.get_cover_area(nullptr, 1), 0) << c.name;
    EXPECT_EQ(cover.get_cover_properties(), 0) << c.name;
    EXPECT_STREQ(cover.taxonomy, c.taxonomy) << c.name;
    EXPECT_EQ(cover.extensions, c.extensions) << c.name;
  }
  vtq_coverpage closed;
  // Asking a cover that was never loaded is no error; the flag just stays at -1.
  EXPECT_EQ(closed.get_cover_properties(), 0);
  EXPECT_EQ(closed.extensions, -1);
}

// The quiet argument suppresses only the message box. The log receives the same sentence either
// way, so a quiet caller can still find out what went wrong.
TEST(VtqCoverpage, MissingCoverIsReported) {
  scratch folder;
  for (int quiet : {1, 0}) {
    vtq_coverpage cover;
    cover.file_name = folder.folder + "/absent.htm";
    log messages;
    // Another test of the program may have quietened the boxes.
    platform::ui_set_quiet(false);
    // The box text goes to standard error here, so capturing has to begin before the call and end
    // before the text is examined.
    testing::internal::CaptureStderr();
    EXPECT_LT(cover.get_cover_area(&messages, quiet), 0);
    const std::string shown = testing::internal::GetCapturedStderr();
    const std::string sentence = "Linked Cover Page \"absent.htm\" could not be opened.";
    EXPECT_EQ(shown.find(sentence) != std::string::npos, quiet == 0) << shown;
    char text[1024] = "";
    ASSERT_GE(messages.get_message(0, text, sizeof text), 0);
    EXPECT_NE(std::string(text).find(sentence), std::string::npos) << text;
    // A failed load leaves no exchange behind, so later calls treat the cover as not loaded.
    EXPECT_EQ(cover.exchange, nullptr);
  }
}

// A cover that already carries Inline XBRL is reduced to plain HTML on loading, and what was taken
// out is put back when it is saved. The main document therefore never receives a second header.
TEST(VtqCoverpage, InlineCoverIsStrippedAndCommittedBack) {
  scratch folder;
  const std::string inline_cover =
      "<?xml version=\"1.0\" encoding=\"utf-8\"?>\r\n"
      "<html xmlns=\"http://www.w3.org/1999/xhtml\" xmlns:ix=\"http://www.xbrl.org/2013/inlineXBRL\" "
      "xmlns:xbrli=\"http://www.xbrl.org/2003/instance\" xmlns:dei=\"http://xbrl.sec.gov/dei/2022\" "
      "xmlns:link=\"http://www.xbrl.org/2003/linkbase\" xmlns:xlink=\"http://www.w3.org/1999/xlink\">\r\n"
      "<head><title>Cover</title></head>\r\n<body>\r\n"
      "<div style=\"display:none\"><ix:header><ix:references><link:schemaRef xlink:type=\"simple\" "
      "xlink:href=\"cover.xsd\"/></ix:references><ix:resources><xbrli:context id=\"D1\"><xbrli:entity>"
      "<xbrli:identifier scheme=\"http://www.sec.gov/CIK\">0000000001</xbrli:identifier></xbrli:entity>"
      "<xbrli:period><xbrli:startDate>2023-01-01</xbrli:startDate><xbrli:endDate>2023-12-31</xbrli:endDate>"
      "</xbrli:period></xbrli:context></ix:resources></ix:header></div>\r\n"
      "<p>Name: <ix:nonNumeric name=\"dei:EntityRegistrantName\" contextRef=\"D1\">Small Co</ix:nonNumeric></p>\r\n"
      "</body>\r\n</html>\r\n";
  const std::string path = folder.write("inline.htm", inline_cover);
  vtq_coverpage cover;
  cover.file_name = path;
  log messages;
  // Stripping happens within this call, and it is announced in the log.
  ASSERT_GE(cover.get_cover_area(&messages, 1), 0);
  char first[256] = "";
  messages.get_message(0, first, sizeof first);
  EXPECT_NE(std::string(first).find("Cover is already iXBRL... Removing"), std::string::npos) << first;
  const std::string read = cover.text.get_string_pointer(0);
  // The tags go but the text they enclosed has to stay, since it is the visible content of the
  // page.
  EXPECT_EQ(read.find("ix:"), std::string::npos) << read;
  EXPECT_NE(read.find("Small Co"), std::string::npos) << read;
  // Inserted into a main document, edited there, and saved back.
  document doc("<html><body>\r\n<p>main</p>\r\n</body></html>\r\n");
  ASSERT_EQ(cover.insert_cover(&doc.data, nullptr), 0);
  // Saving reads the cover from between the markers in the main document, so it has to follow the
  // insertion. It also closes the cover, which is why the exchange is null afterwards.
  ASSERT_EQ(cover.save_cover_page(&doc.data, &messages), 0);
  EXPECT_EQ(cover.exchange, nullptr);
  // The file is read from disk, not from the cover object, so the checks below see what was really
  // written: the header, the context, the schema reference and the namespace declaration, all
  // absent from the inserted text, along with the company name.
  const std::string saved = read_file(path);
  EXPECT_NE(saved.find("ix:header"), std::string::npos) << saved;
  EXPECT_NE(saved.find("xbrli:context id=\"D1\""), std::string::npos) << saved;
  EXPECT_NE(saved.find("cover.xsd"), std::string::npos) << saved;
  EXPECT_NE(saved.find("xmlns:dei=\"http://xbrl.sec.gov/dei/2022\""), std::string::npos) << saved;
  EXPECT_NE(saved.find("Small Co"), std::string::npos) << saved;
}

// A null document is an internal error for each of these calls, even when no cover is loaded. With
// a document but no cover the calls differ: inserting is an error, as there is no text to insert,
// while saving returns 0 because nothing needs writing.
TEST(VtqCoverpage, InternalErrorsWithoutDocumentOrCover) {
  vtq_coverpage cover;
  document doc("<p>x</p>\r\n");
  EXPECT_EQ(cover.insert_cover(nullptr, nullptr), static_cast<int>(0xC8000000u));
  EXPECT_EQ(cover.insert_cover(&doc.data, nullptr), static_cast<int>(0xC8000000u));
  EXPECT_EQ(cover.save_cover_page(nullptr, nullptr), static_cast<int>(0xC8000000u));
  EXPECT_EQ(cover.save_cover_page(&doc.data, nullptr), 0);
  EXPECT_EQ(cover.adjust_log_only(nullptr, nullptr), static_cast<int>(0xC8000000u));
}

}  // namespace
