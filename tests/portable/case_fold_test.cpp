// Paths compared as Windows compares names: a path below a folder, whatever the case.
#include <gtest/gtest.h>

#include "scan/model/CaseFold.h"

namespace scan {
namespace {

TEST(CaseFold, PathBelowFolderComparesAsWindowsDoes) {
    const struct {
        std::u16string_view folder, path;
        std::optional<std::u16string> below;
    } cases[] = {
        {u"C:\\", u"C:\\x", u"x"},
        {u"C:\\Data", u"c:\\DATA", u""},
        {u"C:\\Data\\", u"C:\\data\\a\\b", u"a\\b"},
        {u"C:\\Data", u"C:\\Database\\x", std::nullopt},
        {u"C:\\Data", u"C:\\", std::nullopt},
        {u"D:\\Data", u"C:\\Data", std::nullopt},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(PathBelowFolder(c.folder, c.path), c.below)
            << std::string(c.path.begin(), c.path.end());
    }
}

}  // namespace
}  // namespace scan
