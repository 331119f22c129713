// Images met by the clean-up converter: each source is placed once beside
// the destination (copied, or converted to the destination's type) under
// the next free numbered name, the IMG is rewritten to point to it, and a
// red note stands where an image cannot be kept.
#include <cstdio>
#include <cstring>
#include <filesystem>
#include <string>

#include "FrameWork/Graphics/image/image.h"
#include "FrameWork/SGML/core/dtd.h"
#include "FrameWork/Support/core/result_codes.h"
#include "FrameWork/Support/files/file_copy.h"
#include "FrameWork/Support/files/file_names.h"
#include "FrameWork/Support/files/file_path.h"
#include "FrameWork/Support/files/file_uri.h"
#include "FrameWork/Translate/exchange/hth_capture_detail.h"
#include "FrameWork/Translate/exchange/html_to_html.h"
#include "Platform/file_save.h"

using namespace hth_detail;

namespace {

constexpr size_t HTH_IMAGE_PATH_LIMIT = 4096;

bool hth_image_severe(int result) { return static_cast<uint32_t>(result) >= 0xC0000000u; }

std::string hth_image_attribute(sgml_access* source, const char* name, size_t size) {
  const uint32_t token = hth_attribute_token(source->get_dtd(), name);
  if (!token) return std::string();
  std::string value(size + 1, '\0');
  if (source->element.get_parameter(token, value.data(), static_cast<int>(size + 1)) < 0) return std::string();
  value.resize(std::strlen(value.c_str()));
  return value;
}

bool hth_image_delimiter(char c) { return c == '/' || c == '\\'; }

// The folder part of a path, with its closing delimiter ("" when none).
std::string hth_image_folder(const std::string& path) {
  const size_t at = path.find_last_of("/\\");
  return at == std::string::npos ? std::string() : path.substr(0, at + 1);
}

std::string hth_image_file_name(const std::string& path) {
  const size_t at = path.find_last_of("/\\");
  return at == std::string::npos ? path : path.substr(at + 1);
}

bool hth_image_has_extension(const std::string& path, const char* extension) {
  const std::string name = hth_image_file_name(path);
  const size_t dot = name.rfind('.');
  return dot != std::string::npos && hth_equal_nc(name.c_str() + dot, extension);
}

// Attribute text for a rebuilt tag: quotes and angle brackets as entities.
std::string hth_image_quoted(const std::string& text) {
  std::string out;
  for (const char c : text) {
    if (c == '"')
      out += "&quot;";
    else if (c == '<')
      out += "&lt;";
    else if (c == '>')
      out += "&gt;";
    else if (c == '&')
      out += "&amp;";
    else
      out += c;
  }
  return out;
}

}  // namespace

void html_to_html::image_alt_text_condition(char* text) {
  if (!text) return;
  for (unsigned char* at = reinterpret_cast<unsigned char*>(text); *at; ++at) {
    if (*at < 32 || *at > 126)
      *at = '?';
    else if (*at == '/')
      *at = '|';
  }
}

int html_to_html::image_cache_find(const char* source) {
  if (!source) return ERROR_EOD;
  for (size_t i = 0; i < image_cache.size(); ++i)
    if (hth_equal_nc(image_cache[i].source.c_str(), source)) return static_cast<int>(i);
  return ERROR_EOD;
}

int html_to_html::image_cache_add(const char* source, const char* destination) {
  try {
    image_cache.push_back({source ? source : "", destination ? destination : ""});
  } catch (...) {
    return ERROR_MEMORY;
  }
  return 0;
}

int html_to_html::image_add_omitted(const char* argument, const char* name, int message) {
  int result = pass_tag_text(&access, "<FONT STYLE=\"color: Red; font-family: Sans-Serif; font-size: 9pt; font-weight: bold\">");
  if (result >= 0) result = pass_text(&access, "IMAGE OMITTED");
  if (result >= 0 && name && name[0]) {
    const uint32_t kept = style.flags;
    style.flags |= HS_KEEP_WHITE_SPACE;
    result = pass_text(&access, " ");
    style.flags = kept;
    if (result >= 0) result = pass_text(&access, "[");
    if (result >= 0) result = pass_text(&access, name);
    if (result >= 0) result = pass_text(&access, "]");
  }
  if (result >= 0) result = pass_tag_text(&access, "</FONT>");
  log_error(message ? message : 7001, argument ? argument : "");
  return hth_image_severe(result) ? result : 0;
}

int html_to_html::image_translate(const char* source, const char* destination) {
  if (!source || !destination) return ERROR_PARAMETER;
  const bool gif = hth_image_has_extension(destination, ".gif");
  const bool jpeg = hth_image_has_extension(destination, ".jpg") || hth_image_has_extension(destination, ".jpeg");
  const bool png = hth_image_has_extension(destination, ".png");
  if (!gif && !jpeg && !png) return ERROR_SOFT;
  image picture;
  int result = picture.load(source, 1);
  if (result < 0) return result;
  if (gif) result = picture.export_gif(destination, IMAGE_EXPORT_NO_PROGRESS, 256);
  if (jpeg) result = picture.export_jpeg(destination, 75 | IMAGE_EXPORT_NO_PROGRESS, 96);
  if (png) result = picture.export_png(destination, 6 | IMAGE_EXPORT_NO_PROGRESS, 0);
  return result < 0 ? result : 0;
}

int html_to_html::image_name_destination(const std::string& source, std::string* destination) {
  // The image folder under the destination's, and the numbered sample name.
  std::string name = hth_image_folder(destination_path ? destination_path : "");
  if (options.image_sub_path[0]) {
    name += options.image_sub_path;
    if (!hth_image_delimiter(name.back())) name += '/';
  }
  if (!options.image_base_filename[0])
    std::snprintf(options.image_base_filename, sizeof options.image_base_filename, "%s", "image_001");
  name += options.image_base_filename;
  name += hth_image_has_extension(source, ".gif") ? ".gif" : ".jpg";
  const std::filesystem::path folder = std::filesystem::path(name).parent_path();
  std::error_code ignored;
  if (!folder.empty() && !std::filesystem::exists(folder, ignored)) std::filesystem::create_directories(folder, ignored);
  auto sequence = std::make_unique<file::file_sequence_s>();
  if (name.size() >= sizeof sequence->name) return ERROR_SOFT;
  std::snprintf(sequence->name, sizeof sequence->name, "%s", name.c_str());
  int result = file::sequential_create_image(sequence.get());
  if (result >= 0) result = file::sequential_get_next_name(sequence.get());
  if (result < 0) return ERROR_SOFT;
  // Reserved at once, so that a later image of this run takes the next number.
  if (!platform::save_whole_file(sequence->name, "", 0)) return ERROR_SOFT;
  *destination = sequence->name;
  return 0;
}

int html_to_html::image_place_file(const std::string& source, const std::string& destination) {
  const bool copied = hth_image_has_extension(source, ".gif") || hth_image_has_extension(source, ".jpg") ||
                      hth_image_has_extension(source, ".jpeg");
  // Only regular files are read: a FIFO or device named like an image would
  // never end.
  std::error_code failed;
  int result = 0;
  if (!std::filesystem::is_regular_file(source, failed))
    result = ERROR_FILE_IO;
  else if (copied)
    result = file::copy_file(source.c_str(), destination.c_str());
  else
    result = image_translate(source.c_str(), destination.c_str());
  if (result >= 0) return 0;
  log_error(copied ? 7071 : 7072, static_cast<unsigned>(result), hth_image_file_name(source).c_str(),
            hth_image_file_name(destination).c_str());
  std::filesystem::remove(destination, failed);  // the empty reserved name
  return result;
}

int html_to_html::general_image_processing(sgml_access* source) {
  // 1. What the IMG says (the tag is rebuilt, so its attributes are read as written).
  const std::string align = hth_image_attribute(source, "ALIGN", 64);
  std::string alt = hth_image_attribute(source, "ALT", 512);
  image_alt_text_condition(alt.data());
  const std::string width = hth_image_attribute(source, "WIDTH", 64);
  const std::string height = hth_image_attribute(source, "HEIGHT", 64);
  // Read past the limit, so that an over-long source is seen as one.
  const std::string src = hth_image_attribute(source, "SRC", 2 * HTH_IMAGE_PATH_LIMIT);
  const std::string src_name = hth_image_file_name(src);
  // 2. Without a destination nothing can be placed.
  if (!destination_path || !destination_path[0]) {
    char argument[4200];
    std::snprintf(argument, sizeof argument, "(no base path, %s)", src_name.c_str());
    const int noted = image_add_omitted(argument, src_name.c_str(), 7003);
    return noted < 0 ? noted : ERROR_SOFT;
  }
  if (src.empty()) {
    const int noted = image_add_omitted("(no source)", nullptr, 7003);
    return noted < 0 ? noted : ERROR_SOFT;
  }
  // 3. The source path.
  std::string path;
  if (file::is_uri_scheme(src.c_str()) || file::is_path_drive(src.c_str()) || file::is_path_unc(src.c_str())) {
    path = src;
  } else {
    const char* base_file = source_path && source_path[0] ? source_path : source_file ? source_file : caller_file;
    std::string base = hth_image_folder(base_file ? base_file : "");
    std::string relative = src;
    if (!relative.empty() && hth_image_delimiter(relative[0])) {
      // A root-relative source keeps only a web base's scheme and authority.
      char clipped[HTH_IMAGE_PATH_LIMIT + 1];
      std::snprintf(clipped, sizeof clipped, "%s", base.c_str());
      if (file::is_uri_scheme(clipped)) {
        file::clip_uri_path(clipped);
        base = clipped;
      } else {
        base.clear();
      }
    } else if (relative.find("_files/") != std::string::npos && base.find("MHT_Extract") != std::string::npos) {
      relative = hth_image_file_name(relative);
    }
    path = base + relative;
  }
  if (path.size() > HTH_IMAGE_PATH_LIMIT) {
    const int noted = image_add_omitted("Path Overflow", src_name.c_str(), 7003);
    return noted < 0 ? noted : ERROR_SOFT;
  }
  // 4. One file for each source.
  std::string destination;
  const int cached = image_cache_find(path.c_str());
  const bool fresh = cached < 0;
  if (!fresh) {
    destination = image_cache[static_cast<size_t>(cached)].destination;
  } else if (image_name_destination(path, &destination) < 0) {
    const int noted = image_add_omitted(src_name.c_str(), src_name.c_str(), 7004);
    return noted < 0 ? noted : ERROR_SOFT;
  }
  if (fresh) {
    if (image_place_file(path, destination) < 0) destination.clear();
    const int added = image_cache_add(path.c_str(), destination.c_str());
    if (added < 0) return added;
  }
  // 5. The IMG rebuilt around the placed file.
  std::string reference = "--ERROR--";
  if (!destination.empty()) {
    const std::string folder = hth_image_folder(destination_path);
    reference = destination.compare(0, folder.size(), folder) == 0 ? destination.substr(folder.size()) : destination;
    for (char& c : reference)
      if (c == '\\') c = '/';
  }
  std::string tag = "<IMG SRC=\"" + hth_image_quoted(reference) + "\"";
  if (!alt.empty()) tag += " ALT=\"" + hth_image_quoted(alt) + "\"";
  if (!align.empty()) tag += " ALIGN=\"" + hth_image_quoted(align) + "\"";
  if (!width.empty()) tag += " WIDTH=\"" + hth_image_quoted(width) + "\"";
  if (!height.empty()) tag += " HEIGHT=\"" + hth_image_quoted(height) + "\"";
  tag += ">";
  const int passed = pass_tag_text(source, tag.c_str());
  return hth_image_severe(passed) ? passed : 0;
}

int html_to_html::ms_image_processing(hth_ms_object_s* object) {
  // 1. What the note names.
  std::string argument = object->prog_id[0] ? std::string(object->prog_id).substr(0, 64)
                         : object->image_source[0] ? hth_image_file_name(object->image_source)
                                                   : std::string("unknown");
  // 2. A destination on disk.
  if (!destination_path || !destination_path[0] ||
      (file::is_uri_scheme(destination_path) && !file::is_file_cloud(destination_path)))
    return image_add_omitted(argument.c_str(), nullptr, 7002);
  // 3. The picture's source.
  std::string from = object->image_source[0] ? object->image_source : object->vml_source;
  if (options.use_mso_source_image && object->vml_source[0]) from = object->vml_source;
  if (from.empty()) return image_add_omitted(argument.c_str(), nullptr, 7001);
  // 6. (ahead, so that the cache is keyed by the file read) Escapes decoded,
  // a web source reduced to its name when asked, a relative one joined to
  // the document's folder.
  std::string path = from;
  if (path.size() <= HTH_IMAGE_PATH_LIMIT) {
    std::string decoded(path.size() + 1, '\0');
    if (file::decode_url(path.data(), decoded.data()) >= 0) path = decoded.c_str();
  }
  if ((part_flags & 0x100) && !file::is_path_web_root(path.c_str())) path = hth_image_file_name(path);
  if (!hth_image_delimiter(path[0]) && !file::is_uri_scheme(path.c_str()) && !file::is_path_drive(path.c_str())) {
    const char* base_file = source_path && source_path[0] ? source_path : source_file;
    path = hth_image_folder(base_file ? base_file : "") + path;
  }
  if (path.size() > HTH_IMAGE_PATH_LIMIT) return image_add_omitted("Path Overflow", nullptr, 7003);
  // 4. One file for each source.
  std::string destination;
  const int cached = image_cache_find(path.c_str());
  if (cached >= 0) {
    destination = image_cache[static_cast<size_t>(cached)].destination;
  } else {
    if (image_name_destination(path, &destination) < 0) return image_add_omitted(argument.c_str(), nullptr, 7004);
    if (image_place_file(path, destination) < 0) destination.clear();
    const int added = image_cache_add(path.c_str(), destination.c_str());
    if (added < 0) return added;
  }
  // 5. The IMG under the image folder's name.
  std::string reference = "--ERROR--";
  if (!destination.empty()) {
    reference = options.image_sub_path;
    if (!reference.empty() && !hth_image_delimiter(reference.back())) reference += '/';
    reference += hth_image_file_name(destination);
    for (char& c : reference)
      if (c == '\\') c = '/';
  }
  std::string tag = "<IMG SRC=\"" + hth_image_quoted(reference) + "\"";
  if (object->alt_text[0]) tag += " ALT=\"" + hth_image_quoted(object->alt_text) + "\"";
  if (object->height) tag += " HEIGHT=\"" + std::to_string(object->height / 100) + "\"";
  if (object->width) tag += " WIDTH=\"" + std::to_string(object->width / 100) + "\"";
  tag += ">";
  const int passed = pass_tag_text(&access, tag.c_str());
  return hth_image_severe(passed) ? passed : 0;
}
