// Parameter access: typed readers over a call record filled as the executor
// fills it, their range rules, and the parameter errors they report.
#include <gtest/gtest.h>

#include <functional>
#include <string>

#include "FrameWork/Support/core/result_codes.h"
#include "FrameWork/Support/script/tests/script_call_fixture.h"

namespace {

// Reads slot 0 with one of the integer readers, giving the stored value
// widened to 64 bits.
using integer_reader = std::function<int(script&, sp_call_s*, int*, int64_t*)>;

// The type of the pointer picks the get_parameter overload, so T chooses the reader, and the
// common signature lets readers of different widths share one table. A refused read that writes
// nothing gives 0, the value's start.
template <typename T>
integer_reader reader_of() {
  return [](script& s, sp_call_s* call, int* n, int64_t* got) {
    T value{};
    int result = s.get_parameter(call, n, &value);
    *got = static_cast<int64_t>(value);
    return result;
  };
}

}  // namespace

// A value is taken when the bits above the target are all equal: 4294967295 has 32 zero bits above
// and is stored in an int as -1, while 4294967296 has a single 1 there and is refused. For -65537
// the bits above the low 16 are all one but the lowest, so the word reader refuses it. The byte
// reader is stricter and refuses -1 too.
TEST(ScriptCall, IntegerReadersKeepTheLowBitsWhenTheUpperBitsAreAllZeroOrAllOne) {
  struct row {
    const char* reader_name;
    integer_reader read;
    int64_t argument;
    int code;
    // The value read, widened to 64 bits: the dword's -1 shows as 4294967295, while the qword's
    // comes back as -1 because all 64 bits are in use.
    int64_t stored;
    const char* text;
  } rows[] = {
      {"int", reader_of<int>(), 4294967295LL, 0, -1, ""},
      {"int", reader_of<int>(), -4294967296LL, 0, 0, ""},
      {"int", reader_of<int>(), 4294967296LL, SP_ERROR_RANGE, 0, "Parameter 1, overflow on int value."},
      {"byte", reader_of<unsigned char>(), 255, 0, 255, ""},
      {"byte", reader_of<unsigned char>(), -1, SP_ERROR_RANGE, 0, "Parameter 1, overflow on char/byte value."},
      {"byte", reader_of<unsigned char>(), 256, SP_ERROR_RANGE, 0, "Parameter 1, overflow on char/byte value."},
      {"word", reader_of<uint16_t>(), -1, 0, 65535, ""},
      {"word", reader_of<uint16_t>(), -65536, 0, 0, ""},
      {"word", reader_of<uint16_t>(), 65536, SP_ERROR_RANGE, 0, "Parameter 1, overflow on word value."},
      {"word", reader_of<uint16_t>(), -65537, SP_ERROR_RANGE, 0, "Parameter 1, overflow on word value."},
      {"dword", reader_of<uint32_t>(), -1, 0, 4294967295LL, ""},
      {"dword", reader_of<uint32_t>(), 0x1FFFFFFFFLL, SP_ERROR_RANGE, 0, "Parameter 1, overflow on dword value."},
      {"long", reader_of<int64_t>(), INT64_MIN, 0, INT64_MIN, ""},
      {"qword", reader_of<uint64_t>(), -1, 0, -1, ""},
  };
  for (const row& r : rows) {
    // A new fixture for each row, so the cursor and the error text of one row cannot pass for the
    // next one's.
    call_fixture f;
    f.integer(r.argument);
    int n = 0;
    int64_t got = 0;
    EXPECT_EQ(r.read(f.s, f.call.get(), &n, &got), r.code) << r.reader_name << " " << r.argument;
    EXPECT_EQ(got, r.stored) << r.reader_name << " " << r.argument;
    EXPECT_EQ(n, r.code == 0 ? 1 : 0) << "the cursor moves only on success";
    EXPECT_EQ(f.extended(), r.text) << r.reader_name << " " << r.argument;
  }
}

// The first slot holds an integer that each reader accepts, so the failure falls on the second and
// the message has to name slot 1 as "Parameter 2". The rest of the message depends on both the
// reader and the kind of failure.
TEST(ScriptCall, MissingAndMismatchedArgumentsNameTheSlotAndTheReadersDetail) {
  struct row {
    const char* reader_name;
    integer_reader read;
    // When false, slot 1 stays zeroed and the reader meets the end of the list.
    bool given;  // a string argument, else none
    int code;
    const char* text;
  } rows[] = {
      {"byte", reader_of<unsigned char>(), true, SP_ERROR_TYPE, "Parameter 2, must be compatible byte/char."},
      {"byte", reader_of<unsigned char>(), false, SP_ERROR_MISSING, "Parameter 2, expected char/byte value."},
      {"word", reader_of<uint16_t>(), true, SP_ERROR_TYPE, "Parameter 2, must be compatible integer (word)."},
      {"dword", reader_of<uint32_t>(), false, SP_ERROR_MISSING, "Parameter 2, expected dword value."},
      {"int", reader_of<int>(), true, SP_ERROR_TYPE, "Parameter 2, must be compatible integer (int)."},
      {"long", reader_of<int64_t>(), true, SP_ERROR_TYPE, "Parameter 2, must be compatible integer (long)."},
      {"long", reader_of<int64_t>(), false, SP_ERROR_MISSING, "Parameter 2, expected int value."},
      {"qword", reader_of<uint64_t>(), true, SP_ERROR_TYPE, "Parameter 2, must be compatible integer (qword)."},
      {"float", reader_of<double>(), true, SP_ERROR_TYPE, "Parameter 2, must be compatible float."},
      {"float", reader_of<double>(), false, SP_ERROR_MISSING, "Parameter 2, expected float value."},
  };
  for (const row& r : rows) {
    call_fixture f;
    f.integer(1);
    if (r.given) f.astring("text");
    int n = 0;
    int64_t got = 0;
    // ASSERT, because the checks below mean something only once the cursor has moved to the second
    // slot.
    ASSERT_EQ(r.read(f.s, f.call.get(), &n, &got), 0);
    EXPECT_EQ(r.read(f.s, f.call.get(), &n, &got), r.code) << r.reader_name;
    EXPECT_EQ(n, 1) << "the cursor stays on the failing slot";
    EXPECT_EQ(f.extended(), r.text) << r.reader_name;
  }
}

// A refused read leaves the cursor, so both readers are tried on the same slot. Since
// is_base_type_integer answers 1 for a date, it does not tell whether an integer read will
// succeed.
TEST(ScriptCall, DatesAreAcceptedByNoTypedReader) {
  call_fixture f;
  f.date(5);
  int n = 0;
  int value = 0;
  double real = 0;
  EXPECT_EQ(f.s.get_parameter(f.call.get(), &n, &value), SP_ERROR_TYPE);
  EXPECT_EQ(f.s.get_parameter(f.call.get(), &n, &real), SP_ERROR_TYPE);
  EXPECT_EQ(f.s.is_base_type_integer(f.call.get(), 0), 1) << "the type test still counts a date as integer";
}

TEST(ScriptCall, FloatsHandlesAndFileTimes) {
  call_fixture f;
  int marker = 0;
  // 16777217 is 2^24 + 1, the first whole number a 32-bit float cannot hold, so reading it back
  // exactly shows that the integer reaches the double without passing through a float.
  f.integer(16777217).real(2.5).integer(0).handle(&marker).integer(5).integer(0x0000000100000002LL);
  sp_call_s* call = f.call.get();
  int n = 0;
  double real = 0;
  EXPECT_EQ(f.s.get_parameter(call, &n, &real), 0);
  EXPECT_EQ(real, 16777217.0);
  EXPECT_EQ(f.s.get_parameter(call, &n, &real), 0);
  EXPECT_EQ(real, 2.5);

  // Starts as a valid pointer, so the null seen after the read must have been written by the
  // reader.
  void* handle = &marker;
  EXPECT_EQ(f.s.get_parameter(call, &n, &handle), 0);
  EXPECT_EQ(handle, nullptr) << "an integer 0 is a null handle";
  EXPECT_EQ(f.s.get_parameter(call, &n, &handle), 0);
  EXPECT_EQ(handle, &marker);
  // Only the integer 0 passes as a handle; the 5 in slot 4 is a type error.
  EXPECT_EQ(f.s.get_parameter(call, &n, &handle), SP_ERROR_TYPE);
  EXPECT_EQ(f.extended(), "Parameter 5, must be compatible HANDLE.");

  // The failed read left the cursor on slot 4, so it is moved by hand to the 64-bit value, whose
  // upper half becomes dwHighDateTime (1) and lower half dwLowDateTime (2).
  n = 5;
  FILETIME time{};
  EXPECT_EQ(f.s.get_parameter(call, &n, &time), 0);
  EXPECT_EQ(time.dwHighDateTime, 1u);
  EXPECT_EQ(time.dwLowDateTime, 2u);
  EXPECT_EQ(f.s.get_parameter(call, &n, &time), SP_ERROR_MISSING);
  EXPECT_EQ(f.extended(), "Parameter 7, expected log/qword value.");
}

TEST(ScriptCall, StringBuffersCutTooLongTextsAndReportTheSize) {
  call_fixture f;
  f.astring("abcd").wstring(u"wxyz").integer(1);
  sp_call_s* call = f.call.get();

  // "abcd" needs five bytes with its terminator, so four hold "abc". The text is cut and still
  // reported as an error, and the cursor stays, which lets the same argument be read again into
  // the larger buffer.
  char small[4];
  int n = 0;
  EXPECT_EQ(f.s.get_parameter(call, &n, small, sizeof small), SP_ERROR_TOO_LONG);
  EXPECT_STREQ(small, "abc");
  EXPECT_EQ(n, 0);
  // The number in the message is the buffer's size, terminator included, not the three characters
  // that fit.
  EXPECT_EQ(f.extended(), "Parameter 1, maximum of 4 characters.");
  char fits[5];
  EXPECT_EQ(f.s.get_parameter(call, &n, fits, sizeof fits), 0);
  EXPECT_STREQ(fits, "abcd");

  // The size of a wide buffer counts 16-bit units and not bytes: three units hold "wx" and the
  // terminator.
  char16_t wide_small[3];
  EXPECT_EQ(f.s.get_parameter(call, &n, wide_small, 3), SP_ERROR_TOO_LONG);
  EXPECT_EQ(std::u16string(wide_small), u"wx");
  EXPECT_EQ(f.extended(), "Parameter 2, maximum of 3 characters.");
  char16_t wide[16];
  // With no limit set, the caller has to provide a buffer that holds the whole text, here 4 units
  // and the terminator.
  EXPECT_EQ(f.s.get_parameter(call, &n, wide, 0), 0) << "size 0 sets no limit";
  EXPECT_EQ(std::u16string(wide), u"wxyz");

  char text[8] = "junk";
  EXPECT_EQ(f.s.get_parameter(call, &n, text, sizeof text), SP_ERROR_TYPE);
  EXPECT_STREQ(text, "") << "the buffer is emptied before anything else";
  EXPECT_EQ(f.extended(), "Parameter 3, must be compatible ANSI string.");
  // The type error left the cursor on slot 2; slot 3 is the first without an argument.
  n = 3;
  EXPECT_EQ(f.s.get_parameter(call, &n, wide, 16), SP_ERROR_MISSING);
  EXPECT_EQ(f.extended(), "Parameter 4, expected 16-bit (Unicode) wstring.");
}

TEST(ScriptCall, StringsByPointer) {
  call_fixture f;
  f.astring("ansi").wstring(u"wide").integer(3);
  sp_call_s* call = f.call.get();
  int n = 0;
  char* a = nullptr;
  char16_t* w = nullptr;
  // One call serves both kinds of text: the pointer of the kind found is set and the other becomes
  // null, so the caller learns the kind from which one is set.
  EXPECT_EQ(f.s.get_parameter_string(call, &n, &a, &w), 0);
  EXPECT_STREQ(a, "ansi");
  EXPECT_EQ(w, nullptr);
  EXPECT_EQ(f.s.get_parameter_string(call, &n, &a, &w), 0);
  EXPECT_EQ(a, nullptr);
  EXPECT_EQ(std::u16string(w), u"wide");
  EXPECT_EQ(f.s.get_parameter_string(call, &n, &a, &w), SP_ERROR_TYPE);
  EXPECT_EQ(f.extended(), "Parameter 3, must be 8- or 16-bit string.");

  struct row {
    int slot;
    // Chooses the reader. These two readers take one kind of text each and do not convert, so the
    // other kind is a type error.
    bool wide;
    int error;
    const char* text;
  } rows[] = {
      {0, false, 0, ""},
      {1, false, SP_ERROR_TYPE, "Parameter 2, must be compatible 8-bit (ANSI) string."},
      {3, false, SP_ERROR_MISSING, "Parameter 4, expected ANSI string."},
      {1, true, 0, ""},
      {0, true, SP_ERROR_TYPE, "Parameter 1, must be compatible 16-bit (Unicode) wstring."},
      {3, true, SP_ERROR_MISSING, "Parameter 4, expected 16-bit (Unicode) wstring."},
  };
  for (const row& r : rows) {
    // Cleared for each row, so the empty text expected of a successful read cannot be confused
    // with a message from the row before.
    f.s.extended_error_text[0] = 0;
    int cursor = r.slot;
    int error = -1;
    // Both results are cast to void pointers so that one variable can hold either kind; only
    // whether it is null matters here.
    const void* got = r.wide ? static_cast<const void*>(f.s.get_parameter_as_wstring(call, &cursor, &error))
                             : static_cast<const void*>(f.s.get_parameter_as_astring(call, &cursor, &error));
    EXPECT_EQ(error, r.error) << r.slot << r.wide;
    EXPECT_EQ(got != nullptr, r.error == 0);
    EXPECT_EQ(cursor, r.slot + (r.error == 0 ? 1 : 0));
    EXPECT_EQ(f.extended(), r.text);
  }
}

// A text a call site gives where it lies (direct_text), not in the working
// pool: each reader gives that text, and the other kind's pointer null.
TEST(ScriptCall, TextsGivenWhereTheyLie) {
  call_fixture f;
  const char lying[] = "in place";
  f.astring("pooled");
  // Set after astring, because next clears the slot. The slot now has both a pooled text and a
  // direct one, so getting the direct one shows that it goes first.
  f.call->parameter[0].direct_text = lying;
  f.wstring(u"wide");
  sp_call_s* call = f.call.get();
  const char16_t stale[] = u"stale";
  struct row {
    // Which outputs the caller asks for; the other is passed as null. When only the wide one is
    // asked for, the ANSI argument still counts as read: the result is 0 and the pointer null.
    bool ansi_out, wide_out;
  } rows[] = {{true, true}, {true, false}, {false, true}};
  for (const row& r : rows) {
    int n = 0;
    // Both pointers start on other texts, so a null afterwards has been written by the reader and
    // was not there before.
    char* a = const_cast<char*>("stale");
    char16_t* w = const_cast<char16_t*>(stale);
    EXPECT_EQ(f.s.get_parameter_string(call, &n, r.ansi_out ? &a : nullptr, r.wide_out ? &w : nullptr), 0);
    EXPECT_EQ(n, 1);
    if (r.ansi_out) {
      // Compares addresses and not characters: the reader must hand out the caller's own text,
      // without a copy.
      EXPECT_EQ(a, lying);
    }
    if (r.wide_out) {
      EXPECT_EQ(w, nullptr);
    }
  }
  int n = 0, error = -1;
  EXPECT_EQ(f.s.get_parameter_as_astring(call, &n, &error), lying);
  EXPECT_EQ(error, 0);
  EXPECT_EQ(n, 1);
  // Read after it, the wide slot is read from the pool as before.
  char* a = nullptr;
  char16_t* w = nullptr;
  EXPECT_EQ(f.s.get_parameter_string(call, &n, &a, &w), 0);
  EXPECT_EQ(a, nullptr);
  EXPECT_EQ(std::u16string(w), u"wide");
  n = 1;
  // The wide slot has no direct text, so the ANSI reader refuses it as it would any wstring and
  // leaves the cursor on it.
  EXPECT_EQ(f.s.get_parameter_as_astring(call, &n, &error), nullptr);
  EXPECT_EQ(error, SP_ERROR_TYPE);
  EXPECT_EQ(n, 1);
  // A cursor outside the slots, or no call or cursor, is not read as a text
  // given where it lies: the full readers refuse them.
  for (int outside : {-1, static_cast<int>(SP_PARAMETER_SLOTS)}) {
    // A copy for the cursor, so that the last check can compare it with the value it started from.
    int m = outside;
    char* got = const_cast<char*>("stale");
    EXPECT_EQ(f.s.get_parameter_string(call, &m, &got, nullptr), SP_ERROR_MISSING) << outside;
    EXPECT_EQ(got, nullptr) << outside;
    EXPECT_EQ(f.s.get_parameter_as_astring(call, &m, &error), nullptr) << outside;
    EXPECT_EQ(error, SP_ERROR_MISSING) << outside;
    EXPECT_EQ(m, outside);
  }
  n = 0;
  // A null call or cursor is reported as ERROR_PARAMETER, not as a missing argument. The reader
  // that returns the pointer itself reports through error instead, and n stays 0.
  EXPECT_EQ(f.s.get_parameter_string(nullptr, &n, &a, nullptr), ERROR_PARAMETER);
  EXPECT_EQ(f.s.get_parameter_string(call, nullptr, &a, nullptr), ERROR_PARAMETER);
  EXPECT_EQ(f.s.get_parameter_as_astring(nullptr, &n, &error), nullptr);
  EXPECT_NE(error, 0);
  EXPECT_EQ(n, 0);
}

TEST(ScriptCall, OptionalParametersAndTheEndOfTheList) {
  call_fixture f;
  f.integer(7);
  sp_call_s* call = f.call.get();
  EXPECT_EQ(f.s.get_parameter_count(call), 1);
  // The question is whether the list has ended at this index, not whether the index holds the last
  // argument: slot 0 holds the only one and gives 0, slot 1 gives 1.
  EXPECT_EQ(f.s.is_last_parameter(call, 0), 0);
  EXPECT_EQ(f.s.is_last_parameter(call, 1), 1);

  int n = 0;
  int value = -3;
  EXPECT_EQ(f.s.get_optional_parameter(call, &n, &value), 0);
  EXPECT_EQ(value, 7);
  value = -3;
  // The result 1 means absent and 0 means read. An absent argument leaves the output alone, so the
  // caller sets its default beforehand, here -3.
  EXPECT_EQ(f.s.get_optional_parameter(call, &n, &value), 1);
  EXPECT_EQ(value, -3);
  EXPECT_EQ(n, 1) << "an absent optional argument leaves the cursor alone";

  // An absent text leaves the buffer as it was, whereas get_parameter empties the buffer before
  // looking at the argument.
  char text[4] = "old";
  EXPECT_EQ(f.s.get_optional_parameter(call, &n, text, sizeof text), 1);
  EXPECT_STREQ(text, "old");

  // A present argument of another type is an error, not an absence.
  call_fixture g;
  g.astring("x");
  uint64_t qword = 9;
  int m = 0;
  EXPECT_EQ(g.s.get_optional_parameter(g.call.get(), &m, &qword), SP_ERROR_TYPE);
  EXPECT_EQ(g.extended(), "Parameter 1, must be compatible integer (qword).");
}

// An optional int is read in line only when it is there and fits 32 bits;
// every other slot goes the full reader's way, with its answer.
TEST(ScriptCall, OptionalIntsOutsideTheUsualCase) {
  struct row {
    const char* what;
    int64_t argument;  // given as an int
    bool text;         // given as a text instead
    // Where the read starts: 1 is the zeroed slot that ends the list, and SP_PARAMETER_SLOTS lies
    // outside the record. Both count as absent.
    int cursor;
    int code;
    // -3 stands for an untouched output. It remains after a range or type error as well as after
    // an absence, so only the result tells a default from a bad argument.
    int stored;
    const char* error;
  } rows[] = {
      {"fits", -4294967296LL, false, 0, 0, 0, ""},
      {"too large", 4294967296LL, false, 0, SP_ERROR_RANGE, -3, "Parameter 1, overflow on int value."},
      {"a text", 0, true, 0, SP_ERROR_TYPE, -3, "Parameter 1, must be compatible integer (int)."},
      {"past the end mark", 5, false, 1, 1, -3, ""},
      {"past the slots", 5, false, SP_PARAMETER_SLOTS, 1, -3, ""},
  };
  for (const row& r : rows) {
    call_fixture f;
    if (r.text)
      f.astring("7");
    else
      f.integer(r.argument);
    int n = r.cursor;
    int value = -3;
    EXPECT_EQ(f.s.get_optional_parameter(f.call.get(), &n, &value), r.code) << r.what;
    EXPECT_EQ(value, r.stored) << r.what;
    EXPECT_EQ(n, r.cursor + (r.code == 0 ? 1 : 0)) << r.what;
    EXPECT_EQ(f.extended(), r.error) << r.what;
  }
}

TEST(ScriptCall, CheckLastParameterSetsNoText) {
  call_fixture f;
  f.integer(1).integer(2);
  // Planted so that a message written, or a text cleared, by either call would show.
  std::strcpy(f.s.extended_error_text, "earlier");
  // The index is the first slot that should be empty: slot 1 still holds the second argument, so
  // it is one too many, while index 2 is past the end.
  EXPECT_EQ(f.s.check_last_parameter(f.call.get(), 1), SP_ERROR_EXTRA);
  EXPECT_EQ(f.s.check_last_parameter(f.call.get(), 2), 0);
  EXPECT_EQ(f.extended(), "earlier");
}

TEST(ScriptCall, AFullRecordHasNoEndMarkerAndIsReadNoFurther) {
  call_fixture f;
  // Fills every slot, so no zeroed type is left to stop at and the readers have to stop at the
  // size of the record.
  for (int i = 0; i < SP_PARAMETER_SLOTS; ++i) f.integer(i);
  sp_call_s* call = f.call.get();
  EXPECT_EQ(f.s.get_parameter_count(call), SP_PARAMETER_SLOTS);
  int n = SP_PARAMETER_SLOTS;
  int value = 0;
  EXPECT_EQ(f.s.get_parameter(call, &n, &value), SP_ERROR_MISSING);
  EXPECT_EQ(f.s.check_last_parameter(call, SP_PARAMETER_SLOTS), 0);
  // An index before the first slot gives type 0, the same answer as an empty slot.
  EXPECT_EQ(f.s.get_parameter_base_type(call, -1), 0u);
}

TEST(ScriptCall, TypeTests) {
  call_fixture f;
  // The order of the arguments matters: the slot numbers in the rows below refer to it.
  f.integer(1).date(2).real(3).astring("a").wstring(u"w").handle(nullptr).cluster();
  struct row {
    int slot;
    // One expected answer for each type test, then the native type. A date passes the integer test
    // yet has no native type of its own here, and a cluster passes none of the tests.
    int string, astring, wstring, integer, real, handle, native;
  } rows[] = {
      {0, 0, 0, 0, 1, 0, 0, VP_TYPE_INT},     {1, 0, 0, 0, 1, 0, 0, VP_TYPE_ERROR},
      {2, 0, 0, 0, 0, 1, 0, VP_TYPE_FLOAT},   {3, 1, 1, 0, 0, 0, 0, VP_TYPE_STRING},
      {4, 1, 0, 1, 0, 0, 0, VP_TYPE_WSTRING}, {5, 0, 0, 0, 0, 0, 1, VP_TYPE_HANDLE},
      {6, 0, 0, 0, 0, 0, 0, VP_TYPE_ERROR},
  };
  sp_call_s* call = f.call.get();
  for (const row& r : rows) {
    EXPECT_EQ(f.s.is_base_type_string(call, r.slot), r.string) << r.slot;
    EXPECT_EQ(f.s.is_base_type_astring(call, r.slot), r.astring) << r.slot;
    EXPECT_EQ(f.s.is_base_type_wstring(call, r.slot), r.wstring) << r.slot;
    EXPECT_EQ(f.s.is_base_type_integer(call, r.slot), r.integer) << r.slot;
    EXPECT_EQ(f.s.is_base_type_float(call, r.slot), r.real) << r.slot;
    EXPECT_EQ(f.s.is_base_type_handle(call, r.slot), r.handle) << r.slot;
    EXPECT_EQ(f.s.get_parameter_native_type(call, r.slot), r.native) << r.slot;
  }
  // These are the sizes of the native types: 4 for VP_TYPE_INT, although the slot holds the
  // integer in 64 bits, and 16 for a string whatever its length.
  EXPECT_EQ(f.s.get_parameter_type_size(call, 0), 4);
  EXPECT_EQ(f.s.get_parameter_type_size(call, 3), 16);
}

TEST(ScriptCall, AVariableArgumentHasItsEntrysNativeType) {
  call_fixture f;
  variable_pool* pool = f.s.global_pool();
  int entry = pool->add("w", VP_TYPE_WORD);
  ASSERT_GE(entry, 0);
  // The slot's own type says only integer, which for a plain value would mean VP_TYPE_INT and size
  // 4. VP_TYPE_WORD and size 2 can come only from the variable's entry.
  sp_parameter_s& slot = f.next(VP_BASE_INTEGER);
  slot.kind = SP_KIND_VARIABLE;
  slot.pool = pool;
  // The lookup has to leave out the high byte, since the entry's number in the pool is what
  // remains without it.
  slot.variable_index = entry | 0x01000000;  // the high byte selects the pool
  EXPECT_EQ(f.s.get_parameter_native_type(f.call.get(), 0), VP_TYPE_WORD);
  EXPECT_EQ(f.s.get_parameter_type_size(f.call.get(), 0), 2);
}

TEST(ScriptCall, AVariableReferenceNeedsAVariable) {
  call_fixture f;
  f.integer(4);
  int index = -1;
  int error = 0;
  int n = 0;
  // This overload returns the variable's pool and reports failure through error. The subscript
  // output may be null, and a plain value is reported as missing, not as a wrong type.
  EXPECT_EQ(f.s.get_parameter(f.call.get(), &n, &index, nullptr, &error), nullptr);
  EXPECT_EQ(error, SP_ERROR_MISSING);
  EXPECT_EQ(f.extended(), "Parameter 1, expected variable.");
  EXPECT_EQ(n, 0);

  variable_pool* pool = reinterpret_cast<variable_pool*>(&f);  // only carried, never used
  // Slot 0 is turned into a variable in place. The cursor did not move on the failure, so the next
  // call reads it again.
  sp_parameter_s& slot = f.call->parameter[0];
  slot.kind = SP_KIND_VARIABLE;
  slot.pool = pool;
  slot.variable_index = 0x02000007;
  slot.subscript.count = 1;
  slot.subscript.index[0] = 9;
  vp_subscript_s subscript{};
  EXPECT_EQ(f.s.get_parameter(f.call.get(), &n, &index, &subscript, &error), pool);
  EXPECT_EQ(error, 0);
  // The index is handed out with its high byte still on, so a caller that looks up the entry has
  // to allow for it.
  EXPECT_EQ(index, 0x02000007);
  EXPECT_EQ(subscript.count, 1);
  EXPECT_EQ(subscript.index[0], 9);
  EXPECT_EQ(n, 1);
}

TEST(ScriptCall, ForcedReadsIntoTextBuffers) {
  call_fixture f;
  // One argument of each kind, in the order of the expected texts below; the cluster added next
  // takes slot 6.
  f.real(1.5).handle(reinterpret_cast<void*>(0x1F)).integer(-5).date(7).wstring(u"a\u00e9\u4e2d").astring("12");
  f.cluster();
  sp_call_s* call = f.call.get();
  char buffer[64];
  // In the wide text, U+00E9 becomes the single byte E9, while U+4E2D has no 8-bit form and
  // becomes a question mark.
  const char* expected[] = {"1.500000", "0x1F", "-5", "7", "a\xe9?"};
  int n = 0;
  for (const char* want : expected) {
    // The pointer goes both ways: it offers the buffer to the reader, which either converts into
    // it or points it at a text already in the pool. The caller must therefore read through the
    // pointer afterwards and not through the buffer.
    char* out = buffer;
    ASSERT_EQ(f.s.get_parameter_force(call, &n, &out), 0) << want;
    EXPECT_EQ(out, buffer);
    EXPECT_STREQ(buffer, want);
  }
  char* out = buffer;
  EXPECT_EQ(f.s.get_parameter_force(call, &n, &out), 0);
  EXPECT_STREQ(out, "12");
  EXPECT_NE(out, buffer) << "an ANSI argument is given by its pool text";
  out = buffer;
  EXPECT_EQ(f.s.get_parameter_force(call, &n, &out), SP_ERROR_TYPE);
  EXPECT_EQ(f.extended(), "Parameter 7, array not allowed.");
  // The cluster's error left the cursor on slot 6, so it is set by hand past the seven arguments.
  n = 7;
  EXPECT_EQ(f.s.get_parameter_force(call, &n, &out), SP_ERROR_MISSING);
  EXPECT_EQ(f.extended(), "Parameter 8, expected value.");

  // The reader is given no size, so the caller's buffer has to hold the longest conversion it can
  // meet.
  char16_t wide[300];
  const char16_t* wide_expected[] = {u"1.500000", u"0x1F", u"-5", u"7"};
  n = 0;
  for (const char16_t* want : wide_expected) {
    char16_t* w = wide;
    ASSERT_EQ(f.s.get_parameter_force(call, &n, &w), 0);
    EXPECT_EQ(std::u16string(wide), want);
  }
  // The roles are now reversed: the wide text is given from the pool and the ANSI one is converted
  // into the buffer.
  char16_t* w = wide;
  EXPECT_EQ(f.s.get_parameter_force(call, &n, &w), 0);
  EXPECT_EQ(std::u16string(w), u"a\u00e9\u4e2d") << "a wide argument is given by its pool text";
  w = wide;
  EXPECT_EQ(f.s.get_parameter_force(call, &n, &w), 0);
  EXPECT_EQ(std::u16string(wide), u"12");
}

TEST(ScriptCall, ForcedReadsIntoNumbers) {
  call_fixture f;
  f.real(-2.7).astring("0x10").wstring(u"42").date(0x100000005ULL).handle(reinterpret_cast<void*>(0x123456789ULL));
  f.real(1e300).astring("12abc");
  sp_call_s* call = f.call.get();

  struct row {
    uint64_t qword;
    uint32_t dword;
    double real;
  } rows[] = {
      {static_cast<uint64_t>(-2), static_cast<uint32_t>(-2), -2.7},
      {16, 16, 16.0},
      {999, 42, 999.0},  // a wide text leaves the 64-bit and float outputs alone
      {0x100000005ULL, 5, 4294967301.0},
      {0x123456789ULL, 0x23456789u, 4886718345.0},
      {UINT64_MAX, 0xFFFFFFFFu, 1e300},  // past the range: the nearest end
      {12, 12, 12.0},  // the reader's error is ignored: what it read stands
  };
  for (int i = 0; i < static_cast<int>(std::size(rows)); ++i) {
    // All three start at 999, which no argument here converts to, so a 999 afterwards means that
    // the output was not written.
    uint64_t qword = 999;
    uint32_t dword = 999;
    double real = 999.0;
    // Each read moves the cursor on, so it is put back to slot i before the next reader gets the
    // same argument.
    int n = i;
    EXPECT_EQ(f.s.get_parameter_force(call, &n, &qword), 0);
    EXPECT_EQ(n, i + 1);
    n = i;
    EXPECT_EQ(f.s.get_parameter_force(call, &n, &dword), 0);
    n = i;
    EXPECT_EQ(f.s.get_parameter_force(call, &n, &real), 0);
    EXPECT_EQ(qword, rows[i].qword) << i;
    EXPECT_EQ(dword, rows[i].dword) << i;
    EXPECT_DOUBLE_EQ(real, rows[i].real) << i;
  }
}

namespace {

// An array variable of the script's global pool passed as an argument, with
// `written` subscripts after it.
sp_parameter_s& pass_array(call_fixture& f, const char* name, int type, int axes, int written) {
  variable_pool* pool = f.s.global_pool();
  int entry = pool->add(name, static_cast<uint32_t>(type));
  vp_subscript_s shape{};
  shape.count = axes;
  for (int i = 0; i < axes; ++i) shape.index[i] = 3;
  EXPECT_EQ(pool->create_array(pool->get_record(entry), &shape), 0) << name;
  uint32_t base = static_cast<uint32_t>(variable_pool::get_base_type(type));
  // The difference is the number of axes left free. A char array with one free axis is passed as
  // an ANSI string, since a row of characters is a text; any other array has the base type of its
  // elements.
  sp_parameter_s& slot = f.next(axes - written == 1 && type == VP_TYPE_CHAR ? VP_BASE_ASTRING : base);
  slot.kind = SP_KIND_VARIABLE | SP_KIND_ARRAY;
  slot.pool = pool;
  slot.variable_index = entry;
  // Only the count is set. The index values remain 0 from the cleared slot, so "rows" passes the
  // first row of its array.
  slot.subscript.count = written;
  return slot;
}

}  // namespace

// The axes asked for are compared with the free ones, declared minus written: "names" has 2, and
// "rows" has 2 - 1 = 1. Asking for 0 accepts an array with any of the numbers tried here, and a
// plain value fails in each case.
TEST(ScriptCall, ArrayArgumentsByElementKindAndFreeAxes) {
  call_fixture f;
  pass_array(f, "names", VP_TYPE_STRING, 2, 0);
  pass_array(f, "rows", VP_TYPE_STRING, 2, 1);
  pass_array(f, "words", VP_TYPE_WORD, 1, 0);
  pass_array(f, "reals", VP_TYPE_FLOAT, 3, 0);
  f.integer(1);
  struct row {
    int slot, axes;
    int astring, integer, real;
  } rows[] = {
      {0, 0, 1, 0, 0}, {0, 2, 1, 0, 0}, {0, 1, 0, 0, 0}, {1, 1, 1, 0, 0}, {1, 2, 0, 0, 0},
      {2, 0, 0, 1, 0}, {2, 1, 0, 1, 0}, {3, 3, 0, 0, 1}, {4, 0, 0, 0, 0},
  };
  sp_call_s* call = f.call.get();
  for (const row& r : rows) {
    EXPECT_EQ(f.s.is_base_type_astring_array(call, r.axes, r.slot), r.astring) << r.slot << "/" << r.axes;
    EXPECT_EQ(f.s.is_base_type_integer_array(call, r.axes, r.slot), r.integer) << r.slot << "/" << r.axes;
    EXPECT_EQ(f.s.is_base_type_float_array(call, r.axes, r.slot), r.real) << r.slot << "/" << r.axes;
  }
  // For an array the output receives the free axes, 1 for "rows" although it was declared with 2.
  // For a plain value it is left as it was, hence the reset to -1 before the last call.
  int axes = -1;
  EXPECT_EQ(f.s.is_parameter_array(call, 1, &axes), 1);
  EXPECT_EQ(axes, 1);
  EXPECT_EQ(f.s.is_parameter_array(call, 3, &axes), 1);
  EXPECT_EQ(axes, 3);
  axes = -1;
  EXPECT_EQ(f.s.is_parameter_array(call, 4, &axes), 0);
  EXPECT_EQ(axes, -1);
}

TEST(ScriptCall, UnscriptedArrays) {
  call_fixture f;
  pass_array(f, "names", VP_TYPE_STRING, 2, 0);
  pass_array(f, "rows", VP_TYPE_STRING, 2, 1);
  f.integer(1);
  sp_call_s* call = f.call.get();
  // Success returns the number of axes, 2, and not 0, so a caller must not take a nonzero result
  // for an error.
  EXPECT_EQ(f.s.is_parameter_unscripted_array(call, 0, "whole array"), 2);
  EXPECT_EQ(f.extended(), "");
  // One written subscript is enough to refuse the array, even though an axis is still free. The
  // caller's own words become the message after the parameter number.
  EXPECT_EQ(f.s.is_parameter_unscripted_array(call, 1, "whole array"), SP_ERROR_SUBSCRIPTED);
  EXPECT_EQ(f.extended(), "Parameter 2, whole array.");
  EXPECT_EQ(f.s.is_parameter_unscripted_array(call, 2, "whole array"), SP_ERROR_NOT_ARRAY);
  EXPECT_EQ(f.extended(), "Parameter 3, whole array.");
  // Cleared first, because the message of the call before would otherwise still be there and hide
  // that a null detail writes none.
  f.s.extended_error_text[0] = 0;
  EXPECT_EQ(f.s.is_parameter_unscripted_array(call, 2, nullptr), SP_ERROR_NOT_ARRAY);
  EXPECT_EQ(f.extended(), "") << "no detail, no text";
}
