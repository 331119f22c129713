// Pointer tests. Linux gives no safe way to ask whether an address may be
// read, so only null pointers and sizes are judged; callers still pass
// their sizes so that the checks read as they do everywhere else.
#include "FrameWork/Support/strings/xstring_pointer.h"

#include "FrameWork/Support/core/mb.h"
#include "FrameWork/Support/core/result_codes.h"

namespace xString {

namespace {

// Size 0 is bad even for a valid pointer, so a caller that allows an empty length has to branch
// before coming here. There is no upper limit on size.
int core_test(const void* pointer, uint64_t size) {
  return (pointer == nullptr || size == 0) ? ERROR_CONDITION : 0;
}

const void* from_address(uint64_t address) { return reinterpret_cast<const void*>(address); }

// Always returns ERROR_CONDITION, so a failing test can report and return in one statement. A null
// or empty caller is replaced by the name of the test itself.
int report(const char* caller, const char* fallback) {
  mb::ok(nullptr, 7001, (caller && *caller) ? caller : fallback);
  return ERROR_CONDITION;
}

}  // namespace

int is_bad_write_pointer(const void* pointer, uint64_t size) { return core_test(pointer, size); }

// The sign is tested before the cast: -1 would turn into a huge unsigned size and pass.
int is_bad_write_pointer(const void* pointer, int size) {
  return size <= 0 ? ERROR_CONDITION : core_test(pointer, static_cast<uint64_t>(size));
}

int is_bad_write_pointer(uint64_t address, uint64_t size) { return core_test(from_address(address), size); }

int is_bad_write_pointer(const void* pointer, const char* caller, int size) {
  if (size > 0 && pointer && core_test(pointer, static_cast<uint64_t>(size)) == 0) return 0;
  return report(caller, "xs::is_bad_write_pointer");
}

// Repeats the write test instead of forwarding to it, so that the fallback name in the report is
// its own.
int is_bad_pointer(const void* pointer, const char* caller, int size) {
  if (size > 0 && pointer && core_test(pointer, static_cast<uint64_t>(size)) == 0) return 0;
  return report(caller, "xs::is_bad_pointer");
}

int is_bad_pointer(const void* pointer, int size) { return is_bad_write_pointer(pointer, size); }

int is_bad_read_pointer(const void* pointer, int size) {
  return size <= 0 ? ERROR_CONDITION : core_test(pointer, static_cast<uint64_t>(size));
}

int is_bad_read_pointer(uint64_t address, int size) { return is_bad_read_pointer(from_address(address), size); }

// Null and non-positive sizes are all that core_test could reject, so it is not called here.
int is_bad_read_pointer(const void* pointer, const char* caller, int size) {
  if (size > 0 && pointer) return 0;
  return report(caller, "xs::is_bad_read_pointer");
}

// Length 0 means that no length is given, and only null is then bad; a negative length is always
// bad.
int is_bad_string_pointer(const char* text, int length) {
  if (length != 0) return length < 0 ? ERROR_CONDITION : core_test(text, static_cast<uint64_t>(length));
  return text ? 0 : ERROR_CONDITION;
}

int is_bad_string_pointer(const char16_t* text, int length) {
  // Length counts 16-bit units. It is widened before doubling, since 0x40000000 * 2 would overflow
  // an int.
  if (length != 0) return length < 0 ? ERROR_CONDITION : core_test(text, static_cast<uint64_t>(length) * 2);
  return text ? 0 : ERROR_CONDITION;
}

int is_bad_string_pointer(uint64_t address, int length) {
  // The cast selects the char overload, so length counts bytes here.
  return is_bad_string_pointer(static_cast<const char*>(from_address(address)), length);
}

int is_bad_string_pointer(const char* text, const char* caller, int length) {
  // The quiet test decides, so length 0 passes with a non-null text, unlike size 0 in the other
  // reporting forms.
  if (is_bad_string_pointer(text, length) == 0) return 0;
  return report(caller, "xs::is_bad_string_pointer");
}

// Answers 1 for yes, the opposite sense of the tests above, where 0 is the good result.
int is_pointer_in_scope(const void* block, int size, const void* pointer) {
  if (!pointer || !block) return 0;
  auto start = reinterpret_cast<uintptr_t>(block);
  auto at = reinterpret_cast<uintptr_t>(pointer);
  // The end is inclusive: a block at 1000 with size 16 accepts 1000 to 1016, so the position just
  // past the last byte counts as inside.
  return (at >= start && at <= start + static_cast<uintptr_t>(size)) ? 1 : 0;
}

}  // namespace xString
