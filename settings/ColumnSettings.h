// Where the settings file keeps which of the grid's columns 1 to 6 are shown.
#pragma once

namespace settings {

constexpr wchar_t kColumnSection[] = L"Col";
constexpr const wchar_t* kColumnKeys[] = {L"C1", L"C2", L"C3", L"C4", L"C5", L"C6"};

}  // namespace settings
