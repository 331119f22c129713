// The attribute names of attribute_to_string, in their output order.
#include "FrameWork/Support/files/file_names_detail.h"

namespace file::detail {

const attribute_name attribute_names[] = {
    {0x20, "Archive", 'A'},  {0x800, "Compressed", 'C'}, {0x10, "Directory", 'D'}, {0x4000, "Encrypted", 'E'},
    {0x2, "Hidden", 'H'},    {0x1000, "Offline", 'O'},   {0x1, "Read Only", 'R'},  {0x4, "System", 'S'},
};
const int attribute_name_count = sizeof attribute_names / sizeof attribute_names[0];

}  // namespace file::detail
