#pragma once

namespace st {

// Where a banner view sits on the screen.
enum class AdPosition { Bottom, TopRight };

}  // namespace st
