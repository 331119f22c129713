// The clean-up entry over small documents: head reading, 7051 without BODY,
// the wrapper and its suppression, the generator's log line.
#include <gtest/gtest.h>

#include <cstdio>
#include <string>

#include "FrameWork/Support/core/message_log.h"
#include "FrameWork/Support/core/result_codes.h"
#include "FrameWork/Support/files/input_stream.h"
#include "FrameWork/Support/files/output_stream.h"
#include "FrameWork/Translate/exchange/html_to_html.h"

namespace {

// Collects what one conversion leaves behind, so that a test can check the written text, the
// logged messages, the return code and the status bits after the converter, log and stream inside
// run() are gone. Messages are joined in log order with a line feed after each, and the text is
// searched by substring.
struct hth_run {
  std::string output;
  std::string log_text;
  int result;
  uint32_t status;
};

// Feeds the source to the converter as a string and writes into a memory buffer, so no file is
// involved. The flags and mode are set before the conversion starts. The static buffer is shared
// by successive calls, which is why the result is copied out before returning.
hth_run run(const char* source, int include_header, uint32_t part_flags = 0, uint32_t mode = 0) {
  html_to_html converter;
  // The word class is needed because a plain log may also name the C math function, which would
  // hide the type.
  class log message_log;
  oStream stream;
  static char memory[65536];
  EXPECT_EQ(stream.set_silent(), 0);
  EXPECT_EQ(stream.give_pointer(memory, sizeof memory), 0);
  converter.output_stream = &stream;
  converter.message_log = &message_log;
  converter.options.include_html_header = include_header;
  converter.part_flags = part_flags;
  converter.mode = mode;
  EXPECT_EQ(converter.access.set_dtd(4), 0);
  EXPECT_EQ(converter.access.set_string(source), 0);
  hth_run r;
  r.result = converter.stream_to_html("HTML to HTML");
  r.status = converter.status;
  // Flushing comes before the position is read, so that the length covers everything the converter
  // wrote.
  stream.flush();
  int length = 0;
  stream.get_position(&length);
  // The length is passed explicitly because the static buffer may still hold bytes of an earlier,
  // longer run behind the end of this one.
  r.output.assign(memory, static_cast<size_t>(length));
  char text[1024];
  // Messages are fetched by index from 0 until a negative return marks the end of the log.
  for (int i = 0; message_log.get_message(i, text, sizeof text) >= 0; ++i) r.log_text += std::string(text) + "\n";
  return r;
}

// Steps one character past each hit, so overlapping matches count too: "aa" is found twice in
// "aaa". The part must not be empty.
size_t count(const std::string& text, const std::string& part) {
  size_t n = 0;
  for (size_t at = text.find(part); at != std::string::npos; at = text.find(part, at + 1)) ++n;
  return n;
}

TEST(HthHead, DocumentWithoutBodyLogs7051AndGetsOneWrapper) {
  const hth_run r = run("<HTML><HEAD><TITLE>t</TITLE></HEAD><P>text</P></HTML>", 1);
  EXPECT_NE(r.log_text.find("Improperly formed HTML header"), std::string::npos) << r.log_text;
  // The source has its own HTML, HEAD and TITLE tags. A count of exactly one shows that they are
  // not written in addition to the wrapper's, and the empty TITLE shows that the source title "t"
  // is not carried over.
  for (const char* tag : {"<HTML>", "<HEAD>", "<TITLE></TITLE>", "</HEAD>", "<BODY>", "</BODY>", "</HTML>"})
    EXPECT_EQ(count(r.output, tag), 1u) << tag << "\n" << r.output;
  // Searching backwards from position 0 can match only at the very start, so this pins the
  // wrapper's opening lines, CR LF ends included.
  EXPECT_EQ(r.output.rfind("<HTML>\r\n<HEAD>\r\n<TITLE></TITLE>\r\n</HEAD>\r\n<BODY>\r\n\r\n\r\n", 0), 0u) << r.output;
}

TEST(HthHead, GeneratorLineAndWrapperSuppression) {
  struct hth_case {
    const char* source;
    uint32_t part_flags;
    uint32_t mode;
    const char* logged;
    bool wrapper;
  };
  // The last two rows ask for the wrapper through include_header and must still get none. Bit
  // 0x100000 arrives once in part_flags and once in mode, with 0x8 and 0x10 in part_flags both
  // times, so either place has to work.
  const hth_case cases[] = {
      {"<HTML><HEAD><META NAME=ProgId CONTENT=Word.Document></HEAD><BODY><P>x</P></BODY></HTML>", 0, 0,
       "Processing as MS Word", true},
      {"<HTML><HEAD><META NAME=Generator CONTENT=\"Microsoft Word\"></HEAD><BODY>x</BODY></HTML>", 0, 0,
       "Processing as General HTML", true},
      {"<HTML><HEAD><!-- Formavex 3 --></HEAD><BODY>x</BODY></HTML>", 0, 0, "Processing as Formavex", true},
      {"<HTML><BODY>x</BODY></HTML>", 0x8 | 0x10 | 0x100000, 0, "Processing as General HTML", false},
      {"<HTML><BODY>x</BODY></HTML>", 0x8 | 0x10, 0x100000, "Processing as General HTML", false},
  };
  for (const auto& c : cases) {
    const hth_run r = run(c.source, 1, c.part_flags, c.mode);
    EXPECT_NE(r.log_text.find(c.logged), std::string::npos) << c.source << "\n" << r.log_text;
    EXPECT_EQ(r.log_text.find("Improperly formed"), std::string::npos) << c.source;
    EXPECT_EQ(count(r.output, "<BODY>"), c.wrapper ? 1u : 0u) << c.source;
    EXPECT_EQ(count(r.output, "</HTML>"), c.wrapper ? 1u : 0u) << c.source;
    EXPECT_EQ(r.result, 0);
  }
}

TEST(HthHead, EdgarWrapperAndStyleContentAreSkipped) {
  // The style text contains a tag-like "<b>", which must not be taken for markup that ends the
  // head early. The META behind it still has to be read, as the UTF-8 status bit proves.
  const hth_run r = run(
      "<DOCUMENT><TYPE>10-K<TEXT><HTML><HEAD><STYLE><!-- p { x: <b> } --></STYLE>"
      "<META HTTP-EQUIV=Content-Type CONTENT=\"text/html; charset=utf-8\"></HEAD><BODY>x</BODY></HTML>",
      0);
  EXPECT_NE(r.status & HTH_STATUS_EDGAR, 0u);
  EXPECT_NE(r.status & HTH_STATUS_UTF8, 0u);
  EXPECT_EQ(r.log_text.find("Improperly formed"), std::string::npos) << r.log_text;
}

}  // namespace

namespace {

TEST(HthHeadFile, SourceIsMappedFromTheInputStreamsFile) {
  const std::string folder = ::testing::TempDir() + "hth_head_file";
  std::string name = folder + ".htm";
  {
    FILE* file = std::fopen(name.c_str(), "wb");
    ASSERT_NE(file, nullptr);
    std::fputs("<HTML><HEAD><META NAME=ProgId CONTENT=Excel.Sheet></HEAD><BODY>x</BODY></HTML>", file);
    // Closed before the input stream opens the file, so that the buffered text is on disk by then.
    std::fclose(file);
  }
  iStream input;
  ASSERT_EQ(input.set_silent(), 0);
  ASSERT_EQ(input.give_file(name.c_str(), 1), 0);
  oStream stream;
  char memory[4096] = {};
  ASSERT_EQ(stream.set_silent(), 0);
  ASSERT_EQ(stream.give_pointer(memory, sizeof memory), 0);
  html_to_html converter;
  converter.input_stream = &input;
  converter.output_stream = &stream;
  converter.options.include_html_header = 1;
  EXPECT_EQ(converter.stream_to_html(nullptr), 0);
  // The generator is a value inside a group of status bits, so it is compared under its mask and
  // not tested as a single bit.
  EXPECT_EQ(converter.status & HTH_GENERATOR_MASK, HTH_GENERATOR_EXCEL);
  stream.flush();
  int length = 0;
  stream.get_position(&length);
  EXPECT_NE(std::string(memory, static_cast<size_t>(length)).find("</HTML>"), std::string::npos);
  input.close();
  std::remove(name.c_str());

  // A source that cannot be mapped ends the run with its error, nothing written.
  iStream missing;
  // The setup results are left unchecked here: what counts is that stream_to_html itself returns a
  // negative code.
  missing.set_silent();
  missing.give_file((folder + "-missing.htm").c_str(), 1);
  html_to_html other;
  oStream other_stream;
  char other_memory[256] = {};
  other_stream.set_silent();
  other_stream.give_pointer(other_memory, sizeof other_memory);
  other.input_stream = &missing;
  other.output_stream = &other_stream;
  EXPECT_LT(other.stream_to_html(nullptr), 0);
  other_stream.flush();
  int other_length = 0;
  other_stream.get_position(&other_length);
  EXPECT_EQ(other_length, 0);
}

}  // namespace

namespace {

TEST(HthHeadHyphen, AmbiguousHyphensAreNotedOnceForANonDocumentSource) {
  struct hth_case {
    const char* source_file;
    bool noted;
  };
  // A null source file is treated like a non-document name, so the note is expected there as well.
  const hth_case cases[] = {{"/tmp/saved.htm", true}, {"/tmp/letter.doc", false}, {nullptr, true}};
  for (const auto& c : cases) {
    html_to_html converter;
    class log message_log;
    oStream stream;
    char memory[1024] = {};
    stream.set_silent();
    stream.give_pointer(memory, sizeof memory);
    converter.output_stream = &stream;
    converter.message_log = &message_log;
    converter.source_file = c.source_file;
    ASSERT_EQ(converter.access.set_dtd(4), 0);
    ASSERT_EQ(converter.access.set_string("<HTML><HEAD><META NAME=ProgId CONTENT=Word.Document></HEAD><BODY>"), 0);
    // Two ambiguous hyphens met during the translation give one note.
    converter.status = HTH_GENERATOR_WORD;
    // Byte 0xAD is the soft hyphen in the Western single-byte code pages. The words are passed to
    // process_ansi_data directly, before stream_to_html has read any head, so the generator status
    // had to be set by hand.
    char word[16] = "co\xadop";
    converter.process_ansi_data(word, 1, 1);
    // The literal is split because a hex escape takes every hex digit that follows: without the
    // gap the "d" of "do" would join the escape.
    char other[16] = "re\xad" "do";
    converter.process_ansi_data(other, 1, 1);
    // The log is read after this call, so the test fixes one note for the whole run and not the
    // moment it is logged.
    converter.stream_to_html(nullptr);
    std::string all;
    char text[1024];
    for (int i = 0; message_log.get_message(i, text, sizeof text) >= 0; ++i) all += text;
    EXPECT_EQ(count(all, "ambiguous hyphens"), c.noted ? 1u : 0u) << (c.source_file ? c.source_file : "null");
  }
}

}  // namespace
