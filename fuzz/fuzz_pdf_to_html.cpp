// Hostile PDF bytes through the PDF-to-HTML converter: whatever the pages
// hold, the conversion ends, every paragraph it opened is closed, a
// successful one ends with the document foot, and image files stay in the
// output's image folder.
#include <unistd.h>

#include <cstddef>
#include <cstdint>
#include <filesystem>
#include <string>

#include "FrameWork/Support/files/input_stream.h"
#include "FrameWork/Support/files/output_stream.h"
#include "FrameWork/Translate/conversion/pdf_to_html.h"
#include "fuzz_require.h"

namespace {

// Same prefix counting as a plain search: "<p" finds any tag whose name starts with p, but not
// "</p>", where a slash follows the bracket.
int count_text(const std::string& text, const char* what) {
  int n = 0;
  for (size_t at = text.find(what); at != std::string::npos; at = text.find(what, at + 1)) ++n;
  return n;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  if (size > (1u << 20)) return 0;
  namespace fs = std::filesystem;
  // Chosen once per process. The process id keeps parallel runs out of each other's folder, and
  // shared memory is preferred to the temporary directory where it exists.
  static const fs::path folder = [] {
    const fs::path shm("/dev/shm");
    return (fs::exists(shm) ? shm : fs::temp_directory_path()) / ("fuzz_pdf_to_html_" + std::to_string(::getpid()));
  }();
  // The early returns below leave the folder behind, so each run starts by clearing it; a stale
  // file would fail the folder check at the end.
  fs::remove_all(folder);
  fs::create_directories(folder);
  const std::string bytes(reinterpret_cast<const char*>(data), size);
  const std::string name = (folder / "out.htm").string();
  std::string html;
  int result = 0;
  {
    iStream input;
    input.set_silent();
    if (input.give_pointer(const_cast<char*>(bytes.data()), static_cast<int>(bytes.size())) < 0) return 0;
    oStream output;
    output.set_silent();
    if (output.give_file(name.c_str(), 1) < 0) return 0;
    pdf_to_html converter;
    converter.set_default_options();
    converter.dtd = 48;
    converter.input = &input;
    converter.output_stream = &output;
    converter.output_file_name = name;
    result = converter.stream_to_image("fuzz");
    // Closed before the file is opened again for reading, so that the checks see the complete
    // output.
    output.close();
    for (int n = 0; n < converter.image_count; ++n) {
      const fs::path file(converter.image_record(n)->file_name);
      // The comparison is by path text, so an image in a deeper folder, or one reached through
      // "..", fails it.
      require(file.parent_path() == folder / "graphics");
    }
  }
  // If there is no file, html stays empty: the paragraph counts agree at zero and the foot is not
  // asked for.
  std::FILE* in = std::fopen(name.c_str(), "rb");
  if (in) {
    char buffer[65536];
    for (size_t got; (got = std::fread(buffer, 1, sizeof buffer, in)) > 0;) html.append(buffer, got);
    std::fclose(in);
  }
  // This holds for failed conversions too; only the document foot depends on success.
  require(count_text(html, "<p") == count_text(html, "</p>"));
  if (result >= 0 && !html.empty()) require(html.find("</html>") != std::string::npos);
  for (const auto& entry : fs::directory_iterator(folder))
    require(entry.path().filename() == "out.htm" || entry.path().filename() == "graphics");
  fs::remove_all(folder);
  return 0;
}
