// rtf_support: tokens of small inputs, the table processors, the document
// information, splitting run-together words, and the control-word map
// against its word file.
#include <gtest/gtest.h>

#include <cstring>
#include <fstream>
#include <set>
#include <sstream>
#include <string>
#include <thread>
#include <vector>

#include "FrameWork/Support/core/result_codes.h"
#include "FrameWork/Support/files/input_stream.h"
#include "FrameWork/Translate/conversion/rtf_support.h"

namespace {

// One token copied out of the reader. The text is an owned string, so a whole run of tokens can be
// compared after the reader has moved past them.
struct rtf_token_seen_s {
  int kind;
  std::string text;
  uint32_t code;
  int32_t parameter;
  uint32_t flags;
};

// Ties a reader to an in-memory input. Members are destroyed in reverse order of declaration, so
// the reader goes before the stream it was created with, and the stream before the string whose
// data pointer it was given; keep that order when adding members. The length is passed explicitly,
// so an embedded null byte still reaches the stream. The check in the constructor is an EXPECT
// because the ASSERT macros return from the function, which a constructor does not allow.
struct rtf_reader_fixture {
  explicit rtf_reader_fixture(const std::string& rtf) : source(rtf) {
    in.give_pointer(source.data(), static_cast<int>(source.size()));
    EXPECT_EQ(reader.create(&in), 0);
  }
  // Reads until get_token answers anything but 0, so the end of the input and an error look the
  // same here. The text is built from pointer and length, not up to a terminator.
  std::vector<rtf_token_seen_s> all() {
    std::vector<rtf_token_seen_s> seen;
    while (reader.get_token() == 0)
      seen.push_back({reader.kind, std::string(reader.text, reader.length), reader.code, reader.parameter,
                      reader.flags});
    return seen;
  }
  std::string source;
  iStream in;
  rtf_support reader;
};

// Expected codes are looked up by spelling, so the rows do not depend on the numbers in the map. A
// word that is not in the map gives 0.
uint32_t code(const char* word) { return rtf_support::code_of(word); }

TEST(RtfSupportTokens, SmallInputsGiveTheirTokens) {
  struct row_s {
    // A std::string and not a C string, so that the last row can hold three bytes with a null in
    // the middle.
    std::string input;
    std::vector<rtf_token_seen_s> expected;
  };
  // A word this long comes back as malformed, not unknown, and the space after it stays a token of
  // its own; after the short unknown \foo the space is consumed as the delimiter.
  const std::string letters49(49, 'a');
  // Each token lists kind, text, code, parameter and flags. RTF_NO_PARAMETER differs from 0: \b0
  // carries a real 0, \par carries none. \'e9 gives 14 * 16 + 9 = 233, while \'zz gives up at the
  // first z and leaves the second as text. Thirty-two digits clamp to INT32_MAX. A word or number
  // cut off by the end of the input, as in \b or \fs2, is flagged malformed, though \fs2 keeps its
  // 2. Bare line ends vanish, but a backslash before one means \par. A null byte ends the tokens,
  // so y is never seen.
  const std::vector<row_s> rows = {
      {"{\\b0 x}",
       {{RTF_TOKEN_GROUP_OPEN, "{", 0, RTF_NO_PARAMETER, 0},
        {RTF_TOKEN_CONTROL, "\\b0", code("\\b"), 0, RTF_TF_DELIMITER_CONSUMED},
        {RTF_TOKEN_TEXT, "x", 0, RTF_NO_PARAMETER, 0},
        {RTF_TOKEN_GROUP_CLOSE, "}", 0, RTF_NO_PARAMETER, 0}}},
      {"\\par\\pard}",
       {{RTF_TOKEN_CONTROL, "\\par", code("\\par"), RTF_NO_PARAMETER, 0},
        {RTF_TOKEN_CONTROL, "\\pard", code("\\pard"), RTF_NO_PARAMETER, 0},
        {RTF_TOKEN_GROUP_CLOSE, "}", 0, RTF_NO_PARAMETER, 0}}},
      {"\\li-360 ", {{RTF_TOKEN_CONTROL, "\\li-360", code("\\li"), -360, RTF_TF_DELIMITER_CONSUMED}}},
      {"\\'e9", {{RTF_TOKEN_CONTROL, "\\'e9", RTF_SYM_HEX_CHAR, 233, 0}}},
      {"\\'zz", {{RTF_TOKEN_CONTROL, "\\'z", 0, RTF_NO_PARAMETER, RTF_TF_MALFORMED_CONTROL},
                 {RTF_TOKEN_TEXT, "z", 0, RTF_NO_PARAMETER, 0}}},
      {"\\foo ", {{RTF_TOKEN_CONTROL, "\\foo", 0, RTF_NO_PARAMETER, RTF_TF_UNKNOWN_WORD | RTF_TF_DELIMITER_CONSUMED}}},
      {"\\" + letters49 + " ",
       {{RTF_TOKEN_CONTROL, "\\" + letters49, 0, RTF_NO_PARAMETER, RTF_TF_MALFORMED_CONTROL},
        {RTF_TOKEN_SPACE, " ", 0, RTF_NO_PARAMETER, 0}}},
      {"\\b", {{RTF_TOKEN_CONTROL, "\\b", 0, RTF_NO_PARAMETER, RTF_TF_MALFORMED_CONTROL}}},
      {"\\\\", {{RTF_TOKEN_CONTROL, "\\\\", RTF_SYM_BACKSLASH, RTF_NO_PARAMETER, 0}}},
      {"\\", {{RTF_TOKEN_CONTROL, "\\", 0, RTF_NO_PARAMETER, RTF_TF_MALFORMED_CONTROL}}},
      {"\\*\\~\\{", {{RTF_TOKEN_CONTROL, "\\*", RTF_SYM_DESTINATION, RTF_NO_PARAMETER, 0},
                     {RTF_TOKEN_CONTROL, "\\~", RTF_SYM_NB_SPACE, RTF_NO_PARAMETER, 0},
                     {RTF_TOKEN_CONTROL, "\\{", RTF_SYM_OPEN_BRACE, RTF_NO_PARAMETER, 0}}},
      {"\\fs" + std::string(32, '1') + "x",
       {{RTF_TOKEN_CONTROL, "\\fs" + std::string(32, '1'), code("\\fs"), INT32_MAX, RTF_TF_MALFORMED_PARAMETER},
        {RTF_TOKEN_TEXT, "x", 0, RTF_NO_PARAMETER, 0}}},
      {"\\fs2", {{RTF_TOKEN_CONTROL, "\\fs2", code("\\fs"), 2, RTF_TF_MALFORMED_PARAMETER}}},
      {"a\tb", {{RTF_TOKEN_TEXT, "a", 0, RTF_NO_PARAMETER, 0},
                {RTF_TOKEN_CONTROL, "", code("\\tab"), RTF_NO_PARAMETER, 0},
                {RTF_TOKEN_TEXT, "b", 0, RTF_NO_PARAMETER, 0}}},
      {"\r\n{\n}\r", {{RTF_TOKEN_GROUP_OPEN, "{", 0, RTF_NO_PARAMETER, 0},
                      {RTF_TOKEN_GROUP_CLOSE, "}", 0, RTF_NO_PARAMETER, 0}}},
      {"\\\n", {{RTF_TOKEN_CONTROL, "\\\n", code("\\par"), RTF_NO_PARAMETER, 0}}},
      {std::string("x\0y", 3), {{RTF_TOKEN_TEXT, "x", 0, RTF_NO_PARAMETER, 0}}},
  };
  for (const auto& row : rows) {
    rtf_reader_fixture f(row.input);
    const auto seen = f.all();
    // The loop below indexes both vectors with one counter, so unequal sizes must stop the test
    // here; the rows after a failing one are then not run.
    ASSERT_EQ(seen.size(), row.expected.size()) << row.input;
    for (size_t n = 0; n < seen.size(); ++n) {
      EXPECT_EQ(seen[n].kind, row.expected[n].kind) << row.input << " #" << n;
      EXPECT_EQ(seen[n].text, row.expected[n].text) << row.input << " #" << n;
      EXPECT_EQ(seen[n].code, row.expected[n].code) << row.input << " #" << n;
      EXPECT_EQ(seen[n].parameter, row.expected[n].parameter) << row.input << " #" << n;
      EXPECT_EQ(seen[n].flags, row.expected[n].flags) << row.input << " #" << n;
    }
  }
  // Both sides of a row's code check come from the same map, so a lookup that gave 0 for \b would
  // agree with itself. This rules that out.
  EXPECT_NE(code("\\b"), 0u);
}

// 3000 = 1024 + 1024 + 952. One run of text can reach a caller as several text tokens, so the end
// of a token is not the end of the run.
TEST(RtfSupportTokens, LongTextArrivesInPiecesOf1024) {
  rtf_reader_fixture f(std::string(3000, 'q'));
  const auto seen = f.all();
  ASSERT_EQ(seen.size(), 3u);
  EXPECT_EQ(seen[0].text.size(), 1024u);
  EXPECT_EQ(seen[1].text.size(), 1024u);
  EXPECT_EQ(seen[2].text.size(), 952u);
}

// A table processor is called once the opening brace and the destination word have been read,
// hence the two get_token calls before each one. It then reads the rest of the group itself.
TEST(RtfSupportTables, ColourFontStyleAndInformation) {
  {
    rtf_reader_fixture f("{\\colortbl;\\red255\\green0\\blue0;}x");
    ASSERT_EQ(f.reader.get_token(), 0);
    ASSERT_EQ(f.reader.get_token(), 0);
    ASSERT_EQ(f.reader.code, code("\\colortbl"));
    ASSERT_EQ(f.reader.color_table_processor(), 0);
    // A semicolon ends an entry, so the one straight after \colortbl makes entry 0 with no
    // components, and the red one becomes entry 1.
    ASSERT_EQ(f.reader.colors.size(), 2u);
    EXPECT_EQ(f.reader.colors[0].color, 0x00000000u);
    // Red sits in the lowest byte: 255 with green and blue at 0 gives 0x000000FF.
    EXPECT_EQ(f.reader.colors[1].color, 0x000000FFu);
    ASSERT_EQ(f.reader.get_token(), 0);
    EXPECT_EQ(std::string(f.reader.text), "x");  // the table's close was consumed
  }
  {
    rtf_reader_fixture f(
        "{\\fonttbl{\\f1\\fswiss\\fcharset0 Arial;}{\\f2{\\*\\panose 020b0604020202020204}Courier New;}}");
    f.reader.get_token();
    f.reader.get_token();
    ASSERT_EQ(f.reader.font_table_processor(), 0);
    ASSERT_EQ(f.reader.fonts.size(), 2u);
    EXPECT_STREQ(f.reader.fonts[0].name, "Arial");
    EXPECT_EQ(f.reader.fonts[0].number, 1);
    EXPECT_EQ(static_cast<uint32_t>(f.reader.fonts[0].family), code("\\fswiss"));
    // The nested \panose group stands before the name, and its digits must not end up in it.
    EXPECT_STREQ(f.reader.fonts[1].name, "Courier New");
    // find_font takes the number written after \f and returns the position in fonts: number 2 is
    // at index 1. A number that was not declared gives ERROR_EOD.
    EXPECT_EQ(f.reader.find_font(2), 1);
    EXPECT_EQ(f.reader.find_font(7), ERROR_EOD);
  }
  {
    rtf_reader_fixture f("{\\stylesheet{\\s0 Normal;}{\\s1\\li720\\sb240 heading 1;}{\\*\\cs10 Default;}}");
    f.reader.get_token();
    f.reader.get_token();
    ASSERT_EQ(f.reader.style_table_processor(), 0);
    // The character style counts too, although its group starts with \*.
    ASSERT_EQ(f.reader.styles.size(), 3u);
    EXPECT_STREQ(f.reader.styles[1].name, "heading 1");
    // Indents and spacing are kept as the numbers in the input, without scaling.
    EXPECT_EQ(f.reader.styles[1].left_indent, 720);
    EXPECT_EQ(f.reader.styles[1].space_before, 240);
  }
  {
    rtf_reader_fixture f("{\\info{\\title Report}}");
    f.reader.get_token();
    f.reader.get_token();
    rtf_doc_info_s info;
    ASSERT_EQ(f.reader.info_processor(&info), 0);
    // A slot of 0 marks an item the document did not give, so only the title may differ.
    for (int slot = 0; slot < RDI_SLOT_COUNT; ++slot) {
      if (slot != RDI_TITLE) {
        EXPECT_EQ(info.slots[slot], 0) << slot;
      }
    }
    ASSERT_NE(info.text(RDI_TITLE), nullptr);
    EXPECT_STREQ(info.text(RDI_TITLE), "Report");
  }
  {
    rtf_reader_fixture f("{\\info{\\author A. N. Other}{\\creatim\\yr2024\\mo3\\dy7\\hr9\\min5}{\\nofpages12}}");
    f.reader.get_token();
    f.reader.get_token();
    rtf_doc_info_s info;
    ASSERT_EQ(f.reader.info_processor(&info), 0);
    EXPECT_STREQ(info.text(RDI_AUTHOR), "A. N. Other");
    // Parts of the time are padded to two digits, and the seconds, absent from the input, become
    // 00.
    EXPECT_STREQ(info.text(RDI_CREATION_TIME), "2024-03-07T09:05:00");
    EXPECT_STREQ(info.text(RDI_PAGES), "12");
  }
  {
    // The end of the input inside a table keeps what was read.
    rtf_reader_fixture f("{\\fonttbl{\\f0 Times;}{\\f1 Ari");
    f.reader.get_token();
    f.reader.get_token();
    EXPECT_EQ(f.reader.font_table_processor(), 0);
    // Times was closed by its semicolon and is kept; Ari had none when the input ended and adds no
    // entry.
    EXPECT_EQ(f.reader.fonts.size(), 1u);
  }
}

// The reader first takes \tabHello as one unknown word. Splitting it queues the pieces, and the
// following get_token calls hand them out before going on with the input: \tab, then Hello, then
// the space.
TEST(RtfSupportSplit, RunTogetherWordsAreInjectedApart) {
  rtf_reader_fixture f("\\tabHello \\xyz");
  ASSERT_EQ(f.reader.get_token(), 0);
  EXPECT_EQ(f.reader.flags & RTF_TF_UNKNOWN_WORD, RTF_TF_UNKNOWN_WORD);
  ASSERT_EQ(f.reader.split_control_word(), RTF_SPLIT_WORD);
  ASSERT_EQ(f.reader.get_token(), 0);
  EXPECT_EQ(f.reader.code, code("\\tab"));
  EXPECT_TRUE(f.reader.token_injected());
  ASSERT_EQ(f.reader.get_token(), 0);
  EXPECT_STREQ(f.reader.text, "Hello");
  ASSERT_EQ(f.reader.get_token(), 0);
  // The space was consumed as the delimiter of the unsplit word. With Hello now being text it
  // belongs to the content, so it has to come back as a token.
  EXPECT_EQ(f.reader.kind, RTF_TOKEN_SPACE);
  ASSERT_EQ(f.reader.get_token(), 0);
  EXPECT_STREQ(f.reader.text, "\\xyz");
  // token_injected describes the current token: true for the queued \tab, false again once reading
  // has returned to the input.
  EXPECT_FALSE(f.reader.token_injected());
  EXPECT_EQ(f.reader.split_control_word(), ERROR_EOD);
}

// Each line of the file holds a word, its group and optionally a partner, which is another
// spelling with the same code. Empty lines and those starting with # are skipped.
TEST(RtfSupportMap, EveryWordOfTheFileHasItsCode) {
  std::ifstream file(RTF_CONTROL_WORDS_FILE);
  ASSERT_TRUE(file.good());
  std::string line;
  int words = 0;
  std::set<uint32_t> codes;
  while (std::getline(file, line)) {
    if (line.empty() || line[0] == '#') continue;
    std::istringstream fields(line);
    std::string word, partner;
    int group = 0;
    fields >> word >> group >> partner;
    const uint32_t c = code(word.c_str());
    EXPECT_EQ(rtf_code_group(c), group) << word;
    if (!partner.empty()) {
      EXPECT_EQ(c, code(partner.c_str())) << word;
    } else {
      // The insert fails on a code seen before, so two words that are not declared partners may
      // not share one.
      EXPECT_TRUE(codes.insert(c).second) << word;
    }
    ++words;
  }
  EXPECT_EQ(words, rtf_support::control_word_count);
  // Pins the count itself, so adding a word to both the file and the map still needs a change here
  // and in the thread test below.
  EXPECT_EQ(words, 1595);
  // 1595 - 1588 = 7 words take their code from a partner and are not put in the set.
  EXPECT_EQ(codes.size(), 1588u);
  // Case matters: the spelling pairs are two entries of one code.
  EXPECT_EQ(code("\\trftsWidth"), code("\\trftswidth"));
  EXPECT_EQ(code("\\PAR"), 0u);
  // Field-instruction keywords have no backslash.
  EXPECT_EQ(rtf_code_group(code("hyperlink")), 11);
}

// A word missing from the map has code 0, the same as text and unknown words carry, so a reader
// comparing against it would match the wrong tokens. Add a word here when a reader starts to act
// on it.
TEST(RtfSupportMap, WordsTheReadersActOnAreInTheMap) {
  const char* const words[] = {
      "\\rtf", "\\ansi", "\\fonttbl", "\\colortbl", "\\stylesheet", "\\info", "\\par", "\\pard", "\\ql", "\\qr",
      "\\qc", "\\qj", "\\b", "\\i", "\\caps", "\\scaps", "\\v", "\\shad", "\\deleted", "\\revised", "\\ul",
      "\\uld", "\\uldb", "\\uldash", "\\uldashd", "\\uldashdd", "\\ulldash", "\\ulth", "\\ulthd", "\\ulthdash",
      "\\ulthdashd", "\\ulthdashdd", "\\ulthldash", "\\ulwave", "\\ulhwave", "\\ululdbwave", "\\ulnone",
      "\\trowd", "\\cellx", "\\intbl", "\\cell", "\\lastrow", "\\row", "\\clbrdrt", "\\clbrdrr", "\\clbrdrb",
      "\\clbrdrl", "\\clvertalt", "\\clvertalc", "\\clvertalb", "\\bullet", "\\emdash", "\\endash", "\\lquote",
      "\\rquote", "\\ldblquote", "\\rdblquote", "\\emspace", "\\enspace", "\\u", "\\generator", "\\shppict",
      "\\nonshppict", "\\pict", "\\wbitmap", "\\dibitmap", "\\wmetafile", "\\pmmetafile", "\\emfblip",
      "\\jpegblip", "\\pngblip", "\\macpict", "\\picbmp", "\\picbpp", "\\picscalex", "\\picscaley", "\\piccropt",
      "\\piccropr", "\\piccropb", "\\piccropl", "\\bliptag", "\\picw", "\\pich", "\\picwgoal", "\\pichgoal",
      "\\tab", "\\line", "\\column", "\\fbidi", "\\fdecor", "\\fmodern", "\\froman", "\\fscript", "\\fswiss",
      "\\ftech", "\\fcharset", "\\fttruetype", "\\f", "\\panose", "\\red", "\\green", "\\blue", "\\s", "\\fi",
      "\\li", "\\ri", "\\sb", "\\sa", "\\ppscheme", "\\author", "\\comment", "\\doccomm", "\\category",
      "\\company", "\\keywords", "\\hlinkbase", "\\manager", "\\operator", "\\subject", "\\title", "\\buptim",
      "\\creatim", "\\revtim", "\\yr", "\\mo", "\\dy", "\\hr", "\\min", "\\sec", "\\nofpages", "\\nofwords",
      "\\nofchars", "\\uc"};
  for (const char* word : words) EXPECT_NE(code(word), 0u) << word;
}

TEST(RtfSupportMap, TwoThreadsShareOneMap) {
  // Each pointer is written by one thread only and read after both joins, so the test needs no
  // lock of its own.
  gtm* first = nullptr;
  gtm* second = nullptr;
  std::thread a([&] { first = rtf_support::control_word_map(); });
  std::thread b([&] { second = rtf_support::control_word_map(); });
  a.join();
  b.join();
  // Two null pointers would also compare equal, and first is dereferenced below.
  ASSERT_NE(first, nullptr);
  EXPECT_EQ(first, second);
  EXPECT_EQ(first->get_item_count(), 1595);
}

}  // namespace
