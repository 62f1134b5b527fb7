#include <gtest/gtest.h>

#include <functional>
#include <map>
#include <string>

#include "engine/scene/Node.h"
#include "engine/widgets/Dropdown.h"
#include "engine/widgets/Label.h"
#include "engine/widgets/Typewriter.h"
#include "game/dialogue/Talker.h"
#include "game/events/EventManager.h"
#include "game/market/GoodsEntity.h"
#include "game/market/GoodsManager.h"
#include "game/market/MarketManager.h"
#include "game/ui/ButtonHelper.h"
#include "game/ui/SettingHelper.h"
#include "tests/game/HeadlessGame.h"

namespace gunworks::testing {
namespace {

// Every text of the scene by node path: labels, and the options of drop-downs. Siblings of one
// name (list entries) are told apart by their place.
std::map<std::string, std::string> SceneTexts(const engine::Node& root) {
    std::map<std::string, std::string> out;
    std::function<void(const engine::Node&, const std::string&)> walk = [&](const engine::Node& n,
                                                                            const std::string& path) {
        if (const auto* l = n.Get<engine::Label>()) out[path] = l->Text();
        if (const auto* d = n.Get<engine::Dropdown>()) {
            std::string all;
            for (const std::string& o : d->options) all += o + "|";
            out[path + "#options"] = all;
        }
        std::map<std::string, int> seen;
        for (const auto& c : n.Children()) {
            const int k = seen[c->name]++;
            walk(*c, path + "/" + c->name + (k ? "[" + std::to_string(k) + "]" : ""));
        }
    };
    walk(root, "");
    return out;
}

// The same play in both games: a company with an open order, the rivals' goods on the market and
// one of them in the detail, an event on screen and a dialogue half typed.
void Play(HeadlessGame& g) {
    g.RunSeconds(1.1f);
    g.StartNewGame();
    g.RunFrames(2);
    MarketManager::Instance().timer_Order = MarketManager::OrderCycle_First - 0.05f;
    // The rivals bring their goods with the first purchase step.
    g.RunSeconds(31.0f);
    ButtonHelper::Instance().ShowPanel(2);
    GoodsManager& goods = GoodsManager::Instance();
    ASSERT_FALSE(goods.Entities().empty());
    goods.GoodsButton_Click(&goods.Entities().front()->node());
    ButtonHelper::Instance().ShowPanel(0);
    EventManager::Instance().OpenEventPanel(3);
    // A story dialogue: the tutorial ones do not run with the tutorial off.
    Talker::Instance().DialogueStart(18.0f, false);
    g.RunSeconds(0.3f);
    ASSERT_TRUE(Talker::Instance().DialogueShown());
    ASSERT_TRUE(Talker::Instance().dialogueTyper->IsRevealing());
}

// Switching the language must leave every text as a game started in that language shows it: a
// text the switch forgets keeps the old language and differs here.
TEST(LanguageSwitch, EveryTextReadsAsInAGameStartedInTheNewLanguage) {
    for (int to : {0, 1}) {
        std::map<std::string, std::string> after, expected;
        {
            HeadlessGame switched;
            switched.settings.SetInt("language", 1 - to);
            switched.Boot();
            Play(switched);
            ASSERT_TRUE(MarketManager::Instance().currentOrder.open);
            SettingHelper::Instance().SetLanguage(to);
            after = SceneTexts(switched.scene.Root());
        }
        {
            HeadlessGame fresh;
            fresh.settings.SetInt("language", to);
            fresh.Boot();
            Play(fresh);
            expected = SceneTexts(fresh.scene.Root());
        }

        ASSERT_EQ(after.size(), expected.size());
        for (const auto& [path, text] : expected) {
            // A label the fresh game never wrote (a hidden one) may hold text after the switch.
            if (text.empty()) continue;
            // A notice is a message of its moment: it stays as it was posted and fades.
            if (path.find("/NoticePanel/") != std::string::npos) continue;
            auto it = after.find(path);
            ASSERT_NE(it, after.end()) << path;
            EXPECT_EQ(it->second, text) << "language " << to << ": " << path;
        }
    }
}

}  // namespace
}  // namespace gunworks::testing
