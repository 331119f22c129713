// RTF through the text container to HTML: the entries the reader makes for
// small documents, and the HTML the writer makes of them, pictures included.
#include <gtest/gtest.h>

#include <cstring>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "FrameWork/SGML/core/dtd.h"
#include "FrameWork/Support/core/result_codes.h"
#include "FrameWork/Support/core/tests/test_support.h"
#include "FrameWork/Support/files/input_stream.h"
#include "FrameWork/Support/files/output_stream.h"
#include "FrameWork/Support/files/tests/file_table_test_folder.h"
#include "FrameWork/Translate/conversion/html_out.h"
#include "FrameWork/Translate/conversion/rtf_in.h"

namespace {

// One container entry, flattened so a table row can be compared field by field. The text stays
// empty unless the entry is of the text kind and has data, and the flags stay 0 unless it has a
// character property record.
struct rtf_entry_seen_s {
  uint32_t kind;
  std::string text;
  bool has_character;
  uint32_t character_flags;
};

// Reads the RTF in its constructor, so the container is already filled when a test calls entries()
// or html(). The stream and the reader hold pointers to this object's own members; a copy would
// still point into the object it was copied from, so keep each run as a plain local.
struct rtf_run_s {
  explicit rtf_run_s(const std::string& rtf) : source(rtf) {
    // The stream is given the member copy of the text, not the argument, which may be a temporary
    // that dies with the constructor call.
    in.give_pointer(source.data(), static_cast<int>(source.size()));
    reader.input_stream = &in;
    reader.container = &container;
    // The code is stored rather than checked here, so that each test can decide what it expects.
    result = reader.stream_to_txc();
  }
  std::vector<rtf_entry_seen_s> entries() {
    std::vector<rtf_entry_seen_s> seen;
    for (int n = 0; n < container.entry_count(); ++n) {
      const txc_entry_s& e = container.entry(n);
      rtf_entry_seen_s s{e.kind, "", e.character_properties != 0, 0};
      // The kind word also carries the paragraph mark bits, so it has to be masked before the
      // comparison. Without the mask, an entry that opens a paragraph, such as "Hello" with
      // kRtfParagraphMarks, would not count as text.
      if (e.data && (e.kind & TXC_KIND_MASK) == TXC_KIND_TEXT) {
        s.text.assign(static_cast<size_t>(e.length), 0);
        container.read_data(e.data, s.text.data(), e.length);
      }
      if (e.character_properties) {
        txc_char_props_s c{};
        // Only the first 8 bytes of the record are fetched into a zeroed struct, so the flags have
        // to lie within those bytes to be seen.
        container.read_data(e.character_properties, &c, 8);
        s.character_flags = c.flags;
      }
      seen.push_back(s);
    }
    return seen;
  }
  // The HTML of the container; pictures go beside `file` when one is named.
  std::string html(const std::string& file = "", int* code = nullptr) {
    dtd vocabulary;
    EXPECT_EQ(vocabulary.default_html(0, nullptr), 0);
    // The stream writes into this 4 MB block (4,194,304 bytes), so a test document's HTML has to
    // fit in it.
    std::vector<char> memory(1 << 22, 0);
    oStream out;
    out.give_pointer(memory.data(), static_cast<int>(memory.size()));
    html_out writer;
    writer.container = &container;
    writer.output = &out;
    writer.output_file = file;
    writer.html_dtd = &vocabulary;
    const int r = writer.txc_to_stream();
    // A caller that passes a code pointer takes over the check and may expect a failure; without
    // one, anything but 0 fails the test here.
    if (code) *code = r;
    else EXPECT_EQ(r, 0);
    // The position after the write is the length of the output; the rest of the block is still
    // zeros and must not get into the string.
    int position = 0;
    out.get_position(&position);
    // The stream ends lines the platform's way; the templates' own form is a CR.
    std::string text(memory.data(), static_cast<size_t>(position));
    std::string plain;
    // Drops a line feed only when it directly follows a carriage return, so "\r\n" becomes "\r"
    // and a lone line feed stays. The test of n keeps the first character from looking at the one
    // before the string.
    for (size_t n = 0; n < text.size(); ++n)
      if (!(text[n] == '\n' && n && text[n - 1] == '\r')) plain += text[n];
    return plain;
  }
  // The order of these members matters: they are destroyed from the bottom up, so the reader goes
  // before the container and stream it points to, and the stream before the text it reads.
  std::string source;
  iStream in;
  txc container;
  rtf_in reader;
  int result = 0;
};

// The bits expected on the entry that opens a finished paragraph. In "a{\b b}c\par" only "a"
// carries them; "b" and "c" continue the same paragraph with kind 0.
constexpr uint32_t kRtfParagraphMarks = TXC_BLOCK_PARAGRAPH | TXC_END_PARAGRAPHS;

// Compares the complete entry list of each document, so a surplus or missing entry fails as well
// as a wrong one. A closing \par leaves one more empty entry of kind 0 behind it, which is why
// "Hello\par World\par" expects three entries.
TEST(RtfToContainer, EntriesOfSmallDocuments) {
  struct row_s {
    const char* name;
    std::string rtf;
    std::vector<rtf_entry_seen_s> expected;
  };
  const std::vector<row_s> rows = {
      {"two paragraphs", "{\\rtf1 Hello\\par World\\par}",
       {{kRtfParagraphMarks, "Hello", false, 0}, {kRtfParagraphMarks, "World", false, 0}, {0, "", false, 0}}},
      {"bold group", "{\\rtf1 a{\\b b}c\\par}",
       {{kRtfParagraphMarks, "a", false, 0},
        {0, "b", true, TXC_CP_BOLD},
        {0, "c", true, 0},
        {0, "", false, 0}}},
      {"empty paragraph", "{\\rtf1 \\par}", {{kRtfParagraphMarks, "", false, 0}, {0, "", false, 0}}},
      {"unicode and its fallback", "{\\rtf1 x\\u8364?y}", {{0, "x\xE2\x82\xACy", false, 0}}},
      {"generator is no text", "{\\rtf1{\\*\\generator Writer 1.0;}Text}", {{0, "Text", false, 0}}},
      {"text first", "Plain", {{0, "Plain", false, 0}}},
      // Hexadecimal characters and the literal backslash are text.
      {"hex characters", "{\\rtf1 caf\\'e9 \\'93q\\'94 a\\\\b}", {{0, "caf\xC3\xA9 \xE2\x80\x9Cq\xE2\x80\x9D a\\b", false, 0}}},
      {"surrogate pair", "{\\rtf1 \\u-10179?\\u-8704?}", {{0, "\xF0\x9F\x98\x80", false, 0}}},
      {"a destination inside a bold group", "{\\rtf1{\\b{\\*\\x y}B}C}",
       {{0, "B", true, TXC_CP_BOLD}, {0, "C", false, 0}}},
      {"unbalanced braces", "{\\rtf1 a}}}b{{{", {{0, "a", false, 0}}},
      {"special words", "{\\rtf1 \\bullet\\emdash\\~\\{\\}}", {{0, "\x95\x97\xA0{}", false, 0}}},
  };
  for (const auto& row : rows) {
    rtf_run_s run(row.rtf);
    EXPECT_EQ(run.result, 0) << row.name;
    const auto seen = run.entries();
    // This has to stop the test, because the loop below indexes both lists with the same n.
    ASSERT_EQ(seen.size(), row.expected.size()) << row.name;
    for (size_t n = 0; n < seen.size(); ++n) {
      EXPECT_EQ(seen[n].kind, row.expected[n].kind) << row.name << " #" << n;
      EXPECT_EQ(seen[n].text, row.expected[n].text) << row.name << " #" << n;
      EXPECT_EQ(seen[n].has_character, row.expected[n].has_character) << row.name << " #" << n;
      EXPECT_EQ(seen[n].character_flags, row.expected[n].character_flags) << row.name << " #" << n;
    }
  }
}

// Writes two lower-case digits for each byte, high half first, the form in which \pict holds its
// data: 0x89 becomes "89". The loop variable is unsigned because a negative char would shift to an
// index outside the digit table.
std::string rtf_hex_of(const std::string& bytes) {
  static const char* digits = "0123456789abcdef";
  std::string out;
  for (unsigned char c : bytes) out += digits[c >> 4], out += digits[c & 15];
  return out;
}

// The same picture is given twice, as PNG under \shppict and as WMF under \nonshppict, both with
// \bliptag5. One image entry must come out, with the preferred PNG in slot 0 and the WMF in slot
// 1. The PNG has 15 bytes; if the two \blipuid bytes were taken for data, the length would be 17.
TEST(RtfToContainer, PictureRenditionsShareOneEntry) {
  const std::string png = "\x89PNG\r\n\x1a\nPNGDATA";
  const std::string wmf = "WMFDATA";
  rtf_run_s run("{\\rtf1 A{\\*\\shppict{\\pict\\pngblip\\bliptag5{\\*\\blipuid 00ff}" + rtf_hex_of(png) +
                "}}{\\nonshppict{\\pict\\wmetafile8\\bliptag5 " + rtf_hex_of(wmf) + "}}B\\par}");
  ASSERT_EQ(run.result, 0);
  int images = 0;
  // The loop runs on after the first image, so that a second image entry would raise the count and
  // fail the check below.
  for (int n = 0; n < run.container.entry_count(); ++n) {
    const txc_entry_s& e = run.container.entry(n);
    if ((e.kind & TXC_KIND_MASK) != TXC_KIND_IMAGE) continue;
    ++images;
    txc_image_s image{};
    ASSERT_EQ(run.container.read_data(e.data, &image, sizeof image), 0);
    EXPECT_EQ(image.blip_tag, 5);
    EXPECT_EQ(image.slots[0].format, TXC_PF_PNG);
    EXPECT_EQ(image.slots[0].flags & TXC_PIC_PREFERRED, TXC_PIC_PREFERRED);
    ASSERT_EQ(image.slots[0].length, static_cast<int>(png.size()));  // the blipuid is not picture data
    std::string bytes(png.size(), 0);
    run.container.read_data(image.slots[0].data, bytes.data(), image.slots[0].length);
    EXPECT_EQ(bytes, png);
    EXPECT_EQ(image.slots[1].format, TXC_PF_WMF);
    EXPECT_EQ(image.slots[1].length, static_cast<int>(wmf.size()));
    EXPECT_EQ(image.slots[1].flags & TXC_PIC_PREFERRED, 0u);
  }
  EXPECT_EQ(images, 1);
  const auto seen = run.entries();
  ASSERT_GE(seen.size(), 2u);
  EXPECT_EQ(seen.front().text, "A");  // the text before the picture is kept
}

// With no \bliptag to join them, pictures are merged by their place: a \shppict followed by a
// \nonshppict gives one image with two slots. Two \shppict groups in a row, or two bare \pict
// groups, remain two images of one slot each.
TEST(RtfToContainer, UntaggedPicturesMergeOnlyAsAlternatives) {
  struct row_s {
    const char* name;
    std::string rtf;
    int images;
    int slots_of_first;
  };
  const std::vector<row_s> rows = {
      {"shppict and nonshppict", "{\\rtf1 {\\*\\shppict{\\pict\\pngblip 0102}}{\\nonshppict{\\pict\\wmetafile8 0304}}}", 1, 2},
      {"two pictures", "{\\rtf1 {\\*\\shppict{\\pict\\pngblip 0102}}{\\*\\shppict{\\pict\\pngblip 0304}}}", 2, 1},
      {"two lone pictures", "{\\rtf1 {\\pict\\pngblip 0102}{\\pict\\jpegblip 0304}}", 2, 1},
  };
  for (const auto& row : rows) {
    rtf_run_s run(row.rtf);
    int images = 0;
    for (int n = 0; n < run.container.entry_count(); ++n) {
      const txc_entry_s& e = run.container.entry(n);
      if ((e.kind & TXC_KIND_MASK) != TXC_KIND_IMAGE) continue;
      // Only the first image has its slots counted; later ones just add to the number of images.
      if (images++ == 0) {
        txc_image_s image{};
        ASSERT_EQ(run.container.read_data(e.data, &image, sizeof image), 0);
        int used = 0;
        while (used < TXC_PICTURE_SLOTS && image.slots[used].length) ++used;
        EXPECT_EQ(used, row.slots_of_first) << row.name;
      }
    }
    EXPECT_EQ(images, row.images) << row.name;
  }
}

// Damaged or extreme input must still read with code 0 and give HTML that reaches its closing tag.
// What text survives is not checked.
TEST(RtfToContainer, BadInputEndsCleanly) {
  const std::vector<std::string> inputs = {
      std::string(100000, '{') + "deep" + std::string(100000, '}'),
      "{\\rtf1{\\pict\\pngblip 0g1}}",
      "{\\rtf1{\\pict\\pngblip 123}}",
      "{\\rtf1 \\u99999999? \\u-99999999?}",
      std::string("{\\rtf1 a\0b}", 11),
      "{\\rtf1 \\" + std::string(5000, 'x') + " \\fs" + std::string(5000, '9') + "}",
      "{\\rtf1{\\fonttbl{\\f0",
      "{\\rtf1{\\info{\\title",
      "{\\rtf1 \\trowd\\cellx100\\intbl a\\cell\\row",
  };
  for (const auto& input : inputs) {
    rtf_run_s run(input);
    // Cutting the label to 40 characters keeps the message readable; the nested input alone is
    // over 200,000 bytes long.
    EXPECT_EQ(run.result, 0) << input.substr(0, 40);
    int code = 0;
    const std::string html = run.html("", &code);
    EXPECT_EQ(code, 0) << input.substr(0, 40);
    EXPECT_NE(html.find("</HTML>"), std::string::npos);
  }
}

// Looks for pieces of the HTML instead of comparing it whole, so each row fixes only the markup it
// is about. The pieces use "\r" alone for line ends because html() has already removed the line
// feeds.
TEST(ContainerToHtml, Documents) {
  struct row_s {
    const char* name;
    std::string rtf;
    std::vector<std::string> present;
    std::vector<std::string> absent;
  };
  // In the table row the second \cell has no text before it and must come out as &nbsp;. The last
  // row names no output file, so the picture has nowhere to go and a note takes the place of the
  // IMG tag.
  const std::vector<row_s> rows = {
      {"empty", "", {"<BODY>\r\r\r</BODY>"}, {"<P"}},
      {"no title", "{\\rtf1 x}", {"<TITLE></TITLE>", "<META NAME=\"Generator\""}, {}},
      {"title and author", "{\\rtf1{\\info{\\title A & B}{\\author Ann \"Q\"}}x}",
       {"<TITLE>A &amp; B</TITLE>", "<META NAME=\"Author\" CONTENT=\"Ann &quot;Q&quot;\">"}, {}},
      {"empty paragraph", "{\\rtf1 \\par Next\\par}", {"\r<P></P>\r"}, {}},
      {"centred", "{\\rtf1 \\qc Mid\\par}", {"<P STYLE=\"Text-Align: Center\">Mid</P>"}, {}},
      {"escapes", "{\\rtf1 a<b & c\\par}", {"a&lt;b &amp; c"}, {}},
      {"bold run", "{\\rtf1 a{\\b b}c\\par}", {"a<SPAN STYLE=\"font-weight: bold\">b</SPAN>c"}, {}},
      {"entities", "{\\rtf1 caf\\'e9\\~\\bullet\\par}", {"caf&eacute;&nbsp;"}, {}},
      {"table",
       "{\\rtf1 \\trowd\\cellx1000\\cellx2000\\cellx3000\\pard\\intbl A\\cell\\pard\\intbl\\cell\\pard\\intbl C\\cell\\row"
       "\\pard After\\par}",
       {"\r<TABLE BORDER=1>\r<TR>\r     <TD>A</TD>\r     <TD>&nbsp;</TD>\r     <TD>C</TD></TR>\r</TABLE>",
        "<P>After</P>"},
       {}},
      {"aligned cell", "{\\rtf1 \\trowd\\clvertalc\\cellx1000\\pard\\intbl\\qr R\\cell\\row}",
       {"<TD ALIGN=\"Right\">"}, {}},
      {"picture without a file", "{\\rtf1 {\\pict\\pngblip 0102}\\par}", {"[PICTURE OMITTED]"}, {"<IMG"}},
  };
  for (const auto& row : rows) {
    rtf_run_s run(row.rtf);
    const std::string html = run.html();
    for (const auto& piece : row.present) EXPECT_NE(html.find(piece), std::string::npos) << row.name << "\n" << html;
    for (const auto& piece : row.absent) EXPECT_EQ(html.find(piece), std::string::npos) << row.name << "\n" << html;
  }
}

// Builds the entries by hand: two paragraphs in cell 0, the second without text, then text in cell
// 1. The change of cell ends the empty paragraph, which must then hold &nbsp;. "y" has no
// paragraph marks, so its cell gets no P tag.
TEST(ContainerToHtml, EmptyParagraphClosedByACellChangeGetsASpace) {
  rtf_run_s run("");
  auto add = [&run](uint32_t kind, int16_t cell, const char* text) {
    txc_entry_s entry{};
    entry.kind = kind;
    entry.nesting = 1, entry.table = 1, entry.row = 1, entry.cell = cell;
    // The text goes in before the entry, which itself names no data; a null text leaves the
    // paragraph empty.
    if (text) run.container.append_text(text, static_cast<int>(std::strlen(text)));
    run.container.add_entry(&entry);
  };
  add(kRtfParagraphMarks, 0, "x");
  add(kRtfParagraphMarks, 0, nullptr);
  add(0, 1, "y");
  const std::string html = run.html();
  EXPECT_NE(html.find("<TD>\r<P>x</P>\r\r<P>&nbsp;</P>\r</TD>\r     <TD>y</TD>"), std::string::npos) << html;
}

// The three texts are a lead byte at the very end, a three-byte sequence cut after two bytes, and
// a lead byte followed by "(", which cannot continue it. Each must stop the writer with
// ERROR_CONDITION.
TEST(ContainerToHtml, BrokenUtf8IsAnInternalError) {
  box_counter boxes;
  for (const char* text : {"a\xC3", "\xE2\x82", "x\xC3(y"}) {
    rtf_run_s run("");
    txc_entry_s entry{};
    run.container.append_text(text, static_cast<int>(std::strlen(text)));
    run.container.add_entry(&entry);
    int code = 0;
    run.html("", &code);
    EXPECT_EQ(code, ERROR_CONDITION) << text;
  }
}

TEST(ContainerToHtml, LongParagraphBreaksAfterColumn100) {
  std::string words;
  // This gives 300 characters in one paragraph, enough to need a break soon after column 100.
  for (int n = 0; n < 60; ++n) words += "word ";
  rtf_run_s run("{\\rtf1 " + words + "\\par}");
  const std::string html = run.html();
  const size_t start = html.find("<P>");
  ASSERT_NE(start, std::string::npos);
  // The distance is counted from the "<P>" tag, so the tag's own characters are part of the
  // column. If there were no break at all, the result would be npos and the upper limit below
  // would fail.
  const size_t first_break = html.find('\r', start);
  EXPECT_GT(first_break - start, 100u);
  EXPECT_LT(first_break - start, 110u);
}

// One counter numbers pictures of both formats, so the JPEG is 002 and not a second 001, and the
// extension follows the format. The files land beside the output file, while the SRC holds the
// bare name.
TEST(ContainerToHtml, PicturesBecomeNumberedFiles) {
  file_table_test_folder folder;
  const std::string png = "\x89PNG\r\n\x1a\nONE";
  const std::string jpg = "\xFF\xD8\xFFTWO";
  rtf_run_s run("{\\rtf1 {\\pict\\pngblip " + rtf_hex_of(png) + "}{\\pict\\jpegblip " + rtf_hex_of(jpg) + "}\\par}");
  const std::string output = folder.path("out.htm");
  const std::string html = run.html(output);
  EXPECT_NE(html.find("<IMG SRC=\"image001.png\">"), std::string::npos) << html;
  EXPECT_NE(html.find("<IMG SRC=\"image002.jpg\">"), std::string::npos) << html;
  // Binary mode matters: the PNG signature contains CR LF and 0x1A, which a text-mode read may
  // change or stop at on Windows.
  std::ifstream one(folder.path("image001.png"), std::ios::binary);
  EXPECT_EQ(std::string(std::istreambuf_iterator<char>(one), {}), png);
}

// A template may use only the keywords that belong to its slot. The first part tries foreign,
// unknown and unclosed keywords in the header and paragraph slots; the second puts one wrong
// template into each element slot in turn.
TEST(ContainerToHtml, TemplatesKeepToTheirKeywords) {
  box_counter boxes;
  txc container;
  txc_entry_s entry{};
  entry.kind = kRtfParagraphMarks;
  container.append_text("x", 1);
  container.add_entry(&entry);
  struct row_s {
    int slot;
    const char* text;
  };
  const row_s rows[] = {{HO_HEADER, "<HTML>[pcdata]"},       {HO_PARAGRAPH, "<P[title]>[pcdata]</P>"},
                        {HO_PARAGRAPH, "<P[nonsense]>[pcdata]</P>"}, {HO_PARAGRAPH, "<P[block_style>"},
                        {HO_HEADER, "<HTML>["}};
  for (const auto& row : rows) {
    dtd vocabulary;
    vocabulary.default_html(0, nullptr);
    std::vector<char> memory(1 << 16, 0);
    oStream out;
    out.give_pointer(memory.data(), static_cast<int>(memory.size()));
    html_out writer;
    writer.container = &container;
    writer.output = &out;
    writer.html_dtd = &vocabulary;
    // Replaces a single template and leaves the others at their defaults, so the error can be
    // traced to this row.
    writer.templates[row.slot] = row.text;
    EXPECT_EQ(writer.txc_to_stream(), ERROR_CONDITION) << row.text;
  }
  // Each element template refuses another template's keyword.
  file_table_test_folder folder;
  // The document has bold text, a table with a row and a cell, and a picture, so that each of the
  // five slots is used. A template that is never reached could not be refused.
  rtf_run_s run("{\\rtf1 {\\b bold}\\par\\trowd\\cellx100\\pard\\intbl a\\cell\\row\\pard {\\pict\\pngblip 0102}\\par}");
  const int slots[] = {HO_SPAN, HO_TABLE, HO_ROW, HO_CELL, HO_IMAGE};
  for (int slot : slots) {
    dtd vocabulary;
    vocabulary.default_html(0, nullptr);
    std::vector<char> memory(1 << 16, 0);
    oStream out;
    out.give_pointer(memory.data(), static_cast<int>(memory.size()));
    html_out writer;
    writer.container = &run.container;
    writer.output = &out;
    // The name is needed for the image slot: without an output file a picture becomes a note
    // instead of an IMG element.
    writer.output_file = folder.path("out.htm");
    writer.html_dtd = &vocabulary;
    EXPECT_EQ(writer.txc_to_stream(), 0) << slot;  // the defaults pass
    std::vector<char> again(1 << 16, 0);
    oStream second;
    second.give_pointer(again.data(), static_cast<int>(again.size()));
    html_out refusing;
    refusing.container = &run.container;
    refusing.output = &second;
    refusing.output_file = folder.path("out.htm");
    refusing.html_dtd = &vocabulary;
    // One text serves all five slots, since none of them accepts this use of [title]. The run
    // before it, on the same container and DTD, has shown that the defaults succeed.
    refusing.templates[slot] = "<X[title]>[pcdata]</X>";
    EXPECT_EQ(refusing.txc_to_stream(), ERROR_CONDITION) << slot;
  }
  html_out writer;
  writer.container = &container;
  EXPECT_EQ(writer.txc_to_stream(), ERROR_CONDITION);  // no DTD
  // The counter was created before the first writer, so this asks that at least one of the
  // failures above showed a message box.
  EXPECT_GT(boxes.count(), 0u);
}

}  // namespace

namespace {

// Writes each word low byte first, as metafiles are stored: 0xCDD7 becomes D7 CD. Negative
// coordinates are given as their 16-bit pattern, so -20 is 0xFFEC.
std::string wmf_words(std::initializer_list<uint16_t> words) {
  std::string bytes;
  for (uint16_t w : words) {
    bytes.push_back(char(w & 0xFF));
    bytes.push_back(char(w >> 8));
  }
  return bytes;
}

// A bare metafile as RTF holds it: header, window origin and extent, end.
const std::string kBareMetafile = wmf_words({1, 9, 0x300, 22, 0, 0, 5, 0, 0}) +
                                  wmf_words({5, 0, 0x020B, 0xFFF6, 0xFFEC}) +  // origin x -20, y -10
                                  wmf_words({5, 0, 0x020C, 500, 1000}) + wmf_words({3, 0, 0});

// A bare metafile must be written with a 22-byte header whose frame comes from its window records,
// where y stands before x. Origin (-20, -10) and extent 1000 by 500 give right = -20 + 1000 = 980
// and bottom = -10 + 500 = 490. The last word is the XOR of the ten before it; the zero words do
// not change it and are left out of the expression. Data that already has the header, or is no
// metafile, must reach the file unchanged.
TEST(ContainerToHtml, MetafilePicturesGetTheirPlaceableHeader) {
  const std::string placeable = wmf_words({0xCDD7, 0x9AC6, 0, 1, 2, 3, 4, 1440, 0, 0, 0}) + kBareMetafile;
  struct metafile_case {
    const char* label;
    std::string held;
    std::string head;  // expected first 22 bytes; empty: the file holds `held` unchanged
  } cases[] = {
      {"bare metafile: frame from its records",
       kBareMetafile,
       wmf_words({0xCDD7, 0x9AC6, 0, 0xFFEC, 0xFFF6, 980, 490, 1440, 0, 0,
                  uint16_t(0xCDD7 ^ 0x9AC6 ^ 0xFFEC ^ 0xFFF6 ^ 980 ^ 490 ^ 1440)})},
      {"already placeable", placeable, ""},
      {"not a metafile", "\x01\x02\x03\x04", ""},
  };
  for (const auto& c : cases) {
    file_table_test_folder folder;
    rtf_run_s run("{\\rtf1 {\\pict\\wmetafile8 " + rtf_hex_of(c.held) + "}\\par}");
    const std::string html = run.html(folder.path("out.htm"));
    EXPECT_NE(html.find("<IMG SRC=\"image001.wmf\">"), std::string::npos) << c.label;
    std::ifstream in(folder.path("image001.wmf"), std::ios::binary);
    const std::string written(std::istreambuf_iterator<char>(in), {});
    // For the bare case this also proves that the original bytes follow the new header untouched.
    EXPECT_EQ(written, c.head.empty() ? c.held : c.head + c.held) << c.label;
  }
}

}  // namespace
