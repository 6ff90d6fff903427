// 查找 over ten million synthetic nodes on one core: a wildcard list and a regular expression,
// each against a plain walk of the same nodes in the same run (reading every name), best of
// three. Bounds: the wildcards within 1 s, the expression within 3 s.
#include <cstdio>
#include <string>

#include "AsciiCodePage.h"
#include "BenchReport.h"
#include "scan/walk/Scanner.h"
#include "testkit/SyntheticReader.h"
#include "views/FindSearch.h"

using namespace scan;

namespace {

size_t PlainWalk(const TreeModel& model) {
    size_t chars = 0;
    std::vector<NodeIndex> pending{model.Root()};
    while (!pending.empty()) {
        const NodeIndex n = pending.back();
        pending.pop_back();
        chars += model.Name(n).size();
        for (uint32_t i = 0; i < model.ChildCount(n); ++i) pending.push_back(model.Child(n, i));
    }
    return chars;
}

void Measure(const TreeModel& model, const char* name, const std::u16string& text, double bound,
             double walk) {
    std::wstring error;
    const auto matcher = views::FindMatcher::Make({text}, error);
    size_t matches = 0;
    const double seconds = bench::BestSeconds(
        3, [&] { matches = views::FindEntries(model, model.Root(), *matcher).matches.size(); });
    const std::string figure = std::string("find.") + name;
    bench::Figure((figure + "_seconds").c_str(), seconds, "s");
    bench::Figure((figure + "_vs_plain_walk").c_str(), seconds / walk, "ratio");
    bench::Target((figure + "_within_bound").c_str(), seconds <= bound);
    std::fprintf(stderr, "%s: %zu matches in %.3f s (plain walk %.3f s)\n", name, matches, seconds,
                 walk);
}

}  // namespace

int main() {
    SyntheticShape shape;
    shape.depth = 6;
    shape.foldersPerFolder = 10;
    shape.filesPerFolder = 8;
    const SyntheticReader reader(u"S:", shape);
    const bench::AsciiCodePage codePage;
    TreeModel model(codePage);
    Scanner scanner;
    scanner.Start(u"S:", model, reader);
    while (!scanner.Wait(std::chrono::seconds(1))) {
    }
    size_t chars = 0;
    const double walk = bench::BestSeconds(3, [&] { chars = PlainWalk(model); });
    std::fprintf(stderr, "%u nodes, %zu name characters\n", model.Count(), chars);
    Measure(model, "wildcard", u"*.iso;*3.dat;folder_7*", 1.0, walk);
    Measure(model, "nomatch", u"*.iso", 1.0, walk);
    Measure(model, "regex", u"re:(iso|3\\.dat)$", 3.0, walk);
    return 0;
}
