/*
 * Compiles a caseless, Unicode-aware PCRE2 pattern over 16-bit code units once, tries to JIT it,
 * and makes one match-data block sized for it. FoundIn reuses that block for every search and
 * falls back to the interpreter when the JIT runs out of stack. The instance owns both PCRE2
 * objects, and the destructor frees them together.
 */
#include "views/RegularExpression.h"

#define PCRE2_CODE_UNIT_WIDTH 16
#include <pcre2.h>

namespace views {

namespace {

// char16_t and PCRE2's code unit at this width are both 16-bit, so the view's data is passed as it
// stands, with lengths counted in code units.
PCRE2_SPTR Units(std::u16string_view text) {
    return reinterpret_cast<PCRE2_SPTR>(text.data());
}

}  // namespace

std::unique_ptr<RegularExpression> RegularExpression::Compile(std::u16string_view source,
                                                              size_t& errorOffset) {
    int error = 0;
    PCRE2_SIZE offset = 0;
    pcre2_code* code = pcre2_compile(
        Units(source), source.size(),
        PCRE2_UTF | PCRE2_UCP | PCRE2_CASELESS | PCRE2_MATCH_INVALID_UTF, &error, &offset, nullptr);
    if (!code) {
        errorOffset = offset;
        return nullptr;
    }
    // Without a JIT for this processor the interpreter matches alone, as correctly.
    pcre2_jit_compile(code, PCRE2_JIT_COMPLETE);
    pcre2_match_data* match = pcre2_match_data_create_from_pattern(code, nullptr);
    if (!match) {
        pcre2_code_free(code);
        // The compiled code is freed before throwing, so a failed allocation leaks nothing.
        throw std::bad_alloc();
    }
    return std::unique_ptr<RegularExpression>(new RegularExpression(code, match));
}

RegularExpression::RegularExpression(pcre2_code* code, pcre2_match_data* match)
    : code_(code), match_(match) {}

RegularExpression::~RegularExpression() {
    pcre2_match_data_free(match_);
    pcre2_code_free(code_);
}

bool RegularExpression::FoundIn(std::u16string_view text) const {
    int found = pcre2_match(code_, Units(text), text.size(), 0, 0, match_, nullptr);
    // The JIT's own stack is small; an expression that outgrows it is matched again without.
    if (found == PCRE2_ERROR_JIT_STACKLIMIT)
        found = pcre2_match(code_, Units(text), text.size(), 0, PCRE2_NO_JIT, match_, nullptr);
    // A negative result means either no match or a matching error, so an error reads as not found.
    return found >= 0;
}

}  // namespace views
