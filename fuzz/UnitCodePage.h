// The harnesses' code page: each UTF-16 code unit as two bytes, high first, so nothing a
// name holds is lost and the byte order is the code units' order.
#pragma once

#include "scan/model/CodePage.h"

namespace fuzz {

class UnitCodePage final : public scan::CodePage {
  public:
    void Encode(std::u16string_view text, std::string& out) const override {
        for (char16_t c : text) {
            out += static_cast<char>(c >> 8);
            out += static_cast<char>(c & 0xFF);
        }
    }
    void Decode(std::string_view bytes, std::u16string& out) const override {
        for (size_t i = 0; i + 1 < bytes.size(); i += 2) {
            out += static_cast<char16_t>(static_cast<uint8_t>(bytes[i]) << 8 |
                                         static_cast<uint8_t>(bytes[i + 1]));
        }
    }
};

}  // namespace fuzz
