#pragma once
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

#include "game/lifecycle/Manager.h"

namespace gunworks::autoplay {

// How the built-in player plays.
enum class Kind {
    // Plans an economy, researches, designs for the open order and prices against the fair price.
    Capable,
    // Builds nothing and sells nothing: the control that shows the game cannot be won by waiting.
    Passive,
    // Buys whatever building it can afford, wherever it fits, and sells the automatic design.
    Careless,
};

// "capable", "passive", "careless"; nothing for any other word.
std::optional<Kind> ParseKind(std::string_view word);
const char* KindName(Kind kind);

// The built-in player: a manager of the game that sits idle until Begin, then plays the company in
// progress. It reads any state it likes but changes the game only through the handlers the player's
// own buttons, sliders, inputs and drags call, so everything it does a person could have done.
//
// From code (a headless game that has a company in progress):
//
//   autoplay::Player& p = autoplay::Player::Instance();
//   p.Begin(autoplay::Kind::Capable);   // takes the company over and sets the clock running
//   while (Main::Instance().gameSeconds < until && !p.Finished()) app.RunFrame();
//
// Each frame the player's own step calls Step() once per game second that passed (and once a frame
// while a dialogue, an event or a confirmation holds the clock, so it can answer them).
class Player : public Manager<Player> {
  public:
    // Registers kind, active, planStep and the counts with the console, and the Begin/End operations.
    void Bind(engine::Binder& b) override;
    // While active: answers what holds the clock, and runs Step() once per game second.
    void Update(float frameSeconds) override;

    // Takes over the company in progress (the game must be past its new-game start).
    void Begin(Kind kind);
    // Gives the company back; the player does nothing more.
    void End();
    // One round of decisions: look at the company and act through the player's handlers.
    void Step();
    // The game is won or lost.
    bool Finished() const;

    bool active = false;
    Kind kind = Kind::Capable;
    // The step of the plan the player is on, in words ("first mines", "power", "sell", ...).
    std::string planStep;
    // What the player has done so far, for the console and the summary.
    int32_t buildingsPlaced = 0;
    int32_t researchBought = 0;
    int32_t runsMade = 0;
    int32_t repricings = 0;
    int32_t eventsAnswered = 0;
    int32_t policiesAdopted = 0;
    int32_t earlyRepayments = 0;

  private:
    float secondsToStep_ = 0.0f;
};

}  // namespace gunworks::autoplay
