// The content-stream and CMap readers: the entries a stream gives, the
// operator and keyword codes, the tokens they refuse and reading again.
#include <gtest/gtest.h>

#include <cstring>
#include <string>

#include "FrameWork/Support/core/result_codes.h"
#include "FrameWork/Translate/pdf/pdf_stream_readers.h"
#include "FrameWork/Translate/pdf/tests/pdf_test_support.h"

namespace {

// A reader over bytes held by the fixture, with a message log.
template <class reader_t>
struct stream_fixture {
  explicit stream_fixture(std::string bytes) : data(std::move(bytes)) {
    pdf_strings::register_table();
    stream.set_silent();
    stream.give_pointer(data.data(), int(data.size()));
    reader.input = &stream;
    reader.message_log = &messages;
  }
  int count_messages(int id) { return count_log_messages(messages, id); }
  // The table in a short form: integers and reals as numbers, /names,
  // (strings) and <hex strings> with their stored bytes, [n and <<n with
  // their child counts, R<number>.<generation>, #code for a known operator
  // and ?word for an unknown one.
  std::string listing() {
    std::string out;
    for (int n = 0; n < reader.object_count(); n++) {
      const pdf_obj_s& e = *reader.obj(n);
      const std::string bytes =
          e.kind == PDF_NAME || e.kind == PDF_STRING || (e.kind == PDF_OPERATOR && e.flags == PDF_OP_UNKNOWN)
              ? std::string(reader.heap() + e.value.data.data_offset, size_t(e.value.data.data_length))
              : std::string();
      if (!out.empty()) out += ' ';
      switch (e.kind) {
        case PDF_BOOLEAN: out += e.value.integer ? "true" : "false"; break;
        case PDF_INTEGER: out += std::to_string(e.value.integer); break;
        case PDF_REAL: {
          char text[32];
          std::snprintf(text, sizeof(text), "%g", e.value.real);
          out += text;
          break;
        }
        case PDF_NAME: out += "/" + bytes; break;
        case PDF_STRING: out += (e.flags & PDF_OF_HEX) ? "<" + bytes + ">" : "(" + bytes + ")"; break;
        case PDF_ARRAY: out += "[" + std::to_string(e.child_count); break;
        case PDF_DICTIONARY: out += "<<" + std::to_string(e.child_count); break;
        case PDF_REFERENCE: out += "R" + std::to_string(e.number) + "." + std::to_string(e.generation); break;
        case PDF_OPERATOR:
          out += e.flags == PDF_OP_UNKNOWN ? "?" + bytes : "#" + std::to_string(e.flags);
          break;
        default: out += "kind" + std::to_string(e.kind); break;
      }
    }
    return out;
  }
  std::string data;
  iStream stream;
  class log messages;
  reader_t reader;
};

using content_fixture = stream_fixture<pdfstr_to_cmds>;
using cmap_fixture = stream_fixture<pdfstr_to_cmap>;

}  // namespace

TEST(PdfStreamReaders, ContentStreamsBecomeOperandsAndOperators) {
  struct {
    const char* content;
    const char* listing;
    int unknown_tokens;  // messages 6000
  } cases[] = {
      {"0 0 1 rg 10 20 m 30 40 l S", "0 0 1 #9 10 20 #50 30 40 #49 #51", 0},
      {"[(A) 120 (B)] TJ", "[3 (A) 120 (B) #58", 0},
      {"/F1 12 Tf", "/F1 12 #70", 0},
      {"XYZ", "?XYZ", 0},
      {"", "", 0},
      {"null", "", 1},
      // f and n paint here; the quotes and starred words are operators.
      {"f n F f* B* b* W* T* ' \"", "#46 #45 #47 #48 #53 #41 #37 #31 #62 #66", 0},
      {"true false", "true false", 0},
      // Words are matched whole and by case.
      {"tf TF Tfx rE", "?tf ?TF ?Tfx ?rE", 0},
      // Two integers and R are a reference; obj starts no object here.
      {"5 0 R 1 0 obj q", "R5.0 1 0 #16", 1},
      // R without its pair is one of the refused tokens.
      {"q R Q", "#16 #17", 1},
      {"endstream stream endobj trailer xref startxref q", "#16", 6},
      {"<< /MCID 0 >> BDC EMC", "<<1 /MCID 0 #30 #29", 0},
      {"0.5 -.25 +3 w", "0.5 -0.25 3 #25", 0},
      {"<00 41> Tj", "<00 41> #54", 0},
      {"% a comment\nq Q", "#16 #17", 0},
      {"] >> q", "#16", 0},
      // Inline image bytes are read as words like the rest.
      {"BI /W 1 ID \x01\x02 EI", "#19 /W 1 #21 ?\x01\x02 #20", 0},
      {"{ } ) d0 d1 ri M i", "?{ ?} ?) #67 #68 #72 #71 #69", 0},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.content);
    content_fixture f(c.content);
    EXPECT_EQ(f.reader.load(), 0);
    EXPECT_EQ(f.listing(), c.listing);
    EXPECT_EQ(f.count_messages(6000), c.unknown_tokens);
  }
}

TEST(PdfStreamReaders, CMapsBecomeValuesAndKeywords) {
  struct {
    const char* cmap;
    const char* listing;
    int unknown_tokens;
  } cases[] = {
      {"beginbfchar <0041> <0061> endbfchar", "#4 <0041> <0061> #5", 0},
      {"1 begincodespacerange <00> <FF> endcodespacerange", "1 #0 <00> <FF> #1", 0},
      {"2 beginbfrange <0000> <0001> [<0041> <0042>] endbfrange", "2 #2 <0000> <0001> [2 <0041> <0042> #3", 0},
      {"/CIDInit /ProcSet findresource begin begincmap begincidrange endcmap",
       "/CIDInit /ProcSet ?findresource ?begin ?begincmap ?begincidrange ?endcmap", 0},
      // No painting operators and no null in a CMap.
      {"f n null true", "true", 3},
      {"", "", 0},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.cmap);
    cmap_fixture f(c.cmap);
    EXPECT_EQ(f.reader.load(), 0);
    EXPECT_EQ(f.listing(), c.listing);
    EXPECT_EQ(f.count_messages(6000), c.unknown_tokens);
  }
}

TEST(PdfStreamReaders, OperatorWordsByCode) {
  // The dispatch codes of the page interpreter, in order.
  const char* expected =
      "K k SC sc G g SCN scn RG rg CS cs BX EX cm gs q Q Do BI EI ID d J j w DP MP BMC EMC BDC T* Td TD sh re W W* "
      "h s b b* c y v n f F f* l m S B B* Tj Tc BT ET TJ Tz TL Tm ' Tr Ts Tw \" d0 d1 i Tf M ri";
  std::string words;
  for (int code = 0; code < PDF_OPERATOR_COUNT; code++) {
    char word[8];
    ASSERT_EQ(pdf_to_objects::pdf_operator_to_word(code, word), 0);
    EXPECT_EQ(pdf_to_objects::word_to_pdf_operator(word), code);
    words += (code ? " " : "") + std::string(word);
  }
  EXPECT_EQ(words, expected);
  for (int code : {-1, int(PDF_OPERATOR_COUNT), int(PDF_OP_UNKNOWN), 1000}) {
    char word[8] = "x";
    EXPECT_EQ(pdf_to_objects::pdf_operator_to_word(code, word), ERROR_EOD);
    EXPECT_STREQ(word, "unknown");
  }
  EXPECT_EQ(pdf_to_objects::word_to_cmap_operator("endbfchar"), 5);
  EXPECT_EQ(pdf_to_objects::word_to_pdf_operator("XYZ"), ERROR_EOD);
  EXPECT_EQ(pdf_to_objects::word_to_pdf_operator(""), ERROR_EOD);
}

TEST(PdfStreamReaders, UnknownWordsKeepTheirTextKnownOnesNone) {
  content_fixture f("q XYZ Q");
  ASSERT_EQ(f.reader.load(), 0);
  ASSERT_EQ(f.reader.object_count(), 3);
  const pdf_obj_s known = *f.reader.obj(0);
  // The record is packed: its numbers are read into integers of their own
  // before a check takes them by reference.
  const int32_t known_offset = known.value.data.data_offset, known_length = known.value.data.data_length;
  EXPECT_EQ(known_offset, 0);
  EXPECT_EQ(known_length, 0);
  const pdf_obj_s unknown = *f.reader.obj(1);
  EXPECT_EQ(unknown.kind, PDF_OPERATOR);
  EXPECT_EQ(unknown.flags, PDF_OP_UNKNOWN);
  EXPECT_EQ(std::string(f.reader.heap() + unknown.value.data.data_offset, size_t(unknown.value.data.data_length)),
            "XYZ");
}

TEST(PdfStreamReaders, ErrorsEndTheReadingAndKeepWhatCameBefore) {
  // Nesting past the limit ends the reading.
  content_fixture deep(std::string(PDF_MAX_NESTING + 10, '[') + " q");
  EXPECT_EQ(deep.reader.load(), 0);
  EXPECT_EQ(deep.reader.object_count(), PDF_MAX_NESTING);

  // An unterminated string ends with the input.
  content_fixture open_string("q (abc");
  EXPECT_EQ(open_string.reader.load(), 0);
  EXPECT_EQ(open_string.listing(), "#16 (abc)");
}

TEST(PdfStreamReaders, LoadNeedsAnInputAndReadsAgainFromAnEmptyTable) {
  pdfstr_to_cmds without_input;
  EXPECT_EQ(without_input.load(), ERROR_PARAMETER);
  pdfstr_to_cmap cmap_without_input;
  EXPECT_EQ(cmap_without_input.load(), ERROR_PARAMETER);

  // The first reading's array gives its child list back when its entry is
  // used again.
  content_fixture f("[1 2] d q Q");
  ASSERT_EQ(f.reader.load(), 0);
  EXPECT_EQ(f.listing(), "[2 1 2 #22 #16 #17");
  std::string second = "BT ET";
  iStream again;
  again.set_silent();
  again.give_pointer(second.data(), int(second.size()));
  f.reader.input = &again;
  f.reader.object_table.acd.used = 0;
  ASSERT_EQ(f.reader.load(), 0);
  EXPECT_EQ(f.listing(), "#56 #57");
}

TEST(PdfStreamReaders, NamesOfCommandEntries) {
  content_fixture f("/Font1 /A 7 Tf");
  ASSERT_EQ(f.reader.load(), 0);
  const pdf_obj_s* entries = f.reader.obj(0);
  struct {
    int index;
    int size;
    int result;
    const char* name;
  } cases[] = {
      {0, 64, 0, "Font1"},  {1, 2, 0, "A"},       {0, 5, ERROR_OVERFLOW, "Font"},
      {2, 64, ERROR_EOD, ""}, {3, 64, ERROR_EOD, ""}, {0, 0, ERROR_EOD, "?"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.index);
    char buffer[64] = "?";
    EXPECT_EQ(f.reader.command_get_name_obj_name(entries, c.index, buffer, c.size), c.result);
    EXPECT_STREQ(buffer, c.name);
  }
}

TEST(PdfStreamReaders, APageContentReadThroughTheObjectStore) {
  // The page's content is compressed by qpdf, read back through the filter
  // chain and then read as commands.
  const std::string in = scratch_path("readers_in.pdf"), out = scratch_path("readers_out.pdf");
  write_file(in, build_pdf({"<< /Type /Catalog /Pages 2 0 R >>", "<< /Type /Pages /Kids [3 0 R] /Count 1 >>",
                            "<< /Type /Page /Parent 2 0 R /MediaBox [0 0 612 792] /Contents 4 0 R >>",
                            "<< /Length 41 >>\nstream\nBT /F1 12 Tf 72 700 Td (Hello) Tj ET 0 g\n\nendstream"},
                           "/Root 1 0 R"));
  int status = 0;
  peer::output("qpdf --compress-streams=y --object-streams=disable " + in + " " + out + " 2>&1", &status);
  if (status != 0) GTEST_SKIP() << "qpdf is not available";
  pdf_fixture file(read_file(out));
  ASSERT_EQ(file.load(), 0);
  int contents = 0;
  ASSERT_EQ(file.store.find_name_in_dictionary(file.find(3), "Contents", &contents), 0);
  const std::string bytes = file.decoded(contents);
  content_fixture commands(bytes);
  ASSERT_EQ(commands.reader.load(), 0);
  EXPECT_EQ(commands.listing(), "#56 /F1 12 #70 72 700 #32 (Hello) #54 #57 0 #5");
}
