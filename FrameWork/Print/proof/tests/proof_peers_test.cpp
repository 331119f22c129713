// The Clorox 10-K as a proof, checked by the peers: its 61 rules with
// page-break-after give 62 pages and 61 page headers; tidy finds no kind of
// error in the proof that the source lacks, and html5lib parses it; the
// data URIs of embedded images decode to the files (base64 -d and cmp);
// chromium prints a proof whose pages each fit a sheet on as many sheets
// as the proof counts (pdfinfo).
#include "FrameWork/Print/proof/tests/proof_fixture.h"

#include <cstring>
#include <memory>
#include <set>
#include <vector>

namespace {

const char TEN_K[] = CADREL_TEST_DATA "/ixbrl/clorox-2022-10-K/clx-20220630_d2.htm";

// The kinds of tidy's errors ("line 1 column 2 - Error: <x> is not ...").
std::set<std::string> error_kinds(const std::string& report) {
  // A set folds repeats together, so the caller can compare two reports by membership however
  // often each complaint occurs.
  std::set<std::string> kinds;
  std::istringstream lines(report);
  for (std::string line; std::getline(lines, line);) {
    const size_t at = line.find("Error: ");
    if (at == std::string::npos) continue;
    std::string kind = line.substr(at + 7);
    // The element or attribute named varies; the kind is the rest.
    const size_t close = kind.find('>');
    // Dropping the tag leaves " is not allowed", so the same complaint about two elements is one
    // kind. Indexing [0] is valid even when nothing follows "Error: ", because an empty
    // std::string yields a null character there.
    if (kind[0] == '<' && close != std::string::npos) kind = kind.substr(close + 1);
    kinds.insert(kind);
  }
  return kinds;
}

class ProofPeers : public ProofTest {
 protected:
  std::string tidy_errors(const std::string& path) {
    const std::string report = folder + "/tidy.txt";
    // The exit status is ignored because tidy also exits non-zero when it merely finds warnings or
    // errors. Its messages go to stderr, hence the 2>&1. Each call overwrites the same report
    // file, which is why the text is returned and not the path.
    shell("tidy -q -e '" + path + "' > '" + report + "' 2>&1");
    return read_file(report);
  }
};

TEST_F(ProofPeers, TheTenKProof) {
  // An unreadable source document fails the test, while a missing tidy only skips it.
  ASSERT_EQ(shell("test -r '" + std::string(TEN_K) + "'"), 0) << TEN_K << " is not readable";
  if (shell("command -v tidy > /dev/null") != 0) GTEST_SKIP() << "tidy is not installed";
  auto doc = std::make_unique<mapped_data>();
  ASSERT_EQ(doc->map_file(TEN_K, MD_MAP_SILENT | MD_MAP_READ_ONLY), 0);
  doc->file_type = 11041;
  proof run;
  run.options = PRF_ADD_PAGE_HEADER | PRF_ADD_FILE_HEADER | PRF_ADD_IXBRL_MARKERS;
  // The words "page-header " occur once in each header, so counting them in the output counts the
  // headers.
  run.page_header_template = "<TABLE WIDTH=\"100%\"><TR><TD>page-header {Page} of {TotalPages}</TD></TR></TABLE>";
  open_output(&run);
  ASSERT_EQ(run.proof_file(doc.get()), 0);
  // wrap_up has to run while the output is still open, since it writes the totals into it; "62 of
  // 62" below depends on that.
  ASSERT_EQ(run.wrap_up(), 0);
  const std::string out = close_output(&run);
  EXPECT_EQ(run.file_pages, 62);
  size_t headers = 0;
  for (size_t at = out.find("page-header "); at != std::string::npos; at = out.find("page-header ", at + 1)) ++headers;
  EXPECT_EQ(headers, 61u);
  // With 61 headers for 62 pages and one of them numbered 62, the page that goes without a header
  // is an earlier one, not the last.
  EXPECT_NE(out.find("page-header 62 of 62"), std::string::npos);

  const std::set<std::string> source = error_kinds(tidy_errors(TEN_K));
  // The comparison goes one way: a kind that only the source has is fine, a kind that only the
  // proof has fails.
  for (const std::string& kind : error_kinds(tidy_errors(output)))
    EXPECT_TRUE(source.count(kind)) << "tidy: a new kind of error: " << kind;
  // Unlike tidy, a missing html5lib drops just this check and the test still passes.
  if (shell("/usr/bin/python3 -c 'import html5lib' 2> /dev/null") == 0) {
    // html5lib's default parser recovers from bad markup, so status 0 shows that it gets through
    // the proof, not that the markup is valid. The path travels as sys.argv[1] and needs no
    // quoting inside the Python text.
    EXPECT_EQ(shell("/usr/bin/python3 -c 'import html5lib,sys; html5lib.parse(open(sys.argv[1], \"rb\"))' '" + output +
                      "'"),
                0);
  }
}

TEST_F(ProofPeers, EmbeddedImagesDecodeToTheirFiles) {
  if (shell("command -v base64 > /dev/null && command -v cmp > /dev/null") != 0) GTEST_SKIP() << "no base64";
  std::string bytes;
  // Since 37 is odd, i * 37 modulo 256 passes through all 256 byte values in every 256 steps, null
  // and high bytes included. The 3000 bytes divide by 3 and so encode without padding.
  for (int i = 0; i < 3000; ++i) bytes += static_cast<char>((i * 37) & 0xFF);
  write_file("photo.jpg", bytes);
  // These 41 bytes leave a remainder of 2 after division by 3, so this image covers base64 that
  // ends in padding.
  write_file("chart.svg", "<svg xmlns=\"http://www.w3.org/2000/svg\"/>");
  auto doc = document("page.htm", "<body><img src=\"photo.jpg\"><img src=\"chart.svg\"></body>", 6401);
  proof run;
  run.options = PRF_EMBED_IMAGES;
  open_output(&run);
  ASSERT_EQ(run.proof_html(doc.get()), 0);
  const std::string out = close_output(&run);
  const struct {
    const char* file;
    const char* prefix;
  } images[] = {{"photo.jpg", "data:image/jpeg;base64,"}, {"chart.svg", "data:image/svg;base64,"}};
  for (const auto& image : images) {
    const size_t at = out.find(image.prefix);
    ASSERT_NE(at, std::string::npos) << image.file;
    const size_t start = at + std::strlen(image.prefix);
    // The data runs up to the quote that closes the attribute; the base64 alphabet has no quote,
    // so the first one found is the right one.
    const std::string encoded = out.substr(start, out.find('"', start) - start);
    write_file("encoded.txt", encoded);
    // Joining with && makes a failed decode count as a failure too, not just a difference in the
    // bytes.
    EXPECT_EQ(shell("base64 -d '" + folder + "/encoded.txt' > '" + folder + "/decoded' && cmp -s '" + folder +
                    "/decoded' '" + folder + "/" + image.file + "'"),
              0)
        << image.file;
  }
}

TEST_F(ProofPeers, ChromiumPrintsAsManySheetsAsTheProofCounts) {
  if (shell("command -v chromium > /dev/null && command -v pdfinfo > /dev/null") != 0)
    GTEST_SKIP() << "chromium or pdfinfo is not installed";
  // Four short pages of text and a project of two files: each page fits a sheet.
  const struct {
    // The expected pages are the files plus their <PAGE> breaks: one file with three breaks gives
    // 4, two files with one break give 3.
    std::vector<std::string> files;
    int pages;
  } cases[] = {
      {{"one\r\n<PAGE>\r\ntwo\r\n<PAGE>\r\nthree\r\n<PAGE>\r\nfour"}, 4},
      {{"alpha\r\n<PAGE>\r\nbeta", "gamma"}, 3},
  };
  for (const auto& c : cases) {
    current_parameters current("NoQuery: true; AddPageHeader: true; PageHeader: .");
    std::vector<std::unique_ptr<mapped_data>> docs;
    for (size_t i = 0; i < c.files.size(); ++i)
      docs.push_back(document("story" + std::to_string(i) + ".txt", c.files[i], 6162));
    proof run;
    run.page_header_template = nullptr;
    ASSERT_EQ(run.use_default_outfile(docs[0]->get_filename()), 0);
    run.load_menu_function_parameter(nullptr);
    // Assigned after the parameters are loaded, so this template stands whatever the load did with
    // the PageHeader value.
    run.page_header_template = "<P>Page {ProofPage} of {TotalProofPages}</P>";
    const bool project = c.files.size() > 1;
    ASSERT_EQ(run.run_options(nullptr, nullptr, project ? 1 : 0), 0);
    // A project needs its opening written after the options are settled and before its first
    // document.
    if (project) {
      ASSERT_EQ(run.start_project_proof(), 0);
    }
    for (auto& doc : docs) ASSERT_EQ(run.proof_file(doc.get()), 0);
    ASSERT_EQ(run.wrap_up(), 0);
    const std::string html = read_file(run.destination);
    // The total is filled in place with its filler comment behind the digits, so "Page 4 of 4" is
    // still unbroken text in the HTML.
    const std::string last = "Page " + std::to_string(c.pages) + " of " + std::to_string(c.pages);
    EXPECT_NE(html.find(last), std::string::npos) << html.substr(0, 2000);
    const std::string pdf = folder + "/printed.pdf";
    // Both cases print to the same path; without the removal, a print that wrote nothing could
    // pass on the previous case's PDF.
    std::remove(pdf.c_str());
    // The home and profile folders lie in the test's own folder, so the user's browser profile
    // plays no part. If timeout ends a hanging browser, the status is non-zero and the assertion
    // below fails.
    const int printed = shell("HOME='" + folder + "' timeout 120 chromium --headless --no-sandbox --disable-gpu "
                              "--no-pdf-header-footer --user-data-dir='" + folder + "/chromium' --print-to-pdf='" +
                              pdf + "' 'file://" + std::string(run.destination) + "' > '" + folder +
                              "/chromium.txt' 2>&1");
    ASSERT_EQ(printed, 0) << read_file(folder + "/chromium.txt");
    shell("pdfinfo '" + pdf + "' > '" + folder + "/pdfinfo.txt' 2>&1");
    const std::string info = read_file(folder + "/pdfinfo.txt");
    const size_t at = info.find("Pages:");
    ASSERT_NE(at, std::string::npos) << info;
    // The 6 skips "Pages:", and atoi skips the blanks before the number.
    EXPECT_EQ(std::atoi(info.c_str() + at + 6), c.pages) << info;
  }
}

}  // namespace
