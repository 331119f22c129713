// The page text in words: kerning inside TJ arrays joins, word-wide gaps
// from TJ, Td, Tm and word spacing separate, lines break at baseline
// changes, ligature glyph names and ToUnicode destinations give their
// letters, and accents laid over letters join them. Each case is a small
// page written for it in Helvetica (widths from the standard metrics) or a
// font with a Differences array.
#include <gtest/gtest.h>

#include <string>

#include "FrameWork/Translate/pdf/pdf_page_text.h"
#include "FrameWork/Translate/pdf/tests/pdf_font_support.h"

namespace {

std::string utf8_of(const std::u16string& text) {
  std::string out;
  for (char16_t c : text) {
    if (c < 0x80) {
      out += char(c);
    } else if (c < 0x800) {
      out += char(0xC0 | (c >> 6));
      out += char(0x80 | (c & 0x3F));
    } else {
      out += char(0xE0 | (c >> 12));
      out += char(0x80 | ((c >> 6) & 0x3F));
      out += char(0x80 | (c & 0x3F));
    }
  }
  return out;
}

const char* const kHelvetica = "<< /Type /Font /Subtype /Type1 /BaseFont /Helvetica /Encoding /WinAnsiEncoding >>";
// Codes 1 to 6: ligatures by their names in the standard set (fi), the
// wider Glyph List (ff, ffi), joined components (f_f_l), a uni sequence
// and a suffixed name.
const char* const kLigatures =
    "<< /Type /Font /Subtype /Type1 /BaseFont /Helvetica /Encoding << /Type /Encoding"
    " /BaseEncoding /WinAnsiEncoding /Differences [1 /fi /ff /ffi /f_f_l /uni00660066 /a.sc"
    " 16 /angbracketleft /angbracketright /star /epsilon1] >> >>";

std::string page_text_of(const std::string& content, const std::vector<std::string>& fonts) {
  std::string resources = "<< /Font << ";
  for (size_t n = 0; n < fonts.size(); n++)
    resources += "/F" + std::to_string(n + 1) + " " + std::to_string(5 + n) + " 0 R ";
  resources += ">> >>";
  document_run run(content, resources, fonts);
  EXPECT_EQ(run.result, 0);
  if (run.r->recorded_count() < 1) return "(no page)";
  std::u16string text;
  pdf_page_text(run.page(0), text);
  return utf8_of(text);
}

struct text_case {
  const char* name;
  const char* content;
  const char* expected;
};

TEST(PdfPageText, KerningLigaturesAndPositionedSpaces) {
  const text_case cases[] = {
      // Kerning adjustments well below a word space join the pieces.
      {"kerning", "BT /F1 10 Tf 72 700 Td [(di) -30 (ff) 15 (er) -40 (ent)] TJ ET", "different\n"},
      // An adjustment of a third of an em is a word space; a tenth is not.
      {"TJ word gap", "BT /F1 10 Tf 72 700 Td [(font) -333 (encodings) -100 (s)] TJ ET", "font encodingss\n"},
      // Just past and just short of the word gap, 0.15 em.
      {"TJ threshold", "BT /F1 10 Tf 72 700 Td [(a) -160 (b) -140 (c)] TJ ET", "a bc\n"},
      // Strings placed by Td on one baseline: the gap decides.
      {"Td gap", "BT /F1 10 Tf 72 700 Td (one) Tj 20 0 Td (two) Tj ET", "one two\n"},
      {"Td close", "BT /F1 10 Tf 72 700 Td (th) Tj 8.84 0 Td (en) Tj ET", "then\n"},
      // Tm places the next string far right on the same line, then lower.
      {"Tm", "BT /F1 10 Tf 1 0 0 1 72 700 Tm (left) Tj 1 0 0 1 300 700 Tm (right) Tj"
             " 1 0 0 1 72 680 Tm (below) Tj ET", "left right\nbelow\n"},
      // A space glyph already separates; no second space is added, even
      // with word spacing widening it.
      {"space glyph", "BT /F1 10 Tf 5 Tw 72 700 Td (two words) Tj ET", "two words\n"},
      {"space and gap", "BT /F1 10 Tf 72 700 Td [(end ) -500 (next)] TJ ET", "end next\n"},
      // Character spacing wide enough to part every letter.
      {"Tc", "BT /F1 10 Tf 3 Tc 72 700 Td (abc) Tj ET", "a b c\n"},
      // A superscript stays on its line; T* starts a new one.
      {"rise and T*", "BT /F1 10 Tf 12 TL 72 700 Td (x) Tj 3 Ts (2) Tj 0 Ts T* (next) Tj ET", "x2\nnext\n"},
      // A string that moves back to the left margin starts a line.
      {"back", "BT /F1 10 Tf 72 700 Td (first) Tj -40 -1 Td (second) Tj ET", "first\nsecond\n"},
      // A number before a TJ array's first string (a page number put at
      // the right of a contents line after a colour change) does not move
      // the glyphs, yet past the word gap it parts the words; a small one
      // or one that moves back does not.
      {"leading number", "BT /F1 10 Tf 72 700 Td (Introduction) Tj [-1583 (2)] TJ ET", "Introduction 2\n"},
      {"leading kern", "BT /F1 10 Tf 72 700 Td (Intro) Tj [-100 (duction)] TJ ET", "Introduction\n"},
      {"leading back", "BT /F1 10 Tf 72 700 Td (ab) Tj [900 (cd)] TJ ET", "abcd\n"},
      // Numbers in a row, after an empty string, or ending one array
      // before the next: what follows no string adds up until a string
      // is shown; a Td in between places the line anew.
      {"numbers in a row", "BT /F1 10 Tf 72 700 Td [(a) -100 -100 (b)] TJ ET", "a b\n"},
      {"after an empty string", "BT /F1 10 Tf 72 700 Td [(a) () -400 (b)] TJ ET", "a b\n"},
      {"carried to the next array", "BT /F1 10 Tf 72 700 Td [(dots) -10 -500] TJ [(3)] TJ ET", "dots 3\n"},
      {"Td in between", "BT /F1 10 Tf 72 700 Td [(a) -10 -500] TJ 5.56 0 Td (b) Tj ET", "ab\n"},
      // An accent glyph laid over a letter, before it (TeX's accent, a
      // kern back to the letter) or after it, becomes the letter's
      // combining mark; one beside the letter stays a character.
      {"accent before", "BT /F1 10 Tf 72 700 Td [(G\\250) 445 (a\\337lein)] TJ ET", "Ga\xCC\x88\xC3\x9Flein\n"},
      {"accent after", "BT /F1 10 Tf 72 700 Td [(c) 390 (\\270a)] TJ ET", "c\xCC\xA7" "a\n"},
      {"accent beside", "BT /F1 10 Tf 72 700 Td (a\\250 \\250) Tj ET", "a\xC2\xA8 \xC2\xA8\n"},
      // Glyph names give ligatures their characters (NFKC readers see
      // the letters); a suffix is cut.
      {"ligatures", "BT /F2 10 Tf 72 700 Td (\x01rst \x02 \x03 \x04 \x05 \x06) Tj ET",
       "\xEF\xAC\x81rst \xEF\xAC\x80 \xEF\xAC\x83 \xEF\xAC\x84 \xEF\xAC\x80 a\n"},
      // TeX's math glyph names that the Glyph List lacks: the angle
      // brackets of a metavariable, a star and a lunate epsilon.
      {"math names", "BT /F2 10 Tf 72 700 Td (\x10" "code\x11 \x12 \x13) Tj ET",
       "\xE2\x9F\xA8" "code\xE2\x9F\xA9 \xE2\x8B\x86 \xCF\xB5\n"},
  };
  for (const text_case& c : cases)
    EXPECT_EQ(page_text_of(c.content, {kHelvetica, kLigatures}), c.expected) << c.name;
}

TEST(PdfPageText, ToUnicodeDestinationsOfTwoCharactersStayWhole) {
  const std::string cmap =
      "/CIDInit /ProcSet findresource begin 12 dict begin begincmap\n"
      "1 begincodespacerange <0000> <FFFF> endcodespacerange\n"
      "2 beginbfchar <0001> <00660069> <0002> <0074> endbfchar\n"
      "1 beginbfrange <0010> <0019> <0061> endbfrange\n"
      "endcmap end end\n";
  const std::vector<std::string> objects = {
      "<< /Type /Font /Subtype /Type0 /BaseFont /Test /Encoding /Identity-H /DescendantFonts [6 0 R]"
      " /ToUnicode 7 0 R >>",
      "<< /Type /Font /Subtype /CIDFontType2 /BaseFont /Test /CIDSystemInfo << /Registry (Adobe)"
      " /Ordering (Identity) /Supplement 0 >> /DW 500 >>",
      stream_object("", cmap)};
  // "fi" + "t", "a", kerned apart a little, then a word gap.
  document_run run("BT /F1 10 Tf 72 700 Td [<00010002> -20 <0010> -400 <0011>] TJ ET", "<< /Font << /F1 5 0 R >> >>",
                   objects);
  ASSERT_EQ(run.result, 0);
  std::u16string text;
  pdf_page_text(run.page(0), text);
  EXPECT_EQ(utf8_of(text), "fita b\n");
}

// A font without an Encoding whose Type 1 program encodes its ligatures
// itself, as TeX's fonts do: code 12 is fi, 11 ff, 58 a period.
TEST(PdfPageText, TypeOneProgramGivesItsOwnEncoding) {
  const std::string program =
      "%!PS-AdobeFont-1.0: CMR10\n/FontName /CMR10 def\n/Encoding 256 array\n"
      "0 1 255 {1 index exch /.notdef put} for\ndup 11 /ff put\ndup 12 /fi put\ndup 58 /period put\n"
      "dup 97 /a put\nreadonly def\ncurrentfile eexec\n";
  std::string widths;
  for (int c = 0; c < 128; c++) widths += "500 ";
  const std::vector<std::string> objects = {
      "<< /Type /Font /Subtype /Type1 /BaseFont /CMR10 /FirstChar 0 /LastChar 127 /Widths [" + widths +
          "] /FontDescriptor 6 0 R >>",
      "<< /Type /FontDescriptor /FontName /CMR10 /Flags 4 /FontBBox [0 0 1000 1000] /ItalicAngle 0"
      " /Ascent 700 /Descent -200 /CapHeight 700 /StemV 80 /FontFile 7 0 R >>",
      stream_object("/Length1 " + std::to_string(program.size()) + " /Length2 0 /Length3 0", program)};
  document_run run("BT /F1 10 Tf 72 700 Td (\x0crst a\x0b:) Tj ET", "<< /Font << /F1 5 0 R >> >>", objects);
  ASSERT_EQ(run.result, 0);
  std::u16string text;
  pdf_page_text(run.page(0), text);
  EXPECT_EQ(utf8_of(text), "\xEF\xAC\x81rst a\xEF\xAC\x80.\n");
}

TEST(PdfPageText, EmptyPageGivesNoText) {
  EXPECT_EQ(page_text_of("0 0 m 10 10 l S", {kHelvetica}), "");
}

}  // namespace
