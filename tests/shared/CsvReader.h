// An RFC 4180 reader for reading exports back: fields split at commas, quoted fields may hold
// commas, doubled quotes and line breaks, records end with CR LF. A leading byte-order mark is
// skipped. Throws std::runtime_error on text a spreadsheet would misread (a quote inside an
// unquoted field, an unclosed quote, a lone line break).
#pragma once

#include <stdexcept>
#include <string>
#include <string_view>
#include <vector>

namespace testing_support {

using CsvRecord = std::vector<std::string>;

inline std::vector<CsvRecord> ReadCsv(std::string_view text) {
    if (text.substr(0, 3) == "\xEF\xBB\xBF") text.remove_prefix(3);
    std::vector<CsvRecord> records;
    CsvRecord record;
    std::string field;
    size_t i = 0;
    auto endField = [&] {
        record.push_back(std::move(field));
        field.clear();
    };
    while (i < text.size()) {
        if (text[i] == '"') {
            for (++i;; ++i) {
                if (i >= text.size()) throw std::runtime_error("unclosed quote");
                if (text[i] != '"') {
                    field += text[i];
                } else if (i + 1 < text.size() && text[i + 1] == '"') {
                    field += '"';
                    ++i;
                } else {
                    ++i;
                    break;
                }
            }
        } else {
            while (i < text.size() && text[i] != ',' && text[i] != '\r' && text[i] != '\n') {
                if (text[i] == '"') throw std::runtime_error("quote inside an unquoted field");
                field += text[i++];
            }
        }
        if (i < text.size() && text[i] == ',') {
            endField();
            ++i;
        } else if (text.substr(i, 2) == "\r\n") {
            endField();
            records.push_back(std::move(record));
            record.clear();
            i += 2;
        } else if (i < text.size()) {
            throw std::runtime_error(
                "a field goes on after its closing quote or a lone line break");
        }
    }
    if (!field.empty() || !record.empty())
        throw std::runtime_error("no CR LF after the last record");
    return records;
}

}  // namespace testing_support
