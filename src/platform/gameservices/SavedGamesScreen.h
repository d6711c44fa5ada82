#pragma once
// The game services' own saved-games screen: a title, at most `maxDisplayed` saved games (name,
// description, played time, when saved), a Create button that asks for a new name, a Delete
// button per row (after a confirmation), and Close. Over every scene, like the sign-in sheet.
#include <functional>
#include <string>
#include <vector>

#include "platform/core/Object.h"
#include "platform/gameservices/GameServices.h"

namespace engine {

class GameObject;

class SavedGamesScreen {
public:
    static constexpr int kSortingOrder = 30005;

    struct Options {
        std::string title;
        int maxDisplayed = 3;
        bool allowCreate = true;
        bool allowDelete = true;
    };
    struct Handlers {
        std::function<void(const SavedGameMetadata&)> onSelect;
        std::function<void(const std::string& name)> onCreate;
        std::function<void(const SavedGameMetadata&)> onDelete;
        std::function<void()> onClose;
    };

    // Shows the screen with a loading text until show() or showError().
    void open(const Options& options, Handlers handlers);
    void show(const std::vector<SavedGameMetadata>& games);
    void showError(const std::string& text);
    void close();
    bool isOpen() const;

private:
    Ref<GameObject> root_;
    Options options_;
    Handlers handlers_;
};

}  // namespace engine
