// The shop's reward pop-up (the amount credited over the icon of its kind) and its dialogs: the
// MP that run short, which also offers the video that earns some, and the video offer itself.
// The back key closes an open dialog before it would leave the shop.
#include <string>

#include "platform/ui/Button.h"
#include "platform/ui/Image.h"
#include "platform/ui/RectTransform.h"
#include "platform/ui/Text.h"
#include "scenes/HomeDialogKit.h"
#include "scenes/HomeDialogs.h"
#include "scenes/ShopParts.h"
#include "services/innerShop.h"
#include "services/quillmoorAds.h"
#include "ui/CloseOnBackKey.h"
#include "ui/dialogs/DialogNoMp.h"
#include "ui/dialogs/DialogWatchVideoAd.h"

namespace shop_scene {

namespace {

const engine::Color kGold{255, 226, 120, 255};

engine::GameObject& popupIcon(engine::GameObject& panel, const std::string& name, const std::string& sprite) {
    auto& icon = kit::image(panel, name, {{0.5f, 0.5f}, {0, 50}, {150, 150}}, sprite);
    icon.preserveAspect = true;
    icon.raycastTarget = false;
    icon.gameObject().setActive(false);
    return icon.gameObject();
}

// On the dialog's panel, which is active only while the dialog shows.
template <class D>
void closeWithBackKey(D& dialog) {
    if (!dialog.DialogBox) return;
    dialog.DialogBox->template addComponent<CloseOnBackKey>().close = [] { home_dialogs::closeDialog<D>(); };
}

engine::GameObject* child(engine::GameObject& parent, const std::string& name) {
    for (engine::GameObject* c : parent.children())
        if (c->name() == name) return c;
    return nullptr;
}

// The shared dialog, with a second way out: the video that earns MP.
void addNoMp(engine::GameObject& canvas, innerShop& shop) {
    using namespace home_dialogs;
    addNoMpDialog(canvas);
    DialogNoMp* dialog = findInScene<DialogNoMp>(canvas);
    engine::GameObject* panel = dialog && dialog->DialogBox ? child(*dialog->DialogBox, "DialogNoMpFrame") : nullptr;
    engine::GameObject* ok = panel ? child(*panel, "noMpOk") : nullptr;
    if (!dialog || !ok) return;
    ok->getComponent<engine::RectTransform>()->place(kRightAction.anchor, kRightAction.position, kRightAction.size);
    dialogButton(*panel, "noMpVideo", kLeftAction, "button_blue", "videoWatch", [ref = engine::Ref<innerShop>(shop)] {
        closeDialog<DialogNoMp>();
        if (ref) ref->showVidAdd();
    });
    closeWithBackKey(*dialog);
}

void addVideoOffer(engine::GameObject& canvas, quillmoorAds& ads) {
    using namespace home_dialogs;
    const Frame frame = addFrame(canvas, "DialogWatchVideoAd", {860, 500}, "videoTitle");
    text(frame.panel, "videoMessage", {{0.5f, 0.5f}, {0, 35}, {720, 170}}, phrase("shopVideo"), 40);
    dialogButton(frame.panel, "videoWatch", kLeftAction, "button_green", "videoWatch",
                 [ref = engine::Ref<quillmoorAds>(ads)] {
                     closeDialog<DialogWatchVideoAd>();
                     if (ref) ref->showRewardedVideo();
                 });
    dialogButton(frame.panel, "videoNo", kRightAction, "button_grey", "videoNo", closeDialog<DialogWatchVideoAd>);
    closeWithBackKey(attach<DialogWatchVideoAd>(frame));
}

}  // namespace

void addRewardPopup(engine::GameObject& canvas, innerShop& shop) {
    auto& burst = kit::image(canvas, "rewardAnim", {{0.5f, 0.5f}, {0, 0}, {460, 380}}, "dialog_panel");
    burst.raycastTarget = false;
    engine::GameObject& panel = burst.gameObject();
    shop.coinsUI.reset(&popupIcon(panel, "coinsUI", "shop_coins_pile"));
    shop.MpUI.reset(&popupIcon(panel, "MpUI", "shop_mp_heap"));
    shop.XpUI.reset(&popupIcon(panel, "XpUI", "dialog_xp"));
    auto& amount = kit::label(panel, "rewardTxtGo", {{0.5f, 0.5f}, {0, -110}, {420, 100}}, "", 72, kGold);
    amount.bold = true;
    shop.rewardTxt.reset(&amount);
    shop.rewardTxtGo.reset(&amount.gameObject());
    shop.rewardAnim.reset(&panel);
    amount.gameObject().setActive(false);
    panel.setActive(false);
}

void addShopDialogs(engine::GameObject& canvas, innerShop& shop, quillmoorAds& ads) {
    addNoMp(canvas, shop);
    addVideoOffer(canvas, ads);
}

}  // namespace shop_scene
