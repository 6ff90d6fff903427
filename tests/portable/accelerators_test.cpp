/*
 * Checks two helpers for menu captions: AcceleratorOf gives the letter after a lone ampersand,
 * upper-cased, or 0 if there is none, and CaptionWithoutAccelerator drops lone ampersands and
 * reads each doubled one as a single ampersand.
 */
#include "widgets/Accelerators.h"

#include <gtest/gtest.h>

namespace widgets {
namespace {

// In "&&&x" the first pair is a literal ampersand, so the accelerator is x.
TEST(Accelerators, FindsTheLetterAfterTheAmpersand) {
    struct Case {
        const wchar_t* caption;
        wchar_t letter;
    } const cases[] = {
        {L"分析(&R)", L'R'}, {L"选项(&a)", L'A'}, {L"A && B", 0},
        {L"&&&x", L'X'},     {L"选择目录", 0},    {L"trailing&", 0},
    };
    for (const auto& c : cases) EXPECT_EQ(AcceleratorOf(c.caption), c.letter) << c.caption;
}

TEST(Accelerators, CaptionsAreReadWithoutTheirAmpersands) {
    struct Case {
        const wchar_t* caption;
        const wchar_t* read;
    } const cases[] = {
        {L"分析(&R)", L"分析(R)"},
        {L"A && B", L"A & B"},
        {L"&&&x", L"&x"},
        {L"trailing&", L"trailing"},
        {L"", L""},
    };
    for (const auto& c : cases)
        EXPECT_EQ(CaptionWithoutAccelerator(c.caption), c.read) << c.caption;
}

}  // namespace
}  // namespace widgets
