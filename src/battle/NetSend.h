#pragma once
// The way out of a local-network battle: this device's own player object, through which every
// message is sent. Null, with a line at debug level, when the scene has no network (a test).
class TarvelPlayer;

TarvelPlayer* netLocalPlayer(const char* message);
