// A document's own DTD: created on first demand, chosen from the document's
// head, namespaces and file type, and freed with the document.
#include <gtest/gtest.h>

#include "FrameWork/SGML/core/dtd.h"
#include "FrameWork/SGML/core/html_dtd.h"
#include "FrameWork/Support/core/result_codes.h"
#include "FrameWork/Support/documents/mapped_data.h"
#include "FrameWork/Support/filetypes/file_type_codes.h"

namespace {

struct document {
  explicit document(const char* text, uint32_t file_type = 0) {
    EXPECT_EQ(md.map_new(MD_MAP_SILENT, static_cast<int>(file_type), 0), 0);
    EXPECT_EQ(md.map_string(text, nullptr, nullptr), 0);
    md.file_type = file_type;
  }
  dtd* own() { return static_cast<dtd*>(md.document_dtd); }
  mapped_data md;
};

TEST(EditFileDtd, ChosenFromTheDocument) {
  struct choice_case { const char* text; uint32_t file_type; uint32_t kind; uint32_t wish; uint32_t tag_case; };
  const choice_case cases[] = {
      {"<!DOCTYPE html>\r\n<html><body>", FT_HTML, 48, 0, 1},
      {"<!DOCTYPE HTML PUBLIC \"-//W3C//DTD HTML 4.01//EN\">\r\n<HTML>", FT_HTML, 5, 0, 0},
      {"<html xmlns=\"http://www.w3.org/1999/xhtml\"\r\n xmlns:ix=\"http://www.xbrl.org/2013/inlineXBRL\">",
       FT_HTML, 7, 0, 3},  // the Inline XBRL names keep their case
      {"<P>Hello</P>", FT_HTML, 4, 4, 0},
      {"<p>lower case tags</p>", FT_HTML, 3, 3, 1},
      {"body { color: red }", FT_CSS, 48, 0, 1},
  };
  for (const choice_case& c : cases) {
    document doc(c.text, c.file_type);
    ASSERT_EQ(dtd::set_edit_file_dtd(&doc.md, 0, c.wish), 0) << c.text;
    ASSERT_NE(doc.own(), nullptr);
    EXPECT_EQ(doc.own()->dtd_type & 0xFF, c.kind) << c.text;
    EXPECT_EQ(doc.own()->dtd_flags & 3, c.tag_case) << c.text;
  }
  document css("p { }", FT_CSS);
  ASSERT_EQ(dtd::set_edit_file_dtd(&css.md, 0, 0), 0);
  EXPECT_EQ((css.own()->dtd_type >> 16) & 0xF, 0xAu);
  EXPECT_FALSE(css.own()->elements.entries.empty());
}

// An upper-case document that declares the XHTML namespace on its HTML tag
// and has no DOCTYPE gets the same DTD whether or not a default-kind DTD was
// loaded before it in the process.
TEST(EditFileDtd, ChoiceDependsOnTheDocumentAlone) {
  const int saved = dtd::get_default_html();
  const char* text =
      "<HTML xmlns=\"http://www.w3.org/1999/xhtml\">\r\n<HEAD><TITLE>T</TITLE></HEAD>\r\n<BODY><P>x</P></BODY></HTML>";
  struct choice {
    uint32_t kind, tag_case;
    bool xml;
    int xhtml_default;
    bool operator==(const choice&) const = default;
  };
  auto choose = [text] {
    document doc(text, FT_HTML);
    EXPECT_EQ(dtd::set_edit_file_dtd(&doc.md, 0, 0), 0);
    const dtd* own = doc.own();
    return choice{own->dtd_type & 0xFF, own->dtd_flags & 3, own->is_dtd_xml(), html_dtd::is_dtd_type_xhtml(0)};
  };
  auto load_default_kind = [] {
    dtd other;
    EXPECT_EQ(other.default_html(0, nullptr), 0);
  };
  // The document first, then another DTD of the default kind.
  dtd::set_default_html(0);
  const choice before = choose();
  load_default_kind();
  const choice after = choose();
  // The other order, from the same start.
  dtd::set_default_html(0);
  load_default_kind();
  const choice reversed = choose();
  dtd::set_default_html(saved);

  EXPECT_EQ(before.kind, 48u);
  EXPECT_EQ(before.xhtml_default, 0);
  EXPECT_TRUE(before == after);
  EXPECT_TRUE(before == reversed);
  EXPECT_EQ(dtd::get_default_html(), saved);
}

TEST(EditFileDtd, FirstCallerWinsAndTheDocumentFreesIt) {
  document doc("<!DOCTYPE html><html>", FT_HTML);
  ASSERT_EQ(dtd::set_edit_file_dtd(&doc.md, 1, 0), 0);
  dtd* first = doc.own();
  ASSERT_NE(first, nullptr);
  EXPECT_TRUE(first->elements.entries.empty()) << "not read when asked to skip";
  ASSERT_EQ(dtd::set_edit_file_dtd(&doc.md, 0, 5), 0);
  EXPECT_EQ(doc.own(), first);
  EXPECT_TRUE(first->elements.entries.empty()) << "a second call rereads nothing";
  EXPECT_EQ(dtd::release_edit_file_dtd(&doc.md), 0);
  EXPECT_EQ(doc.md.document_dtd, nullptr);
  EXPECT_EQ(doc.md.dtd_release, nullptr);
  // Left in place, the document's destructor releases it (checked under ASan).
  ASSERT_EQ(dtd::set_edit_file_dtd(&doc.md, 0, 0), 0);
  EXPECT_EQ(doc.own()->dtd_type & 0xFF, 48u);
}

TEST(EditFileDtd, ChangingToInlineXbrl) {
  document doc("<!DOCTYPE html><html>", FT_HTML);
  ASSERT_EQ(dtd::set_edit_file_dtd(&doc.md, 0, 0), 0);
  EXPECT_EQ(doc.own()->change_html_dtd(&doc.md, 5), 0);
  EXPECT_EQ(doc.own()->dtd_type & 0xFF, 48u);
  EXPECT_EQ(doc.own()->change_html_dtd(&doc.md, 8), ERROR_RANGE);
  EXPECT_EQ(doc.own()->change_html_dtd(&doc.md, 7), 0);
  EXPECT_EQ(doc.own()->dtd_type & 0xFF, 7u);
  EXPECT_EQ(doc.md.file_type, FT_IXBRL);
  // Rebuilt as the standard Inline XBRL DTD with its default declarations.
  EXPECT_EQ(doc.own()->xmlns_get_entry_count(), 11);
  uint32_t token = 0;
  EXPECT_GE(doc.own()->element_to_token("nonNumeric", &token, TOKEN_ANY_NAMESPACE), 0);
  EXPECT_EQ(token, 0x1000086Du);
}

// The vocabularies a document's head and declarations call for.
TEST(EditFileDtd, VocabulariesFromTheHead) {
  struct vocabulary_case {
    const char* text;
    uint32_t file_type;
    uint32_t kind;
    uint32_t detected;  // the vocabulary marks of the record's detected kind
    const char* list;   // "e" element or "n" namespace prefix
    const char* name;
    uint32_t token;
  };
  const vocabulary_case cases[] = {
      {"<html xmlns=\"http://www.w3.org/1999/xhtml\" xmlns:ix2=\"http://www.xbrl.org/2013/inlineXBRL\"\r\n"
       " xmlns:xl=\"http://www.w3.org/1999/xlink\" xmlns:xsi=\"http://www.w3.org/2001/XMLSchema-instance\">",
       FT_HTML, 7, 0, "n", "ix2", 0x600000A3u},
      {"<html xmlns=\"http://www.w3.org/1999/xhtml\" xmlns:ix=\"http://www.xbrl.org/2013/inlineXBRL\"\r\n"
       " xmlns:xl=\"http://www.w3.org/1999/xlink\">",
       FT_HTML, 7, 0, "n", "xl", 0x60000005u},
      {"<?xml version=\"1.0\"?>\r\n<xds xmlns=\"http://www.quorvane.com/xds\"><s>", 0, 0, 0x30000, "e", "sd",
       0x1000006Cu},
      {"<?xml version=\"1.0\"?>\r\n<edgarSubmission xmlns=\"http://www.sec.gov/edgar/coreg\">", 0, 0, 0x30000, "n",
       "corresp", 0x60000010u},
      {"<?xml version=\"1.0\"?>\r\n<project><group>", 0, 0, 0, "e", "revision", 0x1000006Au},
      // A new Inline XBRL file: the default kind with the ix names on top.
      {"", FT_IXBRL, 48, 0, "e", "nonFraction", 0x1000086Cu},
  };
  for (const vocabulary_case& c : cases) {
    document doc(c.text, c.file_type);
    ASSERT_EQ(dtd::set_edit_file_dtd(&doc.md, 0, 0), 0) << c.text;
    dtd* d = doc.own();
    ASSERT_NE(d, nullptr);
    if (c.kind) { EXPECT_EQ(d->dtd_type & 0xFF, c.kind) << c.text; }
    EXPECT_EQ(d->doc_type.detected_kind & 0xFF0000u, c.detected) << c.text;
    uint32_t token = 0;
    if (c.list[0] == 'e') {
      EXPECT_GE(d->element_to_token(c.name, &token, TOKEN_ANY_NAMESPACE), 0) << c.text;
    } else {
      EXPECT_GE(d->namespace_to_token(c.name, &token), 0) << c.text;
    }
    EXPECT_EQ(token, c.token) << c.text;
  }
  // The Inline XBRL declarations the vocabularies used are marked.
  document doc(cases[0].text, FT_HTML);
  ASSERT_EQ(dtd::set_edit_file_dtd(&doc.md, 0, 0), 0);
  for (int i = 0; i < doc.own()->xmlns_get_entry_count(); ++i) {
    nsd_entry_s entry{};
    doc.own()->xmlns_get_entry(i, &entry);
    EXPECT_EQ(entry.flags & 0x3000, 0x3000u) << entry.prefix;
  }
}

// The head is read a part at a time: whatever the place of its deciding
// words, the document is given the DTD it gets without a long comment
// before them (a comment is one word of the head and names no element).
TEST(EditFileDtd, AHeadReadInPartsChoosesAsTheWholeHead) {
  const char* heads[] = {
      "<!DOCTYPE html PUBLIC \"-//W3C//DTD XHTML 1.0 Strict//EN\"\r\n"
      " \"http://www.w3.org/TR/xhtml1/DTD/xhtml1-strict.dtd\">\r\n<html xmlns=\"http://www.w3.org/1999/xhtml\">",
      "<!DOCTYPE HTML PUBLIC \"-//W3C//DTD HTML 4.01//EN\">\r\n<HTML><HEAD><TITLE>T</TITLE></HEAD><BODY>",
      "<html xmlns=\"http://www.w3.org/1999/xhtml\"\r\n xmlns:ix=\"http://www.xbrl.org/2013/inlineXBRL\"><body>",
      "<?xml version=\"1.0\"?>\r\n<edgarSubmission xmlns=\"http://www.sec.gov/edgar/coreg\">",
      "<p>lower case tags and <b>more</b> of them</p>",
  };
  struct choice {
    uint32_t type, flags, detected;
    int namespaces;
    bool operator==(const choice&) const = default;
  };
  const auto choose = [](const std::string& text) {
    document doc(text.c_str(), FT_HTML);
    EXPECT_EQ(dtd::set_edit_file_dtd(&doc.md, 0, 0), 0);
    const dtd* d = doc.own();
    return choice{d->dtd_type, d->dtd_flags & 3, d->doc_type.detected_kind, d->xmlns_get_entry_count()};
  };
  for (const char* head : heads) {
    const choice alone = choose(head);
    // Comments that end before, at and after the first part's end, and
    // ones that cross several parts.
    for (size_t padding : {100u, 4070u, 4085u, 4090u, 4093u, 4096u, 4100u, 5000u, 16380u, 20000u}) {
      const std::string text = "<!--" + std::string(padding, 'x') + "-->\r\n" + head;
      EXPECT_TRUE(choose(text) == alone) << padding << " " << head;
    }
    // A head spread over many short lines of a long comment.
    std::string lines = "<!--";
    for (int i = 0; i < 600; ++i) lines += "a line of a comment\r\n";
    EXPECT_TRUE(choose(lines + "-->" + head) == alone) << head;
    // A page on one line of megabytes after its head, and the comment and
    // head on that line too (parts end inside it).
    const std::string page = std::string(head) + std::string(3 << 20, 'y');
    EXPECT_TRUE(choose(page) == alone) << head;
    for (size_t padding : {4070u, 4096u, 16380u, 70000u})
      EXPECT_TRUE(choose("<!--" + std::string(padding, 'x') + "-->" + page) ==
                  choose("<!--" + std::string(padding, 'x') + "-->" + std::string(head)))
          << padding << " " << head;
  }
}

}  // namespace
