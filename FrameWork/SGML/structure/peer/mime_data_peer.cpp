// Lists the parts of each MIME file named on the command line for the peer
// check: one line per part with its kind, media type, encoding and the
// decoded bytes in hexadecimal, then its file name.
#include <cstdio>
#include <string>

#include "FrameWork/SGML/structure/mime_data.h"
#include "Platform/user_interface.h"

int main(int argc, char** argv) {
  platform::ui_set_quiet(true);
  for (int a = 1; a < argc; ++a) {
    mime_data mime;
    mime.flags |= MIME_SILENT;
    int result = mime.map_file(argv[a]);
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
