// Large tables filled front to back (a document's line table) take a page
// fault for every 4 KB they grow by; asking for large pages over them cuts
// that by 512. Only a hint: where the system has no large pages, nothing
// changes.
#pragma once
#include <cstddef>

namespace platform {

// Asks for large pages over the whole 2 MB steps inside [block, block + bytes).
void prefer_large_pages(void* block, size_t bytes);

}  // namespace platform
