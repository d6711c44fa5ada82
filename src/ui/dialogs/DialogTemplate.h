#pragma once
// The common shape of the dialog subclasses: show and close through DialogMainCode, and a close
// that ends half a second later by hiding the panel a close animation left active, unless the
// dialog was shown again meanwhile. Subclasses register their own Instance in awake().
#include "ui/dialogs/Dialog.h"

class DialogTemplate : public Dialog {
public:
    void Show() override;
    void Close() override;

protected:
    static constexpr double kEndDelay = 0.5;

    void showBox();
    void closeBox();
    void startTheEnd();
    engine::Task theEnd();
};
