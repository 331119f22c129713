// RTF to print image: RTF snippets in, grid lines, attribute words and
// messages out. Character formatting, line breaking and alignment, tab
// stops, indents and spacing, and the malformed words the reader repairs.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdio>
#include <cstring>
#include <fstream>
#include <iterator>
#include <string>
#include <vector>

#include "FrameWork/Support/core/result_codes.h"
#include "FrameWork/Support/core/tests/test_support.h"
#include "FrameWork/Support/files/input_stream.h"
#include "FrameWork/Support/files/output_stream.h"
#include "FrameWork/Translate/conversion/rtf_print_image.h"
#include "FrameWork/Translate/conversion/rtf_print_image_words.h"

namespace {

// One output record as the tests see it: the text and its attribute words, where word n belongs to
// column n. There may be fewer words than characters, and word_at reads a missing one as PI_PLAIN.
struct rpi_line_s {
  std::string text;
  std::vector<uint32_t> words;
};

// One conversion into records in memory: the lines with their words, and the
// texts of every message.
struct rpi_run_s {
  // The constructor does the whole conversion, so a test builds a run and then just inspects
  // lines, messages and result. The RTF is copied into source first because the input stream is
  // handed a pointer to bytes that must stay in place while the converter reads.
  explicit rpi_run_s(const std::string& rtf, const rpi_options_s& options = rpi_default_options()) : source(rtf) {
    // The output goes to a block of fixed size, 4 MB of zeros. It has to hold the header and every
    // record of the largest case here, the table of contents with 10000 entries.
    memory.assign(1 << 22, 0);
    in.give_pointer(source.data(), int(source.size()));
    out.give_pointer(memory.data(), int(memory.size()));
    // Asks for the file header in front of the records. The loop below starts at QVX_HEADER_SIZE,
    // so the flag and that start offset belong together.
    out.set_flags(int(OS_QVX_HEADER));
    converter.input = &in;
    converter.output = &out;
    converter.options = options;
    // This title comes back as the first message of the run, which the test on empty input checks.
    result = converter.stream_to_print_image("RTF to Print Image ANSI");
    int used = 0;
    out.get_position(&used);
    // Walks the records: three 32-bit numbers (text length, word count, data length), then the
    // text, the words at four bytes each, and the data. A record with the text "ab", two words and
    // no data takes 12 + 2 + 8 = 22 bytes. The loop stops when fewer than 12 bytes are left, too
    // few for another record head.
    for (int at = QVX_HEADER_SIZE; at + 12 <= used;) {
      // Reads a little-endian number byte by byte, because a text of odd length leaves the words
      // after it unaligned. The cast to uint8_t keeps bytes of 0x80 and above from being
      // sign-extended. The bytes 34 12 00 00 give 0x1234.
      auto u32 = [&](int offset) {
        uint32_t v = 0;
        for (int b = 3; b >= 0; --b) v = v << 8 | uint8_t(memory[size_t(offset + b)]);
        return v;
      };
      const uint32_t length = u32(at), count = u32(at + 4), data = u32(at + 8);
      rpi_line_s line;
      line.text.assign(memory.data() + at + 12, length);
      // The words follow the text directly, without padding, so the first one stands at at + 12 +
      // length.
      for (uint32_t n = 0; n < count; ++n) line.words.push_back(u32(at + 12 + int(length) + 4 * int(n)));
      lines.push_back(line);
      // The data part is stepped over without being kept, but its length must be counted or the
      // next record would be read from the wrong place.
      at += 12 + int(length) + 4 * int(count) + int(data);
    }
    // Messages are not taken from the output bytes but from the list in the converter's image,
    // which still exists after the conversion since converter is a member.
    xObject& list = converter.image.message_list();
    for (int n = 0; n < list.record_count(); ++n) {
      pi_message_s head{};
      // The buffer is zeroed, so a text shorter than 2048 bytes ends at a NUL whether or not the
      // list stores one.
      std::vector<char> body(2048, 0);
      list.get_object(uint32_t(n), &head, body.data());
      std::string text(body.data());
      // Leading blanks are cut so that count_messages can compare from the first character. A
      // message needs at least one character other than a blank, because substr throws when the
      // search finds none.
      messages.push_back(text.substr(text.find_first_not_of(' ')));
    }
  }
  // Gives the texts without their words, so that a test can compare a whole output with one list
  // of strings.
  std::vector<std::string> texts() const {
    std::vector<std::string> out_lines;
    for (const auto& line : lines) out_lines.push_back(line.text);
    return out_lines;
  }
  // Counts the messages that start with the prefix. Tests can therefore leave out a variable tail;
  // a message shorter than the prefix doesn't match, and an empty prefix would match them all.
  int count_messages(const std::string& prefix) const {
    return int(std::count_if(messages.begin(), messages.end(),
                             [&](const std::string& m) { return m.compare(0, prefix.size(), prefix) == 0; }));
  }
  // The attribute word of a line's cell without its message references.
  uint32_t word_at(size_t line, size_t column) {
    // A column past the stored words counts as plain text. The line index isn't checked, which is
    // why callers first assert that the line exists.
    uint32_t value = column < lines[line].words.size() ? lines[line].words[column] : PI_PLAIN;
    // A cell with a message holds a reference in place of its attribute word, and the word is
    // reached through the message's link. That link can itself be a reference, so the loop follows
    // the chain; the guard ends it after 50 steps even if it never reaches a word.
    for (int guard = 0; (value & PI_MESSAGE_REFERENCE) && guard < 50; ++guard)
      converter.image.message_list().get_object_link(value, &value);
    return value;
  }
  // Owns the bytes the input stream reads. It must not change while the converter runs.
  std::string source;
  // Owns the bytes the output stream writes; the records are copied out of it into lines.
  std::vector<char> memory;
  iStream in;
  oStream out;
  // Kept after the conversion because word_at looks up message links in its image.
  rtf_to_print_image converter;
  // What the converter returned. Well-formed cases expect 0, while the tests on broken input
  // accept anything that isn't negative.
  int result = 0;
  std::vector<rpi_line_s> lines;
  // The message texts in list order, without their leading blanks.
  std::vector<std::string> messages;
};

// The count must not be negative: converted to size_t, it would ask for a string of impossible
// length.
std::string spaces(int n) { return std::string(size_t(n), ' '); }

// Even with nothing to read, the converter writes one empty line and two messages, the title and
// the closing summary.
TEST(RtfToPrintImage, EmptyInputGivesOneLineTitleAndSummary) {
  rpi_run_s run("");
  EXPECT_EQ(run.result, 0);
  // This is a list with one empty string, not an empty list: one record is expected.
  EXPECT_EQ(run.texts(), std::vector<std::string>{""});
  ASSERT_EQ(run.messages.size(), 2u);
  EXPECT_EQ(run.messages[0], "RTF to Print Image ANSI");
  EXPECT_EQ(run.messages[1], "No Warnings, No Errors.");
}

// Column 9 is the first default stop (720 twips at 85 twips a column).
TEST(RtfToPrintImage, ParagraphsAndTabs) {
  // Positions are twips divided by 85, rounded up in these cases. A tab at 5000 gives 58.8, so
  // column 59: "x", 55 dots and "123" end there, and in the decimal cases the point stands there
  // (1 + 53 + 5, or 1 + 57 + 1). Centred "ab" has 50 blanks before it in 102 columns. The hanging
  // list text starts at 360 / 85, column 5, and its item at 720 / 85, column 9. The last "" is the
  // empty paragraph after the final \par.
  struct layout_case {
    const char* label;
    std::string rtf;
    std::vector<std::string> lines;
  } cases[] = {
      {"two paragraphs", "{\\rtf1 Hello world\\par Next\\par}", {"Hello world", "Next", ""}},
      {"default tab stop", "{\\rtf1 a\\tab b\\par}", {"a" + spaces(8) + "b", ""}},
      {"right tab with dots", "{\\rtf1\\pard\\tqr\\tldot\\tx5000 x\\tab 123\\par}", {"x" + std::string(55, '.') + "123", ""}},
      {"decimal tab", "{\\rtf1\\pard\\tqdec\\tx5000 x\\tab 1,234.56\\par}", {"x" + spaces(53) + "1,234.56", ""}},
      {"decimal tab, point first", "{\\rtf1\\pard\\tqdec\\tx5000 x\\tab (.5)\\par}", {"x" + spaces(57) + "(.5)", ""}},
      {"right aligned", "{\\rtf1\\pard\\qr abc\\par}", {spaces(99) + "abc", ""}},
      {"centred", "{\\rtf1\\pard\\qc ab\\par}", {spaces(50) + "ab", ""}},
      {"space before one line", "{\\rtf1\\pard\\sb240\\fs24 x\\par}", {"", "x", ""}},
      {"left indent", "{\\rtf1\\pard\\li850 x\\par}", {spaces(10) + "x", ""}},
      {"list text at the hanging indent", "{\\rtf1\\pard\\fi-360\\li720{\\listtext 1.\\tab}Item\\par}",
       {spaces(5) + "1." + spaces(2) + "Item", ""}},
      {"line break keeps the paragraph", "{\\rtf1\\pard\\fi850 a\\line b\\par}", {spaces(10) + "a", "b", ""}},
      {"starred destination skipped", "{\\rtf1 a{\\*\\generator Writer;}b\\par}", {"ab", ""}},
      {"starred picture group read on", "{\\rtf1 a{\\*\\shppict{\\pict\\pngblip 0102}}b\\par}",
       {"a[PICTURE OMITTED]b", ""}},
      {"header text read over", "{\\rtf1{\\header head\\par}body\\par}", {"body", ""}},
  };
  // The label is attached to each check, since otherwise a failure in the loop wouldn't tell which
  // case it came from.
  for (const auto& c : cases) {
    rpi_run_s run(c.rtf);
    EXPECT_EQ(run.result, 0) << c.label;
    EXPECT_EQ(run.texts(), c.lines) << c.label;
  }
}

TEST(RtfToPrintImage, SoftPageMarkerIsTextWhenTheOptionIsOff) {
  rpi_options_s options = rpi_default_options();
  // With the option off the marker must pass through as ordinary text, with no form-feed line.
  options.add_soft_page_breaks = 0;
  rpi_run_s run("{\\rtf1 a ##soft-page## b\\par}", options);
  EXPECT_EQ(run.texts(), (std::vector<std::string>{"a ##soft-page## b", ""}));
  // With the option on, a brace right after the marker still closes its group.
  options = rpi_default_options();
  // Padding is turned off so that the form feed directly follows "a"; otherwise blank lines would
  // stand between them.
  options.page_depth_pad_lines = 0;
  rpi_run_s closed("{\\rtf1 {\\b a ##soft-page##}b\\par}", options);
  // The form feed is a line of its own. Three lines are asserted because the next check reads the
  // word of the third.
  ASSERT_EQ(closed.texts(), (std::vector<std::string>{"a", "\f", "b"}));
  // The "b" of the third line is outside the bold group. If reading the marker swallowed the
  // closing brace, it would still be bold here.
  EXPECT_EQ(closed.word_at(2, 0), PI_PLAIN);
}

// Pages: padding to the page depth, form-feed lines, headers and footers
// copied onto every page, and page numbers in their formats.
TEST(RtfToPrintImage, PagesHeadersAndFooters) {
  const std::string ff = "\f";
  // Makes n empty lines: two between a header or footer and the body in these cases, or the
  // padding of a page.
  auto blank = [](int n) { return std::vector<std::string>(size_t(n), ""); };
  // Strings the parts together in order, so an expected output can be put together from pages,
  // gaps and padding.
  auto join = [](std::initializer_list<std::vector<std::string>> parts) {
    std::vector<std::string> all;
    for (const auto& part : parts) all.insert(all.end(), part.begin(), part.end());
    return all;
  };
  // The stored result is 1 on every page, yet the cases expect 1, 2, 3 or i, ii, iii. The number
  // must therefore be worked out for each page and not copied from the result.
  const std::string page_field = "{\\field{\\*\\fldinst PAGE}{\\fldrslt 1}}";
  // The two numbers are the values of insert_headers_and_footers and page_depth_pad_lines. With a
  // depth of 60, ten body lines get 50 blank ones, then two more, the footer and the form feed;
  // the empty second page gets 60 blank lines. With \facingp, pages 1 and 3 take the right header
  // and page 2 the left. The one case without a form feed ends with an empty line, the others do
  // not.
  struct page_case {
    const char* label;
    int insert;
    int pad;
    std::string rtf;
    std::vector<std::string> lines;
  } cases[] = {
      {"headers off", 0, 0, "{\\rtf1{\\header H1\\par H2\\par}{\\footer F\\par}a\\page b\\par}",
       {"a", ff, "b"}},
      {"two-line header on every page", 1, 0, "{\\rtf1{\\header H1\\par H2\\par}a\\page b\\par}",
       join({{"H1", "H2"}, blank(2), {"a", ff, "H1", "H2"}, blank(2), {"b"}})},
      {"first-page header without titlepg", 1, 0,
       "{\\rtf1{\\header H\\par}{\\headerf F1\\par}a\\page b\\par}",
       join({{"F1"}, blank(2), {"a", ff, "H"}, blank(2), {"b"}})},
      {"left and right headers alternate", 1, 0,
       "{\\rtf1\\facingp{\\headerl L\\par}{\\headerr R\\par}a\\page b\\page c\\par}",
       join({{"R"}, blank(2), {"a", ff, "L"}, blank(2), {"b", ff, "R"}, blank(2), {"c"}})},
      {"right header alone on every page", 1, 0, "{\\rtf1{\\headerr R\\par}a\\page b\\par}",
       join({{"R"}, blank(2), {"a", ff, "R"}, blank(2), {"b"}})},
      {"padding, then footer, then form feed", 1, 60,
       "{\\rtf1{\\footer F\\par}1\\par 2\\par 3\\par 4\\par 5\\par 6\\par 7\\par 8\\par 9\\par 10\\page}",
       join({{"1", "2", "3", "4", "5", "6", "7", "8", "9", "10"}, blank(50), blank(2), {"F", ff},
             blank(60), blank(2), {"F"}})},
      {"no padding", 1, 0, "{\\rtf1 a\\par b\\page c\\par}", {"a", "b", ff, "c"}},
      {"sbknone continues the page", 0, 0, "{\\rtf1 a\\par\\sect\\sectd\\sbknone b\\par}", {"a", "b", ""}},
      {"a new section starts a page", 0, 0, "{\\rtf1 a\\par\\sect\\sectd b\\par}", {"a", ff, "b"}},
      {"sbkpage of the first section", 0, 0, "{\\rtf1\\sectd\\sbkpage a\\par\\sect\\sectd\\sbkpage b\\par}",
       {"a", ff, "b"}},
      {"page numbers", 1, 0, "{\\rtf1{\\footer " + page_field + "\\par}a\\page b\\page c\\par}",
       join({{"a"}, blank(2), {"1", ff, "b"}, blank(2), {"2", ff, "c"}, blank(2), {"3"}})},
      {"lower Roman page numbers", 1, 0,
       "{\\rtf1\\pgnlcrm{\\footer " + page_field + "\\par}a\\page b\\page c\\par}",
       join({{"a"}, blank(2), {"i", ff, "b"}, blank(2), {"ii", ff, "c"}, blank(2), {"iii"}})},
      {"soft page marker", 0, 0, "{\\rtf1 a ##soft-page## b\\par}", {"a", ff, "b"}},
  };
  for (const auto& c : cases) {
    // Each case starts again from the defaults, so no setting carries over from the case before.
    rpi_options_s options = rpi_default_options();
    options.insert_headers_and_footers = c.insert;
    options.page_depth_pad_lines = c.pad;
    rpi_run_s run(c.rtf, options);
    EXPECT_EQ(run.result, 0) << c.label;
    EXPECT_EQ(run.texts(), c.lines) << c.label;
  }
}

// Pictures are left out with one note per picture: the two renderings Word
// writes of one picture share their \bliptag name.
TEST(RtfToPrintImage, PicturesLeaveOneNoteEach) {
  // Both renderings carry the name -77, which marks them as the same picture for the first case
  // below.
  const std::string png = "{\\pict\\pngblip\\bliptag-77{\\*\\blipuid 0a}89504e47}";
  const std::string wmf = "{\\pict\\wmetafile8\\bliptag-77 0100}";
  // Placeholders in the text and messages are checked separately. The first case expects one
  // placeholder but two messages; two pictures without names give two of each; a hidden picture
  // gives neither.
  struct picture_case {
    const char* label;
    std::string rtf;
    std::vector<std::string> lines;
    int notes;
  } cases[] = {
      {"shppict and nonshppict of one picture",
       "{\\rtf1 a {\\*\\shppict" + png + "}{\\nonshppict" + wmf + "} b\\par}", {"a [PICTURE OMITTED] b", ""}, 2},
      {"two pictures without names", "{\\rtf1 {\\pict\\pngblip 01}{\\pict\\pngblip 02}\\par}",
       {"[PICTURE OMITTED][PICTURE OMITTED]", ""}, 2},
      {"hidden picture", "{\\rtf1 a{\\v{\\pict\\pngblip 01}}b\\par}", {"ab", ""}, 0},
  };
  for (const auto& c : cases) {
    rpi_run_s run(c.rtf);
    EXPECT_EQ(run.texts(), c.lines) << c.label;
    EXPECT_EQ(run.count_messages("Picture \"(untitled)\" was omitted from output."), c.notes) << c.label;
  }
}

// Fields by kind: results read again as RTF, plain results, placeholders
// and the messages that say what was done.
TEST(RtfToPrintImage, FieldsByKind) {
  // Wraps an instruction and its result in a field between "a " and " b", which shows that the
  // text around the field survives. The head goes right after \field, where \flddirty belongs.
  auto field = [](const std::string& head, const std::string& instruction, const std::string& result) {
    return "{\\rtf1 a {\\field" + head + "{\\*\\fldinst " + instruction + "}{\\fldrslt " + result + "}} b\\par}";
  };
  // A doubled backslash in the RTF, such as \\f, is an escaped one, so the field instruction sees
  // the switch \f. The two SECTION cases stand on either side of a limit: 62 characters pass whole
  // and without a message, while 80 are cut to 62 and reported. A merge field whose result is
  // still its own name between \'ab and \'bb counts as not merged.
  struct field_case {
    const char* label;
    std::string rtf;
    std::string line;
    std::string message;  // expected once; empty: no field message at all
  } cases[] = {
      {"hyperlink result read again", field("", "HYPERLINK \"http://x.example/\"", "{\\b link}"), "a link b", ""},
      {"page number in the body", field("", "PAGE", "7"), "a 7 b", ""},
      {"page number without result", field("", "PAGE", ""), "a [PG NUMBER] b",
       "Field \"PAGE\" was ignored."},
      {"check box checked", field("", "FORMCHECKBOX {\\*\\formfield{\\ffres1}}", ""), "a [X] b", ""},
      {"check box without state", field("", "FORMCHECKBOX", ""), "a [?] b",
       "Unknown state (-1) for field FORMCHECKBOX. Check set to '[?]'"},
      {"unknown field", field("", "FROBNICATE 3", "kept"), "a kept b", "Unknown field: \"FROBNICATE\"."},
      {"dirty merge field", field("\\flddirty", "MERGEFIELD Name", "Smith"), "a Smith b",
       "Merged data for field name \"Name\" inserted as presented by source file: Smith"},
      {"unmerged merge field", field("", "MERGEFIELD Name", "\\'abName\\'bb"), "a \xabName\xbb b",
       "Merged data for field name \"Name\" appears to not be merged."},
      {"long plain result is cut", field("", "SECTION", std::string(80, 'x')), "a " + std::string(62, 'x') + " b",
       "A syntax error or unexpected data in field type \"SECTION\" was found."},
      {"plain result just fits", field("", "SECTION", std::string(62, 'x')), "a " + std::string(62, 'x') + " b", ""},
      {"symbol without a code", field("", "SYMBOL x", ""), "a ? b",
       "A syntax error or unexpected data in field type \"SYMBOL\" was found."},
      {"symbol from a font without a table", field("", "SYMBOL 65 \\\\f \"No Such Font\"", ""), "a A b",
       "No symbol table was available for \"No Such Font\". The specific character U+0041"},
      {"symbol through the font's table", field("", "SYMBOL 180 \\\\f \"Symbol\" \\\\s 12", ""), "a \xd7 b", ""},
      {"symbol poorly translated", field("", "SYMBOL 92 \\\\f Wingdings \\\\h", ""), "a (om symbol) b",
       "Symbol character 92 (U+005C, Om Symbol) was poorly translated."},
      {"symbol with an unknown switch", field("", "SYMBOL 65 \\\\f Symbol \\\\q", ""), "a A b",
       "Unknown symbol field switch \"\\q\"."},
      {"linked object", field("", "LINK Excel.Sheet \"book.xls\"", "1"), "a [LINKED OBJECT OMITTED] b",
       "Linked object/class from file \"LINK\" was ignored."},
  };
  for (const auto& c : cases) {
    rpi_run_s run(c.rtf);
    EXPECT_EQ(run.result, 0) << c.label;
    ASSERT_FALSE(run.lines.empty()) << c.label;
    EXPECT_EQ(run.lines[0].text, c.line) << c.label;
    // Counts messages that mention a field in either spelling. The number is used just for cases
    // that expect none, since some expected messages, such as the one on symbol character 92,
    // don't contain the word.
    int field_messages = 0;
    for (const auto& m : run.messages)
      if (m.find("field") != std::string::npos || m.find("Field") != std::string::npos) ++field_messages;
    // An empty expectation is a check too: no message about a field may appear, whatever its
    // wording.
    if (c.message.empty()) {
      EXPECT_EQ(field_messages, 0) << c.label;
    } else {
      EXPECT_EQ(run.count_messages(c.message), 1) << c.label;
    }
  }
  // A result past 64 KB (a long table of contents) is read again whole.
  std::string contents;
  for (int n = 0; n < 10000; ++n) contents += "entry" + std::to_string(n) + "\\par ";
  rpi_run_s toc("{\\rtf1 {\\field{\\*\\fldinst TOC \\\\o}{\\fldrslt " + contents + "}}after\\par}");
  ASSERT_GE(toc.lines.size(), 10001u);
  EXPECT_EQ(toc.lines[9999].text, "entry9999");
  EXPECT_EQ(toc.lines[10000].text, "after");
  // The result keeps its formatting.
  rpi_run_s bold(field("", "HYPERLINK \"http://x.example/\"", "{\\b link}"));
  // Column 2 is the "l" of "link", behind "a "; column 0 is outside the field and must stay plain.
  EXPECT_TRUE(bold.word_at(0, 2) & PI_BOLD);
  EXPECT_FALSE(bold.word_at(0, 0) & PI_BOLD);
}

// A Windows metafile (no placeable header) as RTF's hexadecimal picture
// data: text records at the given positions, and a horizontal line.
std::string rpi_metafile_hex(const std::vector<std::pair<int, std::string>>& rows, bool with_line = true) {
  // The standard metafile header of nine 16-bit words. The fourth and fifth are the file size,
  // which isn't known yet and is filled in at the end; the sixth announces one object, the font.
  std::vector<uint16_t> words = {1, 9, 0x0300, 0, 0, 1, 0, 0, 0};
  // Appends one record: its size in words, low half first, then the function and the parameters.
  // The size counts these three leading words too, so a record with one parameter has size 4.
  auto record = [&](uint16_t function, const std::vector<uint16_t>& params) {
    const uint32_t size = uint32_t(3 + params.size());
    words.push_back(uint16_t(size & 0xFFFF));
    words.push_back(uint16_t(size >> 16));
    words.push_back(function);
    words.insert(words.end(), params.begin(), params.end());
  };
  // A 16-unit Arial, as office programs select one before their text.
  std::vector<uint16_t> font = {uint16_t(-16), 0, 0, 0, 400, 0, 0, 0, 0};
  // Packs the name two characters to a word, the first in the low byte: 0x7241, 0x6169, 0x006C.
  // The extra NULs in the literal let the loop see a pair of zeros and stop after an odd number of
  // letters without reading past the end.
  for (const char* face = "Arial\0\0\0"; face[0] || face[1]; face += 2)
    font.push_back(uint16_t(uint8_t(face[0]) | uint8_t(face[1]) << 8));
  // One more zero word follows the name, which closes the face name.
  font.push_back(0);
  record(0x02FB, font);  // CREATEFONTINDIRECT
  // Selects object 0, the font just created. It must follow the creating record, as objects are
  // numbered in the order in which they are made.
  record(0x012D, {0});  // SELECTOBJECT
  int y = 0;
  for (const auto& row : rows) {
    // The count is taken before padding, so it is the true length. "Row two" has 7 characters but
    // fills 4 words with its extra blank, which makes a record of 3 + 1 + 4 + 2 = 10 words.
    std::vector<uint16_t> params = {uint16_t(row.second.size())};
    std::string text = row.second;
    if (text.size() % 2) text += ' ';
    for (size_t n = 0; n < text.size(); n += 2) params.push_back(uint16_t(uint8_t(text[n]) | uint8_t(text[n + 1]) << 8));
    // y goes before x because metafile records store the parameters of a call in reverse order;
    // MOVETO and LINETO below follow the same rule.
    params.push_back(uint16_t(y));
    params.push_back(uint16_t(row.first));
    record(0x0521, params);  // TEXTOUT
    y += 20;
  }
  // The line runs from x = 10 to x = 300 at the y after the last row, so after two rows it lies at
  // 40, below both texts.
  if (with_line) {
    record(0x0214, {uint16_t(y), 10});  // MOVETO
    record(0x0213, {uint16_t(y), 300});  // LINETO
  }
  // A record with function 0 and no parameters ends a metafile.
  record(0x0000, {});
  // The size can be set now that all records are in place. It is counted in words, includes the
  // header and is stored low half first.
  words[3] = uint16_t(words.size() & 0xFFFF);
  words[4] = uint16_t(words.size() >> 16);
  std::string hex;
  char pair[8];
  for (uint16_t w : words) {
    // Writes the low byte first, as metafiles are little-endian: 0x0300 becomes "0003".
    std::snprintf(pair, sizeof pair, "%02x%02x", w & 0xFF, w >> 8);
    hex += pair;
  }
  return hex;
}

// Takes off leading blanks, so that tests can compare texts without depending on the column where
// a picture's text is placed. A line of blanks becomes empty.
std::vector<std::string> rpi_trimmed(const std::vector<std::string>& lines) {
  std::vector<std::string> out;
  for (std::string line : lines) {
    const size_t first = line.find_first_not_of(' ');
    out.push_back(first == std::string::npos ? std::string() : line.substr(first));
  }
  return out;
}

// Objects and shapes: a metafile's text placed below the text so far, once
// per object or shape; old-style text boxes put back into the flow.
TEST(RtfToPrintImage, ObjectsAndShapes) {
  const std::string table = rpi_metafile_hex({{10, "Cell"}, {10, "Row two"}});
  // No rows, but still a horizontal line: the object must leave no trace in the text.
  const std::string empty = rpi_metafile_hex({});
  // Builds an embedded object whose result is the metafile. The tag goes inside the \pict group,
  // where a \bliptag name has to stand.
  auto object = [](const std::string& picture, const std::string& tag = "") {
    return "{\\object\\objemb{\\*\\objclass Excel.Sheet.8}{\\*\\objdata 01050000 02000000}{\\result{\\pict\\wmetafile8" +
           tag + "\\picw100\\pich100 " + picture + "}}}";
  };
  // A text box in the old drawing form, inside the shape's result. Its second word is bold so that
  // the end of the test can check that formatting survives.
  const std::string box_text = "{\\shprslt{\\*\\do\\dobxcolumn{\\dptxbx{\\dptxbxtext\\pard boxed {\\b text}\\par}}}}";
  // An object used twice under one picture name gives its text once. Hidden objects and those in a
  // table cell give none. Of these cases, the text box alone expects the warning about text placed
  // in the stream.
  struct object_case {
    const char* label;
    std::string body;
    std::vector<std::string> lines;  // without their leading blanks
    int text_box_messages;
  } cases[] = {
      {"object with a metafile", "before\\par " + object(table) + "after\\par",
       {"before", "Cell", "Row two", "-------------------------------------------------------------------------------",
        "after", ""},
       0},
      {"object whose metafile has no text", "before\\par " + object(empty) + "after\\par", {"before", "after", ""}, 0},
      {"one picture name twice", object(table, "\\bliptag7") + object(table, "\\bliptag7") + "end\\par",
       {"Cell", "Row two", "-------------------------------------------------------------------------------", "end",
        ""},
       0},
      {"hidden object", "a{\\v " + object(table) + "}b\\par", {"ab", ""}, 0},
      // The picture's lines would break a row or a header being composed.
      {"object in a table cell", "\\trowd\\cellx2880\\cellx5760\\intbl left\\cell " + object(table) + " right\\cell\\row x\\par",
       {"left                               right", "x"}, 0},
      {"text box", "a {\\shp{\\*\\shpinst{\\sp{\\sn shapeType}{\\sv 202}}{\\shptxt inside}}" + box_text + "} b\\par",
       {"a boxed text", "b", ""}, 1},
      {"shape with a metafile picture",
       "{\\shp{\\*\\shpinst{\\sp{\\sn pib}{\\sv {\\pict\\wmetafile8 " + table + "}}}}}end\\par",
       {"Cell", "Row two", "-------------------------------------------------------------------------------", "end",
        ""},
       0},
  };
  for (const auto& c : cases) {
    rpi_run_s run("{\\rtf1 " + c.body + "}");
    EXPECT_EQ(run.result, 0) << c.label;
    // The lines with text, in order; the blank lines between a picture's
    // rows follow from its line pitch, and the rule's length from the cell
    // width, so only its kind is compared.
    std::vector<std::string> got;
    for (std::string line : rpi_trimmed(run.texts())) {
      if (line.empty()) continue;
      if (line.find_first_not_of('-') == std::string::npos) line = std::string(79, '-');
      got.push_back(line);
    }
    // Empty lines are dropped here just as from the output, so the "" entries in the table have no
    // effect on the comparison.
    std::vector<std::string> expected;
    for (const std::string& line : c.lines)
      if (!line.empty()) expected.push_back(line);
    EXPECT_EQ(got, expected) << c.label;
    EXPECT_EQ(run.count_messages("Warning: Text box has been placed in stream, the result of the conversion may not "
                                 "conform to the original document."),
              c.text_box_messages)
        << c.label;
  }
  // In a header being composed the picture gives no text.
  rpi_options_s with_headers = rpi_default_options();
  // Insertion must be on, or the header would never be written and the check for missing picture
  // text would prove nothing.
  with_headers.insert_headers_and_footers = 1;
  rpi_run_s header("{\\rtf1 {\\header head " + object(table) + "\\par}body\\par}", with_headers);
  ASSERT_GE(header.lines.size(), 2u);
  EXPECT_EQ(header.lines[0].text, "head");
  for (const auto& line : header.texts()) EXPECT_EQ(line.find("Cell"), std::string::npos) << line;
  // The box's text keeps its formatting.
  rpi_run_s bold("{\\rtf1 {\\shp" + box_text + "}\\par}");
  ASSERT_FALSE(bold.lines.empty());
  // The column is looked up because the bold check needs the place where "text" really landed in
  // the line.
  const size_t at = bold.lines[0].text.find("text");
  ASSERT_NE(at, std::string::npos);
  EXPECT_TRUE(bold.word_at(0, at) & PI_BOLD);
  EXPECT_FALSE(bold.word_at(0, 0) & PI_BOLD);
}

// A table LibreOffice drew, embedded as an object's Windows metafile: its
// lines come out in reading order between the text around the object.
TEST(RtfToPrintImage, EmbeddedLibreOfficeTable) {
  std::ifstream in(std::string(CADREL_TEST_DATA) + "/metafiles/libreoffice_table.wmf", std::ios::binary);
  const std::string placeable((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
  // The file starts with a placeable header of 22 bytes. The check also catches a file that can't
  // be opened, which would read as empty.
  ASSERT_GT(placeable.size(), 22u);
  std::string hex;
  char pair[4];
  // Starts behind the placeable header, since picture data in RTF begins with the plain metafile
  // header.
  for (size_t n = 22; n < placeable.size(); ++n) {
    std::snprintf(pair, sizeof pair, "%02x", uint8_t(placeable[n]));
    hex += pair;
    // Breaks the hexadecimal text with line ends, as RTF writers do, so the reader has to skip
    // them within the picture data.
    if (n % 64 == 0) hex += "\r\n";
  }
  rpi_run_s run("{\\rtf1 before\\par {\\object\\objemb{\\*\\objdata 0105}{\\result{\\pict\\wmetafile8\\picw21000\\pich29700 " + hex +
                "}}}after\\par}");
  EXPECT_EQ(run.result, 0);
  // Lines are joined with "|" so that one search can run across them all, and "before|" also
  // proves that the line ends there.
  std::string all;
  for (const auto& line : rpi_trimmed(run.texts()))
    if (!line.empty()) all += line + "|";
  const char* in_order[] = {"before|", "Quarterly report for the northern region", "Item", "Amount", "Rent",
                            "$ 1,200.00", "Travel costs", "$ 345.50", "Figures are unaudited.", "after|"};
  // Each search starts where the last match ended, so a part that comes too early in the output
  // counts as missing. This is what checks the reading order.
  size_t at = 0;
  for (const char* part : in_order) {
    const size_t found = all.find(part, at);
    ASSERT_NE(found, std::string::npos) << part << " in " << all;
    at = found + std::strlen(part);
  }
}

TEST(RtfToPrintImage, BrokenObjectsEndCleanly) {
  // Non-hexadecimal digits, data cut off in mid-record, groups that never close and an odd number
  // of digits. The last entry is used again below by its index 6, so new cases must go after it or
  // that index must change.
  const std::string cases[] = {
      "{\\rtf1 {\\object{\\*\\objdata 0g0z}{\\result{\\pict\\wmetafile8 zz01}}}x\\par}",
      "{\\rtf1 {\\object{\\result{\\pict\\wmetafile8 010009000003",
      "{\\rtf1 {\\shp{\\*\\shpinst{\\sp{\\sn pib}{\\sv {\\pict\\wmetafile8 0100090000",
      "{\\rtf1 {\\shp{\\shprslt{\\dptxbxtext abc",
      "{\\rtf1 {\\shp{\\*\\shpinst{\\sp{\\sn}{\\sv}}{\\sp\\sn}}}x}",
      "{\\rtf1 {\\object\\wmetafile8 01}{\\object{\\pict\\wmetafile8 " + std::string(4001, 'f') + "}}x}",
      // A text box holding a shape with a text box: each is read once.
      "{\\rtf1 {\\shp{\\shprslt{\\dptxbxtext {\\shp{\\shprslt{\\dptxbxtext inner}}} outer}}}x\\par}",
  };
  for (const auto& rtf : cases) {
    // The input is damaged, so the test asks just that the conversion returns without an error
    // code; the text it yields isn't compared.
    rpi_run_s run(rtf);
    EXPECT_GE(run.result, 0) << rtf.substr(0, 50);
  }
  rpi_run_s nested(cases[6]);
  // The lines are joined because the test doesn't fix which line each text falls on, just that
  // both boxes are read.
  std::string all;
  for (const auto& line : nested.texts()) all += line + "|";
  EXPECT_NE(all.find("inner"), std::string::npos) << all;
  EXPECT_NE(all.find("outer"), std::string::npos) << all;
}

TEST(RtfToPrintImage, PageNumberAndSectionNumberWarnings) {
  // The automatic numbers in the body can't be those of the original layout, so each kind is
  // announced with a warning of its own.
  rpi_run_s run("{\\rtf1 a\\chpgn b\\sectnum\\par}");
  EXPECT_EQ(run.count_messages("Warning: Automatic page numbers will not match the original document."), 1);
  EXPECT_EQ(run.count_messages("Warning: Automatic section numbers will not match the original document."), 1);
}

// Two cells after \trgaph108: columns 0 to 34 and 36 to 68.
const std::string kRow = "\\trowd\\trgaph108";
// Boundaries at 2880 and 5760 twips are 33.9 and 67.8 columns. The border case below shows the
// cells: 35 dashes for columns 0 to 34, and 33 equals signs from column 36 to 68.
const std::string kCells = "\\cellx2880\\cellx5760";

TEST(RtfToPrintImage, TablesOnTheGrid) {
  // Too long for one cell line. It breaks after "epsilon" at 30 characters, where 6 blanks lead to
  // "B" in column 36; the second line has 25 characters, so a bottom-aligned "B" needs 11.
  const std::string long_text = "alpha beta gamma delta epsilon zeta eta theta iota kappa";
  struct table_case {
    const char* label;
    std::string rtf;
    std::vector<std::string> lines;
  } cases[] = {
      {"cell ranges", "{\\rtf1" + kRow + kCells + "\\intbl A\\cell B\\cell\\row}", {"A" + spaces(35) + "B", ""}},
      {"body before the row is flushed first", "{\\rtf1 before\\par" + kRow + kCells + "\\intbl A\\cell B\\cell\\row after\\par}",
       {"before", "A" + spaces(35) + "B", "after", ""}},
      {"wrapping in a cell, the row as tall as it", "{\\rtf1" + kRow + kCells + "\\intbl " + long_text + "\\cell B\\cell\\row}",
       {"alpha beta gamma delta epsilon" + spaces(6) + "B", "zeta eta theta iota kappa", ""}},
      {"bottom-aligned short cell", "{\\rtf1" + kRow + "\\cellx2880\\clvertalb\\cellx5760\\intbl " + long_text + "\\cell B\\cell\\row}",
       {"alpha beta gamma delta epsilon", "zeta eta theta iota kappa" + spaces(11) + "B", ""}},
      {"borders above and below", "{\\rtf1" + kRow + "\\clbrdrt\\brdrs\\cellx2880\\clbrdrb\\brdrth\\cellx5760\\intbl A\\cell B\\cell\\row}",
       {std::string(35, '-'), "A" + spaces(35) + "B", spaces(36) + std::string(33, '='), ""}},
      {"right-aligned cell", "{\\rtf1" + kRow + kCells + "\\intbl A\\cell\\pard\\intbl\\qr 12\\cell\\row}",
       {"A" + spaces(65) + "12", ""}},
  };
  for (const auto& c : cases) {
    rpi_run_s run(c.rtf);
    EXPECT_EQ(run.result, 0) << c.label;
    EXPECT_EQ(run.texts(), c.lines) << c.label;
  }
  // Financial cells (32 columns from column 36): the sign at the cell's
  // left, the figures with ")" on its last column; a short dot leader
  // reaches the cell's edge.
  rpi_options_s financial = rpi_default_options();
  // The amount "(1,234.50)" then fills columns 59 to 68, with the sign at column 37; the dots
  // after "Total" run from column 41 to 67.
  financial.table_financial_mode = 1;
  struct financial_case {
    const char* label;
    std::string cell;
    std::string line;
  } amounts[] = {
      {"amount", "\\pard\\intbl\\qr $ (1,234.50)", "A" + spaces(36) + "$" + spaces(21) + "(1,234.50)"},
      {"leader", "\\pard\\intbl Total...", "A" + spaces(35) + "Total" + std::string(27, '.')},
  };
  for (const auto& c : amounts) {
    rpi_run_s run("{\\rtf1" + kRow + kCells + "\\intbl A\\cell" + c.cell + "\\cell\\row}", financial);
    ASSERT_FALSE(run.lines.empty()) << c.label;
    EXPECT_EQ(run.lines[0].text, c.line) << c.label;
  }
  // The 257th boundary of a row is reported once.
  std::string many = "{\\rtf1\\trowd";
  // Makes 260 boundaries, four more than the 256 a row may have, to show that the message isn't
  // repeated for each extra one.
  for (int n = 1; n <= 260; ++n) many += "\\cellx" + std::to_string(n * 5);
  rpi_run_s run(many + "\\intbl x\\cell\\row}");
  EXPECT_EQ(run.count_messages("Error: Too many columns were found in the table (maximum of 256)."), 1);
}

TEST(RtfToPrintImage, LineBreaking) {
  // 6 inches at 85 twips a column: 102 columns; letter paper with 1-inch
  // margins: 111.
  std::string words;
  // Sixty words of five letters, each followed by a blank: 360 characters, enough for several
  // lines. The digits make a lost or swapped word visible.
  for (int n = 0; n < 60; ++n) words += "word" + std::to_string(n % 10) + " ";
  struct width_case {
    const char* label;
    std::string head;
    size_t width;
  } cases[] = {{"six inches", "{\\rtf1 ", 102}, {"letter, 1-inch margins", "{\\rtf1\\paperw12240\\margl1440\\margr1440 ", 111}};
  // The text width is 8640 / 85 = 101.6 columns in the first case. In the second it is 12240 -
  // 2880 = 9360 twips, or 110.1 columns. Both round up.
  for (const auto& c : cases) {
    rpi_run_s run(c.head + words + "\\par}");
    std::string joined;
    size_t widest = 0;
    for (const auto& line : run.texts()) {
      widest = std::max(widest, line.size());
      joined += line + " ";
    }
    EXPECT_LE(widest, c.width) << c.label;
    // Guards against lines broken too early. A word and its blank take 6 columns, so a full line
    // can't be more than 6 short: 17 words make 101 of 102 columns, 18 words make 107 of 111.
    EXPECT_GE(widest, c.width - 6) << c.label;
    // Folds runs of blanks into one and drops those at the ends, so that the text can be compared
    // with the source wherever its lines were broken.
    std::string folded;
    for (char ch : joined)
      if (!(ch == ' ' && (folded.empty() || folded.back() == ' '))) folded += ch;
    while (!folded.empty() && folded.back() == ' ') folded.pop_back();
    // The source ends with a blank that the folded text doesn't have. It is taken off for the
    // comparison and put back below, because the next case and the justified text need it.
    words.pop_back();
    EXPECT_EQ(folded, words) << c.label;
    words += ' ';
  }
  // A word longer than the line is written whole.
  const std::string long_word(150, 'x');
  // 150 characters can't fit in 102 columns, and the word is neither split nor cut.
  rpi_run_s whole("{\\rtf1 " + long_word + "\\par}");
  EXPECT_EQ(whole.texts()[0], long_word);
  // Glued text goes to the next line with the word it is glued to.
  rpi_run_s glued("{\\rtf1 " + std::string(95, 'a') + " Hello{\\b World}\\par}");
  // 95 letters and " Hello" would fit, at 101 columns, but with "World" the line would be 106. The
  // change to bold is no place to break, so both halves move down.
  ASSERT_GE(glued.lines.size(), 2u);
  EXPECT_EQ(glued.lines[1].text, "HelloWorld");
  EXPECT_EQ(glued.word_at(1, 0) & PI_BOLD, 0u);
  // Column 5 is the "W": the move to the next line must not shift the formatting against the text.
  EXPECT_EQ(glued.word_at(1, 5) & PI_BOLD, PI_BOLD);
  // Justified full lines, a left-aligned last line.
  rpi_run_s justified("{\\rtf1\\pard\\qj " + words + "end\\par}");
  ASSERT_GE(justified.lines.size(), 3u);
  // Seventeen words make 101 columns, so one blank has to be widened to reach the full 102.
  EXPECT_EQ(justified.lines[0].text.size(), 102u);
  // The last entry is the empty line after \par, so the paragraph's own last line is the one
  // before it. It ends in "end" and must stay unstretched.
  EXPECT_EQ(justified.lines[justified.lines.size() - 2].text.back(), 'd');
  EXPECT_LT(justified.lines[justified.lines.size() - 2].text.size(), 102u);
}

TEST(RtfToPrintImage, CharacterFormatting) {
  // The whole attribute word is compared, not a single bit, so formatting that leaks in from
  // elsewhere fails too. The wave underline, for example, must leave nothing of the single
  // underline it replaces.
  struct word_case {
    const char* label;
    std::string rtf;
    std::string text;
    size_t column;
    uint32_t word;
  } cases[] = {
      {"bold ends with its group", "{\\rtf1{\\b bold} plain\\par}", "bold plain", 0, PI_PLAIN | 0x20},
      {"plain after the group", "{\\rtf1{\\b bold} plain\\par}", "bold plain", 5, PI_PLAIN},
      {"wave underline replaces single", "{\\rtf1\\ul\\ulwave x\\par}", "x", 0, PI_PLAIN | 0x600},
      {"shadow keeps bold and italic", "{\\rtf1\\b\\i\\shad x\\par}", "x", 0, PI_PLAIN | 0x20 | 0x40 | 0x80000},
      {"deleted text visible in mode 2", "{\\rtf1 a{\\deleted gone}\\par}", "agone", 1, PI_PLAIN | 0x400000},
  };
  for (const auto& c : cases) {
    rpi_options_s options = rpi_default_options();
    // The mode is chosen by the label: a case runs in revision mode 2 if its label contains "mode
    // 2". Rewording such a label changes what is tested.
    if (std::string(c.label).find("mode 2") != std::string::npos) options.revision_mode = 2;
    rpi_run_s run(c.rtf, options);
    ASSERT_FALSE(run.lines.empty()) << c.label;
    EXPECT_EQ(run.lines[0].text, c.text) << c.label;
    EXPECT_EQ(run.word_at(0, c.column), c.word) << c.label;
  }
  struct text_case {
    const char* label;
    std::string rtf;
    int revision_mode;
    std::string text;
  } texts[] = {
      {"hidden text", "{\\rtf1 a{\\v hidden}b\\par}", 0, "ab"},
      {"deleted text dropped in mode 0", "{\\rtf1 a{\\deleted gone}b\\par}", 0, "ab"},
      {"deleted text dropped in mode 1", "{\\rtf1 a{\\deleted gone}b\\par}", 1, "ab"},
      {"unicode with its fallback", "{\\rtf1 a\\u8212\\'97b\\par}", 0, "a\x97" "b"},
      {"uc0: nothing skipped", "{\\rtf1\\uc0 a\\u8212 b\\par}", 0, "a\x97" "b"},
      {"uc2: two skipped", "{\\rtf1\\uc2 a\\u8212??b\\par}", 0, "a\x97" "b"},
      {"negative unicode", "{\\rtf1 \\u-3913?\\par}", 0, "?"},
      {"em space", "{\\rtf1 a\\emspace b\\par}", 0, "a\xA0\xA0" "b"},
      {"special characters", "{\\rtf1 \\bullet\\endash\\lquote x\\rquote\\{\\}\\\\\\par}", 0, "\x95\x96\x91x\x92{}\\"},
      {"hexadecimal characters", "{\\rtf1 caf\\'e9\\par}", 0, "caf\xE9"},
      // Text in a font of the symbol set goes through that font's own table:
      // Symbol's 0xB4 is the multiplication sign.
      {"symbol set text", "{\\rtf1{\\fonttbl{\\f1\\fcharset2 Symbol;}}\\f1\\'b4\\par}", 0, "\xD7"},
  };
  for (const auto& c : texts) {
    rpi_options_s options = rpi_default_options();
    // Here the mode is a field of the case, and the label plays no part in it.
    options.revision_mode = c.revision_mode;
    rpi_run_s run(c.rtf, options);
    ASSERT_FALSE(run.lines.empty()) << c.label;
    EXPECT_EQ(run.lines[0].text, c.text) << c.label;
  }
}

TEST(RtfToPrintImage, Messages) {
  // The prefix has to match exactly count times, and a count of 0 demands silence. The colour
  // table has the entries 0 and 1, so both \cf2 and \cf3 are out of range, but one report is
  // expected. Indents of 9000 and 2000 twips exceed the 8640 of the text width. In the pending
  // cases the message for \tab6 displaces the one for \tab5.
  struct message_case {
    const char* label;
    std::string rtf;
    std::string prefix;
    int count;
  } cases[] = {
      {"tab run into digits", "{\\rtf1 a\\tab5001\\par}",
       "A syntax error was detected in source -- the phrase \"\\tab5001\" was split and corrected.", 1},
      {"unknown word", "{\\rtf1 a\\foo b\\par}",
       "Warning: A syntax error or unknown control word on RTF stream (\"\\foo\" code 0002)", 1},
      {"colour index past the table", "{\\rtf1{\\colortbl;\\red0\\green0\\blue0;}\\cf1 a\\cf2 b\\cf3 c\\par}",
       "Warning: There is an invalid color index specified in source document.", 1},
      {"negative indents", [] {
         std::string rtf = "{\\rtf1";
         // Seventeen negative indents, one more than the 16 that are reported one by one; the next
         // case checks the notice that ends the reports.
         for (int n = 0; n < 17; ++n) rtf += "\\li-100";
         return rtf + " x\\par}";
       }(),
       "Warning: A negative left indent or margin release could not be translated.", 16},
      {"negative indents, the last report", "{\\rtf1\\li-1\\li-1\\li-1\\li-1\\li-1\\li-1\\li-1\\li-1\\li-1\\li-1\\li-1"
                                             "\\li-1\\li-1\\li-1\\li-1\\li-1\\li-1 x\\par}",
       "No longer reporting negative left indent warnings.", 1},
      {"listed spelling in other case", "{\\rtf1 a\\CLFTSWIDTH3 b\\par}", "Warning:", 0},
      {"indents leave no width", "{\\rtf1\\pard\\li9000\\ri2000 x\\par}",
       "Warning: The left and right indents result in zero width.", 1},
      {"vertical space out of range", "{\\rtf1\\pard\\sb999999 x\\par}", "Warning: The vertical space", 1},
      {"two pending messages: the second only", "{\\rtf1 {\\v \\tab5 \\tab6 }x\\par}",
       "A syntax error was detected in source -- the phrase \"\\tab6\"", 1},
      {"two pending messages: not the first", "{\\rtf1 {\\v \\tab5 \\tab6 }x\\par}",
       "A syntax error was detected in source -- the phrase \"\\tab5\"", 0},
      {"a font without a table, once a word", "{\\rtf1{\\fonttbl{\\f1\\fcharset200 Weird;}}\\f1 ab cd\\par}",
       "Error: No character set translation table for font Weird.", 2},
  };
  for (const auto& c : cases) {
    rpi_run_s run(c.rtf);
    EXPECT_EQ(run.result, 0) << c.label;
    EXPECT_EQ(run.count_messages(c.prefix), c.count) << c.label;
  }
  // The tab and its digits: a tab, then the digits as text.
  rpi_run_s split("{\\rtf1 a\\tab5001\\par}");
  // The tab leads to the stop at column 9, and the digits that were attached to the word stay in
  // the text.
  EXPECT_EQ(split.texts()[0], "a" + spaces(8) + "5001");
}

TEST(RtfToPrintImage, BadInputEndsCleanly) {
  // A hundred thousand open groups: nesting this deep must not exhaust the stack or any fixed
  // table of groups.
  const std::string deep = std::string(100000, '{') + "x";
  std::string long_header = "{\\rtf1{\\header ";
  // A header of 400 paragraphs, far longer than a usual page, followed by a body with a page break
  // so that it is needed twice.
  for (int n = 0; n < 400; ++n) long_header += "x\\par ";
  long_header += "}body\\page z}";
  // Mixes unclosed and surplus braces, headers and fields inside each other, numbers too large for
  // an int and extreme page numbers. The case with a NUL is given its length, because otherwise
  // the string would end at that byte.
  const std::string cases[] = {
      long_header,
      [] {
        std::string nested = "{\\rtf1 ";
        // Opens 3000 fields, each inside the result of the one before, and closes none of them.
        for (int n = 0; n < 3000; ++n) nested += "{\\field{\\*\\fldinst PAGE}{\\fldrslt ";
        return nested + "x";
      }(),
      "{\\rtf1 {\\field{\\*\\fldinst MERGEFIELD}{\\fldrslt{\\field{\\*\\fldinst MERGEFIELD}{\\fldrslt y}}}}}",
      "{\\rtf1{\\header a\\page b\\sect c",
      "{\\rtf1{\\header{\\footer f\\par}h\\par}x\\page y}",
      "{\\rtf1{\\footer {\\field{\\*\\fldinst PAGE",
      "{\\rtf1\\pgnstart2147483647\\pgnrestart\\pgnucltr{\\footer{\\field{\\*\\fldinst PAGE}}\\par}a\\page b}",
      "{\\rtf1\\pgnstart-5\\pgnrestart\\pgnlcrm{\\header{\\field{\\*\\fldinst PAGE}}\\par}a\\page b}",
      "{\\rtf1 {{{ unbalanced",
      "}}}}{\\rtf1 x}}}}",
      deep,
      "{\\rtf1 \\" + std::string(60, 'a') + " x}",
      "{\\rtf1 \\li99999999999999999999999999999999999 x}",
      "{\\rtf1 \\fs0 x\\fs-5 y}",
      std::string("{\\rtf1 a\0b\\par}", 14),
      "{\\rtf1 \\tab\\tab\\tab\\tqr\\tx999999999 x\\tab y}",
      "{\\rtf1 \\u99999999 \\u-99999999 x}",
      "{\\rtf1 \\'zz \\'e",
      // A listed word in other case with a malformed parameter is read again once.
      "{\\rtf1 \\CLFTSWIDTH99999999999999999999999999999999999 x}",
  };
  rpi_options_s with_headers = rpi_default_options();
  with_headers.insert_headers_and_footers = 1;
  // Every case runs twice, since headers and footers are composed just when insertion is on and
  // several of the inputs are aimed at that path.
  for (const rpi_options_s& options : {rpi_default_options(), with_headers}) {
    for (const auto& rtf : cases) {
      rpi_run_s run(rtf, options);
      EXPECT_GE(run.result, 0) << rtf.substr(0, 40);
      // A bound on the line length, so that a tab stop at 999999999 twips can't turn into millions
      // of blanks.
      for (const auto& line : run.lines) EXPECT_LT(line.text.size(), 2000u);
    }
  }
}

}  // namespace

namespace {

// A word missing from the map would have code 0 and never match its token.
TEST(RtfToPrintImage, EveryWordTheConverterActsOnIsInTheMap) {
  const rpi_words_s& words = rpi_words();
  // Reads the structure as a plain array of 32-bit codes, so each member of rpi_words_s must be a
  // uint32_t. A member of another type would be misread or add padding.
  const auto* codes = reinterpret_cast<const uint32_t*>(&words);
  const size_t count = sizeof words / sizeof(uint32_t);
  // The number in the failure message is the member's position in the structure, counted from 0.
  for (size_t n = 0; n < count; ++n) EXPECT_NE(codes[n], 0u) << "word " << n << " of rpi_words_s";
}

}  // namespace
