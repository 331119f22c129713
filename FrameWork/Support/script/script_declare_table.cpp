// The storage class that a declaration gives each type code: integers,
// floats, strings and handles; prototypes, objects and void get none.
#include "FrameWork/Support/script/script_declare.h"

#include "FrameWork/Support/script/variable_pool.h"

namespace script_declare {

namespace {

constexpr uint32_t STORAGE_CLASSES[VP_TYPE_LAST + 1] = {
    STORAGE_NOT_DECLARABLE,  // -error-
    VP_CLASS_SYMBOL,         // -prototype-
    VP_CLASS_SYMBOL,         // struct
    VP_CLASS_SYMBOL,         // class
    VP_CLASS_INTEGER,        // bool
    VP_CLASS_INTEGER,        // char
    VP_CLASS_STRING,         // string
    VP_CLASS_INTEGER,        // wchar
    VP_CLASS_STRING,         // wstring
    VP_CLASS_INTEGER,        // byte
    VP_CLASS_INTEGER,        // short
    VP_CLASS_INTEGER,        // word
    VP_CLASS_INTEGER,        // int
    VP_CLASS_INTEGER,        // dword
    VP_CLASS_INTEGER,        // long
    VP_CLASS_INTEGER,        // qword
    VP_CLASS_FLOAT,          // float
    STORAGE_NOT_DECLARABLE,  // -decimal-
    STORAGE_NOT_DECLARABLE,  // -date-
    VP_CLASS_HANDLE,         // handle
    VP_CLASS_SYMBOL,         // void
};

}  // namespace

uint32_t storage_class(int type) {
  if (type < 0 || type > VP_TYPE_LAST) return STORAGE_NOT_DECLARABLE;
  return STORAGE_CLASSES[type];
}

}  // namespace script_declare
