// Metafiles in an image: placeable Windows metafiles, enhanced metafiles
// and gzip-compressed enhanced metafiles. The window layer plays no
// metafile records yet: these files are typed and, in information-only
// mode, answer 0; a full load answers ERROR_FUNCTION_NOT_SUPPORTED.
#include "FrameWork/Graphics/image/image.h"
#include "FrameWork/Graphics/image/image_codecs.h"
#include "FrameWork/Support/core/result_codes.h"

namespace {

// Resolution selectors: 0 the screen's, 1 to 3 fixed, 4 the metafile's own.
constexpr int LAST_RESOLUTION_SELECTOR = 4;

}  // namespace

int image_codecs::load_metafile(image* target, const char*, uint32_t type, int load_flags) {
  target->type = static_cast<int16_t>(type);
  if (load_flags & IMAGE_LOAD_INFO_ONLY) return 0;
  // Selectors without a resolution make no picture: refused.
  const int selector = (load_flags & IMAGE_LOAD_RESOLUTION_MASK) >> IMAGE_LOAD_RESOLUTION_SHIFT;
  if (selector > LAST_RESOLUTION_SELECTOR) return ERROR_RANGE;
  return ERROR_FUNCTION_NOT_SUPPORTED;
}
