#pragma once
// Engine options for tests and benchmarks: the checkout's own asset folder (they are never installed).
#include "platform/engine/Engine.h"

namespace test {

inline engine::EngineOptions checkoutAssets() {
    engine::EngineOptions options;
    options.assetDir = KW_DEFAULT_ASSET_DIR;
    return options;
}

}  // namespace test
