// The rules content files must keep: required references, number bounds, checks, nesting
// limits, and the record of what failed.

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "ContentFixture.h"
#include "platform/resources/ContentLimits.h"

namespace sftest {
namespace {

// The defaults lie within the bounds registered below (1 for count, 1 for time, 0 for ratio), so a
// file may leave out the fields it does not care about.
struct Limits {
    int count = 1;
    float time = 1;
    double ratio = 0;
};

/// A component whose references content must provide.
class Holder : public sf::Component {
public:
    SF_COMPONENT(Holder)
    sf::Ref<sf::Node> must;
    sf::Ref<Spinner> spinner;
    sf::AssetRef<Limits> limits;
};

// Has no rules of its own. It is registered with Holder as its base, so a failing case can show
// that inherited fields keep their rules in a derived component.
class SpecialHolder : public Holder {
public:
    SF_COMPONENT(SpecialHolder)
    int extra = 0;
};

// Adds the types above to the fixture's registry before each test runs. In the chained calls a
// rule applies to the field named just before it, so moving a Min, Max, Above, Required or Check
// also moves what it guards.
class RulesTest : public ContentTest {
protected:
    RulesTest() {
        registry.Asset<Limits>("Limits")
            .Field("count", &Limits::count)
            .Min(1)
            .Max(8)
            .Field("time", &Limits::time)
            .Above(0)
            .Field("ratio", &Limits::ratio)
            .Max(1);
        // A check returns the error text, and an empty string means the value passes. The check on
        // must dereferences the reference without testing it, so it counts on Required having
        // refused a null one beforehand.
        registry.Component<Holder>("Holder")
            .Field("must", &Holder::must)
            .Required()
            .Check([](const Holder& h) -> std::string {
                return h.must->name() == "Wrong" ? "names the wrong node" : "";
            })
            .Field("spinner", &Holder::spinner)
            .Field("limits", &Holder::limits)
            .CheckObject([](const Holder& h) -> std::string {
                // This rule compares two fields, so it belongs to the whole object, and its error
                // names components[0] with no field after it. It has to allow for either reference
                // being null, since neither is required.
                return h.spinner && !h.limits ? "a spinner needs limits" : "";
            });
        registry.Component<SpecialHolder>("SpecialHolder")
            .Base<Holder>()
            .Field("extra", &SpecialHolder::extra);
    }

    /// Loads a template whose root has the components given as JSON text, and a child "Eyes".
    sf::Node* LoadWith(const std::string& components) {
        // The components stand before the children in the text, so ids such as eyes and spin are
        // used ahead of the place that declares them. References can therefore be resolved only
        // once the whole tree is known.
        return resources->LoadTemplateFromString(
            R"({"name": "Root", "components": [)" + components +
                R"(], "children": [{"name": "Eyes", "id": "eyes", "components": [{"type":
                "Spinner", "id": "spin"}]}, {"name": "Wrong", "id": "wrong"}]})",
            "Holder.json");
    }
};

TEST_F(RulesTest, RequiredReferencesMustBeGivenAndResolve) {
    struct Case {
        const char* components;
        const char* error;
    };
    // The expected texts are searched for inside the log, so a leading part of a message is
    // enough. A missing key, an explicit null and an id that names nothing are three separate ways
    // to leave a required reference empty.
    const std::vector<Case> cases = {
        {R"({"type": "Holder"})", "Holder.json: components[0].must: required, but null"},
        {R"({"type": "Holder", "must": null})", "Holder.json: components[0].must: required"},
        {R"({"type": "Holder", "must": "nobody"})",
         "Holder.json: components[0].must: no node or component has the id 'nobody'"},
        // Through a registered base, in the second component.
        {R"({"type": "Spinner"}, {"type": "SpecialHolder", "extra": 2})",
         "Holder.json: components[1].must: required"},
        {R"({"type": "Holder", "must": "wrong"})",
         "Holder.json: components[0].must: names the wrong node"},
        {R"({"type": "Holder", "must": "eyes", "spinner": "spin"})",
         "Holder.json: components[0]: a spinner needs limits"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.components);
        // Without this an error logged by an earlier case could satisfy the search for a later
        // one.
        log.Clear();
        EXPECT_EQ(LoadWith(c.components), nullptr);
        EXPECT_NE(Errors().find(c.error), std::string::npos) << Errors();
    }
    // Nothing of a refused file is left behind.
    EXPECT_EQ(engine.holdingScene().roots().size(), 0u);

    // Satisfies every rule at once: must names Eyes, and the spinner comes with limits. Here
    // limits is written as an object in place, not as a path to a file.
    sf::Node* ok = LoadWith(R"({"type": "SpecialHolder", "must": "eyes", "spinner": "spin",
                                 "limits": {"count": 2}})");
    ASSERT_NE(ok, nullptr) << Errors();
    auto* holder = ok->GetComponent<SpecialHolder>();
    EXPECT_EQ(holder->must.get(), ok->Find("Eyes"));
    EXPECT_EQ(holder->limits->count, 2);
}

TEST_F(RulesTest, NumbersOutOfTheirBoundsAreRefused) {
    struct Case {
        const char* fields;
        const char* error;
    };
    // Min and Max include the bound itself, while Above does not, so a time of 0 fails. 2147483648
    // is one more than a 32-bit int can hold, so it is refused for its type before the limit of 8
    // matters. 1e39 fits a double but exceeds the largest float, about 3.4e38.
    const std::vector<Case> cases = {
        {R"("count": 0)", "count: 0 is out of range: it must be at least 1"},
        {R"("count": 9)", "count: 9 is out of range: it must be at most 8"},
        {R"("count": 2147483648)", "count: 2147483648 is out of range"},
        {R"("time": 0)", "time: 0 is out of range: it must be above 0"},
        {R"("time": -0.5)", "time: -0.5 is out of range: it must be above 0"},
        {R"("time": 1e39)", "time: 1e+39 is out of range for a 32-bit float"},
        {R"("ratio": 1.5)", "ratio: 1.5 is out of range: it must be at most 1"},
        {R"("ratio": 1e400)", "invalid JSON"},  // beyond a double: refused by the parser
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.fields);
        log.Clear();
        EXPECT_EQ(resources->LoadFromString<Limits>(
                      std::string(R"({"type": "Limits", )") + c.fields + "}", "Limits.json"),
                  nullptr);
        EXPECT_NE(Errors().find(std::string("Limits.json: ") + c.error), std::string::npos)
            << Errors();
    }
    // The accepting side of the same bounds: 8 and 1 equal their maxima, and 3e38 is still below
    // the largest float.
    auto edge = resources->LoadFromString<Limits>(
        R"({"type": "Limits", "count": 8, "time": 3e38, "ratio": 1})", "Limits.json");
    ASSERT_NE(edge, nullptr) << Errors();
    EXPECT_EQ(edge->count, 8);
    // Float fields without bounds still refuse what a float cannot hold.
    EXPECT_EQ(LoadWith(R"({"type": "Spinner", "axis": [0, 1e39, 0]})"), nullptr);
    EXPECT_NE(Errors().find("components[0].axis: 1e+39 is out of range for a 32-bit float"),
              std::string::npos)
        << Errors();
}

TEST_F(RulesTest, FailedLoadsAreRecordedAndAssetsKnowTheirFiles) {
    data.Write("Limits/good", R"({"type": "Limits", "count": 3})");
    data.Write("Limits/bad", R"({"type": "Limits", "count": 30})");
    EXPECT_TRUE(resources->errors().empty());

    auto good = resources->Load<Limits>("Limits/good");
    ASSERT_NE(good, nullptr);
    EXPECT_EQ(resources->FileOf(good.get()), (data.root() / "Limits/good.json").string());
    // An address that is not a loaded asset gives an empty string, not an error.
    EXPECT_EQ(resources->FileOf(&engine), "");

    EXPECT_EQ(resources->Load<Limits>("Limits/bad"), nullptr);
    EXPECT_EQ(resources->LoadTemplate("Nowhere"), nullptr);
    // Failures are kept in the order they happened, for assets and templates alike. The good load
    // before them added nothing.
    ASSERT_EQ(resources->errors().size(), 2u);
    EXPECT_NE(resources->errors()[0].find("Limits/bad.json: count: 30"), std::string::npos);
    EXPECT_NE(resources->errors()[1].find("Nowhere.json: file not found"), std::string::npos);
    // A problem found by other code goes the same way as a failed load: it is counted with the two
    // above and also logged as an error.
    resources->ReportError("Somewhere.json: index: taken twice");
    EXPECT_EQ(resources->errorCount(), 3u);
    EXPECT_TRUE(log.Contains("Somewhere.json: index: taken twice", sf::LogLevel::Error));
}

/// `depth` nodes, each the only child of the one before.
std::string Chain(int depth, const std::string& leaf = R"({"name": "Leaf"})") {
    std::string text;
    // Starts at 1 because the leaf is a level itself: a depth of 3 gives two links around the
    // leaf, and a depth of 1 gives the leaf alone. The closing loop must run the same number of
    // times.
    for (int i = 1; i < depth; ++i)
        text += R"({"name": "Link", "children": [)";
    text += leaf;
    for (int i = 1; i < depth; ++i)
        text += "]}";
    return text;
}

TEST_F(RulesTest, NestingIsBounded) {
    using namespace sf::ContentLimits;
    // Nodes: the limit itself loads, one more does not, copied templates counting too.
    EXPECT_NE(resources->LoadTemplateFromString(Chain(kMaxNodeDepth)), nullptr) << Errors();
    EXPECT_EQ(resources->LoadTemplateFromString(Chain(kMaxNodeDepth + 1)), nullptr);
    EXPECT_NE(Errors().find("nodes are nested deeper than 64 levels"), std::string::npos);
    // With a limit of 64 this file is 34 levels deep. The leaf of the outer chain of 32 is itself
    // the root of the copy, so the total is 31 links plus 34, which is 65.
    data.Write("Deep/Half", Chain(kMaxNodeDepth / 2 + 2));  // one level too many in all
    log.Clear();
    EXPECT_EQ(
        resources->LoadTemplateFromString(Chain(kMaxNodeDepth / 2, R"({"template": "Deep/Half"})")),
        nullptr);
    EXPECT_NE(Errors().find("template: nodes are nested deeper"), std::string::npos) << Errors();

    // JSON of any kind, before anything walks it.
    const std::string deep = R"({"type": "Limits", "x": )" + std::string(kMaxJsonDepth, '[') +
                             std::string(kMaxJsonDepth, ']') + "}";
    log.Clear();
    // The object around the 256 arrays is a level too, which makes 257. Limits has no field x, but
    // the depth is reported first.
    EXPECT_EQ(resources->LoadFromString<Limits>(deep, "Deep.json"), nullptr);
    EXPECT_NE(Errors().find("Deep.json: arrays and objects are nested deeper than 256 levels"),
              std::string::npos)
        << Errors();

    // Files loading files: a chain of templates one more than the limit.
    for (size_t i = 0; i <= kMaxNestedLoads; ++i)
        data.Write("Chain/T" + std::to_string(i), i == kMaxNestedLoads
                                                      ? std::string(R"({"name": "End"})")
                                                      : R"({"children": [{"template": "Chain/T)" +
                                                            std::to_string(i + 1) + R"("}]})");
    log.Clear();
    // With a limit of 16 the files run from T0 to T16, so loading T0 would need 17 loads inside
    // one another.
    EXPECT_EQ(resources->LoadTemplate("Chain/T0"), nullptr);
    EXPECT_NE(Errors().find("files load one another more than 16 deep"), std::string::npos)
        << Errors();
    // T1 was part of the chain that has just been refused, yet it loads now, so being cut off by
    // the depth limit is not remembered against a file.
    EXPECT_NE(resources->LoadTemplate("Chain/T1"), nullptr) << Errors();  // one fewer loads
}

}  // namespace
}  // namespace sftest
