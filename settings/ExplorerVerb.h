// The "analyse with" verb on every folder in Explorer's context menu.
#pragma once

#include <functional>
#include <string>

namespace settings {

// Called with each key's path before it is written; tests make a step fail here.
using VerbWriteHook = std::function<void(const std::wstring& keyPath)>;

// HKEY_CLASSES_ROOT\Folder\shell\spandle = caption, its "command" = "exe" "%1".
// Throws platform::AppError when a key cannot be opened or written, after putting back what the
// earlier steps changed: keys it made are removed, values it replaced are restored.
void RegisterFolderVerb(const std::wstring& caption, const std::wstring& executable,
                        const VerbWriteHook& beforeWrite = nullptr);
// Removes the verb and its command; nothing to remove is not an error.
void RemoveFolderVerb();

// The command Explorer runs: the executable's path quoted, so a path with blanks is safe.
std::wstring FolderVerbCommand(const std::wstring& executable);

inline constexpr wchar_t kFolderVerbKey[] = L"Folder\\shell\\spandle";

}  // namespace settings
