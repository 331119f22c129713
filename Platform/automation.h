// Late-bound automation objects: our own form of the system's dispatch
// interface, its variants and its class registry. A name nobody registered
// answers as on a machine where the class is not registered; the Office
// servers on LibreOffice register themselves where it is installed, and a
// program (or a test) may register in-process classes of its own.
#pragma once
#include <atomic>
#include <cstdint>
#include <string>

namespace automation {

using hresult = int32_t;

constexpr hresult S_OK = 0;
constexpr hresult DISP_E_MEMBERNOTFOUND = static_cast<hresult>(0x80020003u);
constexpr hresult DISP_E_TYPEMISMATCH = static_cast<hresult>(0x80020005u);
constexpr hresult DISP_E_UNKNOWNNAME = static_cast<hresult>(0x80020006u);
constexpr hresult DISP_E_BADPARAMCOUNT = static_cast<hresult>(0x8002000Eu);
constexpr hresult REGDB_E_CLASSNOTREG = static_cast<hresult>(0x80040154u);
constexpr hresult CO_E_CLASSSTRING = static_cast<hresult>(0x800401F3u);
constexpr hresult E_INVALIDARG = static_cast<hresult>(0x80070057u);

// Variant types.
enum : uint16_t {
  VT_EMPTY = 0,
  VT_NULL = 1,
  VT_I2 = 2,
  VT_I4 = 3,
  VT_R4 = 4,
  VT_R8 = 5,
  VT_BSTR = 8,
  VT_DISPATCH = 9,
  VT_ERROR = 10,
  VT_BOOL = 11,
  VT_I1 = 16,
  VT_UI1 = 17,
  VT_UI2 = 18,
  VT_UI4 = 19,
  VT_I8 = 20,
  VT_UI8 = 21,
  VT_INT = 22,
  VT_UINT = 23,
  VT_LPSTR = 30,
  VT_LPWSTR = 31,
  VT_FILETIME = 64,
};
constexpr int16_t VARIANT_TRUE = -1;

// Invoke flags.
constexpr uint16_t DISPATCH_METHOD = 1;
constexpr uint16_t DISPATCH_PROPERTYGET = 2;
constexpr uint16_t DISPATCH_PROPERTYPUT = 4;

class dispatch;

// One value. Numbers of every width live in `integer` (the signed or
// unsigned value as the type says), reals in `real`, texts in `text`
// (UTF-16 for VT_BSTR and VT_LPWSTR) or `ansi` (VT_LPSTR), an object in
// `object` with one reference of the variant's own.
struct variant {
  uint16_t vt = VT_EMPTY;
  int64_t integer = 0;
  double real = 0;
  std::u16string text;
  std::string ansi;
  dispatch* object = nullptr;
};

// Gives back the variant's object reference and empties it.
void variant_clear(variant* value);

class dispatch {
 public:
  virtual ~dispatch() = default;
  uint32_t add_ref() { return ++references; }
  // Deletes the object with its last reference.
  uint32_t release();

  // The member's id; DISP_E_UNKNOWNNAME for a name the object does not know.
  virtual hresult get_ids_of_names(const std::u16string& name, uint32_t locale, int32_t* id) = 0;
  // Calls member `id` as the flags say; the arguments come last first (a
  // put's new value is arguments[0]).
  virtual hresult invoke(int32_t id, uint32_t locale, uint16_t flags, variant* arguments, int count,
                         variant* result) = 0;

 private:
  std::atomic<uint32_t> references{1};
};

using factory = dispatch* (*)();
// Starts a server that may fail to start: S_OK and the object with one
// reference, or the reason's code.
using starter = hresult (*)(dispatch** out);

// Registers an in-process class under a ProgID and a class id in braces.
void register_class(const char* prog_id, const char* class_id, factory make);
// Registers a server (a program started for each new object).
void register_server(const char* prog_id, const char* class_id, starter start);
// Takes back every class and server registered under a ProgID (compared
// without case); objects made before stay as they are.
void revoke_class(const char* prog_id);
// Creates an object of a registered class by ProgID (compared without case)
// or class id: S_OK and the object with one reference; REGDB_E_CLASSNOTREG
// for a well-formed class id that is not registered, CO_E_CLASSSTRING for
// any other name; a server's own code when it cannot start.
hresult create_object(const char* name, dispatch** out);
// True when a ProgID (or class id) names a registered class.
bool class_registered(const char* name);

}  // namespace automation
