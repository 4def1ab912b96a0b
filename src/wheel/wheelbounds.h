#pragma once

#include "wheel.h"

#include <cstdint>

// The Schönheim bound for covering every t-subset of v numbers by tickets of k:
// L(v, k, t) = ceil(v / k * L(v - 1, k - 1, t - 1)), with L(v, k, 0) = 1.
std::uint64_t SchoenheimBound(int v, int k, int t);

// The cases of m drawn among v wheeled numbers that one ticket of k holds with t or more matched:
// the sum over i >= t of C(k, i) C(v - k, m - i).
std::uint64_t CasesHeldByOneTicket(int v, int k, TGuarantee guarantee);

// No wheel of tickets of k over v numbers with the guarantee has fewer tickets than this.
// For t = m it is the Schönheim bound. For m > t it is the counting bound: every one of the C(v, m)
// cases needs a ticket, and one ticket holds at most CasesHeldByOneTicket of them, so
// ceil(C(v, m) / CasesHeldByOneTicket) tickets at least. It is 1 when one ticket holds every case.
std::uint64_t WheelLowerBound(int v, int k, TGuarantee guarantee);
