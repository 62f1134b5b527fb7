/*
 * Shows one floating help text for the card being held and keeps it current until it closes. Bind
 * gives the cards found by CardNode press listeners that carry only a kind and an index, so the
 * node is looked up again at each use instead of being stored. Opening composes the text, records
 * the pair and places the bubble; after that Update either hides it or recomposes it through
 * Refresh. The recorded pair is the state these steps share: it must be set before Place runs, and
 * hiding resets it to -1.
 */
#include "game/help/HelpBubbleHelper.h"

#include <algorithm>
#include <cmath>

#include "engine/console/Console.h"
#include "engine/input/Input.h"
#include "engine/layout/Binder.h"
#include "engine/scene/Node.h"
#include "engine/widgets/Label.h"
#include "engine/widgets/Widget.h"
#include "game/buildings/BuildHelper.h"
#include "game/lifecycle/Game.h"
#include "game/making/MakingHelper.h"
#include "game/policies/PolicyManager.h"
#include "game/research/ResearchHelper.h"

namespace gunworks {

namespace {
const std::string kBubble = "/InGameCanvas/HelpBubble";
}  // namespace

void HelpBubbleHelper::Bind(engine::Binder& b) {
    bubble = &b.Need<engine::Node>(kBubble);
    bubbleText = &b.Need<engine::Label>(kBubble + "/Text");
    bubble->SetActive(false);
    helpKind = helpIndex = -1;
    heldByFinger = false;
    shownText.clear();
    shownCount = 0;

    // Every card of every kind: build cards, both research pages, the part rows, the policy cards and
    // the policy slots.
    constexpr int32_t kFirst[kHelpCardKinds] = {0, 0, 0, 0, 1, 0};
    for (int32_t kind = 0; kind < kHelpCardKinds; ++kind) {
        // The first index without a node ends a kind, so the start must itself be valid: policy
        // cards count from 1, and starting them at 0 would end the loop before any card was
        // reached.
        for (int32_t index = kFirst[kind];; ++index) {
            engine::Node* card = CardNode(kind, index);
            if (!card) break;
            auto* area = card->Get<engine::LongPressArea>();
            if (!area) area = &card->Add<engine::LongPressArea>();
            // Clearing first keeps a repeated Bind on the same node from stacking listeners, which
            // would open the bubble and raise shownCount twice per press. It also drops listeners
            // that anything else added to this area.
            area->onLongPress.RemoveAllListeners();
            area->onLongPressEnd.RemoveAllListeners();
            area->onLongPress.AddListener(
                [this, kind, index](const engine::PointerEvent&) { Open(kind, index, true); });
            area->onLongPressEnd.AddListener([this](const engine::PointerEvent&) { Hide(); });
        }
    }

    b.Console()
        .Field("bubble", bubble)
        .Field("bubbleText", bubbleText)
        .Field("helpKind", helpKind)
        .Field("helpIndex", helpIndex)
        .Field("heldByFinger", heldByFinger)
        .Field("shownText", shownText)
        .Field("shownCount", shownCount)
        .ReadOnly("Shown", [this] { return Shown(); })
        .ReadOnly("bubble.x", [this] { return static_cast<double>(bubble->ScreenRect().x); })
        .ReadOnly("bubble.y", [this] { return static_cast<double>(bubble->ScreenRect().y); })
        .ReadOnly("bubble.right",
                  [this] {
                      const engine::Rect r = bubble->ScreenRect();
                      return static_cast<double>(r.x + r.w);
                  })
        .ReadOnly("bubble.bottom",
                  [this] {
                      const engine::Rect r = bubble->ScreenRect();
                      return static_cast<double>(r.y + r.h);
                  })
        .Operation("ShowHelp", [this](int32_t kind, int32_t index) { return ShowHelp(kind, index); })
        .Operation("HelpText",
                   [](int32_t kind, int32_t index) {
                       // The range check comes before the cast, so a console call with an unknown
                       // kind gets an empty string.
                       return kind >= 0 && kind < kHelpCardKinds
                                  ? HelpText(static_cast<HelpCard>(kind), index)
                                  : std::string();
                   })
        .Operation("Hide", [this] { Hide(); })
        .Operation("Refresh", [this] { Refresh(); });
}

// Turns a pair into its node from the managers' current lists. A negative index, one past the end
// or an unknown kind gives nullptr, which Bind uses as its stop and Update as a reason to close.
engine::Node* HelpBubbleHelper::CardNode(int32_t kind, int32_t index) const {
    if (index < 0) return nullptr;
    const auto at = static_cast<size_t>(index);
    switch (static_cast<HelpCard>(kind)) {
        case HelpCard::Building: {
            const auto& labels = BuildHelper::Instance().content_text;
            return at < labels.size() && labels[at] ? labels[at]->node().Parent() : nullptr;
        }
        case HelpCard::Research: {
            const auto& list = ResearchHelper::Instance().productionResearch;
            return at < list.size() ? list[at].card : nullptr;
        }
        case HelpCard::GunResearch: {
            const auto& list = ResearchHelper::Instance().firearmResearch;
            return at < list.size() ? list[at].card : nullptr;
        }
        case HelpCard::Part: {
            const auto& rows = MakingHelper::Instance().gunpartsInfos;
            return at < rows.size() && rows[at] ? rows[at]->row : nullptr;
        }
        case HelpCard::Policy: {
            const auto& cards = PolicyManager::Instance().policyObjects;
            // Index 1 is cards[0]; with five cards, index 5 is cards[4], while 0 and 6 give
            // nullptr.
            return index >= 1 && at <= cards.size() ? cards[at - 1].node : nullptr;
        }
        case HelpCard::PolicySlot: {
            const auto& slots = PolicyManager::Instance().policySlots;
            return at < slots.size() ? slots[at].node : nullptr;
        }
    }
    return nullptr;
}

bool HelpBubbleHelper::ShowHelp(int32_t kind, int32_t index) {
    const engine::Node* card = CardNode(kind, index);
    if (!card || !card->ActiveInHierarchy()) return false;
    Open(kind, index, false);
    // Open returns silently when the text is empty and leaves an earlier bubble standing, so being
    // shown is not enough: the open pair must also be the one asked for.
    return Shown() && helpKind == kind && helpIndex == index;
}

void HelpBubbleHelper::Open(int32_t kind, int32_t index, bool byFinger) {
    if (!bubble || !bubbleText) return;
    // An empty policy slot has nothing to explain.
    std::string text = HelpText(static_cast<HelpCard>(kind), index);
    if (text.empty()) return;
    helpKind = kind;
    helpIndex = index;
    heldByFinger = byFinger;
    ++shownCount;
    shownText = std::move(text);
    bubbleText->SetText(shownText);
    bubble->SetActive(true);
    Place();
}

void HelpBubbleHelper::Hide() {
    if (bubble) bubble->SetActive(false);
    helpKind = helpIndex = -1;
    heldByFinger = false;
}

bool HelpBubbleHelper::Shown() const {
    // This reads the bubble's own flag, so it can be true while a parent is inactive.
    return bubble && bubble->ActiveSelf();
}

void HelpBubbleHelper::Refresh() {
    if (!Shown() || !bubbleText) return;
    std::string text = HelpText(static_cast<HelpCard>(helpKind), helpIndex);
    // The slot was emptied under the finger.
    if (text.empty()) {
        Hide();
        return;
    }
    // Update gets here every frame the bubble stays open, so unchanged text skips the measuring.
    // The position is therefore worked out again only when the text changes.
    if (text == shownText) return;
    shownText = std::move(text);
    bubbleText->SetText(shownText);
    Place();
}

void HelpBubbleHelper::Update(float) {
    if (!Shown()) return;
    const engine::InputState& input = platform().input;
    bool touched = false;
    // Only touches that have just begun count; the finger already holding the card must not close
    // its own bubble.
    for (const engine::Touch& t : input.Touches()) touched = touched || t.began;
    const engine::Node* card = CardNode(helpKind, helpIndex);
    // A tap anywhere closes it, as does a card that left the screen (its panel closed under the
    // finger) or a holding finger that is gone without its release reaching the card.
    if (touched || !card || !card->ActiveInHierarchy() || (heldByFinger && input.Touches().empty())) {
        Hide();
        return;
    }
    // The figures change as the company does (a price turns affordable, a building is added).
    Refresh();
}

// Needs a non-null bubble, which Open and Refresh ensure before calling Place. The result is the
// overlap of parent and safe area: a parent from 0 to 1000 and a safe area from 50 to 1100 give 50
// to 1000. Without any overlap the parent's whole area is kept.
engine::Rect HelpBubbleHelper::Bounds() const {
    engine::Rect area = bubble->Parent() ? bubble->Parent()->ScreenRect() : engine::Rect{};
    if (platform().safeArea) {
        const engine::Rect safe = platform().safeArea().safe;
        const float top = std::max(area.y, safe.y);
        const float bottom = std::min(area.y + area.h, safe.y + safe.h);
        const float left = std::max(area.x, safe.x);
        const float right = std::min(area.x + area.w, safe.x + safe.w);
        if (bottom > top && right > left) area = {left, top, right - left, bottom - top};
    }
    return area;
}

void HelpBubbleHelper::Place() {
    const engine::Rect bounds = Bounds();
    const engine::Node* card = CardNode(helpKind, helpIndex);
    // Without a card, an empty rectangle at the top centre stands in; the bubble then has no room
    // above and lands kGap below the top edge.
    const engine::Rect near =
        card ? card->ScreenRect() : engine::Rect{bounds.x + bounds.w * 0.5f, bounds.y, 0, 0};

    // As wide as the text needs up to a phone's comfortable line, then as tall as it wraps.
    const float roomW = std::max(1.0f, bounds.w - 2.0f * (kGap + kPadX));
    const float maxW = std::min(kMaxTextWidth, roomW);
    engine::Node& textNode = bubbleText->node();
    textNode.rect.anchorMin = textNode.rect.anchorMax = textNode.rect.pivot = {0.0f, 0.0f};
    textNode.rect.anchoredPosition = {kPadX, kPadY};
    // The order matters: the widest allowed width is set before the text is measured, then the
    // width is narrowed, and only then is the height read, since wrapping depends on the width.
    // The height of 10 is a placeholder.
    textNode.rect.size = {maxW, 10.0f};
    const float textW = std::min(maxW, std::ceil(bubbleText->PreferredWidth()) + 2.0f);
    textNode.rect.size.x = textW;
    const float textH = std::ceil(bubbleText->PreferredHeight()) + 2.0f;
    textNode.rect.size.y = textH;
    const engine::Vec2 size{textW + 2.0f * kPadX, textH + 2.0f * kPadY};

    // Centred on the card; above it (the finger and hand are below), else below, else at the top.
    const float left = bounds.x + kGap, right = bounds.x + bounds.w - kGap;
    const float top = bounds.y + kGap, bottom = bounds.y + bounds.h - kGap;
    float x = near.x + near.w * 0.5f - size.x * 0.5f;
    // The inner max keeps the upper limit from falling below the lower one, which std::clamp does
    // not allow.
    x = std::clamp(x, left, std::max(left, right - size.x));
    // With bounds from 0 to 1000 and a bubble 80 high, a card at y 200 puts it at 108. A card at y
    // 50, 100 high, would give -42, so it goes below, at 162. If that overran the bottom limit it
    // would be pulled up, over the card if need be, but never past the top limit.
    float y = near.y - kGap - size.y;
    if (y < top) y = near.y + near.h + kGap;
    if (y + size.y > bottom) y = std::max(top, bottom - size.y);

    // x and y are screen positions while anchoredPosition counts from the parent's corner, so the
    // parent's origin is subtracted: x 300 in a parent at 40 becomes 260. The origin of Bounds
    // would not do, as the safe area may have moved it.
    const engine::Rect parent = bubble->Parent() ? bubble->Parent()->ScreenRect() : engine::Rect{};
    bubble->rect.anchorMin = bubble->rect.anchorMax = bubble->rect.pivot = {0.0f, 0.0f};
    bubble->rect.anchoredPosition = {x - parent.x, y - parent.y};
    bubble->rect.size = size;
}

}  // namespace gunworks
