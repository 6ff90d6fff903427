/*
 * Creates the main window and routes its messages. The constructor sets the look, registers the
 * class, builds the frame, controls and menus, then runs the creation steps. WindowProc finds the
 * object through the pointer stored at WM_NCCREATE and hands each message to OnMessage; an
 * exception from a handler is shown in a box instead of leaving the window procedure. A close
 * always passes through FormCloseQuery, which during a run cancels the scan and lets the run's end
 * close the window. WM_NCDESTROY clears hwnd_, so the destructor destroys the window only if it
 * still exists.
 */
#include "app/FormSpandle.h"

#include <windows.h>

#include <shellapi.h>

#include "app/AppInfo.h"
#include "app/MessageTexts.h"
#include "commands/ContextMenu.h"
#include "platform/AppError.h"
#include "platform/Services.h"
#include "platform/SystemFolders.h"
#include "resources/resource.h"
#include "scan/model/Utf16.h"
#include "settings/ExplorerDrops.h"
#include "widgets/Accelerators.h"
#include "widgets/Dpi.h"
#include "widgets/Looks.h"
#include "widgets/SystemLook.h"

namespace app {
namespace {

constexpr wchar_t kFormClass[] = L"TFormSpandle";

void RegisterFormClass(HICON icon, WNDPROC windowProc) {
    WNDCLASSEXW wc{};
    wc.cbSize = sizeof wc;
    // Already registered in this module: the first registration stands, and a later form reuses
    // it.
    if (::GetClassInfoExW(::GetModuleHandleW(nullptr), kFormClass, &wc)) return;
    wc.lpfnWndProc = windowProc;
    wc.hInstance = ::GetModuleHandleW(nullptr);
    wc.hCursor = ::LoadCursorW(nullptr, IDC_ARROW);
    // A system colour brush is given as its colour index plus one.
    wc.hbrBackground = reinterpret_cast<HBRUSH>(COLOR_BTNFACE + 1);
    wc.hIcon = icon;
    wc.lpszClassName = kFormClass;
    ::RegisterClassExW(&wc);
}

std::wstring ErrorText(const std::exception& error) {
    // An AppError carries its own wide text; any other exception's text is converted from UTF-8.
    if (auto* app = dynamic_cast<const platform::AppError*>(&error)) return app->Message();
    // The library's and our own narrow texts are UTF-8.
    return scan::ToWide(scan::FromUtf8(error.what()));
}

}  // namespace

// Shared by the window procedure, the widgets' error reporter, failed creation steps and refused
// settings writes.
void ReportException(HWND owner, const std::exception& error) {
    platform::Current().MessageBox(owner, ErrorText(error), kApplicationTitle,
                                   MB_OK | MB_ICONERROR);
}

TFormSpandle::TFormSpandle(FormOptions options) : options_(std::move(options)) {
    icon_ = ::LoadIconW(::GetModuleHandleW(nullptr), MAKEINTRESOURCEW(IDI_SPANDLE));
    widgets::SetCurrentLook(widgets::NumberedLook(1));  // the look the window is designed in
    widgets::FollowSystemColours();
    // The frame exists before AdoptWindowDpi and CreateControls, which create the controls inside
    // it.
    CreateWindowFrame();
    AdoptWindowDpi();
    // The reporter captures this, so the destructor resets it to nullptr before the form is gone.
    widgets::SetErrorReporter([this](const std::exception& e) { ReportException(hwnd_, e); });
    CreateControls();
    PmTree = commands::CreatePmTree();
    PmList = commands::CreateListMenu();
    PmFiles = commands::CreateFileListMenu();
    PmDuplicates = commands::CreateDuplicateMenu();
    // Runs last, once the controls and menus that the settings and command line touch exist.
    FormCreate();
}

TFormSpandle::~TFormSpandle() {
    // Non-null only if WM_NCDESTROY has not arrived yet; the destroy messages then still reach
    // this object while its members exist.
    if (hwnd_) {
        HWND window = hwnd_;
        ::DestroyWindow(window);
    }
    widgets::SetErrorReporter(nullptr);
    ::DestroyMenu(PmTree);
    ::DestroyMenu(PmList);
    ::DestroyMenu(PmFiles);
    ::DestroyMenu(PmDuplicates);
}

void TFormSpandle::CreateWindowFrame() {
    RegisterFormClass(icon_, &TFormSpandle::WindowProc);
    const DWORD style = WS_OVERLAPPEDWINDOW | WS_CLIPCHILDREN;
    // The client size is scaled first; AdjustWindowRectEx turns it into the outer size that
    // includes the caption and borders.
    RECT frame{0, 0, widgets::Scale(848), widgets::Scale(605)};
    ::AdjustWindowRectEx(&frame, style, FALSE, WS_EX_CONTROLPARENT);
    const int width = frame.right - frame.left, height = frame.bottom - frame.top;
    RECT work{};
    ::SystemParametersInfoW(SPI_GETWORKAREA, 0, &work, 0);
    // Centred in the work area; a window wider or taller than the work area gives a negative
    // offset, which is clamped to 0 below.
    const int left = work.left + ((work.right - work.left) - width) / 2;
    const int top = work.top + ((work.bottom - work.top) - height) / 2;
    hwnd_ = ::CreateWindowExW(WS_EX_CONTROLPARENT | WS_EX_ACCEPTFILES, kFormClass, kFormCaption,
                              style, left < 0 ? 0 : left, top < 0 ? 0 : top, width, height, nullptr,
                              nullptr, ::GetModuleHandleW(nullptr), this);
    // Called after creation because it needs the window handle.
    settings::AllowDropsFromExplorer(hwnd_);
}

void TFormSpandle::Show(int showCommand) {
    ::ShowWindow(hwnd_, showCommand);
    ::UpdateWindow(hwnd_);
}

void TFormSpandle::AssignMessageTexts() {
    FMsgTitle = texts::kTitle;
    FMsgBusy = texts::kBusy;
    FMsgConfirmExit = texts::kConfirmExit;
    FMsgSmallSlices = texts::kSmallSlices;
    FMsgRows = texts::kRows;
    FMsgCount = texts::kCount;
    FMsgChooseFolder = texts::kChooseFolder;
    FMsgDone = texts::kDone;
    FMsgScanning = texts::kScanning;
    FMsgCancelled = texts::kCancelled;
    FMsgOpenError = texts::kOpenError;
    FMsgScanError = texts::kScanError;
    FMsgMinutes = texts::kMinutes;
    FMsgSeconds = texts::kSeconds;
}

void TFormSpandle::FormCreate() {
    try {
        RunCreateSteps();
    } catch (const std::exception& error) {
        // The remaining steps are skipped; the window still opens.
        ReportException(hwnd_, error);
    }
}

void TFormSpandle::RunCreateSteps() {
    int step = 0;
    // The hook gets 1 to 7, once before each step. If LoadSettings throws after the hook has seen
    // 5, FormCreate skips the rest, so the command line is never read.
    auto next = [&] {
        if (options_.onCreateStep) options_.onCreateStep(++step);
    };
    next();
    ::DragAcceptFiles(hwnd_, TRUE);
    next();
    FPath.clear();
    FPendingPath.clear();
    next();
    FHomeUrl = kHomeUrl;
    FUpdateUrl = kUpdateUrl;
    next();
    AssignMessageTexts();
    next();
    LoadSettings();
    next();
    RzURLLabel4.SetHint(FHomeUrl);
    RzURLLabel4.SetText(FHomeUrl);
    RzURLLabel4.SetAddress(FHomeUrl);
    next();
    ReadCommandLine();
}

int TFormSpandle::MessageBox(const std::wstring& text, const std::wstring& caption,
                             UINT type) const {
    return platform::Current().MessageBox(hwnd_, text, caption, type);
}

bool TFormSpandle::FormCloseQuery() {
    // Confirmed during a run: the window closes once the run has ended.
    if (closeAfterRun_) return !runInProgress_;
    // Not confirmed: the window stays open and the run goes on.
    if (MessageBox(FMsgConfirmExit, kApplicationTitle, MB_YESNO | MB_ICONQUESTION) != IDYES)
        return false;
    // Confirmed with no run: the window closes at once.
    if (!runInProgress_) return true;
    // The run's wait loop is below on this stack: the window must outlive it. The scan is
    // cancelled; the run's closing part asks to close again.
    closeAfterRun_ = true;
    BTNCancelClick();
    // Answering false keeps the window alive until the run's stack unwinds; the later WM_CLOSE
    // then passes through the closeAfterRun_ branch without asking again.
    return false;
}

void TFormSpandle::FormClose() {
    // The main form is freed on close, which ends the program.
    ::DestroyWindow(hwnd_);
}

void TFormSpandle::FormDestroy() {
    StopWatching();
    ::DragAcceptFiles(hwnd_, FALSE);
}

void TFormSpandle::TBAnalysisClick() {
    RzPageControlMain.SetActivePage(TabReport);
}
void TFormSpandle::TBOptionsClick() {
    RzPageControlMain.SetActivePage(TabOptions);
}
void TFormSpandle::TBAboutClick() {
    RzPageControlMain.SetActivePage(TabAbout);
}

void TFormSpandle::TBExitClick() {
    ::SendMessageW(hwnd_, WM_CLOSE, 0, 0);
}

std::wstring TFormSpandle::HelpFilePath() const {
    return platform::ExecutableFolder() + kHelpFileName;
}

void TFormSpandle::BTNHelpClick() {
    platform::Current().ShellExecute(hwnd_, L"open", HelpFilePath(), SW_SHOWNORMAL);
}

void TFormSpandle::BTNUpdateClick() {
    platform::Current().ShellExecute(nullptr, L"", FUpdateUrl, SW_SHOWNORMAL);
}

void TFormSpandle::BTNHomePageClick() {
    platform::Current().ShellExecute(nullptr, L"", FHomeUrl, SW_SHOWNORMAL);
}

bool TFormSpandle::HandleAccelerator(wchar_t letter) {
    // The first button in toolbar order wins where two captions share a letter.
    for (widgets::ToolButton* button : RzToolbar1.Buttons()) {
        if (widgets::AcceleratorOf(button->Text()) != letter || !button->Enabled()) continue;
        button->PerformClick();
        return true;
    }
    return false;
}

LRESULT TFormSpandle::OnMessage(UINT message, WPARAM wParam, LPARAM lParam) {
    switch (message) {
        case WM_SIZE:
            // Layout waits until the toolbar has a handle, so a WM_SIZE that comes before the
            // controls exist does nothing.
            if (RzToolbar1.Handle()) LayoutControls();
            return 0;
        case WM_SYSCOLORCHANGE:
        case WM_SETTINGCHANGE:
            if (widgets::FollowSystemColours()) ApplySkin(FSkinIndex);
            // Falls through to DefWindowProcW, so the default handling still runs.
            break;
        case WM_DPICHANGED:
            WMDpiChanged(HIWORD(wParam), *reinterpret_cast<const RECT*>(lParam));
            return 0;
        case WM_ACTIVATE: {
            // FormActivate can start a run and its nested message loop inside this handler.
            const bool focusGivenBack = focusMemory_.OnActivate(hwnd_, wParam);
            if (LOWORD(wParam) != WA_INACTIVE) FormActivate();
            // An analysis the activation started has put the focus on the grid: kept there.
            if (focusGivenBack || ::IsChild(hwnd_, ::GetFocus())) return 0;
            break;
        }
        case kPageWorkDone:
            PageWorkDone();
            return 0;
        case kFindDone:
            FindDone(wParam);
            return 0;
        case kDuplicatesDone:
            DuplicatesDone(wParam);
            return 0;
        case kLiveChanges:
            LiveChangesReady();
            return 0;
        case kJournalRead:
            JournalRead(wParam);
            return 0;
        case WM_DROPFILES:
            WMDropFiles(reinterpret_cast<HDROP>(wParam));
            return 0;
        case WM_TIMER:
            // Timer 1 is the run's elapsed-seconds timer, started by StartProgress and stopped by
            // BTNCancelClick.
            if (wParam == 1) Timer1Timer();
            if (wParam == kFindTimer) ShowFindProgress();
            if (wParam == kDuplicateTimer) ShowDuplicateProgress();
            if (wParam == kLiveTimer) LiveChangesReady();
            return 0;
        case WM_CLOSE:
            // DefWindowProcW is never reached for WM_CLOSE, so the window is destroyed only
            // through FormClose.
            if (FormCloseQuery()) FormClose();
            return 0;
        case WM_QUERYENDSESSION:
            // The same answer holds for logoff: a session end is refused while a run is still
            // winding down.
            return FormCloseQuery() ? TRUE : FALSE;
        case WM_DESTROY:
            FormDestroy();
            return 0;
        case WM_NCDESTROY:
            // WM_NCDESTROY is the window's last message; the handle is forgotten so that nothing
            // uses it afterwards.
            hwnd_ = nullptr;
            if (options_.quitOnClose) ::PostQuitMessage(0);
            return 0;
        default:
            break;
    }
    return ::DefWindowProcW(hwnd_, message, wParam, lParam);
}

LRESULT CALLBACK TFormSpandle::WindowProc(HWND hwnd, UINT message, WPARAM wParam, LPARAM lParam) {
    // Messages that come before WM_NCCREATE find no pointer yet and get the default handling
    // below.
    if (message == WM_NCCREATE) {
        auto* self =
            static_cast<TFormSpandle*>(reinterpret_cast<CREATESTRUCTW*>(lParam)->lpCreateParams);
        self->hwnd_ = hwnd;
        ::SetWindowLongPtrW(hwnd, GWLP_USERDATA, reinterpret_cast<LONG_PTR>(self));
    }
    auto* self = reinterpret_cast<TFormSpandle*>(::GetWindowLongPtrW(hwnd, GWLP_USERDATA));
    if (!self) return ::DefWindowProcW(hwnd, message, wParam, lParam);
    try {
        // Exceptions must not cross into the system's message dispatch: they are reported and the
        // message counts as handled.
        return self->OnMessage(message, wParam, lParam);
    } catch (const std::exception& error) {
        ReportException(hwnd, error);
        return 0;
    }
}

}  // namespace app
