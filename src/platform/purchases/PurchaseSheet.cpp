/*
 * Builds a modal canvas once, on the first open, and afterwards only refills its texts and
 * switches it on and off. Button listeners call run, which invokes whichever handler open stored
 * last. showWaiting swaps the buttons for a status text while the sheet stays open, and close
 * hides it and drops both handlers.
 */
#include "platform/purchases/PurchaseSheet.h"

#include "platform/core/GameObject.h"
#include "platform/core/Runtime.h"
#include "platform/core/Scene.h"
#include "platform/core/SceneManager.h"
#include "platform/ui/Button.h"
#include "platform/ui/Canvas.h"
#include "platform/ui/Image.h"
#include "platform/ui/RectTransform.h"
#include "platform/ui/Text.h"

namespace engine {

namespace {
constexpr Vec2 kPanel{900, 500};
constexpr Vec2 kButton{340, 110};
const Color kBackdrop{0, 0, 0, 150};
const Color kInk{34, 38, 46, 255};
const Color kMuted{96, 104, 118, 255};

// The child is created in its parent's scene, so everything placed under the root stays in the
// persistent scene with it.
GameObject& uiChild(GameObject& parent, const std::string& name, Vec2 anchor, Vec2 position, Vec2 size) {
    GameObject& o = parent.scene().createObject(name, &parent);
    o.addComponent<RectTransform>().place(anchor, position, size);
    return o;
}

Text& addText(GameObject& parent, const std::string& name, Vec2 position, Vec2 size, float fontSize, Color color,
              bool bold) {
    Text& t = uiChild(parent, name, {0.5f, 0.5f}, position, size).addComponent<Text>();
    t.fontSize = fontSize;
    t.color = color;
    t.bold = bold;
    return t;
}
}  // namespace

// A copy runs, since the handler closes the sheet, which drops the one held.
void PurchaseSheet::run(const std::function<void()>& handler) {
    // The test also covers a press with no handler set, as after close: an empty std::function
    // would throw when called.
    if (const std::function<void()> copy = handler) copy();
}

void PurchaseSheet::build() {
    Scene& persistent = Runtime::current().scenes().persistentScene();
    GameObject& root = persistent.createObject("StoreSheetCanvas");
    root.addComponent<Canvas>().sortingOrder = kSortingOrder;
    root.addComponent<RectTransform>();
    GameObject& backdrop = persistent.createObject("StoreSheetBackdrop", &root);
    backdrop.addComponent<RectTransform>().stretch();
    backdrop.addComponent<Image>().color = kBackdrop;

    // The vertical offset is half the panel's height plus a margin of 24: 500 / 2 + 24 = 274.
    GameObject& panel = uiChild(root, "StoreSheet", {0.5f, 0}, {0, kPanel.y / 2 + 24}, kPanel);
    panel.addComponent<Image>().setSprite("store_sheet");
    sandbox_.reset(&addText(panel, "StoreSheetSandbox", {0, 195}, {780, 50}, 30, kMuted, false));
    title_.reset(&addText(panel, "StoreSheetTitle", {0, 110}, {800, 90}, 50, kInk, true));
    price_.reset(&addText(panel, "StoreSheetPrice", {0, 20}, {600, 80}, 60, kInk, true));
    status_.reset(&addText(panel, "StoreSheetStatus", {0, -140}, {800, 110}, 40, kMuted, false));
    // The listeners capture `this` and read onCancel_ or onBuy_ when pressed, so one build serves
    // every opening; the sheet must stay at the same address while its buttons can be pressed.
    cancel_.reset(&addButton(panel, "StoreSheetCancel", -200, "store_button_cancel", [this] { run(onCancel_); }));
    buy_.reset(&addButton(panel, "StoreSheetBuy", 200, "store_button_buy", [this] { run(onBuy_); }));
    cancelCaption_.reset(cancel_->getComponentInChildren<Text>(true));
    buyCaption_.reset(buy_->getComponentInChildren<Text>(true));
    root_.reset(&root);
}

GameObject& PurchaseSheet::addButton(GameObject& parent, const std::string& name, float x, const std::string& sprite,
                                     std::function<void()> onClick) {
    GameObject& o = uiChild(parent, name, {0.5f, 0.5f}, {x, -140}, kButton);
    o.addComponent<Image>().setSprite(sprite);
    o.addComponent<Button>().onClick.addListener(std::move(onClick));
    Text& caption = addText(o, name + "Text", {0, 0}, {kButton.x - 40, kButton.y - 20}, 44, Color::white(), true);
    // The insets match the size given above: 340 less 20 on each side is 300, 110 less 10 on each
    // side is 90.
    caption.gameObject().getComponent<RectTransform>()->stretch(20, 10, 20, 10);
    return o;
}

void PurchaseSheet::open(const Texts& texts, std::function<void()> onBuy, std::function<void()> onCancel) {
    if (!root_) build();
    onBuy_ = std::move(onBuy);
    onCancel_ = std::move(onCancel);
    title_->text = texts.title;
    price_->text = texts.price;
    sandbox_->text = texts.sandbox;
    buyCaption_->text = texts.buy;
    cancelCaption_->text = texts.cancel;
    // An earlier showWaiting may have left the text shown and the buttons hidden, so each opening
    // restores the starting layout.
    status_->gameObject().setActive(false);
    buy_->setActive(true);
    cancel_->setActive(true);
    root_->setActive(true);
}

void PurchaseSheet::showWaiting(const std::string& text) {
    if (!root_) return;
    // The root stays active, so isOpen remains true and SandboxStore::takeKey keeps consuming the
    // back key during the wait.
    buy_->setActive(false);
    cancel_->setActive(false);
    status_->text = text;
    status_->gameObject().setActive(true);
}

void PurchaseSheet::close() {
    onBuy_ = nullptr;
    onCancel_ = nullptr;
    if (root_) root_->setActive(false);
}

bool PurchaseSheet::isOpen() const { return root_ && root_->activeSelf(); }

}  // namespace engine
