#include "wheel.h"

#include <limits>

std::uint64_t CappedBinomial(int n, int k)
{
    if (k < 0 || n < 0 || k > n)
        return 0;
    k = std::min(k, n - k);
    unsigned __int128 value = 1;
    for (int i = 1; i <= k; ++i) {
        // Exact at every step: value is C(n - k + i - 1, i - 1) before it.
        value = value * unsigned(n - k + i) / unsigned(i);
        if (value > std::numeric_limits<std::uint64_t>::max())
            return std::numeric_limits<std::uint64_t>::max();
    }
    return std::uint64_t(value);
}
