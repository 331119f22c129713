// State of a script run kept for the script-file and internal functions: the
// permission words and the signature layout shared by signing and checking.
#pragma once
#include <cstdint>

#include "FrameWork/Support/script/script_crunch.h"

// The lines signing appends to a script's text.
constexpr char SL_SIGN_PARAMS_BEGIN[] = "// BEGIN CODESIGN PARAMS";
constexpr char SL_SIGN_PARAMS_END[] = "// END CODESIGN PARAMS";
constexpr char SL_SIGN_TIMESTAMP[] = "// Timestamp: ";
constexpr char SL_SIGN_BEGIN[] = "// BEGIN SIGNATURE";
constexpr char SL_SIGN_END[] = "// END SIGNATURE";
constexpr int SL_SIGN_BYTES_PER_LINE = 54;

// Codes of signing and checking.
constexpr int SL_SIGN_ALREADY_SIGNED = static_cast<int>(0x8A100000u);
constexpr int SL_SIGN_NO_FILE = static_cast<int>(0x85000002u);
constexpr int SL_SIGN_BAD_BLOCK = static_cast<int>(0x85000241u);
constexpr int SL_SIGN_WRITE_FLAG = 0x500000;

// The folder of the signing certificates ("*.pem", certificate and key):
// the setting "Certificate Folder" of the section "Code Signing" in
// "Cadrel Settings.ini", else "Certificates/" in the settings folder.
int sl_signing_store_folder(char* folder, int size);
