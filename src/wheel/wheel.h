#pragma once

#include <cstdint>
#include <vector>

// A wheel is worked out over positions 0..N-1 of the wheeled numbers; a ticket lists positions in
// ascending order. The caller maps positions back to the numbers of its system.
using TTicket = std::vector<int>;
using TWheel = std::vector<TTicket>;

// "At least matched on one ticket when drawn of the drawn numbers are among the wheeled ones."
struct TGuarantee
{
    int matched = 0; // t
    int drawn = 0;   // m
};

// C(n, k); 0 when k < 0 or k > n. Saturates at UINT64_MAX instead of wrapping.
std::uint64_t CappedBinomial(int n, int k);
