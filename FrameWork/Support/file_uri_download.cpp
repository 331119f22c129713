// Downloading a URL into a temporary file. The HTTP client that fetches it
// belongs to the network layer, which this build does not link yet.
#include "FrameWork/Support/file_uri.h"
#include "FrameWork/Support/result_codes.h"

namespace file {

int http_get_file(const uri_components_s* components, char* name_out, int, int) {
  if (name_out) name_out[0] = 0;
  if (components == nullptr || name_out == nullptr) return ERROR_PARAMETER;
  return ERROR_FUNCTION_NOT_SUPPORTED;
}

}  // namespace file
