#pragma once
// The advertising service the game reaches: the player's consent, initialisation, the
// availability of each kind of advertisement, and showing them. Every answer comes back on the
// main thread, from a frame, through the callback given with the request; a request that
// cannot be served answers at once (a video not completed, an interstitial closed), so that a
// caller waiting for its answer never waits forever.
//
// House advertising (HouseAdvertising) is the provider today. A real ad network plugs in as
// another implementation of this interface, handed to the engine with
// Engine::provideAdvertising() by the app before the first scene loads: it keeps the consent
// where its network wants it (reading "adsConsent" once to carry over the player's choice),
// maps the availability answers onto its loaded units, and calls the callbacks from the
// engine's frame (never from its own threads). The game code is untouched.
#include <functional>
#include <string>

namespace engine {

class IAdvertisingService {
public:
    // Whether it was watched to the end, and the advertiser's name.
    using RewardedAnswer = std::function<void(bool completed, const std::string& advertiser)>;
    // The advertiser's name, once the player closed the advertisement.
    using InterstitialAnswer = std::function<void(const std::string& advertiser)>;

    virtual ~IAdvertisingService() = default;

    virtual bool consentRecorded() const = 0;
    // 1 personalised, 0 not; non-personalised until the player chooses.
    virtual int recordedConsent() const = 0;
    // Kept on disk at once.
    virtual void recordConsent(bool personalised) = 0;

    // Nothing is available before; a second call changes nothing.
    virtual void initialize() = 0;
    virtual bool initialized() const = 0;

    virtual bool isRewardedVideoAvailable() const = 0;
    virtual bool isInterstitialAvailable() const = 0;
    virtual bool isBannerAvailable() const = 0;

    virtual void showRewardedVideo(RewardedAnswer answer) = 0;
    virtual void showInterstitial(InterstitialAnswer answer) = 0;
    // At the bottom of the window, as wide as it, in the adaptive height.
    virtual void showBanner() = 0;
    virtual void hideBanner() = 0;

    // Whether the callers log their answers.
    virtual bool debug() const = 0;
};

}  // namespace engine
