/*
 * Plays a batch of matches on worker threads and sums them up as counts, a rate, a mean and a
 * median. Workers draw match numbers from one atomic counter and write to separate result slots;
 * the totals are added up after all threads are joined. The first load error stops the hand-out
 * and fails the whole call.
 */
#include "app/MatchSimulation.h"

#include <algorithm>
#include <atomic>
#include <mutex>
#include <thread>

namespace {

double Median(std::vector<double> values) {
    if (values.empty())
        return 0;
    std::sort(values.begin(), values.end());
    const size_t n = values.size();
    // Sorted 10, 20, 30 gives the middle value 20; 10, 20, 30, 40 gives 0.5 * (20 + 30) = 25.
    return n % 2 ? values[n / 2] : 0.5 * (values[n / 2 - 1] + values[n / 2]);
}

}  // namespace

bool SimulateStage(int stage, int matches, int threads, uint64_t seed, SimulationSummary& out,
                   std::string& error) {
    out = SimulationSummary{};
    out.stage = stage;
    out.matches = matches;
    // Sized before the threads start, so the vector never reallocates under them and each slot can
    // be written without a lock.
    out.results.assign(static_cast<size_t>(std::max(matches, 0)), MatchResult{});

    std::atomic<int> next{0};
    std::mutex errorMutex;
    std::string firstError;
    auto work = [&] {
        for (int i = next++; i < matches; i = next++) {
            HeadlessMatch match(stage, seed + static_cast<uint64_t>(i));
            std::string e;
            if (!match.Load(e)) {
                const std::lock_guard lock(errorMutex);
                if (firstError.empty())
                    firstError = e;
                next = matches;  // the others would fail the same way
                return;
            }
            out.results[static_cast<size_t>(i)] = match.Run();
        }
    };
    // Asking for 8 threads with 3 matches gives 3 workers. The inner max keeps the upper bound at
    // 1 or more, since clamp needs it no lower than the lower bound.
    const int workers = std::clamp(threads, 1, std::max(matches, 1));
    if (workers == 1) {
        work();
    } else {
        std::vector<std::thread> pool;
        for (int t = 0; t < workers; ++t)
            pool.emplace_back(work);
        for (std::thread& t : pool)
            t.join();
    }
    if (!firstError.empty()) {
        error = firstError;
        return false;
    }

    std::vector<double> goalTimes;
    double survivors = 0;
    for (const MatchResult& r : out.results) {
        out.field = std::max(out.field, r.field);
        out.unfinished += r.finished ? 0 : 1;
        if (r.won) {
            ++out.wins;
            goalTimes.push_back(r.raceTime);
        } else if (r.finished) {
            ++(r.burnt ? out.burnt : out.outOfTime);
        }
        // An unfinished match adds 0 here but still counts in the divisor of the mean.
        survivors += r.survivors;
    }
    if (matches > 0) {
        out.winRate = static_cast<double>(out.wins) / matches;
        out.meanSurvivors = survivors / matches;
    }
    out.medianGoalTime = Median(std::move(goalTimes));
    return true;
}
