// `ole_ie`: the web session behind the "Internet Explorer" automation
// object. This platform has no Internet Explorer; the session is HTTP on
// the platform's transport (certificates verified, cookies kept, redirects
// followed): get, URL-encoded and multipart posts, the page read back as
// text, its controls filled and clicked and its forms submitted through
// `ie_page`. A request returns once its reply's headers are in; the body
// arrives on a worker thread while `is_busy` answers 1. `show` hands a copy
// of the page to the desktop's browser.
#pragma once
#include <atomic>
#include <cstdint>
#include <memory>
#include <string>
#include <thread>

#include "FrameWork/Objects/AFXViewer/ie_page.h"

namespace platform {
class http_transport;
}

namespace automation {
class dispatch;
}

class ole_ie {
 public:
  static constexpr int FIELD_LIMIT = 512;

  ole_ie();
  ~ole_ie();
  ole_ie(const ole_ie&) = delete;
  ole_ie& operator=(const ole_ie&) = delete;

  int open();
  int close();
  int show();
  int get(const char* url);
  int post(const char* url, const char* data);
  int post_file(const char* url, const char* fields, const char* file_name, const char* file_data, int file_size,
                const char* field_name);
  int post_files(const char* url, const char* fields, const char* const* file_names, const char* const* file_datas,
                 const int* file_sizes, int file_count, const char* field_name);
  int read_contents(char* buffer, uint32_t size, uint32_t* length);
  int is_busy();
  int set_control(const char* name, const char* text);
  int set_control(const char* name, int state);
  int control_click(const char* name);
  int submit_form(const char* name);
  int set_browse_control(const char* name);
  int process_error(int32_t code);

  // The object a script's generic functions reach through this handle: it
  // knows no member.
  automation::dispatch* browser_interface() const { return browser; }
  bool is_open() const { return browser != nullptr; }

  // The next name=value pair of a field string: 0, ERROR_EOD at an empty
  // name, ERROR_OVERFLOW for a name or value longer than size.
  static int get_query_parameter(const char** cursor, std::string* name, std::string* value, int size);

  // One multipart body, as post_file (files null: the "~_~IEAUTEMPFILE~_~"
  // rule) or post_files builds it with the boundary line B.
  struct upload_file {
    const char* name;
    const char* data;
    int size;
  };
  static int build_multipart(const std::string& boundary, const char* fields, const char* field_name,
                             const upload_file* files, int file_count, bool several, std::string* body);

  char error_text[256] = {};

  // The program that shows a page ("xdg-open" unless a test names another).
  std::string viewer = "xdg-open";
  int shown = 0;  // 1 once this object has shown the session

 private:
  // The body of a reply, read on its own thread.
  struct transfer {
    std::unique_ptr<platform::http_transport> transport;
    std::string url, content_type, body;
    uint32_t code = 0;
    std::atomic<bool> done{false};
    std::atomic<bool> stop{false};
  };

  int navigate(const char* url, const char* method, const std::string& body, const std::string& content_type);
  int navigate(const ie_page::request& request);
  int upload(const char* url, const char* fields, const upload_file* files, int count, bool several,
             const char* field_name);
  int fail(const char* text, int result);
  int no_page();
  int get_element(const char* name, int* element);
  // Waits for the body on the way and turns it into the page.
  void finish_transfer();
  static void read_body(transfer* work);

  automation::dispatch* browser = nullptr;
  std::unique_ptr<transfer> pending;
  std::thread reader;
  ie_page model;  // the last page (ANSI code page) with the changes made to it
  bool body_failed = false;
};
