// Pages read from a store that parses objects on request give the records a
// whole load gives: fonts with ToUnicode maps and Differences, a form with
// its own resources, an ExtGState font, a Separation colour space with its
// tint function and a shading, as written and as qpdf rewrites them into
// object streams. Every object a page reads is parsed before its readers
// start, so none of their lookups parses (and moves the table) under them.
#include <gtest/gtest.h>

#include <cstdio>
#include <cstdlib>
#include <string>
#include <vector>

#include "FrameWork/Translate/pdf/pdf_page_text.h"
#include "FrameWork/Translate/pdf/tests/pdf_font_support.h"

namespace {

std::string rich_document() {
  const std::string cmap =
      "/CIDInit /ProcSet findresource begin 12 dict begin begincmap 1 begincodespacerange <0000> <FFFF> "
      "endcodespacerange 2 beginbfchar <0001> <0048> <0002> <00660069> endbfchar 1 beginbfrange <0010> <0012> "
      "<0061> endbfrange endcmap end end";
  const std::string form_content = "BT /FF 9 Tf 10 10 Td (Form text) Tj ET";
  const std::string page_content =
      "BT /F1 12 Tf 72 700 Td (Hello \\001\\002 world) Tj ET "
      "BT /F2 10 Tf 72 680 Td <000100020010001100120001> Tj ET "
      "/GS1 gs BT 72 660 Td (State font) Tj ET "
      "/CS1 cs 0.5 scn 10 10 50 50 re f /Sh1 sh "
      "q 1 0 0 1 100 100 cm /Fm1 Do Q "
      "BT /F1 12 Tf 72 640 Td [(Ker)-30(ning)-400(spaced)] TJ ET";
  const std::vector<std::string> objects = {
      // 5: a Type1 font with Differences; 6: a Type0 font, 7 its CIDFont,
      // 8 its ToUnicode map.
      "<< /Type /Font /Subtype /Type1 /BaseFont /Helvetica /Encoding << /Type /Encoding"
      " /BaseEncoding /WinAnsiEncoding /Differences [1 /fi /f_f_l] >> >>",
      "<< /Type /Font /Subtype /Type0 /BaseFont /Ident /Encoding /Identity-H /DescendantFonts [7 0 R]"
      " /ToUnicode 8 0 R >>",
      "<< /Type /Font /Subtype /CIDFontType2 /BaseFont /Ident /CIDSystemInfo << /Registry (Adobe) /Ordering"
      " (Identity) /Supplement 0 >> /DW 500 /W [1 [600 700]] >>",
      stream_object("", cmap),
      // 9: the ExtGState with a font; 10: a Separation space with its tint
      // function 11; 12: an axial shading over 11.
      "<< /Type /ExtGState /Font [5 0 R 11] /LW 2 >>",
      "[/Separation /Spot /DeviceRGB 11 0 R]",
      "<< /FunctionType 2 /Domain [0 1] /C0 [1 1 1] /C1 [1 0 0] /N 1 >>",
      "<< /ShadingType 2 /ColorSpace /DeviceRGB /Coords [0 0 100 0] /Function 11 0 R >>",
      // 13: a form with its own font resource 14.
      stream_object("/Type /XObject /Subtype /Form /BBox [0 0 200 200] /Resources << /Font << /FF 14 0 R >> >>",
                    form_content),
      "<< /Type /Font /Subtype /Type1 /BaseFont /Times-Roman >>",
      // 15: an outline nothing on the page needs.
      "<< /Type /Outlines /Count 0 >>"};
  const std::string resources =
      "<< /Font << /F1 5 0 R /F2 6 0 R >> /ExtGState << /GS1 9 0 R >> /ColorSpace << /CS1 10 0 R >>"
      " /Shading << /Sh1 12 0 R >> /XObject << /Fm1 13 0 R >> >>";
  std::vector<std::string> bodies = {
      "<< /Type /Catalog /Pages 2 0 R /Outlines 15 0 R >>", "<< /Type /Pages /Kids [3 0 R] /Count 1 >>",
      "<< /Type /Page /Parent 2 0 R /MediaBox [0 0 612 792] /Resources " + resources + " /Contents 4 0 R >>",
      stream_object("", page_content)};
  bodies.insert(bodies.end(), objects.begin(), objects.end());
  return build_pdf(bodies, "/Root 1 0 R");
}

struct page_answer {
  std::u16string text;
  std::vector<int> kinds;
  std::vector<std::string> messages;
};

page_answer read_page(const std::string& bytes, bool on_demand, int* late_parses, int* objects) {
  recorder_run run(bytes);
  run.recorder->store->load_on_demand = on_demand;
  EXPECT_EQ(run.run(0), 0);
  page_answer answer;
  answer.messages = run.messages();
  *late_parses = run.recorder->late_parses;
  *objects = run.recorder->store->object_count();
  if (run.recorder->recorded_count() < 1) return answer;
  pdf_page_image& page = run.page(0);
  pdf_page_text(page, answer.text);
  for (int n = 0; n < page.entry_count(); n++) answer.kinds.push_back(page.entry(n)->kind);
  return answer;
}

}  // namespace

TEST(PdfLoadOnDemand, PagesReadAsFromAWholeLoad) {
  std::string plain = rich_document();
  std::vector<std::pair<std::string, std::string>> files = {{"as written", plain}};
  if (have_qpdf())
    for (const char* options : {"--object-streams=generate", "--linearize --object-streams=generate"}) {
      const std::string in = scratch_path("on_demand_in.pdf"), out = scratch_path("on_demand_out.pdf");
      write_file(in, plain);
      std::remove(out.c_str());
      std::system(("qpdf " + std::string(options) + " " + in + " " + out + " 2>/dev/null").c_str());
      files.emplace_back(options, read_file(out));
    }
  for (const auto& [name, bytes] : files) {
    SCOPED_TRACE(name);
    ASSERT_FALSE(bytes.empty());
    int late = 0, whole_late = 0, parsed = 0, whole_objects = 0;
    const page_answer lazy = read_page(bytes, true, &late, &parsed);
    const page_answer whole = read_page(bytes, false, &whole_late, &whole_objects);
    EXPECT_EQ(lazy.text, whole.text);
    EXPECT_FALSE(lazy.text.empty());
    EXPECT_EQ(lazy.kinds, whole.kinds);
    EXPECT_EQ(lazy.messages, whole.messages);
    EXPECT_EQ(late, 0) << "objects parsed while the page's readers held entries";
    EXPECT_LT(parsed, whole_objects);  // the outline was never parsed
  }
}

// Objects no page reaches are parsed when a caller asks for them after the
// run; the table then grows and moves, and the interpreter's view of it
// follows (an address kept from the load would point at freed memory).
TEST(PdfLoadOnDemand, ObjectTableFollowsParsesAfterTheRun) {
  std::vector<std::string> bodies = {"<< /Type /Catalog /Pages 2 0 R >>", "<< /Type /Pages /Kids [3 0 R] /Count 1 >>",
                                     "<< /Type /Page /Parent 2 0 R /MediaBox [0 0 612 792] /Contents 4 0 R >>",
                                     stream_object("", "BT 72 700 Td (Hi) Tj ET")};
  constexpr int unreached = 3000;
  for (int n = 0; n < unreached; n++) bodies.push_back("<< /Spare " + std::to_string(n) + " /Names [/a /b /c] >>");
  recorder_run run(build_pdf(bodies, "/Root 1 0 R"));
  ASSERT_EQ(run.run(0), 0);
  pdf_to_objects& store = *run.recorder->store;
  const int after_run = store.object_count();
  ASSERT_LT(after_run, unreached);
  std::vector<int> indexes;
  for (int number = 5; number < 5 + unreached; number++) {
    int index = 0;
    ASSERT_GE(store.find_reference(number, 0, &index), 0) << number;
    indexes.push_back(index);
  }
  ASSERT_GT(store.object_count(), after_run + unreached);
  pdf_obj_s* table = run.recorder->object_table();
  ASSERT_EQ(table, store.obj(0));
  for (size_t n = 0; n < indexes.size(); n += 499) {
    SCOPED_TRACE(n);
    EXPECT_EQ(table[indexes[n]].kind, PDF_DICTIONARY);
  }
  // A child interpreter works on its parent's store and sees the same.
  struct child_interpreter : pdf_to_pdf_image {
    explicit child_interpreter(pdf_to_pdf_image* parent) : pdf_to_pdf_image(parent) {}
    int stream_to_image(const char*) override { return 0; }
    int pdf_page_image_to_image(int) override { return 0; }
    int log_error(int, ...) override { return 0; }
  } child(run.recorder.get());
  EXPECT_EQ(child.object_table(), table);
}

// A page count reads the page tree and the page dictionaries; a content
// stream parsed on the way (to know that Contents is a stream) keeps its
// bytes in the file until they are read, and then reads them whole from
// the file whatever was parsed in between.
TEST(PdfLoadOnDemand, StreamBytesStayInTheFileUntilRead) {
  std::string big;
  for (int n = 0; n < 8000; n++) big += std::to_string(n) + " 0 m 1 1 l S\n";
  const std::string first = "BT 72 700 Td (One) Tj ET", second = "BT 72 680 Td (Two) Tj ET";
  std::string hex;
  for (const unsigned char c : second) {
    const char digits[] = "0123456789ABCDEF";
    hex += digits[c >> 4];
    hex += digits[c & 15];
  }
  const std::vector<std::string> bodies = {
      "<< /Type /Catalog /Pages 2 0 R /Outlines 9 0 R >>",
      "<< /Type /Pages /Kids [3 0 R 4 0 R] /Count 2 /MediaBox [0 0 612 792] >>",
      "<< /Type /Page /Parent 2 0 R /Resources << >> /Contents 5 0 R >>",
      "<< /Type /Page /Parent 2 0 R /Resources 8 0 R /CropBox [10 20 300 400] /Contents [6 0 R 7 0 R] >>",
      stream_object("", big),
      stream_object("", first),
      stream_object("/Filter /ASCIIHexDecode", hex + ">"),
      "<< /Font << >> >>",
      "<< /Type /Outlines /Count 0 >>"};
  std::vector<std::pair<std::string, std::string>> files = {{"as written", build_pdf(bodies, "/Root 1 0 R")}};
  if (have_qpdf()) {
    const std::string in = scratch_path("stream_bytes_in.pdf"), out = scratch_path("stream_bytes_out.pdf");
    write_file(in, files[0].second);
    std::remove(out.c_str());
    std::system(("qpdf --object-streams=generate " + in + " " + out + " 2>/dev/null").c_str());
    files.emplace_back("object streams", read_file(out));
  }
  auto page_words = [](recorder_run& run) {
    std::vector<int32_t> words;
    for (int n = 0; n < run.recorder->page_count(); n++)
      words.insert(words.end(), run.recorder->pages[n].page_data, run.recorder->pages[n].page_data + 9);
    return words;
  };
  for (const auto& [name, bytes] : files) {
    SCOPED_TRACE(name);
    ASSERT_FALSE(bytes.empty());
    recorder_run whole(bytes), lazy(bytes);
    whole.recorder->store->load_on_demand = false;
    ASSERT_EQ(whole.run(1), 0);
    ASSERT_EQ(lazy.run(1), 0);
    ASSERT_EQ(lazy.recorder->page_count(), 2);
    EXPECT_EQ(page_words(lazy), page_words(whole));
    EXPECT_EQ(lazy.messages(), whole.messages());
    pdf_to_objects& store = *lazy.recorder->store;
    EXPECT_LT(store.data_heap.acd.used, int(big.size())) << "the page count copied the page's content";
    // Something else is parsed (the input moves) before the bytes are read.
    int outline = 0;
    ASSERT_GE(store.find_reference(9, 0, &outline), 0);
    ASSERT_GT(outline, 0);
    const pdf_page_s one = lazy.recorder->pages[0], two = lazy.recorder->pages[1];
    ASSERT_EQ(store.obj(one.contents)->kind, PDF_STREAM);
    mem_object data;
    ASSERT_EQ(store.get_stream_obj_data(one.contents, &data), 0);
    EXPECT_EQ(std::string(static_cast<const char*>(data.acd.pointer), size_t(data.acd.used)), big);
    ASSERT_EQ(store.obj(two.contents)->kind, PDF_ARRAY);
    const std::vector<std::string> parts = {first, second};
    for (int n = 0; n < 2; n++) {
      int element = 0;
      ASSERT_GE(store.get_array_value(two.contents, n, &element), 0);
      mem_object part;
      ASSERT_EQ(store.get_stream_obj_data(element, &part), 0);
      EXPECT_EQ(std::string(static_cast<const char*>(part.acd.pointer), size_t(part.acd.used)), parts[size_t(n)]);
      part.release();
    }
    data.release();
  }
}
