#pragma once
// How this run starts: the first scene, the window or offscreen output, and the screenshot or
// frame budget or the battle's end that ends it.
#include <string>

struct LaunchOptions {
    std::string dataDir;   // empty: the user's data folder
    std::string assetDir;  // empty: found from the executable's folder
    std::string scene = "MainMenu";
    std::string language;  // empty: the system's
    bool offscreen = false;
    bool software = false;  // the software renderer in a window too
    int width = 1280;
    int height = 720;
    std::string screenshot;  // empty: play until the window closes
    double after = 1.0;      // seconds of game time before the screenshot
    long long frames = 0;    // 0: no limit
    bool quitAfterBattle = false;
    std::string storeAnswer;        // empty: the sandbox store's setting
    std::string ads = "available";  // or "none": house advertising has nothing to show
    std::string replay;             // a replay file to play back instead of a scene
    bool host = false;              // host a local-network battle
    std::string join;               // join the local-network battle of this host[:port]
    int lanPort = 0;                // 0: the session's own default, for this and the two below
    int lanDiscoveryPort = 0;
    std::string lanBroadcast;
    std::string rooms;     // every online region connects to this room service (HOST[:PORT])
    std::string services;  // the game services' server (HOST[:PORT]) instead of the configured one
};
