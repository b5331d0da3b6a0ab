/*
 * Follows the local advertising service from initialisation through filling, showing and finishing
 * an advertisement, in simulated time. A recorder listens to the service and keeps each report as
 * text beside its frame number. Reports come in a later frame than the call or event behind them,
 * so the tests run at least one more frame before reading them. An advertisement on show is an
 * overlay of the world's services, so the overlay count tells whether one is up.
 */
#include <gtest/gtest.h>

#include "ServiceWorld.h"
#include "platform/services/AdOverlay.h"
#include "platform/services/OverlayDrawing.h"

namespace {

using servicetest::ServiceWorld;

/// Every report with the frame it came in.
struct Recorder final : sf::AdvertisingListener {
    explicit Recorder(const sf::Engine& engine) : engine(engine) {}
    void OnAdsReady(const std::string& p) override { Add("ready " + p); }
    void OnAdsError(const std::string& m) override { Add("error " + m); }
    void OnAdsStart(const std::string& p) override { Add("start " + p); }
    void OnAdsFinish(const std::string& p, sf::ShowResult r) override {
        // Indexed by the value of ShowResult, so the order here must match the enumeration; a
        // value beyond the third would read past the end.
        static const char* names[] = {"failed", "skipped", "finished"};
        Add("finish " + p + " " + names[static_cast<int>(r)]);
    }
    void Add(std::string report) {
        reports.push_back(std::move(report));
        // Pushed together with the text, so the same index in both lists belongs to one report.
        frames.push_back(engine.frameCount());
    }
    bool Has(const std::string& report) const {
        return std::find(reports.begin(), reports.end(), report) != reports.end();
    }
    const sf::Engine& engine;
    std::vector<std::string> reports;
    std::vector<uint64_t> frames;
};

struct Ads : ::testing::Test {
    // Called by the tests and not by a set-up step, so that settings can be changed first. The
    // listener is added before Initialize so that no report is missed.
    void Init(sf::ServiceSettings settings = servicetest::Settings()) {
        world = std::make_unique<ServiceWorld>(settings);
        recorder = std::make_unique<Recorder>(world->engine);
        ads().AddListener(recorder.get());
        ads().Initialize("1234567", false);
    }
    sf::LocalAdvertising& ads() { return world->services->advertising(); }
    void TearDown() override {
        // The service was given a raw pointer, so it must let go of the recorder while both still
        // exist. The check covers a test that ended before making a world.
        if (world)
            ads().RemoveListener(recorder.get());
    }
    // Declared before the recorder and so destroyed after it, since the recorder holds a reference
    // to this world's engine.
    std::unique_ptr<ServiceWorld> world;
    std::unique_ptr<Recorder> recorder;
};

TEST_F(Ads, PlacementsFillAMomentAfterInitialisationAndReportInALaterFrame) {
    Init();
    EXPECT_FALSE(ads().IsReady("Rewarded_Android"));
    ASSERT_TRUE(world->RunUntil([&] { return ads().IsReady("Rewarded_Android"); }, 2.0f));
    // Filling takes about a second of simulated time; the slack absorbs rounding in the summed
    // frame times.
    EXPECT_GE(world->engine.unscaledTime(), 1.0 - 1e-6);
    EXPECT_TRUE(recorder->reports.empty()) << "filled now, reported next frame";
    const uint64_t filled = world->engine.frameCount();
    world->engine.RunFrames(1);
    EXPECT_TRUE(recorder->Has("ready Rewarded_Android"));
    EXPECT_TRUE(recorder->Has("ready Interstitial_Android"));
    // The frame number proves the delay: the first report is strictly later than the frame in
    // which the placement filled.
    EXPECT_GT(recorder->frames.front(), filled);
    EXPECT_FALSE(ads().IsReady("No_Such_Placement"));
}

TEST_F(Ads, AShownAdvertisementRunsItsLengthAndPlacementRefills) {
    Init();
    // Past the one second of filling, with time to spare for the ready reports.
    world->engine.RunFor(1.2f);
    ads().Show("Rewarded_Android");
    EXPECT_FALSE(ads().IsReady("Rewarded_Android"));
    EXPECT_FALSE(ads().IsReady("Interstitial_Android")) << "one advertisement at a time";
    world->engine.RunFrames(1);
    EXPECT_EQ(recorder->reports.back(), "start Rewarded_Android");
    ASSERT_EQ(world->services->overlays().count(), 1u);
    // The two runs bracket the length: still up after about 5.9 seconds, gone after about 6.1, so
    // it lasts about six.
    world->engine.RunFor(5.9f);
    EXPECT_EQ(world->services->overlays().count(), 1u);
    world->engine.RunFor(0.2f);
    EXPECT_EQ(world->services->overlays().count(), 0u);
    world->engine.RunFrames(1);
    EXPECT_EQ(recorder->reports.back(), "finish Rewarded_Android finished");
    EXPECT_TRUE(world->RunUntil([&] { return ads().IsReady("Rewarded_Android"); }, 1.5f));
}

TEST_F(Ads, ClosingBeforeTheEndSkipsAndTheCloseButtonWaitsItsTime) {
    Init();
    world->engine.RunFor(1.2f);
    ads().Show("Rewarded_Android");
    world->engine.RunFrames(2);
    auto* ad = dynamic_cast<sf::AdOverlay*>(world->services->overlays().top());
    ASSERT_TRUE(ad);
    // Taken from the overlay's own layout function, so the tap follows the button if its place
    // changes.
    const glm::vec2 close = sf::overlay::CloseButton({540, 960}).centre();
    world->Tap(close);  // too early: the button is not there yet
    world->engine.RunFrames(3);
    EXPECT_EQ(world->services->overlays().count(), 1u);
    // The early tap must not have been remembered: the button appears within these two seconds,
    // and only a fresh tap on it closes the advertisement.
    world->engine.RunFor(2.0f);
    EXPECT_TRUE(ad->closeShown());
    world->Tap({10, 10});  // beside the button
    world->engine.RunFrames(3);
    EXPECT_EQ(world->services->overlays().count(), 1u);
    world->Tap(close);
    world->engine.RunFrames(3);
    EXPECT_EQ(world->services->overlays().count(), 0u);
    EXPECT_EQ(recorder->reports.back(), "finish Rewarded_Android skipped");
}

TEST_F(Ads, ShowingWhatIsNotReadyFails) {
    Init();
    // No frame has run since Initialize, so nothing can have filled. The failure arrives as two
    // reports, a finish and an error with the reason.
    ads().Show("Rewarded_Android");
    world->engine.RunFrames(1);
    EXPECT_TRUE(recorder->Has("finish Rewarded_Android failed"));
    EXPECT_TRUE(recorder->Has("error show Rewarded_Android: not ready"));
    EXPECT_EQ(world->services->overlays().count(), 0u);
}

TEST_F(Ads, FillRateZeroIsNeverReadyAndSaysSoOnce) {
    sf::ServiceSettings settings = servicetest::Settings();
    settings.advertising.fillRate = 0.0f;
    Init(settings);
    // Two minutes is far more than the second that filling takes, so an error repeated on each
    // attempt would push the count above one.
    world->engine.RunFor(120.0f);
    EXPECT_FALSE(ads().IsReady("Rewarded_Android"));
    EXPECT_EQ(std::count(recorder->reports.begin(), recorder->reports.end(),
                         "error no advertisement to fill placement Rewarded_Android"),
              1);
}

TEST_F(Ads, AlwaysFailingServiceFillsButEveryShowFails) {
    sf::ServiceSettings settings = servicetest::Settings();
    settings.advertising.alwaysFails = true;
    Init(settings);
    world->engine.RunFor(1.2f);
    // The placement must fill first; otherwise the show would fail merely for not being ready and
    // prove nothing about this setting.
    ASSERT_TRUE(ads().IsReady("Rewarded_Android"));
    ads().Show("Rewarded_Android");
    world->engine.RunFrames(1);
    EXPECT_EQ(recorder->reports.back(), "finish Rewarded_Android failed");
    // A failed show goes straight to its finish report, with no start and no overlay.
    EXPECT_FALSE(recorder->Has("start Rewarded_Android"));
    EXPECT_EQ(world->services->overlays().count(), 0u);
}

TEST_F(Ads, NoGameIdIsAnInitialisationError) {
    // Built by hand because Init passes a game id. The listener is still added before Initialize,
    // as the error is reported to it.
    world = std::make_unique<ServiceWorld>();
    recorder = std::make_unique<Recorder>(world->engine);
    ads().AddListener(recorder.get());
    ads().Initialize("", true);
    world->engine.RunFor(2.0f);
    // Comparing the whole list shows that the error comes once and that no ready report follows in
    // two seconds, twice the usual filling time.
    EXPECT_EQ(recorder->reports,
              std::vector<std::string>{"error initialisation failed: no game id"});
    EXPECT_FALSE(ads().IsReady("Rewarded_Android"));
}

}  // namespace
