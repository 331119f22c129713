// Downloading a URL into a new registered temporary file through the HTTP
// client; the open-file cache shares the copy among all opens of the URL.
#include <memory>

#include "FrameWork/Support/files/file_io.h"
#include "FrameWork/Support/files/file_uri.h"
#include "FrameWork/Support/files/http.h"
#include "FrameWork/Support/core/result_codes.h"

namespace file {

namespace {
thread_local download_limits_s download_limits;
}

void set_download_limits(const download_limits_s& limits) { download_limits = limits; }
download_limits_s get_download_limits() { return download_limits; }

int http_get_file(const uri_components_s* components, char* name_out, int mode, int no_cache) {
  if (name_out) name_out[0] = 0;
  if (components == nullptr || name_out == nullptr) return ERROR_PARAMETER;
  int result = 0;
  HANDLE handle = create(name_out, FO_TEMP_FILE | FO_SHARE_READ, &result, "HTTP");
  if (handle == INVALID_HANDLE_VALUE) return result < 0 ? result : ERROR_FILE_IO;
  auto client = std::make_unique<http>();
  client->no_cache = no_cache ? 1 : 0;
  client->set_transfer_limits(download_limits.max_bytes, download_limits.total_ms, 0, 0);
  char message[256];
  result = client->quick_get_file(components, handle, message, mode);
  if (result >= 0) result = http::status_to_windows_error(result);
  if (result < 0) {
    delete_file(name_out, handle, FO_TEMP_FILE);
    return result;
  }
  close(handle);
  return 0;
}

}  // namespace file
