// A real main window, created hidden-free on the test's display, with recorded services.
#pragma once

#include <gtest/gtest.h>
#include <memory>
#include <string>
#include <vector>

#include "app/FormSpandle.h"
#include "shared/GatedReader.h"
#include "support/FakeServices.h"

namespace testing_support {

class FormFixture : public ::testing::Test {
  protected:
    void SetUp() override { CreateForm({}); }
    void CreateForm(app::FormOptions options);
    // A new window that scans through this reader with this many workers (0: the default).
    void UseReader(const scan::DirectoryReader& reader, unsigned workers = 0);
    // Runs the analysis of FPath; Cancel is clicked while the scan waits at the gate.
    void RunCancelledAt(GatedReader& gate);
    // Lets the window handle what is queued, as the user's clicks would be.
    void Pump();
    // Until the pages' work off the window's thread (types, ages, the treemap) has arrived.
    void WaitForPageWork();
    // The texts of a list's column, in the order shown.
    static std::vector<std::wstring> ListColumn(const widgets::TreeGrid& grid, int column);
    // The colour of the entry's area in the treemap's picture; a failure when it has none.
    uint32_t TreemapColourOf(scan::NodeIndex node) const;
    // The first node of the model with this name; none when there is none.
    scan::NodeIndex NodeNamed(const std::wstring& name) const;
    // The row of the tree whose full path (TFormSpandle::NodePath, a folder's ending in '\') is
    // this; none when there is none.
    scan::NodeIndex RowOfPath(const std::wstring& path) const;
    static std::wstring TextOf(HWND window);
    // A settings file path of this test's own, not yet existing.
    static std::wstring FreshSettingsPath();
    // The control's rectangle in its parent's client coordinates.
    static RECT PlaceOf(HWND window);

    FakeServices services;
    std::unique_ptr<app::TFormSpandle> form;
};

}  // namespace testing_support
