#include <stdexcept>

#include "kwservices/store/Store.h"

namespace kwservices {

std::unique_ptr<Store> openStore(const std::string&) { throw std::runtime_error("no store in this build yet"); }

}  // namespace kwservices
