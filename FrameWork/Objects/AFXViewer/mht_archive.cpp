// The web-archive writer: the page as quoted-printable text, each local
// file it refers to as a Base64 part with its relative name as the part's
// location, under one boundary that none of the parts contains.
#include "FrameWork/Objects/AFXViewer/mht_archive.h"

#include <algorithm>
#include <cctype>
#include <cstdio>
#include <set>
#include <vector>

#include "FrameWork/Support/core/result_codes.h"
#include "FrameWork/Support/strings/encoding.h"
#include "Platform/file_save.h"
#include "Platform/random.h"

namespace mht_archive {

namespace {

// Turns an HTML page and its neighbouring files into one MIME message. `pack` reads the page from
// disk, splits its path into folder and name, has `build` assemble the text and saves it whole.
// `build` takes the names found by `references`, loads those that can be opened, encodes page and
// files separately and then joins them, page first, under a boundary from `new_boundary`. No state
// is kept between calls.
std::string lower(std::string text) {
  for (char& c : text) c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
  return text;
}

// The type comes from the extension alone, without case: "Logo.PNG" gives image/png. A name with
// no dot gets an empty extension and falls through to the generic binary type.
const char* content_type(const std::string& name) {
  const std::string extension = lower(name.substr(name.find_last_of('.') == std::string::npos ? name.size() : name.find_last_of('.')));
  if (extension == ".png") return "image/png";
  if (extension == ".jpg" || extension == ".jpeg") return "image/jpeg";
  if (extension == ".gif") return "image/gif";
  if (extension == ".bmp") return "image/bmp";
  if (extension == ".svg") return "image/svg+xml";
  if (extension == ".css") return "text/css";
  if (extension == ".wmf") return "image/x-wmf";
  if (extension == ".emf") return "image/x-emf";
  return "application/octet-stream";
}

// The relative references of src= and href= attributes, in order, once
// each: no scheme, no leading '/', no fragment-only link.
std::vector<std::string> references(const std::string& page) {
  std::vector<std::string> found;
  std::set<std::string> seen;
  // Only the lower-cased copy is searched. It has the same length as the page, so its positions
  // also index `page`, from which names are cut with their case intact.
  const std::string text = lower(page);
  for (const char* attribute : {"src=", "href="}) {
    for (size_t at = text.find(attribute); at != std::string::npos; at = text.find(attribute, at + 1)) {
      // A letter or digit just before the match means the tail of a longer word, so "mysrc=" is
      // passed over.
      if (at > 0 && std::isalnum(static_cast<unsigned char>(text[at - 1]))) continue;
      size_t from = at + std::string(attribute).size();
      // Without an opening quote the value ends at white space or '>'. With one it runs to the
      // same quote, so src="my pic.png" keeps its blank.
      const char quote = from < page.size() && (page[from] == '"' || page[from] == '\'') ? page[from] : 0;
      if (quote) ++from;
      size_t end = from;
      while (end < page.size() && (quote ? page[end] != quote : !std::isspace(static_cast<unsigned char>(page[end])) && page[end] != '>')) ++end;
      const std::string name = page.substr(from, end - from);
      // A colon anywhere rules the name out, which covers "http:", "data:" and "mailto:" alike.
      if (name.empty() || name[0] == '/' || name[0] == '#' || name.find(':') != std::string::npos) continue;
      if (name.find("..") != std::string::npos) continue;  // stays inside the page's folder
      // `seen` serves both attribute passes, so a file named by src= and again by href= is packed
      // once. The comparison keeps case.
      if (seen.insert(name).second) found.push_back(name);
    }
  }
  return found;
}

bool read_file(const std::string& path, std::string* bytes) {
  std::FILE* file = std::fopen(path.c_str(), "rb");
  if (file == nullptr) return false;
  char chunk[65536];
  size_t n = 0;
  bytes->clear();
  while ((n = std::fread(chunk, 1, sizeof chunk, file)) > 0) bytes->append(chunk, n);
  std::fclose(file);
  return true;
}

std::string base64_lines(const std::string& bytes) {
  std::string out;
  char line[128];
  // The input is cut into pieces of BASE64_LINE_BYTES, the last one shorter, and each is encoded
  // as its own line. No bytes give an empty text.
  for (size_t at = 0; at < bytes.size(); at += encoding::BASE64_LINE_BYTES) {
    const int count = static_cast<int>(std::min<size_t>(encoding::BASE64_LINE_BYTES, bytes.size() - at));
    if (encoding::base64_encode_line(reinterpret_cast<const uint8_t*>(bytes.data() + at), line, count, 0) >= 0)
      out += line;
    out += "\r\n";
  }
  return out;
}

std::string new_boundary() {
  uint8_t bytes[8] = {};
  platform::random_bytes(bytes, sizeof bytes);
  char text[64];
  std::snprintf(text, sizeof text, "----=_NextPart_%02X%02X%02X%02X_%02X%02X%02X%02X", bytes[0], bytes[1], bytes[2],
                bytes[3], bytes[4], bytes[5], bytes[6], bytes[7]);
  return text;
}

}  // namespace

std::string quoted_printable(const std::string& bytes) {
  std::string out, line;
  auto flush_soft = [&] {
    out += line + "=\r\n";
    line.clear();
  };
  // Output gathers in `line`, which is held to 75 characters so that the '=' of a soft break makes
  // 76 at most. Eighty letters become 75 and "=", then 5 on the next line.
  for (size_t i = 0; i < bytes.size(); ++i) {
    const unsigned char c = static_cast<unsigned char>(bytes[i]);
    if (c == '\r' || c == '\n') {
      // CR LF counts as one line end, and a lone CR or LF is also written as CR LF.
      if (c == '\r' && i + 1 < bytes.size() && bytes[i + 1] == '\n') ++i;
      // A blank before a line end is written as its code.
      if (!line.empty() && (line.back() == ' ' || line.back() == '\t')) {
        char code[4];
        std::snprintf(code, sizeof code, "=%02X", static_cast<unsigned char>(line.back()));
        line.pop_back();
        // Replacing one blank by three characters can overflow: a full line of 75 drops to 74, and
        // 74 + 3 is over the limit, so "=20" moves to a new line.
        if (line.size() + 3 > 75) flush_soft();
        line += code;
      }
      out += line + "\r\n";
      line.clear();
      continue;
    }
    std::string piece(1, static_cast<char>(c));
    if (c == '=' || c > 126 || (c < 32 && c != '\t')) {
      char code[4];
      std::snprintf(code, sizeof code, "=%02X", c);
      piece = code;
    }
    // The whole piece is measured before it is added, so an escape such as "=3D" is never split by
    // a soft break.
    if (line.size() + piece.size() > 75) flush_soft();
    line += piece;
  }
  if (!line.empty() && (line.back() == ' ' || line.back() == '\t')) line += "=";
  out += line;
  return out;
}

int build(const std::string& page_name, const std::string& page, const std::string& folder, std::string* archive) {
  struct part {
    std::string name, bytes;
  };
  std::vector<part> parts;
  // A reference whose file can't be opened is left out without an error, and the page text still
  // names it.
  for (const std::string& name : references(page)) {
    std::string bytes;
    if (read_file(folder + "/" + name, &bytes)) parts.push_back({name, std::move(bytes)});
  }
  const std::string page_text = quoted_printable(page);
  std::vector<std::string> encoded;
  for (const part& p : parts) encoded.push_back(base64_lines(p.bytes));
  // A boundary none of the parts holds.
  std::string boundary;
  for (bool clash = true; clash;) {
    // In quoted-printable text '=' is followed by two hex digits or a line end, so the "=_" in the
    // boundary can't occur there.
    boundary = new_boundary();
    clash = page_text.find(boundary) != std::string::npos;
  }
  std::string& out = *archive;
  out = "MIME-Version: 1.0\r\nContent-Type: multipart/related; boundary=\"" + boundary +
        "\"; type=\"text/html\"\r\n\r\nThis is a multi-part message in MIME format.\r\n\r\n";
  out += "--" + boundary + "\r\nContent-Type: text/html; charset=\"utf-8\"\r\n"
         "Content-Transfer-Encoding: quoted-printable\r\nContent-Location: " + page_name + "\r\n\r\n" + page_text;
  // `encoded` runs parallel to `parts`. The location is the name exactly as the page wrote it,
  // which is how a reader matches the part to its reference.
  for (size_t i = 0; i < parts.size(); ++i) {
    out += "\r\n--" + boundary + "\r\nContent-Type: " + content_type(parts[i].name) +
           "\r\nContent-Transfer-Encoding: base64\r\nContent-Location: " + parts[i].name + "\r\n\r\n" + encoded[i];
  }
  out += "\r\n--" + boundary + "--\r\n";
  return 0;
}

int pack(const char* html_path, const char* archive_path) {
  if (html_path == nullptr || archive_path == nullptr) return ERROR_PARAMETER;
  const std::string path = html_path;
  std::string page;
  if (!read_file(path, &page)) return ERROR_FILE | 2;
  const size_t slash = path.find_last_of('/');
  // "/a/b/page.htm" gives folder "/a/b" and name "page.htm". A path without a slash uses the
  // current folder.
  const std::string folder = slash == std::string::npos ? "." : path.substr(0, slash);
  const std::string name = slash == std::string::npos ? path : path.substr(slash + 1);
  std::string archive;
  int result = build(name, page, folder, &archive);
  if (result < 0) return result;
  return platform::save_whole_file(archive_path, archive.data(), archive.size()) ? 0 : ERROR_FILE_IO;
}

}  // namespace mht_archive
