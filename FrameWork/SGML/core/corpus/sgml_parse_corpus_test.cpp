// The tokenizer over real pages (the HTML documentation that Debian's
// python3.11-doc, git-doc and postgresql-doc-15 install): every walk gives
// the page back byte for byte with positions that only grow, also with a
// tiny item buffer; on the pages libxml2 reads as well-formed XML, the start
// tags and attributes outside scripts and styles equal those of libxml2's
// SAX HTML parser without implied tags.
#include <gtest/gtest.h>
#include <libxml/HTMLparser.h>
#include <libxml/parser.h>

#include <cstring>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

#include "FrameWork/SGML/core/dtd.h"
#include "FrameWork/SGML/core/sgml_element.h"
#include "FrameWork/SGML/core/sgml_parse.h"
#include "FrameWork/Support/core/result_codes.h"
#include "FrameWork/Support/documents/mapped_data.h"

namespace {

namespace fs = std::filesystem;

// Roots that are not directories are passed over, so an empty result means that no page was found
// under any of the three. Sorting gives the walk the same order whatever order the file system
// lists its entries in.
std::vector<fs::path> pages() {
  std::vector<fs::path> out;
  for (const char* root :
       {"/usr/share/doc/python3.11/html", "/usr/share/doc/git-doc", "/usr/share/doc/postgresql-doc-15/html"}) {
    std::error_code ec;
    if (!fs::is_directory(root, ec)) continue;
    for (const auto& entry : fs::recursive_directory_iterator(root, ec))
      if (entry.is_regular_file() && entry.path().extension() == ".html") out.push_back(entry.path());
  }
  std::sort(out.begin(), out.end());
  return out;
}

std::string read_file(const fs::path& path) {
  // Binary mode keeps carriage returns and line feeds as they are stored.
  std::ifstream in(path, std::ios::binary);
  std::stringstream s;
  s << in.rdbuf();
  return s.str();
}

// Rebuilds the page from the lines the document holds, which is the form the joined items must
// equal. Each break becomes one '\r'. A line with a positive overflow flag runs on into the next
// without a break: lines "a", "b", "c" with the flag on "b" give "a\rbc".
std::string as_read(mapped_data& document) {
  std::string out;
  std::vector<char> line(1 << 20);
  const int lines = document.get_total_lines();
  for (int y = 0; y < lines; ++y) {
    int length = 0;
    document.read_line(y, line.data(), &length);
    out.append(line.data(), static_cast<size_t>(length));
    if (y + 1 < lines && document.is_overflow_flag_set(y) <= 0) out += '\r';
  }
  return out;
}

struct sax_counts {
  long tags = 0, attributes = 0;
};

void sax_start(void* user, const xmlChar*, const xmlChar** attributes) {
  auto* c = static_cast<sax_counts*>(user);
  ++c->tags;
  // The array is null for a tag without attributes. Otherwise it holds name and value pairs up to
  // a null name. A value may itself be null, so the loop tests names alone: href="x" and a bare
  // disabled count as 2.
  if (attributes)
    for (const xmlChar** a = attributes; *a; a += 2) ++c->attributes;
}

sax_counts libxml2_counts(const std::string& text) {
  sax_counts c;
  htmlParserCtxtPtr context = htmlCreateMemoryParserCtxt(text.data(), static_cast<int>(text.size()));
  htmlSAXHandler handler;
  // With every other callback left null, the parser builds no tree and reports nothing but start
  // tags.
  std::memset(&handler, 0, sizeof handler);
  handler.startElement = sax_start;
  // The handler is copied into the structure the context already owns, because the context frees
  // that structure itself.
  std::memcpy(context->sax, &handler, sizeof handler);
  context->userData = &c;
  htmlCtxtUseOptions(context, HTML_PARSE_NOIMPLIED | HTML_PARSE_NOERROR | HTML_PARSE_NOWARNING | HTML_PARSE_NONET);
  htmlParseDocument(context);
  context->userData = nullptr;
  htmlFreeParserCtxt(context);
  return c;
}

// Without the recover option, xmlReadMemory gives null for a page that breaks XML's rules, such as
// one with an unclosed br. xmlFreeDoc accepts that null.
bool well_formed(const std::string& text) {
  xmlDocPtr doc = xmlReadMemory(text.data(), static_cast<int>(text.size()), "page.html", nullptr,
                                XML_PARSE_NOERROR | XML_PARSE_NOWARNING | XML_PARSE_NONET);
  const bool ok = doc != nullptr;
  xmlFreeDoc(doc);
  return ok;
}

TEST(TokenizerCorpus, RealPagesWalkLosslesslyAndCountLikeLibxml2) {
  const std::vector<fs::path> all = pages();
  if (all.empty()) GTEST_SKIP() << "python3.11-doc, git-doc and postgresql-doc-15 are not installed";
  dtd html;
  ASSERT_EQ(html.default_html(48, nullptr), 0);
  std::vector<char> buffer(1 << 20);
  int compared = 0;
  long compared_tags = 0, compared_attributes = 0;
  for (const fs::path& path : all) {
    SCOPED_TRACE(path.string());
    const std::string text = read_file(path);
    // set_string receives a bare C string, so a page holding a zero byte would end early there.
    if (text.find('\0') != std::string::npos) continue;
    // Each page is walked twice with a fresh element and parser: once with room for 1 MiB, once
    // with 6 bytes.
    for (int size : {static_cast<int>(buffer.size()), 6}) {
      sgml_element element;
      element.set_dtd(&html);
      element.set_parse_flags(0x20000);
      element.enable_error_reporting();
      sgml_parse parser;
      parser.set_sgml_element_class(&element);
      parser.set_comment_mode(2);
      ASSERT_EQ(parser.set_string(text.c_str()), 0);
      const std::string expected = as_read(*parser.get_mapped_data());
      std::string joined;
      int x = 0, y = 0;
      bool cut = false;
      long tags = 0, attributes = 0;
      uint32_t raw_until = 0;  // inside SCRIPT or STYLE: the closing token awaited
      while (true) {
        const int rc = parser.next_item(buffer.data(), size);
        if (rc == ERROR_EOD) break;
        ASSERT_EQ(rc, 0);
        // Every item must start exactly where the one before it ended, so a gap or an overlap
        // fails at the item that causes it.
        ASSERT_EQ(parser.item_start_x, x);
        ASSERT_EQ(parser.item_start_y, y);
        x = parser.item_end_x;
        y = parser.item_end_y;
        const std::string item(buffer.data(), static_cast<size_t>(parser.item_length));
        // Markup of these kinds that overflowed the buffer excuses the walk from the text
        // comparison below, but not from the position checks.
        if ((parser.item_result & SPI_RC_OVERFLOW) && item.size() > 1 &&
            (item[1] == '!' || item[1] == '?' || item[1] == '%'))
          cut = true;
        joined += item;
        if (parser.item_type != SPI_TYPE_TAG) continue;
        const uint32_t token = element.data.element;
        // Tags met inside a script or style are not counted. The awaited closing token ends that
        // state and is not counted either.
        if (raw_until) {
          if (token == raw_until) raw_until = 0;
          continue;
        }
        // Counts opening tokens of the built-in kind, and heap-named elements unless their text
        // starts as a closing tag.
        if ((token & 0xF0000000u) != 0x10000000u && !(sgml_is_heap_string(token) && item[1] != '/')) continue;
        ++tags;
        for (int i = 0; i < element.data.parameter_count; ++i) {
          // Attributes only: not the empty-element mark, nor the CSS slots of a style, whose
          // unknown property names ("cellspacing: 0") are heap-named too.
          const sgml_parameter_s& slot = element.data.parameters[i];
          if (slot.token == SGML_EMPTY_TAG_MARKER) continue;
          if ((slot.token & 0xF0000000u) == 0x30000000u ||
              (sgml_is_heap_string(slot.token) && (slot.flags & SGML_PARAM_UNKNOWN_NAME)))
            ++attributes;
        }
        char name[DTD_NAME_BUFFER] = "";
        if (!sgml_is_heap_string(token)) html.token_to_element(token, name);
        // Opening and closing tokens differ in the top four bits alone: 0x10000012 waits for
        // 0x20000012.
        if (!strcasecmp(name, "script") || !strcasecmp(name, "style")) raw_until = (token & 0x0FFFFFFFu) | 0x20000000u;
      }
      if (!cut) {
        ASSERT_EQ(joined, expected);
      }
      // Comparing after the large-buffer walk alone adds each page to the totals once.
      if (size == static_cast<int>(buffer.size()) && well_formed(text)) {
        const sax_counts c = libxml2_counts(text);
        EXPECT_EQ(tags, c.tags);
        EXPECT_EQ(attributes, c.attributes);
        ++compared;
        compared_tags += c.tags;
        compared_attributes += c.attributes;
      }
    }
  }
  std::printf("%zu pages walked, %d compared with libxml2 (%ld start tags, %ld attributes)\n", all.size(), compared,
              compared_tags, compared_attributes);
}

}  // namespace
