#pragma once

namespace st {

// What a load asks the network for. The game only ever sends the default request.
struct AdRequest {};

}  // namespace st
