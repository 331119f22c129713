// What the API client's own files share: pool texts as std::string.
#pragma once
#include <string>

#include "FrameWork/Support/core/string_pool.h"

namespace sec_api_detail {

std::string pool_text(xStringPool& pool);
void set_pool_text(xStringPool& pool, const std::string& text);

}  // namespace sec_api_detail
