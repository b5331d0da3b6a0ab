// Render benchmark: a bot-played, seeded match of one stage in a hidden window at a phone's
// resolution, played at a fixed step without the frame-rate cap, its frames drawn in turn with
// batching and without: both halves draw the same picture and see the same load on the
// machine, so the ratios of their medians come from one run. Prints for each:
// - the work time of a whole frame (median and 95th percentile): simulation, preparing the
//   frame, handing it to GL and showing it, which waits until the software renderer's threads
//   have drawn it; and the processor time of all threads in it;
// - the main thread's time issuing the frame, from its first GL command to its last (wall
//   time, and the thread's own processor time, which leaves out waiting for the renderer's
//   threads): what one call per mesh costs the main thread, and what batching removes;
// - the draw calls and triangles of a frame;
// - the heap allocations of a frame (counted at malloc): the main thread's outside the GL
//   calls (the game's and the renderer's own), the main thread's while the frame goes to GL
//   and is shown (the driver's and the window system's), and other threads' (the driver's
//   threads, the audio device's);
// then the peak memory of the run and the ratios of the medians. --trace-allocations prints
// the call stack of each allocation made outside the GL calls once the match is under way.
//
// Needs a display: tools/render_bench.sh runs it under Xvfb when there is none. Not timed by CI.

#include <algorithm>
#include <cctype>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <ctime>
#include <fstream>
#include <string>
#include <string_view>
#include <type_traits>
#include <vector>

#include "AllocationCounter.h"
#include "app/WindowedGame.h"
#include "platform/render/Renderer.h"
#include "platform/render/gl/GlContext.h"

namespace {

struct Config {
    int stage = 20;
    int width = 720;
    int height = 1280;
    float warmup = 4.0f;     ///< seconds of game time not measured (the first frames)
    float measured = 16.0f;  ///< seconds of game time measured
    uint64_t seed = 1;
    bool gles = false;
    int msaa = 0;            ///< 0: as the content's settings say
    int shadowSize = -1;     ///< -1: as the content's settings say
    std::string screenshot;  ///< picture prefix: the last two frames (one of each kind)
    bool traceAllocations = false;
};

struct Frame {
    bool batched;
    double workMs;
    double cpuMs;       ///< processor time of every thread (the software renderer's too)
    double issueMs;     ///< main thread, first GL command to last
    double issueCpuMs;  ///< the same in the main thread's processor time
    int drawCalls, shadowDrawCalls, triangles;
    size_t ours;    ///< main thread, outside the GL calls
    size_t driver;  ///< main thread, while the frame went to GL and was shown
    size_t others;  ///< other threads
};

struct Run {
    std::vector<Frame> frames;  // batched and unbatched in turn
    size_t peakKb = 0;
    size_t anonKb = 0, fileKb = 0;  ///< resident at the end: heap and buffers, mapped files
    size_t driverLibKb = 0;         ///< of the mapped files: the software renderer's libraries
    size_t targetBytes = 0;
    int samples = 0, shadowMap = 0;
    std::string context;
    int status = 0;
};

double CpuMs(clockid_t clock = CLOCK_PROCESS_CPUTIME_ID) {
    timespec t{};
    clock_gettime(clock, &t);
    return static_cast<double>(t.tv_sec) * 1e3 + static_cast<double>(t.tv_nsec) * 1e-6;
}
double ThreadCpuMs() {
    return CpuMs(CLOCK_THREAD_CPUTIME_ID);
}

/// A "Name:  123 kB" line of /proc/self/status, in kB.
size_t StatusKb(const char* name) {
    std::ifstream status("/proc/self/status");
    const size_t n = std::strlen(name);
    for (std::string line; std::getline(status, line);)
        if (line.compare(0, n, name) == 0 && line.size() > n && line[n] == ':')
            return std::strtoul(line.c_str() + n + 1, nullptr, 10);
    return 0;
}

/// Resident kB of the mapped libraries a software renderer brings and a phone's GPU driver does
/// not: LLVM, which compiles its shaders, and the DRI driver itself.
size_t SoftwareDriverLibrariesKb() {
    std::ifstream smaps("/proc/self/smaps");
    size_t kb = 0;
    bool driver = false;
    for (std::string line; std::getline(smaps, line);) {
        if (!line.empty() && std::isxdigit(static_cast<unsigned char>(line[0])) &&
            line.find('-') != std::string::npos && line.find(' ') > line.find('-')) {
            driver = line.find("libLLVM") != std::string::npos ||
                     line.find("_dri.so") != std::string::npos;
        } else if (driver && line.compare(0, 4, "Rss:") == 0) {
            kb += std::strtoul(line.c_str() + 4, nullptr, 10);
        }
    }
    return kb;
}

/// Nearest rank; p = 1 is the largest.
template <class F>
double Percentile(const std::vector<Frame>& frames, F value, double p) {
    std::vector<double> v;
    v.reserve(frames.size());
    for (const Frame& f : frames)
        v.push_back(static_cast<double>(value(f)));
    if (v.empty())
        return 0.0;
    std::sort(v.begin(), v.end());
    const size_t i = std::min(v.size() - 1, static_cast<size_t>(p * static_cast<double>(v.size())));
    return v[i];
}

Run Play(const Config& config) {
    Run run;
    run.frames.reserve(4096);
    sf::Renderer* renderer = nullptr;
    bool batching = true, underWay = false;
    // Main thread allocations at the frame's start and while it went to GL; all threads'.
    size_t mainStart = 0, submitStart = 0, driver = 0, allStart = 0;
    using Clock = std::chrono::steady_clock;
    Clock::time_point last, issueStart;
    double lastCpu = 0.0, issueCpuStart = 0.0, issueMs = 0.0, issueCpuMs = 0.0;

    WindowedGameOptions o;
    o.stage = config.stage;
    o.seed = config.seed;
    o.bot = true;
    o.deterministic = true;  // fixed steps: the same frames every run, no frame-rate cap
    o.hidden = true;
    o.width = config.width;
    o.height = config.height;
    o.gles = config.gles;
    o.seconds = config.warmup + config.measured;
    if (!config.screenshot.empty()) {
        o.screenshotTimes = {o.seconds - 1.0f / 60.0f, o.seconds};
        o.screenshotPrefix = config.screenshot;
    }
    o.adjustRenderSettings = [&](sf::RendererSettings& s) {
        if (config.msaa > 0)
            s.msaaSamples = config.msaa;
        if (config.shadowSize >= 0)
            s.shadowMapSize = config.shadowSize;
    };
    o.onRendererReady = [&](sf::Renderer& r) {
        renderer = &r;
        run.context = sf::gl::ContextDescription();
        r.onSubmitBegin += [&] {
            if (underWay && config.traceAllocations)
                bench::TraceAllocations(false);
            submitStart = bench::ThreadAllocationCount();
            issueStart = Clock::now();
            issueCpuStart = ThreadCpuMs();
        };
        r.onFrameIssued += [&] {
            issueMs = std::chrono::duration<double, std::milli>(Clock::now() - issueStart).count();
            issueCpuMs = ThreadCpuMs() - issueCpuStart;
        };
        r.onSubmitEnd += [&] {
            driver += bench::ThreadAllocationCount() - submitStart;
            if (underWay && config.traceAllocations && run.peakKb == 0)
                bench::TraceAllocations(true);  // until the closing frames
        };
    };
    o.onFrame = [&](double time) {
        const Clock::time_point now = Clock::now();
        const double cpu = CpuMs();
        const size_t main = bench::ThreadAllocationCount() - mainStart;
        const size_t all = bench::AllocationCount() - allStart;
        // The last two frames are kept out: the pictures, when asked for, are taken after
        // them (and their memory is not the match's).
        const bool closing = time >= o.seconds - 1.5 / 60.0;
        if (closing && run.peakKb == 0) {
            bench::TraceAllocations(false);
            run.peakKb = StatusKb("VmHWM");
        }
        if (underWay && renderer && !closing) {
            const sf::Renderer::Stats& s = renderer->lastFrameStats();
            run.frames.push_back(
                {batching, std::chrono::duration<double, std::milli>(now - last).count(),
                 cpu - lastCpu, issueMs, issueCpuMs, s.drawCalls, s.shadowDrawCalls, s.triangles,
                 main - driver, driver, all - main});
            run.targetBytes = s.targetBytes;
            run.samples = s.targetSamples;
            run.shadowMap = s.shadowMapSize;
        }
        if (!underWay && time > config.warmup) {
            underWay = true;  // the next frame is measured
            if (config.traceAllocations)
                bench::TraceAllocations(true);
        }
        if (renderer) {
            batching = !batching;
            sf::RendererSettings next = renderer->settings();
            next.batching = batching;
            renderer->SetSettings(next);
        }
        driver = 0;
        mainStart = bench::ThreadAllocationCount();
        allStart = bench::AllocationCount();
        last = Clock::now();  // the time spent here is not the frame's
        lastCpu = CpuMs();
    };
    o.onFrame = [&, frame = o.onFrame](double time) {
        frame(time);
        if (time >= o.seconds - 1.5 / 60.0 && run.anonKb == 0) {  // the window still open
            run.anonKb = StatusKb("RssAnon");
            run.fileKb = StatusKb("RssFile");
            run.driverLibKb = SoftwareDriverLibrariesKb();
        }
    };
    run.status = RunWindowedGame(o);
    return run;
}

std::vector<Frame> Only(const Run& r, bool batched) {
    std::vector<Frame> out;
    for (const Frame& f : r.frames)
        if (f.batched == batched)
            out.push_back(f);
    return out;
}

double Median(const std::vector<Frame>& frames, double Frame::*field) {
    return Percentile(
        frames, [field](const Frame& f) { return f.*field; }, 0.5);
}

void Print(const char* name, const std::vector<Frame>& frames) {
    auto work = [](const Frame& f) { return f.workMs; };
    auto calls = [](const Frame& f) { return f.drawCalls; };
    auto shadowCalls = [](const Frame& f) { return f.shadowDrawCalls; };
    auto tris = [](const Frame& f) { return f.triangles; };
    auto ours = [](const Frame& f) { return f.ours; };
    double oursTotal = 0, driverTotal = 0, othersTotal = 0;
    for (const Frame& f : frames) {
        oursTotal += static_cast<double>(f.ours);
        driverTotal += static_cast<double>(f.driver);
        othersTotal += static_cast<double>(f.others);
    }
    const double n = std::max<double>(1.0, static_cast<double>(frames.size()));
    std::printf(
        "%-10s %7.2f %7.2f %7.2f %7.2f %7.2f %6.0f (%3.0f) %5.0f %7.0f %7.0f %6.2f %7.1f "
        "%6.1f %5.0f\n",
        name, Percentile(frames, work, 0.5), Percentile(frames, work, 0.95),
        Median(frames, &Frame::cpuMs), Median(frames, &Frame::issueMs),
        Median(frames, &Frame::issueCpuMs), Percentile(frames, calls, 0.5),
        Percentile(frames, shadowCalls, 0.5), Percentile(frames, calls, 1.0),
        Percentile(frames, tris, 0.5), Percentile(frames, tris, 1.0), oursTotal / n,
        driverTotal / n, othersTotal / n, Percentile(frames, ours, 1.0));
}

bool ParseArgs(int argc, char** argv, Config& c) {
    for (int i = 1; i < argc; ++i) {
        const std::string_view a = argv[i];
        const char* value = i + 1 < argc ? argv[i + 1] : nullptr;
        // A number of at least `min`.
        auto number = [&](auto& out, double min) {
            if (!value)
                return false;
            char* end = nullptr;
            const double v = std::strtod(value, &end);
            if (end == value || *end || !(v >= min))
                return false;
            out = static_cast<std::remove_reference_t<decltype(out)>>(v);
            ++i;
            return true;
        };
        bool ok = true;
        if (a == "--stage")
            ok = number(c.stage, 1);
        else if (a == "--seconds")
            ok = number(c.measured, 0.1);
        else if (a == "--warmup")
            ok = number(c.warmup, 0);
        else if (a == "--seed")
            ok = number(c.seed, 0);
        else if (a == "--msaa")
            ok = number(c.msaa, 1);
        else if (a == "--shadow-size")
            ok = number(c.shadowSize, 0);
        else if (a == "--size" && value && std::sscanf(value, "%dx%d", &c.width, &c.height) == 2 &&
                 c.width > 0 && c.height > 0)
            ++i;
        else if (a == "--screenshot" && value)
            c.screenshot = argv[++i];
        else if (a == "--gles")
            c.gles = true;
        else if (a == "--trace-allocations")
            c.traceAllocations = true;
        else
            ok = false;
        if (!ok)
            return false;
    }
    return true;
}

}  // namespace

int main(int argc, char** argv) {
    Config config;
    if (!ParseArgs(argc, argv, config)) {
        std::fprintf(stderr,
                     "usage: %s [--stage N] [--size WxH] [--seconds S] [--warmup S] [--seed S] "
                     "[--msaa N] [--shadow-size N] [--gles] [--screenshot PREFIX] "
                     "[--trace-allocations]\n",
                     argv[0]);
        return 2;
    }
    const char* display = std::getenv("DISPLAY");
    if (!display || !*display) {
        std::fprintf(stderr, "no display: run it under Xvfb (tools/render_bench.sh does)\n");
        return 1;
    }
    const char* driver = std::getenv("SDL_VIDEODRIVER");
    if (driver && std::strcmp(driver, "dummy") == 0)
        setenv("SDL_VIDEODRIVER", "x11", 1);
    if (!std::getenv("SDL_AUDIODRIVER"))
        setenv("SDL_AUDIODRIVER", "dummy", 1);

    const Run run = Play(config);
    const std::vector<Frame> batched = Only(run, true), unbatched = Only(run, false);
    if (run.status != 0 || batched.empty() || unbatched.empty()) {
        std::fprintf(stderr, "the windowed run failed (status %d)\n", run.status);
        return 1;
    }
    std::printf(
        "stage %d at %dx%d, seed %d, bot at the controls, hidden window, %s\n"
        "%zu frames of 1/60 s after %.0f s, uncapped, drawn with and without batching in turn\n"
        "scene buffer %dx multisampled, shadow map %d, off-screen buffers %.1f MB\n\n",
        config.stage, config.width, config.height, static_cast<int>(config.seed),
        run.context.c_str(), run.frames.size(), static_cast<double>(config.warmup), run.samples,
        run.shadowMap, static_cast<double>(run.targetBytes) / (1024.0 * 1024.0));
    std::printf("%-10s %-23s %-15s %-18s %-15s %-26s\n", "", "whole frame", "issuing", "draw calls",
                "triangles", "allocations per frame");
    std::printf("%-10s %7s %7s %7s %7s %7s %-18s %7s %7s %6s %7s %6s %5s\n", "", "ms", "p95",
                "cpu ms", "ms", "cpu ms", "median (shad) max", "median", "max", "ours", "driver",
                "others", "max");
    Print("batched", batched);
    Print("unbatched", unbatched);
    std::printf(
        "\npeak memory of the run: %.1f MB (at the end: %.1f MB of heap and buffers, %.1f MB "
        "of mapped libraries and files, of which %.1f MB the software renderer's own: LLVM "
        "and the DRI driver)\n",
        static_cast<double>(run.peakKb) / 1024.0, static_cast<double>(run.anonKb) / 1024.0,
        static_cast<double>(run.fileKb) / 1024.0, static_cast<double>(run.driverLibKb) / 1024.0);
    auto ratio = [&](double Frame::*field) {
        const double b = Median(unbatched, field);
        return b > 0 ? Median(batched, field) / b : 0.0;
    };
    std::printf(
        "batched / unbatched medians: whole frame %.2f (processor time %.2f), issuing "
        "%.2f (main thread's processor time %.2f)\n",
        ratio(&Frame::workMs), ratio(&Frame::cpuMs), ratio(&Frame::issueMs),
        ratio(&Frame::issueCpuMs));
    return 0;
}
