// Neutral stand-ins of the services' screens until they are built: nothing is drawn.
#include "platform/gameservices/LeaderboardScreen.h"
#include "platform/gameservices/SavedGamesScreen.h"
#include "platform/gameservices/SignInSheet.h"

#include <utility>

namespace engine {

// The handlers are kept, replacing those of an earlier open, but no function in this file calls
// them or changes what isOpen answers.
void SignInSheet::open(Submit onSubmit, std::function<void()> onCancel) {
    onSubmit_ = std::move(onSubmit);
    onCancel_ = std::move(onCancel);
}
void SignInSheet::showWaiting() {}
void SignInSheet::showError(const std::string&) {}
void SignInSheet::close() {}
// A constant answer: even right after open, code that asks is told that no sheet is up.
bool SignInSheet::isOpen() const { return false; }

// The first argument has no name because nothing here reads it.
void LeaderboardScreen::open(const std::string&, std::function<void()> onClose) { onClose_ = std::move(onClose); }
void LeaderboardScreen::show(const LeaderboardPage&) {}
void LeaderboardScreen::showError(const std::string&) {}
void LeaderboardScreen::close() {}
bool LeaderboardScreen::isOpen() const { return false; }

// The handlers come by value, so they can be moved into place without touching the caller's
// object.
void SavedGamesScreen::open(const Options& options, Handlers handlers) {
    options_ = options;
    handlers_ = std::move(handlers);
}
void SavedGamesScreen::show(const std::vector<SavedGameMetadata>&) {}
void SavedGamesScreen::showError(const std::string&) {}
void SavedGamesScreen::close() {}
bool SavedGamesScreen::isOpen() const { return false; }

}  // namespace engine
