#pragma once
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

#include "engine/world/TileLayer.h"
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
    int32_t buildingsSold = 0;
    int32_t researchBought = 0;
    int32_t runsMade = 0;
    int32_t repricings = 0;
    int32_t eventsAnswered = 0;
    int32_t policiesAdopted = 0;
    int32_t earlyRepayments = 0;
    // Units the clients bought in purchase steps since Begin: the player's, and every company's.
    int32_t unitsSold = 0;
    int32_t unitsSoldAll = 0;
    // Why the game ended ("all debts repaid", "debt 2 unpaid", "money ran out"); empty until it has.
    std::string cause;

  private:
    // Counts the purchase step of this frame, if one ran, and notes how a finished game ended.
    void Watch();
    // A dialogue, an event or the early-repayment question on screen: answered; true when one was.
    bool AnswerWhatHoldsTheClock();
    int ChooseEventChoice() const;
    void StepCareless();
    void StepCapable();

    // The economy (Building.cpp).
    void Build();
    bool CanAfford(int32_t building) const;
    std::optional<engine::Cell> FirstFreeCell(int32_t building) const;
    std::optional<engine::Cell> BestCell(int32_t building) const;
    // The build card, then a tap on the cell; true when the building stands.
    bool Place(int32_t building, engine::Cell cell);
    // The demolish button, then a tap on a building of kind `building`; true when one was sold.
    bool Demolish(int32_t building);
    // Demolishes buildings (their price comes back whole) until money reaches `money`; false when
    // nothing is left to sell.
    bool RaiseMoney(float money);

    // Research (Choices.cpp).
    void BuyResearch();
    void AdoptPolicies();
    void PayDebts();

    // Designs, runs and prices (Selling.cpp). `improve`: better than the automatic design.
    void Sell(bool improve);
    void Design(bool improve);
    void MakeRun(bool capable);
    void Reprice();
    int32_t PriceFor(int32_t quality, int32_t ownIndex) const;

    float secondsToStep_ = 0.0f;
    // Money the next event may take, while one is near.
    float eventReserve_ = 0.0f;
    // Game seconds of the clock when the player took over.
    double startSeconds_ = 0.0;
    // The market and the objective as the previous frame left them.
    float lastTimer_ = 0.0f;
    int32_t lastRemain_ = 0;
    int32_t lastOrders_ = 0;
    bool lastOpen_ = false;
    float lastDeadline_ = -1.0f;
    int32_t lastDebtNumber_ = 0;
    uint32_t careless_ = 0;
    // The order (its count in the game) and research the current design was made for.
    int32_t designedFor_ = -1;
    int32_t designedResearch_ = -1;
};

}  // namespace gunworks::autoplay
