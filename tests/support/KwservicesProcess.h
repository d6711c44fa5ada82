#pragma once
// A kwservices server started by a test on a free loopback port, with its SQLite store in its own
// temporary folder unless `args` name another store ("--store ...").
#include <algorithm>
#include <string>
#include <utility>
#include <vector>

#include "support/KwroomsProcess.h"

namespace test {

class KwservicesProcess : public ServerProcess {
public:
    explicit KwservicesProcess(std::vector<std::string> args = {}, std::vector<std::string> environment = {})
        : ServerProcess(KWSERVICES_PATH, "kw-services", withStore(std::move(args)), std::move(environment)) {}

private:
    // The default store: a SQLite file in the process's own folder.
    static std::vector<std::string> withStore(std::vector<std::string> args) {
        if (std::find(args.begin(), args.end(), "--store") == args.end())
            args.insert(args.end(), {"--store", "sqlite:{folder}/kwservices.sqlite"});
        return args;
    }
};

}  // namespace test
