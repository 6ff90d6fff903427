// The shell's description of a file type ("文本文档"), from the extension alone: no file is
// opened, so cloud placeholders are never downloaded. Asked once per extension.
#pragma once

#include <map>
#include <string>

namespace views {

class TypeNames {
  public:
    // Extension with its dot, lower-cased; empty for files without one.
    const std::wstring& Of(const std::u16string& extension);
    void Clear() { names_.clear(); }

  private:
    std::map<std::u16string, std::wstring> names_;
};

}  // namespace views
