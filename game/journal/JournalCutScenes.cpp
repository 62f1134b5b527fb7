// The journal's two cut scenes: the opening letter of a new company and the ending of a won game.
#include <string>

#include "engine/console/Console.h"
#include "engine/layout/Binder.h"
#include "engine/routines/Scheduler.h"
#include "engine/scene/Node.h"
#include "engine/widgets/Image.h"
#include "engine/widgets/Label.h"
#include "engine/widgets/Typewriter.h"
#include "game/data/TextHelper.h"
#include "game/dialogue/Talker.h"
#include "game/journal/JournalHelper.h"
#include "game/lifecycle/Game.h"
#include "game/lifecycle/Main.h"
#include "game/ui/ButtonHelper.h"
#include "game/ui/CutScene_CloudMove.h"
#include "game/ui/SoundHelper.h"

namespace gunworks {

namespace {

constexpr const char* kCanvas = "/EventCutSceneCanvas";
// The fades step every 0.01 s of real time: at most once a frame.
constexpr float kFadeStep = 0.01f;
// 140 steps of 0.0025 take 0.35 off the overlay's alpha, from 1 to 0.65, after which the routine
// switches the overlay off.
constexpr float kOpeningAlphaStep = 0.0025f;
constexpr int kOpeningSteps = 140;
// Here 170 steps of 0.002 take off 0.34, leaving 0.66 when the overlay is switched off.
constexpr float kEndingAlphaStep = 0.002f;
constexpr int kEndingSteps = 170;
// The step (counted before it) on which each fade's second sound starts.
constexpr int kSecondCueStep = 130;
constexpr int kWhooshCue = 2;
constexpr float kWhooshVolume = 0.4f;
constexpr int kChimeCue = 1;
constexpr int kPaperCue = 4;
constexpr int kEndingLoopCue = 10;
constexpr int kEndingCloseCue = 11;
constexpr int kOpeningLetter = 0;
constexpr int kEndingLetter = 3;

void SetActive(engine::Node* n, bool active) {
    if (n) n->SetActive(active);
}

void SetAlpha(engine::Node* n, float alpha) {
    if (!n) return;
    if (auto* image = n->Get<engine::Image>()) image->color = engine::Color{1.0f, 1.0f, 1.0f, alpha};
}

// The fades read the alpha back on each step, so the image itself holds their progress. Without an
// image the answer is 0.
float Alpha(const engine::Node* n) {
    const auto* image = n ? n->Get<engine::Image>() : nullptr;
    return image ? image->color.a : 0.0f;
}

std::string SceneDialogue(int n) {
    const auto& list = TextHelper::Instance().String_SceneDialogue;
    return n >= 0 && static_cast<size_t>(n) < list.size() ? list[static_cast<size_t>(n)] : std::string();
}

engine::Node* Canvas() {
    return ButtonHelper::Instance().EventCutSceneCanvas;
}

}  // namespace

void JournalHelper::BindCutScenes(engine::Binder& b) {
    const std::string opening = std::string(kCanvas) + "/Opening";
    const std::string ending = std::string(kCanvas) + "/Ending";
    cutScenes = {&b.Need<engine::Node>(opening), &b.Need<engine::Node>(ending)};
    // The order matters, as the code below goes by number: 0 mail, 1 opened mail, 2 letter, 3
    // close button, 4 white overlay.
    showObjects = {&b.Need<engine::Node>(opening + "/Mail"), &b.Need<engine::Node>(opening + "/OpenedMail"),
                   &b.Need<engine::Node>(opening + "/Letter"),
                   &b.Need<engine::Node>(opening + "/Letter/CloseButton"),
                   &b.Need<engine::Node>(opening + "/WhiteOverlay")};
    sceneText = &b.Need<engine::Label>(opening + "/Letter/Text");
    // The result is dropped on purpose: the lookup asks for an image on the overlay, because
    // SetAlpha silently skips a node that has none.
    b.Need<engine::Image>(opening + "/WhiteOverlay");
    // Again used by number: 0 overlay, 1 backdrop, 2 letter, 3 next button, 4 closing image.
    showObjects_ending = {
        &b.Need<engine::Node>(ending + "/WhiteOverlay"), &b.Need<engine::Node>(ending + "/Backdrop"),
        &b.Need<engine::Node>(ending + "/Letter"), &b.Need<engine::Node>(ending + "/NextButton"),
        &b.Need<engine::Node>(ending + "/ClosingImage")};
    b.Need<engine::Image>(ending + "/WhiteOverlay");
    b.Wire(
        opening + "/Mail", [this] { FirstEventCutScene_MailOpen(); }, engine::Binder::kNoCue);
    b.Wire(
        opening + "/Letter/CloseButton", [this] { FirstEventCutScene_Close(); }, engine::Binder::kNoCue);
    b.Wire(ending + "/NextButton", [this] { EndingNextClick(); });

    // Every cloud of both scenes drifts on its own.
    for (engine::Node* scene : cutScenes)
        if (engine::Node* clouds = scene->FindDeep("Clouds"))
            for (engine::Node* holder : b.Children(clouds->Path()))
                for (engine::Node* cloud : b.Children(holder->Path(), "cloud"))
                    if (!cloud->Get<CutScene_CloudMove>()) cloud->Add<CutScene_CloudMove>();

    b.Console()
        .Field("sceneText", sceneText)
        .Field("showObjects", showObjects)
        .Field("cutScenes", cutScenes)
        .Field("showObjects_ending", showObjects_ending)
        .Operation("FirstEventCutScene_Show", [this] { FirstEventCutScene_Show(); })
        .Operation("FirstEventCutScene_MailOpen", [this] { FirstEventCutScene_MailOpen(); })
        .Operation("FirstEventCutScene_Close", [this] { FirstEventCutScene_Close(); })
        .Operation("EndingCutScene_Show", [this] { EndingCutScene_Show(); })
        .Operation("AfterTextEnd", [this] { AfterTextEnd(); })
        .Operation("EndingNextClick", [this] { EndingNextClick(); });
}

// Plays the opening for the first game only. It puts all pieces back to their starting state
// before the fade, so it can also be called again while an earlier fade is under way.
void JournalHelper::FirstEventCutScene_Show() {
    if (game_start_num > 0) return;
    // The letter's close starts the tutorial's first dialogue; a game with the tutorial switched off
    // (which the new-game page offers only after a first game) has no opening either.
    if (tutorialHide) return;
    ButtonHelper::Instance().GameSpeedChange(0.0f);
    SoundHelper::Instance().BGM_Mute();
    SetActive(Canvas(), true);
    SetActive(cutScenes[0], true);
    SetActive(cutScenes[1], false);
    for (size_t i = 0; i < 4; ++i) SetActive(showObjects[i], false);
    SetActive(showObjects[4], true);
    // The fade subtracts from whatever alpha it finds, so it has to start from full white here.
    SetAlpha(showObjects[4], 1.0f);
    if (sceneText) sceneText->SetText(TextTimeShow(SceneDialogue(kOpeningLetter)));
    engine::Scheduler& scheduler = platform().scheduler;
    // Two fades running together would both lower the same alpha and finish in half the steps, so
    // the earlier one is stopped first.
    if (openingRoutine_) scheduler.Stop(openingRoutine_);
    openingRoutine_ = scheduler.Start(OpeningFade(), this);
}

engine::Routine JournalHelper::OpeningFade() {
    SoundHelper::Instance().PlayOnce(kWhooshCue, kWhooshVolume);
    for (int i = 0; i < kOpeningSteps;) {
        co_await engine::WaitSeconds(kFadeStep);
        SetAlpha(showObjects[4], Alpha(showObjects[4]) - kOpeningAlphaStep);
        // Tested before the count goes up, so the chime starts on the 131st of the 140 steps, with
        // nine still to come.
        if (i == kSecondCueStep) SoundHelper::Instance().PlayOnce(kChimeCue, 1.0f);
        ++i;
    }
    SetActive(showObjects[4], false);
    // The mail appears after the overlay is gone, so it cannot be pressed during the fade.
    SetActive(showObjects[0], true);
}

void JournalHelper::FirstEventCutScene_MailOpen() {
    SoundHelper::Instance().PlayOnce(kPaperCue, 1.0f);
    SetActive(showObjects[0], false);
    for (size_t i = 1; i <= 3; ++i) SetActive(showObjects[i], true);
}

void JournalHelper::FirstEventCutScene_Close() {
    SoundHelper::Instance().PlayOnce(kPaperCue, 1.0f);
    SetActive(cutScenes[0], false);
    SetActive(Canvas(), false);
    // Raised before SaveRecord so that the written count includes this showing; from now on
    // FirstEventCutScene_Show returns at its first test.
    game_start_num += 1;
    // The count lives in the records file: written now, so a game that is not saved later still
    // does not show the opening again.
    Main::Instance().SaveRecord();
    Talker::Instance().DialogueStart(0.0f, false);
}

// Has no condition of its own, unlike the opening: each call starts the ending from the overlay
// again, with the other four pieces hidden.
void JournalHelper::EndingCutScene_Show() {
    SoundHelper::Instance().BGM_Mute();
    SetActive(Canvas(), true);
    SetActive(cutScenes[0], false);
    SetActive(cutScenes[1], true);
    SetActive(showObjects_ending[0], true);
    for (size_t i = 1; i < showObjects_ending.size(); ++i) SetActive(showObjects_ending[i], false);
    SetAlpha(showObjects_ending[0], 1.0f);
    engine::Scheduler& scheduler = platform().scheduler;
    if (endingRoutine_) scheduler.Stop(endingRoutine_);
    endingRoutine_ = scheduler.Start(EndingFade(), this);
}

engine::Routine JournalHelper::EndingFade() {
    for (int i = 0; i < kEndingSteps;) {
        co_await engine::WaitSeconds(kFadeStep);
        SetAlpha(showObjects_ending[0], Alpha(showObjects_ending[0]) - kEndingAlphaStep);
        if (i == kSecondCueStep) SoundHelper::Instance().PlayLoop(kEndingLoopCue);
        ++i;
    }
    SetActive(showObjects_ending[0], false);
    // After the fade the scene builds up in turn: the backdrop after a quarter of a second, then
    // the letter a second later, when its text starts to be typed.
    co_await engine::WaitSeconds(0.25f);
    SetActive(showObjects_ending[1], true);
    co_await engine::WaitSeconds(1.0f);
    SetActive(showObjects_ending[2], true);
    if (engine::Typewriter* typer = Talker::Instance().eventTyper) typer->Play(SceneDialogue(kEndingLetter));
}

// The next button is shown here and nowhere else in the scene, so this has to be called once the
// letter is typed or the player cannot go on.
void JournalHelper::AfterTextEnd() {
    SetActive(showObjects_ending[3], true);
}

// Uses the same routine handle as the fade. Stopping the fade first matters when a script calls
// this early, since EndingFade would otherwise bring the letter back over the closing image.
void JournalHelper::EndingNextClick() {
    SetActive(showObjects_ending[2], false);
    SetActive(showObjects_ending[3], false);
    engine::Scheduler& scheduler = platform().scheduler;
    if (endingRoutine_) scheduler.Stop(endingRoutine_);
    endingRoutine_ = scheduler.Start(EndingClose(), this);
}

// The closing image stays for three seconds with the loop still playing. The loop that EndingFade
// started is stopped just before the closing sound, and the canvas is hidden last.
engine::Routine JournalHelper::EndingClose() {
    SetActive(showObjects_ending[4], true);
    co_await engine::WaitSeconds(3.0f);
    SoundHelper& sound = SoundHelper::Instance();
    sound.LoopStop();
    sound.PlayOnce(kEndingCloseCue, 1.0f);
    SetActive(cutScenes[1], false);
    SetActive(Canvas(), false);
}

}  // namespace gunworks
