// Loading whole files: the header, classic tables and trailers, revisions,
// cross-reference streams and object streams, against qpdf where qpdf can
// make or read the file.
#include <gtest/gtest.h>

#include <cstdarg>
#include <cstring>

#include "FrameWork/Support/core/result_codes.h"
#include "FrameWork/Support/ui/progress.h"
#include "FrameWork/Translate/pdf/tests/pdf_test_support.h"

namespace {

// Appends an incremental update to a file: the bodies replace or add the
// numbered objects, with a section whose Prev is the previous section.
std::string append_update(const std::string& file, const std::vector<std::pair<int, std::string>>& bodies,
                          const std::string& trailer_inside, int prev_override = -1) {
  // The last startxref is the one that counts, so an update can itself be updated again. The input
  // must hold one: the number is read 10 characters on, past the nine letters and one line end.
  const size_t at = file.rfind("startxref");
  const int previous = std::atoi(file.c_str() + at + 10);
  std::string out = file;
  std::vector<std::pair<int, size_t>> offsets;
  for (const auto& [number, body] : bodies) {
    // The offset is taken before the body is appended, so it points at the first digit of the
    // object's number, where a table entry has to point.
    offsets.emplace_back(number, out.size());
    out += std::to_string(number) + " 0 obj\n" + body + "\nendobj\n";
  }
  const size_t xref = out.size();
  out += "xref\n";
  // Each object gets a subsection of its own with a count of 1, so the numbers passed in need be
  // neither consecutive nor sorted. The entry is 20 bytes long, as classic tables require: 10
  // digits, a space, 5 digits, a space, the letter, a space and a newline.
  for (const auto& [number, offset] : offsets) {
    char line[64];
    std::snprintf(line, sizeof(line), "%d 1\n%010zu 00000 n \n", number, offset);
    out += line;
  }
  // Any override from 0 up replaces the real previous offset. Zero counts as an override, which
  // lets a test write "/Prev 0" as a mark to find and replace later.
  out += "trailer\n<< " + trailer_inside + " /Prev " +
         std::to_string(prev_override >= 0 ? prev_override : previous) + " >>\nstartxref\n" + std::to_string(xref) +
         "\n%%EOF\n";
  return out;
}

// The file rewritten by qpdf with the given options.
std::string through_qpdf(const std::string& name, const std::string& input, const std::string& options) {
  // The name picks both scratch files, so calls with different names do not overwrite each other.
  // The result stays on disk as name.pdf, and QpdfFixturesMatchQpdf hands that path to the
  // comparison script.
  const std::string in = scratch_path(name + "_in.pdf"), out = scratch_path(name + ".pdf");
  write_file(in, input);
  std::system(("qpdf " + options + " " + in + " " + out + " 2>/dev/null").c_str());
  return read_file(out);
}

}  // namespace

TEST(PdfLoad, MinimalFileLoadsAndResolves) {
  pdf_fixture f(minimal_pdf());
  ASSERT_EQ(f.load(), 0);
  // Comparing the masked flags with both bits makes the check fail if just one of them is set.
  EXPECT_EQ(f.store.flags & (PDF_HEADER_SEEN | PDF_TRAILER_READ), PDF_HEADER_SEEN | PDF_TRAILER_READ);
  EXPECT_EQ(f.store.trailer.root_number, 1);
  // Size is one more than the highest object number: objects 1 to 4 and the free entry 0 make 5.
  EXPECT_EQ(f.store.trailer.size, 5);
  const int catalog = f.find(1);
  // find gives an index into the store's table, not an object number. Index 0 is the answer for an
  // object that was not found, so a real hit must be above 0.
  ASSERT_GT(catalog, 0);
  int pages = 0;
  ASSERT_EQ(f.store.find_name_in_dictionary(catalog, "Pages", &pages, PDF_DICTIONARY), 0);
  // The index found under Pages belongs to the record of object 2 itself, so the reference in the
  // catalog has already been followed by the time it is looked up.
  EXPECT_EQ(view(f.store, pages).number, 2);
  EXPECT_EQ(f.decoded(f.find(4)), "BT ET q Q\n\n");
  // A reference no section lists and no definition carries finds entry 0.
  EXPECT_EQ(f.find(99), 0);
}

TEST(PdfLoad, RefusalsOfTheFileShape) {
  const std::string good = minimal_pdf();
  std::string no_eof = good.substr(0, good.rfind("%%EOF"));
  std::string no_startxref = good;
  // The misspelt keyword has the same nine letters' width, so every offset in the file still holds
  // and the keyword is the only thing wrong.
  no_startxref.replace(good.rfind("startxref"), 9, "startxrex");
  std::string short_entry = good;
  // Ten digits become nine, which makes the first entry one byte short. The bytes behind it move,
  // but the table's own start does not, so startxref still leads to the table and the entry itself
  // is what gets refused.
  short_entry.replace(short_entry.find("0000000000 65535 f"), 10, "000000000");
  struct {
    const char* name;
    std::string bytes;
    int result;
    std::vector<int> messages;
  } cases[] = {
      {"no end-of-file marker", no_eof, ERROR_SYNTAX, {6001, 6002}},
      {"no header", good.substr(good.find('\n') + 1), ERROR_SYNTAX, {}},
      {"no startxref", no_startxref, ERROR_SYNTAX, {}},
      {"first entry not 10 characters", short_entry, ERROR_SYNTAX, {6002}},
      {"empty", "", ERROR_SYNTAX, {}},
  };
  for (auto& c : cases) {
    pdf_fixture f(c.bytes);
    EXPECT_EQ(f.load(), c.result) << c.name;
    // Only the listed messages are counted, each exactly once. An empty list makes no claim about
    // what the load reports.
    for (int id : c.messages) EXPECT_EQ(f.count_messages(id), 1) << c.name << " " << id;
  }
}

TEST(PdfLoad, BadOffsetsEndTheLoadQuietly) {
  std::string bytes = minimal_pdf();
  // An entry far past the end of the file.
  const size_t entry = bytes.find(" 00000 n ");
  // The search text starts right after an offset, so the ten digits to replace lie just before it.
  // The free entry ends in "65535 f" and cannot match, so an entry in use is changed. Ten digits
  // replace ten, which keeps the table's layout.
  bytes.replace(entry - 10, 10, "0999999999");
  pdf_fixture beyond(bytes);
  EXPECT_EQ(beyond.load(), ERROR_SYNTAX);
  // A startxref past the end.
  std::string far = minimal_pdf();
  const size_t at = far.rfind("startxref\n") + 10;
  // The digits between the keyword's line and the next newline are swapped for a number far larger
  // than the file. Nothing that an offset refers to lies behind them, so the change of length does
  // no harm.
  far.replace(at, far.find('\n', at) - at, "99999999");
  pdf_fixture past(far);
  EXPECT_EQ(past.load(), ERROR_SYNTAX);
  EXPECT_EQ(past.count_messages(6005), 1);
}

TEST(PdfLoad, TruncatedFilesNeverCrash) {
  const std::string good = through_qpdf("truncate", minimal_pdf(), "--object-streams=generate");
  // Without qpdf's output the plain file is cut instead, so the test still runs, though then over
  // a classic table and not over object streams.
  const std::string source = good.empty() ? minimal_pdf() : good;
  // The loop stops below the full size, so each input lacks at least one byte. It starts at 0, the
  // empty file. Steps of 7 keep the number of loads down while still landing inside tokens,
  // numbers and stream data.
  for (size_t cut = 0; cut < source.size(); cut += 7) {
    pdf_fixture f(source.substr(0, cut));
    const int result = f.load();
    // A cut file may load or be refused, as either is a fair answer; a positive result is neither
    // success nor an error code.
    EXPECT_TRUE(result <= 0) << cut;
  }
}

TEST(PdfLoad, NewestRevisionWins) {
  const std::string first = minimal_pdf();
  const std::string updated =
      append_update(first, {{4, "<< /Length 7 >>\nstream\nrevised\nendstream"}}, "/Size 5 /Root 1 0 R");
  pdf_fixture f(updated);
  ASSERT_EQ(f.load(), 0);
  EXPECT_EQ(f.decoded(f.find(4)), "revised");
  // The page's reference to 4 0 R resolves to the newer definition too.
  const int page = f.find(3);
  int contents = 0;
  ASSERT_EQ(f.store.find_name_in_dictionary(page, "Contents", &contents), 0);
  // Equal indexes mean the page and a direct lookup share one record. A reference bound to the
  // older definition would give a different index even if both could be read.
  EXPECT_EQ(contents, f.find(4));
  // Both trailers are kept, one for each section, which shows that Prev was followed and not just
  // the newest section read.
  ASSERT_EQ(f.store.trailer_table.acd.index_used[0], 2);
  // The checks above need no qpdf and have run by now; the skip leaves out only the comparison
  // with qpdf's own reading.
  if (!have_qpdf()) GTEST_SKIP() << "qpdf is not installed";
  write_file(scratch_path("updated.pdf"), updated);
  EXPECT_EQ(peer::output("qpdf --show-object=4 --filtered-stream-data " + scratch_path("updated.pdf")), "revised");
}

TEST(PdfLoad, CircularPrevChainsEnd) {
  const std::string first = minimal_pdf();
  // Prev names the update's own section.
  std::string self = append_update(first, {{4, "<< /Length 3 >>\nstream\nnew\nendstream"}}, "/Size 5 /Root 1 0 R", 0);
  // The leading newline in the search matters, because "startxref" followed by a newline also ends
  // in "xref" and would be found first from the back. Adding 1 steps over that newline to the
  // keyword.
  const size_t xref = self.rfind("\nxref\n") + 1;
  // The new number is longer than the 0 it replaces, but it stands in the trailer, behind the
  // objects and the table, so the offsets already written stay right.
  self.replace(self.rfind("/Prev 0"), 7, "/Prev " + std::to_string(xref));
  pdf_fixture f(self);
  ASSERT_EQ(f.load(), 0);
  // One message means the chain was left at the first repeat; the load still succeeds with what it
  // had read.
  EXPECT_EQ(f.count_messages(6020), 1);
  EXPECT_EQ(f.decoded(f.find(4)), "new");

  // Two sections naming each other: the first trailer's Prev is written
  // over a placeholder of the same width.
  const std::string base = build_pdf({"<< /Type /Catalog /Pages 2 0 R >>", "<< /Type /Pages /Kids [] /Count 0 >>",
                                      "<< /Type /Page >>", "<< /Length 3 >>\nstream\nold\nendstream"},
                                     "/Root 1 0 R /Prev 0000000000");
  std::string loop = append_update(base, {{4, "<< /Length 3 >>\nstream\ntwo\nendstream"}}, "/Size 5 /Root 1 0 R");
  char second[16];
  std::snprintf(second, sizeof(second), "%010zu", loop.rfind("\nxref\n") + 1);
  // The first match is the older trailer, since the update is appended behind it. Adding 6 skips
  // "/Prev " and the space, and exactly ten digits are overwritten, so the offsets in both
  // sections stay valid.
  loop.replace(loop.find("/Prev 0000000000") + 6, 10, second);
  pdf_fixture g(loop);
  EXPECT_EQ(g.load(), 0);
  EXPECT_EQ(g.count_messages(6020), 1);
  EXPECT_EQ(g.decoded(g.find(4)), "two");
}

TEST(PdfLoad, TrailerMessages) {
  pdf_fixture extra(build_pdf({"<< /Type /Catalog >>"}, "/Root 1 0 R /DocChecksum /ABC /Other 3"));
  ASSERT_EQ(extra.load(), 0);
  // The message comes once for each unknown key, here DocChecksum and Other.
  EXPECT_EQ(extra.count_messages(6042), 2);

  pdf_fixture bad_root(build_pdf({"<< /Type /Catalog >>"}, "/Root 1 0 Q"));
  // A Root that is not a proper reference is reported but does not fail the load, unlike the
  // trailer below that is no dictionary at all.
  ASSERT_EQ(bad_root.load(), 0);
  EXPECT_EQ(bad_root.count_messages(6004), 1);

  std::string not_dictionary = minimal_pdf();
  // Both strings are 10 characters long, so the startxref offset and everything after the
  // trailer's opening stay in place.
  not_dictionary.replace(not_dictionary.find("trailer\n<<"), 10, "trailer\n[ ");
  pdf_fixture f(not_dictionary);
  EXPECT_EQ(f.load(), ERROR_SYNTAX);
  EXPECT_EQ(f.count_messages(6003), 1);
}

namespace {

// A file whose cross-reference data is a stream with the given W, Index and
// entries (raw bytes, no filter); object 1 is the catalog.
std::string xref_stream_pdf(const std::string& widths, const std::string& index, const std::string& entries,
                            const std::string& extra = "", const std::string& version = "1.5") {
  // With a three-character version this line is 9 bytes long, so object 1 starts at offset 9. The
  // entries in the tests below rely on that number.
  std::string out = "%PDF-" + version + "\n";
  out += "1 0 obj\n<< /Type /Catalog >>\nendobj\n%";
  // The stream itself lies at offset 291.
  out.resize(290, ' ');
  out += "\n";
  const size_t xref = out.size();
  out += "2 0 obj\n<< /Type /XRef /Size 3 /Root 1 0 R /W " + widths + (index.empty() ? "" : " /Index " + index) +
         extra + " /Length " + std::to_string(entries.size()) + " >>\nstream\n" + entries + "\nendstream\nendobj\n";
  out += "startxref\n" + std::to_string(xref) + "\n%%EOF\n";
  return out;
}

}  // namespace

TEST(PdfLoad, CrossReferenceStreamFields) {
  // W [1 2 1]: type, a two-byte offset and a generation.
  const std::string entries = std::string("\x00\x00\x00\xff", 4) + std::string("\x01\x00\x09\x00", 4) +
                              std::string("\x01\x01\x23\x00", 4);
  pdf_fixture f(xref_stream_pdf("[1 2 1]", "", entries));
  ASSERT_EQ(f.load(), 0);
  // With no Index the entries run from 0 up to Size, so the 12 bytes give objects 0, 1 and 2.
  ASSERT_EQ(f.store.xref_count(), 3);
  EXPECT_EQ(f.store.iobj(0)->free, 1);
  EXPECT_EQ(f.store.iobj(1)->offset, 9);
  EXPECT_EQ(f.store.iobj(2)->offset, 291);
  EXPECT_EQ(f.store.trailer.root_number, 1);
  EXPECT_GT(f.find(1), 0);

  // W [0 2 0]: every entry in use, generation 0.
  pdf_fixture g(xref_stream_pdf("[0 2 0]", "[1 1]", std::string("\x00\x09", 2)));
  ASSERT_EQ(g.load(), 0);
  ASSERT_EQ(g.store.xref_count(), 1);
  // Index [1 1] means one entry starting at object 1. It lands in slot 0, so a slot in this table
  // is not the object's number.
  EXPECT_EQ(g.store.iobj(0)->number, 1);
  EXPECT_EQ(g.store.iobj(0)->offset, 9);
  EXPECT_GT(g.find(1), 0);
}

TEST(PdfLoad, CrossReferenceStreamLimits) {
  const std::string one = std::string("\x01\x00\x09\x00", 4);
  // The entry counts show where reading stops. An Index asking for 100000000 entries over 4 bytes
  // of data yields the 1 entry that is there, the unpaired 5 of an odd Index adds none, and a
  // missing third width still lets a 3-byte entry be read. Widths that are all zero, negative or 8
  // bytes wide yield no entries.
  struct {
    const char* name;
    std::string widths, index, entries, extra;
    int result;
    int entries_read;
  } cases[] = {
      {"Index longer than the data", "[1 2 1]", "[1 100000000]", one, "", 0, 1},
      {"odd Index", "[1 2 1]", "[1 1 5]", one, "", 0, 1},
      {"short W", "[1 2]", "[1 1]", std::string("\x01\x00\x09", 3), "", 0, 1},
      {"zero W", "[0 0 0]", "[1 1]", one, "", 0, 0},
      {"wide field", "[1 8 1]", "[1 1]", std::string(10, '\x01'), "", 0, 0},
      {"negative W", "[1 -2 1]", "[1 1]", one, "", 0, 0},
      {"unknown type", "[1 2 1]", "[1 1]", std::string("\x07\x00\x09\x00", 4), "", ERROR_SYNTAX, 0},
      {"Prev to itself", "[1 2 1]", "[1 1]", one, " /Prev 9", 0, 1},
  };
  for (auto& c : cases) {
    std::string bytes = xref_stream_pdf(c.widths, c.index, c.entries, c.extra);
    if (std::string(c.name) == "Prev to itself") {
      const size_t at = bytes.find("2 0 obj");
      // The 9 in the table is a placeholder. The real offset of the stream is known only once the
      // file is built, and writing it inside the dictionary does not move the object's start.
      bytes.replace(bytes.find("/Prev 9"), 7, "/Prev " + std::to_string(at));
    }
    pdf_fixture f(bytes);
    const int result = f.load();
    // The return value is compared only for cases that list 0. The unknown type is judged by its
    // entry count here and by message 6018 below.
    if (c.result == 0) {
      EXPECT_EQ(result, 0) << c.name;
    }
    EXPECT_EQ(f.store.xref_count(), c.entries_read) << c.name;
  }
  pdf_fixture unknown(xref_stream_pdf("[1 2 1]", "[1 1]", std::string("\x07\x00\x09\x00", 4)));
  unknown.load();
  EXPECT_EQ(unknown.count_messages(6018), 1);
  pdf_fixture old(xref_stream_pdf("[1 2 1]", "[1 1]", one, "", "1.4"));
  // A cross-reference stream under a 1.4 header is read all the same and only reported.
  EXPECT_EQ(old.load(), 0);
  EXPECT_EQ(old.count_messages(6045), 1);
  // This fixture is never loaded. It just holds the bytes while the W key is renamed at the same
  // width, and a second fixture loads the result.
  pdf_fixture no_w(xref_stream_pdf("[1 2 1]", "[1 1]", one));
  no_w.data.replace(no_w.data.find("/W [1 2 1]"), 10, "/Q [1 2 1]");
  pdf_fixture missing(no_w.data);
  EXPECT_EQ(missing.load(), ERROR_SYNTAX);
  EXPECT_EQ(missing.count_messages(6012), 1);
}

TEST(PdfLoad, QpdfFixturesMatchQpdf) {
  if (!have_qpdf()) GTEST_SKIP() << "qpdf is not installed";
  // The second page differs from the first on purpose: it has no MediaBox, an array for Contents
  // that shares stream 4 with the first page, and a dictionary written directly inside Annots.
  const std::string source = build_pdf(
      {"<< /Type /Catalog /Pages 2 0 R >>", "<< /Type /Pages /Kids [3 0 R 5 0 R] /Count 2 >>",
       "<< /Type /Page /Parent 2 0 R /MediaBox [0 0 612 792] /Contents 4 0 R >>",
       "<< /Length 44 >>\nstream\nBT /F1 12 Tf 72 712 Td (Hello, world) Tj ET\nendstream",
       "<< /Type /Page /Parent 2 0 R /Contents [4 0 R 6 0 R] /Annots [<< /T (x) >>] >>",
       "<< /Length 8 >>\nstream\nq 1 0 0 \nendstream"},
      "/Root 1 0 R /Info << /Title (A title) >>");
  struct {
    const char* name;
    const char* options;
  } cases[] = {
      {"plain", "--compress-streams=n"},
      {"compressed", "--compress-streams=y"},
      {"object_streams", "--object-streams=generate"},
      {"object_streams_uncompressed", "--object-streams=generate --compress-streams=n"},
      {"linearized", "--linearize"},
      {"preserved", "--object-streams=preserve --stream-data=compress"},
  };
  for (const auto& c : cases) {
    const std::string bytes = through_qpdf(c.name, source, c.options);
    ASSERT_FALSE(bytes.empty()) << c.name;
    // Every stream qpdf decodes, and the cross-reference entries.
    const std::string path = scratch_path(std::string(c.name) + ".pdf");
    int status = 0;
    // The script compares the peer program's reading of the file with qpdf's. Its exit status
    // decides the check, and its output is shown only on failure.
    const std::string report = peer::output(std::string("python3 ") + CADREL_PDF_COMPARE + " " + CADREL_PDF_PEER +
                                               " " + path,
                                           &status);
    EXPECT_EQ(status, 0) << c.name << "\n" << report;
    pdf_fixture f(bytes);
    ASSERT_EQ(f.load(), 0) << c.name;
  }
}

TEST(PdfLoad, ObjectStreamsResolveByTheirContainer) {
  if (!have_qpdf()) GTEST_SKIP() << "qpdf is not installed";
  const std::string bytes = through_qpdf("container", minimal_pdf(), "--object-streams=generate");
  pdf_fixture f(bytes);
  ASSERT_EQ(f.load(), 0);
  int pages = 0;
  ASSERT_EQ(f.store.find_name_in_dictionary(f.find(f.store.trailer.root_number), "Pages", &pages, PDF_DICTIONARY), 0);
  // A nonzero container means the object came out of an object stream, so the test cannot pass on
  // a file where qpdf left the page tree as ordinary objects.
  EXPECT_NE(view(f.store, pages).container, 0);
  int count = 0;
  ASSERT_EQ(f.store.find_name_in_dictionary(pages, "Count", &count, PDF_INTEGER), 0);
  EXPECT_EQ(view(f.store, count).integer, 1);
}

TEST(PdfLoad, ObjectStreamLimits) {
  // An object stream of two objects, with its N and First varied.
  const std::string contents = "3 0 4 4 (a) (b)";
  auto file = [&](const std::string& dictionary) {
    return build_pdf({"<< /Type /Catalog >>", "<< " + dictionary + " /Length " +
                                                   std::to_string(contents.size()) + " >>\nstream\n" + contents +
                                                   "\nendstream"},
                     "/Root 1 0 R");
  };
  struct {
    const char* name;
    std::string dictionary;
    bool unpacked;
    int messages_6012;
  } cases[] = {
      {"good", "/Type /ObjStm /N 2 /First 8", true, 0},
      {"no First", "/Type /ObjStm /N 2", false, 1},
      {"First past the data", "/Type /ObjStm /N 2 /First 80", false, 1},
      {"N too large", "/Type /ObjStm /N 1000000 /First 8", false, 1},
      {"negative N", "/Type /ObjStm /N -1 /First 8", false, 1},
      {"not an object stream", "/Type /XObject /N 2 /First 8", false, 0},
  };
  for (auto& c : cases) {
    pdf_fixture f(file(c.dictionary));
    // A malformed object stream does not fail the load; its objects are simply not found.
    ASSERT_EQ(f.load(), 0) << c.name;
    // The lookup is tested first so that index 0 is not viewed as if it were object 3. The file's
    // own table lists only objects 1 and 2, so 3 can come only from unpacking stream 2.
    EXPECT_EQ(f.find(3) > 0 && view(f.store, f.find(3)).container == 2, c.unpacked) << c.name;
    EXPECT_EQ(f.count_messages(6012), c.messages_6012) << c.name;
  }
}

namespace {

// A progress window that records what the load tells it and cancels at a
// chosen update.
class recording_progress : public progress {
 public:
  int set_submessage(const char* format, ...) override {
    va_list args;
    va_start(args, format);
    char text[256];
    std::vsnprintf(text, sizeof(text), format, args);
    va_end(args);
    texts.emplace_back(text);
    return 0;
  }
  int get_phase_data(int* phase, int* phases) override {
    // Either pointer may be null when the caller wants just one of the values.
    if (phase) *phase = 0;
    if (phases) *phases = 2;
    return 0;
  }
  int set_number_of_phases(int n) override {
    phases_set = n;
    return 0;
  }
  int set_phase(int) override { return 0; }
  int update(int percent) override {
    percents.push_back(percent);
    // The percentage is stored before the count is compared, so cancel_at 3 cancels on the third
    // update and on each one after it. Zero never cancels.
    return cancel_at > 0 && int(percents.size()) >= cancel_at ? ERROR_CANCEL : 0;
  }
  std::vector<std::string> texts;
  std::vector<int> percents;
  // Starting at -1 tells a load that never set the number apart from one that set it to 0.
  int phases_set = -1;
  int cancel_at = 0;
};

std::string many_objects() {
  // The catalog refers to objects 2 to 60 and each of them refers back to it, so resolving has 59
  // references out, 59 back and a cycle through every object.
  std::vector<std::string> bodies{"<< /Type /Catalog /Refs [" + [] {
    std::string refs;
    for (int n = 2; n <= 60; n++) refs += std::to_string(n) + " 0 R ";
    return refs;
  }() + "] >>"};
  for (int n = 2; n <= 60; n++) bodies.push_back("<< /N " + std::to_string(n) + " /Up 1 0 R >>");
  return build_pdf(bodies, "/Root 1 0 R");
}

}  // namespace

TEST(PdfLoad, ProgressPhasesAndCancel) {
  // The window is declared before the fixture, so it is destroyed after it and the store's pointer
  // to it stays valid throughout.
  recording_progress shown;
  pdf_fixture f(many_objects());
  f.store.progress_window = &shown;
  ASSERT_EQ(f.load(), 0);
  EXPECT_EQ(shown.phases_set, 5);
  EXPECT_EQ(shown.texts, (std::vector<std::string>{"Discovering Objects...", "Processing References...",
                                                   "Unstreaming Objects..."}));
  // Without this check the loop below would pass on an empty list without comparing anything.
  ASSERT_FALSE(shown.percents.empty());
  // Percentages are sent only when they change.
  for (size_t n = 1; n < shown.percents.size(); n++) EXPECT_NE(shown.percents[n], shown.percents[n - 1]);

  recording_progress cancelling;
  cancelling.cancel_at = 3;
  pdf_fixture g(many_objects());
  g.store.progress_window = &cancelling;
  // The window's cancel code comes back from the load unchanged, so a caller can tell a cancelled
  // load from a broken file.
  EXPECT_EQ(g.load(), ERROR_CANCEL);
}
