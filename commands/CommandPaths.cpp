/*
 * Turns a row's node path into the shell request for each row command, and holds no state.
 * DirectoryPart, WithoutFinalSeparator and FolderOfFile cut the path down to the folder or file a
 * command needs. ExplorerProgram and ExplorerArgument build Explorer's quoted command line, and
 * StartExplorer puts that line together. Each public request function picks the shell kind, the
 * verb and the show value that its command needs.
 */
#include "commands/CommandPaths.h"

namespace commands {

// Worked cases: "C:" has ":" as its last separator, which is kept, giving "C:". A text with no "\"
// or ":", such as "a.txt", gives an empty string.
std::wstring DirectoryPart(std::wstring_view x) {
    const size_t last = x.find_last_of(L"\\:");
    if (last == std::wstring_view::npos) return {};
    size_t end = last + 1;
    // The final "\" is dropped only when it ends a real folder name. A root "\" (at position 0),
    // the "\" of "C:\" and the second "\" of a leading "\\" all stay, so the result still names a
    // root.
    const bool keepSeparator =
        x[last] != L'\\' || last == 0 || x[last - 1] == L':' || x[last - 1] == L'\\';
    if (!keepSeparator) --end;
    return std::wstring(x.substr(0, end));
}

std::wstring WithoutFinalSeparator(std::wstring_view nodePath) {
    // Only one trailing "\" is removed: "C:\Data\\" gives "C:\Data\".
    if (!nodePath.empty() && nodePath.back() == L'\\') nodePath.remove_suffix(1);
    return std::wstring(nodePath);
}

std::wstring FolderOfFile(std::wstring_view nodePath) {
    const std::wstring file = WithoutFinalSeparator(nodePath);
    const size_t last = file.find_last_of(L'\\');
    // A path with no "\" left once its final one is cut, such as "a.txt\", has no folder and gives
    // an empty string.
    return last == std::wstring::npos ? std::wstring() : file.substr(0, last + 1);
}

std::wstring ExplorerProgram(std::wstring_view windowsFolder) {
    if (windowsFolder.empty()) return {};  // never a path the system would search for
    std::wstring program(windowsFolder);
    // The "\" is added only when it is missing: "C:\Windows" and "C:\Windows\" both give
    // "C:\Windows\explorer.exe".
    if (program.back() != L'\\') program += L'\\';
    return program + L"explorer.exe";
}

std::wstring ExplorerArgument(std::wstring_view folder) {
    // A drive root stays bare: it holds nothing to split at, and quoted its backslash would
    // stand before the closing quote, which the C runtime's rules read as an escaped quote.
    const bool driveRoot = folder.size() == 3 && folder[1] == L':' && folder[2] == L'\\';
    // Any other folder is quoted whole, so the commas and blanks in "C:\My Files" stay inside one
    // argument.
    if (driveRoot) return std::wstring(folder);
    return L"\"" + std::wstring(folder) + L"\"";
}

namespace {

ShellRequest StartExplorer(std::wstring_view switches, std::wstring_view folder,
                           std::wstring_view windowsFolder) {
    const std::wstring program = ExplorerProgram(windowsFolder);
    // The command line is the quoted program, then the switches, then the folder, for example
    // "C:\Windows\explorer.exe" /e, "C:\Data". The program is also passed on its own, so the
    // launcher can start that exact file.
    return {ShellKind::CommandLine,
            false,
            L"",
            L"\"" + program + L"\" " + std::wstring(switches) + ExplorerArgument(folder),
            kShowNormal,
            program};
}

}  // namespace

ShellRequest ExplorerRequest(std::wstring_view nodePath, bool isFolder,
                             std::wstring_view windowsFolder) {
    const std::wstring folder =
        isFolder ? DirectoryPart(nodePath) : DirectoryPart(WithoutFinalSeparator(nodePath));
    return StartExplorer(L"/e, ", folder, windowsFolder);
}

ShellRequest OpenRequest(std::wstring_view nodePath, bool isFolder,
                         std::wstring_view windowsFolder) {
    if (isFolder) return StartExplorer(L"", DirectoryPart(nodePath), windowsFolder);
    // Only this request is owned by the main window, and the file goes to the "open" verb as its
    // full path without the final "\".
    return {ShellKind::ShellExecute, true, L"open", WithoutFinalSeparator(nodePath), kShowNormal};
}

ShellRequest SearchRequest(std::wstring_view nodePath, bool isFolder) {
    // A folder keeps its trailing "\"; a file is replaced by its folder, with a trailing "\",
    // through FolderOfFile.
    return {ShellKind::ShellExecute, false, L"find",
            isFolder ? std::wstring(nodePath) : FolderOfFile(nodePath), kShow};
}

ShellRequest PropertiesRequest(std::wstring_view nodePath, bool isFolder) {
    // A folder path is passed unchanged, so a drive root stays "C:\". The show value is 0 because
    // this kind takes no show command.
    return {ShellKind::InvokeIdList, false, L"properties",
            isFolder ? std::wstring(nodePath) : WithoutFinalSeparator(nodePath), 0};
}

}  // namespace commands
