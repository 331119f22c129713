// Hostile path texts: every member that takes names apart or joins them must
// stay inside its 4096-byte buffers and its size, whatever the bytes; and a
// join that succeeds must be a valid test for add_paths with no output.
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <string>
#include <vector>

#include "FrameWork/Support/files/file_path.h"
#include "FrameWork/Support/core/result_codes.h"

namespace {

constexpr int PATH = file::PATH_BUFFER_SIZE;

// A path buffer holding at most PATH - 1 bytes of the text.
struct path_buffer {
  // The zero fill supplies the terminator: a 5000-byte text is cut to 4095 bytes and the last byte
  // stays 0. The buffer keeps its full length for short texts too, so members that lengthen a name
  // in place have room.
  explicit path_buffer(const std::string& text) : bytes(PATH, 0) {
    std::memcpy(bytes.data(), text.data(), text.size() < PATH - 1 ? text.size() : PATH - 1);
  }
  char* data() { return bytes.data(); }
  std::vector<char> bytes;
};

// strnlen answers size when the first size bytes hold no NUL, so a 7-byte buffer passes with at
// most six characters before its terminator.
void check_terminated(const char* out, size_t size) {
  if (strnlen(out, size) >= size) std::abort();
}

void split_parts(const std::string& a) {
  path_buffer in(a);
  std::vector<char> out(PATH, 0);
  // Size 0 is taken to mean a full path buffer, so the check covers PATH bytes. The 7-byte calls
  // use the same input to reach the cut for names over six characters.
  file::get_filename(in.data(), out.data(), 0);
  check_terminated(out.data(), PATH);
  char small[7];
  file::get_filename(in.data(), small, sizeof small);
  check_terminated(small, sizeof small);
  file::get_path(in.data(), out.data(), 0);
  check_terminated(out.data(), PATH);
  file::get_path(in.data(), small, sizeof small);
  check_terminated(small, sizeof small);
  file::get_extension(in.data(), small, sizeof small);
  check_terminated(small, sizeof small);
  file::get_extension(in.data(), nullptr, 0);
  // The calls from here to get_filename_from_quotes take no size, so out must be a whole path
  // buffer.
  file::get_filename_name(in.data(), out.data());
  file::get_unc(in.data(), out.data());
  file::get_unc_share(in.data(), out.data());
  file::get_drive(in.data(), out.data());
  file::get_adjust_url_filename(in.data(), out.data());
  file::get_filename_from_quotes(in.data(), out.data());
  file::get_id_reference(in.data(), small, sizeof small);
  check_terminated(small, sizeof small);
  file::collapse_path(in.data(), out.data(), static_cast<int>(a.size() % 50));
  file::path_level_up(in.data(), out.data());
  file::is_path_root(in.data());
  file::is_path_windows_root_top(in.data());
  file::is_path_unc(in.data(), out.data());
  file::is_filename_valid(in.data());
  file::is_qualified_filename(in.data());

  // Members that may edit their argument each get a fresh copy, so one edit cannot change the next
  // member's input.
  path_buffer edited(a);
  file::remove_extension(edited.data(), out.data());
  path_buffer normal(a);
  file::normalize_path_delimiters(normal.data());
  path_buffer named(a);
  file::get_filename(named.data());
  path_buffer delimited(a);
  // A text of 4095 bytes or more fills the buffer, leaving no room for one more delimiter; the
  // terminator must survive that.
  file::add_path_delimiter(delimited.data(), '/');
  check_terminated(delimited.data(), PATH);
}

void join_pair(const std::string& a, const std::string& b, int size) {
  path_buffer base(a), relative(b);
  std::vector<char> out(PATH, 0);
  int joined = file::add_paths(base.data(), relative.data(), out.data(), size);
  check_terminated(out.data(), size ? size : PATH);
  // Only success is compared: a join that fails with an output may still answer anything without
  // one.
  if (joined == 0 && file::add_paths(base.data(), relative.data(), nullptr, size) != 0) std::abort();
  // Unlike add_paths, this call is given the real length in place of 0, and its output is checked
  // only when it does not fail.
  if (file::cat_paths(base.data(), relative.data(), out.data(), size ? size : PATH) != ERROR_CONDITION)
    check_terminated(out.data(), size ? size : PATH);
  file::create_relative_path(base.data(), relative.data(), out.data());
  check_terminated(out.data(), PATH);
  path_buffer path(b);
  file::make_path_relative(base.data(), path.data());
  path_buffer name(b);
  file::apply_default_path(name.data(), base.data());
  check_terminated(name.data(), PATH);
  file::is_same_path(base.data(), relative.data());
  file::is_path_in_scope(base.data(), relative.data());
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  if (size < 1) return 0;
  std::string text(reinterpret_cast<const char*>(data) + 1, size - 1);
  // Long names are built by repeating the input, so short inputs still
  // reach the 4096-byte limits.
  if (data[0] & 0x80 && !text.empty())
    while (text.size() < 4200) text += text;
  // The cut comes after the repeating, so a NUL in the input still ends the first name early: "a",
  // NUL, "b" repeated gives the names "a" and "ba". Without a NUL the second name is empty.
  size_t cut = text.find('\0');
  std::string a = text.substr(0, cut);
  std::string b = cut == std::string::npos ? std::string() : text.substr(cut + 1);
  b = b.substr(0, b.find('\0'));
  split_parts(a);
  split_parts(b);
  // Bit 0x40 picks size 0; otherwise the low six bits give 1 to 64, so byte 0x85 gives 6.
  join_pair(a, b, (data[0] & 0x40) ? 0 : 1 + (data[0] & 0x3F));
  return 0;
}
