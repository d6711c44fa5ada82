#pragma once
// The game services' own leaderboard screen: the board's top rows (rank, name, score), the
// signed-in player's highlighted when it is among them, and the player's own row kept in sight
// below a separator whenever they have a score. Over every scene, like the sign-in sheet; Close
// or the back key closes it before onClose runs.
#include <array>
#include <cstddef>
#include <functional>
#include <string>

#include "platform/core/Object.h"
#include "platform/gameservices/GameServices.h"

namespace engine {

class GameObject;
class ScrollRect;
class Text;

class LeaderboardScreen {
public:
    static constexpr int kSortingOrder = 30005;
    static constexpr std::size_t kRows = 10;

    // Shows the screen with its title and a loading text until show() or showError().
    void open(const std::string& title, std::function<void()> onClose);
    void show(const LeaderboardPage& page);
    void showError(const std::string& text);
    void close();
    bool isOpen() const;

private:
    void build();
    void dismiss();
    void showRows(const LeaderboardPage& page);
    void showMe(const LeaderboardPage& page);
    void setMessage(const std::string& text, bool refusal);

    Ref<GameObject> root_;
    Ref<Text> title_, message_;
    std::array<Ref<GameObject>, kRows> rows_;
    Ref<GameObject> me_, separator_;
    Ref<ScrollRect> list_;
    std::function<void()> onClose_;
};

}  // namespace engine
