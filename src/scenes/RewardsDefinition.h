#pragma once
// The tuning of the home's timed rewards, read from assets/data/rewards.json (every key
// required): the coin chest's period and amounts, the daily MP gift, and what the weekly chests
// cost in keys and hold.
#include <array>

#include <nlohmann/json.hpp>

class WeeklyRewardManager;
namespace QuillmoorGames {
class DailyRewardManager;
}

struct RewardsDefinition {
    struct Range {
        int min = 0, max = 0;
    };
    struct CoinChest {
        int hours = 0, minutes = 0, seconds = 0;
        Range coins;       // at rank 0; each rank adds to both ends
        int rankStep = 0;  // what each rank adds to both ends, before the rank's multiple
    };
    struct WeeklyChests {
        std::array<int, 3> keys{};  // the first, second and third chest's price
        Range coins, experience, mp;
        float coinMulti = 1, experienceMulti = 1;
    };

    CoinChest coinChest;
    int dailyMp = 0;
    WeeklyChests weeklyChests;

    static constexpr const char* kDataName = "rewards";
    // Throws scenedata::SceneDataError naming the file and the key when the data is not usable.
    static RewardsDefinition load();
    void applyTo(QuillmoorGames::DailyRewardManager& clock) const;
    void applyTo(WeeklyRewardManager& weekly) const;
};

void from_json(const nlohmann::json& node, RewardsDefinition::Range& out);
void from_json(const nlohmann::json& node, RewardsDefinition::CoinChest& out);
void from_json(const nlohmann::json& node, RewardsDefinition::WeeklyChests& out);
void from_json(const nlohmann::json& node, RewardsDefinition& out);
