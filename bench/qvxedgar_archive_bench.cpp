// The EDGAR archive object over a filing of about 100 MB (the documents of
// a real current report: its schema and linkbases as XML documents, its
// exhibit, and a uuencoded JPEG, repeated): mapping the file and its index,
// and writing every document out decoded. The filing is left at
// /tmp/qvxedgar_archive_bench.txt for bench/qvxedgar_archive_vs_python.sh.
// Each document goes to a file of its own in an empty folder, as an
// extraction writes them: without a flush, and flushed once at the end.
#include <benchmark/benchmark.h>

#include <cstdio>
#include <filesystem>
#include <fstream>
#include <optional>
#include <sstream>
#include <string>

#include "Modules/EDGAR/access/ea_object.h"
#include "Platform/file_save.h"

namespace {

namespace fs = std::filesystem;

const char* const ARCHIVE = "/tmp/qvxedgar_archive_bench.txt";
const char* const OUTPUT = "/tmp/qvxedgar_archive_bench.d";  // a folder

std::string read_file(const fs::path& path) {
  std::ifstream in(path, std::ios::binary);
  std::stringstream text;
  text << in.rdbuf();
  std::string out = text.str();
  if (!out.empty() && out.back() != '\n') out += '\n';
  return out;
}

// Writes the filing once; its size in bytes.
size_t make_archive() {
  static const size_t size = [] {
    const fs::path data = CADREL_TEST_DATA;
    const fs::path workiva = data / "ixbrl" / "workiva-2023-8-K";
    const std::string docs[][3] = {
        {"EX-101.SCH", "wk.xsd", "<XML>\n" + read_file(workiva / "wk-20230109.xsd") + "</XML>\n"},
        {"EX-101.LAB", "wk_lab.xml", "<XML>\n" + read_file(workiva / "wk-20230109_lab.xml") + "</XML>\n"},
        {"EX-3.1", "exhibit.htm", read_file(workiva / "exhibit31abylawsofworkivai.htm")},
        {"GRAPHIC", "logo.jpg", read_file(data / "edgar" / "archives" / "logo_plain.jpg.uu")},
    };
    std::ofstream out(ARCHIVE, std::ios::binary);
    out << "<SEC-DOCUMENT>0001445305-23-000004.txt : 20230110\n<SEC-HEADER>\n"
           "ACCESSION NUMBER:\t\t0001445305-23-000004\nCONFORMED SUBMISSION TYPE:\t8-K\n"
           "FILER:\n\tCOMPANY DATA:\n\t\tCOMPANY CONFORMED NAME:\t\t\tWorkiva Inc\n</SEC-HEADER>\n";
    size_t written = 0;
    for (int sequence = 1; written < 100u * 1000 * 1000; ++sequence) {
      const auto& d = docs[sequence % 4];
      std::string block = "<DOCUMENT>\n<TYPE>" + d[0] + "\n<SEQUENCE>" + std::to_string(sequence) + "\n<FILENAME>" +
                          d[1] + "\n<TEXT>\n" + d[2] + "</TEXT>\n</DOCUMENT>\n";
      out << block;
      written += block.size();
    }
    out << "</SEC-DOCUMENT>\n";
    return written;
  }();
  return size;
}

// Maps the filing and writes every document to a file of its own in an
// empty folder; with `flush_once`, the documents are one batch whose files
// are flushed together at its end.
void map_and_extract(benchmark::State& state, bool flush_once) {
  const size_t size = make_archive();
  for (auto _ : state) {
    state.PauseTiming();
    fs::remove_all(OUTPUT);
    fs::create_directories(OUTPUT);
    state.ResumeTiming();
    std::optional<platform::batched_flushes> one_flush;
    if (flush_once) one_flush.emplace();
    ea_object object;
    if (object.map_file(ARCHIVE, 0) != 0) {
      state.SkipWithError("the filing did not map");
      return;
    }
    ea_entry_s entry;
    for (int i = 0; i < object.get_document_count(); ++i) {
      object.get_document_entry(i, &entry);
      const std::string name = std::string(OUTPUT) + "/" + std::to_string(i) + "_" + entry.file_name;
      if (object.get_document(i, name.c_str()) != 0) {
        state.SkipWithError("a document was not written");
        return;
      }
    }
    benchmark::DoNotOptimize(object.get_document_count());
  }
  state.SetBytesProcessed(int64_t(state.iterations()) * int64_t(size));
  fs::remove_all(OUTPUT);
}

// As an extraction writes them: new files, left to the kernel to write back.
void BM_ArchiveMapAndExtract(benchmark::State& state) { map_and_extract(state, false); }
BENCHMARK(BM_ArchiveMapAndExtract)->Unit(benchmark::kMillisecond)->Iterations(5);

// The same, and every file on the disk at the end (one flush for all).
void BM_ArchiveMapAndExtractFlushed(benchmark::State& state) { map_and_extract(state, true); }
BENCHMARK(BM_ArchiveMapAndExtractFlushed)->Unit(benchmark::kMillisecond)->Iterations(3);

// The mapping alone: the file, its header and its document index.
void BM_ArchiveMap(benchmark::State& state) {
  const size_t size = make_archive();
  for (auto _ : state) {
    ea_object object;
    if (object.map_file(ARCHIVE, 0) != 0) {
      state.SkipWithError("the filing did not map");
      return;
    }
    benchmark::DoNotOptimize(object.get_document_count());
  }
  state.SetBytesProcessed(int64_t(state.iterations()) * int64_t(size));
}
BENCHMARK(BM_ArchiveMap)->Unit(benchmark::kMillisecond)->Iterations(3);

// A browse page of 1,000 filing rows in the public site's shape, left at
// /tmp/qvxedgar_page_bench.html for the comparison script.
const std::string& browse_page() {
  static const std::string page = [] {
    std::string text =
        "<html><body>\n<table class=\"tableFile2\" summary=\"Results\">\n<tr><th>Filings</th><th>Format</th>"
        "<th>Description</th><th>Filing Date</th><th>File/Film Number</th></tr>\n";
    for (int i = 0; i < 1000; ++i) {
      char row[1024];
      std::snprintf(row, sizeof row,
                    "<tr>\n<td nowrap=\"nowrap\">8-K</td>\n<td nowrap=\"nowrap\"><a href=\"/Archives/edgar/data/"
                    "1445305/000144530522%06d/0001445305-22-%06d-index.htm\" id=\"documentsbutton\">&nbsp;"
                    "Documents</a></td>\n<td class=\"small\" >Current report, items 5.03 and 9.01<br />Acc-no: "
                    "0001445305-22-%06d&nbsp;(34 Act)&nbsp;&nbsp;Size: 2 MB</td>\n<td>2022-%02d-%02d</td>\n"
                    "<td nowrap=\"nowrap\"><a href=\"/cgi-bin/browse-edgar?filenum=001-36773\">001-36773</a>"
                    "<br>22%06d</td>\n</tr>\n",
                    i, i, i, 12 - i / 28 % 12, 28 - i % 28, i);
      text += row;
    }
    text += "</table>\n</body></html>\n";
    std::ofstream("/tmp/qvxedgar_page_bench.html", std::ios::binary) << text;
    return text;
  }();
  return page;
}

void BM_FilingRowsPage(benchmark::State& state) {
  const std::string& page = browse_page();
  for (auto _ : state) {
    ea_object object;
    if (object.read_filing_index_page(page, nullptr) != 0 || object.get_filing_rows().size() != 1000) {
      state.SkipWithError("the page did not read");
      return;
    }
    benchmark::DoNotOptimize(object.get_filing_rows().data());
  }
}
BENCHMARK(BM_FilingRowsPage)->Unit(benchmark::kMicrosecond);

}  // namespace

BENCHMARK_MAIN();
