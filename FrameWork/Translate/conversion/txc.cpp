// The text container: entries with their data in a memory store that
// spills into one temporary file.
#include "FrameWork/Translate/conversion/txc.h"

#include <cstring>

#include "FrameWork/Support/core/diagnostic.h"
#include "FrameWork/Support/core/mb.h"
#include "FrameWork/Support/core/result_codes.h"
#include "FrameWork/Support/files/file_names.h"
#include "FrameWork/Support/files/file_temporary.h"

// The store gets its full size once and is never resized; `used` tells how much of it is taken.
txc::txc() : store(TXC_MEMORY_STORE) {}

txc::~txc() {
  // The file is closed before it is removed, since Windows does not normally delete a file that is
  // still open.
  if (temp) std::fclose(temp);
  // The name is tested apart from the handle: it is set before fopen, so a name whose file could
  // not be opened is cleaned up as well.
  if (temp_name.empty()) return;
  std::remove(temp_name.c_str());
  int index = 0;
  // The entry in the temporary-file table is dropped too, or the table would go on naming a file
  // that no longer exists.
  if (file::tfm_find_file(temp_name.c_str(), &index) >= 0) file::tfm_delete_entry(index);
}

int txc::write_data(const void* data, int length, uint32_t* reference) {
  if (length < 0 || !reference) return ERROR_PARAMETER;
  const int need = length + 1;
  // The test is strict, so the last byte of the store is never used. With 101 bytes taken, a piece
  // needing 65434 stays and one needing 65435 spills. A smaller piece after a spill can still go
  // to memory.
  if (need < TXC_MEMORY_STORE - used) {
    if (length) std::memcpy(store.data() + used, data, static_cast<size_t>(length));
    store[static_cast<size_t>(used + length)] = 0;
    *reference = static_cast<uint32_t>(used) | TXC_REF_MEMORY;
    used += need;
    return 0;
  }
  // The file is made at the first spill and then shared by later ones, so a container whose data
  // fits in memory creates none.
  if (!temp) {
    char name[4096] = "";
    int result = file::get_temp_filename(name, ".txc", "TXC");
    if (result >= 0) {
      temp_name = name;
      temp = std::fopen(name, "w+b");
    }
    if (!temp) {
      mb::internal("txc::write_data", 1, -1);
      return result < 0 ? result : (ERROR_WINDOWS_API | ERROR_FILE);
    }
  }
  // An offset has 30 bits in a reference; a larger one would run into the bits that tell memory
  // from file.
  if (static_cast<uint64_t>(temp_end) + static_cast<uint64_t>(need) > TXC_REF_OFFSET) return ERROR_OVERFLOW;
  // Reads and rewrites move the position, so the end is sought each time. C also requires a seek
  // between reading and writing on a stream opened for both.
  if (std::fseek(temp, temp_end, SEEK_SET) != 0) return ERROR_FILE_IO;
  const char nul = 0;
  if ((length && std::fwrite(data, 1, static_cast<size_t>(length), temp) != static_cast<size_t>(length)) ||
      std::fwrite(&nul, 1, 1, temp) != 1)
    return ERROR_FILE_IO;
  *reference = static_cast<uint32_t>(temp_end) | TXC_REF_FILE;
  // Advanced only after both writes succeed. A piece that fails halfway is overwritten by the next
  // one, and no reference to it is given out.
  temp_end += need;
  return 0;
}

int txc::read_data(uint32_t reference, void* out, int length) {
  if (length < 0) return ERROR_PARAMETER;
  const uint32_t offset = reference & TXC_REF_OFFSET;
  if (reference & TXC_REF_MEMORY) {
    // The bound is the used part of the store, not the end of the piece, so the caller must know
    // the length. One byte more than the piece's length also reads its NUL.
    if (offset + static_cast<uint32_t>(length) > static_cast<uint32_t>(used)) return ERROR_RANGE;
    std::memcpy(out, store.data() + offset, static_cast<size_t>(length));
    return 0;
  }
  if (!(reference & TXC_REF_FILE) || !temp) return ERROR_RANGE;
  if (static_cast<long>(offset) + length > temp_end) return ERROR_RANGE;
  if (std::fseek(temp, static_cast<long>(offset), SEEK_SET) != 0) return ERROR_FILE_IO;
  if (std::fread(out, 1, static_cast<size_t>(length), temp) != static_cast<size_t>(length)) return ERROR_FILE_IO;
  return 0;
}

// Neither `used` nor temp_end changes: the bytes must lie within what is already stored, and
// references given out earlier stay valid.
int txc::rewrite_data(uint32_t reference, const void* data, int length) {
  const uint32_t offset = reference & TXC_REF_OFFSET;
  if (reference & TXC_REF_MEMORY) {
    if (offset + static_cast<uint32_t>(length) > static_cast<uint32_t>(used)) return ERROR_RANGE;
    std::memcpy(store.data() + offset, data, static_cast<size_t>(length));
    return 0;
  }
  if (!(reference & TXC_REF_FILE) || !temp || static_cast<long>(offset) + length > temp_end) return ERROR_RANGE;
  if (std::fseek(temp, static_cast<long>(offset), SEEK_SET) != 0) return ERROR_FILE_IO;
  if (std::fwrite(data, 1, static_cast<size_t>(length), temp) != static_cast<size_t>(length)) return ERROR_FILE_IO;
  return 0;
}

int txc::append_binary(const void* data, int length) {
  // An empty piece is refused, since add_entry tells pending data by the buffer not being empty.
  if (length <= 0 || !data) {
    mb::internal("txc::append_binary", 1, -1);
    return ERROR_PARAMETER;
  }
  const auto* bytes = static_cast<const uint8_t*>(data);
  pending_binary.insert(pending_binary.end(), bytes, bytes + length);
  return 0;
}

int txc::add_entry(txc_entry_s* entry, int* index) {
  if (!entry) return ERROR_PARAMETER;
  if (!pending_text.empty() || !pending_binary.empty()) {
    const bool is_text = !pending_text.empty();
    const void* data = is_text ? static_cast<const void*>(pending_text.data()) : pending_binary.data();
    const int length = static_cast<int>(is_text ? pending_text.size() : pending_binary.size());
    const int result = write_data(data, length, &entry->data);
    // Both buffers are emptied, even when the write failed or when text was chosen and binary data
    // was waiting too. Otherwise leftovers would go to the next entry.
    clear_pending();
    if (result < 0) return result;
    entry->length = length;
  } else {
    entry->data = 0;
    entry->length = 0;
  }
  // The entry is copied after its data and length are set; later changes to the caller's struct do
  // not reach the container.
  entries.push_back(*entry);
  const int at = static_cast<int>(entries.size()) - 1;
  if (index) *index = at;
  return at;
}

int txc::dump() {
  static const char* const formats[] = {", BMP", ", DIB", ", META", ", ENHMETA", ", GIF", ", JPEG", ", PNG", ", TIFF"};
  support::adm_printf("TXC Dump:");
  std::string text;
  for (size_t n = 0; n < entries.size(); ++n) {
    const txc_entry_s& e = entries[n];
    const uint32_t kind = e.kind & TXC_KIND_MASK;
    // Zero means no data. The first piece in memory has offset 0 but still carries bit 30, so it
    // is not mistaken for this.
    if (!e.data) {
      text = "-null-";
    } else if (kind == TXC_KIND_TEXT) {
      text.assign(static_cast<size_t>(e.length) + 1, 0);
      // One byte more is read to take in the NUL, which the resize then cuts off again.
      if (const int result = read_data(e.data, text.data(), e.length + 1); result < 0) return result;
      text.resize(static_cast<size_t>(e.length));
    } else if (kind == TXC_KIND_IMAGE) {
      txc_image_s image{};
      if (const int result = read_data(e.data, &image, sizeof image); result < 0) return result;
      char piece[128];
      std::snprintf(piece, sizeof piece, "[IMAGE: %08X x %08X", image.scale_x, image.scale_y);
      text = piece;
      for (const auto& slot : image.slots) {
        // The first slot of length 0 ends the list, so slots are expected to be filled from the
        // front.
        if (slot.length == 0) break;
        // The subtraction is unsigned, so a format below TXC_PF_BMP wraps to a large number and
        // prints as unknown. TXC_PF_PICT gives 8, just past the table, and does the same.
        const uint32_t f = slot.format - TXC_PF_BMP;
        text += f < 8 ? formats[f] : ", Unknown";
        std::snprintf(piece, sizeof piece, " %08X-%d flags %08X", slot.data, slot.length, slot.flags);
        text += piece;
      }
      text += "]";
    } else if (kind == TXC_KIND_OBJECT) {
      text = "[GENERAL OBJECT]";
    } else {
      text = "[DOC INFO]";
    }
    support::adm_printf("\t%4d - %08X - %08X, t id=%d no=%d r=%2d c=%2d is=%08X bs=%08X bb=%08X :%s:",
                        static_cast<int>(n), e.kind, static_cast<uint32_t>(e.source_position), e.table, e.nesting,
                        e.row, e.cell, e.character_properties, e.paragraph_properties, e.block_value, text.c_str());
  }
  return 0;
}
