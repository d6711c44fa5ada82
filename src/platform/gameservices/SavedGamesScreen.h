#pragma once
// The game services' own saved-games screen: a title, at most `maxDisplayed` saved games (name,
// description, played time, when saved), a Create button that asks for a new name, a Delete
// button per row (after a confirmation), and Close. Over every scene, like the sign-in sheet.
//
// A tap on a row selects; a delete the player confirmed and a name accepted for a new saved game
// go to their handlers with a waiting text, and the client answers with show() (the list as it
// is now), showError(), or close() when that was the end of it. Close or the back key closes the screen before onClose
// runs; with a question open, the back key answers it No.
#include <cstddef>
#include <functional>
#include <optional>
#include <string>
#include <vector>

#include "platform/core/Object.h"
#include "platform/gameservices/GameServices.h"

namespace engine {

class CanvasGroup;
class GameObject;
class InputField;
class ScrollRect;
class Text;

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
    void build();
    void buildConfirm(GameObject& root);
    void buildPrompt(GameObject& root);
    void dismiss();
    void back();
    GameObject& slot(std::size_t index);
    void showRows();
    void askDelete(const SavedGameMetadata& game);
    void answerDelete(bool yes);
    void askName();
    void answerName(bool ok);
    void showPopup(GameObject* popup);
    void setMessage(const std::string& text, bool refusal);

    Ref<GameObject> root_, create_, confirm_, prompt_;
    Ref<Text> title_, message_, question_, nameMessage_;
    Ref<InputField> newName_;
    Ref<ScrollRect> list_;
    Ref<CanvasGroup> panelGroup_;
    std::vector<Ref<GameObject>> slots_;
    std::vector<SavedGameMetadata> games_;  // as shown, at most maxDisplayed
    bool listed_ = false;                   // show() has given the list
    std::optional<SavedGameMetadata> deleting_;
    Options options_;
    Handlers handlers_;
};

}  // namespace engine
