// The command line as Windows hands it over (UTF-16): split into arguments and parsed into
// a request that is either valid or says what is wrong.
#include <cstddef>
#include <cstdint>
#include <string>

#include "fuzz/FuzzInput.h"
#include "settings/CommandLine.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    const std::wstring text = fuzz::WideText(data, size);
    for (const std::wstring& argument : settings::SplitArguments(text)) {
        fuzz::Require(argument.find(L'"') == std::wstring::npos, "quotes are removed");
    }
    using Mode = settings::CommandLineRequest::Mode;
    const settings::CommandLineRequest request = settings::ParseCommandLine(text);
    fuzz::Require((request.mode == Mode::BadArguments) != request.error.empty(),
                  "a bad command line, and only that, says what is wrong");
    if (request.mode == Mode::Report) {
        fuzz::Require(!request.reportFile.empty() || !request.saveFile.empty(),
                      "a report run writes a report or a scan file");
        fuzz::Require(request.folder.empty() || request.imageFile.empty(),
                      "a report run reads a folder or an image, not both");
    }
    return 0;
}
