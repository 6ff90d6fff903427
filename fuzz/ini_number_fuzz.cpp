// The settings file's integers (UTF-16 text, as the file's values are read): a value read is
// read the same from its own decimal and hexadecimal forms.
#include <cstddef>
#include <cstdint>
#include <cwchar>
#include <optional>
#include <string>

#include "fuzz/FuzzInput.h"
#include "settings/IniNumber.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    const std::optional<int32_t> value = settings::ParseIniInteger(fuzz::WideText(data, size));
    if (!value) return 0;
    fuzz::Require(settings::ParseIniInteger(std::to_wstring(*value)) == value,
                  "a value reads back from its decimal form");
    wchar_t hex[16];
    std::swprintf(hex, 16, L"$%X", static_cast<unsigned>(static_cast<uint32_t>(*value)));
    fuzz::Require(settings::ParseIniInteger(hex) == value,
                  "a value reads back from its hexadecimal form");
    return 0;
}
