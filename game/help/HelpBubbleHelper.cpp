#include "game/help/HelpBubbleHelper.h"

#include <algorithm>
#include <cmath>

#include "engine/console/Console.h"
#include "engine/layout/Binder.h"
#include "engine/scene/Node.h"
#include "engine/text/FontMetrics.h"
#include "engine/text/RichText.h"
#include "engine/widgets/Image.h"
#include "engine/widgets/Label.h"
#include "engine/widgets/Widget.h"

namespace gunworks {

namespace {
const std::string kBubble = "/InGameCanvas/HelpBubble";
// Room between the card and the bubble, and between the bubble and the screen's edge.
constexpr float kGap = 12.0f;
constexpr float kPadX = 16.0f;
constexpr float kPadY = 12.0f;
}  // namespace

void HelpBubbleHelper::Bind(engine::Binder& b) {
    bubble = &b.Need<engine::Node>(kBubble);
    bubbleText = &b.Need<engine::Label>(kBubble + "/Text");
    bubble->SetActive(false);
    shownText.clear();
    shownCount = 0;
    b.Console()
        .Field("bubble", bubble)
        .Field("bubbleText", bubbleText)
        .Field("shownText", shownText)
        .Field("shownCount", shownCount)
        .ReadOnly("Shown", [this] { return Shown(); })
        .Operation("Hide", [this] { Hide(); });
}

void HelpBubbleHelper::Attach(engine::Node& card, std::function<std::string()> compose) {
    auto* area = card.Get<engine::LongPressArea>();
    if (!area) area = &card.Add<engine::LongPressArea>();
    area->onLongPress.RemoveAllListeners();
    area->onLongPressEnd.RemoveAllListeners();
    area->onLongPress.AddListener([this, &card, compose = std::move(compose)](const engine::PointerEvent&) {
        Show(compose(), card.ScreenRect());
    });
    area->onLongPressEnd.AddListener([this](const engine::PointerEvent&) { Hide(); });
}

void HelpBubbleHelper::Show(const std::string& text, engine::Rect near) {
    if (!bubble || !bubbleText) return;
    shownText = text;
    ++shownCount;
    bubbleText->SetText(text);
    const engine::Rect parent = bubble->Parent() ? bubble->Parent()->ScreenRect() : engine::Rect{};
    // As wide as the text needs, up to most of a phone's width; then as tall as it wraps.
    const float maxTextWidth = std::max(120.0f, std::min(560.0f, parent.w - 2.0f * (kGap + kPadX)));
    engine::TextStyle style = bubbleText->Style();
    const engine::FontMetrics& metrics = engine::DefaultFontMetrics();
    engine::TextStyle oneLine = style;
    oneLine.wrap = false;
    float textW = std::ceil(engine::LayoutText(text, oneLine, {0.0f, 0.0f}, metrics).size.x) + 4.0f;
    textW = std::clamp(textW, 120.0f, maxTextWidth);
    const float textH = std::ceil(engine::LayoutText(text, style, {textW, 0.0f}, metrics).size.y) + 4.0f;
    const engine::Vec2 size{textW + 2.0f * kPadX, textH + 2.0f * kPadY};
    bubbleText->node().rect.size = {textW, textH};
    bubbleText->node().rect.anchoredPosition = {kPadX, kPadY};
    bubble->rect.size = size;

    // Centred over the card, below it when there is room, else above it, else at the top; always
    // inside the screen.
    float x = near.x + near.w * 0.5f - size.x * 0.5f;
    x = std::clamp(x, parent.x + kGap, std::max(parent.x + kGap, parent.x + parent.w - kGap - size.x));
    float y = near.y + near.h + kGap;
    if (y + size.y > parent.y + parent.h - kGap) y = near.y - kGap - size.y;
    if (y < parent.y + kGap) y = parent.y + kGap;
    bubble->rect.anchorMin = bubble->rect.anchorMax = {0.0f, 0.0f};
    bubble->rect.pivot = {0.0f, 0.0f};
    bubble->rect.anchoredPosition = {x - parent.x, y - parent.y};
    bubble->SetActive(true);
}

void HelpBubbleHelper::Hide() {
    if (bubble) bubble->SetActive(false);
}

bool HelpBubbleHelper::Shown() const {
    return bubble && bubble->ActiveSelf();
}

}  // namespace gunworks
