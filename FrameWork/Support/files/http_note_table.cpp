// Progress texts for the HTTP client's status notifications, by the
// notification numbers of the internet session.
#include "FrameWork/Support/files/http_detail.h"

namespace http_detail {

namespace {
struct note_entry {
  int note;
  const char* text;
};
const note_entry note_texts[] = {
    {10, "Resolving Hostname..."},
    {11, "Hostname Resolved."},
    {20, "Connecting..."},
    {21, "Connected."},
    {30, "Sending Request..."},
    {31, "Request Sent (%d Bytes)."},
    {40, "Waiting for the server to respond..."},
    {41, "Response Received (%d Bytes)."},
    {50, "Closing the connection..."},
    {51, "Connection Closed."},
    {80, "Detecting Proxy..."},
    {100, "Request Completed."},
    {110, "Redirected..."},
    {120, "Received Code 100 from server.  Waiting..."},
    {200, "Moved between a secure (HTTPS) and a nonsecure (HTTP) site."},
    {320, "Cookies sent."},
    {321, "Cookies received."},
    {327, "Retrieving content from the cache."},
};
}  // namespace

const char* note_text(int note) {
  for (const auto& entry : note_texts)
    if (entry.note == note) return entry.text;
  return nullptr;
}

}  // namespace http_detail
