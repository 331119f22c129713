// Comments in their four modes, walked item by item over a table of edge
// cases (closed, unclosed, over several lines, "<" and ">" inside, dashes,
// pairs, overflow), with buffers from tiny to roomy, from a string and from a
// mapped document read in place. Every item, its pairs and its errors are
// compared with tests/data/sgml/comment_items.txt, the walk of the
// character-by-character reader the bulk reader replaced; marked sections
// and declarations likewise with tests/data/sgml/marked_items.txt.
#include <gtest/gtest.h>

#include <cstdio>
#include <cstdlib>
#include <cstring>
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

std::string comment_bytes(const char* text, size_t length) {
  std::string out;
  for (size_t i = 0; i < length; ++i) {
    const unsigned char c = static_cast<unsigned char>(text[i]);
    if (c < 0x20 || c >= 0x7F || c == '\\') {
      char hex[8];
      std::snprintf(hex, sizeof hex, "\\x%02X", c);
      out += hex;
    } else {
      out.push_back(static_cast<char>(c));
    }
  }
  return out;
}

std::string comment_bytes(const char* text) { return text ? comment_bytes(text, std::strlen(text)) : std::string("(null)"); }

// The comment fixtures: each is walked whole.
const char* const comment_documents[] = {
    "<!-- plain -->",
    "<!---->",
    "<!-->",
    "<!--->",
    "<!-- a -- b --->after",
    "<!-- -- > still inside -->x",
    "<!-- dashes - - -- and -->",
    "<!-- unclosed to the end",
    "<!-- unclosed with < inside and more",
    "<!-- unclosed with > inside and more",
    "<!-- unclosed > then < both",
    "<p>a<!-- x < y -->b</p>",
    "<!-- Field: Page; Sequence: 3 -->",
    "<!-- Field: Sequence; Name: PageNo -->12<!-- Field: /Sequence -->",
    "<!-- Field: Set; Name: \"x\"; Value: it's -->",
    "<!-- Note: Page; Name: 'a;b'; Other: \"q;r\" tail; Last: v -->",
    "<!-- Note: 'unclosed quote -->",
    "<!--Field:Insert;Name:x-->",
    "<!-- Field: a value: with two colons -->",
    "<!--   Key:   spaced value   -->",
    "<!-- a=1 b='x y' c=\"z\" d = 4 e -->",
    "<!-- a='unclosed -->",
    "<!-- over\nseveral\r\nlines; Name: v\n -->after\n",
    "<!-- Field: Page;\n Sequence: 7\n -->\n<p>x</p>\n<!-- second\nunclosed\n",
    "<!-- form\n\f\nfeed -->",
    "<!-- a long comment that runs well past the small buffers, with words and more words, "
    "Field: x; Name: y; Value: z and then some more text to go past sixty-four bytes -->tail",
    "<!-- a long unclosed comment that runs past the small buffers with a > mark late in it > and on",
    "<!-- a long unclosed comment that runs past the small buffers with a < mark late in it < and on",
    "<!-- Field: Insert; Name: k0; N1: v; N2: v; N3: v; N4: v; N5: v; N6: v; N7: v; N8: v; N9: v; N10: v; N11: v; "
    "N12: v; N13: v; N14: v; N15: v; N16: v; N17: v; N18: v; N19: v; N20: v; N21: v; N22: v; N23: v; N24: v; N25: v; "
    "N26: v; N27: v; N28: v; N29: v; N30: v; N31: v; N32: v; N33: v; N34: v; N35: v; N36: v; N37: v; N38: v; N39: v; "
    "N40: v; N41: v; N42: v; N43: v; N44: v; N45: v; N46: v; N47: v; N48: v; N49: v -->",
    "<!-- \x01\x7F\xC3\xA9 bytes -->",
    "x<!-- a -->y<!-- b -- >z",
};

// Marked sections and declarations, read up to their close in runs: closes
// at and across line ends, "]" and ">" alone and doubled, runs past the
// small buffers, unclosed ones, and the same inside a script as a page
// holds them.
const char* const marked_documents[] = {
    "<![CDATA[a<b]]>c",
    "<![CDATA[]]>",
    "<![CDATA[ ] ]] ]>]]]>x",
    "<![CDATA[a]]b]>c]]]]>d",
    "<![CDATA[over\nlines]\n]>\n]]>after",
    "<![CDATA[first line\n\f\nfeed]]>",
    "<![CDATA[ an unclosed section, long > tail",
    "<![CDATA[ a long section that runs well past the small buffers with no close in sight yet, "
    "then ] and ]] and > marks and at last ]]>tail",
    "<![CDATA[ a long unclosed section past the small buffers with ]] late in it and ] > more",
    "<script type=\"text/javascript\">\n/*<![CDATA[*/\nvar a = {b: [1, 2], c: function(x) { return x[0] > 1 && "
    "x[1] < 2; }};\n/*]]>*/\n</script>",
    "<!DOCTYPE html PUBLIC \"-//W3C//DTD XHTML 1.1//EN\"\n    \"http://www.w3.org/TR/xhtml11/DTD/xhtml11.dtd\">\n<p>",
    "<!ENTITY x \"a long entity value that runs well past the small buffers of the walk\">z",
    "<!ELEMENT unclosed (a | b)* and on to the end",
    "<!raw declaration over\ntwo lines>q",
    "<!raw unclosed declaration that runs well past the small buffers of the walk and on",
    "<!DOCTYPE>",
    "<![CDATA[\x01\x7F\xC3\xA9 bytes ]]>",
};

class CommentWalk : public ::testing::Test {
 protected:
  void SetUp() override {
    ASSERT_EQ(d.class_init(), 0);
    ASSERT_EQ(d.default_html(4, nullptr), 0);
    ASSERT_EQ(e.set_dtd(&d), 0);
    e.enable_error_reporting();
  }
  // Every item of the parser's walk, one line each, with the comment's pairs.
  std::string walk(sgml_parse& p, int size) {
    std::ostringstream out;
    std::vector<char> buffer(static_cast<size_t>(size) + 32, '~');
    for (int guard = 0; guard < 10000; ++guard) {
      const int rc = p.next_item(buffer.data(), size);
      if (rc != 0) {
        out << "rc " << std::hex << static_cast<uint32_t>(rc) << std::dec << "\n";
        break;
      }
      EXPECT_EQ(std::string(buffer.data() + size, 32), std::string(32, '~'));
      out << "item " << p.item_type << " " << std::hex << p.item_result << std::dec << " " << p.item_start_x << ","
          << p.item_start_y << "-" << p.item_end_x << "," << p.item_end_y << " ["
          << comment_bytes(buffer.data(), static_cast<size_t>(p.item_length)) << "]\n";
      const uint32_t token = e.data.element;
      const bool with_slots = token == TOKEN_MARKUP_COMMENT || token == TOKEN_MARKUP_CDATA ||
                              token == TOKEN_MARKUP_DOCTYPE || token == TOKEN_MARKUP_ENTITY ||
                              token == TOKEN_MARKUP_ELEMENT || token == TOKEN_MARKUP_DECLARATION;
      if (p.item_type == SPI_TYPE_TAG && with_slots) {
        for (int i = 0; i < e.data.parameter_count; ++i) {
          const sgml_parameter_s& s = e.data.parameters[i];
          out << "  pair [" << comment_bytes(e.get_string_pointer(s.token)) << "] [" << comment_bytes(e.get_string_pointer(s.value))
              << "] " << s.column << " " << s.line_offset << "\n";
        }
        out << "  errors " << e.get_error_count() << "\n";
      }
    }
    return out.str();
  }
  template <size_t count>
  std::string walk_all(const char* const (&documents)[count], int modes) {
    std::string all;
    for (int mode = 0; mode < modes; ++mode) {
      for (const char* text : documents) {
        for (int size : {4096, 7, 16, 19, 33, 64}) {
          all += "== mode " + std::to_string(mode) + " size " + std::to_string(size) + " " + comment_bytes(text) + "\n";
          sgml_parse p;
          p.set_sgml_element_class(&e);
          EXPECT_EQ(p.set_comment_mode(mode), 0);
          EXPECT_EQ(p.set_string(text), 0);
          const std::string from_string = walk(p, size);
          all += from_string;
          // The same text mapped and read in place walks alike.
          mapped_data doc;
          uint64_t flags = MD_MAP_KEEP_TABS;
          EXPECT_EQ(doc.map_string(text, &flags, nullptr), 0);
          sgml_parse q;
          q.set_sgml_element_class(&e);
          EXPECT_EQ(q.set_comment_mode(mode), 0);
          EXPECT_EQ(q.set_mapped_data(&doc), 0);
          EXPECT_EQ(q.set_read_in_place(1), 0);
          EXPECT_EQ(q.set_data_range(0, 0, -1, -1), 0);
          const std::string in_place = walk(q, size);
          all += "-- in place\n" + in_place;
        }
      }
    }
    return all;
  }
  // Compares a walk with its file of items; CADREL_WRITE_COMMENT_ITEMS
  // writes the file instead.
  void expect_items_of_file(const char* name, const std::string& walked) {
    const std::string path = std::string(CADREL_TEST_DATA) + "/sgml/" + name;
    if (std::getenv("CADREL_WRITE_COMMENT_ITEMS")) {
      std::ofstream(path, std::ios::binary) << walked;
      GTEST_SKIP() << "written " << path;
    }
    std::ifstream in(path, std::ios::binary);
    ASSERT_TRUE(in) << path;
    std::stringstream expected;
    expected << in.rdbuf();
    // Report the first line that differs, with the case it belongs to.
    std::istringstream a(expected.str()), b(walked);
    std::string la, lb, heading;
    int line = 0;
    while (true) {
      const bool ga = static_cast<bool>(std::getline(a, la)), gb = static_cast<bool>(std::getline(b, lb));
      ++line;
      if (!ga && !gb) break;
      if (ga && la.rfind("== ", 0) == 0) heading = la;
      ASSERT_TRUE(ga && gb && la == lb) << "line " << line << " in " << heading << "\nexpected: " << la
                                        << "\nwalked:   " << lb;
    }
  }
  dtd d;
  sgml_element e;
};

TEST_F(CommentWalk, ItemsEqualTheCharacterReadersWalk) {
  expect_items_of_file("comment_items.txt", walk_all(comment_documents, 4));
}

TEST_F(CommentWalk, MarkedSectionsAndDeclarationsEqualTheCharacterReadersWalk) {
  expect_items_of_file("marked_items.txt", walk_all(marked_documents, 1));
}

}  // namespace
