/*
 * Times a two-car race from trigger events and writes the outcome onto UI panels. Update stamps
 * the start once and OnTriggerEnter stamps each car's first arrival; the texts are derived from
 * those three stamps, where a negative value means not yet. Show runs when the player arrives and
 * again if the opponent comes in later, rebuilding both texts each time.
 */
#include "race/RaceResult.h"

#include <cstdio>

#include "platform/core/Time.h"
#include "platform/data/TypeRegistry.h"
#include "platform/physics/Collider.h"
#include "platform/ui/Text.h"

namespace st {

ST_COMPONENT(RaceResult) {
    t.Field("startLine", &RaceResult::startLine);
    t.Field("labels", &RaceResult::labels);
    t.Field("hides", &RaceResult::hides);
}

namespace {
std::string Seconds(float s) {
    char buf[32];
    std::snprintf(buf, sizeof buf, "%.1f s", static_cast<double>(s));
    return buf;
}

// A missing child, or one without a Text, is skipped, so a panel may carry just one of the two
// texts.
void SetText(GameObject& label, const char* child, const std::string& value) {
    Transform* t = label.transform().Find(child);
    if (Text* text = t ? t->gameObject().GetComponent<Text>() : nullptr) text->text = value;
}
}  // namespace

void RaceResult::Update() {
    // The start line hides itself as it releases the opponent.
    if (started_ < 0 && startLine && !startLine->activeSelf()) started_ = Time::time();
}

void RaceResult::OnTriggerEnter(Collider& other) {
    // Each car reports once per collider; its first one counts.
    if (other.CompareTag("aicar") && opponent_ < 0) {
        opponent_ = Time::time();
        if (decided()) Show();  // it comes in behind the player: its time joins the panel
    }
    if (other.CompareTag("Player") && player_ < 0) {
        player_ = Time::time();
        Show();
    }
}

// Call once decided(): before that playerWon() is false and this would name the opponent. Equal
// stamps also go to the opponent, since the player needs opponent_ > player_.
std::string RaceResult::WinnerText() const { return playerWon() ? "YOU WIN!" : "OPPONENT WINS"; }

// Start at 3, player at 45.5 and opponent at 47 give "YOU 42.5 s" followed by "OPPONENT 44.0 s".
std::string RaceResult::TimesText() const {
    if (started_ < 0) return "THE OPPONENT NEVER STARTED";
    const std::string you = "YOU " + Seconds(playerTime());
    const std::string them = "OPPONENT " + (opponent_ >= 0 ? Seconds(opponentTime()) : std::string("STILL RACING"));
    // The winner's time first.
    return playerWon() ? you + "     " + them : them + "     " + you;
}

void RaceResult::Show() {
    const std::string winner = WinnerText(), times = TimesText();
    for (auto& label : labels) {
        GameObject* g = label.get();
        if (!g) continue;
        SetText(*g, "Winner", winner);
        SetText(*g, "Times", times);
        g->SetActive(true);
    }
    for (auto& g : hides) SetActive(g, false);
}

}  // namespace st
