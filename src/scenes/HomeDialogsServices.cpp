// The dialogs that answer the services: the rewarded-video offer, the choice between a cloud save
// and the progress on this device, a cloud save that could not be read, and the shop's MP that
// run short.
#include <spdlog/spdlog.h>

#include <string>

#include "platform/ui/Button.h"
#include "platform/ui/Image.h"
#include "platform/ui/Text.h"
#include "scenes/HomeDialogKit.h"
#include "scenes/HomeDialogs.h"
#include "services/GameServicesScript.h"
#include "ui/dialogs/DialogGPGSaveload.h"
#include "ui/dialogs/DialogGPGloadError.h"
#include "ui/dialogs/DialogNoMp.h"
#include "ui/dialogs/DialogWatchVideoAd.h"

namespace home_dialogs {

namespace {

const engine::Vec2 kPanel{860, 500};

engine::Text& message(const Frame& frame, const std::string& name) {
    return text(frame.panel, name, {{0.5f, 0.5f}, {0, 35}, {720, 170}}, phrase(name), 34);
}

// Stands in for the advertising service's rewarded video until that service exists.
void playRewardedVideoStandIn() {
    spdlog::info("Rewarded video asked for: no advertising service yet, nothing is shown or rewarded");
}

void addVideoOfferDialog(engine::GameObject& canvas) {
    const Frame frame = addFrame(canvas, "DialogWatchVideoAd", kPanel, "videoTitle");
    message(frame, "videoMessage");
    dialogButton(frame.panel, "videoWatch", kLeftAction, "button_green", "videoWatch", [] {
        playRewardedVideoStandIn();
        closeDialog<DialogWatchVideoAd>();
    });
    dialogButton(frame.panel, "videoNo", kRightAction, "button_grey", "videoNo", closeDialog<DialogWatchVideoAd>);
    attach<DialogWatchVideoAd>(frame);
}

void addSaveChoiceDialog(engine::GameObject& canvas) {
    const Frame frame = addFrame(canvas, "DialogGPGSaveload", kPanel, "cloudTitle");
    message(frame, "cloudChoice");
    // The restore closes the dialog itself (and opens the load error instead for a bad record).
    dialogButton(frame.panel, "cloudKeepCloud", kLeftAction, "button_blue", "cloudKeepCloud", [] {
        if (GameServicesScript::Instance)
            GameServicesScript::Instance->RemplacerDonneesActuelles();
        else
            closeDialog<DialogGPGSaveload>();
    });
    dialogButton(frame.panel, "cloudKeepDevice", kRightAction, "button_green", "cloudKeepDevice",
                 closeDialog<DialogGPGSaveload>);
    attach<DialogGPGSaveload>(frame);
}

void addLoadErrorDialog(engine::GameObject& canvas) {
    const Frame frame = addFrame(canvas, "DialogGPGloadError", kPanel, "cloudTitle");
    message(frame, "cloudLoadError");
    dialogButton(frame.panel, "cloudErrorOk", kMiddleAction, "button_green", "ok", closeDialog<DialogGPGloadError>);
    attach<DialogGPGloadError>(frame);
}

}  // namespace

void addServiceDialogs(engine::GameObject& canvas) {
    addVideoOfferDialog(canvas);
    addSaveChoiceDialog(canvas);
    addLoadErrorDialog(canvas);
}

}  // namespace home_dialogs

void addNoMpDialog(engine::GameObject& canvas) {
    using namespace home_dialogs;
    const Frame frame = addFrame(canvas, "DialogNoMp", kPanel, "addMpTitle");
    kit::image(frame.panel, "noMpIcon", {{0.5f, 0.5f}, {-300, 35}, {110, 110}}, "icon_mp").preserveAspect = true;
    text(frame.panel, "noMpMessage", {{0.5f, 0.5f}, {70, 35}, {560, 150}}, phrase("noMpMessage"), 34,
         engine::TextAlign::Left);
    dialogButton(frame.panel, "noMpOk", kMiddleAction, "button_green", "ok", closeDialog<DialogNoMp>);
    attach<DialogNoMp>(frame);
}
