/*
 * Drives the manufacture controls of the gun-making panel, from typed numbers to a finished
 * production run. Bind finds the widgets and wires them, so it has to run before the inputs or the
 * report panel are used. The input handlers store quantity and price, clamp them, write them back
 * to the fields and redraw the cost and income from them. Text builders only read state, and the
 * Show_ methods put their result into the labels. MakeGun takes the same two numbers with the
 * current design's stats, checks them against the order and the stock, then pays and creates the
 * goods. requirement_Meet is read here to gate both the run and the report panel.
 */
#include "game/making/MakingUIHelper.h"

#include <algorithm>
#include <cmath>

#include "engine/console/Console.h"
#include "engine/format/Format.h"
#include "engine/format/Numbers.h"
#include "engine/layout/Binder.h"
#include "engine/scene/Node.h"
#include "engine/widgets/Label.h"
#include "engine/widgets/TextInput.h"
#include "game/data/TextHelper.h"
#include "game/dialogue/Talker.h"
#include "game/ledger/PlayerHelper.h"
#include "game/making/GunpartsInfoNew.h"
#include "game/making/MakingHelper.h"
#include "game/market/GoodsManager.h"
#include "game/market/MarketManager.h"

namespace gunworks {

namespace {

const std::string kManufacture =
    "/InGameCanvas/Body/BottomPanel/GunMakingPanel/Content/Page/Content/Manufacture";
// Built from kManufacture when the program starts, so it must stay below it: strings in one source
// file are initialised in the order they are defined.
const std::string kControls = kManufacture + "/Controls";
const std::string kReport = kManufacture + "/AutoReport";

// Where the stock falls short of the run.
const std::string kShort = "<#FF3B00>";
// The market's and the order's headings.
const std::string kHeading = "<#FFEF2D>";

// The entry of a text list, or empty text when the list is shorter (a language file being edited).
const std::string& EntryOf(const std::vector<std::string>& list, int i) {
    // Static because a reference to it is returned and must outlive the call.
    static const std::string none;
    return i >= 0 && static_cast<size_t>(i) < list.size() ? list[static_cast<size_t>(i)] : none;
}
const std::string& Content(int i) {
    return EntryOf(TextHelper::Instance().String_Content, i);
}
const std::string& Notice(int i) {
    return EntryOf(TextHelper::Instance().String_Notice, i);
}

std::string Amount(float v) {
    return engine::FormatMaxDecimals(v, 3);
}

// One resource of the run's cost: the amount, in red where the stock falls short; " 0" for none.
std::string CostLine(float need, float stock) {
    // Written as a negated comparison so that a NaN need also prints " 0", as zero and negative
    // needs do.
    if (!(need > 0.0f)) return " 0";
    // Stock exactly equal to the need counts as enough, matching the test in MakeGun. A need of
    // 300 with 250 in stock goes on to the red form.
    if (need <= stock) return " " + Amount(need);
    return kShort + " " + Amount(need) + "</color>";
}

const Order& CurrentOrder() {
    return MarketManager::Instance().currentOrder;
}

}  // namespace

void MakingUIHelper::Bind(engine::Binder& b) {
    quantityInput = &b.Need<engine::TextInput>(kControls + "/QuantityInput");
    priceInput = &b.Need<engine::TextInput>(kControls + "/PriceInput");
    finalCost = &b.Need<engine::Label>(kControls + "/FinalCost");
    prospectiveIncome = &b.Need<engine::Label>(kControls + "/ProspectiveIncome");
    remainOrder = &b.Need<engine::Label>(kControls + "/RemainOrder");
    affordablePrice = {&b.Need<engine::Label>(kControls + "/AffordablePriceSmall"),
                       &b.Need<engine::Label>(kControls + "/AffordablePriceLarge")};
    autoAlarm_Panel = &b.Need<engine::Node>(kReport);
    autoAlarm_Text = &b.Need<engine::Label>(kReport + "/Text");
    quick_ = &b.Need<engine::Node>(kControls + "/Quick");
    // Emptied first so that binding again leaves no pointers to earlier nodes. The rects are
    // recorded before any narrow layout changes them, because LayoutControls returns to them on
    // each call.
    wideControls_.clear();
    for (const auto& child : b.Need<engine::Node>(kControls).Children())
        wideControls_.emplace_back(child.get(), child->rect);
    // The quick buttons sit one level deeper, under Quick, and the narrow layout moves them too,
    // so their rects are recorded as well.
    for (const auto& child : quick_->Children()) wideControls_.emplace_back(child.get(), child->rect);

    for (engine::TextInput* in : {quantityInput, priceInput})
        in->contentType = engine::TextInput::ContentType::Integer;
    quantityInput->onSelect.AddListener([this] { Click_InputReset(); });
    quantityInput->onEndEdit.AddListener([this](const std::string&) { QuantityInputEnd(); });
    priceInput->onSelect.AddListener([this] { Click_InputReset_Price(); });
    priceInput->onEndEdit.AddListener([this](const std::string&) { PriceInputEnd(); });

    // Each quick button adds the number in its name after "Quick" (Plus/Minus give the sign).
    for (engine::Node* button : b.Children(kControls + "/Quick", "quick-quantity")) {
        const std::string& name = button->name;
        // The sign comes from the word and the size from the digits: QuickPlus100 gives 100, a
        // name with Minus and 10 gives -10, and Quick0 gives 0, which TextButton_QuantitySet
        // treats as a reset.
        const bool minus = name.find("Minus") != std::string::npos;
        const size_t digits = name.find_first_of("0123456789");
        const auto step = digits == std::string::npos
                              ? std::nullopt
                              : engine::ParseInt((minus ? "-" : "") + name.substr(digits));
        if (!step)
            throw engine::BindError("MakingUIHelper: quick button " + button->Path() +
                                    " needs its number in its name (QuickPlus100, Quick0)");
        // The step is copied into the handler, since the local variable is gone by the time the
        // button is clicked.
        b.Wire(button->Path(), [this, s = *step] { TextButton_QuantitySet(s); });
    }
    b.Wire(kControls + "/PriceReset", [this] { PriceInputReset(); });
    b.Wire(kControls + "/MakeButton", [this] { MakeGun(); });
    b.Wire(kReport + "/CloseButton", [this] { AutoAlarmPanelShow(false); });

    // QuantityInputEnd and PriceInputEnd take no number here either: they read whatever text the
    // field holds at that moment.
    b.Console()
        .Field("finalCost", finalCost)
        .Field("prospectiveIncome", prospectiveIncome)
        .Field("quantityInput", quantityInput)
        .Field("priceInput", priceInput)
        .Field("remainOrder", remainOrder)
        .Field("affordablePrice", affordablePrice)
        .Field("quantity", quantity)
        .Field("price", price)
        .Field("requirement_Meet", requirement_Meet)
        .Field("autoAlarm_Text", autoAlarm_Text)
        .Field("autoAlarm_Panel", autoAlarm_Panel)
        .ReadOnly("maxQuantity", [] { return maxQuantity; })
        .ReadOnly("maxPrice", [] { return maxPrice; })
        .ReadOnly("minPrice", [] { return minPrice; })
        .Operation("TextButton_QuantitySet", [this](int32_t q) { TextButton_QuantitySet(q); })
        .Operation("QuantityInputEnd", [this] { QuantityInputEnd(); })
        .Operation("PriceInputEnd", [this] { PriceInputEnd(); })
        .Operation("PriceInputReset", [this] { PriceInputReset(); })
        .Operation("Click_InputReset", [this] { Click_InputReset(); })
        .Operation("Click_InputReset_Price", [this] { Click_InputReset_Price(); })
        .Operation("TextIntCheck", [this] { TextIntCheck(); })
        .Operation("TextRESET", [this] { TextRESET(); })
        .Operation("TextIntCheck_Price", [this] { TextIntCheck_Price(); })
        .Operation("TextRESET_Price", [this] { TextRESET_Price(); })
        .Operation("Show_FinalCost", [this] { Show_FinalCost(); })
        .Operation("Show_ProspectiveIncome", [this] { Show_ProspectiveIncome(); })
        .Operation("Show_RemainOrder", [this] { Show_RemainOrder(); })
        .Operation("Show_AffordablePrice", [this] { Show_AffordablePrice(); })
        .Operation("MakeGun", [this] { MakeGun(); })
        .Operation("AutoAlarmPanelShow", [this](bool show) { AutoAlarmPanelShow(show); });
}

void MakingUIHelper::Start() {
    Show_ProspectiveIncome();
}

// ---- The layout ----

float MakingUIHelper::LayoutControls(float width) {
    // The controls' frame sits 8 in from each side and keeps 4 below.
    constexpr float kSide = 8.0f, kBelow = 4.0f, kGap = 4.0f, kButton = 88.0f, kMinButton = 64.0f;
    // Starting from the recorded rects undoes an earlier narrow layout when the page becomes wide
    // again, and keeps repeated calls from building on each other.
    for (auto& [node, rect] : wideControls_) node->rect = rect;
    // A width of 664 leaves exactly 656, which still gets the wide row and a height of 240.
    const float c = width - 2.0f * kSide;
    // The row as the layout has it needs its inputs, the quick buttons and the income beside them.
    if (wideControls_.empty() || c >= 656.0f) return 236.0f + kBelow;
    engine::Node& controls = *quick_->Parent();
    // Anchors and pivot are all zero, so x, y and size are plain offsets within the controls'
    // frame. A name that is not found is skipped.
    const auto at = [&](const char* name, float x, float y, float w, float h) {
        if (engine::Node* n = controls.Find(name)) {
            n->rect.anchorMin = n->rect.anchorMax = n->rect.pivot = {0.0f, 0.0f};
            n->rect.anchoredPosition = {x, y};
            n->rect.size = {w, h};
        }
    };
    // Four rows: the quantity with its quick buttons, the price with its reset and the manufacture
    // button, the run's cost, the order and the income, then the two fair-price lines.
    const size_t quickCount = std::max<size_t>(1, quick_->ChildCount());
    // quickCount is at least 1, so the subtraction cannot wrap around and the division for the
    // button width below cannot be by zero.
    const float quickGaps = kGap * static_cast<float>(quickCount - 1);
    // The input gets what is left once each quick button has 64. With c = 384 and four buttons
    // that is 384 - 4 - 12 - 256 = 112, and the buttons come out at 64. With five buttons only 44
    // would be left, so the lower limit of 110 wins and the buttons shrink to 50.8.
    const float input =
        std::clamp(c - kGap - quickGaps - kMinButton * static_cast<float>(quickCount), 110.0f, 150.0f);
    const float quickWidth = c - input - kGap;
    const float button = (quickWidth - quickGaps) / static_cast<float>(quickCount);
    at("QuantityInput", 0.0f, 0.0f, input, kButton);
    at("Quick", input + kGap, 0.0f, quickWidth, kButton);
    for (size_t i = 0; i < quick_->ChildCount(); ++i) {
        engine::Node& b = *quick_->Child(i);
        // Only x and width change; the vertical place and height stay as restored above.
        b.rect.anchoredPosition.x = static_cast<float>(i) * (button + kGap);
        b.rect.size.x = button;
    }
    const float resetWidth = std::min(kButton, button);
    at("PriceInput", 0.0f, kButton + kGap, input, kButton);
    at("PriceReset", input + kGap, kButton + kGap, resetWidth, kButton);
    // Two gaps, one on each side of the reset button. With c = 384 and four quick buttons, this is
    // 112 + 64 + 8 = 184, leaving 200 for the manufacture button.
    const float makeX = input + resetWidth + 2.0f * kGap;
    at("MakeButton", makeX, kButton + kGap, c - makeX, kButton);
    const float third = 2.0f * (kButton + kGap);
    const float costWidth = std::floor(c * 0.3f);
    const float orderWidth = std::floor(c * 0.36f);
    at("FinalCost", 0.0f, third, costWidth, 52.0f);
    at("RemainOrder", costWidth + kGap, third, orderWidth, 52.0f);
    // The last column takes the remainder, so rounding down the others leaves no hole at the edge.
    // For c = 384 the widths are 115, 138 and 123.
    const float incomeX = costWidth + orderWidth + 2.0f * kGap;
    at("ProspectiveIncome", incomeX, third, c - incomeX, 52.0f);
    const float fourth = third + 52.0f + kGap;
    const float smallWidth = std::floor(c * 0.62f);
    at("AffordablePriceSmall", 0.0f, fourth, smallWidth, 52.0f);
    at("AffordablePriceLarge", smallWidth + kGap, fourth, c - smallWidth - kGap, 52.0f);
    // The narrow height does not depend on the width: 240 + 52 + 4 = 296.
    return fourth + 52.0f + kBelow;
}

// ---- The inputs ----

void MakingUIHelper::TextButton_QuantitySet(int32_t q) {
    // Zero clears the field instead of showing "0". The number is set before TextRESET, which
    // redraws the cost and income from it.
    if (q == 0) {
        quantity = 0;
        TextRESET();
        return;
    }
    // The sum is made in 64 bits so a large step cannot overflow before the clamp. A quantity of
    // 50 with a step of -100 ends at 0.
    quantity = static_cast<int32_t>(std::clamp<int64_t>(int64_t{quantity} + q, 0, maxQuantity));
    TextIntCheck();
}

void MakingUIHelper::QuantityInputEnd() {
    // Text that does not parse as a number counts as 0.
    quantity = engine::ParseInt(quantityInput->Text()).value_or(0);
    TextIntCheck();
}

void MakingUIHelper::PriceInputEnd() {
    price = engine::ParseInt(priceInput->Text()).value_or(0);
    TextIntCheck_Price();
}

void MakingUIHelper::PriceInputReset() {
    price = 0;
    TextRESET_Price();
}

void MakingUIHelper::Click_InputReset() {
    // Clears only the shown text. The stored quantity, and the cost based on it, stay until the
    // edit ends.
    quantityInput->Set("", false);
}

void MakingUIHelper::Click_InputReset_Price() {
    priceInput->Set("", false);
}

void MakingUIHelper::TextIntCheck() {
    quantity = std::clamp(quantity, 0, maxQuantity);
    // Writes the clamped number back, so an entry above maxQuantity is replaced by maxQuantity in
    // the field.
    quantityInput->Set(std::to_string(quantity), false);
    Show_FinalCost();
    Show_ProspectiveIncome();
}

// Does not touch quantity itself; callers set it to 0 first.
void MakingUIHelper::TextRESET() {
    quantityInput->Set("", false);
    Show_FinalCost();
    Show_ProspectiveIncome();
}

void MakingUIHelper::TextIntCheck_Price() {
    // The lower bound is 0, not minPrice: a price below the minimum stays in the field and is
    // refused by MakeGun. The cost is not redrawn, as it does not depend on the price.
    price = std::clamp(price, 0, maxPrice);
    priceInput->Set(std::to_string(price), false);
    Show_ProspectiveIncome();
}

void MakingUIHelper::TextRESET_Price() {
    priceInput->Set("", false);
    Show_ProspectiveIncome();
}

// ---- The texts ----

std::string MakingUIHelper::FinalCostText() const {
    // Entries 10 and 11 are iron and copper per unit. At 3 and 9 per unit, a run of 100 needs 300
    // iron and 900 copper.
    const GunStats& design = MakingHelper::Instance().totalGunInfo;
    const PlayerHelper& ledger = PlayerHelper::Instance();
    const float q = static_cast<float>(quantity);
    return "<size=90%><sprite index=3></size>" + CostLine(design[10] * q, ledger.Iron()) + "\n" +
           "<size=90%><sprite index=2></size>" + CostLine(design[11] * q, ledger.Copper());
}

std::string MakingUIHelper::ProspectiveIncomeText() const {
    // Multiplied in 64 bits: 100000 guns at 50000 make 5000000000, which does not fit in 32.
    return "<size=80%><sprite index=6></size> " + std::to_string(int64_t{quantity} * price);
}

std::string MakingUIHelper::RemainOrderText() const {
    std::string s = Content(49);
    const Order& order = CurrentOrder();
    if (order.open)
        s += "\n<size=64%>" + kHeading + Content(23) + "</color> " + std::to_string(order.remainOrder);
    return s;
}

std::array<std::string, 2> MakingUIHelper::AffordablePriceTexts() const {
    // Without an open order the second text stays empty, which blanks its label, and the first
    // holds only the notice.
    std::array<std::string, 2> t;
    if (CurrentOrder().open) {
        const std::string a = std::to_string(GoodsManager::Instance().GetAffordablePrice());
        const std::string& h = Content(30);
        t[0] = "<size=79%>" + kHeading + h + "</color> " + a + "</size>\n";
        t[1] = "<size=105%>" + kHeading + h + "</color></size> " + a;
    }
    t[0] += Notice(45);
    return t;
}

std::string MakingUIHelper::AutoAlarmText() const {
    std::string s =
        "<#ffff00>[" + Content(31) + " " + Notice(43) + "]</color>\n<line-height=50%>\n<line-height=100%>";
    int counted = 0;
    const MakingHelper& making = MakingHelper::Instance();
    // The main part types, every one but the last two.
    for (int t = 0;
         t < MakingHelper::NumberOfPartsType - 2 && static_cast<size_t>(t) < making.PartsDetailList.size();
         ++t) {
        for (const auto& row : *making.PartsDetailList[static_cast<size_t>(t)]) {
            // A row is reported only while its warning label has text, so the report follows what
            // the rows currently show.
            if (!row->textWarning || row->textWarning->Text().empty()) continue;
            s += row->NoticeRequired_AutoAlarm() + "\n";
            ++counted;
        }
    }
    if (counted == 0) s += "\n" + Content(46);
    return s;
}

void MakingUIHelper::Show_FinalCost() {
    if (finalCost) finalCost->SetText(FinalCostText());
}

void MakingUIHelper::Show_ProspectiveIncome() {
    if (prospectiveIncome) prospectiveIncome->SetText(ProspectiveIncomeText());
}

void MakingUIHelper::Show_RemainOrder() {
    if (remainOrder) remainOrder->SetText(RemainOrderText());
}

void MakingUIHelper::Show_AffordablePrice() {
    const auto texts = AffordablePriceTexts();
    for (size_t i = 0; i < texts.size(); ++i)
        if (affordablePrice[i]) affordablePrice[i]->SetText(texts[i]);
    // Also refreshes the goods, so calling this does more than update the two labels.
    GoodsManager::Instance().AllGoodsRefresh();
}

// ---- The run ----

void MakingUIHelper::MakeGun() {
    // All checks come before the first change, so a refused run leaves stock, quantity and price
    // as they were.
    if (!requirement_Meet || !CurrentOrder().open) return;
    // The range is tested again because the input handlers allow 0 for both numbers.
    if (quantity < 1 || quantity > maxQuantity || price < minPrice || price > maxPrice) return;
    const GunStats& design = MakingHelper::Instance().totalGunInfo;
    const float q = static_cast<float>(quantity);
    const float needIron = design[10] * q;
    const float needCopper = design[11] * q;
    PlayerHelper& ledger = PlayerHelper::Instance();
    // The negated form also refuses a run whose need is NaN, which a plain "greater than" test
    // would let through.
    if (!(needIron <= ledger.Iron()) || !(needCopper <= ledger.Copper())) return;
    ledger.SetIron(ledger.Iron() - needIron);
    ledger.SetCopper(ledger.Copper() - needCopper);
    ledger.ResourceUIDisplay();
    GoodsManager::Instance().CreateGoods(design, price, quantity, ledger.PlayerNum, false, -1);
    // Cleared only after CreateGoods has received both numbers. TextRESET then redraws the cost
    // for a quantity of 0.
    quantity = 0;
    TextRESET();
    price = 0;
    TextRESET_Price();
    Talker& talker = Talker::Instance();
    // Exact comparison works because 11.5 has an exact float value. The dialogue moves on only
    // after a run that went through.
    if (talker.dialogueNum == 11.5f) talker.DialogueStart(12.0f, false);
}

void MakingUIHelper::AutoAlarmPanelShow(bool show) {
    if (!show) {
        autoAlarm_Panel->SetActive(false);
        return;
    }
    // Hiding works at any time, but a request to show is ignored once the design meets the
    // requirement.
    if (requirement_Meet) return;
    autoAlarm_Panel->SetActive(true);
    // The report is built when the panel opens; later changes to the parts need another call to
    // appear in it.
    autoAlarm_Text->SetText(AutoAlarmText());
}

}  // namespace gunworks
