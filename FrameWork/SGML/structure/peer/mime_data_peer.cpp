// Lists the parts of each MIME file named on the command line for the peer
// check: one line per part with its kind, media type, encoding and the
// decoded bytes in hexadecimal, then its file name.  With -s first (for the
// benchmark) it decodes every part and prints only the part count and the
// decoded size of each file.
#include <cstdio>
#include <cstring>
#include <string>

#include "FrameWork/SGML/structure/mime_data.h"
#include "Platform/user_interface.h"

int main(int argc, char** argv) {
  platform::ui_set_quiet(true);
  bool summary = argc > 1 && std::strcmp(argv[1], "-s") == 0;
  for (int a = summary ? 2 : 1; a < argc; ++a) {
    mime_data mime;
    mime.flags |= MIME_SILENT;
    int result = mime.map_file(argv[a]);
    if (summary) {
      size_t total = 0;
      std::string bytes;
      for (int i = 0; i < mime.get_file_count(); ++i) {
        if (mime.get_part(i)->part_flags & MIME_PART_CONTAINER) continue;
        bytes.clear();
        if (mime.decode_entry(i, &bytes) >= 0) total += bytes.size();
      }
      std::printf("%s\t%d\t%d parts\t%zu bytes\n", argv[a], result, mime.get_file_count(), total);
      continue;
    }
    std::printf("FILE\t%s\t%d\t%d\n", argv[a], result, mime.get_file_count());
    for (int i = 0; i < mime.get_file_count(); ++i) {
      const mime_part_s* part = mime.get_part(i);
      std::string bytes;
      int decoded = (part->part_flags & MIME_PART_CONTAINER) ? 1 : mime.decode_entry(i, &bytes);
      std::printf("PART\t%d\t%s\t%d\t%d\t%d\t", (part->part_flags & MIME_PART_CONTAINER) ? 1 : 0,
                  part->content_type.c_str(), part->encoding, part->nesting, decoded);
      for (unsigned char c : bytes) std::printf("%02x", c);
      std::printf("\t%s\n", part->file_name.c_str());
    }
  }
  return 0;
}
