// Office sessions: the headless LibreOffice process with its private
// profile, the back end module opened on first use, and file names turned
// into the URLs the office reads.
#include "Platform/office_documents.h"

#include <ftw.h>
#include <pthread.h>
#include <signal.h>
#include <sys/stat.h>
#include <unistd.h>

#include <atomic>
#include <cerrno>
#include <chrono>
#include <cstdio>
#include <mutex>
#include <vector>

#include "Platform/library.h"
#include "Platform/module_path.h"
#include "Platform/office/office_calls.h"
#include "Platform/process.h"

namespace platform::office {

namespace {

constexpr const char* BACKEND_FILE = "/libqvxoffice.so";
// LibreOffice asks to be started again after making a new profile.
constexpr int RESTART_EXIT_CODE = 81;
// A loaded machine takes its time to start an office.
constexpr auto START_LIMIT = std::chrono::seconds(120);
constexpr auto END_LIMIT = std::chrono::seconds(30);

#ifdef CADREL_OFFICE_PROGRAM
const char* const office_program = CADREL_OFFICE_PROGRAM;
#else
const char* const office_program = nullptr;
#endif

std::string folder_of(const std::string& file) {
  const size_t slash = file.find_last_of('/');
  return slash == std::string::npos ? std::string() : file.substr(0, slash);
}

bool exists(const std::string& path) {
  struct stat info;
  return ::stat(path.c_str(), &info) == 0;
}

// Beside the program first, then beside the shared base library.
std::string backend_path() {
  for (const std::string& folder :
       {program_folder(), folder_of(module_file_name(reinterpret_cast<const void*>(&available)))})
    if (!folder.empty() && exists(folder + BACKEND_FILE)) return folder + BACKEND_FILE;
  return {};
}

const qvxoffice_calls* backend() {
  static std::once_flag once;
  static const qvxoffice_calls* loaded = nullptr;
  std::call_once(once, [] {
    const std::string path = backend_path();
    if (path.empty()) return;
    void* module = load_library(path.c_str());  // kept to the end of the process
    if (module == nullptr) return;
    auto entry = reinterpret_cast<qvxoffice_entry_function>(library_symbol(module, "qvxoffice_entry"));
    const qvxoffice_calls* calls = entry != nullptr ? entry() : nullptr;
    if (calls != nullptr && calls->version == QVXOFFICE_VERSION) loaded = calls;
  });
  return loaded;
}

std::string office_binary() { return office_program != nullptr ? std::string(office_program) + "/soffice.bin" : ""; }

int remove_entry(const char* path, const struct stat*, int kind, struct FTW*) {
  return kind == FTW_DP ? ::rmdir(path) : ::unlink(path);
}

void remove_tree(const std::string& folder) {
  if (!folder.empty()) ::nftw(folder.c_str(), remove_entry, 16, FTW_DEPTH | FTW_PHYS);
}

// A fresh name for this process's next office: "office-<pid>-<n>".
std::string next_name() {
  static std::atomic<int> counter{0};
  return "office-" + std::to_string(::getpid()) + "-" + std::to_string(++counter);
}

bool ended_with(uint32_t process, int* code) { return wait_process(process, false, code) == 1; }

// The bridge writes to the office's pipe with plain writes, which raise
// SIGPIPE once the office has gone. The signal is held back on the calling
// thread for each call into the back end, and a pending one taken away, so
// a lost office is an error code and not the end of the process. The
// bridge's own reader and writer threads are started inside the connect
// call and keep the mask they were born with there.
class office_pipe_signal_hold {
 public:
  office_pipe_signal_hold() {
    sigemptyset(&pipe_);
    sigaddset(&pipe_, SIGPIPE);
    sigset_t pending;
    sigpending(&pending);
    was_pending_ = sigismember(&pending, SIGPIPE) == 1;
    pthread_sigmask(SIG_BLOCK, &pipe_, &old_);
  }
  ~office_pipe_signal_hold() {
    if (!was_pending_) {
      sigset_t pending;
      sigpending(&pending);
      if (sigismember(&pending, SIGPIPE) == 1) {
        timespec none{0, 0};
        sigtimedwait(&pipe_, nullptr, &none);
      }
    }
    pthread_sigmask(SIG_SETMASK, &old_, nullptr);
  }
  office_pipe_signal_hold(const office_pipe_signal_hold&) = delete;
  office_pipe_signal_hold& operator=(const office_pipe_signal_hold&) = delete;

 private:
  sigset_t pipe_;
  sigset_t old_;
  bool was_pending_ = false;
};

}  // namespace

bool available() { return office_program != nullptr && exists(office_binary()) && !backend_path().empty(); }

std::string file_url(const std::string& path) {
  std::string absolute = path;
  if (absolute.empty() || absolute[0] != '/') {
    std::vector<char> here(4096);
    if (::getcwd(here.data(), here.size()) != nullptr) absolute = std::string(here.data()) + "/" + absolute;
  }
  static const char digits[] = "0123456789ABCDEF";
  std::string url = "file://";
  for (unsigned char c : absolute) {
    const bool plain = (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9') || c == '/' ||
                       c == '-' || c == '_' || c == '.' || c == '~';
    if (plain) {
      url += static_cast<char>(c);
    } else {
      url += '%';
      url += digits[c >> 4];
      url += digits[c & 15];
    }
  }
  return url;
}

int32_t session::start(std::unique_ptr<session>* out, std::string* why) {
  auto fail = [&](int32_t code, const std::string& reason) {
    if (why != nullptr) *why = reason;
    return code;
  };
  if (out == nullptr) return fail(SERVER_EXEC_FAILURE, "no place for the session");
  out->reset();
  const qvxoffice_calls* calls = available() ? backend() : nullptr;
  if (calls == nullptr) return fail(SERVER_EXEC_FAILURE, "LibreOffice or its back end is not installed");
  std::unique_ptr<session> made(new session);
  made->calls = calls;
  const std::string name = next_name();
  // Without the private temporary folder the profile would be a relative
  // name in the working folder, which the session's end would then delete.
  const std::string folder = temp_folder();
  if (folder.empty()) return fail(SERVER_EXEC_FAILURE, "the private temporary folder cannot be used");
  made->profile = folder + name;
  if (::mkdir(made->profile.c_str(), 0700) != 0) return fail(SERVER_EXEC_FAILURE, "the office profile cannot be made");
  const std::string pipe = "cadrel-" + name;
  // The office finds its own files from its program name: the whole path.
  const std::vector<std::string> arguments = {
      office_binary(), "--headless", "--invisible", "--nologo", "--nodefault", "--norestore", "--nolockcheck",
      "-env:UserInstallation=" + file_url(made->profile), "--accept=pipe,name=" + pipe + ";urp;StarOffice.ServiceManager"};
  const auto limit = std::chrono::steady_clock::now() + START_LIMIT;
  bool restarted = false;
  if (!start_process(office_binary().c_str(), arguments, nullptr, &made->process))
    return fail(SERVER_EXEC_FAILURE, "LibreOffice cannot be started");
  char reason[512] = "";
  for (;;) {
    int connected = 0;
    {
      office_pipe_signal_hold hold;
      connected = calls->connect(pipe.c_str(), &made->link, reason, sizeof reason);
    }
    if (connected == 0) break;
    int code = 0;
    if (ended_with(made->process, &code)) {
      made->process = 0;
      if (code != RESTART_EXIT_CODE || restarted)
        return fail(SERVER_EXEC_FAILURE, "LibreOffice ended at its start (exit code " + std::to_string(code) + ")");
      restarted = true;
      if (!start_process(office_binary().c_str(), arguments, nullptr, &made->process))
        return fail(SERVER_EXEC_FAILURE, "LibreOffice cannot be started");
    }
    if (std::chrono::steady_clock::now() > limit)
      return fail(SERVER_EXEC_FAILURE, std::string("LibreOffice did not answer: ") + reason);
    sleep_milliseconds(100);
  }
  *out = std::move(made);
  return 0;
}

session::~session() {
  // An office that never answered was never told to end: it is not waited for.
  const bool told_to_end = link != nullptr;
  if (link != nullptr) {
    office_pipe_signal_hold hold;
    calls->disconnect(link);
  }
  if (process != 0) {
    const auto limit = std::chrono::steady_clock::now() + (told_to_end ? END_LIMIT : decltype(END_LIMIT){});
    int code = 0;
    while (!ended_with(process, &code) && std::chrono::steady_clock::now() < limit) sleep_milliseconds(50);
    if (wait_process(process, false, &code) == 0) {
      end_process(process);
      wait_process(process, true, &code);
    }
  }
  remove_tree(profile);
}

std::string session::message() const { return !failure.empty() ? failure : calls->last_message(link); }

int32_t session::ended() {
  failure = "the office has ended";
  return DISCONNECTED;
}

int32_t session::open(const std::string& path, document** out) {
  failure.clear();
  if (!exists(path)) {
    failure = "no such document: " + path;
    return FILE_NOT_FOUND;
  }
  if (link == nullptr) return ended();
  office_pipe_signal_hold hold;
  return calls->open(link, file_url(path).c_str(), out);
}

int32_t session::close(document* doc) {
  failure.clear();
  if (link == nullptr) return ended();
  office_pipe_signal_hold hold;
  return calls->close(link, doc);
}

int32_t session::store(document* doc, const std::string& path, const char* filter, const char* options) {
  failure.clear();
  if (link == nullptr) return ended();
  office_pipe_signal_hold hold;
  return calls->store(link, doc, file_url(path).c_str(), filter, options);
}

int32_t session::page_count(document* doc, int32_t* pages) {
  failure.clear();
  if (link == nullptr) return ended();
  office_pipe_signal_hold hold;
  return calls->page_count(link, doc, pages);
}

int32_t session::go_to_page(document* doc, int32_t page) {
  failure.clear();
  if (link == nullptr) return ended();
  office_pipe_signal_hold hold;
  return calls->go_to_page(link, doc, page);
}

int32_t session::type_text(document* doc, const std::string& utf8) {
  failure.clear();
  if (link == nullptr) return ended();
  office_pipe_signal_hold hold;
  return calls->type_text(link, doc, utf8.c_str());
}

int32_t session::split_table(document* doc) {
  failure.clear();
  if (link == nullptr) return ended();
  office_pipe_signal_hold hold;
  return calls->split_table(link, doc);
}

int32_t session::replace_all(document* doc, const std::string& find, const std::string& replacement,
                             int32_t* replaced) {
  failure.clear();
  if (link == nullptr) return ended();
  office_pipe_signal_hold hold;
  return calls->replace_all(link, doc, find.c_str(), replacement.c_str(), replaced);
}

int32_t session::get_flag(document* doc, bool view, const char* name, int32_t* value) {
  failure.clear();
  if (link == nullptr) return ended();
  office_pipe_signal_hold hold;
  return calls->get_flag(link, doc, view ? 1 : 0, name, value);
}

int32_t session::set_flag(document* doc, bool view, const char* name, int32_t value) {
  failure.clear();
  if (link == nullptr) return ended();
  office_pipe_signal_hold hold;
  return calls->set_flag(link, doc, view ? 1 : 0, name, value);
}

int32_t session::slide_count(document* doc, int32_t* slides) {
  failure.clear();
  if (link == nullptr) return ended();
  office_pipe_signal_hold hold;
  return calls->slide_count(link, doc, slides);
}

int32_t session::export_slide(document* doc, int32_t index, const std::string& path, const char* media_type) {
  failure.clear();
  if (link == nullptr) return ended();
  office_pipe_signal_hold hold;
  return calls->export_slide(link, doc, index, file_url(path).c_str(), media_type);
}

}  // namespace platform::office
