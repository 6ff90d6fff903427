/*
 * Adds and removes a folder entry in Explorer's context menu under HKEY_CLASSES_ROOT.
 * RegisterFolderVerb writes the verb key's caption and then its command subkey through a
 * VerbWriter, which records each key's prior state before writing it. If a later step throws, the
 * writer's destructor replays those records in reverse and restores the registry. RemoveFolderVerb
 * deletes the whole verb tree.
 */
#include "settings/ExplorerVerb.h"

#include <windows.h>

#include <vector>

#include "platform/AppError.h"
#include "platform/Win32Owners.h"

namespace settings {
namespace {

// What one key held before the registration wrote its default value.
struct KeyBefore {
    std::wstring path;
    bool created = false;   // the registration made the key
    bool hadValue = false;  // the key had a default value, of this type and data
    DWORD type = REG_NONE;
    std::vector<BYTE> data = {};
};

// A key the registration just created had no value; otherwise the first query asks only for the
// size, the second reads the data, and the second size trims the buffer to what was read.
KeyBefore ReadBefore(HKEY key, const std::wstring& keyPath, bool created) {
    KeyBefore before{keyPath, created};
    if (created) return before;
    DWORD size = 0;
    LONG status = ::RegQueryValueExW(key, nullptr, nullptr, &before.type, nullptr, &size);
    if (status == ERROR_SUCCESS) {
        before.data.resize(size);
        status = ::RegQueryValueExW(key, nullptr, nullptr, &before.type, before.data.data(), &size);
        before.data.resize(size);
    }
    // With no default value, hadValue stays false, so Undo deletes the value instead of restoring
    // one.
    if (status == ERROR_FILE_NOT_FOUND) return before;
    // A value that cannot be read could not be put back: nothing is written then.
    if (status != ERROR_SUCCESS)
        throw platform::AppError(L"Failed to read HKEY_CLASSES_ROOT\\" + keyPath);
    before.hadValue = true;
    return before;
}

// Writes the keys in turn and, when a step fails, puts back what the earlier ones held, so
// Explorer never shows an entry that starts nothing.
class VerbWriter {
  public:
    // Keeps the hook by reference, so the hook must outlive the writer.
    explicit VerbWriter(const VerbWriteHook& beforeWrite) : beforeWrite_(beforeWrite) {}
    // Without Done, a throw leaves written steps to undo, newest first: the command subkey is
    // deleted before its parent, since RegDeleteKeyW removes only a key without subkeys.
    ~VerbWriter() {
        if (!done_)
            for (auto step = written_.rbegin(); step != written_.rend(); ++step) Undo(*step);
    }
    VerbWriter(const VerbWriter&) = delete;
    VerbWriter& operator=(const VerbWriter&) = delete;

    void WriteDefaultValue(const std::wstring& keyPath, const std::wstring& value);
    void Done() { done_ = true; }

  private:
    static void Undo(const KeyBefore& before) noexcept;

    const VerbWriteHook& beforeWrite_;
    std::vector<KeyBefore> written_;
    bool done_ = false;
};

void VerbWriter::WriteDefaultValue(const std::wstring& keyPath, const std::wstring& value) {
    if (beforeWrite_) beforeWrite_(keyPath);
    platform::RegistryKey key;
    DWORD disposition = 0;
    LONG status =
        ::RegCreateKeyExW(HKEY_CLASSES_ROOT, keyPath.c_str(), 0, nullptr, 0,
                          KEY_QUERY_VALUE | KEY_SET_VALUE, nullptr, key.Receive(), &disposition);
    if (status == ERROR_SUCCESS) {
        // The prior state is recorded before the value is set, so a failed set is still undone by
        // the destructor.
        written_.push_back(ReadBefore(key.Get(), keyPath, disposition == REG_CREATED_NEW_KEY));
        // The size in bytes includes the terminating null of the REG_SZ string.
        status = ::RegSetValueExW(key.Get(), nullptr, 0, REG_SZ,
                                  reinterpret_cast<const BYTE*>(value.c_str()),
                                  static_cast<DWORD>((value.size() + 1) * sizeof(wchar_t)));
    }
    if (status != ERROR_SUCCESS)
        throw platform::AppError(L"Failed to write HKEY_CLASSES_ROOT\\" + keyPath);
}

void VerbWriter::Undo(const KeyBefore& before) noexcept {
    if (before.created) {
        ::RegDeleteKeyW(HKEY_CLASSES_ROOT, before.path.c_str());
        return;
    }
    platform::RegistryKey key;
    // Undo cannot throw, so a key that no longer opens is left as it is.
    if (::RegOpenKeyExW(HKEY_CLASSES_ROOT, before.path.c_str(), 0, KEY_SET_VALUE, key.Receive()) !=
        ERROR_SUCCESS)
        return;
    if (before.hadValue) {
        ::RegSetValueExW(key.Get(), nullptr, 0, before.type, before.data.data(),
                         static_cast<DWORD>(before.data.size()));
    } else {
        ::RegDeleteValueW(key.Get(), nullptr);
    }
}

}  // namespace

// Quotes both parts: C:\a b\x.exe gives "C:\a b\x.exe" "%1", and Explorer puts the folder's path
// in place of %1.
std::wstring FolderVerbCommand(const std::wstring& executable) {
    return L"\"" + executable + L"\" \"%1\"";
}

void RegisterFolderVerb(const std::wstring& caption, const std::wstring& executable,
                        const VerbWriteHook& beforeWrite) {
    VerbWriter writer(beforeWrite);
    writer.WriteDefaultValue(kFolderVerbKey, caption);
    writer.WriteDefaultValue(std::wstring(kFolderVerbKey) + L"\\command",
                             FolderVerbCommand(executable));
    writer.Done();
}

void RemoveFolderVerb() {
    // Deletes the key and all its subkeys; a missing key counts as already removed.
    const LONG status = ::RegDeleteTreeW(HKEY_CLASSES_ROOT, kFolderVerbKey);
    if (status != ERROR_SUCCESS && status != ERROR_FILE_NOT_FOUND)
        throw platform::AppError(L"Failed to delete HKEY_CLASSES_ROOT\\" +
                                 std::wstring(kFolderVerbKey));
}

}  // namespace settings
