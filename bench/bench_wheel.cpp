// Wheels against their goals: the Steiner systems at their exact optimum, the whole 6-of-49 pool with
// 3 if 6 against the published 163 tickets, and the common player wheels against their greedy start.
// Every wheel is checked case by case by the verifier. WHEEL_SECONDS (default 10) is the search time of
// a common wheel, WHEEL_BIG_SECONDS (default 300) that of the 6-of-49 wheel; WHEEL_SEED picks the seed.

#include "benchtools.h"
#include "wheel/wheelsearch.h"

#include <cstdio>
#include <string>

namespace {

struct Case
{
    int numbers;
    int ticketSize;
    TGuarantee guarantee;
    int bestKnown; // 0: none published that this table relies on
};

struct Row
{
    TWheelResult result;
    double seconds;
};

Row Run(const Case& wheelCase, double seconds)
{
    TWheelRequest request;
    request.numberCount = wheelCase.numbers;
    request.ticketSize = wheelCase.ticketSize;
    request.guarantee = wheelCase.guarantee;
    request.seconds = seconds;
    request.seed = std::uint64_t(EnvInt("WHEEL_SEED", 1));
    const double start = WallSeconds();
    TWheelResult result = MakeWheel(request);
    return {std::move(result), WallSeconds() - start};
}

void PrintHeader()
{
    std::printf("%-26s %6s %6s %6s %6s %9s %-9s %s\n", "case", "size", "bound", "best", "greedy", "seconds",
                "verified", "method");
}

void PrintRow(const Case& c, const Row& row)
{
    const std::string name = std::to_string(c.ticketSize) + " over " + std::to_string(c.numbers) + ", " +
                             std::to_string(c.guarantee.matched) + " if " + std::to_string(c.guarantee.drawn);
    const std::string best = c.bestKnown > 0 ? std::to_string(c.bestKnown) : "-";
    std::printf("%-26s %6zu %6llu %6s %6zu %9.1f %-9s %s\n", name.c_str(), row.result.size(),
                (unsigned long long)row.result.lowerBound, best.c_str(), row.result.greedySize, row.seconds,
                row.result.verified() ? "yes" : "NO",
                qPrintable(row.result.refusal.isEmpty() ? row.result.method : row.result.refusal));
    std::fflush(stdout);
}

} // namespace

int main()
{
    const double seconds = EnvInt("WHEEL_SECONDS", 10);
    const double bigSeconds = EnvInt("WHEEL_BIG_SECONDS", 300);
    // WHEEL_CASE="N,k,t,m" runs that case alone.
    if (const char* only = std::getenv("WHEEL_CASE")) {
        Case c{0, 0, {}, 0};
        if (std::sscanf(only, "%d,%d,%d,%d", &c.numbers, &c.ticketSize, &c.guarantee.matched,
                        &c.guarantee.drawn) != 4)
            return 2;
        PrintHeader();
        PrintRow(c, Run(c, seconds));
        return 0;
    }

    std::printf("Goal 1: the exact optimum wherever a Steiner system exists\n");
    PrintHeader();
    const Case steiner[] = {{31, 6, {2, 2}, 31}, {12, 6, {5, 5}, 132}, {11, 5, {4, 4}, 66},
                            {21, 5, {2, 2}, 21}, {25, 5, {2, 2}, 30},  {13, 4, {2, 2}, 13},
                            {16, 4, {2, 2}, 20}, {8, 4, {3, 3}, 14},   {10, 4, {3, 3}, 30}};
    bool steinerMet = true;
    for (const Case& c : steiner) {
        const Row row = Run(c, seconds);
        PrintRow(c, row);
        steinerMet = steinerMet && row.result.verified() && int(row.result.size()) == c.bestKnown;
    }
    std::printf("verdict: %s\n\n", steinerMet ? "PASS, every one at its optimum and verified" : "FAIL");

    std::printf(
        "Goal 2: the 6-of-49 pool with 3 if 6 in %.0f s: 163 tickets published, never more than 175\n",
        bigSeconds);
    PrintHeader();
    const Case pool{49, 6, {3, 6}, 163};
    const Row big = Run(pool, bigSeconds);
    PrintRow(pool, big);
    const bool reached = big.result.verified() && big.result.size() <= 163;
    const bool withinCap = big.result.verified() && big.result.size() <= 175;
    std::printf("verdict: 163 %s; at most 175 %s\n\n", reached ? "PASS" : "FAIL",
                withinCap ? "PASS" : "FAIL");

    std::printf("Goal 3: common player wheels of 6, never larger than the greedy start (%.0f s each)\n",
                seconds);
    PrintHeader();
    bool neverLarger = true;
    bool allVerified = true;
    for (const int numbers : {10, 12, 14, 16, 18, 20})
        for (const TGuarantee guarantee :
             {TGuarantee{3, 3}, TGuarantee{3, 4}, TGuarantee{3, 6}, TGuarantee{4, 4}, TGuarantee{4, 5},
              TGuarantee{4, 6}, TGuarantee{5, 5}, TGuarantee{5, 6}}) {
            const Case c{numbers, 6, guarantee, 0};
            const Row row = Run(c, seconds);
            PrintRow(c, row);
            allVerified = allVerified && row.result.verified();
            neverLarger = neverLarger && row.result.size() <= row.result.greedySize;
        }
    std::printf(
        "verdict: verified %s; never larger than the greedy start %s; within 10 %% of the best known: "
        "not judged, this table holds no published sizes for these cases\n",
        allVerified ? "PASS" : "FAIL", neverLarger ? "PASS" : "FAIL");
    return 0;
}
