#pragma once
// Local-network battle: up while the opponent is awaited; offers to join a host by its address
// when broadcast finds nobody, and shows a host's own addresses.
#include "platform/core/InstanceSlot.h"
#include "platform/ui/InputField.h"
#include "platform/ui/Text.h"
#include "ui/dialogs/Dialog.h"

class DialogWaitingForOpp : public Dialog {
public:
    static inline engine::InstanceSlot<DialogWaitingForOpp> Instance;

    // Seconds a joining device waits for a broadcast before it offers to type the host.
    static constexpr double kJoinOfferDelay = 3.0;

    engine::Ref<engine::GameObject> joinPanel;  // the address field, its button and its refusal
    engine::Ref<engine::InputField> addressField;
    engine::Ref<engine::Text> joinRefusal;
    engine::Ref<engine::Text> hostAddresses;  // on the host: where the other player may join it

    void awake() override;
    void start() override;
    void Show() override;
    void Close() override;
    // The "Join" button: joins the host typed in the field.
    void joinTyped();

private:
    void offerJoinByAddress();
    void showHostAddresses();
    engine::Task hideAfterClose();
};
