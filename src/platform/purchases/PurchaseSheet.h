#pragma once
// The store's own sheet over the game: the product's title and price, Buy and Cancel. It lives
// on a canvas above every scene's, in the scene that survives scene loads, because it belongs to
// the store rather than to the screen that asked: closing the shop does not close it. While open
// its dimmed backdrop takes every pointer hit.
#include <functional>
#include <string>

#include "platform/core/Object.h"

namespace engine {

class GameObject;
class Text;

class PurchaseSheet {
public:
    // Above any canvas a scene makes.
    static constexpr int kSortingOrder = 30000;

    struct Texts {
        std::string title, price, sandbox, buy, cancel;
    };

    // Shows the sheet, building it the first time; `onBuy` and `onCancel` replace earlier ones.
    void open(const Texts& texts, std::function<void()> onBuy, std::function<void()> onCancel);
    // Waiting for the payment: the buttons give way to the text.
    void showWaiting(const std::string& text);
    void close();
    bool isOpen() const;

private:
    static void run(const std::function<void()>& handler);
    void build();
    GameObject& addButton(GameObject& parent, const std::string& name, float x, const std::string& sprite,
                          std::function<void()> onClick);

    Ref<GameObject> root_;
    Ref<GameObject> buy_, cancel_;
    Ref<Text> title_, price_, sandbox_, status_, buyCaption_, cancelCaption_;
    std::function<void()> onBuy_, onCancel_;
};

}  // namespace engine
