// The resource section of a PE module (an executable or library) read from
// the file's bytes: no loader is involved and none of the module's code runs.
#pragma once
#include <cstdint>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

// A resource's type or name: an integer id, or a text.
struct pe_resource_key {
  bool is_id = true;
  uint16_t id = 0;
  std::u16string text;
};

// One resource. Its bytes are not copied out of the image they were read
// from: `data` stays valid while that image (or, for a resource being put,
// its owner's copy) lives.
struct pe_resource {
  pe_resource_key type, name;
  uint16_t language = 0;
  uint32_t code_page = 0;
  std::string_view data;
};

// A module file read whole, with its resources pointing into the image.
// Moving it keeps the image where it is; it cannot be copied.
struct pe_module {
  std::unique_ptr<char[]> image;
  size_t size = 0;
  std::vector<pe_resource> resources;

  std::string_view bytes() const { return std::string_view(image.get(), size); }
};

namespace pe_resources {

// Windows' "not a valid module" error, for files that are no PE module or
// whose resource tree leaves its section, loops or nests too deep.
constexpr uint32_t BAD_MODULE_ERROR = 193;
// "The image has no resource section".
constexpr uint32_t NO_RESOURCES_ERROR = 1812;

// Every resource of the module image in directory order, pointing into the
// image: 0, or ERROR_WINDOWS_API | BAD_MODULE_ERROR. A module without a
// resource section has no resources.
int read(std::string_view image, std::vector<pe_resource>* resources);
// The same for a file, read whole into `module`: its read error
// (ERROR_WINDOWS_API | 2 when missing) before the checks of the image.
int read_file(const char* path, pe_module* module);

// A name parameter as a key: "#" and decimal digits is an id, any other text
// a name (compared without regard to ASCII case, as the system does).
pe_resource_key key_of(const char* name);
bool key_matches(const pe_resource_key& key, const pe_resource_key& wanted);
// The key as text: the name, or "#" and the id.
std::string key_text(const pe_resource_key& key);

}  // namespace pe_resources
