// The tokenizer and the parsers of single objects: words, numbers with
// their look-ahead, strings, names, arrays, dictionaries, streams, comments
// and the limits on hostile input.
#include <gtest/gtest.h>

#include <cstring>

#include "FrameWork/Support/core/result_codes.h"
#include "FrameWork/Translate/pdf/tests/pdf_test_support.h"

TEST(PdfParser, IndirectObjectsCarryTheirBody) {
  pdf_fragment integer("5 0 obj 12 endobj");
  ASSERT_EQ(integer.parse_all(), 0);
  ASSERT_EQ(integer.count(), 2);
  EXPECT_EQ(integer.at(1).kind, PDF_INTEGER);
  EXPECT_EQ(integer.at(1).number, 5);
  EXPECT_EQ(integer.at(1).generation, 0);
  EXPECT_EQ(integer.at(1).integer, 12);
  EXPECT_EQ(integer.at(1).position, 0);

  pdf_fragment null_body("5 0 obj null endobj");
  ASSERT_EQ(null_body.parse_all(), 0);
  ASSERT_EQ(null_body.count(), 3);
  EXPECT_EQ(null_body.at(1).kind, PDF_NULL);
  EXPECT_EQ(null_body.at(1).number, 5);
  EXPECT_EQ(null_body.at(2).kind, PDF_NULL);
  EXPECT_EQ(null_body.at(2).number, 0);
}

TEST(PdfParser, ArraysAndDictionariesListTheirChildren) {
  pdf_fragment numbers("[1 2 3]");
  ASSERT_EQ(numbers.parse_all(), 0);
  ASSERT_EQ(numbers.count(), 5);
  EXPECT_EQ(numbers.at(1).kind, PDF_ARRAY);
  ASSERT_EQ(numbers.at(1).child_count, 3);
  for (int n = 0; n < 3; n++) {
    EXPECT_EQ(numbers.at(1).children[n], 2 + n);
    EXPECT_EQ(numbers.at(2 + n).integer, 1 + n);
  }

  pdf_fragment references("[1 0 R 2 0 R]");
  ASSERT_EQ(references.parse_all(), 0);
  ASSERT_EQ(references.at(1).child_count, 2);
  EXPECT_EQ(references.at(2).kind, PDF_REFERENCE);
  EXPECT_EQ(references.at(2).number, 1);
  EXPECT_EQ(references.at(3).kind, PDF_REFERENCE);
  EXPECT_EQ(references.at(3).number, 2);

  pdf_fragment dangling_key("<< /A 1 /B >>");
  ASSERT_EQ(dangling_key.parse_all(), 0);
  EXPECT_EQ(dangling_key.at(1).kind, PDF_DICTIONARY);
  EXPECT_EQ(dangling_key.at(1).child_count, 1);

  // A nested compound element's own children follow it.
  pdf_fragment nested("<< /K [ << /X 1 >> ] /L 2 >>");
  ASSERT_EQ(nested.parse_all(), 0);
  ASSERT_EQ(nested.at(1).child_count, 2);
  const int array = nested.at(1).children[1];
  EXPECT_EQ(nested.at(array).kind, PDF_ARRAY);
  ASSERT_EQ(nested.at(array).child_count, 1);
  EXPECT_EQ(nested.at(nested.at(array).children[0]).kind, PDF_DICTIONARY);
  EXPECT_EQ(nested.at(nested.at(1).children[3]).integer, 2);
}

TEST(PdfParser, LiteralAndHexStrings) {
  struct {
    const char* text;
    std::string bytes;
  } cases[] = {
      {"(a(b)c)", "a(b)c"},
      {"(\\101\\1012)", "AA2"},
      {"(\\0)", std::string(1, '\0')},
      {"(\\777)", "?"},
      {"(\\q)", "\\q"},
      {"(\\b\\f\\n\\r\\t\\(\\)\\\\)", "\b\f\n\r\t()\\"},
      {"(a\\\r\nb)", "ab"},
      {"(a\\\n\nb)", "ab"},
      {"(a\\\nb)", "ab"},
      {"(\\1a)", "\x01" "a"},
      {"(unended", "unended"},
      {"()", ""},
  };
  for (const auto& c : cases) {
    pdf_fragment f(c.text);
    ASSERT_EQ(f.parse_all(), 0) << c.text;
    ASSERT_EQ(f.at(1).kind, PDF_STRING) << c.text;
    EXPECT_EQ(f.bytes_of(1), c.bytes) << c.text;
    EXPECT_EQ(f.at(1).flags, 0) << c.text;
  }
  pdf_fragment hex("<41 42 4>");
  ASSERT_EQ(hex.parse_all(), 0);
  EXPECT_EQ(hex.at(1).flags, PDF_OF_HEX);
  EXPECT_EQ(hex.bytes_of(1), "41 42 4");
  char decoded[8];
  EXPECT_EQ(hex.store.get_string_obj_value(1, decoded, sizeof(decoded)), 3);
  EXPECT_EQ(std::string(decoded, 3), "AB@");
}

TEST(PdfParser, NamesAndTheirEscapes) {
  struct {
    const char* text;
    std::string bytes;
  } cases[] = {
      {"/A#42", "AB"}, {"/A#e9", "A\xE9"}, {"/A#zz", "A#zz"}, {"/A#4", "A#4"}, {"/A#4z", "A#4z"}, {"/", ""},
  };
  for (const auto& c : cases) {
    pdf_fragment f(c.text);
    ASSERT_EQ(f.parse_all(), 0) << c.text;
    ASSERT_EQ(f.at(1).kind, PDF_NAME) << c.text;
    EXPECT_EQ(f.bytes_of(1), c.bytes) << c.text;
  }
  pdf_fragment two("/Type/Page");
  ASSERT_EQ(two.parse_all(), 0);
  ASSERT_EQ(two.count(), 3);
  EXPECT_EQ(two.bytes_of(1), "Type");
  EXPECT_EQ(two.bytes_of(2), "Page");
}

TEST(PdfParser, WordsEndAtDelimiters) {
  pdf_fragment f("1 0 R>>");
  EXPECT_EQ(f.store.load_object(), 0);
  EXPECT_EQ(f.at(1).kind, PDF_REFERENCE);
  EXPECT_EQ(f.store.load_object(), PDF_CLOSE_DICTIONARY);

  pdf_fragment bare("R");
  EXPECT_EQ(bare.store.load_object(), ERROR_SYNTAX);
  EXPECT_EQ(bare.count_messages(6009), 1);

  pdf_fragment keyword("startxref");
  EXPECT_EQ(keyword.store.load_object(), ERROR_SYNTAX);

  pdf_fragment unknown("f n { } ) >");
  EXPECT_EQ(unknown.parse_all(), 0);
  EXPECT_EQ(unknown.count_messages(6000), 6);
  EXPECT_EQ(unknown.count(), 1);
}

TEST(PdfParser, NumbersAndTheirLookAhead) {
  pdf_fragment f("[-3 +4 1.5 -.25 7. 12 0 12 0 obj]");
  const int result = f.parse_all();
  // obj inside an array starts an indirect object; the rest is ordinary.
  EXPECT_EQ(result, 0);
  EXPECT_EQ(f.at(2).kind, PDF_INTEGER);
  EXPECT_EQ(f.at(2).integer, -3);
  EXPECT_EQ(f.at(3).integer, 4);
  EXPECT_EQ(f.at(4).kind, PDF_REAL);
  EXPECT_DOUBLE_EQ(f.at(4).real, 1.5);
  EXPECT_DOUBLE_EQ(f.at(5).real, -0.25);
  EXPECT_DOUBLE_EQ(f.at(6).real, 7.0);
  EXPECT_EQ(f.at(7).integer, 12);
  EXPECT_EQ(f.at(8).integer, 0);

  pdf_fragment huge("99999999999 -99999999999");
  ASSERT_EQ(huge.parse_all(), 0);
  EXPECT_EQ(huge.at(1).integer, INT32_MAX);
  EXPECT_EQ(huge.at(2).integer, INT32_MIN);
}

TEST(PdfParser, ObjectDefinitionErrors) {
  pdf_fragment missing("obj");
  EXPECT_EQ(missing.store.load_object(), ERROR_SYNTAX);
  EXPECT_EQ(missing.count_messages(6007), 1);

  pdf_fragment inner("1 0 obj 2 0 obj");
  EXPECT_EQ(inner.parse_all(), ERROR_SYNTAX);
  EXPECT_EQ(inner.count_messages(6008), 1);

  pdf_fragment direct("<< >> stream");
  EXPECT_EQ(direct.parse_all(), ERROR_SYNTAX);
  EXPECT_EQ(direct.count_messages(6010), 1);

  pdf_fragment no_dictionary("1 0 obj [1] stream\nabc\nendstream endobj");
  EXPECT_EQ(no_dictionary.parse_all(), ERROR_SYNTAX);
  EXPECT_EQ(no_dictionary.count_messages(6011), 1);
}

TEST(PdfParser, ObjectWhoseBodyIsAReference) {
  pdf_fragment f("5 0 obj 7 0 R endobj");
  ASSERT_EQ(f.parse_all(), 0);
  ASSERT_EQ(f.count(), 3);
  EXPECT_EQ(f.at(1).number, 5);
  EXPECT_EQ(f.at(1).kind, PDF_NULL);
  EXPECT_EQ(f.at(2).kind, PDF_REFERENCE);
  EXPECT_EQ(f.at(2).number, 7);
  EXPECT_EQ(f.count_messages(6009), 0);
}

TEST(PdfParser, StreamDataAndItsLineEnds) {
  struct {
    const char* text;
    std::string bytes;
  } cases[] = {
      {"1 0 obj << >> stream\r\nabc\nendstream endobj", "abc\n"},
      {"1 0 obj << >> stream\nabc\nendstream endobj", "abc\n"},
      {"1 0 obj << >> stream\rabc\nendstream endobj", "\rabc\n"},
      {"1 0 obj << >> stream\nendstrendstream endobj", "endstr"},
      {"1 0 obj << >> stream\nendstreendstream endobj", "endstre"},
      {"1 0 obj << >> stream\nno end", "no end"},
  };
  for (const auto& c : cases) {
    pdf_fragment f(c.text);
    f.parse_all();
    ASSERT_EQ(f.at(1).kind, PDF_STREAM) << c.text;
    EXPECT_EQ(f.bytes_of(1), c.bytes) << c.text;
  }
}

TEST(PdfParser, HeaderComment) {
  struct {
    const char* text;
    bool seen;
  } cases[] = {
      {"%PDF-1.7   \n", true}, {"%PDF-1.7\r\n1", true}, {"% PDF-1.7\n", false}, {"%PDF-1.7 more\n", false},
      {"%PDF-1.7", true},
  };
  for (const auto& c : cases) {
    pdf_fragment f(c.text);
    f.store.load_object();
    EXPECT_EQ((f.store.flags & PDF_HEADER_SEEN) != 0, c.seen) << c.text;
    if (c.seen) {
      EXPECT_EQ(f.store.version_major, 1);
      EXPECT_EQ(f.store.version_minor, 7);
      EXPECT_EQ(f.count_messages(6050), 1);
    }
  }
  // A comment ends at a line end; the next line is read as words.
  pdf_fragment after("%comment\r\n12");
  ASSERT_EQ(after.parse_all(), 0);
  EXPECT_EQ(after.at(1).integer, 12);
}

TEST(PdfParser, HostileInputStaysBounded) {
  // A word past the buffer is cut at 255 characters and read whole.
  pdf_fragment long_word(std::string(300, 'a') + " 7");
  ASSERT_EQ(long_word.parse_all(), 0);
  EXPECT_EQ(long_word.count_messages(6000), 1);
  ASSERT_EQ(long_word.count(), 2);
  EXPECT_EQ(long_word.at(1).integer, 7);

  // Nesting deeper than the limit ends the parse.
  pdf_fragment deep(std::string(100000, '[') + std::string(100000, ']'));
  EXPECT_EQ(deep.store.load_object(), ERROR_OVERFLOW);
  pdf_fragment deep_dictionaries([] {
    std::string text;
    for (int n = 0; n < 5000; n++) text += "<</A ";
    return text;
  }());
  EXPECT_EQ(deep_dictionaries.store.load_object(), ERROR_OVERFLOW);
  pdf_fragment allowed(std::string(PDF_MAX_NESTING, '[') + std::string(PDF_MAX_NESTING, ']'));
  EXPECT_EQ(allowed.store.load_object(), 0);

  // Long strings and names are kept whole in the heap.
  pdf_fragment long_name("/" + std::string(100000, 'n'));
  ASSERT_EQ(long_name.parse_all(), 0);
  EXPECT_EQ(long_name.at(1).data_length, 100000);
  char buffer[256];
  EXPECT_EQ(long_name.store.get_name_obj_name(1, buffer, sizeof(buffer)), ERROR_OVERFLOW);
  EXPECT_EQ(std::strlen(buffer), 255u);
}
