// What is on the clipboard and which program put it there: the formats in
// the system's order with names and file types, and the source application
// found by a fixed chain of rules over the format names, the family's control
// block, the OLE owner link and the owning program.
#include <algorithm>
#include <cstdio>
#include <cstring>
#include <string>

#include "FrameWork/Support/core/mb.h"
#include "FrameWork/Support/core/result_codes.h"
#include "FrameWork/Support/ui/clipboard.h"
#include "FrameWork/Support/ui/clipboard_detail.h"
#include "Platform/win/clipboard.h"
#include "Platform/win/window.h"

namespace clipboard_detail {

namespace {

constexpr size_t NAME_SIZE = 128;

bool present(const cb_enum_entry_s* entries, const char* name) { return cm_get_format(entries, name) >= 0; }

std::string lower(std::string text) {
  for (char& c : text)
    if (c >= 'A' && c <= 'Z') c += 32;
  return text;
}

bool contains_no_case(const std::string& text, const char* word) { return lower(text).find(lower(word)) != std::string::npos; }

// The parts of an OLE class: up to the first NUL or '.', then twice more.
void owner_link_parts(const char* data, uint64_t size, std::string parts[3]) {
  uint64_t p = 0;
  for (int i = 0; i < 3; ++i) {
    uint64_t start = p;
    while (p < size && data[p] && data[p] != '.') ++p;
    parts[i].assign(data + start, std::min<uint64_t>(p - start, 255));
    if (p >= size || !data[p]) break;  // a NUL leaves the later parts empty
    ++p;
  }
}

int version_number(const std::string& text) {
  size_t i = text.size() && text[0] == '-' ? 1 : 0;
  if (i >= text.size()) return -1;
  long v = 0;
  for (; i < text.size(); ++i) {
    if (text[i] < '0' || text[i] > '9') return -1;
    v = std::min<long>(v * 10 + (text[i] - '0'), 0x7FFFFFFF);
  }
  return static_cast<int>(text[0] == '-' ? -v : v);
}

// Removes every " (Sheet)", compared without case.
std::string without_sheet(const std::string& name) {
  std::string out = name;
  for (size_t at; (at = lower(out).find(" (sheet)")) != std::string::npos;) out.erase(at, 8);
  return out;
}

}  // namespace

int cm_create_app_name(char* out, const char* name, const char* kind, const char* version) {
  std::string text = name ? std::string(name).substr(0, NAME_SIZE - 1) : std::string();
  if (version && *version && text.size() + std::strlen(version) < 127) text += std::string(" ") + version;
  if (kind && *kind && text.size() + std::strlen(kind) < 125) text += std::string(" (") + kind + ")";
  std::snprintf(out, NAME_SIZE, "%s", text.c_str());
  return 0;
}

int cm_get_format(const cb_enum_entry_s* entries, const char* name) {
  for (int i = 0; i < CB_ENUM_MAX && entries[i].format; ++i)
    if (std::strcmp(entries[i].name, name) == 0) return i;
  return ERROR_EOD;
}

int source_by_owner_link(const cb_enum_entry_s* entries, const char* data, uint64_t size, char* name) {
  std::string parts[3];
  owner_link_parts(data, size, parts);
  const std::string &first = parts[0], &kind = parts[1], &version = parts[2];
  cm_create_app_name(name, first.c_str(), kind.c_str(), version.c_str());
  int number = version_number(version);
  bool html = present(entries, "HTML Format");
  if (first == "Word") {
    if (number == 6) {
      cm_create_app_name(name, "Word", kind.c_str(), "6.0/95");
      return 0x10043860;
    }
    if (number == 8) {
      if (!html) return 0x10043880;
      cm_create_app_name(name, "Word", kind.c_str(), "9.0/10.0");
      return 0x10043890;
    }
    if (number == 12) {
      cm_create_app_name(name, "Word", kind.c_str(), "12.0");
      return 0x100438C0;
    }
    return 0x10043860;
  }
  if (first == "Excel") {
    if (number == 8 && !html) std::snprintf(name, NAME_SIZE, "%s", without_sheet(name).c_str());
    else if (number == 8) cm_create_app_name(name, "Excel", kind.c_str(), "9.0");
    else if (number == 12) cm_create_app_name(name, "Excel", kind.c_str(), "12.0");
    if (present(entries, "PNG")) {
      std::string base = name;
      cm_create_app_name(name, base.c_str(), "Chart", nullptr);
    }
    return 0x10043260;
  }
  struct {
    const char* class_name;
    const char* display;
    const char* kind;  // null: the owner link's own
    const char* version;
    int code;
  } const simple[] = {
      {"WordPad", "WordPad", nullptr, nullptr, 0x10041E00},
      {"Paint", "Paint", nullptr, nullptr, 0x10041A00},
      {"PowerPoint", "PowerPoint", nullptr, nullptr, 0x10043400},
      {"MSPhotoEd", "MS Photo Editor", "Picture", nullptr, 0x10041C00},
      {"DeltaGraph", "DeltaGraph", "Picture", "4.x", 0x10020100},
      {"AcroExch", "Acrobat Exchange", nullptr, nullptr, 0x10010100},
  };
  for (auto& s : simple)
    if (first == s.class_name) {
      cm_create_app_name(name, s.display, s.kind ? s.kind : kind.c_str(), s.version);
      return s.code;
    }
  return 0;
}

int source_by_program(const cb_enum_entry_s* entries, const char* path, char* name) {
  std::string full = path;
  size_t slash = full.find_last_of("/\\");
  std::string file = lower(slash == std::string::npos ? full : full.substr(slash + 1));
  auto set = [&](const char* display, const char* version, int code) {
    cm_create_app_name(name, display, nullptr, version);
    return code;
  };
  if (file == "chrome.exe") return set("Chrome", nullptr, 0x10030100);
  if (file == "runtimebroker.exe") {
    if (present(entries, "msSourceUrl")) return set("Microsoft Edge", nullptr, 0x10041200);
    if (present(entries, "OneNote 2010 Internal")) return set("Microsoft OneNote", nullptr, 0x10041600);
    return set("Windows Metro App", nullptr, 0x10040200);
  }
  if (file == "notepad.exe") return set("Notepad", nullptr, 0x10040300);
  if (file == "mstsc.exe") return set("Remote Desktop (RDP)", nullptr, 0x10040300);
  if (file == "iexplore.exe") return set("Internet Explorer", nullptr, 0x10041400);
  if (file == "outlook.exe") return set("Outlook", nullptr, 0x10041800);
  if (contains_no_case(full, "Visual Studio"))
    return set("Visual Studio", contains_no_case(full, "Studio 8") ? "8.0" : nullptr, 0x10041000);
  const struct {
    const char* file;
    const char* display;
    int code;
  } programs[] = {
      {"wkswp.exe", "Works Word Processor", 0x10041400}, {"wksss.exe", "Works Spreadsheet", 0x10041200},
      {"excel.exe", "Excel", 0x10043800},                {"winword.exe", "Word", 0x10043800},
      {"firefox.exe", "Firefox", 0x10050100},            {"thunderbird.exe", "Thunderbird", 0x10050100},
      {"opera.exe", "Opera", 0x10060100},                {"penmarq.exe", "Penmarq", 0x10000100},
      {"cadrel ide.exe", "Cadrel IDE", 0x10000200},      {"pagevaxel.exe", "PageVaxel", 0x10000300},
      {"vaxelpad.exe", "VaxelPad", 0x10000400},
  };
  for (auto& p : programs)
    if (file == p.file) return set(p.display, nullptr, p.code);
  return set("Unknown Source", ("(" + file + ")").c_str(), 0);
}

}  // namespace clipboard_detail

using namespace clipboard_detail;

int clipboard::is_format_enumerated(unsigned format, const cb_enum_data_s* map) {
  for (int i = 0; i < CB_ENUM_MAX + 1 && map->entries[i].format; ++i)
    if (map->entries[i].format == format) return 1;
  return 0;
}

int clipboard::cm_get_formats(cb_enum_entry_s* entries) {
  int count = 0;
  for (unsigned format = win::EnumClipboardFormats(0); format && count < CB_ENUM_MAX;
       format = win::EnumClipboardFormats(format)) {
    cb_enum_entry_s& e = entries[count++];
    e.format = format;
    if (win::GetClipboardFormatNameA(format, e.name, sizeof e.name) <= 0) {
      char description[300];
      get_format_description(format, description);
      if (std::strcmp(description, "Not Known") == 0) std::strcpy(description, "Unknown");
      std::snprintf(e.name, sizeof e.name, "%s", description);
    }
    e.file_type = get_format_file_type(format);
  }
  std::memset(&entries[count], 0, sizeof entries[count]);
  return count;
}

int clipboard::cm_get_source_app(const cb_enum_entry_s* entries, char* name) {
  // 1. The family's own control block.
  if (present(entries, "QVS Control")) {
    cb_control_s record{};
    if (get_control(&record, nullptr) == 0) {
      char kind[256] = "";
      if (record.type < 100) get_object_description(record.type, kind);
      cm_create_app_name(name, record.app_name, kind, nullptr);
      return contains_no_case(record.app_name, "penmarq") ? 0x10000100 : 0x10000000;
    }
  }
  // 2. The OLE owner link.
  if (present(entries, "OwnerLink")) {
    if (void* block = get_clipboard_data(format_ids_[CBF_OWNER_LINK])) {
      const char* data = static_cast<const char*>(win::GlobalLock(block));
      if (!data) {
        mb::internal("copy_paste::cm_get_source_app", 1, -1);
        return ERROR_FATAL;
      }
      int code = source_by_owner_link(entries, data, win::GlobalSize(block), name);
      win::GlobalUnlock(block);
      if (code) return code;
    }
  }
  // 3 to 14. Format names that other programs leave behind.
  if (present(entries, "ASEL")) return cm_create_app_name(name, "Acrobat Exchange", "Selected Text", nullptr), 0x10010100;
  if (present(entries, "Fireworks Internal Clipboard Format 3.0"))
    return cm_create_app_name(name, "Fireworks Internal Clipboard Format 3.0", "Picture", nullptr), 0x10010200;
  if (present(entries, "InDesignCS3Interchange")) {
    if (present(entries, "Rich Text Format")) cm_create_app_name(name, "InDesign", "Text", "3.x-");
    else cm_create_app_name(name, "InDesignCS3Interchange", "Unknown", nullptr);
    return 0x10010430;
  }
  if (present(entries, "PageMaker 6.5 Format")) {
    cm_create_app_name(name, "PageMaker 6.5 Format", "Unknown", nullptr);
    if (present(entries, "DIB")) cm_create_app_name(name, "PageMaker", "Picture", "6.5");
    if (present(entries, "Rich Text Format")) cm_create_app_name(name, "PageMaker", "Text", "6.5");
    return 0x10010360;
  }
  if (present(entries, "CF_DGPro4Data")) return cm_create_app_name(name, "DeltaGraph", "Text Only", "4.0"), 0x10020140;
  if (present(entries, "Drag-n-Drop") && present(entries, "FileName"))
    return cm_create_app_name(name, "Explorer", "File/Folder", nullptr), 0x10040100;
  if (present(entries, "PowerPoint 8.0 Internal Slides")) {
    cm_create_app_name(name, "PowerPoint", present(entries, "Office Drawing Shape Format") ? "Picture" : "Text", "8.0");
    return 0x10043400;
  }
  if (present(entries, "Office Drawing Shape Format"))
    return cm_create_app_name(name, "Word", "Office Drawing Shape Format", nullptr), 0x10043880;
  const char* text_kind = present(entries, "ANSI Text") ? "Text Only" : "Unknown";
  if (present(entries, "QuarkXPress Clipboard Data"))
    return cm_create_app_name(name, "QuarkXPress", text_kind, "3.3x"), 0x10070133;
  if (present(entries, "QuarkXPress Picture Data"))
    return cm_create_app_name(name, "QuarkXPress", "Picture", "3.3x"), 0x10070133;
  if (present(entries, "XPRS 4.0 Clipboard Data"))
    return cm_create_app_name(name, "QuarkXPress", text_kind, "4.0"), 0x10070140;
  if (present(entries, "XPRS 4.0 Picture Data"))
    return cm_create_app_name(name, "QuarkXPress", "Picture", "4.0"), 0x10070140;
  // 15. The owning program.
  char path[4096];
  if (get_clipboard_owner(path) != 0) return 0;
  return source_by_program(entries, path, name);
}

int clipboard::get_clipboard_map(cb_enum_data_s* map) {
  std::memset(map, 0, sizeof *map);
  int opened = open_existing_quiet(nullptr);
  if (opened < 0) return opened;
  int count = cm_get_formats(map->entries);
  int code = cm_get_source_app(map->entries, map->source_name);
  if (code < 0) return code;  // only a severe failure is negative
  map->source_code = static_cast<uint32_t>(code);
  return count;
}

int clipboard::get_clipboard_source_app() {
  cb_enum_data_s map;
  int count = get_clipboard_map(&map);
  return count < 0 ? count : static_cast<int>(map.source_code);
}
