/*
 * Builds the home screen's consent dialog, hidden at first, together with the ads component that
 * receives the answer. Both choices record the answer on that component and then close the dialog
 * through it. The privacy button only opens a page and leaves the question standing.
 */
#include "scenes/HomeConsent.h"

#include <string>

#include "platform/engine/Engine.h"
#include "platform/engine/OpenUrl.h"
#include "platform/ui/Button.h"
#include "platform/ui/Text.h"
#include "scenes/HomeDialogKit.h"
#include "scenes/SettingsDefinition.h"
#include "services/quillmoorAds.h"
#include "ui/CloseOnBackKey.h"

using namespace home_dialogs;

namespace {

const engine::Vec2 kPanel{1000, 700};
const kit::Place kShield{{0.5f, 0.5f}, {-370, 120}, {120, 135}};
const kit::Place kExplanation{{0.5f, 0.5f}, {60, 110}, {680, 230}};
const kit::Place kPersonalised{{0.5f, 0.5f}, {-230, -90}, {420, 100}};
const kit::Place kNotPersonalised{{0.5f, 0.5f}, {230, -90}, {420, 100}};
const kit::Place kPrivacy{{0.5f, 0.5f}, {0, -230}, {360, 80}};

// Takes the first link named linkPrivacy and gives an empty string when there is none.
std::string privacyPage() {
    for (const SettingsDefinition::Link& link : SettingsDefinition::load().links)
        if (link.name == "linkPrivacy") return link.url;
    return {};
}

void addChoices(engine::GameObject& panel, quillmoorAds& ads) {
    const engine::Ref<quillmoorAds> ref(&ads);
    dialogButton(panel, "btPersonalised", kPersonalised, "button_green", "consentPersonalised", [ref] {
        if (!ref) return;
        ref->SetPersonalized();
        ref->closeGDPR();
    });
    dialogButton(panel, "btNotPersonalised", kNotPersonalised, "button_blue", "consentNotPersonalised", [ref] {
        if (!ref) return;
        ref->SetRandom();
        ref->closeGDPR();
    });
}

}  // namespace

void addHomeConsent(engine::GameObject& canvas) {
    const Frame frame = addFrame(canvas, "GDPRCanvas", kPanel, "consentTitle");
    kit::image(frame.panel, "consentShield", kShield, "ads_shield");
    text(frame.panel, "consentText", kExplanation, phrase("consentText"), 34, engine::TextAlign::Left);
    // The component sits on an object of its own, outside the dialog's frame, so hiding the frame
    // leaves it active; it reaches the frame through GDPRCanvas.
    auto& ads = engine::createGameObject("quillmoorAds").addComponent<quillmoorAds>();
    ads.isHome = true;
    ads.GDPRCanvas.reset(&frame.object);
    addChoices(frame.panel, ads);
    // The page's address is looked up once, while the dialog is built, and kept in the handler.
    dialogButton(frame.panel, "btPrivacy", kPrivacy, "button_grey", "settingsPrivacy",
                 [url = privacyPage()] { engine::openUrl(url); });
    // The question waits for an answer: the back key neither closes it nor reaches the home under it.
    frame.object.addComponent<CloseOnBackKey>().close = [] {};
    frame.object.setActive(false);
}
