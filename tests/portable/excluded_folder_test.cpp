// Refusing to analyse a folder the exclusions name: the folder itself or one above it, by name
// or by full path, as the scan compares them; the root of a drive or share has no name.
#include <gtest/gtest.h>

#include "views/ExcludedFolder.h"

namespace views {
namespace {

TEST(ExcludedFolder, TheFolderOrOneAboveItNamedByAnItem) {
    const struct {
        const wchar_t* folder;
        std::vector<std::u16string> items;
        const wchar_t* excluded;  // nullptr: none
        const char16_t* item;
    } cases[] = {
        {L"D:\\work\\node_modules",
         {u"*.tmp", u"node_modules"},
         L"D:\\work\\node_modules",
         u"node_modules"},
        {L"D:\\work\\NODE_MODULES\\lodash\\",
         {u"node_modules"},
         L"D:\\work\\NODE_MODULES",
         u"node_modules"},
        {L"D:\\Backup", {u"d:\\backup"}, L"D:\\Backup", u"d:\\backup"},
        {L"D:\\Backup2", {u"D:\\Backup"}, nullptr, nullptr},
        {L"D:\\Backup\\2024", {u"D:\\Backup"}, L"D:\\Backup", u"D:\\Backup"},
        {L"D:\\a\\b", {u"*\\a", u"b"}, L"D:\\a\\b", u"b"},  // the innermost is told
        {L"D:\\a\\c", {u"*\\a"}, L"D:\\a", u"*\\a"},
        {L"D:\\", {u"D:\\"}, L"D:\\", u"D:\\"},
        {L"D:\\", {u"*", u"D:"}, nullptr, nullptr},
        {L"D:\\x", {u"*"}, L"D:\\x", u"*"},
        {L"\\\\server\\share\\x", {u"share", u"server"}, nullptr, nullptr},
        {L"\\\\server\\share\\x", {u"X"}, L"\\\\server\\share\\x", u"X"},
        {L"D:\\work", {}, nullptr, nullptr},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(testing::Message() << static_cast<int>(&c - cases));
        const std::optional<ExcludedFolder> found = FindExcludedFolder(c.items, c.folder);
        ASSERT_EQ(found.has_value(), c.excluded != nullptr);
        if (!found) continue;
        EXPECT_EQ(found->folder, c.excluded);
        EXPECT_EQ(found->item,
                  std::wstring(c.item, c.item + std::char_traits<char16_t>::length(c.item)));
    }
}

// An analysis of every drive leaves out a drive the list names: by its root, or by the drive
// alone, which names no folder; a name item never names a drive, whose root has no name.
TEST(ExcludedFolder, ADriveNamedByItsRootOrItsLetter) {
    const struct {
        wchar_t letter;
        std::vector<std::u16string> items;
        const wchar_t* item;  // nullptr: not excluded
    } cases[] = {
        {L'U', {u"U:\\"}, L"U:\\"},
        {L'U', {u"node_modules", u"u:"}, L"u:"},
        {L'U', {u" U: "}, L" U: "},
        {L'U', {u"?:\\"}, L"?:\\"},
        {L'U', {u"T:\\", u"T:", u"UU:", u"U:x"}, nullptr},
        {L'U', {u"*", u"*:", u"U:\\data"}, nullptr},
        {L'U', {}, nullptr},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(testing::Message() << static_cast<int>(&c - cases));
        const std::optional<std::wstring> found = FindExcludedDrive(c.items, c.letter);
        ASSERT_EQ(found.has_value(), c.item != nullptr);
        if (found) {
            EXPECT_EQ(*found, c.item);
        }
    }
}

TEST(ExcludedFolder, TheMessageSaysWhichItemAndWhereToChangeIt) {
    EXPECT_EQ(ExcludedFolderText(L"D:\\w\\build", {L"D:\\w\\build", L"build"}),
              L"不能分析“D:\\w\\build”：它在排除列表中（“build”），分析时不会进入。\r\n"
              L"如要分析它，请先在“选项”页的“排除”中删除这一项。");
    EXPECT_EQ(ExcludedFolderText(L"D:\\w\\build\\x", {L"D:\\w\\build", L"build"}),
              L"不能分析“D:\\w\\build\\x”：它所在的文件夹“D:\\w\\build”在排除列表中（“build”），"
              L"分析时不会进入。\r\n如要分析它，请先在“选项”页的“排除”中删除这一项。");
}

}  // namespace
}  // namespace views
