// An error whose text is shown to the user as it stands (the application's error report puts
// it in a box captioned with the program's title).
#pragma once

#include <exception>
#include <string>

namespace platform {

class AppError : public std::exception {
  public:
    explicit AppError(std::wstring message) : message_(std::move(message)) {}
    const std::wstring& Message() const { return message_; }
    const char* what() const noexcept override { return "application error"; }

  private:
    std::wstring message_;
};

}  // namespace platform
