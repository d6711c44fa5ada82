#pragma once
// The end-of-match panel of the battle scenes, read from assets/data/end_screen.json: where each
// of its objects goes in a wide window and in a tall one, by object name, and the size of a recap
// tile. Every name the builder places is required in both layouts.
#include <array>
#include <map>
#include <string>

#include <nlohmann/json.hpp>

#include "scenes/SceneKit.h"

struct EndScreenDefinition {
    // The objects laid out, by name: the panel in the full-screen cover, the rest in the panel
    // (the banners and the title in the top strip).
    static constexpr std::array<const char*, 35> kPlaced = {"panel",
                                                            "endGameTopElmnt",
                                                            "bandeauWin",
                                                            "bandeauLose",
                                                            "endGameTitle",
                                                            "aiLevelTitle",
                                                            "aiLevelText",
                                                            "unitDestroyedTitle",
                                                            "unitDestroyedInt",
                                                            "keysIcon",
                                                            "keyIntField",
                                                            "expHeader",
                                                            "coinsHeader",
                                                            "resultRow",
                                                            "destroyedRow",
                                                            "totalRow",
                                                            "aiExpInt",
                                                            "aiMoneyInt",
                                                            "udExpInt",
                                                            "udMoneyInt",
                                                            "TotExpInt",
                                                            "TotMoneyInt",
                                                            "recap1Title",
                                                            "recap1",
                                                            "recap2Title",
                                                            "recap2",
                                                            "rankLevel",
                                                            "expBar",
                                                            "expBarTxt",
                                                            "coinIcon",
                                                            "tunBarTxt",
                                                            "mpIcon",
                                                            "mpBarTxt",
                                                            "revanche",
                                                            "home"};

    struct Layout {
        std::map<std::string, kit::Place> places;
        const kit::Place& at(const std::string& name) const { return places.at(name); }
    };

    float tileSize = 0;
    Layout wide, tall;
    // A window at least this wide for its height (reference pixels) takes the wide layout.
    float wideAspect = 0;

    static constexpr const char* kDataName = "end_screen";
    // Throws scenedata::SceneDataError naming the file and the key when the data is not usable.
    static EndScreenDefinition load();
};

void from_json(const nlohmann::json& node, EndScreenDefinition::Layout& out);
void from_json(const nlohmann::json& node, EndScreenDefinition& out);
