// Replacing the resources of a PE module file: the whole resource section is
// built anew from the module's resources and the changes, the section table,
// the data directory, the image size and the checksum are mended, and the
// file is saved through a new file beside it that is flushed and renamed
// into place, so the module is never left half written.
#pragma once
#include <deque>
#include <string>
#include <vector>

#include "FrameWork/Support/fn_windows/pe_resources.h"

class pe_resource_update {
 public:
  // Reads the module and its resources: 0, or ERROR_WINDOWS_API with the
  // read error (2 missing, 193 not a module or a damaged one).
  int begin(const char* path);
  // Puts a copy of the data under the type, name and language, replacing
  // the resource with exactly these, or adding it. Null data deletes that
  // resource: ERROR_WINDOWS_API | 1814 when there is none.
  int put(const pe_resource_key& type, const pe_resource_key& name, uint16_t language, const std::string* data);
  // Writes the module with its new resource section: 0, or ERROR_WINDOWS_API
  // with the reason (193 when the module has no room for a new section
  // header, or the save's error). Nothing is written before the whole
  // image is built; afterwards the update is spent (begin again).
  int commit();
  // The rebuilt image, without saving it (commit's first half).
  int build(std::string* image) const;

  const std::vector<pe_resource>& resources() const { return resources_; }

 private:
  std::string path_;
  pe_module module_;
  // The module's resources with the changes; data put here lives in put_.
  std::vector<pe_resource> resources_;
  std::deque<std::string> put_;
};
