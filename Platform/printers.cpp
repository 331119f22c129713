// Printers through libcups: destinations, the default, states and reasons
// as status bits by one table, default media as Windows paper codes, and
// jobs of one file.
#include "Platform/printers.h"

#include <cups/cups.h>

#include <cstdlib>
#include <cstring>

namespace platform {

namespace {

constexpr uint32_t ERROR_INVALID_PRINTER_NAME = 1801;
constexpr uint32_t RPC_S_SERVER_UNAVAILABLE = 1722;
constexpr uint32_t ERROR_ACCESS_DENIED = 5;

// IPP's answer as a Windows error.
uint32_t windows_error_of_cups() {
  const ipp_status_t status = cupsLastError();
  if (status == IPP_STATUS_ERROR_NOT_FOUND) return ERROR_INVALID_PRINTER_NAME;
  if (status == IPP_STATUS_ERROR_FORBIDDEN || status == IPP_STATUS_ERROR_NOT_AUTHORIZED) return ERROR_ACCESS_DENIED;
  if (status == IPP_STATUS_ERROR_SERVICE_UNAVAILABLE || status == IPP_STATUS_ERROR_INTERNAL) return RPC_S_SERVER_UNAVAILABLE;
  return status == IPP_STATUS_OK ? 0 : RPC_S_SERVER_UNAVAILABLE;
}

// Printer state reasons and the status bits they stand for.
struct reason_bit {
  const char* reason;  // a prefix: "-report", "-warning" and "-error" suffixes are the same reason
  uint32_t bit;
};
const reason_bit reason_table[] = {
    {"paused", PRINTER_PAUSED},
    {"moving-to-paused", PRINTER_PAUSED},
    {"media-jam", PRINTER_PAPER_JAM},
    {"media-empty", PRINTER_PAPER_OUT},
    {"media-needed", PRINTER_PAPER_PROBLEM},
    {"media-low", PRINTER_PAPER_PROBLEM},
    {"door-open", PRINTER_DOOR_OPEN},
    {"cover-open", PRINTER_DOOR_OPEN},
    {"offline", PRINTER_OFFLINE},
    {"shutdown", PRINTER_NOT_AVAILABLE},
    {"connecting-to-device", PRINTER_INITIALIZING},
    {"toner-low", PRINTER_TONER_LOW},
    {"marker-supply-low", PRINTER_TONER_LOW},
    {"toner-empty", PRINTER_NO_TONER},
    {"marker-supply-empty", PRINTER_NO_TONER},
    {"output-area-full", PRINTER_OUTPUT_BIN_FULL},
    {"output-area-almost-full", PRINTER_OUTPUT_BIN_FULL},
    {"spool-area-full", PRINTER_OUT_OF_MEMORY},
    {"deactivated", PRINTER_NOT_AVAILABLE},
    {"timed-out", PRINTER_SERVER_UNKNOWN},
    {"other", PRINTER_ERROR},
};

uint32_t status_of(const char* state, const char* reasons) {
  uint32_t bits = 0;
  const int value = state ? std::atoi(state) : 3;
  if (value == 4) bits |= PRINTER_PRINTING;  // IPP_PSTATE_PROCESSING
  if (value == 5) bits |= PRINTER_PAUSED;    // IPP_PSTATE_STOPPED
  if (!reasons) return bits;
  const char* at = reasons;
  while (*at) {
    const char* end = std::strchr(at, ',');
    const size_t n = end ? size_t(end - at) : std::strlen(at);
    for (const auto& r : reason_table) {
      const size_t k = std::strlen(r.reason);
      if (n >= k && std::strncmp(at, r.reason, k) == 0 && (n == k || at[k] == '-')) bits |= r.bit;
    }
    at += n;
    if (*at == ',') ++at;
  }
  return bits;
}

struct media_code {
  const char* name;
  int code;
};
// PWG names first, then the legacy names of older drivers.
const media_code media_table[] = {
    {"na_letter_8.5x11in", 1},      {"na_legal_8.5x14in", 5},          {"na_executive_7.25x10.5in", 7},
    {"na_ledger_11x17in", 4},       {"iso_a3_297x420mm", 8},           {"iso_a4_210x297mm", 9},
    {"iso_a5_148x210mm", 11},       {"jis_b4_257x364mm", 12},          {"jis_b5_182x257mm", 13},
    {"na_foolscap_8.5x13in", 14},   {"na_number-10_4.125x9.5in", 20},  {"iso_dl_110x220mm", 27},
    {"iso_c5_162x229mm", 28},       {"iso_b5_176x250mm", 34},          {"na_monarch_3.875x7.5in", 37},
    {"iso_a2_420x594mm", 66},       {"Letter", 1},                     {"Legal", 5},
    {"Executive", 7},               {"A3", 8},                         {"A4", 9},
    {"A5", 11},                     {"B4", 12},                        {"B5", 13},
    {"Env10", 20},                  {"DL", 27},                        {"EnvDL", 27},
};

}  // namespace

int paper_code_of_media(const char* media_name) {
  if (!media_name) return PAPER_CODE_OTHER;
  for (const auto& m : media_table)
    if (std::strcmp(m.name, media_name) == 0) return m.code;
  return PAPER_CODE_OTHER;
}

const char* media_of_paper_code(int paper_code) {
  for (const auto& m : media_table)
    if (m.code == paper_code) return m.name;
  return nullptr;
}

bool printer_names(std::vector<std::string>* names, uint32_t* error) {
  names->clear();
  cups_dest_t* dests = nullptr;
  const int count = cupsGetDests2(CUPS_HTTP_DEFAULT, &dests);
  if (count == 0 && cupsLastError() > IPP_STATUS_OK_EVENTS_COMPLETE) {
    if (error) *error = windows_error_of_cups();
    return false;
  }
  for (int i = 0; i < count; ++i)
    if (!dests[i].instance) names->push_back(dests[i].name);
  cupsFreeDests(count, dests);
  return true;
}

bool default_printer(std::string* name) {
  cups_dest_t* dest = cupsGetNamedDest(CUPS_HTTP_DEFAULT, nullptr, nullptr);
  if (!dest) return false;
  *name = dest->name;
  cupsFreeDests(1, dest);
  return true;
}

bool printer_describe(const char* name, printer_info* info, uint32_t* error) {
  if (!name || !name[0]) {
    if (error) *error = ERROR_INVALID_PRINTER_NAME;
    return false;
  }
  cups_dest_t* dest = cupsGetNamedDest(CUPS_HTTP_DEFAULT, name, nullptr);
  if (!dest) {
    if (error) *error = cupsLastError() == IPP_STATUS_OK ? ERROR_INVALID_PRINTER_NAME : windows_error_of_cups();
    return false;
  }
  auto option = [&](const char* key) { return cupsGetOption(key, dest->num_options, dest->options); };
  *info = printer_info{};
  info->name = dest->name;
  const char* uri = option("device-uri");
  info->port = uri ? uri : "";
  const char* remote = option("printer-uri-supported");
  if (remote && std::strncmp(remote, "ipp://localhost", 15) != 0 && option("printer-type") &&
      (std::atoi(option("printer-type")) & CUPS_PRINTER_REMOTE))
    info->server = remote;
  const char* location = option("printer-location");
  info->location = location ? location : "";
  const char* comment = option("printer-info");
  info->comment = comment ? comment : "";
  info->status = status_of(option("printer-state"), option("printer-state-reasons"));
  cupsFreeDests(1, dest);
  return true;
}

bool printer_default_media(const char* name, printer_media* media) {
  *media = printer_media{};
  if (!name) return false;
  cups_dest_t* dest = cupsGetNamedDest(CUPS_HTTP_DEFAULT, name, nullptr);
  if (!dest) return false;
  bool found = false;
  if (cups_dinfo_t* info = cupsCopyDestInfo(CUPS_HTTP_DEFAULT, dest)) {
    cups_size_t size{};
    if (cupsGetDestMediaDefault(CUPS_HTTP_DEFAULT, dest, info, 0, &size)) {
      media->paper_code = paper_code_of_media(size.media);
      media->width_mm100 = size.width;
      media->height_mm100 = size.length;
      media->left_mm100 = size.left, media->top_mm100 = size.top;
      media->right_mm100 = size.right, media->bottom_mm100 = size.bottom;
      found = true;
    }
    cupsFreeDestInfo(info);
  }
  if (const char* color = cupsGetOption("print-color-mode", dest->num_options, dest->options))
    media->color = std::strcmp(color, "monochrome") != 0;
  cupsFreeDests(1, dest);
  return found;
}

int printer_submit_file(const char* name, const char* file, const char* title, int copies, const char* media,
                        bool landscape, uint32_t* error) {
  cups_option_t* options = nullptr;
  int count = 0;
  if (copies > 1) count = cupsAddOption("copies", std::to_string(copies).c_str(), count, &options);
  if (media) count = cupsAddOption("media", media, count, &options);
  (void)landscape;  // the pages of the file are already turned
  const int job = cupsPrintFile2(CUPS_HTTP_DEFAULT, name, file, title ? title : "Document", count, options);
  cupsFreeOptions(count, options);
  if (job == 0 && error) *error = windows_error_of_cups();
  return job;
}

}  // namespace platform
