// Hostile text documents in a proof: any bytes (binary, unterminated tags,
// long lines) under every option set give a finished proof whose page
// totals are written without changing its length.
#include <unistd.h>

#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <string>

#include "FrameWork/Print/proof/proof.h"
#include "FrameWork/Support/documents/mapped_data.h"
#include "FrameWork/Support/files/file_io.h"
#include "Platform/user_interface.h"
#include "fuzz/fuzz_require.h"

// The bytes after the first become a source file, which is mapped, proofed into a second file and
// finished by wrap_up. Failing to write or map the source ends the run quietly; from the output
// file on, a failure breaks a require.
extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  if (size < 1 || size > 512 * 1024) return 0;
  platform::ui_set_quiet(true);
  // Built once per process; the process id keeps fuzzers running side by side off each other's
  // files.
  static const std::string base = [] {
    const char* folder = std::getenv("TMPDIR");
    return std::string(folder ? folder : "/tmp") + "/fuzz_proof_text_" + std::to_string(getpid());
  }();
  const std::string source = base + ".txt", output = base + ".htm";
  FILE* out = std::fopen(source.c_str(), "wb");
  if (!out) return 0;
  std::fwrite(data + 1, 1, size - 1, out);
  std::fclose(out);
  mapped_data document;
  if (document.map_file(source.c_str(), MD_MAP_SILENT | MD_MAP_READ_ONLY) != 0) return 0;
  document.file_type = 6162;
  proof run;
  // The first byte chooses the options.
  const uint8_t choice = data[0];
  // One bit for each option, so they combine freely: 9 is 1 + 8, hidden tags with a page header.
  if (choice & 1) run.options |= PRF_HIDE_EDGAR_TAGS;
  if (choice & 2) run.options |= PRF_PAGE_BREAK_BEFORE_TAG;
  if (choice & 4) run.options |= PRF_SHOW_REVISION_MARKERS;
  if (choice & 8) run.options |= PRF_ADD_PAGE_HEADER;
  if (choice & 16) run.options |= PRF_ADD_FILE_HEADER;
  // Totals are not known while early pages are being written, so these placeholders give wrap_up
  // something to fill in.
  run.page_header_template = "{Page}/{TotalPages} {TotalProofPages} {TotalProofContentPages}";
  {
    file::stream_creates in_place;
    run.output_file = file::create(output.c_str(), file::FO_WRITE | file::FO_SHARE_READ);
  }
  require(run.output_file != INVALID_HANDLE_VALUE);
  require(run.proof_file(&document) == 0);
  require(run.file_pages >= 1);
  uint64_t before = 0, after = 0;
  // The position at the end is the file's length, taken on both sides of wrap_up.
  file::set_position_end(run.output_file);
  file::get_position(run.output_file, &before, 1);
  require(run.wrap_up() == 0);
  file::set_position_end(run.output_file);
  file::get_position(run.output_file, &after, 1);
  require(before == after);
  file::close(run.output_file);
  run.output_file = INVALID_HANDLE_VALUE;
  std::remove(output.c_str());
  return 0;
}
