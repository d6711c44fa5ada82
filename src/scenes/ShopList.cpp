// The shop's scrolling list, top to bottom: the six packs (art, what each credits, a buy button
// carrying its price), the six exchanges of MP, the video reward, and the place of the weekend
// offer, which grows the list by one block on the days it shows.
#include <array>
#include <string>

#include "platform/engine/Engine.h"
#include "platform/ui/Button.h"
#include "platform/ui/Image.h"
#include "platform/ui/RectMask.h"
#include "platform/ui/RectTransform.h"
#include "platform/ui/ScrollRect.h"
#include "platform/ui/Text.h"
#include "scenes/HomeScreenParts.h"
#include "scenes/SceneKit.h"
#include "scenes/ShopParts.h"
#include "services/IAPinit.h"
#include "services/innerShop.h"
#include "services/quillmoorAds.h"
#include "ui/sound/soundManager.h"

namespace shop_scene {

namespace {

const engine::Color kInk{40, 34, 24, 255};
const engine::Color kCard{250, 240, 214, 255};
const engine::Color kHeaderInk{255, 236, 190, 255};
// Three columns 365 apart, centred on the list: the outer cards reach 365 + 345 / 2 = 537.5 from
// the middle, inside the list's half width of 550.
constexpr float kColumnPitch = 365;
constexpr engine::Vec2 kPackCard{345, 440}, kExchangeCard{345, 200};
constexpr float kHeaderHeight = 90;
// The tops of the sections, from the list's top edge downwards.
constexpr float kPacksTop = kHeaderHeight, kExchangeHeaderTop = kPacksTop + 2 * 460 + 10;
// Each section starts from the one above it: packs at 90, the exchange header at 1020, the
// exchanges at 1110, the video at 1570. The row pitches 460 and 220 are written again in addPack
// and addExchange and must agree with these sums. kScrollHeight is a separate constant, so a
// taller section needs it raised too.
constexpr float kExchangeTop = kExchangeHeaderTop + kHeaderHeight, kVideoTop = kExchangeTop + 2 * 220 + 20;
// The offers begin where the plain list ends, at 1800, so they can be scrolled to only once the
// list has grown.
constexpr float kOfferTop = static_cast<float>(kScrollHeight);

struct Pack {
    const char* art;
    const char* credit;  // phrase of what it credits
};
// The order gives the pack number less one: slot 0 is bought as pack 1, slot 3 as pack 4. Moving a
// row would show its art and credit over another pack's purchase.
const std::array<Pack, 6> kPacks{{{"shop_mp_few", "shopPack1"},
                                  {"shop_mp_heap", "shopPack2"},
                                  {"shop_mp_chest", "shopPack3"},
                                  {"shop_coins_pile", "shopPack4"},
                                  {"shop_bundle", "shopPack5"},
                                  {"shop_bundle_big", "shopPack6"}}};

// The argument names the button's object, looks up its amounts and goes back to innerShop at the
// click. toCoins picks both the call, mp2cur or mp2xpr, and the icon of the gain, so the two stay
// in agreement.
struct Exchange {
    const char* argument;
    bool toCoins;
};
const std::array<Exchange, 6> kExchanges{
    {{"mp5cg", true}, {"mp10kg", true}, {"mp50kg", true}, {"mp100kg", true}, {"mp5cxp", false}, {"mp2kxp", false}}};

void tick() { soundManager::play(&soundManager::tick); }

// The centre of cell `index` of a three-column grid whose first row's top is `top`.
engine::Vec2 cellCentre(std::size_t index, float top, engine::Vec2 card, float rowPitch) {
    // Pack slot 4 falls in row 1 and column 0 of the range -1 to 1, which gives x = 0 and y = -(90
    // + 460 + 220) = -770. Offsets run down from the list's top edge, hence the minus sign, and
    // half the card's height turns the row's top into a centre.
    const std::size_t rowIndex = index / 3;
    const float column = static_cast<float>(index % 3) - 1.0f;
    const float row = static_cast<float>(rowIndex);
    return {column * kColumnPitch, -(top + row * rowPitch + card.y / 2)};
}

// The name serves twice, as the object's name and as the key of the phrase shown.
void header(engine::GameObject& content, const std::string& name, float top) {
    auto& title = kit::label(content, name, {{0.5f, 1}, {0, -(top + kHeaderHeight / 2)}, {kListWidth, 70}},
                             home_screen::phrase(name), 48, kHeaderInk);
    title.bold = true;
}

engine::GameObject& card(engine::GameObject& content, const std::string& name, engine::Vec2 centre, engine::Vec2 size) {
    auto& plate = kit::image(content, name, {{0.5f, 1}, centre, size}, "dialog_panel", kCard);
    // The plate takes no pointer hits, so a drag that starts on it is left to the viewport behind.
    plate.raycastTarget = false;
    return plate.gameObject();
}

// The buy button's caption is the price label; its placeholder shows until the price is known.
void addPack(engine::GameObject& content, IAPinit& iap, std::size_t slot) {
    // Packs count from 1 in the object names and for btBuy, while the arrays here count from 0.
    const int index = static_cast<int>(slot) + 1;
    const std::string n = std::to_string(index);
    auto& plate = card(content, "pack" + n, cellCentre(slot, kPacksTop, kPackCard, 460), kPackCard);
    kit::image(plate, "packArt" + n, {{0.5f, 1}, {0, -125}, {240, 200}}, kPacks[slot].art).raycastTarget = false;
    kit::label(plate, "packCredit" + n, {{0.5f, 0.5f}, {0, -45}, {320, 90}}, home_screen::phrase(kPacks[slot].credit),
               34, kInk)
        .bold = true;
    // The click keeps a Ref and tests it, so a press once the service is gone does no more than
    // tick.
    auto& buy = kit::button(plate, "bt" + n, {{0.5f, 0}, {0, 70}, {290, 96}}, "button_green", "",
                            [ref = engine::Ref<IAPinit>(iap), index] {
                                tick();
                                if (ref) ref->btBuy(index);
                            });
    // Off until the price is known. The offers' buttons read this same flag before they buy, so it
    // guards both ways to the pack.
    buy.interactable = false;
    // The price and its placeholder share one place on the button; the price starts empty, so they
    // do not overlap at first.
    const kit::Place inside{{0.5f, 0.5f}, {0, 0}, {260, 80}};
    auto& price = kit::label(buy.gameObject(), "price" + n, inside, "", 40);
    price.bold = true;
    auto& placeholder = kit::label(buy.gameObject(), "LT" + n, inside, home_screen::phrase("shopPriceWait"), 40);
    // IAPinit has a named member for each pack, not an array. These tables of pointers turn a slot
    // into its members, slot 3 into spe1PriceTag4, bt4 and LT4, so all three must keep the order
    // of kPacks.
    const std::array<engine::Ref<engine::Text>*, 6> prices{&iap.mp50PriceTag1, &iap.mp200PriceTag2, &iap.mp500PriceTag3,
                                                           &iap.spe1PriceTag4, &iap.spe2PriceTag5,  &iap.spe3PriceTag6};
    const std::array<engine::Ref<engine::Button>*, 6> buttons{&iap.bt1, &iap.bt2, &iap.bt3,
                                                              &iap.bt4, &iap.bt5, &iap.bt6};
    const std::array<engine::Ref<engine::Text>*, 6> placeholders{&iap.LT1, &iap.LT2, &iap.LT3,
                                                                 &iap.LT4, &iap.LT5, &iap.LT6};
    prices[slot]->reset(&price);
    buttons[slot]->reset(&buy);
    placeholders[slot]->reset(&placeholder);
}

// One exchange: the MP it costs, then what it credits, on one button.
void addExchange(engine::GameObject& content, innerShop& shop, std::size_t slot) {
    const Exchange& e = kExchanges[slot];
    // The amounts shown come from innerShop, by the same argument the click passes back, so none
    // is written a second time here.
    const innerShop::Conversion c = innerShop::conversionOf(e.argument);
    auto& button =
        kit::button(content, e.argument, {{0.5f, 1}, cellCentre(slot, kExchangeTop, kExchangeCard, 220), kExchangeCard},
                    "button_blue", "", [ref = engine::Ref<innerShop>(shop), e] {
                        tick();
                        if (!ref) return;
                        if (e.toCoins)
                            ref->mp2cur(e.argument);
                        else
                            ref->mp2xpr(e.argument);
                    });
    engine::GameObject& b = button.gameObject();
    const std::string a = e.argument;
    kit::image(b, a + "Cost", {{0.5f, 0.5f}, {-130, 40}, {56, 56}}, "icon_mp").raycastTarget = false;
    kit::label(b, a + "CostTxt", {{0.5f, 0.5f}, {-20, 40}, {150, 60}}, std::to_string(c.mpCost), 40,
               engine::Color::white(), engine::TextAlign::Left)
        .bold = true;
    kit::image(b, a + "Gain", {{0.5f, 0.5f}, {-130, -40}, {56, 56}}, e.toCoins ? "icon_coin" : "dialog_xp")
        .raycastTarget = false;
    kit::label(b, a + "GainTxt", {{0.5f, 0.5f}, {-20, -40}, {150, 60}}, "+" + std::to_string(c.credit), 40,
               engine::Color::white(), engine::TextAlign::Left)
        .bold = true;
    kit::image(b, a + "Arrow", {{0.5f, 0.5f}, {115, 0}, {90, 76}}, "shop_exchange").raycastTarget = false;
}

void addVideo(engine::GameObject& content, quillmoorAds& ads) {
    auto& button = kit::button(content, "videoAdButton", {{0.5f, 1}, {0, -(kVideoTop + 100)}, {720, 200}},
                               "button_blue", "", [ref = engine::Ref<quillmoorAds>(ads)] {
                                   tick();
                                   if (ref) ref->showRewardedVideo();
                               });
    // Until the advertising service says a video is there to watch.
    button.interactable = false;
    kit::image(button.gameObject(), "videoArt", {{0.5f, 0.5f}, {-250, 0}, {190, 158}}, "shop_video").raycastTarget =
        false;
    kit::label(button.gameObject(), "videoAdText", {{0.5f, 0.5f}, {90, 0}, {470, 150}},
               home_screen::phrase("shopVideo"), 44)
        .bold = true;
    // The service holds the button from here on; nothing else in the list's builders switches it
    // on.
    ads.videoAdButton.reset(&button);
}

// One special bundle; its button buys the pack it contains, once that pack's price is known.
engine::GameObject& addOffer(engine::GameObject& content, IAPinit& iap, int number) {
    const std::string n = std::to_string(number);
    // The three offers take the same spot, centred 1800 + 165 = 1965 below the list's top, so two
    // shown together would overlap. The card is 30 shorter than its block, which leaves 15 clear
    // above and below.
    auto& plate = card(content, "op" + n, {0, -(kOfferTop + kBlocHeight / 2.0f)}, {kListWidth - 20, kBlocHeight - 30});
    kit::image(plate, "opRibbon" + n, {{0.5f, 1}, {0, -10}, {520, 80}}, "shop_offer_ribbon").raycastTarget = false;
    kit::label(plate, "opTitle" + n, {{0.5f, 1}, {0, -50}, {480, 60}}, home_screen::phrase("shopOfferTitle"), 38).bold =
        true;
    kit::image(plate, "opArt" + n, {{0, 0.5f}, {170, -30}, {240, 200}}, number == 1 ? "shop_bundle_big" : "shop_bundle")
        .raycastTarget = false;
    kit::label(plate, "opText" + n, {{0.5f, 0.5f}, {60, -10}, {460, 150}}, home_screen::phrase("shopOffer" + n), 34,
               kInk, engine::TextAlign::Left);
    // Offers 1 to 3 stand for packs 4 to 6.
    const int pack = 3 + number;
    kit::button(plate, "opBuy" + n, {{1, 0.5f}, {-160, -20}, {250, 96}}, "button_green", home_screen::phrase("buy"),
                [ref = engine::Ref<IAPinit>(iap), pack] {
                    tick();
                    if (!ref) return;
                    // Copied at the click, not when the offer is built, so the test sees the pack
                    // button as it is now. Offer 2 means pack 5, hence packs[1] and bt5; while
                    // that button is off or gone, the press buys nothing.
                    const std::array<engine::Ref<engine::Button>, 3> packs{ref->bt4, ref->bt5, ref->bt6};
                    const engine::Ref<engine::Button>& button = packs[static_cast<std::size_t>(pack - 4)];
                    if (button && button->interactable) ref->btBuy(pack);
                });
    plate.setActive(false);
    return plate;
}

}  // namespace

// Besides drawing the list, the builders write Refs to its controls into the three services, which
// must therefore exist before this call. Everything that scrolls hangs from the content; the
// viewport around it stays put, masks it and takes the drags.
List addList(engine::GameObject& canvas, innerShop& shop, IAPinit& iap, quillmoorAds& ads) {
    // A clear image takes the drags that start between the cards.
    auto& viewport = kit::image(canvas, "shopViewport", {}, "", engine::Color{0, 0, 0, 0}).gameObject();
    viewport.addComponent<engine::RectMask>();
    auto& scroll = viewport.addComponent<engine::ScrollRect>();
    auto& content = engine::createGameObject("scrollcontainer", &viewport);
    auto& rect = content.addComponent<engine::RectTransform>();
    rect.place({0.5f, 1}, {0, 0}, {kListWidth, static_cast<float>(kScrollHeight)});
    // With the pivot on the top edge, a change of height extends the list downwards and leaves the
    // cards, anchored to that edge, where they are.
    rect.pivot = {0.5f, 1};
    scroll.content.reset(&rect);
    header(content, "shopPacks", 0);
    for (std::size_t slot = 0; slot < kPacks.size(); ++slot) addPack(content, iap, slot);
    header(content, "shopExchange", kExchangeHeaderTop);
    for (std::size_t slot = 0; slot < kExchanges.size(); ++slot) addExchange(content, shop, slot);
    addVideo(content, ads);
    shop.op1.reset(&addOffer(content, iap, 1));
    shop.op2.reset(&addOffer(content, iap, 2));
    shop.op3.reset(&addOffer(content, iap, 3));
    // innerShop gets what it needs to grow the list: with one offer, 1800 + 330 makes 2130, enough
    // for a card that ends at 2115.
    shop.scrollcontainer.reset(&rect);
    shop.ScrollHeight = kScrollHeight;
    shop.blocHeight = kBlocHeight;
    return {viewport, content};
}

}  // namespace shop_scene
