/*
 * Runs the gun design panel: it turns the grades chosen on the part rows into the gun's stats,
 * summary text and preview picture, and lays the page out for the width it gets. Bind builds the
 * rows and remembers the wide rects; GetGunInfo then collects the researched choices, passes them
 * through ComputeGunInfo and refreshes summary, picture and drop-down marks. A change that may
 * move widgets sets layoutDirty_, which LayoutPage picks up from Update or DetailUISet while the
 * page is open. AfterSaveLoad_ValueSet loads the value tables, so it has to run before the totals
 * mean anything.
 */
#include "game/making/MakingHelper.h"

#include <algorithm>
#include <cmath>

#include "engine/console/Console.h"
#include "engine/format/Format.h"
#include "engine/layout/Binder.h"
#include "engine/scene/Node.h"
#include "engine/widgets/Dropdown.h"
#include "engine/widgets/Image.h"
#include "engine/widgets/Label.h"
#include "engine/widgets/ScrollView.h"
#include "engine/widgets/Slider.h"
#include "game/data/TextHelper.h"
#include "game/data/XmlHelper.h"
#include "game/dialogue/Talker.h"
#include "game/making/MakingUIHelper.h"
#include "game/market/GoodsManager.h"
#include "game/market/MarketManager.h"
#include "game/newgame/NewGameSetting.h"
#include "game/policies/PolicyManager.h"
#include "game/research/ResearchHelper.h"

namespace gunworks {

namespace {

// The three paths are built from one another at start-up, in the order written here, so a path has
// to stay below the one it extends.
const std::string kPage = "/InGameCanvas/Body/BottomPanel/GunMakingPanel/Content/Page";
const std::string kDesign = kPage + "/Content/Design";
const std::string kPartsList = kDesign + "/PartsList";

// The preview image of each part type, by type.
constexpr const char* kPictureImages[MakingHelper::NumberOfPartsType] = {
    "Receiver", "Barrel", "Butt", "Magazine", "Optics", "Grip", "Muzzle", "Auxiliary"};
// Base size of each type's picture; receivers and barrels change theirs with the part.
constexpr engine::Vec2 kBaseSize[MakingHelper::NumberOfPartsType] = {{80, 40}, {80, 27}, {56, 34}, {26, 44},
                                                                     {44, 22}, {20, 34}, {26, 16}, {40, 18}};

// Gives a blank for an index outside the list, so a text list that is short or not yet loaded
// leaves a gap in the panel instead of reading past the end. The result refers into the list and
// is good only until the list changes.
const std::string& EntryOf(const std::vector<std::string>& list, int i) {
    static const std::string none;
    return i >= 0 && static_cast<size_t>(i) < list.size() ? list[static_cast<size_t>(i)] : none;
}

// Up to four decimals, for the stat values in the summary.
std::string Number4(float v) {
    return engine::FormatMaxDecimals(v, 4);
}

// Puts a node at a rect measured from its parent's top-left corner.
void PlaceAt(engine::Node& n, float x, float y, float w, float h) {
    // With both anchors and the pivot on the same corner, the position is a plain offset from that
    // corner and the size is absolute, whatever the parent measures.
    n.rect.anchorMin = n.rect.anchorMax = n.rect.pivot = {0.0f, 0.0f};
    n.rect.anchoredPosition = {x, y};
    n.rect.size = {w, h};
}

// Puts a node stretched across its parent, `left` and `right` in from its edges, at a height.
void PlaceAcross(engine::Node& n, float left, float right, float y, float h) {
    // The horizontal anchors lie on opposite edges, so the width follows the parent, while the
    // vertical ones coincide, so y and height are set outright. Only the x part of the offsets is
    // written, which leaves the vertical placement to the last two lines.
    n.rect.anchorMin = {0.0f, 0.0f};
    n.rect.anchorMax = {1.0f, 0.0f};
    n.rect.pivot = {0.5f, 0.0f};
    n.rect.offsetMin.x = -left;
    n.rect.offsetMax.x = -right;
    n.rect.anchoredPosition.y = y;
    n.rect.size.y = h;
}

}  // namespace

// Each part owns three consecutive table rows, one per grade, so part 7 starts at row 21. The
// search runs from the last type down and takes the first whose starting row is not above that,
// which requires the starts in PartsStartLength to rise with the type. A number below every start
// falls back to type 0.
int MakingHelper::PartTypeOf(int gunpartsNum) {
    const int row = gunpartsNum * 3;
    for (int t = NumberOfPartsType - 1; t >= 0; --t)
        if (row >= PartsStartLength[t][0]) return t;
    return 0;
}

void MakingHelper::Awake() {
    MakingHelper_Awake_Init();
}

// Kept apart from Awake so the console can run it again. Zero is the neutral start for the stat
// sums and 1 for the policy multipliers.
void MakingHelper::MakingHelper_Awake_Init() {
    totalGunInfo.fill(0.0f);
    totalGun_PolicyMod.fill(1.0f);
    // The order is the part type number: the rest of the class indexes this list by type, so it
    // must match kPictureImages and kBaseSize.
    PartsDetailList = {&receiverDetail, &barrelDetail, &buttDetail,   &magazineDetail,
                       &opticsDetail,   &gripDetail,   &muzzleDetail, &auxiliaryDetail};
    for (int k = 0; k < NumberOfGunParts; ++k) makingShowImages_Sprites[k] = "gunpiece_" + std::to_string(k);
    // GetGunInfo clears and refills this vector at each recalculation; room for one entry per part
    // spares it from growing then.
    chosenRows_.reserve(NumberOfGunParts);
}

// Looks up the widgets, records their wide placement and creates the part rows. It relies on Awake
// having run, because the rows are filed through PartsDetailList.
void MakingHelper::Bind(engine::Binder& b) {
    totalGunInfo_Text = &b.Need<engine::Label>(kDesign + "/Summary");
    dropdown_parts = &b.Need<engine::Dropdown>(kDesign + "/PartsDropdown");
    partsScroll = &b.Need<engine::ScrollView>(kPartsList);
    gunpartsInfoParent = partsScroll->Content();
    noOrderNotice = &b.Need<engine::Node>(kDesign + "/NoOrderNotice");
    page = &b.Need<engine::ScrollView>(kPage);
    design_ = &b.Need<engine::Node>(kDesign);
    manufacture_ = &b.Need<engine::Node>(kPage + "/Content/Manufacture");
    // The rects are taken here, before LayoutPage first moves anything, because each later layout
    // starts from them. LayoutPage addresses the entries by position, 0 for PictureBack up to 6
    // for NoOrderNotice, with the manufacture block added last as 7, so a change of order here has
    // to be made there too.
    wideRects_.clear();
    for (const char* part : {"PictureBack", "GunPicture", "PartsDropdown", "AutoButton", "Summary",
                             "PartsList", "NoOrderNotice"}) {
        engine::Node& n = b.Need<engine::Node>(kDesign + "/" + part);
        wideRects_.push_back({&n, n.rect});
    }
    wideRects_.push_back({manufacture_, manufacture_->rect});
    for (int t = 0; t < NumberOfPartsType; ++t)
        makingShowImages[t] = &b.Need<engine::Image>(kDesign + "/GunPicture/" + kPictureImages[t]);

    // One row per part, in part order, which is type order: the panel shows them a type at a time.
    gunpartsInfos.clear();
    for (auto* list : PartsDetailList) list->clear();
    for (int k = 0; k < NumberOfGunParts; ++k) {
        engine::Node& node = b.scene().Instantiate("PartRow", *gunpartsInfoParent);
        // The name must be set before the lookups below, as their paths contain it.
        node.name = "Part" + std::to_string(k);
        auto row = std::make_shared<GunpartsInfoNew>();
        row->gunpartsNum = k;
        row->gunpartsType = PartTypeOf(k);
        row->row = &node;
        const std::string path = kPartsList + "/Content/" + node.name;
        row->detailName = &b.Need<engine::Label>(path + "/Name");
        row->value_changer = &b.Need<engine::Slider>(path + "/Grade");
        row->result = &b.Need<engine::Label>(path + "/Result");
        row->textWarning = &b.Need<engine::Label>(path + "/Warning");
        // The rows are instances of one layout, so the rects of the first serve as the wide
        // pattern for the others.
        if (k == 0)
            wideRowParts_ = {row->detailName->node().rect, row->value_changer->node().rect,
                             row->result->node().rect, row->textWarning->node().rect};
        // Counted before this row is added, so it is the row's place within its type: the first
        // stands at 2, the second at kRowHeight + 2. Types overlap in the list, which works
        // because DetailUISet shows one type at a time.
        const int32_t within = static_cast<int32_t>(PartsDetailList[row->gunpartsType]->size());
        node.rect.anchoredPosition = {0.0f, kRowHeight * within + 2.0f};
        // The handler holds a plain pointer and does not keep the row alive; gunpartsInfos and the
        // type's list share that ownership.
        row->value_changer->onValueChanged.AddListener(
            [r = row.get()](float v) { r->OnSliderValueChange(v); });
        PartsDetailList[row->gunpartsType]->push_back(row);
        gunpartsInfos.push_back(std::move(row));
    }
    // This handler is what makes a new drop-down value switch the visible rows, also when
    // DropDownChange_ButtonClick sets it.
    dropdown_parts->onValueChanged.AddListener([this](int v) { DropDownChange(v); });
    b.Wire(kDesign + "/AutoButton", [this] { AutoWeaponMake(); });

    b.Console()
        .Field("partsValue_New", partsValue_New)
        .Field("partsRequried", partsRequried)
        .Field("totalGunInfo_Text", totalGunInfo_Text)
        .Field("gunpartsInfoParent", gunpartsInfoParent)
        .Field("dropdown_parts", dropdown_parts)
        // The drop-down's option texts, with their marks, as the list shows them.
        .Field("dropdownOptions", dropdown_parts->options)
        .Field("partsScroll", partsScroll)
        .Field("page", page)
        .Field("narrowPage", narrowPage)
        .Field("pageScrolls", pageScrolls)
        .Field("twoColumns", twoColumns)
        .Field("rowsHeight", rowsHeight)
        .Field("noOrderNotice", noOrderNotice)
        .Field("gunpartsInfos", gunpartsInfos)
        .Field("receiverDetail", receiverDetail)
        .Field("barrelDetail", barrelDetail)
        .Field("buttDetail", buttDetail)
        .Field("magazineDetail", magazineDetail)
        .Field("opticsDetail", opticsDetail)
        .Field("gripDetail", gripDetail)
        .Field("muzzleDetail", muzzleDetail)
        .Field("auxiliaryDetail", auxiliaryDetail)
        .Field("makingShowImages", makingShowImages)
        .Field("makingShowImages_Sprites", makingShowImages_Sprites)
        .Field("previewPart", previewPart)
        .Field("previewChosen", previewChosen)
        .Field("totalGunInfo", totalGunInfo)
        .Field("totalGun_PolicyMod", totalGun_PolicyMod)
        .Field("totalGunInfo_Base", totalGunInfo_Base)
        .Field("PartsStartLength", PartsStartLength)
        .ReadOnly("NumberOfNewParts", [] { return NumberOfNewParts; })
        .ReadOnly("NumberOfPartsDetail", [] { return NumberOfPartsDetail; })
        .ReadOnly("MinIntValue", [] { return MinIntValue; })
        .ReadOnly("MinfloatValue", [] { return MinfloatValue; })
        .ReadOnly("PolicyMod", [] { return PolicyMod; })
        .Operation("MakingHelper_Awake_Init", [this] { MakingHelper_Awake_Init(); })
        .Operation("AfterSaveLoad_ValueSet", [this] { AfterSaveLoad_ValueSet(); })
        .Operation("TextAndUI_Init", [this] { TextAndUI_Init(); })
        .Operation("Text_Init_Sub2", [this] { Text_Init_Sub2(); })
        .Operation("Text_Init_Sub", [this] { Text_Init_Sub(); })
        .Operation("DropDownUI_Init", [this] { DropDownUI_Init(); })
        .Operation("DropDownChange_ButtonClick", [this](int32_t i) { DropDownChange_ButtonClick(i); })
        .Operation("DropDownChange", [this](int32_t i) { DropDownChange(i); })
        .Operation("DetailUISet", [this](int32_t i) { DetailUISet(i); })
        .Operation("GetGunInfo", [this] { GetGunInfo(); })
        .Operation("PolicyModifySet", [this] { PolicyModifySet(); })
        .Operation("ResultShow", [this] { return ResultShow(); })
        .Operation("DropDownTextRefresh", [this] { DropDownTextRefresh(); })
        .Operation("NullPartsShow", [this](int32_t t) { return NullPartsShow(t); })
        .Operation("MakingShowImages_Change",
                   [this](int32_t t, int32_t k, bool reset) { MakingShowImages_Change(t, k, reset); })
        .Operation("AutoWeaponMake", [this] { AutoWeaponMake(); })
        .Operation("JustOneReset", [this](int32_t t) { JustOneReset(t); })
        .Operation("LayoutPage", [this] {
            // Without the mark LayoutPage would return at once on an unchanged page size, and the
            // console call would do nothing.
            layoutDirty_ = true;
            LayoutPage();
        });
}

// Empties both tables before the load, so an entry the loader does not write reads as zero and not
// as a leftover. Nothing is recalculated here; the totals follow at the next GetGunInfo.
void MakingHelper::AfterSaveLoad_ValueSet() {
    partsValue_New = {};
    partsRequried = {};
    XmlHelper::Instance().LoadXml_GunPartsInfoNew(partsValue_New, partsRequried);
}

// Renews texts before values: the names and warnings are rewritten, the rows return to their start
// grade and the totals are worked out, and at the end the panel shows part type 0. It therefore
// discards the design in progress.
void MakingHelper::TextAndUI_Init() {
    DropDownTextRefresh();
    Text_Init_Sub2();
    Text_Init_Sub();
    DropDownUI_Init();
}

void MakingHelper::Text_Init_Sub2() {
    for (auto& row : gunpartsInfos) row->OnlyTextRefresh();
}

// Puts each row back to its startPoint, then works out the totals once the whole set is reset, so
// the summary does not describe a half-reset design.
void MakingHelper::Text_Init_Sub() {
    for (auto& row : gunpartsInfos) row->UIReSet_WithValue();
    GetGunInfo();
}

// DropDownChange is called directly after the value is set, so type 0 is shown even if the
// drop-down already stood there and reports no change.
void MakingHelper::DropDownUI_Init() {
    if (page) page->ScrollToTop();
    if (dropdown_parts) dropdown_parts->Set(0, false);
    DropDownChange(0);
}

void MakingHelper::DropDownChange_ButtonClick(int partsIndex) {
    if (dropdown_parts) dropdown_parts->Set(partsIndex);
}

// Stops the list first, so a scroll still running from the former type does not carry on into the
// new rows.
void MakingHelper::DropDownChange(int partsIndex) {
    if (partsScroll) partsScroll->StopMovement();
    DetailUISet(partsIndex);
}

// Shows the rows of one type and hides the rest; a number outside the types changes nothing.
// shownType_ is set before the layout because LayoutPage takes the list height and the held row
// from that type.
void MakingHelper::DetailUISet(int activeNum) {
    if (activeNum < 0 || activeNum >= NumberOfPartsType) return;
    shownType_ = activeNum;
    for (auto& row : gunpartsInfos)
        if (row->row) row->row->SetActive(row->gunpartsType == activeNum);
    // Before the page was ever laid out, the list takes the rows at a phone's height.
    float rows = rowsHeight[static_cast<size_t>(activeNum)];
    // Equals what LayoutPage computes for wide rows, each of which takes kRowHeight - 4 plus a gap
    // of 4.
    if (rows <= 0.0f) rows = kRowHeight * static_cast<float>(PartsDetailList[activeNum]->size());
    if (gunpartsInfoParent) gunpartsInfoParent->rect.size.y = rows;
    if (partsScroll) partsScroll->ScrollToTop();
    // At once on an open page, so the rows stand where they are drawn; a closed one is laid out when it
    // opens (the built-in player and the language switch change the type with the panel closed).
    layoutDirty_ = true;
    if (page && page->node().ActiveInHierarchy()) LayoutPage();
}

// Runs each frame, but costs little: LayoutPage returns early unless the page size changed or
// layoutDirty_ is set. A recalculated summary is thus laid out at the next frame, once for however
// many changes came before it.
void MakingHelper::Update(float) {
    // A closed panel waits: it is laid out the moment it opens on a part type.
    if (page && page->node().ActiveInHierarchy()) LayoutPage();
}

// Lays the page out in one pass from top to bottom: wide rects restored, columns chosen, picture,
// rows, summary, list, then the page's own height and scroll. Each step uses heights from the ones
// before it, so their order matters. It does nothing until Bind has supplied the widgets and the
// eight wide rects.
void MakingHelper::LayoutPage() {
    if (!page || !design_ || !manufacture_ || !gunpartsInfoParent || !partsScroll || wideRects_.size() < 8)
        return;
    const engine::Rect view = page->node().ScreenRect();
    // Exact comparison is enough here, since laidOut_ holds an unrounded copy of the size from the
    // last layout.
    if (!layoutDirty_ && view.w == laidOut_.x && view.h == laidOut_.y) return;
    layoutDirty_ = false;
    const engine::Vec2 before = laidOut_;
    laidOut_ = {view.w, view.h};
    const float width = view.w;
    constexpr float kMargin = 8.0f;
    // The row with a grade chosen, where the page shows it: choosing a grade empties the type's other
    // rows, so the rows above may shrink, and the page keeps the chosen row where the finger left it.
    const GunpartsInfoNew* held = nullptr;
    float heldAt = 0.0f;
    // Tested against the previous layout's pageScrolls and size. After a change of size the old
    // screen position means nothing, so no row is held then.
    if (pageScrolls && before.x == view.w && before.y == view.h)
        for (const auto& row : *PartsDetailList[static_cast<size_t>(shownType_)]) {
            if (!row->row || row->TableRow() < 0) continue;
            const engine::Rect r = row->row->ScreenRect();
            if (r.y + r.h > view.y && r.y < view.y + view.h) {
                held = row.get();
                heldAt = r.y - view.y;
            }
            // Stops at the first row with a grade, as a type has at most one; if that row is out
            // of view, nothing is held and the scroll position is kept as it is.
            break;
        }
    // Starts from the wide placement each time, so rects from an earlier narrow or two-column
    // layout do not linger in the branches below that set only some of the fields.
    for (const Placed& p : wideRects_) p.node->rect = p.wide;
    engine::Node& pictureBack = *wideRects_[0].node;
    engine::Node& picture = *wideRects_[1].node;
    engine::Node& dropdown = *wideRects_[2].node;
    engine::Node& autoButton = *wideRects_[3].node;
    engine::Node& summary = *wideRects_[4].node;
    engine::Node& list = *wideRects_[5].node;
    engine::Node& notice = *wideRects_[6].node;
    engine::Node& manufacture = *wideRects_[7].node;

    // Two phone-wide columns side by side where the page has room for them: the picture, the tools and
    // the summary on the left, the part rows over the manufacture controls on the right.
    twoColumns = width >= 2.0f * kWidePageWidth + 2.0f * kMargin;
    // Rounding down keeps the column edge on a whole unit, and the right column takes the
    // remainder: a width of 1001 gives 496 on the left, a gap of 8, and 497 on the right from x =
    // 504.
    const float left = twoColumns ? std::floor((width - kMargin) * 0.5f) : width;
    const float rightX = twoColumns ? left + kMargin : 0.0f;
    const float right = width - rightX;

    // The picture with the drop-down and the automatic design to its right, or the two side by side
    // under a picture as wide as the page.
    narrowPage = left < kWidePageWidth;
    float top = 172.0f;
    // Never true together with twoColumns, because two columns need enough width to leave more
    // than kWidePageWidth on the left. The branch may therefore measure by the full page width.
    if (narrowPage) {
        // Three margins frame two equal halves: on a page 360 wide each is 168, the drop-down
        // spans 8 to 176 and the button 184 to 352. Both end at 252, and top moves to 256 for the
        // summary.
        const float half = (width - 3.0f * kMargin) * 0.5f;
        PlaceAt(pictureBack, kMargin, kMargin, width - 2.0f * kMargin, 164.0f);
        PlaceAt(picture, kMargin, kMargin, width - 2.0f * kMargin, 164.0f);
        PlaceAt(dropdown, kMargin, 180.0f, half, 72.0f);
        PlaceAt(autoButton, 2.0f * kMargin + half, 180.0f, half, 72.0f);
        top = 256.0f;
    } else if (twoColumns) {
        // Keeps the tools at their wide size and ties them to the right edge of the left column,
        // one above the other.
        const engine::Vec2 tools = wideRects_[2].wide.size;
        PlaceAt(dropdown, left - kMargin - tools.x, kMargin, tools.x, tools.y);
        PlaceAt(autoButton, left - kMargin - tools.x, 80.0f, tools.x, wideRects_[3].wide.size.y);
    }
    // Has to follow the placement of the picture, because the gun is centred in that node's
    // current size.
    LayoutGunPicture();

    // The rows: their stat changes beside the name and grade, or under them.
    for (size_t t = 0; t < PartsDetailList.size(); ++t) {
        // Lays out the rows of all types, hidden ones included, so that DetailUISet finds a height
        // in rowsHeight for whichever type it shows next.
        float y = 0.0f;
        for (auto& each : *PartsDetailList[t]) {
            GunpartsInfoNew& row = *each;
            if (!row.row) continue;
            engine::Node& name = row.detailName->node();
            engine::Node& result = row.result->node();
            engine::Node& warning = row.textWarning->node();
            // Back to the wide pattern first; the narrow branch changes only part of these rects.
            name.rect = wideRowParts_[0];
            row.value_changer->node().rect = wideRowParts_[1];
            result.rect = wideRowParts_[2];
            warning.rect = wideRowParts_[3];
            float height = kRowHeight - 4.0f;
            if (narrowPage) {
                const float rowWidth = width - 2.0f * kMargin;
                name.rect.size.x = std::max(wideRowParts_[0].size.x, rowWidth - 28.0f);
                PlaceAcross(warning, 212.0f, 12.0f, 40.0f, 36.0f);
                // The label gets its new width before its text is measured below, since the number
                // of lines depends on it. The height of 60 is provisional: a preferred height of
                // 33.2 becomes 34 + 2 = 36, the row 80 + 36 + 6 = 122 tall, and the next row
                // starts 126 further down.
                PlaceAcross(result, 14.0f, 12.0f, 80.0f, 60.0f);
                // A row with no grade chosen shows no stat changes and keeps only its name and grade.
                const float text =
                    row.result->Text().empty() ? 0.0f : std::ceil(row.result->PreferredHeight()) + 2.0f;
                result.rect.size.y = text;
                height = text > 0.0f ? 80.0f + text + 6.0f : 82.0f;
            }
            // The offset of 2 is the same as in Bind, so wide rows stay where they were created.
            row.row->rect.anchoredPosition.y = y + 2.0f;
            row.row->rect.size.y = height;
            y += height + 4.0f;
        }
        rowsHeight[t] = y;
    }
    const float rows = rowsHeight[static_cast<size_t>(shownType_)];
    gunpartsInfoParent->rect.size.y = rows;

    // The summary as tall as its text, at least the six lines it has on a phone.
    if (twoColumns) PlaceAt(summary, 16.0f, 0.0f, left - 32.0f, 150.0f);
    // For the wide layouts this is 176, just below the picture, and for the narrow one 260, below
    // the tools. In two columns the width was set on the line above, before the text is measured
    // for its height.
    summary.rect.anchoredPosition.y = top + 4.0f;
    summary.rect.size.y = std::max(150.0f, std::ceil(totalGunInfo_Text->PreferredHeight()) + 4.0f);
    const float summaryBottom = top + 4.0f + summary.rect.size.y;
    // Places the manufacture controls for the width of their column and gives the height they
    // take, which the list has to leave free.
    const float controls = MakingUIHelper::Instance().LayoutControls(right);

    // The list takes the height the rest leaves; with too little left it shows every row and the page
    // scrolls instead.
    float listTop = 0.0f, listRoom = 0.0f, columnHeight = 0.0f;
    // In two columns the notice sits under the summary, so the 32 it needs counts towards the left
    // column. In one column it sits under the list and comes off the list's room: with a summary
    // ending at 326, a view 800 high and controls of 200, the list gets 800 - 330 - 32 - 200 =
    // 238.
    if (twoColumns) {
        PlaceAt(notice, 16.0f, summaryBottom + 2.0f, left - 32.0f, notice.rect.size.y);
        columnHeight = summaryBottom + 32.0f;
        listTop = kMargin;
        listRoom = view.h - listTop - 4.0f - controls;
    } else {
        listTop = summaryBottom + 4.0f;
        listRoom = view.h - listTop - 32.0f - controls;
    }
    // Beside the design the list may keep a single row, as the rest of the page then stands in view.
    const float minList = twoColumns ? kRowHeight + 4.0f : kMinListHeight;
    // The smaller of the two limits counts, so a type with few rows is not pushed into page
    // scrolling by a minimum it would not fill.
    pageScrolls = listRoom < std::min(minList, rows + 4.0f);
    const float listHeight = pageScrolls ? rows + 4.0f : listRoom;
    // When the list shows all its rows it gives up its own scrolling, so a drag moves the page and
    // not the list inside it. It also goes back to its top, or rows would stay shifted out of
    // sight.
    partsScroll->vertical = !pageScrolls;
    if (pageScrolls) partsScroll->ScrollToTop();
    float pageHeight = 0.0f;
    if (twoColumns) {
        PlaceAt(list, rightX + kMargin, listTop, right - 2.0f * kMargin, listHeight);
        // The design block covers the taller of the two columns, so neither the notice on the left
        // nor the list on the right reaches beyond it.
        design_->rect.size.y = std::max(columnHeight, listTop + listHeight);
        PlaceAt(manufacture, rightX, listTop + listHeight + 4.0f, right, controls);
        pageHeight = std::max(columnHeight, listTop + listHeight + 4.0f + controls);
    } else {
        list.rect.anchoredPosition.y = listTop;
        list.rect.size.y = listHeight;
        // The notice takes the 32 kept free under the list, and the manufacture block follows
        // directly after. If the list was given listRoom, these heights add up to the height of
        // the view.
        notice.rect.anchoredPosition.y = listTop + listHeight + 2.0f;
        design_->rect.size.y = listTop + listHeight + 32.0f;
        manufacture.rect.anchoredPosition.y = design_->rect.size.y;
        manufacture.rect.size.y = controls;
        pageHeight = design_->rect.size.y + controls;
    }
    // The left column can be taller than the view even where the list found room, so the page may
    // have to scroll as well. The half unit keeps rounding from switching the scroll on.
    pageScrolls = pageScrolls || pageHeight > view.h + 0.5f;
    if (engine::Node* content = page->Content()) {
        content->rect.size.y = pageHeight;
        // Keeps the page's scroll within the content's new height, and a held row where it was.
        float at = pageScrolls ? page->VerticalPosition() : 0.0f;
        // The scroll position is a fraction of the distance the page can travel, pageHeight -
        // view.h, and the comparison keeps that divisor above zero. With the list at 330, the row
        // now at 202 in it and formerly 132 below the view's top, the offset is 400; on a page of
        // 1600 in a view of 800 that gives 0.5.
        if (held && pageScrolls && pageHeight > view.h)
            at = (list.rect.anchoredPosition.y + held->row->rect.anchoredPosition.y - heldAt) /
                 (pageHeight - view.h);
        page->SetVerticalPosition(at);
    }
    page->vertical = pageScrolls;
}

// Each policy adds to or takes from a multiplier that starts at 1, so several policies add up and
// do not compound: 9 and 13 cancel out, as do 10 and 12, while 9 and 16 together raise stat 4 by
// twice PolicyMod. A number listed twice counts twice, and one without a case here has no effect
// on the gun.
GunStats MakingHelper::PolicyMultipliers(std::span<const int32_t> policyNumbers) {
    GunStats mod;
    mod.fill(1.0f);
    for (int32_t policy : policyNumbers) {
        switch (policy) {
            case 9:
                mod[0] += PolicyMod, mod[4] += PolicyMod;
                break;
            case 10:
                mod[1] += PolicyMod, mod[3] -= PolicyMod;
                break;
            case 11:
                mod[2] += PolicyMod, mod[9] += PolicyMod;
                break;
            case 12:
                mod[3] += PolicyMod, mod[1] -= PolicyMod;
                break;
            case 13:
                mod[4] -= PolicyMod, mod[0] -= PolicyMod;
                break;
            case 14:
                mod[5] += PolicyMod, mod[6] -= PolicyMod;
                break;
            case 15:
                mod[6] += PolicyMod, mod[5] -= PolicyMod;
                break;
            case 16:
                for (int s : {0, 1, 2, 3, 5, 6}) mod[s] -= PolicyMod;
                mod[4] += PolicyMod;
                mod[10] -= 2.0f * PolicyMod;
                mod[11] -= 2.0f * PolicyMod;
                break;
            default:
                break;
        }
    }
    return mod;
}

// Sums the chosen rows, then applies research, policies, difficulty and the lower limits, in that
// order. It reads no manager, so the same arguments give the same stats. The rows must be valid
// table indexes, as they are used unchecked; GetGunInfo drops the -1 of an unused part beforehand.
// policyMod receives the multipliers, without research or difficulty.
GunStats MakingHelper::ComputeGunInfo(const PartsValues& values, std::span<const int32_t> rows,
                                      std::span<const int32_t> gunResearchLevel,
                                      std::span<const int32_t> policyNumbers, float difficulty,
                                      GunStats& policyMod) {
    GunStats g{};
    for (int32_t r : rows)
        for (int s = 0; s < NumberOfStat; ++s) g[s] += values[static_cast<size_t>(r)][s];
    // Material saving takes off iron and copper, lightweighting the weight, per level.
    const auto level = [&](size_t kind) {
        // A research list too short for the kind counts as level 0, which leaves the factor at 1.
        return kind < gunResearchLevel.size() ? static_cast<float>(gunResearchLevel[kind]) : 0.0f;
    };
    const float saving = 1.0f - UtilEffect * level(8);
    g[11] *= saving;
    g[10] *= saving;
    g[9] *= 1.0f - UtilEffect * level(9);
    policyMod = PolicyMultipliers(policyNumbers);
    for (int s = 0; s < NumberOfStat; ++s) g[s] *= policyMod[s];
    // Difficulty touches only the two material stats, the same pair the summary shows with the
    // percentage.
    g[11] *= difficulty;
    g[10] *= difficulty;
    for (int s = 0; s < NumberOfStat; ++s) {
        // Stats 0 to 7 have one lower limit and 8 to 11 another. Applied last, the limits hold for
        // the finished values, so even a design without any part ends at them and not at zero or
        // below.
        const float floor = s < 8 ? MinIntValue : MinfloatValue;
        if (g[s] < floor) g[s] = floor;
    }
    return g;
}

// The one place that brings the panel in line with the chosen grades. ResultShow reads
// totalGunInfo, so the totals must be stored before it is called.
void MakingHelper::GetGunInfo() {
    chosenRows_.clear();
    for (auto& row : gunpartsInfos) {
        const int32_t r = row->TableRow();
        // A grade whose research is not bought adds nothing to the gun, even though its slider
        // stays where it was set. NullPartsShow applies the same test, so the drop-down marks
        // agree with the totals.
        if (r >= 0 && GunpartsInfoNew::RowResearched(r)) {
            chosenRows_.push_back(r);
            MakingShowImages_Change(row->gunpartsType, row->gunpartsNum, false);
        }
    }
    const std::vector<int32_t>& levels = ResearchHelper::Instance().gunResearchLevel;
    const std::vector<int32_t>& policies = PolicyManager::Instance().policyNumbers;
    totalGunInfo = ComputeGunInfo(partsValue_New, chosenRows_, levels, policies,
                                  NewGameSetting::Instance().difficulty_GunPartsPrice, totalGun_PolicyMod);
    const std::string summary = ResultShow();
    if (totalGunInfo_Text) totalGunInfo_Text->SetText(summary);
    // The summary may now take another number of lines.
    layoutDirty_ = true;
    // Also dims the preview of each type that has no counted part, which the loop above leaves
    // untouched.
    DropDownTextRefresh();
}

void MakingHelper::PolicyModifySet() {
    totalGun_PolicyMod = PolicyMultipliers(PolicyManager::Instance().policyNumbers);
    for (int s = 0; s < NumberOfStat; ++s) totalGunInfo[s] *= totalGun_PolicyMod[s];
}

bool MakingHelper::MissesRequirement(const GunStats& info, const std::vector<float>& requirement, int i) {
    const float r = static_cast<size_t>(i) < requirement.size() ? requirement[static_cast<size_t>(i)] : 0.0f;
    return r > 0.0f && (LowerIsBetter(i) ? info[i] > r : info[i] < r);
}

// Compares just the stats below NumberOfPartsDetail, as SummaryText does, so the two give the same
// answer for the same design.
bool MakingHelper::MeetsRequirement(const GunStats& info, const std::vector<float>& requirement) {
    for (int i = 0; i < NumberOfStat && i < NumberOfPartsDetail; ++i)
        if (MissesRequirement(info, requirement, i)) return false;
    return true;
}

// Builds the rich text of the summary and reports through `meets` whether every checked stat
// reaches its requirement. A missed stat gets its own colour and a mark beside the number.
std::string MakingHelper::SummaryText(const GunStats& info, const std::vector<float>& requirement,
                                      int32_t focus, int32_t quality, float difficulty, bool& meets) {
    const TextHelper& text = TextHelper::Instance();
    meets = true;
    std::string s;
    s.reserve(640);
    for (int i = 0; i < NumberOfStat; ++i) {
        if (i < NumberOfPartsDetail) {
            s += "<#F5FF78>";
            s += EntryOf(text.String_GunPartsInfo, i);
            s += "</color> ";
            if (MissesRequirement(info, requirement, i)) {
                meets = false;
                s += "<#FF3B00>";
                s += Number4(info[i]);
                s += "<size=90%> (!)</size></color>  ";
            } else {
                s += Number4(info[i]);
                s += "   ";
            }
        } else if (i == 10) {
            // The materials share one line: stat 10 opens it with the label and the difficulty as
            // a percentage, 1.25 reading as 125, and stat 11 follows from the last branch.
            s += "\n<#F5FF78>";
            s += EntryOf(text.String_Content, 1);
            s += "</color> ( <lowercase>";
            s += EntryOf(text.String_Content, 4);
            s += "</lowercase> ";
            s += engine::FormatFixed(difficulty * 100.0f, 0);
            s += "% )  <size=80%><sprite index=3></size>";
            s += Number4(info[i]);
            s += "   ";
        } else {
            s += "<size=80%><sprite index=2></size>";
            s += Number4(info[i]);
            s += "   ";
        }
        // Breaks after stats 2, 4 and 6, together with those before the materials and the quality,
        // give the six lines that LayoutPage allows for at least.
        if (i == 2 || i == 4 || i == 6) s += "\n";
    }
    s += "\n<#F5FF78>";
    s += EntryOf(text.String_Notice, 46);
    s += "</color> ";
    // A negative focus means none, and the bracket is left out.
    if (focus >= 0) {
        s += "( <lowercase>";
        s += EntryOf(text.String_GunPartsInfo, focus);
        s += " ";
        s += EntryOf(text.String_Content, 9);
        s += "</lowercase> )";
    }
    s += " ";
    s += std::to_string(quality);
    return s;
}

// Does more than return the text: it passes the requirement result to MakingUIHelper, switches the
// no-order notice and refreshes the final cost. requirement_Meet is stored ahead of
// Show_FinalCost, so the flag already belongs to this design by then.
std::string MakingHelper::ResultShow() {
    const Order& order = MarketManager::Instance().currentOrder;
    bool meets = true;
    std::string s = SummaryText(totalGunInfo, order.requirement, order.currentFocus,
                                GoodsManager::Instance().GetQuality(totalGunInfo),
                                NewGameSetting::Instance().difficulty_GunPartsPrice, meets);
    MakingUIHelper& ui = MakingUIHelper::Instance();
    ui.requirement_Meet = meets;
    if (noOrderNotice) noOrderNotice->SetActive(!order.open);
    ui.Show_FinalCost();
    return s;
}

// True when the type does have a part that counts, that is, one with a grade chosen and its
// research bought; an unknown type gives false. DropDownTextRefresh marks the types for which this
// is false.
bool MakingHelper::NullPartsShow(int partsType) const {
    if (partsType < 0 || partsType >= NumberOfPartsType) return false;
    for (const auto& row : *PartsDetailList[partsType])
        if (const int32_t r = row->TableRow(); r >= 0 && GunpartsInfoNew::RowResearched(r)) return true;
    return false;
}

// Rewrites the option texts and marks the types still without a counted part, main parts in one
// colour and optional ones in another.
void MakingHelper::DropDownTextRefresh() {
    if (!dropdown_parts) return;
    const TextHelper& text = TextHelper::Instance();
    dropdown_parts->options.resize(NumberOfPartsType);
    for (int t = 0; t < NumberOfPartsType; ++t) {
        std::string& option = dropdown_parts->options[static_cast<size_t>(t)];
        if (NullPartsShow(t)) {
            option = EntryOf(text.String_GunParts, t);
            continue;
        }
        option = t >= NumberOfMainParts ? "<color=#FF6258>" : "<color=#FF3634>";
        option += EntryOf(text.String_GunParts, t);
        option += " (!)</color>";
        const auto& rows = *PartsDetailList[t];
        // An empty type shows its first part as a faint placeholder. A type with a counted part
        // skips this and keeps the picture GetGunInfo gave it.
        if (!rows.empty()) MakingShowImages_Change(t, rows.front()->gunpartsNum, true);
    }
    // The options were changed in place, so the closed drop-down has to be told to show the new
    // text.
    dropdown_parts->RefreshShownValue();
}

// `reset` selects the faint placeholder look; otherwise the part is drawn in full colour as
// chosen. The part and its state are recorded even where there is no image to change.
void MakingHelper::MakingShowImages_Change(int typeNum, int gunpartsNum, bool reset) {
    if (typeNum < 0 || typeNum >= NumberOfPartsType || gunpartsNum < 0 || gunpartsNum >= NumberOfGunParts)
        return;
    previewPart[typeNum] = gunpartsNum;
    previewChosen[typeNum] = !reset;
    engine::Image* image = makingShowImages[typeNum];
    if (!image) return;
    image->sprite = makingShowImages_Sprites[gunpartsNum];
    image->color = reset ? engine::Color{1.0f, 1.0f, 1.0f, 0.26f} : engine::Color{0.23f, 0.41f, 0.67f, 1.0f};
    // The other types are positioned from the receiver and the barrel, so a new size for either
    // calls for a new layout of the whole gun. The other types keep their base size.
    if (typeNum == 0 || typeNum == 1) {
        engine::Vec2 size = kBaseSize[typeNum];
        if (typeNum == 0 && (gunpartsNum == 1 || gunpartsNum == 4)) size = {70, 35};
        if (typeNum == 1 && gunpartsNum == 9) size = {91, 27};
        if (typeNum == 1 && gunpartsNum == 7) size = {66, 27};
        engine::Node& node = image->node();
        const engine::Vec2 scaled{size.x * kPictureScale, size.y * kPictureScale};
        // Skips the layout when the size stays the same, as GetGunInfo comes through here for each
        // counted part at every recalculation.
        if (node.rect.size.x != scaled.x || node.rect.size.y != scaled.y) {
            node.rect.size = scaled;
            LayoutGunPicture();
        }
    }
}

// The receiver sits in the middle; the barrel runs from its front, the muzzle at the barrel's end and
// the auxiliary under it; the stock at the back, the optics on top, the grip and the magazine below.
// The whole gun is centred in the picture, so a long barrel or a compact receiver changes its outline.
void MakingHelper::LayoutGunPicture() {
    // The receiver and barrel sizes are read from their nodes, where MakingShowImages_Change has
    // set them, and the remaining positions derive from these two.
    if (!makingShowImages[0] || !makingShowImages[1]) return;
    const float k = kPictureScale;
    const engine::Vec2 rs = makingShowImages[0]->node().rect.size;
    const engine::Vec2 bs = makingShowImages[1]->node().rect.size;
    std::array<engine::Vec2, NumberOfPartsType> at{};
    // Positions are relative to the receiver's top-left corner, so negative ones lie to its left
    // or above it. The small multiples of k make neighbouring pictures overlap and hide the seams.
    // At scale 1 with base sizes the barrel starts at 80 - 2 = 78 and the muzzle at 78 + 80 - 1 =
    // 157.
    at[0] = {0.0f, 0.0f};
    at[1] = {rs.x - 2.0f * k, rs.y * 0.12f};
    at[2] = {-kBaseSize[2].x * k + 4.0f * k, rs.y * 0.08f};
    at[3] = {rs.x * 0.62f, rs.y - 5.0f * k};
    at[4] = {rs.x * 0.22f, -kBaseSize[4].y * k + 3.0f * k};
    at[5] = {rs.x * 0.14f, rs.y - 5.0f * k};
    at[6] = {at[1].x + bs.x - 1.0f * k, at[1].y + (bs.y - kBaseSize[6].y * k) * 0.5f};
    at[7] = {at[1].x + bs.x * 0.3f, at[1].y + bs.y - 3.0f * k};
    // Finds the box around the whole gun. Starting from zero does not distort it, because the
    // receiver's corner lies there.
    float left = 0.0f, top = 0.0f, right = 0.0f, bottom = 0.0f;
    for (int t = 0; t < NumberOfPartsType; ++t) {
        const engine::Vec2 size =
            t < 2 ? (t == 0 ? rs : bs) : engine::Vec2{kBaseSize[t].x * k, kBaseSize[t].y * k};
        left = std::min(left, at[t].x);
        top = std::min(top, at[t].y);
        right = std::max(right, at[t].x + size.x);
        bottom = std::max(bottom, at[t].y + size.y);
    }
    const engine::Vec2 box = makingShowImages[0]->node().Parent()->rect.size;
    // Half the free space, shifted by the part of the gun that lies left of or above the receiver.
    // At scale 1 a gun from -52 to 183 in a picture 300 wide leaves 65, so the receiver goes to
    // 32.5 + 52 = 84.5 and both ends have 32.5 free.
    const engine::Vec2 origin{(box.x - (right - left)) * 0.5f - left, (box.y - (bottom - top)) * 0.5f - top};
    for (int t = 0; t < NumberOfPartsType; ++t) {
        engine::Node& node = makingShowImages[t]->node();
        if (t >= 2) node.rect.size = {kBaseSize[t].x * k, kBaseSize[t].y * k};
        node.rect.anchoredPosition = {origin.x + at[t].x, origin.y + at[t].y};
    }
}

// Sets the sliders to a design that follows the open order, and does nothing without one. Each
// type is reset first, so earlier choices do not survive; types from NumberOfMainParts on stay at
// their start grade.
void MakingHelper::AutoWeaponMake() {
    const Order& order = MarketManager::Instance().currentOrder;
    if (!order.open) return;
    for (int t = 0; t < NumberOfPartsType; ++t) {
        JustOneReset(t);
        auto& rows = *PartsDetailList[t];
        if (rows.empty() || t >= NumberOfMainParts) continue;
        // Type 3 does not look at the order and takes its first part at grade 1.
        if (t == 3) {
            rows.front()->value_changer->Set(1.0f);
            continue;
        }
        // The order names a table row for each type. A negative one means the type's first part at
        // grade 1; an entry missing from the list reads as row 0, which belongs to part 0.
        const int32_t q = static_cast<size_t>(t) < order.requirement_PartsNum.size()
                              ? order.requirement_PartsNum[static_cast<size_t>(t)]
                              : 0;
        if (q < 0) {
            rows.front()->value_changer->Set(1.0f);
            continue;
        }
        for (auto& row : rows) {
            const int32_t first = 3 * row->gunpartsNum;
            // Finds the part whose three rows contain q and turns the place among them into a
            // grade: row 22 lies in 21 to 23, so part 7 gets grade 2.
            if (first <= q && q <= first + 2) row->value_changer->Set(static_cast<float>(q - first + 1));
        }
    }
    // Works out the totals after the last slider is set, so the report opened next is based on the
    // finished design.
    GetGunInfo();
    MakingUIHelper::Instance().AutoAlarmPanelShow(true);
    Talker& talker = Talker::Instance();
    // The comparison is exact, which works because a float holds 10.5 without rounding. The
    // dialogue moves on only from that one step.
    if (talker.dialogueNum == 10.5f) talker.DialogueStart(11.0f, false);
}

// Resets the rows of one type, ignoring an unknown one. It does not ask for new totals itself;
// AutoWeaponMake does so when its loop is done.
void MakingHelper::JustOneReset(int partsNum) {
    if (partsNum < 0 || partsNum >= NumberOfPartsType) return;
    for (auto& row : *PartsDetailList[partsNum]) row->UIReSet_WithValue();
}

}  // namespace gunworks
