// Reading loaded objects by index: lookups and value readers, rectangles
// and matrices, stream lengths, and the page-tree, page and resource
// records with their inherited entries.
#include <gtest/gtest.h>

#include <cstring>

#include "FrameWork/Support/core/result_codes.h"
#include "FrameWork/Translate/pdf/tests/pdf_test_support.h"

namespace {

// A loaded file whose objects are given; object n is the n-th body.
struct loaded : pdf_fixture {
  // Bodies become objects 1, 2, 3 and so on, and the trailer names object 1 as the root, so the
  // first body must be the catalog.
  explicit loaded(const std::vector<std::string>& bodies) : pdf_fixture(build_pdf(bodies, "/Root 1 0 R")) {
    // A constructor cannot hold a fatal ASSERT, so a failed load is only recorded and the test
    // body still runs.
    EXPECT_EQ(load(), 0);
  }
  // Gives the store index of an entry's value with references followed, so tests can compare
  // identity rather than content. The result code is dropped; the preset -1 stands for a lookup
  // that wrote nothing.
  int value(int number, const char* key) {
    int out = -1;
    store.find_name_in_dictionary(find(number), key, &out);
    return out;
  }
};

}  // namespace

TEST(PdfAccess, LookupsFollowReferences) {
  loaded f({"<< /Type /Catalog /A 2 0 R /B [1 2 0 R] /Type /Second >>", "42"});
  const int catalog = f.find(1);
  // The 99 is a marker no lookup here yields. It separates an output left untouched from one set
  // to -1.
  int out = 99;
  ASSERT_EQ(f.store.find_name_in_dictionary(catalog, "A", &out), 0);
  EXPECT_EQ(view(f.store, out).kind, PDF_INTEGER);
  EXPECT_EQ(view(f.store, out).integer, 42);
  // The first matching pair wins; keys compare whole and with case.
  char name[16];
  ASSERT_EQ(f.store.find_name_in_dictionary(catalog, "Type", &out), 0);
  f.store.get_name_obj_name(out, name, sizeof(name));
  EXPECT_STREQ(name, "Catalog");
  out = 99;
  EXPECT_EQ(f.store.find_name_in_dictionary(catalog, "type", &out), ERROR_EOD);
  EXPECT_EQ(out, 99);
  // The key exists, but its value is an integer and a real is asked for. The code is the same as
  // for a missing key, yet here the output is reset to -1 instead of keeping its old value.
  EXPECT_EQ(f.store.find_name_in_dictionary(catalog, "A", &out, PDF_REAL), ERROR_EOD);
  EXPECT_EQ(out, -1);
  // Arrays.
  int array = 0;
  ASSERT_EQ(f.store.find_name_in_dictionary(catalog, "B", &array, PDF_ARRAY), 0);
  // Index 1 is the second element, the reference 2 0 R, and the lookup returns the integer behind
  // it.
  ASSERT_EQ(f.store.get_array_value(array, 1, &out, PDF_INTEGER), 0);
  EXPECT_EQ(view(f.store, out).integer, 42);
  out = 99;
  EXPECT_EQ(f.store.get_array_value(array, 2, &out), ERROR_EOD);
  EXPECT_EQ(f.store.get_array_value(array, -1, &out), ERROR_EOD);
  EXPECT_EQ(out, 99);
  // A dictionary is refused as an array, even at index 0.
  EXPECT_EQ(f.store.get_array_value(catalog, 0, &out), ERROR_EOD);
  // A reference entry itself is no number.
  double number = 5;
  // The raw child index skips the reference-following of get_array_value, so the reader sees the
  // reference itself. On failure it overwrites the 5 with 0.
  EXPECT_EQ(f.store.get_number_obj_value_auto(view(f.store, array).children[1], &number), ERROR_EOD);
  EXPECT_EQ(number, 0);
}

TEST(PdfAccess, ValueReaders) {
  // Parsed objects are numbered from 1 in reading order: 12 is object 1, (text) is 4, /Name is 5
  // and <4142> is 6.
  pdf_fragment f("12 2.5 true (text) /Name <4142>");
  ASSERT_EQ(f.parse_all(), 0);
  int integer = 0;
  double real = 0;
  bool flag = false;
  EXPECT_EQ(f.store.get_number_obj_value(1, &integer), 0);
  EXPECT_EQ(integer, 12);
  // The overload for double takes real objects only and refuses the integer 12; the auto reader
  // below converts it to 12.0.
  EXPECT_EQ(f.store.get_number_obj_value(1, &real), ERROR_EOD);
  EXPECT_EQ(f.store.get_number_obj_value(2, &real), 0);
  EXPECT_EQ(real, 2.5);
  EXPECT_EQ(f.store.get_number_obj_value_auto(1, &real), 0);
  EXPECT_EQ(real, 12.0);
  EXPECT_EQ(f.store.get_boolean_obj_value(3, &flag), 0);
  EXPECT_TRUE(flag);
  EXPECT_EQ(f.store.get_boolean_obj_value(1, &flag), ERROR_EOD);
  char buffer[8];
  // The result counts the characters without the closing zero, which the buffer must also have
  // room for.
  EXPECT_EQ(f.store.get_string_obj_value(4, buffer, sizeof(buffer)), 4);
  EXPECT_STREQ(buffer, "text");
  // Three bytes hold two characters and the zero, so "text" is cut to "te" and stays terminated
  // although the call reports overflow.
  EXPECT_EQ(f.store.get_string_obj_value(4, buffer, 3), ERROR_OVERFLOW);
  EXPECT_STREQ(buffer, "te");
  EXPECT_EQ(f.store.get_string_obj_value(5, buffer, sizeof(buffer)), ERROR_EOD);
  EXPECT_EQ(buffer[0], 0);
  // <4142> decodes to two bytes, and a buffer of one has room for the terminator alone.
  EXPECT_EQ(f.store.get_string_obj_value(6, buffer, 1), ERROR_OVERFLOW);
  EXPECT_EQ(f.store.get_name_obj_name(4, buffer, sizeof(buffer)), ERROR_EOD);

  pdf_fragment bad_hex("<41zz>");
  // Bad hex digits pass the parser; the error appears only once the string's value is read.
  ASSERT_EQ(bad_hex.parse_all(), 0);
  EXPECT_EQ(bad_hex.store.get_string_obj_value(1, buffer, sizeof(buffer)), ERROR_SYNTAX);
}

TEST(PdfAccess, RectanglesAndMatrices) {
  // An object that is no array gives ERROR_EOD, while an array of the wrong length or with an
  // entry that is no number gives ERROR_SYNTAX.
  struct {
    const char* text;
    int result;
  } cases[] = {
      {"[0 0 612 792.5]", 0}, {"[0 0 612 792 5]", ERROR_SYNTAX}, {"<< /A 1 >>", ERROR_EOD},
      {"[0 0 612 /x]", ERROR_SYNTAX}, {"[1 2 3]", ERROR_SYNTAX},
  };
  for (const auto& c : cases) {
    pdf_fragment f(c.text);
    ASSERT_EQ(f.parse_all(), 0);
    win::RECT rect{};
    pdf_rectf_s rectf{};
    EXPECT_EQ(f.store.get_rect_obj(1, &rect), c.result) << c.text;
    EXPECT_EQ(f.store.get_rect_obj(1, &rectf), c.result) << c.text;
    if (c.result == 0) {
      // The four numbers are read as left, bottom, right, top. The integer rectangle turns 792.5
      // into 792, the float one keeps it.
      EXPECT_EQ(rect.left, 0);
      EXPECT_EQ(rect.bottom, 0);
      EXPECT_EQ(rect.right, 612);
      EXPECT_EQ(rect.top, 792);
      EXPECT_EQ(rectf.top, 792.5);
    }
  }
  pdf_fragment matrix("[1 0 0 -1 10.5 -20]");
  ASSERT_EQ(matrix.parse_all(), 0);
  pdf_matrix_s m{};
  ASSERT_EQ(matrix.store.get_matrix_obj(1, &m), 0);
  EXPECT_EQ(m.d, -1);
  EXPECT_EQ(m.e, 10.5);
  EXPECT_EQ(m.f, -20);
  // Values beyond 32 bits are clamped to the nearest limit instead of failing. Left and right are
  // not swapped either, so left may end up greater than right.
  pdf_fragment huge("[99999999999999999999.5 0 -99999999999999999999.5 0]");
  ASSERT_EQ(huge.parse_all(), 0);
  win::RECT rect{};
  EXPECT_EQ(huge.store.get_rect_obj(1, &rect), 0);
  EXPECT_EQ(rect.left, INT32_MAX);
  EXPECT_EQ(rect.right, INT32_MIN);
}

TEST(PdfAccess, StreamLengths) {
  // Object 2 takes its length 4 from object 3 and yields "abcd" of six bytes. A length of 99 runs
  // past the data and fails, a name or a negative number falls back to the bytes before endstream,
  // line break included, and a missing Length fails. Object 9 is no stream at all.
  loaded f({"<< /Type /Catalog >>", "<< /Length 3 0 R >>\nstream\nabcdef\nendstream", "4",
            "<< /Length 0 >>\nstream\nabc\nendstream", "<< /Length 99 >>\nstream\nabc\nendstream",
            "<< /Length /Four >>\nstream\nabc\nendstream", "<< >>\nstream\nabc\nendstream",
            "<< /Length -5 >>\nstream\nabc\nendstream", "[1]"});
  struct {
    int number;
    std::string bytes;
    int result;
    int messages_6012;
  } cases[] = {
      {2, "abcd", 0, 0}, {4, "", 0, 0}, {5, "", ERROR_SYNTAX, 1}, {6, "abc\n", 0, 1},
      {7, "", ERROR_SYNTAX, 1}, {8, "abc\n", 0, 1}, {9, "", ERROR_SYNTAX, 0},
  };
  for (const auto& c : cases) {
    pdf_fixture& store = f;
    // All cases share one fixture whose messages add up, so only the difference across one call
    // counts.
    const int before = store.count_messages(6012);
    int result = 0;
    EXPECT_EQ(store.decoded(store.find(c.number), &result), c.bytes) << c.number;
    EXPECT_EQ(result, c.result) << c.number;
    EXPECT_EQ(store.count_messages(6012) - before, c.messages_6012) << c.number;
  }
  // The output carries a zero byte behind its data.
  mem_object out;
  ASSERT_EQ(f.store.get_stream_obj_data(f.find(4), &out), 0);
  EXPECT_EQ(out.acd.used, 0);
  EXPECT_EQ(static_cast<const char*>(out.acd.pointer)[0], 0);
}

TEST(PdfAccess, PageTreeAndInheritance) {
  // Object 2 is the tree's root, 3 its child node and 4 a page below that. Object 5 names itself
  // as Parent, and object 8 has a number where the Kids array belongs.
  loaded f({"<< /Type /Catalog /Pages 2 0 R >>",
            "<< /Type /Pages /Kids [3 0 R] /Count 1 /Resources << /Font << >> /ProcSet [/PDF] >> "
            "/MediaBox [0 0 100 200] /Rotate 90 >>",
            "<< /Type /Pages /Parent 2 0 R /Kids [4 0 R 5 0 R] /Count 2 /CropBox [1 1 99 199] >>",
            "<< /Type /Page /Parent 3 0 R /Rotate 90.0 /Contents 6 0 R /Dur 3 /Tabs 5 >>",
            "<< /Type /Page /Parent 5 0 R /Rotate 180 /MediaBox 7 0 R >>", "<< /Length 0 >>\nstream\n\nendstream",
            "[0 0 1 1]", "<< /Type /Pages /Kids 5 /Count 1 >>"});
  pdf_ptree_s node{};
  ASSERT_EQ(f.store.read_page_tree_obj(f.find(3), &node), 0);
  EXPECT_EQ(node.parent, f.find(2));
  EXPECT_EQ(view(f.store, node.count).integer, 2);
  // Object 4 is a page, and its Type is refused for a tree node.
  EXPECT_EQ(f.store.read_page_tree_obj(f.find(4), &node), ERROR_SYNTAX);
  EXPECT_EQ(f.store.read_page_tree_obj(f.find(8), &node), ERROR_EOD);
  // The node was filled by the first call, so -1 shows that a failed read leaves no old kids index
  // behind.
  EXPECT_EQ(node.kids, -1);

  pdf_page_s page{};
  ASSERT_EQ(f.store.read_page_obj(f.find(4), &page), 0);
  // Resources and MediaBox two levels up, CropBox one level up; the real
  // Rotate gives way to the ancestor's integer.
  EXPECT_EQ(page.resources, f.value(2, "Resources"));
  EXPECT_EQ(page.media_box, f.value(2, "MediaBox"));
  EXPECT_EQ(page.crop_box, f.value(3, "CropBox"));
  EXPECT_EQ(page.rotate, f.value(2, "Rotate"));
  EXPECT_EQ(page.contents, f.find(6));
  EXPECT_EQ(view(f.store, page.duration).integer, 3);
  // The integer 5 does not count as a Tabs value. The entry reads as absent, and the page is still
  // accepted.
  EXPECT_EQ(page.tabs, -1);
  EXPECT_EQ(page.page_data[0], -1);
  pdf_page_s not_a_page{};
  EXPECT_EQ(f.store.read_page_obj(f.find(2), &not_a_page), ERROR_SYNTAX);

  // A page whose Parent chain comes back to itself.
  pdf_page_s looped{};
  // The search for Resources must end although each step up leads back to object 5. The page's own
  // MediaBox is still found.
  ASSERT_EQ(f.store.read_page_obj(f.find(5), &looped), 0);
  EXPECT_EQ(looped.media_box, f.find(7));
  EXPECT_EQ(looped.resources, -1);

  pdf_resources_s resources{};
  ASSERT_EQ(f.store.read_resource_obj(page.resources, &resources), 0);
  // The Font dictionary is empty but present, so it has an index; an absent entry such as XObject
  // reads as -1.
  EXPECT_GT(resources.font, 0);
  EXPECT_GT(resources.proc_set, 0);
  EXPECT_EQ(resources.x_object, -1);
  EXPECT_EQ(f.store.read_resource_obj(f.find(7), &resources), ERROR_EOD);
}
