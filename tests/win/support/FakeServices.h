// Records what the program would show or start, and answers its dialogs.
#pragma once

#include <deque>
#include <optional>
#include <string>
#include <vector>

#include "platform/Services.h"

namespace testing_support {

// One message box as the code under test asked for it; the answer given isn't kept.
struct ShownMessage {
    HWND owner;
    std::wstring text, caption;
    UINT type;
};

// One call that would start something; kind names the method that recorded it, and fields that
// method doesn't take stay empty, null or 0.
struct ShellCall {
    std::wstring kind;  // "ShellExecute", "InvokeIdList" or "CommandLine"
    HWND owner;
    std::wstring verb, file;  // for "CommandLine", file is the whole command line
    int show;
    std::wstring program = {};  // "CommandLine" only
};

struct AllowedMessage {
    HWND window;
    UINT message;
    // The defaulted comparison lets a test compare a whole expected list with allowedMessages.
    bool operator==(const AllowedMessage&) const = default;
};

// Constructing one passes it to platform::Replace, and destroying it passes nullptr, so it must
// outlive every use of the services by the code under test.
class FakeServices : public platform::Services {
  public:
    FakeServices() { platform::Replace(this); }
    ~FakeServices() override { platform::Replace(nullptr); }

    int MessageBox(HWND owner, const std::wstring& text, const std::wstring& caption,
                   UINT type) override;
    void ShellExecute(HWND owner, const std::wstring& verb, const std::wstring& file,
                      int show) override;
    void ShellExecuteInvokeIdList(const std::wstring& verb, const std::wstring& file) override;
    void RunProgram(const std::wstring& program, const std::wstring& commandLine,
                    int show) override;
    void AllowMessageFromLowerIntegrity(HWND window, UINT message) override;
    std::optional<std::wstring> ChooseFolder(HWND owner, const std::wstring& title,
                                             const std::wstring& initialFolder) override;
    std::optional<std::wstring> ChooseSaveFile(HWND owner,
                                               const platform::SaveDialogRequest& request) override;
    std::optional<std::wstring> ChooseOpenFile(HWND owner,
                                               const platform::SaveDialogRequest& request) override;

    std::vector<ShownMessage> messages;
    std::vector<ShellCall> shellCalls;
    std::vector<AllowedMessage> allowedMessages;
    std::deque<int> messageAnswers;  // answers in turn; IDOK when empty

    struct FolderRequest {
        std::wstring title, initialFolder;
    };
    // One entry for each ChooseFolder call, in call order; the owner window isn't kept.
    std::vector<FolderRequest> folderRequests;
    // Answers for ChooseFolder, taken front first.
    std::deque<std::optional<std::wstring>> folderAnswers;
    std::vector<platform::SaveDialogRequest> saveRequests;
    std::deque<std::optional<std::wstring>> saveAnswers;
    std::vector<platform::SaveDialogRequest> openRequests;
    std::deque<std::optional<std::wstring>> openAnswers;
};

}  // namespace testing_support
