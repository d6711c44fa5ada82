#pragma once
// The game services' own leaderboard screen: the board's top rows (rank, name, score) and the
// signed-in player's own row, highlighted, below them when it is not among the top. Over every
// scene, like the sign-in sheet; Close or the back key closes it.
#include <functional>
#include <string>

#include "platform/core/Object.h"
#include "platform/gameservices/GameServices.h"

namespace engine {

class GameObject;

class LeaderboardScreen {
public:
    static constexpr int kSortingOrder = 30005;

    // Shows the screen with its title and a loading text until show() or showError().
    void open(const std::string& title, std::function<void()> onClose);
    void show(const LeaderboardPage& page);
    void showError(const std::string& text);
    void close();
    bool isOpen() const;

private:
    Ref<GameObject> root_;
    std::function<void()> onClose_;
};

}  // namespace engine
