// The web session of the "Internet Explorer" automation object: requests
// over the platform's HTTP transport, multipart bodies built as the browser
// builds them, and the last page kept for reading, filling and submitting.
#include "FrameWork/Objects/AFXViewer/ole_ie.h"

#include <cstdlib>

#include <algorithm>
#include <cctype>
#include <cstdio>
#include <cstring>
#include <vector>

#include "FrameWork/Objects/AFXViewer/ole_office.h"
#include "FrameWork/Support/core/result_codes.h"
#include "FrameWork/Support/files/cloud.h"
#include "FrameWork/Support/files/file_names.h"
#include "FrameWork/Support/core/result_text_data.h"
#include "FrameWork/Support/strings/character_entities.h"
#include "FrameWork/Support/strings/unicode.h"
#include "Platform/automation.h"
#include "Platform/http_transport.h"
#include "Platform/process.h"
#include "Platform/profile_file.h"
#include "Platform/random.h"

namespace {

// Runs one web session for a script: a request is sent on the calling thread, a worker thread
// gathers the reply's body, and the finished body becomes the page that later calls read, fill,
// click and submit. Gets, posts, uploads, clicks and form submissions all end in navigate, which
// leaves a transfer in pending and starts reader on it. Only finish_transfer turns a transfer into
// a page, and it runs on the caller's thread, so the worker never touches model or error_text.
// open has to come first, because without a browser object these requests return 0 and do nothing.
constexpr int NAVIGATE_FAILED = static_cast<int>(0xC4000001u);
// Has the same number as NAVIGATE_FAILED, so a caller can tell the two apart only by error_text.
constexpr int NO_DOCUMENT = static_cast<int>(0xC4000001u);
constexpr int NO_INTERFACE = static_cast<int>(0xC4000002u);
constexpr int ELEMENT_CALL_FAILED = static_cast<int>(0xC4000003u);
constexpr int NO_FORM = static_cast<int>(0xC4000005u);
constexpr int SUBMIT_FAILED = static_cast<int>(0xC4000007u);
constexpr char TEMP_FILE_VALUE[] = "~_~IEAUTEMPFILE~_~";
constexpr char TOO_LONG_TEXT[] = "Internal Error: \"post_file\", 1";

// What the generic functions reach through a session handle: an object
// with no members.
class no_members : public automation::dispatch {
 public:
  // A script that reaches through the handle gets an ordinary automation error for whatever name
  // it asks. The object's other use is as a mark: a non-null browser means the session is open.
  automation::hresult get_ids_of_names(const std::u16string&, uint32_t, int32_t*) override {
    return automation::DISP_E_UNKNOWNNAME;
  }
  automation::hresult invoke(int32_t, uint32_t, uint16_t, automation::variant*, int, automation::variant*) override {
    return automation::DISP_E_MEMBERNOTFOUND;
  }
};

// Lengths are compared first, so the loop never indexes past the end of either string. The casts
// to unsigned char are needed because tolower is undefined for negative char values.
bool same_without_case(const std::string& a, const char* b) {
  const size_t n = std::strlen(b);
  if (a.size() != n) return false;
  for (size_t i = 0; i < n; ++i)
    if (std::tolower(static_cast<unsigned char>(a[i])) != std::tolower(static_cast<unsigned char>(b[i]))) return false;
  return true;
}

// A page read from the server, in the ANSI code page: UTF-8 text (declared
// or valid) goes through UTF-16.
// *utf_8 says whether the page was UTF-8.
std::string page_as_ansi(const std::string& body, const std::string& content_type, bool* utf_8) {
  std::string type = content_type;
  for (char& c : type) c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
  // Only a charset other than UTF-8 rules the conversion out. "text/html" and "text/html;
  // charset=UTF-8" both go on to the decoder, the second because the type was lowercased first.
  const bool declared_other = type.find("charset=") != std::string::npos && type.find("charset=utf-8") == std::string::npos;
  *utf_8 = false;
  if (declared_other || body.empty()) return body;
  // No UTF-8 sequence gives more UTF-16 units than it has bytes, so the body's size plus the
  // terminator is enough. A body that does not decode is returned unchanged with *utf_8 still
  // false.
  std::vector<char16_t> wide(body.size() + 1);
  if (unicode::utf_8_to_unicode(body.c_str(), wide.data(), static_cast<int>(wide.size())) < 0) return body;
  *utf_8 = true;
  std::vector<char> ansi(body.size() + 1);
  unicode::unicode_map_to_ansi(wide.data(), ansi.data(), static_cast<int>(ansi.size()));
  return std::string(ansi.data());
}

// Seven random bytes become 14 hex digits behind a run of dashes. The text is the complete
// delimiter line, including the two dashes that multipart puts before the declared boundary;
// upload takes those off for the header.
std::string random_boundary() {
  uint8_t bytes[7] = {};
  platform::random_bytes(bytes, sizeof bytes);
  char text[64];
  std::snprintf(text, sizeof text, "-----------------------------%02x%04x%08x", bytes[0], bytes[1] | (bytes[2] << 8),
                static_cast<unsigned>(bytes[3] | (bytes[4] << 8) | (bytes[5] << 16) | (bytes[6] << 24)));
  return text;
}

// The search resumes one character after each hit, so overlapping matches count too: "aa" occurs
// twice in "aaa".
size_t occurrences(const std::string& text, const std::string& word) {
  size_t count = 0;
  for (size_t at = text.find(word); at != std::string::npos; at = text.find(word, at + 1)) ++count;
  return count;
}

}  // namespace

ole_ie::ole_ie() = default;

ole_ie::~ole_ie() {
  // A body on the way stops at its next chunk (the transport's receive
  // time-out bounds the wait).
  if (pending != nullptr) pending->stop.store(true);
  // The worker holds a raw pointer to the transfer and the destructor of a joinable std::thread
  // ends the program, so the join must come before the members are destroyed.
  if (reader.joinable()) reader.join();
  if (browser != nullptr) browser->release();
}

// Without a page: the reason of a body that failed stays in the error text.
int ole_ie::no_page() { return body_failed ? NO_DOCUMENT : fail("No page has been loaded.", NO_DOCUMENT); }

// Returns the code it was given, so a caller can set the text and leave in one statement. Text
// longer than the buffer is cut, still terminated.
int ole_ie::fail(const char* text, int result) {
  std::snprintf(error_text, sizeof error_text, "%s", text);
  return result;
}

// A code of the form 0x8007xxxx wraps a system error in its low 16 bits: 0x80070005 is looked up
// as 5, while the message still shows the full 0x80070005. Other codes are looked up whole.
int ole_ie::process_error(int32_t code) {
  const uint32_t value = static_cast<uint32_t>(code);
  const int windows = (value & 0xFFFF0000u) == 0x80070000u ? static_cast<int>(value & 0xFFFF) : static_cast<int>(value);
  const char* text = support::result_text::windows_error_text(windows);
  std::snprintf(error_text, sizeof error_text, "%s (Code: 0x%08X)", text != nullptr ? text : "Unknown error", value);
  return code;
}

// Calling it again keeps the existing object and page and only reads the setting anew. Without an
// application data folder the ini name stays relative. show may run before any page exists; it
// then just sets shown.
int ole_ie::open() {
  if (browser == nullptr) browser = new no_members;
  // "Show IE" of the automation settings shows the session from the start.
  char folder[4096];
  std::string ini = "Automation.ini";
  if (ole_generic::get_application_data_path(folder, sizeof folder) == 0) ini = std::string(folder) + ini;
  char value[32] = "";
  platform::profile_get_string("Debug", "Show IE", "0", value, sizeof value, ini.c_str());
  if (std::atoi(value) == 1) show();
  return 0;
}

// Waits for a body still arriving, then leaves the browser object and the page in place; the
// object is released only by the destructor.
int ole_ie::close() {
  if (browser == nullptr) return 0;
  finish_transfer();
  return 0;
}

int ole_ie::show() {
  if (browser == nullptr) return 0;
  finish_transfer();
  shown = 1;
  if (!model.loaded()) return 0;
  // The desktop's browser gets a copy of the page, which keeps its links
  // working through a BASE element pointing at the page's address.
  char name[4096] = {};
  if (file::get_temp_filename(name, ".htm", "ole_ie") < 0) return fail("No temporary file for the page.", NAVIGATE_FAILED);
  // Six characters for each character of the address leave room for an entity as long as "&quot;",
  // plus the terminator. If the escaping fails, the BASE element gets an empty address instead of
  // half a one.
  std::vector<char> address(model.url().size() * 6 + 1);
  if (character_entities::string_to_cdata(model.url().c_str(), address.data(), static_cast<int>(address.size())) < 0)
    address[0] = 0;
  // BASE stands ahead of the page's own text so that it is in force before the first relative link
  // or image is met.
  const std::string copy = "<BASE href=\"" + std::string(address.data()) + "\">" + model.text();
  if (file_cloud::save_whole_file(name, copy.data(), copy.size()) < 0)
    return fail("The page could not be written for the browser.", NAVIGATE_FAILED);
  uint32_t id = 0;
  if (!platform::start_process(viewer.c_str(), {viewer, name}, INVALID_HANDLE_VALUE, &id))
    return fail("The desktop's browser could not be started.", NAVIGATE_FAILED);
  return 0;
}

// Polling is what completes a request: the first call after the worker is done builds the page
// here, and the join inside then has nothing left to wait for. 0 means no longer busy, not
// success, since a failed body also ends in 0.
int ole_ie::is_busy() {
  if (pending == nullptr) return 0;
  if (!pending->done.load()) return 1;
  finish_transfer();
  return 0;
}

// Runs on the worker thread and touches nothing but the transfer. A read of zero bytes with code 0
// is the normal end. stop is looked at only between chunks, so a read in progress is not
// interrupted.
void ole_ie::read_body(transfer* work) {
  while (!work->stop.load()) {
    char chunk[16384];
    size_t done = 0;
    work->code = work->transport->read(chunk, sizeof chunk, &done);
    if (work->code != 0 || done == 0) break;
    work->body.append(chunk, done);
  }
  // Stored last, after body and code have their final values, because is_busy takes done as leave
  // to use them.
  work->done.store(true);
}

void ole_ie::finish_transfer() {
  if (pending == nullptr) return;
  // The join has to precede the move: work is destroyed at the end of this function, and the
  // worker must be finished with the transfer by then. After it, body and code can be read without
  // a lock.
  if (reader.joinable()) reader.join();
  std::unique_ptr<transfer> work = std::move(pending);
  if (work->code != 0) {
    // A body cut off leaves no page: the one before is not taken for it.
    model.clear();
    // Tells no_page to keep the reason that process_error writes next, where it would otherwise
    // replace it with its general text.
    body_failed = true;
    process_error(static_cast<int32_t>(0x80070000u | (work->code & 0xFFFF)));
    return;
  }
  body_failed = false;
  bool utf_8 = false;
  const std::string page = page_as_ansi(work->body, work->content_type, &utf_8);
  model.load(work->url, page, utf_8);
}

int ole_ie::navigate(const ie_page::request& request) {
  return navigate(request.url.c_str(), request.method.c_str(), request.body, request.content_type);
}

int ole_ie::navigate(const char* url, const char* method, const std::string& body, const std::string& content_type) {
  if (browser == nullptr) return 0;
  // The earlier transfer must be completed first, since assigning to a std::thread that is still
  // joinable ends the program. It also means a request which then fails to start leaves the
  // earlier page loaded.
  finish_transfer();
  auto work = std::make_unique<transfer>();
  work->transport = std::make_unique<platform::http_transport>();
  platform::http_request_options options;
  options.method = method;
  options.url = url != nullptr ? url : "";
  if (!content_type.empty()) options.headers.push_back(content_type);
  // An empty POST still announces a length of 0; write_body is then skipped because there is
  // nothing to send.
  if (options.method == "POST") options.body_length = static_cast<int64_t>(body.size());
  uint32_t code = work->transport->start(options);
  if (code == 0 && options.body_length >= 0 && !body.empty()) code = work->transport->write_body(body.data(), body.size());
  if (code == 0) code = work->transport->finish_body();
  if (code != 0) {
    // The transport's reason goes into error_text, while the caller gets the one fixed code.
    process_error(static_cast<int32_t>(0x80070000u | (code & 0xFFFF)));
    return NAVIGATE_FAILED;
  }
  work->url = options.url;
  work->transport->header("Content-Type", 0, &work->content_type);
  // pending takes ownership before the thread starts, so the pointer given to read_body belongs to
  // an object that lives until finish_transfer or the destructor has joined.
  pending = std::move(work);
  reader = std::thread(read_body, pending.get());
  return 0;
}

int ole_ie::get(const char* url) { return navigate(url, "GET", "", ""); }

int ole_ie::post(const char* url, const char* data) {
  return navigate(url, "POST", data != nullptr ? data : "", "Content-Type: application/x-www-form-urlencoded");
}

// With "a=1&b=2" the first call gives "a" and "1" and leaves the cursor at "b". Nothing is
// percent-decoded, and a value may itself hold "=": "x=1=2" gives "1=2". The cursor moves only on
// success. A length equal to size is still accepted.
int ole_ie::get_query_parameter(const char** cursor, std::string* name, std::string* value, int size) {
  const char* at = *cursor;
  name->clear();
  value->clear();
  while (*at != 0 && *at != '=') *name += *at++;
  if (*at == '=') ++at;
  while (*at != 0 && *at != '&') *value += *at++;
  if (*at == '&') ++at;
  if (static_cast<int>(name->size()) > size || static_cast<int>(value->size()) > size) return ERROR_OVERFLOW;
  if (name->empty()) return ERROR_EOD;
  *cursor = at;
  return 0;
}

// For the fields "a=1&file=x", field name "file" and one file f.txt holding "hi", the body is the
// boundary line, a part named "a" with 1, the boundary, a part named "file" with filename "f.txt"
// and hi, and the boundary closed by "--". The x is dropped, because a file field's content comes
// from files.
int ole_ie::build_multipart(const std::string& boundary, const char* fields, const char* field_name,
                            const upload_file* files, int file_count, bool several, std::string* body) {
  const char* cursor = fields != nullptr ? fields : "";
  *body = boundary + "\r\n";
  int next_file = 0;
  std::string name, value;
  for (;;) {
    const int result = get_query_parameter(&cursor, &name, &value, FIELD_LIMIT);
    if (result == ERROR_EOD) break;
    if (result < 0) return result;
    *body += "Content-Disposition: form-data; name=\"" + name + "\"";
    const bool is_file = same_without_case(name, field_name);
    const upload_file* file = nullptr;
    if (is_file) {
      if (next_file < file_count) file = &files[next_file];
      // Counts file fields, not files, so fields beyond file_count still become file parts, with
      // an empty filename and no content.
      ++next_file;
      *body += "; filename=\"" + std::string(file != nullptr && file->name != nullptr ? file->name : "") + "\"";
      *body += "\r\nContent-Type: application/octet-stream";
    }
    // For post_file, an ordinary field holding this marker goes out as an empty file part, and
    // clearing value keeps the marker out of the body. post_files sends such a value as plain
    // text.
    if (!several && value == TEMP_FILE_VALUE) {
      *body += "; filename=\"\"\r\nContent-Type: application/octet-stream";
      value.clear();
    }
    *body += "\r\n\r\n";
    if (is_file) {
      if (file != nullptr && file->data != nullptr && file->size > 0) body->append(file->data, static_cast<size_t>(file->size));
    } else {
      *body += value;
    }
    *body += "\r\n" + boundary;
    *body += *cursor != 0 ? "\r\n" : "--";
  }
  *body += "\r\n";
  return 0;
}

int ole_ie::upload(const char* url, const char* fields, const upload_file* files, int count, bool several,
                   const char* field_name) {
  if (browser == nullptr) return 0;
  std::string boundary, body;
  // A boundary that occurs in the contents is drawn again.
  for (int attempt = 0; attempt < 16; ++attempt) {
    boundary = random_boundary();
    const int result = build_multipart(boundary, fields, field_name, files, count, several, &body);
    if (result < 0) return fail(TOO_LONG_TEXT, ERROR_OVERFLOW);
    // The first boundary opens the body with no line break before it, hence the 1. With two fields
    // there are two more after line breaks, so lines is 3, and a higher total means the text also
    // turned up inside the contents.
    const size_t lines = occurrences(body, "\r\n" + boundary) + 1;
    if (occurrences(body, boundary) == lines) break;
  }
  // The header names the boundary without its first two dashes, which multipart adds to each
  // delimiter line.
  return navigate(url, "POST", body, "Content-Type: multipart/form-data; boundary=" + boundary.substr(2));
}

int ole_ie::post_file(const char* url, const char* fields, const char* file_name, const char* file_data,
                      int file_size, const char* field_name) {
  const upload_file file{file_name, file_data, file_size};
  return upload(url, fields, &file, 1, false, field_name != nullptr ? field_name : "file");
}

int ole_ie::post_files(const char* url, const char* fields, const char* const* file_names,
                       const char* const* file_datas, const int* file_sizes, int file_count, const char* field_name) {
  // The entries only borrow the caller's pointers. That is enough, because upload copies the bytes
  // into its body before it returns.
  std::vector<upload_file> files;
  for (int i = 0; i < file_count; ++i)
    files.push_back({file_names != nullptr ? file_names[i] : "", file_datas != nullptr ? file_datas[i] : nullptr,
                     file_sizes != nullptr ? file_sizes[i] : 0});
  return upload(url, fields, files.data(), file_count, true, field_name != nullptr ? field_name : "file[]");
}

int ole_ie::read_contents(char* buffer, uint32_t size, uint32_t* length) {
  if (browser == nullptr) return 0;
  finish_transfer();
  if (!model.loaded()) return no_page();
  const std::string page = model.text();
  // Set before the size check, so a call with a null buffer still learns how long the page is,
  // along with ERROR_OVERFLOW.
  if (length != nullptr) *length = static_cast<uint32_t>(page.size());
  if (buffer == nullptr || static_cast<uint64_t>(page.size()) + 1 >= size) return ERROR_OVERFLOW;
  std::memcpy(buffer, page.c_str(), page.size() + 1);
  error_text[0] = 0;
  return 0;
}

// The element of the page by id, name or index; its failures as the
// browser's document calls give them.
int ole_ie::get_element(const char* name, int* element) {
  // Waiting here means a control is looked up in the page last requested, not in the one before
  // it.
  finish_transfer();
  if (!model.loaded()) return no_page();
  *element = model.find_element(name);
  if (*element < 0) return fail("The page has no element of that id or name.", NO_DOCUMENT);
  return 0;
}

int ole_ie::set_control(const char* name, const char* text) {
  if (browser == nullptr) return 0;
  int element = -1;
  if (const int result = get_element(name, &element); result < 0) return result;
  if (model.set_value(element, text) < 0) return fail("The value could not be set.", ELEMENT_CALL_FAILED);
  return 0;
}

int ole_ie::set_control(const char* name, int state) {
  if (browser == nullptr) return 0;
  int element = -1;
  if (const int result = get_element(name, &element); result < 0) return result;
  if (!model.is_input(element)) return fail("The element is not an option button.", NO_INTERFACE);
  // Only the low 16 bits of the state count: 0x10001 is passed as 1, and -1 as 65535.
  if (model.set_checked(element, state & 0xFFFF) < 0) return fail("The state could not be set.", ELEMENT_CALL_FAILED);
  return 0;
}

int ole_ie::control_click(const char* name) {
  if (browser == nullptr) return 0;
  int element = -1;
  if (const int result = get_element(name, &element); result < 0) return result;
  ie_page::request request;
  const int clicked = model.click(element, &request);
  if (clicked < 0) return fail("The element could not be clicked.", ELEMENT_CALL_FAILED);
  // click answers 1 when it has filled in a request, which is then sent like any other; other
  // non-negative answers mean the click stayed within the page.
  return clicked == 1 ? navigate(request) : 0;
}

int ole_ie::submit_form(const char* name) {
  if (browser == nullptr) return 0;
  // Without this wait a form could be sought in the previous page while the new one is still
  // arriving.
  finish_transfer();
  if (!model.loaded()) return no_page();
  const int form = model.find_form(name);
  if (form < 0) return fail("The page has no form of that id or name.", NO_FORM);
  ie_page::request request;
  if (model.submit(form, -1, &request) < 0) return fail("The form could not be submitted.", SUBMIT_FAILED);
  return navigate(request);
}

// No upload dialog exists here: files travel with post_file and
// post_files, so the enumeration never stops at one.
int ole_ie::set_browse_control(const char*) { return 0; }
