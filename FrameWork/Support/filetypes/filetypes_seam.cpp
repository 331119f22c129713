// The file-types folder's side of the seam the layers below call through
// (core/filetypes_seam.h).
#include "FrameWork/Support/core/filetypes_seam.h"

#include "FrameWork/Support/filetypes/file_types.h"

namespace filetypes_seam {

int file_type_to_mime(int file_type, char* output) { return file_types::file_type_to_mime(file_type, output); }

}  // namespace filetypes_seam
