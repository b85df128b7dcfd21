// The component on every level layout template that names the layout's Level record.
#pragma once

#include <vector>

#include "data/content_records.h"
#include "engine/core/behaviour.h"
#include "engine/core/descriptor.h"

namespace seven {
class EngineContext;
}

class LevelInfo : public seven::Behaviour {
    SEVEN_COMPONENT(LevelInfo)
  public:
    seven::ContentRef<Level> level;       ///< The layout's level: names and waves.
    std::vector<seven::Vec2> spawnPoints; ///< Spots the author marked for creatures; carried.
};

/// The Level record of a layout template of the context, read from the LevelInfo on the
/// template's root (or on the template it starts from), without making an instance. nullptr when
/// the template is unknown, has no LevelInfo, or its LevelInfo names no loaded Level.
const Level* levelOfLayout(const seven::EngineContext& context, const std::string& templatePath);
