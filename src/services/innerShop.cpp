/*
 * Trades MP for coins or experience and shows what was gained. A button's argument is looked up in
 * a fixed price table and the balance is checked; then the score manager takes the MP and adds the
 * credit, and a pop-up opens that a timed `hideAllRwd` closes. A watched video skips the table and
 * adds 2 MP. The weekend offer follows from the clock reading taken in `start`.
 */
#include "services/innerShop.h"

#include <spdlog/spdlog.h>

#include <array>
#include <string_view>

#include "platform/core/Time.h"
#include "progression/scoreManager.h"
#include "ui/HomeManager.h"
#include "ui/dialogs/DialogNoMp.h"
#include "ui/dialogs/DialogWatchVideoAd.h"

namespace {

struct ConversionRow {
    std::string_view argument;
    innerShop::Conversion conversion;
};

// A row holds the argument, its price in MP and the credit: "mp10kg" takes 35 MP and gives 10000.
// It does not say in which currency; the caller's `creditKind` decides that.
constexpr std::array<ConversionRow, 6> kConversions{{{"mp5cg", {2, 500}},
                                                     {"mp10kg", {35, 10000}},
                                                     {"mp50kg", {150, 50000}},
                                                     {"mp100kg", {250, 100000}},
                                                     {"mp5cxp", {50, 500}},
                                                     {"mp2kxp", {180, 2000}}}};

constexpr int kVideoMp = 2;
constexpr double kCoinsPopup = 2.5, kMpPopup = 2.5, kXpPopup = 1.5;
constexpr int kSunday = 0, kSaturday = 6;

void setActive(const engine::Ref<engine::GameObject>& object, bool active) {
    if (object) object->setActive(active);
}

bool within(int d, int low, int high) { return d >= low && d <= high; }

}  // namespace

innerShop::Conversion innerShop::conversionOf(const std::string& curamount) {
    for (const ConversionRow& row : kConversions)
        if (row.argument == curamount) return row.conversion;
    // The default result has credit 0, which is how `convert` recognises an unknown argument.
    return {};
}

// Dates outside the listed ranges fall to block 1: for example, Saturday the 31st and Sunday the
// 1st both give 1, so that weekend keeps one offer.
int innerShop::weekendBlock(int dayOfWeek, int dayOfMonth) {
    const int d = dayOfMonth;
    if (dayOfWeek == kSaturday) {
        if (within(d, 1, 6) || within(d, 21, 27)) return 3;
        if (within(d, 7, 13) || within(d, 28, 29)) return 2;
        return 1;
    }
    if (dayOfWeek == kSunday) {
        if (within(d, 2, 6) || within(d, 21, 27)) return 3;
        if (within(d, 8, 13) || within(d, 28, 30)) return 2;
        return 1;
    }
    return 0;
}

// `showRwd` schedules and cancels the hiding by this string, so the two must stay the same.
void innerShop::awake() { bindInvokable("hideAllRwd", &innerShop::hideAllRwd); }

void innerShop::start() {
    clockAtStart = engine::Time::now();
    dayOfWeekAtStart = clockAtStart.dayOfWeek();
    showWeekendOffer();
}

void innerShop::showWeekendOffer() {
    const int block = weekendBlock(dayOfWeekAtStart, clockAtStart.day());
    setActive(op1, block == 1);
    setActive(op2, block == 2);
    setActive(op3, block == 3);
    // The list grows by one block only when an offer is shown; on weekdays its size is left alone.
    if (block == 0 || !scrollcontainer) return;
    scrollcontainer->sizeDelta.y = static_cast<float>(ScrollHeight + blocHeight);
}

void innerShop::mp2cur(const std::string& curamount) { convert(curamount, "coin"); }
void innerShop::mp2xpr(const std::string& curamount) { convert(curamount, "expr"); }

// An argument the table does not hold would pay 0 for 0: it is refused before anything moves,
// so the player sees no empty "+0" reward.
void innerShop::convert(const std::string& curamount, const char* creditKind) {
    const Conversion c = conversionOf(curamount);
    scoreManager* store = scoreManager::Instance.get();
    if (c.credit == 0 || !store) {
        spdlog::warn("innerShop: no conversion named \"{}\"", curamount);
        return;
    }
    // A balance equal to the price is enough: 35 MP buys "mp10kg", while 34 opens the dialog and
    // moves nothing.
    if (store->Mpoints() < c.mpCost) {
        if (DialogNoMp::Instance) DialogNoMp::Instance->Show();
        return;
    }
    store->animRem(c.mpCost, "mp");
    store->animAdd(c.credit, creditKind);
    if (rewardTxt) rewardTxt->text = "+" + std::to_string(c.credit);
    // Compared as text, because `==` on two bare `const char*` would compare addresses.
    if (std::string_view(creditKind) == "coin")
        showCoinsRwd();
    else
        showXPRwd();
}

void innerShop::vid2mp() {
    scoreManager* store = scoreManager::Instance.get();
    if (!store) return;
    // The balance is read before `AddMPs`, so the figure handed over does not yet include the 2
    // MP.
    if (HomeManager::Instance) HomeManager::Instance->addMPs(kVideoMp, store->Mpoints());
    store->AddMPs(kVideoMp);
    if (rewardTxt) rewardTxt->text = "+" + std::to_string(kVideoMp);
    showMPRwd();
}

void innerShop::showVidAdd() {
    if (DialogWatchVideoAd::Instance) DialogWatchVideoAd::Instance->Show();
}

void innerShop::showCoinsRwd() { showRwd(coinsUI, kCoinsPopup); }
void innerShop::showMPRwd() { showRwd(MpUI, kMpPopup); }
void innerShop::showXPRwd() { showRwd(XpUI, kXpPopup); }

// A pop-up shown while another is up replaces it and gets its own full time: the earlier
// pending hide would otherwise cut the new one short.
void innerShop::showRwd(const engine::Ref<engine::GameObject>& icon, double seconds) {
    cancelInvoke("hideAllRwd");
    // Only the new icon is switched on below; without this, the icon of a pop-up still on screen
    // would stay beside it.
    hideAllRwd();
    setActive(rewardAnim, true);
    setActive(rewardTxtGo, true);
    setActive(icon, true);
    invoke("hideAllRwd", seconds);
}

void innerShop::hideAllRwd() {
    for (const auto* part : {&rewardAnim, &rewardTxtGo, &coinsUI, &XpUI, &MpUI}) setActive(*part, false);
}
