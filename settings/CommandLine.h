// The program's arguments, split the way the shell's command line reaches it, and the
// switches of the report mode.
#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

namespace settings {

// Blanks and control characters separate arguments; double quotes group characters and are
// removed; a backslash is an ordinary character, so "C:\" is the drive root.
std::vector<std::wstring> SplitArguments(const std::wstring& arguments);
// The first of them; none when there is no argument.
std::optional<std::wstring> FirstArgument(const std::wstring& arguments);

enum class ReportFormat { Csv, Text, Html, Rtf, NcduJson };

// What the command line asks for. Any argument starting with "/" is a switch: with none the
// window opens as always; otherwise the switches must be valid ones (an unknown switch is a
// bad argument) and the window is not shown.
struct CommandLineRequest {
    enum class Mode { Window, Report, Help, BadArguments };
    Mode mode = Mode::Window;
    std::wstring folder;      // the one argument that is not a switch: a folder or a scan file
    std::wstring imageFile;   // of /image=FILE: an NTFS image instead of a folder
    bool allDrives = false;   // of /all: every fixed local drive instead of a folder (此电脑)
    std::wstring reportFile;  // of /report=FILE
    std::wstring saveFile;    // of /save=FILE: the analysis kept as a scan file
    ReportFormat format = ReportFormat::Csv;  // of /format=, or else by the file's extension
    // Of /olderthan=DAYS and /newerthan=DAYS: the report lists only the files last written more
    // (less) than that many days ago; folders stay.
    std::optional<uint32_t> olderThanDays, newerThanDays;
    // Of /find=PATTERN: the report is the flat list of the files it names, as 查找 reads it;
    // /minsize=BYTES alone is /find=* with that limit.
    std::optional<std::wstring> find;
    uint64_t minBytes = 0;  // of /minsize=; with /duplicates, 1 MB unless given
    // Of /duplicates: the report is the groups of files with equal contents, of at least
    // minBytes each.
    bool duplicates = false;
    // Of each /exclude=PATTERN: one item of the exclusions the scan leaves out.
    std::vector<std::wstring> exclusions;
    std::wstring error;  // what is wrong, for BadArguments
};

CommandLineRequest ParseCommandLine(const std::wstring& arguments);

// The text "/?" shows.
std::wstring CommandLineHelp();

}  // namespace settings
