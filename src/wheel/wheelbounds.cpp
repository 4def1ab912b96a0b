#include "wheelbounds.h"

#include <algorithm>

namespace {

std::uint64_t CeilDiv(unsigned __int128 numerator, std::uint64_t denominator)
{
    return std::uint64_t((numerator + denominator - 1) / denominator);
}

} // namespace

std::uint64_t SchoenheimBound(int v, int k, int t)
{
    if (t <= 0)
        return 1;
    if (k <= 0 || k > v)
        return 0;
    return CeilDiv((unsigned __int128)v * SchoenheimBound(v - 1, k - 1, t - 1), std::uint64_t(k));
}

std::uint64_t CasesHeldByOneTicket(int v, int k, TGuarantee guarantee)
{
    std::uint64_t held = 0;
    for (int i = guarantee.matched; i <= std::min(k, guarantee.drawn); ++i)
        held += CappedBinomial(k, i) * CappedBinomial(v - k, guarantee.drawn - i);
    return held;
}

std::uint64_t WheelLowerBound(int v, int k, TGuarantee guarantee)
{
    if (k >= v)
        return 1;
    if (guarantee.matched == guarantee.drawn)
        return SchoenheimBound(v, k, guarantee.matched);
    const std::uint64_t held = CasesHeldByOneTicket(v, k, guarantee);
    return held == 0 ? 0 : CeilDiv(CappedBinomial(v, guarantee.drawn), held);
}
