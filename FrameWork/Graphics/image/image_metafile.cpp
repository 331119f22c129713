// Metafiles in an image: placeable Windows metafiles, enhanced metafiles
// and gzip-compressed enhanced metafiles. The window layer plays no
// metafile records yet, so these files are described but not drawn.
#include "FrameWork/Graphics/image/image.h"
#include "FrameWork/Graphics/image/image_codecs.h"
#include "FrameWork/Support/core/result_codes.h"

int image_codecs::load_metafile(image* target, const char*, uint32_t type, int load_flags) {
  if (type == 0x3003) target->type = static_cast<int16_t>(type);
  if (load_flags & IMAGE_LOAD_INFO_ONLY) return 0;
  return ERROR_FUNCTION_NOT_SUPPORTED;
}
