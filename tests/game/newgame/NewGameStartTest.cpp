#include <gtest/gtest.h>

#include "engine/widgets/Widgets.h"
#include "engine/world/World.h"
#include "game/ledger/PlayerHelper.h"
#include "game/map/RandomGeneration.h"
#include "game/newgame/NewGameSetting.h"
#include "game/ui/ButtonHelper.h"
#include "game/ui/CameraHelper.h"
#include "tests/game/GameFixture.h"

namespace gunworks::testing {
namespace {

class NewGameStartTest : public GameFixture {
  protected:
    // The new-game page as a player fills it, then the start button.
    void StartGame(float mapSize, const std::string& name = "Acme", const std::string& seed = "12345") {
        FinishLoading();
        ButtonHelper::Instance().NewGamePanelShow(true);
        NewGameSetting& page = NewGameSetting::Instance();
        page.corporationName_Input->Set(name);
        page.seed_input->Set(seed);
        page.mapsize_slider->Set(mapSize);
        page.GameStartPopUp();
    }
};

// Each map size puts the layers, the headquarters and the camera's bounds where that map lies.
TEST_F(NewGameStartTest, EachMapSizePlacesLayersHeadquartersAndCameraBounds) {
    struct Case {
        float slider;
        int width;
        float origin;
        int sortingOrder;
    };
    for (const Case& c :
         {Case{0, 25, -12.5f, -312}, Case{1, 50, -25.5f, -1275}, Case{2, 75, -37.5f, -2812}}) {
        SCOPED_TRACE(c.width);
        HeadlessGame h;
        h.Boot();
        h.RunSeconds(1.1f);
        ButtonHelper::Instance().NewGamePanelShow(true);
        NewGameSetting& page = NewGameSetting::Instance();
        page.corporationName_Input->Set("Acme");
        page.mapsize_slider->Set(c.slider);
        page.GameStartPopUp();

        const RandomGeneration& map = RandomGeneration::Instance();
        ASSERT_EQ(map.width, c.width);
        engine::TileLayer* ground = h.world.Layer("Map");
        ASSERT_NE(ground, nullptr);
        EXPECT_EQ(ground->TileCount(), c.width * c.width);
        EXPECT_FLOAT_EQ(ground->origin.x, c.origin);
        for (int a = 0; a < 5; ++a) EXPECT_FALSE(h.world.Layer("MapMask" + std::to_string(a))->visible);
        ASSERT_NE(map.headquarters, nullptr);
        EXPECT_TRUE(map.headquarters->active);
        EXPECT_EQ(map.headquarters->sortingOrder, c.sortingOrder);
        // The headquarters covers exactly the reserved block.
        const engine::WorldRect hq = map.headquarters->Bounds();
        const engine::Cell lo = ground->WorldToCell(hq.min + engine::Vec2{0.5f, 0.5f});
        const engine::Cell hi = ground->WorldToCell(hq.max - engine::Vec2{0.5f, 0.5f});
        EXPECT_EQ(map.buildingMap->At(lo.x, lo.y), RandomGeneration::centerBuildNum);
        EXPECT_EQ(map.buildingMap->At(hi.x, hi.y), RandomGeneration::centerBuildNum);
        EXPECT_EQ(hi.x - lo.x, 2);
        EXPECT_FLOAT_EQ(CameraHelper::Instance().minBound.x, c.origin - CameraHelper::boundMargin);
        EXPECT_FLOAT_EQ(h.camera.halfHeight, 10.0f);
    }
}

// A second start puts every manager back to a new company before the new one is set up.
TEST_F(NewGameStartTest, StartingAgainResetsLedgerMapAndCamera) {
    StartGame(2, "First", "99");
    PlayerHelper& ledger = PlayerHelper::Instance();
    ledger.SetStone(40.0f);
    ledger.SetMoney(12.0f);
    ledger.totalMoney = 500.0f;
    g.camera.position = {7.0f, -3.0f};
    g.camera.halfHeight = 15.0f;

    ButtonHelper::Instance().MainMenuExit(false);
    ButtonHelper::Instance().NewGamePanelShow(true);
    NewGameSetting& page = NewGameSetting::Instance();
    page.corporationName_Input->Set("Second");
    page.seed_input->Set("5");
    page.GameStartPopUp();
    ASSERT_TRUE(page.newgamePopUp->ActiveSelf());
    page.GameStart(true);

    EXPECT_EQ(ledger.Stone(), 0.0f);
    EXPECT_EQ(ledger.Money(), 1000.0f);
    EXPECT_EQ(ledger.totalMoney, 0.0f);
    EXPECT_EQ(ledger.nameString, "Second");
    const RandomGeneration& map = RandomGeneration::Instance();
    EXPECT_EQ(map.seed, 5);
    EXPECT_EQ(map.width, 50);
    EXPECT_EQ(g.world.Layer("Map")->Width(), 50);
    EXPECT_EQ(g.camera.position.x, 0.0f);
    EXPECT_EQ(g.camera.halfHeight, 10.0f);
    EXPECT_FALSE(page.newgamePopUp->ActiveSelf());
    EXPECT_TRUE(ButtonHelper::Instance().InGameCanvas->ActiveSelf());
}

// The last written name comes from the settings file, which a player may edit by hand: it is offered
// only as typing it would leave it, with no space first, last or twice.
TEST_F(NewGameStartTest, TheStoredNameIsOfferedUnderTheTypingRules) {
    FinishLoading();
    struct Case {
        const char* stored;
        const char* offered;
    } cases[] = {
        {"  Acme   Arms  ", "Acme Arms"},
        {" ", ""},
        {"Acme\tArms\n", "AcmeArms"},
        {"ABCDEFGHIJKLMNOPQRSTUVWXYZ", "ABCDEFGHIJKLMNOPQRST"},
        {"ABCDEFGHIJKLMNOPQRS T", "ABCDEFGHIJKLMNOPQRST"},
        {" 무기  공방 ", "무기 공방"},
        {"Acme Arms", "Acme Arms"},
    };
    NewGameSetting& page = NewGameSetting::Instance();
    for (const Case& c : cases) {
        ASSERT_TRUE(g.settings.SetString("lastWrittenName", c.stored));
        ButtonHelper::Instance().NewGamePanelShow(true);
        EXPECT_EQ(page.corporationName_Input->Text(), c.offered) << "stored \"" << c.stored << "\"";
        ButtonHelper::Instance().NewGamePanelShow(false);
    }
}

// Instance() is the running game's manager, and a new game has fresh ones.
TEST_F(NewGameStartTest, InstancesBelongToTheRunningGame) {
    PlayerHelper* first = &PlayerHelper::Instance();
    EXPECT_EQ(first, &PlayerHelper::Instance());
    FinishLoading();
    // The start-up wrote the texts of the chosen language and the empty company's readouts.
    EXPECT_EQ(NewGameSetting::Instance().difficulty_show->Text(), " Difficulty : 100%");
    EXPECT_NE(PlayerHelper::Instance().money_text->Text().find("<sprite index=6>"), std::string::npos);
    EXPECT_FALSE(RandomGeneration::Instance().buildingMap.has_value());
}

}  // namespace
}  // namespace gunworks::testing
