/*
 * Pushes sets of panels onto a flow stack and pops them again, checking order, copying, refused
 * pushes and use as a loaded asset. A set goes in by pointer and is copied, and a pop gives an
 * optional result that is empty when nothing is left.
 */
#include <gtest/gtest.h>

#include "platform/core/Engine.h"
#include "platform/core/Log.h"
#include "platform/resources/Resources.h"
#include "platform/resources/TypeRegistry.h"
#include "ui/framework/UIFlowStack.h"
#include "ui/framework/UIFrameworkTypes.h"

namespace {

using Brindle::UI::UIBase;
using Brindle::UI::UIFlowStack;
using Panels = UIFlowStack::Panels;

class FlowStack : public ::testing::Test {
protected:
    UIBase* MakePanel(const char* name) { return engine.CreateNode(name)->AddComponent<UIBase>(); }
    sf::Engine engine;
    // Members are initialised in the order they are declared, so the engine has to stand above the
    // panels it creates.
    UIBase* lobby = MakePanel("Lobby");
    UIBase* shop = MakePanel("Shop");
    UIBase* info = MakePanel("Info");
    UIBase* options = MakePanel("Options");
};

TEST_F(FlowStack, SetsComeBackLastInFirstOutAndOverlapsAreRefused) {
    UIFlowStack stack;
    // The inner container does not exist until a first push; after a clear it exists but is empty.
    EXPECT_EQ(stack.flowStack(), nullptr);
    EXPECT_FALSE(stack.Pop());  // never used

    Panels first{lobby};
    stack.Push(&first);
    Panels second{shop, info};
    stack.Push(&second);
    second.push_back(options);  // the stack keeps its own copy
    const Panels overlapping{options, info};
    // One shared panel is enough to refuse the whole set, so options is not added either.
    stack.Push(&overlapping);  // shares the info panel: ignored
    ASSERT_EQ(stack.flowStack()->size(), 2u);

    const auto top = stack.Pop();
    ASSERT_TRUE(top);
    ASSERT_EQ(top->size(), 2u);
    EXPECT_EQ((*top)[0].get(), shop);
    EXPECT_EQ((*top)[1].get(), info);
    stack.Push(&overlapping);  // no longer overlaps
    EXPECT_EQ(stack.flowStack()->size(), 2u);
    stack.Clear();
    EXPECT_FALSE(stack.Pop());  // empty

    sf::LogCapture log;
    // A null set is logged as an error and adds no entry.
    stack.Push(nullptr);
    EXPECT_TRUE(log.Contains("Null param !!", sf::LogLevel::Error));
    EXPECT_TRUE(stack.flowStack()->empty());
}

TEST_F(FlowStack, TheLoadedAssetIsSharedAndUsable) {
    sf::TypeRegistry registry;
    Brindle::UI::RegisterUIFrameworkTypes(registry);
    auto& resources = engine.AddSystem<sf::Resources>(engine, sf::DataFolder(), registry);
    const sf::AssetRef<UIFlowStack> asset =
        resources.LoadFromString<UIFlowStack>(R"({"type": "UIFlowStack"})");
    ASSERT_TRUE(asset);
    const Panels set{lobby};
    asset->Push(&set);
    EXPECT_EQ(asset->Pop()->front().get(), lobby);
}

}  // namespace
