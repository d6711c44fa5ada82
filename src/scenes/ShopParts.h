#pragma once
// The pieces of the "Shop" scene's builders: the scrolling list (packs, exchanges of MP, the
// video reward, the weekend offers), the reward pop-up and the shop's dialogs. Sizes are in the
// list's own reference pixels; the layout scales the list to the window's width.
#include "platform/core/GameObject.h"
#include "platform/core/Math.h"

class IAPinit;
class innerShop;
class quillmoorAds;

namespace shop_scene {

inline constexpr float kListWidth = 1100;
// The list before any offer block, and one block.
inline constexpr int kScrollHeight = 1800;
inline constexpr int kBlocHeight = 330;

// The viewport (masking, scrolling) and the list inside it, anchored at its top.
struct List {
    engine::GameObject& viewport;
    engine::GameObject& content;
};
List addList(engine::GameObject& canvas, innerShop& shop, IAPinit& iap, quillmoorAds& ads);
void addRewardPopup(engine::GameObject& canvas, innerShop& shop);
// The dialogs the shop opens: MP missing (with the way to earn some) and the video offer.
void addShopDialogs(engine::GameObject& canvas, innerShop& shop, quillmoorAds& ads);

}  // namespace shop_scene
