// The layer's clipboard: the process's store of formats and blocks, the open
// lock, registered names and delayed rendering, and the exchange with the
// toolkit back end when a program closes the clipboard after writing or
// opens it to read.
#include "Platform/win/clipboard.h"

#include <algorithm>
#include <cstring>
#include <map>
#include <mutex>
#include <unordered_map>

#include "Platform/global_memory.h"
#include "Platform/library.h"
#include "Platform/win/backend.h"
#include "Platform/win/message.h"
#include "Platform/win/window.h"

namespace win {

namespace {

// ---- global memory ----

struct block_state {
  int locks = 0;
};

std::mutex memory_lock;
std::unordered_map<void*, block_state>& live_blocks() {
  static auto* blocks = new std::unordered_map<void*, block_state>;
  return *blocks;
}

bool is_live(HGLOBAL block) { return block && live_blocks().count(block) != 0; }

// ---- the store ----

struct entry {
  UINT format;
  HGLOBAL data;  // null while the format waits to be rendered
};

struct clipboard_state {
  std::mutex lock;
  std::vector<entry> entries;  // in posting order
  HWND owner = nullptr;
  DWORD open_thread = 0;
  HWND open_window = nullptr;
  bool written = false;  // emptied during this opening: published on close
  DWORD sequence = 0;
  DWORD sequence_at_open = 0;  // a change while open is shown to the viewers on close
  UINT rendering = 0;  // the format the owner is rendering now
  std::mutex names_lock;  // apart from the store's: the MIME map registers names under it
  std::vector<std::string> names;  // registered names, id 0xC000 + index
  clipboard_backend* backend = nullptr;
  std::once_flag backend_once;
  // The back end's watch for other programs' changes, when it has one.
  void (*watch)(void (*changed)()) = nullptr;
};

clipboard_state& state() {
  static auto* s = new clipboard_state;
  return *s;
}

bool case_equal(const std::string& a, const char* b) {
  size_t n = strlen(b);
  if (a.size() != n) return false;
  for (size_t i = 0; i < n; ++i) {
    unsigned char x = static_cast<unsigned char>(a[i]), y = static_cast<unsigned char>(b[i]);
    if (x >= 'a' && x <= 'z') x -= 32;
    if (y >= 'a' && y <= 'z') y -= 32;
    if (x != y) return false;
  }
  return true;
}

bool open_here(const clipboard_state& s) { return s.open_thread != 0 && s.open_thread == GetCurrentThreadId(); }

void free_entries(clipboard_state& s) {
  for (entry& e : s.entries)
    if (e.data) GlobalFree(e.data);
  s.entries.clear();
}

entry* find_entry(clipboard_state& s, UINT format) {
  for (entry& e : s.entries)
    if (e.format == format) return &e;
  return nullptr;
}

HGLOBAL block_of(const std::string& bytes) {
  HGLOBAL block = GlobalAlloc(GMEM_MOVEABLE, bytes.size());
  if (!block) return nullptr;
  if (!bytes.empty()) {
    std::memcpy(GlobalLock(block), bytes.data(), bytes.size());
    GlobalUnlock(block);
  }
  return block;
}

// The toolkit's clipboard, loaded with the back end library when it is there.
void load_backend(clipboard_state& s) {
  if (!load_text_backend()) return;
  std::string file = platform::program_folder() + "/libqvxwin_qt.so";
  HMODULE library = platform::load_library(file.c_str());
  if (!library) return;
  typedef clipboard_backend* (*entry_function)();
  auto entry_point = reinterpret_cast<entry_function>(platform::library_symbol(library, "qvxwin_clipboard_entry"));
  if (entry_point && !s.backend) s.backend = entry_point();
  typedef void (*watch_function)(void (*changed)());
  s.watch = reinterpret_cast<watch_function>(platform::library_symbol(library, "qvxwin_clipboard_watch"));
}

// Another program changed the clipboard: the viewers are told.
void changed_elsewhere() { detail::clipboard_viewers_notify(); }

clipboard_backend* backend(clipboard_state& s) {
  std::call_once(s.backend_once, [&s] {
    if (!s.backend) load_backend(s);
  });
  return s.backend;
}

// Offers this process's formats to other programs. Formats still waiting
// to be rendered are left out: nothing may block while the store is locked.
// The blocks stay locked until the back end has written its copies.
void publish(clipboard_state& s) {
  clipboard_backend* b = backend(s);
  if (!b) return;
  std::vector<mime_offer> offers;
  std::vector<HGLOBAL> locked;
  for (const entry& e : s.entries) {
    if (!e.data) continue;
    std::string type = clipboard_mime_type(e.format);
    if (type.empty()) continue;
    auto same = [&type](const mime_offer& m) { return m.type == type; };
    if (std::any_of(offers.begin(), offers.end(), same)) continue;  // CF_UNICODETEXT after CF_TEXT
    void* data = GlobalLock(e.data);
    locked.push_back(e.data);
    offers.push_back(clipboard_offer(e.format, data, GlobalSize(e.data)));
    offers.back().type = type;
  }
  b->publish(offers);
  for (HGLOBAL block : locked) GlobalUnlock(block);
}

// Takes in another program's formats when the toolkit holds new ones.
void fetch(clipboard_state& s) {
  clipboard_backend* b = backend(s);
  std::vector<mime_item> items;
  if (!b || !b->fetch(&items)) return;
  free_entries(s);
  s.owner = nullptr;
  ++s.sequence;
  for (const mime_item& item : items) {
    UINT format = clipboard_format_of_mime(item.type);
    if (!format || find_entry(s, format)) continue;
    HGLOBAL block = block_of(clipboard_import(format, item.data));
    if (block) s.entries.push_back({format, block});
    // Plain text is offered as both text formats, as the system does.
    if (format == CF_UNICODETEXT && !find_entry(s, CF_TEXT)) {
      HGLOBAL ansi = block_of(clipboard_import(CF_TEXT, item.data));
      if (ansi) s.entries.push_back({CF_TEXT, ansi});
    }
  }
}

}  // namespace

// ---- global memory ----

HGLOBAL GlobalAlloc(UINT flags, uint64_t bytes) {
  void* block = platform::global_alloc(bytes ? bytes : 1, (flags & GMEM_ZEROINIT) != 0);
  if (!block) return nullptr;
  if (!bytes) {
    // A zero-byte block still has an identity; its size reads 0.
    platform::global_free(block);
    block = platform::global_alloc(0, true);
    if (!block) return nullptr;
  }
  std::lock_guard guard(memory_lock);
  live_blocks()[block] = block_state{};
  return block;
}

HGLOBAL GlobalReAlloc(HGLOBAL block, uint64_t bytes, UINT flags) {
  std::lock_guard guard(memory_lock);
  auto it = live_blocks().find(block);
  if (!block || it == live_blocks().end()) {
    SetLastError(ERROR_INVALID_HANDLE);
    return nullptr;
  }
  if (it->second.locks > 0) {
    SetLastError(ERROR_NOT_ENOUGH_MEMORY);  // a locked block cannot move
    return nullptr;
  }
  void* moved = platform::global_realloc(block, bytes, (flags & GMEM_ZEROINIT) != 0);
  if (!moved) return nullptr;
  live_blocks().erase(block);
  live_blocks()[moved] = block_state{};
  return moved;
}

void* GlobalLock(HGLOBAL block) {
  std::lock_guard guard(memory_lock);
  auto it = live_blocks().find(block);
  if (!block || it == live_blocks().end()) {
    SetLastError(ERROR_INVALID_HANDLE);
    return nullptr;
  }
  ++it->second.locks;
  return block;
}

BOOL GlobalUnlock(HGLOBAL block) {
  std::lock_guard guard(memory_lock);
  auto it = live_blocks().find(block);
  if (!block || it == live_blocks().end()) {
    SetLastError(ERROR_INVALID_HANDLE);
    return FALSE;
  }
  if (it->second.locks == 0) {
    SetLastError(ERROR_NOT_LOCKED);
    return FALSE;
  }
  if (--it->second.locks == 0) {
    SetLastError(0);
    return FALSE;
  }
  return TRUE;
}

uint64_t GlobalSize(HGLOBAL block) {
  std::lock_guard guard(memory_lock);
  if (!is_live(block)) {
    SetLastError(ERROR_INVALID_HANDLE);
    return 0;
  }
  return platform::global_size(block);
}

HGLOBAL GlobalFree(HGLOBAL block) {
  std::lock_guard guard(memory_lock);
  if (!is_live(block)) {
    SetLastError(ERROR_INVALID_HANDLE);
    return block;
  }
  live_blocks().erase(block);
  platform::global_free(block);
  return nullptr;
}

// ---- registered names ----

UINT RegisterClipboardFormatA(const char* name) {
  if (!name || !*name) {
    SetLastError(ERROR_INVALID_PARAMETER);
    return 0;
  }
  auto& s = state();
  std::lock_guard guard(s.names_lock);
  for (size_t i = 0; i < s.names.size(); ++i)
    if (case_equal(s.names[i], name)) return CF_REGISTERED_FIRST + static_cast<UINT>(i);
  if (s.names.size() > CF_REGISTERED_LAST - CF_REGISTERED_FIRST) {
    SetLastError(ERROR_NOT_ENOUGH_MEMORY);
    return 0;
  }
  s.names.emplace_back(name, strnlen(name, 255));
  return CF_REGISTERED_FIRST + static_cast<UINT>(s.names.size() - 1);
}

int GetClipboardFormatNameA(UINT format, char* buffer, int size) {
  auto& s = state();
  std::string name;
  {
    std::lock_guard guard(s.names_lock);
    if (format < CF_REGISTERED_FIRST || format - CF_REGISTERED_FIRST >= s.names.size()) {
      SetLastError(ERROR_INVALID_PARAMETER);
      return 0;
    }
    name = s.names[format - CF_REGISTERED_FIRST];
  }
  if (!buffer || size <= 0) {
    SetLastError(ERROR_INSUFFICIENT_BUFFER);
    return 0;
  }
  int n = std::min<int>(static_cast<int>(name.size()), size - 1);
  std::memcpy(buffer, name.data(), n);
  buffer[n] = 0;
  return n;
}

// ---- opening and closing ----

BOOL OpenClipboard(HWND owner) {
  auto& s = state();
  backend(s);  // loaded before the store is locked
  std::lock_guard guard(s.lock);
  DWORD me = GetCurrentThreadId();
  if (s.open_thread && s.open_thread != me) {
    SetLastError(ERROR_ACCESS_DENIED);
    return FALSE;
  }
  if (s.open_thread == me) {
    s.open_window = owner;
    return TRUE;
  }
  s.open_thread = me;
  s.open_window = owner;
  s.written = false;
  fetch(s);
  s.sequence_at_open = s.sequence;
  return TRUE;
}

BOOL CloseClipboard() {
  auto& s = state();
  bool changed = false;
  {
    std::lock_guard guard(s.lock);
    if (!open_here(s)) {
      SetLastError(ERROR_CLIPBOARD_NOT_OPEN);
      return FALSE;
    }
    if (s.written) publish(s);
    s.open_thread = 0;
    s.open_window = nullptr;
    s.written = false;
    changed = s.sequence != s.sequence_at_open;
  }
  if (changed) detail::clipboard_viewers_notify();
  return TRUE;
}

BOOL EmptyClipboard() {
  auto& s = state();
  HWND previous = nullptr;
  {
    std::lock_guard guard(s.lock);
    if (!open_here(s)) {
      SetLastError(ERROR_CLIPBOARD_NOT_OPEN);
      return FALSE;
    }
    free_entries(s);
    previous = s.owner;
    s.owner = s.open_window;
    s.written = true;
    ++s.sequence;
  }
  if (previous && previous != s.open_window && IsWindow(previous)) SendMessageA(previous, WM_DESTROYCLIPBOARD, 0, 0);
  return TRUE;
}

HANDLE SetClipboardData(UINT format, HANDLE block) {
  auto& s = state();
  std::lock_guard guard(s.lock);
  bool rendering = s.rendering != 0 && s.rendering == format;
  if (!open_here(s) && !rendering) {
    SetLastError(ERROR_CLIPBOARD_NOT_OPEN);
    return nullptr;
  }
  if (!format) {
    SetLastError(ERROR_INVALID_PARAMETER);
    return nullptr;
  }
  {
    std::lock_guard memory(memory_lock);
    if (block && !is_live(block)) {
      SetLastError(ERROR_INVALID_HANDLE);
      return nullptr;
    }
  }
  if (!block && !s.owner) {
    // Rendering on request needs an owner window to ask.
    SetLastError(ERROR_CLIPBOARD_NOT_OPEN);
    return nullptr;
  }
  if (entry* e = find_entry(s, format)) {
    if (e->data && e->data != block) GlobalFree(e->data);
    e->data = block;
  } else {
    s.entries.push_back({format, block});
  }
  if (!rendering) {
    s.written = true;
    ++s.sequence;
  }
  return block;
}

HANDLE GetClipboardData(UINT format) {
  auto& s = state();
  HWND owner = nullptr;
  {
    std::lock_guard guard(s.lock);
    if (!open_here(s)) {
      SetLastError(ERROR_CLIPBOARD_NOT_OPEN);
      return nullptr;
    }
    entry* e = find_entry(s, format);
    if (!e) {
      SetLastError(0);
      return nullptr;
    }
    if (e->data) return e->data;
    owner = s.owner;
    if (!owner || !IsWindow(owner)) {
      SetLastError(ERROR_CLIPBOARD_NOT_OPEN);
      return nullptr;
    }
    s.rendering = format;
  }
  // The owner renders through SetClipboardData while this waits; the store
  // stays unlocked meanwhile.
  SendMessageA(owner, WM_RENDERFORMAT, format, 0);
  std::lock_guard guard(s.lock);
  s.rendering = 0;
  entry* e = find_entry(s, format);
  if (!e || !e->data) {
    SetLastError(0);
    return nullptr;
  }
  return e->data;
}

BOOL IsClipboardFormatAvailable(UINT format) {
  auto& s = state();
  backend(s);
  std::lock_guard guard(s.lock);
  if (!s.open_thread) fetch(s);
  return find_entry(s, format) ? TRUE : FALSE;
}

UINT EnumClipboardFormats(UINT format) {
  auto& s = state();
  std::lock_guard guard(s.lock);
  if (!open_here(s)) {
    SetLastError(ERROR_CLIPBOARD_NOT_OPEN);
    return 0;
  }
  SetLastError(0);
  size_t next = 0;
  if (format) {
    while (next < s.entries.size() && s.entries[next].format != format) ++next;
    ++next;
  }
  return next < s.entries.size() ? s.entries[next].format : 0;
}

int CountClipboardFormats() {
  auto& s = state();
  std::lock_guard guard(s.lock);
  return static_cast<int>(s.entries.size());
}

HWND GetClipboardOwner() {
  auto& s = state();
  std::lock_guard guard(s.lock);
  return s.owner;
}

HWND GetOpenClipboardWindow() {
  auto& s = state();
  std::lock_guard guard(s.lock);
  return s.open_thread ? s.open_window : nullptr;
}

DWORD GetClipboardSequenceNumber() {
  auto& s = state();
  std::lock_guard guard(s.lock);
  return s.sequence;
}

void clipboard_serve(uint32_t milliseconds) {
  if (clipboard_backend* b = backend(state())) b->serve(milliseconds);
}

void set_clipboard_backend(clipboard_backend* b) {
  auto& s = state();
  std::lock_guard guard(s.lock);
  s.backend = b;
}

namespace detail {

// A viewer joined the chain: other programs' changes are watched from now
// on (on the toolkit's thread, which is the first viewer's).
void clipboard_start_watch() {
  clipboard_state& s = state();
  backend(s);
  if (s.watch) s.watch(changed_elsewhere);
}

}  // namespace detail

}  // namespace win
