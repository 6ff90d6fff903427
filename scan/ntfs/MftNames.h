// The $FILE_NAME attributes of one file as they are parsed: each name's parent reference,
// namespace and characters, in one buffer reused from record to record.
#pragma once

#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

namespace scan {

struct MftName {
    uint32_t parent;  // the folder's record, kMftNoRecord when beyond any $MFT
    uint16_t parentSequence;
    uint8_t nameSpace;
    uint32_t textAt;  // in MftNames::text
    uint16_t length;
};

struct MftNames {
    std::vector<MftName> names;
    std::u16string text;

    void Clear() {
        names.clear();
        text.clear();
    }
    std::u16string_view Text(const MftName& name) const {
        return std::u16string_view(text).substr(name.textAt, name.length);
    }
    void Append(const MftNames& other) {
        for (MftName name : other.names) {
            name.textAt += static_cast<uint32_t>(text.size());
            names.push_back(name);
        }
        text += other.text;
    }
};

}  // namespace scan
