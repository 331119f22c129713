// The ids of the namespace editor's messages and lists (namespace.rc).
#pragma once

namespace doc_namespace_messages {

constexpr int SELECTION = 3551;
constexpr int NOT_XML = 3552;
constexpr int NO_ROOT = 3553;
constexpr int NOT_UNIQUE = 3554;
constexpr int ROOT_FAILED = 3556;

constexpr int LIST_PREFIXES = 3900;
constexpr int LIST_URLS = 3920;
constexpr int LIST_DESCRIPTIONS = 3940;

}  // namespace doc_namespace_messages
