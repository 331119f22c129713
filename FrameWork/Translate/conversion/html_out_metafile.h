// Windows metafile pictures as files: RTF holds a metafile without the
// placeable header that metafile files begin with, so the writer adds one.
#pragma once
#include <string>

namespace html_out_metafile {

// The 22-byte placeable header, its frame taken from the metafile's window
// origin and extent records (logical units read as twips), in front of a
// bare metafile. Bytes that already begin with the header, or that are no
// metafile, come back unchanged.
std::string with_placeable_header(const std::string& metafile);

}  // namespace html_out_metafile
