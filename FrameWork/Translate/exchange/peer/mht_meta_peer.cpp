// The web-archive and metafile converters as a command, for benchmarks and
// peer checks:
//   mht_meta_peer mht ARCHIVE DESTINATION   the archive as one HTML file
//   mht_meta_peer metatext METAFILE...      each metafile's text on a line
//   mht_meta_peer page HTML DESTINATION     the clean-up of one HTML file
//   mht_meta_peer archive ARCHIVE DESTINATION  the archive as one HTML file
//   mht_meta_peer extract ARCHIVE FOLDER    the archive's parts as files
// The last three run through the conversion list, as the program does.
// The result is the exit code: 0, or 1 with the result code printed.
#include <cstdio>
#include <cstring>

#include "FrameWork/Support/filetypes/file_type_codes.h"
#include "FrameWork/Translate/exchange/translate.h"

#include "FrameWork/Translate/conversion/meta_to_html.h"
#include "FrameWork/Translate/conversion/mht_to_html.h"
#include "FrameWork/Translate/exchange/html_to_html.h"

namespace {

int mmp_translate(const char* source, const char* destination, uint32_t from, uint32_t to, const char* name) {
  translate::initialize_conversion_list();
  translate object;
  object.flags = 0;
  translate_select_s select{};
  std::snprintf(select.source, sizeof select.source, "%s", source);
  std::snprintf(select.destination, sizeof select.destination, "%s", destination);
  select.source_format = from;
  select.destination_format = to;
  select.conversion = translate::xlcl_find_by_name(name);
  const int result = object.translate_file(&select, nullptr);
  if (result < 0) {
    std::fprintf(stderr, "0x%08X\n", static_cast<unsigned>(result));
    return 1;
  }
  return 0;
}

}  // namespace

int main(int argc, char** argv) {
  if (argc >= 4 && std::strcmp(argv[1], "page") == 0)
    return mmp_translate(argv[2], argv[3], FT_HTML, FT_HTML, "HTMLtoHTML");
  if (argc >= 4 && std::strcmp(argv[1], "archive") == 0)
    return mmp_translate(argv[2], argv[3], FT_MHT, FT_HTML, "MHTtoHTML");
  if (argc >= 4 && std::strcmp(argv[1], "extract") == 0)
    return mmp_translate(argv[2], argv[3], FT_MHT, FT_MHT_EXTRACTED, "MHTtoFiles");
  if (argc >= 4 && std::strcmp(argv[1], "mht") == 0) {
    hth_register_mht_cleanup();
    mht_to_html converter;
    converter.flags = MHT_SILENT;
    const int result = converter.mht_file_to_html(argv[2], argv[3], argv[2], nullptr, nullptr);
    if (result < 0) {
      std::fprintf(stderr, "0x%08X\n", static_cast<unsigned>(result));
      return 1;
    }
    return 0;
  }
  if (argc >= 3 && std::strcmp(argv[1], "metatext") == 0) {
    for (int i = 2; i < argc; ++i) {
      meta_to_html converter;
      const int result = converter.meta_to_text_segment(argv[i]);
      if (result < 0) {
        std::fprintf(stderr, "%s: 0x%08X\n", argv[i], static_cast<unsigned>(result));
        return 1;
      }
      std::printf("%s\n", converter.text.c_str());
    }
    return 0;
  }
  std::fprintf(stderr,
               "usage: mht_meta_peer mht ARCHIVE DESTINATION | metatext METAFILE... | page HTML DESTINATION\n"
               "       | archive ARCHIVE DESTINATION | extract ARCHIVE FOLDER\n");
  return 2;
}
