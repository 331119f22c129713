// The image library's own codecs and the metafile path, as the image object
// calls them: each fills the image's header and, unless information only is
// asked, its `dib` (and `alpha_dib`) block and bitmaps.
#pragma once
#include <cstdint>

class image;

namespace image_codecs {

int load_gif(image* target, const char* name, int load_flags);
int load_png(image* target, const char* name, int load_flags);
// The writers: 0 or a negative error; nothing of a failed write is left.
int export_png(image* source, const char* name, int flags, unsigned long color);
int export_gif(image* source, const char* name, int flags, unsigned long color);
// FT_META, FT_ENHMETA or FT_EMZ.
int load_metafile(image* target, const char* name, uint32_t type, int load_flags);

}  // namespace image_codecs
