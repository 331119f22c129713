// Hostile HTML documents in a proof: any markup under every option set
// (revision marks, facts, links, images, the mimic form) gives a finished
// proof whose page totals keep its length, and nothing is written outside
// the proof file.
#include <unistd.h>

#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <string>

#include "FrameWork/Print/proof/proof.h"
#include "FrameWork/Support/core/message_log.h"
#include "FrameWork/Support/documents/mapped_data.h"
#include "FrameWork/Support/files/file_io.h"
#include "Platform/user_interface.h"
#include "fuzz/fuzz_require.h"

// Byte 0 holds eight option bits, byte 1 the file type (bit 0) and the project option (bit 1), and
// the rest is the document, which may be empty.
extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  if (size < 2 || size > 256 * 1024) return 0;
  platform::ui_set_quiet(true);
  static const std::string base = [] {
    const char* folder = std::getenv("TMPDIR");
    return std::string(folder ? folder : "/tmp") + "/fuzz_proof_html_" + std::to_string(getpid());
  }();
  // The names stay the same for the whole process, so each input overwrites the source file of the
  // one before.
  const std::string source = base + ".htm", output = base + "_out.htm";
  FILE* out = std::fopen(source.c_str(), "wb");
  if (!out) return 0;
  std::fwrite(data + 2, 1, size - 2, out);
  std::fclose(out);
  mapped_data document;
  if (document.map_file(source.c_str(), MD_MAP_SILENT | MD_MAP_READ_ONLY) != 0) return 0;
  document.file_type = (data[1] & 1) ? 11041 : 6401;
  class log messages;
  // Declared after the log, the document and the name it points to, so it is destroyed before
  // them.
  proof run;
  run.log = &messages;
  run.full_name = source.c_str();
  const uint8_t choice = data[0];
  const uint64_t bits[8] = {PRF_SHOW_HTML_REVISIONS, PRF_SHOW_REVISION_TAGS, PRF_SHOW_DELETIONS,
                            PRF_ADD_IXBRL_MARKERS,   PRF_EMBED_IMAGES,       PRF_ADD_PAGE_HEADER,
                            PRF_ADD_FILE_HEADER,     PRF_MIMIC_SEC_ARCHIVE};
  // A first byte of 0x11 sets bits 0 and 4, which turns on PRF_SHOW_HTML_REVISIONS and
  // PRF_EMBED_IMAGES.
  for (int i = 0; i < 8; ++i)
    if (choice & (1 << i)) run.options |= bits[i];
  if (data[1] & 2) run.options |= PRF_PROJECT;
  run.page_header_template = "{Page}/{TotalPages} {TotalProofPages}";
  {
    file::stream_creates in_place;
    run.output_file = file::create(output.c_str(), file::FO_WRITE | file::FO_SHARE_READ);
  }
  require(run.output_file != INVALID_HANDLE_VALUE);
  const int result = run.proof_file(&document);
  // A negative result does not end the run: even a failed proof must count a page and wrap up.
  require(result == 0 || result < 0);
  require(run.file_pages >= 1);
  uint64_t before = 0, after = 0;
  file::set_position_end(run.output_file);
  file::get_position(run.output_file, &before, 1);
  // The length is measured on both sides of wrap_up, which must leave it unchanged although the
  // header template asks for totals. The position is moved to the end again before the second
  // reading, because it gives the length only there.
  require(run.wrap_up() == 0);
  file::set_position_end(run.output_file);
  file::get_position(run.output_file, &after, 1);
  require(before == after);
  file::close(run.output_file);
  run.output_file = INVALID_HANDLE_VALUE;
  std::remove(output.c_str());
  return 0;
}
