// The writers behind the whole pipeline: a small report analysed and written
// as text and as HTML, revised paragraphs in one EDGAR section, and the file
// variant's record stream with its messages read back.
#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>
#include <vector>

#include "FrameWork/Format/reformat/reformat.h"
#include "FrameWork/Format/reformat/tests/reformat_fixture.h"
#include "FrameWork/Support/files/output_stream.h"
#include "Platform/module_path.h"
#include "Platform/user_interface.h"

namespace {

// Both report tests match output that comes from these lines, so a change here means changing
// their expected text too.
const reformat_test::text_lines REPORT = {
    "                         ANNUAL REPORT",
    "",
    "This is the first paragraph of the report, and it runs over",
    "several lines of text so that the engine can see that it is a",
    "paragraph. It has sentences that end with full stops and the",
    "lines are all about the same length as one another is.",
    "",
    "    Revenue          1,234      5,678",
    "    Expenses           234        678",
    "",
    "---------------------------------------------------------------",
    "<PAGE>",
    "Item 2. Properties",
};

// The size is checked first, so an empty pool gives an empty string without its pointer being
// asked for.
std::string pool_text(reformat* engine) {
  const int size = engine->output_pool.get_pool_size();
  std::string text = size > 0 ? std::string(engine->output_pool.get_string_pointer(0), static_cast<size_t>(size)) : "";
  std::replace(text.begin(), text.end(), '\r', '\n');
  return text;
}

// The engine over the whole document with the empty line after it.
int run(reformat* engine, mapped_data* document, bool html, int margin = 60) {
  platform::ui_set_quiet(true);
  // The order matters: the HTML defaults are laid over the general ones, and the margin is set
  // last so that no set of defaults can replace it.
  reformat::options_set_default(&engine->options);
  if (html) {
    reformat::html_defaults(&engine->options);
    reformat::html_apply_application_defaults(&engine->options);
  }
  engine->options.reflow_right_margin = margin;
  engine->set_mapped_data(document);
  engine->first_line = 0;
  // Lines count from 0, so this is one past the last line: the 13 lines of the report are 0 to 12
  // and last_line is 13.
  engine->last_line = document->get_total_lines();
  return html ? engine->auto_code_html_process() : engine->auto_format_process();
}

TEST(ReformatWritersEndToEnd, ReportAsText) {
  reformat_test::document_fixture doc(REPORT);
  reformat engine;
  ASSERT_EQ(run(&engine, &doc.document, false), 0);
  // At the margin of 60 the title of 13 characters gets (60 - 13) / 2 = 23 blanks. The first text
  // line has 59 characters, so justifying adds one blank. The second would have 61 with its final
  // "a", which moves down; the third line then has 58 and gets two blanks. The last line of the
  // paragraph and the table rows are not stretched.
  EXPECT_EQ(pool_text(&engine),
            "                       ANNUAL REPORT\n"
            "\n"
            "This  is the first paragraph of the report, and it runs over\n"
            "several  lines of text so that the engine can see that it is\n"
            "a  paragraph.  It has sentences that end with full stops and\n"
            "the lines are all about the same length as one another is.\n"
            "\n"
            "    Revenue          1,234      5,678\n"
            "    Expenses           234        678\n"
            "\n"
            "------------------------------------------------------------\n"
            "\n"
            "<PAGE>\n"
            "Item 2. Properties\n");
  EXPECT_EQ(engine.message_count, 0);
}

TEST(ReformatWritersEndToEnd, ReportAsHtml) {
  reformat_test::document_fixture doc(REPORT);
  reformat engine;
  ASSERT_EQ(run(&engine, &doc.document, true), 0);
  const std::string text = pool_text(&engine);
  EXPECT_NE(text.find("text-align: center\">ANNUAL\nREPORT</p>\n\n"), std::string::npos) << text;
  EXPECT_NE(text.find("<PRE>\n\n    Revenue          1,234      5,678\n    Expenses           234        678\n\n</PRE>\n\n"),
            std::string::npos)
      << text;
  EXPECT_NE(text.find("<!-- Field: Rule-Page -->"), std::string::npos);
  EXPECT_NE(text.find("<!-- Field: Page; Sequence: 0 -->"), std::string::npos);
  // Every P opened is closed, and the line counter saw every line end.
  size_t opened = 0, closed = 0;
  for (size_t at = 0; (at = text.find("<p ", at)) != std::string::npos; ++at) ++opened;
  for (size_t at = 0; (at = text.find("</p>", at)) != std::string::npos; ++at) ++closed;
  EXPECT_EQ(opened, 3u);
  EXPECT_EQ(closed, opened);
  EXPECT_EQ(engine.output_line, static_cast<int>(std::count(text.begin(), text.end(), '\n')));
}

TEST(ReformatWritersEndToEnd, BlankLinesGiveNoHtmlButKeepTheirLinesAsText) {
  reformat_test::document_fixture doc({"", "   ", ""});
  reformat html;
  ASSERT_EQ(run(&html, &doc.document, true), 0);
  EXPECT_EQ(html.output_pool.get_pool_size(), 0);
  reformat text;
  ASSERT_EQ(run(&text, &doc.document, false), 0);
  // The document's three lines, not the empty line analysed after them.
  EXPECT_EQ(pool_text(&text), "\n\n\n");
}

TEST(ReformatWritersEndToEnd, RevisedParagraphsShareOneSection) {
  reformat_test::text_lines text;
  for (const char* word : {"First", "Second"}) {
    text.push_back(std::string(word) + " paragraph of the filing runs over a few lines of text so");
    text.push_back("that the engine takes it for a paragraph. It has sentences that");
    text.push_back("end with full stops, and the lines are about the same length as");
    text.push_back("each other. This is the last line of the paragraph, it ends.");
    text.push_back("");
  }
  reformat_test::document_fixture doc(text);
  // A revised (inserted) character in the first line of each paragraph.
  std::vector<uint32_t> attributes(text[0].size(), 0x40000000u);
  // Only bit 0x00200000 differs from the plain 0x40000000. One marked character is enough for the
  // whole paragraph to be written as revised.
  attributes[0] = 0x40200000u;
  ASSERT_GE(doc.document.write_attribute(0, attributes.data(), static_cast<int>(attributes.size())), 0);
  attributes.assign(text[5].size(), 0x40000000u);
  attributes[0] = 0x40200000u;
  ASSERT_GE(doc.document.write_attribute(5, attributes.data(), static_cast<int>(attributes.size())), 0);
  reformat engine;
  ASSERT_EQ(run(&engine, &doc.document, false, 0), 0);
  const std::string out = pool_text(&engine);
  EXPECT_EQ(out.rfind("<R>\nFirst paragraph", 0), 0u) << out;
  // One opening and one closing tag make two "<". A section for each paragraph would give four.
  EXPECT_EQ(std::count(out.begin(), out.end(), '<'), 2) << out;
  EXPECT_NE(out.find("it ends.\n</R>\n"), std::string::npos) << out;
}

TEST(ReformatWritersEndToEnd, FileVariantWritesTheRecordStreamWithMessages) {
  const std::string input = platform::temp_folder() + "reformat_e2e_in.txt";
  const std::string output = platform::temp_folder() + "reformat_e2e_out.qvx";
  {
    // The inner block closes the file, and so flushes it, before the engine reads it. Binary mode
    // keeps the CR LF pairs and the two high bytes as given.
    std::ofstream file(input, std::ios::binary);
    file << "Name        Price\r\nWidget \x80\x81     12.50\r\n";
  }
  // This engine gets no options of its own here, so the remembered ones are put back to the
  // defaults to keep earlier runs from changing the records.
  reformat::options_set_default(reformat::remembered_options());
  reformat engine;
  platform::ui_set_quiet(true);
  ASSERT_EQ(engine.auto_format(input.c_str(), output.c_str(), RT_NO_DIALOG | RT_RECORD_STREAM, nullptr), 0);
  std::ifstream in(output, std::ios::binary);
  const std::string bytes((std::istreambuf_iterator<char>(in)), {});
  ASSERT_GT(bytes.size(), size_t(QVX_HEADER_SIZE));
  // The records after the header: text length, word count, data length,
  // then text and data.
  std::vector<std::pair<std::string, std::string>> records;
  auto u32 = [&](size_t at) {
    // Puts four bytes together lowest first, whatever the host's byte order. Without the cast to
    // unsigned char, a byte from 0x80 up could be sign-extended and spoil the higher bits.
    uint32_t value = 0;
    for (int b = 0; b < 4; ++b) value |= uint32_t(static_cast<unsigned char>(bytes[at + b])) << (8 * b);
    return value;
  };
  for (size_t at = QVX_HEADER_SIZE; at + 12 <= bytes.size();) {
    // The count at offset 4 is of words of four bytes. A record with 17 bytes of text, 2 words and
    // no data would take 12 + 17 + 8 = 37 bytes, and the next one starts there.
    const uint32_t text = u32(at), data = u32(at + 8);
    records.emplace_back(bytes.substr(at + 12, text), bytes.substr(at + 12 + text + 4 * u32(at + 4), data));
    at += 12 + text + 4 * size_t(u32(at + 4)) + data;
  }
  ASSERT_GE(records.size(), 2u);
  EXPECT_EQ(records[0].first, "Name        Price");
  // The euro sign is written as "(euro)"; the undefined byte 0x81 is not
  // translated and its message rides on its own line at its column.
  EXPECT_EQ(records[1].first, "Widget (euro)?     12.50");
  const std::string text = "Error: Character 129 (U+0081) was not translated";
  ASSERT_GE(records[1].second.size(), 16u);
  const size_t block = bytes.find(records[1].second);
  // Four words of 4 bytes, the 48 characters of the message and its closing zero: 16 + 48 + 1 =
  // 65.
  EXPECT_EQ(u32(block), text.size() + 17);
  EXPECT_EQ(u32(block + 4), 0xAE000000u);
  // Counted from 0 in the written text, not the input: "Widget " is 7 and "(euro)" 6, which makes
  // 13. In the input the byte is at column 8.
  EXPECT_EQ(u32(block + 8), 13u);  // the column of the "?"
  EXPECT_EQ(u32(block + 12), uint32_t(RT_LEVEL_ERROR) | 0x40000u);
  EXPECT_EQ(records[1].second.substr(16), text + std::string(1, '\0'));
  std::filesystem::remove(input);
  std::filesystem::remove(output);
}

}  // namespace
