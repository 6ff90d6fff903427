#include "views/Ages.h"

namespace views {
namespace {

constexpr int64_t kDay = 24 * 60 * 60;

constexpr std::array<const wchar_t*, kAgeCount> kAgeTexts{
    L"今天", L"7 天内", L"30 天内", L"今年内 (365 天)", L"1–2 年", L"2–5 年", L"5 年以上", L"未知"};

// One blue, from light to deep at even steps of lightness and never paler than a clear sky
// blue: the cushions' light would wash a paler one out to the grey of unknown and of dimmed
// areas.
constexpr std::array<uint32_t, kAgeCount> kAgeRgbs{0x82B8ED, 0x5EA3E8, 0x3B8FE3, 0x1F7AD6,
                                                   0x1966B3, 0x14528F, 0x0F3D6B, 0xA0A0A0};

}  // namespace

const wchar_t* AgeText(Age age) {
    return kAgeTexts[static_cast<size_t>(age)];
}

uint32_t AgeRgb(Age age) {
    return kAgeRgbs[static_cast<size_t>(age)];
}

AgeClock MakeAgeClock(int64_t unixNow, const scan::LocalTime& local) {
    const scan::WriteTime now = scan::WriteTimeFromUnix(unixNow);
    if (now == scan::kUnknownTime) return {unixNow, unixNow};
    const scan::CivilTime civil = local.Civil(now);
    return {unixNow, unixNow - (civil.hour * 3600 + civil.minute * 60 + civil.second)};
}

Age AgeOf(scan::WriteTime time, const AgeClock& clock) {
    if (time == scan::kUnknownTime) return Age::Unknown;
    const int64_t at = scan::UnixSeconds(time);
    if (at > clock.now + kDay) return Age::Unknown;
    if (at >= clock.todayStart) return Age::Today;
    const int64_t age = clock.now - at;
    if (age < 7 * kDay) return Age::Week;
    if (age < 30 * kDay) return Age::Month;
    if (age < 365 * kDay) return Age::Year;
    if (age < 2 * 365 * kDay) return Age::TwoYears;
    if (age < 5 * 365 * kDay) return Age::FiveYears;
    return Age::Older;
}

}  // namespace views
