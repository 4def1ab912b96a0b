#pragma once

#include "core/numberformat.h"

#include <QString>
#include <QStringList>
#include <time.h>

#include <algorithm>
#include <chrono>
#include <cstdlib>
#include <numeric>
#include <random>
#include <vector>

// A setting from the environment; fallback when it is unset or empty.
inline int EnvInt(const char* name, int fallback)
{
    const char* value = std::getenv(name);
    return value && *value ? std::atoi(value) : fallback;
}

inline double ClockSeconds(clockid_t clock)
{
    timespec now{};
    clock_gettime(clock, &now);
    return double(now.tv_sec) + double(now.tv_nsec) * 1e-9;
}

// CPU time of the calling thread, which the load of other processes does not stretch.
inline double ThreadSeconds()
{
    return ClockSeconds(CLOCK_THREAD_CPUTIME_ID);
}

// CPU time of every thread of the process, the finished ones included, so that work moved to another
// thread is still counted.
inline double ProcessSeconds()
{
    return ClockSeconds(CLOCK_PROCESS_CPUTIME_ID);
}

// The middle value; the mean of the two middle ones for an even count.
inline double Median(std::vector<double> values)
{
    if (values.empty())
        return 0;
    std::sort(values.begin(), values.end());
    const std::size_t half = values.size() / 2;
    return values.size() % 2 ? values[half] : (values[half - 1] + values[half]) / 2;
}

inline double WallSeconds()
{
    return std::chrono::duration<double>(std::chrono::steady_clock::now().time_since_epoch()).count();
}

// count draws of guess different numbers out of 1..pool, each in ascending order.
inline std::vector<std::vector<int>> RandomDraws(std::mt19937& random, int count, int guess, int pool)
{
    std::vector<int> numbers(pool);
    std::iota(numbers.begin(), numbers.end(), 1);
    std::vector<std::vector<int>> draws;
    for (int d = 0; d < count; ++d) {
        std::shuffle(numbers.begin(), numbers.end(), random);
        std::vector<int> draw(numbers.begin(), numbers.begin() + guess);
        std::sort(draw.begin(), draw.end());
        draws.push_back(std::move(draw));
    }
    return draws;
}

// A draw as the history stores it ("03,17,22,30,41,45").
inline QString DrawText(const std::vector<int>& draw)
{
    QStringList items;
    for (const int number : draw)
        items.append(FormatTwoDigits(number));
    return items.join(',');
}

inline QStringList RandomHistory(std::mt19937& random, int count, int guess, int pool)
{
    QStringList history;
    for (const std::vector<int>& draw : RandomDraws(random, count, guess, pool))
        history.append(DrawText(draw));
    return history;
}
