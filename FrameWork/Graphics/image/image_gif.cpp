// GIF files in an image (the reader and writer of the image library).
#include "FrameWork/Graphics/image/image.h"
#include "FrameWork/Graphics/image/image_codecs.h"
#include "FrameWork/Support/core/result_codes.h"

int image_codecs::load_gif(image*, const char*, int) { return ERROR_FUNCTION_NOT_SUPPORTED; }

int image_codecs::export_gif(image*, const char*, int, unsigned long) { return ERROR_FUNCTION_NOT_SUPPORTED; }
