// What the layers below file types ask of them: the media type an upload
// sends for a file-type code. The file-types folder defines it.
#pragma once
#include <cstdint>

namespace filetypes_seam {

// The media type of a file-type code into output (64 bytes); the result is
// file_types::file_type_to_mime's.
int file_type_to_mime(int file_type, char* output);

}  // namespace filetypes_seam
