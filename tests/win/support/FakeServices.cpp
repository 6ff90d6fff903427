/*
 * Implements the recording fake of platform::Services. Each call appends its arguments to a public
 * list that the test inspects afterwards. Calls that need an answer take the next one from a queue
 * the test filled beforehand. When that queue is empty, message boxes answer IDOK and the folder,
 * save and open dialogs answer nullopt.
 */
#include "support/FakeServices.h"

namespace testing_support {

int FakeServices::MessageBox(HWND owner, const std::wstring& text, const std::wstring& caption,
                             UINT type) {
    // Recorded before the answer is taken, so a test sees the message even when no answer was
    // queued.
    messages.push_back({owner, text, caption, type});
    if (messageAnswers.empty()) return IDOK;
    const int answer = messageAnswers.front();
    messageAnswers.pop_front();
    return answer;
}

void FakeServices::ShellExecute(HWND owner, const std::wstring& verb, const std::wstring& file,
                                int show) {
    // The three starting methods share one list, told apart by kind, so a test can check their
    // order across kinds.
    shellCalls.push_back({L"ShellExecute", owner, verb, file, show});
}

void FakeServices::ShellExecuteInvokeIdList(const std::wstring& verb, const std::wstring& file) {
    shellCalls.push_back({L"InvokeIdList", nullptr, verb, file, 0});
}

void FakeServices::RunProgram(const std::wstring& program, const std::wstring& commandLine,
                              int show) {
    // The command line goes in the file field and the program in the last field; the verb stays
    // empty.
    shellCalls.push_back({L"CommandLine", nullptr, L"", commandLine, show, program});
}

void FakeServices::AllowMessageFromLowerIntegrity(HWND window, UINT message) {
    allowedMessages.push_back({window, message});
}

std::optional<std::wstring> FakeServices::ChooseFolder(HWND, const std::wstring& title,
                                                       const std::wstring& initialFolder) {
    folderRequests.push_back({title, initialFolder});
    if (folderAnswers.empty()) return std::nullopt;
    auto answer = folderAnswers.front();
    folderAnswers.pop_front();
    return answer;
}

namespace {

// Takes answers front first; a queued nullopt and an empty queue both give nullopt, so a test can
// queue a path and then nullopt to answer the first request only.
std::optional<std::wstring> NextAnswer(std::deque<std::optional<std::wstring>>& answers) {
    if (answers.empty()) return std::nullopt;
    auto answer = answers.front();
    answers.pop_front();
    return answer;
}

}  // namespace

std::optional<std::wstring> FakeServices::ChooseSaveFile(
    HWND, const platform::SaveDialogRequest& request) {
    saveRequests.push_back(request);
    return NextAnswer(saveAnswers);
}

// Uses the same request type as the save dialog, but its own list and queue.
std::optional<std::wstring> FakeServices::ChooseOpenFile(
    HWND, const platform::SaveDialogRequest& request) {
    openRequests.push_back(request);
    return NextAnswer(openAnswers);
}

}  // namespace testing_support
