// Replacing a module's icon group from the bytes of an icon file: the file's
// checks, the ids its images take and the group resource that names them,
// put into a resource update (the script function ReplaceModuleIcon begins
// and commits the update around these).
#pragma once
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "FrameWork/Support/fn_windows/pe_resource_update.h"

namespace module_icons {

constexpr uint16_t RT_ICON = 3, RT_GROUP_ICON = 14;
constexpr uint16_t ICON_LANGUAGE = 1033;
constexpr uint32_t MAX_ICONS = 254;

// A refusal: the code that is the script's result and its message.
struct failure {
  int code = 0;
  const char* message = nullptr;
};

// The icon file's header and entries, and every image within the data:
// 0, or the refusal ("Invalid icon data", "Too many icons in source").
failure check_icon_file(std::string_view icons);
// Image j of a checked icon file.
std::string_view image_of(std::string_view icons, uint32_t j);
// The RT_ICON ids a group resource names, in order.
std::vector<uint16_t> group_ids(std::string_view group);
// The group resource for a checked icon file whose image j takes ids[j].
std::string build_group(std::string_view icons, const std::vector<uint16_t>& ids);

// Puts the icon file's images and their group under `group_name` into the
// update: the old group's ids are reused in order, further images take ids
// from the first id the module has free (counted from the old count + 1),
// and the old group's surplus images are deleted. 0, or the refusal; the
// update is then to be discarded.
failure put_icon_group(pe_resource_update& update, const pe_resource_key& group_name, std::string_view icons);

}  // namespace module_icons
