#pragma once
#include <string>
#include <vector>

#include "platform/core/Component.h"
#include "platform/core/GameObject.h"

namespace st {

// Tells the player on the result panels who won the race and in what times. It sits on the
// finish line beside `stopaicar` and decides the same way (the first car through the line
// wins), timing both cars from the moment the start line fires. When the player arrives it
// fills each of `labels` (a "Winner" and a "Times" text under each), shows them and hides
// `hides` (the panels' own titles they stand in for, the position indicator); an opponent still on its way
// has its time filled in when it arrives. A level failed away from the finish (a crash)
// leaves the panels as they are.
class RaceResult : public Component {
public:
    Ref<GameObject> startLine;  // hides itself when the race starts
    std::vector<Ref<GameObject>> labels, hides;

    void Update() override;
    void OnTriggerEnter(Collider& other) override;

    // Seconds from the start line to the finish; < 0 while not there (or never started).
    float playerTime() const { return Since(player_); }
    float opponentTime() const { return Since(opponent_); }
    bool decided() const { return player_ >= 0; }
    bool playerWon() const { return decided() && (opponent_ < 0 || opponent_ > player_); }
    std::string WinnerText() const;
    std::string TimesText() const;

private:
    float Since(float at) const { return at >= 0 && started_ >= 0 ? at - started_ : -1; }
    void Show();

    float started_ = -1, player_ = -1, opponent_ = -1;  // game seconds
};

}  // namespace st
