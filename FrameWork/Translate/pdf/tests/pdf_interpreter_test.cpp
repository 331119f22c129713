// The interpreter's run: page lists and sizes, pages without contents or
// boxes, content arrays joined byte to byte, undecodable streams, the page
// tree's cycles, encrypted documents, an empty tree, Escape, and the
// dispatch's warnings for unknown and unsupported operators.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "FrameWork/Support/core/result_codes.h"
#include "FrameWork/Translate/pdf/tests/pdf_interpreter_support.h"
#include "Platform/key_state.h"

namespace {

// Gives the body of one stream object for build_pdf. Length is counted from the bytes, so it stays
// right whatever the content is; extra adds keys to the stream's dictionary, such as a /Filter the
// bytes don't match.
std::string interpreter_stream_object(const std::string& bytes, const std::string& extra = "") {
  return "<< /Length " + std::to_string(bytes.size()) + " " + extra + " >>\nstream\n" + bytes + "\nendstream";
}

}  // namespace

TEST(PdfInterpreter, PageSizesFollowTheBoxesAndUserUnit) {
  struct {
    const char* name;
    std::string page_keys;
    // Device units per user unit: 20 times UserUnit, so 1.5 gives 30. Box coordinates lose their
    // fractions before they are scaled: 612.7 becomes 612 and then 612 * 30 = 18360, where scaling
    // first would give 18381.
    int scale;
    win::RECT media;  // left, top, right, bottom as the record words give them
    win::RECT crop;
    int no_media_messages;
  } cases[] = {
      {"letter", "/MediaBox [0 0 612 792]", 20, {0, 15840, 12240, 0}, {0, 15840, 12240, 0}, 0},
      {"fractions are cut", "/MediaBox [0 0 612.7 792.9]", 20, {0, 15840, 12240, 0}, {0, 15840, 12240, 0}, 0},
      {"UserUnit 1.5", "/MediaBox [0 0 612.7 792.9] /UserUnit 1.5", 30, {0, 23760, 18360, 0}, {0, 23760, 18360, 0},
       0},
      {"UserUnit 2", "/MediaBox [0 0 100 200] /UserUnit 2", 40, {0, 8000, 4000, 0}, {0, 8000, 4000, 0}, 0},
      {"no MediaBox", "", 20, {0, 15840, 12240, 0}, {0, 15840, 12240, 0}, 1},
      {"a MediaBox of three numbers", "/MediaBox [0 0 300]", 20, {0, 15840, 12240, 0}, {0, 15840, 12240, 0}, 1},
      {"a CropBox", "/MediaBox [0 0 612 792] /CropBox [10.5 20 300 400]", 20, {0, 15840, 12240, 0},
       {200, 8000, 6000, 400}, 0},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    recorder_run run(build_pdf({"<< /Type /Catalog /Pages 2 0 R >>", "<< /Type /Pages /Kids [3 0 R] /Count 1 >>",
                                "<< /Type /Page /Parent 2 0 R " + c.page_keys + " /Resources << >> /Contents 4 0 R >>",
                                interpreter_stream_object("0 0 m 10 10 l S")},
                               "/Root 1 0 R"));
    ASSERT_EQ(run.run(1), 0);
    ASSERT_EQ(run.recorder->page_count(), 1);
    const int32_t* w = run.recorder->pages[0].page_data;
    EXPECT_EQ(w[0], c.scale);
    // The record's words run left, bottom, right, top after the scale, while RECT is written left,
    // top, right, bottom, so the checks swap the middle pair.
    EXPECT_EQ(w[1], c.media.left);
    EXPECT_EQ(w[2], c.media.bottom);
    EXPECT_EQ(w[3], c.media.right);
    EXPECT_EQ(w[4], c.media.top);
    EXPECT_EQ(w[5], c.crop.left);
    EXPECT_EQ(w[6], c.crop.bottom);
    EXPECT_EQ(w[7], c.crop.right);
    // Without a CropBox the crop words repeat the media box. With one, each edge is cut and scaled
    // alike: 10.5 becomes 10 and then 200.
    EXPECT_EQ(w[8], c.crop.top);
    // A MediaBox of three numbers is treated like a missing one: the page becomes Letter and 6031
    // is logged once.
    EXPECT_EQ(run.count(6031), c.no_media_messages);
    EXPECT_EQ(run.recorder->recorded_count(), 0);  // mode 1 interprets nothing
    // Mode 0 hands the record the page's box and scale.
    recorder_run full(run.data);
    ASSERT_EQ(full.run(0), 0);
    ASSERT_EQ(full.recorder->recorded_count(), 1);
    EXPECT_EQ(full.page().scale, c.scale);
    EXPECT_EQ(full.page().page_box.right, c.media.right);
    EXPECT_EQ(full.page().page_box.top, c.media.top);
  }
}

TEST(PdfInterpreter, PagesWithoutContentsAreSkipped) {
  // Page 0 lacks /Contents and page 2 lacks /Resources, and their parent has none to inherit. Only
  // page 1 has both.
  recorder_run run(build_pdf(
      {"<< /Type /Catalog /Pages 2 0 R >>", "<< /Type /Pages /Kids [3 0 R 4 0 R 6 0 R] /Count 3 >>",
       "<< /Type /Page /Parent 2 0 R /MediaBox [0 0 612 792] /Resources << >> >>",
       "<< /Type /Page /Parent 2 0 R /MediaBox [0 0 612 792] /Resources << >> /Contents 5 0 R >>",
       interpreter_stream_object("0 0 m 10 10 l S"),
       "<< /Type /Page /Parent 2 0 R /MediaBox [0 0 612 792] /Contents 5 0 R >>"},
      "/Root 1 0 R"));
  ASSERT_EQ(run.run(), 0);
  EXPECT_EQ(run.count(6017), 2);
  ASSERT_EQ(run.recorder->recorded_count(), 1);
  // Recorded pages are numbered without gaps, but each keeps its index in the document, so entry 0
  // here is page 1.
  EXPECT_EQ(run.recorder->recorded(0)->index, 1);
  const auto texts = run.messages();
  EXPECT_NE(std::find(texts.begin(), texts.end(), "Page 0 has no contents or resources."), texts.end());
  EXPECT_NE(std::find(texts.begin(), texts.end(), "Page 2 has no contents or resources."), texts.end());
}

TEST(PdfInterpreter, ContentArraysAreJoinedByteToByte) {
  // [stream, 5, stream]: one 6032, and the streams' bytes meet with
  // nothing between them, so "Q" and "q" become the one unknown word "Qq".
  recorder_run run(build_pdf(
      {"<< /Type /Catalog /Pages 2 0 R >>", "<< /Type /Pages /Kids [3 0 R] /Count 1 >>",
       "<< /Type /Page /Parent 2 0 R /MediaBox [0 0 612 792] /Resources << >> /Contents [4 0 R 5 5 0 R] >>",
       "<< /Length 3 >>\nstream\nq Q\nendstream", "<< /Length 3 >>\nstream\nq Q\nendstream"},
      "/Root 1 0 R"));
  ASSERT_EQ(run.run(), 0);
  EXPECT_EQ(run.count(6032), 1);
  EXPECT_EQ(run.count(6035), 1);
  // The q that opens the joined content pairs with the Q that ends it, so the unknown word in the
  // middle is the only reason for the closing 6037.
  EXPECT_EQ(run.count(6037), 1);
  EXPECT_EQ(run.recorder->recorded_count(), 1);
  // The buffer is read by its pointer and used count, which doesn't depend on a terminator after
  // the last byte.
  std::string joined(static_cast<const char*>(run.recorder->content.acd.pointer),
                     size_t(run.recorder->content.acd.used));
  EXPECT_EQ(joined, "q Qq Q");
}

TEST(PdfInterpreter, UndecodableStreamsAreSkipped) {
  // The first page's stream names a known filter but its bytes don't decode; the second names a
  // filter that doesn't exist. Both lead to the same message, one for each page, and the run still
  // returns 0.
  recorder_run run(build_pdf({"<< /Type /Catalog /Pages 2 0 R >>", "<< /Type /Pages /Kids [3 0 R 5 0 R] /Count 2 >>",
                              "<< /Type /Page /Parent 2 0 R /Resources << >> /MediaBox [0 0 9 9] /Contents 4 0 R >>",
                              interpreter_stream_object("this is no zlib data", "/Filter /FlateDecode"),
                              "<< /Type /Page /Parent 2 0 R /Resources << >> /MediaBox [0 0 9 9] /Contents 6 0 R >>",
                              interpreter_stream_object("0 0 m 1 1 l S", "/Filter /NoSuchFilter")},
                             "/Root 1 0 R"));
  ASSERT_EQ(run.run(), 0);
  EXPECT_EQ(run.count(6033), 2);
  // Both pages still reach the converter, empty.
  ASSERT_EQ(run.recorder->recorded_count(), 2);
  EXPECT_EQ(run.page(0).entry_count(), 0);
}

TEST(PdfInterpreter, PageBoxesReadOnlyThePageTree) {
  // Two pages sharing an inherited MediaBox, one with its own CropBox, and
  // fonts and content the page run does not need.
  const std::vector<std::string> bodies = {
      "<< /Type /Catalog /Pages 2 0 R /Outlines 8 0 R >>",
      "<< /Type /Pages /Kids [3 0 R 5 0 R] /Count 2 /MediaBox 7 0 R >>",
      "<< /Type /Page /Parent 2 0 R /Resources << /Font << /F1 6 0 R >> >> /Contents 4 0 R >>",
      interpreter_stream_object("BT /F1 12 Tf 72 712 Td (Hello) Tj ET"),
      "<< /Type /Page /Parent 2 0 R /CropBox [10 20 300 400] /Resources << >> /Contents [4 0 R 4 0 R] >>",
      "<< /Type /Font /Subtype /Type1 /BaseFont /Helvetica >>",
      "[0 0 595 842]",
      "<< /Count 0 >>"};
  const std::string plain = build_pdf(bodies, "/Root 1 0 R");
  struct {
    std::string name;
    std::string bytes;
  } cases[] = {
      {"plain", plain},
      // A later revision moves the MediaBox.
      {"an incremental update", [&] {
         std::string out = plain;
         const size_t at = out.rfind("startxref");
         // "startxref" and its line end take 10 characters, so the number parsed here is the
         // offset of the first cross-reference section, which /Prev needs.
         const std::string previous = std::to_string(std::atoi(out.c_str() + at + 10));
         // Offsets are taken before the text they point to is appended; the same goes for xref
         // below.
         const size_t offset = out.size();
         out += "7 0 obj\n[0 0 200 100]\nendobj\n";
         char line[64];
         // A cross-reference entry must be exactly 20 bytes long: 10 digits, a space, 5 digits, a
         // space, n, a space and the line end.
         std::snprintf(line, sizeof(line), "%010zu 00000 n \n", offset);
         const size_t xref = out.size();
         out += std::string("xref\n7 1\n") + line + "trailer\n<< /Size 9 /Root 1 0 R /Prev " + previous +
                " >>\nstartxref\n" + std::to_string(xref) + "\n%%EOF\n";
         return out;
       }()},
  };
  std::vector<std::pair<std::string, std::string>> files;
  for (const auto& c : cases) files.emplace_back(c.name, c.bytes);
  // Without qpdf the test still compares the two files built here; with it, three rewritten forms
  // of the same document join them.
  if (have_qpdf())
    for (const char* options : {"--object-streams=generate", "--object-streams=generate --compress-streams=n",
                                "--linearize"}) {
      const std::string in = scratch_path("boxes_in.pdf"), out = scratch_path("boxes_out.pdf");
      write_file(in, plain);
      // Removing the last output first keeps an old file from passing for the result of a qpdf
      // call that failed.
      std::remove(out.c_str());
      std::system(("qpdf " + std::string(options) + " " + in + " " + out + " 2>/dev/null").c_str());
      files.emplace_back(options, read_file(out));
    }
  for (const auto& [name, bytes] : files) {
    SCOPED_TRACE(name);
    ASSERT_FALSE(bytes.empty());
    recorder_run boxes(bytes), full(bytes);
    // This must be set before the run, which is when the document is loaded. The second recorder
    // keeps the default and serves as the reference.
    boxes.recorder->store->load_on_demand = true;
    ASSERT_EQ(boxes.run(1), 0);
    ASSERT_EQ(full.run(0), 0);  // every object loaded, every page interpreted
    // The sizes are worked out explicitly after the mode 0 run, so that both recorders have the
    // nine words to compare.
    ASSERT_EQ(full.recorder->calculate_page_sizes(), 0);
    ASSERT_EQ(boxes.recorder->page_count(), 2);
    ASSERT_EQ(full.recorder->page_count(), 2);
    for (int page = 0; page < 2; page++)
      for (int word = 0; word < 9; word++)
        EXPECT_EQ(boxes.recorder->pages[page].page_data[word], full.recorder->pages[page].page_data[word])
            << "page " << page << " word " << word;
    // The font, the content stream's data and the outline were never parsed.
    EXPECT_LT(boxes.recorder->store->object_count(), full.recorder->store->object_count());
    EXPECT_EQ(boxes.count(6016), 0);
  }
  recorder_run revised(cases[1].bytes);
  revised.recorder->store->load_on_demand = true;
  ASSERT_EQ(revised.run(1), 0);
  // Word 3 is the right edge. The first revision's box would give 595 * 20 = 11900; the later
  // object 7 wins with 4000.
  EXPECT_EQ(revised.recorder->pages[0].page_data[3], 200 * 20);
  // An object nothing on the way to the pages needs is damaged past
  // reading (a string that never closes): the pages are still counted.
  std::string damaged = plain;
  // 14 is the length of the outline dictionary being replaced, so its closing brackets go too and
  // the strings stay open.
  damaged.replace(damaged.find("<< /Count 0 >>"), 14, "<< /Count (((((");
  recorder_run counted(damaged);
  counted.recorder->store->load_on_demand = true;
  ASSERT_EQ(counted.run(1), 0);
  EXPECT_EQ(counted.recorder->page_count(), 2);
}

TEST(PdfInterpreter, PageTreeFaults) {
  struct {
    const char* name;
    std::vector<std::string> bodies;
    int pages;
    // Each kid that leads back to a node on the way, or whose Type is missing or wrong, costs one
    // 6016. A kid that doesn't resolve is passed over without one.
    int messages_6016;
  } cases[] = {
      {"Kids lead back to the root",
       {"<< /Type /Catalog /Pages 2 0 R >>", "<< /Type /Pages /Kids [3 0 R 2 0 R] /Count 1 >>",
        "<< /Type /Page /Parent 2 0 R /Resources << >> /Contents 4 0 R >>", interpreter_stream_object("")},
       1, 1},
      {"two nodes in a ring",
       {"<< /Type /Catalog /Pages 2 0 R >>", "<< /Type /Pages /Kids [3 0 R 4 0 R] /Count 1 >>",
        "<< /Type /Pages /Kids [2 0 R] /Count 1 >>",
        "<< /Type /Page /Parent 2 0 R /Resources << >> /Contents 5 0 R >>", interpreter_stream_object("")},
       1, 1},
      {"a kid without Type and one of another Type",
       {"<< /Type /Catalog /Pages 2 0 R >>", "<< /Type /Pages /Kids [3 0 R 4 0 R 5 0 R] /Count 3 >>",
        "<< /Parent 2 0 R >>", "<< /Type /Font >>",
        "<< /Type /Page /Parent 2 0 R /Resources << >> /Contents 6 0 R >>", interpreter_stream_object("")},
       1, 2},
      {"a kid that does not resolve", 
       {"<< /Type /Catalog /Pages 2 0 R >>", "<< /Type /Pages /Kids [9 0 R 3 0 R] /Count 2 >>",
        "<< /Type /Page /Parent 2 0 R /Resources << >> /Contents 4 0 R >>", interpreter_stream_object("")},
       1, 0},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    recorder_run run(build_pdf(c.bodies, "/Root 1 0 R"));
    // None of these faults ends the run: the good page beside the bad kid is still counted.
    EXPECT_EQ(run.run(), 0);
    EXPECT_EQ(run.recorder->page_count(), c.pages);
    EXPECT_EQ(run.count(6016), c.messages_6016);
  }
  // A tree deeper than the walk follows ends with 6016 too.
  std::vector<std::string> bodies = {"<< /Type /Catalog /Pages 2 0 R >>"};
  // The node made in round n is object n + 2 and names object n + 3 as its only kid, so the nodes
  // form one chain. The page pushed after the loop is the object the last node names.
  for (int n = 0; n < PDF_MAX_TREE_DEPTH + 5; n++)
    bodies.push_back("<< /Type /Pages /Kids [" + std::to_string(n + 3) + " 0 R] /Count 1 >>");
  bodies.push_back("<< /Type /Page /Resources << >> /Contents 1 0 R >>");
  recorder_run deep(build_pdf(bodies, "/Root 1 0 R"));
  // A document that ends up with no pages prints a notice on stderr; capturing it keeps it out of
  // the test's output.
  testing::internal::CaptureStderr();
  EXPECT_EQ(deep.run(), 0);
  testing::internal::GetCapturedStderr();
  // The only page lies below the depth limit, so it is never reached, and giving up there is
  // reported once and not for each level.
  EXPECT_EQ(deep.recorder->page_count(), 0);
  EXPECT_EQ(deep.count(6016), 1);
}

TEST(PdfInterpreter, DocumentFaults) {
  struct {
    const char* name;
    std::string bytes;
    // A missing root or page tree is an error, but a tree without pages is a success that only
    // prints a notice.
    int result;
    int message;
    bool box_6070;
  } cases[] = {
      {"no root", build_pdf({"<< /Type /Pages /Kids [] /Count 0 >>"}, "/Root 7 0 R"), ERROR_EOD, 6014, false},
      {"no page tree", build_pdf({"<< /Type /Catalog >>"}, "/Root 1 0 R"), ERROR_EOD, 6015, false},
      {"an empty tree", build_pdf({"<< /Type /Catalog /Pages 2 0 R >>", "<< /Type /Pages /Kids [] /Count 0 >>"},
                                  "/Root 1 0 R"),
       0, 0, true},
  };
  for (const auto& c : cases) {
    for (int mode : {0, 1}) {
      SCOPED_TRACE(std::string(c.name) + " in mode " + std::to_string(mode));
      recorder_run run(c.bytes);
      // The capture has to be closed in each round by GetCapturedStderr, as googletest allows only
      // one at a time.
      testing::internal::CaptureStderr();
      EXPECT_EQ(run.run(mode), c.result);
      const std::string err = testing::internal::GetCapturedStderr();
      // A message of 0 stands for a case that expects no particular log entry.
      if (c.message) {
        EXPECT_EQ(run.count(c.message), 1);
      }
      // Compared in both directions: the notice must appear for the empty tree and must not for
      // the two errors.
      EXPECT_EQ(err.find("PDF document did not contain any pages.  Nothing to convert.") != std::string::npos,
                c.box_6070);
      EXPECT_EQ(run.recorder->recorded_count(), 0);
    }
  }
}

TEST(PdfInterpreter, EncryptedWithAPasswordIsNotRead) {
  if (std::system("qpdf --version > /dev/null 2>&1") != 0) GTEST_SKIP() << "qpdf is not installed";
  const std::string in = scratch_path("interp_plain.pdf"), out = scratch_path("interp_locked.pdf");
  write_file(in, page_pdf("0 0 m 10 10 l S"));
  const std::string command = "qpdf --allow-weak-crypto --encrypt secret owner 128 --use-aes=y -- " + in + " " + out;
  ASSERT_EQ(std::system((command + " 2>/dev/null").c_str()), 0);
  // The file is read into memory, so both scratch files can be removed while the run is still
  // alive.
  recorder_run run(read_file(out));
  // A document that needs a password is not a failure of the run: it returns 0, logs 6021 once and
  // records nothing.
  EXPECT_EQ(run.run(), 0);
  EXPECT_EQ(run.count(6021), 1);
  EXPECT_TRUE(run.logged("PDF is encrypted.  File contents cannot be read."));
  EXPECT_EQ(run.recorder->recorded_count(), 0);
  std::remove(in.c_str());
  std::remove(out.c_str());
}

TEST(PdfInterpreter, UnknownAndUnsupportedOperatorsWarnOncePerList) {
  struct {
    const char* name;
    const char* content;
    // The two kinds share one warning in each list, so the first to come decides: "0 0 d0 foo"
    // logs 6034 and no 6035, "foo 0 0 0 0 0 0 d1" the reverse. BX and EX count nesting, so in "BX
    // BX foo EX bar EX" the word bar is still covered. A stray EX doesn't take the depth below 0.
    int unknown_6035, unsupported_6034, closing_6037;
  } cases[] = {
      {"one unknown", "foo", 1, 0, 1},
      {"two unknown", "foo bar", 1, 0, 1},
      {"inside BX EX", "BX foo EX", 0, 0, 0},
      {"nested BX", "BX BX foo EX bar EX", 0, 0, 0},
      {"after EX", "BX EX foo", 1, 0, 1},
      {"EX without BX keeps depth 0", "EX foo", 1, 0, 1},
      {"d0 and then an unknown", "0 0 d0 foo", 0, 1, 1},
      {"unknown and then d1", "foo 0 0 0 0 0 0 d1", 1, 0, 1},
      {"inline image bytes read as words", "BI /W 1 /H 1 /BPC 8 /CS /G ID xyz EI", 1, 0, 1},
      {"marked content is accepted", "/Tag BMC EMC /P << /MCID 0 >> BDC EMC /X MP /X << >> DP", 0, 0, 0},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    recorder_run run(page_pdf(c.content));
    ASSERT_EQ(run.run(), 0);
    EXPECT_EQ(run.count(6035), c.unknown_6035);
    EXPECT_EQ(run.count(6034), c.unsupported_6034);
    // The closing message follows any warning in the list, and only once. Where BX silences the
    // unknown words, it stays away as well.
    EXPECT_EQ(run.count(6037), c.closing_6037);
    ASSERT_EQ(run.recorder->recorded_count(), 1);
    // The page is recorded even when its operators were not understood, with no entries in it.
    EXPECT_EQ(run.page().entry_count(), 0);
  }
  // The message texts, with the page index; a form's list (page -1) closes
  // with 6044 and names no page.
  recorder_run run(pages_pdf({"0 0 m", "0 0 d0"}));
  ASSERT_EQ(run.run(), 0);
  const auto texts = run.messages();
  EXPECT_NE(std::find(texts.begin(), texts.end(), "Encountered unsupported rendering operator \"d0\" on page 1."),
            texts.end());
  EXPECT_NE(std::find(texts.begin(), texts.end(),
                      "Errors or warnings encountered on page 1.  Page display may not be accurate."),
            texts.end());
  pdfstr_to_cmds form;
  iStream bytes;
  const std::string words = "foo";
  bytes.set_silent();
  // The words are kept in a named string so that their bytes are still there when load reads them
  // through the stream.
  bytes.give_pointer(words.data(), int(words.size()));
  form.input = &bytes;
  // The input has to be set before load, which reads the words that process_command_stream then
  // works through.
  form.load();
  EXPECT_EQ(run.recorder->process_command_stream(&form, -1), 0);
  EXPECT_EQ(run.count(6044), 1);
  // The log still holds the messages of the run above, where the only warning was 6034. The form's
  // foo adds no 6035, since that text names a page and a list with page -1 has none.
  EXPECT_EQ(run.count(6035), 0);
}

TEST(PdfInterpreter, EscapeCancels) {
  recorder_run run(pages_pdf({"0 0 m 10 10 l S", "0 0 m 10 10 l S"}));
  platform::set_key_down(27, true);
  // The result is stored so that the key can be released before anything is checked. The key state
  // lies outside the recorder, and a key left down would cancel the runs of later tests.
  const int result = run.run();
  platform::set_key_down(27, false);
  EXPECT_EQ(result, ERROR_CANCEL);
  // Escape is already down when the run starts, so not even the first of the two pages is
  // recorded.
  EXPECT_EQ(run.recorder->recorded_count(), 0);
}

TEST(PdfInterpreter, MessageTextsAsLogged) {
  // The dictionary is left open on purpose: each use adds its own Contents and the closing
  // brackets.
  const std::string page_with = "<< /Type /Page /Parent 2 0 R /MediaBox [0 0 9 9] /Resources << >> ";
  struct {
    const char* name;
    std::string bytes;
    const char* text;
  } cases[] = {
      {"6014", build_pdf({"<< /Type /Pages /Kids [] /Count 0 >>"}, "/Root 7 0 R"),
       "PDF does not contain root document object."},
      {"6015", build_pdf({"<< /Type /Catalog >>"}, "/Root 1 0 R"), "PDF does not contain page tree object."},
      {"6016",
       build_pdf({"<< /Type /Catalog /Pages 2 0 R >>", "<< /Type /Pages /Kids [3 0 R 4 0 R] /Count 1 >>",
                  "<< /Type /Outlines >>", page_with + "/Contents 5 0 R >>", interpreter_stream_object("")},
                 "/Root 1 0 R"),
       "Could not read page object."},
      {"6017",
       build_pdf({"<< /Type /Catalog /Pages 2 0 R >>", "<< /Type /Pages /Kids [3 0 R] /Count 1 >>",
                  "<< /Type /Page /Parent 2 0 R /Resources << >> >>"},
                 "/Root 1 0 R"),
       "Page 0 has no contents or resources."},
      {"6031",
       build_pdf({"<< /Type /Catalog /Pages 2 0 R >>", "<< /Type /Pages /Kids [3 0 R] /Count 1 >>",
                  "<< /Type /Page /Parent 2 0 R /Resources << >> /Contents 4 0 R >>", interpreter_stream_object("")},
                 "/Root 1 0 R"),
       "Page 0 has no media information.  Assuming Portrait Letter (8.5in x 11in)"},
      {"6032",
       build_pdf({"<< /Type /Catalog /Pages 2 0 R >>", "<< /Type /Pages /Kids [3 0 R] /Count 1 >>",
                  page_with + "/Contents [4 0 R 1] >>", interpreter_stream_object("")},
                 "/Root 1 0 R"),
       "The content for page 0 has non-stream objects in stream array.  Skipping invalid items."},
      {"6033",
       build_pdf({"<< /Type /Catalog /Pages 2 0 R >>", "<< /Type /Pages /Kids [3 0 R] /Count 1 >>",
                  page_with + "/Contents 4 0 R >>", interpreter_stream_object("this is no zlib data", "/Filter /FlateDecode")},
                 "/Root 1 0 R"),
       "The content for page 0 has a unsupported data stream.  Skipping unsupported items."},
      {"6034", page_pdf("0 0 d0"), "Encountered unsupported rendering operator \"d0\" on page 0."},
      {"6035", page_pdf("foo"), "Unknown operator encountered on page 0."},
      {"6036", page_pdf("Q"), "Could not process operator \"Q\" on page 0 - 0x81000000."},
      {"6037", page_pdf("foo"), "Errors or warnings encountered on page 0.  Page display may not be accurate."},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    recorder_run run(c.bytes);
    // The result is ignored because the 6014 and 6015 documents end in an error while the others
    // succeed; only the log matters here.
    run.run();
    // logged compares whole messages, so the double spaces between sentences and the digits of the
    // code count too.
    EXPECT_TRUE(run.logged(c.text));
  }
  // 6044 closes a form's list, which names no page.
  recorder_run run(page_pdf(""));
  // The empty page logs no warning of its own; the run only readies the recorder that the form's
  // list is then given to.
  ASSERT_EQ(run.run(), 0);
  pdfstr_to_cmds form;
  iStream bytes;
  const std::string words = "bar";
  bytes.set_silent();
  bytes.give_pointer(words.data(), int(words.size()));
  form.input = &bytes;
  form.load();
  run.recorder->process_command_stream(&form, -1);
  EXPECT_TRUE(run.logged("Errors or warnings encountered while rendering Form XObject.  Page display may not be "
                         "accurate."));
}

TEST(PdfInterpreter, EscapeDuringAPageLosesThatPage) {
  recorder_run run(pages_pdf({"0 0 m 10 10 l S"}));
  // Mode 1 builds the page list without interpreting any page, which lets process_page be called
  // directly below.
  ASSERT_EQ(run.run(1), 0);
  platform::set_key_down(27, true);
  const int result = run.recorder->process_page(0);
  platform::set_key_down(27, false);
  EXPECT_EQ(result, ERROR_CANCEL);
  EXPECT_EQ(run.recorder->recorded_count(), 0);
  // The cancelled call leaves nothing behind that blocks the page: with the key up, the same page
  // is processed again and recorded once.
  EXPECT_EQ(run.recorder->process_page(0), 0);
  EXPECT_EQ(run.recorder->recorded_count(), 1);
}
