#pragma once
#include <array>
#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include "game/lifecycle/Manager.h"

namespace engine {
class Image;
class Label;
}  // namespace engine

namespace gunworks {

// The player company's stocks, money, population and identity, and the two readouts at the top of
// the screen. Every purchase goes through HasResources / PayResource.
class PlayerHelper : public Manager<PlayerHelper> {
  public:
    static constexpr int NumberOfResource = 7;
    static constexpr int basePop = 10;
    static constexpr float SupportFund = 1000.0f;

    using Resources = std::array<int32_t, NumberOfResource>;
    using Changes = std::array<float, NumberOfResource>;

    // Finds the readouts, name and logo in the layouts, fills Logos, registers with the console.
    void Bind(engine::Binder& b) override;

    float Stone() const { return stone; }
    float Coal() const { return coal; }
    float Copper() const { return copper; }
    float Iron() const { return iron; }
    float Food() const { return food; }
    float Research() const { return research; }
    // Stocks never go below 0 through the ledger.
    void SetStone(float v);
    void SetCoal(float v);
    void SetCopper(float v);
    void SetIron(float v);
    void SetFood(float v);
    void SetResearch(float v);

    float Money() const { return money; }
    // Money may go below 0; that ends the game (the journal ignores it while loading, paused or over).
    void SetMoney(float v);

    // By resource index; 6 is money, and 0 and every index outside 1..6 address stone.
    float Item(int index) const;
    void SetItem(int index, float v);

    int32_t MaxPop() const { return maxPop + basePop; }
    void SetMaxPop(int32_t v) { maxPop = v < 0 ? 0 : v; }
    int32_t CurrentPop() const { return currentPop; }
    void SetCurrentPop(int32_t v) { currentPop = v < 0 ? 0 : v; }

    bool HasResources(const Resources& res) const;
    // Refused whole (false, nothing changed) when any stock falls short.
    bool PayResource(const Resources& res);
    void RefundResource(const Resources& res);
    bool PossiblePop(int32_t need) const { return MaxPop() >= currentPop + need; }

    // The readout texts, from the last production tick's per-second changes.
    std::string ResourceUIText(const Changes& changes) const;
    std::string MoneyUIText(float change) const;
    // Writes both readouts into their labels (those that are bound).
    void ResourceUIDisplay(const Changes& changes);
    // The same with the last production tick's changes (all 0 while production has none).
    void ResourceUIDisplay();
    // The name into both name labels and Logos[PlayerNum] into the logo image.
    void SetCorporationInfo();

    float totalMoney = 0.0f;

    // Widgets, bound from the layout by the game.
    engine::Image* corporateLogo = nullptr;
    engine::Label* corporationName = nullptr;
    engine::Label* corporationName_default = nullptr;
    engine::Label* resource_text = nullptr;
    engine::Label* money_text = nullptr;
    // Sprite names of the selectable logos; index = logo number.
    std::vector<std::string> Logos;
    int32_t PlayerNum = 0;
    std::string nameString;

  private:
    void MoneyUIDisplay(float change);

    // What each readout shows, as last written: the values its text is made from, and the text. A
    // readout is made again only when one of them changed or its label shows something else.
    struct ResourceShown {
        std::array<int32_t, 6> stocks{};
        std::array<float, 6> changes{};
        int32_t pop = 0, maxPop = 0;
        bool operator==(const ResourceShown&) const = default;
    };
    struct MoneyShown {
        int32_t money = 0;
        float change = 0.0f;
        bool operator==(const MoneyShown&) const = default;
    };
    std::optional<ResourceShown> resourceShown_;
    std::optional<MoneyShown> moneyShown_;
    std::string resourceShownText_, moneyShownText_;

    float stone = 0.0f;
    float coal = 0.0f;
    float copper = 0.0f;
    float iron = 0.0f;
    float food = 0.0f;
    float research = 0.0f;
    float money = 0.0f;
    int32_t maxPop = 0;
    int32_t currentPop = 0;
};

}  // namespace gunworks
