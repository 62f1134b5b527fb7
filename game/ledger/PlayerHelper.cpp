/*
 * Runs the company's ledger: amounts change through clamping setters, a resource index picks the
 * stock a price array refers to, and two text readouts show the result. Purchases and refunds walk
 * that index through Item and SetItem, so the setters' rules apply to them too. Changing an amount
 * does not redraw anything; a caller shows it afterwards with ResourceUIDisplay, which compares a
 * snapshot of the shown values and rewrites a label only when needed. Bind comes first, because it
 * finds the labels and fills the logo names the display code uses.
 */
#include "game/ledger/PlayerHelper.h"

#include <algorithm>

#include "engine/console/Console.h"
#include "engine/format/Format.h"
#include "engine/format/Numbers.h"
#include "engine/layout/Binder.h"
#include "engine/scene/Node.h"
#include "engine/text/RichText.h"
#include "engine/widgets/Image.h"
#include "engine/widgets/Label.h"
#include "game/buildings/ProductionManager.h"
#include "game/journal/JournalHelper.h"
#include "game/ledger/IntMeasuring.h"
#include "game/lifecycle/Game.h"

namespace gunworks {

// Taking more than there is leaves 0 and drops the rest: with 5 in stock, setting 5 - 8 stores 0,
// not -3. The other stocks follow the same rule.
void PlayerHelper::SetStone(float v) {
    stone = std::max(v, 0.0f);
}
void PlayerHelper::SetCoal(float v) {
    coal = std::max(v, 0.0f);
}
void PlayerHelper::SetCopper(float v) {
    copper = std::max(v, 0.0f);
}
void PlayerHelper::SetIron(float v) {
    iron = std::max(v, 0.0f);
}
void PlayerHelper::SetFood(float v) {
    food = std::max(v, 0.0f);
}
void PlayerHelper::SetResearch(float v) {
    research = std::max(v, 0.0f);
}

void PlayerHelper::SetMoney(float v) {
    // Stored before the check, so the negative amount stays in the ledger even when the journal
    // ignores the call. Exactly 0 does not end the game.
    money = v;
    if (money < 0.0f) JournalHelper::Instance().GameOver();
}

// The numbering is shared: SetItem, the price arrays, the production changes and the sprite
// numbers in the readouts all count in this order, so a change here has to be made in each of
// them.
float PlayerHelper::Item(int index) const {
    switch (index) {
        case 1:
            return coal;
        case 2:
            return copper;
        case 3:
            return iron;
        case 4:
            return food;
        case 5:
            return research;
        case 6:
            return money;
        default:
            return stone;
    }
}

void PlayerHelper::SetItem(int index, float v) {
    switch (index) {
        case 1:
            SetCoal(v);
            break;
        case 2:
            SetCopper(v);
            break;
        case 3:
            SetIron(v);
            break;
        case 4:
            SetFood(v);
            break;
        case 5:
            SetResearch(v);
            break;
        case 6:
            SetMoney(v);
            break;
        default:
            SetStone(v);
            break;
    }
}

// Having exactly the price is enough, while 49.9 does not cover 50. Money is compared even when
// its price is 0, so with money at -5 every purchase with a zero money price is refused.
bool PlayerHelper::HasResources(const Resources& res) const {
    for (int i = 0; i < NumberOfResource; ++i)
        if (Item(i) < static_cast<float>(res[i])) return false;
    return true;
}

bool PlayerHelper::PayResource(const Resources& res) {
    // All seven amounts are checked before the first is taken, so no rollback is needed. It also
    // means that paying cannot bring money below 0 and end the game.
    if (!HasResources(res)) return false;
    for (int i = 0; i < NumberOfResource; ++i) SetItem(i, Item(i) - static_cast<float>(res[i]));
    return true;
}

void PlayerHelper::RefundResource(const Resources& res) {
    // Money goes through SetMoney here as well: a refund of 10 on -30 leaves -20 and calls
    // GameOver again.
    for (int i = 0; i < NumberOfResource; ++i) SetItem(i, Item(i) + static_cast<float>(res[i]));
}

namespace {

// "(+0.5)", "<#FF4A4A>(-2)</color>", or `zero` for no change.
std::string ChangeText(float c, const char* zero) {
    // Only the plus sign is added by hand; a negative number brings its own minus.
    if (c > 0.0f) return "(+" + engine::FormatMaxDecimals(c, 2) + ")";
    if (c < 0.0f) return "<#FF4A4A>(" + engine::FormatMaxDecimals(c, 2) + ")</color>";
    return zero;
}

}  // namespace

std::string PlayerHelper::ResourceUIText(const Changes& changes) const {
    std::string text;
    // Stops before index 6, since money has its own label.
    for (int i = 0; i < 6; ++i) {
        text += "<size=105%><sprite index=" + std::to_string(i) + "></size> ";
        text += IntMeasuring::IntConversion(engine::Truncate(Item(i)));
        text += " <size=85%>";
        text += ChangeText(changes[i], "      ");
        text += "</size>  ";
        // Breaks after coal and iron give three lines of two stocks, with the population at the
        // end of the third.
        if (i == 1 || i == 3) text += "\n";
    }
    // The population colour is left open: it runs to the end of the line.
    if (currentPop >= MaxPop()) text += "<#FF4A4A>";
    text += " <sprite index=7> " + std::to_string(currentPop) + "/" + std::to_string(MaxPop());
    return text;
}

std::string PlayerHelper::MoneyUIText(float change) const {
    std::string text = "<sprite index=6> " + IntMeasuring::IntConversion(engine::Truncate(money));
    text += "\n     <size=85%>";
    text += ChangeText(change, " ");
    text += "</size>";
    return text;
}

void PlayerHelper::ResourceUIDisplay(const Changes& changes) {
    if (resource_text) {
        ResourceShown now;
        for (int i = 0; i < 6; ++i) {
            // Compared as whole numbers, as they are shown: a stock going from 12.3 to 12.7 does
            // not rebuild the text.
            now.stocks[i] = engine::Truncate(Item(i));
            now.changes[i] = changes[i];
        }
        now.pop = currentPop;
        now.maxPop = MaxPop();
        // The snapshot is empty until the first write, so the first call always fills the label.
        // Comparing the label's own text catches one that was changed elsewhere or bound anew.
        if (resourceShown_ != now || resource_text->Text() != resourceShownText_) {
            resourceShownText_ = ResourceUIText(changes);
            resourceShown_ = now;
            resource_text->SetText(resourceShownText_);
        }
    }
    // Outside the check above, so money is shown even when the resource label is not bound.
    MoneyUIDisplay(changes[6]);
}

void PlayerHelper::ResourceUIDisplay() {
    ResourceUIDisplay(ProductionManager::Instance().changes);
}

void PlayerHelper::MoneyUIDisplay(float change) {
    if (!money_text) return;
    const MoneyShown now{engine::Truncate(money), change};
    if (moneyShown_ == now && money_text->Text() == moneyShownText_) return;
    moneyShownText_ = MoneyUIText(change);
    moneyShown_ = now;
    money_text->SetText(moneyShownText_);
}

// Call it after changing nameString or PlayerNum; both are plain fields that update no widget.
void PlayerHelper::SetCorporationInfo() {
    // The name is the player's text: a rich label shows its brackets as typed, never as markup.
    for (engine::Label* label : {corporationName, corporationName_default})
        if (label) label->SetText(label->Style().rich ? engine::EscapeRichText(nameString) : nameString);
    // Restore copies PlayerNum from the save as it is, so a number with no logo is caught here and
    // the image keeps its sprite.
    if (corporateLogo && PlayerNum >= 0 && static_cast<size_t>(PlayerNum) < Logos.size())
        corporateLogo->sprite = Logos[PlayerNum];
}

void PlayerHelper::Bind(engine::Binder& b) {
    const std::string top = "/InGameCanvas/TopBar/";
    corporateLogo = &b.Need<engine::Image>(top + "CorporateLogo");
    corporationName = &b.Need<engine::Label>(top + "CorporationName");
    // Looked up with Find, so it may be null; SetCorporationInfo skips it then.
    corporationName_default = b.Find<engine::Label>(
        "/InGameCanvas/Body/BottomPanel/JournalPanel/Pages/CompanyPage/CorporationName");
    resource_text = &b.Need<engine::Label>(top + "ResourceText");
    money_text = &b.Need<engine::Label>(top + "MoneyText");
    // Cleared first so that binding again does not append a second set. The valid logo numbers are
    // 0 to 15.
    Logos.clear();
    for (int i = 0; i < 16; ++i) Logos.push_back("logo_" + std::to_string(i));

    // A developer's set goes through the ledger's rules, then shows on the readouts at once.
    auto stock = [this](float (PlayerHelper::*get)() const, void (PlayerHelper::*set)(float)) {
        // The member pointers are captured by value because the accessors outlive this call. They
        // also hold this, so the console entries must be unregistered before the manager is
        // destroyed, as Game's destructor does.
        return std::pair{[this, get] { return (this->*get)(); },
                         [this, set](float v) {
                             (this->*set)(v);
                             ResourceUIDisplay();
                         }};
    };
    auto& scope = b.Console();
    const std::pair<const char*, std::pair<float (PlayerHelper::*)() const, void (PlayerHelper::*)(float)>>
        stocks[] = {{"Stone", {&PlayerHelper::Stone, &PlayerHelper::SetStone}},
                    {"Coal", {&PlayerHelper::Coal, &PlayerHelper::SetCoal}},
                    {"Copper", {&PlayerHelper::Copper, &PlayerHelper::SetCopper}},
                    {"Iron", {&PlayerHelper::Iron, &PlayerHelper::SetIron}},
                    {"Food", {&PlayerHelper::Food, &PlayerHelper::SetFood}},
                    {"Research", {&PlayerHelper::Research, &PlayerHelper::SetResearch}},
                    {"Money", {&PlayerHelper::Money, &PlayerHelper::SetMoney}}};
    for (const auto& [name, accessors] : stocks) {
        auto [get, set] = stock(accessors.first, accessors.second);
        scope.Property(name, get, set);
    }
    // The MaxPop setter stores the part above basePop while the getter returns the total: setting
    // 5 reads back 15. These entries do not redraw the readout.
    scope
        .Property(
            "MaxPop", [this] { return MaxPop(); }, [this](int32_t v) { SetMaxPop(v); })
        .Property(
            "CurrentPop", [this] { return CurrentPop(); }, [this](int32_t v) { SetCurrentPop(v); })
        .ReadOnly("NumberOfResource", [] { return NumberOfResource; })
        .ReadOnly("basePop", [] { return basePop; })
        .ReadOnly("SupportFund", [] { return SupportFund; })
        .Field("totalMoney", totalMoney)
        .Field("corporateLogo", corporateLogo)
        .Field("corporationName", corporationName)
        .Field("corporationName_default", corporationName_default)
        .Field("resource_text", resource_text)
        .Field("money_text", money_text)
        .Field("Logos", Logos)
        .Field("PlayerNum", PlayerNum)
        .Field("nameString", nameString)
        .Operation("ResourceUIDisplay", [this] { ResourceUIDisplay(); })
        .Operation("SetCorporationInfo", [this] { SetCorporationInfo(); })
        .Operation("PossiblePop", [this](int32_t need) { return PossiblePop(need); })
        .Operation("Item", [this](int32_t index) { return Item(index); })
        .Operation("SetItem", [this](int32_t index, float v) {
            // Redraws explicitly because SetItem changes only the ledger.
            SetItem(index, v);
            ResourceUIDisplay();
        });
}

}  // namespace gunworks
