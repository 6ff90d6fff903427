// Whether two trees hold the same entries: names, sizes, sizes on disk, last-write times
// (own and newest below), links and read states everywhere, children matched by name, each child's
// parent its folder.
#pragma once

#include <gtest/gtest.h>
#include <string>

#include "scan/model/TreeEdit.h"
#include "scan/model/TreeModel.h"

namespace scan::test {

inline std::string Printable(std::u16string_view name) {
    std::string text;
    for (char16_t c : name) text += c < 0x80 ? static_cast<char>(c) : '?';
    return text;
}

inline void ExpectSameTree(const TreeModel& model, NodeIndex node, const TreeModel& fresh,
                           NodeIndex other) {
    const std::string name = Printable(model.Name(node));
    EXPECT_EQ(model.SizeOf(node), fresh.SizeOf(other)) << name;
    EXPECT_EQ(model.SizeOnDisk(node), fresh.SizeOnDisk(other)) << name;
    EXPECT_EQ(model.ReadStateOf(node), fresh.ReadStateOf(other)) << name;
    EXPECT_EQ(model.LastWrite(node), fresh.LastWrite(other)) << name;
    EXPECT_EQ(model.OwnLastWrite(node), fresh.OwnLastWrite(other)) << name;
    EXPECT_EQ(model.HasFlag(node, kNodeLinkNotFollowed), fresh.HasFlag(other, kNodeLinkNotFollowed))
        << name;
    EXPECT_EQ(model.HasFlag(node, kNodeExcluded), fresh.HasFlag(other, kNodeExcluded)) << name;
    ASSERT_EQ(model.ChildCount(node), fresh.ChildCount(other)) << name;
    for (uint32_t i = 0; i < model.ChildCount(node); ++i) {
        const NodeIndex child = model.Child(node, i);
        EXPECT_EQ(model.Parent(child), node);
        const NodeIndex match = ChildNamed(fresh, other, model.Name(child));
        ASSERT_NE(match, kNoNode) << Printable(model.Name(child)) << " is not in the fresh tree";
        ExpectSameTree(model, child, fresh, match);
    }
}

}  // namespace scan::test
