/*
 * Drives a real TFormSpandle in tests. CreateForm replaces any earlier window with a new one that
 * has its own fresh settings file, shows it and lets it handle its queue. The other helpers click,
 * wait and look up nodes, rows, texts and pixels in the live window and its model. WaitForPageWork
 * pumps the window's messages between checks so results made off the window's thread can arrive.
 */
#include "support/FormFixture.h"

#include "app/MessageLoop.h"
#include "scan/model/Utf16.h"

namespace testing_support {

std::wstring FormFixture::FreshSettingsPath() {
    wchar_t base[MAX_PATH];
    ::GetTempPathW(MAX_PATH, base);
    // The process id and a counter kept across calls make paths distinct between tests and between
    // test processes run at once; deleting the file makes the window start without saved settings.
    static int counter = 0;
    const std::wstring path = std::wstring(base) + L"spandle-settings-" +
                              std::to_wstring(::GetCurrentProcessId()) + L"-" +
                              std::to_wstring(++counter) + L".ini";
    ::DeleteFileW(path.c_str());
    return path;
}

void FormFixture::CreateForm(app::FormOptions options) {
    // Tests create and close many windows in one process, so closing one must not quit.
    options.quitOnClose = false;
    // Each window reads its own settings file, so no test sees another's choices.
    if (options.settingsPath.empty()) options.settingsPath = FreshSettingsPath();
    // The old window is destroyed before the new one is built, so two never exist at once.
    form.reset();
    form = std::make_unique<app::TFormSpandle>(std::move(options));
    form->Show(SW_SHOWNORMAL);
    Pump();
}

void FormFixture::UseReader(const scan::DirectoryReader& reader, unsigned workers) {
    app::FormOptions options;
    options.reader = &reader;
    options.scanWorkers = workers;
    CreateForm(std::move(options));
}

void FormFixture::RunCancelledAt(GatedReader& gate) {
    HWND cancel = form->BTNCancel.Handle();
    // WhileGated clicks Cancel from another thread while the scan waits at the gate; SendMessageW
    // from that thread blocks until the window's thread handles the click.
    WhileGated user(gate, [cancel] { ::SendMessageW(cancel, BM_CLICK, 0, 0); });
    form->BTNRun.PerformClick();
    ASSERT_TRUE(user.Join());
}

void FormFixture::Pump() {
    // Three rounds, so messages posted while the first round is handled are handled too.
    for (int i = 0; i < 3; ++i) app::ProcessPendingMessages(*form);
}

void FormFixture::WaitForPageWork() {
    // At most 3000 waits of up to 10 ms each, about 30 seconds; any input for this thread ends a
    // wait early.
    for (int i = 0; i < 3000 && form->TreemapPending(); ++i) {
        ::MsgWaitForMultipleObjects(0, nullptr, FALSE, 10, QS_ALLINPUT);
        Pump();
    }
    ASSERT_FALSE(form->TreemapPending());
}

uint32_t FormFixture::TreemapColourOf(scan::NodeIndex node) const {
    const RECT client = form->Treemap.ClientRect();
    // Samples every third pixel from (2,2); an area no sample point falls in counts as not on the
    // map.
    for (int y = 2; y < client.bottom; y += 3)
        for (int x = 2; x < client.right; x += 3)
            if (form->TreemapEntryAt(x, y) == node) return form->Treemap.PixelAt(x, y);
    ADD_FAILURE() << "not on the map";
    return 0;
}

std::vector<std::wstring> FormFixture::ListColumn(const widgets::TreeGrid& grid, int column) {
    std::vector<std::wstring> texts;
    for (uint32_t i = 0; i < grid.VisibleCount(); ++i)
        texts.push_back(grid.CellText(grid.VisibleRowAt(i), column));
    return texts;
}

scan::NodeIndex FormFixture::NodeNamed(const std::wstring& name) const {
    const scan::TreeModel& model = form->Model();
    // Goes by node index, not tree order, so the lowest index with the name wins.
    for (scan::NodeIndex n = 0; n < model.Count(); ++n)
        if (scan::ToWide(model.Name(n)) == name) return n;
    return scan::kNoNode;
}

scan::NodeIndex FormFixture::RowOfPath(const std::wstring& path) const {
    const scan::TreeModel& model = form->Model();
    // Walks rows from the root through Next, comparing full paths.
    for (scan::NodeIndex n = model.Root(); n != scan::kNoNode; n = model.Next(n))
        if (form->NodePath(n) == path) return n;
    return scan::kNoNode;
}

std::wstring FormFixture::TextOf(HWND window) {
    // Text beyond 1023 characters is cut off.
    wchar_t buffer[1024] = {};
    ::GetWindowTextW(window, buffer, 1024);
    return buffer;
}

RECT FormFixture::PlaceOf(HWND window) {
    RECT r{};
    ::GetWindowRect(window, &r);
    ::MapWindowPoints(nullptr, ::GetParent(window), reinterpret_cast<POINT*>(&r), 2);
    return r;
}

}  // namespace testing_support
