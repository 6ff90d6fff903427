// A regular expression in PCRE2's (Perl's) syntax over UTF-16 text, caseless across Unicode as
// names compare; a text with a broken surrogate pair is still searched. One thread at a time.
#pragma once

#include <cstddef>
#include <memory>
#include <string_view>

struct pcre2_real_code_16;
struct pcre2_real_match_data_16;

namespace views {

class RegularExpression {
  public:
    // None when source does not compile; errorOffset is then where (in UTF-16 units) it fails.
    static std::unique_ptr<RegularExpression> Compile(std::u16string_view source,
                                                      size_t& errorOffset);
    ~RegularExpression();
    RegularExpression(const RegularExpression&) = delete;
    RegularExpression& operator=(const RegularExpression&) = delete;

    // Somewhere in text, not necessarily the whole of it.
    bool FoundIn(std::u16string_view text) const;

  private:
    RegularExpression(pcre2_real_code_16* code, pcre2_real_match_data_16* match);
    pcre2_real_code_16* code_;
    pcre2_real_match_data_16* match_;  // reused from text to text
};

}  // namespace views
