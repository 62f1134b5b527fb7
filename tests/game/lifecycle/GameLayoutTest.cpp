#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <map>
#include <string>
#include <vector>

#include "engine/layout/LayoutLoader.h"
#include "engine/widgets/Label.h"
#include "engine/widgets/TextEntry.h"
#include "game/data/TextHelper.h"
#include "game/lifecycle/Game.h"
#include "tests/game/GameFixture.h"

namespace gunworks::testing {
namespace {

using GameLayoutTest = GameFixture;

// Every label below `node` that declares the text entry it shows.
void CollectTextEntries(const engine::Node& node, std::vector<const engine::Node*>& out) {
    if (node.Get<engine::TextEntry>()) out.push_back(&node);
    for (auto& c : node.Children()) CollectTextEntries(*c, out);
}

std::string Key(const engine::TextEntry& t) {
    return t.list + ":" + std::to_string(t.entry);
}

// As the files stand, before any text is read: every label that names a text entry is a label with a
// word of its own (an unread screen is never blank), the same word as every other label of that entry.
TEST(GameLayoutFilesTest, TextEntryLabelsCarryOneWordPerEntry) {
    std::map<std::string, std::vector<std::pair<std::string, std::string>>> byEntry;
    for (const std::string& file : Game::LayoutFiles()) {
        engine::Scene scene;
        engine::LayoutLoader(scene).LoadFile(std::filesystem::path(GUNWORKS_ASSET_DIR) / "layout" / file);
        std::vector<const engine::Node*> labels;
        CollectTextEntries(scene.Root(), labels);
        for (const engine::Node* n : labels) {
            const engine::Label* label = n->Get<engine::Label>();
            ASSERT_NE(label, nullptr) << file << ": " << n->Path();
            byEntry[Key(*n->Get<engine::TextEntry>())].emplace_back(file + ": " + n->Path(), label->Text());
        }
    }
    EXPECT_GT(byEntry.size(), 30u);
    for (const auto& [entry, labels] : byEntry) {
        for (const auto& [where, text] : labels) {
            EXPECT_FALSE(text.empty()) << entry << " " << where;
            EXPECT_EQ(text, labels.front().second) << entry << " " << where << " vs " << labels.front().first;
        }
    }
}

// Once the text is read, in either language, every such label of the running game shows its entry, and
// the Notice ones are the fixed labels.
TEST_F(GameLayoutTest, EveryTextEntryLabelShowsItsEntry) {
    TextHelper& text = TextHelper::Instance();
    const std::map<std::string, const std::vector<std::string>*> lists = {{"Notice", &text.String_Notice},
                                                                          {"Content", &text.String_Content}};
    for (int language : {0, 1}) {
        SCOPED_TRACE(language == 0 ? "Korean" : "English");
        g.game->platform().settings.SetInt("language", language);
        text.Text_Init();
        std::vector<const engine::Node*> labels;
        CollectTextEntries(g.game->platform().scene.Root(), labels);
        ASSERT_GT(labels.size(), 40u);
        for (const engine::Node* n : labels) {
            const engine::TextEntry& t = *n->Get<engine::TextEntry>();
            auto list = lists.find(t.list);
            ASSERT_NE(list, lists.end()) << n->Path() << ": list " << t.list << " (add it here)";
            const size_t i = static_cast<size_t>(t.entry);
            ASSERT_LT(i, list->second->size()) << n->Path();
            const engine::Label* label = n->Get<engine::Label>();
            EXPECT_EQ(label->Text(), (*list->second)[i]) << n->Path();
            if (t.list != "Notice") continue;
            ASSERT_LT(i, text.FixedTexts.size());
            const auto& copies = text.FixedTextCopies[i];
            EXPECT_TRUE(text.FixedTexts[i] == label || std::count(copies.begin(), copies.end(), label) == 1)
                << n->Path();
        }
    }
}

}  // namespace
}  // namespace gunworks::testing
