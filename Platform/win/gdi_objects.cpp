// Drawing objects and device contexts: creation, selection, deletion, the
// stock objects, system colours, DC state and window DCs.
#include <algorithm>
#include <array>
#include <cstddef>
#include <cstdlib>
#include <cstring>
#include <mutex>
#include <new>
#include <utility>

#include <sys/mman.h>

#include "Platform/win/gdi.h"
#include "Platform/win/backend.h"
#include "Platform/win/gdi_detail.h"
#include "Platform/win/metafile_recorder.h"
#include "Platform/win/input.h"
#include "Platform/win/message.h"
#include "Platform/win/window.h"
#include "Platform/win/window_detail.h"

namespace win {

using namespace detail;

namespace {

// The classic Windows scheme; the back end replaces it from the toolkit's palette.
std::array<COLORREF, 31> sys_colors = {
    0xC8C8C8, 0x000000, 0xD1B499, 0xDBCDBF, 0xF0F0F0, 0xFFFFFF, 0x646464, 0x000000, 0x000000, 0x000000,
    0xB4B4B4, 0xFCF7F4, 0xABABAB, 0xD77800, 0xFFFFFF, 0xF0F0F0, 0xA0A0A0, 0x6D6D6D, 0x000000, 0x000000,
    0xFFFFFF, 0x696969, 0xE3E3E3, 0x000000, 0xE1FFFF, 0x000000, 0xCC6600, 0xEAD1B9, 0xF2E4D7, 0xFF9933,
    0xF0F0F0};

// Guards stock_objects, default_bitmap, sys_colors and sys_brushes. The mutex is never destroyed,
// so code that runs during program exit can still take it. It is not recursive: whatever runs
// under it must not call stock(), GetSysColor or GetSysColorBrush.
std::mutex& stock_lock() {
  static auto* lock = new std::mutex;
  return *lock;
}

// Indexed by the stock object numbers and filled once by make_stock_objects. Slots 9, 15 and 16
// stay null, which is why GetStockObject turns those numbers away.
std::array<HGDIOBJ, 20> stock_objects{};
// Null until GetSysColorBrush is first asked for the index; after that the same handle is handed
// out again and set_sys_color recolours its record.
std::array<HBRUSH, 31> sys_brushes{};
HGDIOBJ default_bitmap = nullptr;

// The width is kept twice: at least 1 for drawing, and as asked for GetObject, with negatives read
// as 0. CreatePen with width 0 thus draws one pixel wide and still reports 0. The colour loses its
// top byte, so flag bits in a COLORREF do not reach the record.
HGDIOBJ make_pen(UINT style, int width, COLORREF color, bool stock) {
  auto pen = std::make_shared<pen_record>();
  pen->style = style & 0xF;
  pen->width = std::max(width, 1);
  pen->given_width = std::max(width, 0);
  pen->color = color & 0xFFFFFF;
  pen->stock = stock;
  return reinterpret_cast<HGDIOBJ>(handles::add(handle_kind::pen, pen));
}

// Takes the style as it comes; the callers pass only styles they have already chosen. Hatch and
// pattern stay empty and are set on the record afterwards by those that need them.
HGDIOBJ make_brush(UINT style, COLORREF color, bool stock) {
  auto brush = std::make_shared<brush_record>();
  brush->style = style;
  brush->color = color & 0xFFFFFF;
  brush->stock = stock;
  return reinterpret_cast<HGDIOBJ>(handles::add(handle_kind::brush, brush));
}

HGDIOBJ make_stock_font(const char* face, int height, int pitch) {
  auto font = std::make_shared<font_record>();
  font->logfont.lfHeight = height;
  font->logfont.lfWeight = FW_NORMAL;
  font->logfont.lfPitchAndFamily = static_cast<BYTE>(pitch);
  // The LOGFONT starts zeroed and at most LF_FACESIZE - 1 characters are copied, so the name stays
  // terminated even if it were cut.
  std::strncpy(font->logfont.lfFaceName, face, LF_FACESIZE - 1);
  font->stock = true;
  return reinterpret_cast<HGDIOBJ>(handles::add(handle_kind::font, font));
}

// The caller must hold stock_lock. The white brush doubles as the sign that the work is done, yet
// it is the first slot written, so without the lock another thread could take a half-filled table
// for a finished one.
void make_stock_objects() {
  if (stock_objects[WHITE_BRUSH]) return;
  stock_objects[WHITE_BRUSH] = make_brush(BS_SOLID, 0xFFFFFF, true);
  stock_objects[LTGRAY_BRUSH] = make_brush(BS_SOLID, 0xC0C0C0, true);
  stock_objects[GRAY_BRUSH] = make_brush(BS_SOLID, 0x808080, true);
  stock_objects[DKGRAY_BRUSH] = make_brush(BS_SOLID, 0x404040, true);
  stock_objects[BLACK_BRUSH] = make_brush(BS_SOLID, 0, true);
  stock_objects[NULL_BRUSH] = make_brush(BS_NULL, 0, true);
  stock_objects[WHITE_PEN] = make_pen(PS_SOLID, 1, 0xFFFFFF, true);
  stock_objects[BLACK_PEN] = make_pen(PS_SOLID, 1, 0, true);
  stock_objects[NULL_PEN] = make_pen(PS_NULL, 1, 0, true);
  stock_objects[OEM_FIXED_FONT] = make_stock_font("Courier New", -13, 1);
  stock_objects[ANSI_FIXED_FONT] = make_stock_font("Courier New", -13, 1);
  stock_objects[ANSI_VAR_FONT] = make_stock_font("Arial", -12, 2);
  stock_objects[SYSTEM_FONT] = make_stock_font("Arial", -16, 2);
  stock_objects[DEVICE_DEFAULT_FONT] = make_stock_font("Arial", -16, 2);
  stock_objects[DEFAULT_GUI_FONT] = make_stock_font("Arial", -11, 2);
  // DC_BRUSH and DC_PEN have handles of their own, apart from the white brush and the black pen of
  // the same colours. SetDCBrushColor and SetDCPenColor write to the DC's state and leave these
  // shared records alone.
  stock_objects[DC_BRUSH] = make_brush(BS_SOLID, 0xFFFFFF, true);
  stock_objects[DC_PEN] = make_pen(PS_SOLID, 1, 0, true);
  auto bitmap = std::make_shared<bitmap_record>();
  // One black pixel of one bit. Because a new memory DC starts with it, CreateCompatibleBitmap on
  // such a DC makes one-bit bitmaps until a 32-bit bitmap is selected.
  bitmap->width = bitmap->height = 1;
  bitmap->bits_per_pixel = 1;
  bitmap->pixels.assign(1, 0xFF000000u);
  bitmap->stock = true;
  default_bitmap = reinterpret_cast<HGDIOBJ>(handles::add(handle_kind::bitmap, bitmap));
}

// The index must lie in 0 to 19; it is not checked here. Takes stock_lock, so it cannot be called
// with that lock held.
HGDIOBJ stock(int index) {
  std::lock_guard guard(stock_lock());
  make_stock_objects();
  return stock_objects[index];
}

HGDIOBJ stock_default_bitmap() {
  std::lock_guard guard(stock_lock());
  make_stock_objects();
  return default_bitmap;
}

// Looks bitmaps up with handles::find_as rather than find_bitmap, so asking for the flag does not
// read a DIB section's memory in and write it back. Regions have no stock form and answer false,
// as do unknown handles.
bool is_stock(HGDIOBJ object) {
  uintptr_t value = reinterpret_cast<uintptr_t>(object);
  switch (handles::kind_of(value)) {
    case handle_kind::pen: return handles::find_as<pen_record>(value, handle_kind::pen)->stock;
    case handle_kind::brush: return handles::find_as<brush_record>(value, handle_kind::brush)->stock;
    case handle_kind::font: return handles::find_as<font_record>(value, handle_kind::font)->stock;
    case handle_kind::bitmap: return handles::find_as<bitmap_record>(value, handle_kind::bitmap)->stock;
    default: return false;
  }
}

// A bitmap held by one more or one fewer DC. The stock bitmap every new
// memory DC starts with is shared by the DCs of all threads and may always be
// selected, so it keeps no count (counting it raced between threads).
void count_selection(bitmap_record& bitmap, int step) {
  if (!bitmap.stock) bitmap.selected += step;
}

// Assigning a fresh dc_state clears the clip, the origins, the modes and the colours; the four
// handles are filled in after it because the defaults leave them null.
void reset_state(dc_state& state) {
  state = dc_state{};
  state.pen = stock(BLACK_PEN);
  state.brush = stock(WHITE_BRUSH);
  state.font = stock(SYSTEM_FONT);
  state.bitmap = stock_default_bitmap();
}

// The starting bitmap is put in without count_selection, which is consistent because the stock
// bitmap keeps no count.
HDC add_dc(dc_kind kind, HWND hwnd) {
  auto dc = std::make_shared<dc_record>();
  dc->kind = kind;
  dc->hwnd = hwnd;
  reset_state(dc->state);
  return reinterpret_cast<HDC>(handles::add(handle_kind::dc, dc));
}

// Surfaces of top-level windows, by window.
struct surface_table {
  // Covers the list and the size of the surfaces in it: window_surface swaps a resized surface's
  // pixels while holding it, and read_window_surface reads them under it.
  std::mutex lock;
  std::vector<std::pair<HWND, HBITMAP>> surfaces;
};
// Like the stock lock, the table is never destroyed, so a window torn down late in the program can
// still give its surface back.
surface_table& surfaces() {
  static auto* table = new surface_table;
  return *table;
}

// Filled black unless the caller names the first colour (a DIB section
// starts at zero): every pixel is written once, here. Unfilled, the pixels
// are left as the memory comes, for a maker that writes every one.
std::shared_ptr<bitmap_record> new_bitmap(int width, int height, int bpp, uint32_t fill = 0xFF000000u,
                                          bool filled = true) {
  // The product is taken in 64 bits so that it cannot wrap. The limit of 2^28 pixels is 1 GiB of
  // words: 16384 x 16384 just passes, while 20000 x 20000 is refused although both sides are under
  // 65535.
  if (width <= 0 || height <= 0 || width > 65535 || height > 65535 ||
      static_cast<uint64_t>(width) * static_cast<uint64_t>(height) > (uint64_t{1} << 28)) {
    SetLastError(ERROR_INVALID_PARAMETER);
    return nullptr;
  }
  auto bitmap = std::make_shared<bitmap_record>();
  bitmap->width = width;
  bitmap->height = height;
  bitmap->bits_per_pixel = bpp;
  // A failed allocation turns into a null result and a last error here, so callers need no handler
  // of their own for the pixels.
  try {
    if (filled)
      bitmap->pixels.assign(static_cast<size_t>(width) * height, fill);  // black by default, whatever the depth
    else
      bitmap->pixels.resize(static_cast<size_t>(width) * height);
  } catch (const std::bad_alloc&) {
    SetLastError(ERROR_NOT_ENOUGH_MEMORY);
    return nullptr;
  }
  return bitmap;
}

}  // namespace

namespace detail {

namespace {
constexpr size_t HUGE_PAGE_BYTES = size_t{2} << 20;
// Pictures from this size on (a 1600 x 1300 screen's pixels) take huge pages.
constexpr size_t HUGE_PIXEL_MEMORY = size_t{8} << 20;

// A few big blocks let go lately are kept for the next picture of their
// size: a work copy made and dropped by every command (a preview, a
// recorded blit, a turned picture) then finds its pages already mapped
// instead of faulting them in again, and the system is not asked to unmap
// and clear them each time. What is kept is bounded in count and bytes.
constexpr size_t KEPT_PIXEL_BLOCKS = 4;
constexpr size_t KEPT_PIXEL_BYTES = size_t{256} << 20;

// Slots 0 to count - 1 are in use without gaps, and total is the sum of their bytes. Both the
// fields and take() are used with the lock held.
struct kept_pixel_blocks {
  struct block {
    void* memory = nullptr;
    size_t bytes = 0;  // rounded to huge pages
  };
  std::mutex lock;
  std::array<block, KEPT_PIXEL_BLOCKS> blocks{};  // the oldest first
  size_t count = 0;
  size_t total = 0;

  // Takes block i out, closing the gap; its memory is the caller's.
  void* take(size_t i) {
    // With three blocks kept, take(0) moves blocks 1 and 2 down to slots 0 and 1, clears slot 2
    // and leaves count at 2. The order by age survives, which the eviction in release_pixel_memory
    // depends on.
    void* memory = blocks[i].memory;
    total -= blocks[i].bytes;
    std::move(blocks.begin() + static_cast<std::ptrdiff_t>(i) + 1, blocks.begin() + static_cast<std::ptrdiff_t>(count),
              blocks.begin() + static_cast<std::ptrdiff_t>(i));
    blocks[--count] = {};
    return memory;
  }
};

// Never destroyed, so a bitmap that is released during program exit still finds a list to go to.
kept_pixel_blocks& kept_blocks() {
  static auto* kept = new kept_pixel_blocks;
  return *kept;
}

// Rounds up to whole 2 MiB pages: 9 MiB becomes 10 MiB and 10 MiB stays as it is. The addition can
// wrap for sizes near SIZE_MAX, which allocate_pixel_memory rules out first.
size_t huge_rounded(size_t bytes) { return (bytes + HUGE_PAGE_BYTES - 1) / HUGE_PAGE_BYTES * HUGE_PAGE_BYTES; }

// The kept memory goes back to the system, down to `keep` bytes (the
// oldest first) or all of it.
void trim_kept_blocks(size_t keep) {
  kept_pixel_blocks& kept = kept_blocks();
  std::lock_guard guard(kept.lock);
  while (kept.count > 0 && kept.total > keep) std::free(kept.take(0));
}

}  // namespace

// Small requests go to operator new, big ones to the kept blocks or aligned_alloc.
// release_pixel_memory picks its branch by the same threshold from the same byte count, so the
// size given back must be the size asked for; a mismatch would pair free with operator new.
void* allocate_pixel_memory(size_t bytes) {
  if (bytes < HUGE_PIXEL_MEMORY) return ::operator new(bytes);
  if (bytes > SIZE_MAX - HUGE_PAGE_BYTES) throw std::bad_alloc();
  const size_t rounded = huge_rounded(bytes);
  {
    // The newest kept block of the same rounded size.
    kept_pixel_blocks& kept = kept_blocks();
    std::lock_guard guard(kept.lock);
    // Sizes are compared after rounding, so pictures of 9 and 10 MiB can use each other's blocks.
    // A reused block still holds the old picture's pixels, and a maker that skips the fill must
    // overwrite them in full.
    for (size_t i = kept.count; i-- > 0;)
      if (kept.blocks[i].bytes == rounded) return kept.take(i);
  }
  // aligned_alloc wants a size that is a multiple of the alignment, which the rounding provides.
  void* memory = std::aligned_alloc(HUGE_PAGE_BYTES, rounded);
  if (!memory) {
    // Short of memory, what is kept goes back to the system first.
    trim_kept_blocks(0);
    memory = std::aligned_alloc(HUGE_PAGE_BYTES, rounded);
    if (!memory) throw std::bad_alloc();
  }
  // Only advice: where the system has none to give, small pages serve.
  ::madvise(memory, rounded, MADV_HUGEPAGE);
  return memory;
}

// Called from the vector's deallocate and so may not throw: the list of blocks to drop is a fixed
// array, and nothing is allocated here.
void release_pixel_memory(void* memory, size_t bytes) noexcept {
  if (bytes < HUGE_PIXEL_MEMORY) {
    ::operator delete(memory);
    return;
  }
  const size_t rounded = huge_rounded(bytes);
  // A block bigger than the whole allowance can never be kept. Without this test the loop below
  // would throw out the other blocks and then store it over the limit all the same.
  if (rounded > KEPT_PIXEL_BYTES) {
    std::free(memory);
    return;
  }
  // No more than KEPT_PIXEL_BLOCKS can be dropped, since no more are kept. With two blocks of 100
  // MiB held, a third would make 300 MiB, over the 256 allowed, so the oldest goes and 200 MiB
  // stay.
  std::array<void*, KEPT_PIXEL_BLOCKS> dropped{};
  size_t drops = 0;
  {
    kept_pixel_blocks& kept = kept_blocks();
    std::lock_guard guard(kept.lock);
    // Room is made by the oldest.
    while (kept.count > 0 && (kept.count == KEPT_PIXEL_BLOCKS || kept.total + rounded > KEPT_PIXEL_BYTES))
      dropped[drops++] = kept.take(0);
    kept.blocks[kept.count++] = {memory, rounded};
    kept.total += rounded;
  }
  // The freeing is done after the lock is released, so other threads do not wait while the system
  // unmaps big blocks.
  for (size_t i = 0; i < drops; ++i) std::free(dropped[i]);
}

// The shared pointer keeps the record alive even if the handle is removed while the caller works;
// ReleaseDC relies on this. A stale handle gives null and ERROR_INVALID_HANDLE, so callers need
// not set the error again.
std::shared_ptr<dc_record> find_dc(HDC hdc) {
  auto dc = handles::find_as<dc_record>(reinterpret_cast<uintptr_t>(hdc), handle_kind::dc);
  if (!dc) SetLastError(ERROR_INVALID_HANDLE);
  return dc;
}

namespace {

// 24-bit rows (blue, green, red) from and to pixel words, four pixels (three
// words of bytes) at a time. Unpacking keeps each target word's fourth byte
// or makes it opaque.
inline uint32_t bgr_load_word(const uint8_t* at) {
  // The bytes of a 24-bit row need not be aligned for a word, hence memcpy instead of a cast. The
  // shifts in the callers expect a little-endian machine, where the first byte lands in the low
  // bits.
  uint32_t word;
  std::memcpy(&word, at, 4);
  return word;
}
inline void bgr_store_word(uint8_t* at, uint32_t word) { std::memcpy(at, &word, 4); }

// Writes exactly 3 * width bytes and leaves the row's padding alone. The pixel 0xFF112233 becomes
// the bytes 33 22 11, its fourth byte being dropped.
void pack_bgr_row(const uint32_t* from, uint8_t* to, int width) {
  int x = 0;
  for (; x + 4 <= width; x += 4, to += 12) {
    const uint32_t p0 = from[x], p1 = from[x + 1], p2 = from[x + 2], p3 = from[x + 3];
    // Three words carry four pixels: the first holds p0 and the blue of p1, the second the green
    // and red of p1 and the blue and green of p2, the third the red of p2 and the whole of p3.
    bgr_store_word(to, (p0 & 0xFFFFFFu) | (p1 << 24));
    bgr_store_word(to + 4, ((p1 >> 8) & 0xFFFFu) | (p2 << 16));
    bgr_store_word(to + 8, ((p2 >> 16) & 0xFFu) | (p3 << 8));
  }
  // The last one to three pixels go byte by byte, as a word store could run past the end of the
  // row. A width of 6 takes one round above and two here.
  for (; x < width; ++x, to += 3) {
    to[0] = static_cast<uint8_t>(from[x]);
    to[1] = static_cast<uint8_t>(from[x] >> 8);
    to[2] = static_cast<uint8_t>(from[x] >> 16);
  }
}

// SetDIBits uses the keeping form, so its target must already hold meaningful words; read_section
// uses the opaque form, which does not look at the old contents.
template <bool KeepFourth>
void unpack_bgr_row(const uint8_t* from, uint32_t* to, int width) {
  auto kept = [&](int x) { return KeepFourth ? to[x] & 0xFF000000u : 0xFF000000u; };
  int x = 0;
  for (; x + 4 <= width; x += 4, from += 12) {
    // With source bytes 1 to 12, w0 is 0x04030201 and w1 is 0x08070605: the first pixel gets
    // 0x030201, and the second joins the top byte of w0 with the low half of w1 to 0x060504.
    const uint32_t w0 = bgr_load_word(from), w1 = bgr_load_word(from + 4), w2 = bgr_load_word(from + 8);
    to[x] = kept(x) | (w0 & 0xFFFFFFu);
    to[x + 1] = kept(x + 1) | (w0 >> 24) | ((w1 & 0xFFFFu) << 8);
    to[x + 2] = kept(x + 2) | (w1 >> 16) | ((w2 & 0xFFu) << 16);
    to[x + 3] = kept(x + 3) | (w2 >> 8);
  }
  for (; x < width; ++x, from += 3)
    to[x] = kept(x) | (uint32_t{from[2]} << 16) | (uint32_t{from[1]} << 8) | from[0];
}

// Needs a section that has bytes of its own. Row 0 of the pixels is the top one, so for a
// bottom-up section of height 10 it comes from memory row 9. A 32-bit row brings its fourth byte
// along; a 24-bit one is made opaque.
void read_section(bitmap_record& bitmap) {
  const dib_section_memory& memory = *bitmap.section;
  for (int y = 0; y < bitmap.height; ++y) {
    const uint8_t* row = memory.bytes.get() + static_cast<size_t>(memory.bottom_up ? bitmap.height - 1 - y : y) * memory.stride;
    uint32_t* out = bitmap.data() + static_cast<size_t>(y) * bitmap.width;
    if (memory.bits_per_pixel == 32) {
      std::memcpy(out, row, static_cast<size_t>(bitmap.width) * 4);
      continue;
    }
    unpack_bgr_row<false>(row, out, bitmap.width);
  }
}

// The mirror of read_section. In 24-bit sections the fourth byte is lost on the way out, so
// whatever drawing left there reads back as 0xFF the next time.
void write_section(const bitmap_record& bitmap) {
  const dib_section_memory& memory = *bitmap.section;
  for (int y = 0; y < bitmap.height; ++y) {
    uint8_t* row = memory.bytes.get() + static_cast<size_t>(memory.bottom_up ? bitmap.height - 1 - y : y) * memory.stride;
    const uint32_t* in = bitmap.pixels.data() + static_cast<size_t>(y) * bitmap.width;
    if (memory.bits_per_pixel == 32) {
      std::memcpy(row, in, static_cast<size_t>(bitmap.width) * 4);
      continue;
    }
    pack_bgr_row(in, row, bitmap.width);
  }
}

// Holds a section's pixels in step with its caller's memory while drawing
// calls use the bitmap: the outermost holder reads them in and writes them
// back, so nested look-ups inside one call see each other's drawing.
struct section_user {
  std::shared_ptr<bitmap_record> bitmap;
  explicit section_user(std::shared_ptr<bitmap_record> b) : bitmap(std::move(b)) {
    // Just the first holder reads. A second read during a nested look-up would replace what the
    // outer call has drawn with the caller's older bytes.
    if (bitmap->section->users++ == 0) read_section(*bitmap);
  }
  ~section_user() {
    // Runs before the member pointer is released, so the bitmap and its section are still alive
    // for the write back.
    if (--bitmap->section->users == 0) write_section(*bitmap);
  }
};

}  // namespace

// Plain bitmaps, and sections whose memory is their own pixels, come back as they are. For the
// others the result shares ownership of a section_user but points at the record, so the write back
// happens when the caller's last copy goes. Even a look-up that merely reads costs a full copy
// each way, and the result should not be held longer than the drawing call.
std::shared_ptr<bitmap_record> find_bitmap(HGDIOBJ handle) {
  auto bitmap = handles::find_as<bitmap_record>(reinterpret_cast<uintptr_t>(handle), handle_kind::bitmap);
  if (!bitmap || !bitmap->section || !bitmap->section->bytes) return bitmap;
  // Taken before the move below empties the pointer.
  bitmap_record* record = bitmap.get();
  return std::shared_ptr<bitmap_record>(std::make_shared<section_user>(std::move(bitmap)), record);
}

// A child window has no pixels of its own: its DC resolves to the surface of its top-level window,
// looked up anew on each call so that a resize is picked up. DCs of other kinds use the bitmap in
// their state.
std::shared_ptr<bitmap_record> dc_bitmap(dc_record& dc) {
  if (dc.kind == dc_kind::window) {
    HWND root = GetAncestor(dc.hwnd, GA_ROOT);
    return find_bitmap(window_surface(root));
  }
  return find_bitmap(dc.state.bitmap);
}

// Can be null: DeleteObject holds back a selected bitmap but not a selected font, whose handle may
// therefore be gone.
std::shared_ptr<font_record> dc_font(dc_record& dc) {
  return handles::find_as<font_record>(reinterpret_cast<uintptr_t>(dc.state.font), handle_kind::font);
}

// Removes the handle directly because DeleteObject leaves a surface alone, its bitmap being marked
// as stock. Entry and handle go under one lock, so no other thread finds a window listed with a
// dead surface.
void free_window_surface(HWND hwnd) {
  auto& table = surfaces();
  std::lock_guard guard(table.lock);
  std::erase_if(table.surfaces, [hwnd](auto& entry) {
    if (entry.first != hwnd) return false;
    handles::remove(reinterpret_cast<uintptr_t>(entry.second));
    return true;
  });
}

// The callback runs with the table locked, which keeps a resize from swapping the pixels under it.
// It must not call window_surface, free_window_surface or this function again, as the mutex is not
// recursive. A window without a surface gives false; none is made here.
bool read_window_surface(HWND hwnd, void (*paint)(void* context, const uint32_t* pixels, int width, int height),
                         void* context) {
  auto& table = surfaces();
  std::lock_guard guard(table.lock);
  for (auto& [owner, surface] : table.surfaces) {
    if (owner != hwnd) continue;
    auto bitmap = handles::find_as<bitmap_record>(reinterpret_cast<uintptr_t>(surface), handle_kind::bitmap);
    if (!bitmap) return false;
    paint(context, bitmap->pixels.data(), bitmap->width, bitmap->height);
    return true;
  }
  return false;
}

}  // namespace detail

// An index out of range gives 0, which is also plain black, so the result cannot tell the two
// apart.
COLORREF GetSysColor(int index) {
  if (index < 0 || index >= static_cast<int>(sys_colors.size())) return 0;
  std::lock_guard guard(stock_lock());
  return sys_colors[index];
}

HBRUSH GetSysColorBrush(int index) {
  if (index < 0 || index >= static_cast<int>(sys_colors.size())) return nullptr;
  std::lock_guard guard(stock_lock());
  // Made as a stock brush, so a caller that deletes it gets TRUE and the shared handle stays good.
  if (!sys_brushes[index]) sys_brushes[index] = make_brush(BS_SOLID, sys_colors[index], true);
  return sys_brushes[index];
}

// Changes the existing brush record in place, so handles already given out, also those selected
// into DCs, paint in the new colour. If no brush was made yet, GetSysColorBrush later starts from
// the stored colour.
void set_sys_color(int index, COLORREF color) {
  if (index < 0 || index >= static_cast<int>(sys_colors.size())) return;
  std::lock_guard guard(stock_lock());
  sys_colors[index] = color & 0xFFFFFF;
  if (auto brush = handles::find_as<brush_record>(reinterpret_cast<uintptr_t>(sys_brushes[index]), handle_kind::brush))
    brush->color = color & 0xFFFFFF;
}

HPEN CreatePen(int style, int width, COLORREF color) {
  if (style < 0 || style > 6) {
    SetLastError(ERROR_INVALID_PARAMETER);
    return nullptr;
  }
  return make_pen(static_cast<UINT>(style), width, color, false);
}

// Accepts the plain dash styles 0 to 6 with no custom dash list. A cosmetic pen must be one wide,
// and the width must fit an int because it is converted to one below.
HPEN ExtCreatePen(DWORD style, DWORD width, const LOGBRUSH* brush, DWORD count, const DWORD* dashes) {
  const DWORD type = style & PS_TYPE_MASK, dash = style & 0xF;
  if (!brush || count != 0 || dashes || (type != PS_COSMETIC && type != PS_GEOMETRIC) || dash > 6 ||
      (type == PS_COSMETIC && width != 1) || width > 0x7FFFFFFF) {
    SetLastError(ERROR_INVALID_PARAMETER);
    return nullptr;
  }
  // A brush that is not solid has no single colour to give, so the pen falls back to black.
  HPEN made = make_pen(dash, static_cast<int>(width), brush->lbStyle == BS_SOLID ? brush->lbColor : 0, false);
  if (auto pen = handles::find_as<pen_record>(reinterpret_cast<uintptr_t>(made), handle_kind::pen))
    pen->extended = true, pen->extended_style = style;
  return made;
}

// Just the x of lopnWidth counts, as in Windows; y is ignored. Style checks are left to CreatePen.
HPEN CreatePenIndirect(const LOGPEN* pen) {
  if (!pen) return nullptr;
  return CreatePen(static_cast<int>(pen->lopnStyle), pen->lopnWidth.x, pen->lopnColor);
}

HBRUSH CreateSolidBrush(COLORREF color) { return make_brush(BS_SOLID, color, false); }

HBRUSH CreatePatternBrush(HBITMAP bitmap) {
  auto pattern = find_bitmap(bitmap);
  if (!pattern) {
    SetLastError(ERROR_INVALID_HANDLE);
    return nullptr;
  }
  auto brush = std::make_shared<brush_record>();
  brush->style = BS_PATTERN;
  brush->pattern = std::make_shared<bitmap_record>(*pattern);  // a copy, as Windows makes
  // The copied record still points at the same section. Dropping the link keeps the pattern as it
  // was when the brush was made, whatever the caller writes to the section later, and does not
  // hold that memory for the brush's lifetime.
  brush->pattern->section.reset();
  brush->pattern->pixels.assign(pattern->data(), pattern->data() + static_cast<size_t>(pattern->width) * pattern->height);
  return reinterpret_cast<HGDIOBJ>(handles::add(handle_kind::brush, brush));
}

// Null, pattern and hatched styles have their own branches; any other style ends as a solid brush
// in lbColor. For a pattern, lbHatch carries the bitmap's handle.
HBRUSH CreateBrushIndirect(const LOGBRUSH* brush) {
  if (!brush) return nullptr;
  if (brush->lbStyle == BS_NULL) return make_brush(BS_NULL, 0, false);
  if (brush->lbStyle == BS_PATTERN) return CreatePatternBrush(reinterpret_cast<HBITMAP>(brush->lbHatch));
  // Hatched brushes are drawn solid in their colour; they keep their style
  // and hatch, which metafiles record.
  if (brush->lbStyle == BS_HATCHED) {
    HGDIOBJ made = make_brush(BS_HATCHED, brush->lbColor, false);
    handles::find_as<brush_record>(reinterpret_cast<uintptr_t>(made), handle_kind::brush)->hatch = brush->lbHatch;
    return made;
  }
  return make_brush(BS_SOLID, brush->lbColor, false);
}

// The pixels are stored as 32-bit words whatever the input: 24-bit data makes a 32-bit bitmap, and
// one-bit data keeps its depth of 1 in the record. With null bits the bitmap stays black.
HBITMAP CreateBitmap(int width, int height, UINT planes, UINT bpp, const void* bits) {
  if (planes != 1 || (bpp != 1 && bpp != 32 && bpp != 24)) {
    SetLastError(ERROR_INVALID_PARAMETER);
    return nullptr;
  }
  auto bitmap = new_bitmap(width, height, bpp == 1 ? 1 : 32);
  if (!bitmap) return nullptr;
  if (bits && bpp == 1) {
    // Rows of bits padded to 16 bits, as Windows device-dependent bitmaps are.
    const auto* row_bytes = static_cast<const uint8_t*>(bits);
    // A row 17 pixels wide takes 4 bytes: (17 + 15) / 16 gives two 16-bit units.
    size_t stride = ((static_cast<size_t>(width) + 15) / 16) * 2;
    for (int y = 0; y < height; ++y)
      for (int x = 0; x < width; ++x) {
        // The leftmost pixel is the highest bit: x = 9 is read from byte 1, bit 6.
        bool on = (row_bytes[y * stride + x / 8] >> (7 - x % 8)) & 1;
        bitmap->pixels[static_cast<size_t>(y) * width + x] = on ? 0xFFFFFFFFu : 0xFF000000u;
      }
  } else if (bits && bpp == 32) {
    // 32-bit rows have no padding, so the block is copied whole, fourth bytes included.
    std::memcpy(bitmap->pixels.data(), bits, bitmap->pixels.size() * 4);
  } else if (bits && bpp == 24) {
    const auto* p = static_cast<const uint8_t*>(bits);
    // Rows here are padded to two bytes, not to the four of a DIB: 3 pixels take 9 bytes and are
    // stored in 10.
    size_t stride = ((static_cast<size_t>(width) * 3 + 1) / 2) * 2;
    for (int y = 0; y < height; ++y)
      for (int x = 0; x < width; ++x) {
        const uint8_t* px = p + y * stride + x * 3;
        bitmap->pixels[static_cast<size_t>(y) * width + x] = 0xFF000000u | (px[2] << 16) | (px[1] << 8) | px[0];
      }
  }
  return reinterpret_cast<HBITMAP>(handles::add(handle_kind::bitmap, bitmap));
}

HBITMAP CreateCompatibleBitmap(HDC hdc, int width, int height) {
  auto dc = find_dc(hdc);
  if (!dc) return nullptr;
  // A memory DC holding a one-bit bitmap makes one-bit bitmaps, as on Windows.
  int bpp = 32;
  if (dc->kind == dc_kind::memory)
    if (auto current = dc_bitmap(*dc); current && current->bits_per_pixel == 1) bpp = 1;
  // A zero side gives a 1 x 1 bitmap rather than a failure, so (0, 50) also ends as 1 x 1;
  // new_bitmap itself would refuse it.
  if (width == 0 || height == 0) width = height = 1;
  auto bitmap = new_bitmap(width, height, bpp);
  return bitmap ? reinterpret_cast<HBITMAP>(handles::add(handle_kind::bitmap, bitmap)) : nullptr;
}

HBITMAP CreateDIBSection(HDC, const BITMAPINFO* info, UINT usage, void** bits, HANDLE section, DWORD) {
  // Cleared first, so a caller that looks at the pointer after a failure finds null.
  if (bits) *bits = nullptr;
  if (!info) {
    SetLastError(ERROR_INVALID_PARAMETER);
    return nullptr;
  }
  const BITMAPINFOHEADER header = detail::dib_header(info);
  // File mappings, palettes and bit depths other than 24 and 32 are refused. A plane count of 0 is
  // let through along with 1, and BI_BITFIELDS goes with 32 bits only.
  if (usage != DIB_RGB_COLORS || section || header.biPlanes > 1 || (header.biBitCount != 32 && header.biBitCount != 24) ||
      (header.biCompression != BI_RGB && (header.biCompression != BI_BITFIELDS || header.biBitCount != 32))) {
    SetLastError(ERROR_INVALID_PARAMETER);
    return nullptr;
  }
  LONG height = header.biHeight;
  // The one height whose negation does not fit a LONG; it has to be caught before the sign is
  // turned below.
  if (height == INT32_MIN) {
    SetLastError(ERROR_INVALID_PARAMETER);
    return nullptr;
  }
  // A 32-bit top-down section's memory is its bitmap's own pixels.
  const bool own_pixels = header.biBitCount == 32 && height < 0;
  // The caller sees these pixels directly when they are the section's memory, so they start at
  // zero. In the other layouts the first look-up overwrites them from the bytes, which are zeroed
  // too.
  auto bitmap = new_bitmap(header.biWidth, height < 0 ? -height : height, 32, own_pixels ? 0u : 0xFF000000u);
  if (!bitmap) return nullptr;
  auto memory = std::make_shared<dib_section_memory>();
  memory->bits_per_pixel = header.biBitCount;
  memory->bottom_up = height > 0;
  // Rows are padded to four bytes, as every DIB's are.
  memory->stride = ((static_cast<size_t>(bitmap->width) * memory->bits_per_pixel + 31) / 32) * 4;
  if (!own_pixels) {
    // At 24 bits a width of 5 needs 15 bytes and gets a stride of 16, so a height of 3 takes 48
    // bytes.
    size_t size = memory->stride * bitmap->height;
    memory->bytes.reset(new (std::nothrow) uint8_t[size]());
    if (!memory->bytes) {
      SetLastError(ERROR_NOT_ENOUGH_MEMORY);
      return nullptr;
    }
  }
  bitmap->section = memory;
  // The caller keeps this address for as long as the bitmap lives, so a section's pixel vector
  // must never be resized or swapped after this point.
  if (bits) *bits = memory->bytes ? static_cast<void*>(memory->bytes.get()) : bitmap->pixels.data();
  return reinterpret_cast<HBITMAP>(handles::add(handle_kind::bitmap, bitmap));
}

// A 32-bit top-down section without the clearing pass. The caller must write the full width and
// height before the bitmap is read: big blocks may come from the kept list with another picture
// still in them.
HBITMAP create_unfilled_section(int width, int height, void** bits) {
  if (bits) *bits = nullptr;
  auto bitmap = new_bitmap(width, height, 32, 0u, false);
  if (!bitmap) return nullptr;
  auto memory = std::make_shared<dib_section_memory>();
  memory->bits_per_pixel = 32;
  memory->bottom_up = false;
  memory->stride = static_cast<size_t>(bitmap->width) * 4;
  bitmap->section = memory;
  if (bits) *bits = bitmap->pixels.data();
  return reinterpret_cast<HBITMAP>(handles::add(handle_kind::bitmap, bitmap));
}

// With null bits this fills in the header and copies nothing; with a buffer it copies rows in the
// 24- or 32-bit format that the header names. Both return a number of rows, and 0 means failure or
// a start past the last row.
int GetDIBits(HDC, HBITMAP handle, UINT start, UINT lines, void* bits, BITMAPINFO* info, UINT) {
  auto bitmap = find_bitmap(handle);
  if (!bitmap || !info) {
    SetLastError(ERROR_INVALID_PARAMETER);
    return 0;
  }
  BITMAPINFOHEADER h = detail::dib_header(info);
  // A size query for 24-bit rows keeps that format and gives its padded size.
  if (!bits && h.biSize >= 40 && h.biBitCount == 24) {
    h.biWidth = bitmap->width;
    h.biHeight = h.biHeight < 0 ? -bitmap->height : bitmap->height;
    h.biPlanes = 1;
    h.biCompression = BI_RGB;
    // A width of 5 takes 15 bytes, padded to 16; with 3 rows the size reported is 48.
    h.biSizeImage = static_cast<DWORD>((size_t{3} * bitmap->width + 3) / 4 * 4 * bitmap->height);
    detail::set_dib_header(info, h);
    return bitmap->height;
  }
  if (!bits) {
    h.biWidth = bitmap->width;
    // A positive height makes the answer bottom-up, so a caller that passes this header straight
    // back receives the last row first.
    h.biHeight = bitmap->height;
    h.biPlanes = 1;
    h.biBitCount = 32;
    h.biCompression = BI_RGB;
    h.biSizeImage = static_cast<DWORD>(bitmap->width) * bitmap->height * 4;
    detail::set_dib_header(info, h);
    return bitmap->height;
  }
  // Rows are not scaled or cropped: the width must match the bitmap. Of biHeight the copy below
  // uses just the sign; how many rows exist is taken from the bitmap.
  if ((h.biBitCount != 32 && h.biBitCount != 24) || h.biWidth != bitmap->width) {
    SetLastError(ERROR_INVALID_PARAMETER);
    return 0;
  }
  bool top_down = h.biHeight < 0;
  // 24-bit rows hold blue, green and red and are padded to four bytes.
  const size_t stride = h.biBitCount == 32 ? size_t{4} * bitmap->width : (size_t{3} * bitmap->width + 3) / 4 * 4;
  UINT copied = 0;
  for (UINT i = 0; i < lines && start + i < static_cast<UINT>(bitmap->height); ++i) {
    int source_row = top_down ? static_cast<int>(start + i) : bitmap->height - 1 - static_cast<int>(start + i);
    const uint32_t* from = bitmap->data() + static_cast<size_t>(source_row) * bitmap->width;
    uint8_t* to = static_cast<uint8_t*>(bits) + static_cast<size_t>(i) * stride;
    if (h.biBitCount == 32) {
      std::memcpy(to, from, bitmap->width * 4u);
    } else {
      pack_bgr_row(from, to, bitmap->width);
      // pack_bgr_row stops at the last pixel, so the padding is cleared here and the caller's
      // buffer has no leftover bytes in it.
      std::memset(to + 3 * static_cast<size_t>(bitmap->width), 0, stride - 3 * static_cast<size_t>(bitmap->width));
    }
    ++copied;
  }
  return static_cast<int>(copied);
}

// The counterpart of GetDIBits, with the same row order and width rule. For a section with bytes
// of its own the new rows reach the caller's memory when `bitmap` is released on return.
int SetDIBits(HDC, HBITMAP handle, UINT start, UINT lines, const void* bits, const BITMAPINFO* info, UINT) {
  auto bitmap = find_bitmap(handle);
  if (!bitmap || !info || !bits) {
    SetLastError(ERROR_INVALID_PARAMETER);
    return 0;
  }
  const BITMAPINFOHEADER h = detail::dib_header(info);
  if ((h.biBitCount != 32 && h.biBitCount != 24) || h.biWidth != bitmap->width) {
    SetLastError(ERROR_INVALID_PARAMETER);
    return 0;
  }
  bool top_down = h.biHeight < 0;
  // 24-bit rows (blue, green, red, padded to four bytes) keep each pixel's
  // fourth byte.
  const size_t stride = (size_t{3} * bitmap->width + 3) / 4 * 4;
  UINT copied = 0;
  for (UINT i = 0; i < lines && start + i < static_cast<UINT>(bitmap->height); ++i) {
    int row = top_down ? static_cast<int>(start + i) : bitmap->height - 1 - static_cast<int>(start + i);
    uint32_t* to = bitmap->data() + static_cast<size_t>(row) * bitmap->width;
    if (h.biBitCount == 32) {
      // 32-bit rows replace the whole word, fourth byte included, unlike the 24-bit branch.
      std::memcpy(to, static_cast<const uint32_t*>(bits) + static_cast<size_t>(i) * bitmap->width,
                  bitmap->width * 4u);
    } else {
      const uint8_t* from = static_cast<const uint8_t*>(bits) + static_cast<size_t>(i) * stride;
      unpack_bgr_row<true>(from, to, bitmap->width);
    }
    ++copied;
  }
  return static_cast<int>(copied);
}

HGDIOBJ GetStockObject(int index) {
  if (index < 0 || index >= 20 || index == 9 || index == 15 || index == 16) return nullptr;
  return stock(index);
}

// Takes pens, brushes, fonts, bitmaps and regions; a DC handle fails here and has to go through
// DeleteDC or ReleaseDC.
BOOL DeleteObject(HGDIOBJ object) {
  uintptr_t value = reinterpret_cast<uintptr_t>(object);
  handle_kind kind = handles::kind_of(value);
  if (kind != handle_kind::pen && kind != handle_kind::brush && kind != handle_kind::font &&
      kind != handle_kind::bitmap && kind != handle_kind::region) {
    SetLastError(ERROR_INVALID_HANDLE);
    return FALSE;
  }
  // Told while the handle is still valid, since the number means nothing once the record is
  // removed.
  emf_forget_object(object);
  if (is_stock(object)) return TRUE;  // stock objects are never freed
  // A bitmap selected into a DC is not deleted, as Windows refuses it.
  if (kind == handle_kind::bitmap && find_bitmap(object)->selected > 0) return FALSE;
  return handles::remove(value) ? TRUE : FALSE;
}

// Returns the object that was selected before, so the caller can put it back. Pens, brushes and
// fonts are simply exchanged and may sit in several DCs at once; bitmaps are counted and regions
// become the clip.
HGDIOBJ SelectObject(HDC hdc, HGDIOBJ object) {
  auto dc = find_dc(hdc);
  if (!dc) return nullptr;
  if (handles::kind_of(reinterpret_cast<uintptr_t>(object)) != handle_kind::region) emf_select(hdc, object);
  uintptr_t value = reinterpret_cast<uintptr_t>(object);
  switch (handles::kind_of(value)) {
    case handle_kind::pen: return std::exchange(dc->state.pen, object);
    case handle_kind::brush: return std::exchange(dc->state.brush, object);
    case handle_kind::font: return std::exchange(dc->state.font, object);
    case handle_kind::bitmap: {
      // Window, measuring and metafile DCs do not take a bitmap.
      if (dc->kind != dc_kind::memory) return nullptr;
      auto incoming = find_bitmap(object);
      // A bitmap may be in one DC at a time. Selecting the one this DC already holds is allowed,
      // and so is the stock bitmap that all new memory DCs share.
      if (incoming->selected > 0 && dc->state.bitmap != object && !incoming->stock) return nullptr;
      // Down for the old one, then up for the new one: when both are the same bitmap the count
      // ends where it began.
      if (auto outgoing = find_bitmap(dc->state.bitmap)) count_selection(*outgoing, -1);
      count_selection(*incoming, 1);
      return std::exchange(dc->state.bitmap, object);
    }
    case handle_kind::region: {
      SelectClipRgn(hdc, object);
      // This is a region code in the shape of a handle, not an earlier object, so it must not be
      // selected back or deleted.
      return reinterpret_cast<HGDIOBJ>(static_cast<uintptr_t>(SIMPLEREGION));
    }
    default: SetLastError(ERROR_INVALID_HANDLE); return nullptr;
  }
}

// For a window DC the bitmap is the stock one its state began with, as SelectObject takes no other
// there; the surface it draws on comes from dc_bitmap.
HGDIOBJ GetCurrentObject(HDC hdc, UINT type) {
  auto dc = find_dc(hdc);
  if (!dc) return nullptr;
  switch (type) {
    case OBJ_PEN: return dc->state.pen;
    case OBJ_BRUSH: return dc->state.brush;
    case OBJ_FONT: return dc->state.font;
    case OBJ_BITMAP: return dc->state.bitmap;
    default: return nullptr;
  }
}

DWORD GetObjectType(HGDIOBJ object) {
  uintptr_t value = reinterpret_cast<uintptr_t>(object);
  switch (handles::kind_of(value)) {
    case handle_kind::pen: return OBJ_PEN;
    case handle_kind::brush: return OBJ_BRUSH;
    case handle_kind::font: return OBJ_FONT;
    case handle_kind::bitmap: return OBJ_BITMAP;
    case handle_kind::region: return OBJ_REGION;
    case handle_kind::dc: {
      auto dc = handles::find_as<dc_record>(value, handle_kind::dc);
      // Window and measuring DCs both read as OBJ_DC.
      return dc->kind == dc_kind::memory ? OBJ_MEMDC : dc->kind == dc_kind::metafile ? OBJ_ENHMETADC : OBJ_DC;
    }
    default: SetLastError(ERROR_INVALID_HANDLE); return 0;
  }
}

int GetObjectA(HGDIOBJ object, int size, void* out) {
  uintptr_t value = reinterpret_cast<uintptr_t>(object);
  // The common ending of all the kinds: null `out` asks for the size, and a buffer that is too
  // small gets an error and no partial copy.
  auto give = [&](const void* data, int n) {
    if (!out) return n;
    if (size < n) {
      SetLastError(ERROR_INSUFFICIENT_BUFFER);
      return 0;
    }
    std::memcpy(out, data, n);
    return n;
  };
  switch (handles::kind_of(value)) {
    case handle_kind::pen: {
      auto pen = handles::find_as<pen_record>(value, handle_kind::pen);
      // A pen from ExtCreatePen reads only as an EXTLOGPEN, as on Windows.
      if (pen->extended) {
        EXTLOGPEN ep{pen->extended_style, static_cast<DWORD>(pen->given_width), BS_SOLID, pen->color, 0, 0, {0}};
        return give(&ep, sizeof ep);
      }
      LOGPEN lp{pen->style, POINT{pen->given_width, 0}, pen->color};
      return give(&lp, sizeof lp);
    }
    case handle_kind::brush: {
      auto brush = handles::find_as<brush_record>(value, handle_kind::brush);
      LOGBRUSH lb{brush->style, brush->color, brush->hatch};
      return give(&lb, sizeof lb);
    }
    case handle_kind::font: {
      auto font = handles::find_as<font_record>(value, handle_kind::font);
      return give(&font->logfont, sizeof font->logfont);
    }
    case handle_kind::bitmap: {
      auto bitmap = find_bitmap(object);
      // For a one-bit bitmap the width in bytes follows Windows' 16-bit row padding, 4 bytes for
      // 17 pixels, although the record holds a word per pixel. bmBits stays null unless the bitmap
      // is a section.
      BITMAP bm{0, bitmap->width, bitmap->height,
                bitmap->bits_per_pixel == 1 ? ((bitmap->width + 15) / 16) * 2 : bitmap->width * 4, 1,
                static_cast<WORD>(bitmap->bits_per_pixel), nullptr};
      if (const auto& section = bitmap->section) {
        // A section tells its own layout and where its memory is.
        bm.bmWidthBytes = static_cast<LONG>(section->stride);
        bm.bmBitsPixel = static_cast<WORD>(section->bits_per_pixel);
        bm.bmBits = section->bytes ? static_cast<void*>(section->bytes.get()) : bitmap->pixels.data();
      }
      return give(&bm, sizeof bm);
    }
    default: SetLastError(ERROR_INVALID_HANDLE); return 0;
  }
}

// Only fonts differ between the two forms, since their record contains text; other objects are
// passed on unchanged.
int GetObjectW(HGDIOBJ object, int size, void* out) {
  if (handles::kind_of(reinterpret_cast<uintptr_t>(object)) != handle_kind::font) return GetObjectA(object, size, out);
  LOGFONTA narrow;
  if (GetObjectA(object, sizeof narrow, &narrow) == 0) return 0;
  LOGFONTW font{};
  // The two LOGFONT forms are laid out alike up to the face name, so the numeric fields are copied
  // as one block and just the name is widened.
  std::memcpy(&font, &narrow, offsetof(LOGFONTA, lfFaceName));
  // Face names are ASCII or Latin-1 (the layer's fonts are named so).
  for (int i = 0; i < LF_FACESIZE && narrow.lfFaceName[i]; ++i)
    font.lfFaceName[i] = static_cast<uint8_t>(narrow.lfFaceName[i]);
  font.lfFaceName[LF_FACESIZE - 1] = 0;
  if (!out) return sizeof font;
  if (size < static_cast<int>(sizeof font)) {
    SetLastError(ERROR_INSUFFICIENT_BUFFER);
    return 0;
  }
  std::memcpy(out, &font, sizeof font);
  return sizeof font;
}

// The given DC is just checked for being valid. The new one starts from the default state and
// takes over neither its selected objects nor its capabilities.
HDC CreateCompatibleDC(HDC hdc) {
  if (hdc && !find_dc(hdc)) return nullptr;
  return add_dc(dc_kind::memory, nullptr);
}

// The recorder and the print job are told while the handle still resolves. The selected bitmap's
// count then goes down, without which DeleteObject would refuse that bitmap for good.
BOOL DeleteDC(HDC hdc) {
  auto dc = find_dc(hdc);
  if (!dc) return FALSE;
  emf_drop(hdc);
  forget_printer_dc(hdc);
  if (auto bitmap = find_bitmap(dc->state.bitmap)) count_selection(*bitmap, -1);
  return handles::remove(reinterpret_cast<uintptr_t>(hdc)) ? TRUE : FALSE;
}

// Finds, resizes or makes the surface of a window. The handle stays the same across a resize,
// because the record gets new dimensions and pixels in place, so nobody has to fetch it again.
HBITMAP window_surface(HWND hwnd) {
  auto window = find_window(hwnd);
  if (!window) return nullptr;
  // The whole window: its menu bar, when it has one, above the client area.
  RECT whole;
  GetWindowRect(hwnd, &whole);
  // At least one pixel each way, since new_bitmap refuses an empty size and a window can shrink to
  // nothing.
  int width = std::max<int>(whole.right - whole.left, 1), height = std::max<int>(whole.bottom - whole.top, 1);
  auto& table = surfaces();
  std::lock_guard guard(table.lock);
  for (auto& [owner, surface] : table.surfaces) {
    if (owner != hwnd) continue;
    auto bitmap = find_bitmap(surface);
    if (bitmap->width != width || bitmap->height != height) {
      // Resized: keep what fits, as the window's pixels stay where they were.
      auto resized = new_bitmap(width, height, 32);
      // Without memory for the new size, the surface stays in use at its old one, so its
      // dimensions may then differ from the window's.
      if (!resized) return surface;
      for (int y = 0; y < std::min(height, bitmap->height); ++y)
        std::memcpy(resized->pixels.data() + static_cast<size_t>(y) * width,
                    bitmap->pixels.data() + static_cast<size_t>(y) * bitmap->width,
                    std::min(width, bitmap->width) * 4u);
      // Dimensions and pixels change together under the table lock, which read_window_surface also
      // takes. The old pixels leave with `resized`.
      bitmap->width = width;
      bitmap->height = height;
      bitmap->pixels.swap(resized->pixels);
    }
    return surface;
  }
  // Looked at again under the lock: a window destroyed meanwhile has had its
  // surface freed and must not get a new one.
  if (!IsWindow(hwnd)) return nullptr;
  auto bitmap = new_bitmap(width, height, 32);
  if (!bitmap) return nullptr;
  // A new surface starts white, whereas the area gained by a resize is the black that new_bitmap
  // fills in.
  std::fill(bitmap->pixels.begin(), bitmap->pixels.end(), 0xFFFFFFFFu);
  bitmap->stock = true;  // owned by the window, never deleted by callers
  auto surface = reinterpret_cast<HBITMAP>(handles::add(handle_kind::bitmap, bitmap));
  table.surfaces.emplace_back(hwnd, surface);
  return surface;
}

HDC GetDC(HWND hwnd) {
  if (!hwnd) return add_dc(dc_kind::measuring, nullptr);  // the screen: measuring only
  if (!IsWindow(hwnd)) {
    SetLastError(ERROR_INVALID_WINDOW_HANDLE);
    return nullptr;
  }
  HDC hdc = add_dc(dc_kind::window, hwnd);
  auto dc = find_dc(hdc);
  HWND root = GetAncestor(hwnd, GA_ROOT);
  POINT origin{0, 0};
  // Gives the window's client origin within the client area of its top-level window. The surface
  // also contains the menu bar, so its height is added: a child at (10, 20) under a 20-pixel bar
  // gets the offset (10, 40).
  MapWindowPoints(hwnd, root, &origin, 1);
  if (auto top = find_window(root)) origin.y += menu_band(*top);
  RECT client;
  GetClientRect(hwnd, &client);
  dc->window_offset = origin;
  dc->window_clip = RECT{origin.x, origin.y, origin.x + client.right, origin.y + client.bottom};
  // Siblings above a window that clips its siblings are not drawn over.
  std::vector<RECT> covers = covering_siblings(hwnd);
  if (!covers.empty()) {
    dc->sibling_covered = true;
    // With no covering siblings the list stays empty and sibling_covered false; the flag is what
    // separates that case from a window that is covered completely, whose list is empty as well.
    dc->window_visible = rects_minus({dc->window_clip}, covers);
  }
  // The child's place is the window offset alone: the viewport origin starts
  // at (0, 0), as GetViewportOrgEx reports it for any window DC.
  return hdc;
}

namespace detail {

// A DC for the menu strip of the surface: no offset, and clipped to the band's height so that
// drawing cannot run into the client area. Null for a window without a bar; ReleaseDC gives it
// back.
HDC menu_bar_dc(HWND hwnd) {
  auto window = find_window(hwnd);
  int band = window ? menu_band(*window) : 0;
  if (!band) return nullptr;
  HDC hdc = add_dc(dc_kind::window, hwnd);
  auto dc = find_dc(hdc);
  RECT whole;
  GetWindowRect(hwnd, &whole);
  dc->window_offset = POINT{0, 0};
  dc->window_clip = RECT{0, 0, whole.right - whole.left, band};
  return hdc;
}

}  // namespace detail

// Takes window and measuring DCs; memory and metafile DCs return 0 and stay alive.
int ReleaseDC(HWND, HDC hdc) {
  auto dc = find_dc(hdc);
  if (!dc || (dc->kind != dc_kind::window && dc->kind != dc_kind::measuring)) return 0;
  // The handle goes first, but `dc` still holds the record, so its window can be read below.
  // Releasing a window DC is what tells the back end to show the top-level window's new pixels.
  handles::remove(reinterpret_cast<uintptr_t>(hdc));
  if (dc->hwnd)
    if (window_backend* backend = current_window_backend()) backend->surface_changed(GetAncestor(dc->hwnd, GA_ROOT));
  return 1;
}

HWND WindowFromDC(HDC hdc) {
  auto dc = find_dc(hdc);
  return dc ? dc->hwnd : nullptr;
}

HDC BeginPaint(HWND hwnd, PAINTSTRUCT* paint) {
  if (!paint || !IsWindow(hwnd)) {
    SetLastError(ERROR_INVALID_WINDOW_HANDLE);
    return nullptr;
  }
  std::memset(paint, 0, sizeof *paint);
  RECT update;
  // Read before ValidateRect empties the update region; the clip, rcPaint and the background fill
  // below all work from this copy.
  bool pending = GetUpdateRect(hwnd, &update, FALSE);
  auto window = find_window(hwnd);
  bool erase;
  {
    std::lock_guard guard(tree_lock());
    // Taken and cleared in one step under the tree lock, so a request to erase that arrives later
    // is kept for the next paint.
    erase = window->update_erase;
    window->update_erase = false;
  }
  ValidateRect(hwnd, nullptr);
  // A top-level window's menu bar is drawn with it.
  paint_menu_bar(hwnd);
  HDC hdc = GetDC(hwnd);
  if (!hdc) return nullptr;
  // Drawing is held to the part that needed it. Without a pending update the DC is left unclipped
  // and rcPaint is empty.
  if (pending) IntersectClipRect(hdc, update.left, update.top, update.right, update.bottom);
  paint->hdc = hdc;
  paint->rcPaint = pending ? update : RECT{};
  paint->fErase = FALSE;
  if (erase) {
    // WM_ERASEBKGND: when the window does not erase, the class brush does.
    if (!SendMessageA(hwnd, WM_ERASEBKGND, reinterpret_cast<WPARAM>(hdc), 0)) {
      auto background = reinterpret_cast<uintptr_t>(GetClassLongPtrA(hwnd, GCLP_HBRBACKGROUND));
      // A class background of 1 to 31 is a system colour index plus one, not a handle:
      // COLOR_WINDOW, index 5, is stored as 6. Zero means no brush, and fErase then tells the
      // caller to erase.
      HBRUSH brush = background > 0 && background <= 31 ? GetSysColorBrush(static_cast<int>(background) - 1)
                                                         : reinterpret_cast<HBRUSH>(background);
      if (brush && pending) FillRect(hdc, &update, brush);
      else paint->fErase = TRUE;
    }
  }
  return hdc;
}

BOOL EndPaint(HWND hwnd, const PAINTSTRUCT* paint) {
  if (!paint) return FALSE;
  // Removes the DC and, through ReleaseDC, has the back end show what was painted.
  ReleaseDC(hwnd, paint->hdc);
  return TRUE;
}

int GetDeviceCaps(HDC hdc, int index) {
  auto dc = find_dc(hdc);
  if (!dc) return 0;
  // A DC with its own table answers from it alone; an index missing there gives 0, not the
  // screen's value.
  if (dc->caps) return dc->caps->get(index);
  switch (index) {
    // Millimetres at the 96 pixels per inch reported below: pixels * 25.4 / 96, kept in whole
    // numbers, so 960 pixels give 254.
    case HORZSIZE: return GetDeviceCaps(hdc, HORZRES) * 254 / 960;
    case VERTSIZE: return GetDeviceCaps(hdc, VERTRES) * 254 / 960;
    case PHYSICALWIDTH: return GetDeviceCaps(hdc, HORZRES);
    case PHYSICALHEIGHT: return GetDeviceCaps(hdc, VERTRES);
    case PHYSICALOFFSETX: case PHYSICALOFFSETY: return 0;
    case RASTERCAPS: return RC_BITBLT | RC_STRETCHBLT | RC_STRETCHDIB | RC_DI_BITMAP;
    case HORZRES: {
      auto bitmap = dc_bitmap(*dc);
      return bitmap ? bitmap->width : GetSystemMetrics(SM_CXSCREEN);
    }
    case VERTRES: {
      auto bitmap = dc_bitmap(*dc);
      return bitmap ? bitmap->height : GetSystemMetrics(SM_CYSCREEN);
    }
    case BITSPIXEL: return 32;
    case PLANES: return 1;
    case NUMCOLORS: return -1;
    case LOGPIXELSX: case LOGPIXELSY: return 96;
    case TECHNOLOGY: return 1;  // DT_RASDISPLAY
    default: return 0;
  }
}

// Pushes a copy of the state and returns the new depth, which RestoreDC accepts as a level.
// Bitmaps in saved states are not counted as selected; the count follows the current state.
int SaveDC(HDC hdc) {
  auto dc = find_dc(hdc);
  if (!dc) return 0;
  emf_save_dc(hdc);
  dc->saved.push_back(dc->state);
  return static_cast<int>(dc->saved.size());
}

BOOL RestoreDC(HDC hdc, int saved) {
  auto dc = find_dc(hdc);
  if (!dc) return FALSE;
  int count = static_cast<int>(dc->saved.size());
  // A negative level counts back from the newest: with 3 saved, -1 becomes 3 and -3 becomes 1.
  // Whatever still falls outside 1 to 3 is refused before anything changes.
  if (saved < 0) saved = count + 1 + saved;
  if (saved < 1 || saved > count) return FALSE;
  // The recorder gets the level in its relative form: level 2 of 3 is passed on as -2.
  emf_restore_dc(hdc, saved - count - 1);
  HGDIOBJ current_bitmap = dc->state.bitmap;
  dc->state = dc->saved[saved - 1];
  // The restored level is used up together with those saved after it, so going back to level 2 of
  // 3 leaves one.
  dc->saved.resize(saved - 1);
  // The selection counts move only if the bitmap really changes, just as SelectObject would move
  // them.
  if (current_bitmap != dc->state.bitmap) {
    if (auto out = find_bitmap(current_bitmap)) count_selection(*out, -1);
    if (auto in = find_bitmap(dc->state.bitmap)) count_selection(*in, 1);
  }
  return TRUE;
}

namespace detail {

HDC add_measuring_dc() { return add_dc(dc_kind::measuring, nullptr); }

// A metafile DC measures as its reference device (the screen when none).
HDC make_metafile_dc(HDC reference, const char*, const RECT*, const char*) {
  auto ref = reference ? find_dc(reference) : nullptr;
  if (reference && !ref) {
    SetLastError(ERROR_INVALID_HANDLE);
    return nullptr;
  }
  // The values are copied now, so the metafile DC goes on answering the same after the reference
  // DC is deleted.
  auto caps = std::make_shared<device_caps_s>();
  HDC measure = reference ? reference : GetDC(nullptr);
  for (int index : {HORZSIZE, VERTSIZE, HORZRES, VERTRES, BITSPIXEL, PLANES, NUMCOLORS, RASTERCAPS, LOGPIXELSX,
                    LOGPIXELSY, PHYSICALWIDTH, PHYSICALHEIGHT, PHYSICALOFFSETX, PHYSICALOFFSETY, TECHNOLOGY})
    caps->set(index, GetDeviceCaps(measure, index));
  // Only the screen DC borrowed here is given back; the caller's reference stays its own.
  if (!reference) ReleaseDC(nullptr, measure);
  HDC hdc = add_dc(dc_kind::metafile, nullptr);
  if (auto dc = find_dc(hdc)) dc->caps = caps;
  return hdc;
}

}  // namespace detail

BOOL GdiComment(HDC hdc, UINT size, const BYTE* data) {
  // Null data is accepted for an empty comment, and refused when a size says that there are bytes
  // to read.
  if (!find_dc(hdc) || (!data && size > 0)) return FALSE;
  emf_comment(hdc, size, data);
  return TRUE;  // only metafiles keep comments
}

COLORREF SetTextColor(HDC hdc, COLORREF color) {
  emf_word(hdc, 24, color & 0xFFFFFF);
  auto dc = find_dc(hdc);
  // The stored colours have 24 bits, so the earlier colour returned here can never equal
  // CLR_INVALID, which has all 32 bits set.
  return dc ? std::exchange(dc->state.text_color, color & 0xFFFFFF) : CLR_INVALID;
}
COLORREF GetTextColor(HDC hdc) {
  auto dc = find_dc(hdc);
  return dc ? dc->state.text_color : CLR_INVALID;
}
COLORREF SetBkColor(HDC hdc, COLORREF color) {
  emf_word(hdc, 25, color & 0xFFFFFF);
  auto dc = find_dc(hdc);
  return dc ? std::exchange(dc->state.bk_color, color & 0xFFFFFF) : CLR_INVALID;
}
COLORREF GetBkColor(HDC hdc) {
  auto dc = find_dc(hdc);
  return dc ? dc->state.bk_color : CLR_INVALID;
}
int SetBkMode(HDC hdc, int mode) {
  auto dc = find_dc(hdc);
  // The valid modes are 1 and 2, which leaves 0 free to mean failure. The mode is checked before
  // it is recorded, so a refused one does not reach a metafile.
  if (!dc || (mode != TRANSPARENT && mode != OPAQUE)) return 0;
  emf_word(hdc, 18, uint32_t(mode));
  return std::exchange(dc->state.bk_mode, mode);
}
int GetBkMode(HDC hdc) {
  auto dc = find_dc(hdc);
  return dc ? dc->state.bk_mode : 0;
}
int SetROP2(HDC hdc, int mode) {
  // Accepts the sixteen binary raster operations, numbered from 1, so 0 can stand for failure here
  // too.
  auto dc = find_dc(hdc);
  if (!dc || mode < 1 || mode > 16) return 0;
  return std::exchange(dc->state.rop2, mode);
}
UINT SetTextAlign(HDC hdc, UINT align) {
  emf_word(hdc, 22, align);
  auto dc = find_dc(hdc);
  return dc ? std::exchange(dc->state.text_align, align) : 0xFFFFFFFFu;
}
UINT GetTextAlign(HDC hdc) {
  auto dc = find_dc(hdc);
  return dc ? dc->state.text_align : 0xFFFFFFFFu;
}
// The colour belongs to the DC's state, so SaveDC and RestoreDC carry it along, and other DCs
// using the same DC_BRUSH handle are not affected.
COLORREF SetDCBrushColor(HDC hdc, COLORREF color) {
  auto dc = find_dc(hdc);
  return dc ? std::exchange(dc->state.dc_brush_color, color & 0xFFFFFF) : CLR_INVALID;
}
COLORREF SetDCPenColor(HDC hdc, COLORREF color) {
  auto dc = find_dc(hdc);
  return dc ? std::exchange(dc->state.dc_pen_color, color & 0xFFFFFF) : CLR_INVALID;
}

}  // namespace win
