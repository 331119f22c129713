// Where the file layer meets the cloud connector: the handle test it asks
// before every handle operation, and the name test it is handed at start.
#include "FrameWork/Support/files/file_cloud_seam.h"

#include "FrameWork/Support/files/cloud.h"
#include "FrameWork/Support/files/file_path.h"

namespace file_cloud {
namespace {
// Every name a configured connection owns is routed to the cloud operations.
const bool registered = (file::set_cloud_file_test(&is_cloud_file), true);
}  // namespace

int is_cloud_handle(HANDLE handle) { return registered && handle_find(handle) >= 0 ? 1 : 0; }

}  // namespace file_cloud
