/*
 * Builds node trees from JSON templates and checks the nodes, components, references and event
 * bindings that result, then feeds in broken content and checks the errors. A loaded template
 * lives in the engine's holding scene, where its components do not wake; cloning it once a scene
 * has been created gives a copy that runs. References are written as ids, become pointers within
 * the loaded tree and are moved over to the copy on cloning. A failed load returns null and logs
 * the file followed by the path of the field at fault.
 */
#include <gtest/gtest.h>

#include "ContentFixture.h"

namespace sftest {
namespace {

using TemplateTest = ContentTest;

// Used by the nesting, override and error tests. Its root has a Spinner but no Mover, and there is
// no node called Tail; the error cases for overrides depend on that.
constexpr const char* kFireball = R"({
    "tag": "Attack",
    "layer": "Obstacle",
    "components": [{"type": "Spinner", "axis": [1, 0, 0]}]
})";

// Covers the ways an id can be used: brain is a component that refers to itself, root is the node
// holding it, and eyes and hand are declared further down. The id hand belongs to this file, while
// the node it marks is a copy of another template and is named Held. The two bindings reach the
// same Ping, one through the component's id and one through its node's, so one Invoke counts two
// pings.
constexpr const char* kRunner = R"({
    "name": "Runner",
    "id": "root",
    "components": [
        {"type": "Mover", "id": "brain", "speed": 4.5, "target": "eyes", "peer": "brain",
         "waypoints": ["root", "eyes", "hand"], "projectile": "Shots/Fireball",
         "onArrive": [{"target": "brain", "method": "Ping"}, {"target": "root", "method": "Ping"}]}
    ],
    "children": [
        {"name": "Eyes", "id": "eyes", "position": [0, 1.5, 0], "active": false},
        {"id": "hand", "template": "Shots/Fireball", "name": "Held", "position": [0.5, 1, 0],
         "rotation": [0, 90, 0], "scale": [2, 2, 2], "children": [{"name": "Spark"}]}
    ]
})";

TEST_F(TemplateTest, TemplateWithNestedTemplateAndInFileReferences) {
    data.Write("Shots/Fireball", kFireball);
    data.Write("Runners/Runner", kRunner);

    sf::Node* runner = resources->LoadTemplate("Runners/Runner");
    ASSERT_NE(runner, nullptr) << Errors();
    EXPECT_EQ(runner->scene(), &engine.holdingScene());
    EXPECT_EQ(resources->LoadTemplate("Runners/Runner"), runner);  // cached

    auto* brain = runner->GetComponent<Mover>();
    ASSERT_NE(brain, nullptr);
    EXPECT_EQ(brain->awakeCount, 0);  // templates never run
    EXPECT_FLOAT_EQ(brain->speed, 4.5f);
    sf::Node* eyes = runner->Find("Eyes");
    sf::Node* held = runner->Find("Held");
    ASSERT_TRUE(eyes && held);
    EXPECT_FALSE(eyes->activeSelf());
    EXPECT_EQ(eyes->localPosition(), glm::vec3(0, 1.5f, 0));
    EXPECT_EQ(brain->target.get(), eyes);
    EXPECT_EQ(brain->peer.get(), brain);
    ASSERT_EQ(brain->waypoints.size(), 3u);
    EXPECT_EQ(brain->waypoints[0].get(), runner);
    // The id hand leads to the node named Held: ids are for references inside the file, names are
    // for Find.
    EXPECT_EQ(brain->waypoints[2].get(), held);

    // The nested template: a copy with its own values, overridden where the file says so.
    sf::Node* fireball = resources->LoadTemplate("Shots/Fireball");
    ASSERT_NE(fireball, nullptr);
    EXPECT_EQ(fireball->name(), "Fireball");  // a template root is named after its file
    EXPECT_NE(held, fireball);
    EXPECT_EQ(held->tag(), "Attack");
    EXPECT_EQ(held->layer(), 8);
    EXPECT_EQ(held->localPosition(), glm::vec3(0.5f, 1, 0));
    EXPECT_EQ(held->localScale(), glm::vec3(2));
    EXPECT_NEAR((held->localRotation() * glm::vec3(0, 0, 1)).x, 1.0f, 1e-5f);
    ASSERT_NE(held->GetComponent<Spinner>(), nullptr);
    EXPECT_EQ(held->GetComponent<Spinner>()->axis, glm::vec3(1, 0, 0));
    // Children written next to a template key are added below the copy.
    EXPECT_NE(held->Find("Spark"), nullptr);
    // A field holding a template path points at the cached template itself, not at the copy that
    // this file nests under Held.
    EXPECT_EQ(brain->projectile.get(), fireball);
    EXPECT_EQ(brain->projectile.path(), "Shots/Fireball");

    // A copy in a loaded scene runs, and its references point into the copy.
    engine.CreateScene("Course");
    sf::Node* copy = engine.Clone(*runner);
    auto* copyBrain = copy->GetComponent<Mover>();
    EXPECT_EQ(copyBrain->awakeCount, 1);
    // Each reference into the tree must be moved to the matching node or component of the copy. A
    // pointer left behind would make the running copy act on the template in the holding scene.
    EXPECT_EQ(copyBrain->target.get(), copy->Find("Eyes"));
    EXPECT_EQ(copyBrain->peer.get(), copyBrain);
    EXPECT_EQ(copyBrain->waypoints[0].get(), copy);
    EXPECT_EQ(copyBrain->waypoints[2].get(), copy->Find("Held"));
    EXPECT_EQ(copyBrain->projectile.get(), fireball);  // outside the tree: unchanged

    // Event bindings call the copy's method, by component id and by node id.
    copyBrain->onArrive.Invoke();
    // Two bindings give two pings on the copy. The template's count stays at 0, which shows that
    // the binding targets were moved as well.
    EXPECT_EQ(copyBrain->pings, 2);
    EXPECT_EQ(brain->pings, 0);
    EXPECT_TRUE(Errors().empty()) << Errors();
}

TEST_F(TemplateTest, BindingsPassTheirTextToMethodsThatTakeOne) {
    sf::Node* t = resources->LoadTemplateFromString(R"({
        "id": "r",
        "components": [{"type": "Mover", "onArrive": [
            {"target": "r", "method": "Say", "argument": "Course2"},
            {"target": "r", "method": "Ping"}, {"target": "r", "method": "Say", "argument": ""}]}]
    })");
    ASSERT_NE(t, nullptr) << Errors();
    engine.CreateScene("Course");
    auto* mover = engine.Clone(*t)->GetComponent<Mover>();
    mover->onArrive.Invoke();
    // An empty argument is still an argument, so Say is called with it and the list gets a second,
    // empty entry. Ping between them takes no text and adds nothing here.
    EXPECT_EQ(mover->heard, (std::vector<std::string>{"Course2", ""}));
    EXPECT_EQ(mover->pings, 1);
}

TEST_F(TemplateTest, FieldsOfARegisteredBaseAndAComponentReferenceByNodeId) {
    sf::Node* t = resources->LoadTemplateFromString(R"({
        "components": [{"type": "FastMover", "speed": 3, "boost": 9, "peer": "self"},
                       {"type": "Spinner", "enabled": false}],
        "id": "self"
    })");
    ASSERT_NE(t, nullptr) << Errors();
    auto* fast = t->GetComponent<FastMover>();
    // The field speed is registered for Mover, and FastMover gets it through its registered base,
    // next to boost of its own.
    EXPECT_FLOAT_EQ(fast->speed, 3.0f);
    EXPECT_FLOAT_EQ(fast->boost, 9.0f);
    EXPECT_EQ(fast->peer.get(), fast);  // a node id names the node's component of that type
    EXPECT_FALSE(t->GetComponent<Spinner>()->enabled());
    engine.CreateScene("Course");
    sf::Node* copy = engine.Clone(*t);
    // Being disabled is carried over to the copy, and it affects that one component, not its
    // neighbour on the same node.
    EXPECT_FALSE(copy->GetComponent<Spinner>()->isActiveAndEnabled());
    EXPECT_TRUE(copy->GetComponent<FastMover>()->isActiveAndEnabled());
}

TEST_F(TemplateTest, AssetFieldInATemplateLoadsThroughTheCache) {
    data.Write("Stages/Stage1", R"({"type": "Stage", "reward": 5})");
    sf::Node* t = resources->LoadTemplateFromString(
        R"({"components": [{"type": "Mover", "stage": "Stages/Stage1"}]})");
    ASSERT_NE(t, nullptr) << Errors();
    // The same pointer on both sides: a path in a template field and a direct load share one
    // cached record.
    EXPECT_EQ(t->GetComponent<Mover>()->stage, resources->Load<Stage>("Stages/Stage1"));
}

TEST_F(TemplateTest, OverridesSetFieldsOfTheCopysComponentsAndPointAtThisFile) {
    data.Write("Shots/Fireball", kFireball);
    data.Write("Runners/Runner", kRunner);
    // An override without a node applies to the root of the copy, and Held picks a node inside it
    // by name. Ids in an override, such as goal and runner, are those of this file and not of the
    // template, so a copy can be wired to nodes its template knows nothing about.
    sf::Node* t = resources->LoadTemplateFromString(R"({
        "children": [
            {"name": "Goal", "id": "goal"},
            {"template": "Runners/Runner", "id": "runner", "overrides": [
                {"type": "Mover", "speed": 7, "target": "goal",
                 "onArrive": [{"target": "runner", "method": "Ping"}]},
                {"node": "Held", "type": "Spinner", "axis": [0, 0, 1]}
            ]}
        ]
    })");
    ASSERT_NE(t, nullptr) << Errors();
    // The node keeps the name Runner from its template, since this file gives it an id but no
    // name.
    sf::Node* runner = t->Find("Runner");
    ASSERT_NE(runner, nullptr);
    auto* mover = runner->GetComponent<Mover>();
    EXPECT_FLOAT_EQ(mover->speed, 7.0f);
    EXPECT_EQ(mover->target.get(), t->Find("Goal"));
    EXPECT_EQ(mover->peer.get(), mover);  // what is not overridden stays as the template says
    EXPECT_EQ(runner->Find("Held")->GetComponent<Spinner>()->axis, glm::vec3(0, 0, 1));
    // Bindings add to those of the template.
    mover->onArrive.Invoke();
    // Two bindings come from the template and one from the override. Other fields are replaced by
    // an override, as speed is, but a list of bindings grows.
    EXPECT_EQ(mover->pings, 3);
    // A path below an id reaches into the copy.
    sf::Node* wired = resources->LoadTemplateFromString(R"({
        "children": [
            {"template": "Runners/Runner", "id": "runner"},
            {"name": "Coach", "components": [
                {"type": "Mover", "target": "runner/Held/Spark", "peer": "runner"}]}
        ]
    })");
    ASSERT_NE(wired, nullptr) << Errors();
    // Only the first part of runner/Held/Spark is an id of this file; the parts after it are node
    // names, followed downwards from there.
    EXPECT_EQ(wired->Find("Coach")->GetComponent<Mover>()->target.get(),
              wired->Find("Runner/Held/Spark"));
    // The id names a node, but peer holds a component, so the Mover on that node is taken.
    EXPECT_EQ(wired->Find("Coach")->GetComponent<Mover>()->peer.get(),
              wired->Find("Runner")->GetComponent<Mover>());
    // The template itself is untouched.
    const auto* original = resources->LoadTemplate("Runners/Runner")->GetComponent<Mover>();
    // Both trees above were built from copies. Had an override written into the cached template,
    // later loads of Runner would start with speed 7.
    EXPECT_FLOAT_EQ(original->speed, 4.5f);
    EXPECT_EQ(original->target.get(), resources->LoadTemplate("Runners/Runner")->Find("Eyes"));
}

// ---- Errors -----------------------------------------------------------------------------------

struct ErrorCase {
    // Also becomes the test's name once other characters are replaced by underscores, so two cases
    // must not have texts that end up the same.
    const char* what;
    const char* content;  // written as Bad/Thing.json
    const char* message;  // expected after "Bad/Thing.json: "
};

class ContentErrorTest : public ContentTest, public ::testing::WithParamInterface<ErrorCase> {};

TEST_P(ContentErrorTest, FailsNamingFileAndField) {
    const ErrorCase& c = GetParam();
    data.Write("Shots/Fireball", kFireball);
    // These two files load each other, so neither can ever be completed. The cycle case starts
    // from Loop/A and must end in an error and not in endless loading.
    data.Write("Loop/A", R"({"children": [{"template": "Loop/B"}]})");
    data.Write("Loop/B", R"({"children": [{"template": "Loop/A"}]})");
    data.Write("Bad/Thing", c.content);
    const size_t rootsBefore = engine.holdingScene().rootCount();

    EXPECT_EQ(resources->LoadTemplate("Bad/Thing"), nullptr);
    // The file name and the message are searched for as one piece, so the path of the field must
    // follow directly after the file and start at its root. Errors from nested files may be logged
    // as well without disturbing the match.
    const std::string expected = std::string("Bad/Thing.json: ") + c.message;
    EXPECT_NE(Errors().find(expected), std::string::npos)
        << "expected: " << expected << "\nlogged:\n"
        << Errors();
    // Nothing half-built is left behind (the nested template itself stays cached).
    EXPECT_LE(engine.holdingScene().rootCount(), rootsBefore + 3);
    // None of the cases names its root, and a root without a name is called after its file, so a
    // leftover from Bad/Thing would show up as Thing.
    for (const auto& root : engine.holdingScene().roots())
        EXPECT_NE(root->name(), "Thing");
}

// Positions in the expected paths count from 0, so children[1].components[1].speed is the speed of
// the second component on the second child. Nodes and components share one set of ids, which is
// why a child and a component both called a clash. For a binding the error points at target even
// when the method or its argument is wrong. Where a nested file cannot be loaded, the error
// expected here names the template key in Bad/Thing, not the place in the other file.
INSTANTIATE_TEST_SUITE_P(
    Cases, ContentErrorTest,
    ::testing::Values(
        ErrorCase{"bad json", R"({"components": [}")", "invalid JSON"},
        ErrorCase{"unknown component", R"({"components": [{"speed": 1}, {"type": "Nope"}]})",
                  "components[0]: a component needs a \"type\""},
        ErrorCase{"unknown type", R"({"components": [{"type": "Nope"}]})",
                  "components[0].type: unknown component type 'Nope'"},
        ErrorCase{"unknown field", R"({"components": [{"type": "Mover", "sped": 2}]})",
                  "components[0].sped: unknown field of Mover"},
        ErrorCase{
            "wrong type",
            R"({"children": [{}, {"components": [{"type": "Spinner"}, {"type": "Mover", "speed": "fast"}]}]})",
            "children[1].components[1].speed: expected a number, found a string"},
        ErrorCase{"vector size", R"({"position": [1, 2]})", "position: expected an array of 3"},
        ErrorCase{"vector element", R"({"scale": [1, "2", 3]})",
                  "scale: expected an array of 3 numbers"},
        ErrorCase{"missing id", R"({"components": [{"type": "Mover", "target": "ghost"}]})",
                  "components[0].target: no node or component has the id 'ghost'"},
        ErrorCase{
            "id of wrong kind",
            R"({"id": "n", "components": [{"type": "Mover", "peer": "sp"}, {"type": "Spinner", "id": "sp"}]})",
            "components[0].peer: 'sp' does not name a"},
        ErrorCase{"reference in a list",
                  R"({"components": [{"type": "Mover", "waypoints": ["x"]}]})",
                  "components[0].waypoints[0]: no node or component has the id 'x'"},
        ErrorCase{"duplicate id", R"({"id": "a", "children": [{"id": "a"}]})",
                  "children[0].id: the id 'a' is used twice"},
        ErrorCase{"duplicate component id",
                  R"({"children": [{"id": "a"}], "components": [{"type": "Spinner", "id": "a"}]})",
                  "components[0].id: the id 'a' is used twice"},
        ErrorCase{"unknown node key", R"({"nmae": "x"})", "nmae: unknown node key"},
        ErrorCase{"unknown layer", R"({"layer": "Sky"})", "layer: unknown layer 'Sky'"},
        ErrorCase{"missing template", R"({"children": [{"template": "Shots/Nope"}]})",
                  "children[0].template: cannot load template 'Shots/Nope'"},
        ErrorCase{"template cycle", R"({"children": [{"template": "Loop/A"}]})",
                  "children[0].template: cannot load template 'Loop/A'"},
        ErrorCase{
            "bad binding",
            R"({"id": "r", "components": [{"type": "Mover", "onArrive": [{"target": "r", "method": "Fly"}]}]})",
            "components[0].onArrive[0].target: 'r' has no method 'Fly'"},
        ErrorCase{
            "binding without its argument",
            R"({"id": "r", "components": [{"type": "Mover", "onArrive": [{"target": "r", "method": "Say"}]}]})",
            "components[0].onArrive[0].target: 'r' has method 'Say', which needs an \"argument\""},
        ErrorCase{
            "binding with an argument too many",
            R"({"id": "r", "components": [{"type": "Mover", "onArrive": [{"target": "r", "method": "Ping", "argument": "x"}]}]})",
            "components[0].onArrive[0].target: 'r' has method 'Ping', which takes no argument"},
        ErrorCase{"missing asset", R"({"components": [{"type": "Mover", "stage": "Stages/None"}]})",
                  "components[0].stage: cannot load Stage 'Stages/None'"},
        ErrorCase{
            "path below an id to no node",
            R"({"children": [{"id": "a"}], "components": [{"type": "Mover", "target": "a/b"}]})",
            "components[0].target: no node or component has the id 'a/b'"},
        ErrorCase{"overrides on a node of this file",
                  R"({"overrides": [{"type": "Spinner", "axis": [1, 0, 0]}]})",
                  "overrides: only a copy of a template has overrides"},
        ErrorCase{"override of a node the template lacks",
                  R"({"children": [{"template": "Shots/Fireball", "overrides": [
                      {"node": "Tail", "type": "Spinner"}]}]})",
                  "children[0].overrides[0].node: the template has no node 'Tail'"},
        ErrorCase{"override of a component the template lacks",
                  R"({"children": [{"template": "Shots/Fireball", "overrides": [
                      {"type": "Mover", "speed": 2}]}]})",
                  "children[0].overrides[0]: the template's root has no Mover"},
        ErrorCase{"unknown field of an override",
                  R"({"children": [{"template": "Shots/Fireball", "overrides": [
                      {"type": "Spinner", "axes": [1, 0, 0]}]}]})",
                  "children[0].overrides[0].axes: unknown field of Spinner"}),
    [](const auto& info) {
        // The test framework accepts only letters, digits and underscores in these names, so the
        // spaces in the texts must go. The cast is needed because isalnum is undefined for
        // negative char values.
        std::string name = info.param.what;
        for (char& ch : name)
            if (!isalnum(static_cast<unsigned char>(ch)))
                ch = '_';
        return name;
    });

// The same demand as for templates, made of data assets: the message starts at the record's own
// root, as in spawns[1].kind. An enum is refused for an unknown number just as for an unknown
// name. The last case refers to the very file being loaded, and must fail and not load itself
// without end.
TEST_F(ContentTest, DataAssetErrorsNameFileAndField) {
    struct Case {
        const char* content;
        const char* message;
    } cases[] = {
        {R"({"type": "Stage", "spawns": [{"kind": "Tank"}, {"kind": "Dragon"}]})",
         "spawns[1].kind: 'Dragon' is not a value of Kind"},
        {R"({"type": "Stage", "spawns": [{"kind": 7}]})",
         "spawns[0].kind: 7 is not a value of Kind"},
        {R"({"type": "Stage", "lanes": [1, 2.5]})", "lanes[1]: expected a whole number"},
        {R"({"type": "Stage", "hard": 1})", "hard: expected true or false, found a number"},
        {R"({"type": "Stage", "turn": [1, 2]})", "turn: expected Euler angles"},
        {R"({"type": "Stage", "spawns": [{"count": 1, "extra": 2}]})",
         "spawns[0].extra: unknown field of Spawn"},
        {R"({"type": "Spinner"})", "type: expected Stage, found Spinner"},
        {R"({"reward": 1})", "a data asset needs \"type\""},
        {R"({"type": "Stage", "next": "Bad/Thing"})", "next: cannot load Stage 'Bad/Thing'"},
    };
    for (const Case& c : cases) {
        log.Clear();
        // Each round writes over the same file, which works because a failed load leaves no record
        // in the cache that would answer for the next content.
        data.Write("Bad/Thing", c.content);
        EXPECT_EQ(resources->Load<Stage>("Bad/Thing"), nullptr) << c.content;
        EXPECT_NE(Errors().find(std::string("Bad/Thing.json: ") + c.message), std::string::npos)
            << "expected: " << c.message << "\nlogged:\n"
            << Errors();
    }
    log.Clear();
    // Nothing was written under this name, so the error has a file but no field to point at.
    EXPECT_EQ(resources->Load<Stage>("Bad/Missing"), nullptr);
    EXPECT_TRUE(log.Contains("Bad/Missing.json: file not found", sf::LogLevel::Error));
}

}  // namespace
}  // namespace sftest
