#pragma once
// The game's side of the advertising service. A stand-in until advertising arrives: it shows no
// advertisement and no consent panel, and keeps only the player's consent to personalised
// advertising, which the settings switch records and reads through it.
#include <functional>

class quillmoorAds {
public:
    // 1 personalised, 0 not; absent until the player chooses.
    static constexpr const char* kConsentKey = "adsConsent";

    static bool consentRecorded();
    // The recorded consent, 1 for personalised; non-personalised (0) until the player chooses.
    static int recordedConsent();
    // Written to disk at once: a choice about personal data is never lost.
    static void recordConsent(bool personalised);

    // The first run's consent question, then `answered` (the home opens the nickname dialog from
    // it). With no consent panel yet it answers at once, leaving the non-personalised default.
    static void askConsentThen(const std::function<void()>& answered);
};
