#pragma once
// The platform's game services: sign-in, the cloud saved game and the leaderboard. A stand-in
// until the cloud services arrive: every sign-in fails at once, so nobody is signed in, and each
// other request is logged and dropped. Survives scene loads; the first instance is kept.
#include <string>

#include "platform/core/Component.h"
#include "platform/core/InstanceSlot.h"

class GameServicesScript : public engine::Component {
public:
    static inline engine::InstanceSlot<GameServicesScript> Instance;
    // 1 after a successful sign-in, 0 once the player signed out; absent before any sign-in.
    static constexpr const char* kSignInKey = "GPGpref";

    // The leaderboard that receives the player's experience.
    std::string experienceLeaderboard = "kw_experience";
    bool isAuthed = false;

    void awake() override;

    // Interactive sign-in, answered by SignInCallback.
    void SigningIn();
    void SignInCallback(bool success);
    // Both on Instance, when there is one.
    static void SignOut();
    static void reSignIn();
    static void ShowLeaderboardsUI();

    void SaveToCloud();
    void AddScoreToLeaderboard(const std::string& leaderboard, int score);
    // Replaces the local progression with the cloud record.
    void RemplacerDonneesActuelles();
    // Shows the record the next cloud save would write.
    void DonneesActuelles();
    void showUI();
};
